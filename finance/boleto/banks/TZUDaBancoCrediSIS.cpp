// CrediSIS: digit, nosso-número field, barcode, printed fields and code tables.

#include "TZUDaBancoCrediSIS.h"

#include "DigitoModulo11_p.h"

#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// Composes the CrediSIS number, barcode and printed fields, and translates occurrence and reason
// codes. MontarCampoNossoNumero is the centre: it takes its digit from CalcularDigitoVerificador,
// and the free field is that result behind five zeros. The code tables are chosen by
// layoutRemessa() at each call, so one occurrence type can have a different code, text and set of
// reasons in each layout. A description goes from type to code and then from code to text, which
// ties the text tables to the codes that TipoOcorrenciaToCod writes. This first table holds the
// codes read alike in both layouts.
constexpr CodigoTipo kComum[] = {
    {2, O::toRetornoRegistroConfirmado}, {6, O::toRetornoLiquidado}, {9, O::toRetornoBaixaAutomatica},
    {11, O::toRetornoTituloEmSer}, {12, O::toRetornoAbatimentoConcedido}, {13, O::toRetornoAbatimentoCancelado},
    {14, O::toRetornoVencimentoAlterado}, {19, O::toRetornoRecebimentoInstrucaoProtestar},
    {23, O::toRetornoEntradaEmCartorio}, {44, O::toRetornoChequeDevolvido},
};
// Codes that only CNAB 400 reads this way, so they can't move to kComum: 15 is a settlement at the
// registry office here and toRetornoBaixadoFrancoPagamento in kLido240. Codes 24 and 97 both read
// as toRetornoProtestoSustado.
constexpr CodigoTipo kLido400[] = {
    {3, O::toRetornoComandoRecusado}, {5, O::toRetornoLiquidadoSemRegistro}, {7, O::toRetornoLiquidadoPorConta},
    {8, O::toRetornoLiquidadoSaldoRestante}, {10, O::toRetornoBaixaSolicitada}, {15, O::toRetornoLiquidadoEmCartorio},
    {16, O::toRetornoConfirmacaoAlteracaoJurosMora}, {20, O::toRetornoDebitoEmConta}, {21, O::toRetornoNomeSacadoAlterado},
    {22, O::toRetornoEnderecoSacadoAlterado}, {24, O::toRetornoProtestoSustado}, {25, O::toRetornoJurosDispensados},
    {28, O::toRetornoManutencaoTituloVencido}, {31, O::toRetornoDescontoConcedido}, {32, O::toRetornoDescontoCancelado},
    {33, O::toRetornoDescontoRetificado}, {34, O::toRetornoAlterarDataDesconto},
    {35, O::toRetornoRecebimentoInstrucaoAlterarJuros}, {36, O::toRetornoRecebimentoInstrucaoDispensarJuros},
    {37, O::toRetornoDispensarIndexador}, {38, O::toRetornoDispensarPrazoLimiteRecebimento},
    {39, O::toRetornoAlterarPrazoLimiteRecebimento}, {46, O::toRetornoChequePendenteCompensacao},
    {72, O::toRetornoTipoCobrancaAlterado}, {96, O::toRetornoDespesasProtesto}, {97, O::toRetornoProtestoSustado},
    {98, O::toRetornoDebitoCustasAntecipadas},
};
// The CNAB 400 codes the types are written back as: not the reverse of the reading (03, 07, 09, 97).
constexpr CodigoTipo kEscrito400[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado}, {5, O::toRetornoLiquidadoSemRegistro},
    {6, O::toRetornoLiquidado}, {8, O::toRetornoLiquidadoSaldoRestante}, {8, O::toRetornoLiquidadoPorConta},
    {10, O::toRetornoBaixaSolicitada}, {11, O::toRetornoTituloEmSer}, {12, O::toRetornoAbatimentoConcedido},
    {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoVencimentoAlterado}, {15, O::toRetornoLiquidadoEmCartorio},
    {16, O::toRetornoConfirmacaoAlteracaoJurosMora}, {19, O::toRetornoRecebimentoInstrucaoProtestar},
    {20, O::toRetornoDebitoEmConta}, {21, O::toRetornoNomeSacadoAlterado}, {22, O::toRetornoEnderecoSacadoAlterado},
    {23, O::toRetornoEntradaEmCartorio}, {24, O::toRetornoProtestoSustado}, {25, O::toRetornoJurosDispensados},
    {28, O::toRetornoManutencaoTituloVencido}, {31, O::toRetornoDescontoConcedido}, {32, O::toRetornoDescontoCancelado},
    {33, O::toRetornoDescontoRetificado}, {34, O::toRetornoAlterarDataDesconto},
    {35, O::toRetornoRecebimentoInstrucaoAlterarJuros}, {36, O::toRetornoRecebimentoInstrucaoDispensarJuros},
    {37, O::toRetornoDispensarIndexador}, {38, O::toRetornoDispensarPrazoLimiteRecebimento},
    {39, O::toRetornoAlterarPrazoLimiteRecebimento}, {44, O::toRetornoChequeDevolvido},
    {46, O::toRetornoChequePendenteCompensacao}, {72, O::toRetornoTipoCobrancaAlterado}, {96, O::toRetornoDespesasProtesto},
    {97, O::toRetornoDespesasSustacaoProtesto}, {98, O::toRetornoDebitoCustasAntecipadas},
};
// Keyed by the codes kEscrito400 writes, not by those read: 7 is read as
// toRetornoLiquidadoPorConta, which is written as 8 and so shows the text of 8. A code added to
// kEscrito400 needs its text here.
constexpr Texto kTexto400[] = {
    {2, "02-Confirmação de Entrada de Título"}, {3, "03-Comando recusado"}, {5, "05-Liquidado sem registro"},
    {6, "06-Liquidação Normal"}, {8, "08-Liquidação por Saldo"}, {10, "10-Baixa Solicitada"}, {11, "11-Titulos em Ser"},
    {12, "12-Abatimento Concedido"}, {13, "13-Abatimento Cancelado"}, {14, "14-Alteração de Vencimento do Titulo"},
    {15, "15-Liquidação em Cartório"}, {16, "16-Confirmação de alteração de juros de mora"},
    {19, "19-Confirmação de recebimento de instruções para protesto"}, {20, "20-Débito em Conta"},
    {21, "21-Alteração do Nome do Sacado"}, {22, "22-Alteração do Endereço do Sacado"},
    {23, "23-Indicação de encaminhamento a cartório"}, {24, "24-Sustar Protesto"}, {25, "25-Dispensar Juros"},
    {28, "28-Manutenção de titulo vencido"}, {31, "31-Conceder desconto"}, {32, "32-Não conceder desconto"},
    {33, "33-Retificar desconto"}, {34, "34-Alterar data para desconto"}, {35, "35-Cobrar multa"}, {36, "36-Dispensar multa"},
    {37, "37-Dispensar indexador"}, {38, "38-Dispensar prazo limite para recebimento"},
    {39, "39-Alterar prazo limite para recebimento"}, {44, "44-Título pago com cheque devolvido"},
    {46, "46-Título pago com cheque, aguardando compensação"}, {72, "72-Alteração de tipo de cobrança"},
    {96, "96-Despesas de Protesto"}, {97, "97-Despesas de Sustação de Protesto"}, {98, "98-Débito de Custas Antecipadas"},
};
// Used in both directions together with kComum: CodOcorrenciaToTipo reads it by code and
// TipoOcorrenciaToCod by type. Each type stands once across the two tables, so 17 becomes
// toRetornoLiquidadoSemRegistro and goes back to 17; a repeated type would make the way back
// ambiguous.
constexpr CodigoTipo kLido240[] = {
    {3, O::toRetornoRegistroRecusado}, {4, O::toRetornoTransferenciaCarteiraEntrada}, {5, O::toRetornoTransferenciaCarteiraBaixa},
    {15, O::toRetornoBaixadoFrancoPagamento}, {17, O::toRetornoLiquidadoSemRegistro},
    {20, O::toRetornoRecebimentoInstrucaoSustarProtesto}, {24, O::toRetornoRetiradoDeCartorio}, {25, O::toRetornoBaixaPorProtesto},
    {26, O::toRetornoInstrucaoRejeitada}, {27, O::toRetornoAlteracaoUsoCedente}, {28, O::toRetornoDebitoTarifas},
    {29, O::toRetornoOcorrenciasDoSacado}, {30, O::toRetornoAlteracaoDadosRejeitados}, {50, O::toRetornoChequePendenteCompensacao},
};
// Has one text for each code of kComum and kLido240, since the 240 descriptions are found by the
// code those two tables give.
constexpr Texto kTexto240[] = {
    {2, "02 – Entrada confirmada"}, {3, "03 – Entrada Rejeitada"}, {4, "04 – Transferência de Carteira/Entrada"},
    {5, "05 – Transferência de Carteira/Baixa"}, {6, "06 – Liquidação"}, {9, "09 – Baixa"}, {11, "11 – Títulos em Carteira (em ser)"},
    {12, "12 – Confirmação Recebimento Instrução de Abatimento"},
    {13, "13 – Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, "14 – Confirmação Recebimento Instrução Alteração de Vencimento"}, {15, "15 – Franco de Pagamento"},
    {17, "17 – Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, "19 – Confirmação Recebimento Instrução de Protesto"},
    {20, "20 – Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"}, {23, "23 – Remessa a Cartório"},
    {24, "24 – Retirada de Cartório e Manutenção em Carteira"}, {25, "25 – Protestado e Baixado"},
    {26, "26 – Instrução Rejeitada"}, {27, "27 – Confirmação do Pedido de Alteração de Outros Dados"},
    {28, "28 – Débito de Tarifas/Custas"}, {29, "29 – Ocorrências do Sacado"}, {30, "30 – Alteração de Dados Rejeitada"},
    {44, "44 – Título pago com cheque devolvido"}, {50, "50 – Título pago com cheque pendente de compensação"},
};
// Searched by type only, so two types may share code 10 and the order of the rows does not matter.
// A type left out is sent as 1 by CodigoRemessa.
constexpr CodigoTipo kMovimento[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {32, O::toRemessaCancelarDesconto}, {6, O::toRemessaAlterarVencimento}, {9, O::toRemessaProtestar},
    {10, O::toRemessaCancelarInstrucaoProtestoBaixa}, {10, O::toRemessaCancelarInstrucaoProtesto},
    {11, O::toRemessaDispensarJuros}, {12, O::toRemessaAlterarNomeEnderecoSacado}, {8, O::toRemessaAlterarNumeroControle},
    {31, O::toRemessaOutrasOcorrencias}, {7, O::toRemessaAlterarControleParticipante}, {40, O::toRemessaAlterarModalidade},
};

// Reasons. The long tables list their codes; those without a text here are named by number.
constexpr Texto kBaixa240[] = {
    {1, "Por saldo"}, {2, "Parcial"}, {3, "No proprio banco"}, {4, "Compensacao eletronica"}, {5, "Compensacao convencional"},
    {6, "Por meio eletronico"}, {7, "Apos feriado local"}, {8, "Em cartorio"}, {9, "Comandada banco"},
    {10, "Comandada cliente arquivo"}, {11, "Comandada cliente on-line"}, {12, "Decurso prazo - cliente"},
    {13, "Decurso prazo - banco"}, {30, "Liquidação no Guichê de Caixa em cheque"},
};
constexpr Texto kTarifas240[] = {
    {1, "01-Tarifa de Extrato de Posição"}, {2, "02-Tarifa de Manutenção de Título Vencido"}, {3, "03-Tarifa de Sustação"},
    {4, "04-Tarifa de Protesto"}, {5, "05-Tarifa de Outras Instruções"}, {6, "06-Tarifa de Outras Ocorrências"},
    {7, "07-Tarifa de Envio de Duplicata ao Sacado"}, {8, "08-Custas de Protesto"}, {9, "09-Custas de Sustação de Protesto"},
    {10, "10-Custas de Cartório Distribuidor"}, {11, "11-Custas de Edital"}, {12, "12-Tarifa Sobre Devolução de Título Vencido"},
    {13, "13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação"}, {14, "14-Tarifa Sobre Reapresentação Automática"},
    {15, "15-Tarifa Sobre Rateio de Crédito"}, {16, "16-Tarifa Sobre Informações Via Fax"},
    {17, "17-Tarifa Sobre Prorrogação de Vencimento"}, {18, "18-Tarifa Sobre Alteração de Abatimento/Desconto"},
    {19, "19-Tarifa Sobre Arquivo mensal (Em Ser)"}, {20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
};
// Codes from 1 to 67 without a row still get a numbered text from CodMotivoRejeicaoToDescricao; 88
// and 99 lie outside that range and have a text only because they are listed here.
constexpr Texto kRecusado240[] = {
    {1, "Codigo do banco invalido"}, {8, "Nosso numero invalido"}, {9, "Nosso numero duplicado"},
    {19, "Titulo a cargo de Bancos Correspondentes com vencimento inferior XX dias"}, {25, "Data da emissao posterior a data"},
    {29, "Valor do desconto maior ou igual ao valor do titulo "}, {49, "CEP sem praca de cobranca /nao localizado"},
    {88, "Arquivo em duplicidade"}, {99, "Contrato inexistente"},
};
constexpr Texto kRecusado400[] = {
    {1, "01-Identificação inválida"}, {20, "20-Nome/endereco do cliente não informado /ECT/"}, {45, "45-Carteira"},
    {60, "60-Título com prazo superior a 179 dias em transferencia para carteira 51"}, {67, "66-Título/carne rejeitado"},
    {73, "73–Numero do controle do participante inválido"},
    {76, "76–Titulo excluído automaticamente por decurso deprazo CIOPE (Desconto/Vendor)"}, {80, "80-Nosso número inválido"},
    {99, "99-Outros motivos"},
};
// Shared by the five settlement types of CNAB 400. A reason without a row, such as 6, gives an
// empty description, with no numbered text in its place.
constexpr Texto kLiquidado400[] = {
    {1, "01-Liquidação normal"}, {2, "02-Liquidação parcial"}, {3, "03-Liquidação por saldo"},
    {4, "04-Liquidação com cheque a compensar"}, {5, "05-Liquidação de título sem registro (carteira 7 tipo 4)"},
    {7, "07-Liquidação na apresentação"}, {9, "09-Liquidação em cartório"},
};
constexpr Texto kTipoCobranca400[] = {
    {0, "00-Transferência de título de cobrança simples para descontada ou vice-versa"}, {52, "52-Reembolso de título vendor ou descontado"}};
// Tried first for the three write-off types in either layout. Reason 15 is absent on purpose of
// the lookup: its text depends on the layout and is chosen before this table is searched.
constexpr Texto kBaixaComum[] = {
    {0, "00-Solicitada pelo cliente"}, {14, "14-Protestado"}, {18, "18-Por alteração de carteira"}, {19, "19-Débito automático"},
    {31, "31-Liquidado anteriormente"}, {32, "32-Habilitado em processo"}, {33, "33-Incobrável por nosso intermédio"},
    {34, "34-Transferido para créditos em liquidação"}, {46, "46-Por alteração da variação"}, {47, "47-Por alteração da variação"},
    {51, "51-Acerto"}, {90, "90-Baixa automática"},
};
constexpr Texto kConfirmado[] = {
    {0, "00-Por meio magnético"}, {11, "11-Por via convencional"}, {16, "16-Por alteração do código do cedente"},
    {17, "17-Por alteração da variação"}, {18, "18-Por alteração de carteira"},
};

// The number in a field narrower than its stored form: leading zeros may go, digits may not.
QString significativos(const QString& n, int largura)
{
    // Zeros go only while the text is too wide: at width 5, "00012345" becomes "12345" and "00012"
    // stays whole. "123456" has no zero to lose, so all six digits reach exato and are not cut
    // here.
    QString v = n;
    while (v.size() > largura && v.startsWith(QLatin1Char('0')))
        v.remove(0, 1);
    return exato(v, largura, "Nosso número");
}

bool em(std::initializer_list<O> tipos, O tipo) { return std::find(tipos.begin(), tipos.end(), tipo) != tipos.end(); }

QString texto(std::span<const Texto> t, int codigo)
{
    // textoDe gives null for a code without a row; it becomes an empty string here, which the
    // callers test with isEmpty() before they try another table or a numbered text.
    const char* s = textoDe(t, codigo);
    return s ? QString::fromUtf8(s) : QString();
}

} // namespace

TZUDaBancoCredisis::TZUDaBancoCredisis(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    // The agency width 4 and number width 6 are also literals in MontarCampoNossoNumero, so a
    // change here must be made there too or the field and these limits part ways.
    Digito = 3;
    Nome = QStringLiteral("CrediSIS");
    Numero = 97;
    TamanhoMaximoNossoNum = 6;
    TamanhoConta = 12;
    TamanhoAgencia = 4;
    TamanhoCarteira = 2;
    CodigosMoraAceitos = QStringLiteral("123");
}

// Trimmed first, so blanks around a six-character agreement do not turn it into a long one.
bool TZUDaBancoCredisis::convenioLongo() const { return cedente().Convenio.trimmed().size() > 6; }

QString TZUDaBancoCredisis::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    // The digit covers the number alone; the agency and agreement printed beside it in the field
    // have no part in it.
    return digito::modulo11DosDigitos(Modulo, titulo.NossoNumero);
}

QString TZUDaBancoCredisis::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    const QString numero = digitosDe(titulo.NossoNumero);
    // toULongLong gives 0 for an empty text, so without this test a number without digits would go
    // out as number zero.
    if (numero.isEmpty())
        throw EZUDaBoleto(QStringLiteral("Nosso número \"%1\" sem dígitos").arg(titulo.NossoNumero));
    // The parts are 3 + 1 + 4 + 6 + 6 = 20 characters, which is the width of the number field in
    // segments P and Q. Bank 97 is padded to 097. The trip through toULongLong drops leading
    // zeros, so a stored 0000000123 reaches exato as 123 and fits six places, while 1234567
    // arrives with all seven digits.
    return QString::number(Numero).rightJustified(3, QLatin1Char('0')) + CalcularDigitoVerificador(titulo)
        + exato(digitosDe(c.Agencia()), 4, "Agência") + exato(digitosDe(c.Convenio), 6, "Convênio")
        + exato(QString::number(numero.toULongLong()), 6, "Nosso número");
}

