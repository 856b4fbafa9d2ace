// The INI file under the name of the class library's unit (IniFiles).
#pragma once
#include "platform/vcl/IniFile.h"
