// Whole updater runs against real HTTP and HTTPS servers on 127.0.0.1 with a
// temporary program folder: nothing new, a refused update, an applied update
// through the window and its worker thread, bad signatures, failed downloads,
// unsafe names and an unreachable server.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QProgressBar>
#include <QQueue>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "HttpsTestServer.h"
#include "SigningKey.h"
#include "TestSupport.h"
#include "updater/UpdateJob.h"
#include "updater/UpdateProcess.h"
#include "updater/UupdateMain.h"

Q_DECLARE_METATYPE(UpdateOutcome)

namespace {

const QByteArray kListPath = "/upd/UpdateLDG.txt";

bool writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) return false;
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return true;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A client stand-in: a script that notes in a marker file that it started.
QByteArray clientScript(const QByteArray& version)
{
    return "#!/bin/sh\necho " + version + " >> \"$UPDATER_TEST_MARKER\"\n";
}

// The window side of a run, answering from a script.
class RecordingUi : public UpdateUi {
public:
    bool ask(const QString& text) override
    {
        asked << text;
        return answers.isEmpty() ? true : answers.dequeue();
    }
    void message(MsgIcon icon, const QString& text) override { messages << std::make_pair(icon, text); }
    void show(const UpdateView& view) override { views << view; }

    QStringList asked;
    QQueue<bool> answers;
    QList<std::pair<MsgIcon, QString>> messages;
    QList<UpdateView> views;
};

// Real process handling, except that release notes are recorded, not opened.
class TestProcesses : public ProcessControl {
public:
    void openDocument(const QString& path) override { opened << path; }
    QStringList opened;
};

// The update server: the server-list service (plain HTTP) and the update
// files (HTTPS) with their signatures, and a program folder.
struct UpdateSite {
    explicit UpdateSite(const ServerIdentity& identity) : files(identity) {}

    HttpsTestServer listService;
    HttpsTestServer files;
    SigningKey key;
    QTemporaryDir program;
    QTemporaryDir outside;  // the marker of started clients lives here

    bool start()
    {
        if (!listService.start() || !files.start() || !key.isValid() || !program.isValid()) return false;
        listService.setResponse("/getupdateserver.php", 200, files.baseUrl().toString().toUtf8() + "/upd/");
        qputenv("UPDATER_TEST_MARKER", marker().toLocal8Bit());
        return true;
    }
    QString marker() const { return outside.filePath(QStringLiteral("started.txt")); }
    QString path(const QString& name) const { return program.filePath(name); }

    void publish(const QString& name, const QByteArray& bytes, const QByteArray& signature)
    {
        const QByteArray target = "/upd/" + name.toUtf8();
        files.setResponse(target, 200, bytes, "application/octet-stream");
        if (!signature.isNull()) files.setResponse(target + ".sig", 200, signature, "application/octet-stream");
    }
    void publish(const QString& name, const QByteArray& bytes) { publish(name, bytes, key.sign(bytes)); }

    UpdateOptions options(const QSslCertificate& ca) const
    {
        UpdateOptions o;
        o.appDir = program.path();
        o.updateServer = listService.baseUrl().toString();
        o.publicKeyHex = key.publicKeyHex();
        o.extraCaCertificates = {ca};
        o.timeoutMs = 10000;
        return o;
    }

    QStringList requestedPaths() const
    {
        QStringList out;
        for (const HttpTestRequest& r : files.requests())
            out << QString::fromLatin1(r.method + ' ' + r.target);
        return out;
    }

    // Name and content of every file in the program folder (the work folder apart).
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> out;
        for (const QString& name : QDir(program.path()).entryList(QDir::Files | QDir::Hidden))
            out.insert(name, readFile(path(name)));
        return out;
    }
};

const QByteArray kOldList = "[LDG]\r\nQuorinelContri,2021.1.4\r\nreadme_LDG.txt,2021-04-01\r\n";
const QByteArray kNewList = "[LDG]\r\nQuorinelContri,2021.1.5\r\nreadme_LDG.txt,2021-05-01\r\n";

}  // namespace

