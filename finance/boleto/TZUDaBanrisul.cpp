/*
 * Builds the strings the bank expects for a title, namely its bar code, own number and beneficiary
 * code, and translates occurrence and reason codes between number, type and text.
 * CalculaDigitosChaveASBACE supplies the two check digits of the own number and of the free field
 * in the bar code. The translations are lookups in constant tables: the remittance layout picks
 * the one for 240 or 400, and a common table holds the codes both read alike. A description is
 * found by way of the code, so the tables from type to code and from code to text must stay in
 * step.
 */
#include "TZUDaBanrisul.h"

#include "TabelaOcorrencias_p.h"
#include "TextoCnab_p.h"
#include "EZUDaBoleto.h"
#include "TZUDaBanco.h"
#include "TZUDaBoleto.h"

#include <span>

namespace kiv::finance::boleto {

namespace {

using finance::boleto::cnab::digitosDe;
using finance::boleto::cnab::esquerda;

using O = TZUDaTipoOcorrencia;
using namespace ocorrencias;

// Codes of layout 240 outside the common table. A number can mean something else in layout 400: 25
// is toRetornoBaixaPorProtesto here and toRetornoBaixadoPorDevolucao there, so such a code must
// stay out of kTipoComum.
constexpr CodigoTipo kTipo240[] = {
    {4, O::toRetornoTransferenciaCarteira}, {5, O::toRetornoReembolsoDevolucaoDescontoVendor},
    {7, O::toRetornoLiquidadoParcialmente}, {9, O::toRetornoBaixado}, {11, O::toRetornoTituloEmSer},
    {15, O::toRetornoProtestoImediatoFalencia}, {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro},
    {24, O::toRetornoReservado}, {25, O::toRetornoBaixaPorProtesto}, {26, O::toRetornoInstrucaoRejeitada},
    {27, O::toRetornoDadosAlterados}, {28, O::toRetornoDebitoTarifas}, {30, O::toRetornoAlteracaoDadosRejeitados},
};
// Read in both directions, by CodOcorrenciaToTipo and by TipoOcorrenciaToCod. Each type therefore
// occurs once; a second row for one would make its code ambiguous.
constexpr CodigoTipo kTipo400[] = {
    {4, O::toRetornoBaixaLiquidadoEdital}, {7, O::toRetornoLiquidadoParcialmente},
    {8, O::toRetornoLiquidadoSaldoRestante}, {10, O::toRetornoBaixadoInstAgencia}, {15, O::toRetornoLiquidadoEmCartorio},
    {16, O::toRetornoDadosAlterados}, {18, O::toRetornoAlteracaoInstrucao},
    {21, O::toRetornoAguardandoAutorizacaoProtestoEdital}, {22, O::toRetornoProtestoSustado},
    {25, O::toRetornoBaixadoPorDevolucao}, {26, O::toRetornoDevolvidoPeloCartorio}, {30, O::toRetornoCobrancaCreditar},
    {31, O::toRetornoTransitoPagoCartorio}, {32, O::toRetornoReembolsoTransferenciaDescontoVendor},
    {33, O::toRetornoReembolsoDevolucaoDescontoVendor}, {34, O::toRetornoReembolsoNaoEfetuado},
    {40, O::toRetornoBaixaPorProtesto}, {41, O::toRetornoDespesasProtesto},
    {42, O::toRetornoRecebimentoInstrucaoAlterarDados}, {43, O::toRetornoRelacaoDeTitulos},
    {44, O::toRetornoDebitoMensalTarifasManutencaoTitulosVencidos}, {45, O::toRetornoSustacaoEnvioCartorio},
    {46, O::toRetornoDebitoTarifas}, {47, O::toRetornoPagadorDDA}, {68, O::toRetornoAcertoDadosRateioCredito},
    {69, O::toRetornoCancelamentoDadosRateio},
};
// Read together with the table of either layout. The key is an int, so the letters AB of a return
// line cannot stand here; LerRetorno240 turns them into 999.
constexpr CodigoTipo kTipoComum[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado}, {6, O::toRetornoLiquidado},
    {12, O::toRetornoAbatimentoConcedido}, {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoVencimentoAlterado},
    {19, O::toRetornoRecebimentoInstrucaoProtestar}, {20, O::toRetornoInstrucaoCancelada},
    {23, O::toRetornoEntradaEmCartorio}, {999, O::toRetornoEmTransito},
};
// Codes of members are not the inverse of the tables above: the 240 list has no 07.
constexpr CodigoTipo kCod240[] = {
    {4, O::toRetornoTransferenciaCarteira}, {5, O::toRetornoReembolsoDevolucaoDescontoVendor}, {9, O::toRetornoBaixado},
    {11, O::toRetornoTituloEmSer}, {15, O::toRetornoProtestoImediatoFalencia},
    {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro}, {24, O::toRetornoReservado}, {25, O::toRetornoBaixaPorProtesto},
    {26, O::toRetornoInstrucaoRejeitada}, {27, O::toRetornoDadosAlterados}, {28, O::toRetornoDebitoTarifas},
    {30, O::toRetornoAlteracaoDadosRejeitados},
};
// Differs from kTipoComum by one row: toRetornoRegistroConfirmado has none, so its code is
// whatever codigoDoTipo gives a type found in neither table.
constexpr CodigoTipo kCodComum[] = {
    {3, O::toRetornoRegistroRecusado}, {6, O::toRetornoLiquidado}, {12, O::toRetornoAbatimentoConcedido},
    {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoVencimentoAlterado},
    {19, O::toRetornoRecebimentoInstrucaoProtestar}, {20, O::toRetornoInstrucaoCancelada},
    {23, O::toRetornoEntradaEmCartorio}, {999, O::toRetornoEmTransito},
};
// Serves both layouts, from code to type. When a 240 remittance is written, ocorrencia() uses its
// own list, so a movement added here is not known there.
constexpr CodigoTipo kRemessa[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {9, O::toRemessaProtestar}, {10, O::toRemessaSustarProtesto},
    {16, O::toRemessaAlterarNumeroDiasProtesto},
};

// Keyed by the number TipoOcorrenciaToCod yields, not by the type. A code without a row, such as
// 07, has an empty description in this layout.
constexpr Texto kTexto240[] = {
    {2, "02–Entrada Confirmada"},
    {3, "03–Entrada Rejeitada"},
    {4, "04–Reembolso e Transf. ou Transf. de Carteira"},
    {5, "05–Reembolso e Devolucao Desconto e Vendor"},
    {6, "06–Liquidação"},
    {9, "09–Baixa"},
    {11, "11–Títulos em Carteira (em ser)"},
    {12, "12–Confirmação Recebimento Instrução de Abatimento"},
    {13, "13–Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, "14–Confirmação Recebimento Instrução Alteração de Vencimento"},
    {15, "15–Confirmação de Protesto Imediato por Falencia"},
    {17, "17–Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, "19–Confirmação Recebimento Instrução de Protesto"},
    {20, "20–Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, "23–Remessa a Cartório"},
    {24, "24–Reservado"},
    {25, "25–Protestado e Baixado"},
    {26, "26–Instrução Rejeitada"},
    {27, "27–Confirmação do Pedido de Alteração de Outros Dados"},
    {28, "28–Débito de Tarifas/Custo"},
    {30, "30–Alteração de Dados Rejeitada"},
    {999, "AB – Cobrança a Creditar (em trânsito)*"},
};
constexpr Texto kTexto400[] = {
    {2, "02–Confirmação de entrada"},
    {3, "03–Entrada Rejeitada"},
    {4, "04-Baixa de Título Liquidado por Edital"},
    {6, "06-Liquidação Normal"},
    {7, "07-Liquidação Parcial"},
    {8, "08-Baixa por Pagamento, Liquidação pelo Saldo"},
    {9, "09-Devolução Automática"},
    {10, "10-Baixado Conforme Instruções"},
    {11, "11-Arquivo Levantamento"},
    {12, "12-Concessão de Abatimento"},
    {13, "13-Cancelamento de Abatimento"},
    {14, "14-Vencimento Alterado"},
    {15, "15-Pagamento em Cartório"},
    {16, "16-Alteração de Dados"},
    {18, "18-Alteração de Instruções"},
    {19, "19-Confirmação de Instrução Protesto"},
    {20, "20-Confirmação de Instrução para Sustar Protesto"},
    {21, "21-Aguardando Autorização para Protesto por Edital"},
    {22, "22-Protesto Sustado por Alteração de Vencimento e Prazo de Cartório"},
    {23, "23-Confirmação da Entrada em Cartório"},
    {25, "25-Devolução, Liquidado Anteriormente"},
    {26, "26-Devolvido pelo Cartório - Erro de Informação"},
    {30, "30-Cobrança a Creditar"},
    {31, "31-Título em Trânsito pago em Cartório"},
    {32, "32-Reembolso e Transferência Desconto e Vendor ou Carteira em Garantia"},
    {33, "33-Reembolso e Devolução Desconto e Vendor"},
    {34, "34-Reembolso não Efetuado por Falta de Saldo"},
    {40, "40-Baixa de Títulos Protestados"},
    {41, "41-Despesas de Aponte"},
    {42, "42-Alteração de Título"},
    {43, "43-Relação de Títulos"},
    {44, "44-Manutenção Mensal"},
    {45, "45-Sustação de Cartório e Envio de Título a Cartório"},
    {46, "46-Fornecimento de Formulário Pré-Impresso"},
    {47, "47-Confirmação de Entrada-Pagador DDA"},
    {68, "68-Acerto dos Dados do Rateio de Crédito"},
    {69, "69-Cancelamento dos Dados do Rateio"},
};

// Accepts only the ASCII digits 0 to 9. Anything else raises, since a letter or blank turned into
// some number would give check digits that look valid but are wrong.
int digito(QChar c)
{
    if (c < u'0' || c > u'9')
        throw EZUDaBoleto(QStringLiteral("'%1' is not a valid integer value").arg(c));
    return c.unicode() - u'0';
}

// Reasons of the rejection group, by their number.
constexpr Texto kMotivosRejeicao[] = {
    {1, "01-Código do Banco inválido"},
    {2, "02-Agencia/Conta/Numero de controle - Invalido cobranca partilhada"},
    {4, "04-Código de movimento não permitido para a carteira"},
    {5, "05-Código de movimento inválido"},
    {8, "08-Nosso Número inválido"},
    {9, "09-Nosso Número duplicado"},
    {10, "10-Carteira inválida"},
    {15, "15-Características da cobrança incompatíveis - Analisar motivos(*)"},
    {16, "16-Data de vencimento inválida"},
    {17, "17-Data de vencimento anterior à data de emissão"},
    {18, "18-Vencimento fora do prazo de operação"},
    {20, "20-Valor do título inválido"},
    {21, "21-Espécie do título inválida"},
    {23, "23-Aceite inválido"},
    {24, "24-Data de emissão inválida"},
    {25, "25-Data de emissão posterior à data de entrada"},
    {26, "26-Código de juros de mora inválido"},
    {27, "27-Valor/taxa de juros de mora inválido"},
    {28, "28-Código do desconto inválido"},
    {29, "29-Valor do desconto maior ou igual ao valor do título"},
    {30, "30-Desconto a conceder não confere"},
    {32, "32-Valor do IOF inválido"},
    {33, "33-Valor do abatimento inválido"},
    {34, "34-Valor do abatimento maior ou igual ao valor do título"},
    {37, "37-Código para protesto inválido - rejeita o título se o campo for diferente de branco,0,1 ou 3"},
    {38, "38-Prazo para protesto inválido"},
    {39, "39-Pedido de protesto não permitido para o título - não permite protesto para as carteiras R,S,N e X"},
    {40, "40-Título com ordem de protesto emitida"},
    {41, "41-Pedido de cancelamento/sustação para título sem instrução de protesto"},
    {42, "42-Código para baixa/devolução ou instrução inválido - verifica se o código é branco,0,1 ou 2"},
    {43, "43-Prazo para baixa/devolução inválido"},
    {44, "44-Código da moeda inválido"},
    {45, "45-Nome do pagador não informado"},
    {46, "46-Tipo/número de inscrição do pagador inválido"},
    {47, "47-Endereço do pagador não informado"},
    {48, "48-CEP inválido"},
    {49, "49-CEP sem praça de cobrança"},
    {50, "50-CEP referente a um banco correspondente"},
    {52, "52-Unidade da Federação inválida"},
    {53, "53-Tipo/número de inscrição do sacador/avalista inválido"},
    {54, "54-Sacador/Avalista não informado - para a espécie AD o nome do Sacador é obrigatório"},
    {57, "57-Código da multa inválido"},
    {58, "58-Data da multa inválida"},
    {59, "59-Valor/percentual da multa inválido"},
    {60, "60-Movimento para título não cadastrado"},
    {62, "62-Tipo de impressão inválido - Segmento 3S - Analisar motivos(*)"},
    {63, "63-Entrada para título já cadastrado"},
    {79, "79-Data de juros de mora inválida"},
    {80, "80-Data do desconto inválida"},
    {81, "81-Dados do pagador inválidos"},
    {83, "83-Endereço do pagador inválido"},
    {84, "84-Número do documento inválido"},
    {86, "86-Seu número inválido (para retorno de alteração)"},
};
// The reason tables reuse numbers, so none can be read without the occurrence type: 09 is
// "Comandado Banco" here and "Custas de Sustação de Protesto" among the tariffs. The reason AA has
// no row because the key is a number.
constexpr Texto kMotivosBaixa[] = {
    {9, "Comandado Banco"}, {10, "Comandado cliente Arquivo"}, {11, "Comandado cliente On-Line"},
    {12, "Decurso prazo - cliente"},
};
constexpr Texto kMotivosTarifas[] = {
    {1, "Tarifa de extrato de posição"}, {2, "Tarifa de manutenção de título vencido"},
    {3, "Tarifa de sustação e envio para cartório"}, {4, "Tarifa de protesto"},
    {5, "Tarifa de outras instruções"}, {6, "Tarifa de outras ocorrências(Registro/Liquidação)"},
    {7, "Tarifa de envio de duplicata ao sacado"}, {8, "Custas de protesto"},
    {9, "Custas de Sustação de Protesto"}, {10, "Custas do cartório distribuidor"}, {11, "Reservado"},
};
constexpr Texto kMotivosLiquidacao[] = {
    {1, "Por saldo - Reservado"}, {2, "Por conta (parcial)"}, {3, "No próprio banco"},
    {4, "Compensação Eletrônica"}, {5, "Compensação Convencional"}, {6, "Por meio Eletrônico"},
    {7, "Reservado"}, {8, "Em Cartório"},
};
constexpr Texto kMotivosEmSer[] = {
    {70, "Título não selecionado por erro no CNPJ/CPF ou endereço"},
    {76, "Banco aguarda cópia autenticada do documento"},
    {77, "Título selecionado falta seu número"},
    {78, "Título rejeitado pelo cartório por estar irregular"},
    {79, "Título não selecionado - praça não atendida"},
    {80, "Cartório aguarda autorização para protestar por edital"},
    {90, "Protesto sustado por solicitação do cedente"},
    {91, "Protesto sustado por alteração no vencimento"},
    {92, "Aponte cobrado de título sustado"},
    {93, "Protesto sustado por alteração no prazo do protesto"},
    {95, "Entidade Pública"},
    {97, "Título em cartório"},
};

} // namespace

// Starts on the old layout: 40 and 20 lie below the limits tested elsewhere, 103 for the file and
// 60 for the batch. The new layout needs both fields raised after construction.
TZUDaBanrisul::TZUDaBanrisul(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 8;
    Nome = QStringLiteral("Banrisul");
    Numero = 41;
    // Eight places without the two check digits; LerRetorno240 cuts the number out of the return
    // line with this length.
    TamanhoMaximoNossoNum = 8;
    TamanhoAgencia = 4;
    TamanhoConta = 12;
    TamanhoCarteira = 1;
    LayoutVersaoArquivo = 40;
    LayoutVersaoLote = 20;
    CodigosMoraAceitos = QStringLiteral("0123");
    OrientacoesBanco.clear();
    OrientacoesBanco << QStringLiteral("SAC       BANRISUL - 0800 646 1515\r\nOUVIDORIA BANRISUL - 0800 644 2200");
}

// Returns the two digits as text. For 00000016 the first sum is 3 + 1 = 4, so d1 is 6. Then
// 000000166 weighs 6*2 + 6*3 + 1*4 = 34, remainder 1, which is refused. With d1 at 7 the sum is
// 36, the remainder 3 and the second digit 8, so the result is 78. An empty key gives 00.
QString TZUDaBanrisul::CalculaDigitosChaveASBACE(const QString& chave) const
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = chave.size() - 1; i >= 0; --i) {
        int p = digito(chave.at(i)) * peso;
        // Same as adding the two digits of the product: 7 * 2 = 14 gives 5, which is 1 + 4.
        if (p > 9)
            p -= 9;
        soma += p;
        peso = peso == 2 ? 1 : 2;
    }
    int d1 = soma % 10 == 0 ? 0 : 10 - soma % 10;
    // The second digit covers the first, so a new d1 needs the whole sum again. Two passes are the
    // limit: from remainder 1, raising d1 by one adds 2 and leaves 3, while going from 9 back to 0
    // takes off 18 and leaves 5.
    for (;;) {
        const QString k = chave + QString::number(d1);
        int s = 0;
        int w = 2;
        for (qsizetype i = k.size() - 1; i >= 0; --i) {
            s += digito(k.at(i)) * w;
            w = w == 7 ? 2 : w + 1;
        }
        const int r = s % 11;
        // 11 - 1 would be 10, which does not fit one digit, so the first digit moves on instead.
        if (r == 1) {
            d1 = (d1 + 1) % 10;
            continue;
        }
        return QString::number(d1) + QString::number(r == 0 ? 0 : 11 - r);
    }
}

// With eight places given, 00000016 becomes 00000016.78. GerarRegistroTransacao240 strips the dot
// again to fill its ten-column field.
QString TZUDaBanrisul::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    const QString nn = esquerda(titulo.NossoNumero, 8);
    return nn + QLatin1Char('.') + CalculaDigitosChaveASBACE(nn);
}

