#pragma once
// Files: whole files read, and replaced so that each is at every moment
// either the old or the new file.

#include <cstddef>
#include <cstdint>

namespace tervok {

enum class ReadResult {
    Ok,
    CannotOpen, // no such file, or it cannot be read
    TooLarge,   // longer than the store: nothing was read
};

class Files {
public:
    virtual ~Files() = default;

    // Reads a whole file into dest; replaceFile gives false, with the
    // original untouched, on any failure.
    virtual ReadResult readFile(const char* name, std::uint8_t* dest, std::size_t capacity,
                                std::size_t& bytesRead) = 0;
    virtual bool replaceFile(const char* name, const std::uint8_t* data, std::size_t size) = 0;

    // The model file: read as readFile reads, and held where the read found it
    // (its folder and its final name, past any symbolic links), so that
    // writeModel replaces that file and no other, whatever has been put in
    // its name's way since. Files without such a hold read and replace by
    // name.
    virtual ReadResult readModel(const char* name, std::uint8_t* dest, std::size_t capacity,
                                 std::size_t& bytesRead) {
        return readFile(name, dest, capacity, bytesRead);
    }
    virtual bool writeModel(const char* name, const std::uint8_t* data, std::size_t size) {
        return replaceFile(name, data, size);
    }
    // Why the last failed read or write of a file failed: the step and the
    // system's reason, e.g. "it is a folder" or "cannot create a file in ro/:
    // Permission denied"; "" where it cannot be told.
    virtual const char* fileProblem() { return ""; }
};

} // namespace tervok
