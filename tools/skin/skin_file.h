#pragma once
// A model file as tervok-skin reads it: of any size, its skins found one by
// one (single skins and groups of pictures), checked only as far as each
// command needs. tervok's own limits for showing a model do not apply here.

#include <cstdint>
#include <string>
#include <vector>

#include "model/model_layout.h"
#include "model/records.h"
#include "platform/system/system_files.h"

namespace tervok {

// One skin record: a single picture, or a group of `pictures` of them.
struct SkinRecord {
    bool group = false;
    std::int32_t pictures = 1;
    std::int64_t firstPicture = 0; // offset of the first picture's pixels
};

struct SkinFile {
    std::string name;  // as the user typed it
    std::string shown; // as messages show it
    std::vector<std::uint8_t> bytes;
    ModelHeader header;
    std::int64_t pictureBytes = 0; // Skinwidth × Skinheight
    std::vector<SkinRecord> skins;
    std::int64_t skinVertices = 0; // just past the last skin record

    std::int64_t triangles() const {
        return skinVertices + SkinVertexBytes * std::int64_t{header.Numverts};
    }
    std::int64_t frames() const { return triangles() + TriangleBytes * std::int64_t{header.Numtris}; }
    std::int64_t pictureOffset(std::size_t skin, std::int32_t picture) const {
        return skins[skin].firstPicture + std::int64_t{picture} * pictureBytes;
    }
};

// The most a model file may hold for tervok-skin: far more than any model.
inline constexpr std::size_t LargestSkinFile = std::size_t{32} << 20;

// Reads the file and finds its skins: the header must be whole, the skin
// size not negative, and every skin record must lie within the file. Any
// failure gives one line, "Cannot open NAME: REASON\n", in `error`.
bool loadSkinFile(const char* name, SkinFile& file, std::string& error);

// The same, read through `held`, which then holds the file's place (its
// folder and its final name) for the write that goes back into it.
bool loadSkinFile(const char* name, SystemFiles& held, SkinFile& file, std::string& error);

// The line loadSkinFile refuses a file of `size` bytes with, before reading
// any of it; "" where the size is not too large.
std::string skinFileSizeRefusal(const char* name, std::uintmax_t size);

// The same on bytes already in `file.bytes` (named by `file.name`).
bool findSkins(SkinFile& file, std::string& error);

// For the skin map: the skin vertices and triangles lie within the file and
// every triangle's vertices are among the skin vertices.
bool checkMesh(const SkinFile& file, std::string& error);

// One frame record: a single frame, or a group of `frames` of them.
struct FrameRecord {
    bool group = false;
    std::int32_t frames = 1;
    std::int64_t offset = 0; // of the record's type word
};

// The frame records from the first on, as many as lie whole within the file
// (at most Numframes); `whole` tells whether all Numframes did.
struct FrameList {
    std::vector<FrameRecord> records;
    bool whole = true;
};
FrameList findFrames(const SkinFile& file);

// A single frame's record: its type word, bounding box, name and vertices.
std::int64_t singleFrameBytes(const ModelHeader& header);

} // namespace tervok
