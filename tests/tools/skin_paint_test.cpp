// tervok-skin paint through its headless driver (--replay SCRIPT): a skin
// other than the first, seen on a frame other than the first, painted and
// saved; a session ended without saving; the refusals. The model changes in
// the painted pixels of that skin alone, and no copy is ever left beside it.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/png/png_image.h"
#include "tests/support/run_command.h"
#include "tests/tools/skin_fixtures.h"
#include "tools/skin/skin_file.h"

namespace tervok {
namespace {

using testing::TempDir;

// A stroke across the top-left of the skin view, then a shot of the frame.
std::string strokeScript(const std::string& shot, int x1, int y1) {
    return "pass\nmouse 1 1 1\npass\nmouse " + std::to_string(x1) + " " + std::to_string(y1) +
           " 1\npass\nmouse " + std::to_string(x1) + " " + std::to_string(y1) + " 0\npass\nshot " +
           shot + "\n";
}
const std::string SaveAndEnd = "key 0x1f\npass\nkey 0x9f\nkey 0x15\npass\nkey 0x95\npass\n"
                               "key 1\npass\n";
const std::string EndWithoutSaving = "key 1\npass\n";

struct Painted {
    testing::CommandResult run;
    std::vector<std::uint8_t> model;
    std::vector<std::uint8_t> shot;
    std::vector<std::string> left; // the folder's names afterwards
    std::string modelPath;
};

Painted paint(const std::vector<std::uint8_t>& original, const std::vector<std::string>& options,
              const std::string& script) {
    TempDir dir;
    const std::string model = testing::writeFixture(dir, "m.mdl", original);
    const std::string shot = dir.file("shot.raw");
    const std::string text = strokeScript(shot, 12, 6) + script;
    const std::string scriptFile =
        testing::writeFixture(dir, "paint.script", {text.begin(), text.end()});
    std::vector<std::string> arguments = {"paint", model};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {"--replay", scriptFile});
    Painted painted;
    painted.modelPath = model;
    painted.run = testing::runCommand(dir.path(), TERVOK_SKIN_PROGRAM, arguments);
    painted.model = readBytes(model);
    painted.shot = readBytes(shot);
    painted.left = testing::folderEntries(dir.path());
    return painted;
}

// The offsets at which the two files differ.
std::vector<std::size_t> differences(const std::vector<std::uint8_t>& a,
                                     const std::vector<std::uint8_t>& b) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i]) {
            at.push_back(i);
        }
    }
    return at;
}

// Every change lies among the pixels of that picture, in the painting colour.
void expectOnlyPaintedPixels(const std::vector<std::uint8_t>& original, const Painted& painted,
                             std::size_t skin, std::int32_t picture) {
    ASSERT_EQ(painted.model.size(), original.size());
    SkinFile file;
    file.name = "m.mdl";
    file.bytes = original;
    std::string error;
    ASSERT_TRUE(findSkins(file, error)) << error;
    const auto first = static_cast<std::size_t>(file.pictureOffset(skin, picture));
    const auto end = first + static_cast<std::size_t>(file.pictureBytes);
    const std::vector<std::size_t> changed = differences(original, painted.model);
    EXPECT_GT(changed.size(), 5u);
    for (std::size_t at : changed) {
        EXPECT_TRUE(at >= first && at < end) << "byte " << at << " changed";
        EXPECT_EQ(painted.model[at], 254) << "byte " << at;
    }
}

const std::vector<std::string> JustTheFiles = {"m.mdl", "paint.script", "shot.raw"};

// Two skins, three frames: the first, a single frame of another shape, a group.
std::vector<std::uint8_t> framedModel() {
    MdlDescription model = testing::threeSkinModel(16, 8);
    model.skins.pop_back();
    model.skinGroups.pop_back();
    model.numFrames = 3;
    std::vector<std::uint8_t> frames = {0, 0, 0, 0}; // frame 2: a single frame
    frames.insert(frames.end(), 24, 0);              // its box and name
    frames.insert(frames.end(),
                  {200, 40, 200, 0, 40, 200, 40, 0, 128, 128, 30, 0, 250, 250, 60, 0});
    frames.insert(frames.end(), {1, 0, 0, 0, 2, 0, 0, 0}); // frame 3: a group of two
    frames.insert(frames.end(), 8 + 8, 0);                 // its box, two intervals
    for (int i = 0; i < 2; ++i) {
        frames.insert(frames.end(), 24 + 16, static_cast<std::uint8_t>(100 + i));
    }
    model.trailer = frames;
    return buildMdl(model);
}

