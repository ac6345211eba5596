/*
 * Checks parsing alone: script text goes in, and either a list of commands or one error comes out.
 * The first test compares a valid script with the commands and line numbers it must yield. The
 * second runs a table of faulty scripts and compares the line and the exact wording of the
 * message.
 */
#include "platform/headless/replay_script.h"

#include <string>

#include <gtest/gtest.h>

namespace tervok {
namespace {

using Kind = ScriptCommand::Kind;

TEST(ReplayScript, ReadsEveryCommandWithItsLineNumber) {
    const char* text = "# a picture of the model\n"
                       "\n"
                       "mouse 319 199 2\n"
                       "  key 0x3C   # F2, in hexadecimal\n"
                       "key 188\r\n"
                       "pass\n"
                       "pass 45\n"
                       "\tshot out/frame.png\n"
                       "mouse 0 0 65535";
    ReplayScript script;
    ScriptError error;
    ASSERT_TRUE(parseReplayScript(text, script, error)) << error.message;
    ASSERT_EQ(script.commands.size(), 7u);
    const auto& c = script.commands;

    EXPECT_EQ(c[0].kind, Kind::Mouse);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[0].mouse.x, 319);
    EXPECT_EQ(c[0].mouse.y, 199);
    EXPECT_EQ(c[0].mouse.buttons, 2);
    EXPECT_EQ(c[1].kind, Kind::Key);
    EXPECT_EQ(c[1].key, 0x3C);
    EXPECT_EQ(c[1].line, 4);
    EXPECT_EQ(c[2].key, 188);
    EXPECT_EQ(c[3].kind, Kind::Pass);
    // A bare pass stands for one pass.
    EXPECT_EQ(c[3].passes, 1);
    EXPECT_EQ(c[4].passes, 45);
    EXPECT_EQ(c[5].kind, Kind::Shot);
    EXPECT_EQ(c[5].file, "out/frame.png");
    EXPECT_EQ(c[5].line, 8);
    EXPECT_EQ(c[6].mouse.buttons, 65535);
    EXPECT_EQ(c[6].line, 9);
}

struct BadLine {
    const char* text;
    int line;
    const char* message;
};

TEST(ReplayScript, ABadLineIsNamedByItsNumberAndNothingIsKept) {
    const BadLine cases[] = {
        {"pass\njump 3\n", 2, "unknown command 'jump'"},
        {"mouse 1 2\n", 1, "mouse needs X Y B"},
        {"mouse 1 2 0 0\n", 1, "mouse needs X Y B"},
        {"mouse 320 0 0\n", 1, "mouse x 320 is outside 0..319"},
        {"mouse -1 0 0\n", 1, "mouse x -1 is outside 0..319"},
        {"mouse 0 200 0\n", 1, "mouse y 200 is outside 0..199"},
        {"mouse 0 0 65536\n", 1, "mouse buttons 65536 is outside 0..65535"},
        {"mouse 0x10 0 0\n", 1, "mouse x '0x10' is not a number"},
        {"mouse 1.5 0 0\n", 1, "mouse x '1.5' is not a number"},
        {"key\n", 1, "key needs one byte N"},
        {"key 256\n", 1, "key 256 is outside 0..255"},
        {"key 0x100\n", 1, "key 0x100 is outside 0..255"},
        {"key 0x\n", 1, "key '0x' is not a number"},
        {"key 0xZZ\n", 1, "key '0xZZ' is not a number"},
        {"key 0x-1\n", 1, "key '0x-1' is not a number"},
        {"key 99999999999999999999\n", 1, "key 99999999999999999999 is outside 0..255"},
        {"pass 0\n", 1, "pass 0 is outside 1..1000000000"},
        {"pass two\n", 1, "pass 'two' is not a number"},
        {"pass 1 2\n", 1, "pass takes at most one count N"},
        {"pass\nshot\n", 2, "shot needs one file name"},
        {"pass\nshot a.png b.png\n", 2, "shot needs one file name"},
        {"key 1\nshot early.png\npass\n", 2,
         "shot before any pass: no frame has been presented yet"},
        {"pass\n# fine\nkey 1\nkey 300\nkey 400\n", 4, "key 300 is outside 0..255"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.text);
        ReplayScript script;
        ScriptError error;
        EXPECT_FALSE(parseReplayScript(c.text, script, error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.message, c.message);
        // Several cases have good lines before the bad one, such as the pass before jump, and
        // those must not stay in the script either.
        EXPECT_TRUE(script.commands.empty());
    }
}

} // namespace
} // namespace tervok
