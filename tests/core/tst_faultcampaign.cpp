// Every action that writes, with the server failing at each of its statements
// in turn: the connection is cut before the statement arrives, or another
// connection holds the rows so that the statement ends in a lock wait timeout.
// After each failure the tables hold the state before the action or the state
// after it, never a mixture; a state before comes with an error shown to the
// user and no success; and the same client's next action works.
#include <QLineEdit>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QDeadlineTimer>
#include <atomic>
#include <functional>
#include <thread>

#include "FaultProxy.h"
#include "TestSupport.h"
#include "data/FiscalSettings.h"
#include "admin/UnitChangeCashPass.h"
#include "admin/UserAccounts.h"
#include "budget/BudgetStore.h"
#include "budget/Pledges.h"
#include "data/RowChange.h"
#include "expense/AccountChart.h"
#include "expense/ExpenseRows.h"
#include "expense/VoucherNumbers.h"
#include "offering/OfferingStore.h"

namespace {

// Every client logs in as kChurch; kOther is filled with the same rows, and any change to them
// shows up in the snapshot and fails the comparison.
const QString kChurch = QStringLiteral("CH001");
const QString kOther = QStringLiteral("CH002");
// kTerm is the current fiscal period set by the fixture; kLastTerm holds the lines that budget
// carry-over copies into kTerm.
const QString kTerm = QStringLiteral("2024/01 ~ 2024/12");
const QString kLastTerm = QStringLiteral("2023/01 ~ 2023/12");
// The same day as the fixture's offerings and expense movement, so day lists and voucher numbering
// see those rows.
const QDate kDay(2024, 5, 12);

// The tables an action may write; the activity log is left out: its rows are
// written apart from the action and a failed one is ignored by design.
const QStringList kTables = {QStringLiteral("CodeList"), QStringLiteral("Person"), QStringLiteral("PersonRecord"),
                             QStringLiteral("CONTRIBUTION"), QStringLiteral("INOUT_"), QStringLiteral("InOutAccount"),
                             QStringLiteral("BudgetTable")};

// The shared test database, reached directly and never through the relay.
TestDatabase& db() { return TestDatabase::instance(); }

// Inserts one BudgetTable row with a fixed group and empty etc; every value is bound, none is
// pasted into the text.
void budgetLine(int codeId, const QString& church, const QString& term, const QString& alias, const QString& name,
                double amount)
{
    db().exec(QStringLiteral("insert into BudgetTable (CodeID, BudgetAlias, BudgetGroup, BudgetName, AmountMoney, "
                             "etc, BudgetTerm, churchcode) values (:id, :alias, '선교비', :name, :amount, '', :term, "
                             ":church)"),
              {{":id", codeId}, {":alias", alias}, {":name", name}, {":amount", amount}, {":term", term},
               {":church", church}});
}

// Two churches with a little of everything; the second church's rows must
// never change.
void fillChurches()
{
    // Each run starts from the same rows, so a snapshot taken now equals the state before of every
    // other run of the action.
    db().truncateAll();
    for (const QString& church : {kChurch, kOther}) {
        // The second church's user ids get a leading 9, so the two churches' users differ: 1001
        // and 91001.
        const QString prefix = church == kChurch ? QString() : QStringLiteral("9");
        Fixture::user(church, prefix + QStringLiteral("1001"), QStringLiteral("pw1001"), 1);
        Fixture::user(church, prefix + QStringLiteral("2002"), QStringLiteral("pw2002"), 1);
        Fixture::kind(church, QStringLiteral("주일헌금"));
        Fixture::kind(church, QStringLiteral("감사헌금"));
        Fixture::fiscalPeriod(church, kTerm);
        Fixture::member(church, 1, QStringLiteral("홍길동"), QStringLiteral("F1"));
        Fixture::member(church, 2, QStringLiteral("김영희"), QStringLiteral("F2"));
        Fixture::offering(church, 1, QStringLiteral("홍길동"), QStringLiteral("2024-05-12"), QStringLiteral("주일헌금"), 10000);
        Fixture::offering(church, 2, QStringLiteral("김영희"), QStringLiteral("2024-05-12"), QStringLiteral("감사헌금"), 20000);
        Fixture::group(church, QStringLiteral("101"), QStringLiteral("선교비"));
        Fixture::account(church, QStringLiteral("10101"), QStringLiteral("선교비"), QStringLiteral("국내선교"), 1);
        Fixture::account(church, QStringLiteral("10102"), QStringLiteral("선교비"), QStringLiteral("해외선교"), 1);
        Fixture::movement(church, QStringLiteral("2024-05-12-00001"), QStringLiteral("2024-05-12"),
                          QStringLiteral("2024-05-12"), QStringLiteral("10101"), 50000);
        // One current-term line for account 10101, which budget line modify changes.
        budgetLine(FiscalSettings::kExpenseBudget, church, kTerm, QStringLiteral("10101"), QStringLiteral("국내선교"), 100000);
        // Three last-term lines; carry-over replaces the current term's expense lines with these,
        // and 10103 has no account row of its own, which account add creates.
        budgetLine(FiscalSettings::kExpenseBudget, church, kLastTerm, QStringLiteral("10101"), QStringLiteral("국내선교"), 90000);
        budgetLine(FiscalSettings::kExpenseBudget, church, kLastTerm, QStringLiteral("10102"), QStringLiteral("해외선교"), 80000);
        budgetLine(FiscalSettings::kExpenseBudget, church, kLastTerm, QStringLiteral("10103"), QStringLiteral("선교지원"), 70000);
        // An income line with an empty alias, by kind name.
        budgetLine(FiscalSettings::kIncomeBudget, church, kTerm, {}, QStringLiteral("주일헌금"), 500000);
        // One pledge row per church, in the pledge section, for pledge delete to remove.
        db().exec(QStringLiteral("insert into PersonRecord (PersonNo, Ext, TermRecord, Term, jikbunchurch, recsection, "
                                 "churchcode) values (1, '120000', '건축헌금', '2024/01 ~ 2024/12', '', :section, :church)"),
                  {{":section", Pledges::kPledgeSection}, {":church", church}});
    }
}

// Runs the query with :church bound to kChurch; a null result, such as min() over no rows, comes
// back as 0.
int firstKey(const QString& sql) { return db().scalar(sql, {{":church", kChurch}}).toInt(); }

// A client of its own (run on another thread) that changes many rows, then
// row `held` and then row `wanted` in one transaction, and rolls back. It
// publishes its connection id first; returns the first statement that failed.
QString holdThenWait(std::atomic<qint64>& connection, const QString& database, int held, int wanted)
{
    // A fixed connection name, removed at the end once the block has destroyed the connection and
    // query that use it, as Qt requires before removing a connection.
    const QString name = QStringLiteral("deadlock-other");
    QString error;
    {
        // This client talks to the server's socket directly as root, not through the relay, so no
        // fault is applied to it.
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        c.setUserName(QStringLiteral("root"));
        c.setDatabaseName(database);
        c.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + qEnvironmentVariable("QUORINEL_TEST_DB_SOCKET"));
        // On a failed open, error is set and run skips every later statement, so only the first
        // failure is reported.
        if (!c.open()) error = QStringLiteral("second client: ") + c.lastError().text();
        QSqlQuery q(c);
        const auto run = [&](const QString& sql) {
            if (error.isEmpty() && !q.exec(sql)) error = sql + QStringLiteral(": ") + q.lastError().text();
        };
        // The id is published so that waitsForRow can find this client's transaction in the
        // server's transaction list.
        run(QStringLiteral("select connection_id()"));
        if (error.isEmpty() && q.next()) connection = q.value(0).toLongLong();
        run(QStringLiteral("START TRANSACTION"));
        // Changing every Person and CONTRIBUTION row makes this transaction the larger one, so the
        // server picks the other side as the deadlock's victim.
        run(QStringLiteral("update Person set KYOGU = 'x'"));
        run(QStringLiteral("update CONTRIBUTION set anonymous = 1"));
        // Takes the lock on held, then asks for wanted, which the test's own save already holds;
        // here it waits until the victim is rolled back.
        run(QStringLiteral("update CodeList set CodeLevel = 2 where Rec_ID = %1").arg(held));
        run(QStringLiteral("update CodeList set CodeLevel = 2 where Rec_ID = %1").arg(wanted));
        // Nothing this client changed is kept.
        run(QStringLiteral("ROLLBACK"));
        // A negative id ends waitsForRow's loop at once instead of after the full half minute.
        if (!error.isEmpty()) connection = -1;
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

// Whether the connection comes to wait for a row lock within half a minute.
// The server answers from a copy of its transaction list that it renews only
// when nobody has read it for a tenth of a second: reading it more often (as
// a tight poll would) keeps showing the list from before the wait began.
bool waitsForRow(const std::atomic<qint64>& connection)
{
    // Half a minute, after which the wait counts as never begun.
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && connection >= 0) {
        // A quarter second between reads, longer than the tenth of a second after which the server
        // renews its list; qWait also keeps the event loop running.
        QTest::qWait(250);
        // Zero means the other thread has not yet published its id, so there is nothing to look
        // up.
        if (connection > 0 &&
            db().scalar(QStringLiteral("select count(*) from information_schema.innodb_trx "
                                       "where trx_mysql_thread_id = :id and trx_state = 'LOCK WAIT'"),
                        {{":id", connection.load()}})
                    .toInt() > 0)
            return true;
    }
    return false;
}

// Every row of the tables, as sorted text. Password hashes differ on every
// write (their salt): they compare as one value.
QStringList snapshot()
{
    QStringList rows;
    // The admin connection, not a client's, so a fault armed on the relay cannot disturb the
    // snapshot.
    QSqlQuery q(db().adminConnection());
    for (const QString& table : kTables) {
        // A failed read aborts the whole run, since every later comparison would rest on it.
        if (!q.exec(QStringLiteral("select * from `%1`").arg(table))) qFatal("snapshot of %s failed", qPrintable(table));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i) {
                const QVariant v = q.value(i);
                // Null is written as <null>, so it stays apart from an empty string.
                const QString text = v.isNull() ? QStringLiteral("<null>") : v.toString();
                cells << (text.startsWith(QStringLiteral("$argon2")) ? QStringLiteral("<hash>") : text);
            }
            // The table name keeps equal cells of different tables apart, e.g. CodeList:5|x and
            // Person:5|x.
            rows << table + u':' + cells.join(u'|');
        }
    }
    // Sorting makes the order in which the server returns rows irrelevant; two states are equal
    // exactly when the sorted lists are.
    rows.sort();
    return rows;
}

