#include "report/ReportPreview.h"

#include "base/Messages.h"
#include "base/Platform.h"
#include "base/common.h"

#include <QAction>
#include <QDir>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QStyle>
#include <QToolBar>

ReportPreview::ReportPreview(ReportRenderer renderer, QWidget* parent, Platform* platform, Messages* messages)
    : renderer_(std::move(renderer))
{
    if (!platform) ownPlatform_ = std::make_unique<Platform>();
    if (!messages) ownMessages_ = std::make_unique<QtMessages>();
    platform_ = platform ? platform : ownPlatform_.get();
    messages_ = messages ? messages : ownMessages_.get();

    renderer_.preparePrinter(&printer_);
    dialog_ = std::make_unique<QPrintPreviewDialog>(&printer_, parent);
    if (!renderer_.layout().documentName.isEmpty())
        dialog_->setWindowTitle(renderer_.layout().documentName);
    QObject::connect(dialog_.get(), &QPrintPreviewDialog::paintRequested, dialog_.get(),
                     [this](QPrinter* printer) { renderer_.printPrepared(printer); });

    savePdf_ = new QAction(dialog_->style()->standardIcon(QStyle::SP_DialogSaveButton),
                           QStringLiteral("PDF로 저장"), dialog_.get());
    savePdf_->setObjectName(QStringLiteral("actionSavePdf"));
    QObject::connect(savePdf_, &QAction::triggered, dialog_.get(), [this] { savePdf(); });
    if (QToolBar* toolBar = dialog_->findChild<QToolBar*>()) {
        toolBar->addSeparator();
        toolBar->addAction(savePdf_);
    }

    // Open showing the whole page.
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

QString ReportPreview::savePdf()
{
    const QString title = renderer_.layout().documentName.trimmed();
    const QString name = title.isEmpty() ? QStringLiteral("report") : safeFileNamePart(title);
    const QString suggested = QDir(platform_->documentsDir()).filePath(name + QStringLiteral(".pdf"));
    const QString path = platform_->askSaveFileName(dialog_.get(), QStringLiteral("PDF로 저장"), suggested,
                                                    QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty()) return {};
    if (!renderer_.exportPdf(path)) {
        messages_->warning(QStringLiteral("PDF 파일을 저장하지 못했습니다.\n%1").arg(path));
        return {};
    }
    return path;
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
