#pragma once
// The publishing tool (build/bin/release) run as a publisher runs it: makes
// the signing key, signs release folders and verifies them.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

class ReleaseTool {
public:
    explicit ReleaseTool(QString keyFile) : keyFile_(std::move(keyFile)) {}

    static QString program() { return QStringLiteral(QUORINEL_BIN_DIR "/release"); }

    // Runs the tool; the exit code (-1 when it did not run). output() then
    // holds what it printed, standard output first.
    int run(const QStringList& arguments)
    {
        QProcess process;
        process.start(program(), arguments);
        const bool finished = process.waitForFinished(60000);
        stdout_ = process.readAllStandardOutput();
        output_ = stdout_ + process.readAllStandardError();
        return finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    bool keygen()
    {
        if (run({QStringLiteral("keygen"), QStringLiteral("--key"), keyFile_}) != 0) return false;
        publicKeyHex_ = QString::fromLatin1(stdout_.trimmed());
        return publicKeyHex_.size() == 64;
    }
    bool sign(const QString& dir, quint64 sequence, const QString& name = {})
    {
        QStringList arguments{QStringLiteral("sign"), QStringLiteral("--key"), keyFile_};
        if (!name.isEmpty()) arguments << QStringLiteral("--name") << name;
        return run(arguments << dir << QString::number(sequence)) == 0;
    }
    bool verify(const QString& dir)
    {
        return run({QStringLiteral("verify"), QStringLiteral("--public-key"), publicKeyHex_, dir}) == 0;
    }

    QString keyFile() const { return keyFile_; }
    QString publicKeyHex() const { return publicKeyHex_; }
    QString output() const { return QString::fromLocal8Bit(output_); }

private:
    QString keyFile_;
    QString publicKeyHex_;
    QByteArray stdout_;
    QByteArray output_;
};
