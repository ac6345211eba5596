/*
 * Builds the title from a fixed base, the unsaved mark and the last save's outcome, which are kept
 * apart and joined anew by compose after each change.
 */
#include "platform/pure/window_title.h"

#include "model/printable_text.h"

#include <cstdio>
#include <cstring>

namespace tervok {
namespace {

const char* const UnsavedMark = "*";
const char* const SavedText = " - saved";
const char* const FailedText = " - save failed";
const char* const ReasonSeparator = ": ";

// The name as the console prints it: a control or bidirectional character in
// it would otherwise reorder or hide the title's text.
std::string printableName(const char* fileName) {
    std::string shown(PrintableNameBytes, '\0');
    printable(fileName != nullptr ? fileName : "", shown.data(), shown.size());
    // Cut at the terminator, or the buffer's unused zero bytes would end the title before the mark
    // and outcome.
    shown.resize(std::strlen(shown.c_str()));
    return shown;
}

} // namespace

WindowTitle::WindowTitle(const char* fileName)
    : base_(std::string(ProgramTitle) + " - " + printableName(fileName)) {
    text_.reserve(base_.size() + std::strlen(UnsavedMark) + std::strlen(FailedText) +
                  std::strlen(ReasonSeparator) + ReasonBytes);
    compose();
}

bool WindowTitle::showUnsaved(bool unsaved) {
    const bool outcomeEnds = outcome_ == SaveOutcome::Failed || unsaved;
    // A failure ends at the next call whatever its argument, while Saved outlives
    // showUnsaved(false): with the mark on, that call drops the mark and keeps " - saved", and a
    // repeat returns false.
    if (unsaved == unsaved_ && (!outcomeEnds || outcome_ == SaveOutcome::None)) {
        return false;
    }
    unsaved_ = unsaved;
    if (outcomeEnds) {
        outcome_ = SaveOutcome::None;
    }
    compose();
    return true;
}

void WindowTitle::showSaveOutcome(bool saved, const char* reason) {
    outcome_ = saved ? SaveOutcome::Saved : SaveOutcome::Failed;
    // Copied, as compose reads it again later; a reason over 255 bytes is cut, which keeps the
    // title within the reserved room.
    std::snprintf(reason_, sizeof reason_, "%s", reason != nullptr ? reason : "");
    compose();
}

void WindowTitle::compose() {
    text_.assign(base_);
    if (unsaved_) {
        text_.append(UnsavedMark);
    }
    if (outcome_ == SaveOutcome::Saved) {
        text_.append(SavedText);
    } else if (outcome_ == SaveOutcome::Failed) {
        text_.append(FailedText);
        if (reason_[0] != 0) {
            text_.append(ReasonSeparator).append(reason_);
        }
    }
}

} // namespace tervok
