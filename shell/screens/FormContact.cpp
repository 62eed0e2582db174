/*
 * Constructs the contact card form on its Form base; show, skin reload and refresh take no action
 * here.
 */
#include "shell/screens/FormContact.h"

#include "framework/skin/file/Properties.h"

FormContact::FormContact(Properties& properties) : Form(properties) {}

FormContact::~FormContact() = default;

void FormContact::show(const ContactInfo&, Point) {}

void FormContact::reload_skin(Properties&) {}

void FormContact::on_document_refresh(const ShellEvent&) {}
