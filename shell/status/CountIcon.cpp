/*
 * On each refresh the subclass's count() becomes the badge.
 */
#include "shell/status/CountIcon.h"

namespace panemo {

void CountIcon::refresh() {
    show_count(count());
}

}  // namespace panemo
