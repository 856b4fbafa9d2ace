// What the harnesses share.
#include "FuzzSupport.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "SquareSkin.h"
#include "game/Boards.h"
#include "game/MainForm.h"
#include "support/FileFolder.h"
#include "packtool/PackWriter.h"
#include "platform/app/Application.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/ddraw/HeadlessDisplay.h"
#include "platform/vcl/AtomicFile.h"
#include "platform/win/Win.h"

namespace fuzz {

void Check(bool Ok, const char* What) {
  if (!Ok) {
    std::fprintf(stderr, "broken: %s\n", What);
    std::abort();
  }
}

// The name passed to memfd_create is only a label, so readers reach the file through its
// descriptor: with Fd 5 the path is /proc/self/fd/5. The path leads here only within this process
// and until the destructor closes Fd.
MemFile::MemFile(const char* Name) : Fd(::memfd_create(Name, 0)) {
  if (Fd < 0) std::abort();
  FilePath = "/proc/self/fd/" + std::to_string(Fd);
}

MemFile::~MemFile() { ::close(Fd); }

void MemFile::Write(const std::string& Bytes) {
  // Without this, contents shorter than the previous ones would keep the old tail. The descriptor,
  // and so the path, stays the same.
  if (::ftruncate(Fd, 0) != 0) std::abort();
  size_t Done = 0;
  while (Done < Bytes.size()) {
    // pwrite may take fewer bytes than asked, so the loop goes on from Done.
    const ssize_t N = ::pwrite(Fd, Bytes.data() + Done, Bytes.size() - Done, static_cast<off_t>(Done));
    if (N <= 0) std::abort();
    Done += static_cast<size_t>(N);
  }
}

std::string PackBytes(const Entries& E) {
  std::vector<packwriter::Entry> List;
  for (const auto& [Name, Data] : E) List.push_back({Name, Data});
  return packwriter::BuildPack(List);
}

namespace {

std::string Scratch;

void RemoveScratch() {
  // With an error_code a failed removal does not throw; an exception leaving an exit handler would
  // call std::terminate.
  std::error_code Ignored;
  std::filesystem::remove_all(Scratch, Ignored);
}

} // namespace

const std::string& ScratchFolder() {
  if (Scratch.empty()) {
    std::string Template = (std::filesystem::temp_directory_path() / "morva-fuzz-XXXXXX").string();
    if (!::mkdtemp(Template.data())) std::abort();
    Scratch = Template + "/";
    std::atexit(RemoveScratch);
  }
  return Scratch;
}

std::vector<std::string> Split(const uint8_t* Data, size_t Size, const std::string& Separator, size_t Count) {
  const std::string All(reinterpret_cast<const char*>(Data), Size);
  std::vector<std::string> Parts;
  size_t At = 0;
  while (Parts.size() + 1 < Count) {
    const size_t Next = All.find(Separator, At);
    if (Next == std::string::npos) break;
    Parts.push_back(All.substr(At, Next - At));
    At = Next + Separator.size();
  }
  Parts.push_back(All.substr(std::min(At, All.size())));
  // Callers may index all Count parts without a check: "a----b" with Count 5 gives "a", "b" and
  // three empty parts, while "a----b----c" with Count 2 gives "a" and "b----c".
  Parts.resize(Count);
  return Parts;
}

namespace {

// Never destroyed: the game's shutdown would run during exit, after globals it reads are gone.
app::TApplication* App = nullptr;
std::shared_ptr<app::THeadlessBackend> Backend;
uint32_t Clock = 1000;

} // namespace

void StartHeadlessGame() {
  if (App) return;
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string& Folder = ScratchFolder();
  // SquareSkinEntries reads boards/generic.brd from this folder, so the skin must be written
  // first. The pack with the small picture then replaces it at the same path, and later calls read
  // that one.
  WriteSquareSkin(Folder);
  // A small board picture: converting an 800 x 600 picture twice per input would be most of the time.
  Entries Skin = SquareSkinEntries();
  for (auto& [Name, Bytes] : Skin)
    if (Name == "Board.png") Bytes = SolidPng(16, 16, skin::Board, 255, false);
  vcl::WriteFileAtomic(Folder + "boards/generic.brd", PackBytes(Skin));
  std::filesystem::current_path(Folder);
  win::SetProgramDir(Folder);
  win::SetTestTickCount(Clock);
  static std::shared_ptr<ddraw::THeadlessDisplay> Display = std::make_shared<ddraw::THeadlessDisplay>();
  ddraw::SetDisplayBackend(Display);
  Backend = std::make_shared<app::THeadlessBackend>();
  App = new app::TApplication(Backend);
  App->CreateForm<TForm1>();
  Check(Form1 != nullptr, "the game did not start");
  Form1->Show();
  App->ProcessMessages();
}

void RunFrames(uint32_t Ms, int Count) {
  Clock = Ms;
  // The tick is set once, so all Count passes see the same time; it moves on only when the caller
  // passes a larger Ms.
  win::SetTestTickCount(Ms);
  for (int I = 0; I < Count; ++I) {
    App->ProcessMessages();
    App->Idle();
  }
}

void Click(int Button, int32_t X, int32_t Y) {
  const app::TMouseButton B = Button == 0 ? app::TMouseButton::mbLeft : app::TMouseButton::mbRight;
  Backend->MouseMove(X, Y);
  Backend->MouseDown(B, X, Y);
  Backend->MouseUp(B, X, Y);
  App->ProcessMessages();
}

Entries SquareSkinEntries() {
  TFileFolder Pack(ScratchFolder() + "boards/generic.brd");
  Entries E;
  for (const TDirEntry& D : Pack.Dir) {
    const vcl::TMemoryStream& S = Pack.Load(D.Name());
    // The bytes are copied because Pack is gone when the function returns.
    E.push_back({D.Name(), std::string(reinterpret_cast<const char*>(S.Memory()), static_cast<size_t>(S.Size()))});
  }
  return E;
}

void TryBoard(const Entries& E) {
  static MemFile Board("fuzz.brd");
  // Runs once per process, since creating the link again would throw. The link stays good for
  // later inputs because Board is static and Write keeps its descriptor.
  static const bool Linked = [] {
    std::filesystem::create_symlink(Board.Path(), ScratchFolder() + "boards/fuzz.brd");
    return true;
  }();
  (void)Linked;
  Board.Write(PackBytes(E));
  try {
    SelectBoard("fuzz.brd");
  } catch (const std::exception&) {
    // Refused: the previous board was read again, and the game goes on there.
  }
  // Time continues from the last RunFrames: with Clock at 1000 these passes run at 1040 and the
  // one after the clicks at 1080.
  RunFrames(Clock + 40, 2);
  // A few cells of the square board and a point off it, with both buttons.
  for (int32_t K = 0; K < 4; ++K) Click(K % 2, 140 + 40 * K, 100 + 30 * K);
  RunFrames(Clock + 40, 1);
  // Each input must start from the same board. This call is outside the try, so an exception here
  // reaches the fuzzer.
  SelectBoard("generic.brd");
}

} // namespace fuzz
