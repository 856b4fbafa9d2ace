// Display objects: formats, pitch, locks, clipped copies, the primary surface and the headless back end.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/ddraw/DDraw.h"
#include "platform/ddraw/HeadlessDisplay.h"
#include "support/TempDir.h"

using namespace ddraw;

namespace {

// Runs the display objects against an in-memory display, so results can be checked without a real
// screen. SetUp installs a THeadlessDisplay as the back end and then creates the DirectDraw object
// that the tests draw through. A test sets a cooperative level and perhaps a mode, creates
// surfaces, copies between them, and then reads back either surface bytes or the frame recorded in
// Screen. The back end and the pitch padding are set through free functions and outlive a test, so
// TearDown resets both.
class Display : public ::testing::Test {
protected:
  void SetUp() override {
    Screen = std::make_shared<THeadlessDisplay>();
    // The back end must be in place before the create call, which answers DDERR_NODIRECTDRAWHW
    // when there is none.
    SetDisplayBackend(Screen);
    ASSERT_EQ(DirectDrawCreateEx(nullptr, &DD, nullptr), DD_OK);
  }
  void TearDown() override {
    // A padding left over from one test would change the pitch of surfaces made in the next.
    SetPitchPadding(0);
    SetDisplayBackend(nullptr);
  }
  // The level comes first because SetDisplayMode is refused without exclusive access. A failed
  // ASSERT here leaves only this helper; the calling test runs on.
  void FullScreen(uint32_t Bpp) {
    ASSERT_EQ(DD->SetCooperativeLevel(nullptr, 0x13), DD_OK);
    ASSERT_EQ(DD->SetDisplayMode(8, 6, Bpp, 0, 0), DD_OK);
  }
  // No pixel format is given, so the surface takes the depth of the current mode, or of the
  // desktop in window mode. EXPECT is used because gtest's ASSERT macros need a function returning
  // void.
  PSurface OffScreen(uint32_t W, uint32_t H) {
    DDSURFACEDESC2 D;
    D.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    D.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY;
    D.dwWidth = W;
    D.dwHeight = H;
    PSurface S;
    EXPECT_EQ(DD->CreateSurface(&D, &S, nullptr), DD_OK);
    return S;
  }
  // Only the caps are set: the size comes from the display, which is 8 x 6 after FullScreen.
  PSurface PrimarySurface() {
    DDSURFACEDESC2 D;
    D.dwFlags = DDSD_CAPS;
    D.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    PSurface S;
    EXPECT_EQ(DD->CreateSurface(&D, &S, nullptr), DD_OK);
    return S;
  }
  // 32-bit surfaces whose pixel (x, y) holds y * 16 + x + 1.
  static void Number(IDirectDrawSurface7& S) {
    for (int y = 0; y < S.Height(); ++y)
      for (int x = 0; x < S.Width(); ++x) {
        // The + 1 keeps pixel (0, 0) from being zero, so a cleared pixel can't pass for a copied
        // one. Values are unique up to 16 columns; pixel (2, 1) holds 19.
        const uint32_t V = y * 16 + x + 1;
        // Rows are stepped by Pitch, not by width * 4, and memcpy copes with rows that a padded
        // pitch leaves unaligned.
        std::memcpy(S.Bits() + y * S.Pitch() + x * 4, &V, 4);
      }
  }
  // Needs a 32-bit surface and a position inside it; nothing is checked here.
  static uint32_t At(IDirectDrawSurface7& S, int X, int Y) {
    uint32_t V;
    std::memcpy(&V, S.Bits() + Y * S.Pitch() + X * 4, 4);
    return V;
  }
  std::shared_ptr<THeadlessDisplay> Screen;
  PDirectDraw DD;
};

} // namespace

