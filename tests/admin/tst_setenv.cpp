// The settings window: fiscal period and budget carry-over, offering kinds,
// the income budget per kind, closing, and how the main window opens it.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QtTest>

#include "TestSupport.h"
#include "data/FiscalSettings.h"
#include "admin/FiscalPeriodPage.h"
#include "admin/IncomeBudgetPage.h"
#include "admin/Unit_SetEnv.h"
#include "WindowDriver.h"
#include "base/FiscalPeriod.h"
#include "shell/Screens.h"

using namespace WindowDriver;

namespace {

const QString kChurch = QStringLiteral("CH001");
// Period texts in the stored "YYYY/MM ~ YYYY/MM" form: kCur is the current period in most tests,
// kPrev a source for carry-over.
const QString kPrev = QStringLiteral("2023/01 ~ 2023/12");
const QString kCur = QStringLiteral("2024/01 ~ 2024/12");

TestDatabase& db() { return TestDatabase::instance(); }

// Inserts one budget line directly. A null QString, as the {} defaults are, becomes SQL NULL for
// alias, group and etc, while an empty string would be stored as text. codeId picks the side: the
// tests use 0 for income lines and 1 for expense lines.
void budgetLine(int codeId, const QString& term, const QString& alias, const QString& group, const QString& name,
                double amount, const QString& etc = {}, const QString& church = kChurch)
{
    db().exec(QStringLiteral("insert into BudgetTable (CodeID, BudgetAlias, BudgetGroup, BudgetName, AmountMoney, "
                             "BudgetTerm, etc, churchcode) values (:id, :alias, :group, :name, :amount, :term, :etc, "
                             ":church)"),
              {{":id", codeId}, {":alias", alias.isNull() ? QVariant() : QVariant(alias)},
               {":group", group.isNull() ? QVariant() : QVariant(group)}, {":name", name}, {":amount", amount},
               {":term", term}, {":etc", etc.isNull() ? QVariant() : QVariant(etc)}, {":church", church}});
}

// The lines of one side of a period, as "alias|group|name|amount|etc", in order of writing.
QStringList lines(int codeId, const QString& term)
{
    // Reads through the admin connection, not the window's, and shows NULL texts as "-" so they
    // can be told apart from empty ones.
    QSqlQuery q(db().adminConnection());
    q.prepare(QStringLiteral("select coalesce(BudgetAlias,'-'), coalesce(BudgetGroup,'-'), BudgetName, AmountMoney, "
                             "coalesce(etc,'-') from BudgetTable where churchcode = 'CH001' and CodeID = :id and "
                             "BudgetTerm = :term"));
    q.bindValue(":id", codeId);
    q.bindValue(":term", term);
    q.exec();
    QStringList out;
    // There is no ORDER BY, so the comparisons take the rows in the order the server returns them.
    while (q.next())
        out << QStringList({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            QString::number(q.value(3).toDouble(), 'g', 15), q.value(4).toString()})
                   .join(u'|');
    return out;
}

int count(const QString& sql) { return db().scalar(sql).toInt(); }

}  // namespace

class TestSetEnv : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void periodSavedThenChanged();
    void storedPeriodShownWithoutMask();
    void periodBounds_data();
    void periodBounds();
    void combosListEarlierPeriods();

    void carryOverNeedsChoice();
    void carryOverWithoutSourceRows_data();
    void carryOverWithoutSourceRows();
    void carryOverReplacesCurrentLines();
    void carryOverIncomeCopiesNameAndAmount();
    void carryOverDeclined();
    void carryOverRefusesUnreadableCurrentPeriod();
    void carryOverFailureLeavesPeriodUnchanged();
    void replacedLinesKeepOrderAndNulls_data();
    void replacedLinesKeepOrderAndNulls();

    void addKinds_data();
    void addKinds();
    void kindRowLoadsInputs();
    void deleteKindConfirmAndCancel();

    void budgetCellTexts_data();
    void budgetCellTexts();
    void budgetGridShowsAmounts();
    void budgetSavedTwiceLeavesOneSet();
    void budgetNotANumberWritesNothing();
    void budgetNeedsReadablePeriod();
    void budgetEditWrittenWhenLeavingRow();
    void closingAsksAboutPendingEdit_data();
    void closingAsksAboutPendingEdit();

    void openedOnRequestedTab();

    void screenshots();

private:
    std::unique_ptr<TestContext> t;
    std::unique_ptr<TfrmSetEnv> open(int tab = TfrmSetEnv::FiscalTab);
};

void TestSetEnv::initTestCase()
{
    useProgramFonts();
    QVERIFY(koreanFontInstalled());
}

void TestSetEnv::init()
{
    db().truncateAll();
    t = std::make_unique<TestContext>(kChurch);
}

std::unique_ptr<TfrmSetEnv> TestSetEnv::open(int tab)
{
    auto w = std::make_unique<TfrmSetEnv>(**t);
    w->show();
    child<QTabWidget>(w.get(), "PageControl1")->setCurrentIndex(tab);  // as a click on the tab
    return w;
}

