// Whole updater runs against real HTTP and HTTPS servers on 127.0.0.1 with a
// temporary program folder, serving releases made with the publishing tool:
// nothing new, a refused update, an applied update through the window and its
// worker thread, the release floor, lists and files that must not go in, a
// failure in the middle of the installation, a second updater, unsafe names
// and an unreachable server.
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QProgressBar>
#include <QQueue>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "HttpsTestServer.h"
#include "ReleaseTool.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "updater/UpdateHttp.h"
#include "updater/UpdateJob.h"
#include "updater/UpdateList.h"
#include "updater/UpdateProcess.h"
#include "updater/UpdateSignature.h"
#include "updater/UupdateMain.h"
#include "updater/UupdateThread.h"

Q_DECLARE_METATYPE(UpdateOutcome)

namespace {

const QString kList = QStringLiteral("UpdateLDG.txt");
const QString kClient = QStringLiteral("QuorinelContri");
const QString kNotes = QStringLiteral("readme_LDG.txt");
const QString kAsk = QStringLiteral("시스템이 업데이트 되었습니다. 적용하시겠습니까?");

// A client stand-in: a script that notes in a marker file that it started.
// Padding after its end makes it as large as a download should be.
QByteArray clientScript(const QByteArray& version, qsizetype padding = 0)
{
    QByteArray script = "#!/bin/sh\necho " + version + " >> \"$UPDATER_TEST_MARKER\"\nexit 0\n";
    if (padding > 0) script += '#' + QByteArray(padding, 'x') + '\n';
    return script;
}

using ReleaseFiles = QList<std::pair<QString, QByteArray>>;

ReleaseFiles oldVersion()
{
    return {{kClient, clientScript("old")}, {kNotes, "old notes"}};
}

ReleaseFiles newVersion(qsizetype padding = 0)
{
    return {{kClient, clientScript("new", padding)}, {kNotes, "new notes 2021-05-01"}};
}

// Every file and folder under dir with its permissions and bytes.
using FolderState = QMap<QString, QByteArray>;

FolderState folderState(const QString& dir)
{
    FolderState state;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QByteArray kind = info.isDir() ? "folder " : "file ";
        state.insert(QDir(dir).relativeFilePath(info.filePath()),
                     kind + QByteArray::number(int(info.permissions()), 16) + ' '
                         + (info.isDir() ? QByteArray() : readFile(info.filePath())));
    }
    return state;
}

QString differences(const FolderState& before, const FolderState& after)
{
    QStringList out;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key())) out << QStringLiteral("gone: ") + it.key();
        else if (after.value(it.key()) != it.value()) out << QStringLiteral("changed: ") + it.key();
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key())) out << QStringLiteral("new: ") + it.key();
    return out.join(QLatin1String(", "));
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

// One updater run: the window side recorded, answering the question from
// answers (Yes when none is left), the release notes recorded, not opened.
struct Run {
    RecordingUi ui;
    TestProcesses processes;
    UpdateOutcome outcome = UpdateOutcome::NoUpdate;
    QStringList downloadList;
};

std::unique_ptr<Run> runUpdater(const UpdateOptions& options, std::initializer_list<bool> answers = {})
{
    auto run = std::make_unique<Run>();
    for (const bool answer : answers) run->ui.answers.enqueue(answer);
    UpdateJob job(options, run->ui, run->processes);
    run->outcome = job.Execute();
    run->downloadList = job.downloadList();
    return run;
}

// The update server: the server-list service (plain HTTP) and the update
// files (HTTPS); the publisher with the release tool and its key; and a
// program folder.
struct UpdateSite {
    explicit UpdateSite(const ServerIdentity& identity) : files(identity) {}

    HttpsTestServer listService;
    HttpsTestServer files;
    QTemporaryDir program;
    QTemporaryDir outside;  // the publisher's key and release folders, the marker of started clients
    ReleaseTool tool{outside.filePath(QStringLiteral("signing.key"))};
    QSslCertificate ca;

    bool start(const QSslCertificate& trusted)
    {
        ca = trusted;
        if (!listService.start() || !files.start() || !program.isValid() || !outside.isValid() || !tool.keygen())
            return false;
        listService.setResponse("/getupdateserver.php", 200, files.baseUrl().toString().toUtf8() + "/upd/");
        qputenv("UPDATER_TEST_MARKER", marker().toLocal8Bit());
        return true;
    }
    QString marker() const { return outside.filePath(QStringLiteral("started.txt")); }
    QString path(const QString& name) const { return program.filePath(name); }
    QString temp() const { return program.filePath(QStringLiteral("Temp")); }

