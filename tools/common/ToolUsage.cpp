/*
 * Prints the usage and error lines for ToolUsage and returns the exit status each one stands for:
 * 0, 2 or 1.
 */
#include "tools/common/ToolUsage.h"

#include <cstdio>

int ToolUsage::help() const {
    std::fputs(usage_, stdout);
    return 0;
}

int ToolUsage::wrong(const std::string& problem) const {
    // Flushing first keeps earlier output ahead of the message when both streams go to the same
    // place.
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n%s", program_, problem.c_str(), usage_);
    return 2;
}

int ToolUsage::fail(const std::string& problem) const {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", program_, problem.c_str());
    return 1;
}

std::optional<int> ToolUsage::read_files(int argc, char** argv,
                                         std::vector<std::string>& files) const {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (is_help(arg)) {
            return help();
        }
        // A lone "-" is kept as a file name.
        if (arg.size() > 1 && arg[0] == '-') {
            return wrong("unknown option '" + arg + "'");
        }
        files.push_back(arg);
    }
    return std::nullopt;
}
