#pragma once
// Everything the windows share: configuration, per-user settings, session,
// database, message boxes, clock and the operating-system layer. main()
// builds one; tests build one against a test database.
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

#include "base/Config.h"
#include "base/Messages.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "base/Platform.h"

class TDM;

class AppContext {
public:
    AppContext(Config config, Settings settings, std::unique_ptr<Messages> messages,
               std::unique_ptr<Platform> platform);
    ~AppContext();

    Config config;
    Settings settings;
    Session session;
    QString programDir;                       // folder of the running executable
    std::function<QDateTime()> clock;         // local time; fixed in tests
    bool shuttingDown = false;

    // What the program does around its main window; a test that builds a main
    // window switches these off in the context it builds.
    struct Startup {
        bool runUpdater = true;           // run the updater while the main window is made
        bool startSessionOnShow = true;   // connection, login and loads when first shown
        bool quitOnClose = true;          // closing the main window ends the program
    } startup;

    TDM& dm() { return *m_dm; }
    Messages& messages() { return *m_messages; }
    Platform& platform() { return *m_platform; }
    QDateTime now() const { return clock ? clock() : QDateTime::currentDateTime(); }
    QDate today() const { return now().date(); }

    // View-only users are refused data changes: shows the warning and returns true.
    bool refuseIfViewOnly();

    // The general error handler: runs an action; a database or other error
    // ends the action with an error box and the program goes on.
    // Returns false when the action failed.
    bool guarded(const std::function<void()>& action);

private:
    std::unique_ptr<Messages> m_messages;
    std::unique_ptr<Platform> m_platform;
    std::unique_ptr<TDM> m_dm;
};
