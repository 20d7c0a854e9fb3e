// Pledges: the period and ratio rules without a window, what was paid within a
// pledge's period from the test database, and the pledge window driven by
// object name (list, member lookup, saving, editing, deleting, statistics,
// workbook, opening from the main window).
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include "TestSupport.h"
#include "WindowDriver.h"
#include "budget/Pledges.h"
#include "budget/UnitDecisionContri.h"
#include "shell/Cash.h"
#include "shell/Screens.h"
#include "shell/Startup.h"
#include "offering/SearchedListUnit.h"
#include "widgets/CurrencyEdit.h"

using namespace WindowDriver;
using namespace Pledges;

namespace {

// Tests pledge handling at three levels: pure rules (periodBounds, ratioText, storedAmount,
// memberNumber, pledgeStatistics), database reads and deletes through paidSoFar and deletePledge,
// and the TFrmDecisionContri window driven through its children's object names. A pledge is a
// PersonRecord row whose TermRecord holds the offering kind, Term the period, Ext the pledged
// amount text and jikbunchurch the saved paid text; samplePledges adds the shared pledges and
// offerings. init empties the database and recreates kinds and members before each test,
// openWindow builds the window on a fresh TestContext, and cleanup frees window, owner and context
// in that order. Shown messages are recorded on the context and checked as texts, icons and
// buttons.
const QString kChurch = QStringLiteral("CH001");

TestDatabase& db() { return TestDatabase::instance(); }

// Inserts a PersonRecord row; section defaults to the pledge section, which savingANewPledge shows
// stored as 10, and any other section is a different kind of member record.
void pledgeRow(const QString& church, int perNum, const QString& kind, const QString& term, const QString& ext,
               int section = kPledgeSection)
{
    db().exec(QStringLiteral("insert into PersonRecord (PersonNo, Ext, TermRecord, Term, jikbunchurch, recsection, churchcode)"
                             " values (:p, :e, :k, :t, '', :s, :c)"),
              {{":p", perNum}, {":e", ext}, {":k", kind}, {":t", term}, {":s", section}, {":c", church}});
}

// Stored pledge rows of a church: PersonNo, TermRecord, Term, Ext, jikbunchurch, recsection.
QList<QStringList> storedPledges(const QString& church = kChurch)
{
    // Reads through the admin connection, without the window's context, in RecNo order so rows
    // come back in insertion order, each value as text.
    QSqlQuery q = db().adminConnection().exec(
        QStringLiteral("select PersonNo, TermRecord, Term, Ext, jikbunchurch, recsection from PersonRecord"
                       " where churchcode = '%1' order by RecNo")
            .arg(church));
    QList<QStringList> rows;
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < 6; ++c) row << q.value(c).toString();
        rows << row;
    }
    return rows;
}

}  // namespace

class TestPledge : public QObject {
    Q_OBJECT

private:
    // Kept for the whole test so cleanup can free the context after the window that uses it.
    std::unique_ptr<TestContext> t;
    std::unique_ptr<QWidget> owner;
    // A QPointer because the window deletes itself on close; it becomes null then, and cleanup's
    // delete does nothing.
    QPointer<TFrmDecisionContri> window;

