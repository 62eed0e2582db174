#pragma once

#include "sms/PellowNamespace.h"

namespace pellow {

class Chat;
class FormLink;

// Shows the conversation's party as a contact. With the maker's contacts
// program Lumadex installed, the number goes to it ("open:" and the
// number); otherwise a party with a contact gets its card in the system's
// contacts, and one without is offered Lumadex in `offer`, pushed as a
// popup with the language's texts.
void show_party(const Chat& chat, FormLink& offer);

}  // namespace pellow
