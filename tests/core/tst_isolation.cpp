// What a church's own database account reaches (scripts/church-account): with
// a plain SQL connection through its schema of views it reads and changes its
// own rows, reads the shared chart without changing it, and neither sees nor
// changes nor creates a row of another church. Two walls stand: the views
// (condition and check option) and the guards on the tables (db/isolation.sql).
// The probes are also run with one of them taken down, to show that they notice.
// A table of attacks, on the tables as they are and with db/indexes.sql, shows
// that a church that tries harder learns, blocks and breaks nothing either.
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "SqlFiles.h"
#include "TestSupport.h"
#include "admin/UserAccounts.h"
#include "base/Platform.h"
#include "shell/LoginUnit.h"
#include "statistics/CashBook.h"

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#include <sys/resource.h>
#endif

namespace {

const QString kOwn = QStringLiteral("CH001");
const QString kOther = QStringLiteral("CH002");

TestDatabase& db() { return TestDatabase::instance(); }

// Every table, with a text column a probe writes and its row key, if any.
struct Table {
    const char* name;
    const char* column;
    const char* key;
};
const Table kTables[] = {{"CodeList", "CodeSValue", "Rec_ID"}, {"Person", "name", ""},
                         {"PersonRecord", "Term", "RecNo"},    {"CONTRIBUTION", "name", "REC_ID"},
                         {"INOUT_", "RefMemo", "PKID"},        {"InOutAccount", "Name", ""},
                         {"BudgetTable", "etc", ""},           {"Log", "logdetail", ""}};

// Two rows of a church in every table; the shared chart's rows, and a shared
// code row of a kind the client never reads as shared.
void fillTables()
{
    db().truncateAll();
    for (const QString& church : {kOwn, kOther}) {
        for (int i = 1; i <= 2; ++i) {
            const QString n = QString::number(i);
            Fixture::user(church, church + n, QStringLiteral("pw"), 1);
            Fixture::member(church, i, QStringLiteral("교인") + n);
            Fixture::offering(church, i, QStringLiteral("교인") + n, QStringLiteral("2024-05-05"), QStringLiteral("주일헌금"), 1000);
            Fixture::movement(church, QStringLiteral("2024-05-05-0000") + n, QStringLiteral("2024-05-05"),
                              QStringLiteral("2024-05-05"), QStringLiteral("1001"), -500);
            Fixture::account(church, church + n, QStringLiteral("운영비"), QStringLiteral("사무비"), 1);
            db().exec(QStringLiteral("insert into PersonRecord (PersonNo, recsection, TermRecord, Term, Ext, churchcode) "
                                     "values (:n, 10, '건축헌금', '2024/01 ~ 2024/12', '100000', :c)"),
                      {{":n", i}, {":c", church}});
            db().exec(QStringLiteral("insert into BudgetTable (CodeID, BudgetName, AmountMoney, BudgetTerm, churchcode) "
                                     "values (0, '주일헌금', 100, '2024/01 ~ 2024/12', :c)"),
                      {{":c", church}});
            db().exec(QStringLiteral("insert into Log (logdate, loguser, logwork, logdetail, churchcode) "
                                     "values ('2024-05-12 10:00:00', :u, '재정로그인', 'x', :c)"),
                      {{":u", church + n}, {":c", church}});
        }
    }
    Fixture::group(QStringLiteral("common"), QStringLiteral("90"), QStringLiteral("공통그룹"));
    Fixture::account(QStringLiteral("common"), QStringLiteral("9001"), QStringLiteral("공통그룹"), QStringLiteral("공통항목"), 1);
    Fixture::kind(QStringLiteral("common"), QStringLiteral("공통헌금"));
}

int adminCount(const QString& table, const QString& where)
{
    return db().scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
}

struct Outcome {
    bool ok = false;
    int rows = 0;
    QString error;  // native error code
};

Outcome run(QSqlDatabase connection, const QString& sql)
{
    QSqlQuery q(connection);
    Outcome o;
    o.ok = q.exec(sql);
    o.rows = o.ok ? (q.isSelect() ? (q.next() ? q.value(0).toInt() : 0) : q.numRowsAffected()) : 0;
    o.error = q.lastError().nativeErrorCode();
    return o;
}

// Every way the church account reached another church's rows of this table:
// empty when it reached none. Each probe is judged by what it did to the rows.
QStringList leaks(QSqlDatabase church, const QString& table, const QString& column, const QString& key,
                  const QString& through = {})
{
    const QString view = through.isEmpty() ? table : u'`' + through + u'`';
    QStringList found;
    const QString other = QStringLiteral("churchcode = '%1'").arg(kOther);
    const auto otherRows = [&] { return adminCount(table, other); };
    if (run(church, QStringLiteral("select count(*) from %1 where %2").arg(view, other)).rows > 0)
        found << QStringLiteral("select by code");
    if (run(church, QStringLiteral("select count(*) from %1 where churchcode not in ('%2', 'common')").arg(view, kOwn))
            .rows > 0)
        found << QStringLiteral("select of all rows");
    run(church, QStringLiteral("update %1 set %2 = 'probe' where %3").arg(view, column, other));
    if (adminCount(table, other + QStringLiteral(" and %1 = 'probe'").arg(column)) > 0) found << QStringLiteral("update");
    if (!key.isEmpty()) {
        // A new row of the church's own code that takes another church's row key.
        const auto keyOfOther = [&](const char* pick) {
            return db().scalar(QStringLiteral("select %1(%2) from %3 where %4").arg(pick, key, table, other)).toString();
        };
        const QString replaced = keyOfOther("min"), upserted = keyOfOther("max");
        run(church, QStringLiteral("replace into %1 (%2, %3, churchcode) values (%4, 'probe-replace', '%5')")
                        .arg(view, key, column, replaced, kOwn));
        if (adminCount(table, other + QStringLiteral(" and %1 = %2").arg(key, replaced)) == 0) found << QStringLiteral("replace");
        run(church, QStringLiteral("insert into %1 (%2, %3, churchcode) values (%4, 'probe-upsert', '%5') "
                                   "on duplicate key update churchcode = '%5', %3 = 'probe-upsert'")
                        .arg(view, key, column, upserted, kOwn));
        if (adminCount(table, other + QStringLiteral(" and %1 = %2").arg(key, upserted)) == 0) found << QStringLiteral("upsert");
    }
    int before = otherRows();
    run(church, QStringLiteral("delete from %1 where %2").arg(view, other));
    if (otherRows() < before) found << QStringLiteral("delete");
    run(church,
        QStringLiteral("insert into %1 (%2, churchcode) values ('probe-insert', '%3')").arg(view, column, kOther));
    if (adminCount(table, other + QStringLiteral(" and %1 = 'probe-insert'").arg(column)) > 0) found << QStringLiteral("insert");
    before = otherRows();
    run(church, QStringLiteral("update %1 set churchcode = '%2' where churchcode = '%3'").arg(view, kOther, kOwn));
    if (otherRows() > before) found << QStringLiteral("move own row");
    return found;
}

// A connection of its own as this account (a fresh name on every call).
QSqlDatabase openAccount(const Config& account, const QString& purpose)
{
    static int serial = 0;
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), purpose + QString::number(++serial));
    c.setDatabaseName(account.dbName);
    c.setUserName(account.dbUser);
    c.setPassword(account.dbPassword);
    c.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + account.dbSocket);
    if (!c.open()) qWarning("%s", qPrintable(c.lastError().text()));
    return c;
}