class TestUpdater : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void noUpdateWhenListsAreEqual();
    void refusedUpdateChangesNothing();
    void appliedUpdateThroughWindow();
    void firstInstallationFetchesEveryEntry();
    void badSignatureChangesNothing_data();
    void badSignatureChangesNothing();
    void failedSecondDownloadInstallsNothing();
    void unsafeNameStopsUpdate_data();
    void unsafeNameStopsUpdate();
    void unreachableServer_data();
    void unreachableServer();
    void workFolderKeepsRqxUpdater();

private:
    std::unique_ptr<UpdateSite> site();
    // The old program folder: the client, its release notes and the list they came with.
    void installOldVersion(UpdateSite& s);
    void publishNewVersion(UpdateSite& s);

    std::unique_ptr<TestCertificateAuthority> ca_;
    ServerIdentity identity_;
};

void TestUpdater::initTestCase()
{
    qRegisterMetaType<UpdateOutcome>();
    ca_ = std::make_unique<TestCertificateAuthority>();
    QVERIFY2(ca_->isValid(), qPrintable(ca_->errorString()));
    identity_ = ca_->issueServerIdentity();
    QVERIFY2(!identity_.isNull(), qPrintable(ca_->errorString()));
}

std::unique_ptr<UpdateSite> TestUpdater::site()
{
    auto s = std::make_unique<UpdateSite>(identity_);
    if (!s->start()) return nullptr;
    return s;
}

void TestUpdater::installOldVersion(UpdateSite& s)
{
    QVERIFY(writeFile(s.path(QStringLiteral("QuorinelContri")), clientScript("old"), true));
    QVERIFY(writeFile(s.path(QStringLiteral("readme_LDG.txt")), "old notes"));
    QVERIFY(writeFile(s.path(QStringLiteral("UpdateLDG.txt")), kOldList));
}

void TestUpdater::publishNewVersion(UpdateSite& s)
{
    s.publish(QStringLiteral("UpdateLDG.txt"), kNewList);
    s.publish(QStringLiteral("QuorinelContri"), clientScript("new"));
    s.publish(QStringLiteral("readme_LDG.txt"), "new notes 2021-05-01");
}

void TestUpdater::noUpdateWhenListsAreEqual()
{
    auto s = site();
    QVERIFY(s);
    installOldVersion(*s);
    s->publish(QStringLiteral("UpdateLDG.txt"), QByteArray(kOldList).toLower());  // letter case only differs
    const auto before = s->snapshot();

    RecordingUi ui;
    TestProcesses processes;
    UpdateJob job(s->options(ca_->certificate()), ui, processes);
    QCOMPARE(job.Execute(), UpdateOutcome::NoUpdate);

    QVERIFY(ui.asked.isEmpty());
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(s->requestedPaths(), QStringList{"GET /upd/UpdateLDG.txt"});
    QCOMPARE(s->snapshot(), before);
    QVERIFY(QFileInfo(s->path(QStringLiteral("Temp"))).isDir());
    QVERIFY(QDir(s->path(QStringLiteral("Temp"))).entryList(QDir::Files).isEmpty());
    QVERIFY(!QFileInfo::exists(s->marker()));  // nothing was started
    QVERIFY(processes.opened.isEmpty());

    // The server-list service was asked as the peer expects.
    QCOMPARE(s->listService.requests().size(), size_t(1));
    const HttpTestRequest& query = s->listService.requests().front();
    QCOMPARE(query.method, QByteArray("GET"));
    QCOMPARE(query.target, QByteArray("/getupdateserver.php?churchcode=common&codeid=502"));
    QCOMPARE(query.header("User-Agent"), QByteArray("Mozila/5.0"));
    QCOMPARE(query.header("Pragma"), QByteArray("no-cache"));
    QCOMPARE(s->files.requests().front().header("User-Agent"),
             QByteArray("Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0"));
}

