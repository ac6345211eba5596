#pragma once
// A presented frame written to a file: FILE ending in .png as an indexed PNG
// with the program's palette, any other name as its 64,000 raw bytes (the
// palette indices, row by row).

#include <cstdint>
#include <string>

namespace tervok {

// Gives false, with no file left behind, where it cannot be written.
bool writeShotFile(const std::string& file, const std::uint8_t* frame);

} // namespace tervok
