#include "view/transform.h"

#include <algorithm>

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

void rotateAboutX(ViewVertexArray& array, int angle) {
    const SinCos r = lookUpSinCos(angle);
    for (int i = 0; i < array.count; ++i) {
        ViewVertex& v = array.vertices[i];
        const std::int16_t y = v.y, z = v.z;
        v.y = sub16(mulQ14(r.cos, y), mulQ14(r.sin, z));
        v.z = add16(mulQ14(r.cos, z), mulQ14(r.sin, y));
    }
}

void rotateAboutY(ViewVertexArray& array, int angle) {
    const SinCos r = lookUpSinCos(angle);
    for (int i = 0; i < array.count; ++i) {
        ViewVertex& v = array.vertices[i];
        const std::int16_t x = v.x, z = v.z;
        v.x = add16(mulQ14(r.cos, x), mulQ14(r.sin, z));
        v.z = sub16(mulQ14(r.cos, z), mulQ14(r.sin, x));
    }
}

void rotateAboutZ(ViewVertexArray& array, int angle) {
    const SinCos r = lookUpSinCos(angle);
    for (int i = 0; i < array.count; ++i) {
        ViewVertex& v = array.vertices[i];
        const std::int16_t x = v.x, y = v.y;
        v.x = add16(mulQ14(r.cos, x), mulQ14(r.sin, y));
        v.y = sub16(mulQ14(r.cos, y), mulQ14(r.sin, x));
    }
}

void projectVertices(ViewVertexArray& array) {
    for (int i = 0; i < array.count; ++i) {
        ViewVertex& v = array.vertices[i];
        // At or behind the eye the divisor is 1: never a division by zero.
        const std::int32_t d = v.z > 0 ? v.z : 1;
        v.x = projectCoordinate(v.x, d, 160);
        v.y = projectCoordinate(v.y, d, 100);
    }
}

void transformVertices(ViewVertexArray& array, const ViewState& view,
                       const BaseVertex* baseVertexStore, int numverts) {
    // Start-up lets only 1..399 vertices through; the clamp keeps the array's
    // bounds whatever a caller passes.
    const int count = std::clamp(numverts, 0, ViewVertexCapacity);
    array.count = static_cast<std::int16_t>(count);
    for (int i = 0; i < count; ++i) {
        const BaseVertex& b = baseVertexStore[i];
        array.vertices[i] = {b.x, b.y, b.z};
    }
    rotateAboutX(array, view.angles[0]);
    rotateAboutY(array, view.angles[1]);
    rotateAboutZ(array, view.angles[2]);
    for (int i = 0; i < count; ++i) {
        ViewVertex& v = array.vertices[i];
        v.x = add16(v.x, view.panX);
        v.y = add16(v.y, view.panY);
        v.z = add16(v.z, view.depth);
    }
    projectVertices(array);
}

} // namespace tervok
