// A server that goes away and comes back mid-session: the action that meets
// the dead connection fails with a clear message, the next one after the
// restart works without restarting the program.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

namespace {

QString scriptsDir() { return QFileInfo(QStringLiteral(QUORINEL_SCHEMA_FILE)).absoluteDir().filePath("../scripts"); }

bool dbScript(const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(scriptsDir() + "/db", args);
    return p.waitForFinished(120000) && p.exitCode() == 0;
}

}  // namespace

class TestReconnect : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_port = QString::number(3900 + QCoreApplication::applicationPid() % 90);

private Q_SLOTS:
    void initTestCase() { QVERIFY(dbScript({"start", m_dir.path(), m_port})); }
    void cleanupTestCase() { dbScript({"stop", m_dir.path()}); }

    void restartMidSession()
    {
        Config config;
        config.dbSocket = m_dir.filePath("mysqld.sock");
        config.dbUser = "root";
        config.dbName = "mysql";
        auto messages = std::make_unique<RecordingMessages>();
        RecordingMessages* recorded = messages.get();
        AppContext ctx(config, Settings(m_dir.filePath("Quorinel.INI")), std::move(messages),
                       std::make_unique<RecordingPlatform>());
        ctx.dm().OpenConnection();
        QCOMPARE(ctx.dm().scalar("select 1").toInt(), 1);

        QVERIFY(dbScript({"stop", m_dir.path()}));
        QVERIFY(!ctx.guarded([&] { ctx.dm().scalar("select 2"); }));
        QVERIFY2(recorded->last().contains("연결이 끊어졌습니다"), qPrintable(recorded->last()));

        QVERIFY(dbScript({"start", m_dir.path(), m_port}));
        QVERIFY(ctx.guarded([&] { QCOMPARE(ctx.dm().scalar("select 3").toInt(), 3); }));
        QCOMPARE(recorded->shown.size(), 1);

        // Restarted while idle: the first action reports it, the next one works.
        QVERIFY(dbScript({"stop", m_dir.path()}));
        QVERIFY(dbScript({"start", m_dir.path(), m_port}));
        QVERIFY(!ctx.guarded([&] { ctx.dm().scalar("select 4"); }));
        QVERIFY(recorded->last().contains("연결이 끊어졌습니다"));
        QVERIFY(ctx.guarded([&] { QCOMPARE(ctx.dm().scalar("select 5").toInt(), 5); }));
    }
};

QTEST_GUILESS_MAIN(TestReconnect)
#include "tst_reconnect.moc"
