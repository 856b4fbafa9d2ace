// The SDL window system in a real X server: frames at each depth in a window and full
// screen, the shaped window, the caption drag and input, read back from the screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Form.h"
#include "platform/app/SdlDisplay.h"
#include "platform/ddraw/DDraw.h"
#include "XServer.h"

using namespace app;

namespace {

// A grab counts as a screenshot only when it holds exactly ScreenW * ScreenH * 3 bytes, so both
// sizes must match the X server's real screen.
constexpr int ScreenW = XServerWidth, ScreenH = XServerHeight;

struct TRgb {
  uint8_t R, G, B;
};

// A frame in one of the display's three formats, its rows padded beyond the pixels.
struct TFrame {
  // Pitch is the row length in bytes, 12 more than the pixels need: a 200 pixel row takes 412
  // bytes at 16 bits, 612 at 24 and 812 at 32.
  int32_t W, H, Pitch;
  uint32_t Bpp;
  std::vector<uint8_t> Bits;
  TFrame(int32_t AW, int32_t AH, uint32_t ABpp) : W(AW), H(AH), Pitch(AW * int32_t(ABpp / 8) + 12), Bpp(ABpp) {
    // The padding keeps the value 0xAB, so a display that steps by width instead of Pitch shows
    // skewed rows and stray colours rather than passing by luck.
    Bits.assign(size_t(Pitch) * size_t(H), 0xAB);
  }
  // X and Y must lie inside the frame; nothing is checked here.
  void Set(int32_t X, int32_t Y, TRgb C) {
    uint8_t* P = &Bits[size_t(Y) * size_t(Pitch) + size_t(X) * (Bpp / 8)];
    if (Bpp == 16) {
      // Red takes the top 5 bits, green 6 and blue 5, stored low byte first. The bar colour 80 40
      // C0 becomes 16, 16 and 24, packed as 0x8218 and written as 18 82.
      uint16_t V = uint16_t(((C.R >> 3) << 11) | ((C.G >> 2) << 5) | (C.B >> 3));
      P[0] = uint8_t(V);
      P[1] = uint8_t(V >> 8);
    } else {
      // Both 24 and 32 bits store blue first, the reverse of the red-first order that Grab
      // returns.
      P[0] = C.B;
      P[1] = C.G;
      P[2] = C.R;
      if (Bpp == 32) P[3] = 0x5A;  // the unused byte shows nowhere
    }
  }
  void Fill(const std::function<TRgb(int32_t, int32_t)>& F) {
    for (int32_t Y = 0; Y < H; ++Y)
      for (int32_t X = 0; X < W; ++X) Set(X, Y, F(X, Y));
  }
};

// Four quadrants and a mid-tone bar.
TRgb Pattern(int32_t X, int32_t Y, int32_t W, int32_t H) {
  // The bar is tested first because it cuts across both lower quadrants: with H = 160 it covers
  // rows 140 to 159. Different colours on every side make a mirrored, shifted or channel-swapped
  // picture fail.
  if (Y >= H * 7 / 8) return TRgb{0x80, 0x40, 0xC0};
  bool Right = X >= W / 2, Bottom = Y >= H / 2;
  if (!Right && !Bottom) return TRgb{0xF8, 0, 0};
  if (Right && !Bottom) return TRgb{0, 0xFC, 0};
  if (!Right && Bottom) return TRgb{0, 0, 0xF8};
  return TRgb{0xF8, 0xFC, 0xF8};
}

// The colour the screen shows for C in a frame of the given depth: 5-6-5 keeps the top
// bits and the display widens them again.
TRgb Shown(TRgb C, uint32_t Bpp) {
  if (Bpp != 16) return C;
  // Scales a 5 or 6 bit value to 0..255, rounded to nearest by adding half the divisor. For the
  // bar, red 16 gives (4080 + 15) / 31 = 132 and green 16 gives (4080 + 31) / 63 = 65, while a
  // full 31 or 63 gives 255.
  auto Widen = [](int V, int Bits) { return uint8_t((V * 255 + ((1 << Bits) - 1) / 2) / ((1 << Bits) - 1)); };
  return TRgb{Widen(C.R >> 3, 5), Widen(C.G >> 2, 6), Widen(C.B >> 3, 5)};
}

// Each test gets its own backend, application, form and display. The form is still hidden after
// SetUp, so a test can set border, bounds and region before it calls Show.
class SdlWindow : public ::testing::Test {
protected:
  void SetUp() override {
    if (!XServer().Ok) GTEST_SKIP() << "Xvfb cannot start here: " << XServer().Why;
    // The application and the display must share this one backend, since the display is later
    // given the handle of a form that the application made.
    Backend = CreateSdlAppBackend();
    App = std::make_unique<TApplication>(Backend);
    Form = App->CreateForm<TForm>();
    Display = CreateSdlDisplay(Backend);
    ASSERT_NE(Display, nullptr);
  }
  void TearDown() override {
    // Released in the reverse order of creation, the backend last because the other two were built
    // on it. After a skipped SetUp the pointers are still null and the resets do nothing.
    Display.reset();
    App.reset();
    Backend.reset();
  }

