#include "tests/model_writer/sample_model.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace tervok {
namespace {

// Integer arithmetic throughout, so that every build writes the same bytes.

constexpr std::int32_t SkinWidth = 128;
constexpr std::int32_t SkinHeight = 64;
constexpr std::int32_t HalfWidth = SkinWidth / 2;

// The model's units: y runs from tail (-) to nose (+) along the screen, z up,
// x out of the fish's front side toward the viewer at the start.
constexpr int TailTipY = -80;
constexpr int NoseY = 120;
constexpr int FinTipY = -127;
constexpr int FinNotchY = -110;
constexpr int FinHalfHeight = 42;
constexpr int BodyHalfHeight = 50; // z of the highest ring point
constexpr int BodyHalfThickness = 25;

// The body's rings, tail to nose: where they stand and how full they are (per mille).
constexpr int RingCount = 7;
constexpr std::array<int, RingCount> RingY = {-72, -50, -20, 12, 45, 75, 102};
constexpr std::array<int, RingCount> RingFullness = {200, 500, 850, 1000, 900, 650, 330};

// Eight points round each ring, from the front middle upward: cosine and sine
// per mille. Points 2 (top) and 6 (bottom) lie on the seam.
constexpr int RingPoints = 8;
constexpr std::array<int, RingPoints> Cosine = {1000, 707, 0, -707, -1000, -707, 0, 707};
constexpr std::array<int, RingPoints> Sine = {0, 707, 1000, 707, 0, -707, -1000, -707};

struct Point {
    int x, y, z;
};

int divideRounded(int numerator, int denominator) {
    int half = denominator / 2;
    return (numerator >= 0 ? numerator + half : numerator - half) / denominator;
}

// The skin's projection: both halves show the fish as seen from its front
// side, nose to the right, with a two-pixel margin.
int skinColumn(int y) {
    return 2 + (y - FinTipY) * (HalfWidth - 5) / (NoseY - FinTipY);
}
int skinRow(int z) {
    return 2 + (BodyHalfHeight - z) * (SkinHeight - 5) / (2 * BodyHalfHeight);
}

// The inverse, for painting: model y and z at the centre of a skin pixel.
int modelY(int column) {
    return FinTipY + (column - 2) * (NoseY - FinTipY) / (HalfWidth - 5);
}
int modelZ(int row) {
    return BodyHalfHeight - (row - 2) * (2 * BodyHalfHeight) / (SkinHeight - 5);
}

// The body's half height at y, between the rings; zero at the tips.
int bodyHalfHeight(int y) {
    std::array<int, RingCount + 2> ys{}, heights{};
    ys[0] = TailTipY;
    for (int r = 0; r < RingCount; ++r) {
        ys[r + 1] = RingY[r];
        heights[r + 1] = divideRounded(BodyHalfHeight * RingFullness[r], 1000);
    }
    ys[RingCount + 1] = NoseY;
    for (int i = 0; i + 1 < RingCount + 2; ++i) {
        if (y >= ys[i] && y <= ys[i + 1]) {
            return heights[i] + (heights[i + 1] - heights[i]) * (y - ys[i]) / (ys[i + 1] - ys[i]);
        }
    }
    return -1;
}

int side(int ay, int az, int by, int bz, int py, int pz) {
    return (by - ay) * (pz - az) - (bz - az) * (py - ay);
}

bool insideTriangle(int py, int pz, const std::array<int, 6>& c) {
    int a = side(c[0], c[1], c[2], c[3], py, pz);
    int b = side(c[2], c[3], c[4], c[5], py, pz);
    int d = side(c[4], c[5], c[0], c[1], py, pz);
    return (a >= 0 && b >= 0 && d >= 0) || (a <= 0 && b <= 0 && d <= 0);
}

bool insideTailFin(int y, int z) {
    return insideTriangle(y, z, {TailTipY, 0, FinTipY, FinHalfHeight, FinNotchY, 0}) ||
           insideTriangle(y, z, {TailTipY, 0, FinNotchY, 0, FinTipY, -FinHalfHeight});
}

// Letters 3 pixels wide and 5 high, rows top first, bit 4 the left pixel.
struct Glyph {
    char letter;
    std::array<std::uint8_t, 5> rows;
};
constexpr std::array<Glyph, 9> Glyphs = {{
    {'A', {2, 5, 7, 5, 5}},
    {'B', {6, 5, 6, 5, 6}},
    {'C', {3, 4, 4, 4, 3}},
    {'F', {7, 4, 6, 4, 4}},
    {'K', {5, 5, 6, 5, 5}},
    {'N', {5, 7, 7, 7, 5}},
    {'O', {2, 5, 5, 5, 2}},
    {'R', {6, 5, 6, 5, 5}},
    {'T', {7, 2, 2, 2, 2}},
}};

const Glyph* findGlyph(char letter) {
    for (const Glyph& g : Glyphs) {
        if (g.letter == letter) {
            return &g;
        }
    }
    return nullptr;
}

class SkinPainter {
  public:
    explicit SkinPainter(std::vector<std::uint8_t>& pixels) : pixels_(pixels) {}

