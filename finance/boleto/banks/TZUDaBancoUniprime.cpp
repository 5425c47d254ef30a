// Uniprime: digit, barcode, printed fields and code tables.

#include "TZUDaBancoUniprime.h"

#include "LayoutBradesco.h"

#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// Read as they come; the writer has its own pairs (20 for a new value, no 22, 68 or 69).
constexpr CodigoTipo kRemessaLida[] = {
    {2, O::toRemessaBaixar}, {3, O::toRemessaProtestoFinsFalimentares}, {4, O::toRemessaConcederAbatimento},
    {5, O::toRemessaCancelarAbatimento}, {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaAlterarControleParticipante},
    {8, O::toRemessaAlterarNumeroControle}, {9, O::toRemessaProtestar}, {18, O::toRemessaCancelarInstrucaoProtestoBaixa},
    {19, O::toRemessaCancelarInstrucaoProtesto}, {22, O::toRemessaTransfCessaoCreditoIDProd10},
    {23, O::toRemessaTransferenciaCarteira}, {24, O::toRemessaDevTransferenciaCarteira}, {31, O::toRemessaOutrasOcorrencias},
    {68, O::toRemessaAcertarRateioCredito}, {69, O::toRemessaCancelarRateioCredito},
};
// Searched by kind when a remittance is written. Each kind stands here once, so the search has a
// single answer; a kind left out is sent as "01", so a new movement needs its line here as well as
// in the table for reading.
constexpr CodigoTipo kRemessaEscrita[] = {
    {2, O::toRemessaBaixar}, {3, O::toRemessaProtestoFinsFalimentares}, {4, O::toRemessaConcederAbatimento},
    {5, O::toRemessaCancelarAbatimento}, {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaAlterarControleParticipante},
    {8, O::toRemessaAlterarNumeroControle}, {9, O::toRemessaProtestar}, {18, O::toRemessaCancelarInstrucaoProtestoBaixa},
    {19, O::toRemessaCancelarInstrucaoProtesto}, {20, O::toRemessaAlterarValorTitulo},
    {23, O::toRemessaTransferenciaCarteira}, {24, O::toRemessaDevTransferenciaCarteira}, {31, O::toRemessaOutrasOcorrencias},
};

} // namespace

// The sizes describe the parts that make up the barcode's free field: 4 for the agency, 2 for the
// wallet, 11 for the number and 7 for the account, 24 places together.
TZUDaBancoUniprime::TZUDaBancoUniprime(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 10;
    Nome = QStringLiteral("Uniprime");
    Numero = 99;
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
}

QString TZUDaBancoUniprime::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    // Wallet and number are joined as they are held, with nothing padded here: wallet 09 and an
    // eleven-place number give thirteen characters, while wallet 9 would give the helper a
    // different text.
    return layoutbradesco::digitoP(Modulo, titulo.Carteira + titulo.NossoNumero);
}

QString TZUDaBancoUniprime::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    return layoutbradesco::campoLivre(c.Agencia(), titulo.Carteira, titulo.NossoNumero, c.Conta());
}

QString TZUDaBancoUniprime::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    // The digit is worked out anew from the same title, so the printed field follows any change to
    // the wallet or number: 09/00000000001- and then the digit.
    return titulo.Carteira + QLatin1Char('/') + titulo.NossoNumero + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoUniprime::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    // Prints agency and account as held, for example 1234-5/0001234-6. The title plays no part, so
    // every title of one beneficiary shows the same text.
    return c.Agencia() + QLatin1Char('-') + c.AgenciaDigito + QLatin1Char('/') + c.Conta() + QLatin1Char('-') + c.ContaDigito;
}

TZUDaTipoOcorrencia TZUDaBancoUniprime::CodOcorrenciaToTipo(int codOcorrencia) const
{
    // Any layout other than c240 is read with the 400 codes. The two methods below make the same
    // test, so code, kind and description come from one layout.
    return layoutbradesco::tipoDoCodigo(layoutRemessa() == TZUDaLayoutRemessa::c240, codOcorrencia);
}

QString TZUDaBancoUniprime::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    return layoutbradesco::codigoDoTipo(layoutRemessa() == TZUDaLayoutRemessa::c240, tipo);
}

QString TZUDaBancoUniprime::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    return layoutbradesco::descricaoDoTipo(layoutRemessa() == TZUDaLayoutRemessa::c240, tipo);
}

QString TZUDaBancoUniprime::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    // The shared table with the bank's own words for four reasons.
    struct Proprio { O tipo; int codigo; const char* texto; };
    // A reason number has meaning only together with its kind: 13 under toRetornoDebitoTarifas has
    // its text here, while 13 under another kind goes on to the shared table.
    static constexpr Proprio kProprios[] = {
        {O::toRetornoBaixaRejeitada, 42, "42-Codigo para baixa/devolucao invalido"},
        {O::toRetornoComandoRecusado, 28, "28-Código de desconto inválido"},
        {O::toRetornoDebitoTarifas, 13, "13-Tarifa titulo pago no Uniprime"},
        {O::toRetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Uniprime"},
    };
    // Searched before the shared table, so the bank's wording wins where both have an entry.
    for (const Proprio& p : kProprios)
        if (p.tipo == tipo && p.codigo == codMotivo)
            return QString::fromUtf8(p.texto);
    return layoutbradesco::motivoDaTabelaComum(tipo, codMotivo);
}

TZUDaTipoOcorrencia TZUDaBancoUniprime::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    // Uses the table for reading, so 22, 68 and 69 are recognised although CodigoRemessa does not
    // write them.
    return tipoRemessa(kRemessaLida, codOcorrencia);
}

QString TZUDaBancoUniprime::CodigoRemessa(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = porTipo(kRemessaEscrita, tipo);
    // Filled to two places: 9 becomes "09" and 31 stays "31". A kind missing from the table
    // becomes "01".
    return esquerda(QString::number(e ? e->codigo : 1), 2);
}

} // namespace kiv::finance::boleto
