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

// What tells one state of a file from the next where its contents are not
// read: its size, modification and change times and inode. A file that
// cannot be looked at (gone, say) has the stamp of none.
struct FileStamp {
    bool found = false;
    std::uintmax_t size = 0;
    std::int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0, changedNanoseconds = 0;
    std::uintmax_t device = 0, inode = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
FileStamp fileStamp(const char* name);

// The reason a file of `size` bytes is not read under `limit`, or "" where it is.
std::string tooLongReason(std::uintmax_t size, std::size_t limit);

} // namespace tervok
