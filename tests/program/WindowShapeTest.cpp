// The "LBSF1" window-shape entry: size and spans.
#include <gtest/gtest.h>

#include <array>

#include "game/WindowShape.h"

namespace {

// Checks how ReadWindowShape decodes a window shape and which signatures it accepts. Shape encodes
// spans as little-endian 16-bit numbers after the signature, and Read passes those bytes to the
// reader and hands back both its verdict and the result.
std::string Shape(std::initializer_list<std::array<int, 3>> Spans, const std::string& Tail = "") {
  std::string S = "LBSF1";
  for (const auto& Sp : Spans)
    for (int V : Sp) {
      S.push_back(static_cast<char>(V & 0xFF));
      S.push_back(static_cast<char>(V >> 8));
    }
  return S + Tail;
}

TWindowShape Read(const std::string& Bytes, bool& Ok) {
  TWindowShape Sh;
  Ok = ReadWindowShape(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size(), Sh);
  return Sh;
}

TEST(WindowShapeEntry, SizeIsTheExtentOfTheSpans) {
  // Width is the largest X2 and height the largest Y plus one, so rows 5 and 2 with ends 8 and 30
  // give 30 x 6. A shape without spans is still valid, with size 0 x 0.
  const struct {
    std::string Bytes;
    int32_t W, H;
    size_t Spans;
  } Cases[] = {
      {Shape({{0, 0, 10}}), 10, 1, 1},
      {Shape({{5, 3, 8}, {2, 20, 30}}), 30, 6, 2},
      {Shape({{5, 3, 8}, {2, 20, 30}}, "abc"), 30, 6, 2},  // a cut last group is ignored
      {Shape({{599, 0, 800}, {0, 700, 300}}), 800, 600, 2},
      {Shape({{0x1234, 1, 0x0102}}), 0x0102, 0x1235, 1},  // little-endian
      {Shape({}), 0, 0, 0},
  };
  for (const auto& C : Cases) {
    bool Ok = false;
    TWindowShape Sh = Read(C.Bytes, Ok);
    EXPECT_TRUE(Ok);
    EXPECT_EQ(Sh.Width, C.W);
    EXPECT_EQ(Sh.Height, C.H);
    EXPECT_EQ(Sh.Spans.size(), C.Spans);
  }
}

TEST(WindowShapeEntry, SpansKeepTheirOrderAndValues) {
  bool Ok = false;
  TWindowShape Sh = Read(Shape({{5, 3, 8}, {2, 20, 30}}), Ok);
  ASSERT_EQ(Sh.Spans.size(), 2u);
  EXPECT_EQ(Sh.Spans[0].Y, 5);
  EXPECT_EQ(Sh.Spans[0].X1, 3);
  EXPECT_EQ(Sh.Spans[0].X2, 8);
  EXPECT_EQ(Sh.Spans[1].Y, 2);
}

TEST(WindowShapeEntry, WrongSignatureIsRefused) {
  // The longer inputs carry one whole six-byte group, so only their signature can cause the
  // refusal.
  for (std::string Bytes : {std::string(""), std::string("LBSF"), std::string("LBSF2") + std::string(6, '\1'),
                            std::string("lbsf1") + std::string(6, '\1')}) {
    bool Ok = true;
    Read(Bytes, Ok);
    EXPECT_FALSE(Ok) << Bytes;
  }
}

} // namespace
