// Whole updater runs against real HTTP and HTTPS servers on 127.0.0.1 with a
// temporary program folder, serving releases made with the publishing tool:
// nothing new, a refused update, an applied update through the window and its
// worker thread, the release floor, lists and files that must not go in, a
// failure in the middle of the installation, a second updater, unsafe names,
// an unreachable server, work folders that are no plain folders, a private CA
// and closing the window.
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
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
#include "base/Config.h"
#include "updater/UpdateHttp.h"
#include "updater/UpdateJob.h"
#include "updater/UpdateList.h"
#include "updater/UpdateProcess.h"
#include "updater/UpdateSignature.h"
#include "updater/UupdateMain.h"
#include "updater/UupdateThread.h"

// Qt Test cases that run the whole updater against local servers and check both its outcome and
// what it leaves on disk. Most cases build an UpdateSite through site() or siteWithNewRelease(),
// change what the servers answer or the options, snapshot the program folder with folderState, run
// the updater through runUpdater, and then compare the recorded outcome, questions, messages,
// opened files and requested paths with what they expect. Cases that need the real window, the
// worker thread or a separate updater process build TUpdateForm, UpdateThread or a QProcess
// directly, and use scope guards that resume paused servers and wait for the worker, so no worker
// outlives its server. initTestCase must run first, because every site uses the authority and
// server identity it creates. The metatype declaration lets QSignalSpy hold UpdateOutcome values
// and value<UpdateOutcome>() read them back.
Q_DECLARE_METATYPE(UpdateOutcome)

#include "UpdateSite.h"

namespace {

// Requests the file server logs when the updater reads only the update list and its signature;
// tests compare requestedPaths() with it, alone or followed by file requests, to show whether any
// release file was fetched.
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
    void workFolderThatIsNoPlainFolder_data();
    void workFolderThatIsNoPlainFolder();
    void downloadReplacesLinksInWorkFolder();
    void privateCaFromConfiguration();
    void updaterProgramTrustsConfiguredCa();
    void closeBeforeAgreementEndsAtOnce();
    void closeAfterAgreementIsIgnored();

private:
    // Starts a fresh site on m_identity that trusts m_ca; returns null when the servers cannot
    // start, so every caller checks the result with QVERIFY before use.
    std::unique_ptr<UpdateSite> site();
    // A program folder with release 1 installed and release 2 served.
    std::unique_ptr<UpdateSite> siteWithNewRelease(qsizetype padding = 0);
    // Puts a long-running program under the client's name in the program folder, so the updater
    // has a running client to find by path and stop.
    static void startClientStandIn(UpdateSite& s, QProcess& running);

    // Created once in initTestCase and shared by all cases; its certificate is handed to each
    // site's start call and to UpdateHttp in downloadStopsAtListedSize.
    std::unique_ptr<TestCertificateAuthority> m_ca;
    // Server certificate and key issued by m_ca, used by every HTTPS test server, so a client
    // trusts them only when it is given m_ca's certificate.
    ServerIdentity m_identity;
};

void TestUpdater::initTestCase()
{
    // Registration allows UpdateOutcome to pass through queued signal connections and to be stored
    // as a QVariant in QSignalSpy argument lists.
    qRegisterMetaType<UpdateOutcome>();
    // Every release is built by the separate publishing tool; without its executable no site can
    // make a release, so the run stops here rather than failing in each case.
    QVERIFY2(QFileInfo(ReleaseTool::program()).isExecutable(), "the release tool is not built");
    m_ca = std::make_unique<TestCertificateAuthority>();
    QVERIFY2(m_ca->isValid(), qPrintable(m_ca->errorString()));
    // Issued once and reused by every server in every case; a null identity means the authority
    // could not sign, and its error string says why.
    m_identity = m_ca->issueServerIdentity();
    QVERIFY2(!m_identity.isNull(), qPrintable(m_ca->errorString()));
}

std::unique_ptr<UpdateSite> TestUpdater::site()
{
    auto s = std::make_unique<UpdateSite>(m_identity);
    // A failed start yields null rather than a half-working site, so no case runs against servers
    // that are not listening.
    if (!s->start(m_ca->certificate())) return nullptr;
    return s;
}

std::unique_ptr<UpdateSite> TestUpdater::siteWithNewRelease(qsizetype padding)
{
    auto s = site();
    // Release 1 goes into the program folder as the installed release; any failed step returns
    // null.
    if (!s || !s->installRelease(1, oldVersion())) return nullptr;
    // makeRelease returns the release folder, or an empty string on failure. padding goes to
    // newVersion, and cases that pause a download pass the same value to clientScript to rebuild
    // the expected client bytes.
    const QString next = s->makeRelease(2, newVersion(padding));
    if (next.isEmpty()) return nullptr;
    // Only the served release is visible to the updater; release 1 stays installed locally, so
    // every site from here offers an update from sequence 1 to sequence 2.
    s->serve(next);
    return s;
}

