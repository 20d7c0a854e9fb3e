// The password change dialog of the logged-in user.
#include <QLineEdit>
#include <QtTest>

#include "TestSupport.h"
#include "admin/UnitChangeCashPass.h"
#include "admin/WindowDriver.h"
#include "core/Passwords.h"

using namespace WindowDriver;

namespace {

const QString kChurch = QStringLiteral("CH001");
TestDatabase& db() { return TestDatabase::instance(); }

QString stored(const QString& id, const QString& church = kChurch)
{
    return db()
        .scalar("select CodeSValue from CodeList where CodeID = 1 and CodeFValue = :id and churchcode = :c",
                {{":id", id}, {":c", church}})
        .toString();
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
    void fieldsEmptyWhenShown();

    void screenshots();

private:
    std::unique_ptr<TestContext> t;
    std::unique_ptr<TFrmChangeCashPass> d;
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
    Fixture::user(kChurch, "abc1", "old-pass", 1);
    Fixture::user("CH002", "abc1x", "old-pass", 1);
    t = std::make_unique<TestContext>(kChurch, 1, QStringLiteral("abc1"));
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
    fill("old-pass", "새비번123", "새비번123");
    click(d.get(), "oxButton1");
    QCOMPARE(t->messages->texts(), QStringList({"비밀번호가 성공적으로 변경되었습니다."}));
    QCOMPARE(t->messages->shown[0].icon, MsgIcon::Information);
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QVERIFY(Passwords::isHash(stored("abc1")));
    QVERIFY(Passwords::verify(stored("abc1"), "새비번123"));
    QCOMPARE(stored("abc1x", "CH002"), QStringLiteral("old-pass"));
    QCOMPARE(t->ctx->session.CurPassword, QStringLiteral("새비번123"));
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
    QTest::newRow("current, other case") << "OLD-PASS" << "new1" << "new1" << "비밀번호가 틀립니다.";
    QTest::newRow("both new empty") << "old-pass" << "" << "" << "비밀번호가 입력되지 않았습니다.";
    QTest::newRow("new only blanks") << "old-pass" << "   " << "   " << "비밀번호가 입력되지 않았습니다.";
    QTest::newRow("repetition differs") << "old-pass" << "new1" << "new2" << "비밀번호가 틀립니다.";
    QTest::newRow("repetition blanks differ") << "old-pass" << "new1" << "new1 " << "비밀번호가 틀립니다.";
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
    QCOMPARE(stored("abc1"), QStringLiteral("old-pass"));
    QCOMPARE(t->ctx->session.CurPassword, QStringLiteral("old-pass"));
}

void TestChangeCashPass::blanksAroundNewPasswordRemoved()
{
    fill("old-pass", "  pw 9  ", "  pw 9  ");
    click(d.get(), "oxButton1");
    QVERIFY(Passwords::verify(stored("abc1"), "pw 9"));
    QCOMPARE(t->ctx->session.CurPassword, QStringLiteral("pw 9"));
}

void TestChangeCashPass::secondChangeUsesNewPassword()
{
    fill("old-pass", "second2", "second2");
    click(d.get(), "oxButton1");
    d->show();
    fill("second2", "third3", "third3");
    click(d.get(), "oxButton1");
    QCOMPARE(t->messages->texts(), QStringList(2, "비밀번호가 성공적으로 변경되었습니다."));
    QVERIFY(Passwords::verify(stored("abc1"), "third3"));
}

void TestChangeCashPass::missingUserRowReported()
{
    db().exec("delete from CodeList where CodeFValue = 'abc1'");
    fill("old-pass", "new1", "new1");
    click(d.get(), "oxButton1");
    QCOMPARE(t->messages->texts(), QStringList({"수정하는 과정에서 문제가 발생했습니다."}));
    QCOMPARE(t->messages->shown[0].icon, MsgIcon::Warning);
    QCOMPARE(t->ctx->session.CurPassword, QStringLiteral("old-pass"));
}

void TestChangeCashPass::fieldsEmptyWhenShown()
{
    fill("a", "b", "c");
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
    fill("old-pass", "new", "");
    shot(d.get(), "changecashpass");
}

QTEST_MAIN(TestChangeCashPass)
#include "tst_changecashpass.moc"
