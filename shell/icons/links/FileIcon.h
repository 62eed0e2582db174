#pragma once

#include "shell/PanemoNamespace.h"
#include "shell/icons/links/HandleIcon.h"
#include "shell/store/ShellItem.h"

namespace panemo {

// A document or folder the finder chose: its shell icon and title; opens it
// when tapped.
class FileIcon : public HandleIcon {
public:
    FileIcon(Properties& properties, const ShellItem& item);

private:
    void find_handle() override;
};

}  // namespace panemo
