// Indexes over the board tables and the occupancy lists, so that every rule visits only what it needs.
#pragma once
#include <bitset>
#include <cstdint>
#include <span>
#include <vector>

#include "game/State.h"

// One end of a connect record seen from its own cell.
struct TEnd {
  int32_t Partner;
  uint8_t Port;
  uint8_t PartnerPort;
};

// Builds the indexes of the tables and of the occupancy lists; called when a skin is read.
void IndexBoard();
// Rebuilds the cell-to-slot index after the occupancy lists were replaced whole.
void IndexOccupancy();
/* Reads again what changed behind the indexes' back: a table of another length, occupancy lists of
   another length, a renamed type. A rule calls it on entry; the queries after it trust the indexes. */
void CheckIndexes();

// ---- Checked queries and changes ----

// The cell's first slot in the occupancy lists, -1 when it is free.
int32_t OccupiedSlot(int32_t Frag);
// Appends a cell to the three occupancy lists.
void AppendOccupied(int32_t Frag, int32_t Type, int32_t Link);
// Removes slot Index from the three occupancy lists.
void RemoveOccupied(int32_t Index);

// ---- Queries trusting the last CheckIndexes ----

// OccupiedSlot.
int32_t SlotOf(int32_t Frag);
// The ends of connect records naming the cell: in table order, end 1 before end 2 of one record.
std::span<const TEnd> EndsOf(int32_t Frag);
// FragAtPoint of the piece's position (its cell when it stands on its anchor).
int32_t CellOfFishka(int32_t Fishka);
// True when the type's name holds the decimal text of the port.
bool TypeHasPort(int32_t FishkaType, uint8_t Port);
// The ports of the type, nullptr for no type.
const std::bitset<256>* PortsOf(int32_t FishkaType);

// Marks of cells visited by one walk; Begin forgets every mark at once.
class TCellMarks {
public:
  void Begin();
  // Marks the cell; false when it was marked already.
  bool Mark(int32_t Frag);
  bool Marked(int32_t Frag) const;

private:
  std::vector<uint32_t> Stamp;
  std::vector<int32_t> Outside;  // marked cells beyond the board's range
  uint32_t Current = 0;
};
