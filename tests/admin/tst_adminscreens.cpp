// The administration screens as the main window opens them: enabled items,
// the tab chosen by the item, the kinds reloaded after the settings window.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QtTest>

#include "TestSupport.h"
#include "admin/UnitChangeCashPass.h"
#include "admin/UnitSetUser.h"
#include "admin/Unit_SetEnv.h"
#include "WindowDriver.h"
#include "shell/Cash.h"

using namespace WindowDriver;

class TestAdminScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void itemsEnabled();
    void settingsOpenOnChosenTabAndKindsReload();
    void userWindowFreesItself();
    void passwordDialogFromNavigation();

private:
    std::unique_ptr<TestContext> t;
    std::unique_ptr<TCash_Input> main;
    QComboBox* entryKinds() const;
};

void TestAdminScreens::initTestCase()
{
    useProgramFonts();
}

void TestAdminScreens::init()
{
    TestDatabase::instance().truncateAll();
    Fixture::kind("CH001", "십일조");
    t = std::make_unique<TestContext>("CH001");
    main = std::make_unique<TCash_Input>(**t);
}

QComboBox* TestAdminScreens::entryKinds() const
{
    // Other windows inside main may hold a ComboBox1 too; only the one whose top-level window is
    // main itself is the entry pane's kind list.
    for (QComboBox* box : main->findChildren<QComboBox*>("ComboBox1"))
        if (box->window() == main.get()) return box;
    return nullptr;
}

void TestAdminScreens::itemsEnabled()
{
    // Each item is looked up by caption, and the null check comes first so that a missing item
    // fails with its caption instead of crashing.
    for (const char* caption : {"기본환경설정", "사용자관리", "비밀번호 변경", "지출계정 그룹 설정", "지출계정관리"})
        QVERIFY2(main->menuAction(caption) && main->menuAction(caption)->isEnabled(), caption);
    for (const char* caption : {"지출계정[항]관리", "지출계정[목]관리", "환경설정", "비밀번호 설정"})
        QVERIFY2(main->navAction(caption) && main->navAction(caption)->isEnabled(), caption);
}

void TestAdminScreens::settingsOpenOnChosenTabAndKindsReload()
{
    // Loads the kind list before the settings window opens, so the count starts at one, the kind
    // from the fixture.
    main->entryPane()->loadKinds();
    QComboBox* kinds = entryKinds();
    QVERIFY(kinds);
    QCOMPARE(kinds->count(), 1);

    int shownTab = -1;
    // As used here, the handler runs on the TfrmSetEnv that opens modally and seen tells
    // afterwards whether it ran; it records the tab shown on opening, then adds a kind on the
    // kinds tab with BitBtn11 and presses BitBtn9.
    auto seen = whenModal<TfrmSetEnv>([&](TfrmSetEnv* w) {
        auto* tabs = child<QTabWidget>(w, "PageControl1");
        shownTab = tabs->currentIndex();
        tabs->setCurrentIndex(TfrmSetEnv::KindsTab);
        typeText(child<QLineEdit>(w, "Edit1"), "건축헌금");
        click(w, "BitBtn11");
        click(w, "BitBtn9");
    });
    main->menuAction("지출계정관리")->trigger();
    QVERIFY(*seen);
    QCOMPARE(shownTab, int(TfrmSetEnv::AccountsTab));
    // The entry pane's list now has two kinds without being reloaded by the test, the new one at
    // index 0.
    QCOMPARE(kinds->count(), 2);
    QCOMPARE(kinds->itemText(0), QStringLiteral("건축헌금"));

    // Each navigation item opens the same settings window on its own tab: 지출계정[항]관리 on tab 3, 환경설정
    // on tab 0.
    for (auto [caption, tab] : {std::pair{"지출계정[항]관리", 3}, {"환경설정", 0}}) {
        shownTab = -1;
        seen = whenModal<TfrmSetEnv>([&](TfrmSetEnv* w) { shownTab = child<QTabWidget>(w, "PageControl1")->currentIndex(); });
        main->navAction(caption)->trigger();
        QVERIFY(*seen);
        QCOMPARE(shownTab, tab);
    }
}

void TestAdminScreens::userWindowFreesItself()
{
    main->menuAction("사용자관리")->trigger();
    // A QPointer turns null once its widget is deleted, which lets QTRY_VERIFY wait for the window
    // to destroy itself after dxButton1 closes it.
    QPointer<QWidget> window = main->screenInstance("TFrmSetUser");
    QVERIFY(qobject_cast<TFrmSetUser*>(window.data()));
    QVERIFY(window->isVisible());
    QVERIFY(!window->isModal());
    click(window, "dxButton1");
    QTRY_VERIFY(window.isNull());
}

void TestAdminScreens::passwordDialogFromNavigation()
{
    // The session holds the current password, so the typed "wrong" one is refused with the
    // mismatch message.
    t->ctx->session.CurPassword = "pw";
    auto seen = whenModal<TFrmChangeCashPass>([&](TFrmChangeCashPass* d) {
        child<QLineEdit>(d, "Edit1")->setText("wrong");
        click(d, "oxButton1");
    });
    main->navAction("비밀번호 설정")->trigger();
    QVERIFY(*seen);
    QCOMPARE(t->messages->texts(), QStringList({"비밀번호가 틀립니다."}));
}

QTEST_MAIN(TestAdminScreens)
#include "tst_adminscreens.moc"
