// The offering charts: the weekly totals of a range, the kinds by month and
// the months by kind of a year, read from the database, turned into chart
// data, drawn by the two windows and printed; and the way the main window
// opens them.
#include <QAction>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPointer>
#include <QPrinter>
#include <QStackedBarSeries>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>

#include "TestSupport.h"
#include "WindowDriver.h"
#include "shell/Cash.h"
#include "statistics/PeriodGraphs.h"
#include "statistics/Unit_CashWeek.h"
#include "statistics/Unit_CashYear.h"
#include "widgets/ChartPanel.h"
#include "widgets/ChartPrint.h"

namespace {

// The church code the login and every fixture row use; CH002 rows check the church filter.
const QString kChurch = QStringLiteral("CH001");
using Values = QVector<std::optional<double>>;

// Records one offering for a fixed member, with an ISO date and a UTF-8 kind name.
void give(const char* day, const char* kind, double cash, const QString& church = kChurch)
{
    Fixture::offering(church, 1, QStringLiteral("홍길동"), QString::fromLatin1(day), QString::fromUtf8(kind), cash);
}

// Returns the points of one series when it is a line series. It returns an empty list when the
// series is bars or the index is past the end, because value() then yields null.
QList<QPointF> points(ChartPanel* chart, int series = 0)
{
    auto* line = qobject_cast<QLineSeries*>(chart->chart()->series().value(series));
    return line ? line->points() : QList<QPointF>{};
}

// Sends the activation event straight to the window so that its activation handling runs without
// depending on the window system giving focus.
void activate(QWidget* w)
{
    QEvent event(QEvent::WindowActivate);
    QCoreApplication::sendEvent(w, &event);
}

}  // namespace

// init gives each test function empty tables and a fresh login for kChurch; cleanup drops the
// context.
class TestGraphs : public QObject {
    Q_OBJECT
    std::unique_ptr<TestContext> t;

private slots:
    void initTestCase() { WindowDriver::useProgramFonts(); }
    void init() { t = emptyTablesAndLogin(kChurch); }
    void cleanup() { t.reset(); }

    // --- the figures ---------------------------------------------------------------------------

    void weeklyTotalsGroupEqualWeekNumbersOfBothYears()
    {
        // The flag marks 건축헌금 as separately managed, yet its 200 still counts in week 1 below.
        Fixture::kind(kChurch, QStringLiteral("건축헌금"), true);
        give("2023-01-01", "주일헌금", 100);   // Sunday: week 1 of 2023
        give("2024-01-06", "주일헌금", 50);    // Saturday: week 0 of 2024
        give("2024-01-07", "건축헌금", 200);   // Sunday: week 1 of 2024, separately managed
        give("2024-01-10", "주일헌금", 7);     // after the range
        give("2024-01-07", "주일헌금", 9, QStringLiteral("CH002"));
        // The range ends on 2024-01-09, so the 7 given on the 10th is left out. Rows group on the
        // week number alone, so week 1 joins 2023's 100 and 2024's 200 into 300, and week 0 holds
        // 50. Rows come in ascending week order.
        const auto rows = PeriodGraphs::readWeeklyTotals(t->dm(), QDate(2023, 1, 1), QDate(2024, 1, 9));
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[0].week, 0);
        QCOMPARE(rows[0].total, 50.0);
        QCOMPARE(rows[1].week, 1);
        QCOMPARE(rows[1].total, 300.0);

