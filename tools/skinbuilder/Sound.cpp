// Sounds are sums of decaying partials and filtered noise, kept soft: quick attacks without clicks,
// exponential tails. The peaks are low because sounds meet: five births start in the same tick and
// sum in phase, over the tune and a closed link's chimes; the skin's checks add them up.
#include "skinbuilder/Sound.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

#ifdef MORVA_HAVE_MODPLUG
#include "platform/bass/ModuleDecoding.h"
#endif

namespace skin {

namespace {

void Put16(std::string& S, uint32_t V) {
  S += static_cast<char>(V & 0xFF);
  S += static_cast<char>((V >> 8) & 0xFF);
}
void Put32(std::string& S, uint32_t V) {
  Put16(S, V & 0xFFFF);
  Put16(S, V >> 16);
}

using Wave = std::vector<float>;

Wave Silence(double Seconds) { return Wave(static_cast<size_t>(Seconds * SampleRate), 0.0f); }

// Deterministic noise, the same at every build.
struct Noise {
  uint32_t State = 12345;
  float Next() {
    State = State * 1664525u + 1013904223u;
    return static_cast<float>(State >> 8) / 8388608.0f - 1.0f;
  }
};

// A bell-like tone: a fundamental and a quieter inharmonic partial, 3 ms attack, exponential tail.
void AddBell(Wave& W, double At, double Freq, double Gain, double Decay) {
  size_t start = static_cast<size_t>(At * SampleRate);
  for (size_t i = start; i < W.size(); ++i) {
    double t = static_cast<double>(i - start) / SampleRate;
    double env = std::min(1.0, t / 0.003) * std::exp(-t / Decay);
    double v = std::sin(2 * M_PI * Freq * t) + 0.28 * std::sin(2 * M_PI * Freq * 2.76 * t) * std::exp(-t / (Decay * 0.4));
    W[i] += static_cast<float>(Gain * env * v);
  }
}

// A sine whose pitch glides from F0 to F1 over the length, under a raised-sine window.
void AddGlide(Wave& W, double F0, double F1, double Gain) {
  double phase = 0;
  for (size_t i = 0; i < W.size(); ++i) {
    double u = static_cast<double>(i) / W.size();
    phase += 2 * M_PI * (F0 * std::pow(F1 / F0, u)) / SampleRate;
    double env = std::sin(M_PI * u);
    W[i] += static_cast<float>(Gain * env * env * (std::sin(phase) + 0.15 * std::sin(2 * phase)));
  }
}

// Scales the peak to Peak, fades the first millisecond in and the last 5 ms out: a sample that
// starts or ends on a step clicks.
Wave Finish(Wave W, double Peak) {
  float top = 0;
  for (float v : W) top = std::max(top, std::abs(v));
  if (top > 0)
    for (float& v : W) v = static_cast<float>(v * Peak / top);
  size_t rise = std::min(W.size(), static_cast<size_t>(0.001 * SampleRate));
  for (size_t k = 0; k < rise; ++k) W[k] *= static_cast<float>(k) / rise;
  size_t fade = std::min(W.size(), static_cast<size_t>(0.005 * SampleRate));
  for (size_t k = 0; k < fade; ++k) W[W.size() - 1 - k] *= static_cast<float>(k) / fade;
  return W;
}

Wave Click() {
  Wave w = Silence(0.035);
  Noise n;
  float lp = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    double t = static_cast<double>(i) / SampleRate;
    lp += 0.35f * (n.Next() - lp);
    w[i] = static_cast<float>(0.6 * std::sin(2 * M_PI * 1900 * t) * std::exp(-t / 0.004) + 0.3 * lp * std::exp(-t / 0.0015));
  }
  return Finish(w, 0.16);
}

Wave Take() {
  Wave w = Silence(0.09);
  AddGlide(w, 520, 880, 1);
  return Finish(w, 0.13);
}

Wave PutDown() {
  Wave w = Silence(0.13);
  for (size_t i = 0; i < w.size(); ++i) {
    double t = static_cast<double>(i) / SampleRate;
    double f = 150 + 90 * std::exp(-t / 0.02);
    w[i] = static_cast<float>(std::sin(2 * M_PI * f * t) * std::min(1.0, t / 0.002) * std::exp(-t / 0.035));
  }
  AddBell(w, 0, 1320, 0.18, 0.025);
  return Finish(w, 0.12);
}

// Air through a filter whose opening rises and falls: a short whoosh.
Wave Whoosh() {
  Wave w = Silence(0.17);
  Noise n;
  double lp1 = 0, lp2 = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    double u = static_cast<double>(i) / w.size();
    double a = 0.03 + 0.25 * std::sin(M_PI * u);
    lp1 += a * (n.Next() - lp1);
    lp2 += a * (lp1 - lp2);
    double env = std::sin(M_PI * u);
    w[i] = static_cast<float>((lp1 - lp2) * env * env);
  }
  return Finish(w, 0.12);
}

