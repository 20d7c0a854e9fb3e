#pragma once
// One run of the updater, in order: take the work folder's lock, ask the
// server-list service for the base address of the update files, fetch the
// server's update list and its signature, compare it with the program
// folder's copy, ask the user, stop the client, download the new files into
// the work folder, install them all or none, start the client and show the
// release notes, and empty the work folder.
//
// Protocol with the update server:
//   http://<server>:8080/getupdateserver.php?churchcode=common&codeid=502
//       -> the base address UpdateUrl (body as received; not trusted)
//   UpdateUrl + "UpdateLDG.txt"        the update list of one release
//   UpdateUrl + "UpdateLDG.txt.sig"    its Ed25519 detached signature
//   UpdateUrl + <name>                 each listed file
// Nothing is read from the list before its signature by the configured key
// is checked; a release older than the installed one is refused; a file is
// installed only with the size and SHA-256 the list gives for its name.
#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

#include "base/Messages.h"
#include "updater/UpdateList.h"
#include "updater/UpdateProduct.h"
#include "updater/UpdateProgress.h"

class ProcessControl;
class QLockFile;
class UpdateHttp;
struct Config;
namespace UpdateFiles {
class WorkFolder;
}

struct UpdateOptions {
    QString appDir;           // program folder, without trailing separator
    QString updateServer;     // host, or address with scheme/port/path
    QString publicKeyHex;     // Ed25519 key of the publisher, 64 hex digits
    QList<QSslCertificate> extraCaCertificates;  // trusted besides the system's
    int timeoutMs = 30000;
    UpdateProduct product = builtProduct();
};

// The options of the installation's configuration (Update/Server,
// Update/PublicKey, Update/CaFile) for the program folder appDir.
UpdateOptions updateOptionsFor(const Config& config, const QString& appDir);

// The window side of a run; called from the worker thread.
class UpdateUi {
public:
    virtual ~UpdateUi() = default;
    virtual bool ask(const QString& text) = 0;                    // warning, Yes/No
    virtual void message(MsgIcon icon, const QString& text) = 0;  // OK
    virtual void show(const UpdateView& view) = 0;
};

// A window side that shows nothing and agrees to nothing.
class SilentUpdateUi : public UpdateUi {
public:
    bool ask(const QString&) override { return false; }
    void message(MsgIcon, const QString&) override {}
    void show(const UpdateView&) override {}
};

enum class UpdateOutcome {
    NoUpdate,        // nothing new, or the list could not be had
    Refused,         // the user said No
    Installed,       // files replaced, client started
    NotDownloaded,   // a download failed: nothing installed
    Rejected,        // a file did not match its entry in the list: nothing installed
    ListRejected,    // the list's signature, form or names were wrong: nothing offered
    OlderRelease,    // the list's release is older than the installed one: nothing offered
    InstallFailed,   // a file could not be put in place: the old files were restored
    AlreadyRunning,  // another updater holds the work folder: nothing done
};

class UpdateJob {
public:
    UpdateJob(UpdateOptions options, UpdateUi& ui, ProcessControl& processes);
    ~UpdateJob();

    UpdateOutcome Execute();
    // Only what a crash left: an interrupted installation finished or undone
    // and the work folder cleaned (nothing shown). NoUpdate, or AlreadyRunning.
    UpdateOutcome finishInterrupted();

    QString tempDir() const { return m_tempDir; }
    QString updateUrl() const { return m_updateUrl; }
    QStringList downloadList() const { return m_downloadList; }

private:
    struct Installed {
        std::optional<QString> list;  // the local list, when there is one
        quint64 sequence = 0;         // the floor
    };

    // Opens the work folder and takes its lock, then finishes or undoes an
    // installation a crash interrupted. An outcome when the run ends there.
    std::optional<UpdateOutcome> takeWorkFolder(bool tell);
    UpdateOutcome run();
    // An outcome that ends the run, or nothing when there is an update to offer.
    std::optional<UpdateOutcome> checkForUpdates();
    std::optional<UpdateOutcome> trustList(const QByteArray& list);
    Installed installedRelease() const;
    std::optional<UpdateOutcome> downloadFiles();
    UpdateOutcome installFiles();
    void restartClient();
    void finish();
    QUrl fileUrl(const QString& name) const;
    QString tempPath(const QString& name) const;
    QStringList namesOfOwnFiles() const;

    UpdateOptions m_options;
    UpdateUi& m_ui;
    ProcessControl& m_processes;
    std::unique_ptr<UpdateHttp> m_http;
    std::unique_ptr<UpdateFiles::WorkFolder> m_work;
    std::unique_ptr<QLockFile> m_lock;
    QString m_tempDir;
    QString m_updateUrl;
    QStringList m_downloadList;
    QByteArray m_listBytes;  // the update list as verified
    UpdateList::Release m_release;
    ProgressTracker m_progress;
};