// The running client: a program named like the client, in the program folder.
void TestUpdater::startClientStandIn(UpdateSite& s, QProcess& running)
{
    // The installed client is removed first because QFile::copy does not overwrite an existing
    // file.
    const QString client = s.path(kClient);
    QVERIFY(QFile::remove(client));
    QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), client));
    // Running for 60 seconds keeps it alive for the whole case; tests where the updater does not
    // stop it kill it themselves.
    running.start(client, {QStringLiteral("60")});
    QVERIFY(running.waitForStarted());
}

void TestUpdater::noUpdateWhenListsAreEqual()
{
    auto s = site();
    QVERIFY(s);
    QVERIFY(s->installRelease(1, oldVersion()));  // and release 1 is still what the server has
    // Snapshot taken after installation, so differences() below reports only what the updater
    // changed.
    const FolderState before = folderState(s->program.path());

    const auto run = runUpdater(s->options());
    QCOMPARE(run->outcome, UpdateOutcome::NoUpdate);

    QVERIFY(run->ui.asked.isEmpty());
    QVERIFY(run->ui.messages.isEmpty());
    // The update list and its signature are read, and nothing else is fetched when the lists
    // match.
    QCOMPARE(s->requestedPaths(), listAndSignature());
    const QString changed = differences(before, folderState(s->program.path()));
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    QVERIFY(!QFileInfo::exists(s->marker()));  // nothing was started
    QVERIFY(run->processes.opened.isEmpty());

    // The server-list service was asked as the peer expects.
    QCOMPARE(s->listService.requests().size(), size_t(1));
    const HttpTestRequest& query = s->listService.requests().front();
    QCOMPARE(query.method, QByteArray("GET"));
    // The service's query target, parameters included, must match byte for byte.
    QCOMPARE(query.target, QByteArray("/getupdateserver.php?churchcode=common&codeid=502"));
    // The list service and the file server are sent different User-Agent strings; both are
    // compared literally, exactly as the peer expects them.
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

    // {false} is the scripted answer to the one question asked, so the user declines the update.
    const auto run = runUpdater(s->options(), {false});
    QCOMPARE(run->outcome, UpdateOutcome::Refused);

    // The question is asked once, with the kAsk text, and no other message follows the refusal.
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
    // The server sends the full new client but stops after 800,000 bytes and emits paused, holding
    // the download half-way until resumePaused; with a client of at least 2,000,000 bytes, that is
    // at most 40 percent of it.
    HttpTestResponse slow;
    slow.body = newClient;
    slow.pauseAfter = 800'000;
    s->files.setResponse("/upd/QuorinelContri", slow);
    const QString releaseDir = s->outside.filePath(QStringLiteral("release2-2"));
    // The list of release 2 as served; after installation the local list must equal it byte for
    // byte.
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
    // updateEnded carries the outcome as its first argument; the spy collects it once the worker
    // ends.
    QSignalSpy ended(&form, &TUpdateForm::updateEnded);
    // However the test ends, the worker finishes before its window and server go.
    const auto finishWorker = qScopeGuard([&] {
        s->files.resumePaused();
        if (!QTest::qWaitFor([&] { return !form.isWorking(); }, 30000)) qWarning("the worker did not end");
    });
    // The update starts from the shown window; the waits below depend on the server activity that
    // follows.
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("LiveUpdate"));
    // The window has a fixed title and size, checked exactly.
    QCOMPARE(form.size(), QSize(421, 182));

    // Half-way through the client: the window shows what has arrived.
    QVERIFY(paused.wait(20000));
    auto label = [&form](const char* name) { return form.findChild<QLabel*>(QLatin1String(name))->text(); };
    auto gauge = [&form](const char* name) { return form.findChild<QProgressBar*>(QLatin1String(name))->value(); };
    // With 800,000 bytes of a client of at least 2,000,000 in, the file gauge reaches at least 30
    // (40 at exactly 2,000,000) yet stays under 100; QTRY waits until the worker's progress
    // reaches the window.
    QTRY_VERIFY_WITH_TIMEOUT(gauge("CurSize") >= 30, 10000);
    // The total counts both listed files, the client and the notes, whose served content is the
    // literal string here.
    const qint64 total = newClient.size() + QByteArray("new notes 2021-05-01").size();
    QCOMPARE(label("TotFileSu"), QStringLiteral("2"));
    // Both files still count as remaining while the first is being downloaded.
    QCOMPARE(label("RemainSu"), QStringLiteral("2"));
    QCOMPARE(label("TotData"), formatCount(total));
    QCOMPARE(label("sFileName"), kClient);
    QCOMPARE(label("sFileSize"), formatCount(newClient.size()));
    QVERIFY(gauge("CurSize") < 100);
    QVERIFY(gauge("TotSize") > 0 && gauge("TotSize") < 100);
    // The overall counter reads "received / total", so only its total part is fixed at this point.
    QVERIFY(label("sTotFile").endsWith(QStringLiteral(" / ") + formatCount(total)));
    QVERIFY(form.isWorking());
    // A screenshot of the window is saved only when the environment variable names a folder.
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

    // Lets the rest of the client arrive, so the worker can finish downloading and install.
    s->files.resumePaused();
    QVERIFY(ended.wait(30000));
    // The outcome is the first argument of the first emission.
    QCOMPARE(ended.front().front().value<UpdateOutcome>(), UpdateOutcome::Installed);
    // The only message shown is the question itself, with a warning icon.
    QCOMPARE(messages.texts(), QStringList{kAsk});
    QCOMPARE(messages.shown.front().icon, MsgIcon::Warning);

    // Files replaced, the new list became the local list, with the release
    // record beside it; no staging files left; the work folder is empty.
    QCOMPARE(readFile(s->path(kClient)), newClient);
    // The new client keeps its executable bit after being put in place.
    QVERIFY(QFileInfo(s->path(kClient)).isExecutable());
    QCOMPARE(readFile(s->path(kNotes)), QByteArray("new notes 2021-05-01"));
    QCOMPARE(readFile(s->path(kList)), newList);
    QCOMPARE(readFile(s->path(QStringLiteral("UpdateLDG.release"))), QByteArray("[release 2027.1.2 sequence 2]\r\n"));
    // entryList sorts by name; the exact set of four files shows that no staging or lock file was
    // left behind.
    QCOMPARE(QDir(s->program.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{kClient, kNotes, "UpdateLDG.release", kList}));
    QVERIFY(QDir(s->temp()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // The new client was started and the release notes shown.
    QTRY_COMPARE_WITH_TIMEOUT(readFile(s->marker()), QByteArray("new\n"), 5000);
    // Only the notes file is opened, by its path in the program folder.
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
    // With no local list every entry of the served list is downloaded, in the list's order.
    QCOMPARE(run->downloadList, (QStringList{kClient, kNotes}));
    QCOMPARE(QDir(s->program.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{kClient, kNotes, "UpdateLDG.release", kList}));
    QVERIFY(QFileInfo(s->path(kClient)).isExecutable());
    QTRY_COMPARE_WITH_TIMEOUT(readFile(s->marker()), QByteArray("new\n"), 5000);
    QVERIFY(run->ui.messages.isEmpty());
    // The last recorded view has the total gauge at 100.
    QCOMPARE(run->ui.views.last().totSize, 100);
    // Requests come in order: list, signature, then each file once.
    QCOMPARE(s->requestedPaths(), listAndSignature() + QStringList({"GET /upd/QuorinelContri", "GET /upd/readme_LDG.txt"}));
}

void TestUpdater::olderOrEqualReleaseOffersNothing_data()
{
    // Outcomes are kept as int columns and compared as int in the test.
    QTest::addColumn<quint64>("sequence");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    // Sequence 4 is below the installed 5, so even newer files are refused, with a warning naming
    // both sequences.
    QTest::newRow("older sequence, newer files")
        << quint64(4) << int(UpdateOutcome::OlderRelease)
        << QStringLiteral("서버의 업데이트(릴리스 2027.1.4, 순번 4)가 설치된 릴리스(순번 5)보다 오래되어 적용하지 않았습니다.\n"
                          "프로그램 폴더의 파일은 바뀌지 않았습니다.");
    // An equal sequence with different files ends as NoUpdate and shows nothing at all.
    QTest::newRow("equal sequence, other files") << quint64(5) << int(UpdateOutcome::NoUpdate) << QString();
}

void TestUpdater::olderOrEqualReleaseOffersNothing()
{
    QFETCH(quint64, sequence);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    auto s = site();
    QVERIFY(s);
    // Release 5 is installed, so the served sequence is compared against 5.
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
    // One message is expected exactly when the row gives one.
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
    // Without the local list the updater would fetch everything; the release record beside it
    // still holds sequence 3.
    QVERIFY(QFile::remove(s->path(kList)));
    // Sequence 2 is below the floor of 3, so it must be refused as OlderRelease.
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
    // The request log is emptied, so it holds only what the second run asks for.
    s->files.clearRequests();
    const auto run = runUpdater(s->options());
    QCOMPARE(run->outcome, UpdateOutcome::Installed);
    // No local list, so both entries are fetched even though the content is what is installed.
    QCOMPARE(run->downloadList, (QStringList{kClient, kNotes}));
    QCOMPARE(readFile(s->path(kList)), s->served(same, kList));
    // Release 3 was built from oldVersion, so the reinstalled client is the old script.
    QCOMPARE(readFile(s->path(kClient)), clientScript("old"));
}

void TestUpdater::refusedUpdateLeavesFolderAsItWas_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    // Each list-fault message ends with the sentence stating that the program folder did not
    // change.
    const QString unchanged = QStringLiteral("\n프로그램 폴더의 파일은 바뀌지 않았습니다.");
    const QString badList = QStringLiteral("업데이트 목록의 서명이 없거나 올바르지 않아 업데이트를 중단하였습니다.") + unchanged;
    const QString mismatch =
        QStringLiteral("내려받은 파일이 업데이트 목록의 크기나 SHA-256 값과 맞지 않아 업데이트를 중단하였습니다.") + unchanged
        + QStringLiteral("\n파일: QuorinelContri");
    // Faults in the list or its signature end as ListRejected before anything is asked; faults in
    // downloaded files end as Rejected, with the file named.
    const int listRejected = int(UpdateOutcome::ListRejected);
    const int rejected = int(UpdateOutcome::Rejected);
    QTest::newRow("list signed by another key") << "other key" << listRejected << badList;
    QTest::newRow("list changed after signing") << "list changed" << listRejected << badList;
    QTest::newRow("list without signature") << "no signature" << listRejected << badList;
    QTest::newRow("signature of another release") << "other signature" << listRejected << badList;
    QTest::newRow("no key configured") << "no key" << listRejected << badList;
    // A signed list in the older format with no release section is refused with a format message
    // rather than the signature message.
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
    // The folder siteWithNewRelease built release 2 in; its served files are the baseline each
    // fault alters.
    const QString dir = s->outside.filePath(QStringLiteral("release2-2"));
    const QByteArray list = s->served(dir, kList);
    const QByteArray client = s->served(dir, kClient);
    UpdateOptions options = s->options();
    // The publisher's signing key, loaded from the tool's key file, so a case can sign a hand-made
    // list that passes the signature check.
    const std::optional<UpdateSignature::SigningKey> key =
        UpdateSignature::SigningKey::fromKeyFile(readFile(s->tool.keyFile()));
    QVERIFY(key);

    if (fault == QLatin1String("other key")) {
        // A new key signs release 2 again and the release is served again, so the signature no
        // longer matches the configured public key.
        ReleaseTool stranger(s->outside.filePath(QStringLiteral("stranger.key")));
        QVERIFY(stranger.keygen());
        QVERIFY(stranger.sign(dir, 2));
        s->serve(dir);
    }
    if (fault == QLatin1String("list changed")) {
        QByteArray changed = list;
        // The sequence is changed after signing, so the unchanged signature no longer covers the
        // list.
        changed.replace("sequence 2", "sequence 9");
        s->publish(kList, changed);
    }
    // The signature file answers 404.
    if (fault == QLatin1String("no signature")) s->files.setResponse("/upd/UpdateLDG.txt.sig", 404, "Not Found");
    // The signature from release 1 is served beside the list of release 2; it is a valid
    // signature, but of other bytes.
    if (fault == QLatin1String("other signature")) s->publish(kList + ".sig", s->served(s->outside.filePath("release1-1"), kList + ".sig"));
    // Without a public key no list can be verified.
    if (fault == QLatin1String("no key")) options.publicKeyHex.clear();
    if (fault == QLatin1String("no release")) {
        // An older updater's kind of list, properly signed.
        const QByteArray plain = "[LDG]\r\nQuorinelContri,2027.1.2\r\nreadme_LDG.txt,2021-05-01\r\n";
        s->publish(kList, plain);
        s->publish(kList + ".sig", key->sign(plain));
    }
    // The notes' bytes served under the client's name fail the listed size and hash of the client.
    if (fault == QLatin1String("swapped")) s->publish(kClient, s->served(dir, kNotes));
    if (fault == QLatin1String("wrong hash")) {
        QByteArray changed = client;
        // Changing one byte near the end keeps the listed size but changes the SHA-256 value.
        changed[changed.size() - 2] = 'X';
        s->publish(kClient, changed);
    }
    // Extra bytes after the listed content make the download longer than the list allows.
    if (fault == QLatin1String("larger")) s->publish(kClient, client + "rm -rf \"$HOME\"\n");
    // One byte short of the listed size.
    if (fault == QLatin1String("shorter")) s->publish(kClient, client.left(client.size() - 1));
    // Snapshot taken after the servers are changed, so only what the updater did counts.
    const FolderState before = folderState(s->program.path());

    const auto run = runUpdater(options);
    QCOMPARE(int(run->outcome), outcome);

    QCOMPARE(run->ui.messages.size(), 1);
    QCOMPARE(run->ui.messages.front().first, MsgIcon::Error);
    QCOMPARE(run->ui.messages.front().second, message);
    const QString changed = differences(before, folderState(s->program.path()));
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    // A file fault is found after consent, when the client has already been stopped, so it must be
    // started again in its old version; a list fault stops before any question or download.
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
    // The second file fails while the first downloads fine.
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
    // After the first file, one of the two remains.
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
    // Inserted at index 1, so the name order is client, libnew.so, notes.
    content.insert(1, {QStringLiteral("libnew.so"), QByteArray("\x7f" "ELF library", 11)});
    const QString dir = s->makeRelease(2, content);
    QVERIFY(!dir.isEmpty());
    s->serve(dir);
    // A folder of the library's name makes putting the library in place fail after the client has
    // already gone in.
    QVERIFY(QDir().mkpath(s->path(QStringLiteral("libnew.so"))));
    const FolderState before = folderState(s->program.path());

    const auto run = runUpdater(s->options());
    QCOMPARE(run->outcome, UpdateOutcome::InstallFailed);
    // All three files were downloaded before installation began.
    QCOMPARE(run->downloadList, (QStringList{kClient, "libnew.so", kNotes}));
    QCOMPARE(run->ui.messages.size(), 1);
    QCOMPARE(run->ui.messages.front().first, MsgIcon::Error);
    QCOMPARE(run->ui.messages.front().second,
             QStringLiteral("업데이트 파일을 설치하지 못하여 이전 파일로 되돌렸습니다.\n파일: libnew.so"));
    // After rolling back, the folder equals the snapshot: old client, blocking folder and old
    // notes.
    const QString changed = differences(before, folderState(s->program.path()));
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    QTRY_COMPARE_WITH_TIMEOUT(readFile(s->marker()), QByteArray("old\n"), 5000);
}

