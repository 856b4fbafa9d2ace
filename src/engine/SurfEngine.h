// The surface engine: named surfaces with alpha, image loading, alpha drawing, fonts, effects.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Effects.h"
#include "engine/Interface.h"
#include "platform/ddraw/DDraw.h"
#include "platform/vcl/Types.h"
#include "support/SFunctions.h"

class TFileFolder;
namespace image {
class TPngImage;
class TJpegImage;
}

// One named surface; Alpha holds Width x Height bytes when AlphaPitch is not -1.
struct TSurface {
  std::string Name;
  std::string FileName;        // pack entry it came from; empty for a work surface
  int32_t AlphaPitch = -1;     // -1: no alpha buffer; else the length of one alpha row
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Alpha;  // rows from the top, 0 transparent to 255 opaque
  ddraw::PSurface Surface;
};

// A bitmap font: glyph g (character 32 + g) spans Positions[g] to Positions[g + 1] - 1.
struct TSurfFont {
  std::string SurfName;
  TIntegers Positions;
  int32_t Height = 0;
};

class TSurfEngine {
public:
  ddraw::PDirectDraw DDraw;
  ddraw::PSurface Target;
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<TSurface> Surfaces;
  std::vector<TSurfFont> Fonts;
  std::vector<TEffect> Effects;
  /* While Surface is set, every draw onto it adds the rectangle it may have touched (right and
     bottom exclusive, within the surface), one for each write the surface counts. */
  struct TDrawLog {
    const ddraw::IDirectDrawSurface7* Surface = nullptr;
    std::vector<TRect> Rects;
  } DrawLog;

  // Binds the engine to a display: stores the four values; the lists stay as they are.
  void Init(ddraw::PDirectDraw DDraw, ddraw::PSurface Target, int32_t Width, int32_t Height);
  // Releases every surface, font and the display references.
  void Destroy();

  // Appends the record; the list takes over its surface and alpha buffer.
  void AddSurface(TSurface Surface);
  // First surface of that name, -1 when none.
  int32_t IndexOfSurface(const std::string& Name) const;
  // Removes the first surface of that name; nothing when absent.
  void DeleteSurface(const std::string& Name);
  // Releases Surface, then creates a Width x Height system-memory surface in the display's format.
  bool CreateSurface(const ddraw::PDirectDraw& DDraw, ddraw::PSurface& Surface, int32_t Width, int32_t Height);
  // Opaque fast copy of Source (or SrcRect of it, right and bottom exclusive) onto Dest at (X, Y).
  void DrawOpaque(const std::string& Source, const std::string& Dest, int32_t X, int32_t Y,
                  const TRect* SrcRect, uint32_t Flags);

  // Adds the surface made from a PNG entry, decoded from the entry's bytes.
  void LoadPngSurface(TFileFolder& Pack, const std::string& Name, const std::string& FileName);
  // Adds the surface made from a JPEG entry (no alpha).
  void LoadJpegSurface(TFileFolder& Pack, const std::string& Name, const std::string& FileName);
  // Writes the PNG's pixels into the surface in its pixel format; false without a display.
  bool CopyPngToSurface(ddraw::PSurface& Surface, const image::TPngImage& Png);
  // Writes the decoded JPEG's pixels into the surface in its pixel format.
  bool CopyBitmapToSurface(ddraw::PSurface& Surface, const image::TJpegImage& Bitmap);
  // Rebuilds every surface on the current display object, keeping the list's order.
  void ReloadSurfaces(TFileFolder& BoardPack, TFileFolder& GenericPack, int32_t Width, int32_t Height);

  // Blends SrcRect (inclusive; whole source when null) of Source onto Dest at (X, Y) with its
  // alpha, the opacity and the tint; a source without alpha is copied through DrawOpaque.
  void DrawAlpha(const std::string& Source, const std::string& Dest, int32_t X, int32_t Y, uint8_t Opacity,
                 const TRect* SrcRect = nullptr, TColor TintColor = 0, uint8_t TintAmount = 0,
                 const uint8_t* Table = nullptr);

  // Appends the fonts of a font description entry.
  void LoadFonts(TFileFolder& Pack, const std::string& FileName);
  // Sum of the glyph widths of Text in the last font named FontName.
  int32_t TextWidth(const std::string& FontName, const std::string& Text) const;
  // Draws Text glyph by glyph from the font's strip onto Dest, top-left of the first glyph at (X, Y).
  void DrawText(const std::string& Text, const std::string& FontName, const std::string& Dest, int32_t X,
                int32_t Y, uint8_t Opacity, TColor TintColor, uint8_t TintAmount);

  // First element (list) of that name in the interface, -1 when none.
  int32_t IndexOfButton(const TInterface& Interface, const std::string& Name) const;
  int32_t IndexOfList(const TInterface& Interface, const std::string& Name) const;
  // Draws the interface onto Dest, every position offset by (X, Y): the main layer, the windows the
  // current window keeps behind it, then the current window with its elements and lists.
  void DrawInterface(const TInterface& Interface, const std::string& Dest, int32_t X, int32_t Y);
  // Width of Text in the first font of the list, the measure of every interface caption; 0 without fonts.
  int32_t InterfaceTextWidth(const std::string& Text) const;
  // Line height of the first font of the list; 0 without fonts.
  int32_t InterfaceTextHeight() const;

  // Effects: start, place, animate, advance, draw and remove running effects.
  void AddEffect(const std::string& SurfName, int32_t TimeToLive, double TransBegin, double TransEnd,
                 int32_t TimeTransChange, int32_t Wait, int32_t& Index);
  void AddRoundClones(const std::string& SurfName, int32_t Count, int32_t OriginX, int32_t OriginY,
                      int32_t RadiusA, int32_t RadiusB, int32_t Direction, double RotateAngle,
                      int32_t TimeToLive, int32_t TimeToMove, int32_t FramesNumber, int32_t TimeFrameChange,
                      uint8_t TransBegin, uint8_t TransEnd, int32_t TimeTransChange, TFollowMode Follow,
                      int32_t Wait);
  void AddSparkClones(const std::string& SurfName, int32_t Count, int32_t VectorX, int32_t VectorY,
                      double Spread, int32_t OriginX, int32_t OriginY, int32_t FramesNumber,
                      int32_t TimeFrameChange, uint8_t TransBegin, uint8_t TransEnd, int32_t TimeTransChange,
                      TFollowMode Follow, int32_t GravityX, int32_t GravityY);
  void SetEffectPosition(int32_t Index, int32_t OriginX, int32_t OriginY, double OffsetX, double OffsetY);
  void SetEffectMotion(int32_t Index, int32_t ToX, int32_t ToY, int32_t RadiusA, int32_t RadiusB,
                       int8_t Direction, int32_t TimeToMove, double RotateAngle);
  void SetEffectAnimation(int32_t Index, uint8_t FramesNumber, int32_t TimeFrameChange);
  void SetEffectSpark(int32_t Index, double VelocityX, double VelocityY, double GravityX, double GravityY);
  void SetEffectTrack(int32_t Index, int32_t TimeTrackChange, double TrackBegin, double TrackEnd, TColor TintColor);
  void SetEffectModes(int32_t Index, TTransChange TransChange, TMoveType MoveType);
  void UpdateEffects();
  void DrawEffects();
  void DeleteEffect(int32_t Index);
};

// The one engine of the program.
extern TSurfEngine Engine;
