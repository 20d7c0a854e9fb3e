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
    : m_options(std::move(options)), m_ui(ui), m_processes(processes)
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
    m_http = std::make_unique<UpdateHttp>(m_options.timeoutMs, m_options.extraCaCertificates);
    m_updateUrl = QString::fromUtf8(m_http->serverList(serverListUrl(m_options.updateServer)));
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
    m_tempDir = QDir(m_options.appDir).filePath(QStringLiteral("Temp")) + QLatin1Char('/');
    m_downloadList.clear();
    // A work folder that is a link or not a plain folder of the program folder
    // is not used at all: nothing is written into it or removed from it.
    m_work = UpdateFiles::WorkFolder::open(m_options.appDir, QStringLiteral("Temp"));
    // One updater at a time: a second one leaves the work folder to the first.
    // The lock is held for the whole run; a holder that died leaves a lock
    // that the next updater takes over.
    m_lock = std::make_unique<QLockFile>(tempPath(m_options.product.lockFile));
    m_lock->setStaleLockTime(0);
    if (!m_work || !m_lock->tryLock(0)) {
        if (m_work && m_lock->error() == QLockFile::LockFailedError) return UpdateOutcome::AlreadyRunning;
        if (tell) m_ui.message(MsgIcon::Warning, UpdateTexts::problem());  // no work folder to be had
        return UpdateOutcome::NoUpdate;
    }
    UpdateFiles::recover(m_options.appDir, m_options.product.journalFile);
    return std::nullopt;
}

UpdateOutcome UpdateJob::run()
{
    if (const std::optional<UpdateOutcome> ended = checkForUpdates()) return *ended;
    if (!m_ui.ask(UpdateTexts::askApply())) return UpdateOutcome::Refused;

    if (const qint64 pid = m_processes.findProgram(m_options.appDir, m_options.product.clientProgram))
        m_processes.stop(pid);
    const std::optional<UpdateOutcome> failed = downloadFiles();
    const UpdateOutcome outcome = failed ? *failed : installFiles();
    // The client was stopped: it comes back whether or not the update went in.
    restartClient();
    return outcome;
}

QUrl UpdateJob::fileUrl(const QString& name) const
{
    const QUrl url(m_updateUrl + QString::fromLatin1(QUrl::toPercentEncoding(name)));
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return {};
    return url;
}

QString UpdateJob::tempPath(const QString& name) const { return m_tempDir + name; }

std::optional<UpdateOutcome> UpdateJob::checkForUpdates()
{
    const std::optional<QByteArray> list =
        m_http->fetch(fileUrl(m_options.product.listFile), UpdateTexts::kMaxListBytes);
    if (!list) {
        m_ui.message(MsgIcon::Warning, UpdateTexts::problem());
        return UpdateOutcome::NoUpdate;
    }
    if (const std::optional<UpdateOutcome> refused = trustList(*list)) return refused;

    const Installed installed = installedRelease();
    if (m_release.sequence < installed.sequence) {
        m_ui.message(MsgIcon::Warning,
                     UpdateTexts::olderRelease(m_release.name, m_release.sequence, installed.sequence));
        return UpdateOutcome::OlderRelease;
    }
    // The installed release again offers nothing new, unless its list was
    // removed to have every file fetched again.
    if (m_release.sequence == installed.sequence && installed.list) return UpdateOutcome::NoUpdate;

    m_downloadList =
        UpdateList::filesToDownload(QString::fromUtf8(m_listBytes), installed.list ? &*installed.list : nullptr);
    return m_downloadList.isEmpty() ? std::optional(UpdateOutcome::NoUpdate) : std::nullopt;
}

std::optional<UpdateOutcome> UpdateJob::trustList(const QByteArray& list)
{
    const QByteArray key = UpdateSignature::publicKeyFromHex(m_options.publicKeyHex);
    const std::optional<QByteArray> signature =
        key.isEmpty()
            ? std::nullopt
            : m_http->fetch(fileUrl(m_options.product.listFile + QLatin1String(UpdateTexts::kSignatureSuffix)),
                            UpdateTexts::kMaxSignatureBytes);
    SignedRelease::Checked checked =
        SignedRelease::check(m_options.product, key, list, signature.value_or(QByteArray()));
    switch (checked.verdict) {
    case SignedRelease::Verdict::Trusted:
        m_release = std::move(checked.release);
        m_listBytes = list;
        return std::nullopt;
    case SignedRelease::Verdict::BadSignature: m_ui.message(MsgIcon::Error, UpdateTexts::badListSignature()); break;
    case SignedRelease::Verdict::BadForm: m_ui.message(MsgIcon::Error, UpdateTexts::badListFormat()); break;
    case SignedRelease::Verdict::BadName: m_ui.message(MsgIcon::Error, UpdateTexts::badFileName(checked.detail)); break;
    }
    return UpdateOutcome::ListRejected;
}

