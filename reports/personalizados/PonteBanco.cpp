#include "reports/personalizados/PonteBanco.h"

#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>

namespace kiv::reports::personalizados {

namespace {

// The PostgreSQL request to speak TLS on a new connection, before anything else: length 8, code 80877103.
constexpr char kPedidoTls[8] = {0, 0, 0, 8, 0x04, char(0xD2), 0x16, 0x2F};

// One carried connection: the script's side and the server's, each closed with the other.
class Travessia : public QObject {
public:
    Travessia(QLocalSocket* script, const DestinoBanco& destino, QObject* parent) : QObject(parent), m_script(script)
    {
        script->setParent(this);
        connect(script, &QLocalSocket::readyRead, this, [this] { doScript(); });
        connect(script, &QLocalSocket::disconnected, this, [this] { encerra(); });
        const QString servidor = destino.servidor.trimmed();
        if (servidor.startsWith(u'/')) {
            auto* s = new QLocalSocket(this);
            m_servidorLocal = s;
            connect(s, &QLocalSocket::connected, this, [this] { pronto(); });
            connect(s, &QLocalSocket::readyRead, this, [this, s] { m_script->write(s->readAll()); });
            connect(s, &QLocalSocket::disconnected, this, [this] { encerra(); });
            connect(s, &QLocalSocket::errorOccurred, this, [this] { encerra(); });
            s->connectToServer(QDir(servidor).filePath(QStringLiteral(".s.PGSQL.%1").arg(destino.porta)));
            return;
        }
        QString host = servidor;
        if (host.startsWith(u'[') && host.endsWith(u']'))
            host = host.mid(1, host.size() - 2);
        if (platform::db::Connection::isLocalHost(servidor)) {
            auto* s = new QTcpSocket(this);
            m_servidorRede = s;
            connect(s, &QTcpSocket::connected, this, [this] { pronto(); });
            ligaRede(s);
            s->connectToHost(host.isEmpty() ? QStringLiteral("localhost") : host, quint16(destino.porta));
            return;
        }
        // Elsewhere only over TLS, verified against the configured authority and for the server's name.
        auto* s = new QSslSocket(this);
        m_servidorRede = s;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        QFile raiz(destino.raizTls);
        if (destino.raizTls.isEmpty() || !raiz.open(QIODevice::ReadOnly)) {
            encerraDepois();
            return;
        }
        tls.setCaCertificates(QSslCertificate::fromData(raiz.readAll(), QSsl::Pem));
        s->setSslConfiguration(tls);
        s->setPeerVerifyName(host);
        connect(s, &QTcpSocket::connected, this, [this, s] { s->write(kPedidoTls, sizeof kPedidoTls); });
        connect(s, &QSslSocket::encrypted, this, [this] { pronto(); });
        connect(s, &QSslSocket::sslErrors, this, [this] { encerra(); });
        ligaRede(s, true);
        s->connectToHost(host, quint16(destino.porta));
    }

private:
    void ligaRede(QTcpSocket* s, bool tls = false)
    {
        connect(s, &QTcpSocket::readyRead, this, [this, s, tls] {
            auto* ssl = tls ? static_cast<QSslSocket*>(s) : nullptr;
            if (ssl && !ssl->isEncrypted()) {
                // the one byte of the server's answer to the TLS request
                const QByteArray r = s->read(1);
                if (r == "S")
                    ssl->startClientEncryption();
                else if (!r.isEmpty())
                    encerra();
                return;
            }
            m_script->write(s->readAll());
        });
        connect(s, &QTcpSocket::disconnected, this, [this] { encerra(); });
        connect(s, &QTcpSocket::errorOccurred, this, [this] { encerra(); });
    }
    void pronto()
    {
        m_pronto = true;
        envia(m_pendente);
        m_pendente.clear();
    }
    void doScript()
    {
        const QByteArray b = m_script->readAll();
        if (m_pronto)
            envia(b);
        else
            m_pendente += b;
    }
    void envia(const QByteArray& b)
    {
        if (b.isEmpty())
            return;
        if (m_servidorLocal)
            m_servidorLocal->write(b);
        else if (m_servidorRede)
            m_servidorRede->write(b);
    }
    void encerraDepois()
    {
        QMetaObject::invokeMethod(this, [this] { encerra(); }, Qt::QueuedConnection);
    }
    void encerra()
    {
        if (m_fim)
            return;
        m_fim = true;
        m_script->abort();
        if (m_servidorLocal)
            m_servidorLocal->abort();
        if (m_servidorRede)
            m_servidorRede->abort();
        deleteLater();
    }

    QLocalSocket* m_script;
    QPointer<QLocalSocket> m_servidorLocal;
    QPointer<QTcpSocket> m_servidorRede;
    QByteArray m_pendente;
    bool m_pronto = false;
    bool m_fim = false;
};

} // namespace

PonteBanco::PonteBanco(DestinoBanco destino, QObject* parent) : QObject(parent), m_destino(std::move(destino)) {}

PonteBanco::~PonteBanco()
{
    fecha();
}

bool PonteBanco::escuta(const QString& pasta, bool todosUsuarios, QString& erro)
{
    fecha();
    m_servidor = std::make_unique<QLocalServer>();
    m_servidor->setSocketOptions(todosUsuarios ? QLocalServer::WorldAccessOption : QLocalServer::UserAccessOption);
    if (!m_servidor->listen(QDir(pasta).filePath(QStringLiteral(".s.PGSQL.5432")))) {
        erro = m_servidor->errorString();
        m_servidor.reset();
        return false;
    }
    connect(m_servidor.get(), &QLocalServer::newConnection, this, [this] { novaConexao(); });
    return true;
}

void PonteBanco::novaConexao()
{
    while (QLocalSocket* s = m_servidor->nextPendingConnection())
        new Travessia(s, m_destino, this);
}

void PonteBanco::fecha()
{
    if (m_servidor) {
        m_servidor->close();
        m_servidor.reset();
    }
    // every carried connection goes with it
    const QObjectList travessias = children();
    for (QObject* t : travessias)
        delete t;
}

} // namespace kiv::reports::personalizados
