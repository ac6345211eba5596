// Where each skin lies in the file, and how colours become palette indices.

#include "tools/skin/skin_transfer.h"

#include <gtest/gtest.h>

#include "tests/tools/skin_fixtures.h"

namespace tervok {
namespace {

using testing::programColours;

TEST(SkinPixelsOffset, StepsOverEachSkinAndItsGroupWord) {
    struct Case {
        std::int32_t width, height, skin;
        std::int64_t offset;
    } cases[] = {
        {200, 200, 1, 88},                             // after the header and the first group word
        {200, 200, 2, 40092},                          // 88 + 40,000 pixels + the next group word
        {200, 200, 3, 80096}, {16, 260, 2, 88 + 4164}, // a skin taller than the screen counts whole
        {0, 7, 3, 96},                                 // empty skins still have their group words
    };
    for (const Case& c : cases) {
        ModelHeader header;
        header.Skinwidth = c.width;
        header.Skinheight = c.height;
        EXPECT_EQ(skinPixelsOffset(header, c.skin), c.offset)
            << c.width << "x" << c.height << " skin " << c.skin;
    }
}

TEST(NearestPaletteEntry, TakesTheNearestColourAndTheLowestIndexOfATie) {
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
        const PaletteMatch match = nearestPaletteEntry(c.red, c.green, c.blue, Palette);
        EXPECT_EQ(match.index, c.index) << int(c.red) << " " << int(c.green) << " " << int(c.blue);
        EXPECT_EQ(match.exact, c.exact) << int(c.red) << " " << int(c.green) << " " << int(c.blue);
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
    EXPECT_EQ(imageToSkinPixels(image, Palette, skin), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(skin, skin + 5), image.pixels);
}

TEST(ImageToSkinPixels, MapsTheColoursOfAnotherPalette) {
    // Entry 0 white, 1 off the palette, 2 the red of 250.
    const PngImage image = indexedImage({0, 1, 2, 1, 0}, {255, 255, 255, 0, 90, 0, 215, 0, 0});
    std::uint8_t skin[5] = {};
    EXPECT_EQ(imageToSkinPixels(image, Palette, skin), 2);
    const std::vector<std::uint8_t> expected = {224, 55, 250, 55, 224};
    EXPECT_EQ(std::vector<std::uint8_t>(skin, skin + 5), expected);
}

TEST(ImageToSkinPixels, MapsRgbaIgnoringAlpha) {
    PngImage image;
    image.width = 3;
    image.height = 1;
    image.pixels = {215, 0, 0, 0, 6, 6, 6, 255, 255, 255, 255, 17};
    std::uint8_t skin[3] = {};
    EXPECT_EQ(imageToSkinPixels(image, Palette, skin), 1);
    const std::vector<std::uint8_t> expected = {250, 191, 224};
    EXPECT_EQ(std::vector<std::uint8_t>(skin, skin + 3), expected);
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
