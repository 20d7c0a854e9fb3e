#include "PdfLayoutCheck.h"

#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <vector>

#include "report/ReportData.h"
#include "report/ReportRenderer.h"

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;
// Glyph boxes end a hair beyond the advance the layout measured.
constexpr double kSlackMm = 0.3;

QString squeezed(QString s)
{
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    s.remove(QChar(0x2026));  // the "…" of a text cut short
    return s;
}

QString describe(const PdfWord& w)
{
    return QStringLiteral("'%1' on page %2 at x %3-%4 mm, y %5-%6 mm")
        .arg(w.text)
        .arg(w.page + 1)
        .arg(w.box.left(), 0, 'f', 1)
        .arg(w.box.right(), 0, 'f', 1)
        .arg(w.box.top(), 0, 'f', 1)
        .arg(w.box.bottom(), 0, 'f', 1);
}

// Horizontally inside the box; vertically its middle inside (a single line may
// stand a little taller than a tight box).
bool standsIn(const QRectF& word, const QRectF& box)
{
    return word.left() >= box.left() - kSlackMm && word.right() <= box.right() + kSlackMm &&
           word.center().y() >= box.top() - kSlackMm && word.center().y() <= box.bottom() + kSlackMm;
}

// Where a word is split between two texts is estimated from its characters'
// widths: Hangul is about 1.7 times as wide as a digit or a Latin letter.
constexpr double kSplitSlackMm = 1.5;

double widthWeight(const QString& s)
{
    double w = 0;
    for (QChar c : s) w += c.unicode() >= 0x1100 ? 1.7 : 1.0;
    return w;
}

// pdftotext joins two texts that stand close together into one word ("4" and
// "건" of "4건"): the word then begins in the first text's box and ends in the
// second's, and the place where one text ends lies at the edge of both boxes.
bool standsInTwo(const PdfWord& w, const std::vector<ReportRenderer::PlacedText>& texts)
{
    const QString word = squeezed(w.text);
    auto sameLine = [&w](const QRectF& box) { return standsIn(QRectF(box.left(), w.box.top(), box.width(), w.box.height()), box); };
    for (const ReportRenderer::PlacedText& first : texts) {
        if (!sameLine(first.box) || w.box.left() < first.box.left() - kSlackMm) continue;
        for (qsizetype n = 1; n < word.size(); ++n) {
            if (!squeezed(first.text).endsWith(word.left(n))) continue;
            const double split = w.box.left() + w.box.width() * widthWeight(word.left(n)) / widthWeight(word);
            for (const ReportRenderer::PlacedText& second : texts)
                if (&second != &first && sameLine(second.box) && squeezed(second.text).startsWith(word.mid(n)) &&
                    split <= first.box.right() + kSplitSlackMm && split >= second.box.left() - kSplitSlackMm &&
                    w.box.right() <= second.box.right() + kSlackMm)
                    return true;
        }
    }
    return false;
}

bool overprints(const QRectF& a, const QRectF& b)
{
    const double across = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
    const double down = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return across > kSlackMm && down > 0.4 * std::min(a.height(), b.height());
}

}  // namespace

QList<PdfWord> pdfWords(const QString& pdf)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    tool.waitForFinished(60000);
    QXmlStreamReader xml(tool.readAllStandardOutput());
    QList<PdfWord> words;
    int page = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"page") ++page;
        if (xml.name() != u"word") continue;
        const auto a = xml.attributes();
        const QPointF from(a.value(QStringLiteral("xMin")).toDouble(), a.value(QStringLiteral("yMin")).toDouble());
        const QPointF to(a.value(QStringLiteral("xMax")).toDouble(), a.value(QStringLiteral("yMax")).toDouble());
        words.append({page, xml.readElementText(), QRectF(from * kMmPerPoint, to * kMmPerPoint)});
    }
    return words;
}

QStringList misplacedTexts(const ReportRenderer& report, const QString& pdf)
{
    if (!report.exportPdf(pdf)) return {QStringLiteral("the PDF was not written: ") + pdf};
    const QRectF area = report.layout().printableArea();
    const QList<PdfWord> words = pdfWords(pdf);
    if (words.isEmpty()) return {QStringLiteral("no words in ") + pdf};
    std::vector<std::vector<ReportRenderer::PlacedText>> texts;
    for (int page = 0; page < report.pageCount(); ++page) texts.push_back(report.placedTexts(page));
    QStringList faults;
    for (int i = 0; i < words.size(); ++i) {
        const PdfWord& w = words[i];
        if (w.box.left() < area.left() - kSlackMm || w.box.right() > area.right() + kSlackMm)
            faults << QStringLiteral("past the printable width: ") + describe(w);
        bool placed = false;
        for (const ReportRenderer::PlacedText& t : texts.at(static_cast<size_t>(w.page)))
            if (squeezed(t.text).contains(squeezed(w.text)) && standsIn(w.box, t.box)) placed = true;
        if (!placed && !standsInTwo(w, texts.at(static_cast<size_t>(w.page))))
            faults << QStringLiteral("outside its box: ") + describe(w);
        for (int j = i + 1; j < words.size(); ++j)
            if (words[j].page == w.page && overprints(w.box, words[j].box))
                faults << QStringLiteral("overprints: ") + describe(w) + QStringLiteral(" and ") + describe(words[j]);
    }
    return faults;
}

ReportData longOfferingRows()
{
    const QString names[] = {QStringLiteral("남궁민수엘리"), QStringLiteral("Christopher Alexander Montgomery-Kim"),
                             QStringLiteral("김철수"), QStringLiteral("황보 마리아 안젤리나")};
    const QString kinds[] = {QStringLiteral("교육관신축건축헌금(2차)"), QStringLiteral("주일헌금"),
                             QStringLiteral("해외선교사후원특별헌금")};
    const double amounts[] = {1234567890, 987654321.5, 50000};
    ReportData rows({QStringLiteral("NAME"), QStringLiteral("ContriDay"), QStringLiteral("ContriName"),
                     QStringLiteral("Cash"), QStringLiteral("TotalCash"), QStringLiteral("anonymous")});
    int n = 0;
    for (const QString& kind : kinds)
        for (const QString& name : names) {
            const double cash = amounts[n++ % 3];
            rows.addRow(QVariantList{name, QDate(2024, 12, 29), kind, cash, cash * 3, 0});
        }
    return rows;
}
