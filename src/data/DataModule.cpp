#include "data/DataModule.h"

#include <QAtomicInt>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <algorithm>
#include <optional>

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
    // A local socket is only used when no TCP host is given.
    const QList<DbHost> hosts = c.dbSocket.isEmpty() ? c.dbHosts() : QList<DbHost>{{QString(), c.dbPort}};
    std::optional<DbError> failure;
    for (qsizetype i = 0; i < hosts.size(); ++i) {
        const int index = static_cast<int>((m_hostIndex + i) % hosts.size());
        try {
            openOn(hosts[index]);
            m_hostIndex = index;
            return;
        } catch (const DbError& e) {
            closeConnection();
            if (!failure) failure = e;  // the error of the host tried first is the one shown
        }
    }
    throw *failure;
}

void TDM::openOn(const DbHost& host)
{
    const Config& c = m_ctx.config;
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? database()
                          : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_connectionName);
    db.setHostName(host.host);
    db.setPort(host.port);
    db.setDatabaseName(c.dbName);
    db.setUserName(c.dbUser);
    db.setPassword(c.dbPassword);
    db.setConnectOptions(connectOptions(c));
    if (!db.open()) throw DbError::from(db.lastError(), false);
    ++m_connectionSerial;
    m_inTransaction = false;
    QSqlQuery(db).exec(QStringLiteral("SET NAMES utf8mb4"));
    if (wantsEncryption(c)) requireEncryption();
    joinCluster();
}

