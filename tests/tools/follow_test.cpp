// tervok-replay --follow PNG: the picture a paint program saves, taken into
// the skin before the pass after each change, as a user's session has it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/png/png_image.h"
#include "screen/palette.h"
#include "tests/model_writer/mdl_writer.h"
#include "tests/support/run_command.h"
#include "tests/support/test_support.h"

namespace tervok {
namespace {

// A skin taller than the screen's 200 rows: the rows below it are taken and
// put back too.
constexpr int Width = 128;
constexpr int Height = 256;
constexpr int Pixels = Width * Height;
// Scan codes: S, Y, U and a release.
const std::string SaveWithY = "key 31\npass\nkey 21\npass\nkey 159\npass\n";
// A release is the key's code plus 128: 22 + 128 = 150.
const std::string Undo = "key 22\npass\nkey 150\npass\n";

// Fills six whole rows with one colour: three from firstRow on, which the tests keep within the
// 200 rows shown, and 220, 221 and 255 below them. Bands made with different firstRow values share
// those lower rows, so painted and repainted differ there too, 42 against 77.
std::vector<std::uint8_t> paintedBands(const std::vector<std::uint8_t>& skin, std::uint8_t colour,
                                       int firstRow) {
    std::vector<std::uint8_t> painted = skin;
    for (int row : {firstRow, firstRow + 1, firstRow + 2, 220, 221, 255}) {
        for (int s = 0; s < Width; ++s) {
            painted[static_cast<std::size_t>(row * Width + s)] = colour;
        }
    }
    return painted;
}

// Goes by the length of a, so b must be at least as long.
long differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    long count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        count += a[i] != b[i] ? 1 : 0;
    }
    return count;
}

// The line expected for a take. It counts pixels whose index really changes, so those that already
// had the band's colour are left out, and taking an identical picture gives "0 of 32768".
std::string took(const std::vector<std::uint8_t>& from, const std::vector<std::uint8_t>& to) {
    return "Took f.png: " + std::to_string(differing(from, to)) + " of " +
           std::to_string(Pixels) + " pixels changed\n";
}

// Each test gets a fresh folder holding the model and the pictures, but no f.png: the test puts
// the followed file there itself. The members are initialised in the order they are declared, so
// description must stay before original, and original before the two painted skins.
class Follow : public ::testing::Test {
  protected:
    testing::TempDir dir;
    MdlDescription description = simpleModel(Width, Height);
    std::vector<std::uint8_t> original = description.skins[0];
    std::vector<std::uint8_t> painted = paintedBands(original, 42, 5);
    std::vector<std::uint8_t> repainted = paintedBands(original, 77, 40);

    void SetUp() override {
        ASSERT_TRUE(writeBytes(dir.file("m.mdl"), buildMdl(description)));
        writePicture("painted.png", painted);
        writePicture("repainted.png", repainted);
        writePicture("original.png", original);
        const std::vector<std::uint8_t> whole = readBytes(dir.file("painted.png"));
        // The first 300 bytes of a good PNG stand for a file caught while it is still being
        // written.
        testing::writeFixture(dir, "half.png",
                              std::vector<std::uint8_t>(whole.begin(), whole.begin() + 300));
        const std::vector<std::uint8_t> small(64 * 32, 42);
        ASSERT_TRUE(writeIndexedPng(dir.file("small.png").c_str(), small.data(), 64, 32, Palette));
        // The map is made from m.mdl, so the model has to be written before this.
        const testing::CommandResult map = testing::runCommand(
            dir.path(), TERVOK_SKIN_PROGRAM, {"mesh", "m.mdl", "map.png"});
        ASSERT_EQ(map.status, 0) << map.err;
    }
    // A failed ASSERT returns from this helper alone, so its caller runs on, though the test is
    // already marked as failed. ASSERT also needs the function to return void.
    void writePicture(const std::string& name, const std::vector<std::uint8_t>& skin) {
        ASSERT_TRUE(writeIndexedPng(dir.file(name).c_str(), skin.data(), Width, Height, Palette));
    }
    // The model as a save of the skin would leave it.
    std::vector<std::uint8_t> modelWith(const std::vector<std::uint8_t>& skin) const {
        MdlDescription saved = description;
        saved.skins[0] = skin;
        return buildMdl(saved);
    }
    // Puts the options between the followed file and the model, as in --follow f.png
    // --no-fullbright m.mdl s.txt, and runs in the scratch folder, so that messages show bare file
    // names.
    testing::CommandResult replay(const std::string& script,
                                  std::vector<std::string> options = {}) {
        testing::writeFixture(dir, "s.txt", {script.begin(), script.end()});
        options.insert(options.begin(), {"--follow", "f.png"});
        options.insert(options.end(), {"m.mdl", "s.txt"});
        return testing::runCommand(dir.path(), TERVOK_REPLAY_PROGRAM, options);
    }
};