void TestUpdater::secondUpdaterEndsQuietly()
{
    // A padded client, paused after 300,000 bytes, keeps the first updater busy while the second
    // starts.
    auto s = siteWithNewRelease(1'000'000);
    QVERIFY(s);
    HttpTestResponse slow;
    slow.body = clientScript("new", 1'000'000);
    slow.pauseAfter = 300'000;
    s->files.setResponse("/upd/QuorinelContri", slow);
    // The updater program lies in the program folder, as installed.
    const QString updater = s->path(QStringLiteral("UpdateLDGus"));
    // The built updater program is copied in; its own folder is the program folder.
    QVERIFY(QFile::copy(QStringLiteral(QUORINEL_BIN_DIR "/UpdateLDGus"), updater));

    RecordingUi ui;
    TestProcesses processes;
    auto* first = new UpdateThread(s->options(), ui, processes);  // deletes itself when done
    std::optional<UpdateOutcome> firstOutcome;
    QObject receiver;  // in this thread: the outcome arrives queued
    // The outcome is stored only when the signal reaches receiver, so firstOutcome tells when the
    // first updater has ended.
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
    // The first updater holds its lock file in the work folder while it works.
    QVERIFY(work.contains(QStringLiteral("UpdateLDGus.lock")));

    QProcess second;
    // The second updater's configuration path is a file that does not exist; its server and key
    // come from the environment, and it runs without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORINEL_CONFIG"), s->outside.filePath(QStringLiteral("none.conf")));
    env.insert(QStringLiteral("QUORINEL_UPDATE_SERVER"), s->listService.baseUrl().toString());
    env.insert(QStringLiteral("QUORINEL_UPDATE_PUBLIC_KEY"), s->tool.publicKeyHex());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(env);
    // Merged channels keep its output in one stream.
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
    // The second updater must exit normally with code 0, having changed nothing in the work
    // folder.
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    const QString touched = differences(work, folderState(s->temp()));
    QVERIFY2(touched.isEmpty(), qPrintable(touched));
    // The list service saw a single request, so the second updater never asked.
    QCOMPARE(s->listService.requests().size(), size_t(1));  // only the first updater asked

    // The rest of the client now reaches the first updater.
    s->files.resumePaused();
    QTRY_VERIFY_WITH_TIMEOUT(firstOutcome.has_value(), 30000);
    QCOMPARE(*firstOutcome, UpdateOutcome::Installed);
    QCOMPARE(readFile(s->path(kClient)), slow.body);
    QVERIFY(QDir(s->temp()).entryList(QDir::Files | QDir::Hidden).isEmpty());  // the lock went with the first
}

