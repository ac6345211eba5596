// tervok-replay as a user runs it: a model, a script, pictures out.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/png/png_image.h"
#include "screen/palette.h"
#include "tests/support/run_command.h"
#include "model/model_limits.h"
#include "tests/support/test_support.h"

namespace tervok {
namespace {

using testing::CommandResult;

// Runs the built replay program as a separate process in a fresh temporary folder and judges it
// from outside, by its exit status, its two output streams and the files it leaves. Each test
// starts with its own copy of the sample model there. The bytes read at the start stay in memory
// as the reference, so a test can tell whether a run changed the copy on disk. Most tests go
// through replay, which writes the script and hands over to runCommand; those that need another
// model or script name call runCommand themselves.
class ReplayTool : public ::testing::Test {
  protected:
    testing::TempDir dir;
    std::vector<std::uint8_t> model = readBytes(testing::sourceDir() + "/samples/sample.mdl");

    void SetUp() override {
        // Without the sample, every later comparison would be against an empty model, so a fatal
        // failure here keeps the test body from running.
        ASSERT_FALSE(model.empty());
        testing::writeFixture(dir, "sample.mdl", model);
    }
    // Writes script.txt again on each call, so a test may call this in a loop. The messages
    // expected below begin with that bare name because it is passed as a relative path.
    CommandResult replay(const std::string& script) {
        testing::writeFixture(dir, "script.txt", {script.begin(), script.end()});
        return runCommand("sample.mdl", "script.txt");
    }
    CommandResult runCommand(const std::string& modelName, const std::string& scriptName) {
        // The option goes ahead of the names and the expectations stay as they are, so both kinds
        // of run must print and write the same.
        if (testing::largeRuns()) {
            return testing::runCommand(dir.path(), testing::builtProgram("bin/tervok-replay"),
                                       {LargeOption, modelName, scriptName});
        }
        return testing::runCommand(dir.path(), testing::builtProgram("bin/tervok-replay"),
                                   {modelName, scriptName});
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir.file(name)); }
};

TEST_F(ReplayTool, APictureOfTheSampleAsPngAndAsRawIndices) {
    const CommandResult result = replay("pass\nshot sample.png\nshot sample.raw\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Main mem ok\nLoaded sample.mdl\n");
    EXPECT_EQ(result.err, "");

    const std::vector<std::uint8_t> raw = readBytes(dir.file("sample.raw"));
    // One byte for each pixel: 320 * 200 = 64,000.
    ASSERT_EQ(raw.size(), 64000u);
    PngImage png;
    std::string error;
    ASSERT_TRUE(readPngImage(dir.file("sample.png").c_str(), png, error)) << error;
    EXPECT_EQ(png.width, 320);
    EXPECT_EQ(png.height, 200);
    ASSERT_TRUE(png.indexed);
    EXPECT_EQ(png.pixels, raw);
    ASSERT_EQ(png.palette.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(png.palette[i].green, widenColour(Palette.entries[i].green)) << i;
    }
    // The frame shows the skin in its corner and the colour bar along the bottom.
    EXPECT_NE(raw[0], 0);
    // Row 193, column 100, which is offset 61,860. The bar's index there equals its column.
    EXPECT_EQ(raw[193 * 320 + 100], 100);
    EXPECT_EQ(readBytes(dir.file("sample.mdl")), model);
}

TEST_F(ReplayTool, AStrokeSavedWithYChangesTheModelOnDisk) {
    // Press, drag and release each need a pass of their own to be seen. Key 31 then brings up the
    // save question and key 21 answers it.
    const CommandResult result =
        replay("mouse 10 10 1\npass\nmouse 40 30 1\npass\nmouse 40 30 0\npass\n"
               "key 31\npass\nkey 21\npass\nkey 1\npass\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Main mem ok\nLoaded sample.mdl\nSaved sample.mdl\n");
    const std::vector<std::uint8_t> saved = readBytes(dir.file("sample.mdl"));
    EXPECT_EQ(saved.size(), model.size());
    EXPECT_NE(saved, model);
}

struct ToolError {
    const char* what;
    std::string script;
    std::string out;
    std::string err;
};

TEST_F(ReplayTool, ItsOwnErrorsNameTheLineAndExitWith255WritingNothing) {
    const std::string loaded = "Main mem ok\nLoaded sample.mdl\n";
    const ToolError cases[] = {
        {"a malformed line", "pass\nshot early.png\nwiggle 3\n", "",
         "script.txt:3: unknown command 'wiggle'\n"},
        {"an out-of-range value", "pass\nshot early.png\nmouse 10 200 0\n", "",
         "script.txt:3: mouse y 200 is outside 0..199\n"},
        {"a pass while the question waits",
         "mouse 10 10 1\npass\nmouse 40 30 0\npass\nkey 31\npass\npass\nkey 21\n", loaded,
         "script.txt:7: pass while the save question waits for Y or N\n"},
    };
    for (const ToolError& c : cases) {
        SCOPED_TRACE(c.what);
        const CommandResult result = replay(c.script);
        EXPECT_EQ(result.status, 255);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
        EXPECT_FALSE(exists("early.png"));
        EXPECT_EQ(readBytes(dir.file("sample.mdl")), model);
    }
}

struct ShotTarget {
    const char* what;
    std::string file;
    const char* reason;
};

// A shot never writes over the model, by whatever name it is reached, nor
// into a folder: the run ends there with status 255, the model and the link
// to it as they were.
TEST_F(ReplayTool, RefusesAShotOfTheModelByAnyNameOrOfAFolder) {
    // The link's target is relative to the folder holding the link, so it resolves to the copy
    // beside it.
    std::filesystem::create_symlink("sample.mdl", dir.file("link.png"));
    std::filesystem::create_hard_link(dir.file("sample.mdl"), dir.file("hard.raw"));
    // The temporary folder's own name, so that "../" + here leaves the folder and comes back into
    // it.
    const std::string here = std::filesystem::path(dir.path()).filename().string();
    const ShotTarget cases[] = {
        {"the model", "sample.mdl", "it is the model file itself"},
        {"the model through ./", "./sample.mdl", "it is the model file itself"},
        {"the model through ../ and its folder", "../" + here + "/sample.mdl",
         "it is the model file itself"},
        {"a symbolic link to the model", "link.png", "it is the model file itself"},
        {"a hard link to the model", "hard.raw", "it is the model file itself"},
        {"the folder ./", "./", "it is a folder"},
        {"the folder ../ and its name", "../" + here + "/", "it is a folder"},
    };
    for (const ShotTarget& c : cases) {
        SCOPED_TRACE(c.what);
        const CommandResult result = replay("pass\nshot " + c.file + "\n");
        EXPECT_EQ(result.status, 255);
        EXPECT_EQ(result.err, "script.txt:2: cannot write " + c.file + ": " + c.reason + "\n");
        EXPECT_EQ(readBytes(dir.file("sample.mdl")), model);
        // The model's bytes alone would not show a link replaced by a new file: the symbolic link
        // must still be one, and the model must still have two names, sample.mdl and hard.raw.
        EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.png")));
        EXPECT_EQ(std::filesystem::hard_link_count(dir.file("sample.mdl")), 2u);
    }
    // Nothing may be left behind either, such as a half-written picture. The names are compared in
    // sorted order.
    EXPECT_EQ(testing::folderEntries(dir.path()),
              (std::vector<std::string>{"hard.raw", "link.png", "sample.mdl", "script.txt"}));
}

// The script's copy and remove, which stand for a paint program's saves, may
// no more change the model than a shot may.
TEST_F(ReplayTool, RefusesACopyOverOrARemovalOfTheModel) {
    std::filesystem::create_symlink("sample.mdl", dir.file("link.mdl"));
    // A source that exists, so a copy can be refused only for its target.
    writeBytes(dir.file("other.bin"), std::vector<std::uint8_t>(100, 7));
    const std::string cases[][2] = {
        {"copy other.bin sample.mdl", "cannot write sample.mdl"},
        {"copy other.bin ./link.mdl", "cannot write ./link.mdl"},
        {"remove sample.mdl", "cannot remove sample.mdl"},
        {"remove link.mdl", "cannot remove link.mdl"},
    };
    // Each row is a script line and the start of the message it must give.
    for (const auto& [line, said] : cases) {
        SCOPED_TRACE(line);
        const CommandResult result = replay("pass\n" + line + "\npass\n");
        EXPECT_EQ(result.status, 255);
        EXPECT_EQ(result.err, "script.txt:2: " + said + ": it is the model file itself\n");
        EXPECT_EQ(readBytes(dir.file("sample.mdl")), model);
        EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.mdl")));
    }
}

// Lines of 61 characters up to at least the given size.
std::string commentLines(std::size_t size) {
    std::string text;
    const std::string line = "#" + std::string(60, 'c') + "\n";
    // Adds whole lines, 62 bytes each with the newline, so the text may run past the size:
    // 17,000,000 gives 274,194 lines, or 17,000,028 bytes.
    while (text.size() < size) {
        text += line;
    }
    return text;
}

struct ScriptRefusal {
    const char* what;
    std::string name;
    std::string err;
};

TEST_F(ReplayTool, RefusesAScriptThatIsNoFileOrPipeOrPastItsLimitsBeforeAnyPass) {
    std::filesystem::create_directory(dir.file("scripts"));
    const std::string longLine = "pass\n" + std::string(4097, 'x') + "\n";
    testing::writeFixture(dir, "long-line.txt", {longLine.begin(), longLine.end()});
    // Past 16,777,216 bytes in short comment lines, so only the size of the whole can be at fault.
    const std::string big = commentLines(17000000);
    testing::writeFixture(dir, "big.txt", {big.begin(), big.end()});
    const ScriptRefusal cases[] = {
        {"a folder", "scripts", "Cannot read script scripts: it is a folder\n"},
        {"a device that never ends", "/dev/zero",
         "Cannot read script /dev/zero: it is a device, not a file\n"},
        {"a line of 4,097 characters", "long-line.txt",
         "long-line.txt:2: line of 4097 characters, longer than the 4096 a line may hold\n"},
        {"a file of 17 MB", "big.txt",
         "Cannot read script big.txt: longer than the 16 MB (16777216 bytes) a script may "
         "hold\n"},
        {"a missing script", "nothing.txt",
         "Cannot read script nothing.txt: No such file or directory\n"},
    };
    for (const ScriptRefusal& c : cases) {
        SCOPED_TRACE(c.what);
        // Reading /dev/zero never reaches an end, so a script reader that did not refuse it could
        // hang the test. Each case gets its own guard.
        testing::HangGuard guard(20);
        const CommandResult result = runCommand("sample.mdl", c.name);
        EXPECT_EQ(result.status, 255);
        EXPECT_EQ(result.out, "") << "the program never started";
        EXPECT_EQ(result.err, c.err);
    }
    EXPECT_EQ(readBytes(dir.file("sample.mdl")), model);
}

TEST_F(ReplayTool, TakesAScriptAtItsLimitsAndFromAPipe) {
    // The '#' and 4,095 more make exactly 4,096 characters, the newline not counted. The shot
    // after it shows that reading went on past the long line.
    const std::string longest = "pass\n#" + std::string(4095, 'x') + "\nshot edge.png\n";
    EXPECT_EQ(replay(longest).status, 0);
    EXPECT_TRUE(exists("edge.png"));
    // As the README shows it: the script from a shell's <(...).
    const CommandResult piped = testing::runCommand(
        dir.path(), "/bin/bash",
        {"-c", testing::shellQuote(testing::builtProgram("bin/tervok-replay")) +
                   " sample.mdl <(printf 'pass\\nshot piped.png\\n')"});
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, "Main mem ok\nLoaded sample.mdl\n");
    EXPECT_TRUE(exists("piped.png"));
}

TEST_F(ReplayTool, PrintsAnErrorsNamesEscapedOnOneLine) {
    // The hex escape ends at '[', which is no hex digit, so the name holds a raw escape byte
    // followed by "[2J", the terminal sequence that clears the screen. It must come out as the two
    // visible characters \e.
    const CommandResult result = replay("pass\nk\x1b[2Jey 3\n");
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.err, "script.txt:2: unknown command 'k\\e[2Jey'\n");
}

TEST_F(ReplayTool, AMissingModelEndsWith255) {
    testing::writeFixture(dir, "script.txt", {'p', 'a', 's', 's', '\n'});
    const CommandResult result = runCommand("absent.mdl", "script.txt");
    EXPECT_EQ(result.status, 255);
    // Unlike a script error, this is reported on standard output, after the program's first line,
    // because the script was accepted and the program had started.
    EXPECT_EQ(result.out, "Main mem ok\nCannot find absent.mdl\n  No such file or directory\n");
}

} // namespace
} // namespace tervok
