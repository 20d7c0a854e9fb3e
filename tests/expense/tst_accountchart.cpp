// The account chart: its logic, the two chart tabs of the settings window,
// the group and account dialogs, and the account pick dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

#include "TestSupport.h"
#include "admin/ExpenseAccountsPage.h"
#include "admin/Unit_SetEnv.h"
#include "WindowDriver.h"
#include "base/Settings.h"
#include "expense/AccountChart.h"
#include "expense/UnitInoutAccountEdit.h"
#include "expense/UnitOutGroupAdd.h"
#include "expense/UnitSelectAccount.h"

using namespace WindowDriver;

namespace {

const QString kChurch = QStringLiteral("CH001");

// Inserts one InOutAccount row straight into the table with raw inouttype, Acct and Reftype
// values. Tests use it to store numbers the dialogs never offer, such as Acct 9 or 12, and then
// check how the grids and dialogs show them.
void accountRow(const QString& church, const QString& alias, const QString& group, const QString& name,
                const QVariant& inouttype, const QVariant& acct, const QVariant& reftype)
{
    TestDatabase::instance().exec(
        QStringLiteral("insert into InOutAccount (Alias, GroupName, Name, inouttype, Acct, Reftype, churchcode) "
                       "values (:a, :g, :n, :t, :acct, :ref, :church)"),
        {{":a", alias}, {":g", group}, {":n", name}, {":t", inouttype}, {":acct", acct}, {":ref", reftype},
         {":church", church}});
}

// Runs a one-value query and reads the result as an int. The tests use it for `count(*)` checks of
// what the dialogs wrote or left alone.
int count(const QString& sql, const QVariantMap& params = {})
{
    return TestDatabase::instance().scalar(sql, params).toInt();
}

// Reads one column of the account with this Alias under one church, as text. Only alias and church
// are bound parameters; `field` is pasted into the SQL with arg(), so callers pass a plain column
// name.
QString accountField(const QString& field, const QString& alias, const QString& church = kChurch)
{
    return TestDatabase::instance()
        .scalar(QStringLiteral("select %1 from InOutAccount where Alias = :a and churchcode = :c").arg(field),
                {{":a", alias}, {":c", church}})
        .toString();
}

}  // namespace

// A Qt Test class: each private slot is one test case, and a slot ending in _data feeds rows to
// the slot of the same name. initTestCase runs once, and init runs before every case.
class TestAccountChart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    // logic
    void codeTexts_data();
    void codeTexts();
    void pickWords_data();
    void pickWords();
    void listsWithAndWithoutCommon();

    // group tab and dialog
    void addGroupThroughDialog();
    void addGroupNeedsCodeAndName();
    void editGroup();
    void commonGroupRefused();
    void deleteGroupConfirmAndCancel();

    // account tab and dialog
    void accountCodeIsGroupCodePlusUserCode();
    void groupNameIsOneWord();
    void addAccountNeedsAllInputs();
    void duplicateOfCommonCodeRefusedWithSettingOff();
    void editAccount();
    void editKeepsValueOutsideTheChoices();
    void commonAccountRefused();
    void deleteAccountConfirmAndCancel();
    void changesOfRowsRemovedElsewhere_data();
    void changesOfRowsRemovedElsewhere();
    void gridTextsOfCodeTables();
    void groupingByGroupColumn();
    void includeCommonBoxesStayInStep();
    void enterWalksThroughInputs();

    // export
    void excelSaveWritesWorkbook_data();
    void excelSaveWritesWorkbook();
    void excelSaveCancelled();

    // pick dialog
    void pickByNameFollowsSetting();
    void pickByCodeAlwaysFindsCommon();
    void pickHandsOverCurrentRow();
    void pickBoxWritesSetting();

    void screenshots();

private:
    // The per-test context, rebuilt by init. Tests reach the database through t->dm(), the
    // recorded messages and queued answers through t->messages, settings and the session flag
    // through t->ctx, and save dialogs and opened files through t->platform.
    std::unique_ptr<TestContext> t;
    std::unique_ptr<TfrmSetEnv> openSettings(int tab);
};

void TestAccountChart::initTestCase()
{
    // Uses the program's fonts so labels and screenshots lay out as in the program.
    useProgramFonts();
    // Every label and message checked below is Korean, and a QVERIFY failure in initTestCase stops
    // the whole class before any case runs.
    QVERIFY(koreanFontInstalled());
}

void TestAccountChart::init()
{
    // Every table is emptied before each case, so one case's fixtures never show in the next. The
    // context is made afterwards, so it starts from the empty database.
    TestDatabase::instance().truncateAll();
    t = std::make_unique<TestContext>(kChurch);
}

std::unique_ptr<TfrmSetEnv> TestAccountChart::openSettings(int tab)
{
    // The window is built on the test's context and switched to the wanted tab before it is shown.
    // It is returned as an owning pointer, so it is destroyed when the case ends.
    auto w = std::make_unique<TfrmSetEnv>(**t);
    w->selectTab(tab);
    w->show();
    return w;
}

// ---------------------------------------------------------------- logic

void TestAccountChart::codeTexts_data()
{
    // Each row gives a stored code value and the three texts it maps to. A value with no entry in
    // a table comes back as its own number: the in/out table ends at 2, so 3 gives "3"; the Acct
    // table ends at 6, so 7 gives "7"; the Reftype table ends at 4, so 5 gives "5". A null value
    // gives an empty string.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("inout");
    QTest::addColumn<QString>("acct");
    QTest::addColumn<QString>("ref");
    QTest::newRow("0") << QVariant(0) << "수입" << "없음" << "없음";
    QTest::newRow("1") << QVariant(1) << "지출" << "채권증가" << "거래처";
    QTest::newRow("2") << QVariant(2) << "없음" << "채권감소" << "사원";
    QTest::newRow("3") << QVariant(3) << "3" << "채무증가" << "신용카드";
    QTest::newRow("4") << QVariant(4) << "4" << "채무감소" << "어음";
    QTest::newRow("5") << QVariant(5) << "5" << "비용발생" << "5";
    QTest::newRow("6") << QVariant(6) << "6" << "수익발생" << "6";
    QTest::newRow("7") << QVariant(7) << "7" << "7" << "7";
    QTest::newRow("-1") << QVariant(-1) << "-1" << "-1" << "-1";
    QTest::newRow("null") << QVariant() << "" << "" << "";
}

