// SDL2 window system: the main window, its events, the error box and the X11 window shape.
#include "platform/app/SdlBackend.h"

#include <cstdio>

#include "platform/app/Application.h"
#include "platform/app/Form.h"
#include "platform/app/Latin1.h"
#include "platform/app/SdlInput.h"
#include "platform/vcl/Exception.h"

// X11 last: its macros (None, Bool, Status) must not meet the headers above.
#include <SDL2/SDL_syswm.h>
#ifdef SDL_VIDEO_DRIVER_X11
#include <X11/extensions/shape.h>
#endif

namespace app {

std::shared_ptr<IAppBackend> CreateSdlAppBackend() { return std::make_shared<TSdlAppBackend>(); }

TSdlAppBackend::TSdlAppBackend() {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // A click on a window in the background reaches the game, as the first press should.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Video stays up for the life of the process: quitting it unloads the X11 libraries
  // and the bus connection while their allocations are still held.
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw vcl::Exception(std::string("Cannot start video: ") + SDL_GetError());
  SDL_DisableScreenSaver();
  SDL_StartTextInput();
}

TSdlAppBackend::~TSdlAppBackend() { DestroyWindow(); }

void TSdlAppBackend::CreateWindow(const TWindowState& State) {
  if (SdlWindow) return;
  uint32_t Flags = SDL_WINDOW_HIDDEN;
  if (!State.Bordered) Flags |= SDL_WINDOW_BORDERLESS;
  if (State.StayOnTop) Flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  SdlWindow = SDL_CreateWindow(Utf8FromLatin1(State.Caption).c_str(), State.Left, State.Top, State.Width,
                               State.Height, Flags);
  if (!SdlWindow) throw vcl::Exception(std::string("Cannot create the window: ") + SDL_GetError());
  // The renderer comes first: making it may recreate the X window, which would lose a shape.
  Renderer = SDL_CreateRenderer(SdlWindow, -1, 0);
  if (!Renderer) Renderer = SDL_CreateRenderer(SdlWindow, -1, SDL_RENDERER_SOFTWARE);
  if (!Renderer) {
    std::string Error = SDL_GetError();
    SDL_DestroyWindow(SdlWindow);
    SdlWindow = nullptr;
    throw vcl::Exception("Cannot create the renderer: " + Error);
  }
  ++RendererGeneration;
  Last = State;
  Last.Visible = false;
  SDL_ShowCursor(State.CursorVisible ? SDL_ENABLE : SDL_DISABLE);
  if (!State.Region.empty()) ApplyRegion(State.Region);
  if (State.Visible) ApplyWindow(State);
}

void TSdlAppBackend::DestroyWindow() {
  EndDrag();
  if (IsFullScreen) LeaveFullScreen();
  if (Renderer) SDL_DestroyRenderer(Renderer);
  ++RendererGeneration;
  if (SdlWindow) SDL_DestroyWindow(SdlWindow);
  Renderer = nullptr;
  SdlWindow = nullptr;
}

void TSdlAppBackend::ApplyWindow(const TWindowState& S) {
  if (!SdlWindow) return;
  if (S.Caption != Last.Caption) SDL_SetWindowTitle(SdlWindow, Utf8FromLatin1(S.Caption).c_str());
  if (S.Bordered != Last.Bordered && !IsFullScreen) SDL_SetWindowBordered(SdlWindow, S.Bordered ? SDL_TRUE : SDL_FALSE);
  if (S.StayOnTop != Last.StayOnTop) SDL_SetWindowAlwaysOnTop(SdlWindow, S.StayOnTop ? SDL_TRUE : SDL_FALSE);
  if (S.CursorVisible != Last.CursorVisible) SDL_ShowCursor(S.CursorVisible ? SDL_ENABLE : SDL_DISABLE);
  // In full screen the window keeps covering the screen; its own place returns on leaving.
  if (!IsFullScreen) {
    if (S.Width != Last.Width || S.Height != Last.Height) SDL_SetWindowSize(SdlWindow, S.Width, S.Height);
    if (S.Left != Last.Left || S.Top != Last.Top) MoveTo(S.Left, S.Top);
    bool RegionChanged = S.Region.size() != Last.Region.size();
    for (size_t I = 0; !RegionChanged && I < S.Region.size(); ++I)
      RegionChanged = S.Region[I].Y != Last.Region[I].Y || S.Region[I].X1 != Last.Region[I].X1 ||
                      S.Region[I].X2 != Last.Region[I].X2;
    if (RegionChanged) ApplyRegion(S.Region);
  }
  if (S.Visible != Last.Visible) {
    if (S.Visible) {
      SDL_ShowWindow(SdlWindow);
      SDL_RaiseWindow(SdlWindow);
    } else {
      EndDrag();
      SDL_HideWindow(SdlWindow);
    }
  }
  Last = S;
}

void TSdlAppBackend::MoveTo(int32_t Left, int32_t Top) {
  SDL_SetWindowPosition(SdlWindow, Left, Top);
  // SDL reports no move that it made itself; the form hears of every one.
  Post(WM_MOVE, 0, MakeLParam(Left, Top), true);
}

void TSdlAppBackend::ApplyRegion(const std::vector<TRegionSpan>& Spans) {
#ifdef SDL_VIDEO_DRIVER_X11
  SDL_SysWMinfo Info;
  SDL_VERSION(&Info.version);
  // Other video drivers (Wayland) leave the window unshaped.
  if (!SDL_GetWindowWMInfo(SdlWindow, &Info) || Info.subsystem != SDL_SYSWM_X11) return;
  Display* D = Info.info.x11.display;
  ::Window W = Info.info.x11.window;
  int EventBase = 0, ErrorBase = 0;
  if (!XShapeQueryExtension(D, &EventBase, &ErrorBase)) return;
  if (Spans.empty()) {
    XShapeCombineMask(D, W, ShapeBounding, 0, 0, None, ShapeSet);
  } else {
    std::vector<TRect> Rects = RegionRectangles(Spans);
    std::vector<XRectangle> X;
    X.reserve(Rects.size());
    for (const TRect& R : Rects)
      X.push_back(XRectangle{static_cast<short>(R.Left), static_cast<short>(R.Top),
                             static_cast<unsigned short>(R.Right - R.Left), static_cast<unsigned short>(1)});
    // No usable run leaves an empty region: nothing of the window shows.
    XShapeCombineRectangles(D, W, ShapeBounding, 0, 0, X.data(), static_cast<int>(X.size()), ShapeSet, Unsorted);
  }
  XFlush(D);
#else
  (void)Spans;
#endif
}

TPoint TSdlAppBackend::ScreenSize() {
  SDL_Rect R{0, 0, 0, 0};
  int Display = SdlWindow ? SDL_GetWindowDisplayIndex(SdlWindow) : 0;
  if (SDL_GetDisplayBounds(Display < 0 ? 0 : Display, &R) != 0) return TPoint{0, 0};
  return TPoint{R.w, R.h};
}

TRect TSdlAppBackend::UsableArea() {
  SDL_Rect R{0, 0, 0, 0};
  int Display = SdlWindow ? SDL_GetWindowDisplayIndex(SdlWindow) : 0;
  if (SDL_GetDisplayUsableBounds(Display < 0 ? 0 : Display, &R) != 0) return TRect{};
  return TRect{R.x, R.y, R.x + R.w, R.y + R.h};
}

void TSdlAppBackend::CoverScreen() {
  SDL_Rect R{0, 0, 0, 0};
  int Display = SDL_GetWindowDisplayIndex(SdlWindow);
  if (SDL_GetDisplayBounds(Display < 0 ? 0 : Display, &R) != 0) return;
  SDL_SetWindowBordered(SdlWindow, SDL_FALSE);
  SDL_SetWindowSize(SdlWindow, R.w, R.h);
  SDL_SetWindowPosition(SdlWindow, R.x, R.y);
}

void TSdlAppBackend::EnterFullScreen() {
  if (!SdlWindow || IsFullScreen) return;
  EndDrag();
  IsFullScreen = true;
  ApplyRegion({});
  CoverScreen();
}

bool TSdlAppBackend::SetFullScreenMode(int32_t Width, int32_t Height) {
  if (!SdlWindow || !IsFullScreen) return false;
  SDL_DisplayMode Mode{0, Width, Height, 0, nullptr};
  SDL_DisplayMode Closest;
  int Display = SDL_GetWindowDisplayIndex(SdlWindow);
  RealMode = false;
  if (SDL_GetClosestDisplayMode(Display < 0 ? 0 : Display, &Mode, &Closest) && Closest.w == Width &&
      Closest.h == Height && SDL_SetWindowDisplayMode(SdlWindow, &Closest) == 0 &&
      SDL_SetWindowFullscreen(SdlWindow, SDL_WINDOW_FULLSCREEN) == 0) {
    RealMode = true;
  } else {
    SDL_SetWindowFullscreen(SdlWindow, 0);
    CoverScreen();
  }
  // Scales the frame to the screen (a no-op at a real mode) and maps the mouse back.
  SDL_RenderSetLogicalSize(Renderer, Width, Height);
  return true;
}

void TSdlAppBackend::LeaveFullScreen() {
  if (!SdlWindow || !IsFullScreen) return;
  if (RealMode) SDL_SetWindowFullscreen(SdlWindow, 0);
  RealMode = false;
  IsFullScreen = false;
  SDL_RenderSetLogicalSize(Renderer, 0, 0);
  SDL_RenderSetScale(Renderer, 1.0f, 1.0f);
  SDL_RenderSetViewport(Renderer, nullptr);
  SDL_SetWindowBordered(SdlWindow, Last.Bordered ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowSize(SdlWindow, Last.Width, Last.Height);
  MoveTo(Last.Left, Last.Top);
  ApplyRegion(Last.Region);
}

void TSdlAppBackend::ShowErrorBox(const std::string& Title, const std::string& Text) {
  EndDrag();
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, Utf8FromLatin1(Title).c_str(), Utf8FromLatin1(Text).c_str(),
                               SdlWindow) != 0 &&
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, Utf8FromLatin1(Title).c_str(), Utf8FromLatin1(Text).c_str(),
                               nullptr) != 0)
    std::fprintf(stderr, "%s: %s\n", Title.c_str(), Text.c_str());
}