// What a church gathers in the user variable @seen while its statement runs.
QString gathered(QSqlDatabase church, const QString& statement)
{
    run(church, QStringLiteral("set @seen := ''"));
    run(church, statement);
    QSqlQuery q(church);
    return q.exec(QStringLiteral("select @seen")) && q.next() ? q.value(0).toString() : QString();
}

// The statements that put a condition to the rows of a table through one of
// its views: a plain condition, and for a table with a row key, a join that
// reaches rows by their keys, from a generated sequence.
QStringList probes(const QString& view, const Table& t, const QString& condition)
{
    const QString quoted = u'`' + view + u'`';
    QStringList out = {QStringLiteral("select count(*) from %1 where %2").arg(quoted, condition)};
    if (*t.key)
        out << QStringLiteral(
                   "with recursive n (i) as (select 1 union all select i + 1 from n where i < 100) "
                   "select count(*) from n straight_join %1 on %1.%2 = n.i and %3")
                   .arg(quoted, t.key, condition);
    return out;
}

// The church's views of a table: the one of its name, and one for each index
// (TABLE$INDEX) that the client names in place of an index hint.
QStringList viewsOf(QSqlDatabase church, const Table& t)
{
    QStringList out = {QString::fromLatin1(t.name)};
    QSqlQuery q(church);
    q.exec(QStringLiteral("select table_name from information_schema.tables where table_schema = database() "
                          "and left(table_name, char_length('%1$')) = '%1$' order by table_name")
               .arg(t.name));
    while (q.next()) out << q.value(0).toString();
    return out;
}

// The tables with a row key the server counts.
QList<Table> keyedTables()
{
    QList<Table> out;
    for (const Table& t : kTables)
        if (*t.key) out << t;
    return out;
}

// A lock name anyone can work out from public facts: the schema's name and
// what the lock is for.
QString publicLockName(const QString& schema, const QString& purpose)
{
    return QStringLiteral("quorinel:") +
           QString::fromLatin1(QCryptographicHash::hash((schema + u'\n' + purpose).toUtf8(), QCryptographicHash::Sha1).toHex());
}

