/*
 * Builds the report layouts for the bulletin offering lists. OfferingSheetLayout sets up the
 * shared portrait page: a title band with the heading, the approval box, two named lines for
 * period and search, the finance-member sign line, and the standard footer. Each subclass then
 * adds its own column header and detail band: one column of kind and name, four columns of names,
 * or four columns of names grouped by kind with a per-group count. The period and search lines are
 * found again by element name, so the setters and getters depend on the constructor having created
 * the labels under those names.
 */
#include "prints/PrintAdvLayouts.h"

#include "data/AppContext.h"

namespace {

const QString kGothic = QStringLiteral("맑은 고딕");
const QString kDotum = QStringLiteral("돋움");
const char* const kPeriodLine = "PeriodLine";
const char* const kSearchLine = "SearchLine";
const QString kBulletinTitle = QStringLiteral("광고용 헌금 목록");
const QString kBulletinHeading = QStringLiteral("주보용 헌금 명세표");

// The approval box at the right of the title band: "결" and "재" stand apart
// in its narrow left column.
void addSheetApprovalBox(ReportBand& band, double top)
{
    const double narrowLeft = 99.5, narrowWidth = 10.8;
    // The box is drawn with an empty letters list. The two characters are then placed by hand
    // below, so they sit spaced apart in the narrow left column instead of wherever addApprovalBox
    // would put its letters.
    addApprovalBox(band, {.left = narrowLeft,
                          .top = top,
                          .letterWidth = narrowWidth,
                          .signerWidth = 25.7,
                          .captionHeight = 8.7,
                          .signHeight = 19.3,
                          .letterFont = {},
                          .captionFont = {},
                          .letterHeight = 27.8,
                          .letters = {}});
    // The two labels are offset 4 mm and 15 mm below the box top to spread them over the 27.8 mm
    // letter column.
    band.label({narrowLeft, top + 4, narrowWidth, 8}, QStringLiteral("결")).withFont(kGothic, 11).alignCentre();
    band.label({narrowLeft, top + 15, narrowWidth, 8}, QStringLiteral("재")).withFont(kGothic, 11).alignCentre();
}

// The column head of a bulletin name column.
void addNameHead(ReportLayout& l)
{
    const double width = l.columnWidth();
    l.columnHeader.height = 7.4;
    // The label is placed within the column width, so it repeats at the head of each column when
    // the layout has several columns.
    l.columnHeader.label({0, 1, width, 5.4}, QStringLiteral("성   명")).withFont(kDotum, 10, true).alignCentre();
    l.columnHeader.line({1, 6.9}, {width - 1, 6.9});
}

void addNameDetail(ReportLayout& l, double left, double width)
{
    l.detail.height = 7.4;
    // The detail band binds the row's NAME value. Callers choose left and width, so the same
    // detail serves the single-column and the four-column layouts.
    l.detail.field({left, 1, width, 5.4}, QStringLiteral("NAME")).withFont(kDotum, 8).alignCentre().alignMiddle();
}

// Four columns of 46.8 mm across the 190 mm between the margins.
void useFourColumns(ReportLayout& l)
{
    l.columns = 4;
    // The gap is whatever space is left over after four 46.8 mm columns, split into three gaps.
    // With a 190 mm printable width that is (190 − 187.2) / 3 ≈ 0.93 mm.
    l.columnGap = (l.printableArea().width() - 4 * 46.8) / 3;
}

}  // namespace

OfferingSheetLayout::OfferingSheetLayout(AppContext& ctx, QObject* parent, const QString& objectName,
                                         const QString& reportTitle, const QString& heading, double titleHeight,
                                         double boxTop)
    : ReportForm(ReportServices::of(ctx), objectName, parent)
{
    setUpPage(reportTitle, QPageLayout::Portrait);
    ReportBand& t = m_layout.title;
    t.height = titleHeight;
    addFormTitle(t, {0, 0, m_layout.printableArea().width(), 7.5}, heading, 14);
    addSheetApprovalBox(t, boxTop);
    // The empty search line and the period line are given names so that setPeriodLine and
    // setSearchLine can reach them after construction.
    t.label({0, 36, 98, 4.2}, QStringLiteral("검색기간 : ")).withFont(kGothic, 9).named(QString::fromLatin1(kPeriodLine));
    t.label({0, 40, 98, 4.2}, QString()).withFont(kGothic, 9).named(QString::fromLatin1(kSearchLine));
    t.label({125, 40, 20, 4.2}, QStringLiteral("재정위원 :")).withFont(kGothic, 9);
    t.label({176, 40, 8, 4.2}, QStringLiteral("인")).withFont(kGothic, 9);
    addStandardPageFooter(m_layout);
}

