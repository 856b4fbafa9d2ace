// The built demonstration replayed line by line on a model of the generic board: every event valid,
// and the run shows a birth, a take, a turn, a put that closes nothing and a closed link.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/vcl/StringList.h"
#include "skinbuilder/Geometry.h"
#include "support/SFunctions.h"

namespace {

const std::string DemoFile = std::string(MORVA_GAME_DIR) + "/MorvadineDemo.dat";

// Board state for the replay. Pieces holds only occupied cells, so a missing key means an empty
// cell, and a piece in the hand is absent from the map until it is put down.
class DemoModel {
public:
  DemoModel() : B(skin::MakeHexBoard()) {}
  const skin::Board B;
  std::map<int, int> Pieces;  // cell -> type
  // The match is exact, with no tolerance around the centre: a point one pixel off gives -1, just
  // as a point outside the board does.
  int CellAtCentre(int X, int Y) const {
    for (size_t C = 0; C < B.Cells.size(); ++C) {
      const skin::Pt A = B.Anchor(static_cast<int>(C));
      if (A.X + B.ImageSize.X / 2 == X && A.Y + B.ImageSize.Y / 2 == Y) return static_cast<int>(C);
    }
    return -1;
  }
  bool HasPort(int Type, int Port) const {
    for (int P : B.Types[size_t(Type)].Ports())
      if (P == Port) return true;
    return false;
  }
  // The link through Cell is closed when every port facing a board cell meets a port there.
  bool Closed(int Cell) const {
    // Cell counts as seen from the start, and a cell is queued only when newly inserted, so a link
    // that runs in a ring still ends the walk.
    std::set<int> Seen{Cell};
    std::vector<int> Todo{Cell};
    while (!Todo.empty()) {
      const int C = Todo.back();
      Todo.pop_back();
      // A connect is stored once but may hold C on either side, so both directions are tried. The
      // record (0, 4, 1, 1) leads from cell 0 port 4 to cell 1 port 1, and swapped it leads back.
      for (const skin::Connect& K : B.Connects)
        for (const auto& [Here, HerePort, There, TherePort] :
             {std::tuple(int(K.Frag1), int(K.Port1), int(K.Frag2), int(K.Port2)),
              std::tuple(int(K.Frag2), int(K.Port2), int(K.Frag1), int(K.Port1))}) {
          // Pieces.at throws for an empty cell, so the starting cell must be filled before Closed
          // is called. A port at the board's rim has no connect and therefore never leaves the
          // link open.
          if (Here != C || !HasPort(Pieces.at(C), HerePort)) continue;
          auto It = Pieces.find(There);
          if (It == Pieces.end() || !HasPort(It->second, TherePort)) return false;
          if (Seen.insert(There).second) Todo.push_back(There);
        }
    }
    return true;
  }
};

bool Attr(const std::string& Line, const char* Name, int32_t& V) { return TryStrToInt(GetAttribute(Line, Name), V); }

TEST(DemoFile, EveryEventIsValidAndTheRunShowsEveryHint) {
  vcl::TStringList Lines;
  Lines.LoadFromFile(DemoFile);
  ASSERT_FALSE(Lines.Strings.empty());
  DemoModel M;
  std::map<int, std::pair<int, int>> Plan;  // slot -> (type, cell)
  std::set<int> Fresh;                      // slots set since the last birth
  int32_t Last = 0, Cursor = -1, Held = -1, HeldFrom = -1;
  int Births = 0, Takes = 0, Turns = 0, OpenPuts = 0, ClosedPuts = 0;
  // A failed ASSERT returns from this lambda only: the replay then goes on with the next line,
  // without this birth being counted.
  auto Born = [&](const std::string& Why) {
    ASSERT_EQ(Fresh.size(), 3u) << "plan all three slots before " << Why;
    for (const auto& [Slot, Piece] : Plan) {
      EXPECT_FALSE(M.Pieces.count(Piece.second)) << "birth on a taken cell " << Piece.second;
      M.Pieces[Piece.second] = Piece.first;
    }
    // The three pieces are all placed before the first Closed call, because they may close a link
    // only together. Checked inside the loop above, the earlier ones would still look open.
    for (const auto& [Slot, Piece] : Plan) EXPECT_FALSE(M.Closed(Piece.second)) << "a birth closes a link";
    Fresh.clear();
    ++Births;
  };
  for (const std::string& L : Lines.Strings) {
    SCOPED_TRACE(L);
    int32_t T = 0;
    ASSERT_TRUE(Attr(L, "time", T));
    EXPECT_GE(T, Last);
    Last = T;
    int32_t X = 0, Y = 0, Fish = 0, Frag = 0, Num = 0;
    if (IsElementLine(L, "NextBornFish")) {
      ASSERT_TRUE(Attr(L, "fish", Fish) && Attr(L, "frag", Frag) && Attr(L, "num", Num));
      EXPECT_GT(Fish, 0);  // type 0 has no ports
      EXPECT_LT(Fish, static_cast<int32_t>(M.B.Types.size()));
      EXPECT_TRUE(Frag >= 0 && Frag < static_cast<int32_t>(M.B.Cells.size()));
      ASSERT_TRUE(Num >= 0 && Num < 3);
      Plan[Num] = {Fish, Frag};
      Fresh.insert(Num);
    } else if (IsElementLine(L, "BornFishkas")) {
      Born("a birth");
    } else if (IsElementLine(L, "MouseMove")) {
      ASSERT_TRUE(Attr(L, "x", X) && Attr(L, "y", Y));
      // The cell stays in Cursor for the button events that follow, which are judged by the last
      // move and not by coordinates of their own.
      Cursor = M.CellAtCentre(X, Y);
      EXPECT_GE(Cursor, 0) << "not a cell centre";
    } else if (IsElementLine(L, "MouseLDown")) {
      ASSERT_GE(Cursor, 0);
      // The left button takes when the hand is empty (-1) and puts when it is full.
      if (Held < 0) {
        ASSERT_TRUE(M.Pieces.count(Cursor)) << "nothing to take";
        Held = M.Pieces[Cursor];
        HeldFrom = Cursor;
        M.Pieces.erase(Cursor);
        ++Takes;
      } else {
        ASSERT_FALSE(M.Pieces.count(Cursor)) << "put on a taken cell";
        EXPECT_NE(Cursor, HeldFrom) << "a put back shows nothing";
        M.Pieces[Cursor] = Held;
        Held = -1;
        if (M.Closed(Cursor)) {
          ++ClosedPuts;
        } else {
          ++OpenPuts;
          // An open put is followed by a birth at once, so the three NextBornFish lines for it
          // must stand before this press.
          Born("a put that closes nothing");
        }
      }
    } else if (IsElementLine(L, "MouseRDown")) {
      ASSERT_GE(Held, 0) << "a turn in place needs the advanced mode";
      // Next refers to the type held before the turn. Held changes inside the loop, so looking up
      // its NextName there again could turn the piece twice.
      const std::string& Next = M.B.Types[size_t(Held)].NextName;
      for (size_t K = 0; K < M.B.Types.size(); ++K)
        if (M.B.Types[K].Name == Next) Held = static_cast<int32_t>(K);
      ++Turns;
    } else {
      EXPECT_TRUE(IsElementLine(L, "MouseLUp") || IsElementLine(L, "MouseRUp")) << "unknown event";
    }
  }
  EXPECT_EQ(Held, -1);
  // Births counts the BornFishkas lines and the open puts together.
  EXPECT_GE(Births, 2);
  EXPECT_GE(Takes, 2);
  EXPECT_GE(Turns, 1);
  EXPECT_GE(OpenPuts, 1);
  EXPECT_EQ(ClosedPuts, 1);
}

} // namespace
