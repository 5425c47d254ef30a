// Unicred (091): digit, barcode, printed fields, occurrence and reason tables.

#include "TZUDaBancoUnicredRS.h"
#include "TZUDaBancoUnicredRS_p.h"

#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBanco.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <algorithm>
#include <span>

namespace kiv::finance::boleto {

namespace bradesco {
// Bradesco's reason texts (TZUDaBancoBradescoMotivos.cpp): the CNAB 400 reasons are its words.
QString motivo(TZUDaTipoOcorrencia tipo, const QString& codigo);
} // namespace bradesco

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// Turns titles and bank codes into the texts and codes of Unicred, almost entirely from constant
// tables. Occurrences are looked up by number or by type, with one set of tables for what the bank
// returns and another for the commands sent to it. Reason texts depend on the remittance layout:
// the 240 has one list of phrases, the 400 has a group per occurrence that may borrow Bradesco's
// wording. The remaining methods build the printed number, the barcode's free field and the
// interest, discount and fine codes from the title and the beneficiary. Past the constructor,
// nothing here changes the bank, the title or the beneficiary.
constexpr CodigoTipo kRetorno[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado}, {6, O::toRetornoLiquidado},
    {9, O::toRetornoBaixadoViaArquivo}, {10, O::toRetornoBaixadoInstAgencia}, {12, O::toRetornoAbatimentoConcedido},
    {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoVencimentoAlterado}, {15, O::toRetornoLiquidadoEmCartorio},
    {19, O::toRetornoRecebimentoInstrucaoProtestar}, {20, O::toRetornoRecebimentoInstrucaoSustarProtesto},
    {21, O::toRetornoAcertoControleParticipante}, {24, O::toRetornoEntradaRejeitaCEPIrregular},
    {27, O::toRetornoBaixaRejeitada}, {30, O::toRetornoAlteracaoOutrosDadosRejeitada}, {32, O::toRetornoInstrucaoRejeitada},
    {33, O::toRetornoRecebimentoInstrucaoAlterarDados},
};

