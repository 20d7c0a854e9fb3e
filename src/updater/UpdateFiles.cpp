#include "updater/UpdateFiles.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

#include "updater/UpdateProcess.h"

namespace UpdateFiles {

namespace {

constexpr qint64 kChunk = 64 * 1024;

QFileDevice::Permissions permissionsFor(const QString& newFile)
{
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                 | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile file(newFile);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray head = file.read(4);
        if (head == QByteArray("\x7f" "ELF", 4) || head.startsWith("#!"))
            p |= QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    }
    return p;
}

bool renameOver(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Makes the written bytes durable before anything is renamed over them.
bool flushToDisk(QFile& file)
{
    return file.flush() && ::fsync(file.handle()) == 0;
}

}  // namespace

qint64 HashingFile::writeData(const char* data, qint64 length)
{
    const qint64 written = QFile::writeData(data, length);
    if (written > 0) {
        hash_.addData(QByteArrayView(data, written));
        hashed_ += written;
    }
    return written;
}

bool HashingFile::matches(qint64 size, const QByteArray& sha256) const
{
    return hashed_ == size && hash_.resultView() == sha256;
}

Installation::Installation(QString appDir) : appDir_(std::move(appDir)) {}

Installation::~Installation()
{
    removeLeftovers();
}

Installation::Staged Installation::prepare(const QString& name) const
{
    Staged file;
    file.name = name;
    file.target = findFileNoCase(appDir_, name, false);
    file.replacing = !file.target.isEmpty();
    if (!file.replacing) file.target = QDir(appDir_).filePath(name);
    const QString base = QDir(appDir_).filePath(QLatin1Char('.') + QFileInfo(file.target).fileName());
    file.staging = base + QStringLiteral(".new");
    file.backup = base + QStringLiteral(".old");
    return file;
}

StageResult Installation::stage(const QString& source, const QString& name, qint64 size, const QByteArray& sha256)
{
    const Staged file = prepare(name);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return StageResult::Mismatch;
    QFile::remove(file.staging);
    HashingFile out(file.staging);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return StageResult::WriteFailed;
    qint64 copied = 0;
    bool wrote = true;
    while (wrote && copied <= size) {
        const QByteArray chunk = in.read(kChunk);
        if (chunk.isEmpty()) break;
        copied += chunk.size();
        wrote = copied <= size && out.write(chunk) == chunk.size();
    }
    const bool written = wrote && in.error() == QFileDevice::NoError && flushToDisk(out);
    out.close();
    const StageResult result = copied > size || (written && !out.matches(size, sha256)) ? StageResult::Mismatch
                               : written                                                 ? StageResult::Staged
                                                                                         : StageResult::WriteFailed;
    if (result != StageResult::Staged) {
        QFile::remove(file.staging);
        return result;
    }
    QFile::setPermissions(file.staging, file.replacing ? QFile(file.target).permissions() : permissionsFor(file.staging));
    staged_ << file;
    return result;
}

StageResult Installation::stageBytes(const QString& name, const QByteArray& bytes)
{
    const Staged file = prepare(name);
    QFile::remove(file.staging);
    QFile out(file.staging);
    const bool written = out.open(QIODevice::WriteOnly | QIODevice::NewOnly) && out.write(bytes) == bytes.size()
                         && flushToDisk(out);
    out.close();
    if (!written) {
        QFile::remove(file.staging);
        return StageResult::WriteFailed;
    }
    if (file.replacing) QFile::setPermissions(file.staging, QFile(file.target).permissions());
    staged_ << file;
    return StageResult::Staged;
}

bool Installation::place(Staged& file)
{
    if (file.replacing && !renameOver(file.target, file.backup)) return false;
    if (renameOver(file.staging, file.target)) return true;
    if (file.replacing && !renameOver(file.backup, file.target)) restored_ = false;
    return false;
}

void Installation::restore(const QList<Staged>& placed)
{
    for (auto it = placed.crbegin(); it != placed.crend(); ++it) {
        const bool back = it->replacing ? renameOver(it->backup, it->target) : QFile::remove(it->target);
        if (!back) restored_ = false;
    }
}

bool Installation::commit()
{
    QList<Staged> placed;
    for (Staged& file : staged_) {
        if (!place(file)) {
            failedName_ = file.name;
            restore(placed);
            return false;
        }
        placed << file;
    }
    return true;
}

void Installation::removeLeftovers()
{
    for (const Staged& file : std::as_const(staged_)) {
        QFile::remove(file.staging);
        // An old file that could not be put back stays for a manual repair.
        if (restored_) QFile::remove(file.backup);
    }
}

void cleanWorkFolder(const QString& tempDir, const QString& keepText, const QString& lockName)
{
    QDir dir(tempDir);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!entry.contains(keepText, Qt::CaseSensitive) && entry != lockName) dir.remove(entry);
}

}  // namespace UpdateFiles
