#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/foundation/core/Document.h"
#include "framework/foundation/core/PtrVector.h"
#include "framework/foundation/pim/ContactsListener.h"
#include "framework/foundation/pim/ContactsSession.h"
#include "sms/PellowNamespace.h"
#include "sms/conversations/Chat.h"
#include "sms/conversations/ChatEvent.h"
#include "sms/conversations/Message.h"
#include "sms/recipients/ContactsIndex.h"
#include "sms/store/FolderMarks.h"
#include "sms/store/ProgressListener.h"
#include "sms/store/SmsStore.h"
#include "sms/text/SmileyTable.h"

namespace pellow {

class TimeTexts;

// The program's data model, the one Document every screen reads: the
// conversations in list order (index 0 at the top), the logon to the SMS
// store, the index of known numbers and the texts that travel between
// screens. update_chats brings the conversations in line with the SMS
// folders; it is run at start and then every second.
class ChatStore : public Document<ChatEvent>, public ContactsListener {
public:
    static constexpr const char16_t* kNotificationName = u"Ostrel.Pellow.message";
    static constexpr const char16_t* kSettingsKey = u"HKEY_CURRENT_USER\\Software\\Ostrel\\Pellow";

    // Registers the unread notification, sets the system's unread count from
    // the store, reads the settings and the cache.
    ChatStore();
    // With alerts off, removes the notification and the system's own
    // message alert setting; with alerts on both stay, so that the system
    // starts the program for new messages.
    ~ChatStore() override;

    static ChatStore* instance() { return static_cast<ChatStore*>(Document::instance()); }

    // Reads what changed in the folders into the conversations: erased
    // messages leave, new ones are read and placed, and the conversations
    // they went to move to the top. True when a message was placed. Events
    // go to the listeners only when `notify`. A folder that has not been
    // counted yet (or must be looked at again) and shows the count and the
    // newest ids it had when the conversations were made from it is not
    // read further. The first update after the cache was read counts the
    // conversations' unread messages from the store: they may have been
    // read elsewhere meanwhile.
    bool update_chats(bool notify, ProgressListener* progress = nullptr);
    // The last step of an update: the messages read from the store go to
    // the conversations of their parties (oldest first), and the
    // conversations that got messages move to the top. False when no
    // message had a party.
    bool place_messages(std::vector<Message>& read, bool notify,
                        ProgressListener* progress = nullptr);
    // The first update and the contacts index, timed in the log.
    void refresh_at_start(ProgressListener* progress = nullptr);
    // Reads a message that has only its entry id (from the cache) from the
    // store and fills its date and time texts; true for a message whose
    // other party is known already. False without an entry id.
    bool load_message(Message& message);
    // Reads every message of the conversation the store has not read yet,
    // in runs as the first update reads them, so that showing them reads
    // nothing more. A message that cannot be read stays as it was.
    void load_messages(Chat& chat);
    // Deletes the message from its folder, which is rescanned by the next
    // update with a fresh logon. The caller takes it out of its
    // conversation (erase_message).
    bool delete_message(const Message& message);
    // The next update logs on afresh and reads the folder's ids again.
    void rescan_folder(int folder) { folder_counts_[static_cast<size_t>(folder)] = -1; }
    // Erases message `index` of the conversation, lowering its unread count
    // when the message was unread in the Inbox; tells the listeners (kind 6)
    // when `notify`.
    void erase_message(Chat& chat, size_t index, bool notify);
    // Marks every unread message of the conversation read in the store and
    // in the conversation; the conversation's unread count becomes 0. False
    // when a flag could not be set; when nothing could be written (a full
    // disk), the messages and the count stay unread, as in the store.
    bool mark_chat_read(Chat& chat);
    // Marks a message of the Inbox read in the store (the alert's Cancel),
    // and in the conversation that holds it, whose unread count is then
    // counted from the store again: when it changed, the counts are
    // published, the cache written and the listeners told (kind 2, the
    // conversation's row shows anew). False, changing nothing, when the
    // store could not be written.
    bool mark_message_read(const ByteBuffer& entry_id);
    // Tells the user that a change of the messages ("send the message",
    // "mark the messages read") was not made because the disk is full; any
    // other failure is only in the log.
    static void report_unwritten(WStringView change);
    // Writes the sum of the conversations' unread counts to the registry.
    void publish_unread();
    // The first conversation whose key number_matches, else chats.size().
    static size_t find_chat(const PtrVector<Chat>& chats, WStringView key);
    size_t find_chat(WStringView key) const { return find_chat(chats_, key); }
    WString display_name(const ContactInfo& contact) const;
    // Writes the cache and, after it, the marks of the folders it was made
    // from.
    bool save_cache();
    // Writes every conversation to "%my_documents%/Pellow.txt" (nothing
    // without conversations); false when the file could not be written.
    bool export_chats(WStringView path = u"%my_documents%/Pellow.txt");

