// The rules as they were before the board indexes, kept to check the indexed rules against.
#pragma once
#include <cstdint>
#include <string>

#include "game/Moves.h"
#include "game/State.h"

namespace ref {

int32_t FragAtPoint(TBoardPoint P);
bool CanPutFishka(int32_t Fishka, TBoardPoint& NewAnchor, int32_t (&Targets)[16]);
int32_t NewLinkId();
void FloodLink(int32_t Frag, int32_t Id);
void AttachFishka(int32_t Frag, int32_t FishkaType);
void DetachHeldFishka();
void RecountLinks();
bool IsLinkClosed(int32_t Frag, const std::string& Port);
void ComputeLights();
void TakeFishka(int32_t Fishka);
void ScoreClosedLink(bool Recount);
void BornFishkas();
void TakeFishkaAt(TPoint At);
TPutResult PutHeldFishka();
void RotateFishkaInPlaceAt(TPoint At);
void UndoMove();
void NewGame();
// The press as the form passes it on, with the rules above.
void FormMouseDown(app::TMouseButton Button);

} // namespace ref
