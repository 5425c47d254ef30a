/*
 * Computes the check digits, printed fields and barcode of Caixa titles and translates the bank's
 * occurrence codes to types, texts and back. The wallet and the distribution give a two-digit
 * modality, which goes in front of the title number; that 17-digit string feeds the check digit,
 * the printed number and the barcode. The beneficiary code takes a parallel path, its width set by
 * the layout version fields. For return files, layoutRemessa() picks the 240 or 400 tables, so the
 * layout must be set before any code is translated. IniciarRemessa clears the batch totals before
 * each new file.
 */
#include "TZUDaBancoCaixa.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBanco.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <span>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// Read in both directions: by code when a return is parsed, by type when a code or text is wanted.
// Each type appears once, so the way back is unambiguous. Code 17 is the exception that is read
// but not given back by TipoOcorrenciaToCod.
constexpr CodigoTipo kTipo240[] = {
    {1, O::toRetornoSolicitacaoImpressaoTituloConfirmada}, {2, O::toRetornoRegistroConfirmado},
    {3, O::toRetornoRegistroRecusado}, {4, O::toRetornoTransferenciaCarteiraEntrada},
    {5, O::toRetornoTransferenciaCarteiraBaixa}, {6, O::toRetornoLiquidado},
    {7, O::toRetornoRecebimentoInstrucaoConcederDesconto}, {8, O::toRetornoRecebimentoInstrucaoCancelarDesconto},
    {9, O::toRetornoBaixado}, {12, O::toRetornoRecebimentoInstrucaoConcederAbatimento},
    {13, O::toRetornoRecebimentoInstrucaoCancelarAbatimento}, {14, O::toRetornoRecebimentoInstrucaoAlterarVencimento},
    {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro}, {19, O::toRetornoRecebimentoInstrucaoProtestar},
    {20, O::toRetornoRecebimentoInstrucaoSustarProtesto}, {23, O::toRetornoEncaminhadoACartorio},
    {24, O::toRetornoRetiradoDeCartorio}, {25, O::toRetornoBaixaPorProtesto}, {26, O::toRetornoInstrucaoRejeitada},
    {27, O::toRetornoAlteracaoUsoCedente}, {28, O::toRetornoDebitoTarifas}, {30, O::toRetornoAlteracaoOutrosDadosRejeitada},
    {35, O::toRetornoConfirmacaoInclusaoBancoSacado}, {36, O::toRetornoConfirmacaoAlteracaoBancoSacado},
    {37, O::toRetornoConfirmacaoExclusaoBancoSacado}, {38, O::toRetornoEmissaoBloquetoBancoSacado},
    {39, O::toRetornoManutencaoSacadoRejeitada}, {40, O::toRetornoEntradaTituloBancoSacadoRejeitada},
    {41, O::toRetornoManutencaoBancoSacadoRejeitada}, {44, O::toRetornoBaixaOuLiquidacaoEstornada},
    {45, O::toRetornoRecebimentoInstrucaoAlterarDados}, {46, O::toRetornoLiquidadoOnLine},
    {47, O::toRetornoEstornoLiquidacaoOnLine}, {51, O::toRetornoTituloDDAReconhecidoPagador},
    {52, O::toRetornoTituloDDANaoReconhecidoPagador}, {53, O::toRetornoTituloDDARecusadoCIP},
    {61, O::toRetornoConfirmacaoAlteracaoValorNominal}, {62, O::toRetornoConfirmacaoAlteracaoValorpercentualMinimoMaximo},
};
// The same number means something else here than in the 240 table: 2 is a confirmed entry there
// and a confirmed manual write-off here. Codes 51 to 53 are recognised on reading, but
// TipoOcorrenciaToCod does not give them back.
constexpr CodigoTipo kTipo400[] = {
    {1, O::toRetornoRegistroConfirmado}, {2, O::toRetornoBaixaManualConfirmada}, {3, O::toRetornoAbatimentoConcedido},
    {4, O::toRetornoAbatimentoCancelado}, {5, O::toRetornoVencimentoAlterado}, {6, O::toRetornoAlteracaoUsoCedente},
    {7, O::toRetornoPrazoProtestoAlterado}, {8, O::toRetornoPrazoDevolucaoAlterado}, {9, O::toRetornoDadosAlterados},
    {10, O::toRetornoAlteracaoReemissaoBloquetoConfirmada}, {11, O::toRetornoAlteracaoOpcaoProtestoParaDevolucaoConfirmada},
    {12, O::toRetornoAlteracaoOpcaoDevolucaoParaProtestoConfirmada}, {20, O::toRetornoTituloEmSer},
    {21, O::toRetornoLiquidado}, {22, O::toRetornoLiquidadoEmCartorio}, {23, O::toRetornoBaixadoPorDevolucao},
    {25, O::toRetornoBaixaPorProtesto}, {26, O::toRetornoEncaminhadoACartorio}, {27, O::toRetornoProtestoSustado},
    {28, O::toRetornoEstornoProtesto}, {29, O::toRetornoProtestoOuSustacaoEstornado},
    {30, O::toRetornoRecebimentoInstrucaoAlterarDados}, {31, O::toRetornoTarifaDeManutencaoDeTitulosVencidos},
    {32, O::toRetornoOutrasTarifasAlteracao}, {33, O::toRetornoEstornoBaixaLiquidacao}, {34, O::toRetornoDebitoTarifas},
    {51, O::toRetornoTituloDDAReconhecidoPagador}, {52, O::toRetornoTituloDDANaoReconhecidoPagador},
    {53, O::toRetornoTituloDDARecusadoCIP}, {99, O::toRetornoRegistroRecusado},
};
// Instruction codes sent to the bank. The lookups on this table do not ask for the layout, so a
// change here reaches both the 240 and the 400 files.
constexpr CodigoTipo kRemessa[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaConcederDesconto}, {8, O::toRemessaCancelarDesconto},
    {9, O::toRemessaProtestar}, {10, O::toRemessaCancelarInstrucaoProtestoBaixa}, {11, O::toRemessaCancelarInstrucaoProtesto},
    {12, O::toRemessaAlterarJurosMora}, {13, O::toRemessaDispensarJuros}, {14, O::toRemessaAlterarMulta},
    {15, O::toRemessaDispensarMulta}, {16, O::toRemessaAlterarDesconto}, {17, O::toRemessaNaoConcederDesconto},
    {18, O::toRemessaAlterarValorAbatimento}, {31, O::toRemessaAlterarNomeEnderecoSacado},
    {33, O::toRemessaAlterarDadosRateioCredito}, {34, O::toRemessaPedidoCancelamentoDadosRateioCredito},
    {37, O::toRemessaAlterarDadosPagador}, {47, O::toRemessaAlterarValorTitulo}, {48, O::toRemessaAlterarValorMinimo},
};

