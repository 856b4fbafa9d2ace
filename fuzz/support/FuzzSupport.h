// What the harnesses share: checks, files that exist only in memory, packs built in memory,
// a scratch folder removed at exit, and the game started headless on a small square skin.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

// Aborts with the message, so that libFuzzer keeps the input.
void Check(bool Ok, const char* What);

// A file in memory (memfd) that readers open by its path; nothing reaches the disk.
class MemFile {
public:
  explicit MemFile(const char* Name);
  ~MemFile();
  MemFile(const MemFile&) = delete;
  MemFile& operator=(const MemFile&) = delete;
  // Replaces the contents.
  void Write(const std::string& Bytes);
  const std::string& Path() const { return FilePath; }

private:
  int Fd = -1;
  std::string FilePath;
};

using Entries = std::vector<std::pair<std::string, std::string>>;
// A pack of the entries, as the pack writer makes it.
std::string PackBytes(const Entries& E);

// A folder of the temporary folder for readers that take a folder, with a trailing slash; it is
// removed with its contents when the program ends. Made once per process.
const std::string& ScratchFolder();

// The input cut at every Separator into at most Count parts (the last keeps the rest); missing parts are empty.
std::vector<std::string> Split(const uint8_t* Data, size_t Size, const std::string& Separator, size_t Count);

// The game created and shown on the headless window system and display, with the square skin as
// boards/generic.brd of the scratch folder (the program folder and current folder: paths given to
// libFuzzer must be absolute), on the dummy audio output. Once per process.
void StartHeadlessGame();
// Moves the game's clock to Ms and runs Count passes of the frame loop.
void RunFrames(uint32_t Ms, int Count);
// A press and release of the left (0) or right (1) button at the frame point, through the window system.
void Click(int Button, int32_t X, int32_t Y);
// The entries of the square skin's pack, in pack order.
Entries SquareSkinEntries();
// The running game switched to a board pack of the entries (boards/fuzz.brd, a memory file), a few frames
// drawn and a few cells clicked, then switched back to the square skin.
void TryBoard(const Entries& E);

} // namespace fuzz
