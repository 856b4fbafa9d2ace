// Test-only stand-ins for the calls the rules make into the drawing, effects, window and demo code.
#include "GameFixture.h"

#include "engine/SurfEngine.h"
#include "game/BoardDrawing.h"
#include "game/Demo.h"
#include "game/EffectsScript.h"
#include "game/Moves.h"
#include "game/State.h"
#include "game/WindowStack.h"

TCalls Calls;

std::vector<TEffectType> EffectTypes;

void LoadEffectTypes(TFileFolder& Pack, const std::string& EntryName) {
  Calls.EffectScripts.push_back(Pack.FileName + ":" + EntryName);
}

void StartEffect(const std::string& TypeName, int32_t Piece1, int32_t) {
  Calls.Effects.push_back(TypeName + "(" + std::to_string(Piece1) + ")");
}

void DrawBoard() { ++Calls.Draws; }

void OpenWindow(const std::string& Name, int32_t) { Calls.Windows.push_back(Name); }

void TSurfEngine::LoadPngSurface(TFileFolder& Pack, const std::string& Name, const std::string& FileName,
                                 const std::string&) {
  Calls.Images.push_back("png " + Pack.FileName + ":" + FileName + " as " + Name);
}

void TSurfEngine::LoadJpegSurface(TFileFolder& Pack, const std::string& Name, const std::string& FileName) {
  Calls.Images.push_back("jpg " + Pack.FileName + ":" + FileName + " as " + Name);
}

void TSurfEngine::LoadFonts(TFileFolder& Pack, const std::string& FileName) {
  Calls.Fonts.push_back(Pack.FileName + ":" + FileName);
}

void StopDemo() {
  DemoPlaying = false;
  NewGame();
}
