// tervok-skin import: an image back into one skin picture, saved soundly.

#include "tools/skin/skin_import.h"

#include <algorithm>

#include "platform/png/png_image.h"
#include "screen/palette.h"
#include "tools/skin/skin_colours.h"
#include "tools/skin/skin_command.h"
#include "tools/skin/skin_map.h"
#include "tools/skin/skin_map_mark.h"
#include "tools/skin/skin_write_back.h"
#include "tools/skin/text_format.h"

namespace tervok {
namespace {

// What libpng and zlib may hold while they decode: zlib's window and state
// and libpng's own tables fit in the fixed part, its row buffers (up to eight
// bytes a pixel, two rows) in the part that grows with the image.
std::size_t decoderBudget(const ModelHeader& header) {
    // A 296x194 skin gives 16 * 57424 = 918784 bytes on top of the fixed 262144, so 1180928 in
    // all. The sides are widened before they are multiplied, so the product is not formed in a
    // narrower type.
    constexpr std::size_t Fixed = std::size_t{256} << 10;
    return Fixed + 16 * static_cast<std::size_t>(header.Skinwidth) *
                       static_cast<std::size_t>(header.Skinheight);
}

// The keyword alone decides; the text stored under it is not looked at. A map that lost this text
// gets past here and is left to showsSkinMapLines in putImageIntoSkin.
bool isSkinMap(const PngImage& image) {
    return std::any_of(image.texts.begin(), image.texts.end(),
                       [](const PngText& text) { return text.keyword == SkinMapKeyword; });
}

PngRead decodeSource(const ImageSource& source, PngImage& image, std::string& error,
                     const PngReadLimits& limits) {
    // A null data pointer, not a zero size, is what selects the file. The raw name opens it, while
    // the decoder's messages get the shown form.
    if (source.data == nullptr) {
        return readPngImage(source.name, image, error, limits, shownName(source.name).c_str());
    }
    return decodePngImage(source.data, source.size, shownName(source.name).c_str(), image, error,
                          limits);
}

// The image as the skin's new pixels, or the reason it cannot be.
bool readSkinImage(const ImageSource& source, const SkinTarget& target, PngImage& image,
                   std::string& error) {
    const ModelHeader& header = target.file.header;
    const char* label = target.picture.label.c_str();
    const char* model = target.file.shown.c_str();
    // Held in a named string because `name` points into it until the last message below is built.
    const std::string shown = shownName(source.name);
    const char* name = shown.c_str();
    // One side of zero is enough to refuse, and this comes before the decode, whose limits are
    // made from these two sides.
    if (header.Skinwidth == 0 || header.Skinheight == 0) {
        error = format("Skin %s of %s is %dx%d: it has no pixels to take an image\n", label, model,
                       header.Skinwidth, header.Skinheight);
        return false;
    }
    // The skin's own sides serve as the limits, so a picture of another size comes back as
    // OtherSize rather than being scaled or cropped.
    const PngReadLimits limits{static_cast<std::uint32_t>(header.Skinwidth),
                               static_cast<std::uint32_t>(header.Skinheight),
                               decoderBudget(header)};
    switch (decodeSource(source, image, error, limits)) {
    case PngRead::Failed:
        // The decoder's message comes without a line end; the messages made here carry their own.
        error += "\n";
        return false;
    case PngRead::OtherSize:
        error = format("%s is %dx%d, but skin %s of %s is %dx%d\n", name, image.width, image.height,
                       label, model, header.Skinwidth, header.Skinheight);
        return false;
    case PngRead::Ok:
        break;
    }
    // Asked only after the decode has succeeded, since that is what fills in the image's texts.
    if (isSkinMap(image)) {
        error = format("%s is a skin map made by tervok-skin mesh, for reference only: paint "
                       "over an exported skin and import that\n",
                       name);
        return false;
    }
    // A negative result means that every index has a palette entry. Otherwise it is a position
    // counted row by row: in an image 64 wide, 200 is pixel (8, 3), from 200 % 64 and 200 / 64.
    const long past = firstIndexPastPalette(image);
    if (past >= 0) {
        error = format("%s is damaged: pixel (%ld, %ld) uses colour %d of a palette of %zu\n", name,
                       past % image.width, past / image.width,
                       image.pixels[static_cast<std::size_t>(past)], image.palette.size());
        return false;
    }
    return true;
}

std::string changesReport(const SkinCommand& command, const SkinTarget& target,
                          const SkinChanges& changes) {
    const char* label = target.picture.label.c_str();
    const std::int64_t count = target.file.pictureBytes;
    std::string report = format("Skin %s of %s from %s: %ld of %lld pixels changed", label,
                                command.modelShown.c_str(), command.pngShown.c_str(),
                                changes.changed, static_cast<long long>(count));
    // Both parts named, so that neither count can be taken for the other.
    if (changes.changed > 0) {
        // The inexact pixels are counted among the changed ones, so the exact part is the
        // difference: 120 changed with 20 inexact reads as 100 exact and 20 nearest.
        report += format(": %ld to exact colours, %ld to the nearest",
                         changes.changed - changes.inexact, changes.inexact);
    }
    return target.picture.note + report + "\n";
}

} // namespace

// Each refusal comes before the one step that writes, which is what keeps the target's bytes
// untouched on failure. `changes` is likewise set only on success.
bool putImageIntoSkin(SkinTarget& target, const ImageSource& source, bool noFullbright,
                      SkinChanges& changes, std::string& error) {
    PngImage image;
    if (!readSkinImage(source, target, image, error)) {
        return false;
    }
    // This has to run before the pixels are replaced: the map it compares with is drawn from the
    // skin as it still stands in the target.
    if (showsSkinMapLines(target.file, target.picture.offset, image)) {
        error = format("%s shows the lines of this skin's map (tervok-skin mesh): imported, they "
                       "would be painted into the skin; paint over an exported skin and import "
                       "that\n",
                       shownName(source.name).c_str());
        return false;
    }
    std::uint8_t* pixels = target.file.bytes.data() + target.picture.offset;
    changes = imageToSkinPixels(image, noFullbright, Palette, pixels);
    return true;
}

// Only the loading is done here. What follows is a function of its own, so that it can also run on
// a target already in memory; `held` goes from one to the other.
int importSkin(const SkinCommand& command, SkinToolOutput& output) {
    SystemFiles held;
    SkinTarget target;
    if (!loadSkinTarget(command, held, target, output.error)) {
        return SkinToolFailure;
    }
    return putImportBack(command, held, target, output);
}

int putImportBack(const SkinCommand& command, SystemFiles& held, SkinTarget& target,
                  SkinToolOutput& output) {
    SkinChanges changes;
    // Taken before the import changes the target, because the write-back needs the model as it was
    // read beside the new bytes.
    const SkinTarget asRead = target;
    // Only the name is given, so the source's data stays null and the picture is read from the
    // file.
    if (!putImageIntoSkin(target, {command.pngName}, command.noFullbright, changes, output.error)) {
        return SkinToolFailure;
    }
    output.report = changesReport(command, target, changes);
    // An import that alters no pixel counts as success and never reaches the write-back, so the
    // model file is not rewritten.
    if (changes.changed == 0) {
        output.report += format("%s left as it was\n", command.modelShown.c_str());
        return 0;
    }
    std::string reason;
    const char* model = command.modelShown.c_str();
    switch (writeBackPicture(held, asRead, target.file.bytes, reason)) {
    case WriteBack::Failed:
        // The report already tells of changed pixels by now; it is emptied so that a failed save
        // does not announce them.
        output.report.clear();
        output.error =
            format("Error saving file. %s: %s; it is left as it was\n", model, reason.c_str());
        return SkinToolFailure;
    case WriteBack::ChangedOnDisk:
        output.report.clear();
        // Both failed saves return the same code; this flag lets the caller tell a model that
        // changed on disk from the other failures.
        output.changedOnDisk = true;
        output.error = format("Error saving file. %s: changed on disk since it was loaded; it is "
                              "left as it was\n",
                              model);
        return SkinToolFailure;
    // Also a success, but it returns from here with its note, so that the plain "Saved" line below
    // is not added as well.
    case WriteBack::SavedWithOthers:
        output.report += format("Saved %s\n%s", model, KeptOthersNote);
        return 0;
    case WriteBack::Saved:
        break;
    }
    output.report += format("Saved %s\n", model);
    return 0;
}

} // namespace tervok
