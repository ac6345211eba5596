#include "screen/palette.h"

#include <gtest/gtest.h>

namespace tervok {
namespace {

struct EntryCase {
    int index;
    PaletteEntry expected;
};

// The fixed colours the program relies on, and a sample across the table's
// rows so that a shifted or dropped row shows.
constexpr EntryCase Entries[] = {
    {0, {0, 0, 0}},      // the cleared frame
    {15, {58, 58, 58}},  // text, cursor, spin marker
    {250, {53, 0, 0}},   // wireframe and skin-vertex dots
    {254, {63, 63, 63}}, // vertex dots, first painting colour
    {255, {39, 22, 20}}, // the last entry, picked beyond the bar
    {1, {3, 3, 3}},      {16, {3, 2, 1}},     {47, {34, 34, 50}},  {48, {0, 0, 0}},
    {111, {63, 60, 6}},  {128, {42, 34, 40}}, {143, {3, 1, 1}},    {176, {27, 32, 30}},
    {192, {63, 60, 6}},  {208, {0, 0, 63}},   {223, {2, 2, 3}},    {242, {49, 48, 13}},
    {244, {31, 47, 63}}, {247, {25, 0, 0}},   {252, {63, 60, 36}}, {253, {63, 61, 49}},
};

TEST(Palette, HoldsTheBuiltInColours) {
    for (const EntryCase& c : Entries) {
        const PaletteEntry& e = Palette.entries[c.index];
        EXPECT_EQ(e.red, c.expected.red) << "entry " << c.index;
        EXPECT_EQ(e.green, c.expected.green) << "entry " << c.index;
        EXPECT_EQ(e.blue, c.expected.blue) << "entry " << c.index;
    }
}

TEST(Palette, EveryValueFitsInSixBits) {
    for (const PaletteEntry& e : Palette.entries) {
        EXPECT_LE(e.red, 63);
        EXPECT_LE(e.green, 63);
        EXPECT_LE(e.blue, 63);
    }
}

TEST(Palette, WideningSpansTheFullEightBits) {
    EXPECT_EQ(widenColour(0), 0);
    EXPECT_EQ(widenColour(63), 255);
    EXPECT_EQ(widenColour(32), 130); // 32 × 255 / 63 = 129.5
    EXPECT_EQ(widenColour(58), 235); // the text grey: 58 × 255 / 63 = 234.8
    for (int six = 1; six < 64; ++six) {
        EXPECT_GT(widenColour(static_cast<std::uint8_t>(six)),
                  widenColour(static_cast<std::uint8_t>(six - 1)));
    }
}

} // namespace
} // namespace tervok
