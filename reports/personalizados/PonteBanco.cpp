#include "reports/personalizados/PonteBanco.h"

#include "platform/db/Connection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QPointer>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

namespace kiv::reports::personalizados {

namespace {

// The PostgreSQL request to speak TLS on a new connection, before anything else: length 8, code 80877103.
constexpr char kPedidoTls[8] = {0, 0, 0, 8, 0x04, char(0xD2), 0x16, 0x2F};
constexpr quint32 kCodigoTls = 80877103;
constexpr quint32 kCodigoGss = 80877104;
constexpr quint32 kCodigoCancela = 80877102;
constexpr quint32 kProtocolo30 = 3u << 16;
// The server's own bound on a start-up packet.
constexpr qsizetype kMaxInicio = 10000;
// What either side may send before the login is done.
constexpr qsizetype kMaxAntes = 64 * 1024;
// Bytes held for a side that does not read: past it, the other side is not read either.
constexpr qint64 kAdiante = 1 << 20;
// Beyond this a server's SCRAM iteration count is no honest one (PostgreSQL's default is 4096).
constexpr int kMaxIteracoes = 1 << 20;
// Sessions one run may hold at once: a script that opens socket after socket gets a refusal past them, and the
// server's other slots stay the stations' (the scripts' login has a connection limit of its own as well).
constexpr int kMaxSessoes = 5;

quint32 le32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

QByteArray be32(quint32 v)
{
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(b, 4);
}

QByteArray mensagem(char tipo, const QByteArray& corpo)
{
    return QByteArray(1, tipo) + be32(quint32(corpo.size() + 4)) + corpo;
}

// An ErrorResponse the script's driver shows as the reason its connection failed.
QByteArray erroFatal(const char* codigo, const QString& texto)
{
    QByteArray corpo;
    for (const auto& [campo, valor] : {std::pair<char, QByteArray> {'S', "FATAL"}, {'V', "FATAL"}, {'C', codigo},
                                       {'M', texto.toUtf8()}}) {
        corpo += campo;
        corpo += valor;
        corpo += '\0';
    }
    corpo += '\0';
    return mensagem('E', corpo);
}

// The session parameters a script may set at the start: how values are shown, and its name. Anything else (the
// start-up "options", a replication session, a role) could make the session something else.
bool parametroAceito(const QByteArray& nome)
{
    for (const char* aceito : {"application_name", "client_encoding", "DateStyle", "TimeZone", "IntervalStyle",
                               "extra_float_digits"})
        if (qstricmp(nome.constData(), aceito) == 0)
            return true;
    return false;
}

QByteArray hmac(const QByteArray& chave, const QByteArray& texto)
{
    return QMessageAuthenticationCode::hash(texto, chave, QCryptographicHash::Sha256);
}

// The attribute `nome` of a SCRAM message ("r=...,s=...,i=..."); empty when absent.
QByteArray atributo(const QByteArray& m, char nome)
{
    for (const QByteArray& parte : m.split(','))
        if (parte.size() >= 2 && parte[0] == nome && parte[1] == '=')
            return parte.mid(2);
    return {};
}

// SCRAM-SHA-256 without channel binding, as a client (the server's proof checked too).
class Scram {
public:
    explicit Scram(const QString& senha) : m_senha(senha.normalized(QString::NormalizationForm_KC).toUtf8())
    {
        quint32 aleatorio[6];
        QRandomGenerator::system()->fillRange(aleatorio);
        m_nonce = QByteArray(reinterpret_cast<const char*>(aleatorio), sizeof aleatorio).toBase64();
        // the server takes the login from the start-up packet, not from here
        m_primeiraNua = "n=,r=" + m_nonce;
    }
    [[nodiscard]] QByteArray primeira() const { return "n,," + m_primeiraNua; }
    // The client's final message for the server's first, or empty when that is no valid answer.
    [[nodiscard]] QByteArray final(const QByteArray& doServidor)
    {
        const QByteArray nonce = atributo(doServidor, 'r');
        const QByteArray sal = QByteArray::fromBase64(atributo(doServidor, 's'));
        bool ok = false;
        const int iteracoes = atributo(doServidor, 'i').toInt(&ok);
        if (doServidor.startsWith("m=") || !nonce.startsWith(m_nonce) || nonce.size() <= m_nonce.size() || sal.isEmpty()
            || !ok || iteracoes < 1 || iteracoes > kMaxIteracoes)
            return {};
        const QByteArray salgada = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, m_senha, sal, iteracoes, 32);
        const QByteArray chaveCliente = hmac(salgada, "Client Key");
        const QByteArray guardada = QCryptographicHash::hash(chaveCliente, QCryptographicHash::Sha256);
        const QByteArray semProva = "c=biws,r=" + nonce;
        const QByteArray autenticacao = m_primeiraNua + ',' + doServidor + ',' + semProva;
        QByteArray prova = hmac(guardada, autenticacao);
        for (qsizetype i = 0; i < prova.size(); ++i)
            prova[i] = char(prova[i] ^ chaveCliente[i]);
        m_assinaturaServidor = hmac(hmac(salgada, "Server Key"), autenticacao);
        return semProva + ",p=" + prova.toBase64();
    }
    [[nodiscard]] bool servidorProvou(const QByteArray& doServidor) const
    {
        return !m_assinaturaServidor.isEmpty() && QByteArray::fromBase64(atributo(doServidor, 'v')) == m_assinaturaServidor;
    }

private:
    QByteArray m_senha;
    QByteArray m_nonce;
    QByteArray m_primeiraNua;
    QByteArray m_assinaturaServidor;
};

// One carried connection: the script's side and the server's.
class Travessia : public QObject {
public:
    Travessia(QLocalSocket* script, const DestinoBanco& destino, QObject* parent)
        : QObject(parent), m_script(script), m_destino(destino)
    {
        script->setParent(this);
        script->setReadBufferSize(kAdiante);
        connect(script, &QLocalSocket::readyRead, this, [this] { doScript(); });
        connect(script, &QLocalSocket::bytesWritten, this, [this] { doServidor(); });
        connect(script, &QLocalSocket::disconnected, this, [this] { encerra(); });
    }

private:
    enum class Etapa { Inicio, Conectando, Autenticando, Ligada, Cancelando, Fim };

