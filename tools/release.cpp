// release: publishes an update of the finance client.
//
//   release keygen --key FILE
//       makes a signing key, writes it to FILE (readable by its owner only;
//       an existing file is never overwritten) and prints the public key for
//       the installations' Update/PublicKey setting.
//   release sign --key FILE [--name RELEASE] [--list NAME] DIR SEQUENCE
//       writes the update list of the files in DIR (each with its size and
//       SHA-256, under the section line [release RELEASE sequence SEQUENCE])
//       and its signature NAME.sig, then verifies them.
//   release verify (--key FILE | --public-key HEX) [--list NAME] DIR
//       checks the signature of DIR's list and every listed file's size and
//       SHA-256, as the updater will.
//
// --key may be left out when QUORINEL_RELEASE_KEY names the key file. NAME is
// the update list's file name, "UpdateLDG.txt" unless given. SEQUENCE must
// grow with every release: installations refuse a list older than theirs.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "updater/SignedRelease.h"
#include "updater/UpdateList.h"
#include "updater/UpdateProduct.h"
#include "updater/UpdateSignature.h"

namespace {

using UpdateSignature::SigningKey;

const char* const kUsage =
    "usage: release keygen --key FILE\n"
    "       release sign --key FILE [--name RELEASE] [--list NAME] DIR SEQUENCE\n"
    "       release verify (--key FILE | --public-key HEX) [--list NAME] DIR\n"
    "--key defaults to $QUORINEL_RELEASE_KEY; NAME to UpdateLDG.txt.\n";

struct Arguments {
    QString command;
    QString keyFile = qEnvironmentVariable("QUORINEL_RELEASE_KEY");
    QString publicKeyHex;
    QString releaseName;
    QString listName = builtProduct().listFile;
    QStringList positional;
};

int fail(const QString& text)
{
    std::fprintf(stderr, "release: %s\n", qPrintable(text));
    return 1;
}

void say(const QString& text)
{
    std::printf("%s\n", qPrintable(text));
}

std::optional<Arguments> parseArguments(int argc, char** argv)
{
    Arguments a;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        auto value = [&](QString& into) {
            if (i + 1 >= argc) return false;
            into = QString::fromLocal8Bit(argv[++i]);
            return true;
        };
        bool ok = true;
        if (arg == QLatin1String("--key")) ok = value(a.keyFile);
        else if (arg == QLatin1String("--public-key")) ok = value(a.publicKeyHex);
        else if (arg == QLatin1String("--name")) ok = value(a.releaseName);
        else if (arg == QLatin1String("--list")) ok = value(a.listName);
        else if (arg.startsWith(QLatin1String("--"))) ok = false;
        else if (a.command.isEmpty()) a.command = arg;
        else a.positional << arg;
        if (!ok) return std::nullopt;
    }
    return a;
}

std::optional<QByteArray> readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

bool writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// The product whose list is named listName: the list and release record
// names decide which files a release may carry.
UpdateProduct productWithList(const QString& listName)
{
    UpdateProduct product = builtProduct();
    product.listFile = listName;
    return product;
}

int keygen(const Arguments& a)
{
    if (a.keyFile.isEmpty() || !a.positional.isEmpty()) return fail(QString::fromLatin1(kUsage));
    if (QFileInfo::exists(a.keyFile)) return fail(a.keyFile + QStringLiteral(" exists; a key is never overwritten"));
    const std::optional<SigningKey> key = SigningKey::generate();
    if (!key) return fail(QStringLiteral("no random source"));
    QFile file(a.keyFile);
    // Created owner-only, before the secret is written into it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(QStringLiteral("cannot create ") + a.keyFile + QStringLiteral(": ") + file.errorString());
    const QByteArray text = key->keyFileText();
    if (file.write(text) != text.size() || !file.flush()) {
        file.remove();
        return fail(QStringLiteral("cannot write ") + a.keyFile);
    }
    say(QString::fromLatin1(key->publicKey().toHex()));
    std::fprintf(stderr, "release: secret key written to %s; put the line above in Update/PublicKey\n",
                 qPrintable(a.keyFile));
    return 0;
}

