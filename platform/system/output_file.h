#pragma once
// Where the tools' output files go: written as the model is, a new file
// beside the target, synced and renamed over it, so that a failure leaves the
// old file byte for byte and no new one behind; or to standard output.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tervok {

// The name that stands for standard output.
bool isStandardOutput(const char* name);

// Writes the bytes to standard output for "-", into a FIFO of that name as
// a stream, else over the file of that name by the sound save. Any other
// name that is there and is not a regular file (a folder, a device, a
// socket) is refused and left as it is. On failure gives false with the
// reason in `reason`.
bool writeOutputFile(const char* name, const std::uint8_t* data, std::size_t size,
                     std::string& reason);

// Whether writing `name` would write over the model file `model`: the same
// name, or another that leads to the same file on disk (a path through
// another folder, a symbolic or a hard link). Gives the reason for the
// refusal in `reason`. Standard output is never the model.
bool isTheModelFile(const char* name, const char* model, std::string& reason);

} // namespace tervok
