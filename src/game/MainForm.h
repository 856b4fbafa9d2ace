// The program's main form as the rest of the game sees it.
#pragma once

// Closes the main form, which ends the program.
void CloseMainForm();
