// The one way out of a script's sandbox: a Unix socket in a folder the sandbox sees, whose every connection this
// program carries to the database server the program itself is connected to (its socket folder, or TCP; a server
// that is not this machine only over TLS, its certificate checked as the program's own connection checks it).
// The script reaches nothing else.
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
};

class PonteBanco : public QObject {
    Q_OBJECT
public:
    explicit PonteBanco(DestinoBanco destino, QObject* parent = nullptr);
    ~PonteBanco() override;

    // Listens as "<pasta>/.s.PGSQL.5432", as libpq looks for a server in a socket folder. False with `erro`.
    bool escuta(const QString& pasta, bool todosUsuarios, QString& erro);
    // Closes the socket and every connection carried.
    void fecha();

private:
    void novaConexao();
    DestinoBanco m_destino;
    std::unique_ptr<QLocalServer> m_servidor;
};

} // namespace kiv::reports::personalizados