struct FollowCase {
    const char* what;
    const char* first;  // f.png at the start, or "" for none
    std::string script; // before the save with S Y
    std::string said;   // after "Loaded m.mdl"
    const std::vector<std::uint8_t>* saved;
};

TEST_F(Follow, EachChangeIsTakenOrRefusedOnceAtThePassAfterIt) {
    const std::string loaded = "Main mem ok\nLoaded m.mdl\n";
    // Each script runs on past the change, so a message repeated at later passes would show up in
    // the output. In the second case the first pass takes original.png with 0 pixels changed, the
    // next two say nothing, and the copy then gives one more line. After a refusal the next count
    // starts from the skin last taken: the removed file leaves painted in place, so repainted is
    // compared with that.
    const FollowCase cases[] = {
        {"taken at the start", "painted.png", "pass\n", took(original, painted), &painted},
        {"a change mid-run, taken at the next pass", "original.png",
         "pass 3\ncopy painted.png f.png\npass 2\n", took(original, original) +
         took(original, painted), &painted},
        {"U after a take puts the whole skin back", "painted.png", "pass\n" + Undo,
         took(original, painted), &original},
        {"U after a take mid-run puts back the skin taken before", "painted.png",
         "pass\ncopy repainted.png f.png\npass 2\n" + Undo,
         took(original, painted) + took(painted, repainted), &painted},
        {"half-written, then whole", "half.png", "pass 4\ncopy painted.png f.png\npass 2\n",
         "Not taken: f.png is truncated: the file ends too early\n" + took(original, painted),
         &painted},
        {"another size", "small.png", "pass 4\n",
         "Not taken: f.png is 64x32, but skin 1 of m.mdl is 128x256\n", &original},
        {"a skin map", "map.png", "pass 4\n",
         "Not taken: f.png is a skin map made by tervok-skin mesh, for reference only: paint "
         "over an exported skin and import that\n",
         &original},
        {"removed and written again", "painted.png",
         "pass 2\nremove f.png\npass 3\ncopy repainted.png f.png\npass 2\n",
         took(original, painted) + "Not taken: Cannot open f.png: No such file or directory\n" +
             took(painted, repainted),
         &repainted},
        {"absent at the start, written later", "", "pass 2\ncopy painted.png f.png\npass 2\n",
         "Not taken: Cannot open f.png: No such file or directory\n" + took(original, painted),
         &painted},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before saved its skin into m.mdl; the counts here start from the original, so
        // the model is written anew.
        ASSERT_TRUE(writeBytes(dir.file("m.mdl"), buildMdl(description)));
        // Clears what the last case left, for the case that starts with no file. There may be
        // nothing to remove, so the result is not looked at.
        std::remove(dir.file("f.png").c_str());
        if (c.first[0] != '\0') {
            ASSERT_TRUE(writeBytes(dir.file("f.png"), readBytes(dir.file(c.first))));
        }
        const testing::CommandResult result = replay(c.script + SaveWithY);
        EXPECT_EQ(result.status, 0) << result.err;
        // The whole output is compared, so an extra, missing or misplaced line fails the case. A
        // refused picture still ends with status 0 and a save.
        EXPECT_EQ(result.out, loaded + c.said + "Saved m.mdl\n");
        EXPECT_EQ(readBytes(dir.file("m.mdl")), modelWith(*c.saved));
    }
}

// The frame of the pass after a change shows the taken skin, on the skin
// view and so on the model; the frame before it does not.
TEST_F(Follow, TheTakeShowsInThePassAfterTheChange) {
    ASSERT_TRUE(writeBytes(dir.file("f.png"), readBytes(dir.file("original.png"))));
    // The copy comes between the first and second pass. The shot after the second must still have
    // the original row, and the shot one pass later the painted one.
    const testing::CommandResult result =
        replay("pass\ncopy painted.png f.png\npass\nshot before.raw\npass\nshot after.raw\n");
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<std::uint8_t> before = readBytes(dir.file("before.raw"));
    const std::vector<std::uint8_t> after = readBytes(dir.file("after.raw"));
    // One byte for each of 320 x 200 pixels.
    ASSERT_EQ(after.size(), 64000u);
    // Row 6 is the middle of the band at rows 5 to 7. The skin is shown unscaled from the top left
    // corner, so pixel s is at 6 * 320 + s in the frame but 6 * 128 + s in the skin.
    for (int s = 0; s < Width; ++s) {
        EXPECT_EQ(before[static_cast<std::size_t>(6 * 320 + s)], original[6 * Width + s]) << s;
        EXPECT_EQ(after[static_cast<std::size_t>(6 * 320 + s)], 42) << s;
    }
}