void TestUpdater::downloadStopsAtListedSize()
{
    HttpsTestServer server(m_identity);
    QVERIFY(server.start());
    HttpTestResponse big;
    // A 4,000,000-byte body; /big is sent straight through.
    big.body = QByteArray(4'000'000, 'x');
    server.setResponse("/big", big);
    big.pauseAfter = 2000;  // the head arrives, the rest never would
    server.setResponse("/held", big);
    // A 20,000 ms timeout, and m_ca as the extra CA so the client trusts the test server.
    UpdateHttp http(20000, {m_ca->certificate()});

    for (const char* path : {"/big", "/held"}) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        qint64 progress = 0;
        const QUrl url(server.baseUrl().toString() + QLatin1String(path));
        // With a limit of 1,000 both paths end as TooLarge; for /held the 2,000-byte head already
        // passes the limit, so the download stops without waiting for the paused rest.
        QCOMPARE(http.download(url, out, 1000, [&](qint64 received) { progress = received; }),
                 DownloadResult::TooLarge);
        // Neither the written data nor the reported progress goes past the limit.
        QVERIFY(out.data().size() <= 1000);
        QVERIFY(progress <= 1000);
    }
    QBuffer exact;
    exact.open(QIODevice::WriteOnly);
    // A limit equal to the body's size is accepted: 4,000,000 of 4,000,000 is Ok.
    QCOMPARE(http.download(QUrl(server.baseUrl().toString() + "/big"), exact, 4'000'000), DownloadResult::Ok);
    QCOMPARE(exact.data().size(), 4'000'000);
    // A missing path ends as Failed, not TooLarge.
    QCOMPARE(http.download(QUrl(server.baseUrl().toString() + "/missing"), exact, 10), DownloadResult::Failed);
    // Releases the held /held response before the server is destroyed.
    server.resumePaused();
}

