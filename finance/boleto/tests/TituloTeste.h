#pragma once

// The titles and the beneficiary the bank tests write.

#include "finance/boleto/TZUDaCedente.h"
#include "finance/boleto/TZUDaTitulo.h"
#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QString>

namespace febraban {

// The title most bank tests write: document NF1, own number S-1, issued 01/03/2025, due
// 10/03/2025, to Jose da Silva at Rua A 10, Centro, in the given city.
inline kiv::finance::boleto::TZUDaTitulo& tituloComum(kiv::finance::boleto::TZUDaTitulo& t, int valor, const char* cpf,
                                                     const QString& cidade, const QString& uf, const QString& cep)
{
    t.SeuNumero = QStringLiteral("S-1");
    t.NumeroDocumento = QStringLiteral("NF1");
    t.DataDocumento = QDate(2025, 3, 1);
    t.setVencimento(QDate(2025, 3, 10));
    t.setValorDocumento(kiv::platform::Decimal(valor));
    kiv::finance::boleto::TZUDaSacado& s = t.Sacado;
    s.NomeSacado = QStringLiteral("Jose da Silva");
    s.CNPJCPF = QString::fromLatin1(cpf);
    s.Logradouro = QStringLiteral("Rua A");
    s.Numero = QStringLiteral("10");
    s.Bairro = QStringLiteral("Centro");
    s.Cidade = cidade;
    s.UF = uf;
    s.CEP = cep;
    return t;
}

// A title of 150.00 billed to a person in the given city.
inline void tituloDeTeste(kiv::finance::boleto::TZUDaTitulo& t, const char* cidade, const char* uf, const char* cep)
{
    tituloComum(t, 150, "987.654.321-00", QString::fromUtf8(cidade), QString::fromLatin1(uf), QString::fromLatin1(cep));
}

// A duplicate in the wallet, of Assis.
inline kiv::finance::boleto::TZUDaTitulo& tituloPadrao(kiv::finance::boleto::TZUDaTitulo& t, const QString& carteira,
                                                       const QString& nossoNumero, int valor)
{
    t.setCarteira(carteira);
    t.setNossoNumero(nossoNumero);
    t.EspecieDoc = QStringLiteral("DM");
    return tituloComum(t, valor, "123.456.789-09", QStringLiteral("Assis"), QStringLiteral("SP"), QStringLiteral("19800000"));
}

// The company title of the 400 layouts' tests: document NF1, own number S-1, issued 02/05/2025,
// due 10/06/2025, to Ferro sa at Rua A 10, Centro, Canoas.
inline kiv::finance::boleto::TZUDaTitulo& tituloDeEmpresa(kiv::finance::boleto::TZUDaTitulo& t, const QString& carteira,
                                                          const QString& nossoNumero,
                                                          const kiv::platform::Decimal& valor = kiv::platform::Decimal::parse(u"150.25"))
{
    t.Carteira = carteira;
    t.NossoNumero = nossoNumero;
    t.SeuNumero = QStringLiteral("S-1");
    t.NumeroDocumento = QStringLiteral("NF1");
    t.DataDocumento = QDate(2025, 5, 2);
    t.setVencimento(QDate(2025, 6, 10));
    t.setValorDocumento(valor);
    kiv::finance::boleto::TZUDaSacado& s = t.Sacado;
    s.Pessoa = kiv::finance::boleto::TZUDaPessoa::pJuridica;
    s.NomeSacado = QStringLiteral("Ferro sa");
    s.CNPJCPF = QStringLiteral("22.333.444/0001-55");
    s.Logradouro = QStringLiteral("Rua A");
    s.Numero = QStringLiteral("10");
    s.Bairro = QStringLiteral("Centro");
    s.Cidade = QStringLiteral("Canoas");
    s.UF = QStringLiteral("RS");
    s.CEP = QStringLiteral("92000-120");
    return t;
}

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
