#include "ValoresRetorno400.h"

#include "LayoutBradesco.h"

#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TZUDaTitulo.h"

namespace kiv::finance::boleto::cnab400 {

void lerValoresPadrao(const QString& linha, int numeroLinha, QStringList& erros, TZUDaTitulo& t)
{
    const CnabValues v = layoutbradesco::camposDe(
        linha, {{"DataOcorrencia", 111, 6}, {"Vencimento", 147, 6}, {"ValorDocumento", 153, 13}, {"ValorDespesaCobranca", 176, 13},
                {"ValorOutrasDespesas", 189, 13}, {"ValorIOF", 215, 13}, {"ValorAbatimento", 228, 13}, {"ValorDesconto", 241, 13},
                {"ValorRecebido", 254, 13}, {"ValorMoraJuros", 267, 13}, {"ValorOutrosCreditos", 280, 13}, {"DataCredito", 296, 6}});
    const LeitorCamposCnab l(v, numeroLinha, erros);
    t.DataOcorrencia = l.data("DataOcorrencia");
    if (linha.mid(146, 2) != QLatin1String("00"))
        t.setVencimento(l.data("Vencimento"));
    t.setValorDocumento(l.valor("ValorDocumento"));
    t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
    t.ValorOutrasDespesas = l.valor("ValorOutrasDespesas");
    t.ValorIOF = l.valor("ValorIOF");
    t.ValorAbatimento = l.valor("ValorAbatimento");
    t.ValorDesconto = l.valor("ValorDesconto");
    t.ValorRecebido = l.valor("ValorRecebido");
    t.ValorMoraJuros = l.valor("ValorMoraJuros").toDouble();
    t.ValorOutrosCreditos = l.valor("ValorOutrosCreditos");
    t.DataCredito = l.data("DataCredito");
}

} // namespace kiv::finance::boleto::cnab400
