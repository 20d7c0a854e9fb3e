#pragma once
// A window-modal progress dialog for long work done in steps (blocks of rows
// read or written). It shows itself once the work has taken half a second, so
// short work never flashes it, and its "취소" button stops the work at the
// next step.
#include <QProgressDialog>
#include <QString>

class StepProgress {
public:
    // `maximum` 0: no known end (a busy bar; the label carries the count).
    StepProgress(QWidget* parent, const QString& label, int maximum = 0);
    // After a step: shows `label` (when given) and `value`, lets the dialog
    // appear when due and take the click on "취소". False once the user stopped.
    bool step(int value, const QString& label = {});
    // Closes the dialog before what follows the work (a preview, a save dialog).
    void finish() { m_dialog.reset(); }

private:
    QProgressDialog m_dialog;
};
