#pragma once
// The file calls of the Platform interface on the operating system, for the
// platforms that have one: the model held where its load found it, and the
// reason of the last failure kept for the message that follows it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/model_image.h"
#include "machine/files.h"
#include "platform/system/file_calls.h"

namespace tervok {

class TemporaryCopy;

class SystemFiles {
  public:
    // The calls a save makes: a test may put failing ones in their place.
    FileCalls calls = systemFileCalls();

    ReadResult readFile(const char* name, std::uint8_t* dest, std::size_t capacity,
                        std::size_t& bytesRead);
    bool replaceFile(const char* name, const std::uint8_t* data, std::size_t size);
    // The read also holds the file's folder and final name; the write goes
    // there. A write under another name than the one read is replaceFile's.
    ReadResult readModel(const char* name, std::uint8_t* dest, std::size_t capacity,
                         std::size_t& bytesRead);
    bool writeModel(const char* name, const std::uint8_t* data, std::size_t size);
    // The model's entry as it is now, through the place held.
    ModelNow readModelNow(std::uint8_t* dest, std::size_t capacity, std::size_t& bytesRead);
    // readModel for a model of any size up to limit, into bytes.
    ReadResult readModel(const char* name, std::size_t limit, std::vector<std::uint8_t>& bytes);
    // Writes data to a new file beside the model, in the folder held, under
    // the model's name with ".painted" before its ".mdl" (or a number
    // after it where that is taken); never over a file. Gives the new file's
    // name as the model's is given (its folder first), or false with the
    // reason in problem().
    bool keepBesideModel(const std::uint8_t* data, std::size_t size, std::string& keptName);
    // Makes `copy` beside the model, in the folder held, with the model's
    // bits; false with the reason.
    bool copyBesideModel(TemporaryCopy& copy, const std::uint8_t* data, std::size_t size,
                         std::string& reason);
    const char* problem() const { return problem_.text; }

  private:
    bool holdModel(const char* name, const struct stat& opened);
    void knowModel(const struct stat& info);
    // What a file made beside the model takes of it: the model's bits as
    // they are now, or as loaded where it is no longer there.
    KeptAttributes besideModel() const;
    // The held folder as the names of files beside the model begin: "" for
    // the current folder.
    std::string folderForNames() const;
    static struct timespec clockNow();

    FilePlace model_;
    char modelName_[ModelFileNameBytes] = {};
    // The model as loaded: what a new file keeps where something else has
    // been put in its place, or nothing.
    LoadedFile modelAsLoaded_;
    // What the file last read or written there was, to tell it unchanged.
    struct stat known_ = {};
    // What the last look before a save found there, for the look again just
    // before its rename.
    EntryLook looked_;
    // When the program started, near enough: a save's file older than this
    // that is still there was left by a process that ended during its save.
    struct timespec started_ = clockNow();
    FileProblem problem_;
};

} // namespace tervok
