/*
 * Constructs the calendar form on its Form base; show, skin reload and refresh take no action
 * here.
 */
#include "shell/screens/FormCalendar.h"

#include "framework/skin/file/Properties.h"

FormCalendar::FormCalendar(Properties& properties) : Form(properties) {}

FormCalendar::~FormCalendar() = default;

void FormCalendar::show(Point) {}

void FormCalendar::reload_skin(Properties&) {}

void FormCalendar::on_document_refresh(const ShellEvent&) {}
