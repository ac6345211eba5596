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
    // Whether the folder held is still in place. Where it was removed, no
    // path is looked up again by default: whoever may write its parent could
    // have put a link or a folder of their own under its name. A folder made
    // anew takes the hold only where it is told apart safely: reached from
    // where the load started without a symbolic link at any step, and owned
    // by the owner of the folder removed. Otherwise gives false, with the
    // reason.
    bool keepFolderInPlace(FileProblem& problem);

  private:
    bool enterFolder(const char* path, std::size_t length, FileProblem& problem);
    int reachWithoutLinks(FileProblem& problem) const;

    int folder_ = -1;
    // Where the name's chain of links began: the current folder of the load.
    int start_ = -1;
    char folderPath_[PATH_MAX] = {};
    bool folderPathWhole_ = true;
    char finalName_[NAME_MAX + 1] = {};
    bool throughLink_ = false;
};

} // namespace tervok
