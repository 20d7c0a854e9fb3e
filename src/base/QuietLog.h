#pragma once
// The failures the program keeps from the user on purpose: a start-up list
// that stays empty, a lookup that changes nothing, the activity log, a lock the
// server releases by itself. They go to the logging category "quorinel.quiet",
// off by default and written to no file; support turns it on for one run with
//     QT_LOGGING_RULES="quorinel.quiet.info=true"
// and reads the lines on the program's standard error.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(quietLog)

// Inside a catch block: notes that `what` was given up and the exception being
// handled (its what()), when the category is on.
void noteQuietFailure(const char* what);
