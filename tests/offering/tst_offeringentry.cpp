// The offering entry pane and the day list of the main window: save, modify,
// delete and clear, the amount keys, the dollar display, the day list with its
// sort, range, totals and export, and the member's history.
#include <QAbstractItemModelTester>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QLabel>
#include <QStackedBarSeries>
#include <QTableView>
#include <QToolButton>
#include <QValidator>

#include "OfferingDriver.h"
#include "base/Formats.h"
#include "widgets/RadioGroup.h"
#include "offering/OfferingModels.h"
#include "offering/SearchedListUnit.h"
#include "widgets/CurrencyEdit.h"
#include "widgets/EmptyTextTableView.h"

using namespace OfferingDriver;

namespace {

// The one test database every test uses; init empties it before each test.
TestDatabase& db() { return TestDatabase::instance(); }

// Counts rows of every church, so rows of the other church count too.
int offeringCount() { return db().scalar("select count(*) from CONTRIBUTION").toInt(); }

// One CONTRIBUTION row as read back. The day is text in yyyy-MM-dd form, so it compares against
// plain strings.
struct StoredOffering {
    QString name;
    int perNum;
    QString day;
    QString kind;
    double cash;
    int anonymous;
};

// Reads through the admin connection; when the query fails or no row has the id, every field is
// empty or zero.
StoredOffering stored(int recId)
{
    QSqlQuery q(db().adminConnection());
    q.prepare("select name, per_num, ContriDay, ContriName, Cash, anonymous from CONTRIBUTION where REC_ID = :id");
    q.bindValue(":id", recId);
    if (!q.exec() || !q.next()) return {};
    return {q.value(0).toString(), q.value(1).toInt(), q.value(2).toDate().toString("yyyy-MM-dd"),
            q.value(3).toString(), q.value(4).toDouble(), q.value(5).toInt()};
}

// The largest REC_ID; tests use it as the row they just stored.
int lastRecId() { return db().scalar("select max(REC_ID) from CONTRIBUTION").toInt(); }

// Offerings in May whose names, kinds and days repeat and are sometimes null;
// every third row belongs to the other church, with the same values, so its
// rows lie between ours in every order. One row of June lies outside the range.
void insertTiedOfferings(int rows)
{
    // An empty string stands for SQL null. The lists have five and four entries, so over the rows
    // each name meets every kind.
    const QStringList names{"김철수", "이순신", "", "김철수", "박영희"};
    const QStringList kinds{"십일조", "감사헌금", "", "주일헌금"};
    QStringList values;
    for (int i = 0; i < rows; ++i) {
        // A null stays unquoted; any other name becomes a quoted literal.
        const QString name = names[i % names.size()].isEmpty() ? "null" : "'" + names[i % names.size()] + "'";
        const QString kind = kinds[i % kinds.size()].isEmpty() ? "null" : "'" + kinds[i % kinds.size()] + "'";
        // Per row: per_num is i % 7, the day is 2024-05-01 to -03 from 1 + i % 3 padded to two
        // digits, cash is 100 * (i % 11), and church CH002 is used when i % 3 is 2. For i = 2 that
        // gives a null name, per_num 2, day 2024-05-03, a null kind, cash 200 and CH002. Every row
        // of the other church therefore falls on the 3rd, and all of ours fall on the 1st and 2nd.
        values << QString("(%1, %2, '2024-05-%3', %4, %5, 0, '%6')")
                      .arg(name)
                      .arg(i % 7)
                      .arg(1 + i % 3, 2, 10, QChar('0'))
                      .arg(kind)
                      .arg(100 * (i % 11))
                      .arg(i % 3 == 2 ? "CH002" : "CH001");
    }
    // Our one row outside May; range queries over May must leave it out.
    values << "('김철수', 1, '2024-06-01', '십일조', 1000, 0, 'CH001')";
    // All rows go in as one multi-row insert.
    db().exec("insert into CONTRIBUTION (name, per_num, ContriDay, ContriName, Cash, anonymous, churchcode) values " +
              values.join(", "));
}

// The rows a May range should list: CH001 only, June left out. For 40 inserted rows this is 27,
// since 13 of them have i % 3 equal to 2.
int ourRowsInMay()
{
    return db().scalar("select count(*) from CONTRIBUTION where churchcode = 'CH001' "
                       "and ContriDay between '2024-05-01' and '2024-05-31'").toInt();
}

// Ids in list order, so two lists compare by order as well as content.
QList<int> recIds(const std::vector<OfferingRow>& rows)
{
    QList<int> ids;
    for (const OfferingRow& r : rows) ids << r.recId;
    return ids;
}

}  // namespace

// Each test builds its own window through open(). init resets the database and seeds kinds and
// members, and cleanup destroys the window, so no state carries from one test to the next.
class TestOfferingEntry : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> m;
    // Points into the window that m owns; it is cleared together with m in cleanup.
    TCash_Input* w = nullptr;

    // The level is passed to MainWindow; 2 gives the view-only user of
    // viewOnlyUserSelectsButCannotChange, and the default 1 gives a user who may change rows.
    void open(int level = 1)
    {
        m = std::make_unique<MainWindow>(level);
        w = &m->open();
    }
    RecordingMessages& msgs() { return *m->t->messages; }
    // The form's widgets are looked up by object name: Edit4 is the member number, Edit1 the name,
    // ComboBox1 the kind, Edit2 the amount and DBGrid1 the day list.
    QLineEdit* number() { return m->get<QLineEdit>("Edit4"); }
    QLineEdit* name() { return m->get<QLineEdit>("Edit1"); }
    QComboBox* kind() { return m->get<QComboBox>("ComboBox1"); }
    CurrencyEdit* amount() { return m->get<CurrencyEdit>("Edit2"); }
    QTableView* dayGrid() { return m->get<QTableView>("DBGrid1"); }
    QPushButton* button(const char* n) { return m->get<QPushButton>(n); }
    QString text(const char* n) { return m->get<QLineEdit>(n)->text(); }

    // Fills the entry as a treasurer would after the member lookup.
    void fill(int perNum, const QString& who, const QString& kindText, const QString& amountText)
    {
        // A perNum of 0 leaves the number empty, which the "no number" row uses.
        number()->setText(perNum ? QString::number(perNum) : QString());
        name()->setText(who);
        // The kind is set as edit text, so kinds that are not in the list can be entered as well.
        kind()->setEditText(kindText);
        // The amount is cleared first and then typed key by key with focus, so the edit's own key
        // handling and validator apply; an empty amountText leaves it empty.
        amount()->clearValue();
        if (!amountText.isEmpty()) {
            amount()->setFocus();
            QTest::keyClicks(amount(), amountText);
        }
    }
    // Makes the row current before emitting clicked, so the handler sees that row as the current
    // index, as it would after a real click.
    void clickRow(int row)
    {
        const QModelIndex index = dayGrid()->model()->index(row, 0);
        dayGrid()->setCurrentIndex(index);
        emit dayGrid()->clicked(index);
    }
    // The display text of a cell, as the grid shows it.
    QString cell(int row, int column) { return dayGrid()->model()->index(row, column).data().toString(); }