// Keyed by the same codes as kRetorno, and both tables are handed together to descricaoRetorno. A
// code added to one needs its row in the other.
constexpr Texto kTextos[] = {
    {2, "02-Entrada Confirmada"},
    {3, "03-Entrada Rejeitada"},
    {6, "06-Liquidação Normal"},
    {9, "09-Baixado Automaticamente via Arquivo"},
    {10, "10-Baixado conforme instruções da Agência"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Vencimento Alterado"},
    {15, "15-Liquidação em Cartório"},
    {19, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {21, "21-Confirma Recebimento de Instrução de Não Protestar"},
    {24, "24-Entrada rejeitada por CEP Irregular"},
    {27, "27-Baixa Rejeitada"},
    {30, "30-Alteração de Outros Dados Rejeitados"},
    {32, "32-Instrução Rejeitada"},
    {33, "33-Confirmação Pedido Alteração Outros Dados"},
};

// Each command has two codes, one per CNAB format, and codigoRemessa is told which format applies.
// They can differ widely: cancelling a protest instruction is 11 in one and 19 in the other.
// Several commands share 01, so a code cannot be traced back to its command through this table.
constexpr unicred::Comando kComandos[] = {
    {O::toRemessaBaixar, "02", "02"},
    {O::toRemessaConcederAbatimento, "04", "04"},
    {O::toRemessaCancelarAbatimento, "05", "05"},
    {O::toRemessaAlterarVencimento, "06", "06"},
    {O::toRemessaProtestar, "09", "09"},
    {O::toRemessaCancelarInstrucaoProtestoBaixa, "25", "18"},
    {O::toRemessaCancelarInstrucaoProtesto, "11", "19"},
    {O::toRemessaAlterarControleParticipante, "22", "01"},
    {O::toRemessaAlterarDadosPagador, "23", "01"},
    {O::toRemessaAlterarNumeroControle, "01", "08"},
    {O::toRemessaOutrasOcorrencias, "01", "31"},
    {O::toRemessaNaoProtestar, "01", "10"},
    {O::toRemessaPedidoNegativacao, "01", "45"},
    {O::toRemessaExcluirNegativacaoBaixar, "01", "46"},
    {O::toRemessaExcluirNegativacaoManterEmCarteira, "01", "47"},
};

// Used to read a command code back, and not the inverse of kComandos: 22 is a credit assignment
// here, while kComandos has 22 for changing the participant's control. A change in one table must
// not be copied blindly to the other.
constexpr CodigoTipo kRemessaLida[] = {
    {2, O::toRemessaBaixar}, {3, O::toRemessaProtestoFinsFalimentares}, {4, O::toRemessaConcederAbatimento},
    {5, O::toRemessaCancelarAbatimento}, {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaAlterarControleParticipante},
    {8, O::toRemessaAlterarNumeroControle}, {9, O::toRemessaProtestar}, {18, O::toRemessaCancelarInstrucaoProtestoBaixa},
    {19, O::toRemessaCancelarInstrucaoProtesto}, {22, O::toRemessaTransfCessaoCreditoIDProd10},
    {23, O::toRemessaTransferenciaCarteira}, {24, O::toRemessaDevTransferenciaCarteira}, {31, O::toRemessaOutrasOcorrencias},
    {68, O::toRemessaAcertarRateioCredito}, {69, O::toRemessaCancelarRateioCredito},
};

// The movement reasons of the CNAB 240 (the refused entries here, the movement complements of
// Unicred do Brasil): one wording for both.
constexpr Texto kFrases240[] = {
    {1, "Código do Banco Inválido"},
    {4, "Código do Movimento não permitido para a carteira"},
    {5, "Código do Movimento Inválido"},
    {6, "Tipo/Número de Inscrição do Beneficiário Inválidos"},
    {7, "Agência/Conta/DV Inválido"},
    {8, "Nosso Número Inválido"},
    {9, "Nosso Número Duplicado"},
    {10, "Carteira Inválida"},
    {12, "Tipo de Documento Inválido"},
    {15, "Data de Vencimento inferior a 5 dias uteis para remessa gráfica"},
    {16, "Data de Vencimento Inválida"},
    {17, "Data de Vencimento Anterior a Data de Emissão"},
    {18, "Vencimento Fora do Prazo de Operação"},
    {20, "Valor do Título Inválido"},
    {24, "Data da Emissão Inválida"},
    {25, "Data da Emissão Posterior a Data de Entrada"},
    {26, "Código de Juros de Mora Inválido"},
    {27, "Valor de juros inválido"},
    {28, "Código do Desconto Inválido"},
    {29, "Valor do Desconto Maior ou Igual ao Valor do Título"},
    {30, "Desconto a Conceder Não Confere"},
    {33, "Valor do Abatimento Inválido"},
    {34, "Valor do Abatimento Maior ou Igual ao Valor do Título"},
    {37, "Código para Protesto Inválido; (Protesto via SGR, não é CRA)"},
    {38, "Prazo para Protesto Inválido"},
    {39, "Pedido de Protesto Não Permitido para o Título"},
    {40, "Título com Ordem de Protesto Emitida"},
    {41, "Pedido de Cancelamento/Sustação para Títulos sem Instrução de Protesto"},
    {45, "Nome do Pagador Não Informado"},
    {46, "Tipo/Número de Inscrição do Pagador Inválidos"},
    {47, "Endereço do Pagador Não Informado"},
    {48, "CEP Inválido"},
    {52, "Unidade da Federação Inválida"},
    {57, "Código da Multa Inválido"},
    {58, "Data da Multa Inválida"},
    {59, "Valor/Percentual da Multa Inválido"},
    {60, "Movimento para Título Não Cadastrado"},
    {63, "Entrada para Título já Cadastrado"},
    {79, "Data de Juros de Mora Inválida"},
    {80, "Data do Desconto Inválida"},
    {86, "Seu Número Inválido"},
};

// The CNAB 400 reasons by occurrence: the codes listed, and the ones worded here.
struct Grupo {
    O tipo;
    // Codes known for this occurrence. One that is neither here nor in textos is answered with the
    // general "Outros Motivos".
    std::span<const int> codigos;
    // Searched before codigos and printed whole, so each text must bring its own number in front.
    std::span<const Texto> textos;
};
// No texts of its own go with this list, so each code in it is worded by motivoListado400.
constexpr int kOutrosDados[] = {1, 4, 5, 8, 15, 16, 17, 18, 24, 29, 30, 31, 33, 34, 38, 39, 40, 42, 60, 85};
constexpr int kBaixaRejeitada[] = {4, 7, 8, 10, 15, 40, 60, 77, 85};
constexpr Texto kBaixaRejeitadaTextos[] = {
    {7, "07-Agencia\\Conta\\Digito invalidos"}, {77, "70-Transferencia para desconto nao permitido para a carteira"}};
constexpr int kInstrucaoRejeitada[] = {1,  2,  4,  5,  7,  8,  10, 15, 16, 17, 18, 20, 21, 22, 24, 28, 29,
                                       30, 31, 33, 34, 36, 38, 39, 40, 41, 42, 45, 46, 47, 48, 60, 85, 86};
constexpr int kRecusado[] = {2, 3, 4, 5, 7, 8, 9, 10, 16, 18, 20, 21, 22, 24, 38, 44, 45, 46, 47, 48, 63};
// Shared by the three groups where 0 is the only reason known; a code added here would be accepted
// for all three.
constexpr int kSoZero[] = {0};
constexpr Texto kBaixadoAgencia[] = {{0, "00-Baixado comandada"}};
constexpr int kViaArquivo[] = {0, 10};
constexpr Texto kViaArquivoTextos[] = {{0, "00-Ocorrencia aceita"}, {10, "10=Baixa comandada pelo cliente"}};
constexpr Texto kCep[] = {{0, "00-CEP invalido"}};
constexpr int kLiquidado[] = {0, 15, 42};
constexpr Texto kLiquidadoTextos[] = {
    {0, "00-Titulo pago com dinheiro"}, {15, "15-Titulo pago com cheque"}, {42, "42-Rateio nao efetuado"}};
constexpr int kCartorio[] = {0, 15};
constexpr Texto kCartorioTextos[] = {{0, "00-Pago com dinheiro"}, {15, "15-Pago com cheque"}};
constexpr Texto kAceita[] = {{0, "00-Ocorrencia aceita"}};

// The search stops at the first row whose occurrence matches, so an occurrence must have a single
// row; a second one would not be reached. Occurrences without a row answer "Outros Motivos" for
// every reason.
constexpr Grupo kGrupos400[] = {
    {O::toRetornoAlteracaoOutrosDadosRejeitada, kOutrosDados, {}},
    {O::toRetornoBaixaRejeitada, kBaixaRejeitada, kBaixaRejeitadaTextos},
    {O::toRetornoInstrucaoRejeitada, kInstrucaoRejeitada, {}},
    {O::toRetornoRegistroRecusado, kRecusado, {}},
    {O::toRetornoBaixadoInstAgencia, kSoZero, kBaixadoAgencia},
    {O::toRetornoBaixadoViaArquivo, kViaArquivo, kViaArquivoTextos},
    {O::toRetornoEntradaRejeitaCEPIrregular, kSoZero, kCep},
    {O::toRetornoLiquidado, kLiquidado, kLiquidadoTextos},
    {O::toRetornoLiquidadoEmCartorio, kCartorio, kCartorioTextos},
    {O::toRetornoRegistroConfirmado, kSoZero, kAceita},
};

// Pads but does not cut: 7 becomes 07, and 123 stays 123.
QString doisDigitos(int codigo) { return QString::number(codigo).rightJustified(2, QLatin1Char('0')); }

// The ending is more than wording: motivoListado400 looks for the same one in Bradesco's answer to
// tell that Bradesco has no text. Changing it on one side only would break that test.
QString outrosMotivos(int codigo) { return doisDigitos(codigo) + QStringLiteral(" - Outros Motivos"); }

// A listed CNAB 400 reason without a text of its own: Bradesco's words for the same occurrence
// (its "instruction refused" is a refused command), else the 240 wording.
QString motivoListado400(O tipo, int codigo)
{
    // Bradesco's table is asked under its own type for this case; the other occurrences go through
    // unchanged.
    const O deBradesco = tipo == O::toRetornoInstrucaoRejeitada ? O::toRetornoComandoRecusado : tipo;
    const QString texto = bradesco::motivo(deBradesco, doisDigitos(codigo));
    // An answer without this ending is a real text and is returned as it came, number included.
    if (!texto.endsWith(QLatin1String(" - Outros Motivos")))
        return texto;
    // Second choice, the 240 phrase: 38 would give "38-Prazo para Protesto Inválido". A code
    // missing there too, such as 36, ends as "36 - Outros Motivos".
    if (const char* frase = unicred::fraseMotivo240(codigo))
        return doisDigitos(codigo) + QLatin1Char('-') + QString::fromUtf8(frase);
    return outrosMotivos(codigo);
}

} // namespace

namespace unicred {
// Lets code outside this file use the phrases, which sit in the unnamed namespace. The result is
// null for a code that is not in the table, so callers test it before building a text.
const char* fraseMotivo240(int codigo) { return textoDe(kFrases240, codigo); }
} // namespace unicred

// Sets the numbers that the other methods and the derived bank rely on as members, so a derived
// class can replace them in its own constructor, which runs afterwards.
TZUDaBancoUnicredRS::TZUDaBancoUnicredRS(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 4;
    Nome = QStringLiteral("UNICRED");
    Numero = 91;
    // The same ten characters that the free field asks of the number; changing one without the
    // other breaks the barcode.
    TamanhoMaximoNossoNum = 10;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 3;
    CodParametroMovimento = QStringLiteral("113");
    ModuloMultiplicadorInicial = 0;
    ModuloMultiplicadorFinal = 7;
}

QString TZUDaBancoUnicredRS::carteiraDoisDigitos(const TZUDaTitulo& titulo)
{
    // Pads to three characters and drops the first: 9 becomes 009 and then 09, and 021 becomes 21.
    // An empty wallet gives 00. Of a longer one the second and third characters are taken, so 1234
    // gives 23.
    return titulo.Carteira.trimmed().rightJustified(3, QLatin1Char('0')).mid(1, 2);
}

QString TZUDaBancoUnicredRS::DefineCarteiraNossoNumero(const TZUDaTitulo& titulo) const
{
    // The number is joined as stored, without padding, so its length is up to the caller.
    return carteiraDoisDigitos(titulo) + titulo.NossoNumero;
}

// Makes the 25 characters of the free field: 4 of the branch, 10 of the account with its digit, 10
// of the number and 1 check digit. The order is fixed, since the barcode has no separators.
QString TZUDaBancoUnicredRS::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    // Account and digit are joined before the last ten characters are taken, so a long account
    // loses characters on the left and keeps its digit.
    return exato(digitosDe(c.Agencia()), TamanhoAgencia, "Agência") + exato(ultimos(c.Conta() + c.ContaDigito, 10), 10, "Conta")
        + exato(titulo.NossoNumero, 10, "Nosso número") + CalcularDigitoVerificador(titulo);
}