  std::vector<uint8_t> Grab() {
    // The process id in the name keeps test programs that run at the same time from overwriting
    // each other's screenshot.
    std::string Path = ::testing::TempDir() + "screen_" + std::to_string(getpid()) + ".rgb";
    std::string Cmd = "import -display " + XServer().Display + " -window root -depth 8 rgb:" + Path + " 2>/dev/null";
    std::vector<uint8_t> Out;
    // A failed grab gives an empty vector, which callers recognise by its size and treat as one
    // more try.
    if (std::system(Cmd.c_str()) != 0) return Out;
    std::ifstream F(Path, std::ios::binary);
    Out.assign(std::istreambuf_iterator<char>(F), {});
    std::remove(Path.c_str());
    return Out;
  }
  static TRgb At(const std::vector<uint8_t>& S, int32_t X, int32_t Y) {
    // There is no range check, so the screenshot must have passed the size test and the point must
    // lie on the screen.
    size_t I = (size_t(Y) * ScreenW + size_t(X)) * 3;
    return TRgb{S[I], S[I + 1], S[I + 2]};
  }
  // Compares channel by channel. The bytes widen to int before the subtraction, so a negative
  // difference is handled properly by abs.
  static bool Near(TRgb A, TRgb B, int Tolerance) {
    return std::abs(A.R - B.R) <= Tolerance && std::abs(A.G - B.G) <= Tolerance && std::abs(A.B - B.B) <= Tolerance;
  }

  // Presents the frame and reads the screen back until Check passes or the tries run out;
  // the last failure is reported.
  ::testing::AssertionResult ShowUntil(const TFrame& F, int32_t DestX, int32_t DestY,
                                       const std::function<std::string(const std::vector<uint8_t>&)>& Check) {
    std::string Failure = "no screen read back";
    for (int Try = 0; Try < 40; ++Try) {
      // The frame is presented again on every try, so one that was drawn before the window reached
      // the screen does not decide the test. DestX and DestY are screen coordinates.
      Display->Present(F.Bits.data(), F.W, F.H, F.Pitch, F.Bpp, DestX, DestY, {});
      App->ProcessMessages();
      std::vector<uint8_t> S = Grab();
      // Check reads pixels without range tests, so it runs only on a complete screenshot. It
      // returns an empty string for success and otherwise describes the first mismatch.
      if (S.size() == size_t(ScreenW) * ScreenH * 3) {
        Failure = Check(S);
        if (Failure.empty()) return ::testing::AssertionSuccess();
      }
      usleep(50000);
    }
    return ::testing::AssertionFailure() << Failure;
  }

  void Xdo(const std::string& Args) {
    std::string Cmd = "xdotool " + Args;
    // A fatal assertion leaves only this helper: the test is marked as failed, but its body
    // continues after the call.
    ASSERT_EQ(std::system(Cmd.c_str()), 0) << Cmd;
  }
  // Handles window-system events until Done holds (or about three seconds pass).
  bool PumpUntil(const std::function<bool()>& Done) {
    // Done is asked before each round and once more at the end, so it must be free of side
    // effects. A condition that already holds returns at once without handling any events.
    for (int I = 0; I < 60 && !Done(); ++I) {
      App->ProcessMessages();
      usleep(50000);
    }
    return Done();
  }

  // Handles whatever the window system reports within half a second.
  void Settle() {
    // Unlike PumpUntil this always takes the full time, which is what tests need when they expect
    // that something does not happen.
    for (int I = 0; I < 10; ++I) {
      App->ProcessMessages();
      usleep(50000);
    }
  }