void TestUpdater::refusedUpdateChangesNothing()
{
    auto s = site();
    QVERIFY(s);
    installOldVersion(*s);
    publishNewVersion(*s);
    // The running client: a program named like the client, in the program folder.
    const QString client = s->path(QStringLiteral("QuorinelContri"));
    QVERIFY(QFile::remove(client));
    QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), client));
    QProcess running;
    running.start(client, {QStringLiteral("60")});
    QVERIFY(running.waitForStarted());
    const auto before = s->snapshot();

    RecordingUi ui;
    ui.answers.enqueue(false);
    TestProcesses processes;
    UpdateJob job(s->options(ca_->certificate()), ui, processes);
    QCOMPARE(job.Execute(), UpdateOutcome::Refused);

    QCOMPARE(ui.asked, QStringList{QStringLiteral("시스템이 업데이트 되었습니다. 적용하시겠습니까?")});
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(s->snapshot(), before);  // the local list is unchanged, so the next start asks again
    for (const QString& request : s->requestedPaths())
        QVERIFY2(request.contains(QLatin1String("UpdateLDG.txt")), qPrintable(request));  // no file fetched
    QVERIFY(QDir(s->path(QStringLiteral("Temp"))).entryList(QDir::Files).isEmpty());
    QVERIFY(!QFileInfo::exists(s->marker()));
    QVERIFY(processes.opened.isEmpty());
    QCOMPARE(running.state(), QProcess::Running);  // the client keeps running
    running.kill();
    running.waitForFinished();
}

void TestUpdater::appliedUpdateThroughWindow()
{
    auto s = site();
    QVERIFY(s);
    installOldVersion(*s);
    publishNewVersion(*s);

    // The running client: a program named like the client, in the program folder.
    QVERIFY(QFile::remove(s->path(QStringLiteral("QuorinelContri"))));
    QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), s->path(QStringLiteral("QuorinelContri"))));
    QProcess running;
    running.start(s->path(QStringLiteral("QuorinelContri")), {QStringLiteral("60")});
    QVERIFY(running.waitForStarted());
    // A same-named program elsewhere is never stopped.
    QTemporaryDir elsewhere;
    QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), elsewhere.filePath(QStringLiteral("QuorinelContri"))));
    QProcess stranger;
    stranger.start(elsewhere.filePath(QStringLiteral("QuorinelContri")), {QStringLiteral("60")});
    QVERIFY(stranger.waitForStarted());

    RecordingMessages messages;
    TestProcesses processes;
    TUpdateForm form(s->options(ca_->certificate()), messages, processes);
    QSignalSpy ended(&form, &TUpdateForm::updateEnded);
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("LiveUpdate"));
    QCOMPARE(form.size(), QSize(421, 182));
    QVERIFY(ended.wait(30000));
    QCOMPARE(ended.front().front().value<UpdateOutcome>(), UpdateOutcome::Installed);

    QCOMPARE(messages.texts(), QStringList{QStringLiteral("시스템이 업데이트 되었습니다. 적용하시겠습니까?")});
    QCOMPARE(messages.shown.front().icon, MsgIcon::Warning);

    // The old client was stopped, the stranger was not.
    QTRY_COMPARE_WITH_TIMEOUT(running.state(), QProcess::NotRunning, 5000);
    QCOMPARE(running.exitStatus(), QProcess::CrashExit);  // ended by a signal
    QCOMPARE(stranger.state(), QProcess::Running);
    stranger.kill();
    stranger.waitForFinished();

    // Files replaced, the new list became the local list, the work folder is empty.
    QCOMPARE(readFile(s->path(QStringLiteral("QuorinelContri"))), clientScript("new"));
    QVERIFY(QFileInfo(s->path(QStringLiteral("QuorinelContri"))).isExecutable());
    QCOMPARE(readFile(s->path(QStringLiteral("readme_LDG.txt"))), QByteArray("new notes 2021-05-01"));
    QCOMPARE(readFile(s->path(QStringLiteral("UpdateLDG.txt"))), kNewList);
    QVERIFY(QDir(s->path(QStringLiteral("Temp"))).entryList(QDir::Files).isEmpty());

    // The new client was started and the release notes shown.
    QTRY_COMPARE_WITH_TIMEOUT(readFile(s->marker()), QByteArray("new\n"), 5000);
    QCOMPARE(processes.opened, QStringList{s->path(QStringLiteral("readme_LDG.txt"))});

    // The window shows the finished download.
    const qint64 total = clientScript("new").size() + QByteArray("new notes 2021-05-01").size();
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("TotFileSu"))->text(), QStringLiteral("2"));
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("RemainSu"))->text(), QStringLiteral("0"));
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("TotData"))->text(), QString::number(total));
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("Remaindata"))->text(), QStringLiteral("0"));
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("sFileName"))->text(), QStringLiteral("readme_LDG.txt"));
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("sTotFile"))->text(),
             QStringLiteral("%1 / %1").arg(total));
    QCOMPARE(form.findChild<QProgressBar*>(QStringLiteral("CurSize"))->value(), 100);
    QCOMPARE(form.findChild<QProgressBar*>(QStringLiteral("TotSize"))->value(), 100);
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("Label7"))->text(), QStringLiteral("Updating..."));
    if (const QByteArray dir = qgetenv("QUORINEL_SHOT_DIR"); !dir.isEmpty()) {
        form.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/update-window-done.png"));
        // Half-way through a larger update, as the worker reports it.
        ProgressTracker progress;
        progress.setTotals(3, 12'345'678);
        progress.setFileName(QStringLiteral("QuorinelContri"));
        progress.begin(9'876'543);
        progress.advance(4'000'000);
        static_cast<UpdateUi&>(form).show(progress.view());
        QTRY_COMPARE(form.findChild<QProgressBar*>(QStringLiteral("CurSize"))->value(), 40);
        form.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/update-window-progress.png"));
    }
}

