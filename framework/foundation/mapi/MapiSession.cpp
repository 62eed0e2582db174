/*
 * Logs on at construction and off at destruction; after a failed logon no session is kept, so
 * nothing is logged off.
 */
#include "framework/foundation/mapi/MapiSession.h"

namespace foundation {

MapiSession::MapiSession() {
    if (failed(mapi_logon(session_))) {
        session_.reset();
    }
}

MapiSession::~MapiSession() {
    if (session_) {
        session_->logoff();
        session_.reset();
    }
}

}  // namespace foundation
