// Loading the model file whole and saving it back safely: the messages, the
// store's limit, and a save that fails in any step leaving the file as it was.

#include "model/model_file.h"
#include "tests/support/print_load.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "tests/model/model_fixture.h"
#include "tests/support/test_platform.h"
#include "platform/system/file_calls.h"
#include "tests/support/test_support.h"

namespace tervok {
namespace {

namespace fs = std::filesystem;
using testing::entriesOf;
using testing::TempDir;

// A model file padded with a trailer to the given length.
std::vector<std::uint8_t> modelOfSize(std::size_t size) {
    // The padding depends on its position, so lost or shifted bytes show in a comparison: the byte
    // at 1000 is 7003 mod 256 = 91.
    std::vector<std::uint8_t> bytes = buildMdl(simpleModel(16, 8));
    for (std::size_t i = bytes.size(); i < size; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(i * 7 + 3));
    }
    // Matters only for a size below the bare model's length: the loop then adds nothing and the
    // model is cut.
    bytes.resize(size);
    return bytes;
}

// The mask keeps the set-user-ID, set-group-ID and sticky bits beside the nine rwx bits. A failed
// stat gives ~0u, which no masked mode can equal.
unsigned permissionsOf(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : ~0u;
}

// A small file system of its own, where the machine allows one (as root).
class TmpfsMount {
  public:
    // A refused mount is no error here: the folder stays an ordinary one and mounted() tells the
    // test to skip.
    TmpfsMount(const std::string& dir, const char* options) : dir_(dir), options_(options) {
        fs::create_directory(dir_);
        // TERVOK_REQUIRE_MOUNT prints the errno this call leaves, so the macro belongs directly
        // after the constructor.
        mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, options_) == 0;
    }
    ~TmpfsMount() {
        // MNT_DETACH takes the mount out of the tree even while something still uses it. As a
        // local of the test body, the mount goes before the fixture's dir that contains it.
        if (mounted_) {
            ::umount2(dir_.c_str(), MNT_DETACH);
        }
    }
    bool mounted() const { return mounted_; }
    // Call this after the model is placed, for nothing can be written afterwards. On false, errno
    // holds the reason.
    bool makeReadOnly() {
        return ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, options_) == 0;
    }

  private:
    std::string dir_;
    // The pointer is kept, not the text, and makeReadOnly reads it again: the options must outlive
    // the mount, as string literals do.
    const char* options_;
    bool mounted_ = false;
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, which has
// to be the test body. The do-while makes it one statement.
#define TERVOK_REQUIRE_MOUNT(mount)                                                                \
    do {                                                                                           \
        if (!(mount).mounted())                                                                    \
            GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): "                       \
                         << std::strerror(errno);                                                  \
    } while (0)

// googletest builds a new fixture for each test, so the folder, console text and image are not
// shared between tests. Within a test they persist, and several tests load into the same image
// repeatedly.
class ModelFileTest : public ::testing::Test {
  protected:
    // Writes bytes as `name` in the scratch folder and names the image after it.
    std::string place(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // The name may include a subfolder, such as "ro/model.mdl", which must exist by then.
        // Nothing is loaded here: the image only gets its name.
        std::string path = testing::writeFixture(dir, name, bytes);
        testing::setFileName(*image, path);
        return path;
    }

    TempDir dir;
    TestPlatform platform;
    std::unique_ptr<ModelImage> image = std::make_unique<ModelImage>();
};

TEST_F(ModelFileTest, LoadThenSaveWritesTheSameBytes) {
    // The bare model and a file that fills the store to its last byte, the largest size accepted
    // without --large.
    for (std::size_t size : {buildMdl(simpleModel(16, 8)).size(), ModelStoreBytes}) {
        const std::vector<std::uint8_t> bytes = modelOfSize(size);
        const std::string path = place("model.mdl", bytes);
        // The exact comparison below is for this round alone; it also shows that a successful load
        // prints nothing.
        platform.consoleOutput.clear();

        ASSERT_EQ(testing::loadAndPrint(*image, platform), LoadOutcome::Loaded) << size;
        EXPECT_EQ(image->modelFileSize, std::int32_t(size));
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), image->bytes));
        ASSERT_TRUE(testing::saveAndPrint(*image, platform));

        EXPECT_EQ(platform.consoleOutput, "Saved " + path + "\n");
        EXPECT_EQ(readBytes(path), bytes) << size;
        // The whole listing is compared, so a temporary file left by the save would fail the test.
        EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"model.mdl"});
    }
}

