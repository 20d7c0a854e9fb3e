// The updater's plain logic: update list comparison, the release a signed
// list describes, safe file names, signatures, progress values, installing a
// release all or nothing and cleaning the work folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "TestFiles.h"
#include "updater/UpdateFiles.h"
#include "updater/UpdateHttp.h"
#include "updater/UpdateList.h"
#include "updater/UpdateProduct.h"
#include "updater/UpdateProgress.h"
#include "updater/UpdateSignature.h"

class TestUpdateLogic : public QObject {
    Q_OBJECT
private slots:
    void productNames();
    void firstField_data();
    void firstField();
    void filesToDownload_data();
    void filesToDownload();
    void safeFileNames_data();
    void safeFileNames();
    void serverListAddress_data();
    void serverListAddress();
    void releaseLists_data();
    void releaseLists();
    void installedSequence();
    void signatures();
    void progressValues();
    void progressWithUnknownSizes();
    void installReplacesAndAdds();
    void installationIsAllOrNothing();
    void cleaningKeepsRqxUpdater();
    void workFolderMustBePlain();
    void interruptedInstallations_data();
    void interruptedInstallations();
};

void TestUpdateLogic::productNames()
{
    const UpdateProduct built = builtProduct();
    QCOMPARE(built.code, QStringLiteral("LDG"));
    QCOMPARE(built.clientProgram, QStringLiteral("quorinelcontri.exe"));
    QCOMPARE(built.listFile, QStringLiteral("UpdateLDG.txt"));
    QCOMPARE(built.notesFile, QStringLiteral("readme_LDG.txt"));
    QCOMPARE(productFor(QStringLiteral("RQX")).listFile, QStringLiteral("Update.txt"));
    QCOMPARE(productFor(QStringLiteral("RQX")).clientProgram, QStringLiteral("quorinelroster.exe"));
    QCOMPARE(productFor(QStringLiteral("XYZ")).notesFile, QStringLiteral("readme_LDG.txt"));
    QCOMPARE(built.releaseFile, QStringLiteral("UpdateLDG.release"));
    QCOMPARE(built.lockFile, QStringLiteral("UpdateLDGus.lock"));
    // The updater writes the list and the release record itself.
    QVERIFY(built.isInstallable(QStringLiteral("QuorinelContri")));
    QVERIFY(!built.isInstallable(QStringLiteral("updateldg.TXT")));
    QVERIFY(!built.isInstallable(QStringLiteral("UpdateLDG.release")));
    QVERIFY(!built.isInstallable(QStringLiteral("UpdateLDGus.lock")));
    QVERIFY(!built.isInstallable(QStringLiteral("../x")));
}

void TestUpdateLogic::firstField_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("field");
    QTest::newRow("comma") << "QuorinelContri.exe,2021.1.5" << "QuorinelContri.exe";
    QTest::newRow("blank") << "QuorinelContri.exe 2021.1.5" << "QuorinelContri.exe";
    QTest::newRow("tab") << "a.dll\t3" << "a.dll";
    QTest::newRow("leading blanks") << "   a.dll,3" << "a.dll";
    QTest::newRow("quoted with blank") << "\"my file.dll\",3" << "my file.dll";
    QTest::newRow("quoted quote") << "\"a\"\"b.txt\" 1" << "a\"b.txt";
    QTest::newRow("name only") << "readme_LDG.txt" << "readme_LDG.txt";
    QTest::newRow("empty") << "" << "";
}

void TestUpdateLogic::firstField()
{
    QFETCH(QString, line);
    QFETCH(QString, field);
    QCOMPARE(UpdateList::firstField(line), field);
}

