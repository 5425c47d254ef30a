/*
 * Sends raw bytes to a printer of a CUPS server, speaking IPP over a hand-written HTTP request.
 * The device class resolves the port name to a printer in the server's list, and the private
 * service builds the request, posts it on a fresh connection and picks the values out of the
 * binary answer. Conectar only checks that the printer exists; no connection stays open between
 * calls. Network waits block the caller.
 */
#include "devices/TZUDaDeviceRaw.h"

#include <QTcpSocket>
#include <QUrl>
#include <QtEndian>

namespace kiv::devices {

namespace {

// IPP over HTTP: the few operations the raw transport needs of the print server.
class ServicoIpp final : public ServicoImpressao {
public:
    ServicoIpp(QString endereco, int tempoMs) : m_tempo(tempoMs)
    {
        if (endereco.isEmpty())
            endereco = qEnvironmentVariable("CUPS_SERVER");
        // A socket path is not spoken to here; the scheduler also listens on the loopback port.
        if (endereco.isEmpty() || endereco.startsWith(QLatin1Char('/')))
            endereco = QStringLiteral("localhost:631");
        // Splits at the last colon: "print:8631" gives host "print" and port 8631. A port that is
        // not a number, or is above 65535, reads as 0 and falls back to 631.
        const qsizetype p = endereco.lastIndexOf(QLatin1Char(':'));
        m_host = p > 0 ? endereco.left(p) : endereco;
        m_porta = p > 0 ? endereco.mid(p + 1).toUShort() : 631;
        if (m_porta == 0)
            m_porta = 631;
    }

    std::optional<QStringList> Impressoras() override
    {
        QByteArray corpo = cabecalho(0x4002);
        atributo(corpo, 0x44, "requested-attributes", "printer-name");
        corpo.append('\x03');
        const auto resposta = pede(QStringLiteral("/"), corpo);
        if (!resposta)
            return std::nullopt;
        // An empty list means the server answered without naming a printer; no list means it could
        // not be asked.
        return valores(*resposta, "printer-name");
    }

    QString Padrao() override
    {
        QByteArray corpo = cabecalho(0x4001);
        atributo(corpo, 0x44, "requested-attributes", "printer-name");
        corpo.append('\x03');
        const auto resposta = pede(QStringLiteral("/"), corpo);
        if (!resposta)
            return {};
        const QStringList nomes = valores(*resposta, "printer-name");
        return nomes.isEmpty() ? QString() : nomes.first();
    }

    bool Imprime(const QString& impressora, const QString& documento, const QByteArray& bytes) override
    {
        // The name becomes part of a URL path, so "Label 1" must turn into "/printers/Label%201";
        // a bare space would break the request line.
        const QString caminho = QStringLiteral("/printers/") + QString::fromLatin1(QUrl::toPercentEncoding(impressora));
        QByteArray corpo = cabecalho(0x0002, QStringLiteral("ipp://%1:%2%3").arg(m_host).arg(m_porta).arg(caminho));
        const QByteArray usuario = qEnvironmentVariable("USER", QStringLiteral("kiv")).toUtf8();
        atributo(corpo, 0x42, "requesting-user-name", usuario);
        atributo(corpo, 0x42, "job-name", documento.toUtf8());
        // Tells the scheduler to pass the bytes on unfiltered, which printer command languages
        // need.
        atributo(corpo, 0x49, "document-format", "application/vnd.cups-raw");
        // This byte ends the attributes; whatever follows is the document, so nothing may come
        // between it and the bytes.
        corpo.append('\x03');
        corpo.append(bytes);
        // Only the opening counts: the scheduler's answer to the job itself is not looked at.
        return pede(caminho, corpo).has_value();
    }

private:
    // Appends the tag, then name and value, each behind a two-byte big-endian length: "job-name"
    // is preceded by 00 08. A length must fit 16 bits.
    static void atributo(QByteArray& b, char tag, const QByteArray& nome, const QByteArray& valor)
    {
        b.append(tag);
        char tam[2];
        qToBigEndian<quint16>(quint16(nome.size()), tam);
        b.append(tam, 2);
        b.append(nome);
        qToBigEndian<quint16>(quint16(valor.size()), tam);
        b.append(tam, 2);
        b.append(valor);
    }

