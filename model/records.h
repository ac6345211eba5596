#pragma once
// Little-endian field reads from the model image, and the records that the
// view pipeline and the skin view read straight from it.

#include <cstdint>
#include <cstring>

namespace tervok {

inline std::int32_t readInt32(const std::uint8_t* at) {
    std::uint32_t v = std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 |
                      std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
    return static_cast<std::int32_t>(v);
}

// Through memcpy rather than std::bit_cast, which not every standard library
// of C++20 compilers the program is built with offers yet.
inline float readFloat32(const std::uint8_t* at) {
    const std::uint32_t bits = static_cast<std::uint32_t>(readInt32(at));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// 12 bytes in the file: onSeam, s, t.
struct SkinVertex {
    std::int32_t onSeam;
    std::int32_t s;
    std::int32_t t;
};
inline constexpr int SkinVertexBytes = 12;

// 16 bytes in the file: facesFront, then three vertex numbers.
struct Triangle {
    std::int32_t facesFront;
    std::int32_t vertex[3];
};
inline constexpr int TriangleBytes = 16;

inline SkinVertex readSkinVertex(const std::uint8_t* at) {
    return {readInt32(at), readInt32(at + 4), readInt32(at + 8)};
}

inline Triangle readTriangle(const std::uint8_t* at) {
    return {readInt32(at), {readInt32(at + 4), readInt32(at + 8), readInt32(at + 12)}};
}

} // namespace tervok
