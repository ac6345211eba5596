#pragma once
// Frames and skins as PNG files: written indexed with the program's palette,
// so that each pixel keeps its palette index; read back as indices where the
// file is indexed, else as RGBA.

#include <cstdint>
#include <string>
#include <vector>

#include "screen/palette.h"

namespace tervok {

// width × height palette indices, rows top to bottom, written as an 8-bit
// indexed PNG whose 256 colours are the palette widened to eight bits.
// Gives false, with no file left behind, where it cannot be written.
bool writeIndexedPng(const char* path, const std::uint8_t* pixels, int width, int height,
                     const PaletteTable& palette);

struct PngColour {
    std::uint8_t red, green, blue;
};

struct PngImage {
    int width = 0;
    int height = 0;
    bool indexed = false;
    std::vector<PngColour> palette; // the file's palette, where indexed
    // indexed: one index per pixel; otherwise four bytes per pixel, R G B A.
    std::vector<std::uint8_t> pixels;
};

// Reads a PNG file. On failure gives false with a one-line reason in `error`
// (the file cannot be opened, is not a PNG file, or is damaged or truncated).
bool readPngImage(const char* path, PngImage& image, std::string& error);

} // namespace tervok