// ---------------------------------------------------------------- fiscal period

void TestSetEnv::periodSavedThenChanged()
{
    auto w = open();
    auto* edit = child<QLineEdit>(w.get(), "Edit5");
    // With nothing stored the edit opens empty under its input mask.
    QCOMPARE(edit->displayText(), QStringLiteral("____/__ ~ ____/__"));
    edit->setFocus();
    // Typing starts at the first mask position; the mask supplies "/" and " ~ ", so twelve digits
    // fill both year-months.
    edit->home(false);
    QTest::keyClicks(edit, "202403202502");
    QCOMPARE(edit->text(), QStringLiteral("2024/03 ~ 2025/02"));
    // BitBtn12 saves; the first save of a period is reported as a save, a later one as a change.
    click(w.get(), "BitBtn12");
    QCOMPARE(t->messages->texts(), QStringList({"저장이 완료되었습니다."}));
    QCOMPARE(t->messages->shown[0].icon, MsgIcon::Information);
    QCOMPARE(t->dm().ReadCodeValue(20), QStringLiteral("2024/03 ~ 2025/02"));

    // The mask is dropped so a whole period text can be set in one call.
    edit->setInputMask({});
    edit->setText(kCur);
    click(w.get(), "BitBtn12");
    QCOMPARE(t->messages->last(), QStringLiteral("변경이 완료되었습니다."));
    // The change rewrites the existing CodeID 20 row instead of adding a second one.
    QCOMPARE(count("select count(*) from CodeList where CodeID = 20"), 1);
    QCOMPARE(t->dm().ReadCodeValue(20), kCur);
}

void TestSetEnv::storedPeriodShownWithoutMask()
{
    Fixture::fiscalPeriod(kChurch, kCur);
    // Another church's period must not be the one shown.
    Fixture::fiscalPeriod("CH002", "2020/01 ~ 2020/12");
    auto w = open();
    auto* edit = child<QLineEdit>(w.get(), "Edit5");
    // A stored period is shown in a plain edit with no mask, and MaskEdit1 carries no mask either.
    QVERIFY(edit->inputMask().isEmpty());
    QCOMPARE(edit->text(), kCur);
    QVERIFY(child<QLineEdit>(w.get(), "MaskEdit1")->inputMask().isEmpty());
}

void TestSetEnv::periodBounds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::newRow("across years") << "202403202502" << "2024-03-01" << "2025-02-28";
    // 2024 is a leap year, so a period ending in its February ends on the 29th.
    QTest::newRow("leap February") << "202303202402" << "2023-03-01" << "2024-02-29";
    QTest::newRow("half year") << "202401202406" << "2024-01-01" << "2024-06-30";
    // Month 13 and a short entry are stored anyway but give no bounds.
    QTest::newRow("month 13") << "202401202413" << "" << "";
    QTest::newRow("incomplete") << "2024012024" << "" << "";
}

void TestSetEnv::periodBounds()
{
    QFETCH(QString, typed);
    QFETCH(QString, start);
    QFETCH(QString, end);
    auto w = open();
    auto* edit = child<QLineEdit>(w.get(), "Edit5");
    edit->setFocus();
    edit->home(false);
    QTest::keyClicks(edit, typed);
    click(w.get(), "BitBtn12");
    // Saved as typed; what the readers make of it:
    const QString stored = t->dm().ReadCodeValue(20);
    // The stored text keeps the mask's 17-character shape even when it gives no bounds, as in the
    // "incomplete" row.
    QCOMPARE(stored.size(), 17);
    // fiscalBounds gives the first day of the start month and the last day of the end month, e.g.
    // 2024/03 ~ 2025/02 gives 2024-03-01 to 2025-02-28, and nothing when a month is out of range
    // or digits are missing.
    const auto bounds = fiscalBounds(stored);
    QCOMPARE(bounds.has_value(), !start.isEmpty());
    if (bounds) {
        QCOMPARE(bounds->startText(), start);
        QCOMPARE(bounds->endText(), end);
    }
}

void TestSetEnv::combosListEarlierPeriods()
{
    Fixture::fiscalPeriod(kChurch, kCur);
    // Income lines of two earlier periods, one expense period, and another church's expense line
    // that must not appear.
    budgetLine(0, kPrev, {}, {}, "십일조", 100);
    budgetLine(0, kPrev, {}, {}, "감사헌금", 50);
    budgetLine(0, "2022/01 ~ 2022/12", {}, {}, "십일조", 90);
    budgetLine(1, kPrev, "1001", "인건비", "사례비", 500);
    budgetLine(1, "2019/01 ~ 2019/12", "1001", "인건비", "사례비", 500, {}, "CH002");
    auto w = open();
    auto* income = child<QComboBox>(w.get(), "ComboBox1");
    auto* expense = child<QComboBox>(w.get(), "ComboBox2");
    QStringList incomeItems, expenseItems;
    for (int i = 0; i < income->count(); ++i) incomeItems << income->itemText(i);
    for (int i = 0; i < expense->count(); ++i) expenseItems << expense->itemText(i);
    // Only the income list is sorted before the comparison, since it holds two periods and their
    // order is not checked.
    incomeItems.sort();
    QCOMPARE(incomeItems, QStringList({"2022/01 ~ 2022/12", kPrev}));
    // The expense list has kPrev alone; the other church's 2019 period is left out.
    QCOMPARE(expenseItems, QStringList({kPrev}));
    QVERIFY(income->currentText().isEmpty());
}

