// The pictures of the default skin, drawn with Cairo.
#pragma once
#include <string>
#include <vector>

#include "skinbuilder/Geometry.h"
#include "skinbuilder/Raster.h"
#include "skinbuilder/Text.h"

namespace skin {

struct Rect {
  int X = 0, Y = 0, W = 0, H = 0;
};

// Where a pack puts its window and board in the 800 x 600 layout.
struct Layout {
  Pt ShiftInWindowMode;
  Pt WindowSize;
  Pt BoardShift;  // board origin in window mode; plus the shift in full screen
  int Radius = 24;
  std::vector<Rect> Notches;  // cut out of the window's top edge, window coordinates
  Rect MoveRect;              // layout coordinates; width and height
  std::string Title;
  bool SquareCells = false;

  Pt BoardOrigin() const { return Pt{ShiftInWindowMode.X + BoardShift.X, ShiftInWindowMode.Y + BoardShift.Y}; }
};

// The window's outline as a path, in layout coordinates.
void WindowPath(cairo_t* Cr, const Layout& L);

Image DrawBoard(Faces& F, const Layout& L, const Board& B);  // 800 x 600, opaque
Image DrawUnderFrag(const Board& B);
Image DrawLight(const Board& B, int Port, bool Refused);
Image DrawPiece(const Board& B, const PieceType& T);
Image DrawPiecePreview(const Board& B, const PieceType& T);
Image PiecePreview(const Board& B, const Image& Piece);  // the small picture of a drawn piece
// The full-screen frame as a player would see it: cells, two tinted links, lone pieces, port
// lights and planned births, blended the way the game blends them at 32 bits per pixel.
Image DrawScene(const Image& BoardArt, const Layout& L, const Board& B);
// A picture scaled to W x H (the board preview is the scene made small).
Image ScaledCopy(const Image& Frame, int W, int H);

Image DrawMouseCursor();
Image DrawMousePicture(int Pressed);  // 0 none, 1 left, 2 right
Image DrawDemoShadow(int W, int H);
Image DrawDemoShadowRect();
Image DrawRadioButton(bool Checked);

Image DrawNothing();
Image DrawGlow(int Size, Rgb Colour);
Image DrawSpark();
Image DrawStar(int Size);
Image DrawRing(int Size);
Image DrawTurnArrow(bool Reverse);
Image DrawFlashStrip(int Frames, int W, int H);
Image DrawBanner(Faces& F, const std::string& Text, int W, int H, double Size, Rgb Top, Rgb Bottom);

} // namespace skin