void TestUpdater::firstInstallationFetchesEveryEntry()
{
    auto s = site();
    QVERIFY(s);
    publishNewVersion(*s);  // an empty program folder: no local list

    RecordingUi ui;
    TestProcesses processes;
    UpdateJob job(s->options(ca_->certificate()), ui, processes);
    QCOMPARE(job.Execute(), UpdateOutcome::Installed);
    QCOMPARE(job.downloadList(), (QStringList{"QuorinelContri", "readme_LDG.txt"}));
    QCOMPARE(s->snapshot().keys(), (QStringList{"QuorinelContri", "UpdateLDG.txt", "readme_LDG.txt"}));
    QVERIFY(QFileInfo(s->path(QStringLiteral("QuorinelContri"))).isExecutable());
    QTRY_COMPARE_WITH_TIMEOUT(readFile(s->marker()), QByteArray("new\n"), 5000);
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(ui.views.last().totSize, 100);
}

void TestUpdater::badSignatureChangesNothing_data()
{
    QTest::addColumn<QString>("file");     // whose signature is spoilt
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("outcome");
    QTest::newRow("program signed over other bytes") << "QuorinelContri" << "other bytes" << int(UpdateOutcome::Rejected);
    QTest::newRow("program signed by another key") << "QuorinelContri" << "other key" << int(UpdateOutcome::Rejected);
    QTest::newRow("notes without signature") << "readme_LDG.txt" << "missing" << int(UpdateOutcome::Rejected);
    QTest::newRow("notes with garbage signature") << "readme_LDG.txt" << "garbage" << int(UpdateOutcome::Rejected);
    QTest::newRow("unsigned update list") << "UpdateLDG.txt" << "missing" << int(UpdateOutcome::NoUpdate);
    QTest::newRow("no key configured") << "" << "no key" << int(UpdateOutcome::NoUpdate);
}

