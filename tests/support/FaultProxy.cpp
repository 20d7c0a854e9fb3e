/*
 * Relays MySQL connections from a loopback TCP port to the server's Unix socket on a thread of its
 * own, and can make one chosen statement fail. It does so either by cutting that connection before
 * the statement reaches the server, or by having a second connection lock the listed tables so the
 * statement waits for a lock timeout. The constructor binds the port and starts run(), and route()
 * points a Config at that port. arm() starts counting statement packets, decide() fires the fault
 * on the numbered one, and disarm(), fired() and statements() read the result under State::mutex.
 * The destructor stops the loop through the wake pipe and joins the thread.
 */
#include "FaultProxy.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

// These are the three command bytes that carry a statement: a text query, a prepare, and an
// execute of a prepared statement; any other command is relayed without being counted.
bool isStatementCommand(unsigned char command)
{
    constexpr unsigned char kComQuery = 0x03, kComStmtPrepare = 0x16, kComStmtExecute = 0x17;
    return command == kComQuery || command == kComStmtPrepare || command == kComStmtExecute;
}

namespace {

// send may write fewer bytes than asked, so it loops until all are out. MSG_NOSIGNAL makes a write
// to a closed peer return an error instead of raising SIGPIPE, and EINTR retries.
bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

int connectUnix(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray native = path.toLocal8Bit();
    // The path must leave one byte of sun_path for the terminating zero that addr's
    // zero-initialisation provides; a path that is too long, or a failed socket(), stops the whole
    // run.
    if (fd < 0 || native.size() >= static_cast<qsizetype>(sizeof addr.sun_path)) qFatal("fault proxy: bad socket path");
    std::memcpy(addr.sun_path, native.constData(), static_cast<size_t>(native.size()));
    // A refused connect returns -1, and accept() then closes the client it had just taken.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// One client connection and its connection to the server.
struct Link {
    int client = -1;
    int server = -1;
    // Client bytes that do not yet form a whole packet wait here across recv calls.
    QByteArray fromClient;        // the start of a packet not yet complete
    bool releaseOnReply = false;  // the held statement's answer ends the lock holder's transaction
};

// The second connection of a lock wait timeout: one transaction that holds
// every row (and the gaps between) of the tables, so that a write waits.
class LockHolder {
public:
    LockHolder(const QString& socket, const QString& database, const QStringList& tables)
        : m_socket(socket), m_database(database), m_tables(tables)
    {
    }
    ~LockHolder()
    {
        if (!m_connection.isEmpty()) {
            QSqlDatabase::database(m_connection, false).close();
            QSqlDatabase::removeDatabase(m_connection);
        }
    }

    // The rows taken here stay locked until release() rolls back; the results of these statements
    // are not checked.
    void hold()
    {
        QSqlQuery q(open());
        q.exec(QStringLiteral("START TRANSACTION"));
        // Rows the client's own transaction holds already stay with it (NOWAIT
        // fails for them); the rest are held here.
        for (const QString& table : m_tables)
            q.exec(QStringLiteral("select * from `%1` for update nowait").arg(table));
        m_holding = true;
    }
    void release()
    {
        // Without a prior hold nothing is sent, so a release on a link that never triggered the
        // fault costs nothing.
        if (!m_holding) return;
        QSqlQuery(open()).exec(QStringLiteral("ROLLBACK"));
        m_holding = false;
    }

private:
    // The connection opens on first use, on the thread that made the holder, because a Qt SQL
    // connection may only be used from the thread that created it. Its name includes this object's
    // address so that it cannot collide with the program's own connections.
    QSqlDatabase open()
    {
        if (m_connection.isEmpty()) {
            m_connection = QStringLiteral("fault-proxy-holder-%1").arg(reinterpret_cast<quintptr>(this));
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_connection);
            db.setUserName(QStringLiteral("root"));
            db.setDatabaseName(m_database);
            db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + m_socket);
            // A holder that cannot connect ends the run, since the lock fault could not be
            // produced.
            if (!db.open()) qFatal("fault proxy: %s", qPrintable(db.lastError().text()));
        }
        return QSqlDatabase::database(m_connection);
    }
    QString m_socket, m_database, m_connection;
    QStringList m_tables;
    bool m_holding = false;
};

}  // namespace

