#pragma once
// One run of the updater, in order: ask the server-list service for the base
// address of the update files, compare the server's update list with the
// program folder's copy, ask the user, stop the client, download the new
// files into the work folder, check every file's signature, install them,
// start the client and show the release notes, and empty the work folder.
//
// Protocol with the update server:
//   http://<server>:8080/getupdateserver.php?churchcode=common&codeid=502
//       -> the base address UpdateUrl (body as received)
//   UpdateUrl + "UpdateLDG.txt"        the update list
//   UpdateUrl + <name>                 each listed file (HEAD for its size, then GET)
//   UpdateUrl + <name> + ".sig"        its Ed25519 detached signature; the list
//                                      itself is signed the same way
// Nothing reaches the program folder unless the list and every file carry a
// valid signature by the configured key.
#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

#include "core/Messages.h"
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
    NoUpdate,       // nothing new (or the list could not be had or trusted)
    Refused,        // the user said No
    Installed,      // files replaced, client started
    NotDownloaded,  // a download failed: nothing installed
    Rejected,       // a signature was missing or wrong: nothing installed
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
    bool checkForUpdates();
    bool downloadFiles();
    bool verifyFiles();
    bool verifySigned(const QString& name, const QByteArray& data);
    void installFiles();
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
    ProgressTracker progress_;
};
