/*
 * Builds, checks and takes apart the 44-character access key of a fiscal document, and prepares
 * signature text, XML groups, the CSRT hash and gzip data. GerarChaveAcesso joins fixed-width
 * fields and adds a modulo 11 digit; the readers cut the fields back by position, once
 * RemoverPrefixoChaveAcesso has dropped what stands before the key. ValidarChaveAcesso recomputes
 * the digit before it looks at state, month and holder. Positions are written out in each reader,
 * so a changed width in the builder has to be repeated there.
 */
#include "fiscal/base/DFeUtil.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/ValidacoesFiscais.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "platform/text/Numbers.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFileDevice>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <array>
#include <zlib.h>

namespace kiv::fiscal {

namespace {

// Zero-filled to `largura`; a longer number is cut at its right end so that the fields after it
// keep their place: 7 in three places is "007", 1234 is "123".
QString campo(qint64 valor, int largura)
{
    return QString::number(valor).trimmed().rightJustified(largura, QLatin1Char('0'), true);
}

// Refused codes: repeated digits and runs. The last entry is 01234567 without its leading zero, as
// an int holds it.
constexpr std::array<int, 20> kProibidos8{0,        11111111, 22222222, 33333333, 44444444, 55555555, 66666666,
                                          77777777, 88888888, 99999999, 12345678, 23456789, 34567890, 45678901,
                                          56789012, 67890123, 78901234, 89012345, 90123456, 1234567};
constexpr std::array<int, 20> kProibidos7{0,       1111111, 2222222, 3333333, 4444444, 5555555, 6666666,
                                          7777777, 8888888, 9999999, 1234567, 2345678, 3456789, 4567890,
                                          5678901, 6789012, 7890123, 8901234, 9012345, 123456};

// Modulo 11 with weights 2 to 9 from the right; each character counts its code minus 48.
int digitoModulo11(const QString& texto)
{
    // For "12": 2*2 + 1*3 = 7, so the digit is 11 - 7 = 4. A letter "A" counts 65 - 48 = 17.
    int soma = 0;
    int peso = 2;
    for (qsizetype i = texto.size() - 1; i >= 0; --i) {
        soma += (texto[i].unicode() - 48) * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    // Remainders 0 and 1 would give 11 and 10, which do not fit one place, so both become 0.
    const int r = soma % 11;
    return (r == 0 || r == 1) ? 0 : 11 - r;
}

} // namespace

QString GerarChaveAcesso(int AUF, const QDateTime& ADataEmissao, const QString& ACNPJ, int ASerie, int ANumero,
                         int ATipoEmissao, int ACodigo, int AModelo, int ASiteDigit)
{
    // -1 and 0 ask for a random code; a value below -1 gives a code of zeros.
    int codigo = ACodigo;
    if (codigo == -1 || codigo == 0)
        codigo = GerarCodigoNumerico(ANumero, 8);
    else if (codigo < 0)
        codigo = 0;
    // Punctuation of a formatted number is dropped. An 11-digit CPF then gets three zeros in
    // front, which is why ExtrairCNPJCPFChaveAcesso skips three places for it.
    QString doc;
    for (const QChar c : ACNPJ)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            doc.append(c.toUpper()); // a key holds capitals only: the digit and the schema count them so
    // Fields start at 0 (state), 2 (year and month), 6 (CNPJ or CPF), 20 (model), 22 (series), 25
    // (number), 34 (emission type) and 35 (code). State 35 in March 2024 begins "352403".
    QString chave = campo(AUF, 2) + ADataEmissao.date().toString(QStringLiteral("yyMM")) +
                    doc.rightJustified(14, QLatin1Char('0'), true) + campo(AModelo, 2) + campo(ASerie, 3) +
                    campo(ANumero, 9) + campo(ATipoEmissao, 1);
    // A site digit takes place 35 and leaves seven for the code, so both forms have 43 characters
    // before the check digit.
    if (ASiteDigit == -1)
        chave += campo(codigo, 8);
    else
        chave += campo(ASiteDigit, 1) + campo(codigo, 7);
    return chave + QString::number(digitoModulo11(chave));
}

bool CodigoNumericoValido(int codigo, int numeroDoc, int tamanho)
{
    if (codigo == numeroDoc)
        return false;
    if (tamanho == 8)
        return std::find(kProibidos8.begin(), kProibidos8.end(), codigo) == kProibidos8.end();
    if (tamanho == 7)
        return std::find(kProibidos7.begin(), kProibidos7.end(), codigo) == kProibidos7.end();
    return true;
}

int GerarCodigoNumerico(int numeroDoc, int tamanho)
{
    const int limite = tamanho == 7 ? 9999999 : 99999999;
    int codigo = 0;
    // bounded() leaves out its limit, so a draw runs from 0 to limite - 1; 0 is in both lists and
    // is drawn again.
    do {
        codigo = int(QRandomGenerator::global()->bounded(limite));
    } while (!CodigoNumericoValido(codigo, numeroDoc, tamanho));
    return codigo;
}

bool CalcularDigitoChaveAcesso(const QString& chaveSemDigito, int& digito)
{
    // Upper-cased first, so a lower-case letter weighs as its capital. With a length other than
    // 43, `digito` is left untouched.
    const QString chave = RemoverPrefixoChaveAcesso(chaveSemDigito).toUpper();
    if (chave.size() != 43)
        return false;
    // The weights of digitoModulo11 written from left to right: 4, 3, 2, then five runs of 9 to 2.
    // The two must stay equal, or generated keys would fail validation.
    static const QString pesos = QStringLiteral("4329876543298765432987654329876543298765432");
    int soma = 0;
    for (int i = 0; i < 43; ++i)
        soma += (chave[i].unicode() - 48) * (pesos[i].unicode() - 48);
    const int r = soma % 11;
    digito = (r == 0 || r == 1) ? 0 : 11 - r;
    return true;
}

bool ValidarChaveAcesso(const QString& chaveIn)
{
    const QString chave = RemoverPrefixoChaveAcesso(chaveIn);
    if (chave.size() != 44)
        return false;
    // Letters only in the CNPJ's first twelve places, and capitals only: the check digit of
    // "12abc…" is computed as if upper-cased, so without this a key the schema refuses would pass.
    for (qsizetype i = 0; i < 44; ++i) {
        const QChar c = chave[i];
        const bool digito = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool letra = c >= QLatin1Char('A') && c <= QLatin1Char('Z');
        if (!(digito || (letra && i >= 6 && i < 18)))
            return false;
    }
    int digito = -1;
    if (!CalcularDigitoChaveAcesso(chave.left(43), digito))
        return false;
    if (digito != chave[43].unicode() - 48)
        return false;
    bool ok = false;
    const int uf = chave.left(2).toInt(&ok);
    if (!ok || !ValidarCodigoUF(uf) || !ValidarAAMM(chave.mid(2, 4)))
        return false;
    const QString doc = ExtrairCNPJCPFChaveAcesso(chave);
    return doc.size() == 11 ? CPFValido(doc) : CNPJValido(doc);
}

QString FormatarChaveAcesso(const QString& chave)
{
    const QString s = RemoverPrefixoChaveAcesso(chave);
    QStringList grupos;
    for (qsizetype i = 0; i < s.size(); i += 4)
        grupos.append(s.mid(i, 4));
    return grupos.join(QLatin1Char(' '));
}

QString RemoverPrefixoChaveAcesso(const QString& texto)
{
    // The key starts at the first two adjacent ASCII digits: "NFe3524" gives "3524", and a lone
    // digit in the prefix is passed over. isDigit() also accepts digits of other scripts, hence
    // the test below 128. Text after the key is kept; a second call changes nothing.
    for (qsizetype i = 0; i + 1 < texto.size(); ++i)
        if (texto[i].isDigit() && texto[i + 1].isDigit() && texto[i].unicode() < 128 && texto[i + 1].unicode() < 128)
            return texto.mid(i);
    return {};
}

int ExtrairUFChaveAcesso(const QString& chave)
{
    return platform::intOrZero(RemoverPrefixoChaveAcesso(chave).left(2));
}

QString ExtrairModeloChaveAcesso(const QString& chave)
{
    return RemoverPrefixoChaveAcesso(chave).mid(20, 2);
}

int ExtrairSerieChaveAcesso(const QString& chave)
{
    const QString c = RemoverPrefixoChaveAcesso(chave);
    // Model 59 has a nine-place series, 22 to 30; the others have three places.
    return platform::intOrZero(c.mid(22, c.mid(20, 2) == QLatin1String("59") ? 9 : 3));
}

int ExtrairTipoEmissaoChaveAcesso(const QString& chave)
{
    const QString c = RemoverPrefixoChaveAcesso(chave);
    return c.mid(20, 2) == QLatin1String("59") ? 0 : platform::intOrZero(c.mid(34, 1));
}

int ExtrairCodigoNumericoChaveAcesso(const QString& chave)
{
    const QString c = RemoverPrefixoChaveAcesso(chave);
    bool ok = false;
    const int modelo = c.mid(20, 2).toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(c.mid(20, 2)));
    // The three cuts end at place 42, just before the check digit: six places for model 59, seven
    // where place 35 is left to the site digit of GerarChaveAcesso, else eight.
    if (modelo == 59)
        return platform::intOrZero(c.mid(37, 6));
    if (modelo == 62 || modelo == 66 || modelo == 99)
        return platform::intOrZero(c.mid(36, 7));
    return platform::intOrZero(c.mid(35, 8));
}

int ExtrairDigitoChaveAcesso(const QString& chave)
{
    const QString c = RemoverPrefixoChaveAcesso(chave);
    return c.isEmpty() ? 0 : platform::intOrZero(c.right(1));
}

QString ExtrairCNPJCPFChaveAcesso(const QString& chave)
{
    const QString c = RemoverPrefixoChaveAcesso(chave);
    const int modelo = platform::intOrZero(c.mid(20, 2));
    const int serie = ExtrairSerieChaveAcesso(c);
    const int tpEmis = ExtrairTipoEmissaoChaveAcesso(c);
    const int d = (c.size() > 29 && c[29].isDigit()) ? c[29].unicode() - 48 : 0;
    bool cpf = false;
    // Series, emission type or a digit of the number tells a CPF holder: for model 55, emission
    // type 1 with series 920 gives the CPF at places 9 to 19, with series 1 the 14 places from 6.
    switch (modelo) {
    case 55:
    case 65: cpf = (tpEmis == 3 && d == 2) || (tpEmis != 3 && serie >= 910 && serie <= 969); break;
    case 57: cpf = tpEmis == 3; break;
    case 58: cpf = serie >= 920 && serie <= 969; break;
    default: break;
    }
    return cpf ? c.mid(9, 11) : c.mid(6, 14);
}

void EsvaziarDispositivo(QIODevice& dispositivo)
{
    // Clearing the byte array does not move the buffer's position; without the seek the next write
    // would begin at the old place. A device of another kind is left as it is.
    if (auto* b = qobject_cast<QBuffer*>(&dispositivo)) {
        b->buffer().clear();
        b->seek(0);
    } else if (auto* f = qobject_cast<QFileDevice*>(&dispositivo)) {
        f->resize(0);
    }
}

bool XmlEstaAssinado(const QString& xml)
{
    // the signature closes its document: looked for from the end, the text never copied
    return xml.lastIndexOf(QLatin1String("<signature"), -1, Qt::CaseInsensitive) >= 0;
}

QString MontarElementoAssinatura(const QString& URI, bool AddX509Data, const QString& IdSignature,
                                 TSSLDgst Digest, const QString& IdSignatureValue, bool C14NExclusiva)
{
    using namespace xmldsig;
    const QString c14n = QString::fromLatin1(C14NExclusiva ? kExcC14N : kC14N);
    const char* metodo = Digest == TSSLDgst::dgstSHA256   ? kRsaSha256
                         : Digest == TSSLDgst::dgstSHA512 ? kRsaSha512
                                                          : kRsaSha1;
    const char* digest = Digest == TSSLDgst::dgstSHA256   ? kSha256
                         : Digest == TSSLDgst::dgstSHA512 ? kSha512
                                                          : kSha1;
    // IdSignature and IdSignatureValue are pasted right after a quote or a tag name, so each has
    // to bring its leading blank and the whole attribute. An empty URI gets no "#", which in
    // XML-DSig means the whole document. Digest, signature and certificate values are left empty
    // here.
    QString s = QStringLiteral("<Signature xmlns=\"") + QString::fromLatin1(kNamespace) + QLatin1Char('"') +
                IdSignature + QStringLiteral("><SignedInfo><CanonicalizationMethod Algorithm=\"") + c14n +
                QStringLiteral("\" /><SignatureMethod Algorithm=\"") + QString::fromLatin1(metodo) +
                QStringLiteral("\" /><Reference URI=\"") + (URI.isEmpty() ? QString() : QLatin1Char('#') + URI) +
                QStringLiteral("\"><Transforms><Transform Algorithm=\"") + QString::fromLatin1(kEnveloped) +
                QStringLiteral("\" /><Transform Algorithm=\"") + c14n +
                QStringLiteral("\" /></Transforms><DigestMethod Algorithm=\"") + QString::fromLatin1(digest) +
                QStringLiteral("\" /><DigestValue></DigestValue></Reference></SignedInfo><SignatureValue") +
                IdSignatureValue + QStringLiteral("></SignatureValue><KeyInfo>");
    if (AddX509Data)
        s += QStringLiteral("<X509Data><X509Certificate></X509Certificate></X509Data>");
    return s + QStringLiteral("</KeyInfo></Signature>");
}

QString ExtrairURIAssinatura(const QString& xml, const QString& docElement, const QString& IdAttrIn)
{
    const QString idAttr = IdAttrIn.isEmpty() ? QStringLiteral("Id") : IdAttrIn;
    qsizetype inicio = 0;
    if (!docElement.isEmpty()) {
        inicio = xml.indexOf(QLatin1Char('<') + docElement);
        if (inicio < 0)
            return {};
    }
    const qsizetype at = xml.indexOf(idAttr + QLatin1Char('='), inicio);
    if (at < 0)
        return {};
    const qsizetype q1 = xml.indexOf(QLatin1Char('"'), at);
    if (q1 < 0)
        throw ZADOdUVuDuriduvor(QStringLiteral("Não encontrei inicio do URI: aspas inicial"));
    const qsizetype q2 = xml.indexOf(QLatin1Char('"'), q1 + 1);
    if (q2 < 0)
        throw ZADOdUVuDuriduvor(QStringLiteral("Não encontrei inicio do URI: aspas final"));
    return xml.mid(q1 + 1, q2 - q1 - 1);
}

QString ExtrairGrupoComNamespace(const QString& xml, const QString& grupo, const QString& namespaceURI)
{
    QString declaracao;
    const qsizetype d1 = xml.indexOf(QLatin1String("<?"));
    if (d1 >= 0) {
        const qsizetype d2 = xml.indexOf(QLatin1String("?>"), d1);
        if (d2 >= 0)
            declaracao = xml.mid(d1, d2 - d1 + 2);
    }
    QString resultado;
    const QString comNs = QLatin1Char('<') + grupo + QStringLiteral(" xmlns");
    const QString fim = QStringLiteral("</") + grupo + QLatin1Char('>');
    // A group with xmlns right after its name is copied unchanged up to its closing tag; when that
    // tag is missing the result is empty and the pattern below is not tried.
    const qsizetype a = xml.indexOf(comNs);
    if (a >= 0) {
        const qsizetype b = xml.indexOf(fim, a);
        if (b >= 0)
            resultado = xml.mid(a, b - a) + fim;
    } else {
        // The first element named like the group, with or without a prefix, in any letter case.
        const QRegularExpression re(QStringLiteral("<(?:[A-Za-z_][\\w.-]*:)?%1(\\s[^>]*)?>(.*?)</(?:[A-Za-z_][\\w.-]*:)?%1>")
                                        .arg(QRegularExpression::escape(grupo)),
                                    QRegularExpression::CaseInsensitiveOption |
                                        QRegularExpression::DotMatchesEverythingOption);
        const auto m = re.match(xml);
        // Prefix and attributes of the found opening tag are dropped; the name is written as the
        // caller spells it.
        if (m.hasMatch())
            resultado = QLatin1Char('<') + grupo + QStringLiteral(" xmlns=\"") + namespaceURI +
                        QStringLiteral("\">") + m.captured(2) + fim;
    }
    if (!resultado.isEmpty())
        resultado.prepend(declaracao);
    return resultado;
}

QString CalcularHashCSRT(const QString& CSRT, const QString& chave)
{
    // The CSRT comes before the key; the 20 raw bytes of the SHA-1 become 28 Base64 characters.
    const QByteArray dados = ParaCodePage(CSRT + chave);
    return QString::fromLatin1(QCryptographicHash::hash(dados, QCryptographicHash::Sha1).toBase64());
}

QByteArray CompactarGzip(const QByteArray& dados)
{
    z_stream z{};
    // 16 added to the window bits makes zlib write a gzip header and trailer in place of its own.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EZUDaException(QStringLiteral("Erro ao compactar os dados"));
    // deflateBound gives the worst-case size, so one deflate call with Z_FINISH can end the stream
    // without an output loop.
    QByteArray saida(qsizetype(deflateBound(&z, uLong(dados.size()))) + 32, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
    z.avail_in = uInt(dados.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = uInt(saida.size());
    const int r = deflate(&z, Z_FINISH);
    saida.resize(qsizetype(z.total_out));
    // Freed before the result is tested, so that the exception does not leak zlib's state.
    deflateEnd(&z);
    if (r != Z_STREAM_END)
        throw EZUDaException(QStringLiteral("Erro ao compactar os dados"));
    return saida;
}

} // namespace kiv::fiscal