// For wallet 021 and number 0000000123 with digit 4 this prints 21/0000000123-4. The digit is
// calculated on each call and not read from the title.
QString TZUDaBancoUnicredRS::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return carteiraDoisDigitos(titulo) + QLatin1Char('/') + titulo.NossoNumero + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoUnicredRS::DefineCodigoMoraJuros(const TZUDaTitulo& titulo) const
{
    switch (titulo.CodigoMoraJuros) {
    case TZUDaCodigoJuros::cjValorDia: return QStringLiteral("1");
    case TZUDaCodigoJuros::cjTaxaMensal: return QStringLiteral("2");
    case TZUDaCodigoJuros::cjTaxaDiaria: return QStringLiteral("4");
    // Every other interest code means none to this bank. Unicred do Brasil tests for this 5 in
    // segment P to clear the interest amount, so the two must stay in step.
    default: return QStringLiteral("5");
    }
}

QString TZUDaBancoUnicredRS::DefineCodigoDesconto(const TZUDaTitulo& titulo) const
{
    // The kinds of discount are not told apart: anything but cdSemDesconto is 1.
    return titulo.CodigoDesconto == TZUDaCodigoDesconto::cdSemDesconto ? QStringLiteral("0") : QStringLiteral("1");
}

QString TZUDaBancoUnicredRS::DefineCodigoMulta(const TZUDaTitulo& titulo) const
{
    switch (titulo.CodigoMulta) {
    case TZUDaCodigoMulta::cmValorFixo: return QStringLiteral("1");
    case TZUDaCodigoMulta::cmPercentual: return QStringLiteral("2");
    // Looks only at the code; a title with a code but no fine amount still gets 1 or 2 here.
    default: return QStringLiteral("3");
    }
}

