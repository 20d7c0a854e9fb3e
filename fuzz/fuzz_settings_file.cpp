// The two settings files the program reads: the installation's configuration
// (Config) and the user's Quorinel.INI (Settings), each given the input as its
// whole content. Reading never fails, and what the program writes into any
// such file it reads back as written.
#include "FuzzSupport.h"
#include "base/Config.h"
#include "base/Settings.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

// In memory where the system has it: the writer syncs every file to disk.
QTemporaryDir& folder()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/quorinel-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/quorinel-fuzz-XXXXXX"));
    return dir;
}

// A new name for every input: the settings reader caches files by name.
QString writeInput(const QByteArray& bytes)
{
    static quint64 count = 0;
    const QString path = folder().filePath(QStringLiteral("input%1.ini").arg(++count));
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

void checkConfig(const QString& path)
{
    const Config config = Config::load(path);
    FUZZ_CHECK(config.filePath == path);
}

void checkUserSettings(const QString& path, const QString& text)
{
    const Settings settings(path);
    settings.readFlag(QStringLiteral("SetLocale"), QStringLiteral("ISUS"), QStringLiteral("FALSE"), false);
    settings.ReadSetting(QStringLiteral("SetBarcode"), QStringLiteral("ISPERNUM"), QStringLiteral("0")).toInt();
    Settings::parseFlag(text);

    for (const bool flag : {true, false}) {
        settings.writeFlag(QStringLiteral("SetHistory"), QStringLiteral("ISHISTORY"), flag);
        FUZZ_CHECK(settings.readFlag(QStringLiteral("SetHistory"), QStringLiteral("ISHISTORY"),
                                     QStringLiteral("FALSE"), !flag) == flag);
    }
    // A text typed into a window and kept there (first line of the input).
    const QString typed = text.section(u'\n', 0, 0);
    if (typed == QLatin1String("Error")) return;  // the reader's sentinel for a missing key
    settings.WriteSetting(QStringLiteral("ContriPrint"), QStringLiteral("Name"), typed);
    FUZZ_CHECK(settings.ReadSetting(QStringLiteral("ContriPrint"), QStringLiteral("Name"), QString()) == typed);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Only the file counts, not the environment of the machine running this.
    for (const QString& name : QProcessEnvironment::systemEnvironment().keys())
        if (name.startsWith(QLatin1String("QUORINEL_"))) qunsetenv(name.toLocal8Bit().constData());
    FUZZ_CHECK(folder().isValid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const QString path = writeInput(bytes);
    checkConfig(path);
    checkUserSettings(path, QString::fromUtf8(bytes));
    QFile::remove(path);
    return 0;
}