// Covers the codes of kTipo240 except 17, the one whose type TipoOcorrenciaToCod answers with an
// empty string. A code added to kTipo240 needs a text here, or its description stays empty.
constexpr Texto kTexto240[] = {
    {1, "01-Solicitação de Impressão de Títulos Confirmada"},
    {2, "02-Entrada Confirmada"},
    {3, "03-Entrada Rejeitada"},
    {4, "04-Transferência de Carteira/Entrada"},
    {5, "05-Transferência de Carteira/Baixa"},
    {6, "06-Liquidação"},
    {7, "07-Confirmação do Recebimento da Instrução de Desconto"},
    {8, "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {9, "09-Baixa"},
    {12, "12-Confirmação Recebimento Instrução de Abatimento"},
    {13, "13-Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, "14-Confirmação Recebimento Instrução Alteração de Vencimento"},
    {19, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, "23-Remessa a Cartório"},
    {24, "24-Retirada de Cartório"},
    {25, "25-Protestado e Baixado (Baixa por ter sido protestado)"},
    {26, "26-Instrução Rejeitada"},
    {27, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {28, "28-Débito de Tarifas/Custas"},
    {30, "30-Alteração de Dados Rejeitada"},
    {35, "35-Confirmação de Inclusão Banco de Sacado"},
    {36, "36-Confirmação de Alteração Banco de Sacado"},
    {37, "37-Confirmação de Exclusão Banco de Sacado"},
    {38, "38-Emissão de Bloquetos de Banco de Sacado"},
    {39, "39-Manutenção de Sacado Rejeitada"},
    {40, "40-Entrada de Título via Banco de Sacado Rejeitada"},
    {41, "41-Manutenção de Banco de Sacado Rejeitada"},
    {44, "44-Estorno de Baixa / Liquidação"},
    {45, "45-Alteração de Dados"},
    {46, "46-Liquidação On-line"},
    {47, "47-Estorno de Liquidação On-line"},
    {51, "51-Título DDA Reconhecido pelo Sacado"},
    {52, "52-Título DDA Não Reconhecido pelo Sacado"},
    {53, "53-Título DDA Recusado pela CIP"},
    {61, "61-Confirmação de Alteração do Valor Nominal do Título"},
    {62, "62-Confirmação de Alteração do Valor/Percentual Mínimo/Máximo"},
};
// Covers the codes of kTipo400 except 51, 52 and 53, which TipoOcorrenciaToCod holds back in this
// layout.
constexpr Texto kTexto400[] = {
    {1, "01-Entrada Confirmada"},
    {2, "02-Baixa Manual Confirmada"},
    {3, "03-Abatimento Concedido"},
    {4, "04-Abatimento Cancelado"},
    {5, "05-Vencimento Alterado"},
    {6, "06-Uso da Empresa Alterado"},
    {7, "07-Prazo de Protesto Alterado"},
    {8, "08-Prazo de Devolução Alterado"},
    {9, "09-Alteração Confirmada"},
    {10, "10-Alteração com Reemissão de Bloqueto Confirmada"},
    {11, "11-Alteração da Opção de Protesto para Devolução Confirmada"},
    {12, "12-Alteração da Opção de Devolução para Protesto Confirmada"},
    {20, "20-Em Ser"},
    {21, "21-Liquidação"},
    {22, "22-Liquidação em Cartório"},
    {23, "23-Baixa por Devolução"},
    {25, "25-Baixa por Protesto"},
    {26, "26-Título Enviado para Cartório"},
    {27, "27-Sustação de Protesto"},
    {28, "28-Estorno de Protesto"},
    {29, "29-Estorno de Sustação de Protesto"},
    {30, "30-Alteração de Título"},
    {31, "31-Tarifa sobre Título Vencido"},
    {32, "32-Outras Tarifas de Alteração"},
    {33, "33-Estorno de Baixa / Liquidação"},
    {34, "34-Tarifas Diversas"},
    {99, "99-Rejeição do Título"},
};
// Starts at 2, and unlike the occurrence texts these do not carry their number.
constexpr Texto kLiquidacao[] = {
    {2, "Casa Lotérica"}, {3, "Agências CAIXA"}, {4, "Compensação Eletrônica"}, {5, "Compensação Convencional"},
    {6, "Internet Banking"}, {7, "Correspondente Bancário"}, {8, "Em Cartório"}, {9, "Comandada Banco"},
    {10, "Comandada Cliente via Arquivo"}, {11, "Comandada Cliente On-line"}, {12, "Decurso Prazo - Cliente"},
    {13, "Decurso Prazo - Banco"}, {14, "Protestado"},
};

const QString kErroCarteira = QStringLiteral("Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\"");

} // namespace

namespace caixa {
// The reason tables, by layout and occurrence (TZUDaBancoCaixaMotivos.cpp).
QString motivoSigcb(bool c240, TZUDaTipoOcorrencia tipo, int codigo);
} // namespace caixa

TZUDaCaixaEconomica::TZUDaCaixaEconomica(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Nome = QStringLiteral("Caixa Economica Federal");
    Numero = 104;
    Digito = 0;
    TamanhoAgencia = 5;
    // The title's own number, without the two modality digits that NossoNumeroComModalidade puts
    // in front; with them it has 17.
    TamanhoMaximoNossoNum = 15;
    TamanhoCarteira = 2;
    // These two versions also decide the width of the beneficiary code: 50 and 30 select six
    // digits, see CodigoDeSeteDigitos.
    LayoutVersaoArquivo = 50;
    LayoutVersaoLote = 30;
    CodigosMoraAceitos = QStringLiteral("123");
    // Cleared first so that the list holds this text alone.
    OrientacoesBanco.clear();
    OrientacoesBanco << QStringLiteral("SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) \r\n"
                                       "Para pessoas com deficiência auditiva ou de fala: 0800 726 2492 \r\n"
                                       "Ouvidoria: 0800 725 7474 - caixa.gov.br");
}

QString TZUDaCaixaEconomica::GetLocalPagamento() const
{
    return QStringLiteral("Preferencialmente nas Casas Lotéricas até o valor limite");
}

// Acceptance is written "A" rather than "S"; any value other than atSim counts as not accepted.
QString TZUDaCaixaEconomica::DefineAceiteSimNao(const TZUDaTitulo& titulo) const
{
    return titulo.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
}

// For "123457" the products from the right are 63, 40, 28, 18, 10 and 4, in all 163, which leaves
// 9 when divided by 11. Modulo is state that calls on the same object share, and it changes even
// though this method is const, so two threads must not compute on one object at once.
QString TZUDaCaixaEconomica::DigitoResto11(const QString& digitos) const
{
    Modulo.CalculoPadrao();
    // The weights are set after CalculoPadrao so that these values are in force when Calcular
    // runs. The start lies above the end because the weights run downwards.
    Modulo.MultiplicadorFinal = 2;
    Modulo.MultiplicadorInicial = 9;
    Modulo.Documento = digitos;
    Modulo.Calcular();
    const int resto = Modulo.ModuloFinal();
    // A remainder of 10 does not fit in one digit, so 0 and 10 both print as "0".
    return resto >= 10 ? QStringLiteral("0") : QString::number(resto);
}

// The tens digit comes from the wallet and the units digit from who distributes the title: "RG"
// sent by the beneficiary gives 1 * 10 + 4 = 14, and "SR" with any other distribution gives 21.
// The wallet must match exactly, so "rg" raises.
int TZUDaCaixaEconomica::CodigoModalidadeCarteira(const QString& carteira, const TZUDaTitulo& titulo) const
{
    int primeiro = 0;
    if (carteira == QLatin1String("RG"))
        primeiro = 1;
    else if (carteira == QLatin1String("SR"))
        primeiro = 2;
    else
        throw EZUDaBoleto(kErroCarteira);
    return primeiro * 10 + (titulo.CarteiraEnvio == TZUDaCarteiraEnvio::tceCedente ? 4 : 1);
}

QString TZUDaCaixaEconomica::ModalidadeCarteira(const TZUDaTitulo& titulo) const
{
    return QString::number(CodigoModalidadeCarteira(titulo.Carteira, titulo));
}

// Modality 14 and the number 000000000000019 give "14000000000000019". MontarCodigoBarras picks
// digits out of this string by position, so its length must stay 17.
QString TZUDaCaixaEconomica::NossoNumeroComModalidade(const TZUDaTitulo& titulo) const
{
    return ModalidadeCarteira(titulo) + exato(digitosDe(titulo.NossoNumero), 15, "Nosso número");
}

// The way back from CodigoModalidadeCarteira: the units digit is dropped, since the distribution
// does not matter for the wallet. Any other modality, such as 12, raises instead of falling back
// to a default wallet.
QString TZUDaCaixaEconomica::CarteiraDaModalidade(int modalidade)
{
    if (modalidade == 11 || modalidade == 14)
        return QStringLiteral("RG");
    if (modalidade == 21 || modalidade == 24)
        return QStringLiteral("SR");
    throw EZUDaBoleto(QStringLiteral("Código de Modalidade Inválido para Carteira \"RG\" ou \"SR\""));
}

// Version 107 counts only together with batch version 67, while 7 is enough whatever the batch
// version. With 107 and 30 the code stays at six digits.
bool TZUDaCaixaEconomica::CodigoDeSeteDigitos() const
{
    return (LayoutVersaoArquivo == 107 && LayoutVersaoLote == 67) || LayoutVersaoArquivo == 7;
}

// The check digit and the barcode both take the code from here, so they agree on its width when
// the layout versions change.
QString TZUDaCaixaEconomica::CodigoBeneficiarioFormatado(const TZUDaCedente& c) const
{
    // A longer code is refused: its first digits alone are someone else's code.
    return exato(c.CodigoCedente.trimmed(), CodigoDeSeteDigitos() ? 7 : 6, "Código do beneficiário");
}

// The digit depends on the beneficiary alone; the title is not used.
QString TZUDaCaixaEconomica::CalcularDVCedente(const TZUDaTitulo&) const
{
    return DigitoResto11(CodigoBeneficiarioFormatado(cedente()));
}

// The digit covers the modality as well as the number. For "14000000000000019" the products that
// are not zero are 81, 8, 8 and 9, in all 106, which leaves 7; the same number in another wallet
// can get another digit.
QString TZUDaCaixaEconomica::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    return DigitoResto11(NossoNumeroComModalidade(titulo));
}

// The free field has 25 digits: 7 for the beneficiary, 3 + 1 + 3 + 1 + 9 for the number with the
// modality digits woven in, and 1 check digit.
QString TZUDaCaixaEconomica::MontarCodigoBarras(const TZUDaTitulo& titulo) const
{
    const QString nn = NossoNumeroComModalidade(titulo);
    const QString codigo = CodigoBeneficiarioFormatado(cedente());
    // Either way seven digits: a seven-digit code stands alone, and a six-digit one is completed
    // by its check digit. Adding the digit to both would shift everything after it.
    const QString beneficiario = CodigoDeSeteDigitos() ? codigo : codigo + DigitoResto11(codigo);
    const QString n = nn.mid(2);
    // With nn "14000000000000019" the part after the beneficiary is "000", "1", "000", "4",
    // "000000019". The two modality digits sit between the groups, not in front.
    const QString livre = beneficiario + n.left(3) + nn.at(0) + n.mid(3, 3) + nn.at(1) + n.mid(6, 9);
    const QString campoLivre = livre + DigitoResto11(livre);
    const QString codigo43 = QStringLiteral("104") + QLatin1Char('9') + CalcularFatorVencimento(titulo.Vencimento())
        + valorCodigoBarras(titulo) + campoLivre;
    // The general digit is computed over the other 43 digits and then inserted as the fifth, which
    // gives 44. It therefore has to come last, after the free field has its own digit.
    return conferirCodigoBarras(codigo43.left(4) + CalcularDigitoCodigoBarras(codigo43) + codigo43.mid(4));
}

QString TZUDaCaixaEconomica::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return NossoNumeroComModalidade(titulo) + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

// Prints the last four digits of the branch, though TamanhoAgencia is 5. The code is printed as it
// was entered, while its digit is computed over the formatted one.
QString TZUDaCaixaEconomica::MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    return ultimos(c.Agencia(), 4) + QLatin1Char('/') + c.CodigoCedente + QLatin1Char('-') + CalcularDVCedente(titulo);
}

