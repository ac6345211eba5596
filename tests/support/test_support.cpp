/*
 * Gives tests their surroundings: a scratch folder that lives as long as its TempDir, fixtures
 * written into it, sorted listings to compare, and a time limit on calls that might block.
 * Environment variables decide whether large runs and CI rules apply and where the shared models
 * are. A folder or fixture that cannot be made throws, so a test does not go on without it, while
 * the clean-up ignores errors.
 */
#include "tests/support/test_support.h"

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <stdexcept>

namespace tervok::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "tervok-test-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    if (made == nullptr) {
        throw std::runtime_error("cannot make a scratch folder");
    }
    path_ = made;
}

TempDir::~TempDir() {
    // Handed to the filesystem calls below so that they report a failure here instead of throwing
    // it out of a destructor.
    std::error_code ignored;
    // A test may leave a folder read-only; give the write bits back first.
    for (auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
        // is_directory follows links, so without the second test a link would get the folder it
        // points to changed, perhaps one outside the scratch folder.
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::string sourceDir() { return TERVOK_SOURCE_DIR; }

bool largeRuns() {
    const char* large = std::getenv("TERVOK_TEST_LARGE");
    return large != nullptr && std::string(large) == "1";
}

std::string sharedModelsDir() {
    // TERVOK_SHARED_MODELS names the folder where a checkout has no
    // ../shared/models beside it.
    const char* named = std::getenv("TERVOK_SHARED_MODELS");
    fs::path dir = named != nullptr && *named != '\0'
                       ? fs::path(named)
                       : fs::path(TERVOK_SOURCE_DIR) / ".." / "shared" / "models";
    std::error_code ec;
    return fs::is_directory(dir, ec) ? fs::weakly_canonical(dir).string() : std::string();
}

bool underCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0';
}

std::vector<std::string> folderEntries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string writeFixture(const TempDir& dir, const std::string& name,
                         const std::vector<std::uint8_t>& bytes) {
    std::string path = dir.file(name);
    if (!writeBytes(path, bytes)) {
        throw std::runtime_error("cannot write fixture " + path);
    }
    return path;
}

std::vector<std::string> entriesOf(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // With ec, a folder that cannot be opened gives an empty list, where folderEntries throws.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool makeFifo(const std::string& path) { return ::mkfifo(path.c_str(), 0644) == 0; }

// A process has one alarm: a second guard replaces the first one's time, and the end of either
// cancels it.
HangGuard::HangGuard(unsigned seconds) { ::alarm(seconds); }
HangGuard::~HangGuard() { ::alarm(0); }

} // namespace tervok::testing
