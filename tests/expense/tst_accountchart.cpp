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
#include "admin/Unit_SetEnv.h"
#include "admin/WindowDriver.h"
#include "core/Settings.h"
#include "expense/AccountChart.h"
#include "expense/UnitInoutAccountEdit.h"
#include "expense/UnitOutGroupAdd.h"
#include "expense/UnitSelectAccount.h"

using namespace WindowDriver;

namespace {

const QString kChurch = QStringLiteral("CH001");

void accountRow(const QString& church, const QString& alias, const QString& group, const QString& name,
                const QVariant& inouttype, const QVariant& acct, const QVariant& reftype)
{
    TestDatabase::instance().exec(
        QStringLiteral("insert into InOutAccount (Alias, GroupName, Name, inouttype, Acct, Reftype, churchcode) "
                       "values (:a, :g, :n, :t, :acct, :ref, :church)"),
        {{":a", alias}, {":g", group}, {":n", name}, {":t", inouttype}, {":acct", acct}, {":ref", reftype},
         {":church", church}});
}

int count(const QString& sql, const QVariantMap& params = {})
{
    return TestDatabase::instance().scalar(sql, params).toInt();
}

QString accountField(const QString& field, const QString& alias, const QString& church = kChurch)
{
    return TestDatabase::instance()
        .scalar(QStringLiteral("select %1 from InOutAccount where Alias = :a and churchcode = :c").arg(field),
                {{":a", alias}, {":c", church}})
        .toString();
}

}  // namespace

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
    std::unique_ptr<TestContext> t;
    std::unique_ptr<TfrmSetEnv> openSettings(int tab);
};

void TestAccountChart::initTestCase()
{
    useProgramFonts();
    QVERIFY(koreanFontInstalled());
}

void TestAccountChart::init()
{
    TestDatabase::instance().truncateAll();
    t = std::make_unique<TestContext>(kChurch);
}

std::unique_ptr<TfrmSetEnv> TestAccountChart::openSettings(int tab)
{
    auto w = std::make_unique<TfrmSetEnv>(**t);
    w->selectTab(tab);
    w->show();
    return w;
}

// ---------------------------------------------------------------- logic

void TestAccountChart::codeTexts_data()
{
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
    QCOMPARE(AccountChart::inOutText(value), QFETCH_VALUE(inout));
}
