/*
 * Frees row sets and property buffers that messaging calls hand over.
 */
#include "framework/foundation/messaging/MapiTypes.h"

void free_rows(RowSet* rows) {
    delete rows;
}

void mapi_free_buffer(PropArray* buffer) {
    delete buffer;
}
