// Cresol SC/RS through Bradesco: digit, barcode, printed fields and code tables.

#include "TZUDaBancoCresolSCRS.h"

#include "LayoutBradesco.h"

#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <QStringList>

namespace kiv::finance::boleto {

namespace bradesco {
// Declared here by hand, so the signature has to stay the same as that of the definition; a change
// on one side shows up as a link error and not as a compile error in this file.
QString motivo(TZUDaTipoOcorrencia tipo, const QString& codigo);
} // namespace bradesco

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// Searched by type in CodigoRemessa. It is not the mirror of kRemessaLida: 20 stands only here,
// while 22, 68 and 69 stand only in the table for reading, so a row added to one table does not
// reach the other.
constexpr CodigoTipo kRemessaEscrita[] = {
    {2, O::toRemessaBaixar}, {3, O::toRemessaProtestoFinsFalimentares}, {4, O::toRemessaConcederAbatimento},
    {5, O::toRemessaCancelarAbatimento}, {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaAlterarControleParticipante},
    {8, O::toRemessaAlterarNumeroControle}, {9, O::toRemessaProtestar}, {10, O::toRemessaCancelarInstrucaoProtestoBaixa},
    {11, O::toRemessaCancelarInstrucaoProtesto}, {20, O::toRemessaAlterarValorTitulo}, {23, O::toRemessaTransferenciaCarteira},
    {24, O::toRemessaDevTransferenciaCarteira}, {31, O::toRemessaOutrasOcorrencias},
};
// Searched by number in CodOcorrenciaToTipoRemessa, when a remittance code has to be turned back
// into a type.
constexpr CodigoTipo kRemessaLida[] = {
    {2, O::toRemessaBaixar}, {3, O::toRemessaProtestoFinsFalimentares}, {4, O::toRemessaConcederAbatimento},
    {5, O::toRemessaCancelarAbatimento}, {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaAlterarControleParticipante},
    {8, O::toRemessaAlterarNumeroControle}, {9, O::toRemessaProtestar}, {10, O::toRemessaCancelarInstrucaoProtestoBaixa},
    {11, O::toRemessaCancelarInstrucaoProtesto}, {22, O::toRemessaTransfCessaoCreditoIDProd10},
    {23, O::toRemessaTransferenciaCarteira}, {24, O::toRemessaDevTransferenciaCarteira}, {31, O::toRemessaOutrasOcorrencias},
    {68, O::toRemessaAcertarRateioCredito}, {69, O::toRemessaCancelarRateioCredito},
};

// Both ends are included and numbers below ten get a leading zero: faixa(8, 11) gives 08, 09, 10,
// 11. The zero matters because the codes are compared as text. If de is greater than ate the list
// is empty.
QStringList faixa(int de, int ate)
{
    QStringList l;
    for (int i = de; i <= ate; ++i)
        l << QString::number(i).rightJustified(2, QLatin1Char('0'));
    return l;
}

// Types that accept the same reason codes. naoIdentificados changes nothing for a listed code; it
// picks the wording used when the code is not in codigos.
struct Grupo {
    QList<O> tipos;
    QStringList codigos;
    bool naoIdentificados = false;
};

// The list is built on the first call and kept for the life of the program. grupoDe hands out
// pointers into it, so it must stay constant. A type stands in one group only; since the search
// stops at the first match, a second group with the same type would have no effect.
const QList<Grupo>& grupos()
{
    static const QList<Grupo> g = [] {
        const QStringList letrasA = {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("A4"), QStringLiteral("A5"),
                                     QStringLiteral("A6"), QStringLiteral("A7"), QStringLiteral("A8"), QStringLiteral("A9"), QStringLiteral("B1")};
        return QList<Grupo>{
            {{O::toRetornoAbatimentoCancelado}, {QStringLiteral("00")}},
            {{O::toRetornoAbatimentoConcedido}, {QStringLiteral("00")}},
            {{O::toRetornoAlteracaoDadosRejeitados, O::toRetornoAlteracaoOutrosDadosRejeitada, O::toRetornoComandoRecusado,
              O::toRetornoInstrucaoRejeitada, O::toRetornoRegistroConfirmado, O::toRetornoRegistroRecusado},
             letrasA + faixa(0, 99)},
            {{O::toRetornoBaixadoInstAgencia}, {QStringLiteral("00"), QStringLiteral("14"), QStringLiteral("15"), QStringLiteral("16"), QStringLiteral("20")}},
            {{O::toRetornoBaixadoViaArquivo, O::toRetornoLiquidado, O::toRetornoLiquidadoAposBaixaOuNaoRegistro}, faixa(0, 15) + faixa(30, 37)},
            {{O::toRetornoBaixaRejeitada},
             QStringList{QStringLiteral("00"), QStringLiteral("04"), QStringLiteral("07"), QStringLiteral("08"), QStringLiteral("10"), QStringLiteral("15"),
                         QStringLiteral("40"), QStringLiteral("42"), QStringLiteral("60"), QStringLiteral("77"), QStringLiteral("85")}},
            {{O::toRetornoDebitoTarifas}, faixa(1, 20)},
            {{O::toRetornoDesagendamentoDebitoAutomatico}, faixa(81, 84)},
            {{O::toRetornoEntradaEmCartorio},
             {QStringLiteral("G2"), QStringLiteral("G3"), QStringLiteral("G4"), QStringLiteral("G6"), QStringLiteral("G7")}},
            {{O::toRetornoEntradaRejeitaCEPIrregular}, {QStringLiteral("48")}},
            {{O::toRetornoLiquidadoEmCartorio}, {QStringLiteral("00")}},
            {{O::toRetornoOcorrenciasDoSacado}, {QStringLiteral("M2"), QStringLiteral("78"), QStringLiteral("116")}},
            {{O::toRetornoRecebimentoInstrucaoProtestar}, {QStringLiteral("A"), QStringLiteral("D")}},
            {{O::toRetornoRecebimentoInstrucaoSustarProtesto}, {QStringLiteral("00")}},
            {{O::toRetornoVencimentoAlterado}, {QStringLiteral("00")}},
            {{O::toRetornoEntradaNegativacaoRejeitada, O::toRetornoExclusaoNegativacaoRejeitada}, {QStringLiteral("S1")}, true},
            {{O::toRetornoExcusaoNegativacaoOutrosMotivos},
             {QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("N3"), QStringLiteral("N4"), QStringLiteral("N5")}},
            {{O::toRetornoOcorrenciaInfOutrosMotivos}, {QStringLiteral("N4"), QStringLiteral("N5")}},
        };
    }();
    return g;
}

// A text that takes the place of the Bradesco one. texto is decoded with fromUtf8, so the source
// has to stay in UTF-8.
struct Proprio {
    O tipo;
    const char* codigo;
    const char* texto;
};
// A row serves the whole group of its type, not just the type written in it: the 08 row of
// toRetornoRegistroConfirmado also answers for toRetornoComandoRecusado. The code must also be in
// the group's codigos, because that list is tested first and a row outside it would not be
// reached.
constexpr Proprio kProprios[] = {
    {O::toRetornoAbatimentoCancelado, "00", "00-Ocorrência aceita, abatimento cancelado"},
    {O::toRetornoRegistroConfirmado, "A1", "A1-Rejeição da alteração do número controle do participante"},
    {O::toRetornoRegistroConfirmado, "B1", "B1-Autoriza recebimento parcial"},
    {O::toRetornoRegistroConfirmado, "00", "00-Ocorrência aceita, entrada confirmada"},
    {O::toRetornoRegistroConfirmado, "08", "08-Nosso Número Inválido"},
    {O::toRetornoRegistroConfirmado, "19", "19-Título a Cargo de Bancos Correspondentes com Vencimento Inferior a XX Dias"},
    {O::toRetornoLiquidado, "00", "00-Ocorrência aceita, liquidação normal"},
    {O::toRetornoLiquidado, "37", "37-Liquidado por meio de Central de Atendimento (Telefone)"},
    {O::toRetornoBaixaRejeitada, "07", "07-Agencia\\Conta\\Digito invalidos"},
    {O::toRetornoDebitoTarifas, "20", "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
    {O::toRetornoDesagendamentoDebitoAutomatico, "84", "84-Cancelado pelo sacado e baixado, conforme negociação"},
    {O::toRetornoEntradaEmCartorio, "G2", "G2-Título aceito: sem a assinatura do sacado"},
    {O::toRetornoOcorrenciasDoSacado, "M2", "M2-Não reconhecimento da dívida pelo sacado"},
    {O::toRetornoOcorrenciasDoSacado, "116", "116-Sacado aceita/reconhece o faturamento"},
    {O::toRetornoRecebimentoInstrucaoProtestar, "A", "A-Aceito"},
    {O::toRetornoRecebimentoInstrucaoProtestar, "D", "D-Desprezado"},
    {O::toRetornoEntradaNegativacaoRejeitada, "S1", "S1 – Rejeitado pela empresa de negativação parceira."},
    {O::toRetornoExclusaoNegativacaoRejeitada, "S1", "S1 – Rejeitado pela empresa de negativação parceira."},
    {O::toRetornoExcusaoNegativacaoOutrosMotivos, "N1", "N1-Decurso de Prazo"},
};

// The same group of types shares its texts.
const Grupo* grupoDe(O tipo)
{
    // The loop runs over references, so the address returned is that of the element in the static
    // list and stays valid after the return. A type with no group gives nullptr, which the caller
    // has to test.
    for (const Grupo& g : grupos())
        if (g.tipos.contains(tipo))
            return &g;
    return nullptr;
}

} // namespace

TZUDaBancoCresolSCRS::TZUDaBancoCresolSCRS(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    // These members belong to the base class and are read by the shared code. Nome and Numero also
    // go into the CNAB 400 header as bank name and bank number. A derived class runs its own
    // constructor body after this one, so it can replace the values there.
    Digito = 2;
    Nome = QStringLiteral("Bradesco");
    Numero = 237;
    NumeroCorrespondente = 133;
    // The same eleven digits that the CNAB 400 detail reserves for the number in columns 71 to 81;
    // the two have to change together.
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 5;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
}

// Wallet and number are joined exactly as stored, with no zero filling here. Wallet 09 with number
// 123 is taken as 09123, which is not the same text as 0900000000123, so the title should already
// carry its number at full width. The result is text because the digit can be the letter P.
QString TZUDaBancoCresolSCRS::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    return layoutbradesco::digitoP(Modulo, titulo.Carteira + titulo.NossoNumero);
}