// ---------------------------------------------------------------- carry-over

void TestSetEnv::carryOverNeedsChoice()
{
    Fixture::fiscalPeriod(kChurch, kCur);
    auto w = open();
    // Both carry-over buttons, with nothing chosen in their combos, give the same warning.
    click(w.get(), "BitBtn15");
    click(w.get(), "BitBtn18");
    QCOMPARE(t->messages->texts(), QStringList(2, "이전 회기기간을 선택하시기 바랍니다."));
    QCOMPARE(t->messages->shown[0].icon, MsgIcon::Warning);
}

void TestSetEnv::carryOverWithoutSourceRows_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("side");
    QTest::newRow("income") << "BitBtn15" << "ComboBox1" << 0;
    QTest::newRow("expense") << "BitBtn18" << "ComboBox2" << 1;
}

void TestSetEnv::carryOverWithoutSourceRows()
{
    QFETCH(QString, button);
    QFETCH(QString, combo);
    QFETCH(int, side);
    Fixture::fiscalPeriod(kChurch, kCur);
    budgetLine(side, kCur, "1001", "인건비", "사례비", 700);
    budgetLine(1 - side, kPrev, "2001", "관리비", "전기료", 30);  // the other side's lines are not a source
    auto w = open();
    // Typing the period as edit text is enough to choose it.
    child<QComboBox>(w.get(), combo.toLatin1())->setEditText(kPrev);
    click(w.get(), button.toLatin1());
    // With no source lines nothing is asked or reported and the current lines stay.
    QVERIFY(t->messages->shown.isEmpty());
    QCOMPARE(lines(side, kCur).size(), 1);
    // The chosen period is still kept as the previous period, shown in MaskEdit1 and returned by
    // the fiscal page.
    QCOMPARE(child<QLineEdit>(w.get(), "MaskEdit1")->text(), kPrev);
    QCOMPARE(w->fiscalPage()->previousPeriod(), kPrev);
}

void TestSetEnv::carryOverReplacesCurrentLines()
{
    Fixture::fiscalPeriod(kChurch, kCur);
    // Two kPrev expense lines, one with a NULL group, to replace the two current ones.
    budgetLine(1, kPrev, "10", "인건비", "인건비 전체", 1000000, "메모");
    budgetLine(1, kPrev, "2001", {}, "전기료", 120000);
    budgetLine(1, kCur, "3001", "선교비", "선교", 5);
    budgetLine(1, kCur, "3002", "선교비", "선교2", 6);
    budgetLine(0, kCur, {}, {}, "십일조", 77);  // income lines of the period stay
    // Another church's line of the same period, which must not be copied.
    budgetLine(1, kPrev, "9999", "남", "남의것", 1, {}, "CH002");
    auto w = open();
    child<QComboBox>(w.get(), "ComboBox2")->setCurrentText(kPrev);
    click(w.get(), "BitBtn18");
    // The YesNo overwrite question comes first; with no answer queued the question is taken as
    // yes, and completion is reported.
    QCOMPARE(t->messages->texts(),
             QStringList({"회기기간(" + kPrev + ")의 지출예산설정값이 존재합니다. 현재 회기 설정값으로 덮어쓰기하시겠습니까?",
                          "지출예산 불러오기가 완료되었습니다."}));
    QCOMPARE(t->messages->shown[0].buttons, MsgButtons::YesNo);
    // The copy keeps alias, group, name, amount and etc, the NULL group included, in the source's
    // order.
    QCOMPARE(lines(1, kCur), QStringList({"10|인건비|인건비 전체|1000000|메모", "2001|-|전기료|120000|-"}));
    // The source lines stay, and the period's income line is not touched.
    QCOMPARE(lines(1, kPrev).size(), 2);
    QCOMPARE(lines(0, kCur).size(), 1);

    // Choosing the current period itself rewrites the same lines.
    t->messages->clear();
    child<QComboBox>(w.get(), "ComboBox2")->setCurrentText(kCur);
    click(w.get(), "BitBtn18");
    QCOMPARE(lines(1, kCur), QStringList({"10|인건비|인건비 전체|1000000|메모", "2001|-|전기료|120000|-"}));
}

// The lines are written with multi-row inserts, several when there are many:
// every line arrives, in order, with its empty fields as NULL; the other side
// of the period and other periods stay.
void TestSetEnv::replacedLinesKeepOrderAndNulls_data()
{
    QTest::addColumn<int>("codeId");
    QTest::addColumn<int>("count");
    QTest::newRow("expense, one line") << 1 << 1;
    // Counts large enough to be written over several statements, as the row names state; 0 lines
    // means the old line goes and none come.
    QTest::newRow("expense, three statements") << 1 << 1203;
    QTest::newRow("income, two statements") << 0 << 600;
    QTest::newRow("no lines") << 1 << 0;
}

