#pragma once
// A file kept beside another for a while: made new, in the other's folder
// held open, read back and removed again through that folder (never by its
// path, which another program may have moved or filled meanwhile), on every
// way out of the scope that holds it, unless it is to be kept.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/file_calls.h"

namespace tervok {

class TemporaryCopy {
  public:
    TemporaryCopy() = default;
    ~TemporaryCopy();
    TemporaryCopy(const TemporaryCopy&) = delete;
    TemporaryCopy& operator=(const TemporaryCopy&) = delete;

    // Makes ".NAME.tervok-paint-XXXXXX" in the folder (a name that was never
    // there before) holding the bytes, with the attributes given. `shown` is
    // the folder as the file's path begins ("" for the current one). On
    // failure gives false with the reason, and nothing is left.
    bool create(int folder, const std::string& shown, const char* name,
                const KeptAttributes& keep, const std::uint8_t* data, std::size_t size,
                std::string& reason);

    // Reads it whole, through the folder, refusing more than `limit` bytes;
    // false with the reason.
    bool read(std::size_t limit, std::vector<std::uint8_t>& bytes, std::string& reason) const;

    // Leaves it where it is when the object goes.
    void keep() { kept_ = true; }

    // Its path, as the model's is given: relative where that one is.
    const std::string& path() const { return path_; }

  private:
    int folder_ = -1;
    std::string name_;
    std::string path_;
    bool kept_ = false;
};

} // namespace tervok
