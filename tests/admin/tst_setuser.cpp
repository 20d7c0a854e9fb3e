// The user window: adding, changing and deleting the church's logins, and
// what the login makes of them afterwards.
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QtTest>

#include "TestSupport.h"
#include "admin/UnitSetUser.h"
#include "WindowDriver.h"
#include "shell/LoginUnit.h"
#include "base/Passwords.h"

using namespace WindowDriver;

namespace {

// Tests the TFrmSetUser window against a test database that init() empties and reseeds before
// every test: two logins for CH001 (admin1 with a hashed password and level 1, view22 with a
// plain-text password and level 4) and one for CH002. Each test types into the window's fields and
// clicks its buttons by object name. It then checks three things: the messages recorded in
// t->messages, the CodeList rows with CodeID 1, and whether logsIn() gets through the real login
// dialog. lastFullRightsUserKeepsTheRights replaces both t and w with a context logged in as
// admin1.
const QString kChurch = QStringLiteral("CH001");
const QString kLastFullRights = QStringLiteral(
    "이 사용자는 교회의 마지막 전체권한 사용자입니다.\n"
    "권한을 해제하거나 삭제하면 아무도 자료를 입력하거나 수정할 수 없게 됩니다.\n"
    "다른 사용자에게 먼저 전체권한을 주시기 바랍니다.");
const QString kRefusedId =
    QStringLiteral("사용자ID가 중복되거나 쉽게 노출될 수 있는 ID입니다.\n사용자ID를 다시 설정해주시기 바랍니다.");

TestDatabase& db() { return TestDatabase::instance(); }

// Returns the CodeSValue column, which holds the stored password or hash, for the login with this
// ID. There is no church filter, so "other7" finds the CH002 row.
QString stored(const QString& id)
{
    return db().scalar("select CodeSValue from CodeList where CodeID = 1 and CodeFValue = :id", {{":id", id}}).toString();
}

// Logs in through the real login dialog with a fresh context.
bool logsIn(const QString& id, const QString& password)
{
    // A context with no church, so a pass means the dialog itself filled the session. The check
    // also requires the session's church to be CH001, so a CH002 login yields false.
    TestContext c(QString(), 0, QString());
    TPasswordDlg dialog(*c.ctx);
    child<QLineEdit>(&dialog, "UserID")->setText(id);
    child<QLineEdit>(&dialog, "Password")->setText(password);
    // Calls the dialog's button handler directly, then reads the dialog's result code.
    dialog.AdvGlassButton1Click();
    return dialog.result() == QDialog::Accepted && c.ctx->session.CurChurchCode == kChurch;
}

}  // namespace

class TestSetUser : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void listShowsNoPassword();
    void addNeedsAllFields();
    void addRefused_data();
    void addRefused();
    void addWithLevels_data();
    void addWithLevels();
    void addedUserLogsIn();
    void rowClickFillsInputs();
    void rightsBoxes();
    void modifyChangesOnlyThatUser();
    void modifyWithEmptyPasswordKeepsIt();
    void modifyWorksOnTheTypedId();
    void changesOfUsersRemovedElsewhere_data();
    void changesOfUsersRemovedElsewhere();
    void lastFullRightsUserKeepsTheRights_data();
    void lastFullRightsUserKeepsTheRights();
    void deleteConfirmAndCancel();
    void onlyPersonColumnEditable();
    void personEditWrittenBack();

    void screenshots();

private:
    // Built per test in init(). w is constructed from the context it owns, and because members are
    // destroyed in reverse order, w goes before t.
    std::unique_ptr<TestContext> t;
    std::unique_ptr<TFrmSetUser> w;
    // Sets the ID and password fields directly but types the person name key by key into a cleared
    // field.
    void typeUser(const QString& id, const QString& password, const QString& person);
};

void TestSetUser::initTestCase()
{
    useProgramFonts();
    // Without the Korean font every test case is skipped as failed, since the screenshots and
    // texts rely on it.
    QVERIFY(koreanFontInstalled());
}

void TestSetUser::init()
{
    db().truncateAll();
    // These three rows make the CodeID 1 count of 3 that later tests check stays unchanged.
    Fixture::user(kChurch, "admin1", Passwords::hash("관리자pw"), 1);
    Fixture::user(kChurch, "view22", "legacy-plain", 4);
    Fixture::user("CH002", "other7", "pw", 1);
    t = std::make_unique<TestContext>(kChurch);
    w = std::make_unique<TFrmSetUser>(**t);
    w->show();
}

