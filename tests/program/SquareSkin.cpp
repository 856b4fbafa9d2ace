// A square board of 40-pixel cells as the tables of a board pack.
#include "SquareSkin.h"

#include <zlib.h>

#include <filesystem>

#include "packtool/PackWriter.h"

namespace {

// Builds in memory a grid of square cells as the binary tables, XML card and PNG images of a board
// pack, and writes them to disk. WriteSquareSkin drives the rest: it takes the types from
// SquareTypes, has SquareBoardEntries encode them with the grid, then adds the window shape and
// the solid-colour images. The order of the types matters throughout, because the type table, the
// card's lines and the piece colours all follow it. Numbers in the tables are little-endian, while
// those in the PNG chunks are big-endian.
void Put16(std::string& S, int32_t V) {
  S.push_back(static_cast<char>(V & 0xFF));
  S.push_back(static_cast<char>((V >> 8) & 0xFF));
}

// Writes a fixed-width field: a length byte, the text, then zeros up to Field bytes. Text may have
// at most Field - 1 characters. "13" in a field of 33 becomes the byte 2, two digits and 30 zeros.
void PutCounted(std::string& S, const std::string& Text, size_t Field) {
  std::string F(Field, '\0');
  F[0] = static_cast<char>(Text.size());
  std::copy(Text.begin(), Text.end(), F.begin() + 1);
  S += F;
}

} // namespace

// Each name lists its ports in ascending order, and NextName is the name after a quarter turn
// clockwise. "14" turns to ports 2 and 1, which is written "12", so the corners close their cycle.
std::vector<TSquareType> SquareTypes() {
  return {{"0", "0", 0, 0},   {"1", "2", 1, 5},   {"2", "3", 1, 5},   {"3", "4", 1, 5},
          {"4", "1", 1, 5},   {"13", "24", 1, 1}, {"24", "13", 1, 1}, {"12", "23", 1, 2},
          {"23", "34", 1, 2}, {"34", "14", 1, 2}, {"14", "12", 1, 2}};
}

std::vector<std::pair<std::string, std::string>> SquareBoardEntries(const TSquareBoard& B,
                                                                    const std::vector<std::string>& ExtraLines) {
  std::string Points, Frags, Connects, Types;
  for (int32_t R = 0; R < B.Height; ++R)
    for (int32_t C = 0; C < B.Width; ++C) {
      // A point takes four bytes, so the size divided by 4 is the index of this cell's first
      // vertex. It must be read before the corners are added. Cells do not share points: cell 5
      // owns points 20 to 23.
      const int32_t X = 40 * C, Y = 40 * R, First = static_cast<int32_t>(Points.size() / 4);
      // The corners run clockwise from the top left, so port K + 1 lies on the side from vertex K
      // to the next one.
      for (auto [Dx, Dy] : {std::pair{0, 0}, {40, 0}, {40, 40}, {0, 40}}) {
        Put16(Points, X + Dx);
        Put16(Points, Y + Dy);
      }
      Frags.push_back('\0');  // shape 0
      Frags.push_back('\0');
      // A cell record has ten vertex slots. A square fills four and leaves zeros in the other six
      // to keep the record at 22 bytes.
      for (int32_t K = 0; K < 10; ++K) Put16(Frags, K < 4 ? First + K : 0);
    }
  auto Connect = [&](int32_t F1, int32_t P1, int32_t F2, int32_t P2) {
    Put16(Connects, F1);
    Connects.push_back(static_cast<char>(P1));
    Connects.push_back('\0');
    Put16(Connects, F2);
    Connects.push_back(static_cast<char>(P2));
    Connects.push_back('\0');
  };
  for (int32_t R = 0; R < B.Height; ++R)
    for (int32_t C = 0; C < B.Width; ++C) {
      const int32_t Cell = R * B.Width + C;
      // Linking only to the right and downwards writes each neighbouring pair once. A 4 x 3 board
      // gets 9 links across and 8 down.
      if (C + 1 < B.Width) Connect(Cell, 2, Cell + 1, 4);
      if (R + 1 < B.Height) Connect(Cell, 3, Cell + B.Width, 1);
    }
  std::string Shapes(78, '\0');
  Shapes[0] = 4;  // four vertices, anchor at vertex 0 for x and y
  for (const TSquareType& T : B.Types) {
    PutCounted(Types, T.Name, 33);
    PutCounted(Types, T.NextName, 33);
    PutCounted(Types, "_a", 60);
  }
  std::string Card = "<InfoCard>\r\n";
  Card += "  <PointsFile name=\"Points.dat\" />\r\n  <FragsFile name=\"Frags.dat\" />\r\n";
  Card += "  <FragsTypesFile name=\"FragsTypes.dat\" />\r\n  <ConnectsFile name=\"Connects.dat\" />\r\n";
  Card += "  <FishkasTypesFile name=\"FishkasTypes.dat\" />\r\n";
  for (const TSquareType& T : B.Types)
    Card += "  <FProb name=\"" + T.Name + "\" prob=\"" + std::to_string(T.Prob) + "\" score=\"" +
            std::to_string(T.Score) + "\" />\r\n";
  for (const std::string& L : ExtraLines) Card += L + "\r\n";
  Card += "</InfoCard>\r\n";
  return {{"InfoCard.xml", Card},   {"Points.dat", Points},     {"Frags.dat", Frags},
          {"FragsTypes.dat", Shapes}, {"Connects.dat", Connects}, {"FishkasTypes.dat", Types}};
}

