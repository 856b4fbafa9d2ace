// The board list: the board packs of the boards folder with their names and preview pictures.
#include "game/Boards.h"

#include <exception>
#include <memory>

#include "engine/SurfEngine.h"
#include "game/Skin.h"
#include "game/State.h"
#include "platform/vcl/StringList.h"
#include "platform/win/Win.h"
#include "support/FileFolder.h"
#include "support/SFunctions.h"

std::vector<std::string> BoardFiles;

void ResetBoards() { BoardFiles.clear(); }

namespace {

const std::string BoardListName = "ChangeBoardList";

// Attribute N of the text between Opening and the next ">" of Line.
std::string TagAttribute(const std::string& Line, const std::string& Opening, const std::string& N) {
  std::string Text;
  GetTextBetween(Line, Opening, ">", Text);
  return GetAttribute(Text, N);
}

// Gives ProgramDir back as the current directory however the listing ends.
struct TBackToProgramDir {
  ~TBackToProgramDir() { win::SetCurrentDir(ProgramDir); }
};

} // namespace

void GetBoardInfo(TFileFolder& Pack, std::string& Name, std::string& Preview) {
  Name.clear();
  Preview.clear();
  const vcl::TMemoryStream& Card = Pack.Load("InfoCard.xml");
  for (const std::string& Line : vcl::SplitLines(reinterpret_cast<const char*>(Card.Data.data()), Card.Data.size())) {
    if (Line.find("<Board ") != std::string::npos) Name = TagAttribute(Line, "<Board", "name");
    if (Line.find("<Preview ") != std::string::npos) Preview = TagAttribute(Line, "<Preview", "filename");
  }
}

void BuildBoardList(const std::string& Folder) {
  if (!win::DirectoryExists(Folder)) return;
  win::ChDir(Folder);
  TBackToProgramDir Back;
  const int32_t L = Engine.IndexOfList(Interface, BoardListName);
  if (L < 0) return;
  Interface.Lists[L].Items.clear();
  BoardFiles.clear();
  for (const std::string& File : win::FindFiles(Folder, "brd")) {
    std::unique_ptr<TFileFolder> Pack;
    std::string Name, Preview;
    /* One unreadable file (a folder, a cut or foreign file) must not hide the other boards nor stop
       the start of the game or a board change half-way: it is left out of the list. */
    try {
      Pack = std::make_unique<TFileFolder>(ProgramDir + "boards/" + File);
      GetBoardInfo(*Pack, Name, Preview);
    } catch (const std::exception&) {
      continue;
    }
    Interface.Lists[L].Items.push_back(Name);
    BoardFiles.push_back(File);
    if (Pack->IndexOfFile(Preview) == -1) continue;
    // A preview that does not decode leaves the board listed without a picture.
    try {
      Engine.LoadPngSurface(*Pack, "preview" + std::to_string(BoardFiles.size()), Preview);
    } catch (const std::exception&) {
    }
  }
  TList& List = Interface.Lists[L];
  List.SelectedIndex = 0;
  // The caption names the selected item, so it matches the selection even in a list scrolled earlier.
  for (TGButton& B : Interface.Buttons) {
    if (B.Name != List.EditNameToChange) continue;
    B.Caption = List.Items.empty() ? std::string() : List.Items[0];
    break;
  }
}

void ListSelectionChanged(const std::string& ListName) {
  if (ListName != BoardListName) return;
  const int32_t B = Engine.IndexOfButton(Interface, "BoardPreview");
  const int32_t L = Engine.IndexOfList(Interface, BoardListName);
  if (B < 0 || L < 0) return;
  const std::string Surface = "preview" + std::to_string(static_cast<int64_t>(Interface.Lists[L].SelectedIndex) + 1);
  for (int I = 0; I < 3; ++I) Interface.Buttons[B].Images[I] = Surface;
}