void TestUpdateLogic::filesToDownload_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("hasLocal");
    QTest::addColumn<QString>("local");
    QTest::addColumn<QStringList>("expected");

    const QString server = QStringLiteral("[files]\r\nQuorinelContri,2021.1.5\r\nreadme_LDG.txt,2021-05-01\r\n");
    QTest::newRow("no local list: every entry") << server << false << QString()
                                                << QStringList{"QuorinelContri", "readme_LDG.txt"};
    QTest::newRow("equal lists") << server << true << server << QStringList{};
    QTest::newRow("letter case only differs")
        << server << true << QStringLiteral("[FILES]\nquorinelcontri,2021.1.5\nREADME_LDG.TXT,2021-05-01\n")
        << QStringList{};
    QTest::newRow("version field differs")
        << server << true << QStringLiteral("[files]\nQuorinelContri,2021.1.4\nreadme_LDG.txt,2021-05-01\n")
        << QStringList{"QuorinelContri"};
    QTest::newRow("section lines never download")
        << QStringLiteral("[main]\n[x.dll,1]\nsome[thing].dll 2\na.dll,1\n") << true << QString()
        << QStringList{"a.dll"};
    QTest::newRow("blank separator yields the name")
        << QStringLiteral("libcore.so 2021.2\n") << true << QStringLiteral("libcore.so 2021.1\n")
        << QStringList{"libcore.so"};
    QTest::newRow("order of the server list, each name once")
        << QStringLiteral("b.dll,1\na.dll,1\nb.dll,2\n") << false << QString() << QStringList{"b.dll", "a.dll"};
    QTest::newRow("empty server list") << QString() << true << server << QStringList{};
}

void TestUpdateLogic::filesToDownload()
{
    QFETCH(QString, server);
    QFETCH(bool, hasLocal);
    QFETCH(QString, local);
    QFETCH(QStringList, expected);
    QCOMPARE(UpdateList::filesToDownload(server, hasLocal ? &local : nullptr), expected);
}

void TestUpdateLogic::safeFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("program") << "QuorinelContri" << true;
    QTest::newRow("with dots") << "readme_LDG.txt" << true;
    QTest::newRow("korean") << "안내.txt" << true;
    QTest::newRow("parent") << ".." << false;
    QTest::newRow("parent path") << "../evil" << false;
    QTest::newRow("hidden parent") << "a..b" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("subfolder") << "Temp/x" << false;
    QTest::newRow("backslash") << "..\\..\\x.exe" << false;
    QTest::newRow("drive") << "C:x.exe" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("hidden") << ".QuorinelContri.new" << false;
    QTest::newRow("control") << "a\x01.txt" << false;
    QTest::newRow("empty") << "" << false;
}

void TestUpdateLogic::safeFileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(UpdateList::isSafeFileName(name), safe);
}

void TestUpdateLogic::serverListAddress_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("url");
    QTest::newRow("host only: port 8080, plain HTTP")
        << "updates.example.org" << "http://updates.example.org:8080/getupdateserver.php?churchcode=common&codeid=502";
    QTest::newRow("address with port")
        << "http://127.0.0.1:18080" << "http://127.0.0.1:18080/getupdateserver.php?churchcode=common&codeid=502";
    QTest::newRow("https with path")
        << "https://example.org/update/" << "https://example.org:8080/update/getupdateserver.php?churchcode=common&codeid=502";
    QTest::newRow("not configured") << "" << "";
}

void TestUpdateLogic::serverListAddress()
{
    QFETCH(QString, server);
    QFETCH(QString, url);
    QCOMPARE(serverListUrl(server).toString(), url);
}

