// The failures kept from the user reach the "quorinel.quiet" category: nothing
// by default, the failure and its server text once support turns it on.
#include <QLoggingCategory>
#include <QTest>

#include "TestSupport.h"
#include "base/QuietLog.h"
#include "data/DataModule.h"

namespace {

QStringList g_quiet;
QtMessageHandler g_previous = nullptr;

void recordQuiet(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (context.category && qstrcmp(context.category, "quorinel.quiet") == 0) g_quiet << text;
    else if (g_previous) g_previous(type, context, text);
}

}  // namespace

class TestQuietLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        TestDatabase::instance().truncateAll();
        g_quiet.clear();
        g_previous = qInstallMessageHandler(recordQuiet);
    }
    void cleanup()
    {
        qInstallMessageHandler(g_previous);
        QLoggingCategory::setFilterRules(QString());
    }

    // The activity log's insert refused by a unique key: the program goes on
    // without a message either way; only the category tells why.
    void activityLogFailure_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<bool>("logged");
        QTest::newRow("default") << QString() << false;
        QTest::newRow("switched on") << "quorinel.quiet.info=true" << true;
        QTest::newRow("everything but it") << "*.info=true\nquorinel.quiet.info=false" << false;
    }
    void activityLogFailure()
    {
        QFETCH(QString, rules);
        QFETCH(bool, logged);
        QLoggingCategory::setFilterRules(rules);
        TestContext t("CH001");
        const ScopedIndex key("Log", "ux_log_church", "churchcode", true);
        t.dm().SetLog("재정로그인", "first");
        t.dm().SetLog("재정로그인", "second");  // refused: one row per church
        QCOMPARE(TestDatabase::instance().scalar("select count(*) from Log").toInt(), 1);
        QVERIFY(t.messages->shown.isEmpty());
        if (!logged) {
            QVERIFY2(g_quiet.isEmpty(), qPrintable(g_quiet.join(u'\n')));
            return;
        }
        QCOMPARE(g_quiet.size(), 1);
        QVERIFY2(g_quiet.first().startsWith("the activity log was not written - "), qPrintable(g_quiet.first()));
        QVERIFY2(g_quiet.first().contains("Duplicate"), qPrintable(g_quiet.first()));
    }

    // Outside a catch block there is no exception to name.
    void noExceptionBeingHandled()
    {
        QLoggingCategory::setFilterRules("quorinel.quiet.info=true");
        noteQuietFailure("nothing thrown");
        QCOMPARE(g_quiet, QStringList{"nothing thrown - no exception"});
    }
};

QTEST_GUILESS_MAIN(TestQuietLog)
#include "tst_quietlog.moc"
