#include "updater/UpdateJob.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

#include "base/Config.h"
#include "updater/SignedRelease.h"
#include "updater/UpdateFiles.h"
#include "updater/UpdateHttp.h"
#include "updater/UpdateProcess.h"
#include "updater/UpdateSignature.h"

UpdateJob::UpdateJob(UpdateOptions options, UpdateUi& ui, ProcessControl& processes)
    : options_(std::move(options)), ui_(ui), processes_(processes)
{
}

UpdateJob::~UpdateJob() = default;

UpdateOptions updateOptionsFor(const Config& config, const QString& appDir)
{
    UpdateOptions options;
    options.appDir = appDir;
    options.updateServer = config.updateServer;
    options.publicKeyHex = config.updatePublicKey;
    if (!config.updateCaFile.isEmpty()) options.extraCaCertificates = QSslCertificate::fromPath(config.updateCaFile);
    return options;
}

UpdateOutcome UpdateJob::Execute()
{
    if (const std::optional<UpdateOutcome> ended = takeWorkFolder(true)) return *ended;
    http_ = std::make_unique<UpdateHttp>(options_.timeoutMs, options_.extraCaCertificates);
    updateUrl_ = QString::fromUtf8(http_->serverList(serverListUrl(options_.updateServer)));
    const UpdateOutcome outcome = run();
    finish();
    return outcome;
}

UpdateOutcome UpdateJob::finishInterrupted()
{
    if (const std::optional<UpdateOutcome> ended = takeWorkFolder(false)) return *ended;
    finish();
    return UpdateOutcome::NoUpdate;
}

std::optional<UpdateOutcome> UpdateJob::takeWorkFolder(bool tell)
{
    tempDir_ = QDir(options_.appDir).filePath(QStringLiteral("Temp")) + QLatin1Char('/');
    downloadList_.clear();
    // A work folder that is a link or not a plain folder of the program folder
    // is not used at all: nothing is written into it or removed from it.
    work_ = UpdateFiles::WorkFolder::open(options_.appDir, QStringLiteral("Temp"));
    // One updater at a time: a second one leaves the work folder to the first.
    // The lock is held for the whole run; a holder that died leaves a lock
    // that the next updater takes over.
    lock_ = std::make_unique<QLockFile>(tempPath(options_.product.lockFile));
    lock_->setStaleLockTime(0);
    if (!work_ || !lock_->tryLock(0)) {
        if (work_ && lock_->error() == QLockFile::LockFailedError) return UpdateOutcome::AlreadyRunning;
        if (tell) ui_.message(MsgIcon::Warning, UpdateTexts::problem());  // no work folder to be had
        return UpdateOutcome::NoUpdate;
    }
    UpdateFiles::recover(options_.appDir, options_.product.journalFile);
    return std::nullopt;
}

UpdateOutcome UpdateJob::run()
{
    if (const std::optional<UpdateOutcome> ended = checkForUpdates()) return *ended;
    if (!ui_.ask(UpdateTexts::askApply())) return UpdateOutcome::Refused;

    if (const qint64 pid = processes_.findProgram(options_.appDir, options_.product.clientProgram))
        processes_.stop(pid);
    const std::optional<UpdateOutcome> failed = downloadFiles();
    const UpdateOutcome outcome = failed ? *failed : installFiles();
    // The client was stopped: it comes back whether or not the update went in.
    restartClient();
    return outcome;
}

QUrl UpdateJob::fileUrl(const QString& name) const
{
    const QUrl url(updateUrl_ + QString::fromLatin1(QUrl::toPercentEncoding(name)));
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return {};
    return url;
}

QString UpdateJob::tempPath(const QString& name) const
{
    return tempDir_ + name;
}

std::optional<UpdateOutcome> UpdateJob::checkForUpdates()
{
    const std::optional<QByteArray> list =
        http_->fetch(fileUrl(options_.product.listFile), UpdateTexts::kMaxListBytes);
    if (!list) {
        ui_.message(MsgIcon::Warning, UpdateTexts::problem());
        return UpdateOutcome::NoUpdate;
    }
    if (const std::optional<UpdateOutcome> refused = trustList(*list)) return refused;

    const Installed installed = installedRelease();
    if (release_.sequence < installed.sequence) {
        ui_.message(MsgIcon::Warning,
                    UpdateTexts::olderRelease(release_.name, release_.sequence, installed.sequence));
        return UpdateOutcome::OlderRelease;
    }
    // The installed release again offers nothing new, unless its list was
    // removed to have every file fetched again.
    if (release_.sequence == installed.sequence && installed.list) return UpdateOutcome::NoUpdate;

    downloadList_ = UpdateList::filesToDownload(QString::fromUtf8(listBytes_),
                                                installed.list ? &*installed.list : nullptr);
    return downloadList_.isEmpty() ? std::optional(UpdateOutcome::NoUpdate) : std::nullopt;
}

std::optional<UpdateOutcome> UpdateJob::trustList(const QByteArray& list)
{
    const QByteArray key = UpdateSignature::publicKeyFromHex(options_.publicKeyHex);
    const std::optional<QByteArray> signature =
        key.isEmpty() ? std::nullopt
                      : http_->fetch(fileUrl(options_.product.listFile + QLatin1String(UpdateTexts::kSignatureSuffix)),
                                     UpdateTexts::kMaxSignatureBytes);
    SignedRelease::Checked checked = SignedRelease::check(options_.product, key, list, signature.value_or(QByteArray()));
    switch (checked.verdict) {
    case SignedRelease::Verdict::Trusted:
        release_ = std::move(checked.release);
        listBytes_ = list;
        return std::nullopt;
    case SignedRelease::Verdict::BadSignature:
        ui_.message(MsgIcon::Error, UpdateTexts::badListSignature());
        break;
    case SignedRelease::Verdict::BadForm:
        ui_.message(MsgIcon::Error, UpdateTexts::badListFormat());
        break;
    case SignedRelease::Verdict::BadName:
        ui_.message(MsgIcon::Error, UpdateTexts::badFileName(checked.detail));
        break;
    }
    return UpdateOutcome::ListRejected;
}