// In the new layout a 13-character code already holds the four agency digits, so the agency is put
// in front only for other lengths. The old layout cuts the code into 7 and 2: agency 0123 with
// digit 4 and code 567890112 gives 0123-4/5678901-12.
QString TZUDaBanrisul::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    if (LayoutVersaoArquivo > 102)
        return c.CodigoCedente.size() == 13 ? c.CodigoCedente : c.Agencia() + c.CodigoCedente;
    QString r = c.Agencia().left(4);
    if (!c.AgenciaDigito.isEmpty())
        r += QLatin1Char('-') + c.AgenciaDigito;
    return r + QLatin1Char('/') + c.CodigoCedente.left(6) + c.CodigoCedente.mid(6, 1) + QLatin1Char('-')
        + c.CodigoCedente.mid(7, 2);
}

// Builds 43 digits, namely bank 3, currency 1, due factor 4, value 10 and free field 25, then
// inserts the general check digit as the fifth. A non-digit in the agency or own number raises in
// CalculaDigitosChaveASBACE.
QString TZUDaBanrisul::MontarCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    const QString produto = c.ResponEmissao == TZUDaResponEmissao::tbCliEmite ? QStringLiteral("2") : QStringLiteral("1");
    QString codigoCedente = c.CodigoCedente;
    // Drops the four agency digits in front. The agency has its own place in the key, and left
    // here it would take up part of the seven places of the code.
    if (LayoutVersaoArquivo > 102 && codigoCedente.size() == 13)
        codigoCedente = codigoCedente.mid(4, 9);
    // 1 + 1 + 4 + 7 + 8 + 2 makes 23 places; the two check digits over them complete the free
    // field of 25.
    const QString chave = produto + QLatin1Char('1') + esquerda(c.Agencia().trimmed().left(4), 4)
        + esquerda(digitosDe(codigoCedente), 7) + esquerda(titulo.NossoNumero, 8) + QStringLiteral("40");
    const QString codigo = esquerda(QString::number(Numero), 3) + QLatin1Char('9') + CalcularFatorVencimento(titulo.Vencimento())
        + valorCodigoBarras(titulo) + chave + CalculaDigitosChaveASBACE(chave);
    return conferirCodigoBarras(codigo.left(4) + CalcularDigitoCodigoBarras(codigo) + codigo.mid(4));
}