void TDM::joinCluster()
{
    QSqlQuery q(database());
    m_cluster = q.exec(QStringLiteral("SHOW GLOBAL VARIABLES LIKE 'wsrep_on'")) && q.next() &&
                q.value(1).toString().compare(u"ON", Qt::CaseInsensitive) == 0;
    if (!m_cluster) return;
    // A node outside the working cluster (no quorum, still joining) refuses
    // every statement: another host is tried.
    const bool ready = nodeReady();
    // Reads wait until this node has applied what the cluster committed before
    // them: a list read right after a save on another node shows it.
    if (!ready || !q.exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1")))
        throw DbError::lostConnection(ready ? q.lastError() : notReady(QSqlError()), false, false);
}

bool TDM::nodeReady()
{
    QSqlQuery q(database());
    return q.exec(QStringLiteral("SHOW GLOBAL STATUS LIKE 'wsrep_ready'")) && q.next() &&
           q.value(1).toString().compare(u"ON", Qt::CaseInsensitive) == 0;
}

QSqlError TDM::notReady(const QSqlError& error)
{
    const QString text = error.databaseText().isEmpty() ? QStringLiteral("WSREP not ready") : error.databaseText();
    return QSqlError(error.driverText(), text, QSqlError::ConnectionError, QStringLiteral("1047"));
}

QString TDM::currentHost() const
{
    const QSqlDatabase db = database();
    if (!db.isOpen() || db.hostName().isEmpty()) return {};
    return db.hostName() + u':' + QString::number(db.port());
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
    // A node not ready refused the statement without running it.
    const bool mayHaveWritten = (kind == Kind::Write || wasInTransaction) && !isNodeNotReadyCode(error.nativeErrorCode());
    throw DbError::lostConnection(error, reopened, mayHaveWritten);
}

QSqlError TDM::failure(const QSqlQuery& query)
{
    const QSqlError error = query.lastError();
    // A node that has lost the cluster answers a statement that waits for the
    // cluster's earlier commits with a lock wait timeout, not with 1047.
    if (m_cluster && error.nativeErrorCode() == u"1205" && !nodeReady()) return notReady(error);
    return error;
}

QSqlQuery TDM::prepare(const QString& sql, const SqlParams& params)
{
    ensureOpen();
    QSqlQuery query(database());
    query.setForwardOnly(true);
    const QString sent = throughIndexViews(sql);
    if (!query.prepare(sent)) {
        // The server closed an idle connection: nothing has run yet, so a fresh
        // connection may take the statement, unless a transaction or a named
        // lock was lost with it.
        const QSqlError error = failure(query);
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
        if (!query.prepare(sent)) fail(failure(query), Kind::Read);
    }
    for (auto it = params.cbegin(); it != params.cend(); ++it) query.bindValue(it.key(), it.value());
    return query;
}

namespace {

// Attempts of a statement or transaction that the server rolled back as a
// deadlock or a cluster's write conflict: enough for many clients writing the
// same rows at once; what remains is shown.
constexpr int kConflictAttempts = 12;

bool isConflictCode(const QString& code) { return code == u"1213"; }

// A short random pause, longer with each attempt, so that writers who met
// each other do not meet again at once.
void pauseBeforeAttempt(int attempt)
{
    QThread::msleep(QRandomGenerator::global()->bounded(1u, 4u * static_cast<unsigned>(attempt) + 2u));
}

}  // namespace

// Whether a failed statement outside a transaction may simply run again: one
// rolled back whole as a conflict, or one a node not ready refused (after a
// move to another host, where no named lock is lost with it).
bool TDM::runAgain(const QSqlError& error, int attempt)
{
    if (m_inTransaction || attempt >= kConflictAttempts) return false;
    const QString code = error.nativeErrorCode();
    if (isConflictCode(code)) {
        pauseBeforeAttempt(attempt);
        return true;
    }
    if (!isNodeNotReadyCode(code) || heldLocks(database()) > 0) return false;
    closeConnection();
    try {
        OpenConnection();
    } catch (const DbError&) {
        return false;
    }
    return true;
}

QSqlQuery TDM::execute(const QString& sql, const SqlParams& params, Kind kind)
{
    for (int attempt = 1;; ++attempt) {
        QSqlQuery query = prepare(sql, params);
        if (query.exec()) return query;
        const QSqlError error = failure(query);
        if (!runAgain(error, attempt)) fail(error, kind);
    }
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
    // A deadlock (on a cluster also a write conflict with another node) makes
    // the server roll the whole transaction back and ask for it to be run
    // again: the body is run again before the error is shown. Bodies hold
    // statements only, so running one again is safe.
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
    for (int attempt = 1;; ++attempt) {
        try {
            once();
            return;
        } catch (const DbError& e) {
            if (!e.isConflict() || attempt >= kConflictAttempts) throw;
            noteQuietFailure("write conflict: the transaction runs again");
            pauseBeforeAttempt(attempt);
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

namespace {

// Index rows (table, index, non_unique, column), ordered by table, index and
// column position: the names ("table.index", lower case) and the columns of
// each unique key.
void collectIndexes(QSqlQuery& q, QSet<QString>& names, QMultiHash<QString, QStringList>& unique)
{
    QString key;
    QStringList columns;
    const auto keepUnique = [&] {
        if (!columns.isEmpty()) unique.insert(key.section(u'.', 0, 0), columns);
        columns.clear();
    };
    while (q.next()) {
        const QString name = (q.value(0).toString() + u'.' + q.value(1).toString()).toLower();
        if (name != key) {
            keepUnique();
            key = name;
            names.insert(name);
        }
        if (q.value(2).toInt() == 0) columns << q.value(3).toString().toLower();
    }
    keepUnique();
}

// A name as it is written between backquotes.
QString quotedName(QString name) { return name.replace(u'`', QStringLiteral("``")); }

// The view of a church schema that lists the shared tables' indexes.
const QString kIndexList = QStringLiteral("quorinel_indexes");

}  // namespace

void TDM::readIndexes()
{
    // Names compare without letter case, as on the servers the program runs on.
    QSqlQuery q =
        select(QStringLiteral("select table_name, index_name, non_unique, column_name"
                              " from information_schema.statistics where table_schema = database()"
                              " order by table_name, index_name, seq_in_index"));
    QSet<QString> names;
    QMultiHash<QString, QStringList> unique;
    collectIndexes(q, names, unique);
    m_indexViews.clear();
    if (names.isEmpty()) readIndexesBehindViews(names, unique);
    m_indexes = std::move(names);
    m_uniqueKeys = std::move(unique);
}

// A church's schema of views (scripts/church-account) has no indexes of its
// own: its administrator's view quorinel_indexes lists the shared tables'
// indexes (the account cannot write it), and a view TABLE$INDEX reads a table
// through one index. Only indexes with such a view can be named.
void TDM::readIndexesBehindViews(QSet<QString>& names, QMultiHash<QString, QStringList>& unique)
{
    QSqlQuery views = select(QStringLiteral("select table_name from information_schema.tables"
                                            " where table_schema = database() and table_type = 'VIEW'"
                                            " and (locate('$', table_name) > 0 or table_name = :list)"),
                             {{":list", kIndexList}});
    bool listed = false;
    QHash<QString, QString> byIndex;
    while (views.next()) {
        const QString view = views.value(0).toString();
        if (view.compare(kIndexList, Qt::CaseInsensitive) == 0)
            listed = true;
        else
            byIndex.insert((view.section(u'$', 0, 0) + u'.' + view.section(u'$', 1)).toLower(), view);
    }
    if (!listed) return;
    QSqlQuery list = select(QStringLiteral("select table_name, index_name, non_unique, column_name from %1"
                                           " order by table_name, index_name, seq_in_index")
                                .arg(kIndexList));
    QSet<QString> all;
    collectIndexes(list, all, unique);
    for (auto it = byIndex.cbegin(); it != byIndex.cend(); ++it)
        if (all.contains(it.key())) {
            names.insert(it.key());
            m_indexViews.insert(it.key(), it.value());
        }
}

QString TDM::indexHint(const QString& table, const QString& index)
{
    if (!m_indexes) readIndexes();
    if (!m_indexes->contains((table + u'.' + index).toLower())) return {};
    return QStringLiteral(" force index (%1)").arg(index);
}

QString TDM::throughIndexViews(const QString& sql) const
{
    if (m_indexViews.isEmpty() || !sql.contains(QStringLiteral(" force index ("))) return sql;
    // As indexHint writes it: "TABLE [ALIAS] force index (INDEX)".
    static const QRegularExpression hinted(QStringLiteral(
                                               "\\b(\\w+)(?:\\s+(?!force\\b)(\\w+))?\\s+force index \\((\\w+)\\)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& m : hinted.globalMatch(sql)) {
        const QString first = m.captured(1), second = m.captured(2), index = m.captured(3);
        const auto view = [&](const QString& table) { return m_indexViews.value((table + u'.' + index).toLower()); };
        QString replacement;
        if (const QString v = view(first); !v.isEmpty())
            replacement = QStringLiteral("`%1` %2").arg(quotedName(v), second.isEmpty() ? first : second);
        else if (const QString w = second.isEmpty() ? QString() : view(second); !w.isEmpty())
            replacement = QStringLiteral("%1 `%2` %3").arg(first, quotedName(w), second);
        else
            continue;
        out += QStringView(sql).mid(done, m.capturedStart() - done);
        out += replacement;
        done = m.capturedEnd();
    }
    out += QStringView(sql).mid(done);
    return out;
}

void TDM::requireNumberingKey(const QString& table, const QString& index, const QStringList& columns)
{
    if (!isCluster()) return;
    QSet<QString> allowed;
    for (const QString& c : columns) allowed.insert(c.toLower());
    // Any unique key within these columns keeps the numbers distinct.
    const auto found = [&] {
        const QList<QStringList> keys = m_uniqueKeys.values(table.toLower());
        return std::any_of(keys.cbegin(), keys.cend(), [&](const QStringList& key) {
            return std::all_of(key.cbegin(), key.cend(), [&](const QString& c) { return allowed.contains(c); });
        });
    };
    if (m_indexes && found()) return;
    readIndexes();  // an administrator may have added it since the first look
    if (!found()) throw DbError::numberingKeyMissing(table, index);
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
    // Any account may take or probe any lock name, so the name is keyed with the
    // account's password: only the computers of this account can work it out.
    // GET_LOCK names are at most 64 characters: the digest keeps any church code and date.
    const QByteArray text = (m_ctx.config.dbName + u'\n' + purpose).toUtf8();
    const QByteArray digest =
        QMessageAuthenticationCode::hash(text, m_ctx.config.dbPassword.toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("quorinel:") + QString::fromLatin1(digest.toHex().left(48));
}

namespace {

// GET_LOCK: whether it was taken; nothing where a cluster refuses named locks
// (some releases do, and they would hold on one node only anyway): there the
// unique key alone keeps numbers apart.
std::optional<bool> takeNamedLock(TDM& dm, const QString& name, int waitSeconds)
{
    try {
        const QVariant got =
            dm.scalar(QStringLiteral("select GET_LOCK(:name, :wait)"), {{":name", name}, {":wait", waitSeconds}});
        return !got.isNull() && got.toInt() == 1;
    } catch (const DbError& e) {
        if (dm.isCluster() && e.nativeCode() == u"1235") return std::nullopt;
        throw;
    }
}

// How many configurations this node's cluster has been through. The read is
// causal (wsrep_sync_wait), so after a node is lost it returns once the
// cluster has settled on its members again.
QString clusterConfiguration(TDM& dm)
{
    return dm
        .scalar(QStringLiteral("select variable_value from information_schema.global_status "
                               "where variable_name = 'wsrep_cluster_conf_id'"))
        .toString();
}

}  // namespace

NamedLock::NamedLock(TDM& dm, const QString& purpose, int waitSeconds) : m_dm(dm), m_name(dm.lockName(purpose))
{
    // A cluster that loses a node stalls every commit until it has settled
    // without it, so the holder's save can outlast the wait through no fault
    // of its own: a wait that spans a reconfiguration is repeated once.
    const QString configuration = m_dm.isCluster() ? clusterConfiguration(m_dm) : QString();
    std::optional<bool> taken = takeNamedLock(m_dm, m_name, waitSeconds);
    if (taken == false && m_dm.isCluster() && clusterConfiguration(m_dm) != configuration)
        taken = takeNamedLock(m_dm, m_name, waitSeconds);
    if (!taken) return;
    if (!*taken) throw DbError::lockBusy();
    m_connection = m_dm.connectionSerial();
    countHeldLocks(m_dm.database(), 1);
}

NamedLock::~NamedLock()
{
    if (m_connection == 0) return;  // never held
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
