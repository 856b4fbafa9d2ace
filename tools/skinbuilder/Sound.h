// The skin's sounds, made here: short PCM samples (clicks, chimes, whooshes) and a calm looping
// tune written as a four-channel ProTracker module with its own generated instruments.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace skin {

inline constexpr int SampleRate = 22050;  // the game opens its output at this rate

// A mono 16-bit PCM WAV file of the samples (-1..1, clipped).
std::string EncodeWav(const std::vector<float>& Samples);

// The sample made for a sound entry name ("Click.wav", "Put.wav", ...), or nothing for an unknown name.
std::optional<std::string> MakeSample(const std::string& Entry);
// The module made for a music entry name, or nothing for an unknown name.
std::optional<std::string> MakeModule(const std::string& Entry);

// The largest magnitude of a 16-bit PCM WAV file's samples, as a fraction of full scale; 0 for other data.
double WavPeak(const std::string& Wav);
// The largest magnitude of a module played once through as the game's audio layer decodes it (22050 Hz,
// stereo, 16 bits), as a fraction of full scale; 0 where the game is built without a module decoder.
double ModulePeak(const std::string& Module);

} // namespace skin