void TSdlAppBackend::BeginDrag() {
  if (!SdlWindow || IsFullScreen || Dragging) return;
  if (!GlobalMouse(DragMouseX, DragMouseY)) return;
  SDL_GetWindowPosition(SdlWindow, &DragWindowX, &DragWindowY);
  Dragging = true;
  SDL_CaptureMouse(SDL_TRUE);
}

bool TSdlAppBackend::GlobalMouse(int& X, int& Y) {
#ifdef SDL_VIDEO_DRIVER_X11
  // SDL's global state can lag behind synthetic input on X11; ask the server itself.
  SDL_SysWMinfo Info;
  SDL_VERSION(&Info.version);
  if (SdlWindow && SDL_GetWindowWMInfo(SdlWindow, &Info) && Info.subsystem == SDL_SYSWM_X11) {
    Display* D = Info.info.x11.display;
    ::Window Root, Child;
    int WX, WY;
    unsigned int Mask = 0;
    if (XQueryPointer(D, DefaultRootWindow(D), &Root, &Child, &X, &Y, &WX, &WY, &Mask)) return (Mask & Button1Mask) != 0;
  }
#endif
  return (SDL_GetGlobalMouseState(&X, &Y) & SDL_BUTTON_LMASK) != 0;
}

void TSdlAppBackend::EndDrag() {
  if (!Dragging) return;
  Dragging = false;
  SDL_CaptureMouse(SDL_FALSE);
}

