// Ailos: nosso número, digit, barcode, printed fields and code tables.

#include "TZUDaBancoAilos.h"

#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// Pairs of bank code and occurrence type, read both ways: CodOcorrenciaToTipo goes from code to
// type and TipoOcorrenciaToCod from type to code. Each type stands here once, so in the 400 layout
// a listed code turned into its type comes back as the same code.
constexpr CodigoTipo kRetorno400[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoComandoRecusado}, {6, O::toRetornoLiquidado},
    {7, O::toRetornoRecebimentoInstrucaoConcederDesconto}, {9, O::toRetornoBaixado}, {12, O::toRetornoAbatimentoConcedido},
    {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoRecebimentoInstrucaoAlterarVencimento},
    {15, O::toRetornoLiquidadoEmCartorio}, {16, O::toRetornoConfirmacaoAlteracaoJurosMora},
    {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro}, {19, O::toRetornoConfInstrucaoProtesto},
    {23, O::toRetornoEncaminhadoACartorio}, {24, O::toRetornoConfInstrucaoSustarProtesto}, {25, O::toRetornoProtestado},
    {26, O::toRetornoInstrucaoRejeitada}, {28, O::toRetornoDebitoTarifas},
};
// Display texts keyed by the numeric code, with the two-digit code already part of the text. Each
// code of kRetorno400 has its text here; a code added there alone would get an empty description.
constexpr Texto kTextos400[] = {
    {2, "02-Confirmação de entrada de título"},
    {3, "03-Comando recusado (Motivo indicado na posição 087/088)"},
    {6, "06-Liquidação Normal"},
    {7, "07-Confirmação de recebimento da instrução de desconto"},
    {9, "09-Baixa de Título"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Alteração de Vencimento do título"},
    {15, "15-Liquidação em Cartório"},
    {16, "16-Confirmação de alteração de juros de mora"},
    {17, "17-Liquidação após Baixa ou Liquidação de título não registrado"},
    {19, "19-Confirmação de recebimento de instruções para protesto"},
    {23, "23-Indicação de encaminhamento a cartório"},
    {24, "24-Sustar Protesto"},
    {25, "25-Protestado e baixado"},
    {26, "26-Instrução rejeitada"},
    {28, "28–Débito de tarifas/custas"},
};
// 10 is both cancellations; read back it is the write-off's.
constexpr CodigoTipo kRemessa[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaAlterarControleParticipante}, {8, O::toRemessaAlterarNumeroControle},
    {9, O::toRemessaProtestar}, {10, O::toRemessaCancelarInstrucaoProtestoBaixa}, {10, O::toRemessaCancelarInstrucaoProtesto},
    {11, O::toRemessaDispensarJuros}, {12, O::toRemessaAlterarNomeEnderecoSacado}, {31, O::toRemessaOutrasOcorrencias},
    {32, O::toRemessaCancelarDesconto},
};