void TestSetUser::typeUser(const QString& id, const QString& password, const QString& person)
{
    child<QLineEdit>(w.get(), "Edit1")->setText(id);
    child<QLineEdit>(w.get(), "Edit2")->setText(password);
    child<QLineEdit>(w.get(), "Edit3")->clear();
    typeText(child<QLineEdit>(w.get(), "Edit3"), person);
}

void TestSetUser::listShowsNoPassword()
{
    auto* grid = child<QTableWidget>(w.get(), "DBAGUserList");
    QCOMPARE(grid->columnCount(), 3);
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("사용자 아이디"));
    QCOMPARE(grid->horizontalHeaderItem(2)->text(), QStringLiteral("아이디 담당자"));
    // Column 1 holds the IDs in seed order, and column 0 is not compared.
    QCOMPARE(columnTexts(grid, 1), QStringList({"admin1", "view22"}));
    // No cell may show the admin1 hash (argon2) or view22's plain-text password.
    for (int r = 0; r < grid->rowCount(); ++r)
        for (const QString& cell : rowTexts(grid, r))
            QVERIFY(!cell.contains("argon2") && !cell.contains("legacy-plain"));
    QCOMPARE(child<QLineEdit>(w.get(), "Edit2")->echoMode(), QLineEdit::Password);
    QVERIFY(child<QGroupBox>(w.get(), "GroupBox3")->isHidden());
}

void TestSetUser::addNeedsAllFields()
{
    // Each of the three attempts leaves out one field. The third shows that an ID of only spaces
    // counts as empty.
    typeUser("new1", "", "담당");
    click(w.get(), "dxButton3");
    typeUser("new1", "pw", "");
    click(w.get(), "dxButton3");
    typeUser("  ", "pw", "담당");
    click(w.get(), "dxButton3");
    QCOMPARE(t->messages->texts(), QStringList(3, "모두 채워야 등록이 가능합니다."));
    QCOMPARE(t->messages->shown[0].icon, MsgIcon::Information);
    // Still the 3 seeded rows, so nothing was written.
    QCOMPARE(db().scalar("select count(*) from CodeList where CodeID = 1").toInt(), 3);
}

void TestSetUser::addRefused_data()
{
    QTest::addColumn<QString>("id");
    // Refused IDs: letters only with no digit, Korean letters only, an ID held by another church
    // (so IDs must be unique across churches), and one already used here.
    QTest::newRow("letters only") << "treasurer";
    QTest::newRow("Korean letters only") << "재정담당";
    QTest::newRow("used by another church") << "other7";
    QTest::newRow("used here") << "view22";
}

void TestSetUser::addRefused()
{
    QFETCH(QString, id);
    typeUser(id, "pw1234", "홍길동");
    click(w.get(), "dxButton3");
    QCOMPARE(t->messages->texts(), QStringList({kRefusedId}));
    QCOMPARE(t->messages->shown[0].icon, MsgIcon::Warning);
    QCOMPARE(db().scalar("select count(*) from CodeList where CodeID = 1").toInt(), 3);
    // The inputs stay for a second try.
    QCOMPARE(child<QLineEdit>(w.get(), "Edit1")->text(), id);
}

void TestSetUser::addWithLevels_data()
{
    QTest::addColumn<bool>("create");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("level");
    // Create rights give level 1. Read alone, or no box at all, both give level 4.
    QTest::newRow("both") << true << true << 1;
    QTest::newRow("read only") << false << true << 4;
    QTest::newRow("none") << false << false << 4;
}

