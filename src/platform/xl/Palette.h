#pragma once

namespace quorvel::xl {

// Colours are VB RGB values: red + green * 256 + blue * 65536.
constexpr int RGB(int r, int g, int b)
{
    return r + g * 256 + b * 65536;
}

// Excel's default palette: colour index 1 to 56 -> RGB value; -1 for an index outside it.
int PaletteColor(int colorIndex);
// The palette index of an RGB value: the exact entry, or else the nearest one.
int NearestColorIndex(int rgb);
// Between VB RGB values and the 0xRRGGBB form of file formats.
int ToRRGGBB(int rgb);
int FromRRGGBB(int rrggbb);

} // namespace quorvel::xl
