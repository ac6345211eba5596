/*
 * Refuses the model file before any encoding, then picks the format from the name and leaves the
 * writing to writeOutputFile.
 */
#include "tools/replay/shot_file.h"

#include <string_view>
#include <vector>

#include "app/work_area.h"
#include "platform/png/png_image.h"
#include "platform/system/output_file.h"

namespace tervok {
namespace {

bool endsWithPng(const std::string& file) {
    // Case counts: `shot.PNG` is written as raw bytes.
    return std::string_view(file).ends_with(".png");
}

} // namespace

bool writeShotFile(const std::string& file, const char* model, const std::uint8_t* frame,
                   const PaletteTable& palette, std::string& reason) {
    if (isTheModelFile(file.c_str(), model, reason)) {
        return false;
    }
    if (endsWithPng(file)) {
        const std::vector<std::uint8_t> png =
            encodeIndexedPng(frame, ScreenWidth, ScreenHeight, palette);
        // Set ahead of the test: an empty png stops at the && and the caller reads this text,
        // which means nothing when the result is true.
        reason = "it could not be encoded";
        return !png.empty() && writeOutputFile(file.c_str(), png.data(), png.size(), reason);
    }
    return writeOutputFile(file.c_str(), frame, FrameBytes, reason);
}

} // namespace tervok