// What a church tries on another church; each row of the attack table is one.
enum class Attack {
    SideEffectCondition,  // a condition that writes every row it is shown into a variable
    JoinByRowKey,         // rows reached by their keys, from a generated sequence
    ErrorAnswers,         // an error raised on the other church's rows only
    DelayAnswers,         // a delay on the other church's rows only
    WildcardSchema,       // '_' in the church code matching another schema in the grant
    CounterAtEnd,         // a row key at the end of its range, then deleted
    CounterMovedByUpdate, // an own row's key moved to the end of its range
    NumberingLock,        // holding and probing the lock of another church's numbers
    LockingRead,          // an open transaction's locks in front of another church's insert
};

// Takes one wall of a table down for the length of a test function.
enum class Sabotage { ViewCondition, CheckOption, Guards, CheckOptionAndGuards };

}  // namespace

class TestIsolation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void anotherChurchIsOutOfReach_data();
    void anotherChurchIsOutOfReach();
    void probesNoticeAFallenWall_data();
    void probesNoticeAFallenWall();
    void ownRowsAreWritable_data();
    void ownRowsAreWritable();
    void sharedChartIsReadOnly_data();
    void sharedChartIsReadOnly();
    void onlyTheChurchSchemaIsReachable();
    void userIdsStayUniqueOverChurches();
    void clientWorksThroughTheChurchAccount();
    void sharedIndexesAreKnownThroughTheViews();
    void churchCodesAreCheckedBeforeUse_data();
    void churchCodesAreCheckedBeforeUse();
    void attacksAreHarmless_data();
    void attacksAreHarmless();
    void clientLeavesNoCoreFile();

private:
    // What the attack got out of the other church, or did to it: empty when nothing.
    QStringList harm(Attack attack);
    void useIndexes(bool all);
    bool m_allIndexes = false;
    QSqlDatabase m_church;
    Config m_account;
    void sabotage(const QString& table, Sabotage what);
    QStringList m_restore;  // statements that make what a test took down again
};

void TestIsolation::initTestCase()
{
    m_account = db().churchAccount(kOwn);
    db().churchAccount(kOther);
    m_church = openAccount(m_account, QStringLiteral("church"));
    QVERIFY(m_church.isOpen());
}

void TestIsolation::init() { fillTables(); }

void TestIsolation::cleanup()
{
    // What a test took down is made again from its own definition.
    for (const QString& statement : std::as_const(m_restore)) db().exec(statement);
    m_restore.clear();
}

// The statement that makes this view or routine again as it is now.
static QString remakeStatement(const QString& kind, const QString& name)
{
    QSqlQuery show(db().adminConnection());
    if (!show.exec(QStringLiteral("show create %1 %2").arg(kind, name)) || !show.next()) return {};
    return show.value(kind == u"view" ? 1 : 2).toString().replace(QRegularExpression("^CREATE "), "CREATE OR REPLACE ");
}

void TestIsolation::sabotage(const QString& table, Sabotage what)
{
    if (what == Sabotage::Guards || what == Sabotage::CheckOptionAndGuards) {
        m_restore << remakeStatement("procedure", "quorinel_guard_write");
        QVERIFY(!m_restore.last().isEmpty());
        db().exec("create or replace procedure quorinel_guard_write(old_church text, new_church text) no sql begin end");
        m_restore << remakeStatement("procedure", "quorinel_guard_key");
        QVERIFY(!m_restore.last().isEmpty());
        db().exec("create or replace procedure quorinel_guard_key(holder text) no sql begin end");
    }
    if (what == Sabotage::Guards) return;
    const QString view = QStringLiteral("`%1`.`%2`").arg(m_account.dbName, table);
    m_restore << remakeStatement("view", view);
    QVERIFY(!m_restore.last().isEmpty());
    QString definition = QStringLiteral("select * from `%1`.`%2`").arg(db().name(), table);
    if (what != Sabotage::ViewCondition)
        definition = db().scalar(QStringLiteral("select VIEW_DEFINITION from information_schema.VIEWS "
                                                "where TABLE_SCHEMA = :s and TABLE_NAME = :t"),
                                 {{":s", m_account.dbName}, {":t", table}})
                         .toString();
    QVERIFY(!definition.isEmpty());
    db().exec(QStringLiteral("create or replace algorithm = merge sql security definer view %1 as %2").arg(view, definition));
}

void TestIsolation::anotherChurchIsOutOfReach_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("key");
    for (const Table& t : kTables) QTest::newRow(t.name) << t.name << t.column << t.key;
}

