// How colours become palette indices: the nearest entry, the tie rule that
// keeps an index where it is as good as any, and the always-bright range.

#include "tools/skin/skin_colours.h"

#include <array>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "tests/tools/skin_fixtures.h"

namespace tervok {
namespace {

using testing::programColours;

// 255 is a pink that none of these colours is near: it is never among the equals.
TEST(MatchColour, TakesTheNearestColourAndTheLowestIndexOfATie) {
    struct Case {
        std::uint8_t red, green, blue;
        int index;
        bool exact;
    } cases[] = {
        {0, 0, 0, 0, true},         // also entry 48: the lower index
        {255, 255, 255, 224, true}, // the first of nineteen whites, not 254
        {215, 0, 0, 250, true},     // 53 widened is 215
        {12, 12, 12, 1, true},      // 3 widened is 12, not 3 << 2 alone
        {254, 1, 1, 251, false},    // 3 off the pure red of 251
        {6, 6, 6, 191, false},      // (4, 8, 4) is nearer than black
        {128, 128, 128, 8, false},  {100, 50, 200, 213, false},
        {255, 0, 255, 144, false},  {0, 90, 0, 55, false}, // as near to 187
        {0, 0, 56, 221, false},                            // as near to 222
        {10, 10, 10, 1, false},                            // as near to 32 and 223
    };
    for (const Case& c : cases) {
        const PaletteMatch match = matchColour(c.red, c.green, c.blue, 255, false, Palette);
        EXPECT_EQ(match.index, c.index) << int(c.red) << " " << int(c.green) << " " << int(c.blue);
        EXPECT_EQ(match.exact, c.exact) << int(c.red) << " " << int(c.green) << " " << int(c.blue);
    }
}

TEST(MatchColour, KeepsAnIndexAmongEqualsInItsPlace) {
    struct Case {
        std::uint8_t red, green, blue;
        std::uint8_t current;
        bool noFullbright;
        int index;
        bool exact;
    } cases[] = {
        {255, 255, 255, 254, false, 254, true}, // white at 254 stays at 254, not 224
        {255, 255, 255, 233, false, 233, true}, // nor does 233 move
        {255, 255, 255, 15, false, 224, true},  // a newly painted white: the lowest
        {0, 0, 0, 48, false, 48, true},         // black at 48 stays
        {0, 0, 0, 7, false, 0, true},           // the lowest black
        {0, 90, 0, 187, false, 187, false},     // equally near 55 and 187: 187 stays
        {0, 90, 0, 3, false, 55, false},        // else the lower
        // Keeping out of the always-bright range: only a pixel that changes.
        {255, 255, 255, 240, true, 240, true},
        {255, 255, 255, 15, true, 15, false}, // the nearest below 224 is where it is
        {215, 0, 0, 250, true, 250, true},
        {215, 0, 0, 3, true, 79, false},
    };
    for (const Case& c : cases) {
        const PaletteMatch match =
            matchColour(c.red, c.green, c.blue, c.current, c.noFullbright, Palette);
        const std::string what = std::to_string(c.red) + " " + std::to_string(c.green) + " " +
                                 std::to_string(c.blue) + " at " + std::to_string(c.current) +
                                 (c.noFullbright ? " without fullbright" : "");
        EXPECT_EQ(match.index, c.index) << what;
        EXPECT_EQ(match.exact, c.exact) << what;
        if (c.noFullbright && match.index != c.current) {
            EXPECT_LT(match.index, FirstFullbright) << what;
        }
    }
}

std::vector<PngColour> asPngColours(const std::vector<std::uint8_t>& bytes) {
    std::vector<PngColour> colours;
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
        colours.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
    }
    return colours;
}

TEST(PaletteMatches, OnlyTheProgramsColoursWidened) {
    EXPECT_TRUE(paletteMatches(asPngColours(programColours()), Palette));
    // A paint program may keep only the entries up to the last one used.
    EXPECT_TRUE(paletteMatches(asPngColours(programColours(16)), Palette));

    std::vector<PngColour> oneOff = asPngColours(programColours());
    oneOff[200].blue ^= 1;
    EXPECT_FALSE(paletteMatches(oneOff, Palette));

    // Six bits shifted up but not widened: 63 gives 252 instead of 255.
    std::vector<PngColour> shifted;
    for (const PaletteEntry& entry : Palette.entries) {
        shifted.push_back({std::uint8_t(entry.red << 2), std::uint8_t(entry.green << 2),
                           std::uint8_t(entry.blue << 2)});
    }
    EXPECT_FALSE(paletteMatches(shifted, Palette));
    EXPECT_FALSE(paletteMatches({}, Palette));
}

PngImage indexedImage(std::vector<std::uint8_t> indices, std::vector<std::uint8_t> colours) {
    PngImage image;
    image.width = static_cast<int>(indices.size());
    image.height = 1;
    image.indexed = true;
    image.palette = asPngColours(colours);
    image.pixels = std::move(indices);
    return image;
}

TEST(ImageToSkinPixels, KeepsTheIndicesOfTheProgramsPalette) {
    // 48 is black and 254 white like lower entries: taken as colours they
    // would become 0 and 224.
    const PngImage image = indexedImage({48, 254, 0, 224, 17}, programColours());
    std::uint8_t skin[5] = {};
    const SkinChanges changes = imageToSkinPixels(image, false, Palette, skin);
    EXPECT_EQ(changes.changed, 4);
    EXPECT_EQ(changes.inexact, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(skin, skin + 5), image.pixels);

    // Without fullbright: 254 and 224 were not there before, so they move
    // below 224; a 254 that was there stays.
    std::uint8_t kept[5] = {48, 254, 0, 100, 17};
    imageToSkinPixels(image, true, Palette, kept);
    EXPECT_EQ(kept[1], 254);
    std::uint8_t moved[5] = {};
    imageToSkinPixels(image, true, Palette, moved);
    EXPECT_LT(moved[1], FirstFullbright);
    EXPECT_LT(moved[3], FirstFullbright);
    EXPECT_EQ(moved[0], 48);
}

TEST(ImageToSkinPixels, MapsTheColoursOfAnotherPalette) {
    // Entry 0 white, 1 off the palette, 2 the red of 250.
    const PngImage image = indexedImage({0, 1, 2, 1, 0}, {255, 255, 255, 0, 90, 0, 215, 0, 0});
    std::uint8_t skin[5] = {};
    const SkinChanges changes = imageToSkinPixels(image, false, Palette, skin);
    EXPECT_EQ(changes.changed, 5);
    EXPECT_EQ(changes.inexact, 2);
    const std::vector<std::uint8_t> expected = {224, 55, 250, 55, 224};
    EXPECT_EQ(std::vector<std::uint8_t>(skin, skin + 5), expected);
}

TEST(ImageToSkinPixels, MapsRgbaIgnoringAlpha) {
    PngImage image;
    image.width = 3;
    image.height = 1;
    image.pixels = {215, 0, 0, 0, 6, 6, 6, 255, 255, 255, 255, 17};
    std::uint8_t skin[3] = {};
    const SkinChanges changes = imageToSkinPixels(image, false, Palette, skin);
    EXPECT_EQ(changes.changed, 3);
    EXPECT_EQ(changes.inexact, 1);
    const std::vector<std::uint8_t> expected = {250, 191, 224};
    EXPECT_EQ(std::vector<std::uint8_t>(skin, skin + 3), expected);
}

// The import remembers the colours it has matched. Many pixels of few and of
// many colours (more than it keeps), over pixels holding whites that tie and
// the always-bright indices: each pixel takes what matching it alone gives.
TEST(ImageToSkinPixels, RepeatedColoursTakeTheMatchOfEachPixelAlone) {
    std::mt19937 random(20261226);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    std::vector<std::array<std::uint8_t, 3>> colours;
    for (int i = 0; i < 9000; ++i) {
        colours.push_back({static_cast<std::uint8_t>(pick(0, 255)),
                           static_cast<std::uint8_t>(pick(0, 255)),
                           static_cast<std::uint8_t>(pick(0, 255))});
    }
    colours.push_back({255, 255, 255}); // the white of 224 to 241 and 254
    for (const bool noFullbright : {false, true}) {
        for (const int palette : {12, 9001}) { // colours in use: few, then many
            PngImage image;
            image.width = 300;
            image.height = 200;
            std::vector<std::uint8_t> skin(300 * 200), expected(skin.size());
            for (std::size_t i = 0; i < skin.size(); ++i) {
                const auto& c = colours[static_cast<std::size_t>(pick(0, palette - 1))];
                const std::array<std::uint8_t, 3> colour = pick(0, 9) == 0 ? colours.back() : c;
                image.pixels.insert(image.pixels.end(), {colour[0], colour[1], colour[2], 255});
                skin[i] = static_cast<std::uint8_t>(pick(0, 2) == 0 ? pick(224, 255) : pick(0, 255));
                expected[i] = matchColour(colour[0], colour[1], colour[2], skin[i], noFullbright,
                                          Palette)
                                  .index;
            }
            imageToSkinPixels(image, noFullbright, Palette, skin.data());
            EXPECT_EQ(skin, expected) << "noFullbright " << noFullbright << ", colours " << palette;
        }
    }
}

TEST(FirstIndexPastPalette, FindsThePixelThatNoEntryColours) {
    EXPECT_EQ(firstIndexPastPalette(indexedImage({0, 1, 2, 3}, {1, 2, 3, 4, 5, 6})), 2);
    EXPECT_EQ(firstIndexPastPalette(indexedImage({1, 0, 1}, {1, 2, 3, 4, 5, 6})), -1);
    PngImage rgba;
    rgba.width = 1;
    rgba.height = 1;
    rgba.pixels = {9, 9, 9, 255};
    EXPECT_EQ(firstIndexPastPalette(rgba), -1);
}

} // namespace
} // namespace tervok
