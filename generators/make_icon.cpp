// Draws tervok's icon in the program's own palette: tervok-make-icon FOLDER
// SIZE... writes FOLDER/tervok-SIZE.png for each size (the build gives the
// sizes the desktop's icon theme asks for), and the same drawing as
// FOLDER/tervok.svg for any size. A dark tile holds a faceted
// model with its wireframe edges and one straight stroke of paint across it,
// as the painter draws them; outside the tile's rounded corners the image is
// transparent.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/png/png_image.h"
#include "platform/system/output_file.h"
#include "screen/palette.h"

namespace {

struct Point {
    double x, y; // 0..1 across the icon, y downwards
};

struct Face {
    Point a, b, c;
    std::uint8_t colour;
};

// Palette indices. Nothing drawn takes index 255: it is the transparent one.
constexpr std::uint8_t Clear = 255;
constexpr std::uint8_t Tile = 34;
constexpr std::uint8_t TileRim = 39;
constexpr std::uint8_t Edge = 254;   // the white of the vertex dots
constexpr std::uint8_t Stroke = 251; // the brightest red

constexpr double TileCorner = 0.2;
constexpr double TileRimWidth = 0.035;
// Half the widths of the lines where the pixels are small enough.
constexpr double StrokeHalfWidth = 0.045;
constexpr double EdgeHalfWidth = 0.012;

// The model: four faces around a vertex off its centre, lit from the upper left.
constexpr Point Top{0.5, 0.12}, Left{0.16, 0.5}, Right{0.84, 0.5}, Bottom{0.5, 0.88},
    Peak{0.42, 0.44};
constexpr Face Faces[] = {
    {Top, Left, Peak, 111},
    {Top, Peak, Right, 108},
    {Left, Bottom, Peak, 105},
    {Peak, Bottom, Right, 102},
};
constexpr Point Edges[][2] = {{Top, Left}, {Top, Right}, {Left, Bottom}, {Right, Bottom},
                              {Peak, Top}, {Peak, Left}, {Peak, Right},  {Peak, Bottom}};
constexpr Point StrokeLine[2] = {{0.2, 0.76}, {0.8, 0.62}};

double cross(Point o, Point a, Point b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool insideFace(const Face& face, Point p) {
    const double ab = cross(face.a, face.b, p);
    const double bc = cross(face.b, face.c, p);
    const double ca = cross(face.c, face.a, p);
    return (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
}

double distanceToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// How far p lies inside the rounded tile: negative outside.
double insideTile(Point p) {
    const double cx = std::fabs(p.x - 0.5), cy = std::fabs(p.y - 0.5);
    const double inner = 0.5 - TileCorner;
    const double ox = cx > inner ? cx - inner : 0, oy = cy > inner ? cy - inner : 0;
    return TileCorner - std::hypot(ox, oy);
}

// The colour at p, the top layer first; `pixel` is one pixel's width, so
// that lines stay at least a pixel wide at the smallest sizes.
std::uint8_t colourAt(Point p, double pixel) {
    const double tile = insideTile(p);
    if (tile < 0) {
        return Clear;
    }
    const double strokeWidth = std::fmax(StrokeHalfWidth, 0.75 * pixel);
    if (distanceToSegment(p, StrokeLine[0], StrokeLine[1]) < strokeWidth) {
        return Stroke;
    }
    const double edgeWidth = std::fmax(EdgeHalfWidth, 0.5 * pixel);
    for (const auto& edge : Edges) {
        if (distanceToSegment(p, edge[0], edge[1]) < edgeWidth) {
            return Edge;
        }
    }
    for (const Face& face : Faces) {
        if (insideFace(face, p)) {
            return face.colour;
        }
    }
    return tile < std::fmax(TileRimWidth, pixel) ? TileRim : Tile;
}

std::vector<std::uint8_t> drawIcon(int size) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) *
                                     static_cast<std::size_t>(size));
    const double pixel = 1.0 / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Point centre{(x + 0.5) * pixel, (y + 0.5) * pixel};
            pixels[static_cast<std::size_t>(y * size + x)] = colourAt(centre, pixel);
        }
    }
    return pixels;
}

// The drawing as SVG, layer by layer from the bottom, the widths those of
// the largest pictures: the tile and its rim, the faces, the edges, the stroke.
std::string colourText(std::uint8_t index) {
    const tervok::PaletteEntry& entry = tervok::Palette.entries[index];
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", tervok::widenColour(entry.red),
                  tervok::widenColour(entry.green), tervok::widenColour(entry.blue));
    return text;
}

std::string svgLine(const Point (&line)[2], double halfWidth, std::uint8_t colour) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "  <line x1=\"%g\" y1=\"%g\" x2=\"%g\" y2=\"%g\" stroke=\"%s\" "
                  "stroke-width=\"%g\" stroke-linecap=\"round\"/>\n",
                  line[0].x, line[0].y, line[1].x, line[1].y, colourText(colour).c_str(),
                  2 * halfWidth);
    return text;
}

std::string drawSvg() {
    char text[300];
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                      "viewBox=\"0 0 1 1\">\n";
    const double inner = 1 - 2 * TileRimWidth;
    std::snprintf(text, sizeof text,
                  "  <rect width=\"1\" height=\"1\" rx=\"%g\" fill=\"%s\"/>\n"
                  "  <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>\n",
                  TileCorner, colourText(TileRim).c_str(), TileRimWidth, TileRimWidth, inner, inner,
                  TileCorner - TileRimWidth, colourText(Tile).c_str());
    svg += text;
    for (const Face& face : Faces) {
        std::snprintf(text, sizeof text, "  <polygon points=\"%g,%g %g,%g %g,%g\" fill=\"%s\"/>\n",
                      face.a.x, face.a.y, face.b.x, face.b.y, face.c.x, face.c.y,
                      colourText(face.colour).c_str());
        svg += text;
    }
    for (const auto& edge : Edges) {
        svg += svgLine(edge, EdgeHalfWidth, Edge);
    }
    svg += svgLine(StrokeLine, StrokeHalfWidth, Stroke);
    return svg + "</svg>\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("Usage: tervok-make-icon FOLDER SIZE...\n", stderr);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > 1024) {
            std::fprintf(stderr, "Size %s is not from 1 to 1024\n", argv[i]);
            return 1;
        }
        const std::string path = std::string(argv[1]) + "/tervok-" + std::to_string(size) + ".png";
        const std::vector<std::uint8_t> pixels = drawIcon(size);
        if (!tervok::writeIndexedPng(path.c_str(), pixels.data(), size, size, tervok::Palette,
                                     Clear)) {
            std::fprintf(stderr, "Cannot write %s\n", path.c_str());
            return 1;
        }
    }
    const std::string path = std::string(argv[1]) + "/tervok.svg";
    const std::string svg = drawSvg();
    std::string reason;
    if (!tervok::writeOutputFile(path.c_str(), reinterpret_cast<const std::uint8_t*>(svg.data()),
                                 svg.size(), reason)) {
        std::fprintf(stderr, "Cannot write %s: %s\n", path.c_str(), reason.c_str());
        return 1;
    }
    return 0;
}
