// The password change dialog of the logged-in user.
#include <QLineEdit>
#include <QtTest>

#include "TestSupport.h"
#include "admin/UnitChangeCashPass.h"
#include "WindowDriver.h"
#include "shell/LoginUnit.h"
#include "base/Passwords.h"

using namespace WindowDriver;

namespace {

const QString kChurch = QStringLiteral("CH001");
TestDatabase& db() { return TestDatabase::instance(); }

// Reads CodeSValue, where the user's password is stored in whatever form, from the CodeID 1 row
// whose CodeFValue is the user id, in one church.
QString stored(const QString& id, const QString& church = kChurch)
{
    return db()
        .scalar("select CodeSValue from CodeList where CodeID = 1 and CodeFValue = :id and churchcode = :c",
                {{":id", id}, {":c", church}})
        .toString();
}

// There is no church filter here; the CH002 user is "abc1x", so only the CH001 row changes.
void setOrigin(const QString& id, const QVariant& origin)
{
    db().exec("update CodeList set CodeCharged = :o where CodeID = 1 and CodeFValue = :id", {{":o", origin}, {":id", id}});
}

// Logs in through the real login dialog on a fresh context.
bool logsIn(const QString& id, const QString& password)
{
    // A fresh context with empty church and user, so CurUserID equals id afterwards only when this
    // dialog logged that user in.
    TestContext fresh(QString(), 0, QString());
    TPasswordDlg login(*fresh);
    child<QLineEdit>(&login, "UserID")->setText(id);
    child<QLineEdit>(&login, "Password")->setText(password);
    // Calls the OK handler directly, so the dialog never runs its own event loop and result() is
    // read at once.
    login.AdvGlassButton1Click();
    return login.result() == QDialog::Accepted && fresh->session.CurUserID == id;
}

}  // namespace

class TestChangeCashPass : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void changesPassword();
    void refusals_data();
    void refusals();
    void blanksAroundNewPasswordRemoved();
    void secondChangeUsesNewPassword();
    void missingUserRowReported();
    void storedFormFollowsRowOwner_data();
    void storedFormFollowsRowOwner();
    void narrowColumnKeepsOldPassword_data();
    void narrowColumnKeepsOldPassword();
    void fieldsEmptyWhenShown();

    void screenshots();

private:
    std::unique_ptr<TestContext> t;
    std::unique_ptr<TFrmChangeCashPass> d;
    // Fills Edit1, Edit2 and Edit3 with the current password, the new one and its repetition.
    void fill(const QString& current, const QString& fresh, const QString& again);
};

void TestChangeCashPass::initTestCase()
{
    useProgramFonts();
    QVERIFY(koreanFontInstalled());
}

void TestChangeCashPass::init()
{
    db().truncateAll();
    // Two users with the same old password in two churches; the CH002 one shows that a change
    // stays within the logged-in church.
    Fixture::user(kChurch, "abc1", "old-pass", 1);
    Fixture::user("CH002", "abc1x", "old-pass", 1);
    t = std::make_unique<TestContext>(kChurch, 1, QStringLiteral("abc1"));
    // The session holds the password the dialog takes as the current one.
    t->ctx->session.CurPassword = QStringLiteral("old-pass");
    d = std::make_unique<TFrmChangeCashPass>(**t);
    d->show();
}

void TestChangeCashPass::fill(const QString& current, const QString& fresh, const QString& again)
{
    child<QLineEdit>(d.get(), "Edit1")->setText(current);
    child<QLineEdit>(d.get(), "Edit2")->setText(fresh);
    child<QLineEdit>(d.get(), "Edit3")->setText(again);
}

void TestChangeCashPass::changesPassword()
{
    // Marks the row as one this client made, so the new password is stored as a hash, as the
    // storedFormFollowsRowOwner rows show.
    setOrigin("abc1", "재정추가");
    fill("old-pass", "새비번123", "새비번123");
    click(d.get(), "oxButton1");
    QCOMPARE(t->messages->texts(), QStringList({"비밀번호가 성공적으로 변경되었습니다."}));
    QCOMPARE(t->messages->shown[0].icon, MsgIcon::Information);
    QVERIFY(!d->isVisible());
    // Even a success closes the dialog, with Accepted as its result.
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QVERIFY(Passwords::isHash(stored("abc1")));
    QVERIFY(Passwords::verify(stored("abc1"), "새비번123"));
    // The other church's user keeps its plain old password.
    QCOMPARE(stored("abc1x", "CH002"), QStringLiteral("old-pass"));
    QCOMPARE(t->ctx->session.CurPassword, QStringLiteral("새비번123"));
    // A success leaves all three fields empty.
    for (const char* name : {"Edit1", "Edit2", "Edit3"}) QVERIFY(child<QLineEdit>(d.get(), name)->text().isEmpty());
}

