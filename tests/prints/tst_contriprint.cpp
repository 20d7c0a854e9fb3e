// The offering statistics window: the filters read from the boxes, the query
// over the church's members, the chart by day and kind, the name pick and the
// messages, and the two ways the main window opens it.
#include <QAction>
#include <QBarSeries>
#include <QBarSet>
#include <QComboBox>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QPieSeries>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QChart>

#include "TestSupport.h"
#include "WindowDriver.h"
#include "shell/Cash.h"
#include "offering/SearchedListUnit.h"
#include "prints/UnitContriPrint.h"
#include "statistics/OfferingChartQuery.h"
#include "widgets/ChartPanel.h"

namespace {

// The church code every test logs into. Rows stored under any other code, such as CH002 below,
// must stay out of every result.
const QString kChurch = QStringLiteral("CH001");

// Inserts one member with office, district, area and department. The text arguments are UTF-8
// literals, which is why each one goes through fromUtf8. The member belongs to kChurch unless
// another church code is passed.
void person(int perNum, const char* name, const char* office, const char* district, const char* area,
            const char* department, const QString& church = kChurch)
{
    TestDatabase::instance().exec(
        QStringLiteral("INSERT INTO Person (per_num, name, JIKBUN, KYOGU, GUYUK, PART_CODE, churchcode) "
                       "VALUES (:n, :name, :j, :k, :g, :p, :ch)"),
        {{QStringLiteral(":n"), perNum}, {QStringLiteral(":name"), QString::fromUtf8(name)},
         {QStringLiteral(":j"), QString::fromUtf8(office)}, {QStringLiteral(":k"), QString::fromUtf8(district)},
         {QStringLiteral(":g"), QString::fromUtf8(area)}, {QStringLiteral(":p"), QString::fromUtf8(department)},
         {QStringLiteral(":ch"), church}});
}

// Inserts one CodeList row for kChurch. The window test adds two offices under 8, a district under
// 12 and a department under 10, and the boxes show what those rows hold.
void code(int codeId, const char* value)
{
    TestDatabase::instance().exec(
        QStringLiteral("INSERT INTO CodeList (CodeID, CodeSValue, churchcode) VALUES (:c, :v, :ch)"),
        {{QStringLiteral(":c"), codeId}, {QStringLiteral(":v"), QString::fromUtf8(value)},
         {QStringLiteral(":ch"), kChurch}});
}

// Records one offering through the shared fixture. The day is ASCII ISO text such as "2024-03-03",
// so fromLatin1 is enough for it.
void give(int perNum, const char* name, const char* day, const char* kind, double cash,
          const QString& church = kChurch)
{
    Fixture::offering(church, perNum, QString::fromUtf8(name), QString::fromLatin1(day), QString::fromUtf8(kind), cash);
}

// 김철수 (1): 집사, 1교구, 3구역, 청년부; 이영희 (2): 권사, 2교구, 5구역, 장년부.
// The filter of the current row of query_data().
OfferingChart::Filter fetchedFilter()
{
    // All eight columns are fetched here so that query and dayTotalsDrawTheSameChart build the
    // filter in the same way from the same rows.
    QFETCH(int, year1);
    QFETCH(int, year2);
    QFETCH(QString, kind);
    QFETCH(int, perNum);
    QFETCH(QString, office);
    QFETCH(QString, district);
    QFETCH(QString, area);
    QFETCH(QString, department);
    OfferingChart::Filter f{year1, year2, kind, std::nullopt, office, district, area, department};
    // A perNum of 0 means no number in query_data, so the filter's number stays empty. For
    // example, the "number" row passes 2 and only member 2's offerings remain.
    if (perNum) f.perNum = perNum;
    return f;
}

// Seeds three members of kChurch, one member of CH002 and eight offerings. Member 1's two gifts on
// 2024-03-03 should come back as one row of 10000 + 5000 = 15000. The last three offerings must
// all be dropped, because an offering counts only when its number is a member of the same church
// it was recorded under.
void members()
{
    person(1, "김철수", "집사", "1교구", "3구역", "청년부");
    person(2, "이영희", "권사", "2교구", "5구역", "장년부");
    person(3, "김민수", "성도", "1교구", "4구역", "청년부");
    person(9, "타교회", "집사", "1교구", "3구역", "청년부", QStringLiteral("CH002"));
    give(1, "김철수", "2024-03-03", "주일헌금", 10000);
    give(1, "김철수", "2024-03-03", "주일헌금", 5000);
    give(2, "이영희", "2024-03-03", "감사헌금", 30000);
    give(2, "이영희", "2024-04-07", "주일헌금", 20000);
    give(3, "김민수", "2023-12-31", "주일헌금", 700);
    give(77, "무명", "2024-03-03", "주일헌금", 99999);   // no member of the church
    give(9, "타교회", "2024-03-03", "주일헌금", 88888);  // a member of another church only
    // Member 1 does belong to kChurch, but this gift is recorded under CH002, so it is left out
    // too.
    give(1, "김철수", "2024-03-03", "주일헌금", 4444, QStringLiteral("CH002"));
}

}  // namespace