void TestSetEnv::replacedLinesKeepOrderAndNulls()
{
    QFETCH(int, codeId);
    QFETCH(int, count);
    // One line each on this side, on the other side of the same period and on this side of another
    // period; only the first must go.
    budgetLine(codeId, kCur, "1", "old", "old line", 1);
    budgetLine(1 - codeId, kCur, "2", "other side", "other side", 2);
    budgetLine(codeId, kPrev, "3", "earlier", "earlier", 3);
    std::vector<FiscalSettings::BudgetLine> written;
    QStringList expected;
    for (int i = 0; i < count; ++i) {
        // Every seventh line from the fourth on (i = 3, 10, 17 …) has its group, amount and etc
        // NULL.
        const bool empty = i % 7 == 3;
        const QString n = QString::number(count - i);  // descending: the order is the writing order
        FiscalSettings::BudgetLine line{n, empty ? QVariant() : QVariant(QStringLiteral("그룹") + n), QStringLiteral("항목") + n,
                                        empty ? QVariant() : QVariant(i * 1000.5), empty ? QVariant() : QVariant(QStringLiteral("메모") + n)};
        written.push_back(line);
        // Expense lines keep every field; income lines keep only name and amount, so their alias,
        // group and etc read "-", and a NULL amount reads "0" on both sides.
        expected << (codeId == 1 ? QStringList{n, empty ? "-" : QStringLiteral("그룹") + n, QStringLiteral("항목") + n,
                                               empty ? "0" : QString::number(i * 1000.5, 'g', 15), empty ? "-" : QStringLiteral("메모") + n}
                                 : QStringList{"-", "-", QStringLiteral("항목") + n, empty ? "0" : QString::number(i * 1000.5, 'g', 15), "-"})
                        .join(u'|');
    }
    // Calls the writer directly, without a window.
    FiscalSettings::replaceBudgetLines(t->dm(), codeId, kCur, written);
    QCOMPARE(lines(codeId, kCur), expected);
    QCOMPARE(lines(1 - codeId, kCur).size(), 1);
    QCOMPARE(lines(codeId, kPrev).size(), 1);
    // The NULL amounts are counted: for 1203 lines, i = 3 … 1200 gives 1203 / 7 = 171 plus 1 since
    // 1203 % 7 = 6 > 3, so 172; for 600, 85 + 1 = 86; for 1 line, 0.
    QCOMPARE(::count(QStringLiteral("select count(*) from BudgetTable where churchcode = 'CH001' and CodeID = %1"
                                    " and BudgetTerm = '%2' and AmountMoney is null")
                         .arg(codeId)
                         .arg(kCur)),
             count / 7 + (count % 7 > 3 ? 1 : 0));
}

void TestSetEnv::carryOverIncomeCopiesNameAndAmount()
{
    Fixture::fiscalPeriod(kChurch, kCur);
    Fixture::kind(kChurch, "십일조");
    db().exec("update CodeList set CodeLevel = 5 where CodeID = 14");
    // The source line's alias, group and etc are set only to show that the income carry-over drops
    // them.
    budgetLine(0, kPrev, "X", "Y", "십일조", 3000, "Z");
    budgetLine(0, kCur, {}, {}, "감사헌금", 1);
    auto w = open();
    child<QComboBox>(w.get(), "ComboBox1")->setCurrentText(kPrev);
    click(w.get(), "BitBtn15");
    QCOMPARE(t->messages->texts(),
             QStringList({"회기기간(" + kPrev + ")의 수입예산설정값이 존재합니다. 현재 회기로 덮어쓰기하시겠습니까?",
                          "수입예산 불러오기가 완료되었습니다."}));
    QCOMPARE(lines(0, kCur), QStringList({"-|-|십일조|3000|-"}));
    // The kinds' own amounts are not touched.
    QCOMPARE(count("select CodeLevel from CodeList where CodeID = 14"), 5);
}

void TestSetEnv::carryOverDeclined()
{
    Fixture::fiscalPeriod(kChurch, kCur);
    budgetLine(1, kPrev, "1001", "인건비", "사례비", 500);
    budgetLine(1, kCur, "3001", "선교비", "선교", 5);
    auto w = open();
    child<QComboBox>(w.get(), "ComboBox2")->setCurrentText(kPrev);
    // A queued false answers no to the overwrite question, so nothing further is shown or written.
    t->messages->answers.enqueue(false);
    click(w.get(), "BitBtn18");
    QCOMPARE(t->messages->shown.size(), 1);
    QCOMPARE(lines(1, kCur), QStringList({"3001|선교비|선교|5|-"}));
}

