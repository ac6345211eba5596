#include "tools/skin/skin_map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "model/records.h"
#include "screen/palette.h"

namespace tervok {
namespace {

// White, black, red, yellow, blue and sky blue: one of them stands out on any skin.
constexpr std::uint8_t Candidates[] = {254, 0, 251, 192, 208, 244};

long long colourDistance(std::uint8_t a, std::uint8_t b) {
    const PaletteEntry& x = Palette.entries[a];
    const PaletteEntry& y = Palette.entries[b];
    const int red = x.red - y.red;
    const int green = x.green - y.green;
    const int blue = x.blue - y.blue;
    return red * red + green * green + blue * blue;
}

// Two colours that a person tells apart at a glance, in six-bit units squared.
constexpr long long Plainly = 1000;

// The lines: the candidate that lies farthest from the skin's colours,
// added over its pixels.
std::uint8_t pickLineColour(const std::uint8_t* skin, std::int64_t count) {
    long long uses[256] = {};
    for (std::int64_t i = 0; i < count; ++i) {
        ++uses[skin[i]];
    }
    long long best = -1;
    std::uint8_t line = Candidates[0];
    for (std::uint8_t candidate : Candidates) {
        long long far = 0;
        for (int colour = 0; colour < 256; ++colour) {
            far += uses[colour] * colourDistance(candidate, static_cast<std::uint8_t>(colour));
        }
        if (far > best) {
            best = far;
            line = candidate;
        }
    }
    return line;
}

SkinVertex skinVertex(const SkinFile& file, std::int32_t v) {
    return readSkinVertex(file.bytes.data() + file.skinVertices +
                          std::int64_t{v} * SkinVertexBytes);
}

// The dots: plainly apart from the lines, and seen on as many of the texels
// under the skin vertices as can be.
std::uint8_t pickDotColour(const SkinFile& file, const std::uint8_t* skin, std::uint8_t line) {
    const ModelHeader& header = file.header;
    // Of those seen as often, the one farther from what lies under them.
    long bestSeen = -1;
    long long bestFar = -1;
    std::uint8_t dot = line;
    for (std::uint8_t candidate : Candidates) {
        if (colourDistance(candidate, line) < Plainly) {
            continue;
        }
        long seen = 0;
        long long far = 0;
        for (std::int32_t v = 0; v < header.Numverts; ++v) {
            const SkinVertex vertex = skinVertex(file, v);
            if (vertex.s >= 0 && vertex.t >= 0 && vertex.s < header.Skinwidth &&
                vertex.t < header.Skinheight) {
                const std::uint8_t under =
                    skin[static_cast<std::size_t>(vertex.t) * header.Skinwidth + vertex.s];
                const long long distance = colourDistance(candidate, under);
                seen += distance >= Plainly ? 1 : 0;
                far += distance;
            }
        }
        if (seen > bestSeen || (seen == bestSeen && far > bestFar)) {
            bestSeen = seen;
            bestFar = far;
            dot = candidate;
        }
    }
    return dot;
}

using Point = MapPoint;

// A texel's centre in map pixels. Skin coordinates far outside the skin stay
// far outside: from 32-bit values, moved or not, 64-bit sums cannot overflow.
Point centre(std::int64_t s, std::int64_t t, int scale) {
    return {s * scale + scale / 2, t * scale + scale / 2};
}

// Cuts the line to the map's rectangle (Liang-Barsky), so that ends far
// outside the skin cost no walk; gives false where none of it is inside.
bool clipToMap(int width, int height, Point& a, Point& b) {
    const double x0 = static_cast<double>(a.x);
    const double y0 = static_cast<double>(a.y);
    const double dx = static_cast<double>(b.x - a.x);
    const double dy = static_cast<double>(b.y - a.y);
    double from = 0;
    double to = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0, width - 1 - x0, y0, height - 1 - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) {
                return false;
            }
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            from = r > from ? r : from;
        } else {
            to = r < to ? r : to;
        }
    }
    if (from > to) {
        return false;
    }
    const Point start = a;
    a = {std::llround(x0 + from * dx), std::llround(y0 + from * dy)};
    b = {std::llround(static_cast<double>(start.x) + to * dx),
         std::llround(static_cast<double>(start.y) + to * dy)};
    return true;
}

// One step along the line (Bresenham's); false at its end.
bool step(LineEntry& walk) {
    if (walk.at.x == walk.end.x && walk.at.y == walk.end.y) {
        return false;
    }
    const long long twice = 2 * walk.error;
    if (twice >= walk.dy) {
        walk.error += walk.dy;
        walk.at.x += walk.stepX;
    }
    if (twice <= walk.dx) {
        walk.error += walk.dx;
        walk.at.y += walk.stepY;
    }
    return true;
}

