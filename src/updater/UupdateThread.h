#pragma once
// The worker thread: does all network, process and file work of one run, so
// the update window keeps painting. It deletes itself when it ends.
#include <QThread>

#include "updater/UpdateJob.h"

class UpdateThread : public QThread {
    Q_OBJECT
public:
    UpdateThread(UpdateOptions options, UpdateUi& ui, ProcessControl& processes, QObject* parent = nullptr);

signals:
    void outcomeReady(UpdateOutcome outcome);

protected:
    void run() override;

private:
    UpdateOptions m_options;
    UpdateUi& m_ui;
    ProcessControl& m_processes;
};
