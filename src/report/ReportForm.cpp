/*
 * Helpers that place a form's title, approval box and page footer on report bands, and the
 * ReportForm base. That base keeps one layout and copies it for each render, adding the services'
 * date, for the pages and the modal preview.
 */
#include "report/ReportForm.h"

#include "report/ReportPreview.h"

ReportElement& addFormTitle(ReportBand& band, const QRectF& mm, const QString& text, double pointSize)
{
    return band.label(mm, text).withFont(QStringLiteral("맑은 고딕"), pointSize, true).alignCentre();
}

static double letterHeight(const ApprovalBox& box)
{
    // A letterHeight of zero or less makes the letter column span caption plus signature cell: a
    // caption of 6 and a sign cell of 14 give 20.
    return box.letterHeight > 0 ? box.letterHeight : box.captionHeight + box.signHeight;
}

void addApprovalBox(ReportBand& band, const ApprovalBox& box)
{
    ReportElement& letters =
        band.cell({box.left, box.top, box.letterWidth, letterHeight(box)},
                  box.letters)
            .alignCentre();
    letters.font = box.letterFont;
    if (box.wrapLetters) letters.wrapped();
    for (int i = 0; i < box.signers.size(); ++i) {
        // Signers start right of the letter column: with left 10, letterWidth 8 and signerWidth
        // 20, signer 1 starts at x = 38.
        const double x = box.left + box.letterWidth + i * box.signerWidth;
        band.cell({x, box.top, box.signerWidth, box.captionHeight}, box.signers[i]).alignCentre().font = box.captionFont;
        band.cell({x, box.top + box.captionHeight, box.signerWidth, box.signHeight});
    }
}

void addPageFooter(ReportLayout& layout, const ReportFont& font, const PageFooterPlacement& at)
{
    ReportBand& band = layout.pageFooter;
    const double width = layout.printableArea().width();
    // The band is reset first, so calling this again replaces an earlier footer instead of adding
    // to it.
    band = ReportBand{};
    band.height = at.height;
    if (at.fill) band.box({0, 0, width, at.height}).filled(*at.fill);
    band.label({at.inset, at.top, 16, 4.5}, QStringLiteral("출력일자")).font = font;
    band.printDate({at.inset + 16, at.top, 40, 4.5}).font = font;
    // The page number is right-aligned in a cell that ends `inset` short of the printable width.
    band.pageNumber({width - at.inset - at.pageNumberWidth, at.top, at.pageNumberWidth, 4.5}).alignRight().font = font;
}

void addStandardPageFooter(ReportLayout& layout, const ReportFont& font) { addPageFooter(layout, font, {}); }

ReportForm::ReportForm(ReportServices services, const QString& objectName, QObject* parent)
    : QObject(parent), m_services(std::move(services))
{
    setObjectName(objectName);
}

void ReportForm::setUpPage(const QString& documentName, QPageLayout::Orientation orientation)
{
    m_layout.documentName = documentName;
    m_layout.orientation = orientation;
    m_layout.margins = {10, 10, 10, 10};
    m_layout.columns = 1;
}

ReportRenderer ReportForm::renderer(const ReportData& rows) const
{
    ReportLayout layout = m_layout;
    // The copy takes the print date from the services at each call, leaving m_layout itself
    // undated.
    layout.printDate = m_services.today();
    return ReportRenderer(layout, printedRows(rows));
}

void ReportForm::preview(const ReportData& rows, QWidget* parent)
{
    ReportPreview(renderer(rows), parent, m_services.platform, m_services.messages).exec();
}
