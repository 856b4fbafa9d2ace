#include "skinbuilder/DemoScript.h"

#include <stdexcept>

namespace skin {

namespace {

class Recorder {
public:
  explicit Recorder(const Board& B) : B_(B) {}
  // Slot Num of the birth plan: type Fish (by name) on cell (Col, Row).
  void Plan(int Time, const std::string& Fish, int Col, int Row, int Num) {
    Line(Time, "<NextBornFish fish=\"" + std::to_string(TypeIndex(Fish)) + "\" frag=\"" +
                   std::to_string(CellAt(Col, Row)) + "\" num=\"" + std::to_string(Num) + "\"");
  }
  void Born(int Time) { Line(Time, "<BornFishkas"); }
  // To the centre of the cell, where the game finds it again.
  void MoveTo(int Time, int Col, int Row) {
    const int C = CellAt(Col, Row);
    const Pt A = B_.Anchor(C);
    At_ = "x=\"" + std::to_string(A.X + B_.ImageSize.X / 2) + "\" y=\"" + std::to_string(A.Y + B_.ImageSize.Y / 2) + "\"";
    Line(Time, "<MouseMove " + At_);
  }
  void Click(int Time, const char* Button) {
    Line(Time, std::string("<Mouse") + Button + "Down " + At_);
    Line(Time + 100, std::string("<Mouse") + Button + "Up " + At_);
  }
  std::string Text() const { return Text_; }

private:
  // Cells are laid out column by column, 9 to a column.
  int CellAt(int Col, int Row) const {
    const int C = 9 * Col + Row;
    if (Row < 0 || Row >= 9 || C < 0 || C >= static_cast<int>(B_.Cells.size())) throw std::runtime_error("demo: no such cell");
    return C;
  }
  int TypeIndex(const std::string& Name) const {
    for (size_t I = 0; I < B_.Types.size(); ++I)
      if (B_.Types[I].Name == Name) return static_cast<int>(I);
    throw std::runtime_error("demo: no piece type \"" + Name + "\"");
  }
  void Line(int Time, const std::string& Head) {
    Text_ += Head + " time=\"" + std::to_string(Time) + "\" />\r\n";
  }
  const Board& B_;
  std::string Text_;
  std::string At_ = "x=\"0\" y=\"0\"";
};

} // namespace

// Port 1 faces up, 4 down; turning goes clockwise, so "2" becomes "4" in two turns. Every piece
// faces free inner cells until the last put, so only that one closes a link.
std::string DemoText(const Board& B) {
  Recorder R(B);
  R.Plan(0, "1", 4, 4, 0);
  R.Plan(0, "2", 6, 4, 1);
  R.Plan(0, "5", 2, 4, 2);
  R.Born(100);
  R.MoveTo(600, 2, 4);
  R.Click(1000, "L");  // take the "5"
  R.MoveTo(1600, 3, 4);
  R.Plan(1700, "1", 1, 2, 0);
  R.Plan(1700, "4", 8, 6, 1);
  R.Plan(1700, "6", 9, 5, 2);
  R.Click(2000, "L");  // put it beside nothing: three pieces are born
  R.MoveTo(2600, 6, 4);
  R.Click(3000, "L");  // take the "2"
  R.Click(3500, "R");
  R.Click(4000, "R");  // now "4"
  R.MoveTo(4600, 4, 3);
  R.Click(5000, "L");  // above the "1": the link closes
  R.MoveTo(8000, 4, 3);  // time to read the last hint
  return R.Text();
}

} // namespace skin