void TestSetEnv::carryOverRefusesUnreadableCurrentPeriod()
{
    budgetLine(1, kPrev, "1001", "인건비", "사례비", 500);
    auto w = open();  // no period stored: Edit5 holds the empty mask
    child<QComboBox>(w.get(), "ComboBox2")->setCurrentText(kPrev);
    click(w.get(), "BitBtn18");
    QCOMPARE(t->messages->texts(), QStringList({"회기 년도 설정을 진행해주시기 바랍니다."}));
    // Only the source line exists afterwards.
    QCOMPARE(count("select count(*) from BudgetTable"), 1);
}

void TestSetEnv::carryOverFailureLeavesPeriodUnchanged()
{
    Fixture::fiscalPeriod(kChurch, kCur);
    budgetLine(1, kPrev, "1001", "인건비", "사례비", 500);
    budgetLine(1, kPrev, "1002", "인건비", "고장", 600);
    budgetLine(1, kCur, "3001", "선교비", "선교", 5);
    budgetLine(1, kCur, "3002", "선교비", "선교2", 6);
    // The server refuses the second copied line, after the delete and the first insert.
    QSqlQuery q(db().adminConnection());
    QVERIFY(q.exec("create trigger refuse_line before insert on BudgetTable for each row begin "
                   "if NEW.BudgetName = '고장' then signal sqlstate '45000' set message_text = '강제 실패'; "
                   "end if; end"));
    auto w = open();
    child<QComboBox>(w.get(), "ComboBox2")->setCurrentText(kPrev);
    click(w.get(), "BitBtn18");
    q.exec("drop trigger refuse_line");
    // The question, then an error carrying the server's message.
    QCOMPARE(t->messages->shown.size(), 2);
    QCOMPARE(t->messages->shown[1].icon, MsgIcon::Error);
    QVERIFY(t->messages->last().contains("강제 실패"));
    // The current lines are as before, so neither the delete nor the first insert remains.
    QCOMPARE(lines(1, kCur), QStringList({"3001|선교비|선교|5|-", "3002|선교비|선교2|6|-"}));
}

// ---------------------------------------------------------------- offering kinds

void TestSetEnv::addKinds_data()
{
    QTest::addColumn<bool>("separate");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QString>("charged");
    QTest::newRow("plain, button") << false << false << "0";
    // The separate mark is stored as "-1" in CodeCharged, a plain kind as "0".
    QTest::newRow("separate, button") << true << false << "-1";
    QTest::newRow("separate, Enter") << true << true << "-1";
}

void TestSetEnv::addKinds()
{
    QFETCH(bool, separate);
    QFETCH(bool, byEnter);
    QFETCH(QString, charged);
    Fixture::kind(kChurch, "십일조");
    auto w = open(TfrmSetEnv::KindsTab);
    auto* grid = child<QTableWidget>(w.get(), "DBGrid8");
    QCOMPARE(columnTexts(grid, 0), QStringList({"십일조"}));
    auto* edit = child<QLineEdit>(w.get(), "Edit1");
    typeText(edit, "건축헌금");
    child<QCheckBox>(w.get(), "CheckBox3")->setChecked(separate);
    // Enter in the name edit adds the kind just as the button does.
    if (byEnter) QTest::keyClick(edit, Qt::Key_Return);
    else click(w.get(), "BitBtn11");
    QVERIFY(t->messages->shown.isEmpty());
    QCOMPARE(db().scalar("select CodeCharged from CodeList where CodeID = 14 and CodeSValue = '건축헌금'").toString(),
             charged);
    QCOMPARE(columnTexts(grid, 0), QStringList({"십일조", "건축헌금"}));
    QVERIFY(edit->text().isEmpty());
    QVERIFY(!child<QCheckBox>(w.get(), "CheckBox3")->isChecked());
    // The entry panel's list shows each name once, whatever the mark.
    QCOMPARE(t->dm().QueryCodeList(14), QStringList({"건축헌금", "십일조"}));
}

void TestSetEnv::kindRowLoadsInputs()
{
    Fixture::kind(kChurch, "십일조");
    Fixture::kind(kChurch, "건축헌금", true);
    // A kind whose mark is NULL must read as unchecked.
    db().exec("insert into CodeList (CodeID, CodeSValue, CodeCharged, churchcode) values (14, '무표시', null, 'CH001')");
    auto w = open(TfrmSetEnv::KindsTab);
    auto* grid = child<QTableWidget>(w.get(), "DBGrid8");
    auto* box = child<QCheckBox>(w.get(), "CheckBox3");
    // Clicking a row copies its name and mark into Edit1 and CheckBox3.
    clickRow(grid, 1);
    QCOMPARE(child<QLineEdit>(w.get(), "Edit1")->text(), QStringLiteral("건축헌금"));
    QVERIFY(box->isChecked());
    clickRow(grid, 2);
    QVERIFY(!box->isChecked());
    clickRow(grid, 0);
    QCOMPARE(child<QLineEdit>(w.get(), "Edit1")->text(), QStringLiteral("십일조"));
    QVERIFY(!box->isChecked());
}