void TestUpdater::unsafeNameStopsUpdate_data()
{
    QTest::addColumn<QString>("name");
    // A name that climbs out of the program folder.
    QTest::newRow("parent folder") << "../evil.sh";
    QTest::newRow("absolute path") << "/tmp/evil.sh";
    QTest::newRow("windows parent") << "..\\..\\evil.exe";
    // The name of the release record, which sits beside the local list in the program folder.
    QTest::newRow("the release record") << "UpdateLDG.release";
    // A hidden file name.
    QTest::newRow("hidden file") << ".profile";
}

void TestUpdater::unsafeNameStopsUpdate()
{
    QFETCH(QString, name);
    auto s = siteWithNewRelease();
    QVERIFY(s);
    // A list the publisher's key signed, naming a file outside the folder.
    const QByteArray bytes = clientScript("evil");
    // An entry with a correct size and SHA-256 value for its content, so only the name can cause
    // refusal.
    const UpdateList::ReleaseFile evil{name, bytes.size(), UpdateSignature::sha256(bytes)};
    // The unsafe entry is appended to release 2's list, line ended with CRLF as the list uses.
    const QByteArray list = s->served(s->outside.filePath(QStringLiteral("release2-2")), kList)
                            + UpdateList::releaseEntry(evil).toUtf8() + "\r\n";
    const std::optional<UpdateSignature::SigningKey> key =
        UpdateSignature::SigningKey::fromKeyFile(readFile(s->tool.keyFile()));
    QVERIFY(key);
    s->publish(kList, list);
    // The whole list is signed with the publisher's key, so the signature check passes.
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
    // Refused before any file request.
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
        // A server that started and was closed leaves an address where nothing listens.
        HttpsTestServer closed;
        QVERIFY(closed.start());
        options.updateServer = closed.baseUrl().toString();
        closed.close();  // nothing listens on that port any more
    }
    // No update server at all.
    if (fault == QLatin1String("not configured")) options.updateServer.clear();
    if (fault == QLatin1String("list missing")) s->files.setResponse("/upd/UpdateLDG.txt", 404, "Not Found");
    // Without the extra CA the updater cannot trust the test servers' certificate.
    if (fault == QLatin1String("untrusted")) options.extraCaCertificates.clear();
    const FolderState before = folderState(s->program.path());

    const auto run = runUpdater(options);
    // Every one of these faults ends as NoUpdate, with the same general warning and no question.
    QCOMPARE(run->outcome, UpdateOutcome::NoUpdate);
    QVERIFY(run->ui.asked.isEmpty());
    QCOMPARE(run->ui.messages.size(), 1);
    QCOMPARE(run->ui.messages.front().first, MsgIcon::Warning);
    QCOMPARE(run->ui.messages.front().second, QStringLiteral("업데이트 과정에서 문제가 발생하였습니다."));
    const QString changed = differences(before, folderState(s->program.path()));
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    QVERIFY(!QFileInfo::exists(s->marker()));
    // A failed handshake on the file server shows the certificate was the cause.
    if (fault == QLatin1String("untrusted")) QVERIFY(s->files.failedHandshakes() > 0);
}