void TSdlAppBackend::Post(uint32_t Msg, uint64_t WParam, int64_t LParam, bool Sent) {
  if (!App) return;
  TMessage M;
  M.Window = Msg == WM_ACTIVATEAPP ? App->Handle() : (App->MainForm() ? App->MainForm()->Handle() : nullptr);
  M.Msg = Msg;
  M.WParam = WParam;
  M.LParam = LParam;
  if (Sent)
    App->EnqueueSent(M);
  else
    App->EnqueueInput(M);
}

void TSdlAppBackend::PumpEvents(bool Wait) {
  SDL_Event E;
  // The wait is bounded so that a terminated application is noticed.
  if (Wait && SDL_WaitEventTimeout(&E, 100)) Translate(E);
  while (SDL_PollEvent(&E)) Translate(E);
}

void TSdlAppBackend::Translate(const SDL_Event& E) {
  // Modifiers and buttons as of this event: SDL's current state has already moved on
  // to the last event pumped.
  if (E.type == SDL_KEYDOWN || E.type == SDL_KEYUP) KeyMods = E.key.keysym.mod;
  uint64_t Mods = KeyFlagsFromSdlMod(KeyMods);
  switch (E.type) {
    case SDL_QUIT: Post(WM_CLOSE, 0, 0, true); break;
    case SDL_WINDOWEVENT:
      if (E.window.windowID != SDL_GetWindowID(SdlWindow)) break;
      switch (E.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Post(WM_CLOSE, 0, 0, true); break;
        // Focus news that later events already overtook (a hide and show) is dropped.
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          KeyMods = static_cast<uint16_t>(SDL_GetModState());
          if (SDL_GetKeyboardFocus() == SdlWindow) Post(WM_ACTIVATEAPP, 1, 0, true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (SDL_GetKeyboardFocus() != SdlWindow) Post(WM_ACTIVATEAPP, 0, 0, true);
          break;
        case SDL_WINDOWEVENT_MOVED:
          if (!IsFullScreen) Post(WM_MOVE, 0, MakeLParam(E.window.data1, E.window.data2), true);
          break;
        case SDL_WINDOWEVENT_EXPOSED: Post(WM_PAINT, 0, 0, false); break;
        default: break;
      }
      break;
    case SDL_MOUSEMOTION: {
      if (Dragging) {
        int GX = 0, GY = 0;
        bool Held = GlobalMouse(GX, GY);
        MoveTo(DragWindowX + GX - DragMouseX, DragWindowY + GY - DragMouseY);
        if (!Held) {
          EndDrag();
          SwallowRelease = true;  // the release is still on its way
        }
        break;
      }
      MouseX = E.motion.x;
      MouseY = E.motion.y;
      Buttons = E.motion.state;
      Post(WM_MOUSEMOVE, ButtonFlagsFromSdl(E.motion.state) | Mods, MakeLParam(MouseX, MouseY), false);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      bool Down = E.type == SDL_MOUSEBUTTONDOWN;
      if (Down)
        Buttons |= SDL_BUTTON(E.button.button);
      else
        Buttons &= ~SDL_BUTTON(E.button.button);
      // The drag's own release reaches no one, as the system's move loop swallows it.
      if (E.button.button == SDL_BUTTON_LEFT) {
        bool Swallow = Dragging || (SwallowRelease && !Down);
        SwallowRelease = false;
        if (!Down) EndDrag();
        if (Swallow) break;
      }
      if (Dragging) break;
      uint32_t Msg;
      switch (E.button.button) {
        case SDL_BUTTON_LEFT: Msg = Down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
        case SDL_BUTTON_RIGHT: Msg = Down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
        case SDL_BUTTON_MIDDLE: Msg = Down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        default: return;
      }
      MouseX = E.button.x;
      MouseY = E.button.y;
      Post(Msg, ButtonFlagsFromSdl(Buttons) | Mods, MakeLParam(MouseX, MouseY), false);
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (E.wheel.y == 0) break;
      int32_t Delta = WheelDeltaFromSdl(E.wheel.y, E.wheel.direction == SDL_MOUSEWHEEL_FLIPPED);
      uint64_t W = (static_cast<uint64_t>(static_cast<uint16_t>(Delta)) << 16) |
                   ButtonFlagsFromSdl(Buttons) | Mods;
      // The last motion's point is already in frame coordinates.
      Post(WM_MOUSEWHEEL, W, MakeLParam(MouseX, MouseY), false);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      uint16_t Key = VirtualKeyFromSdl(E.key.keysym.sym);
      if (Key == 0) break;
      Post(E.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, Key,
           static_cast<int64_t>(KeyFlagsFromSdlMod(E.key.keysym.mod)), false);
      break;
    }
    case SDL_TEXTINPUT:
      // Alt with a letter is a menu key, no typed character.
      if (KeyMods & KMOD_LALT) break;
      for (char C : Latin1FromUtf8(E.text.text)) Post(WM_CHAR, static_cast<uint8_t>(C), 0, false);
      break;
    default: break;
  }
}

} // namespace app
