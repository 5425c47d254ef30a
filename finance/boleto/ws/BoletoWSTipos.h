#pragma once

// What the boleto web-service clients share: their exceptions, the extra header record, how a
// token request authenticates, and the texts of a slot or an operation a client does not offer.

#include "finance/boleto/BoletoEnums.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "platform/decimal/Decimal.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>

namespace kiv::finance::boleto {

class EZUDaBoletoWSException : public EZUDaBoleto {
public:
    using EZUDaBoleto::EZUDaBoleto;
};

class EZUDaBoletoWSSOAPException : public EZUDaBoletoWSException {
public:
    using EZUDaBoletoWSException::EZUDaBoletoWSException;
};

class EZUDaBoletoWSOAuthException : public EZUDaBoletoWSException {
public:
    using EZUDaBoletoWSException::EZUDaBoletoWSException;
};

// One extra header line.
struct TParams {
    QString prName;
    QString PrValue;
};

enum class TpAuthorizationType : std::uint8_t { atNoAuth, atBearer, atJWT, atApiKey };

// Pairs of a form body or a query, in the order given.
using TBoletoWSPares = QList<QPair<QString, QString>>;

// The class name directly followed by "Metodo <word> nao Implementado ".
[[nodiscard]] QString MetodoNaoImplementado(const QString& classe, const QString& palavra);
// The class name directly followed by "Operação <operation> nao Implementado para este Banco".
[[nodiscard]] QString OperacaoNaoImplementada(const QString& classe, TOperacao operacao);

// "a=1&b=2" with every key and value percent-encoded, so that a secret holding "&" or "=" stays
// one value; pairs with an empty key are left out.
[[nodiscard]] QString FormularioCodificado(const TBoletoWSPares& pares);

// The digits of a text (documents, postal codes, amounts written with separators).
[[nodiscard]] QString SoDigitos(const QString& texto);

// Letters and digits only, upper-cased (a company number may hold letters).
[[nodiscard]] QString LetrasEDigitos(const QString& texto);

// A fresh identifier for one request (a correlation or idempotency id the bank asks for).
[[nodiscard]] QString NovoIdRequisicao();

} // namespace kiv::finance::boleto
