// The last shown frame: which rows a new frame changes, so that an unchanged one is not shown.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ddraw/ShownFrame.h"

using ddraw::TShownFrame;

namespace {

constexpr int32_t W = 6, H = 5, Padding = 3;

struct TFrame {
  uint32_t Bpp;
  int32_t Pitch;
  std::vector<uint8_t> Bytes;
  TFrame(uint32_t B, uint8_t Fill) : Bpp(B), Pitch(W * int32_t(B / 8) + Padding), Bytes(size_t(Pitch) * H, Fill) {}
  uint8_t& At(int32_t X, int32_t Y, int32_t Byte = 0) { return Bytes[size_t(Y) * Pitch + X * (Bpp / 8) + Byte]; }
  TShownFrame::TRows ShowOn(TShownFrame& S) const { return S.Update(Bytes.data(), W, H, Pitch, Bpp); }
};

void ExpectRows(TShownFrame::TRows R, int32_t First, int32_t Count) {
  EXPECT_EQ(R.Count, Count);
  if (Count > 0) EXPECT_EQ(R.First, First);
}

TEST(ShownFrame, OnlyChangedRowsAreTakenAndAnUnchangedFrameGivesNone) {
  for (uint32_t Bpp : {16u, 24u, 32u}) {
    SCOPED_TRACE(Bpp);
    TShownFrame Shown;
    TFrame F(Bpp, 7);
    ExpectRows(F.ShowOn(Shown), 0, H);  // the first frame is shown whole
    ExpectRows(F.ShowOn(Shown), 0, 0);
    // One byte of one pixel: the last byte of a row's last pixel counts, the pitch's padding does not.
    F.At(W - 1, 2, int32_t(Bpp / 8) - 1) = 8;
    ExpectRows(F.ShowOn(Shown), 2, 1);
    ExpectRows(F.ShowOn(Shown), 0, 0);
    F.Bytes[size_t(3) * F.Pitch + W * (Bpp / 8)] = 99;
    ExpectRows(F.ShowOn(Shown), 0, 0);
    // Changes on rows 1 and 3 give the band between them.
    F.At(0, 1) = 1;
    F.At(4, 3) = 1;
    ExpectRows(F.ShowOn(Shown), 1, 3);
    // A change back to an earlier picture is a change too.
    F.At(0, 1) = 7;
    ExpectRows(F.ShowOn(Shown), 1, 1);
  }
}

TEST(ShownFrame, OnlyTheGivenAreasAreComparedButTheWholeFrameIsTakenWhenNothingIsKept) {
  TShownFrame Shown;
  TFrame F(32, 1);
  const std::vector<ddraw::RECT> Row2{{0, 2, W, 3}};
  ExpectRows(Shown.Update(F.Bytes.data(), W, H, F.Pitch, 32, &Row2), 0, H);  // nothing kept yet: whole
  F.At(0, 1) = 5;
  F.At(0, 2) = 5;
  ExpectRows(Shown.Update(F.Bytes.data(), W, H, F.Pitch, 32, &Row2), 2, 1);
  ExpectRows(F.ShowOn(Shown), 1, 1);  // row 1 was not taken in
  // Areas reaching out of the frame are cut to it; a change left of an area is not seen, one in it is.
  F.At(0, 4) = 6;
  F.At(3, 0) = 6;
  const std::vector<ddraw::RECT> Parts{{2, -4, 4, 1}, {1, 3, 99, 99}};
  ExpectRows(Shown.Update(F.Bytes.data(), W, H, F.Pitch, 32, &Parts), 0, 1);
  const std::vector<ddraw::RECT> None;
  F.At(5, 4) = 7;
  ExpectRows(Shown.Update(F.Bytes.data(), W, H, F.Pitch, 32, &None), 0, 0);
  ExpectRows(F.ShowOn(Shown), 4, 1);
}

TEST(ShownFrame, AnInvalidatedScreenOrANewSizeOrDepthTakesTheWholeFrame) {
  TShownFrame Shown;
  TFrame F(32, 1);
  F.ShowOn(Shown);
  Shown.Invalidate();
  ExpectRows(F.ShowOn(Shown), 0, H);
  ExpectRows(F.ShowOn(Shown), 0, 0);
  TFrame Shallower(16, 1);
  ExpectRows(Shallower.ShowOn(Shown), 0, H);
  ExpectRows(Shown.Update(Shallower.Bytes.data(), W - 1, H, Shallower.Pitch, 16), 0, H);
  ExpectRows(Shown.Update(Shallower.Bytes.data(), W - 1, H - 1, Shallower.Pitch, 16), 0, H - 1);
  ExpectRows(Shown.Update(nullptr, W, H, F.Pitch, 32), 0, 0);
}

} // namespace