void TestAccountChart::codeTexts()
{
    QFETCH(QVariant, value);
    QFETCH(QString, inout);
    QFETCH(QString, acct);
    QFETCH(QString, ref);
    QCOMPARE(AccountChart::inOutText(value), inout);
    QCOMPARE(AccountChart::acctText(value), acct);
    QCOMPARE(AccountChart::refText(value), ref);
}

void TestAccountChart::pickWords_data()
{
    // Combo items read "code name...". pickCode takes the first space-separated word and pickName
    // the second, so "30 선교 사업" gives "30" and "선교", and "40 " gives an empty name.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("one word") << "10 인건비" << "10" << "인건비";
    QTest::newRow("two words") << "30 선교 사업" << "30" << "선교";
    QTest::newRow("no name") << "40 " << "40" << "";
    QTest::newRow("empty") << "" << "" << "";
}

void TestAccountChart::pickWords()
{
    QFETCH(QString, item);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(AccountChart::pickCode(item), code);
    QCOMPARE(AccountChart::pickName(item), name);
    // groupPickItem joins code, one space and name. For the empty row the expected item is
    // therefore a single space.
    QCOMPARE(AccountChart::groupPickItem({code, name, {}, kChurch}), code + u' ' + name);
}

void TestAccountChart::listsWithAndWithoutCommon()
{
    // Rows for three owners: this church, the shared "common" chart, and another church whose rows
    // must never show here.
    Fixture::group(kChurch, "20", "관리비");
    Fixture::group("common", "10", "인건비");
    Fixture::group("CH002", "15", "남의그룹");
    Fixture::account(kChurch, "2001", "관리비", "전기료", 1);
    Fixture::account("common", "1001", "인건비", "사례비", 1);
    Fixture::account("CH002", "1501", "남의그룹", "남의계정", 1);

    // One helper for both list types: if constexpr reads Group::code for group rows and alias for
    // account rows.
    auto codes = [](const auto& rows) {
        QStringList out;
        for (const auto& r : rows) {
            if constexpr (std::is_same_v<std::decay_t<decltype(r)>, AccountChart::Group>) out << r.code;
            else out << r.alias;
        }
        return out;
    };
    // With shared rows included, the shared and own rows come back together in code order (10
    // before 20). Without them only this church's rows come back, and CH002's rows appear in
    // neither case.
    QCOMPARE(codes(AccountChart::loadGroups(t->dm(), true)), QStringList({"10", "20"}));
    QCOMPARE(codes(AccountChart::loadGroups(t->dm(), false)), QStringList({"20"}));
    QCOMPARE(codes(AccountChart::loadAccounts(t->dm(), true)), QStringList({"1001", "2001"}));
    QCOMPARE(codes(AccountChart::loadAccounts(t->dm(), false)), QStringList({"2001"}));
    // A code counts as taken when this church or the shared chart has it, but not when only
    // another church does.
    QVERIFY(AccountChart::accountCodeTaken(t->dm(), "1001"));
    QVERIFY(AccountChart::accountCodeTaken(t->dm(), "2001"));
    QVERIFY(!AccountChart::accountCodeTaken(t->dm(), "1501"));  // another church's code is free here
}

// ---------------------------------------------------------------- groups

void TestAccountChart::addGroupThroughDialog()
{
    // BitBtn5 on the groups tab opens the group dialog modally. whenModal registers the handler
    // before the click, because the click does not return until the dialog closes, and *seen tells
    // whether the handler ran.
    auto w = openSettings(TfrmSetEnv::GroupsTab);
    auto seen = whenModal<TFrmOutGroupAdd>([&](TFrmOutGroupAdd* d) {
        // In add mode the add button is on, the modify button BitBtn3 is off, and the amount field
        // is hidden.
        QVERIFY(child(d, "BitBtn1")->isEnabled());
        QVERIFY(!child(d, "BitBtn3")->isEnabled());
        QVERIFY(child<QLineEdit>(d, "CurrencyEdit1")->isHidden());
        child<QLineEdit>(d, "EditAlias")->setText("30");
        typeText(child<QLineEdit>(d, "EditName"), "선교비");
        child<QPlainTextEdit>(d, "Memo1")->setPlainText("해외 선교");
        click(d, "BitBtn1");
        // The dialog stays open for the next group.
        QVERIFY(d->isVisible());
        child<QLineEdit>(d, "EditAlias")->setText("40");
        // The name is cleared before the second entry is typed, so the field holds only the new
        // name.
        child<QLineEdit>(d, "EditName")->clear();
        typeText(child<QLineEdit>(d, "EditName"), "교육비");
        click(d, "BitBtn1");
    });
    click(w.get(), "BitBtn5");
    QVERIFY(*seen);
    // One success notice per add, for two groups added in one sitting.
    QCOMPARE(t->messages->texts(), QStringList({"정상적으로 추가되었습니다.", "정상적으로 추가되었습니다."}));
    auto* grid = child<QTableWidget>(w.get(), "DBAdvStringGrid2");
    // Both groups reach the grid in code order, so row 0 is group 30 with its memo in the third
    // column.
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(rowTexts(grid, 0), QStringList({"30", "선교비", "해외 선교"}));
    // Groups are stored in CodeList under CodeID 200, with the code in CodeCharged and the name in
    // CodeFValue.
    QCOMPARE(count("select count(*) from CodeList where CodeID = 200 and churchcode = 'CH001' and CodeCharged = '40' "
                   "and CodeFValue = '교육비'"),
             1);
}

void TestAccountChart::addGroupNeedsCodeAndName()
{
    // The dialog is driven directly, without the settings window; setAddMode puts it in the same
    // state the tab's add button does.
    TFrmOutGroupAdd d(**t);
    d.setAddMode();
    // A code of blanks counts as empty, and so does a blank name below.
    child<QLineEdit>(&d, "EditAlias")->setText("  ");
    child<QLineEdit>(&d, "EditName")->setText("이름");
    click(&d, "BitBtn1");
    child<QLineEdit>(&d, "EditAlias")->setText("50");
    child<QLineEdit>(&d, "EditName")->setText(" ");
    click(&d, "BitBtn1");
    // Both tries get the same warning, and nothing reaches CodeList.
    QCOMPARE(t->messages->texts(), QStringList({"모든 항목을 입력하십시요.", "모든 항목을 입력하십시요."}));
    QCOMPARE(t->messages->shown[0].icon, MsgIcon::Warning);
    QCOMPARE(count("select count(*) from CodeList"), 0);
}