TZUDaTipoOcorrencia TZUDaCaixaEconomica::CodOcorrenciaToTipo(int codOcorrencia) const
{
    // The arrays differ in length, so the first is turned into a span to give both branches one
    // type. The span refers to the static tables and copies nothing.
    const auto tabela = layoutRemessa() == TZUDaLayoutRemessa::c240 ? std::span<const CodigoTipo>(kTipo240) : kTipo400;
    const CodigoTipo* e = porCodigo(tabela, codOcorrencia);
    // An unknown code gives toTipoOcorrenciaNenhum rather than an error, so the caller has to
    // expect that value.
    return e ? e->tipo : O::toTipoOcorrenciaNenhum;
}

// Looks the type up in the table of the current layout: toRetornoLiquidado is code 6 in the 240
// layout and 21 in the 400 one. An empty string means that the layout offers no code for the type.
QString TZUDaCaixaEconomica::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    const bool c240 = layoutRemessa() == TZUDaLayoutRemessa::c240;
    // Stops before the table, which does have this type under 17; kTexto240 has no text for it
    // either.
    if (c240 && tipo == O::toRetornoLiquidadoAposBaixaOuNaoRegistro)
        return {};
    if (!c240 && (tipo == O::toRetornoTituloDDAReconhecidoPagador || tipo == O::toRetornoTituloDDANaoReconhecidoPagador
                  || tipo == O::toRetornoTituloDDARecusadoCIP))
        return {};
    const CodigoTipo* e = porTipo(c240 ? std::span<const CodigoTipo>(kTipo240) : kTipo400, tipo);
    return e ? esquerda(QString::number(e->codigo), 2) : QString();
}

