// tervok-window-check: what the window session test needs to know of the
// window, from the same letterbox the windowed program shows its frame in.
//
//   point WIDTH HEIGHT X Y      the window position at the centre of frame
//                               pixel (X, Y) in a window of that size
//   compare SCREENSHOT FRAME    whether a screenshot of the window shows the
//                               frame (an indexed PNG from tervok-replay): each
//                               frame pixel's colour, sampled at its centre
//   same CANVAS FRAME           whether a 320×200 image (a web page's canvas
//                               read back) holds the frame's colours, pixel
//                               for pixel
//   differs BEFORE AFTER W H    whether two frames differ both inside the
//                               skin's W × H rectangle and outside it
//
// Exit status 0 for yes (or a point printed), 1 for no, 2 for a usage error.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/png/png_image.h"
#include "platform/pure/letterbox.h"
#include "screen/palette.h"

namespace tervok {
namespace {

constexpr int Yes = 0, No = 1, Misuse = 2;

// The window position whose pixel shows frame pixel (x, y): the middle of
// the window pixels that show it.
void windowCentreOf(const ScaleMap& map, int x, int y, int& windowX, int& windowY) {
    windowX = (map.columnStart[x] + map.columnStart[x + 1] - 1) / 2;
    windowY = (map.rowStart[y] + map.rowStart[y + 1] - 1) / 2;
}

bool readFrame(const char* path, PngImage& image) {
    std::string error;
    if (!readPngImage(path, image, error)) {
        std::fprintf(stderr, "%s: %s\n", path, error.c_str());
        return false;
    }
    if (!image.indexed || image.width != ScreenWidth || image.height != ScreenHeight) {
        std::fprintf(stderr, "%s is no 320x200 indexed frame\n", path);
        return false;
    }
    return true;
}

PngColour colourAt(const PngImage& image, int x, int y) {
    const std::size_t at = static_cast<std::size_t>(y) * image.width + x;
    if (image.indexed) {
        return image.palette[image.pixels[at]];
    }
    const std::uint8_t* rgba = &image.pixels[at * 4];
    return {rgba[0], rgba[1], rgba[2]};
}

int point(int width, int height, int x, int y) {
    if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) {
        std::fprintf(stderr, "(%d, %d) is outside the frame\n", x, y);
        return Misuse;
    }
    const ScaleMap map = makeScaleMap(fitLetterbox(width, height));
    int windowX = 0, windowY = 0;
    windowCentreOf(map, x, y, windowX, windowY);
    std::printf("%d %d\n", windowX, windowY);
    return Yes;
}

// Where a frame pixel shows: in a screenshot of a window, at its centre in
// the letterbox; in a canvas's own 320×200 pixels, at the same place.
enum class Sampling { Letterboxed, OneToOne };

int compare(const char* screenshotPath, const char* framePath, Sampling sampling) {
    PngImage frame;
    PngImage shot;
    std::string error;
    if (!readFrame(framePath, frame)) {
        return Misuse;
    }
    if (!readPngImage(screenshotPath, shot, error)) {
        std::fprintf(stderr, "%s: %s\n", screenshotPath, error.c_str());
        return Misuse;
    }
    if (sampling == Sampling::OneToOne && (shot.width != ScreenWidth || shot.height != ScreenHeight)) {
        std::fprintf(stderr, "%s is %dx%d, not 320x200\n", screenshotPath, shot.width, shot.height);
        return Misuse;
    }
    const ScaleMap map = makeScaleMap(fitLetterbox(shot.width, shot.height));
    long differing = 0;
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            int windowX = x, windowY = y;
            if (sampling == Sampling::Letterboxed) {
                windowCentreOf(map, x, y, windowX, windowY);
            }
            const PaletteEntry& entry = Palette.entries[frame.pixels[y * ScreenWidth + x]];
            const PngColour seen = colourAt(shot, windowX, windowY);
            if (seen.red == widenColour(entry.red) && seen.green == widenColour(entry.green) &&
                seen.blue == widenColour(entry.blue)) {
                continue;
            }
            if (differing++ < 5) {
                std::printf("frame pixel (%d, %d), index %d: the window shows %d %d %d at (%d, "
                            "%d)\n",
                            x, y, frame.pixels[y * ScreenWidth + x], seen.red, seen.green,
                            seen.blue, windowX, windowY);
            }
        }
    }
    if (differing != 0) {
        std::printf("%ld of 64000 frame pixels look different in the window\n", differing);
        return No;
    }
    std::printf("the window shows all 64000 frame pixels\n");
    return Yes;
}

int differs(const char* beforePath, const char* afterPath, int skinWidth, int skinHeight) {
    PngImage before;
    PngImage after;
    if (!readFrame(beforePath, before) || !readFrame(afterPath, after)) {
        return Misuse;
    }
    long inside = 0, outside = 0;
    for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) {
        if (before.pixels[i] != after.pixels[i]) {
            const bool inSkin = i % ScreenWidth < skinWidth && i / ScreenWidth < skinHeight;
            ++(inSkin ? inside : outside);
        }
    }
    std::printf("%ld pixels differ on the skin view, %ld elsewhere\n", inside, outside);
    return inside > 0 && outside > 0 ? Yes : No;
}

int usage() {
    std::fputs("Usage: tervok-window-check point WIDTH HEIGHT X Y\n"
               "       tervok-window-check compare SCREENSHOT FRAME\n"
               "       tervok-window-check same CANVAS FRAME\n"
               "       tervok-window-check differs BEFORE AFTER SKINWIDTH SKINHEIGHT\n",
               stderr);
    return Misuse;
}

} // namespace
} // namespace tervok

int main(int argc, char** argv) {
    using namespace tervok;
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "point" && argc == 6) {
        return point(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                     std::atoi(argv[5]));
    }
    if (command == "compare" && argc == 4) {
        return compare(argv[2], argv[3], Sampling::Letterboxed);
    }
    if (command == "same" && argc == 4) {
        return compare(argv[2], argv[3], Sampling::OneToOne);
    }
    if (command == "differs" && argc == 6) {
        return differs(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
    }
    return usage();
}