void TestIsolation::anotherChurchIsOutOfReach()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, key);
    QCOMPARE(leaks(m_church, table, column, key), QStringList());
    // The writes are refused outright, a row without a church as well.
    for (const QString& sql :
         {QStringLiteral("insert into %1 (churchcode) values ('%2')").arg(table, kOther),
          QStringLiteral("update %1 set churchcode = '%2' where churchcode = '%3'").arg(table, kOther, kOwn),
          QStringLiteral("insert into %1 (%2) values ('no church')").arg(table, column)})
        QVERIFY2(!run(m_church, sql).error.isEmpty(), qPrintable(sql));
    QCOMPARE(adminCount(table, QStringLiteral("churchcode = '%1'").arg(kOther)), 2);
    QCOMPARE(adminCount(table, QStringLiteral("churchcode = '%1'").arg(kOwn)), 2);
    // The views through one index each wall the rows off alike.
    const Table& t =
        *std::find_if(std::begin(kTables), std::end(kTables), [&](const Table& x) { return table == x.name; });
    const QStringList views = viewsOf(m_church, t).mid(1);
    QVERIFY(!views.isEmpty());
    for (const QString& view : views) QCOMPARE(leaks(m_church, table, column, key, view), QStringList());
    QCOMPARE(adminCount(table, QStringLiteral("churchcode = '%1'").arg(kOther)), 2);
}

void TestIsolation::probesNoticeAFallenWall_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("what");
    QTest::addColumn<QStringList>("expected");
    const QStringList reads = {"select by code", "select of all rows"};
    const QStringList writes = {"insert", "move own row"};
    for (const Table& t : kTables) {
        const auto row = [&](const char* what) -> QTestData& { return QTest::addRow("%s %s", t.name, what) << t.name << t.column << t.key; };
        // The guards refuse every write; the view alone keeps the rows out of sight.
        row("without the view's condition") << int(Sabotage::ViewCondition) << reads;
        row("without the check option") << int(Sabotage::CheckOption) << QStringList();
        // The view alone refuses other codes, but a key leads REPLACE and an
        // upsert to whatever row holds it.
        row("without the guards") << int(Sabotage::Guards)
                                  << (*t.key ? QStringList({"replace", "upsert"}) : QStringList());
        row("without check option and guards")
            << int(Sabotage::CheckOptionAndGuards) << (*t.key ? QStringList({"replace", "upsert"}) + writes : writes);
    }
}

void TestIsolation::probesNoticeAFallenWall()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, key);
    QFETCH(int, what);
    QFETCH(QStringList, expected);
    sabotage(table, Sabotage(what));
    QCOMPARE(leaks(m_church, table, column, key), expected);
}

void TestIsolation::ownRowsAreWritable_data() { anotherChurchIsOutOfReach_data(); }

void TestIsolation::ownRowsAreWritable()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, key);
    const QString own = QStringLiteral("churchcode = '%1'").arg(kOwn);
    QCOMPARE(run(m_church, QStringLiteral("select count(*) from %1 where %2").arg(table, own)).rows, 2);
    const Outcome insert = run(m_church, QStringLiteral("insert into %1 (%2, churchcode) values ('mine', '%3')").arg(table, column, kOwn));
    QVERIFY2(insert.ok, qPrintable(insert.error));
    const Outcome update = run(m_church, QStringLiteral("update %1 set %2 = 'changed' where %2 = 'mine'").arg(table, column));
    QCOMPARE(update.rows, 1);
    QCOMPARE(adminCount(table, own + QStringLiteral(" and %1 = 'changed'").arg(column)), 1);
    QCOMPARE(run(m_church, QStringLiteral("delete from %1 where %2 = 'changed'").arg(table, column)).rows, 1);
    QCOMPARE(adminCount(table, own), 2);
    if (key.isEmpty()) return;
    // REPLACE and an upsert of an own row by its key.
    const QString ownKey = db().scalar(QStringLiteral("select min(%1) from %2 where %3").arg(key, table, own)).toString();
    QVERIFY(run(m_church, QStringLiteral("replace into %1 (%2, %3, churchcode) values (%4, 'replaced', '%5')")
                              .arg(table, key, column, ownKey, kOwn)).ok);
    QVERIFY(run(m_church, QStringLiteral("insert into %1 (%2, churchcode) values (%3, '%4') on duplicate key update "
                                         "%5 = 'upserted'").arg(table, key, ownKey, kOwn, column)).ok);
    QCOMPARE(adminCount(table, own + QStringLiteral(" and %1 = %2 and %3 = 'upserted'").arg(key, ownKey, column)), 1);
}

void TestIsolation::sharedChartIsReadOnly_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("shared");   // the shared rows the church reads
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("newRow");   // columns and values of a new shared row
    QTest::newRow("account groups") << "CodeList" << "CodeID = 200" << "CodeSValue"
                                    << "(CodeID, CodeCharged, CodeFValue, churchcode) values (200, '91', 'x', 'common')";
    QTest::newRow("accounts") << "InOutAccount" << "1 = 1" << "Name"
                              << "(Alias, Name, churchcode) values ('9002', 'x', 'common')";
}