// Given no words for where else its skins can be worked on, the model names
// no other program.
TEST_F(ModelFileTest, RefusesAFileLongerThanTheStoreWithoutReadingIt) {
    // One byte past the limit: 409,601 against 409,600.
    const std::vector<std::uint8_t> bytes = modelOfSize(ModelStoreBytes + 1);
    const std::string path = place("big.mdl", bytes);

    EXPECT_EQ(testing::loadAndPrint(*image, platform), LoadOutcome::TooLarge);
    EXPECT_EQ(platform.consoleOutput, "Cannot open " + path +
                                          ": 409601 bytes, more than the 409600 it can hold\n"
                                          "  tervok --large opens it\n");
    EXPECT_EQ(image->modelFileSize, 0);
    // The store is still all zero, so not even the part that would have fitted was read.
    EXPECT_TRUE(std::all_of(image->bytes, image->bytes + ModelStoreBytes,
                            [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(readBytes(path), bytes);
}

TEST_F(ModelFileTest, ARefusedLongFileNamesTheToolsTheProgramGives) {
    const std::string path = place("big.mdl", modelOfSize(ModelStoreBytes + 1));
    // The words go straight after the number in the message, hence the leading space.
    image->skinsElsewhere = " (the page's tools can still export and import its skins)";

    EXPECT_EQ(testing::loadAndPrint(*image, platform), LoadOutcome::TooLarge);
    EXPECT_EQ(platform.consoleOutput,
              "Cannot open " + path +
                  ": 409601 bytes, more than the 409600 it can hold"
                  " (the page's tools can still export and import its skins)\n"
                  "  tervok --large opens it\n");
}

// Under --large the store is as large as the file, up to 16 MB, and zero
// beyond it; a larger file is refused as before, with no word of --large.
TEST_F(ModelFileTest, UnderLargeTheStoreHoldsTheFileUpToSixteenMegabytes) {
    // The limits have to be in place before the load, which is where the size is judged.
    image->limits = LargeLimits;
    // One byte past the ordinary limit, a size between, and exactly the large limit of 16,777,216
    // bytes.
    for (std::size_t size : {ModelStoreBytes + 1, std::size_t{546260}, LargeLimits.storeBytes}) {
        const std::vector<std::uint8_t> bytes = modelOfSize(size);
        const std::string path = place("model.mdl", bytes);
        ASSERT_EQ(testing::loadAndPrint(*image, platform), LoadOutcome::Loaded) << size;
        EXPECT_EQ(image->modelFileSize, std::int32_t(size));
        EXPECT_GE(image->capacity, size);
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), image->bytes)) << size;
        // The capacity may exceed the file's size, and whatever lies between must be zero. Where
        // the two are equal the range is empty and the check holds trivially.
        EXPECT_TRUE(std::all_of(image->bytes + size, image->bytes + image->capacity,
                                [](std::uint8_t b) { return b == 0; }));
        ASSERT_TRUE(testing::saveAndPrint(*image, platform)) << size;
        EXPECT_EQ(readBytes(path), bytes) << size;
        platform.consoleOutput.clear();
    }
    const std::string path = place("huge.mdl", modelOfSize(LargeLimits.storeBytes + 1));
    EXPECT_EQ(testing::loadAndPrint(*image, platform), LoadOutcome::TooLarge);
    EXPECT_EQ(platform.consoleOutput, "Cannot open " + path +
                                          ": 16777217 bytes, more than the 16777216 it can hold\n");
}

