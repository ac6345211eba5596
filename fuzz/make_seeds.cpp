// tervok-fuzz-seeds DIR: writes the fuzzer's starting files into DIR: the
// bundled sample, well-formed models at the program's limits, and files that
// the start-up checks must refuse, one reason each.

#include <cstdio>
#include <string>
#include <vector>

#include "tests/model_writer/mdl_writer.h"
#include "tests/model_writer/sample_model.h"

namespace tervok {
namespace {

// The name is joined to DIR as the file's name, and the description is what buildMdl turns into
// the file's bytes.
struct Seed {
    const char* name;
    MdlDescription description;
};

// A model with many vertices and triangles: a fan around vertex 0.
MdlDescription fan(int vertices, int triangles) {
    // The 64 by 32 skin stays from simpleModel; only the three lists are emptied and filled anew.
    MdlDescription d = simpleModel(64, 32);
    d.skinVertices.clear();
    d.frameVertices.clear();
    d.triangles.clear();
    for (int i = 0; i < vertices; ++i) {
        // The remainders keep each skin position inside the 64 by 32 skin.
        d.skinVertices.push_back({i % 3 == 0, (i * 5) % 64, (i * 3) % 32});
        // Coordinates wrap at 256: vertex 37 gets 37 * 7 = 259, stored as 3.
        d.frameVertices.push_back(
            {{static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 13),
              static_cast<std::uint8_t>(i * 29), 0}});
    }
    for (int i = 0; i < triangles; ++i) {
        // Needs at least 3 vertices, or the remainder divides by zero or less. With 399, triangle
        // 396 has corners 0, 397 and 398, the last vertex, and triangle 397 starts again at 0, 1
        // and 2, with its first field flipped because 397 is odd.
        d.triangles.push_back({i % 2, {0, 1 + i % (vertices - 2), 2 + i % (vertices - 2)}});
    }
    return d;
}

MdlDescription twoSkins() {
    MdlDescription d = simpleModel(16, 8);
    // The two lists run in parallel, so the group mark and the 16 * 8 pixels are added together.
    d.skinGroups.push_back(0);
    d.skins.push_back(std::vector<std::uint8_t>(16 * 8, 99));
    return d;
}

MdlDescription groupedFirstSkin() {
    MdlDescription d = simpleModel(16, 8);
    // Only the mark changes; the skin's own bytes stay as simpleModel made them.
    d.skinGroups = {1};
    return d;
}

MdlDescription frameGroup() {
    MdlDescription d = simpleModel(16, 8);
    d.frameType = 1;
    return d;
}

MdlDescription lyingCounts() {
    MdlDescription d = simpleModel(16, 8);
    // One more than the 399 vertices and 600 triangles of most_vertices.mdl, while the lists
    // themselves stay as short as simpleModel made them.
    d.numVerts = 400;
    d.numTris = 601;
    return d;
}

std::vector<Seed> seeds() {
    return {
        {"sample.mdl", sampleModel()},
        {"simple.mdl", simpleModel()},
        {"widest.mdl", simpleModel(320, 20)},
        {"full_screen.mdl", simpleModel(320, 200)},
        {"taller_than_screen.mdl", simpleModel(40, 260)},
        {"no_skin_rows.mdl", simpleModel(16, 0)},
        {"no_skin_columns.mdl", simpleModel(0, 8)},
        {"two_skins.mdl", twoSkins()},
        {"most_vertices.mdl", fan(399, 600)},
        {"grouped_skin.mdl", groupedFirstSkin()},
        {"frame_group.mdl", frameGroup()},
        {"lying_counts.mdl", lyingCounts()},
    };
}

} // namespace
} // namespace tervok

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("Usage: tervok-fuzz-seeds DIR\n", stderr);
        return 2;
    }
    const std::string dir = argv[1];
    for (const tervok::Seed& seed : tervok::seeds()) {
        const std::string path = dir + "/" + seed.name;
        // The first failed write ends the run with 1; seeds written before it stay in DIR.
        if (!tervok::writeBytes(path, tervok::buildMdl(seed.description))) {
            std::fprintf(stderr, "Cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
