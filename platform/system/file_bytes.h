#pragma once
// A whole file read into memory for the tools, which take models of any size:
// only a regular file is read, and it is opened so that a FIFO or a device
// cannot make the read wait for ever.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tervok {

// Reads the regular file whole into bytes. A file longer than `limit` bytes
// is refused without being read. On failure gives false with the reason in
// `reason` ("it is a folder", "No such file or directory", ...); the name is
// for the caller to add.
bool readFileBytes(const char* name, std::size_t limit, std::vector<std::uint8_t>& bytes,
                   std::string& reason);

// The reason a file of `size` bytes is not read under `limit`, or "" where it is.
std::string tooLongReason(std::uintmax_t size, std::size_t limit);

} // namespace tervok
