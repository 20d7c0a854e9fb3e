// The expense budget window and its entry dialog, driven by object name
// against the test database: the comparison, adding, changing and deleting
// lines, the expense list of a line, the workbook and the printed comparison.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "WindowDriver.h"
#include "WindowFixture.h"
#include "budget/BudgetStore.h"
#include "budget/UnitAddBudget.h"
#include "budget/UnitPrintOutBudget.h"
#include "budget/UnitSetBudget.h"
#include "expense/UnitOutList.h"
#include "shell/Cash.h"
#include "shell/Screens.h"
#include "shell/Startup.h"
#include "widgets/CurrencyEdit.h"

using namespace WindowDriver;

namespace {

// Church code used for every line, account and movement the window should see; the rows under
// "CH002" and "common" exist only to show how the church filter treats them.
const QString kChurch = QStringLiteral("CH001");
// Fiscal period text, stored both as the period set by Fixture::fiscalPeriod and in BudgetTerm of
// each line; the window opens its pickers on its first and last day, 2024-01-01 and 2024-12-31.
const QString kTerm = QStringLiteral("2024/01 ~ 2024/12");

// Inserts one budget line straight into BudgetTable with CodeID 1, bypassing the dialog; by
// default it belongs to kTerm and has an empty note. An empty term still writes a row, which the
// no-period test uses.
void budgetRow(const QString& alias, const QString& group, const QString& name, double amount,
               const QString& term = kTerm, const QString& note = {})
{
    TestDatabase::instance().exec(
        QStringLiteral("insert into BudgetTable (CodeID, BudgetAlias, BudgetGroup, BudgetName, AmountMoney, BudgetTerm, "
                       "etc, churchcode) values (1, :alias, :group, :name, :amount, :term, :etc, :church)"),
        {{":alias", alias}, {":group", group}, {":name", name}, {":amount", amount}, {":term", term},
         {":etc", note}, {":church", kChurch}});
}

// Reads every CodeID 1 budget line back as six texts in the order the server returns them: alias,
// group, name, amount, term and note. Casting the amount to char makes 200000 compare as "200000".
QList<QStringList> budgetRows()
{
    QSqlQuery q = TestDatabase::instance().adminConnection().exec(
        QStringLiteral("select BudgetAlias, BudgetGroup, BudgetName, cast(AmountMoney as char), BudgetTerm, etc from BudgetTable "
                       "where CodeID = 1"));
    QList<QStringList> out;
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < 6; ++c) row << q.value(c).toString();
        out << row;
    }
    return out;
}

// Strips every whitespace character, so PDF text lines whose spacing depends on the layout compare
// as one run of glyphs; "소계: 1,100,000  150,000" becomes "소계:1,100,000150,000".
QString squeezed(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }

}  // namespace

// Each slot starts from truncated tables (init), builds fixture rows, opens the window directly or
// through the main window's menu, and checks the grid, the messages and the table. Cleanup
// restores a renamed table, closes expense lists, then frees the window, its owner and the
// context.
class TestSetBudget : public QObject {
    Q_OBJECT

private:
    // Rebuilt by each openWindow; cleanup resets it last because the window and the report were
    // built on it.
    std::unique_ptr<TestContext> t;
    std::unique_ptr<QWidget> owner;  // stands for the main window
    // Owned by `owner`, not by the window, so it outlives a closed window; resetting `owner`
    // deletes it.
    TfrmPrintOutBudget* report = nullptr;
    // Held by QPointer because WA_DeleteOnClose lets the window delete itself; the pointer then
    // reads null and the delete in cleanup does nothing.
    QPointer<TFrmSetBudget> window;
    // Holds the PDFs and workbooks a test writes; it is removed with the test object.
    QTemporaryDir dir;

