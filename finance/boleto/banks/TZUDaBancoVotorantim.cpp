// Votorantim: digit, barcode, printed fields, occurrence and reason tables.

#include "TZUDaBancoVotorantim.h"

#include "DigitoModulo11_p.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// Serves both directions. From code to kind each code appears once, but codes 18 and 24 give the
// same kind. TipoOcorrenciaToCod keeps the last match, so the order matters: with 24 placed before
// 18, that kind would go back as 18.
constexpr CodigoTipo kRetorno[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado}, {6, O::toRetornoLiquidado},
    {7, O::toRetornoLiquidadoParcialmente}, {8, O::toRetornoLiquidadoEmCartorio}, {9, O::toRetornoBaixaAutomatica},
    {12, O::toRetornoAbatimentoConcedido}, {14, O::toRetornoVencimentoAlterado}, {16, O::toRetornoInstrucaoRejeitada},
    {18, O::toRetornoConfAlteracaoDiasBaixaAutomatica}, {19, O::toRetornoConfInstrucaoProtesto},
    {20, O::toRetornoConfInstrucaoSustacaoProtesto}, {21, O::toRetornoConfInstrucaoNaoProtestar},
    {22, O::toRetornoConfInstrucaoNaoBaixarAutomaticamente}, {23, O::toRetornoEncaminhadoACartorio},
    {24, O::toRetornoConfAlteracaoDiasBaixaAutomatica}, {25, O::toRetornoConfirmacaoCancelamentoBaixaAutomatica},
    {26, O::toRetornoConfirmacaoAlteracaoValorNominal}, {27, O::toRetornoConfirmacaoAlteracaoValorMinimoOuPercentual},
    {28, O::toRetornoConfirmacaoAlteracaoValorMaximoOuPercentual},
    {29, O::toRetornoConfirmacaoAlteracaoValorpercentualMinimoMaximo}, {32, O::toRetornoBaixaPorProtesto},
    {33, O::toRetornoConfirmacaoProtesto}, {34, O::toRetornoConfirmacaoSustacao},
    {35, O::toRetornoProtestoSustadoJudicialmente}, {47, O::toRetornoTransferenciaCarteira},
    {48, O::toRetornoAlteracaoPercentualMinimoMaximo}, {49, O::toRetornoAlteracaoPercentualMinimo},
    {50, O::toRetornoAlteracaoPercentualMaximo}, {51, O::toRetornoAlteracaoQuantidadeParcela},
};

// The way back has one kind more: code 18 is also the instruction's confirmation, while the
// kind that codes 18 and 24 share goes back as 24.
constexpr CodigoTipo kCodigoDoTipo[] = {
    {18, O::toRetornoConfInstrucaoAlteracaoDiasBaixaAutomatica},
};

