#pragma once
// The heart of tervok-skin import, on a model already in memory: the image
// decoded under the skin's limits (its size checked before any pixel, the
// decoder's memory counted) and put into the picture by the palette-safe
// rules. Nothing is written.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/skin/skin_colours.h"
#include "tools/skin/skin_command.h"

namespace tervok {

// A PNG file by its name, or PNG bytes in memory that the name only names.
struct ImageSource {
    const char* name;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// Puts the image into target's picture, in target.file.bytes. On failure
// gives false with one line in `error`, the bytes untouched.
bool putImageIntoSkin(SkinTarget& target, const ImageSource& source, bool noFullbright,
                      SkinChanges& changes, std::string& error);

} // namespace tervok
