#pragma once
// --follow PNG: the picture a paint program saves, taken into the painter's
// skin by tervok-skin import's own rule each time it changes.

#include <string>
#include <vector>

#include "machine/follow.h"
#include "platform/system/file_bytes.h"
#include "tools/skin/skin_command.h"
#include "tools/skin/skin_import.h"

namespace tervok {

// Import's rule on the model as the painter opened it; where the picture
// comes from, and how a change of it is seen, is the kind's own.
class SkinFollower : public FollowedPicture {
public:
    // noFullbright as import's --no-fullbright.
    explicit SkinFollower(bool noFullbright) : noFullbright_(noFullbright) {}

    bool begin(const std::uint8_t* model, std::size_t size, const char* modelShown,
               const char*& line) override;
    FollowTake look(const std::uint8_t* skin) override;

protected:
    // Whether the picture changed since the last look (the first look always
    // finds it so); where it did, `source` is set to it.
    virtual bool pictureChanged(ImageSource& source) = 0;
    // The picture's name as the messages show it.
    virtual const std::string& pictureShown() const = 0;

private:
    bool noFullbright_;
    SkinTarget target_; // the model as the painter opened it, its skin 1 the picture's place
    std::string line_;
};

// A PNG file: looked at by its size, modification and change times and inode.
class FileFollower final : public SkinFollower {
public:
    FileFollower(const char* pngName, bool noFullbright);

protected:
    bool pictureChanged(ImageSource& source) override;
    const std::string& pictureShown() const override { return pngShown_; }

private:
    const char* pngName_;
    std::string pngShown_;
    FileStamp seen_; // the file as at the last look
    bool looked_ = false;
};

} // namespace tervok
