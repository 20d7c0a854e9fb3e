// The main window shell: start-up with the login, the settings file after a
// first start, menus and navigation, level checks and the ending.
#include <QAction>
#include <QDir>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QApplication>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include "TestSupport.h"
#include "shell/Startup.h"
#include "shell/Cash.h"
#include "shell/LoginUnit.h"
#include "widgets/NavBar.h"

namespace {

// Answers the login dialog once it is shown.
void loginWhenShown(TPasswordDlg* dlg, const QString& id, const QString& password)
{
    // The answer waits on a 50 ms timer so that it runs after the caller has shown the dialog and
    // entered its event loop. Passing dlg as the context object means the call is dropped if the
    // dialog is destroyed first.
    QTimer::singleShot(50, dlg, [=] {
        // These lookups are dereferenced directly, so the dialog's two line edits and its button
        // must keep the objectNames UserID, Password and AdvGlassButton1.
        dlg->findChild<QLineEdit*>("UserID")->setText(id);
        dlg->findChild<QLineEdit*>("Password")->setText(password);
        // A real mouse click goes to the button, so the login runs through the button's clicked
        // handling as it would for a user, not through a direct accept.
        QTest::mouseClick(dlg->findChild<QPushButton*>("AdvGlassButton1"), Qt::LeftButton);
    });
}

// These are the menu captions that the level-4 user 1002 from init must be refused.
// viewOnlyUserIsRefusedLevelCheckedItems walks this list through menuAction.
const QStringList kLevelCheckedMenu = {"기본환경설정", "사용자관리", "지출계정 그룹 설정", "지출계정관리",
                                       "작정헌금 관리", "헌금기관,성도입력"};
// The same refusal is checked for these navigation bar captions, which are found through
// navAction.
const QStringList kLevelCheckedNav = {"지출계정[항]관리", "지출계정[목]관리", "작정헌금 관리", "성도,기관입력",
                                      "지출입력", "환경설정"};

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init before every test slot, so each test starts from empty tables holding
    // users 1001 and 1002 of church CH001, at levels 1 and 4.
    void init()
    {
        TestDatabase::instance().truncateAll();
        Fixture::user("CH001", "1001", "pw1001", 1);
        Fixture::user("CH001", "1002", "pw1002", 4);
    }

    // This fails on a machine without the NanumGothic family for Korean script, before any window
    // text is compared.
    void koreanFontPresent() { QVERIFY(QFontDatabase::families(QFontDatabase::Korean).contains("NanumGothic")); }

