// The audio library over SDL2_mixer: each sample play and each module takes a mixer channel of its own.
#include "platform/bass/Bass.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#ifdef MORVA_HAVE_MODPLUG
#include <libmodplug/modplug.h>

#include "platform/bass/ModuleDecoding.h"
#endif

namespace {

// Plays samples and tracker modules on SDL2_mixer channels. Loading stores a sound under a handle;
// playing starts it on a free channel and records the handle, volume and a rising serial in
// Channels, the table that other calls search to count, stop or re-level plays. Modules have no
// chunk of their own: they loop a silent chunk whose bytes ModuleEffect overwrites with decoded
// music on the mixer thread. State sits in one TAudio; BASS_Init must come before loading, and
// sound stays paused until BASS_Start.
struct TSample {
  Mix_Chunk* Chunk = nullptr;
  // Upper limit of simultaneous plays, at least 1.
  int32_t Max = 1;
};

struct TModule {
  // A copy of the caller's data, so the caller's buffer is not needed after loading.
  std::vector<uint8_t> Bytes;
#ifdef MORVA_HAVE_MODPLUG
  ModPlugFile* File = nullptr;
#endif
  // -1 while not playing; Sounding confirms that the channel is still this module's.
  int Channel = -1;
};

// Who a mixer channel was last given to.
struct TPlay {
  // 0 marks a channel without an owner; NewHandle never returns it.
  uint32_t Handle = 0;
  uint64_t Serial = 0;
  int32_t Volume = 100;
  bool Module = false;
};

struct TAudio {
  bool Open = false;
  bool Paused = true;
  bass::TGlobalVolumes Volumes;
  uint32_t NextHandle = 1;
  uint64_t NextSerial = 1;
  std::map<uint32_t, TSample> Samples;
  std::map<uint32_t, std::unique_ptr<TModule>> Modules;
  std::vector<TPlay> Channels;
  std::vector<uint8_t> Silence;
  Mix_Chunk* SilentChunk = nullptr;
};

// Never destroyed: the mixer thread may still run while static objects are torn down at exit.
TAudio& A() {
  static TAudio* Audio = new TAudio;
  return *Audio;
}

int32_t Clamp100(int32_t V) { return std::clamp(V, 0, 100); }

// Samples and modules draw from one counter, so a handle in Channels names one or the other. 0
// means failure to callers and is skipped when the counter wraps.
uint32_t NewHandle() {
  TAudio& S = A();
  if (S.NextHandle == 0) S.NextHandle = 1;
  return S.NextHandle++;
}

// A finished play leaves its handle in the table, so the mixer is asked too. Mix_Playing counts
// paused channels, hence plays held before BASS_Start are sounding as well.
bool Sounding(int Channel, uint32_t Handle) {
  const TAudio& S = A();
  return Channel >= 0 && Channel < static_cast<int>(S.Channels.size()) && S.Channels[Channel].Handle == Handle &&
         Mix_Playing(Channel) != 0;
}

void ApplyLevel(int Channel) {
  const TAudio& S = A();
  const TPlay& P = S.Channels[Channel];
  // Multiplying first keeps precision: volume 50 under a sample volume of 80 gives 128 * 50 * 80 /
  // 10000 = 51. Modules follow the music volume alone.
  const int32_t Level = P.Module ? MIX_MAX_VOLUME * S.Volumes.Music / 100
                                 : MIX_MAX_VOLUME * P.Volume * S.Volumes.Sample / 10000;
  Mix_Volume(Channel, Level);
}

void Halt(int Channel) {
  Mix_HaltChannel(Channel);  // also drops the channel's effect, under the mixer's lock
  A().Channels[Channel].Handle = 0;
}

void HaltAll(uint32_t Handle) {
  for (int C = 0; C < static_cast<int>(A().Channels.size()); ++C)
    if (Sounding(C, Handle)) Halt(C);
}

// Starts the chunk on a free channel, making more channels when all are busy; -1 when the mixer refuses.
int StartChannel(Mix_Chunk* Chunk, int Loops, const TPlay& Play) {
  TAudio& S = A();
  int Channel = Mix_PlayChannel(-1, Chunk, Loops);
  if (Channel == -1) {
    // Grows by 16, for example 16 to 32; the table must match the mixer's count because channel
    // numbers index it.
    const int Count = static_cast<int>(S.Channels.size()) + 16;
    Mix_AllocateChannels(Count);
    S.Channels.resize(Count);
    Channel = Mix_PlayChannel(-1, Chunk, Loops);
  }
  if (Channel < 0 || Channel >= static_cast<int>(S.Channels.size())) return -1;
  // A new channel starts running even after Mix_Pause(-1), so it has to be paused by itself.
  if (S.Paused) Mix_Pause(Channel);
  S.Channels[Channel] = Play;
  S.Channels[Channel].Serial = S.NextSerial++;
  ApplyLevel(Channel);
  return Channel;
}

#ifdef MORVA_HAVE_MODPLUG
// Replaces the silent chunk's bytes with the module's next bytes, from the start again at its end.
void ModuleEffect(int, void* Stream, int Length, void* Data) {
  // A raw pointer, so the module must keep its address until its channel is halted; the unique_ptr
  // in Modules holds it in place.
  auto* M = static_cast<TModule*>(Data);
  auto* Out = static_cast<uint8_t*>(Stream);
  int Done = 0;
  bool Rewound = false;
  while (Done < Length) {
    const int Got = ModPlug_Read(M->File, Out + Done, Length - Done);
    if (Got > 0) {
      Done += Got;
      continue;
    }
    // A module that yields nothing straight after a rewind would loop here forever; the rest of
    // the buffer becomes silence.
    if (Rewound) break;
    ModPlug_Seek(M->File, 0);
    Rewound = true;
  }
  if (Done < Length) std::memset(Out + Done, 0, static_cast<size_t>(Length - Done));
}
#endif

void ForgetAll() {
  TAudio& S = A();
  // Halting first stops the mixer thread from reading chunks and modules about to be freed.
  if (S.Open) Mix_HaltChannel(-1);
  for (auto& [Handle, Sample] : S.Samples) Mix_FreeChunk(Sample.Chunk);
#ifdef MORVA_HAVE_MODPLUG
  for (auto& [Handle, Module] : S.Modules) ModPlug_Unload(Module->File);
#endif
  S.Samples.clear();
  S.Modules.clear();
}

// Whether the mixer reads the bytes with a sample loader of its own (WAV, AIFF, VOC), whose sound the
// file's size bounds. Anything else it would decode whole through a music decoder, where a few
// kilobytes of a module or MIDI file can play for hours and take gigabytes.
bool SampleFormat(const uint8_t* P, uint32_t Length) {
  return Length >= 4 && (std::memcmp(P, "RIFF", 4) == 0 || std::memcmp(P, "FORM", 4) == 0 ||
                         std::memcmp(P, "Crea", 4) == 0);
}

// The lowest WAV sample rate taken: the mixer converts to its own rate, so a sound of 1 Hz would grow
// 22050 times (and its size overflows the mixer's arithmetic).
constexpr uint32_t MinWaveRate = 1000;

uint32_t Get32(const uint8_t* P) { return P[0] | P[1] << 8 | P[2] << 16 | static_cast<uint32_t>(P[3]) << 24; }

// The bytes of a sample, a WAV's chunk sizes cut to the bytes that follow them: SDL reserves a chunk's
// claimed size before it reads the chunk, so a header claiming gigabytes would reserve them. Empty for
// a WAV below MinWaveRate.
std::vector<uint8_t> BoundedWave(const uint8_t* P, uint32_t Length) {
  std::vector<uint8_t> B(P, P + Length);
  if (Length < 12 || std::memcmp(P, "RIFF", 4) != 0 || std::memcmp(P + 8, "WAVE", 4) != 0) return B;
  for (size_t At = 12; At + 8 <= B.size();) {
    const uint32_t Claimed = Get32(B.data() + At + 4);
    const size_t Room = B.size() - At - 8;
    if (Claimed > Room)
      for (int K = 0; K < 4; ++K) B[At + 4 + K] = static_cast<uint8_t>(Room >> (8 * K));
    if (std::memcmp(B.data() + At, "fmt ", 4) == 0 && std::min<size_t>(Claimed, Room) >= 8 &&
        Get32(B.data() + At + 12) < MinWaveRate)
      return {};
    if (Claimed > Room) break;
    At += 8 + size_t{Claimed} + (Claimed & 1);
  }
  return B;
}

} // namespace

