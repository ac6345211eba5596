#pragma once
// The title a window (or the page) shows while the program runs: the file's
// name, "*" while the skin has unsaved paint, and the outcome of the last save
// until the skin next changes (" - saved", or " - save failed: " and why).

#include <cstddef>
#include <string>

namespace tervok {

// What a window shows with no file open.
inline constexpr const char* ProgramTitle = "tervok";

class WindowTitle {
  public:
    // Room for the longest title is reserved here: nothing is allocated while
    // the program runs.
    explicit WindowTitle(const char* fileName);

    // A change of the skin ends the showing of the last save's outcome; a
    // save that worked is followed at once by the mark going off, which keeps
    // it. showUnsaved gives whether the text changed; an outcome always does.
    bool showUnsaved(bool unsaved);
    void showSaveOutcome(bool saved, const char* reason);

    const char* text() const { return text_.c_str(); }

  private:
    void compose();

    enum class SaveOutcome { None, Saved, Failed };
    static constexpr std::size_t ReasonBytes = 256;
    std::string base_;
    std::string text_;
    bool unsaved_ = false;
    SaveOutcome outcome_ = SaveOutcome::None;
    char reason_[ReasonBytes] = {};
};

} // namespace tervok
