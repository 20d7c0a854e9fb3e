// The client against a three-node Galera cluster that the test starts itself
// (scripts/cluster, ports chosen free, every node in the test's own folder and
// stopped on every way out): the cluster is recognised, numbering refuses to
// run without its unique keys, reads see saves of other nodes, a host that
// refuses or a node that lost the cluster is passed over, and clients on all
// three nodes save offerings, members, vouchers and budgets at once while one
// node is killed and started again.
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "SqlFiles.h"
#include "TestSupport.h"
#include "expense/ExpenseRows.h"
#include "expense/VoucherNumbers.h"
#include "offering/OfferingStore.h"

namespace {

const QString kDatabase = QStringLiteral("cluster_test");
const QString kChurch = QStringLiteral("CL001");
const QString kProvider = QStringLiteral("/usr/lib/galera/libgalera_smm.so");
// The number of configurations a node's cluster has been through.
const QString kConfigurationSql = QStringLiteral(
    "select variable_value from information_schema.global_status where variable_name = 'wsrep_cluster_conf_id'");

struct Run {
    bool ok = false;
    QString output;
};

Run runProgram(const QString& program, const QStringList& args, int timeoutMs = 300000,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    const bool finished = p.waitForFinished(timeoutMs);
    if (!finished) p.kill(), p.waitForFinished();
    return {finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, QString::fromUtf8(p.readAll())};
}

// A TCP port of 127.0.0.1 that nothing listens on: asked of the system, then let go.
int closedPort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) return 0;
    const int port = server.serverPort();
    server.close();
    return port;
}

}  // namespace

