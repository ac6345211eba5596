// The page's tools: tervok-skin's commands, the same C++ the tool runs, on
// files the page (tools.js) puts into this program's memory file system.
// Each call prints what it did to standard output and the one line of a
// failure to standard error, as tervok-skin does, and gives the exit status;
// where the page needs more than that text, standard output is instead one
// JSON object, built here, that the page reads as a value.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/system/output_file.h"
#include "platform/system/system_files.h"
#include "tools/skin/skin_address.h"
#include "tools/skin/skin_file.h"
#include "tools/skin/skin_import.h"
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

// `text` as a JSON string. The page reads standard output as UTF-8 text;
// every name in it is escaped to printable already.
std::string json(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            quoted += format("\\u%04x", byte);
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// What a call that also hands a value prints: its report and error as
// tervok-skin's, and `fields` (", \"name\": value" each) in one object on
// standard output.
int saidAsValue(const SkinToolOutput& output, const std::string& fields, int status) {
    SkinToolOutput value;
    value.report = "{\"report\": " + json(output.report) + fields + "}\n";
    value.error = output.error;
    return said(value, status);
}

// The painter runs on the page beside this program, never inside it: paint
// comes here in its two halves, tervok_paint_copy and tervok_paint_back.
int paintElsewhere(const char*, const char*, const char*, const char*, bool, const PaintFollow&) {
    std::fputs("paint runs on the page's canvas\n", stderr);
    return SkinToolFailure;
}

// One choice for the page: the value the tool takes and the label shown.
std::string choice(const std::string& value, const std::string& label) {
    return "{\"value\": " + json(value) + ", \"label\": " + json(label) + "}";
}

std::string joined(const std::vector<std::string>& items) {
    std::string list;
    for (const std::string& item : items) {
        list += (list.empty() ? "" : ", ") + item;
    }
    return "[" + list + "]";
}

// The skin and frame choices of a file already read: skins by their number,
// and each picture of a group as K.P; frames by number, groups with their
// count, which paint refuses with its reason when chosen.
std::string choices(const SkinFile& file) {
    std::vector<std::string> skins;
    for (std::size_t i = 0; i < file.skins.size(); ++i) {
        const SkinRecord& skin = file.skins[i];
        if (!skin.group) {
            skins.push_back(choice(format("%zu", i + 1), format("%zu", i + 1)));
            continue;
        }
        for (std::int32_t p = 1; p <= skin.pictures; ++p) {
            skins.push_back(choice(format("%zu.%d", i + 1, p),
                                   format("%zu.%d (picture %d of %d)", i + 1, p, p, skin.pictures)));
        }
    }
    std::vector<std::string> frames;
    const FrameList found = findFrames(file);
    for (std::size_t f = 0; f < found.records.size(); ++f) {
        const FrameRecord& record = found.records[f];
        frames.push_back(choice(format("%zu", f + 1),
                                record.group ? format("%zu (a group of %d frames)", f + 1,
                                                      record.frames)
                                             : format("%zu", f + 1)));
    }
    return ", \"skins\": " + joined(skins) + ", \"frames\": " + joined(frames);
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
// MODEL as the page finds it now is in `nowName` (takeModelNow). A value:
// the report, and "kept", the file the painted model was kept in beside
// MODEL instead, or "".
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
    return saidAsValue(output, ", \"kept\": " + json(output.kept), status);
}

// `tervok-skin import MODEL IMAGE K` (argv as its command line), MODEL as
// the page finds it now in `nowName` (takeModelNow). A value: the report,
// and "changedOnDisk", whether the import was refused for another program's
// change meanwhile.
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
    return saidAsValue(output,
                       std::string(", \"changedOnDisk\": ") +
                           (output.changedOnDisk ? "true" : "false"),
                       status);
}

// What the page offers for the model argv[0], as a value: its "skins" and
// "frames", each a value and a label, and "refused": where the painter
// cannot open the model, why, in the page's words, else "".
extern "C" int tervok_choices(int argc, const char* const* argv) {
    SkinToolOutput output;
    SkinFile file;
    if (argc != 1 || !loadSkinFile(argv[0], file, output.error)) {
        return said(output, SkinToolFailure);
    }
    const std::string refusal = tervokRefusal(file.bytes, file.name);
    const bool large = refusal.ends_with(LargeOpensIt);
    const std::string refused =
        refusal.empty() ? ""
                        : "The painter cannot open " + file.shown + ": " +
                              refusalReason(refusal, file.shown) +
                              (large ? "; it opens it as a large model" : "") +
                              ". Export, import, the skin map and Info still work on it.";
    return saidAsValue(output, choices(file) + ", \"refused\": " + json(refused), 0);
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

// Whether `tervok-skin import MODEL IMAGE K` (argv as its command line) would
// take the image, judged whole as the import judges it (its header, its size
// against the skin's, its pixels, a skin map's mark) and nothing written: the
// page asks this before it closes a painter with unsaved paint, so that a bad
// image costs nothing. The refusal is the import's own line.
extern "C" int tervok_import_refusal(int argc, const char* const* argv) {
    SkinToolOutput output;
    SkinCommand command;
    SkinTarget target;
    SkinChanges changes;
    const bool taken = parseSkinCommand(argc, argv, command, output.error) &&
                       command.verb == "import" && loadSkinTarget(command, target, output.error) &&
                       putImageIntoSkin(target, {command.pngName}, command.noFullbright, changes,
                                        output.error);
    return said(output, taken ? 0 : SkinToolFailure);
}

// Whether a file opened as a model, argv[0], is one to leave the painter's
// file for: the painter opens it, or the tools still read its skins. Else
// the line the painter refuses it with, and the page keeps what it holds.
extern "C" int tervok_model_refusal(int argc, const char* const* argv) {
    if (argc != 1) {
        std::fputs("The page gave no model to judge\n", stderr);
        return SkinToolFailure;
    }
    SkinFile file;
    std::string toolError;
    if (loadSkinFile(argv[0], file, toolError)) {
        return 0;
    }
    std::ifstream in(argv[0], std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    const std::string line = tervokRefusal(bytes, argv[0]);
    if (line.empty()) {
        return 0;
    }
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    return SkinToolFailure;
}