void TestChangeCashPass::refusals_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("again");
    QTest::addColumn<QString>("message");
    QTest::newRow("no current") << "" << "new1" << "new1" << "비밀번호가 입력되지 않았습니다.";
    QTest::newRow("wrong current") << "old-pas" << "new1" << "new1" << "비밀번호가 틀립니다.";
    // The current password is compared with case: "OLD-PASS" does not match "old-pass".
    QTest::newRow("current, other case") << "OLD-PASS" << "new1" << "new1" << "비밀번호가 틀립니다.";
    QTest::newRow("both new empty") << "old-pass" << "" << "" << "비밀번호가 입력되지 않았습니다.";
    // The new password is trimmed first, so blanks alone count as no password.
    QTest::newRow("new only blanks") << "old-pass" << "   " << "   " << "비밀번호가 입력되지 않았습니다.";
    QTest::newRow("repetition differs") << "old-pass" << "new1" << "new2" << "비밀번호가 틀립니다.";
    // Trimming does not make the two agree: one trailing blank in the repetition alone is a
    // mismatch.
    QTest::newRow("repetition blanks differ") << "old-pass" << "new1" << "new1 " << "비밀번호가 틀립니다.";
    // A mismatch is named as such even when one of the two is empty or blank.
    QTest::newRow("new empty, repetition typed") << "old-pass" << "" << "new1" << "비밀번호가 틀립니다.";
    QTest::newRow("new blanks, repetition empty") << "old-pass" << "   " << "" << "비밀번호가 틀립니다.";
}

void TestChangeCashPass::refusals()
{
    QFETCH(QString, current);
    QFETCH(QString, fresh);
    QFETCH(QString, again);
    QFETCH(QString, message);
    fill(current, fresh, again);
    click(d.get(), "oxButton1");
    QCOMPARE(t->messages->texts(), QStringList({message}));
    QCOMPARE(t->messages->shown[0].icon, MsgIcon::Error);
    QVERIFY(!d->isVisible());  // every press closes the dialog
    // On any refusal nothing is written and the session keeps the old password.
    QCOMPARE(stored("abc1"), QStringLiteral("old-pass"));
    QCOMPARE(t->ctx->session.CurPassword, QStringLiteral("old-pass"));
}

void TestChangeCashPass::blanksAroundNewPasswordRemoved()
{
    // Blanks at both ends go while the inner one stays: "  pw 9  " is stored and kept in the
    // session as "pw 9".
    fill("old-pass", "  pw 9  ", "  pw 9  ");
    click(d.get(), "oxButton1");
    QVERIFY(Passwords::verify(stored("abc1"), "pw 9"));
    QCOMPARE(t->ctx->session.CurPassword, QStringLiteral("pw 9"));
}

void TestChangeCashPass::secondChangeUsesNewPassword()
{
    fill("old-pass", "second2", "second2");
    click(d.get(), "oxButton1");
    // The dialog closes after each press, so it is shown again; the second change must take the
    // new password from the first as the current one.
    d->show();
    fill("second2", "third3", "third3");
    click(d.get(), "oxButton1");
    QCOMPARE(t->messages->texts(), QStringList(2, "비밀번호가 성공적으로 변경되었습니다."));
    QVERIFY(Passwords::verify(stored("abc1"), "third3"));
}

void TestChangeCashPass::missingUserRowReported()
{
    // With the user's row gone the change is reported with a warning icon, and the session keeps
    // its old password.
    db().exec("delete from CodeList where CodeFValue = 'abc1'");
    fill("old-pass", "new1", "new1");
    click(d.get(), "oxButton1");
    QCOMPARE(t->messages->texts(), QStringList({"수정하는 과정에서 문제가 발생했습니다."}));
    QCOMPARE(t->messages->shown[0].icon, MsgIcon::Warning);
    QCOMPARE(t->ctx->session.CurPassword, QStringLiteral("old-pass"));
}

