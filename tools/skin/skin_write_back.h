#pragma once
// A skin picture written back into the model it was read from, in the place
// its read held, by the rule that keeps what another program wrote to the
// model meanwhile (model/disk_change.h).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/system_files.h"
#include "tools/skin/skin_command.h"

namespace tervok {

enum class WriteBack {
    Saved,           // the model as read, with the new picture
    SavedWithOthers, // the model as another program left it, with the new picture
    ChangedOnDisk,   // the model changed where the picture or the layout lies: not written
    Failed,          // the write failed: `reason` says why
};

// Writes `painted` (target.file.bytes with the picture's new pixels) into
// the model held by `held`, or the model as it is now with those pixels.
WriteBack writeBackPicture(SystemFiles& held, const SkinTarget& target,
                           const std::vector<std::uint8_t>& painted, std::string& reason);

// The second line of "Saved" where another program's change was kept.
inline constexpr char KeptOthersNote[] = "  with what was written to it since it was loaded\n";

} // namespace tervok
