#pragma once
// What the PNG reader and writer share: libpng's errors as text.
//
// libpng reports errors by a long jump back to the setjmp of the routine that
// called it. Each routine that sets one holds only plain values, so the jump
// skips no destructor; the objects that own memory live in the callers, which
// libpng never jumps into.

#include <cstdio>

#include <png.h>

namespace tervok::png_support {

struct ErrorText {
    char text[160] = {};
};

inline void onError(png_structp png, png_const_charp message) {
    auto* error = static_cast<ErrorText*>(png_get_error_ptr(png));
    if (error != nullptr) {
        std::snprintf(error->text, sizeof error->text, "%s", message);
    }
    png_longjmp(png, 1);
}

// Warnings (an unknown chunk, a doubtful gamma) do not stop the program.
inline void onWarning(png_structp, png_const_charp) {}

} // namespace tervok::png_support
