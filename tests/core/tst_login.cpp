// The login dialog against real user rows.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "shell/LoginUnit.h"
#include "shell/Splash.h"
#include "shell/UpdateLaunch.h"
#include "base/Passwords.h"

namespace {

// The state letter of /proc/PID/stat ('R', 'S', 'Z', ...); 0 when gone.
char processState(pid_t pid)
{
    // The file is gone once the process has been reaped, so open fails and the function returns 0.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = stat.readAll();
    // The command name sits in parentheses and may itself hold blanks or ')', so the last ')' is
    // searched for. In "812 (UpdateLDGus) Z 1 …" the state letter follows that ')' and one blank,
    // at close + 2.
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 ? 0 : text.at(close + 2);
}

// An executable script standing in for the updater.
bool writeProgram(const QString& path, const char* text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) < 0) return false;
    // The file is closed before the permissions are changed. The owner execute bit is added to the
    // permissions it already has.
    f.close();
    return f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// Wraps a login dialog that has no parent. login fills the two fields found by object name and
// clicks the login button, so each call is one press.
struct Dialog {
    explicit Dialog(AppContext& ctx) : dlg(ctx, nullptr) {}
    void login(const QString& id, const QString& password)
    {
        dlg.findChild<QLineEdit*>("UserID")->setText(id);
        dlg.findChild<QLineEdit*>("Password")->setText(password);
        QTest::mouseClick(dlg.findChild<QPushButton*>("AdvGlassButton1"), Qt::LeftButton);
    }
    TPasswordDlg dlg;
};

}  // namespace

