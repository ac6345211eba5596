#pragma once
// A picture that another program paints, followed while the painter runs:
// each time its file changes, it is read again and, where it can be the
// skin, given to the painter as the skin's new pixels.

#include <cstddef>
#include <cstdint>

namespace tervok {

enum class FollowLook {
    Unchanged, // the file is as at the last look: nothing to say
    Taken,     // the file changed and its picture can be the skin
    NotTaken,  // the file changed but cannot be the skin: `line` says why
};

struct FollowTake {
    FollowLook look = FollowLook::Unchanged;
    const std::uint8_t* picture = nullptr; // Taken: the skin's new pixels, row by row
    long changed = 0;                      // Taken: how many of them differ from the skin
    const char* line = "";                 // Taken, NotTaken: the console's line, "\n" ended
};

class FollowedPicture {
public:
    virtual ~FollowedPicture() = default;
    // Readies the follower for the model the painter opened (its bytes as
    // read), whose first skin it puts the picture into. False, with `line`
    // why, where it cannot.
    virtual bool begin(const std::uint8_t* model, std::size_t size, const char* modelShown,
                       const char*& line) = 0;
    // Looks at the file. Where it changed since the last look (the first look
    // always finds it changed), reads it and judges its picture against
    // `skin`, the skin's pixels as they are now. The picture stays valid
    // until the next look.
    virtual FollowTake look(const std::uint8_t* skin) = 0;
};

} // namespace tervok