    void openWindow(bool dollar = false)
    {
        // With 1 as the second argument the window opens; viewOnlyUsersAreRefused shows that 2
        // leads to a refusal.
        t = std::make_unique<TestContext>(kChurch, 1);
        t->ctx->session.DollarMode = dollar;
        t->dm().LoadMemberCache(0);
        owner = std::make_unique<QWidget>();
        // Parented to owner but flagged as its own top-level window, so it can be shown and
        // exposed on its own.
        window = new TFrmDecisionContri(**t, owner.get());
        window->setWindowFlag(Qt::Window, true);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    template <class T = QLineEdit>
    T* w(const char* name) { return child<T>(window, name); }
    CurrencyEdit* box(const char* name) { return child<CurrencyEdit>(window, name); }
    QTableView* grid() { return w<QTableView>("DBGrid1"); }
    QAbstractItemModel* list() { return grid()->model(); }
    QStringList listRow(int r)
    {
        QStringList cells;
        for (int c = 0; c < list()->columnCount(); ++c) cells << list()->index(r, c).data().toString();
        return cells;
    }
    // Returns the first list row whose name and kind columns match, or -1.
    int rowOf(const QString& name, const QString& kind)
    {
        for (int r = 0; r < list()->rowCount(); ++r)
            if (listRow(r)[0] == name && listRow(r)[1] == kind) return r;
        return -1;
    }
    // Setting the current index does not emit clicked, so the click is emitted too; a cursor move
    // alone picks nothing, as editingChangesThePickedPledgeOnly shows.
    void pick(int row)
    {
        // On a missing row QVERIFY fails the test and returns from this helper.
        QVERIFY(row >= 0);
        grid()->setCurrentIndex(list()->index(row, 0));
        emit grid()->clicked(list()->index(row, 0));
    }
    // Selecting all first makes the typed text replace the old contents instead of being inserted
    // into them.
    void typeInto(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        typeText(edit, text);
    }
    QTabWidget* tabs() { return w<QTabWidget>("PageControl1"); }
    QString shots() const { return qEnvironmentVariable("QUORINEL_SHOT_DIR"); }
    // Screenshots are saved only when QUORINEL_SHOT_DIR is set.
    void shot(const QString& name)
    {
        if (!shots().isEmpty()) window->grab().save(shots() + u'/' + name + QStringLiteral(".png"));
    }

    // Two members' pledges, another church's and another kind of member record.
    void samplePledges()
    {
        // 1234 has a building-fund pledge for January to June and a mission pledge for the year;
        // 23 has one building-fund pledge for the year.
        pledgeRow(kChurch, 1234, "건축헌금", "2024/01 ~ 2024/06", "1000000");
        pledgeRow(kChurch, 1234, "선교헌금", "2024/01 ~ 2024/12", "500000");
        pledgeRow(kChurch, 23, "건축헌금", "2024/01 ~ 2024/12", "2500000");
        pledgeRow(kChurch, 23, "학력", "", "", 3);           // not a pledge
        // The same member number in another church, which every church-filtered read must skip.
        pledgeRow("CH002", 1234, "건축헌금", "2024/01 ~ 2024/06", "9000000");
        // Offerings of 1234: building fund inside, before and after the first pledge's period.
        Fixture::offering(kChurch, 1234, "김철수", "2024-01-01", "건축헌금", 300000);
        // Inside January to June: 300,000 + 450,000 = 750,000; the 11,111 before and the 22,222
        // after fall outside, though 22,222 is inside a whole-year period.
        Fixture::offering(kChurch, 1234, "김철수", "2024-06-30", "건축헌금", 450000);
        Fixture::offering(kChurch, 1234, "김철수", "2023-12-31", "건축헌금", 11111);
        Fixture::offering(kChurch, 1234, "김철수", "2024-07-01", "건축헌금", 22222);
        Fixture::offering(kChurch, 1234, "김철수", "2024-03-03", "선교헌금", 120000);
        // A tithe and another church's offering, which neither pledge counts.
        Fixture::offering(kChurch, 1234, "김철수", "2024-03-03", "십일조", 33333);
        Fixture::offering("CH002", 1234, "김철호", "2024-03-03", "건축헌금", 44444);
    }

private Q_SLOTS:

    void init()
    {
        // Runs before each test: empties every table, then adds this church's three kinds, one
        // kind of another church and the members the lookups use.
        db().truncateAll();
        for (const char* k : {"건축헌금", "선교헌금", "십일조"}) Fixture::kind(kChurch, k);
        Fixture::kind("CH002", "남의헌금");
        Fixture::member(kChurch, 1234, "김철수", "김철수");
        Fixture::member(kChurch, 1235, "김영희", "김철수");
        Fixture::member(kChurch, 23, "이순신", "이순신");
        // The same number 1234 in the other church, so number and name searches can be checked to
        // stay in this church.
        Fixture::member("CH002", 1234, "김철호", "김철호");
    }

    void cleanup()
    {
        // The window goes first because it uses the context; if it already closed itself, the
        // QPointer is null.
        delete window;
        owner.reset();
        t.reset();
    }

    // ---- Rules without a window

    void periodBoundsOfATerm_data()
    {
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        // Slash and dash separators give the same first-day start.
        QTest::newRow("typed") << "2024/01 ~ 2024/06" << "2024-01-01" << "2024-06-31";
        QTest::newRow("edited") << "2024-01 ~ 2024-06" << "2024-01-01" << "2024-06-31";
        QTest::newRow("february") << "2024-02 ~ 2024-02" << "2024-02-01" << "2024-02-31";
        // An empty text, the unfilled mask and a half-filled period all give no bounds.
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("mask blanks") << "    /   ~     /  " << "" << "";
        QTest::newRow("half") << "2024/01 ~ " << "" << "";
    }
    void periodBoundsOfATerm()
    {
        QFETCH(QString, term);
        QFETCH(QString, start);
        QFETCH(QString, end);
        const std::optional<PeriodBounds> b = periodBounds(term);
        QCOMPARE(b.has_value(), !start.isEmpty());
        if (b) {
            QCOMPARE(b->start, start);
            QCOMPARE(b->end, end);
        }
    }

    void ratioTexts_data()
    {
        QTest::addColumn<double>("part");
        QTest::addColumn<double>("whole");
        QTest::addColumn<QString>("text");
        // Ratios print with one decimal and a percent sign, possibly padded, hence trimmed(); 1 of
        // 8 is 12.5%.
        QTest::newRow("three quarters") << 750000.0 << 1000000.0 << "75.0%";
        QTest::newRow("small") << 5.0 << 1000.0 << "0.5%";
        QTest::newRow("rounded half up") << 1.0 << 8.0 << "12.5%";
        QTest::newRow("over") << 1500.0 << 1000.0 << "150.0%";
        // A zero whole gives an empty text rather than dividing.
        QTest::newRow("no whole") << 100.0 << 0.0 << "";
    }
    void ratioTexts()
    {
        QFETCH(double, part);
        QFETCH(double, whole);
        QFETCH(QString, text);
        QCOMPARE(ratioText(part, whole).trimmed(), text);
    }

    void storedAmounts_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        // The stored text has no grouping and no trailing zeros, and amountOf must read it back to
        // the same value.
        QTest::newRow("won") << 1000000.0 << "1000000";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("ten") << 10.0 << "10";
        QTest::newRow("cents") << 1234.5 << "1234.5";
        QTest::newRow("two decimals") << 99.99 << "99.99";
    }
    void storedAmounts()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(storedAmount(amount), text);
        QCOMPARE(amountOf(text), amount);
    }

    void memberNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");  // -1: not a number
        // Surrounding blanks are trimmed; anything other than a plain integer gives no number.
        QTest::newRow("plain") << "1234" << 1234;
        QTest::newRow("blanks") << " 23 " << 23;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("letters") << "12a" << -1;
        QTest::newRow("decimal") << "12.5" << -1;
    }
    void memberNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        const std::optional<int> n = memberNumber(text);
        QCOMPARE(n.value_or(-1), number);
    }

    void statisticsOfAMember()
    {
        // The church's pledge list: two of 1234, one of 23, a decimal text and an unreadable one.
        const std::vector<PledgeAmount> church = {{1234, "1000000"}, {1234, "500000"}, {23, "2500000"}, {7, "12.5"}, {8, "x"}};
        // Pledge 1,000,000 with 750,000 paid by 1234: the member total is 1,500,000 and the church
        // total is 1,000,000 + 500,000 + 2,500,000 + 12.5 = 4,000,012.5.
        const PledgeStatistics s = pledgeStatistics(1000000, 750000, 1234, church);
        QCOMPARE(s.pledge, 1000000.0);
        QCOMPARE(s.paid, 750000.0);
        QCOMPARE(s.memberTotal, 1500000.0);
        QCOMPARE(s.churchTotal, 4000012.5);  // decimals count; unreadable text counts as nothing
        QCOMPARE(s.paidRatio.trimmed(), QStringLiteral("75.0%"));
        // 750,000 / 4,000,012.5 is 18.7499%, so 18.7%; the window shows 18.8% where the total is
        // exactly 4,000,000.
        QCOMPARE(s.churchPaidRatio.trimmed(), QStringLiteral("18.7%"));
        // The share is the pledge over the church total: 1,000,000 / 4,000,012.5 rounds to 25.0%.
        QCOMPARE(s.churchShare.trimmed(), QStringLiteral("25.0%"));
    }

    void statisticsWithZeroDivisors()
    {
        // A zero pledge and an empty church list leave every ratio empty; with no member the
        // member total is 0, while paid passes through.
        const PledgeStatistics s = pledgeStatistics(0, 500, std::nullopt, {});
        QCOMPARE(s.paidRatio, QString());
        QCOMPARE(s.churchPaidRatio, QString());
        QCOMPARE(s.churchShare, QString());
        QCOMPARE(s.memberTotal, 0.0);
        QCOMPARE(s.paid, 500.0);
    }

    // ---- Statements

    void paidWithinThePeriod_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("term");
        QTest::addColumn<double>("paid");
        // Both separators work, and the first and last day of the period both count.
        QTest::newRow("first and last day") << "1234" << "건축헌금" << "2024-01 ~ 2024-06" << 750000.0;
        QTest::newRow("slashes") << "1234" << "건축헌금" << "2024/01 ~ 2024/06" << 750000.0;
        // A whole-year period adds July's 22,222 but not the 11,111 of December 2023: 772,222.
        QTest::newRow("whole year") << "1234" << "건축헌금" << "2024-01 ~ 2024-12" << 772222.0;
        QTest::newRow("other kind") << "1234" << "선교헌금" << "2024-01 ~ 2024-12" << 120000.0;
        QTest::newRow("nothing given") << "23" << "건축헌금" << "2024-01 ~ 2024-12" << 0.0;
        // Without a period or a member number paidSoFar returns 0.
        QTest::newRow("no period") << "1234" << "건축헌금" << "" << 0.0;
        QTest::newRow("no member") << "" << "건축헌금" << "2024-01 ~ 2024-12" << 0.0;
    }
    void paidWithinThePeriod()
    {
        QFETCH(QString, number);
        QFETCH(QString, kind);
        QFETCH(QString, term);
        QFETCH(double, paid);
        samplePledges();
        TestContext ctx(kChurch, 1);
        QCOMPARE(paidSoFar(ctx.dm(), number, kind, term), paid);
    }

    void deleteKeepsToTheChurchsPledges()
    {
        pledgeRow("CH002", 1234, "건축헌금", "2024/01 ~ 2024/06", "9000000");
        pledgeRow(kChurch, 23, "학력", "", "", 3);
        // RecNo grows with insertion, so the smaller one is the other church's pledge and the next
        // is this church's non-pledge record.
        const int otherChurch = db().scalar("select min(RecNo) from PersonRecord").toInt();
        TestContext ctx(kChurch, 1);
        deletePledge(ctx.dm(), otherChurch);
        deletePledge(ctx.dm(), otherChurch + 1);
        // Both rows stay: deletePledge keeps to pledge rows of the context's church.
        QCOMPARE(db().scalar("select count(*) from PersonRecord").toInt(), 2);
    }

    // ---- The window

    void showingListsTheChurchsPledges()
    {
        samplePledges();
        openWindow();
        QCOMPARE(window->windowTitle(), QStringLiteral("작정 헌금 관리 화면"));
        // Only this church's three pledge rows are listed, not the non-pledge record or the other
        // church's row.
        QCOMPARE(list()->rowCount(), 3);
        // Amounts show grouped, from the ungrouped Ext text.
        QCOMPARE(listRow(0), (QStringList{"김철수", "건축헌금", "2024/01 ~ 2024/06", "1,000,000"}));
        QCOMPARE(listRow(2), (QStringList{"이순신", "건축헌금", "2024/01 ~ 2024/12", "2,500,000"}));
        QStringList headings;
        for (int c = 0; c < 4; ++c) headings << list()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headings, (QStringList{"교인성명", "헌금종류", "작정기간", "작정금액"}));
        QVERIFY(grid()->columnWidth(2) >= 112);
        QCOMPARE(grid()->columnWidth(0), 64);
        QCOMPARE(grid()->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(tabs()->currentIndex(), 0);
        QCOMPARE(tabs()->tabText(0), QStringLiteral("작정헌금입력"));
        QCOMPARE(tabs()->tabText(1), QStringLiteral("작정헌금통계"));
        auto* kinds = w<QComboBox>("Edit3");
        QVERIFY(kinds->isEditable());
        QStringList items;
        for (int i = 0; i < kinds->count(); ++i) items << kinds->itemText(i);
        // The kind box lists only this church's kinds.
        QCOMPARE(items, (QStringList{"건축헌금", "선교헌금", "십일조"}));
        QVERIFY(w("Edit1")->isEnabled());
        QVERIFY(w("Edit2")->isEnabled());
        // A new pledge's period is entered through this input mask.
        QCOMPARE(w("MaskEdit1")->inputMask(), QStringLiteral("9999/99 ~ 9999/99"));
        QCOMPARE(box("CurrencyEdit1")->dollarMode(), false);
        // Opening shows no message.
        QCOMPARE(t->messages->texts(), QStringList());
        shot(QStringLiteral("pledge-list"));
    }

    void lookupByNumber()
    {
        openWindow();
        typeInto(w("Edit1"), "23");
        // Return in the number box looks the member up and moves focus to the kind box or its line
        // edit.
        QTest::keyClick(w("Edit1"), Qt::Key_Return);
        QCOMPARE(w("Edit2")->text(), QStringLiteral("이순신"));
        QVERIFY(w<QComboBox>("Edit3")->hasFocus() || w<QComboBox>("Edit3")->lineEdit()->hasFocus());
        QCOMPARE(t->messages->texts(), QStringList());

        // The search button trims the number before looking it up.
        w("Edit1")->setText(" 1235 ");
        w<QToolButton>("SpeedButton1")->click();
        QCOMPARE(w("Edit1")->text(), QStringLiteral("1235"));
        QCOMPARE(w("Edit2")->text(), QStringLiteral("김영희"));
    }

    void lookupByNumberNotFound_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("unknown") << "777";
        // 9999 exists only in the other church.
        QTest::newRow("other church only") << "9999";
        QTest::newRow("not a number") << "abc";
    }
    void lookupByNumberNotFound()
    {
        QFETCH(QString, typed);
        Fixture::member("CH002", 9999, "남의교인");
        openWindow();
        // The name is preset to show that a failed lookup leaves it unchanged.
        w("Edit2")->setText("그대로");
        w("Edit1")->setText(typed);
        QTest::keyClick(w("Edit1"), Qt::Key_Return);
        QCOMPARE(t->messages->texts(), QStringList{"해당 성도가 없습니다."});
        QCOMPARE(t->messages->shown.last().icon, MsgIcon::Warning);
        QCOMPARE(w("Edit2")->text(), QStringLiteral("그대로"));
    }

    void nameSearchPicksFromTheList()
    {
        openWindow();
        typeInto(w("Edit2"), "김");
        QStringList listed;
        // whenModal handles the next modal TSearchedList1, and the returned flag tells whether one
        // was shown; the handler records the names, moves down once and accepts.
        auto seen = whenModal<TSearchedList1>([&](TSearchedList1* pick) {
            QAbstractItemModel* m = pick->dataGrid()->model();
            for (int r = 0; r < m->rowCount(); ++r) listed << m->index(r, 1).data().toString();
            QTest::keyClick(pick->dataGrid(), Qt::Key_Down);
            QTest::keyClick(pick->dataGrid(), Qt::Key_Return);
        });
        QTest::keyClick(w("Edit2"), Qt::Key_Return);
        QVERIFY(*seen);
        QCOMPARE(listed, (QStringList{"김영희", "김철수"}));  // not the other church's 김철호
        // Down from the first row picks the second, 김철수, whose number fills Edit1.
        QCOMPARE(w("Edit1")->text(), QStringLiteral("1234"));
        QCOMPARE(w("Edit2")->text(), QStringLiteral("김철수"));
        QCOMPARE(t->messages->texts(), QStringList());
    }

    void nameSearchWithoutMatch()
    {
        openWindow();
        typeInto(w("Edit2"), "박");
        auto seen = whenModal<TSearchedList1>([](TSearchedList1*) {});
        // Button1 runs the name search; without a match no pick list opens.
        w<QPushButton>("Button1")->click();
        QVERIFY(!*seen);
        QCOMPARE(t->messages->texts(), QStringList{"해당 성도를 찾을 수 없습니다."});
        QCOMPARE(t->messages->shown.last().icon, MsgIcon::Information);
        QCOMPARE(t->messages->shown.last().buttons, MsgButtons::Yes);
        QVERIFY(w("Edit1")->text().isEmpty());
    }

    void savingANewPledge()
    {
        openWindow();
        w("Edit1")->setText("23");
        w<QToolButton>("SpeedButton1")->click();
        w<QComboBox>("Edit3")->setEditText("건축헌금");
        // Twelve digits fill the mask's two year/month pairs.
        typeInto(w("MaskEdit1"), "202401202406");
        QCOMPARE(w("MaskEdit1")->text(), QStringLiteral("2024/01 ~ 2024/06"));
        box("CurrencyEdit1")->setValue(1000000);
        box("CurrencyEdit2")->setValue(750000);
        click(window, "BitBtn6");
        QCOMPARE(t->messages->texts(), QStringList{"작정헌금 입력 완료."});
        QCOMPARE(t->messages->shown.last().icon, MsgIcon::Information);
        QCOMPARE(t->messages->shown.last().buttons, MsgButtons::Ok);
        // The stored row holds the amount as storedAmount text, the paid box's won text and
        // section 10.
        QCOMPARE(storedPledges(), (QList<QStringList>{{"23", "건축헌금", "2024/01 ~ 2024/06", "1000000",
                                                       QStringLiteral("₩750,000"), "10"}}));
        // The list is read again after saving.
        QCOMPARE(list()->rowCount(), 1);
        QCOMPARE(listRow(0), (QStringList{"이순신", "건축헌금", "2024/01 ~ 2024/06", "1,000,000"}));
        QVERIFY(!window->isEditMode());  // saving keeps the mode
        QVERIFY(w("Edit1")->isEnabled());
    }

    void savingInDollars()
    {
        openWindow(true);
        w("Edit1")->setText("23");
        w("Edit2")->setText("이순신");
        w<QComboBox>("Edit3")->setEditText("선교헌금");
        box("CurrencyEdit1")->setValue(1200.5);
        box("CurrencyEdit2")->setValue(300);
        click(window, "BitBtn6");
        const QList<QStringList> rows = storedPledges();
        QCOMPARE(rows.size(), 1);
        // In dollars the stored amount keeps its decimal and the paid text carries $ and two
        // decimals; the list groups 1,200.5 and keeps its one decimal.
        QCOMPARE(rows[0][3], QStringLiteral("1200.5"));
        QCOMPARE(rows[0][4], QStringLiteral("$300.00"));
        QCOMPARE(listRow(0)[3], QStringLiteral("1,200.5"));
    }

    void savingWithoutAMemberNumberWritesNothing_data()
    {
        QTest::addColumn<QString>("number");
        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "abc";
    }
    void savingWithoutAMemberNumberWritesNothing()
    {
        QFETCH(QString, number);
        openWindow();
        w("Edit1")->setText(number);
        box("CurrencyEdit1")->setValue(1000);
        click(window, "BitBtn6");
        // Exactly one error message, and no row written.
        QCOMPARE(t->messages->shown.size(), 1);
        QCOMPARE(t->messages->shown.last().icon, MsgIcon::Error);
        QVERIFY(storedPledges().isEmpty());
    }

    void pickingAPledgeShowsWhatWasPaid()
    {
        samplePledges();
        openWindow();
        pick(rowOf("김철수", "건축헌금"));
        // Picking enters edit mode and locks the member number and name.
        QVERIFY(window->isEditMode());
        QCOMPARE(w("Edit1")->text(), QStringLiteral("1234"));
        QCOMPARE(w("Edit2")->text(), QStringLiteral("김철수"));
        QVERIFY(!w("Edit1")->isEnabled());
        QVERIFY(!w("Edit2")->isEnabled());
        QCOMPARE(w<QComboBox>("Edit3")->currentText(), QStringLiteral("건축헌금"));
        // The mask is removed, and the period shows with dashes instead of the stored slashes.
        QCOMPARE(w("MaskEdit1")->inputMask(), QString());
        QCOMPARE(w("MaskEdit1")->text(), QStringLiteral("2024-01 ~ 2024-06"));
        QCOMPARE(box("CurrencyEdit1")->value(), 1000000.0);
        QCOMPARE(box("CurrencyEdit2")->value(), 750000.0);  // 2024-01-01 and 2024-06-30, not the days around
        QCOMPARE(box("CurrencyEdit2")->text(), QStringLiteral("₩750,000"));
        shot(QStringLiteral("pledge-picked"));

        // Each pick computes paid again for that pledge's kind and period; 23 has paid nothing.
        pick(rowOf("김철수", "선교헌금"));
        QCOMPARE(box("CurrencyEdit2")->value(), 120000.0);
        pick(rowOf("이순신", "건축헌금"));
        QCOMPARE(box("CurrencyEdit2")->value(), 0.0);
        QCOMPARE(box("CurrencyEdit2")->text(), QStringLiteral("₩0"));

        // The mask stays off after "처음부터".
        click(window, "BitBtn1");
        // BitBtn1 leaves edit mode and empties and unlocks the entry fields.
        QVERIFY(!window->isEditMode());
        QVERIFY(w("Edit1")->isEnabled() && w("Edit1")->text().isEmpty());
        QVERIFY(w("Edit2")->isEnabled() && w("Edit2")->text().isEmpty());
        QVERIFY(w("MaskEdit1")->text().isEmpty());
        QVERIFY(box("CurrencyEdit1")->isEmpty());
        QVERIFY(box("CurrencyEdit2")->isEmpty());
        QCOMPARE(w<QComboBox>("Edit3")->currentText(), QStringLiteral("건축헌금"));  // the kind stays
        QCOMPARE(w("MaskEdit1")->inputMask(), QString());
    }

    void savingAPickedPledgeUnchanged()
    {
        samplePledges();
        openWindow();
        pick(rowOf("김철수", "건축헌금"));
        click(window, "BitBtn6");
        QCOMPARE(t->messages->texts(), QStringList{"정보가 수정되었습니다."});
        QCOMPARE(t->messages->shown.last().buttons, MsgButtons::Yes);
        const QList<QStringList> rows = storedPledges();
        // All four of this church's PersonRecord rows remain.
        QCOMPARE(rows.size(), 4);
        // Saving an unchanged pick rewrites it with the dashed period from the unmasked edit and
        // the paid text.
        QCOMPARE(rows[0], (QStringList{"1234", "건축헌금", "2024-01 ~ 2024-06", "1000000", QStringLiteral("₩750,000"), "10"}));
        QCOMPARE(rows[1][2], QStringLiteral("2024/01 ~ 2024/12"));  // the others keep theirs
        // Saving a change keeps edit mode, unlike saving a new pledge.
        QVERIFY(window->isEditMode());
        QCOMPARE(storedPledges("CH002")[0][2], QStringLiteral("2024/01 ~ 2024/06"));
    }

    void editingChangesThePickedPledgeOnly()
    {
        samplePledges();
        openWindow();
        pick(rowOf("김철수", "선교헌금"));
        // The cursor moves on without a click; the picked pledge is still the one changed.
        grid()->setCurrentIndex(list()->index(rowOf("이순신", "건축헌금"), 0));
        box("CurrencyEdit1")->setValue(600000);
        w<QComboBox>("Edit3")->setEditText("구제헌금");
        click(window, "BitBtn6");
        const QList<QStringList> rows = storedPledges();
        // Stored row 1, the picked mission pledge of 1234, gets the new kind, the dashed period
        // and 600,000; row 2, under the cursor, is unchanged.
        QCOMPARE(rows[1].mid(1, 3), (QStringList{"구제헌금", "2024-01 ~ 2024-12", "600000"}));
        QCOMPARE(rows[2].mid(1, 3), (QStringList{"건축헌금", "2024/01 ~ 2024/12", "2500000"}));
        QCOMPARE(rows[0][1], QStringLiteral("건축헌금"));
        // After the list is opened again its cursor stays on the picked pledge.
        QCOMPARE(grid()->currentIndex().row(), rowOf("김철수", "구제헌금"));
    }

    void deletingTheRowUnderTheCursor()
    {
        samplePledges();
        openWindow();
        // No selection: the first row is under the cursor.
        click(window, "BitBtn7");
        // A Yes/No warning asks first; with no answer queued here the deletion goes ahead.
        QCOMPARE(t->messages->shown[0].text, QStringLiteral("해당 항목을 삭제합니다. 정말 삭제하시겠습니까?"));
        QCOMPARE(t->messages->shown[0].icon, MsgIcon::Warning);
        QCOMPARE(t->messages->shown[0].buttons, MsgButtons::YesNo);
        QCOMPARE(t->messages->last(), QStringLiteral("작정헌금 삭제 완료."));
        QCOMPARE(t->messages->shown.last().icon, MsgIcon::Information);
        QCOMPARE(list()->rowCount(), 2);
        QCOMPARE(rowOf("김철수", "건축헌금"), -1);
        QCOMPARE(storedPledges().size(), 3);  // two pledges and the other record
        // The other church's row is untouched.
        QCOMPARE(storedPledges("CH002").size(), 1);
    }

    void deletingCancelled()
    {
        samplePledges();
        openWindow();
        pick(rowOf("이순신", "건축헌금"));
        // Queues a No for the confirmation.
        t->messages->answers.enqueue(false);
        click(window, "BitBtn7");
        QCOMPARE(t->messages->texts(),
                 (QStringList{"해당 항목을 삭제합니다. 정말 삭제하시겠습니까?", "삭제가 취소되었습니다."}));
        QCOMPARE(t->messages->shown.last().icon, MsgIcon::Warning);
        QCOMPARE(list()->rowCount(), 3);
    }

    void deletingThePledgeBeingEdited()
    {
        samplePledges();
        openWindow();
        pick(rowOf("이순신", "건축헌금"));
        click(window, "BitBtn7");
        QCOMPARE(list()->rowCount(), 2);
        // A save now is a new pledge, not a change of a removed row.
        QVERIFY(!window->isEditMode());
        QVERIFY(w("Edit1")->isEnabled());
        QVERIFY(w("Edit1")->text().isEmpty());
    }

    // Another computer removed the pledge in between: nothing changed here, so
    // no success is reported and the list is read again. Saving a picked pledge
    // that is already as shown is still a success.
    void changesOfAPledgeRemovedElsewhere_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QStringList>("texts");
        // Reported instead of the success text when the picked row is gone.
        const QString& changed = kChangedElsewhereMessage;
        QTest::newRow("save, removed") << "BitBtn6" << true << QStringList{changed};
        QTest::newRow("delete, removed") << "BitBtn7" << true
                                         << QStringList{"해당 항목을 삭제합니다. 정말 삭제하시겠습니까?", changed};
        QTest::newRow("save twice, unchanged") << "BitBtn6" << false
                                               << QStringList{"정보가 수정되었습니다.", "정보가 수정되었습니다."};
    }
    void changesOfAPledgeRemovedElsewhere()
    {
        QFETCH(QString, button);
        QFETCH(bool, removed);
        QFETCH(QStringList, texts);
        samplePledges();
        openWindow();
        pick(rowOf("이순신", "건축헌금"));
        // When removed, the row is deleted directly before the single press; otherwise the same
        // pick is saved twice.
        if (removed) db().exec(QStringLiteral("delete from PersonRecord where PersonNo = 23 and recsection = 10"));
        else click(window, button.toLatin1().constData());
        click(window, button.toLatin1().constData());
        QCOMPARE(t->messages->texts(), texts);
        // After a removal elsewhere the window reads the list again, leaving two rows.
        QCOMPARE(list()->rowCount(), removed ? 2 : 3);
    }

    void deletingFromAnEmptyListAsksNothing()
    {
        openWindow();
        click(window, "BitBtn7");
        // With no rows there is nothing under the cursor, so no confirmation is asked.
        QCOMPARE(t->messages->texts(), QStringList());
    }

    void statisticsOfAPickedPledge()
    {
        samplePledges();
        openWindow();
        pick(rowOf("김철수", "건축헌금"));
        // Switching to the statistics tab fills it from the picked pledge.
        tabs()->setCurrentIndex(1);
        QCOMPARE(tabs()->currentIndex(), 1);
        QCOMPARE(t->messages->texts(), QStringList());
        QCOMPARE(w("Edit4")->text().trimmed(), QStringLiteral("75.0%"));
        QCOMPARE(box("CurrencyEdit4")->value(), 1000000.0);
        QCOMPARE(box("CurrencyEdit5")->value(), 750000.0);
        QCOMPARE(box("CurrencyEdit6")->value(), 1500000.0);  // both of the member's pledges
        QCOMPARE(box("CurrencyEdit3")->value(), 4000000.0);  // the church's pledges only
        QCOMPARE(box("CurrencyEdit3")->text(), QStringLiteral("₩4,000,000"));
        // The church paid ratio is 750,000 / 4,000,000 = 18.75%, printed as 18.8%; the share is
        // 1,000,000 / 4,000,000 = 25.0%.
        QCOMPARE(w("Edit5")->text().trimmed(), QStringLiteral("18.8%"));
        QCOMPARE(w("Edit6")->text().trimmed(), QStringLiteral("25.0%"));
        // On the statistics tab the reset, save and delete buttons are disabled while the workbook
        // button stays enabled; going back enables them again.
        for (const char* b : {"BitBtn1", "BitBtn6", "BitBtn7"}) QVERIFY(!w<QPushButton>(b)->isEnabled());
        QVERIFY(w<QPushButton>("BitBtn16")->isEnabled());
        shot(QStringLiteral("pledge-statistics"));

        tabs()->setCurrentIndex(0);
        for (const char* b : {"BitBtn1", "BitBtn6", "BitBtn7"}) QVERIFY(w<QPushButton>(b)->isEnabled());

        // The other pledge of the member: its own paid amount, the same member total.
        pick(rowOf("김철수", "선교헌금"));
        tabs()->setCurrentIndex(1);
        QCOMPARE(box("CurrencyEdit5")->value(), 120000.0);
        // 120,000 of the 500,000 mission pledge is 24.0%.
        QCOMPARE(w("Edit4")->text().trimmed(), QStringLiteral("24.0%"));
        QCOMPARE(box("CurrencyEdit6")->value(), 1500000.0);
    }

    void statisticsNeedAMemberAndAnAmount_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("no member") << "" << true << "성도를 먼저 검색하시기 바랍니다.";
        QTest::newRow("no amount") << "이순신" << false << "작정금액을 입력하시기 바랍니다.";
    }
    void statisticsNeedAMemberAndAnAmount()
    {
        QFETCH(QString, name);
        QFETCH(bool, amount);
        QFETCH(QString, message);
        openWindow();
        w("Edit2")->setText(name);
        if (amount) box("CurrencyEdit1")->setValue(1000);
        // Without a name or an amount the switch shows a message and returns to the entry tab.
        tabs()->setCurrentIndex(1);
        QCOMPARE(t->messages->texts(), QStringList{message});
        QCOMPARE(t->messages->shown.last().buttons, MsgButtons::Yes);
        QCOMPARE(tabs()->currentIndex(), 0);
        QVERIFY(w<QPushButton>("BitBtn6")->isEnabled());
    }

    void statisticsOfAZeroPledge()
    {
        openWindow();
        w("Edit1")->setText("23");
        w("Edit2")->setText("이순신");
        box("CurrencyEdit1")->setValue(0);
        // A zero pledge gives no message and empty ratios; the church total is 0 since nothing is
        // stored.
        tabs()->setCurrentIndex(1);
        QCOMPARE(t->messages->texts(), QStringList());
        QCOMPARE(w("Edit4")->text(), QString());
        QCOMPARE(w("Edit5")->text(), QString());
        QCOMPARE(box("CurrencyEdit5")->value(), 0.0);  // an empty paid box is nothing paid
        QCOMPARE(box("CurrencyEdit3")->value(), 0.0);
    }

    void excelExportsTheListFields()
    {
        samplePledges();
        openWindow();
        // BitBtn16 writes a workbook and opens it through the platform object.
        click(window, "BitBtn16");
        QCOMPARE(t->messages->texts(), QStringList());
        QCOMPARE(t->platform->opened.size(), 1);
        const QList<QStringList> book = readWorkbook(t->platform->opened[0]);
        // A sheet marker, a title row, a field-name row and the three pledges.
        QCOMPARE(book.size(), 1 + 2 + 3);
        QCOMPARE(book[0], (QStringList{"#SHEET", "작정헌금 리스트"}));
        QCOMPARE(book[1].value(1), QStringLiteral("작정헌금 리스트"));
        QCOMPARE(book[2], (QStringList{"name", "termrecord", "term", "Ext"}));
        // The pledged amount is a number showing the grid's text.
        QCOMPARE(book[3], (QStringList{"김철수", "건축헌금", "2024/01 ~ 2024/06", "1,000,000"}));
        QCOMPARE(book[5], (QStringList{"이순신", "건축헌금", "2024/01 ~ 2024/12", "2,500,000"}));
        const QList<QList<WorkbookCell>> cells = readWorkbookCells(t->platform->opened[0]);
        // The amount cell is numeric while the period cell is text.
        QVERIFY(cells[3].value(3).number);
        QVERIFY(!cells[3].value(2).number);
    }

    void registeredAsAWindowThatFreesItself()
    {
        ScreenRegistry registry;
        registerAllScreens(registry);
        const ScreenFactory* f = registry.find(QStringLiteral("TFrmDecisionContri"));
        QVERIFY(f);
        // The registry marks this screen as freeing itself.
        QVERIFY(f->freesItself);
    }

    void mainWindowOpensItWithoutBlocking()
    {
        samplePledges();
        TestContext ctx(kChurch, 1);
        TCash_Input main(*ctx);
        createLongLivedObjects(*ctx, main, [](int) {});
        QAction* item = main.menuAction(QStringLiteral("작정헌금 관리"));
        QVERIFY(item);
        QVERIFY(item->isEnabled());
        item->trigger();
        // The opened screen is non-modal, parented to the main window and lists the three pledges.
        QPointer<QWidget> shown = main.screenInstance(QStringLiteral("TFrmDecisionContri"));
        QVERIFY(shown);
        QVERIFY(shown->isVisible());
        QVERIFY(!shown->isModal());
        QCOMPARE(shown->parentWidget(), &main);
        QCOMPARE(shown->findChild<QTableView*>(QStringLiteral("DBGrid1"))->model()->rowCount(), 3);
        item->trigger();  // one instance
        QCOMPARE(main.screenInstance(QStringLiteral("TFrmDecisionContri")), shown.data());
        // Closing deletes the window; QTRY_VERIFY waits for the deferred delete, after which the
        // main window reports no instance.
        shown->close();
        QTRY_VERIFY(!shown);
        QVERIFY(!main.screenInstance(QStringLiteral("TFrmDecisionContri")));
    }

    void viewOnlyUsersAreRefused()
    {
        TestContext ctx(kChurch, 2);
        TCash_Input main(*ctx);
        createLongLivedObjects(*ctx, main, [](int) {});
        main.menuAction(QStringLiteral("작정헌금 관리"))->trigger();
        // A view-only user gets a message and no window.
        QCOMPARE(ctx.messages->texts(), QStringList{"현재사용자는 조회권한입니다."});
        QVERIFY(!main.screenInstance(QStringLiteral("TFrmDecisionContri")));
    }
};

QTEST_MAIN(TestPledge)
#include "tst_pledge.moc"
