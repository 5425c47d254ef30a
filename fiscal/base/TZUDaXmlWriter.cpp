/*
 * Turns typed field values into XML elements and collects complaints about bad data as alert lines
 * instead of raising them. AddNode converts its names and hands over to AddCampo, which lets
 * FormatarCampo produce the text and then builds the element. The CNPJ and CPF helpers go through
 * AddNode and add a check-digit verdict from the validator. All of them share one document, one
 * alert list and one options object, which is created on first use. Elements come back unattached,
 * so the caller appends them, and a null node means that the field is left out.
 */
#include "fiscal/base/TZUDaXmlWriter.h"

#include "fiscal/base/CampoXml_p.h"
#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/FiscalAuxiliar.h"
#include "fiscal/base/TSignature.h"
#include "fiscal/base/TZUDaValidador.h"
#include "fiscal/base/XmlTexto.h"
#include "platform/decimal/Decimal.h"

namespace kiv::fiscal {

using platform::Decimal;

namespace {

using detail::textoDoValor;
using detail::decimalDoValor;
using detail::dataHoraDoValor;
using detail::dataHoraZero;
using detail::casasDecimais;

// Keeps ASCII letters and digits only, so accented letters go along with the punctuation:
// "12.345.678/0001-95" becomes the 14 characters "12345678000195". Letters stay because a CNPJ may
// contain them.
QString letrasEDigitos(const QString& s)
{
    QString out;
    for (const QChar c : s)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            out.append(c);
    return out;
}

} // namespace

TZUDaXmlWriter::TZUDaXmlWriter() : FDocument(std::make_unique<XmlDocument>()) {}

TZUDaXmlWriter::~TZUDaXmlWriter() = default;

void TZUDaXmlWriter::Inicializar()
{
    // The test makes repeated calls harmless and keeps changes the caller has already made through
    // Opcoes().
    if (!FOpcoes)
        FOpcoes = CreateOptions();
}

XmlNode TZUDaXmlWriter::CreateElement(const QString& AName, const QString& ANamespace, const QString& APrefix)
{
    // The default prefix becomes part of the name itself ("ns" and "CNPJ" give "ns:CNPJ"), while
    // APrefix is handed on separately.
    const QString name = FPrefixoPadrao.isEmpty() ? AName : FPrefixoPadrao + QLatin1Char(':') + AName;
    return FDocument->createElement(name, ANamespace, APrefix);
}

void TZUDaXmlWriter::AdicionarAlerta(const QString& ID, const QString& TAG, const QString& Msg,
                                     const QString& Descricao)
{
    // called for every node: nothing is formatted unless there is something to report
    if (Msg.trimmed().isEmpty())
        return;
    // This method is public and may run before Inicializar, so without options it falls back on
    // the base class's default format.
    QString linha = FOpcoes ? FOpcoes->FormatoAlerta : TZUDaXmlWriterOptions().FormatoAlerta;
    // "%TAG%" needs its closing percent sign, so "%TAGNIVEL%" is not touched here and stays in the
    // line.
    linha.replace(QLatin1String("%TAG%"), TAG);
    linha.replace(QLatin1String("%ID%"), ID);
    linha.replace(QLatin1String("%MSG%"), Msg);
    linha.replace(QLatin1String("%DESCRICAO%"), Descricao.trimmed());
    FListaDeAlertas.append(linha);
}

XmlNode TZUDaXmlWriter::AddNode(TZUDaTipoCampo Tipo, const QString& IDIn, const QString& TAGIn, qint16 Min,
                                qint16 Max, qint16 Ocorrencia, const QVariant& Valor, const QString& Descricao,
                                bool ParseTextoXML, const QString& AtributoIn)
{
    // A negative Ocorrencia leaves the field out with no alert, before any name is converted.
    if (Ocorrencia < 0)
        return {};
    // The UTF-8 copies are temporaries that live until the call returns, so the views AddCampo
    // takes of them stay valid throughout.
    return AddCampo(Tipo, IDIn.trimmed().toUtf8(), TAGIn.trimmed().toUtf8(), Min, Max, Ocorrencia, Valor,
                    Descricao.toUtf8(), ParseTextoXML, AtributoIn.trimmed());
}

// Works in stages: the switch sets the text and the vazio flag, numbers are padded, lengths are
// checked against min and max, and the alert is given. Only then is the outcome chosen. The flag
// is separate from the text because a zero or a missing date can count as empty whatever the text
// holds.
TZUDaXmlWriter::CampoFormatado TZUDaXmlWriter::FormatarCampo(TZUDaTipoCampo Tipo, QUtf8StringView ID,
                                                             QUtf8StringView TAG, qint16 Min, qint16 Max,
                                                             qint16 Ocorrencia, const QVariant& Valor,
                                                             QUtf8StringView Descricao, bool ParseTextoXML)
{
    if (Ocorrencia < 0)
        return {CampoFormatado::Nada, {}};
    Inicializar();
    const TZUDaXmlWriterOptions& op = *FOpcoes;
    const auto alertar = [&](const QString& msg) {
        if (!msg.trimmed().isEmpty())
            AdicionarAlerta(QString::fromUtf8(ID), QString::fromUtf8(TAG), msg, QString::fromUtf8(Descricao));
    };
    using T = TZUDaTipoCampo;

    QString texto;
    bool vazio = false;
    // Working copies, because the decimal case widens both limits.
    int min = Min;
    int max = Max;
    const int casas = casasDecimais(Tipo);

    switch (Tipo) {
    case T::tcStr:
    case T::tcNumStr:
        texto = textoDoValor(Valor).trimmed();
        vazio = texto.isEmpty();
        break;
    case T::tcStrOrig:
        // Not trimmed, unlike tcStr: a value made only of spaces counts as filled here.
        texto = textoDoValor(Valor);
        vazio = texto.isEmpty();
        break;
    case T::tcEsp:
        texto = Valor.isNull() ? QString() : textoDoValor(Valor).trimmed();
        // The alert does not stop the field; the text is still written as given.
        if (!SomenteDigitos(texto))
            alertar(QStringLiteral("Conteúdo inválido"));
        vazio = texto.isEmpty();
        break;
    case T::tcInt:
    case T::tcInt64: {
        bool ok = false;
        // an int as most callers pass it: its digits, with no detour through text
        if (Valor.typeId() == QMetaType::Int) {
            texto = QString::number(Valor.toInt());
            // A zero is dropped only when the field is optional. With Ocorrencia 1 it is a real
            // value and is written as "0".
            vazio = texto == QLatin1String("0") && Ocorrencia == 0;
            break;
        }
        const QString t = textoDoValor(Valor).trimmed();
        if (Tipo == T::tcInt) {
            // Text that is not a number, or that overflows the type, becomes "0" and then follows
            // the zero rule below.
            const int v = t.toInt(&ok);
            texto = ok ? QString::number(v) : QStringLiteral("0");
        } else {
            const qint64 v = t.toLongLong(&ok);
            texto = ok ? QString::number(v) : QStringLiteral("0");
        }
        vazio = texto == QLatin1String("0") && Ocorrencia == 0;
        break;
    }
    case T::tcDe1: case T::tcDe2: case T::tcDe3: case T::tcDe4: case T::tcDe5:
    case T::tcDe6: case T::tcDe7: case T::tcDe8: case T::tcDe10: {
        const std::optional<Decimal> d = decimalDoValor(Valor);
        if (!d) {
            texto = QStringLiteral("0.00");
            vazio = Ocorrencia == 0;
        } else {
            // With SuprimirDecimais only whole values lose their decimals: at two places 5.00
            // gives "5", but 5.50 stays "5.50".
            if (op.SuprimirDecimais && *d == d->truncate(0))
                texto = d->toFixed(0, op.DecimalChar, platform::RoundingMode::HalfUp);
            else
                texto = d->toFixed(casas, op.DecimalChar, platform::RoundingMode::HalfUp);
            vazio = d->isZero() && Ocorrencia == 0;
        }
        // Callers count Min and Max without the decimal separator, so both grow by one: with Max
        // 5, "123.45" has six characters and still fits.
        if (!op.SuprimirDecimais) {
            ++min;
            ++max;
        }
        break;
    }
    case T::tcDat:
    case T::tcDatCFe:
    case T::tcDatHor:
    case T::tcDatHorCFe:
    case T::tcDatVcto:
    case T::tcDatUSA:
    case T::tcDatBol: {
        const QDateTime dt = dataHoraDoValor(Valor);
        // A zero date leaves the text empty, so no placeholder date reaches the XML.
        vazio = dataHoraZero(dt);
        if (!vazio) {
            const char* fmt = "yyyy-MM-dd";
            switch (Tipo) {
            case T::tcDatCFe: fmt = "yyyyMMdd"; break;
            case T::tcDatHor: fmt = "yyyy-MM-ddTHH:mm:ss"; break;
            case T::tcDatHorCFe: fmt = "yyyyMMddHHmmss"; break;
            case T::tcDatVcto: fmt = "dd/MM/yyyy"; break;
            case T::tcDatUSA: fmt = "MM/dd/yyyy"; break;
            case T::tcDatBol: fmt = "ddMMyyyy"; break;
            default: break;
            }
            texto = dt.toString(QLatin1String(fmt));
        }
        break;
    }
    case T::tcHor:
    case T::tcHorCFe: {
        const QDateTime dt = dataHoraDoValor(Valor);
        // An invalid value is read as midnight, and midnight counts as empty, so the text 00:00:00
        // is not written.
        const QTime t = dt.isValid() ? dt.time() : QTime(0, 0);
        vazio = t == QTime(0, 0);
        if (!vazio)
            texto = t.toString(Tipo == T::tcHor ? QStringLiteral("HH:mm:ss") : QStringLiteral("HHmmss"));
        break;
    }
    case T::tcBool:
    case T::tcBoolStr:
        texto = Valor.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        // False is a value, not an absence, so it is written even when the field is optional.
        vazio = false;
        break;
    }

    // Numeric text is filled with leading zeros, so "7" with Min 3 gives "007". The vazio flag was
    // set earlier and does not change, so an empty tcNumStr padded to zeros is still treated as
    // empty.
    if ((Tipo == T::tcInt || Tipo == T::tcInt64 || Tipo == T::tcNumStr || casas > 0) && texto.size() < min)
        texto = texto.rightJustified(min, QLatin1Char('0'));

    QString msg;
    // Min 0 lets a mandatory field be empty without an alert; AddNodeCNPJ relies on this.
    if (Ocorrencia == 1 && vazio && min > 0)
        msg = QStringLiteral("Nenhum valor informado");
    if (msg.isEmpty() && texto.size() < min && texto.size() > 1)
        msg = QStringLiteral("Tamanho menor que o mínimo permitido");
    if (texto.size() > max)
        msg = QStringLiteral("Tamanho maior que o máximo permitido");
    // The brackets show the value as the caller passed it, before padding or rounding, so it can
    // be found in the source data.
    if (!msg.isEmpty() && !msg.contains(QLatin1String("Nenhum valor informado")) && !vazio)
        msg += QStringLiteral(" [") + textoDoValor(Valor) + QLatin1Char(']');
    alertar(msg);

    // Comes after the alert on purpose: in validation-only mode the alerts are gathered but no
    // element is produced.
    if (op.SomenteValidar)
        return {CampoFormatado::Nada, {}};
    // A mandatory field keeps its place as an empty element, while an optional one disappears.
    if (Ocorrencia == 1 && vazio)
        return {CampoFormatado::Vazio, {}};
    if (vazio)
        return {CampoFormatado::Nada, {}};
    // Runs after the length checks, so changes made to the text here do not count towards Min and
    // Max.
    if (ParseTextoXML)
        texto = NormalizarConteudoXml(texto, op.RetirarAcentos, op.RetirarEspacos, true, op.QuebraLinha);
    return {CampoFormatado::ComTexto, texto};
}

XmlNode TZUDaXmlWriter::AddCampo(TZUDaTipoCampo Tipo, QUtf8StringView ID, QUtf8StringView TAG, qint16 Min,
                                 qint16 Max, qint16 Ocorrencia, const QVariant& Valor, QUtf8StringView Descricao,
                                 bool ParseTextoXML, QStringView Atributo)
{
    const CampoFormatado campo = FormatarCampo(Tipo, ID, TAG, Min, Max, Ocorrencia, Valor, Descricao, ParseTextoXML);
    if (campo.saida == CampoFormatado::Nada)
        return {};
    // Without a prefix the virtual CreateElement is bypassed, so an override of it takes effect
    // for fields only when a prefix is set.
    XmlNode node = FPrefixoPadrao.isEmpty() ? FDocument->createElement(QByteArrayView(TAG.data(), TAG.size()))
                                            : CreateElement(QString::fromUtf8(TAG));
    // An empty element gets no attribute either.
    if (campo.saida == CampoFormatado::Vazio)
        return node;
    node.setText(campo.texto);
    if (!Atributo.isEmpty()) {
        // Splits at the first "=", so the value may contain more of them: "a=b=c" gives attribute
        // a with value "b=c".
        const qsizetype eq = Atributo.indexOf(QLatin1Char('='));
        // No caller passes an attribute without "="; such text names an empty attribute.
        const QString name = (eq >= 0 ? Atributo.left(eq) : Atributo).trimmed().toString();
        const QString value = eq >= 0 ? Atributo.mid(eq + 1).trimmed().toString() : QString();
        if (!name.isEmpty())
            node.setAttribute(name, value);
    }
    return node;
}

// The length decides the tag: 1 to 11 characters make a CPF, while an empty number or a longer one
// makes a CNPJ. An invalid number still yields its element, with an alert beside it.
XmlNode TZUDaXmlWriter::AddNodeCNPJCPF(const QString& IDCNPJ, const QString& IDCPF, const QString& CNPJCPF,
                                       bool Obrigatorio, bool PreencherZeros)
{
    QString numero = letrasEDigitos(CNPJCPF.trimmed());
    const qint16 ocorrencia = Obrigatorio ? 1 : 0;
    XmlNode node;
    qsizetype len = numero.size();
    if (len >= 1 && len <= 11) {
        // Restores leading zeros lost when the number was stored as an integer: "191" becomes
        // "00000000191".
        if (PreencherZeros && len != 11)
            numero = numero.rightJustified(11, QLatin1Char('0'), true);
        node = AddNode(TZUDaTipoCampo::tcStr, IDCPF, QStringLiteral("CPF"), 0, 11, ocorrencia, numero);
        if (!ValidarCPF(numero).isEmpty())
            AdicionarAlerta(IDCPF, QStringLiteral("CPF"), QStringLiteral("Conteúdo inválido"), QStringLiteral("CPF"));
    } else {
        // An empty optional number is not padded, otherwise fourteen zeros would be written as if
        // they were a value. The last argument of rightJustified cuts longer input to its first 14
        // characters.
        if (PreencherZeros && len != 14 && (Obrigatorio || len > 0))
            numero = numero.rightJustified(14, QLatin1Char('0'), true);
        node = AddNode(TZUDaTipoCampo::tcStr, IDCNPJ, QStringLiteral("CNPJ"), 0, 14, ocorrencia, numero);
        if (!numero.isEmpty() && !ValidarCNPJ(numero).isEmpty())
            AdicionarAlerta(IDCNPJ, QStringLiteral("CNPJ"), QStringLiteral("Conteúdo inválido"),
                            QStringLiteral("CNPJ"));
    }
    // Measured again because padding may have changed the length. Without padding, an 8-digit
    // number gets this alert as well as the one for a failed check.
    len = numero.size();
    if (len != 0 && len != 11 && len != 14)
        AdicionarAlerta(IDCNPJ + QLatin1Char('-') + IDCPF, QStringLiteral("CNPJ-CPF"),
                        QStringLiteral("Conteúdo inválido"), QStringLiteral("CNPJ/CPF"));
    return node;
}

XmlNode TZUDaXmlWriter::AddNodeCNPJ(const QString& ID, const QString& CNPJ, int cPais, bool Obrigatorio)
{
    // For any cPais but 1058 the number is ignored and an empty CNPJ element is written. Min 0,
    // Max 0 and Ocorrencia 1 together produce that with no alert.
    if (cPais != 1058)
        return AddNode(TZUDaTipoCampo::tcStr, ID, QStringLiteral("CNPJ"), 0, 0, 1, QString());
    // Upper case is applied before both writing and checking, so "12.abc.345/01de-35" is handled
    // as "12ABC34501DE35".
    const QString numero = letrasEDigitos(CNPJ.trimmed()).toUpper();
    XmlNode node = AddNode(TZUDaTipoCampo::tcStr, ID, QStringLiteral("CNPJ"), 14, 14, Obrigatorio ? 1 : 0, numero,
                           QStringLiteral("CNPJ(MF)"));
    if (!ValidarCNPJ(numero).isEmpty())
        AdicionarAlerta(ID, QStringLiteral("CNPJ"), QStringLiteral("Conteúdo inválido"), QStringLiteral("CNPJ(MF)"));
    return node;
}

// Only lays out a signature already computed: digest, signature value and certificate are copied
// from the argument. The order of the children is fixed by the XML Signature schema and must not
// change. Elements are created directly on the document, so the default prefix never reaches their
// names.
XmlNode TZUDaXmlWriter::GerarSignature(const TSignature& signature)
{
    using namespace xmldsig;
    const auto algo = [this](const QString& name, const char* algorithm) {
        XmlNode n = FDocument->createElement(name);
        n.setAttribute(QStringLiteral("Algorithm"), QString::fromLatin1(algorithm));
        return n;
    };
    const auto valor = [this](const QString& name, const QString& value) {
        XmlNode n = FDocument->createElement(name);
        n.setText(value);
        return n;
    };
    XmlNode sig = FDocument->createElement(QStringLiteral("Signature"), QString::fromLatin1(kNamespace));
    XmlNode info = FDocument->createElement(QStringLiteral("SignedInfo"));
    info.appendChild(algo(QStringLiteral("CanonicalizationMethod"), kC14N));
    info.appendChild(algo(QStringLiteral("SignatureMethod"), kRsaSha1));
    XmlNode ref = FDocument->createElement(QStringLiteral("Reference"));
    ref.setAttribute(QStringLiteral("URI"), signature.URI);
    XmlNode transforms = FDocument->createElement(QStringLiteral("Transforms"));
    // The enveloped transform must precede canonicalization: it removes the Signature element from
    // the data being digested, and a verifier applies the transforms in the order listed.
    transforms.appendChild(algo(QStringLiteral("Transform"), kEnveloped));
    transforms.appendChild(algo(QStringLiteral("Transform"), kC14N));
    ref.appendChild(transforms);
    ref.appendChild(algo(QStringLiteral("DigestMethod"), kSha1));
    ref.appendChild(valor(QStringLiteral("DigestValue"), signature.DigestValue));
    info.appendChild(ref);
    sig.appendChild(info);
    sig.appendChild(valor(QStringLiteral("SignatureValue"), signature.SignatureValue));
    XmlNode keyInfo = FDocument->createElement(QStringLiteral("KeyInfo"));
    XmlNode data = FDocument->createElement(QStringLiteral("X509Data"));
    data.appendChild(valor(QStringLiteral("X509Certificate"), signature.X509Certificate));
    keyInfo.appendChild(data);
    sig.appendChild(keyInfo);
    return sig;
}

} // namespace kiv::fiscal
