/*
 * Runs one HTTP exchange with a bank from fields filled in beforehand, and can inflate a
 * compressed reply. HTTPMethod empties the previous reply, turns the fields into client options
 * and a request, then stores either the status, headers and bytes or a transport error. Cookies
 * received in one exchange stay in the object and go out with the next, so successive calls share
 * a session. The body is stored as the HTTPS client returned it; DescomprimirResposta is a
 * separate step for the caller.
 */
#include "TBoletoWSHttp.h"

#include "TZUDaBoletoWebServiceURL.h"
#include "platform/crypto/CryptoError.h"

#include <QFile>

#include <zlib.h>

#include <optional>

namespace kiv::finance::boleto {

namespace net = platform::net;

namespace {

std::optional<QByteArray> lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

// Inflates with zlib's window bits (15 + 32: gzip or zlib header; -15: raw deflate).
std::optional<QByteArray> inflar(const QByteArray& entrada, int janela, qint64 limite)
{
    z_stream z{};
    if (inflateInit2(&z, janela) != Z_OK)
        return std::nullopt;
    // The cast is needed because zlib declares its input pointer non-const by default; inflate
    // does not write through it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entrada.constData()));
    z.avail_in = static_cast<uInt>(entrada.size());
    QByteArray saida;
    char bloco[16384];
    int rc = Z_OK;
    // Output grows by at most 16384 bytes a turn and is measured after each, so a small input that
    // expands enormously is stopped within one block of the limit.
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(bloco);
        z.avail_out = sizeof bloco;
        rc = inflate(&z, Z_NO_FLUSH);
        saida.append(bloco, qsizetype(sizeof bloco - z.avail_out));
        if (saida.size() > limite || (rc == Z_BUF_ERROR && z.avail_in == 0))
            break;
    }
    inflateEnd(&z);
    // Only Z_STREAM_END proves the stream is complete; a truncated one yields nothing rather than
    // a partial text.
    if (rc != Z_STREAM_END || saida.size() > limite)
        return std::nullopt;
    return saida;
}

} // namespace

QByteArray DescomprimirResposta(const QByteArray& dados, qint64 limite)
{
    std::optional<QByteArray> r;
    if (dados.startsWith("\x1f\x8b\x08") || dados.startsWith("\x78\x9c"))
        r = inflar(dados, 15 + 32, limite);
    else if (dados.startsWith("PK\x03\x04") && dados.size() > 30) {
        // The first entry of the archive, stored or deflated.
        const auto le16 = [&](int p) { return int(quint8(dados[p])) | (int(quint8(dados[p + 1])) << 8); };
        // The data follows the 30-byte header, the entry name and the extra field, whose lengths
        // sit at 26 and 28: lengths 8 and 0 put it at byte 38.
        const QByteArray corpo = dados.mid(30 + le16(26) + le16(28));
        r = le16(8) == 0 ? std::optional<QByteArray>(corpo.left(limite)) : inflar(corpo, -15, limite);
    }
    return r.value_or(dados);
}

// Cookies, certificate, proxy and timeout are left as they are for the next request.
void TBoletoWSHttp::Clear()
{
    Headers.clear();
    MimeType.clear();
    Document.clear();
    limparResposta();
}

void TBoletoWSHttp::limparResposta()
{
    ResultCode = 0;
    ResultString.clear();
    Resposta.clear();
    HeadersResposta.clear();
    SockErrorCode = 0;
    SockErrorDesc.clear();
    Enviado = false;
}

void TBoletoWSHttp::LimparCertificadoCliente()
{
    PFX.clear();
    PFXFile.clear();
    PrivateKey.clear();
    PrivateKeyFile.clear();
    Certificate.clear();
    CertificateFile.clear();
}

bool TBoletoWSHttp::HTTPMethod(const QByteArray& AMethod, const QString& AURL)
{
    limparResposta();

    net::HttpsOptions o;
    o.caFile = CAFile;
    // A bank host replaced by another origin is verified against that origin's authority.
    if (CAFile.isEmpty() && CADir.isEmpty() && !TZUDaBoletoWebServiceURL::Hosts().isEmpty())
        o.caFile = TZUDaBoletoWebServiceURL::AutoridadeHosts();
    o.caDirectory = CADir;
    o.timeoutMs = Timeout;
    o.maxBodyBytes = kMaxResposta;
    o.proxy.host = ProxyHost;
    o.proxy.port = ProxyPort.toInt();
    o.proxy.user = ProxyUser;
    o.proxy.password = QString::fromUtf8(ProxyPass);
    // Bytes already in memory win over the file. With neither set the option stays empty and that
    // counts as success; only an unreadable file stops the exchange, before anything is sent.
    const auto carrega = [this](const QByteArray& dados, const QString& arquivo, QByteArray& destino) {
        if (!dados.isEmpty()) {
            destino = dados;
            return true;
        }
        if (arquivo.isEmpty())
            return true;
        const auto lido = lerArquivo(arquivo);
        if (!lido) {
            SockErrorCode = -1;
            SockErrorDesc = QStringLiteral("Arquivo não encontrado: ") + arquivo;
            return false;
        }
        destino = *lido;
        return true;
    };
    if (!carrega(PFX, PFXFile, o.clientPfx) || !carrega(Certificate, CertificateFile, o.clientCertificate)
        || !carrega(PrivateKey, PrivateKeyFile, o.clientKey))
        return false;
    o.clientPfxPassword = KeyPassword;
    o.clientKeyPassword = KeyPassword;

    net::HttpRequest pedido;
    pedido.method = AMethod;
    pedido.url = AURL;
    pedido.body = Document;
    if (!MimeType.isEmpty())
        pedido.headers.append({"Content-Type", MimeType.toUtf8()});
    for (const QString& linha : Headers) {
        // Split at the first colon only, so "Hora: 10:30" keeps 10:30 as its value; a line with no
        // colon or no name is dropped.
        const qsizetype p = linha.indexOf(QLatin1Char(':'));
        if (p > 0)
            pedido.headers.append({linha.left(p).trimmed().toUtf8(), linha.mid(p + 1).trimmed().toUtf8()});
    }
    if (!Cookies.isEmpty())
        pedido.headers.append({"Cookie", Cookies.join(QStringLiteral("; ")).toUtf8()});
    try {
        net::HttpsClient cliente(o);
        // Set before execute, so an exception during the exchange still leaves it true, while a
        // failure to build the client leaves it false.
        Enviado = true;
        const net::HttpResponse r = cliente.execute(pedido);
        ResultCode = r.status;
        Resposta = r.body;
        for (const auto& [nome, valor] : r.headers) {
            HeadersResposta << QString::fromUtf8(nome + ": " + valor);
            // Only the pair before the first semicolon is kept: "id=7; Path=/" is stored as
            // "id=7".
            if (nome.compare("Set-Cookie", Qt::CaseInsensitive) == 0)
                Cookies << QString::fromUtf8(valor.split(';').value(0).trimmed());
        }
        return true;
    } catch (const net::HttpError& e) {
        // No whole answer came (cut at the bound, broken, timed out): a status seen before the body is no reply.
        ResultCode = 0;
        // The system's error comes first, then curl's, then -1, so a failure never reports code 0.
        SockErrorCode = e.osError() != 0 ? e.osError() : (e.curlCode() != 0 ? e.curlCode() : -1);
        SockErrorDesc = e.message();
    } catch (const platform::crypto::CryptoError& e) {
        SockErrorCode = -1;
        SockErrorDesc = e.message();
    }
    return false;
}

} // namespace kiv::finance::boleto