void TestUpdater::badSignatureChangesNothing()
{
    QFETCH(QString, file);
    QFETCH(QString, how);
    QFETCH(int, outcome);
    auto s = site();
    QVERIFY(s);
    installOldVersion(*s);
    publishNewVersion(*s);
    const QByteArray bytes = file == QLatin1String("UpdateLDG.txt") ? kNewList
                             : file == QLatin1String("QuorinelContri") ? clientScript("new")
                                                                       : QByteArray("new notes 2021-05-01");
    SigningKey other;
    if (how == QLatin1String("other bytes")) s->publish(file, bytes, s->key.sign("something else"));
    if (how == QLatin1String("other key")) s->publish(file, bytes, other.sign(bytes));
    if (how == QLatin1String("garbage")) s->publish(file, bytes, "0123");
    if (how == QLatin1String("missing")) {
        s->publish(file, bytes, QByteArray());
        s->files.setResponse("/upd/" + file.toUtf8() + ".sig", 404, "Not Found");
    }
    UpdateOptions options = s->options(ca_->certificate());
    if (how == QLatin1String("no key")) options.publicKeyHex.clear();
    const auto before = s->snapshot();

    RecordingUi ui;
    TestProcesses processes;
    UpdateJob job(options, ui, processes);
    QCOMPARE(int(job.Execute()), outcome);

    const QString shownFile = file.isEmpty() ? QStringLiteral("UpdateLDG.txt") : file;
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages.front().first, MsgIcon::Error);
    QVERIFY2(ui.messages.front().second.startsWith(QStringLiteral("업데이트 파일의 서명이 없거나 올바르지 않아")),
             qPrintable(ui.messages.front().second));
    QVERIFY(ui.messages.front().second.endsWith(QStringLiteral("파일: ") + shownFile));
    QCOMPARE(s->snapshot(), before);
    QVERIFY(QDir(s->path(QStringLiteral("Temp"))).entryList(QDir::Files).isEmpty());
    if (outcome == int(UpdateOutcome::Rejected)) {
        // The stopped client comes back, in its old version.
        QTRY_COMPARE_WITH_TIMEOUT(readFile(s->marker()), QByteArray("old\n"), 5000);
    } else {
        QVERIFY(ui.asked.isEmpty());  // an untrusted list is never offered
        QVERIFY(!s->requestedPaths().contains(QStringLiteral("HEAD /upd/QuorinelContri")));
    }
}

void TestUpdater::failedSecondDownloadInstallsNothing()
{
    auto s = site();
    QVERIFY(s);
    installOldVersion(*s);
    publishNewVersion(*s);
    s->files.setResponse("/upd/readme_LDG.txt", 404, "Not Found");
    const auto before = s->snapshot();

    RecordingUi ui;
    TestProcesses processes;
    UpdateJob job(s->options(ca_->certificate()), ui, processes);
    QCOMPARE(job.Execute(), UpdateOutcome::NotDownloaded);
    QCOMPARE(s->snapshot(), before);  // the first file, though fine, stays out too
    QVERIFY(ui.messages.isEmpty());
    QVERIFY(QDir(s->path(QStringLiteral("Temp"))).entryList(QDir::Files).isEmpty());
    // The client is started again and the notes shown, as after any consent.
    QTRY_COMPARE_WITH_TIMEOUT(readFile(s->marker()), QByteArray("old\n"), 5000);
    QCOMPARE(processes.opened, QStringList{s->path(QStringLiteral("readme_LDG.txt"))});
    // The sizing pass stopped at the missing file: one file, its bytes.
    QCOMPARE(ui.views.front().totFileSu, QStringLiteral("1"));
}

void TestUpdater::unsafeNameStopsUpdate_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("name");
    QTest::newRow("parent folder") << QByteArray("../evil.sh,1") << "../evil.sh";
    QTest::newRow("absolute path") << QByteArray("/tmp/evil.sh 1") << "/tmp/evil.sh";
    QTest::newRow("windows parent") << QByteArray("\"..\\..\\evil.exe\",1") << "..\\..\\evil.exe";
}