    // Level goes into TestContext (level 2 is the view-only user in viewOnlyUsersChangeNothing).
    // DollarMode is set before the window is built so the grid is formatted for it. The report is
    // created before the window, under the same owner.
    void openWindow(int level = 1, bool dollar = false)
    {
        t = std::make_unique<TestContext>(kChurch, level);
        t->ctx->session.DollarMode = dollar;
        owner = std::make_unique<QWidget>();
        report = new TfrmPrintOutBudget(**t, owner.get());
        window = new TFrmSetBudget(**t, owner.get());
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    QTableWidget* grid() { return child<QTableWidget>(window, "DBAdvStringGrid1"); }
    QStringList gridRow(int r) { return rowTexts(grid(), r); }
    // Column 1 holds the budget code and column 0 is empty; the totals row has an empty code, so
    // it is never chosen. Clicks the first matching row and fails the test when none matches.
    void selectCode(const QString& code)
    {
        for (int r = 0; r < grid()->rowCount(); ++r)
            if (grid()->item(r, 1)->text() == code) return clickRow(grid(), r, 1);
        QFAIL("no such code");
    }
    // Directory for screenshots and report copies; when the variable is empty no images are saved.
    QString shots() const { return qEnvironmentVariable("QUORINEL_SHOT_DIR"); }

    // The usual period: a group line, an account line, a line with budget 0, a line without spending.
    void samplePeriod()
    {
        Fixture::fiscalPeriod(kChurch, kTerm);
        Fixture::account(kChurch, "1001", "선교", "국내선교", 1);
        Fixture::account(kChurch, "1002", "선교", "해외선교", 1);
        Fixture::account(kChurch, "2001", "교육", "교육비", 1);
        Fixture::account("common", "9001", "공통", "공통비", 1);
        Fixture::account("CH002", "8001", "남의", "남의항목", 1);
        budgetRow("10", "선교", "선교비", 1000000);
        budgetRow("2001", "교육", "교육비", 0);
        budgetRow("3001", "관리", "관리비", 300000);
        Fixture::movement(kChurch, "2024-03-01-00001", "2024-03-01", "2024-03-01", "1001", 150000, "선교사 후원");
        Fixture::movement(kChurch, "2024-03-02-00001", "2024-03-02", "2024-03-02", "1002", 100000, "해외 후원");
        Fixture::movement(kChurch, "2024-04-01-00001", "2024-04-01", "2024-04-01", "2001", 7000, "교재");
        // The December 2023 movement lies before the period and the CH002 movement belongs to
        // another church, so neither enters any expected sum below.
        Fixture::movement(kChurch, "2023-12-31-00001", "2023-12-31", "2023-12-31", "1001", 999, "작년");
        Fixture::movement("CH002", "2024-03-01-00001", "2024-03-01", "2024-03-01", "1001", 5555, "남의 교회");
    }

    // Runs `action` on the entry dialog that `button` opens.
    void withDialog(const char* button, std::function<void(TFrmAddBudget*)> action)
    {
        // The watcher is registered before the click because the click does not return until the
        // modal dialog closes; `seen` tells whether the dialog appeared at all. The short wait
        // lets the window finish reacting after the dialog closes.
        auto seen = whenModal<TFrmAddBudget>(std::move(action));
        click(window, button);
        QVERIFY(*seen);
        QTest::qWait(20);
    }

    QString previewPdf(const QString& name)
    {
        // Presses the print button and saves the preview as `name`.pdf in the temporary directory;
        // an empty result means no file was produced.
        return WindowDriver::previewPdf(*t, window, "suiButton1", dir.filePath(name + QStringLiteral(".pdf")), name, {},
                                        20);
    }

private slots:
    // The PDF text and the screenshots contain Hangul, so a Korean font must be available before
    // any test runs.
    void initTestCase()
    {
        useProgramFonts();
        QVERIFY(koreanFontInstalled());
    }
    void init() { TestDatabase::instance().truncateAll(); }
    void cleanup()
    {
        // Tests that rename BudgetTable put it back themselves, but a failed check returns early;
        // restoring it here keeps the next test's truncate and inserts working.
        if (TestDatabase::instance().scalar(QStringLiteral("select count(*) from information_schema.tables where "
                                                           "table_name = 'BudgetTableAway'")).toInt() > 0)
            TestDatabase::instance().exec(QStringLiteral("rename table BudgetTableAway to BudgetTable"));
        // Expense lists are top-level windows rather than children of the budget window, so they
        // are closed here or they would survive into the next test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TFrmOutList*>(w)) w->close();
        // The window goes before its owner, and the context goes last because both the window and
        // the report hold it.
        delete window;
        owner.reset();
        t.reset();
    }

    // The screen is registered under its class name and marked as freeing itself, which matches
    // the self-deletion checked in closingDestroysTheWindow.
    void registeredAsAWindowThatFreesItself()
    {
        ScreenRegistry registry;
        registerAllScreens(registry);
        const ScreenFactory* f = registry.find(QStringLiteral("TFrmSetBudget"));
        QVERIFY(f);
        QVERIFY(f->freesItself);
    }

    // Opened from the menu, the window must be modal, must use the report that
    // createLongLivedObjects made as a direct child of the main window, and must show four rows
    // (three lines and the totals). Once BitBtn8 closes it, the main window keeps no instance.
    void mainWindowOpensItModally()
    {
        samplePeriod();
        TestContext ctx(kChurch, 1);
        TCash_Input main(*ctx);
        createLongLivedObjects(*ctx, main, [](int) {});
        QAction* item = main.menuAction(QStringLiteral("예산관리(지출지부)"));
        QVERIFY(item);
        QVERIFY(item->isEnabled());
        auto* longLived = main.findChild<TfrmPrintOutBudget*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(longLived);
        auto seen = whenModal<TFrmSetBudget>([&](TFrmSetBudget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("예산관리(지출지부)"));
            QCOMPARE(w->report(), longLived);
            QCOMPARE(child<QTableWidget>(w, "DBAdvStringGrid1")->rowCount(), 4);
            QCOMPARE(w->size(), QSize(871, 585));
            click(w, "BitBtn8");
        });
        item->trigger();
        QVERIFY(*seen);
        QTest::qWait(20);
        QVERIFY(!main.screenInstance(QStringLiteral("TFrmSetBudget")));
    }

