/*
 * Builds the account-chart dialog frame step by step on the dialog's vertical layout: the title
 * band first, then each tab page and the button row in the order the caller adds them.
 */
#include "widgets/DialogFrame.h"

#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "widgets/Kit.h"

DialogFrame::DialogFrame(QDialog* dialog, QAnyStringView title) : m_dialog(dialog)
{
    // No side or top margins, so the band spans the dialog's full width; only 10 px is left at the
    // bottom.
    layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 10);
    titleBand = Kit::titleBand(dialog, "SpeedButton1", title);
    layout->addWidget(titleBand);
}

QWidget* DialogFrame::addPage(QAnyStringView tabText, int topGap)
{
    // Each call creates a new tab control, and pages points at the latest one.
    pages = new QTabWidget(m_dialog);
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto* page = new QWidget(pages);
    page->setObjectName(QStringLiteral("TabSheet1"));
    pages->addTab(page, tabText.toString());
    auto* pageBox = new QVBoxLayout;
    pageBox->setContentsMargins(10, topGap, 10, 0);
    pageBox->addWidget(pages);
    // A stretch factor of 1 lets the page take the dialog's spare height.
    layout->addLayout(pageBox, 1);
    return page;
}

void DialogFrame::addButtons()
{
    addButton = Kit::button(m_dialog, "BitBtn1", "추가");
    modifyButton = Kit::button(m_dialog, "BitBtn3", "수정");
    closeButton = Kit::button(m_dialog, "BitBtn2", "닫기");
    Kit::addButtonRow(layout, {addButton, modifyButton, closeButton});
}
