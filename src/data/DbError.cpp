/*
 * Turns a driver's QSqlError into a DbError that carries a user explanation, chosen by the
 * server's native error code, together with the server's own text. Both from and lostConnection
 * read databaseText first and fall back to driverText, passing either through repairServerText.
 * Only from consults explain. lostConnection builds its text through explainLost, and lockBusy and
 * numberingKeyMissing use fixed texts with "LOCK" and "KEY" as native codes, so callers can tell
 * them apart from server codes.
 */
#include "data/DbError.h"

#include <QSqlError>

namespace {

// The two flags choose separate sentences. mayHaveWritten adds a warning to reload and check
// before saving again. reopened picks between asking to retry and asking to check the network and
// server.
QString explainLost(bool reopened, bool mayHaveWritten)
{
    QString text = QStringLiteral("데이터베이스 서버와의 연결이 끊어졌습니다.");
    if (mayHaveWritten)
        text += QStringLiteral("\n저장되었는지 알 수 없습니다. 다시 저장하기 전에 목록을 다시 불러와 확인해 주십시오.");
    text += reopened ? QStringLiteral("\n연결을 다시 열었으니 작업을 다시 시도해 주십시오.")
                     : QStringLiteral("\n서버가 응답하지 않습니다. 네트워크와 서버를 확인한 뒤 다시 시도해 주십시오.");
    return text;
}

QString explain(const QString& code, bool connectionLost)
{
    // A lost connection takes precedence over any code and is explained as neither reopened nor
    // possibly written.
    if (connectionLost) return explainLost(false, false);
    if (code == u"1062") return QStringLiteral("이미 같은 값이 저장되어 있어 저장할 수 없습니다.");
    // This is the code isConflict tests. Its text says the retries already ran out, which matches
    // the data module's bounded rerun of conflicts.
    if (code == u"1213")
        return QStringLiteral("다른 컴퓨터의 저장과 겹쳐 여러 번 다시 시도했지만 저장하지 못했습니다.\n"
                              "이번 입력은 저장되지 않았습니다. 잠시 후 다시 저장해 주십시오.");
    if (code == u"1292" || code == u"1366") return QStringLiteral("입력한 값의 형식이 올바르지 않습니다.");
    if (code == u"1406") return QStringLiteral("입력한 값이 데이터베이스의 칸보다 길어 저장할 수 없습니다.");
    if (code == u"1045") return QStringLiteral("데이터베이스 계정 또는 비밀번호가 올바르지 않습니다.");
    if (code == u"2002" || code == u"2003" || code == u"2005")
        return QStringLiteral("데이터베이스 서버에 연결할 수 없습니다.");
    // Any other code, including an empty one, gets the generic text.
    return QStringLiteral("데이터베이스 작업 중 오류가 발생했습니다.");
}

}  // namespace

QString repairServerText(const QString& text)
{
    bool highLatin1 = false;
    // A character above 0xFF means the text was already decoded properly, so it is returned
    // untouched. Only a text made wholly of Latin-1 characters, with at least one at 0x80 or
    // above, is decoded again. For example, U+00C3 U+00A9 becomes the bytes C3 A9, which decode as
    // UTF-8 to U+00E9.
    for (QChar c : text) {
        if (c.unicode() > 0xFF) return text;  // already proper Unicode
        if (c.unicode() >= 0x80) highLatin1 = true;
    }
    if (!highLatin1) return text;
    const QString repaired = QString::fromUtf8(text.toLatin1());
    // Bytes that are not valid UTF-8 decode to replacement characters, so the text as received is
    // kept instead.
    return repaired.contains(QChar::ReplacementCharacter) ? text : repaired;
}

bool isConnectionLostCode(const QString& code)
{
    static const QStringList lost = {"2006", "2013", "2055", "4031", "1927", "2002", "2003"};
    // A node-not-ready code also counts as a lost connection, so callers reopen for it in the same
    // way.
    return lost.contains(code) || isNodeNotReadyCode(code);
}

bool isNodeNotReadyCode(const QString& code) { return code == u"1047"; }

// The runtime_error message joins both texts with a space, so what() carries the server's wording
// as well.
DbError::DbError(QString userText, QString serverText, QString nativeCode, bool connectionLost)
    : std::runtime_error((userText + u' ' + serverText).toStdString()),
      m_userText(std::move(userText)), m_serverText(std::move(serverText)),
      m_nativeCode(std::move(nativeCode)), m_connectionLost(connectionLost)
{
}

DbError DbError::from(const QSqlError& error, bool connectionLost)
{
    QString server = repairServerText(error.databaseText());
    if (server.isEmpty()) server = repairServerText(error.driverText());
    const QString code = error.nativeErrorCode();
    return DbError(explain(code, connectionLost), server, code, connectionLost);
}

DbError DbError::lostConnection(const QSqlError& error, bool reopened, bool mayHaveWritten)
{
    QString server = repairServerText(error.databaseText());
    if (server.isEmpty()) server = repairServerText(error.driverText());
    return DbError(explainLost(reopened, mayHaveWritten), server, error.nativeErrorCode(), true);
}

DbError DbError::lockBusy()
{
    return DbError(QStringLiteral("다른 컴퓨터에서 같은 번호를 받는 저장이 진행 중입니다.\n"
                                  "잠시 후 다시 저장해 주십시오. 이번 입력은 저장되지 않았습니다."),
                   {}, QStringLiteral("LOCK"), false);
}

DbError DbError::numberingKeyMissing(const QString& table, const QString& index)
{
    return DbError(QStringLiteral("이 데이터베이스는 여러 서버가 함께 쓰는 클러스터(Galera)입니다.\n"
                                  "클러스터에서는 번호가 겹치지 않도록 %1 테이블의 고유 키가 필요합니다"
                                  "(db/indexes.sql의 %2).\n"
                                  "관리자가 db/indexes.sql을 적용한 뒤 다시 저장해 주십시오. "
                                  "이번 입력은 저장되지 않았습니다.")
                       .arg(table, index),
                   {}, QStringLiteral("KEY"), false);
}

// When there is no server text (lockBusy, numberingKeyMissing, or a driver that gave none), only
// the explanation is shown.
QString DbError::displayText() const
{
    if (m_serverText.isEmpty()) return m_userText;
    return m_userText + QStringLiteral("\n\n") + m_serverText;
}