    // ---- the script's side

    void doScript()
    {
        if (!m_script->isOpen())
            return;
        if (m_etapa == Etapa::Ligada) {
            passa(*m_script, *servidor());
            return;
        }
        if (m_etapa == Etapa::Fim) {
            m_script->readAll();
            return;
        }
        m_entrada += m_script->readAll();
        if (m_entrada.size() > kMaxAntes) {
            encerra();
            return;
        }
        while (m_etapa == Etapa::Inicio && m_entrada.size() >= 8) {
            const quint32 tamanho = le32(m_entrada.constData());
            if (tamanho < 8 || tamanho > kMaxInicio) {
                recusa("08P01", QStringLiteral("A ponte dos scripts recebeu um início de conexão inválido."));
                return;
            }
            if (m_entrada.size() < qsizetype(tamanho))
                return;
            const QByteArray pacote = m_entrada.left(tamanho);
            m_entrada.remove(0, tamanho);
            const quint32 codigo = le32(pacote.constData() + 4);
            if (codigo == kCodigoTls || codigo == kCodigoGss) {
                // inside the sandbox there is nothing to hide from: the bridge carries it over TLS where it leaves this machine
                m_script->write("N", 1);
            } else if (codigo == kCodigoCancela && tamanho == 16) {
                m_saida = pacote;
                m_etapa = Etapa::Cancelando;
                conecta();
            } else if ((codigo >> 16) == 3) {
                inicio(pacote);
            } else {
                recusa("0A000", QStringLiteral("A ponte dos scripts fala só a versão 3 do protocolo do PostgreSQL."));
            }
        }
    }