// The element is dereferenced without a check. It relies on the constructor having created every
// name passed in.
ReportElement& OfferingSheetLayout::named(const char* name) { return *m_layout.element(QString::fromLatin1(name)); }
const ReportElement& OfferingSheetLayout::named(const char* name) const
{
    // The const overload reuses the non-const lookup by casting away const, and only reads through
    // the reference it gets back.
    return const_cast<OfferingSheetLayout*>(this)->named(name);
}

void OfferingSheetLayout::setPeriodLine(const QString& text) { named(kPeriodLine).text = text; }
void OfferingSheetLayout::setSearchLine(const QString& text) { named(kSearchLine).text = text; }
QString OfferingSheetLayout::periodLine() const { return named(kPeriodLine).text; }
QString OfferingSheetLayout::searchLine() const { return named(kSearchLine).text; }

// ---- the bulletin layouts ----

TfrmPrintAdv::TfrmPrintAdv(AppContext& ctx, QObject* parent)
    : OfferingSheetLayout(ctx, parent, QStringLiteral("frmPrintAdv"), kBulletinTitle, kBulletinHeading, 47, 8)
{
    ReportBand& h = m_layout.columnHeader;
    h.height = 7.4;
    h.label({20, 1, 60, 5.4}, QStringLiteral("헌금종류")).withFont(kDotum, 10, true).alignCentre();
    h.label({90, 1, 60, 5.4}, QStringLiteral("성   명")).withFont(kDotum, 10, true).alignCentre();
    // One rule runs under both heads, spanning the kind column (20–80 mm) and the name column
    // (90–150 mm).
    h.line({20, 6.9}, {150, 6.9});
    addNameDetail(m_layout, 90, 60);
    m_layout.detail.field({20, 1, 60, 5.4}, QStringLiteral("CONTRINAME")).withFont(kDotum, 8).alignCentre()
        .alignMiddle();
}

TfrmPrintAdv_Sel::TfrmPrintAdv_Sel(AppContext& ctx, QObject* parent)
    : OfferingSheetLayout(ctx, parent, QStringLiteral("frmPrintAdv_Sel"), kBulletinTitle, kBulletinHeading, 47, 8)
{
    useFourColumns(m_layout);
    addNameHead(m_layout);
    // The name detail fills the whole width of one of the four columns.
    addNameDetail(m_layout, 0, m_layout.columnWidth());
}

TfrmPrintAdv_Sel2::TfrmPrintAdv_Sel2(AppContext& ctx, QObject* parent)
    : OfferingSheetLayout(ctx, parent, QStringLiteral("frmPrintAdv_Sel2"), kBulletinTitle, kBulletinHeading, 47, 8)
{
    useFourColumns(m_layout);
    addNameHead(m_layout);
    const double width = m_layout.columnWidth();
    // Grouping on CONTRINAME opens a new head whenever the kind changes, so rows must come in kind
    // order for each kind to appear under a single head.
    ReportGroup& kind = m_layout.addGroup(QStringLiteral("CONTRINAME"), 7.7, 6.9);
    kind.header.field({1, 1.2, width - 2, 5.5}, QStringLiteral("CONTRINAME")).withFont(kGothic, 11, true);
    addNameDetail(m_layout, 0, width);
    ReportBand& f = kind.footer;
    f.line({4, 0.4}, {width - 4, 0.4});
    // The group footer counts the detail rows of its kind and prints the number with thousands
    // grouping, followed by the "명" label.
    f.count({4, 1.2, 26, 5}).mask(QStringLiteral("###,###")).withFont(kGothic, 9).alignRight();
    f.label({30.5, 1.2, 10, 5}, QStringLiteral("명")).withFont(kGothic, 9);
}