private Q_SLOTS:

    void init()
    {
        // Four kinds for our church and one for the other, so a kind list that leaked across
        // churches would show; members 1234 and 23 exist for the number and name lookups.
        db().truncateAll();
        for (const char* k : {"십일조", "감사헌금", "주정헌금", "건축헌금"}) Fixture::kind("CH001", k);
        Fixture::kind("CH002", "다른교회헌금");
        Fixture::member("CH001", 1234, "김철수", "김철수");
        Fixture::member("CH001", 23, "이순신", "이순신");
    }

    void cleanup()
    {
        m.reset();
        w = nullptr;
    }

    // Fails early when the Korean font family the screens expect is missing.
    void koreanFontPresent() { QVERIFY(QFontDatabase::families(QFontDatabase::Korean).contains("NanumGothic")); }

    // The fixtures' day is 2024-05-12: all three date pickers open on it, only our row of that day
    // is counted, and the other church's row on the same day stays out of the count and total.
    void startShowsTodayAndKinds()
    {
        Fixture::offering("CH001", 1234, "김철수", "2024-05-12", "십일조", 50000);
        Fixture::offering("CH001", 1234, "김철수", "2024-05-05", "십일조", 70000);
        Fixture::offering("CH002", 7, "남의교회", "2024-05-12", "십일조", 999);
        open();
        QCOMPARE(m->get<QDateEdit>("DateTimePicker1")->date(), QDate(2024, 5, 12));
        QCOMPARE(m->get<QDateEdit>("DateTimePicker3")->date(), QDate(2024, 5, 12));
        QCOMPARE(m->get<QDateEdit>("DateTimePicker4")->date(), QDate(2024, 5, 12));
        QStringList items;
        for (int i = 0; i < kind()->count(); ++i) items << kind()->itemText(i);
        // Only our church's kinds, in sorted order.
        QCOMPARE(items, QStringList({"감사헌금", "건축헌금", "십일조", "주정헌금"}));
        QCOMPARE(m->get<QLabel>("Panel18")->text(), QString("금 일 헌 금 내 역(1)건"));
        QCOMPARE(text("Edit3"), QString("₩50,000"));
        QCOMPARE(text("Edit5"), QString("1"));
        // A fresh entry: name field first, modify off until a row is clicked.
        QCOMPARE(QApplication::focusWidget(), name());
        QVERIFY(button("BitBtn3")->isEnabled());
        QVERIFY(!button("BitBtn7")->isEnabled());
        QVERIFY(!m->get<QWidget>("RadioGroup2")->isEnabled());
        // Won captions for the first amount panel and the hint label.
        QCOMPARE(m->get<QPushButton>("Panel12")->text(), QString("1천원"));
        QCOMPARE(m->get<QLabel>("Label4")->text(), QString("금액 입력 시 Ctrl + 1~5 = 1천원~1만원"));
    }

    void startReadsOptions_data()
    {
        QTest::addColumn<QString>("barcodeCodes");  // CodeID 29 values, "|" separated
        QTest::addColumn<bool>("allowed");
        // Permitted only when the smallest stored value is 1; "2|3" and no rows both disable the
        // barcode box.
        QTest::newRow("permitted") << "1|2" << true;
        QTest::newRow("smallest not 1") << "2|3" << false;
        QTest::newRow("no rows") << "" << false;
    }
    void startReadsOptions()
    {
        QFETCH(QString, barcodeCodes);
        QFETCH(bool, allowed);
        // SkipEmptyParts keeps the "no rows" case from inserting an empty value.
        for (const QString& v : barcodeCodes.split('|', Qt::SkipEmptyParts))
            db().exec("insert into CodeList (CodeID, CodeSValue, churchcode) values (29, :v, 'CH001')", {{":v", v}});
        // The settings are written before open(), because the window reads them when it opens.
        m = std::make_unique<MainWindow>();
        Settings& s = m->t->ctx->settings;
        s.WriteSetting("SetLocale", "ISUS", "-1");
        s.WriteSetting("SetHistory", "ISHISTORY", "TRUE");
        s.WriteSetting("SetSearch", "ISDefault", "0");
        s.WriteSetting("SetBarcode", "ISBarcode", "-1");
        s.WriteSetting("SetBarcode", "ISPERNUM", "1");
        w = &m->open();
        QVERIFY(m->t->ctx->session.DollarMode);
        QVERIFY(m->get<QCheckBox>("CheckBox3")->isChecked());
        QVERIFY(m->get<QCheckBox>("CheckBox4")->isChecked());
        QVERIFY(!m->get<QCheckBox>("CheckBox5")->isChecked());
        // The box shows the stored setting even where the code list disables it.
        QVERIFY(m->get<QCheckBox>("CheckBox6")->isChecked());  // kept as read even when not permitted
        QCOMPARE(m->get<QCheckBox>("CheckBox6")->isEnabled(), allowed);
        QCOMPARE(m->get<RadioGroup>("RadioGroup2")->itemIndex(), 1);
        QVERIFY(m->get<QWidget>("RadioGroup2")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), number());
        // Dollar mode read from the setting changes the panel captions and shows an empty total as
        // $0.00.
        QCOMPARE(m->get<QPushButton>("Panel16")->text(), QString("$10"));
        QCOMPARE(text("Edit3"), QString("$0.00"));
    }

    void saveStoresTheRowAndClears()
    {
        open();
        // Name and kind are padded with blanks; they are stored trimmed, while the kind box keeps
        // the text as typed, padding included.
        fill(1234, "  김철수 ", " 감사헌금 ", "30000");
        // The anonymous box stores 1 in the anonymous column.
        m->get<QCheckBox>("CheckBox1")->setChecked(true);
        button("BitBtn3")->click();
        QCOMPARE(msgs().texts(), QStringList());
        QCOMPARE(offeringCount(), 1);
        const StoredOffering o = stored(lastRecId());
        QCOMPARE(o.name, QString("김철수"));
        QCOMPARE(o.perNum, 1234);
        QCOMPARE(o.day, QString("2024-05-12"));
        QCOMPARE(o.kind, QString("감사헌금"));
        QCOMPARE(o.cash, 30000.0);
        QCOMPARE(o.anonymous, 1);
        QCOMPARE(db().scalar("select churchcode from CONTRIBUTION").toString(), QString("CH001"));
        // The list shows it; the entry is cleared except kind and date.
        QCOMPARE(m->get<QLabel>("Panel18")->text(), QString("금 일 헌 금 내 역(1)건"));
        // Column 2 is the amount, grouped with commas and without a currency sign.
        QCOMPARE(cell(0, 2), QString("30,000"));
        QVERIFY(name()->text().isEmpty());
        QVERIFY(number()->text().isEmpty());
        QVERIFY(amount()->isEmpty());
        QVERIFY(!m->get<QCheckBox>("CheckBox1")->isChecked());
        QCOMPARE(kind()->currentText(), QString(" 감사헌금 "));
        QCOMPARE(QApplication::focusWidget(), name());
    }

    void saveMakesTheNewRowCurrent()
    {
        Fixture::offering("CH001", 23, "이순신", "2024-05-12", "십일조", 10000);
        Fixture::offering("CH001", 23, "이순신", "2024-05-12", "건축헌금", 5000);
        open();
        // In name order the new member sorts before the existing one, so it lands on row 0, which
        // becomes current after the save.
        m->get<RadioGroup>("RadioGroup1")->button(0)->click();  // by name: the new row goes first
        fill(1234, "김철수", "감사", "5000");
        button("BitBtn3")->click();
        QCOMPARE(dayGrid()->currentIndex().row(), 0);
        QCOMPARE(cell(0, 0), QString("김철수"));
    }

    void saveRefuses_data()
    {
        QTest::addColumn<int>("perNum");
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("kindText");
        QTest::addColumn<QString>("amountText");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("cleared");
        // A kind of blanks only counts as missing, as does an empty amount or number; those three
        // share one message with no title and keep the entry, while a blank name has its own
        // message and title and clears the entry.
        QTest::newRow("no kind") << 1234 << "김철수" << "  " << "1000" << "누락된 항목이 있습니다." << "" << false;
        QTest::newRow("no amount") << 1234 << "김철수" << "십일조" << "" << "누락된 항목이 있습니다." << "" << false;
        QTest::newRow("no number") << 0 << "김철수" << "십일조" << "1000" << "누락된 항목이 있습니다." << "" << false;
        QTest::newRow("no name") << 1234 << " " << "십일조" << "1000" << "교인성명을 입력해야 합니다."
                                 << "추가 취소" << true;
    }
    void saveRefuses()
    {
        QFETCH(int, perNum);
        QFETCH(QString, who);
        QFETCH(QString, kindText);
        QFETCH(QString, amountText);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(bool, cleared);
        open();
        fill(perNum, who, kindText, amountText);
        button("BitBtn3")->click();
        QCOMPARE(msgs().texts(), QStringList({message}));
        QCOMPARE(msgs().shown.last().title, title);
        QCOMPARE(offeringCount(), 0);
        // The number is empty when the refusal cleared the entry or when it was never filled.
        QCOMPARE(number()->text().isEmpty(), cleared || perNum == 0);
    }

    void saveWithAmountZero()
    {
        open();
        // Zero is an amount, not a missing one, unlike the empty amount in saveRefuses.
        fill(1234, "김철수", "십일조", "0");
        button("BitBtn3")->click();
        QCOMPARE(msgs().texts(), QStringList());
        QCOMPARE(offeringCount(), 1);
        QCOMPARE(stored(lastRecId()).cash, 0.0);
        QCOMPARE(cell(0, 2), QString());  // a zero amount shows as an empty cell
    }

    void saveKindNotInTheList()
    {
        open();
        // A kind that is not in the list is stored as typed.
        fill(1234, "김철수", "부활절헌금", "20000");
        button("BitBtn3")->click();
        QCOMPARE(stored(lastRecId()).kind, QString("부활절헌금"));
    }

    void failedInsertKeepsTheEntry()
    {
        open();
        const QString tooLong(101, QChar(u'가'));  // ContriName holds 100 characters
        fill(1234, "김철수", tooLong, "20000");
        button("BitBtn3")->click();
        QCOMPARE(offeringCount(), 0);
        // Exactly one message, an error that names the column; all four fields are kept so the
        // entry can be corrected.
        QCOMPARE(msgs().shown.size(), 1);
        QCOMPARE(msgs().shown[0].icon, MsgIcon::Error);
        QVERIFY2(msgs().last().contains("ContriName"), qPrintable(msgs().last()));
        QCOMPARE(number()->text(), QString("1234"));
        QCOMPARE(name()->text(), QString("김철수"));
        QCOMPARE(amount()->value(), 20000.0);
        QCOMPARE(kind()->currentText(), tooLong);
        // Corrected, the same entry is saved.
        kind()->setEditText("십일조");
        button("BitBtn3")->click();
        QCOMPARE(offeringCount(), 1);
    }

    void refreshUncheckedKeepsKindAndAmount()
    {
        open();
        // With CheckBox7 off, a save keeps kind and amount, so the second save below stores them
        // again for another member.
        m->get<QCheckBox>("CheckBox7")->click();
        QVERIFY(!m->get<QCheckBox>("CheckBox7")->isChecked());
        fill(1234, "김철수", "주정헌금", "7000");
        button("BitBtn3")->click();
        QCOMPARE(amount()->value(), 7000.0);
        QCOMPARE(kind()->currentText(), QString("주정헌금"));
        number()->setText("23");
        name()->setText("이순신");
        button("BitBtn3")->click();
        QCOMPARE(db().scalar("select count(*) from CONTRIBUTION where ContriName = '주정헌금' and Cash = 7000").toInt(),
                 2);
        // Both members now hold the same kind and amount.
        QCOMPARE(db().scalar("select group_concat(per_num order by per_num) from CONTRIBUTION").toString(),
                 QString("23,1234"));
    }

    void amountKeysAndPanels_data()
    {
        QTest::addColumn<bool>("dollar");
        QTest::addColumn<double>("expected");
        // Ctrl+1 to Ctrl+5 add the five panel amounts, which the dollar row shows as 1, 2, 3, 5
        // and 10.
        QTest::newRow("won") << false << 21000.0;  // 1,000 + 2,000 + 3,000 + 5,000 + 10,000
        QTest::newRow("dollar") << true << 21.0;
    }
    void amountKeysAndPanels()
    {
        QFETCH(bool, dollar);
        QFETCH(double, expected);
        open();
        if (dollar) m->get<QCheckBox>("CheckBox3")->click();
        amount()->setFocus();
        for (Qt::Key k : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5})
            QTest::keyClick(amount(), k, Qt::ControlModifier);
        QCOMPARE(amount()->value(), expected);
        for (const char* p : {"Panel12", "Panel13", "Panel14", "Panel15", "Panel16"}) m->get<QPushButton>(p)->click();
        // The panels add to the current value rather than replace it, so pressing all five again
        // doubles the sum.
        QCOMPARE(amount()->value(), 2 * expected);
        QCOMPARE(QApplication::focusWidget(), amount());  // the panels leave the cursor in the amount
    }

    // The dollar box switched back and forth: every typed key acts once, and
    // letters or the unit typed after the number are refused in either mode.
    void amountTypingAfterModeSwitches_data()
    {
        QTest::addColumn<int>("switches");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        // An odd number of switches ends in dollar mode.
        QTest::newRow("won, digits") << 4 << "12" << "12" << 12.0;
        QTest::newRow("dollar, digits") << 5 << "12" << "12" << 12.0;
        QTest::newRow("won, letters refused") << 6 << "1a2Z" << "12" << 12.0;
        QTest::newRow("dollar, letters refused") << 3 << "1a2Z" << "12" << 12.0;
        QTest::newRow("dollar, cents") << 3 << "12.5" << "12.5" << 12.5;
        // In won mode the point is refused, so "12.5" types as 125.
        QTest::newRow("won, no point") << 4 << "12.5" << "125" << 125.0;
    }
    void amountTypingAfterModeSwitches()
    {
        QFETCH(int, switches);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(double, expected);
        open();
        for (int i = 0; i < switches; ++i) m->get<QCheckBox>("CheckBox3")->click();
        QCOMPARE(amount()->dollarMode(), switches % 2 == 1);
        // Each switch leaves exactly one validator on the edit, so switching back and forth does
        // not pile them up.
        QCOMPARE(amount()->findChildren<QValidator*>().size(), 1);
        amount()->clearValue();
        amount()->setFocus();
        QTest::keyClicks(amount(), typed);
        // The unit as Korean input sends it: a key with its text, and a
        // composition committed by the input method.
        QTest::sendKeyEvent(QTest::Click, amount(), Qt::Key_unknown, QStringLiteral("원"), Qt::NoModifier);
        // Both ways of sending the unit are refused, and the text keeps what was typed before.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("원"));
        QApplication::sendEvent(amount(), &commit);
        QCOMPARE(amount()->text(), text);
        QCOMPARE(amount()->value(), expected);
    }

    void enterMovesThroughKindAmountAndSave()
    {
        open();
        kind()->setFocus();
        kind()->setEditText("십일조");
        // Enter on the kind moves to the amount, Enter on the amount moves to the save button, and
        // Enter on the button saves.
        pressEnter(kind()->lineEdit());
        QCOMPARE(QApplication::focusWidget(), amount());
        QTest::keyClicks(amount(), "15000");
        pressEnter(amount());
        QCOMPARE(QApplication::focusWidget(), button("BitBtn3"));
        // Number and name are set directly, leaving focus on the save button for the last Enter.
        number()->setText("1234");
        name()->setText("김철수");
        pressEnter(button("BitBtn3"));
        QCOMPARE(offeringCount(), 1);
        QCOMPARE(stored(lastRecId()).cash, 15000.0);
    }

    void rowClickLoadsTheEntry()
    {
        // The last argument marks the row anonymous.
        Fixture::offering("CH001", 1234, "김철수", "2024-05-12", "감사헌금", 30000, 1);
        open();
        const int recId = lastRecId();
        m->get<QDateEdit>("DateTimePicker1")->setDate(QDate(2024, 5, 12));
        clickRow(0);
        // A click stores the row's REC_ID as the session selection, which modify and delete then
        // act on.
        QCOMPARE(m->t->ctx->session.SelectedRecID, recId);
        QCOMPARE(number()->text(), QString("1234"));
        QCOMPARE(name()->text(), QString("김철수"));
        QCOMPARE(kind()->currentText(), QString("감사헌금"));
        QCOMPARE(amount()->value(), 30000.0);
        // While a row is selected, name and date are locked and save is off; only modify is on.
        QVERIFY(!name()->isEnabled());
        QVERIFY(!m->get<QDateEdit>("DateTimePicker1")->isEnabled());
        QVERIFY(!button("BitBtn3")->isEnabled());
        QVERIFY(button("BitBtn7")->isEnabled());
        // "새로시작" brings back a new entry.
        button("BitBtn1")->click();
        QVERIFY(name()->isEnabled());
        QVERIFY(button("BitBtn3")->isEnabled());
        QVERIFY(!button("BitBtn7")->isEnabled());
    }

    void rowClickShowsTheRowDateWithoutReload()
    {
        Fixture::offering("CH001", 1234, "김철수", "2024-05-05", "십일조", 10000);
        Fixture::offering("CH001", 23, "이순신", "2024-05-12", "십일조", 20000);
        open();
        m->get<RadioGroup>("RadioGroup1")->button(2)->click();  // order of entry
        m->get<QDateEdit>("DateTimePicker3")->setDate(QDate(2024, 5, 1));
        button("suiButton5")->click();
        QCOMPARE(dayGrid()->model()->rowCount(), 2);
        clickRow(0);
        QCOMPARE(cell(0, 2), QString("10,000"));
        // The entry date shows the clicked row's day, while the list keeps the whole range instead
        // of reloading that day.
        QCOMPARE(m->get<QDateEdit>("DateTimePicker1")->date(), QDate(2024, 5, 5));
        QCOMPARE(dayGrid()->model()->rowCount(), 2);  // still the range
        QVERIFY(m->t->ctx->session.SelectedRecID != 0);
    }

    void modifyChangesOnlyKindAndAmount()
    {
        Fixture::offering("CH001", 1234, "김철수", "2024-05-12", "십일조", 50000, 1);
        open();
        const int recId = lastRecId();
        clickRow(0);
        number()->setText("23");  // edits of other fields are not stored
        // The kind is stored trimmed.
        kind()->setEditText(" 감사헌금 ");
        amount()->setValue(55000);
        button("BitBtn7")->click();
        // With no answer queued the confirmation counts as yes, and a second message reports
        // success.
        QCOMPARE(msgs().texts(), QStringList({"해당 헌금을 수정합니다. 수정하시겠습니까?",
                                              "헌금종류와 금액의 수정이 완료되었습니다."}));
        const StoredOffering o = stored(recId);
        QCOMPARE(o.kind, QString("감사헌금"));
        QCOMPARE(o.cash, 55000.0);
        QCOMPARE(o.perNum, 1234);
        QCOMPARE(o.name, QString("김철수"));
        QCOMPARE(o.day, QString("2024-05-12"));
        QCOMPARE(o.anonymous, 1);
        // After the change the selection is cleared and the buttons return to a new entry.
        QCOMPARE(m->t->ctx->session.SelectedRecID, 0);
        QCOMPARE(cell(0, 2), QString("55,000"));
        QVERIFY(button("BitBtn3")->isEnabled());
        QVERIFY(!button("BitBtn7")->isEnabled());
    }

    void modifyCancelled()
    {
        Fixture::offering("CH001", 1234, "김철수", "2024-05-12", "십일조", 50000);
        open();
        clickRow(0);
        amount()->setValue(1);
        msgs().answers.enqueue(false);
        button("BitBtn7")->click();
        // Answering no leaves the stored amount untouched and reports the cancellation.
        QCOMPARE(msgs().texts(), QStringList({"해당 헌금을 수정합니다. 수정하시겠습니까?", "수정가 취소되었습니다."}));
        QCOMPARE(stored(lastRecId()).cash, 50000.0);
    }

    void deleteConfirmedAndCancelled()
    {
        Fixture::offering("CH001", 1234, "김철수", "2024-05-12", "십일조", 50000);
        Fixture::offering("CH001", 23, "이순신", "2024-05-12", "십일조", 20000);
        open();
        // Row 1 is the second fixture row; a confirmed delete removes it, and the first member's
        // row is left.
        clickRow(1);
        msgs().answers.enqueue(false);
        button("BitBtn2")->click();
        QCOMPARE(msgs().texts(), QStringList({"해당 헌금을 삭제합니다. 정말 삭제하시겠습니까?", "삭제가 취소되었습니다."}));
        QCOMPARE(offeringCount(), 2);
        // With no answer queued the second click is confirmed, so only the question is shown.
        msgs().clear();
        button("BitBtn2")->click();
        QCOMPARE(msgs().texts(), QStringList({"해당 헌금을 삭제합니다. 정말 삭제하시겠습니까?"}));
        QCOMPARE(offeringCount(), 1);
        QCOMPARE(db().scalar("select name from CONTRIBUTION").toString(), QString("김철수"));
        QCOMPARE(m->get<QLabel>("Panel18")->text(), QString("금 일 헌 금 내 역(1)건"));
        QCOMPARE(m->t->ctx->session.SelectedRecID, 0);
        QCOMPARE(name()->text(), QString("이순신"));  // the entry keeps its contents
    }

    void modifyAndDeleteRefuseAfterReload_data()
    {
        QTest::addColumn<QString>("reload");
        QTest::addColumn<bool>("modifyEnabled");  // a new entry disables "수 정" as well
        QTest::newRow("refresh button") << "refresh" << true;
        QTest::newRow("sort") << "sort" << true;
        QTest::newRow("entry date") << "date" << false;
        QTest::newRow("range search") << "range" << true;
        QTest::newRow("save") << "save" << false;
    }
    void modifyAndDeleteRefuseAfterReload()
    {
        QFETCH(QString, reload);
        QFETCH(bool, modifyEnabled);
        Fixture::offering("CH001", 1234, "김철수", "2024-05-12", "십일조", 50000);
        open();
        clickRow(0);
        QVERIFY(m->t->ctx->session.SelectedRecID != 0);
        if (reload == "refresh") m->get<QToolButton>("SpeedButton1")->click();
        if (reload == "sort") m->get<RadioGroup>("RadioGroup1")->button(1)->click();
        // The entry date is locked while a row is selected, so a new entry is started first; the
        // date then moves away and back, reloading the list twice.
        if (reload == "date") {
            button("BitBtn1")->click();
            m->get<QDateEdit>("DateTimePicker1")->setDate(QDate(2024, 5, 13));
            m->get<QDateEdit>("DateTimePicker1")->setDate(QDate(2024, 5, 12));
        }
        if (reload == "range") button("suiButton5")->click();
        // The row is selected and released again, and then a save of another member reloads the
        // list.
        if (reload == "save") {
            button("BitBtn1")->click();
            clickRow(0);
            button("BitBtn1")->click();
            fill(23, "이순신", "십일조", "1000");
            button("BitBtn3")->click();
        }
        msgs().clear();
        amount()->setValue(1);
        QCOMPARE(button("BitBtn7")->isEnabled(), modifyEnabled);
        // Called directly because the button may be disabled; this tests the handler's own check
        // that a row is selected.
        w->entryPane()->BitBtn7Click();
        button("BitBtn2")->click();
        // Both actions refuse with a request to choose a row, and the stored amount stays 50000.
        QCOMPARE(msgs().texts(),
                 QStringList({"수정 대상 헌금을 선택하시기 바랍니다.", "삭제할 헌금을 선택하시기 바랍니다."}));
        QCOMPARE(db().scalar("select Cash from CONTRIBUTION where per_num = 1234").toDouble(), 50000.0);
        // A click selects again.
        clickRow(0);
        QVERIFY(m->t->ctx->session.SelectedRecID != 0);
    }

    // Another computer removed the row after it was clicked: nothing changed
    // here, so no success is reported and the day list is read again. A modify
    // that leaves the values as they were is still a success.
    void changesOfARowRemovedElsewhere_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QStringList>("texts");
        // The same message for modify and delete of a row removed elsewhere.
        const QString& changed = kChangedElsewhereMessage;
        QTest::newRow("modify, removed") << "BitBtn7" << true
                                         << QStringList{"해당 헌금을 수정합니다. 수정하시겠습니까?", changed};
        QTest::newRow("delete, removed") << "BitBtn2" << true
                                         << QStringList{"해당 헌금을 삭제합니다. 정말 삭제하시겠습니까?", changed};
        QTest::newRow("modify, unchanged")
            << "BitBtn7" << false
            << QStringList{"해당 헌금을 수정합니다. 수정하시겠습니까?", "헌금종류와 금액의 수정이 완료되었습니다."};
    }
    void changesOfARowRemovedElsewhere()
    {
        QFETCH(QString, action);
        QFETCH(bool, removed);
        QFETCH(QStringList, texts);
        Fixture::offering("CH001", 1234, "김철수", "2024-05-12", "십일조", 50000);
        Fixture::offering("CH001", 23, "이순신", "2024-05-12", "십일조", 20000);
        open();
        clickRow(0);
        // The row is removed behind the window's back, after it was clicked.
        if (removed) db().exec("delete from CONTRIBUTION where per_num = 1234");
        msgs().clear();
        button(action.toLatin1().constData())->click();
        QCOMPARE(msgs().texts(), texts);
        // The list is read again: one row is left after the removal, two after an unchanged
        // modify.
        QCOMPARE(dayGrid()->model()->rowCount(), removed ? 1 : 2);
        QCOMPARE(m->t->ctx->session.SelectedRecID, 0);
    }

    // A modify or delete the database refuses shows its error and changes
    // nothing: the list is not reloaded and the clicked row stays selected, so
    // the same action can be tried again.
    void failedModifyAndDeleteKeepTheSelection_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("modify") << "BitBtn7";
        QTest::newRow("delete") << "BitBtn2";
    }
    void failedModifyAndDeleteKeepTheSelection()
    {
        QFETCH(QString, action);
        Fixture::offering("CH001", 1234, "김철수", "2024-05-12", "십일조", 50000);
        Fixture::offering("CH001", 23, "이순신", "2024-05-12", "감사헌금", 20000);
        open();
        clickRow(1);
        const int selected = m->t->ctx->session.SelectedRecID;
        QVERIFY(selected != 0);
        amount()->setValue(25000);
        msgs().clear();
        // Renaming the table makes the window's statement fail; it is renamed back straight after,
        // so the retry below works.
        db().exec("rename table CONTRIBUTION to CONTRIBUTION_away");
        button(action.toLatin1().constData())->click();
        db().exec("rename table CONTRIBUTION_away to CONTRIBUTION");
        // The confirmation and then an error.
        QCOMPARE(msgs().shown.size(), 2);
        QCOMPARE(msgs().shown[1].icon, MsgIcon::Error);
        QCOMPARE(m->t->ctx->session.SelectedRecID, selected);
        QCOMPARE(dayGrid()->currentIndex().row(), 1);
        QCOMPARE(offeringCount(), 2);
        QCOMPARE(stored(selected).cash, 20000.0);
        // Once the database answers again the same row is changed.
        msgs().clear();
        button(action.toLatin1().constData())->click();
        // A modify shows its confirmation and its success message, a delete only its confirmation.
        QCOMPARE(msgs().shown.size(), action == "BitBtn7" ? 2 : 1);
        if (action == "BitBtn7") QCOMPARE(stored(selected).cash, 25000.0);
        else QCOMPARE(offeringCount(), 1);
    }

    void viewOnlyUserSelectsButCannotChange()
    {
        Fixture::offering("CH001", 1234, "김철수", "2024-05-12", "십일조", 50000);
        // Level 2 is the view-only user; clicking a row still loads the entry.
        open(2);
        clickRow(0);
        QCOMPARE(name()->text(), QString("김철수"));
        amount()->setValue(1);
        button("BitBtn7")->click();
        button("BitBtn2")->click();
        button("BitBtn1")->click();
        fill(23, "이순신", "십일조", "1000");
        button("BitBtn3")->click();
        // Modify, delete and save each show the view-only message; the new-entry button shows
        // none, and nothing changes in the database.
        QCOMPARE(msgs().texts(), QStringList({"현재사용자는 조회권한입니다.", "현재사용자는 조회권한입니다.",
                                              "현재사용자는 조회권한입니다."}));
        QCOMPARE(offeringCount(), 1);
        QCOMPARE(db().scalar("select Cash from CONTRIBUTION").toDouble(), 50000.0);
    }

    void dollarModeStoresAsTypedAndOnlyChangesTheDisplay()
    {
        open();
        m->get<QCheckBox>("CheckBox3")->click();
        QVERIFY(m->t->ctx->session.DollarMode);
        // The dollar box writes -1 to the setting at once.
        QCOMPARE(m->t->ctx->settings.ReadSetting("SetLocale", "ISUS", "x"), QString("-1"));
        QCOMPARE(m->get<QLabel>("Label4")->text(), QString("금액 입력 시 Ctrl + 1~5 = $1~$10"));
        QStringList captions;
        for (const char* p : {"Panel12", "Panel13", "Panel14", "Panel15", "Panel16"})
            captions << m->get<QPushButton>(p)->text();
        QCOMPARE(captions, QStringList({"$1", "$2", "$3", "$5", "$10"}));
        // Typed as 12.50, the amount is stored as 12.5 and shown as 12.5 in the grid and as $12.50
        // in the total box.
        fill(1234, "김철수", "십일조", "12.50");
        name()->setFocus();  // leaving the amount shows its box format
        QCOMPARE(amount()->text(), QString("$12.50"));
        button("BitBtn3")->click();
        QCOMPARE(stored(lastRecId()).cash, 12.5);
        QCOMPARE(cell(0, 2), QString("12.5"));
        QCOMPARE(text("Edit3"), QString("$12.50"));

        m->get<QCheckBox>("CheckBox3")->click();
        QVERIFY(!m->t->ctx->session.DollarMode);
        QCOMPARE(m->t->ctx->settings.ReadSetting("SetLocale", "ISUS", "x"), QString("0"));
        // The won display has no decimals: the stored 12.5 shows as 13 in both the grid and the
        // total.
        QCOMPARE(cell(0, 2), QString("13"));
        QCOMPARE(text("Edit3"), QString("₩13"));
        QCOMPARE(m->get<QPushButton>("Panel12")->text(), QString("1천원"));
        QCOMPARE(stored(lastRecId()).cash, 12.5);  // stored amounts are never converted
    }

    void refreshBoxReappliesTheDisplayMode()
    {
        open();
        auto* dollarBox = m->get<QCheckBox>("CheckBox3");
        {
            // Checks the box without running its handler, as if its click had not been handled
            // yet.
            const QSignalBlocker quiet(dollarBox);
            dollarBox->setChecked(true);  // as if its click had not run yet
        }
        // A click on the refresh box reads the dollar box as it stands, applies dollar mode and
        // saves the setting.
        m->get<QCheckBox>("CheckBox7")->click();
        QVERIFY(m->t->ctx->session.DollarMode);
        QCOMPARE(m->t->ctx->settings.ReadSetting("SetLocale", "ISUS", "x"), QString("-1"));
        QCOMPARE(m->get<QPushButton>("Panel12")->text(), QString("$1"));
    }

    void dayListEmptyDay()
    {
        // Only the 11th has an offering, so the 12th shows a zero count and total and no rows.
        Fixture::offering("CH001", 1234, "김철수", "2024-05-11", "십일조", 50000);
        open();
        QCOMPARE(m->get<QLabel>("Panel18")->text(), QString("금 일 헌 금 내 역(0)건"));
        QCOMPARE(text("Edit3"), QString("₩0"));
        QCOMPARE(text("Edit5"), QString("0"));
        QCOMPARE(dayGrid()->model()->rowCount(), 0);
    }

    void dayListRange_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("total");
        // The 5th holds 10,000 and 5,000 of our church; the other church's 777 is never counted.
        QTest::newRow("one day") << QDate(2024, 5, 5) << QDate(2024, 5, 5) << 2 << "₩15,000";
        // 10,000 + 5,000 + 500 + 50,000 = 65,500 over four rows; the 31st counts, so the end day
        // is included.
        QTest::newRow("whole month") << QDate(2024, 5, 1) << QDate(2024, 5, 31) << 4 << "₩65,500";
        QTest::newRow("no offerings") << QDate(2024, 4, 1) << QDate(2024, 4, 30) << 0 << "₩0";
    }
    void dayListRange()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, count);
        QFETCH(QString, total);
        Fixture::offering("CH001", 1234, "김철수", "2024-05-05", "십일조", 10000);
        Fixture::offering("CH001", 23, "이순신", "2024-05-05", "감사헌금", 5000);
        Fixture::offering("CH001", 23, "이순신", "2024-05-12", "감사헌금", 500);
        Fixture::offering("CH001", 23, "이순신", "2024-05-31", "감사헌금", 50000);
        Fixture::offering("CH002", 23, "남", "2024-05-05", "감사헌금", 777);
        open();
        m->get<QDateEdit>("DateTimePicker3")->setDate(from);
        m->get<QDateEdit>("DateTimePicker4")->setDate(to);
        button("suiButton5")->click();
        QCOMPARE(m->get<QLabel>("Panel18")->text(), QString("금 일 헌 금 내 역(%1)건").arg(count));
        QCOMPARE(text("Edit5"), QString::number(count));
        QCOMPARE(text("Edit3"), total);
        QCOMPARE(dayGrid()->model()->rowCount(), count);
    }

    void rangeStartAfterEnd()
    {
        open();
        // A start after the end day, 13 against 12, is refused with a message.
        m->get<QDateEdit>("DateTimePicker3")->setDate(QDate(2024, 5, 13));
        button("suiButton5")->click();
        QCOMPARE(msgs().texts(), QStringList({"조회기간에 오류가 있습니다. 확인 바랍니다."}));
    }

    void sortAfterRangeListsTheEntryDate()
    {
        Fixture::offering("CH001", 1234, "김철수", "2024-05-05", "십일조", 10000);
        Fixture::offering("CH001", 23, "이순신", "2024-05-12", "감사헌금", 500);
        Fixture::offering("CH001", 1234, "김철수", "2024-05-12", "십일조", 3000);
        open();
        m->get<QDateEdit>("DateTimePicker3")->setDate(QDate(2024, 5, 1));
        button("suiButton5")->click();
        QCOMPARE(dayGrid()->model()->rowCount(), 3);
        // Choosing a sort reloads only the entry date, not the range: two rows on the 12th, 3,000
        // + 500 = 3,500.
        m->get<RadioGroup>("RadioGroup1")->button(0)->click();
        QCOMPARE(dayGrid()->model()->rowCount(), 2);
        QCOMPARE(cell(0, 0), QString("김철수"));
        QCOMPARE(cell(1, 0), QString("이순신"));
        QCOMPARE(text("Edit3"), QString("₩3,500"));
        QCOMPARE(text("Edit5"), QString("2"));
        m->get<RadioGroup>("RadioGroup1")->button(1)->click();
        QCOMPARE(cell(0, 1), QString("감사헌금"));
        m->get<RadioGroup>("RadioGroup1")->button(2)->click();
        // In order of entry the 이순신 row comes first, since it was stored before the other row of
        // the 12th.
        QCOMPARE(cell(0, 0), QString("이순신"));  // order of entry
        QCOMPARE(dayGrid()->currentIndex().row(), 1);  // the last row is current after a load
        // The three columns keep fixed widths after a reload.
        QCOMPARE(dayGrid()->columnWidth(0), 65);
        QCOMPARE(dayGrid()->columnWidth(1), 126);
        QCOMPARE(dayGrid()->columnWidth(2), 96);
    }

    // Sorting by kind lists the kinds in order, whatever order they were entered in.
    void sortByKindIsNotTheOrderOfEntry()
    {
        // The kinds are stored in an order different from their sorted order; the total is 10,000
        // in either order.
        Fixture::offering("CH001", 1234, "김철수", "2024-05-12", "십일조", 4000);
        Fixture::offering("CH001", 23, "이순신", "2024-05-12", "주정헌금", 3000);
        Fixture::offering("CH001", 1234, "김철수", "2024-05-12", "감사헌금", 2000);
        Fixture::offering("CH001", 23, "이순신", "2024-05-12", "건축헌금", 1000);
        open();
        m->get<RadioGroup>("RadioGroup1")->button(1)->click();
        QStringList kinds;
        for (int r = 0; r < dayGrid()->model()->rowCount(); ++r) kinds << cell(r, 1);
        QCOMPARE(kinds, QStringList({"감사헌금", "건축헌금", "십일조", "주정헌금"}));
        QCOMPARE(text("Edit3"), QString("₩10,000"));
    }

    void exportReadBack()
    {
        // A grouped amount of seven digits and a zero amount, the zero to be shown empty.
        Fixture::offering("CH001", 1234, "김철수", "2024-05-12", "십일조", 1234567);
        Fixture::offering("CH001", 23, "이순신", "2024-05-12", "감사헌금", 0);
        open();
        button("BitBtn4")->click();
        QCOMPARE(msgs().texts(), QStringList());
        // Export opens the written file through the platform, which records its path.
        QCOMPARE(m->t->platform->opened.size(), 1);
        const QString path = m->t->platform->opened.first();
        const QList<QStringList> rows = readWorkbook(path);
        const QList<QList<WorkbookCell>> cells = readWorkbookCells(path);
        // The file is removed before the checks, so it is gone even when one of them fails.
        QFile::remove(path);
        // Five rows: the sheet marker, the title, the header and the two offerings.
        QCOMPARE(rows.size(), 5);
        // The amount is a number showing the grid's text; a zero shows empty, as in the grid.
        QCOMPARE(rows[3].value(2), QStringLiteral("1,234,567"));
        QVERIFY(cells[3].value(2).number);
        QVERIFY(!cells[3].value(0).number);
        QCOMPARE(rows[4].value(2), QString());
        QCOMPARE(rows[0], QStringList({"#SHEET", "금일 헌금 목록 | 2024-05-12"}));
        QCOMPARE(rows[1].value(1), QString("금일 헌금 목록 | 2024-05-12"));
        // The header row uses the column names of the data.
        QCOMPARE(rows[2], QStringList({"name", "CONTRINAME", "CASH"}));
        QCOMPARE(rows[3].mid(0, 2), QStringList({"김철수", "십일조"}));
        QCOMPARE(rows[4].mid(0, 2), QStringList({"이순신", "감사헌금"}));
    }

    void exportOfARangeNamesTheEntryDate()
    {
        Fixture::offering("CH001", 1234, "김철수", "2024-05-05", "십일조", 100);
        Fixture::offering("CH001", 1234, "김철수", "2024-05-12", "십일조", 200);
        open();
        m->get<QDateEdit>("DateTimePicker3")->setDate(QDate(2024, 5, 1));
        button("suiButton5")->click();
        button("BitBtn4")->click();
        // The title carries the entry date, not the range, while the sheet holds both rows of the
        // range.
        const QString path = m->t->platform->opened.value(0);
        const QList<QStringList> rows = readWorkbook(path);
        QFile::remove(path);
        QCOMPARE(rows.value(1).value(1), QString("금일 헌금 목록 | 2024-05-12"));
        QCOMPARE(rows.size(), 5);
    }

    // A long range is read in blocks: each block continues after the last row of
    // the one before, also where names, kinds or days tie (or are null) across
    // the boundary, and the blocks together are the whole list in its order.
    void rangeBlocksMatchTheWholeList_data()
    {
        QTest::addColumn<int>("order");
        QTest::newRow("name") << int(DayListOrder::Name);
        QTest::newRow("kind") << int(DayListOrder::Kind);
        QTest::newRow("entry") << int(DayListOrder::Entry);
        QTest::newRow("none") << int(DayListOrder::None);
    }
    void rangeBlocksMatchTheWholeList()
    {
        QFETCH(int, order);
        // 40 inserted rows leave 27 of ours in May.
        insertTiedOfferings(40);
        open();
        OfferingStore store(m->t->dm());
        const QDate from(2024, 5, 1), to(2024, 5, 31);
        const std::vector<OfferingRow> whole = store.range(from, to, DayListOrder(order));
        QCOMPARE(int(whole.size()), ourRowsInMay());
        const int count = int(whole.size());
        // Block sizes of 1, 2, 3 and 7, exactly the row count, and one more; at exactly the count
        // a full block is followed by an empty read that ends the loop.
        for (int limit : {1, 2, 3, 7, count, count + 1}) {
            QList<int> paged;
            std::optional<DayListCursor> after;
            for (;;) {
                const DayListBlock block = store.rangeBlock(from, to, DayListOrder(order), after, limit);
                QVERIFY(int(block.rows.size()) <= limit);
                for (const OfferingRow& r : block.rows) paged << r.recId;
                // A short block ends the list; after a full block the next read continues after
                // that block's last row.
                if (int(block.rows.size()) < limit) break;
                after = block.last;
            }
            QCOMPARE(paged, recIds(whole));
        }
        // The model asks for blocks until a short one, here an empty one after a full block.
        DayListModel model;
        // The reader, the size of the first block and the range totals; the model reads only the
        // first block at once.
        model.setBlockReader([&](const std::optional<DayListCursor>& after, int limit) {
            return store.rangeBlock(from, to, DayListOrder(order), after, limit);
        }, count / 2, store.rangeTotals(from, to));
        // With 27 rows the first block holds 13.
        QCOMPARE(model.rowCount(), count / 2);
        QVERIFY(model.canFetchMore());
        while (model.canFetchMore()) model.fetchMore();
        QCOMPARE(recIds(model.rows()), recIds(whole));
        QCOMPARE(model.totals().count, count);
        QCOMPARE(model.totals().sum, db().scalar("select sum(Cash) from CONTRIBUTION where churchcode = 'CH001' "
                                                 "and ContriDay between '2024-05-01' and '2024-05-31'").toDouble());
    }

    // A range read from both ends: a jump to the end reads its last rows only;
    // the rows from the start then stop where the end's rows begin, and the
    // grid's rows follow the rows found when offerings came or went after the
    // totals were counted.
    void bothEndsMeetInTheWholeList_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("countOff");  // the totals' count minus the rows there are
        const std::pair<const char*, DayListOrder> orders[] = {{"name", DayListOrder::Name},
                                                               {"kind", DayListOrder::Kind},
                                                               {"entry", DayListOrder::Entry},
                                                               {"none", DayListOrder::None}};
        for (const auto& [name, order] : orders)
            for (int off : {0, 7, -7})
                QTest::newRow(qPrintable(QString("%1, count %2").arg(name).arg(off))) << int(order) << off;
    }
    void bothEndsMeetInTheWholeList()
    {
        QFETCH(int, order);
        QFETCH(int, countOff);
        // Nine blocks' worth of inserted rows, so the range runs well past the first block.
        insertTiedOfferings(kDayListBlockRows * 9);
        open();
        OfferingStore store(m->t->dm());
        const QDate from(2024, 5, 1), to(2024, 5, 31);
        const std::vector<OfferingRow> whole = store.range(from, to, DayListOrder(order));
        const int n = int(whole.size());
        DayTotals totals = store.rangeTotals(from, to);
        QCOMPARE(totals.count, n);
        // Shifts the counted total by the row's offset to stand for offerings added or removed
        // after counting.
        totals.count += countOff;
        DayListModel model;
        // Reports any breach of the item model rules as a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSource(store.rangeSource(from, to, DayListOrder(order)), totals);
        // Before the whole list is read, the row count follows the totals, not the rows found.
        QCOMPARE(model.rowCount(), n + countOff);
        QCOMPARE(int(model.rows().size()), kDayListBlockRows);
        // Asking for the last row reads the end of the list only; rows() still holds just the rows
        // read from the start.
        model.needRows(model.rowCount() - 1, model.rowCount() - 1);
        QCOMPARE(model.rowAt(model.rowCount() - 1)->recId, whole.back().recId);
        QCOMPARE(model.index(model.rowCount() - 1, 0).data().toString(), whole.back().name);
        // The row right after the first block is not read yet, so rowAt gives nothing for it.
        QVERIFY(!model.rowAt(kDayListBlockRows));
        QCOMPARE(int(model.rows().size()), kDayListBlockRows);
        // Reading on until the two ends meet puts the row count back to the real number of rows.
        while (model.readNext()) {}
        QVERIFY(model.complete());
        QCOMPARE(model.rowCount(), n);
        QCOMPARE(recIds(model.rows()), recIds(whole));
        QCOMPARE(model.totals().count, n + countOff);  // the totals stay as counted
    }

    // After the first block each block asks for twice the rows of the one
    // before, up to a fixed multiple of the first; a short block ends the list.
    void laterBlocksGrowUpToALimit()
    {
        // The total is chosen so the block sizes run through the doubling, reach the limit, and
        // end with a short block.
        const int total = 2 * (1 + 2 + 4 + 8 + 16) + 2 * kDayListBlockGrowth * 3 + 5;
        std::vector<int> limits;
        int served = 0;
        DayListModel model;
        model.setBlockReader([&](const std::optional<DayListCursor>&, int limit) {
            limits.push_back(limit);
            DayListBlock block;
            for (; served < total && int(block.rows.size()) < limit; ++served) {
                OfferingRow row;
                row.recId = served + 1;
                block.rows.push_back(row);
            }
            // The cursor only carries the last id; this reader keeps its own position in served.
            block.last.recId = served;
            // First block of two rows and empty totals.
            return block;
        }, 2, {});
        while (model.canFetchMore()) model.fetchMore();
        const int most = 2 * kDayListBlockGrowth;
        QCOMPARE(limits, (std::vector<int>{2, 4, 8, 16, most, most, most, most, most}));
        QCOMPARE(model.rowCount(), total);
        QCOMPARE(model.rows().back().recId, total);
    }

    // The window shows the first block with the totals of the whole range, reads
    // the rest as the grid scrolls, and exports every row.
    void longRangeListsTheFirstBlockAndExportsEveryRow()
    {
        const int rows = kDayListBlockRows * 8 + 50;
        // Half as many again are inserted, since about a third go to the other church.
        insertTiedOfferings(rows + rows / 2);  // every third row is the other church's
        open();
        const int count = ourRowsInMay();
        // More than two blocks, so both ends and the middle are separate reads.
        QVERIFY(count > kDayListBlockRows * 2);
        m->get<RadioGroup>("RadioGroup1")->button(0)->click();  // by name
        m->get<QDateEdit>("DateTimePicker3")->setDate(QDate(2024, 5, 1));
        m->get<QDateEdit>("DateTimePicker4")->setDate(QDate(2024, 5, 31));
        button("suiButton5")->click();
        // Every row of the range is a row of the grid; the first block is read.
        QCOMPARE(dayGrid()->model()->rowCount(), count);
        // The grid has a row for every offering, but only the first block has been read.
        QCOMPARE(int(w->dayListPane()->rows().size()), kDayListBlockRows);
        QCOMPARE(text("Edit5"), QString::number(count));
        QCOMPARE(m->get<QLabel>("Panel18")->text(), QString("금 일 헌 금 내 역(%1)건").arg(count));
        const double sum = db().scalar("select sum(Cash) from CONTRIBUTION where churchcode = 'CH001' "
                                       "and ContriDay between '2024-05-01' and '2024-05-31'").toDouble();
        // The total box uses the won box format for the sum of the whole range.
        QCOMPARE(text("Edit3"), Formats::boxAmount(sum, false));
        QCOMPARE(dayGrid()->currentIndex().row(), 0);

        button("BitBtn4")->click();  // before the grid has read every row
        const QString path = m->t->platform->opened.value(0);
        const QList<QStringList> sheet = readWorkbook(path);
        QFile::remove(path);
        // Three heading rows plus one per offering: the export reads every row, not only those the
        // grid has read.
        QCOMPARE(sheet.size(), 3 + count);

        // The end of the list at once: its last rows, not the ones between.
        const std::vector<OfferingRow> whole =
            OfferingStore(m->t->dm()).range(QDate(2024, 5, 1), QDate(2024, 5, 31), DayListOrder::Name);
        // Scrolling to the bottom reads the end of the list, which QTRY waits for; the sheet, in
        // the same order, gives the expected text.
        dayGrid()->scrollToBottom();
        QTRY_COMPARE(cell(count - 1, 0), sheet[3 + count - 1].value(0));
        QCOMPARE(int(w->dayListPane()->rows().size()), kDayListBlockRows);
        QVERIFY(cell(kDayListBlockRows + 10, 1).isEmpty());  // not read yet
        dayGrid()->selectRow(count - 1);
        // Clicking the last row selects its REC_ID while the middle is still unread.
        dayGrid()->clicked(dayGrid()->model()->index(count - 1, 0));
        QCOMPARE(m->t->ctx->session.SelectedRecID, whole.back().recId);

        // Scrolled up to the middle: the rows there are read; then the rest
        // between the two ends, and the ends join into the whole list.
        dayGrid()->scrollTo(dayGrid()->model()->index(count / 2, 0));
        QTRY_COMPARE(cell(count / 2, 0), sheet[3 + count / 2].value(0));
        auto* model = qobject_cast<DayListModel*>(dayGrid()->model());
        QVERIFY(model && !model->complete());
        // Asking for every row reads the gaps, and the two ends join into the whole list in order.
        model->needRows(0, count - 1);
        QVERIFY(model->complete());
        QCOMPARE(int(w->dayListPane()->rows().size()), count);
        QCOMPARE(dayGrid()->model()->rowCount(), count);
        QCOMPARE(recIds(w->dayListPane()->rows()), recIds(whole));
        // The checked rows include both sides of the first block's end, the middle and the last
        // row.
        for (int r : {0, kDayListBlockRows - 1, kDayListBlockRows, count / 2, count - 1}) {
            QCOMPARE(sheet[3 + r].mid(0, 2), QStringList({cell(r, 0), cell(r, 1)}));
            QCOMPARE(sheet[3 + r].value(2), cell(r, 2));
        }
        QCOMPARE(text("Edit5"), QString::number(count));
    }

    void memberHistoryOfTheYear()
    {
        // The row of last year and the other church's row must stay out of the history.
        Fixture::offering("CH001", 1234, "김철수", "2023-12-31", "십일조", 99999);  // last year
        Fixture::offering("CH001", 1234, "김철수", "2024-05-05", "십일조", 10000);
        Fixture::offering("CH001", 1234, "김철수", "2024-05-05", "십일조", 5000);
        Fixture::offering("CH001", 1234, "김철수", "2024-05-05", "감사헌금", 3000);
        Fixture::offering("CH001", 1234, "김철수", "2024-05-12", "십일조", 20000);
        Fixture::offering("CH002", 1234, "남의교인", "2024-05-12", "십일조", 1);
        open();
        auto* grid = m->get<QTableView>("HistoryGrid");
        // Empty before a member is looked up, with its own text for no results.
        QCOMPARE(grid->model()->rowCount(), 0);
        QCOMPARE(static_cast<EmptyTextTableView*>(grid)->emptyText(), QString("검색 결과가 존재하지 않습니다."));
        number()->setText("1234");
        // Reads the history of the number in the entry.
        w->entryPane()->LoadMemberHistory();
        // Rows of the same day and kind are summed, 10,000 + 5,000 = 15,000, so three rows remain;
        // the newest day comes first.
        QCOMPARE(grid->model()->rowCount(), 3);
        auto row = [grid](int r) {
            QStringList out;
            for (int c = 0; c < 3; ++c) out << grid->model()->index(r, c).data().toString();
            return out;
        };
        QCOMPARE(row(0), QStringList({"2024-05-12", "십일조", "20,000"}));
        QCOMPARE(row(1), QStringList({"2024-05-05", "감사헌금", "3,000"}));
        QCOMPARE(row(2), QStringList({"2024-05-05", "십일조", "15,000"}));

        QChart* chart = m->get<QChartView>("HistoryChart")->chart();
        QCOMPARE(chart->series().size(), 1);
        auto* series = qobject_cast<QStackedBarSeries*>(chart->series().first());
        QVERIFY(series);
        // Per the line comments, a set's index 1 holds 십일조 and index 0 holds 감사헌금.
        QCOMPARE(series->count(), 2);  // one stacked set per day
        QCOMPARE(series->barSets()[0]->at(1), 15000.0);  // 05-05, 십일조
        QCOMPARE(series->barSets()[1]->at(1), 20000.0);  // 05-12, 십일조
        QCOMPARE(series->barSets()[0]->at(0), 3000.0);   // 05-05, 감사헌금
    }

    void historyAfterNumberLookupWhenChecked()
    {
        Fixture::offering("CH001", 23, "이순신", "2024-03-01", "십일조", 10000);
        open();
        // The history box writes -1 to its setting at once.
        m->get<QCheckBox>("CheckBox4")->click();
        QCOMPARE(m->t->ctx->settings.ReadSetting("SetHistory", "ISHISTORY", "x"), QString("-1"));
        // The lookup on Enter finds member 23 from this text, fills the name and loads that
        // member's history.
        number()->setText("123");
        pressEnter(number());
        QCOMPARE(name()->text(), QString("이순신"));
        QCOMPARE(m->get<QTableView>("HistoryGrid")->model()->rowCount(), 1);
    }

    // The member's history counts the year from 1 January, whether the member
    // was found by number or by name.
    void historyFromTheFirstOfJanuary_data()
    {
        QTest::addColumn<bool>("byName");
        QTest::newRow("found by number") << false;
        QTest::newRow("found by name") << true;
    }
    void historyFromTheFirstOfJanuary()
    {
        QFETCH(bool, byName);
        Fixture::offering("CH001", 23, "이순신", "2023-12-31", "십일조", 99999);
        Fixture::offering("CH001", 23, "이순신", "2024-01-01", "십일조", 7000);
        Fixture::offering("CH001", 23, "이순신", "2024-05-05", "감사헌금", 3000);
        Fixture::offering("CH001", 1234, "김철수", "2024-01-01", "십일조", 1);
        Fixture::offering("CH002", 23, "남의교인", "2024-01-01", "십일조", 5);
        open();
        m->get<QCheckBox>("CheckBox4")->click();
        if (byName) {
            // Answers the search list dialog by pressing Return in its grid; seen tells whether
            // the dialog was shown at all.
            auto seen = whenModal<TSearchedList>([](TSearchedList* list) {
                QTest::keyClick(list->dataGrid(), Qt::Key_Return);
            });
            name()->clear();
            typeText(name(), "이순");
            pressEnter(name());
            QVERIFY(*seen);
        } else {
            number()->setText("123");  // the leading digit is the reading's prefix
            pressEnter(number());
        }
        QCOMPARE(name()->text(), QString("이순신"));
        auto* grid = m->get<QTableView>("HistoryGrid");
        QStringList rows;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 3; ++c) cells << grid->model()->index(r, c).data().toString();
            rows << cells.join(u'|');
        }
        // Both rows of this year, newest first; the day before 1 January, other members and the
        // other church stay out.
        QCOMPARE(rows, QStringList({"2024-05-05|감사헌금|3,000", "2024-01-01|십일조|7,000"}));
    }

    void closeButtonAsks()
    {
        open();
        // The close is refused, so the window stays open.
        msgs().answers.enqueue(false);
        button("BitBtn6")->click();
        QCOMPARE(msgs().texts(), QStringList({"시스템을 종료합니다. 정말 종료하시겠습니까?", "종료가 취소되었습니다."}));
        QVERIFY(w->isVisible());
    }

    // The main window in won and dollar mode with a member's history; saved
    // as PNG files when QUORINEL_SHOT_DIR names a folder.
    void screenshots()
    {
        // Its own data set: six kinds, weeks of offerings for one member and single offerings of
        // eight more members.
        db().truncateAll();
        for (const char* k : {"십일조", "감사헌금", "주정헌금", "건축헌금", "선교헌금", "구제헌금"})
            Fixture::kind("CH001", k);
        Fixture::member("CH001", 1234, "김철수", "김철수");
        const QStringList days = {"2024-04-07", "2024-04-14", "2024-04-21", "2024-04-28", "2024-05-05", "2024-05-12"};
        for (int i = 0; i < days.size(); ++i) {
            Fixture::offering("CH001", 1234, "김철수", days[i], "십일조", 50000 + 10000 * (i % 3));
            Fixture::offering("CH001", 1234, "김철수", days[i], "주정헌금", 10000);
            if (i % 2 == 0) Fixture::offering("CH001", 1234, "김철수", days[i], "감사헌금", 30000);
        }
        Fixture::offering("CH001", 1234, "김철수", "2024-05-12", "건축헌금", 100000);
        const QStringList names = {"이영희", "박민준", "최서연", "정하준", "강지우", "조은서", "윤도윤", "장수아"};
        for (int i = 0; i < names.size(); ++i) {
            Fixture::member("CH001", 2000 + i, names[i], names[i]);
            // Amounts with half a won for some members: i = 0 gives 7,000.5 and i = 1 gives 14,001
            // - 0.5 = 14,000.5.
            Fixture::offering("CH001", 2000 + i, names[i], "2024-05-12", i % 3 ? "주정헌금" : "십일조",
                              (i + 1) * 7000.5 - (i % 2) * 0.5);
        }
        Fixture::offering("CH001", 1234, "김철수", "2024-05-12", "십일조", 60000);
        open();
        m->get<QCheckBox>("CheckBox4")->click();
        // A leading zero in the typed number.
        number()->setText("01234");
        pressEnter(number());
        kind()->setEditText("감사헌금");
        QTest::keyClicks(amount(), "30000");
        QVERIFY(m->get<QTableView>("HistoryGrid")->model()->rowCount() > 0);
        QCOMPARE(m->get<QChartView>("HistoryChart")->chart()->series().size(), 1);
        const QString dir = qEnvironmentVariable("QUORINEL_SHOT_DIR");
        QTest::qWait(100);  // the chart lays out its axes from the event loop
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            QVERIFY(w->grab().save(dir + "/main-won.png"));
        }
        // Dollar mode with an amount of cents, the history still shown.
        m->get<QCheckBox>("CheckBox3")->click();
        name()->setFocus();
        amount()->setValue(25.5);
        QTest::qWait(100);
        if (!dir.isEmpty()) QVERIFY(w->grab().save(dir + "/main-dollar.png"));
        // The total box now shows the dollar sign.
        QCOMPARE(text("Edit3").left(1), QString("$"));
    }
};

QTEST_MAIN(TestOfferingEntry)
#include "tst_offeringentry.moc"
