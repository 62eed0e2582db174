#include "framework/foundation/mapi/MapiSession.h"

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
