#pragma once
// Form layouts are given in twips; the screen has 15 twips to a pixel at 96 dpi.
#include <QRect>

namespace kavro {

constexpr int TwipsPerPixel = 15;
constexpr int Px(int twips)
{
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}
inline QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

}  // namespace kavro
