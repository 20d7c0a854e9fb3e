#pragma once
// The placements every receipt form is made of: fixed texts, texts the
// receipt window fills by name, framed cells and a centred underlined title.
// Positions are millimetres on the title band of an A4 page with 10 mm margins.
#include <QRectF>
#include <QString>

#include "report/ReportLayout.h"

namespace ReceiptLayoutKit {

inline constexpr double kWidth = 190;         // printable width (mm)
inline constexpr double kPageBody = 266;      // title band: the page above the footer
inline constexpr double kFooterHeight = 10.6;

inline const QString kDotum = QStringLiteral("돋움");
inline const QString kBatang = QStringLiteral("바탕");
inline const QString kGulim = QStringLiteral("굴림");
inline const QString kGulimChe = QStringLiteral("굴림체");
inline const QString kMalgun = QStringLiteral("맑은 고딕");
inline const QString kNanum = QStringLiteral("나눔고딕");

// A text placed on the band in the given font.
ReportElement& text(ReportBand& band, const QRectF& mm, const QString& s, const QString& family, double pt,
                    bool bold = false);
// A variable text: printed from the window's value of that name.
ReportElement& value(ReportBand& band, const QRectF& mm, const QString& name, const QString& family, double pt,
                     bool bold = false);
// Width of a text in millimetres, measured at print resolution.
double textWidthMm(const ReportElement& e);
// A centred title with a rule drawn under its text.
void centredUnderlinedTitle(ReportBand& band, const QRectF& mm, const QString& s, const QString& family, double pt);
// A framed cell with a caption, centred both ways.
ReportElement& captionCell(ReportBand& band, const QRectF& mm, const QString& s, const QString& family, double pt,
                           bool bold = false);
// A framed cell holding a variable text, set in from its left side.
ReportElement& valueCell(ReportBand& band, const QRectF& mm, const QString& name, const QString& family, double pt,
                         bool bold = false);

}  // namespace ReceiptLayoutKit
