/*
 * Formats a failure into the fixed text field, where vsnprintf cuts a message that is too long and
 * still ends it properly.
 */
#include "platform/system/file_problem.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace tervok {

void FileProblem::set(const char* format, ...) {
    std::va_list values;
    va_start(values, format);
    std::vsnprintf(text, sizeof text, format, values);
    va_end(values);
}

void FileProblem::setFailed(const char* step, const char* where, int error) {
    set("%s%s: %s", step, where, std::strerror(error));
}

} // namespace tervok