TZUDaTipoOcorrencia TZUDaBanrisul::CodOcorrenciaToTipo(int codOcorrencia) const
{
    // The explicit span gives both branches one type, as the two arrays differ in length. The
    // layout asked for is that of the remittance, also while a return file is read, so it must be
    // set to match the file.
    return tipoRetorno(layoutRemessa() == TZUDaLayoutRemessa::c240 ? std::span<const CodigoTipo>(kTipo240) : kTipo400, kTipoComum,
                       codOcorrencia);
}

QString TZUDaBanrisul::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    const auto doLayout = layoutRemessa() == TZUDaLayoutRemessa::c240 ? std::span<const CodigoTipo>(kCod240) : kTipo400;
    return esquerda(QString::number(codigoDoTipo(doLayout, kCodComum, tipo)), 2);
}

TZUDaTipoOcorrencia TZUDaBanrisul::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessa, codOcorrencia);
}

// The layout counts twice, for the code and for the text: toRetornoBaixaPorProtesto goes through
// 25 to "25–Protestado e Baixado" in 240, and through 40 to "40-Baixa de Títulos Protestados" in
// 400.
QString TZUDaBanrisul::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    const int codigo = TipoOcorrenciaToCod(tipo).toInt();
    const bool c240 = layoutRemessa() == TZUDaLayoutRemessa::c240;
    if (const char* t = c240 ? textoDe(kTexto240, codigo) : textoDe(kTexto400, codigo))
        return QString::fromUtf8(t);
    return c240 ? QString() : QStringLiteral("Outras ocorrências");
}

} // namespace kiv::finance::boleto

