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

// Shared by the tests: its cells' lists, once made, stay as they are.
NearestColours& programNearest() {
    static NearestColours nearest = nearestColoursOf(Palette);
    return nearest;
}

// The search the import's grid stands in for: all 256 distances measured,
// the lowest of the nearest taken unless the current index is as near.
PaletteMatch plainMatch(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                        std::uint8_t current, bool noFullbright) {
    int distances[256];
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& entry = Palette.entries[i];
        const int r = red - widenColour(entry.red);
        const int g = green - widenColour(entry.green);
        const int b = blue - widenColour(entry.blue);
        distances[i] = r * r + g * g + b * b;
    }
    auto nearestBelow = [&](int end) {
        int best = 0;
        for (int i = 1; i < end; ++i) {
            best = distances[i] < distances[best] ? i : best;
        }
        best = distances[current] == distances[best] ? current : best;
        return PaletteMatch{static_cast<std::uint8_t>(best), distances[best] == 0};
    };
    const PaletteMatch any = nearestBelow(256);
    return any.index == current || !noFullbright ? any : nearestBelow(FirstFullbright);
}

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
        const PaletteMatch match =
            matchColour(c.red, c.green, c.blue, 255, false, programNearest());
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
            matchColour(c.red, c.green, c.blue, c.current, c.noFullbright, programNearest());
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
                skin[i] =
                    static_cast<std::uint8_t>(pick(0, 2) == 0 ? pick(224, 255) : pick(0, 255));
                expected[i] =
                    plainMatch(colour[0], colour[1], colour[2], skin[i], noFullbright).index;
            }
            imageToSkinPixels(image, noFullbright, Palette, skin.data());
            EXPECT_EQ(skin, expected) << "noFullbright " << noFullbright << ", colours " << palette;
        }
    }
}

// A picture for the import: its colours and the indices its pixels had.
struct Picture {
    const char* name;
    std::vector<std::array<std::uint8_t, 3>> colours;
    std::vector<std::uint8_t> before;
};

std::array<std::uint8_t, 3> entryColour(int index) {
    const PaletteEntry& entry = Palette.entries[index];
    return {widenColour(entry.red), widenColour(entry.green), widenColour(entry.blue)};
}

std::vector<Picture> searchPictures() {
    std::mt19937 random(20270104);
    auto pick = [&](int lo, int hi) {
        return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(lo, hi)(random));
    };
    std::vector<Picture> pictures(5);
    Picture& noise = pictures[0];
    noise.name = "random colours";
    for (int i = 0; i < 60000; ++i) {
        noise.colours.push_back({pick(0, 255), pick(0, 255), pick(0, 255)});
        noise.before.push_back(pick(0, 255));
    }
    // Every entry's own colour over every index a pixel may have had.
    Picture& exact = pictures[1];
    exact.name = "exact palette colours";
    for (int entry = 0; entry < 256; ++entry) {
        for (int before = 0; before < 256; ++before) {
            exact.colours.push_back(entryColour(entry));
            exact.before.push_back(static_cast<std::uint8_t>(before));
        }
    }
    // The colour halfway between two entries, over either of them and others.
    Picture& ties = pictures[2];
    ties.name = "ties";
    for (int a = 0; a < 256; ++a) {
        for (int b = a + 1; b < 256; ++b) {
            const auto x = entryColour(a);
            const auto y = entryColour(b);
            if ((x[0] + y[0]) % 2 != 0 || (x[1] + y[1]) % 2 != 0 || (x[2] + y[2]) % 2 != 0) {
                continue;
            }
            const std::array<std::uint8_t, 3> half = {static_cast<std::uint8_t>((x[0] + y[0]) / 2),
                                                      static_cast<std::uint8_t>((x[1] + y[1]) / 2),
                                                      static_cast<std::uint8_t>((x[2] + y[2]) / 2)};
            for (const std::uint8_t before : {std::uint8_t(a), std::uint8_t(b), pick(0, 255)}) {
                ties.colours.push_back(half);
                ties.before.push_back(before);
            }
        }
    }
    // Near the always-bright colours, over always-bright pixels and others.
    Picture& bright = pictures[3];
    bright.name = "always-bright colours";
    for (int entry = FirstFullbright; entry < 256; ++entry) {
        for (int i = 0; i < 400; ++i) {
            std::array<std::uint8_t, 3> colour = entryColour(entry);
            for (std::uint8_t& level : colour) {
                level = static_cast<std::uint8_t>(std::clamp(level + pick(0, 8) - 4, 0, 255));
            }
            bright.colours.push_back(colour);
            bright.before.push_back(pick(0, 1) == 0 ? pick(FirstFullbright, 255) : pick(0, 255));
        }
    }
    // Every corner of the grid's cells, where an entry's greatest distance to
    // a cell is reached, over each index as near as any (of all entries and
    // of those below 224) and one other.
    Picture& corners = pictures[4];
    corners.name = "the grid's cell corners";
    std::vector<std::uint8_t> levels;
    for (int cell = 0; cell < 16; ++cell) {
        levels.insert(levels.end(), {std::uint8_t(16 * cell), std::uint8_t(16 * cell + 15)});
    }
    for (const std::uint8_t r : levels) {
        for (const std::uint8_t g : levels) {
            for (const std::uint8_t b : levels) {
                int distances[256];
                for (int i = 0; i < 256; ++i) {
                    const auto e = entryColour(i);
                    distances[i] =
                        (r - e[0]) * (r - e[0]) + (g - e[1]) * (g - e[1]) + (b - e[2]) * (b - e[2]);
                }
                const int any = *std::min_element(distances, distances + 256);
                const int below = *std::min_element(distances, distances + FirstFullbright);
                for (int i = 0; i < 256; ++i) {
                    if (distances[i] == any || distances[i] == below) {
                        corners.colours.push_back({r, g, b});
                        corners.before.push_back(static_cast<std::uint8_t>(i));
                    }
                }
                corners.colours.push_back({r, g, b});
                corners.before.push_back(pick(0, 255));
            }
        }
    }
    return pictures;
}

