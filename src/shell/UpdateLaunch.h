#pragma once
// Running the updater that lies next to the client.
#include <QString>

class AppContext;

inline const char* const kUpdaterName = "UpdateLDGus";
inline const char* const kLocalUpdateList = "updateLDG.txt";

// The file in dir whose name equals name without regard to letter case
// (a trailing ".exe" is also ignored); empty text when there is none.
QString findFileNoCase(const QString& dir, const QString& name);

// Starts the updater (no arguments, program folder as working folder) and
// waits, keeping the windows responsive, until it ends or the client shuts
// down. Returns false when it could not be started.
bool runUpdaterAndWait(AppContext& ctx);

// The login dialog's forced update. Returns false when an updater is already
// running (the caller then closes the login dialog).
bool forcedUpdate(AppContext& ctx);