// Keyed by the return code and holding a text for each code in kRetorno. A code added there needs
// a row here as well, or its description comes out empty. The texts carry their own number, so
// nothing is put in front of them.
constexpr Texto kTextos[] = {
    {2, "02-ENTRADA CONFIRMADA"},
    {3, "03-ENTRADA REJEITADA"},
    {6, "06-LIQUIDAÇÃO NORMAL"},
    {7, "07-LIQUIDAÇÃO PARCIAL"},
    {8, "08-LIQUIDAÇÃO EM CARTÓRIO"},
    {9, "09-BAIXA SIMPLES"},
    {12, "12-ABATIMENTO CONCEDIDO"},
    {14, "14-VENCIMENTO ALTERADO"},
    {16, "16-INSTRUÇÕES REJEITADAS"},
    {18, "18-CONFIRMAÇÃO DA INSTRUÇÃO DE ALTERAÇÃO DE DIAS PARA BAIXA AUTOMATICA"},
    {19, "19-CONFIRMAÇÃO DA INSTRUÇÃO DE PROTESTO"},
    {20, "20-CONFIRMAÇÃO DA INSTRUÇÃO DE SUSTAÇÃO DE PROTESTO"},
    {21, "21-CONFIRMAÇÃO DA INSTRUÇÃO DE NÃO PROTESTAR"},
    {22, "22-CONFIRMAÇÃO DA INSTRUÇÃO DE NÃO BAIXAR AUTOMATICAMENTE"},
    {23, "23-PROTESTO ENVIADO A CARTÓRIO"},
    {24, "24-CONFIRMAÇÃO DE ALTERAÇÃO DE DIAS PARA BAIXA AUTOMATICA"},
    {25, "25-CONFIRMAÇÃO DE CANCELAMENTO DE BAIXA AUTOMATICA"},
    {26, "26-CONFIRMAÇÃO DE ALTERAÇÃO DO VALOR NOMINAL"},
    {27, "27-CONFIRMAÇÃO DE ALTERAÇÃO DE VALOR/PERCENTUAL MINIMO"},
    {28, "28-CONFIRMAÇÃO DE ALTERAÇÃO DE VALOR/PERCENTUAL MAXIMO"},
    {29, "29-CONFIRMAÇÃO DE ALTERAÇÃO DE VALOR/PERCENTUAL MÍNIMO E MAXIMO"},
    {32, "32-BAIXA POR TER SIDO PROTESTADO"},
    {33, "33-CONFIRMAÇÃO DE PROTESTO"},
    {34, "34-CONFIRMAÇÃO DE SUSTAÇÃO"},
    {35, "35-PROTESTO SUSTADO JUDICIALMENTE"},
    {47, "47-TRANSFERÊNCIA DE CARTEIRA"},
    {48, "48-ALTERAÇÃO DE PERCENTUAL MÍNIMO/ MÁXIMO"},
    {49, "49-ALTERAÇÃO DE PERCENTUAL MÍNIMO"},
    {50, "50-ALTERAÇÃO DE PERCENTUAL MÁXIMO"},
    {51, "51-ALTERAÇÃO DA QUANTIDADE DE PARCELAS"},
};

// Reads a remittance code back into a kind. It cannot simply be turned round for sending: 6 and 8
// both give toRemessaAlterarVencimento, and 9 and 18 both give
// toRemessaCancelarInstrucaoProtestoBaixa. The table below therefore lists the same codes again
// with one distinct kind for each.
constexpr CodigoTipo kRemessa[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {6, O::toRemessaAlterarVencimento},
    {7, O::toRemessaAlterarExclusivoCliente}, {8, O::toRemessaAlterarVencimento},
    {9, O::toRemessaCancelarInstrucaoProtestoBaixa}, {10, O::toRemessaNaoProtestar},
    {11, O::toRemessaAlterarNumeroDiasBaixa}, {12, O::toRemessaAlterarValorMinimo}, {13, O::toRemessaAlterarValorMaximo},
    {14, O::toRemessaAlterarValorMinimoMaximo}, {15, O::toRemessaAlteracaoQuantidadeParcela},
    {18, O::toRemessaCancelarInstrucaoProtestoBaixa}, {36, O::toRemessaProtestarUrgente}, {48, O::toRemessaRegistrarDireta},
};

// What a title's occurrence is sent as.
constexpr CodigoTipo kCodigoRemessa[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {6, O::toRemessaProrrogarVencimento},
    {7, O::toRemessaAlteracaoValorNominal}, {8, O::toRemessaAlterarVencimento},
    {9, O::toRemessaNaoBaixarAutomaticamente}, {10, O::toRemessaNaoProtestar},
    {11, O::toRemessaAlterarNumeroDiasProtesto}, {12, O::toRemessaAlteracaoPercentualParaMinimo},
    {13, O::toRemessaAlteracaoPercentualParaMaximo}, {14, O::toRemessaAlteracaoPercentualParaMinimoMaximo},
    {15, O::toRemessaAlteracaoQuantidadeParcela}, {18, O::toRemessaSustarProtesto}, {36, O::toRemessaProtestarUrgente},
    {48, O::toRemessaRegistrarDireta},
};