void TestSetEnv::deleteKindConfirmAndCancel()
{
    Fixture::kind(kChurch, "십일조");
    Fixture::kind(kChurch, "건축헌금");
    // An offering recorded under the kind that is deleted below.
    Fixture::offering(kChurch, 1, "홍길동", "2024-05-05", "건축헌금", 10000);
    auto w = open(TfrmSetEnv::KindsTab);
    auto* grid = child<QTableWidget>(w.get(), "DBGrid8");
    clickRow(grid, 1);
    // A queued false declines the confirmation.
    t->messages->answers.enqueue(false);
    click(w.get(), "BitBtn10");
    QCOMPARE(t->messages->shown.size(), 2);
    QCOMPARE(t->messages->shown[0].text, QStringLiteral("정말 해당 항목을 삭제하시겠습니까?"));
    QCOMPARE(t->messages->shown[0].icon, MsgIcon::Information);
    QCOMPARE(t->messages->shown[1].icon, MsgIcon::Plain);
    QCOMPARE(t->messages->shown[1].text, QStringLiteral("삭제가 취소되었습니다."));
    QCOMPARE(t->messages->shown[1].title, QStringLiteral("삭제 취소"));
    QCOMPARE(grid->rowCount(), 2);

    // Row 1 is chosen again before the second press, which confirms with the default answer.
    clickRow(grid, 1);
    click(w.get(), "BitBtn10");
    QCOMPARE(columnTexts(grid, 0), QStringList({"십일조"}));
    // Deleting the kind leaves offerings recorded under its name in place.
    QCOMPARE(db().scalar("select ContriName from CONTRIBUTION").toString(), QStringLiteral("건축헌금"));
}

// ---------------------------------------------------------------- income budget

void TestSetEnv::budgetCellTexts_data()
{
    QTest::addColumn<QVariant>("level");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("read");
    QTest::newRow("null") << QVariant() << "" << "" << QVariant(0.0);
    // Zero and NULL both show as an empty cell, and an empty cell reads as 0.
    QTest::newRow("zero") << QVariant(0.0) << "" << "0" << QVariant(0.0);
    QTest::newRow("grouped") << QVariant(1234567.0) << "1,234,567" << "1,234,567" << QVariant(1234567.0);
    // Whole amounts show with thousands separators but a fraction shows plain as 1500.5;
    // separators, a minus and blanks around the number are accepted when reading.
    QTest::newRow("fraction") << QVariant(1500.5) << "1500.5" << "1,500.5" << QVariant(1500.5);
    QTest::newRow("negative") << QVariant(-300.0) << "-300" << "-300" << QVariant(-300.0);
    QTest::newRow("blanks") << QVariant(7.0) << "7" << " 7 " << QVariant(7.0);
    // Words or a currency sign make the text unreadable.
    QTest::newRow("words") << QVariant(7.0) << "7" << "12만원" << QVariant();
    QTest::newRow("won sign") << QVariant(7.0) << "7" << "₩100" << QVariant();
}

void TestSetEnv::budgetCellTexts()
{
    QFETCH(QVariant, level);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QVariant, read);
    QCOMPARE(FiscalSettings::kindBudgetText(level), shown);
    const std::optional<double> v = FiscalSettings::parseBudgetCell(typed);
    QCOMPARE(v.has_value(), read.isValid());
    if (v) QCOMPARE(*v, read.toDouble());
    // checkBudgetCells returns a message naming the kind and the text of an unreadable cell, and
    // an empty string when every cell reads.
    const QString problem = FiscalSettings::checkBudgetCells({{1, "십일조", "1"}, {2, "감사", typed}});
    QCOMPARE(problem.isEmpty(), read.isValid());
    if (!problem.isEmpty()) QVERIFY(problem.contains("감사") && problem.contains(typed));
}

