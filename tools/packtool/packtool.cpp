// packtool: makes packs from files, lists a pack's directory, extracts one entry.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "packtool/PackWriter.h"
#include "platform/vcl/AtomicFile.h"
#include "platform/vcl/Exception.h"
#include "support/FileFolder.h"

namespace {

// Command-line front end over the pack writer and the TFileFolder reader. main picks a command by
// its word and argument count, and the command's return value becomes the exit code: 0 for
// success, 1 after a message through Fail, 2 for wrong usage. A vcl::Exception raised inside a
// command takes the same Fail path.
constexpr size_t MaxNameBytes = 35;

int Usage() {
  std::fputs(
      "usage: packtool create OUT FILE...   make the pack OUT; each entry is named after its file\n"
      "       packtool list PACK            name, offset and size of every entry, tab-separated\n"
      "       packtool extract PACK NAME    write the entry's bytes to standard output\n",
      stderr);
  return 2;
}

int Fail(const std::string& Message) {
  std::fprintf(stderr, "%s\n", Message.c_str());
  return 1;
}

// Reads all the files into memory before WritePack is called, so a rejected input leaves Out
// untouched.
int Create(const std::string& Out, const std::vector<std::string>& Files) {
  std::vector<packwriter::Entry> entries;
  std::set<std::string> names;
  for (const std::string& file : Files) {
    // Folders are dropped from the name, so a/x.png and b/x.png collide as x.png.
    std::string name = std::filesystem::path(file).filename().string();
    if (name.empty()) return Fail("packtool: " + file + ": no file name to use as the entry name");
    if (name.size() > MaxNameBytes)
      return Fail("packtool: " + file + ": the entry name \"" + name + "\" is " + std::to_string(name.size()) +
                  " bytes long; pack entry names hold at most 35 bytes");
    // The reader finds only the first of two equal names, so a second one would be lost.
    if (!names.insert(name).second) return Fail("packtool: " + file + ": a second file with the entry name \"" + name + "\"");
    std::error_code ec;
    packwriter::Entry e{name, {}};
    // With ec, is_regular_file answers false on an error instead of throwing, and folders are
    // refused before the read.
    if (!std::filesystem::is_regular_file(file, ec) || !vcl::ReadWholeFile(file, e.Data))
      return Fail("packtool: " + file + ": cannot read the file");
    entries.push_back(std::move(e));
  }
  packwriter::WritePack(Out, entries);
  return 0;
}

int List(const std::string& Pack) {
  TFileFolder f(Pack);
  // A damaged pack reads as an empty one: nothing is listed; the reason goes to standard error.
  if (!f.OpenError.empty()) std::fprintf(stderr, "packtool: %s: %s\n", Pack.c_str(), f.OpenError.c_str());
  for (const TDirEntry& e : f.Dir) {
    std::string line = e.Name() + "\t" + std::to_string(e.Offset) + "\t" + std::to_string(e.Size) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  // stdout is buffered, so a failed write may show up only at this flush.
  return std::fflush(stdout) == 0 ? 0 : Fail("packtool: cannot write the listing");
}

int Extract(const std::string& Pack, const std::string& Name) {
  TFileFolder f(Pack);
  vcl::TMemoryStream& s = f.Load(Name);
  size_t size = static_cast<size_t>(s.Size());
  // An empty entry skips fwrite and still counts as success.
  if (size > 0 && std::fwrite(s.Memory(), 1, size, stdout) != size) return Fail("packtool: cannot write the entry");
  return std::fflush(stdout) == 0 ? 0 : Fail("packtool: cannot write the entry");
}

} // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    // OUT alone is accepted too: the file list is then empty and the pack is just its 8-byte
    // header.
    if (args.size() >= 2 && args[0] == "create") return Create(args[1], {args.begin() + 2, args.end()});
    if (args.size() == 2 && args[0] == "list") return List(args[1]);
    if (args.size() == 3 && args[0] == "extract") return Extract(args[1], args[2]);
  } catch (const vcl::Exception& e) {
    return Fail(e.Message());
  }
  return Usage();
}
