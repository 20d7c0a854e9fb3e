/*
 * Prints a window's charts on one page under a title and shows that page in a print preview.
 * printCharts draws the title across the top, then splits the rest of the page height evenly among
 * the charts. It renders each chart through ChartPanel::renderTo into an offscreen image and
 * scales that image into the chart's slot. previewCharts sets up a landscape high-resolution
 * printer and lets the preview dialog call printCharts each time it needs the page.
 */
#include "widgets/ChartPrint.h"

#include <QImage>
#include <QPainter>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "widgets/ChartPanel.h"

void printCharts(QPrinter& printer, const QString& title, const QList<ChartPanel*>& charts)
{
    QPainter painter(&printer);
    if (!painter.isActive()) return;
    // The paint rectangle in device pixels, shifted so its top-left corner is (0,0), to match the
    // painter's coordinates on the printer.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution()).translated(
        -printer.pageLayout().paintRectPixels(printer.resolution()).topLeft());
    QFont font(QStringLiteral("맑은 고딕"), 14, QFont::Bold);
    painter.setFont(font);
    const double titleHeight = painter.fontMetrics().height() * 2.0;
    painter.drawText(QRectF(page.left(), page.top(), page.width(), titleHeight), Qt::AlignCenter, title);
    if (charts.isEmpty()) return;

    // Each chart is drawn at screen size into an image (fonts keep their
    // screen proportions) and the image is scaled onto the page.
    const double gap = titleHeight / 2;
    // Equal slots with one gap between neighbours; for example, a page height of 1000, a title of
    // 100 and three charts give a gap of 50 and (1000 - 100 - 100) / 3 ≈ 266.7 per chart.
    const double each = (page.height() - titleHeight - gap * (charts.size() - 1)) / charts.size();
    double top = page.top() + titleHeight;
    for (ChartPanel* chart : charts) {
        const QRectF target(page.left(), top, page.width(), each);
        // The logical width is fixed at 1000 and the height keeps the slot's aspect ratio, so a
        // 2000×500 slot renders at 1000×250.
        const QSizeF logical(1000.0, 1000.0 * target.height() / target.width());
        // The image is twice the logical size, and ip.scale(2, 2) maps the logical rectangle onto
        // it for a sharper print.
        QImage image((logical * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter ip(&image);
            ip.setRenderHint(QPainter::Antialiasing);
            ip.scale(2, 2);
            chart->renderTo(ip, QRectF(QPointF(0, 0), logical));
        }
        painter.drawImage(target, image);
        top += each + gap;
    }
}

void previewCharts(QWidget* parent, const QString& title, const QList<ChartPanel*>& charts)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(title);
    // Capturing title and charts by reference is valid because exec() blocks until the dialog
    // closes, inside this function.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter* p) { printCharts(*p, title, charts); });
    preview.exec();
}