// Order matters where two codes share a type: 6 and 76, 17 and 77, 36 and 95, 37 and 96. The
// lookup by type takes the first, and kTextos240 has a text only for the first of each pair, so
// putting 76 before 6 would leave settlements without a description.
constexpr CodigoTipo kRetorno240[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado}, {6, O::toRetornoLiquidado}, {76, O::toRetornoLiquidado},
    {7, O::toRetornoRecebimentoInstrucaoConcederDesconto}, {8, O::toRetornoRecebimentoInstrucaoCancelarDesconto},
    {9, O::toRetornoBaixado}, {12, O::toRetornoAbatimentoConcedido}, {13, O::toRetornoAbatimentoCancelado},
    {14, O::toRetornoVencimentoAlterado}, {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro},
    {77, O::toRetornoLiquidadoAposBaixaOuNaoRegistro}, {19, O::toRetornoRecebimentoInstrucaoProtestar},
    {20, O::toRetornoRecebimentoInstrucaoSustarProtesto}, {22, O::toRetornoEntradaEmCartorio},
    {23, O::toRetornoEncaminhadoACartorio}, {24, O::toRetornoRetiradoDeCartorio}, {25, O::toRetornoBaixaPorProtesto},
    {26, O::toRetornoInstrucaoRejeitada}, {27, O::toRetornoAlteracaoUsoCedente}, {28, O::toRetornoDebitoTarifas},
    {36, O::toRetornoConfirmacaoEmailSMS}, {95, O::toRetornoConfirmacaoEmailSMS}, {37, O::toRetornoEmailSMSRejeitado},
    {96, O::toRetornoEmailSMSRejeitado}, {42, O::toRetornoRecebimentoInstrucaoAlterarNomeSacado},
    {46, O::toRetornoProtestoOuSustacaoEstornado}, {51, O::toRetornoTituloDDAReconhecidoPagador},
    {52, O::toRetornoTituloDDANaoReconhecidoPagador}, {89, O::toRetornoDevolvidoPeloCartorio}, {91, O::toRetornoPagadorDDA},
    {92, O::toRetornoEntradaNegativacaoRejeitada}, {93, O::toRetornoInclusaoNegativacao}, {94, O::toRetornoExclusaoNegativacao},
    {97, O::toRetornoConfirmacaoInstrucaoAnuencia},
};
// There is no entry for 76, 77, 95 or 96 because the text is looked up from the type, not from the
// code received. Code 76 becomes toRetornoLiquidado, which becomes 6, and the text shown is
// "06-Liquidação".
constexpr Texto kTextos240[] = {
    {2, "02-Entrada Confirmada"},
    {3, "03-Entrada Rejeitada"},
    {6, "06-Liquidação"},
    {7, "07-Confirmação do Recebimento da Instrução de Desconto"},
    {8, "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {9, "09-Baixa"},
    {12, "12-Confirmação Recebimento Instrução de Abatimento"},
    {13, "13-Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, "14-Confirmação Recebimento Instrução Alteração de Vencimento"},
    {17, "17-Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {22, "22-Título Enviado ao Cartório"},
    {23, "23-Remessa a Cartório (Aponte em Cartório)"},
    {24, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, "25-Protestado e Baixado (Baixa por Ter Sido Protestado)"},
    {26, "26-Instrução Rejeitada"},
    {27, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {28, "28-Débito de Tarifas/Custas"},
    {36, "36-Confirmação de envio de e-mail e SMS"},
    {37, "37-Envio de e-mail/SMS rejeitado"},
    {42, "42-Confirmação da alteração dos dados do Sacado"},
    {46, "46-Instrução para cancelar protesto confirmada"},
    {51, "51-Título DDA reconhecido pelo Pagador"},
    {52, "52-Título DDA não reconhecido pelo Pagador"},
    {89, "89-Rejeição cartorária"},
    {91, "91-Título em aberto não enviado ao pagador"},
    {92, "92-Inconsistência Negativação Serasa"},
    {93, "93-Inclusão Negativação via Serasa"},
    {94, "94-Exclusão Negativação Serasa"},
    {97, "97-Confirmação de instrução automática de anuência"},
};
// Not interchangeable with kRemessa, though many codes agree: 7 and 8 grant and cancel a discount
// here but alter control data there, the plain protest cancellation is 11 here and 10 there, and a
// change of the payer's name and address is 31 here and 12 there.
constexpr CodigoTipo kRemessa240[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaConcederDesconto}, {8, O::toRemessaCancelarDesconto},
    {9, O::toRemessaProtestar}, {10, O::toRemessaCancelarInstrucaoProtestoBaixa}, {11, O::toRemessaCancelarInstrucaoProtesto},
    {31, O::toRemessaAlterarNomeEnderecoSacado}, {93, O::toRemessaNegativacaoSerasa}, {94, O::toRemessaExcluirNegativacaoSerasa},
};
// Reasons of a confirmed entry, a rejected entry and a rejected instruction. The list is partial
// on purpose of the lookup: CodMotivoRejeicaoToDescricao names the remaining numbers from 1 to 95
// by their number.
constexpr Texto kTabelaA[] = {
    {1, "01-Código do Banco Inválido"}, {8, "08-Nosso Número Inválido"},
    {19, "19-Título a Cargo de Bancos Correspondentes com Vencimento Inferior a XX Dias"}, {45, "45-Nome do Sacado Não Informado"},
    {63, "63-Entrada para Título já Cadastrado"}, {87, "87-e-mail/SMS enviado"}, {94, "94-Código da Carteira inválido para envio e-mail."},
    {95, "95-Contrato não permite o envio de e-mail"},
};
// Reasons of a fee debit, 1 to 20 without gaps, so a number without a text lies outside the list
// and gets the general fee text.
constexpr Texto kTabelaB[] = {
    {1, "01-Tarifa de Extrato de Posição"}, {2, "02-Tarifa de Manutenção de Título Vencido"}, {3, "03-Tarifa de Sustação"},
    {4, "04-Tarifa de Protesto"}, {5, "05-Tarifa de Outras Instruções"}, {6, "06-Tarifa de Outras Ocorrências"},
    {7, "07-Tarifa de Envio de Duplicata ao Sacado"}, {8, "08-Custas de Protesto"}, {9, "09-Custas de Sustação de Protesto"},
    {10, "10-Custas de Cartório Distribuidor"}, {11, "11-Custas de Edital"}, {12, "12-Tarifa Sobre Devolução de Título Vencido"},
    {13, "13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação"}, {14, "14-Tarifa Sobre Reapresentação Automática"},
    {15, "15-Tarifa Sobre Rateio de Crédito"}, {16, "16-Tarifa Sobre Informações Via Fax"},
    {17, "17-Tarifa Sobre Prorrogação de Vencimento"}, {18, "18-Tarifa Sobre Alteração de Abatimento/Desconto"},
    {19, "19-Tarifa Sobre Arquivo mensal (Em Ser)"}, {20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
};
// Write-offs and settlements share this list. Numbers 16 to 29 have no entry and end in the
// general text, as does anything above 37.
constexpr Texto kTabelaC[] = {
    {1, "01-Por Saldo"}, {2, "02-Por Conta"}, {3, "03-Liquidação no Guichê de Caixa em Dinheiro"}, {4, "04-Compensação Eletrônica"},
    {5, "05-Compensação Convencional"}, {6, "06-Por Meio Eletrônico"}, {7, "07-Após Feriado Local"}, {8, "08-Em Cartório"},
    {9, "09-Comandada Banco"}, {10, "10-Comandada Cliente Arquivo"}, {11, "11-Comandada Cliente On-line"},
    {12, "12-Decurso Prazo - Cliente"}, {13, "13-Decurso Prazo - Banco"}, {14, "14-Protestado"}, {15, "15-Título Excluído"},
    {30, "30-Liquidação no Guichê de Caixa em Cheque"}, {31, "31-Liquidação em banco correspondente"},
    {32, "32-Liquidação Terminal de Auto-Atendimento"}, {33, "33-Liquidação na Internet (Home banking)"},
    {34, "34-Liquidado Office Banking"}, {35, "35-Liquidado Correspondente em Dinheiro"}, {36, "36-Liquidado Correspondente em Cheque"},
    {37, "37-Liquidado por meio de Central de Atendimento (Telefone)"},
};
// Reasons of a title returned by the notary's office. Only some have a wording; the lookup accepts
// more numbers than are listed here.
constexpr Texto kTabelaD[] = {
    {1, "01-Data da apresentação inferior à data de vencimento"}, {8, "08-CNPJ/CPF incompatível c/ o nome do sacado/sacador avalista"},
    {37, "37-Confirmar se são 2 emitentes. Se sim, indicar os dados dos 2"},
    {44, "44-Protesto de cheque proibido - motivo 20/25/28/30 ou 35"}, {70, "70-Dados do cedente em branco ou inválido"},
    {89, "89-Comarca bloqueada"}, {90, "90-Rejeição cartorária"}, {99, "99-Estorno por rejeição cartorária"},
};

// One row of the 400 reason lookup: which occurrence it serves, which texts apply and what to say
// when the number is not among them.
struct Motivos {
    O tipo;
    // A view, not a copy: the array it points to must outlive the row, which the namespace-level
    // tables do.
    std::span<const Texto> textos;
    // UTF-8 text for an unlisted reason, so a known occurrence type always yields some
    // description.
    const char* outro;
};
// Zero is a real reason here, so it must not be treated as "no reason" before the lookup.
constexpr Texto kBaixado[] = {{0, "00-Solicitada pelo cliente"}, {15, "15-Protestado"}, {90, "90-Baixa automática"}};
// Sparse list of refusal reasons in the 400 layout. A number in a gap, such as 2, is not named by
// its number as in the 240 layout but gets the row's general text.
constexpr Texto kRecusado[] = {
    {1, "01-Identificação inválida"},
    {4, "04-Valor do desconto inválido"},
    {5, "05-Espécie de título inválida para carteira"},
    {8, "08-Valor do título/apólice inválido"},
    {9, "09-Data de vencimento inválida"},
    {18, "18-Endereço do sacado não localizado ou incompleto"},
    {24, "24-Valor do abatimento inválido"},
    {27, "27-Nome do sacado/cedente inválido ou não informado"},
    {28, "28-Data do novo vencimento inválida"},
    {30, "30-Registro de título já liquidado"},
    {36, "36-Dias para fichamento de protesto inválido"},
    {37, "37-Data de emissão do título inválida"},
    {38, "38-Data do vencimento anterior a data da emissão do título"},
    {39, "39-Comando de alteração indevido para a carteira"},
    {41, "41-Abatimento não permitido"},
    {42, "42-CEP/UF inválido/não compatíveis (ECT)"},
    {52, "52-Abatimento igual ou maior que o valor do título"},
    {68, "68-Código/Data/Percentual de multa inválido"},
    {69, "69-Valor/Percentual de juros inválido"},
    {80, "80-Nosso número inválido"},
    {81, "81-Data para concessão do desconto inválida"},
    {82, "82-CEP do sacado inválido"},
    {84, "84-Título não localizado na existencia"},
    {99, "99-Outros motivos"},
};
// Used by two rows of kMotivos400, the ordinary settlement and the one at the notary's office.
constexpr Texto kLiquidado[] = {{1, "01-Liquidação normal"}, {9, "09-Liquidação em cartório"}};
constexpr Texto kConfirmado[] = {{0, "00-Por meio magnético"}, {50, "50-Sacado DDA"}};
// Scanned from the top by CodMotivoRejeicaoToDescricao, which stops at the first row of the type.
// A type without a row, such as toRetornoInstrucaoRejeitada, has no reason text in the 400 layout.
const Motivos kMotivos400[] = {
    {O::toRetornoBaixado, kBaixado, "Baixado, Motivo não mapeado"},
    {O::toRetornoComandoRecusado, kRecusado, "Recusado, Motivo não mapeado"},
    {O::toRetornoLiquidado, kLiquidado, "Liquidado, retorno não mapeado"},
    {O::toRetornoLiquidadoEmCartorio, kLiquidado, "Liquidado, retorno não mapeado"},
    {O::toRetornoRegistroConfirmado, kConfirmado, "Confirmado, retorno não mapeado"},
};

// Digits only, read as a number and written back without leading zeros; refused when none.
QString semZeros(const QString& texto, const char* campo)
{
    // Punctuation is dropped before the conversion, so "12.345-6" is read as 123456.
    const QString digitos = digitosDe(texto);
    bool ok = false;
    // The conversion also fails above the 64-bit unsigned limit, so an overlong number is refused
    // instead of wrapping around.
    const qulonglong n = digitos.toULongLong(&ok);
    // The message quotes the text as received, not the reduced digits, so the user can recognise
    // the wrong entry.
    if (!ok)
        throw EZUDaBoleto(QStringLiteral("%1 \"%2\" não é um número").arg(QString::fromUtf8(campo), texto));
    // Leading zeros go so that they do not count against the width the callers then pass to exato.
    // Text of zeros only is a valid number and comes back as "0".
    return QString::number(n);
}

} // namespace

// Sets the bank's constants in the base class; the layout versions among them are written to the
// files by GerarRegistroHeader240.
TZUDaBancoAilos::TZUDaBancoAilos(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 0;
    Nome = QStringLiteral("AILOS");
    // Held as a number, hence without the leading zero; the CNAB 240 layouts carry "085" as
    // literal text and do not follow a change made here.
    Numero = 85;
    // Eight places of account and digit plus nine of the title's number, as FormatarNossoNumero
    // builds them. CalcularTamMaximoNossoNumero returns the same 17 as a literal, so the two must
    // change together.
    TamanhoMaximoNossoNum = 17;
    TamanhoConta = 8;
    TamanhoAgencia = 4;
    TamanhoCarteira = 2;
    // Version of the file header; the next one belongs to the lot header. They are separate values
    // and must not be swapped.
    LayoutVersaoArquivo = 87;
    LayoutVersaoLote = 45;
}

QString TZUDaBancoAilos::GetLocalPagamento() const
{
    return QStringLiteral("Pagar preferencialmente nas cooperativas do Sistema Ailos.");
}

QString TZUDaBancoAilos::DefineCodigoProtestoNegativacao(const TZUDaTitulo& titulo) const
{
    // Calendar-day and business-day protest share code "1", so the kind of day cannot be told from
    // the result. The code goes into segment P and also steers DefinirDadosProtestoNegativacao,
    // which compares these same strings.
    switch (titulo.CodigoNegativacao) {
    case TZUDaCodigoNegativacao::cnProtestarCorrido:
    case TZUDaCodigoNegativacao::cnProtestarUteis: return QStringLiteral("1");
    case TZUDaCodigoNegativacao::cnNegativar: return QStringLiteral("2");
    default: return QStringLiteral("3");
    }
}

int TZUDaBancoAilos::CalcularTamMaximoNossoNumero(const QString&, const QString&, const QString&) const
{
    // The length does not depend on the arguments, but the account supplies the first part of the
    // nosso número. A blank account is therefore refused here, before a number is composed.
    if (cedente().Conta().trimmed().isEmpty())
        throw EZUDaBoleto(QStringLiteral("Banco Cecred requer que a Conta seja informada."));
    return 17;
}

QString TZUDaBancoAilos::FormatarNossoNumero(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    // Account and digit are joined before the zeros are removed, so they count as one number of up
    // to 8 digits. Account 123456 with digit 7 and title number 42 give "01234567" and
    // "000000042", together "01234567000000042".
    return exato(semZeros(c.Conta() + c.ContaDigito, "Conta"), 8, "Conta e dígito")
        + exato(semZeros(titulo.NossoNumero, "Nosso número"), 9, "Nosso número");
}

QString TZUDaBancoAilos::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    // Modulo belongs to the bank object and is not a local, so each call sets it up afresh. The
    // defaults come first and the weights after them, so that the 9 down to 2 set here are the
    // ones in force when Calcular runs.
    Modulo.CalculoPadrao();
    Modulo.MultiplicadorInicial = 9;
    Modulo.MultiplicadorFinal = 2;
    Modulo.Documento = FormatarNossoNumero(titulo);
    Modulo.Calcular();
    // The digit is the remainder itself, not its difference from the modulus. A remainder of 10
    // would take two characters and becomes 1; the others stand as they are, so 0 gives "0" and 7
    // gives "7".
    const int r = Modulo.ModuloFinal();
    return QString::number(r == 10 ? 1 : r);
}

QString TZUDaBancoAilos::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    // The parts take 6 + 8 + 9 + 2 = 25 places, the length of a boleto's free field. Agreement
    // 12345, account 123456-7, title 42 and wallet 01 give "0123450123456700000004201". The middle
    // 17 must stay equal to FormatarNossoNumero, or barcode and printed number would disagree.
    return exato(semZeros(c.Convenio, "Convênio"), 6, "Convênio") + exato(semZeros(c.Conta() + c.ContaDigito, "Conta"), 8, "Conta e dígito")
        + exato(semZeros(titulo.NossoNumero, "Nosso número"), 9, "Nosso número") + exatoADireita(titulo.Carteira, 2, "Carteira");
}

QString TZUDaBancoAilos::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    // Printed without the check digit, exactly as segment P sends it.
    return FormatarNossoNumero(titulo);
}

