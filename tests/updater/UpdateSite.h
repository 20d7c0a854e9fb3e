#pragma once
// The updater's test site: an update server (the server-list service over
// plain HTTP, the update files over HTTPS) on 127.0.0.1, the publisher with
// the release tool and its key, a program folder, and updater runs whose
// window side is recorded.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QQueue>
#include <QTemporaryDir>
#include <QtTest>

#include <initializer_list>
#include <memory>

#include "HttpsTestServer.h"
#include "ReleaseTool.h"
#include "TestFiles.h"
#include "updater/UpdateJob.h"
#include "updater/UpdateProcess.h"


inline const QString kList = QStringLiteral("UpdateLDG.txt");
inline const QString kClient = QStringLiteral("QuorinelContri");
inline const QString kNotes = QStringLiteral("readme_LDG.txt");
inline const QString kAsk = QStringLiteral("시스템이 업데이트 되었습니다. 적용하시겠습니까?");

// A client stand-in: a script that notes in a marker file that it started.
// Padding after its end makes it as large as a download should be.
inline QByteArray clientScript(const QByteArray& version, qsizetype padding = 0)
{
    QByteArray script = "#!/bin/sh\necho " + version + " >> \"$UPDATER_TEST_MARKER\"\nexit 0\n";
    if (padding > 0) script += '#' + QByteArray(padding, 'x') + '\n';
    return script;
}

using ReleaseFiles = QList<std::pair<QString, QByteArray>>;

inline ReleaseFiles oldVersion()
{
    return {{kClient, clientScript("old")}, {kNotes, "old notes"}};
}

inline ReleaseFiles newVersion(qsizetype padding = 0)
{
    return {{kClient, clientScript("new", padding)}, {kNotes, "new notes 2021-05-01"}};
}

// Every file and folder under dir with its permissions and bytes.
using FolderState = QMap<QString, QByteArray>;

inline FolderState folderState(const QString& dir)
{
    FolderState state;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QByteArray kind = info.isDir() ? "folder " : "file ";
        state.insert(QDir(dir).relativeFilePath(info.filePath()),
                     kind + QByteArray::number(int(info.permissions()), 16) + ' '
                         + (info.isDir() ? QByteArray() : readFile(info.filePath())));
    }
    return state;
}

inline QString differences(const FolderState& before, const FolderState& after)
{
    QStringList out;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key())) out << QStringLiteral("gone: ") + it.key();
        else if (after.value(it.key()) != it.value()) out << QStringLiteral("changed: ") + it.key();
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key())) out << QStringLiteral("new: ") + it.key();
    return out.join(QLatin1String(", "));
}

// The window side of a run, answering from a script.
class RecordingUi : public UpdateUi {
public:
    bool ask(const QString& text) override
    {
        asked << text;
        return answers.isEmpty() ? true : answers.dequeue();
    }
    void message(MsgIcon icon, const QString& text) override { messages << std::make_pair(icon, text); }
    void show(const UpdateView& view) override { views << view; }

    QStringList asked;
    QQueue<bool> answers;
    QList<std::pair<MsgIcon, QString>> messages;
    QList<UpdateView> views;
};

// Real process handling, except that release notes are recorded, not opened.
class TestProcesses : public ProcessControl {
public:
    void openDocument(const QString& path) override { opened << path; }
    QStringList opened;
};

// One updater run: the window side recorded, answering the question from
// answers (Yes when none is left), the release notes recorded, not opened.
struct Run {
    RecordingUi ui;
    TestProcesses processes;
    UpdateOutcome outcome = UpdateOutcome::NoUpdate;
    QStringList downloadList;
};

inline std::unique_ptr<Run> runUpdater(const UpdateOptions& options, std::initializer_list<bool> answers = {})
{
    auto run = std::make_unique<Run>();
    for (const bool answer : answers) run->ui.answers.enqueue(answer);
    UpdateJob job(options, run->ui, run->processes);
    run->outcome = job.Execute();
    run->downloadList = job.downloadList();
    return run;
}

// The update server: the server-list service (plain HTTP) and the update
// files (HTTPS); the publisher with the release tool and its key; and a
// program folder.
struct UpdateSite {
    explicit UpdateSite(const ServerIdentity& identity) : files(identity) {}

    HttpsTestServer listService;
    HttpsTestServer files;
    QTemporaryDir program;
    QTemporaryDir outside;  // the publisher's key and release folders, the marker of started clients
    ReleaseTool tool{outside.filePath(QStringLiteral("signing.key"))};
    QSslCertificate ca;

    bool start(const QSslCertificate& trusted)
    {
        ca = trusted;
        if (!listService.start() || !files.start() || !program.isValid() || !outside.isValid() || !tool.keygen())
            return false;
        listService.setResponse("/getupdateserver.php", 200, files.baseUrl().toString().toUtf8() + "/upd/");
        qputenv("UPDATER_TEST_MARKER", marker().toLocal8Bit());
        return true;
    }
    QString marker() const { return outside.filePath(QStringLiteral("started.txt")); }
    QString path(const QString& name) const { return program.filePath(name); }
    QString temp() const { return program.filePath(QStringLiteral("Temp")); }

    // A release folder with these files, signed and verified with the tool.
    QString makeRelease(quint64 sequence, const ReleaseFiles& content)
    {
        const QString dir = outside.filePath(QStringLiteral("release%1-%2").arg(sequence).arg(++m_made));
        if (!QDir().mkpath(dir)) return {};
        for (const auto& [name, bytes] : content)
            if (!writeFile(QDir(dir).filePath(name), bytes)) return {};
        if (!tool.sign(dir, sequence, QStringLiteral("2027.1.%1").arg(sequence)) || !tool.verify(dir)) {
            qWarning("%s", qPrintable(tool.output()));
            return {};
        }
        return dir;
    }
    // Serves every file of a release folder, its list and signature among them.
    void serve(const QString& dir)
    {
        for (const QString& name : QDir(dir).entryList(QDir::Files)) publish(name, readFile(QDir(dir).filePath(name)));
    }
    void publish(const QString& name, const QByteArray& bytes)
    {
        files.setResponse("/upd/" + name.toUtf8(), 200, bytes, "application/octet-stream");
    }
    QByteArray served(const QString& dir, const QString& name) const { return readFile(QDir(dir).filePath(name)); }

    UpdateOptions options() const
    {
        UpdateOptions o;
        o.appDir = program.path();
        o.updateServer = listService.baseUrl().toString();
        o.publicKeyHex = tool.publicKeyHex();
        o.extraCaCertificates = {ca};
        o.timeoutMs = 20000;
        return o;
    }

    // The program folder as the updater leaves it after installing a release.
    bool installRelease(quint64 sequence, const ReleaseFiles& content)
    {
        const QString dir = makeRelease(sequence, content);
        if (dir.isEmpty()) return false;
        serve(dir);
        const bool installed = runUpdater(options())->outcome == UpdateOutcome::Installed;
        // Back to a quiet start once the client it started has written its marker.
        const bool started = QTest::qWaitFor([this] { return QFileInfo::exists(marker()); }, 5000);
        QFile::remove(marker());
        files.clearRequests();
        listService.clearRequests();
        return installed && started;
    }

    QStringList requestedPaths() const
    {
        QStringList out;
        for (const HttpTestRequest& r : files.requests())
            out << QString::fromLatin1(r.method + ' ' + r.target);
        return out;
    }

private:
    int m_made = 0;
};
