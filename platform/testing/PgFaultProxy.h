// A relay on 127.0.0.1 between a client and the test server that can lose a COMMIT: for tests of what a save
// does when the connection drops while its transaction is being committed.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kiv::testing {

class PgFaultProxy {
public:
    // Relays to the server listening on 127.0.0.1:`serverPort`; listens on port().
    explicit PgFaultProxy(int serverPort);
    ~PgFaultProxy();
    PgFaultProxy(const PgFaultProxy&) = delete;
    PgFaultProxy& operator=(const PgFaultProxy&) = delete;

    [[nodiscard]] int port() const { return m_port; }

    enum class Cut {
        BeforeCommit,  // the COMMIT never reaches the server, which rolls the transaction back
        AfterCommit,   // the server commits and its answer never reaches the client
    };
    // The next COMMIT a client sends through the relay: its session is cut as `how` says.
    void cutNextCommit(Cut how);
    // New sessions closed at once, as a server that is down (the ones open go on).
    void refuseConnections(bool refuse) { m_refuse = refuse; }
    // COMMITs cut so far.
    [[nodiscard]] int commitsCut() const { return m_cut.load(); }

private:
    void accept();
    void relay(int client);

    int m_listen = -1;
    int m_stop[2] = {-1, -1};   // written to at the end: every thread's poll wakes
    int m_port = 0;
    int m_serverPort = 0;
    std::atomic<int> m_armed {-1};   // -1 or a Cut
    std::atomic<int> m_cut {0};
    std::atomic<bool> m_refuse {false};
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<std::thread> m_relays;
};

} // namespace kiv::testing