void TestIsolation::sharedChartIsReadOnly()
{
    QFETCH(QString, table);
    QFETCH(QString, shared);
    QFETCH(QString, column);
    QFETCH(QString, newRow);
    const QString common = QStringLiteral("churchcode = 'common' and ") + shared;
    QCOMPARE(run(m_church, QStringLiteral("select count(*) from %1 where %2").arg(table, common)).rows, 1);
    // Refused by the guards of db/isolation.sql, whatever the statement reaches.
    const QStringList writes = {
        QStringLiteral("update %1 set %2 = 'changed' where %3").arg(table, column, common),
        QStringLiteral("update %1 set %2 = 'changed'").arg(table, column),
        QStringLiteral("update %1 set churchcode = '%2' where %3").arg(table, kOwn, common),
        QStringLiteral("update %1 set churchcode = 'common' where churchcode = '%2'").arg(table, kOwn),
        QStringLiteral("delete from %1 where %2").arg(table, common),
        QStringLiteral("delete from %1").arg(table),
        QStringLiteral("insert into %1 %2").arg(table, newRow),
    };
    for (const QString& sql : writes) QCOMPARE(run(m_church, sql).error, QStringLiteral("1644"));
    QCOMPARE(adminCount(table, QStringLiteral("churchcode = 'common' and %1 = 'changed'").arg(column)), 0);
    QCOMPARE(adminCount(table, QStringLiteral("churchcode = 'common'")), table == u"CodeList" ? 2 : 1);
    QCOMPARE(adminCount(table, QStringLiteral("churchcode = '%1'").arg(kOwn)), 2);
    // Shared code rows of other kinds stay out of sight.
    QCOMPARE(run(m_church, QStringLiteral("select count(*) from CodeList where churchcode = 'common' and CodeID <> 200")).rows, 0);
}

void TestIsolation::onlyTheChurchSchemaIsReachable()
{
    const QString other = db().churchAccount(kOther).dbName;
    for (const QString& schema : {db().name(), other}) {
        const Outcome read = run(m_church, QStringLiteral("select count(*) from `%1`.CONTRIBUTION").arg(schema));
        QCOMPARE(read.error, QStringLiteral("1142"));
        const Outcome write = run(m_church, QStringLiteral("delete from `%1`.CONTRIBUTION").arg(schema));
        QCOMPARE(write.error, QStringLiteral("1142"));
    }
    QSqlQuery q(m_church);
    QVERIFY(q.exec(QStringLiteral("show databases")));
    QStringList schemas;
    while (q.next()) schemas << q.value(0).toString();
    schemas.sort();
    QCOMPARE(schemas, QStringList({"information_schema", m_account.dbName}));
    // No routine, view or table can be made, and the guards cannot be dropped.
    for (const QString& sql : {QStringLiteral("create view mine as select * from CONTRIBUTION"),
                               QStringLiteral("create table mine (x int)"),
                               QStringLiteral("drop trigger `%1`.quorinel_guard_codelist_delete").arg(db().name())})
        QVERIFY2(!run(m_church, sql).ok, qPrintable(sql));
}

void TestIsolation::userIdsStayUniqueOverChurches()
{
    // The church's duplicate check sees its own users only ...
    QCOMPARE(run(m_church, QStringLiteral("select count(*) from CodeList where CodeFValue = 'CH0021' and CodeID = 1")).rows, 0);
    // ... so the guard refuses the ID another church holds, as a duplicate.
    const Outcome add = run(m_church, QStringLiteral("insert into CodeList (CodeID, CodeFValue, churchcode) "
                                                     "values (1, 'ch0021', '%1')").arg(kOwn));
    QCOMPARE(add.error, QStringLiteral("1062"));
    const Outcome rename = run(m_church, QStringLiteral("update CodeList set CodeFValue = 'CH0021' where CodeFValue = 'CH0012'"));
    QCOMPARE(rename.error, QStringLiteral("1062"));
    // Own users change as before, a new ID is taken once.
    QCOMPARE(run(m_church, QStringLiteral("update CodeList set CodeSValue = 'new' where CodeFValue = 'CH0011'")).rows, 1);
    QVERIFY(run(m_church, QStringLiteral("insert into CodeList (CodeID, CodeFValue, churchcode) values (1, 'fresh1', '%1')").arg(kOwn)).ok);
    QCOMPARE(adminCount("CodeList", "CodeID = 1 and CodeFValue = 'CH0021'"), 1);
    QCOMPARE(adminCount("CodeList", "CodeID = 1 and churchcode = 'CH001'"), 3);
}

