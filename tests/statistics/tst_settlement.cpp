// The settlement report printed from the cash book window: "재정결산보고" opens
// the preview, whose "PDF로 저장" writes the PDF these tests read back.
#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "PdfLayoutCheck.h"
#include "TestSupport.h"
#include "TwinChurches.h"
#include "WindowDriver.h"
#include "WindowFixture.h"
#include "base/Formats.h"
#include "data/DataModule.h"
#include "statistics/UnitCashReport.h"
#include "statistics/UnitPrintWeekStat.h"

namespace {

// The church code used by every fixture call and by the test start in this file.
const QString kChurch = QStringLiteral("CH001");
// Converts PDF points to millimetres: 72 points per inch over 25.4 mm per inch is about 2.835, so
// a word centred at 283.5 pt lies 100 mm in.
constexpr double kPointsPerMm = 72.0 / 25.4;

// Every whitespace character is removed, so "수입 금액 계" and "수입금액계" compare equal whatever spacing
// the extracted text has.
QString squeezed(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }

// The PDF's text lines with every blank removed: only the order of the words matters.
QStringList lines(const QString& pdf)
{
    // Blank lines are dropped, so positions in the list carry no meaning; tests search by content
    // with lineWith, contains and filter.
    QStringList out;
    for (const QString& line : pdfText(pdf).split(u'\n'))
        if (const QString s = squeezed(line); !s.isEmpty()) out << s;
    return out;
}

// Returns the first line containing text, or an empty string when none does. Tests use the empty
// result to show that a name is never printed, and the whole line to check the figures that follow
// a label.
QString lineWith(const QStringList& all, const QString& text)
{
    for (const QString& l : all)
        if (l.contains(text)) return l;
    return {};
}

// Centres of the words of page 1, in mm from the paper's top-left corner.
QHash<QString, QPointF> wordCentres(const QString& pdf)
{
    // pdftotext with -bbox on page 1 only writes an XHTML document giving each word's box in
    // points from the top-left, and "-" sends it to stdout for parsing here.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    // If the tool gives no output, the map comes back empty and the layout checks fail on missing
    // words.
    p.waitForFinished(60000);
    QXmlStreamReader xml(p.readAllStandardOutput());
    QHash<QString, QPointF> centres;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"word") continue;
        const auto a = xml.attributes();
        // The centre is the box's midpoint in mm; a word from xMin 56.7 to xMax 85.0 pt centres at
        // 70.85 pt, about 25.0 mm.
        const QPointF centre((a.value("xMin").toDouble() + a.value("xMax").toDouble()) / 2 / kPointsPerMm,
                             (a.value("yMin").toDouble() + a.value("yMax").toDouble()) / 2 / kPointsPerMm);
        const QString word = xml.readElementText();
        // A word that occurs more than once keeps the position of its first appearance in the
        // tool's output, which is what formLayout's "0" and "항" refer to.
        if (!centres.contains(word)) centres.insert(word, centre);
    }
    return centres;
}

void give(const char* day, const QString& kind, double cash)
{
    Fixture::offering(kChurch, 1, QStringLiteral("김성도"), QString::fromLatin1(day), kind, cash);
}

void movement(const char* id, const char* account, double amount, const char* memo = "")
{
    // The id's first ten characters are its date: "2024-05-06-00001" gives "2024-05-06", which is
    // passed as both date arguments.
    const QString day = QString::fromLatin1(id).left(10);
    Fixture::movement(kChurch, QString::fromLatin1(id), day, day, QString::fromLatin1(account), amount,
                      QString::fromUtf8(memo));
}

}  // namespace

// Each test writes its rows in init and before search(), and the window reads them from the
// database; cleanup drops the window so that nothing carries over to the next test.
class TestSettlement : public QObject, WindowDriver::WindowFixture<TFrmCashReport> {
    Q_OBJECT