  std::shared_ptr<IAppBackend> Backend;
  std::unique_ptr<TApplication> App;
  // Made through App and not deleted here; it must not be used once App is reset.
  TForm* Form = nullptr;
  std::shared_ptr<ddraw::IDisplayBackend> Display;
};

std::string Hex(TRgb C) {
  char B[16];
  std::snprintf(B, sizeof B, "%02X%02X%02X", C.R, C.G, C.B);
  return B;
}

class SdlWindowDepth : public SdlWindow, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(SdlWindowDepth, WindowModeShowsTheFrameExactlyAtTheWindowsPlace) {
  const uint32_t Bpp = GetParam();
  const int32_t L = 100, T = 80, W = 200, H = 160;
  Form->SetBorderStyle(TFormBorderStyle::bsNone);
  Form->SetBounds(L, T, W, H);
  Form->Show();
  ASSERT_EQ(Display->SetExclusive(Form->Handle(), false), ddraw::DD_OK);
  // The desktop depth stays 32 whatever depth the frame has, since window mode converts the frame
  // instead of switching the screen.
  EXPECT_EQ(Display->DesktopBitsPerPixel(), 32u);
  TFrame F(W, H, Bpp);
  F.Fill([&](int32_t X, int32_t Y) { return Pattern(X, Y, W, H); });
  // At 16 bits the widening to 8 bits may round differently from Shown by one step; the other
  // depths must match exactly.
  const int Tol = Bpp == 16 ? 1 : 0;
  EXPECT_TRUE(ShowUntil(F, L, T, [&](const std::vector<uint8_t>& S) -> std::string {
    for (int32_t Y = 0; Y < H; ++Y)
      for (int32_t X = 0; X < W; ++X)
        if (!Near(At(S, L + X, T + Y), Shown(Pattern(X, Y, W, H), Bpp), Tol))
          return "frame pixel " + std::to_string(X) + "," + std::to_string(Y) + " shows " + Hex(At(S, L + X, T + Y));
    // One point just beyond each edge, (99,80), (300,239), (100,79) and (299,240), must be black.
    // This catches a frame drawn one pixel too large or out of place.
    for (auto [X, Y] : {std::pair{L - 1, T}, {L + W, T + H - 1}, {L, T - 1}, {L + W - 1, T + H}})
      if (!Near(At(S, X, Y), TRgb{0, 0, 0}, 0)) return "outside the window " + Hex(At(S, X, Y));
    return "";
  }));
}

TEST_P(SdlWindowDepth, FullScreenShowsTheFrameScaledOverTheWholeScreen) {
  const uint32_t Bpp = GetParam();
  Form->SetBounds(10, 10, 300, 200);
  Form->SetWindowRgn({{0, 0, 10}});  // full screen has no shape
  Form->Show();
  // Exclusive use has to come before the mode: SetDisplayMode is refused without it.
  ASSERT_EQ(Display->SetExclusive(Form->Handle(), true), ddraw::DD_OK);
  ASSERT_EQ(Display->SetDisplayMode(800, 600, Bpp), ddraw::DD_OK);
  const int32_t W = 800, H = 600;
  TFrame F(W, H, Bpp);
  F.Fill([&](int32_t X, int32_t Y) { return Pattern(X, Y, W, H); });
  const int Tol = Bpp == 16 ? 1 : 0;
  EXPECT_TRUE(ShowUntil(F, 0, 0, [&](const std::vector<uint8_t>& S) -> std::string {
    // Screen points away from the pattern's edges, the screen's corners included.
    for (int32_t SY = 0; SY < ScreenH; SY += 7)
      for (int32_t SX = 0; SX < ScreenW; SX += 7) {
        int32_t X = SX * W / ScreenW, Y = SY * H / ScreenH;
        // Scaling can move a colour edge by a pixel or so, so points within 3 frame pixels of an
        // edge are left out.
        if (std::abs(X - W / 2) < 3 || std::abs(Y - H / 2) < 3 || std::abs(Y - H * 7 / 8) < 3) continue;
        if (!Near(At(S, SX, SY), Shown(Pattern(X, Y, W, H), Bpp), Tol))
          return "screen " + std::to_string(SX) + "," + std::to_string(SY) + " shows " + Hex(At(S, SX, SY));
      }
    // Steps of 7 can miss the last row and column, so the far corner is tested on its own.
    if (!Near(At(S, ScreenW - 1, ScreenH - 1), Shown(Pattern(W - 1, H - 1, W, H), Bpp), Tol)) return "corner not covered";
    return "";
  }));

  // The mouse arrives in frame coordinates.
  int32_t MX = -1, MY = -1;
  Form->OnMouseMove = [&](TObject*, TShiftState, int32_t X, int32_t Y) {
    MX = X;
    MY = Y;
  };
  // With a 1024 by 768 screen this is the centre, and 512 * 800 / 1024 = 400 and 384 * 600 / 768 =
  // 300 in the frame. The tolerance of 1 allows for rounding.
  Xdo("mousemove 512 384");
  ASSERT_TRUE(PumpUntil([&] { return MX >= 0; }));
  EXPECT_NEAR(MX, 400, 1);
  EXPECT_NEAR(MY, 300, 1);

  // Leaving full screen gives the window its own place and shape back.
  Display->RestoreDisplayMode();
  TFrame Small(300, 200, Bpp);
  Small.Fill([](int32_t, int32_t) { return TRgb{0, 0xFC, 0}; });
  const TRgb Green = Shown(TRgb{0, 0xFC, 0}, Bpp);
  EXPECT_TRUE(ShowUntil(Small, 10, 10, [&](const std::vector<uint8_t>& S) -> std::string {
    // The region is row 0, columns 0 to 9, as the right end of a span is exclusive. With the
    // window at (10,10) this leaves screen pixels 10 to 19 of row 10, so 20 and the row below must
    // be black. The point (400,400) lies outside the window altogether and shows that the full
    // screen picture is gone.
    if (!Near(At(S, 10, 10), Green, Tol) || !Near(At(S, 19, 10), Green, Tol)) return "window not back at its place";
    if (!Near(At(S, 20, 10), TRgb{0, 0, 0}, 0) || !Near(At(S, 10, 11), TRgb{0, 0, 0}, 0) ||
        !Near(At(S, 400, 400), TRgb{0, 0, 0}, 0))
      return "window shows outside its shape";
    return "";
  }));
}

INSTANTIATE_TEST_SUITE_P(Depths, SdlWindowDepth, ::testing::Values(16u, 24u, 32u),
                         [](const auto& I) { return std::to_string(I.param) + "bpp"; });

TEST_F(SdlWindow, DisplayModeNeedsFullScreenAndOneOfTheThreeDepths) {
  Form->Show();
  EXPECT_EQ(Display->SetDisplayMode(800, 600, 32), ddraw::DDERR_NOEXCLUSIVEMODE);
  ASSERT_EQ(Display->SetExclusive(Form->Handle(), true), ddraw::DD_OK);
  for (uint32_t Bpp : {8u, 15u, 0u}) EXPECT_EQ(Display->SetDisplayMode(800, 600, Bpp), ddraw::DDERR_UNSUPPORTEDMODE);
  // An empty size is refused with the same error as an unsupported depth.
  EXPECT_EQ(Display->SetDisplayMode(0, 600, 32), ddraw::DDERR_UNSUPPORTEDMODE);
  for (uint32_t Bpp : {16u, 24u, 32u}) EXPECT_EQ(Display->SetDisplayMode(800, 600, Bpp), ddraw::DD_OK);
  Display->RestoreDisplayMode();
  // RestoreDisplayMode ends exclusive use as well as the mode, so SetExclusive is needed again
  // before another mode can be set.
  EXPECT_EQ(Display->SetDisplayMode(800, 600, 32), ddraw::DDERR_NOEXCLUSIVEMODE);
}

TEST_F(SdlWindow, DisplayObjectsShowAnOffScreenSurfaceInTheWindow) {
  // The game's own path: a window-mode display, a clipped primary surface and a copy of a
  // padded off-screen surface into the client rectangle, part of it off the window.
  const int32_t L = 50, T = 40, W = 120, H = 90;
  Form->SetBorderStyle(TFormBorderStyle::bsNone);
  Form->SetBounds(L, T, W, H);
  Form->Show();
  // Backend and pitch padding are settings shared by the whole process, so they are put back at
  // the end for the tests that follow.
  ddraw::SetDisplayBackend(Display);
  ddraw::SetPitchPadding(20);
  ddraw::PDirectDraw DD;
  ASSERT_EQ(ddraw::DirectDrawCreateEx(nullptr, &DD, nullptr), ddraw::DD_OK);
  ASSERT_EQ(DD->SetCooperativeLevel(Form->Handle(), ddraw::DDSCL_NORMAL), ddraw::DD_OK);
  ddraw::DDSURFACEDESC2 PD;
  PD.dwFlags = ddraw::DDSD_CAPS;
  PD.ddsCaps.dwCaps = ddraw::DDSCAPS_PRIMARYSURFACE;
  ddraw::PSurface Primary, Memory;
  ASSERT_EQ(DD->CreateSurface(&PD, &Primary, nullptr), ddraw::DD_OK);
  ddraw::PClipper Clip;
  ASSERT_EQ(DD->CreateClipper(0, &Clip, nullptr), ddraw::DD_OK);
  // The clipper ties drawing on the primary surface to the form's window; without it the copy
  // could reach the screen beyond the window.
  Clip->SetHWnd(0, Form->Handle());
  Primary->SetClipper(Clip.get());
  ddraw::DDSURFACEDESC2 MD;
  MD.dwFlags = ddraw::DDSD_CAPS | ddraw::DDSD_WIDTH | ddraw::DDSD_HEIGHT;
  MD.dwWidth = W;
  MD.dwHeight = H;
  MD.ddsCaps.dwCaps = ddraw::DDSCAPS_SYSTEMMEMORY;
  ASSERT_EQ(DD->CreateSurface(&MD, &Memory, nullptr), ddraw::DD_OK);
  ddraw::DDSURFACEDESC2 Locked;
  ASSERT_EQ(Memory->Lock(nullptr, &Locked, ddraw::DDLOCK_WAIT, nullptr), ddraw::DD_OK);
  ASSERT_EQ(Locked.ddpfPixelFormat.dwRGBBitCount, 32u);
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) {
      TRgb C = Pattern(X, Y, W, H);
      // Rows are stepped by lPitch, not W * 4, because the padding set above makes them longer.
      uint8_t* P = static_cast<uint8_t*>(Locked.lpSurface) + Y * Locked.lPitch + X * 4;
      P[0] = C.B, P[1] = C.G, P[2] = C.R, P[3] = 0;
    }
  Memory->Unlock(nullptr);
  ddraw::RECT Dest{L + 10, T + 5, L + 10 + W, T + 5 + H};  // runs 10 and 5 pixels past the window
  auto Check = [&](const std::vector<uint8_t>& S) -> std::string {
    for (int32_t Y = -1; Y <= H; ++Y)
      for (int32_t X = -1; X <= W; ++X) {
        bool InWindow = X >= 0 && Y >= 0 && X < W && Y < H;
        // The copy starts at (10,5) in the window, so the columns and rows before it stay black.
        // Window pixel (10,5) shows source pixel (0,0), and the last one, (119,89), shows
        // (109,84).
        bool InCopy = X >= 10 && Y >= 5;
        TRgb Want = InWindow && InCopy ? Pattern(X - 10, Y - 5, W, H) : TRgb{0, 0, 0};
        if (!Near(At(S, L + X, T + Y), Want, 0))
          return "window pixel " + std::to_string(X) + "," + std::to_string(Y) + " shows " + Hex(At(S, L + X, T + Y));
      }
    return "";
  };
  std::string Failure = "no screen read back";
  for (int Try = 0; Try < 40 && !Failure.empty(); ++Try) {
    // Copied anew on each try, for the same reason as in ShowUntil, which cannot serve here
    // because it presents straight to the display.
    Primary->Blt(&Dest, Memory.get(), nullptr, ddraw::DDBLT_WAIT, nullptr);
    App->ProcessMessages();
    std::vector<uint8_t> S = Grab();
    if (S.size() == size_t(ScreenW) * ScreenH * 3) Failure = Check(S);
    if (!Failure.empty()) usleep(50000);
  }
  EXPECT_EQ(Failure, "");
  ddraw::SetPitchPadding(0);
  ddraw::SetDisplayBackend(nullptr);
}

