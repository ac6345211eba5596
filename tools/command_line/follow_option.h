#pragma once
// `--follow PNG` (with import's `--no-fullbright`) before the model's name,
// for tervok and tervok-replay: taken out of the command line, the rest
// left for the program as it would be without them.

#include <string>
#include <vector>

namespace tervok {

struct FollowOption {
    const char* png = nullptr; // nullptr: nothing followed
    bool noFullbright = false;
    std::vector<const char*> rest; // argv less the two options, the program's name first
};

// False, with the one line why in `error`, for --follow without a file or
// --no-fullbright without --follow.
bool takeFollowOption(int argc, const char* const* argv, FollowOption& option, std::string& error);

} // namespace tervok
