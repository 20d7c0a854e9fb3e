#include "updater/UpdateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include "updater/UpdateProcess.h"

namespace UpdateFiles {

namespace {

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

}  // namespace

bool install(const QString& tempDir, const QString& appDir, const QString& name)
{
    const QString source = QDir(tempDir).filePath(name);
    if (!QFileInfo(source).isFile()) return false;
    QString target = findFileNoCase(appDir, name, false);
    const bool replacing = !target.isEmpty();
    if (!replacing) target = QDir(appDir).filePath(name);

    const QString staging = QDir(appDir).filePath(QStringLiteral(".") + name + QStringLiteral(".new"));
    QFile::remove(staging);
    if (!QFile::copy(source, staging)) return false;
    QFile::setPermissions(staging, replacing ? QFile(target).permissions() : permissionsFor(source));
    if (std::rename(QFile::encodeName(staging).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(staging);
        return false;
    }
    return true;
}

void cleanWorkFolder(const QString& tempDir, const QString& keepText)
{
    QDir dir(tempDir);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!entry.contains(keepText, Qt::CaseSensitive)) dir.remove(entry);
}

}  // namespace UpdateFiles
