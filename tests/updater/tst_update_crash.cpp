// An installation killed at each of its steps and at random moments, and then
// the next updater run, as the client's next start makes it: afterwards the
// program folder is the old release or the new one, byte for byte, and the
// client's program file was there, runnable, at every moment in between (a
// thread watches it). The updater runs in a process of its own: this program
// started again with --install-child, reading its configuration from the
// environment as the updater program does.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>

#include <atomic>
#include <chrono>
#include <csignal>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "UpdateSite.h"
#include "base/Config.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

const QString kJournal = QStringLiteral(".UpdateLDG.journal");
const char* const kChildMode = "--install-child";

// The updater's window side in the child: agrees or refuses, shows nothing.
class AnsweringUi : public SilentUpdateUi {
public:
    explicit AnsweringUi(bool agree) : m_agree(agree) {}
    bool ask(const QString&) override { return m_agree; }

private:
    bool m_agree;
};

// Starts and opens nothing: the folder is all that is looked at.
class QuietProcesses : public ProcessControl {
public:
    bool start(const QString&, const QString&) override { return true; }
    void openDocument(const QString&) override {}
};

// The child: one updater run for the program folder argv[2], answering
// argv[3] ("yes"/"no"); the outcome is the exit code.
int runChild(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    AnsweringUi ui(qstrcmp(argv[3], "yes") == 0);
    QuietProcesses processes;
    UpdateOptions options = updateOptionsFor(Config::load(), QString::fromLocal8Bit(argv[2]));
    options.timeoutMs = 20000;
    return int(UpdateJob(options, ui, processes).Execute());
}

// Polls the client's program file from a thread of its own; can kill a
// process a given time after the journal appeared, or after it was armed.
class Watcher {
public:
    Watcher(const QString& client, const QString& journal)
        : m_client(QFile::encodeName(client)), m_journal(QFile::encodeName(journal)), m_thread([this] { loop(); })
    {
    }
    ~Watcher() { stop(); }

    void stop()
    {
        m_running = false;
        if (m_thread.joinable()) m_thread.join();
    }
    void armKill(qint64 pid, microseconds delay, bool afterJournal)
    {
        m_killDelay = delay.count();
        m_killAfterJournal = afterJournal;
        m_armedAt = Clock::now().time_since_epoch().count();
        m_killPid = pid;
    }
    long polls() const { return m_polls; }
    long misses() const { return m_misses; }
    // How long the journal was seen (valid after stop()).
    microseconds journalTime() const
    {
        return m_journalSeen ? std::chrono::duration_cast<microseconds>(m_lastJournal - m_firstJournal)
                             : microseconds(0);
    }

private:
    void loop()
    {
        while (m_running) {
            struct stat st {};
            const bool runnable =
                ::stat(m_client.constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR);
            ++m_polls;
            if (!runnable) ++m_misses;
            const Clock::time_point now = Clock::now();
            if (::access(m_journal.constData(), F_OK) == 0) {
                if (!m_journalSeen) m_firstJournal = now;
                m_journalSeen = true;
                m_lastJournal = now;
            }
            const qint64 pid = m_killPid;
            if (pid > 0) {
                const Clock::time_point from =
                    m_killAfterJournal ? m_firstJournal : Clock::time_point(Clock::duration(m_armedAt.load()));
                if ((!m_killAfterJournal || m_journalSeen) && now - from >= microseconds(m_killDelay.load())) {
                    ::kill(pid_t(pid), SIGKILL);
                    m_killPid = 0;
                }
            }
            // Thousands of looks a run, without taking a whole core.
            std::this_thread::sleep_for(microseconds(20));
        }
    }

    QByteArray m_client;
    QByteArray m_journal;
    std::atomic<bool> m_running{true};
    std::atomic<long> m_polls{0};
    std::atomic<long> m_misses{0};
    std::atomic<qint64> m_killPid{0};
    std::atomic<qint64> m_killDelay{0};
    std::atomic<bool> m_killAfterJournal{false};
    std::atomic<Clock::rep> m_armedAt{0};
    bool m_journalSeen = false;
    Clock::time_point m_firstJournal, m_lastJournal;
    std::thread m_thread;
};

bool copyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to)) return false;
    const QDir source(from);
    for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target)) return false;
    }
    return true;
}

struct ChildRun {
    bool finished = false;  // ended (on its own or killed) within the time allowed
    bool killed = false;
    int outcome = -1;
};

}  // namespace

