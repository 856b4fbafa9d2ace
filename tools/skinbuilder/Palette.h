// The one palette of the default skin: a night-blue board, pearl pieces and warm gold light.
#pragma once
#include "skinbuilder/Raster.h"

namespace skin::palette {

inline constexpr Rgb Night = Hex(0x0A0F24);      // the deepest background
inline constexpr Rgb Dusk = Hex(0x17224A);       // background glow
inline constexpr Rgb FrameDark = Hex(0x1A2550);  // window frame, shaded side
inline constexpr Rgb FrameLight = Hex(0x34478A); // window frame, lit side
inline constexpr Rgb Rim = Hex(0x9DB2F0);        // bright edge highlights
inline constexpr Rgb Bed = Hex(0x0E1532);        // the recess the cells sit in
inline constexpr Rgb CellTop = Hex(0x24336A);    // cell socket, upper part
inline constexpr Rgb CellBottom = Hex(0x18234C); // cell socket, lower part
inline constexpr Rgb Pearl = Hex(0xF6F3EC);      // pieces
inline constexpr Rgb PearlShade = Hex(0xB8BED2);
inline constexpr Rgb Ink = Hex(0x10162E);        // outlines on light art
inline constexpr Rgb Gold = Hex(0xF2C66D);       // accents, waiting ports
inline constexpr Rgb GoldLight = Hex(0xFFE9B0);
inline constexpr Rgb Ember = Hex(0xFF4D5E);      // refused ports
inline constexpr Rgb Ice = Hex(0x8FE6FF);        // glows of the effects
inline constexpr Rgb White = Hex(0xFFFFFF);

} // namespace skin::palette
