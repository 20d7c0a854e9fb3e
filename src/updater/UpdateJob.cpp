#include "updater/UpdateJob.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include "updater/UpdateFiles.h"
#include "updater/UpdateHttp.h"
#include "updater/UpdateList.h"
#include "updater/UpdateProcess.h"
#include "updater/UpdateSignature.h"

UpdateJob::UpdateJob(UpdateOptions options, UpdateUi& ui, ProcessControl& processes)
    : options_(std::move(options)), ui_(ui), processes_(processes)
{
}

UpdateJob::~UpdateJob() = default;

UpdateOutcome UpdateJob::Execute()
{
    http_ = std::make_unique<UpdateHttp>(options_.timeoutMs, options_.extraCaCertificates);
    updateUrl_ = QString::fromUtf8(http_->serverList(serverListUrl(options_.updateServer)));
    tempDir_ = QDir(options_.appDir).filePath(QStringLiteral("Temp")) + QLatin1Char('/');
    downloadList_.clear();

    UpdateOutcome outcome = UpdateOutcome::NoUpdate;
    if (checkForUpdates()) {
        if (!ui_.ask(UpdateTexts::askApply())) {
            outcome = UpdateOutcome::Refused;
        } else {
            if (const qint64 pid = processes_.findProgram(options_.appDir, options_.product.clientProgram))
                processes_.stop(pid);
            if (!downloadFiles()) {
                outcome = UpdateOutcome::NotDownloaded;
            } else if (!verifyFiles()) {
                outcome = UpdateOutcome::Rejected;
            } else {
                installFiles();
                outcome = UpdateOutcome::Installed;
            }
            // The client was stopped: it comes back whether or not the update went in.
            restartClient();
        }
    }
    finish();
    return outcome;
}

QUrl UpdateJob::fileUrl(const QString& name) const
{
    const QUrl url(updateUrl_ + name);
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return {};
    return url;
}

QString UpdateJob::tempPath(const QString& name) const
{
    return tempDir_ + name;
}

bool UpdateJob::checkForUpdates()
{
    QDir().mkpath(tempDir_);
    const QString listName = options_.product.listFile;
    QFile file(tempPath(listName));
    // The file is made first, so an empty list stays behind when the download fails.
    bool received = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    received = received && http_->download(fileUrl(listName), file);
    file.close();
    if (!received) {
        // A partial list cannot be trusted: the check goes on with an empty one.
        ui_.message(MsgIcon::Warning, UpdateTexts::problem());
        return false;
    }
    QByteArray serverList;
    if (file.open(QIODevice::ReadOnly)) serverList = file.readAll();
    file.close();

    const QString localPath = findFileNoCase(options_.appDir, listName, false);
    QString localList;
    QFile local(localPath);
    const bool hasLocal = !localPath.isEmpty() && local.open(QIODevice::ReadOnly);
    if (hasLocal) localList = QString::fromUtf8(local.readAll());

    downloadList_ = UpdateList::filesToDownload(QString::fromUtf8(serverList), hasLocal ? &localList : nullptr);
    if (downloadList_.isEmpty()) return false;

    // The list decides what gets fetched and becomes the local list: it must be signed too.
    if (!verifySigned(listName, serverList)) {
        downloadList_.clear();
        return false;
    }
    for (const QString& name : std::as_const(downloadList_)) {
        if (!UpdateList::isSafeFileName(name)) {
            ui_.message(MsgIcon::Error, UpdateTexts::badFileName(name));
            downloadList_.clear();
            return false;
        }
    }
    listBytes_ = serverList;
    return true;
}

bool UpdateJob::downloadFiles()
{
    qint64 totalBytes = 0;
    int fileCount = 0;
    for (const QString& name : std::as_const(downloadList_)) {
        const std::optional<qint64> size = http_->contentLength(fileUrl(name));
        if (!size) break;
        totalBytes += *size;
        ++fileCount;
    }
    progress_.setTotals(fileCount, totalBytes);
    ui_.show(progress_.view());

    UpdateHttp::Progress handlers;
    handlers.begin = [this](qint64 expected) {
        progress_.begin(expected);
        ui_.show(progress_.view());
    };
    handlers.advance = [this](qint64 received) {
        progress_.advance(received);
        ui_.show(progress_.view());
    };

    bool all = true;
    for (const QString& name : std::as_const(downloadList_)) {
        progress_.setFileName(name);
        ui_.show(progress_.view());
        QFile file(tempPath(name));
        const bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                        && http_->download(fileUrl(name), file, &handlers);
        file.close();
        if (!ok) {
            all = false;
            continue;
        }
        progress_.end();
        ui_.show(progress_.view());
    }
    return all;
}

bool UpdateJob::verifySigned(const QString& name, const QByteArray& data)
{
    const QByteArray key = UpdateSignature::publicKeyFromHex(options_.publicKeyHex);
    const std::optional<QByteArray> served =
        key.isEmpty() ? std::nullopt : http_->fetch(fileUrl(name + QLatin1String(UpdateTexts::kSignatureSuffix)));
    if (served && UpdateSignature::verify(key, data, UpdateSignature::decodeSignature(*served))) return true;
    ui_.message(MsgIcon::Error, UpdateTexts::badSignature(name));
    return false;
}

bool UpdateJob::verifyFiles()
{
    for (const QString& name : std::as_const(downloadList_)) {
        QFile file(tempPath(name));
        if (!file.open(QIODevice::ReadOnly) || !verifySigned(name, file.readAll())) return false;
    }
    // The list was checked when it arrived; make sure the copy to install is that one.
    QFile list(tempPath(options_.product.listFile));
    if (!list.open(QIODevice::ReadOnly) || list.readAll() != listBytes_) {
        ui_.message(MsgIcon::Error, UpdateTexts::badSignature(options_.product.listFile));
        return false;
    }
    return true;
}

void UpdateJob::installFiles()
{
    const QString listName = options_.product.listFile;
    bool all = true;
    for (const QString& name : std::as_const(downloadList_)) {
        if (name.compare(listName, Qt::CaseInsensitive) == 0) continue;
        all = UpdateFiles::install(tempDir_, options_.appDir, name) && all;
    }
    // The new list goes in last and only after every file did, so a file that
    // could not be replaced (in use) is tried again at the next start.
    if (all) UpdateFiles::install(tempDir_, options_.appDir, listName);
}

void UpdateJob::restartClient()
{
    const QString client = findFileNoCase(options_.appDir, options_.product.clientProgram, true);
    if (!client.isEmpty()) processes_.start(client, options_.appDir);
    const QString notes = findFileNoCase(options_.appDir, options_.product.notesFile, false);
    if (!notes.isEmpty()) processes_.openDocument(notes);
}

void UpdateJob::finish()
{
    http_.reset();
    UpdateFiles::cleanWorkFolder(tempDir_, QLatin1String(UpdateTexts::kKeepInTemp));
}
