#include "view/transform.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tervok {
namespace {

// sin(x) for 0 <= x <= pi/4, by its Taylor series: at that size twenty terms
// leave no error that could move an entry across a rounding boundary.
constexpr double taylorSin(double x) {
    double term = x, sum = x;
    for (int i = 1; i < 20; ++i) {
        term = -term * x * x / ((2 * i) * (2 * i + 1));
        sum += term;
    }
    return sum;
}

constexpr double taylorCos(double x) {
    double term = 1, sum = 1;
    for (int i = 1; i < 20; ++i) {
        term = -term * x * x / ((2 * i - 1) * (2 * i));
        sum += term;
    }
    return sum;
}

constexpr double Pi = 3.14159265358979323846;

// sin(k quarter degrees), folded into the first octant so that the series
// is only ever evaluated where it converges fastest.
constexpr double quarterDegreeSin(int k) {
    int turn = k % 1440;
    double sign = 1;
    if (turn >= 720) {
        turn -= 720;
        sign = -1;
    }
    if (turn > 360)
        turn = 720 - turn;
    // Now 0..360: a quarter turn.
    if (turn <= 180)
        return sign * taylorSin(turn * Pi / 720);
    return sign * taylorCos((360 - turn) * Pi / 720);
}

// Rounded to nearest, halves away from zero.
constexpr std::int16_t roundToInt16(double v) {
    return static_cast<std::int16_t>(v >= 0 ? static_cast<int>(v + 0.5)
                                            : -static_cast<int>(-v + 0.5));
}

constexpr std::array<std::int16_t, SineTableSize> buildSineTable() {
    std::array<std::int16_t, SineTableSize> table{};
    for (int k = 0; k < SineTableSize; ++k)
        table[k] = roundToInt16(16384 * quarterDegreeSin(k));
    return table;
}

constexpr std::array<std::int16_t, SineTableSize> BuiltSineTable = buildSineTable();
static_assert(BuiltSineTable[0] == 0 && BuiltSineTable[1] == 71 && BuiltSineTable[4] == 286);
static_assert(BuiltSineTable[120] == 8192 && BuiltSineTable[360] == 16384);
static_assert(BuiltSineTable[720] == 0 && BuiltSineTable[1080] == -16384);
static_assert(BuiltSineTable[1799] == 16384);

std::int16_t negate(std::int16_t v) {
    return static_cast<std::int16_t>(-v);
}

std::int16_t add16(std::int16_t a, std::int16_t b) {
    return static_cast<std::int16_t>(a + b);
}
std::int16_t sub16(std::int16_t a, std::int16_t b) {
    return static_cast<std::int16_t>(a - b);
}

// One coordinate onto the screen: 32-bit product and truncating quotient,
// the low 16 bits kept.
std::int16_t projectCoordinate(std::int16_t v, std::int32_t divisor, std::int32_t centre) {
    return static_cast<std::int16_t>((std::int32_t(v) * 160) / divisor + centre);
}

} // namespace

constinit const std::array<std::int16_t, SineTableSize> SineTable = BuiltSineTable;

SinCos lookUpSinCos(int angle) {
    const auto& t = SineTable;
    int a = angle >= 1440 ? angle - 1440 : angle;
    if (a < 360)
        return {t[360 - a], t[a]};
    if (a < 720)
        return {negate(t[a - 360]), t[720 - a]};
    if (a < 1080)
        return {negate(t[1080 - a]), negate(t[a - 720])};
    return {t[a - 1080], negate(t[1440 - a])};
}

