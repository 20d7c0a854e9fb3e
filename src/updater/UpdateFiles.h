#pragma once
// The files of an update on their way into the program folder: hashed while
// they arrive in the work folder, checked again while they are copied beside
// their targets, then renamed into place all together or not at all.
#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <QString>

namespace UpdateFiles {

// A file that hashes (SHA-256) every byte written to it.
class HashingFile : public QFile {
public:
    explicit HashingFile(const QString& path) : QFile(path) {}
    // True when exactly size bytes with that SHA-256 (32 raw bytes) were written.
    bool matches(qint64 size, const QByteArray& sha256) const;

protected:
    qint64 writeData(const char* data, qint64 length) override;

private:
    QCryptographicHash hash_{QCryptographicHash::Sha256};
    qint64 hashed_ = 0;
};

enum class StageResult { Staged, Mismatch, WriteFailed };

// One release going into the program folder. stage() writes each file beside
// its target (".name.new"); commit() renames them into place in the order they
// were staged, keeping each replaced file as ".name.old" until every file is
// in. A failed rename puts every replaced file back and removes the added
// ones. Files staged but not committed are removed when the object goes.
class Installation {
public:
    explicit Installation(QString appDir);
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    // Copies source beside the program folder's file of that name (letter case
    // ignored), hashing what it copies: staged only when exactly size bytes
    // with that SHA-256 were copied. The old file's permissions are kept; a new
    // file is executable when it is a program (ELF or "#!" script).
    StageResult stage(const QString& source, const QString& name, qint64 size, const QByteArray& sha256);
    // Writes bytes beside the file of that name.
    StageResult stageBytes(const QString& name, const QByteArray& bytes);

    // Renames everything staged into place. False when a rename failed; the
    // program folder then holds what it held before, unless restoring failed
    // too (restored() false; the old files are left as ".name.old").
    bool commit();
    QString failedName() const { return failedName_; }
    bool restored() const { return restored_; }

private:
    struct Staged {
        QString name;
        QString target;   // the file that is replaced or added
        QString staging;  // ".name.new" beside it
        QString backup;   // ".name.old" beside it
        bool replacing = false;
    };
    Staged prepare(const QString& name) const;
    bool place(Staged& file);
    void restore(const QList<Staged>& placed);
    void removeLeftovers();

    QString appDir_;
    QList<Staged> staged_;
    QString failedName_;
    bool restored_ = true;
};

// Deletes every file in tempDir except folders, files whose name contains
// keepText (letter case counts) and the lock file named lockName.
void cleanWorkFolder(const QString& tempDir, const QString& keepText, const QString& lockName);

}  // namespace UpdateFiles
