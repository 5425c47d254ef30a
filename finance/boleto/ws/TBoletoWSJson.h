#pragma once

// A JSON object whose pairs keep the order in which they were added (the banks compare bodies
// key by key in their examples and some reject reordered ones); a key set twice keeps its first
// place and takes the later value. Amounts are written from their decimal value, never through
// a binary float.

#include "platform/decimal/Decimal.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kiv::finance::boleto {

class TBoletoWSJson {
public:
    TBoletoWSJson& Add(const QString& chave, const QString& texto);
    TBoletoWSJson& Add(const QString& chave, const char* texto) { return Add(chave, QString::fromUtf8(texto)); }
    TBoletoWSJson& Add(const QString& chave, qint64 numero);
    TBoletoWSJson& Add(const QString& chave, int numero) { return Add(chave, qint64(numero)); }
    TBoletoWSJson& Add(const QString& chave, bool valor);
    // The shortest decimal text: 150.50 is written 150.5.
    TBoletoWSJson& Add(const QString& chave, const platform::Decimal& valor);
    TBoletoWSJson& AddDouble(const QString& chave, double valor);
    TBoletoWSJson& Add(const QString& chave, const TBoletoWSJson& objeto);
    TBoletoWSJson& Add(const QString& chave, const QStringList& textos);
    TBoletoWSJson& Add(const QString& chave, const QList<TBoletoWSJson>& objetos);

    [[nodiscard]] bool isEmpty() const { return m_pares.isEmpty(); }
    [[nodiscard]] QByteArray toJson() const;
    [[nodiscard]] QString toString() const { return QString::fromUtf8(toJson()); }

    // One JSON string, quoted and escaped.
    [[nodiscard]] static QByteArray Texto(const QString& texto);

private:
    TBoletoWSJson& bruto(const QString& chave, const QByteArray& json);
    QList<QPair<QString, QByteArray>> m_pares;
};

} // namespace kiv::finance::boleto
