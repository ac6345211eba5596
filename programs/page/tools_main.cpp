// The page's tools: tervok-skin's commands, the same C++ the tool runs, on
// files the page (tools.js) puts into this program's memory file system.
// Each call prints what it did to standard output and the one line of a
// failure to standard error, as tervok-skin does, and gives the exit status.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/system/output_file.h"
#include "platform/system/system_files.h"
#include "tools/skin/skin_address.h"
#include "tools/skin/skin_file.h"
#include "tools/skin/skin_tool.h"
#include "tools/skin/tervok_verdict.h"
#include "tools/skin/text_format.h"

namespace {

using namespace tervok;

int said(const SkinToolOutput& output, int status) {
    std::fputs(output.report.c_str(), stdout);
    std::fputs(output.error.c_str(), stderr);
    std::fflush(stdout);
    std::fflush(stderr);
    return status;
}

// The painter runs on the page beside this program, never inside it: paint
// comes here in its two halves, tervok_paint_copy and tervok_paint_back.
int paintElsewhere(const char*, const char*, const char*, const char*, bool) {
    std::fputs("paint runs on the page's canvas\n", stderr);
    return SkinToolFailure;
}

// The skin and frame choices of a file already read: skins by their number,
// and each picture of a group as K.P; frames by number, groups with their
// count, which paint refuses with its reason when chosen.
std::string choices(const SkinFile& file) {
    std::string lines;
    for (std::size_t i = 0; i < file.skins.size(); ++i) {
        const SkinRecord& skin = file.skins[i];
        if (!skin.group) {
            lines += format("skin\t%zu\t%zu\n", i + 1, i + 1);
            continue;
        }
        for (std::int32_t p = 1; p <= skin.pictures; ++p) {
            lines += format("skin\t%zu.%d\t%zu.%d (picture %d of %d)\n", i + 1, p, i + 1, p, p,
                            skin.pictures);
        }
    }
    const FrameList frames = findFrames(file);
    for (std::size_t f = 0; f < frames.records.size(); ++f) {
        const FrameRecord& record = frames.records[f];
        if (record.group) {
            lines += format("frame\t%zu\t%zu (a group of %d frames)\n", f + 1, f + 1, record.frames);
        } else {
            lines += format("frame\t%zu\t%zu\n", f + 1, f + 1);
        }
    }
    return lines;
}

// The C library's umask starts at 0777 in WebAssembly, which would leave the
// files the tools write with no permission bits, unreadable for the page:
// the page's memory files get what a desktop's would.
__attribute__((constructor)) void usualUmask() {
    ::umask(022);
}

// The page read MODEL when it was opened; `nowName`, where not "", is the
// file the page finds in its place now, put there after the tool's own read
// so that the write finds it as it would find another program's write on a
// desktop (a nowName naming no file: the model was removed).
void takeModelNow(const char* nowName, const char* modelName) {
    if (nowName[0] != '\0' && std::rename(nowName, modelName) != 0 && errno == ENOENT) {
        std::remove(modelName);
    }
}

// The command line of `verb` parsed and its model's skin read, the model's
// place held for the write: what every write-back starts with.
bool loadCommand(int argc, const char* const* argv, const char* verb, SkinCommand& command,
                 SystemFiles& held, SkinTarget& target, SkinToolOutput& output) {
    return parseSkinCommand(argc, argv, command, output.error) && command.verb == verb &&
           loadSkinTarget(command, held, target, output.error);
}

} // namespace

// tervok-skin's command line: export, import, mesh, info.
extern "C" int tervok_tool(int argc, const char* const* argv) {
    SkinToolOutput output;
    const int status = runSkinTool(argc, argv, output, paintElsewhere);
    return said(output, status);
}

