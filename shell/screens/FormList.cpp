/*
 * Constructs the program list form on its Form base; show, skin reload and refresh take no action
 * here.
 */
#include "shell/screens/FormList.h"

#include "framework/skin/file/Properties.h"

FormList::FormList(Properties& properties) : Form(properties) {}

FormList::~FormList() = default;

void FormList::show(const std::map<WString, ShellItem>&, const WString&) {}

void FormList::reload_skin(Properties&) {}

void FormList::on_document_refresh(const ShellEvent&) {}
