#pragma once
// The preview window of every printed layout: Qt's print preview opened zoomed
// to show the whole page, with its print button and a "PDF로 저장" button.
#include "report/ReportRenderer.h"

#include <QPrinter>
#include <memory>

class QAction;
class QPrintPreviewDialog;
class QWidget;

class ReportPreview {
public:
    explicit ReportPreview(ReportRenderer renderer, QWidget* parent = nullptr);
    ~ReportPreview();
    ReportPreview(const ReportPreview&) = delete;
    ReportPreview& operator=(const ReportPreview&) = delete;

    // Shows the preview modally; printing is done from it.
    int exec();

    QPrintPreviewDialog* dialog() const { return dialog_.get(); }
    QAction* savePdfAction() const { return savePdf_; }
    const ReportRenderer& renderer() const { return renderer_; }

private:
    void askAndSavePdf();

    ReportRenderer renderer_;
    QPrinter printer_{QPrinter::HighResolution};
    std::unique_ptr<QPrintPreviewDialog> dialog_;
    QAction* savePdf_ = nullptr;
};

// Direct print: the printer dialog, then every chosen page. False when cancelled or failed.
bool printWithDialog(const ReportRenderer& renderer, QWidget* parent = nullptr);
