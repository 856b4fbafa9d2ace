// A pack holding one effects script, written to a fresh temporary folder and opened.
#pragma once
#include <memory>
#include <string>

#include "packtool/PackWriter.h"
#include "support/FileFolder.h"
#include "support/TempDir.h"

class ScriptPack {
public:
  explicit ScriptPack(const std::string& Script) {
    packwriter::WritePack(Dir.File("fx.brd"), {{"Effects.txt", Script}});
    Pack = std::make_unique<TFileFolder>(Dir.File("fx.brd"));
  }
  TempDir Dir;
  std::unique_ptr<TFileFolder> Pack;
};
