/*
 * Wraps Qt's print preview dialog around a ReportRenderer that it owns. The constructor sets up
 * the member printer for the layout, builds the dialog on that printer, and repaints through the
 * renderer whenever the dialog asks. It also adds a PDF-saving action to the dialog's toolbar. A
 * null Platform or Messages is replaced by an instance the preview owns. printWithDialog is a
 * separate path that prints with its own printer.
 */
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
    : m_renderer(std::move(renderer))
{
    // Owned services are created only when none is passed in. The raw pointers below then point at
    // whichever instance applies.
    if (!platform) m_ownPlatform = std::make_unique<Platform>();
    if (!messages) m_ownMessages = std::make_unique<QtMessages>();
    m_platform = platform ? platform : m_ownPlatform.get();
    m_messages = messages ? messages : m_ownMessages.get();

    // Done before the dialog is created, so the preview starts with A4, the layout's orientation
    // and zero margins.
    m_renderer.preparePrinter(&m_printer);
    m_dialog = std::make_unique<QPrintPreviewDialog>(&m_printer, parent);
    if (!m_renderer.layout().documentName.isEmpty()) m_dialog->setWindowTitle(m_renderer.layout().documentName);
    // The dialog is the context object, so the connection ends with it. printPrepared paints the
    // page range the printer holds.
    QObject::connect(m_dialog.get(), &QPrintPreviewDialog::paintRequested, m_dialog.get(),
                     [this](QPrinter* printer) { m_renderer.printPrepared(printer); });

    // Parented to the dialog, which deletes it. m_savePdf does not own it.
    m_savePdf = new QAction(m_dialog->style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("PDF로 저장"),
                            m_dialog.get());
    m_savePdf->setObjectName(QStringLiteral("actionSavePdf"));
    QObject::connect(m_savePdf, &QAction::triggered, m_dialog.get(), [this] { savePdf(); });
    // When the dialog has no toolbar, the action is not shown, but it can still be reached through
    // savePdfAction().
    if (QToolBar* toolBar = m_dialog->findChild<QToolBar*>()) {
        toolBar->addSeparator();
        toolBar->addAction(m_savePdf);
    }

    // Open showing the whole page.
    if (QAction* fitPage = m_dialog->findChild<QAction*>(QStringLiteral("fitPageAction")))
        fitPage->trigger();
    else if (auto* view = m_dialog->findChild<QPrintPreviewWidget*>())
        view->fitInView();
}

// Defined here, where the types held by the unique_ptr members are complete.
ReportPreview::~ReportPreview() = default;

int ReportPreview::exec() { return m_dialog->exec(); }

QString ReportPreview::savePdf()
{
    const QString title = m_renderer.layout().documentName.trimmed();
    const QString name = title.isEmpty() ? QStringLiteral("report") : safeFileNamePart(title);
    const QString suggested = QDir(m_platform->documentsDir()).filePath(name + QStringLiteral(".pdf"));
    const QString path = m_platform->askSaveFileName(m_dialog.get(), QStringLiteral("PDF로 저장"), suggested,
                                                     QStringLiteral("PDF (*.pdf)"));
    // An empty path means the user cancelled: nothing is written and no warning is shown.
    if (path.isEmpty()) return {};
    if (!m_renderer.exportPdf(path)) {
        m_messages->warning(QStringLiteral("PDF 파일을 저장하지 못했습니다.\n%1").arg(path));
        return {};
    }
    return path;
}

bool printWithDialog(const ReportRenderer& renderer, QWidget* parent)
{
    // A printer of its own, unrelated to any preview's printer.
    QPrinter printer(QPrinter::HighResolution);
    renderer.preparePrinter(&printer);
    QPrintDialog dialog(&printer, parent);
    // The dialog offers pages from 1; printPrepared converts the chosen range back to 0-based
    // pages.
    dialog.setMinMax(1, renderer.pageCount());
    if (dialog.exec() != QDialog::Accepted) return false;
    return renderer.printPrepared(&printer);
}
