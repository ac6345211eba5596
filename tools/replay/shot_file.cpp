#include "tools/replay/shot_file.h"

#include <cstdio>

#include "app/work_area.h"
#include "platform/png/png_image.h"
#include "screen/palette.h"

namespace tervok {
namespace {

bool endsWithPng(const std::string& file) {
    constexpr std::string_view suffix = ".png";
    return file.size() >= suffix.size() &&
           file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool writeRawFrame(const std::string& file, const std::uint8_t* frame) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    const bool written = std::fwrite(frame, 1, FrameBytes, out) == FrameBytes;
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        std::remove(file.c_str());
        return false;
    }
    return true;
}

} // namespace

bool writeShotFile(const std::string& file, const std::uint8_t* frame) {
    if (endsWithPng(file)) {
        return writeIndexedPng(file.c_str(), frame, ScreenWidth, ScreenHeight, Palette);
    }
    return writeRawFrame(file, frame);
}

} // namespace tervok
