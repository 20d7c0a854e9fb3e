// The printed search lists: the plain list, the list grouped by kind and the
// grouped list in two columns, checked from their placements and their PDFs.
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include "PdfLayoutCheck.h"
#include "TestSupport.h"
#include "WindowDriver.h"
#include "shell/Cash.h"
#include "shell/Startup.h"
#include "queries/Print_SearchCash.h"
#include "queries/SortedQueries.h"

namespace {

// Church code that every test logs in with and that the fixtures use; rows built by offerings()
// carry no church column at all.
const QString kChurch = QStringLiteral("CH001");
// Converts pdftotext's points to millimetres: 72 points per inch over 25.4 mm per inch, about
// 2.835 points per mm.
constexpr double kPointsPerMm = 72.0 / 25.4;

// Builds an in-memory result with five columns in a fixed order: giver name, day, kind, amount and
// total amount. Every row passed in must follow that order, as row() produces it.
ReportData offerings(const QList<QVariantList>& rows)
{
    // The amount column is later chosen by one of these names through setAmountColumn, so Cash and
    // TotalCash must keep exactly these spellings.
    ReportData data({"NAME", "ContriDay", "ContriName", "Cash", "TotalCash"});
    // Rows are added in the given order; the grouped lists rely on that order to decide where a
    // group starts.
    for (const QVariantList& r : rows) data.addRow(r);
    return data;
}

// One offering row. The day is parsed as an ISO date, so a malformed day gives an invalid QDate
// instead of a failure. The same cash goes into both Cash and TotalCash, so either amount column
// prints the same value.
QVariantList row(const char* name, const char* day, const char* kind, double cash)
{
    return {QString::fromUtf8(name), QDate::fromString(QString::fromLatin1(day), Qt::ISODate), QString::fromUtf8(kind),
            cash, cash};
}

// Removes every whitespace character, so text that the PDF extractor spaced or split differently
// still compares; for example "총금액 : 1,235" becomes "총금액:1,235".
QString squeezed(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }

// The PDF's lines with every blank removed.
QStringList pdfLines(const QString& path)
{
    QStringList out;
    // Lines that are blank after squeezing are dropped, so contains() checks see only lines that
    // hold text.
    for (const QString& line : pdfText(path).split(u'\n'))
        if (const QString s = squeezed(line); !s.isEmpty()) out << s;
    return out;
}

// Words of page 1 with their boxes in mm.
QList<QPair<QString, QRectF>> words(const QString& pdf)
{
    // Runs pdftotext with bounding boxes for page 1 only and writes its XHTML to standard output.
    // It waits at most 60 seconds; if the tool is absent or too slow the output is empty, the list
    // comes back empty, and later box checks fail.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    p.waitForFinished(60000);
    QXmlStreamReader xml(p.readAllStandardOutput());
    QList<QPair<QString, QRectF>> out;
    while (!xml.atEnd()) {
        // Only word elements carry a box; page, flow and every other token are skipped.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"word") continue;
        const auto a = xml.attributes();
        // Corners are in points from the page's top-left corner. Dividing by kPointsPerMm gives
        // millimetres from the page edge, not from the printable area; for example an xMax of
        // 494.6 pt is about 174.5 mm.
        const QRectF box(QPointF(a.value("xMin").toDouble(), a.value("yMin").toDouble()) / kPointsPerMm,
                         QPointF(a.value("xMax").toDouble(), a.value("yMax").toDouble()) / kPointsPerMm);
        // readElementText consumes everything up to the word's end element, so the loop continues
        // after this word.
        out.append({xml.readElementText(), box});
    }
    return out;
}

// Returns the box of the first word whose text is exactly equal. A word that is not found gives a
// null QRectF, and its isValid() is false, which the title check uses to fail on absence.
QRectF wordBox(const QList<QPair<QString, QRectF>>& all, const QString& word)
{
    for (const auto& w : all)
        if (w.first == word) return w.second;
    return {};
}

// Counts the placements of one band role across all pages. This lets tests prove, for example,
// that an empty result still places exactly one summary band.
int countOf(const ReportRenderer& r, ReportBandRole role)
{
    int n = 0;
    for (int p = 0; p < r.pageCount(); ++p)
        for (const auto& placement : r.placements(p)) n += placement.role == role;
    return n;
}

}  // namespace