    // The script's start-up packet, checked; ours, made from the scripts' login and the program's database.
    void inicio(const QByteArray& pacote)
    {
        QList<std::pair<QByteArray, QByteArray>> pares;
        QByteArrayList desconhecidas;
        qsizetype i = 8;
        while (i < pacote.size() && pacote[i] != '\0') {
            const qsizetype fimNome = pacote.indexOf('\0', i);
            const qsizetype fimValor = fimNome < 0 ? -1 : pacote.indexOf('\0', fimNome + 1);
            if (fimValor < 0) {
                recusa("08P01", QStringLiteral("A ponte dos scripts recebeu um início de conexão inválido."));
                return;
            }
            pares.append({pacote.mid(i, fimNome - i), pacote.mid(fimNome + 1, fimValor - fimNome - 1)});
            i = fimValor + 1;
        }
        QByteArray usuario;
        QByteArray banco;
        QByteArray nossos;
        for (const auto& [nome, valor] : pares) {
            if (nome == "user") {
                usuario = valor;
            } else if (nome == "database") {
                banco = valor;
            } else if (nome.startsWith("_pq_.")) {
                desconhecidas << nome;
            } else if (parametroAceito(nome)) {
                nossos += nome + '\0' + valor + '\0';
            } else {
                recusa("28000", QStringLiteral("A ponte dos scripts não aceita o parâmetro de conexão \"%1\".")
                                    .arg(QString::fromUtf8(nome)));
                return;
            }
        }
        if (QString::fromUtf8(usuario) != m_destino.usuario) {
            recusa("28000", QStringLiteral("Os scripts entram no banco só como %1, e este pediu \"%2\".")
                                .arg(m_destino.usuario, QString::fromUtf8(usuario)));
            return;
        }
        if (!banco.isEmpty() && QString::fromUtf8(banco) != m_destino.banco) {
            recusa("28000", QStringLiteral("Os scripts entram só no banco %1, e este pediu \"%2\".")
                                .arg(m_destino.banco, QString::fromUtf8(banco)));
            return;
        }
        // A newer client learns that 3.0 is what it gets, as a server of 3.0 tells it.
        const quint32 versao = le32(pacote.constData() + 4);
        if (versao != kProtocolo30 || !desconhecidas.isEmpty()) {
            // the newest minor version, and the options not taken
            QByteArray corpo = be32(0) + be32(quint32(desconhecidas.size()));
            for (const QByteArray& n : desconhecidas)
                corpo += n + '\0';
            m_script->write(mensagem('v', corpo));
        }
        const QByteArray corpo = be32(kProtocolo30) + "user" + '\0' + m_destino.usuario.toUtf8() + '\0' + "database" + '\0'
            + m_destino.banco.toUtf8() + '\0' + nossos + '\0';
        m_saida = be32(quint32(corpo.size() + 4)) + corpo;
        m_etapa = Etapa::Conectando;
        conecta();
    }

    void recusa(const char* codigo, const QString& texto)
    {
        if (m_etapa == Etapa::Fim)
            return;
        m_etapa = Etapa::Fim;
        m_script->write(erroFatal(codigo, texto));
        if (servidor())
            abortaServidor();
        m_script->disconnectFromServer();
    }

    // ---- the server's side

    QIODevice* servidor() const
    {
        if (m_servidorLocal)
            return m_servidorLocal;
        return m_servidorRede;
    }

    void conecta()
    {
        const QString servidor = m_destino.servidor.trimmed();
        if (servidor.startsWith(u'/')) {
            auto* s = new QLocalSocket(this);
            m_servidorLocal = s;
            s->setReadBufferSize(kAdiante);
            connect(s, &QLocalSocket::connected, this, [this] { pronto(); });
            connect(s, &QLocalSocket::readyRead, this, [this] { doServidor(); });
            connect(s, &QLocalSocket::bytesWritten, this, [this] { doScript(); });
            connect(s, &QLocalSocket::disconnected, this, [this] { servidorSaiu(); });
            connect(s, &QLocalSocket::errorOccurred, this, [this] { servidorSaiu(); });
            s->connectToServer(QDir(servidor).filePath(QStringLiteral(".s.PGSQL.%1").arg(m_destino.porta)));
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
            s->connectToHost(host.isEmpty() ? QStringLiteral("localhost") : host, quint16(m_destino.porta));
            return;
        }
        // Elsewhere only over TLS, verified against the configured authority and for the server's name.
        auto* s = new QSslSocket(this);
        m_servidorRede = s;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        QFile raiz(m_destino.raizTls);
        if (m_destino.raizTls.isEmpty() || !raiz.open(QIODevice::ReadOnly)) {
            QMetaObject::invokeMethod(
                this, [this] { recusa("08001", QStringLiteral("O servidor do banco não é desta máquina e a autoridade do seu certificado não foi configurada.")); },
                Qt::QueuedConnection);
            return;
        }
        tls.setCaCertificates(QSslCertificate::fromData(raiz.readAll(), QSsl::Pem));
        s->setSslConfiguration(tls);
        s->setPeerVerifyName(host);
        connect(s, &QTcpSocket::connected, this, [s] { s->write(kPedidoTls, sizeof kPedidoTls); });
        connect(s, &QSslSocket::encrypted, this, [this] { pronto(); });
        connect(s, &QSslSocket::sslErrors, this, [this] { servidorSaiu(); });
        ligaRede(s, true);
        s->connectToHost(host, quint16(m_destino.porta));
    }

