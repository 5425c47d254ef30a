/*
 * Builds a JSON object as an ordered list of keys and ready-made JSON fragments. Each Add overload
 * encodes its value at once and hands it to bruto, which replaces or appends the pair, and toJson
 * joins the pairs without looking into them.
 */
#include "TBoletoWSJsonObjeto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

namespace kiv::finance::boleto {

QByteArray TBoletoWSJsonObjeto::Texto(const QString& texto)
{
    const QByteArray a = QJsonDocument(QJsonArray{texto}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
}

TBoletoWSJsonObjeto& TBoletoWSJsonObjeto::bruto(const QString& chave, const QByteArray& json)
{
    // A linear search instead of a map, because the list itself is what preserves the order of
    // insertion.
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

TBoletoWSJsonObjeto& TBoletoWSJsonObjeto::Add(const QString& chave, const platform::Decimal& valor)
{
    QString t = valor.toString(QLatin1Char('.'));
    // Zeros are trimmed only after a decimal point, otherwise 100 would shrink to 1. 150.50
    // becomes 150.5, and 100.00 becomes "100." and then 100.
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    // A negative zero such as -0.00 is trimmed to "-0" and written as plain 0.
    if (t.isEmpty() || t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return bruto(chave, t.toLatin1());
}

TBoletoWSJsonObjeto& TBoletoWSJsonObjeto::AddDouble(const QString& chave, double valor)
{
    // The fewest digits that read back as the same double, so 0.1 is written 0.1.
    return bruto(chave, QByteArray::number(valor, 'g', QLocale::FloatingPointShortest));
}

TBoletoWSJsonObjeto& TBoletoWSJsonObjeto::Add(const QString& chave, const TBoletoWSJsonObjeto& objeto) { return bruto(chave, objeto.toJson()); }

TBoletoWSJsonObjeto& TBoletoWSJsonObjeto::Add(const QString& chave, const QStringList& textos)
{
    QByteArray a = "[";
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
    // With no pairs the result is {}.
    QByteArray a = "{";
    for (const auto& [chave, valor] : m_pares) {
        if (a.size() > 1)
            a += ',';
        a += Texto(chave) + ':' + valor;
    }
    return a + '}';
}

} // namespace kiv::finance::boleto
