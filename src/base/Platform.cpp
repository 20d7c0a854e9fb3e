/*
 * Carries out the operating-system services on Linux with Qt. It covers starting and watching
 * programs through /proc and signals, the desktop and documents folders, a private export folder
 * with age-based cleanup, and desktop launcher files. It also reads or rewrites the Server value
 * of a data source in the unixODBC ini file. The two ODBC methods share odbcIniPath and
 * findServerValue, which locates the value through iniEntries so that a write touches only its
 * bytes.
 */
#include "base/Platform.h"
#include "base/IniText.h"

#include "base/Processes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPrinter>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <QWidget>

#include <csignal>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#include <sys/resource.h>
#endif

bool Platform::runAndWait(const QString& program, const QString& workDir, const std::function<bool()>& keepWaiting)
{
    // A path that is missing or not executable fails before any start is tried.
    if (!QFileInfo(program).isExecutable()) return false;
    // Detached, so that the program outlives us when it stops this client.
    qint64 pid = 0;
    if (!QProcess::startDetached(program, {}, workDir, &pid) || pid <= 0) return false;
    // The loop ends when the process exits or becomes a zombie, or when keepWaiting returns false;
    // an empty function means waiting for the exit. True is returned either way, since the start
    // succeeded.
    while (isProcessRunning(pid) && (!keepWaiting || keepWaiting())) {
        // Handling events for up to 20 ms and then sleeping 10 ms keeps the windows repainting
        // without a busy loop.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

qint64 Platform::findRunningProgram(const QString& folder, const QString& exeName) const
{
    return ::findRunningProgram(folder, exeName);
}

bool Platform::terminateProcess(qint64 pid)
{
    // A pid of 0, 1 or below is refused, because kill would then signal a process group, init or
    // every permitted process. True means only that SIGTERM was sent.
    return pid > 1 && ::kill(static_cast<pid_t>(pid), SIGTERM) == 0;
}

QString Platform::exportRoot() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/quorinel/exports");
}

QString Platform::privateExportDir() const
{
    const QString dir = exportRoot();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(dir)) return {};
    // Owner only, whatever the umask made of it or an older version left.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QFileInfo info(dir);
    // The result of setPermissions is not checked, so the bits are read back, and any group or
    // other bit still set gives empty text.
    if (info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                              QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther))
        return {};
    return dir;
}

int Platform::removeOldExports(int maxAgeDays) const
{
    const QString dir = exportRoot();
    if (!QFileInfo(dir).isDir()) return 0;
    // With the default of 7 days, a file last modified more than a week ago is removed. Only
    // files, hidden ones included, are looked at, never subfolders.
    const QDateTime cutoff = QDateTime::currentDateTime().addDays(-maxAgeDays);
    int removed = 0;
    for (const QFileInfo& f : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden))
        if (f.lastModified() < cutoff && QFile::remove(f.absoluteFilePath())) ++removed;
    return removed;
}

bool Platform::openWithDefaultHandler(const QString& pathOrUrl)
{
    // An existing path becomes a file URL; anything else, such as an https address, is parsed as a
    // URL.
    const QUrl url = QFileInfo::exists(pathOrUrl) ? QUrl::fromLocalFile(pathOrUrl) : QUrl(pathOrUrl);
    return QDesktopServices::openUrl(url);
}

QString Platform::desktopDir() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString Platform::documentsDir() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