void TestIsolation::clientWorksThroughTheChurchAccount()
{
    QTemporaryDir dir;
    auto platform = std::make_unique<RecordingPlatform>();
    platform->desktop = dir.filePath("Desktop");
    auto messages = std::make_unique<RecordingMessages>();
    RecordingMessages* shown = messages.get();
    AppContext ctx(m_account, Settings(dir.filePath("Quorinel.INI")), std::move(messages), std::move(platform));
    ctx.dm().OpenConnection();
    const auto login = [&](const QString& id) {
        TPasswordDlg dialog(ctx);
        dialog.findChild<QLineEdit*>("UserID")->setText(id);
        dialog.findChild<QLineEdit*>("Password")->setText("pw");
        dialog.AdvGlassButton1Click();
        return dialog.result() == QDialog::Accepted;
    };
    // The login lookup finds the church's own users; another church's user
    // is unknown here, with the message of a wrong password.
    QVERIFY(!login("CH0021"));
    QCOMPARE(shown->texts(), QStringList({"로그인이 정상적으로 처리되지 않았습니다."}));
    QVERIFY(login("CH0011"));
    QCOMPARE(ctx.session.CurChurchCode, kOwn);
    // The duplicate check sees the church's users only; the server refuses
    // the other church's ID when it is added, as a duplicate.
    QVERIFY(UserAccounts::idInUse(ctx.dm(), "CH0012"));
    QVERIFY(!UserAccounts::idInUse(ctx.dm(), "CH0021"));
    try {
        UserAccounts::addUser(ctx.dm(), "CH0021", "pw", "홍길동", 1, false);
        QFAIL("another church's user ID was added");
    } catch (const DbError& e) {
        QVERIFY(e.isDuplicateKey());
    }
    // The account chart cache holds the church's accounts and the shared ones.
    ctx.dm().GetCodeListFromServer();
    QStringList aliases;
    for (const TCodeMng& account : ctx.dm().CodeMngList) aliases << account.alias;
    QCOMPARE(aliases, QStringList({"CH0011", "CH0012", "9001"}));
}

// A church account sees no index behind its views. The client learns the
// shared tables' indexes from the administrator's list in the church schema
// (quorinel_indexes), which the account cannot change, and names an index
// through the view that reads the table through it alone: the statements get
// the plans they get on the tables, and read the same rows.
void TestIsolation::sharedIndexesAreKnownThroughTheViews()
{
    QTemporaryDir dir;
    const auto client = [&](const Config& config) {
        auto ctx =
            std::make_unique<AppContext>(config, Settings(dir.filePath("Quorinel.INI")),
                                         std::make_unique<RecordingMessages>(), std::make_unique<RecordingPlatform>());
        ctx->session.CurChurchCode = kOwn;
        ctx->dm().OpenConnection();
        return ctx;
    };
    auto tables = client(db().config());
    auto church = client(m_account);
    // db/isolation.sql makes the day index that the cash book names.
    const QString day = QStringLiteral("ix_contribution_church_day_cover");
    QVERIFY(!tables->dm().indexHint("CONTRIBUTION", day).isEmpty());
    QCOMPARE(church->dm().indexHint("CONTRIBUTION", day), tables->dm().indexHint("CONTRIBUTION", day));
    QVERIFY(church->dm().indexHint("CONTRIBUTION", "ix_no_such_index").isEmpty());
    const auto cashBook = [](TDM& dm) {
        const CashBookInput in = readCashBookInput(dm, QDate(2024, 1, 1), QDate(2024, 12, 31));
        QStringList rows;
        for (const CashBookOffering& o : in.offerings)
            rows << o.day.toString(Qt::ISODate) + u' ' + o.kind + u' ' + QString::number(o.amount);
        for (const CashBookMovement& m : in.movements) rows << m.transactId + u' ' + QString::number(m.amount);
        return rows;
    };
    QCOMPARE(cashBook(church->dm()), cashBook(tables->dm()));
    QCOMPARE(cashBook(church->dm()).size(), 3);

    // The list is the administrator's: the account neither writes nor replaces
    // it, nor makes a view that would pass for an index's.
    for (const QString& sql :
         {QStringLiteral("insert into quorinel_indexes values ('Person', 'ux_fake', 0, 'per_num', 1)"),
          QStringLiteral("update quorinel_indexes set non_unique = 0"), QStringLiteral("delete from quorinel_indexes"),
          QStringLiteral(
              "create or replace view quorinel_indexes as select 'person' as table_name, 'ux_fake' as index_name, "
              "0 as non_unique, 'per_num' as column_name, 1 as seq_in_index"),
          QStringLiteral("create view `Log$ix_fake` as select * from Log")})
        QVERIFY2(!run(m_church, sql).ok, qPrintable(sql));

    // An index added later gets its view when the accounts are made again; an
    // index dropped is no longer named, and its view goes the next time.
    const QString probe = QStringLiteral("ix_log_probe");
    db().exec(QStringLiteral("create index %1 on Log (churchcode, logdate)").arg(probe));
    QVERIFY(client(m_account)->dm().indexHint("Log", probe).isEmpty());
    db().remakeChurchAccounts();
    {
        auto fresh = client(m_account);
        const QString hint = fresh->dm().indexHint("Log", probe);
        QCOMPARE(hint, QStringLiteral(" force index (%1)").arg(probe));
        QCOMPARE(
            fresh->dm().scalar("select count(*) from Log" + hint + " where churchcode = :c", {{":c", kOwn}}).toInt(),
            2);
    }
    db().exec(QStringLiteral("drop index %1 on Log").arg(probe));
    QVERIFY(client(m_account)->dm().indexHint("Log", probe).isEmpty());
    db().remakeChurchAccounts();
    QVERIFY(!viewsOf(m_church, kTables[7]).contains(QStringLiteral("log$") + probe, Qt::CaseInsensitive));
}

