// The publishing tool run as a program: the key it makes, the list and
// signature it writes for a release folder, what its verification catches,
// and the folders it refuses to publish.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "ReleaseTool.h"
#include "TestFiles.h"
#include "updater/UpdateList.h"
#include "updater/UpdateSignature.h"

namespace {

QByteArray entry(const QString& name, const QByteArray& bytes)
{
    return name.toUtf8() + ',' + QByteArray::number(bytes.size()) + ','
           + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A publisher's work place: the key outside the release folder.
struct Publisher {
    QTemporaryDir place;
    ReleaseTool tool{place.filePath(QStringLiteral("signing.key"))};
    QString dir = place.filePath(QStringLiteral("release"));

    bool start()
    {
        return place.isValid() && QDir().mkpath(dir) && tool.keygen()
               && writeFile(file(QStringLiteral("QuorinelContri")), "#!/bin/sh\necho 2027\n")
               && writeFile(file(QStringLiteral("readme_LDG.txt")), "새 기능 안내\n");
    }
    QString file(const QString& name) const { return QDir(dir).filePath(name); }
};

}  // namespace

class TestReleaseTool : public QObject {
    Q_OBJECT
private slots:
    void keygenWritesOwnerOnlyKeyOnce();
    void signWritesListAndSignature();
    void verifyCatches_data();
    void verifyCatches();
    void signRefuses_data();
    void signRefuses();
};

void TestReleaseTool::keygenWritesOwnerOnlyKeyOnce()
{
    Publisher p;
    QVERIFY(p.place.isValid());
    QVERIFY2(p.tool.keygen(), qPrintable(p.tool.output()));
    const QString key = p.tool.keyFile();
    QCOMPARE(QFile::permissions(key) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The printed public key is the key file's.
    const std::optional<UpdateSignature::SigningKey> loaded = UpdateSignature::SigningKey::fromKeyFile(readFile(key));
    QVERIFY(loaded);
    QCOMPARE(QString::fromLatin1(loaded->publicKey().toHex()), p.tool.publicKeyHex());

    const QByteArray first = readFile(key);
    QCOMPARE(p.tool.run({QStringLiteral("keygen"), QStringLiteral("--key"), key}), 1);
    QVERIFY(p.tool.output().contains(QStringLiteral("never overwritten")));
    QCOMPARE(readFile(key), first);
    QCOMPARE(p.tool.run({QStringLiteral("keygen")}), 1);  // no key file named
    QCOMPARE(p.tool.run({QStringLiteral("publish")}), 2);
}

void TestReleaseTool::signWritesListAndSignature()
{
    Publisher p;
    QVERIFY(p.start());
    QVERIFY2(p.tool.sign(p.dir, 42, QStringLiteral("2027.1.3")), qPrintable(p.tool.output()));
    const QByteArray list = readFile(p.file(QStringLiteral("UpdateLDG.txt")));
    QCOMPARE(list, "[release 2027.1.3 sequence 42]\r\n"
                       + entry(QStringLiteral("QuorinelContri"), readFile(p.file(QStringLiteral("QuorinelContri"))))
                       + "\r\n"
                       + entry(QStringLiteral("readme_LDG.txt"), readFile(p.file(QStringLiteral("readme_LDG.txt"))))
                       + "\r\n");
    const QByteArray publicKey = UpdateSignature::publicKeyFromHex(p.tool.publicKeyHex());
    QVERIFY(UpdateSignature::verify(publicKey, list, readFile(p.file(QStringLiteral("UpdateLDG.txt.sig")))));
    QVERIFY(p.tool.output().contains(QStringLiteral("release 2027.1.3 sequence 42, 2 files")));

    // Signing again leaves the list and its signature out of the list, and
    // the release name defaults to the sequence.
    QVERIFY2(p.tool.sign(p.dir, 43), qPrintable(p.tool.output()));
    const std::optional<UpdateList::Release> release =
        UpdateList::parseRelease(QString::fromUtf8(readFile(p.file(QStringLiteral("UpdateLDG.txt")))));
    QVERIFY(release);
    QCOMPARE(release->name, QStringLiteral("43"));
    QCOMPARE(release->files.size(), 2);
    QVERIFY2(p.tool.verify(p.dir), qPrintable(p.tool.output()));
    // The key file can also verify.
    QCOMPARE(p.tool.run({QStringLiteral("verify"), QStringLiteral("--key"), p.tool.keyFile(), p.dir}), 0);
}

void TestReleaseTool::verifyCatches_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("said");
    QTest::newRow("file changed after signing") << "changed" << "readme_LDG.txt: size or SHA-256 differs";
    QTest::newRow("file missing") << "missing" << "readme_LDG.txt: missing";
    QTest::newRow("list edited") << "edited" << "no valid signature";
    QTest::newRow("signature missing") << "no signature" << "no valid signature";
    QTest::newRow("another publisher's key") << "other key" << "no valid signature";
}

void TestReleaseTool::verifyCatches()
{
    QFETCH(QString, fault);
    QFETCH(QString, said);
    Publisher p;
    QVERIFY(p.start());
    QVERIFY2(p.tool.sign(p.dir, 5), qPrintable(p.tool.output()));
    const QString list = p.file(QStringLiteral("UpdateLDG.txt"));
    QStringList arguments{QStringLiteral("verify"), QStringLiteral("--public-key"), p.tool.publicKeyHex(), p.dir};
    if (fault == QLatin1String("changed")) QVERIFY(writeFile(p.file(QStringLiteral("readme_LDG.txt")), "other\n"));
    if (fault == QLatin1String("missing")) QVERIFY(QFile::remove(p.file(QStringLiteral("readme_LDG.txt"))));
    if (fault == QLatin1String("edited")) QVERIFY(writeFile(list, readFile(list).replace("sequence 5", "sequence 6")));
    if (fault == QLatin1String("no signature")) QVERIFY(QFile::remove(list + QStringLiteral(".sig")));
    if (fault == QLatin1String("other key")) arguments[2] = QString(64, QLatin1Char('7'));
    QCOMPARE(p.tool.run(arguments), 1);
    QVERIFY2(p.tool.output().contains(said), qPrintable(p.tool.output()));
}

void TestReleaseTool::signRefuses_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("said");
    QTest::newRow("a folder in the release") << "folder" << "only plain files";
    QTest::newRow("a hidden file") << "hidden" << ".env: not a name an update may carry";
    QTest::newRow("the release record's name") << "record" << "UpdateLDG.release: not a name";
    QTest::newRow("names differing in letter case") << "case" << "differs from another only in letter case";
    QTest::newRow("key inside the release folder") << "key inside" << "key file lies in the release folder";
    QTest::newRow("key readable by others") << "key open" << "owner-only";
    QTest::newRow("sequence 0") << "sequence 0" << "SEQUENCE must be";
    QTest::newRow("sequence not a number") << "sequence text" << "SEQUENCE must be";
    QTest::newRow("release name with a blank") << "name" << "a release name has";
    QTest::newRow("empty folder") << "empty" << "no files to publish";
}

