#pragma once

#include "framework/foundation/fonts/Font.h"
#include "framework/platform/text/WString.h"
#include "framework/skin/elements/richtext/RichTextListener.h"
#include "framework/skin/elements/vlist/ListItem.h"
#include "framework/skin/tree/Color.h"
#include "sms/PellowNamespace.h"

namespace skin {
class MultiNode;
class Properties;
class RichText;
class Text;
}  // namespace skin

namespace pellow {

class Chat;
class ChatStore;

// One message of the conversation screen's list (section "SMSItem"): the
// text with smileys, links and numbers in "body", the date in "day" above
// the first message of each day ("day_node" with it), the time in "time"
// and the folder in "icon", a multinode whose state is the folder index.
// Links take the colour and font of the skin section "link".
class SMSItem : public ListItem, public RichTextListener {
public:
    // Loads the row (kelmon::NodeNotFoundInSkin) and finds its children
    // (kelmon::NodeNotFound).
    SMSItem(Properties& properties, ChatStore& store, Chat& chat);

    // Fills the row from message `index` of the conversation, which the
    // caller has loaded.
    void bind(VList* list, const int& index, bool fresh) override;
    // Renders the glyphs of the text characters in the fonts of texts and
    // links, and of the label characters in the fonts of dates and times.
    void prepare_glyphs(WStringView text, WStringView labels) const;
    // The conversation the next bind shows a message of (a row kept by the
    // list may come back for another conversation).
    void set_chat(Chat& chat) { chat_ = &chat; }

    // A recognised span of a message was tapped: a number is dialled, a web
    // address opened in the browser, an e-mail address in the mail composer.
    static void open_link(const WString& text);
    void on_link_clicked(const WString& text) override { open_link(text); }

    int message_index() const { return message_index_; }

    // Which preparation of the conversation's rows (PreparedRows) filled
    // the row last; 0 for none.
    int prepared_round{0};
    Color link_color() const { return link_color_; }

private:
    // Whether message `index` starts a day: the first, or one after a message
    // that does not load or has another date.
    bool starts_day(int index) const;

    ChatStore& store_;
    Chat* chat_{nullptr};
    int message_index_{-1};
    RichText* body_{nullptr};
    Text* day_{nullptr};
    Node* day_node_{nullptr};
    Text* time_{nullptr};
    MultiNode* icon_{nullptr};
    Color link_color_{0, 0, 0, 255};
    Font link_font_;
};

}  // namespace pellow
