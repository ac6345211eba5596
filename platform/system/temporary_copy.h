#pragma once
// A file kept beside another for a while: made new, in the other's folder,
// and removed again when the object goes, on every way out of the scope
// that holds it.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tervok {

class TemporaryCopy {
  public:
    TemporaryCopy() = default;
    ~TemporaryCopy();
    TemporaryCopy(const TemporaryCopy&) = delete;
    TemporaryCopy& operator=(const TemporaryCopy&) = delete;

    // Makes ".NAME.tervok-paint-XXXXXX" beside the file named `beside` (a
    // name that was never there before) holding the bytes. On failure gives
    // false with the reason, and nothing is left.
    bool create(const std::string& beside, const std::uint8_t* data, std::size_t size,
                std::string& reason);

    // Its name, as `beside` is named: relative where that one is.
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

} // namespace tervok
