/*
 * Builds the task-list form from skin properties; showing, layout changes, skin reloads and
 * document refreshes return without acting.
 */
#include "shell/screens/FormTask.h"

#include "framework/skin/file/Properties.h"

FormTask::FormTask(Properties& properties) : Form(properties) {}

FormTask::~FormTask() = default;

void FormTask::show(Point) {}

void FormTask::on_layout_changed() {}

void FormTask::reload_skin(Properties&) {}

void FormTask::on_document_refresh(const ShellEvent&) {}
