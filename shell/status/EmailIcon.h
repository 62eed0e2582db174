#pragma once

#include "shell/status/CountIcon.h"

struct ShellItem;

// "email": the unread e-mail as its badge; a click opens the mail program.
class EmailIcon : public CountIcon {
public:
    EmailIcon(Properties& properties, const ShellItem& item);

protected:
    int count() const override;
    void click() override;
};