void TestAccountChart::editGroup()
{
    Fixture::group(kChurch, "20", "관리비");
    Fixture::account(kChurch, "2001", "관리비", "전기료", 1);
    auto w = openSettings(TfrmSetEnv::GroupsTab);
    // A row must be selected before the modify button BitBtn6 opens it in the dialog.
    clickRow(child<QTableWidget>(w.get(), "DBAdvStringGrid2"), 0);
    auto seen = whenModal<TFrmOutGroupAdd>([&](TFrmOutGroupAdd* d) {
        // Edit mode changes the dialog's headings, locks the code field on the stored code, turns
        // the add button off and the modify button on.
        QCOMPARE(child(d, "SpeedButton1")->text(), QStringLiteral("지출예산계정(지출그룹) 수정"));
        QCOMPARE(child<QTabWidget>(d, "PageControl1")->tabText(0), QStringLiteral("예산 계정 수정"));
        QVERIFY(!child<QLineEdit>(d, "EditAlias")->isEnabled());
        QCOMPARE(child<QLineEdit>(d, "EditAlias")->text(), QStringLiteral("20"));
        QVERIFY(!child(d, "BitBtn1")->isEnabled());
        QVERIFY(child(d, "BitBtn3")->isEnabled());
        child<QLineEdit>(d, "EditName")->setText("운영관리비");
        child<QPlainTextEdit>(d, "Memo1")->setPlainText("사무실");
        click(d, "BitBtn3");
    });
    click(w.get(), "BitBtn6");
    QVERIFY(*seen);
    // An information notice comes before the success message of the change.
    QCOMPARE(t->messages->texts(),
             QStringList({"예산 금액 변경은 예산관리(지출지부)에서 가능합니다.", "정상적으로 수정되었습니다."}));
    QCOMPARE(rowTexts(child<QTableWidget>(w.get(), "DBAdvStringGrid2"), 0), QStringList({"20", "운영관리비", "사무실"}));
    // Accounts keep the group name they were made with.
    QCOMPARE(accountField("GroupName", "2001"), QStringLiteral("관리비"));
}

void TestAccountChart::commonGroupRefused()
{
    Fixture::group("common", "10", "인건비");
    auto w = openSettings(TfrmSetEnv::GroupsTab);
    auto* grid = child<QTableWidget>(w.get(), "DBAdvStringGrid2");
    // The shared group shows on the tab because the session includes shared rows by default.
    QCOMPARE(grid->rowCount(), 1);
    clickRow(grid, 0);
    click(w.get(), "BitBtn6");
    click(w.get(), "BitBtn7");
    // Both modify and delete are refused at the tab, and the second refusal is a warning.
    QCOMPARE(t->messages->texts(), QStringList({"공통코드는 수정할 수 없습니다.", "공통코드는 삭제할 수 없습니다."}));
    QCOMPARE(t->messages->shown[1].icon, MsgIcon::Warning);

    // The dialog itself refuses a code that only the shared chart has.
    t->messages->clear();
    // Edit mode is set on code 10 under this church's code, yet modify still refuses because only
    // the shared chart holds that code. The shared row keeps its name.
    TFrmOutGroupAdd d(**t);
    d.setEditMode({"10", "바뀐이름", {}, kChurch});
    click(&d, "BitBtn3");
    QCOMPARE(t->messages->texts(), QStringList({"공통코드는 수정할 수 없습니다."}));
    QCOMPARE(count("select count(*) from CodeList where CodeFValue = '인건비' and churchcode = 'common'"), 1);
}

void TestAccountChart::deleteGroupConfirmAndCancel()
{
    Fixture::group(kChurch, "20", "관리비");
    Fixture::group(kChurch, "30", "선교비");
    Fixture::account(kChurch, "2001", "관리비", "전기료", 1);
    auto w = openSettings(TfrmSetEnv::GroupsTab);
    auto* grid = child<QTableWidget>(w.get(), "DBAdvStringGrid2");
    // Rows are in code order, so row 1 is group 30. A queued false answers no to the confirm
    // question, which gives the cancel notice and keeps both rows.
    clickRow(grid, 1);
    t->messages->answers.enqueue(false);
    click(w.get(), "BitBtn7");
    QCOMPARE(t->messages->texts(),
             QStringList({"해당 항목을 삭제합니다. 정말 삭제하시겠습니까?", "삭제가 취소되었습니다."}));
    QCOMPARE(grid->rowCount(), 2);

    t->messages->clear();
    clickRow(grid, 0);
    // Nothing is queued this time and the delete goes ahead, so an empty answer queue answers yes.
    click(w.get(), "BitBtn7");
    QCOMPARE(t->messages->texts(), QStringList({"해당 항목을 삭제합니다. 정말 삭제하시겠습니까?", "삭제되었습니다."}));
    QCOMPARE(columnTexts(grid, 0), QStringList({"30"}));
    // The group's accounts stay with their group name.
    QCOMPARE(accountField("GroupName", "2001"), QStringLiteral("관리비"));
}

// ---------------------------------------------------------------- accounts