    // A release folder with these files, signed and verified with the tool.
    QString makeRelease(quint64 sequence, const ReleaseFiles& content)
    {
        const QString dir = outside.filePath(QStringLiteral("release%1-%2").arg(sequence).arg(++made_));
        if (!QDir().mkpath(dir)) return {};
        for (const auto& [name, bytes] : content)
            if (!writeFile(QDir(dir).filePath(name), bytes)) return {};
        if (!tool.sign(dir, sequence, QStringLiteral("2027.1.%1").arg(sequence)) || !tool.verify(dir)) {
            qWarning("%s", qPrintable(tool.output()));
            return {};
        }
        return dir;
    }
    // Serves every file of a release folder, its list and signature among them.
    void serve(const QString& dir)
    {
        for (const QString& name : QDir(dir).entryList(QDir::Files)) publish(name, readFile(QDir(dir).filePath(name)));
    }
    void publish(const QString& name, const QByteArray& bytes)
    {
        files.setResponse("/upd/" + name.toUtf8(), 200, bytes, "application/octet-stream");
    }
    QByteArray served(const QString& dir, const QString& name) const { return readFile(QDir(dir).filePath(name)); }

    UpdateOptions options() const
    {
        UpdateOptions o;
        o.appDir = program.path();
        o.updateServer = listService.baseUrl().toString();
        o.publicKeyHex = tool.publicKeyHex();
        o.extraCaCertificates = {ca};
        o.timeoutMs = 20000;
        return o;
    }

    // The program folder as the updater leaves it after installing a release.
    bool installRelease(quint64 sequence, const ReleaseFiles& content)
    {
        const QString dir = makeRelease(sequence, content);
        if (dir.isEmpty()) return false;
        serve(dir);
        const bool installed = runUpdater(options())->outcome == UpdateOutcome::Installed;
        // Back to a quiet start once the client it started has written its marker.
        const bool started = QTest::qWaitFor([this] { return QFileInfo::exists(marker()); }, 5000);
        QFile::remove(marker());
        files.clearRequests();
        listService.clearRequests();
        return installed && started;
    }

    QStringList requestedPaths() const
    {
        QStringList out;
        for (const HttpTestRequest& r : files.requests())
            out << QString::fromLatin1(r.method + ' ' + r.target);
        return out;
    }

private:
    int made_ = 0;
};

QStringList listAndSignature()
{
    return {"GET /upd/UpdateLDG.txt", "GET /upd/UpdateLDG.txt.sig"};
}

}  // namespace

class TestUpdater : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void noUpdateWhenListsAreEqual();
    void refusedUpdateChangesNothing();
    void appliedUpdateThroughWindow();
    void firstInstallationFetchesEveryEntry();
    void olderOrEqualReleaseOffersNothing_data();
    void olderOrEqualReleaseOffersNothing();
    void forcedUpdateKeepsTheFloor();
    void refusedUpdateLeavesFolderAsItWas_data();
    void refusedUpdateLeavesFolderAsItWas();
    void failedSecondDownloadInstallsNothing();
    void failureDuringRenamesRestoresOldFiles();
    void secondUpdaterEndsQuietly();
    void downloadStopsAtListedSize();
    void unsafeNameStopsUpdate_data();
    void unsafeNameStopsUpdate();
    void unreachableServer_data();
    void unreachableServer();
    void workFolderKeepsRqxUpdater();

private:
    std::unique_ptr<UpdateSite> site();
    // A program folder with release 1 installed and release 2 served.
    std::unique_ptr<UpdateSite> siteWithNewRelease(qsizetype padding = 0);
    static void startClientStandIn(UpdateSite& s, QProcess& running);

    std::unique_ptr<TestCertificateAuthority> ca_;
    ServerIdentity identity_;
};

void TestUpdater::initTestCase()
{
    qRegisterMetaType<UpdateOutcome>();
    QVERIFY2(QFileInfo(ReleaseTool::program()).isExecutable(), "the release tool is not built");
    ca_ = std::make_unique<TestCertificateAuthority>();
    QVERIFY2(ca_->isValid(), qPrintable(ca_->errorString()));
    identity_ = ca_->issueServerIdentity();
    QVERIFY2(!identity_.isNull(), qPrintable(ca_->errorString()));
}

std::unique_ptr<UpdateSite> TestUpdater::site()
{
    auto s = std::make_unique<UpdateSite>(identity_);
    if (!s->start(ca_->certificate())) return nullptr;
    return s;
}