// Goes from type to code to text. When TipoOcorrenciaToCod answers with an empty string, the
// number becomes 0, which has no entry in either text table, and the description is empty too.
QString TZUDaCaixaEconomica::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    const int codigo = int(platform::longOrZero(TipoOcorrenciaToCod(tipo)));
    const char* t = layoutRemessa() == TZUDaLayoutRemessa::c240 ? textoDe(kTexto240, codigo) : textoDe(kTexto400, codigo);
    return t ? QString::fromUtf8(t) : QString();
}

// The layout goes along as a flag because the reason tables are split by layout, just like the
// occurrence tables.
QString TZUDaCaixaEconomica::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    return caixa::motivoSigcb(layoutRemessa() == TZUDaLayoutRemessa::c240, tipo, codMotivo);
}

TZUDaTipoOcorrencia TZUDaCaixaEconomica::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessa, codOcorrencia);
}

QString TZUDaCaixaEconomica::TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const
{
    // Answered before the lookup because kRemessa has no entry for this type; without this branch
    // it would get the "01" of the last line.
    if (tipo == O::toRemessaAlterarPrazoDevolucao)
        return QStringLiteral("31");
    if (tipo == O::toRemessaAlterarValorMinimo)
        return QStringLiteral("01");
    const CodigoTipo* e = porTipo(kRemessa, tipo);
    // A type without an entry gets "01" and no error, so an instruction missing from the table
    // goes unnoticed.
    return e ? esquerda(QString::number(e->codigo), 2) : QStringLiteral("01");
}