void TestAccountChart::accountCodeIsGroupCodePlusUserCode()
{
    Fixture::group(kChurch, "10", "인건비");
    auto w = openSettings(TfrmSetEnv::AccountsTab);
    auto seen = whenModal<TFrmInoutAccountEdit>([&](TFrmInoutAccountEdit* d) {
        auto* groups = child<QComboBox>(d, "ComboBox1");
        // No group is preselected, and the three kind combos start on their default texts.
        QCOMPARE(groups->currentIndex(), -1);
        QCOMPARE(child<QComboBox>(d, "ComboBox2")->currentText(), QStringLiteral("출금"));
        QCOMPARE(child<QComboBox>(d, "ComboBox3")->currentText(), QStringLiteral("비용 발생"));
        QCOMPARE(child<QComboBox>(d, "ComboBox4")->currentText(), QStringLiteral("없음"));
        // Picking a group fills EditAlias with its code and EditName with its name.
        groups->setCurrentIndex(groups->findText("10 인건비"));
        QCOMPARE(child<QLineEdit>(d, "EditAlias")->text(), QStringLiteral("10"));
        QCOMPARE(child<QLineEdit>(d, "EditName")->text(), QStringLiteral("인건비"));
        // The user code is added after the group code: "10" + "01" gives the account code 1001.
        child<QLineEdit>(d, "EditAlias1")->setText("01");
        // Reftype index 3 is stored as 3, which the grid shows as 신용카드.
        child<QComboBox>(d, "ComboBox4")->setCurrentIndex(3);
        click(d, "BitBtn1");
    });
    click(w.get(), "BitBtn1");
    QVERIFY(*seen);
    QCOMPARE(t->messages->texts(), QStringList({"정상적으로 추가되었습니다."}));
    QCOMPARE(accountField("GroupName", "1001"), QStringLiteral("인건비"));
    QCOMPARE(accountField("Name", "1001"), QStringLiteral("인건비"));
    // The default in/out and Acct choices are stored as 1 and 5. The grid shows them through
    // inOutText and acctText as 지출 and 비용발생, which differ from the combos' own labels.
    QCOMPARE(accountField("inouttype", "1001"), QStringLiteral("1"));
    QCOMPARE(accountField("Acct", "1001"), QStringLiteral("5"));
    QCOMPARE(accountField("Reftype", "1001"), QStringLiteral("3"));
    QCOMPARE(rowTexts(child<QTableWidget>(w.get(), "DBAdvStringGrid1"), 0),
             QStringList({"1001", "인건비", "인건비", "지출", "비용발생", "신용카드"}));
}

void TestAccountChart::groupNameIsOneWord()
{
    Fixture::group(kChurch, "30", "선교 사업");
    TFrmInoutAccountEdit d(**t);
    d.setAddMode();
    auto* groups = child<QComboBox>(&d, "ComboBox1");
    groups->setCurrentIndex(groups->findText("30 선교 사업"));
    // A group name with a space fills EditName with its first word only, as pickName does.
    QCOMPARE(child<QLineEdit>(&d, "EditName")->text(), QStringLiteral("선교"));
    child<QLineEdit>(&d, "EditAlias1")->setText("05");
    child<QLineEdit>(&d, "EditName")->setText("해외 선교비");
    click(&d, "BitBtn1");
    // The group name is the second word of the pick; the account name is kept as typed.
    QCOMPARE(accountField("GroupName", "3005"), QStringLiteral("선교"));
    QCOMPARE(accountField("Name", "3005"), QStringLiteral("해외 선교비"));
}

void TestAccountChart::addAccountNeedsAllInputs()
{
    Fixture::group(kChurch, "10", "인건비");
    TFrmInoutAccountEdit d(**t);
    d.setAddMode();
    auto* groups = child<QComboBox>(&d, "ComboBox1");
    click(&d, "BitBtn1");  // nothing picked
    groups->setCurrentIndex(0);
    child<QLineEdit>(&d, "EditAlias1")->setText(" ");
    click(&d, "BitBtn1");  // blank user code
    child<QLineEdit>(&d, "EditAlias1")->setText("01");
    child<QLineEdit>(&d, "EditName")->clear();
    click(&d, "BitBtn1");  // no name
    // Three refusals with one message each, and no account stored.
    QCOMPARE(t->messages->texts(), QStringList(3, "모든 항목을 입력하십시요."));
    QCOMPARE(count("select count(*) from InOutAccount"), 0);
}

void TestAccountChart::duplicateOfCommonCodeRefusedWithSettingOff()
{
    // With shared rows off, the group combo lists only this church's group, but the duplicate
    // check still sees the shared account 1001.
    t->ctx->session.IncludeCommonAccounts = false;
    Fixture::group(kChurch, "10", "인건비");
    Fixture::account("common", "1001", "인건비", "사례비", 1);
    TFrmInoutAccountEdit d(**t);
    d.setAddMode();
    auto* groups = child<QComboBox>(&d, "ComboBox1");
    QCOMPARE(groups->count(), 1);
    groups->setCurrentIndex(0);
    child<QLineEdit>(&d, "EditAlias1")->setText("01");
    click(&d, "BitBtn1");
    QCOMPARE(t->messages->texts(), QStringList({"해당 코드가 중복됩니다. 확인 바랍니다."}));
    QCOMPARE(t->messages->shown[0].icon, MsgIcon::Warning);
    QCOMPARE(count("select count(*) from InOutAccount where churchcode = 'CH001'"), 0);
    // A code of the church itself is refused the same way.
    Fixture::account(kChurch, "1002", "인건비", "수당", 1);
    child<QLineEdit>(&d, "EditAlias1")->setText("02");
    click(&d, "BitBtn1");
    QCOMPARE(t->messages->last(), QStringLiteral("해당 코드가 중복됩니다. 확인 바랍니다."));
    QCOMPARE(count("select count(*) from InOutAccount where churchcode = 'CH001'"), 1);
}

void TestAccountChart::editAccount()
{
    Fixture::group(kChurch, "10", "인건비");
    // Stored with inouttype 1, Acct 5 and Reftype 0.
    accountRow(kChurch, "1001", "인건비", "사례비", 1, 5, 0);
    auto w = openSettings(TfrmSetEnv::AccountsTab);
    clickRow(child<QTableWidget>(w.get(), "DBAdvStringGrid1"), 0);
    auto seen = whenModal<TFrmInoutAccountEdit>([&](TFrmInoutAccountEdit* d) {
        QCOMPARE(child<QLineEdit>(d, "EditAlias")->text(), QStringLiteral("1001"));
        // In edit mode the full code sits in EditAlias, the user code field is hidden, and the
        // group combo is locked on the stored group.
        QVERIFY(child<QLineEdit>(d, "EditAlias1")->isHidden());
        QVERIFY(!child<QComboBox>(d, "ComboBox1")->isEnabled());
        QCOMPARE(child<QComboBox>(d, "ComboBox1")->currentText(), QStringLiteral("10 인건비"));
        QCOMPARE(child<QLineEdit>(d, "EditName")->text(), QStringLiteral("사례비"));
        QVERIFY(!child(d, "BitBtn1")->isEnabled());
        child<QLineEdit>(d, "EditName")->setText("목회자 사례비");
        // These indexes are stored as the same numbers: inouttype 2, Acct 3, Reftype 2, which the
        // grid shows as 없음, 채무증가 and 사원, as in the codeTexts table.
        child<QComboBox>(d, "ComboBox2")->setCurrentIndex(2);
        child<QComboBox>(d, "ComboBox3")->setCurrentIndex(3);
        child<QComboBox>(d, "ComboBox4")->setCurrentIndex(2);
        click(d, "BitBtn3");
    });
    click(w.get(), "BitBtn2");
    QVERIFY(*seen);
    QCOMPARE(t->messages->texts(), QStringList({"정상적으로 수정되었습니다."}));
    QCOMPARE(rowTexts(child<QTableWidget>(w.get(), "DBAdvStringGrid1"), 0),
             QStringList({"1001", "인건비", "목회자 사례비", "없음", "채무증가", "사원"}));
}