void TestUpdater::workFolderKeepsRqxUpdater()
{
    auto s = siteWithNewRelease();
    QVERIFY(s);
    // Left-overs in the work folder are never installed. Those of the lists'
    // names (an earlier run's download) are cleaned; what no list names, the
    // updater did not write, and it stays.
    QVERIFY(writeFile(s->temp() + QStringLiteral("/UpdateRQXus.exe"), "rqx updater"));
    QVERIFY(writeFile(s->temp() + QStringLiteral("/planted.sh"), clientScript("planted"), true));
    // A half download under a listed name, which the run must clean away.
    QVERIFY(writeFile(s->temp() + QStringLiteral("/readme_LDG.txt"), "half a down"));

    const auto run = runUpdater(s->options());
    QCOMPARE(run->outcome, UpdateOutcome::Installed);
    // Only the files no list names stay; the stale notes file is gone.
    QCOMPARE(QDir(s->temp()).entryList(QDir::Files | QDir::Hidden), (QStringList{"planted.sh", "UpdateRQXus.exe"}));
    QVERIFY(!QFileInfo::exists(s->path(QStringLiteral("planted.sh"))));
    QVERIFY(!QFileInfo::exists(s->path(QStringLiteral("UpdateRQXus.exe"))));
    // The installed notes are the served ones, not the left-over.
    QCOMPARE(readFile(s->path(kNotes)), QByteArray("new notes 2021-05-01"));
    QTRY_COMPARE_WITH_TIMEOUT(readFile(s->marker()), QByteArray("new\n"), 5000);
}