QString TZUDaBancoAilos::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    // Branch 0101 with digit 5 and account 123456 with digit 7 print as "0101-5/123456-7". The
    // hyphens are fixed, so an empty digit leaves its hyphen standing.
    return c.Agencia() + QLatin1Char('-') + c.AgenciaDigito + QLatin1Char('/') + platform::wholeNumberText(c.Conta()) + QLatin1Char('-')
        + c.ContaDigito;
}

TZUDaTipoOcorrencia TZUDaBancoAilos::CodOcorrenciaToTipo(int codOcorrencia) const
{
    // The outgoing layout also selects the table for returns, because a code can differ in type:
    // 14 is toRetornoVencimentoAlterado in 240 but toRetornoRecebimentoInstrucaoAlterarVencimento
    // in 400. One branch is converted to a span explicitly since the two arrays differ in size and
    // have no common type.
    return tipoRetorno(layoutRemessa() == TZUDaLayoutRemessa::c240 ? std::span<const CodigoTipo>(kRetorno240) : kRetorno400, {}, codOcorrencia);
}

QString TZUDaBancoAilos::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    // A type the layout does not list has no code; a type read from two codes is written with its first.
    const CodigoTipo* e = porTipo(layoutRemessa() == TZUDaLayoutRemessa::c240 ? std::span<const CodigoTipo>(kRetorno240) : kRetorno400, tipo);
    // The empty string marks a type without a code; TipoOcorrenciaToDescricao relies on it to stop
    // early.
    return e ? esquerda(QString::number(e->codigo), 2) : QString();
}

