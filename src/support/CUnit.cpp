// Byte rotation of stored lines: control codes pass, bytes 32..255 turn by a fixed amount.
#include "support/CUnit.h"

namespace {
// Saved games and high-score tables on disk depend on this value: changing it makes
// every existing file unreadable.
constexpr int K = 91;

std::string Rotate(const std::string& S, int Shift) {
  std::string out(S.size(), '\0');
  for (size_t i = 0; i < S.size(); ++i) {
    int b = static_cast<unsigned char>(S[i]);
    out[i] = static_cast<char>(b < 32 ? b : 32 + (b - 32 + Shift) % 224);
  }
  return out;
}
} // namespace

void ScrambleLine(const std::string& S, std::string& Out) { Out = Rotate(S, K); }

void UnscrambleLine(const std::string& S, std::string& Out) { Out = Rotate(S, 224 - K); }
