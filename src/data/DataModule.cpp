#include "data/DataModule.h"

#include <QAtomicInt>
#include <QCryptographicHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

#include "data/AppContext.h"
#include "base/QuietLog.h"

namespace {
QAtomicInt g_connectionSerial;
}

TDM::TDM(AppContext& ctx)
    : m_ctx(ctx), m_connectionName(QStringLiteral("quorinel-%1").arg(g_connectionSerial.fetchAndAddRelaxed(1)))
{
}

TDM::~TDM()
{
    closeConnection();
    QSqlDatabase::removeDatabase(m_connectionName);
}

const QString& TDM::churchCode() const { return m_ctx.session.CurChurchCode; }

QSqlDatabase TDM::database() const { return QSqlDatabase::database(m_connectionName, false); }

bool TDM::isOpen() const { return database().isOpen(); }

void TDM::closeConnection()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = database();
        db.close();
    }
}

namespace {

QString connectOptions(const Config& c)
{
    // CLIENT_FOUND_ROWS: an update reports the rows it matched, so writing the
    // same values again counts as done, and only a vanished row counts as 0.
    QStringList options = {QStringLiteral("CLIENT_FOUND_ROWS"),
                           QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(c.dbConnectTimeout),
                           QStringLiteral("MYSQL_OPT_READ_TIMEOUT=%1").arg(c.dbReadTimeout),
                           QStringLiteral("MYSQL_OPT_WRITE_TIMEOUT=%1").arg(c.dbReadTimeout)};
    if (!c.dbSocket.isEmpty()) options << QStringLiteral("UNIX_SOCKET=") + c.dbSocket;
    const QString mode = c.dbSslMode.trimmed().toLower();
    if (mode == u"verify-ca") {
        // The driver checks the server's certificate chain whenever a CA is given.
        options << (c.dbSslCa.isEmpty() ? QStringLiteral("SSL_CAPATH=/etc/ssl/certs") : QStringLiteral("SSL_CA=") + c.dbSslCa);
    } else if (mode == u"required") {
        // Any TLS option switches encryption on; a cipher list is the one that checks nothing.
        options << QStringLiteral("SSL_CIPHER=HIGH:!aNULL:!MD5");
    }
    return options.join(u';');
}

bool wantsEncryption(const Config& c)
{
    const QString mode = c.dbSslMode.trimmed().toLower();
    return mode == u"required" || mode == u"verify-ca";
}

bool isLost(const QSqlError& error)
{
    return error.type() == QSqlError::ConnectionError || isConnectionLostCode(error.nativeErrorCode());
}

// How many named locks the connection holds, kept on its driver: statements
// under a lock are never sent again on a fresh connection, which holds none.
const char* const kHeldLocks = "quorinelHeldNamedLocks";

int heldLocks(const QSqlDatabase& db) { return db.driver()->property(kHeldLocks).toInt(); }

void countHeldLocks(const QSqlDatabase& db, int change)
{
    db.driver()->setProperty(kHeldLocks, heldLocks(db) + change);
}

}  // namespace

void TDM::OpenConnection()
{
    const Config& c = m_ctx.config;
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? database()
                          : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_connectionName);
    // A local socket is only used when no TCP host is given.
    db.setHostName(c.dbSocket.isEmpty() ? c.dbHost : QString());
    db.setPort(c.dbPort);
    db.setDatabaseName(c.dbName);
    db.setUserName(c.dbUser);
    db.setPassword(c.dbPassword);
    db.setConnectOptions(connectOptions(c));
    if (!db.open()) throw DbError::from(db.lastError(), false);
    ++m_connectionSerial;
    m_inTransaction = false;
    QSqlQuery(db).exec(QStringLiteral("SET NAMES utf8mb4"));
    if (wantsEncryption(c)) requireEncryption();
}