QString TZUDaBancoAilos::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    // The text is reached through the code, so a type with two codes is described by its first
    // one.
    const QString codigo = TipoOcorrenciaToCod(tipo);
    if (codigo.isEmpty())
        return {};
    // The layout test must match the one in TipoOcorrenciaToCod, as the code has meaning only
    // within its own table: 7 and 25, for instance, are worded differently in each.
    const char* t = layoutRemessa() == TZUDaLayoutRemessa::c240 ? textoDe(kTextos240, codigo.toInt()) : textoDe(kTextos400, codigo.toInt());
    return t ? QString::fromUtf8(t) : QString();
}

QString TZUDaBancoAilos::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    // The two layouts number their reasons differently, so the 240 branch returns in all cases and
    // never reaches the 400 rows.
    if (layoutRemessa() == TZUDaLayoutRemessa::c240) {
        // Reason 5 becomes "05", the form used by the table texts.
        const QString dois = QString::number(codMotivo).rightJustified(2, QLatin1Char('0'));
        // Three outcomes in order: the table's own wording, a text made from the number when the
        // caller says the bank lists it, and last the general text.
        const auto de = [&](std::span<const Texto> tabela, bool listado, const char* outro) {
            if (const char* t = textoDe(tabela, codMotivo))
                return QString::fromUtf8(t);
            // The bank's other reasons of the table, named by their number.
            return listado ? dois + QStringLiteral("-Motivo ") + dois : QString::fromUtf8(outro);
        };
        // Reason 45 has a wording, 5 becomes "05-Motivo 05", and 0 or 96 gives the general text.
        if (tipo == O::toRetornoInstrucaoRejeitada || tipo == O::toRetornoRegistroConfirmado || tipo == O::toRetornoRegistroRecusado)
            return de(kTabelaA, codMotivo >= 1 && codMotivo <= 95, "Ocorrencia(02,03,26)- retorno não mapeado");
        // With false there is no text made from the number: reason 21 goes straight to the general
        // one.
        if (tipo == O::toRetornoDebitoTarifas)
            return de(kTabelaB, false, "Tarifas, retorno não mapeado");
        if (tipo == O::toRetornoBaixado || tipo == O::toRetornoLiquidado || tipo == O::toRetornoLiquidadoAposBaixaOuNaoRegistro)
            return de(kTabelaC, false, "Liquidado, retorno não mapeado");
        // Reason 2 becomes "02-Motivo 02", while 69 lies between the accepted numbers and gets the
        // general text.
        if (tipo == O::toRetornoDevolvidoPeloCartorio)
            return de(kTabelaD, (codMotivo >= 1 && codMotivo <= 68) || codMotivo == 70 || codMotivo == 89 || codMotivo == 90 || codMotivo == 99,
                      "Devolvido Cartorio, retorno não mapeado");
        return {};
    }
    for (const Motivos& m : kMotivos400) {
        if (m.tipo != tipo)
            continue;
        // For a settlement, reason 9 gives "09-Liquidação em cartório" and 5 gives the row's
        // general text. Returning here ends the scan at the first matching row.
        const char* t = textoDe(m.textos, codMotivo);
        return QString::fromUtf8(t ? t : m.outro);
    }
    return {};
}

