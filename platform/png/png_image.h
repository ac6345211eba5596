#pragma once
// Frames and skins as PNG files: written indexed with the program's palette,
// so that each pixel keeps its palette index; read back as indices where the
// file is indexed, else as RGBA.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/palette.h"

namespace tervok {

// A text chunk: a keyword and its text, Latin-1.
struct PngText {
    std::string keyword;
    std::string text;
};

// How the rows are packed: zlib's level (libpng's own, 6, unless said), and
// whether each row is stored as its difference from the row above, which
// turns a row repeating the one above (as in an enlarged picture) into
// zeros that take next to no room and no time.
struct PngPacking {
    int zlibLevel = 6;
    bool againstRowAbove = false;
};

// width × height palette indices, rows top to bottom, as the bytes of an
// 8-bit indexed PNG whose 256 colours are the palette widened to eight bits,
// the texts stored before the pixels. Empty where it cannot be made. A
// transparent index from 0 to 255 is marked so; the other colours are opaque.
inline constexpr int NoTransparentIndex = -1;
std::vector<std::uint8_t> encodeIndexedPng(const std::uint8_t* pixels, int width, int height,
                                           const PaletteTable& palette,
                                           const std::vector<PngText>& texts = {},
                                           int transparentIndex = NoTransparentIndex,
                                           const PngPacking& packing = {});

// The rows of an image handed to the encoder one at a time, top to bottom,
// so that an image too large to hold can be made a band at a time. A row is
// asked for once, in order; it must stay as it is until the next is asked
// for, and giving it must not throw.
class PngRows {
  public:
    virtual ~PngRows() = default;
    virtual const std::uint8_t* row(int y) = 0;
};

// The same from rows given one at a time.
std::vector<std::uint8_t> encodeIndexedPng(PngRows& rows, int width, int height,
                                           const PaletteTable& palette,
                                           const std::vector<PngText>& texts, int transparentIndex,
                                           const PngPacking& packing);

// The same image written over the file at path as a model is saved (a new
// file beside it, synced, renamed over it), or to standard output for "-".
// Gives false where it cannot be written, the old file then kept as it was
// and no new one left behind.
bool writeIndexedPng(const char* path, const std::uint8_t* pixels, int width, int height,
                     const PaletteTable& palette, int transparentIndex = NoTransparentIndex);

struct PngColour {
    std::uint8_t red, green, blue;
};

struct PngImage {
    int width = 0;
    int height = 0;
    bool indexed = false;
    bool grey = false;              // stored grey: its RGBA pixels are grey as read
    std::vector<PngColour> palette; // the file's palette, where indexed
    // indexed: one index per pixel; otherwise four bytes per pixel, R G B A.
    std::vector<std::uint8_t> pixels;
    std::vector<PngText> texts; // those stored before the pixels and after them
};

struct PngReadLimits {
    // The size the image must have, compared with its header before a pixel
    // is decoded; 0 and 0 take any size up to 16384 a side.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The most the decoder may hold at once, its own tables and zlib's
    // window included; an image that needs more is refused.
    std::size_t decoderBytes = std::size_t{64} << 20;
};

enum class PngRead {
    Ok,
    Failed,    // the reason in `error`
    OtherSize, // the header's size, in image.width and image.height, is not the one asked for
};

// What a read cost: the bytes of image data inflated, counted as they pass
// on their way to the decoder (which inflates no more of them than this).
struct PngReadCost {
    std::size_t imageDataInflated = 0;
};

// Reads a PNG file, or decodes one held in memory (`name` only names it in
// messages). A failure gives a one-line reason in `error`: the file cannot be
// opened or is not a regular file, is not a PNG file, is damaged or
// truncated, or needs more memory than the limits allow. Image data that goes
// on past the image's last row is refused as damage the moment it is met:
// what follows is never inflated. Messages name the file by `shownName` where
// one is given; `cost`, where given, receives what the read cost.
PngRead readPngImage(const char* path, PngImage& image, std::string& error,
                     const PngReadLimits& limits, const char* shownName = nullptr,
                     PngReadCost* cost = nullptr);
PngRead decodePngImage(const std::uint8_t* data, std::size_t size, const char* name,
                       PngImage& image, std::string& error, const PngReadLimits& limits,
                       PngReadCost* cost = nullptr);

// Any size, with the default limits.
bool readPngImage(const char* path, PngImage& image, std::string& error);

} // namespace tervok