TEST_F(ModelFileTest, ClearsTheStoreBeyondAShorterFile) {
    // The longer model goes first into the same image, so bytes 1000 to 4999 hold old data that
    // the second load has to clear.
    place("long.mdl", modelOfSize(5000));
    ASSERT_EQ(testing::loadAndPrint(*image, platform), LoadOutcome::Loaded);
    const std::vector<std::uint8_t> shorter = modelOfSize(1000);
    place("short.mdl", shorter);
    ASSERT_EQ(testing::loadAndPrint(*image, platform), LoadOutcome::Loaded);
    EXPECT_EQ(image->modelFileSize, 1000);
    EXPECT_TRUE(std::all_of(image->bytes + 1000, image->bytes + ModelStoreBytes,
                            [](std::uint8_t b) { return b == 0; }));
}

TEST_F(ModelFileTest, PrintsTheWholeOfTheLongestName) {
    // Folder, slash and filler make exactly 4095 characters: with a folder of 20, the filler is
    // 4095 - 20 - 1 = 4074. A single name that long is past what Linux file systems take, so the
    // calls fail with "File name too long".
    const std::string name = dir.path() + "/" + std::string(4095 - dir.path().size() - 1, 'n');
    testing::setFileName(*image, name);
    // The name must have been kept whole, or the messages below would be compared with a cut one.
    ASSERT_EQ(std::strlen(image->modelFileName), 4095u);
    EXPECT_EQ(testing::loadAndPrint(*image, platform), LoadOutcome::NotFound);
    // The load found no model, so a size is set by hand to give the save something to write.
    image->modelFileSize = 10;
    EXPECT_FALSE(testing::saveAndPrint(*image, platform));
    // The console is not cleared in between: the load's message and the save's stand one after the
    // other.
    EXPECT_EQ(platform.consoleOutput, "Cannot find " + name +
                                          "\n  File name too long\nError saving file. " + name +
                                          "\n  File name too long\n");
}

TEST_F(ModelFileTest, SavesThroughSymbolicLinksToTheFileTheyNameAndKeepsThem) {
    const std::vector<std::uint8_t> bytes = modelOfSize(3000);
    const std::string real = testing::writeFixture(dir, "real.mdl", bytes);
    ::chmod(real.c_str(), 0640);
    fs::create_directory(dir.file("links"));
    // A relative target counts from the folder of the link itself, so second.mdl leads to
    // links/first.mdl and from there to real.mdl one folder up.
    fs::create_symlink("../real.mdl", dir.file("links/first.mdl"));
    fs::create_symlink("first.mdl", dir.file("links/second.mdl"));
    testing::setFileName(*image, dir.file("links/second.mdl"));
    ASSERT_EQ(testing::loadAndPrint(*image, platform), LoadOutcome::Loaded);
    // The flipped byte differs from the one on disk, so a save that wrote nothing, or wrote
    // elsewhere, would be noticed.
    image->bytes[100] ^= 0xFF;

    ASSERT_TRUE(testing::saveAndPrint(*image, platform));
    std::vector<std::uint8_t> expected = bytes;
    expected[100] ^= 0xFF;
    EXPECT_EQ(readBytes(real), expected);
    // read_symlink gives the stored target text and throws if the path is no longer a link, so a
    // save that replaced a link with a file fails here.
    EXPECT_EQ(fs::read_symlink(dir.file("links/first.mdl")), "../real.mdl");
    EXPECT_EQ(fs::read_symlink(dir.file("links/second.mdl")), "first.mdl");
    EXPECT_EQ(permissionsOf(real), 0640u);
    // Both folders are listed, since a leftover new file could lie beside the real file or beside
    // the links.
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"links", "real.mdl"}));
    EXPECT_EQ(entriesOf(dir.file("links")), (std::vector<std::string>{"first.mdl", "second.mdl"}));
}

