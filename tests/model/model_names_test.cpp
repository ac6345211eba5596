// Model names as a hostile world hands them: only a regular file is read; a
// pipe, a device, a socket, a folder, an unreadable file, a link loop or a
// missing file is refused at once with its reason, nothing read or written.

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/model_file.h"
#include "tests/support/print_load.h"
#include "tests/model/model_fixture.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/test_support.h"

namespace tervok {
namespace {

namespace fs = std::filesystem;
using testing::entriesOf;
using testing::HangGuard;
using testing::makeFifo;
using testing::TempDir;

// A socket's name stays in its folder after the socket is closed.
bool bindSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// Reads as another user would where this process is root (root reads any
// file whatever its bits), as itself otherwise.
class UnprivilegedRead {
  public:
    UnprivilegedRead() {
        if (::geteuid() == 0) {
            dropped_ = ::seteuid(65534) == 0;
        }
    }
    ~UnprivilegedRead() {
        if (dropped_) {
            [[maybe_unused]] int restored = ::seteuid(0);
        }
    }
    // Whether the bits of a file decide what this process may read.
    bool bitsCount() const { return dropped_ || ::geteuid() != 0; }

  private:
    bool dropped_ = false;
};

struct NameCase {
    const char* what;
    // Makes the name in the folder; gives false where this machine cannot.
    std::function<bool(const std::string& path)> make;
    const char* reason;
};

const std::vector<NameCase>& nameCases() {
    static const std::vector<NameCase> cases = {
        {"a named pipe", makeFifo, "it is a named pipe, not a file"},
        {"a device that never ends",
         [](const std::string& path) { return ::symlink("/dev/zero", path.c_str()) == 0; },
         "it is a device, not a file"},
        {"a socket", bindSocket, "it is a socket, not a file"},
        {"a folder", [](const std::string& path) { return fs::create_directory(path); },
         "it is a folder"},
        {"a folder named with its slash",
         [](const std::string& path) { return fs::create_directory(path); }, "it is a folder"},
        {"an unreadable file",
         [](const std::string& path) {
             return writeBytes(path, {1, 2, 3}) && ::chmod(path.c_str(), 0) == 0;
         },
         "Permission denied"},
        {"a link loop",
         [](const std::string& path) {
             return ::symlink((path + ".b").c_str(), path.c_str()) == 0 &&
                    ::symlink(path.c_str(), (path + ".b").c_str()) == 0;
         },
         "Too many levels of symbolic links"},
        {"a link to nothing",
         [](const std::string& path) {
             return ::symlink((path + ".gone").c_str(), path.c_str()) == 0;
         },
         "No such file or directory"},
        {"a missing file", [](const std::string&) { return true; }, "No such file or directory"},
    };
    return cases;
}

TEST(ModelNames, EachOneThatIsNoRegularFileIsRefusedAtOnceWithItsReason) {
    for (const NameCase& c : nameCases()) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // Others may look into the folder: the unreadable file is judged by
        // its own bits.
        ::chmod(dir.path().c_str(), 0755);
        std::string path = dir.file("model.mdl");
        ASSERT_TRUE(c.make(path)) << std::strerror(errno);
        if (std::string(c.what).ends_with("slash")) {
            path += "/";
        }
        const std::vector<std::string> before = entriesOf(dir.path());
        auto image = std::make_unique<ModelImage>();
        testing::setFileName(*image, path);
        HeadlessPlatform platform;
        image->bytes[0] = 0x5A;
        {
            HangGuard guard(5);
            UnprivilegedRead as;
            if (!as.bitsCount() && std::string(c.reason) == "Permission denied") {
                std::printf("[ SKIPPED  ] %s: root reads any file, and cannot act as another "
                            "user here\n",
                            c.what);
                continue;
            }
            EXPECT_EQ(testing::loadAndPrint(*image, platform), LoadOutcome::NotFound);
        }
        EXPECT_EQ(platform.consoleOutput,
                  "Cannot find " + path + "\n  " + std::string(c.reason) + "\n");
        EXPECT_EQ(image->modelFileSize, 0);
        EXPECT_EQ(image->bytes[0], 0x5A) << "nothing is read";
        EXPECT_EQ(entriesOf(dir.path()), before) << "nothing is written";
    }
}

TEST(ModelNames, ANamedPipeWithAWriterBehindItIsRefusedAndStaysAPipe) {
    TempDir dir;
    const std::string path = dir.file("model.mdl");
    ASSERT_TRUE(makeFifo(path));
    // A writer already waiting: an open for reading would succeed at once.
    const int writer = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "IDPO", 4), 4);
    auto image = std::make_unique<ModelImage>();
    testing::setFileName(*image, path);
    HeadlessPlatform platform;
    {
        HangGuard guard(5);
        EXPECT_EQ(testing::loadAndPrint(*image, platform), LoadOutcome::NotFound);
        EXPECT_FALSE(testing::saveAndPrint(*image, platform));
    }
    ::close(writer);
    struct stat info;
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"model.mdl"});
}

} // namespace
} // namespace tervok
