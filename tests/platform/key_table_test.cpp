// The keys reach the program as the bytes a PC keyboard sends in scan code
// set 1, looked up by the USB usage numbers that the window system reports.

#include "platform/pure/key_table.h"

#include <gtest/gtest.h>

#if __has_include(<SDL2/SDL_scancode.h>)
#include <SDL2/SDL_scancode.h>
#define TERVOK_HAVE_SDL_SCANCODES 1
#endif

namespace tervok {
namespace {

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

TEST(KeyTable, AReleaseIsTheMakeCodeWithBitSeven) {
    for (const KeyCase& c : KeyCases) {
        const std::uint8_t make = setOneMakeCode(c.usage);
        EXPECT_EQ(releaseCode(make), make + 0x80) << c.key;
    }
}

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
        EXPECT_LT(setOneMakeCode(usage), 0x80) << usage;
    }
}

#ifdef TERVOK_HAVE_SDL_SCANCODES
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
    EXPECT_EQ(Usage::Count, SDL_SCANCODE_RGUI + 1);
}
#endif

} // namespace
} // namespace tervok
