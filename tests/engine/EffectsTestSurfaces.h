// Small 32-bit surfaces for the effects tests, built in plain memory without a display.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "engine/SurfEngine.h"

// Adds a black W x H surface; with Alpha, every alpha byte is 255.
inline void AddTestSurface(TSurfEngine& E, const std::string& Name, int32_t W, int32_t H, bool Alpha) {
  TSurface S;
  S.Name = Name;
  S.Width = W;
  S.Height = H;
  auto P = std::make_shared<ddraw::IDirectDrawSurface7>();
  P->W = W;
  P->H = H;
  P->Bpp = 32;
  P->PitchBytes = W * 4;
  P->Pixels.assign(static_cast<size_t>(W) * H * 4, 0);
  S.Surface = P;
  if (Alpha) {
    S.AlphaPitch = W;
    S.Alpha.assign(static_cast<size_t>(W) * H, 255);
  }
  E.AddSurface(std::move(S));
}

inline uint8_t* PixelAt(TSurfEngine& E, const std::string& Name, int32_t X, int32_t Y) {
  ddraw::IDirectDrawSurface7& P = *E.Surfaces[E.IndexOfSurface(Name)].Surface;
  return P.Pixels.data() + static_cast<size_t>(Y) * P.PitchBytes + static_cast<size_t>(X) * 4;
}

// Colours as 0xRRGGBB.
inline void SetPixel(TSurfEngine& E, const std::string& Name, int32_t X, int32_t Y, uint32_t Rgb) {
  uint8_t* P = PixelAt(E, Name, X, Y);
  P[0] = Rgb & 0xFF;
  P[1] = (Rgb >> 8) & 0xFF;
  P[2] = (Rgb >> 16) & 0xFF;
}

inline uint32_t GetPixel(TSurfEngine& E, const std::string& Name, int32_t X, int32_t Y) {
  const uint8_t* P = PixelAt(E, Name, X, Y);
  return P[0] | P[1] << 8 | P[2] << 16;
}

inline void ClearSurface(TSurfEngine& E, const std::string& Name) {
  ddraw::IDirectDrawSurface7& P = *E.Surfaces[E.IndexOfSurface(Name)].Surface;
  std::memset(P.Pixels.data(), 0, P.Pixels.size());
}
