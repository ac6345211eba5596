/*
 * Takes the two options out in one pass over the leading `--` arguments, then copies the rest
 * unread, so a `--follow` after the model's name passes through.
 */
#include "tools/command_line/follow_option.h"

#include <cstring>

namespace tervok {

bool takeFollowOption(int argc, const char* const* argv, FollowOption& option,
                      std::string& error) {
    option = FollowOption{};
    int at = 0;
    if (argc > 0) {
        option.rest.push_back(argv[at++]);
    }
    // Options come before the model's name; from it on, every argument is
    // the program's own.
    for (; at < argc && std::strncmp(argv[at], "--", 2) == 0; ++at) {
        if (std::strcmp(argv[at], "--follow") == 0) {
            if (at + 1 >= argc) {
                error = "--follow needs the PNG file to follow: --follow PNG MODEL";
                return false;
            }
            // With `--follow a.png m.mdl` the loop's own ++at then lands on m.mdl, which ends the
            // options.
            option.png = argv[++at];
        } else if (std::strcmp(argv[at], "--no-fullbright") == 0) {
            option.noFullbright = true;
        } else {
            option.rest.push_back(argv[at]);
        }
    }
    for (; at < argc; ++at) {
        option.rest.push_back(argv[at]);
    }
    // Tested after the loop, so the two options may come in either order.
    if (option.noFullbright && option.png == nullptr) {
        error = "--no-fullbright goes with --follow PNG: it is how the followed picture is taken";
        return false;
    }
    // Ends rest like an argv; the argument count is rest.size() - 1.
    option.rest.push_back(nullptr);
    return true;
}

} // namespace tervok