    void beforeWindow() override { t->dm().GetCodeListFromServer(); }  // as loaded after the login
    // Tests read the grid and the report only after this, so the period printed after "기간:" is the
    // one set here.
    void search(const char* start, const char* end)
    {
        WindowDriver::setPeriod(&window(), QDate::fromString(start, Qt::ISODate), QDate::fromString(end, Qt::ISODate));
        WindowDriver::click(&window(), "suiButton5");
    }
    // "재정결산보고", then "PDF로 저장" in its preview. Empty when no preview came up.
    QString reportPdf(const QString& name = QStringLiteral("settlement"))
    {
        // The file path is dir/<name>.pdf, and callers pass the returned path on to lines or
        // wordCentres, which read it back.
        return WindowDriver::previewPdf(*t, &window(), "BitBtn6", dir.filePath(name + QStringLiteral(".pdf")), name, {},
                                        50);
    }
    // The "(누계)" balance of the grid.
    double cumulativeBalance()
    {
        // The grid's last row holds the running total: column 2 must read "(누계)" and column 5
        // holds the balance text.
        const QAbstractItemModel* m = WindowDriver::child<QTableView>(&window(), "AdvStringGrid1")->model();
        const QModelIndex last = m->index(m->rowCount() - 1, 5);
        // QCOMPARE returns from the enclosing function on failure, which cannot compile in a
        // function returning double, so it runs inside a void lambda; a mismatch marks the test
        // failed and the amount is still parsed.
        [&] { QCOMPARE(m->index(m->rowCount() - 1, 2).data().toString(), QStringLiteral("(누계)")); }();
        double v = 0;
        // The grid shows formatted text such as "1,529,000"; parseAmount reads it back into v,
        // which starts at 0.
        Formats::parseAmount(last.data().toString(), &v);
        return v;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The report is laid out with the program's own fonts. Without a Korean font neither the
        // PDF text nor the positions would hold, and a failure in initTestCase skips every test.
        WindowDriver::useProgramFonts();
        QVERIFY(WindowDriver::koreanFontInstalled());
    }

    void init()
    {
        // Every test starts from this state: the fiscal year 2024 and two kinds, the second
        // flagged true, which twentyKinds shows keeps 건축헌금 out of the report.
        startTest(kChurch);
        Fixture::fiscalPeriod(kChurch, QStringLiteral("2024/01 ~ 2024/12"));
        Fixture::kinds(kChurch, {{"주일헌금"}, {"건축헌금", true}});
        Fixture::standardChart(kChurch);
    }

    void cleanup() { w.reset(); }

    void noCashBookYetGivesTheErrorAndNoPreview()
    {
        // Before any search, the carried-over text is still "금액". The report then shows exactly
        // one error message naming 금액 and opens no preview.
        QCOMPARE(window().report()->carryOverText(), QStringLiteral("금액"));
        QVERIFY(reportPdf().isEmpty());
        QCOMPARE(t->messages->shown.size(), 1);
        QCOMPARE(t->messages->shown.last().icon, MsgIcon::Error);
        QVERIFY(t->messages->last().contains(QStringLiteral("금액")));
    }

    void twentyKinds()
    {
        for (int i = 1; i <= 20; ++i) {
            const QString kind = QStringLiteral("헌금%1").arg(i, 2, 10, QLatin1Char('0'));
            Fixture::kind(kChurch, kind);
            // Kind i gets i × 10,000, so 헌금01 is 10,000 and 헌금20 is 200,000, and the twenty kinds
            // sum to 2,100,000.
            give("2024-05-05", kind, i * 10000.0);
        }
        give("2024-05-05", QStringLiteral("건축헌금"), 990000);  // separately managed: never shown
        search("2024-05-01", "2024-05-31");
        const QString pdf = reportPdf();
        QVERIFY(!pdf.isEmpty());
        const QStringList all = lines(pdf);
        // Six rows of three slots: 0-5, 6-11, 12-16 and "그 외".
        QVERIFY(lineWith(all, "헌금01").contains(QStringLiteral("헌금0110,000.00헌금0770,000.00헌금13130,000.00")));
        QVERIFY(lineWith(all, "헌금05").contains(QStringLiteral("헌금0550,000.00헌금11110,000.00헌금17170,000.00")));
        QVERIFY(lineWith(all, "헌금06").contains(QStringLiteral("헌금0660,000.00헌금12120,000.00그외570,000.00")));
        for (const char* absent : {"헌금18", "헌금19", "헌금20", "건축헌금"})
            QVERIFY2(lineWith(all, QString::fromUtf8(absent)).isEmpty(), absent);
        // Income is the twenty kinds only, 2,100,000, without the 990,000. With nothing carried
        // over and nothing spent, the closing total is the same figure.
        QCOMPARE(lineWith(all, "수입금액계"), QStringLiteral("수입금액계2,100,000.00"));
        QVERIFY(all.contains(QStringLiteral("수입금액계2,100,000.00원")));
        QCOMPARE(lineWith(all, "마감잔액계"), QStringLiteral("마감잔액계2,100,000.00"));
    }

