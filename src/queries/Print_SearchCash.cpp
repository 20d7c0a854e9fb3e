/*
 * Builds the three printed offering lists in code as band layouts. The base sets up the page, the
 * title band and the page footer; each subclass then adds column heads, detail fields and sums.
 * Elements a caller changes later carry names, and the setters and getters find them by name in
 * m_layout, as setColumnShown does for visibility. The rows wait in m_rows until makeReport,
 * preview or print renders them, so setRows and the settings must come before those calls.
 */
#include "queries/Print_SearchCash.h"


#include "data/AppContext.h"
#include "report/ReportPreview.h"

namespace {

// The mask of every amount field and sum in the three lists.
const QString kAmountMask = QStringLiteral("###,###");
const QString kGothic = QStringLiteral("맑은 고딕");
const QString kDotum = QStringLiteral("돋움");

// Element names, so that the settings of a use can be changed later.
const char* const kTitle = "Title";
const char* const kPeriodLine = "PeriodLine";
const char* const kSearchLine = "SearchLine";
const char* const kNameField = "NameField";
const char* const kDateField = "DateField";
const char* const kKindField = "KindField";
const char* const kAmountField = "AmountField";
const char* const kSumField = "SumField";
// Only the grouped lists create an element of this name; setAmountColumn checks that it exists
// before writing to it.
const char* const kGroupSumField = "GroupSumField";

// Left and right edge of a printed column, in mm.
struct Span {
    double left;
    double right;
    // The width is right minus left, e.g. the plain name span 21.4 to 49.4 gives a box 28 mm wide.
    QRectF rect(double top, double height) const { return {left, top, right - left, height}; }
};

// Where the four columns stand on a list.
struct Columns {
    Span name, date, kind, amount;
};

// The plain and grouped lists share the name, date and kind spans and differ only in the amount
// column, which the grouped list widens to 179.4 mm; the two-column spans end by 93.4 mm, within
// one of the page's two columns.
const Columns kPlainColumns{{21.4, 49.4}, {58.7, 92.3}, {99.7, 127.7}, {133.3, 164.5}};
const Columns kGroupedColumns{{21.4, 49.4}, {58.7, 92.3}, {99.7, 127.7}, {129.4, 179.4}};
const Columns kTwoColumnColumns{{1.6, 18.0}, {18.8, 41.6}, {43.1, 68.0}, {69.6, 93.4}};

// amountRight lets the amount head end elsewhere than its column; the one-column grouped list
// passes 179.3.
void addHeads(ReportBand& band, const Columns& c, double amountRight, const QString& family, double points)
{
    // The heads sit from 1 to 6.5 mm and the rule at 6.8 mm of the 7.1 mm band.
    band.height = 7.1;
    band.label(c.name.rect(1, 5.5), QStringLiteral("성   명")).withFont(family, points, true).alignCentre();
    band.label(c.date.rect(1, 5.5), QStringLiteral("헌금일자")).withFont(family, points, true).alignCentre();
    band.label(c.kind.rect(1, 5.5), QStringLiteral("헌금종류")).withFont(family, points, true).alignCentre();
    band.label(Span{c.amount.left, amountRight}.rect(1, 5.5), QStringLiteral("금   액"))
        .withFont(family, points, true).alignRight();
    // The rule runs from the band's left edge to 1 mm past the amount column.
    band.line({0, 6.8}, {c.amount.right + 1, 6.8});
}

// Fields take the band's height less 1 mm above and below, so band.height must be set before the
// call; e.g. the plain detail's 7.4 mm gives fields 5.4 mm high.
void addFields(ReportBand& band, const Columns& c, const QString& amountColumn, double points)
{
    const double top = 1, height = band.height - 2;
    band.field(c.name.rect(top, height), SearchListLayout::kNameColumn).withFont(kGothic, points).alignCentre()
        .named(kNameField);
    band.field(c.date.rect(top, height), SearchListLayout::kDateColumn).withFont(kGothic, points).alignCentre()
        .named(kDateField);
    band.field(c.kind.rect(top, height), SearchListLayout::kKindColumn).withFont(kGothic, points).alignCentre()
        .named(kKindField);
    // The expression is the amount column passed in at build time; setAmountColumn replaces this
    // element's text later.
    band.field(c.amount.rect(top, height), amountColumn, kAmountMask).withFont(kGothic, points).alignRight()
        .named(kAmountField);
}

}  // namespace

// The column names the rows must carry; the report rows built in OfferingSearch and SortedQueries
// use the same names.
const char* const SearchListLayout::kNameColumn = "NAME";
const char* const SearchListLayout::kDateColumn = "ContriDay";
const char* const SearchListLayout::kKindColumn = "ContriName";

