// The banded report engine, checked from the PDFs it writes (read back with
// poppler's pdftotext / pdffonts) and from its pagination.
#include "report/ReportData.h"
#include "report/ReportLayout.h"
#include "report/ReportPreview.h"
#include "report/ReportRenderer.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QFile>
#include <QFontDatabase>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QTest>
#include <QToolBar>
#include <QXmlStreamReader>

namespace {

// Converts millimetres to PDF points (72 per inch, 25.4 mm per inch), because pdftotext reports
// word boxes in points while layouts are given in mm; for example, 10 mm is about 28.35 pt.
constexpr double kPointsPerMm = 72.0 / 25.4;
// A fixed print date keeps the page-footer text, such as "출력일자2021-03-07Page1", the same on every
// run.
const QDate kPrintDate(2021, 3, 7);

// Runs a command-line tool and returns its standard output decoded as UTF-8. A timeout after 60 s
// or a nonzero exit code gives an empty string, so callers see no lines or words rather than an
// error.
QString runTool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text lines of a PDF (or of one page, from 1), each with all blanks removed:
// columns land a few blanks apart and only their order matters here.
QStringList pdfLines(const QString& pdf, int page = 0)
{
    // With -layout, pdftotext keeps each printed row on one text line, so a detail row's columns
    // can be compared as one joined string.
    QStringList args{QStringLiteral("-layout")};
    // The -f and -l flags limit extraction to a single page. A page of 0 means the whole document.
    if (page > 0) args << "-f" << QString::number(page) << "-l" << QString::number(page);
    // The output file "-" sends the text to standard output, where runTool reads it.
    args << pdf << QStringLiteral("-");
    QStringList lines;
    for (QString line : runTool(QStringLiteral("pdftotext"), args).split(u'\n')) {
        // Every whitespace character is dropped, not only runs of spaces. For example, "성   명" and
        // "건 수: " become "성명" and "건수:", which the expected lines below rely on.
        line.remove(QRegularExpression(QStringLiteral("\\s")));
        if (!line.isEmpty()) lines << line;
    }
    return lines;
}

// One word found by pdftotext -bbox, with the page it was found on.
struct Word {
    int page = 0;     // from 1
    QString text;
    QRectF box;       // points from the page's top-left corner
};

// Reads the XHTML that pdftotext -bbox writes and returns every word element as a Word. Each page
// start element bumps the counter, so the words that follow carry that 1-based page number.
QList<Word> pdfWords(const QString& pdf)
{
    QList<Word> words;
    QXmlStreamReader xml(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    int page = 0;
    while (!xml.atEnd()) {
        // Only start elements matter. End tags, text and other tokens are skipped.
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"page") ++page;
        if (xml.name() != u"word") continue;
        const auto a = xml.attributes();
        Word w;
        w.page = page;
        // The box is built from the xMin/yMin and xMax/yMax attributes, in points with y growing
        // downward.
        w.box = QRectF(QPointF(a.value(QStringLiteral("xMin")).toDouble(), a.value(QStringLiteral("yMin")).toDouble()),
                       QPointF(a.value(QStringLiteral("xMax")).toDouble(), a.value(QStringLiteral("yMax")).toDouble()));
        // readElementText consumes the word's text and its end tag, so the loop resumes after the
        // word.
        w.text = xml.readElementText();
        words << w;
    }
    return words;
}

// True when every expected line occurs in `lines`, in this order.
bool inOrder(const QStringList& lines, const QStringList& expected, QString* missing)
{
    // Greedy subsequence match. Each wanted line is searched for only after the previous match, so
    // a line expected twice (such as the second "감사헌금" group head) must occur twice. On failure,
    // *missing receives the first wanted line not found, so the pointer must not be null.
    int at = 0;
    for (const QString& want : expected) {
        while (at < lines.size() && lines[at] != want) ++at;
        if (at == lines.size()) {
            *missing = want;
            return false;
        }
        ++at;
    }
    return true;
}

// A cut-down grouped offering list: group head per kind, count and sum per group.
ReportLayout groupedList()
{
    // Coordinates are millimetres within each band, and widths stay inside the 190 mm that the
    // tests below treat as the printable width.
    ReportLayout l;
    l.documentName = QStringLiteral("헌금종류별 금액");
    l.printDate = kPrintDate;
    l.title.height = 17.7;
    l.title.label({0, 0, 190, 8}, QStringLiteral("헌금종류별 금액(입력순)")).withFont("맑은 고딕", 14, true).alignCentre();
    l.columnHeader.height = 7.1;
    l.columnHeader.frame = Qt::BottomEdge;
    // The name set by named() lets tests fetch the element later through ReportLayout::element.
    l.columnHeader.label({21.4, 1, 28, 5}, QStringLiteral("성   명")).bold().alignCentre().named("nameHead");
    l.columnHeader.label({58.7, 1, 33.6, 5}, QStringLiteral("헌금일자")).bold().alignCentre();
    l.columnHeader.label({99.7, 1, 28, 5}, QStringLiteral("헌금종류")).bold().alignCentre();
    l.columnHeader.label({133.3, 1, 46, 5}, QStringLiteral("금   액")).bold().alignRight();
    // The group breaks on the CONTRINAME column. The header band is 7.7 mm and the second height
    // (6.9) is used for the footer; the test of bands that do not fit shows the first height
    // acting as the header's height.
    ReportGroup& kind = l.addGroup(QStringLiteral("CONTRINAME"), 7.7, 6.9);
    kind.header.field({0, 1, 80, 6}, QStringLiteral("CONTRINAME")).withFont("맑은 고딕", 11, true);
    kind.footer.label({90, 1, 14, 5}, QStringLiteral("건 수: "));
    kind.footer.count({104, 1, 10, 5}).alignRight();
    kind.footer.label({115, 1, 6, 5}, QStringLiteral("건"));
    kind.footer.label({125, 1, 14, 5}, QStringLiteral("소계 : "));
    // The per-group sum of Cash under "###,###". In the grouped test, 10000 + 20000.4 prints as
    // "30,000".
    kind.footer.sum({140, 1, 39.4, 5}, QStringLiteral("Cash"), QStringLiteral("###,###")).alignRight();
    l.detail.height = 6.9;
    // The detail fields name ContriName while the data column is CONTRINAME. The grouped test
    // still expects the kind printed in every row.
    l.detail.field({21.4, 1, 28, 5}, QStringLiteral("NAME")).alignCentre().named("nameField");
    l.detail.field({58.7, 1, 33.6, 5}, QStringLiteral("ContriDay")).alignCentre();
    l.detail.field({99.7, 1, 28, 5}, QStringLiteral("ContriName")).alignCentre();
    l.detail.field({129.4, 1, 50, 5}, QStringLiteral("Cash"), QStringLiteral("###,###")).alignRight();
    l.summary.height = 6.9;
    l.summary.label({90, 1, 8, 5}, QStringLiteral("총 "));
    l.summary.count({98, 1, 16, 5}).alignRight();
    l.summary.label({115, 1, 6, 5}, QStringLiteral("건"));
    l.summary.label({125, 1, 14, 5}, QStringLiteral("합계 : "));
    l.summary.sum({140, 1, 39.4, 5}, QStringLiteral("Cash"), QStringLiteral("###,###")).alignRight();
    // Adds the page footer that the tests read back as "출력일자<date>Page<n>" at the bottom of every
    // page.
    addStandardPageFooter(l);
    return l;
}

// Builds rows from (kind, cash) pairs. Row n gets the name 교인 plus n padded to three digits and
// the date 2021-01-03 plus n days, so the first row reads "교인001" and "2021-01-04".
ReportData offerings(const QList<std::pair<QString, double>>& kindsAndCash)
{
    ReportData data({"NAME", "ContriDay", "CONTRINAME", "Cash"});
    int n = 0;
    for (const auto& [kind, cash] : kindsAndCash) {
        ++n;
        data.addRow(QVariantList{QStringLiteral("교인%1").arg(n, 3, 10, QChar(u'0')), QDate(2021, 1, 3).addDays(n),
                                 kind, cash});
    }
    return data;
}

}  // namespace

