// Reading a skin's interface script into the interface model.
#pragma once
#include <string>

class TFileFolder;

// Appends the elements, windows and lists of the script entry to Interface, then leaves no window
// and no page open and hides the hints. An invalid integer ends the reading at its line and is raised,
// the end steps not run.
void LoadInterfaceScript(TFileFolder& Pack, const std::string& EntryName);
