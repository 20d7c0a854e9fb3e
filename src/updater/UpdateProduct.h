#pragma once
// The fixed names and texts of the updater: which client, update list and
// release notes it serves, what it sends to the update server, and what it
// tells the user.
#include <QString>

struct UpdateProduct {
    QString code;          // "LDG", "RQX"
    QString clientProgram; // compared without letter case; a trailing ".exe" is ignored
    QString listFile;      // update list on the server and its copy in the program folder
    QString notesFile;     // release notes opened after an update
    // The installed release's section line, kept beside the list: the floor
    // below which no release is installed, also after the client's forced
    // update has deleted the local list.
    QString releaseFile;
    QString lockFile;      // in the work folder while an updater runs
    // The installation's journal in the program folder (hidden, so no release
    // can name it): the planned replacements, kept until all are in.
    QString journalFile;

    // A name a release may list: a safe plain file name other than the list,
    // the release record and the lock, which are the updater's own.
    bool isInstallable(const QString& name) const;
};

// "RQX" selects the membership program's names, every other code the finance client's.
UpdateProduct productFor(const QString& code);
// The product this program was built for.
UpdateProduct builtProduct();

namespace UpdateTexts {
inline const char* const kChannel = "502";
// The server-list service: http://<update server>:8080/getupdateserver.php?churchcode=common&codeid=502
inline const int kServerListPort = 8080;
inline const char* const kServerListDocument = "getupdateserver.php";
inline const char* const kServerListAgent = "Mozila/5.0";
inline const char* const kDownloadAgent =
    "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0";
// The update list is signed as a whole: its detached Ed25519 signature is
// served next to it as <UpdateUrl><list file>.sig (64 raw bytes, or the same
// as hex text). Every file it lists is checked against its size and SHA-256.
inline const char* const kSignatureSuffix = ".sig";
// Limits for what the server may send as the list and its signature.
inline const qint64 kMaxListBytes = 1024 * 1024;
inline const qint64 kMaxSignatureBytes = 1024;
// Files whose name contains this text survive the cleaning of the work folder.
inline const char* const kKeepInTemp = "UpdateRQXus.exe";

QString problem();            // "업데이트 과정에서 문제가 발생하였습니다."
QString askApply();           // "시스템이 업데이트 되었습니다. 적용하시겠습니까?"
QString badListSignature();
QString badListFormat();
QString badFileName(const QString& file);
QString olderRelease(const QString& offered, quint64 offeredSequence, quint64 installedSequence);
QString fileMismatch(const QString& file);
QString installFailed(const QString& file, bool restored);
}  // namespace UpdateTexts
