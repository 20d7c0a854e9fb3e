#pragma once
// The data module: the one database connection, the statements every screen
// shares, the member cache and the account chart cache.
#include <QHash>
#include <QMultiHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <vector>

#include "base/Config.h"
#include "data/AccountKind.h"
#include "data/DbError.h"
#include "data/MemberCache.h"

class AppContext;

// Parameters bound by name: {":churchcode", code}, ...
using SqlParams = QVariantMap;

// One account of the chart cache.
struct TCodeMng {
    QString GroupName;
    QString NAME;
    QString alias;
    AccountKind inouttype = AccountKind::Income;
    double amount = 0;
};

class TDM {
public:
    explicit TDM(AppContext& ctx);
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    // Opens the connection with the installation's settings; throws DbError.
    // With several hosts the one last used is tried first, then the others in
    // their order: a host that refuses, or a cluster node not ready for
    // statements, is passed over.
    void OpenConnection();
    bool isOpen() const;
    void closeConnection();
    QSqlDatabase database() const;

    // Retired-server check. Returns true when the program must end.
    bool CheckServerMove();

    // Statements. Every failure throws DbError. A connection found broken
    // before a statement ran (an idle connection the server closed, a cluster
    // node that lost its quorum) is reopened, on the next host where the
    // current one is gone, and the statement sent again; one that breaks while
    // a statement runs is reopened before the error is thrown, so the next
    // action works once a server answers. Nothing is sent again on a new
    // connection inside a transaction or under a named lock. A statement
    // outside a transaction that the server rolled back as a deadlock or a
    // cluster's write conflict runs again, a bounded number of times.
    QSqlQuery select(const QString& sql, const SqlParams& params = {});
    int exec(const QString& sql, const SqlParams& params = {});       // rows affected
    QVariant insert(const QString& sql, const SqlParams& params = {});  // new row key
    // Runs body in one transaction: committed when it returns, rolled back when
    // it throws; run again (a bounded number of times) when the server rolled
    // it back as a deadlock or a cluster's write conflict.
    void transaction(const std::function<void()>& body);

    // The server is a node of a Galera cluster (wsrep_on). Its sessions wait
    // for the cluster's earlier commits before each read, so a read sees every
    // save made before it on any node.
    bool isCluster() const { return m_cluster; }
    // "host:port" of the open connection; empty on a local socket.
    QString currentHost() const;
    // Numbering on a cluster: a named lock holds on one node only, so numbers
    // stay distinct only where a unique key over these columns refuses a
    // number taken on another node. Throws DbError::numberingKeyMissing()
    // naming `index` (of db/indexes.sql) when the table has none. Nothing to
    // check on a single server.
    void requireNumberingKey(const QString& table, const QString& index, const QStringList& columns);

    // Convenience reads.
    QVariant scalar(const QString& sql, const SqlParams& params = {});
    QStringList column(const QString& sql, const SqlParams& params = {});

    // The church's distinct CodeSValue values of one code list, ascending.
    QStringList QueryCodeList(int codeId);
    // CodeSValue of the church's first row with this CodeID; empty when none.
    QString ReadCodeValue(int codeId);

    // " force index (index)" when `table` has that optional index, else nothing.
    // For statements over a year of offerings that the server, left alone,
    // plans through a worse index (grouping through a temporary table where an
    // index would deliver the groups in order). The database's indexes are read
    // once per data module. A view takes no index hint: through a church's
    // schema of views the hint is given where the schema has the view that
    // reads the table through that index, and every statement names that view
    // in place of "TABLE [ALIAS] force index (INDEX)".
    QString indexHint(const QString& table, const QString& index);

    // Member cache (gbcode 1: only members whose STATE is "교인").
    void LoadMemberCache(int gbcode = 0);
    MemberList MemberCache;

    // Account chart cache: the church's accounts, then the shared ones.
    void GetCodeListFromServer();
    std::vector<TCodeMng> CodeMngList;
    QString GetNamebyOutCode(const QString& alias, int wantCode);
    AccountKind LastInOutType = AccountKind::Income;
    // The cached account with this code; on a miss the cache is read again once.
    const TCodeMng* findAccount(const QString& alias);
    // The cached account with this code, without reading the chart.
    const TCodeMng* cachedAccount(const QString& alias) const;

    // Activity log row; errors are ignored.
    void SetLog(const QString& log, const QString& detailLog);

    const QString& churchCode() const;

    // Server-wide lock names scoped to this database: churches and databases on
    // one server never share a lock, and no other account can compute them.
    QString lockName(const QString& purpose) const;
    // Counts the connections opened so far; a lock belongs to one of them.
    int connectionSerial() const { return m_connectionSerial; }

private:
    enum class Kind { Read, Write };
    void openOn(const DbHost& host);
    void joinCluster();
    bool nodeReady();
    QSqlError failure(const QSqlQuery& query);
    static QSqlError notReady(const QSqlError& error);
    bool runAgain(const QSqlError& error, int attempt);
    void readIndexes();
    void readIndexesBehindViews(QSet<QString>& names, QMultiHash<QString, QStringList>& unique);
    // sql with each index hint turned into the name of its index view (on a
    // church's schema of views; elsewhere sql as it is).
    QString throughIndexViews(const QString& sql) const;
    QSqlQuery prepare(const QString& sql, const SqlParams& params);
    QSqlQuery execute(const QString& sql, const SqlParams& params, Kind kind);
    [[noreturn]] void fail(const QSqlError& error, Kind kind);
    void ensureOpen();
    void requireEncryption();

    AppContext& m_ctx;
    QString m_connectionName;
    int m_connectionSerial = 0;
    bool m_inTransaction = false;
    bool m_cluster = false;
    int m_hostIndex = 0;  // of the host list: the one the connection uses
    std::optional<QSet<QString>> m_indexes;  // "table.index", lower case
    // Columns of each unique key, lower case: "table" -> column lists.
    QMultiHash<QString, QStringList> m_uniqueKeys;
    // "table.index" (lower case) -> the church schema's view through that index.
    QHash<QString, QString> m_indexViews;
};

// A named lock of the server (GET_LOCK), held while this object lives, for work
// that must not run twice at once on any computer, e.g. "read the highest number,
// insert the next". The server drops it by itself when the connection breaks.
class NamedLock {
public:
    static constexpr int kDefaultWaitSeconds = 5;
    // Throws DbError::lockBusy() when another client keeps it longer than the wait.
    NamedLock(TDM& dm, const QString& purpose, int waitSeconds = kDefaultWaitSeconds);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

private:
    TDM& m_dm;
    QString m_name;
    int m_connection = 0;
};

// The account lookups of one action (a list, a sheet, a book): the first code
// missing from the chart cache reads the chart again, later misses of the same
// action do not, so codes found nowhere cost one reading of the chart in all.
// A pointer it returns lives until the chart is read again.
class AccountLookup {
public:
    explicit AccountLookup(TDM& dm) : m_dm(dm) {}
    const TCodeMng* find(const QString& alias);

private:
    TDM& m_dm;
    bool m_reread = false;
};
