#pragma once

#include "framework/foundation/core/Document.h"
#include "framework/foundation/core/Point.h"
#include "framework/foundation/pim/ContactInfo.h"
#include "framework/skin/tree/Form.h"
#include "shell/store/ShellEvent.h"

class Properties;

// The contact card: a popup over the home screen with the contact's photo
// and names, then a row per phone number, e-mail address and web page, each
// with its action; any action closes the card.
class FormContact : public Form, public DocumentListener<ShellEvent> {
public:
    explicit FormContact(Properties& properties);
    ~FormContact() override;
    FormContact(const FormContact&) = delete;
    FormContact& operator=(const FormContact&) = delete;

    // Shows a copy of the contact, zooming from the tap point.
    void show(const ContactInfo& contact, Point point);
    bool shown() const { return shown_; }

    // Loads the screen's section again and binds its nodes.
    void reload_skin(Properties& properties) override;
    void on_document_refresh(const ShellEvent& event) override;

private:
    bool shown_{false};
};