void TestUpdateLogic::releaseLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint64>("sequence");
    QTest::addColumn<QStringList>("files");  // name:size

    const QString a = QStringLiteral("a.dll,10,") + QString(64, QLatin1Char('a'));
    const QString b = QStringLiteral("readme_LDG.txt,2021-05-01,7,") + QString(64, QLatin1Char('B'));
    const QString section = QStringLiteral("[release 2027.1.3 sequence 42]");
    QTest::newRow("as the tool writes it")
        << section + "\r\n" + a + "\r\n" << true << "2027.1.3" << quint64(42) << QStringList{"a.dll:10"};
    QTest::newRow("fields kept between name and size, other sections, blank lines")
        << "[LDG]\n" + a + "\n\n" + section + "\n" + b + "\n" << true << "2027.1.3" << quint64(42)
        << QStringList{"a.dll:10", "readme_LDG.txt:7"};
    QTest::newRow("quoted name with blank, blank separators")
        << section + "\n\"my file.dll\" 5 " + QString(64, QLatin1Char('0')) << true << "2027.1.3" << quint64(42)
        << QStringList{"my file.dll:5"};
    QTest::newRow("quoted name with quote and comma")
        << section + "\n\"a\"\"b,c.dll\",5," + QString(64, QLatin1Char('0')) << true << "2027.1.3" << quint64(42)
        << QStringList{"a\"b,c.dll:5"};
    QTest::newRow("section in other letter case") << "[Release x-1 SEQUENCE 7]\n" + a << true << "x-1" << quint64(7)
                                                  << QStringList{"a.dll:10"};
    QTest::newRow("no release section") << "[LDG]\n" + a << false << "" << quint64(0) << QStringList{};
    QTest::newRow("two release sections") << section + "\n[release 2 sequence 43]\n" + a << false << ""
                                          << quint64(0) << QStringList{};
    QTest::newRow("sequence 0") << "[release r sequence 0]\n" + a << false << "" << quint64(0) << QStringList{};
    QTest::newRow("older list line: version only")
        << section + "\nQuorinelContri,2021.1.5" << false << "" << quint64(0) << QStringList{};
    QTest::newRow("size and hash are not fields after the name")
        << section + "\n" + QString(64, QLatin1Char('a')) << false << "" << quint64(0) << QStringList{};
    QTest::newRow("hash too short") << section + "\na.dll,10," + QString(63, QLatin1Char('a')) << false << ""
                                    << quint64(0) << QStringList{};
    QTest::newRow("hash not hex") << section + "\na.dll,10," + QString(64, QLatin1Char('g')) << false << ""
                                  << quint64(0) << QStringList{};
    QTest::newRow("negative size") << section + "\na.dll,-10," + QString(64, QLatin1Char('a')) << false << ""
                                   << quint64(0) << QStringList{};
    QTest::newRow("same file twice, other letter case")
        << section + "\n" + a + "\nA.DLL,10," + QString(64, QLatin1Char('a')) << false << "" << quint64(0)
        << QStringList{};
    QTest::newRow("no files") << section << true << "2027.1.3" << quint64(42) << QStringList{};
}

void TestUpdateLogic::releaseLists()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, name);
    QFETCH(quint64, sequence);
    QFETCH(QStringList, files);
    QString problem;
    const std::optional<UpdateList::Release> release = UpdateList::parseRelease(text, &problem);
    QCOMPARE(release.has_value(), valid);
    if (!valid) {
        QVERIFY(!problem.isEmpty());
        return;
    }
    QCOMPARE(release->name, name);
    QCOMPARE(release->sequence, sequence);
    QStringList got;
    for (const UpdateList::ReleaseFile& f : release->files) {
        got << f.name + QLatin1Char(':') + QString::number(f.size);
        QCOMPARE(f.sha256.size(), 32);
        QCOMPARE(release->find(f.name.toUpper()), &f);
    }
    QCOMPARE(got, files);
    // What an older updater reads from the same text: the same names.
    QStringList names;
    for (const UpdateList::ReleaseFile& f : release->files) names << f.name;
    QCOMPARE(UpdateList::filesToDownload(text, nullptr), names);
    // What the tool writes reads back the same.
    QString written = UpdateList::releaseSection(release->name, release->sequence) + QLatin1Char('\n');
    for (const UpdateList::ReleaseFile& f : release->files) written += UpdateList::releaseEntry(f) + QLatin1Char('\n');
    const std::optional<UpdateList::Release> again = UpdateList::parseRelease(written);
    QVERIFY(again);
    QCOMPARE(again->files.size(), release->files.size());
    for (qsizetype i = 0; i < again->files.size(); ++i)
        QVERIFY(again->files[i].name == release->files[i].name && again->files[i].size == release->files[i].size
                && again->files[i].sha256 == release->files[i].sha256);
}

