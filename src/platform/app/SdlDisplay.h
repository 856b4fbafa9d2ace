// The SDL2 presenter of the display objects: shows each frame in the main window or full screen.
#pragma once
#include <memory>

#include "platform/app/Backend.h"
#include "platform/ddraw/DDraw.h"

namespace app {

// A presenter on the window of an SDL application back end (CreateSdlAppBackend);
// null for any other back end.
std::shared_ptr<ddraw::IDisplayBackend> CreateSdlDisplay(const std::shared_ptr<IAppBackend>& Backend);

} // namespace app