TEST_F(SdlWindow, FirstActivationOnceAndTheApplicationActiveAfterEveryShow) {
  int FormActivations = 0, Activations = 0, Deactivations = 0;
  Form->OnActivate = [&](TObject*) { ++FormActivations; };
  App->OnActivate = [&](TObject*) { ++Activations; };
  App->OnDeactivate = [&](TObject*) { ++Deactivations; };
  Form->SetBounds(200, 200, 100, 100);
  // The pointer is put where the window will appear, so that the window can receive the keyboard
  // focus without a window manager.
  Xdo("mousemove 250 250");
  Form->Show();
  Settle();
  EXPECT_EQ(FormActivations, 1);
  EXPECT_TRUE(App->Active());
  // A display switch hides and shows the window; late focus news must not leave it inactive.
  Form->Hide();
  Form->Show();
  Settle();
  EXPECT_EQ(FormActivations, 1);
  EXPECT_TRUE(App->Active());
  // Hiding and showing may add pairs of deactivation and activation; what counts is that they
  // balance, with one activation left over.
  EXPECT_EQ(Activations - Deactivations, 1);
}

TEST_F(SdlWindow, ShapedWindowShowsNothingOutsideItsRegion) {
  // A wedge narrowing downwards, a gap of empty rows, overlapping runs and a run past the edge.
  const int32_t L = 300, T = 200, W = 160, H = 120;
  std::vector<TRegionSpan> Spans;
  // The run starts at column Y and ends before W - Y: row 0 spans all 160 columns, row 59 only 59
  // to 100.
  for (int32_t Y = 0; Y < 60; ++Y) Spans.push_back({Y, Y, W - Y});
  for (int32_t Y = 80; Y < H; ++Y) {
    // The two runs overlap in columns 40 to 49 and together cover 10 to 69, so a region must be
    // the union of its spans.
    Spans.push_back({Y, 10, 50});
    Spans.push_back({Y, 40, 70});
  }
  Spans.push_back({100, 150, 400});
  Form->SetBorderStyle(TFormBorderStyle::bsNone);
  Form->SetBounds(L, T, W, H);
  Form->SetWindowRgn(Spans);
  Form->Show();
  ASSERT_EQ(Display->SetExclusive(Form->Handle(), false), ddraw::DD_OK);
  TFrame F(W, H, 32);
  F.Fill([](int32_t, int32_t) { return TRgb{0xFF, 0xFF, 0xFF}; });
  EXPECT_TRUE(ShowUntil(F, L, T, [&](const std::vector<uint8_t>& S) -> std::string {
    for (int32_t Y = -2; Y < H + 2; ++Y)
      for (int32_t X = -2; X < W + 2; ++X) {
        // The window's bounds are tested apart from the region because the run in row 100 goes on
        // to column 400, while the window ends at 160.
        bool Inside = X >= 0 && Y >= 0 && X < W && Y < H && RegionContains(Spans, X, Y);
        TRgb Want = Inside ? TRgb{0xFF, 0xFF, 0xFF} : TRgb{0, 0, 0};
        if (!Near(At(S, L + X, T + Y), Want, 0))
          return "window pixel " + std::to_string(X) + "," + std::to_string(Y) + " shows " + Hex(At(S, L + X, T + Y));
      }
    return "";
  }));
}

