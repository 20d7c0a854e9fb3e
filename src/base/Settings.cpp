/*
 * Reads and writes per-user settings as "section/key" entries in one INI file through QSettings,
 * and writes the default back when a key is missing. It also converts flags between text and bool.
 */
#include "base/Settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

Settings::Settings(QString filePath) : m_path(std::move(filePath)) {}

QString Settings::defaultPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty()) dir = QDir::homePath();  // no Documents folder: the home folder
    return dir + QStringLiteral("/Quorinel.INI");
}

QString Settings::ReadSetting(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QString sentinel = QStringLiteral("Error");
    QString value;
    {
        // The inner scope closes this QSettings before WriteSetting opens its own on the same
        // file.
        QSettings file(m_path, QSettings::IniFormat);
        value = file.value(section + u'/' + key, sentinel).toString();
    }
    if (value == sentinel) {
        // WriteSetting syncs the default to disk, so the next read finds it.
        WriteSetting(section, key, defaultValue);
        return defaultValue;
    }
    return value;
}

void Settings::WriteSetting(const QString& section, const QString& key, const QString& value) const
{
    // The file's folder is made first so that sync can create the file.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSettings file(m_path, QSettings::IniFormat);
    file.setValue(section + u'/' + key, value);
    file.sync();
}

std::optional<bool> Settings::parseFlag(const QString& text)
{
    // The text is trimmed and upper-cased, so " True " reads as true. "-1" parses to -1, which is
    // non-zero, so true, while "yes" gives nullopt.
    const QString t = text.trimmed().toUpper();
    if (t == u"FALSE") return false;
    if (t == u"TRUE") return true;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n != 0;
}

bool Settings::readFlag(const QString& section, const QString& key, const QString& defaultText, bool fallback) const
{
    return parseFlag(ReadSetting(section, key, defaultText)).value_or(fallback);
}

void Settings::writeFlag(const QString& section, const QString& key, bool value) const
{
    WriteSetting(section, key, flagText(value));
}
