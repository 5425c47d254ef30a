/*
 * Fills a title's dates and amounts from fixed columns of one CNAB 400 return line, handing the
 * line number and error list to the field reader.
 */
#include "ValoresRetorno400_p.h"

#include "LayoutBradesco.h"

namespace kiv::finance::boleto::cnab400 {

void lerValoresPadrao(const QString& linha, int numeroLinha, QStringList& erros, TZUDaTitulo& t)
{
    const CnabValues v = layoutbradesco::camposDe(
        linha, {{"DataOcorrencia", 111, 6}, {"Vencimento", 147, 6}, {"ValorDocumento", 153, 13}, {"ValorDespesaCobranca", 176, 13},
                {"ValorOutrasDespesas", 189, 13}, {"ValorIOF", 215, 13}, {"ValorAbatimento", 228, 13}, {"ValorDesconto", 241, 13},
                {"ValorRecebido", 254, 13}, {"ValorMoraJuros", 267, 13}, {"ValorOutrosCreditos", 280, 13}, {"DataCredito", 296, 6}});
    const LeitorCamposCnab l(v, numeroLinha, erros);
    t.DataOcorrencia = l.data("DataOcorrencia");
    // Offset 146 is column 147, the due date's day; "00" leaves the title's due date as it was.
    if (linha.mid(146, 2) != QLatin1String("00"))
        t.setVencimento(l.data("Vencimento"));
    t.setValorDocumento(l.valor("ValorDocumento"));
    lerValoresDetalhe(l, t, true);
    t.DataCredito = l.data("DataCredito");
}

} // namespace kiv::finance::boleto::cnab400
