// Fuzzes the images as the game loads them: the input as a PNG entry and as a JPEG entry of the skin's
// image list, loaded into surfaces at 16, 24 and 32 bits on the headless display and drawn.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "engine/SurfEngine.h"
#include "game/Skin.h"
#include "game/State.h"
#include "platform/ddraw/HeadlessDisplay.h"
#include "platform/vcl/Exception.h"
#include "support/FileFolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ProgramDir = fuzz::ScratchFolder();
  ddraw::SetDisplayBackend(std::make_shared<ddraw::THeadlessDisplay>());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static fuzz::MemFile Pack("images.brd");
  const std::string Bytes(reinterpret_cast<const char*>(Data), Size);
  Pack.Write(fuzz::PackBytes({{"a.png", Bytes}, {"b.jpg", Bytes}}));
  TFileFolder Folder(Pack.Path());
  ResourceList.Images = {{"A", "a.png"}, {"B", "b.jpg"}};
  for (uint32_t Bpp : {16u, 24u, 32u}) {
    ddraw::PDirectDraw DD;
    fuzz::Check(ddraw::DirectDrawCreateEx(nullptr, &DD, nullptr) == ddraw::DD_OK, "no display");
    DD->SetCooperativeLevel(nullptr, 0x13);
    fuzz::Check(DD->SetDisplayMode(800, 600, Bpp, 0, 0) == ddraw::DD_OK, "no display mode");
    Engine.Destroy();
    Engine.Init(DD, nullptr, 800, 600);
    TSurface Target;
    Target.Name = "Target";
    Target.Width = Target.Height = 48;
    fuzz::Check(Engine.CreateSurface(DD, Target.Surface, 48, 48), "no target surface");
    Engine.AddSurface(std::move(Target));
    // The JPEG decoder's error reaches the caller, as at the game's start.
    try {
      LoadSkinImages(Folder, Folder);
    } catch (const vcl::Exception&) {
    }
    for (const char* Name : {"A", "B"}) {
      const int32_t I = Engine.IndexOfSurface(Name);
      if (I < 0) continue;
      const TSurface& S = Engine.Surfaces[static_cast<size_t>(I)];
      fuzz::Check(S.Width > 0 && S.Height > 0, "an empty surface");
      fuzz::Check(S.Alpha.empty() || S.Alpha.size() == size_t(S.Width) * size_t(S.Height), "alpha size");
      Engine.DrawAlpha(Name, "Target", -3, 5, 180, nullptr, 0x102030, 60);
      Engine.DrawOpaque(Name, "Target", 7, -2, nullptr, 0);
    }
  }
  Engine.Destroy();
  return 0;
}
