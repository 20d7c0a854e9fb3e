/*
 * Runs one UpdateJob on its own thread and hands back its outcome through outcomeReady before
 * finishing.
 */
#include "updater/UupdateThread.h"

UpdateThread::UpdateThread(UpdateOptions options, UpdateUi& ui, ProcessControl& processes, QObject* parent)
    : QThread(parent), m_options(std::move(options)), m_ui(ui), m_processes(processes)
{
    // The thread object deletes itself after it finishes.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void UpdateThread::run()
{
    UpdateJob job(m_options, m_ui, m_processes);
    emit outcomeReady(job.Execute());
}
