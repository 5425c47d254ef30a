/*
 * Turns a title and its beneficiary into the numbers, check digits, bar code and printed fields of
 * Caixa's SICOB collection, and translates occurrence codes into types and texts. NossoNumeroSICOB
 * is the root of the number path: its result feeds the check digit, the printed field and the free
 * field of the bar code, so a change of its width reaches all three. The digits come from digito11
 * and restoDigito, which set up and read the same Modulo object. Return codes are looked up in the
 * 240 or the 400 table according to layoutRemessa(), so the layout has to be set before they are
 * translated.
 */
#include "TZUDaBancoCaixaSicob.h"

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

// Return codes of the 240 layout, searched by code in CodOcorrenciaToTipo and by type in
// TipoOcorrenciaToCod. Each type stands here once, which keeps the reverse search unambiguous; a
// second code for the same type would make the answer depend on the search order.
constexpr CodigoTipo kTipo240[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado}, {4, O::toRetornoTransferenciaCarteiraEntrada},
    {5, O::toRetornoTransferenciaCarteiraBaixa}, {6, O::toRetornoLiquidado}, {9, O::toRetornoBaixado},
    {12, O::toRetornoRecebimentoInstrucaoConcederAbatimento}, {13, O::toRetornoRecebimentoInstrucaoCancelarAbatimento},
    {14, O::toRetornoRecebimentoInstrucaoAlterarVencimento}, {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro},
    {19, O::toRetornoRecebimentoInstrucaoProtestar}, {20, O::toRetornoRecebimentoInstrucaoSustarProtesto},
    {23, O::toRetornoEncaminhadoACartorio}, {24, O::toRetornoRetiradoDeCartorio}, {25, O::toRetornoBaixaPorProtesto},
    {26, O::toRetornoInstrucaoRejeitada}, {27, O::toRetornoAlteracaoUsoCedente}, {28, O::toRetornoDebitoTarifas},
    {30, O::toRetornoAlteracaoOutrosDadosRejeitada}, {36, O::toRetornoConfirmacaoEmailSMS},
    {37, O::toRetornoEmailSMSRejeitado}, {43, O::toRetornoEstornoProtesto}, {44, O::toRetornoEstornoBaixaLiquidacao},
    {45, O::toRetornoRecebimentoInstrucaoAlterarDados}, {51, O::toRetornoTituloDDAReconhecidoPagador},
    {52, O::toRetornoTituloDDANaoReconhecidoPagador}, {53, O::toRetornoTituloDDARecusadoCIP},
};
// The same number can mean another event here: 6 is a settlement in the 240 table but a change of
// the company's own-use field in this one, where a settlement is 21. The types are unique here as
// well, for the reverse search.
constexpr CodigoTipo kTipo400[] = {
    {1, O::toRetornoRegistroConfirmado}, {2, O::toRetornoBaixado}, {3, O::toRetornoAbatimentoConcedido},
    {4, O::toRetornoAbatimentoCancelado}, {5, O::toRetornoVencimentoAlterado}, {6, O::toRetornoAlteracaoUsoCedente},
    {7, O::toRetornoPrazoProtestoAlterado}, {8, O::toRetornoPrazoDevolucaoAlterado}, {9, O::toRetornoDadosAlterados},
    {10, O::toRetornoAlteracaoReemissaoBloquetoConfirmada}, {11, O::toRetornoAlteracaoOpcaoProtestoParaDevolucaoConfirmada},
    {12, O::toRetornoAlteracaoOpcaoDevolucaoParaProtestoConfirmada}, {20, O::toRetornoTituloEmSer},
    {21, O::toRetornoLiquidado}, {22, O::toRetornoLiquidadoEmCartorio}, {23, O::toRetornoBaixadoPorDevolucao},
    {24, O::toRetornoBaixadoFrancoPagamento}, {25, O::toRetornoBaixaPorProtesto}, {26, O::toRetornoEncaminhadoACartorio},
    {27, O::toRetornoProtestoSustado}, {28, O::toRetornoEstornoProtesto}, {29, O::toRetornoProtestoOuSustacaoEstornado},
    {30, O::toRetornoRecebimentoInstrucaoAlterarDados}, {31, O::toRetornoTarifaDeManutencaoDeTitulosVencidos},
    {32, O::toRetornoOutrasTarifasAlteracao}, {33, O::toRetornoEstornoBaixaLiquidacao},
    {34, O::toRetornoTransferenciaCarteiraEntrada}, {35, O::toRetornoTransferenciaCarteiraBaixa},
    {99, O::toRetornoRegistroRecusado},
};
// Commands sent to the bank, one table for both layouts. The numbers clash with the return tables
// (2 is a write-off here and a confirmed entry in kTipo240), so the two directions stay apart.
// Codes 1 and 3 have no entry, and tipoRemessa decides what they become.
constexpr CodigoTipo kRemessa[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaAlterarControleParticipante}, {8, O::toRemessaAlterarNumeroControle},
    {9, O::toRemessaProtestar}, {10, O::toRemessaCancelarInstrucaoProtestoBaixa}, {11, O::toRemessaDispensarJuros},
    {12, O::toRemessaAlterarNomeEnderecoSacado}, {31, O::toRemessaOutrasOcorrencias}, {32, O::toRemessaCancelarDesconto},
};