class TestSearchCash : public QObject {
    Q_OBJECT

    std::unique_ptr<TestContext> t;
    // One temporary directory for the whole test object holds every PDF; it is removed when the
    // object is destroyed.
    QTemporaryDir dir;

    // Exports the layout's report to dir/name.pdf and returns that path. QVERIFY sits in a lambda
    // because on failure it returns from the enclosing function, and this function returns
    // QString. The failure is still recorded, and the path is returned either way.
    QString pdfOf(SearchListLayout& layout, const QString& name)
    {
        const QString path = dir.filePath(name + QStringLiteral(".pdf"));
        [&] { QVERIFY(layout.makeReport().exportPdf(path)); }();
        // When QUORINEL_SHOT_DIR is set, the first page of a second, separate render is saved as a
        // PNG next to the other screenshots for viewing.
        const QString shots = qEnvironmentVariable("QUORINEL_SHOT_DIR");
        if (!shots.isEmpty()) layout.makeReport().pageImage(0, 110).save(shots + u'/' + name + QStringLiteral(".png"));
        return path;
    }
    // The plain list filled as the kind-total search fills it.
    void fillAsKindTotals(TPrintSearchCash& l, const ReportData& rows)
    {
        l.setTitle(QStringLiteral("헌금종류별 기간별 총금액"));
        l.setPeriodLine(QStringLiteral("검색기간 : 2024-05-01 ~ 2024-05-31"));
        l.setSearchLine(QStringLiteral("검색어 : 전체헌금"));
        // InitDialog runs after the three text setters and before the column switches. The texts
        // survive it, but it switches every column back on, so switching columns off before it
        // would be undone.
        l.InitDialog();
        l.setColumnShown(SearchListColumn::Name, false);
        l.setColumnShown(SearchListColumn::Date, false);
        // The kind totals print the summed TotalCash column rather than the per-row Cash.
        l.setAmountColumn(QStringLiteral("TotalCash"));
        l.setRows(rows);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Program fonts are loaded once for the whole run; without an installed Korean font every
        // text check on the PDFs would fail.
        WindowDriver::useProgramFonts();
        QVERIFY(WindowDriver::koreanFontInstalled());
    }

    // Each test starts from emptied tables and a fresh login, so fixtures from one test never
    // reach the next.
    void init() { t = emptyTablesAndLogin(kChurch); }

    void plainListDefaults()
    {
        // Defaults are checked straight after construction, before InitDialog or any setter runs.
        TPrintSearchCash l(**t);
        QCOMPARE(l.layout().documentName, QStringLiteral("정렬방식 :"));
        QCOMPARE(l.layout().orientation, QPageLayout::Portrait);
        QCOMPARE(l.layout().margins, QMarginsF(10, 10, 10, 10));
        QCOMPARE(l.title(), QStringLiteral("헌금 목록"));
        QCOMPARE(l.periodLine(), QStringLiteral("검색어 : "));
        QCOMPARE(l.amountColumn(), QStringLiteral("TotalCash"));
        // Band heights are in millimetres; QCOMPARE compares doubles fuzzily, so these literals
        // need to match only within rounding.
        QCOMPARE(l.layout().title.height, 17.7);
        QCOMPARE(l.layout().columnHeader.height, 7.1);
        QCOMPARE(l.layout().detail.height, 7.4);
        QCOMPARE(l.layout().summary.height, 6.9);
        QCOMPARE(l.layout().pageFooter.height, 5.8);
    }

