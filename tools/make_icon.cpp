// tervok-make-icon OUT.png SIZE: the page's icon, drawn in the program's own
// palette as the program draws, pixel by pixel: a dark tile with a model
// split blue over yellow, as the bundled sample is, and a brush stroke
// across it. SIZE is a multiple of 32; each cell of the drawing below
// becomes SIZE/32 × SIZE/32 pixels.

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/png/png_image.h"
#include "screen/palette.h"

namespace {

constexpr int Cells = 32;

constexpr const char* Drawing[Cells] = {
    "   ..........................   ",
    "  ............................  ",
    " .............................. ",
    "................................",
    "................................",
    "................................",
    "...............bb..........RR...",
    "..............bBBb........RR....",
    "............bbBBBBbb.....RR.....",
    "...........bbBBBBBBbb...RR......",
    "..........bbBBBBBBBBbb.WW.......",
    ".........bBBBBBBBBBBBBWW........",
    "........bBBBBBBBBBBBBWWb........",
    "......bbBBBBBBBBBBBBWWBBbb......",
    ".....bbBBBBBBBBBBBBWWBBBBbb.....",
    ".....yyYYYYYYYYYYYWWYYYYYyy.....",
    "......yyYYYYYYYYWWWYYYYYyy......",
    "........yYYYYYYYWWYYYYYy........",
    ".........yYYYYYWWYYYYYy.........",
    "..........yyYYWWYYYYyy..........",
    "...........yyWWYYYYyy...........",
    "............WWYYYYyy............",
    "...........WW.yYYy..............",
    "..........WW...yy...............",
    ".........WW.....................",
    "........WW......................",
    ".......WW.......................",
    "......WW........................",
    "................................",
    " .............................. ",
    "  ............................  ",
    "   ..........................   ",
};

// Each mark of the drawing as a palette index.
struct Ink {
    char mark;
    std::uint8_t index;
};
constexpr Ink Inks[] = {
    {' ', 0},   // black, beyond the tile's rounded corners
    {'.', 2},   // the tile's dark grey
    {'B', 208}, // the model's blue
    {'b', 212}, // its darker edge
    {'Y', 192}, // the model's yellow
    {'y', 196}, // its darker edge
    {'W', 254}, // the stroke, in the first painting colour
    {'R', 251}, // its red tip
};

std::uint8_t inkOf(char mark) {
    for (const Ink& ink : Inks) {
        if (ink.mark == mark) {
            return ink.index;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[2]) : 0;
    if (size < Cells || size % Cells != 0 || size > 32 * Cells) {
        std::fputs("Usage: tervok-make-icon OUT.png SIZE (a multiple of 32, at most 1024)\n", stderr);
        return 1;
    }
    const int scale = size / Cells;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            pixels[static_cast<std::size_t>(y * size + x)] = inkOf(Drawing[y / scale][x / scale]);
        }
    }
    if (!tervok::writeIndexedPng(argv[1], pixels.data(), size, size, tervok::Palette)) {
        std::fprintf(stderr, "Cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
