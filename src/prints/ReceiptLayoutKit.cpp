#include "prints/ReceiptLayoutKit.h"

#include <QFontMetricsF>
#include <QImage>

namespace ReceiptLayoutKit {

ReportElement& text(ReportBand& band, const QRectF& mm, const QString& s, const QString& family, double pt, bool bold)
{
    return band.label(mm, s).withFont(family, pt, bold);
}

ReportElement& value(ReportBand& band, const QRectF& mm, const QString& name, const QString& family, double pt,
                     bool bold)
{
    return band.label(mm, {}).withFont(family, pt, bold).named(name);
}

double textWidthMm(const ReportElement& e)
{
    constexpr int dpi = 1200;
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(qRound(dpi / 0.0254));
    device.setDotsPerMeterY(qRound(dpi / 0.0254));
    return QFontMetricsF(toQFont(e.font), &device).horizontalAdvance(e.text) * 25.4 / dpi;
}

// The engine underlines from the left edge of the rectangle, not under
// centred text: the rule is drawn as a line.
void centredUnderlinedTitle(ReportBand& band, const QRectF& mm, const QString& s, const QString& family, double pt)
{
    const ReportElement& title = text(band, mm, s, family, pt, true).alignCentre();
    const double half = textWidthMm(title) / 2, centre = mm.center().x(), y = mm.top() + pt * 25.4 / 72 * 1.25;
    band.line({centre - half, y}, {centre + half, y}).lineWidth = 0.35;
}

ReportElement& captionCell(ReportBand& band, const QRectF& mm, const QString& s, const QString& family, double pt,
                           bool bold)
{
    return band.cell(mm, s).withFont(family, pt, bold).alignCentre();
}

ReportElement& valueCell(ReportBand& band, const QRectF& mm, const QString& name, const QString& family, double pt,
                         bool bold)
{
    band.box(mm).framed();
    return value(band, mm.adjusted(3, 0, -2, 0), name, family, pt, bold).alignMiddle();
}

}  // namespace ReceiptLayoutKit
