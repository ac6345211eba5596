// tervok-skin mesh: the skin map of one skin picture, as an indexed PNG
// marked as a map so that it is never imported as a skin.

#include "platform/png/png_image.h"
#include "platform/system/output_file.h"
#include "screen/palette.h"
#include "tools/skin/skin_command.h"
#include "tools/skin/skin_map.h"
#include "tools/skin/skin_map_mark.h"
#include "tools/skin/text_format.h"

namespace tervok {
namespace {

// The map's rows for the encoder, drawn a band at a time into one band's room.
class MapRows final : public PngRows {
  public:
    explicit MapRows(const SkinMapBands& plan)
        : plan_(plan),
          rows_(static_cast<std::size_t>(plan.bandRows) * static_cast<std::size_t>(plan.width)) {}
    const std::uint8_t* row(int y) override {
        const int band = y / plan_.bandRows;
        if (band != drawn_) {
            drawSkinMapBand(plan_, band, rows_.data());
            drawn_ = band;
        }
        return rows_.data() + static_cast<std::size_t>(y - band * plan_.bandRows) *
                                  static_cast<std::size_t>(plan_.width);
    }

  private:
    const SkinMapBands& plan_;
    std::vector<std::uint8_t> rows_;
    int drawn_ = -1;
};

} // namespace

int drawSkinMap(const SkinCommand& command, SkinToolOutput& output) {
    SkinTarget target;
    if (!checkOutputIsNotModel(command, output.error) ||
        !loadSkinTarget(command, target, output.error) || !checkMesh(target.file, output.error)) {
        return SkinToolFailure;
    }
    const ModelHeader& header = target.file.header;
    const char* label = target.picture.label.c_str();
    if (header.Skinwidth == 0 || header.Skinheight == 0) {
        output.error = format("Skin %s of %s is %dx%d: no pixels to draw on\n", label,
                              command.modelShown.c_str(), header.Skinwidth, header.Skinheight);
        return SkinToolFailure;
    }
    const int width = header.Skinwidth * command.scale;
    const int height = header.Skinheight * command.scale;
    const SkinMapBands plan = planSkinMap(target.file, target.picture.offset, command.scale,
                                          skinMapBandRows(width, height, command.scale));
    MapRows rows(plan);
    const std::string mark = format("skin map of skin %s of %s, for reference: importing it is "
                                    "refused",
                                    label, command.modelShown.c_str());
    // Enlarged, each row of the skin is `scale` equal rows of the map: stored
    // against the row above, all but the first are zeros. At zlib's level 6
    // a 4096x256 skin's map at scale 8 takes 256 KB in 0.55 s, against 4.5 MB
    // in 1.0 s stored row by row; level 9 saves 4 % more for a third more
    // time, level 3 takes 0.37 s for twice the size.
    const PngPacking packing{6, command.scale > 1};
    const std::vector<std::uint8_t> png =
        encodeIndexedPng(rows, plan.width, plan.height, Palette, {{SkinMapKeyword, mark}},
                         NoTransparentIndex, packing);
    std::string reason = "it could not be encoded";
    if (png.empty() || !writeOutputFile(command.pngName, png.data(), png.size(), reason)) {
        output.error = format("Cannot write %s: %s\n", command.pngShown.c_str(), reason.c_str());
        return SkinToolFailure;
    }
    std::string& said = isStandardOutput(command.pngName) ? output.error : output.report;
    said = target.picture.note +
           format("Skin map of skin %s of %s (%dx%d at scale %d, %d triangles) written to %s\n",
                  label, command.modelShown.c_str(), plan.width, plan.height, command.scale,
                  header.Numtris, command.pngShown.c_str());
    return 0;
}

} // namespace tervok
