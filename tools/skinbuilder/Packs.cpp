// The packs are driven by their InfoCard.xml: every table, shape, script and picture it names is
// made here under that entry name, so the hand-written card is the one list of what a pack holds.
#include "skinbuilder/Packs.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "skinbuilder/Fonts.h"
#include "skinbuilder/InterfaceArt.h"
#include "skinbuilder/Sound.h"
#include "skinbuilder/Palette.h"
#include "skinbuilder/WindowShape.h"

namespace skin {

// Names are compared exactly, upper and lower case included.
bool Pack::Has(const std::string& Entry) const {
  return std::any_of(Entries.begin(), Entries.end(), [&](const auto& e) { return e.Name == Entry; });
}

// Pictures pass through here too, so a name used twice stops the build whatever the two entries
// hold. Otherwise the second would be stored but never found, since FindText returns the first
// match.
void Pack::AddText(const std::string& Entry, std::string Text) {
  if (Has(Entry)) throw std::runtime_error(FileName + ": entry " + Entry + " made twice");
  Entries.push_back(packwriter::Entry{Entry, std::move(Text)});
}

// Keeps the picture in two forms: encoded among the entries that go into the file, and drawn in
// Images, where FindImage can hand it out without decoding.
void Pack::AddImage(const std::string& Entry, Image Img) {
  // The last three letters choose the format: "a.jpg" becomes a JPEG and any other ending, "JPG"
  // included, a PNG.
  bool jpeg = Entry.size() >= 3 && Entry.compare(Entry.size() - 3, 3, "jpg") == 0;
  // The picture must be encoded before the next line moves it away.
  AddText(Entry, jpeg ? Img.EncodeJpeg(92) : Img.EncodePng());
  Images.push_back(PackImage{Entry, std::make_shared<Image>(std::move(Img))});
}

// Null when the entry does not exist or is not a picture. The pack keeps ownership of the image.
const Image* Pack::FindImage(const std::string& Entry) const {
  for (const PackImage& i : Images)
    if (i.Entry == Entry) return i.Img.get();
  return nullptr;
}

// Finds entries of every sort and returns their raw bytes, encoded pictures and sounds included.
// The pointer leads into Entries, so do not hold it while entries are still being added.
const std::string* Pack::FindText(const std::string& Entry) const {
  for (const auto& e : Entries)
    if (e.Name == Entry) return &e.Data;
  return nullptr;
}

// Sets only the fixed part of the frame. The window's shift, the board's shift and the move
// rectangle come from the card later, through ApplyCardToLayout.
PackPlan GenericPlan(const std::string& SkinRoot) {
  PackPlan p;
  p.FileName = "generic.brd";
  p.SourceDir = SkinRoot + "/generic";
  p.Geometry = MakeHexBoard();
  p.Frame.WindowSize = {720, 580};
  p.Frame.Radius = 30;
  p.Frame.Title = "Morvadine";
  p.Generic = true;
  return p;
}

PackPlan SquarePlan(const std::string& SkinRoot) {
  PackPlan p;
  p.FileName = "square.brd";
  p.SourceDir = SkinRoot + "/square";
  p.Geometry = MakeSquareBoard();
  p.Frame.WindowSize = {800, 600};
  p.Frame.Radius = 24;
  // The notch is centred in the top edge: 380 + 40 / 2 is 400, half of the window's 800.
  p.Frame.Notches = {Rect{380, 0, 40, 20}};
  p.Frame.Title = "Morvadine";
  p.Frame.SquareCells = true;
  return p;
}

namespace {

// Pictures that differ from board to board; every other picture lives in the generic pack only.
std::optional<Image> BoardArt(const PackPlan& Plan, const std::string& Surface) {
  const Board& b = Plan.Geometry;
  if (Surface == "UnderFrag") return DrawUnderFrag(b);
  if (Surface == "DemoShadow") return DrawDemoShadow(b.Extent().X, b.Extent().Y);
  // Ports count from 1, so a board with four answers to Light1 to Light4 and to Light1er to
  // Light4er.
  for (int p = 1; p <= b.PortCount; ++p) {
    if (Surface == "Light" + std::to_string(p)) return DrawLight(b, p, false);
    if (Surface == "Light" + std::to_string(p) + "er") return DrawLight(b, p, true);
  }
  // For a type named "12" the surface "12" is the piece itself and "s12" its small picture.
  for (const PieceType& t : b.Types) {
    if (Surface == t.Name) return DrawPiece(b, t);
    if (Surface == "s" + t.Name) return DrawPiecePreview(b, t);
  }
  // An empty result is no error: it tells BuildPack to try the next source of pictures.
  return std::nullopt;
}

using ArtFn = std::function<Image(Faces&)>;

// Maps a surface name to a function and not to a finished picture, so only pictures that a card
// asks for are drawn. The table is built on the first call and kept.
const std::map<std::string, ArtFn>& SharedArt() {
  using namespace palette;
  static const std::map<std::string, ArtFn> art = {
      {"MouseCursor", [](Faces&) { return DrawMouseCursor(); }},
      {"MousePicture", [](Faces&) { return DrawMousePicture(0); }},
      {"MousePictureLeft", [](Faces&) { return DrawMousePicture(1); }},
      {"MousePictureRight", [](Faces&) { return DrawMousePicture(2); }},
      {"DemoShadowRect", [](Faces&) { return DrawDemoShadowRect(); }},
      {"RadioButton", [](Faces&) { return DrawRadioButton(false); }},
      {"RadioButtonChecked", [](Faces&) { return DrawRadioButton(true); }},
      {"Nothing", [](Faces&) { return DrawNothing(); }},
      {"Glow", [](Faces&) { return DrawGlow(64, Ice); }},
      {"GoldGlow", [](Faces&) { return DrawGlow(48, Gold); }},
      {"Spark", [](Faces&) { return DrawSpark(); }},
      {"Star", [](Faces&) { return DrawStar(24); }},
      {"Ring", [](Faces&) { return DrawRing(64); }},
      {"Arrow", [](Faces&) { return DrawTurnArrow(false); }},
      {"ArrowBack", [](Faces&) { return DrawTurnArrow(true); }},
      {"Flash", [](Faces&) { return DrawFlashStrip(8, 56, 56); }},
      {"GameOverText", [](Faces& f) { return DrawBanner(f, "Game over", 360, 80, 46, GoldLight, Hex(0xFF7A45)); }},
      {"BonusText", [](Faces& f) { return DrawBanner(f, "Bonus!", 200, 48, 28, White, Gold); }},
      {"SuperBonusText", [](Faces& f) { return DrawBanner(f, "Super bonus!", 260, 52, 28, White, Ice); }},
      {"MegaBonusText", [](Faces& f) { return DrawBanner(f, "Mega bonus!", 300, 60, 34, GoldLight, Ember); }},
  };
  return art;
}

// The card has the last word on placement, so numbers stored in the pack and the frame drawn from
// this layout cannot disagree.
void ApplyCardToLayout(const InfoCard& C, Layout& L) {
  L.ShiftInWindowMode = {C.ShiftLeft, C.ShiftTop};
  L.BoardShift = {C.BoardShiftLeft, C.BoardShiftTop};
  L.MoveRect = Rect{C.MoveLeft, C.MoveTop, C.MoveWidth, C.MoveHeight};
}

} // namespace

// Generic is null while the generic pack itself is built. Entries are made in a fixed order of
// tables, scripts, fonts, sounds and pictures, and the later steps skip a name that already
// exists, so the first maker of a name wins.
Pack BuildPack(const PackPlan& PlanIn, Faces& F, const std::string& SkinRoot, const Pack* Generic) {
  // Works on a copy, because the card completes the frame and the caller's plan must stay as it
  // was.
  PackPlan plan = PlanIn;
  Pack pack;
  pack.FileName = plan.FileName;
  // The expanded text is both parsed here and stored in the pack, so the checks read the same card
  // the pack was built from.
  std::string card = ExpandTemplate(plan.SourceDir + "/InfoCard.xml", SkinRoot);
  InfoCard c = ParseInfoCard(card);
  // Must come before the window shape and the board picture, which are both made from plan.Frame.
  ApplyCardToLayout(c, plan.Frame);
  pack.AddText("InfoCard.xml", card);

  const Board& b = plan.Geometry;
  pack.AddText(c.Points, PointsTable(b));
  pack.AddText(c.FragsTypes, ShapesTable(b));
  pack.AddText(c.Frags, CellsTable(b));
  pack.AddText(c.Connects, ConnectsTable(b));
  pack.AddText(c.FishkasTypes, TypesTable(b));
  pack.AddText(c.WindowShape, WindowShapeEntry(WindowSpans(plan.Frame)));

  namespace fs = std::filesystem;
  // Scripts are copied as written; the font description is made with its glyph strips.
  for (const std::string& script : {c.Effects, c.Interface})
    if (!script.empty() && fs::exists(plan.SourceDir + "/" + script))
      pack.AddText(script, ReadFile(plan.SourceDir + "/" + script));
  // Only a board folder with its own fonts.lst gets strips and a description; without one,
  // CheckPack looks for them in the generic pack.
  if (fs::exists(plan.SourceDir + "/fonts.lst")) {
    std::vector<GlyphStrip> strips = RenderFonts(F, ReadFontList(ReadFile(plan.SourceDir + "/fonts.lst")));
    // The description is made first, since the loop below moves the strip pictures out of the
    // list.
    pack.AddText(c.Fonts, FontDescription(strips));
    for (GlyphStrip& s : strips) pack.AddImage(s.Spec.Entry, std::move(s.Strip));
  }

  // Sound lists as written, and every sound they name made under that name.
  for (const MusicsTag& m : c.Musics)
    for (auto [list, module] : {std::pair{m.SFile, false}, std::pair{m.MFile, true}}) {
      // Several <Musics> lines may name the same list, which is stored once. A list without a file
      // in this folder is passed over, and CheckPack then expects it in the generic pack.
      if (list.empty() || pack.Has(list) || !fs::exists(plan.SourceDir + "/" + list)) continue;
      std::string text = ReadFile(plan.SourceDir + "/" + list);
      pack.AddText(list, text);
      for (const std::string& name : SoundListNames(text)) {
        // Two lists may share a sound, which the first of them makes.
        if (pack.Has(name)) continue;
        // The list decides what is made, not the ending of the name: names in an MFile list become
        // modules, those in an SFile list samples.
        std::optional<std::string> bytes = module ? MakeModule(name) : MakeSample(name);
        if (!bytes) throw std::runtime_error(plan.FileName + ": no sound is made for \"" + name + "\" of " + list);
        pack.AddText(name, std::move(*bytes));
      }
    }

  // All tags are tested before the first picture is drawn, so a card in the wrong order fails
  // early.
  for (const ImageTag& t : c.Images)
    if (!t.NameFirst) throw std::runtime_error(plan.FileName + ": <Image " + t.FileName + ">: write name before filename");
  // Drawn once and used twice, for the "Board" entry and for the scene.
  Image boardArt = DrawBoard(F, plan.Frame, b);
  for (const ImageTag& t : c.Images) {
    // Surfaces may share a file; the first one that names it decides what is drawn into it.
    if (pack.Has(t.FileName)) continue;
    if (t.Name == "Board") {
      // CheckPack accepts "Board" only as an opaque 800 x 600 picture, so the art is painted onto
      // one made that way, and boardArt itself stays whole for the scene.
      Image copy(800, 600, true);
      copy.Paint(boardArt, 0, 0);
      pack.AddImage(t.FileName, std::move(copy));
    } else if (std::optional<Image> art = BoardArt(plan, t.Name)) {
      // Board art is tried before the look into the generic pack. In the other order, a square
      // board whose file names match the generic ones would end up with pictures of the hexagonal
      // cells.
      pack.AddImage(t.FileName, std::move(*art));
    } else if (Generic && Generic->Has(t.FileName)) {
      continue;  // the bytes come from the generic pack
    } else if (auto it = SharedArt().find(t.Name); it != SharedArt().end()) {
      pack.AddImage(t.FileName, it->second(F));
    } else if (std::optional<Image> ui = DrawInterfaceArt(t.Name)) {
      pack.AddImage(t.FileName, std::move(*ui));
    } else {
      // A surface that no source can draw stops the build, so a misspelt name in the card does not
      // pass unnoticed.
      throw std::runtime_error(plan.FileName + ": no picture is drawn for the surface \"" + t.Name + "\"");
    }
  }
  // The pictures the piece table names for types 1 and on.
  for (size_t i = 1; i < b.Types.size(); ++i) {
    const PieceType& t = b.Types[i];
    // The name is cut before ".png" is added, to 37 letters here and to 38 with the leading "s",
    // so both lose the same tail. CheckPack builds these names by the same rule, and the two
    // places must change together.
    std::string own = (t.Name + t.ImageSuffix).substr(0, 37) + ".png";
    std::string small = ("s" + t.Name + t.ImageSuffix).substr(0, 38) + ".png";
    Image piece = DrawPiece(b, t);
    // Made from the full picture, so it has to come before that picture is moved into the pack.
    Image preview = PiecePreview(b, piece);
    if (!pack.Has(own)) pack.AddImage(own, std::move(piece));
    if (!pack.Has(small)) pack.AddImage(small, std::move(preview));
  }
  // Kept beside the entries and not among them, so the full-size scene is not written into the
  // board file.
  pack.Scene = std::make_shared<Image>(DrawScene(boardArt, plan.Frame, b));
  // 160 x 120 has the same proportions as the 800 x 600 layout.
  if (!c.Preview.empty()) pack.AddImage(c.Preview, ScaledCopy(*pack.Scene, 160, 120));
  return pack;
}

namespace {

// An entry of the board pack, else of the generic pack, as the game picks it.
const Image* ResolveImage(const Pack& P, const Pack& Generic, const std::string& Entry) {
  // An entry in the board pack ends the search even when it is not a picture: the answer is then
  // null and not the generic picture.
  if (P.Has(Entry)) return P.FindImage(Entry);
  return Generic.FindImage(Entry);
}
const std::string* ResolveText(const Pack& P, const Pack& Generic, const std::string& Entry) {
  if (const std::string* t = P.FindText(Entry)) return t;
  return Generic.FindText(Entry);
}

// Below full scale, with a margin for the mixer's rounding of channel levels.
constexpr double LoudestMomentLimit = 0.9;

// Serves in messages and also as a key, since two pictures have equal sizes exactly when these
// strings are equal.
std::string Size(const Image& I) { return std::to_string(I.Width()) + " x " + std::to_string(I.Height()); }

} // namespace

// Gathers every problem it finds and goes on; only a missing card ends it early, because all other
// names are read from there. When the generic pack is checked, P and Generic are the same pack.
Problems CheckPack(const PackPlan& Plan, const Pack& P, const Pack& Generic) {
  Problems out;
  auto fail = [&](const std::string& what) { out.push_back(P.FileName + ": " + what); };
  const std::string* cardText = P.FindText("InfoCard.xml");
  if (!cardText) return {P.FileName + ": no InfoCard.xml"};
  InfoCard c = ParseInfoCard(*cardText);
  for (const std::string& o : c.OrderProblems) fail(o);
  const Board& b = Plan.Geometry;

  // Tables: present in this pack and whole records.
  struct Table {
    // Refers to a name inside c, which outlives the loop over these records.
    const std::string& Name;
    size_t Record;
    const char* Tag;
  };
  // The number is the record size in bytes: for the 22-byte table, 44 bytes pass as two records,
  // while 45 or none fail. Tables are sought in this pack alone, with no fallback on the generic
  // one.
  for (const Table& t : {Table{c.Points, 4, "PointsFile"}, Table{c.Frags, 22, "FragsFile"},
                         Table{c.FragsTypes, 78, "FragsTypesFile"}, Table{c.Connects, 8, "ConnectsFile"},
                         Table{c.FishkasTypes, 126, "FishkasTypesFile"}}) {
    const std::string* d = P.FindText(t.Name);
    if (t.Name.empty() || !d)
      fail(std::string("the table of <") + t.Tag + "> is missing");
    else if (d->size() % t.Record != 0 || d->empty())
      fail(t.Name + " is not a whole number of records");
  }
  if (!c.HasShift || !c.HasBoardShift || !c.HasMoveRect)
    fail("every pack must state ShiftInWindowMode, BoardShift and WindowMoveRect");

  // Window shape and layout.
  const std::string* shape = P.FindText(c.WindowShape);
  // Eleven bytes are the five of the marker and one span of six, the least a shape can hold.
  if (!shape || shape->compare(0, 5, "LBSF1") != 0 || shape->size() < 11) {
    fail("the window shape entry is missing, has no spans or lacks \"LBSF1\"");
  } else {
    int w = 0, h = 0;
    // Each span starts with its row and ends with its right edge. The largest of each give the
    // window's size, one being added to the row because rows count from 0.
    for (size_t k = 5; k + 6 <= shape->size(); k += 6) {
      // The low byte comes first, and the casts keep bytes above 127 from turning negative: 0x43
      // 0x02 reads as 579.
      auto u16 = [&](size_t o) { return static_cast<uint8_t>((*shape)[o]) | static_cast<uint8_t>((*shape)[o + 1]) << 8; };
      h = std::max(h, u16(k) + 1);
      w = std::max(w, u16(k + 4));
    }
    if (c.ShiftLeft + w > 800 || c.ShiftTop + h > 600) fail("the window reaches beyond the 800 x 600 layout");
    Pt e = b.Extent();
    if (c.BoardShiftLeft + e.X > w || c.BoardShiftTop + e.Y > h) fail("the board does not fit the window");
    // The two shifts add up, so a window shifted by (40, 10) needs its board at (120, 50) inside
    // it.
    if (c.ShiftLeft + c.BoardShiftLeft != 160 || c.ShiftTop + c.BoardShiftTop != 60)
      fail("the board origin in full screen is not (160, 60)");
    if (e.X > 480 || e.Y > 480) fail("the board is larger than 480 x 480");
    // The card gives this rectangle in coordinates of the full layout, so the window's shift is
    // taken off first: a left of 60 with a shift of 40 is 20 inside the window.
    int ml = c.MoveLeft - c.ShiftLeft, mt = c.MoveTop - c.ShiftTop;
    if (ml < 0 || mt < 0 || ml + c.MoveWidth > w || mt + c.MoveHeight > h || c.MoveWidth <= 0 || c.MoveHeight <= 0)
      fail("the window-move rectangle is not inside the window");
    // The rectangle may end exactly where the board begins, but not below that.
    if (mt + c.MoveHeight > c.BoardShiftTop) fail("the window-move rectangle overlaps the board");
  }

  // Surfaces looked up by a fixed name.
  std::vector<std::string> fixed = {"Board", "UnderFrag", "DemoShadow", "DemoShadowRect", "MouseCursor",
                                    "MousePicture", "MousePictureLeft", "MousePictureRight", "RadioButton",
                                    "RadioButtonChecked", "azbuka", "0", "s0"};
  // These are the names BoardArt draws, one pair for each port.
  for (int p = 1; p <= b.PortCount; ++p) {
    fixed.push_back("Light" + std::to_string(p));
    fixed.push_back("Light" + std::to_string(p) + "er");
  }
  for (const std::string& f : fixed)
    if (!c.FindImage(f)) fail("no <Image> declares the surface \"" + f + "\"");
  for (const char* made : {"MemorySurface", "BackgroundWithFishkas", "Background", "%h", "%&"})
    if (c.FindImage(made)) fail("the surface \"" + std::string(made) + "\" is made by the game and must not be declared");

  // Every declared picture: found, a name the loader takes, within the size limits.
  std::set<std::string> declared;
  for (const ImageTag& t : c.Images) {
    if (!t.NameFirst) fail("<Image " + t.Name + ">: write name before filename");
    // insert reports false in second when the name is already in the set.
    if (!declared.insert(t.Name).second) fail("the surface \"" + t.Name + "\" is declared twice");
    if (t.Name.rfind("preview", 0) == 0) fail("the surface \"" + t.Name + "\" is made by the board list");
    const Image* img = ResolveImage(P, Generic, t.FileName);
    std::string ext = t.FileName.size() >= 3 ? t.FileName.substr(t.FileName.size() - 3) : "";
    if (ext != "png" && ext != "jpg") fail(t.FileName + " does not end in \"png\" or \"jpg\"");
    if (!img) {
      fail("the picture " + t.FileName + " of \"" + t.Name + "\" is in neither pack");
      // The remaining tests read the picture, so a missing one must leave the loop here.
      continue;
    }
    if (img->Width() >= 65536 || img->Height() >= 65536 || img->Width() < 1 || img->Height() < 1)
      fail(t.FileName + " has a size the loader refuses");
    bool mustBeOpaque = t.Name == "Board";
    // Compares both ways: "Board" fails with an alpha channel, and any other picture fails without
    // one.
    if (mustBeOpaque != img->Opaque())
      fail(t.FileName + (mustBeOpaque ? " must be opaque" : " needs an alpha channel"));
    if (t.Name == "Board" && (img->Width() != 800 || img->Height() != 600)) fail("\"Board\" must be 800 x 600");
  }
  // Asks P directly and does not go through ResolveText, so a board found only in the generic pack
  // does not count.
  if (c.FindImage("Board") && P.FindText(c.FindImage("Board")->FileName) == nullptr)
    fail("\"Board\" must come from the board pack itself");

  // Piece pictures: the table's images and the ones type 0 gets through <Image>.
  for (size_t i = 0; i < b.Types.size(); ++i) {
    const PieceType& t = b.Types[i];
    std::string own = i ? (t.Name + t.ImageSuffix).substr(0, 37) + ".png" : "";
    std::string small = i ? ("s" + t.Name + t.ImageSuffix).substr(0, 38) + ".png" : "";
    // Type 0 takes its pictures from <Image> tags, while the other types follow the naming rule of
    // BuildPack.
    if (!i) {
      if (const ImageTag* tag = c.FindImage(t.Name)) own = tag->FileName;
      if (const ImageTag* tag = c.FindImage("s" + t.Name)) small = tag->FileName;
    }
    const Image* a = ResolveImage(P, Generic, own);
    const Image* s = ResolveImage(P, Generic, small);
    if (!a || a->Width() != b.ImageSize.X || a->Height() != b.ImageSize.Y || a->Opaque())
      fail("piece \"" + t.Name + "\": picture " + own + " missing, opaque or not " + std::to_string(b.ImageSize.X) + " x " +
           std::to_string(b.ImageSize.Y));
    if (!s || s->Width() != b.PreviewSize.X || s->Height() != b.PreviewSize.Y || s->Opaque())
      fail("piece \"" + t.Name + "\": small picture " + small + " missing or of the wrong size");
    // Types from 1 on get their picture through the piece table, so an <Image> of the same name
    // would give one surface two sources.
    if (i && c.FindImage(t.Name)) fail("piece \"" + t.Name + "\" is also declared by an <Image>");
  }
  for (const std::string& cell : {std::string("UnderFrag"), std::string("Light1"), std::string("Light1er")})
    if (const ImageTag* tag = c.FindImage(cell))
      if (const Image* img = ResolveImage(P, Generic, tag->FileName))
        if (img->Width() > b.ImageSize.X || img->Height() > b.ImageSize.Y)
          fail("\"" + cell + "\" is larger than the cell's box");

  // The demonstration's three cursor pictures share one size.
  const ImageTag* mp = c.FindImage("MousePicture");
  const Image* mpi = mp ? ResolveImage(P, Generic, mp->FileName) : nullptr;
  for (const char* other : {"MousePictureLeft", "MousePictureRight"})
    if (const ImageTag* t = c.FindImage(other))
      if (const Image* i = ResolveImage(P, Generic, t->FileName); mpi && i && Size(*i) != Size(*mpi))
        fail(std::string("\"") + other + "\" differs in size from \"MousePicture\"");

  // Weights and bonus rules.
  int weights = 0;
  // Negative weights count as 0, so a weight of -3 cannot cancel a weight of 3 and make a pack
  // with a usable piece look empty.
  for (const FProbTag& f : c.FProbs) {
    bool known = std::any_of(b.Types.begin(), b.Types.end(), [&](const PieceType& t) { return t.Name == f.Name; });
    if (!known) fail("<fprob> names the piece type \"" + f.Name + "\", which the table lacks");
    if (f.Name == "0" && f.Prob > 0) fail("type 0 closes by itself and must not be born by weight");
    weights += std::max(0, f.Prob);
  }
  if (weights <= 0) fail("no piece type has a positive weight");

  // Fonts: described, declared in this card, 20-pixel strips, one set of columns.
  const std::string* fonts = c.Fonts.empty() ? nullptr : ResolveText(P, Generic, c.Fonts);
  if (!fonts) {
    fail("the font description is in neither pack");
  } else {
    std::vector<FontScan> scan = ScanFontDescription(*fonts);
    if (scan.empty() || scan.front().Surface != "azbuka") fail("the first font must be \"azbuka\"");
    for (const FontScan& f : scan) {
      const ImageTag* t = c.FindImage(f.Surface);
      const Image* img = t ? ResolveImage(P, Generic, t->FileName) : nullptr;
      if (!img) {
        fail("the font \"" + f.Surface + "\" has no declared glyph strip");
        continue;
      }
      if (img->Height() != GlyphStripHeight) fail("the glyph strip of \"" + f.Surface + "\" is not 20 pixels high");
      if (f.Positions.size() < 97) fail("the font \"" + f.Surface + "\" does not reach \"~\"");
      // Unsorted columns would give a glyph a negative width. The last column is a right edge, so
      // it may equal the strip's width but not exceed it.
      if (!std::is_sorted(f.Positions.begin(), f.Positions.end()) || f.Positions.empty() ||
          f.Positions.back() > img->Width())
        fail("the columns of \"" + f.Surface + "\" do not fit its strip");
      // CheckInterface measures every caption with the first font alone, which holds for the
      // others only while their columns are the same.
      if (f.Positions != scan.front().Positions) fail("the font \"" + f.Surface + "\" has other columns than \"azbuka\"");
    }
  }

  // Effects: every event has a type, every picture it names is declared and exists.
  const std::string* effects = c.Effects.empty() ? nullptr : ResolveText(P, Generic, c.Effects);
  if (!effects) {
    fail("the effects script is in neither pack");
  } else {
    EffectsScan scan = ScanEffects(*effects);
    std::vector<std::string> events = {"TakeFishka",  "PutFishka",     "ClosedLink", "ClosedLinkSound",
                                       "BornFishka",  "RotateFishka", "RotateFishkaReverse", "GameOver"};
    // Each bonus rule names an effect of its own, which the script has to define as well.
    for (const IntTag& i : c.Ints) events.push_back(i.Effect);
    for (const std::string& e : events)
      if (std::find(scan.TypeNames.begin(), scan.TypeNames.end(), e) == scan.TypeNames.end())
        fail("the effects script has no type \"" + e + "\"");
    for (const std::string& s : scan.Surfaces) {
      const ImageTag* t = c.FindImage(s);
      if (!t || !ResolveImage(P, Generic, t->FileName)) fail("the effects name the picture \"" + s + "\", which does not exist");
    }
  }
  // Sounds: every list found, every name in the list's own pack, the click the game plays itself,
  // and every sound the scripts play.
  std::set<std::string> samples, modules;
  // Counted over all <Musics> lines, so two lines that each start a tune fail just as none does.
  int starts = 0;
  for (const MusicsTag& m : c.Musics) {
    for (auto [list, module] : {std::pair{m.SFile, false}, std::pair{m.MFile, true}}) {
      if (list.empty()) continue;
      // Whichever pack holds the list must also hold its sounds: a list in the board pack cannot
      // name a sample found only in the generic pack.
      const Pack* holder = P.Has(list) ? &P : Generic.Has(list) ? &Generic : nullptr;
      if (!holder) {
        fail("the sound list " + list + " is in neither pack");
        continue;
      }
      for (const std::string& name : SoundListNames(*holder->FindText(list))) {
        const std::string* bytes = holder->FindText(name);
        if (!bytes) {
          fail("the sound list " + list + " names " + name + ", which its pack lacks");
          continue;
        }
        // The length is tested first, because compare throws when its start lies past the end of
        // the text. More than 1084 bytes means something follows the module's mark.
        bool good = module ? bytes->size() > 1084 && bytes->compare(1080, 4, "M.K.") == 0
                           : bytes->compare(0, 4, "RIFF") == 0 && bytes->compare(8, 4, "WAVE") == 0;
        if (!good) fail(name + " is not a " + (module ? "ProTracker module" : "WAV file"));
        (module ? modules : samples).insert(name);
      }
    }
    if (!m.PlayMusic.empty()) {
      ++starts;
      // modules holds the names read up to this line, so a tune must be listed on its own <Musics>
      // line or an earlier one.
      if (!modules.count(m.PlayMusic)) fail("the music " + m.PlayMusic + " is in no music list");
    }
  }
  if (starts != 1) fail("exactly one <Musics> line must start a tune");
  if (!samples.count("Click.wav")) fail("no sample list holds \"Click.wav\"");
  for (const std::string& script : {c.Effects, c.Interface}) {
    const std::string* text = script.empty() ? nullptr : ResolveText(P, Generic, script);
    if (!text) continue;
    for (const std::string& line : TextLines(*text)) {
      std::vector<std::string> w = Words(line);
      // The key may be written in any case, but the sound's name must match its list entry
      // exactly.
      if (w.size() >= 2 && Lower(w[0]) == "[playsound]" && !samples.count(w[1]))
        fail(script + " plays " + w[1] + ", which no sample list holds");
    }
  }

  // The loudest moment: a put closes a link with the largest bonus and empties the board, so five
  // pieces are born in one tick, all over the loudest tune. Every peak is counted as if they met.
  if (effects) {
    EffectsScan scan = ScanEffects(*effects);
    struct Part {
      std::string Name;
      int Times;
      double Peak;
    };
    // Lists the sounds one effect type plays, with their peaks. A sound found in neither pack is
    // left out and adds nothing to the sum.
    auto partsOf = [&](const std::string& Type, int Times) {
      std::vector<Part> parts;
      for (const std::string& name : scan.Sounds[Type])
        if (const std::string* bytes = ResolveText(P, Generic, name)) parts.push_back({name, Times, WavPeak(*bytes)});
      return parts;
    };
    // A plain sum of peaks: five sounds at 0.05 and one at 0.3 make 0.55.
    auto sum = [](const std::vector<Part>& Parts) {
      double s = 0;
      for (const Part& p : Parts) s += p.Times * p.Peak;
      return s;
    };
    std::vector<Part> loudest;
    for (auto [type, times] : {std::pair{"BornFishka", 5}, {"PutFishka", 1}, {"ClosedLink", 1}, {"ClosedLinkSound", 1}})
      for (const Part& p : partsOf(type, times)) loudest.push_back(p);
    // Only the loudest single bonus is added, not all of them together. On a tie the earlier rule
    // stays.
    std::vector<Part> bonus;
    for (const IntTag& i : c.Ints)
      if (std::vector<Part> b = partsOf(i.Effect, 1); sum(b) > sum(bonus)) bonus = b;
    loudest.insert(loudest.end(), bonus.begin(), bonus.end());
    // Ends up as the module with the highest peak among all music lists, or stays at peak 0 when
    // there is none, so it can be added in either case.
    Part tune{"", 1, 0};
    for (const std::string& m : modules)
      if (const std::string* bytes = ResolveText(P, Generic, m); bytes && ModulePeak(*bytes) > tune.Peak)
        tune = {m, 1, ModulePeak(*bytes)};
    loudest.push_back(tune);
    if (sum(loudest) > LoudestMomentLimit) {
      std::string what;
      for (const Part& p : loudest) {
        char part[96];
        // snprintf stops at the buffer's size, so a long sound name is cut short in the message
        // and does not overrun it.
        std::snprintf(part, sizeof part, "%s%d x %s %.3f", what.empty() ? "" : ", ", p.Times, p.Name.c_str(), p.Peak);
        what += part;
      }
      char total[64];
      std::snprintf(total, sizeof total, "%.3f of full scale, above %.2f", sum(loudest), LoudestMomentLimit);
      fail("the loudest moment clips (" + what + "): " + total);
    }
  }

  // Interface: every picture the script names is declared and exists, every font is described.
  const std::string* ui = c.Interface.empty() ? nullptr : ResolveText(P, Generic, c.Interface);
  if (!ui) {
    fail("the interface script is in neither pack");
  } else {
    // Stays empty without a font description, and each font the script names is then reported.
    std::set<std::string> described;
    if (fonts)
      for (const FontScan& f : ScanFontDescription(*fonts)) described.insert(f.Surface);
    // A set, so a picture the script uses many times is reported once.
    std::set<std::string> pictures;
    for (const std::string& line : TextLines(*ui)) {
      std::vector<std::string> w = Words(line);
      if (w.size() < 2) continue;
      std::string key = Lower(w[0]);
      // [images] may name several pictures, so all words after the key are taken; the keys below
      // give one picture each.
      if (key == "[images]") pictures.insert(w.begin() + 1, w.end());
      for (const char* k : {"[windowsurfname]", "[editcursor]", "[listimage]", "[listupbutton]", "[listdownbutton]",
                            "[listcursorimage]", "[listtrackimage]"})
        if (key == k) pictures.insert(w[1]);
      if ((key == "[font]" || key == "[listfont]") && !described.count(w[1]))
        fail(c.Interface + " names the font \"" + w[1] + "\", which no description holds");
    }
    for (const std::string& name : pictures) {
      const ImageTag* t = c.FindImage(name);
      if (!t || !ResolveImage(P, Generic, t->FileName))
        fail(c.Interface + " names the picture \"" + name + "\", which is not declared or does not exist");
    }
  }

  if (c.Ints.empty()) fail("no bonus rules");
  // The generic pack is not asked, since its preview would show another board.
  if (!c.Preview.empty() && !P.FindImage(c.Preview)) fail("the preview must be in the pack itself");
  if (c.BoardName.empty()) fail("no board name");
  return out;
}

// A pack that takes a picture from the generic pack agrees with it of itself, so only a pack with
// a copy of its own can differ. Every pack must hold InfoCard.xml, and one whose card does not
// declare the surface is left out of the comparison.
Problems CheckAcrossPacks(const std::vector<const Pack*>& Packs, const Pack& Generic) {
  Problems out;
  for (const char* name : {"MouseCursor", "MousePicture"}) {
    std::set<std::string> sizes;
    for (const Pack* p : Packs) {
      InfoCard c = ParseInfoCard(*p->FindText("InfoCard.xml"));
      if (const ImageTag* t = c.FindImage(name))
        if (const Image* i = ResolveImage(*p, Generic, t->FileName)) sizes.insert(Size(*i));
    }
    if (sizes.size() > 1) out.push_back(std::string("\"") + name + "\" has different sizes in different packs");
  }
  return out;
}

} // namespace skin
