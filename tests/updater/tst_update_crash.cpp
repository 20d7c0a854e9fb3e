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
    explicit AnsweringUi(bool agree) : agree_(agree) {}
    bool ask(const QString&) override { return agree_; }

private:
    bool agree_;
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
        : client_(QFile::encodeName(client)), journal_(QFile::encodeName(journal)), thread_([this] { loop(); })
    {
    }
    ~Watcher() { stop(); }

    void stop()
    {
        running_ = false;
        if (thread_.joinable()) thread_.join();
    }
    void armKill(qint64 pid, microseconds delay, bool afterJournal)
    {
        killDelay_ = delay.count();
        killAfterJournal_ = afterJournal;
        armedAt_ = Clock::now().time_since_epoch().count();
        killPid_ = pid;
    }
    long polls() const { return polls_; }
    long misses() const { return misses_; }
    // How long the journal was seen (valid after stop()).
    microseconds journalTime() const
    {
        return journalSeen_ ? std::chrono::duration_cast<microseconds>(lastJournal_ - firstJournal_) : microseconds(0);
    }

private:
    void loop()
    {
        while (running_) {
            struct stat st {};
            const bool runnable =
                ::stat(client_.constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR);
            ++polls_;
            if (!runnable) ++misses_;
            const Clock::time_point now = Clock::now();
            if (::access(journal_.constData(), F_OK) == 0) {
                if (!journalSeen_) firstJournal_ = now;
                journalSeen_ = true;
                lastJournal_ = now;
            }
            const qint64 pid = killPid_;
            if (pid > 0) {
                const Clock::time_point from =
                    killAfterJournal_ ? firstJournal_ : Clock::time_point(Clock::duration(armedAt_.load()));
                if ((!killAfterJournal_ || journalSeen_) && now - from >= microseconds(killDelay_.load())) {
                    ::kill(pid_t(pid), SIGKILL);
                    killPid_ = 0;
                }
            }
            // Thousands of looks a run, without taking a whole core.
            std::this_thread::sleep_for(microseconds(20));
        }
    }

    QByteArray client_;
    QByteArray journal_;
    std::atomic<bool> running_{true};
    std::atomic<long> polls_{0};
    std::atomic<long> misses_{0};
    std::atomic<qint64> killPid_{0};
    std::atomic<qint64> killDelay_{0};
    std::atomic<bool> killAfterJournal_{false};
    std::atomic<Clock::rep> armedAt_{0};
    bool journalSeen_ = false;
    Clock::time_point firstJournal_, lastJournal_;
    std::thread thread_;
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

    std::unique_ptr<TestCertificateAuthority> ca_;
    std::unique_ptr<UpdateSite> site_;
    QTemporaryDir snapshots_;
    QString oldFolder_;
    FolderState old_, new_;
    QList<int> mixedSteps_;  // kill points after which the folder held old and new files
};

