#pragma once

#include <string>
#include <vector>

// The subcommands of ostrel-device. Each takes its own arguments and returns
// the process exit code; messages go to stdout, errors to stderr.
int init_device(const std::vector<std::string>& args);
int registry_command(const std::vector<std::string>& args);
int show_journal(const std::vector<std::string>& args);
int system_program(const std::vector<std::string>& args);
