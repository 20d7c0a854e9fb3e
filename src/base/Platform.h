#pragma once
// Everything that touches the operating system: processes, the desktop, the
// default file handler, fonts, the membership program's data source entry,
// file dialogs. A port to another system replaces this folder; tests
// subclass Platform to record instead of launching programs.
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;

class Platform {
public:
    virtual ~Platform() = default;

    // Starts a program (no arguments) in workDir and waits for it to end while
    // keeping the windows responsive; stops waiting early when keepWaiting()
    // turns false. Returns false when the program could not be started.
    virtual bool runAndWait(const QString& program, const QString& workDir,
                            const std::function<bool()>& keepWaiting);
    // Process id of a live process of this user running the program exeName
    // (letter case and a trailing ".exe" ignored) from folder; 0 when none.
    virtual qint64 findRunningProgram(const QString& folder, const QString& exeName) const;
    virtual bool terminateProcess(qint64 pid);

    // Opens a file or web address with the desktop's default handler.
    virtual bool openWithDefaultHandler(const QString& pathOrUrl);

    virtual QString desktopDir() const;
    virtual QString documentsDir() const;

    // Folder for workbooks written only to be opened at once: the user's own
    // (mode 0700, under the user's cache folder), never a shared temporary folder
    // where others could read members' names and gifts. Created on first use;
    // empty text when it cannot be made private.
    QString privateExportDir() const;
    // Removes exported files older than maxAgeDays; returns how many went.
    int removeOldExports(int maxAgeDays = 7) const;
    // Writes a desktop launcher; false when it could not be written.
    virtual bool createDesktopShortcut(const QString& filePath, const QString& target,
                                       const QString& workDir, const QString& description);

    // The "Server" value of an ODBC data source (unixODBC ini file).
    virtual std::optional<QString> readOdbcServer(const QString& dataSource) const;
    virtual bool writeOdbcServer(const QString& dataSource, const QString& server);

    // Registers a font file for this session; false when it could not be loaded.
    virtual bool registerFontFile(const QString& path);
    // Switches the input method to Hangul or Latin where the system allows it.
    virtual void setHangulInput(QWidget* widget, bool hangul);

    // Save dialog for workbooks and PDFs; empty text when cancelled.
    virtual QString askSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedName,
                                    const QString& filter);

    // Folder dialog; empty text when cancelled.
    virtual QString askFolder(QWidget* parent, const QString& caption, const QString& startFolder);

    // The printer a direct print goes to, without a dialog: the system's default.
    virtual std::unique_ptr<QPrinter> defaultPrinter();

protected:
    QString odbcIniPath() const;
    // Where privateExportDir() lives; tests point it at a temporary folder.
    virtual QString exportRoot() const;
};

// Keeps this process from leaving a core file, and other processes of the same
// user from reading its memory (the database password lives there). Call first
// thing in main(); false when the system refused.
bool disableCoreDumps();
