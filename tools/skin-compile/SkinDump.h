#pragma once

#include <string>
#include <vector>

// Turns a skin file back into the source format, in canonical form:
// sections in name order, attributes of a node in name order before its
// children, four-space indents, every picture with its points and flag.
class SkinDump {
public:
    // False with a message when the file is not one the programs would read.
    bool dump(const std::string& file, std::string& out, std::string& error);

private:
    void dump_sections(uint32_t root);
    void dump_record(uint32_t offset, int depth);
    void dump_attributes(const uint8_t* record, int depth);
    std::string value(int table, const uint8_t* entry, const std::string& name) const;
    std::string name_at(uint32_t offset) const;

    const uint8_t* bytes_{nullptr};
    std::vector<std::string> pool_;  // pictures, fonts, strings
    uint32_t fonts_start_{0};
    uint32_t strings_start_{0};
    std::string out_;
};
