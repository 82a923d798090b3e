#pragma once

#include <QString>

namespace quorvel {

inline constexpr int kVersionMajor = 7;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 0;

// "Version 7.0.0": the version text of the splash and About windows.
QString VersionText();

// The folder the program runs from, where the guide and the licence text lie.
QString ProgramFolder();

// Window coordinates in the settings store and in fixed window sizes are twips, 15 to a pixel.
constexpr int TwipsToPixels(double twips)
{
    return static_cast<int>(twips / 15.0);
}
constexpr int PixelsToTwips(int pixels)
{
    return pixels * 15;
}

} // namespace quorvel
