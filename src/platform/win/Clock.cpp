// Tick count, UTC time of day and local date, each replaceable by a test clock.
#include <time.h>

#include <chrono>

#include "platform/win/Win.h"

namespace win {

namespace {

constexpr uint32_t MsPerDay = 86400000;
// Day 0 of the date count is 30 December 1899; 1 January 1970 is day 25569.
constexpr int64_t UnixEpochDay = 25569;

struct TestClock {
  bool HasTicks = false, HasTime = false, HasDate = false;
  uint32_t Ticks = 0, Time = 0;
  double Date = 0;
} Test;

} // namespace

uint32_t GetTickCount() {
  if (Test.HasTicks) return Test.Ticks;
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  // Truncation to 32 bits is the wrap-around of the original counter.
  return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

uint32_t UtcMillisecondsOfDay() {
  if (Test.HasTime) return Test.Time;
  timespec ts;
  ::clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<uint32_t>((static_cast<uint64_t>(ts.tv_sec) % 86400u) * 1000u +
                               static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

double CurrentDate() {
  if (Test.HasDate) return Test.Date;
  time_t now = ::time(nullptr);
  tm local;
  ::localtime_r(&now, &local);
  using namespace std::chrono;
  const sys_days day = year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday;
  return static_cast<double>(day.time_since_epoch().count() + UnixEpochDay);
}

void SetTestTickCount(uint32_t Ticks) {
  Test.HasTicks = true;
  Test.Ticks = Ticks;
}

void SetTestUtcMillisecondsOfDay(uint32_t Ms) {
  Test.HasTime = true;
  Test.Time = Ms % MsPerDay;
}

void SetTestDate(double Date) {
  Test.HasDate = true;
  Test.Date = Date;
}

void AdvanceTestClock(uint32_t Ms) {
  if (Test.HasTicks) Test.Ticks += Ms;
  if (Test.HasTime) {
    const uint64_t t = uint64_t{Test.Time} + Ms;
    Test.Time = static_cast<uint32_t>(t % MsPerDay);
    if (Test.HasDate) Test.Date += static_cast<double>(t / MsPerDay);
  }
}

void UseRealClock() { Test = TestClock{}; }

bool HasTestTickCount() { return Test.HasTicks; }

} // namespace win
