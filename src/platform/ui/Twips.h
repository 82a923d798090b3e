#pragma once

#include <QWidget>
#include <cmath>

namespace quorvel::ui {

// Window coordinates are given in twips; the screen has 15 twips to a pixel.
inline constexpr int TwipsPerPixel = 15;

inline int twipsToPixels(double twips)
{
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}
inline int pixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

// A control's position and size in twips, relative to its parent.
inline int leftTwips(const QWidget* w)
{
    return pixelsToTwips(w->x());
}
inline int topTwips(const QWidget* w)
{
    return pixelsToTwips(w->y());
}
inline int widthTwips(const QWidget* w)
{
    return pixelsToTwips(w->width());
}
inline int heightTwips(const QWidget* w)
{
    return pixelsToTwips(w->height());
}

inline void moveTwips(QWidget* w, double left, double top, double width, double height)
{
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}
inline void moveTwips(QWidget* w, double left, double top)
{
    w->move(twipsToPixels(left), twipsToPixels(top));
}

} // namespace quorvel::ui
