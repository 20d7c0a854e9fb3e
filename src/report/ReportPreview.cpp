#include "report/ReportPreview.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QStyle>
#include <QToolBar>

ReportPreview::ReportPreview(ReportRenderer renderer, QWidget* parent)
    : renderer_(std::move(renderer))
{
    renderer_.preparePrinter(&printer_);
    dialog_ = std::make_unique<QPrintPreviewDialog>(&printer_, parent);
    if (!renderer_.layout().documentName.isEmpty())
        dialog_->setWindowTitle(renderer_.layout().documentName);
    QObject::connect(dialog_.get(), &QPrintPreviewDialog::paintRequested, dialog_.get(),
                     [this](QPrinter* printer) { renderer_.printPrepared(printer); });

    savePdf_ = new QAction(dialog_->style()->standardIcon(QStyle::SP_DialogSaveButton),
                           QStringLiteral("PDF로 저장"), dialog_.get());
    savePdf_->setObjectName(QStringLiteral("actionSavePdf"));
    QObject::connect(savePdf_, &QAction::triggered, dialog_.get(), [this] { askAndSavePdf(); });
    if (QToolBar* toolBar = dialog_->findChild<QToolBar*>()) {
        toolBar->addSeparator();
        toolBar->addAction(savePdf_);
    }

    // Open showing the whole page, as the printed lists expect.
    if (QAction* fitPage = dialog_->findChild<QAction*>(QStringLiteral("fitPageAction")))
        fitPage->trigger();
    else if (auto* view = dialog_->findChild<QPrintPreviewWidget*>())
        view->fitInView();
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::exec()
{
    return dialog_->exec();
}

void ReportPreview::askAndSavePdf()
{
    QString suggested = renderer_.layout().documentName.trimmed();
    if (suggested.isEmpty()) suggested = QStringLiteral("report");
    const QString path = QFileDialog::getSaveFileName(dialog_.get(), QStringLiteral("PDF로 저장"),
                                                      QDir::home().filePath(suggested + QStringLiteral(".pdf")),
                                                      QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty()) return;
    if (!renderer_.exportPdf(path))
        QMessageBox::warning(dialog_.get(), QStringLiteral("PDF로 저장"),
                             QStringLiteral("PDF 파일을 저장하지 못했습니다.\n%1").arg(path));
}

bool printWithDialog(const ReportRenderer& renderer, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    renderer.preparePrinter(&printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, renderer.pageCount());
    if (dialog.exec() != QDialog::Accepted) return false;
    return renderer.printPrepared(&printer);
}
