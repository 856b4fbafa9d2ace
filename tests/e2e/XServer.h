// One X server for the whole end-to-end test program, on a display number that Xvfb picks free.
#pragma once
#include <string>

constexpr int XServerWidth = 1024, XServerHeight = 768;

struct TXServer {
  bool Ok = false;
  std::string Display;  // ":N"
  std::string Why;      // why it did not start
};

// Started before the first test, which then finds DISPLAY set to it, SDL_VIDEODRIVER at x11 and
// SDL_AUDIODRIVER at dummy; stopped after the last.
const TXServer& XServer();
