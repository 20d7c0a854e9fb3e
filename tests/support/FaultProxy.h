#pragma once
// A relay on 127.0.0.1 between a client and the test server's socket that
// reads the client's side of the MySQL protocol, counts the statements it
// sends (COM_QUERY, COM_STMT_PREPARE, COM_STMT_EXECUTE) and makes the server
// fail at a chosen one: the connection is cut before the statement reaches the
// server, or a second connection holds every row of the tables while the
// statement runs, so that the server answers with a lock wait timeout.
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

#include "base/Config.h"

class FaultProxy {
public:
    enum class Fault { None, CutConnection, LockWaitTimeout };

    // backendSocket: the server's socket; database and lockTables: where the
    // holder of a lock wait timeout takes its row locks.
    FaultProxy(const QString& backendSocket, const QString& database, const QStringList& lockTables);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    quint16 port() const;
    // The same connection through the relay (TCP to it, no socket).
    Config route(Config config) const;

    // Counts statements from now on; with a fault, the at-th one (from 1) fails.
    void arm(Fault fault = Fault::None, int at = 0);
    // Stops counting; returns the statements counted since arm().
    int disarm();
    // Whether the armed fault was applied.
    bool fired() const;
    // The statements counted since arm(): the text of a query or a prepare,
    // "execute" for the execution of a prepared one.
    QStringList statements() const;

    struct State;

private:
    std::unique_ptr<State> m_state;
};

// The MySQL commands the relay counts as statements.
bool isStatementCommand(unsigned char command);