struct FaultProxy::State {
    QString backend, database;
    QStringList lockTables;
    // listener and both wake ends are created by the constructor and closed by the destructor
    // after the thread has stopped; a byte written to wake[1] makes poll return on wake[0].
    int listener = -1;
    int wake[2] = {-1, -1};
    quint16 port = 0;
    std::thread thread;

    std::mutex mutex;  // guards what arm() and disarm() share with the relay
    // The fields from counting to statements are written by arm() on the test thread and by
    // decide() on the relay thread; at is compared against a count that starts at 1.
    bool counting = false;
    Fault fault = Fault::None;
    int at = 0;
    int count = 0;
    bool fired = false;
    QStringList statements;

    std::vector<Link> links;

    void run();
    void accept();
    // False when the link is to be closed.
    bool fromClient(Link& link, LockHolder& holder);
    bool fromServer(Link& link, LockHolder& holder);
    // What to do with a statement the client sends (a command packet's payload).
    Fault decide(const QByteArray& payload);
};

// Runs on the relay thread for each complete statement packet. With arm(fault, 3), the third
// statement after arming gets the fault, and fired keeps it from happening a second time before
// the next arm().
FaultProxy::Fault FaultProxy::State::decide(const QByteArray& payload)
{
    std::lock_guard<std::mutex> guard(mutex);
    if (!counting) return Fault::None;
    ++count;
    constexpr unsigned char kComStmtExecute = 0x17;
    // An execute carries a statement id and binary parameters rather than SQL text, so it is
    // logged as "execute"; a query or a prepare logs its SQL after the command byte.
    statements << (static_cast<unsigned char>(payload[0]) == kComStmtExecute ? QStringLiteral("execute")
                                                                             : QString::fromUtf8(payload.mid(1)));
    if (fault == Fault::None || fired || count != at) return Fault::None;
    fired = true;
    return fault;
}

void FaultProxy::State::accept()
{
    // Each accepted client gets its own server connection; the new pair is first polled in the
    // next round.
    const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    const int server = connectUnix(backend);
    if (server < 0) {
        ::close(client);
        return;
    }
    links.push_back({client, server, {}, false});
}

