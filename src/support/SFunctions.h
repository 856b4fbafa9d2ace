// Text and list routines shared by every script reader and by the rules.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/Types.h"

using TIntegers = std::vector<int32_t>;

// The value of a word that does not exist.
inline const std::string NoWord = "%&";

bool PointInRect(const TRect& R, const TPoint& P);

// N-th blank/tab separated word (1-based), "%&" when absent, empty for N = 0.
void GetWord(const std::string& S, uint8_t N, std::string& W);
std::string GetWord(const std::string& S, uint8_t N);
int32_t WordCount(const std::string& S);

bool ContainsInteger(int32_t V, const TIntegers& A);
void DeleteInteger(int32_t I, TIntegers& A);
int32_t IndexOfInteger(const TIntegers& A, int32_t V);
void AddInteger(TIntegers& A, int32_t V);
int32_t MinInteger(const TIntegers& A);
// Advances the game's random generator exactly once.
int32_t WeightedRandomIndex(const TIntegers& W);

void GetTextBetween(const std::string& S, const std::string& B, const std::string& E, std::string& R);
void GetAttribute(const std::string& S, const std::string& N, std::string& R);
std::string GetAttribute(const std::string& S, const std::string& N);

// The integer rule of the text formats; raises vcl::Exception
// "'<S>' is not a valid integer value" on anything else.
int32_t StrToInt(const std::string& S);
bool TryStrToInt(const std::string& S, int32_t& Value);
int32_t StrToIntDef(const std::string& S, int32_t Default);

// ASCII-only case folding.
std::string LowerCase(const std::string& S);
std::string UpperCase(const std::string& S);

// <Name a="1" b="-1" />
std::string ElementLine(const std::string& Name, const std::vector<std::pair<std::string, int32_t>>& Attributes);
// True when "<" Name " " occurs anywhere in Line.
bool IsElementLine(const std::string& Line, const std::string& Name);
