/*
 * Shows a modal QMessageBox for the Messages service. It maps the icon and button enums onto Qt
 * values and maps the button that was clicked back to a MsgResult.
 */
#include "base/Messages.h"

#include <QApplication>
#include <QMessageBox>

MsgResult QtMessages::show(MsgIcon icon, const QString& text, MsgButtons buttons, const QString& title)
{
    QMessageBox box(QApplication::activeWindow());
    switch (icon) {
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Plain: box.setIcon(QMessageBox::NoIcon); break;
    }
    box.setWindowTitle(title.isEmpty() ? m_defaultTitle : title);
    // Server and user texts are shown as they are, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::Yes: box.setStandardButtons(QMessageBox::Yes); break;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // No is the default, so pressing Enter declines the question.
        box.setDefaultButton(QMessageBox::No);
        break;
    }
    const int r = box.exec();
    if (r == QMessageBox::Yes) return MsgResult::Yes;
    if (r == QMessageBox::No) return MsgResult::No;
    // A box closed without Yes or No, for example by Escape, counts as No for a yes/no question
    // and as Ok otherwise.
    return buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
}
