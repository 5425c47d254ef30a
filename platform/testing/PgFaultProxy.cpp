/*
 * Stands between PostgreSQL clients and the server on the loopback address, and can break a
 * connection right before or right after a COMMIT reaches the server. One thread accepts clients
 * and gives each a relay thread, which splits the client's bytes into messages to find the COMMIT.
 * The server's bytes pass through unread until an answer has to be withheld. The relays share one
 * pending order, taken by the first COMMIT that any of them sees.
 */
#include "platform/testing/PgFaultProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <strings.h>
#include <stdexcept>
#include <string>

namespace kiv::testing {

namespace {

// These codes stand where a real start-up packet has its protocol version, which is how relay()
// tells them apart.
constexpr std::uint32_t kSslRequest = 80877103;
constexpr std::uint32_t kGssRequest = 80877104;

// Reads a length or code in network byte order: 00 00 00 08 gives 8. The unsigned bytes keep
// values from 0x80 up from being sign-extended.
std::uint32_t be32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (std::uint32_t(u[0]) << 24) | (std::uint32_t(u[1]) << 16) | (std::uint32_t(u[2]) << 8) | std::uint32_t(u[3]);
}

// send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into a
// false result instead of a SIGPIPE that would end the test process.
bool sendAll(int fd, const char* data, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
        if (w <= 0)
            return false;
        data += w;
        n -= size_t(w);
    }
    return true;
}

} // namespace

PgFaultProxy::PgFaultProxy(int serverPort) : m_serverPort(serverPort)
{
    if (::pipe(m_stop) != 0)
        throw std::runtime_error("PgFaultProxy: pipe");
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listen, 16) != 0)
        throw std::runtime_error("PgFaultProxy: listen");
    socklen_t len = sizeof a;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
    // Started last, because the thread uses the pipe and the listening socket at once.
    m_acceptor = std::thread([this] { accept(); });
}

PgFaultProxy::~PgFaultProxy()
{
    (void)!::write(m_stop[1], "x", 1);
    // The byte in the pipe is never read, so that one byte wakes the acceptor and every relay. The
    // acceptor is joined first: after that nothing adds to m_relays, and the loop can walk it
    // without the lock.
    m_acceptor.join();
    for (auto& t : m_relays)
        t.join();
    ::close(m_listen);
    ::close(m_stop[0]);
    ::close(m_stop[1]);
}

// -1 stands for no order. A second call before any COMMIT replaces the first instead of adding to
// it.
void PgFaultProxy::cutNextCommit(Cut how) { m_armed = int(how); }

void PgFaultProxy::accept()
{
    for (;;) {
        pollfd p[2] = {{m_listen, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0 || (p[1].revents & POLLIN))
            return;
        const int client = ::accept(m_listen, nullptr, nullptr);
        if (client < 0)
            continue;
        // The client does get connected and then loses the connection at once, which differs from
        // a port where nobody listens.
        if (m_refuse) {
            ::close(client);
            continue;
        }
        std::lock_guard lock(m_mutex);
        m_relays.emplace_back([this, client] { relay(client); });
    }
}

void PgFaultProxy::relay(int client)
{
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(m_serverPort));
    if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(client);
        if (server >= 0)
            ::close(server);
        return;
    }
    std::string fromClient;
    std::string fromServer;
    bool startup = true;      // the untyped start-up packets, before the first typed message
    bool awaitingAnswer = false;   // a COMMIT went through under AfterCommit: its answer is dropped
    bool done = false;
    char buf[65536];
    while (!done) {
        pollfd p[3] = {{client, POLLIN, 0}, {server, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        if (::poll(p, 3, -1) < 0 || (p[2].revents & POLLIN))
            break;
        // Hang-ups and errors go through recv() as well, whose result of 0 or less then ends the
        // relay for both sides.
        if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(client, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            fromClient.append(buf, size_t(n));
            for (;;) {
                // Start-up packets have no type byte: four bytes of length, which counts itself,
                // then four of code. After a refused encryption request startup stays true,
                // because the client goes on with another such packet on the same connection.
                if (startup) {
                    if (fromClient.size() < 8)
                        break;
                    const std::uint32_t len = be32(fromClient.data());
                    if (fromClient.size() < len)
                        break;
                    const std::uint32_t code = be32(fromClient.data() + 4);
                    if (code == kSslRequest || code == kGssRequest) {
                        // Plain text, so the relay can read what goes through.
                        if (!sendAll(client, "N", 1))
                            done = true;
                    } else {
                        startup = false;
                        if (!sendAll(server, fromClient.data(), len))
                            done = true;
                    }
                    fromClient.erase(0, len);
                    continue;
                }
                if (fromClient.size() < 5)
                    break;
                // The length counts itself but not the type byte, hence the 1. A COMMIT query has
                // length 11, so 12 bytes in all, of which len - 5 = 7 are the text and its
                // terminator.
                const size_t len = 1 + be32(fromClient.data() + 1);
                if (fromClient.size() < len)
                    break;
                const char type = fromClient[0];
                bool commit = false;
                if (type == 'Q') {
                    std::string text(fromClient.data() + 5, len - 5);
                    if (!text.empty() && text.back() == '\0')
                        text.pop_back();
                    // The whole text must be COMMIT, in any letter case; "COMMIT;" or a COMMIT
                    // sent as a prepared statement passes as ordinary traffic.
                    commit = strcasecmp(text.c_str(), "COMMIT") == 0;
                }
                // exchange() takes the order and clears it in one step, so two relays cannot both
                // act on it. Other messages leave it armed.
                const int armed = commit ? m_armed.exchange(-1) : -1;
                // The COMMIT is not forwarded, so the server sees the client vanish and rolls the
                // open transaction back.
                if (armed == int(Cut::BeforeCommit)) {
                    ++m_cut;
                    done = true;
                    break;
                }
                if (!sendAll(server, fromClient.data(), len)) {
                    done = true;
                    break;
                }
                // Counted only once the COMMIT has been sent on; from here the server's answer is
                // held back.
                if (armed == int(Cut::AfterCommit)) {
                    ++m_cut;
                    awaitingAnswer = true;
                }
                fromClient.erase(0, len);
            }
        }
        if (done)
            break;
        if (p[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(server, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            if (!awaitingAnswer) {
                if (!sendAll(client, buf, size_t(n)))
                    break;
                continue;
            }
            // The COMMIT's answer is read to its end (ReadyForQuery), so the server has committed, and never passed on.
            fromServer.append(buf, size_t(n));
            // Messages may arrive split, so an incomplete one waits in fromServer. The usual
            // answer is a 12-byte 'C' message and then the 6-byte 'Z', which ends the relay.
            while (fromServer.size() >= 5) {
                const size_t len = 1 + be32(fromServer.data() + 1);
                if (fromServer.size() < len)
                    break;
                const char type = fromServer[0];
                fromServer.erase(0, len);
                if (type == 'Z')
                    done = true;
            }
        }
    }
    ::shutdown(client, SHUT_RDWR);
    ::close(client);
    ::close(server);
}

} // namespace kiv::testing
