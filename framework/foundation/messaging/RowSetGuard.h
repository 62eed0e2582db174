#pragma once

#include "framework/foundation/messaging/MapiTypes.h"
#include "framework/foundation/messaging/RowSet.h"

// Frees the rows of a table query when it goes away, if there are any.
class RowSetGuard {
public:
    RowSetGuard() = default;
    ~RowSetGuard() { free_rows(rows_); }
    RowSetGuard(const RowSetGuard&) = delete;
    RowSetGuard& operator=(const RowSetGuard&) = delete;

    // For the query to fill; rows held before are freed first.
    RowSet*& out() {
        free_rows(rows_);
        rows_ = nullptr;
        return rows_;
    }
    RowSet* get() const { return rows_; }
    RowSet* operator->() const { return rows_; }
    RowSet& operator*() const { return *rows_; }

private:
    RowSet* rows_ = nullptr;
};