Wave Born() {
  Wave w = Silence(0.2);
  AddGlide(w, 380, 1040, 1);
  return Finish(w, 0.055);
}

// Note frequencies from MIDI numbers.
double Note(int Midi) { return 440.0 * std::pow(2.0, (Midi - 69) / 12.0); }

Wave Chimes(const std::vector<int>& Notes, double Step, double Decay, double Length, double Peak) {
  Wave w = Silence(Length);
  for (size_t k = 0; k < Notes.size(); ++k) AddBell(w, k * Step, Note(Notes[k]), 1.0 - 0.08 * k, Decay);
  return Finish(w, Peak);
}

const std::map<std::string, std::function<Wave()>>& Samples() {
  static const std::map<std::string, std::function<Wave()>> samples = {
      {"Click.wav", Click},
      {"Take.wav", Take},
      {"Put.wav", PutDown},
      {"Rotate.wav", Whoosh},
      {"Born.wav", Born},
      {"Closed.wav", [] { return Chimes({81, 85, 88}, 0.06, 0.22, 0.75, 0.12); }},
      {"Bonus.wav", [] { return Chimes({81, 85, 88, 93, 97}, 0.07, 0.25, 0.95, 0.13); }},
      {"GameOver.wav", [] { return Chimes({76, 72, 69, 64}, 0.28, 0.45, 2.0, 0.25); }},
  };
  return samples;
}

// ---- The module ----

// Amiga periods of ProTracker's three octaves, C-1 to B-3.
const int Periods[36] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                         428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                         214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

struct Instrument {
  std::string Name;
  std::vector<int8_t> Data;
  int Volume = 64;
  size_t LoopStart = 0, LoopLength = 0;  // bytes; 0: plays once
};

// A looped single cycle: the pad and the bass hold as long as a note lasts.
Instrument Cycle(const std::string& Name, int Volume, const std::function<double(double)>& Shape) {
  Instrument in{Name, {}, Volume, 0, 64};
  for (int i = 0; i < 64; ++i) in.Data.push_back(static_cast<int8_t>(std::lround(100 * Shape(i / 64.0))));
  return in;
}

// A plucked bell, played once; it sounds at C-2 when played at period 428 (8363 Hz).
Instrument Pluck() {
  Instrument in{"bell", {}, 52, 0, 0};
  const double rate = 8363, f = rate / 64;
  for (int i = 0; i < 6000; ++i) {
    double t = i / rate;
    double v = std::sin(2 * M_PI * f * t) + 0.3 * std::sin(2 * M_PI * 2 * f * t) * std::exp(-t / 0.15) +
               0.12 * std::sin(2 * M_PI * 3 * f * t) * std::exp(-t / 0.08);
    in.Data.push_back(static_cast<int8_t>(std::lround(90 * std::min(1.0, t / 0.004) * std::exp(-t / 0.45) * v / 1.3)));
  }
  return in;
}

