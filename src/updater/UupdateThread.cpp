#include "updater/UupdateThread.h"

UpdateThread::UpdateThread(UpdateOptions options, UpdateUi& ui, ProcessControl& processes, QObject* parent)
    : QThread(parent), options_(std::move(options)), ui_(ui), processes_(processes)
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void UpdateThread::run()
{
    UpdateJob job(options_, ui_, processes_);
    emit outcomeReady(job.Execute());
}
