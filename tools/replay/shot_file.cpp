/*
 * Writes one frame in the format its file name asks for, indexed PNG or raw bytes.
 */
#include "tools/replay/shot_file.h"

#include <string_view>

#include "app/work_area.h"
#include "platform/png/png_image.h"
#include "platform/system/output_file.h"

namespace tervok {
namespace {

// Case counts: shot.png becomes a PNG, shot.PNG raw bytes.
bool endsWithPng(const std::string& file) {
    return std::string_view(file).ends_with(".png");
}

} // namespace

bool writeShotFile(const std::string& file, const std::uint8_t* frame,
                   const PaletteTable& palette) {
    if (endsWithPng(file)) {
        return writeIndexedPng(file.c_str(), frame, ScreenWidth, ScreenHeight, palette);
    }
    std::string reason;
    // The reason is dropped: the caller learns only that the write failed.
    return writeOutputFile(file.c_str(), frame, FrameBytes, reason);
}

} // namespace tervok