std::unique_ptr<UpdateSite> TestUpdater::siteWithNewRelease(qsizetype padding)
{
    auto s = site();
    if (!s || !s->installRelease(1, oldVersion())) return nullptr;
    const QString next = s->makeRelease(2, newVersion(padding));
    if (next.isEmpty()) return nullptr;
    s->serve(next);
    return s;
}

// The running client: a program named like the client, in the program folder.
void TestUpdater::startClientStandIn(UpdateSite& s, QProcess& running)
{
    const QString client = s.path(kClient);
    QVERIFY(QFile::remove(client));
    QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), client));
    running.start(client, {QStringLiteral("60")});
    QVERIFY(running.waitForStarted());
}

void TestUpdater::noUpdateWhenListsAreEqual()
{
    auto s = site();
    QVERIFY(s);
    QVERIFY(s->installRelease(1, oldVersion()));  // and release 1 is still what the server has
    const FolderState before = folderState(s->program.path());

    const auto run = runUpdater(s->options());
    QCOMPARE(run->outcome, UpdateOutcome::NoUpdate);

    QVERIFY(run->ui.asked.isEmpty());
    QVERIFY(run->ui.messages.isEmpty());
    QCOMPARE(s->requestedPaths(), listAndSignature());
    const QString changed = differences(before, folderState(s->program.path()));
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    QVERIFY(!QFileInfo::exists(s->marker()));  // nothing was started
    QVERIFY(run->processes.opened.isEmpty());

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
    auto s = siteWithNewRelease();
    QVERIFY(s);
    QProcess running;
    startClientStandIn(*s, running);
    const FolderState before = folderState(s->program.path());

    const auto run = runUpdater(s->options(), {false});
    QCOMPARE(run->outcome, UpdateOutcome::Refused);

    QCOMPARE(run->ui.asked, QStringList{kAsk});
    QVERIFY(run->ui.messages.isEmpty());
    // The local list is unchanged, so the next start asks again.
    const QString changed = differences(before, folderState(s->program.path()));
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    QCOMPARE(s->requestedPaths(), listAndSignature());  // no file fetched
    QVERIFY(!QFileInfo::exists(s->marker()));
    QVERIFY(run->processes.opened.isEmpty());
    QCOMPARE(running.state(), QProcess::Running);  // the client keeps running
    running.kill();
    running.waitForFinished();
}