void TDM::requireEncryption()
{
    QSqlQuery q(database());
    QString cipher;
    if (q.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'")) && q.next()) cipher = q.value(1).toString();
    if (!cipher.isEmpty()) return;
    closeConnection();
    throw DbError(QStringLiteral("데이터베이스 서버와 암호화된 연결을 만들 수 없습니다.\n"
                                 "서버의 TLS 설정을 확인해 주십시오."),
                  {}, QStringLiteral("TLS"), false);
}

void TDM::ensureOpen()
{
    if (isOpen()) return;
    OpenConnection();
}

[[noreturn]] void TDM::fail(const QSqlError& error, Kind kind)
{
    if (!isLost(error)) throw DbError::from(error, false);
    // Old statements are useless after a reconnect; start a fresh session so
    // the next action works as soon as the server answers again.
    const bool wasInTransaction = m_inTransaction;
    closeConnection();
    bool reopened = false;
    try {
        OpenConnection();
        reopened = true;
    } catch (const DbError&) {
        // still down: the next action tries again
        noteQuietFailure("reconnect after a lost connection failed");
    }
    throw DbError::lostConnection(error, reopened, kind == Kind::Write || wasInTransaction);
}

QSqlQuery TDM::prepare(const QString& sql, const SqlParams& params)
{
    ensureOpen();
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        // The server closed an idle connection: nothing has run yet, so a fresh
        // connection may take the statement, unless a transaction or a named
        // lock was lost with it.
        const QSqlError error = query.lastError();
        if (!isLost(error) || m_inTransaction || heldLocks(database()) > 0) fail(error, Kind::Read);
        closeConnection();
        try {
            OpenConnection();
        } catch (const DbError&) {
            noteQuietFailure("reconnect after a closed idle connection failed");
            throw DbError::lostConnection(error, false, false);
        }
        query = QSqlQuery(database());
        query.setForwardOnly(true);
        if (!query.prepare(sql)) fail(query.lastError(), Kind::Read);
    }
    for (auto it = params.cbegin(); it != params.cend(); ++it) query.bindValue(it.key(), it.value());
    return query;
}

QSqlQuery TDM::execute(const QString& sql, const SqlParams& params, Kind kind)
{
    QSqlQuery query = prepare(sql, params);
    if (!query.exec()) fail(query.lastError(), kind);
    return query;
}

QSqlQuery TDM::select(const QString& sql, const SqlParams& params) { return execute(sql, params, Kind::Read); }

int TDM::exec(const QString& sql, const SqlParams& params)
{
    return execute(sql, params, Kind::Write).numRowsAffected();
}

QVariant TDM::insert(const QString& sql, const SqlParams& params)
{
    return execute(sql, params, Kind::Write).lastInsertId();
}

void TDM::transaction(const std::function<void()>& body)
{
    // A deadlock makes the server roll the whole transaction back and ask for
    // it to be run again: the body is run again a few times before the error
    // is shown. Bodies hold statements only, so running one again is safe.
    const auto once = [&] {
        ensureOpen();
        QSqlDatabase db = database();
        if (!db.transaction()) fail(db.lastError(), Kind::Read);
        m_inTransaction = true;
        try {
            body();
        } catch (...) {
            if (m_inTransaction) database().rollback();
            m_inTransaction = false;
            throw;
        }
        if (!database().commit()) {
            const QSqlError error = database().lastError();
            if (m_inTransaction) database().rollback();
            fail(error, Kind::Write);
        }
        m_inTransaction = false;
    };
    constexpr int kDeadlockAttempts = 3;
    const QLatin1String deadlockCode("1213");
    for (int attempt = 1;; ++attempt) {
        try {
            once();
            return;
        } catch (const DbError& e) {
            if (e.nativeCode() != deadlockCode || attempt >= kDeadlockAttempts) throw;
            noteQuietFailure("deadlock: the transaction runs again");
        }
    }
}

QVariant TDM::scalar(const QString& sql, const SqlParams& params)
{
    QSqlQuery query = select(sql, params);
    return query.next() ? query.value(0) : QVariant();
}

