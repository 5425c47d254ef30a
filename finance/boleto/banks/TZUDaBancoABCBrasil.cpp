/*
 * Works out the check digit, the bar code's free field and the printed number and beneficiary for
 * this bank, and translates occurrences between the file's codes and the program's kinds. A code
 * becomes a kind through one table with a column for each layout; a kind goes back to a code
 * through a table for the layout first and the common one after. Descriptions and reasons take
 * that second path too: they are picked by the code a kind has in the current layout, not by the
 * kind itself. So the answers depend on layoutRemessa() at the time of the call, and a change in
 * one table has to be carried to the others.
 */
#include "TZUDaBancoABCBrasil.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

namespace sicoob {
// The FEBRABAN rejection reasons (TZUDaBancoSicoobMotivos.cpp).
QString motivo(TZUDaTipoOcorrencia tipo, int codigo);
} // namespace sicoob

namespace {

using namespace cnab;
using O = TZUDaTipoOcorrencia;

// A code's kind in each layout.
struct Ocorrencia {
    // The key of the search in CodOcorrenciaToTipo, which stops at the first match, so a code
    // repeated further down would never be reached.
    int codigo;
    O tipo240;
    O tipo400;
};

// The two columns differ for 17, 24, 25, 26, 35, 36, 37, 51 and 52. Code 25, for instance, is a
// write-off by protest in the 240 and a received instruction to protest in the 400. A code with no
// row here, such as 18, reads as toRetornoOutrasOcorrencias.
constexpr Ocorrencia kOcorrencias[] = {
    {1, O::toRetornoTituloNaoExiste, O::toRetornoTituloNaoExiste},
    {2, O::toRetornoRegistroConfirmado, O::toRetornoRegistroConfirmado},
    {3, O::toRetornoRegistroRecusado, O::toRetornoRegistroRecusado},
    {4, O::toRetornoTransferenciaCarteiraEntrada, O::toRetornoTransferenciaCarteiraEntrada},
    {5, O::toRetornoTransferenciaCarteiraBaixa, O::toRetornoTransferenciaCarteiraBaixa},
    {6, O::toRetornoLiquidado, O::toRetornoLiquidado},
    {7, O::toRetornoRecebimentoInstrucaoConcederDesconto, O::toRetornoRecebimentoInstrucaoConcederDesconto},
    {8, O::toRetornoRecebimentoInstrucaoCancelarDesconto, O::toRetornoRecebimentoInstrucaoCancelarDesconto},
    {9, O::toRetornoBaixaAutomatica, O::toRetornoBaixaAutomatica},
    {10, O::toRetornoBaixadoInstAgencia, O::toRetornoBaixadoInstAgencia},
    {11, O::toRetornoTituloEmSer, O::toRetornoTituloEmSer},
    {12, O::toRetornoAbatimentoConcedido, O::toRetornoAbatimentoConcedido},
    {13, O::toRetornoAbatimentoCancelado, O::toRetornoAbatimentoCancelado},
    {14, O::toRetornoVencimentoAlterado, O::toRetornoVencimentoAlterado},
    {15, O::toRetornoProtestado, O::toRetornoProtestado},
    {16, O::toRetornoTituloJaBaixado, O::toRetornoTituloJaBaixado},
    {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro, O::toRetornoLiquidadoEmCartorio},
    {19, O::toRetornoRecebimentoInstrucaoProtestar, O::toRetornoRecebimentoInstrucaoProtestar},
    {20, O::toRetornoRecebimentoInstrucaoSustarProtesto, O::toRetornoRecebimentoInstrucaoSustarProtesto},
    {21, O::toRetornoEncaminhadoACartorio, O::toRetornoEncaminhadoACartorio},
    {22, O::toRetornoRetiradoDeCartorio, O::toRetornoRetiradoDeCartorio},
    {23, O::toRetornoEntradaEmCartorio, O::toRetornoEntradaEmCartorio},
    {24, O::toRetornoRetiradoDeCartorio, O::toRetornoCustasCartorio},
    {25, O::toRetornoBaixaPorProtesto, O::toRetornoRecebimentoInstrucaoProtestar},
    {26, O::toRetornoInstrucaoRejeitada, O::toRetornoRecebimentoInstrucaoSustarProtesto},
    {27, O::toRetornoAlteracaoUsoCedente, O::toRetornoAlteracaoUsoCedente},
    {28, O::toRetornoDebitoTarifas, O::toRetornoDebitoTarifas},
    {29, O::toRetornoOcorrenciasDoSacado, O::toRetornoOcorrenciasDoSacado},
    {30, O::toRetornoAlteracaoDadosRejeitados, O::toRetornoAlteracaoDadosRejeitados},
    {35, O::toRetornoTituloDDAReconhecidoPagador, O::toRetornoOutrasOcorrencias},
    {36, O::toRetornoTituloDDANaoReconhecidoPagador, O::toRetornoOutrasOcorrencias},
    {37, O::toRetornoTituloDDARecusadoCIP, O::toRetornoOutrasOcorrencias},
    {51, O::toRetornoOutrasOcorrencias, O::toRetornoTituloDDAReconhecidoPagador},
    {52, O::toRetornoOutrasOcorrencias, O::toRetornoTituloDDANaoReconhecidoPagador},
    {53, O::toRetornoTituloDDARecusadoCIP, O::toRetornoTituloDDARecusadoCIP},
    {94, O::toRemessaAlterarVencSustarProtesto, O::toRemessaAlterarVencSustarProtesto},
    {96, O::toRemessaAlterarSeuNumero, O::toRemessaAlterarSeuNumero},
    {98, O::toRetornoConfirmacaoAlteracaoJurosMora, O::toRetornoConfirmacaoAlteracaoJurosMora},
};

using ocorrencias::CodigoTipo;
using ocorrencias::Texto;

// Searched before kCodigoComum when the layout is 240. Codes 22 and 24 both read as
// toRetornoRetiradoDeCartorio there, and going back that kind gives 24.
constexpr CodigoTipo kCodigo240[] = {
    {25, O::toRetornoBaixaPorProtesto}, {26, O::toRetornoInstrucaoRejeitada},
    {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro}, {24, O::toRetornoRetiradoDeCartorio},
};
// Searched before kCodigoComum in any other layout, and the order matters: the kind
// toRetornoRecebimentoInstrucaoProtestar is also in the common table with 19. It gives 25 here and
// 19 in the 240; in the same way toRetornoRecebimentoInstrucaoSustarProtesto gives 26 here and 20
// in the 240.
constexpr CodigoTipo kCodigo400[] = {
    {24, O::toRetornoCustasCartorio}, {17, O::toRetornoLiquidadoEmCartorio},
    {25, O::toRetornoRecebimentoInstrucaoProtestar}, {26, O::toRetornoRecebimentoInstrucaoSustarProtesto},
};
// Both layouts. 10, 15, 16 and 21 are read from every file and so have their codes back.
constexpr CodigoTipo kCodigoComum[] = {
    {96, O::toRemessaAlterarSeuNumero}, {94, O::toRemessaAlterarVencSustarProtesto},
    {13, O::toRetornoAbatimentoCancelado}, {12, O::toRetornoAbatimentoConcedido},
    {30, O::toRetornoAlteracaoDadosRejeitados}, {27, O::toRetornoAlteracaoUsoCedente},
    {9, O::toRetornoBaixaAutomatica}, {98, O::toRetornoConfirmacaoAlteracaoJurosMora}, {28, O::toRetornoDebitoTarifas},
    {23, O::toRetornoEntradaEmCartorio}, {6, O::toRetornoLiquidado}, {29, O::toRetornoOcorrenciasDoSacado},
    {8, O::toRetornoRecebimentoInstrucaoCancelarDesconto}, {7, O::toRetornoRecebimentoInstrucaoConcederDesconto},
    {19, O::toRetornoRecebimentoInstrucaoProtestar}, {20, O::toRetornoRecebimentoInstrucaoSustarProtesto},
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado}, {53, O::toRetornoTituloDDARecusadoCIP},
    {11, O::toRetornoTituloEmSer}, {1, O::toRetornoTituloNaoExiste}, {5, O::toRetornoTransferenciaCarteiraBaixa},
    {4, O::toRetornoTransferenciaCarteiraEntrada}, {14, O::toRetornoVencimentoAlterado},
    {10, O::toRetornoBaixadoInstAgencia}, {15, O::toRetornoProtestado}, {16, O::toRetornoTituloJaBaixado},
    {21, O::toRetornoEncaminhadoACartorio},
};

