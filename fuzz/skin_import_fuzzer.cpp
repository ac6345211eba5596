// A libFuzzer target: tervok-skin import, with the model. The input is a
// model file and a PNG image together: a 4-byte little-endian length, that
// many bytes of the model (fewer where the input ends first), then the image;
// the byte before the image picks the skin picture and --no-fullbright.
//
// The model must be refused or found; the image must be refused with one
// line, leaving every byte of the model as it was, or go into the picture
// and change nothing else. The decoder may never ask for more than its
// budget (libFuzzer's -malloc_limit_mb catches a larger request), and a
// changed pixel under --no-fullbright never takes a new index from 224 on.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/skin/skin_import.h"

namespace tervok {
namespace {

void require(bool property) {
    if (!property) {
        std::abort();
    }
}

struct Input {
    std::vector<std::uint8_t> model;
    std::uint8_t choice = 0;
    const std::uint8_t* png = nullptr;
    std::size_t pngSize = 0;
};

Input split(const std::uint8_t* data, std::size_t size) {
    Input input;
    if (size < 4) {
        return input;
    }
    std::uint32_t length = 0;
    std::memcpy(&length, data, 4);
    const std::size_t modelBytes = std::min<std::size_t>(length, size - 4);
    input.model.assign(data + 4, data + 4 + modelBytes);
    std::size_t at = 4 + modelBytes;
    if (at < size) {
        input.choice = data[at++];
    }
    input.png = data + at;
    input.pngSize = size - at;
    return input;
}

void checkImport(SkinTarget& target, const Input& input) {
    const std::vector<std::uint8_t> before = target.file.bytes;
    const bool noFullbright = (input.choice & 0x80) != 0;
    SkinChanges changes;
    std::string error;
    const bool put = putImageIntoSkin(target, {"fuzz.png", input.png, input.pngSize}, noFullbright,
                                      changes, error);
    const std::vector<std::uint8_t>& after = target.file.bytes;
    require(after.size() == before.size());
    if (!put) {
        require(!error.empty() && error.back() == '\n' && error.find('\n') == error.size() - 1);
        require(after == before);
        return;
    }
    const auto first = static_cast<std::size_t>(target.picture.offset);
    const auto end = first + static_cast<std::size_t>(target.file.pictureBytes);
    long changed = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] == before[i]) {
            continue;
        }
        require(i >= first && i < end);
        require(!noFullbright || after[i] < FirstFullbright);
        ++changed;
    }
    require(changed == changes.changed && changes.inexact <= changes.changed);
}

} // namespace
} // namespace tervok

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tervok;
    const Input input = split(data, size);
    SkinTarget target;
    target.file.name = "fuzz.mdl";
    target.file.bytes = input.model;
    std::string error;
    if (!findSkins(target.file, error)) {
        require(!error.empty());
        return 0;
    }
    SkinAddress address;
    address.skin = 1 + (input.choice & 0x07);
    address.picture = 1 + ((input.choice >> 3) & 0x07);
    address.pictureGiven = true;
    if (!findSkinPicture(target.file, address, target.picture, error)) {
        return 0;
    }
    checkImport(target, input);
    return 0;
}