TEST(SkinPaint, ASecondSkinPaintedOnAnotherFrameChangesOnlyItsPaintedPixels) {
    const std::vector<std::uint8_t> original = framedModel();
    const Painted first = paint(original, {"2"}, SaveAndEnd);
    ASSERT_EQ(first.run.status, 0) << first.run.err;
    expectOnlyPaintedPixels(original, first, 1, 0);
    EXPECT_EQ(first.left, JustTheFiles);
    EXPECT_NE(first.run.out.find(" pixels painted\nSaved "), std::string::npos) << first.run.out;
    // tervok's own lines name the model painted, not the copy it worked on.
    EXPECT_NE(first.run.out.find("Loaded " + first.modelPath + "\n"), std::string::npos)
        << first.run.out;
    EXPECT_EQ(first.run.out.find("tervok-paint"), std::string::npos) << first.run.out;

    const Painted second = paint(original, {"2", "--frame", "2"}, SaveAndEnd);
    ASSERT_EQ(second.run.status, 0) << second.run.err;
    EXPECT_EQ(second.model, first.model); // the same stroke, the same skin
    EXPECT_NE(second.shot, first.shot);   // on a model of another shape
    EXPECT_EQ(second.left, JustTheFiles);
}

TEST(SkinPaint, EndedWithoutSavingLeavesTheModelUntouched) {
    const std::vector<std::uint8_t> original = framedModel();
    const Painted painted = paint(original, {"2", "--frame", "2"}, EndWithoutSaving);
    EXPECT_EQ(painted.run.status, 0) << painted.run.err;
    EXPECT_EQ(painted.model, original);
    EXPECT_EQ(painted.left, JustTheFiles);
    EXPECT_NE(painted.run.out.find("nothing painted was saved"), std::string::npos)
        << painted.run.out;
}

// The script's shots may write over neither tervok's copy nor the model it
// stands for: the run ends at the shot, the model as it was.
TEST(SkinPaint, AShotOfTheModelEndsTheRunAndLeavesTheModel) {
    const std::vector<std::uint8_t> original = framedModel();
    const Painted painted = paint(original, {"2", "--frame", "2"}, "shot m.mdl\n" + SaveAndEnd);
    EXPECT_EQ(painted.run.status, 255);
    EXPECT_NE(painted.run.err.find("cannot write m.mdl: it is the model file itself\n"),
              std::string::npos)
        << painted.run.err;
    EXPECT_EQ(painted.model, original);
    EXPECT_EQ(painted.left, JustTheFiles);
}

TEST(SkinPaint, RefusesFramesAndModelsItCannotShow) {
    const std::vector<std::uint8_t> original = framedModel();
    struct Case {
        std::vector<std::string> options;
        std::string line;
    } cases[] = {
        {{"2", "--frame", "3"},
         "Frame 3 of {M} is a group of 2 frames: tervok shows a single frame"},
        {{"2", "--frame", "4"}, "{M} has no frame 4: its frames are 1 to 3"},
        {{"3"}, "{M} has no skin 3: its skins are 1 to 2"},
    };
    for (const Case& c : cases) {
        const Painted painted = paint(original, c.options, SaveAndEnd);
        EXPECT_EQ(painted.run.status, 255);
        std::string line = c.line;
        line.replace(line.find("{M}"), 3, painted.modelPath);
        EXPECT_EQ(painted.run.err, line + "\n");
        EXPECT_EQ(painted.model, original);
        EXPECT_EQ(painted.left, (std::vector<std::string>{"m.mdl", "paint.script"}));
    }
    MdlDescription crowded = testing::threeSkinModel(16, 8);
    crowded.frameVertices.resize(400, {{1, 2, 3, 0}});
    crowded.skinVertices.resize(400, {0, 1, 1});
    const std::vector<std::uint8_t> refused = buildMdl(crowded);
    const Painted painted = paint(refused, {}, SaveAndEnd);
    EXPECT_EQ(painted.run.status, 255);
    EXPECT_NE(painted.run.err.find(": 400 vertices, more than the 399 it can show"),
              std::string::npos)
        << painted.run.err;
    EXPECT_EQ(painted.model, refused);
}