// Walks the line once, noting its state each time it enters a band.
void noteLineEntries(SkinMapBands& plan, Point a, Point b) {
    if (!clipToMap(plan.width, plan.height, a, b)) {
        return;
    }
    const long long dx = std::llabs(b.x - a.x);
    const long long dy = -std::llabs(b.y - a.y);
    LineEntry walk{a, b, dx + dy, dx, dy, a.x < b.x ? 1 : -1, a.y < b.y ? 1 : -1, -1};
    int band = -1;
    do {
        const int now = walk.at.y >= 0 && walk.at.y < plan.height
                            ? static_cast<int>(walk.at.y / plan.bandRows)
                            : -1;
        if (now != band && now >= 0) {
            walk.band = now;
            plan.entries.push_back(walk);
        }
        band = now;
    } while (step(walk));
}

// The corner of a triangle as the textured view places it on the skin.
Point corner(const SkinFile& file, const Triangle& triangle, int k, int scale) {
    const std::int32_t v = triangle.vertex[k];
    const SkinVertex vertex = skinVertex(file, v);
    const bool moved = triangle.facesFront != 1 && vertex.onSeam != 0;
    const std::int64_t s = std::int64_t{vertex.s} + (moved ? file.header.Skinwidth >> 1 : 0);
    return centre(s, vertex.t, scale);
}

// The rows of one band, the first of them `top`, and where they are held.
struct Band {
    const SkinMapBands& plan;
    long long top;
    long long end; // the row after the last
    std::uint8_t* rows;

    void plot(long long x, long long y, std::uint8_t colour) const {
        if (x >= 0 && x < plan.width && y >= top && y < end) {
            rows[static_cast<std::size_t>(y - top) * static_cast<std::size_t>(plan.width) +
                 static_cast<std::size_t>(x)] = colour;
        }
    }
};

void enlarge(const Band& band) {
    const SkinMapBands& plan = band.plan;
    const auto width = static_cast<std::size_t>(plan.width);
    for (long long y = band.top; y < band.end; ++y) {
        std::uint8_t* out = band.rows + static_cast<std::size_t>(y - band.top) * width;
        // A texel's rows after its first repeat it.
        if (y > band.top && y % plan.scale != 0) {
            std::memcpy(out, out - width, width);
            continue;
        }
        const std::uint8_t* row = plan.skin + static_cast<std::size_t>(y / plan.scale) *
                                                  static_cast<std::size_t>(plan.skinWidth);
        for (int x = 0; x < plan.width; ++x) {
            out[x] = row[x / plan.scale];
        }
    }
}

void drawLines(const Band& band, int index) {
    const SkinMapBands& plan = band.plan;
    for (std::size_t i = plan.firsts[static_cast<std::size_t>(index)];
         i < plan.firsts[static_cast<std::size_t>(index) + 1]; ++i) {
        LineEntry walk = plan.entries[i];
        do {
            band.plot(walk.at.x, walk.at.y, plan.lineColour);
        } while (step(walk) && walk.at.y >= band.top && walk.at.y < band.end);
    }
}

void drawDots(const Band& band) {
    const SkinMapBands& plan = band.plan;
    const long long radius = plan.scale / 2;
    auto first = std::lower_bound(plan.dots.begin(), plan.dots.end(), band.top - radius,
                                  [](const Point& dot, long long y) { return dot.y < y; });
    for (auto dot = first; dot != plan.dots.end() && dot->y - radius < band.end; ++dot) {
        const long long from = std::max(dot->y - radius, band.top);
        const long long to = std::min(dot->y + radius, band.end - 1);
        for (long long y = from; y <= to; ++y) {
            for (long long x = -radius; x <= radius; ++x) {
                band.plot(dot->x + x, y, plan.dotColour);
            }
        }
    }
}

// ---- The map's marks as a picture saved again holds them: its own palette
// (in any order), RGB, RGBA or grey.

std::size_t bytesPerPixel(const PngImage& image) {
    return image.indexed ? 1 : 4;
}

PngColour paletteColour(std::uint8_t index) {
    const PaletteEntry& entry = Palette.entries[index];
    return {widenColour(entry.red), widenColour(entry.green), widenColour(entry.blue)};
}

PngColour pictureColour(const PngImage& image, std::size_t i) {
    if (image.indexed) {
        const std::uint8_t index = image.pixels[i];
        return index < image.palette.size() ? image.palette[index] : PngColour{0, 0, 0};
    }
    const std::uint8_t* rgba = image.pixels.data() + 4 * i;
    return {rgba[0], rgba[1], rgba[2]};
}

// A colour made grey as paint programs make it (ITU-R BT.601's weights);
// their roundings differ by a step or two.
int greyOf(PngColour colour) {
    return (299 * colour.red + 587 * colour.green + 114 * colour.blue + 500) / 1000;
}
constexpr int GreySteps = 2;

bool holds(const PngImage& image, PngColour seen, PngColour wanted) {
    if (image.grey) {
        return std::abs(seen.red - greyOf(wanted)) <= GreySteps;
    }
    return seen.red == wanted.red && seen.green == wanted.green && seen.blue == wanted.blue;
}

bool tellsApart(const PngImage& image, PngColour a, PngColour b) {
    if (image.grey) {
        return std::abs(greyOf(a) - greyOf(b)) > 2 * GreySteps;
    }
    return a.red != b.red || a.green != b.green || a.blue != b.blue;
}

} // namespace

