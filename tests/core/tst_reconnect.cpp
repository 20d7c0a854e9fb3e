// The connection against a private server that goes away, stops answering,
// comes back, or speaks TLS: every failure ends the action with a message that
// says what happened, and the next action works once the server answers.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <thread>

#include "TestSupport.h"

namespace {

QString scriptsDir() { return QFileInfo(QStringLiteral(QUORINEL_SCHEMA_FILE)).absoluteDir().filePath("../scripts"); }

bool run(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A certificate authority, a server certificate signed by it, and an
// unrelated authority, made with the openssl tool.
bool makeCertificates(const QString& dir)
{
    const auto ssl = [&](const QStringList& args) { return run("openssl", args); };
    const QString d = dir + u'/';
    QFile ext(d + "ext.cnf");
    if (!ext.open(QIODevice::WriteOnly)) return false;
    ext.write("subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
    ext.close();
    return ssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "ca.key", "-out", d + "ca.pem",
                "-days", "2", "-subj", "/CN=Quorinel Test CA"}) &&
           ssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "server.key", "-out", d + "server.csr",
                "-subj", "/CN=localhost"}) &&
           ssl({"x509", "-req", "-in", d + "server.csr", "-CA", d + "ca.pem", "-CAkey", d + "ca.key",
                "-CAcreateserial", "-out", d + "server.pem", "-days", "2", "-extfile", d + "ext.cnf"}) &&
           ssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "other.key", "-out", d + "other.pem",
                "-days", "2", "-subj", "/CN=Unrelated CA"});
}

QString serverText(AppContext& ctx, const QString& sql)
{
    QString out;
    ctx.guarded([&] {
        QSqlQuery q = ctx.dm().select(sql);
        if (q.next()) out = q.value(q.record().count() - 1).toString();
    });
    return out;
}

// True once every thread of pid is stopped. kill() only queues SIGSTOP: until
// each thread of the server has taken it, a thread already running may still
// answer a statement.
bool allThreadsStopped(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList ids = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (ids.isEmpty()) return false;
    for (const QString& id : ids) {
        QFile stat(tasks.filePath(id + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly)) return false;
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        if (close < 0 || text.mid(close + 2, 1) != "T") return false;
    }
    return true;
}

}  // namespace

