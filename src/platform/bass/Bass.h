// The game's audio library: samples and looping music modules from memory, mixed through SDL2_mixer.
#pragma once
#include <cstdint>

// 8 in the high word, 1 in the low word.
uint32_t BASS_GetVersion();
// Opens the default output at Freq Hz; the output stays held until BASS_Start. False when no output opens
// or the library is already open; Device, Flags and Window are not read.
bool BASS_Init(int32_t Device, uint32_t Freq, uint32_t Flags, void* Window);
// Runs or resumes the output.
bool BASS_Start();
// Holds every sample play and module where it is.
bool BASS_Pause();
// Global levels 0..100 of modules and samples (streams: kept, nothing uses them).
bool BASS_SetGlobalVolumes(int32_t Music, int32_t Sample, int32_t Stream);

// A sample from Length bytes at File + Offset (a copy is kept); at most Max plays sound at once. 0 on failure.
uint32_t BASS_SampleLoad(bool Mem, const void* File, uint32_t Offset, uint32_t Length, uint32_t Max, uint32_t Flags);
// One more play of the sample at Volume 0..100, beside the plays already sounding; when Max plays sound,
// the oldest gives way. Start, Freq and Pan are not read.
bool BASS_SamplePlayEx(uint32_t Handle, uint32_t Start, int32_t Freq, int32_t Volume, int32_t Pan, bool Loop);
// Stops every play of the sample.
bool BASS_SampleStop(uint32_t Handle);
// Stops and releases the sample.
void BASS_SampleFree(uint32_t Handle);

// A music module from Length bytes at File + Offset (a copy is kept); modules loop. 0 on failure.
uint32_t BASS_MusicLoad(bool Mem, const void* File, uint32_t Offset, uint32_t Length, uint32_t Flags);
// Plays the module from its start, beside any other module, until it is stopped; Pos and Flags are not read.
bool BASS_MusicPlayEx(uint32_t Handle, uint32_t Pos, int32_t Flags, bool Reset);
// Stops the module.
bool BASS_ChannelStop(uint32_t Handle);
// Stops and releases the module.
void BASS_MusicFree(uint32_t Handle);

// What the library holds, for tests.
namespace bass {

struct TGlobalVolumes {
  int32_t Music = 100, Sample = 100, Stream = 100;
};

// True while a sample or module of that handle is loaded.
bool IsLoaded(uint32_t Handle);
// Plays of a sample sounding now (held ones count); 1 or 0 for a module.
int32_t PlayCount(uint32_t Handle);
// Mixer level (0..128) of the handle's newest sounding play; -1 when none sounds.
int32_t Level(uint32_t Handle);
TGlobalVolumes GlobalVolumes();
// True while the output is open and started, not paused.
bool IsRunning();
// Closes the output and forgets every sample and module, as before the first BASS_Init.
void Reset();

} // namespace bass
