#pragma once
// The transform read pass by pass, the plain reading with our choices: each
// rotation looks up its angle once and rewrites every vertex of the array in
// place from its values before the pass, each product shifted on its own and
// every sum kept to 16 bits; then the offsets; then the projection, which
// divides a vertex at or behind the eye by 1. The program's transform fuses
// these steps and must give every vertex the same values.

#include <cstdint>

#include "view/transform.h"

namespace tervok::testing::plain {

inline std::int16_t wrap16(std::int32_t v) {
    return static_cast<std::int16_t>(v);
}

inline void rotateAboutX(ViewVertexArray& array, int angle) {
    const SinCos r = lookUpSinCos(angle);
    for (int i = 0; i < array.count; ++i) {
        ViewVertex& v = array.vertices[i];
        const std::int16_t y = v.y, z = v.z;
        v.y = wrap16(mulQ14(r.cos, y) - mulQ14(r.sin, z));
        v.z = wrap16(mulQ14(r.cos, z) + mulQ14(r.sin, y));
    }
}

inline void rotateAboutY(ViewVertexArray& array, int angle) {
    const SinCos r = lookUpSinCos(angle);
    for (int i = 0; i < array.count; ++i) {
        ViewVertex& v = array.vertices[i];
        const std::int16_t x = v.x, z = v.z;
        v.x = wrap16(mulQ14(r.cos, x) + mulQ14(r.sin, z));
        v.z = wrap16(mulQ14(r.cos, z) - mulQ14(r.sin, x));
    }
}

inline void rotateAboutZ(ViewVertexArray& array, int angle) {
    const SinCos r = lookUpSinCos(angle);
    for (int i = 0; i < array.count; ++i) {
        ViewVertex& v = array.vertices[i];
        const std::int16_t x = v.x, y = v.y;
        v.x = wrap16(mulQ14(r.cos, x) + mulQ14(r.sin, y));
        v.y = wrap16(mulQ14(r.cos, y) - mulQ14(r.sin, x));
    }
}

inline void projectVertices(ViewVertexArray& array) {
    for (int i = 0; i < array.count; ++i) {
        ViewVertex& v = array.vertices[i];
        const std::int32_t d = v.z > 0 ? v.z : 1;
        v.x = wrap16(std::int32_t(v.x) * 160 / d + 160);
        v.y = wrap16(std::int32_t(v.y) * 160 / d + 100);
    }
}

// The whole transform, step after step.
inline ViewVertexArray transformStepByStep(const ViewState& view, const BaseVertex* base,
                                           int count) {
    ViewVertexArray a;
    a.vertices.makeRoom(count);
    a.count = static_cast<std::int16_t>(count);
    for (int i = 0; i < count; ++i)
        a.vertices[i] = {base[i].x, base[i].y, base[i].z};
    rotateAboutX(a, view.angles[0]);
    rotateAboutY(a, view.angles[1]);
    rotateAboutZ(a, view.angles[2]);
    for (int i = 0; i < count; ++i) {
        ViewVertex& v = a.vertices[i];
        v.x = wrap16(v.x + view.panX);
        v.y = wrap16(v.y + view.panY);
        v.z = wrap16(v.z + view.depth);
    }
    projectVertices(a);
    return a;
}

} // namespace tervok::testing::plain
