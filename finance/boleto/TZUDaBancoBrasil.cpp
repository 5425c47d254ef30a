/*
 * Composes the title numbers, barcode and printed fields from the holder's agreement and the
 * title's wallet, and translates occurrence codes. CalcularTamMaximoNossoNumero settles how many
 * digits the title's own number has, MontarNossoNumeroCompleto joins it to the agreement, and the
 * check digit, the barcode and the printed field start from that result. The agreement is read
 * from cedente() at each call, so it must be filled in before a title is numbered. Occurrences go
 * through constant tables, one set for CNAB 240 and one for CNAB 400, chosen by layoutRemessa()
 * and completed by a shared list.
 */
#include "TZUDaBancoBrasil.h"

#include "TabelaOcorrencias_p.h"
#include "TextoCnab_p.h"
#include "EZUDaBoleto.h"
#include "TZUDaBanco.h"
#include "TZUDaBoleto.h"
#include "platform/text/Numbers.h"

#include <span>
#include <utility>

namespace kiv::finance::boleto {

namespace {

using finance::boleto::cnab::digitosDe;
using finance::boleto::cnab::esquerda;

using O = TZUDaTipoOcorrencia;
using namespace ocorrencias;

// Returns (TipoOcorrenciaToCod and CodOcorrenciaToTipo), by layout, then the common list.
constexpr CodigoTipo kCod240[] = {
    {30, O::toRetornoAlteracaoDadosRejeitados}, {27, O::toRetornoAlteracaoUsoCedente},
    {9, O::toRetornoBaixaAutomatica}, {15, O::toRetornoBaixadoFrancoPagamento}, {25, O::toRetornoBaixaPorProtesto},
    {50, O::toRetornoChequePendenteCompensacao}, {28, O::toRetornoDebitoTarifas}, {26, O::toRetornoInstrucaoRejeitada},
    {17, O::toRetornoLiquidadoSemRegistro}, {29, O::toRetornoOcorrenciasDoSacado},
    {20, O::toRetornoRecebimentoInstrucaoSustarProtesto}, {3, O::toRetornoRegistroRecusado},
    {24, O::toRetornoRetiradoDeCartorio}, {5, O::toRetornoTransferenciaCarteiraBaixa},
    {4, O::toRetornoTransferenciaCarteiraEntrada}, {85, O::toRetornoInclusaoNegativacao},
    {86, O::toRetornoExclusaoNegativacao},
};
constexpr CodigoTipo kCod400[] = {
    {41, O::toRetornoAcertoControleParticipante}, {34, O::toRetornoAlterarDataDesconto},
    {39, O::toRetornoAlterarPrazoLimiteRecebimento}, {10, O::toRetornoBaixaSolicitada}, {3, O::toRetornoComandoRecusado},
    {16, O::toRetornoConfirmacaoAlteracaoJurosMora}, {98, O::toRetornoDebitoCustasAntecipadas},
    {20, O::toRetornoDebitoEmConta}, {32, O::toRetornoDescontoCancelado}, {31, O::toRetornoDescontoConcedido},
    {33, O::toRetornoDescontoRetificado}, {96, O::toRetornoDespesasProtesto}, {97, O::toRetornoDespesasSustacaoProtesto},
    {37, O::toRetornoDispensarIndexador}, {38, O::toRetornoDispensarPrazoLimiteRecebimento},
    {23, O::toRetornoEncaminhadoACartorio}, {22, O::toRetornoEnderecoSacadoAlterado}, {25, O::toRetornoJurosDispensados},
    {15, O::toRetornoLiquidadoEmCartorio}, {7, O::toRetornoLiquidadoPorConta}, {8, O::toRetornoLiquidadoSaldoRestante},
    {5, O::toRetornoLiquidadoSemRegistro}, {28, O::toRetornoManutencaoTituloVencido}, {21, O::toRetornoNomeSacadoAlterado},
    {24, O::toRetornoProtestoSustado}, {35, O::toRetornoRecebimentoInstrucaoAlterarJuros},
    {36, O::toRetornoRecebimentoInstrucaoDispensarJuros}, {72, O::toRetornoTipoCobrancaAlterado},
    {46, O::toRetornoTituloPagoEmCheque}, {85, O::toRetornoInclusaoNegativacao}, {86, O::toRetornoExclusaoNegativacao},
};
constexpr CodigoTipo kCodComum[] = {
    {13, O::toRetornoAbatimentoCancelado}, {12, O::toRetornoAbatimentoConcedido}, {9, O::toRetornoBaixaAutomatica},
    {44, O::toRetornoChequeDevolvido}, {23, O::toRetornoEntradaEmCartorio}, {6, O::toRetornoLiquidado},
    {19, O::toRetornoRecebimentoInstrucaoProtestar}, {11, O::toRetornoTituloEmSer}, {14, O::toRetornoVencimentoAlterado},
};

// The reading direction, from code to type. It is not derived from the tables above, so a code
// added for one direction needs its own line in the other.
constexpr CodigoTipo kTipo240[] = {
    {3, O::toRetornoRegistroRecusado}, {4, O::toRetornoTransferenciaCarteiraEntrada},
    {5, O::toRetornoTransferenciaCarteiraBaixa}, {15, O::toRetornoBaixadoFrancoPagamento},
    {17, O::toRetornoLiquidadoSemRegistro}, {20, O::toRetornoRecebimentoInstrucaoSustarProtesto},
    {24, O::toRetornoRetiradoDeCartorio}, {25, O::toRetornoBaixaPorProtesto}, {26, O::toRetornoInstrucaoRejeitada},
    {27, O::toRetornoAlteracaoUsoCedente}, {28, O::toRetornoDebitoTarifas}, {29, O::toRetornoOcorrenciasDoSacado},
    {30, O::toRetornoAlteracaoDadosRejeitados}, {50, O::toRetornoChequePendenteCompensacao},
    {85, O::toRetornoInclusaoNegativacao}, {86, O::toRetornoExclusaoNegativacao},
};
constexpr CodigoTipo kTipo400[] = {
    {3, O::toRetornoComandoRecusado}, {5, O::toRetornoLiquidadoSemRegistro}, {7, O::toRetornoLiquidadoPorConta},
    {8, O::toRetornoLiquidadoSaldoRestante}, {10, O::toRetornoBaixaSolicitada}, {15, O::toRetornoLiquidadoEmCartorio},
    {16, O::toRetornoConfirmacaoAlteracaoJurosMora}, {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro},
    {20, O::toRetornoDebitoEmConta}, {21, O::toRetornoRecebimentoInstrucaoAlterarNomeSacado},
    {22, O::toRetornoRecebimentoInstrucaoAlterarEnderecoSacado}, {23, O::toRetornoEncaminhadoACartorio},
    {24, O::toRetornoProtestoSustado}, {25, O::toRetornoJurosDispensados}, {28, O::toRetornoManutencaoTituloVencido},
    {31, O::toRetornoDescontoConcedido}, {32, O::toRetornoDescontoCancelado}, {33, O::toRetornoDescontoRetificado},
    {34, O::toRetornoAlterarDataDesconto}, {35, O::toRetornoRecebimentoInstrucaoAlterarJuros},
    {36, O::toRetornoRecebimentoInstrucaoDispensarJuros}, {37, O::toRetornoDispensarIndexador},
    {38, O::toRetornoDispensarPrazoLimiteRecebimento}, {39, O::toRetornoAlterarPrazoLimiteRecebimento},
    {41, O::toRetornoAcertoControleParticipante}, {46, O::toRetornoChequePendenteCompensacao},
    {72, O::toRetornoTipoCobrancaAlterado}, {85, O::toRetornoInclusaoNegativacao}, {86, O::toRetornoExclusaoNegativacao},
    {96, O::toRetornoDespesasProtesto}, {97, O::toRetornoDespesasSustacaoProtesto},
    {98, O::toRetornoDebitoCustasAntecipadas},
};
// Code 23 stands here and in kTipo400 with different types: a 400 return gets
// toRetornoEncaminhadoACartorio from its own table, a 240 return gets toRetornoEntradaEmCartorio
// from this one.
constexpr CodigoTipo kTipoComum[] = {
    {2, O::toRetornoRegistroConfirmado}, {6, O::toRetornoLiquidado}, {9, O::toRetornoBaixaAutomatica},
    {11, O::toRetornoTituloEmSer}, {12, O::toRetornoAbatimentoConcedido}, {13, O::toRetornoAbatimentoCancelado},
    {14, O::toRetornoVencimentoAlterado}, {19, O::toRetornoRecebimentoInstrucaoProtestar},
    {23, O::toRetornoEntradaEmCartorio}, {44, O::toRetornoChequeDevolvido},
};
// Instruction codes back to their types. One list serves whatever layout is selected, since
// CodOcorrenciaToTipoRemessa does not ask for it. The codes that the 240 writer sends come from
// movimento240 and differ in places: cancelling a discount is 32 here and 08 there.
constexpr CodigoTipo kRemessa[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaAlterarControleParticipante},
    {8, O::toRemessaAlterarNumeroControle}, {9, O::toRemessaProtestar},
    {10, O::toRemessaCancelarInstrucaoProtestoBaixa}, {11, O::toRemessaDispensarJuros},
    {12, O::toRemessaAlterarNomeEnderecoSacado}, {31, O::toRemessaOutrasOcorrencias},
    {32, O::toRemessaCancelarDesconto}, {40, O::toRemessaAlterarModalidade},
};

// Texts are found by the numeric code, not by the type, so TipoOcorrenciaToDescricao first turns
// the type into its code. The two layouts word the same code differently and have their own lists.
constexpr Texto kTexto240[] = {
    {2, "02 – Entrada confirmada"}, {3, "03 – Entrada Rejeitada"}, {4, "04 – Transferência de Carteira/Entrada"},
    {5, "05 – Transferência de Carteira/Baixa"}, {6, "06 – Liquidação"}, {9, "09 – Baixa"},
    {11, "11 – Títulos em Carteira (em ser)"}, {12, "12 – Confirmação Recebimento Instrução de Abatimento"},
    {13, "13 – Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, "14 – Confirmação Recebimento Instrução Alteração de Vencimento"}, {15, "15 – Franco de Pagamento"},
    {17, "17 – Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, "19 – Confirmação Recebimento Instrução de Protesto"},
    {20, "20 – Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, "23 – Remessa a Cartório"}, {24, "24 – Retirada de Cartório e Manutenção em Carteira"},
    {25, "25 – Protestado e Baixado"}, {26, "26 – Instrução Rejeitada"},
    {27, "27 – Confirmação do Pedido de Alteração de Outros Dados"}, {28, "28 – Débito de Tarifas/Custas"},
    {29, "29 – Ocorrências do Sacado"}, {30, "30 – Alteração de Dados Rejeitada"},
    {44, "44 – Título pago com cheque devolvido"}, {50, "50 – Título pago com cheque pendente de compensação"},
    {85, "85 – Inclusão de Negativação"}, {86, "86 – Exclusão de Negativação"},
};
constexpr Texto kTexto400[] = {
    {2, "02-Confirmação de Entrada de Título"}, {3, "03-Comando recusado"}, {5, "05-Liquidado sem registro"},
    {6, "06-Liquidação Normal"}, {7, "07-Liquidação por Conta"}, {8, "08-Liquidação por Saldo"},
    {9, "09-Baixa de Título"}, {10, "10-Baixa Solicitada"}, {11, "11-Titulos em Ser"}, {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"}, {14, "14-Alteração de Vencimento do Titulo"}, {15, "15-Liquidação em Cartório"},
    {16, "16-Confirmação de alteração de juros de mora"},
    {17, "17-Liquidação Após Baixa ou Liquidação de Título Não Registrado"},
    {19, "19-Confirmação de recebimento de instruções para protesto"}, {20, "20-Débito em Conta"},
    {21, "21-Alteração do Nome do Sacado"}, {22, "22-Alteração do Endereço do Sacado"},
    {23, "23-Indicação de encaminhamento a cartório"}, {24, "24-Sustar Protesto"}, {25, "25-Dispensar Juros"},
    {26, "26-Alteração do número do título dado pelo Cedente (Seu número) - 10 e 15 posições"},
    {28, "28-Manutenção de titulo vencido"}, {31, "31-Conceder desconto"}, {32, "32-Não conceder desconto"},
    {33, "33-Retificar desconto"}, {34, "34-Alterar data para desconto"}, {35, "35-Cobrar multa"},
    {36, "36-Dispensar multa"}, {37, "37-Dispensar indexador"}, {38, "38-Dispensar prazo limite para recebimento"},
    {39, "39-Alterar prazo limite para recebimento"},
    {41, "41-Alteração do número do controle do participante (25 posições)"},
    {44, "44-Título pago com cheque devolvido"}, {46, "46-Título pago com cheque, aguardando compensação"},
    {72, "72-Alteração de tipo de cobrança"}, {85, "85 – Inclusão de Negativação"},
    {86, "86 – Exclusão de Negativação"}, {96, "96-Despesas de Protesto"}, {97, "97-Despesas de Sustação de Protesto"},
    {98, "98-Débito de Custas Antecipadas"},
};

} // namespace

TZUDaBancoBrasil::TZUDaBancoBrasil(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 9;
    Nome = QStringLiteral("Banco do Brasil");
    Numero = 1;
    // No fixed size is given, because it depends on the agreement, the wallet and the number
    // itself; CalcularTamMaximoNossoNumero works it out for each title.
    TamanhoMaximoNossoNum = 0;
    TamanhoConta = 12;
    TamanhoAgencia = 4;
    TamanhoCarteira = 2;
    CodigosMoraAceitos = QStringLiteral("123");
}

// One class answers for the file-based collection and for the API one; this tells them apart by
// the type selected in the bank slot. A layout without a slot counts as file-based.
bool TZUDaBancoBrasil::ehAPI() const
{
    return ZUDaBanco() && ZUDaBanco()->TipoCobranca() == TZUDaTipoCobranca::cobBancoDoBrasilAPI;
}

// Gives the size of the title's own number, without the agreement in front. The third parameter is
// ignored; the agreement comes from cedente(). An agreement of 6 digits gives 5 with wallet 17 and
// 11 with wallet 11, one of 7 digits gives 10, and one of 4 gives 7. A missing agreement or wallet
// throws, as no size can be chosen without them.
int TZUDaBancoBrasil::CalcularTamMaximoNossoNumero(const QString& carteira, const QString& nossoNumero,
                                                   const QString&) const
{
    const QString convenio = cedente().Convenio;
    if (convenio.isEmpty())
        throw EZUDaBoleto(Nome + QStringLiteral(" requer que o Convênio do Cedente seja informado."));
    if (carteira.isEmpty())
        throw EZUDaBoleto(Nome + QStringLiteral(" requer que a carteira seja informada antes do Nosso Número."));
    const QString w = carteira.trimmed();
    const qsizetype l = convenio.trimmed().size();
    const qsizetype n = nossoNumero.trimmed().size();
    // The bank's agreements have 4 to 7 digits; a longer one leaves the free field short and
    // the barcode would not have its 44 digits.
    if (l >= 8)
        throw EZUDaBoleto(QStringLiteral("O convênio \"%1\" do %2 tem %3 dígitos; o banco usa convênios de 4 a 7 dígitos.")
                              .arg(convenio.trimmed(), Nome).arg(l));
    auto em = [&w](std::initializer_list<const char*> lista) {
        for (const char* x : lista)
            if (w == QLatin1String(x))
                return true;
        return false;
    };
    // A number already longer than 10 characters selects the 17-digit form, so the answer depends
    // on the number passed and not just on the agreement. With 6 digits and wallet 18, a number of
    // 17 digits gives 17 while one of 5 digits gives 5. This test has to come before the general
    // sizes below, which would otherwise answer first.
    if (n > 10 && ((l == 6 && em({"16", "18"})) || (l == 7 && em({"17", "18"}))))
        return 17;
    if (l <= 4)
        return 7;
    if (l == 5)
        return 5;
    if (l == 6)
        return em({"12", "15", "17", "18"}) ? 5 : 11;
    return 10;
}

// The size function answers 17 from 11 characters on, so a number of 11 to 16 characters also
// counts as free here; MontarNossoNumeroCompleto then pads it to 17.
bool TZUDaBancoBrasil::nossoNumeroLivre17(const TZUDaTitulo& titulo, const QString& nossoNumero) const
{
    return (titulo.Carteira == QLatin1String("16") || titulo.Carteira == QLatin1String("18"))
        && cedente().Convenio.size() == 6
        && CalcularTamMaximoNossoNumero(titulo.Carteira, nossoNumero, QString()) == 17;
}

// Puts the agreement before the title's number, except in the free form, where the 17 digits stand
// alone. Number 42 under agreement 123456 and wallet 17 becomes 12345600042, and under agreement
// 1234567 it becomes 12345670000000042. With 7 digits the last 10 of the number are taken, so a
// 17-digit number that already carries its agreement does not get it twice.
QString TZUDaBancoBrasil::MontarNossoNumeroCompleto(const TZUDaTitulo& titulo) const
{
    const QString c = cedente().Convenio;
    const int tamanho = CalcularTamMaximoNossoNumero(titulo.Carteira, titulo.NossoNumero, QString());
    // The title's setter pads the number to the size; pad here too so the composition never runs short.
    const QString nn = esquerda(titulo.NossoNumero, tamanho);
    QString r;
    if (nossoNumeroLivre17(titulo, titulo.NossoNumero))
        r = esquerda(nn, 17);
    else if (c.size() <= 4)
        r = esquerda(c, 4) + esquerda(nn, 7);
    else if (c.size() <= 6)
        r = esquerda(c, 6) + esquerda(nn, 5);
    else if (c.size() == 7)
        r = esquerda(c, 7) + nn.right(10);
    else
        r = nn;
    // The API form replaces whatever was composed above: three zeros, 7 agreement digits and 10 of
    // the number, 20 in all. Number 0000000042 under 1234567 gives 00012345670000000042.
    // MontarCodigoBarras cuts the three zeros off again.
    if (ehAPI())
        r = QStringLiteral("000") + esquerda(c, 7) + esquerda(titulo.NossoNumero, 10, QLatin1Char(' '));
    return r;
}

// Modulo is a calculator that belongs to the layout and is written even from this const method, so
// its settings are given anew before calculating. The defaults go first, as they would overwrite
// the two multipliers. The raw remainder is used, which can be 10; that value has no single digit
// and is written as X.
QString TZUDaBancoBrasil::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    Modulo.CalculoPadrao();
    Modulo.MultiplicadorFinal = 2;
    Modulo.MultiplicadorInicial = 9;
    Modulo.Documento = MontarNossoNumeroCompleto(titulo);
    Modulo.Calcular();
    const int resto = Modulo.ModuloFinal();
    return resto == 10 ? QStringLiteral("X") : QString::number(resto);
}

// Builds the 44 digits as bank, a fixed 9, due-date factor and value, 18 digits together, then a
// free field of 25, with the check digit put in last. The free field has three shapes, and the
// pieces of each must add up to 25.
QString TZUDaBancoBrasil::MontarCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& ced = cedente();
    const QString& c = ced.Convenio;
    const QString fator = CalcularFatorVencimento(titulo.Vencimento());
    const QString valor = valorCodigoBarras(titulo);
    const QString banco = esquerda(QString::number(Numero), 3);
    QString k = MontarNossoNumeroCompleto(titulo);
    // Brings the API's 20 digits back to 17, so that the 7-digit agreement branch below fits: 6
    // zeros, 17 digits and 2 of the wallet make 25.
    if (ehAPI())
        k = k.mid(3);
    QString codigo = banco + QLatin1Char('9') + fator + valor;
    // The free form gives 6 agreement digits, 17 of the number and the closing 21, again 25. The
    // wallet is not written in this shape.
    if (nossoNumeroLivre17(titulo, titulo.NossoNumero)) {
        codigo += c + k + QStringLiteral("21");
    } else {
        if (c.size() == 7)
            codigo += QStringLiteral("000000");
        codigo += k;
        // A short agreement leaves an 11-digit number, so 4 digits of agency and 8 of account fill
        // the room before the 2 of the wallet: 11 + 4 + 8 + 2 = 25.
        if (c.size() < 7) {
            codigo += esquerda(digitosDe(ced.Agencia()), 4) + esquerda(platform::wholeNumberText(digitosDe(ced.Conta())), 8);
        }
        codigo += titulo.Carteira;
    }
    // The check digit is calculated over the 43 digits without it and then becomes the fifth
    // digit, after the bank and the 9.
    return conferirCodigoBarras(codigo.left(4) + CalcularDigitoCodigoBarras(codigo) + codigo.mid(4));
}

QString TZUDaBancoBrasil::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    const QString completo = MontarNossoNumeroCompleto(titulo);
    const qsizetype c = cedente().Convenio.size();
    // These forms are printed without a check digit; the shorter ones get it after a hyphen. The
    // free-form test takes the digits alone, so punctuation in the number does not count towards
    // its length.
    if (c == 7 || ehAPI() || (c == 6 && nossoNumeroLivre17(titulo, digitosDe(titulo.NossoNumero))))
        return completo;
    return completo + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoBrasil::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    // Agency 1234 with digit 5 and account 12345 with digit 6 print as 1234-5/12345-6.
    const TZUDaCedente& c = cedente();
    return c.Agencia() + QLatin1Char('-') + c.AgenciaDigito + QLatin1Char('/') + platform::wholeNumberText(c.Conta())
        + QLatin1Char('-') + c.ContaDigito;
}

QString TZUDaBancoBrasil::MontarCampoCarteira(const TZUDaTitulo& titulo) const
{
    const QString& modalidade = cedente().Modalidade;
    // Wallet 17 with variation 019 prints as 17/019, and as 17 when the holder has no variation.
    return modalidade.isEmpty() ? titulo.Carteira : titulo.Carteira + QLatin1Char('/') + modalidade;
}

QString TZUDaBancoBrasil::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    // The explicit span gives both branches one type; two arrays of different lengths have none in
    // common. The code is padded to two digits below, so 6 returns as 06.
    const int codigo = codigoDoTipo(layoutRemessa() == TZUDaLayoutRemessa::c240 ? std::span<const CodigoTipo>(kCod240) : kCod400,
                                    kCodComum, tipo);
    return QString::number(codigo).rightJustified(2, QLatin1Char('0'));
}

TZUDaTipoOcorrencia TZUDaBancoBrasil::CodOcorrenciaToTipo(int codOcorrencia) const
{
    return tipoRetorno(layoutRemessa() == TZUDaLayoutRemessa::c240 ? std::span<const CodigoTipo>(kTipo240) : kTipo400, kTipoComum,
                       codOcorrencia);
}

TZUDaTipoOcorrencia TZUDaBancoBrasil::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessa, codOcorrencia);
}

QString TZUDaBancoBrasil::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    // Goes from type to code to text. toRetornoLiquidado gives 6, which reads "06 – Liquidação" in
    // 240 and "06-Liquidação Normal" in 400. A code without a text returns an empty string.
    const int codigo = TipoOcorrenciaToCod(tipo).toInt();
    const bool c240 = layoutRemessa() == TZUDaLayoutRemessa::c240;
    if (const char* t = c240 ? textoDe(kTexto240, codigo) : textoDe(kTexto400, codigo))
        return QString::fromUtf8(t);
    return {};
}

} // namespace kiv::finance::boleto