void TestSetUser::addWithLevels()
{
    QFETCH(bool, create);
    QFETCH(bool, read);
    QFETCH(int, level);
    typeUser("treasurer1", "비밀 1234", "홍길동");
    child<QCheckBox>(w.get(), "CheckBox2")->setChecked(read);
    // Create is clicked rather than set, so the window's click handling runs, which also forces
    // read on (see rightsBoxes).
    if (create) child<QCheckBox>(w.get(), "CheckBox1")->click();
    click(w.get(), "dxButton3");
    QVERIFY(t->messages->shown.isEmpty());
    QCOMPARE(db().scalar("select CodeLevel from CodeList where CodeFValue = 'treasurer1'").toInt(), level);
    // CodeCharged gets the same fixed value in every row, whatever the boxes say.
    QCOMPARE(db().scalar("select CodeCharged from CodeList where CodeFValue = 'treasurer1'").toString(),
             QStringLiteral("재정추가"));
    QCOMPARE(db().scalar("select CodeUserName from CodeList where CodeFValue = 'treasurer1'").toString(),
             QStringLiteral("홍길동"));
    QCOMPARE(db().scalar("select churchcode from CodeList where CodeFValue = 'treasurer1'").toString(), kChurch);
    // Stored as a hash of the password typed.
    QVERIFY(Passwords::isHash(stored("treasurer1")));
    QVERIFY(Passwords::verify(stored("treasurer1"), "비밀 1234"));
    // Listed, and the inputs are reset.
    QCOMPARE(columnTexts(child<QTableWidget>(w.get(), "DBAGUserList"), 1),
             QStringList({"admin1", "view22", "treasurer1"}));
    // After a successful add the ID field is empty again and editable.
    QVERIFY(child<QLineEdit>(w.get(), "Edit1")->text().isEmpty());
    QVERIFY(child<QLineEdit>(w.get(), "Edit1")->isEnabled());
    QVERIFY(!child<QCheckBox>(w.get(), "CheckBox1")->isChecked());
}

void TestSetUser::addedUserLogsIn()
{
    // The spaces around the ID are trimmed, which is why the count for 'abc1' at the next check is
    // 1. BitBtn1 ticks every rights box before adding.
    typeUser(" abc1 ", "s3cret!", "김재정");
    click(w.get(), "BitBtn1");
    click(w.get(), "dxButton3");
    QVERIFY(t->messages->shown.isEmpty());
    QCOMPARE(db().scalar("select count(*) from CodeList where CodeFValue = 'abc1'").toInt(), 1);
    QVERIFY(logsIn("abc1", "s3cret!"));
    // The same password without its last character is refused.
    QVERIFY(!logsIn("abc1", "s3cret"));
    // Rows written by the membership program in plain text still log in.
    QVERIFY(logsIn("view22", "legacy-plain"));
}

void TestSetUser::rowClickFillsInputs()
{
    auto* grid = child<QTableWidget>(w.get(), "DBAGUserList");
    // Text left in the password field must be wiped by the row click.
    child<QLineEdit>(w.get(), "Edit2")->setText("typed before");
    clickRow(grid, 0);
    QCOMPARE(child<QLineEdit>(w.get(), "Edit1")->text(), QStringLiteral("admin1"));
    // A chosen user's ID is locked, so the add and change buttons act on that user.
    QVERIFY(!child<QLineEdit>(w.get(), "Edit1")->isEnabled());
    QVERIFY(child<QLineEdit>(w.get(), "Edit2")->text().isEmpty());
    QCOMPARE(child<QLineEdit>(w.get(), "Edit3")->text(), QStringLiteral("담당자"));
    // admin1 has level 1, which shows as both boxes ticked. view22 has level 4, which shows as
    // read only.
    QVERIFY(child<QCheckBox>(w.get(), "CheckBox1")->isChecked());
    QVERIFY(child<QCheckBox>(w.get(), "CheckBox2")->isChecked());
    clickRow(grid, 1);
    QCOMPARE(child<QLineEdit>(w.get(), "Edit1")->text(), QStringLiteral("view22"));
    QVERIFY(child<QLineEdit>(w.get(), "Edit2")->text().isEmpty());
    QVERIFY(!child<QCheckBox>(w.get(), "CheckBox1")->isChecked());
    QVERIFY(child<QCheckBox>(w.get(), "CheckBox2")->isChecked());
    // dxButton5 resets the inputs and unlocks the ID field.
    click(w.get(), "dxButton5");
    QVERIFY(child<QLineEdit>(w.get(), "Edit1")->isEnabled());
    QVERIFY(child<QLineEdit>(w.get(), "Edit1")->text().isEmpty());
    QVERIFY(child<QLineEdit>(w.get(), "Edit3")->text().isEmpty());
    QVERIFY(!child<QCheckBox>(w.get(), "CheckBox2")->isChecked());
}

