#include "updater/UpdateProcess.h"

#include "base/Processes.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <csignal>
#include <unistd.h>

namespace {

QString normalName(QString name, bool ignoreExe)
{
    name = name.toCaseFolded();
    if (ignoreExe && name.endsWith(QLatin1String(".exe"))) name.chop(4);
    return name;
}

}  // namespace

QString findFileNoCase(const QString& dir, const QString& name, bool ignoreExe)
{
    const QString wanted = normalName(name, ignoreExe);
    const QDir folder(dir);
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden))
        if (normalName(entry, ignoreExe) == wanted) return folder.filePath(entry);
    return {};
}

qint64 ProcessControl::findProgram(const QString& folder, const QString& programName) const
{
    return findRunningProgram(folder, programName, QCoreApplication::applicationPid());
}

bool ProcessControl::stop(qint64 pid)
{
    if (pid <= 1 || ::kill(static_cast<pid_t>(pid), SIGTERM) != 0) return false;
    QElapsedTimer waited;
    waited.start();
    while (isProcessRunning(pid) && waited.elapsed() < 5000) QThread::msleep(20);
    return true;
}

bool ProcessControl::start(const QString& program, const QString& workDir)
{
    return QProcess::startDetached(program, {}, workDir);
}

void ProcessControl::openDocument(const QString& path)
{
    // The desktop services belong to the window's thread.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [path] { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); },
        Qt::QueuedConnection);
}
