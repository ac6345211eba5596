// The built tervok-skin program: what it prints where, its exit status, and
// the imported skin as tervok then shows it (through tervok-replay).

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/png/png_image.h"
#include "tests/support/run_command.h"
#include "tests/tools/skin_fixtures.h"

namespace tervok {
namespace {

using testing::TempDir;

// The path of the built program, given by the build as a macro. The tests run it as a separate
// process, so exit status and both output streams are the real ones.
constexpr char SkinProgram[] = TERVOK_SKIN_PROGRAM;
#ifdef TERVOK_REPLAY_PROGRAM
constexpr char ReplayProgram[] = TERVOK_REPLAY_PROGRAM;
#define TERVOK_REQUIRE_REPLAY() ((void)0)
#else
// Defined here too so that the helpers and tests below still compile without tervok-replay.
constexpr char ReplayProgram[] = "";
// GTEST_SKIP returns from the function it stands in, so the macro has to come in the test body
// itself, before the first call that runs ReplayProgram. In a helper it would leave only the
// helper.
#define TERVOK_REQUIRE_REPLAY() GTEST_SKIP() << "tervok-replay is not part of this build"
#endif

// Runs a built program from the test's folder, as a user would from a shell.
testing::CommandResult runBuilt(const std::string& program,
                                const std::vector<std::string>& arguments, const TempDir& dir) {
    return testing::runCommand(dir.path(), program, arguments);
}

TEST(TervokSkinProgram, ReportsARoundTripOnStandardOutput) {
    TempDir dir;
    const std::string model =
        testing::writeFixture(dir, "m.mdl", buildMdl(testing::threeSkinModel(16, 8)));
    const std::vector<std::uint8_t> original = readBytes(model);
    const std::string png = dir.file("skin.png");

    const testing::CommandResult exported = runBuilt(SkinProgram, {"export", model, png, "3"}, dir);
    EXPECT_EQ(exported.status, 0);
    EXPECT_EQ(exported.out, "Skin 3 of " + model + " (16x8) written to " + png + "\n");
    EXPECT_EQ(exported.err, "");

    // The image holds the skin's own pixels with the program's palette, so no index changes and
    // the tool has to say so, 0 of 16 * 8 = 128, and leave the file alone.
    const testing::CommandResult imported = runBuilt(SkinProgram, {"import", model, png, "3"}, dir);
    EXPECT_EQ(imported.status, 0);
    EXPECT_EQ(imported.out, "Skin 3 of " + model + " from " + png + ": 0 of 128 pixels changed\n" +
                                model + " left as it was\n");
    EXPECT_EQ(imported.err, "");
    EXPECT_EQ(readBytes(model), original);
}

TEST(TervokSkinProgram, WritesThePngToStandardOutputForADash) {
    TempDir dir;
    const std::string model =
        testing::writeFixture(dir, "m.mdl", buildMdl(testing::threeSkinModel(16, 8)));
    const std::string png = dir.file("skin.png");
    ASSERT_EQ(runBuilt(SkinProgram, {"export", model, png, "2"}, dir).status, 0);
    const testing::CommandResult piped = runBuilt(SkinProgram, {"export", model, "-", "2"}, dir);
    EXPECT_EQ(piped.status, 0);
    const std::vector<std::uint8_t> file = readBytes(png);
    EXPECT_EQ(std::vector<std::uint8_t>(piped.out.begin(), piped.out.end()), file);
    // What was done goes beside the image, not into it.
    EXPECT_EQ(piped.err, "Skin 2 of " + model + " (16x8) written to -\n");
    // The dash must not be taken as a file name: a file called - in the folder would show here.
    EXPECT_EQ(testing::folderEntries(dir.path()), (std::vector<std::string>{"m.mdl", "skin.png"}));
}

// Standard output a pipe whose reader is gone before a byte is written, as
// `export MODEL - | head -c 0` may leave it: one line on standard error and
// status 255, as for any other failed write, and no death by SIGPIPE.
TEST(TervokSkinProgram, AnExportIntoAClosedPipeFailsWithOneLine) {
    TempDir dir;
    const std::string model =
        testing::writeFixture(dir, "m.mdl", buildMdl(testing::threeSkinModel(16, 8)));
    int ends[2];
    // The read end is closed before the fork, so neither process holds it. If the child inherited
    // it, the pipe would still have a reader and the write would not fail.
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const std::string err = dir.file("err");
    const pid_t child = ::fork();
    // The child makes the pipe its standard output and the file err its standard error, then
    // becomes the program. If execl fails, _exit ends the child at once with 127, which the status
    // check below rejects, and keeps it from running on through the test.
    if (child == 0) {
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(ends[1], 1);
        ::dup2(errFd, 2);
        ::execl(SkinProgram, SkinProgram, "export", model.c_str(), "-", nullptr);
        ::_exit(127);
    }
    ::close(ends[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A process killed by a signal has no exit status to read, so this is settled before
    // WEXITSTATUS is used.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 255);
    const std::vector<std::uint8_t> said = readBytes(err);
    EXPECT_EQ(std::string(said.begin(), said.end()), "Cannot write -: Broken pipe\n");
}

TEST(TervokSkinProgram, RefusesWithOneLineOnStandardErrorAndStatus255) {
    TempDir dir;
    const std::string model =
        testing::writeFixture(dir, "m.mdl", buildMdl(testing::threeSkinModel(16, 8)));
    const std::vector<std::uint8_t> original = readBytes(model);
    const std::string wrong = dir.file("wrong.png");
    ASSERT_TRUE(writeIndexedPng(wrong.c_str(), original.data(), 8, 8, Palette));

    // The image has the wrong size in the second case too, where the skin number is refused: the
    // number is judged first.
    struct Case {
        std::vector<std::string> arguments;
        std::string line;
    } cases[] = {
        {{"import", model, wrong, "2"}, wrong + " is 8x8, but skin 2 of " + model + " is 16x8"},
        {{"import", model, wrong, "4"}, model + " has no skin 4: its skins are 1 to 3"},
        {{"export", model, wrong, "0"}, model + " has no skin 0: its skins are 1 to 3"},
        {{"import", dir.file("none.mdl"), wrong},
         "Cannot open " + dir.file("none.mdl") + ": No such file or directory"},
        {{"import", model},
         "Usage: tervok-skin export|import|mesh|info|paint MODEL ... (--help tells more)"},
        {{"export", model, model}, "Cannot write " + model + ": it is the model file itself"},
    };
    for (const Case& c : cases) {
        const testing::CommandResult run = runBuilt(SkinProgram, c.arguments, dir);
        EXPECT_EQ(run.status, 255) << c.line;
        EXPECT_EQ(run.err, c.line + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(readBytes(model), original) << c.line;
    }
}

// What tervok prints at start-up for the model after "Main mem ok", through
// tervok-replay (its script is never reached when the model is refused).
std::string tervokRefusal(const std::string& model, const TempDir& dir) {
    const std::string script = dir.file("unused.script");
    const std::string text = "pass\n";
    EXPECT_TRUE(writeBytes(script, {text.begin(), text.end()}));
    const testing::CommandResult run = runBuilt(ReplayProgram, {model, script}, dir);
    EXPECT_EQ(run.status, 255) << model;
    // The first line of output is dropped and the rest returned with its line breaks. Without any
    // line break the output is returned whole, so the caller's comparison shows it.
    const std::size_t firstLine = run.out.find('\n');
    return run.out.substr(firstLine == std::string::npos ? 0 : firstLine + 1);
}

// tervok-skin info names the reason tervok gives, and still exports the skin.
void expectInfoOfTervoksRefusal(const std::string& model, const TempDir& dir) {
    // Works from tervok's own message, so the reason is not spelled out twice: the text between
    // the prefix and the hint about tervok-skin has to appear again in the report of info.
    const std::string refusal = tervokRefusal(model, dir);
    const std::string prefix = "Cannot open " + model + ": ";
    // rfind with position 0 can match only at the start, so this asks whether the message begins
    // with the prefix. It is an ASSERT because the substr below counts on that.
    ASSERT_EQ(refusal.rfind(prefix, 0), 0u) << refusal;
    // The last - 1 drops the closing line break. For a skin 321 wide the steps leave "skin width
    // 321, outside 0 to 320".
    std::string reason = refusal.substr(prefix.size(), refusal.size() - prefix.size() - 1);
    reason = reason.substr(0, reason.find(" (tervok-skin"));
    // Where tervok says that --large opens the model, info says so too.
    const bool largeOpens = refusal.ends_with("\n  tervok --large opens it\n");
    reason = reason.substr(0, reason.find('\n'));
    const testing::CommandResult info = runBuilt(SkinProgram, {"info", model}, dir);
    EXPECT_EQ(info.status, 0) << info.err;
    const std::string said = "\ntervok:     cannot show it (" + reason + ")" +
                             (largeOpens ? "; tervok --large opens it" : "") + "\n";
    EXPECT_NE(info.out.find(said), std::string::npos) << info.out;
    const testing::CommandResult run =
        runBuilt(SkinProgram, {"export", model, dir.file("out.png")}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST(TervokSkinProgram, InfoTellsWhyTervokCannotShowAModelAndServesItAll) {
    TERVOK_REQUIRE_REPLAY();
    TempDir dir;
    MdlDescription grouped = testing::threeSkinModel(16, 8);
    // Skin 2 becomes a group of one picture, while skin 1, the one exported by default, stays
    // single.
    grouped.skinGroups[1] = 1;
    grouped.skins[1] = testing::skinGroup({testing::skinPattern(16, 8, 4)});
    MdlDescription wide = simpleModel(321, 2);
    std::vector<std::uint8_t> cut = buildMdl(simpleModel());
    // The export of skin 1 has to succeed on this file as well, so the 20 missing bytes must lie
    // past the skins.
    cut.resize(cut.size() - 20);
    expectInfoOfTervoksRefusal(testing::writeFixture(dir, "grouped.mdl", buildMdl(grouped)), dir);
    expectInfoOfTervoksRefusal(testing::writeFixture(dir, "wide.mdl", buildMdl(wide)), dir);
    expectInfoOfTervoksRefusal(testing::writeFixture(dir, "cut.mdl", cut), dir);
}

// The desktop's tervok sends the user to tervok-skin where its view's own
// limits refuse a model, and only there.
TEST(TervokSkinProgram, TervokNamesTervokSkinWhereItsViewRefusesAModel) {
    TERVOK_REQUIRE_REPLAY();
    TempDir dir;
    const std::string wide = testing::writeFixture(dir, "wide.mdl", buildMdl(simpleModel(321, 2)));
    EXPECT_EQ(tervokRefusal(wide, dir),
              "Cannot open " + wide +
                  ": skin width 321, outside 0 to 320 (tervok-skin can export and import its "
                  "skins)\n  tervok --large opens it\n");
    MdlDescription grouped = simpleModel();
    grouped.skinGroups = {1};
    const std::string group = testing::writeFixture(dir, "group.mdl", buildMdl(grouped));
    EXPECT_EQ(tervokRefusal(group, dir), "Cannot open " + group + ": skin 1 of 1 is a group of skins\n");
}

TEST(TervokSkinProgram, InfoOfTheRealModelsTervokCannotShow) {
    TERVOK_REQUIRE_SHARED_MODELS();
    TERVOK_REQUIRE_REPLAY();
    TempDir dir;
    for (const char* name : {"player.mdl", "flame.mdl", "g_light.mdl"}) {
        expectInfoOfTervoksRefusal(testing::sharedModelsDir() + "/" + name, dir);
    }
}

TEST(TervokSkinProgram, InfoOfTheSample) {
    TempDir dir;
    const testing::CommandResult info =
        runBuilt(SkinProgram, {"info", testing::sourceDir() + "/samples/sample.mdl"}, dir);
    EXPECT_EQ(info.status, 0);
    // Starts at the size line, since the file line before it holds the path of the source folder,
    // which differs between machines.
    EXPECT_EQ(info.out.substr(info.out.find("\nsize")), "\nsize:       11140 bytes\n"
                                                        "skins:      1 of 128x64\n"
                                                        "vertices:   61\n"
                                                        "triangles:  116\n"
                                                        "frames:     1 (1 single)\n"
                                                        "tervok:     opens\n");
}

TEST(TervokSkinProgram, PrintsItsHelp) {
    TempDir dir;
    const testing::CommandResult run = runBuilt(SkinProgram, {"--help"}, dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind("Usage: tervok-skin export MODEL OUT.png [SKIN]\n", 0), 0u);
    EXPECT_NE(run.out.find("exit status is 255"), std::string::npos);
}

// The frame tervok presents first for the model, by tervok-replay.
std::vector<std::uint8_t> firstFrame(const std::string& model, const TempDir& dir) {
    const std::string script = dir.file("first.script");
    const std::string shot = dir.file("first.raw");
    const std::string text = "pass\nshot " + shot + "\n";
    EXPECT_TRUE(writeBytes(script, {text.begin(), text.end()}));
    const testing::CommandResult run = runBuilt(ReplayProgram, {model, script}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::uint8_t> frame = readBytes(shot);
    // Removed so that a second call cannot take this frame for its own if tervok-replay writes
    // none.
    std::remove(shot.c_str());
    EXPECT_EQ(frame.size(), 64000u);
    // The frame is 320 * 200 = 64000 bytes, one for each pixel. The resize keeps the caller's
    // indexing in range after a failed size check, which as an EXPECT does not stop the run.
    frame.resize(64000);
    return frame;
}

TEST(TervokSkinProgram, TheImportedSkinShowsOnTheModelInTervok) {
    TERVOK_REQUIRE_REPLAY();
    TempDir dir;
    const std::string model = dir.file("sample.mdl");
    ASSERT_TRUE(writeBytes(model, readBytes(testing::sourceDir() + "/samples/sample.mdl")));
    const std::vector<std::uint8_t> before = firstFrame(model, dir);

    // Every pixel of the skin to another colour, the same way everywhere, as a
    // paint program would repaint it.
    const std::string png = dir.file("skin.png");
    ASSERT_EQ(runBuilt(SkinProgram, {"export", model, png}, dir).status, 0);
    PngImage image;
    std::string error;
    ASSERT_TRUE(readPngImage(png.c_str(), image, error)) << error;
    const int width = image.width;
    const int height = image.height;
    // Adds 128 modulo 256, so index 200 becomes 328 - 256 = 72. No index maps to itself and no two
    // map to the same one, so each texel changes and its new index tells the old one.
    auto recolour = [](std::uint8_t colour) { return std::uint8_t(colour + 128); };
    std::vector<std::uint8_t> painted = image.pixels;
    for (std::uint8_t& pixel : painted) {
        pixel = recolour(pixel);
    }
    // Written with the program's palette, so the import keeps these indices. With another palette
    // they would be matched by colour, and equal colours would fall together.
    ASSERT_TRUE(writeIndexedPng(png.c_str(), painted.data(), width, height, Palette));
    ASSERT_EQ(runBuilt(SkinProgram, {"import", model, png}, dir).status, 0);
    const std::vector<std::uint8_t> after = firstFrame(model, dir);

    long skinViewShown = 0;
    long modelRecoloured = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * 320 + x;
            // The skin view is the skin drawn unscaled in the top left corner, so a screen
            // position there is also a position in the skin.
            const bool inSkinView = x < width && y < height;
            const std::size_t texel = static_cast<std::size_t>(y) * width + x;
            // A pixel that equals the old skin at its place counts as showing the skin view; where
            // something else covers the view, the second branch applies.
            if (inSkinView && before[at] == image.pixels[texel]) {
                // The skin view shows the new pixels where nothing covered the old.
                EXPECT_EQ(after[at], painted[texel]) << x << "," << y;
                ++skinViewShown;
            } else if (after[at] != before[at]) {
                // The model textured from the new skin, the rest as it was.
                EXPECT_EQ(after[at], recolour(before[at])) << x << "," << y;
                modelRecoloured += inSkinView ? 0 : 1;
            }
        }
    }
    // For the 128x64 sample this asks for more than 8192 * 9 / 10 = 7372 pixels. Both totals have
    // to be large, or the checks in the loop could pass with hardly anything shown.
    EXPECT_GT(skinViewShown, width * height * 9 / 10);
    EXPECT_GT(modelRecoloured, 2000);
}

} // namespace
} // namespace tervok
