// The rules on generated square and hexagonal boards of 100, 1,000 and 10,000 cells, half full.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/Links.h"
#include "game/Moves.h"
#include "game/State.h"
#include "support/Random.h"
#if __has_include("game/BoardIndex.h")
#include "game/BoardIndex.h"
#define MORVA_HAS_BOARD_INDEX 1
#endif

namespace {

void AddCell(const std::vector<TBoardPoint>& Corners) {
  TFrag F;
  for (size_t K = 0; K < Corners.size(); ++K) {
    F.Vertices[K] = static_cast<uint16_t>(Points.size());
    Points.push_back(Corners[K]);
  }
  Frags.push_back(F);
}

void Connect(int32_t F1, int32_t P1, int32_t F2, int32_t P2) {
  Connects.push_back({int16_t(F1), uint8_t(P1), int16_t(F2), uint8_t(P2)});
}

void SetTypes(const std::vector<std::pair<std::string, std::string>>& Names) {
  for (size_t T = 0; T < Names.size(); ++T) {
    TComplexFishkaType C;
    C.Name = Names[T].first;
    C.NextName = Names[T].second;
    C.PartCount = 1;
    C.SurfName = C.Name;
    C.Parts[0] = {static_cast<int32_t>(T), 0};
    CompFishkaTypes.push_back(C);
  }
  Level.FProb.assign(Names.size(), 1);
  Level.FProb[0] = 0;
  Level.FScore.assign(Names.size(), 1);
}

// Square cells of 40 pixels in Width columns, ports 1 top, 2 right, 3 bottom, 4 left.
void SquareBoard(int32_t Width, int32_t Height) {
  FragsTypes.push_back({4, 0, 0});
  for (int32_t R = 0; R < Height; ++R)
    for (int32_t C = 0; C < Width; ++C) {
      const int16_t X = int16_t(40 * C), Y = int16_t(40 * R);
      AddCell({{X, Y}, {int16_t(X + 40), Y}, {int16_t(X + 40), int16_t(Y + 40)}, {X, int16_t(Y + 40)}});
    }
  for (int32_t R = 0; R < Height; ++R)
    for (int32_t C = 0; C < Width; ++C) {
      const int32_t Cell = R * Width + C;
      if (C + 1 < Width) Connect(Cell, 2, Cell + 1, 4);
      if (R + 1 < Height) Connect(Cell, 3, Cell + Width, 1);
    }
  SetTypes({{"0", "0"}, {"1", "2"}, {"2", "3"}, {"3", "4"}, {"4", "1"}, {"13", "24"}, {"24", "13"},
            {"12", "23"}, {"23", "34"}, {"34", "14"}, {"14", "12"}});
}

// Flat-topped hexagons in columns, odd columns half a cell lower; ports 1 N, 2 NE, 3 SE, 4 S, 5 SW, 6 NW.
void HexBoard(int32_t Columns, int32_t Rows) {
  FragsTypes.push_back({6, 5, 0});
  auto Index = [Rows](int32_t C, int32_t R) { return C * Rows + R; };
  for (int32_t C = 0; C < Columns; ++C)
    for (int32_t R = 0; R < Rows; ++R) {
      const int16_t X = int16_t(30 * C), Y = int16_t(34 * R + (C % 2 ? 17 : 0));
      auto P = [X, Y](int Dx, int Dy) { return TBoardPoint{int16_t(X + Dx), int16_t(Y + Dy)}; };
      AddCell({P(10, 0), P(30, 0), P(40, 17), P(30, 34), P(10, 34), P(0, 17)});
    }
  for (int32_t C = 0; C < Columns; ++C)
    for (int32_t R = 0; R < Rows; ++R) {
      const int32_t Cell = Index(C, R);
      if (R + 1 < Rows) Connect(Cell, 4, Index(C, R + 1), 1);
      if (C + 1 < Columns) {
        const int32_t NeR = C % 2 ? R : R - 1, SeR = C % 2 ? R + 1 : R;
        if (NeR >= 0) Connect(Cell, 2, Index(C + 1, NeR), 5);
        if (SeR < Rows) Connect(Cell, 3, Index(C + 1, SeR), 6);
      }
    }
  SetTypes({{"0", "0"}, {"14", "25"}, {"25", "36"}, {"36", "14"}, {"1", "2"}, {"2", "3"}, {"3", "4"}, {"4", "5"},
            {"5", "6"}, {"6", "1"}});
}

struct THalfFull {
  TIntegers Frags, Types, Links, Colors, NextFrag, NextFish;
  TFishkas Pieces;
};
THalfFull Saved;

// The board of State.range(0) cells (hexagonal when range(1) is 1), a random half of it full, links flooded.
void MakeBoard(const benchmark::State& State, uint32_t Seed = 0) {
  ResetSkinState();
  ResetPlayState();
  const int32_t Cells = static_cast<int32_t>(State.range(0));
  const int32_t Width = Cells == 100 ? 10 : Cells == 1000 ? 40 : 100;
  if (State.range(1) == 1)
    HexBoard(Width, Cells / Width);
  else
    SquareBoard(Width, Cells / Width);
#ifdef MORVA_HAS_BOARD_INDEX
  IndexBoard();
#endif
  BoardOrigin = {0, 0};
  BornFishNum = 3;
  RandSeed = 4242 + Seed;
  TIntegers Free;
  for (int32_t C = 0; C < Cells; ++C) Free.push_back(C);
  for (int32_t K = 0; K < Cells / 2; ++K) {
    const int32_t I = Random(static_cast<int32_t>(Free.size()));
    const int32_t C = Free[I];
    Free[I] = Free.back();
    Free.pop_back();
    TFishka F;
    F.FishkaType = static_cast<uint8_t>(1 + Random(static_cast<int32_t>(CompFishkaTypes.size()) - 1));
    const TBoardPoint A = FragAnchor(C);
    F.X = A.X;
    F.Y = A.Y;
    F.State = fsOnBoard;
    Fishkas.push_back(F);
    Level.OccupiedFrags.push_back(C);
    Level.OccupiedTypes.push_back(F.FishkaType);
    Level.OccupiedLinks.push_back(-1);
  }
#ifdef MORVA_HAS_BOARD_INDEX
  IndexOccupancy();
#endif
  // Links numbered in order of the occupancy list: the plain smallest-free-id search is quadratic to set up.
  int32_t Id = 1;
  for (size_t I = 0; I < Level.OccupiedFrags.size(); ++I)
    if (Level.OccupiedLinks[I] == -1) FloodLink(Level.OccupiedFrags[I], Id++);
  RecountLinks();
  Level.LinkColors.assign(Level.LinkSizes.size(), 0);
  for (int32_t L = 1; L < Id; ++L) Level.LinkColors[L] = 1 + L % 7;
  NextBornFrag.assign(3, -1);
  NextBornFish.assign(3, 1);
  ComputeLights();
  Saved = {Level.OccupiedFrags, Level.OccupiedTypes, Level.OccupiedLinks, Level.LinkColors,
           NextBornFrag,        NextBornFish,        Fishkas};
}

void RestoreBoard() {
  Level.OccupiedFrags = Saved.Frags;
  Level.OccupiedTypes = Saved.Types;
  Level.OccupiedLinks = Saved.Links;
  Level.LinkColors = Saved.Colors;
  NextBornFrag = Saved.NextFrag;
  NextBornFish = Saved.NextFish;
  Fishkas = Saved.Pieces;
  HeldFishka = -1;
  UndoAvailable = false;
#ifdef MORVA_HAS_BOARD_INDEX
  IndexOccupancy();
#endif
  RecountLinks();
}

void Label(benchmark::State& State) {
  State.SetLabel(std::string(State.range(1) == 1 ? "hexagonal " : "square ") + std::to_string(Frags.size()) +
                 " cells");
}

void BM_RecountLinks(benchmark::State& State) {
  MakeBoard(State);
  for (auto _ : State) {
    RecountLinks();
    benchmark::ClobberMemory();
  }
  Label(State);
}

/* The lights of eight boards in turn: in a game every call meets a board changed by a put, and the
   same board scanned again and again would let the branch predictor learn it on small boards. */
void BM_ComputeLights(benchmark::State& State) {
  std::vector<THalfFull> Boards;
  for (uint32_t Seed = 1; Seed <= 8; ++Seed) {
    MakeBoard(State, Seed);
    Boards.push_back(Saved);
  }
  size_t Next = 0;
  for (auto _ : State) {
    Saved = Boards[Next++ % Boards.size()];
    RestoreBoard();
    const auto Start = std::chrono::steady_clock::now();
    ComputeLights();
    benchmark::ClobberMemory();
    State.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count());
  }
  Label(State);
}