TEST_F(Display, ThreeFormatsWithTheirMasksAndAPaddedPitch) {
  struct TCase {
    uint32_t Bpp, R, G, B;
    int32_t Bytes;
  } Cases[] = {{16, 0xF800, 0x07E0, 0x001F, 2}, {24, 0xFF0000, 0xFF00, 0xFF, 3}, {32, 0xFF0000, 0xFF00, 0xFF, 4}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Bpp);
    // Set before the surface is created, since the padding goes into its pitch.
    SetPitchPadding(5);
    FullScreen(C.Bpp);
    PSurface S = OffScreen(7, 3);
    DDPIXELFORMAT F;
    ASSERT_EQ(S->GetPixelFormat(&F), DD_OK);
    EXPECT_EQ(F.dwRGBBitCount, C.Bpp);
    EXPECT_EQ(F.dwRBitMask, C.R);
    EXPECT_EQ(F.dwGBitMask, C.G);
    EXPECT_EQ(F.dwBBitMask, C.B);
    DDSURFACEDESC2 D;
    ASSERT_EQ(S->Lock(nullptr, &D, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(D.dwWidth, 7u);
    EXPECT_EQ(D.dwHeight, 3u);
    // Seven pixels plus five bytes of padding: 19, 26 and 33 bytes for the three depths.
    EXPECT_EQ(D.lPitch, 7 * C.Bytes + 5);
    EXPECT_EQ(D.lpSurface, S->Bits());
    // A second lock is refused at once, even with DDLOCK_WAIT, and isn't counted: one Unlock frees
    // the surface and the next reports DDERR_NOTLOCKED.
    EXPECT_EQ(S->Lock(nullptr, &D, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    EXPECT_EQ(S->Unlock(nullptr), DD_OK);
    EXPECT_EQ(S->Unlock(nullptr), DDERR_NOTLOCKED);
  }
}

TEST_F(Display, RefusedDepthsAndModesWithoutExclusiveAccess) {
  EXPECT_EQ(DD->SetDisplayMode(800, 600, 32, 0, 0), DDERR_NOEXCLUSIVEMODE);
  // Changed after DD was created, yet it still governs the SetDisplayMode calls below.
  Screen->AcceptedDepths = {16};
  ASSERT_EQ(DD->SetCooperativeLevel(nullptr, 0x13), DD_OK);
  EXPECT_EQ(DD->SetDisplayMode(800, 600, 32, 0, 0), DDERR_UNSUPPORTEDMODE);
  EXPECT_EQ(DD->SetDisplayMode(800, 600, 16, 0, 0), DD_OK);
  EXPECT_EQ(Screen->ModeBpp, 16u);
  EXPECT_EQ(OffScreen(2, 2)->BitsPerPixel(), 16u);
  EXPECT_EQ(DD->SetCooperativeLevel(nullptr, 0x4), DDERR_INVALIDPARAMS);
  SetDisplayBackend(nullptr);
  PDirectDraw None;
  EXPECT_EQ(DirectDrawCreateEx(nullptr, &None, nullptr), DDERR_NODIRECTDRAWHW);
}

TEST_F(Display, WindowModeSurfacesTakeTheDesktopDepth) {
  Screen->DesktopDepth = 24;
  ASSERT_EQ(DD->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
  EXPECT_EQ(OffScreen(3, 3)->BitsPerPixel(), 24u);
  DDSURFACEDESC2 D;
  D.dwFlags = DDSD_CAPS;
  PSurface S;
  EXPECT_EQ(DD->CreateSurface(&D, &S, nullptr), DDERR_INVALIDPARAMS) << "no size for an off-screen surface";
}

TEST_F(Display, BltFastTakesExclusiveEdgesAndClips) {
  FullScreen(32);
  PSurface Src = OffScreen(5, 5), Dst = OffScreen(6, 4);
  Number(*Src);
  // Clipping by numbers: the 5 x 5 source at (4, 2) keeps two columns and two rows of the 6 x 4
  // destination; at (-4, -3) only source pixels (4, 3) and (4, 4) land; {3, 4, 9, 9} shrinks to
  // two pixels of the last source row. An inverted rectangle is an error, an empty one succeeds
  // and draws nothing.
  struct TCase {
    const char* What;
    int32_t X, Y;
    RECT R;
    bool Whole;
    HRESULT Result;
    std::vector<std::pair<int, int>> Drawn;  // destination pixels that changed, checked against the source
  } Cases[] = {
      {"rectangle with exclusive right and bottom", 1, 1, {1, 1, 3, 2}, false, DD_OK, {{1, 1}, {2, 1}}},
      {"whole source clipped at the destination's edges", 4, 2, {}, true, DD_OK, {{4, 2}, {5, 2}, {4, 3}, {5, 3}}},
      {"negative position", -4, -3, {}, true, DD_OK, {{0, 0}, {0, 1}}},
      {"rectangle beyond the source", 0, 0, {3, 4, 9, 9}, false, DD_OK, {{0, 0}, {1, 0}}},
      {"inverted rectangle", 0, 0, {3, 3, 2, 4}, false, DDERR_INVALIDRECT, {}},
      {"empty rectangle", 0, 0, {2, 2, 2, 4}, false, DD_OK, {}},
  };
  for (TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    // Number writes no zero, so after this any nonzero pixel was copied.
    std::fill(Dst->Pixels.begin(), Dst->Pixels.end(), 0);
    EXPECT_EQ(Dst->BltFast(C.X, C.Y, Src.get(), C.Whole ? nullptr : &C.R, DDBLTFAST_WAIT), C.Result);
    const int SX0 = C.Whole ? 0 : C.R.left, SY0 = C.Whole ? 0 : C.R.top;
    int Changed = 0;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) Changed += At(*Dst, x, y) != 0;
    // The count rules out extra pixels, and the loop below checks place and value.
    EXPECT_EQ(Changed, int(C.Drawn.size()));
    // Undoes the move to find the source pixel: for the negative position, (0, 1) came from (0 +
    // 4, 1 + 3).
    for (auto [x, y] : C.Drawn) EXPECT_EQ(At(*Dst, x, y), At(*Src, x - C.X + SX0, y - C.Y + SY0)) << x << "," << y;
  }
}

TEST_F(Display, BltFastWithinOneSurfaceOverlapping) {
  FullScreen(32);
  PSurface S = OffScreen(4, 4);
  Number(*S);
  ASSERT_EQ(S->BltFast(1, 1, S.get(), nullptr, 0), DD_OK);
  EXPECT_EQ(At(*S, 1, 1), 1u);
  // Holds the old pixel (2, 2), 35. A plain top-down copy would read rows it had already
  // overwritten and carry the 1 from (0, 0) down the diagonal.
  EXPECT_EQ(At(*S, 3, 3), 16u * 2 + 3);
  // Column 0 lies outside the shifted copy and keeps its value.
  EXPECT_EQ(At(*S, 0, 3), 16u * 3 + 1);
}

TEST_F(Display, FullScreenPrimaryPresentsEveryFastCopy) {
  FullScreen(16);
  PSurface P = PrimarySurface(), S = OffScreen(8, 6);
  EXPECT_TRUE(P->IsPrimary());
  EXPECT_EQ(P->Width(), 8);
  // Low byte first: 0x001F is the full blue mask of the 16-bit format, which PixelRGB must widen
  // to 0xFF.
  for (size_t i = 0; i < S->Pixels.size(); i += 2) S->Pixels[i] = 0x1F, S->Pixels[i + 1] = 0x00;  // blue
  ASSERT_EQ(P->BltFast(0, 0, S.get(), nullptr, DDBLTFAST_WAIT), DD_OK);
  // The copy itself presents the frame; no further call is made.
  EXPECT_EQ(Screen->PresentCount, 1);
  EXPECT_EQ(Screen->FrameWidth, 8);
  EXPECT_EQ(Screen->FrameHeight, 6);
  EXPECT_EQ(Screen->FrameBpp, 16u);
  EXPECT_EQ(Screen->PixelRGB(7, 5), 0x0000FFu);
}

TEST_F(Display, BltOntoTheWindowPrimaryIsClippedToTheClientArea) {
  ASSERT_EQ(DD->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
  PSurface P = PrimarySurface(), S = OffScreen(6, 6);
  Number(*S);
  PClipper C;
  ASSERT_EQ(DD->CreateClipper(0, &C, nullptr), DD_OK);
  C->SetHWnd(0, reinterpret_cast<HWND>(1));
  P->SetClipper(C.get());
  Screen->HasClientRect = true;
  Screen->Client = RECT{100, 50, 104, 53};
  // Meets the client area in x 102 to 104 and y 50 to 53, hence a frame of 2 x 3. One row is cut
  // off at the top, so the first visible pixel is source (0, 1), value 17.
  RECT Dest{102, 49, 108, 55};
  ASSERT_EQ(P->Blt(&Dest, S.get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(Screen->FrameX, 102);
  EXPECT_EQ(Screen->FrameY, 50);
  EXPECT_EQ(Screen->FrameWidth, 2);
  EXPECT_EQ(Screen->FrameHeight, 3);
  EXPECT_EQ(Screen->PixelRGB(0, 0), 16u * 1 + 0 + 1) << "source row 1 shows at the client's top";
  Dest = RECT{0, 0, 6, 6};
  ASSERT_EQ(P->Blt(&Dest, S.get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(Screen->PresentCount, 1) << "a copy wholly outside the window shows nothing";
}

TEST_F(Display, ErrorTextsAreEnglish) {
  for (HRESULT R : {DDERR_GENERIC, DDERR_INVALIDPARAMS, DDERR_OUTOFMEMORY, DDERR_UNSUPPORTEDMODE,
                    DDERR_NOEXCLUSIVEMODE, DDERR_NODIRECTDRAWHW, DDERR_SURFACELOST, DDERR_SURFACEBUSY,
                    DDERR_NOTLOCKED, DDERR_INVALIDRECT, DDERR_NOCLIPPERATTACHED}) {
    EXPECT_TRUE(Failed(R));
    EXPECT_GT(ErrorString(R).size(), 10u);
    EXPECT_EQ(ErrorString(R).find("Unknown"), std::string::npos);
  }
  // A code without a text of its own is shown in hexadecimal.
  EXPECT_EQ(ErrorString(static_cast<HRESULT>(0x88760001u)), "Unknown error (0x88760001).");
}

TEST_F(Display, HeadlessFrameSavesAsPng) {
  TempDir Dir;
  // Nothing has been presented yet, so there is no frame to save.
  EXPECT_THROW(Screen->SavePng(Dir.File("none.png")), std::exception);
  FullScreen(24);
  PSurface P = PrimarySurface(), S = OffScreen(8, 6);
  std::fill(S->Pixels.begin(), S->Pixels.end(), 0x80);
  // Copying to the primary surface gives the headless display its frame.
  P->BltFast(0, 0, S.get(), nullptr, 0);
  Screen->SavePng(Dir.File("frame.png"));
  const std::string Bytes = TempDir::Read(Dir.File("frame.png"));
  ASSERT_GT(Bytes.size(), 8u);
  EXPECT_EQ(Bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_THROW(Screen->SavePng(Dir.File("no/such/folder.png")), std::exception);
}
