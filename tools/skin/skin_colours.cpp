#include "tools/skin/skin_colours.h"

#include <algorithm>
#include <array>
#include <climits>
#include <memory>

namespace tervok {
namespace {

int squared(int difference) {
    return difference * difference;
}

int distanceTo(const NearestColours& nearest, int index, int red, int green, int blue) {
    return squared(red - nearest.red[index]) + squared(green - nearest.green[index]) +
           squared(blue - nearest.blue[index]);
}

// The nearest of some entries to a colour, the lowest index of those as near.
struct Nearest {
    int distance;
    std::uint8_t index;
};

Nearest nearestOfList(const NearestColours& nearest, std::uint32_t from, std::uint32_t to, int red,
                      int green, int blue) {
    Nearest best{INT_MAX, 0};
    for (std::uint32_t k = from; k < to; ++k) {
        const std::uint8_t index = nearest.candidates[k];
        const int distance = distanceTo(nearest, index, red, green, blue);
        if (distance < best.distance) {
            best = {distance, index};
        }
    }
    return best;
}

// What a colour's match needs of the palette, whatever index the pixel had:
// the nearest of all entries and, without fullbright, of those below 224.
struct ColourNearest {
    Nearest any;
    Nearest below;
};

// The least and the greatest squared distance, along one channel, from a
// level to the 16 levels of a cell.
struct Reach {
    int least;
    int most;
};

Reach reachOf(int level, int cell) {
    constexpr int Size = 1 << NearestColours::CellShift;
    const int low = cell * Size;
    const int high = low + Size - 1;
    const int outside = level < low ? low - level : (level > high ? level - high : 0);
    return {squared(outside), std::max(squared(level - low), squared(high - level))};
}

// The cell's two lists, the nearest of all and then of those below the
// always-bright, added to the candidates.
void makeCell(NearestColours& nearest, std::size_t cell, int r, int g, int b) {
    std::array<int, 256> least;
    std::uint32_t* lists = nearest.lists.data() + 3 * cell;
    lists[0] = static_cast<std::uint32_t>(nearest.candidates.size());
    for (const int end : {256, FirstFullbright}) {
        int bound = INT_MAX;
        for (int i = 0; i < end; ++i) {
            const Reach x = reachOf(nearest.red[i], r);
            const Reach y = reachOf(nearest.green[i], g);
            const Reach z = reachOf(nearest.blue[i], b);
            least[static_cast<std::size_t>(i)] = x.least + y.least + z.least;
            bound = std::min(bound, x.most + y.most + z.most);
        }
        for (int i = 0; i < end; ++i) {
            if (least[static_cast<std::size_t>(i)] <= bound) {
                nearest.candidates.push_back(static_cast<std::uint8_t>(i));
            }
        }
        lists[end == 256 ? 1 : 2] = static_cast<std::uint32_t>(nearest.candidates.size());
    }
}

ColourNearest nearestTo(std::uint8_t red, std::uint8_t green, std::uint8_t blue, bool noFullbright,
                        NearestColours& nearest) {
    constexpr int Shift = NearestColours::CellShift;
    constexpr int Side = NearestColours::CellsASide;
    const int r = red >> Shift, g = green >> Shift, b = blue >> Shift;
    const auto cell = static_cast<std::size_t>((r * Side + g) * Side + b);
    if (nearest.lists[3 * cell + 2] == 0) {
        makeCell(nearest, cell, r, g, b);
    }
    const std::uint32_t* lists = nearest.lists.data() + 3 * cell;
    ColourNearest found;
    found.any = nearestOfList(nearest, lists[0], lists[1], red, green, blue);
    found.below =
        noFullbright ? nearestOfList(nearest, lists[1], lists[2], red, green, blue) : found.any;
    return found;
}

// The current index stays where it is as near as the nearest: the one
// distance tells whether it is among the equals.
PaletteMatch choose(const ColourNearest& found, int currentDistance, std::uint8_t current,
                    bool noFullbright) {
    if (currentDistance == found.any.distance) {
        return {current, found.any.distance == 0};
    }
    if (!noFullbright) {
        return {found.any.index, found.any.distance == 0};
    }
    if (currentDistance == found.below.distance) {
        return {current, found.below.distance == 0};
    }
    return {found.below.index, found.below.distance == 0};
}

// Where the image's palette is the program's, an index says what it means.
PaletteMatch matchIndex(std::uint8_t index, std::uint8_t current, bool noFullbright,
                        NearestColours& nearest) {
    if (index == current || !noFullbright || index < FirstFullbright) {
        return {index, true};
    }
    return matchColour(nearest.red[index], nearest.green[index], nearest.blue[index], current, true,
                       nearest);
}

// Inexact matches count only among changed pixels, so inexact never exceeds changed. It must run
// before the skin's byte is overwritten.
void count(SkinChanges& changes, std::uint8_t before, const PaletteMatch& match) {
    if (match.index != before) {
        ++changes.changed;
        changes.inexact += match.exact ? 0 : 1;
    }
}

SkinChanges takeIndices(const PngImage& image, bool noFullbright, NearestColours& nearest,
                        std::uint8_t* skin) {
    SkinChanges changes;
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const PaletteMatch match = matchIndex(image.pixels[i], skin[i], noFullbright, nearest);
        count(changes, skin[i], match);
        skin[i] = match.index;
    }
    return changes;
}

// The nearest entries found so far, by colour alone: a painted skin repeats
// its colours over many pixels, whatever index each pixel had. A small table
// where each colour has one place, a later colour of the same place taking
// it over; what it keeps depends on the colour alone, so the results are the
// searches' own.
class NearestCache {
  public:
    NearestCache(bool noFullbright, NearestColours& nearest)
        : noFullbright_(noFullbright), nearest_(nearest) {}

