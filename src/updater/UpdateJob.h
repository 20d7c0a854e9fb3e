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
class UpdateHttp;

struct UpdateOptions {
    QString appDir;           // program folder, without trailing separator
    QString updateServer;     // host, or address with scheme/port/path
    QString publicKeyHex;     // Ed25519 key of the publisher, 64 hex digits
    QList<QSslCertificate> extraCaCertificates;  // trusted besides the system's
    int timeoutMs = 30000;
    UpdateProduct product = builtProduct();
};

// The window side of a run; called from the worker thread.
class UpdateUi {
public:
    virtual ~UpdateUi() = default;
    virtual bool ask(const QString& text) = 0;                    // warning, Yes/No
    virtual void message(MsgIcon icon, const QString& text) = 0;  // OK
    virtual void show(const UpdateView& view) = 0;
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

    QString tempDir() const { return tempDir_; }
    QString updateUrl() const { return updateUrl_; }
    QStringList downloadList() const { return downloadList_; }

private:
    struct Installed {
        std::optional<QString> list;  // the local list, when there is one
        quint64 sequence = 0;         // the floor
    };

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

    UpdateOptions options_;
    UpdateUi& ui_;
    ProcessControl& processes_;
    std::unique_ptr<UpdateHttp> http_;
    QString tempDir_;
    QString updateUrl_;
    QStringList downloadList_;
    QByteArray listBytes_;  // the update list as verified
    UpdateList::Release release_;
    ProgressTracker progress_;
};