void TestUpdater::appliedUpdateThroughWindow()
{
    // A client large enough to be caught half-way.
    constexpr qsizetype kPadding = 2'000'000;
    auto s = siteWithNewRelease(kPadding);
    QVERIFY(s);
    const QByteArray newClient = clientScript("new", kPadding);
    HttpTestResponse slow;
    slow.body = newClient;
    slow.pauseAfter = 800'000;
    s->files.setResponse("/upd/QuorinelContri", slow);
    const QString releaseDir = s->outside.filePath(QStringLiteral("release2-2"));
    const QByteArray newList = s->served(releaseDir, kList);

    QProcess running;
    startClientStandIn(*s, running);
    // A same-named program elsewhere is never stopped.
    QTemporaryDir elsewhere;
    QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), elsewhere.filePath(kClient)));
    QProcess stranger;
    stranger.start(elsewhere.filePath(kClient), {QStringLiteral("60")});
    QVERIFY(stranger.waitForStarted());

    RecordingMessages messages;
    TestProcesses processes;
    TUpdateForm form(s->options(), messages, processes);
    QSignalSpy paused(&s->files, &HttpsTestServer::paused);
    QSignalSpy ended(&form, &TUpdateForm::updateEnded);
    // However the test ends, the worker finishes before its window and server go.
    const auto finishWorker = qScopeGuard([&] {
        s->files.resumePaused();
        if (!QTest::qWaitFor([&] { return !form.isWorking(); }, 30000)) qWarning("the worker did not end");
    });
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("LiveUpdate"));
    QCOMPARE(form.size(), QSize(421, 182));

    // Half-way through the client: the window shows what has arrived.
    QVERIFY(paused.wait(20000));
    auto label = [&form](const char* name) { return form.findChild<QLabel*>(QLatin1String(name))->text(); };
    auto gauge = [&form](const char* name) { return form.findChild<QProgressBar*>(QLatin1String(name))->value(); };
    QTRY_VERIFY_WITH_TIMEOUT(gauge("CurSize") >= 30, 10000);
    const qint64 total = newClient.size() + QByteArray("new notes 2021-05-01").size();
    QCOMPARE(label("TotFileSu"), QStringLiteral("2"));
    QCOMPARE(label("RemainSu"), QStringLiteral("2"));
    QCOMPARE(label("TotData"), formatCount(total));
    QCOMPARE(label("sFileName"), kClient);
    QCOMPARE(label("sFileSize"), formatCount(newClient.size()));
    QVERIFY(gauge("CurSize") < 100);
    QVERIFY(gauge("TotSize") > 0 && gauge("TotSize") < 100);
    QVERIFY(label("sTotFile").endsWith(QStringLiteral(" / ") + formatCount(total)));
    QVERIFY(form.isWorking());
    if (const QByteArray dir = qgetenv("QUORINEL_SHOT_DIR"); !dir.isEmpty())
        QVERIFY(form.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/update-window-downloading.png")));
    // The old client was stopped before the download, the stranger was not.
    QTRY_COMPARE_WITH_TIMEOUT(running.state(), QProcess::NotRunning, 5000);
    QCOMPARE(running.exitStatus(), QProcess::CrashExit);  // ended by a signal
    QCOMPARE(stranger.state(), QProcess::Running);
    stranger.kill();
    stranger.waitForFinished();
    // Nothing is in place while files are still arriving.
    QCOMPARE(readFile(s->path(kNotes)), QByteArray("old notes"));

    s->files.resumePaused();
    QVERIFY(ended.wait(30000));
    QCOMPARE(ended.front().front().value<UpdateOutcome>(), UpdateOutcome::Installed);
    QCOMPARE(messages.texts(), QStringList{kAsk});
    QCOMPARE(messages.shown.front().icon, MsgIcon::Warning);

    // Files replaced, the new list became the local list, with the release
    // record beside it; no staging files left; the work folder is empty.
    QCOMPARE(readFile(s->path(kClient)), newClient);
    QVERIFY(QFileInfo(s->path(kClient)).isExecutable());
    QCOMPARE(readFile(s->path(kNotes)), QByteArray("new notes 2021-05-01"));
    QCOMPARE(readFile(s->path(kList)), newList);
    QCOMPARE(readFile(s->path(QStringLiteral("UpdateLDG.release"))), QByteArray("[release 2027.1.2 sequence 2]\r\n"));
    QCOMPARE(QDir(s->program.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{kClient, kNotes, "UpdateLDG.release", kList}));
    QVERIFY(QDir(s->temp()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // The new client was started and the release notes shown.
    QTRY_COMPARE_WITH_TIMEOUT(readFile(s->marker()), QByteArray("new\n"), 5000);
    QCOMPARE(processes.opened, QStringList{s->path(kNotes)});

    // The window shows the finished download.
    QCOMPARE(label("RemainSu"), QStringLiteral("0"));
    QCOMPARE(label("Remaindata"), QStringLiteral("0"));
    QCOMPARE(label("sFileName"), kNotes);
    QCOMPARE(label("sTotFile"), QStringLiteral("%1 / %1").arg(formatCount(total)));
    QCOMPARE(gauge("CurSize"), 100);
    QCOMPARE(gauge("TotSize"), 100);
    QCOMPARE(label("Label7"), QStringLiteral("Updating..."));
}

void TestUpdater::firstInstallationFetchesEveryEntry()
{
    auto s = site();
    QVERIFY(s);
    const QString dir = s->makeRelease(7, newVersion());  // an empty program folder: no local list
    QVERIFY(!dir.isEmpty());
    s->serve(dir);

    const auto run = runUpdater(s->options());
    QCOMPARE(run->outcome, UpdateOutcome::Installed);
    QCOMPARE(run->downloadList, (QStringList{kClient, kNotes}));
    QCOMPARE(QDir(s->program.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{kClient, kNotes, "UpdateLDG.release", kList}));
    QVERIFY(QFileInfo(s->path(kClient)).isExecutable());
    QTRY_COMPARE_WITH_TIMEOUT(readFile(s->marker()), QByteArray("new\n"), 5000);
    QVERIFY(run->ui.messages.isEmpty());
    QCOMPARE(run->ui.views.last().totSize, 100);
    QCOMPARE(s->requestedPaths(), listAndSignature() + QStringList({"GET /upd/QuorinelContri", "GET /upd/readme_LDG.txt"}));
}

void TestUpdater::olderOrEqualReleaseOffersNothing_data()
{
    QTest::addColumn<quint64>("sequence");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    QTest::newRow("older sequence, newer files")
        << quint64(4) << int(UpdateOutcome::OlderRelease)
        << QStringLiteral("서버의 업데이트(릴리스 2027.1.4, 순번 4)가 설치된 릴리스(순번 5)보다 오래되어 적용하지 않았습니다.\n"
                          "프로그램 폴더의 파일은 바뀌지 않았습니다.");
    QTest::newRow("equal sequence, other files") << quint64(5) << int(UpdateOutcome::NoUpdate) << QString();
}

void TestUpdater::olderOrEqualReleaseOffersNothing()
{
    QFETCH(quint64, sequence);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    auto s = site();
    QVERIFY(s);
    QVERIFY(s->installRelease(5, oldVersion()));
    // Files that differ from the installed ones, properly signed: only the
    // sequence keeps them out.
    const QString dir = s->makeRelease(sequence, newVersion());
    QVERIFY(!dir.isEmpty());
    s->serve(dir);
    const FolderState before = folderState(s->program.path());

    const auto run = runUpdater(s->options());
    QCOMPARE(int(run->outcome), outcome);
    QVERIFY(run->ui.asked.isEmpty());
    QCOMPARE(run->ui.messages.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(run->ui.messages.front().first, MsgIcon::Warning);
        QCOMPARE(run->ui.messages.front().second, message);
    }
    const QString changed = differences(before, folderState(s->program.path()));
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    QCOMPARE(s->requestedPaths(), listAndSignature());
    QVERIFY(!QFileInfo::exists(s->marker()));
}

void TestUpdater::forcedUpdateKeepsTheFloor()
{
    // The client's forced update deletes the local list; the release record
    // still holds the floor.
    auto s = site();
    QVERIFY(s);
    QVERIFY(s->installRelease(3, oldVersion()));
    QVERIFY(QFile::remove(s->path(kList)));
    const QString older = s->makeRelease(2, newVersion());
    QVERIFY(!older.isEmpty());
    s->serve(older);
    const FolderState before = folderState(s->program.path());
    {
        const auto run = runUpdater(s->options());
        QCOMPARE(run->outcome, UpdateOutcome::OlderRelease);
        QVERIFY(run->ui.asked.isEmpty());
        const QString changed = differences(before, folderState(s->program.path()));
        QVERIFY2(changed.isEmpty(), qPrintable(changed));
    }
    // The installed release itself is fetched again in full.
    const QString same = s->makeRelease(3, oldVersion());
    QVERIFY(!same.isEmpty());
    s->serve(same);
    s->files.clearRequests();
    const auto run = runUpdater(s->options());
    QCOMPARE(run->outcome, UpdateOutcome::Installed);
    QCOMPARE(run->downloadList, (QStringList{kClient, kNotes}));
    QCOMPARE(readFile(s->path(kList)), s->served(same, kList));
    QCOMPARE(readFile(s->path(kClient)), clientScript("old"));
}

void TestUpdater::refusedUpdateLeavesFolderAsItWas_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    const QString unchanged = QStringLiteral("\n프로그램 폴더의 파일은 바뀌지 않았습니다.");
    const QString badList = QStringLiteral("업데이트 목록의 서명이 없거나 올바르지 않아 업데이트를 중단하였습니다.") + unchanged;
    const QString mismatch =
        QStringLiteral("내려받은 파일이 업데이트 목록의 크기나 SHA-256 값과 맞지 않아 업데이트를 중단하였습니다.") + unchanged
        + QStringLiteral("\n파일: QuorinelContri");
    const int listRejected = int(UpdateOutcome::ListRejected);
    const int rejected = int(UpdateOutcome::Rejected);
    QTest::newRow("list signed by another key") << "other key" << listRejected << badList;
    QTest::newRow("list changed after signing") << "list changed" << listRejected << badList;
    QTest::newRow("list without signature") << "no signature" << listRejected << badList;
    QTest::newRow("signature of another release") << "other signature" << listRejected << badList;
    QTest::newRow("no key configured") << "no key" << listRejected << badList;
    QTest::newRow("signed list without release section")
        << "no release" << listRejected
        << QStringLiteral("업데이트 목록의 형식이 올바르지 않아 업데이트를 중단하였습니다.") + unchanged;
    QTest::newRow("notes served under the client's name") << "swapped" << rejected << mismatch;
    QTest::newRow("client with a wrong hash") << "wrong hash" << rejected << mismatch;
    QTest::newRow("client larger than listed") << "larger" << rejected << mismatch;
    QTest::newRow("client shorter than listed") << "shorter" << rejected << mismatch;
}

void TestUpdater::refusedUpdateLeavesFolderAsItWas()
{
    QFETCH(QString, fault);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    auto s = siteWithNewRelease();
    QVERIFY(s);
    const QString dir = s->outside.filePath(QStringLiteral("release2-2"));
    const QByteArray list = s->served(dir, kList);
    const QByteArray client = s->served(dir, kClient);
    UpdateOptions options = s->options();
    const std::optional<UpdateSignature::SigningKey> key =
        UpdateSignature::SigningKey::fromKeyFile(readFile(s->tool.keyFile()));
    QVERIFY(key);

    if (fault == QLatin1String("other key")) {
        ReleaseTool stranger(s->outside.filePath(QStringLiteral("stranger.key")));
        QVERIFY(stranger.keygen());
        QVERIFY(stranger.sign(dir, 2));
        s->serve(dir);
    }
    if (fault == QLatin1String("list changed")) {
        QByteArray changed = list;
        changed.replace("sequence 2", "sequence 9");
        s->publish(kList, changed);
    }
    if (fault == QLatin1String("no signature")) s->files.setResponse("/upd/UpdateLDG.txt.sig", 404, "Not Found");
    if (fault == QLatin1String("other signature")) s->publish(kList + ".sig", s->served(s->outside.filePath("release1-1"), kList + ".sig"));
    if (fault == QLatin1String("no key")) options.publicKeyHex.clear();
    if (fault == QLatin1String("no release")) {
        // An older updater's kind of list, properly signed.
        const QByteArray plain = "[LDG]\r\nQuorinelContri,2027.1.2\r\nreadme_LDG.txt,2021-05-01\r\n";
        s->publish(kList, plain);
        s->publish(kList + ".sig", key->sign(plain));
    }
    if (fault == QLatin1String("swapped")) s->publish(kClient, s->served(dir, kNotes));
    if (fault == QLatin1String("wrong hash")) {
        QByteArray changed = client;
        changed[changed.size() - 2] = 'X';
        s->publish(kClient, changed);
    }
    if (fault == QLatin1String("larger")) s->publish(kClient, client + "rm -rf \"$HOME\"\n");
    if (fault == QLatin1String("shorter")) s->publish(kClient, client.left(client.size() - 1));
    const FolderState before = folderState(s->program.path());

    const auto run = runUpdater(options);
    QCOMPARE(int(run->outcome), outcome);

    QCOMPARE(run->ui.messages.size(), 1);
    QCOMPARE(run->ui.messages.front().first, MsgIcon::Error);
    QCOMPARE(run->ui.messages.front().second, message);
    const QString changed = differences(before, folderState(s->program.path()));
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    if (outcome == int(UpdateOutcome::Rejected)) {
        // The stopped client comes back, in its old version.
        QTRY_COMPARE_WITH_TIMEOUT(readFile(s->marker()), QByteArray("old\n"), 5000);
    } else {
        QVERIFY(run->ui.asked.isEmpty());  // an untrusted list is never offered
        QVERIFY(!s->requestedPaths().contains(QStringLiteral("GET /upd/QuorinelContri")));
        QVERIFY(!QFileInfo::exists(s->marker()));
    }
}

void TestUpdater::failedSecondDownloadInstallsNothing()
{
    auto s = siteWithNewRelease();
    QVERIFY(s);
    s->files.setResponse("/upd/readme_LDG.txt", 404, "Not Found");
    const FolderState before = folderState(s->program.path());

    const auto run = runUpdater(s->options());
    QCOMPARE(run->outcome, UpdateOutcome::NotDownloaded);
    const QString changed = differences(before, folderState(s->program.path()));
    QVERIFY2(changed.isEmpty(), qPrintable(changed));  // the first file, though fine, stays out too
    QVERIFY(run->ui.messages.isEmpty());
    // The client is started again and the notes shown, as after any consent.
    QTRY_COMPARE_WITH_TIMEOUT(readFile(s->marker()), QByteArray("old\n"), 5000);
    QCOMPARE(run->processes.opened, QStringList{s->path(kNotes)});
    // The sizes come from the list: both files are counted before downloading.
    QCOMPARE(run->ui.views.front().totFileSu, QStringLiteral("2"));
    QCOMPARE(run->ui.views.last().remainSu, QStringLiteral("1"));
}

void TestUpdater::failureDuringRenamesRestoresOldFiles()
{
    auto s = site();
    QVERIFY(s);
    QVERIFY(s->installRelease(1, oldVersion()));
    // Installed in name order: the client goes in, then the new library cannot
    // (a folder of its name is in the way), and the notes are never reached.
    ReleaseFiles content = newVersion();
    content.insert(1, {QStringLiteral("libnew.so"), QByteArray("\x7f" "ELF library", 11)});
    const QString dir = s->makeRelease(2, content);
    QVERIFY(!dir.isEmpty());
    s->serve(dir);
    QVERIFY(QDir().mkpath(s->path(QStringLiteral("libnew.so"))));
    const FolderState before = folderState(s->program.path());

    const auto run = runUpdater(s->options());
    QCOMPARE(run->outcome, UpdateOutcome::InstallFailed);
    QCOMPARE(run->downloadList, (QStringList{kClient, "libnew.so", kNotes}));
    QCOMPARE(run->ui.messages.size(), 1);
    QCOMPARE(run->ui.messages.front().first, MsgIcon::Error);
    QCOMPARE(run->ui.messages.front().second,
             QStringLiteral("업데이트 파일을 설치하지 못하여 이전 파일로 되돌렸습니다.\n파일: libnew.so"));
    const QString changed = differences(before, folderState(s->program.path()));
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    QTRY_COMPARE_WITH_TIMEOUT(readFile(s->marker()), QByteArray("old\n"), 5000);
}

void TestUpdater::secondUpdaterEndsQuietly()
{
    auto s = siteWithNewRelease(1'000'000);
    QVERIFY(s);
    HttpTestResponse slow;
    slow.body = clientScript("new", 1'000'000);
    slow.pauseAfter = 300'000;
    s->files.setResponse("/upd/QuorinelContri", slow);
    // The updater program lies in the program folder, as installed.
    const QString updater = s->path(QStringLiteral("UpdateLDGus"));
    QVERIFY(QFile::copy(QStringLiteral(QUORINEL_BIN_DIR "/UpdateLDGus"), updater));

    RecordingUi ui;
    TestProcesses processes;
    auto* first = new UpdateThread(s->options(), ui, processes);  // deletes itself when done
    std::optional<UpdateOutcome> firstOutcome;
    QObject receiver;  // in this thread: the outcome arrives queued
    connect(first, &UpdateThread::outcomeReady, &receiver, [&](UpdateOutcome o) { firstOutcome = o; });
    QSignalSpy paused(&s->files, &HttpsTestServer::paused);
    // However the test ends, the first updater finishes before its server goes.
    const auto finishFirst = qScopeGuard([&] {
        s->files.resumePaused();
        if (!QTest::qWaitFor([&] { return firstOutcome.has_value(); }, 30000)) qWarning("the first updater did not end");
    });
    first->start();
    QVERIFY(paused.wait(20000));
    // Everything sent so far has arrived: the work folder is still.
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(s->temp() + QStringLiteral("/QuorinelContri")).size(), slow.pauseAfter, 10000);
    const FolderState work = folderState(s->temp());
    QVERIFY(work.contains(QStringLiteral("UpdateLDGus.lock")));

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORINEL_CONFIG"), s->outside.filePath(QStringLiteral("none.conf")));
    env.insert(QStringLiteral("QUORINEL_UPDATE_SERVER"), s->listService.baseUrl().toString());
    env.insert(QStringLiteral("QUORINEL_UPDATE_PUBLIC_KEY"), s->tool.publicKeyHex());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::MergedChannels);
    QSignalSpy secondEnded(&second, &QProcess::finished);
    second.start(updater, {});
    QVERIFY(second.waitForStarted());
    // Waiting with the event loop running, so a wrongly started second run
    // would reach the servers rather than hang.
    if (!secondEnded.wait(15000)) {
        second.kill();
        second.waitForFinished();
        QFAIL("the second updater did not end");
    }
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    const QString touched = differences(work, folderState(s->temp()));
    QVERIFY2(touched.isEmpty(), qPrintable(touched));
    QCOMPARE(s->listService.requests().size(), size_t(1));  // only the first updater asked

    s->files.resumePaused();
    QTRY_VERIFY_WITH_TIMEOUT(firstOutcome.has_value(), 30000);
    QCOMPARE(*firstOutcome, UpdateOutcome::Installed);
    QCOMPARE(readFile(s->path(kClient)), slow.body);
    QVERIFY(QDir(s->temp()).entryList(QDir::Files | QDir::Hidden).isEmpty());  // the lock went with the first
}

