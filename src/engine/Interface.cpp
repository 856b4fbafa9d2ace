// Lookups of interface elements and lists by name.
#include "engine/SurfEngine.h"

// Finds buttons and lists by scanning for an exact, case-sensitive name; among duplicates the
// lowest index wins, and callers must test for -1 before indexing.
int32_t TSurfEngine::IndexOfButton(const TInterface& Interface, const std::string& Name) const {
  for (size_t i = 0; i < Interface.Buttons.size(); ++i)
    if (Interface.Buttons[i].Name == Name) return static_cast<int32_t>(i);
  return -1;
}

int32_t TSurfEngine::IndexOfList(const TInterface& Interface, const std::string& Name) const {
  for (size_t i = 0; i < Interface.Lists.size(); ++i)
    if (Interface.Lists[i].Name == Name) return static_cast<int32_t>(i);
  return -1;
}