class TestLogin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Seeds four users: a plain-text password at CH001, a hashed password at level 4 at CH002,
        // a row with no church, and a row of the "common" church.
        TestDatabase::instance().truncateAll();
        Fixture::user("CH001", "1001", "plain-Secret", 1);
        Fixture::user("CH002", "2002", Passwords::hash("한글비번"), 4);
        Fixture::user("", "3003", "no-church", 1);
        Fixture::user("common", "4004", "shared", 1);
    }

    void successFillsSessionSettingsAndLog()
    {
        TestContext t("", 0, "");
        Dialog d(*t);
        // A checked CheckBox1 is stored as ISSave "-1" after the login.
        d.dlg.findChild<QCheckBox*>("CheckBox1")->setChecked(true);
        d.login("  1001 ", "plain-Secret");  // blanks around the ID still find the user
        QCOMPARE(d.dlg.result(), int(QDialog::Accepted));
        QCOMPARE(t->session.CurChurchCode, QString("CH001"));
        // The session keeps the ID exactly as it was typed, blanks included.
        QCOMPARE(t->session.CurUserID, QString("  1001 "));
        QCOMPARE(t->session.CurUserLevel, 1);
        QCOMPARE(t->settings.ReadSetting("SYSTEMLOGIN", "ISSave", ""), QString("-1"));
        QCOMPARE(t->settings.ReadSetting("SYSTEMLOGIN", "USERID", ""), QString("  1001 "));
        auto& db = TestDatabase::instance();
        // The Log row's detail is the typed ID followed by ";로그인;".
        QCOMPARE(db.scalar("select logdetail from Log where logwork = '재정로그인'").toString(), QString("  1001 ;로그인;"));
        QCOMPARE(db.scalar("select churchcode from Log").toString(), QString("CH001"));
        QVERIFY(t.messages->shown.isEmpty());
    }

    void hashedPasswordAndViewOnlyLevel()
    {
        // Connected through a church's own account, only that church's users
        // log in: user 2002 does at CH002's installation.
        TestContext t(isolatedRun() ? "CH002" : "", 0, "");
        Dialog d(*t);
        d.login("2002", "한글비번");
        QCOMPARE(d.dlg.result(), int(QDialog::Accepted));
        QCOMPARE(t->session.CurChurchCode, QString("CH002"));
        // Level 4 makes the session view-only.
        QVERIFY(t->session.isViewOnly());
        // With CheckBox1 left clear, ISSave is stored as "0".
        QCOMPARE(t->settings.ReadSetting("SYSTEMLOGIN", "ISSave", ""), QString("0"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        // The ID and password are checked before any lookup. After that, the password match is
        // case-sensitive, a trailing blank is not trimmed, a hash typed as the password is
        // refused, and rows with no church or of the common church are refused.
        QTest::newRow("empty id") << "" << "x" << "사용자 ID가 입력되지 않았습니다.";
        QTest::newRow("empty password") << "1001" << "" << "비밀번호가 입력되지 않았습니다.";
        QTest::newRow("wrong password") << "1001" << "plain-secret" << "로그인이 정상적으로 처리되지 않았습니다.";
        QTest::newRow("password with blank") << "1001" << "plain-Secret " << "로그인이 정상적으로 처리되지 않았습니다.";
        QTest::newRow("unknown user") << "9999" << "plain-Secret" << "로그인이 정상적으로 처리되지 않았습니다.";
        QTest::newRow("hash as text") << "2002" << Passwords::hash("x") << "로그인이 정상적으로 처리되지 않았습니다.";
        QTest::newRow("row without church") << "3003" << "no-church" << "로그인이 정상적으로 처리되지 않았습니다.";
        QTest::newRow("row of the shared chart") << "4004" << "shared" << "로그인이 정상적으로 처리되지 않았습니다.";
    }
    void refusals()
    {
        QFETCH(QString, id);
        QFETCH(QString, password);
        QFETCH(QString, message);
        TestContext t("", 0, "");
        Dialog d(*t);
        d.login(id, password);
        // Every refusal shows an error box, counts one attempt, keeps the dialog open and leaves
        // the session without a church.
        QCOMPARE(t.messages->last(), message);
        QCOMPARE(t.messages->shown.last().icon, MsgIcon::Error);
        QVERIFY(d.dlg.result() != QDialog::Accepted);
        QCOMPARE(d.dlg.attempts(), 1);
        QVERIFY(t->session.CurChurchCode.isEmpty());
    }

    // Enter in the password field presses the login exactly once; Enter in the
    // user ID field moves on to the password and logs nobody in.
    void enterPressesLoginOnce()
    {
        TestContext t("", 0, "");
        TPasswordDlg dlg(*t, nullptr);
        dlg.show();
        auto* id = dlg.findChild<QLineEdit*>("UserID");
        auto* password = dlg.findChild<QLineEdit*>("Password");
        id->setText("1001");
        id->setFocus();
        // Return in the ID field only moves the focus: no attempt is counted and no message is
        // shown.
        QTest::keyClick(id, Qt::Key_Return);
        QCOMPARE(dlg.attempts(), 0);
        QVERIFY(t.messages->shown.isEmpty());
        QCOMPARE(dlg.focusWidget(), password);

        password->setText("wrong");
        QTest::keyClick(password, Qt::Key_Return);
        QCOMPARE(t.messages->texts(), QStringList({"로그인이 정상적으로 처리되지 않았습니다."}));
        QCOMPARE(dlg.attempts(), 1);
        // No button is default or auto-default, so Enter in the password field is not also taken
        // as a button press and counted twice.
        for (QPushButton* b : dlg.findChildren<QPushButton*>()) QVERIFY(!b->isDefault() && !b->autoDefault());

        password->setText("plain-Secret");
        // Enter on the keypad logs in the same way as Return.
        QTest::keyClick(password, Qt::Key_Enter);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.attempts(), 2);
        // The only message is the one from the failed try, so a successful login shows none.
        QCOMPARE(t.messages->shown.size(), 1);
    }

    void fifthPressEndsEvenWhenCorrect()
    {
        TestContext t("", 0, "");
        Dialog d(*t);
        d.dlg.show();
        // Four failed presses leave the dialog open.
        for (int i = 0; i < 4; ++i) d.login("1001", "wrong");
        QVERIFY(d.dlg.isVisible());
        // The fifth press ends the dialog as rejected even with the right password, and no session
        // is set.
        d.login("1001", "plain-Secret");
        QCOMPARE(t.messages->last(), QString("인증된 사용자가 아닙니다. 시스템을 종료합니다."));
        QCOMPARE(d.dlg.result(), int(QDialog::Rejected));
        QVERIFY(t->session.CurChurchCode.isEmpty());
    }

    void rememberedUserId()
    {
        TestContext t("", 0, "");
        {
            Dialog first(*t);
            first.dlg.restoreRememberedLogin();  // first start: nothing saved, the box stays clear
            QVERIFY(!first.dlg.findChild<QCheckBox*>("CheckBox1")->isChecked());
            first.login(" 1001 ", "plain-Secret");  // box unchecked: the ID is still stored
        }
        QCOMPARE(t->settings.ReadSetting("SYSTEMLOGIN", "USERID", ""), QString(" 1001 "));
        Dialog second(*t);
        second.dlg.restoreRememberedLogin();
        // With ISSave not set, the stored ID is not put back into the field.
        QCOMPARE(second.dlg.findChild<QLineEdit*>("UserID")->text(), QString());
        // Once ISSave is set, restoring ticks the box and fills the ID exactly as it was stored.
        t->settings.writeFlag("SYSTEMLOGIN", "ISSave", true);
        second.dlg.restoreRememberedLogin();
        QVERIFY(second.dlg.findChild<QCheckBox*>("CheckBox1")->isChecked());
        QCOMPARE(second.dlg.findChild<QLineEdit*>("UserID")->text(), QString(" 1001 "));
    }

    void desktopShortcutOnce()
    {
        TestContext t("", 0, "");
        QTemporaryDir program;
        // An empty file with the program's name in the program folder is enough for the first
        // dialog to create the desktop link.
        QFile exe(program.filePath("QuorinelContri"));
        QVERIFY(exe.open(QIODevice::WriteOnly));
        exe.close();
        t->programDir = program.path();
        { Dialog d(*t); }
        const QString link = t.platform->desktop + "/Quorinel클라우드재정.desktop";
        QVERIFY(QFile::exists(link));
        QCOMPARE(t.messages->last(), QString("Quorinel클라우드재정 바로가기가 바탕화면에 생성되었습니다."));
        t.messages->clear();
        { Dialog d(*t); }
        QVERIFY(t.messages->shown.isEmpty());
    }

    void forcedUpdateWithoutUpdater()
    {
        TestContext t("", 0, "");
        QTemporaryDir program;
        // There is an update list but no updater: the click removes the list, reports that the
        // program cannot run, and leaves the dialog open.
        QFile list(program.filePath("UPDATELDG.TXT"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.close();
        t->programDir = program.path();
        Dialog d(*t);
        d.dlg.show();
        d.dlg.Label7Click();
        QVERIFY(!QFile::exists(list.fileName()));
        QCOMPARE(t.messages->last(), QString("프로그램을 실행할 수 없습니다"));
        QVERIFY(d.dlg.isVisible());
    }

    void forcedUpdateRunsAndWaits()
    {
        TestContext t("", 0, "");
        QTemporaryDir program;
        // The script writes ran.txt into its working folder only after 0.3 s. Its presence right
        // after the click shows that the click waited and ran the script in the program folder.
        QVERIFY(writeProgram(program.filePath("UpdateLDGus"), "#!/bin/sh\nsleep 0.3\necho done > \"$PWD/ran.txt\"\n"));
        t->programDir = program.path();
        Dialog d(*t);
        d.dlg.show();
        d.dlg.Label7Click();
        QVERIFY(QFile::exists(program.filePath("ran.txt")));  // waited for it, in the program folder
        QVERIFY(t.messages->shown.isEmpty());
        QVERIFY(d.dlg.isVisible());
    }

    // Only a live updater of this program folder keeps the link from starting
    // another: an ended one not yet reaped, or a program of the same name in
    // another folder, is not an update in progress.
    void forcedUpdateIgnoresOtherUpdaters_data()
    {
        QTest::addColumn<bool>("zombie");
        QTest::newRow("ended, not reaped, of this folder") << true;
        QTest::newRow("running, of another folder") << false;
    }
    void forcedUpdateIgnoresOtherUpdaters()
    {
        QFETCH(bool, zombie);
        TestContext t("", 0, "");
        QTemporaryDir program;
        const QString script = program.filePath("UpdateLDGus");
        // With the argument "quick" the script exits at once; otherwise it behaves like the
        // updater in the test above.
        QVERIFY(writeProgram(script, "#!/bin/sh\n[ \"$1\" = quick ] && exit 0\nsleep 0.3\necho done > \"$PWD/ran.txt\"\n"));
        QTemporaryDir elsewhere;
        QProcess lookAlike;
        pid_t ended = 0;
        if (zombie) {
            const QByteArray path = QFile::encodeName(script);
            // The child runs the script and exits at once. It is not waited for until the end, so
            // it stays a zombie of this process, and QTRY_VERIFY polls until its state reads 'Z'.
            ended = ::fork();
            if (ended == 0) {
                ::execl(path.constData(), path.constData(), "quick", static_cast<char*>(nullptr));
                ::_exit(127);
            }
            QVERIFY(ended > 0);
            QTRY_VERIFY(processState(ended) == 'Z');
        } else {
            // A copy of sleep under the updater's name, running for 30 s from another folder.
            QVERIFY(QFile::copy("/bin/sleep", elsewhere.filePath("UpdateLDGus")));
            lookAlike.start(elsewhere.filePath("UpdateLDGus"), {"30"});
            QVERIFY(lookAlike.waitForStarted());
        }
        t->programDir = program.path();
        Dialog d(*t);
        d.dlg.show();
        d.dlg.Label7Click();
        // The results are taken before the child is reaped and the look-alike is killed, so that
        // cleanup still runs even when a check then fails and returns.
        const bool ran = QFile::exists(program.filePath("ran.txt"));
        const bool open = d.dlg.isVisible();
        if (ended > 0) ::waitpid(ended, nullptr, 0);
        lookAlike.kill();
        lookAlike.waitForFinished();
        QVERIFY(ran);
        QVERIFY(open);
    }

    // The splash stays on top: while the updater runs it steps aside so that
    // the updater's question is not hidden behind it, and comes back after.
    void onTopWindowsStepAsideForTheUpdater()
    {
        TestContext t("", 0, "");
        QTemporaryDir program;
        QVERIFY(writeProgram(program.filePath("UpdateLDGus"), "#!/bin/sh\nsleep 0.5\n"));
        t->programDir = program.path();
        TSplashForm splash;
        splash.show();
        bool visibleDuringRun = true;
        // The timer fires at 200 ms, in the middle of the script's 0.5 s run. It can fire only if
        // the wait keeps processing events; otherwise the flag stays true and the check fails.
        QTimer::singleShot(200, [&] { visibleDuringRun = splash.isVisible(); });
        QVERIFY(runUpdaterAndWait(*t));
        QVERIFY(!visibleDuringRun);
        QVERIFY(splash.isVisible());
    }

    void forcedUpdateWhileUpdaterRuns()
    {
        TestContext t("", 0, "");
        QTemporaryDir program;
        // A sleep copy under the updater's name in this program folder, running for 5 s.
        QVERIFY(QFile::copy("/bin/sleep", program.filePath("UpdateLDGus")));
        QProcess running;
        running.start(program.filePath("UpdateLDGus"), {"5"});
        QVERIFY(running.waitForStarted());
        t->programDir = program.path();
        Dialog d(*t);
        d.dlg.show();
        d.dlg.Label7Click();
        // A live updater of this folder makes the click reject the dialog instead of starting
        // another updater.
        QCOMPARE(d.dlg.result(), int(QDialog::Rejected));
        // The running copy is killed and reaped so that it does not outlive the test.
        running.kill();
        running.waitForFinished();
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