class TestUpdateCrash : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void killedAtEveryStep();
    void killedAgainWhileFinishing();
    void killedAtRandomMoments();
    void finishedByUpdaterWithoutServer();

private:
    // The program folder back to the old release.
    bool resetToOld();
    ChildRun runChild(bool agree, int killAfterStep = 0, Watcher* watcher = nullptr, microseconds delay = microseconds(-1),
                      bool afterJournal = true);
    // The next start's run (refusing whatever it is offered) and the check of
    // the folder; "old" or "new", or empty on failure (see QTest's message).
    QString nextRunAndCheck(Watcher& watcher, int killAfterStep = 0);
    QString folderIs() const;
    // True when some of the changed files are new and some still old.
    bool holdsBoth() const;

    std::unique_ptr<TestCertificateAuthority> m_ca;
    std::unique_ptr<UpdateSite> m_site;
    QTemporaryDir m_snapshots;
    QString m_oldFolder;
    FolderState m_old, m_new;
    QList<int> m_mixedSteps;  // kill points after which the folder held old and new files
};

void TestUpdateCrash::initTestCase()
{
    qRegisterMetaType<UpdateOutcome>();
    m_ca = std::make_unique<TestCertificateAuthority>();
    QVERIFY2(m_ca->isValid(), qPrintable(m_ca->errorString()));
    const ServerIdentity identity = m_ca->issueServerIdentity();
    QVERIFY2(!identity.isNull(), qPrintable(m_ca->errorString()));
    m_site = std::make_unique<UpdateSite>(identity);
    QVERIFY(m_site->start(m_ca->certificate()));

    // Release 1 installed; release 2 changes every file and adds one.
    const QByteArray elf("\x7f" "ELF", 4);
    QVERIFY(m_site->installRelease(1, {{kClient, clientScript("old", 40'000)},
                                       {QStringLiteral("libquorinel.so"), elf + QByteArray(30'000, 'o')}}));
    QVERIFY(m_snapshots.isValid());
    m_oldFolder = m_snapshots.filePath(QStringLiteral("old"));
    QVERIFY(copyFolder(m_site->program.path(), m_oldFolder));
    m_old = folderState(m_oldFolder);
    const QString next = m_site->makeRelease(2, {{kClient, clientScript("new", 50'000)},
                                                 {QStringLiteral("libquorinel.so"), elf + QByteArray(35'000, 'n')},
                                                 {QStringLiteral("libextra.so"), elf + QByteArray(20'000, 'x')}});
    QVERIFY(!next.isEmpty());
    m_site->serve(next);

    // The new release as a run that is not interrupted leaves it.
    QVERIFY(resetToOld());
    const ChildRun whole = runChild(true);
    QVERIFY(whole.finished && !whole.killed);
    QCOMPARE(whole.outcome, int(UpdateOutcome::Installed));
    m_new = folderState(m_site->program.path());
    QVERIFY(m_new != m_old);
    QCOMPARE(m_new.size(), m_old.size() + 1);
}

bool TestUpdateCrash::resetToOld()
{
    return QDir(m_site->program.path()).removeRecursively() && copyFolder(m_oldFolder, m_site->program.path()) &&
           folderState(m_site->program.path()) == m_old;
}

ChildRun TestUpdateCrash::runChild(bool agree, int killAfterStep, Watcher* watcher, microseconds delay, bool afterJournal)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORINEL_CONFIG"), m_site->outside.filePath(QStringLiteral("none.conf")));
    env.insert(QStringLiteral("QUORINEL_UPDATE_SERVER"), m_site->listService.baseUrl().toString());
    env.insert(QStringLiteral("QUORINEL_UPDATE_PUBLIC_KEY"), m_site->tool.publicKeyHex());
    env.insert(QStringLiteral("QUORINEL_UPDATE_CA"), m_ca->certificateFile());
    env.remove(QStringLiteral("QUORINEL_UPDATER_KILL_AFTER_STEP"));
    if (killAfterStep > 0) env.insert(QStringLiteral("QUORINEL_UPDATER_KILL_AFTER_STEP"), QString::number(killAfterStep));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QSignalSpy ended(&child, &QProcess::finished);
    child.start(QCoreApplication::applicationFilePath(), {QLatin1String(kChildMode), m_site->program.path(),
                                                          agree ? QStringLiteral("yes") : QStringLiteral("no")});
    ChildRun run;
    if (!child.waitForStarted()) return run;
    if (watcher && delay.count() >= 0) watcher->armKill(child.processId(), delay, afterJournal);
    // The servers live in this thread: the wait runs its event loop.
    if (!ended.wait(30000)) {
        child.kill();
        child.waitForFinished();
        return run;
    }
    run.finished = true;
    run.killed = child.exitStatus() == QProcess::CrashExit;
    run.outcome = run.killed ? -1 : child.exitCode();
    return run;
}

QString TestUpdateCrash::folderIs() const
{
    const FolderState now = folderState(m_site->program.path());
    return now == m_old ? QStringLiteral("old") : now == m_new ? QStringLiteral("new") : QString();
}

bool TestUpdateCrash::holdsBoth() const
{
    const FolderState now = folderState(m_site->program.path());
    int asNew = 0;
    int asOld = 0;
    for (auto it = m_new.cbegin(); it != m_new.cend(); ++it) {
        if (m_old.value(it.key()) == it.value()) continue;
        if (now.value(it.key()) == it.value()) ++asNew;
        else if (now.value(it.key()) == m_old.value(it.key()))
            ++asOld;
    }
    return asNew > 0 && asOld > 0;
}

QString TestUpdateCrash::nextRunAndCheck(Watcher& watcher, int killAfterStep)
{
    const ChildRun next = runChild(false, killAfterStep);
    if (!next.finished || next.killed) {
        qWarning("the next run did not end on its own");
        return {};
    }
    const QString is = folderIs();
    if (is.isEmpty()) {
        const FolderState now = folderState(m_site->program.path());
        qWarning("neither the old release nor the new one: against the old %s; against the new %s",
                 qPrintable(differences(m_old, now)), qPrintable(differences(m_new, now)));
    }
    const int expected = is == QLatin1String("old") ? int(UpdateOutcome::Refused) : int(UpdateOutcome::NoUpdate);
    if (next.outcome != expected) qWarning("the next run ended with %d", next.outcome);
    watcher.stop();
    if (watcher.misses() != 0) {
        qWarning("the client's program file was missing in %ld of %ld looks", watcher.misses(), watcher.polls());
        return {};
    }
    return next.outcome == expected ? is : QString();
}

void TestUpdateCrash::killedAtEveryStep()
{
    int steps = 0;
    QMap<QString, int> ended;
    for (int step = 1; step <= 200; ++step) {
        QVERIFY(resetToOld());
        Watcher watcher(m_site->path(kClient), m_site->path(kJournal));
        const ChildRun run = runChild(true, step, &watcher);
        QVERIFY2(run.finished, qPrintable(QStringLiteral("step %1: the run did not end").arg(step)));
        if (!run.killed) {
            // Past the last step: the run went through.
            QCOMPARE(run.outcome, int(UpdateOutcome::Installed));
            QCOMPARE(folderIs(), QStringLiteral("new"));
            steps = step - 1;
            break;
        }
        if (holdsBoth()) m_mixedSteps << step;
        const QString is = nextRunAndCheck(watcher);
        QVERIFY2(!is.isEmpty(), qPrintable(QStringLiteral("killed after step %1").arg(step)));
        ++ended[is];
    }
    qInfo("%d steps, killed after each: %d ended old, %d new; %lld left old and new files mixed until the next run",
          steps, ended.value(QStringLiteral("old")), ended.value(QStringLiteral("new")),
          qlonglong(m_mixedSteps.size()));
    // Each of the 5 files (3 listed, the list, the release record) is at
    // least journalled, staged and renamed.
    QVERIFY(steps >= 15);
    QVERIFY(ended.value(QStringLiteral("old")) > 0 && ended.value(QStringLiteral("new")) > 0);
    QVERIFY(!m_mixedSteps.isEmpty());
}

void TestUpdateCrash::killedAgainWhileFinishing()
{
    // Killed half-way through the renames, and the next run killed too at
    // each of its own steps: the run after that still puts it right.
    QVERIFY(!m_mixedSteps.isEmpty());
    const int step = m_mixedSteps.at(m_mixedSteps.size() / 2);
    int recoverySteps = 0;
    for (int again = 1; again <= 100; ++again) {
        QVERIFY(resetToOld());
        Watcher watcher(m_site->path(kClient), m_site->path(kJournal));
        QVERIFY(runChild(true, step).killed);
        const ChildRun next = runChild(false, again);
        QVERIFY(next.finished);
        if (!next.killed) {
            recoverySteps = again - 1;
            watcher.stop();
            QCOMPARE(watcher.misses(), 0L);
            QCOMPARE(folderIs(), QStringLiteral("new"));
            break;
        }
        const QString is = nextRunAndCheck(watcher);
        QVERIFY2(!is.isEmpty(), qPrintable(QStringLiteral("next run killed after step %1").arg(again)));
    }
    qInfo("killed after step %d; the next run killed after each of its %d steps", step, recoverySteps);
    QVERIFY(recoverySteps >= 3);
}

void TestUpdateCrash::killedAtRandomMoments()
{
    // How long a whole run takes, and how long its journal stays; each run
    // that is not killed measures them again, as the machine's load changes.
    microseconds installing{0};
    qint64 wholeRun = 0;
    auto measure = [&](const ChildRun& run, Watcher& watcher, qint64 took) {
        if (run.killed || run.outcome != int(UpdateOutcome::Installed)) return;
        installing = watcher.journalTime();
        wholeRun = took;
    };
    QVERIFY(resetToOld());
    {
        Watcher watcher(m_site->path(kClient), m_site->path(kJournal));
        QElapsedTimer timer;
        timer.start();
        const ChildRun run = runChild(true);
        watcher.stop();
        QCOMPARE(run.outcome, int(UpdateOutcome::Installed));
        measure(run, watcher, timer.nsecsElapsed() / 1000);
    }
    const quint32 start = QRandomGenerator::global()->generate();
    QRandomGenerator random(start);
    // Most kills fall while the journal is there; some anywhere in the run.
    constexpr int kWanted = 24;
    int killed = 0;
    int attempts = 0;
    QMap<QString, int> ended;
    while (killed < kWanted && attempts < 4 * kWanted) {
        ++attempts;
        QVERIFY(resetToOld());
        const bool afterJournal = attempts % 4 != 0;
        const qint64 range = afterJournal ? installing.count() * 5 / 4 + 1 : wholeRun;
        const microseconds delay(qint64(random.bounded(double(range))));
        Watcher watcher(m_site->path(kClient), m_site->path(kJournal));
        QElapsedTimer timer;
        timer.start();
        const ChildRun run = runChild(true, 0, &watcher, delay, afterJournal);
        const qint64 took = timer.nsecsElapsed() / 1000;
        QVERIFY(run.finished);
        if (run.killed) ++killed;
        const QString is = nextRunAndCheck(watcher);
        QVERIFY2(!is.isEmpty(), qPrintable(QStringLiteral("random start %1, attempt %2, killed %3 µs after %4")
                                               .arg(start)
                                               .arg(attempts)
                                               .arg(delay.count())
                                               .arg(afterJournal ? "the journal appeared" : "the start")));
        ++ended[is];
        measure(run, watcher, took);
    }
    qInfo("random start %u: %d of %d runs killed from outside (journal present %lld µs, whole run %lld µs at the end): "
          "%d ended old, %d new",
          start, killed, attempts, qlonglong(installing.count()), qlonglong(wholeRun), ended.value(QStringLiteral("old")),
          ended.value(QStringLiteral("new")));
    QVERIFY(killed >= 20);
}

void TestUpdateCrash::finishedByUpdaterWithoutServer()
{
    // The updater program itself, in an installation without an update
    // server: it shows nothing and only finishes what the crash left.
    QVERIFY(!m_mixedSteps.isEmpty());
    QVERIFY(resetToOld());
    QVERIFY(runChild(true, m_mixedSteps.front()).killed);
    QVERIFY(holdsBoth());
    const QString updater = m_site->path(QStringLiteral("UpdateLDGus"));
    QVERIFY(QFile::copy(QStringLiteral(QUORINEL_BIN_DIR "/UpdateLDGus"), updater));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORINEL_CONFIG"), m_site->outside.filePath(QStringLiteral("none.conf")));
    env.insert(QStringLiteral("QUORINEL_UPDATE_SERVER"), QString());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("QUORINEL_UPDATER_KILL_AFTER_STEP"));
    program.setProcessEnvironment(env);
    program.start(updater, {});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY(QFile::remove(updater));
    QVERIFY2(folderIs() == QStringLiteral("new"), qPrintable(differences(m_new, folderState(m_site->program.path()))));
}

int main(int argc, char** argv)
{
    if (argc >= 4 && qstrcmp(argv[1], kChildMode) == 0) return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestUpdateCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_update_crash.moc"
