#pragma once
// How much of a model the program takes: the original's memory, or with
// --large the room that the models artists reskin today need.

#include <cstddef>

namespace tervok {

struct ModelLimits {
    std::size_t storeBytes; // the largest model file the store holds
    int maxVertices;
    int maxTriangles;
    int maxSkinWidth; // the texture walk reaches 512 texels, so never more
    bool firstFrameGroup; // a first frame that is a group shows its first picture
};

// The largest model file of the original's store.
inline constexpr std::size_t ModelStoreBytes = 409600;

inline constexpr ModelLimits OriginalLimits = {ModelStoreBytes, 399, 600, 320, false};
inline constexpr ModelLimits LargeLimits = {16777216, 4096, 8192, 512, true};

// The option that gives a program LargeLimits.
inline constexpr char LargeOption[] = "--large";

// The line a refusal without --large adds where --large would open the file.
inline constexpr char LargeOpensIt[] = "  tervok --large opens it\n";

} // namespace tervok
