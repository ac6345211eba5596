#pragma once
// Runs a built program as a user would from a shell: in a folder, with
// standard input not a terminal, its output and exit status captured.

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tervok::testing {

struct CommandResult {
    std::string out;
    std::string err;
    int status = -1; // the exit status as a shell sees it: 255 for -1
};

inline std::string shellQuote(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

inline CommandResult runCommand(const std::string& dir, const std::string& program,
                                const std::vector<std::string>& arguments) {
    const std::string errFile = dir + "/.stderr";
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about
    // "text" + std::string once inlined.
    std::string command = "cd ";
    command += shellQuote(dir);
    command += " && ";
    command += shellQuote(program);
    for (const std::string& argument : arguments) {
        command += ' ';
        command += shellQuote(argument);
    }
    command += " </dev/null 2>";
    command += shellQuote(errFile);

    CommandResult result;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.out.append(buffer, n);
    }
    const int wait = ::pclose(pipe);
    result.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    std::ifstream err(errFile);
    std::ostringstream text;
    text << err.rdbuf();
    result.err = text.str();
    std::remove(errFile.c_str());
    return result;
}

inline std::string builtProgram(const char* relative) {
    return std::string(TERVOK_BINARY_DIR) + "/" + relative;
}

} // namespace tervok::testing