// The title band and page footer are built here, before a subclass adds its heads, fields and
// groups.
SearchListLayout::SearchListLayout(AppContext& ctx, QObject* parent)
    : ReportForm(ReportServices::of(ctx), QString(), parent)
{
    setUpPage(QStringLiteral("정렬방식 :"), QPageLayout::Portrait);
    buildTitleBand(m_layout.title);
    addStandardPageFooter(m_layout);
}

void SearchListLayout::buildTitleBand(ReportBand& band)
{
    band.height = 17.7;
    // Centred on 84 mm, as the list's columns are.
    band.label({4, 0, 160, 7.5}, QStringLiteral("헌금 목록")).withFont(kGothic, 14, true).alignCentre().named(kTitle);
    // Until a caller sets them, the first line holds a caption and the second is empty.
    band.label({6.3, 8.5, 150, 4.2}, QStringLiteral("검색어 : ")).withFont(kGothic, 9).named(kPeriodLine);
    band.label({6.3, 12.7, 150, 4.2}, QString()).withFont(kGothic, 9).named(kSearchLine);
}

// The lookup is dereferenced, so every name asked for must exist in the layout; the group sum,
// which may not, is looked up directly in setAmountColumn.
ReportElement& SearchListLayout::element(const char* name) { return *m_layout.element(QString::fromLatin1(name)); }

const ReportElement* SearchListLayout::element(const char* name) const
{
    // The const overload goes through the non-const lookup of m_layout; the getters dereference
    // it, so they too need the element present.
    return const_cast<ReportLayout&>(m_layout).element(QString::fromLatin1(name));
}

void SearchListLayout::setTitle(const QString& text) { element(kTitle).text = text; }
void SearchListLayout::setPeriodLine(const QString& text) { element(kPeriodLine).text = text; }
void SearchListLayout::setSearchLine(const QString& text) { element(kSearchLine).text = text; }
QString SearchListLayout::title() const { return element(kTitle)->text; }
QString SearchListLayout::periodLine() const { return element(kPeriodLine)->text; }
QString SearchListLayout::searchLine() const { return element(kSearchLine)->text; }

void SearchListLayout::InitDialog()
{
    // Every column of the enum is switched on, the summary sum included; the group sum of the
    // grouped lists is not touched.
    for (auto c : {SearchListColumn::Name, SearchListColumn::Date, SearchListColumn::Kind, SearchListColumn::Amount,
                   SearchListColumn::Sum})
        setColumnShown(c, true);
}

namespace {
const char* elementOf(SearchListColumn column)
{
    switch (column) {
    case SearchListColumn::Name: return kNameField;
    case SearchListColumn::Date: return kDateField;
    case SearchListColumn::Kind: return kKindField;
    case SearchListColumn::Amount: return kAmountField;
    case SearchListColumn::Sum: return kSumField;
    }
    // Reached only for a value outside the enum, which falls back to the amount field.
    return kAmountField;
}
}  // namespace

void SearchListLayout::setColumnShown(SearchListColumn column, bool shown)
{
    element(elementOf(column)).visible = shown;
}

bool SearchListLayout::columnShown(SearchListColumn column) const { return element(elementOf(column))->visible; }

// The subclasses read m_amountColumn only while building; after that the element texts carry the
// choice, so this updates the detail, the summary and, where it exists, the group foot together.
void SearchListLayout::setAmountColumn(const QString& column)
{
    m_amountColumn = column;
    element(kAmountField).text = column;
    element(kSumField).text = column;
    if (ReportElement* groupSum = m_layout.element(QString::fromLatin1(kGroupSumField))) groupSum->text = column;
}

QString SearchListLayout::amountColumn() const { return m_amountColumn; }

void SearchListLayout::setRows(ReportData rows) { m_rows = std::move(rows); }

// Renders m_rows as they stand, so the rows of the last setRows are used, even from an earlier
// use.
ReportRenderer SearchListLayout::makeReport() { return renderer(m_rows); }

void SearchListLayout::preview(QWidget* parent) { ReportForm::preview(m_rows, parent); }

bool SearchListLayout::print(QWidget* parent) { return printWithDialog(makeReport(), parent); }

// ---- the plain list ----

TPrintSearchCash::TPrintSearchCash(AppContext& ctx, QObject* parent) : SearchListLayout(ctx, parent)
{
    setObjectName(QStringLiteral("PrintSearchCash"));
    const Columns& c = kPlainColumns;
    // The plain heads use the other font at 11 points, and the amount head ends at its own column.
    addHeads(m_layout.columnHeader, c, c.amount.right, kDotum, 11);

    m_layout.detail.height = 7.4;
    // m_amountColumn is still the base default, TotalCash, when the detail is built.
    addFields(m_layout.detail, c, m_amountColumn, 10);

    ReportBand& s = m_layout.summary;
    s.height = 6.9;
    // The rule spans the kind and amount columns and ends 1 mm past the amount.
    s.line({c.kind.left, 0.5}, {c.amount.right + 1, 0.5});
    // The sum starts after its caption, so that a long sum never runs over it.
    const double sumLeft = 143;
    // The caption spans 127 to 143 mm, 16 mm wide.
    s.label({127, 1.2, sumLeft - 127, 5}, QStringLiteral("총 금액 : ")).withFont(kGothic, 10, true);
    s.sum(Span{sumLeft, c.amount.right}.rect(1.2, 5), m_amountColumn, kAmountMask).withFont(kGothic, 10, true)
        .alignRight().over(kWholeReport).named(kSumField);
}

