// The display (full screen or window) and the frame loop with its application handlers.
#include "game/Display.h"

#include <exception>

#include "engine/SurfEngine.h"
#include "game/Boards.h"
#include "game/BoardDrawing.h"
#include "game/Demo.h"
#include "game/Log.h"
#include "game/MainForm.h"
#include "game/Options.h"
#include "game/SoundBank.h"
#include "platform/bass/Bass.h"
#include "game/Startup.h"
#include "platform/win/Win.h"

// Sets up DirectDraw for an exclusive full screen or a window, and copies each finished frame to
// the primary surface. FullScreenMode picks the branch both at setup and at copying, so a change
// of it needs a new setup, which ToggleFullScreen performs. Window mode copies to
// ClientScreenRect, kept current by InitDirectDraw and WMMove. The idle handler drives the frames;
// it is taken out while the program is inactive or shows an error.
ddraw::PDirectDraw DDraw;
ddraw::PSurface PrimarySurface;
TRect ClientScreenRect;

namespace {
/* The primary surface refers to its clipper without owning it, so the program keeps the
   clipper alive for as long as the primary surface may use it. */
ddraw::PClipper Clipper;
} // namespace

void ResetDisplay() {
  DDraw.reset();
  PrimarySurface.reset();
  Clipper.reset();
  ClientScreenRect = {};
}

bool InitDirectDraw(ddraw::HWND Handle, int32_t Width, int32_t Height, int32_t Bits) {
  using namespace ddraw;
  DDraw.reset();
  if (Failed(DirectDrawCreateEx(nullptr, &DDraw, nullptr))) return false;
  DDSURFACEDESC2 Desc;
  Desc.dwFlags = DDSD_CAPS;
  Desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  if (FullScreenMode == 1) {
    if (Failed(DDraw->SetCooperativeLevel(Handle, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT))) return false;
    if (Failed(DDraw->SetDisplayMode(Width, Height, Bits, 0, 0))) return false;
    PrimarySurface.reset();
    if (Failed(DDraw->CreateSurface(&Desc, &PrimarySurface, nullptr))) return false;
    // Dropped only after the old primary surface, which may still refer to it; full screen
    // attaches no clipper.
    Clipper.reset();
    return true;
  }
  if (Failed(DDraw->SetCooperativeLevel(Handle, DDSCL_NORMAL))) return false;
  ClientScreenRect = Form1->ClientRectOnScreen();
  PrimarySurface.reset();
  HRESULT R = DDraw->CreateSurface(&Desc, &PrimarySurface, nullptr);
  // In window mode a missing primary surface is logged and the result is still true, so
  // SetUpDisplay makes no second attempt for it.
  if (Failed(R)) AppendLogLine("debug.log", ErrorString(R), "");
  Clipper.reset();
  if (!Failed(DDraw->CreateClipper(0, &Clipper, nullptr))) {
    // Tied to the window, the clipper limits blits to its visible part; without it frames would
    // paint over windows lying in front.
    Clipper->SetHWnd(0, Handle);
    if (PrimarySurface) PrimarySurface->SetClipper(Clipper.get());
  }
  return true;
}

bool SetUpDisplay() {
  if (InitDirectDraw(Form1->Handle(), FrameWidth, FrameHeight, BitsPerPixel)) return true;
  if (InitDirectDraw(Form1->Handle(), FrameWidth, FrameHeight, 16)) return true;
  ShowErrorBox("DerectX error! Please install at least DirectX 7.0 or better.");
  TerminateProgram();
  return false;
}

void ReleaseDirectDraw() {
  if (!DDraw) return;
  DDraw->RestoreDisplayMode();
  DDraw.reset();
}

void UpdateEffectsAndSounds() {
  Engine.UpdateEffects();
  for (TEffect& E : Engine.Effects) {
    if (E.Wait <= 0 && !E.Sound.empty()) {
      PlaySound(E.Sound);
      // Emptying the name makes the sound play once, although later ticks visit the same effect
      // again.
      E.Sound.clear();
    }
  }
}

void ShowFrame() {
  if (!Engine.Target) return;
  int32_t I = Engine.IndexOfSurface("MemorySurface");
  if (I < 0 || !Engine.Surfaces[I].Surface) return;
  ddraw::IDirectDrawSurface7* Frame = Engine.Surfaces[I].Surface.get();
  if (FullScreenMode == 1) {
    // BltFast cannot draw to a surface with a clipper, so it serves full screen only; the window
    // needs Blt, with its target in screen coordinates.
    Engine.Target->BltFast(0, 0, Frame, nullptr, ddraw::DDBLTFAST_WAIT);
  } else {
    ddraw::RECT Dest{ClientScreenRect.Left, ClientScreenRect.Top, ClientScreenRect.Right, ClientScreenRect.Bottom};
    Engine.Target->Blt(&Dest, Frame, nullptr, ddraw::DDBLT_WAIT, nullptr);
  }
}