    // Server and user texts may hold "<" and "&": a message box shows them as
    // they are, under the application's title when it has none of its own.
    void messageBoxesShowPlainText()
    {
        // QtMessages opens real modal boxes, unlike the recording messages of TestContext, so this
        // test must answer the box itself.
        QtMessages messages;
        QString seenText, seenTitle;
        Qt::TextFormat format = Qt::AutoText;
        // The zero-delay timer fires inside the modal loop that error() starts below. It copies
        // what the box shows and then accepts it; without accept() the call would never return.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // If no modal box is active when the timer fires, nothing is recorded and the checks
            // below fail on the starting values (AutoText and empty strings) instead of hanging.
            if (!box) return;
            format = box->textFormat();
            seenText = box->text();
            seenTitle = box->windowTitle();
            box->accept();
        });
        // The text mixes tags with an ampersand: under Qt::AutoText the box would take it for rich
        // text and render the tags.
        messages.error("<b>Table 'x'</b> & <i>1062</i>");
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(seenText, QString("<b>Table 'x'</b> & <i>1062</i>"));
        QCOMPARE(seenTitle, QString("QUORINEL Cloud LDG[재정관리] V2020"));
    }

    // Captions are the screens' own texts: the application sets no display
    // name that the desktop would append to each of them.
    void captionsCarryNoApplicationName()
    {
        configureApplication(*qApp);
        QCOMPARE(QGuiApplication::applicationDisplayName(), QString("QuorinelContri"));
        TestContext t("CH001");
        TCash_Input main(*t);
        QCOMPARE(main.windowTitle(), QString("Quorinel 클라우드 LDG[재정관리] V2021"));
    }

    void firstStartWritesDefaults()
    {
        // The context starts with an empty church, level 0 and an empty user, and its connection
        // is closed, so startSession must open the connection and log in as on a first start.
        TestContext t("", 0, "");
        t->dm().closeConnection();
        TCash_Input main(*t);
        // The dialog is parented to main, so it is deleted with the window. setLoginDialog hands
        // it to startSession.
        auto* login = new TPasswordDlg(*t, &main);
        main.setLoginDialog(login);
        // The answer must be queued before startSession, which waits on the dialog.
        loginWhenShown(login, "1001", "pw1001");
        QVERIFY(main.startSession());
        // The church code comes from user 1001's fixture row, since the context started with none.
        QCOMPARE(t->session.CurChurchCode, QString("CH001"));

        // The file is read directly from its path, so the check covers what reached disk; its keys
        // come back as "Group/key".
        QSettings ini(t->settings.path(), QSettings::IniFormat);
        QStringList keys = ini.allKeys();
        // allKeys gives no fixed order, so sorting makes the comparison independent of the order
        // of writes.
        keys.sort();
        QCOMPARE(keys, QStringList({"OutCode/ISCommon", "SYSTEMLOGIN/ISSave", "SYSTEMLOGIN/USERID",
                                    "SetBarcode/ISBarcode", "SetBarcode/ISPERNUM", "SetHistory/ISHISTORY",
                                    "SetLocale/ISUS", "SetSearch/ISDefault"}));
        QCOMPARE(ini.value("SetLocale/ISUS").toString(), QString("FALSE"));
        QCOMPARE(ini.value("SetHistory/ISHISTORY").toString(), QString("FALSE"));
        QCOMPARE(ini.value("SetSearch/ISDefault").toString(), QString("FALSE"));
        QCOMPARE(ini.value("SetBarcode/ISBarcode").toString(), QString("FALSE"));
        QCOMPARE(ini.value("SetBarcode/ISPERNUM").toString(), QString("0"));
        QCOMPARE(ini.value("OutCode/ISCommon").toString(), QString("TRUE"));
        QCOMPARE(ini.value("SYSTEMLOGIN/ISSave").toString(), QString("0"));
        // The session matches the written defaults: DollarMode is off for ISUS FALSE, and common
        // accounts are included for ISCommon TRUE.
        QVERIFY(!t->session.DollarMode);
        QVERIFY(t->session.IncludeCommonAccounts);

        // Closing the window writes one logout row whose detail is the user id, here 1001 from the
        // login, followed by ";로그아웃".
        main.close();
        QCOMPARE(TestDatabase::instance().scalar("select logdetail from Log where logwork = '재정로그아웃'").toString(),
                 QString("1001;로그아웃"));
    }

    void storedDollarModeAndUnreadableValues()
    {
        TestContext t("CH001", 1, "1001");
        // "-1" is read as true for ISUS, as the DollarMode check below shows.
        t->settings.WriteSetting("SetLocale", "ISUS", "-1");
        t->settings.WriteSetting("SetBarcode", "ISPERNUM", "abc");   // unreadable: first choice
        t->settings.WriteSetting("OutCode", "ISCommon", "maybe");    // unreadable: true
        TCash_Input main(*t);
        // loadSession applies the stored settings to the session without any login dialog.
        main.loadSession();
        QVERIFY(t->session.DollarMode);
        QVERIFY(t->session.IncludeCommonAccounts);
        // "abc" falls back to choice 0.
        QCOMPARE(main.entryPane()->options().perNumChoice, 0);
    }

    void cancelledLoginEndsWithoutLogout()
    {
        TestContext t("", 0, "");
        TCash_Input main(*t);
        auto* login = new TPasswordDlg(*t, &main);
        main.setLoginDialog(login);
        // Rejecting the dialog makes startSession return false before the window is shown and
        // before any Log row is written.
        QTimer::singleShot(50, login, [login] { login->reject(); });
        QVERIFY(!main.startSession());
        QVERIFY(!main.isVisible());
        QCOMPARE(TestDatabase::instance().scalar("select count(*) from Log").toInt(), 0);
    }

    void connectionFailureAtStart()
    {
        TestContext t("", 0, "");
        // The named database does not exist and the connection is closed, so startSession fails
        // while opening. No timer answers the login dialog in this test.
        t->config.dbName = "missing_db_for_start";
        t->dm().closeConnection();
        TCash_Input main(*t);
        main.setLoginDialog(new TPasswordDlg(*t, &main));
        QVERIFY(!main.startSession());
        // Exactly one error message reaches the recording messages, and it names the missing
        // database.
        QCOMPARE(t.messages->shown.size(), 1);
        QCOMPARE(t.messages->shown[0].icon, MsgIcon::Error);
        QVERIFY(t.messages->last().contains("missing_db_for_start"));
    }

    void menusAndNavigationAsDesigned()
    {
        TestContext t("CH001", 1, "1001");
        TCash_Input main(*t);
        QStringList menus;
        // This checks the order of the top-level menus. menuAction and navAction below find an
        // action by its caption, and each must return one for every caption listed.
        for (QAction* a : main.menuBar()->actions()) menus << a->text();
        QCOMPARE(menus, QStringList({"시스템관리", "자료조회", "자료출력", "헌금통계"}));
        QCOMPARE(main.windowTitle(), QString("Quorinel 클라우드 LDG[재정관리] V2021"));
        for (const char* caption : {"기본환경설정", "사용자관리", "비밀번호 변경", "지출계정 그룹 설정", "지출계정관리",
                                    "작정헌금 관리", "헌금기관,성도입력", "헌금업무 종료", "헌금종류별 기간별 총금액",
                                    "입력 자료순 헌금이력 조회", "주보용헌금목록", "광고용헌금목록", "기부금납입증명서",
                                    "헌금통계및확인표", "예산관리(수입지부)", "예산관리(지출지부)", "년별 통계", "기간별 통계"})
            QVERIFY2(main.menuAction(QString::fromUtf8(caption)), caption);
        for (const char* caption : {"예산관리(수입지부)", "지출계정[항]관리", "헌금입력", "성도,기관입력", "헌금월별통계",
                                    "지출입력", "지출항목월별통계", "현금출납+결산보고", "환경설정", "비밀번호 설정"})
            QVERIFY2(main.navAction(QString::fromUtf8(caption)), caption);
        // This action exists on the navigation bar but is kept hidden.
        QVERIFY(!main.navAction("일계표")->isVisible());
    }

    void viewOnlyUserIsRefusedLevelCheckedItems()
    {
        TestContext t("CH001", 4, "1002");
        TCash_Input main(*t);
        auto check = [&](QAction* action, const QString& caption) {
            QVERIFY2(action, qPrintable(caption));
            // The list is cleared before each action so that texts() holds only that action's
            // messages.
            t.messages->clear();
            // QAction::trigger does nothing on a disabled action, so enabling it first stops a
            // disabled item from passing without the level check having run.
            action->setEnabled(true);  // refused whether or not the screen is present
            action->trigger();
            QCOMPARE(t.messages->texts(), QStringList({"현재사용자는 조회권한입니다."}));
            QCOMPARE(t.messages->shown[0].icon, MsgIcon::Warning);
        };
        for (const QString& caption : kLevelCheckedMenu) check(main.menuAction(caption), caption);
        for (const QString& caption : kLevelCheckedNav) check(main.navAction(caption), caption);
    }

    void closingAsks()
    {
        TestContext t("CH001", 1, "1001");
        TCash_Input main(*t);
        main.loadSession();
        main.show();
        // The answers queue supplies the reply to the next yes/no question. false cancels, and
        // askAndClose(true) then adds the cancellation notice.
        t.messages->answers.enqueue(false);
        main.askAndClose(true);
        QCOMPARE(t.messages->texts(),
                 QStringList({"시스템을 종료합니다. 정말 종료하시겠습니까?", "종료가 취소되었습니다."}));
        QVERIFY(main.isVisible());
        t.messages->clear();
        t.messages->answers.enqueue(false);
        // The menu item asks the same question but adds no notice on cancel, so only the question
        // is shown.
        main.menuAction("헌금업무 종료")->trigger();  // the menu item says nothing when cancelled
        QCOMPARE(t.messages->shown.size(), 1);
        t.messages->answers.enqueue(true);
        // A true answer hides the window and writes exactly one logout row; the two cancelled
        // attempts wrote none.
        main.askAndClose(true);
        QVERIFY(!main.isVisible());
        QCOMPARE(TestDatabase::instance().scalar("select count(*) from Log where logwork = '재정로그아웃'").toInt(), 1);
    }

    void screenshots()
    {
        // The test runs only when QUORINEL_SHOTS names a folder, so normal runs skip it and write
        // no files.
        const QString dir = qEnvironmentVariable("QUORINEL_SHOTS");
        if (dir.isEmpty()) QSKIP("set QUORINEL_SHOTS to a folder to save screenshots");
        QDir().mkpath(dir);
        TestContext t("CH001", 1, "1001");
        TCash_Input main(*t);
        main.loadSession();
        main.show();
        // The short wait lets the shown window lay out and paint before grab() captures it.
        QTest::qWait(50);
        main.grab().save(dir + "/main-window.png");
        // The dialog has no parent, so it is shown and grabbed as its own window.
        TPasswordDlg login(*t, nullptr);
        login.show();
        QTest::qWait(50);
        login.grab().save(dir + "/login.png");
    }
};

// QTEST_MAIN creates the QApplication that widgets and modal boxes need.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