    void ligaRede(QTcpSocket* s, bool tls = false)
    {
        s->setReadBufferSize(kAdiante);
        connect(s, &QTcpSocket::readyRead, this, [this, s, tls] {
            auto* ssl = tls ? static_cast<QSslSocket*>(s) : nullptr;
            if (ssl && !ssl->isEncrypted()) {
                // the one byte of the server's answer to the TLS request
                const QByteArray r = s->read(1);
                if (r == "S")
                    ssl->startClientEncryption();
                else if (!r.isEmpty())
                    servidorSaiu();
                return;
            }
            doServidor();
        });
        connect(s, &QTcpSocket::bytesWritten, this, [this] { doScript(); });
        connect(s, &QTcpSocket::disconnected, this, [this] { servidorSaiu(); });
        connect(s, &QTcpSocket::errorOccurred, this, [this] { servidorSaiu(); });
    }

    void pronto()
    {
        servidor()->write(m_saida);
        m_saida.clear();
        if (m_etapa == Etapa::Cancelando) {
            // the server answers a cancel request by closing the connection; the script's side has nothing to hear
            if (m_servidorLocal)
                m_servidorLocal->flush();
            if (m_servidorRede)
                m_servidorRede->flush();
            m_etapa = Etapa::Fim;
            m_script->disconnectFromServer();
            return;
        }
        m_etapa = Etapa::Autenticando;
    }

    void doServidor()
    {
        QIODevice* s = servidor();
        if (!s || !s->isOpen())
            return;
        if (m_etapa == Etapa::Ligada) {
            passa(*s, *m_script);
            return;
        }
        if (m_etapa != Etapa::Autenticando) {
            s->readAll();
            return;
        }
        m_doServidor += s->readAll();
        if (m_doServidor.size() > kMaxAntes) {
            recusa("08P01", QStringLiteral("O servidor do banco respondeu à ponte dos scripts fora do protocolo."));
            return;
        }
        while (m_etapa == Etapa::Autenticando && m_doServidor.size() >= 5) {
            const char tipo = m_doServidor[0];
            const quint32 tamanho = le32(m_doServidor.constData() + 1);
            if (tamanho < 4 || tamanho > quint32(kMaxAntes)) {
                recusa("08P01", QStringLiteral("O servidor do banco respondeu à ponte dos scripts fora do protocolo."));
                return;
            }
            if (m_doServidor.size() < qsizetype(tamanho) + 1)
                return;
            const QByteArray inteira = m_doServidor.left(tamanho + 1);
            const QByteArray corpo = inteira.mid(5);
            m_doServidor.remove(0, tamanho + 1);
            if (tipo == 'E') {
                // the server's own refusal (a wrong password, a login not allowed), as the script would have had it
                m_etapa = Etapa::Fim;
                m_script->write(inteira);
                abortaServidor();
                m_script->disconnectFromServer();
                return;
            }
            if (tipo == 'N')
                continue;
            if (tipo != 'R' || corpo.size() < 4) {
                recusa("08P01", QStringLiteral("O servidor do banco respondeu à ponte dos scripts fora do protocolo."));
                return;
            }
            autenticacao(le32(corpo.constData()), corpo.mid(4), inteira);
        }
    }

