// The data module against a real MariaDB: church isolation, code values,
// the account chart cache, the member cache, the activity log and the
// retired-server check.
#include <QTest>

#include "TestSupport.h"
#include "data/DataModule.h"

class TestDataModule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestDatabase::instance().truncateAll(); }

    void readCodeValueIsPerChurch()
    {
        TestContext t("CH001");
        QCOMPARE(t.dm().ReadCodeValue(20), QString());  // never set: empty
        Fixture::fiscalPeriod("CH002", "2023/01 ~ 2023/12");
        QCOMPARE(t.dm().ReadCodeValue(20), QString());  // another church's row is not ours
        Fixture::fiscalPeriod("CH001", "2024/03 ~ 2025/02");
        QCOMPARE(t.dm().ReadCodeValue(20), QString("2024/03 ~ 2025/02"));
    }

    void queryCodeListDistinctAscending()
    {
        TestContext t("CH001");
        for (const char* k : {"주정헌금", "감사헌금", "십일조", "감사헌금"}) Fixture::kind("CH001", k);
        Fixture::kind("CH002", "건축헌금");
        QCOMPARE(t.dm().QueryCodeList(14), QStringList({"감사헌금", "십일조", "주정헌금"}));
    }

    void accountCacheHoldsChurchThenCommonRows()
    {
        TestContext t("CH001");
        Fixture::account("common", "1001", "예배비", "예배용품", 1);
        Fixture::account("CH002", "3001", "다른교회", "다른계정", 1);
        t.dm().GetCodeListFromServer();
        QCOMPARE(int(t.dm().CodeMngList.size()), 1);  // a church without accounts still gets the shared ones
        Fixture::account("CH001", "5002", "관리비", "전기료", 1);
        Fixture::account("CH001", "5001", "헌금", "기타수입", 0);
        t.dm().GetCodeListFromServer();
        QStringList aliases;
        for (const TCodeMng& m : t.dm().CodeMngList) aliases << m.alias;
        QCOMPARE(aliases, QStringList({"5001", "5002", "1001"}));
    }

    void namebyOutCodeKeepsTypeOnMiss()
    {
        TestContext t("CH001");
        Fixture::account("CH001", "5001", "헌금", "기타수입", 0);
        Fixture::account("CH001", "5002", "관리비", "전기료", 1);
        t.dm().GetCodeListFromServer();
        QCOMPARE(t.dm().GetNamebyOutCode("5002", 0), QString("관리비"));
        QCOMPARE(t.dm().LastInOutType, AccountKind::Expense);
        QCOMPARE(t.dm().GetNamebyOutCode("5001", 1), QString("기타수입"));
        QCOMPARE(t.dm().LastInOutType, AccountKind::Income);
        QCOMPARE(t.dm().GetNamebyOutCode("9999", 1), QString());
        QCOMPARE(t.dm().LastInOutType, AccountKind::Income);  // unchanged
        // findAccount reads the chart again when the code is not cached.
        Fixture::account("CH001", "5003", "관리비", "수도료", 1);
        QVERIFY(t.dm().findAccount("5003"));
        QVERIFY(!t.dm().findAccount("9999"));
    }

    // The lookups of one action read the chart at most once: after the first
    // miss has read it, an account added later is not seen by the same action,
    // only by the next one.
    void accountLookupReadsTheChartOncePerAction()
    {
        TestContext t("CH001");
        Fixture::account("CH001", "5001", "헌금", "기타수입", 0);
        t.dm().GetCodeListFromServer();
        Fixture::account("CH001", "5002", "관리비", "전기료", 1);
        AccountLookup action(t.dm());
        QCOMPARE(action.find("5001")->NAME, QStringLiteral("기타수입"));  // cached: no reading
        QCOMPARE(action.find("5002")->NAME, QStringLiteral("전기료"));    // the one reading
        Fixture::account("CH001", "5003", "관리비", "수도료", 1);
        QVERIFY(!action.find("9999"));
        QVERIFY(!action.find("5003"));
        QCOMPARE(AccountLookup(t.dm()).find("5003")->NAME, QStringLiteral("수도료"));
    }

    void memberCacheOnlyOwnChurch()
    {
        TestContext t("CH001");
        Fixture::member("CH001", 12, "홍길동", "F1");
        Fixture::member("CH001", 3, "김철수", "F2");
        Fixture::member("CH001", 4, "기쁨선교회", "", "헌금기관");
        Fixture::member("CH002", 12, "홍길순", "F9");
        t.dm().LoadMemberCache(0);
        QCOMPARE(int(t.dm().MemberCache.size()), 3);
        QCOMPARE(t.dm().MemberCache.findByNamePrefix("홍").size(), size_t(1));
        QCOMPARE(t.dm().MemberCache.rows()[t.dm().MemberCache.findByName("홍길동")[0]].perNum(), 12);
        t.dm().LoadMemberCache(1);  // members only
        QCOMPARE(int(t.dm().MemberCache.size()), 2);
    }

    void logRows()
    {
        TestContext t("CH001", 1, " 1001 ");
        t.dm().SetLog("재정로그아웃", t->session.CurUserID + ";로그아웃");
        auto& db = TestDatabase::instance();
        QCOMPARE(db.scalar("select logdetail from Log").toString(), QString(" 1001 ;로그아웃"));
        QCOMPARE(db.scalar("select logdate from Log").toString(), QString("2024-05-12 10:30:00"));
        QCOMPARE(db.scalar("select churchcode from Log").toString(), QString("CH001"));
    }

    void duplicateKeyIsReported()
    {
        TestContext t("CH001");
        const ScopedIndex key("Person", "ux_person_church_num", "churchcode, per_num", true);
        Fixture::member("CH001", 7, "갑");
        try {
            t.dm().exec("insert into Person (per_num, name, churchcode) values (:n, :name, :c)",
                        {{":n", 7}, {":name", "을"}, {":c", "CH001"}});
            QFAIL("a duplicate member number must fail");
        } catch (const DbError& e) {
            QVERIFY(e.isDuplicateKey());
            QVERIFY(e.displayText().contains("Duplicate"));
        }
        // The general error handler shows it and the program goes on.
        QVERIFY(!t->guarded([&] { t.dm().exec("insert into Nowhere values (1)"); }));
        QCOMPARE(t.messages->shown.last().icon, MsgIcon::Error);
    }

    void transactionRollsBack()
    {
        TestContext t("CH001");
        QVERIFY(!t->guarded([&] {
            t.dm().transaction([&] {
                t.dm().exec("insert into Log (logwork, churchcode) values ('x', 'CH001')");
                throw std::runtime_error("stop");
            });
        }));
        QCOMPARE(TestDatabase::instance().scalar("select count(*) from Log").toInt(), 0);
    }

    void serverMove_data()
    {
        QTest::addColumn<QString>("odbc");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("writable");
        QTest::newRow("no data source") << QString() << true << false << QString() << true;
        QTest::newRow("other server") << "db.example.net" << true << false << "db.example.net" << true;
        QTest::newRow("retired, yes") << "old.example.net" << true << true << "new.example.net" << true;
        QTest::newRow("retired, no") << "OLD.example.net" << false << true << "OLD.example.net" << true;
        // The entry cannot be written: start-up goes on, nothing is claimed.
        QTest::newRow("retired, yes, write fails") << "old.example.net" << true << false << "old.example.net" << false;
    }
    void serverMove()
    {
        QFETCH(QString, odbc);
        QFETCH(bool, answer);
        QFETCH(bool, ends);
        QFETCH(QString, after);
        QFETCH(bool, writable);
        TestContext t("CH001");
        t.platform->odbcWritable = writable;
        t->config.retiredServerHost = "old.example.net";
        t->config.replacementServerHost = "new.example.net";
        if (!odbc.isEmpty()) t.platform->odbcServer = odbc;
        t.messages->answers.enqueue(answer);
        QCOMPARE(t.dm().CheckServerMove(), ends);
        QCOMPARE(t.platform->odbcServer.value_or(QString()), after);
        if (ends && answer)
            QVERIFY(t.messages->last().startsWith("서버 설정이 변경되었습니다."));
        if (!writable) QCOMPARE(t.messages->shown.size(), 1);  // the question only
    }

    // Numbering locks: one holder at a time per church and purpose; a lock kept
    // too long elsewhere fails with a clear message; a lock is per database.
    void namedLocks()
    {
        TestContext a("CH001"), b("CH001");
        {
            NamedLock held(a.dm(), "voucher\nCH001\n2024-05-12");
            try {
                NamedLock second(b.dm(), "voucher\nCH001\n2024-05-12", 1);
                QFAIL("a held lock must not be given twice");
            } catch (const DbError& e) {
                QVERIFY2(e.userText().contains("잠시 후 다시 저장해 주십시오"), qPrintable(e.userText()));
            }
            NamedLock otherDay(b.dm(), "voucher\nCH001\n2024-05-13", 1);
        }
        NamedLock afterRelease(b.dm(), "voucher\nCH001\n2024-05-12", 1);
        QVERIFY(a.dm().lockName("x") != [] {
            Config other = TestDatabase::instance().config();
            other.dbName = "another_database";
            AppContext ctx(other, Settings(QString()), std::make_unique<RecordingMessages>(),
                           std::make_unique<RecordingPlatform>());
            return ctx.dm().lockName("x");
        }());
    }

    // An update that writes the values a row already has still counts the row:
    // only a row that is gone counts as nothing changed.
    void updateCountsMatchedRows()
    {
        TestContext t("CH001");
        Fixture::kind("CH001", "주일헌금");
        const QString sql = "update CodeList set CodeSValue = :v where churchcode = 'CH001' and CodeID = 14";
        QCOMPARE(t.dm().exec(sql, {{":v", "주일헌금"}}), 1);
        TestDatabase::instance().exec("delete from CodeList");
        QCOMPARE(t.dm().exec(sql, {{":v", "주일헌금"}}), 0);
    }

    void connectionFailureShowsServerText()
    {
        TestContext t("CH001");
        AppContext& ctx = *t;
        ctx.config.dbName = "no_such_database_here";
        ctx.dm().closeConnection();
        try {
            ctx.dm().OpenConnection();
            QFAIL("opening an unknown database must fail");
        } catch (const DbError& e) {
            QVERIFY2(e.displayText().contains("no_such_database_here"), qPrintable(e.displayText()));
        }
    }
};

QTEST_GUILESS_MAIN(TestDataModule)
#include "tst_datamodule.moc"