// --no-fullbright as import has it: a fullbright index in the picture is
// taken as the nearest colour that is not fullbright.
TEST_F(Follow, NoFullbrightTakesAsImportDoes) {
    const std::vector<std::uint8_t> bright = paintedBands(original, 250, 5);
    writePicture("f.png", bright);
    const testing::CommandResult result = replay("pass\n" + SaveWithY, {"--no-fullbright"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::uint8_t> saved = readBytes(dir.file("m.mdl"));
    const std::vector<std::uint8_t> asBright = modelWith(bright);
    ASSERT_EQ(saved.size(), asBright.size());
    // With the sizes equal, these two show that index 250 was not kept as it was and that the
    // picture was still taken. Which colour replaced it is not pinned down here.
    EXPECT_NE(saved, asBright);
    EXPECT_NE(saved, modelWith(original));
}

// Under --large a skin wider than the screen's 320 columns shows its left
// part, but a take puts the picture into the whole of it, and U puts the whole
// of it back.
TEST(FollowLarge, TheWholeSkinBeyondTheScreenIsTakenAndPutBack) {
    testing::TempDir dir;
    MdlDescription description = simpleModel(512, 240);
    const std::vector<std::uint8_t> original = description.skins[0];
    std::vector<std::uint8_t> painted = original;
    // Each pixel visited gets a different index, 43 where it was 42 and 42 elsewhere, so the count
    // is exactly 122880 / 3 = 40960. As 512 is no multiple of 3, the columns hit shift from row to
    // row and reach the last one, first in row 1.
    for (std::size_t i = 0; i < painted.size(); i += 3) { // every third pixel, right edge too
        painted[i] = static_cast<std::uint8_t>(painted[i] == 42 ? 43 : 42);
    }
    ASSERT_TRUE(writeIndexedPng(dir.file("f.png").c_str(), painted.data(), 512, 240, Palette));
    const std::string took = "Took f.png: " + std::to_string(differing(original, painted)) +
                             " of 122880 pixels changed\n";
    // Both cases print the same lines, as U adds none; the saved model tells them apart.
    const struct {
        const char* what;
        std::string script;
        const std::vector<std::uint8_t>* saved;
    } cases[] = {
        {"taken", "pass\n", &painted},
        {"taken, then U", "pass\n" + Undo, &original},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeBytes(dir.file("m.mdl"), buildMdl(description)));
        const std::string script = c.script + SaveWithY;
        testing::writeFixture(dir, "s.txt", {script.begin(), script.end()});
        const testing::CommandResult result = testing::runCommand(
            dir.path(), TERVOK_REPLAY_PROGRAM, {"--large", "--follow", "f.png", "m.mdl", "s.txt"});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "Main mem ok\nLoaded m.mdl\n" + took + "Saved m.mdl\n");
        MdlDescription saved = description;
        saved.skins[0] = *c.saved;
        EXPECT_EQ(readBytes(dir.file("m.mdl")), buildMdl(saved));
    }
}

TEST_F(Follow, BadOptionsSayWhatIsWrong) {
    // Neither s.txt nor f.png exists in this test. The exact error texts below therefore also show
    // that the options are judged before a missing script is complained of.
    const testing::CommandResult bare =
        testing::runCommand(dir.path(), TERVOK_REPLAY_PROGRAM, {"m.mdl", "s.txt", "--follow"});
    EXPECT_EQ(bare.status, 255);
    const testing::CommandResult alone = testing::runCommand(
        dir.path(), TERVOK_REPLAY_PROGRAM, {"--follow"});
    EXPECT_EQ(alone.err, "--follow needs the PNG file to follow: --follow PNG MODEL\n");
    const testing::CommandResult bright = testing::runCommand(
        dir.path(), TERVOK_REPLAY_PROGRAM, {"--no-fullbright", "m.mdl", "s.txt"});
    EXPECT_EQ(bright.err,
              "--no-fullbright goes with --follow PNG: it is how the followed picture is taken\n");
    // None of the three runs may have touched the model.
    EXPECT_EQ(readBytes(dir.file("m.mdl")), buildMdl(description));
}

} // namespace
} // namespace tervok