void TestUpdateLogic::installedSequence()
{
    QCOMPARE(UpdateList::releaseSequence(QStringLiteral("[LDG]\r\nQuorinelContri,2021.1.5\r\n")), quint64(0));
    QCOMPARE(UpdateList::releaseSequence(QString()), quint64(0));
    QCOMPARE(UpdateList::releaseSequence(QStringLiteral("[release 2027.1.3 sequence 42]\r\n")), quint64(42));
    QCOMPARE(UpdateList::releaseSequence(QStringLiteral("[LDG]\n[release r sequence 18446744073]\nx,1,2\n")),
             quint64(18446744073));
    QVERIFY(UpdateList::isValidReleaseName(QStringLiteral("2027.1.3-rc_1")));
    QVERIFY(!UpdateList::isValidReleaseName(QStringLiteral("2027 1")));
    QVERIFY(!UpdateList::isValidReleaseName(QStringLiteral("x]")));
    QVERIFY(!UpdateList::isValidReleaseName(QString()));
}

void TestUpdateLogic::signatures()
{
    using UpdateSignature::SigningKey;
    const std::optional<SigningKey> key = SigningKey::generate();
    const std::optional<SigningKey> other = SigningKey::generate();
    QVERIFY(key && other);
    const QByteArray data = QByteArrayLiteral("[release 1 sequence 1]\r\na.dll,1,00\r\n");
    const QByteArray pub = UpdateSignature::publicKeyFromHex(QString::fromLatin1(key->publicKey().toHex()));
    QCOMPARE(pub, key->publicKey());
    const QByteArray signature = key->sign(data);
    QCOMPARE(signature.size(), 64);

    QVERIFY(UpdateSignature::verify(pub, data, UpdateSignature::decodeSignature(signature)));
    QVERIFY(UpdateSignature::verify(pub, data, UpdateSignature::decodeSignature(signature.toHex() + "\n")));
    QVERIFY(!UpdateSignature::verify(pub, data + ' ', signature));                    // changed list
    QVERIFY(!UpdateSignature::verify(pub, data, other->sign(data)));                  // another publisher
    QVERIFY(!UpdateSignature::verify(pub, data, UpdateSignature::decodeSignature("")));  // missing
    QVERIFY(!UpdateSignature::verify(pub, data, UpdateSignature::decodeSignature("not a signature")));
    QVERIFY(!UpdateSignature::verify(QByteArray(), data, signature));                 // no key configured
    QVERIFY(UpdateSignature::publicKeyFromHex(QStringLiteral("abc")).isEmpty());
    QVERIFY(UpdateSignature::publicKeyFromHex(QString(64, QLatin1Char('g'))).isEmpty());

    // The key file holds the private bytes: read back, it signs the same.
    const QByteArray keyFile = key->keyFileText();
    QVERIFY(keyFile.startsWith('#'));
    const std::optional<SigningKey> loaded = SigningKey::fromKeyFile(keyFile);
    QVERIFY(loaded);
    QCOMPARE(loaded->publicKey(), key->publicKey());
    QCOMPARE(loaded->sign(data), signature);  // Ed25519 signatures are deterministic
    QVERIFY(!SigningKey::fromKeyFile("# nothing here\n"));
    QVERIFY(!SigningKey::fromKeyFile(key->publicKey().toHex().left(60) + "\n"));
    QCOMPARE(UpdateSignature::sha256("abc").toHex(),
             QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

void TestUpdateLogic::progressValues()
{
    ProgressTracker p;
    p.setTotals(2, 3000);
    QCOMPARE(p.view().totData, QStringLiteral("3,000"));
    QCOMPARE(p.view().remainData, QStringLiteral("3,000"));
    QCOMPARE(p.view().totFileSu, QStringLiteral("2"));
    QCOMPARE(p.view().remainSu, QStringLiteral("2"));

    p.setFileName(QStringLiteral("a.dll"));
    p.begin(2000);
    QCOMPARE(p.view().sFileSize, QStringLiteral("2,000"));
    QCOMPARE(p.view().curSize, 0);
    p.advance(1000);
    QCOMPARE(p.view().curSize, 50);
    QCOMPARE(p.view().totSize, 33);
    QCOMPARE(p.view().remainData, QStringLiteral("2,000"));
    QCOMPARE(p.view().sTotFile, QStringLiteral("1,000 / 3,000"));
    p.end();
    QCOMPARE(p.view().curSize, 100);
    QCOMPARE(p.view().totSize, 66);
    QCOMPARE(p.view().remainSu, QStringLiteral("1"));

    p.begin(1000);
    p.advance(1000);
    p.end();
    QCOMPARE(p.view().totSize, 100);
    QCOMPARE(p.view().remainSu, QStringLiteral("0"));
    QCOMPARE(p.view().remainData, QStringLiteral("0"));
    QCOMPARE(p.view().sTotFile, QStringLiteral("3,000 / 3,000"));

    // Large files: the percentages are taken in 64 bits.
    QCOMPARE(ProgressTracker::percent(3'000'000'000LL, 4'000'000'000LL), 75);
}

void TestUpdateLogic::progressWithUnknownSizes()
{
    // The sizing pass ended early and the server sent no length.
    ProgressTracker p;
    p.setTotals(0, 0);
    p.begin(0);
    p.advance(500);
    QCOMPARE(p.view().curSize, 0);
    QCOMPARE(p.view().totSize, 0);
    QCOMPARE(p.view().remainData, QStringLiteral("0"));
    QCOMPARE(p.view().sTotFile, QStringLiteral("500 / 0"));
    p.end();
    QCOMPARE(p.view().totSize, 0);
    QCOMPARE(p.view().remainSu, QStringLiteral("0"));

    // More received than announced never shows above 100.
    ProgressTracker q;
    q.setTotals(1, 100);
    q.begin(100);
    q.advance(250);
    QCOMPARE(q.view().curSize, 100);
    QCOMPARE(q.view().totSize, 100);
}

namespace {

// Stages the work folder's files of those names, each with its own size and hash.
bool stageAll(UpdateFiles::Installation& installation, const QString& temp, const QStringList& names)
{
    for (const QString& name : names) {
        const QByteArray bytes = readFile(temp + QLatin1Char('/') + name);
        if (installation.stage(temp + QLatin1Char('/') + name, name, bytes.size(), UpdateSignature::sha256(bytes))
            != UpdateFiles::StageResult::Staged)
            return false;
    }
    return true;
}

}  // namespace

void TestUpdateLogic::installReplacesAndAdds()
{
    using UpdateFiles::StageResult;
    QTemporaryDir app;
    const QString temp = app.filePath(QStringLiteral("Temp"));
    QVERIFY(QDir().mkpath(temp));

    // An existing program, named in another letter case, keeps its name and permissions.
    QVERIFY(writeFile(app.filePath(QStringLiteral("quorinelcontri")), "old"));
    QFile::setPermissions(app.filePath(QStringLiteral("quorinelcontri")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(writeFile(temp + QStringLiteral("/QuorinelContri"), "new"));
    // New files: a script becomes executable, a text file does not.
    QVERIFY(writeFile(temp + QStringLiteral("/tool.sh"), "#!/bin/sh\n"));
    QVERIFY(writeFile(temp + QStringLiteral("/readme_LDG.txt"), "notes"));
    {
        UpdateFiles::Installation installation(app.path());
        QVERIFY(stageAll(installation, temp, {"QuorinelContri", "tool.sh", "readme_LDG.txt"}));
        QCOMPARE(installation.stageBytes(QStringLiteral("UpdateLDG.txt"), "list"), StageResult::Staged);
        // Nothing is in place before the commit.
        QCOMPARE(readFile(app.filePath(QStringLiteral("quorinelcontri"))), QByteArray("old"));
        QVERIFY(!QFileInfo::exists(app.filePath(QStringLiteral("tool.sh"))));
        QVERIFY(installation.commit());
    }
    QCOMPARE(readFile(app.filePath(QStringLiteral("quorinelcontri"))), QByteArray("new"));
    QVERIFY(QFileInfo(app.filePath(QStringLiteral("quorinelcontri"))).isExecutable());
    QCOMPARE(QFile::permissions(app.filePath(QStringLiteral("quorinelcontri"))),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
                 | QFileDevice::WriteUser | QFileDevice::ExeUser);
    QVERIFY(QFileInfo(app.filePath(QStringLiteral("tool.sh"))).isExecutable());
    QVERIFY(!QFileInfo(app.filePath(QStringLiteral("readme_LDG.txt"))).isExecutable());
    QCOMPARE(readFile(app.filePath(QStringLiteral("readme_LDG.txt"))), QByteArray("notes"));
    QCOMPARE(readFile(app.filePath(QStringLiteral("UpdateLDG.txt"))), QByteArray("list"));

    // Nothing is left half-written or backed up beside the files.
    const QStringList left = QDir(app.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left, (QStringList{"quorinelcontri", "readme_LDG.txt", "tool.sh", "UpdateLDG.txt"}));
    UpdateFiles::Installation missing(app.path());
    QCOMPARE(missing.stage(temp + QStringLiteral("/missing.dll"), QStringLiteral("missing.dll"), 0, QByteArray()),
             StageResult::Mismatch);
}

void TestUpdateLogic::installationIsAllOrNothing()
{
    using UpdateFiles::StageResult;
    QTemporaryDir app;
    const QString temp = app.filePath(QStringLiteral("Temp"));
    QVERIFY(QDir().mkpath(temp));
    QVERIFY(writeFile(app.filePath(QStringLiteral("a.dll")), "old a"));
    QVERIFY(writeFile(app.filePath(QStringLiteral("c.dll")), "old c"));
    for (const char* name : {"a.dll", "b.dll", "c.dll"})
        QVERIFY(writeFile(temp + QLatin1Char('/') + QLatin1String(name), QByteArray("new ") + name));
    auto programFiles = [&app] {
        QStringList out;
        for (const QString& name : QDir(app.path()).entryList(QDir::Files | QDir::Hidden))
            out << name + QLatin1Char('=') + QString::fromLatin1(readFile(app.filePath(name)));
        return out;
    };
    const QStringList before = programFiles();

    // A file changed in the work folder after its download is not what the
    // list names: it is refused while it is copied, and nothing stays behind.
    {
        UpdateFiles::Installation installation(app.path());
        QVERIFY(stageAll(installation, temp, {"a.dll"}));
        const QByteArray listed = readFile(temp + QStringLiteral("/c.dll"));
        QVERIFY(writeFile(temp + QStringLiteral("/c.dll"), "evil c"));
        QCOMPARE(installation.stage(temp + QStringLiteral("/c.dll"), QStringLiteral("c.dll"), listed.size(),
                                    UpdateSignature::sha256(listed)),
                 StageResult::Mismatch);
        QVERIFY(writeFile(temp + QStringLiteral("/c.dll"), listed + "more"));
        QCOMPARE(installation.stage(temp + QStringLiteral("/c.dll"), QStringLiteral("c.dll"), listed.size(),
                                    UpdateSignature::sha256(listed)),
                 StageResult::Mismatch);
        QVERIFY(writeFile(temp + QStringLiteral("/c.dll"), listed));
    }
    QCOMPARE(programFiles(), before);

    // A rename that fails half-way (b's place is taken by a folder) puts back
    // a, removes nothing else and leaves c untouched.
    QVERIFY(QDir().mkpath(app.filePath(QStringLiteral("b.dll"))));
    {
        UpdateFiles::Installation installation(app.path());
        QVERIFY(stageAll(installation, temp, {"a.dll", "b.dll", "c.dll"}));
        QVERIFY(!installation.commit());
        QCOMPARE(installation.failedName(), QStringLiteral("b.dll"));
        QVERIFY(installation.restored());
    }
    QCOMPARE(programFiles(), before);
    QVERIFY(QFileInfo(app.filePath(QStringLiteral("b.dll"))).isDir());

    // A failure at the last file puts back the first two, the added one removed.
    QVERIFY(QDir(app.path()).rmdir(QStringLiteral("b.dll")));
    QVERIFY(QDir().mkpath(app.filePath(QStringLiteral("d.dll"))));
    QVERIFY(writeFile(temp + QStringLiteral("/d.dll"), "new d"));
    {
        UpdateFiles::Installation installation(app.path());
        QVERIFY(stageAll(installation, temp, {"a.dll", "b.dll", "c.dll", "d.dll"}));
        QVERIFY(!installation.commit());
        QCOMPARE(installation.failedName(), QStringLiteral("d.dll"));
    }
    QCOMPARE(programFiles(), before);
}

void TestUpdateLogic::cleaningKeepsRqxUpdater()
{
    QTemporaryDir app;
    QTemporaryDir elsewhere;
    const QString temp = app.filePath(QStringLiteral("Temp"));
    QVERIFY(QDir().mkpath(temp + QStringLiteral("/sub")));
    for (const char* name : {"UpdateLDG.txt", "a.dll", "UpdateRQXus.exe", "old_UpdateRQXus.exe.bak", "updaterqxus.exe",
                             "UpdateLDGus.lock", ".hidden", "mine.txt"})
        QVERIFY(writeFile(temp + QLatin1Char('/') + QLatin1String(name), "x"));
    // A named link goes itself; what it points to stays.
    QVERIFY(writeFile(elsewhere.filePath(QStringLiteral("document.txt")), "the user's"));
    QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("document.txt")), temp + QStringLiteral("/b.dll")));
    const std::unique_ptr<UpdateFiles::WorkFolder> work = UpdateFiles::WorkFolder::open(app.path(), QStringLiteral("Temp"));
    QVERIFY(work);
    UpdateFiles::cleanWorkFolder(*work,
                                 {"UpdateLDG.txt", "a.dll", "b.dll", "UpdateRQXus.exe", "old_UpdateRQXus.exe.bak",
                                  "updaterqxus.exe", "sub", "../x", "missing.dll"},
                                 QLatin1String(UpdateTexts::kKeepInTemp));
    QStringList kept = QDir(temp).entryList(QDir::Files | QDir::Hidden | QDir::System);
    kept.sort();
    // Only named files go: the lock, a hidden file and one the user put there stay.
    QCOMPARE(kept, (QStringList{".hidden", "UpdateLDGus.lock", "UpdateRQXus.exe", "mine.txt", "old_UpdateRQXus.exe.bak"}));
    QVERIFY(QFileInfo(temp + QStringLiteral("/sub")).isDir());
    QCOMPARE(readFile(elsewhere.filePath(QStringLiteral("document.txt"))), QByteArray("the user's"));
}

void TestUpdateLogic::workFolderMustBePlain()
{
    QTemporaryDir app;
    QTemporaryDir elsewhere;
    QVERIFY(writeFile(elsewhere.filePath(QStringLiteral("document.txt")), "the user's"));
    // Made when missing.
    QVERIFY(UpdateFiles::WorkFolder::open(app.path(), QStringLiteral("Temp")));
    QVERIFY(QFileInfo(app.filePath(QStringLiteral("Temp"))).isDir());
    // A link to a folder, a link to nothing and a plain file are refused.
    QVERIFY(QFile::link(elsewhere.path(), app.filePath(QStringLiteral("Linked"))));
    QVERIFY(!UpdateFiles::WorkFolder::open(app.path(), QStringLiteral("Linked")));
    QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("gone")), app.filePath(QStringLiteral("Dangling"))));
    QVERIFY(!UpdateFiles::WorkFolder::open(app.path(), QStringLiteral("Dangling")));
    QVERIFY(!QFileInfo::exists(elsewhere.filePath(QStringLiteral("gone"))));
    QVERIFY(writeFile(app.filePath(QStringLiteral("Plain")), "a file"));
    QVERIFY(!UpdateFiles::WorkFolder::open(app.path(), QStringLiteral("Plain")));

    // A new file replaces a link of its name instead of writing through it.
    const std::unique_ptr<UpdateFiles::WorkFolder> work = UpdateFiles::WorkFolder::open(app.path(), QStringLiteral("Temp"));
    QVERIFY(work);
    QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("document.txt")), app.filePath(QStringLiteral("Temp/a.dll"))));
    {
        QFile file;
        QVERIFY(work->create(file, QStringLiteral("a.dll")));
        QCOMPARE(file.write("downloaded"), 10);
    }
    QVERIFY(!QFileInfo(app.filePath(QStringLiteral("Temp/a.dll"))).isSymLink());
    QCOMPARE(readFile(app.filePath(QStringLiteral("Temp/a.dll"))), QByteArray("downloaded"));
    QCOMPARE(readFile(elsewhere.filePath(QStringLiteral("document.txt"))), QByteArray("the user's"));
    // Files are read only when they are plain files, never through a link.
    QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("document.txt")), app.filePath(QStringLiteral("Temp/b.dll"))));
    QFile read;
    QVERIFY(!work->openForReading(read, QStringLiteral("b.dll")));
    QVERIFY(work->openForReading(read, QStringLiteral("a.dll")));
    QCOMPARE(read.readAll(), QByteArray("downloaded"));
    QVERIFY(!work->create(read, QStringLiteral("../escape")));
}

