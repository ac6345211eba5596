#include "model/printable_text.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace tervok {
namespace {

// How many bytes the UTF-8 character at text takes, or 0 where the bytes are
// not one (a stray continuation byte, an overlong or cut-short sequence, a
// surrogate, a code point past U+10FFFF). The C1 controls (U+0080..U+009F)
// count as not printable either: some terminals take them as commands.
std::size_t utf8Length(const std::uint8_t* text, std::uint32_t& point) {
    const std::uint8_t lead = text[0];
    std::size_t length;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, point = lead & 0x07;
    } else {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80) {
            return 0;
        }
        point = (point << 6) | (text[i] & 0x3F);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid = point >= least[length] && point <= 0x10FFFF &&
                       !(point >= 0xD800 && point <= 0xDFFF) && point > 0x9F;
    return valid ? length : 0;
}

// The characters that show nothing, or change how the text around them
// shows, each an inclusive range: Unicode's Default_Ignorable_Code_Point set
// (soft hyphen, joiners, fillers, variation selectors, tags and the code
// points kept for more of them), which holds every Bidi_Control (the marks,
// embeddings, overrides and isolates of bidirectional text), and the line and
// paragraph separators, which break a line where the terminal lets them.
// Shown raw, "ab<U+202E>lpm.mdl" would read as "abmdl.mpl".
struct PointRange {
    std::uint32_t first, last;
};
constexpr PointRange HiddenCharacters[] = {
    {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160},
    {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x206F},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFF8},   {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
    {0xE0000, 0xE0FFF},
};

bool isHiddenCharacter(std::uint32_t point) {
    for (const PointRange& range : HiddenCharacters) {
        if (point >= range.first && point <= range.last) {
            return true;
        }
    }
    return false;
}

// The escape for one control character, into piece.
void escapeControl(std::uint8_t byte, char (&piece)[17]) {
    switch (byte) {
    case '\n':
        std::memcpy(piece, "\\n", 3);
        break;
    case '\t':
        std::memcpy(piece, "\\t", 3);
        break;
    case '\r':
        std::memcpy(piece, "\\r", 3);
        break;
    case 0x1B:
        std::memcpy(piece, "\\e", 3);
        break;
    default:
        std::snprintf(piece, sizeof piece, "\\x%02X", byte);
    }
}

} // namespace

const char* printable(const char* text, char* out, std::size_t outSize) {
    if (outSize == 0) {
        return out;
    }
    const auto* at = reinterpret_cast<const std::uint8_t*>(text);
    std::size_t used = 0;
    while (*at != 0) {
        // A hidden character's bytes each as \xNN, as a control's; a
        // backslash doubled, so that no name reads as another's escape.
        char piece[4 * 4 + 1];
        std::size_t length = 1;
        std::uint32_t point = 0;
        const char* source = piece;
        if (*at == '\\') {
            std::memcpy(piece, "\\\\", 3);
        } else if (*at >= 0x20 && *at < 0x7F) {
            source = reinterpret_cast<const char*>(at);
        } else if (*at >= 0x80 && (length = utf8Length(at, point)) != 0) {
            source = reinterpret_cast<const char*>(at);
            if (isHiddenCharacter(point)) {
                for (std::size_t i = 0; i < length; ++i) {
                    std::snprintf(piece + 4 * i, sizeof piece - 4 * i, "\\x%02X", at[i]);
                }
                source = piece;
            }
        } else {
            length = 1;
            escapeControl(*at, piece);
        }
        const std::size_t pieceLength = source == piece ? std::strlen(piece) : length;
        if (used + pieceLength >= outSize) {
            break;
        }
        std::memcpy(out + used, source, pieceLength);
        used += pieceLength;
        at += length;
    }
    out[used] = '\0';
    return out;
}

} // namespace tervok