    // Starts a request: version 1.1, operation, request number and the mark that opens the
    // operation attributes. IPP wants the charset first and the language second, so callers add
    // theirs after these. The counter is raised before use because a request number must not be 0.
    QByteArray cabecalho(quint16 operacao, const QString& uri = {})
    {
        QByteArray b;
        b.append('\x01').append('\x01');
        char op[2];
        qToBigEndian<quint16>(operacao, op);
        b.append(op, 2);
        char id[4];
        qToBigEndian<quint32>(++m_pedido, id);
        b.append(id, 4);
        b.append('\x01');
        atributo(b, 0x47, "attributes-charset", "utf-8");
        atributo(b, 0x48, "attributes-natural-language", "en");
        if (!uri.isEmpty())
            atributo(b, 0x45, "printer-uri", uri.toUtf8());
        return b;
    }

    // The IPP body of the answer; none when the server cannot be reached or does not answer HTTP 200.
    std::optional<QByteArray> pede(const QString& caminho, const QByteArray& corpo)
    {
        QTcpSocket s;
        s.connectToHost(m_host, m_porta);
        if (!s.waitForConnected(m_tempo))
            return std::nullopt;
        QByteArray pedido = "POST " + caminho.toUtf8() + " HTTP/1.1\r\nHost: " + m_host.toUtf8() + ':'
            + QByteArray::number(m_porta) + "\r\nContent-Type: application/ipp\r\nContent-Length: "
            + QByteArray::number(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo;
        s.write(pedido);
        // A large document leaves in several steps; m_tempo limits each step, not the whole
        // transfer.
        while (s.bytesToWrite() > 0)
            if (!s.waitForBytesWritten(m_tempo))
                return std::nullopt;
        QByteArray resposta;
        // "Connection: close" makes the server hang up after its answer, which ends this loop;
        // otherwise it would end only after m_tempo of silence.
        while (s.state() == QAbstractSocket::ConnectedState && s.waitForReadyRead(m_tempo))
            resposta.append(s.readAll());
        // Takes bytes that arrived together with the disconnect, when the loop condition was
        // already false.
        resposta.append(s.readAll());
        const qsizetype fim = resposta.indexOf("\r\n\r\n");
        // The status code sits at offset 9, right after "HTTP/1.1 ".
        if (fim < 0 || !resposta.startsWith("HTTP/1.") || resposta.mid(9, 3) != "200")
            return std::nullopt;
        // Header names ignore case, so the search below runs on a lower-case copy; the binary body
        // is left untouched.
        const QByteArray cabecalhos = resposta.left(fim).toLower();
        QByteArray b = resposta.mid(fim + 4);
        if (cabecalhos.contains("transfer-encoding: chunked"))
            b = semPedacos(b);
        return b;
    }

    // Joins the chunks of an HTTP body. In "5\r\nhello\r\n0\r\n\r\n" the size line ends at 1,
    // "hello" is taken from 3, and p moves to 1 + 2 + 5 + 2 = 10, where size 0 stops the loop. An
    // unreadable size also stops it, keeping what was gathered.
    static QByteArray semPedacos(const QByteArray& b)
    {
        QByteArray out;
        qsizetype p = 0;
        while (p < b.size()) {
            const qsizetype fimLinha = b.indexOf("\r\n", p);
            if (fimLinha < 0)
                break;
            bool ok = false;
            const qsizetype n = b.mid(p, fimLinha - p).split(';').first().trimmed().toLongLong(&ok, 16);
            if (!ok || n <= 0)
                break;
            out.append(b.mid(fimLinha + 2, n));
            p = fimLinha + 2 + n + 2;
        }
        return out;
    }

    // Every value of the attribute, in the answer's order.
    static QStringList valores(const QByteArray& b, const QByteArray& nome)
    {
        QStringList out;
        if (b.size() < 8)
            return out;
        // Skips version, status and request number, 2 + 2 + 4 bytes.
        qsizetype p = 8;
        QByteArray atual;
        while (p < b.size()) {
            const auto tag = static_cast<unsigned char>(b.at(p++));
            if (tag == 0x03)
                break;
            // Tags below 0x10 open a group and carry no lengths, so the next byte is again a tag.
            if (tag < 0x10)
                continue;
            if (p + 2 > b.size())
                break;
            const quint16 tn = qFromBigEndian<quint16>(b.constData() + p);
            p += 2;
            // A name length of 0 means one more value of the previous attribute, so the last name
            // is kept.
            if (tn > 0)
                atual = b.mid(p, tn);
            p += tn;
            if (p + 2 > b.size())
                break;
            const quint16 tv = qFromBigEndian<quint16>(b.constData() + p);
            p += 2;
            // A value cut short by the end of the answer is left out.
            if (atual == nome && p + tv <= b.size())
                out.append(QString::fromUtf8(b.mid(p, tv)));
            p += tv;
        }
        return out;
    }

    QString m_host;
    quint16 m_porta = 631;
    int m_tempo;
    quint32 m_pedido = 0;
};

QString semRaw(const QString& porta)
{
    return porta.startsWith(u"RAW:", Qt::CaseInsensitive) ? porta.mid(4) : porta;
}

} // namespace

std::unique_ptr<ServicoImpressao> servicoIpp(const QString& endereco, int tempoMs)
{
    return std::make_unique<ServicoIpp>(endereco, tempoMs);
}

TZUDaDeviceRaw::TZUDaDeviceRaw(TZUDaDevice* AOwner) : TZUDaDeviceClass(AOwner), m_servico(servicoIpp()) {}

TZUDaDeviceRaw::~TZUDaDeviceRaw() = default;

void TZUDaDeviceRaw::Conectar(const QString& APorta, int ATimeOutMilissegundos)
{
    // The index is thrown away; the lookup is made for the error it raises when the printer is
    // absent.
    TZUDaDeviceClass::Conectar(APorta, ATimeOutMilissegundos);
    (void)GetPrinterIndex();
}

void TZUDaDeviceRaw::AcharPortasRAW(QStringList& lista)
{
    const auto impressoras = m_servico->Impressoras();
    if (!impressoras)
        return;
    for (const QString& nome : *impressoras)
        lista.append(QStringLiteral("RAW:") + nome);
}

// Unlike GetPrinterIndex, raises nothing: an unreachable server and an unknown name both give -1,
// and "*" has no special meaning.
int TZUDaDeviceRaw::GetLabelPrinterIndex(const QString& APrinterName)
{
    const auto impressoras = m_servico->Impressoras();
    if (!impressoras)
        return -1;
    for (int i = 0; i < impressoras->size(); ++i)
        if (impressoras->at(i).compare(APrinterName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TZUDaDeviceRaw::GetPrinterIndex()
{
    GravaLog("GetPrinterIndex");
    const QString nome = semRaw(fpPorta);
    const auto impressoras = m_servico->Impressoras();
    const QString semPadrao = QStringLiteral("Erro Nenhuma impressora Padrão foi detectada");
    // The lines below use the list unchecked, so they rely on DoException not returning.
    if (!impressoras)
        DoException(ErroDispositivo(semPadrao));
    int indice = -1;
    if (nome == u"*") {
        const QString padrao = m_servico->Padrao();
        indice = padrao.isEmpty() ? -1 : int(impressoras->indexOf(padrao));
        // With no default, or one that is not in the list, the first printer is used; only an
        // empty list is an error.
        if (indice < 0) {
            if (impressoras->isEmpty())
                DoException(ErroDispositivo(semPadrao));
            indice = 0;
        }
    } else {
        // A full name match wins over a share match, since the second loop runs only while nothing
        // is found.
        for (int i = 0; i < impressoras->size() && indice < 0; ++i)
            if (impressoras->at(i).compare(nome, Qt::CaseInsensitive) == 0)
                indice = i;
        // A network printer by its share ("\\server\share" given as "share").
        for (int i = 0; i < impressoras->size() && indice < 0; ++i) {
            const QString& n = impressoras->at(i);
            if (!n.startsWith(u"\\\\"))
                continue;
            // The search starts after the two leading backslashes: in "\\srv\laser" it finds
            // position 5, and the text from 6 on is "laser".
            const qsizetype barra = n.indexOf(QLatin1Char('\\'), 2);
            if (barra > 0 && n.mid(barra + 1).compare(nome, Qt::CaseInsensitive) == 0)
                indice = i;
        }
        if (indice < 0)
            DoException(ErroDispositivo(QStringLiteral("Impressora não encontrada [%1]").arg(nome)));
    }
    GravaLog("  " + QByteArray::number(indice));
    return indice;
}

void TZUDaDeviceRaw::EnviaString(const QByteArray& AString)
{
    GravaLog("  TZUDaDeviceRaw.EnviaStringWindows");
    const auto impressoras = m_servico->Impressoras();
    if (!impressoras)
        return;
    // The port is resolved again on each send, so a printer that has gone since Conectar raises an
    // error here.
    const QString impressora = impressoras->at(GetPrinterIndex());
    if (!m_servico->Imprime(impressora, fpOwner->NomeDocumento(), AString))
        DoException(ErroDispositivo(QStringLiteral("Impressora não encontrada [%1]").arg(impressora)));
}

} // namespace kiv::devices
