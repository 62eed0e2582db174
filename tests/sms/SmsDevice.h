#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "framework/foundation/io/ByteBuffer.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/mapi/EntryIds.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/message_db/MessageDatabase.h"
#include "sms/PellowNamespace.h"
#include "tests/support/TempDevice.h"

namespace pellow {

// The text of a UTF-16LE file with its byte-order mark, as the log is written.
inline std::u16string utf16_text(const std::string& bytes) {
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                             static_cast<uint8_t>(bytes[i + 1]) << 8));
    }
    return text;
}

// A device running Pellow with its log on, three hours east of UTC all year,
// whose messages.db the tests fill through the device's own writers.
class SmsDevice : public ::testing::Test {
public:
    static constexpr int64_t kHour = 36'000'000'000;
    // 2026-03-04 05:06:07 UTC on the store's scale.
    static constexpr int64_t kMarch4 = 134'170'743'670'000'000;

protected:
    void SetUp() override {
        std::ofstream(device.root() / "device.conf") << "time_zone = <+03>-3\n";
        platform::Device::current().reload_config();
        set_app_path(u"\\Program Files\\Ostrel\\Pellow\\Pellow.exe");
        ASSERT_TRUE(registry_write_dword(u"HKEY_CURRENT_USER\\Software\\Ostrel", u"Log", 1));
        database = platform::MessageDatabase::current();
        ASSERT_NE(database, nullptr);
    }

    int64_t folder(platform::FolderKind kind) { return database->sms_folder(kind).value(); }

    // A message received from `address`, unread unless flags say otherwise.
    int64_t receive(const WString& name, const WString& address, const WString& text,
                    int64_t utc = kMarch4, uint32_t flags = 0) {
        platform::MessageRow row;
        row.folder = folder(platform::FolderKind::Inbox);
        row.flags = flags;
        row.subject = text;
        row.delivery_time = utc;
        row.modification_time = utc;
        row.sender_name = name;
        row.sender_address = address;
        return database->add_message(row).value();
    }
    // A message sent from this phone to the recipients (name, address).
    int64_t sent(const std::vector<std::pair<WString, WString>>& to, const WString& text,
                 int64_t utc = kMarch4,
                 platform::FolderKind kind = platform::FolderKind::SentItems) {
        platform::MessageRow row;
        row.folder = folder(kind);
        row.flags = platform::kMessageRead | platform::kMessageFromMe;
        row.subject = text;
        row.modification_time = utc;
        std::vector<platform::RecipientRow> recipients;
        for (const auto& [name, address] : to) {
            recipients.push_back({1, u"SMS", name, address});
        }
        return database->add_message(row, recipients).value();
    }

    static ByteBuffer entry_id(int64_t row) {
        const EntryId id = make_entry_id(EntryKind::Message, row);
        return ByteBuffer(static_cast<int>(id.size()), id.data());
    }

    // The log written since the last call, as text.
    std::u16string take_log() {
        const std::u16string text = utf16_text(device.read_file("Temp/Pellow.exe.txt"));
        std::u16string fresh = text.substr(std::min(log_seen_, text.size()));
        log_seen_ = text.size();
        return fresh;
    }

    TempDevice device;
    platform::MessageDatabase* database = nullptr;

private:
    size_t log_seen_ = 0;
};

}  // namespace pellow
