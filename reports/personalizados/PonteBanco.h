// The one way out of a script's sandbox: a Unix socket in a folder the sandbox sees, whose every connection this
// program opens on the database server the program itself is connected to (its socket folder, or TCP; a server
// that is not this machine only over TLS, its certificate checked as the program's own connection checks it).
// The bridge speaks the start of the PostgreSQL protocol itself: it logs in as the scripts' login, with that
// login's password, which the script never sees, and only to the program's database; a script that names another
// login or database, or a session parameter that could change what the session is, is refused before anything
// reaches the server. Past the login the bytes go both ways as they are, at the pace the slower side reads.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace kiv::reports::personalizados {

struct DestinoBanco {
    QString servidor;      // a socket folder, a host name or an address
    int porta = 5432;
    QString raizTls;       // PEM file of the authority a remote server's certificate must chain to
    QString banco;         // the one database a script reaches
    QString usuario;       // the one login it reaches it as
    QString senha;         // that login's password, for the server; empty: none
};

class PonteBanco : public QObject {
    Q_OBJECT
public:
    explicit PonteBanco(DestinoBanco destino, QObject* parent = nullptr);
    ~PonteBanco() override;

    // Listens as "<pasta>/.s.PGSQL.5432", as libpq looks for a server in a socket folder; `todosUsuarios` lets any
    // account connect (the folder then keeps the others out). False with `erro`.
    bool escuta(const QString& pasta, bool todosUsuarios, QString& erro);
    // For the connections from now on.
    void mudaDestino(DestinoBanco destino) { m_destino = std::move(destino); }
    // Closes the socket and every connection carried.
    void fecha();

private:
    void novaConexao();
    DestinoBanco m_destino;
    std::unique_ptr<QLocalServer> m_servidor;
};

} // namespace kiv::reports::personalizados
