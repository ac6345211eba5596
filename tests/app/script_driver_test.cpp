/*
 * Plays short text scripts through the whole program on a test platform and checks what comes out:
 * the exit status, the frames presented, the named shots, the driver's error and the bytes of the
 * model file. SetUp writes a fresh fixture file for each test; run() parses a script, sets a
 * driver on the platform and calls runProgram, which ends by Escape, by the end of the script or
 * by a failure. State and platform outlive run() so that a test can look into them, and a test
 * that runs twice replaces both first.
 */
#include "platform/headless/script_driver.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/interaction_loop.h"
#include "app/startup.h"
#include "screen/text.h"
#include "tests/support/test_platform.h"
#include "tests/support/test_support.h"

namespace tervok {
namespace {

using Frame = std::vector<std::uint8_t>;

// The real program on a fixture model, driven by a script; shots are kept in
// memory by name.
class ScriptedRun : public ::testing::Test {
  protected:
    testing::TempDir dir;
    std::string path;
    std::vector<std::uint8_t> fileAtStart;
    std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
    std::unique_ptr<TestPlatform> platform = std::make_unique<TestPlatform>();
    std::map<std::string, Frame> shots;
    // Filled by run() from the driver; empty when the script met no error.
    std::optional<ScriptError> failure;

    void SetUp() override {
        fileAtStart = buildMdl(simpleModel());
        path = testing::writeFixture(dir, "fixture.mdl", fileAtStart);
    }

    // A parse error fails the test but does not stop the run. The driver has to exist before
    // runProgram starts, and its failure is copied out because the driver ends with this call.
    int run(const std::string& text) {
        ReplayScript script;
        ScriptError error;
        EXPECT_TRUE(parseReplayScript(text, script, error)) << error.message;
        const auto keepShot = [this](const std::string& file, const std::uint8_t* frame,
                                     const PaletteTable&, std::string&) {
            // A name that starts with "bad" plays the part of a file that cannot be written.
            if (file.starts_with("bad")) {
                return false;
            }
            shots[file] = Frame(frame, frame + FrameBytes);
            return true;
        };
        ScriptDriver driver(script, *platform, keepShot);
        const char* argv[] = {"tervok", path.c_str()};
        const int status = runProgram(2, argv, *state, *platform);
        failure = driver.failure();
        return status;
    }