void TestSetEnv::budgetGridShowsAmounts()
{
    Fixture::kind(kChurch, "십일조");
    Fixture::kind(kChurch, "감사헌금");
    Fixture::kind(kChurch, "선교헌금");
    Fixture::kind(kChurch, "부활절");
    // CodeLevel holds each kind's amount; 부활절 keeps NULL and shows empty like the zero.
    db().exec("update CodeList set CodeLevel = 12000000 where CodeSValue = '십일조'");
    db().exec("update CodeList set CodeLevel = 0 where CodeSValue = '감사헌금'");
    db().exec("update CodeList set CodeLevel = 1500.5 where CodeSValue = '선교헌금'");
    auto w = open(TfrmSetEnv::BudgetTab);
    auto* grid = child<QTableWidget>(w.get(), "RxDBGrid1");
    QCOMPARE(columnTexts(grid, 0), QStringList({"십일조", "감사헌금", "선교헌금", "부활절"}));
    QCOMPARE(columnTexts(grid, 1), QStringList({"12,000,000", "", "1500.5", ""}));
    // The kind column is read-only and only the amount column takes edits.
    QVERIFY(!(grid->item(0, 0)->flags() & Qt::ItemIsEditable));
    QVERIFY(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
}

void TestSetEnv::budgetSavedTwiceLeavesOneSet()
{
    Fixture::fiscalPeriod(kChurch, kCur);
    Fixture::kind(kChurch, "십일조");
    Fixture::kind(kChurch, "감사헌금");
    db().exec("update CodeList set CodeLevel = 12000000 where CodeSValue = '십일조'");
    budgetLine(0, kPrev, {}, {}, "십일조", 1);  // another period's lines stay
    auto w = open(TfrmSetEnv::BudgetTab);
    // Saving writes one income line per kind from the grid, in grid order, the empty zero cell as
    // 0.
    click(w.get(), "BitBtn17");
    QCOMPARE(t->messages->texts(), QStringList({"정상적으로 수입예산이 저장되었습니다."}));
    QCOMPARE(t->messages->shown[0].icon, MsgIcon::Warning);
    QCOMPARE(lines(0, kCur), QStringList({"-|-|십일조|12000000|-", "-|-|감사헌금|0|-"}));

    auto* grid = child<QTableWidget>(w.get(), "RxDBGrid1");
    // The cell is made current before the edit, so that saving or leaving the row takes it up.
    grid->setCurrentCell(1, 1);
    grid->item(1, 1)->setText("2,500,000");
    click(w.get(), "BitBtn17");
    QCOMPARE(lines(0, kCur), QStringList({"-|-|십일조|12000000|-", "-|-|감사헌금|2500000|-"}));
    QCOMPARE(lines(0, kPrev).size(), 1);
    // The edited amount is the kind's amount as well.
    QCOMPARE(db().scalar("select CodeLevel from CodeList where CodeSValue = '감사헌금'").toDouble(), 2500000.0);
    QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("2,500,000"));
    w->close();
    // Closing asks only about a pending edit; the save left none, so the count stays at two.
    QCOMPARE(t->messages->shown.size(), 2);  // nothing left to ask about
}

void TestSetEnv::budgetNotANumberWritesNothing()
{
    Fixture::fiscalPeriod(kChurch, kCur);
    Fixture::kind(kChurch, "십일조");
    Fixture::kind(kChurch, "감사헌금");
    budgetLine(0, kCur, {}, {}, "십일조", 5);
    auto w = open(TfrmSetEnv::BudgetTab);
    auto* grid = child<QTableWidget>(w.get(), "RxDBGrid1");
    grid->setCurrentCell(0, 1);
    grid->item(0, 1)->setText("300000");
    grid->setCurrentCell(1, 1);  // leaving the row writes the first amount
    grid->item(1, 1)->setText("12만원");
    // The save checks every cell first, and the unreadable text stops it before any line is
    // written.
    click(w.get(), "BitBtn17");
    QCOMPARE(t->messages->shown.size(), 1);
    QCOMPARE(t->messages->shown[0].icon, MsgIcon::Warning);
    QVERIFY(t->messages->last().contains("감사헌금"));
    QVERIFY(t->messages->last().contains("12만원"));
    // The current lines stay as before, and the bad amount is not written to the kind either.
    QCOMPARE(lines(0, kCur), QStringList({"-|-|십일조|5|-"}));
    QVERIFY(db().scalar("select CodeLevel from CodeList where CodeSValue = '감사헌금'").isNull());
}

void TestSetEnv::budgetNeedsReadablePeriod()
{
    // Month 13 gives no bounds, so no budget can be saved for this period.
    Fixture::fiscalPeriod(kChurch, "2024/13 ~ 2025/02");
    Fixture::kind(kChurch, "십일조");
    auto w = open(TfrmSetEnv::BudgetTab);
    click(w.get(), "BitBtn17");
    QCOMPARE(t->messages->texts(), QStringList({"회기 년도 설정을 진행해주시기 바랍니다."}));
    QCOMPARE(count("select count(*) from BudgetTable"), 0);
}

void TestSetEnv::budgetEditWrittenWhenLeavingRow()
{
    Fixture::kind(kChurch, "십일조");
    Fixture::kind(kChurch, "감사헌금");
    auto w = open(TfrmSetEnv::BudgetTab);
    auto* grid = child<QTableWidget>(w.get(), "RxDBGrid1");
    grid->setCurrentCell(0, 1);
    grid->item(0, 1)->setText("1,000");
    // The edit is held as pending, unwritten, until the row is left.
    QVERIFY(w->budgetPage()->edited());
    QVERIFY(db().scalar("select CodeLevel from CodeList where CodeSValue = '십일조'").isNull());
    grid->setCurrentCell(1, 1);
    // Leaving the row writes the amount to the kind and keeps the text as typed, separators
    // included.
    QCOMPARE(db().scalar("select CodeLevel from CodeList where CodeSValue = '십일조'").toDouble(), 1000.0);
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("1,000"));
    // A text that is no number is not written; the cell shows the kind's amount again.
    grid->item(1, 1)->setText("abc");
    // Leaving the row with "abc" warns once, naming the kind.
    grid->setCurrentCell(0, 1);
    QCOMPARE(t->messages->shown.size(), 1);
    QVERIFY(t->messages->last().contains("감사헌금"));
    QCOMPARE(grid->item(1, 1)->text(), QString());
}