void TestUpdateCrash::initTestCase()
{
    qRegisterMetaType<UpdateOutcome>();
    ca_ = std::make_unique<TestCertificateAuthority>();
    QVERIFY2(ca_->isValid(), qPrintable(ca_->errorString()));
    const ServerIdentity identity = ca_->issueServerIdentity();
    QVERIFY2(!identity.isNull(), qPrintable(ca_->errorString()));
    site_ = std::make_unique<UpdateSite>(identity);
    QVERIFY(site_->start(ca_->certificate()));

    // Release 1 installed; release 2 changes every file and adds one.
    const QByteArray elf("\x7f" "ELF", 4);
    QVERIFY(site_->installRelease(1, {{kClient, clientScript("old", 40'000)},
                                      {QStringLiteral("libquorinel.so"), elf + QByteArray(30'000, 'o')}}));
    QVERIFY(snapshots_.isValid());
    oldFolder_ = snapshots_.filePath(QStringLiteral("old"));
    QVERIFY(copyFolder(site_->program.path(), oldFolder_));
    old_ = folderState(oldFolder_);
    const QString next = site_->makeRelease(2, {{kClient, clientScript("new", 50'000)},
                                                {QStringLiteral("libquorinel.so"), elf + QByteArray(35'000, 'n')},
                                                {QStringLiteral("libextra.so"), elf + QByteArray(20'000, 'x')}});
    QVERIFY(!next.isEmpty());
    site_->serve(next);

    // The new release as a run that is not interrupted leaves it.
    QVERIFY(resetToOld());
    const ChildRun whole = runChild(true);
    QVERIFY(whole.finished && !whole.killed);
    QCOMPARE(whole.outcome, int(UpdateOutcome::Installed));
    new_ = folderState(site_->program.path());
    QVERIFY(new_ != old_);
    QCOMPARE(new_.size(), old_.size() + 1);
}

bool TestUpdateCrash::resetToOld()
{
    return QDir(site_->program.path()).removeRecursively() && copyFolder(oldFolder_, site_->program.path())
           && folderState(site_->program.path()) == old_;
}

ChildRun TestUpdateCrash::runChild(bool agree, int killAfterStep, Watcher* watcher, microseconds delay, bool afterJournal)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORINEL_CONFIG"), site_->outside.filePath(QStringLiteral("none.conf")));
    env.insert(QStringLiteral("QUORINEL_UPDATE_SERVER"), site_->listService.baseUrl().toString());
    env.insert(QStringLiteral("QUORINEL_UPDATE_PUBLIC_KEY"), site_->tool.publicKeyHex());
    env.insert(QStringLiteral("QUORINEL_UPDATE_CA"), ca_->certificateFile());
    env.remove(QStringLiteral("QUORINEL_UPDATER_KILL_AFTER_STEP"));
    if (killAfterStep > 0) env.insert(QStringLiteral("QUORINEL_UPDATER_KILL_AFTER_STEP"), QString::number(killAfterStep));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QSignalSpy ended(&child, &QProcess::finished);
    child.start(QCoreApplication::applicationFilePath(),
                {QLatin1String(kChildMode), site_->program.path(), agree ? QStringLiteral("yes") : QStringLiteral("no")});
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
    const FolderState now = folderState(site_->program.path());
    return now == old_ ? QStringLiteral("old") : now == new_ ? QStringLiteral("new") : QString();
}

bool TestUpdateCrash::holdsBoth() const
{
    const FolderState now = folderState(site_->program.path());
    int asNew = 0;
    int asOld = 0;
    for (auto it = new_.cbegin(); it != new_.cend(); ++it) {
        if (old_.value(it.key()) == it.value()) continue;
        if (now.value(it.key()) == it.value()) ++asNew;
        else if (now.value(it.key()) == old_.value(it.key())) ++asOld;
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
        const FolderState now = folderState(site_->program.path());
        qWarning("neither the old release nor the new one: against the old %s; against the new %s",
                 qPrintable(differences(old_, now)), qPrintable(differences(new_, now)));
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
        Watcher watcher(site_->path(kClient), site_->path(kJournal));
        const ChildRun run = runChild(true, step, &watcher);
        QVERIFY2(run.finished, qPrintable(QStringLiteral("step %1: the run did not end").arg(step)));
        if (!run.killed) {
            // Past the last step: the run went through.
            QCOMPARE(run.outcome, int(UpdateOutcome::Installed));
            QCOMPARE(folderIs(), QStringLiteral("new"));
            steps = step - 1;
            break;
        }
        if (holdsBoth()) mixedSteps_ << step;
        const QString is = nextRunAndCheck(watcher);
        QVERIFY2(!is.isEmpty(), qPrintable(QStringLiteral("killed after step %1").arg(step)));
        ++ended[is];
    }
    qInfo("%d steps, killed after each: %d ended old, %d new; %lld left old and new files mixed until the next run",
          steps, ended.value(QStringLiteral("old")), ended.value(QStringLiteral("new")), qlonglong(mixedSteps_.size()));
    // Each of the 5 files (3 listed, the list, the release record) is at
    // least journalled, staged and renamed.
    QVERIFY(steps >= 15);
    QVERIFY(ended.value(QStringLiteral("old")) > 0 && ended.value(QStringLiteral("new")) > 0);
    QVERIFY(!mixedSteps_.isEmpty());
}

void TestUpdateCrash::killedAgainWhileFinishing()
{
    // Killed half-way through the renames, and the next run killed too at
    // each of its own steps: the run after that still puts it right.
    QVERIFY(!mixedSteps_.isEmpty());
    const int step = mixedSteps_.at(mixedSteps_.size() / 2);
    int recoverySteps = 0;
    for (int again = 1; again <= 100; ++again) {
        QVERIFY(resetToOld());
        Watcher watcher(site_->path(kClient), site_->path(kJournal));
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
        Watcher watcher(site_->path(kClient), site_->path(kJournal));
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
        Watcher watcher(site_->path(kClient), site_->path(kJournal));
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
    QVERIFY(!mixedSteps_.isEmpty());
    QVERIFY(resetToOld());
    QVERIFY(runChild(true, mixedSteps_.front()).killed);
    QVERIFY(holdsBoth());
    const QString updater = site_->path(QStringLiteral("UpdateLDGus"));
    QVERIFY(QFile::copy(QStringLiteral(QUORINEL_BIN_DIR "/UpdateLDGus"), updater));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORINEL_CONFIG"), site_->outside.filePath(QStringLiteral("none.conf")));
    env.insert(QStringLiteral("QUORINEL_UPDATE_SERVER"), QString());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("QUORINEL_UPDATER_KILL_AFTER_STEP"));
    program.setProcessEnvironment(env);
    program.start(updater, {});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY(QFile::remove(updater));
    QVERIFY2(folderIs() == QStringLiteral("new"), qPrintable(differences(new_, folderState(site_->program.path()))));
}

int main(int argc, char** argv)
{
    if (argc >= 4 && qstrcmp(argv[1], kChildMode) == 0) return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestUpdateCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_update_crash.moc"
