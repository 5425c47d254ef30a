#pragma once

// The title and payer most bank tests write: document NF1, own number S-1, issued 01/03/2025,
// due 10/03/2025, to Jose da Silva of Assis.

#include "finance/boleto/TZUDaCedente.h"
#include "finance/boleto/TZUDaTitulo.h"
#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QString>

namespace febraban {

inline kiv::finance::boleto::TZUDaTitulo& tituloPadrao(kiv::finance::boleto::TZUDaTitulo& t, const QString& carteira,
                                                       const QString& nossoNumero, int valor)
{
    t.setCarteira(carteira);
    t.setNossoNumero(nossoNumero);
    t.SeuNumero = QStringLiteral("S-1");
    t.NumeroDocumento = QStringLiteral("NF1");
    t.EspecieDoc = QStringLiteral("DM");
    t.DataDocumento = QDate(2025, 3, 1);
    t.setVencimento(QDate(2025, 3, 10));
    t.setValorDocumento(kiv::platform::Decimal(valor));
    kiv::finance::boleto::TZUDaSacado& s = t.Sacado;
    s.NomeSacado = QStringLiteral("Jose da Silva");
    s.CNPJCPF = QStringLiteral("123.456.789-09");
    s.Logradouro = QStringLiteral("Rua A");
    s.Numero = QStringLiteral("10");
    s.Bairro = QStringLiteral("Centro");
    s.Cidade = QStringLiteral("Assis");
    s.UF = QStringLiteral("SP");
    s.CEP = QStringLiteral("19800000");
    return t;
}

} // namespace febraban

namespace febraban {

// The beneficiary most bank tests use; agency and account as each bank sizes them.
inline void cedentePadrao(kiv::finance::boleto::TZUDaCedente& c, const QString& agencia, const QString& conta,
                          const QString& codigo)
{
    c.Nome = QStringLiteral("Loja Exemplo");
    c.setAgencia(agencia);
    c.setConta(conta);
    c.CodigoCedente = codigo;
    c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
}

} // namespace febraban
