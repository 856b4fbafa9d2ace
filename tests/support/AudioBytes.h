// Small sound files made in memory: a PCM WAV sample and a one-pattern ProTracker module.
#pragma once
#include <cstdint>
#include <string>

namespace audiobytes {

inline void Le(std::string& S, uint32_t V, int Bytes) {
  for (int I = 0; I < Bytes; ++I) S += static_cast<char>((V >> (8 * I)) & 0xFF);
}
inline void Be16(std::string& S, uint32_t V) {
  S += static_cast<char>((V >> 8) & 0xFF);
  S += static_cast<char>(V & 0xFF);
}

// Mono 16-bit PCM at 22050 Hz: Frames frames of a square wave.
inline std::string Wav(uint32_t Frames = 2205) {
  std::string Data;
  for (uint32_t I = 0; I < Frames; ++I) Le(Data, (I / 25) % 2 ? 0x3000 : 0xD000, 2);
  std::string S = "RIFF";
  Le(S, 36 + static_cast<uint32_t>(Data.size()), 4);
  S += "WAVEfmt ";
  Le(S, 16, 4);
  Le(S, 1, 2);      // PCM
  Le(S, 1, 2);      // mono
  Le(S, 22050, 4);  // frames per second
  Le(S, 44100, 4);  // bytes per second
  Le(S, 2, 2);      // bytes per frame
  Le(S, 16, 2);     // bits
  S += "data";
  Le(S, static_cast<uint32_t>(Data.size()), 4);
  return S + Data;
}

// Four channels, one looping square-wave sample struck on the first row of the only pattern.
inline std::string Mod(const std::string& Title = "test") {
  std::string S = Title.substr(0, 20);
  S.resize(20, '\0');
  for (int Sample = 1; Sample <= 31; ++Sample) {
    std::string Name(22, '\0');
    S += Name;
    const bool Used = Sample == 1;
    Be16(S, Used ? 32 : 0);  // length in words
    S += '\0';               // finetune
    S += static_cast<char>(Used ? 64 : 0);
    Be16(S, 0);              // loop start
    Be16(S, Used ? 32 : 1);  // loop length in words
  }
  S += '\1';    // song length
  S += '\x7f';  // restart
  S += std::string(128, '\0');
  S += "M.K.";
  std::string Pattern(64 * 4 * 4, '\0');
  const uint32_t Period = 428;
  Pattern[0] = static_cast<char>(Period >> 8);  // sample 1: high nibble 0
  Pattern[1] = static_cast<char>(Period & 0xFF);
  Pattern[2] = static_cast<char>(1 << 4);
  S += Pattern;
  for (int I = 0; I < 64; ++I) S += static_cast<char>(I % 16 < 8 ? 0x60 : 0xA0);
  return S;
}

} // namespace audiobytes
