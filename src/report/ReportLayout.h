#pragma once
// A printed layout described as data: the page, the bands and what stands on
// them. Every position and size is in millimetres; ReportRenderer lays the
// bands out over the rows of a ReportData and paints the pages.
#include <QColor>
#include <QDate>
#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <deque>

struct ReportFont {
    QString family = QStringLiteral("맑은 고딕");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// The installed family that prints in place of a family named in a layout
// ("맑은 고딕", "굴림", "돋움" → NanumGothic, "바탕", "궁서" → NanumMyeongjo, ...).
QString reportFontFamily(const QString& family);
QFont toQFont(const ReportFont& font);

enum class ReportElementKind {
    Label,       // static text
    Field,       // a column of the current row
    Sum,         // sum of a column over the element's scope
    Count,       // number of rows in the element's scope
    PageNumber,  // text followed by the page number (from 1)
    PrintDate,   // text followed by the layout's print date
    Frame,       // a rectangle, optionally filled
    Line,        // from the rectangle's top-left to its bottom-right corner
};

// Scope of a Sum or Count: a group level (0 = outermost) or one of these.
inline constexpr int kOwnScope = -2;    // the group of the band it stands on; elsewhere the whole report
inline constexpr int kWholeReport = -1;

inline constexpr Qt::Edges kAllEdges = Qt::TopEdge | Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge;

struct ReportElement {
    ReportElementKind kind = ReportElementKind::Label;
    QRectF rect;                  // mm from the top-left corner of its band (of its column)
    QString text;                 // Label: the text; Field, Sum: the column; PageNumber, PrintDate: leading text
    QString numberMask;           // Formats::formatFloat mask for numbers; empty prints them plainly
    int scope = kOwnScope;        // Sum, Count
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    Qt::Edges borders;            // sides of the rectangle drawn as lines
    QColor fill;                  // invalid: transparent
    QColor color = Qt::black;     // text and lines
    double lineWidth = 0.2;       // mm
    bool visible = true;          // a hidden element prints nothing
    QString name;                 // lets a screen find it again: ReportLayout::element()

    // Chainable setters, so that a layout reads as a list of placements.
    ReportElement& withFont(const QString& family, double pointSize, bool isBold = false);
    ReportElement& bold(bool on = true);
    ReportElement& underlined(bool on = true);
    ReportElement& alignLeft();
    ReportElement& alignCentre();
    ReportElement& alignRight();
    ReportElement& alignMiddle();  // vertically centred in the rectangle
    ReportElement& wrapped(bool on = true);
    ReportElement& framed(Qt::Edges edges = kAllEdges);
    ReportElement& filled(const QColor& colour);
    ReportElement& mask(const QString& mask);
    ReportElement& over(int groupLevelOrWholeReport);
    ReportElement& named(const QString& elementName);
    ReportElement& shown(bool on);
};

struct ReportBand {
    double height = 0;   // mm; a band of height 0 is not printed
    Qt::Edges frame;     // sides of the band drawn as lines
    std::deque<ReportElement> elements;  // a deque: references handed out stay valid

    ReportElement& label(const QRectF& mm, const QString& text);
    // A label framed on all sides and centred vertically: the cell of a printed table.
    ReportElement& cell(const QRectF& mm, const QString& text = {});
    ReportElement& field(const QRectF& mm, const QString& column, const QString& numberMask = {});
    ReportElement& sum(const QRectF& mm, const QString& column, const QString& numberMask = {});
    ReportElement& count(const QRectF& mm);
    ReportElement& pageNumber(const QRectF& mm, const QString& leadingText = QStringLiteral("Page "));
    ReportElement& printDate(const QRectF& mm, const QString& leadingText = {});
    ReportElement& box(const QRectF& mm);
    ReportElement& line(const QPointF& fromMm, const QPointF& toMm);

    bool printed() const { return height > 0; }

private:
    ReportElement& add(ReportElementKind kind, const QRectF& mm, const QString& text);
};

// Printed before the first row of each run of equal key values, and after its last row.
struct ReportGroup {
    QString keyColumn;
    ReportBand header;
    ReportBand footer;
};

enum class ReportBandRole { PageHeader, Title, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

struct ReportLayout {
    // A4 paper.
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};  // mm
    // The detail runs in this many columns, filled top to bottom, then left to right.
    int columns = 1;
    double columnGap = 0;               // mm between two columns
    QString documentName;               // print-job and PDF title
    QDate printDate = QDate::currentDate();

    ReportBand pageHeader;    // top of every page
    ReportBand title;         // once, at the start
    ReportBand columnHeader;  // top of every column of every page
    ReportBand detail;        // once per row
    ReportBand summary;       // once, at the end
    ReportBand pageFooter;    // bottom of every page
    std::deque<ReportGroup> groups;  // outermost first

    ReportGroup& addGroup(const QString& keyColumn, double headerHeight, double footerHeight);

    QSizeF paperSize() const;       // mm, oriented
    QRectF printableArea() const;   // mm from the paper's top-left corner
    double columnWidth() const;     // mm

    const ReportBand& band(ReportBandRole role, int groupLevel = -1) const;
    // The first element with that name on any band, or nullptr.
    ReportElement* element(const QString& name);
};

// "출력일자" and the print date at the left, "Page N" right-aligned: the footer
// of the printed lists. Sets the layout's page footer band.
void addStandardPageFooter(ReportLayout& layout, const ReportFont& font = {});