void TestUpdater::downloadStopsAtListedSize()
{
    HttpsTestServer server(identity_);
    QVERIFY(server.start());
    HttpTestResponse big;
    big.body = QByteArray(4'000'000, 'x');
    server.setResponse("/big", big);
    big.pauseAfter = 2000;  // the head arrives, the rest never would
    server.setResponse("/held", big);
    UpdateHttp http(20000, {ca_->certificate()});

    for (const char* path : {"/big", "/held"}) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        qint64 progress = 0;
        const QUrl url(server.baseUrl().toString() + QLatin1String(path));
        QCOMPARE(http.download(url, out, 1000, [&](qint64 received) { progress = received; }),
                 DownloadResult::TooLarge);
        QVERIFY(out.data().size() <= 1000);
        QVERIFY(progress <= 1000);
    }
    QBuffer exact;
    exact.open(QIODevice::WriteOnly);
    QCOMPARE(http.download(QUrl(server.baseUrl().toString() + "/big"), exact, 4'000'000), DownloadResult::Ok);
    QCOMPARE(exact.data().size(), 4'000'000);
    QCOMPARE(http.download(QUrl(server.baseUrl().toString() + "/missing"), exact, 10), DownloadResult::Failed);
    server.resumePaused();
}

void TestUpdater::unsafeNameStopsUpdate_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent folder") << "../evil.sh";
    QTest::newRow("absolute path") << "/tmp/evil.sh";
    QTest::newRow("windows parent") << "..\\..\\evil.exe";
    QTest::newRow("the release record") << "UpdateLDG.release";
    QTest::newRow("hidden file") << ".profile";
}