// Keyed by code and shared by both layouts, so a kind must first be turned into its code to find
// its text. Codes 10, 15, 16 and 21 have a way back from their kinds but no row here, and their
// description is empty.
constexpr Texto kTexto[] = {
    {1, "01-Título Não Existe"}, {2, "02-Entrada Confirmada"}, {3, "03-Entrada Rejeitada"},
    {4, "04-Transferência de Carteira/Entrada"}, {5, "05-Transferência de Carteira/Baixa"}, {6, "06-Liquidação"},
    {7, "07-Confirmação do Recebimento da Instrução de Desconto"},
    {8, "08-Confirmação do Recebimento do Cancelamento do Desconto"}, {9, "09-Baixa"},
    {11, "11-Títulos em Carteira (Em Ser)"}, {12, "12-Confirmação Recebimento Instrução de Abatimento"},
    {13, "13-Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, "14-Confirmação Recebimento Instrução Alteração de Vencimento"},
    {17, "17-Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, "23-Remessa a Cartório (Aponte em Cartório)"}, {24, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, "25-Protestado e Baixado (Baixa por Ter Sido Protestado)"}, {26, "26-Instrução Rejeitada"},
    {27, "27-Confirmação do Pedido de Alteração de Outros Dados"}, {28, "28-Débito de Tarifas/Custas"},
    {29, "29-Ocorrências do Sacado"}, {30, "30-Alteração de Dados Rejeitada"}, {53, "53-Título DDA recusado pela CIP"},
    {94, "94-Confirma Recebimento de Instrução de Sustar e Alterar Vencimento"},
    {96, "96-Confirma Recebimento de Instrução de Alteração do ‘Seu Número’"},
    {98, "98-Confirma Recebimento de Instrução de Alteração de Mora"},
};

// The reason's code is kept as text because some are letters, such as AA, and because the leading
// zero counts: "1" does not match "01".
struct Motivo {
    const char* codigo;
    const char* texto;
};

// Rejections: the bank's own wording where it has one; the other numbered codes are the
// FEBRABAN reasons, in the table's capitals.
constexpr Motivo kRejeicoesProprias[] = {
    {"01", "BANCO INVÁLIDO"}, {"02", "CÓDIGO DO REGISTRO DETALHE INVÁLIDO"}, {"03", "CÓDIGO DO SEGMENTO INVÁLIDO"},
    {"04", "CÓDIGO DO MOVIMENTO NAO PERMITIDO PARA CARTEIRA"}, {"08", "NOSSO NÚMERO INVÁLIDO/DV INVÁLIDO"},
    {"09", "NOSSO NÚMERO DUPLICADO"}, {"16", "DATA DE VENCIMENTO INVÁLIDA OU IGUAL A ATUAL"},
    {"19", "TÍTULO A CARGO DE BANCOS E VENCTO < XX DIAS"}, {"41", "PEDIDO DE CANCEL/SUSTAÇÃO  P/ TÍTULO SEM INSTRUÇÃO"},
    {"76", "DÉBITO NÃO AGEND., TIPO/NUM. INSCR. DEBITADO INVÁL"}, {"87", "EXCEDE PRAZO MÁXIMO ENTRE EMISSÃO E VENCTO"},
    {"AA", "SERVIÇO DE COBRANÇA INVÁLIDO"}, {"AC", "VALOR. DESC + VALOR. ABTO. > VALOR. TITULO"},
    {"AZ", "SEU NÚMERO DUPLICADO"}, {"CS", "TITULO REJEITADO PELA CHECAGEM DE DUPLICATAS"},
    {"DP", "DATA DEREFERÊNCIA MENOR QUE DATA DE EMISSÃO DO TÍTULO"},
    {"EB", "HSBC NÃO ACEITA ENDEREÇO SACADO COM MAIS DE 38 CARACTERES"},
    {"G1", "ENDEREÇO DO SACADOR INCOMPLETO ( LEI 12.039)"}, {"HD", "TÍTULO COM ACEITE"},
};

// Read for occurrence 28 alone. A code in one of the gaps, such as 14 or 15, gives an empty
// description.
constexpr Motivo kTarifas[] = {
    {"01", "Tarifa de Extrato de Posição"}, {"02", "Tarifa de Manutenção de Título Vencido"}, {"03", "Tarifa de Sustação"},
    {"04", "Tarifa de Protesto"}, {"05", "Tarifa de Outras Instruções"}, {"06", "Tarifa de Outras Ocorrências"},
    {"07", "Tarifa de Envio de Duplicata ao Sacado"}, {"08", "Custas de Protesto"}, {"09", "Custas de Sustação de Protesto"},
    {"10", "Custas de Cartório Distribuidor"}, {"11", "Custas de Edital"}, {"12", "Tarifa Sobre Devolução de Título Vencido"},
    {"13", "Tarifa Sobre Registro Cobrada na Baixa/Liquidação"}, {"16", "Tarifa Sobre Informações Via Fax"},
    {"17", "Tarifa Sobre Prorrogação de Vencimento"}, {"18", "Tarifa Sobre Alteração de Abatimento/Desconto"},
    {"19", "Tarifa Sobre Arquivo mensal (Em Ser)"}, {"20", "Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
    {"96", "Tarifa Sobre Instruções – Mês anterior"}, {"97", "Tarifa Sobre Baixas – Mês anterior"},
    {"98", "Tarifa Sobre Entradas – Mês anterior"}, {"99", "Tarifa Sobre Instruções de Protesto/Sustação – Mês anterior"},
};

// Read for the settlements and write-offs, codes 06, 09 and 17. Its numbers overlap those of
// kTarifas with other meanings, so the occurrence has to be known before a reason can be read.
constexpr Motivo kCanais[] = {
    {"01", "Por Saldo"}, {"02", "Por Conta"}, {"03", "No Próprio Banco"}, {"04", "Compensação Eletrônica"},
    {"05", "Compensação Convencional"}, {"06", "Por Meio Eletrônico"}, {"07", "Após Feriado Local"}, {"08", "Em Cartório"},
    {"09", "Comandada Banco"}, {"10", "Comandada Cliente Arquivo"}, {"11", "Comandada Cliente On-line"},
    {"12", "Decurso Prazo - Cliente"}, {"13", "Decurso Prazo - Banco"}, {"14", "Protestado"}, {"15", "Título Excluído"},
};

// Compares the whole code, exactly as the file wrote it, row by row. The pointer it returns is to
// a literal and stays valid for the life of the program.
const char* textoDoMotivo(std::span<const Motivo> tabela, const QString& codigo)
{
    for (const Motivo& m : tabela)
        if (codigo == QLatin1String(m.codigo))
            return m.texto;
    // Null tells the caller that the table has no such code: rejeicao then tries the numbered
    // reasons, while CodMotivoRejeicaoToDescricao returns an empty text.
    return nullptr;
}

// The bank's own wording comes first, since its numbers overlap the general ones. Code "41" stops
// at the first table; "05" is not there and goes on to sicoob::motivo as 5; "AB" is in neither and
// comes back empty.
QString rejeicao(const QString& codigo)
{
    if (const char* t = textoDoMotivo(kRejeicoesProprias, codigo))
        return QString::fromUtf8(t);
    bool numero = false;
    const int n = codigo.toInt(&numero);
    // toInt takes more than plain digits, for instance a sign or blanks around the number, so the
    // code is also compared with its own digits. The numbers accepted are 1 to 87 without 77.
    if (!numero || n < 1 || n > 87 || n == 77 || digitosDe(codigo) != codigo)
        return {};
    return sicoob::motivo(O::toRetornoRegistroRecusado, n).toUpper();
}

} // namespace

// The lengths agree with the widths that DefineCampoLivreCodigoBarras asks for: 4 for the agency,
// 3 for the wallet and 10 for the number.
TZUDaBancoABCBrasil::TZUDaBancoABCBrasil(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 2;
    Nome = QStringLiteral("ABC Brasil");
    Numero = 246;
    // Also the width of the slice that LerRetorno240 takes for the number in a segment T, so
    // changing it changes what is read from a return.
    TamanhoMaximoNossoNum = 10;
    TamanhoAgencia = 4;
    TamanhoConta = 8;
    TamanhoCarteira = 3;
}

QString TZUDaBancoABCBrasil::GetLocalPagamento() const { return QStringLiteral("Pagavel em toda rede bancaria"); }

// The number is zero-filled to 10 before it joins the agency and the wallet. Agency 0001, wallet
// 110 and number 123 give the document 00011100000000123. MontarCampoNossoNumero fills it the same
// way, so the printed digit belongs to the printed number.
QString TZUDaBancoABCBrasil::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    const QString documento = cedente().Agencia() + titulo.Carteira + esquerda(titulo.NossoNumero, 10);
    // A letter or a mark in any of the three parts stops here with the joined text in the message,
    // before it reaches the calculation.
    if (documento.isEmpty() || digitosDe(documento) != documento)
        throw EZUDaBoleto(QStringLiteral("Agência, carteira e nosso número \"%1\" devem ser numéricos").arg(documento));
    // The calculator is a member that outlives this call, so its standard settings come first and
    // the formula, the factors and the document are then set over them. DigitoFinal is read only
    // after Calcular.
    Modulo.CalculoPadrao();
    Modulo.FormulaDigito = fiscal::TZUDaCalcDigFormula::frModulo10;
    Modulo.MultiplicadorInicial = 2;
    Modulo.MultiplicadorFinal = 1;
    Modulo.Documento = documento;
    Modulo.Calcular();
    return QString::number(Modulo.DigitoFinal());
}

// Adds up to 4 + 3 + 7 + 10 + 1 = 25 characters, the room a boleto's bar code has for the free
// field. The operation takes part in the field but not in the digit, which covers agency, wallet
// and number alone.
QString TZUDaBancoABCBrasil::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    const QString operacao = c.Operacao.trimmed();
    // An empty operation passes this test, as it equals its own digits, and is left for exato to
    // deal with.
    if (digitosDe(operacao) != operacao)
        throw EZUDaBoleto(QStringLiteral("Operação \"%1\" deve ser numérica").arg(operacao));
    return exato(c.Agencia(), 4, "Agência") + exato(titulo.Carteira, 3, "Carteira") + exato(operacao, 7, "Operação")
        + exato(titulo.NossoNumero, 10, "Nosso número") + CalcularDigitoVerificador(titulo);
}