// Returned as stored, with blanks or zeros if it has them; a caller that writes it into a record
// does the trimming.
QString TZUDaBancoUnicredRS::DefineCodigoBeneficiarioRetorno() const { return cedente().CodigoCedente; }

TZUDaTipoOcorrencia TZUDaBancoUnicredRS::CodOcorrenciaToTipo(int codOcorrencia) const
{
    return unicred::tipoRetorno(kRetorno, codOcorrencia);
}

QString TZUDaBancoUnicredRS::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const { return unicred::codigoRetorno(kRetorno, tipo); }

QString TZUDaBancoUnicredRS::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    return unicred::descricaoRetorno(kRetorno, kTextos, tipo);
}

// The layout asked is that of the remittance, also when the reason comes from a return file, so it
// must be set to the right format before reasons are worded.
QString TZUDaBancoUnicredRS::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    if (layoutRemessa() == TZUDaLayoutRemessa::c240) {
        // In the 240 only two occurrences have reasons: a confirmed entry, where 0 means accepted,
        // and a refused one. The rest get an empty text, not "Outros Motivos".
        if (tipo == O::toRetornoRegistroConfirmado)
            return codMotivo == 0 ? QStringLiteral("00-Ocorrencia aceita") : outrosMotivos(codMotivo);
        if (tipo != O::toRetornoRegistroRecusado)
            return {};
        const char* frase = unicred::fraseMotivo240(codMotivo);
        if (!frase)
            return outrosMotivos(codMotivo);
        // The separator varies by code, giving "01 - Código do Banco Inválido", "27–Valor de juros
        // inválido" with a long dash, and "08-Nosso Número Inválido". Code that splits these texts
        // cannot count on one separator.
        const QString separador = codMotivo == 1 ? QStringLiteral(" - ") : codMotivo == 27 ? QStringLiteral("–") : QStringLiteral("-");
        return doisDigitos(codMotivo) + separador + QString::fromUtf8(frase);
    }
    for (const Grupo& g : kGrupos400) {
        if (g.tipo != tipo)
            continue;
        // A text of the group wins over the list. For a normal settlement 15 gives "15-Titulo pago
        // com cheque", while 3, in neither table, leaves the loop and ends as "03 - Outros
        // Motivos".
        if (const char* t = textoDe(g.textos, codMotivo))
            return QString::fromUtf8(t);
        if (std::find(g.codigos.begin(), g.codigos.end(), codMotivo) != g.codigos.end())
            return motivoListado400(tipo, codMotivo);
        break;
    }
    return outrosMotivos(codMotivo);
}

QString TZUDaBancoUnicredRS::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const
{
    bool numero = false;
    const int n = codMotivo.trimmed().toInt(&numero);
    // Goes through the virtual overload that takes a number, so a derived bank's own texts apply
    // here as well. Blanks and leading zeros do not matter, as " 08" is 8, and a code that is no
    // number, such as A1, is kept in the answer: "A1 - Outros Motivos".
    return numero ? CodMotivoRejeicaoToDescricao(tipo, n) : codMotivo + QStringLiteral(" - Outros Motivos");
}

TZUDaTipoOcorrencia TZUDaBancoUnicredRS::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessaLida, codOcorrencia);
}

QString TZUDaBancoUnicredRS::TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const
{
    // The flag picks the 240 code; any layout other than c240 gets the 400 one.
    return unicred::codigoRemessa(kComandos, tipo, layoutRemessa() == TZUDaLayoutRemessa::c240);
}

} // namespace kiv::finance::boleto