    void set(int s, int t, std::uint8_t colour) {
        if (s >= 0 && s < SkinWidth && t >= 0 && t < SkinHeight) {
            pixels_[static_cast<std::size_t>(t) * SkinWidth + s] = colour;
        }
    }

    void text(int s, int t, const char* letters, std::uint8_t colour) {
        for (; *letters != '\0'; ++letters, s += 4) {
            const Glyph* glyph = findGlyph(*letters);
            for (int row = 0; row < 5 && glyph != nullptr; ++row) {
                for (int col = 0; col < 3; ++col) {
                    if (glyph->rows[row] & (4 >> col)) {
                        set(s + col, t + row, colour);
                    }
                }
            }
        }
    }

    void disc(int s, int t, int radius, std::uint8_t colour) {
        for (int dt = -radius; dt <= radius; ++dt) {
            for (int ds = -radius; ds <= radius; ++ds) {
                if (ds * ds + dt * dt <= radius * radius) {
                    set(s + ds, t + dt, colour);
                }
            }
        }
    }

  private:
    std::vector<std::uint8_t>& pixels_;
};

// Palette indices: greys 0-15, browns 16-31, blue-greys 32-47, reds 64-79,
// yellows 192-207, blues 208-223, white 254.
constexpr std::uint8_t FrontGround = 34;
constexpr std::uint8_t BackGround = 18;
constexpr std::uint8_t Border = 10;
constexpr std::uint8_t Belly = 195;
constexpr std::uint8_t StripeRed = 76;
constexpr std::uint8_t StripeBrown = 27;
constexpr std::uint8_t FrontFin = 193;
constexpr std::uint8_t FinRib = 198;
constexpr std::uint8_t BackFin = 77;
constexpr std::uint8_t White = 254;
constexpr std::uint8_t Black = 0;
constexpr std::uint8_t Mouth = 79;
constexpr std::uint8_t FrontLetters = 192;
constexpr std::uint8_t BackLetters = 254;

// The colour of one pixel of a half, before the features go on top.
std::uint8_t fishColour(bool front, int y, int z, std::uint8_t ground) {
    if (insideTailFin(y, z)) {
        // Ribs across the fin on the front, a plain fin on the back.
        return front ? static_cast<std::uint8_t>((y - FinTipY) % 6 < 2 ? FinRib : FrontFin)
                     : BackFin;
    }
    const int half = bodyHalfHeight(y);
    if (half < 0 || std::abs(z) > half) {
        return ground;
    }
    if (z < -half / 3) {
        return Belly;
    }
    if (front) {
        // Blue, darker toward the top of the back.
        return static_cast<std::uint8_t>(209 + 10 * (z + half / 3) / (half + half / 3 + 1));
    }
    // Bands across the body: an unmistakable other side.
    return ((y + 128) / 12) % 2 == 0 ? StripeRed : StripeBrown;
}

void paintHalf(SkinPainter& paint, bool front) {
    const int first = front ? 0 : HalfWidth;
    const std::uint8_t ground = front ? FrontGround : BackGround;
    for (int t = 0; t < SkinHeight; ++t) {
        for (int u = 0; u < HalfWidth; ++u) {
            const bool edge = u == 0 || u == HalfWidth - 1 || t == 0 || t == SkinHeight - 1;
            paint.set(first + u, t,
                      edge ? Border : fishColour(front, modelY(u), modelZ(t), ground));
        }
    }
    // The eye behind the nose, and the mouth at the tip.
    const int eyeS = first + skinColumn(88), eyeT = skinRow(14);
    paint.disc(eyeS, eyeT, 3, White);
    paint.disc(eyeS + 1, eyeT, 1, Black);
    for (int y = 104; y <= 118; ++y) {
        paint.set(first + skinColumn(y), skinRow(-4), Mouth);
    }
}

std::vector<std::uint8_t> paintSkin() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(SkinWidth) * SkinHeight);
    SkinPainter paint(pixels);
    paintHalf(paint, true);
    paintHalf(paint, false);
    // Words that read the right way only on the front: the back half is the
    // same projection, so its word shows mirrored on the model.
    paint.text(skinColumn(-30), skinRow(6), "FRONT", FrontLetters);
    paint.text(HalfWidth + skinColumn(-22), skinRow(6), "BACK", BackLetters);
    // An arrow along the belly toward the nose.
    const int arrowT = skinRow(-28);
    for (int s = skinColumn(-50); s <= skinColumn(60); ++s) {
        paint.set(s, arrowT, Mouth);
    }
    for (int d = 1; d <= 3; ++d) {
        paint.set(skinColumn(60) - d, arrowT - d, Mouth);
        paint.set(skinColumn(60) - d, arrowT + d, Mouth);
    }
    return pixels;
}

// The model's vertices with their seam marks, and the builder of triangles.
class FishBuilder {
  public:
    explicit FishBuilder(MdlDescription& d) : d_(d) {}