    void amountsByDisplayMode_data()
    {
        QTest::addColumn<bool>("dollar");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("summaryBand");
        QTest::addColumn<QString>("incomeTotal");
        // In won the detail rows carry no decimals and the band total ends in 원; in dollar mode
        // both show two decimals and the band puts $ first. Only whitespace is removed, so the
        // band's colon stays in the text.
        QTest::newRow("won") << false << "관리비전기료1,250,000본당전기료" << "지출금액계:1,250,000.00원"
                             << "수입금액계3,000,000.00원";
        QTest::newRow("dollar") << true << "관리비전기료1,250,000.00본당전기료" << "지출금액계:$1,250,000.00"
                                << "수입금액계$3,000,000.00";
    }
    void amountsByDisplayMode()
    {
        QFETCH(bool, dollar);
        QFETCH(QString, detail);
        QFETCH(QString, summaryBand);
        QFETCH(QString, incomeTotal);
        // DollarMode is set before any data is written or any search is run, so the window formats
        // every amount in that mode.
        t->ctx->session.DollarMode = dollar;
        give("2024-04-07", "주일헌금", 500000);
        // The April gift becomes May's carry-over, so closing = 500,000 + 3,000,000 − 1,250,000 =
        // 2,250,000.
        give("2024-05-05", "주일헌금", 3000000);
        movement("2024-05-06-00001", "1101", 1250000, "본당 전기료");
        search("2024-05-01", "2024-05-31");
        const QStringList all = lines(reportPdf());
        QVERIFY(all.contains(detail));
        QVERIFY(all.contains(summaryBand));
        QVERIFY(all.contains(incomeTotal));
        // The summary block shows two decimals in both modes; the carried-over
        // amount is the cash book's text.
        QCOMPARE(lineWith(all, "이월금액계"), dollar ? QStringLiteral("이월금액계500,000.00")
                                                      : QStringLiteral("이월금액계500,000"));
        // "지출금액계1" picks the summary line and not the band, where a colon sits between the label
        // and the figure.
        QCOMPARE(lineWith(all, "지출금액계1"), QStringLiteral("지출금액계1,250,000.00"));
        QCOMPARE(lineWith(all, "마감잔액계"), QStringLiteral("마감잔액계2,250,000.00"));
        QCOMPARE(lineWith(all, "주일헌금"), QStringLiteral("주일헌금3,000,000.00"));
        QVERIFY(all.contains(QStringLiteral("기간:2024-05-01~2024-05-31")));
    }