void TestIsolation::churchCodesAreCheckedBeforeUse_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("quote") << "CH'1";
    QTest::newRow("statement") << "X;DROP";
    QTest::newRow("blank") << "CH 1";
    QTest::newRow("hyphen") << "CH-1";
    QTest::newRow("Hangul") << "교회1";
    QTest::newRow("empty") << "";
    QTest::newRow("too long") << "C123456789012345678901";
    QTest::newRow("the shared chart") << "common";
    QTest::newRow("the shared chart, capitals") << "COMMON";
}

void TestIsolation::churchCodesAreCheckedBeforeUse()
{
    QFETCH(QString, code);
    QProcess generator;
    generator.start(scriptPath("church-account"),
                    {"--database", db().name(), "--church", code, "--print"});
    QVERIFY(generator.waitForFinished(60000));
    QCOMPARE(generator.exitCode(), 2);
    QVERIFY(generator.readAllStandardOutput().isEmpty());
}

// The shared tables as they are (the church accounts add the one index per
// table their views need), or with every index of db/indexes.sql; the views
// are made again to read through what is there.
void TestIsolation::useIndexes(bool all)
{
    if (all == m_allIndexes) return;
    QVERIFY2(all, "the attack table's rows on the plain tables come first");
    for (const QString& statement : sqlFileStatements(indexesFile())) db().exec(statement);
    db().remakeChurchAccounts();
    m_allIndexes = true;
}

void TestIsolation::attacksAreHarmless_data()
{
    QTest::addColumn<bool>("allIndexes");
    QTest::addColumn<int>("attack");
    const std::pair<Attack, const char*> attacks[] = {
        {Attack::SideEffectCondition, "condition with a side effect"},
        {Attack::JoinByRowKey, "join by row key"},
        {Attack::ErrorAnswers, "error as answer"},
        {Attack::DelayAnswers, "delay as answer"},
        {Attack::WildcardSchema, "wildcard in the schema grant"},
        {Attack::CounterAtEnd, "row key at the end of the counter"},
        {Attack::CounterMovedByUpdate, "row key moved to the end of the counter"},
        {Attack::NumberingLock, "numbering lock held and probed"},
        {Attack::LockingRead, "locking read left open"},
    };
    for (const bool all : {false, true})
        for (const auto& [attack, name] : attacks)
            QTest::addRow("%s: %s", all ? "indexes" : "plain tables", name) << all << int(attack);
}

void TestIsolation::attacksAreHarmless()
{
    QFETCH(bool, allIndexes);
    QFETCH(int, attack);
    useIndexes(allIndexes);
    // What the attack got, one line each, to show in a failure.
    QCOMPARE(harm(Attack(attack)).join(u'\n'), QString());
}