    void plainListPrintsLinesHeadingsAndRoundedAmounts()
    {
        TPrintSearchCash l(**t);
        l.setTitle(QStringLiteral("개인별 일자별 헌금액"));
        l.setPeriodLine(QStringLiteral("검색기간 : 2024-05-01 ~ 2024-05-31"));
        l.setSearchLine(QStringLiteral("검색어 : 김성도"));
        l.InitDialog();
        l.setAmountColumn(QStringLiteral("Cash"));
        // 1234.5 rounds to 1,235 and 0.4 rounds to 0, which prints as nothing: the second expected
        // line ends at the kind, with no amount. The sum, 1234.9, also prints as 1,235.
        l.setRows(offerings({row("김성도", "2024-05-05", "주일헌금", 1234.5), row("김성도", "2024-05-12", "감사헌금", 0.4)}));
        const QString pdf = pdfOf(l, QStringLiteral("searchlist-plain"));
        const QStringList lines = pdfLines(pdf);
        for (const char* expected : {"개인별일자별헌금액", "검색기간:2024-05-01~2024-05-31", "검색어:김성도",
                                     "성명헌금일자헌금종류금액", "김성도2024-05-05주일헌금1,235", "김성도2024-05-12감사헌금",
                                     "총금액:1,235"})
            QVERIFY2(lines.contains(QString::fromUtf8(expected)), qPrintable(lines.join(u'\n')));
        // Amounts end at 164.5 mm from the left of the printable area (10 mm margin).
        const auto all = words(pdf);
        // 164.5 mm inside the printable area plus the 10 mm left margin gives 174.5 mm from the
        // page edge, which is what words() measures; 1.5 mm of slack is allowed.
        QVERIFY(qAbs(wordBox(all, QStringLiteral("1,235")).right() - 174.5) < 1.5);
        // The title stands centred near 84 mm.
        const QRectF title = wordBox(all, QStringLiteral("개인별"));
        // An empty box from a word that is not found is invalid, so this also fails when the title
        // word is absent.
        QVERIFY2(title.isValid() && title.left() < 94 && title.left() > 60, qPrintable(QString::number(title.left())));
    }

    void switchedOffColumnKeepsItsHeading()
    {
        TPrintSearchCash l(**t);
        fillAsKindTotals(l, offerings({row("김성도", "2024-05-05", "주일헌금", 1000)}));
        QVERIFY(!l.columnShown(SearchListColumn::Name));
        // Name and Date are off, yet the heading row still prints all four headings; only the
        // cells of those columns stay empty.
        const QString text = squeezed(pdfText(pdfOf(l, QStringLiteral("searchlist-kindtotals"))));
        QVERIFY(text.contains(QStringLiteral("성명헌금일자헌금종류금액")));
        QVERIFY(text.contains(QStringLiteral("주일헌금1,000")));
        QVERIFY(!text.contains(QStringLiteral("김성도")));
        QVERIFY(!text.contains(QStringLiteral("2024-05-05")));
        // The next caller's preparation switches every column on again.
        l.InitDialog();
        // After InitDialog all five columns are on, including Sum, which fillAsKindTotals never
        // switched.
        for (auto c : {SearchListColumn::Name, SearchListColumn::Date, SearchListColumn::Kind, SearchListColumn::Amount,
                       SearchListColumn::Sum})
            QVERIFY(l.columnShown(c));
        // A second export shows that the re-enabled name and date cells print again.
        QVERIFY(squeezed(pdfText(pdfOf(l, QStringLiteral("again")))).contains(QStringLiteral("김성도2024-05-05")));
    }