QString TZUDaBancoCredisis::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    // 5 + 20 = 25, the length of a boleto free field.
    return QStringLiteral("00000") + MontarCampoNossoNumero(titulo);
}

QString TZUDaBancoCredisis::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    return c.Agencia() + QLatin1Char('-') + c.AgenciaDigito + QLatin1Char('/') + platform::wholeNumberText(c.Conta()) + QLatin1Char('-')
        + c.ContaDigito;
}

QString TZUDaBancoCredisis::MontarCampoCarteira(const TZUDaTitulo& titulo) const
{
    const QString& modalidade = cedente().Modalidade;
    // Wallet 18 prints as "18", or as "18/019" when the beneficiary's Modalidade is 019.
    return modalidade.isEmpty() ? titulo.Carteira : titulo.Carteira + QLatin1Char('/') + modalidade;
}

QString TZUDaBancoCredisis::MontarNossoNumeroComConvenio(const TZUDaTitulo& titulo) const
{
    const QString& c = cedente().Convenio;
    const QString& n = titulo.NossoNumero;
    // Must come before the tests by size: a six-character agreement also meets c.size() <= 6 below
    // and would get the 11-character form. Here the 17-character number stands alone, without the
    // agreement in front.
    if ((titulo.Carteira == QLatin1String("16") || titulo.Carteira == QLatin1String("18")) && c.size() == 6
        && CalcularTamMaximoNossoNumero(titulo.Carteira, n, c) == 17)
        return significativos(n, 17);
    // The short forms add up to 11 characters: 4 + 7 for an agreement of up to four, 6 + 5 for one
    // of five or six. The longer the agreement, the fewer digits are left for the number.
    if (c.size() <= 4)
        return exato(c, 4, "Convênio") + significativos(n, 7);
    if (c.size() <= 6)
        return exato(c, 6, "Convênio") + significativos(n, 5);
    // A seven-character agreement gives 7 + 10 = 17. Above seven, no branch applies and the number
    // is returned as stored, without the agreement.
    if (c.size() == 7)
        return c + ultimos(n, 10);
    return n;
}