void TestSetUser::rightsBoxes()
{
    auto* create = child<QCheckBox>(w.get(), "CheckBox1");
    auto* read = child<QCheckBox>(w.get(), "CheckBox2");
    QCOMPARE(create->text(), QStringLiteral("생성(Create)|수정(Update)|삭제(Delete)"));
    // Ticking create forces read on and disables it. Unticking create enables read again but
    // leaves it as it was.
    create->click();
    QVERIFY(read->isChecked());
    QVERIFY(!read->isEnabled());
    create->click();
    QVERIFY(read->isEnabled());
    // BitBtn1 ticks all four boxes and BitBtn4 clears all four.
    click(w.get(), "BitBtn1");
    for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4"})
        QVERIFY(child<QCheckBox>(w.get(), name)->isChecked());
    click(w.get(), "BitBtn4");
    for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4"})
        QVERIFY(!child<QCheckBox>(w.get(), name)->isChecked());
}

void TestSetUser::modifyChangesOnlyThatUser()
{
    // Kept to prove that changing view22 leaves admin1's hash alone.
    const QString adminBefore = stored("admin1");
    auto* grid = child<QTableWidget>(w.get(), "DBAGUserList");
    clickRow(grid, 1);
    child<QLineEdit>(w.get(), "Edit2")->setText("new-pass9");
    child<QLineEdit>(w.get(), "Edit3")->setText("이담당");
    // view22 had create off, so this click turns it on, giving the level 1 checked below.
    child<QCheckBox>(w.get(), "CheckBox1")->click();
    click(w.get(), "dxButton4");
    QCOMPARE(t->messages->texts(), QStringList({"사용자 수정이 정상적으로 완료되었습니다."}));
    QCOMPARE(t->messages->shown[0].icon, MsgIcon::Plain);
    QVERIFY(Passwords::verify(stored("view22"), "new-pass9"));
    QCOMPARE(db().scalar("select CodeLevel from CodeList where CodeFValue = 'view22'").toInt(), 1);
    QCOMPARE(db().scalar("select CodeUserName from CodeList where CodeFValue = 'view22'").toString(),
             QStringLiteral("이담당"));
    QCOMPARE(stored("admin1"), adminBefore);
    QCOMPARE(stored("other7"), QStringLiteral("pw"));
    QVERIFY(child<QLineEdit>(w.get(), "Edit1")->isEnabled());
    // mid(1) skips column 0 and compares the ID and person cells after the list is refreshed.
    QCOMPARE(rowTexts(grid, 1).mid(1), QStringList({"view22", "이담당"}));
    QVERIFY(logsIn("view22", "new-pass9"));
    // The old plain-text password stops working once the hash replaces it.
    QVERIFY(!logsIn("view22", "legacy-plain"));
}

void TestSetUser::modifyWithEmptyPasswordKeepsIt()
{
    // Added after the window loaded its list, so row 0 is still admin1. The last-full-rights check
    // finds boss9 in the database.
    Fixture::user(kChurch, "boss9", "pw", 1);  // admin1 is not the church's last full-rights user
    const QString before = stored("admin1");
    clickRow(child<QTableWidget>(w.get(), "DBAGUserList"), 0);
    child<QCheckBox>(w.get(), "CheckBox1")->click();  // now view only
    click(w.get(), "dxButton4");
    // The row click emptied the password field, and an empty password leaves the stored hash
    // unchanged.
    QCOMPARE(stored("admin1"), before);
    QCOMPARE(db().scalar("select CodeLevel from CodeList where CodeFValue = 'admin1'").toInt(), 4);
    QVERIFY(logsIn("admin1", "관리자pw"));
}

