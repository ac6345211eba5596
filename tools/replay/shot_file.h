#pragma once
// A presented frame written to a file: FILE ending in .png as an indexed PNG
// with the palette it is shown in, any other name as its 64,000 raw bytes (the
// palette indices, row by row).

#include <cstdint>
#include <string>

#include "machine/palette.h"

namespace tervok {

// Written as a model is saved: a new file beside it, synced, renamed over
// it. Gives false, with the reason, where it cannot be written, the old file
// then kept as it was and no new one left behind, and where it is the model
// file `model` (by any name), a folder or not a regular file.
bool writeShotFile(const std::string& file, const char* model, const std::uint8_t* frame,
                   const PaletteTable& palette, std::string& reason);

} // namespace tervok
