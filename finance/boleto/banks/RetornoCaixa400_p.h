#pragma once

// What Caixa's two CNAB 400 returns (the registered collection and SICOB) read alike: the header's
// bank and name, and each detail's occurrence, dates and amounts at their common positions.

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <QStringList>

#include <functional>

namespace kiv::finance::boleto::caixa400 {

// The file's header; a file of another bank is refused.
inline const QString& cabecalho(const TZUDaBoleto& b, const QStringList& retorno, const QString& nomeBanco)
{
    if (retorno.isEmpty() || retorno.at(0).mid(76, 3) != QLatin1String("104"))
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, nomeBanco));
    return retorno.at(0);
}

// The detail lines (record 1 or 7) from the second to the last but one, each with its number in the
// file and its common values; the reader adds its own positions.
inline void lerDetalhes(const QStringList& retorno, const std::function<void(const QString& linha, int numeroLinha, CnabValues& valores)>& ler)
{
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        if (!linha.startsWith(QLatin1Char('1')) && !linha.startsWith(QLatin1Char('7')))
            continue;
        CnabValues v{
            {QStringLiteral("Ocorrencia"), linha.mid(108, 2)},      {QStringLiteral("DataOcorrencia"), linha.mid(110, 6)},
            {QStringLiteral("Vencimento"), linha.mid(146, 6)},      {QStringLiteral("DataCredito"), linha.mid(293, 6)},
            {QStringLiteral("ValorDocumento"), linha.mid(152, 13)}, {QStringLiteral("IOF"), linha.mid(214, 13)},
            {QStringLiteral("Abatimento"), linha.mid(227, 13)},     {QStringLiteral("Desconto"), linha.mid(240, 13)},
            {QStringLiteral("Recebido"), linha.mid(253, 13)},       {QStringLiteral("Mora"), linha.mid(266, 13)},
            {QStringLiteral("OutrosCreditos"), linha.mid(279, 13)},
        };
        ler(linha, i + 1, v);
    }
}

} // namespace kiv::finance::boleto::caixa400
