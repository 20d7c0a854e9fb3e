// The expense window driven through its controls: voucher numbers (also with
// two processes saving at once), the sign of the amount, the account search,
// the save checks, the reset boxes, update and delete, the day list views,
// the exports and the way the main window opens it.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <memory>

#include "TestSupport.h"
#include "TwinChurches.h"
#include "WindowDriver.h"
#include "shell/Cash.h"
#include "widgets/NavBar.h"
#include "data/DataModule.h"
#include "expense/CashOut.h"
#include "expense/ExpenseRows.h"
#include "expense/UnitOutDaySum.h"
#include "expense/UnitSelectAccount.h"
#include "expense/VoucherNumbers.h"
#include "widgets/CurrencyEdit.h"

namespace {

// Church code shared by the fixtures, every TestContext and the worker processes. The period and
// twin-church tests store rows under other codes and expect the window to leave them out.
const QString kChurch = QStringLiteral("CH001");
const QString kDay = QStringLiteral("2024-05-12");  // the fixed clock's day
// Exact text the tests compare against when the expense date in DateTimePicker1 is later than the
// record date in DateTimePicker2. It appears both on a blocked save and after a record date
// change.
const QString kDateWarning = QStringLiteral("기록일자가 지출일자보다 이전입니다. 확인 바랍니다.");
// Exact text shown when a save or check finds the code field not resolved to a single account, for
// example after a prefix search or after editing the code.
const QString kCodeWarning = QStringLiteral("계정코드를 확인하시기 바랍니다. 계적코드 입력 후 ENTER를 치십시요.");

using WindowDriver::child;
using WindowDriver::pressEnter;

// A mouse click, as the tests of this window click (not QAbstractButton::click()).
void click(QWidget* w, const char* name) { QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton); }

// Picks the account with this code in the pick dialog as soon as it is shown.
void pickInDialogWhenShown(const QString& alias)
{
    // The loop selects every row whose Alias equals the wanted code, so with duplicates the last
    // match stays current. With no match the current row is left as the dialog had it, and the
    // confirm button is clicked anyway.
    WindowDriver::whenModal<TFrmSelectAccount>([alias](TFrmSelectAccount* dialog) {
        const auto& rows = dialog->rows();
        for (int i = 0; i < static_cast<int>(rows.size()); ++i)
            if (rows[static_cast<size_t>(i)].Alias == alias) dialog->setCurrentRow(i);
        // The dialog's confirm button is looked up by object name, not through the module's child
        // helper.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("suiButton1")), Qt::LeftButton);
    });
}

// One INOUT_ row with both dates turned into ISO text, so tests can compare them directly with
// strings such as kDay.
struct StoredRow {
    QString transactid, transactdate, inoutdate, account, refname, memo, refalias;
    double amount = 0;
};

// Reads through the admin connection, so it sees every church's rows. The order by PKID is
// insertion order, which is why tests index rows[0] as the first booking saved.
QList<StoredRow> storedRows()
{
    QList<StoredRow> out;
    QSqlQuery q(TestDatabase::instance().adminConnection());
    q.exec(QStringLiteral("select transactid, transactdate, inoutdate, inoutaccountid, Refname, RefMemo, Refalias, "
                          "amount from INOUT_ order by PKID"));
    // The brace initialiser follows the field declaration order. Query columns map as
    // inoutaccountid to account, Refname to refname, RefMemo to memo and Refalias to refalias,
    // with amount last.
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toDate().toString(Qt::ISODate),
                    q.value(2).toDate().toString(Qt::ISODate), q.value(3).toString(), q.value(4).toString(),
                    q.value(5).toString(), q.value(6).toString(), q.value(7).toDouble()});
    return out;
}

// Counts rows of all churches, so twin-church data would raise it. The tests that use it store
// rows for kChurch only.
int rowCount() { return TestDatabase::instance().scalar(QStringLiteral("select count(*) from INOUT_")).toInt(); }

// ---------------------------------------------------------------------------
// Second process: a client that saves `count` bookings as soon as the start
// file appears. Arguments: database name, start file, count, user id.

int runVoucherWorker(const QStringList& args)
{
    // app.arguments() keeps the program path at index 0 and the mode switch at 1. The five values
    // therefore sit at indexes 2 to 5 and six entries are needed. A return of 2 marks bad
    // arguments, apart from the 1 used when messages were shown.
    if (args.size() < 6) return 2;
    const Config config = workerConfig(args[2], kChurch);
    // The settings file lives in a private temporary directory that disappears when the worker
    // returns. The two workers never share or keep one.
    QTemporaryDir dir;
    auto messages = std::make_unique<RecordingMessages>();
    // The raw pointer is taken before ownership moves into the context, so the messages shown
    // during the saves can still be read at the end.
    RecordingMessages* recorded = messages.get();
    AppContext ctx(config, Settings(dir.filePath(QStringLiteral("Quorinel.INI"))), std::move(messages),
                   std::make_unique<RecordingPlatform>());
    // The fixed clock gives the same day as kDay. Every voucher the worker saves therefore starts
    // with the prefix the parent test checks.
    ctx.clock = [] { return QDateTime(QDate(2024, 5, 12), QTime(10, 30)); };
    ctx.session.CurChurchCode = kChurch;
    ctx.session.CurUserLevel = 1;
    // Each worker runs as its own user. The parent groups the stored rows by Refalias, which the
    // first voucher test shows holds the saving client's user id.
    ctx.session.CurUserID = args[5];
    ctx.dm().OpenConnection();

    // The window is built and the account resolved before announcing readiness, so the slow setup
    // never overlaps the timed saves.
    TFrmCash_Out window(ctx);
    window.show();
    auto* code = window.findChild<QLineEdit*>(QStringLiteral("suiEdit3"));
    code->setText(QStringLiteral("1001"));
    // The code is set with setText and searched through AccountSearch directly, not by key events.
    // The worker does not depend on focus or an active window.
    window.AccountSearch();
    // The parent blocks until it reads this line from each worker. Only then does it create the
    // start file, so both workers begin saving from the same point.
    QTextStream out(stdout);
    out << "ready\n";
    out.flush();

    const QString startFile = args[3];
    while (!QFile::exists(startFile)) QThread::msleep(2);
    const int count = args[4].toInt();
    int retries = 0;
    auto* amount = window.findChild<QLineEdit*>(QStringLiteral("CEdit1"));
    auto* memo = window.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    // Save i uses the amount 1000+i and the memo "<user>-<i>". For user 7002 the fourth save is
    // 1003 with memo "7002-3". lastSaveRetries is read right after each save and added up.
    for (int i = 0; i < count; ++i) {
        amount->setText(QString::number(1000 + i));
        memo->setText(args[5] + u'-' + QString::number(i));
        window.BitBtn3Click();
        retries += window.lastSaveRetries();
    }
    // Any message shown during the saves goes to stderr. A non-zero exit lets the parent's
    // QVERIFY2 print it.
    for (const RecordedMessage& m : recorded->shown) QTextStream(stderr) << "message: " << m.text << '\n';
    // The retry total goes to stdout after the ready line. The parent logs it with qInfo but does
    // not test it.
    out << "retries " << retries << '\n';
    return recorded->shown.isEmpty() ? 0 : 1;
}

}  // namespace

// Each test starts from a truncated database with the same accounts and departments, its own
// TestContext t and a freshly opened window w. cleanup tears both down again.
class TestCashOut : public QObject {
    Q_OBJECT

private:
    // Owns the context the window was built from. It must outlive w, which is why cleanup and the
    // tests that rebuild delete the window first.
    std::unique_ptr<TestContext> t;
    // A QPointer, so a window destroyed on close or deleted by a test reads as null instead of
    // dangling. Deleting null in cleanup does nothing.
    QPointer<TFrmCash_Out> w;

