// Texts that do not fit their boxes: printed smaller, wrapped at blanks where
// the box has room, cut with "…" as the last resort, never past the printable
// width; read back from the PDF.
#include <QTemporaryDir>
#include <QTest>

#include "PdfLayoutCheck.h"
#include "TestSupport.h"
#include "WindowDriver.h"
#include "report/ReportLayout.h"
#include "report/ReportRenderer.h"

namespace {

const QString kStreet = QStringLiteral("서울특별시 서초구 서초대로77길 55");
const QString kAddress = QStringLiteral("서울특별시 서초구 서초대로77길 55 서초래미안아파트 101동 1203호");

// Distinct lines the words stand on, and the tallest word (mm).
std::pair<int, double> linesAndHeight(const QList<PdfWord>& words)
{
    // Each entry in tops stands for one printed line; a word whose top lies within 1 mm of a
    // recorded top joins that line, so small offsets between glyph runs on one line do not count
    // as extra lines.
    QList<double> tops;
    double tallest = 0;
    for (const PdfWord& w : words) {
        tallest = std::max(tallest, w.box.height());
        if (std::none_of(tops.begin(), tops.end(), [&](double t) { return std::abs(t - w.box.top()) < 1; }))
            tops << w.box.top();
    }
    // An empty list gives {0, 0}.
    return {int(tops.size()), tallest};
}

}  // namespace

class TestTextFit : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    // Every row compares printed glyph heights, so the test stops here instead of measuring a
    // fallback font when the Korean font is absent.
    void initTestCase() { QVERIFY(WindowDriver::koreanFontInstalled()); }

    void textsStayInTheirBoxes_data()
    {
        // wrap is handed to the label's wrapped(); lines is the expected count of distinct lines;
        // smaller asks whether the text must print clearly below the reference's height; cut asks
        // whether an ellipsis must appear.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("smaller");
        QTest::addColumn<bool>("cut");
        QTest::newRow("fits as it is") << QStringLiteral("헌금 목록") << QRectF(20, 20, 40, 6) << false << 1 << false
                                       << false;
        // Boxes of 4 mm hold one line even at the smallest size.
        QTest::newRow("smaller on its line") << kStreet << QRectF(20, 20, 40, 4) << false << 1 << true << false;
        // wrap is false here, yet two lines are expected: a 14 mm box is tall enough for the text
        // to break at its blanks.
        QTest::newRow("wrapped at a blank in a tall box")
            << kAddress << QRectF(20, 20, 70, 14) << false << 2 << false << false;
        QTest::newRow("a wrapping text that needs more room gets smaller")
            << kAddress + u' ' + kAddress << QRectF(20, 20, 70, 9) << true << 3 << true << false;
        // The name has no blank, so even a 14 mm box cannot take it onto a second line and only a
        // smaller size is left.
        QTest::newRow("a name is never split, it gets smaller")
            << QStringLiteral("남궁민수엘리사벳") << QRectF(20, 20, 19, 14) << false << 1 << true << false;
        QTest::newRow("cut when even the smallest size is too wide")
            << kAddress + u' ' + kAddress << QRectF(20, 20, 30, 4) << false << 1 << true << true;
        // The box reaches from 150 to 230 mm, beyond the printable width, so the text gets less
        // room than the box claims and must shrink.
        QTest::newRow("a box past the page's edge ends at the printable width")
            << kStreet << QRectF(150, 20, 80, 4) << false << 1 << true << false;
    }
    void textsStayInTheirBoxes()
    {
        QFETCH(QString, text);
        QFETCH(QRectF, rect);
        QFETCH(bool, wrap);
        QFETCH(int, lines);
        QFETCH(bool, smaller);
        QFETCH(bool, cut);
        ReportLayout l;
        // A 60 mm band leaves room for the reference at 45 mm, below every tested box; the tallest
        // of them ends at 34 mm.
        l.title.height = 60;
        // A reference at the size the text asks for, far below it.
        l.title.label({0, 45, 190, 8}, QStringLiteral("기준")).withFont("맑은 고딕", 10);
        l.title.label(rect, text).withFont("맑은 고딕", 10).wrapped(wrap);
        const ReportRenderer report(l, {});
        // Each row writes its own PDF, named after its data tag, into the temporary directory that
        // lives as long as the test object.
        const QString pdf = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".pdf");
        const QStringList faults = misplacedTexts(report, pdf);
        // Placement faults from misplacedTexts are joined one per line into the failure message.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));

        QList<PdfWord> words = pdfWords(pdf);
        const auto at = std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == u"기준"; });
        QVERIFY(at != words.end());
        const PdfWord reference = *at;
        // Once the reference is removed, only the tested text's words remain to count lines and
        // height.
        words.erase(at);
        const auto [lineCount, tallest] = linesAndHeight(words);
        QCOMPARE(lineCount, lines);
        // The 0.95 factor keeps rounding in the measured boxes from counting as smaller; the text
        // must be at least 5% below the reference.
        QCOMPARE(tallest < reference.box.height() * 0.95, smaller);
        QString printed;
        for (const PdfWord& w : words) printed += w.text;
        // U+2026 is the horizontal ellipsis that marks a cut.
        QCOMPARE(printed.contains(QChar(0x2026)), cut);
        // The words are concatenated without separators, so the expected text has its blanks
        // removed before the comparison.
        if (!cut) QCOMPARE(printed, QString(text).remove(u' '));
    }
};

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