QString TZUDaCaixaEconomica::CodigoLiquidacao_Descricao(int codigo)
{
    const char* t = textoDe(kLiquidacao, codigo);
    return t ? QString::fromUtf8(t) : QString();
}

// Always 80 characters, as the record has fixed positions: each line is cut or padded to 40.
QString TZUDaCaixaEconomica::MensagemSegmentoR(const TZUDaTitulo& titulo)
{
    const QStringList& m = titulo.Mensagem;
    if (m.isEmpty())
        return QString(80, QLatin1Char(' '));
    // The check above covers at(0). With a single message line, value(1) gives an empty string,
    // which becomes 40 spaces, where at(1) would be out of range.
    return m.at(0).left(40).leftJustified(40) + m.value(1).left(40).leftJustified(40);
}

QString TZUDaCaixaEconomica::MensagemSegmentoS(const TZUDaTitulo& titulo)
{
    QString texto;
    for (int i = 2; i < 7 && i < titulo.Mensagem.size(); ++i)
        texto += titulo.Mensagem.at(i).left(40).leftJustified(40);
    return texto.leftJustified(200);
}

// The totals belong to one file. Without the reset, a second file made with the same object would
// start from the count and value of the first.
void TZUDaCaixaEconomica::IniciarRemessa()
{
    TZUDaBancoClass::IniciarRemessa();
    QtRegLote = 0;
    ValorTotalDocs = platform::Decimal(0);
}

} // namespace kiv::finance::boleto
