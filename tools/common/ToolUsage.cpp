#include "tools/common/ToolUsage.h"

#include <cstdio>

int ToolUsage::help() const {
    std::fputs(usage_, stdout);
    return 0;
}

int ToolUsage::wrong(const std::string& problem) const {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n%s", program_, problem.c_str(), usage_);
    return 2;
}

int ToolUsage::fail(const std::string& problem) const {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", program_, problem.c_str());
    return 1;
}