    std::vector<std::uint8_t> skin() const {
        const Model& model = state->model;
        return {model.skinPixels(),
                model.skinPixels() + model.header.Skinwidth * model.header.Skinheight};
    }
    // The same bytes as skin(), taken from the file as built. The offset and size come from the
    // loaded model, so this is called only after a run that opened the file.
    std::vector<std::uint8_t> skinAtStart() const {
        const auto from = fileAtStart.begin() + state->model.layout.skinPixels;
        return {from, from + state->model.header.Skinwidth * state->model.header.Skinheight};
    }
};

// Works on a copy. Drawing the text over a frame that already shows it changes no pixel, so a
// frame equal to its own withQuestion() shows the question.
Frame withQuestion(Frame frame) {
    const TextState text{15, 92, 110};
    drawText(text, frame.data(), "Save Mdl Y/N ?");
    return frame;
}

// Key 60 would switch the wireframe, but key 59 replaces it before a pass reads the keyboard, so
// only the help changes.
TEST_F(ScriptedRun, OfSeveralKeyLinesBeforeAPassOnlyTheLastCounts) {
    EXPECT_EQ(run("key 60\nkey 59\npass\n"), 0);
    EXPECT_EQ(state->loop.wireframeMode, -1);
    EXPECT_EQ(state->loop.helpVisible, 1);
    EXPECT_FALSE(failure);
}

TEST_F(ScriptedRun, TheEndOfTheScriptEndsTheRunAsEscapeDoes) {
    EXPECT_EQ(run("key 72\npass 3\n"), 0);
    EXPECT_EQ(platform->framesPresented, 3);
    // The key stays held through the three passes and each turns the view by 8: 360 - 24 = 336.
    EXPECT_EQ(state->pipeline.view.angles[0], 360 - 3 * 8);
    EXPECT_EQ(platform->displayMode, TextMode);
    EXPECT_FALSE(platform->keyboardInstalled);
    EXPECT_EQ(readBytes(path), fileAtStart);
}

TEST_F(ScriptedRun, ARunEndsWithThePointerWhereTheLastPassHadIt) {
    // The button comes up after the last pass: no pass sees it, nothing is committed.
    EXPECT_EQ(run("mouse 2 2 1\npass\nmouse 8 2 1\npass\nmouse 8 2 0\n"), 0);
    EXPECT_EQ(skin(), skinAtStart());

    // Seen by a pass, the same release commits the stroke.
    state = std::make_unique<ProgramState>();
    platform = std::make_unique<TestPlatform>();
    EXPECT_EQ(run("mouse 2 2 1\npass\nmouse 8 2 1\npass\nmouse 8 2 0\npass\n"), 0);
    EXPECT_NE(skin(), skinAtStart());
}

TEST_F(ScriptedRun, EscapeEndsTheRunAndTheLinesAfterItAreNotRead) {
    EXPECT_EQ(run("pass\nshot first\nkey 1\npass\nshot never\npass 5\n"), 0);
    // Escape is seen by the second pass, which ends the run without presenting. The unread lines
    // are no error.
    EXPECT_EQ(platform->framesPresented, 1);
    EXPECT_EQ(shots.count("first"), 1u);
    EXPECT_EQ(shots.count("never"), 0u);
    EXPECT_FALSE(failure);
}

TEST_F(ScriptedRun, TheQuestionReadsTheScriptUntilYAnswersAndThenThePassGoesOn) {
    // Six frames come out: the first question, the rest of its pass after N, the pass that
    // follows, the second question, the rest of its pass after Y, and the last pass.
    const int status = run("mouse 100 150 0\n"
                           "key 31\n"
                           "pass\n"
                           "shot question\n"
                           "mouse 0 0 2\n" // moves, but is not polled while it waits
                           "key 1\n"       // Escape is ignored
                           "key 49 # N\n"  // answers no
                           "pass\n"        // S is no longer the newest byte
                           "key 31\n"
                           "pass\n"
                           "shot asked-again\n"
                           "key 21\n"
                           "shot after-yes\n" // the rest of that pass ran at once
                           "key 0\n"
                           "pass\n"
                           "shot next\n");
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(failure);
    // Has to hold before the lookups below: shots[] would make an empty frame for a missing name,
    // and withQuestion would then draw into no memory.
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(shots["question"], withQuestion(shots["question"]));
    // The end of the pass: the question's text is still there, with the
    // colour bar and the cursor drawn after it.
    EXPECT_EQ(shots["after-yes"], withQuestion(shots["after-yes"]));
    EXPECT_NE(shots["after-yes"], shots["asked-again"]);
    EXPECT_NE(shots["next"], withQuestion(shots["next"]));
    // Two questions, four passes.
    EXPECT_EQ(platform->framesPresented, 6);

    const ModelImage& image = state->model.image;
    EXPECT_EQ(readBytes(path), Frame(image.bytes, image.bytes + image.modelFileSize));
    EXPECT_TRUE(platform->consoleOutput.ends_with("Saved " + path + "\n"));
}

TEST_F(ScriptedRun, NAnswersNoAndAScriptEndingWhileItWaitsSavesNothing) {
    // Both scripts draw before they press S, so a save that should not happen would show in the
    // file's bytes. Here the frames are two for the stroke, the question, the rest of its pass
    // after N, and one more pass.
    EXPECT_EQ(run("mouse 2 2 1\npass\nmouse 8 2 0\npass\nkey 31\npass\nkey 49\npass\n"), 0);
    EXPECT_EQ(platform->framesPresented, 5);
    EXPECT_EQ(readBytes(path), fileAtStart);

    state = std::make_unique<ProgramState>();
    platform = std::make_unique<TestPlatform>();
    // Escape is no answer, so the script runs out with the question still waiting; that ends the
    // run without an error.
    EXPECT_EQ(run("mouse 2 2 1\npass\nmouse 8 2 0\npass\nkey 31\npass\nkey 1\n"), 0);
    EXPECT_FALSE(failure);
    EXPECT_EQ(readBytes(path), fileAtStart);
    EXPECT_EQ(platform->consoleOutput.find("Saved"), std::string::npos);
}

TEST_F(ScriptedRun, APassWhileTheQuestionWaitsIsAnErrorOfItsLine) {
    run("mouse 2 2 1\npass\nmouse 8 2 0\npass\nkey 31\npass\nshot asked\npass\nshot never\n");
    ASSERT_TRUE(failure);
    // Lines count from 1: the eighth is the pass after "shot asked". The shot itself is allowed
    // while the question waits.
    EXPECT_EQ(failure->line, 8);
    EXPECT_EQ(failure->message, "pass while the save question waits for Y or N");
    EXPECT_EQ(shots.count("never"), 0u);
    EXPECT_EQ(readBytes(path), fileAtStart);
}

TEST_F(ScriptedRun, AShotThatCannotBeWrittenEndsTheRun) {
    run("pass\nshot bad/file\npass 10\n");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->line, 2);
    EXPECT_EQ(failure->message, "cannot write bad/file");
    // The "pass 10" after the failed shot never runs.
    EXPECT_EQ(platform->framesPresented, 1);
}

TEST_F(ScriptedRun, AModelThatStartUpRefusesRunsNoPass) {
    // Takes the place of the fixture's path; start-up fails before a pass could read the script.
    path = dir.file("missing.mdl");
    EXPECT_EQ(run("pass\nshot frame\n"), FailureStatus);
    EXPECT_TRUE(shots.empty());
    EXPECT_EQ(platform->consoleOutput,
              "Main mem ok\nCannot find " + path + "\n  No such file or directory\n");
}

} // namespace
} // namespace tervok
