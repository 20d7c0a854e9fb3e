#pragma once
// The files of an update on their way into the program folder: hashed while
// they arrive in the work folder, checked again while they are copied beside
// their targets, then renamed into place all together or not at all.
//
// An installation keeps a journal in the program folder, so that one killed
// at any moment is finished or undone by the next updater run:
//   file <replacing 0|1> <size> <sha256 hex> <target name, percent-encoded>
//   ...                     (written before the file's ".name.new" is made)
//   commit                  (every new file is written, flushed and checked)
// Before "commit" the next run removes the staged files: the folder stays old.
// After it, the next run puts every file in place (".name.new" renamed over
// the target), or, when a new file is gone, puts every old one back from its
// ".name.old" (a hard link made before the first replacement). Each target is
// replaced by one rename, so it exists at every moment.
#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

#include "updater/UpdateProduct.h"

namespace UpdateFiles {

// Marks the end of one step of an installation that a crash could interrupt.
// Test hook: with QUORINEL_UPDATER_KILL_AFTER_STEP=N in the environment the
// process is killed (SIGKILL) right after the Nth step; unset, it does nothing.
void stepDone();

// A file that hashes (SHA-256) every byte written to it.
class HashingFile : public QFile {
public:
    HashingFile() = default;
    explicit HashingFile(const QString& path) : QFile(path) {}
    // True when exactly size bytes with that SHA-256 (32 raw bytes) were written.
    bool matches(qint64 size, const QByteArray& sha256) const;

protected:
    qint64 writeData(const char* data, qint64 length) override;

private:
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    qint64 m_hashed = 0;
};

// The work folder, held open for the run. Only a plain folder of the program
// folder is used: not a symbolic link, not anything else, not another file
// system mounted there. Its files are reached relative to the open folder
// and never through a link.
class WorkFolder {
public:
    // The folder `name` of appDir, made when missing; nothing when refused.
    static std::unique_ptr<WorkFolder> open(const QString& appDir, const QString& name);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    QString path() const { return m_path; }  // with a trailing separator
    // Opens file as a new file of that name for writing (whatever had the name,
    // a link included, goes first; created exclusively, links not followed).
    bool create(QFile& file, const QString& name, QIODevice::OpenMode extra = {});
    // Opens file for reading the plain file of that name (not through a link).
    bool openForReading(QFile& file, const QString& name);
    // Removes the entry of that name (a link itself, never what it points to).
    bool remove(const QString& name);

private:
    WorkFolder(int fd, QString path) : m_fd(fd), m_path(std::move(path)) {}
    int m_fd = -1;
    QString m_path;
};

// Removes the named files of the work folder, except those whose name
// contains keepText (letter case counts). Nothing else in it is touched.
void cleanWorkFolder(WorkFolder& folder, const QStringList& names, const QString& keepText);

enum class StageResult { Staged, Mismatch, WriteFailed };

// One planned replacement, as the journal keeps it.
struct JournalEntry {
    QString target;   // the file that is replaced or added
    QString staging;  // ".name.new" beside it
    QString backup;   // ".name.old" beside it
    bool replacing = false;
    qint64 size = 0;
    QByteArray sha256;  // of the new file
};

// One release going into the program folder. stage() writes each file beside
// its target (".name.new"); commit() renames them into place in the order they
// were staged. A failed rename puts every replaced file back and removes the
// added ones. Files staged but not committed are removed when the object goes.
class Installation {
public:
    explicit Installation(QString appDir, QString journalName = builtProduct().journalFile);
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    // Copies source beside the program folder's file of that name (letter case
    // ignored), hashing what it copies: staged only when exactly size bytes
    // with that SHA-256 were copied. The old file's permissions are kept; a new
    // file is executable when it is a program (ELF or "#!" script).
    StageResult stage(QIODevice& source, const QString& name, qint64 size, const QByteArray& sha256);
    StageResult stage(const QString& source, const QString& name, qint64 size, const QByteArray& sha256);
    // Writes bytes beside the file of that name.
    StageResult stageBytes(const QString& name, const QByteArray& bytes);

    // Renames everything staged into place. False when a rename failed; the
    // program folder then holds what it held before, unless restoring failed
    // too (restored() false; the journal stays for the next run).
    bool commit();
    QString failedName() const { return m_failedName; }
    bool restored() const { return m_restored; }

private:
    JournalEntry prepare(const QString& name) const;
    bool openJournal();
    bool journal(const QByteArray& line);

    QString m_appDir;
    QString m_journalPath;
    int m_journal = -1;
    QList<JournalEntry> m_staged;
    bool m_committed = false;
    bool m_broken = false;  // a file failed to stage: nothing may be committed
    QString m_failedName;
    bool m_restored = true;
};

enum class Recovery { Nothing, RolledForward, RolledBack, Failed };

// Finishes or undoes the installation whose journal lies in appDir, and
// removes the journal and every ".name.new" and ".name.old" it names.
Recovery recover(const QString& appDir, const QString& journalName = builtProduct().journalFile);

}  // namespace UpdateFiles
