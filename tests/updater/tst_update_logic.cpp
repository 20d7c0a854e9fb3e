// The updater's plain logic: update list comparison, safe file names,
// signatures, progress values, installing files and cleaning the work folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "SigningKey.h"
#include "updater/UpdateFiles.h"
#include "updater/UpdateHttp.h"
#include "updater/UpdateList.h"
#include "updater/UpdateProduct.h"
#include "updater/UpdateProgress.h"
#include "updater/UpdateSignature.h"

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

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
    void signatures();
    void progressValues();
    void progressWithUnknownSizes();
    void installReplacesAndAdds();
    void cleaningKeepsRqxUpdater();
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

void TestUpdateLogic::signatures()
{
    SigningKey key, other;
    QVERIFY(key.isValid() && other.isValid());
    const QByteArray data = QByteArrayLiteral("#!/bin/sh\necho new\n");
    const QByteArray pub = UpdateSignature::publicKeyFromHex(key.publicKeyHex());
    QCOMPARE(pub.size(), 32);
    const QByteArray signature = key.sign(data);

    QVERIFY(UpdateSignature::verify(pub, data, UpdateSignature::decodeSignature(signature)));
    QVERIFY(UpdateSignature::verify(pub, data, UpdateSignature::decodeSignature(signature.toHex() + "\n")));
    QVERIFY(!UpdateSignature::verify(pub, data + ' ', signature));                    // changed file
    QVERIFY(!UpdateSignature::verify(pub, data, other.sign(data)));                   // another publisher
    QVERIFY(!UpdateSignature::verify(pub, data, UpdateSignature::decodeSignature("")));  // missing
    QVERIFY(!UpdateSignature::verify(pub, data, UpdateSignature::decodeSignature("not a signature")));
    QVERIFY(!UpdateSignature::verify(QByteArray(), data, signature));                 // no key configured
    QVERIFY(UpdateSignature::publicKeyFromHex(QStringLiteral("abc")).isEmpty());
    QVERIFY(UpdateSignature::publicKeyFromHex(QString(64, QLatin1Char('g'))).isEmpty());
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

void TestUpdateLogic::installReplacesAndAdds()
{
    QTemporaryDir app;
    const QString temp = app.filePath(QStringLiteral("Temp"));
    QVERIFY(QDir().mkpath(temp));

    // An existing program, named in another letter case, keeps its name and permissions.
    QVERIFY(writeFile(app.filePath(QStringLiteral("quorinelcontri")), "old"));
    QFile::setPermissions(app.filePath(QStringLiteral("quorinelcontri")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(writeFile(temp + QStringLiteral("/QuorinelContri"), "new"));
    QVERIFY(UpdateFiles::install(temp, app.path(), QStringLiteral("QuorinelContri")));
    QCOMPARE(readFile(app.filePath(QStringLiteral("quorinelcontri"))), QByteArray("new"));
    QVERIFY(!QFileInfo::exists(app.filePath(QStringLiteral("QuorinelContri"))) ||
            QFileInfo(app.filePath(QStringLiteral("QuorinelContri"))).canonicalFilePath()
                == QFileInfo(app.filePath(QStringLiteral("quorinelcontri"))).canonicalFilePath());
    QVERIFY(QFileInfo(app.filePath(QStringLiteral("quorinelcontri"))).isExecutable());

    // New files: a script becomes executable, a text file does not.
    QVERIFY(writeFile(temp + QStringLiteral("/tool.sh"), "#!/bin/sh\n"));
    QVERIFY(writeFile(temp + QStringLiteral("/readme_LDG.txt"), "notes"));
    QVERIFY(UpdateFiles::install(temp, app.path(), QStringLiteral("tool.sh")));
    QVERIFY(UpdateFiles::install(temp, app.path(), QStringLiteral("readme_LDG.txt")));
    QVERIFY(QFileInfo(app.filePath(QStringLiteral("tool.sh"))).isExecutable());
    QVERIFY(!QFileInfo(app.filePath(QStringLiteral("readme_LDG.txt"))).isExecutable());
    QCOMPARE(readFile(app.filePath(QStringLiteral("readme_LDG.txt"))), QByteArray("notes"));

    // Nothing is left half-written beside the files.
    const QStringList left = QDir(app.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left, (QStringList{"quorinelcontri", "readme_LDG.txt", "tool.sh"}));
    QVERIFY(!UpdateFiles::install(temp, app.path(), QStringLiteral("missing.dll")));
}

void TestUpdateLogic::cleaningKeepsRqxUpdater()
{
    QTemporaryDir app;
    const QString temp = app.filePath(QStringLiteral("Temp"));
    QVERIFY(QDir().mkpath(temp + QStringLiteral("/sub")));
    for (const char* name : {"UpdateLDG.txt", "a.dll", "UpdateRQXus.exe", "old_UpdateRQXus.exe.bak", "updaterqxus.exe"})
        QVERIFY(writeFile(temp + QLatin1Char('/') + QLatin1String(name), "x"));
    UpdateFiles::cleanWorkFolder(temp, QLatin1String(UpdateTexts::kKeepInTemp));
    QStringList kept = QDir(temp).entryList(QDir::Files);
    kept.sort();
    QCOMPARE(kept, (QStringList{"UpdateRQXus.exe", "old_UpdateRQXus.exe.bak"}));
    QVERIFY(QFileInfo(temp + QStringLiteral("/sub")).isDir());
}

QTEST_MAIN(TestUpdateLogic)
#include "tst_update_logic.moc"
