// A replacement of a file by name never removes or writes through what is
// not a regular file.

#include "platform/system/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace tervok {
namespace {

namespace fs = std::filesystem;
using testing::entriesOf;
using testing::HangGuard;
using testing::makeFifo;
using testing::TempDir;

// The kind of what is at path, following no link.
mode_t kindAt(const std::string& path) {
    struct stat info;
    // A failed lstat gives 0, which is no file type, so a target that has vanished cannot match
    // the kind a case expects.
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// make puts the target at the path and returns false if it can't, with errno telling why. kind is
// what must still be there after the refusal, and the D in reason stands for the temporary folder,
// whose name is known only at run time.
struct TargetCase {
    const char* what;
    std::function<bool(const std::string& path)> make;
    mode_t kind;
    const char* reason;
};

TEST(ReplaceFile, RefusesATargetThatIsNoRegularFileAndLeavesItAsItIs) {
    const std::uint8_t data[] = {'P', 'N', 'G'};
    const std::vector<TargetCase> cases = {
        {"a named pipe", makeFifo, S_IFIFO,
         "out.png in D/ is no longer a file: it is a named pipe, not a file"},
        {"a folder", [](const std::string& p) { return fs::create_directory(p); }, S_IFDIR,
         "out.png in D/ is no longer a file: it is a folder"},
        {"a device node (made as root only)",
         [](const std::string& p) {
             return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
         },
         S_IFCHR, "out.png in D/ is no longer a file: it is a device, not a file"},
        {"a link to nothing",
         [](const std::string& p) { return ::symlink("elsewhere.png", p.c_str()) == 0; }, S_IFLNK,
         "it is a symbolic link to D/elsewhere.png, which is not there"},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("out.png");
        if (!c.make(path)) {
            std::printf("[ SKIPPED  ] %s: cannot be made here (%s); a device node needs root\n",
                        c.what, std::strerror(errno));
            // Goes on to the next case; GTEST_SKIP would return from the test and drop the
            // remaining ones.
            continue;
        }
        FileProblem problem;
        {
            // Opening a named pipe for writing can block until a reader comes, so a mistaken open
            // would hang rather than fail. The inner block limits the guard to this one call.
            HangGuard guard(5);
            EXPECT_FALSE(replaceFileSafely(path.c_str(), data, sizeof data, problem));
        }
        std::string reason = c.reason;
        // Only the first capital D is replaced, so a reason must not have another before its
        // folder.
        reason.replace(reason.find('D'), 1, dir.path());
        EXPECT_EQ(std::string(problem.text), reason);
        EXPECT_EQ(kindAt(path), c.kind);
        // A single entry means no temporary file was left behind and, for the link, that
        // elsewhere.png was not created through it.
        EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"out.png"});
    }
}

TEST(ReplaceFile, WritesANewFileAndReplacesARegularOne) {
    TempDir dir;
    const std::string path = dir.file("out.png");
    // The second content is shorter on purpose: writing over the old bytes without truncating
    // would leave 4, 5, 3.
    const std::uint8_t first[] = {1, 2, 3}, second[] = {4, 5};
    ASSERT_TRUE(replaceFileSafely(path.c_str(), first, sizeof first));
    ASSERT_TRUE(replaceFileSafely(path.c_str(), second, sizeof second));
    EXPECT_EQ(readBytes(path), (std::vector<std::uint8_t>{4, 5}));
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"out.png"});
}

} // namespace
} // namespace tervok