class TestCluster : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_password;
    QStringList m_hosts;  // "127.0.0.1:port" of nodes 1..3
    bool m_started = false;
    bool m_failed = true;  // until initTestCase has passed

    QString clusterDir() const { return m_dir.filePath(QStringLiteral("cluster")); }
    Run cluster(const QString& command, int node = 0)
    {
        QStringList args = {command, clusterDir()};
        if (node) args << QString::number(node);
        // The nodes stop by themselves should this test end without its cleanup.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUORINEL_CLUSTER_OWNER"), QString::number(::getpid()));
        // A start waits for each node's state transfer, which a busy machine slows down.
        return runProgram(scriptPath(QStringLiteral("cluster")), args, 900000, env);
    }
    // root on a node's socket, for the test's own set-up and checks.
    Run rootSql(int node, const QString& sql)
    {
        return runProgram(QStringLiteral("mariadb"),
                          {QStringLiteral("--no-defaults"), QStringLiteral("-uroot"), QStringLiteral("-N"),
                           QStringLiteral("-B"), QStringLiteral("--socket=%1/node%2/mysqld.sock").arg(clusterDir()).arg(node),
                           QStringLiteral("-e"), sql});
    }
    Config config(const QStringList& hosts) const
    {
        Config c;
        c.dbHost = hosts.join(u',');
        c.dbName = kDatabase;
        c.dbUser = QStringLiteral("quorinel");
        c.dbPassword = m_password;
        c.dbConnectTimeout = 5;
        return c;
    }
    std::unique_ptr<AppContext> client(const QStringList& hosts, RecordingMessages** recorded = nullptr)
    {
        return clientOf(config(hosts), recorded);
    }
    std::unique_ptr<AppContext> clientOf(const Config& config, RecordingMessages** recorded = nullptr)
    {
        auto messages = std::make_unique<RecordingMessages>();
        if (recorded) *recorded = messages.get();
        auto ctx = std::make_unique<AppContext>(config, Settings(m_dir.filePath(QStringLiteral("Quorinel.INI"))),
                                                std::move(messages), std::make_unique<RecordingPlatform>());
        ctx->session.CurChurchCode = kChurch;
        ctx->session.CurUserLevel = 1;
        ctx->session.CurUserID = QStringLiteral("1001");
        ctx->dm().OpenConnection();
        return ctx;
    }
    // Cuts a node off the cluster (it then refuses statements) or lets it back.
    void isolate(int node, bool cut)
    {
        QVERIFY(rootSql(node, QStringLiteral("SET GLOBAL wsrep_provider_options='gmcast.isolate=%1'").arg(cut ? 1 : 0)).ok);
        const QString want = cut ? QStringLiteral("OFF") : QStringLiteral("ON");
        QTRY_COMPARE_WITH_TIMEOUT(rootSql(node, QStringLiteral("select variable_value from information_schema.global_status"
                                                               " where variable_name = 'wsrep_ready'"))
                                      .output.trimmed(),
                                  want, 60000);
        if (!cut) QTRY_VERIFY_WITH_TIMEOUT(cluster(QStringLiteral("status")).ok, 60000);
    }
    int personCount() { return rootSql(1, QStringLiteral("select count(*) from %1.Person").arg(kDatabase)).output.trimmed().toInt(); }

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFileInfo::exists(kProvider)) QSKIP("galera-4 is not installed: no cluster can be started here");
        // The servers run as the mysql user: the folder must be reachable for it.
        QVERIFY(QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFileDevice::ExeOther));
        const Run started = cluster(QStringLiteral("start"));
        m_started = true;
        QVERIFY2(started.ok, qPrintable(started.output));
        QFile ports(clusterDir() + QStringLiteral("/ports"));
        QVERIFY(ports.open(QIODevice::ReadOnly));
        for (const QByteArray& line : ports.readAll().split('\n'))
            if (!line.trimmed().isEmpty()) m_hosts << QStringLiteral("127.0.0.1:") + QString::fromLatin1(line.split(' ').value(1));
        QCOMPARE(m_hosts.size(), 3);
        QFile password(clusterDir() + QStringLiteral("/password"));
        QVERIFY(password.open(QIODevice::ReadOnly));
        m_password = QString::fromUtf8(password.readAll()).trimmed();

        QStringList setup = {QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(kDatabase),
                             QStringLiteral("USE %1").arg(kDatabase)};
        setup += sqlFileStatements(QStringLiteral(QUORINEL_SCHEMA_FILE));
        const Run made = rootSql(1, setup.join(QStringLiteral(";\n")));
        QVERIFY2(made.ok, qPrintable(made.output));
        m_failed = false;
    }
    void cleanup()
    {
        if (QTest::currentTestFailed()) m_failed = true;
    }
    void cleanupTestCase()
    {
        if (m_started) cluster(QStringLiteral("stop"));
        // The nodes' logs say why: the folder stays after a failure.
        if (m_failed && m_started) {
            m_dir.setAutoRemove(false);
            qWarning("the cluster's folder is kept: %s", qPrintable(clusterDir()));
        }
    }

    // On the plain tables a named lock holds on one node only: numbering is
    // refused with a message that says what to apply, and nothing is stored.
    // Once the unique keys are there, the same client numbers again.
    void numberingNeedsTheUniqueKeys()
    {
        RecordingMessages* recorded = nullptr;
        auto ctx = client({m_hosts[0]}, &recorded);
        QVERIFY(ctx->dm().isCluster());
        const int before = personCount();
        QVERIFY(!ctx->guarded([&] {
            PersonStore(ctx->dm()).insertQuick({QStringLiteral("방문자"), QDate(2025, 3, 2), QStringLiteral("1교구"),
                                                QStringLiteral("1구역")}, 1);
        }));
        QVERIFY2(recorded->last().contains(QStringLiteral("ux_person_church_num")) &&
                     recorded->last().contains(QStringLiteral("db/indexes.sql")),
                 qPrintable(recorded->last()));
        const ExpenseInput expense{QDate(2025, 3, 2), QDate(2025, 3, 2), QStringLiteral("20101"), 5000,
                                   QStringLiteral("관리부"), QStringLiteral("메모"), QStringLiteral("1001")};
        QVERIFY(!ctx->guarded([&] {
            insertWithNextVoucher(ctx->dm(), expense.recordDate,
                                  [&](const QString& v) { ExpenseRows::insert(ctx->dm(), v, expense); });
        }));
        QVERIFY2(recorded->last().contains(QStringLiteral("ux_inout_church_transact")), qPrintable(recorded->last()));
        QCOMPARE(personCount(), before);
        QCOMPARE(rootSql(1, QStringLiteral("select count(*) from %1.INOUT_").arg(kDatabase)).output.trimmed(), QStringLiteral("0"));

        QVERIFY(rootSql(1, QStringLiteral("CREATE UNIQUE INDEX ux_person_church_num ON %1.Person (churchcode, per_num);"
                                          "CREATE UNIQUE INDEX ux_inout_church_transact ON %1.INOUT_ (churchcode, transactid)")
                               .arg(kDatabase))
                    .ok);
        int number = 0;
        QVERIFY(ctx->guarded([&] {
            number = PersonStore(ctx->dm()).insertQuick({QStringLiteral("방문자"), QDate(2025, 3, 2),
                                                         QStringLiteral("1교구"), QStringLiteral("1구역")}, 1);
        }));
        QCOMPARE(number, 1);
        QVERIFY(ctx->guarded([&] {
            QCOMPARE(insertWithNextVoucher(ctx->dm(), expense.recordDate,
                                           [&](const QString& v) { ExpenseRows::insert(ctx->dm(), v, expense); })
                         .voucher,
                     QStringLiteral("2025-03-02-00001"));
        }));
        // A single server is no cluster.
        TestContext single(kChurch);
        QVERIFY(!single.dm().isCluster());
    }

    // A church's own account (scripts/church-account) sees no index behind its
    // views: the administrator's list in the church schema tells the client of
    // the unique keys, and it numbers on every node as the shared account does.
    void churchAccountNumbers()
    {
        const QString passwordFile = m_dir.filePath(QStringLiteral("church.password"));
        const Run made = runProgram(scriptPath(QStringLiteral("church-account")),
                                    {"--database", kDatabase, "--church", kChurch, "--host", "127.0.0.1", "--socket",
                                     clusterDir() + "/node1/mysqld.sock", "--password-file", passwordFile});
        QVERIFY2(made.ok, qPrintable(made.output));
        const auto printed = [&](const QString& name) {
            return QRegularExpression(QStringLiteral("^%1=(\\w+)$").arg(name), QRegularExpression::MultilineOption)
                .match(made.output)
                .captured(1);
        };
        QFile password(passwordFile);
        QVERIFY(password.open(QIODevice::ReadOnly));
        const ExpenseInput expense{QDate(2025, 3, 2),        QDate(2025, 3, 2),      QStringLiteral("20101"), 5000,
                                   QStringLiteral("관리부"), QStringLiteral("메모"), QStringLiteral("1001")};
        int number = 0;
        QString voucher;
        for (int node = 1; node <= 2; ++node) {
            Config account = config({m_hosts[node]});
            account.dbName = printed(QStringLiteral("Name"));
            account.dbUser = printed(QStringLiteral("User"));
            account.dbPassword = QString::fromUtf8(password.readLine()).trimmed();
            password.seek(0);
            RecordingMessages* recorded = nullptr;
            auto ctx = clientOf(account, &recorded);
            QVERIFY(ctx->dm().isCluster());
            QVERIFY2(ctx->guarded([&] {
                number = PersonStore(ctx->dm()).insertQuick({QStringLiteral("방문자"), QDate(2025, 3, 2),
                                                             QStringLiteral("1교구"), QStringLiteral("1구역")},
                                                            1);
                voucher = insertWithNextVoucher(ctx->dm(), expense.recordDate, [&](const QString& v) {
                              ExpenseRows::insert(ctx->dm(), v, expense);
                          }).voucher;
            }),
                     qPrintable(recorded->last()));
            // The shared account numbered 1 before.
            QCOMPARE(number, node + 1);
            QCOMPARE(voucher, QStringLiteral("2025-03-02-0000%1").arg(node + 1));
        }
    }

    // A read on one node right after a save on another sees the save.
    void readsSeeSavesOfOtherNodes()
    {
        auto writer = client({m_hosts[0]});
        auto reader = client({m_hosts[1]});
        OfferingStore store(writer->dm());
        for (int i = 0; i < 300; ++i) {
            const int id = store.insert({QStringLiteral("교인"), 0, QDate(2025, 4, 6), QStringLiteral("주일헌금"), 1000.0 + i, false});
            QCOMPARE(reader->dm().scalar(QStringLiteral("select count(*) from CONTRIBUTION where REC_ID = :id"), {{":id", id}}).toInt(), 1);
        }
    }

    // A host that refuses is passed over when connecting; a node cut off from
    // the cluster refuses statements (1047), and the client moves on to the
    // next host and runs the statement there, unless a named lock was held on
    // the node: then the action fails, saying nothing was stored.
    void hostsPassedOver()
    {
        RecordingMessages* recorded = nullptr;
        auto ctx = client({QStringLiteral("127.0.0.1:%1").arg(closedPort()), m_hosts[2], m_hosts[0]}, &recorded);
        QCOMPARE(ctx->dm().currentHost(), m_hosts[2]);

        // Node 3 comes back however the test below ends: the last test needs all three.
        const std::unique_ptr<void, std::function<void(void*)>> rejoin(this, [this](void*) { isolate(3, false); });
        isolate(3, true);
        const int before = personCount();
        const bool moved = ctx->guarded([&] {
            QCOMPARE(ctx->dm().scalar(QStringLiteral("select count(*) from Person")).toInt(), before);
            ctx->dm().exec(QStringLiteral("insert into Log (logdate, loguser, logwork, logdetail, churchcode) "
                                          "values ('2025-03-02 10:00:00', '1001', 'test', 'moved', :c)"),
                           {{":c", kChurch}});
        });
        QVERIFY2(moved, qPrintable(recorded->last()));
        QCOMPARE(ctx->dm().currentHost(), m_hosts[0]);
        QCOMPARE(recorded->shown.size(), 0);
        isolate(3, false);

        auto locked = client({m_hosts[2], m_hosts[0]}, &recorded);
        QVERIFY(!locked->guarded([&] {
            NamedLock lock(locked->dm(), QStringLiteral("test\n") + kChurch);
            isolate(3, true);
            locked->dm().exec(QStringLiteral("insert into Log (logdate, loguser, logwork, logdetail, churchcode) "
                                             "values ('2025-03-02 10:00:00', '1001', 'test', 'locked', :c)"),
                              {{":c", kChurch}});
        }));
        QVERIFY2(recorded->last().contains(QStringLiteral("연결이 끊어졌습니다")), qPrintable(recorded->last()));
        QVERIFY2(!recorded->last().contains(QStringLiteral("저장되었는지 알 수 없습니다")), qPrintable(recorded->last()));
        QCOMPARE(rootSql(1, QStringLiteral("select count(*) from %1.Log where logdetail = 'locked'").arg(kDatabase)).output.trimmed(),
                 QStringLiteral("0"));
        isolate(3, false);
        // The next action works, on the next host.
        QVERIFY(locked->guarded([&] { locked->dm().scalar(QStringLiteral("select 1")); }));
        QCOMPARE(locked->dm().currentHost(), m_hosts[0]);
    }

    // Losing a node stalls the other nodes' commits until the cluster has
    // settled without it, so a numbering lock's holder may keep the lock past
    // the wait of the next client: a wait that spans a reconfiguration is
    // repeated once, and the next client gets the lock when it is released.
    void lockWaitRepeatedAcrossAReconfiguration()
    {
        const QString purpose = QStringLiteral("test\nreconfiguration\n") + kChurch;
        auto holder = client({m_hosts[0]});
        auto held = std::make_unique<NamedLock>(holder->dm(), purpose);
        const std::unique_ptr<void, std::function<void(void*)>> rejoin(this, [this](void*) { isolate(3, false); });
        std::atomic<qlonglong> waiterConnection{0};
        std::atomic<int> outcome{0};  // 1 taken, -1 refused as busy
        std::thread waiter([&] {
            try {
                auto ctx = clientOf(config({m_hosts[0]}));
                waiterConnection = ctx->dm().scalar(QStringLiteral("select connection_id()")).toLongLong();
                NamedLock lock(ctx->dm(), purpose, 10);
                outcome = 1;
            } catch (const DbError&) {
                outcome = -1;
            }
        });
        const std::unique_ptr<void, std::function<void(void*)>> joined(this, [&](void*) { waiter.join(); });
        // How long the waiter's lock statement has run on node 1, -1 while it runs none.
        const auto waited = [&] {
            const QString ms =
                rootSql(1, QStringLiteral("select time_ms from information_schema.processlist where id = %1"
                                          " and info like '%GET_LOCK%'")
                               .arg(waiterConnection.load()))
                    .output.trimmed();
            return ms.isEmpty() ? -1.0 : ms.toDouble();
        };
        QTRY_VERIFY_WITH_TIMEOUT(waiterConnection != 0 && waited() >= 0, 30000);
        const QString configuration = rootSql(1, kConfigurationSql).output;
        isolate(3, true);
        QTRY_VERIFY_WITH_TIMEOUT(rootSql(1, kConfigurationSql).output != configuration, 30000);
        // The holder lets go only once the first wait has run out.
        double longest = 0;
        QTRY_VERIFY_WITH_TIMEOUT(
            outcome != 0 ||
                [&] {
                    const double ms = waited();
                    if (ms >= 0 && ms + 1000 < longest) return true;
                    longest = std::max(longest, ms);
                    return false;
                }(),
            60000);
        held.reset();
        QTRY_VERIFY_WITH_TIMEOUT(outcome != 0, 30000);
        QCOMPARE(outcome.load(), 1);
    }

    // Nine clients, three on each node, save offerings, quick registrations,
    // vouchers of one day and income budgets through the stores the windows
    // use (bench_soak, which checks every row against what its clients were
    // told); node 2 is killed during the run and started again. Numbers stay
    // distinct and gapless, nothing told saved is lost, the clients of node 2
    // carry on through another host, and the node rejoins with the same data.
    void savesAcrossNodesWhileANodeDies()
    {
        const Run soak = runProgram(QStringLiteral(QUORINEL_BIN_DIR "/bench_soak"),
                                    {"--hosts", m_hosts.join(u','), "--user", "quorinel", "--password-file",
                                     clusterDir() + "/password", "--database", "cluster_soak", "--indexes",
                                     "--clients", "9", "--seconds", "24", "--cluster", clusterDir(), "--kill-node", "2",
                                     "--kill-at", "8", "--rejoin-at", "12"},
                                    240000);
        qInfo().noquote() << soak.output;
        QVERIFY2(soak.ok, qPrintable(soak.output));
        QVERIFY2(soak.output.contains(QStringLiteral(" 0 anomalies")), qPrintable(soak.output));
        QVERIFY2(soak.output.contains(QStringLiteral("node 2 kill\n")) && soak.output.contains(QStringLiteral("node 2 start\n")),
                 qPrintable(soak.output));
        const QRegularExpressionMatch figures =
            QRegularExpression(QStringLiteral("(\\d+) clients moved to another host; (\\d+) errors of actions whose outcome was unknown"))
                .match(soak.output);
        QVERIFY(figures.hasMatch());
        QCOMPARE(figures.captured(1).toInt(), 3);
        const QRegularExpressionMatch totals = QRegularExpression(QStringLiteral("(\\d+) actions .* (\\d+) errors")).match(soak.output);
        QVERIFY(totals.hasMatch());
        QVERIFY(totals.captured(1).toInt() > 900);
        // Only the actions in flight on the killed node fail, one per client at
        // most, their outcome unknown. The other nodes' commits stall while the
        // cluster settles without node 2, longer than a numbering lock's wait:
        // the wait is repeated then, so no save there is refused as busy.
        QVERIFY2(totals.captured(2).toInt() <= 3, qPrintable(totals.captured(0)));
        QCOMPARE(figures.captured(2).toInt(), totals.captured(2).toInt());

        QTRY_VERIFY_WITH_TIMEOUT(cluster(QStringLiteral("status")).ok, 60000);
        const QString checksum = QStringLiteral("CHECKSUM TABLE cluster_soak.CONTRIBUTION, cluster_soak.Person, "
                                                "cluster_soak.INOUT_, cluster_soak.BudgetTable, cluster_soak.CodeList");
        const QString first = rootSql(1, checksum).output;
        QVERIFY(!first.isEmpty());
        for (int node = 2; node <= 3; ++node) QCOMPARE(rootSql(node, checksum).output, first);
    }
};

QTEST_GUILESS_MAIN(TestCluster)
#include "tst_cluster.moc"