void TestUpdater::unsafeNameStopsUpdate()
{
    QFETCH(QString, name);
    auto s = siteWithNewRelease();
    QVERIFY(s);
    // A list the publisher's key signed, naming a file outside the folder.
    const QByteArray bytes = clientScript("evil");
    const UpdateList::ReleaseFile evil{name, bytes.size(), UpdateSignature::sha256(bytes)};
    const QByteArray list = s->served(s->outside.filePath(QStringLiteral("release2-2")), kList)
                            + UpdateList::releaseEntry(evil).toUtf8() + "\r\n";
    const std::optional<UpdateSignature::SigningKey> key =
        UpdateSignature::SigningKey::fromKeyFile(readFile(s->tool.keyFile()));
    QVERIFY(key);
    s->publish(kList, list);
    s->publish(kList + ".sig", key->sign(list));
    const FolderState before = folderState(s->program.path());

    const auto run = runUpdater(s->options());
    QCOMPARE(run->outcome, UpdateOutcome::ListRejected);
    QVERIFY(run->ui.asked.isEmpty());
    QCOMPARE(run->ui.messages.size(), 1);
    QCOMPARE(run->ui.messages.front().second,
             QStringLiteral("업데이트 목록에 허용되지 않는 파일 이름이 있어 업데이트를 중단하였습니다.\n파일: ") + name);
    const QString changed = differences(before, folderState(s->program.path()));
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    QCOMPARE(s->requestedPaths(), listAndSignature());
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
    auto s = siteWithNewRelease();
    QVERIFY(s);
    UpdateOptions options = s->options();
    if (fault == QLatin1String("service down")) {
        HttpsTestServer closed;
        QVERIFY(closed.start());
        options.updateServer = closed.baseUrl().toString();
        closed.close();  // nothing listens on that port any more
    }
    if (fault == QLatin1String("not configured")) options.updateServer.clear();
    if (fault == QLatin1String("list missing")) s->files.setResponse("/upd/UpdateLDG.txt", 404, "Not Found");
    if (fault == QLatin1String("untrusted")) options.extraCaCertificates.clear();
    const FolderState before = folderState(s->program.path());

    const auto run = runUpdater(options);
    QCOMPARE(run->outcome, UpdateOutcome::NoUpdate);
    QVERIFY(run->ui.asked.isEmpty());
    QCOMPARE(run->ui.messages.size(), 1);
    QCOMPARE(run->ui.messages.front().first, MsgIcon::Warning);
    QCOMPARE(run->ui.messages.front().second, QStringLiteral("업데이트 과정에서 문제가 발생하였습니다."));
    const QString changed = differences(before, folderState(s->program.path()));
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    QVERIFY(!QFileInfo::exists(s->marker()));
    if (fault == QLatin1String("untrusted")) QVERIFY(s->files.failedHandshakes() > 0);
}

void TestUpdater::workFolderKeepsRqxUpdater()
{
    auto s = siteWithNewRelease();
    QVERIFY(s);
    // Left-overs in the work folder are cleaned, never installed.
    QVERIFY(writeFile(s->temp() + QStringLiteral("/UpdateRQXus.exe"), "rqx updater"));
    QVERIFY(writeFile(s->temp() + QStringLiteral("/planted.sh"), clientScript("planted"), true));

    const auto run = runUpdater(s->options());
    QCOMPARE(run->outcome, UpdateOutcome::Installed);
    QCOMPARE(QDir(s->temp()).entryList(QDir::Files | QDir::Hidden), QStringList{"UpdateRQXus.exe"});
    QVERIFY(!QFileInfo::exists(s->path(QStringLiteral("planted.sh"))));
    QVERIFY(!QFileInfo::exists(s->path(QStringLiteral("UpdateRQXus.exe"))));
    QTRY_COMPARE_WITH_TIMEOUT(readFile(s->marker()), QByteArray("new\n"), 5000);
}

QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
