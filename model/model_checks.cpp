#include "model/model_checks.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "model/model_file.h"
#include "model/model_identifier.h"
#include "model/model_layout.h"
#include "model/printable_text.h"
#include "model/records.h"

namespace tervok {
namespace {

// Where a refusal is written: every one reads "Cannot open NAME: REASON".
struct Refusal {
    const char* fileName;
    char* message;
    std::size_t messageSize;
    const char* skinsElsewhere; // added to a refusal for one of the view's own limits
    const ModelLimits& limits;  // the original's, or --large's
};

__attribute__((format(printf, 2, 3))) const char* refuse(Refusal& refusal, const char* reason,
                                                         ...) {
    char name[PrintableNameBytes];
    int used = std::snprintf(refusal.message, refusal.messageSize,
                             "Cannot open %s: ", printable(refusal.fileName, name, sizeof name));
    if (used >= 0 && static_cast<std::size_t>(used) < refusal.messageSize) {
        std::va_list values;
        va_start(values, reason);
        std::vsnprintf(refusal.message + used, refusal.messageSize - used, reason, values);
        va_end(values);
    }
    return refusal.message;
}

// The noun that goes with a count.
const char* nounFor(std::int64_t count, const char* one, const char* many) {
    return count == 1 ? one : many;
}

// A file shorter than its header has no counts to judge: its header would be
// read from the store's zero bytes, and "0 skins" would name the wrong fault.
const char* checkHeaderLength(const Model& model, Refusal& refusal) {
    const std::int32_t size = model.image.modelFileSize;
    if (size < ModelHeaderBytes) {
        return refuse(refusal, "%d %s, shorter than the %d-byte header\n", size,
                      nounFor(size, "byte", "bytes"), ModelHeaderBytes);
    }
    return nullptr;
}

// The counts that size the program's tables and the skin view.
const char* checkCounts(const ModelHeader& h, Refusal& refusal) {
    const int widest = refusal.limits.maxSkinWidth;
    if (h.Numskins < 1) {
        return refuse(refusal, "%d %s, it needs at least 1\n", h.Numskins,
                      nounFor(h.Numskins, "skin", "skins"));
    }
    if (h.Skinwidth < 0 || h.Skinwidth > widest) {
        // Wider than the screen is the view's limit; below 0 is no skin at all.
        return refuse(refusal, "skin width %d, outside 0 to %d%s\n", h.Skinwidth, widest,
                      h.Skinwidth > widest ? refusal.skinsElsewhere : "");
    }
    if (h.Skinheight < 0) {
        return refuse(refusal, "skin height %d, below 0\n", h.Skinheight);
    }
    if (h.Numverts < 1) {
        return refuse(refusal, "%d %s, it needs at least 1\n", h.Numverts,
                      nounFor(h.Numverts, "vertex", "vertices"));
    }
    if (h.Numverts > refusal.limits.maxVertices) {
        return refuse(refusal, "%d vertices, more than the %d it can show%s\n", h.Numverts,
                      refusal.limits.maxVertices, refusal.skinsElsewhere);
    }
    if (h.Numtris < 1) {
        return refuse(refusal, "%d %s, it needs at least 1\n", h.Numtris,
                      nounFor(h.Numtris, "triangle", "triangles"));
    }
    if (h.Numtris > refusal.limits.maxTriangles) {
        return refuse(refusal, "%d triangles, more than the %d it can show%s\n", h.Numtris,
                      refusal.limits.maxTriangles, refusal.skinsElsewhere);
    }
    return nullptr;
}

// Everything the program reads must lie inside the file. Judged before any
// record's own fields, so that a file cut short is refused as short whichever
// record the cut falls in, not for what the store's zero bytes or a stray
// word there would say.
const char* checkLength(const Model& model, const ModelLayout& layout, Refusal& refusal) {
    const std::int64_t fileSize = model.image.modelFileSize;
    const std::int64_t needed = firstFrameEnd(layout, model.header);
    // A sum stopped at the 64-bit limit is no number to act on: the counts are.
    if (needed == std::numeric_limits<std::int64_t>::max()) {
        const ModelHeader& h = model.header;
        return refuse(refusal,
                      "%" PRId64 " bytes, far shorter than its header describes (%d skins of "
                      "%dx%d)\n",
                      fileSize, h.Numskins, h.Skinwidth, h.Skinheight);
    }
    if (needed > fileSize) {
        return refuse(refusal,
                      "%" PRId64 " bytes, shorter than the %" PRId64 " its header describes\n",
                      fileSize, needed);
    }
    return nullptr;
}

// Every skin record is read as one skin of the header's size; a group of
// skins would shift everything after it.
const char* checkSkinRecords(const Model& model, Refusal& refusal) {
    const ModelHeader& h = model.header;
    const std::int64_t recordBytes = SkinTypeBytes + std::int64_t(h.Skinwidth) * h.Skinheight;
    std::int64_t at = FirstSkinRecord;
    for (std::int32_t skin = 0; skin < h.Numskins; ++skin) {
        if (readInt32(model.image.bytes + at) != 0) {
            return refuse(refusal, "skin %d of %d is a group of skins\n", skin + 1, h.Numskins);
        }
        at += recordBytes;
    }
    return nullptr;
}

// A first frame that is a group is shown by its first picture under --large;
// the group's intervals lie between its count and that picture.
const char* checkFirstFrame(const Model& model, ModelLayout& layout, Refusal& refusal) {
    const std::uint8_t* frame = model.image.bytes + layout.frames;
    if (readInt32(frame) == 0) {
        return nullptr;
    }
    if (!refusal.limits.firstFrameGroup) {
        return refuse(refusal, "its first frame is a group of frames%s\n", refusal.skinsElsewhere);
    }
    const std::int32_t pictures = readInt32(frame + FrameTypeBytes);
    if (pictures < 1) {
        return refuse(refusal, "its first frame is a group of %d frames, it needs at least 1\n",
                      pictures);
    }
    placeFrameGroupVertices(layout, pictures);
    return checkLength(model, layout, refusal);
}

const char* checkTriangles(const Model& model, const ModelLayout& layout, Refusal& refusal) {
    const ModelHeader& h = model.header;
    const std::uint8_t* record = model.image.bytes + layout.triangles;
    for (std::int32_t i = 0; i < h.Numtris; ++i, record += TriangleBytes) {
        const Triangle triangle = readTriangle(record);
        for (std::int32_t v : triangle.vertex) {
            if (v < 0 || v >= h.Numverts) {
                return refuse(refusal, "triangle %d of %d uses vertex %d, outside 0 to %d\n", i + 1,
                              h.Numtris, v, h.Numverts - 1);
            }
        }
    }
    return nullptr;
}

// A refused file that does not start as a model does is refused as none.
const char* refuseAsNoModel(const Model& model, const char* refused, Refusal& refusal) {
    const std::uint8_t* bytes = model.image.bytes;
    const auto size = static_cast<std::size_t>(model.image.modelFileSize);
    if (refused == nullptr || !startsOtherwise(bytes, size)) {
        return refused;
    }
    char reason[96];
    return refuse(refusal, "%s\n", notAModelReason(bytes, size, reason, sizeof reason));
}

const char* findRefusal(const Model& model, Refusal& refusal) {
    // Each check reads only bytes that the checks before it have shown to lie
    // inside the file.
    if (const char* refused = checkHeaderLength(model, refusal)) {
        return refused;
    }
    if (const char* refused = checkCounts(model.header, refusal)) {
        return refused;
    }
    // Any offset that a count would push out of range sticks far past the file.
    ModelLayout layout = computeModelLayout(model.header);
    if (const char* refused = checkLength(model, layout, refusal)) {
        return refused;
    }
    if (const char* refused = checkSkinRecords(model, refusal)) {
        return refused;
    }
    if (const char* refused = checkFirstFrame(model, layout, refusal)) {
        return refused;
    }
    return checkTriangles(model, layout, refusal);
}

} // namespace

bool largeOpens(const Model& model) {
    char unused[MessageLineBytes];
    Refusal refusal{"", unused, sizeof unused, "", LargeLimits};
    return model.image.limits.maxVertices < LargeLimits.maxVertices &&
           findRefusal(model, refusal) == nullptr;
}

const char* checkModel(const Model& model, char* message, std::size_t messageSize) {
    Refusal refusal{nameToShow(model.image), message, messageSize,
                    skinsElsewhereHint(model.image), model.image.limits};
    return refuseAsNoModel(model, findRefusal(model, refusal), refusal);
}

} // namespace tervok