namespace {

// The rotated and offset vertices, coordinate by coordinate, so that eight
// vertices at a time can go through each step; padded to whole groups of 8.
constexpr int GroupSize = 8;
constexpr int PaddedCapacity = (ViewVertexCapacity + GroupSize - 1) / GroupSize * GroupSize;

struct Coordinates {
    alignas(16) std::int16_t x[PaddedCapacity];
    alignas(16) std::int16_t y[PaddedCapacity];
    alignas(16) std::int16_t z[PaddedCapacity];
};

struct Rotations {
    SinCos aboutX, aboutY, aboutZ;
};

// The steps one vertex at a time: the path where the processor has no 16-bit
// lanes to spare, and the measure of the lanes in the tests.
void rotateAndOffsetScalar(Coordinates& c, int count, const Rotations& r, const ViewState& view) {
    for (int i = 0; i < count; ++i) {
        const std::int16_t x = c.x[i], y = c.y[i], z = c.z[i];
        const std::int16_t y1 = sub16(mulQ14(r.aboutX.cos, y), mulQ14(r.aboutX.sin, z));
        const std::int16_t z1 = add16(mulQ14(r.aboutX.cos, z), mulQ14(r.aboutX.sin, y));
        const std::int16_t x2 = add16(mulQ14(r.aboutY.cos, x), mulQ14(r.aboutY.sin, z1));
        const std::int16_t z2 = sub16(mulQ14(r.aboutY.cos, z1), mulQ14(r.aboutY.sin, x));
        const std::int16_t x3 = add16(mulQ14(r.aboutZ.cos, x2), mulQ14(r.aboutZ.sin, y1));
        const std::int16_t y3 = sub16(mulQ14(r.aboutZ.cos, y1), mulQ14(r.aboutZ.sin, x2));
        c.x[i] = add16(x3, view.panX);
        c.y[i] = add16(y3, view.panY);
        c.z[i] = add16(z2, view.depth);
    }
}

#if defined(__SSE2__)

// mulQ14 in each of eight 16-bit lanes: the 32-bit product's bits 14 to 29,
// which are the low 16 bits of the product shifted right by 14, are the high
// half's low 14 bits above the low half's top two.
__m128i mulQ14Lanes(__m128i a, __m128i b) {
    const __m128i low = _mm_mullo_epi16(a, b);
    const __m128i high = _mm_mulhi_epi16(a, b);
    return _mm_or_si128(_mm_slli_epi16(high, 2), _mm_srli_epi16(low, 14));
}

// The three rotation passes and the offsets, eight vertices at a time; the
// lanes wrap at 16 bits as the plain sums do.
void rotateAndOffsetLanes(Coordinates& c, int count, const Rotations& r, const ViewState& view) {
    const __m128i cx = _mm_set1_epi16(r.aboutX.cos), sx = _mm_set1_epi16(r.aboutX.sin);
    const __m128i cy = _mm_set1_epi16(r.aboutY.cos), sy = _mm_set1_epi16(r.aboutY.sin);
    const __m128i cz = _mm_set1_epi16(r.aboutZ.cos), sz = _mm_set1_epi16(r.aboutZ.sin);
    const __m128i panX = _mm_set1_epi16(view.panX), panY = _mm_set1_epi16(view.panY);
    const __m128i depth = _mm_set1_epi16(view.depth);
    for (int i = 0; i < count; i += GroupSize) {
        auto* px = reinterpret_cast<__m128i*>(c.x + i);
        auto* py = reinterpret_cast<__m128i*>(c.y + i);
        auto* pz = reinterpret_cast<__m128i*>(c.z + i);
        const __m128i x = _mm_load_si128(px), y = _mm_load_si128(py), z = _mm_load_si128(pz);
        const __m128i y1 = _mm_sub_epi16(mulQ14Lanes(cx, y), mulQ14Lanes(sx, z));
        const __m128i z1 = _mm_add_epi16(mulQ14Lanes(cx, z), mulQ14Lanes(sx, y));
        const __m128i x2 = _mm_add_epi16(mulQ14Lanes(cy, x), mulQ14Lanes(sy, z1));
        const __m128i z2 = _mm_sub_epi16(mulQ14Lanes(cy, z1), mulQ14Lanes(sy, x));
        const __m128i x3 = _mm_add_epi16(mulQ14Lanes(cz, x2), mulQ14Lanes(sz, y1));
        const __m128i y3 = _mm_sub_epi16(mulQ14Lanes(cz, y1), mulQ14Lanes(sz, x2));
        _mm_store_si128(px, _mm_add_epi16(x3, panX));
        _mm_store_si128(py, _mm_add_epi16(y3, panY));
        _mm_store_si128(pz, _mm_add_epi16(z2, depth));
    }
}

#endif

} // namespace

// The three rotation passes over the array, the offsets and the projection,
// with the same 16-bit results step for step; but the rotations run over all
// coordinates at once, and the vertices never go back to the array between
// the steps.
void transformVertices(ViewVertexArray& array, const ViewState& view,
                       const BaseVertex* baseVertexStore, int numverts, TransformPath path) {
    // Start-up lets only as many vertices through as it made room for; the
    // clamp keeps the array's bounds whatever a caller passes.
    const int count = std::clamp(numverts, 0, array.vertices.capacity());
    array.count = static_cast<std::int16_t>(count);
    Coordinates c;
    for (int i = 0; i < count; ++i) {
        c.x[i] = baseVertexStore[i].x;
        c.y[i] = baseVertexStore[i].y;
        c.z[i] = baseVertexStore[i].z;
    }
    // The lanes past the last vertex of its group are worked on and dropped.
    for (int i = count; i < (count + GroupSize - 1) / GroupSize * GroupSize; ++i)
        c.x[i] = c.y[i] = c.z[i] = 0;
    const Rotations r = {lookUpSinCos(view.angles[0]), lookUpSinCos(view.angles[1]),
                         lookUpSinCos(view.angles[2])};
#if defined(__SSE2__)
    if (path == TransformPath::Lanes) {
        rotateAndOffsetLanes(c, count, r, view);
    } else {
        rotateAndOffsetScalar(c, count, r, view);
    }
#else
    static_cast<void>(path);
    rotateAndOffsetScalar(c, count, r, view);
#endif
    for (int i = 0; i < count; ++i) {
        const std::int16_t z = c.z[i];
        // At or behind the eye the divisor is 1: never a division by zero.
        const std::int32_t d = z > 0 ? z : 1;
        array.vertices[i] = {projectCoordinate(c.x[i], d, 160), projectCoordinate(c.y[i], d, 100),
                             z};
    }
}

} // namespace tervok
