#pragma once
// The model file as it lies on disk, held whole in one fixed store.

#include <cstddef>
#include <cstdint>

namespace tervok {

// The largest model file the program handles.
inline constexpr std::size_t ModelStoreBytes = 409600;
// Room for a path of today's systems, terminating zero included.
inline constexpr std::size_t ModelFileNameBytes = 4096;

struct ModelImage {
    // The file's bytes from offset 0; all zero beyond modelFileSize, so texel
    // reads past the end of the file see zero bytes.
    std::uint8_t bytes[ModelStoreBytes] = {};
    // How many bytes the load read; a save writes exactly this many.
    std::int32_t modelFileSize = 0;
    // The command-line argument exactly as typed, zero terminated.
    char modelFileName[ModelFileNameBytes] = {};
    // The name the messages give the file, where the file opened stands in
    // for another (tervok-skin paint's copy of a model); null: its own.
    const char* shownName = nullptr;
    // What a refusal for one of the view's own limits adds: where the skins
    // of such a file can still be worked on, in the words of the program
    // that shows the refusal; null: nothing.
    const char* skinsElsewhere = nullptr;
};

inline const char* skinsElsewhereHint(const ModelImage& image) {
    return image.skinsElsewhere != nullptr ? image.skinsElsewhere : "";
}

// The name the program's messages give the model file.
inline const char* nameToShow(const ModelImage& image) {
    return image.shownName != nullptr ? image.shownName : image.modelFileName;
}

} // namespace tervok