TEST(SkinPaint, TheSecondSkinOfARealModelOnItsFirstAndFifthFrames) {
    TERVOK_REQUIRE_SHARED_MODELS();
    const std::vector<std::uint8_t> original =
        readBytes(testing::sharedModelsDir() + "/v_rock2.mdl");
    const Painted onFirst = paint(original, {"2", "--frame", "1"}, SaveAndEnd);
    ASSERT_EQ(onFirst.run.status, 0) << onFirst.run.err;
    expectOnlyPaintedPixels(original, onFirst, 1, 0);
    EXPECT_EQ(onFirst.left, JustTheFiles);
    const Painted onFifth = paint(original, {"2", "--frame", "5"}, SaveAndEnd);
    ASSERT_EQ(onFifth.run.status, 0) << onFifth.run.err;
    expectOnlyPaintedPixels(original, onFifth, 1, 0);
    EXPECT_EQ(onFifth.left, JustTheFiles);
    EXPECT_NE(onFifth.shot, onFirst.shot);

    const Painted unsaved = paint(original, {"2", "--frame", "5"}, EndWithoutSaving);
    EXPECT_EQ(unsaved.model, original);
    EXPECT_EQ(unsaved.left, JustTheFiles);
}

// player.mdl (546,260 bytes, 801 vertices) and flame.mdl (a first frame
// that is a group): refused without --large, painted with it.
TEST(SkinPaint, ARealModelThatNeedsLargeIsPaintedWithIt) {
    TERVOK_REQUIRE_SHARED_MODELS();
    for (const char* name : {"player.mdl", "flame.mdl"}) {
        const std::vector<std::uint8_t> original =
            readBytes(testing::sharedModelsDir() + "/" + name);
        const Painted refused = paint(original, {"1"}, SaveAndEnd);
        EXPECT_NE(refused.run.status, 0) << name;
        EXPECT_NE(refused.run.err.find("\n  tervok --large opens it\n"), std::string::npos)
            << name << ": " << refused.run.err;
        EXPECT_EQ(refused.model, original) << name;

        const Painted painted = paint(original, {"1", "--large"}, SaveAndEnd);
        ASSERT_EQ(painted.run.status, 0) << name << ": " << painted.run.err;
        expectOnlyPaintedPixels(original, painted, 0, 0);
        EXPECT_EQ(painted.left, JustTheFiles) << name;
    }
}

// In the window (SDL's dummy driver: no display needed), ended by SIGTERM
// as soon as the copy is there: the copy goes all the same, the model stays
// as it was, the status is 128 + 15.
TEST(SkinPaint, ASignalWhileTervokRunsStillRemovesTheCopy) {
#ifndef TERVOK_SKIN_HAS_WINDOW
    GTEST_SKIP() << "this build has no window";
#else
    TempDir dir;
    const std::vector<std::uint8_t> original = framedModel();
    const std::string model = testing::writeFixture(dir, "m.mdl", original);
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::freopen("/dev/null", "w", stdout);
        ::execl(TERVOK_SKIN_PROGRAM, TERVOK_SKIN_PROGRAM, "paint", model.c_str(), "2", nullptr);
        ::_exit(127);
    }
    ASSERT_GT(child, 0);
    // Bounded waits: the copy appears once tervok is about to start.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (testing::folderEntries(dir.path()).size() < 2 &&
           std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::vector<std::string> running = testing::folderEntries(dir.path());
    ASSERT_EQ(running.size(), 2u);
    EXPECT_EQ(running[0].rfind(".m.mdl.tervok-paint-", 0), 0u) << running[0];
    // At once: tervok may still be opening its window.
    ::kill(child, SIGTERM);
    int wait = 0;
    while (::waitpid(child, &wait, WNOHANG) == 0 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!WIFEXITED(wait)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &wait, 0);
    }
    ASSERT_TRUE(WIFEXITED(wait));
    EXPECT_EQ(WEXITSTATUS(wait), 128 + SIGTERM);
    EXPECT_EQ(testing::folderEntries(dir.path()), (std::vector<std::string>{"m.mdl"}));
    EXPECT_EQ(readBytes(model), original);
#endif
}

} // namespace
} // namespace tervok
