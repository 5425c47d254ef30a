#pragma once

// What Caixa's two CNAB 240 returns (the registered collection and SICOB) read alike: the
// beneficiary from the headers, the walk over the segments, a T's common values and the U.

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/RetornoCnab240_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <QStringList>

namespace kiv::finance::boleto::caixa240 {

// A file with a header alone has nothing to read.
inline void exigirDetalhes(const TZUDaBoleto& b, const QStringList& retorno)
{
    if (retorno.size() < 2)
        throw EZUDaBoleto(QStringLiteral("%1 não tem registros de detalhe").arg(b.NomeArqRetorno));
}

// The beneficiary's document in the batch header, as long as its registration type says.
inline QString documentoDoLote(const QString& loteHeader, TZUDaPessoa tipo)
{
    return tipo == TZUDaPessoa::pJuridica ? cnab::ultimos(loteHeader.mid(18, 15).trimmed(), 14)
                                          : cnab::ultimos(loteHeader.mid(22, 11).trimmed(), 11);
}

// The beneficiary as the file gives it, for a reader that takes it from there.
inline void lerCedente(TZUDaCedente& c, const QString& nome, const QString& documento, const QString& agencia,
                       const QString& conta, const QString& contaDigito)
{
    c.Nome = nome;
    c.setCNPJCPF(documento);
    c.setAgencia(agencia);
    c.AgenciaDigito = QStringLiteral("0");
    c.setConta(conta);
    c.ContaDigito = contaDigito;
}

// Lines 2 to the last but one, each with its segment letter and its number in the file.
template <typename Ler>
void lerDetalhes(const QStringList& retorno, Ler ler)
{
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        ler(linha, linha.mid(13, 1), i + 1);
    }
}

// A segment T's occurrence, due date, amounts and first reason; a reader adds its own.
inline CnabValues valoresT(const QString& linha)
{
    return {{QStringLiteral("Ocorrencia"), linha.mid(15, 2)},
            {QStringLiteral("Vencimento"), linha.mid(73, 8)},
            {QStringLiteral("ValorDocumento"), linha.mid(81, 15)},
            {QStringLiteral("ValorDespesaCobranca"), linha.mid(198, 15)},
            {QStringLiteral("Motivo"), linha.mid(213, 2)}};
}

inline void lerVencimentoEValores(const LeitorCamposCnab& l, TZUDaTitulo& t)
{
    t.setVencimento(l.data("Vencimento"));
    t.setValorDocumento(l.valor("ValorDocumento"));
    t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
}

// A segment U's amounts and its dates when they are not zeros; `digitosData` is how much of
// each date is looked at for that.
inline void lerSegmentoU(const CnabRecord& segU, const QString& linha, int numeroLinha, TZUDaBoleto& b, TZUDaTitulo& t,
                         int digitosData)
{
    const CnabRecord::Read r = segU.read(linha);
    b.ErrosRetorno << r.errors;
    const LeitorCamposCnab l(r.values, numeroLinha, b.ErrosRetorno);
    cnab240::lerValoresSegmentoU(l, t);
    if (platform::longOrZero(linha.mid(137, digitosData)) != 0)
        t.DataOcorrencia = l.data("DataOcorrencia");
    if (platform::longOrZero(linha.mid(145, digitosData)) != 0)
        t.DataCredito = l.data("DataCredito");
}

} // namespace kiv::finance::boleto::caixa240
