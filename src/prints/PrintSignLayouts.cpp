/*
 * Builds the two printed approval layouts. SignListLayout sets a page of two columns with a header
 * of name and amount and a detail row bound to the NAME and Cash fields; TfrmPrintSign adds a
 * summary with the grand total, and TfrmPrintSign2 groups rows by CONTRINAME with a count and
 * subtotal per group and a count and total for the whole report. setDollarMode acts on the layout
 * as it then stands, so it switches the masks and unit labels of the groups and summaries the
 * subclasses added.
 */
#include "prints/PrintSignLayouts.h"

#include "base/Formats.h"

namespace {

const QString kGothic = QStringLiteral("맑은 고딕");
const QString kDotum = QStringLiteral("돋움");
const QString kCash = QStringLiteral("Cash");
const QString kUnit = QStringLiteral("Unit");  // name of every unit label

// Within one of the two columns: where the name and the amount stand.
constexpr double kNameWidth = 52.9;
constexpr double kAmountLeft = 55.0, kAmountWidth = 32.0;
// 55 + 32 + 0.8 = 87.8; the rules end at kUnitLeft + 6 = 93.8, under the 6.5-wide unit label that
// ends at 94.3.
constexpr double kUnitLeft = kAmountLeft + kAmountWidth + 0.8;

void addUnit(ReportBand& band, double top, bool isBold)
{
    // Each unit label carries the name kUnit so that setDollarMode and unitText can find it.
    band.label({kUnitLeft, top, 6.5, 5}, QStringLiteral("원")).withFont(kGothic, 9, isBold).named(kUnit);
}

// Every band of the layout, so that the amount masks and unit labels can be switched at once.
std::vector<ReportBand*> allBands(ReportLayout& l)
{
    // Built on each call, so group bands added by a subclass are included.
    std::vector<ReportBand*> bands{&l.title, &l.columnHeader, &l.detail, &l.summary};
    for (ReportGroup& g : l.groups) {
        bands.push_back(&g.header);
        bands.push_back(&g.footer);
    }
    return bands;
}

}  // namespace

SignListLayout::SignListLayout(AppContext& ctx, QObject* parent, const QString& objectName)
    : OfferingSheetLayout(ctx, parent, objectName, QStringLiteral("결제용 헌금 목록"), QStringLiteral("결제용 헌금 명세표"),
                          45, 7.5)
{
    // Detail rows flow across two columns with no gap; every x position below is within one
    // column.
    m_layout.columns = 2;
    m_layout.columnGap = 0;

    ReportBand& h = m_layout.columnHeader;
    h.height = 7.4;
    h.label({0, 1, kNameWidth, 5.4}, QStringLiteral("성   명")).withFont(kDotum, 10, true).alignCentre();
    h.label({kAmountLeft, 1, kAmountWidth, 5.4}, QStringLiteral("금   액")).withFont(kDotum, 10, true).alignRight();
    h.line({1, 6.9}, {kUnitLeft + 6, 6.9});

    ReportBand& d = m_layout.detail;
    d.height = 7.4;
    d.field({0, 1, kNameWidth, 5.4}, QStringLiteral("NAME")).withFont(kDotum, 8).alignCentre().alignMiddle();
    // The won mask; setDollarMode replaces it on every Cash field and sum.
    d.field({kAmountLeft, 1, kAmountWidth, 5.4}, kCash, QStringLiteral("###,###")).withFont(kDotum, 9).alignRight()
        .alignMiddle();
}

void SignListLayout::setDollarMode(bool dollarMode)
{
    const QString mask = QString::fromLatin1(Formats::gridMask(dollarMode));
    for (ReportBand* band : allBands(m_layout))
        for (ReportElement& e : band->elements) {
            // Matched by bound field name without regard to case; labels such as the amount
            // heading are not Field or Sum and keep their text.
            const bool amount = (e.kind == ReportElementKind::Field || e.kind == ReportElementKind::Sum) &&
                                e.text.compare(kCash, Qt::CaseInsensitive) == 0;
            if (amount) e.numberMask = mask;
            // Both directions are set, so a later call with false restores "원".
            if (e.name == kUnit) e.text = dollarMode ? QStringLiteral("$") : QStringLiteral("원");
        }
}

QString SignListLayout::unitText() const
{
    // element() is not const, hence the cast; it reads the first element named kUnit, which each
    // subclass adds in its summary.
    return const_cast<ReportLayout&>(m_layout).element(kUnit)->text;
}

TfrmPrintSign::TfrmPrintSign(AppContext& ctx, QObject* parent)
    : SignListLayout(ctx, parent, QStringLiteral("frmPrintSign"))
{
    ReportBand& s = m_layout.summary;
    s.height = 7.4;
    s.line({20, 0.4}, {kUnitLeft + 6, 0.4});
    s.label({20, 1.2, kAmountLeft - 20, 5}, QStringLiteral("총 합계 : ")).withFont(kGothic, 9, true).alignRight();
    s.sum({kAmountLeft, 1.2, kAmountWidth, 5}, kCash, QStringLiteral("###,###")).withFont(kGothic, 9, true)
        .alignRight().over(kWholeReport);
    addUnit(s, 1.2, true);
}

TfrmPrintSign2::TfrmPrintSign2(AppContext& ctx, QObject* parent)
    : SignListLayout(ctx, parent, QStringLiteral("frmPrintSign2"))
{
    // The group is keyed on CONTRINAME; its header prints that field across the column up to the
    // unit label.
    ReportGroup& kind = m_layout.addGroup(QStringLiteral("CONTRINAME"), 7.7, 7.4);
    kind.header.field({1, 1.2, kUnitLeft + 5, 5.5}, QStringLiteral("CONTRINAME")).withFont(kGothic, 11, true);

    ReportBand& f = kind.footer;
    f.line({4, 0.4}, {kUnitLeft + 6, 0.4});
    // Without over(), the footer count and sum cover the current group only; the summary's copies
    // use kWholeReport.
    f.count({0, 1.2, 14, 5}).withFont(kGothic, 9).alignRight();
    f.label({14.5, 1.2, 6, 5}, QStringLiteral("명")).withFont(kGothic, 9);
    f.label({22, 1.2, kAmountLeft - 22, 5}, QStringLiteral("소계 : ")).withFont(kGothic, 9).alignRight();
    f.sum({kAmountLeft, 1.2, kAmountWidth, 5}, kCash, QStringLiteral("###,###")).withFont(kGothic, 9).alignRight();
    addUnit(f, 1.2, false);

    ReportBand& s = m_layout.summary;
    s.height = 7.4;
    s.line({4, 0.4}, {kUnitLeft + 6, 0.4});
    s.count({0, 1.2, 14, 5}).withFont(kGothic, 9, true).alignRight().over(kWholeReport);
    s.label({14.5, 1.2, 6, 5}, QStringLiteral("명")).withFont(kGothic, 9, true);
    s.label({22, 1.2, kAmountLeft - 22, 5}, QStringLiteral("합계 : ")).withFont(kGothic, 9, true).alignRight();
    s.sum({kAmountLeft, 1.2, kAmountWidth, 5}, kCash, QStringLiteral("###,###")).withFont(kGothic, 9, true)
        .alignRight().over(kWholeReport);
    addUnit(s, 1.2, true);
}