using WindowDriver::child;

// Each test function gets a fresh context from init, with empty tables and a login to kChurch.
// cleanup drops that context, so rows from one test never reach another.
class TestContriPrint : public QObject {
    Q_OBJECT
    std::unique_ptr<TestContext> t;

    // Returns the first series of the panel's chart as a pie. It is null when the chart has no
    // series, because value(0) then yields null, and it is also null when the chart shows another
    // diagram.
    QPieSeries* pie(TFrmContriPrint& w) { return qobject_cast<QPieSeries*>(w.chart()->chart()->series().value(0)); }

private slots:
    // Sets the program's fonts before any window exists, so the pictures and the text layout use
    // them.
    void initTestCase() { WindowDriver::useProgramFonts(); }
    void init() { t = emptyTablesAndLogin(kChurch); }
    void cleanup() { t.reset(); }

    // filterText gives an empty value, meaning no filter, when the trimmed text is blank or equals
    // the box's initial all-entries text. Otherwise it gives the trimmed text.
    void filterTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("value");
        QTest::newRow("initial text") << "모든직분" << "모든직분" << "";
        QTest::newRow("blank") << "   " << "모든직분" << "";
        QTest::newRow("trimmed value") << " 집사 " << "모든직분" << "집사";
        // A box with no initial text only trims: " 3구역" becomes "3구역".
        QTest::newRow("plain box") << " 3구역" << "" << "3구역";
    }
    void filterTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, initial);
        QFETCH(QString, value);
        QCOMPARE(OfferingChart::filterText(text, initial), value);
    }

    // Both years are inclusive, so 2023 to 2024 takes in the gift of 2023-12-31. Each expected row
    // holds one name, one day and one kind, with their amounts already summed.
    void query_data()
    {
        QTest::addColumn<int>("year1");
        QTest::addColumn<int>("year2");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("perNum");  // 0: none
        QTest::addColumn<QString>("office");
        QTest::addColumn<QString>("district");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QStringList>("rows");  // name day kind sum
        // By day, then kind, then name.
        const QStringList all2024{"이영희 2024-03-03 감사헌금 30000", "김철수 2024-03-03 주일헌금 15000",
                                  "이영희 2024-04-07 주일헌금 20000"};
        // With 2024 alone, the 700 given on 2023-12-31 drops out.
        QTest::newRow("no filter, one year") << 2024 << 2024 << "" << 0 << "" << "" << "" << "" << all2024;
        QTest::newRow("two years")
            << 2023 << 2024 << "" << 0 << "" << "" << "" << ""
            << (QStringList{"김민수 2023-12-31 주일헌금 700"} + all2024);
        QTest::newRow("kind") << 2024 << 2024 << "주일헌금" << 0 << "" << "" << "" << ""
                              << QStringList{"김철수 2024-03-03 주일헌금 15000", "이영희 2024-04-07 주일헌금 20000"};
        QTest::newRow("number") << 2024 << 2024 << "" << 2 << "" << "" << "" << ""
                                << QStringList{"이영희 2024-03-03 감사헌금 30000", "이영희 2024-04-07 주일헌금 20000"};
        // Member 9 also holds the office 집사, but belongs to CH002, so only member 1 is left.
        QTest::newRow("office") << 2024 << 2024 << "" << 0 << "집사" << "" << "" << ""
                                << QStringList{"김철수 2024-03-03 주일헌금 15000"};
        // The district and the department must both match. Members 1 and 3 qualify, and member 2
        // is in neither.
        QTest::newRow("district and department")
            << 2023 << 2024 << "" << 0 << "" << "1교구" << "" << "청년부"
            << QStringList{"김민수 2023-12-31 주일헌금 700", "김철수 2024-03-03 주일헌금 15000"};
        QTest::newRow("area") << 2023 << 2024 << "" << 0 << "" << "" << "4구역" << ""
                              << QStringList{"김민수 2023-12-31 주일헌금 700"};
        // Member 1 gave no 감사헌금, so the kind and the number together match nothing, and the result
        // is an empty list rather than an error.
        QTest::newRow("filters that exclude each other") << 2024 << 2024 << "감사헌금" << 1 << "" << "" << ""
                                                         << "" << QStringList{};
    }
    // The rows are compared as joined text in the order read returns them, so a change to the sort
    // order fails this test even when the sums are right.
    void query()
    {
        QFETCH(QStringList, rows);
        members();
        const OfferingChart::Filter f = fetchedFilter();
        QStringList got;
        for (const auto& r : OfferingChart::read(t->dm(), f))
            got << QStringLiteral("%1 %2 %3 %4").arg(r.name, r.day.toString(Qt::ISODate), r.kind).arg(r.sum);
        QCOMPARE(got, rows);
    }

    // The chart reads sums per day and kind from the database: the same chart
    // as from the rows per giver, for every filter.
    void dayTotalsDrawTheSameChart_data() { query_data(); }
    // readDayTotals sums in the database per day and kind and leaves the name empty. Built into a
    // chart, these totals must give the same categories, series names and values as the rows per
    // giver. The test runs on every row of query_data.
    void dayTotalsDrawTheSameChart()
    {
        members();
        const OfferingChart::Filter f = fetchedFilter();
        const ChartData expected = OfferingChart::chart(OfferingChart::read(t->dm(), f));
        const std::vector<OfferingChart::Row> totals = OfferingChart::readDayTotals(t->dm(), f);
        for (const auto& r : totals) QVERIFY(r.name.isEmpty());
        const ChartData got = OfferingChart::chart(totals);
        QCOMPARE(got.categories, expected.categories);
        QCOMPARE(got.series.size(), expected.series.size());
        for (int i = 0; i < got.series.size(); ++i) {
            QCOMPARE(got.series.at(i).name, expected.series.at(i).name);
            QCOMPARE(got.series.at(i).values, expected.series.at(i).values);
        }
    }

    // One series per kind over the days, as the year chart has; the givers of
    // one day and kind add up.
    void chartGroupsByDayAndKind()
    {
        // Givers a and c share 2024-03-03 and 주일헌금, so they add up to 20000. Series follow the
        // order of the kind names, and days follow date order.
        const ChartData data = OfferingChart::chart({{"a", QDate(2024, 3, 3), "주일헌금", 15000},
                                                     {"c", QDate(2024, 3, 3), "주일헌금", 5000},
                                                     {"b", QDate(2024, 3, 3), "감사헌금", 30000},
                                                     {"b", QDate(2024, 4, 7), "주일헌금", 20000}});
        QCOMPARE(data.categories, (QStringList{"2024-03-03", "2024-04-07"}));
        QCOMPARE(data.series.size(), 2);
        QCOMPARE(data.series.at(0).name, QStringLiteral("감사헌금"));
        // A day without gifts of a kind gets an empty slot, not 0, so no zero bar or slice is
        // drawn for it.
        QCOMPARE(data.series.at(0).values, (QVector<std::optional<double>>{30000.0, std::nullopt}));
        QCOMPARE(data.series.at(1).name, QStringLiteral("주일헌금"));
        QCOMPARE(data.series.at(1).values, (QVector<std::optional<double>>{20000.0, 20000.0}));
        // An empty list of rows gives empty chart data.
        QVERIFY(OfferingChart::chart({}).isEmpty());
    }

    // --- the window ----------------------------------------------------------------------------

    void showFillsTheListsAndSearchDrawsThePie()
    {
        // The code rows and kinds added here are what fill the boxes when the window is shown.
        members();
        code(8, "집사");
        code(8, "권사");
        code(12, "1교구");
        code(10, "청년부");
        Fixture::kind(kChurch, QStringLiteral("주일헌금"));
        Fixture::kind(kChurch, QStringLiteral("감사헌금"));
        TFrmContriPrint w(**t);
        QCOMPARE(w.windowTitle(), QStringLiteral("헌금통계 조회 및 출력"));
        w.show();
        // In the test context both year boxes start at 2024, which matches the offerings of
        // members().
        QCOMPARE(child<QSpinBox>(&w, "SpinEdit1")->value(), 2024);
        QCOMPARE(child<QSpinBox>(&w, "SpinEdit2")->value(), 2024);
        auto* offices = child<QComboBox>(&w, "ComboBox1");
        // The box holds two items, one per office code row, while it shows the all-offices text.
        // That text is why filterText treats the initial entry as no filter.
        QCOMPARE(offices->count(), 2);
        QCOMPARE(offices->currentText(), QStringLiteral("모든직분"));
        QCOMPARE(child<QComboBox>(&w, "ComboBox4")->currentText(), QStringLiteral("모든헌금"));
        // The two kind rows added above fill the kind box.
        QCOMPARE(child<QComboBox>(&w, "ComboBox4")->count(), 2);
        QCOMPARE(child<QComboBox>(&w, "ComboBox2")->currentText(), QStringLiteral("모든교구"));
        QCOMPARE(child<QComboBox>(&w, "ComboBox3")->currentText(), QStringLiteral("모든부서"));

        // BitBtn1 searches with the current boxes. Valid input shows no message, and a pie is the
        // first diagram.
        WindowDriver::click(&w, "BitBtn1");
        QVERIFY(t->messages->shown.isEmpty());
        QCOMPARE(w.chart()->diagramType(), DiagramType::Pie);
        // A slice per day and kind; the legend names both.
        QPieSeries* slices = pie(w);
        QVERIFY(slices);
        QCOMPARE(slices->count(), 3);
        // The slices follow day, then kind. Their shares of the 65000 total are 30000 → 46.2%,
        // 15000 → 23.1% and 20000 → 30.8%. Each label shows the amount with thousands separators
        // and the share with one decimal.
        QCOMPARE(slices->slices().at(0)->value(), 30000.0);
        QCOMPARE(slices->slices().at(0)->label(), QStringLiteral("30,000 | 46.2%"));
        QCOMPARE(slices->slices().at(1)->label(), QStringLiteral("15,000 | 23.1%"));
        QCOMPARE(slices->slices().at(2)->label(), QStringLiteral("20,000 | 30.8%"));
        QStringList legend;
        for (QLegendMarker* marker : w.chart()->chart()->legend()->markers()) legend << marker->label();
        QCOMPARE(legend, (QStringList{"2024-03-03 감사헌금", "2024-03-03 주일헌금", "2024-04-07 주일헌금"}));
        QCOMPARE(w.chart()->chart()->legend()->alignment(), Qt::AlignLeft);
        // The wait lets the chart finish its layout before the picture is taken.
        QTest::qWait(50);
        WindowDriver::shot(&w, QStringLiteral("contriprint"));

        // Columns: one set per kind over the days.
        w.chart()->selector()->setCurrentIndex(w.chart()->selector()->findText(QStringLiteral("막대")));
        // Picking 막대 in the selector redraws the chart as one bar series with one set per kind.
        // The 주일헌금 set holds 15000 for the first day and 20000 for the second.
        auto* bars = qobject_cast<QBarSeries*>(w.chart()->chart()->series().value(0));
        QVERIFY(bars);
        QCOMPARE(bars->count(), 2);
        QCOMPARE(bars->barSets().at(0)->label(), QStringLiteral("감사헌금"));
        QCOMPARE(bars->barSets().at(1)->label(), QStringLiteral("주일헌금"));
        QCOMPARE(bars->barSets().at(1)->at(0), 15000.0);
        QCOMPARE(bars->barSets().at(1)->at(1), 20000.0);
        // The diagram goes back to a pie so that pie(w) finds a pie series after the next search.
        w.chart()->setDiagramType(DiagramType::Pie);

        // A picked office narrows to its members; the selector offers other diagrams.
        offices->setCurrentIndex(offices->findText(QStringLiteral("집사")));
        // With 집사 picked, only member 1 counts, so the single slice is 15000.
        WindowDriver::click(&w, "BitBtn1");
        QCOMPARE(pie(w)->count(), 1);
        QCOMPARE(pie(w)->slices().at(0)->value(), 15000.0);
        w.chart()->selector()->setCurrentIndex(w.chart()->selector()->findText(QStringLiteral("막대")));
        // 막대 in the selector corresponds to DiagramType::Column.
        QCOMPARE(w.chart()->diagramType(), DiagramType::Column);
    }

    // Pictures of the chart with several kinds, as a pie and in columns, when
    // QUORINEL_SHOT_DIR names a folder.
    void severalKindsPictured()
    {
        // Adds 16 day-and-kind cells on top of members(), but skips each cell where d + k is 0, 3
        // or 6. Even days go to member 1 and odd days to member 2. The amount is 10000·(k+1) +
        // 2500·d, so d = 1, k = 1 gives 22500.
        members();
        const char* kinds[] = {"주일헌금", "십일조", "감사헌금", "선교헌금"};
        const char* days[] = {"2024-03-03", "2024-03-10", "2024-03-17", "2024-03-24"};
        for (int d = 0; d < 4; ++d)
            for (int k = 0; k < 4; ++k)
                if ((d + k) % 3 != 0)
                    give(1 + d % 2, d % 2 ? "이영희" : "김철수", days[d], kinds[k], 10000.0 * (k + 1) + 2500 * d);
        TFrmContriPrint w(**t);
        // The window is enlarged so that four series fit in the pictures.
        w.resize(1100, 700);
        w.show();
        WindowDriver::click(&w, "BitBtn1");
        // All four kinds show up: each one appears on some day that is not skipped.
        QCOMPARE(w.chart()->data().series.size(), 4);
        QTest::qWait(100);
        WindowDriver::shot(&w, QStringLiteral("offering-chart-pie"));
        w.chart()->selector()->setCurrentIndex(w.chart()->selector()->findText(QStringLiteral("막대")));
        QTest::qWait(100);
        WindowDriver::shot(&w, QStringLiteral("offering-chart-columns"));
    }

    // A first year after the last year stops the search with a warning and leaves the chart empty.
    void yearsInWrongOrderStop()
    {
        members();
        TFrmContriPrint w(**t);
        w.show();
        child<QSpinBox>(&w, "SpinEdit1")->setValue(2025);
        WindowDriver::click(&w, "BitBtn1");
        QCOMPARE(t->messages->texts(), QStringList{QStringLiteral("검색기간을 정확하게 입력하십시요")});
        QCOMPARE(t->messages->shown.last().icon, MsgIcon::Warning);
        QVERIFY(w.chart()->data().isEmpty());
    }

    // A name without a number warns, then searches with no number filter at all. The pie therefore
    // covers every member's 2024 gifts: 30000 + 15000 + 20000 = 65000.
    void nameWithoutNumberWarnsAndCoversEveryMember()
    {
        members();
        TFrmContriPrint w(**t);
        w.show();
        child<QLineEdit>(&w, "Edit2")->setText(QStringLiteral("김철수"));
        WindowDriver::click(&w, "BitBtn1");
        QCOMPARE(t->messages->texts(),
                 QStringList{QStringLiteral("교인번호를 입력하세요. 모르는 경우는 성명을 입력하고 ENTER를 치십시요.")});
        QCOMPARE(pie(w)->count(), 3);
        QCOMPARE(pie(w)->sum(), 65000.0);
    }

    // " 김" matches two members of kChurch. The handler checks the list, picks row 1 and accepts
    // it, which fills the number and name boxes.
    void namePickFillsNumberAndName()
    {
        members();
        TFrmContriPrint w(**t);
        w.show();
        auto* name = child<QLineEdit>(&w, "Edit2");
        name->setText(QStringLiteral(" 김"));
        // The handler must be armed before Edit2Enter, because the pick list runs modally inside
        // that call. seen becomes true once the handler has run.
        auto seen = WindowDriver::whenModal<TSearchedList>([](TSearchedList* list) {
            QCOMPARE(list->dataGrid()->model()->rowCount(), 2);  // 김민수, 김철수 of this church
            list->dataGrid()->setCurrentIndex(list->dataGrid()->model()->index(1, 0));
            list->accept();
        });
        w.Edit2Enter();
        QVERIFY(*seen);
        QCOMPARE(name->text(), QStringLiteral("김철수"));
        QCOMPARE(child<QLineEdit>(&w, "Edit1")->text(), QStringLiteral("1"));
        WindowDriver::click(&w, "BitBtn1");
        QVERIFY(t->messages->shown.isEmpty());
        // The search now uses number 1, so only member 1's 15000 counts.
        QCOMPARE(pie(w)->sum(), 15000.0);

        name->setText(QStringLiteral("없는사람"));
        // Return in the name box runs the same name search. With no match, it shows the
        // not-registered message.
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(t->messages->texts(), QStringList{QStringLiteral("등록된 교인이 아닙니다.\n교인등록을 해주시기 바랍니다.")});
    }

    // The window is never shown. The number box's input rules alone drop the letter, so "12a"
    // keeps only "12".
    void numberBoxTakesOnlyDigits()
    {
        TFrmContriPrint w(**t);
        auto* number = child<QLineEdit>(&w, "Edit1");
        QTest::keyClicks(number, QStringLiteral("12a"));
        QCOMPARE(number->text(), QStringLiteral("12"));
    }

    // The same screen opens application-modal from the menu and non-modal from the navigation bar.
    // Each time it is destroyed once it closes.
    void mainWindowOpensModalFromTheMenuAndOwnedFromTheBar()
    {
        TCash_Input main(**t);
        QAction* menu = main.menuAction(QStringLiteral("헌금통계및확인표"));
        QAction* nav = main.navAction(QStringLiteral("헌금통계및확인표"));
        QVERIFY(menu && menu->isEnabled());
        QVERIFY(nav && nav->isEnabled());
        menu->trigger();
        QPointer<QWidget> first = main.screenInstance(QStringLiteral("TFrmContriPrint"));
        QVERIFY(first && first->isVisible());
        QCOMPARE(first->windowModality(), Qt::ApplicationModal);
        WindowDriver::click(first, "BitBtn3");
        // The QPointer clears only when the widget is destroyed. QTRY_VERIFY processes events
        // while it waits, so that destruction can happen.
        QTRY_VERIFY(!first);
        nav->trigger();
        QPointer<QWidget> second = main.screenInstance(QStringLiteral("TFrmContriPrint"));
        QVERIFY(second && second->isVisible());
        QCOMPARE(second->windowModality(), Qt::NonModal);
        second->close();
        QTRY_VERIFY(!second);
    }
};

// QTEST_MAIN creates the application object that the windows and charts need.
QTEST_MAIN(TestContriPrint)
#include "tst_contriprint.moc"