void TestSetEnv::closingAsksAboutPendingEdit_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QVariant>("stored");
    // Yes writes the pending 4000 on closing; no leaves the kind's amount NULL.
    QTest::newRow("yes writes") << true << QVariant(4000.0);
    QTest::newRow("no drops") << false << QVariant();
}

void TestSetEnv::closingAsksAboutPendingEdit()
{
    QFETCH(bool, answer);
    QFETCH(QVariant, stored);
    Fixture::kind(kChurch, "십일조");
    auto w = open(TfrmSetEnv::BudgetTab);
    auto* grid = child<QTableWidget>(w.get(), "RxDBGrid1");
    grid->setCurrentCell(0, 1);
    grid->item(0, 1)->setText("4000");
    t->messages->answers.enqueue(answer);
    // BitBtn14 closes the window, and the pending edit brings up the question first.
    click(w.get(), "BitBtn14");
    QVERIFY(!w->isVisible());
    QCOMPARE(t->messages->texts(), QStringList({"수정된 정보가 적용되지 않았습니다. 데이터베이스에 적용하겠습니까?"}));
    const QVariant level = db().scalar("select CodeLevel from CodeList where CodeID = 14");
    QCOMPARE(level.isNull(), !stored.isValid());
    if (stored.isValid()) QCOMPARE(level.toDouble(), stored.toDouble());
    // Opening again starts afresh.
    t->messages->clear();
    w->show();
    w->close();
    QVERIFY(t->messages->shown.isEmpty());
}

// ---------------------------------------------------------------- opening

void TestSetEnv::openedOnRequestedTab()
{
    ScreenRegistry registry;
    registerAllScreens(registry);
    const ScreenFactory* factory = registry.find("TfrmSetEnv");
    QVERIFY(factory && factory->freesItself);  // closing destroys it: every opening starts afresh
    std::unique_ptr<QWidget> window(factory->create(**t, nullptr));
    auto* tabs = child<QTabWidget>(window.get(), "PageControl1");
    QCOMPARE(tabs->count(), 5);
    const QStringList captions = {"회기년도설정", "헌금항목설정", "예산설정", "지출계정[항](그룹)설정",
                                  "지출계정[목]설정"};
    for (int i = 0; i < 5; ++i) QCOMPARE(tabs->tabText(i), captions[i]);
    QCOMPARE(window->windowTitle(), QStringLiteral("재정환경설정"));
    // prepare's argument picks the tab: 3 and 4 open those tabs, while -1 and 2 fall back to tab
    // 0.
    for (auto [arg, tab] : {std::pair{3, 3}, {4, 4}, {-1, 0}, {2, 0}}) {
        factory->prepare(window.get(), arg);
        QCOMPARE(tabs->currentIndex(), tab);
    }
    // The user window frees itself on closing as well, and the password dialog is registered too.
    QVERIFY(registry.find("TFrmSetUser") && registry.find("TFrmSetUser")->freesItself);
    QVERIFY(registry.find("TFrmChangeCashPass"));
}

// ---------------------------------------------------------------- pictures

void TestSetEnv::screenshots()
{
    Fixture::fiscalPeriod(kChurch, kCur);
    budgetLine(0, kPrev, {}, {}, "십일조", 1);
    budgetLine(1, kPrev, "1001", "인건비", "사례비", 1);
    for (const char* name : {"십일조", "감사헌금", "주일헌금", "선교헌금", "건축헌금"}) Fixture::kind(kChurch, name);
    // Marks one kind separate, so the kinds picture shows a checked box when row 4 is chosen.
    db().exec("update CodeList set CodeCharged = '-1' where CodeSValue = '건축헌금'");
    db().exec("update CodeList set CodeLevel = 12000000 where CodeSValue = '십일조'");
    db().exec("update CodeList set CodeLevel = 3500000 where CodeSValue = '감사헌금'");
    auto w = open();
    child<QComboBox>(w.get(), "ComboBox1")->setCurrentIndex(0);
    shot(w.get(), "setenv-0-fiscal");
    child<QTabWidget>(w.get(), "PageControl1")->setCurrentIndex(TfrmSetEnv::KindsTab);
    clickRow(child<QTableWidget>(w.get(), "DBGrid8"), 4);
    shot(w.get(), "setenv-1-kinds");
    child<QTabWidget>(w.get(), "PageControl1")->setCurrentIndex(TfrmSetEnv::BudgetTab);
    shot(w.get(), "setenv-2-budget");
    w->close();
    // With the CodeID 20 row removed no period is stored, for the picture of the empty masked
    // edit.
    db().exec("delete from CodeList where CodeID = 20");
    auto empty = open();
    shot(empty.get(), "setenv-0-fiscal-empty");
}

QTEST_MAIN(TestSetEnv)
#include "tst_setenv.moc"
