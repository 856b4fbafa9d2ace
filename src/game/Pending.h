// Calls into parts of the game that are not built yet; each keeps its final name and signature.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/SoundBank.h"
#include "platform/app/Events.h"
#include "platform/bass/Bass.h"

// The mouse release and the interface commands (wait for their part): ends the press.
void FormMouseUp(app::TObject* Sender, app::TMouseButton Button, app::TShiftState Shift, int32_t X, int32_t Y);

