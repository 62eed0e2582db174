/*
 * Constructs the contacts list form on its Form base; show, skin reload and refresh take no action
 * here at all.
 */
#include "shell/screens/FormContactsList.h"

#include "framework/skin/file/Properties.h"

FormContactsList::FormContactsList(Properties& properties) : Form(properties) {}

FormContactsList::~FormContactsList() = default;

void FormContactsList::show() {}

void FormContactsList::reload_skin(Properties&) {}

void FormContactsList::on_document_refresh(const ShellEvent&) {}
