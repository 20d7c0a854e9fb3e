#include "updater/UpdateProcess.h"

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

QString canonicalFolder(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

// A process that has ended but was not yet reaped by its parent counts as gone.
bool isRunning(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) != "Z";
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
    const QString wanted = normalName(programName, true);
    const QString wantedFolder = canonicalFolder(folder);
    const qint64 self = QCoreApplication::applicationPid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok || pid <= 1 || pid == self) continue;
        const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        if (exe.isEmpty()) continue;  // not ours to read, or a kernel thread
        const QFileInfo info(exe);
        if (normalName(info.fileName(), true) == wanted && canonicalFolder(info.absolutePath()) == wantedFolder
            && isRunning(pid))
            return pid;
    }
    return 0;
}

bool ProcessControl::stop(qint64 pid)
{
    if (pid <= 1 || ::kill(static_cast<pid_t>(pid), SIGTERM) != 0) return false;
    QElapsedTimer waited;
    waited.start();
    while (isRunning(pid) && waited.elapsed() < 5000) QThread::msleep(20);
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
