/*
 * Constructs the file finder form on its Form base; show, skin reload and refresh take no action
 * here.
 */
#include "shell/screens/FormFinder.h"

#include "framework/skin/file/Properties.h"

FormFinder::FormFinder(Properties& properties) : Form(properties) {}

FormFinder::~FormFinder() = default;

void FormFinder::show() {}

void FormFinder::reload_skin(Properties&) {}

void FormFinder::on_document_refresh(const ShellEvent&) {}
