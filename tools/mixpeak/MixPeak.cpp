// mixpeak PACK: the loudest moment the game makes (five births, a put that closes a link with its
// bonus, all over the skin's tune) played a dozen times through the audio layer into SDL's disk
// driver; prints the peak of the mix as a fraction of full scale and how many samples clipped.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/bass/Bass.h"
#include "support/FileFolder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: mixpeak PACK TUNE\n";
    return 2;
  }
  const std::string out = (std::filesystem::temp_directory_path() / ("mixpeak-" + std::to_string(getpid()) + ".raw")).string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  try {
    TFileFolder pack(argv[1]);
    if (!BASS_Init(-1, 22050, 0, nullptr) || !BASS_Start()) throw std::runtime_error("no audio output");
    BASS_SetGlobalVolumes(100, 100, 0);
    auto load = [&](const std::string& Name, bool Module) {
      const vcl::TMemoryStream& s = pack.Load(Name);
      const uint32_t h = Module ? BASS_MusicLoad(true, s.Memory(), 0, static_cast<uint32_t>(s.Size()), 0)
                                : BASS_SampleLoad(true, s.Memory(), 0, static_cast<uint32_t>(s.Size()), 16, 0);
      if (!h) throw std::runtime_error("cannot load " + Name);
      return h;
    };
    const uint32_t tune = load(argv[2], true);
    const uint32_t born = load("Born.wav", false), put = load("Put.wav", false), closed = load("Closed.wav", false),
                   bonus = load("Bonus.wav", false);
    BASS_MusicPlayEx(tune, 0, -1, true);
    // One moment a second, so that no moment's tail reaches the next.
    for (int k = 0; k < 12; ++k) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1000));
      for (int b = 0; b < 5; ++b) BASS_SamplePlayEx(born, 0, -1, 100, -101, false);
      for (uint32_t h : {put, closed, bonus}) BASS_SamplePlayEx(h, 0, -1, 100, -101, false);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    bass::Reset();
  } catch (const std::exception& e) {
    std::cerr << "mixpeak: " << e.what() << "\n";
    return 1;
  }
  std::ifstream in(out, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(out);
  int top = 0;
  size_t clipped = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const int v = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
    top = std::max(top, std::abs(v));
    clipped += v >= 32767 || v <= -32768;
  }
  std::cout << "peak " << top / 32768.0 << " of full scale, " << clipped << " clipped of " << bytes.size() / 2
            << " samples\n";
  return 0;
}