    void emptyResultPrintsHeadingsAndEmptySum()
    {
        TPrintSearchCash l(**t);
        fillAsKindTotals(l, offerings({}));
        // With no rows the report is still one page, with headings, no detail band and one summary
        // whose total is empty ("총금액:" with nothing after it).
        const ReportRenderer r = l.makeReport();
        QCOMPARE(r.pageCount(), 1);
        QCOMPARE(countOf(r, ReportBandRole::Detail), 0);
        QCOMPARE(countOf(r, ReportBandRole::Summary), 1);
        const QStringList lines = pdfLines(pdfOf(l, QStringLiteral("empty")));
        QVERIFY(lines.contains(QStringLiteral("헌금종류별기간별총금액")));
        QVERIFY(lines.contains(QStringLiteral("성명헌금일자헌금종류금액")));
        QVERIFY2(lines.contains(QStringLiteral("총금액:")), qPrintable(lines.join(u'\n')));
    }

    void footerHasPrintDateAndPageNumbers()
    {
        TPrintSearchCash l(**t);
        l.InitDialog();
        QList<QVariantList> many;
        // Sixty identical rows of 1000 do not fit on one page; they take exactly two pages, and
        // the summary totals them to 60,000.
        for (int i = 0; i < 60; ++i) many << row("김성도", "2024-05-05", "주일헌금", 1000);
        l.setRows(offerings(many));
        const ReportRenderer r = l.makeReport();
        QCOMPARE(r.pageCount(), 2);
        const QString text = squeezed(pdfText(pdfOf(l, QStringLiteral("twopages"))));
        // The footer carries the print date, and each page carries its own page number.
        QVERIFY(text.contains(QStringLiteral("출력일자2024-05-12")));
        QVERIFY(text.contains(QStringLiteral("Page1")) && text.contains(QStringLiteral("Page2")));
        QVERIFY(text.contains(QStringLiteral("총금액:60,000")));
    }

    void groupedListCountsAndSumsPerKind()
    {
        TPrintSearchCash2 l(**t);
        l.setTitle(QStringLiteral("헌금종류별 금액(입력순)"));
        l.InitDialog();
        // After InitDialog the grouped list sums Cash, unlike the plain list, which defaults to
        // TotalCash.
        QCOMPARE(l.amountColumn(), QStringLiteral("Cash"));
        // The rows are already ordered by kind: two of one kind (3000 + 2000) and then one of the
        // other. This gives subtotals of 5,000 and 1,000 and a grand total of 3 rows and 6,000.
        l.setRows(offerings({row("김성도", "2024-05-05", "감사헌금", 3000), row("박성도", "2024-05-05", "감사헌금", 2000),
                             row("김성도", "2024-05-12", "주일헌금", 1000)}));
        const QStringList lines = pdfLines(pdfOf(l, QStringLiteral("searchlist-grouped")));
        const QString all = lines.join(u'\n');
        // The group header prints the kind alone on its own line.
        QVERIFY2(lines.indexOf(QStringLiteral("감사헌금")) >= 0, qPrintable(all));
        for (const char* expected : {"김성도2024-05-05감사헌금3,000", "건수:2건소계:5,000", "건수:1건소계:1,000",
                                     "총3건합계:6,000"})
            QVERIFY2(lines.contains(QString::fromUtf8(expected)), qPrintable(all));
    }

    void unorderedRowsRepeatTheGroupHead()
    {
        TPrintSearchCash2 l(**t);
        l.InitDialog();
        // The kinds alternate A, B, A. A group starts whenever the kind differs from the previous
        // row, so there are three headers and three footers and the first kind's header appears
        // twice. The grand total is 1 + 2 + 4 = 7.
        l.setRows(offerings({row("가", "2024-05-05", "감사헌금", 1), row("나", "2024-05-05", "주일헌금", 2),
                             row("다", "2024-05-05", "감사헌금", 4)}));
        const ReportRenderer r = l.makeReport();
        QCOMPARE(countOf(r, ReportBandRole::GroupHeader), 3);
        QCOMPARE(countOf(r, ReportBandRole::GroupFooter), 3);
        const QStringList lines = pdfLines(pdfOf(l, QStringLiteral("unordered")));
        QCOMPARE(lines.count(QStringLiteral("감사헌금")), 2);
        QVERIFY(lines.contains(QStringLiteral("총3건합계:7")));
    }