/* A put: a random piece is taken (not timed) and put on a random free cell through the press, with
   its births, scoring and lights; the board goes back to half full when it grows past 60%. The board
   has no images, so the redraw only walks the pieces. */
void BM_PutRules(benchmark::State& State) {
  MakeBoard(State);
  int64_t Puts = 0, Closed = 0;
  for (auto _ : State) {
    State.PauseTiming();
    if (Level.OccupiedFrags.size() * 10 > Frags.size() * 6 || Level.OccupiedFrags.empty()) RestoreBoard();
    const int32_t Piece = Random(static_cast<int32_t>(Fishkas.size()));
    const TBoardPoint From = FirstVertex(FragAtPoint({Wrap16(Fishkas[Piece].X), Wrap16(Fishkas[Piece].Y)}));
    TakeFishkaAt({From.X + 12, From.Y + 12});
    if (HeldFishka == -1) {
      State.SkipWithError("no piece could be taken");
      break;
    }
    int32_t To = -1;
    while (To == -1) {
      const int32_t C = Random(static_cast<int32_t>(Frags.size()));
      if (!ContainsInteger(C, Level.OccupiedFrags)) To = C;
    }
    const TBoardPoint T = FragAnchor(To);
    Fishkas[HeldFishka].X = T.X;
    Fishkas[HeldFishka].Y = T.Y;
    MousePos = {T.X, T.Y};
    const int32_t Before = static_cast<int32_t>(Fishkas.size());
    State.ResumeTiming();
    FormMouseDown(nullptr, app::TMouseButton::mbLeft, 0, MousePos.X, MousePos.Y);
    State.PauseTiming();
    if (HeldFishka == -1) ++Puts;
    if (static_cast<int32_t>(Fishkas.size()) < Before) ++Closed;
    State.ResumeTiming();
  }
  State.counters["puts"] = static_cast<double>(Puts);
  State.counters["closed"] = static_cast<double>(Closed);
  Label(State);
}

void Sizes(benchmark::internal::Benchmark* B) {
  for (int64_t Shape : {0, 1})
    for (int64_t Cells : {100, 1000, 10000}) B->Args({Cells, Shape});
  B->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", [](const std::vector<double>& V) {
    return *std::min_element(V.begin(), V.end());
  });
}

BENCHMARK(BM_RecountLinks)->Apply(Sizes);
BENCHMARK(BM_ComputeLights)->Apply(Sizes)->UseManualTime();
BENCHMARK(BM_PutRules)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
