#include "widgets/StepProgress.h"

#include <QCoreApplication>

StepProgress::StepProgress(QWidget* parent, const QString& label, int maximum)
    : m_dialog(label, QStringLiteral("취소"), 0, maximum, parent)
{
    m_dialog.setWindowModality(Qt::WindowModal);
    m_dialog.setMinimumDuration(500);
    m_dialog.setValue(0);  // starts the clock of the minimum duration
}

bool StepProgress::step(int value, const QString& label)
{
    if (!label.isEmpty()) m_dialog.setLabelText(label);
    if (m_dialog.maximum() > 0) m_dialog.setValue(value);
    // A busy bar gets no values; the events still have to run for the dialog
    // to appear and for the cancel click to arrive.
    QCoreApplication::processEvents();
    return !m_dialog.wasCanceled();
}