    // WA_DeleteOnClose makes closing the window destroy it. Waiting for activation lets QTest key
    // and mouse events reach it; failure only warns and the test goes on.
    TFrmCash_Out* openWindow(TestContext& context)
    {
        auto* window = new TFrmCash_Out(*context);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window)) qWarning("window not active");
        return window;
    }
    // These helpers look children up by object name under the current w, so they follow a window
    // that a test has rebuilt.
    QLineEdit* edit(const char* name) { return child<QLineEdit>(w, name); }
    CurrencyEdit* amountBox(const char* name) { return child<CurrencyEdit>(w, name); }
    QDateEdit* picker(const char* name) { return child<QDateEdit>(w, name); }
    QCheckBox* box(const char* name) { return child<QCheckBox>(w, name); }
    QTableWidget* dayList() { return child<QTableWidget>(w, "DBAdvStringGrid1"); }

    // Types a code and presses Enter in the code field.
    void searchCode(const QString& code)
    {
        // Clearing first makes the typed code replace any earlier code instead of being appended
        // to it.
        edit("suiEdit3")->clear();
        QTest::keyClicks(edit("suiEdit3"), code);
        pressEnter(edit("suiEdit3"));
    }
    // The dialog handler is registered before the click that opens the dialog, so the pick happens
    // while that click is still being handled.
    void pickByDialog(const QString& alias)
    {
        edit("suiEdit3")->clear();
        pickInDialogWhenShown(alias);
        click(w, "suiButton1");
    }
    // Focus comes before clear and typing. The box then receives real keystrokes on its plain
    // number form, the one shown while it has focus, as the debit-enter test shows.
    void typeAmount(const char* name, const QString& digits)
    {
        CurrencyEdit* e = amountBox(name);
        e->setFocus();
        e->clear();
        QTest::keyClicks(e, digits);
    }

