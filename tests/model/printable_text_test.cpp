// Names in messages: control characters and bytes that are no UTF-8 are
// escaped, so that every message stays one line and nothing in a name
// reaches the terminal as a command.

#include "model/printable_text.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "model/model_file.h"
#include "tests/support/print_load.h"
#include "tests/model/model_fixture.h"
#include "platform/headless/headless_platform.h"

namespace tervok {
namespace {

// Passes awkward names through printable and compares the escaped text, first by itself and then
// inside the messages that loading and saving print. The helper gives printable a local 256-byte
// buffer and builds its std::string before that buffer goes away. A smaller room forces a cut; a
// larger one would let printable write past the buffer.
std::string shown(const std::string& text, std::size_t room = 256) {
    char out[256];
    return printable(text.c_str(), out, room);
}

TEST(Printable, EscapesControlsAndBytesThatAreNoCharacter) {
    // A sequence is kept or escaped as a whole: e2 82 lacks its third byte, so both bytes become
    // hex, and c2 9b is well-formed but encodes a control character.
    const struct {
        std::string name, expected;
    } cases[] = {
        {"plain name.mdl", "plain name.mdl"},
        {"two\nlines", "two\\nlines"},
        {"tab\tcr\r", "tab\\tcr\\r"},
        {"\x1b]0;title\x07\x1b[2J", "\\e]0;title\\x07\\e[2J"},
        {"del\x7f", "del\\x7F"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x9f", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x9f"},
        {"stray \xff \x80", "stray \\xFF \\x80"},
        {"cut \xe2\x82", "cut \\xE2\\x82"},
        {"overlong \xc0\xaf", "overlong \\xC0\\xAF"},
        {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80"},
        {"C1 \xc2\x9b", "C1 \\xC2\\x9B"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(c.name), c.expected) << c.expected;
    }
}

TEST(Printable, StopsShortOfAnEscapeThatWouldNotFit) {
    EXPECT_EQ(shown("ab\ncd", 4), "ab");
    // Room includes the ending null: ab\n escaped is four characters, so it needs 5, and with 4
    // the whole escape is dropped, not just its second half.
    EXPECT_EQ(shown("ab\ncd", 5), "ab\\n");
    EXPECT_EQ(shown("\xc3\xa9", 2), "");
}

TEST(Printable, KeepsTheProgramsMessagesOneLineEach) {
    auto image = std::make_unique<ModelImage>();
    testing::setFileName(*image, "/nonexistent/no\nsuch\x1b[2J.mdl");
    HeadlessPlatform platform;
    EXPECT_EQ(testing::loadAndPrint(*image, platform), LoadOutcome::NotFound);
    image->modelFileSize = 1;
    EXPECT_FALSE(testing::saveAndPrint(*image, platform));
    // The console text gathers over both calls, so the load's two lines precede the save's.
    EXPECT_EQ(platform.consoleOutput,
              "Cannot find /nonexistent/no\\nsuch\\e[2J.mdl\n  No such file or directory\n"
              "Error saving file. /nonexistent/no\\nsuch\\e[2J.mdl\n"
              "  cannot open the folder /nonexistent/: No such file or directory\n");
}

} // namespace
} // namespace tervok
