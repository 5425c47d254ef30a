#pragma once

// JSON of the REST bank clients: bodies keep their keys in the order written, and replies are
// read leniently (a missing key, or a key of a missing object, reads as empty, zero or false).
// Also the pieces of a reply that their readers fill alike.

#include "platform/decimal/Decimal.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kiv::finance::boleto {
class TZUDaBoleto;
class TZUDaBoletoRetornoWS;

// A JSON object whose pairs keep the order in which they were added (the banks compare bodies
// key by key in their examples and some reject reordered ones); a key set twice keeps its first
// place and takes the later value. Amounts are written from their decimal value, never through
// a binary float.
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

// An amount read from a reply (a JSON number or a text), to four places.
[[nodiscard]] platform::Decimal ValorJson(const QJsonValue& valor);
// A member that may come as a number or as a text, as text.
[[nodiscard]] QString TextoJson(const QJsonValue& valor);

// A reply that must be one JSON object; false when it is not.
[[nodiscard]] bool LerObjetoJson(const QString& texto, QJsonObject& objeto);
// Year, month and day at their places in "YYYY-MM-DD..." (no other date order is guessed);
// an invalid date when they do not make one.
[[nodiscard]] QDate DataAnoMesDia(const QString& texto);

// "YYYY-MM-DD"; empty for an invalid date.
[[nodiscard]] inline QString DataISO(const QDate& d) { return d.toString(Qt::ISODate); }

// The record of the i-th title of a list reply: the first record for the first, a new one in the
// component's list, with the first one's status and request, for each further title.
[[nodiscard]] TZUDaBoletoRetornoWS& RegistroDaLista(TZUDaBoleto& boleto, TZUDaBoletoRetornoWS& primeiro, qsizetype i);

} // namespace kiv::finance::boleto

namespace kiv::finance::boleto::wsjson {

using J = nlohmann::ordered_json;

[[nodiscard]] inline J texto(const QString& s) { return s.toStdString(); }
// An amount as a JSON number equal to it ("100", "10.5").
[[nodiscard]] J numero(const platform::Decimal& valor);
[[nodiscard]] QString Gravar(const J& j);
// Raises EZUDaBoletoWSException when the text is not JSON.
[[nodiscard]] J Ler(const QString& texto);

// The member, or a null value when absent or when `o` is no object.
[[nodiscard]] const J& Membro(const J& o, const char* nome);
// Text of a member; a number reads as its shortest decimal text.
[[nodiscard]] QString Texto(const J& o, const char* nome);
[[nodiscard]] double Real(const J& o, const char* nome);
[[nodiscard]] qint64 Inteiro(const J& o, const char* nome);
[[nodiscard]] bool Logico(const J& o, const char* nome);
// A reply amount kept with four places, the nearest value taken.
[[nodiscard]] platform::Decimal Dinheiro(const J& o, const char* nome);

[[nodiscard]] QString Digitos(const QString& s);
// The letters a to z upper-cased; any other character kept.
[[nodiscard]] QString MaiusculasAZ(const QString& s);
// A null date is written as the date type's zero, 1899-12-30.
[[nodiscard]] QString Data(const QDate& d, const QString& mascara);

// The rejection of a reply without a body: 404 not found, or 503 with the bank's texts; any other
// status adds none.
void RejeicoesSemCorpo(TZUDaBoletoRetornoWS& r, int status, const QString& versao503, const QString& ocorrencia503);

// The record of the next element of a list reply: the first element fills the record made for
// the query, each further one a new record of the component's list, with the same status and
// request.
class RetornosDaLista {
public:
    RetornosDaLista(TZUDaBoleto& boleto, TZUDaBoletoRetornoWS& primeiro) : m_boleto(boleto), m_primeiro(primeiro) {}
    TZUDaBoletoRetornoWS& Proximo();

private:
    TZUDaBoleto& m_boleto;
    TZUDaBoletoRetornoWS& m_primeiro;
    bool m_usado = false;
};

} // namespace kiv::finance::boleto::wsjson
