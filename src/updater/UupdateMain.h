#pragma once
// The update window "LiveUpdate": file and byte counts, the current file and
// two gauges. Its timer starts the worker once; when the worker ends the
// window reports updateEnded and the program quits.
#include <QWidget>

#include "updater/UpdateJob.h"

class QLabel;
class QProgressBar;
class QTimer;
class Messages;

class TUpdateForm : public QWidget, public UpdateUi {
    Q_OBJECT
public:
    TUpdateForm(UpdateOptions options, Messages& messages, ProcessControl& processes, QWidget* parent = nullptr);

    // UpdateUi, called from the worker thread.
    bool ask(const QString& text) override;
    void message(MsgIcon icon, const QString& text) override;
    void show(const UpdateView& view) override;
    using QWidget::show;

    bool isWorking() const { return m_working; }
    // The user agreed to the update: from then on the window cannot be closed.
    bool hasAgreed() const { return m_agreed; }
    UpdateOutcome outcome() const { return m_outcome; }

signals:
    // Once: when the worker ended, or when the window was closed before the
    // user agreed (Refused; the worker then asks nothing and shows nothing).
    void updateEnded(UpdateOutcome outcome);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Timer1Timer();
    void end(UpdateOutcome outcome);
    void applyView(const UpdateView& view);
    QLabel* addLabel(const char* name, const QString& text, int x, int y, int width,
                     Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    QProgressBar* addGauge(const char* name, int y);

    UpdateOptions m_options;
    Messages& m_messages;
    ProcessControl& m_processes;
    QTimer* Timer1 = nullptr;
    QLabel *TotFileSu = nullptr, *RemainSu = nullptr, *TotData = nullptr, *Remaindata = nullptr;
    QLabel *sFileName = nullptr, *sFileSize = nullptr, *sTotFile = nullptr;
    QProgressBar *CurSize = nullptr, *TotSize = nullptr;
    bool m_working = false;
    bool m_agreed = false;
    bool m_closed = false;  // closed before the user agreed
    bool m_ended = false;
    UpdateOutcome m_outcome = UpdateOutcome::NoUpdate;
};