        // Each week number becomes a text category, and a single series named 합계 carries the
        // totals in the same order.
        const ChartData data = PeriodGraphs::weeklyChart(rows);
        QCOMPARE(data.categories, (QStringList{"0", "1"}));
        QCOMPARE(data.series.size(), 1);
        QCOMPARE(data.series[0].name, QStringLiteral("합계"));
        QCOMPARE(data.series[0].values, (Values{50.0, 300.0}));
        // No rows give empty chart data.
        QVERIFY(PeriodGraphs::weeklyChart({}).isEmpty());
    }

    void yearFiguresByKindAndByMonth()
    {
        give("2023-03-05", "감사헌금", 30000);
        give("2023-03-19", "감사헌금", 20000);  // only in March
        give("2023-01-01", "주일헌금", 1000);
        give("2023-12-31", "주일헌금", 3000);
        give("2022-12-31", "주일헌금", 5);     // other years
        give("2024-01-01", "주일헌금", 5);
        give("2023-03-05", "감사헌금", 9, QStringLiteral("CH002"));

        // Only CH001 offerings dated in 2023 count. months is zero-based, so March is index 2.
        const auto kinds = PeriodGraphs::readKindsByMonth(t->dm(), 2023);
        QCOMPARE(kinds.size(), size_t(2));
        QCOMPARE(kinds[0].kind, QStringLiteral("감사헌금"));
        // 30,000 + 20,000 = 50,000 for March.
        QCOMPARE(kinds[0].months[2], 50000.0);
        QCOMPARE(kinds[0].total, 50000.0);
        QCOMPARE(kinds[1].months[0], 1000.0);
        QCOMPARE(kinds[1].months[11], 3000.0);
        QCOMPARE(kinds[1].total, 4000.0);

        // The upper chart: a kind with offerings in one month has one non-zero segment.
        const ChartData upper = PeriodGraphs::kindsByMonthChart(kinds);
        // The kinds are the categories and the twelve months are series named 1월 to 12월, so each
        // kind's column stacks its months.
        QCOMPARE(upper.categories, (QStringList{"감사헌금", "주일헌금"}));
        QCOMPARE(upper.series.size(), 12);
        QCOMPARE(upper.series[0].name, QStringLiteral("1월"));
        QCOMPARE(upper.series[11].name, QStringLiteral("12월"));
        int nonZero = 0;
        // valueOr0(m, 0) reads month series m at the first kind, with missing values counting as
        // 0.
        for (int m = 0; m < 12; ++m) nonZero += upper.valueOr0(m, 0) != 0;
        QCOMPARE(nonZero, 1);
        QCOMPARE(upper.valueOr0(2, 0), 50000.0);

        // The lower chart: that kind has a point only at its month.
        const auto months = PeriodGraphs::readMonthsByKind(t->dm(), 2023);
        // One row per month that has any offering: January, March and December of 2023.
        QCOMPARE(months.size(), size_t(3));
        QCOMPARE(months[0].month, 1);
        const ChartData lower = PeriodGraphs::monthsByKindChart(months);
        // The categories are only those months. Each kind is a series, and a month without its
        // offerings is nullopt rather than 0, so the line has no point there.
        QCOMPARE(lower.categories, (QStringList{"1", "3", "12"}));
        QCOMPARE(lower.series.size(), 2);
        QCOMPARE(lower.series[0].name, QStringLiteral("감사헌금"));
        QCOMPARE(lower.series[0].values, (Values{std::nullopt, 50000.0, std::nullopt}));
        QCOMPARE(lower.series[1].values, (Values{1000.0, std::nullopt, 3000.0}));
    }

    // --- the period window ---------------------------------------------------------------------

    void weekWindowChartsTheRange()
    {
        give("2024-05-05", "주일헌금", 120000);
        give("2024-05-12", "주일헌금", 80000);
        give("2024-05-12", "감사헌금", 5000);
        TCashWeek w(**t);
        QCOMPARE(w.windowTitle(), QStringLiteral("CashWeek"));
        // The window is built at a fixed size.
        QCOMPARE(w.size(), QSize(827, 407));
        auto* from = WindowDriver::child<QDateEdit>(&w, "DateTimePicker1");
        auto* to = WindowDriver::child<QDateEdit>(&w, "DateTimePicker2");
        // Both pickers start on 2024-05-12, so only that day is charted until the start moves.
        QCOMPARE(from->date(), QDate(2024, 5, 12));
        QCOMPARE(to->date(), QDate(2024, 5, 12));
        QCOMPARE(WindowDriver::child<QPushButton>(&w, "OKBtn")->text(), QStringLiteral("확 인"));
        QVERIFY(WindowDriver::child<QPushButton>(&w, "OKBtn")->isDefault());
        w.show();
        from->setDate(QDate(2024, 5, 1));
        WindowDriver::click(&w, "OKBtn");

        ChartPanel* chart = w.chart();
        QCOMPARE(chart->chart()->title(), QStringLiteral("주차별 합계 현황"));
        QCOMPARE(chart->diagramType(), DiagramType::Line);
        // Two weeks hold offerings: 18 and 19 of 2024.
        QCOMPARE(chart->data().categories, (QStringList{"18", "19"}));
        // A point's x is the category index, not the week number. 85,000 is 80,000 + 5,000 of two
        // kinds in one week.
        QCOMPARE(points(chart), (QList<QPointF>{{0, 120000}, {1, 85000}}));
        auto* line = qobject_cast<QLineSeries*>(chart->chart()->series().at(0));
        QCOMPARE(line->name(), QStringLiteral("합계"));
        QCOMPARE(line->pen().width(), 5);
        // The point captions use thousands separators.
        QCOMPARE(chart->captionTexts(), (QStringList{"120,000", "85,000"}));
        QVERIFY(chart->chart()->legend()->isVisible());
        QTest::qWait(50);  // the chart lays itself out on the event loop
        WindowDriver::shot(&w, QStringLiteral("cashweek"));

        // The user's diagram type: columns over the same rows.
        chart->selector()->setCurrentIndex(chart->selector()->findText(QStringLiteral("막대")));
        // Choosing 막대 in the selector redraws the same data as a bar series. The type is set back
        // to Line so that later reads find line points.
        QVERIFY(qobject_cast<QBarSeries*>(chart->chart()->series().value(0)));
        chart->setDiagramType(DiagramType::Line);

        // A range without offerings empties the chart.
        from->setDate(QDate(2024, 1, 1));
        // January 2024 has no offerings.
        to->setDate(QDate(2024, 1, 31));
        WindowDriver::click(&w, "OKBtn");
        // An empty result clears both the series and the stored data.
        QVERIFY(chart->chart()->series().isEmpty());
        QVERIFY(chart->data().isEmpty());
    }

    void failingQueryKeepsTheChart()
    {
        // One offering on the pickers' initial day gives a single point before the query is
        // broken.
        give("2024-05-12", "주일헌금", 1000);
        TCashWeek w(**t);
        w.show();
        WindowDriver::click(&w, "OKBtn");
        QCOMPARE(points(w.chart()).size(), 1);
        // Renaming the table makes the next query fail.
        TestDatabase::instance().exec(QStringLiteral("RENAME TABLE CONTRIBUTION TO CONTRIBUTION_away"));
        WindowDriver::click(&w, "OKBtn");
        // The table is renamed back straight after the click, so later tests find it.
        TestDatabase::instance().exec(QStringLiteral("RENAME TABLE CONTRIBUTION_away TO CONTRIBUTION"));
        // The failure shows one error message and leaves the earlier point in the chart.
        QCOMPARE(t->messages->shown.size(), 1);
        QCOMPARE(t->messages->shown.last().icon, MsgIcon::Error);
        QCOMPARE(points(w.chart()).size(), 1);
    }

    // --- the year window -----------------------------------------------------------------------

    void yearWindowStepsYearsAndGoesBackOnActivation()
    {
        // The context clock is fixed at 2025-06-01, and activation puts that year in the box.
        t->fixedNow = QDateTime(QDate(2025, 6, 1), QTime(9, 0));
        give("2023-03-05", "감사헌금", 50000);
        give("2023-01-01", "주일헌금", 1000);
        give("2025-02-02", "주일헌금", 7);
        TCashYear w(**t);
        QCOMPARE(w.windowTitle(), QStringLiteral("년간 헌금 통계"));
        QCOMPARE(w.size(), QSize(827, 719));
        auto* yearBox = WindowDriver::child<QLineEdit>(&w, "YearBox");
        auto* panel = WindowDriver::child<QLabel>(&w, "Panel19");
        // The year box is read-only, so it changes only through the spin buttons and activation.
        QVERIFY(yearBox->isReadOnly());
        w.show();
        QTest::qWait(50);
        // Activation happens after the window has shown and the event loop has run.
        activate(&w);
        QCOMPARE(yearBox->text(), QStringLiteral("2025"));
        QCOMPARE(panel->text(), QStringLiteral("2025년 헌금 통계"));

        // Two steps down go from 2025 to 2023. The panel title keeps 2025 until OK applies the
        // year.
        WindowDriver::child<QToolButton>(&w, "SpinButton1Down")->click();
        WindowDriver::child<QToolButton>(&w, "SpinButton1Down")->click();
        QCOMPARE(yearBox->text(), QStringLiteral("2023"));
        QCOMPARE(panel->text(), QStringLiteral("2025년 헌금 통계"));  // until 확인
        WindowDriver::click(&w, "OKBtn");
        QCOMPARE(panel->text(), QStringLiteral("2023년 헌금 통계"));

        ChartPanel* upper = w.kindsChart();
        QCOMPARE(upper->chart()->title(), QStringLiteral("헌금종류별 금액 현황"));
        // The upper chart is a stacked column with twelve bar sets, one per month. Set 2, 3월,
        // holds 50,000 for category 0, 감사헌금.
        QCOMPARE(upper->diagramType(), DiagramType::StackedColumn);
        auto* stacked = qobject_cast<QStackedBarSeries*>(upper->chart()->series().value(0));
        QVERIFY(stacked);
        QCOMPARE(stacked->count(), 12);
        QCOMPARE(stacked->barSets().at(2)->label(), QStringLiteral("3월"));
        QCOMPARE(stacked->barSets().at(2)->at(0), 50000.0);
        QCOMPARE(upper->data().categories, (QStringList{"감사헌금", "주일헌금"}));
        ChartPanel* lower = w.monthsChart();
        QCOMPARE(lower->diagramType(), DiagramType::Line);
        // The 2023 months with offerings are January and March; the 2025 offering is outside the
        // year.
        QCOMPARE(lower->data().categories, (QStringList{"1", "3"}));
        // 감사헌금's only point is at index 1, the category "3". 주일헌금's point is at index 0, the
        // category "1".
        QCOMPARE(points(lower, 0), (QList<QPointF>{{1, 50000}}));  // 감사헌금 only in March
        QCOMPARE(points(lower, 1), (QList<QPointF>{{0, 1000}}));
        QTest::qWait(50);
        WindowDriver::shot(&w, QStringLiteral("cashyear"));

        // Back to this window: the year goes back, the charts stay on 2023.
        activate(&w);
        // Activation brings the box and title back to the clock's year, while the charts keep the
        // 2023 data.
        QCOMPARE(yearBox->text(), QStringLiteral("2025"));
        QCOMPARE(panel->text(), QStringLiteral("2025년 헌금 통계"));
        QCOMPARE(upper->data().categories, (QStringList{"감사헌금", "주일헌금"}));

        // A step up from 2025 gives 2026, and selectedYear follows the box without pressing OK.
        WindowDriver::child<QToolButton>(&w, "SpinButton1Up")->click();
        QCOMPARE(yearBox->text(), QStringLiteral("2026"));
        QCOMPARE(w.selectedYear(), 2026);
    }

    // The upper chart's selector model disables the line (선) and pie (원) entries and keeps 막대
    // enabled. The lower chart's selector stays visible.
    void upperChartRefusesLinesAndPies()
    {
        TCashYear w(**t);
        auto* model = qobject_cast<QStandardItemModel*>(w.kindsChart()->selector()->model());
        QVERIFY(model);
        const QComboBox* selector = w.kindsChart()->selector();
        QVERIFY(!model->item(selector->findText(QStringLiteral("선")))->isEnabled());
        QVERIFY(!model->item(selector->findText(QStringLiteral("원")))->isEnabled());
        QVERIFY(model->item(selector->findText(QStringLiteral("막대")))->isEnabled());
        QVERIFY(w.monthsChart()->selector()->isVisibleTo(&w));
    }

    // --- printing ------------------------------------------------------------------------------

    void printedChartsCarryTheTitle()
    {
        give("2024-03-05", "감사헌금", 50000);
        TCashYear w(**t);  // never shown: the charts are laid out for the page
        // OK loads the charts for the year in the box.
        WindowDriver::click(&w, "OKBtn");
        // When QUORINEL_SHOT_DIR is set, the PDF is kept there; otherwise it goes to the test's
        // own directory.
        const QString path = qEnvironmentVariableIsSet("QUORINEL_SHOT_DIR") ? qEnvironmentVariable("QUORINEL_SHOT_DIR") + QStringLiteral("/charts.pdf") : t->dir->filePath(QStringLiteral("charts.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageOrientation(QPageLayout::Landscape);
        // Both charts and the title are printed in landscape to the PDF.
        printCharts(printer, QStringLiteral("2024년 헌금 통계"), {w.kindsChart(), w.monthsChart()});
        QVERIFY(QFileInfo(path).size() > 10000);  // the chart images are on the page
        // The PDF writer's space glyph comes back as a control character: compare letters and digits.
        QString letters;
        for (QChar c : pdfText(path))
            if (c.isLetterOrNumber()) letters += c;
        // On failure the collected letters are printed with the message.
        QVERIFY2(letters.contains(QStringLiteral("2024년헌금통계")), qPrintable(letters));
    }

    // --- the main window -----------------------------------------------------------------------

    void mainWindowOpensModalWindowsThatFreeThemselves_data()
    {
        // Each window is opened once from the menu and once from the navigation bar.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("nav");
        QTest::addColumn<QString>("className");
        QTest::newRow("menu week") << "기간별 통계" << false << "TCashWeek";
        QTest::newRow("nav week") << "주간통계그래프" << true << "TCashWeek";
        QTest::newRow("menu year") << "년별 통계" << false << "TCashYear";
        QTest::newRow("nav year") << "년간통계그래프" << true << "TCashYear";
    }
    void mainWindowOpensModalWindowsThatFreeThemselves()
    {
        QFETCH(QString, caption);
        QFETCH(bool, nav);
        QFETCH(QString, className);
        TCash_Input main(**t);
        QAction* item = nav ? main.navAction(caption) : main.menuAction(caption);
        QVERIFY(item && item->isEnabled());
        QPointer<QDialog> opened;
        // The handler runs when a dialog of this type turns modal. It keeps a pointer to the
        // dialog, checks its class and closes it; seen tells whether the handler ran.
        auto seen = WindowDriver::whenModal<QDialog>([&](QDialog* d) {
            opened = d;
            QCOMPARE(QString::fromLatin1(d->metaObject()->className()), className);
            d->close();
        });
        item->trigger();
        QVERIFY(*seen);
        // QTRY_VERIFY runs the event loop until the closed dialog has been deleted and the
        // QPointer turns null.
        QTRY_VERIFY(!opened);
        // After that, the main window keeps no instance under the class name.
        QVERIFY(!main.screenInstance(className));
    }
};

QTEST_MAIN(TestGraphs)
#include "tst_graphs.moc"