    void closingBalanceAgainstTheCashBook_data()
    {
        QTest::addColumn<QString>("extraAccount");
        QTest::addColumn<double>("extraAmount");
        QTest::addColumn<bool>("same");
        // These set the extra movement of 2024-04-12: an expense account, a code found in no
        // chart, and the income account 2001 posted as −18,000.
        QTest::newRow("every row an expense") << "1102" << 18000.0 << true;
        QTest::newRow("account in no chart") << "8888" << 18000.0 << true;
        QTest::newRow("an income row") << "2001" << -18000.0 << false;
    }
    void closingBalanceAgainstTheCashBook()
    {
        QFETCH(QString, extraAccount);
        QFETCH(double, extraAmount);
        QFETCH(bool, same);
        // 건축헌금 stays out of the report, so March leaves 1,200,000 − 150,000 = 1,050,000 carried
        // over and April adds only 980,000.
        give("2024-03-03", "주일헌금", 1200000);
        give("2024-03-03", "건축헌금", 700000);
        movement("2024-03-20-00001", "1101", 150000);
        give("2024-04-07", "주일헌금", 980000);
        give("2024-04-14", "건축헌금", 300000);
        movement("2024-04-10-00001", "1101", 83000, "4월 전기료");
        movement("2024-04-11-00001", "9001", 400000, "선교사 후원");
        movement("2024-04-12-00001", extraAccount.toLatin1().constData(), extraAmount, "추가");
        search("2024-04-01", "2024-04-30");
        const double cashBook = cumulativeBalance();
        const QStringList all = lines(reportPdf());
        // mid(5) drops the five characters of "마감잔액계", leaving only the amount text.
        const QString closing = lineWith(all, "마감잔액계").mid(5);
        // The report's closing equals the cash book's total, formatted the same way, for the first
        // two rows and differs for the income row.
        QCOMPARE(closing == Formats::formatFloat(QStringLiteral("###,###.00"), cashBook), same);
        // The report counts every listed row as spending.
        const double listed = extraAccount == u"8888" ? 0 : extraAmount;
        QCOMPARE(closing, Formats::formatFloat(QStringLiteral("###,###.00"),
                                               1050000 + 980000 - 83000 - 400000 - listed));
    }

    // Beside a look-alike neighbour the report holds the church's own figures,
    // and an account code in both the church's and the shared chart is one
    // account, the church's: each movement is counted and listed once, so the
    // closing balance is the cash book's "(누계)".
    void onlyTheChurchsOwnRowsEachCountedOnce()
    {
        // This clears what init wrote, so only the twin churches' data and the shared-chart
        // account below are present.
        TestDatabase::instance().truncateAll();
        TwinChurches::fill();
        // 1001 is added to the shared chart as 공통선교비; the filters below check that only the
        // church's own entry is printed, and only once.
        Fixture::account(QStringLiteral("common"), QStringLiteral("1001"), QStringLiteral("공통"),
                         QStringLiteral("공통선교비"), 1);
        search("2024-03-01", "2024-03-31");
        QCOMPARE(cumulativeBalance(), TwinChurches::kClosing);
        const QStringList all = lines(reportPdf());
        const SettlementFigures& f = window().report()->figures();
        QCOMPARE(f.carryOver, TwinChurches::kCarryOver);
        QCOMPARE(f.income, TwinChurches::kMarchOfferings);
        QCOMPARE(f.expense, TwinChurches::kMarchSpending);
        QCOMPARE(lineWith(all, "마감잔액계").mid(5), Formats::formatFloat(QStringLiteral("###,###.00"), TwinChurches::kClosing));
        // filter counts whole lines, so a size of 1 means the movement appears on exactly one
        // line.
        QCOMPARE(all.filter(QStringLiteral("선교선교비40,000")).size(), 1);
        QVERIFY(all.filter(QStringLiteral("공통선교비")).isEmpty());
        QCOMPARE(all.filter(QStringLiteral("관리전기료15,000")).size(), 1);
    }

    // The carried-over balance is the amount the cash book shows, so that the
    // report's figures add up on paper: in won the fraction is gone, and a
    // balance shown as nothing (below one won) counts as zero and still prints.
    void carriedOverIsTheAmountShown_data()
    {
        QTest::addColumn<bool>("dollar");
        QTest::addColumn<double>("before");
        QTest::addColumn<QString>("carried");
        QTest::addColumn<QString>("closing");
        // Won rounds 100,833.5 to 100,834, so closing = 100,834 + 499 − 600 = 100,733. 0.4 shows
        // as "" and counts as 0, giving −101. Dollar keeps 100,833.50, giving 100,732.50.
        QTest::newRow("won, a fraction") << false << 100833.5 << "100,834" << "100,733.00";
        QTest::newRow("won, shown as nothing") << false << 0.4 << "" << "-101.00";
        QTest::newRow("dollar keeps the cents") << true << 100833.5 << "100,833.50" << "100,732.50";
    }
    void carriedOverIsTheAmountShown()
    {
        QFETCH(bool, dollar);
        QFETCH(double, before);
        QFETCH(QString, carried);
        QFETCH(QString, closing);
        t->ctx->session.DollarMode = dollar;
        give("2024-04-07", "주일헌금", before);
        give("2024-05-05", "주일헌금", 499);
        movement("2024-05-06-00001", "1101", 600);
        search("2024-05-01", "2024-05-31");
        QCOMPARE(window().report()->carryOverText(), carried);
        const QString pdf = reportPdf();
        QVERIFY(!pdf.isEmpty());
        // No message may appear here, even when the carried-over text is empty.
        QVERIFY(t->messages->shown.isEmpty());
        QCOMPARE(lineWith(lines(pdf), "마감잔액계"), QStringLiteral("마감잔액계") + closing);
    }