void TestUpdater::workFolderThatIsNoPlainFolder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to a documents folder") << "link";
    QTest::newRow("link to nothing") << "dangling";
    QTest::newRow("a file") << "file";
}

void TestUpdater::workFolderThatIsNoPlainFolder()
{
    QFETCH(QString, kind);
    auto s = siteWithNewRelease();
    QVERIFY(s);
    // The user's documents, of the names the updater uses and others.
    QTemporaryDir documents;
    // Files under names the updater writes, plus an unrelated one, to show none of them is
    // touched.
    for (const QString& name : {kNotes, kClient, kList, QStringLiteral("letter.txt")})
        QVERIFY(writeFile(documents.filePath(name), "the user's " + name.toUtf8()));
    const FolderState mine = folderState(documents.path());
    // The work folder is removed and replaced by the row's link, dangling link or plain file.
    QVERIFY(QDir(s->temp()).removeRecursively());
    if (kind == QLatin1String("link")) QVERIFY(QFile::link(documents.path(), s->temp()));
    // The link points to a path that does not exist.
    if (kind == QLatin1String("dangling")) QVERIFY(QFile::link(documents.filePath("gone"), s->temp()));
    if (kind == QLatin1String("file")) QVERIFY(writeFile(s->temp(), "a file"));
    const FolderState before = folderState(s->program.path());

    const auto run = runUpdater(s->options());
    QCOMPARE(run->outcome, UpdateOutcome::NoUpdate);
    QVERIFY(run->ui.asked.isEmpty());
    QCOMPARE(run->ui.messages.size(), 1);
    QCOMPARE(run->ui.messages.front().second, QStringLiteral("업데이트 과정에서 문제가 발생하였습니다."));
    // The run ends before any file server request, not even the list.
    QVERIFY(s->files.requests().empty());
    const QString changed = differences(before, folderState(s->program.path()));
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    const QString touched = differences(mine, folderState(documents.path()));
    QVERIFY2(touched.isEmpty(), qPrintable(touched));
    // The dangling link's target was not created through the link.
    QVERIFY(!QFileInfo::exists(documents.filePath("gone")));
}