// A row of the membership program keeps the password as typed, so that
// program's login still reads it; rows this client made hold a hash; the
// installation setting hashes all. Every form logs in here.
void TestChangeCashPass::storedFormFollowsRowOwner_data()
{
    QTest::addColumn<QVariant>("origin");
    QTest::addColumn<bool>("hashAll");
    QTest::addColumn<bool>("hashed");
    QTest::newRow("membership row") << QVariant("교적") << false << false;
    // A row with a null marker counts as the membership program's row and keeps the password as
    // typed.
    QTest::newRow("membership row without marker") << QVariant() << false << false;
    QTest::newRow("finance row") << QVariant("재정추가") << false << true;
    QTest::newRow("membership row, hash all") << QVariant("교적") << true << true;
    QTest::newRow("finance row, hash all") << QVariant("재정추가") << true << true;
}

void TestChangeCashPass::storedFormFollowsRowOwner()
{
    QFETCH(QVariant, origin);
    QFETCH(bool, hashAll);
    QFETCH(bool, hashed);
    setOrigin("abc1", origin);
    t->ctx->config.hashAllPasswords = hashAll;
    fill("old-pass", "새비번 77", "새비번 77");
    click(d.get(), "oxButton1");
    QCOMPARE(t->messages->texts(), QStringList({"비밀번호가 성공적으로 변경되었습니다."}));
    QCOMPARE(Passwords::isHash(stored("abc1")), hashed);
    if (!hashed) QCOMPARE(stored("abc1"), QStringLiteral("새비번 77"));
    // The real login must accept the new password in whichever form it was stored, and refuse the
    // old one.
    QVERIFY(logsIn("abc1", "새비번 77"));
    QVERIFY(!logsIn("abc1", "old-pass"));
}

// A column too narrow for a hash must not lock the user out: strict servers
// refuse the write, lenient ones cut it, and the read-back catches the cut.
void TestChangeCashPass::narrowColumnKeepsOldPassword_data()
{
    QTest::addColumn<QString>("sqlMode");
    QTest::newRow("strict server") << "STRICT_TRANS_TABLES";
    QTest::newRow("lenient server") << "";
}

void TestChangeCashPass::narrowColumnKeepsOldPassword()
{
    QFETCH(QString, sqlMode);
    setOrigin("abc1", "재정추가");
    // Narrows the column so a hash no longer fits, while the plain old password of eight
    // characters still does.
    db().exec("alter table CodeList modify CodeSValue varchar(40)");
    // Set on the context's connection, which the dialog writes through, since sql_mode holds per
    // session and the admin connection is a different one.
    t->dm().exec("set session sql_mode = :m", {{":m", sqlMode}});
    fill("old-pass", "new-pass-1", "new-pass-1");
    click(d.get(), "oxButton1");
    // Widened back right after the press, so the read-back and the login below run against a
    // column that fits any stored form.
    db().exec("alter table CodeList modify CodeSValue varchar(255)");
    QCOMPARE(t->messages->shown.size(), 1);
    QCOMPARE(t->messages->shown[0].icon, MsgIcon::Warning);
    QVERIFY(t->messages->last().startsWith("수정하는 과정에서 문제가 발생했습니다."));
    // Only the lenient server takes the write, so only there does the read-back find the cut and
    // name the column as too narrow.
    if (sqlMode.isEmpty()) QVERIFY2(t->messages->last().contains("좁습니다"), qPrintable(t->messages->last()));
    QCOMPARE(stored("abc1"), QStringLiteral("old-pass"));
    QVERIFY(logsIn("abc1", "old-pass"));
    QCOMPARE(t->ctx->session.CurPassword, QStringLiteral("old-pass"));
}

void TestChangeCashPass::fieldsEmptyWhenShown()
{
    fill("a", "b", "c");
    // oxButton2 closes with no message; showing the dialog again must have cleared all three
    // fields.
    click(d.get(), "oxButton2");
    QVERIFY(t->messages->shown.isEmpty());
    d->show();
    for (const char* name : {"Edit1", "Edit2", "Edit3"}) {
        QVERIFY(child<QLineEdit>(d.get(), name)->text().isEmpty());
        QCOMPARE(child<QLineEdit>(d.get(), name)->echoMode(), QLineEdit::Password);
    }
    QCOMPARE(child<QPushButton>(d.get(), "oxButton2")->text(), QStringLiteral("닫   기"));
    QVERIFY(child<QPushButton>(d.get(), "oxButton1")->isDefault());
}

void TestChangeCashPass::screenshots()
{
    // A half-filled form, the repetition left empty, for the picture.
    fill("old-pass", "new", "");
    shot(d.get(), "changecashpass");
}

QTEST_MAIN(TestChangeCashPass)
#include "tst_changecashpass.moc"
