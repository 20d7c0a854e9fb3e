#pragma once
// The preview window of every printed layout: Qt's print preview opened zoomed
// to show the whole page, with its print button and a "PDF로 저장" button.
#include "report/ReportRenderer.h"

#include <QPrinter>
#include <memory>

class Messages;
class Platform;
class QAction;
class QPrintPreviewDialog;
class QWidget;

class ReportPreview {
public:
    // The save dialog comes from `platform` and failures are told through
    // `messages` (the program's services; the plain Qt ones when null).
    explicit ReportPreview(ReportRenderer renderer, QWidget* parent = nullptr, Platform* platform = nullptr,
                           Messages* messages = nullptr);
    ~ReportPreview();
    ReportPreview(const ReportPreview&) = delete;
    ReportPreview& operator=(const ReportPreview&) = delete;

    // Shows the preview modally; printing is done from it.
    int exec();

    QPrintPreviewDialog* dialog() const { return m_dialog.get(); }
    QAction* savePdfAction() const { return m_savePdf; }
    const ReportRenderer& renderer() const { return m_renderer; }

    // What "PDF로 저장" does: asks for a file name, writes the PDF, warns on failure.
    // Returns the path written, or empty text when cancelled or failed.
    QString savePdf();

private:
    ReportRenderer m_renderer;
    QPrinter m_printer{QPrinter::HighResolution};
    std::unique_ptr<QPrintPreviewDialog> m_dialog;
    QAction* m_savePdf = nullptr;
    std::unique_ptr<Platform> m_ownPlatform;
    std::unique_ptr<Messages> m_ownMessages;
    Platform* m_platform;
    Messages* m_messages;
};

// Direct print: the printer dialog, then every chosen page. False when cancelled or failed.
bool printWithDialog(const ReportRenderer& renderer, QWidget* parent = nullptr);
