#pragma once

// The Bradesco nosso-número digit and barcode free field, shared by Bradesco and by every bank
// whose boletos go through Bradesco's form (its correspondents and look-alikes).

#include "fiscal/base/TZUDaCalcDigito.h"

#include <QString>

namespace kiv::finance::boleto::layoutbradesco {

// Modulo 11 with weights 2 to 7 from the right: remainder 1 gives "P", 0 gives "0", else 11
// minus the remainder. A non-digit in the text is refused, naming it.
[[nodiscard]] QString digitoP(fiscal::TZUDaCalcDigito& modulo, const QString& documento);

// The digit of a calculator that has just run with the 2-to-7 weights.
[[nodiscard]] QString digitoPDoResultado(const fiscal::TZUDaCalcDigito& modulo);

// Agency (4), wallet (2), nosso número (11), account (7) and "0": 25 characters. The agency's
// digits and the account's last seven are zero-filled; a part that does not fit is refused.
// The caller reduces wallet and number as its bank asks.
[[nodiscard]] QString campoLivre(const QString& agencia, const QString& carteira, const QString& nossoNumero11,
                                 const QString& conta);

} // namespace kiv::finance::boleto::layoutbradesco

#include "finance/boleto/BoletoEnums.h"
#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/banks/TipoDocumentoCnab_p.h"
#include "finance/boleto/banks/ValoresRetorno400_p.h"

namespace kiv::finance::boleto {
class TZUDaBancoClass;
class TZUDaBoleto;
class TZUDaCedente;
class TZUDaTitulo;
} // namespace kiv::finance::boleto

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

