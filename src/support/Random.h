// The game's one random generator (32-bit linear congruential).
#pragma once
#include <cstdint>

// seed := seed * 134775813 + 1 (mod 2^32)
extern uint32_t RandSeed;

// A draw below N: the high 32 bits of the new seed times N. N <= 0 gives 0 (and still advances).
int32_t Random(int32_t N);
// A real draw in [0, 1): the new seed divided by 2^32.
double RandomReal();
// Seeds from the UTC time of day in milliseconds.
void Randomize(uint32_t UtcMillisecondsOfDay);