struct Cell {
  int Instrument = 0, Period = 0, Effect = 0, Param = 0;
};
using Pattern = std::vector<std::array<Cell, 4>>;

// Note index 0 = C-1; -1 for none.
Cell N(int Instrument, int NoteIndex, int Effect = 0, int Param = 0) {
  return Cell{Instrument, NoteIndex < 0 ? 0 : Periods[NoteIndex], Effect, Param};
}

std::string EncodeModule(const std::string& Title, const std::vector<Instrument>& Ins, const std::vector<Pattern>& Patterns,
                         const std::vector<int>& Order) {
  std::string m = Title.substr(0, 20);
  m.resize(20, '\0');
  for (int k = 0; k < 31; ++k) {
    std::string name = k < static_cast<int>(Ins.size()) ? Ins[k].Name : "";
    name.resize(22, '\0');
    m += name;
    auto be16 = [&](size_t V) {
      m += static_cast<char>((V >> 8) & 0xFF);
      m += static_cast<char>(V & 0xFF);
    };
    if (k < static_cast<int>(Ins.size())) {
      const Instrument& in = Ins[k];
      be16(in.Data.size() / 2);
      m += '\0';  // finetune
      m += static_cast<char>(in.Volume);
      be16(in.LoopLength ? in.LoopStart / 2 : 0);
      be16(in.LoopLength ? in.LoopLength / 2 : 1);
    } else {
      be16(0);
      m += '\0';
      m += '\0';
      be16(0);
      be16(1);
    }
  }
  m += static_cast<char>(Order.size());
  m += static_cast<char>(127);
  for (int k = 0; k < 128; ++k) m += static_cast<char>(k < static_cast<int>(Order.size()) ? Order[k] : 0);
  m += "M.K.";
  for (const Pattern& p : Patterns)
    for (const auto& row : p)
      for (const Cell& c : row) {
        m += static_cast<char>((c.Instrument & 0xF0) | ((c.Period >> 8) & 0x0F));
        m += static_cast<char>(c.Period & 0xFF);
        m += static_cast<char>(((c.Instrument & 0x0F) << 4) | (c.Effect & 0x0F));
        m += static_cast<char>(c.Param);
      }
  for (const Instrument& in : Ins)
    for (int8_t v : in.Data) m += static_cast<char>(v);
  return m;
}

// A slow tune in A minor over four chords, Am - F - C - G, each held for half a pattern; a bell
// melody on the fourth channel with a soft echo on the first, which the Amiga sets on the other side. Instruments: 1 pad, 2 bass, 3 bell.
std::string Theme(const std::string& Title, const std::vector<int>& Order) {
  std::vector<Instrument> ins = {
      Cycle("pad", 30, [](double u) { return 0.7 * std::sin(2 * M_PI * u) + 0.25 * std::sin(6 * M_PI * u); }),
      Cycle("bass", 48, [](double u) { return u < 0.5 ? 4 * u - 1 : 3 - 4 * u; }),
      Pluck()};
  // Note indices: C-1 = 0, so A-1 = 9, C-2 = 12, A-2 = 21, C-3 = 24.
  struct Chord {
    int Bass, Pad;
    std::vector<int> Tune;  // eight melody notes, one every four rows; -1 rests
  };
  const Chord chords[8] = {
      {9, 24, {24, 28, 31, 28, 33, -1, 31, 28}},  // Am
      {9, 24, {28, 31, 33, 35, 33, -1, 28, -1}},
      {5, 21, {29, 33, 29, 28, 24, -1, 26, 28}},  // F
      {5, 21, {29, -1, 31, 33, 31, 29, 28, -1}},
      {0, 19, {28, 31, 28, 24, 26, -1, 28, 31}},  // C
      {0, 19, {31, 33, 31, 28, 26, -1, 24, -1}},
      {7, 23, {26, 31, 35, 31, 29, -1, 31, 26}},  // G
      {7, 23, {31, -1, 29, 28, 26, 23, 24, -1}},
  };
  std::vector<Pattern> patterns;
  for (int p = 0; p < 4; ++p) {
    Pattern pat(64);
    for (int half = 0; half < 2; ++half) {
      const Chord& c = chords[p * 2 + half];
      int base = half * 32;
      // Speed 8, about 6 rows a second, set by every pattern so that any order plays at one pace.
      if (half == 0) pat[0][0] = N(0, -1, 0xF, 8);
      pat[base][1] = N(1, c.Pad, 0xC, 30);
      pat[base + 16][1] = N(0, -1, 0xA, 0x01);  // the pad fades slowly
      for (int b = 0; b < 32; b += 8) pat[base + b][2] = N(2, c.Bass + (b == 24 ? 12 : 0), 0xC, b ? 34 : 44);
      for (int k = 0; k < 8; ++k) {
        if (c.Tune[k] < 0) continue;
        pat[base + 4 * k][3] = N(3, c.Tune[k]);
        if (base + 4 * k + 2 < 64) pat[base + 4 * k + 2][0] = N(3, c.Tune[k], 0xC, 14);  // the echo
      }
    }
    patterns.push_back(pat);
  }
  return EncodeModule(Title, ins, patterns, Order);
}

} // namespace

