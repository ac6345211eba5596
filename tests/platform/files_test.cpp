// Whole-file reads where the system gives no size beforehand: the store's
// limit still holds.

#include "platform/system/files.h"

#include <algorithm>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace tervok {
namespace {

// A pipe holding `size` bytes, its writing end closed, named by its reading end.
class FilledPipe {
  public:
    explicit FilledPipe(std::size_t size) {
        EXPECT_EQ(::pipe(ends_), 0);
        const std::vector<std::uint8_t> bytes(size, 0xAB);
        EXPECT_EQ(::write(ends_[1], bytes.data(), size), ssize_t(size));
        ::close(ends_[1]);
    }
    ~FilledPipe() { ::close(ends_[0]); }
    std::string name() const { return "/proc/self/fd/" + std::to_string(ends_[0]); }

  private:
    int ends_[2] = {-1, -1};
};

TEST(ReadWholeFile, ReadsAFileWithoutASizeUpToTheCapacity) {
    for (std::size_t size : {std::size_t(0), std::size_t(99), std::size_t(100)}) {
        FilledPipe pipe(size);
        std::uint8_t dest[100] = {};
        std::size_t bytesRead = 12345;
        EXPECT_EQ(readWholeFile(pipe.name().c_str(), dest, sizeof dest, bytesRead), ReadResult::Ok);
        EXPECT_EQ(bytesRead, size);
        EXPECT_EQ(std::count(dest, dest + sizeof dest, 0xAB), std::ptrdiff_t(size));
    }
}

TEST(ReadWholeFile, RefusesOneByteMoreLeavingNoneOfItInDest) {
    FilledPipe pipe(101);
    std::uint8_t dest[100] = {};
    std::size_t bytesRead = 12345;
    EXPECT_EQ(readWholeFile(pipe.name().c_str(), dest, sizeof dest, bytesRead),
              ReadResult::TooLarge);
    EXPECT_EQ(bytesRead, 0u);
    EXPECT_EQ(std::count(dest, dest + sizeof dest, 0), 100);
}

} // namespace
} // namespace tervok