// Reasons for a refused instruction. The numbers overlap those of the table for refused entries
// with other meanings: 36 is an invalid abatement here and an invalid fine there. The kind of
// occurrence must therefore choose the table before the number is looked up. There is no row for
// 50, which gets the general text.
constexpr Texto kInstrucaoRejeitada[] = {
    {36, "036-ABATIMENTO: VALOR DE ABATIMENTO INVÁLIDO"},
    {37, "037-ALTERAÇÃO DE VALOR: VALOR NOMINAL INVÁLIDO"},
    {38, "038-PRORROGAÇÃO: DATA DE PRORROGAÇÃO INVÁLIDA"},
    {39, "039-ALTERAÇÃO DE VENCIMENTO: DATA DE VENCIMENTO MENOR QUE A DATA ATUAL OU INVÁLIDA"},
    {40, "040-ALTERAÇÃO DE VALOR MINIMO: VALOR MINIMO INVÁLIDO"},
    {41, "041-ALTERAÇÃO DE VALOR MAXIMO: VALOR MAXIMO INVÁLIDO"},
    {42, "042-ALTERAÇÃO DE VALOR MINIMO E MAXIMO: VALOR MINIMO E/O MAXIMO INVÁLIDO(S)"},
    {43, "043-BAIXA: TITULO JÁ BAIXADO, LIQUIDADO, COM INSTRUÇAÕ DE PROTESTO OU RECUSADA PELO BANCO"},
    {44, "044-ALTERAÇÃO DE BAIXA AUTOMATICA: NUMERO DE DIAS PARA BAIXA AUTOMÁTICA INVÁLIDO"},
    {45, "045-NÃO PROTESTAR: TITULO SEM INSTRUÇÃO DE PROTESTO OU BAIXADO/LIQUIDADO"},
    {46, "046-SUSTAR PROTESTO: SUSTAÇÃO DE PROTESTO NÃO PERMITIDA PARA O TITULO"},
    {47, "047-NÃO BAIXAR AUTOMATICAMENTE: TITULO SEM INSTRUÇÃO E BAIXA AUTOMÁTICA OU JÁ BAIXADO/LIQUIDADO"},
    {48, "048-RECUSADO CARTÓRIO: RECUSADO CARTÓRIO SEM CUSTAS"},
    {49, "049-RECUSADO CARTÓRIO: RECUSADO CARTÓRIO COM CUSTAS"},
    {51, "051-PROTESTO RECUSADO: PROTESTO RECUSADO PELO CARTÓRIO"},
    {52, "052-QUANTIDADE DE PARCELAS INVÁLIDA: QUANTIDADE DE PARCELAS INVÁLIDA"},
};

