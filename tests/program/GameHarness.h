// The headless game harness: the real program logic on the headless window system and display,
// a fixed seed, a settable clock and a small square skin written by the test.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SquareSkin.h"
#include "game/State.h"
#include "platform/app/Application.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/ddraw/HeadlessDisplay.h"
#include "support/TempDir.h"

class GameHarness : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Writes boards/generic.brd (the square skin) and, when given, options.cfg.
  void WriteSkin(const std::string& Options = "");
  // FormCreate through the application, then the window is shown and the first activation runs.
  void Start(const std::string& Options = "");
  // The same start on the packs already in the folder.
  void Launch();
  // Handles waiting messages, then runs Count idle passes.
  void Pass(int Count = 1);
  // Moves the clock to Ms.
  void SetClock(uint32_t Ms);
  // Pixel of the presented frame, 0x00RRGGBB.
  uint32_t FramePixel(int32_t X, int32_t Y) const { return Display->PixelRGB(X, Y); }
  // Frame position of the centre of a cell.
  TPoint CellCentre(int32_t Cell) const;
  // Real events through the window system.
  void MoveTo(TPoint P);
  void Click(app::TMouseButton B, TPoint P);
  void Key(uint16_t K, app::TShiftState Shift = 0);
  // Type index on the cell, -1 when free.
  int32_t TypeOn(int32_t Cell) const;

  TempDir Dir;
  std::shared_ptr<app::THeadlessBackend> Backend;
  std::shared_ptr<ddraw::THeadlessDisplay> Display;
  std::unique_ptr<app::TApplication> App;
  TSquareBoard Spec;
  int32_t SkinWidth = 4, SkinHeight = 3;  // cells of the square board WriteSkin writes
  std::string OldCwd;
  uint32_t Clock = 1000;
};