// Holds the same codes as kTipo240, because TipoOcorrenciaToDescricao goes from type to code and
// then to this text. A code added to kTipo240 alone would be recognised but described by an empty
// string.
constexpr Texto kTexto240[] = {
    {2, "02-Entrada Confirmada"},
    {3, "03-Entrada Rejeitada"},
    {4, "04-Transferência de Carteira/Entrada"},
    {5, "05-Transferência de Carteira/Baixa"},
    {6, "06-Liquidação"},
    {9, "09-Baixa"},
    {12, "12-Confirmação Recebimento Instrução de Abatimento"},
    {13, "13-Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, "14-Confirmação Recebimento Instrução Alteração de Vencimento"},
    {17, "17-Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, "23-Remessa a Cartório"},
    {24, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, "25-Protestado e Baixado"},
    {26, "26-Instrução Rejeitada"},
    {27, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {28, "28-Débito de Tarifas/Custas"},
    {30, "30-Alteração de Dados Rejeitada"},
    {36, "36-Confirmação de envio de e-mail/SMS"},
    {37, "37-Envio de e-mail/SMS rejeitado"},
    {43, "43-Estorno de Protesto/Sustação"},
    {44, "44-Estorno de Baixa/Liquidação"},
    {45, "45-Alteração de Dados"},
    {51, "51-Título DDA reconhecido pelo sacado"},
    {52, "52-Título DDA não reconhecido pelo sacado"},
    {53, "53-Título DDA recusado pela CIP"},
};
// Must keep the same codes as kTipo400. The bytes are read back with QString::fromUtf8, so the
// accented letters depend on UTF-8 literals.
constexpr Texto kTexto400[] = {
    {1, "01-Entrada Confirmada"},
    {2, "02-Baixa Confirmada"},
    {3, "03-Abatimento Concedido"},
    {4, "04-Abatimento Cancelado"},
    {5, "05-Vencimento Alterado"},
    {6, "06-Uso da Empresa Alterado"},
    {7, "07-Prazo de Protesto Alterado"},
    {8, "08-Prazo de Devolução Alterado"},
    {9, "09-Alteração Confirmada"},
    {10, "10-Alteração com Reemissão de Bloqueto Confirmada"},
    {11, "11-Alteração da Opção de Protesto para Devolução"},
    {12, "12-Alteração da Opção de Devolução para Protesto"},
    {20, "20-Em Ser"},
    {21, "21-Liquidação"},
    {22, "22-Liquidação em Cartório"},
    {23, "23-Baixa por Devolução"},
    {24, "24-Baixa por Franco Pagamento"},
    {25, "25-Baixa por Protesto"},
    {26, "26-Título Enviado para Cartório"},
    {27, "27-Sustação de Protesto"},
    {28, "28-Estorno de Protesto"},
    {29, "29-Estorno de Sustação de Protesto"},
    {30, "30-Alteração de Título"},
    {31, "31-Tarifa sobre Título Vencido"},
    {32, "32-Outras Tarifas de Alteração"},
    {33, "33-Estorno de Baixa / Liquidação"},
    {34, "34-Transferência de Carteira/Entrada"},
    {35, "35-Transferência de Carteira/Baixa"},
    {99, "99-Rejeição do Título"},
};

std::span<const CodigoTipo> tabela(bool c240)
{
    // The arrays differ in length, so a bare conditional would decay them to pointers and lose
    // their sizes; naming the span on both sides keeps the bounds.
    return c240 ? std::span<const CodigoTipo>(kTipo240) : std::span<const CodigoTipo>(kTipo400);
}

} // namespace

namespace caixa {
// The reason tables of the older collection (TZUDaBancoCaixaSicobMotivos.cpp).
QString motivoSicob(TZUDaTipoOcorrencia tipo, int codigo);
} // namespace caixa

TZUDaCaixaEconomicaSICOB::TZUDaCaixaEconomicaSICOB(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Nome = QStringLiteral("Caixa Economica Federal");
    // The bank number is also written out in the "1049" of MontarCodigoBarras and the "104" that
    // LerRetorno240 checks, so the three have to agree.
    Numero = 104;
    Digito = 0;
    TamanhoAgencia = 5;
    TamanhoConta = 8;
    // No fixed length here: CalcularTamMaximoNossoNumero answers 10 or 15 by wallet and agreement.
    TamanhoMaximoNossoNum = 0;
    OrientacoesBanco.clear();
    OrientacoesBanco << QStringLiteral("SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) \r\n"
                                       "Para pessoas com deficiência auditiva ou de fala: 0800 726 2492 \r\n"
                                       "Ouvidoria: 0800 725 7474\r\n"
                                       "     caixa.gov.br      ");
}

QString TZUDaCaixaEconomicaSICOB::GetLocalPagamento() const
{
    return QStringLiteral("Preferencialmente nas Casas Lotéricas até o valor limite");
}

QString TZUDaCaixaEconomicaSICOB::digito11(const QString& texto) const
{
    // Letters would count by their character code and give a digit of nothing.
    if (texto.isEmpty() || digitosDe(texto).size() != texto.size())
        throw EZUDaBoleto(QStringLiteral("Agência e código do beneficiário \"%1\" devem ter só dígitos").arg(texto));
    // CalculoPadrao comes first so that the limits set after it stand, and the digit is read after
    // Calcular. restoDigito leaves other limits in the same object, so they are set anew on each
    // call.
    Modulo.CalculoPadrao();
    Modulo.MultiplicadorFinal = 9;
    Modulo.MultiplicadorInicial = 2;
    Modulo.Documento = texto;
    Modulo.Calcular();
    return QString::number(Modulo.DigitoFinal());
}

// Takes the remainder itself and not DigitoFinal, with the limits the other way round from
// digito11. A remainder of 7 gives "7"; 10 would need two columns and becomes "0".
QString TZUDaCaixaEconomicaSICOB::restoDigito(const QString& digitos) const
{
    Modulo.CalculoPadrao();
    Modulo.MultiplicadorFinal = 2;
    Modulo.MultiplicadorInicial = 9;
    Modulo.Documento = digitos;
    Modulo.Calcular();
    const int resto = Modulo.ModuloFinal();
    return resto >= 10 ? QStringLiteral("0") : QString::number(resto);
}

bool TZUDaCaixaEconomicaSICOB::eletronico(const QString& carteira) const
{
    // An empty or non-numeric agreement counts as 0 and fails the test; "8701234" passes on its
    // first three characters.
    return carteira == QLatin1String("SR") && platform::longOrZero(cedente().Convenio.left(3)) == 870;
}

int TZUDaCaixaEconomicaSICOB::CalcularTamMaximoNossoNumero(const QString& carteira, const QString&, const QString& convenio) const
{
    // The same test as eletronico, but on the agreement handed in and not on the current
    // beneficiary's. The 15 is the leading 8 plus 14 digits, and 10 is the width of the other
    // forms built by NossoNumeroSICOB.
    return carteira == QLatin1String("SR") && platform::longOrZero(convenio.left(3)) == 870 ? 15 : 10;
}

// The match is exact, so "cr" or an empty wallet falls through to 11.
int TZUDaCaixaEconomicaSICOB::CodigoCarteiraSICOB(const QString& carteira)
{
    if (carteira == QLatin1String("CR"))
        return 12;
    if (carteira == QLatin1String("SR"))
        return 14;
    if (carteira == QLatin1String("DE"))
        return 41;
    return 11;
}

// Strips the title's number to digits, keeps the rightmost ones that fit and puts the wallet's
// prefix before them; surplus digits on the left are dropped without an error. The result has 15
// characters in the electronic form and 10 in the others, and MontarCodigoBarras picks its free
// field by that length.
QString TZUDaCaixaEconomicaSICOB::NossoNumeroSICOB(const TZUDaTitulo& titulo) const
{
    const QString d = digitosDe(titulo.NossoNumero);
    // Tested before the plain "SR" case, which would otherwise catch these titles too. Agreement
    // 870 alone is not enough: the beneficiary's wallet type must be electronic as well.
    if (eletronico(titulo.Carteira) && cedente().TipoCarteira == TZUDaTipoCarteira::tctEletronica)
        return QLatin1Char('8') + ultimos(d, 14).rightJustified(14, QLatin1Char(' '));
    if (titulo.Carteira == QLatin1String("SR"))
        return QStringLiteral("82") + ultimos(d, 8).rightJustified(8, QLatin1Char(' '));
    if (titulo.Carteira == QLatin1String("CS"))
        return ultimos(d, 10).rightJustified(10, QLatin1Char('0'));
    // Any wallet other than "SR" and "CS" ends here: number 123 becomes "9000000123".
    return QLatin1Char('9') + ultimos(d, 9).rightJustified(9, QLatin1Char('0'));
}

QString TZUDaCaixaEconomicaSICOB::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    // Reduced to digits because the "SR" forms pad a short number with blanks, which restoDigito
    // does not filter out.
    return restoDigito(digitosDe(NossoNumeroSICOB(titulo)));
}

QString TZUDaCaixaEconomicaSICOB::CalcularDVCedente(const TZUDaTitulo&, bool comAgencia) const
{
    const TZUDaCedente& c = cedente();
    // With agency "1234" and code "00312345678" the digit covers "123400312345678" when the agency
    // is included, and "12345678" when it is not. digito11 throws if either holds anything but
    // digits.
    return digito11(comAgencia ? ultimos(c.Agencia(), 4) + ultimos(c.CodigoCedente, 11) : ultimos(c.CodigoCedente, 8));
}

QString TZUDaCaixaEconomicaSICOB::CalcularDVAgenciaConta(bool conta8) const
{
    const TZUDaCedente& c = cedente();
    // For agency "1234" and code "00312345678" this feeds "123412345678" with conta8 and
    // "1234000012345678" without it. The 240 file header asks for the first form and segment P for
    // the second, so the flag is not interchangeable.
    return digito11(c.Agencia() + ultimos(c.CodigoCedente, 8).rightJustified(conta8 ? 8 : 12, QLatin1Char('0')));
}

QString TZUDaCaixaEconomicaSICOB::MontarCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    const QString n = NossoNumeroSICOB(titulo);
    const QString codigo = ultimos(c.CodigoCedente, 11).rightJustified(11, QLatin1Char('0'));
    const QString agencia = ultimos(c.Agencia(), 4);
    // Both forms fill the 25 columns of the free field. A ten-character number gives 10 + 4 + 11,
    // for example "9000000123" + "1234" + "00312345678". The electronic one gives 5 + 4 + 2 + 14,
    // with its leading 8 left out by right(14). The agency is not padded, so it must bring at
    // least four characters.
    const QString livre = n.size() <= 11 ? QString(n + agencia + codigo) : codigo.right(5) + agencia + QStringLiteral("87") + n.right(14);
    const QString codigo43 = QStringLiteral("1049") + CalcularFatorVencimento(titulo.Vencimento())
        + valorCodigoBarras(titulo) + livre;
    // The general digit is computed over the 43 other characters (4 + 4 + 10 + 25) and then
    // inserted as the fifth, which makes 44.
    return conferirCodigoBarras(codigo43.left(4) + CalcularDigitoCodigoBarras(codigo43) + codigo43.mid(4));
}