void AppIdle(bool& Done) {
  // Asks for the next idle call at once instead of waiting for a message, which keeps the frames
  // coming.
  Done = false;
  if (!DDraw) return;
  if (DemoPlaying) PlayDemoEvents();
  // Unsigned subtraction survives the wrap of the tick counter: from 0xFFFFFF00 to 0x10 gives 272
  // ms.
  if (static_cast<uint32_t>(win::GetTickCount() - LastSecondTick) > 10) UpdateEffectsAndSounds();
  if (static_cast<uint32_t>(win::GetTickCount() - LastSecondTick) > 1000) {
    if (DemoPlaying && HintCountdown > 0) {
      // The one-second mark is not aligned with the hint's start, so a countdown of 2 lasts
      // between about one and two seconds.
      --HintCountdown;
      if (HintCountdown == 0) HideHints();
    }
    LastSecondTick = win::GetTickCount();
  }
  DrawFrame();
  ShowFrame();
}

void AppMessage(uint32_t Msg, uint64_t WParam, int64_t, bool& Handled) {
  if (Msg == app::WM_ACTIVATEAPP) {
    if ((WParam & 0xFF) == 0) {
      InstallIdleHandler(false);
      BASS_Pause();
    } else {
      PostAppMessage(WM_RESUMEGAME, 0, 0);
    }
  } else if (Msg == app::WM_SYSCOMMAND) {
    if (WParam == app::SC_SCREENSAVE) Handled = true;
  } else if (Msg == WM_RESUMEGAME) {
    // A primary surface can lose its memory while another program holds the screen; it is restored
    // before the idle handler draws to it again.
    if (PrimarySurface) PrimarySurface->Restore();
    InstallIdleHandler(true);
    BASS_Start();
  }
}

void AppActivate() { PostAppMessage(WM_RESUMEGAME, 0, 0); }

void AppDeactivate() {
  InstallIdleHandler(false);
  BASS_Pause();
}

void AppException(const std::exception& E) {
  InstallIdleHandler(false);
  // Brings the surface GDI draws on to the front, so that the error box can be seen in full
  // screen.
  if (DDraw) DDraw->FlipToGDISurface();
  ShowErrorBox(E.what());
  InstallIdleHandler(true);
}

void FormPaint() {
  if (!DDraw || Engine.IndexOfSurface("MemorySurface") < 0) return;
  DrawFrame();
  ShowFrame();
}

void WMMove() {
  if (FullScreenMode == 1) return;
  ClientScreenRect = Form1->ClientRectOnScreen();
  WindowLeft = Form1->Left();
  WindowTop = Form1->Top();
}

void ToggleFullScreen() {
  Form1->Hide();
  // Whatever fails below (a full disk refusing the options), the window is never left hidden.
  struct TShowAgain {
    ~TShowAgain() {
      if (Form1 && !Form1->Visible()) Form1->Show();
    }
  } ShowAgain;
  if (FullScreenMode == 1) {
    WindowLeft = WindowModeX;
    WindowTop = WindowModeY;
  }
  FullScreenMode = (FullScreenMode + 1) % 2;
  // A failed save is reported once the switch is done; reading the file back would undo it.
  std::exception_ptr SaveError;
  try {
    SaveOptions();
  } catch (const std::exception&) {
    SaveError = std::current_exception();
  }
  if (!SaveError) LoadOptions();
  // The engine's references go before ReleaseDirectDraw, and the surfaces of the old display
  // object are dropped too; ReloadSurfaces fills them again from the packs.
  Engine.DDraw.reset();
  Engine.Target.reset();
  ReleaseDirectDraw();
  for (TSurface& S : Engine.Surfaces) S.Surface.reset();
  FormCreate(false);
  if (!SetUpDisplay()) return;
  Engine.Init(DDraw, PrimarySurface, FrameWidth, FrameHeight);
  Engine.ReloadSurfaces(*BoardPack, *GenericPack, FrameWidth, FrameHeight);
  // Runs before BoardFiles is cleared, because its size gives the names: 3 files mean preview1 to
  // preview3.
  for (size_t I = 1; I <= BoardFiles.size(); ++I) Engine.DeleteSurface("preview" + std::to_string(I));
  BoardFiles.clear();
  BuildBoardList(ProgramDir + "boards/");
  Form1->Show();
  DrawBoardBackground();
  DrawBoard();
  if (SaveError) std::rethrow_exception(SaveError);
}