// Reasons for a refused entry, numbered 1 to 54 without a gap.
constexpr Texto kEntradaRejeitada[] = {
    {1, "001-VALOR DO ABATIMENTO INVÁLIDO"},
    {2, "002-AGÊNCIA INVÁLIDA"},
    {3, "003-BANCO INVÁLIDO"},
    {4, "004-CARTEIRA INVÁLIDA"},
    {5, "005-CEP INVÁLIDO"},
    {6, "006-CIDADE DO PAGADOR NÃO INFORMADA"},
    {7, "007-CÓDIGO DE MOVIMENTO INVÁLIDO"},
    {8, "008-CONVÊNIO INVÁLIDO"},
    {9, "009-CNPJ/CPF DO PAGADOR INVÁLIDO"},
    {10, "010-DATA DE DESCONTO INVÁLIDA"},
    {11, "011-DATA DE EMISSÃO INVÁLIDA"},
    {12, "012-DATA DE VENCIMENTO INVÁLIDA"},
    {13, "013-DATA DE VENCIMENTO MENOR QUE A DATA DE EMISSÃO"},
    {14, "014-ENDEREÇO DO PAGADOR NÃO INFORMADO"},
    {15, "015-ESPÉCIE DO TÍTULO INVÁLIDA"},
    {16, "016-IDENTIFICAÇÃO DO ACEITE INVÁLIDA"},
    {17, "017-INSTRUÇÃO DE PROTESTO INVÁLIDA"},
    {18, "018-NÚMERO DE DIAS PARA PROTESTO INVÁLIDO"},
    {19, "019-NOME DO PAGADOR NÃO INFORMADO"},
    {20, "020-VALOR DE JUROS INVÁLIDO"},
    {21, "021-VALOR DE DESCONTO INVÁLIDO"},
    {22, "022-VALOR DO DESCONTO MAIOR QUE O VALOR DO TÍTULO"},
    {23, "023-NOSSO NÚMERO JÁ REGISTRADO OU INVÁLIDO"},
    {24, "024-VALOR DO IOF INVÁLIDO"},
    {25, "025-VALOR DO TÍTULO INVÁLIDO"},
    {26, "026-TIPO DE INSCRIÇÃO DO PAGADOR INVÁLIDO"},
    {27, "027-TIPO DE INSCRIÇÃO DO BENEFICIÁRIO INVÁLIDO"},
    {28, "028-CNPJ/CPF DO BENEFICIÁRIO INVÁLIDO"},
    {29, "029-SEU NUMERO EM BRANCO"},
    {30, "030-UF DO PAGADOR INVÁLIDA"},
    {31, "031-BAIRRO DO PAGADOR NÃO INFORMADO"},
    {32, "032-NOME DO SACADOR/AVALISTA INVÁLIDO"},
    {33, "033-DATA DE JUROS INVÁLIDA"},
    {34, "034-CÓDIGO DE JUROS INVÁLIDO"},
    {35, "035-CÓDIGO DE MULTA INVÁLIDO"},
    {36, "036-VALOR DE MULTA INVÁLIDO"},
    {37, "037-DATA DE MULTA INVÁLIDA"},
    {38, "038-CÓDIGO DE DESCONTO INVÁLIDO"},
    {39, "039-NÚMERO DE DIAS PARA BAIXA INVÁLIDO"},
    {40, "040-VALOR MÍNIMO INVÁLIDO"},
    {41, "041-VALOR MÁXIMO INVÁLIDO"},
    {42, "042-PERCENTUAL MÍNIMO INVÁLIDO"},
    {43, "043-PERCENTUAL MÁXIMO INVÁLIDO"},
    {44, "044-QUANTIDADE DE PARCELAS INVÁLIDA"},
    {45, "045-TÍTULO EM DUPLICIDADE NO ARQUIVO"},
    {46, "046-DATA LIMITE DE PAGAMENTO INVÁLIDA"},
    {47, "047-CONVÊNIO NÃO PERMITE PAGAMENTO PARCIAL"},
    {48, "048-CONVÊNIO BLOQUEADO OU ENCERRADO"},
    {49, "049-BENEFICIÁRIO NÃO CADASTRADO NO CONVÊNIO"},
    {50, "050-CONVÊNIO SEM CÓDIGO DO BOLETO PERSONALIZADO CADASTRADO OU CÓDIGO INFORMADO DIFERENTE DO CADASTRADO"},
    {51, "051-NÚMERO DO DOCUMENTO INVÁLIDO"},
    {52, "052-DATA DE PROTESTO INVÁLIDA"},
    {53, "053-ARQUIVO EXCEDEU A QUANTIDADE DE LINHAS PERMITIDAS"},
    {54, "054-CONVENIO NÃO PERMITE MENSAGEM PERSONALIZADA"},
};

} // namespace

TZUDaBancoVotorantim::TZUDaBancoVotorantim(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    // These inherited fields are the bank's settings. Numero also opens the barcode, where it has
    // to be three digits long.
    Numero = 655;
    Digito = 6;
    Nome = QStringLiteral("Banco Votorantim");
    TamanhoAgencia = 5;
    TamanhoConta = 10;
    TamanhoCarteira = 3;
    // Ten is the width used for the check digit only. The printed number and the barcode ask for
    // nine with their own literal, so changing this value does not change them.
    TamanhoMaximoNossoNum = 10;
    LayoutVersaoArquivo = 87;
    LayoutVersaoLote = 45;
}

QString TZUDaBancoVotorantim::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    // The number goes in at its full field width of ten, and the shared modulo-11 helper works
    // through the inherited Modulo object, so a calculation leaves its traces in that object even
    // though this method is const.
    return digito::modulo11(Modulo, digitosNoCampo(titulo.NossoNumero, TamanhoMaximoNossoNum, "Nosso número"));
}

QString TZUDaBancoVotorantim::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    // Nine digits and no check digit, the same form of the number that the barcode carries.
    return digitosNoCampo(titulo.NossoNumero, 9, "Nosso número");
}

QString TZUDaBancoVotorantim::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    // Account and digit are printed together with nothing between them: agency 00012, account
    // 00000345 and digit 6 give "00012 / 000003456".
    return digitosNoCampo(c.Agencia(), 5, "Agência") + QStringLiteral(" / ")
        + digitosNoCampo(c.Conta(), 8, "Conta") + esquerda(c.ContaDigito, 1);
}

