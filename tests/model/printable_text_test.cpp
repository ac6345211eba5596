// Names in messages: control characters and bytes that are no UTF-8 are
// escaped, so that every message stays one line and nothing in a name
// reaches the terminal as a command.

#include "model/printable_text.h"

#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "model/model_file.h"
#include "tests/support/print_load.h"
#include "tests/model/model_fixture.h"
#include "tests/support/test_platform.h"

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
        // Invisible characters that reorder or hide what follows them.
        {"ab\xe2\x80\xaelpm.mdl", "ab\\xE2\\x80\\xAElpm.mdl"}, // U+202E
        {"\xe2\x80\xaa\xe2\x81\xa6\xe2\x81\xa9", "\\xE2\\x80\\xAA\\xE2\\x81\\xA6\\xE2\\x81\\xA9"},
        {"zero\xe2\x80\x8bwidth\xe2\x80\x8f", "zero\\xE2\\x80\\x8Bwidth\\xE2\\x80\\x8F"},
        {"\xef\xbb\xbf" "bom", "\\xEF\\xBB\\xBF" "bom"},
        // Their neighbours show: a hyphen, a superscript zero, a narrow space.
        {"\xe2\x80\x90 \xe2\x81\xb0 \xe2\x80\xaf", "\xe2\x80\x90 \xe2\x81\xb0 \xe2\x80\xaf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(c.name), c.expected) << c.expected;
    }
}

std::string utf8(char32_t point) {
    std::string bytes;
    if (point < 0x80) {
        bytes += static_cast<char>(point);
    } else if (point < 0x800) {
        bytes += static_cast<char>(0xC0 | (point >> 6));
        bytes += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        bytes += static_cast<char>(0xE0 | (point >> 12));
        bytes += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (point >> 18));
        bytes += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (point & 0x3F));
    }
    return bytes;
}

std::string hexOf(const std::string& bytes) {
    std::string hex;
    for (const char byte : bytes) {
        char piece[5];
        std::snprintf(piece, sizeof piece, "\\x%02X", static_cast<unsigned char>(byte));
        hex += piece;
    }
    return hex;
}

std::string between(const std::string& middle) {
    std::string text = "a";
    text.append(middle);
    text.push_back('b');
    return text;
}

// Each end of each range of characters that show nothing or reorder the
// text (the default ignorable code points, the bidirectional controls, the
// line and paragraph separators) is escaped; the characters just outside
// them show as they are.
TEST(Printable, EscapesEveryCharacterThatHidesOrReorders) {
    const char32_t hidden[] = {
        0x00AD,  0x034F,  0x061C,  0x115F,  0x1160,  0x17B4,  0x17B5,  0x180B,  0x180E,
        0x180F,  0x200B,  0x200F,  0x2028,  0x2029,  0x202A,  0x202E,  0x2060,  0x2061,
        0x2062,  0x2063,  0x2064,  0x2065,  0x2066,  0x2069,  0x206A,  0x206F,  0x3164,
        0xFE00,  0xFE0F,  0xFEFF,  0xFFA0,  0xFFF0,  0xFFF8,  0x1BCA0, 0x1BCA3, 0x1D173,
        0x1D17A, 0xE0000, 0xE0001, 0xE0020, 0xE0041, 0xE007F, 0xE0100, 0xE01EF, 0xE0FFF,
    };
    for (const char32_t point : hidden) {
        const std::string character = utf8(point);
        EXPECT_EQ(shown(between(character)), between(hexOf(character)))
            << std::hex << "U+" << static_cast<unsigned>(point);
    }
    const char32_t shows[] = {0x00AC, 0x00AE, 0x034E, 0x0350, 0x061B, 0x061D, 0x115E,
                              0x1161, 0x17B3, 0x17B6, 0x180A, 0x1810, 0x2027, 0x202F,
                              0x2070, 0x3163, 0x3165, 0xFDFF, 0xFE10, 0xFF9F, 0xFFA1,
                              0xFFF9, 0x1BC9F, 0x1BCA4, 0x1D172, 0x1D17B, 0xDFFFF, 0xE1000};
    for (const char32_t point : shows) {
        const std::string character = utf8(point);
        EXPECT_EQ(shown(between(character)), between(character))
            << std::hex << "U+" << static_cast<unsigned>(point);
    }
}

// A backslash is doubled: a name holding a backslash and an n never reads
// as one holding a line break.
TEST(Printable, DoublesABackslashSoThatNoNameReadsAsAnother) {
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"a\\nb.mdl", "a\\\\nb.mdl"},
        {"a\nb.mdl", "a\\nb.mdl"},
        {"a\\xE2\\x80\\xAE.mdl", "a\\\\xE2\\\\x80\\\\xAE.mdl"},
        {"a\xe2\x80\xae.mdl", "a\\xE2\\x80\\xAE.mdl"},
        {"\\\\", "\\\\\\\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(c.name), c.expected) << c.expected;
    }
    EXPECT_NE(shown("a\\nb.mdl"), shown("a\nb.mdl"));
    // Never half an escape where the room runs out.
    EXPECT_EQ(shown("a\\b", 3), "a");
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
    TestPlatform platform;
    EXPECT_EQ(testing::loadAndPrint(*image, platform), LoadOutcome::NotFound);
    image->modelFileSize = 1;
    EXPECT_FALSE(testing::saveAndPrint(*image, platform));
    EXPECT_EQ(platform.consoleOutput,
              "Cannot find /nonexistent/no\\nsuch\\e[2J.mdl\n  No such file or directory\n"
              "Error saving file. /nonexistent/no\\nsuch\\e[2J.mdl\n"
              "  cannot open the folder /nonexistent/: No such file or directory\n");

    // A backslash and an n, a soft hyphen, a Hangul filler.
    platform.consoleOutput.clear();
    testing::setFileName(*image, "/nonexistent/a\\nb\xc2\xad\xe3\x85\xa4.mdl");
    EXPECT_EQ(testing::loadAndPrint(*image, platform), LoadOutcome::NotFound);
    EXPECT_EQ(platform.consoleOutput, "Cannot find /nonexistent/a\\\\nb\\xC2\\xAD\\xE3\\x85\\xA4.mdl\n"
                                      "  No such file or directory\n");
}

} // namespace
} // namespace tervok