uint32_t BASS_GetVersion() { return 0x00080001u; }

bool BASS_Init(int32_t, uint32_t Freq, uint32_t, void*) {
  TAudio& S = A();
  if (S.Open) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // The exact format asked for: modules are decoded straight into it.
  if (Mix_OpenAudioDevice(static_cast<int>(Freq), AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  S.Channels.assign(16, TPlay{});
  Mix_AllocateChannels(16);
  S.Silence.assign(4096, 0);
  S.SilentChunk = Mix_QuickLoad_RAW(S.Silence.data(), static_cast<Uint32>(S.Silence.size()));
#ifdef MORVA_HAVE_MODPLUG
  bass::SetModuleDecoding(static_cast<int>(Freq), -1);
#endif
  S.Open = true;
  S.Paused = true;
  return true;
}

bool BASS_Start() {
  TAudio& S = A();
  if (!S.Open) return false;
  Mix_Resume(-1);
  S.Paused = false;
  return true;
}

bool BASS_Pause() {
  TAudio& S = A();
  if (!S.Open) return false;
  Mix_Pause(-1);
  S.Paused = true;
  return true;
}

bool BASS_SetGlobalVolumes(int32_t Music, int32_t Sample, int32_t Stream) {
  TAudio& S = A();
  // Kept even when the device is closed and false is returned; BASS_Init leaves them alone, so
  // they apply to later plays.
  S.Volumes = {Clamp100(Music), Clamp100(Sample), Clamp100(Stream)};
  if (!S.Open) return false;
  for (int C = 0; C < static_cast<int>(S.Channels.size()); ++C)
    if (S.Channels[C].Handle != 0 && Mix_Playing(C)) ApplyLevel(C);
  return true;
}

uint32_t BASS_SampleLoad(bool Mem, const void* File, uint32_t Offset, uint32_t Length, uint32_t Max, uint32_t) {
  TAudio& S = A();
  // Only memory loads: the game hands over pack entries.
  if (!S.Open || !Mem || !File || Length == 0 || Length > INT_MAX) return 0;
  const auto* From = static_cast<const uint8_t*>(File) + Offset;
  if (!SampleFormat(From, Length)) return 0;
  const std::vector<uint8_t> Bytes = BoundedWave(From, Length);
  if (Bytes.empty()) return 0;
  SDL_RWops* Rw = SDL_RWFromConstMem(Bytes.data(), static_cast<int>(Bytes.size()));
  if (!Rw) return 0;
  // The chunk holds the decoded sound in memory of its own. The reader is closed here: the mixer
  // leaves it open on some failures even when asked to close it.
  Mix_Chunk* Chunk = Mix_LoadWAV_RW(Rw, 0);
  SDL_RWclose(Rw);
  if (!Chunk) return 0;
  const uint32_t Handle = NewHandle();
  // No sample has fewer than one play.
  S.Samples[Handle] = {Chunk, static_cast<int32_t>(std::clamp<uint32_t>(Max, 1, 65535))};
  return Handle;
}

bool BASS_SamplePlayEx(uint32_t Handle, uint32_t, int32_t, int32_t Volume, int32_t, bool Loop) {
  TAudio& S = A();
  const auto It = S.Samples.find(Handle);
  if (!S.Open || It == S.Samples.end()) return false;
  // With Max 2 and plays of serial 5 and 9 sounding, serial 5 is halted and the new play takes its
  // place.
  int Count = 0, Oldest = -1;
  for (int C = 0; C < static_cast<int>(S.Channels.size()); ++C) {
    if (!Sounding(C, Handle)) continue;
    ++Count;
    if (Oldest == -1 || S.Channels[C].Serial < S.Channels[Oldest].Serial) Oldest = C;
  }
  // All plays sounding: the one that has sounded longest makes room.
  if (Count >= It->second.Max && Oldest != -1) Halt(Oldest);
  TPlay Play;
  Play.Handle = Handle;
  Play.Volume = Clamp100(Volume);
  return StartChannel(It->second.Chunk, Loop ? -1 : 0, Play) != -1;
}

bool BASS_SampleStop(uint32_t Handle) {
  TAudio& S = A();
  if (!S.Open || !S.Samples.count(Handle)) return false;
  HaltAll(Handle);
  return true;
}

void BASS_SampleFree(uint32_t Handle) {
  TAudio& S = A();
  const auto It = S.Samples.find(Handle);
  if (It == S.Samples.end()) return;
  HaltAll(Handle);
  Mix_FreeChunk(It->second.Chunk);
  S.Samples.erase(It);
}

uint32_t BASS_MusicLoad(bool Mem, const void* File, uint32_t Offset, uint32_t Length, uint32_t) {
  TAudio& S = A();
  if (!S.Open || !Mem || !File || Length == 0 || Length > INT_MAX) return 0;
#ifdef MORVA_HAVE_MODPLUG
  const auto* From = static_cast<const uint8_t*>(File) + Offset;
  // The module library also takes WAV files, and its WAV reader can loop for ever on a damaged chunk
  // size: a WAV file is a sample, never a module.
  if (Length >= 12 && std::memcmp(From, "RIFF", 4) == 0 && std::memcmp(From + 8, "WAVE", 4) == 0) return 0;
  auto M = std::make_unique<TModule>();
  M->Bytes.assign(From, From + Length);
  M->File = ModPlug_Load(M->Bytes.data(), static_cast<int>(M->Bytes.size()));
  if (!M->File) return 0;
  const uint32_t Handle = NewHandle();
  S.Modules[Handle] = std::move(M);
  return Handle;
#else
  return 0;
#endif
}

bool BASS_MusicPlayEx(uint32_t Handle, uint32_t, int32_t, bool) {
  TAudio& S = A();
  const auto It = S.Modules.find(Handle);
  if (!S.Open || It == S.Modules.end() || !S.SilentChunk) return false;
#ifdef MORVA_HAVE_MODPLUG
  TModule& M = *It->second;
  if (Sounding(M.Channel, Handle)) Halt(M.Channel);
  M.Channel = -1;
  // Halted, so the mixer no longer reads the module while it is rewound.
  ModPlug_Seek(M.File, 0);
  TPlay Play;
  Play.Handle = Handle;
  Play.Module = true;
  // Loops forever so that the effect keeps being called; until it is registered the channel only
  // outputs zeros.
  M.Channel = StartChannel(S.SilentChunk, -1, Play);
  if (M.Channel == -1) return false;
  if (!Mix_RegisterEffect(M.Channel, ModuleEffect, nullptr, &M)) {
    // Without the effect the channel would loop silence and stay taken.
    Halt(M.Channel);
    M.Channel = -1;
    return false;
  }
  return true;
#else
  return false;
#endif
}

// Acts on modules only: a sample's handle gives false.
bool BASS_ChannelStop(uint32_t Handle) {
  TAudio& S = A();
  const auto It = S.Modules.find(Handle);
  if (!S.Open || It == S.Modules.end()) return false;
  if (Sounding(It->second->Channel, Handle)) Halt(It->second->Channel);
  It->second->Channel = -1;
  return true;
}

void BASS_MusicFree(uint32_t Handle) {
  TAudio& S = A();
  const auto It = S.Modules.find(Handle);
  if (It == S.Modules.end()) return;
  // The effect still reads the module while its channel runs, so the halt comes before the unload.
  if (Sounding(It->second->Channel, Handle)) Halt(It->second->Channel);
#ifdef MORVA_HAVE_MODPLUG
  ModPlug_Unload(It->second->File);
#endif
  S.Modules.erase(It);
}

namespace bass {

bool IsLoaded(uint32_t Handle) { return A().Samples.count(Handle) || A().Modules.count(Handle); }

int32_t PlayCount(uint32_t Handle) {
  int32_t Count = 0;
  for (int C = 0; C < static_cast<int>(A().Channels.size()); ++C)
    if (Sounding(C, Handle)) ++Count;
  return Count;
}

// Mixer volume, 0 to 128, of the most recently started play, or -1 if none sounds.
int32_t Level(uint32_t Handle) {
  int Newest = -1;
  for (int C = 0; C < static_cast<int>(A().Channels.size()); ++C)
    if (Sounding(C, Handle) && (Newest == -1 || A().Channels[C].Serial > A().Channels[Newest].Serial)) Newest = C;
  return Newest == -1 ? -1 : Mix_Volume(Newest, -1);
}

TGlobalVolumes GlobalVolumes() { return A().Volumes; }

bool IsRunning() { return A().Open && !A().Paused; }

void Reset() {
  TAudio& S = A();
  ForgetAll();
  if (S.Open) {
    Mix_FreeChunk(S.SilentChunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  S.SilentChunk = nullptr;
  S.Silence.clear();
  S.Channels.clear();
  S.Open = false;
  S.Paused = true;
  S.Volumes = {};
  // NextHandle keeps counting, so a handle from before the reset does not match the next sounds
  // loaded.
  S.NextSerial = 1;
}

} // namespace bass
