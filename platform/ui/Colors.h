#pragma once
// The platform's colour integers: 0x00BBGGRR for plain colours, and system colours
// (0xFF000000 | index) that follow the desktop palette. Named constants as the forms use
// them (clNavy, clBtnFace, ...); ColorFromBGR converts either kind to a QColor.

#include <QColor>
#include <cstdint>

namespace zalp {

using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
                 clMoneyGreen = 0xC0DCC0, clSkyBlue = 0xF0CAA6, clCream = 0xF0FBFF,
                 clMedGray = 0xA4A0A0;

constexpr TColor clSystemColor = 0xFF000000;
constexpr TColor clWindow = clSystemColor | 5, clWindowText = clSystemColor | 8,
                 clHighlight = clSystemColor | 13, clHighlightText = clSystemColor | 14,
                 clBtnFace = clSystemColor | 15, clBtnShadow = clSystemColor | 16,
                 clGrayText = clSystemColor | 17, clBtnText = clSystemColor | 18,
                 clInfoBk = clSystemColor | 24, clInfoText = clSystemColor | 23;

QColor ColorFromBGR(TColor bgr);
TColor ColorToBGR(const QColor& c);

} // namespace zalp
