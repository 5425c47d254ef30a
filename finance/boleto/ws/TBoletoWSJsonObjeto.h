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

class TBoletoWSJsonObjeto {
public:
    TBoletoWSJsonObjeto& Add(const QString& chave, const QString& texto);
    TBoletoWSJsonObjeto& Add(const QString& chave, const char* texto) { return Add(chave, QString::fromUtf8(texto)); }
    TBoletoWSJsonObjeto& Add(const QString& chave, qint64 numero);
    TBoletoWSJsonObjeto& Add(const QString& chave, int numero) { return Add(chave, qint64(numero)); }
    TBoletoWSJsonObjeto& Add(const QString& chave, bool valor);
    // The shortest decimal text: 150.50 is written 150.5.
    TBoletoWSJsonObjeto& Add(const QString& chave, const platform::Decimal& valor);
    TBoletoWSJsonObjeto& AddDouble(const QString& chave, double valor);
    TBoletoWSJsonObjeto& Add(const QString& chave, const TBoletoWSJsonObjeto& objeto);
    TBoletoWSJsonObjeto& Add(const QString& chave, const QStringList& textos);
    TBoletoWSJsonObjeto& Add(const QString& chave, const QList<TBoletoWSJsonObjeto>& objetos);

    [[nodiscard]] bool isEmpty() const { return m_pares.isEmpty(); }
    [[nodiscard]] QByteArray toJson() const;
    [[nodiscard]] QString toString() const { return QString::fromUtf8(toJson()); }

    // One JSON string, quoted and escaped.
    [[nodiscard]] static QByteArray Texto(const QString& texto);

private:
    TBoletoWSJsonObjeto& bruto(const QString& chave, const QByteArray& json);
    QList<QPair<QString, QByteArray>> m_pares;
};

} // namespace kiv::finance::boleto
