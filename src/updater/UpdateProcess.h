#pragma once
// The operating-system side of the updater: finding and stopping the running
// client, starting it again, opening the release notes. Tests subclass it to
// record what would be opened.
#include <QString>

class ProcessControl {
public:
    virtual ~ProcessControl() = default;

    // Process id of a live process of this user whose executable is named
    // programName (letter case and a trailing ".exe" ignored) and lies in
    // folder; 0 when none. Only a client started from the folder being
    // updated is ever stopped, never a same-named program elsewhere.
    virtual qint64 findProgram(const QString& folder, const QString& programName) const;
    // Asks the process to end (SIGTERM) and waits a little for it to go.
    virtual bool stop(qint64 pid);
    // Starts a program with no arguments, detached, in workDir.
    virtual bool start(const QString& program, const QString& workDir);
    // Shows a text file to the user (the desktop's handler for it).
    virtual void openDocument(const QString& path);
};

// The file in dir whose name equals name without regard to letter case,
// a trailing ".exe" on either side ignored when ignoreExe; empty when none.
QString findFileNoCase(const QString& dir, const QString& name, bool ignoreExe);
