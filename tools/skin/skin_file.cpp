/*
 * Finds where the skins, triangles and frames of a model file lie, and refuses with one line of
 * reason a file whose skins or mesh do not fit its length. Both loaders read the bytes into a
 * SkinFile and hand it to findSkins, whose walk fills in the header, the picture size, the skin
 * records and the offset just past them. checkMesh and findFrames reckon from that offset, so they
 * need a walk that succeeded. Offsets are 64-bit, and products of large counts saturate, so a huge
 * count lands past the file's end instead of wrapping round to a small offset.
 */
#include "tools/skin/skin_file.h"

#include <cinttypes>
#include <cstdint>
#include <limits>

#include "model/model_identifier.h"
#include "model/records.h"
#include "platform/system/file_bytes.h"
#include "tools/skin/text_format.h"

namespace tervok {
namespace {

// A group's count, then one float32 interval per picture or frame.
constexpr std::int64_t GroupCountBytes = 4;
constexpr std::int64_t IntervalBytes = 4;

// Needs file.shown to be set, which is why both loaders set it before they read: a failed read
// must name the file too.
std::string refusal(const SkinFile& file, const std::string& reason) {
    return "Cannot open " + file.shown + ": " + reason + "\n";
}

// Checks no bounds: the caller must have shown that the four bytes from `at` on lie within the
// file.
std::int32_t wordAt(const SkinFile& file, std::int64_t at) {
    return readInt32(file.bytes.data() + at);
}

bool checkSizes(const SkinFile& file, std::string& error) {
    const ModelHeader& h = file.header;
    if (h.Numskins < 1) {
        error = refusal(file, format("%d skins, it needs at least 1", h.Numskins));
    } else if (h.Skinwidth < 0) {
        error = refusal(file, format("skin width %d, below 0", h.Skinwidth));
    } else if (h.Skinheight < 0) {
        error = refusal(file, format("skin height %d, below 0", h.Skinheight));
    } else {
        return true;
    }
    return false;
}

std::string pastTheEnd(const SkinFile& file, std::int32_t skin, const SkinRecord& record,
                       std::int64_t end) {
    const ModelHeader& h = file.header;
    // A sum past any file's size says nothing the user can act on: the
    // counts that led to it do.
    if (end == std::numeric_limits<std::int64_t>::max()) {
        return refusal(file, format("%zu bytes, far shorter than skin %d of %d needs (a group of "
                                    "%d pictures of %dx%d)",
                                    file.bytes.size(), skin + 1, h.Numskins, record.pictures,
                                    h.Skinwidth, h.Skinheight));
    }
    return refusal(file, format("%zu bytes, shorter than the %" PRId64 " that skin %d of %d needs",
                                file.bytes.size(), end, skin + 1, h.Numskins));
}

// Reads the skin record at `at` and gives the offset just past it, or -1
// where it does not lie within the file.
std::int64_t readSkinRecord(SkinFile& file, std::int32_t skin, std::int64_t at,
                            std::string& error) {
    const auto size = static_cast<std::int64_t>(file.bytes.size());
    SkinRecord record;
    std::int64_t end = at + SkinTypeBytes;
    if (end <= size) {
        record.group = wordAt(file, at) != 0;
    }
    // Where the count itself would lie past the end, pictures stays 1 and the branch below still
    // adds the count's bytes, so `end` exceeds the size and the record is refused.
    if (record.group && end + GroupCountBytes <= size) {
        record.pictures = wordAt(file, end);
        if (record.pictures < 1) {
            error = refusal(file, format("skin %d of %d is a group of %d pictures", skin + 1,
                                         file.header.Numskins, record.pictures));
            return -1;
        }
        // A group of 3 pictures puts 4 + 4 × 3 = 16 bytes between its type word and its first
        // picture.
        end += GroupCountBytes + IntervalBytes * record.pictures;
    } else if (record.group) {
        end += GroupCountBytes;
    }
    record.firstPicture = end;
    // pictureBytes can come near 2^62, so a group's count times it may not fit 64 bits; the
    // saturated sum is greater than any size and is what pastTheEnd recognises.
    end = saturatingAdd(end, saturatingMultiply(record.pictures, file.pictureBytes));
    if (end > size) {
        error = pastTheEnd(file, skin, record, end);
        return -1;
    }
    file.skins.push_back(record);
    return end;
}

// The walk over the skins, each step judging only what the steps before it
// showed to lie within the file.
bool walkSkins(SkinFile& file, std::string& error) {
    // Lets the same SkinFile be walked again after its bytes change. After a failure the list
    // holds only the records before the refused one, and skinVertices is not updated.
    file.skins.clear();
    file.shown = shownName(file.name.c_str());
    if (file.bytes.size() < static_cast<std::size_t>(ModelHeaderBytes)) {
        error = refusal(file, format("%zu bytes, shorter than the %d-byte header",
                                     file.bytes.size(), ModelHeaderBytes));
        return false;
    }
    parseModelHeader(file.bytes.data(), file.header);
    if (!checkSizes(file, error)) {
        return false;
    }
    // Neither side is negative once checkSizes has passed, so the product of two 32-bit values
    // stays below 2^62. It may be 0, and a picture then takes no bytes.
    file.pictureBytes = std::int64_t{file.header.Skinwidth} * file.header.Skinheight;
    // Each record takes at least its word, so the walk ends at the file's end.
    std::int64_t at = FirstSkinRecord;
    for (std::int32_t skin = 0; skin < file.header.Numskins; ++skin) {
        at = readSkinRecord(file, skin, at, error);
        if (at < 0) {
            return false;
        }
    }
    file.skinVertices = at;
    return true;
}

} // namespace

bool findSkins(SkinFile& file, std::string& error) {
    if (walkSkins(file, error)) {
        return true;
    }
    // Asked only once the walk has failed: a reason drawn from the file's first bytes then
    // replaces the walk's, whose counts would mean little in a file of another kind.
    if (startsOtherwise(file.bytes.data(), file.bytes.size())) {
        char reason[96];
        error = refusal(file, notAModelReason(file.bytes.data(), file.bytes.size(), reason,
                                              sizeof reason));
    }
    return false;
}

std::string skinFileSizeRefusal(const char* name, std::uintmax_t size) {
    const std::string reason = tooLongReason(size, LargestSkinFile);
    return reason.empty() ? "" : "Cannot open " + shownName(name) + ": " + reason + "\n";
}

bool loadSkinFile(const char* name, SkinFile& file, std::string& error) {
    file.name = name;
    file.shown = shownName(name);
    std::string reason;
    if (!readFileBytes(name, LargestSkinFile, file.bytes, reason)) {
        error = refusal(file, reason);
        return false;
    }
    return findSkins(file, error);
}

bool loadSkinFile(const char* name, SystemFiles& held, SkinFile& file, std::string& error) {
    file.name = name;
    file.shown = shownName(name);
    if (held.readModel(name, LargestSkinFile, file.bytes) != ReadResult::Ok) {
        // The reason `held` gives comes first; the general words keep the line from ending without
        // one.
        error = refusal(file, held.problem()[0] != '\0' ? held.problem() : "it cannot be read");
        return false;
    }
    return findSkins(file, error);
}

bool checkMesh(const SkinFile& file, std::string& error) {
    const ModelHeader& h = file.header;
    // Judged before any offset is taken, since a negative count would move triangles() or frames()
    // backwards.
    if (h.Numverts < 0 || h.Numtris < 0) {
        error = refusal(file, format("%d vertices and %d triangles", h.Numverts, h.Numtris));
        return false;
    }
    const std::int64_t end = file.frames();
    if (end > static_cast<std::int64_t>(file.bytes.size())) {
        error = refusal(file, format("%zu bytes, shorter than the %" PRId64
                                     " that its skin vertices and triangles need",
                                     file.bytes.size(), end));
        return false;
    }
    // The vertices can be read without further checks, as frames(), the end of the last triangle,
    // was just shown to lie within the file.
    const std::uint8_t* record = file.bytes.data() + file.triangles();
    for (std::int32_t i = 0; i < h.Numtris; ++i, record += TriangleBytes) {
        for (std::int32_t v : readTriangle(record).vertex) {
            if (v < 0 || v >= h.Numverts) {
                error = refusal(file, format("triangle %d of %d uses vertex %d, outside 0 to %d",
                                             i + 1, h.Numtris, v, h.Numverts - 1));
                return false;
            }
        }
    }
    return true;
}

std::int64_t singleFrameBytes(const ModelHeader& header) {
    return FrameHeaderBytes + FrameVertexBytes * std::int64_t{header.Numverts};
}

FrameList findFrames(const SkinFile& file) {
    FrameList list;
    const ModelHeader& h = file.header;
    const auto size = static_cast<std::int64_t>(file.bytes.size());
    const std::int64_t frame = FrameBoxAndNameBytes + FrameVertexBytes * std::int64_t{h.Numverts};
    std::int64_t at = file.frames();
    if (h.Numverts < 0 || h.Numtris < 0) {
        // With a negative count the place of the first frame is unknown, so no record is listed,
        // and the list is whole only if the header asks for no frames.
        list.whole = h.Numframes <= 0;
        return list;
    }
    for (std::int32_t i = 0; i < h.Numframes; ++i) {
        FrameRecord record{false, 1, at};
        std::int64_t end = at + FrameTypeBytes;
        // Where the count would not fit, the record stays a single frame, whose box and name alone
        // then reach past the end, so the check below stops the walk.
        if (end + GroupCountBytes <= size && wordAt(file, at) != 0) {
            record.group = true;
            record.frames = wordAt(file, end);
            // The count, the group's bounding box, one interval per frame.
            end += GroupCountBytes + 8 + IntervalBytes * std::int64_t{record.frames};
        }
        end = saturatingAdd(end, saturatingMultiply(record.frames, frame));
        // The count is judged only here, after it was used: whatever sum a zero or negative one
        // gave is dropped with the record, and those found before it are kept.
        if (record.frames < 1 || end > size) {
            list.whole = false;
            return list;
        }
        list.records.push_back(record);
        at = end;
    }
    return list;
}

} // namespace tervok