bool Platform::createDesktopShortcut(const QString& filePath, const QString& target, const QString& workDir,
                                     const QString& description)
{
    // The launcher's folder is made first; if that fails, the open below fails.
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    QFile f(filePath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // Name is the launcher's file name without its last extension, so "Ledger.desktop" gives
    // "Ledger". Exec quotes the target so that blanks in its path stay within one argument.
    const QString text = QStringLiteral(
                             "[Desktop Entry]\nType=Application\nName=%1\nComment=%2\nExec=\"%3\"\nPath=%4\n"
                             "Terminal=false\nCategories=Office;Finance;\n")
                             .arg(QFileInfo(filePath).completeBaseName(), description, target, workDir);
    f.write(text.toUtf8());
    f.close();
    // The execute bits mark the launcher as runnable for desktops that check them.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return true;
}

QString Platform::odbcIniPath() const
{
    const QString env = qEnvironmentVariable("ODBCINI");
    // The ODBCINI variable names the file when it is set; otherwise it is .odbc.ini in the home
    // folder.
    return env.isEmpty() ? QDir::homePath() + QStringLiteral("/.odbc.ini") : env;
}

namespace {

// The "Server" value of a data source: its section by the exact name, the key
// whatever its letter case.
std::optional<IniEntry> findServerValue(const QByteArray& text, const QByteArray& section)
{
    for (const IniEntry& e : iniEntries(text))
        if (e.section == section && e.key.compare("server", Qt::CaseInsensitive) == 0) return e;
    return std::nullopt;
}

QByteArray readWholeFile(const QString& path, bool* ok)
{
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? f.readAll() : QByteArray();
}

}  // namespace

std::optional<QString> Platform::readOdbcServer(const QString& dataSource) const
{
    bool ok = false;
    const QByteArray text = readWholeFile(odbcIniPath(), &ok);
    if (!ok) return std::nullopt;
    const std::optional<IniEntry> v = findServerValue(text, dataSource.toUtf8());
    if (!v) return std::nullopt;
    // The value's bytes are returned as found, with any quotes kept.
    return QString::fromUtf8(text.mid(v->valueBegin, v->valueEnd - v->valueBegin));
}

// Only the value changes: comments, spacing, the key's spelling, line ends and
// the bytes of every other line belong to the membership program, which reads
// the file as it wrote it. The new file replaces the old one whole, with its
// permissions, or not at all.
bool Platform::writeOdbcServer(const QString& dataSource, const QString& server)
{
    if (server.contains(u'\n') || server.contains(u'\r')) return false;  // one line, never more
    const QString path = odbcIniPath();
    bool ok = false;
    QByteArray text = readWholeFile(path, &ok);
    if (!ok) return false;
    const std::optional<IniEntry> v = findServerValue(text, dataSource.toUtf8());
    if (!v) return false;
    // A new value of a different length shifts the bytes after it; the entry's offsets are not
    // used again.
    text.replace(v->valueBegin, v->valueEnd - v->valueBegin, server.toUtf8());
    // The permissions are read before QSaveFile makes the new file, whose mode would otherwise
    // follow the umask.
    const QFileDevice::Permissions permissions = QFileInfo(path).permissions();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.setPermissions(permissions);
    // QSaveFile writes to a temporary file, and commit renames it over the old one. After a short
    // write commit is never called, so the old file stays as it was.
    return out.write(text) == text.size() && out.commit();
}

bool Platform::registerFontFile(const QString& path)
{
    // addApplicationFont returns -1 on failure and a font id otherwise.
    return QFontDatabase::addApplicationFont(path) >= 0;
}

void Platform::setHangulInput(QWidget* widget, bool hangul)
{
    // X11/Wayland input methods offer no portable switch; the hint lets an
    // input method that honours it pick the right mode.
    if (widget) widget->setInputMethodHints(hangul ? Qt::ImhNone : Qt::ImhPreferLatin);
}

QString Platform::askSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedName,
                                  const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, suggestedName, filter);
}

QString Platform::askFolder(QWidget* parent, const QString& caption, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(parent, caption, startFolder);
}

// HighResolution lays out at the printer's resolution rather than the screen's.
std::unique_ptr<QPrinter> Platform::defaultPrinter() { return std::make_unique<QPrinter>(QPrinter::HighResolution); }

bool disableCoreDumps()
{
#ifdef Q_OS_LINUX
    const rlimit none{0, 0};
    // The core limit is set first; false is returned if either step fails, and the first may
    // already have taken effect.
    return setrlimit(RLIMIT_CORE, &none) == 0 && prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
#else
    // On other systems nothing is changed and success is reported.
    return true;
#endif
}