UpdateJob::Installed UpdateJob::installedRelease() const
{
    auto read = [this](const QString& name) -> std::optional<QString> {
        QFile file(findFileNoCase(options_.appDir, name, false));
        if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
        return QString::fromUtf8(file.readAll());
    };
    Installed installed;
    installed.list = read(options_.product.listFile);
    const std::optional<QString> record = read(options_.product.releaseFile);
    installed.sequence = std::max(installed.list ? UpdateList::releaseSequence(*installed.list) : 0,
                                  record ? UpdateList::releaseSequence(*record) : 0);
    return installed;
}

std::optional<UpdateOutcome> UpdateJob::downloadFiles()
{
    qint64 totalBytes = 0;
    for (const QString& name : std::as_const(downloadList_)) totalBytes += release_.find(name)->size;
    progress_.setTotals(static_cast<int>(downloadList_.size()), totalBytes);
    ui_.show(progress_.view());
    const UpdateHttp::Progress advance = [this](qint64 received) {
        progress_.advance(received);
        ui_.show(progress_.view());
    };

    bool all = true;
    for (const QString& name : std::as_const(downloadList_)) {
        const UpdateList::ReleaseFile& listed = *release_.find(name);
        progress_.setFileName(name);
        progress_.begin(listed.size);
        ui_.show(progress_.view());
        UpdateFiles::HashingFile file;
        // Unbuffered: what has arrived is on disk, hashed as it is written.
        const DownloadResult result = work_->create(file, name, QIODevice::Unbuffered)
                                          ? http_->download(fileUrl(name), file, listed.size, advance)
                                          : DownloadResult::Failed;
        file.close();
        if (result == DownloadResult::TooLarge
            || (result == DownloadResult::Ok && !file.matches(listed.size, listed.sha256))) {
            ui_.message(MsgIcon::Error, UpdateTexts::fileMismatch(name));
            return UpdateOutcome::Rejected;
        }
        if (result == DownloadResult::Failed) {
            all = false;
            continue;
        }
        progress_.end();
        ui_.show(progress_.view());
    }
    return all ? std::nullopt : std::optional(UpdateOutcome::NotDownloaded);
}

UpdateOutcome UpdateJob::installFiles()
{
    UpdateFiles::Installation installation(options_.appDir, options_.product.journalFile);
    // Nothing when staged; else the outcome, told to the user.
    auto refused = [this](UpdateFiles::StageResult result, const QString& name) -> std::optional<UpdateOutcome> {
        if (result == UpdateFiles::StageResult::Staged) return std::nullopt;
        const bool mismatch = result == UpdateFiles::StageResult::Mismatch;
        ui_.message(MsgIcon::Error, mismatch ? UpdateTexts::fileMismatch(name) : UpdateTexts::installFailed(name, true));
        return mismatch ? UpdateOutcome::Rejected : UpdateOutcome::InstallFailed;
    };
    // Each file is checked once more while it is copied beside its target, so
    // what goes in is exactly what the list names.
    for (const QString& name : std::as_const(downloadList_)) {
        const UpdateList::ReleaseFile& listed = *release_.find(name);
        QFile source;
        const UpdateFiles::StageResult staged = work_->openForReading(source, name)
                                                    ? installation.stage(source, name, listed.size, listed.sha256)
                                                    : UpdateFiles::StageResult::Mismatch;
        if (const auto outcome = refused(staged, name)) return *outcome;
    }
    // The release record and then the list go in last: until they are in, the
    // next start finds the same files new and tries again.
    const QByteArray record = UpdateList::releaseSection(release_.name, release_.sequence).toUtf8() + "\r\n";
    for (const auto& [name, bytes] : {std::pair(options_.product.releaseFile, record),
                                      std::pair(options_.product.listFile, listBytes_)}) {
        if (const auto outcome = refused(installation.stageBytes(name, bytes), name)) return *outcome;
    }
    if (!installation.commit()) {
        ui_.message(MsgIcon::Error, UpdateTexts::installFailed(installation.failedName(), installation.restored()));
        return UpdateOutcome::InstallFailed;
    }
    return UpdateOutcome::Installed;
}

void UpdateJob::restartClient()
{
    const QString client = findFileNoCase(options_.appDir, options_.product.clientProgram, true);
    if (!client.isEmpty()) processes_.start(client, options_.appDir);
    const QString notes = findFileNoCase(options_.appDir, options_.product.notesFile, false);
    if (!notes.isEmpty()) processes_.openDocument(notes);
}

// Every name this run may have written into the work folder, or an earlier
// run of the same releases: the files of the server's list and of the local one.
QStringList UpdateJob::namesOfOwnFiles() const
{
    QStringList names = downloadList_;
    for (const UpdateList::ReleaseFile& file : release_.files) names << file.name;
    if (const std::optional<QString> local = installedRelease().list)
        for (const QString& line : UpdateList::entries(*local)) names << UpdateList::firstField(line);
    names << options_.product.listFile;
    names.removeDuplicates();
    return names;
}

void UpdateJob::finish()
{
    http_.reset();
    UpdateFiles::cleanWorkFolder(*work_, namesOfOwnFiles(), QLatin1String(UpdateTexts::kKeepInTemp));
    lock_.reset();
}