// Rows in `a` that `b` does not have, for the failure report.
QStringList missingFrom(const QStringList& a, const QStringList& b)
{
    QStringList out;
    // A row counts as present if b holds it at least once, so a row doubled in a is not reported
    // when b has one copy.
    for (const QString& row : a)
        if (!b.contains(row)) out << row;
    return out;
}

// True if any recorded message had an error or warning icon; information messages do not count.
bool errorShown(const RecordingMessages& m)
{
    for (const RecordedMessage& shown : m.shown)
        if (shown.icon == MsgIcon::Error || shown.icon == MsgIcon::Warning) return true;
    return false;
}

// An action as its window runs it: the same statements, the same wrappers
// that turn a failure into a message. Returns true when it reported success.
struct WriteAction {
    // Shown in reports and matched by named().
    const char* name;
    std::function<bool(TestContext&)> run;
};

// Used by both expense save and expense modify: account 10102 with 30000, entered by fixture user
// 1001 on kDay.
ExpenseInput expenseInput()
{
    ExpenseInput in;
    in.recordDate = kDay;
    in.expenseDate = kDay;
    in.account = QStringLiteral("10102");
    in.amount = 30000;
    in.department = QStringLiteral("선교부");
    in.memo = QStringLiteral("선교지 방문");
    in.userId = QStringLiteral("1001");
    return in;
}