private slots:
    // The whole suite requires the named Korean font family to be installed. Fixed rendering
    // matters most to the screenshot test.
    void initTestCase()
    {
        QVERIFY(QFontDatabase::families(QFontDatabase::Korean).contains(QStringLiteral("NanumGothic")));
    }

    // Account kind is the final Fixture::account argument. The tests treat the accounts with 1
    // (1001, 1101, 1102) as expenses and 2001 with 0 as income. 9001 belongs to a church code
    // other than kChurch.
    void init()
    {
        TestDatabase::instance().truncateAll();
        Fixture::account(kChurch, QStringLiteral("1001"), QStringLiteral("선교"), QStringLiteral("선교비"), 1);
        Fixture::account(kChurch, QStringLiteral("1101"), QStringLiteral("관리"), QStringLiteral("전기료"), 1);
        Fixture::account(kChurch, QStringLiteral("1102"), QStringLiteral("관리"), QStringLiteral("수도료"), 1);
        Fixture::account(kChurch, QStringLiteral("2001"), QStringLiteral("수입"), QStringLiteral("이자수입"), 0);
        Fixture::account(QStringLiteral("common"), QStringLiteral("9001"), QStringLiteral("공통"),
                         QStringLiteral("대체"), 2);
        // Two department rows under code list 10 for this church. The department combo later shows
        // them in insert order as its only two items.
        for (const char* dept : {"재정부", "선교부"})
            TestDatabase::instance().exec(
                QStringLiteral("insert into CodeList (CodeID, CodeSValue, churchcode) values (10, :d, :c)"),
                {{":d", QString::fromUtf8(dept)}, {":c", kChurch}});
        t = std::make_unique<TestContext>(kChurch, 1);
        // The code list is fetched before the window opens, so the window finds both departments
        // when it is built.
        t->dm().GetCodeListFromServer();
        w = openWindow(*t);
    }

    void cleanup()
    {
        // The window was built from the context, so it is destroyed before the context is reset.
        delete w.data();
        t.reset();
    }

    // --- voucher numbers ----------------------------------------------------

    void voucherText_data()
    {
        // Each row pairs a stored voucher text with the sequence sequenceOf should read from it,
        // or -1 when it should read none.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("sequence");  // -1: unreadable
        QTest::newRow("first") << "2004-08-12-00001" << 1;
        QTest::newRow("largest") << "2004-08-12-99999" << 99999;
        QTest::newRow("letters") << "2004-08-12-0000A" << -1;
        QTest::newRow("too short") << "2004-08-12" << -1;
    }
    // sequenceOf yields no value for a letter in the five-digit part or a missing part, and
    // value_or turns that into -1. number pads to five digits: sequence 123 on 2004-08-12 gives
    // "2004-08-12-00123".
    void voucherText()
    {
        QFETCH(QString, stored);
        QFETCH(int, sequence);
        const std::optional<int> seq = Voucher::sequenceOf(stored);
        QCOMPARE(seq.value_or(-1), sequence);
        QCOMPARE(Voucher::number(QDate(2004, 8, 12), 1), QStringLiteral("2004-08-12-00001"));
        QCOMPARE(Voucher::number(QDate(2004, 8, 12), 123), QStringLiteral("2004-08-12-00123"));
    }

    // The shown number is computed once when the window opens and is not refreshed by another
    // client's save. The number stored is computed at save time: the other client takes 00001,
    // this save gets 00002, and the field then shows 00003.
    void firstVoucherThenNextAfterAnotherClient()
    {
        QCOMPARE(edit("suiEdit1")->text(), kDay + QStringLiteral("-00001"));
        // Another client, with its own window, saves first.
        TestContext other(kChurch, 1, QStringLiteral("2002"));
        // The second window has its own context with user id 2002, so the two bookings can be told
        // apart by Refalias.
        QPointer<TFrmCash_Out> otherWindow = openWindow(other);
        auto* otherCode = otherWindow->findChild<QLineEdit*>(QStringLiteral("suiEdit3"));
        otherCode->setText(QStringLiteral("1001"));
        pressEnter(otherCode);
        click(otherWindow, "BitBtn3");
        // The other window is deleted before its context, declared earlier in this scope, goes out
        // of scope.
        delete otherWindow.data();
        QCOMPARE(edit("suiEdit1")->text(), kDay + QStringLiteral("-00001"));  // still shows what it computed

        searchCode(QStringLiteral("1001"));
        typeAmount("CEdit1", QStringLiteral("7000"));
        click(w, "BitBtn3");
        const QList<StoredRow> rows = storedRows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].transactid, kDay + QStringLiteral("-00001"));
        QCOMPARE(rows[0].refalias, QStringLiteral("2002"));
        QCOMPARE(rows[1].transactid, kDay + QStringLiteral("-00002"));
        QCOMPARE(rows[1].refalias, QStringLiteral("1001"));
        // After a successful save the field shows the next free number, one past the highest
        // stored for the day.
        QCOMPARE(edit("suiEdit1")->text(), kDay + QStringLiteral("-00003"));
        QVERIFY(t->messages->shown.isEmpty());
    }

    // The lambda runs once for each attempt with the voucher just computed. On the first attempt
    // it stores a fixture row under that same number before the real insert. The test expects the
    // key to reject 00001, one retry, and 00002 on the second attempt, leaving the fixture row and
    // the booking.
    void numberTakenBetweenReadAndInsertIsSkipped()
    {
        // Where the table has the optional unique key, a client that does not
        // take the lock may store the number this save has just computed.
        const ScopedIndex key("INOUT_", "ux_inout_church_transact", "churchcode, transactid", true);
        bool raced = false;
        const VoucherInsertResult r = insertWithNextVoucher(t->dm(), QDate(2024, 5, 12), [&](const QString& voucher) {
            // The flag makes the conflicting row appear once only, so the retry's own insert finds
            // its number free.
            if (!raced) {
                raced = true;
                Fixture::movement(kChurch, voucher, kDay, kDay, QStringLiteral("1001"), 1);
            }
            ExpenseRows::insert(t->dm(), voucher,
                                {QDate(2024, 5, 12), QDate(2024, 5, 12), QStringLiteral("1001"), 5, {}, {}, {}});
        });
        QCOMPARE(r.voucher, kDay + QStringLiteral("-00002"));
        QCOMPARE(r.retries, 1);
        QCOMPARE(rowCount(), 2);
    }

    // The highest number for the day has a letter in its sequence, so no next number can be
    // computed. The test expects one error message naming that text, no new row (the count stays
    // at the fixture's 1), and the entered amount kept for another try.
    void unreadableHighestNumberFailsTheSave()
    {
        Fixture::movement(kChurch, kDay + QStringLiteral("-0000X"), kDay, kDay, QStringLiteral("1001"), 1);
        searchCode(QStringLiteral("1001"));
        typeAmount("CEdit1", QStringLiteral("5000"));
        // Messages from opening and searching are dropped, so the count checks only what the save
        // shows.
        t->messages->clear();
        click(w, "BitBtn3");
        QCOMPARE(rowCount(), 1);
        QCOMPARE(t->messages->shown.size(), 1);
        QCOMPARE(t->messages->shown[0].icon, MsgIcon::Error);
        QVERIFY(t->messages->last().contains(QStringLiteral("0000X")));
        QCOMPARE(amountBox("CEdit1")->value(), 5000.0);  // the entry keeps its values
    }

    // The test runs two copies of this executable in worker mode against the same database, 25
    // saves each. It checks that the 50 stored numbers are exactly 1 to 50 and rise within each
    // user's rows.
    void twoProcessesSaveConcurrently()
    {
        QTemporaryDir dir;
        const QString startFile = dir.filePath(QStringLiteral("go"));
        const int perWorker = 25;
        QProcess a, b;
        // Each worker gets the same database name and start file but its own user id, which is
        // later read back from Refalias.
        for (auto [process, user] : {std::pair{&a, "7001"}, std::pair{&b, "7002"}}) {
            process->start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--voucher-worker"), TestDatabase::instance().name(), startFile,
                            QString::number(perWorker), QString::fromLatin1(user)});
            QVERIFY(process->waitForStarted());
        }
        for (QProcess* p : {&a, &b}) {
            while (!p->canReadLine()) QVERIFY2(p->waitForReadyRead(30000), p->readAllStandardError().constData());
            QCOMPARE(p->readLine().trimmed(), QByteArray("ready"));
        }
        // The temporary QFile creates the empty file and closes it at once. Its existence is the
        // signal both waiting workers poll for.
        QFile(startFile).open(QIODevice::WriteOnly);
        for (QProcess* p : {&a, &b}) {
            // Up to 180 s per worker for 25 saves each, run under contention.
            QVERIFY(p->waitForFinished(180000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
            qInfo("%s", p->readAllStandardOutput().trimmed().constData());
        }

        // Every row must carry the fixed day's prefix. Sequences are gathered in PKID order to
        // check order per user and coverage overall.
        const QList<StoredRow> rows = storedRows();
        QCOMPARE(rows.size(), 2 * perWorker);
        QSet<int> sequences;
        QHash<QString, int> lastOfUser;
        for (const StoredRow& r : rows) {
            QVERIFY(r.transactid.startsWith(kDay + u'-'));
            const int seq = Voucher::sequenceOf(r.transactid).value_or(-1);
            sequences.insert(seq);
            // The default of 0 means a user's first sequence must be at least 1. This also rejects
            // the -1 of an unreadable number.
            QVERIFY2(seq > lastOfUser.value(r.refalias, 0), "each client's numbers rise");
            lastOfUser[r.refalias] = seq;
        }
        // 50 rows giving 50 distinct sequences means no number was stored twice. The next loop
        // adds that none of 1 to 50 was skipped.
        QCOMPARE(sequences.size(), 2 * perWorker);  // distinct
        for (int s = 1; s <= 2 * perWorker; ++s) QVERIFY2(sequences.contains(s), "consecutive from 1");
    }

    // --- the sign of the amount ----------------------------------------------

    void signedAmount_data()
    {
        // Each row names how the account is resolved (dialog or typed code), which amount box
        // takes the entry, and the signed amount that should be stored. Income in CEdit2 is stored
        // negated, for example 50000 as -50000. The last two rows first pick an account of the
        // other kind.
        QTest::addColumn<QString>("firstPick");  // account picked in the dialog before, or empty
        QTest::addColumn<bool>("byDialog");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("amountBox");
        QTest::addColumn<double>("stored");
        QTest::newRow("income by dialog, credit") << "" << true << "2001" << "CEdit2" << -50000.0;
        QTest::newRow("expense by dialog, debit") << "" << true << "1001" << "CEdit1" << 50000.0;
        QTest::newRow("income by code, credit") << "" << false << "2001" << "CEdit2" << -50000.0;
        QTest::newRow("expense by code, debit") << "" << false << "1001" << "CEdit1" << 50000.0;
        QTest::newRow("expense by code after an income pick") << "2001" << false << "1001" << "CEdit1" << 50000.0;
        QTest::newRow("income by code after an expense pick") << "1001" << false << "2001" << "CEdit2" << -50000.0;
    }
    // After resolving, the code field must show the code, the name field must be filled, and the
    // box for that kind must be enabled and focused. Typing 50000 there and saving stores one row
    // with the expected sign.
    void signedAmount()
    {
        QFETCH(QString, firstPick);
        QFETCH(bool, byDialog);
        QFETCH(QString, code);
        QFETCH(QString, amountBox);
        QFETCH(double, stored);
        // The first pick leaves the window in the other kind's state, so a later search has to
        // switch the enabled box back.
        if (!firstPick.isEmpty()) pickByDialog(firstPick);
        if (byDialog) pickByDialog(code);
        else searchCode(code);
        QCOMPARE(edit("suiEdit3")->text(), code);
        QVERIFY(!edit("editsecond")->text().isEmpty());
        // this-> is needed because the fetched QString named amountBox hides the helper method of
        // the same name.
        CurrencyEdit* target = this->amountBox(amountBox.toLatin1().constData());
        QVERIFY(target->isEnabled());
        QCOMPARE(w->focusWidget(), target);
        typeAmount(amountBox.toLatin1().constData(), QStringLiteral("50000"));
        click(w, "BitBtn3");
        const QList<StoredRow> rows = storedRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].account, code);
        QCOMPARE(rows[0].amount, stored);
    }

    // Enter in the debit box copies its value into the credit box and moves focus to the memo.
    // Without focus the box shows the formatted won text; with focus it shows the bare digits.
    void debitEnterCopiesIntoCredit()
    {
        searchCode(QStringLiteral("1001"));
        typeAmount("CEdit1", QStringLiteral("12000"));
        pressEnter(amountBox("CEdit1"));
        QCOMPARE(amountBox("CEdit2")->value(), 12000.0);
        QCOMPARE(QApplication::focusWidget(), edit("Edit1"));
        QCOMPARE(amountBox("CEdit1")->text(), QStringLiteral("₩12,000"));
        amountBox("CEdit1")->setFocus();  // typing works on the plain number
        QCOMPARE(amountBox("CEdit1")->text(), QStringLiteral("12000"));
    }

    // The dialog is closed with its second button. The cleared code stays empty and the name from
    // the earlier 1001 search is kept. QDialog as the type matches whatever dialog opens.
    void closingThePickDialogChangesNothing()
    {
        searchCode(QStringLiteral("1001"));
        edit("suiEdit3")->clear();
        WindowDriver::whenModal<QDialog>([](QDialog* dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("suiButton2")), Qt::LeftButton);
        });
        click(w, "suiButton1");
        QCOMPARE(edit("suiEdit3")->text(), QString());
        QCOMPARE(edit("editsecond")->text(), QStringLiteral("선교비"));
    }

    // --- search and save checks ------------------------------------------------

    void codeWithSeveralAccountsFillsNoName_data()
    {
        // The empty row checks a plain prefix search. The other row checks that names left over
        // from an earlier account are also cleared.
        QTest::addColumn<QString>("before");  // account found before typing the shared prefix
        QTest::newRow("empty entry") << "";
        QTest::newRow("after another account") << "1001";
    }
    // 110 is a prefix of both 1101 and 1102. No single account is found, both name fields stay
    // empty, and the save is refused with the code warning and no row.
    void codeWithSeveralAccountsFillsNoName()
    {
        QFETCH(QString, before);
        if (!before.isEmpty()) searchCode(before);
        searchCode(QStringLiteral("110"));  // 1101 and 1102
        QCOMPARE(edit("editfirst")->text(), QString());
        QCOMPARE(edit("editsecond")->text(), QString());
        typeAmount("CEdit1", QStringLiteral("1000"));
        click(w, "BitBtn3");
        QCOMPARE(t->messages->last(), kCodeWarning);
        QCOMPARE(rowCount(), 0);
    }

    // The account grid shows only the searched account's rows, so 2001's row is left out. Column 4
    // shows the amount with a thousands separator (3000 as "3,000") and column 5 shows the memo.
    void codeSearchShowsTheAccountsRows()
    {
        Fixture::movement(kChurch, QStringLiteral("2024-05-01-00001"), QStringLiteral("2024-05-01"),
                          QStringLiteral("2024-05-01"), QStringLiteral("1001"), 3000, QStringLiteral("지난달"));
        Fixture::movement(kChurch, QStringLiteral("2024-05-01-00002"), QStringLiteral("2024-05-01"),
                          QStringLiteral("2024-05-01"), QStringLiteral("2001"), -100);
        searchCode(QStringLiteral("1001"));
        QCOMPARE(edit("editfirst")->text(), QStringLiteral("선교"));
        QCOMPARE(edit("editsecond")->text(), QStringLiteral("선교비"));
        auto* rows = child<QTableWidget>(w, "DBAdvStringGrid2");
        QCOMPARE(rows->rowCount(), 1);
        QCOMPARE(rows->item(0, 0)->text(), QStringLiteral("2024-05-01-00001"));
        QCOMPARE(rows->item(0, 3)->text(), QStringLiteral("재정부"));
        QCOMPARE(rows->item(0, 4)->text(), QStringLiteral("3,000"));
        QCOMPARE(rows->item(0, 5)->text(), QStringLiteral("지난달"));
    }

    // One Backspace in the resolved code clears the name, so the save needs a fresh search and is
    // refused.
    void editingTheCodeAsksForANewSearch()
    {
        searchCode(QStringLiteral("2001"));
        QTest::keyClick(edit("suiEdit3"), Qt::Key_Backspace);
        QCOMPARE(edit("editsecond")->text(), QString());
        click(w, "BitBtn3");
        QCOMPARE(t->messages->last(), kCodeWarning);
        QCOMPARE(rowCount(), 0);
    }

    // The expense date 13th is after the record date 12th, so only the date warning appears and
    // nothing is stored. The same day passes, so the check is strictly later-than.
    void expenseDateAfterRecordDateBlocksTheSave()
    {
        searchCode(QStringLiteral("1001"));
        typeAmount("CEdit1", QStringLiteral("5000"));
        picker("DateTimePicker1")->setDate(QDate(2024, 5, 13));
        click(w, "BitBtn3");
        QCOMPARE(t->messages->texts(), QStringList{kDateWarning});
        QCOMPARE(rowCount(), 0);
        // the same day is allowed
        picker("DateTimePicker1")->setDate(QDate(2024, 5, 12));
        click(w, "BitBtn3");
        QCOMPARE(rowCount(), 1);
    }

    // Moving the record date to the 10th reloads everything for that day. One row exists there, so
    // the next number is 00002, the count is 1 and the total is 4000. The expense date is still
    // the 12th, which raises the date warning.
    void recordDateChangeReloadsAndWarns()
    {
        Fixture::movement(kChurch, QStringLiteral("2024-05-10-00001"), QStringLiteral("2024-05-10"),
                          QStringLiteral("2024-05-10"), QStringLiteral("1001"), 4000);
        box("CheckBox2")->setChecked(true);  // a reset to today must not undo the user's own change
        picker("DateTimePicker2")->setDate(QDate(2024, 5, 10));
        QCOMPARE(picker("DateTimePicker2")->date(), QDate(2024, 5, 10));
        QCOMPARE(edit("suiEdit1")->text(), QStringLiteral("2024-05-10-00002"));
        QCOMPARE(dayList()->rowCount(), 1);
        QCOMPARE(edit("Edit5")->text(), QStringLiteral("1"));
        QCOMPARE(amountBox("Edit3")->value(), 4000.0);
        QCOMPARE(t->messages->texts(), QStringList{kDateWarning});  // expense date 12th is after the 10th
    }

    // With no rows on the record date, the count shows "0", the total is 0 in won format, and the
    // unit label is the won label.
    void emptyRecordDateShowsZeroAndZero()
    {
        QCOMPARE(dayList()->rowCount(), 0);
        QCOMPARE(edit("Edit5")->text(), QStringLiteral("0"));
        QCOMPARE(amountBox("Edit3")->value(), 0.0);
        QCOMPARE(amountBox("Edit3")->text(), QStringLiteral("₩0"));
        QCOMPARE(child<QLabel>(w, "Label1")->text(), QStringLiteral("원"));
    }

    // DollarMode is set before the window is rebuilt and the row is stored before it opens, so the
    // totals are read with dollar formatting. 12.5 shows as "$12.50" in the total box but as
    // "12.5" in the day list.
    void dollarModeFormatsTheBoxes()
    {
        delete w.data();
        t->ctx->session.DollarMode = true;
        Fixture::movement(kChurch, kDay + QStringLiteral("-00001"), kDay, kDay, QStringLiteral("1001"), 12.5);
        w = openWindow(*t);
        QCOMPARE(amountBox("Edit3")->text(), QStringLiteral("$12.50"));
        QCOMPARE(child<QLabel>(w, "Label1")->text(), QStringLiteral("$"));
        QCOMPARE(dayList()->item(0, 4)->text(), QStringLiteral("12.5"));
    }

    // --- reset boxes -----------------------------------------------------------

    void resetBoxesStartAsDesigned()
    {
        // These five boxes start unchecked, and the next three start checked.
        for (const char* name : {"CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5", "CheckBox8"})
            QVERIFY2(!box(name)->isChecked(), name);
        for (const char* name : {"CheckBox6", "CheckBox7", "CheckBox9"}) QVERIFY2(box(name)->isChecked(), name);
        // The combo starts with text that is not one of its two items. The credit box and the
        // update button start disabled, and Label4 exists but is hidden.
        QCOMPARE(child<QComboBox>(w, "suiPart")->currentText(), QStringLiteral("지출부서설정"));
        QVERIFY(!amountBox("CEdit2")->isEnabled());
        QVERIFY(!child<QPushButton>(w, "BitBtn7")->isEnabled());
        QCOMPARE(child<QLabel>(w, "Label4")->text(), QStringLiteral("inouttype"));
        QVERIFY(!child<QLabel>(w, "Label4")->isVisibleTo(w));
    }

    void saveResetsOnlyTheCheckedFields_data()
    {
        QTest::addColumn<bool>("allOn");
        QTest::newRow("initial boxes") << false;
        QTest::newRow("every box") << true;
    }
    // The entry is 11th record date, 10th expense date, second department, 1001, 5000 and a memo.
    // Amounts and memo are always cleared after the save. With every box on, the dates return to
    // the clock day and code, name and department are cleared; with the initial boxes they stay.
    // Focus always returns to the code field.
    void saveResetsOnlyTheCheckedFields()
    {
        QFETCH(bool, allOn);
        if (allOn)
            for (const char* name : {"CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5", "CheckBox8"})
                box(name)->setChecked(true);
        picker("DateTimePicker2")->setDate(QDate(2024, 5, 11));
        picker("DateTimePicker1")->setDate(QDate(2024, 5, 10));
        // Moving the record date to the 11th while the expense date was still the 12th shows the
        // date warning. Clearing here leaves the later emptiness check to the save alone.
        t->messages->clear();
        auto* part = child<QComboBox>(w, "suiPart");
        part->setCurrentIndex(1);
        searchCode(QStringLiteral("1001"));
        typeAmount("CEdit1", QStringLiteral("5000"));
        pressEnter(amountBox("CEdit1"));
        typeText(edit("Edit1"), QStringLiteral("꽃 구입"));
        click(w, "BitBtn3");
        QVERIFY2(t->messages->shown.isEmpty(), qPrintable(t->messages->last()));

        const QList<StoredRow> rows = storedRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].transactdate, QStringLiteral("2024-05-11"));
        QCOMPARE(rows[0].inoutdate, QStringLiteral("2024-05-10"));
        QCOMPARE(rows[0].refname, QStringLiteral("선교부"));
        QCOMPARE(rows[0].memo, QStringLiteral("꽃 구입"));
        QCOMPARE(rows[0].amount, 5000.0);

        QCOMPARE(amountBox("CEdit1")->text(), QString());
        QCOMPARE(amountBox("CEdit2")->text(), QString());
        QCOMPARE(edit("Edit1")->text(), QString());
        // With every box on, both dates return to the fixed clock's 12th. Otherwise the record
        // date stays the 11th and the expense date the 10th.
        QCOMPARE(picker("DateTimePicker2")->date(), allOn ? QDate(2024, 5, 12) : QDate(2024, 5, 11));
        QCOMPARE(picker("DateTimePicker1")->date(), allOn ? QDate(2024, 5, 12) : QDate(2024, 5, 10));
        QCOMPARE(edit("suiEdit3")->text(), allOn ? QString() : QStringLiteral("1001"));
        QCOMPARE(edit("editsecond")->text(), allOn ? QString() : QStringLiteral("선교비"));
        QCOMPARE(part->currentText(), allOn ? QString() : QStringLiteral("선교부"));
        // the number, list and totals describe the record date shown
        const QString shownDay = allOn ? kDay : QStringLiteral("2024-05-11");
        // The number follows the record date shown. The 12th has no rows, so it shows 00001. The
        // 11th now holds the saved row, so it shows 00002 and a count of 1.
        QCOMPARE(edit("suiEdit1")->text(), shownDay + (allOn ? QStringLiteral("-00001") : QStringLiteral("-00002")));
        QCOMPARE(edit("Edit5")->text(), allOn ? QStringLiteral("0") : QStringLiteral("1"));
        QCOMPARE(QApplication::focusWidget(), edit("suiEdit3"));
    }

    // The two department items keep their insert order. Saving without touching the combo stores
    // its initial text as Refname. An empty amount is stored as 0, and the user id goes to
    // Refalias.
    void departmentInitialTextIsStoredWhenUntouched()
    {
        auto* part = child<QComboBox>(w, "suiPart");
        QCOMPARE(part->count(), 2);
        QCOMPARE(part->itemText(0), QStringLiteral("재정부"));
        QCOMPARE(part->itemText(1), QStringLiteral("선교부"));
        searchCode(QStringLiteral("1001"));
        click(w, "BitBtn3");  // an amount of 0 is allowed
        const QList<StoredRow> rows = storedRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].refname, QStringLiteral("지출부서설정"));
        QCOMPARE(rows[0].amount, 0.0);
        QCOMPARE(rows[0].refalias, QStringLiteral("1001"));
    }

    // Text typed into the editable combo is not added as an item. Enter moves focus on to the code
    // field.
    void departmentEnterMovesToTheCode()
    {
        auto* part = child<QComboBox>(w, "suiPart");
        part->setFocus();
        typeText(part->lineEdit(), QStringLiteral("교육부"));
        pressEnter(part->lineEdit());
        QCOMPARE(part->count(), 2);  // free text is not added to the list
        QCOMPARE(QApplication::focusWidget(), edit("suiEdit3"));
    }

    // --- row selection, update, delete -----------------------------------------

    void selectingARowLoadsItAndLocksNumberAndDates()
    {
        // Income row on the record day with the expense date 9th, amount -3000 and a memo. Loading
        // the day list shows the account name in column 3.
        Fixture::movement(kChurch, kDay + QStringLiteral("-00001"), kDay, QStringLiteral("2024-05-09"),
                          QStringLiteral("2001"), -3000, QStringLiteral("이자"));
        click(w, "BitBtn1");
        QCOMPARE(dayList()->rowCount(), 1);
        QCOMPARE(dayList()->item(0, 3)->text(), QStringLiteral("이자수입"));
        // The current cell is set before the mouse click at the centre of the same cell, so the
        // click lands on a visible item.
        dayList()->setCurrentCell(0, 1);
        QTest::mouseClick(dayList()->viewport(), Qt::LeftButton, {},
                          dayList()->visualItemRect(dayList()->item(0, 1)).center());
        // A positive key marks a selected row. The fields then show the row's number, expense
        // date, code, name, stored amount and memo.
        QVERIFY(w->selectedRowKey() > 0);
        QCOMPARE(edit("suiEdit1")->text(), kDay + QStringLiteral("-00001"));
        QCOMPARE(picker("DateTimePicker1")->date(), QDate(2024, 5, 9));
        QCOMPARE(edit("suiEdit3")->text(), QStringLiteral("2001"));
        QCOMPARE(edit("editsecond")->text(), QStringLiteral("이자수입"));
        QCOMPARE(amountBox("CEdit1")->value(), -3000.0);
        QCOMPARE(edit("Edit1")->text(), QStringLiteral("이자"));
        // The number and both dates lock and saving is disabled while a row is selected, leaving
        // update as the only write.
        QVERIFY(!edit("suiEdit1")->isEnabled());
        QVERIFY(!picker("DateTimePicker1")->isEnabled());
        QVERIFY(!picker("DateTimePicker2")->isEnabled());
        QVERIFY(!child<QPushButton>(w, "BitBtn3")->isEnabled());
        QVERIFY(child<QPushButton>(w, "BitBtn7")->isEnabled());
        // For an income row the stored -3000 stays in the disabled debit box. The credit box is
        // enabled and shows it negated as 3000.
        QVERIFY(amountBox("CEdit2")->isEnabled());  // an income account works with the credit box
        QCOMPARE(amountBox("CEdit2")->value(), 3000.0);
        QVERIFY(!amountBox("CEdit1")->isEnabled());
    }

    // An update of an income row keeps the sign. Unchanged, it stays -3000; typing 4500 in the
    // credit box stores -4500.
    void updateOfAnIncomeRowUsesTheCreditBox()
    {
        Fixture::movement(kChurch, kDay + QStringLiteral("-00001"), kDay, kDay, QStringLiteral("2001"), -3000);
        click(w, "BitBtn1");
        w->DayListClick(0);
        click(w, "BitBtn7");  // unchanged: stays -3000
        QCOMPARE(storedRows()[0].amount, -3000.0);
        // The row is clicked again because a finished update clears the selection, as the next
        // test checks.
        w->DayListClick(0);
        typeAmount("CEdit2", QStringLiteral("4500"));
        click(w, "BitBtn7");
        QCOMPARE(t->messages->last(), QStringLiteral("수정이 완료되었습니다."));
        QCOMPARE(storedRows()[0].amount, -4500.0);
    }

    // Update is refused with no selection after a re-sort, and declining the confirmation leaves
    // the row as it was. The final confirmed update changes code, amount and memo but keeps the
    // voucher. The selection is cleared, saving is enabled again, and the list shows the new
    // account name.
    void updateChangesCodeAmountDepartmentMemo()
    {
        Fixture::movement(kChurch, kDay + QStringLiteral("-00001"), kDay, kDay, QStringLiteral("1001"), 3000);
        QVERIFY(!child<QPushButton>(w, "BitBtn7")->isEnabled());
        click(w, "BitBtn1");
        w->DayListClick(0);
        QTest::mouseClick(child<QRadioButton>(w, "RadioGroup1Item0"), Qt::LeftButton);  // re-sorting unselects
        click(w, "BitBtn7");
        QCOMPARE(t->messages->last(), QStringLiteral("수정 대상 지출내역을 선택하십시요."));
        w->DayListClick(0);
        searchCode(QStringLiteral("1101"));
        typeAmount("CEdit1", QStringLiteral("3500"));
        typeText(edit("Edit1"), QStringLiteral("고침"));
        // The queued false answers the confirmation question with no. The next click has no queued
        // answer and the test expects it to go through.
        t->messages->answers.enqueue(false);
        click(w, "BitBtn7");
        QCOMPARE(t->messages->last(), QStringLiteral("수정이 취소되었습니다."));
        QCOMPARE(storedRows()[0].amount, 3000.0);
        click(w, "BitBtn7");
        // mid takes the last two messages: the confirmation question and the success report.
        QCOMPARE(t->messages->texts().mid(t->messages->shown.size() - 2),
                 (QStringList{QStringLiteral("해당 내역을 수정합니다. 수정하시겠습니까?"),
                              QStringLiteral("수정이 완료되었습니다.")}));
        const StoredRow row = storedRows()[0];
        QCOMPARE(row.account, QStringLiteral("1101"));
        QCOMPARE(row.amount, 3500.0);
        QCOMPARE(row.memo, QStringLiteral("고침"));
        QCOMPARE(row.transactid, kDay + QStringLiteral("-00001"));
        QCOMPARE(w->selectedRowKey(), 0);
        QVERIFY(child<QPushButton>(w, "BitBtn3")->isEnabled());
        QCOMPARE(dayList()->item(0, 3)->text(), QStringLiteral("전기료"));
    }

    // The day holds three rows of 1000, 2000 and 3000. Index 1 is voucher 00002. A declined delete
    // keeps all three. A confirmed one removes it and refreshes the list, but the fields keep the
    // deleted row and the count and total stay at 3 and 6000. A further delete removes nothing.
    void deleteKeepsTheFieldsAndASecondDeleteDeletesNothing()
    {
        for (int i = 1; i <= 3; ++i)
            Fixture::movement(kChurch, kDay + QStringLiteral("-0000%1").arg(i), kDay, kDay, QStringLiteral("1001"),
                              1000 * i, QStringLiteral("memo%1").arg(i));
        // Delete with no selection only shows the select-a-row message.
        click(w, "BitBtn2");
        QCOMPARE(t->messages->last(), QStringLiteral("삭제할 지출내역을 선택하십시요."));
        click(w, "BitBtn1");
        QCOMPARE(edit("Edit5")->text(), QStringLiteral("3"));
        w->DayListClick(1);
        t->messages->answers.enqueue(false);
        click(w, "BitBtn2");
        QCOMPARE(t->messages->last(), QStringLiteral("삭제가 취소되었습니다."));
        QCOMPARE(rowCount(), 3);

        t->messages->clear();
        click(w, "BitBtn2");
        QCOMPARE(t->messages->texts(), QStringList{QStringLiteral("해당 내역을 삭제합니다. 정말 삭제하시겠습니까?")});
        QCOMPARE(rowCount(), 2);
        QCOMPARE(dayList()->rowCount(), 2);
        QCOMPARE(edit("suiEdit1")->text(), kDay + QStringLiteral("-00002"));
        QCOMPARE(amountBox("CEdit1")->value(), 2000.0);
        QCOMPARE(edit("Edit1")->text(), QStringLiteral("memo2"));
        QCOMPARE(edit("Edit5")->text(), QStringLiteral("3"));  // the totals stay as they were
        QCOMPARE(amountBox("Edit3")->value(), 6000.0);

        // Only 00002 was removed, so memo1 and memo3 remain in PKID order.
        click(w, "BitBtn2");
        QCOMPARE(rowCount(), 2);
        const QList<StoredRow> rows = storedRows();
        QCOMPARE(rows[0].memo, QStringLiteral("memo1"));
        QCOMPARE(rows[1].memo, QStringLiteral("memo3"));
    }

    // The period view starts on the 10th. After deleting its first row, the window reloads that
    // period view rather than the record date's day list, leaving only the 11th's row.
    void deleteReloadsThePeriodView()
    {
        Fixture::movement(kChurch, QStringLiteral("2024-05-10-00001"), QStringLiteral("2024-05-10"),
                          QStringLiteral("2024-05-10"), QStringLiteral("1001"), 1000);
        Fixture::movement(kChurch, QStringLiteral("2024-05-11-00001"), QStringLiteral("2024-05-11"),
                          QStringLiteral("2024-05-11"), QStringLiteral("1001"), 2000);
        picker("DateTimePicker3")->setDate(QDate(2024, 5, 10));
        click(w, "suiButton5");
        QCOMPARE(dayList()->rowCount(), 2);
        w->DayListClick(0);
        click(w, "BitBtn2");
        QCOMPARE(dayList()->rowCount(), 1);
        QCOMPARE(dayList()->item(0, 1)->text(), QStringLiteral("2024-05-11-00001"));
    }

    // Another computer changed or removed the row in between: nothing changed
    // here, so no success is reported and the day list is read again. A change
    // that leaves the values as they were is still a success.
    void changesOfARowRemovedElsewhere_data()
    {
        // Each row gives the button clicked, whether the selected row is deleted behind the
        // window's back, and the full list of messages expected.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QStringList>("texts");
        const QString& changed = kChangedElsewhereMessage;
        QTest::newRow("modify, removed") << "BitBtn7" << true
                                         << QStringList{"해당 내역을 수정합니다. 수정하시겠습니까?", changed};
        QTest::newRow("delete, removed") << "BitBtn2" << true
                                         << QStringList{"해당 내역을 삭제합니다. 정말 삭제하시겠습니까?", changed};
        QTest::newRow("modify, unchanged") << "BitBtn7" << false
                                           << QStringList{"해당 내역을 수정합니다. 수정하시겠습니까?", "수정이 완료되었습니다."};
    }
    // Row 0 (00001, amount 3000) is selected and then removed through the admin connection. Update
    // and delete each show their confirmation and then the changed-elsewhere message, and the day
    // list is reloaded to the one remaining row. An update of the untouched row still reports
    // success.
    void changesOfARowRemovedElsewhere()
    {
        QFETCH(QString, button);
        QFETCH(bool, removed);
        QFETCH(QStringList, texts);
        Fixture::movement(kChurch, kDay + QStringLiteral("-00001"), kDay, kDay, QStringLiteral("1001"), 3000);
        Fixture::movement(kChurch, kDay + QStringLiteral("-00002"), kDay, kDay, QStringLiteral("1101"), 4000);
        click(w, "BitBtn1");
        w->DayListClick(0);
        // Only the first fixture row has amount 3000, so exactly the selected row goes.
        if (removed) TestDatabase::instance().exec(QStringLiteral("delete from INOUT_ where amount = 3000"));
        // Messages from loading and clicking are dropped, so the comparison sees only the button's
        // messages.
        t->messages->clear();
        click(w, button.toLatin1().constData());
        QCOMPARE(t->messages->texts(), texts);
        QCOMPARE(dayList()->rowCount(), removed ? 1 : 2);
    }

    // The amount boxes take digits only (and the decimal point in dollar mode):
    // a unit typed after the number never turns the amount into 0.
    void amountBoxesTakeOnlyNumbers_data()
    {
        // Each row gives the mode, the keys typed, a unit typed afterwards and the amount expected
        // in storage. "5a0.00" in won mode loses the letter and the point, keeping 5000.
        QTest::addColumn<bool>("dollar");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("unit");  // typed through the input method
        QTest::addColumn<double>("stored");
        QTest::newRow("won with a unit") << false << "5000" << "원" << 5000.0;
        QTest::newRow("won, letters and a point") << false << "5a0.00" << "" << 5000.0;
        QTest::newRow("dollar with cents") << true << "12.5x" << "달러" << 12.5;
    }
    // The box is looked up as a plain QLineEdit. After all input its text may hold only digits,
    // points and commas, and the save must store the intended number.
    void amountBoxesTakeOnlyNumbers()
    {
        QFETCH(bool, dollar);
        QFETCH(QString, keys);
        QFETCH(QString, unit);
        QFETCH(double, stored);
        if (dollar) {
            delete w.data();
            t->ctx->session.DollarMode = true;
            w = openWindow(*t);
        }
        searchCode(QStringLiteral("1001"));
        auto* box = edit("CEdit1");
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, keys);
        if (!unit.isEmpty()) typeText(box, unit);
        QVERIFY2(!box->text().contains(QRegularExpression(QStringLiteral("[^0-9.,]"))), qPrintable(box->text()));
        click(w, "BitBtn3");
        // value(0) returns a default row with amount 0 when nothing was saved. A missing row then
        // fails the compare instead of indexing past the end.
        QCOMPARE(storedRows().value(0).amount, stored);
    }

    // A clicked row takes its in/out kind from its own account, also when its
    // code is part of other accounts' codes and the previous row had the other kind.
    void clickedRowTakesTheKindOfItsOwnAccount_data()
    {
        // Each row gives the row clicked first, the row clicked second, the box expected to show
        // its amount, that amount's digits and the signed amount after typing 6000 and updating.
        QTest::addColumn<int>("before");    // row clicked first
        QTest::addColumn<int>("clicked");   // its code is part of other codes
        QTest::addColumn<QString>("box");   // the box that shows its amount
        QTest::addColumn<QString>("shown");     // its digits
        QTest::addColumn<double>("stored");  // after typing 6000 there and "수 정"
        QTest::newRow("income after an expense") << 0 << 2 << "CEdit2" << "5000" << -6000.0;
        QTest::newRow("expense after an income") << 1 << 3 << "CEdit1" << "3000" << 6000.0;
    }
    // The new accounts make 201 a prefix of 2001 and 2010 (kinds differ) and 110 a prefix of 1101
    // and 1102. The rows in voucher order are 1001 +7000, 2001 -2000, 201 -5000 and 110 +3000.
    // Clicking 201 after 1001 must enable the credit box showing 5000 and store -6000. Clicking
    // 110 after 2001 must enable the debit box and store 6000.
    void clickedRowTakesTheKindOfItsOwnAccount()
    {
        QFETCH(int, before);
        QFETCH(int, clicked);
        QFETCH(QString, box);
        QFETCH(QString, shown);
        QFETCH(double, stored);
        Fixture::account(kChurch, QStringLiteral("201"), QStringLiteral("수입"), QStringLiteral("헌금이자"), 0);
        Fixture::account(kChurch, QStringLiteral("2010"), QStringLiteral("수입"), QStringLiteral("잡비"), 1);
        Fixture::account(kChurch, QStringLiteral("110"), QStringLiteral("관리"), QStringLiteral("관리비"), 1);
        const QStringList codes{"1001", "2001", "201", "110"};
        const QList<double> amounts{7000, -2000, -5000, 3000};
        for (int i = 0; i < codes.size(); ++i)
            Fixture::movement(kChurch, kDay + QStringLiteral("-0000%1").arg(i + 1), kDay, kDay, codes[i], amounts[i]);
        click(w, "BitBtn1");
        w->DayListClick(before);
        w->DayListClick(clicked);
        auto* amount = edit(box.toLatin1().constData());
        QVERIFY(amount->isEnabled());
        // Everything but digits is stripped, so currency signs and separators do not matter. Only
        // the number is compared.
        QCOMPARE(QString(amount->text()).remove(QRegularExpression(QStringLiteral("[^0-9]"))), shown);
        typeAmount(box.toLatin1().constData(), QStringLiteral("6000"));
        click(w, "BitBtn7");
        // The day list and storedRows both follow the fixture insert order here, so the clicked
        // index also picks the updated stored row.
        QCOMPARE(storedRows()[clicked].amount, stored);
    }

    // The church's own rows only, beside a look-alike neighbour with the same
    // accounts, dates and voucher numbers: the day list and its totals, the
    // account rows, the sorted and period views and the next voucher number.
    void onlyTheChurchsOwnRows()
    {
        // The window goes before the context and both before the tables are refilled, so nothing
        // holds data from the standard fixture.
        delete w.data();
        t.reset();
        TestDatabase::instance().truncateAll();
        TwinChurches::fill();
        t = std::make_unique<TestContext>(kChurch, 1);
        t->dm().GetCodeListFromServer();
        w = openWindow(*t);
        // The expense date moves first, so it is never later than the record date while the record
        // date changes to 10 March.
        picker("DateTimePicker1")->setDate(QDate(2024, 3, 10));
        picker("DateTimePicker2")->setDate(QDate(2024, 3, 10));
        // The neighbour uses the same numbers, yet the next number counts only this church's two
        // vouchers that day.
        QCOMPARE(edit("suiEdit1")->text(), QStringLiteral("2024-03-10-00003"));
        const auto column = [this](int c) {
            QStringList texts;
            for (int r = 0; r < dayList()->rowCount(); ++r) texts << dayList()->item(r, c)->text();
            return texts;
        };
        QCOMPARE(column(4), (QStringList{"40,000", "15,000"}));
        QCOMPARE(edit("Edit5")->text(), QString::number(TwinChurches::kBusyDayVouchers));
        // The two own amounts 40,000 and 15,000 add up to the shown total of 55,000.
        QCOMPARE(edit("Edit3")->text(), QStringLiteral("₩55,000"));
        QTest::mouseClick(child<QRadioButton>(w, "RadioGroup1Item3"), Qt::LeftButton);
        QCOMPARE(column(4), (QStringList{"40,000", "15,000"}));
        picker("DateTimePicker3")->setDate(QDate(2024, 2, 1));
        picker("DateTimePicker4")->setDate(QDate(2024, 3, 31));
        click(w, "suiButton5");
        // The period from 1 February to 31 March adds this church's February row of 8,000 ahead of
        // the March rows.
        QCOMPARE(column(4), (QStringList{"8,000", "40,000", "15,000"}));
        searchCode(QStringLiteral("1001"));
        auto* accountRows = child<QTableWidget>(w, "DBAdvStringGrid2");
        QCOMPARE(accountRows->rowCount(), 1);
        QCOMPARE(accountRows->item(0, 4)->text(), QStringLiteral("40,000"));
        typeAmount("CEdit1", QStringLiteral("1000"));
        click(w, "BitBtn3");
        // The church code is written into the query, so the neighbour's rows with the same number
        // are not matched.
        QCOMPARE(TestDatabase::instance()
                     .scalar(QStringLiteral("select transactid from INOUT_ where churchcode = 'CH001' and amount = 1000"))
                     .toString(),
                 QStringLiteral("2024-03-10-00003"));
    }

    // --- day list views ----------------------------------------------------------

    void sortOrders_data()
    {
        // Items 0 to 3 sort by voucher number, expense date, account code and amount. Amount runs
        // from largest to smallest: 3000, 2000, 1000 gives 00003, 00002, 00001.
        QTest::addColumn<int>("item");
        QTest::addColumn<QStringList>("vouchers");
        QTest::newRow("전표번호") << 0 << QStringList{"00001", "00002", "00003"};
        QTest::newRow("지출일자") << 1 << QStringList{"00003", "00001", "00002"};
        QTest::newRow("지출계정") << 2 << QStringList{"00002", "00001", "00003"};
        QTest::newRow("지출금액") << 3 << QStringList{"00003", "00002", "00001"};
    }
    // Choosing an order clears the selected row. The check reads the last five characters of each
    // voucher in column 1.
    void sortOrders()
    {
        QFETCH(int, item);
        QFETCH(QStringList, vouchers);
        // stored out of voucher order to tell the sorts from the stored order
        Fixture::movement(kChurch, kDay + QStringLiteral("-00002"), kDay, QStringLiteral("2024-05-11"),
                          QStringLiteral("1001"), 2000);
        Fixture::movement(kChurch, kDay + QStringLiteral("-00001"), kDay, QStringLiteral("2024-05-10"),
                          QStringLiteral("1101"), 1000);
        Fixture::movement(kChurch, kDay + QStringLiteral("-00003"), kDay, QStringLiteral("2024-05-01"),
                          QStringLiteral("1102"), 3000);
        click(w, "BitBtn1");
        w->DayListClick(0);
        QVERIFY(w->selectedRowKey() > 0);
        QTest::mouseClick(child<QRadioButton>(w, QStringLiteral("RadioGroup1Item%1").arg(item).toLatin1().constData()),
                          Qt::LeftButton);
        QCOMPARE(w->selectedRowKey(), 0);
        QStringList shown;
        for (int r = 0; r < dayList()->rowCount(); ++r) shown << dayList()->item(r, 1)->text().right(5);
        QCOMPARE(shown, vouchers);
    }

    // A start date after the end date is refused with an error. From the 1st to the 5th, the two
    // own rows show with the last one current, and the 9000 row of CH002 is left out. The count
    // box stays 0 because it belongs to the record date, the 12th.
    void periodView()
    {
        Fixture::movement(kChurch, QStringLiteral("2024-05-01-00001"), QStringLiteral("2024-05-01"),
                          QStringLiteral("2024-05-01"), QStringLiteral("1001"), 1000);
        Fixture::movement(kChurch, QStringLiteral("2024-05-05-00001"), QStringLiteral("2024-05-05"),
                          QStringLiteral("2024-05-05"), QStringLiteral("1001"), 2000);
        Fixture::movement(QStringLiteral("CH002"), QStringLiteral("2024-05-05-00001"), QStringLiteral("2024-05-05"),
                          QStringLiteral("2024-05-05"), QStringLiteral("1001"), 9000);
        picker("DateTimePicker3")->setDate(QDate(2024, 5, 6));
        picker("DateTimePicker4")->setDate(QDate(2024, 5, 5));
        click(w, "suiButton5");
        QCOMPARE(t->messages->last(), QStringLiteral("조회기간에 오류가 있습니다. 확인 바랍니다."));
        picker("DateTimePicker3")->setDate(QDate(2024, 5, 1));
        click(w, "suiButton5");
        QCOMPARE(dayList()->rowCount(), 2);
        QCOMPARE(dayList()->currentRow(), 1);
        QCOMPARE(edit("Edit5")->text(), QStringLiteral("0"));  // totals belong to the record date
    }

    // --- exports --------------------------------------------------------------------

    void exportsReadBack_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("firstRow");
        QTest::newRow("해당계정") << "suiButton2"
                              << QStringList{"전표번호", "기록일자", "지출일자", "기록부서", "금액", "적        요"}
                              << QStringList{kDay + "-00001", kDay, "2024-05-11", "재정부", "50,000", "헌금함"};
        QTest::newRow("금일지출") << "suiButton3"
                              << QStringList{"pkid", "전 표 번 호", "지 출 일 자", "지 출 계 정", "금  액",
                                             "적        요"}
                              << QStringList{"1", kDay + "-00001", "2024-05-11", "선교비", "50,000", "헌금함"};
    }
    // The day list and the account search are loaded first, so both exports have a row. The
    // platform test double supplies the save path and records files opened. The sheet read back
    // has three rows; its first row is not checked.
    void exportsReadBack()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, header);
        QFETCH(QStringList, firstRow);
        Fixture::movement(kChurch, kDay + QStringLiteral("-00001"), kDay, QStringLiteral("2024-05-11"),
                          QStringLiteral("1001"), 50000, QStringLiteral("헌금함"));
        click(w, "BitBtn1");
        searchCode(QStringLiteral("1001"));
        QTemporaryDir dir;
        t->platform->nextSavePath = dir.filePath(QStringLiteral("out.xlsx"));
        click(w, button.toLatin1().constData());
        QCOMPARE(t->messages->last(), QStringLiteral("Excel 전환이 정상적으로 완료되었습니다."));
        QCOMPARE(t->platform->opened, QStringList{t->platform->nextSavePath});
        const QList<QStringList> book = readWorkbook(t->platform->nextSavePath);
        QCOMPARE(book.size(), 3);
        QCOMPARE(book[1], header);
        QCOMPARE(book[2], firstRow);
        // The amount is a number; the voucher number stays text.
        const QList<QList<WorkbookCell>> cells = readWorkbookCells(t->platform->nextSavePath);
        // The amount column is stored as a number. The voucher and date columns stay text, so
        // leading zeros and dashes survive.
        QVERIFY(cells[2].value(4).number);
        QVERIFY(!cells[2].value(0).number && !cells[2].value(1).number);
    }

    // --- opening from the main window ------------------------------------------------

    void mainWindowOpensItWithTheLevelCheck_data()
    {
        // Level 1 may enter bookings. Level 2 may only view.
        QTest::addColumn<int>("level");
        QTest::newRow("treasurer") << 1;
        QTest::newRow("view only") << 2;
    }
    // Levels of 2 and above get a message and no window. Level 1 gets a single instance however
    // often the menu fires, a button that opens the daily sheet on its record date, and a close
    // button that destroys the window.
    void mainWindowOpensItWithTheLevelCheck()
    {
        QFETCH(int, level);
        // The old window goes before the old context that the assignment to t destroys.
        delete w.data();
        t = std::make_unique<TestContext>(kChurch, level);
        // The main window takes the same object from the context that openWindow passes to a
        // window.
        TCash_Input main(**t);
        QAction* item = main.navAction(QStringLiteral("지출입력"));
        QVERIFY(item && item->isEnabled());
        item->trigger();
        auto* window = qobject_cast<TFrmCash_Out*>(main.screenInstance(QStringLiteral("TFrmCash_Out")));
        if (level >= 2) {
            QVERIFY(!window);
            QCOMPARE(t->messages->texts(), QStringList{QStringLiteral("현재사용자는 조회권한입니다.")});
            return;
        }
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("재정-지출"));
        QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("suiEdit1"))->text(), kDay + QStringLiteral("-00001"));
        item->trigger();  // one instance
        QCOMPARE(main.findChildren<TFrmCash_Out*>().size(), 1);

        // The daily sheet is reached from the expense window, on its record date.
        window->findChild<QDateEdit*>(QStringLiteral("DateTimePicker2"))->setDate(QDate(2024, 5, 10));
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnOutDaySum")), Qt::LeftButton);
        auto* sheet = qobject_cast<TFrmOutDaySum*>(main.screenInstance(QStringLiteral("TFrmOutDaySum")));
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(sheet->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->date(), QDate(2024, 5, 10));
        // The daily sheet was reached from the expense window, and the test expects its own nav
        // bar button to stay hidden.
        QVERIFY(main.navBar()->buttonFor(main.navAction(QStringLiteral("일계표")))->isHidden());

        QPointer<TFrmCash_Out> guard(window);
        window->findChild<QPushButton*>(QStringLiteral("BitBtn6"))->click();
        // QTRY_VERIFY keeps processing events until the guard becomes null, since the destruction
        // need not happen inside the click.
        QTRY_VERIFY(!guard);  // closing destroys it
        QVERIFY(!main.screenInstance(QStringLiteral("TFrmCash_Out")));
    }

    void screenshot()
    {
        // Three rows, one of them income, give the day list content before the window is captured.
        Fixture::movement(kChurch, kDay + QStringLiteral("-00001"), kDay, kDay, QStringLiteral("1001"), 150000,
                          QStringLiteral("선교사 후원"));
        Fixture::movement(kChurch, kDay + QStringLiteral("-00002"), kDay, kDay, QStringLiteral("1101"), 82300,
                          QStringLiteral("5월 전기료"));
        Fixture::movement(kChurch, kDay + QStringLiteral("-00003"), kDay, kDay, QStringLiteral("2001"), -12000,
                          QStringLiteral("예금 이자"));
        click(w, "BitBtn1");
        searchCode(QStringLiteral("1001"));
        typeAmount("CEdit1", QStringLiteral("30000"));
        pressEnter(amountBox("CEdit1"));
        typeText(edit("Edit1"), QStringLiteral("전도지 인쇄"));
        QTemporaryDir scratch;  // another suite may be writing the same picture
        // The picture goes to the directory named by the environment variable. Without it, the
        // picture goes to a private temporary directory that is removed at the end.
        const QString dir = qEnvironmentVariable("QUORINEL_SHOT_DIR", scratch.path());
        QDir().mkpath(dir);
        const QString file = dir + QStringLiteral("/expense-window.png");
        // grab renders the window's current state into a pixmap, and save writes it as a PNG
        // picked by the extension.
        QVERIFY(w->grab().save(file));
        QVERIFY(QFile::exists(file));
    }
};

int main(int argc, char** argv)
{
    // The application object exists in both modes, since the worker builds widgets too.
    QApplication app(argc, argv);
    // A worker checks its mode before QTest is reached, so it never runs the test slots.
    if (argc > 1 && qstrcmp(argv[1], "--voucher-worker") == 0) return runVoucherWorker(app.arguments());
    TestCashOut test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cashout.moc"
