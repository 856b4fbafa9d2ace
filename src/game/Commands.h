// The mouse release: list boxes, the generic treatment of clicked elements, and the commands their names stand for.
#pragma once
#include <cstdint>
#include <string>

#include "platform/app/Events.h"

// The maker's internet shortcut beside the program, opened by "URLLabel".
inline const std::string MakersLinkFile = "Kelvarion.url";

// The release of any mouse button at MousePos (the event's button and position are not read): ends the
// press, serves the open window's lists, then handles every element hit, in index order.
void FormMouseUp(app::TObject* Sender, app::TMouseButton Button, app::TShiftState Shift, int32_t X, int32_t Y);
// Runs the command that the name of element Index stands for; true when the release ends with it.
bool RunCommand(int32_t Index);
