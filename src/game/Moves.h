// The turn of the game: take, put, turn and rotation in place, births, scoring, undo and a new game.
#pragma once
#include <cstdint>

#include "platform/app/Events.h"
#include "platform/vcl/Types.h"

// A press: presses interface buttons, then with no window open takes, puts or turns a piece at MousePos
// (the event's X and Y are not used).
void FormMouseDown(app::TObject* Sender, app::TMouseButton Button, app::TShiftState Shift, int32_t X, int32_t Y);
// The wheel turns the held piece: away from the user (delta > 0) backwards, towards the user forwards.
void FormMouseWheel(app::TObject* Sender, app::TShiftState Shift, int32_t WheelDelta, TPoint MousePoint,
                    bool& Handled);
// The press on interface elements: push buttons and tabs look pressed where the interface point hits.
void PressInterfaceElements();
// Takes the piece under the mouse from the board.
void TakeFishkaAtMouse();
// Takes the piece under the frame point At from the board; it follows At.
void TakeFishkaAt(TPoint At);
// What a put did: nothing (no free cells under the piece), closed a link, or closed none.
enum class TPutResult { NotPut, ClosedLink, NoClosure };
// Puts the held piece on the free cell under it: undo snapshot, attach, then scoring or births.
TPutResult PutHeldFishka();
// Turns the held piece one step (backwards with ReverseRotation).
void TurnHeldFishka();
// The same, centring the piece on the frame point At.
void TurnHeldFishkaAt(TPoint At);
// Turns the piece under the mouse where it stands (advanced mode).
void RotateFishkaInPlace();
// Turns the piece under the frame point At where it stands.
void RotateFishkaInPlaceAt(TPoint At);
// Turns the piece one step backwards and gives its new type (unchanged when its chain of turns is broken).
int32_t RotateFishkaBack(int32_t Fishka);
// The type one forward turn gives (unchanged when NextName names no type).
int32_t NextFishkaType(int32_t FishkaType);
// Brings the planned pieces, ends the game when a slot finds the board full, else draws the next plan.
void BornFishkas();
// Scores the closed link in ClosedFrags (at most one bonus) and removes its pieces.
void ScoreClosedLink(bool Recount);
// Adds the scores of the cells in ClosedFrags to Score and refreshes the score captions.
void AddClosedLinkScore();
// Restores the undo snapshot when there is one.
void UndoMove();
// Clears the board and the score and runs the first birth.
void NewGame();