// The agency is passed as the text of a whole number, not as the stored string, while wallet,
// number and account go on as they are. The order of the four arguments fixes their order in the
// call, and since they are of the same kind the compiler would not notice a swap.
QString TZUDaBancoCresolSCRS::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    return layoutbradesco::campoLivre(platform::wholeNumberText(c.Agencia()), titulo.Carteira, titulo.NossoNumero, c.Conta());
}

// Wallet 09 and number 00000012345 print as 09/00000012345- followed by the digit. Nothing is
// padded, so the printed number is the same text the digit was taken over.
QString TZUDaBancoCresolSCRS::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return titulo.Carteira + QLatin1Char('/') + titulo.NossoNumero + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

// The agency is filled to four digits after its conversion to a number, so 123 prints as 0123.
// rightJustified does not cut here, so an agency of five digits is printed whole.
QString TZUDaBancoCresolSCRS::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    return platform::wholeNumberText(c.Agencia()).rightJustified(4, QLatin1Char('0')) + QLatin1Char('-') + c.AgenciaDigito + QLatin1Char('/')
        + c.Conta() + QLatin1Char('-') + c.ContaDigito;
}

// The layout is asked for on each call and selects the CNAB 240 or the CNAB 400 meaning of the
// number. The two methods below pass the same flag; if one of them differed, a code could be read
// under one layout and described under the other.
TZUDaTipoOcorrencia TZUDaBancoCresolSCRS::CodOcorrenciaToTipo(int codOcorrencia) const
{
    return layoutbradesco::tipoDoCodigo(layoutRemessa() == TZUDaLayoutRemessa::c240, codOcorrencia);
}

