/*
 * Converts colours between the VB byte order and 0xRRGGBB, and maps them to and from the 56
 * palette indexes. The table is kept in 0xRRGGBB form, so lookups convert on the way in or out.
 */
#include "platform/xl/Palette.h"

namespace quorvel::xl {

namespace {
// 0xRRGGBB, index 1 first.
constexpr int kPalette[56] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
                              0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
                              0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
                              0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
                              0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
                              0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
                              0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
} // namespace

int ToRRGGBB(int rgb)
{
    // Swaps the outer two bytes and leaves green in the middle: 0xFF8000 becomes 0x0080FF.
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

int FromRRGGBB(int rrggbb)
{
    return ToRRGGBB(rrggbb); // the swap is its own inverse
}

int PaletteColor(int colorIndex)
{
    if (colorIndex < 1 || colorIndex > 56)
        return -1;
    return FromRRGGBB(kPalette[colorIndex - 1]);
}

int NearestColorIndex(int rgb)
{
    const int v = ToRRGGBB(rgb);
    int best = 1;
    long bestDist = -1;
    for (int i = 0; i < 56; ++i) {
        const int p = kPalette[i];
        const long dr = ((p >> 16) & 0xFF) - ((v >> 16) & 0xFF);
        const long dg = ((p >> 8) & 0xFF) - ((v >> 8) & 0xFF);
        const long db = (p & 0xFF) - (v & 0xFF);
        const long d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index when entries tie: 0x0000FF stands at 5 and
        // at 32, and 5 is returned.
        if (bestDist < 0 || d < bestDist) {
            bestDist = d;
            best = i + 1;
        }
        // An exact match cannot be bettered, so the search ends.
        if (d == 0)
            break;
    }
    return best;
}

} // namespace quorvel::xl
