#include "base/Processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

QString programKey(QString name)
{
    name = name.toCaseFolded();
    if (name.endsWith(QLatin1String(".exe"))) name.chop(4);
    return name;
}

QString canonicalFolder(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

QByteArray procFile(qint64 pid, const char* name)
{
    QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The real user id from /proc/PID/status: the directory's owner is root for a
// process that turned dumping off, so it cannot stand in for the user.
qint64 processUid(qint64 pid)
{
    for (const QByteArray& line : procFile(pid, "status").split('\n'))
        if (line.startsWith("Uid:")) return line.mid(4).simplified().split(' ').value(0).toLongLong();
    return -1;
}

// The executable's path; a program whose file was replaced while it ran reads
// as "PATH (deleted)" and still counts as that program. The client turns
// dumping off, which hides its executable from other processes of the same
// user: for a live process of ours the path it was started by stands in, when
// that path is absolute.
QString executablePath(qint64 pid, qint64 uid)
{
    QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    const QLatin1String deleted(" (deleted)");
    if (exe.endsWith(deleted)) exe.chop(deleted.size());
    if (exe.isEmpty() && processUid(pid) == uid && isProcessRunning(pid)) {
        const QByteArray cmdline = procFile(pid, "cmdline");
        const QString first = QFile::decodeName(cmdline.left(cmdline.indexOf('\0')));
        if (QDir::isAbsolutePath(first)) exe = QDir::cleanPath(first);
    }
    return exe;
}

}  // namespace

bool isProcessRunning(qint64 pid)
{
    if (pid <= 0) return false;
    const QByteArray stat = procFile(pid, "stat");
    if (stat.isEmpty()) return false;
    // The state follows the command name, which may itself hold ") ".
    const qsizetype close = stat.lastIndexOf(')');
    return close < 0 || stat.mid(close + 2, 1) != "Z";
}

qint64 findRunningProgram(const QString& folder, const QString& programName, qint64 exceptPid)
{
    const QString wanted = programKey(programName);
    const QString wantedFolder = canonicalFolder(folder);
    const qint64 me = static_cast<qint64>(::getuid());
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok || pid <= 1 || pid == exceptPid) continue;
        const QString exe = executablePath(pid, me);
        if (exe.isEmpty()) continue;  // a zombie, a kernel thread, or not ours
        const QFileInfo info(exe);
        if (programKey(info.fileName()) != wanted || canonicalFolder(info.absolutePath()) != wantedFolder) continue;
        if (processUid(pid) == me && isProcessRunning(pid)) return pid;
    }
    return 0;
}