void TestAccountChart::editKeepsValueOutsideTheChoices()
{
    // inouttype 3 and Acct 9 lie outside the dialog's choices.
    accountRow(kChurch, "1001", "인건비", "사례비", 3, 9, 0);
    TFrmInoutAccountEdit d(**t);
    d.setEditMode(AccountChart::loadAccounts(t->dm(), true).at(0));
    // Index -1 means the combo shows no choice for the stored 3.
    QCOMPARE(child<QComboBox>(&d, "ComboBox2")->currentIndex(), -1);
    child<QLineEdit>(&d, "EditName")->setText("사례");
    click(&d, "BitBtn3");
    // Saving without touching those combos writes the stored 3 and 9 back; only the name changes.
    QCOMPARE(accountField("inouttype", "1001"), QStringLiteral("3"));
    QCOMPARE(accountField("Acct", "1001"), QStringLiteral("9"));
    QCOMPARE(accountField("Name", "1001"), QStringLiteral("사례"));
}

void TestAccountChart::commonAccountRefused()
{
    Fixture::account("common", "1001", "인건비", "사례비", 1);
    auto w = openSettings(TfrmSetEnv::AccountsTab);
    auto* grid = child<QTableWidget>(w.get(), "DBAdvStringGrid1");
    clickRow(grid, 0);
    // Delete of a shared account is refused at the tab with no confirm question, while modify
    // still opens the dialog below.
    click(w.get(), "BitBtn3");
    QCOMPARE(t->messages->texts(), QStringList({"공통코드는 삭제할 수 없습니다."}));
    // A shared row opens in the dialog, whose "수정" refuses it.
    auto seen = whenModal<TFrmInoutAccountEdit>([&](TFrmInoutAccountEdit* d) {
        child<QLineEdit>(d, "EditName")->setText("바뀐이름");
        click(d, "BitBtn3");
    });
    click(w.get(), "BitBtn2");
    QVERIFY(*seen);
    QCOMPARE(t->messages->last(), QStringLiteral("공통코드는 수정할 수 없습니다."));
    // The shared row keeps its name after the refused modify.
    QCOMPARE(accountField("Name", "1001", "common"), QStringLiteral("사례비"));
}

void TestAccountChart::deleteAccountConfirmAndCancel()
{
    Fixture::account(kChurch, "1001", "인건비", "사례비", 1);
    Fixture::account(kChurch, "1002", "인건비", "수당", 1);
    // A booking in INOUT_ that uses account 1001.
    Fixture::movement(kChurch, "2024-05-01-00001", "2024-05-01", "2024-05-01", "1001", -50000);
    auto w = openSettings(TfrmSetEnv::AccountsTab);
    auto* grid = child<QTableWidget>(w.get(), "DBAdvStringGrid1");
    clickRow(grid, 0);
    t->messages->answers.enqueue(false);
    click(w.get(), "BitBtn3");
    QCOMPARE(t->messages->texts(),
             QStringList({"해당 항목을 삭제합니다. 정말 삭제하시겠습니까?", "삭제가 취소되었습니다."}));
    QCOMPARE(grid->rowCount(), 2);
    t->messages->clear();
    clickRow(grid, 0);
    click(w.get(), "BitBtn3");
    // An account delete reports only the confirm question, with no done notice, unlike the group
    // delete.
    QCOMPARE(t->messages->texts(), QStringList({"해당 항목을 삭제합니다. 정말 삭제하시겠습니까?"}));
    QCOMPARE(columnTexts(grid, 0), QStringList({"1002"}));
    // Bookings keep their code.
    QCOMPARE(count("select count(*) from INOUT_ where inoutaccountid = '1001'"), 1);
}

// Another computer removed the group or account in between: nothing changed
// here, so no success is reported and the tab's list is read again.
void TestAccountChart::changesOfRowsRemovedElsewhere_data()
{
    // groups picks the tab, button names the modify or delete button, and inDialog says whether
    // the row is removed while the edit dialog is open.
    QTest::addColumn<bool>("groups");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("inDialog");
    QTest::newRow("group, modify") << true << "BitBtn6" << true;
    QTest::newRow("group, delete") << true << "BitBtn7" << false;
    QTest::newRow("account, modify") << false << "BitBtn2" << true;
    QTest::newRow("account, delete") << false << "BitBtn3" << false;
}

void TestAccountChart::changesOfRowsRemovedElsewhere()
{
    QFETCH(bool, groups);
    QFETCH(QString, button);
    QFETCH(bool, inDialog);
    Fixture::group(kChurch, "20", "관리비");
    Fixture::group(kChurch, "30", "선교비");
    Fixture::account(kChurch, "2001", "관리비", "전기료", 1);
    Fixture::account(kChurch, "3001", "선교비", "선교사", 1);
    auto w = openSettings(groups ? TfrmSetEnv::GroupsTab : TfrmSetEnv::AccountsTab);
    auto* grid = child<QTableWidget>(w.get(), groups ? "DBAdvStringGrid2" : "DBAdvStringGrid1");
    clickRow(grid, 0);
    // Removes group 20 or account 2001 behind the window's back, after the tab has read its list.
    const auto removeElsewhere = [groups] {
        TestDatabase::instance().exec(groups ? QStringLiteral("delete from CodeList where CodeID = 200 and CodeCharged = '20'")
                                             : QStringLiteral("delete from InOutAccount where Alias = '2001'"));
    };
    if (inDialog) {
        // QDialog catches either edit dialog, so one handler serves both tabs.
        auto seen = whenModal<QDialog>([&](QDialog* d) {
            removeElsewhere();
            click(d, "BitBtn3");
            QVERIFY(!d->isVisible());  // back to the tab, which reads its list again
        });
        // click takes a C string, so the button name is converted; the converted bytes live until
        // the end of the statement.
        click(w.get(), button.toLatin1().constData());
        QVERIFY(*seen);
    } else {
        // For delete there is no dialog, so the row goes before the button is pressed.
        removeElsewhere();
        click(w.get(), button.toLatin1().constData());
    }
    QCOMPARE(t->messages->last(), kChangedElsewhereMessage);
    QVERIFY(!t->messages->texts().contains(QStringLiteral("정상적으로 수정되었습니다.")));
    QVERIFY(!t->messages->texts().contains(QStringLiteral("삭제되었습니다.")));
    // The tab read its list again, so only the other row is left.
    QCOMPARE(grid->rowCount(), 1);
}

