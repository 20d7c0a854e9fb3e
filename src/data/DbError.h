#pragma once
// The one exception type for database failures. It carries the server's own
// text (repaired to proper Korean) and a short explanation for the user.
#include <QString>
#include <stdexcept>

class QSqlError;

class DbError : public std::runtime_error {
public:
    DbError(QString userText, QString serverText, QString nativeCode, bool connectionLost);
    static DbError from(const QSqlError& error, bool connectionLost);
    // The connection broke during a statement. `reopened`: a new connection is
    // ready for the next action. `mayHaveWritten`: the statement changed data
    // and may have been carried out before the connection broke.
    static DbError lostConnection(const QSqlError& error, bool reopened, bool mayHaveWritten);
    // Another client holds the lock that numbering needs; nothing was saved.
    static DbError lockBusy();
    // On a cluster, numbers are distinct only under the table's unique key,
    // which the database lacks; nothing was saved.
    static DbError numberingKeyMissing(const QString& table, const QString& index);

    const QString& userText() const { return m_userText; }
    const QString& serverText() const { return m_serverText; }
    const QString& nativeCode() const { return m_nativeCode; }
    bool connectionLost() const { return m_connectionLost; }
    bool isDuplicateKey() const { return m_nativeCode == QLatin1String("1062"); }
    // A deadlock, or on a cluster a write that another node's committed first
    // (certification conflict): the server rolled the statement or transaction back.
    bool isConflict() const { return m_nativeCode == QLatin1String("1213"); }
    // The number tried was stored by another client first: by a unique key's
    // refusal, or by a conflict with another node's insert of the same number.
    bool isNumberTaken() const { return isDuplicateKey() || isConflict(); }
    // What the error box shows: the explanation and the server's text.
    QString displayText() const;

private:
    QString m_userText, m_serverText, m_nativeCode;
    bool m_connectionLost;
};

// QMYSQL hands some server texts over as Latin-1 decoded UTF-8; undo that.
QString repairServerText(const QString& text);
bool isConnectionLostCode(const QString& nativeCode);
// A cluster node that is not part of the working cluster (no quorum, still
// joining) refuses every statement without running it.
bool isNodeNotReadyCode(const QString& nativeCode);
