#pragma once
// Lays the bands of a ReportLayout over the rows of a ReportData onto pages, and
// paints those pages onto a PDF, a printer, the preview or an image.
//
// Pagination: the page header and (on the first page) the title run across the
// page; then the column header, group headers, detail rows, group footers and the
// summary flow down the current column. A band that does not fit below the last
// one goes to the top of the next column, after the last column to the next page;
// a group header also moves when the first row under it would not fit. The page
// footer stands at the bottom of the printable area of every page.
//
// Texts stay inside their rectangles (cut to the printable width): a text too
// long for its rectangle is printed smaller, down to 6 points, and wrapped where
// the rectangle has room for more lines; what still does not fit is cut with "…".
#include "report/ReportData.h"
#include "report/ReportLayout.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

class ReportRenderer {
public:
    ReportRenderer(ReportLayout layout, ReportData data);

    const ReportLayout& layout() const { return m_layout; }
    const ReportData& data() const { return m_data; }

    // Where one band was laid: which band, for which row, at which place.
    struct Placement {
        ReportBandRole role = ReportBandRole::Detail;
        int groupLevel = -1;  // group headers and footers
        int row = -1;         // the row whose values the band prints; -1 when there is none
        QPointF topLeft;      // mm from the paper's top-left corner
        double width = 0;     // mm
    };

    int pageCount() const { return static_cast<int>(m_pages.size()); }
    const std::vector<Placement>& placements(int page) const { return m_pages.at(page); }

    // Paints page `page` (counted from 0). The painter's origin must be the paper's
    // top-left corner and its device must report its resolution, as a QPdfWriter,
    // a QPrinter in full-page mode or a QImage with its dots per metre set do.
    void paintPage(QPainter& painter, int page) const;
    // Paints pages first..last (from 0, inclusive) onto a paged device.
    bool paintPages(QPagedPaintDevice& device, int first, int last) const;

    // Called after each painted page with (pages painted, pages to paint), so that a
    // window can show progress while a long report goes to PDF or printer.
    void setPageProgress(std::function<void(int, int)> callback) { m_progress = std::move(callback); }

    QImage pageImage(int page, int dpi = 96) const;
    bool exportPdf(const QString& path) const;

    // A4, the layout's orientation, full page, the document name.
    void preparePrinter(QPrinter* printer) const;
    // Prepares the printer and prints the page range chosen on it (all pages when none).
    bool print(QPrinter* printer) const;
    // Prints on a printer already prepared, honouring its page range.
    bool printPrepared(QPrinter* printer) const;

    // A text as printed on a page: the box it is kept inside (mm from the paper's
    // top-left corner; its rectangle cut to the printable width) and its text.
    struct PlacedText {
        QRectF box;
        QString text;
    };
    std::vector<PlacedText> placedTexts(int page) const;

    // The text an element shows when its band prints `row` on page `page` (from 0).
    QString elementText(const ReportElement& element, const Placement& placement, int page) const;

private:
    void findGroups();
    void paginate();
    void paintBand(QPainter& painter, const Placement& placement, int page) const;
    QRectF textBox(const ReportElement& element, const Placement& placement) const;
    double sumOver(const QString& column, int first, int last) const;
    std::pair<int, int> scopeRows(const ReportElement& element, const Placement& placement) const;

    ReportLayout m_layout;
    ReportData m_data;
    // Per group level and row: first and last row of the group holding that row.
    std::vector<std::vector<int>> m_groupFirst, m_groupLast;
    std::vector<std::vector<Placement>> m_pages;
    std::function<void(int, int)> m_progress;
};