TZUDaTipoOcorrencia TZUDaBancoCredisis::CodOcorrenciaToTipo(int codOcorrencia) const
{
    // The two tables are arrays of different sizes, which the conditional operator cannot join;
    // naming the span on one side makes the other convert to it.
    return tipoRetorno(layoutRemessa() == TZUDaLayoutRemessa::c240 ? std::span<const CodigoTipo>(kLido240) : kLido400, kComum, codOcorrencia);
}

QString TZUDaBancoCredisis::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    // CNAB 240 writes with its reading tables turned round. CNAB 400 has its own table and passes
    // an empty common one, so that kEscrito400 alone decides the code.
    if (layoutRemessa() == TZUDaLayoutRemessa::c240)
        return esquerda(QString::number(codigoDoTipo(kLido240, kComum, tipo)), 2);
    return esquerda(QString::number(codigoDoTipo(kEscrito400, {}, tipo)), 2);
}

QString TZUDaBancoCredisis::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    // toInt turns the two-character code back into the integer that keys the texts.
    // toRetornoLiquidadoSemRegistro goes through 17 in CNAB 240 and through 5 in CNAB 400, so its
    // text follows the layout.
    const int codigo = TipoOcorrenciaToCod(tipo).toInt();
    return texto(layoutRemessa() == TZUDaLayoutRemessa::c240 ? std::span<const Texto>(kTexto240) : kTexto400, codigo);
}

