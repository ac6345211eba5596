#pragma once
// Where a named file lies: the folder that holds its entry and the entry's
// own name, found once by following the name's chain of symbolic links the
// way an open does. Held as a descriptor of the folder, so that a later write
// goes to that folder and that entry whatever is put in the name's way since:
// a link planted there is replaced, never followed.

#include <climits>
#include <sys/stat.h>

#include "platform/system/file_problem.h"

namespace tervok {

class FilePlace {
  public:
    FilePlace() = default;
    ~FilePlace() { release(); }
    FilePlace(const FilePlace&) = delete;
    FilePlace& operator=(const FilePlace&) = delete;

    // Follows name to its last entry. Gives false, with the reason, where a
    // folder on the way cannot be opened or the chain does not end.
    bool locate(const char* name, FileProblem& problem);
    void release();

    bool held() const { return folder_ >= 0; }
    int folder() const { return folder_; }
    const char* finalName() const { return finalName_; }
    // The folder as a path, for messages: "./" for the current folder.
    const char* folderShown() const { return folderPath_[0] != '\0' ? folderPath_ : "./"; }
    // Whether a symbolic link led here, and where it led to nothing.
    bool throughLink() const { return throughLink_; }
    // Opens the folder again by its path where it was removed since, so that
    // a folder deleted and made anew takes the save; the entry's own name is
    // never followed. Gives whether the folder now held is one in place.
    bool refreshRemovedFolder();

  private:
    bool enterFolder(const char* path, std::size_t length, FileProblem& problem);

    int folder_ = -1;
    char folderPath_[PATH_MAX] = {};
    bool folderPathWhole_ = true;
    char finalName_[NAME_MAX + 1] = {};
    bool throughLink_ = false;
};

} // namespace tervok
