#include "framework/platform/message_db/StoredMessageReader.h"

#include <algorithm>
#include <string>

#include "framework/platform/message_db/MessageRows.h"

namespace platform {
namespace {

using message_db::message_row;
using message_db::read_message_row;
using message_db::recipient_row;

// How many ids one batched read binds.
constexpr size_t kBatch = 256;

// "?1, ?2, ... ?256" for a batched read's IN list.
std::string batch_parameters() {
    std::string list;
    for (size_t i = 1; i <= kBatch; ++i) {
        list += (i > 1 ? ", ?" : "?") + std::to_string(i);
    }
    return list;
}

const std::string kBatchMessages =
    "SELECT id, folder, flags, subject, delivery_time, modification_time, sender_name,"
    " sender_address, message_class, report_requested, status, sms_unicode, submitted"
    " FROM messages WHERE id IN (" +
    batch_parameters() + ")";
const std::string kBatchRecipients =
    "SELECT message, type, address_type, name, address FROM recipients WHERE message IN (" +
    batch_parameters() + ") ORDER BY message, position";
// The same for a batch of ids close together (a first start reads a folder's
// messages in id order): one walk over the range instead of a lookup of each
// id, the rows no id asked for passed over.
const std::string kRangeMessages =
    "SELECT id, folder, flags, subject, delivery_time, modification_time, sender_name,"
    " sender_address, message_class, report_requested, status, sms_unicode, submitted"
    " FROM messages WHERE id BETWEEN ?1 AND ?2";
const std::string kRangeRecipients =
    "SELECT message, type, address_type, name, address FROM recipients"
    " WHERE message BETWEEN ?1 AND ?2 ORDER BY message, position";

// A folder's messages with their recipients in folder order, from a
// position on: a message with several recipients comes as that many rows.
// Ids asked for in the order a folder lists them (a first start reads each
// folder's new messages so) are read in one walk, as a reader of the whole
// folder would.
const std::string kWalkStart = "SELECT folder, position FROM messages WHERE id = ?1";
const std::string kWalkMessages =
    "SELECT m.id, m.folder, m.flags, m.subject, m.delivery_time, m.modification_time,"
    " m.sender_name, m.sender_address, m.message_class, m.report_requested, m.status,"
    " m.sms_unicode, m.submitted, r.type, r.address_type, r.name, r.address"
    " FROM messages m LEFT JOIN recipients r ON r.message = m.id"
    " WHERE m.folder = ?1 AND m.position >= ?2 ORDER BY m.position, r.position";
// The walk's first recipient column; a row without a recipient has null there.
constexpr int kWalkRecipient = 13;

// Whether a batch's ids (sorted) span few enough rows to be read as a range:
// at most twice as many as the batch asks for.
bool dense(int64_t lowest, int64_t highest, size_t count) {
    return static_cast<uint64_t>(highest) - static_cast<uint64_t>(lowest) < 2 * count;
}

void bind_range(StatementUse& s, int64_t lowest, int64_t highest) {
    s.bind(1, lowest);
    s.bind(2, highest);
}

// Binds a batch's ids to the IN list, the places left over to null.
void bind_batch(StatementUse& s, std::span<const int64_t> ids) {
    for (size_t i = 0; i < kBatch; ++i) {
        const int parameter = static_cast<int>(i) + 1;
        if (i < ids.size()) {
            s.bind(parameter, ids[i]);
        } else {
            s.bind_null(parameter);
        }
    }
}

}  // namespace

StoredMessageReader::StoredMessageReader(SqliteConnection& connection, std::span<const int64_t> ids)
    : connection_(connection), ids_(ids), found_(ids.size()) {
    all_.reserve(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        all_.emplace_back(ids[i], i);
    }
    std::sort(all_.begin(), all_.end());
}

StoredMessageReader::PlaceRange StoredMessageReader::places_in(const Places& places, int64_t id) {
    return std::equal_range(places.begin(), places.end(), std::pair<int64_t, size_t>(id, 0),
                            [](const auto& a, const auto& b) { return a.first < b.first; });
}

bool StoredMessageReader::read() {
    if (ids_.empty()) {
        return true;
    }
    if (!walk()) {
        return false;
    }
    copy_repeated();
    collect_missing();
    for (size_t start = 0; start < missing_.size(); start += kBatch) {
        if (!read_batch(start)) {
            return false;
        }
    }
    return true;
}

// The walk from the first id's place in its folder.
bool StoredMessageReader::walk() {
    int64_t folder = 0;
    int64_t position = 0;
    {
        StatementUse start(connection_.prepared(kWalkStart));
        start.bind(1, ids_.front());
        const int status = start.step();
        if (status != SQLITE_ROW) {
            return status == SQLITE_DONE;
        }
        folder = start.number(0);
        position = start.number(1);
    }
    return walk_folder(folder, position);
}

// It goes on while it finds the ids asked for, and stops once it passed over
// as many other messages as were asked for. What it does not find is looked
// up by id after it.
bool StoredMessageReader::walk_folder(int64_t folder, int64_t position) {
    StatementUse rows(connection_.prepared(kWalkMessages));
    rows.bind(1, folder);
    rows.bind(2, position);
    size_t left = 0;
    for (size_t i = 0; i < all_.size(); ++i) {
        left += i == 0 || all_[i].first != all_[i - 1].first ? 1 : 0;
    }
    size_t others = 0;
    std::optional<int64_t> current;
    PlaceRange at{all_.end(), all_.end()};
    int status;
    while ((status = rows.step()) == SQLITE_ROW) {
        const int64_t id = rows.number(0);
        if (id != current) {
            if (left == 0 || others > ids_.size()) {
                return true;
            }
            current = id;
            at = places_in(all_, id);
            if (at.first == at.second) {
                ++others;
                continue;
            }
            --left;
            read_message_row(rows, 0, found_[at.first->second].emplace().row);
        }
        if (at.first != at.second && !rows.is_null(kWalkRecipient)) {
            found_[at.first->second]->recipients.push_back(recipient_row(rows, kWalkRecipient));
        }
    }
    return status == SQLITE_DONE;
}

// The same ids asked for more than once get the same message.
void StoredMessageReader::copy_repeated() {
    for (size_t i = 1; i < all_.size(); ++i) {
        if (all_[i].first == all_[i - 1].first) {
            found_[all_[i].second] = found_[all_[i - 1].second];
        }
    }
}

// The ids the walk did not find (all when the ids are far apart).
void StoredMessageReader::collect_missing() {
    for (size_t i = 0; i < all_.size(); ++i) {
        if (!found_[all_[i].second] && (i == 0 || all_[i].first != all_[i - 1].first)) {
            missing_.push_back(all_[i].first);
        }
    }
}

bool StoredMessageReader::read_batch(size_t start) {
    const size_t end = std::min(missing_.size(), start + kBatch);
    const std::span<const int64_t> batch(missing_.data() + start, end - start);
    wanted_.clear();
    for (size_t i = start; i < end; ++i) {
        const auto [first, last] = places_in(all_, missing_[i]);
        wanted_.insert(wanted_.end(), first, last);
    }
    const int64_t lowest = wanted_.front().first;
    const int64_t highest = wanted_.back().first;
    const bool range = dense(lowest, highest, batch.size());
    StatementUse rows(connection_.prepared(range ? kRangeMessages : kBatchMessages));
    StatementUse recipients(connection_.prepared(range ? kRangeRecipients : kBatchRecipients));
    if (range) {
        bind_range(rows, lowest, highest);
        bind_range(recipients, lowest, highest);
    } else {
        bind_batch(rows, batch);
        bind_batch(recipients, batch);
    }
    return read_batch_rows(rows, recipients);
}

bool StoredMessageReader::read_batch_rows(StatementUse& rows, StatementUse& recipients) {
    int status;
    while ((status = rows.step()) == SQLITE_ROW) {
        const auto [first, last] = places_in(wanted_, rows.number(0));
        for (auto at = first; at != last; ++at) {
            found_[at->second] = StoredMessage{message_row(rows, 0), {}};
        }
    }
    if (status != SQLITE_DONE) {
        return false;
    }
    while ((status = recipients.step()) == SQLITE_ROW) {
        const auto [first, last] = places_in(wanted_, recipients.number(0));
        for (auto at = first; at != last; ++at) {
            if (found_[at->second]) {
                found_[at->second]->recipients.push_back(recipient_row(recipients, 1));
            }
        }
    }
    return status == SQLITE_DONE;
}

}  // namespace platform
