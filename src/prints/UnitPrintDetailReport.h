#pragma once
// The four one-page donation receipt forms. Each is made once at start and
// holds no data of its own: the receipt window fills every variable text from
// its boxes and opens the preview, from which the user prints.
//   TFrmPrintDetailReport   certificate "기부금 납입 증명서" (won)
//   TFrmPrintDetailReport2  statutory receipt "기부금 영수증" (won)
//   TFrmPrintDetailReport3  English contribution letter (dollars)
//   TFrmPrintDetailReport4  bilingual contribution letter (dollars)
//   TFrmPrintDetailReport5  the statutory receipt of the current revision (ReceiptCurrentForm.h)
#include <QObject>

#include "prints/DonationReceipt.h"
#include "report/ReportLayout.h"
#include "report/ReportRenderer.h"

class AppContext;
class QWidget;

// Overwrites every variable text of a receipt layout with the receipt's values.
void fillReceiptLayout(ReportLayout& layout, const DonationReceipt::ReceiptFields& fields);

class TReceiptLayout : public QObject {
    Q_OBJECT
public:
    const ReportLayout& layout() const { return m_layout; }

    // Overwrites every variable text with the window's values.
    void fill(const DonationReceipt::ReceiptFields& fields);
    // The filled page, ready for the preview, a printer or a PDF.
    ReportRenderer renderer() const;
    // Fills the form and shows its preview modally.
    void preview(AppContext& ctx, const DonationReceipt::ReceiptFields& fields, QWidget* parent);

protected:
    explicit TReceiptLayout(QObject* parent);
    // A4 portrait, 10 mm margins, one title band filling the page and the
    // footer with the church title.
    void startPage(const QString& documentName);

    ReportLayout m_layout;
};

class TFrmPrintDetailReport : public TReceiptLayout {
    Q_OBJECT
public:
    explicit TFrmPrintDetailReport(QObject* parent = nullptr);
};

class TFrmPrintDetailReport2 : public TReceiptLayout {
    Q_OBJECT
public:
    explicit TFrmPrintDetailReport2(QObject* parent = nullptr);
};

class TFrmPrintDetailReport3 : public TReceiptLayout {
    Q_OBJECT
public:
    explicit TFrmPrintDetailReport3(QObject* parent = nullptr);
};

class TFrmPrintDetailReport4 : public TReceiptLayout {
    Q_OBJECT
public:
    explicit TFrmPrintDetailReport4(QObject* parent = nullptr);
};