void TestAccountChart::gridTextsOfCodeTables()
{
    // inouttype 3, Acct 12 and Reftype 7 have no table entry and show as numbers, while Acct 0 and
    // Reftype 1 show their texts.
    accountRow(kChurch, "1001", "인건비", "사례비", 0, 6, 4);
    accountRow(kChurch, "1002", "인건비", "수당", 3, 0, 1);
    accountRow(kChurch, "1003", "인건비", "기타", 2, 12, 7);
    auto w = openSettings(TfrmSetEnv::AccountsTab);
    auto* grid = child<QTableWidget>(w.get(), "DBAdvStringGrid1");
    QCOMPARE(rowTexts(grid, 0), QStringList({"1001", "인건비", "사례비", "수입", "수익발생", "어음"}));
    QCOMPARE(rowTexts(grid, 1), QStringList({"1002", "인건비", "수당", "3", "없음", "거래처"}));
    QCOMPARE(rowTexts(grid, 2), QStringList({"1003", "인건비", "기타", "없음", "12", "7"}));
}

void TestAccountChart::groupingByGroupColumn()
{
    Fixture::account(kChurch, "1001", "인건비", "사례비", 1);
    Fixture::account(kChurch, "2001", "관리비", "전기료", 1);
    Fixture::account(kChurch, "1002", "인건비", "수당", 1);
    auto w = openSettings(TfrmSetEnv::AccountsTab);
    auto* grid = child<QTableWidget>(w.get(), "DBAdvStringGrid1");
    // Rows inserted out of order come back in code order.
    QCOMPARE(columnTexts(grid, 0), QStringList({"1001", "1002", "2001"}));

    // A click on the group column's header turns grouping on.
    emit grid->horizontalHeader()->sectionClicked(1);
    QVERIFY(w->accountsPage()->accountGrouping());
    // Each group gets a heading row with its name that spans every column, and its accounts follow
    // it.
    QCOMPARE(columnTexts(grid, 0), QStringList({"관리비", "2001", "인건비", "1001", "1002"}));
    QCOMPARE(grid->columnSpan(0, 0), grid->columnCount());
    // A heading row is not an account: 삭제 there does nothing.
    clickRow(grid, 0, 1);
    click(w.get(), "BitBtn3");
    QVERIFY(t->messages->shown.isEmpty());
    // 수정 and 삭제 act on the row chosen under its heading.
    clickRow(grid, 4, 1);
    t->messages->answers.enqueue(false);
    click(w.get(), "BitBtn3");
    QCOMPARE(t->messages->texts().size(), 2);

    // Row 3 is 1001; once ungrouped the same account is row 0, which becomes the current row.
    clickRow(grid, 3, 2);  // a cell of another column ungroups, keeping the row
    QVERIFY(!w->accountsPage()->accountGrouping());
    QCOMPARE(columnTexts(grid, 0), QStringList({"1001", "1002", "2001"}));
    QCOMPARE(grid->currentRow(), 0);

    // The next opening starts ungrouped.
    emit grid->horizontalHeader()->sectionClicked(1);
    w->close();
    w->show();
    QVERIFY(!w->accountsPage()->accountGrouping());
    QCOMPARE(columnTexts(grid, 0), QStringList({"1001", "1002", "2001"}));
}

void TestAccountChart::includeCommonBoxesStayInStep()
{
    Fixture::group(kChurch, "20", "관리비");
    Fixture::group("common", "10", "인건비");
    Fixture::account(kChurch, "2001", "관리비", "전기료", 1);
    Fixture::account("common", "1001", "인건비", "사례비", 1);
    auto w = openSettings(TfrmSetEnv::AccountsTab);
    auto* accounts = child<QTableWidget>(w.get(), "DBAdvStringGrid1");
    auto* groups = child<QTableWidget>(w.get(), "DBAdvStringGrid2");
    // CheckBox1 sits on the accounts tab and CheckBox2 on the groups tab; both start checked from
    // the session flag.
    auto* box4 = child<QCheckBox>(w.get(), "CheckBox1");
    auto* box3 = child<QCheckBox>(w.get(), "CheckBox2");
    QVERIFY(box4->isChecked() && box3->isChecked());
    QCOMPARE(accounts->rowCount(), 2);

    // Unchecking one box unchecks the other, writes "0" under OutCode/ISCommon, clears the session
    // flag and reloads both grids without the shared rows.
    box4->click();
    QVERIFY(!box3->isChecked());
    QCOMPARE(t->ctx->settings.ReadSetting("OutCode", "ISCommon", "TRUE"), QStringLiteral("0"));
    QVERIFY(!t->ctx->session.IncludeCommonAccounts);
    QCOMPARE(columnTexts(accounts, 0), QStringList({"2001"}));
    QCOMPARE(columnTexts(groups, 0), QStringList({"20"}));

    // Checking the other box turns both on again and writes "-1".
    box3->click();
    QVERIFY(box4->isChecked());
    QCOMPARE(t->ctx->settings.ReadSetting("OutCode", "ISCommon", "TRUE"), QStringLiteral("-1"));
    QCOMPARE(columnTexts(groups, 0), QStringList({"10", "20"}));
    QCOMPARE(columnTexts(accounts, 0), QStringList({"1001", "2001"}));

    // Closing leaves the in-memory setting at tab 4's box; the next showing takes it.
    box4->click();
    t->ctx->session.IncludeCommonAccounts = true;
    w->close();
    QVERIFY(!t->ctx->session.IncludeCommonAccounts);
    w->show();
    QVERIFY(!box3->isChecked() && !box4->isChecked());
}

