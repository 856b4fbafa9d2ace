// The skin's effects script and the launcher that starts its effect types by name.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Effects.h"

class TFileFolder;

// Every effect type of the current skin's script, in script order.
extern std::vector<TEffectType> EffectTypes;

// Appends the effect types of the script entry; an integer error ends the reading and is raised.
void LoadEffectTypes(TFileFolder& Pack, const std::string& EntryName);
// Starts every effect type named TypeName; Piece1, Piece2 index Fishkas, -1 for none.
void StartEffect(const std::string& TypeName, int32_t Piece1, int32_t Piece2);
