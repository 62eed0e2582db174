// Pellow's conversation store over a phone with 100,000 text messages from
// 1,000 parties in the four SMS folders:
// - the first start's update (every message read and placed), and its
//   reading alone (the scan of the folders and the read of every message),
//   against a bare SQLite read of the same rows and columns;
// - the grouping and placing alone, at 10,000 and 100,000 messages (it must
//   grow linearly: the ratio of the two should stay near 10);
// - a start with a valid cache and unchanged folders: the cache load and
//   the first update, which reads ids only;
// - reloading an address book of 5,000 contacts with two numbers each;
// - marking a conversation of 10,000 unread messages read.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/BenchDevice.h"
#include "bench/support/RatioReporter.h"
#include "framework/foundation/io/Paths.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/message_db/MessageDatabase.h"
#include "framework/platform/pim/PimProperties.h"
#include "framework/platform/pim/PimStore.h"
#include "framework/platform/text/Unicode.h"
#include "sms/store/ChatCache.h"
#include "sms/store/ChatStore.h"

using namespace pellow;

namespace {

constexpr int kMessages = 100'000;
constexpr int kParties = 1000;
constexpr int kContacts = 5000;
constexpr int kUnreadChat = 10'000;
constexpr const char* kUnreadParty = "+79990000000";

int64_t folder_id(platform::FolderKind kind) {
    return platform::MessageDatabase::current()->sms_folder(kind).value_or(0);
}

void exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error ? error : "sqlite error");
        sqlite3_free(error);
    }
}

// The phone: messages written in one transaction each set (filling through
// the store, one commit a message, would take long), the program's folder,
// and the address book.
class Phone {
public:
    Phone() {
        set_app_path(u"\\Program Files\\Ostrel\\Pellow\\Pellow.exe");
        std::filesystem::create_directories(device_.root() / "fs/Program Files/Ostrel/Pellow");
        sqlite3_open(platform::MessageDatabase::current_file().c_str(), &db_);
        sqlite3_busy_timeout(db_, 5000);
        fill_messages();
        sqlite3_prepare_v2(db_,
                           "SELECT m.id, m.flags, m.subject, m.delivery_time, m.modification_time,"
                           " m.sender_name, m.sender_address, m.message_class, r.name, r.address"
                           " FROM messages m LEFT JOIN recipients r ON r.message = m.id"
                           " WHERE m.folder = ?1 ORDER BY m.position",
                           -1, &select_, nullptr);
    }
    ~Phone() {
        sqlite3_finalize(select_);
        sqlite3_close(db_);
    }

    // Every message of the four folders into wide strings, as a program
    // reading the rows itself would.
    size_t bare_read() {
        size_t units = 0;
        for (const auto kind : {platform::FolderKind::Inbox, platform::FolderKind::SentItems,
                                platform::FolderKind::Drafts, platform::FolderKind::Outbox}) {
            sqlite3_bind_int64(select_, 1, folder_id(kind));
            while (sqlite3_step(select_) == SQLITE_ROW) {
                units += static_cast<size_t>(sqlite3_column_int64(select_, 1));
                units += static_cast<size_t>(sqlite3_column_int64(select_, 3) & 1);
                units += static_cast<size_t>(sqlite3_column_int64(select_, 4) & 1);
                for (const int column : {2, 5, 6, 7, 8, 9}) {
                    const auto* text =
                        static_cast<const char16_t*>(sqlite3_column_text16(select_, column));
                    const WString value = text ? WString(text) : WString();
                    units += value.size();
                }
            }
            sqlite3_reset(select_);
        }
        return units;
    }

    // A party of kUnreadChat more received messages, all unread.
    // Once per run: the benchmark may be entered more than once.
    void add_unread_party() {
        if (unread_party_added_) {
            return;
        }
        unread_party_added_ = true;
        exec(db_, "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                      std::to_string(kUnreadChat - 1) +
                      ") INSERT INTO messages (folder, position, flags, subject, delivery_time,"
                      " modification_time, sender_name, sender_address, message_class,"
                      " report_requested, status, sms_unicode, submitted) SELECT " +
                      std::to_string(folder_id(platform::FolderKind::Inbox)) + ", " +
                      std::to_string(kMessages) +
                      " + i, 0, 'Unread ' || i, 134180000000000000 + i, 134180000000000000 + i,"
                      " '', '" +
                      kUnreadParty + "', 'IPM.SMStext', 0, 0, 1, 0 FROM n");
    }
    // Marks that party's messages unread again.
    void mark_party_unread() {
        exec(db_, "UPDATE messages SET flags = 0 WHERE sender_address = '" +
                      std::string(kUnreadParty) + "'");
    }

