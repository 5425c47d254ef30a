// Banco do Nordeste: digit, barcode, printed fields, code tables and the return's error map.

#include "TZUDaBancoNordeste.h"

#include "LayoutBradesco.h"

#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// Supplies what Banco do Nordeste does differently from the generic bank class: the title's check
// digit, the barcode's free field, the printed fields and the translation of occurrence codes. The
// tables are the single source for both directions, so a type's description is found by way of its
// code. The barcode and the printed number both go through CalcularDigitoVerificador, and the
// barcode and the printed wallet both go through CarteiraToTipoOperacao. The error map is reached
// by column number from the CNAB 400 reader.
constexpr CodigoTipo kRetorno[] = {
    {2, O::toRetornoRegistroConfirmado}, {4, O::toRetornoAlteracaoUsoCedente}, {6, O::toRetornoLiquidado},
    {7, O::toRetornoLiquidadoPorConta}, {8, O::toRetornoLiquidadoEmCartorio}, {9, O::toRetornoBaixaSimples},
    {10, O::toRetornoBaixaPorProtesto}, {11, O::toRetornoTituloEmSer}, {12, O::toRetornoAbatimentoConcedido},
    {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoVencimentoAlterado}, {15, O::toRetornoBaixaAutomatica},
    {18, O::toRetornoAcertoDepositaria}, {19, O::toRetornoRecebimentoInstrucaoProtestar},
    {20, O::toRetornoRecebimentoInstrucaoSustarProtesto}, {21, O::toRetornoAcertoControleParticipante},
    {22, O::toRetornoAlteracaoSeuNumero}, {51, O::toRetornoRegistroRecusado},
};
// Keyed by the codes of kRetorno, and each code there has its text here. A code added to one table
// needs a row in the other, or its description comes out empty.
constexpr Texto kTextos[] = {
    {2, "02-Entrada Confirmada"},
    {4, "04-Alteraçao"},
    {6, "06-Liquidação normal"},
    {7, "07-Pagamento por Conta"},
    {8, "08-Liquidação em Cartório"},
    {9, "09-Baixa Simples"},
    {10, "10-Devolvido/Protestado"},
    {11, "11-Titulo em Ser"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Vencimento Alterado"},
    {15, "15-Baixa Automática"},
    {18, "18-Acerto de Depositária"},
    {19, "19-Confirmação de Protesto"},
    {20, "20-Confirmação de Sustar Protesto"},
    {21, "21-Acerto do Controle do Participante"},
    {22, "22-Alteração de Seu Número"},
    {51, "51-Entrada Rejeitada"},
};
// Code 1 is left out because CodigoRemessa gives it to types that are not found here.
constexpr CodigoTipo kRemessa[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {8, O::toRemessaAlterarNumeroControle}, {9, O::toRemessaProtestar},
    {18, O::toRemessaCancelarInstrucaoProtestoBaixa}, {19, O::toRemessaCancelarInstrucaoProtesto},
    {31, O::toRemessaOutrasOcorrencias},
};

// The position in the array is the key: column 280 of a return detail is the first entry and
// column 356 the last. Inserting or removing a line shifts the meaning of all the columns after
// it, whatever number its text begins with.
constexpr const char* kMapaErros[] = {
    "01-Falta valor do IOC.",
    "02-Não permite desconto/ abatimento.",
    "03-Código do serviço inválido",
    "04-Novo vencimento igual/ menor que o da entrada.",
    "05-Novo vencimento igual ao do Título.",
    "06-Espécie Documento Inválida.",
    "07-Espécie Documento Inexistente.",
    "08-Tipo Operação Inválida.",
    "09-Tipo Operação Inexistente.",
    "10-Contrato Proibido para esta Carteira.",
    "11-Falta Número do Contrato.",
    "12-Proibido Informar Tipo de Conta.",
    "13-Tipo de Conta do Contrato Inexistente.",
    "14-Dígito de Contrato não confere.",
    "15-Contrato Inexistente.",
    "16-Data de Emissão Inválida.",
    "17-Falta Valor do Título.",
    "18-Vencimento Inválido.",
    "19-Data Vencimento Anterior a Emissão.",
    "20-Falta Vencimento Desconto.",
    "21-Data Desconto Inválida.",
    "22-Data Desconto Posterior ao Vencimento.",
    "23-Falta Valor Desconto.",
    "24-Falta Mora-1-Dia.",
    "25-Banco/Agência Cobrador Inexistente.",
    "26-BCO/AGE Cobrador não Cadastrado.",
    "27-Código Pessoa Inválido.",
    "28-Falta CEP, Banco e Agência Cobrador.",
    "29-Falta Nome Sacado.",
    "30-Falta Endereço.",
    "31-Falta Cidade.",
    "32-Falta Estado.",
    "33-Estado Inválido.",
    "34-Falta CPF/ CGC do Sacado.",
    "35-Falta numeração - Bloquete emitido.",
    "36-Título Pré-Numerado já Existente.",
    "37-Dígito do Título Não Confere.",
    "38-Proibido Protestar.",
    "39-Proibido título pré-numerado p/ Correspondente.",
    "40-Dígito Cliente/ Contrato com Erro.",
    "41-Dígito Nosso Número com Erro.",
    "42-Título Inexistente.",
    "43-Título Liquidado.",
    "44-Título Não Pode Ser Baixado.",
    "45-Valor Nominal Incorreto.",
    "46-Proibido Taxa – Multa p/ Correspondente.",
    "47-Falta Tipo de Conta do Contrato.",
    "48-Tipo de Conta Inexistente.",
    "49-Dígito Contrato Não Confere.",
    "50-Dígito do Título Não Confere.",
    "51-Título Inexistente ou Liquidado.",
    "52-Valor Abatimento Inválido.",
    "53-Data Vencimento Inválida.",
    "54-Estado Inválido.",
    "55-Falta Tipo de Pessoa P/ Alteração de CGC/ CPF.",
    "56-CPF/ CGC com Erro.",
    "57-Data Emissão Inválida.",
    "58-Data Vencimento Desconto Inválida.",
    "59-Aceite Inválido para Espécie Documento.",
    "60-Não Aceite Inválido para Espécie Documento.",
    "61-Banco/ Agência Cobrador Inválido.",
    "62-Limite Operacional Não Cadastrado.",
    "63-Título já em situação de protesto.",
    "64-Proibido alterar vencimento título descontado.",
    "65-Proibido informar nosso número p/ cod. carteira.",
    "66-Falta vencimento desconto-2.",
    "67-Data desconto-2 inválida.",
    "68-Data desconto-2 posterior ao vencimento.",
    "69-Falta valor desconto-2.",
    "70-Data vencimento desconto-2 inválida.",
    "71-IOC maior que valor do título.",
    "72-CEP não pertence ao Estado.",
    "73-Seu número já existente.",
    "74-Moeda Inválida para o tipo de Operação.",
    "75-Moeda inexistente.",
    "76-Nosso número/ dígito com erro.",
    "77-Dias vencidos superior ao prazo de devolução.",
};
// Columns 280 to 356 make 356 - 280 + 1 = 77 entries, the range that MotivoRejeicaoColuna lets
// through. A lost line would otherwise let column 356 read past the end.
static_assert(std::size(kMapaErros) == 77);

} // namespace

