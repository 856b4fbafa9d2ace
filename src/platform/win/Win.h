// Operating-system services: registry values, clocks, the shell's default action, folders and files.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace win {

// ---- Registry (HKEY_CURRENT_USER) ----
// A key path such as "Software\Kelvarion\Morvadine" is the folder of that path under the
// registry root; each value is a file of the value's name in it, holding the value's bytes.
// Names are matched as written (the original ignores letter case; the game uses one spelling).

// $XDG_CONFIG_HOME (when absolute), else $HOME/.config; or the folder set for tests.
std::string RegistryRoot();
// Tests: keep the registry in this folder; empty returns to the default root.
void SetRegistryRoot(const std::string& Folder);
// The folder of a key; empty for a malformed path (empty, "." or ".." parts).
std::string RegistryKeyFolder(const std::string& Key);

// Opening a key for reading: true when it exists.
bool RegOpenKeyRead(const std::string& Key);
// Creating or opening a key for writing (its parents too): true on success.
bool RegCreateKey(const std::string& Key);
// Reads a value into Buffer, reading at most BufferSize bytes; Size gets the value's length.
// False when the key or the value is missing, or when the value is longer than the buffer.
bool RegQueryValue(const std::string& Key, const std::string& Name, void* Buffer, uint32_t BufferSize,
                   uint32_t& Size);
// Replaces a value of an existing key with Size bytes, atomically; false on failure.
bool RegSetValue(const std::string& Key, const std::string& Name, const void* Data, uint32_t Size);

// ---- Clocks ----

// Milliseconds of a monotonic clock, as an unsigned 32-bit count that wraps after ~49.7 days.
uint32_t GetTickCount();
// Milliseconds since midnight UTC (0 to 86399999).
uint32_t UtcMillisecondsOfDay();
// Today's local date as a day count from 30 December 1899 with no time part (1 Jan 2000 is 36526).
double CurrentDate();

// Test clock: once set, each reading above returns the value set here instead of the real one.
void SetTestTickCount(uint32_t Ticks);
void SetTestUtcMillisecondsOfDay(uint32_t Ms);
void SetTestDate(double Date);
// Moves every test reading that is set on by Ms: the tick count wraps at 2^32, the time of
// day at midnight (carrying into the date).
void AdvanceTestClock(uint32_t Ms);
// Back to the real clocks.
void UseRealClock();

// ---- Shell ----

// The file type's default action on Path: "xdg-open Path" (for an internet shortcut, the URL it
// names), started without a shell and not waited for. False when it could not be started (the
// game ignores the result). The child is reaped by a later call (or ReapShellChildren); other
// children of the program are never touched.
bool ShellOpen(const std::string& Path);
// Tests: record each call instead of starting anything; an empty hook restores the real action.
void SetShellOpenHook(std::function<void(const std::string& Path)> Hook);
// Reaps the children of ShellOpen that have ended; gives how many are still running.
int ReapShellChildren();

// ---- Folders and files ----

bool DirectoryExists(const std::string& Path);
// True for an existing entry that is not a folder.
bool FileExists(const std::string& Path);
// True when the file was removed.
bool DeleteFile(const std::string& Path);
// The current directory of the process; SetCurrentDir gives false on failure, ChDir raises
// vcl::EInOutError naming the folder.
bool SetCurrentDir(const std::string& Path);
void ChDir(const std::string& Path);
std::string GetCurrentDir();
// The names (without folder) of the entries of Folder whose names end in Suffix exactly
// (case-sensitive, no dot required; an empty Suffix takes all), in byte order. Every kind of
// entry counts, folders too, as a search for "*.*" with every attribute finds them; "." and
// ".." never do. A missing folder gives none.
std::vector<std::string> FindFiles(const std::string& Folder, const std::string& Suffix);

// The folder of the running program (/proc/self/exe), ending in '/'; or the folder set for tests.
std::string ProgramDir();
// Tests: the folder ProgramDir() gives ('/' appended when missing); empty returns to the real one.
void SetProgramDir(const std::string& Folder);

} // namespace win