std::optional<SigningKey> loadKey(const QString& path, QString& why)
{
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther;
    if (!QFileInfo::exists(path)) {
        why = path + QStringLiteral(" does not exist");
        return std::nullopt;
    }
    if (QFile::permissions(path) & others) {
        why = path + QStringLiteral(" can be read or written by others; make it owner-only (chmod 600)");
        return std::nullopt;
    }
    const std::optional<QByteArray> text = readFile(path);
    std::optional<SigningKey> key = text ? SigningKey::fromKeyFile(*text) : std::nullopt;
    if (!key) why = path + QStringLiteral(" is not a signing key made by release keygen");
    return key;
}

bool isInside(const QString& path, const QString& dir)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    const QString folder = QFileInfo(dir).canonicalFilePath();
    return !file.isEmpty() && QFileInfo(file).absolutePath() == folder;
}

bool isListOrSignature(const QString& name, const QString& listName)
{
    return name.compare(listName, Qt::CaseInsensitive) == 0
           || name.compare(listName + QLatin1String(UpdateTexts::kSignatureSuffix), Qt::CaseInsensitive) == 0;
}

// The files of a release folder in name order, each with its size and
// SHA-256; why says what keeps the folder from being published.
std::optional<QList<UpdateList::ReleaseFile>> releaseFiles(const QString& dir, const UpdateProduct& product,
                                                           QString& why)
{
    QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    std::sort(entries.begin(), entries.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return a.fileName() < b.fileName(); });
    QList<UpdateList::ReleaseFile> files;
    QSet<QString> seen;
    for (const QFileInfo& entry : std::as_const(entries)) {
        const QString name = entry.fileName();
        if (isListOrSignature(name, product.listFile)) continue;
        if (!entry.isFile()) why = name + QStringLiteral(": only plain files can be published, no folders");
        else if (!product.isInstallable(name)) why = name + QStringLiteral(": not a name an update may carry");
        else if (seen.contains(name.toCaseFolded())) why = name + QStringLiteral(": differs from another only in letter case");
        if (!why.isEmpty()) return std::nullopt;
        seen.insert(name.toCaseFolded());
        QFile file(entry.filePath());
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
            why = name + QStringLiteral(": cannot be read");
            return std::nullopt;
        }
        files << UpdateList::ReleaseFile{name, file.size(), hash.result()};
    }
    if (files.isEmpty()) why = dir + QStringLiteral(" holds no files to publish");
    return files.isEmpty() ? std::nullopt : std::optional(files);
}

int verify(const QString& dir, const QByteArray& publicKey, const QString& listName)
{
    const UpdateProduct product = productWithList(listName);
    const QString listPath = QDir(dir).filePath(listName);
    const std::optional<QByteArray> list = readFile(listPath);
    const std::optional<QByteArray> signature =
        readFile(listPath + QLatin1String(UpdateTexts::kSignatureSuffix));
    if (!list) return fail(QStringLiteral("no list ") + listPath);
    const SignedRelease::Checked checked = SignedRelease::check(product, publicKey, *list, signature.value_or(""));
    switch (checked.verdict) {
    case SignedRelease::Verdict::BadSignature:
        return fail(listPath + QStringLiteral(": no valid signature by this key in ") + listName
                    + QLatin1String(UpdateTexts::kSignatureSuffix));
    case SignedRelease::Verdict::BadForm:
        return fail(listPath + QStringLiteral(": ") + checked.detail);
    case SignedRelease::Verdict::BadName:
        return fail(listPath + QStringLiteral(": not a name an update may carry: ") + checked.detail);
    case SignedRelease::Verdict::Trusted:
        break;
    }
    int wrong = 0;
    for (const UpdateList::ReleaseFile& listed : checked.release.files) {
        QFile file(QDir(dir).filePath(listed.name));
        QCryptographicHash hash(QCryptographicHash::Sha256);
        const bool read = file.open(QIODevice::ReadOnly) && hash.addData(&file);
        if (!read || file.size() != listed.size || hash.result() != listed.sha256) {
            std::fprintf(stderr, "release: %s: %s\n", qPrintable(listed.name),
                         read ? "size or SHA-256 differs from the list" : "missing");
            ++wrong;
        }
    }
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!isListOrSignature(name, listName) && !checked.release.find(name))
            std::fprintf(stderr, "release: note: %s is not in the list and will not be installed\n", qPrintable(name));
    if (wrong > 0) return fail(QStringLiteral("%1 of %2 files do not match the list").arg(wrong).arg(checked.release.files.size()));
    say(QStringLiteral("%1: release %2 sequence %3, %4 files; signature, sizes and SHA-256 good")
            .arg(dir, checked.release.name)
            .arg(checked.release.sequence)
            .arg(checked.release.files.size()));
    return 0;
}