    void autenticacao(quint32 pedido, const QByteArray& dados, const QByteArray& inteira)
    {
        const QString semSenha = QStringLiteral("O servidor do banco pediu a senha do acesso dos scripts, que não foi preparada.");
        switch (pedido) {
        case 0: { // logged in: from here on the bytes go as they are
            m_etapa = Etapa::Ligada;
            m_script->write(inteira);
            m_script->write(m_doServidor);
            m_doServidor.clear();
            servidor()->write(m_entrada);
            m_entrada.clear();
            passa(*servidor(), *m_script);
            passa(*m_script, *servidor());
            return;
        }
        case 3: // the password as it is (the connection is this machine's or TLS)
            if (m_destino.senha.isEmpty())
                return recusa("28P01", semSenha);
            servidor()->write(mensagem('p', m_destino.senha.toUtf8() + '\0'));
            return;
        case 5: {
            if (m_destino.senha.isEmpty())
                return recusa("28P01", semSenha);
            if (dados.size() != 4)
                break;
            const QByteArray interno = QCryptographicHash::hash(QByteArray(m_destino.senha.toUtf8() + m_destino.usuario.toUtf8()),
                                                                QCryptographicHash::Md5)
                                           .toHex();
            servidor()->write(mensagem('p', "md5" + QCryptographicHash::hash(QByteArray(interno + dados), QCryptographicHash::Md5).toHex() + '\0'));
            return;
        }
        case 10: {
            if (!dados.split('\0').contains("SCRAM-SHA-256"))
                break;
            if (m_destino.senha.isEmpty())
                return recusa("28P01", semSenha);
            m_scram = std::make_unique<Scram>(m_destino.senha);
            const QByteArray primeira = m_scram->primeira();
            servidor()->write(mensagem('p', QByteArray("SCRAM-SHA-256") + '\0' + be32(quint32(primeira.size())) + primeira));
            return;
        }
        case 11: {
            const QByteArray final = m_scram ? m_scram->final(dados) : QByteArray();
            if (final.isEmpty())
                return recusa("08P01", QStringLiteral("O servidor do banco respondeu à ponte dos scripts fora do protocolo."));
            servidor()->write(mensagem('p', final));
            return;
        }
        case 12:
            // the server proves it knows the password too, or the bridge goes no further
            if (m_scram && m_scram->servidorProvou(dados))
                return;
            return recusa("28000", QStringLiteral("O servidor do banco não provou conhecer a senha do acesso dos scripts."));
        default:
            break;
        }
        recusa("28000", QStringLiteral("O servidor do banco pediu uma forma de autenticação que a ponte dos scripts não fala."));
    }

    // ---- both

    // What one side sent, to the other, while the other keeps up.
    static void passa(QIODevice& de, QIODevice& para)
    {
        while (para.bytesToWrite() < kAdiante && de.bytesAvailable() > 0)
            para.write(de.read(std::min<qint64>(de.bytesAvailable(), 64 * 1024)));
    }

    void servidorSaiu()
    {
        if (m_etapa == Etapa::Fim)
            return;
        if (m_etapa != Etapa::Ligada) {
            recusa("08006", QStringLiteral("O servidor do banco não pôde ser alcançado pela ponte dos scripts."));
            return;
        }
        // what the server said last still reaches the script
        m_etapa = Etapa::Fim;
        if (QIODevice* s = servidor(); s && s->isOpen())
            m_script->write(s->readAll());
        m_script->disconnectFromServer();
    }

    void abortaServidor()
    {
        if (m_servidorLocal)
            m_servidorLocal->abort();
        if (m_servidorRede)
            m_servidorRede->abort();
    }

    void encerra()
    {
        if (m_apagada)
            return;
        m_apagada = true;
        m_etapa = Etapa::Fim;
        m_script->abort();
        abortaServidor();
        deleteLater();
    }

    QLocalSocket* m_script;
    const DestinoBanco m_destino;
    QPointer<QLocalSocket> m_servidorLocal;
    QPointer<QTcpSocket> m_servidorRede;
    std::unique_ptr<Scram> m_scram;
    QByteArray m_entrada;    // from the script, before the login is done
    QByteArray m_saida;      // to the server once it is reached
    QByteArray m_doServidor; // from the server, during the login
    Etapa m_etapa = Etapa::Inicio;
    bool m_apagada = false;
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
    while (QLocalSocket* s = m_servidor->nextPendingConnection()) {
        if (children().size() >= kMaxSessoes) {
            // answered once its start has come, as a server refuses (a client that sent nothing yet would miss it),
            // and closed after a while whatever it sends
            s->setParent(m_servidor.get());
            const auto recusa = [s] {
                if (s->state() != QLocalSocket::ConnectedState)
                    return;
                s->write(erroFatal("53300", QStringLiteral("O script já tem %1 conexões abertas com o banco, o máximo que a"
                                                           " ponte dos scripts permite: feche uma antes de abrir outra.")
                                                .arg(kMaxSessoes)));
                s->disconnectFromServer();
            };
            connect(s, &QLocalSocket::readyRead, s, recusa);
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            QTimer::singleShot(5000, s, [s] { s->abort(); });
            continue;
        }
        new Travessia(s, m_destino, this);
    }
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
