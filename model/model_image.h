#pragma once
// The model file as it lies on disk, held whole in one fixed store.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "model/model_limits.h"

namespace tervok {
// Room for a path of today's systems, terminating zero included.
inline constexpr std::size_t ModelFileNameBytes = 4096;

struct ModelImage {
    // The store: the original's 409,600 bytes, or under --large as many as
    // the file needs, taken at start-up (growModelStore) and never again.
    std::unique_ptr<std::uint8_t[]> store{new std::uint8_t[ModelStoreBytes]()};
    // The file's bytes from offset 0; all zero beyond modelFileSize, so texel
    // reads past the end of the file see zero bytes.
    std::uint8_t* bytes = store.get();
    std::size_t capacity = ModelStoreBytes;
    // What the program takes of a model: OriginalLimits, or LargeLimits.
    ModelLimits limits = OriginalLimits;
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

// A zeroed store of `bytes` in place of the one held, where `bytes` is more;
// false, the store as it was, where the memory cannot be had.
inline bool growModelStore(ModelImage& image, std::size_t bytes) {
    if (bytes <= image.capacity) {
        return true;
    }
    std::unique_ptr<std::uint8_t[]> grown{new (std::nothrow) std::uint8_t[bytes]()};
    if (!grown) {
        return false;
    }
    image.store = std::move(grown);
    image.bytes = image.store.get();
    image.capacity = bytes;
    return true;
}

inline const char* skinsElsewhereHint(const ModelImage& image) {
    return image.skinsElsewhere != nullptr ? image.skinsElsewhere : "";
}

// The name the program's messages give the model file.
inline const char* nameToShow(const ModelImage& image) {
    return image.shownName != nullptr ? image.shownName : image.modelFileName;
}

} // namespace tervok
