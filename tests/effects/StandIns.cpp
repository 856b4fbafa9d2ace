// A weak stand-in for the piece-size query, for as long as the object that defines it is not
// linked into this program; the real definition wins when it is.
#include "engine/SurfEngine.h"
#include "game/State.h"

__attribute__((weak)) TPoint FishkaHalfSize(int32_t Fishka) {
  int32_t S = Engine.IndexOfSurface(CompFishkaTypes[Fishkas[Fishka].FishkaType].SurfName);
  if (S < 0) return {};
  return TPoint{Engine.Surfaces[S].Width / 2, Engine.Surfaces[S].Height / 2};
}
