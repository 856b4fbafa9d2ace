// The game's one random generator: the births, the weighted choices and the effects share it.
#include "support/Random.h"

uint32_t RandSeed = 0;

namespace {
uint32_t NextSeed() {
  RandSeed = RandSeed * 134775813u + 1u;
  return RandSeed;
}
} // namespace

int32_t Random(int32_t N) {
  uint32_t seed = NextSeed();
  if (N <= 0) return 0;
  return static_cast<int32_t>((static_cast<uint64_t>(seed) * static_cast<uint32_t>(N)) >> 32);
}

double RandomReal() { return static_cast<double>(NextSeed()) / 4294967296.0; }

void Randomize(uint32_t UtcMillisecondsOfDay) { RandSeed = UtcMillisecondsOfDay; }
