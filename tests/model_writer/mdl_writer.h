#pragma once
// Writes MDL files from a plain description: the bundled sample's generator
// and the tests' fixtures are made with it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/records.h"

namespace tervok {

struct MdlDescription {
    std::int32_t id = 0x4F504449; // "IDPO"
    std::int32_t version = 6;
    std::array<float, 3> scale = {1, 1, 1};
    std::array<float, 3> origin = {0, 0, 0};
    float radius = 0;
    std::array<float, 3> offset = {0, 0, 0};
    std::int32_t skinWidth = 0;
    std::int32_t skinHeight = 0;
    std::int32_t numFrames = 1;
    std::int32_t unknown = 0;

    // One entry per skin record: its group word and its pixels.
    std::vector<std::int32_t> skinGroups;
    std::vector<std::vector<std::uint8_t>> skins;
    std::vector<SkinVertex> skinVertices;
    std::vector<Triangle> triangles;
    // The first frame: its type word and its vertices (x, y, z, normal index).
    std::int32_t frameType = 0;
    // Above 0: the first frame is a group of this many pictures (give it a
    // nonzero frameType), its count, box and intervals before the first
    // picture's box and name; frameVertices are that picture's.
    std::int32_t groupPictures = 0;
    std::vector<std::array<std::uint8_t, 4>> frameVertices;
    // Whatever follows the first frame's vertices (further frames, say).
    std::vector<std::uint8_t> trailer;

    // Header counts; where unset, taken from the vectors above. Set them to
    // make a header that lies about its body.
    std::optional<std::int32_t> numSkins, numVerts, numTris;
};

std::vector<std::uint8_t> buildMdl(const MdlDescription& description);

// A small well-formed model: a skin of the given size with a distinct pixel
// pattern, a few vertices and triangles.
MdlDescription simpleModel(std::int32_t skinWidth = 16, std::int32_t skinHeight = 8);

// simpleModel's skin on a sphere of `rings` rings of `around` vertices, each
// ring's skin vertices spread across the skin, every triangle facing front.
MdlDescription sphereModel(std::int32_t skinWidth, std::int32_t skinHeight, int rings,
                           int around);

bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> readBytes(const std::string& path);

} // namespace tervok