// Agency 0001 with digit 9, wallet 110 and number 123 print as 00019/110/0000000123-D, where D is
// the calculated digit. It raises the same error as CalcularDigitoVerificador when a part is not
// numeric.
QString TZUDaBancoABCBrasil::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    return c.Agencia() + c.AgenciaDigito + QLatin1Char('/') + titulo.Carteira + QLatin1Char('/') + esquerda(titulo.NossoNumero, 10)
        + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoABCBrasil::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    return c.Agencia() + c.AgenciaDigito + QLatin1Char('/') + c.CodigoCedente;
}

// The column is chosen by layoutRemessa(), also when a return is being read, so that setting has
// to agree with the file for the codes whose two kinds differ.
TZUDaTipoOcorrencia TZUDaBancoABCBrasil::CodOcorrenciaToTipo(int codOcorrencia) const
{
    const bool c240 = layoutRemessa() == TZUDaLayoutRemessa::c240;
    for (const Ocorrencia& o : kOcorrencias)
        if (o.codigo == codOcorrencia)
            return c240 ? o.tipo240 : o.tipo400;
    // An unlisted code does not stop the reading of a return; the title just gets the generic
    // kind, which has no code of its own to go back to.
    return O::toRetornoOutrasOcorrencias;
}

QString TZUDaBancoABCBrasil::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    const bool c240 = layoutRemessa() == TZUDaLayoutRemessa::c240;
    // The layout's table has to be asked first, because the common one would answer 19 or 20 for
    // kinds that the 400 writes as 25 or 26.
    const CodigoTipo* e = c240 ? ocorrencias::porTipo(kCodigo240, tipo) : ocorrencias::porTipo(kCodigo400, tipo);
    if (!e)
        e = ocorrencias::porTipo(kCodigoComum, tipo);
    if (!e)
        throw EZUDaBoleto(QStringLiteral("Tipo de Ocorrência de Retorno não suportada!"));
    // Two digits, as in the file: 2 becomes "02". CodMotivoRejeicaoToDescricao compares with codes
    // written in this form.
    return esquerda(QString::number(e->codigo), 2);
}

