// The keys reach the program as the bytes a PC keyboard sends in scan code
// set 1, looked up by the USB usage numbers that the window system reports.

#include "platform/pure/key_table.h"

#include <gtest/gtest.h>

#if __has_include(<SDL2/SDL_scancode.h>)
#include <SDL2/SDL_scancode.h>
// The check against SDL's own numbers is built just where its header is installed, so the other
// tests need no SDL.
#define TERVOK_HAVE_SDL_SCANCODES 1
#endif

namespace tervok {
namespace {

// One key and the code expected for it. Codes may repeat: extended keys are listed without their
// E0 prefix, so right Ctrl shares 0x1D with left Ctrl, and keypad 8 shares 72 with Up. Some codes
// are written in decimal and others in hex: 72 here is the 0x48 of the key queue tests.
struct KeyCase {
    int usage;
    std::uint8_t make;
    const char* key;
};

// Every key the program binds, the keypad's arrows (which act as the grey
// ones), and a sample of the rest, extended keys among them.
const KeyCase KeyCases[] = {
    {41, 1, "Escape"},
    {45, 12, "-"},
    {46, 13, "="},
    {28, 21, "Y"},
    {24, 22, "U"},
    {22, 31, "S"},
    {17, 49, "N"},
    {58, 59, "F1"},
    {59, 60, "F2"},
    {82, 72, "Up"},
    {80, 75, "Left"},
    {79, 77, "Right"},
    {81, 80, "Down"},
    {96, 72, "keypad 8 (Up)"},
    {92, 75, "keypad 4 (Left)"},
    {94, 77, "keypad 6 (Right)"},
    {90, 80, "keypad 2 (Down)"},
    {4, 0x1E, "A"},
    {29, 0x2C, "Z"},
    {20, 0x10, "Q"},
    {16, 0x32, "M"},
    {30, 0x02, "1"},
    {38, 0x0A, "9"},
    {39, 0x0B, "0"},
    {40, 0x1C, "Enter"},
    {42, 0x0E, "Backspace"},
    {43, 0x0F, "Tab"},
    {44, 0x39, "Space"},
    {47, 0x1A, "["},
    {49, 0x2B, "backslash"},
    {51, 0x27, ";"},
    {52, 0x28, "'"},
    {53, 0x29, "`"},
    {54, 0x33, ","},
    {56, 0x35, "/"},
    {57, 0x3A, "Caps Lock"},
    {67, 0x44, "F10"},
    {68, 0x57, "F11"},
    {69, 0x58, "F12"},
    {225, 0x2A, "left Shift"},
    {229, 0x36, "right Shift"},
    {224, 0x1D, "left Ctrl"},
    {228, 0x1D, "right Ctrl (E0)"},
    {226, 0x38, "left Alt"},
    {230, 0x38, "right Alt (E0)"},
    {227, 0x5B, "left GUI (E0)"},
    {231, 0x5C, "right GUI (E0)"},
    {101, 0x5D, "Menu (E0)"},
    {73, 0x52, "Insert (E0)"},
    {76, 0x53, "Delete (E0)"},
    {74, 0x47, "Home (E0)"},
    {77, 0x4F, "End (E0)"},
    {75, 0x49, "Page Up (E0)"},
    {78, 0x51, "Page Down (E0)"},
    {88, 0x1C, "keypad Enter (E0)"},
    {84, 0x35, "keypad / (E0)"},
    {85, 0x37, "keypad *"},
    {86, 0x4A, "keypad -"},
    {87, 0x4E, "keypad +"},
    {93, 0x4C, "keypad 5"},
    {98, 0x52, "keypad 0"},
    {99, 0x53, "keypad ."},
    {83, 0x45, "Num Lock"},
    {71, 0x46, "Scroll Lock"},
    {100, 0x56, "ISO key beside left Shift"},
};

TEST(KeyTable, GivesTheSetOneMakeCodeOfEachKey) {
    for (const KeyCase& c : KeyCases) {
        EXPECT_EQ(setOneMakeCode(c.usage), c.make) << c.key;
    }
}

// 0 is the answer for "no such key", so it can never serve as a real code. The numbers -1 and
// 100000 lie on both sides of the table: the lookup has to check the range before it uses the
// number as an index.
TEST(KeyTable, KeysAPcKeyboardLacksGiveNoCode) {
    // 0 nothing, 1..3 error states, 102 Power, 104 F13, 232 past the right
    // GUI key, and numbers outside any table.
    for (const int usage : {0, 1, 3, 102, 104, 120, 223, 232, -1, 100000}) {
        EXPECT_EQ(setOneMakeCode(usage), 0) << usage;
    }
}

TEST(KeyTable, EveryCodeIsAMakeCode) {
    // Bit 7 set would read as a release.
    for (int usage = 0; usage < Usage::Count; ++usage) {
        // A release is the make code with 0x80 added, as 0x48 becomes 0xC8, so a table entry of
        // 0x80 or more could not be told from another key's release. Usages without a key give 0
        // and pass too.
        EXPECT_LT(setOneMakeCode(usage), 0x80) << usage;
    }
}

// A key given both by its place, the usage number, and by the symbol that the layout puts on it,
// with the one code expected from the two together.
struct LabelCase {
    const char* what;
    int usage;
    // A character code, or 0 when the layout names none. Keys without a character carry 0x40000000
    // plus their usage number: F1, usage 58, has 0x4000003A. A long holds these and characters
    // beyond ASCII alike.
    long symbol;
    std::uint8_t make;
};

// Keys read by the symbol on them: US, German and French layouts.
TEST(KeyTable, LettersAndSignsAreReadByTheSymbolOnTheKey) {
    // Where place and symbol disagree, the symbol wins: usage 29 with 'y' gives 21, the code of
    // the US Y, not the 0x2C of its place. A sign that shares a US key gives that key's code, so
    // '+' gives 13, the code of '='. The sharp s and u umlaut give 0 rather than fall back to
    // their place. Cyrillic and Greek letters do fall back where the US key is a letter, but the
    // one at the US ; gives 0.
    const LabelCase cases[] = {
        {"S on a US layout", 22, 's', 31},
        {"German: the key labelled Y, at the US Z", 29, 'y', 21},
        {"German: the key labelled Z, at the US Y", 28, 'z', 0x2C},
        {"German: '+' beside the P, at the US ]", 48, '+', 13},
        {"German: sharp s at the US -", 45, 0xDF, 0},
        {"German: u umlaut at the US [", 47, 0xFC, 0},
        {"German: '-' at the US /", 56, '-', 12},
        {"German: '#' at the ISO key beside Enter", 50, '#', 0x04},
        {"German: '<' at the ISO key beside left Shift", 100, '<', 0x33},
        {"French: A at the US Q", 20, 'a', 0x1E},
        {"French: '=' at the US =", 46, '=', 13},
        {"French: ')' at the US -", 45, ')', 0x0B},
        {"French: N at the US N", 17, 'n', 49},
        {"French: U at the US U", 24, 'u', 22},
        {"an upper-case symbol", 22, 'S', 31},
        {"no symbol named: the place decides", 28, 0, 21},
        {"Russian: a Cyrillic letter at the US S is read there", 22, 0x44B, 31},
        {"Greek: a Greek letter at the US U is read there", 24, 0x3B8, 22},
        {"Russian: a Cyrillic letter at the US ; is no key", 51, 0x436, 0},
    };
    for (const LabelCase& c : cases) {
        EXPECT_EQ(labelledMakeCode(c.usage, c.symbol), c.make) << c.what;
    }
}

TEST(KeyTable, OtherKeysAreReadByTheirPlaceAndTheKeypadSignsZoom) {
    // Escape, Enter, Space and Backspace have character codes too, yet must come out as the keys
    // at their places. The keypad signs are the exception to the plain table: setOneMakeCode gives
    // 0x4A for usage 86 and 0x4E for 87, while here they must give 12 and 13, the codes of the
    // main '-' and '=' keys. This has to hold even with symbol 0.
    const LabelCase cases[] = {
        {"Escape", 41, 27, 1},
        {"Enter", 40, '\r', 0x1C},
        {"Space", 44, ' ', 0x39},
        {"Backspace", 42, 8, 0x0E},
        {"F1", 58, 0x4000003A, 59},
        {"F2", 59, 0x4000003B, 60},
        {"Up", 82, 0x40000052, 72},
        {"keypad 8", 96, 0x40000060, 72},
        {"keypad -", 86, 0x40000056, 12},
        {"keypad +", 87, 0x40000057, 13},
        {"keypad - on a layout that names no symbol", 86, 0, 12},
    };
    for (const LabelCase& c : cases) {
        EXPECT_EQ(labelledMakeCode(c.usage, c.symbol), c.make) << c.what;
    }
}

// Every printable character lands on a key of the US keyboard.
TEST(KeyTable, EveryPrintableSymbolHasAUsKey) {
    // The range is printable ASCII without the space. The usage stays at 4, the A key, while the
    // symbol changes, and the loop asks just for a code other than 0; the lines after it pin exact
    // codes for shifted signs.
    for (long symbol = 33; symbol < 127; ++symbol) {
        EXPECT_NE(labelledMakeCode(4, symbol), 0) << static_cast<char>(symbol);
    }
    EXPECT_EQ(labelledMakeCode(45, '_'), 12);
    // Usage 45 alone would give 12, so 0x35 here, the code of the '/' key, shows that the symbol
    // decided.
    EXPECT_EQ(labelledMakeCode(45, '?'), 0x35);
    EXPECT_EQ(labelledMakeCode(45, '"'), 0x28);
    EXPECT_EQ(labelledMakeCode(45, '~'), 0x29);
}

#ifdef TERVOK_HAVE_SDL_SCANCODES
// SDL numbers its scan codes by the USB usage numbers, so they go into the lookup without
// conversion. If the two ever differed, keys would be read as other keys.
TEST(KeyTable, IsKeyedBySdlScanCodes) {
    const struct {
        SDL_Scancode scancode;
        std::uint8_t make;
    } bound[] = {
        {SDL_SCANCODE_ESCAPE, 1}, {SDL_SCANCODE_MINUS, 12}, {SDL_SCANCODE_EQUALS, 13},
        {SDL_SCANCODE_Y, 21},     {SDL_SCANCODE_U, 22},     {SDL_SCANCODE_S, 31},
        {SDL_SCANCODE_N, 49},     {SDL_SCANCODE_F1, 59},    {SDL_SCANCODE_F2, 60},
        {SDL_SCANCODE_UP, 72},    {SDL_SCANCODE_LEFT, 75},  {SDL_SCANCODE_RIGHT, 77},
        {SDL_SCANCODE_DOWN, 80},  {SDL_SCANCODE_KP_8, 72},  {SDL_SCANCODE_KP_4, 75},
        {SDL_SCANCODE_KP_6, 77},  {SDL_SCANCODE_KP_2, 80},  {SDL_SCANCODE_RGUI, 0x5C},
    };
    for (const auto& key : bound) {
        EXPECT_EQ(setOneMakeCode(key.scancode), key.make) << key.scancode;
    }
    EXPECT_EQ(Usage::Return, SDL_SCANCODE_RETURN);
    // Count is one past the right GUI key: 231 + 1 = 232, the first number above the table, which
    // the test of lacking keys expects to give 0.
    EXPECT_EQ(Usage::Count, SDL_SCANCODE_RGUI + 1);
}
#endif

} // namespace
} // namespace tervok
