// Calls into parts of the game that are not built yet.
#include "game/Pending.h"

#include "game/State.h"

// Waits for the interface commands; only the press ends here.
void FormMouseUp(app::TObject*, app::TMouseButton, app::TShiftState, int32_t, int32_t) { MouseButtonDown = false; }