// ---- the grouped lists ----

GroupedSearchList::GroupedSearchList(AppContext& ctx, QObject* parent, bool twoColumns) : SearchListLayout(ctx, parent)
{
    // Two columns take the narrower spans and 9-point text.
    const Columns& c = twoColumns ? kTwoColumnColumns : kGroupedColumns;
    const double points = twoColumns ? 9 : 10;
    // Set before the fields and sums are built, so all of them read Cash.
    m_amountColumn = QStringLiteral("Cash");
    m_layout.columns = twoColumns ? 2 : 1;
    // The two columns of a page stand with no gap.
    m_layout.columnGap = 0;
    // In one column the amount head stretches to 179.3 mm; in two it ends at its own column.
    addHeads(m_layout.columnHeader, c, twoColumns ? c.amount.right : 179.3, kGothic, points);

    ReportGroup& kind = m_layout.addGroup(QStringLiteral("CONTRINAME"), 7.7, 6.9);
    // The kind header field reads CONTRINAME, the group's column, across the name to amount
    // columns.
    kind.header.field({c.name.left, 1.2, c.amount.right - c.name.left, 5.5}, QStringLiteral("CONTRINAME"))
        .withFont(kGothic, 11, true);

    m_layout.detail.height = 6.9;
    addFields(m_layout.detail, c, m_amountColumn, points);

    // Group foot: "건 수: n건" under the date column, "소계 : " and the sum under the amount.
    ReportBand& f = kind.footer;
    f.line({c.date.left, 0.4}, {c.amount.right, 0.4});
    f.label({c.date.left, 1.2, 12, 5}, QStringLiteral("건 수: ")).withFont(kGothic, points);
    // The count stands 10 mm into the date column, 10 mm wide, so "건" at 20.5 mm follows just
    // after it.
    f.count({c.date.left + 10, 1.2, 10, 5}).withFont(kGothic, points).alignRight();
    f.label({c.date.left + 20.5, 1.2, 6, 5}, QStringLiteral("건")).withFont(kGothic, points);
    // The caption fills the kind column up to the amount column and aligns right, so it ends where
    // the group sum begins.
    f.label({c.kind.left, 1.2, c.amount.left - c.kind.left, 5}, QStringLiteral("소계 : "))
        .withFont(kGothic, points).alignRight();
    f.sum(c.amount.rect(1.2, 5), m_amountColumn, kAmountMask).withFont(kGothic, points).alignRight()
        .named(kGroupSumField);

    // Summary over all rows: "총 n건", "합계 : " and the sum.
    ReportBand& s = m_layout.summary;
    s.height = 6.9;
    // One column: from the date column to 179.4 mm; two columns: from 27.8 to 94.2 mm.
    const double left = twoColumns ? 27.8 : c.date.left;
    const double right = twoColumns ? 94.2 : 179.4;
    s.line({left, 0.4}, {right, 0.4});
    s.label({left, 1.2, 6, 5}, QStringLiteral("총 ")).withFont(kGothic, points, true);
    s.count({left + 4, 1.2, 12, 5}).withFont(kGothic, points, true).alignRight().over(kWholeReport);
    s.label({left + 16.5, 1.2, 6, 5}, QStringLiteral("건")).withFont(kGothic, points, true);
    // The caption takes what is left between its start and the 30 mm sum: e.g. one column, left
    // 58.7 and right 179.4, gives 179.4 - 22 - 58.7 - 30 = 68.7 mm.
    s.label({left + 22, 1.2, right - 22 - left - 30, 5}, QStringLiteral("합계 : ")).withFont(kGothic, points, true)
        .alignRight();
    // The sum fills the last 30 mm before right and counts every row of the report.
    s.sum({right - 30, 1.2, 30, 5}, m_amountColumn, kAmountMask).withFont(kGothic, points, true).alignRight()
        .over(kWholeReport).named(kSumField);
}

TPrintSearchCash2::TPrintSearchCash2(AppContext& ctx, QObject* parent) : GroupedSearchList(ctx, parent, false)
{
    setObjectName(QStringLiteral("PrintSearchCash2"));
}

TPrintSearchCash3::TPrintSearchCash3(AppContext& ctx, QObject* parent) : GroupedSearchList(ctx, parent, true)
{
    setObjectName(QStringLiteral("PrintSearchCash3"));
}