    bool fill_contacts() {
        platform::PimStore* store = platform::PimStore::current();
        for (int i = 0; store && i < kContacts; ++i) {
            const WString n = platform::utf8_to_utf16(std::to_string(1000000 + i));
            const platform::PimValue values[] = {
                {platform::kContactFirstName, 0, 0, u"First " + n},
                {platform::kContactLastName, 0, 0, u"Last " + n},
                {platform::kContactMobileTel, 0, 0, u"+7 913 " + n},
                {platform::kContactHomeTel, 0, 0, u"8 495 " + n},
            };
            if (store->add(platform::kContactsFolder, values) == 0) {
                return false;
            }
        }
        return store != nullptr;
    }

private:
    void fill_messages() {
        const auto id = [](platform::FolderKind kind) { return std::to_string(folder_id(kind)); };
        // Seven in ten received, two sent, the rest drafts and waiting ones;
        // the party is the row number modulo 1,000. The first party's
        // received messages are 10,000 unread ones.
        const std::string party = "printf('+7912%07d', i % " + std::to_string(kParties) + ")";
        exec(db_, "BEGIN");
        exec(db_, "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                      std::to_string(kMessages - 1) +
                      ") INSERT INTO messages (folder, position, flags, subject, delivery_time,"
                      " modification_time, sender_name, sender_address, message_class,"
                      " report_requested, status, sms_unicode, submitted) SELECT"
                      " CASE WHEN i % 10 < 7 THEN " +
                      id(platform::FolderKind::Inbox) + " WHEN i % 10 < 9 THEN " +
                      id(platform::FolderKind::SentItems) + " WHEN i % 20 = 9 THEN " +
                      id(platform::FolderKind::Drafts) + " ELSE " +
                      id(platform::FolderKind::Outbox) +
                      " END, i, CASE WHEN i % 10 >= 7 THEN 33 WHEN i % 1000 = 0 THEN 0 ELSE 1 END,"
                      " 'Message number ' || i || ', a text of an ordinary length',"
                      " 134170743670000000 + i * 10000000, 134170743670000000 + i * 10000000,"
                      " '', " +
                      party + ", 'IPM.SMStext', 0, 0, 1, 0 FROM n");
        exec(db_,
             "INSERT INTO recipients (message, position, type, address_type, name, address)"
             " SELECT id, 0, 1, 'SMS', '', sender_address FROM messages WHERE (flags & 32) != 0");
        exec(db_,
             "UPDATE messages SET sender_name = NULL, sender_address = NULL"
             " WHERE (flags & 32) != 0");
        exec(db_, "COMMIT");
    }

    BenchDevice device_;
    sqlite3* db_ = nullptr;
    bool unread_party_added_ = false;
    sqlite3_stmt* select_ = nullptr;
};

Phone& phone() {
    static Phone instance;
    return instance;
}

void remove_cache() {
    std::error_code ec;
    if (const auto file = platform::Device::current().host_path(expand_path(kChatCachePath))) {
        std::filesystem::remove(*file, ec);
    }
}

void BM_BareRead(benchmark::State& state) {
    Phone& p = phone();
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.bare_read());
    }
}
BENCHMARK(BM_BareRead)->Unit(benchmark::kMillisecond);

void BM_FirstStartUpdate(benchmark::State& state) {
    phone();
    std::optional<ChatStore> store;
    for (auto _ : state) {
        state.PauseTiming();
        store.reset();
        remove_cache();
        store.emplace();
        state.ResumeTiming();
        benchmark::DoNotOptimize(store->update_chats(false));
    }
    state.counters["chats"] = static_cast<double>(store->chats().size());
    size_t loaded = 0;
    for (const auto& chat : store->chats()) {
        for (const Message& m : chat->messages()) {
            loaded += m.text.empty() ? 0 : 1;
        }
    }
    state.counters["loaded"] = static_cast<double>(loaded);
}
BENCHMARK(BM_FirstStartUpdate)->Unit(benchmark::kMillisecond);

// The processor time this thread used, in milliseconds: on a busy machine
// it tells the reading's own cost apart from waits for the processor.
double thread_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Notes when the placing begins: the update reports 0.8 at its first message
// placed, after every message was read. The folders' scan reports below 0.2
// (the clock is read there only, not for every message read).
class ReadingEnd : public ProgressListener {
public:
    void on_progress(double fraction) override {
        if (fraction >= 0.8 && !ended) {
            ended = std::chrono::steady_clock::now();
            ended_cpu = thread_cpu_ms();
        } else if (fraction < 0.2) {
            scanned = std::chrono::steady_clock::now();
        }
    }
    std::optional<std::chrono::steady_clock::time_point> scanned;
    std::optional<std::chrono::steady_clock::time_point> ended;
    double ended_cpu = 0;
};