TZUDaBancoNordeste::TZUDaBancoNordeste(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 3;
    Nome = QStringLiteral("Banco do Nordeste");
    Numero = 4;
    TamanhoMaximoNossoNum = 7;
    // LerRetorno400 cuts agency and account out of the return header with this size and the next,
    // so changing either changes what is read there.
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
}

// Works on the number exactly as stored, so leading zeros must already be there when other code
// expects seven digits. With seven digits the weights 2 to 8 are used once each from the right:
// 1234567 gives 14 + 18 + 20 + 20 + 18 + 14 + 8 = 112 before the modulus.
QString TZUDaBancoNordeste::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    // Empty numbers and those with a letter, space or hyphen are refused. The length is not tested
    // here; the barcode method asks for 7 itself.
    if (titulo.NossoNumero.isEmpty() || digitosDe(titulo.NossoNumero) != titulo.NossoNumero)
        throw EZUDaBoleto(QStringLiteral("Nosso número \"%1\" deve ter só dígitos").arg(titulo.NossoNumero));
    // Modulo is a member that outlives the call, so the standard settings come first and the upper
    // weight of 8 after them. In the other order the standard settings would replace the 8.
    Modulo.CalculoPadrao();
    Modulo.MultiplicadorFinal = 8;
    Modulo.Documento = titulo.NossoNumero;
    Modulo.Calcular();
    return QString::number(Modulo.DigitoFinal());
}

