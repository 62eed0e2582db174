#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The manners every command-line tool of the project keeps, as a Linux user
// expects them: --help (or -h) prints the usage to standard output and exits
// 0; a wrong or missing argument prints one line that names it, then the
// usage, to standard error and exits 2; a failure prints the program's name
// and the reason to standard error and exits 1.
class ToolUsage {
public:
    // usage: whole lines, the first beginning "usage: ".
    constexpr ToolUsage(const char* program, const char* usage)
        : program_(program), usage_(usage) {}

    static bool is_help(std::string_view argument) {
        return argument == "--help" || argument == "-h";
    }

    const char* program() const { return program_; }
    const char* usage() const { return usage_; }

    // Each returns the exit status it stands for.
    int help() const;
    int wrong(const std::string& problem) const;
    int fail(const std::string& problem) const;

    // The arguments of a tool that takes only file names, into files: --help
    // is answered and an option refused, with the exit status to end with.
    std::optional<int> read_files(int argc, char** argv, std::vector<std::string>& files) const;

private:
    const char* program_;
    const char* usage_;
};
