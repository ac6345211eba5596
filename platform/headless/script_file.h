#pragma once
// Reading a replay script: a regular file or a pipe (a shell's <(...) hands
// over one), of bounded size, and nothing else; a folder or a device is
// refused before a byte is read, so no name can make the tool hang or take
// all the memory there is.

#include <cstddef>
#include <string>

namespace tervok {

// 16 MB: far more than any session a person or a test writes.
inline constexpr std::size_t MaxScriptBytes = 16u * 1024 * 1024;

// Reads the whole script at path into text. Gives false, with one line
// naming the script and the reason (no line break), for a script that is
// not a regular file or a pipe, cannot be read, or is longer than
// MaxScriptBytes.
bool readScriptFile(const char* path, std::string& text, std::string& error);

} // namespace tervok
