// tervok-skin info: what a model file holds, and whether tervok shows it.

#include "model/model_limits.h"
#include "tools/skin/skin_command.h"
#include "tools/skin/tervok_verdict.h"
#include "tools/skin/text_format.h"

namespace tervok {
namespace {

// The colon is joined to the label before padding, so the values line up: "size:" is filled to 11
// characters and a space follows. A label longer than ten characters would push its value out of
// line.
std::string row(const char* label, const std::string& value) {
    return format("%-11s %s\n", (std::string(label) + ":").c_str(), value.c_str());
}

// Only exactly 1 takes the singular, so an empty count reads "0 bytes".
std::string plural(long long count, const char* one, const char* many) {
    return format("%lld %s", count, count == 1 ? one : many);
}

std::string skinsText(const SkinFile& file) {
    const ModelHeader& h = file.header;
    // One skin reads "1 of 296x194", two read "2, each 296x194".
    std::string text = format("%d%s %dx%d", h.Numskins, h.Numskins == 1 ? " of" : ", each",
                              h.Skinwidth, h.Skinheight);
    for (std::size_t i = 0; i < file.skins.size(); ++i) {
        // Only groups are named, and they are numbered from 1.
        if (file.skins[i].group) {
            text += format("; skin %zu a group of %s", i + 1,
                           plural(file.skins[i].pictures, "picture", "pictures").c_str());
        }
    }
    return text;
}

std::string framesText(const SkinFile& file) {
    const FrameList list = findFrames(file);
    long long singles = 0;
    std::string groups;
    long long groupCount = 0;
    for (const FrameRecord& record : list.records) {
        if (!record.group) {
            ++singles;
            continue;
        }
        // Sizes are joined in file order: a single frame and groups of 4 and 6 give "3 (1 single,
        // 2 groups of 4, 6 frames)". The leading 3 is the header's count, the rest is counted from
        // the records found, so the two can differ when the file is cut short.
        groups += format("%s%d", groupCount == 0 ? "" : ", ", record.frames);
        ++groupCount;
    }
    std::string text = format("%d (%lld single", file.header.Numframes, singles);
    if (groupCount > 0) {
        text += format(", %s of %s frames", plural(groupCount, "group", "groups").c_str(),
                       groups.c_str());
    }
    text += ")";
    if (!list.whole) {
        // One past the records listed: with five of them, the file ends inside record 6.
        text += format("; the file ends inside frame record %zu", list.records.size() + 1);
    }
    return text;
}

std::string verdict(const SkinFile& file) {
    const std::string refusal = tervokRefusal(file.bytes, file.name);
    if (refusal.empty()) {
        return "opens";
    }
    // Tested on the refusal as tervokRefusal gave it, not on the reason drawn from it for display.
    const bool largeOpens = refusal.ends_with(LargeOpensIt);
    return "cannot show it (" + refusalReason(refusal, file.shown) + ")" +
           (largeOpens ? "; tervok --large opens it" : "");
}

} // namespace

// Only a model that cannot be loaded is a failure. One that tervok refuses to show is still
// described in full and returns 0, with the refusal in its last row.
int describeModel(const SkinCommand& command, SkinToolOutput& output) {
    SkinFile file;
    if (!loadSkinFile(command.modelName, file, output.error)) {
        return SkinToolFailure;
    }
    const ModelHeader& h = file.header;
    output.report = row("file", file.shown) +
                    row("size", plural(file.bytes.size(), "byte", "bytes")) +
                    row("skins", skinsText(file)) + row("vertices", format("%d", h.Numverts)) +
                    row("triangles", format("%d", h.Numtris)) + row("frames", framesText(file)) +
                    row("tervok", verdict(file));
    return 0;
}

} // namespace tervok