QString TZUDaBancoVotorantim::MontarCodigoBarras(const TZUDaTitulo& titulo) const
{
    // Built without its check digit: bank 3, currency 1, due-date factor 4 and amount 10 make 18,
    // and the free field adds 10 + 3 + 1 + 9 + 2 = 25, so 43 digits in all. The order of the parts
    // is fixed by position, so none of them may change its width.
    const QString codigo = QString::number(Numero) + QLatin1Char('9') + CalcularFatorVencimento(titulo.Vencimento())
        + valorCodigoBarras(titulo)
        + digitosNoCampo(cedente().Convenio, 10, "Convênio") + QStringLiteral("500")
        + QLatin1Char('0') + digitosNoCampo(titulo.NossoNumero, 9, "Nosso número") + QStringLiteral("00");
    // The digit is calculated over the 43 others and then placed fifth, after bank and currency,
    // which makes 44. Calculating after the insertion would count the digit in its own sum. The
    // finished code goes through the shared check before it is returned.
    return conferirCodigoBarras(codigo.left(4) + CalcularDigitoCodigoBarras(codigo) + codigo.mid(4));
}

TZUDaTipoOcorrencia TZUDaBancoVotorantim::CodOcorrenciaToTipo(int codOcorrencia) const
{
    return tipoRetorno(kRetorno, {}, codOcorrencia);
}

// Of two codes of one kind, the later is the one it goes back to.
QString TZUDaBancoVotorantim::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    // Starts from the fallback code, which stays when neither table knows the kind. A caller that
    // must tell a real 2 from the fallback has to ask the tables itself, as the description below
    // does.
    int codigo = 2;
    if (const CodigoTipo* e = porTipo(kCodigoDoTipo, tipo))
        codigo = e->codigo;
    // Runs to the end without a break on purpose of the rule above: for
    // toRetornoConfAlteracaoDiasBaixaAutomatica it sets 18 and then 24, and 24 is returned. The
    // kind found in kCodigoDoTipo has no row here, so its 18 is not overwritten.
    for (const CodigoTipo& e : kRetorno)
        if (e.tipo == tipo)
            codigo = e.codigo;
    return esquerda(QString::number(codigo), 2);
}

// A kind the bank does not list is not a confirmed entry, though its code falls back to 02.
QString TZUDaBancoVotorantim::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    // Both tables are asked because the kind in kCodigoDoTipo is missing from kRetorno; testing
    // one alone would call a listed kind unknown.
    if (!porTipo(kCodigoDoTipo, tipo) && !porTipo(kRetorno, tipo))
        return QStringLiteral("Ocorrência desconhecida");
    // The text is found through the code and not through the kind, so the choice between 18 and 24
    // made above also decides which of the two texts is shown.
    const char* t = textoDe(kTextos, TipoOcorrenciaToCod(tipo).toInt());
    return t ? QString::fromUtf8(t) : QString();
}

QString TZUDaBancoVotorantim::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    // A view over one of the two constant tables, so no rows are copied. Only refused instructions
    // and refused entries have reasons; for other kinds the result is empty, whatever the number.
    std::span<const Texto> tabela;
    if (tipo == O::toRetornoInstrucaoRejeitada)
        tabela = kInstrucaoRejeitada;
    else if (tipo == O::toRetornoRegistroRecusado)
        tabela = kEntradaRejeitada;
    else
        return {};
    const char* t = textoDe(tabela, codMotivo);
    // A number missing from the chosen table still gives a readable text that keeps the number.
    // Reason 50 shows this: it has its own text for a refused entry and the general one for a
    // refused instruction.
    return t ? QString::fromUtf8(t) : esquerda(QString::number(codMotivo), 3) + QStringLiteral(" - Outros Motivos");
}

TZUDaTipoOcorrencia TZUDaBancoVotorantim::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    // Looks in kRemessa, which is not the inverse of the table used for sending.
    // toRemessaProrrogarVencimento is sent as 6, and 6 read here gives toRemessaAlterarVencimento,
    // so a kind may not survive the round trip.
    return tipoRemessa(kRemessa, codOcorrencia);
}

QString TZUDaBancoVotorantim::CodigoRemessa(TZUDaTipoOcorrencia tipo) const
{
    // Uses the sending table, where each kind has a single row, so the order of its rows does not
    // affect the result.
    return codigoRemessa(kCodigoRemessa, tipo);
}

} // namespace kiv::finance::boleto
