// tervok-fuzz-skin-seeds DIR: writes the skin import fuzzer's starting
// inputs into DIR: small models (one skin, three skins, a group of pictures)
// each with its skin as the image kinds a paint program saves (indexed with
// the program's palette, with a palette of its own, grey, RGB, RGBA, 16-bit,
// interlaced), and images of another size. Laid out as the fuzzer reads them:
// the model's length, the model, a choice byte, the image.

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/png/png_image.h"
#include "screen/palette.h"
#include "tests/model_writer/mdl_writer.h"

namespace tervok {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes pattern(int width, int height, int seed) {
    Bytes pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // The cast keeps the low 8 bits, so values wrap: with seed 1, pixel 0 is 31 + 224 = 255,
        // pixel 1 is 38, and pixel 5 is 35 + 31 + 224 = 290, stored as 34. Another seed shifts
        // every pixel, so pictures of one size differ throughout.
        pixels[i] = static_cast<std::uint8_t>(i * 7 + seed * 31 + (i % 5 == 0 ? 224 : 0));
    }
    return pixels;
}

// libpng's simple writer, into memory.
Bytes simplePng(int width, int height, png_uint_32 format, const Bytes& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    png_alloc_size_t size = 0;
    // With no buffer given, this call only works out the size that the second call needs. The row
    // stride of 0 means rows are packed without gaps, as colours lays them out.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    Bytes out(size);
    // A failure gives back no bytes, and writeSeed then ends the input right after the choice
    // byte.
    if (size == 0 ||
        !png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) {
        return {};
    }
    // The second call sets size to the bytes it really wrote, so whatever the buffer has beyond
    // them is cut off.
    out.resize(size);
    return out;
}

// Turns palette indices into the packed samples simplePng takes: channels values for each pixel,
// each doubled to two bytes when sixteen is set.
Bytes colours(const Bytes& indices, int channels, bool sixteen) {
    Bytes out;
    for (std::uint8_t index : indices) {
        const PaletteEntry& entry = Palette.entries[index];
        const std::uint8_t rgb[3] = {widenColour(entry.red), widenColour(entry.green),
                                     widenColour(entry.blue)};
        for (int c = 0; c < channels; ++c) {
            // Grey takes the red value alone. A fourth channel takes the index itself, so the
            // alpha varies from pixel to pixel: index 99 gives its red, green and blue, then 99.
            const std::uint8_t value = channels == 1 ? rgb[0] : c < 3 ? rgb[c] : index;
            out.push_back(value);
            if (sixteen) {
                // Both bytes of a 16-bit sample are equal, so the machine's byte order doesn't
                // matter: 0xAB becomes 0xABAB.
                out.push_back(value);
            }
        }
    }
    return out;
}

void writeSeed(const std::string& dir, const std::string& name, const Bytes& model,
               std::uint8_t choice, const Bytes& png) {
    Bytes input;
    const auto length = static_cast<std::uint32_t>(model.size());
    // The length goes lowest byte first: a model of 300 bytes starts the input with 44, 1, 0, 0.
    // The image has no length of its own, as it runs to the end.
    for (int shift = 0; shift < 32; shift += 8) {
        input.push_back(static_cast<std::uint8_t>(length >> shift));
    }
    input.insert(input.end(), model.begin(), model.end());
    input.push_back(choice);
    input.insert(input.end(), png.begin(), png.end());
    writeBytes(dir + "/" + name, input);
}

// Writes eight inputs that share one model and differ in the image, each named after its kind. The
// skin must hold width * height indices.
void writeImageKinds(const std::string& dir, const std::string& name, const Bytes& model,
                     std::uint8_t choice, int width, int height, const Bytes& skin) {
    writeSeed(dir, name + "-indexed", model, choice,
              encodeIndexedPng(skin.data(), width, height, Palette));
    writeSeed(dir, name + "-rgb", model, choice,
              simplePng(width, height, PNG_FORMAT_RGB, colours(skin, 3, false)));
    // Only this kind has the top bit of the choice byte set.
    writeSeed(dir, name + "-rgba", model, choice | 0x80,
              simplePng(width, height, PNG_FORMAT_RGBA, colours(skin, 4, false)));
    writeSeed(dir, name + "-grey", model, choice,
              simplePng(width, height, PNG_FORMAT_GRAY, colours(skin, 1, false)));
    writeSeed(dir, name + "-rgb16", model, choice,
              simplePng(width, height, PNG_FORMAT_LINEAR_RGB, colours(skin, 3, true)));
    writeSeed(dir, name + "-colourmap", model, choice,
              simplePng(width, height, PNG_FORMAT_RGB_COLORMAP, colours(skin, 3, false)));
    // Width and height change places, so a 16 by 8 skin is offered as 8 by 16. The pixel count is
    // the same, so the encoder still reads within the skin.
    writeSeed(dir, name + "-wrong-size", model, choice,
              encodeIndexedPng(skin.data(), height, width, Palette));
    writeSeed(dir, name + "-map", model, choice,
              encodeIndexedPng(skin.data(), width, height, Palette, {{"tervok-skin mesh", "map"}}));
}

} // namespace
} // namespace tervok

int main(int argc, char** argv) {
    using namespace tervok;
    if (argc != 2) {
        std::fputs("Usage: tervok-fuzz-skin-seeds DIR\n", stderr);
        return 1;
    }
    const std::string dir = argv[1];
    MdlDescription one = simpleModel(16, 8);
    // Replaced before buildMdl runs, so that the model holds the same pixels as the images made
    // from them.
    one.skins[0] = pattern(16, 8, 1);
    writeImageKinds(dir, "one", buildMdl(one), 0, 16, 8, one.skins[0]);

    MdlDescription three = simpleModel(12, 6);
    three.skinGroups = {0, 1, 0};
    Bytes group = {2, 0, 0, 0, 0xCD, 0xCC, 0x4C, 0x3E, 0xCD, 0xCC, 0x4C, 0x3E};
    const Bytes second = pattern(12, 6, 2);
    const Bytes third = pattern(12, 6, 3);
    // The two pictures follow the 12 bytes above, 72 bytes each, which makes the whole entry 156
    // bytes.
    group.insert(group.end(), second.begin(), second.end());
    group.insert(group.end(), third.begin(), third.end());
    // One entry for each mark in skinGroups, in the same order. Seeds 1 to 4 make all four
    // pictures different, so the image passed below matches just one of them.
    three.skins = {pattern(12, 6, 1), group, pattern(12, 6, 4)};
    // Skin 2, picture 2 of its group.
    writeImageKinds(dir, "group", buildMdl(three), 0x01 | 0x08, 12, 6, third);
    return 0;
}