void TestAccountChart::enterWalksThroughInputs()
{
    TFrmInoutAccountEdit d(**t);
    d.setAddMode();
    d.show();
    // Focus only moves inside the active window, so the dialog is made active first.
    QApplication::setActiveWindow(&d);
    const char* order[] = {"EditAlias", "ComboBox1", "EditAlias1", "EditName", "ComboBox2", "ComboBox3", "ComboBox4",
                           "BitBtn1"};
    QWidget* w = child<QWidget>(&d, order[0]);
    w->setFocus();
    for (size_t i = 1; i < std::size(order); ++i) {
        QTest::keyClick(w, Qt::Key_Return);
        // After each Return, read where focus went; it must be the next name in the order.
        w = QApplication::focusWidget();
        QVERIFY2(w && w->objectName() == QLatin1String(order[i]), order[i]);
    }
    QVERIFY(t->messages->shown.isEmpty());  // Enter never pressed "추가"
}

// ---------------------------------------------------------------- export

void TestAccountChart::excelSaveWritesWorkbook_data()
{
    // Each row gives the tab, its export button, and the expected header and first data row. The
    // account header comes from AccountChart::accountHeader.
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QStringList>("firstRow");
    QTest::newRow("groups") << int(TfrmSetEnv::GroupsTab) << "BitBtn16" << QStringList({"코드", "그룹명", "기타설명"})
                            << QStringList({"10", "인건비", ""});
    QTest::newRow("accounts") << int(TfrmSetEnv::AccountsTab) << "BitBtn4" << AccountChart::accountHeader()
                              << QStringList({"1001", "인건비", "사례비", "지출", "없음", "없음"});
}

void TestAccountChart::excelSaveWritesWorkbook()
{
    QFETCH(int, tab);
    QFETCH(QString, button);
    QFETCH(QStringList, header);
    QFETCH(QStringList, firstRow);
    // Shared rows are included by default and come first in code order, so the first data row is
    // the shared one.
    Fixture::group("common", "10", "인건비");
    Fixture::group(kChurch, "20", "관리비");
    Fixture::account("common", "1001", "인건비", "사례비", 1);
    Fixture::account(kChurch, "2001", "관리비", "전기료", 1);
    auto w = openSettings(tab);
    const QString path = t->dir->filePath("chart.xlsx");
    // The save dialog will answer with this path.
    t->platform->nextSavePath = path;
    click(w.get(), button.toLatin1().constData());
    QCOMPARE(w->lastExportPath(), path);
    QCOMPARE(t->messages->texts(), QStringList({"Excel 전환이 정상적으로 완료되었습니다."}));
    // After saving, the file is opened once, and the save dialog was offered a filter ending in
    // the xlsx entry.
    QCOMPARE(t->platform->opened, QStringList({path}));
    QVERIFY(t->platform->saveDialogs.value(0).endsWith("|Excel Format(*.xlsx)"));

    const QList<QStringList> book = readWorkbook(path);
    // readWorkbook returns one string list per line, starting with the sheet marker.
    QCOMPARE(book.size(), 4);  // sheet line, header row, two data rows
    QVERIFY(book[0][0] == "#SHEET");
    QCOMPARE(book[1], header);
    QCOMPARE(book[2], firstRow);
    // The second data row is this church's row.
    QCOMPARE(book[3].value(0), tab == TfrmSetEnv::GroupsTab ? QStringLiteral("20") : QStringLiteral("2001"));
}

void TestAccountChart::excelSaveCancelled()
{
    auto w = openSettings(TfrmSetEnv::AccountsTab);
    // An empty save answer means the dialog was cancelled: nothing is recorded, no message is
    // shown and no file is opened.
    t->platform->nextSavePath.clear();
    click(w.get(), "BitBtn4");
    QVERIFY(w->lastExportPath().isEmpty());
    QVERIFY(t->messages->shown.isEmpty());
    QVERIFY(t->platform->opened.isEmpty());
}

// ---------------------------------------------------------------- pick dialog

void TestAccountChart::pickByNameFollowsSetting()
{
    Fixture::account(kChurch, "2001", "관리비", "전기료", 1);
    Fixture::account(kChurch, "2002", "관리비", "수도료", 1);
    Fixture::account("common", "1001", "인건비", "사례비", 1);
    Fixture::account("common", "1002", "인건비", "전기 안전 수당", 1);
    Fixture::account("CH002", "2003", "관리비", "전기 설비", 1);
    TFrmSelectAccount d(**t);
    // An empty name matches every account in view: two own plus two shared gives 4, and CH002's
    // row is left out.
    QCOMPARE(d.GetAccountbyName(""), 4);
    // "전기" is found inside 전기료 and 전기 안전 수당, but not in CH002's 전기 설비. The shared 1002 comes
    // first, and the grid shows code and name, with 2001 in row 1.
    QCOMPARE(d.GetAccountbyName("전기"), 2);
    QCOMPARE(d.rows()[0].Alias, QStringLiteral("1002"));
    auto* grid = child<QTableWidget>(&d, "DBGrid1");
    QCOMPARE(rowTexts(grid, 1), QStringList({"2001", "전기료"}));

    t->ctx->session.IncludeCommonAccounts = false;
    // The session flag is read on each search, so the same dialog now finds only the two own
    // accounts.
    QCOMPARE(d.GetAccountbyName(""), 2);
    typeText(child<QLineEdit>(&d, "Edit1"), "전기");
    // Return in Edit1 runs the name search with the typed text.
    QTest::keyClick(child<QLineEdit>(&d, "Edit1"), Qt::Key_Return);
    QCOMPARE(columnTexts(grid, 0), QStringList({"2001"}));
    // A pattern character typed by the user is only a pattern character.
    QCOMPARE(d.GetAccountbyName("'; delete from InOutAccount; --"), 0);
    QCOMPARE(count("select count(*) from InOutAccount"), 5);
}

void TestAccountChart::pickByCodeAlwaysFindsCommon()
{
    t->ctx->session.IncludeCommonAccounts = false;
    Fixture::account(kChurch, "2001", "관리비", "전기료", 1);
    Fixture::account("common", "1001", "인건비", "사례비", 1);
    Fixture::account("CH002", "1003", "인건비", "남의것", 1);
    TFrmSelectAccount d(**t);
    // Code search takes shared rows even with the flag off. "100" is found in 1001, and "01" in
    // both 1001 and 2001.
    QCOMPARE(d.GetAccountbyCode("100"), 1);
    QCOMPARE(d.currentRow()->Alias, QStringLiteral("1001"));
    QCOMPARE(d.GetAccountbyCode("01"), 2);
    // Name search follows the flag, so the shared account's name finds nothing and there is no
    // current row.
    QCOMPARE(d.GetAccountbyName("사례"), 0);
    QVERIFY(!d.currentRow());
}