    PaletteMatch match(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                       std::uint8_t current) {
        const std::uint32_t key = std::uint32_t{red} << 16 | std::uint32_t{green} << 8 | blue;
        Entry& entry = entries_[(key * 2654435761u) >> (32 - PlaceBits)];
        if (!entry.filled || entry.key != key) {
            entry = {key, nearestTo(red, green, blue, noFullbright_, nearest_), true};
        }
        return choose(entry.found, distanceTo(nearest_, current, red, green, blue), current,
                      noFullbright_);
    }

  private:
    static constexpr int PlaceBits = 12;
    struct Entry {
        std::uint32_t key = 0;
        ColourNearest found{};
        bool filled = false;
    };
    bool noFullbright_;
    NearestColours& nearest_;
    std::array<Entry, std::size_t{1} << PlaceBits> entries_{};
};

SkinChanges matchPixels(const PngImage& image, bool noFullbright, NearestColours& nearest,
                        std::uint8_t* skin) {
    const std::size_t pixels = image.indexed ? image.pixels.size() : image.pixels.size() / 4;
    SkinChanges changes;
    auto cache = std::make_unique<NearestCache>(noFullbright, nearest);
    for (std::size_t i = 0; i < pixels; ++i) {
        PngColour colour;
        if (image.indexed) {
            colour = image.palette[image.pixels[i]];
        } else {
            const std::uint8_t* rgba = image.pixels.data() + 4 * i;
            colour = {rgba[0], rgba[1], rgba[2]};
        }
        const PaletteMatch match = cache->match(colour.red, colour.green, colour.blue, skin[i]);
        count(changes, skin[i], match);
        skin[i] = match.index;
    }
    return changes;
}

} // namespace

NearestColours nearestColoursOf(const PaletteTable& palette) {
    NearestColours nearest;
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& entry = palette.entries[i];
        nearest.red[i] = widenColour(entry.red);
        nearest.green[i] = widenColour(entry.green);
        nearest.blue[i] = widenColour(entry.blue);
    }
    nearest.lists.assign(3 * static_cast<std::size_t>(NearestColours::Cells), 0);
    return nearest;
}

PaletteMatch matchColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                         std::uint8_t current, bool noFullbright, NearestColours& nearest) {
    return choose(nearestTo(red, green, blue, noFullbright, nearest),
                  distanceTo(nearest, current, red, green, blue), current, noFullbright);
}

// A shorter palette is compared over its own length: 16 colours match if they equal the program's
// first 16 exactly.
bool paletteMatches(const std::vector<PngColour>& colours, const PaletteTable& palette) {
    if (colours.empty() || colours.size() > 256) {
        return false;
    }
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const PaletteEntry& entry = palette.entries[i];
        if (colours[i].red != widenColour(entry.red) ||
            colours[i].green != widenColour(entry.green) ||
            colours[i].blue != widenColour(entry.blue)) {
            return false;
        }
    }
    return true;
}

// Gives the pixel's position, not its index value, and -1 where there is none. With 16 colours,
// index 15 passes and 16 is reported.
long firstIndexPastPalette(const PngImage& image) {
    if (!image.indexed) {
        return -1;
    }
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        if (std::size_t{image.pixels[i]} >= image.palette.size()) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

SkinChanges imageToSkinPixels(const PngImage& image, bool noFullbright, const PaletteTable& palette,
                              std::uint8_t* skin) {
    NearestColours nearest = nearestColoursOf(palette);
    if (image.indexed && paletteMatches(image.palette, palette)) {
        return takeIndices(image, noFullbright, nearest, skin);
    }
    return matchPixels(image, noFullbright, nearest, skin);
}

} // namespace tervok
