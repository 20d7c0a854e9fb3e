#include "updater/UpdateFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "updater/UpdateProcess.h"
#include "updater/UpdateSignature.h"

namespace UpdateFiles {

namespace {

constexpr qint64 kChunk = 64 * 1024;

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

bool isProgram(const QByteArray& head)
{
    return head.startsWith(QByteArray("\x7f" "ELF", 4)) || head.startsWith("#!");
}

QFileDevice::Permissions permissionsForNew(bool program)
{
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                 | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (program) p |= QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    return p;
}

// One rename(2): the target is the old file or the new one at every moment.
bool renameOver(const QString& from, const QString& to)
{
    const bool renamed = std::rename(encoded(from).constData(), encoded(to).constData()) == 0;
    if (renamed) stepDone();
    return renamed;
}

// Removes a file (or a link, never what it points to); true when it is gone.
bool removeFile(const QString& path)
{
    if (::unlink(encoded(path).constData()) != 0) return errno == ENOENT;
    stepDone();
    return true;
}

bool exists(const QString& path)
{
    struct stat st {};
    return ::lstat(encoded(path).constData(), &st) == 0;
}

// Makes the folder's entries (creations, renames, removals) durable.
bool syncFolder(const QString& dir)
{
    const int fd = ::open(encoded(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    stepDone();
    return synced;
}

// Makes the written bytes durable before anything is renamed over them.
bool flushToDisk(QFile& file)
{
    return file.flush() && ::fsync(file.handle()) == 0;
}

// True when path is a plain file of exactly size bytes with that SHA-256.
bool hasContent(const QString& path, qint64 size, const QByteArray& sha256)
{
    QFile file(path);
    if (QFileInfo(path).isSymLink() || !file.open(QIODevice::ReadOnly) || file.size() != size) return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return hash.addData(&file) && hash.result() == sha256;
}

// Keeps the file being replaced as ".name.old" (a second name of the same
// file, or a copy where the file system has no hard links).
bool keepOld(const JournalEntry& entry)
{
    if (!removeFile(entry.backup)) return false;
    if (::link(encoded(entry.target).constData(), encoded(entry.backup).constData()) != 0) {
        QFile copy(entry.backup);
        if (!QFile::copy(entry.target, entry.backup) || !copy.open(QIODevice::ReadWrite) || !flushToDisk(copy))
            return false;
    }
    stepDone();
    return true;
}

QByteArray journalLine(const JournalEntry& entry)
{
    return "file " + QByteArray::number(entry.replacing ? 1 : 0) + ' ' + QByteArray::number(entry.size) + ' '
           + entry.sha256.toHex() + ' ' + QUrl::toPercentEncoding(QFileInfo(entry.target).fileName()) + '\n';
}

JournalEntry entryFor(const QString& appDir, const QString& fileName)
{
    JournalEntry entry;
    entry.target = QDir(appDir).filePath(fileName);
    const QString base = QDir(appDir).filePath(QLatin1Char('.') + fileName);
    entry.staging = base + QStringLiteral(".new");
    entry.backup = base + QStringLiteral(".old");
    return entry;
}

struct Journal {
    QList<JournalEntry> entries;
    bool committed = false;
};

// The complete lines of a journal; a line cut short by a crash is left out.
Journal readJournal(const QString& appDir, const QByteArray& text)
{
    Journal journal;
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast();  // after the last line end: nothing, or a line cut short
    for (const QByteArray& line : std::as_const(lines)) {
        const QList<QByteArray> fields = line.split(' ');
        if (line == "commit") {
            journal.committed = true;
            continue;
        }
        if (fields.size() != 5 || fields[0] != "file") continue;
        const QString name = QUrl::fromPercentEncoding(fields[4]);
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".")
            || name == QLatin1String(".."))
            continue;
        JournalEntry entry = entryFor(appDir, name);
        entry.replacing = fields[1] == "1";
        entry.size = fields[2].toLongLong();
        entry.sha256 = QByteArray::fromHex(fields[3]);
        journal.entries << entry;
    }
    return journal;
}

// Removes the staged and kept files and then the journal: the installation is over.
bool closeJournal(const QString& appDir, const QString& journalPath, const QList<JournalEntry>& entries)
{
    bool removed = true;
    for (const JournalEntry& entry : entries) removed = removeFile(entry.staging) && removeFile(entry.backup) && removed;
    return removed && syncFolder(appDir) && removeFile(journalPath) && syncFolder(appDir);
}

// Puts every replaced file back from its ".name.old" and removes the added
// ones, last first; then the journal goes. False when something could not
// be put back: the journal then stays for the next run.
bool rollBack(const QString& appDir, const QString& journalPath, const QList<JournalEntry>& entries)
{
    bool restored = true;
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        if (exists(it->backup)) {
            // Both names of one file: rename(2) leaves them, so the second goes by hand.
            restored = renameOver(it->backup, it->target) && removeFile(it->backup) && restored;
        } else if (!it->replacing && hasContent(it->target, it->size, it->sha256)) {
            restored = removeFile(it->target) && restored;
        }
    }
    return restored && closeJournal(appDir, journalPath, entries);
}

}  // namespace

