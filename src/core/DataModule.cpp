#include "core/DataModule.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

#include "core/AppContext.h"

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
    // Updates count the rows they matched, not only those whose values changed:
    // a modify that leaves a row as it was is still done, and "no row" means
    // the row is gone.
    QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10;CLIENT_FOUND_ROWS=1");
    if (!c.dbSocket.isEmpty()) options += QStringLiteral(";UNIX_SOCKET=") + c.dbSocket;
    db.setConnectOptions(options);
    if (!db.open()) throw DbError::from(db.lastError(), false);
    QSqlQuery(db).exec(QStringLiteral("SET NAMES utf8mb4"));
}

void TDM::ensureOpen()
{
    if (isOpen()) return;
    OpenConnection();
}

[[noreturn]] void TDM::fail(const QSqlError& error)
{
    const bool lost = error.type() == QSqlError::ConnectionError || isConnectionLostCode(error.nativeErrorCode());
    DbError e = DbError::from(error, lost);
    if (lost) {
        // Old statements are useless after a reconnect; start a fresh session so
        // the next action works as soon as the server answers again.
        closeConnection();
        try {
            OpenConnection();
        } catch (const DbError&) {
            // still down: the next action tries again
        }
    }
    throw e;
}

QSqlQuery TDM::prepare(const QString& sql, const SqlParams& params)
{
    ensureOpen();
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(sql)) fail(query.lastError());
    for (auto it = params.cbegin(); it != params.cend(); ++it) query.bindValue(it.key(), it.value());
    return query;
}

void TDM::run(QSqlQuery& query)
{
    if (!query.exec()) fail(query.lastError());
}

QSqlQuery TDM::select(const QString& sql, const SqlParams& params)
{
    QSqlQuery query = prepare(sql, params);
    run(query);
    return query;
}

int TDM::exec(const QString& sql, const SqlParams& params)
{
    QSqlQuery query = prepare(sql, params);
    run(query);
    return query.numRowsAffected();
}

QVariant TDM::insert(const QString& sql, const SqlParams& params)
{
    QSqlQuery query = prepare(sql, params);
    run(query);
    return query.lastInsertId();
}

void TDM::transaction(const std::function<void()>& body)
{
    ensureOpen();
    QSqlDatabase db = database();
    if (!db.transaction()) fail(db.lastError());
    try {
        body();
    } catch (...) {
        database().rollback();
        throw;
    }
    if (!db.commit()) {
        const QSqlError error = db.lastError();
        database().rollback();
        fail(error);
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
            m.inouttype = query.value(2).isNull() ? 0 : query.value(2).toInt();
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

const TCodeMng* TDM::findAccount(const QString& alias)
{
    auto lookup = [&]() -> const TCodeMng* {
        for (const TCodeMng& m : CodeMngList)
            if (m.alias == alias) return &m;
        return nullptr;
    };
    if (const TCodeMng* m = lookup()) return m;
    GetCodeListFromServer();  // the chart may have changed since it was cached
    return lookup();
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
    if (move && m_ctx.platform().writeOdbcServer(QStringLiteral("RQX"), c.replacementServerHost))
        m_ctx.messages().information(
            QStringLiteral("서버 설정이 변경되었습니다. \n\n자동 종료 후 다시 실행 후 로그인 하시기 바랍니다."));
    return true;
}
