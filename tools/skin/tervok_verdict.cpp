/*
 * Runs the model-opening code on bytes already in memory and gives its refusal as text.
 * tervokRefusal opens a temporary Model through a Files object that serves those bytes and refuses
 * writes; refusalReason cuts such a refusal down to its reason.
 */
#include "tools/skin/tervok_verdict.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "model/model_checks.h"
#include "model/open_model.h"
#include "machine/files.h"

namespace tervok {
namespace {

// tervok's read with the file's bytes served from memory: nothing on
// disk is read again or written.
class BytesFiles final : public Files {
  public:
    // Keeps a reference, so the bytes must outlive this object.
    explicit BytesFiles(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    ReadResult readFile(const char*, std::uint8_t* dest, std::size_t capacity,
                        std::size_t& bytesRead) override {
        // Set before the capacity check, so the true size is reported even for TooLarge.
        bytesRead = bytes_.size();
        if (bytes_.size() > capacity) {
            return ReadResult::TooLarge;
        }
        if (!bytes_.empty()) {
            std::memcpy(dest, bytes_.data(), bytes_.size());
        }
        return ReadResult::Ok;
    }
    bool replaceFile(const char*, const std::uint8_t*, std::size_t) override { return false; }

  private:
    const std::vector<std::uint8_t>& bytes_;
};

} // namespace

std::string tervokRefusal(const std::vector<std::uint8_t>& bytes, const std::string& name,
                          const ModelLimits& limits) {
    BytesFiles files(bytes);
    auto model = std::make_unique<Model>();
    model->image.limits = limits;
    std::vector<BaseVertex> store(static_cast<std::size_t>(limits.maxVertices));
    ModelMessage message;
    // The name is taken first, and openModel is skipped if that fails; both report through
    // `message`.
    if (takeModelFileName(name.c_str(), model->image, message) &&
        openModel(*model, files, store.data(), message)) {
        return "";
    }
    return std::string(message.line) + (message.largeOpensIt ? LargeOpensIt : "");
}

std::string refusalReason(const std::string& line, const std::string& name) {
    std::string reason = line;
    const std::string prefix = "Cannot open " + name + ": ";
    // With name "a.mdl", "Cannot open a.mdl: too short\n" becomes "too short"; a line without this
    // prefix keeps its start.
    if (reason.compare(0, prefix.size(), prefix) == 0) {
        reason.erase(0, prefix.size());
    }
    // Without a line break find gives npos, which erase would throw on; the minimum makes it the
    // length, and nothing is cut.
    reason.erase(std::min(reason.find('\n'), reason.size()));
    return reason;
}

} // namespace tervok
