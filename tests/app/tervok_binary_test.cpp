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
    const std::vector<StartCase> cases = {
        {"no argument", {}, "Usage: tervok *.mdl\n"},
        {"a question mark", {"?"}, "Usage: tervok *.mdl \n"},
        {"a name with a question mark", {"a?b"}, "Main mem ok\nCannot find a?b\n"},
        {"two arguments", {"missing.mdl", "?"}, "Main mem ok\nCannot find missing.mdl\n"},
        {"a missing file", {"missing.mdl"}, "Main mem ok\nCannot find missing.mdl\n"},
        {"a name of 79 characters", {name79}, "Main mem ok\nCannot find " + name79 + "\n"},
        {"a name of 4,097 characters",
         {name4097},
         "File name too long: 4097 characters, at most 4095\n"},
    };
    const std::string tervok = builtProgram("app/tervok");
    const std::string replay = builtProgram("tools/replay/tervok-replay");
    const bool windowed = std::filesystem::exists(tervok);
    const std::string script = testing::writeFixture(dir, "script", {'p', 'a', 's', 's', '\n'});
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        testing::CommandResult result;
        if (windowed) {
            result = runCommand(dir.path(), tervok, c.arguments);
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

} // namespace
} // namespace tervok
