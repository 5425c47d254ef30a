/*
 * Writes JSON bodies for the banks and reads their replies by two routes: TBoletoWSJsonObjeto with
 * Qt's JSON values, and the wsjson functions with nlohmann's ordered_json. The builder holds each
 * value as finished JSON text, so toJson only joins the pairs. The wsjson readers fetch through
 * Membro, which gives a null value for whatever is absent, and then choose the conversion by the
 * type they find. For list replies, RetornosDaLista asks RegistroDaLista for the record of each
 * element.
 */
#include "TBoletoWSJson.h"

#include "BoletoWSTipos.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "platform/text/Digits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <cmath>

namespace kiv::finance::boleto {

using platform::Decimal;

QByteArray TBoletoWSJsonObjeto::Texto(const QString& texto)
{
    // Qt escapes the text as the sole element of an array, and the brackets are then cut off:
    // ["ab"] has 6 bytes, and the 4 from position 1 are "ab" with its quotes.
    const QByteArray a = QJsonDocument(QJsonArray{texto}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
}

// The value must already be valid JSON, since toJson copies it unchecked. Replacing in place keeps
// the order: a, b, then a again is still written a, b.
TBoletoWSJsonObjeto& TBoletoWSJsonObjeto::bruto(const QString& chave, const QByteArray& json)
{
    for (auto& par : m_pares)
        if (par.first == chave) {
            par.second = json;
            return *this;
        }
    m_pares.append({chave, json});
    return *this;
}

TBoletoWSJsonObjeto& TBoletoWSJsonObjeto::Add(const QString& chave, const QString& texto) { return bruto(chave, Texto(texto)); }

TBoletoWSJsonObjeto& TBoletoWSJsonObjeto::Add(const QString& chave, qint64 numero) { return bruto(chave, QByteArray::number(numero)); }

TBoletoWSJsonObjeto& TBoletoWSJsonObjeto::Add(const QString& chave, bool valor)
{
    return bruto(chave, valor ? QByteArrayLiteral("true") : QByteArrayLiteral("false"));
}

TBoletoWSJsonObjeto& TBoletoWSJsonObjeto::Add(const QString& chave, const Decimal& valor)
{
    return bruto(chave, valor.normalized().toString().toLatin1());
}

TBoletoWSJsonObjeto& TBoletoWSJsonObjeto::AddDouble(const QString& chave, double valor)
{
    return bruto(chave, QByteArray::number(valor, 'g', QLocale::FloatingPointShortest));
}

// The nested object is serialized now, so changes made to it afterwards do not reach this one.
TBoletoWSJsonObjeto& TBoletoWSJsonObjeto::Add(const QString& chave, const TBoletoWSJsonObjeto& objeto) { return bruto(chave, objeto.toJson()); }

TBoletoWSJsonObjeto& TBoletoWSJsonObjeto::Add(const QString& chave, const QStringList& textos)
{
    QByteArray a = "[";
    // A length above 1 means something already follows the bracket, so a comma is due; an empty
    // list is written [].
    for (const QString& t : textos)
        a += (a.size() > 1 ? "," : "") + Texto(t);
    return bruto(chave, a + ']');
}

TBoletoWSJsonObjeto& TBoletoWSJsonObjeto::Add(const QString& chave, const QList<TBoletoWSJsonObjeto>& objetos)
{
    QByteArray a = "[";
    for (const TBoletoWSJsonObjeto& o : objetos)
        a += (a.size() > 1 ? "," : "") + o.toJson();
    return bruto(chave, a + ']');
}

QByteArray TBoletoWSJsonObjeto::toJson() const
{
    QByteArray a = "{";
    for (const auto& [chave, valor] : m_pares) {
        if (a.size() > 1)
            a += ',';
        a += Texto(chave) + ':' + valor;
    }
    return a + '}';
}

Decimal ValorJson(const QJsonValue& valor)
{
    // Rounding to four places removes the binary noise of a double. Text that does not parse gives
    // the default Decimal.
    if (valor.isDouble())
        return Decimal::fromDouble(valor.toDouble()).round(4);
    const auto d = Decimal::tryParse(valor.toString().trimmed());
    return d ? d->round(4) : Decimal();
}

QString TextoJson(const QJsonValue& valor)
{
    if (valor.isDouble())
        return Decimal::fromDouble(valor.toDouble()).normalized().toString();
    return valor.toString();
}

// On failure the caller's object is left untouched; valid JSON whose top level is an array also
// fails.
bool LerObjetoJson(const QString& texto, QJsonObject& objeto)
{
    QJsonParseError erro{};
    const QJsonDocument d = QJsonDocument::fromJson(texto.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError || !d.isObject())
        return false;
    objeto = d.object();
    return true;
}

QDate DataAnoMesDia(const QString& texto)
{
    if (texto.size() < 10)
        return {};
    // The separators are not checked. "2024-05-31T10:00" gives 31 May 2024, while "31/05/2024"
    // gives year 0 and month 0, hence an invalid date.
    return QDate(texto.mid(0, 4).toInt(), texto.mid(5, 2).toInt(), texto.mid(8, 2).toInt());
}

// Each call with a nonzero index creates another record, so call it once per title.
TZUDaBoletoRetornoWS& RegistroDaLista(TZUDaBoleto& boleto, TZUDaBoletoRetornoWS& primeiro, qsizetype i)
{
    if (i == 0)
        return primeiro;
    TZUDaBoletoRetornoWS& r = boleto.CriarRetornoWebNaLista();
    r.HTTPResultCode = primeiro.HTTPResultCode;
    r.JSONEnvio = primeiro.JSONEnvio;
    return r;
}

} // namespace kiv::finance::boleto

namespace kiv::finance::boleto::wsjson {

using platform::Decimal;

J numero(const Decimal& valor)
{
    const Decimal d = valor.normalized();
    // Whole amounts go out as integers because nlohmann writes the double 100 as 100.0; 10.50
    // normalizes to scale 1 and is written 10.5.
    if (d.scale() <= 0)
        return d.toInt64();
    return d.toDouble();
}

// Compact output with accented letters kept as UTF-8. The replace handler substitutes invalid
// bytes, where the default one would throw.
QString Gravar(const J& j) { return QString::fromStdString(j.dump(-1, ' ', false, J::error_handler_t::replace)); }

J Ler(const QString& texto)
{
    try {
        return J::parse(texto.toStdString());
    } catch (const J::exception& e) {
        throw EZUDaBoletoWSException(QStringLiteral("Resposta não é um JSON válido: ") + QString::fromUtf8(e.what()));
    }
}

const J& Membro(const J& o, const char* nome)
{
    // Static, so the reference stays valid after return and lookups can be nested. A member that
    // is found is a reference into the given object, which must outlive it.
    static const J nulo;
    if (!o.is_object())
        return nulo;
    const auto it = o.find(nome);
    return it == o.end() ? nulo : *it;
}

QString Texto(const J& o, const char* nome)
{
    const J& v = Membro(o, nome);
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    // Integers are tested first because is_number is also true for them, and a double could lose
    // digits of a long identifier.
    if (v.is_number_integer())
        return QString::number(v.get<qint64>());
    if (v.is_number())
        return QString::number(v.get<double>(), 'g', 17);
    if (v.is_boolean())
        return v.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

double Real(const J& o, const char* nome)
{
    const J& v = Membro(o, nome);
    if (v.is_number())
        return v.get<double>();
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>()).toDouble();
    return 0;
}

qint64 Inteiro(const J& o, const char* nome)
{
    const J& v = Membro(o, nome);
    if (v.is_number_integer())
        return v.get<qint64>();
    // A fraction is cut toward zero, 12.9 to 12. Text must be a whole number: "12.9" does not
    // convert and reads as 0.
    if (v.is_number())
        return static_cast<qint64>(v.get<double>());
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>()).toLongLong();
    return 0;
}

bool Logico(const J& o, const char* nome)
{
    const J& v = Membro(o, nome);
    if (v.is_boolean())
        return v.get<bool>();
    // Text counts as true only when it spells "true", in any case; the number 1 reads as false.
    return v.is_string() && QString::fromStdString(v.get<std::string>()).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

Decimal Dinheiro(const J& o, const char* nome)
{
    const J& v = Membro(o, nome);
    // Integers skip the double, so large whole amounts stay exact; a fraction such as 1.23456
    // becomes 1.2346.
    if (v.is_number_integer())
        return Decimal(static_cast<std::int64_t>(v.get<qint64>()));
    if (v.is_number())
        return Decimal::fromDouble(v.get<double>(), 4);
    if (v.is_string()) {
        const auto d = Decimal::tryParse(QString::fromStdString(v.get<std::string>()), QLatin1Char('.'));
        return d ? d->round(4) : Decimal();
    }
    return {};
}

QString Digitos(const QString& s) { return platform::digitsOf(s); }

QString MaiusculasAZ(const QString& s)
{
    QString r = s;
    // Limited to ASCII letters, so "ação" becomes "AçãO".
    for (QChar& c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = c.toUpper();
    return r;
}

QString Data(const QDate& d, const QString& mascara) { return (d.isNull() ? QDate(1899, 12, 30) : d).toString(mascara); }

void RejeicoesSemCorpo(TZUDaBoletoRetornoWS& r, int status, const QString& versao503, const QString& ocorrencia503)
{
    if (status == 404) {
        TZUDaBoletoRejeicao& j = r.CriarRejeicaoLista();
        j.Codigo = QStringLiteral("404");
        j.Mensagem = QStringLiteral("NÃO ENCONTRADO. O servidor não conseguiu encontrar o recurso solicitado.");
    } else if (status == 503) {
        TZUDaBoletoRejeicao& j = r.CriarRejeicaoLista();
        j.Codigo = QStringLiteral("503");
        j.Versao = versao503;
        j.Mensagem = QStringLiteral("SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no "
                                    "momento. Tente mais tarde.");
        j.Ocorrencia = ocorrencia503;
    }
}

TZUDaBoletoRetornoWS& RetornosDaLista::Proximo()
{
    // The flag is saved before it is set, so only the first call passes 0. RegistroDaLista tests
    // only for zero, so 1 serves for every later element. Use one instance per reply.
    const bool primeiro = !m_usado;
    m_usado = true;
    return RegistroDaLista(m_boleto, m_primeiro, primeiro ? 0 : 1);
}

} // namespace kiv::finance::boleto::wsjson
