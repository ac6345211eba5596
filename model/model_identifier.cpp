/*
 * Tells by its first four bytes whether a file starts as a model does, and words the reason for
 * one that does not, quoting those bytes in printable form.
 */
#include "model/model_identifier.h"

#include <cstdio>
#include <cstring>

namespace tervok {

bool startsOtherwise(const std::uint8_t* bytes, std::size_t size) {
    // The size test comes first, so that the compare never reads past a shorter file.
    return size < 4 || std::memcmp(bytes, ModelIdentifier, 4) != 0;
}

const char* notAModelReason(const std::uint8_t* bytes, std::size_t size, char* out,
                            std::size_t outSize) {
    if (size == 0) {
        std::snprintf(out, outSize, "not a model file: it is empty");
        return out;
    }
    // Each byte as it is where it is plain and visible, else as \xNN.
    char start[4 * 4 + 1] = {};
    std::size_t used = 0;
    const std::size_t shown = size < 4 ? size : 4;
    for (std::size_t i = 0; i < shown; ++i) {
        const std::uint8_t byte = bytes[i];
        // Quotes and backslashes are escaped too, as the result stands between quotes and uses the
        // backslash itself.
        const bool plain = byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\';
        used += static_cast<std::size_t>(
            plain ? std::snprintf(start + used, sizeof start - used, "%c", byte)
                  : std::snprintf(start + used, sizeof start - used, "\\x%02X", byte));
    }
    std::snprintf(out, outSize, "not a model file: it %s \"%s\", not \"%s\"",
                  size < 4 ? "is only" : "starts with", start, ModelIdentifier);
    return out;
}

} // namespace tervok