QString TZUDaBancoCresolSCRS::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    return layoutbradesco::codigoDoTipo(layoutRemessa() == TZUDaLayoutRemessa::c240, tipo);
}

QString TZUDaBancoCresolSCRS::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    return layoutbradesco::descricaoDoTipo(layoutRemessa() == TZUDaLayoutRemessa::c240, tipo);
}

// Brings the code to the form used in the tables, then looks in three places: the texts of
// kProprios, the Bradesco texts, and a general phrase. For toRetornoLiquidado, 37 finds its own
// text, 5 becomes 05 and goes on to Bradesco, and 99 is outside the group and ends as 99 - Outros
// Motivos.
QString TZUDaBancoCresolSCRS::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const
{
    // Letters are codes as written; a number is its value in two digits (5 and 05 alike).
    const QString lido = codMotivo.trimmed();
    // The flag is what tells a number from a letter code: toInt also returns 0 on failure, so
    // without it A1 would turn into 00.
    bool numero = false;
    const int n = lido.toInt(&numero);
    const QString codigo = numero ? QString::number(n).rightJustified(2, QLatin1Char('0')) : lido;
    const Grupo* g = grupoDe(tipo);
    if (g && g->codigos.contains(codigo)) {
        // Both conditions are needed, because one code has several meanings: 00 is a cancelled
        // abatement, a confirmed entry or a normal settlement, depending on the group.
        for (const Proprio& p : kProprios)
            if (codigo == QLatin1String(p.codigo) && g->tipos.contains(p.tipo))
                return QString::fromUtf8(p.texto);
        const QString deBradesco = bradesco::motivo(tipo, codigo);
        // A Bradesco answer with this ending is its general phrase and not a real text. The code
        // is known to be valid for the group by now, so it is shown as a plain reason instead, for
        // example 05-Motivo 05. The test depends on the exact ending, spaces included.
        if (!deBradesco.endsWith(QLatin1String(" - Outros Motivos")))
            return deBradesco;
        return codigo + QStringLiteral("-Motivo ") + codigo;
    }
    // Reached when the type has no group or the code is not in it. S2 for
    // toRetornoEntradaNegativacaoRejeitada gives Motivos não identificados, because that group
    // sets the flag; a group without it gives Outros Motivos.
    const bool naoIdentificados = !g || g->naoIdentificados;
    return esquerda(codigo, 2) + (naoIdentificados ? QStringLiteral(" - Motivos não identificados") : QStringLiteral(" - Outros Motivos"));
}

// Uses the table for reading, so 22, 68 and 69 are recognised here although CodigoRemessa does not
// write them.
TZUDaTipoOcorrencia TZUDaBancoCresolSCRS::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessaLida, codOcorrencia);
}

QString TZUDaBancoCresolSCRS::CodigoRemessa(TZUDaTipoOcorrencia tipo) const
{
    // A type with no row is sent as 1 and is not refused. A new kind of instruction therefore
    // needs its row in kRemessaEscrita, or it would go out under code 1 without an error.
    const CodigoTipo* e = porTipo(kRemessaEscrita, tipo);
    return esquerda(QString::number(e ? e->codigo : 1), 2);
}

// Throws instead of returning an empty record, so a CNAB 240 remittance stops with a message.
// TZUDaBancoCresol, which does have that layout, overrides this method.
QString TZUDaBancoCresolSCRS::GerarRegistroTransacao240(const TZUDaTitulo&)
{
    throw EZUDaBoleto(QStringLiteral("CNAB 240 não implementado para esse Banco!"));
}

} // namespace kiv::finance::boleto
