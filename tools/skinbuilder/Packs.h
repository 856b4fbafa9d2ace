// Assembly of the board packs from the skin's sources, and the checks of a finished pack.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "packtool/PackWriter.h"
#include "skinbuilder/Art.h"
#include "skinbuilder/Checks.h"
#include "skinbuilder/Geometry.h"
#include "skinbuilder/SkinText.h"
#include "skinbuilder/Text.h"

namespace skin {

struct PackImage {
  std::string Entry;
  std::shared_ptr<Image> Img;
};

// A pack being built: its entries in order, and the pictures behind the image entries.
class Pack {
public:
  std::string FileName;
  std::vector<packwriter::Entry> Entries;
  std::vector<PackImage> Images;
  std::shared_ptr<Image> Scene;  // a composed frame for the contact sheet; not an entry

  bool Has(const std::string& Entry) const;
  void AddText(const std::string& Entry, std::string Text);
  // JPEG when the entry name ends in "jpg", else PNG (RGB for opaque images, RGBA otherwise).
  void AddImage(const std::string& Entry, Image Img);
  const Image* FindImage(const std::string& Entry) const;
  const std::string* FindText(const std::string& Entry) const;
};

// One board pack: where its sources live, its geometry and its window.
struct PackPlan {
  std::string FileName;   // e.g. "generic.brd"
  std::string SourceDir;  // its folder under skin/
  Board Geometry;
  Layout Frame;
  bool Generic = false;   // the generic pack carries every shared picture and script
};

PackPlan GenericPlan(const std::string& SkinRoot);
PackPlan SquarePlan(const std::string& SkinRoot);

// Builds a pack; Generic is null for the generic pack itself.
Pack BuildPack(const PackPlan& Plan, Faces& F, const std::string& SkinRoot, const Pack* Generic);

// Everything the game will look for in this pack (and in the generic pack behind it).
Problems CheckPack(const PackPlan& Plan, const Pack& P, const Pack& Generic);
// Sizes that must agree between all packs, since the game reads them once.
Problems CheckAcrossPacks(const std::vector<const Pack*>& Packs, const Pack& Generic);

} // namespace skin