// "수정" changes the user whose ID the field holds, also when it was typed
// rather than clicked, and again right after a change.
void TestSetUser::modifyWorksOnTheTypedId()
{
    const QString adminBefore = stored("admin1");
    auto* id = child<QLineEdit>(w.get(), "Edit1");
    id->setText("view22");
    child<QLineEdit>(w.get(), "Edit3")->setText("첫 담당");
    // Edit1 is still enabled here because no row was clicked, and the password field is empty, so
    // only the person changes.
    click(w.get(), "dxButton4");
    QCOMPARE(db().scalar("select CodeUserName from CodeList where CodeFValue = 'view22'").toString(),
             QStringLiteral("첫 담당"));
    // Unlike an add, a successful change leaves the ID in the field, so the second change acts on
    // view22 again.
    QCOMPARE(id->text(), QStringLiteral("view22"));
    child<QLineEdit>(w.get(), "Edit2")->setText("again-pw3");
    child<QLineEdit>(w.get(), "Edit3")->setText("둘째 담당");
    click(w.get(), "dxButton4");
    QCOMPARE(t->messages->texts(), QStringList(2, QStringLiteral("사용자 수정이 정상적으로 완료되었습니다.")));
    QCOMPARE(db().scalar("select CodeUserName from CodeList where CodeFValue = 'view22'").toString(),
             QStringLiteral("둘째 담당"));
    QVERIFY(logsIn("view22", "again-pw3"));
    QCOMPARE(stored("admin1"), adminBefore);
}

// A user that no longer exists (removed by another computer, or an ID typed
// that the church does not have): no success, and the list is read again.
void TestSetUser::changesOfUsersRemovedElsewhere_data()
{
    QTest::addColumn<bool>("modify");
    QTest::newRow("modify") << true;
    QTest::newRow("delete") << false;
}

void TestSetUser::changesOfUsersRemovedElsewhere()
{
    QFETCH(bool, modify);
    auto* grid = child<QTableWidget>(w.get(), "DBAGUserList");
    clickRow(grid, 1);
    // The row disappears after it was selected, as if removed by another computer.
    db().exec("delete from CodeList where CodeFValue = 'view22'");
    click(w.get(), modify ? "dxButton4" : "dxButton2");
    // Delete shows its confirmation first. No answer is queued, and deleteConfirmAndCancel shows
    // that deletion then proceeds.
    const QStringList expected = modify ? QStringList{kChangedElsewhereMessage}
                                        : QStringList{"사용자ID를 삭제합니다. 정말 삭제하시겠습니까?", kChangedElsewhereMessage};
    QCOMPARE(t->messages->texts(), expected);
    // The list was read again, so view22 is gone from the grid.
    QCOMPARE(columnTexts(grid, 1), QStringList({"admin1"}));
    // The other church's user of the same ID is never reached.
    t->messages->clear();
    // The row click locked Edit1, so it is unlocked by hand to type the other church's ID.
    child<QLineEdit>(w.get(), "Edit1")->setEnabled(true);
    child<QLineEdit>(w.get(), "Edit1")->setText("other7");
    child<QLineEdit>(w.get(), "Edit2")->setText("stolen1");
    click(w.get(), "dxButton4");
    QCOMPARE(t->messages->texts(), QStringList{kChangedElsewhereMessage});
    // CH002's password is untouched: changes only reach IDs of the current church.
    QCOMPARE(stored("other7"), QStringLiteral("pw"));
}

// The church's last full-rights user can neither lose the rights nor be
// deleted: the church would be locked out of every change. With a second
// full-rights user both are allowed.
void TestSetUser::lastFullRightsUserKeepsTheRights_data()
{
    QTest::addColumn<bool>("remove");  // delete, else take the rights away
    QTest::addColumn<bool>("second");  // another full-rights user exists
    QTest::newRow("rights taken, last one") << false << false;
    QTest::newRow("deleted, last one") << true << false;
    QTest::newRow("rights taken, not the last") << false << true;
    QTest::newRow("deleted, not the last") << true << true;
}