TEST_F(ModelFileTest, KeepsThePermissionBits) {
    // Each mode lets the owner read and write, which the load and the next round's place need.
    // 04755 adds the set-user-ID bit, beyond the usual nine.
    for (unsigned mode : {0600u, 0644u, 0751u, 04755u}) {
        const std::string path = place("model.mdl", modelOfSize(2000));
        // Set after the file is written, because a write can clear the set-user-ID bit.
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_EQ(testing::loadAndPrint(*image, platform), LoadOutcome::Loaded);
        ASSERT_TRUE(testing::saveAndPrint(*image, platform)) << std::oct << mode;
        EXPECT_EQ(permissionsOf(path), mode) << std::oct << mode;
        ::chmod(path.c_str(), 0644);
    }
}

TEST_F(ModelFileTest, SaveCreatesAFileRemovedSinceTheLoad) {
    const std::vector<std::uint8_t> bytes = modelOfSize(2000);
    const std::string path = place("model.mdl", bytes);
    ASSERT_EQ(testing::loadAndPrint(*image, platform), LoadOutcome::Loaded);
    // The store is now the only copy of the model, so the save has no old file to replace or to
    // take permission bits from.
    fs::remove(path);
    ASSERT_TRUE(testing::saveAndPrint(*image, platform));
    EXPECT_EQ(readBytes(path), bytes);
}

// A failed save: its message and reason, the original byte for byte, nothing
// left behind.
void expectFailedSave(const ModelImage& image, TestPlatform& platform,
                      const std::vector<std::uint8_t>& original, const std::string& folder,
                      const std::string& reason, const char* what) {
    // Callers change a byte of the store first; otherwise a file that was overwritten after all
    // would still equal the original.
    platform.consoleOutput.clear();
    EXPECT_FALSE(testing::saveAndPrint(image, platform)) << what;
    EXPECT_EQ(platform.consoleOutput,
              std::string("Error saving file. ") + image.modelFileName + "\n  " + reason + "\n")
        << what;
    EXPECT_EQ(readBytes(image.modelFileName), original) << what;
    // This needs a folder that holds nothing but model.mdl, so each caller gives the model's own
    // folder.
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"model.mdl"}) << what;
}

TEST_F(ModelFileTest, FailsInAReadOnlyFolder) {
    // A read-only file system also stops root, whom a folder's permission bits would not, and the
    // mount needs root.
    TmpfsMount mount(dir.file("ro"), "size=1m");
    TERVOK_REQUIRE_MOUNT(mount);
    const std::vector<std::uint8_t> bytes = modelOfSize(3000);
    place("ro/model.mdl", bytes);
    ASSERT_EQ(testing::loadAndPrint(*image, platform), LoadOutcome::Loaded);
    ASSERT_TRUE(mount.makeReadOnly()) << std::strerror(errno);
    image->bytes[200] ^= 0xFF;
    expectFailedSave(*image, platform, bytes, dir.file("ro"),
                     "cannot create a file in " + dir.file("ro/") + ": Read-only file system",
                     "read-only folder");
}

TEST_F(ModelFileTest, FailsOnAFullDisk) {
    // Room for the file, not for a second copy beside it.
    TmpfsMount mount(dir.file("small"), "size=64k");
    TERVOK_REQUIRE_MOUNT(mount);
    // With 4096-byte pages the file takes 10 pages, 40,960 of the 65,536 bytes. The 24,576 left
    // let the new file be created and begun but not finished.
    const std::vector<std::uint8_t> bytes = modelOfSize(40000);
    place("small/model.mdl", bytes);
    ASSERT_EQ(testing::loadAndPrint(*image, platform), LoadOutcome::Loaded);
    image->bytes[200] ^= 0xFF;
    expectFailedSave(*image, platform, bytes, dir.file("small"),
                     "cannot write the new file in " + dir.file("small/") +
                         ": No space left on device",
                     "full disk");
}

struct InjectedFault {
    const char* what;
    // A plain function pointer, so the lambdas capture nothing. Each replaces one call and leaves
    // the others real, which lets the save run up to that step.
    void (*inject)(FileCalls&);
    // The capital F stands for the folder, known only at run time; the test puts the path in its
    // place.
    const char* reason; // after the model's folder
};

