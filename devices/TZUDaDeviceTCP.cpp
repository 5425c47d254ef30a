#include "devices/TZUDaDeviceTCP.h"

#include <QTcpSocket>

namespace kiv::devices {

namespace {

const QString kClasseSocket = QStringLiteral("ErroSocket");

} // namespace

TZUDaDeviceTCP::TZUDaDeviceTCP(TZUDaDevice* AOwner) : TZUDaDeviceClass(AOwner), fsSocket(std::make_unique<QTcpSocket>()) {}

TZUDaDeviceTCP::~TZUDaDeviceTCP()
{
    fsSocket->abort();
}

std::pair<QString, QString> TZUDaDeviceTCP::hostEPorta(const QString& APorta)
{
    const QString r = APorta.mid(4, 255);
    const qsizetype p = r.indexOf(QLatin1Char(':'));
    QString host = p < 0 ? r : r.left(p);
    QString porta = p < 0 ? QString() : r.mid(p + 1, 5);
    if (porta.isEmpty())
        porta = QStringLiteral("9100");
    return {host, porta};
}

void TZUDaDeviceTCP::erroSocket() const
{
    const QString texto = fsSocket->errorString();
    if (fsSocket->error() == QAbstractSocket::SocketTimeoutError)
        throw ErroTempoLink(kClasseSocket, texto, 10060);
    throw ErroLink(kClasseSocket, texto, int(fsSocket->error()));
}

void TZUDaDeviceTCP::Conectar(const QString& APorta, int ATimeOutMilissegundos)
{
    TZUDaDeviceClass::Conectar(APorta, ATimeOutMilissegundos);
    const auto [host, porta] = hostEPorta(APorta);
    Desconectar(true);
    fsIP = host;
    fsPorta = porta;
    GravaLog("  IP:" + ansi(host) + ", Porta:" + ansi(porta) + ")");
    m_tempoConexao = ATimeOutMilissegundos;
    bool ok = false;
    const int numero = porta.toInt(&ok);
    if (!ok || numero <= 0 || numero > 65535)
        throw ErroLink(kClasseSocket, QStringLiteral("Porta TCP inválida: %1").arg(porta));
    fsSocket->connectToHost(host, static_cast<quint16>(numero));
    if (!fsSocket->waitForConnected(m_tempoConexao)) {
        const QString texto = fsSocket->errorString();
        const bool tempo = fsSocket->error() == QAbstractSocket::SocketTimeoutError;
        fsSocket->abort();
        if (tempo)
            throw ErroTempoLink(kClasseSocket, texto, 10060);
        throw ErroLink(kClasseSocket, texto);
    }
    Limpar();
}

void TZUDaDeviceTCP::Desconectar(bool IgnorarErros)
{
    TZUDaDeviceClass::Desconectar(IgnorarErros);
    // Closed always, not only when open.
    fsSocket->abort();
}

int TZUDaDeviceTCP::BytesParaLer()
{
    if (fsSocket->bytesAvailable() == 0 && fsSocket->state() == QAbstractSocket::ConnectedState)
        (void)fsSocket->waitForReadyRead(0);
    return int(fsSocket->bytesAvailable());
}

void TZUDaDeviceTCP::enviaBytes(const QByteArray& bytes)
{
    if (fsSocket->state() != QAbstractSocket::ConnectedState)
        throw ErroLink(kClasseSocket, QStringLiteral("Socket não conectado"), int(QAbstractSocket::NetworkError));
    if (fsSocket->write(bytes) < 0)
        erroSocket();
    while (fsSocket->bytesToWrite() > 0) {
        if (!fsSocket->waitForBytesWritten(m_tempoConexao))
            erroSocket();
    }
}

void TZUDaDeviceTCP::EnviaString(const QByteArray& AString)
{
    GravaLog("  TZUDaDeviceTCP.EnviaString");
    enviaEmPartes(AString, [this](const QByteArray& parte) { enviaBytes(parte); });
}

void TZUDaDeviceTCP::EnviaByte(std::uint8_t AByte)
{
    enviaBytes(QByteArray(1, static_cast<char>(AByte)));
}

QByteArray TZUDaDeviceTCP::LeString(int ATimeOutMilissegundos, int NumBytes, const QByteArray& Terminador)
{
    const std::int64_t limite = fpOwner->Relogio() + ATimeOutMilissegundos;
    const auto resta = [&] { return int(std::max<std::int64_t>(limite - fpOwner->Relogio(), 0)); };
    // One more piece from the socket within what is left of the time-out; a closed or silent link raises.
    const auto maisUm = [&] {
        if (fsSocket->state() != QAbstractSocket::ConnectedState)
            throw ErroLink(kClasseSocket, QStringLiteral("Conexão fechada pelo outro lado"),
                           int(QAbstractSocket::RemoteHostClosedError));
        if (resta() <= 0 || !fsSocket->waitForReadyRead(resta())) {
            if (fsSocket->error() == QAbstractSocket::RemoteHostClosedError
                || fsSocket->state() != QAbstractSocket::ConnectedState)
                throw ErroLink(kClasseSocket, QStringLiteral("Conexão fechada pelo outro lado"),
                               int(QAbstractSocket::RemoteHostClosedError));
            throw ErroTempoLink(kClasseSocket, QStringLiteral("Tempo esgotado na leitura do socket"), 10060);
        }
    };
    if (NumBytes >= 1) {
        while (fsSocket->bytesAvailable() < NumBytes)
            maisUm();
        return fsSocket->read(NumBytes);
    }
    if (!Terminador.isEmpty()) {
        QByteArray lido;
        while (!lido.endsWith(Terminador)) {
            if (fsSocket->bytesAvailable() == 0)
                maisUm();
            lido.append(fsSocket->read(1));
        }
        lido.chop(Terminador.size());
        return lido;
    }
    if (BytesParaLer() == 0)
        maisUm();
    return fsSocket->readAll();
}

std::uint8_t TZUDaDeviceTCP::LeByte(int ATimeOutMilissegundos)
{
    return static_cast<std::uint8_t>(LeString(ATimeOutMilissegundos, 1, {}).at(0));
}

void TZUDaDeviceTCP::Limpar()
{
    // What is already there goes, without waiting; errors do not matter here.
    while (BytesParaLer() > 0)
        (void)fsSocket->readAll();
}

} // namespace kiv::devices