QString TZUDaCaixaEconomicaSICOB::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return NossoNumeroSICOB(titulo) + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

QString TZUDaCaixaEconomicaSICOB::MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    // Code "00312345678" at agency "1234" prints as "1234.003.12345678-" and the digit. The code
    // needs its full 11 characters: with fewer, the first three and the last eight would overlap.
    const QString onze = ultimos(c.CodigoCedente, 11);
    return ultimos(c.Agencia(), 4) + QLatin1Char('.') + onze.left(3) + QLatin1Char('.') + ultimos(c.CodigoCedente, 8)
        + QLatin1Char('-') + CalcularDVCedente(titulo, true);
}

TZUDaTipoOcorrencia TZUDaCaixaEconomicaSICOB::CodOcorrenciaToTipo(int codOcorrencia) const
{
    // The table follows the configured layout, also while a return is read: code 6 read under the
    // 400 layout would not come out as a settlement. An unlisted code gives
    // toTipoOcorrenciaNenhum.
    const CodigoTipo* e = porCodigo(tabela(layoutRemessa() == TZUDaLayoutRemessa::c240), codOcorrencia);
    return e ? e->tipo : O::toTipoOcorrenciaNenhum;
}

QString TZUDaCaixaEconomicaSICOB::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    // Answers in the codes of the current layout: toRetornoLiquidado is 6 in the 240 table and 21
    // in the 400 one. A type without an entry gives an empty string.
    const CodigoTipo* e = porTipo(tabela(layoutRemessa() == TZUDaLayoutRemessa::c240), tipo);
    return e ? esquerda(QString::number(e->codigo), 2) : QString();
}

QString TZUDaCaixaEconomicaSICOB::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    // A type without a code arrives as an empty string and becomes 0, which neither text table
    // lists, so the description ends up empty.
    const int codigo = int(platform::longOrZero(TipoOcorrenciaToCod(tipo)));
    const char* t = layoutRemessa() == TZUDaLayoutRemessa::c240 ? textoDe(kTexto240, codigo) : textoDe(kTexto400, codigo);
    return t ? QString::fromUtf8(t) : QString();
}

QString TZUDaCaixaEconomicaSICOB::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    return caixa::motivoSicob(tipo, codMotivo);
}

TZUDaTipoOcorrencia TZUDaCaixaEconomicaSICOB::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessa, codOcorrencia);
}

} // namespace kiv::finance::boleto
