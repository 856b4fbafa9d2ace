// A headless display at a chosen depth with an engine bound to it, and raw pixel access.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/SurfEngine.h"
#include "platform/ddraw/HeadlessDisplay.h"

// Brings up a headless 800 x 600 display at a given depth, binds an engine to it and gives raw
// access to pixels and alpha bytes by surface name. Pitch padding and display backend are global
// settings: the constructor sets both before creating anything, and the destructor resets them to
// 0 and null, so two live objects would disturb each other.
class TEngineAt {
public:
  explicit TEngineAt(uint32_t Bpp, int32_t Padding = 0) : Bpp(Bpp) {
    ddraw::SetPitchPadding(Padding);
    Display = std::make_shared<ddraw::THeadlessDisplay>();
    ddraw::SetDisplayBackend(Display);
    EXPECT_EQ(ddraw::DirectDrawCreateEx(nullptr, &DD, nullptr), ddraw::DD_OK);
    EXPECT_EQ(DD->SetCooperativeLevel(nullptr, 0x13), ddraw::DD_OK);
    EXPECT_EQ(DD->SetDisplayMode(800, 600, Bpp, 0, 0), ddraw::DD_OK);
    E.Init(DD, nullptr, 800, 600);
  }
  ~TEngineAt() {
    ddraw::SetPitchPadding(0);
    ddraw::SetDisplayBackend(nullptr);
  }

  // Adds a zero-filled surface; with alpha, every alpha byte is AlphaValue.
  TSurface& Add(const std::string& Name, int32_t W, int32_t H, bool WithAlpha, uint8_t AlphaValue = 255) {
    TSurface S;
    S.Name = Name;
    S.Width = W;
    S.Height = H;
    if (WithAlpha) {
      S.AlphaPitch = W;
      S.Alpha.assign(size_t(W) * H, AlphaValue);
    }
    EXPECT_TRUE(E.CreateSurface(DD, S.Surface, W, H));
    E.AddSurface(std::move(S));
    // S has been moved from, so the caller gets the engine's own entry; this relies on AddSurface
    // appending.
    return E.Surfaces.back();
  }
  TSurface& Surf(const std::string& Name) { return E.Surfaces.at(E.IndexOfSurface(Name)); }
  uint8_t* At(const std::string& Name, int32_t X, int32_t Y) {
    ddraw::IDirectDrawSurface7& S = *Surf(Name).Surface;
    // Steps rows by pitch because padding can make them longer than the width; at 16 bits, column
    // 3 starts 6 bytes in.
    return S.Bits() + size_t(Y) * S.Pitch() + size_t(X) * (Bpp / 8);
  }
  // The raw pixel value, little-endian, all its bytes (the fourth byte included at 32 bits).
  uint32_t Get(const std::string& Name, int32_t X, int32_t Y) {
    // Zeroed first, since at 16 or 24 bits the copy fills only the low bytes.
    uint32_t V = 0;
    std::memcpy(&V, At(Name, X, Y), Bpp / 8);
    return V;
  }
  void Set(const std::string& Name, int32_t X, int32_t Y, uint32_t V) { std::memcpy(At(Name, X, Y), &V, Bpp / 8); }
  void Fill(const std::string& Name, uint32_t V) {
    TSurface& S = Surf(Name);
    for (int32_t y = 0; y < S.Height; ++y)
      for (int32_t x = 0; x < S.Width; ++x) Set(Name, x, y, V);
  }
  void SetAlpha(const std::string& Name, int32_t X, int32_t Y, uint8_t A) {
    TSurface& S = Surf(Name);
    S.Alpha[size_t(Y) * S.AlphaPitch + X] = A;
  }

  uint32_t Bpp;
  std::shared_ptr<ddraw::THeadlessDisplay> Display;
  ddraw::PDirectDraw DD;
  TSurfEngine E;
};