// The fakes set errno and then yield -1 through the comma operator, as a failing system call
// would. The write that returns 0 sets no errno, yet is expected to be reported as a full disk.
const InjectedFault InjectedFaults[] = {
    {"cannot create the new file",
     [](FileCalls& c) { c.create = [](int, const char*) { return errno = EACCES, -1; }; },
     "cannot create a file in F: Permission denied"},
    {"the disk fills at once",
     [](FileCalls& c) {
         c.write = [](int, const void*, std::size_t) -> ssize_t { return errno = ENOSPC, -1; };
     },
     "cannot write the new file in F: No space left on device"},
    {"the disk fills part way",
     [](FileCalls& c) {
         c.write = [](int fd, const void* data, std::size_t size) -> ssize_t {
             // Really stores 1000 bytes while more than that is asked for, then fails. If the save
             // offers all that remains each time, 5000 bytes get four good writes and fail on the
             // last 1000.
             return size > 1000 ? ::write(fd, data, 1000) : (errno = ENOSPC, -1);
         };
     },
     "cannot write the new file in F: No space left on device"},
    {"a write that stores nothing",
     [](FileCalls& c) { c.write = [](int, const void*, std::size_t) -> ssize_t { return 0; }; },
     "cannot write the new file in F: No space left on device"},
    {"the sync fails", [](FileCalls& c) { c.sync = [](int) { return errno = EIO, -1; }; },
     "cannot sync the new file in F: Input/output error"},
    {"the permission bits cannot be set",
     [](FileCalls& c) { c.changeMode = [](int, mode_t) { return errno = EPERM, -1; }; },
     "cannot set the permission bits of the new file in F: Operation not permitted"},
    {"the close reports a late write error",
     [](FileCalls& c) { c.close = [](int fd) { return ::close(fd), errno = EIO, -1; }; },
     "cannot close the new file in F: Input/output error"},
    {"the rename fails",
     [](FileCalls& c) {
         // The new file can be complete by now and must still be removed, as expectFailedSave
         // accepts only model.mdl in the folder.
         c.rename = [](int, const char*, const char*) { return errno = EXDEV, -1; };
     },
     "cannot put the new file in place of model.mdl in F: Invalid cross-device link"},
};

TEST_F(ModelFileTest, AnyFailingStepLeavesTheOriginal) {
    const std::vector<std::uint8_t> bytes = modelOfSize(5000);
    place("model.mdl", bytes);
    ASSERT_EQ(testing::loadAndPrint(*image, platform), LoadOutcome::Loaded);
    // One change serves all the rounds: a failed save leaves the store alone and nothing is loaded
    // again.
    image->bytes[300] ^= 0xFF;
    for (const InjectedFault& fault : InjectedFaults) {
        // Starts from the real calls each time, so that one round's fault does not carry over into
        // the next.
        FileCalls calls = systemFileCalls();
        fault.inject(calls);
        platform.files.calls = calls;
        std::string reason = fault.reason;
        // The search is case-sensitive and no reason has another capital F before the placeholder,
        // so the "f" of "file" is not hit.
        reason.replace(reason.find('F'), 1, dir.path() + "/");
        expectFailedSave(*image, platform, bytes, dir.path(), reason, fault.what);
    }
}

TEST_F(ModelFileTest, ShortWritesStillSaveTheWholeFile) {
    const std::vector<std::uint8_t> bytes = modelOfSize(5000);
    const std::string path = place("model.mdl", bytes);
    ASSERT_EQ(testing::loadAndPrint(*image, platform), LoadOutcome::Loaded);
    FileCalls calls = systemFileCalls();
    calls.write = [](int fd, const void* data, std::size_t size) -> ssize_t {
        // Returns the count really written, so the save has to go on from there. Offered all that
        // remains each time, 5000 bytes take 16 writes: 15 of 333 make 4995, and the last brings
        // 5.
        return ::write(fd, data, std::min<std::size_t>(size, 333));
    };
    // Put in place after the load, so the short writes affect just the save.
    platform.files.calls = calls;
    ASSERT_TRUE(testing::saveAndPrint(*image, platform));
    EXPECT_EQ(readBytes(path), bytes);
}

} // namespace
} // namespace tervok
