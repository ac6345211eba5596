/*
 * Serialises a model description into MDL bytes, makes two synthetic models, and moves byte
 * vectors to and from disk. Everything is appended to one growing vector, so the order of the
 * calls is the file layout: header, skins, skin vertices, triangles, first frame, trailer. The
 * description is written as given, without checks, which lets a caller produce a malformed file on
 * purpose.
 */
#include "tests/model_writer/mdl_writer.h"

#include <bit>
#include <cmath>
#include <cstdio>

namespace tervok {
namespace {

// Shifting an unsigned copy puts the lowest byte first whatever the host's byte order: 6 becomes
// 06 00 00 00.
void putInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

void putFloat(std::vector<std::uint8_t>& out, float value) {
    putInt32(out, std::bit_cast<std::int32_t>(value));
}

// Presence decides, not the value, so an explicit 0 or negative count still overrides the vector's
// size.
std::int32_t countOf(std::optional<std::int32_t> given, std::size_t actual) {
    return given ? *given : static_cast<std::int32_t>(actual);
}

// Nineteen four-byte values come first, which is why the mark at the end starts at byte 76; the
// header is 84 bytes long.
void putHeader(std::vector<std::uint8_t>& out, const MdlDescription& d) {
    putInt32(out, d.id);
    putInt32(out, d.version);
    for (float v : d.scale) putFloat(out, v);
    for (float v : d.origin) putFloat(out, v);
    putFloat(out, d.radius);
    for (float v : d.offset) putFloat(out, v);
    putInt32(out, countOf(d.numSkins, d.skins.size()));
    putInt32(out, d.skinWidth);
    putInt32(out, d.skinHeight);
    putInt32(out, countOf(d.numVerts, d.skinVertices.size()));
    putInt32(out, countOf(d.numTris, d.triangles.size()));
    putInt32(out, d.numFrames);
    putInt32(out, d.unknown);
    // Bytes 76 to 83: not read by the program, written as a recognisable mark.
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(0xA0 + i));
}

} // namespace

std::vector<std::uint8_t> buildMdl(const MdlDescription& d) {
    std::vector<std::uint8_t> out;
    putHeader(out, d);
    for (std::size_t i = 0; i < d.skins.size(); ++i) {
        // A skin without a group word of its own gets 0. No pixel count is written, so a reader
        // has to derive it from the header's width and height.
        putInt32(out, i < d.skinGroups.size() ? d.skinGroups[i] : 0);
        out.insert(out.end(), d.skins[i].begin(), d.skins[i].end());
    }
    for (const SkinVertex& v : d.skinVertices) {
        putInt32(out, v.onSeam);
        putInt32(out, v.s);
        putInt32(out, v.t);
    }
    for (const Triangle& t : d.triangles) {
        putInt32(out, t.facesFront);
        for (std::int32_t v : t.vertex) putInt32(out, v);
    }
    putInt32(out, d.frameType);
    if (d.groupPictures > 0) {
        putInt32(out, d.groupPictures);
        for (int i = 0; i < 8; ++i) out.push_back(0);
        // The interval is given as the bit pattern of a float, so it goes through the integer
        // writer.
        for (std::int32_t i = 0; i < d.groupPictures; ++i) putInt32(out, 0x3DCCCCCD); // 0.1 s
    }
    // Bounding box (two packed vertices) and the 16-byte name.
    for (int i = 0; i < 8; ++i) out.push_back(0);
    // The initialiser fills the rest of the array with zeros, so all 16 bytes are defined.
    const char name[16] = "frame1";
    out.insert(out.end(), name, name + 16);
    for (const auto& v : d.frameVertices) out.insert(out.end(), v.begin(), v.end());
    out.insert(out.end(), d.trailer.begin(), d.trailer.end());
    return out;
}

MdlDescription simpleModel(std::int32_t skinWidth, std::int32_t skinHeight) {
    MdlDescription d;
    d.skinWidth = skinWidth;
    d.skinHeight = skinHeight;
    std::vector<std::uint8_t> skin(static_cast<std::size_t>(skinWidth) * skinHeight);
    for (std::int32_t t = 0; t < skinHeight; ++t) {
        for (std::int32_t s = 0; s < skinWidth; ++s) {
            // Values stay within 16 to 215; for s = 3, t = 2 the pixel is 16 + 47 = 63.
            skin[static_cast<std::size_t>(t) * skinWidth + s] =
                static_cast<std::uint8_t>(16 + (s * 7 + t * 13) % 200);
        }
    }
    d.skinGroups = {0};
    d.skins = {skin};
    // A tetrahedron around the origin.
    d.skinVertices = {{0, 0, 0}, {0, skinWidth - 1, 0}, {1, 0, skinHeight - 1},
                      {0, skinWidth / 2, skinHeight / 2}};
    d.triangles = {{1, {0, 1, 2}}, {0, {0, 2, 3}}, {1, {0, 3, 1}}, {0, {1, 3, 2}}};
    d.scale = {1, 1, 1};
    // With scale 1 this centres the byte range: 178 stands for 50 and 98 for -30.
    d.origin = {-128, -128, -128};
    d.frameVertices = {{{128, 128, 178, 0}}, {{178, 128, 98, 0}}, {{98, 168, 98, 0}},
                       {{98, 88, 98, 0}}};
    d.trailer = {1, 2, 3, 4, 5, 6, 7, 8};
    return d;
}

// Replaces only the geometry; the skin, scale, origin and trailer remain those of simpleModel.
MdlDescription sphereModel(std::int32_t skinWidth, std::int32_t skinHeight, int rings,
                           int around) {
    MdlDescription d = simpleModel(skinWidth, skinHeight);
    d.skinVertices.clear();
    d.frameVertices.clear();
    d.triangles.clear();
    const double pi = 3.14159265358979;
    // Maps -1..1 to 38..218, so the cast always fits a byte.
    const auto at = [](double u) { return static_cast<std::uint8_t>(128 + 90 * u); };
    for (int r = 0; r < rings; ++r) {
        // The half step keeps every ring off the poles, where its vertices would coincide; with 4
        // rings the first lies at 22.5 degrees. The ends stay open.
        const double polar = pi * (r + 0.5) / rings;
        for (int a = 0; a < around; ++a) {
            const double turn = 2 * pi * a / around;
            d.frameVertices.push_back({{at(std::sin(polar) * std::cos(turn)),
                                        at(std::sin(polar) * std::sin(turn)), at(std::cos(polar)),
                                        0}});
            d.skinVertices.push_back({0, a * (skinWidth - 1) / around, r * (skinHeight - 1) / rings});
        }
    }
    for (int r = 0; r + 1 < rings; ++r) {
        for (int a = 0; a < around; ++a) {
            // The modulo closes the ring: with 8 around, r = 1 and a = 7, v is 15 and right is 8.
            const int v = r * around + a, right = r * around + (a + 1) % around;
            d.triangles.push_back({1, {v, v + around, right}});
            d.triangles.push_back({1, {right, v + around, right + around}});
        }
    }
    return d;
}

bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // An empty vector may have no storage at all: write nothing rather than pass a null pointer.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing comes first so that the file is closed even after a short write; its result counts
    // because buffered bytes may only reach the disk then.
    return std::fclose(f) == 0 && ok;
}

// A file that can't be opened and an empty one both give an empty vector.
std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    std::uint8_t buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

} // namespace tervok