class TestReconnect : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_ssl;

    bool db(const QString& command)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUORINEL_DB_SSL_DIR", m_ssl);
        return run(scriptsDir() + "/db", {command, m_dir.filePath("server")}, env);
    }
    qint64 serverPid() const
    {
        QFile f(m_dir.filePath("server/mysqld.pid"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
    }
    Config config() const
    {
        Config c;
        c.dbSocket = m_dir.filePath("server/mysqld.sock");
        c.dbUser = "root";
        c.dbName = "mysql";
        return c;
    }
    std::unique_ptr<AppContext> context(const Config& c, RecordingMessages** recorded)
    {
        auto messages = std::make_unique<RecordingMessages>();
        *recorded = messages.get();
        return std::make_unique<AppContext>(c, Settings(m_dir.filePath("Quorinel.INI")), std::move(messages),
                                            std::make_unique<RecordingPlatform>());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_ssl = m_dir.filePath("ssl");
        QVERIFY(QDir().mkpath(m_ssl));
        QVERIFY(makeCertificates(m_ssl));
        QVERIFY(db("start"));
    }
    void cleanupTestCase()
    {
        if (qint64 pid = serverPid()) ::kill(static_cast<pid_t>(pid), SIGCONT);
        db("stop");
    }

    // The local servers have a root account without a password: they must not
    // listen on any TCP port, only on their socket.
    void localServersRefuseTcp()
    {
        RecordingMessages* recorded = nullptr;
        auto ctx = context(config(), &recorded);
        QCOMPARE(serverText(*ctx, "select @@skip_networking"), QString("1"));
        TestContext t("CH001");
        QCOMPARE(serverText(*t, "select @@skip_networking"), QString("1"));
    }

    void restartMidSession()
    {
        RecordingMessages* recorded = nullptr;
        auto ctx = context(config(), &recorded);
        ctx->dm().OpenConnection();
        QCOMPARE(ctx->dm().scalar("select 1").toInt(), 1);

        // Gone while the program runs: the action says so, and that nothing could be reopened.
        QVERIFY(db("stop"));
        QVERIFY(!ctx->guarded([&] { ctx->dm().scalar("select 2"); }));
        QVERIFY2(recorded->last().contains("연결이 끊어졌습니다"), qPrintable(recorded->last()));
        QVERIFY2(recorded->last().contains("서버가 응답하지 않습니다"), qPrintable(recorded->last()));
        QVERIFY(!recorded->last().contains("다시 열었으니"));

        QVERIFY(db("start"));
        QVERIFY(ctx->guarded([&] { QCOMPARE(ctx->dm().scalar("select 3").toInt(), 3); }));
        QCOMPARE(recorded->shown.size(), 1);

        // Restarted while idle (as after a night the server closed the idle
        // connection): nothing ran on the dead connection, the statement is
        // sent again on a new one and the user sees nothing.
        QVERIFY(db("stop"));
        QVERIFY(db("start"));
        QVERIFY(ctx->guarded([&] { QCOMPARE(ctx->dm().scalar("select 4").toInt(), 4); }));
        QCOMPARE(recorded->shown.size(), 1);
    }

    // A write whose connection breaks while it runs may or may not have been
    // stored: the message says so and asks to check before saving again.
    void writeLostWhileRunning()
    {
        RecordingMessages* recorded = nullptr;
        auto ctx = context(config(), &recorded);
        ctx->dm().OpenConnection();
        ctx->dm().exec("create database if not exists lost_write");
        ctx->dm().exec("create table if not exists lost_write.t (a int)");
        const qint64 id = ctx->dm().scalar("select connection_id()").toLongLong();
        std::thread killer([this, id] {
            QThread::msleep(500);
            QSqlDatabase admin = QSqlDatabase::addDatabase("QMYSQL", "killer");
            admin.setUserName("root");
            admin.setConnectOptions("UNIX_SOCKET=" + m_dir.filePath("server/mysqld.sock"));
            if (admin.open()) QSqlQuery(admin).exec(QString("KILL %1").arg(id));
            admin.close();
        });
        QVERIFY(!ctx->guarded([&] { ctx->dm().exec("insert into lost_write.t select sleep(5)"); }));
        killer.join();
        QSqlDatabase::removeDatabase("killer");
        QVERIFY2(recorded->last().contains("저장되었는지 알 수 없습니다"), qPrintable(recorded->last()));
        QVERIFY2(recorded->last().contains("다시 열었으니"), qPrintable(recorded->last()));
        QVERIFY(ctx->guarded([&] { QCOMPARE(ctx->dm().scalar("select 5").toInt(), 5); }));
    }

    // A server that stops answering (a dropped network) fails the action
    // within the read timeout instead of freezing the window; once it answers
    // again, the next action works.
    void pausedServerTimesOut()
    {
        Config c = config();
        c.dbReadTimeout = 2;
        c.dbConnectTimeout = 2;
        RecordingMessages* recorded = nullptr;
        auto ctx = context(c, &recorded);
        ctx->dm().OpenConnection();
        const qint64 pid = serverPid();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(static_cast<pid_t>(pid), SIGSTOP), 0);
        QTRY_VERIFY_WITH_TIMEOUT(allThreadsStopped(pid), 10000);
        QElapsedTimer timer;
        timer.start();
        const bool ok = ctx->guarded([&] { ctx->dm().scalar("select 6"); });
        const qint64 waited = timer.elapsed();
        ::kill(static_cast<pid_t>(pid), SIGCONT);
        QVERIFY(!ok);
        QVERIFY2(waited < 10000, qPrintable(QString::number(waited)));
        QVERIFY2(recorded->last().contains("연결이 끊어졌습니다"), qPrintable(recorded->last()));
        QVERIFY(ctx->guarded([&] { QCOMPARE(ctx->dm().scalar("select 7").toInt(), 7); }));
    }

    void tlsModes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("ca");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("disabled") << "disabled" << "" << true << false;
        QTest::newRow("required") << "required" << "" << true << true;
        QTest::newRow("verify-ca, its CA") << "verify-ca" << "ca.pem" << true << true;
        QTest::newRow("verify-ca, another CA") << "verify-ca" << "other.pem" << false << false;
    }
    void tlsModes()
    {
        QFETCH(QString, mode);
        QFETCH(QString, ca);
        QFETCH(bool, opens);
        QFETCH(bool, encrypted);
        Config c = config();
        c.dbSslMode = mode;
        if (!ca.isEmpty()) c.dbSslCa = m_ssl + u'/' + ca;
        RecordingMessages* recorded = nullptr;
        auto ctx = context(c, &recorded);
        bool opened = true;
        try {
            ctx->dm().OpenConnection();
        } catch (const DbError&) {
            opened = false;
        }
        QCOMPARE(opened, opens);
        if (opened) QCOMPARE(!serverText(*ctx, "show session status like 'Ssl_cipher'").isEmpty(), encrypted);
    }

    // Encryption asked for, but the server offers none: no connection at all.
    void requiredTlsAgainstPlainServer()
    {
        TestContext t("CH001");
        t->config.dbSslMode = "required";
        t.dm().closeConnection();
        try {
            t.dm().OpenConnection();
            QFAIL("a server without TLS must be refused");
        } catch (const DbError& e) {
            QVERIFY(!e.displayText().isEmpty());
        }
        QVERIFY(!t.dm().isOpen());
    }
};

QTEST_GUILESS_MAIN(TestReconnect)
#include "tst_reconnect.moc"