void TestSetUser::lastFullRightsUserKeepsTheRights()
{
    QFETCH(bool, remove);
    QFETCH(bool, second);
    if (second) Fixture::user(kChurch, "boss9", "pw", 1);
    // A full-rights user of another church must not count as a second one.
    Fixture::user("CH002", "far1", "pw", 1);  // another church's full rights do not count
    // The window is rebuilt for admin1 logged in at level 1, replacing the one from init().
    t = std::make_unique<TestContext>(kChurch, 1, QStringLiteral("admin1"));  // the user changes themselves
    w = std::make_unique<TFrmSetUser>(**t);
    w->show();
    clickRow(child<QTableWidget>(w.get(), "DBAGUserList"), 0);
    QCOMPARE(child<QLineEdit>(w.get(), "Edit1")->text(), QStringLiteral("admin1"));
    if (remove) {
        click(w.get(), "dxButton2");
    } else {
        child<QCheckBox>(w.get(), "CheckBox1")->click();
        click(w.get(), "dxButton4");
    }
    // coalesce gives -1 once the row is deleted, otherwise the row's level.
    const int level = db().scalar("select coalesce(max(CodeLevel), -1) from CodeList where CodeFValue = 'admin1'").toInt();
    if (second) {
        QVERIFY(!t->messages->texts().contains(kLastFullRights));
        // Example: with boss9 present, deleting gives -1 and unticking create gives 4.
        QCOMPARE(level, remove ? -1 : 4);
    } else {
        // Only the warning appears, even for delete: the check comes before the confirmation
        // question.
        QCOMPARE(t->messages->texts(), QStringList{kLastFullRights});
        QCOMPARE(t->messages->shown.last().icon, MsgIcon::Warning);
        QCOMPARE(level, 1);
        QVERIFY(logsIn("admin1", "관리자pw"));
    }
}

void TestSetUser::deleteConfirmAndCancel()
{
    auto* grid = child<QTableWidget>(w.get(), "DBAGUserList");
    clickRow(grid, 1);
    // The queued false answers the confirmation with no, so both rows remain.
    t->messages->answers.enqueue(false);
    click(w.get(), "dxButton2");
    QCOMPARE(t->messages->texts(), QStringList({"사용자ID를 삭제합니다. 정말 삭제하시겠습니까?"}));
    QCOMPARE(t->messages->shown[0].icon, MsgIcon::Warning);
    QCOMPARE(grid->rowCount(), 2);

    // This time no answer is queued and the deletion goes ahead.
    t->messages->clear();
    click(w.get(), "dxButton2");
    QCOMPARE(t->messages->texts(), QStringList({"사용자ID를 삭제합니다. 정말 삭제하시겠습니까?",
                                                "사용자 삭제가 정상적으로 완료되었습니다."}));
    QCOMPARE(columnTexts(grid, 1), QStringList({"admin1"}));
    QVERIFY(child<QLineEdit>(w.get(), "Edit1")->text().isEmpty());
    QVERIFY(!logsIn("view22", "legacy-plain"));
    // Deleting view22 leaves the CH002 row in place.
    QCOMPARE(db().scalar("select count(*) from CodeList where CodeFValue = 'other7'").toInt(), 1);
}

void TestSetUser::onlyPersonColumnEditable()
{
    auto* grid = child<QTableWidget>(w.get(), "DBAGUserList");
    // Only the person column, column 2, can be edited in the grid.
    QVERIFY(!(grid->item(0, 0)->flags() & Qt::ItemIsEditable));
    QVERIFY(!(grid->item(0, 1)->flags() & Qt::ItemIsEditable));
    QVERIFY(grid->item(0, 2)->flags() & Qt::ItemIsEditable);
}

void TestSetUser::personEditWrittenBack()
{
    auto* grid = child<QTableWidget>(w.get(), "DBAGUserList");
    grid->setCurrentCell(0, 2);
    grid->item(0, 2)->setText("새담당자");
    // Editing the cell sets the window's m_bEditValue flag, which marks an edit not yet written.
    QVERIFY(w->m_bEditValue);
    // Moving to another row writes the pending person edit for row 0.
    grid->setCurrentCell(1, 2);  // leaving the row writes it
    QCOMPARE(db().scalar("select CodeUserName from CodeList where CodeFValue = 'admin1'").toString(),
             QStringLiteral("새담당자"));
    grid->item(1, 2)->setText("마지막");
    // An edit still pending when dxButton1 closes the window is written before the window hides.
    click(w.get(), "dxButton1");  // closing writes the edit still open
    QVERIFY(!w->isVisible());
    QCOMPARE(db().scalar("select CodeUserName from CodeList where CodeFValue = 'view22'").toString(),
             QStringLiteral("마지막"));
}

void TestSetUser::screenshots()
{
    // A row is chosen first so the screenshot shows the filled inputs.
    clickRow(child<QTableWidget>(w.get(), "DBAGUserList"), 0);
    shot(w.get(), "setuser");
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestSetUser)
#include "tst_setuser.moc"
