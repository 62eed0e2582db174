#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "SkinSchema.h"
#include "SkinText.h"
#include "tools/skin-writer/SkinWriter.h"

// Compiles the readable skin source (docs/skin-format.md) into a SkinWriter.
// Pictures whose points are left out take them from their bitmaps, looked
// for as <picture folder>/<name>.bmp.
class SkinSource {
public:
    SkinSource(std::string source_name, std::filesystem::path picture_folder);

    // Fills out from text; false with "<source>:<line>: <message>" in error.
    bool compile(std::string_view text, SkinWriter& out, std::string& error);

private:
    bool parse_lines(SkinWriter& out);
    bool parse_node(SkinNode& node, bool& closed);
    // The row sections every menu section needs (MenuSectionCheck.h).
    bool check_menus(const SkinWriter& skin);
    bool parse_attribute(std::string_view line, SkinNode& node, std::vector<std::string>& seen);
    bool add_value(const std::string& key, const std::vector<skin_text::Token>& tokens,
                   SkinNode& node);
    bool add_numbers(skin_schema::ValueType type, const std::u16string& name,
                     const std::vector<skin_text::Token>& tokens, SkinNode& node);
    bool add_text(const skin_schema::Attribute& attribute, const std::u16string& name,
                  const skin_text::Token& token, SkinNode& node);
    bool add_picture(const std::u16string& key, const std::vector<skin_text::Token>& tokens,
                     SkinNode& node);
    bool bitmap_size(const std::string& name, uint16_t& width, uint16_t& height);
    bool number(const skin_text::Token& token, long long low, long long high, long long& out);
    bool fail(const std::string& message);
    uint32_t pool_index(std::map<std::u16string, uint32_t>& index,
                        std::vector<std::u16string>& list, const std::u16string& text);

    std::string source_name_;
    std::filesystem::path picture_folder_;
    std::vector<std::string_view> lines_;
    size_t line_{0};  // index of the line being read
    std::string error_;
    SkinWriter* writer_{nullptr};
    std::map<std::u16string, uint32_t> pictures_;
    std::map<std::u16string, uint32_t> fonts_;
    std::map<std::u16string, uint32_t> strings_;
    std::map<std::u16string, size_t> section_lines_;  // line index of each section
};
