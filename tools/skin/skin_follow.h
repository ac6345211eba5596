#pragma once
// --follow PNG: the picture a paint program saves, taken into the painter's
// skin by tervok-skin import's own rule each time its file changes.

#include <string>

#include "machine/follow.h"
#include "platform/system/file_bytes.h"
#include "tools/skin/skin_command.h"

namespace tervok {

class SkinFollower : public FollowedPicture {
public:
    // noFullbright as import's --no-fullbright.
    SkinFollower(const char* pngName, bool noFullbright);

    bool begin(const char* modelFile, const char* modelShown, const char*& line) override;
    FollowTake look(const std::uint8_t* skin) override;

private:
    const char* pngName_;
    std::string pngShown_;
    bool noFullbright_;
    SkinTarget target_; // the model as the painter opened it, its skin 1 the picture's place
    FileStamp seen_;    // the file as at the last look
    bool looked_ = false;
    std::string line_;
};

} // namespace tervok