void TestAccountChart::pickHandsOverCurrentRow()
{
    Fixture::account(kChurch, "2001", "관리비", "전기료", 1);
    // Stored with inouttype 0, which reads back as AccountKind::Income.
    Fixture::account(kChurch, "2002", "관리비", "수도료", 0);
    {
        TFrmSelectAccount d(**t);
        d.GetAccountbyName("");
        // After a search the first row is current.
        QCOMPARE(d.currentRow()->Alias, QStringLiteral("2001"));
        auto* grid = child<QTableWidget>(&d, "DBGrid1");
        // A double click on row 1 accepts the dialog with that row as current.
        auto seen = whenModal<TFrmSelectAccount>([&](TFrmSelectAccount*) { emit grid->cellDoubleClicked(1, 1); });
        QCOMPARE(d.exec(), int(QDialog::Accepted));
        QVERIFY(*seen);
        const AccountRow row = *d.currentRow();
        QCOMPARE(row.Alias, QStringLiteral("2002"));
        QCOMPARE(row.GroupName, QStringLiteral("관리비"));
        QCOMPARE(row.Name, QStringLiteral("수도료"));
        QCOMPARE(row.inouttype, AccountKind::Income);
    }
    {
        TFrmSelectAccount d(**t);
        d.GetAccountbyName("");
        // The current row set beforehand is what suiButton1 accepts with.
        d.setCurrentRow(1);
        auto seen = whenModal<TFrmSelectAccount>([&](TFrmSelectAccount* dlg) { click(dlg, "suiButton1"); });
        QCOMPARE(d.exec(), int(QDialog::Accepted));
        QCOMPARE(d.currentRow()->Alias, QStringLiteral("2002"));
    }
    {
        TFrmSelectAccount d(**t);
        d.GetAccountbyName("");
        auto seen = whenModal<TFrmSelectAccount>([&](TFrmSelectAccount* dlg) {
            auto* grid = child<QTableWidget>(dlg, "DBGrid1");
            grid->setFocus();
            grid->setCurrentCell(1, 0);
            // Return in the grid accepts with the grid's current cell row.
            QTest::keyClick(grid, Qt::Key_Return);
        });
        QCOMPARE(d.exec(), int(QDialog::Accepted));
        QCOMPARE(d.currentRow()->Alias, QStringLiteral("2002"));
    }
    {
        TFrmSelectAccount d(**t);
        d.GetAccountbyName("");
        // suiButton2 closes the dialog as rejected.
        auto seen = whenModal<TFrmSelectAccount>([&](TFrmSelectAccount* dlg) { click(dlg, "suiButton2"); });
        QCOMPARE(d.exec(), int(QDialog::Rejected));
    }
}

void TestAccountChart::pickBoxWritesSetting()
{
    Fixture::account(kChurch, "2001", "관리비", "전기료", 1);
    Fixture::account("common", "1001", "인건비", "사례비", 1);
    TFrmSelectAccount d(**t);
    d.GetAccountbyName("");
    d.show();
    auto* box = child<QCheckBox>(&d, "CheckBox1");
    QVERIFY(box->isChecked());
    // The box writes the session flag and the stored setting at once.
    box->click();
    QVERIFY(!t->ctx->session.IncludeCommonAccounts);
    QCOMPARE(t->ctx->settings.ReadSetting("OutCode", "ISCommon", "TRUE"), QStringLiteral("0"));
    // The shown rows stay at two until the next search, which finds only the own account.
    QCOMPARE(d.rows().size(), size_t(2));  // the list waits for the next search
    QCOMPARE(d.GetAccountbyName(""), 1);
}

// ---------------------------------------------------------------- pictures

void TestAccountChart::screenshots()
{
    Fixture::group("common", "10", "인건비");
    Fixture::group(kChurch, "20", "관리비");
    Fixture::group(kChurch, "30", "선교비");
    // Gives group 20 a memo so the third column has text in the picture.
    TestDatabase::instance().exec("update CodeList set CodeSValue = '사무실 운영' where CodeCharged = '20'");
    accountRow("common", "1001", "인건비", "목회자 사례비", 1, 5, 2);
    accountRow(kChurch, "2001", "관리비", "전기료", 1, 5, 0);
    accountRow(kChurch, "2002", "관리비", "수도료", 1, 5, 0);
    accountRow(kChurch, "3001", "선교비", "해외 선교 후원", 1, 5, 1);
    accountRow(kChurch, "3002", "선교비", "선교 헌금 이체", 0, 6, 0);
    auto w = openSettings(TfrmSetEnv::GroupsTab);
    // Saves a picture of the widget under this name.
    shot(w.get(), "setenv-3-groups");
    w->selectTab(TfrmSetEnv::AccountsTab);
    shot(w.get(), "setenv-4-accounts");
    emit child<QTableWidget>(w.get(), "DBAdvStringGrid1")->horizontalHeader()->sectionClicked(1);
    shot(w.get(), "setenv-4-accounts-grouped");

    TFrmOutGroupAdd g(**t);
    g.setAddMode();
    g.show();
    shot(&g, "outgroupadd-add");
    // Groups in code order are 10, 20 and 30, so index 1 is group 20.
    g.setEditMode(AccountChart::loadGroups(t->dm(), true).at(1));
    shot(&g, "outgroupadd-edit");

    TFrmInoutAccountEdit a(**t);
    a.setAddMode();
    a.show();
    child<QComboBox>(&a, "ComboBox1")->setCurrentIndex(1);
    child<QLineEdit>(&a, "EditAlias1")->setText("03");
    shot(&a, "inoutaccountedit-add");
    // Accounts in code order are 1001, 2001, 2002 and 3001, so index 3 is 3001.
    a.setEditMode(AccountChart::loadAccounts(t->dm(), true).at(3));
    shot(&a, "inoutaccountedit-edit");

    TFrmSelectAccount s(**t);
    s.GetAccountbyName("");
    s.show();
    shot(&s, "selectaccount");
}

// QTEST_MAIN builds the application object and runs every slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestAccountChart)
#include "tst_accountchart.moc"
