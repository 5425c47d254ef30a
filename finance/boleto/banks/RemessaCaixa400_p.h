#pragma once

// What Caixa's two CNAB 400 remittances (the registered collection and SICOB) write alike in a
// title's detail.

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaTitulo.h"

#include <QDate>

namespace kiv::finance::boleto::caixa400 {

// The document's number, due date, face value, the species as the layout codes it, acceptance,
// issue date, interest, the discount's date (777777 for an amount with no date from 2000) and
// amount, IOF, rebate, the payer and the guarantor, and the sequence number.
inline CnabValues valoresTitulo(const TZUDaTitulo& t, const QString& especie, int sequencial)
{
    using namespace cnab;
    const TZUDaSacado& s = t.Sacado;
    QString dataDesconto = QStringLiteral("0");
    if (t.ValorDesconto > platform::Decimal(0))
        dataDesconto = t.DataDesconto.isValid() && t.DataDesconto > QDate(2000, 1, 1) ? ddmmaa(t.DataDesconto) : QStringLiteral("777777");
    return {
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), especie},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Mora"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), dataDesconto},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), s.Pessoa == TZUDaPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02")},
        {QStringLiteral("CNPJCPFSacado"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("Nome"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro.trimmed() + QStringLiteral(", ") + s.Numero.trimmed() + QLatin1Char(' ') + s.Complemento.trimmed()},
        {QStringLiteral("Bairro"), s.Bairro},
        {QStringLiteral("CEP"), digitosDe(s.CEP)},
        {QStringLiteral("Cidade"), s.Cidade.trimmed()},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("Avalista"), s.SacadoAvalista.NomeAvalista},
        {QStringLiteral("Sequencial"), QString::number(sequencial)},
    };
}

} // namespace kiv::finance::boleto::caixa400
