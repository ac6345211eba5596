// The save writes where the load read, whatever is put in the name's way
// since: a symbolic link planted over the model between its load and its
// save (by another user in a shared sticky folder, where the machine allows
// one) is replaced by the saved model, never followed; and a path of any
// length that loads also saves.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/model_file.h"
#include "tests/support/print_load.h"
#include "tests/support/test_platform.h"
#include "tests/support/test_support.h"

namespace tervok {
namespace {

namespace fs = std::filesystem;
using testing::entriesOf;
using testing::TempDir;

constexpr uid_t OtherUser = 65534; // nobody

void nameImage(ModelImage& image, const std::string& name) {
    ASSERT_LT(name.size(), sizeof image.modelFileName);
    std::memset(image.modelFileName, 0, sizeof image.modelFileName);
    std::memcpy(image.modelFileName, name.data(), name.size());
}

std::vector<std::uint8_t> sampleModel() {
    return readBytes(testing::sourceDir() + "/samples/sample.mdl");
}

struct Planter {
    bool asOtherUser;
    bool hardLink; // a second name of the target's own file, not a symbolic link
};

// Puts a link to target in place of the model, in one rename, as an attacker
// would: there is no moment without a file of that name.
bool plantLink(const std::string& folder, const std::string& target, Planter planter) {
    const std::string staged = folder + "/.staged";
    const int made = planter.hardLink ? ::link(target.c_str(), staged.c_str())
                                      : ::symlink(target.c_str(), staged.c_str());
    return made == 0 && ::rename(staged.c_str(), (folder + "/m.mdl").c_str()) == 0;
}

// The same, done by another user in a child process.
bool plantLinkAsOtherUser(const std::string& folder, const std::string& target, Planter planter) {
    const pid_t child = ::fork();
    if (child == 0) {
        const bool ok = ::setgid(OtherUser) == 0 && ::setuid(OtherUser) == 0 &&
                        plantLink(folder, target, planter);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

void expectLinkReplaced(Planter planter) {
    TempDir dir;
    // Others may pass through to the shared folder, sticky and open to all,
    // as /tmp is.
    ::chmod(dir.path().c_str(), 0755);
    const std::string shared = dir.file("shared");
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    const std::string secret = testing::writeFixture(dir, "secret", {'r', 'o', 'o', 't'});
    ::chmod(secret.c_str(), 0600);
    const std::string model = shared + "/m.mdl";
    ASSERT_TRUE(writeBytes(model, sampleModel()));
    ::chmod(model.c_str(), 0644);
    if (planter.asOtherUser) {
        // The model is the other user's own: in a sticky folder only its
        // owner may put something else in its place.
        ASSERT_EQ(::chown(model.c_str(), OtherUser, OtherUser), 0);
    }

    auto image = std::make_unique<ModelImage>();
    nameImage(*image, model);
    TestPlatform platform;
    ASSERT_EQ(testing::loadAndPrint(*image, platform), LoadOutcome::Loaded);
    image->bytes[100] ^= 0xFF;
    ASSERT_TRUE(planter.asOtherUser ? plantLinkAsOtherUser(shared, secret, planter)
                                    : plantLink(shared, secret, planter))
        << std::strerror(errno);
    ASSERT_TRUE(planter.hardLink || fs::is_symlink(model));

    ASSERT_TRUE(testing::saveAndPrint(*image, platform)) << platform.consoleOutput;
    EXPECT_EQ(readBytes(secret), (std::vector<std::uint8_t>{'r', 'o', 'o', 't'}));
    EXPECT_FALSE(fs::is_symlink(model));
    EXPECT_EQ(readBytes(model),
              std::vector<std::uint8_t>(image->bytes, image->bytes + image->modelFileSize));
    struct stat saved;
    ASSERT_EQ(::lstat(model.c_str(), &saved), 0);
    // The model's own bits and owner, not those of the file put in its place.
    EXPECT_EQ(saved.st_mode & 07777, 0644u);
    EXPECT_EQ(saved.st_uid, planter.asOtherUser ? OtherUser : ::geteuid());
    EXPECT_EQ(entriesOf(shared), std::vector<std::string>{"m.mdl"});
}

TEST(PlantedLink, ByThisProcessIsReplacedByTheSavedModelAndItsTargetIsUntouched) {
    expectLinkReplaced({false, false});
}

TEST(PlantedLink, AHardLinkToAnotherFileIsReplacedAndThatFileIsUntouched) {
    expectLinkReplaced({false, true});
}

TEST(PlantedLink, ByAnotherUserIsReplacedByTheSavedModelAndItsTargetIsUntouched) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a second user plants the link only where the test runs as root";
    }
    expectLinkReplaced({true, false});
}

// A path of 4,094 bytes: folders of 200 characters down to a file whose name
// fills the rest.
std::string longPath(const TempDir& dir) {
    std::string path = dir.path();
    while (4094 - path.size() > 201 + 50) {
        path += "/" + std::string(200, 'd');
    }
    fs::create_directories(path);
    return path + "/" + std::string(4094 - path.size() - 1, 'm');
}

TEST(LongPath, OfFourThousandAndNinetyFourBytesLoadsAndSaves) {
    TempDir dir;
    const std::string path = longPath(dir);
    ASSERT_EQ(path.size(), 4094u);
    const std::vector<std::uint8_t> bytes = sampleModel();
    ASSERT_TRUE(writeBytes(path, bytes));
    auto image = std::make_unique<ModelImage>();
    nameImage(*image, path);
    TestPlatform platform;
    ASSERT_EQ(testing::loadAndPrint(*image, platform), LoadOutcome::Loaded) << platform.consoleOutput;
    image->bytes[200] ^= 0xFF;
    ASSERT_TRUE(testing::saveAndPrint(*image, platform)) << platform.consoleOutput;
    std::vector<std::uint8_t> expected = bytes;
    expected[200] ^= 0xFF;
    EXPECT_EQ(readBytes(path), expected);
    EXPECT_EQ(platform.consoleOutput, "Saved " + path + "\n");
}

} // namespace
} // namespace tervok