// The comparison is exact: 01 and 04 give 21, 02 and 05 give 41, but a wallet written as 1 matches
// nothing and comes back as 1.
QString TZUDaBancoNordeste::CarteiraToTipoOperacao(const QString& carteira)
{
    static constexpr std::pair<const char*, const char*> kTipos[] = {
        {"01", "21"}, {"02", "41"}, {"04", "21"}, {"05", "41"}, {"06", "31"}, {"I", "51"}};
    for (const auto& [de, para] : kTipos)
        if (carteira == QLatin1String(de))
            return QLatin1String(para);
    return carteira;
}

QString TZUDaBancoNordeste::MotivoRejeicaoColuna(int coluna)
{
    // The range test guards the array index. Column 296 gives index 16, the text that starts with
    // 17; columns 279 and 357 give an empty string.
    return coluna >= 280 && coluna <= 356 ? QString::fromUtf8(kMapaErros[coluna - 280]) : QString();
}

// The pieces add up to the 25 places of the free field: agency 4, account 7, account digit 1,
// title number 7, its digit 1, operation type 2 and three zeros. Agency 0123, account 1234567-8
// and wallet 01 give 012312345678, then the title number and its digit, then 21000.
QString TZUDaBancoNordeste::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    // A wallet of another size would make a barcode of another length.
    const QString operacao = CarteiraToTipoOperacao(titulo.Carteira);
    if (titulo.Carteira.size() != 2 || operacao.size() != 2)
        throw EZUDaBoleto(QStringLiteral("Carteira \"%1\" deve ter 2 caracteres").arg(titulo.Carteira));
    const TZUDaCedente& c = cedente();
    // Exactly one character in either case, so a missing or longer digit can't shift the places
    // after it.
    const QString contaDigito = c.ContaDigito.isEmpty() ? QStringLiteral("0") : c.ContaDigito.left(1);
    return exato(digitosDe(c.Agencia()), 4, "Agência") + exato(digitosDe(c.Conta()), 7, "Conta") + contaDigito
        + exato(titulo.NossoNumero, 7, "Nosso número") + CalcularDigitoVerificador(titulo) + operacao + QStringLiteral("000");
}

// Throws for a number that is not all digits, as the digit calculation does, so printing can fail
// as well.
QString TZUDaBancoNordeste::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return titulo.NossoNumero + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoNordeste::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    // Printed as the cedente holds them, without the stripping and size checks of the barcode.
    const TZUDaCedente& c = cedente();
    return c.Agencia() + QStringLiteral(" / ") + c.Conta() + QLatin1Char('-') + c.ContaDigito;
}

QString TZUDaBancoNordeste::MontarCampoCarteira(const TZUDaTitulo& titulo) const
{
    // What is printed is the operation type: wallet 01 appears as 21.
    return CarteiraToTipoOperacao(titulo.Carteira);
}

TZUDaTipoOcorrencia TZUDaBancoNordeste::CodOcorrenciaToTipo(int codOcorrencia) const
{
    return tipoRetorno(kRetorno, {}, codOcorrencia);
}

QString TZUDaBancoNordeste::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    return esquerda(QString::number(codigoDoTipo(kRetorno, {}, tipo)), 2);
}

QString TZUDaBancoNordeste::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    // Goes from type to code to text, so the description belongs to the same code that
    // TipoOcorrenciaToCod reports.
    const char* t = textoDe(kTextos, TipoOcorrenciaToCod(tipo).toInt());
    return t ? QString::fromUtf8(t) : QString();
}

QString TZUDaBancoNordeste::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    // Reasons asked for by code come from the table shared with the Bradesco layout. The CNAB 400
    // reader does not pass through here; it fills the reasons from kMapaErros by column.
    return layoutbradesco::motivoDaTabelaComum(tipo, codMotivo);
}

TZUDaTipoOcorrencia TZUDaBancoNordeste::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessa, codOcorrencia);
}

QString TZUDaBancoNordeste::CodigoRemessa(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = porTipo(kRemessa, tipo);
    // A type without a row in kRemessa is sent as order 1. A new kind of order therefore needs its
    // row there first, or it would go to the bank under that code without an error.
    return esquerda(QString::number(e ? e->codigo : 1), 2);
}

} // namespace kiv::finance::boleto
