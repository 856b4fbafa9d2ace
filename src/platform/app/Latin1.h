// Conversions between the game's 8-bit (Latin-1) text and the UTF-8 of the window system.
#pragma once
#include <string>

namespace app {

// Characters above U+00FF and malformed sequences are dropped.
std::string Latin1FromUtf8(const std::string& Utf8);
// Every byte is one character U+0000..U+00FF.
std::string Utf8FromLatin1(const std::string& Latin1);

} // namespace app