QStringList TDM::column(const QString& sql, const SqlParams& params)
{
    QSqlQuery query = select(sql, params);
    QStringList out;
    while (query.next()) out << query.value(0).toString();
    return out;
}

QStringList TDM::QueryCodeList(int codeId)
{
    return column(QStringLiteral("select distinct(codesvalue) from CodeList "
                                 "where churchcode = :churchcode and CodeID = :CodeList order by codesvalue"),
                  {{":churchcode", churchCode()}, {":CodeList", codeId}});
}

QString TDM::indexHint(const QString& table, const QString& index)
{
    if (!m_indexes) {
        // Names compare without letter case, as on the servers the program runs on.
        QSet<QString> names;
        QSqlQuery q = select(QStringLiteral("select table_name, index_name from information_schema.statistics"
                                            " where table_schema = database()"));
        while (q.next()) names.insert((q.value(0).toString() + u'.' + q.value(1).toString()).toLower());
        m_indexes = std::move(names);
    }
    if (!m_indexes->contains((table + u'.' + index).toLower())) return {};
    return QStringLiteral(" force index (%1)").arg(index);
}

QString TDM::ReadCodeValue(int codeId)
{
    return scalar(QStringLiteral("select CodeSValue from CodeList where churchcode = :churchcode "
                                 "and codeID = :codeid order by Rec_ID limit 1"),
                  {{":churchcode", churchCode()}, {":codeid", codeId}})
        .toString();
}

void TDM::LoadMemberCache(int gbcode)
{
    MemberCache.clear();
    QStringList columns;
    for (const QString& name : MemberList::columnNames()) {
        // Dates are kept as their date part only.
        if (name == u"REGISTDAY" || name == u"BIRTHDAY")
            columns << QStringLiteral("DATE_FORMAT(%1, '%Y-%m-%d') as %1").arg(name);
        else
            columns << name;
    }
    QString sql = QStringLiteral("select ") + columns.join(u',') +
                  QStringLiteral(" from Person where churchcode = :churchcode");
    if (gbcode == 1) sql += QStringLiteral(" and STATE = '교인'");
    sql += QStringLiteral(" order by name");
    try {
        QSqlQuery query = select(sql, {{":churchcode", churchCode()}});
        if (query.size() > 0) MemberCache.reserve(static_cast<size_t>(query.size()));
        while (query.next()) {
            MemberRow row;
            for (int i = 0; i < kMemberColumnCount; ++i) row.values[i] = query.value(i).toString();
            MemberCache.append(std::move(row));
        }
    } catch (const DbError&) {
        MemberCache.clear();  // start-up goes on with an empty cache
        noteQuietFailure("the member cache was not loaded");
    }
    MemberCache.clearFilter();
}

void TDM::GetCodeListFromServer()
{
    const QString sql = QStringLiteral("select GroupName, name, inouttype, alias from InOutAccount "
                                       "where churchcode = :churchcode order by alias");
    std::vector<TCodeMng> list;
    for (const QString& church : {churchCode(), QStringLiteral("common")}) {
        QSqlQuery query = select(sql, {{":churchcode", church}});
        while (query.next()) {
            TCodeMng m;
            m.GroupName = query.value(0).toString();
            m.NAME = query.value(1).toString();
            m.inouttype = accountKind(query.value(2));
            m.alias = query.value(3).toString();
            list.push_back(std::move(m));
        }
    }
    CodeMngList = std::move(list);
}

QString TDM::GetNamebyOutCode(const QString& alias, int wantCode)
{
    for (const TCodeMng& m : CodeMngList) {
        if (m.alias != alias) continue;
        LastInOutType = m.inouttype;
        return wantCode == 0 ? m.GroupName : m.NAME;
    }
    return {};
}

