#pragma once
// Finding the programs of this installation among the running processes.
// Only a live process of this user, started from the given folder, counts:
// an ended process not yet reaped, another user's process or a same-named
// program of another folder is never taken for ours.
#include <QString>

// True while pid names a process that has not ended (a zombie has ended).
bool isProcessRunning(qint64 pid);

// Process id of the first running process of this user whose executable lies
// in folder and is named programName (letter case and a trailing ".exe"
// ignored); exceptPid is never returned. 0 when there is none.
qint64 findRunningProgram(const QString& folder, const QString& programName, qint64 exceptPid = 0);
