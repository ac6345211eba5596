// The sine table, the Q14 product, the three rotation passes, the projection
// and the whole transform at the start view.

#include "view/transform.h"

#include "tests/view/plain_transform.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace tervok {
namespace {

// The passes one by one are the plain reading; their worked numbers pin it.
using testing::plain::projectVertices;
using testing::plain::rotateAboutX;
using testing::plain::rotateAboutY;
using testing::plain::rotateAboutZ;

// Turns an angle step into radians: a full turn is 1440 steps, so step 360 gives pi / 2. The
// library sine of this value is what the table and the lookup are compared with.
double quarterDegrees(int k) {
    return k * std::numbers::pi / 720.0;
}

// Goes over the whole table, which runs past one full turn, so the entries beyond 1440 must repeat
// the start of the sine.
TEST(SineTable, EveryEntryIsTheRoundedSine) {
    for (int k = 0; k < SineTableSize; ++k) {
        ASSERT_EQ(SineTable[k], std::lround(16384 * std::sin(quarterDegrees(k)))) << "entry " << k;
    }
}

// Entry 1 is 16384 * sin(0.25 degrees) = 71.49, rounded to 71. Entry 1799 is 359 steps into the
// second turn, at 89.75 degrees: 16383.84 rounds up to the full 16384.
TEST(SineTable, WorkedEntries) {
    const struct {
        int k;
        std::int16_t value;
    } cases[] = {{0, 0},       {1, 71},  {4, 286},       {120, 8192},
                 {360, 16384}, {720, 0}, {1080, -16384}, {1799, 16384}};
    for (const auto& c : cases)
        EXPECT_EQ(SineTable[c.k], c.value) << "entry " << c.k;
}

// Angle 1440 is a valid input and must give the same pair as 0. Angle 8 is 2 degrees, the small
// angle that the rotation cases below use with c = 16374 and s = 572.
TEST(LookUpSinCos, WorkedAngles) {
    const struct {
        int angle;
        std::int16_t cos, sin;
    } cases[] = {{0, 16384, 0},    {1440, 16384, 0},  {360, 0, 16384},
                 {720, -16384, 0}, {1080, 0, -16384}, {8, 16374, 572}};
    for (const auto& c : cases) {
        const SinCos r = lookUpSinCos(c.angle);
        EXPECT_EQ(r.cos, c.cos) << "angle " << c.angle;
        EXPECT_EQ(r.sin, c.sin) << "angle " << c.angle;
    }
}

// The bound is inclusive because a full turn may be passed as 1440 and need not be reduced to 0
// first.
TEST(LookUpSinCos, EveryAngleGivesTheRoundedCosineAndSine) {
    for (int a = 0; a <= 1440; ++a) {
        const SinCos r = lookUpSinCos(a);
        ASSERT_EQ(r.cos, std::lround(16384 * std::cos(quarterDegrees(a)))) << "angle " << a;
        ASSERT_EQ(r.sin, std::lround(16384 * std::sin(quarterDegrees(a)))) << "angle " << a;
    }
}

// The product is shifted right by 14 bits, which rounds down and not toward zero: 1 * -1 stays -1,
// while 1 * 1 becomes 0.
TEST(MulQ14, RoundsTowardMinusInfinityAndKeepsSixteenBits) {
    EXPECT_EQ(mulQ14(1, -1), -1);
    EXPECT_EQ(mulQ14(1, 1), 0);
    EXPECT_EQ(mulQ14(-16384, 3), -3);
    EXPECT_EQ(mulQ14(3, -5462), -2); // -16386 / 16384 = -1.0001, down to -2
    // 2^30 >> 14 is 65536, whose low 16 bits are 0.
    EXPECT_EQ(mulQ14(-32768, -32768), 0);
    // 16384 is 1.0 in Q14, so it must return each 16-bit value unchanged; a rotation by angle 0
    // rests on this. The counter is an int because a 16-bit one could not pass 32767 to end the
    // loop.
    for (int v = -32768; v <= 32767; ++v) {
        ASSERT_EQ(mulQ14(16384, static_cast<std::int16_t>(v)), v);
    }
}

// Sets the count along with the vertex, since a rotation pass leaves vertices at or beyond the
// count alone.
ViewVertexArray oneVertex(std::int16_t x, std::int16_t y, std::int16_t z) {
    ViewVertexArray array;
    array.count = 1;
    array.vertices[0] = {x, y, z};
    return array;
}

// Uses EXPECT so that one wrong coordinate does not hide the other two. A failure is reported at
// these lines, so the tests that run through a case table add a trace naming the case.
void expectVertex(const ViewVertex& v, std::int16_t x, std::int16_t y, std::int16_t z) {
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
    EXPECT_EQ(v.z, z);
}

// Worked through by hand from the pass formulas. Each product is shifted on
// its own: at angle 8 (c = 16374, s = 572) both products of a unit vertex
// shift to 0, where one shift of their sum would give 1 or -1.
TEST(Rotation, EachPassUsesItsOwnFormula) {
    using Pass = void (*)(ViewVertexArray&, int);
    // The first case traced: y * c shifts to 99 and z * s to -4, so y becomes 99 + 4 = 103; y * s
    // shifts to 3 and z * c to -100, so z becomes -97. The z pass has its signs the other way
    // round: at 1000 (c = -5604, s = -15396) x becomes 102 - 658 = -556.
    const struct {
        const char* name;
        Pass pass;
        int angle;
        ViewVertex in, out;
    } cases[] = {
        {"x", rotateAboutX, 8, {7, 100, -100}, {7, 103, -97}},
        {"x", rotateAboutX, 8, {7, 1, 1}, {7, 0, 0}},
        {"x", rotateAboutX, 8, {7, 0, 1}, {7, 0, 0}},
        {"y", rotateAboutY, 8, {1, 5, 1}, {0, 5, 0}},
        {"y", rotateAboutY, 8, {1, 5, 0}, {0, 5, 0}},
        {"z", rotateAboutZ, 8, {1, 1, 5}, {0, 0, 5}},
        {"z", rotateAboutZ, 8, {1, 0, 5}, {0, 0, 5}},
        // c = s = 11585: the sum passes 32767 and wraps.
        {"y", rotateAboutY, 180, {32767, 5, 32767}, {-19198, 5, 0}},
        {"z", rotateAboutZ, 1000, {-300, 700, 9}, {-556, -521, 9}},
        {"x", rotateAboutX, 360, {1, 2, 3}, {1, -3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " at " << c.angle << ": (" << c.in.x << ", "
                                          << c.in.y << ", " << c.in.z << ")");
        // The passes write over their input, so each case starts from a new array.
        ViewVertexArray a = oneVertex(c.in.x, c.in.y, c.in.z);
        c.pass(a, c.angle);
        expectVertex(a.vertices[0], c.out.x, c.out.y, c.out.z);
    }
}

// With c = 16384 and s = 0 each product is either the value itself or 0, so even the 16-bit
// extremes come through without rounding or wrapping. The y pass gets 1440 to cover the other name
// of the same angle.
TEST(Rotation, AngleZeroLeavesEveryVertexAlone) {
    ViewVertexArray a;
    a.count = 3;
    a.vertices[0] = {-32768, 32767, 1};
    a.vertices[1] = {123, -456, 789};
    a.vertices[2] = {0, -1, 32767};
    const ViewVertexArray before = a;
    rotateAboutX(a, 0);
    rotateAboutY(a, 1440);
    rotateAboutZ(a, 0);
    for (int i = 0; i < 3; ++i) {
        expectVertex(a.vertices[i], before.vertices[i].x, before.vertices[i].y,
                     before.vertices[i].z);
    }
}

// Both vertices start equal, so a pass that ran past the count would show as (1, -3, 2) in the
// second one.
TEST(Rotation, OnlyTheFirstCountVerticesChange) {
    ViewVertexArray a;
    a.count = 1;
    a.vertices[0] = {1, 2, 3};
    a.vertices[1] = {1, 2, 3};
    rotateAboutX(a, 360);
    expectVertex(a.vertices[0], 1, -3, 2);
    expectVertex(a.vertices[1], 1, 2, 3);
}

// x becomes x * 160 / z + 160 and y becomes y * 160 / z + 100, with a divisor of 1 when z is 0 or
// less; z itself is kept. In the first case -160 / 1000 truncates to 0, where rounding down would
// give 159 and 99.
TEST(Projection, TruncatesDividesByOneAtOrBehindTheEyeAndWraps) {
    const struct {
        ViewVertex in, out;
    } cases[] = {
        {{-1, -1, 1000}, {160, 100, 1000}}, // truncation toward zero
        {{5, 5, 0}, {960, 900, 0}},
        {{7, -7, -20}, {1280, -1020, -20}},
        {{32767, 32767, 1}, {0, -60, 1}}, // 5242880 and 5242820 keep their low 16 bits
        {{-32768, 100, -32768}, {160, 16100, -32768}},
        {{100, -200, 160}, {260, -100, 160}},
    };
    for (const auto& c : cases) {
        ViewVertexArray a = oneVertex(c.in.x, c.in.y, c.in.z);
        projectVertices(a);
        SCOPED_TRACE(::testing::Message()
                     << "(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
        expectVertex(a.vertices[0], c.out.x, c.out.y, c.out.z);
    }
}

// The third case traced: the rotation gives (-20, -30, -10), and the start offsets of 0, -80 and
// 1000 make it (-20, -110, 990). Then -3200 / 990 truncates to -3 and -17600 / 990 to -17, which
// puts it at (157, 83).
TEST(TransformVertices, StartViewWorkedVertices) {
    const struct {
        BaseVertex base;
        ViewVertex screen;
    } cases[] = {
        {{0, 0, 0}, {160, 88, 1000}},
        {{0, 40, 80}, {166, 75, 1000}},
        {{10, -20, 30}, {157, 83, 990}},
        // The depth sum wraps: -(-32000) + 1000 = 33000 is -32536, behind the
        // eye, so x and y are divided by 1.
        {{-32000, 1, 0}, {320, -12700, -32536}},
    };
    BaseVertex store[4];
    for (int i = 0; i < 4; ++i)
        store[i] = cases[i].base;
    ViewVertexArray array;
    transformVertices(array, ViewState{}, store, 4);
    ASSERT_EQ(array.count, 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        expectVertex(array.vertices[i], cases[i].screen.x, cases[i].screen.y, cases[i].screen.z);
    }
}

TEST(TransformVertices, StartViewTakesXyzToYMinusZMinusX) {
    // Pan 0 and depth 0 with the start angles: after rotation (y, -z, -x);
    // a depth of -x at most 0 divides by 1, so the screen shows the rotation.
    ViewState view;
    // The start view has a vertical pan of -80, which would shift y before the projection; the
    // horizontal pan is already 0.
    view.panY = 0;
    view.depth = 0;
    BaseVertex store[] = {{3, -4, 5}, {1, 200, -7}};
    ViewVertexArray array;
    transformVertices(array, view, store, 2);
    expectVertex(array.vertices[0], -4 * 160 + 160, -5 * 160 + 100, -3);
    expectVertex(array.vertices[1], 200 * 160 + 160, 7 * 160 + 100, -1);
}

// The result must depend only on the view and the base vertices, not on what the output array held
// before.
TEST(TransformVertices, TwoCallsGiveTheSameArray) {
    BaseVertex store[ViewVertexCapacity];
    for (int i = 0; i < ViewVertexCapacity; ++i) {
        store[i] = {static_cast<std::int16_t>(i * 37 - 7000),
                    static_cast<std::int16_t>(i * -53 + 900),
                    static_cast<std::int16_t>((i * 211) % 3000 - 1500)};
    }
    ViewState view;
    view.angles[0] = 1234;
    view.angles[1] = 77;
    view.depth = 600;
    ViewVertexArray first, second;
    // Room for the full capacity has to be there before the loops below index that many vertices,
    // so a failure ends the test here.
    ASSERT_TRUE(first.vertices.makeRoom(ViewVertexCapacity));
    ASSERT_TRUE(second.vertices.makeRoom(ViewVertexCapacity));
    for (ViewVertex& v : second.vertices)
        v = {111, -222, 333}; // stale contents
    // A wrong count, which the transform must replace and not add to.
    second.count = 5;
    transformVertices(first, view, store, ViewVertexCapacity);
    transformVertices(second, view, store, ViewVertexCapacity);
    // The second run finds finished screen positions in the array; it must start again from the
    // base vertices and not rotate these once more.
    transformVertices(second, view, store, ViewVertexCapacity);
    ASSERT_EQ(first.count, ViewVertexCapacity);
    ASSERT_EQ(second.count, ViewVertexCapacity);
    for (int i = 0; i < ViewVertexCapacity; ++i) {
        ASSERT_EQ(first.vertices[i].x, second.vertices[i].x) << i;
        ASSERT_EQ(first.vertices[i].y, second.vertices[i].y) << i;
        ASSERT_EQ(first.vertices[i].z, second.vertices[i].z) << i;
    }
}

} // namespace
} // namespace tervok
