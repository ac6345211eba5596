// tervok-skin export: one skin picture out to an indexed PNG.

#include "platform/png/png_image.h"
#include "platform/system/output_file.h"
#include "screen/palette.h"
#include "tools/skin/skin_command.h"
#include "tools/skin/text_format.h"

namespace tervok {

int exportSkin(const SkinCommand& command, SkinToolOutput& output) {
    SkinTarget target;
    if (!checkOutputIsNotModel(command, output.error) ||
        !loadSkinTarget(command, target, output.error)) {
        return SkinToolFailure;
    }
    const ModelHeader& header = target.file.header;
    const char* model = command.modelShown.c_str();
    const char* label = target.picture.label.c_str();
    // Loading turns away only negative sizes, so a skin of 0x64 gets this far with a picture of no
    // bytes. It has to stop here, before the encoder is handed an empty image.
    if (header.Skinwidth == 0 || header.Skinheight == 0) {
        output.error = format("Skin %s of %s is %dx%d: no pixels to write\n", label, model,
                              header.Skinwidth, header.Skinheight);
        return SkinToolFailure;
    }
    // The picture's indices go out as they are, beside the program's own palette. An import that
    // finds this palette takes the indices directly, so even pixels whose colour stands at several
    // indices come back unchanged.
    const std::vector<std::uint8_t> png =
        encodeIndexedPng(target.file.bytes.data() + target.picture.offset, header.Skinwidth,
                         header.Skinheight, Palette);
    // Used when the encoder returns nothing: the write is then skipped, and nothing else would
    // fill in a reason.
    std::string reason = "it could not be encoded";
    if (png.empty() || !writeOutputFile(command.pngName, png.data(), png.size(), reason)) {
        output.error = format("Cannot write %s: %s\n", command.pngShown.c_str(), reason.c_str());
        return SkinToolFailure;
    }
    // With the image on standard output, what was done is said beside it.
    std::string& said = isStandardOutput(command.pngName) ? output.error : output.report;
    said =
        target.picture.note + format("Skin %s of %s (%dx%d) written to %s\n", label, model,
                                     header.Skinwidth, header.Skinheight, command.pngShown.c_str());
    return 0;
}

} // namespace tervok
