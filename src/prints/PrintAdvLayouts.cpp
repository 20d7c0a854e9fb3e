#include "prints/PrintAdvLayouts.h"

#include "data/AppContext.h"
#include "report/ReportPreview.h"

namespace {

const QString kGothic = QStringLiteral("맑은 고딕");
const QString kDotum = QStringLiteral("돋움");
const char* const kPeriodLine = "PeriodLine";
const char* const kSearchLine = "SearchLine";

// The approval box at the right of the title band: "결/재", then a head and a
// signing field for each of the three who sign.
void addApprovalBox(ReportBand& band, double top)
{
    const double narrowLeft = 99.5, narrowWidth = 10.8, height = 27.8;
    const double signWidth = 25.7, headHeight = 8.7, fieldHeight = 19.3;
    band.cell({narrowLeft, top, narrowWidth, height});
    band.label({narrowLeft, top + 4, narrowWidth, 8}, QStringLiteral("결")).withFont(kGothic, 11).alignCentre();
    band.label({narrowLeft, top + 15, narrowWidth, 8}, QStringLiteral("재")).withFont(kGothic, 11).alignCentre();
    const char* heads[] = {"회       계", "재정부장", "당 회 장"};
    double left = narrowLeft + narrowWidth;
    for (const char* head : heads) {
        band.cell({left, top, signWidth, headHeight}, QString::fromUtf8(head)).withFont(kGothic, 10).alignCentre();
        band.cell({left, top + headHeight, signWidth, fieldHeight});
        left += signWidth;
    }
}

// The column head of a bulletin name column.
void addNameHead(ReportLayout& l)
{
    const double width = l.columnWidth();
    l.columnHeader.height = 7.4;
    l.columnHeader.label({0, 1, width, 5.4}, QStringLiteral("성   명")).withFont(kDotum, 10, true).alignCentre();
    l.columnHeader.line({1, 6.9}, {width - 1, 6.9});
}

void addNameDetail(ReportLayout& l, double left, double width)
{
    l.detail.height = 7.4;
    l.detail.field({left, 1, width, 5.4}, QStringLiteral("NAME")).withFont(kDotum, 8).alignCentre().alignMiddle();
}

// Four columns of 46.8 mm across the 190 mm between the margins.
void useFourColumns(ReportLayout& l)
{
    l.columns = 4;
    l.columnGap = (l.printableArea().width() - 4 * 46.8) / 3;
}

}  // namespace

OfferingSheetLayout::OfferingSheetLayout(AppContext& ctx, QObject* parent, const QString& reportTitle,
                                         const QString& heading, double titleHeight, double boxTop)
    : QObject(parent), m_ctx(ctx)
{
    m_layout.orientation = QPageLayout::Portrait;
    m_layout.margins = {10, 10, 10, 10};
    m_layout.documentName = reportTitle;

    ReportBand& t = m_layout.title;
    const double width = m_layout.printableArea().width();
    t.height = titleHeight;
    t.label({0, 0, width, 7.5}, heading).withFont(kGothic, 14, true).alignCentre();
    addApprovalBox(t, boxTop);
    t.label({0, 36, 98, 4.2}, QStringLiteral("검색기간 : ")).withFont(kGothic, 9).named(QString::fromLatin1(kPeriodLine));
    t.label({0, 40, 98, 4.2}, QString()).withFont(kGothic, 9).named(QString::fromLatin1(kSearchLine));
    t.label({125, 40, 20, 4.2}, QStringLiteral("재정위원 :")).withFont(kGothic, 9);
    t.label({176, 40, 8, 4.2}, QStringLiteral("인")).withFont(kGothic, 9);
    addStandardPageFooter(m_layout);
}

ReportElement& OfferingSheetLayout::named(const char* name) { return *m_layout.element(QString::fromLatin1(name)); }

void OfferingSheetLayout::setPeriodLine(const QString& text) { named(kPeriodLine).text = text; }
void OfferingSheetLayout::setSearchLine(const QString& text) { named(kSearchLine).text = text; }
QString OfferingSheetLayout::periodLine() const { return const_cast<OfferingSheetLayout*>(this)->named(kPeriodLine).text; }
QString OfferingSheetLayout::searchLine() const { return const_cast<OfferingSheetLayout*>(this)->named(kSearchLine).text; }

ReportRenderer OfferingSheetLayout::makeReport()
{
    m_layout.printDate = m_ctx.today();
    return ReportRenderer(m_layout, m_rows);
}

void OfferingSheetLayout::preview(QWidget* parent)
{
    ReportPreview preview(makeReport(), parent, &m_ctx.platform(), &m_ctx.messages());
    preview.exec();
}

// ---- the bulletin layouts ----

TfrmPrintAdv::TfrmPrintAdv(AppContext& ctx, QObject* parent)
    : OfferingSheetLayout(ctx, parent, QStringLiteral("광고용 헌금 목록"), QStringLiteral("주보용 헌금 명세표"), 47, 8)
{
    setObjectName(QStringLiteral("frmPrintAdv"));
    ReportBand& h = m_layout.columnHeader;
    h.height = 7.4;
    h.label({20, 1, 60, 5.4}, QStringLiteral("헌금종류")).withFont(kDotum, 10, true).alignCentre();
    h.label({90, 1, 60, 5.4}, QStringLiteral("성   명")).withFont(kDotum, 10, true).alignCentre();
    h.line({20, 6.9}, {150, 6.9});
    addNameDetail(m_layout, 90, 60);
    m_layout.detail.field({20, 1, 60, 5.4}, QStringLiteral("CONTRINAME")).withFont(kDotum, 8).alignCentre()
        .alignMiddle();
}

TfrmPrintAdv_Sel::TfrmPrintAdv_Sel(AppContext& ctx, QObject* parent)
    : OfferingSheetLayout(ctx, parent, QStringLiteral("광고용 헌금 목록"), QStringLiteral("주보용 헌금 명세표"), 47, 8)
{
    setObjectName(QStringLiteral("frmPrintAdv_Sel"));
    useFourColumns(m_layout);
    addNameHead(m_layout);
    addNameDetail(m_layout, 0, m_layout.columnWidth());
}

TfrmPrintAdv_Sel2::TfrmPrintAdv_Sel2(AppContext& ctx, QObject* parent)
    : OfferingSheetLayout(ctx, parent, QStringLiteral("광고용 헌금 목록"), QStringLiteral("주보용 헌금 명세표"), 47, 8)
{
    setObjectName(QStringLiteral("frmPrintAdv_Sel2"));
    useFourColumns(m_layout);
    addNameHead(m_layout);
    const double width = m_layout.columnWidth();
    ReportGroup& kind = m_layout.addGroup(QStringLiteral("CONTRINAME"), 7.7, 6.9);
    kind.header.field({1, 1.2, width - 2, 5.5}, QStringLiteral("CONTRINAME")).withFont(kGothic, 11, true);
    addNameDetail(m_layout, 0, width);
    ReportBand& f = kind.footer;
    f.line({4, 0.4}, {width - 4, 0.4});
    f.count({4, 1.2, 26, 5}).mask(QStringLiteral("###,###")).withFont(kGothic, 9).alignRight();
    f.label({30.5, 1.2, 10, 5}, QStringLiteral("명")).withFont(kGothic, 9);
}