void TestReleaseTool::signRefuses()
{
    QFETCH(QString, fault);
    QFETCH(QString, said);
    Publisher p;
    QVERIFY(p.start());
    QString key = p.tool.keyFile();
    QString sequence = QStringLiteral("3");
    QStringList extra;
    if (fault == QLatin1String("folder")) QVERIFY(QDir().mkpath(p.file(QStringLiteral("plugins"))));
    if (fault == QLatin1String("hidden")) QVERIFY(writeFile(p.file(QStringLiteral(".env")), "SECRET=1"));
    if (fault == QLatin1String("record")) QVERIFY(writeFile(p.file(QStringLiteral("UpdateLDG.release")), "x"));
    if (fault == QLatin1String("case")) QVERIFY(writeFile(p.file(QStringLiteral("README_LDG.TXT")), "x"));
    if (fault == QLatin1String("key inside")) {
        key = p.file(QStringLiteral("signing.key"));
        QVERIFY(QFile::copy(p.tool.keyFile(), key));
    }
    if (fault == QLatin1String("key open"))
        QVERIFY(QFile::setPermissions(key, QFile::permissions(key) | QFileDevice::ReadOther));
    if (fault == QLatin1String("sequence 0")) sequence = QStringLiteral("0");
    if (fault == QLatin1String("sequence text")) sequence = QStringLiteral("next");
    if (fault == QLatin1String("name")) extra << QStringLiteral("--name") << QStringLiteral("2027 spring");
    if (fault == QLatin1String("empty")) {
        QVERIFY(QFile::remove(p.file(QStringLiteral("QuorinelContri"))));
        QVERIFY(QFile::remove(p.file(QStringLiteral("readme_LDG.txt"))));
    }
    QCOMPARE(p.tool.run(QStringList{QStringLiteral("sign"), QStringLiteral("--key"), key} + extra
                        + QStringList{p.dir, sequence}),
             1);
    QVERIFY2(p.tool.output().contains(said), qPrintable(p.tool.output()));
    QVERIFY(!QFileInfo::exists(p.file(QStringLiteral("UpdateLDG.txt"))));
    QVERIFY(!QFileInfo::exists(p.file(QStringLiteral("UpdateLDG.txt.sig"))));
}

QTEST_MAIN(TestReleaseTool)
#include "tst_update_release_tool.moc"
