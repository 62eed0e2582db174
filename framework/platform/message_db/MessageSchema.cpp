#include "framework/platform/message_db/MessageSchema.h"

namespace platform::message_db {

// Ids are AUTOINCREMENT so that an id, once handed out, never names another
// row. A message's position orders its folder: a message put into a folder
// gets the folder's highest position plus one. The index on (folder,
// position) carries the id too, so a window of ids is read from the index
// alone. Unread incoming messages (flags 0x1 and 0x20 clear) have an index
// of their own, so the unread count kept after every write costs little.
// Each folder's number of messages is kept by triggers, whoever writes, so
// that counting a folder reads one row, not its whole index (the messaging
// program counts every folder at its start and every second); a database
// made before the triggers is counted once as it gets them.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS stores (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL UNIQUE
);
CREATE TABLE IF NOT EXISTS folders (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    store INTEGER NOT NULL REFERENCES stores(id),
    kind INTEGER NOT NULL,
    name TEXT NOT NULL,
    UNIQUE (store, kind)
);
CREATE TABLE IF NOT EXISTS messages (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    folder INTEGER NOT NULL REFERENCES folders(id),
    position INTEGER NOT NULL,
    flags INTEGER NOT NULL,
    subject TEXT NOT NULL,
    delivery_time INTEGER,
    modification_time INTEGER NOT NULL,
    sender_name TEXT,
    sender_address TEXT,
    message_class TEXT NOT NULL,
    report_requested INTEGER NOT NULL,
    status INTEGER NOT NULL,
    sms_unicode INTEGER NOT NULL,
    submitted INTEGER NOT NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS messages_in_folder ON messages(folder, position);
CREATE INDEX IF NOT EXISTS unread_incoming ON messages(folder) WHERE (flags & 33) = 0;
CREATE TABLE IF NOT EXISTS recipients (
    message INTEGER NOT NULL REFERENCES messages(id),
    position INTEGER NOT NULL,
    type INTEGER NOT NULL,
    address_type TEXT NOT NULL,
    name TEXT,
    address TEXT,
    PRIMARY KEY (message, position)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS folder_sizes (
    folder INTEGER PRIMARY KEY,
    messages INTEGER NOT NULL
);
CREATE TRIGGER IF NOT EXISTS folder_size_insert AFTER INSERT ON messages BEGIN
    INSERT INTO folder_sizes (folder, messages) VALUES (NEW.folder, 1)
        ON CONFLICT (folder) DO UPDATE SET messages = messages + 1;
END;
CREATE TRIGGER IF NOT EXISTS folder_size_delete AFTER DELETE ON messages BEGIN
    UPDATE folder_sizes SET messages = messages - 1 WHERE folder = OLD.folder;
END;
CREATE TRIGGER IF NOT EXISTS folder_size_move AFTER UPDATE OF folder ON messages
    WHEN NEW.folder != OLD.folder BEGIN
    UPDATE folder_sizes SET messages = messages - 1 WHERE folder = OLD.folder;
    INSERT INTO folder_sizes (folder, messages) VALUES (NEW.folder, 1)
        ON CONFLICT (folder) DO UPDATE SET messages = messages + 1;
END;
INSERT OR REPLACE INTO folder_sizes (folder, messages)
    SELECT folder, COUNT(*) FROM messages GROUP BY folder;
INSERT OR IGNORE INTO stores (name) VALUES ('ActiveSync'), ('SMS');
INSERT OR IGNORE INTO folders (store, kind, name)
    SELECT s.id, k.column1, k.column2 FROM stores s,
        (VALUES (0, ''), (1, 'Inbox'), (2, 'Sent Items'), (3, 'Drafts'), (4, 'Outbox')) k
    ORDER BY s.id, k.column1;
)sql";

const std::vector<const char*> kQueries = {
    "SELECT id, name FROM stores ORDER BY id",
    "SELECT id, name FROM stores WHERE id = ?1",
    "SELECT id, store, kind, name FROM folders WHERE id = ?1",
    "SELECT id FROM folders WHERE store = ?1 AND kind = ?2",
    "SELECT f.id FROM folders f JOIN stores s ON s.id = f.store WHERE s.name = ?1 AND f.kind = ?2",
    "SELECT COALESCE((SELECT messages FROM folder_sizes WHERE folder = ?1), 0)",
    "SELECT id, position FROM messages WHERE folder = ?1 ORDER BY position LIMIT ?2 OFFSET ?3",
    "SELECT id, position FROM messages WHERE folder = ?1 AND position > ?2 ORDER BY position"
    " LIMIT ?3",
    "SELECT id, folder, flags, subject, delivery_time, modification_time, sender_name,"
    " sender_address, message_class, report_requested, status, sms_unicode, submitted"
    " FROM messages WHERE id = ?1",
    "SELECT type, address_type, name, address FROM recipients WHERE message = ?1"
    " ORDER BY position",
    "SELECT COALESCE(MAX(position), 0) + 1 FROM messages WHERE folder = ?1",
    "INSERT INTO messages (folder, position, flags, subject, delivery_time, modification_time,"
    " sender_name, sender_address, message_class, report_requested, status, sms_unicode,"
    " submitted) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)",
    "UPDATE messages SET flags = ?3, subject = ?4, delivery_time = ?5, modification_time = ?6,"
    " sender_name = ?7, sender_address = ?8, message_class = ?9, report_requested = ?10,"
    " status = ?11, sms_unicode = ?12, submitted = ?13 WHERE id = ?1",
    "DELETE FROM recipients WHERE message = ?1",
    "INSERT INTO recipients (message, position, type, address_type, name, address)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
    "UPDATE messages SET folder = ?2, position = ?3 WHERE id = ?1",
    "DELETE FROM messages WHERE id = ?1",
    "SELECT 1 FROM messages WHERE id = ?1",
    "SELECT COUNT(*) FROM messages WHERE folder = ?1 AND (flags & 33) = 0",
    "PRAGMA data_version",
    "SELECT flags FROM messages WHERE id = ?1 AND folder = ?2",
    "UPDATE messages SET flags = ?2, modification_time = ?3 WHERE id = ?1",
    "SELECT f.store FROM messages m JOIN folders f ON f.id = m.folder WHERE m.id = ?1",
    "SELECT id FROM messages WHERE folder = ?1 AND (flags & 33) = 0",
    "SELECT id, position FROM messages WHERE folder = ?1 ORDER BY position DESC LIMIT ?2"
    " OFFSET ?3",
};

}  // namespace platform::message_db