SkinMapBands planSkinMap(const SkinFile& file, std::int64_t pictureOffset, int scale,
                         int bandRows) {
    SkinMapBands plan;
    plan.skin = file.bytes.data() + pictureOffset;
    plan.skinWidth = file.header.Skinwidth;
    plan.scale = scale;
    plan.width = file.header.Skinwidth * scale;
    plan.height = file.header.Skinheight * scale;
    plan.bandRows = std::max(bandRows, 1);
    plan.bands = (plan.height + plan.bandRows - 1) / plan.bandRows;
    plan.lineColour = pickLineColour(plan.skin, file.pictureBytes);
    plan.dotColour = pickDotColour(file, plan.skin, plan.lineColour);
    const std::uint8_t* record = file.bytes.data() + file.triangles();
    for (std::int32_t i = 0; i < file.header.Numtris; ++i, record += TriangleBytes) {
        const Triangle triangle = readTriangle(record);
        const Point corners[3] = {corner(file, triangle, 0, scale),
                                  corner(file, triangle, 1, scale),
                                  corner(file, triangle, 2, scale)};
        for (int k = 0; k < 3; ++k) {
            noteLineEntries(plan, corners[k], corners[(k + 1) % 3]);
            plan.dots.push_back(corners[k]);
        }
    }
    // Every skin vertex where it lies, and where a back face moves it.
    for (std::int32_t v = 0; v < file.header.Numverts; ++v) {
        const SkinVertex vertex = skinVertex(file, v);
        plan.dots.push_back(centre(vertex.s, vertex.t, scale));
    }
    // Lines and dots each take one colour: the order they are drawn in
    // within a band changes nothing, so long as the dots come last.
    std::sort(plan.dots.begin(), plan.dots.end(),
              [](const Point& a, const Point& b) { return a.y < b.y; });
    std::sort(plan.entries.begin(), plan.entries.end(),
              [](const LineEntry& a, const LineEntry& b) { return a.band < b.band; });
    plan.firsts.assign(static_cast<std::size_t>(plan.bands) + 1, 0);
    for (const LineEntry& entry : plan.entries) {
        ++plan.firsts[static_cast<std::size_t>(entry.band) + 1];
    }
    for (std::size_t b = 1; b < plan.firsts.size(); ++b) {
        plan.firsts[b] += plan.firsts[b - 1];
    }
    return plan;
}

void drawSkinMapBand(const SkinMapBands& plan, int band, std::uint8_t* rows) {
    const long long top = static_cast<long long>(band) * plan.bandRows;
    const Band rowsOfBand{plan, top, std::min<long long>(top + plan.bandRows, plan.height), rows};
    enlarge(rowsOfBand);
    drawLines(rowsOfBand, band);
    drawDots(rowsOfBand);
}

int skinMapBandRows(int width, int height, int scale) {
    constexpr long long BandBytes = 4 << 20;
    const long long rows = std::max<long long>(scale, BandBytes / std::max(width, 1));
    return static_cast<int>(std::min<long long>(rows, std::max(height, 1)));
}

SkinMap drawSkinMapPixels(const SkinFile& file, std::int64_t pictureOffset, int scale) {
    const int height = file.header.Skinheight * scale;
    const SkinMapBands plan = planSkinMap(file, pictureOffset, scale, std::max(height, 1));
    SkinMap map{plan.width, plan.height, plan.lineColour, plan.dotColour, {}};
    map.pixels.resize(static_cast<std::size_t>(map.width) * static_cast<std::size_t>(map.height));
    if (plan.bands > 0) {
        drawSkinMapBand(plan, 0, map.pixels.data());
    }
    return map;
}

bool showsSkinMapLines(const SkinFile& file, std::int64_t pictureOffset, const PngImage& image) {
    std::string ignored;
    if (!checkMesh(file, ignored) || file.pictureBytes == 0 ||
        image.pixels.size() < static_cast<std::size_t>(file.pictureBytes) * bytesPerPixel(image)) {
        return false;
    }
    const SkinMap map = drawSkinMapPixels(file, pictureOffset, 1);
    const std::uint8_t* skin = file.bytes.data() + pictureOffset;
    long marks = 0;
    long shown = 0;
    for (std::size_t i = 0; i < map.pixels.size(); ++i) {
        const PngColour line = paletteColour(map.pixels[i]);
        // A mark the picture's colours cannot tell from the skin's own
        // (another index of the same colour, or a grey as light) shows nothing.
        if (!tellsApart(image, line, paletteColour(skin[i]))) {
            continue;
        }
        ++marks;
        shown += holds(image, pictureColour(image, i), line) ? 1 : 0;
    }
    // A few lines painted over still leave the map a map; an image that
    // merely shares some colours with it lies far below.
    constexpr long FewestMarks = 8;
    return marks >= FewestMarks && shown * 10 >= marks * 9;
}

} // namespace tervok
