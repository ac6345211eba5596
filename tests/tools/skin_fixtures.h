#pragma once
// Models with several skins, PNG files of any kind, and runs of the skin tool
// for the skin tool's tests.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <png.h>
#include <zlib.h>

#include "screen/palette.h"
#include "tests/support/test_support.h"
#include "tests/model_writer/mdl_writer.h"
#include "tools/skin/skin_tool.h"

namespace tervok::testing {

// A skin whose every pixel tells its skin, row and column apart.
inline std::vector<std::uint8_t> skinPattern(int width, int height, int seed) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<std::uint8_t>(i * 7 + i / 11 + seed * 53);
    }
    return pixels;
}

// A skin record that is a group of pictures: its count, one interval per
// picture, then the pictures; to go after a group word of 1.
inline std::vector<std::uint8_t> skinGroup(const std::vector<std::vector<std::uint8_t>>& pictures) {
    std::vector<std::uint8_t> record;
    const auto count = static_cast<std::uint32_t>(pictures.size());
    for (int shift = 0; shift < 32; shift += 8) {
        record.push_back(static_cast<std::uint8_t>(count >> shift));
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        record.insert(record.end(), {0xCD, 0xCC, 0x4C, 0x3E}); // 0.2 s
    }
    for (const auto& picture : pictures) {
        record.insert(record.end(), picture.begin(), picture.end());
    }
    return record;
}

// The small model with three skins of different patterns.
inline MdlDescription threeSkinModel(int width, int height) {
    MdlDescription model = simpleModel(width, height);
    model.skinGroups = {0, 0, 0};
    model.skins = {skinPattern(width, height, 1), skinPattern(width, height, 2),
                   skinPattern(width, height, 3)};
    return model;
}

inline std::uint8_t wide(std::uint8_t six) {
    return widenColour(six);
}

// An image of any format through libpng's simple writer: the bytes of each
// pixel as the format lays them out.
inline bool writePng(const std::string& path, int width, int height, png_uint_32 format,
                     const std::vector<std::uint8_t>& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

// An 8-bit indexed image with a palette of its own (three bytes, R G B, an
// entry), put together chunk by chunk: the indices go in as they are, also
// ones past the palette, which libpng's writers refuse or pack away.
inline void appendChunk(std::vector<std::uint8_t>& file, const char* type,
                        const std::vector<std::uint8_t>& data) {
    const auto length = static_cast<std::uint32_t>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8) {
        file.push_back(static_cast<std::uint8_t>(length >> shift));
    }
    const std::size_t checked = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data.begin(), data.end());
    const auto crc = static_cast<std::uint32_t>(
        ::crc32(0, file.data() + checked, static_cast<uInt>(file.size() - checked)));
    for (int shift = 24; shift >= 0; shift -= 8) {
        file.push_back(static_cast<std::uint8_t>(crc >> shift));
    }
}

inline bool writePalettedPng(const std::string& path, int width, int height,
                             const std::vector<std::uint8_t>& indices,
                             const std::vector<std::uint8_t>& colours) {
    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    appendChunk(file, "IHDR",
                {std::uint8_t(w >> 24), std::uint8_t(w >> 16), std::uint8_t(w >> 8),
                 std::uint8_t(w), std::uint8_t(h >> 24), std::uint8_t(h >> 16),
                 std::uint8_t(h >> 8), std::uint8_t(h), 8, 3, 0, 0, 0});
    appendChunk(file, "PLTE", colours);
    // Each row behind its filter byte, 0: no filter.
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < height; ++y) {
        rows.push_back(0);
        rows.insert(rows.end(), indices.begin() + y * width, indices.begin() + (y + 1) * width);
    }
    uLongf packedSize = ::compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (::compress(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size())) !=
        Z_OK) {
        return false;
    }
    packed.resize(packedSize);
    appendChunk(file, "IDAT", packed);
    appendChunk(file, "IEND", {});
    return writeBytes(path, file);
}

// The first `entries` colours of the program's palette, widened.
inline std::vector<std::uint8_t> programColours(int entries = 256) {
    std::vector<std::uint8_t> colours;
    for (int i = 0; i < entries; ++i) {
        const PaletteEntry& entry = Palette.entries[i];
        colours.insert(colours.end(), {wide(entry.red), wide(entry.green), wide(entry.blue)});
    }
    return colours;
}

struct SkinToolRun {
    int status = 0;
    SkinToolOutput output;
};

// The tool run in this process, on the real file system.
inline SkinToolRun runSkinTool(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv = {"tervok-skin"};
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    argv.push_back(nullptr);
    SkinToolRun run;
    run.status = tervok::runSkinTool(static_cast<int>(argv.size() - 1), argv.data(), run.output);
    return run;
}

} // namespace tervok::testing
