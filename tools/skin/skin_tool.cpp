/*
 * Turns a command line into a SkinCommand and hands it to the function that carries out its verb.
 * The verb is looked up first, since it decides which options are accepted and how many names may
 * remain; those names are gathered along the way and given their meaning after the last argument.
 * A step that fails returns false with its message in a string, and runSkinTool turns a failed
 * parse into SkinToolFailure. The loaders and the output check near the end serve the verbs' own
 * functions.
 */
#include "tools/skin/skin_tool.h"

#include <cstring>
#include <vector>

#include "model/model_limits.h"
#include "platform/system/output_file.h"
#include "tools/skin/text_format.h"

namespace tervok {
namespace {

constexpr char UsageLine[] =
    "Usage: tervok-skin export|import|mesh|info|paint MODEL ... (--help tells more)\n";

struct Verb {
    const char* name;
    std::size_t positional; // the files, then at most one SKIN
    bool takesSkin;
};

// A verb added here needs its own branch in runSkinTool too, where whatever no branch matches runs
// as paint.
constexpr Verb Verbs[] = {
    {"export", 2, true}, {"import", 2, true}, {"mesh", 2, true},
    {"info", 1, false},  {"paint", 1, true},
};

const Verb* findVerb(const char* name) {
    for (const Verb& verb : Verbs) {
        if (std::strcmp(verb.name, name) == 0) {
            return &verb;
        }
    }
    return nullptr;
}

// Both bounds are allowed. A null text, from an option that ends the command line, fails like a
// malformed number.
bool parseNumber(const char* text, long long low, long long high, long long& number) {
    return text != nullptr && parseWhole(text, number) && number >= low && number <= high;
}

// One option and its value, where the command has it.
bool parseOption(const Verb& verb, int argc, const char* const* argv, int& i, SkinCommand& command,
                 std::string& error) {
    const char* option = argv[i];
    const std::string name = verb.name;
    // Only looked at here: an option that takes a value moves i onto it, and the caller's loop
    // then steps past. With "--scale" at i = 4, i becomes 5 and the loop goes on at 6.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    long long number = 0;
    if ((name == "import" || name == "paint") && std::strcmp(option, "--no-fullbright") == 0) {
        command.noFullbright = true;
        return true;
    }
    if (name == "mesh" && std::strcmp(option, "--scale") == 0) {
        ++i;
        if (!parseNumber(value, 1, 8, number)) {
            error = "--scale takes a whole number from 1 to 8\n";
            return false;
        }
        command.scale = static_cast<int>(number);
        return true;
    }
    if (name == "paint" && std::strcmp(option, "--frame") == 0) {
        ++i;
        // Only the range of an int is checked here; findFrame compares the number with the model's
        // own frames once it is loaded.
        if (!parseNumber(value, 1, 0x7FFFFFFF, number)) {
            error = "--frame takes a frame number, 1 for the first\n";
            return false;
        }
        command.frame = number;
        return true;
    }
    if (name == "paint" && std::strcmp(option, LargeOption) == 0) {
        command.large = true;
        return true;
    }
    if (name == "paint" && std::strcmp(option, "--replay") == 0 && value != nullptr) {
        command.replay = argv[++i];
        return true;
    }
    if (name == "paint" && std::strcmp(option, "--follow") == 0) {
        if (value == nullptr) {
            error = "--follow takes the PNG file to follow\n";
            return false;
        }
        command.follow = argv[++i];
        return true;
    }
    // Options of another verb end here too, such as --scale given to export.
    error = format("tervok-skin %s has no option %s\n", verb.name, shownName(option).c_str());
    return false;
}

bool takePositional(const Verb& verb, std::vector<const char*>& positional, SkinCommand& command,
                    std::string& error) {
    // So export takes two or three names, info exactly one, and paint one or two.
    const std::size_t most = verb.positional + (verb.takesSkin ? 1 : 0);
    if (positional.size() < verb.positional || positional.size() > most) {
        error = UsageLine;
        return false;
    }
    command.modelName = positional[0];
    // Null for info and paint, which name no PNG file.
    command.pngName = verb.positional > 1 ? positional[1] : nullptr;
    command.modelShown = shownName(command.modelName);
    command.pngShown = command.pngName != nullptr ? shownName(command.pngName) : "";
    if (positional.size() > verb.positional &&
        !parseSkinAddress(positional[verb.positional], command.address)) {
        error = format("Skin \"%s\" is neither a skin number K nor a picture K.P\n",
                       shownName(positional[verb.positional]).c_str());
        return false;
    }
    return true;
}

} // namespace

// The names kept in the command point into argv, which must outlive it. Options take effect as
// they are met, so a repeated one keeps its last value, and a failure can leave the command partly
// filled.
bool parseSkinCommand(int argc, const char* const* argv, SkinCommand& command, std::string& error) {
    const Verb* verb = argc >= 2 ? findVerb(argv[1]) : nullptr;
    if (verb == nullptr) {
        error = UsageLine;
        return false;
    }
    command.verb = verb->name;
    std::vector<const char*> positional;
    for (int i = 2; i < argc; ++i) {
        // "-" is standard output, a name like any other here.
        if (argv[i][0] == '-' && argv[i][1] == '-') {
            if (!parseOption(*verb, argc, argv, i, command, error)) {
                return false;
            }
        } else {
            positional.push_back(argv[i]);
        }
    }
    // Counted only now, so options may stand before, between or after the names.
    return takePositional(*verb, positional, command, error);
}

bool loadSkinTarget(const SkinCommand& command, SkinTarget& target, std::string& error) {
    target.address = command.address;
    // The picture is looked up in the loaded file, so the load must come first and succeed.
    return loadSkinFile(command.modelName, target.file, error) &&
           findSkinPicture(target.file, command.address, target.picture, error);
}

// The same steps with the load going through `held`, which paint keeps until its write at the end.
bool loadSkinTarget(const SkinCommand& command, SystemFiles& held, SkinTarget& target,
                    std::string& error) {
    target.address = command.address;
    return loadSkinFile(command.modelName, held, target.file, error) &&
           findSkinPicture(target.file, command.address, target.picture, error);
}

// drawSkinMap asks this before it loads anything, so a refused name costs no work.
bool checkOutputIsNotModel(const SkinCommand& command, std::string& error) {
    std::string reason;
    if (isTheModelFile(command.pngName, command.modelName, reason)) {
        error = format("Cannot write %s: %s\n", command.pngShown.c_str(), reason.c_str());
        return false;
    }
    return true;
}

int runSkinTool(int argc, const char* const* argv, SkinToolOutput& output,
                const TervokRunner& runTervok) {
    // Clears what an earlier run left, since paint appends to the report.
    output = SkinToolOutput{};
    SkinCommand command;
    if (!parseSkinCommand(argc, argv, command, output.error)) {
        return SkinToolFailure;
    }
    if (command.verb == "export") {
        return exportSkin(command, output);
    }
    if (command.verb == "import") {
        return importSkin(command, output);
    }
    if (command.verb == "mesh") {
        return drawSkinMap(command, output);
    }
    if (command.verb == "info") {
        return describeModel(command, output);
    }
    return paintSkin(command, runTervok, output);
}

} // namespace tervok