// Returns false when the client has closed, on a cut fault, or when forwarding fails, and run()
// then closes both sockets.
bool FaultProxy::State::fromClient(Link& link, LockHolder& holder)
{
    char buffer[65536];
    const ssize_t n = ::recv(link.client, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    link.fromClient.append(buffer, n);
    // Packets: 3 bytes length, 1 byte sequence, payload. A command starts a
    // new sequence (0); its first payload byte says which command it is.
    while (link.fromClient.size() >= 4) {
        const auto* head = reinterpret_cast<const unsigned char*>(link.fromClient.constData());
        // The length is 24-bit little-endian. For example, header bytes 21 00 00 00 followed by
        // payload byte 03 describe a 33-byte text query at sequence 0.
        const qsizetype length = head[0] | (head[1] << 8) | (head[2] << 16);
        if (link.fromClient.size() < 4 + length) break;
        const bool statement = head[3] == 0 && length > 0 && isStatementCommand(head[4]);
        const Fault fault = statement ? decide(link.fromClient.mid(4, length)) : Fault::None;
        // The statement is dropped without being forwarded, so the server never runs it and the
        // client sees its connection close.
        if (fault == Fault::CutConnection) return false;
        if (fault == Fault::LockWaitTimeout) {
            // The locks are taken before the packet is forwarded, so the statement blocks on them;
            // the server's first reply then ends the hold.
            holder.hold();
            link.releaseOnReply = true;
        }
        if (!writeAll(link.server, link.fromClient.constData(), static_cast<size_t>(4 + length))) return false;
        // Only forwarded bytes leave the buffer, so a trailing partial packet stays for the next
        // recv.
        link.fromClient.remove(0, 4 + length);
    }
    return true;
}

bool FaultProxy::State::fromServer(Link& link, LockHolder& holder)
{
    char buffer[65536];
    const ssize_t n = ::recv(link.server, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    // Replies are not parsed. Any data from the server after the held statement, such as its lock
    // wait error, releases the locks.
    if (link.releaseOnReply) {
        holder.release();
        link.releaseOnReply = false;
    }
    return writeAll(link.client, buffer, static_cast<size_t>(n));
}

void FaultProxy::State::run()
{
    // The holder is built here so that its SQL connection belongs to this thread.
    LockHolder holder(backend, database, lockTables);
    for (;;) {
        // fds holds the wake pipe, then the listener, then each link's client and server in the
        // order of links; the loop below relies on this pairing.
        std::vector<pollfd> fds = {{wake[0], POLLIN, 0}, {listener, POLLIN, 0}};
        for (const Link& link : links) {
            fds.push_back({link.client, POLLIN, 0});
            fds.push_back({link.server, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            qFatal("fault proxy: poll failed");
        }
        // Any event on the wake pipe ends the loop; the destructor writes one byte to it.
        if (fds[0].revents) break;
        if (fds[1].revents & POLLIN) accept();
        std::vector<Link> kept;
        // fds.size() / 2 - 1 is the number of links polled this round. With two links fds holds 6
        // entries, giving 2, even after accept() has appended a third link.
        for (size_t i = 0; i < fds.size() / 2 - 1; ++i) {
            Link& link = links[i];
            const pollfd& c = fds[2 + 2 * i];
            const pollfd& s = fds[3 + 2 * i];
            bool open = true;
            if (c.revents) open = fromClient(link, holder);
            if (open && s.revents) open = fromServer(link, holder);
            if (open) {
                kept.push_back(std::move(link));
                continue;
            }
            // A link that closes while its statement waits must end the hold, or the lock
            // transaction would stay open against later statements.
            if (link.releaseOnReply) holder.release();
            ::close(link.client);
            ::close(link.server);
        }
        // Links accepted in this round come after the polled ones.
        for (size_t i = fds.size() / 2 - 1; i < links.size(); ++i) kept.push_back(std::move(links[i]));
        links = std::move(kept);
    }
    // When the proxy stops, the hold is ended and the remaining links are closed.
    holder.release();
    for (const Link& link : links) {
        ::close(link.client);
        ::close(link.server);
    }
}

FaultProxy::FaultProxy(const QString& backendSocket, const QString& database, const QStringList& lockTables)
    : m_state(std::make_unique<State>())
{
    m_state->backend = backendSocket;
    m_state->database = database;
    m_state->lockTables = lockTables;
    m_state->listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    if (m_state->listener < 0 || ::bind(m_state->listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(m_state->listener, 16) != 0 ||
        ::getsockname(m_state->listener, reinterpret_cast<sockaddr*>(&addr), &size) != 0 ||
        ::pipe2(m_state->wake, O_CLOEXEC) != 0)
        qFatal("fault proxy: cannot listen on 127.0.0.1");
    m_state->port = ntohs(addr.sin_port);
    // The thread keeps the raw State pointer, which stays valid because the destructor joins the
    // thread before m_state is destroyed.
    m_state->thread = std::thread([state = m_state.get()] { state->run(); });
}

FaultProxy::~FaultProxy()
{
    const char stop = 1;
    (void)!::write(m_state->wake[1], &stop, 1);
    m_state->thread.join();
    ::close(m_state->listener);
    ::close(m_state->wake[0]);
    ::close(m_state->wake[1]);
}

quint16 FaultProxy::port() const { return m_state->port; }

Config FaultProxy::route(Config config) const
{
    // With the socket cleared, the client connects over TCP to dbHost and dbPort, which is the
    // proxy.
    config.dbSocket.clear();
    config.dbHost = QStringLiteral("127.0.0.1");
    config.dbPort = m_state->port;
    return config;
}

// Resets the count, the log and the fired flag, so every arm() numbers statements from 1 again.
void FaultProxy::arm(Fault fault, int at)
{
    std::lock_guard<std::mutex> guard(m_state->mutex);
    m_state->counting = true;
    m_state->fault = fault;
    m_state->at = at;
    m_state->count = 0;
    m_state->fired = false;
    m_state->statements.clear();
}

// Stops counting and returns how many statements were seen since arm(). A fault that has not fired
// by then no longer can, since decide() returns None while counting is off.
int FaultProxy::disarm()
{
    std::lock_guard<std::mutex> guard(m_state->mutex);
    m_state->counting = false;
    return m_state->count;
}

// fired and statements are written on the relay thread, so they are read here under the same
// mutex.
bool FaultProxy::fired() const
{
    std::lock_guard<std::mutex> guard(m_state->mutex);
    return m_state->fired;
}

QStringList FaultProxy::statements() const
{
    std::lock_guard<std::mutex> guard(m_state->mutex);
    return m_state->statements;
}