// Success is what changeRows reports for a change that returns an int.
bool changed(TestContext& t, const std::function<int()>& change) { return changeRows(*t, change, {}); }

std::vector<WriteAction> actions()
{
    // The campaign runs these in this order, each one from freshly filled tables.
    return {
        {"offering save",
         [](TestContext& t) {
             const NewOffering o{QStringLiteral("홍길동"), 1, kDay, QStringLiteral("감사헌금"), 30000, false};
             // Only the insert decides success; the day list read after it mirrors the window, and
             // its result is ignored.
             if (!t->guarded([&] { OfferingStore(t.dm()).insert(o); })) return false;
             t->guarded([&] { OfferingStore(t.dm()).day(kDay, DayListOrder::Entry); });
             return true;
         }},
        {"offering modify",
         [](TestContext& t) {
             // The lowest key of this church's offerings, read again on each run because
             // fillChurches reloads the rows.
             const int id = firstKey(QStringLiteral("select min(REC_ID) from CONTRIBUTION where churchcode = :church"));
             return changed(t, [&] { return OfferingStore(t.dm()).updateKindAndCash(id, QStringLiteral("감사헌금"), 15000); });
         }},
        {"offering delete",
         [](TestContext& t) {
             const int id = firstKey(QStringLiteral("select min(REC_ID) from CONTRIBUTION where churchcode = :church"));
             return changed(t, [&] { return OfferingStore(t.dm()).remove(id); });
         }},
        {"quick registration",
         [](TestContext& t) {
             return t->guarded([&] {
                 PersonStore store(t.dm());
                 // The next number is taken and then used by the insert; the numbering test below
                 // expects a GET_LOCK between them.
                 store.insertQuick({QStringLiteral("이새롬"), kDay, QStringLiteral("1교구"), QStringLiteral("2구역")},
                                   store.nextNumber());
                 // The member cache is reloaded after the insert, as the window does, so these
                 // reads are part of the action's statements.
                 t.dm().LoadMemberCache(0);
             });
         }},
        {"expense save",
         [](TestContext& t) {
             return t->guarded([&] {
                 // The voucher number is produced by insertWithNextVoucher and handed to the
                 // lambda that inserts the row.
                 insertWithNextVoucher(t.dm(), kDay, [&](const QString& voucher) {
                     ExpenseRows::insert(t.dm(), voucher, expenseInput());
                 });
                 // The day list read after the insert is part of the same guarded call, so a
                 // failure there also counts as failure.
                 ExpenseRows::day(t.dm(), kDay);
             });
         }},
        {"expense modify",
         [](TestContext& t) {
             const int pk = firstKey(QStringLiteral("select min(PKID) from INOUT_ where churchcode = :church"));
             return changed(t, [&] { return ExpenseRows::update(t.dm(), pk, expenseInput()); });
         }},
        {"expense delete",
         [](TestContext& t) {
             const int pk = firstKey(QStringLiteral("select min(PKID) from INOUT_ where churchcode = :church"));
             return changed(t, [&] { return ExpenseRows::remove(t.dm(), pk); });
         }},
        {"budget line save",
         [](TestContext& t) {
             return t->guarded([&] {
                 // The current period is read from the code table, where the fixture stored kTerm.
                 BudgetStore::addLine(t.dm(), t.dm().ReadCodeValue(FiscalSettings::kFiscalPeriodCode),
                                      {QStringLiteral("10102"), QStringLiteral("선교비"), QStringLiteral("해외선교"),
                                       60000, QStringLiteral("메모")});
             });
         }},
        {"budget line modify",
         [](TestContext& t) {
             return changed(t, [&] {
                 // All current-period lines of account 10101 get 110000.
                 return BudgetStore::updateLines(t.dm(), t.dm().ReadCodeValue(FiscalSettings::kFiscalPeriodCode),
                                                 QStringLiteral("10101"), 110000, QStringLiteral("증액"));
             });
         }},
        {"income budget save",
         [](TestContext& t) {
             return t->guarded([&] {
                 // Every kind of the church, the two from the fixture, gets 700,000 as text with a
                 // comma, the way the grid passes it.
                 const std::vector<FiscalSettings::Kind> kinds = FiscalSettings::loadKinds(t.dm());
                 std::vector<FiscalSettings::KindBudgetCell> cells;
                 for (const FiscalSettings::Kind& k : kinds)
                     cells.push_back({k.recId, k.name, QStringLiteral("700,000"), true});
                 FiscalSettings::saveIncomeBudget(t.dm(), kTerm, cells);
             });
         }},
        {"budget carry-over",
         [](TestContext& t) {
             return t->guarded([&] {
                 // The three last-term lines replace whatever the current term holds.
                 const auto lines = FiscalSettings::readBudgetLines(t.dm(), FiscalSettings::kExpenseBudget, kLastTerm);
                 FiscalSettings::replaceBudgetLines(t.dm(), FiscalSettings::kExpenseBudget, kTerm, lines);
             });
         }},
        {"pledge save",
         [](TestContext& t) {
             return t->guarded([&] {
                 // A pledge for member 2.
                 Pledges::insertPledge(t.dm(), {2, 240000, QStringLiteral("선교헌금"), kTerm, QStringLiteral("0")});
             });
         }},
        {"pledge delete",
         [](TestContext& t) {
             const int id = firstKey(QStringLiteral("select min(RecNo) from PersonRecord where churchcode = :church"));
             return changed(t, [&] { return Pledges::deletePledge(t.dm(), id); });
         }},
        {"kind add",
         [](TestContext& t) { return t->guarded([&] { FiscalSettings::addKind(t.dm(), QStringLiteral("선교헌금"), true); }); }},
        {"kind delete",
         [](TestContext& t) {
             // The lowest of this church's CodeID 14 rows.
             const int id = firstKey(QStringLiteral("select min(Rec_ID) from CodeList where CodeID = 14 and churchcode = :church"));
             return t->guarded([&] { FiscalSettings::deleteKind(t.dm(), id); });
         }},
        {"account group add",
         [](TestContext& t) {
             return t->guarded([&] { AccountChart::addGroup(t.dm(), QStringLiteral("102"), QStringLiteral("교육비"), {}); });
         }},
        {"account add",
         [](TestContext& t) {
             return t->guarded([&] {
                 // Check and insert share one guarded call; if 10103 is taken nothing is written
                 // and the clean run's after would equal before.
                 if (AccountChart::accountCodeTaken(t.dm(), QStringLiteral("10103"))) return;
                 AccountChart::addAccount(t.dm(), {QStringLiteral("10103"), QStringLiteral("선교비"),
                                                   QStringLiteral("선교지원"), 1, 0, 0, kChurch});
             });
         }},
        {"account modify",
         [](TestContext& t) {
             return changed(t, [&] {
                 return AccountChart::updateAccount(t.dm(), QStringLiteral("10102"), QStringLiteral("해외선교비"), 1, 0, 0);
             });
         }},
        {"account delete",
         [](TestContext& t) { return changed(t, [&] { return AccountChart::deleteAccount(t.dm(), QStringLiteral("10102")); }); }},
        {"user add",
         [](TestContext& t) {
             // added turns true only once addUser has returned, so success means the user was
             // written, whatever guarded returns.
             bool added = false;
             t->guarded([&] {
                 if (UserAccounts::idInUse(t.dm(), QStringLiteral("3003"))) return;
                 UserAccounts::addUser(t.dm(), QStringLiteral("3003"), QStringLiteral("pw3003"),
                                       QStringLiteral("새담당"), 1, false);
                 added = true;
             });
             return added;
         }},
        {"user modify",
         [](TestContext& t) {
             return changed(t, [&] {
                 return UserAccounts::updateUser(t.dm(), QStringLiteral("2002"), QStringLiteral("new2002"),
                                                 QStringLiteral("회계"), 4, false);
             });
         }},
        {"user delete",
         [](TestContext& t) {
             // The CodeList row that holds user 2002.
             const int id = firstKey(QStringLiteral("select Rec_ID from CodeList where CodeID = 1 and "
                                                    "CodeFValue = '2002' and churchcode = :church"));
             return changed(t, [&] { return UserAccounts::deleteUser(t.dm(), id); });
         }},
        {"password change",
         [](TestContext& t) {
             // The session password is set to the text typed into Edit1 below.
             t->session.CurPassword = QStringLiteral("pw1001");
             TFrmChangeCashPass dialog(*t);
             dialog.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("pw1001"));
             dialog.findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QStringLiteral("fresh1001"));
             dialog.findChild<QLineEdit*>(QStringLiteral("Edit3"))->setText(QStringLiteral("fresh1001"));
             // Success is read from the session: it holds fresh1001 only if the dialog completed
             // the change.
             dialog.oxButton1Click();
             return t->session.CurPassword == u"fresh1001";
         }},
    };
}