    // The contacts index.
    bool add_contact(const ContactInfo& contact);
    size_t find_or_add(const ContactRecord& record) { return contacts_.find_or_add(record); }
    void update_chat_names();
    void reload_contacts();
    void set_current_key(WStringView key);
    void sort_contacts(bool filtered) { contacts_.sort(filtered, current_key_); }
    std::vector<ContactRecord> flagged_contacts() const { return contacts_.flagged(); }
    ContactsIndex& contacts() { return contacts_; }

    void on_contact_added(ContactsSession& session, const ContactInfo& contact) override;
    void on_contacts_load_progress(ContactsSession&, int, int) override {}
    void on_contact_changed(ContactsSession& session, uint32_t oid) override;
    void on_contact_removed(ContactsSession& session, uint32_t oid) override;

    PtrVector<Chat>& chats() { return chats_; }
    SmsStore& sms_store() { return *sms_; }
    ContactsSession& contacts_session() { return contacts_session_; }
    SmileyTable& smileys() { return smileys_; }
    // The newest unread incoming message the last update placed (alerts on).
    std::unique_ptr<Message> take_pending_message() { return std::move(pending_message_); }
    const Message* pending_message() const { return pending_message_.get(); }
    bool alerts() const { return alerts_; }
    void set_alerts(bool on) { alerts_ = on; }
    int32_t name_order() const { return name_order_; }
    void set_name_order(int32_t order) { name_order_ = order; }
    const WString& current_key() const { return current_key_; }

    WString forward_text;
    WString insert_text;

private:
    struct NewIds;

    // Whether the message names its other party.
    static bool peer_known(const Message& message);
    // The texts of a message just read from the store; false when it names
    // no other party.
    static bool finish_load(Message& message, TimeTexts& texts);

    void scan_folder(int folder, bool notify, NewIds& fresh);
    // Whether the folder of `length` messages shows the count and newest
    // ids its mark has.
    bool as_marked(int folder, int length);
    // Sets every conversation's unread count (or only that of `only`) from
    // the store's unread messages; true when one changed.
    bool recount_unread(Chat* only = nullptr);
    void read_new(const NewIds& fresh, std::vector<Message>& read, ProgressListener* progress);
    // Adds, for each message sent to several recipients from `first` on, a
    // copy for each further recipient.
    static void add_copies(std::vector<Message>& read, size_t first);
    // The conversations an update touched, newest first, above the others.
    void insert_on_top(std::vector<std::unique_ptr<Chat>>& touched, bool notify);
    void send(int32_t kind, size_t index, Chat* chat);

    std::unique_ptr<SmsStore> sms_;
    PtrVector<Chat> chats_;
    std::array<int32_t, kSmsFolderCount> folder_counts_{-1, -1, -1, -1};
    // What the conversations were made from, and what the file beside the
    // cache says they were made from.
    FolderMarks marks_;
    FolderMarks saved_marks_;
    // The unread counts came from the cache and are not checked yet.
    bool unread_from_cache_ = false;
    std::unique_ptr<Message> pending_message_;
    bool alerts_ = true;
    WString current_key_;
    SmileyTable smileys_;
    ContactsSession contacts_session_;
    ContactsIndex contacts_;
    int32_t name_order_ = 1;
};

}  // namespace pellow