    // No fiscal period exists, so the title shows empty parentheses and a single message with a
    // Yes button asks for one. The grid stays empty, without even a totals row, and the first
    // picker falls back to the context's fixed clock.
    void withoutFiscalPeriodTheGridStaysEmpty()
    {
        budgetRow("10", "선교", "선교비", 1000, QString());
        openWindow();
        QCOMPARE(child<QLabel>(window, "Panel18")->text(), QStringLiteral("회기년도() 예산관리(지출지부)"));
        QCOMPARE(t->messages->texts(), QStringList{"회기 년도 설정을 진행해주시기 바랍니다."});
        QCOMPARE(t->messages->shown.last().buttons, MsgButtons::Yes);
        QCOMPARE(grid()->rowCount(), 0);
        QCOMPARE(child<QDateEdit>(window, "DateTimePicker1")->date(), t->fixedNow.date());
    }

    void comparisonOfThePeriod_data()
    {
        QTest::addColumn<bool>("dollar");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("won") << false
                             << QList<QStringList>{
                                    {"", "10", "선교", "선교비", kTerm, "1,000,000", "250,000", "25%", "750,000"},
                                    {"", "2001", "교육", "교육비", kTerm, "", "7,000", "", "-7,000"},
                                    {"", "3001", "관리", "관리비", kTerm, "300,000", "", "0", "300,000"},
                                    {"", "", "", "누계", "", "₩1,300,000", "₩257,000", "20%", "₩1,043,000"}}
                             << QStringList{"₩1,300,000", "₩257,000", "20%", "₩1,043,000"};
        QTest::newRow("dollar") << true
                                << QList<QStringList>{
                                       {"", "10", "선교", "선교비", kTerm, "1,000,000.00", "250,000.00", "25%", "750,000.00"},
                                       {"", "2001", "교육", "교육비", kTerm, ".00", "7,000.00", "", "-7,000.00"},
                                       {"", "3001", "관리", "관리비", kTerm, "300,000.00", ".00", "0", "300,000.00"},
                                       {"", "", "", "누계", "", "$1,300,000.00", "$257,000.00", "20%", "$1,043,000.00"}}
                                << QStringList{"$1,300,000.00", "$257,000.00", "20%", "$1,043,000.00"};
    }
    void comparisonOfThePeriod()
    {
        QFETCH(bool, dollar);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QStringList, boxes);
        samplePeriod();
        openWindow(1, dollar);
        QVERIFY(t->messages->shown.isEmpty());
        QCOMPARE(child<QLabel>(window, "Panel18")->text(), "회기년도(" + kTerm + ") 예산관리(지출지부)");
        QCOMPARE(child<QDateEdit>(window, "DateTimePicker1")->date(), QDate(2024, 1, 1));
        QCOMPARE(child<QDateEdit>(window, "DateTimePicker2")->date(), QDate(2024, 12, 31));
        QCOMPARE(grid()->rowCount(), rows.size());
        for (int r = 0; r < rows.size(); ++r) QCOMPARE(gridRow(r), rows[r]);
        QCOMPARE(grid()->horizontalHeaderItem(7)->text(), QStringLiteral("비율(현지출/예산)"));
        QCOMPARE(grid()->item(0, 3)->textAlignment(), int(Qt::AlignCenter));
        QVERIFY(grid()->item(0, 5)->textAlignment() & Qt::AlignRight);
        QCOMPARE((QStringList{child<QLineEdit>(window, "cxCurrencyEdit1")->text(),
                              child<QLineEdit>(window, "CurrencyEdit2")->text(),
                              child<QLabel>(window, "StaticText1")->text(),
                              child<QLineEdit>(window, "CurrencyEdit3")->text()}),
                 boxes);
        if (!dollar && !shots().isEmpty()) window->grab().save(shots() + QStringLiteral("/setbudget.png"));
    }

    void searchUsesThePickers()
    {
        samplePeriod();
        openWindow();
        child<QDateEdit>(window, "DateTimePicker1")->setDate(QDate(2024, 3, 2));
        child<QDateEdit>(window, "DateTimePicker2")->setDate(QDate(2024, 3, 31));
        click(window, "suiButton5");
        QCOMPARE(gridRow(0).mid(5), (QStringList{"1,000,000", "100,000", "10%", "900,000"}));
        QCOMPARE(gridRow(1).mid(5), (QStringList{"", "", "0", ""}));
    }

    // With no lines the grid still has its totals row, with zero sums and a bare "%" because there
    // is no budget to divide by.
    void noLinesGivesHeaderAndTotals()
    {
        Fixture::fiscalPeriod(kChurch, kTerm);
        openWindow();
        QCOMPARE(grid()->rowCount(), 1);
        QCOMPARE(gridRow(0), (QStringList{"", "", "", "누계", "", "₩0", "₩0", "%", "₩0"}));
        QCOMPARE(child<QLabel>(window, "StaticText1")->text(), QStringLiteral("%"));
    }

    void reportMatchesCodesExactly()
    {
        samplePeriod();
        budgetRow("1001", "선교", "국내선교", 100000);
        openWindow();
        const QString pdf = previewPdf(QStringLiteral("budget"));
        QVERIFY(!pdf.isEmpty());
        const QStringList lines = pdfText(pdf).split(u'\n');
        QStringList squeezedLines;
        for (const QString& l : lines) squeezedLines << squeezed(l);
        // Returns the first squeezed line containing `text`, or an empty string when no line does.
        auto lineWith = [&](const QString& text) {
            for (const QString& l : squeezedLines)
                if (l.contains(text)) return l;
            return QString();
        };
        QVERIFY(lineWith("예산현황(지출지부)").size() > 0);
        QVERIFY(!lineWith("재정부장").isEmpty());
        QCOMPARE(lineWith("지출항"), QStringLiteral("지출항지출목예산금액현지출금액비율(%)잔액"));
        // The group line 10 has no account of that exact code: no spending.
        QCOMPARE(lineWith("선교비"), QStringLiteral("선교선교비1,000,000"));
        QCOMPARE(lineWith("국내선교"), QStringLiteral("선교국내선교100,000150,000150-50,000"));
        QCOMPARE(lineWith("교육비"), QStringLiteral("교육교육비7,000-7,000"));
        // 소계 of 선교: 1,100,000 budget, 150,000 spent.
        QVERIFY2(squeezedLines.contains(QStringLiteral("소계:1,100,000150,00013.64950,000")), qPrintable(lines.join('\n')));
        QVERIFY(squeezedLines.contains(QStringLiteral("합계:1,400,000157,00011.211,243,000")));
        QVERIFY(!lineWith("출력일자2024-05-12").isEmpty());
        QVERIFY(!lineWith("Page1").isEmpty());
        if (!shots().isEmpty()) {
            // Renders the same query the print button uses, over the whole period, to save an
            // image of the first page beside a copy of the PDF.
            const ReportRenderer r = report->renderer(BudgetStore::OpenBudgetReportQuery(
                t->dm(), kTerm, QDate(2024, 1, 1), QDate(2024, 12, 31)));
            QVERIFY(r.pageImage(0, 110).save(shots() + QStringLiteral("/report.png")));
            QFile::remove(shots() + QStringLiteral("/report.pdf"));
            QVERIFY(QFile::copy(pdf, shots() + QStringLiteral("/report.pdf")));
        }
    }

    // The window builds no report of its own; it hands back the one that openWindow placed under
    // the same owner.
    void windowUsesTheLongLivedReport()
    {
        Fixture::fiscalPeriod(kChurch, kTerm);
        openWindow();
        QCOMPARE(window->report(), report);
    }

    // In add mode the modify button and the name field are disabled. The combo lists this church's
    // accounts and the common one in code order, without CH002's, and starts with nothing
    // selected. Picking an entry fills the alias, name and group.
    void addingTheSameAccountTwiceGivesTwoLines()
    {
        samplePeriod();
        openWindow();
        withDialog("BitBtn5", [this](TFrmAddBudget* d) {
            auto* pick = child<QComboBox>(d, "ComboBox1");
            QCOMPARE(child<QPushButton>(d, "SpeedButton1")->text(), QStringLiteral("예산(지출지부[목]) 추가"));
            QVERIFY(!child<QPushButton>(d, "BitBtn3")->isEnabled());
            QVERIFY(!child<QLineEdit>(d, "EditName")->isEnabled());
            QStringList items;
            for (int i = 0; i < pick->count(); ++i) items << pick->itemText(i);
            QCOMPARE(items, (QStringList{"1001|국내선교|선교", "1002|해외선교|선교", "2001|교육비|교육", "9001|공통비|공통"}));
            QCOMPARE(pick->currentIndex(), -1);
            pick->setCurrentIndex(0);
            QCOMPARE(child<QLineEdit>(d, "EditAlias")->text(), QStringLiteral("1001"));
            QCOMPARE(child<QLineEdit>(d, "EditName")->text(), QStringLiteral("국내선교"));
            QCOMPARE(child<QLineEdit>(d, "EditName0")->text(), QStringLiteral("선교"));
            child<QLineEdit>(d, "CurrencyEdit1")->setText(QStringLiteral("200,000"));
            child<QPlainTextEdit>(d, "Memo1")->setPlainText(QStringLiteral("선교부"));
            click(d, "BitBtn1");
            // A second press stores a second identical line; the dialog stays open after each
            // addition.
            click(d, "BitBtn1");
            QVERIFY(d->isVisible());
            if (!shots().isEmpty()) d->grab().save(shots() + QStringLiteral("/addbudget.png"));
        });
        QCOMPARE(t->messages->texts(), (QStringList{"정상적으로 추가되었습니다.", "정상적으로 추가되었습니다."}));
        QCOMPARE(t->messages->shown.first().icon, MsgIcon::Warning);
        const QStringList line{"1001", "선교", "국내선교", "200000", kTerm, "선교부"};
        // The three sample lines come first, so the two new lines are the fourth and fifth rows
        // returned.
        QCOMPARE(budgetRows().mid(3), (QList<QStringList>{line, line}));
        // Both lines are measured against the same spending.
        QCOMPARE(gridRow(1).mid(1), (QStringList{"1001", "선교", "국내선교", kTerm, "200,000", "150,000", "75%", "50,000"}));
        QCOMPARE(gridRow(2).mid(1), gridRow(1).mid(1));
    }

    // Either no account is chosen or the amount is empty; both cases give a single message and
    // insert nothing.
    void addingNeedsCodeNameAndAmount_data()
    {
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QString>("amount");
        QTest::newRow("no account") << false << "1000";
        QTest::newRow("no amount") << true << "";
    }
    void addingNeedsCodeNameAndAmount()
    {
        QFETCH(bool, pick);
        QFETCH(QString, amount);
        samplePeriod();
        openWindow();
        withDialog("BitBtn5", [&](TFrmAddBudget* d) {
            if (pick) child<QComboBox>(d, "ComboBox1")->setCurrentIndex(1);
            child<QLineEdit>(d, "CurrencyEdit1")->setText(amount);
            click(d, "BitBtn1");
        });
        QCOMPARE(t->messages->texts(), QStringList{"모든 항목을 입력하십시요."});
        QCOMPARE(budgetRows().size(), 3);
    }

    void commonAccountsOnlyWhenAsked()
    {
        samplePeriod();
        openWindow();
        // Changed after the window opened but before the dialog opens, and the dialog drops the
        // common account, so the setting is read when the dialog opens.
        t->ctx->session.IncludeCommonAccounts = false;
        withDialog("BitBtn5", [](TFrmAddBudget* d) {
            auto* pick = child<QComboBox>(d, "ComboBox1");
            QCOMPARE(pick->count(), 3);
            QCOMPARE(pick->findText(QStringLiteral("9001|공통비|공통")), -1);
        });
    }

    void aLineAddedAfterAPeriodChangeBelongsToTheNewPeriod()
    {
        samplePeriod();
        openWindow();
        // Moves the fiscal period after the window opened; the saved line takes the new period, so
        // the period is read again at save time.
        TestDatabase::instance().exec(QStringLiteral("update CodeList set CodeSValue = '2025/01 ~ 2025/12' where CodeID = 20"));
        withDialog("BitBtn5", [](TFrmAddBudget* d) {
            child<QComboBox>(d, "ComboBox1")->setCurrentIndex(2);
            child<QLineEdit>(d, "CurrencyEdit1")->setText(QStringLiteral("5000"));
            click(d, "BitBtn1");
        });
        QCOMPARE(budgetRows().last().mid(0, 5), (QStringList{"2001", "교육", "교육비", "5000", "2025/01 ~ 2025/12"}));
        // The window now compares the new period: only the new line.
        QCOMPARE(grid()->rowCount(), 2);
        QCOMPARE(gridRow(0).at(4), QStringLiteral("2025/01 ~ 2025/12"));
    }

    // Two lines of code 1001 lie in kTerm and one in 2023. Saving an edit rewrites the amount and
    // note of every kTerm line with that code, using the values the dialog loaded from the first
    // line, and leaves the 2023 line alone.
    void changingACodeChangesEveryLineOfIt()
    {
        samplePeriod();
        budgetRow("1001", "선교", "국내선교", 100000, kTerm, "첫 메모");
        budgetRow("1001", "선교", "국내선교", 200000, kTerm, "둘째 메모");
        budgetRow("1001", "선교", "국내선교", 300000, "2023/01 ~ 2023/12", "작년");
        openWindow();
        selectCode("1001");
        withDialog("BitBtn6", [this](TFrmAddBudget* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("예산추가"));
            QCOMPARE(child<QPushButton>(d, "SpeedButton1")->text(), QStringLiteral("예산(지출지부) 수정"));
            QCOMPARE(child<QTabWidget>(d, "PageControl1")->tabText(0), QStringLiteral("예산수정"));
            // In edit mode the add button and the account combo are disabled, so only the amount
            // and the note can change.
            QVERIFY(!child<QPushButton>(d, "BitBtn1")->isEnabled());
            QVERIFY(!child<QComboBox>(d, "ComboBox1")->isEnabled());
            QCOMPARE(child<QLineEdit>(d, "EditAlias")->text(), QStringLiteral("1001"));
            QCOMPARE(child<QLineEdit>(d, "EditName0")->text(), QStringLiteral("선교"));
            QCOMPARE(child<CurrencyEdit>(d, "CurrencyEdit1")->value(), 100000.0);
            QCOMPARE(child<QPlainTextEdit>(d, "Memo1")->toPlainText(), QStringLiteral("첫 메모"));
            child<QLineEdit>(d, "CurrencyEdit1")->setText(QStringLiteral("70000"));
            click(d, "BitBtn3");
            QVERIFY(d->isVisible());
            if (!shots().isEmpty()) d->grab().save(shots() + QStringLiteral("/editbudget.png"));
        });
        QCOMPARE(t->messages->texts(), QStringList{"정상적으로 수정되었습니다."});
        QCOMPARE(t->messages->shown.last().icon, MsgIcon::Information);
        const QList<QStringList> rows = budgetRows();
        QCOMPARE(rows[3].mid(3), (QStringList{"70000", kTerm, "첫 메모"}));
        QCOMPARE(rows[4].mid(3), (QStringList{"70000", kTerm, "첫 메모"}));
        QCOMPARE(rows[5].mid(3), (QStringList{"300000", "2023/01 ~ 2023/12", "작년"}));
        QCOMPARE(gridRow(1).at(5), QStringLiteral("70,000"));
    }

    void deleteAsksFirst()
    {
        samplePeriod();
        // A line of the same code in another period shows that a delete stays within the current
        // period.
        budgetRow("2001", "교육", "교육비", 5, "2023/01 ~ 2023/12");
        openWindow();
        selectCode("2001");
        // The queued false answers the confirmation with no, so the delete is cancelled and a
        // cancel notice follows.
        t->messages->answers.enqueue(false);
        click(window, "BitBtn7");
        QCOMPARE(t->messages->texts(),
                 (QStringList{"해당 항목을 삭제합니다. 정말 삭제하시겠습니까?", "삭제가 취소되었습니다."}));
        QCOMPARE(budgetRows().size(), 4);

        t->messages->clear();
        selectCode("2001");
        // No answer is queued this time, and the question lets the delete go ahead.
        click(window, "BitBtn7");
        QCOMPARE(t->messages->texts(),
                 (QStringList{"해당 항목을 삭제합니다. 정말 삭제하시겠습니까?", "정상적으로 삭제되었습니다."}));
        QCOMPARE(t->messages->shown.last().icon, MsgIcon::Information);
        QCOMPARE(budgetRows().size(), 3);  // the other period keeps its line
        QCOMPARE(grid()->rowCount(), 3);
        QCOMPARE(gridRow(1).at(1), QStringLiteral("3001"));
    }

    void totalsRowIsNotALine()
    {
        samplePeriod();
        openWindow();
        // Selecting the totals row and pressing delete asks nothing and removes nothing.
        clickRow(grid(), grid()->rowCount() - 1, 3);
        click(window, "BitBtn7");
        QVERIFY(t->messages->shown.isEmpty());
        QCOMPARE(budgetRows().size(), 3);
    }

    void viewOnlyUsersChangeNothing()
    {
        samplePeriod();
        // Level 2 is view-only: add, modify and delete each show the same notice, no dialog opens
        // and the table is unchanged.
        openWindow(2);
        selectCode("10");
        click(window, "BitBtn5");
        click(window, "BitBtn6");
        click(window, "BitBtn7");
        QCOMPARE(t->messages->texts(), QStringList(3, QStringLiteral("현재사용자는 조회권한입니다.")));
        QCOMPARE(budgetRows().size(), 3);
    }

    void doubleClickListsTheLinesSpending()
    {
        samplePeriod();
        // The extra 1002 line shifts 3001 to row 3; it is the only reason for this line.
        budgetRow("1002", "선교", "해외선교", 1);
        openWindow();
        emit grid()->cellDoubleClicked(0, 2);
        TFrmOutList* list = TFrmOutList::shared(**t, window);
        QVERIFY(list->isVisible());
        QCOMPARE(child<QLabel>(list, "Label1")->text(), QStringLiteral("■ 지출항목 - 10|선교|선교비"));
        auto* rows = child<QTableWidget>(list, "DBAdvStringGrid1");
        QCOMPARE(rows->rowCount(), 2);
        QCOMPARE(rowTexts(rows, 0).mid(1), (QStringList{"2024-03-01-00001", "1001", "150,000", "선교사 후원"}));
        QCOMPARE(rowTexts(rows, 1).mid(1, 2), (QStringList{"2024-03-02-00001", "1002"}));
        if (!shots().isEmpty()) list->grab().save(shots() + QStringLiteral("/outlist.png"));

        // Another line replaces the list in the same window; a code without spending lists nothing.
        emit grid()->cellDoubleClicked(3, 1);
        // A second double-click reuses the same shared list window and replaces its title and
        // rows.
        QCOMPARE(TFrmOutList::shared(**t, window), list);
        QCOMPARE(child<QLabel>(list, "Label1")->text(), QStringLiteral("■ 지출항목 - 3001|관리|관리비"));
        QCOMPARE(rows->rowCount(), 0);
    }

    // The budget window runs modally, as the main window opens it; the list of a
    // line still takes the user's input while it is open.
    void expenseListTakesInputBesideTheModalWindow()
    {
        samplePeriod();
        TestContext ctx(kChurch, 1);
        TCash_Input main(*ctx);
        createLongLivedObjects(*ctx, main, [](int) {});
        bool listShown = false, listClosed = false;
        // The flags are set inside the lambda because a failing QVERIFY there would only return
        // from the lambda. The list is searched among top-level widgets because it is not a child
        // of the budget window.
        auto seen = whenModal<TFrmSetBudget>([&](TFrmSetBudget* w) {
            emit child<QTableWidget>(w, "DBAdvStringGrid1")->cellDoubleClicked(0, 2);
            TFrmOutList* list = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* l = qobject_cast<TFrmOutList*>(top); l && l->isVisible()) list = l;
            listShown = list && QTest::qWaitForWindowExposed(list);
            if (!listShown) return;
            // A click through the window system, as the user's mouse gives it.
            QPushButton* close = child<QPushButton>(list, "suiButton3");
            // A click sent to the window handle goes through the event delivery that modality
            // filters, unlike calling click() on the button.
            QTest::mouseClick(list->windowHandle(), Qt::LeftButton, {}, close->mapTo(list, close->rect().center()));
            // Waits up to 1000 ms for the list to hide.
            listClosed = QTest::qWaitFor([list] { return !list->isVisible(); }, 1000);
        });
        main.menuAction(QStringLiteral("예산관리(지출지부)"))->trigger();
        QVERIFY(*seen);
        QVERIFY(listShown);
        QVERIFY2(listClosed, "the list took no input while the budget window was open");
    }

    // A line without a code matches no account: it counts no spending and lists nothing.
    void lineWithoutCodeCountsNothing()
    {
        samplePeriod();
        budgetRow("", "", "미지정", 5000);
        openWindow();
        // An empty code shows empty code and group cells, a ratio of 0 and the whole 5,000 left
        // over; the total spent stays 257,000.
        QCOMPARE(gridRow(0).mid(1), (QStringList{"", "", "미지정", kTerm, "5,000", "", "0", "5,000"}));
        QCOMPARE(gridRow(grid()->rowCount() - 1).at(6), QStringLiteral("₩257,000"));
        emit grid()->cellDoubleClicked(0, 3);
        TFrmOutList* list = TFrmOutList::shared(**t, window);
        QCOMPARE(child<QTableWidget>(list, "DBAdvStringGrid1")->rowCount(), 0);
    }

    // Another computer removed the line in between: no success is reported and
    // the comparison is read again.
    void changesOfALineRemovedElsewhere_data()
    {
        QTest::addColumn<bool>("modify");
        QTest::newRow("modify") << true;
        QTest::newRow("delete") << false;
    }
    void changesOfALineRemovedElsewhere()
    {
        QFETCH(bool, modify);
        samplePeriod();
        openWindow();
        selectCode("2001");
        const auto removeElsewhere = [] {
            TestDatabase::instance().exec(QStringLiteral("delete from BudgetTable where BudgetAlias = '2001'"));
        };
        if (modify) {
            withDialog("BitBtn6", [&](TFrmAddBudget* d) {
                removeElsewhere();
                child<QLineEdit>(d, "CurrencyEdit1")->setText(QStringLiteral("70000"));
                click(d, "BitBtn3");
                QVERIFY(!d->isVisible());  // back to the comparison, which is read again
            });
            // The dialog closes instead of staying open as it does after a successful edit.
            QCOMPARE(t->messages->texts(), QStringList{kChangedElsewhereMessage});
        } else {
            removeElsewhere();
            click(window, "BitBtn7");
            QCOMPARE(t->messages->texts(),
                     (QStringList{"해당 항목을 삭제합니다. 정말 삭제하시겠습니까?", kChangedElsewhereMessage}));
        }
        QCOMPARE(grid()->rowCount(), 3);
        QCOMPARE(budgetRows().size(), 2);
    }

    // nextSavePath answers the save dialog and `opened` records the file opened afterwards. Row 1
    // of the sheet is the header and rows 2 to 5 are the grid's three lines and its totals; the
    // first column is skipped in each comparison.
    void excelSavesTheGridWithItsHeader()
    {
        samplePeriod();
        openWindow();
        const QString path = dir.filePath(QStringLiteral("budget.xlsx"));
        t->platform->nextSavePath = path;
        click(window, "BitBtn16");
        QCOMPARE(t->messages->texts(), QStringList{"Excel 전환이 정상적으로 완료되었습니다."});
        QCOMPARE(t->platform->opened, QStringList{path});
        const QList<QStringList> book = readWorkbook(path);
        QCOMPARE(book.size(), 6);
        QCOMPARE(book[1].mid(1), (QStringList{"예산코드", "항", "목", "회기기간", "예산금액", "현 지출금액",
                                              "비율(현지출/예산)", "차액(예산 - 지출)"}));
        QCOMPARE(book[2].mid(1, 3), (QStringList{"10", "선교", "선교비"}));
        QCOMPARE(book[2].value(6), QStringLiteral("250,000"));
        QCOMPARE(book[5].value(3), QStringLiteral("누계"));
        // The spent amount is a number; the budget code stays text.
        const QList<QList<WorkbookCell>> cells = readWorkbookCells(path);
        QVERIFY(cells[2].value(6).number);
        QVERIFY(!cells[2].value(1).number);
    }

    // Fractional won amounts: the cells hold them exactly, formatted to show the
    // grid's rounded texts, so the sheet's sums are the window's totals.
    void workbookHoldsTheExactAmounts()
    {
        Fixture::fiscalPeriod(kChurch, kTerm);
        Fixture::account(kChurch, "1001", "선교", "국내선교", 1);
        Fixture::account(kChurch, "1002", "선교", "해외선교", 1);
        Fixture::account(kChurch, "2001", "교육", "교육비", 1);
        budgetRow("10", "선교", "선교비", 20000.6);
        budgetRow("2001", "교육", "교육비", 0.4);
        Fixture::movement(kChurch, "2024-03-01-00001", "2024-03-01", "2024-03-01", "1001", 12345.5, "");
        Fixture::movement(kChurch, "2024-03-02-00001", "2024-03-02", "2024-03-02", "1002", 0.4, "");
        Fixture::movement(kChurch, "2024-04-01-00001", "2024-04-01", "2024-04-01", "2001", 0.4, "");
        openWindow();
        QCOMPARE(gridRow(0).mid(5), (QStringList{"20,001", "12,346", "62%", "7,655"}));
        QCOMPARE(gridRow(1).mid(5), (QStringList{"", "", "100%", ""}));
        QCOMPARE(gridRow(2).mid(5), (QStringList{"₩20,001", "₩12,346", "62%", "₩7,655"}));
        const QString path = dir.filePath(QStringLiteral("exact.xlsx"));
        t->platform->nextSavePath = path;
        click(window, "BitBtn16");
        const QList<QStringList> book = readWorkbook(path);
        // The sheet's texts for the two lines and the totals match the grid cell for cell.
        for (int r = 0; r < 3; ++r) QCOMPARE(book.value(2 + r).mid(5), gridRow(r).mid(5));
        const WorkbookNumbers sheet = readWorkbookNumbers(path, 1);
        QVERIFY(sheet.holds({{0, 5, 20000.6}, {0, 6, 12345.9}, {0, 8, 20000.6 - 12345.9}, {1, 5, 0.4}, {1, 6, 0.4}}));
        // The lines' sums are the total boxes.
        const auto boxValue = [&](const char* name) { return child<CurrencyEdit>(window, name)->value(); };
        // Adding the unrounded cells gives the exact box values, which adding the rounded texts
        // would not.
        QCOMPARE(sheet.at(0, 5) + sheet.at(1, 5), boxValue("cxCurrencyEdit1"));
        QCOMPARE(sheet.at(0, 6) + sheet.at(1, 6), boxValue("CurrencyEdit2"));
        QCOMPARE(sheet.at(0, 8) + sheet.at(1, 8), boxValue("CurrencyEdit3"));
        QCOMPARE(boxValue("CurrencyEdit2"), 12346.3);
    }

    // Renaming BudgetTable makes every statement of the window fail. Delete shows its Warning
    // question, then an error naming the table. Add shows an error and leaves the dialog open. The
    // rebuild after the dialog shows an error and clears the grid.
    void databaseErrorsShowNoSuccess()
    {
        samplePeriod();
        openWindow();
        selectCode("2001");
        TestDatabase::instance().exec(QStringLiteral("rename table BudgetTable to BudgetTableAway"));
        click(window, "BitBtn7");
        withDialog("BitBtn5", [this](TFrmAddBudget* d) {
            child<QComboBox>(d, "ComboBox1")->setCurrentIndex(0);
            child<QLineEdit>(d, "CurrencyEdit1")->setText(QStringLiteral("1000"));
            click(d, "BitBtn1");
            QVERIFY(d->isVisible());
        });
        // The table is restored before budgetRows reads it; cleanup covers the case where a check
        // fails before this point.
        TestDatabase::instance().exec(QStringLiteral("rename table BudgetTableAway to BudgetTable"));
        QList<MsgIcon> icons;
        for (const RecordedMessage& m : t->messages->shown) icons << m.icon;
        // Delete: question, error. Add: error. Rebuild after the dialog: error.
        QCOMPARE(icons, (QList<MsgIcon>{MsgIcon::Warning, MsgIcon::Error, MsgIcon::Error, MsgIcon::Error}));
        QVERIFY(t->messages->shown[1].text.contains(QStringLiteral("budgettable"), Qt::CaseInsensitive));
        QCOMPARE(budgetRows().size(), 3);
        QCOMPARE(grid()->rowCount(), 0);  // a failed rebuild leaves no stale lines
    }

    // 120 synthetic rows fall into six groups of twenty (i / 20 runs from 0 to 5). Every page
    // repeats the column header and the page footer, the title appears only on the first page and
    // the summary only on the last, and each group closes with one group footer.
    void longReportRepeatsItsHeaders()
    {
        Fixture::fiscalPeriod(kChurch, kTerm);
        openWindow();
        ReportData rows({"BudgetAlias", "BudgetGroup", "BudgetName", "BudgetTerm", "AmountMoney", "Total", "ratio", "Totsum"});
        for (int i = 0; i < 120; ++i)
            rows.addRow(QVariantList{QString::number(1000 + i), QStringLiteral("그룹%1").arg(i / 20), "목", kTerm,
                                     1000.0, 500.0, 50.0, 500.0});
        const ReportRenderer r = report->renderer(rows);
        QVERIFY(r.pageCount() >= 3);
        for (int page = 0; page < r.pageCount(); ++page) {
            QSet<ReportBandRole> roles;
            for (const ReportRenderer::Placement& p : r.placements(page)) roles << p.role;
            QVERIFY(roles.contains(ReportBandRole::ColumnHeader));
            QVERIFY(roles.contains(ReportBandRole::PageFooter));
            QCOMPARE(roles.contains(ReportBandRole::Title), page == 0);
            QCOMPARE(roles.contains(ReportBandRole::Summary), page == r.pageCount() - 1);
        }
        int footers = 0;
        for (int page = 0; page < r.pageCount(); ++page)
            for (const ReportRenderer::Placement& p : r.placements(page)) footers += p.role == ReportBandRole::GroupFooter;
        QCOMPARE(footers, 6);
    }

    // Both the close button and Escape must end in the window deleting itself.
    void closingDestroysTheWindow_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("닫기") << false;
        QTest::newRow("Escape key") << true;
    }
    void closingDestroysTheWindow()
    {
        QFETCH(bool, escape);
        Fixture::fiscalPeriod(kChurch, kTerm);
        openWindow();
        if (escape) QTest::keyClick(window, Qt::Key_Escape);
        else click(window, "BitBtn8");
        // WA_DeleteOnClose deletes through the event loop, so the QPointer only reads null after
        // this wait.
        QTest::qWait(20);
        QVERIFY(window.isNull());
        QVERIFY(report);  // the printed layout lives on with its owner
    }
};

// The moc output is included because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSetBudget)
#include "tst_setbudget.moc"
