// What a command line asks before it is a run: help or version wherever the
// option stands, and anything merely like them is a name like any other.

#include "tools/command_line/program_request.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tervok {
namespace {

ProgramRequest requestOf(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "tervok");
    return programRequest(static_cast<int>(arguments.size()), arguments.data());
}

TEST(ProgramRequest, HelpAndVersionWhereverTheyStandAndNothingLikeThem) {
    struct Case {
        std::vector<const char*> arguments;
        ProgramRequest request;
    } cases[] = {
        {{}, ProgramRequest::Run},
        {{"model.mdl"}, ProgramRequest::Run},
        {{"--help"}, ProgramRequest::Help},
        {{"-h"}, ProgramRequest::Help},
        {{"--version"}, ProgramRequest::Version},
        {{"import", "m.mdl", "--help"}, ProgramRequest::Help},
        {{"m.mdl", "--version", "--help"}, ProgramRequest::Version},
        {{"-h", "--version"}, ProgramRequest::Help},
        // A file of that name, given with its folder; near misses.
        {{"./--help"}, ProgramRequest::Run},
        {{"./--version"}, ProgramRequest::Run},
        {{"-help"}, ProgramRequest::Run},
        {{"--helpme"}, ProgramRequest::Run},
        {{"--Version"}, ProgramRequest::Run},
        {{"-v"}, ProgramRequest::Run},
        {{""}, ProgramRequest::Run},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* argument : c.arguments) {
            shown += std::string(" '") + argument + "'";
        }
        EXPECT_EQ(requestOf(c.arguments), c.request) << shown;
    }
}

TEST(ProgramRequest, AnswersWithTheHelpOrTheNameAndVersion) {
    EXPECT_EQ(requestAnswer(ProgramRequest::Help, "tervok-skin", "Usage: x\n"), "Usage: x\n");
    const std::string version = requestAnswer(ProgramRequest::Version, "tervok-skin", "Usage: x\n");
    // "NAME MAJOR.MINOR.PATCH\n", one line.
    ASSERT_EQ(version.rfind("tervok-skin ", 0), 0u) << version;
    const std::string number = version.substr(12);
    ASSERT_FALSE(number.empty());
    EXPECT_EQ(number.back(), '\n');
    EXPECT_EQ(number.find_first_not_of("0123456789.\n"), std::string::npos) << version;
    EXPECT_EQ(std::count(number.begin(), number.end(), '.'), 2) << version;
}

} // namespace
} // namespace tervok