TEST_F(SdlWindow, CaptionDragMovesTheWindowWithTheMouse) {
  Form->SetBorderStyle(TFormBorderStyle::bsNone);
  Form->SetBounds(100, 100, 200, 100);
  int Presses = 0;
  Form->OnWMLButtonDown = [&](TMessage& M) {
    ++Presses;
    // Passing the press on as one on the caption starts the drag, as a borderless window has no
    // caption of its own.
    Form->Perform(WM_NCLBUTTONDOWN, HTCAPTION, M.LParam);
  };
  int Releases = 0;
  Form->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { ++Releases; };
  std::vector<std::pair<int32_t, int32_t>> Moves;
  Form->OnWMMove = [&](TMessage&) { Moves.push_back({Form->Left(), Form->Top()}); };
  Form->Show();
  Xdo("mousemove 150 120");
  ASSERT_TRUE(PumpUntil([&] { return Form->Left() == 100 && Form->Top() == 100; }));
  Xdo("mousedown 1");
  ASSERT_TRUE(PumpUntil([&] { return Presses == 1; }));
  Xdo("mousemove 230 170");
  // The grabbed point stays under the mouse: pressed at (150,120), 50 and 20 inside the window,
  // and moved to (230,170), it puts the window at (180,150).
  ASSERT_TRUE(PumpUntil([&] { return Form->Left() == 180 && Form->Top() == 150; }))
      << "window at " << Form->Left() << "," << Form->Top();
  Xdo("mouseup 1");
  Xdo("mousemove 240 180");
  App->ProcessMessages();
  // A fixed wait instead of PumpUntil, since the window is expected to stay where it is.
  usleep(200000);
  App->ProcessMessages();
  EXPECT_EQ(Form->Left(), 180);  // the drag ended with the button
  EXPECT_EQ(Releases, 0);
  EXPECT_FALSE(Moves.empty());

  // A move and a release that arrive together: the window follows, the release reaches no one.
  Xdo("mousemove 200 170 mousedown 1");
  ASSERT_TRUE(PumpUntil([&] { return Presses == 2; }));
  // The press at (200,170) was 20 and 20 inside the window, so the mouse at (260,230) puts it at
  // (240,210), even though the button is already up when the events are handled.
  Xdo("mousemove 260 230 mouseup 1");
  EXPECT_TRUE(PumpUntil([&] { return Form->Left() == 240 && Form->Top() == 210; }))
      << "window at " << Form->Left() << "," << Form->Top();
  Settle();
  EXPECT_EQ(Releases, 0);
  Xdo("click 1");
  EXPECT_TRUE(PumpUntil([&] { return Presses == 3; }));
  Settle();
  EXPECT_EQ(Releases, 1);  // a later click is a click again
}