void TestUpdater::unsafeNameStopsUpdate()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, name);
    auto s = site();
    QVERIFY(s);
    installOldVersion(*s);
    publishNewVersion(*s);
    s->publish(QStringLiteral("UpdateLDG.txt"), kNewList + entry + "\r\n");
    const auto before = s->snapshot();

    RecordingUi ui;
    TestProcesses processes;
    UpdateJob job(s->options(ca_->certificate()), ui, processes);
    QCOMPARE(job.Execute(), UpdateOutcome::NoUpdate);
    QVERIFY(ui.asked.isEmpty());
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages.front().second,
             QStringLiteral("업데이트 목록에 허용되지 않는 파일 이름이 있어 업데이트를 중단하였습니다.\n파일: ") + name);
    QCOMPARE(s->snapshot(), before);
    QCOMPARE(s->requestedPaths(), (QStringList{"GET /upd/UpdateLDG.txt", "GET /upd/UpdateLDG.txt.sig"}));
}

void TestUpdater::unreachableServer_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("server-list service down") << "service down";
    QTest::newRow("no update server configured") << "not configured";
    QTest::newRow("update list missing") << "list missing";
    QTest::newRow("untrusted certificate") << "untrusted";
}

void TestUpdater::unreachableServer()
{
    QFETCH(QString, fault);
    auto s = site();
    QVERIFY(s);
    installOldVersion(*s);
    publishNewVersion(*s);
    UpdateOptions options = s->options(ca_->certificate());
    if (fault == QLatin1String("service down")) {
        HttpsTestServer closed;
        QVERIFY(closed.start());
        options.updateServer = closed.baseUrl().toString();
        closed.close();  // nothing listens on that port any more
    }
    if (fault == QLatin1String("not configured")) options.updateServer.clear();
    if (fault == QLatin1String("list missing")) s->files.setResponse(kListPath, 404, "Not Found");
    if (fault == QLatin1String("untrusted")) options.extraCaCertificates.clear();
    const auto before = s->snapshot();

    RecordingUi ui;
    TestProcesses processes;
    UpdateJob job(options, ui, processes);
    QCOMPARE(job.Execute(), UpdateOutcome::NoUpdate);
    QVERIFY(ui.asked.isEmpty());
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages.front().first, MsgIcon::Warning);
    QCOMPARE(ui.messages.front().second, QStringLiteral("업데이트 과정에서 문제가 발생하였습니다."));
    QCOMPARE(s->snapshot(), before);
    QVERIFY(QDir(s->path(QStringLiteral("Temp"))).entryList(QDir::Files).isEmpty());
    QVERIFY(!QFileInfo::exists(s->marker()));
    if (fault == QLatin1String("untrusted")) QVERIFY(s->files.failedHandshakes() > 0);
}

void TestUpdater::workFolderKeepsRqxUpdater()
{
    auto s = site();
    QVERIFY(s);
    installOldVersion(*s);
    publishNewVersion(*s);
    // Left-overs in the work folder are cleaned, never installed.
    const QString temp = s->path(QStringLiteral("Temp"));
    QVERIFY(QDir().mkpath(temp));
    QVERIFY(writeFile(temp + QStringLiteral("/UpdateRQXus.exe"), "rqx updater"));
    QVERIFY(writeFile(temp + QStringLiteral("/planted.sh"), clientScript("planted"), true));

    RecordingUi ui;
    TestProcesses processes;
    UpdateJob job(s->options(ca_->certificate()), ui, processes);
    QCOMPARE(job.Execute(), UpdateOutcome::Installed);
    QCOMPARE(QDir(temp).entryList(QDir::Files), QStringList{"UpdateRQXus.exe"});
    QVERIFY(!QFileInfo::exists(s->path(QStringLiteral("planted.sh"))));
    QVERIFY(!QFileInfo::exists(s->path(QStringLiteral("UpdateRQXus.exe"))));
    QTRY_COMPARE_WITH_TIMEOUT(readFile(s->marker()), QByteArray("new\n"), 5000);
}

QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
