#pragma once
// The publishing tool (build/bin/release) run as a publisher runs it: makes
// the signing key, signs release folders and verifies them.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

class ReleaseTool {
public:
    explicit ReleaseTool(QString keyFile) : m_keyFile(std::move(keyFile)) {}

    static QString program() { return QStringLiteral(QUORINEL_BIN_DIR "/release"); }

    // Runs the tool; the exit code (-1 when it did not run). output() then
    // holds what it printed, standard output first.
    int run(const QStringList& arguments)
    {
        QProcess process;
        process.start(program(), arguments);
        const bool finished = process.waitForFinished(60000);
        m_stdout = process.readAllStandardOutput();
        m_output = m_stdout + process.readAllStandardError();
        return finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    bool keygen()
    {
        if (run({QStringLiteral("keygen"), QStringLiteral("--key"), m_keyFile}) != 0) return false;
        m_publicKeyHex = QString::fromLatin1(m_stdout.trimmed());
        return m_publicKeyHex.size() == 64;
    }
    bool sign(const QString& dir, quint64 sequence, const QString& name = {})
    {
        QStringList arguments{QStringLiteral("sign"), QStringLiteral("--key"), m_keyFile};
        if (!name.isEmpty()) arguments << QStringLiteral("--name") << name;
        return run(arguments << dir << QString::number(sequence)) == 0;
    }
    bool verify(const QString& dir)
    {
        return run({QStringLiteral("verify"), QStringLiteral("--public-key"), m_publicKeyHex, dir}) == 0;
    }

    QString keyFile() const { return m_keyFile; }
    QString publicKeyHex() const { return m_publicKeyHex; }
    QString output() const { return QString::fromLocal8Bit(m_output); }

private:
    QString m_keyFile;
    QString m_publicKeyHex;
    QByteArray m_stdout;
    QByteArray m_output;
};
