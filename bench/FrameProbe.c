/* Preloaded into the game by scripts/measure-frame-loop: logs every texture upload and every
   present, with a monotonic time in microseconds. SIGUSR1 turns hashing of the uploaded pixels
   on and off (it costs time in the game, so it is off while the CPU is measured). */
#define _GNU_SOURCE
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <signal.h>
#include <stdint.h>
#include <string.h>
#include <time.h>

static FILE* Log;
static volatile sig_atomic_t Hashing;

static void Toggle(int Signal) {
  (void)Signal;
  Hashing = !Hashing;
}

__attribute__((constructor)) static void Install(void) { signal(SIGUSR1, Toggle); }

static unsigned long long NowUs(void) {
  struct timespec T;
  clock_gettime(CLOCK_MONOTONIC, &T);
  return (unsigned long long)T.tv_sec * 1000000ull + (unsigned long long)T.tv_nsec / 1000ull;
}

static FILE* ProbeLog(void) {
  if (!Log) {
    const char* Path = getenv("MORVA_PROBE_LOG");
    Log = fopen(Path ? Path : "/dev/null", "w");
    if (Log) setvbuf(Log, NULL, _IOLBF, 0);
  }
  return Log;
}

int SDL_UpdateTexture(SDL_Texture* Texture, const SDL_Rect* Rect, const void* Pixels, int Pitch) {
  static int (*Real)(SDL_Texture*, const SDL_Rect*, const void*, int);
  static int (*Query)(SDL_Texture*, Uint32*, int*, int*, int*);
  if (!Real) {
    Real = (int (*)(SDL_Texture*, const SDL_Rect*, const void*, int))dlsym(RTLD_NEXT, "SDL_UpdateTexture");
    Query = (int (*)(SDL_Texture*, Uint32*, int*, int*, int*))dlsym(RTLD_NEXT, "SDL_QueryTexture");
  }
  Uint32 Format = 0;
  int W = 0, H = 0;
  Query(Texture, &Format, NULL, &W, &H);
  int Y = Rect ? Rect->y : 0, Rows = Rect ? Rect->h : H, Cols = Rect ? Rect->w : W;
  size_t RowBytes = (size_t)Cols * SDL_BYTESPERPIXEL(Format);
  unsigned long long Hash = 0;
  for (int R = 0; Hashing && R < Rows; ++R) {
    const unsigned char* P = (const unsigned char*)Pixels + (size_t)R * Pitch;
    for (size_t I = 0; I + 8 <= RowBytes; I += 8) {
      uint64_t V;
      memcpy(&V, P + I, 8);
      Hash = (Hash ^ V) * 0x100000001b3ull + (Hash >> 29);
    }
  }
  if (ProbeLog()) fprintf(Log, "U %llu %d %d %d %llx\n", NowUs(), Y, Rows, H, Hash);
  return Real(Texture, Rect, Pixels, Pitch);
}

void SDL_RenderPresent(SDL_Renderer* Renderer) {
  static void (*Real)(SDL_Renderer*);
  if (!Real) Real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  if (ProbeLog()) fprintf(Log, "P %llu\n", NowUs());
  Real(Renderer);
}
