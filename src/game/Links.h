// Links of matching facing ports: ids, colours, sizes, the closed-link test and the port lights.
#pragma once
#include <cstdint>
#include <string>

// Colours of links (0x00BBGGRR) by colour index 1 to 7; entry 0 is no colour.
inline constexpr uint32_t LinkColorTable[8] = {0,        0xFF0000, 0x00FF00, 0x0000FF,
                                               0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFFFFFF};

// Entries of LinkSizes and LinkColors: 160, or more on boards of 160 cells or more.
int32_t LinkTableSize();
// True when the type's name holds the decimal text of the port.
bool FishkaTypeHasPort(int32_t FishkaType, const std::string& PortText);
// The smallest id from 1 that no occupied cell holds.
int32_t NewLinkId();
// Gives Id to the cell and to every cell reachable through matched neighbours that does not hold it yet.
void FloodLink(int32_t Frag, int32_t Id);
// Occupies the free cell with the type and joins it to the largest matching link, or starts a new link.
void AttachFishka(int32_t Frag, int32_t FishkaType);
// Frees the held piece's cell (the piece still at its anchor) and splits its link into the parts left.
void DetachHeldFishka();
// Recounts LinkSizes and the Link of every piece but the held one.
void RecountLinks();
// The colour index (1 to 7) used by the fewest pieces, for a new or split-off link.
int32_t ChooseLinkColor(int32_t Id);
// True when every port of the cell's link that faces a cell meets its partner; fills ClosedFrags.
bool IsLinkClosed(int32_t Frag, const std::string& Port);
// Rebuilds Level.Lights.
void ComputeLights();
// Removes the cells under the piece from the occupancy lists; the piece record stays.
void TakeFishka(int32_t Fishka);
// Removes the piece record; later pieces move down one index.
void DeleteFishka(int32_t Fishka);
