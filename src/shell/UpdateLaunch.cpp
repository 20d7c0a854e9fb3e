/*
 * Finds files in the program folder without regard to letter case and runs the updater, waiting
 * until it ends or the client shuts down. forcedUpdate refuses when an updater is already running,
 * deletes the local update list and then calls runUpdaterAndWait. While the updater runs, the
 * visible always-on-top windows are hidden, and they are shown again afterwards.
 */
#include "shell/UpdateLaunch.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QWidget>

#include "data/AppContext.h"

QString findFileNoCase(const QString& dir, const QString& name)
{
    // Example: "QuorinelContri.EXE" and "quorinelcontri" both become "quorinelcontri", so a name
    // matches whether or not it carries the extension.
    auto normal = [](QString n) {
        n = n.toLower();
        if (n.endsWith(QLatin1String(".exe"))) n.chop(4);
        return n;
    };
    const QString wanted = normal(name);
    const QDir folder(dir);
    for (const QString& entry : folder.entryList(QDir::Files))
        if (normal(entry) == wanted) return folder.filePath(entry);
    return {};
}

namespace {

// Windows that stay on top (the splash) would cover the updater's question:
// they step aside while the updater runs.
class OnTopWindowsAside {
public:
    OnTopWindowsAside()
    {
        // Without a widget application there are no top-level widgets to hide.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
                w->hide();
                m_hidden.append(w);
            }
    }
    ~OnTopWindowsAside()
    {
        // A QPointer becomes null if its window was deleted while hidden, and such an entry is
        // skipped.
        for (const QPointer<QWidget>& w : std::as_const(m_hidden))
            if (w) w->show();
    }

private:
    QList<QPointer<QWidget>> m_hidden;
};

}  // namespace

bool runUpdaterAndWait(AppContext& ctx)
{
    const QString updater = findFileNoCase(ctx.programDir, QString::fromLatin1(kUpdaterName));
    if (updater.isEmpty()) return false;
    OnTopWindowsAside aside;
    // The aside object lives until the return, so the on-top windows reappear only after the wait
    // has ended.
    return ctx.platform().runAndWait(updater, ctx.programDir, [&ctx] { return !ctx.shuttingDown; });
}

bool forcedUpdate(AppContext& ctx)
{
    // A non-zero result means an updater in the program folder is running.
    if (ctx.platform().findRunningProgram(ctx.programDir, QString::fromLatin1(kUpdaterName)) != 0) return false;
    const QString localList = findFileNoCase(ctx.programDir, QString::fromLatin1(kLocalUpdateList));
    if (!localList.isEmpty()) QFile::remove(localList);  // a failure here still runs the updater
    if (!runUpdaterAndWait(ctx)) ctx.messages().plain(QStringLiteral("프로그램을 실행할 수 없습니다"));
    return true;
}