TZUDaTipoOcorrencia TZUDaBancoAilos::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessa, codOcorrencia);
}

QString TZUDaBancoAilos::CodigoRemessa240(TZUDaTipoOcorrencia tipo) const
{
    // A type missing from kRemessa240 is sent as code 1. A new kind of instruction must therefore
    // be entered in the table, or it goes out with that code.
    const CodigoTipo* e = porTipo(kRemessa240, tipo);
    return esquerda(QString::number(e ? e->codigo : 1), 2);
}

TZUDaBancoAilos::ProtestoNegativacao TZUDaBancoAilos::DefinirDadosProtestoNegativacao(const TZUDaTitulo& titulo) const
{
    // Date and days come from the same decision as the code in segment P, so the three cannot
    // describe different actions.
    const QString codigo = DefineCodigoProtestoNegativacao(titulo);
    if (codigo == QLatin1String("1"))
        return {titulo.DataProtesto(), QString::number(titulo.DiasDeProtesto())};
    if (codigo == QLatin1String("2"))
        return {titulo.DataNegativacao(), QString::number(titulo.DiasDeNegativacao())};
    // Without protest or negativation the date is null. GerarRegistroTransacao240 uses the days
    // only with a valid date, so the "3" does not reach its days field.
    return {QDate(), QStringLiteral("3")};
}

QString TZUDaBancoAilos::CodigoRemessa(TZUDaTipoOcorrencia tipo) const
{
    // Both protest cancellations leave as 10 in this layout. As in CodigoRemessa240, a type
    // without an entry leaves as 1.
    const CodigoTipo* e = porTipo(kRemessa, tipo);
    return esquerda(QString::number(e ? e->codigo : 1), 2);
}

} // namespace kiv::finance::boleto
