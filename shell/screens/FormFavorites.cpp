#include "shell/screens/FormFavorites.h"

#include "framework/skin/file/Properties.h"

FormFavorites::FormFavorites(Properties& properties) : Form(properties) {}

FormFavorites::~FormFavorites() = default;

void FormFavorites::show() {}

void FormFavorites::reload_skin(Properties&) {}

void FormFavorites::on_document_refresh(const ShellEvent&) {}
