/*
 * Opens the party of a conversation. When the external contacts program is installed, it is
 * started with the conversation's number. Otherwise a party without contact gets the offer dialog,
 * and a party with a contact gets its contact card. The application is suspended before the
 * external program or the card opens.
 */
#include "sms/recipients/ShowParty.h"

#include <cstdint>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/io/FileSystem.h"
#include "framework/foundation/pim/ContactCard.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/file/Properties.h"
#include "sms/conversations/Chat.h"
#include "sms/recipients/FormLink.h"

namespace pellow {

namespace {

constexpr const WChar* kLumadexKey = u"Ostrel Lumadex";
constexpr const WChar* kLumadexFile = u"Lumadex.exe";

void suspend_application() {
    if (Application* app = Application::instance()) {
        app->suspend();
    }
}

void offer_lumadex(FormLink& offer) {
    const Properties& properties = offer.skin_properties();
    offer.set_text(properties.translate(u"NoLumadex"));
    offer.install_button()->set_text(properties.translate(u"InstallLumadex"));
    offer.about_button()->set_text(properties.translate(u"AboutLumadex"));
    if (Application* app = Application::instance()) {
        app->add_modal_form(&offer, true, true);
    }
}

}  // namespace

void show_party(const Chat& chat, FormLink& offer) {
    WString path;
    if (find_installed_file(kLumadexKey, kLumadexFile, path)) {
        log_stream() << "Lumadex path:" << path << "\n";
        suspend_application();
        execute_file(path, u"open:" + chat.number);
        return;
    }
    // -1 marks a conversation with no contact, which has no card to open.
    if (chat.contact_id == -1) {
        offer_lumadex(offer);
        return;
    }
    suspend_application();
    // The id cannot be -1 here, so the cast to uint32_t carries a real contact id.
    open_contact_card(static_cast<uint32_t>(chat.contact_id), false);
}

}  // namespace pellow