// Each test builds a layout and data, renders them, and checks either the PDF read back through
// poppler's tools or the renderer's page placements, images and preview.
class TestReportEngine : public QObject {
    Q_OBJECT

private:
    // Holds every PDF written by the tests; the directory is deleted with the test object.
    QTemporaryDir m_dir;
    QString pdfPath(const char* name) const { return m_dir.filePath(QString::fromLatin1(name) + ".pdf"); }

private slots:
    // Fails early when the poppler tools are absent, since otherwise pdfLines and pdfWords would
    // return empty results and the later tests would fail with misleading messages.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext (poppler-utils) is needed");
        QVERIFY2(!QStandardPaths::findExecutable("pdffonts").isEmpty(), "pdffonts (poppler-utils) is needed");
    }

    void koreanFontInstalled()
    {
        // Without it Hangul prints as empty boxes and a pixel check would still pass.
        QVERIFY(QFontDatabase::families(QFontDatabase::Korean).contains(QStringLiteral("NanumGothic")));
    }

    // Each row maps a family named in a layout to the family expected to be printed. Monospaced
    // and serif names map to their own families, and unknown families pass through unchanged.
    void fontSubstitutes_data()
    {
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("printed");
        QTest::newRow("맑은 고딕") << "맑은 고딕" << "NanumGothic";
        QTest::newRow("굴림") << "굴림" << "NanumGothic";
        QTest::newRow("돋움") << "돋움" << "NanumGothic";
        QTest::newRow("굴림체 stays monospaced") << "굴림체" << "NanumGothicCoding";
        QTest::newRow("바탕") << "바탕" << "NanumMyeongjo";
        QTest::newRow("궁서") << "궁서" << "NanumMyeongjo";
        QTest::newRow("HY신명조") << "HY신명조" << "NanumMyeongjo";
        QTest::newRow("other families unchanged") << "DejaVu Sans" << "DejaVu Sans";
    }

    // Checks the name mapping itself and that toQFont puts the mapped family first in the QFont's
    // family list.
    void fontSubstitutes()
    {
        QFETCH(QString, named);
        QFETCH(QString, printed);
        QCOMPARE(reportFontFamily(named), printed);
        ReportFont font;
        font.family = named;
        QCOMPARE(toQFont(font).families().first(), printed);
    }

    // The three labels sit 15 mm apart in a 60 mm title, so pdftotext gives them as three separate
    // lines in order.
    void koreanTextIsExtractedAndFontsEmbedded()
    {
        ReportLayout l;
        l.title.height = 60;
        l.title.label({0, 0, 190, 10}, QStringLiteral("재정 결산 보고")).withFont("맑은 고딕", 14, true);
        l.title.label({0, 15, 190, 10}, QStringLiteral("기부금 영수증")).withFont("바탕", 14);
        l.title.label({0, 30, 190, 10}, QStringLiteral("헌금 목록 합계")).withFont("굴림체", 10);
        const QString pdf = pdfPath("korean");
        QVERIFY(ReportRenderer(l, {}).exportPdf(pdf));

        const QStringList lines = pdfLines(pdf);
        QString missing;
        QVERIFY2(inOrder(lines, {"재정결산보고", "기부금영수증", "헌금목록합계"}, &missing), qPrintable(missing));

        // Every font of the page is embedded (column "emb" of pdffonts says yes).
        const QStringList fonts = runTool("pdffonts", {pdf}).split(u'\n').mid(2).filter(QRegularExpression("\\S"));
        QVERIFY2(fonts.filter("NanumGothic").size() >= 1, qPrintable(fonts.join('\n')));
        QVERIFY2(fonts.filter("NanumMyeongjo").size() >= 1, qPrintable(fonts.join('\n')));
        // In each table row, "yes" must be followed by the sub and uni columns and the object and
        // generation numbers. This places the "yes" in the emb column.
        for (const QString& font : fonts)
            QVERIFY2(font.contains(QRegularExpression("\\byes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$")),
                     qPrintable(font));
    }

    // Expected totals: 30,000 (30000.4 rounded), 120,000, then 60,000 for the last run, and
    // 210,000 overall. A group ends whenever the key changes from one row to the next.
    void groupCountsAndSumsRestart()
    {
        // Not ordered by kind: the second run of 감사헌금 is a group of its own.
        const ReportData data = offerings({{"감사헌금", 10000}, {"감사헌금", 20000.4}, {"십일조", 30000},
                                           {"십일조", 40000}, {"십일조", 50000}, {"감사헌금", 60000}});
        const QString pdf = pdfPath("grouped");
        QVERIFY(ReportRenderer(groupedList(), data).exportPdf(pdf));

        QString missing;
        QVERIFY2(inOrder(pdfLines(pdf),
                         {"헌금종류별금액(입력순)", "성명헌금일자헌금종류금액",
                          "감사헌금", "교인0012021-01-04감사헌금10,000", "교인0022021-01-05감사헌금20,000",
                          "건수:2건소계:30,000",
                          "십일조", "교인0032021-01-06십일조30,000", "교인0042021-01-07십일조40,000",
                          "교인0052021-01-08십일조50,000", "건수:3건소계:120,000",
                          "감사헌금", "교인0062021-01-09감사헌금60,000", "건수:1건소계:60,000",
                          "총6건합계:210,000", "출력일자2021-03-07Page1"},
                         &missing),
                 qPrintable(missing));
    }

    // Shows that over(kWholeReport) prints the whole report's total (1+2+4+8 = 15) in every inner
    // footer, while the other counts and sums cover only their group. So "IEND2315" reads as count
    // 2, group sum 3 and total 15. Group B's "I:x" reopens even though the previous kind was also
    // x.
    void nestedGroupsRestartInnerGroups()
    {
        // The inner group starts again when the outer key changes, even with an equal inner key.
        ReportLayout l;
        ReportGroup& outer = l.addGroup("church", 6, 6);
        outer.header.label({0, 0, 20, 5}, "O:");
        outer.header.field({20, 0, 40, 5}, "church");
        outer.footer.label({0, 0, 20, 5}, "OEND");
        outer.footer.count({20, 0, 20, 5});
        outer.footer.sum({40, 0, 40, 5}, "amount", "#,##0");
        ReportGroup& inner = l.addGroup("kind", 6, 6);
        inner.header.label({10, 0, 20, 5}, "I:");
        inner.header.field({30, 0, 40, 5}, "kind");
        inner.footer.label({10, 0, 20, 5}, "IEND");
        inner.footer.count({30, 0, 20, 5});
        inner.footer.sum({50, 0, 40, 5}, "amount", "#,##0");
        inner.footer.sum({100, 0, 40, 5}, "amount", "#,##0").over(kWholeReport);
        l.detail.height = 6;
        l.detail.field({20, 0, 40, 5}, "amount", "#,##0");
        ReportData data({"church", "kind", "amount"});
        data.addRow(QVariantList{"A", "x", 1});
        data.addRow(QVariantList{"A", "x", 2});
        data.addRow(QVariantList{"B", "x", 4});
        data.addRow(QVariantList{"B", "y", 8});
        const QString pdf = pdfPath("nested");
        QVERIFY(ReportRenderer(l, data).exportPdf(pdf));

        // The layout has no title, column header or page footer, so the page holds only these
        // lines and an exact comparison is possible.
        const QStringList expected{"O:A", "I:x", "1", "2", "IEND2315", "OEND23",
                                   "O:B", "I:x", "4", "IEND1415", "I:y", "8", "IEND1815", "OEND212"};
        const QStringList lines = pdfLines(pdf);
        QCOMPARE(lines, expected);
    }

    void detailColumnsRunDownThenAcross_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        // The row counts are chosen so the two-column case spills onto a second page; rows per
        // column depend on the 10 mm detail height.
        QTest::newRow("two columns over two pages") << 2 << 70;
        QTest::newRow("four columns") << 4 << 90;
    }

    // Checks that with several columns rows run down a column, then across, then onto the next
    // page, and that each column carries its own header.
    void detailColumnsRunDownThenAcross()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        ReportLayout l;
        l.columns = columns;
        l.columnGap = 2;
        l.title.height = 20;
        l.title.label({0, 0, 100, 8}, "COLUMNS");
        l.columnHeader.height = 8;
        l.columnHeader.label({1, 1, 30, 6}, "HEAD");
        l.detail.height = 10;
        l.detail.field({1, 2, 30, 6}, "code");
        ReportData data({"code"});
        for (int i = 1; i <= rows; ++i)
            data.addRow(QVariantList{QStringLiteral("R%1").arg(i, 3, 10, QChar(u'0'))});
        const ReportRenderer renderer(l, data);
        const QString pdf = pdfPath("columns");
        QVERIFY(renderer.exportPdf(pdf));

        QList<Word> codes, heads;
        for (const Word& w : pdfWords(pdf)) {
            if (w.text.startsWith(u'R')) codes << w;
            if (w.text == "HEAD") heads << w;
        }
        QCOMPARE(codes.size(), rows);

        // Each code stands in one of the columns, at the column's left edge plus 1 mm.
        const double columnWidth = (190.0 - (columns - 1) * 2) / columns;
        // Turns a word's left edge into a column index. It subtracts the 10 mm margin and the
        // field's 1 mm offset, then divides by the column pitch. For example, with two columns a
        // code at 107 mm gives 96 / 96 = column 1. An edge more than 1 mm off a column start gives
        // -1.
        auto columnOf = [&](const Word& w) {
            const double leftMm = w.box.left() / kPointsPerMm - 10 - 1;
            const int c = qRound(leftMm / (columnWidth + 2));
            return std::abs(leftMm - c * (columnWidth + 2)) < 1.0 ? c : -1;
        };
        // Reading the page column by column, top to bottom, gives the rows in order.
        QList<Word> reading = codes;
        // Sorting by page, column and height gives the expected reading order; the stable sort
        // keeps pdftotext's order for equal keys.
        std::stable_sort(reading.begin(), reading.end(), [&](const Word& a, const Word& b) {
            return std::tuple(a.page, columnOf(a), a.box.top()) < std::tuple(b.page, columnOf(b), b.box.top());
        });
        QSet<int> usedColumns;
        for (int i = 0; i < rows; ++i) {
            QVERIFY2(columnOf(reading[i]) >= 0, qPrintable(reading[i].text));
            QCOMPARE(reading[i].text, QStringLiteral("R%1").arg(i + 1, 3, 10, QChar(u'0')));
            if (reading[i].page == 1) usedColumns << columnOf(reading[i]);
        }
        // Every column is used on page 1. This also ensures the find_if below finds a word for
        // each column.
        QCOMPARE(usedColumns.size(), columns);
        // Every column that holds rows has its own header above them, and no other column has one.
        QSet<std::pair<int, int>> columnsWithRows, columnsWithHead;
        for (const Word& w : codes) columnsWithRows.insert({w.page, columnOf(w)});
        for (const Word& w : heads) columnsWithHead.insert({w.page, columnOf(w)});
        // Equal sizes mean no column holds two headers on the same page.
        QCOMPARE(heads.size(), columnsWithHead.size());
        QCOMPARE(columnsWithHead, columnsWithRows);
        // Each column starts below the column header, under the title on the first page.
        const double firstTop = (10 + 20 + 8 + 2) * kPointsPerMm;
        for (int c = 0; c < columns; ++c) {
            const auto first = std::find_if(reading.begin(), reading.end(), [&](const Word& w) { return columnOf(w) == c; });
            QVERIFY(std::abs(first->box.top() - firstTop) < kPointsPerMm);
        }
    }

    void pageFooterOnEveryPage()
    {
        QList<std::pair<QString, double>> rows;
        // 160 rows with cash 1000 to 160000 sum to 1000 × 160 × 161 / 2 = 12,880,000. This is the
        // total that the last page must show.
        for (int i = 0; i < 160; ++i)
            rows.append({i < 80 ? QStringLiteral("십일조") : QStringLiteral("주정헌금"), 1000.0 * (i + 1)});
        const ReportRenderer renderer(groupedList(), offerings(rows));
        QVERIFY(renderer.pageCount() >= 4);
        const QString pdf = pdfPath("long");
        QVERIFY(renderer.exportPdf(pdf));
        // pdfinfo's page count must match the renderer's own pagination.
        QVERIFY(runTool("pdfinfo", {pdf}).contains(
            QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(renderer.pageCount()))));

        for (int page = 1; page <= renderer.pageCount(); ++page) {
            const QStringList lines = pdfLines(pdf, page);
            QVERIFY2(lines.size() > 2, qPrintable(QString::number(page)));
            // The column header opens and the footer closes every page.
            QCOMPARE(lines.first(), page == 1 ? QStringLiteral("헌금종류별금액(입력순)") : QStringLiteral("성명헌금일자헌금종류금액"));
            QCOMPARE(lines.last(), QStringLiteral("출력일자2021-03-07Page%1").arg(page));
            QCOMPARE(lines.filter("성명헌금일자헌금종류금액").size(), 1);
        }
        const QStringList last = pdfLines(pdf, renderer.pageCount());
        QVERIFY(last.contains(QStringLiteral("총160건합계:12,880,000")));
    }

    void labelLandsAtItsPosition_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QMarginsF>("margins");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("align");
        QTest::addColumn<double>("expectLeftMm");  // from the paper's left edge
        QTest::addColumn<double>("expectTopMm");
        // The expected position is the margin plus the label's band offset. Here 10 + 50 = 60 mm
        // from the left and 10 + 30 = 40 mm from the top.
        QTest::newRow("portrait, left-aligned")
            << int(QPageLayout::Portrait) << QMarginsF(10, 10, 10, 10) << QRectF(50, 30, 40, 6)
            << int(Qt::AlignLeft) << 60.0 << 40.0;
        // In landscape: 25 + 200 = 225 mm from the left and 15 + 100 = 115 mm from the top.
        QTest::newRow("landscape, wider margins")
            << int(QPageLayout::Landscape) << QMarginsF(25, 15, 10, 10) << QRectF(200, 100, 40, 6)
            << int(Qt::AlignLeft) << 225.0 << 115.0;
        // Right-aligned text should end at the rectangle's right edge: 10 + 120 + 60 = 190 mm,
        // passed as a negative number to select the right-edge check.
        QTest::newRow("right-aligned ends at the right edge")
            << int(QPageLayout::Portrait) << QMarginsF(10, 10, 10, 10) << QRectF(120, 70, 60, 6)
            << int(Qt::AlignRight) << -190.0 << 80.0;  // negative: expected right edge
    }

    void labelLandsAtItsPosition()
    {
        QFETCH(int, orientation);
        QFETCH(QMarginsF, margins);
        QFETCH(QRectF, rect);
        QFETCH(int, align);
        QFETCH(double, expectLeftMm);
        QFETCH(double, expectTopMm);
        ReportLayout l;
        l.orientation = QPageLayout::Orientation(orientation);
        l.margins = margins;
        // A 150 mm title is tall enough to hold every row's rectangle, including y 100 + 6 mm.
        l.title.height = 150;
        ReportElement& mark = l.title.label(rect, "MARK");
        // AlignTop makes the word's top match the rectangle's top, so the top check applies to
        // every row.
        mark.alignment = Qt::Alignment(align) | Qt::AlignTop;
        const QString pdf = pdfPath("position");
        QVERIFY(ReportRenderer(l, {}).exportPdf(pdf));

        const QList<Word> words = pdfWords(pdf);
        QCOMPARE(words.size(), 1);
        // Converts the word box from points to millimetres so it can be compared with the expected
        // values within 1 mm.
        const QRectF box(words[0].box.topLeft() / kPointsPerMm, words[0].box.bottomRight() / kPointsPerMm);
        if (expectLeftMm >= 0)
            QVERIFY2(std::abs(box.left() - expectLeftMm) < 1.0, qPrintable(QString::number(box.left())));
        else
            QVERIFY2(std::abs(box.right() + expectLeftMm) < 1.0, qPrintable(QString::number(box.right())));
        QVERIFY2(std::abs(box.top() - expectTopMm) < 1.0, qPrintable(QString::number(box.top())));
    }

    void valueTexts_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("expected");
        // 1250000.5 rounds up to 1,250,001 under a mask with no decimals.
        QTest::newRow("amount, grouping, rounded") << QVariant(1250000.5) << "###,###" << "1,250,001";
        QTest::newRow("zero without mandatory digit is empty") << QVariant(0.0) << "###,###" << "";
        QTest::newRow("two decimals") << QVariant(1250000) << "###,###.00" << "1,250,000.00";
        // The expected text begins with the minus sign, followed by U+20A9 and the grouped amount.
        QTest::newRow("won box mask") << QVariant(-3500) << "\\,0.;-\\,0." << "-\u20A93,500";
        QTest::newRow("number as text") << QVariant("1234.4") << "###,###" << "1,234";
        // With no mask, text that looks numeric keeps its leading zeros.
        QTest::newRow("other text keeps its form") << QVariant("0012") << "" << "0012";
        QTest::newRow("text that is no number") << QVariant("현금") << "###,###" << "현금";
        QTest::newRow("no mask") << QVariant(42) << "" << "42";
        QTest::newRow("date") << QVariant(QDate(2021, 3, 7)) << "" << "2021-03-07";
        QTest::newRow("null") << QVariant() << "###,###" << "";
    }

    void valueTexts()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, mask);
        QFETCH(QString, expected);
        ReportLayout l;
        l.detail.height = 5;
        const ReportElement& field = l.detail.field({0, 0, 30, 5}, "v", mask);
        ReportData data({"v"});
        data.addRow(QVariantList{value});
        const ReportRenderer renderer(l, data);
        // With only a detail band and one row, the first placement on page 0 belongs to that row,
        // and elementText formats the field against it.
        QCOMPARE(renderer.elementText(field, renderer.placements(0).front(), 0), expected);
    }

    void emptyReportPrintsTitleHeadingsAndSummary()
    {
        // With no rows, the output has no group heads, detail or group footers. The title, column
        // header, summary (count 0) and page footer still fill one page.
        const ReportRenderer renderer(groupedList(), ReportData({"NAME", "ContriDay", "CONTRINAME", "Cash"}));
        QCOMPARE(renderer.pageCount(), 1);
        const QString pdf = pdfPath("empty");
        QVERIFY(renderer.exportPdf(pdf));
        // Zero under "###,###" is empty: nothing follows "합계 :".
        QCOMPARE(pdfLines(pdf), QStringList({"헌금종류별금액(입력순)", "성명헌금일자헌금종류금액", "총0건합계:",
                                             "출력일자2021-03-07Page1"}));
    }

    void hiddenColumnKeepsItsHeading()
    {
        ReportLayout l = groupedList();
        QVERIFY(l.element("nameField"));
        // Hides the detail name field only. The "nameHead" label in the column header is not
        // touched.
        l.element("nameField")->shown(false);
        const QString pdf = pdfPath("hidden");
        QVERIFY(ReportRenderer(l, offerings({{"십일조", 5000}})).exportPdf(pdf));
        const QStringList lines = pdfLines(pdf);
        QVERIFY(lines.contains("성명헌금일자헌금종류금액"));
        QVERIFY(lines.contains("2021-01-04십일조5,000"));
        // Joining all lines makes sure no 교인 name shows up anywhere, even split across lines.
        QVERIFY(!lines.join("").contains("교인"));
    }

    void bandsThatDoNotFitMoveOn()
    {
        // Bands flow from 10 mm down to 277 mm (287 less the 10 mm page footer); the
        // column header takes 7 mm at the top of every page.
        ReportLayout l;
        l.columnHeader.height = 7;
        l.pageFooter.height = 10;
        l.detail.height = 100;
        ReportGroup& g = l.addGroup("k", 40, 0);
        g.header.field({0, 0, 50, 5}, "k");
        ReportData data({"k"});
        for (const char* k : {"a", "b", "b", "c"}) data.addRow(QVariantList{k});
        const ReportRenderer r(l, data);

        auto roles = [&](int page) {
            QStringList out;
            for (const auto& p : r.placements(page)) {
                // The role names are indexed by int(p.role), so this array must follow the order
                // of the role values. Each entry reads as role, row, then top in mm.
                static const char* names[] = {"PH", "T", "CH", "GH", "D", "GF", "S", "PF"};
                out << QStringLiteral("%1%2@%3").arg(names[int(p.role)]).arg(p.row).arg(p.topLeft.y());
            }
            return out.join(' ');
        };
        // Page 1 ends at 157 mm: header b would fit there, but not with its first row.
        // Page 2 ends at 257 mm: header c and its row go to page 3.
        QCOMPARE(r.pageCount(), 3);
        QCOMPARE(roles(0), QStringLiteral("CH0@10 GH0@17 D0@57 PF0@277"));
        QCOMPARE(roles(1), QStringLiteral("CH1@10 GH1@17 D1@57 D2@157 PF2@277"));
        QCOMPARE(roles(2), QStringLiteral("CH3@10 GH3@17 D3@57 PF3@277"));
    }

    void pageImageShowsInk()
    {
        const ReportRenderer renderer(groupedList(), offerings({{"감사헌금", 10000}}));
        const QImage page = renderer.pageImage(0, 100);
        // At 100 dpi an A4 page is 210 × 100 / 25.4 ≈ 827 by 297 × 100 / 25.4 ≈ 1169 pixels.
        QCOMPARE(page.size(), QSize(qRound(210 * 100 / 25.4), qRound(297 * 100 / 25.4)));
        // The centred title, 10 mm below the top: dark pixels in its middle.
        const QImage title = page.copy(QRect(QPoint(250, 40), QPoint(570, 70)));
        int dark = 0;
        for (int y = 0; y < title.height(); ++y)
            for (int x = 0; x < title.width(); ++x)
                dark += qGray(title.pixel(x, y)) < 128;
        // Requiring more than 100 dark pixels shows that glyphs were drawn, not just a blank area.
        QVERIFY2(dark > 100, qPrintable(QString::number(dark)));
    }

    void previewOpensFittedWithSavePdf()
    {
        ReportPreview preview(ReportRenderer(groupedList(), offerings({{"감사헌금", 10000}})));
        // The dialog must be shown and exposed before its preview widget reports its zoom mode and
        // page count.
        preview.dialog()->show();
        QVERIFY(QTest::qWaitForWindowExposed(preview.dialog()));
        auto* view = preview.dialog()->findChild<QPrintPreviewWidget*>();
        QVERIFY(view);
        QCOMPARE(view->zoomMode(), QPrintPreviewWidget::FitInView);
        QCOMPARE(view->pageCount(), preview.renderer().pageCount());
        QAction* save = preview.savePdfAction();
        QVERIFY(save);
        QCOMPARE(save->text(), QStringLiteral("PDF로 저장"));
        // The save action must sit on the dialog's own toolbar, not only exist.
        QVERIFY(preview.dialog()->findChild<QToolBar*>()->actions().contains(save));
        preview.dialog()->close();
    }

    // A document name with characters file systems refuse suggests a safe file name.
    void previewSuggestsASafeFileName()
    {
        // With no nextSavePath set, the recording platform behaves like a cancelled save dialog,
        // so only the suggested name is checked.
        RecordingPlatform platform;
        RecordingMessages messages;
        ReportLayout layout = groupedList();
        layout.documentName = QStringLiteral("전체헌금|일자: 2024/01/01~2024/12/31?");
        ReportPreview preview(ReportRenderer(layout, offerings({{"감사헌금", 10000}})), nullptr, &platform, &messages);
        QVERIFY(preview.savePdf().isEmpty());
        QCOMPARE(platform.saveDialogs.size(), 1);
        // Each recorded dialog reads as path|filter. Dropping the last '|' field leaves the
        // suggested path. The characters | : / ? are each replaced by _, while spaces and ~ stay.
        QCOMPARE(QFileInfo(platform.saveDialogs[0].section(u'|', 0, -2)).fileName(),
                 QStringLiteral("전체헌금_일자_ 2024_01_01~2024_12_31_.pdf"));
    }

    void previewSavesPdf()
    {
        RecordingPlatform platform;
        RecordingMessages messages;
        ReportPreview preview(ReportRenderer(groupedList(), offerings({{"감사헌금", 10000}})), nullptr, &platform,
                              &messages);

        platform.nextSavePath = pdfPath("saved");
        // savePdf returns the chosen path on success. The suggested name is the document name plus
        // .pdf, followed by the PDF filter.
        QCOMPARE(preview.savePdf(), platform.nextSavePath);
        QCOMPARE(platform.saveDialogs.size(), 1);
        QVERIFY(platform.saveDialogs[0].endsWith(QStringLiteral("헌금종류별 금액.pdf|PDF (*.pdf)")));
        QVERIFY(pdfLines(platform.nextSavePath).contains(QStringLiteral("교인0012021-01-04감사헌금10,000")));
        QVERIFY(messages.shown.isEmpty());

        // Cancelled: nothing written, nothing said.
        platform.nextSavePath.clear();
        // An empty chosen path counts as a cancel: savePdf returns an empty string and shows no
        // message.
        QVERIFY(preview.savePdf().isEmpty());
        QVERIFY(messages.shown.isEmpty());

        // A folder that does not exist: the user is told.
        platform.nextSavePath = m_dir.filePath(QStringLiteral("missing/saved.pdf"));
        // Export into a folder that does not exist fails. savePdf returns empty, no file appears,
        // and exactly one warning is shown, since the earlier steps showed none.
        QVERIFY(preview.savePdf().isEmpty());
        QVERIFY(!QFile::exists(platform.nextSavePath));
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].icon, MsgIcon::Warning);
        QVERIFY(messages.last().startsWith(QStringLiteral("PDF 파일을 저장하지 못했습니다.")));
    }
};

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