// Names the statements of a run: a query or prepare by its text, an
// execution by the text of the statement prepared before it.
QStringList labels(const QStringList& statements)
{
    // An execute carries no text, so it is labelled by the last prepared text, simplified and cut
    // to 70 characters: "insert into T values (?)", "execute" gives "insert into T values (?)",
    // "execute: insert into T values (?)".
    QStringList out;
    QString prepared;
    for (const QString& s : statements) {
        if (s != u"execute") prepared = s.simplified().left(70);
        out << (s == u"execute" ? QStringLiteral("execute: ") + prepared : s.simplified().left(70));
    }
    return out;
}

// A linear search by name; an unknown name aborts the test run.
const WriteAction& named(const std::vector<WriteAction>& list, const char* name)
{
    for (const WriteAction& a : list)
        if (qstrcmp(a.name, name) == 0) return a;
    qFatal("no action %s", name);
}

const char* faultName(FaultProxy::Fault f)
{
    // Only the two injected faults are passed here.
    return f == FaultProxy::Fault::CutConnection ? "connection cut" : "lock wait timeout";
}

}  // namespace

class TestFaultCampaign : public QObject {
    Q_OBJECT

    std::unique_ptr<FaultProxy> proxy;

    // A client of the church whose connection runs through the relay.
    std::unique_ptr<TestContext> client(FaultProxy::Fault fault)
    {
        // A fresh client of kChurch whose configuration is rerouted through the relay, then closed
        // and reopened so the new route takes effect.
        auto t = std::make_unique<TestContext>(kChurch);
        t->ctx->config = proxy->route(t->ctx->config);
        t->dm().closeConnection();
        t->dm().OpenConnection();
        // A lock wait ends after a second here instead of the server's 50.
        if (fault == FaultProxy::Fault::LockWaitTimeout)
            t->dm().exec(QStringLiteral("set session innodb_lock_wait_timeout = 1"));
        return t;
    }

private slots:
    void initTestCase()
    {
        // One relay for the whole test case, pointed at the test socket and database and told
        // which tables are watched.
        proxy = std::make_unique<FaultProxy>(qEnvironmentVariable("QUORINEL_TEST_DB_SOCKET"), db().name(), kTables);
    }
    void cleanupTestCase() { proxy.reset(); }