namespace {

// The code of a kind, empty when it has none.
QString codigoOuVazio(const TZUDaBancoABCBrasil& banco, TZUDaTipoOcorrencia tipo)
{
    // Turns the error of a kind without a code into an empty text for the two description methods.
    // Only EZUDaBoleto is caught; any other exception goes on to the caller.
    try {
        return banco.TipoOcorrenciaToCod(tipo);
    } catch (const EZUDaBoleto&) {
        return {};
    }
}

} // namespace

// toRetornoLiquidado becomes "06", then 6, then "06-Liquidação". Having no code and having a code
// without a text both end in an empty description.
QString TZUDaBancoABCBrasil::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    const QString codigo = codigoOuVazio(*this, tipo);
    const char* t = codigo.isEmpty() ? nullptr : ocorrencias::textoDe(kTexto, codigo.toInt());
    return t ? QString::fromUtf8(t) : QString();
}

QString TZUDaBancoABCBrasil::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const
{
    // A kind without a code has no table: its reason reads as any other, not as a stop.
    const QString codigo = codigoOuVazio(*this, tipo);
    // The four occurrences that carry rejection reasons. They are compared by code, so the kind
    // behind 26 is a different one in each layout.
    if (codigo == QLatin1String("02") || codigo == QLatin1String("03") || codigo == QLatin1String("26") || codigo == QLatin1String("30"))
        return rejeicao(codMotivo);
    const char* t = nullptr;
    // The same reason reads differently by occurrence: "08" is "Custas de Protesto" under 28 and
    // "Em Cartório" under 06.
    if (codigo == QLatin1String("28"))
        t = textoDoMotivo(kTarifas, codMotivo);
    else if (codigo == QLatin1String("06") || codigo == QLatin1String("09") || codigo == QLatin1String("17"))
        t = textoDoMotivo(kCanais, codMotivo);
    else
        return codMotivo + QStringLiteral(" - Outros Motivos");
    // An unknown reason under these occurrences is empty, while an occurrence with no table keeps
    // the code in its text, as in "01 - Outros Motivos".
    return t ? QString::fromUtf8(t) : QString();
}

} // namespace kiv::finance::boleto