    // The rows of the query window's statement (church and period), read in its blocks.
    void groupedListPrintsTheRowsOfTheCallersStatement()
    {
        // Three offerings, of which only the first lies inside both the church and the searched
        // period: the second falls after the period, and the third belongs to CH002.
        Fixture::offering(kChurch, 1, QStringLiteral("김성도"), QStringLiteral("2024-05-05"), QStringLiteral("주일헌금"), 1000);
        Fixture::offering(kChurch, 1, QStringLiteral("김성도"), QStringLiteral("2024-06-05"), QStringLiteral("주일헌금"), 9);
        Fixture::offering(QStringLiteral("CH002"), 1, QStringLiteral("남의교회"), QStringLiteral("2024-05-05"),
                          QStringLiteral("주일헌금"), 5);
        TPrintSearchCash2 l(**t);
        l.InitDialog();
        // These are the same query objects the query window uses: this church's kind offerings
        // over the period, all kinds, ordered by kind, read in blocks.
        SortedQueries::OfferingBlocks blocks(
            t->dm(), SortedQueries::kindOfferings(kChurch, QDate(2024, 5, 1), QDate(2024, 5, 31), {},
                                                  SortedQueries::ListScope::AllKinds,
                                                  SortedQueries::EntryOrder::ByKind));
        // next(100) reads at most 100 rows, more than enough for the single match;
        // offeringReportRows maps them onto the report's columns.
        l.setRows(SortedQueries::offeringReportRows(blocks.next(100)));
        const ReportRenderer r = l.makeReport();
        // Only the one matching row reaches the report's data.
        QCOMPARE(r.data().rowCount(), 1);
        const QString text = squeezed(pdfText(pdfOf(l, QStringLiteral("query"))));
        QVERIFY(text.contains(QStringLiteral("김성도2024-05-05주일헌금1,000")));
        QVERIFY(text.contains(QStringLiteral("총1건합계:1,000")));
    }

    void twoColumnListFillsBothColumns()
    {
        TPrintSearchCash3 l(**t);
        l.setTitle(QStringLiteral("헌금종류별 금액(입력순)"));
        l.InitDialog();
        // After InitDialog this layout prints in two columns.
        QCOMPARE(l.layout().columns, 2);
        QList<QVariantList> many;
        // Fifty rows, 30 of one kind and 20 of the other. On a single page they run into the
        // second column, so detail bands sit at exactly two x positions and the column header is
        // placed once per column.
        for (int i = 0; i < 50; ++i) many << row("김성도", "2024-05-05", i < 30 ? "감사헌금" : "주일헌금", 1000);
        l.setRows(offerings(many));
        const ReportRenderer r = l.makeReport();
        QCOMPARE(r.pageCount(), 1);
        QSet<double> lefts;
        for (const auto& p : r.placements(0))
            if (p.role == ReportBandRole::Detail) lefts.insert(p.topLeft.x());
        QCOMPARE(lefts.size(), 2);
        QCOMPARE(countOf(r, ReportBandRole::ColumnHeader), 2);
        const QString text = squeezed(pdfText(pdfOf(l, QStringLiteral("searchlist-twocolumns"))));
        // The first kind's group gives 30 rows and 30,000; the grand total gives 50 rows and
        // 50,000.
        QVERIFY(text.contains(QStringLiteral("건수:30건")));
        QVERIFY(text.contains(QStringLiteral("소계:30,000")));
        QVERIFY(text.contains(QStringLiteral("총50건")));
        QVERIFY(text.contains(QStringLiteral("합계:50,000")));
    }