UpdateJob::Installed UpdateJob::installedRelease() const
{
    auto read = [this](const QString& name) -> std::optional<QString> {
        QFile file(findFileNoCase(m_options.appDir, name, false));
        if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
        return QString::fromUtf8(file.readAll());
    };
    Installed installed;
    installed.list = read(m_options.product.listFile);
    const std::optional<QString> record = read(m_options.product.releaseFile);
    installed.sequence = std::max(installed.list ? UpdateList::releaseSequence(*installed.list) : 0,
                                  record ? UpdateList::releaseSequence(*record) : 0);
    return installed;
}

std::optional<UpdateOutcome> UpdateJob::downloadFiles()
{
    qint64 totalBytes = 0;
    for (const QString& name : std::as_const(m_downloadList)) totalBytes += m_release.find(name)->size;
    m_progress.setTotals(static_cast<int>(m_downloadList.size()), totalBytes);
    m_ui.show(m_progress.view());
    const UpdateHttp::Progress advance = [this](qint64 received) {
        m_progress.advance(received);
        m_ui.show(m_progress.view());
    };

    bool all = true;
    for (const QString& name : std::as_const(m_downloadList)) {
        const UpdateList::ReleaseFile& listed = *m_release.find(name);
        m_progress.setFileName(name);
        m_progress.begin(listed.size);
        m_ui.show(m_progress.view());
        UpdateFiles::HashingFile file;
        // Unbuffered: what has arrived is on disk, hashed as it is written.
        const DownloadResult result = m_work->create(file, name, QIODevice::Unbuffered)
                                          ? m_http->download(fileUrl(name), file, listed.size, advance)
                                          : DownloadResult::Failed;
        file.close();
        if (result == DownloadResult::TooLarge
            || (result == DownloadResult::Ok && !file.matches(listed.size, listed.sha256))) {
            m_ui.message(MsgIcon::Error, UpdateTexts::fileMismatch(name));
            return UpdateOutcome::Rejected;
        }
        if (result == DownloadResult::Failed) {
            all = false;
            continue;
        }
        m_progress.end();
        m_ui.show(m_progress.view());
    }
    return all ? std::nullopt : std::optional(UpdateOutcome::NotDownloaded);
}

UpdateOutcome UpdateJob::installFiles()
{
    UpdateFiles::Installation installation(m_options.appDir, m_options.product.journalFile);
    // Nothing when staged; else the outcome, told to the user.
    auto refused = [this](UpdateFiles::StageResult result, const QString& name) -> std::optional<UpdateOutcome> {
        if (result == UpdateFiles::StageResult::Staged) return std::nullopt;
        const bool mismatch = result == UpdateFiles::StageResult::Mismatch;
        m_ui.message(MsgIcon::Error,
                     mismatch ? UpdateTexts::fileMismatch(name) : UpdateTexts::installFailed(name, true));
        return mismatch ? UpdateOutcome::Rejected : UpdateOutcome::InstallFailed;
    };
    // Each file is checked once more while it is copied beside its target, so
    // what goes in is exactly what the list names.
    for (const QString& name : std::as_const(m_downloadList)) {
        const UpdateList::ReleaseFile& listed = *m_release.find(name);
        QFile source;
        const UpdateFiles::StageResult staged = m_work->openForReading(source, name)
                                                    ? installation.stage(source, name, listed.size, listed.sha256)
                                                    : UpdateFiles::StageResult::Mismatch;
        if (const auto outcome = refused(staged, name)) return *outcome;
    }
    // The release record and then the list go in last: until they are in, the
    // next start finds the same files new and tries again.
    const QByteArray record = UpdateList::releaseSection(m_release.name, m_release.sequence).toUtf8() + "\r\n";
    for (const auto& [name, bytes] :
         {std::pair(m_options.product.releaseFile, record), std::pair(m_options.product.listFile, m_listBytes)}) {
        if (const auto outcome = refused(installation.stageBytes(name, bytes), name)) return *outcome;
    }
    if (!installation.commit()) {
        m_ui.message(MsgIcon::Error, UpdateTexts::installFailed(installation.failedName(), installation.restored()));
        return UpdateOutcome::InstallFailed;
    }
    return UpdateOutcome::Installed;
}

void UpdateJob::restartClient()
{
    const QString client = findFileNoCase(m_options.appDir, m_options.product.clientProgram, true);
    if (!client.isEmpty()) m_processes.start(client, m_options.appDir);
    const QString notes = findFileNoCase(m_options.appDir, m_options.product.notesFile, false);
    if (!notes.isEmpty()) m_processes.openDocument(notes);
}

// Every name this run may have written into the work folder, or an earlier
// run of the same releases: the files of the server's list and of the local one.
QStringList UpdateJob::namesOfOwnFiles() const
{
    QStringList names = m_downloadList;
    for (const UpdateList::ReleaseFile& file : m_release.files) names << file.name;
    if (const std::optional<QString> local = installedRelease().list)
        for (const QString& line : UpdateList::entries(*local)) names << UpdateList::firstField(line);
    names << m_options.product.listFile;
    names.removeDuplicates();
    return names;
}

void UpdateJob::finish()
{
    m_http.reset();
    UpdateFiles::cleanWorkFolder(*m_work, namesOfOwnFiles(), QLatin1String(UpdateTexts::kKeepInTemp));
    m_lock.reset();
}