    void everyWriteFailsAtEveryStatement()
    {
        // points counts failure points tried; held counts those that met every rule.
        int points = 0, held = 0;
        QMap<FaultProxy::Fault, int> keptBefore, completed;
        QStringList broken;
        const std::vector<WriteAction> list = actions();
        for (const WriteAction& action : list) {
            // The action without a fault: its statements, and the state after.
            fillChurches();
            const QStringList before = snapshot();
            auto clean = client(FaultProxy::Fault::None);
            // Armed with no fault, the relay only records the statements passed through it.
            proxy->arm();
            const bool cleanOk = action.run(*clean);
            // disarm returns how many statements the clean run sent; that many failure points
            // follow for each fault.
            const int statements = proxy->disarm();
            const QStringList steps = labels(proxy->statements());
            // A clean run must succeed with no error; otherwise the faulted runs would have
            // nothing to be measured against.
            QVERIFY2(cleanOk && !errorShown(*clean->messages),
                     qPrintable(QString::fromLatin1(action.name) + QStringLiteral(": ") + clean->messages->texts().join(u" / ")));
            const QStringList after = snapshot();
            // An action that changes nothing could not tell the state before from the state after.
            QVERIFY2(after != before, action.name);
            // The clean client is closed before any faulted run starts.
            clean.reset();
            int actionHeld = 0;
            for (FaultProxy::Fault fault : {FaultProxy::Fault::CutConnection, FaultProxy::Fault::LockWaitTimeout}) {
                // Each statement in turn: an action of 5 statements gives 10 failure points over
                // the two faults.
                for (int k = 1; k <= statements; ++k) {
                    ++points;
                    fillChurches();
                    auto t = client(fault);
                    // The relay applies the fault at statement k of this run, counting from 1.
                    proxy->arm(fault, k);
                    const bool ok = action.run(*t);
                    proxy->disarm();
                    const QStringList state = snapshot();
                    // e.g. "offering delete, connection cut at statement 3 of 5 (execute: delete
                    // ...)"; steps.value gives an empty label if k is past the list.
                    const QString where = QStringLiteral("%1, %2 at statement %3 of %4 (%5)")
                                              .arg(QString::fromLatin1(action.name), QString::fromLatin1(faultName(fault)))
                                              .arg(k)
                                              .arg(statements)
                                              .arg(steps.value(k - 1));
                    QString m_fault;
                    // Not fired means the run ended before statement k, which fails the point.
                    if (!proxy->fired())
                        m_fault = QStringLiteral("the fault was never applied");
                    else if (state == before && (ok || !errorShown(*t->messages)))
                        m_fault =
                            QStringLiteral("nothing saved, yet no error shown: ") + t->messages->texts().join(u" / ");
                    else if (state != before && state != after)
                        m_fault = QStringLiteral("a mixture: missing ") + missingFrom(after, state).join(u", ") +
                                  QStringLiteral("; extra ") + missingFrom(state, after).join(u", ");
                    // The same client's next action.
                    if (m_fault.isEmpty()) {
                        // Tables reset and messages cleared, the same client runs the action again
                        // and must reach exactly the state after, proving its connection and
                        // session recovered.
                        fillChurches();
                        t->messages->clear();
                        if (!action.run(*t) || snapshot() != after)
                            m_fault = QStringLiteral("the next action failed: ") + t->messages->texts().join(u" / ");
                    }
                    if (!m_fault.isEmpty()) {
                        broken << where + QStringLiteral(": ") + m_fault;
                        // A broken point is reported but not counted, and the campaign goes on so
                        // every broken point appears in one report.
                        continue;
                    }
                    ++held;
                    ++actionHeld;
                    (state == before ? keptBefore : completed)[fault]++;
                }
            }
            // One line per action, e.g. 5 statements give 10 points.
            qInfo("%-20s %2d statements x 2 faults: %2d of %2d held", action.name, statements, actionHeld,
                  2 * statements);
        }
        using F = FaultProxy::Fault;
        qInfo("fault campaign: %d actions, %d failure points, %d held", static_cast<int>(list.size()), points, held);
        qInfo("  connection cut: %d kept the state before with an error shown, %d completed (a statement not yet "
              "begun was sent again on a fresh connection)",
              keptBefore[F::CutConnection], completed[F::CutConnection]);
        qInfo("  lock wait timeout: %d kept the state before with an error shown, %d completed (the statement did "
              "not wait for rows: a read, a named lock or the commit)",
              keptBefore[F::LockWaitTimeout], completed[F::LockWaitTimeout]);
        // The test fails only after all actions ran, listing every broken point.
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u'\n')));
    }

    // A number is read and stored under a named lock of the server, which
    // goes with the connection: when the connection breaks before the insert
    // reaches the server, the insert must not be sent again on a fresh
    // connection, where another client may take the same number.
    void numberingNeverRunsWithoutItsLock_data()
    {
        // The two actions that take a number before inserting.
        QTest::addColumn<QString>("action");
        QTest::newRow("quick registration") << QStringLiteral("quick registration");
        QTest::newRow("expense save") << QStringLiteral("expense save");
    }
    void numberingNeverRunsWithoutItsLock()
    {
        QFETCH(QString, action);
        const WriteAction& a = named(actions(), qPrintable(action));
        fillChurches();
        const QStringList before = snapshot();
        auto clean = client(FaultProxy::Fault::None);
        proxy->arm();
        // A clean run through the relay shows where the insert falls among the statements.
        QVERIFY(a.run(*clean));
        proxy->disarm();
        const QStringList steps = labels(proxy->statements());
        clean.reset();
        qsizetype insert = -1;
        // The index of the first statement that starts with insert, case ignored.
        for (qsizetype i = 0; i < steps.size() && insert < 0; ++i)
            if (steps[i].startsWith(QStringLiteral("insert"), Qt::CaseInsensitive)) insert = i;
        // The insert must not come first, and a GET_LOCK must appear in some statement before it;
        // the steps are printed on failure.
        QVERIFY2(insert > 0 && steps.mid(0, insert).join(u' ').contains(QStringLiteral("GET_LOCK")), qPrintable(steps.join(u'\n')));

        fillChurches();
        auto t = client(FaultProxy::Fault::CutConnection);
        // Statements count from 1, so the insert at index 4 is statement 5.
        proxy->arm(FaultProxy::Fault::CutConnection, static_cast<int>(insert) + 1);
        const bool ok = a.run(*t);
        proxy->disarm();
        QVERIFY(proxy->fired());
        // The cut must end in failure with an error shown, and not in a silent success on a fresh
        // connection.
        QVERIFY2(!ok && errorShown(*t->messages), qPrintable(t->messages->texts().join(u" / ")));
        // Nothing was written: the insert was not sent again.
        QCOMPARE(snapshot(), before);
    }

    // Two saves that lock the same rows in opposite order: the server rolls
    // one back as a deadlock's victim, and that save is run again instead of
    // ending in an error (many clients saving budgets at once meet this).
    void deadlockVictimRunsAgain()
    {
        fillChurches();
        // Two different kind rows of the church, the lowest and highest key.
        const int a = firstKey(QStringLiteral("select min(Rec_ID) from CodeList where CodeID = 14 and churchcode = :church"));
        const int b = firstKey(QStringLiteral("select max(Rec_ID) from CodeList where CodeID = 14 and churchcode = :church"));
        QVERIFY(a != b);
        // Zero until the other client publishes its id; -1 if that client failed.
        std::atomic<qint64> otherConnection = 0;
        QString otherError;
        const QString database = db().name();
        std::thread other;
        TestContext t(kChurch);
        int runs = 0;
        // Sets CodeLevel 1 on one row inside this client's save.
        const auto setLevel = [&t](int id) {
            t.dm().exec(QStringLiteral("update CodeList set CodeLevel = 1 where Rec_ID = :id"), {{":id", id}});
        };
        try {
            // The body may run more than once; runs counts the attempts.
            t.dm().transaction([&] {
                ++runs;
                setLevel(a);
                // Only the first attempt starts the other client; on the second it is already
                // holding or has released the rows.
                if (runs == 1) {
                    // Another client, with more rows changed (so that the
                    // server picks this save as the victim), holds b and waits
                    // for a.
                    other = std::thread(
                        [&] { otherError = holdThenWait(otherConnection, database, b, a); });
                    // Thrown out of the transaction and caught below, failing the test instead of
                    // waiting forever at the next update.
                    if (!waitsForRow(otherConnection)) throw std::runtime_error("the other client never waited for the row");
                }
                // This waits for b, held by the other client, while that client waits for a, held
                // here: the server ends the deadlock by rolling this save back.
                setLevel(b);
            });
        } catch (const std::exception& e) {
            // The thread is joined before failing, since a joinable std::thread destroyed unjoined
            // ends the program.
            other.join();
            QFAIL(e.what());
        }
        other.join();
        QVERIFY2(otherError.isEmpty(), qPrintable(otherError));
        // Two runs: the rolled-back attempt and the one that committed.
        QCOMPARE(runs, 2);
        // Both rows hold 1 from the rerun; the other client's 2s were rolled back.
        QCOMPARE(db().scalar(QStringLiteral("select count(*) from CodeList where Rec_ID in (:a, :b) and CodeLevel = 1"),
                             {{":a", a}, {":b", b}})
                     .toInt(),
                 2);
    }
};

QTEST_MAIN(TestFaultCampaign)
#include "tst_faultcampaign.moc"