    void longListRepeatsTheColumnHeader()
    {
        // Ninety expense rows of 1,000 × i fall on one day with ids 00001 to 00090, and they sum
        // to 1,000 × 4,095 = 4,095,000.
        for (int i = 1; i <= 90; ++i)
            movement(QStringLiteral("2024-05-06-%1").arg(i, 5, 10, QLatin1Char('0')).toLatin1().constData(), "1101",
                     1000.0 * i, "전기료");
        search("2024-05-01", "2024-05-31");
        const QString pdf = reportPdf();
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        info.waitForFinished();
        // pdfinfo prints "Pages:" followed by the count, and ninety rows must run to exactly three
        // pages.
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+3")));
        // The column header appears once per page, and each of the ninety rows appears once.
        QCOMPARE(lines(pdf).filter(QStringLiteral("항목금액적요")).size(), 3);
        QCOMPARE(lines(pdf).filter(QStringLiteral("관리비전기료")).size(), 90);
        QVERIFY(lines(pdf).contains(QStringLiteral("지출금액계:4,095,000.00원")));
    }

    // Where the form's parts stand on the page (A4, 10 mm margins).
    void formLayout()
    {
        search("2024-05-01", "2024-05-31");
        const QHash<QString, QPointF> at = wordCentres(reportPdf());
        // Positions are in mm from the paper's top-left, and a word passes when it lies within 2
        // mm of the expected centre.
        auto near = [](double a, double b) { return std::abs(a - b) < 2.0; };
        QVERIFY(at.contains(QStringLiteral("기장담당")));
        // The three sign-off boxes sit side by side, 25.7 mm wide each, so their centres lie
        // 12.85, 38.55 and 64.25 mm past 10 + 87.2 mm.
        QVERIFY(near(at.value(QStringLiteral("기장담당")).x(), 10 + 87.2 + 25.7 / 2));
        QVERIFY(near(at.value(QStringLiteral("출납담당")).x(), 10 + 87.2 + 25.7 * 1.5));
        QVERIFY(near(at.value(QStringLiteral("재정부장")).x(), 10 + 87.2 + 25.7 * 2.5));
        QVERIFY(near(at.value(QStringLiteral("기장담당")).y(), 10 + 10.6 + 8.7 / 2));
        QVERIFY(near(at.value(QStringLiteral("기간:")).y(), 10 + 10.6 + 27.8 / 2));
        QVERIFY(at.value(QStringLiteral("기간:")).x() < 10 + 78);
        QVERIFY(near(at.value(QStringLiteral("재정")).y(), 10 + 4));
        // The carried-over "0", right-aligned in the first summary row.
        QVERIFY(at.contains(QStringLiteral("0")));
        QVERIFY(near(at.value(QStringLiteral("0")).y(), 10 + 42.3 + 6.6 / 2));
        // The printable width between the 10 mm margins is 190 mm, and the figure's expected
        // centre lies 4 mm in from its right end.
        QVERIFY(near(at.value(QStringLiteral("0")).x(), 10 + 190 - 3 - 1));
        // The column header must start more than 140 mm below the paper's top edge.
        QVERIFY(at.value(QStringLiteral("항")).y() > 10 + 130);
    }