// The first half of `tervok-skin paint MODEL K --frame F` (argv as its
// command line): the copy the painter is to open, written to `copyName`.
extern "C" int tervok_paint_copy(int argc, const char* const* argv, const char* copyName) {
    SkinToolOutput output;
    SkinCommand command;
    SystemFiles held;
    SkinTarget target;
    std::vector<std::uint8_t> copy;
    if (!parseSkinCommand(argc, argv, command, output.error) || command.verb != "paint" ||
        !preparePaint(command, held, target, copy, output.error)) {
        return said(output, SkinToolFailure);
    }
    std::string reason;
    if (!writeOutputFile(copyName, copy.data(), copy.size(), reason)) {
        output.error = format("Cannot paint %s: %s\n", command.modelShown.c_str(), reason.c_str());
        return said(output, SkinToolFailure);
    }
    output.report = target.picture.note;
    return said(output, 0);
}

// The second half: what the painter saved of the copy, in `copyName`, put
// back into the picture of MODEL, which is written as the tool writes it.
// MODEL as the page finds it now is in `nowName` (takeModelNow). Where the
// painted model is kept beside MODEL instead, the last line of standard
// output is "kept", a tab and that file's name.
extern "C" int tervok_paint_back(int argc, const char* const* argv, const char* copyName,
                                 const char* nowName) {
    SkinToolOutput output;
    SkinCommand command;
    SystemFiles held;
    SkinTarget target;
    std::vector<std::uint8_t> copy;
    if (!loadCommand(argc, argv, "paint", command, held, target, output) ||
        !readPaintedCopy(command, copyName, copy, output)) {
        return said(output, SkinToolFailure);
    }
    takeModelNow(nowName, command.modelName);
    const int status = putPaintBack(command, held, target, copy, output);
    if (!output.kept.empty()) {
        output.report += "kept\t" + output.kept + "\n";
    }
    return said(output, status);
}

// `tervok-skin import MODEL IMAGE K` (argv as its command line), MODEL as
// the page finds it now in `nowName` (takeModelNow). Where the import is
// refused for another program's change meanwhile, the last line of standard
// output is "changed".
extern "C" int tervok_import(int argc, const char* const* argv, const char* nowName) {
    SkinToolOutput output;
    SkinCommand command;
    SystemFiles held;
    SkinTarget target;
    if (!loadCommand(argc, argv, "import", command, held, target, output)) {
        return said(output, SkinToolFailure);
    }
    takeModelNow(nowName, command.modelName);
    const int status = putImportBack(command, held, target, output);
    if (output.changedOnDisk) {
        output.report += "changed\n";
    }
    return said(output, status);
}

// What the page offers for the model argv[0]: its skins and frames, one a
// line, "skin|frame TAB value TAB label"; then, where the painter cannot open
// the model, "refused TAB " and why, in the page's words.
extern "C" int tervok_choices(int argc, const char* const* argv) {
    SkinToolOutput output;
    SkinFile file;
    if (argc != 1 || !loadSkinFile(argv[0], file, output.error)) {
        return said(output, SkinToolFailure);
    }
    output.report = choices(file);
    const std::string refusal = tervokRefusal(file.bytes, file.name);
    if (!refusal.empty()) {
        const bool large = refusal.ends_with(LargeOpensIt);
        output.report += "refused\tThe painter cannot open " + file.shown + ": " +
                         refusalReason(refusal, file.shown) +
                         (large ? "; it opens it as a large model" : "") +
                         ". Export, import, the skin map and Info still work on it.\n";
    }
    return said(output, 0);
}

// A file the page is offered, argv[0] with argv[1] bytes, judged by its size
// before a byte of it is read: the line the tools refuse it with, or nothing.
extern "C" int tervok_size_refusal(int argc, const char* const* argv) {
    long long size = 0;
    if (argc != 2 || !parseWhole(argv[1], size) || size < 0) {
        std::fputs("The page gave no size of the file\n", stderr);
        return SkinToolFailure;
    }
    const std::string line = skinFileSizeRefusal(argv[0], static_cast<std::uintmax_t>(size));
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    return line.empty() ? 0 : SkinToolFailure;
}
