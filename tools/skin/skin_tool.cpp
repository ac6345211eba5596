#include "tools/skin/skin_tool.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "model/model.h"
#include "model/model_checks.h"
#include "model/model_file.h"
#include "model/model_header.h"
#include "platform/png/png_image.h"
#include "screen/palette.h"
#include "tools/skin/skin_transfer.h"

namespace tervok {
namespace {

constexpr char HelpText[] =
    "Usage: tervok-skin export MODEL OUT.png [SKIN]\n"
    "       tervok-skin import MODEL IN.png [SKIN]\n"
    "\n"
    "Takes a skin of the MDL file MODEL out to a PNG image, or puts one back in.\n"
    "SKIN is the skin's number, 1 for the first (the default).\n"
    "\n"
    "export  writes the whole skin as an 8-bit indexed PNG of the skin's size,\n"
    "        with tervok's palette.\n"
    "import  replaces the skin's pixels by the image's and saves MODEL in place\n"
    "        (a new file beside it, synced, then renamed over it); no other byte\n"
    "        of the file changes. The image must be exactly the skin's size. An\n"
    "        indexed image with tervok's palette gives its indices as they are;\n"
    "        any other image (another palette, grey, RGB, RGBA) takes for each\n"
    "        pixel the nearest palette colour, alpha ignored, and the count of\n"
    "        pixels without an exact match is shown.\n"
    "\n"
    "A model that tervok refuses is refused with tervok's message. On any error\n"
    "one line says what went wrong and where, the model is left as it was, and\n"
    "the exit status is 255 (-1).\n"
    "\n"
    "To see a skin on the model and paint it there: tervok MODEL.\n";

constexpr char UsageLine[] =
    "Usage: tervok-skin export|import MODEL FILE.png [SKIN] (--help tells more)\n";

__attribute__((format(printf, 1, 2))) std::string format(const char* pattern, ...) {
    std::va_list values;
    va_start(values, pattern);
    std::va_list again;
    va_copy(again, values);
    const int length = std::vsnprintf(nullptr, 0, pattern, values);
    va_end(values);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    std::vsnprintf(text.data(), text.size() + 1, pattern, again);
    va_end(again);
    return text;
}

struct SkinCommand {
    bool importing = false;
    const char* modelName = nullptr;
    const char* pngName = nullptr;
    const char* skinText = "1";
    long long skin = 1;
};

// Whole decimal numbers only: "2x" or "" would otherwise pass for a number.
// One too large to hold stays out of range as the largest there is.
bool parseSkinNumber(const char* text, long long& number) {
    if (*text == '\0' || std::strchr("+-0123456789", *text) == nullptr) {
        return false;
    }
    char* end = nullptr;
    number = std::strtoll(text, &end, 10);
    return end != text && *end == '\0';
}

bool parseCommand(int argc, const char* const* argv, SkinCommand& command, std::string& error) {
    if (argc < 4 || argc > 5) {
        error = UsageLine;
        return false;
    }
    const bool exporting = std::strcmp(argv[1], "export") == 0;
    command.importing = std::strcmp(argv[1], "import") == 0;
    if (!exporting && !command.importing) {
        error = UsageLine;
        return false;
    }
    command.modelName = argv[2];
    command.pngName = argv[3];
    if (argc == 5) {
        command.skinText = argv[4];
        if (!parseSkinNumber(command.skinText, command.skin)) {
            error = format("Skin number \"%s\" is not a whole number\n", command.skinText);
            return false;
        }
    }
    return true;
}

// Load, parse and check as tervok does at start-up, with its messages; the
// "Loaded" line of a load that went well is not a result worth showing here.
bool loadCheckedModel(const char* name, Model& model, HeadlessPlatform& platform,
                      std::string& error) {
    const std::size_t length = std::strlen(name);
    if (length >= ModelFileNameBytes) {
        error = format("File name too long: %zu characters, at most %zu\n", length,
                       ModelFileNameBytes - 1);
        return false;
    }
    std::memcpy(model.image.modelFileName, name, length + 1);
    platform.consoleOutput.clear();
    if (loadModelFile(model.image, platform) != LoadOutcome::Loaded) {
        error = platform.consoleOutput;
        return false;
    }
    parseModelHeader(model.image, model.header);
    char message[ModelFileNameBytes + 256];
    if (const char* refusal = checkModel(model, message, sizeof message)) {
        error = refusal;
        return false;
    }
    return true;
}

bool checkSkinNumber(const SkinCommand& command, const Model& model, std::string& error) {
    const std::int32_t skins = model.header.Numskins;
    if (command.skin >= 1 && command.skin <= skins) {
        return true;
    }
    error = skins == 1
                ? format("%s has no skin %s: it has 1 skin\n", command.modelName, command.skinText)
                : format("%s has no skin %s: its skins are 1 to %d\n", command.modelName,
                         command.skinText, skins);
    return false;
}

int exportSkin(const SkinCommand& command, const Model& model, SkinToolOutput& output) {
    const ModelHeader& header = model.header;
    if (header.Skinwidth == 0 || header.Skinheight == 0) {
        output.error = format("Skin %lld of %s is %dx%d: no pixels to write\n", command.skin,
                              command.modelName, header.Skinwidth, header.Skinheight);
        return SkinToolFailure;
    }
    const std::uint8_t* pixels =
        model.image.bytes + skinPixelsOffset(header, static_cast<std::int32_t>(command.skin));
    if (!writeIndexedPng(command.pngName, pixels, header.Skinwidth, header.Skinheight, Palette)) {
        output.error = format("Cannot write %s\n", command.pngName);
        return SkinToolFailure;
    }
    output.report = format("Skin %lld of %s (%dx%d) written to %s\n", command.skin,
                           command.modelName, header.Skinwidth, header.Skinheight, command.pngName);
    return 0;
}

// The image as the skin's new pixels, or the reason it cannot be.
bool readSkinImage(const SkinCommand& command, const ModelHeader& header, PngImage& image,
                   std::string& error) {
    if (!readPngImage(command.pngName, image, error)) {
        error += "\n";
        return false;
    }
    if (image.width != header.Skinwidth || image.height != header.Skinheight) {
        error = format("%s is %dx%d, but skin %lld of %s is %dx%d\n", command.pngName, image.width,
                       image.height, command.skin, command.modelName, header.Skinwidth,
                       header.Skinheight);
        return false;
    }
    const long past = firstIndexPastPalette(image);
    if (past >= 0) {
        error = format("%s is damaged: pixel (%ld, %ld) uses colour %d of a palette of %zu\n",
                       command.pngName, past % image.width, past / image.width,
                       image.pixels[static_cast<std::size_t>(past)], image.palette.size());
        return false;
    }
    return true;
}

int importSkin(const SkinCommand& command, Model& model, HeadlessPlatform& platform,
               SkinToolOutput& output) {
    const ModelHeader& header = model.header;
    PngImage image;
    if (!readSkinImage(command, header, image, output.error)) {
        return SkinToolFailure;
    }
    const bool asTheyAre = image.indexed && paletteMatches(image.palette, Palette);
    std::uint8_t* pixels =
        model.image.bytes + skinPixelsOffset(header, static_cast<std::int32_t>(command.skin));
    const long inexact = imageToSkinPixels(image, Palette, pixels);

    platform.consoleOutput.clear();
    if (!saveModelFile(model.image, platform)) {
        output.error = platform.consoleOutput;
        return SkinToolFailure;
    }
    const long count = static_cast<long>(header.Skinwidth) * header.Skinheight;
    if (asTheyAre) {
        output.report = format("Skin %lld of %s from %s: palette indices taken as they are\n",
                               command.skin, command.modelName, command.pngName);
    } else {
        output.report = format("Skin %lld of %s from %s: %ld of %ld pixels had no exact "
                               "palette colour and took the nearest\n",
                               command.skin, command.modelName, command.pngName, inexact, count);
    }
    output.report += platform.consoleOutput;
    return 0;
}

} // namespace

int runSkinTool(int argc, const char* const* argv, HeadlessPlatform& platform,
                SkinToolOutput& output) {
    output = SkinToolOutput{};
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        output.report = HelpText;
        return 0;
    }
    SkinCommand command;
    if (!parseCommand(argc, argv, command, output.error)) {
        return SkinToolFailure;
    }
    // The image store alone is 400 KB: too large for the stack.
    auto model = std::make_unique<Model>();
    if (!loadCheckedModel(command.modelName, *model, platform, output.error) ||
        !checkSkinNumber(command, *model, output.error)) {
        return SkinToolFailure;
    }
    return command.importing ? importSkin(command, *model, platform, output)
                             : exportSkin(command, *model, output);
}

} // namespace tervok
