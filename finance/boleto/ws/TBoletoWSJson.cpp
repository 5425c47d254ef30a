#include "TBoletoWSJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

namespace kiv::finance::boleto {

QByteArray TBoletoWSJson::Texto(const QString& texto)
{
    const QByteArray a = QJsonDocument(QJsonArray{texto}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
}

TBoletoWSJson& TBoletoWSJson::bruto(const QString& chave, const QByteArray& json)
{
    for (auto& par : m_pares)
        if (par.first == chave) {
            par.second = json;
            return *this;
        }
    m_pares.append({chave, json});
    return *this;
}

TBoletoWSJson& TBoletoWSJson::Add(const QString& chave, const QString& texto) { return bruto(chave, Texto(texto)); }

TBoletoWSJson& TBoletoWSJson::Add(const QString& chave, qint64 numero) { return bruto(chave, QByteArray::number(numero)); }

TBoletoWSJson& TBoletoWSJson::Add(const QString& chave, bool valor)
{
    return bruto(chave, valor ? QByteArrayLiteral("true") : QByteArrayLiteral("false"));
}

TBoletoWSJson& TBoletoWSJson::Add(const QString& chave, const platform::Decimal& valor)
{
    QString t = valor.toString(QLatin1Char('.'));
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    if (t.isEmpty() || t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return bruto(chave, t.toLatin1());
}

TBoletoWSJson& TBoletoWSJson::AddDouble(const QString& chave, double valor)
{
    return bruto(chave, QByteArray::number(valor, 'g', QLocale::FloatingPointShortest));
}

TBoletoWSJson& TBoletoWSJson::Add(const QString& chave, const TBoletoWSJson& objeto) { return bruto(chave, objeto.toJson()); }

TBoletoWSJson& TBoletoWSJson::Add(const QString& chave, const QStringList& textos)
{
    QByteArray a = "[";
    for (const QString& t : textos)
        a += (a.size() > 1 ? "," : "") + Texto(t);
    return bruto(chave, a + ']');
}

TBoletoWSJson& TBoletoWSJson::Add(const QString& chave, const QList<TBoletoWSJson>& objetos)
{
    QByteArray a = "[";
    for (const TBoletoWSJson& o : objetos)
        a += (a.size() > 1 ? "," : "") + o.toJson();
    return bruto(chave, a + ']');
}

QByteArray TBoletoWSJson::toJson() const
{
    QByteArray a = "{";
    for (const auto& [chave, valor] : m_pares) {
        if (a.size() > 1)
            a += ',';
        a += Texto(chave) + ':' + valor;
    }
    return a + '}';
}

} // namespace kiv::finance::boleto