    // A vertex on the seam is shared by triangles of both sides; any other
    // lies on one side and takes its skin column in that side's half.
    int vertex(Point p, bool onSeam) {
        const bool backOnly = !onSeam && p.x < 0;
        points_.push_back(p);
        d_.skinVertices.push_back(
            {onSeam ? 1 : 0, skinColumn(p.y) + (backOnly ? HalfWidth : 0), skinRow(p.z)});
        d_.frameVertices.push_back({static_cast<std::uint8_t>(p.x + 128),
                                    static_cast<std::uint8_t>(p.y + 128),
                                    static_cast<std::uint8_t>(p.z + 128), 0});
        return static_cast<int>(points_.size()) - 1;
    }

    // A triangle of the closed surface, whose outside looks away from the
    // point `inside`: wound so that its corners run clockwise on the screen
    // when its outside faces the viewer, which is how the program tells the
    // faces it draws.
    void triangle(int a, int b, int c, Point inside, bool front) {
        Point n = normal(a, b, c);
        Point o = centroid(a, b, c);
        long outward = long(n.x) * (o.x - inside.x) + long(n.y) * (o.y - inside.y) +
                       long(n.z) * (o.z - inside.z);
        if (outward > 0) {
            std::swap(b, c);
        }
        d_.triangles.push_back({front ? 1 : 0, {a, b, c}});
    }

    // A flat triangle on the seam plane, seen from the front (+x) or the back.
    void flatTriangle(int a, int b, int c, bool front) {
        Point n = normal(a, b, c);
        if ((n.x > 0) == front) {
            std::swap(b, c);
        }
        d_.triangles.push_back({front ? 1 : 0, {a, b, c}});
    }

    const Point& point(int i) const { return points_[static_cast<std::size_t>(i)]; }

  private:
    Point normal(int a, int b, int c) const {
        const Point &p = point(a), &q = point(b), &r = point(c);
        int ux = q.x - p.x, uy = q.y - p.y, uz = q.z - p.z;
        int vx = r.x - p.x, vy = r.y - p.y, vz = r.z - p.z;
        return {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
    }
    Point centroid(int a, int b, int c) const {
        const Point &p = point(a), &q = point(b), &r = point(c);
        return {(p.x + q.x + r.x) / 3, (p.y + q.y + r.y) / 3, (p.z + q.z + r.z) / 3};
    }

    MdlDescription& d_;
    std::vector<Point> points_;
};

void buildGeometry(MdlDescription& d) {
    FishBuilder fish(d);
    std::array<std::array<int, RingPoints>, RingCount> ring{};
    for (int r = 0; r < RingCount; ++r) {
        const int thickness = divideRounded(BodyHalfThickness * RingFullness[r], 1000);
        const int height = divideRounded(BodyHalfHeight * RingFullness[r], 1000);
        for (int k = 0; k < RingPoints; ++k) {
            Point p{divideRounded(thickness * Cosine[k], 1000), RingY[r],
                    divideRounded(height * Sine[k], 1000)};
            ring[r][k] = fish.vertex(p, k == 2 || k == 6);
        }
    }
    const int tail = fish.vertex({0, TailTipY, 0}, true);
    const int nose = fish.vertex({0, NoseY, 0}, true);
    const int finTop = fish.vertex({0, FinTipY, FinHalfHeight}, true);
    const int finNotch = fish.vertex({0, FinNotchY, 0}, true);
    const int finBottom = fish.vertex({0, FinTipY, -FinHalfHeight}, true);

    // The wedge between points k and k + 1 lies wholly on one side of the seam.
    auto frontWedge = [](int k) { return k <= 1 || k >= 6; };
    for (int r = 0; r + 1 < RingCount; ++r) {
        const Point axis{0, (RingY[r] + RingY[r + 1]) / 2, 0};
        for (int k = 0; k < RingPoints; ++k) {
            const int next = (k + 1) % RingPoints;
            fish.triangle(ring[r][k], ring[r][next], ring[r + 1][next], axis, frontWedge(k));
            fish.triangle(ring[r][k], ring[r + 1][next], ring[r + 1][k], axis, frontWedge(k));
        }
    }
    const Point centre{0, 0, 0};
    for (int k = 0; k < RingPoints; ++k) {
        const int next = (k + 1) % RingPoints;
        fish.triangle(tail, ring[0][next], ring[0][k], centre, frontWedge(k));
        fish.triangle(nose, ring[RingCount - 1][k], ring[RingCount - 1][next], centre,
                      frontWedge(k));
    }
    // The tail fin is flat: one pair of triangles for each of its sides.
    for (bool front : {true, false}) {
        fish.flatTriangle(tail, finTop, finNotch, front);
        fish.flatTriangle(tail, finNotch, finBottom, front);
    }
}

} // namespace

MdlDescription sampleModel() {
    MdlDescription d;
    d.skinWidth = SkinWidth;
    d.skinHeight = SkinHeight;
    d.skinGroups = {0};
    d.skins = {paintSkin()};
    // A byte b stands for b - 128 units on every axis.
    d.scale = {1, 1, 1};
    d.origin = {-128, -128, -128};
    d.radius = 128;
    buildGeometry(d);
    return d;
}

} // namespace tervok