const TCodeMng* TDM::cachedAccount(const QString& alias) const
{
    for (const TCodeMng& m : CodeMngList)
        if (m.alias == alias) return &m;
    return nullptr;
}

const TCodeMng* TDM::findAccount(const QString& alias) { return AccountLookup(*this).find(alias); }

const TCodeMng* AccountLookup::find(const QString& alias)
{
    if (const TCodeMng* m = m_dm.cachedAccount(alias)) return m;
    if (m_reread) return nullptr;
    m_reread = true;
    m_dm.GetCodeListFromServer();  // the chart may have changed since it was cached
    return m_dm.cachedAccount(alias);
}

void TDM::SetLog(const QString& log, const QString& detailLog)
{
    const QDateTime now = m_ctx.now();
    const QString logdate = now.date().toString(QStringLiteral("yyyy-MM-dd")) + u' ' +
                            now.time().toString(QStringLiteral("HH:mm:ss"));
    try {
        exec(QStringLiteral("insert into Log (logdate,loguser,logwork,logdetail,churchcode) "
                            "values (:logdate,:loguser,:logwork,:logdetail,:churchcode)"),
             {{":logdate", logdate},
              {":loguser", m_ctx.session.CurUserID},
              {":logwork", log},
              {":logdetail", detailLog},
              {":churchcode", churchCode()}});
    } catch (const DbError&) {
        // the activity log never stops the program
        noteQuietFailure("the activity log was not written");
    }
}

QString TDM::lockName(const QString& purpose) const
{
    // GET_LOCK names are at most 64 characters: a digest keeps any church code and date.
    const QByteArray key = (m_ctx.config.dbName + u'\n' + purpose).toUtf8();
    return QStringLiteral("quorinel:") +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex());
}

NamedLock::NamedLock(TDM& dm, const QString& purpose, int waitSeconds)
    : m_dm(dm), m_name(dm.lockName(purpose))
{
    const QVariant got = m_dm.scalar(QStringLiteral("select GET_LOCK(:name, :wait)"),
                                     {{":name", m_name}, {":wait", waitSeconds}});
    if (got.isNull() || got.toInt() != 1) throw DbError::lockBusy();
    m_connection = m_dm.connectionSerial();
    countHeldLocks(m_dm.database(), 1);
}

NamedLock::~NamedLock()
{
    countHeldLocks(m_dm.database(), -1);
    // A broken connection has lost the lock with it; a new one never held it.
    if (!m_dm.isOpen() || m_dm.connectionSerial() != m_connection) return;
    try {
        m_dm.scalar(QStringLiteral("select RELEASE_LOCK(:name)"), {{":name", m_name}});
    } catch (const DbError&) {
        // the server releases it when the connection ends
        noteQuietFailure("a named lock was not released");
    }
}

bool TDM::CheckServerMove()
{
    const Config& c = m_ctx.config;
    if (c.retiredServerHost.isEmpty()) return false;
    const std::optional<QString> server = m_ctx.platform().readOdbcServer(QStringLiteral("RQX"));
    if (!server || server->compare(c.retiredServerHost, Qt::CaseInsensitive) != 0) return false;
    const bool move = m_ctx.messages().askYesNo(
        MsgIcon::Information,
        QStringLiteral("현재 계정의 관리 서버가 변경되었습니다.\n\n변경된 서버는 보다 높은 보안 체계와 속도를 "
                       "제공합니다.\n\n변경하시겠습니까?"));
    if (move) {
        // A data source entry that cannot be written ends the check silently:
        // start-up goes on with the current server.
        if (!m_ctx.platform().writeOdbcServer(QStringLiteral("RQX"), c.replacementServerHost)) {
            qCInfo(quietLog) << "server move: the data source entry was not written";
            return false;
        }
        m_ctx.messages().information(
            QStringLiteral("서버 설정이 변경되었습니다. \n\n자동 종료 후 다시 실행 후 로그인 하시기 바랍니다."));
    }
    return true;
}