TEST_F(SdlWindow, KeysWheelAndTextArriveTranslated) {
  Form->SetBorderStyle(TFormBorderStyle::bsNone);
  Form->SetBounds(0, 0, 300, 300);
  std::vector<std::string> Events;
  Form->OnKeyDown = [&](TObject*, uint16_t& K, TShiftState S) {
    // The number after the key is the shift state as a sum of bits: 1 shift, 2 alt, 4 ctrl, 8
    // left, 16 right and 32 middle button.
    Events.push_back("down " + std::to_string(K) + " " + std::to_string(S));
  };
  Form->OnKeyPress = [&](TObject*, char& C) { Events.push_back("press " + std::to_string(uint8_t(C))); };
  Form->OnMouseWheel = [&](TObject*, TShiftState, int32_t D, TPoint, bool&) {
    Events.push_back("wheel " + std::to_string(D));
  };
  Form->OnMouseDown = [&](TObject*, TMouseButton B, TShiftState S, int32_t X, int32_t Y) {
    Events.push_back("mouse " + std::to_string(int(B)) + " " + std::to_string(S) + " " + std::to_string(X) + "," +
                     std::to_string(Y));
  };
  Form->OnMouseUp = [&](TObject*, TMouseButton B, TShiftState S, int32_t, int32_t) {
    Events.push_back("release " + std::to_string(int(B)) + " " + std::to_string(S));
  };
  Form->Show();
  // Without a window manager the keyboard follows the pointer.
  Xdo("mousemove 150 150");
  ASSERT_TRUE(PumpUntil([&] { return App->Active(); }));
  Xdo("key ctrl+F5 alt+Return Prior a");
  Xdo("click 4 click 5");
  Xdo("keydown shift click 3 keyup shift click 2 click 1");
  // A modifier's own key press already includes its bit, as in "down 17 4". The letter arrives as
  // key 65 and then as character 97. A button's bit is set on its press and gone on its release:
  // the right button with shift gives 17 = 16 + 1, then 1.
  std::vector<std::string> Want{"down 17 4",     "down 116 4",    "down 18 2",     "down 13 2",
                                "down 33 0",     "down 65 0",     "press 97",      "wheel 120",
                                "wheel -120",    "down 16 1",     "mouse 1 17 150,150", "release 1 1",
                                "mouse 2 32 150,150", "release 2 0", "mouse 0 8 150,150", "release 0 0"};
  // Waiting for at least this many events lets a surplus one show up in the comparison below
  // instead of being cut off.
  EXPECT_TRUE(PumpUntil([&] { return Events.size() >= Want.size(); }));
  EXPECT_EQ(Events, Want);
}

} // namespace
