#pragma once
// printf-style formatting into a std::string, for the tool's messages.

#include <cstdarg>
#include <cstdio>
#include <string>

#include "model/printable_text.h"

namespace tervok {

__attribute__((format(printf, 1, 2))) inline std::string format(const char* pattern, ...) {
    std::va_list values;
    va_start(values, pattern);
    std::va_list again;
    va_copy(again, values);
    const int length = std::vsnprintf(nullptr, 0, pattern, values);
    va_end(values);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    std::vsnprintf(text.data(), text.size() + 1, pattern, again);
    va_end(again);
    return text;
}

// A file name as a message may show it: control characters escaped, so
// that a line break or an escape sequence in a name cannot split the one
// line or reach the terminal.
inline std::string shownName(const char* name) {
    std::string shown(4 * std::char_traits<char>::length(name) + 1, '\0');
    printable(name, shown.data(), shown.size());
    shown.resize(std::char_traits<char>::length(shown.c_str()));
    return shown;
}

} // namespace tervok
