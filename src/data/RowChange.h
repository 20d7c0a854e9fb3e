#pragma once
// Modify and delete act on rows the user picked from a list. When another
// computer changed or deleted them in the meantime the statement affects no
// row: the user is told so, the list is read again and no success follows.
#include <functional>

class AppContext;

// What the user is told when a modify or delete affected no row.
extern const char* const kChangedElsewhere;

// Runs `change` (a modify or delete that returns the rows it affected) in the
// general error handler. True when it affected a row: the caller reports its
// success. Otherwise nothing is reported as done: a database error was shown
// by the handler, or no row was affected, and then kChangedElsewhere is shown
// and `reload` (when given) reads the list again.
bool changeRows(AppContext& ctx, const std::function<int()>& change, const std::function<void()>& reload);