namespace kiv::finance::boleto::layoutbradesco {

// 161-314 of this family's 400 detail: interest, discount date and amount, IOF, rebate, the
// payer's type, document and name, and the address.
inline constexpr std::array kSacado400{
    CnabField{161, 13, CnabFill::Numeric, "Mora"},
    CnabField{174, 6, CnabFill::Numeric, "DataDesconto"},
    CnabField{180, 13, CnabFill::Numeric, "Desconto"},
    CnabField{193, 13, CnabFill::Numeric, "IOF"},
    CnabField{206, 13, CnabFill::Numeric, "Abatimento"},
    CnabField{219, 2, CnabFill::Numeric, "TipoSacado"},
    CnabField{221, 14, CnabFill::ZeroText, "CNPJCPF"},
    CnabField{235, 40, CnabFill::Alpha, "NomeSacado"},
    CnabField{275, 40, CnabFill::Alpha, "Endereco"},
};

// 1-62 of this family's 400 detail: wallet, agency, account and digit, and the caller's number.
inline constexpr std::array kConta400{
    CnabField{1, 1, CnabFill::NumericConst, "1"},
    CnabField{2, 19, CnabFill::AlphaConst, ""},
    CnabField{21, 1, CnabFill::NumericConst, "0"},
    CnabField{22, 3, CnabFill::Numeric, "Carteira"},
    CnabField{25, 5, CnabFill::Numeric, "Agencia"},
    CnabField{30, 7, CnabFill::Numeric, "Conta"},
    CnabField{37, 1, CnabFill::Alpha, "ContaDigito"},
    CnabField{38, 25, CnabFill::Alpha, "SeuNumero"},
};

// 94-139 of the 400 detail: the occurrence, document number, due date and amount.
inline constexpr std::array kTitulo400{
    CnabField{94, 12, CnabFill::AlphaConst, ""},
    CnabField{106, 1, CnabFill::NumericConst, "2"},
    CnabField{107, 2, CnabFill::AlphaConst, ""},
    CnabField{109, 2, CnabFill::Numeric, "Ocorrencia"},
    CnabField{111, 10, CnabFill::Alpha, "NumeroDocumento"},
    CnabField{121, 6, CnabFill::Numeric, "Vencimento"},
    CnabField{127, 13, CnabFill::Numeric, "Valor"},
};

// 148-192 of the correspondents' 400 detail (Bic, Bradesco-Sicoob): the kind of document, not accepted,
// issue date, the two instructions, interest and the discount's date and amount.
inline constexpr std::array kDocumento400{
    CnabField{148, 2, CnabFill::Alpha, "Especie"},
    CnabField{150, 1, CnabFill::AlphaConst, "N"},
    CnabField{151, 6, CnabFill::Numeric, "DataDocumento"},
    CnabField{157, 4, CnabFill::Numeric, "Instrucoes"},
    CnabField{161, 13, CnabFill::Numeric, "Mora"},
    CnabField{174, 6, CnabFill::Numeric, "DataDesconto"},
    CnabField{180, 13, CnabFill::Numeric, "Desconto"},
};

// 1-321 of the message record that follows a detail: messages 2 to 5.
inline constexpr std::array kMensagens400{
    CnabField{1, 1, CnabFill::NumericConst, "2"},
    CnabField{2, 80, CnabFill::Alpha, "Mensagem1"},
    CnabField{82, 80, CnabFill::Alpha, "Mensagem2"},
    CnabField{162, 80, CnabFill::Alpha, "Mensagem3"},
    CnabField{242, 80, CnabFill::Alpha, "Mensagem4"},
};

// 367-400 of the message record: the detail's wallet, account and numbers.
inline constexpr std::array kContaMensagem400{
    CnabField{367, 3, CnabFill::Numeric, "Carteira"},
    CnabField{370, 5, CnabFill::Numeric, "Agencia"},
    CnabField{375, 7, CnabFill::Numeric, "Conta"},
    CnabField{382, 1, CnabFill::Alpha, "ContaDigito"},
    CnabField{383, 11, CnabFill::Numeric, "NossoNumero"},
    CnabField{394, 1, CnabFill::Alpha, "Digito"},
    CnabField{395, 6, CnabFill::Numeric, "Sequencial"},
};

// The occurrence codes and texts of the 400 return and remittance of Bradesco's correspondents (Bic,
// Bradesco-Sicoob); a bank's own rows are looked up before them. 99 is read as a refusal; the
// refusal is written back as 03.
inline constexpr ocorrencias::CodigoTipo kRetornoCorrespondente[] = {
    {2, TZUDaTipoOcorrencia::toRetornoRegistroConfirmado}, {3, TZUDaTipoOcorrencia::toRetornoRegistroRecusado}, {99, TZUDaTipoOcorrencia::toRetornoRegistroRecusado},
    {6, TZUDaTipoOcorrencia::toRetornoLiquidado}, {9, TZUDaTipoOcorrencia::toRetornoBaixadoViaArquivo}, {10, TZUDaTipoOcorrencia::toRetornoBaixadoInstAgencia},
    {11, TZUDaTipoOcorrencia::toRetornoTituloEmSer}, {12, TZUDaTipoOcorrencia::toRetornoAbatimentoConcedido}, {13, TZUDaTipoOcorrencia::toRetornoAbatimentoCancelado},
    {14, TZUDaTipoOcorrencia::toRetornoVencimentoAlterado}, {15, TZUDaTipoOcorrencia::toRetornoLiquidadoEmCartorio}, {16, TZUDaTipoOcorrencia::toRetornoTituloPagoEmCheque},
    {17, TZUDaTipoOcorrencia::toRetornoLiquidadoAposBaixaOuNaoRegistro}, {18, TZUDaTipoOcorrencia::toRetornoAcertoDepositaria},
    {19, TZUDaTipoOcorrencia::toRetornoRecebimentoInstrucaoProtestar}, {20, TZUDaTipoOcorrencia::toRetornoRecebimentoInstrucaoSustarProtesto},
    {21, TZUDaTipoOcorrencia::toRetornoAcertoControleParticipante}, {22, TZUDaTipoOcorrencia::toRetornoTituloPagamentoCancelado},
    {23, TZUDaTipoOcorrencia::toRetornoEncaminhadoACartorio}, {24, TZUDaTipoOcorrencia::toRetornoEntradaRejeitaCEPIrregular},
    {27, TZUDaTipoOcorrencia::toRetornoBaixaRejeitada}, {28, TZUDaTipoOcorrencia::toRetornoDebitoTarifas}, {30, TZUDaTipoOcorrencia::toRetornoAlteracaoOutrosDadosRejeitada},
    {32, TZUDaTipoOcorrencia::toRetornoComandoRecusado}, {33, TZUDaTipoOcorrencia::toRetornoRecebimentoInstrucaoAlterarDados},
    {34, TZUDaTipoOcorrencia::toRetornoRetiradoDeCartorio}, {35, TZUDaTipoOcorrencia::toRetornoDesagendamentoDebitoAutomatico},
};

inline constexpr ocorrencias::Texto kTextosCorrespondente[] = {
    {2, "02-Entrada Confirmada"},
    {3, "03-Entrada Rejeitada"},
    {6, "06-Liquidação normal"},
    {9, "09-Baixado Automaticamente via Arquivo"},
    {10, "10-Baixado conforme instruções da Agência"},
    {11, "11-Em Ser - Arquivo de Títulos pendentes"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Vencimento Alterado"},
    {15, "15-Liquidação em Cartório"},
    {16, "16-Titulo Pago em Cheque - Vinculado"},
    {17, "17-Liquidação após baixa ou Título não registrado"},
    {18, "18-Acerto de Depositária"},
    {19, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {21, "21-Acerto do Controle do Participante"},
    {22, "22-Titulo com Pagamento Cancelado"},
    {23, "23-Entrada do Título em Cartório"},
    {24, "24-Entrada rejeitada por CEP Irregular"},
    {27, "27-Baixa Rejeitada"},
    {28, "28-Débito de tarifas/custas"},
    {30, "30-Alteração de Outros Dados Rejeitados"},
    {32, "32-Instrução Rejeitada"},
    {33, "33-Confirmação Pedido Alteração Outros Dados"},
    {34, "34-Retirado de Cartório e Manutenção Carteira"},
    {35, "35-Desagendamento do débito automático"},
};

inline constexpr ocorrencias::CodigoTipo kRemessaCorrespondente[] = {
    {2, TZUDaTipoOcorrencia::toRemessaBaixar}, {4, TZUDaTipoOcorrencia::toRemessaConcederAbatimento}, {5, TZUDaTipoOcorrencia::toRemessaCancelarAbatimento},
    {6, TZUDaTipoOcorrencia::toRemessaAlterarVencimento}, {8, TZUDaTipoOcorrencia::toRemessaAlterarNumeroControle}, {9, TZUDaTipoOcorrencia::toRemessaProtestar},
    {18, TZUDaTipoOcorrencia::toRemessaCancelarInstrucaoProtestoBaixa}, {19, TZUDaTipoOcorrencia::toRemessaCancelarInstrucaoProtesto},
    {31, TZUDaTipoOcorrencia::toRemessaOutrasOcorrencias},
};

// A correspondent whose boletos go on Bradesco's form with six-digit numbers: Bradesco's number,
// name and digit, agency of 4, account of 7, wallet of 2.
void correspondente6(TZUDaBancoClass& banco);

// A correspondent's remittance code for an occurrence: its row's code, else 01.
[[nodiscard]] QString codigoRemessaCorrespondente(TZUDaTipoOcorrencia tipo);

// The collection kind of a detail that has codes only for simple (1) and linked (2) collection;
// the others are refused naming the bank's collection: a blank there would shorten the record.
inline QString caracteristicaSimplesOuVinculada(TZUDaCaracTitulo c, const char* cobranca)
{
    switch (c) {
    case TZUDaCaracTitulo::tcSimples: return QStringLiteral("1");
    case TZUDaCaracTitulo::tcVinculada: return QStringLiteral("2");
    default: break;
    }
    throw EZUDaBoleto(QStringLiteral("Característica do título sem código na cobrança %1: use simples ou vinculada").arg(QLatin1String(cobranca)));
}

// The fields of a return line by 1-based position, for LeitorCamposCnab; a short line reads
// blanks past its end.
struct CampoLido {
    const char* nome;
    int pos;
    int tamanho;
};
[[nodiscard]] CnabValues camposDe(const QString& linha, std::initializer_list<CampoLido> campos);

// A bank's reason table for one occurrence: the codes it lists and the texts it words itself.
// A listed code without its own text takes Bradesco's wording of it.
struct GrupoMotivos {
    TZUDaTipoOcorrencia tipo;
    std::span<const int> codigos;
    std::span<const ocorrencias::Texto> textos;
};
// The reason's text, or the code (with `digitos` digits) and " - Outros Motivos" when the
// occurrence's table does not list it.
[[nodiscard]] QString motivo(std::span<const GrupoMotivos> grupos, TZUDaTipoOcorrencia tipo, int codigo, int digitos = 2);

// The return occurrence codes of this family by layout (Uniprime, Cresol): the layout's own
// rows first, then the common ones; "other" and "02" for what neither lists.
// A bank on these tables (Bradesco) adds the codes they do not list (`mais`, looked up last) and the
// texts it words its own way (`proprios`, looked up first).
[[nodiscard]] TZUDaTipoOcorrencia tipoDoCodigo(bool c240, int codigo, std::span<const ocorrencias::CodigoTipo> mais = {});
[[nodiscard]] QString codigoDoTipo(bool c240, TZUDaTipoOcorrencia tipo);
[[nodiscard]] QString descricaoDoTipo(bool c240, TZUDaTipoOcorrencia tipo);
[[nodiscard]] QString textoDoCodigo(bool c240, int codigo, std::span<const ocorrencias::Texto> proprios = {});

// The reason table of the CNAB 400 returns of this family, shared by Bic, Nordeste and Uniprime.
[[nodiscard]] QString motivoDaTabelaComum(TZUDaTipoOcorrencia tipo, int codigo);




} // namespace kiv::finance::boleto::layoutbradesco

namespace kiv::finance::boleto::layoutbradesco {

// The reasons of a CNAB 400 return detail of this family: with occurrence 19 the acceptance at
// 295; otherwise the five pairs at 319-328 (a blank pair is 00, letters are the line's error).
// The first is always kept, with its text for the occurrences that carry one even at 00, else
// as "Sem Motivo" at 00; the others only when not 00.
// Errors go to `erros` under line number `numeroLinha`.
void lerMotivos400(const QString& linha, int numeroLinha, QStringList& erros, int ocorrencia, TZUDaTitulo& titulo,
                   const std::function<QString(int)>& descricao);

// A bank's table of the kinds of document and their codes (cnab::codigoDaEspecie).
using Especie = cnab::EspecieCodigo;

// The detail's two instructions (157-160): protest after the due date as 06 and its days, 9999 with
// remittance code 31, else the title's first and second instruction.
[[nodiscard]] QString instrucoes400(const TZUDaTitulo& titulo, const QString& codigoRemessa);

// The values of kDocumento400 for `titulo`: its kind coded by `especies`, issue date, the bank's
// two instructions, interest, and the discount's date (none before 2000) and amount.
[[nodiscard]] CnabValues valoresDocumento400(const TZUDaTitulo& titulo, std::span<const Especie> especies, const QString& instrucoes);

// A remittance header of the file of `b` in capitals: the beneficiary's name, the file's date (today
// when it has none) and number, beside the bank's own values, which win where they name the same field.
[[nodiscard]] QString cabecalho400(const CnabRecord& registro, const TZUDaBoleto& b, int numeroRemessa, const CnabValues& proprios);

// The values of the 400 detail that every bank on this family writes alike (kConta400, number and
// digit, kTitulo400 but the occurrence, issue date, kSacado400, CEP and the sequence number, the
// line's place in `remessa` plus one), the kind of document coded by `especies`; the bank adds
// its own.
[[nodiscard]] CnabValues valoresDetalhe400(const TZUDaCedente& cedente, const TZUDaTitulo& titulo, const QString& nossoNumero,
                                           const QString& digito, std::span<const Especie> especies,
                                           const QStringList& remessa);

// The message record after the detail just written, with messages 2 to 5 of a title that has more
// than one; nothing for the others.
void mensagem400(const CnabRecord& registro, const TZUDaCedente& cedente, const TZUDaTitulo& titulo, const QString& nossoNumero,
                 const QString& digito, QStringList& remessa);

// The start of this family's CNAB 240 return: an empty file or another bank's is refused, and the
// file's date and number are read from the header, which is returned.
const QString& abrirRetorno240(const TZUDaBancoClass& banco, TZUDaBoleto& boleto, const QStringList& retorno);

// The header's beneficiary, taken when the file's beneficiary is asked for: kind, name, document,
// agreement without its leading zeros, agency and account with their digits.
void lerCedente240(TZUDaBoleto& boleto, const QString& header);

// The details of a CNAB 240 return, lines 2 to the last but one of record type 3: a segment T makes
// a title for `lerT`, the segments after it complete it through `lerU` (only the U with `soU`, else
// any other). The list is emptied first.
using LerSegmento240 = std::function<void(const QString& linha, int numeroLinha, TZUDaTitulo& titulo)>;
void lerDetalhes240(TZUDaBoleto& boleto, const QStringList& retorno, bool soU, const LerSegmento240& lerT, const LerSegmento240& lerU);

// A CNAB 240 return's segment T into `titulo`: occurrence, numbers, wallet, due date, amount, cost
// and the five reasons; the nosso número is read at `inicioNossoNumero` (1-based), `tamanhoNossoNumero` long.
void lerSegmentoT240(const TZUDaBancoClass& banco, const QString& linha, int numeroLinha, QStringList& erros, TZUDaTitulo& titulo,
                     int inicioNossoNumero, int tamanhoNossoNumero);

// Where a bank's segment T puts what differs from this family's.
struct SegmentoT240 {
    int inicioNossoNumero = 0;
    int tamanhoNossoNumero = 0;
    // How many places after this family's the document number, due date, amount, cost and reasons stand.
    int deslocamento = 0;
    int tamanhoCarteira = 1;
    // The number as the file gives it, left-aligned: trimmed, and not fitted to the bank's size.
    bool nossoNumeroComoVem = false;
};
void lerSegmentoT240(const TZUDaBancoClass& banco, const QString& linha, int numeroLinha, QStringList& erros, TZUDaTitulo& titulo,
                     const SegmentoT240& segmento);

// The amounts and dates of a CNAB 240 return's segment U: interest, discount, rebate, IOF, the amount
// received, other costs and credits, occurrence and credit dates. With `valorPago`, 78-92 is the
// amount paid and the amount received is 93-107; without, the amount received is read at 78.
void lerSegmentoU240(const QString& linha, int numeroLinha, QStringList& erros, TZUDaTitulo& titulo, bool valorPago);

// What a bank reading this family's CNAB 400 return takes its own way.
struct Retorno400 {
    // The company code (header, 27-46) a file must carry when the beneficiary is not read from it.
    QString codigoEmpresa;
    // With the beneficiary read from the file, whether that code becomes its beneficiary code.
    bool guardaCodigoEmpresa = false;
    // The reasons of one detail, after its occurrence is set on the title.
    std::function<void(const QString& linha, int numeroLinha, int ocorrencia, TZUDaTitulo& titulo)> motivos{};
};

// The CNAB 400 return: header (bank at 77, file number, dates, company code and name), the
// beneficiary from the first detail (agency ending at 29 in the bank's agency size, account and
// digit), then a title a detail.
void lerRetorno400(TZUDaBancoClass& banco, TZUDaBoleto& boleto, const QStringList& retorno, const Retorno400& proprio);

// The start of a CNAB 400 return: an empty file, another bank's (`numero` not at 77) or one
// without details is refused; the header is returned. Some banks word the refusal with a space
// after the file's name.
const QString& abrirRetorno400(TZUDaBoleto& boleto, const QStringList& retorno, int numero, const QString& nomeBanco,
                               const char* outroBanco = "%1não é um arquivo de retorno do %2");

// The beneficiary a return file names, taken only when it is asked for (`LeCedenteRetorno`).
struct CedenteLido {
    std::optional<TZUDaPessoa> tipo;
    QString cnpjcpf;
    // A document the validator refuses leaves ours, instead of refusing the file.
    bool documentoRecusadoFica = false;
    // The name taken before the document (where a refused one leaves it taken).
    bool nomeAntes = false;
    std::optional<QString> codigoCedente;
    QString nome;
    QString agencia;
    std::optional<QString> agenciaDigito;
    QString conta;
    QString contaDigito;
};
void tomarCedente(TZUDaBoleto& boleto, const CedenteLido& lido);

// One step of reading a 400 detail; a bank's steps stand in the order it reads them, which is the
// order the line's faults are listed in.
struct Passo400 {
    enum Tipo {
        NossoNumero,    // with the wallet
        Ocorrencia,
        Motivos,
        DataOcorrencia,
        Vencimento,     // none where 147-148 are "00"
        ValorDocumento,
        Valores,        // the amounts of `valores`, in their order
        DataCredito,
        DataCreditoSeInformada, // none where 296-297 are "00"
    } tipo;
    std::span<const cnab400::ValorRetorno> valores = {};
};
inline constexpr cnab400::ValorRetorno kRecebidos400[] = {cnab400::kIOF, cnab400::kAbatimento, cnab400::kDesconto,
                                                          cnab400::kMoraJuros, cnab400::kOutrosCreditos, cnab400::kRecebido};
// This family's order, with the reasons after the occurrence or after everything else.
inline constexpr Passo400 kPassos400[] = {{Passo400::Ocorrencia}, {Passo400::Motivos}, {Passo400::DataOcorrencia},
                                          {Passo400::Vencimento}, {Passo400::ValorDocumento}, {Passo400::Valores, kRecebidos400},
                                          {Passo400::NossoNumero}, {Passo400::Valores, cnab400::kDespesas}, {Passo400::DataCredito}};
inline constexpr Passo400 kPassosMotivosAoFim400[] = {
    {Passo400::Ocorrencia},  {Passo400::DataOcorrencia}, {Passo400::Vencimento}, {Passo400::ValorDocumento},
    {Passo400::Valores, kRecebidos400}, {Passo400::NossoNumero}, {Passo400::Valores, cnab400::kDespesas}, {Passo400::DataCredito},
    {Passo400::Motivos}};

// Where a bank's 400 detail puts what this family's details do not share.
struct Detalhe400 {
    int inicioNossoNumero = 71;
    int tamanhoNossoNumero = 11;
    int inicioCarteira = 22;
    int tamanhoCarteira = 3;
    // The reasons of one detail, read at their step.
    std::function<void(const QString& linha, int numeroLinha, int ocorrencia, TZUDaTitulo& titulo)> motivos{};
    std::span<const Passo400> passos = kPassos400;
    // The kind of document's two places, where the bank's return gives it (0: it does not).
    int inicioEspecie = 0;
};

// Each detail of a CNAB 400 return, lines 2 to the last but one that begin with one of `tipos`, read by
// `ler` with its line number into a new title of the list, which is emptied first.
using LerDetalhe400 = std::function<void(const QString& linha, int numeroLinha, TZUDaTitulo& titulo)>;
void paraCadaDetalhe400(TZUDaBoleto& boleto, const QStringList& retorno, std::string_view tipos, const LerDetalhe400& ler);

// The details of a CNAB 400 return, lines 2 to the last but one that begin with "1": numbers,
// occurrence, dates and amounts at this family's places. The list is emptied first.
void lerDetalhes400(TZUDaBancoClass& banco, TZUDaBoleto& boleto, const QStringList& retorno, const Detalhe400& detalhe);

} // namespace kiv::finance::boleto::layoutbradesco
