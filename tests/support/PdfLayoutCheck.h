#pragma once
// Checks a printed report from its PDF: where poppler's pdftotext finds each
// word, against the boxes the report gives its texts.
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class ReportData;
class ReportRenderer;

struct PdfWord {
    int page = 0;  // from 0
    QString text;
    QRectF box;    // mm from the paper's top-left corner
};

// Every word of the PDF with its box (pdftotext -bbox).
QList<PdfWord> pdfWords(const QString& pdf);

// Writes the report's PDF to `pdf` and lists every fault found in it: a word
// that stands outside the box of every text it belongs to, runs past the
// printable width, or overprints another word. Empty when every text stays in
// its place.
QStringList misplacedTexts(const ReportRenderer& report, const QString& pdf);

// Offering rows as long as real ones get: long member names, long kinds and
// ten-digit amounts, ordered by kind; with every column the printed lists read
// (NAME, ContriDay, ContriName / CONTRINAME, Cash, TotalCash, anonymous).
ReportData longOfferingRows();
