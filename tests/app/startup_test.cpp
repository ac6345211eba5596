/*
 * Runs the program's start-up from an argument list and checks how it ends: the status, the exact
 * console text, the key waits, the display mode and the file's bytes. The refusals are followed in
 * the order start-up makes them: arguments and name length, then memory, then the file, then the
 * display. A run that succeeds would go on until a key ends it, so those tests press Escape from
 * the onPresent hook. The last test calls startUp and runPass itself, to look at the state between
 * the two.
 */
#include "app/startup.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/interaction_loop.h"
#include "tests/support/test_platform.h"
#include "screen/palette.h"
#include "tests/support/test_support.h"

namespace tervok {
namespace {

using testing::TempDir;

// Here ::testing is GoogleTest's namespace, while testing without the colons is the one of the
// test support, where TempDir comes from.
class Startup : public ::testing::Test {
  protected:
    TempDir dir;
    std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
    std::unique_ptr<TestPlatform> platform = std::make_unique<TestPlatform>();

    // Puts the program's name first and a null pointer last, which the count leaves out:
    // {"--large", path} gives a count of 3. The pointers lead into the caller's strings, which
    // live until the call returns. Another memory source lets a test make the allocation fail.
    int run(const std::vector<std::string>& arguments,
            const WorkAreaSource& memory = SystemMemory) {
        std::vector<const char*> argv = {"tervok"};
        for (const std::string& argument : arguments) {
            argv.push_back(argument.c_str());
        }
        argv.push_back(nullptr);
        return runProgram(static_cast<int>(argv.size() - 1), argv.data(), *state, *platform,
                          memory);
    }
    std::string fixture(const std::string& name, const MdlDescription& model = simpleModel()) {
        return writeFixture(dir, name, buildMdl(model));
    }
};

// One row of the table below: console is the whole output expected, not a part of it, and keyWaits
// is how often the program waits for a key.
struct FailureCase {
    const char* what;
    std::vector<std::string> arguments;
    std::string console;
    int keyWaits;
};

TEST_F(Startup, EveryStartUpFailureEndsWithMinusOneBeforeTheDisplayIsTouched) {
    const std::string missing = dir.file("missing.mdl");
    // Only an argument that is "?" and nothing else asks for the usage line; a name with a
    // question mark in it is looked up like any other.
    const std::string oddName = dir.file("a?b");
    // The whole path at the field's limits: 4,095 characters fit, 4,096 do not.
    const std::string longest = dir.file(std::string(4095 - dir.path().size() - 1, 'n'));
    // longest is made of the folder, a slash and the n's: a folder path of 20 characters leaves
    // room for 4074 of them, 4095 in all. One more makes 4096, which is refused before the memory
    // line is printed.
    const std::string tooLong = longest + "n";
    const std::string absent = "\n  No such file or directory\n";
    // The usage and length refusals come before "Main mem ok", a file that cannot be found after
    // it. Only the usage lines wait for a key. After the name nothing more is looked at, so the
    // "?" behind a missing file changes nothing.
    const std::vector<FailureCase> cases = {
        {"no argument", {}, "Usage: tervok *.mdl\n", 1},
        {"a question mark", {"?"}, "Usage: tervok *.mdl \n", 1},
        {"a question mark in a name", {oddName}, "Main mem ok\nCannot find " + oddName + absent, 0},
        {"two arguments", {missing, "?"}, "Main mem ok\nCannot find " + missing + absent, 0},
        // Its last part is longer than any one name a folder may hold.
        {"the longest name",
         {longest},
         "Main mem ok\nCannot find " + longest + "\n  File name too long\n",
         0},
        {"a name too long", {tooLong}, "File name too long: 4096 characters, at most 4095\n", 0},
        // --large before the name is no name of a file.
        {"--large alone", {"--large"}, "Usage: tervok *.mdl\n", 1},
        {"--large and a question mark", {"--large", "?"}, "Usage: tervok *.mdl \n", 1},
        {"--large and a missing file",
         {"--large", "--large", missing},
         "Main mem ok\nCannot find " + missing + absent,
         0},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts anew, so that console text and counts of an earlier row cannot leak into
        // this one.
        state = std::make_unique<ProgramState>();
        platform = std::make_unique<TestPlatform>();
        EXPECT_EQ(run(c.arguments), FailureStatus);
        EXPECT_EQ(platform->consoleOutput, c.console);
        EXPECT_EQ(platform->keyWaits, c.keyWaits);
        EXPECT_EQ(platform->modeSwitches, 0);
    }
}

TEST_F(Startup, ANameTooLongLeavesTheFieldUntouched) {
    const std::string name(5000, 'x');
    EXPECT_EQ(run({name}), FailureStatus);
    // Every byte is still zero, so no cut-off part of the name was copied in.
    for (char c : state->model.image.modelFileName) {
        ASSERT_EQ(c, 0);
    }
    // The length is checked before any memory is asked for.
    EXPECT_EQ(state->workArea, nullptr);
}

TEST_F(Startup, WithoutMemoryItSaysSoWaitsAndNeverOpensTheFile) {
    const std::string path = fixture("model.mdl");
    // The file itself is good, so the null from this source is the one cause of the failure.
    const WorkAreaSource noMemory = {[]() -> WorkArea* { return nullptr; }};
    EXPECT_EQ(run({path}, noMemory), FailureStatus);
    EXPECT_EQ(platform->consoleOutput, "mem errror\n");
    EXPECT_EQ(platform->keyWaits, 1);
}

TEST_F(Startup, AFileItCannotShowIsRefusedInOneLineWithoutAKeyWait) {
    MdlDescription noVertices = simpleModel();
    // Only the count is set to 0; the vertex lists stay as they are.
    noVertices.numVerts = 0;
    const std::string path = fixture("empty.mdl", noVertices);
    const std::vector<std::uint8_t> before = readBytes(path);
    EXPECT_EQ(run({path}), FailureStatus);
    // Never "Loaded": the checks come before that line.
    const std::string loaded = "Main mem ok\n";
    ASSERT_TRUE(platform->consoleOutput.starts_with(loaded));
    const std::string refusal = platform->consoleOutput.substr(loaded.size());
    EXPECT_TRUE(refusal.starts_with("Cannot open " + path + ": ")) << refusal;
    EXPECT_NE(refusal.find(path), std::string::npos);
    // The first line break is also the last character, so the refusal is a single line.
    EXPECT_EQ(refusal.find('\n'), refusal.size() - 1);
    EXPECT_EQ(platform->keyWaits, 0);
    EXPECT_EQ(platform->modeSwitches, 0);
    EXPECT_EQ(readBytes(path), before);
}

// 1,000 vertices: refused with the word of --large, which then opens it.
TEST_F(Startup, AFileThatNeedsLargeIsRefusedSoAndOpensWithIt) {
    MdlDescription many = simpleModel();
    // Both lists grow together, since each vertex has an entry in the skin and one in the frame.
    many.skinVertices.assign(1000, {0, 3, 3});
    many.frameVertices.assign(1000, {{128, 128, 128, 0}});
    const std::string path = fixture("many.mdl", many);
    EXPECT_EQ(run({path}), FailureStatus);
    EXPECT_EQ(platform->consoleOutput,
              "Main mem ok\nCannot open " + path +
                  ": 1000 vertices, more than the 399 it can show\n  tervok --large opens it\n");
    EXPECT_TRUE(state->largeOpensIt);

    state = std::make_unique<ProgramState>();
    platform = std::make_unique<TestPlatform>();
    // With --large the file opens and the loop starts; without this Escape the run would not end.
    platform->onPresent = [](TestPlatform& p) { p.scanCode = Scan::Escape; };
    EXPECT_EQ(run({"--large", path}), 0) << platform->consoleOutput;
    EXPECT_EQ(platform->consoleOutput, "Main mem ok\nLoaded " + path + "\n");
    EXPECT_EQ(state->model.image.limits.maxVertices, LargeLimits.maxVertices);
    EXPECT_FALSE(state->largeOpensIt);
}

TEST_F(Startup, NoDisplayEndsWithMinusOneBeforeAnyFrame) {
    const std::string path = fixture("model.mdl");
    platform->displayAvailable = false;
    // The model loads and the display then fails, so none of the later steps may have happened: no
    // keyboard, no palette, no frame.
    EXPECT_EQ(run({path}), FailureStatus);
    EXPECT_FALSE(platform->keyboardInstalled);
    EXPECT_EQ(platform->uploadedPalette, nullptr);
    EXPECT_EQ(platform->framesPresented, 0);
}

TEST_F(Startup, ARunGoesToGraphicsAndBackAndEndsWithZeroAfterEscape) {
    // A whole path of 79 characters, the most the original field held.
    const std::string name(79 - dir.path().size() - 1, 'm');
    const std::string path = fixture(name);
    ASSERT_EQ(path.size(), 79u);
    const std::vector<std::uint8_t> before = readBytes(path);
    // Noted while a frame is presented, because by the end of the run the mode is text again and
    // the keyboard is removed. The starting values fail the checks below if no frame ever comes.
    int modeDuringRun = -1;
    bool keyboardDuringRun = false;
    platform->onPresent = [&](TestPlatform& p) {
        modeDuringRun = p.displayMode;
        keyboardDuringRun = p.keyboardInstalled;
        p.scanCode = Scan::Escape;
    };

    EXPECT_EQ(run({path}), 0);
    EXPECT_EQ(platform->consoleOutput, "Main mem ok\nLoaded " + path + "\n");
    EXPECT_STREQ(state->model.image.modelFileName, path.c_str());
    EXPECT_EQ(modeDuringRun, GraphicsMode);
    EXPECT_TRUE(keyboardDuringRun);
    // Compares addresses: the program has to upload the Palette table itself, not a copy.
    EXPECT_EQ(platform->uploadedPalette, &Palette);
    EXPECT_EQ(platform->framesPresented, 1);
    EXPECT_EQ(platform->displayMode, TextMode);
    // One switch into graphics and one back.
    EXPECT_EQ(platform->modeSwitches, 2);
    EXPECT_FALSE(platform->keyboardInstalled);
    EXPECT_EQ(platform->keyWaits, 0);
    EXPECT_EQ(readBytes(path), before);
}

TEST_F(Startup, TheFirstSnapshotHoldsTheSkinSoAnEarlyUndoChangesNothing) {
    const std::string path = fixture("model.mdl");
    const char* argv[] = {"tervok", path.c_str()};
    ASSERT_TRUE(startUp(2, argv, *state, *platform));
    const Model& model = state->model;
    const int width = model.header.Skinwidth;
    // A copy made before U is pressed, to compare with the skin afterwards.
    const std::vector<std::uint8_t> skin(model.skinPixels(),
                                         model.skinPixels() + width * model.header.Skinheight);
    // Compared row by row because the rows lie differently: packed in the skin, ScreenWidth apart
    // in the undo buffer. In a skin 16 wide, row 2 starts at byte 32 of the skin and at 640 of the
    // buffer.
    for (int t = 0; t < model.header.Skinheight; ++t) {
        ASSERT_TRUE(std::equal(skin.begin() + t * width, skin.begin() + (t + 1) * width,
                               state->buffers.undoBuffer + t * ScreenWidth));
    }
    // The vertices were decoded into the work area's store.
    EXPECT_EQ(state->baseVertexStore(), state->workArea->baseVertexStore);
    EXPECT_NE(state->baseVertexStore()[0].z, 0);

    // Nothing has been drawn yet, so U brings back the snapshot that start-up took. Without that
    // snapshot the undo would put whatever the buffer held over the skin.
    platform->scanCode = Scan::U;
    ASSERT_TRUE(runPass(*state, *platform));
    EXPECT_TRUE(std::equal(skin.begin(), skin.end(), model.skinPixels()));
}

} // namespace
} // namespace tervok
