// A save after painting, through tervok-replay as a user runs it on real
// models: the file written back differs from the one loaded in exactly the
// painted pixels of the first skin.

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/run_command.h"
#include "tests/e2e/stroke_expectations.h"
#include "tests/support/test_support.h"

namespace tervok {
namespace {

using testing::Bytes;
using testing::Stroke;

constexpr std::uint8_t White = 254;

struct SaveCase {
    const char* file;
    std::string script; // ends with U, then S, Y and Escape
    std::vector<Stroke> strokes;
};

void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.file;
}

// A last stroke, taken back with U before the save: the undo too must stay
// within the skin's shown rows.
const std::string UndoneStroke =
    "mouse 20 20 1\npass\nmouse 200 180 1\npass\nmouse 200 180 0\npass\nkey 22\npass\n";
const std::string SaveAndQuit = "key 0x96\npass\nkey 31\npass\nkey 21\nkey 1\npass\n";

std::string drag(int x0, int y0, int x1, int y1) {
    const std::string from = std::to_string(x0) + " " + std::to_string(y0);
    const std::string to = std::to_string(x1) + " " + std::to_string(y1);
    return "mouse " + from + " 1\npass\nmouse " + to + " 1\npass\nmouse " + to + " 0\npass\n";
}

class PaintedSave : public ::testing::TestWithParam<SaveCase> {};

TEST_P(PaintedSave, ChangesExactlyThePaintedSkinBytesOfTheFile) {
    TERVOK_REQUIRE_SHARED_MODELS();
    const SaveCase& c = GetParam();
    const Bytes original = readBytes(testing::sharedModelsDir() + "/" + c.file);
    ASSERT_FALSE(original.empty());
    testing::TempDir dir;
    testing::writeFixture(dir, c.file, original);
    testing::writeFixture(dir, "script.txt", {c.script.begin(), c.script.end()});

    const testing::CommandResult result = testing::runCommand(
        dir.path(), testing::builtProgram("bin/tervok-replay"), {c.file, "script.txt"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              std::string("Main mem ok\nLoaded ") + c.file + "\nSaved " + c.file + "\n");

    const Bytes expected = testing::paintedFile(original, c.strokes);
    ASSERT_NE(expected, original);
    const Bytes saved = readBytes(dir.file(c.file));
    ASSERT_EQ(saved.size(), original.size());
    // Everything past the first skin's shown rows (its rows below 200, the
    // further skins, the vertices, triangles and frames) as loaded.
    const int width = testing::skinWidthOf(original);
    const std::size_t shownEnd =
        testing::FirstSkinOffset + width * std::min(200, testing::skinHeightOf(original));
    EXPECT_TRUE(std::equal(saved.begin() + shownEnd, saved.end(), original.begin() + shownEnd));
    EXPECT_TRUE(saved == expected) << "the saved file differs from the painted one";
}

INSTANTIATE_TEST_SUITE_P(
    RealModels, PaintedSave,
    ::testing::Values(
        // Three skins of 200×200: only the first is painted.
        SaveCase{"armor.mdl",
                 drag(10, 10, 150, 120) +
                     // A pick of colour 100, then a stroke across the skin's right edge.
                     "mouse 100 193 1\npass\nmouse 100 193 0\npass\n" + drag(180, 50, 230, 60) +
                     // Held down to the bottom row, the pointer picks colour 60 on the way.
                     drag(50, 180, 60, 199) + UndoneStroke + SaveAndQuit,
                 {{10, 10, 150, 120, White}, {180, 50, 230, 60, 100}, {50, 180, 60, 199, 60}}},
        // A skin of 256×256, of which the top 200 rows are shown and painted.
        SaveCase{"fish.mdl",
                 drag(10, 10, 240, 150) + drag(230, 100, 280, 100) +
                     // A drag inside the pick strip paints row 197, which this skin reaches.
                     drag(10, 193, 60, 193) +
                     // Down to the last row: the line's rows past 199 reach nothing.
                     drag(100, 180, 100, 199) + UndoneStroke + SaveAndQuit,
                 {{10, 10, 240, 150, White},
                  {230, 100, 280, 100, White},
                  {10, 193, 60, 193, 60},
                  {100, 180, 100, 199, 100}}}),
    [](const ::testing::TestParamInfo<SaveCase>& test) {
        const std::string file = test.param.file;
        return file.substr(0, file.find('.'));
    });

} // namespace
} // namespace tervok
