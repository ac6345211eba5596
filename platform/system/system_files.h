#pragma once
// The file calls of the Platform interface on the operating system, for the
// platforms that have one: the model held where its load found it, and the
// reason of the last failure kept for the message that follows it.

#include <cstddef>
#include <cstdint>

#include "model/model_image.h"
#include "machine/files.h"
#include "platform/system/file_calls.h"

namespace tervok {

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
    const char* problem() const { return problem_.text; }

  private:
    bool holdModel(const char* name, const struct stat& opened);

    FilePlace model_;
    char modelName_[ModelFileNameBytes] = {};
    // The model as loaded: what a new file keeps where something else has
    // been put in its place, or nothing.
    LoadedFile modelAsLoaded_;
    FileProblem problem_;
};

} // namespace tervok