// Each picture imported with and without fullbright gives every pixel the
// index, and the counts, that the plain search of all 256 entries gives.
TEST(ImageToSkinPixels, EveryPixelAsThePlainSearchOfAll256Entries) {
    for (const Picture& picture : searchPictures()) {
        PngImage image;
        image.width = static_cast<int>(picture.colours.size());
        image.height = 1;
        for (const auto& colour : picture.colours) {
            image.pixels.insert(image.pixels.end(), {colour[0], colour[1], colour[2], 255});
        }
        for (const bool noFullbright : {false, true}) {
            std::vector<std::uint8_t> skin = picture.before;
            std::vector<std::uint8_t> expected = picture.before;
            SkinChanges plain;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                const auto& c = picture.colours[i];
                const PaletteMatch match = plainMatch(c[0], c[1], c[2], expected[i], noFullbright);
                if (match.index != expected[i]) {
                    ++plain.changed;
                    plain.inexact += match.exact ? 0 : 1;
                }
                expected[i] = match.index;
            }
            const SkinChanges changes =
                imageToSkinPixels(image, noFullbright, Palette, skin.data());
            const std::string what =
                std::string(picture.name) + (noFullbright ? " without fullbright" : "");
            EXPECT_EQ(skin, expected) << what;
            EXPECT_EQ(changes.changed, plain.changed) << what;
            EXPECT_EQ(changes.inexact, plain.inexact) << what;
            EXPECT_GT(plain.changed, 0) << what;
        }
    }
}

// An image in the program's palette keeps its indices; without fullbright an
// always-bright one that is new to its pixel takes the plain search's match.
TEST(ImageToSkinPixels, ProgramPaletteIndicesAsThePlainSearch) {
    const PngImage image = [] {
        std::vector<std::uint8_t> indices;
        for (int index = 0; index < 256; ++index) {
            indices.insert(indices.end(), 256, static_cast<std::uint8_t>(index));
        }
        PngImage made = indexedImage(std::move(indices), programColours());
        return made;
    }();
    std::vector<std::uint8_t> skin(image.pixels.size());
    std::vector<std::uint8_t> expected(skin.size());
    for (std::size_t i = 0; i < skin.size(); ++i) {
        skin[i] = static_cast<std::uint8_t>(i);
        const std::uint8_t index = image.pixels[i];
        expected[i] = index < FirstFullbright || index == skin[i]
                          ? index
                          : plainMatch(entryColour(index)[0], entryColour(index)[1],
                                       entryColour(index)[2], skin[i], true)
                                .index;
    }
    imageToSkinPixels(image, true, Palette, skin.data());
    EXPECT_EQ(skin, expected);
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