int sign(const Arguments& a)
{
    if (a.positional.size() != 2 || a.keyFile.isEmpty()) return fail(QString::fromLatin1(kUsage));
    const QString dir = a.positional[0];
    bool isNumber = false;
    const quint64 sequence = a.positional[1].toULongLong(&isNumber);
    if (!isNumber || sequence == 0) return fail(QStringLiteral("SEQUENCE must be a whole number of 1 or more"));
    const QString name = a.releaseName.isEmpty() ? QString::number(sequence) : a.releaseName;
    if (!UpdateList::isValidReleaseName(name))
        return fail(QStringLiteral("a release name has letters, digits, '.', '_' and '-' only"));
    if (!QFileInfo(dir).isDir()) return fail(dir + QStringLiteral(" is not a folder"));
    if (isInside(a.keyFile, dir)) return fail(QStringLiteral("the key file lies in the release folder; move it out"));

    QString why;
    const std::optional<SigningKey> key = loadKey(a.keyFile, why);
    if (!key) return fail(why);
    const std::optional<QList<UpdateList::ReleaseFile>> files = releaseFiles(dir, productWithList(a.listName), why);
    if (!files) return fail(why);

    QByteArray list = UpdateList::releaseSection(name, sequence).toUtf8() + "\r\n";
    for (const UpdateList::ReleaseFile& file : *files) list += UpdateList::releaseEntry(file).toUtf8() + "\r\n";
    const QString listPath = QDir(dir).filePath(a.listName);
    if (!writeWhole(listPath, list)
        || !writeWhole(listPath + QLatin1String(UpdateTexts::kSignatureSuffix), key->sign(list)))
        return fail(QStringLiteral("cannot write ") + listPath);
    return verify(dir, key->publicKey(), a.listName);
}

int verifyCommand(const Arguments& a)
{
    if (a.positional.size() != 1) return fail(QString::fromLatin1(kUsage));
    QByteArray publicKey;
    if (!a.publicKeyHex.isEmpty()) {
        publicKey = UpdateSignature::publicKeyFromHex(a.publicKeyHex);
        if (publicKey.isEmpty()) return fail(QStringLiteral("--public-key takes 64 hex digits"));
    } else if (!a.keyFile.isEmpty()) {
        QString why;
        const std::optional<SigningKey> key = loadKey(a.keyFile, why);
        if (!key) return fail(why);
        publicKey = key->publicKey();
    } else {
        return fail(QString::fromLatin1(kUsage));
    }
    return verify(a.positional[0], publicKey, a.listName);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::optional<Arguments> a = parseArguments(argc, argv);
    if (!a) return fail(QString::fromLatin1(kUsage));
    if (a->command == QLatin1String("keygen")) return keygen(*a);
    if (a->command == QLatin1String("sign")) return sign(*a);
    if (a->command == QLatin1String("verify")) return verifyCommand(*a);
    std::fputs(kUsage, stderr);
    return 2;
}