void stepDone()
{
    static const int killAfter = qEnvironmentVariableIntValue("QUORINEL_UPDATER_KILL_AFTER_STEP");
    static std::atomic<int> steps{0};
    if (killAfter > 0 && ++steps == killAfter) ::raise(SIGKILL);
}

qint64 HashingFile::writeData(const char* data, qint64 length)
{
    const qint64 written = QFile::writeData(data, length);
    if (written > 0) {
        m_hash.addData(QByteArrayView(data, written));
        m_hashed += written;
    }
    return written;
}

bool HashingFile::matches(qint64 size, const QByteArray& sha256) const
{
    return m_hashed == size && m_hash.resultView() == sha256;
}

std::unique_ptr<WorkFolder> WorkFolder::open(const QString& appDir, const QString& name)
{
    const int app = ::open(encoded(appDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (app < 0) return nullptr;
    const QByteArray folder = encoded(name);
    ::mkdirat(app, folder.constData(), 0755);  // when it is there already, the checks below decide
    const int fd = ::openat(app, folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat appStat {}, workStat {};
    const bool plain = fd >= 0 && ::fstat(app, &appStat) == 0 && ::fstat(fd, &workStat) == 0
                       && S_ISDIR(workStat.st_mode) && workStat.st_dev == appStat.st_dev;
    ::close(app);
    if (!plain) {
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<WorkFolder>(new WorkFolder(fd, QDir(appDir).filePath(name) + QLatin1Char('/')));
}

WorkFolder::~WorkFolder() { ::close(m_fd); }

namespace {
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
           && name != QLatin1String("..");
}
}  // namespace

bool WorkFolder::create(QFile& file, const QString& name, QIODevice::OpenMode extra)
{
    if (!isPlainName(name)) return false;
    remove(name);
    const int fd =
        ::openat(m_fd, encoded(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (file.open(fd, QIODevice::WriteOnly | extra, QFileDevice::AutoCloseHandle)) return true;
    ::close(fd);
    return false;
}

bool WorkFolder::openForReading(QFile& file, const QString& name)
{
    if (!isPlainName(name)) return false;
    const int fd = ::openat(m_fd, encoded(name).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)
        && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    if (fd >= 0) ::close(fd);
    return false;
}

bool WorkFolder::remove(const QString& name)
{
    if (!isPlainName(name)) return false;
    return ::unlinkat(m_fd, encoded(name).constData(), 0) == 0 || errno == ENOENT;
}

void cleanWorkFolder(WorkFolder& folder, const QStringList& names, const QString& keepText)
{
    for (const QString& name : names)
        if (!name.contains(keepText, Qt::CaseSensitive)) folder.remove(name);
}

Installation::Installation(QString appDir, QString journalName)
    : m_appDir(std::move(appDir)), m_journalPath(QDir(m_appDir).filePath(journalName))
{
}

Installation::~Installation()
{
    // Staged but not committed: the folder stays as it was.
    if (m_journal >= 0 && !m_committed) closeJournal(m_appDir, m_journalPath, m_staged);
    if (m_journal >= 0) ::close(m_journal);
}

JournalEntry Installation::prepare(const QString& name) const
{
    const QString found = findFileNoCase(m_appDir, name, false);
    JournalEntry entry = entryFor(m_appDir, found.isEmpty() ? name : QFileInfo(found).fileName());
    entry.replacing = !found.isEmpty();
    return entry;
}

bool Installation::openJournal()
{
    if (m_journal >= 0) return true;
    // A journal left by an earlier run is dealt with before a new one starts.
    if (exists(m_journalPath) && recover(m_appDir, QFileInfo(m_journalPath).fileName()) == Recovery::Failed)
        return false;
    m_journal = ::open(encoded(m_journalPath).constData(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_APPEND | O_CLOEXEC, 0600);
    return m_journal >= 0 && syncFolder(m_appDir);
}

bool Installation::journal(const QByteArray& line)
{
    if (::write(m_journal, line.constData(), size_t(line.size())) != line.size() || ::fdatasync(m_journal) != 0)
        return false;
    stepDone();
    return true;
}

StageResult Installation::stage(const QString& source, const QString& name, qint64 size, const QByteArray& sha256)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return StageResult::Mismatch;
    return stage(in, name, size, sha256);
}

StageResult Installation::stageBytes(const QString& name, const QByteArray& bytes)
{
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    return stage(in, name, bytes.size(), UpdateSignature::sha256(bytes));
}

StageResult Installation::stage(QIODevice& in, const QString& name, qint64 size, const QByteArray& sha256)
{
    JournalEntry file = prepare(name);
    file.size = size;
    file.sha256 = sha256;
    // The journal names the staged file before it exists, so that a crash
    // leaves nothing the next run does not know of.
    if (!openJournal() || !journal(journalLine(file))) {
        m_broken = true;
        return StageResult::WriteFailed;
    }
    m_staged << file;
    if (!removeFile(file.staging)) return StageResult::WriteFailed;
    HashingFile out(file.staging);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return StageResult::WriteFailed;
    qint64 copied = 0;
    bool wrote = true;
    QByteArray head;
    while (wrote && copied <= size) {
        const QByteArray chunk = in.read(kChunk);
        if (chunk.isEmpty()) break;
        if (copied == 0) head = chunk.left(4);
        copied += chunk.size();
        wrote = copied <= size && out.write(chunk) == chunk.size();
    }
    const bool written = wrote && !out.error()
                         && out.setPermissions(file.replacing ? QFile(file.target).permissions()
                                                              : permissionsForNew(isProgram(head)))
                         && flushToDisk(out);
    out.close();
    stepDone();
    const StageResult result = copied > size || (written && !out.matches(size, sha256)) ? StageResult::Mismatch
                               : written                                                 ? StageResult::Staged
                                                                                         : StageResult::WriteFailed;
    if (result != StageResult::Staged) {
        removeFile(file.staging);
        m_broken = true;
    }
    return result;
}

bool Installation::commit()
{
    if (m_broken || m_journal < 0) return false;
    // The commit point: from here on the next run finishes the installation.
    if (!syncFolder(m_appDir) || !journal("commit\n")) {
        m_failedName = QFileInfo(m_journalPath).fileName();
        return false;
    }
    m_committed = true;
    auto fail = [this](const JournalEntry& file) {
        m_failedName = QFileInfo(file.target).fileName();
        m_restored = rollBack(m_appDir, m_journalPath, m_staged);
        return false;
    };
    for (const JournalEntry& file : std::as_const(m_staged))
        if (file.replacing && !keepOld(file)) return fail(file);
    if (!syncFolder(m_appDir)) return fail(m_staged.front());
    for (const JournalEntry& file : std::as_const(m_staged))
        if (!renameOver(file.staging, file.target)) return fail(file);
    if (!syncFolder(m_appDir)) return fail(m_staged.front());
    closeJournal(m_appDir, m_journalPath, m_staged);
    return true;
}

Recovery recover(const QString& appDir, const QString& journalName)
{
    const QString journalPath = QDir(appDir).filePath(journalName);
    QFile file(journalPath);
    if (QFileInfo(journalPath).isSymLink() || !file.open(QIODevice::ReadOnly)) return Recovery::Nothing;
    const Journal journal = readJournal(appDir, file.readAll());
    file.close();
    if (!journal.committed)
        return closeJournal(appDir, journalPath, journal.entries) ? Recovery::RolledBack : Recovery::Failed;

    // Forward when every new file is at hand, in its place or staged beside it.
    bool forward = std::all_of(journal.entries.cbegin(), journal.entries.cend(), [](const JournalEntry& e) {
        return hasContent(e.staging, e.size, e.sha256) || hasContent(e.target, e.size, e.sha256);
    });
    for (const JournalEntry& entry : journal.entries) {
        if (!forward || !exists(entry.staging) || !hasContent(entry.staging, entry.size, entry.sha256)) continue;
        const bool kept = !entry.replacing || exists(entry.backup) || !exists(entry.target) || keepOld(entry);
        forward = kept && renameOver(entry.staging, entry.target);
    }
    if (forward) return closeJournal(appDir, journalPath, journal.entries) ? Recovery::RolledForward : Recovery::Failed;
    return rollBack(appDir, journalPath, journal.entries) ? Recovery::RolledBack : Recovery::Failed;
}

}  // namespace UpdateFiles