// The reading alone: the scan of the folders and the read of every message,
// up to the placing.
void BM_FirstStartReading(benchmark::State& state) {
    phone();
    std::optional<ChatStore> store;
    // Where the reading's time goes, in milliseconds an iteration: the scan
    // of the folders, the read of the messages up to the first placed, and
    // the processor time of the whole.
    double scan = 0;
    double read = 0;
    double cpu = 0;
    const auto ms = [](auto from, auto to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    };
    for (auto _ : state) {
        store.reset();
        remove_cache();
        store.emplace();
        ReadingEnd reading;
        const double start_cpu = thread_cpu_ms();
        const auto start = std::chrono::steady_clock::now();
        store->update_chats(false, &reading);
        if (!reading.ended || !reading.scanned) {
            state.SkipWithError("nothing was placed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(*reading.ended - start).count());
        scan += ms(start, *reading.scanned);
        read += ms(*reading.scanned, *reading.ended);
        cpu += reading.ended_cpu - start_cpu;
    }
    const auto per_iteration = [&](double total) {
        return benchmark::Counter(total, benchmark::Counter::kAvgIterations);
    };
    state.counters["scan_ms"] = per_iteration(scan);
    state.counters["read_ms"] = per_iteration(read);
    state.counters["cpu_ms"] = per_iteration(cpu);
}
BENCHMARK(BM_FirstStartReading)->UseManualTime()->Unit(benchmark::kMillisecond);

// Messages as the store reads them, without the store.
std::vector<Message> made_messages(int count) {
    std::vector<Message> out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Message& m = out[static_cast<size_t>(i)];
        const uint32_t id = static_cast<uint32_t>(i);
        m.entry_id = ByteBuffer(4, reinterpret_cast<const unsigned char*>(&id));
        const WString number =
            u"+7912" + platform::utf8_to_utf16(std::to_string(1000000 + i % kParties));
        m.folder = i % 10 < 7 ? kInboxFolder : kSentItemsFolder;
        if (m.folder == kInboxFolder) {
            m.sender = {u"", number};
            m.flags = Message::kRead;
        } else {
            m.recipients = {{u"", number}};
            m.flags = Message::kRead | Message::kFromMe;
        }
        m.time = DateTime(134170743670000000 + int64_t{i} * 10000000);
    }
    return out;
}

void BM_Place(benchmark::State& state) {
    phone();
    const std::vector<Message> made = made_messages(static_cast<int>(state.range(0)));
    ChatStore store;
    std::vector<Message> read;
    for (auto _ : state) {
        state.PauseTiming();
        store.chats().clear();
        read = made;
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.place_messages(read, false));
    }
}
BENCHMARK(BM_Place)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_CachedStart(benchmark::State& state) {
    phone();
    {
        // Without a cache, so that this first start writes one.
        remove_cache();
        ChatStore first;
        first.update_chats(false);
    }
    std::optional<ChatStore> store;
    for (auto _ : state) {
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
        store.emplace();
        benchmark::DoNotOptimize(store->update_chats(false));
    }
}
BENCHMARK(BM_CachedStart)->Unit(benchmark::kMillisecond);

void BM_ReloadContacts(benchmark::State& state) {
    static const bool filled = phone().fill_contacts();
    if (!filled) {
        state.SkipWithError("cannot fill the contacts");
        return;
    }
    ChatStore store;
    for (auto _ : state) {
        store.reload_contacts();
    }
    state.counters["records"] = static_cast<double>(store.contacts().size());
}
BENCHMARK(BM_ReloadContacts)->Unit(benchmark::kMillisecond);

void BM_MarkChatRead(benchmark::State& state) {
    Phone& p = phone();
    p.add_unread_party();
    ChatStore store;
    store.update_chats(false);
    const size_t at = store.find_chat(u"9990000000");
    if (at == store.chats().size()) {
        state.SkipWithError("no conversation");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        p.mark_party_unread();
        Chat& chat = *store.chats()[at];
        for (Message& m : chat.messages()) {
            m.flags &= ~Message::kRead;
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.mark_chat_read(chat));
    }
    state.counters["messages"] = static_cast<double>(store.chats()[at]->messages().size());
}
BENCHMARK(BM_MarkChatRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return run_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        reporter.print_ratio("first update", "BM_FirstStartUpdate", "BM_BareRead",
                             "bare SQLite read");
        reporter.print_ratio_goal("first reading", "BM_FirstStartReading/manual_time",
                                  "BM_BareRead", "bare SQLite read", 2.0);
        reporter.print_ratio("cached start", "BM_CachedStart", "BM_BareRead", "bare SQLite read");
        reporter.print_ratio("place 100k/10k", "BM_Place/100000", "BM_Place/10000",
                             "10k messages (10 is linear)");
    });
}