// The order of the tests chooses the table: write-offs and confirmations first, since both layouts
// share those texts, then the CNAB 240 reasons, then the CNAB 400 ones. A reason that no table or
// range covers gives an empty string.
QString TZUDaBancoCredisis::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    const bool c240 = layoutRemessa() == TZUDaLayoutRemessa::c240;
    const QString dois = QString::number(codMotivo).rightJustified(2, QLatin1Char('0'));
    if (em({O::toRetornoBaixaAutomatica, O::toRetornoBaixaSolicitada, O::toRetornoDebitoEmConta}, tipo)) {
        if (codMotivo == 15)
            return c240 ? QStringLiteral("15-Título Excluído") : QStringLiteral("15-Protestado");
        const QString t = texto(kBaixaComum, codMotivo);
        // Only an automatic write-off in CNAB 240 goes on when the common table has no text. Its
        // reason 14 ends here as "14-Protestado", while reason 1 falls through to kBaixa240 and
        // becomes "Por saldo". The other write-offs return here even when the text is empty.
        if (!t.isEmpty() || !c240 || tipo != O::toRetornoBaixaAutomatica)
            return t;
    }
    if (tipo == O::toRetornoRegistroConfirmado)
        return texto(kConfirmado, codMotivo);
    if (c240) {
        if (em({O::toRetornoBaixaAutomatica, O::toRetornoLiquidado, O::toRetornoLiquidadoSemRegistro}, tipo))
            return texto(kBaixa240, codMotivo);
        if (tipo == O::toRetornoDebitoTarifas)
            return texto(kTarifas240, codMotivo);
        if (tipo == O::toRetornoRegistroRecusado) {
            const QString t = texto(kRecusado240, codMotivo);
            if (!t.isEmpty())
                return t;
            // Reason 7 has no row and becomes "Rejeicao 07 do banco"; reason 70 is outside the
            // range and stays empty.
            return (codMotivo >= 1 && codMotivo <= 67) ? QStringLiteral("Rejeicao %1 do banco").arg(dois) : QString();
        }
        // Closes CNAB 240, so that its reasons never reach the CNAB 400 tables below, where the
        // same number can mean something else.
        return {};
    }
    if (tipo == O::toRetornoComandoRecusado) {
        const QString t = texto(kRecusado400, codMotivo);
        if (!t.isEmpty())
            return t;
        // The bank's list has a gap: 78 and 79 stay empty, and 99 was already found in the table.
        // Reason 7 becomes "07-Recusa 07 do banco", as arg fills only the literal and the prefix
        // is added before it.
        const bool listado = (codMotivo >= 1 && codMotivo <= 77) || (codMotivo >= 80 && codMotivo <= 84);
        return listado ? dois + QStringLiteral("-Recusa %1 do banco").arg(dois) : QString();
    }
    if (em({O::toRetornoLiquidado, O::toRetornoLiquidadoEmCartorio, O::toRetornoLiquidadoPorConta, O::toRetornoLiquidadoSaldoRestante,
            O::toRetornoLiquidadoSemRegistro},
           tipo))
        return texto(kLiquidado400, codMotivo);
    if (em({O::toRetornoTipoCobrancaAlterado, O::toRetornoTituloPagoEmCheque}, tipo))
        return texto(kTipoCobranca400, codMotivo);
    return {};
}

QString TZUDaBancoCredisis::CodigoRemessa(TZUDaTipoOcorrencia tipo) const
{
    // A type without a row falls back to 1, so a new instruction needs its own row in kMovimento
    // or it is sent with that code.
    const CodigoTipo* e = porTipo(kMovimento, tipo);
    return esquerda(QString::number(e ? e->codigo : 1), 2);
}

} // namespace kiv::finance::boleto