namespace {

void Put32BE(std::string& S, uint32_t V) {
  for (int I = 3; I >= 0; --I) S.push_back(static_cast<char>((V >> (8 * I)) & 0xFF));
}

void Chunk(std::string& Png, const char* Type, const std::string& Data) {
  Put32BE(Png, static_cast<uint32_t>(Data.size()));
  // The CRC covers the type and the data but not the length, so those two are joined first.
  std::string Body = std::string(Type, 4) + Data;
  Png += Body;
  Put32BE(Png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(Body.data()), Body.size())));
}

} // namespace

std::string SolidPng(int32_t W, int32_t H, uint32_t Rgb, uint8_t A, bool WithAlpha) {
  std::string Png = "\x89PNG\r\n\x1a\n";
  std::string Ihdr;
  Put32BE(Ihdr, W);
  Put32BE(Ihdr, H);
  Ihdr += std::string("\x08", 1) + (WithAlpha ? "\x06" : "\x02") + std::string(3, '\0');
  Chunk(Png, "IHDR", Ihdr);
  std::string Raw;
  for (int32_t Y = 0; Y < H; ++Y) {
    // Each PNG row starts with a filter byte, and 0 means the pixels are stored unfiltered.
    Raw.push_back('\0');
    for (int32_t X = 0; X < W; ++X) {
      Raw.push_back(static_cast<char>(Rgb >> 16));
      Raw.push_back(static_cast<char>(Rgb >> 8));
      Raw.push_back(static_cast<char>(Rgb));
      if (WithAlpha) Raw.push_back(static_cast<char>(A));
    }
  }
  // compressBound gives the worst-case size. compress then sets Size to the bytes used, and the
  // buffer is cut to that length.
  uLongf Size = compressBound(Raw.size());
  std::string Z(Size, '\0');
  compress(reinterpret_cast<Bytef*>(Z.data()), &Size, reinterpret_cast<const Bytef*>(Raw.data()), Raw.size());
  Z.resize(Size);
  Chunk(Png, "IDAT", Z);
  Chunk(Png, "IEND", "");
  return Png;
}

std::string ShapeEntry(const std::vector<std::array<int32_t, 3>>& Spans) {
  std::string S = "LBSF1";
  for (const auto& Sp : Spans)
    for (int32_t V : Sp) {
      S.push_back(static_cast<char>(V & 0xFF));
      S.push_back(static_cast<char>((V >> 8) & 0xFF));
    }
  return S;
}

// Red tells the types apart: type 0 has 0x10 and type 10 has 0xB0. From type 15 on the product no
// longer fits in the red byte.
uint32_t skin::Piece(int32_t Type) { return (static_cast<uint32_t>(0x10 * (Type + 1)) << 16) | 0x80C0; }

std::vector<std::array<int32_t, 3>> WindowSpans() {
  // Every row of the 300 x 200 window, its top corners cut off by 10 pixels.
  std::vector<std::array<int32_t, 3>> Spans;
  for (int32_t Y = 199; Y >= 0; --Y) Spans.push_back({Y, Y < 10 ? 10 : 0, Y < 10 ? 290 : 300});
  return Spans;
}

TSquareBoard WriteSquareSkin(const std::string& Folder, int32_t Width, int32_t Height) {
  TSquareBoard Spec{Width, Height, SquareTypes()};
  std::vector<std::string> Extra = {
      "  <Window shape=\"Shape.dat\" />",
      "  <ShiftInWindowMode left=\"100\" top=\"50\" />",
      "  <BoardShift left=\"20\" top=\"30\" />",
      "  <WindowMoveRect left=\"100\" top=\"50\" right=\"300\" bottom=\"20\" />",
      "  <Image name=\"Board\" filename=\"Board.png\" />",
      "  <Image name=\"UnderFrag\" filename=\"UnderFrag.png\" />",
      "  <Image name=\"MouseCursor\" filename=\"MouseCursor.png\" />",
      "  <Image name=\"MousePicture\" filename=\"MousePicture.png\" />",
  };
  // The four port lights share one green picture, and their "er" partners share one red picture.
  for (int P = 1; P <= 4; ++P) {
    Extra.push_back("  <Image name=\"Light" + std::to_string(P) + "\" filename=\"Light.png\" />");
    Extra.push_back("  <Image name=\"Light" + std::to_string(P) + "er\" filename=\"LightRed.png\" />");
  }
  std::vector<packwriter::Entry> E;
  for (auto& [Name, Data] : SquareBoardEntries(Spec, Extra)) E.push_back({Name, Data});
  E.insert(E.end(), {
      {"Shape.dat", ShapeEntry(WindowSpans())},
      {"Board.png", SolidPng(800, 600, skin::Board, 255, false)},
      {"UnderFrag.png", SolidPng(40, 40, skin::UnderFrag, 255, false)},
      {"MouseCursor.png", SolidPng(8, 8, skin::Cursor)},
      {"MousePicture.png", SolidPng(8, 8, skin::Cursor)},
      {"Light.png", SolidPng(4, 4, skin::Light)},
      {"LightRed.png", SolidPng(4, 4, skin::RedLight)},
  });
  for (size_t T = 0; T < Spec.Types.size(); ++T) {
    const TSquareType& Ty = Spec.Types[T];
    // The position in Types selects the colour, so the full piece and its small "s" picture match.
    E.push_back({Ty.Name + "_a.png", SolidPng(40, 40, skin::Piece(static_cast<int32_t>(T)))});
    E.push_back({"s" + Ty.Name + "_a.png", SolidPng(8, 8, skin::Piece(static_cast<int32_t>(T)))});
  }
  std::filesystem::create_directories(std::filesystem::path(Folder) / "boards");
  packwriter::WritePack((std::filesystem::path(Folder) / "boards" / "generic.brd").string(), E);
  return Spec;
}