namespace {

QByteArray journalLine(bool replacing, const QByteArray& content, const char* name)
{
    return "file " + QByteArray(replacing ? "1 " : "0 ") + QByteArray::number(content.size()) + ' '
           + UpdateSignature::sha256(content).toHex() + ' ' + name + '\n';
}

}  // namespace

void TestUpdateLogic::interruptedInstallations_data()
{
    // The journal replaces a.dll and adds b.dll; c.dll is not part of it.
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("recovery");
    QTest::addColumn<bool>("becomesNew");
    const int back = int(UpdateFiles::Recovery::RolledBack);
    const int forward = int(UpdateFiles::Recovery::RolledForward);
    QTest::newRow("staging, not committed") << "staging" << back << false;
    QTest::newRow("commit line cut short") << "cut commit" << back << false;
    QTest::newRow("committed, nothing moved yet") << "committed" << forward << true;
    QTest::newRow("committed, first file moved") << "moved a" << forward << true;
    QTest::newRow("committed, second new file gone") << "b gone" << back << false;
    QTest::newRow("committed, staged file changed") << "a changed" << back << false;
    QTest::newRow("no journal") << "none" << int(UpdateFiles::Recovery::Nothing) << false;
}

void TestUpdateLogic::interruptedInstallations()
{
    QFETCH(QString, state);
    QFETCH(int, recovery);
    QFETCH(bool, becomesNew);
    QTemporaryDir app;
    auto put = [&app](const char* name, const QByteArray& bytes) {
        return writeFile(app.filePath(QLatin1String(name)), bytes);
    };
    QVERIFY(put("a.dll", "old a") && put("c.dll", "old c"));
    QByteArray journal = journalLine(true, "new a", "a.dll") + journalLine(false, "new b", "b.dll");
    QVERIFY(put(".a.dll.new", "new a"));
    QVERIFY(put(".b.dll.new", state == QLatin1String("staging") ? "ne" : "new b"));
    if (state == QLatin1String("cut commit")) journal += "comm";
    else if (state != QLatin1String("staging")) journal += "commit\n";
    if (state == QLatin1String("moved a") || state == QLatin1String("b gone")) {
        QVERIFY(QFile::copy(app.filePath("a.dll"), app.filePath(".a.dll.old")));
        QVERIFY(QFile::remove(app.filePath("a.dll")) && QFile::rename(app.filePath(".a.dll.new"), app.filePath("a.dll")));
    }
    if (state == QLatin1String("b gone")) QVERIFY(QFile::remove(app.filePath(".b.dll.new")));
    if (state == QLatin1String("a changed")) QVERIFY(put(".a.dll.new", "evil"));
    if (state != QLatin1String("none")) QVERIFY(put(".UpdateLDG.journal", journal));

    QCOMPARE(int(UpdateFiles::recover(app.path())), recovery);
    QStringList files;
    for (const QString& name : QDir(app.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
        files << name + QLatin1Char('=') + QString::fromLatin1(readFile(app.filePath(name)));
    const QStringList expected = becomesNew ? QStringList{"a.dll=new a", "b.dll=new b", "c.dll=old c"}
                                            : QStringList{"a.dll=old a", "c.dll=old c"};
    if (state == QLatin1String("none"))  // without a journal nothing is touched
        QCOMPARE(files, (QStringList{".a.dll.new=new a", ".b.dll.new=new b", "a.dll=old a", "c.dll=old c"}));
    else
        QCOMPARE(files, expected);
    QCOMPARE(UpdateFiles::recover(app.path()), UpdateFiles::Recovery::Nothing);  // done once
}

QTEST_MAIN(TestUpdateLogic)
#include "tst_update_logic.moc"
