// The windowed program as a user starts it from a shell. Every start-up
// failure prints before any display is touched, and standard input is not a
// terminal here, so no key wait holds the program up.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/run_command.h"
#include "tests/support/test_support.h"

namespace tervok {
namespace {

using testing::builtProgram;
using testing::runCommand;

struct StartCase {
    const char* what;
    std::vector<std::string> arguments;
    std::string out;
};

TEST(TervokBinary, StartUpFailuresPrintTheirLineAndExitWith255) {
    testing::TempDir dir;
    const std::string name79(79, 'q');
    const std::string name4097(4097, 'q');
    const std::string absent = "\n  No such file or directory\n";
    const std::vector<StartCase> cases = {
        {"no argument", {}, "Usage: tervok *.mdl\n"},
        {"a question mark", {"?"}, "Usage: tervok *.mdl \n"},
        {"a name with a question mark", {"a?b"}, "Main mem ok\nCannot find a?b" + absent},
        {"two arguments", {"missing.mdl", "?"}, "Main mem ok\nCannot find missing.mdl" + absent},
        {"a missing file", {"missing.mdl"}, "Main mem ok\nCannot find missing.mdl" + absent},
        {"a name of 79 characters", {name79}, "Main mem ok\nCannot find " + name79 + absent},
        {"a name of 4,097 characters",
         {name4097},
         "File name too long: 4097 characters, at most 4095\n"},
        // Opened as a file it would hold the program in its open for ever.
        {"a named pipe",
         {"pipe.mdl"},
         "Main mem ok\nCannot find pipe.mdl\n  it is a named pipe, not a file\n"},
        {"a folder", {"."}, "Main mem ok\nCannot find .\n  it is a folder\n"},
        // No model at all: said so, with no word of tervok-skin, which cannot read it either.
        {"a text", {"notes.md"},
         "Main mem ok\nCannot open notes.md: not a model file: it starts with \"# no\", not "
         "\"IDPO\"\n"},
        {"a picture", {"skin.png"},
         "Main mem ok\nCannot open skin.png: not a model file: it starts with \"\\x89PNG\", not "
         "\"IDPO\"\n"},
    };
    const std::string notes = "# notes\nnothing of a model here, but long enough to hold the "
                              "header of one: eighty-four bytes and more.\n";
    testing::writeFixture(dir, "notes.md", {notes.begin(), notes.end()});
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.resize(200, 0);
    testing::writeFixture(dir, "skin.png", png);
    ASSERT_TRUE(testing::makeFifo(dir.file("pipe.mdl")));
    const std::string tervok = builtProgram("bin/tervok");
    const std::string replay = builtProgram("bin/tervok-replay");
    const bool windowed = std::filesystem::exists(tervok);
    const std::string script = testing::writeFixture(dir, "script", {'p', 'a', 's', 's', '\n'});
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        testing::HangGuard guard(10);
        testing::CommandResult result;
        if (windowed) {
            // No desktop named: where there is one, a refusal is shown in a
            // message box too, which waits to be closed.
            std::vector<std::string> arguments = {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", tervok};
            arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
            result = runCommand(dir.path(), "env", arguments);
        } else if (c.arguments.size() == 1) {
            // Built without a window: the same start-up, through the replay tool.
            result = runCommand(dir.path(), replay, {c.arguments[0], script});
        } else {
            std::printf("[ SKIPPED  ] %s: tervok was built without a window\n", c.what);
            continue;
        }
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.status, 255);
    }
}

// A display number with no server behind it: no socket and no lock file.
std::string unusedDisplay() {
    for (int number = 99; number < 200; ++number) {
        const std::string n = std::to_string(number);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + n) &&
            !std::filesystem::exists("/tmp/.X" + n + "-lock")) {
            return ":" + n;
        }
    }
    return ":199";
}

// Where no window can be shown to a person (an SSH login, a display that is
// gone) the program says so and ends before the first frame, instead of
// running unseen on a driver that draws into memory.
TEST(TervokBinary, WithoutADisplayItSaysSoAndEndsWith255) {
    const std::string tervok = builtProgram("bin/tervok");
    if (!std::filesystem::exists(tervok)) {
        GTEST_SKIP() << "tervok was built without a window";
    }
    testing::TempDir dir;
    const std::vector<std::uint8_t> model = buildMdl(simpleModel());
    const std::string path = testing::writeFixture(dir, "model.mdl", model);
    const std::string display = unusedDisplay();
    const struct {
        const char* what;
        std::vector<std::string> environment;
        std::string line;
    } cases[] = {
        {"no display named",
         {"-u", "DISPLAY"},
         "Cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are not set)\n"},
        {"a display with no server",
         {"DISPLAY=" + display},
         "Cannot open a window: no display answers at DISPLAY=" + display + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The video driver left to the program, no Wayland; 2 s at most.
        // Under the sanitizers, D-Bus (loaded by SDL) keeps memory that the
        // program cannot free.
        std::vector<std::string> arguments = {"-u", "SDL_VIDEODRIVER", "-u", "WAYLAND_DISPLAY"};
        arguments.insert(arguments.end(), c.environment.begin(), c.environment.end());
        arguments.insert(arguments.end(), {"LSAN_OPTIONS=suppressions=" + testing::sourceDir() +
                                               "/tests/e2e/system_library_leaks.supp",
                                           "timeout", "2", tervok, "model.mdl"});
        const testing::CommandResult result = runCommand(dir.path(), "env", arguments);
        EXPECT_EQ(result.out, "Main mem ok\nLoaded model.mdl\n" + c.line);
        EXPECT_EQ(result.status, 255);
        EXPECT_EQ(readBytes(path), model);
    }
}

} // namespace
} // namespace tervok
