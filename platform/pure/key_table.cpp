#include "platform/pure/key_table.h"

#include <array>

namespace tervok {
namespace {

struct KeyRow {
    int usage;
    std::uint8_t make;
};

// Every key of a US 104-key PC keyboard, plus the two keys that ISO boards
// add beside Enter and beside the left Shift. Extended keys (marked E0) give
// the code behind the prefix, so the grey arrows read like the keypad's.
constexpr KeyRow KeyRows[] = {
    // Letters.
    {4, 0x1E},
    {5, 0x30},
    {6, 0x2E},
    {7, 0x20},
    {8, 0x12},
    {9, 0x21},
    {10, 0x22},
    {11, 0x23},
    {12, 0x17},
    {13, 0x24},
    {14, 0x25},
    {15, 0x26},
    {16, 0x32},
    {17, 0x31},
    {18, 0x18},
    {19, 0x19},
    {20, 0x10},
    {21, 0x13},
    {22, 0x1F},
    {23, 0x14},
    {24, 0x16},
    {25, 0x2F},
    {26, 0x11},
    {27, 0x2D},
    {28, 0x15},
    {29, 0x2C},
    // Digits 1..9, 0.
    {30, 0x02},
    {31, 0x03},
    {32, 0x04},
    {33, 0x05},
    {34, 0x06},
    {35, 0x07},
    {36, 0x08},
    {37, 0x09},
    {38, 0x0A},
    {39, 0x0B},
    // Enter, Escape, Backspace, Tab, Space.
    {40, 0x1C},
    {41, 0x01},
    {42, 0x0E},
    {43, 0x0F},
    {44, 0x39},
    // Punctuation: - = [ ] \ (ISO #) ; ' ` , . /
    {45, 0x0C},
    {46, 0x0D},
    {47, 0x1A},
    {48, 0x1B},
    {49, 0x2B},
    {50, 0x2B},
    {51, 0x27},
    {52, 0x28},
    {53, 0x29},
    {54, 0x33},
    {55, 0x34},
    {56, 0x35},
    // Caps Lock, F1..F10, F11, F12.
    {57, 0x3A},
    {58, 0x3B},
    {59, 0x3C},
    {60, 0x3D},
    {61, 0x3E},
    {62, 0x3F},
    {63, 0x40},
    {64, 0x41},
    {65, 0x42},
    {66, 0x43},
    {67, 0x44},
    {68, 0x57},
    {69, 0x58},
    // Print Screen (E0 37), Scroll Lock, Pause (its sequence ends in 45/C5).
    {70, 0x37},
    {71, 0x46},
    {72, 0x45},
    // Editing block, all E0: Insert, Home, Page Up, Delete, End, Page Down.
    {73, 0x52},
    {74, 0x47},
    {75, 0x49},
    {76, 0x53},
    {77, 0x4F},
    {78, 0x51},
    // Arrows, E0: Right, Left, Down, Up.
    {79, 0x4D},
    {80, 0x4B},
    {81, 0x50},
    {82, 0x48},
    // Keypad: Num Lock, / (E0), *, -, +, Enter (E0), 1..9, 0, '.'.
    {83, 0x45},
    {84, 0x35},
    {85, 0x37},
    {86, 0x4A},
    {87, 0x4E},
    {88, 0x1C},
    {89, 0x4F},
    {90, 0x50},
    {91, 0x51},
    {92, 0x4B},
    {93, 0x4C},
    {94, 0x4D},
    {95, 0x47},
    {96, 0x48},
    {97, 0x49},
    {98, 0x52},
    {99, 0x53},
    // The ISO key beside the left Shift, and the menu key (E0 5D).
    {100, 0x56},
    {101, 0x5D},
    // Modifiers: left Ctrl, Shift, Alt, GUI (E0 5B); right Ctrl (E0), Shift,
    // Alt (E0), GUI (E0 5C).
    {224, 0x1D},
    {225, 0x2A},
    {226, 0x38},
    {227, 0x5B},
    {228, 0x1D},
    {229, 0x36},
    {230, 0x38},
    {231, 0x5C},
};

constexpr std::array<std::uint8_t, Usage::Count> buildTable() {
    std::array<std::uint8_t, Usage::Count> table{};
    for (const KeyRow& row : KeyRows) {
        table[row.usage] = row.make;
    }
    return table;
}

constexpr std::array<std::uint8_t, Usage::Count> MakeCodes = buildTable();

// Usage numbers of the keys that carry letters and signs on a US keyboard.
constexpr int FirstLetter = 4; // A..Z: 4..29
constexpr int FirstDigit = 30; // 1..9, then 0: 30..39
constexpr int LastDigit = 39;
constexpr int FirstSign = 45; // - = [ ] \ (ISO #) ; ' ` , . /: 45..56
constexpr int LastSign = 56;
constexpr int IsoBackslash = 100; // the ISO key beside the left Shift
constexpr int Space = 44;
constexpr int KeypadMinus = 86;
constexpr int KeypadPlus = 87;
constexpr int EqualsKey = 46;
constexpr int MinusKey = 45;

bool isLetterKey(int usage) {
    return usage >= FirstLetter && usage < FirstDigit;
}

// Enter, Escape, Backspace, Tab and Space (40..44) lie between the digits and
// the signs, and are read by their place.
bool isCharacterKey(int usage) {
    return isLetterKey(usage) || (usage >= FirstDigit && usage <= LastDigit) ||
           (usage >= FirstSign && usage <= LastSign) || usage == IsoBackslash;
}

// The signs of the US keys from usage 45 on, unshifted and shifted; a space
// where the usage has no key of its own (50, the ISO '#', is read as 49).
constexpr char SignsUnshifted[] = "-=[]\\ ;'`,./";
constexpr char SignsShifted[] = "_+{}| :\"~<>?";
constexpr char DigitsShifted[] = "!@#$%^&*()";

// The usage of the US key that carries a printable character, or 0.
int usKeyOf(long symbol) {
    if (symbol >= 'a' && symbol <= 'z') {
        return FirstLetter + static_cast<int>(symbol - 'a');
    }
    if (symbol >= 'A' && symbol <= 'Z') {
        return FirstLetter + static_cast<int>(symbol - 'A');
    }
    if (symbol >= '1' && symbol <= '9') {
        return FirstDigit + static_cast<int>(symbol - '1');
    }
    if (symbol == '0') {
        return FirstDigit + 9;
    }
    if (symbol == ' ') {
        return Space;
    }
    for (int i = 0; DigitsShifted[i] != 0; ++i) {
        if (symbol == DigitsShifted[i]) {
            return FirstDigit + i;
        }
    }
    for (int i = 0; SignsUnshifted[i] != 0; ++i) {
        if (SignsUnshifted[i] != ' ' &&
            (symbol == SignsUnshifted[i] || symbol == SignsShifted[i])) {
            return FirstSign + i;
        }
    }
    return 0;
}

} // namespace

int labelledUsage(int usage, long symbol) {
    if (usage == KeypadMinus) {
        return MinusKey;
    }
    if (usage == KeypadPlus) {
        return EqualsKey;
    }
    if (!isCharacterKey(usage) || symbol == 0) {
        return usage;
    }
    const int usKey = usKeyOf(symbol);
    return usKey == 0 && isLetterKey(usage) ? usage : usKey;
}

std::uint8_t labelledMakeCode(int usage, long symbol) {
    return setOneMakeCode(labelledUsage(usage, symbol));
}

std::uint8_t setOneMakeCode(int usage) {
    if (usage < 0 || usage >= Usage::Count) {
        return 0;
    }
    return MakeCodes[static_cast<std::size_t>(usage)];
}

} // namespace tervok