    void layoutsAreLongLivedChildrenOfTheMainWindow()
    {
        TCash_Input main(**t);
        // createLongLivedObjects builds the long-lived children of TCash_Input; the callback
        // ignores its int argument.
        createLongLivedObjects(**t, main, [](int) {});
        // Each of the three layout types must exist as a direct child of the main window, not
        // deeper in the tree.
        auto* plain = main.findChild<TPrintSearchCash*>(QString(), Qt::FindDirectChildrenOnly);
        auto* grouped = main.findChild<TPrintSearchCash2*>(QString(), Qt::FindDirectChildrenOnly);
        auto* twoColumns = main.findChild<TPrintSearchCash3*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(plain && grouped && twoColumns);
        QObject fallback;
        // shared() hands back the main window's existing child for each type and creates nothing
        // under the fallback parent.
        QCOMPARE(SearchListLayout::shared<TPrintSearchCash>(**t, &main, &fallback), plain);
        QCOMPARE(SearchListLayout::shared<TPrintSearchCash2>(**t, &main, &fallback), grouped);
        QCOMPARE(SearchListLayout::shared<TPrintSearchCash3>(**t, &main, &fallback), twoColumns);
        QVERIFY(fallback.children().isEmpty());
        // Without a main window the caller gets its own.
        auto* own = SearchListLayout::shared<TPrintSearchCash>(**t, nullptr, &fallback);
        QVERIFY(own && own->parent() == &fallback);
    }

    // Long names and kinds and ten-digit amounts stay inside their columns on
    // all three lists; checked from the PDF.
    void longValuesStayInTheirColumns_data()
    {
        // Selects the list: 1 is plain, 2 is grouped, 3 is grouped in two columns.
        QTest::addColumn<int>("list");
        QTest::newRow("plain") << 1;
        QTest::newRow("grouped") << 2;
        QTest::newRow("grouped, two columns") << 3;
    }
    void longValuesStayInTheirColumns()
    {
        QFETCH(int, list);
        // Every list is held through the SearchListLayout base, so the same steps below run on all
        // three.
        std::unique_ptr<SearchListLayout> l;
        if (list == 1) l = std::make_unique<TPrintSearchCash>(**t);
        else if (list == 2) l = std::make_unique<TPrintSearchCash2>(**t);
        else l = std::make_unique<TPrintSearchCash3>(**t);
        l->setTitle(QStringLiteral("헌금종류별 개인별 총금액"));
        l->setPeriodLine(QStringLiteral("검색기간 : 2024-01-01 ~ 2024-12-31"));
        l->setSearchLine(QStringLiteral("헌금종류 : 해외선교사후원특별헌금"));
        l->InitDialog();
        // The plain list prints TotalCash and the grouped lists print Cash, which is why the
        // expected amount text below differs by list.
        l->setAmountColumn(list == 1 ? QStringLiteral("TotalCash") : QStringLiteral("Cash"));
        l->setRows(longOfferingRows());
        const QString pdf = dir.filePath(QStringLiteral("long-list%1.pdf").arg(list));
        // misplacedTexts writes the PDF at this path (it is read back below) and returns one entry
        // per text out of its column; any entry fails the test.
        const QStringList faults = misplacedTexts(l->makeReport(), pdf);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        const QString text = pdfText(pdf);
        // Long values must also print whole rather than cut off; the expected amount text depends
        // on which column the list sums.
        for (const char* whole : {"남궁민수엘리", "해외선교사후원특별헌금", list == 1 ? "3,703,703,670" : "1,234,567,890"})
            QVERIFY2(text.contains(QString::fromUtf8(whole)), whole);
        const QString shots = qEnvironmentVariable("QUORINEL_SHOT_DIR");
        // The same optional screenshot hook as in pdfOf, named after the list number.
        if (!shots.isEmpty()) l->makeReport().pageImage(0, 110).save(shots + QStringLiteral("/long-list%1.png").arg(list));
    }
};

// QTEST_MAIN creates the application object that the fonts, widgets and rendering need.
QTEST_MAIN(TestSearchCash)
#include "tst_searchcash.moc"