    // Long kind, group and account names, long memos and ten-digit sums stay
    // inside their cells; checked from the PDF.
    void longTextsStayInTheirBoxes()
    {
        const QString kinds[] = {QStringLiteral("해외선교사후원특별헌금"), QStringLiteral("교육관신축건축헌금(2차)"),
                                 QStringLiteral("주일헌금")};
        for (const QString& kind : kinds) {
            Fixture::kind(kChurch, kind);
            // Each of these kinds gets 1,234,567,890, and a 9,876,543,210 movement follows, so
            // that ten-digit sums are tested in their cells.
            give("2024-05-05", kind, 1234567890);
        }
        Fixture::account(kChurch, QStringLiteral("3101"), QStringLiteral("교육관리운영비 및 시설유지보수비"),
                         QStringLiteral("본당 및 교육관 냉난방기 전기요금"), 1);
        movement("2024-05-06-00001", "3101", 9876543210,
                 "2024년 5월 본당 및 교육관 전기요금 납부 (한국전력공사 자동이체분, 영수증 별첨)");
        movement("2024-05-07-00001", "1102", 43100, "5월 수도료");
        search("2024-05-01", "2024-05-31");
        // The report is rendered directly rather than through the preview, so that misplacedTexts
        // can check where each text landed in pdf; its list is empty when nothing leaves its cell.
        std::optional<ReportRenderer> r = window().report()->prepareReport(QDate(2024, 5, 1), QDate(2024, 5, 31));
        QVERIFY(r);
        const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
        const QStringList faults = misplacedTexts(*r, pdf);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        // Each long value must still appear whole in the text: the detail shows 9,876,543,210
        // without decimals and the kind total shows 1,234,567,890.00.
        const QString text = pdfText(pdf).remove(QRegularExpression(QStringLiteral("\\s")));
        for (const QString& whole : {QStringLiteral("해외선교사후원특별헌금"), QStringLiteral("9,876,543,210"),
                                     QStringLiteral("본당및교육관냉난방기전기요금"), QStringLiteral("1,234,567,890.00")})
            QVERIFY2(text.contains(whole), qPrintable(whole));
        // The old copy is removed first because QFile::copy does not overwrite an existing file.
        if (const QString shots = qEnvironmentVariable("QUORINEL_SHOT_DIR"); !shots.isEmpty()) {
            QFile::remove(shots + QStringLiteral("/settlement-long.pdf"));
            QFile::copy(pdf, shots + QStringLiteral("/settlement-long.pdf"));
        }
    }

    void screenshot()
    {
        // The first page as a picture, kept when QUORINEL_SHOT_DIR names a folder.
        QString shots = qEnvironmentVariable("QUORINEL_SHOT_DIR");
        // Falls back to the test's temporary dir, so the rendering still runs and is checked when
        // no folder is named.
        if (shots.isEmpty()) shots = dir.path();
        const char* kinds[] = {"주일헌금", "십일조", "감사헌금", "선교헌금", "구제헌금", "절기헌금", "부활절헌금"};
        for (int i = 0; i < 7; ++i) {
            Fixture::kind(kChurch, QString::fromUtf8(kinds[i]));
            // The seven kinds run from 1,080,000 for 주일헌금 down to 180,000 for 부활절헌금; April's
            // 1,730,000 less 215,000 gives a carry-over of 1,515,000.
            give("2024-05-05", QString::fromUtf8(kinds[i]), 150000.0 * (7 - i) + 30000);
        }
        give("2024-04-07", "주일헌금", 1730000);
        movement("2024-04-20-00001", "1101", 215000);
        movement("2024-05-06-00001", "1101", 182300, "5월 본당 전기료");
        movement("2024-05-07-00001", "1102", 43100, "5월 수도료");
        movement("2024-05-08-00001", "9001", 500000, "해외 선교사 후원");
        movement("2024-05-10-00001", "1101", 61200, "교육관 전기료");
        search("2024-05-01", "2024-05-31");
        std::optional<ReportRenderer> r = window().report()->prepareReport(QDate(2024, 5, 1), QDate(2024, 5, 31));
        QVERIFY(r);
        // mkpath creates the named folder when it does not yet exist, so that both saves can write
        // into it.
        QDir().mkpath(shots);
        QVERIFY(r->pageImage(0, 110).save(shots + QStringLiteral("/settlement.png")));
        QVERIFY(r->exportPdf(shots + QStringLiteral("/settlement.pdf")));
    }
};

QTEST_MAIN(TestSettlement)
#include "tst_settlement.moc"
