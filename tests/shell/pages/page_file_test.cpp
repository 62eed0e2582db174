/*
 * Tests the page file. write_page_file puts a record count before the records, write_page_record
 * writes a single record, and read_page_file turns bytes back into PageRecords and reports whether
 * the read was complete or damaged. item_for_record then maps a record's kind and parameter onto a
 * ShellItem's key, path or contact fields.
 */
#include "shell/pages/PageFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/foundation/io/ByteBuffer.h"
#include "framework/foundation/io/MemoryWriter.h"

namespace panemo {

namespace {

// The write is checked with EXPECT, so a failed write marks the test as failed but its bytes are
// still returned and compared.
std::vector<uint8_t> page_file_of(const std::vector<PageRecord>& records) {
    MemoryWriter writer;
    EXPECT_TRUE(write_page_file(writer, records));
    return writer.bytes;
}

// Wraps the vector's bytes with their count as an int; records receives whatever is read.
PageFileRead read(const std::vector<uint8_t>& bytes, std::vector<PageRecord>& records) {
    return read_page_file(ByteBuffer(static_cast<int>(bytes.size()), bytes.data()), records);
}

}  // namespace

TEST(PageFile, RecordsAreCountPageKindAndParameterInTheRecordEncoding) {
    const std::vector<uint8_t> plus_on_page_0 = {
        0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04,
        0x70, 0x00, 0x6C, 0x00, 0x75, 0x00, 0x73, 0x00, 0x00,
    };
    EXPECT_EQ(page_file_of({{0, u"plus", u""}}), plus_on_page_0);

    MemoryWriter record;
    // A lone record has no count in front, so its bytes match the file's bytes after the first
    // four, except for the page.
    ASSERT_TRUE(write_page_record(record, 2, u"plus", u""));
    const std::vector<uint8_t> plus_on_page_2 = {0x02, 0x00, 0x00, 0x00, 0x04, 0x70, 0x00,
                                                 0x6C, 0x00, 0x75, 0x00, 0x73, 0x00, 0x00};
    EXPECT_EQ(record.bytes, plus_on_page_2);

    EXPECT_EQ(page_file_of({}), (std::vector<uint8_t>{0, 0, 0, 0})) << "count 0";
}

TEST(PageFile, ReadsBackWhatItWrites) {
    // Covers a parameter on a kind, page 9, a parameter of over 200 units, and a kind that is
    // itself an applet key.
    const std::vector<PageRecord> records = {
        {0, u"plus", u""},
        {0, u"contact", u"abc"},
        {3, u"link", u"\\Windows\\Start Menu\\Programs\\Calc.lnk"},
        {1, u"cplmain.cpl,17", u"cplmain.cpl,17"},
        {9, u"url", std::u16string(200, u'x') + u"|||||http://example.org"},
    };
    std::vector<PageRecord> back;
    // complete means every record the count promised was read.
    EXPECT_EQ(read(page_file_of(records), back), PageFileRead::complete);
    EXPECT_EQ(back, records);
}

TEST(PageFile, ACutOrMalformedFileKeepsTheRecordsBeforeTheDefect) {
    const std::vector<uint8_t> whole =
        page_file_of({{0, u"plus", u""}, {1, u"sms", u""}, {2, u"task", u""}});
    // The count and the first record's page, kind and parameter add up to this offset. Cutting two
    // bytes past it leaves the second record's page incomplete.
    const size_t first_record_end = 4 + 4 + 1 + 8 + 1;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        size_t records_kept;
    } cases[] = {
        {"empty", {}, 0},
        {"count cut", {0x03, 0x00}, 0},
        {"count promises more", {0x05, 0, 0, 0}, 0},
        {"second record cut in its page",
         std::vector<uint8_t>(whole.begin(), whole.begin() + first_record_end + 2), 1},
        {"last record cut in its parameter", std::vector<uint8_t>(whole.begin(), whole.end() - 1),
         2},
        {"a string length of 2 gigaunits",
         {0x01, 0, 0, 0, 0, 0, 0, 0, 0xFC, 0xFF, 0xFF, 0xFF, 0x7F},
         0},
    };
    for (const Case& c : cases) {
        std::vector<PageRecord> records;
        // damaged keeps each whole record read before the defect and nothing of the record that
        // was cut. An empty file, a cut count, a count with no records after it, and a string
        // length far beyond the bytes present all keep none.
        EXPECT_EQ(read(c.bytes, records), PageFileRead::damaged) << c.name;
        EXPECT_EQ(records.size(), c.records_kept) << c.name;
    }
}

TEST(PageFile, PagesOutsideTheTenPageLimitAreClamped) {
    struct Case {
        int32_t written;
        int32_t read;
    } cases[] = {{0, 0}, {9, 9}, {10, 9}, {100000, 9}, {-1, 0}, {INT32_MIN, 0}};
    for (const Case& c : cases) {
        std::vector<PageRecord> records;
        // Each written page reads back clamped to 0..9: 10 and above become 9, and negatives,
        // INT32_MIN included, become 0.
        ASSERT_EQ(read(page_file_of({{c.written, u"sms", u""}}), records), PageFileRead::complete);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].page, c.read) << "written " << c.written;
    }
}

TEST(PageFile, EachKindReadsItsParameterAsItsOwnField) {
    struct Case {
        const char* name;
        PageRecord record;
        std::u16string key;
        std::u16string path;
        uint32_t contact;
    } cases[] = {
        {"a contact by id", {0, u"contact", u"42"}, u"", u"", 42},
        {"a contact that is no number is 0", {0, u"contact", u"abc"}, u"", u"", 0},
        {"a setting by its applet key",
         {0, u"setting", u"cplmain.cpl,5"},
         u"cplmain.cpl,5",
         u"",
         0},
        {"an applet kind of its own",
         {0, u"cplmain.cpl,17", u"cplmain.cpl,17"},
         u"cplmain.cpl,17",
         u"",
         0},
        {"Wi-Fi by the key of the applet it stands for",
         {0, u"wifi", u"cplmain.cpl,17"},
         u"cplmain.cpl,17",
         u"",
         0},
        {"an applet name in another case is a path kind",
         {0, u"CPLMAIN.CPL,17", u"x"},
         u"",
         u"x",
         0},
        {"plus ignores its parameter", {0, u"plus", u"ignored"}, u"", u"", 0},
        {"task ignores its parameter", {0, u"task", u"ignored"}, u"", u"", 0},
        {"a link by path", {0, u"link", u"\\a.lnk"}, u"", u"\\a.lnk", 0},
        {"a url by name and address", {0, u"url", u"n|||||a"}, u"", u"n|||||a", 0},
    };
    for (const Case& c : cases) {
        // kind passes through unchanged, and the parameter lands in one field by kind. For contact
        // it is parsed into contact.oid, or 0 if it is not a number. For setting, wifi and the
        // kind cplmain.cpl,17 it becomes key. For link, url and a kind differing only in letter
        // case it becomes path. plus and task drop it.
        const ShellItem item = item_for_record(c.record);
        EXPECT_EQ(item.kind, c.record.kind) << c.name;
        EXPECT_EQ(item.key, c.key) << c.name;
        EXPECT_EQ(item.path, c.path) << c.name;
        EXPECT_EQ(item.contact.oid, c.contact) << c.name;
    }
}

}  // namespace panemo