void TestUpdater::downloadReplacesLinksInWorkFolder()
{
    auto s = siteWithNewRelease();
    QVERIFY(s);
    // Links in the work folder, of the names the download writes, to the user's files.
    QTemporaryDir documents;
    for (const QString& name : {kNotes, kClient})
        QVERIFY(writeFile(documents.filePath(name), "the user's " + name.toUtf8()));
    const FolderState mine = folderState(documents.path());
    // Links in the work folder, each named like a file the download writes and pointing to one of
    // the user's files.
    for (const QString& name : {kNotes, kClient}) QVERIFY(QFile::link(documents.filePath(name), s->temp() + '/' + name));

    const auto run = runUpdater(s->options());
    QCOMPARE(run->outcome, UpdateOutcome::Installed);
    // The user's files keep their content; the download replaced the links instead of writing
    // through them.
    const QString touched = differences(mine, folderState(documents.path()));
    QVERIFY2(touched.isEmpty(), qPrintable(touched));
    QCOMPARE(readFile(s->path(kNotes)), QByteArray("new notes 2021-05-01"));
    QCOMPARE(readFile(s->path(kClient)), clientScript("new"));
    // Nothing of any kind is left in the work folder, links included.
    QVERIFY(QDir(s->temp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty());
}

void TestUpdater::privateCaFromConfiguration()
{
    auto s = siteWithNewRelease();
    QVERIFY(s);
    // The installation's configuration names the CA of the update server.
    const QString conf = s->outside.filePath(QStringLiteral("QuorinelContri.conf"));
    // The configuration names the server, the public key and the CA file in its Update section.
    QVERIFY(writeFile(conf, "[Update]\nServer=" + s->listService.baseUrl().toString().toUtf8() +
                                "\nPublicKey=" + s->tool.publicKeyHex().toLatin1() +
                                "\nCaFile=" + m_ca->certificateFile().toUtf8() + "\n"));
    // Options come from the configuration, with the program folder as the installation.
    UpdateOptions options = updateOptionsFor(Config::load(conf), s->program.path());
    // Timeout set on top of the options read from the configuration.
    options.timeoutMs = 20000;
    const auto run = runUpdater(options);
    QCOMPARE(run->outcome, UpdateOutcome::Installed);
    QVERIFY(run->ui.messages.isEmpty());
    QCOMPARE(readFile(s->path(kClient)), clientScript("new"));

    // The environment's setting goes over the file's.
    qputenv("QUORINEL_UPDATE_CA", s->outside.filePath(QStringLiteral("no-such-ca.pem")).toLocal8Bit());
    // Unsets the variable however the case ends, so later cases read the file's setting again.
    const auto unsetCa = qScopeGuard([] { qunsetenv("QUORINEL_UPDATE_CA"); });
    QVERIFY(updateOptionsFor(Config::load(conf), s->program.path()).extraCaCertificates.isEmpty());
}

void TestUpdater::updaterProgramTrustsConfiguredCa()
{
    // The updater program as the client starts it, its CA from the
    // environment: the release it has is what the server has, so it ends on
    // its own. Without the CA it could not connect and would show a warning.
    auto s = site();
    QVERIFY(s);
    QVERIFY(s->installRelease(1, oldVersion()));
    const QString updater = s->path(QStringLiteral("UpdateLDGus"));
    QVERIFY(QFile::copy(QStringLiteral(QUORINEL_BIN_DIR "/UpdateLDGus"), updater));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The configuration path is a file that does not exist, so the server, public key and CA come
    // only from these environment variables.
    env.insert(QStringLiteral("QUORINEL_CONFIG"), s->outside.filePath(QStringLiteral("none.conf")));
    env.insert(QStringLiteral("QUORINEL_UPDATE_SERVER"), s->listService.baseUrl().toString());
    env.insert(QStringLiteral("QUORINEL_UPDATE_PUBLIC_KEY"), s->tool.publicKeyHex());
    env.insert(QStringLiteral("QUORINEL_UPDATE_CA"), m_ca->certificateFile());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    QSignalSpy ended(&program, &QProcess::finished);
    program.start(updater, {});
    QVERIFY(program.waitForStarted());
    // An updater that could not reach the server would wait on its warning, so a timeout here
    // means it could not connect.
    if (!ended.wait(20000)) {
        program.kill();
        program.waitForFinished();
        QFAIL("the updater did not end: it could not reach the update server");
    }
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // Release 1 is what the server has, so only the list and signature were fetched.
    QCOMPARE(s->requestedPaths(), listAndSignature());
}

void TestUpdater::closeBeforeAgreementEndsAtOnce()
{
    auto s = siteWithNewRelease();
    QVERIFY(s);
    // A server-list service that takes the request and never answers.
    HttpTestResponse stall;
    // The service accepts the request and never answers.
    stall.stall = true;
    s->listService.setResponse("/getupdateserver.php", stall);
    RecordingMessages messages;
    TestProcesses processes;
    UpdateOptions options = s->options();
    // A 4,000 ms timeout, short enough for the worker to give up within the wait below.
    options.timeoutMs = 4000;
    TUpdateForm form(options, messages, processes);
    QSignalSpy ended(&form, &TUpdateForm::updateEnded);
    // Fires when the list service receives the request.
    QSignalSpy asked(&s->listService, &HttpsTestServer::requestReceived);
    const auto finishWorker = qScopeGuard([&] {
        if (!QTest::qWaitFor([&] { return !form.isWorking(); }, 30000)) qWarning("the worker did not end");
    });
    form.show();
    // The worker is now blocked on the stalled service.
    QVERIFY(asked.wait(10000));
    QVERIFY(form.isWorking());

    QElapsedTimer closing;
    closing.start();
    // Before agreement the window accepts the close.
    QVERIFY(form.close());
    QCOMPARE(ended.size(), 1);  // at once, not after the server's timeout
    // Closing took less than the 4,000 ms timeout, so it did not wait for the server.
    QVERIFY(closing.elapsed() < options.timeoutMs);
    QCOMPARE(ended.front().front().value<UpdateOutcome>(), UpdateOutcome::Refused);
    QVERIFY(!form.isVisible());
    // The worker, once the server gave up, asks and shows nothing and ends quietly.
    QTRY_VERIFY_WITH_TIMEOUT(!form.isWorking(), 20000);
    QCOMPARE(ended.size(), 1);
    QVERIFY(messages.shown.isEmpty());
    QVERIFY(!QFileInfo::exists(s->marker()));
}

void TestUpdater::closeAfterAgreementIsIgnored()
{
    auto s = siteWithNewRelease(1'000'000);
    QVERIFY(s);
    HttpTestResponse slow;
    slow.body = clientScript("new", 1'000'000);
    slow.pauseAfter = 300'000;
    s->files.setResponse("/upd/QuorinelContri", slow);
    RecordingMessages messages;
    TestProcesses processes;
    TUpdateForm form(s->options(), messages, processes);
    QSignalSpy ended(&form, &TUpdateForm::updateEnded);
    QSignalSpy paused(&s->files, &HttpsTestServer::paused);
    const auto finishWorker = qScopeGuard([&] {
        s->files.resumePaused();
        if (!QTest::qWaitFor([&] { return !form.isWorking(); }, 30000)) qWarning("the worker did not end");
    });
    form.show();
    QVERIFY(paused.wait(20000));
    // Agreement came before the download that is now paused.
    QVERIFY(form.hasAgreed());
    // After agreement the window refuses to close and stays visible.
    QVERIFY(!form.close());
    QVERIFY(form.isVisible());
    QVERIFY(ended.isEmpty());
    s->files.resumePaused();
    QVERIFY(ended.wait(30000));
    // The refused close did not stop the installation.
    QCOMPARE(ended.front().front().value<UpdateOutcome>(), UpdateOutcome::Installed);
}

QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