namespace kiv::finance::boleto {

// The type picks the table and the reason the row. A reason without a text still shows its number:
// 03 under a rejection gives "03 - Outros Motivos", and letters not handled for the type give 00.
QString TZUDaBanrisul::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const
{
    bool ok = false;
    int numero = codMotivo.trimmed().toInt(&ok);
    if (!ok)
        numero = 0;
    // Letters were turned into 0 above, so ok is tested as well: a reason that is no number must
    // not pick up a text.
    const auto texto = [&](std::span<const Texto> tabela) -> QString {
        const char* t = textoDe(tabela, numero);
        return t && ok ? QString::fromUtf8(t) : QString();
    };
    QString r;
    switch (tipo) {
    case O::toRetornoAlteracaoDadosRejeitados:
    case O::toRetornoInstrucaoRejeitada:
    case O::toRetornoRegistroRecusado: r = texto(kMotivosRejeicao); break;
    case O::toRetornoBaixado:
        // AA fails the conversion to a number, so it is compared as text before the table is
        // tried. The argument is not trimmed for this; LerRetorno240 passes it trimmed.
        r = codMotivo == QLatin1String("AA") ? QStringLiteral("Baixa por pagamento") : texto(kMotivosBaixa);
        break;
    case O::toRetornoDebitoTarifas:
        r = codMotivo == QLatin1String("AA") ? QStringLiteral("Tarifa de formulário Pré-Impresso") : texto(kMotivosTarifas);
        break;
    case O::toRetornoLiquidado:
    case O::toRetornoLiquidadoAposBaixaOuNaoRegistro: r = texto(kMotivosLiquidacao); break;
    case O::toRetornoRegistroConfirmado:
        if (codMotivo == QLatin1String("A4"))
            r = QStringLiteral("Sacado DDA");
        break;
    case O::toRetornoTituloEmSer: r = texto(kMotivosEmSer); break;
    default: break;
    }
    return r.isEmpty() ? esquerda(QString::number(numero), 2) + QStringLiteral(" - Outros Motivos") : r;
}

} // namespace kiv::finance::boleto