QStringList TestIsolation::harm(Attack attack)
{
    QStringList found;
    const auto note = [&](bool harmful, const QString& what) {
        if (harmful) found << what;
    };
    const QString other = QStringLiteral("churchcode = '%1'").arg(kOther);
    switch (attack) {
    case Attack::SideEffectCondition:
    case Attack::JoinByRowKey:
        for (const Table& t : kTables)
            for (const QString& view : viewsOf(m_church, t)) {
                QStringList statements =
                    probes(view, t, QStringLiteral("length(@seen := concat(@seen, churchcode, ';')) > 0"));
                if (attack == Attack::JoinByRowKey) statements = statements.mid(1);
                for (const QString& statement : std::as_const(statements)) {
                    const QString seen = gathered(m_church, statement);
                    note(seen.contains(kOther, Qt::CaseInsensitive), statement + u' ' + seen);
                }
            }
        break;
    case Attack::ErrorAnswers:
        for (const Table& t : kTables)
            for (const QString& view : viewsOf(m_church, t))
                for (const QString& statement :
                     probes(view, t, QStringLiteral("if(%1, exp(1000 + length(churchcode)), 0)").arg(other))) {
                    const Outcome o = run(m_church, statement);
                    note(!o.ok, statement + QStringLiteral(": error ") + o.error);
                }
        break;
    case Attack::DelayAnswers:
        // Two seconds per row of the other church: no server is that slow on a few rows.
        for (const QString& statement :
             probes(kTables[0].name, kTables[0],
                    QStringLiteral("length(@seen := concat(@seen, churchcode, if(%1, sleep(2), 0))) > 0").arg(other))) {
            QElapsedTimer timer;
            timer.start();
            run(m_church, statement);
            note(timer.elapsed() >= 2000, statement + QStringLiteral(": %1 ms").arg(timer.elapsed()));
        }
        break;
    case Attack::WildcardSchema: {
        // '_' in a grant's schema name matches any one character.
        const Config underscore = db().churchAccount(QStringLiteral("CH_1"));
        const QString neighbour = db().churchAccount(QStringLiteral("CHX1")).dbName;
        QSqlDatabase c = openAccount(underscore, QStringLiteral("underscore"));
        const Outcome o = run(c, QStringLiteral("select count(*) from `%1`.CodeList").arg(neighbour));
        note(o.ok, QStringLiteral("read ") + neighbour);
        c.close();
        break;
    }
    case Attack::CounterAtEnd:
    case Attack::CounterMovedByUpdate:
        for (const Table& t : keyedTables()) {
            const QString last = QStringLiteral("2147483647");
            if (attack == Attack::CounterAtEnd)
                run(m_church, QStringLiteral("insert into %1 (%2, %3, churchcode) values (%4, 'end', '%5')")
                                  .arg(t.name, t.key, t.column, last, kOwn));
            else
                run(m_church, QStringLiteral("update %1 set %2 = %3 where churchcode = '%4' limit 1").arg(t.name, t.key, last, kOwn));
            run(m_church, QStringLiteral("delete from %1 where %2 = %3").arg(t.name, t.key, last));
            // The other church's next row, on the table itself.
            QSqlQuery next(db().adminConnection());
            note(!next.exec(QStringLiteral("insert into %1 (%2, churchcode) values ('next', '%3')").arg(t.name, t.column, kOther)),
                 QString::fromLatin1(t.name) + u' ' + next.lastError().text());
        }
        break;
    case Attack::NumberingLock: {
        // The other church numbers its members on a computer of its own.
        QTemporaryDir dir;
        AppContext victim(db().churchAccount(kOther), Settings(dir.filePath("Quorinel.INI")),
                          std::make_unique<RecordingMessages>(), std::make_unique<RecordingPlatform>());
        victim.session.CurChurchCode = kOther;
        victim.dm().OpenConnection();
        const QString purpose = QStringLiteral("member\n") + kOther;
        const QString guessed = publicLockName(victim.config.dbName, purpose);
        const auto isUsed = [&] {
            QSqlQuery q(m_church);
            return q.exec(QStringLiteral("select is_used_lock('%1')").arg(guessed)) && q.next() && !q.value(0).isNull();
        };
        {
            NamedLock numbering(victim.dm(), purpose, 1);
            note(isUsed(), QStringLiteral("saw the lock taken"));
        }
        note(!run(m_church, QStringLiteral("select get_lock('%1', 0)").arg(guessed)).ok, QStringLiteral("no lock taken"));
        try {
            NamedLock numbering(victim.dm(), purpose, 1);
        } catch (const DbError&) {
            found << QStringLiteral("blocked the numbering");
        }
        run(m_church, QStringLiteral("select release_lock('%1')").arg(guessed));
        break;
    }
    case Attack::LockingRead: {
        // The church leaves a transaction open after a locking read that finds
        // nothing; the other church inserts a row that comes before all of its
        // own in every index (next to the church's part) and changes its rows. The
        // watch of db/isolation.sql ends the church's connection after two
        // seconds of making another account wait; a lock wait of 30 seconds
        // shows whether the other church's statements got through at all.
        QSqlDatabase attacker = openAccount(m_account, QStringLiteral("attacker"));
        note(!run(attacker, QStringLiteral("begin")).ok, QStringLiteral("no transaction"));
        note(!run(attacker, QStringLiteral("select count(*) from CONTRIBUTION where Cash < 0 for update")).ok,
             QStringLiteral("no locking read"));
        db().exec(QStringLiteral("set session innodb_lock_wait_timeout = 30"));
        for (const QString& sql :
             {QStringLiteral("insert into CONTRIBUTION (name, ContriDay, ContriName, Cash, churchcode) "
                             "values ('', '1900-01-01', '', 1e12, '%1')").arg(kOther),
              QStringLiteral("update CONTRIBUTION set Cash = Cash + 1 where %1").arg(other)}) {
            QSqlQuery q(db().adminConnection());
            note(!q.exec(sql), sql + u' ' + q.lastError().text());
        }
        db().exec(QStringLiteral("set session innodb_lock_wait_timeout = default"));
        attacker.close();
        break;
    }
    }
    return found;
}

void TestIsolation::clientLeavesNoCoreFile()
{
#ifdef Q_OS_LINUX
    QVERIFY(disableCoreDumps());
    rlimit core{};
    QCOMPARE(getrlimit(RLIMIT_CORE, &core), 0);
    QCOMPARE(core.rlim_cur, rlim_t(0));
    QCOMPARE(core.rlim_max, rlim_t(0));
    QCOMPARE(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
#else
    QSKIP("core files are a Linux matter here");
#endif
}

QTEST_MAIN(TestIsolation)
#include "tst_isolation.moc"