std::string EncodeWav(const std::vector<float>& Samples) {
  std::string s = "RIFF";
  uint32_t data = static_cast<uint32_t>(Samples.size() * 2);
  Put32(s, 36 + data);
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);  // PCM
  Put16(s, 1);  // mono
  Put32(s, SampleRate);
  Put32(s, SampleRate * 2);
  Put16(s, 2);
  Put16(s, 16);
  s += "data";
  Put32(s, data);
  for (float v : Samples) {
    long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    Put16(s, static_cast<uint16_t>(static_cast<int16_t>(q)));
  }
  return s;
}

std::optional<std::string> MakeSample(const std::string& Entry) {
  auto it = Samples().find(Entry);
  if (it == Samples().end()) return std::nullopt;
  return EncodeWav(it->second());
}

std::optional<std::string> MakeModule(const std::string& Entry) {
  if (Entry == "theme.mod") return Theme("Morvadine night", {0, 1, 2, 3});
  // The square board's second tune: the same four chords, starting from C.
  if (Entry == "squares.mod") return Theme("Morvadine squares", {2, 3, 0, 1});
  return std::nullopt;
}

double WavPeak(const std::string& Wav) {
  if (Wav.size() < 44 || Wav.compare(0, 4, "RIFF") != 0 || Wav.compare(8, 4, "WAVE") != 0) return 0;
  int top = 0;
  for (size_t i = 44; i + 1 < Wav.size(); i += 2) {
    const int v = static_cast<int16_t>(static_cast<uint8_t>(Wav[i]) | (static_cast<uint8_t>(Wav[i + 1]) << 8));
    top = std::max(top, std::abs(v));
  }
  return top / 32768.0;
}

double ModulePeak(const std::string& Module) {
#ifdef MORVA_HAVE_MODPLUG
  bass::SetModuleDecoding(SampleRate, 0);  // as the game plays it, but once through
  ModPlugFile* file = ModPlug_Load(Module.data(), static_cast<int>(Module.size()));
  if (!file) return 0;
  std::vector<int16_t> buffer(4096);
  int top = 0;
  for (int got; (got = ModPlug_Read(file, buffer.data(), static_cast<int>(buffer.size() * 2))) > 0;)
    for (int i = 0; i < got / 2; ++i) top = std::max(top, std::abs(static_cast<int>(buffer[i])));
  ModPlug_Unload(file);
  return top / 32768.0;
#else
  (void)Module;
  return 0;
#endif
}

} // namespace skin
