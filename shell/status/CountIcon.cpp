#include "shell/status/CountIcon.h"

void CountIcon::refresh() {
    show_count(count());
}
