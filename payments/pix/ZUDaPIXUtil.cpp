/*
 * Classifies PIX keys, checks identifiers and formats the amount and CRC of a payment code. The
 * checks share the ASCII helpers at the top and report by message, with empty text for a pass, so
 * callers decide whether to raise. IdentificarTipoChavePix is the base of the key check:
 * ValidarChavePix merely turns its tchNenhuma into a message.
 */
#include "payments/pix/ZUDaPIXUtil.h"

#include "fiscal/base/TZUDaValidador.h"
#include "platform/ini/LocalTextFile.h"

namespace kiv::payments::pix {

namespace {

bool ehDigito(QChar c) { return c >= u'0' && c <= u'9'; }
bool ehLetraOuDigitoAscii(QChar c)
{
    return ehDigito(c) || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
bool soDigitos(QStringView s)
{
    for (QChar c : s)
        if (!ehDigito(c))
            return false;
    // Empty text is not a number here, while soAlfanumericos accepts it; callers of the latter
    // check the length themselves.
    return !s.isEmpty();
}
bool soAlfanumericos(QStringView s)
{
    for (QChar c : s)
        if (!ehLetraOuDigitoAscii(c))
            return false;
    return true;
}

QString validarIdentificador29(const QString& valor, const QString& campo, QChar primeiro, const QString& segundos)
{
    if (valor.size() != 29)
        return QStringLiteral("Campo %1 deve conter %2 caracteres").arg(campo).arg(29);
    if (valor.at(0) != primeiro)
        return QStringLiteral("O %1 caractere do %2 deve ser %3").arg(QStringLiteral("primeiro"), campo, primeiro);
    // "R/N" splits into "R" and "N", so the separator itself does not match, and the message can
    // still show the list as written.
    const QStringList aceitos = segundos.split(u'/');
    if (!aceitos.contains(QString(valor.at(1))))
        return QStringLiteral("O %1 caractere do %2 deve ser %3").arg(QStringLiteral("segundo"), campo, segundos);
    return {};
}

} // namespace

TZUDaPIXTipoChave IdentificarTipoChavePix(const QString& chave)
{
    const QString k = chave.trimmed();
    // Digits settle the kind at once: 11 with wrong check digits end as tchNenhuma and are not
    // tried as another kind.
    if (soDigitos(k)) {
        if (k.size() == 11)
            return fiscal::ValidarCPF(k).isEmpty() ? TZUDaPIXTipoChave::tchCPF : TZUDaPIXTipoChave::tchNenhuma;
        if (k.size() == 14)
            return fiscal::ValidarCNPJ(k).isEmpty() ? TZUDaPIXTipoChave::tchCNPJ : TZUDaPIXTipoChave::tchNenhuma;
        return TZUDaPIXTipoChave::tchNenhuma;
    }
    // "+55" plus 11 digits makes 14 characters, as in "+5511987654321".
    if (k.startsWith(u"+55") && k.size() == 14 && soDigitos(QStringView(k).mid(3)))
        return TZUDaPIXTipoChave::tchCelular;
    if (k.contains(u'@'))
        return fiscal::ValidarEmails(k).isEmpty() ? TZUDaPIXTipoChave::tchEmail : TZUDaPIXTipoChave::tchNenhuma;
    return ChaveAleatoriaPixValida(k) ? TZUDaPIXTipoChave::tchAleatoria : TZUDaPIXTipoChave::tchNenhuma;
}

QString ValidarChavePix(const QString& chave)
{
    if (IdentificarTipoChavePix(chave) == TZUDaPIXTipoChave::tchNenhuma)
        return QStringLiteral("Chave Inválida: %1").arg(chave);
    return {};
}

bool ChaveAleatoriaPixValida(const QString& chave)
{
    const QString k = chave.trimmed();
    if (k.size() != 36)
        return false;
    // Positions count from 1, so the hyphens sit at indexes 8, 13, 18 and 23; the size test above
    // keeps at() in range.
    for (int pos : {9, 14, 19, 24})
        if (k.at(pos - 1) != u'-')
            return false;
    QString semHifens = k;
    semHifens.remove(u'-');
    return soAlfanumericos(semHifens);
}

QString ValidarTxIdPix(const QString& txId, int tamanhoMaximo, int tamanhoMinimo)
{
    const QString t = txId.trimmed();
    if (t.size() < tamanhoMinimo)
        return QStringLiteral("Chave TxId inferior a %1 Caracteres").arg(tamanhoMinimo);
    if (t.size() > tamanhoMaximo)
        return QStringLiteral("Chave TxId excede %1 Caracteres").arg(tamanhoMaximo);
    if (!soAlfanumericos(t))
        return QStringLiteral("Caracteres inválidos no TxId");
    return {};
}

QString ValidarIdRecPix(const QString& idRec)
{
    return validarIdentificador29(idRec, QStringLiteral("idRec"), u'R', QStringLiteral("R/N"));
}

QString ValidarIdSolicRecPix(const QString& idSolicRec)
{
    return validarIdentificador29(idSolicRec, QStringLiteral("idSolicRec"), u'S', QStringLiteral("C"));
}

QString ValidarCodigoISPB(qint64 ispb)
{
    if (ispb >= 100000000)
        return QStringLiteral("Código ISPB fora da Faixa, 0-99999999");
    return {};
}

QString ValidarEndToEndIdPix(const QString& endToEndId)
{
    const QString e = endToEndId.trimmed();
    // Empty counts as not informed and passes, also when the input was just blanks.
    if (e.isEmpty() || (e.size() == 32 && soAlfanumericos(e)))
        return {};
    return QStringLiteral("EndToEndIdentification deve ser 32 caracteres alfanuméricos");
}

QString FormatarValorPix(const platform::Decimal& valor)
{
    return valor.toFixed(2, QLatin1Char('.'));
}

QString CRC16BRCode(const QString& texto)
{
    // In Windows-1252 an accented letter such as "é" is one byte; UTF-8 would give two and another
    // CRC.
    const QByteArray bytes = platform::encodeLocalText(texto, platform::TextEncoding::Windows1252);
    quint16 crc = 0xFFFF;
    for (char ch : bytes) {
        // The cast through quint8 stops bytes from 0x80 up being sign-extended where char is
        // signed, which would disturb the sum.
        crc ^= static_cast<quint16>(static_cast<quint8>(ch)) << 8;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? static_cast<quint16>((crc << 1) ^ 0x1021) : static_cast<quint16>(crc << 1);
    }
    return QStringLiteral("%1").arg(crc, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace kiv::payments::pix
