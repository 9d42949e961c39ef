// The colour-index palette: fixed rows, the hue rule with its one
// exception, the greys and the white rows, and the packing as COLORREF.
#include <gtest/gtest.h>

#include "TVRAcadUtils.h"

namespace {

COLORREF Pack(int r, int g, int b)
{
    return static_cast<COLORREF>(r | (g << 8) | (b << 16));
}

// 0xRRGGBB as written in colour tables, to the 0x00BBGGRR of a COLORREF.
COLORREF FromRrggbb(unsigned int rrggbb)
{
    return Pack((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF);
}

// The hue rule for indices 10..249, worked in exact integers: channels are
// kept in eighths (a pale colour starts at 127.5 and steps by quarters) and
// shade factors in twentieths; halves round upward.
COLORREF HueRule(int index)
{
    const int n = index - 10;
    const int hue = n / 10, shade = (n % 10) / 2, pale = n % 2;
    const int sector = hue / 4, step = hue % 4;
    const int lo8 = pale ? 1020 : 0;                     // 127.5 * 8
    const int rise8 = lo8 + (2040 - lo8) * step / 4;     // exact: (2040 - lo8) is a multiple of 4
    const int fall8 = 2040 - (2040 - lo8) * step / 4;
    const int full8 = 2040;
    int c8[3];
    switch (sector) {
    case 0: c8[0] = full8; c8[1] = rise8; c8[2] = lo8; break;
    case 1: c8[0] = fall8; c8[1] = full8; c8[2] = lo8; break;
    case 2: c8[0] = lo8; c8[1] = full8; c8[2] = rise8; break;
    case 3: c8[0] = lo8; c8[1] = fall8; c8[2] = full8; break;
    case 4: c8[0] = rise8; c8[1] = lo8; c8[2] = full8; break;
    default: c8[0] = full8; c8[1] = lo8; c8[2] = fall8; break;
    }
    const int factor20[] = {20, 13, 10, 6, 3};
    int c[3];
    for (int i = 0; i < 3; ++i) {
        // value = c8 * f20 / 160; round half up = floor((2 * c8 * f20 + 160) / 320)
        c[i] = (2 * c8[i] * factor20[shade] + 160) / 320;
    }
    return Pack(c[0], c[1], c[2]);
}

TEST(AciPalette, RowsGivenByValue)
{
    const struct {
        int index;
        unsigned int rrggbb;
    } rows[] = {
        {1, 0xFF0000},   {2, 0xFFFF00},   {3, 0x00FF00},   {4, 0x00FFFF},   {5, 0x0000FF},
        {6, 0xFF00FF},   {7, 0xFFFFFF},   {8, 0x808080},   {9, 0xC0C0C0},   {10, 0xFF0000},
        {11, 0xFF8080},  {12, 0xA60000},  {13, 0xA65353},  {17, 0x4D2626},  {20, 0xFF4000},
        {21, 0xFF9F80},  {22, 0xA62900},  {37, 0x4D3926},  {39, 0x261D13},  {112, 0x00A640},
        {249, 0x261318}, {250, 0x545454}, {251, 0x767676}, {252, 0x989898}, {253, 0xBBBBBB},
        {254, 0xDDDDDD}, {255, 0xFFFFFF}, {256, 0xFFFFFF}, {257, 0xFFFFFF}, {258, 0xFFFFFF},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TVRAcadUtils::AciToRgb(row.index), FromRrggbb(row.rrggbb)) << "index " << row.index;
}

TEST(AciPalette, CommonColoursAsColorref)
{
    EXPECT_EQ(TVRAcadUtils::AciToRgb(1), 0x0000FFu);
    EXPECT_EQ(TVRAcadUtils::AciToRgb(7), 0xFFFFFFu);
    EXPECT_EQ(TVRAcadUtils::AciToRgb(8), 0x808080u);
    EXPECT_EQ(TVRAcadUtils::AciToRgb(250), 0x545454u);
    EXPECT_EQ(TVRAcadUtils::AciToRgb(256), 0xFFFFFFu);
    EXPECT_EQ(TVRAcadUtils::AciToRgb(112), 0x40A600u);
}

TEST(AciPalette, HueRowsFollowTheRuleExceptIndex112)
{
    for (int index = 10; index <= 249; ++index) {
        if (index == 112) {
            EXPECT_EQ(HueRule(index), FromRrggbb(0x00A653));
            EXPECT_EQ(TVRAcadUtils::AciToRgb(index), FromRrggbb(0x00A640));
            continue;
        }
        EXPECT_EQ(TVRAcadUtils::AciToRgb(index), HueRule(index)) << "index " << index;
    }
}

TEST(AciPalette, IndicesWithoutARowGiveWhite)
{
    for (int index : {0, -1, 259, 1000})
        EXPECT_EQ(TVRAcadUtils::AciToRgb(index), 0xFFFFFFu) << "index " << index;
}

}  // namespace
