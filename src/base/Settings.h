#pragma once
// The per-user settings file (Quorinel.INI in the Documents folder).
#include <QString>
#include <optional>

class Settings {
public:
    explicit Settings(QString filePath = defaultPath());

    // Returns the stored text; when the key is absent (or holds the sentinel
    // "Error") the default is written under it and returned.
    QString ReadSetting(const QString& section, const QString& key, const QString& defaultValue) const;
    void WriteSetting(const QString& section, const QString& key, const QString& value) const;

    // Flags are written "-1"/"0". Reading: "0"/"FALSE" false, "-1"/"TRUE" or any
    // other non-zero whole number true; anything else gives the fallback.
    bool readFlag(const QString& section, const QString& key, const QString& defaultText, bool fallback) const;
    void writeFlag(const QString& section, const QString& key, bool value) const;
    static std::optional<bool> parseFlag(const QString& text);
    static QString flagText(bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); }

    const QString& path() const { return m_path; }
    static QString defaultPath();

private:
    QString m_path;
};
