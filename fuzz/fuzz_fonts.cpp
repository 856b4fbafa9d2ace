// Fuzzes the font description and its glyph strip: the input's first part (up to "----") is the
// description, the second a PNG strip loaded through the skin's image list; every font then measures
// and draws text of every character onto the running headless game's work surface.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "SquareSkin.h"
#include "engine/SurfEngine.h"
#include "game/Skin.h"
#include "game/State.h"
#include "platform/vcl/Exception.h"
#include "support/FileFolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartHeadlessGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static fuzz::MemFile Pack("fonts.brd");
  static const std::string DefaultStrip = SolidPng(96, 20, 0xFFFFFF);
  static std::string Text = [] {
    std::string T;
    for (int C = 1; C < 256; ++C) T.push_back(static_cast<char>(C));
    return T;
  }();
  const std::vector<std::string> Parts = fuzz::Split(Data, Size, "----", 2);
  Pack.Write(fuzz::PackBytes({{"Fonts.txt", Parts[0]}, {"Strip.png", Parts[1].empty() ? DefaultStrip : Parts[1]}}));
  TFileFolder Folder(Pack.Path());

  const std::vector<TImageList> Images = ResourceList.Images;
  const std::vector<TSurfFont> Fonts = Engine.Fonts;
  ResourceList.Images = {{"Strip", "Strip.png"}};
  try {
    LoadSkinImages(Folder, Folder);
  } catch (const vcl::Exception&) {
  }
  Engine.Fonts.clear();
  try {
    Engine.LoadFonts(Folder, "Fonts.txt");
  } catch (const vcl::Exception& E) {
    fuzz::Check(E.Message().find("is not a valid integer value") != std::string::npos, "unexpected font error");
  }
  for (size_t F = 0; F < Engine.Fonts.size() && F < 16; ++F) {
    const std::string& Name = Engine.Fonts[F].SurfName;
    const int32_t W = Engine.TextWidth(Name, Text);
    (void)W;
    Engine.DrawText(Text, Name, "MemorySurface", -7, 3, 200, 0x00FF00, 100);
    Engine.DrawText(Text.substr(F * 13 % 200, 40), Name, "MemorySurface", 790, 590, 255, 0, 0);
  }
  Engine.InterfaceTextWidth(Text);
  Engine.Fonts = Fonts;
  Engine.DeleteSurface("Strip");
  ResourceList.Images = Images;
  return 0;
}
