// Banco Safra CNAB 400: header, detail, trailer and the return reader.

#include "TZUDaBancoSafra.h"

#include "TipoDocumentoCnab_p.h"

#include "LayoutBradesco.h"
#include "LayoutSafra400_p.h"
#include "ValoresRetorno400_p.h"

#include "finance/boleto/CamposCnab_p.h"
#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using platform::Decimal;

// Only the agency and account, columns 27 to 40, are set here; the pieces before and after them
// come from the shared Safra layout. juntarCampos needs the pieces in column order.
constexpr auto kHeader = juntarCampos(safra::kHeaderInicio400,
                                      std::array{
                                          CnabField{27, 5, F::Numeric, "Agencia"},
                                          CnabField{32, 9, F::ZeroText, "Conta"},
                                      },
                                      safra::kHeaderFim400);
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// Own fields alternate with shared Safra pieces, and each piece must start where the one before it
// ends. The own fields stop at 147, 218, 334 and 388, so widening one of them collides with the
// shared piece that follows. AbatimentoOuMulta is a single field of 13 columns with two possible
// contents, chosen in GerarRegistroTransacao400.
constexpr auto kDetalhe = juntarCampos(
    safra::kInicio400,
    std::array{
        CnabField{18, 5, F::Numeric, "Agencia"},
        CnabField{23, 9, F::ZeroText, "Conta"},
        CnabField{32, 6, F::AlphaConst, ""},
        CnabField{38, 25, F::Alpha, "SeuNumero"},
        CnabField{63, 9, F::Numeric, "NossoNumero"},
        CnabField{72, 14, F::AlphaConst, ""},
        CnabField{86, 6, F::Alpha, "DataMora"},
        CnabField{92, 10, F::AlphaConst, ""},
        CnabField{102, 3, F::NumericConst, "000"},
        CnabField{105, 1, F::AlphaConst, ""},
        CnabField{106, 2, F::Numeric, "Instrucao3"},
        CnabField{108, 1, F::Alpha, "Carteira"},
        CnabField{109, 2, F::Numeric, "Ocorrencia"},
        CnabField{111, 10, F::Alpha, "NumeroDocumento"},
        CnabField{121, 6, F::Numeric, "Vencimento"},
        CnabField{127, 13, F::Numeric, "Valor"},
        CnabField{140, 8, F::NumericConst, "42200000"},
    },
    safra::kTitulo400,
    std::array{
        CnabField{193, 13, F::Numeric, "IOF"},
        CnabField{206, 13, F::Numeric, "AbatimentoOuMulta"},
    },
    safra::kSacado400, std::array{CnabField{327, 8, F::Alpha, "CEP"}}, safra::kCidade400,
    std::array{
        CnabField{382, 3, F::Numeric, "DiasBaixa"},
        CnabField{385, 3, F::AlphaConst, ""},
        CnabField{388, 1, F::Numeric, "TipoDesconto"},
    },
    safra::kFim400);
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

// These codes differ from those of the 240 layout: DS is 09 here and 04 there, NP is 02 here and
// 12 there. The tables cannot be merged, and this one does not list the bank's numbers as input.
QString especie400(const QString& e)
{
    static constexpr cnab::EspecieCodigo kEspecies[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "09"}};
    return cnab::codigoDaEspecie(kEspecies, e);
}

// Discount kinds without a code in this layout, including no discount, give 0.
QString tipoDesconto(TZUDaTipoDesconto t)
{
    using D = TZUDaTipoDesconto;
    switch (t) {
    case D::tdValorFixoAteDataInformada: return QStringLiteral("1");
    case D::tdPercentualAteDataInformada: return QStringLiteral("2");
    case D::tdValorAntecipacaoDiaCorrido: return QStringLiteral("3");
    case D::tdPercentualSobreValorNominalDiaCorrido: return QStringLiteral("5");
    default: return QStringLiteral("0");
    }
}

// The return detail's order: the number first, the reason after the occurrence's date, the costs
// before the amounts received, and no credit date where it is "00".
using P = layoutbradesco::Passo400;
constexpr P kPassosRetorno[] = {{P::NossoNumero}, {P::Ocorrencia},     {P::DataOcorrencia},
                                {P::Motivos},     {P::Vencimento},     {P::ValorDocumento},
                                {P::Valores, cnab400::kValoresDetalhe}, {P::DataCreditoSeInformada}};

} // namespace

// Starts a file: keeps its number for the details and the trailer, and clears the count and the
// sum. It must come before the first detail, or the titles of an earlier file would be added to
// this one's trailer.
void TZUDaBancoSafra::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("header 400 Safra"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    m_numeroRemessa = numeroRemessa;
    m_quantidade400 = 0;
    m_total400 = Decimal(0);
    remessa << layoutbradesco::cabecalho400(registro, b, numeroRemessa,
                                            {{QStringLiteral("Agencia"), agencia5()}, {QStringLiteral("Conta"), contaEDigito()}});
}

// Builds one detail from three sources: the codes worked out first, the values particular to this
// layout, and those shared by the Safra layouts. It then appends the record and adds the title to
// the totals that the trailer will write.
void TZUDaBancoSafra::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("detalhe 400 Safra"), kDetalhe, 400);
    const QString codigo = CodigoRemessa400(t.OcorrenciaOriginal.Tipo);
    // Text that is not a number counts as 0. A value above 0 also forces the second instruction to
    // 10 further down, in place of the title's own Instrucao2.
    const qlonglong instrucao3 = platform::longOrZero(t.Instrucao3);
    // A fine is sent only on an entry, code 01, with a positive percentage and with 16 as the
    // first or second instruction. If one of these is missing, the shared columns carry the
    // rebate.
    const bool multa = codigo == QLatin1String("01") && t.PercentualMulta > 0
        && (t.Instrucao1.left(2) == QLatin1String("16") || t.Instrucao2.left(2) == QLatin1String("16"));
    // The fine fills the 13 columns exactly: 6 for the date, 4 for the percentage and 3 zeros. A
    // date of 5 March 2024 starts the field with 050324. When there is a fine, it takes the place
    // of the rebate.
    const QString abatimentoOuMulta =
        multa ? ddmmaa(t.DataMulta) + exato(escalado(t.PercentualMulta), 4, "Percentual de multa") + QStringLiteral("000")
              : centavos(t.ValorAbatimento);
    // Only a write-off date after the due date counts: due on 10 March with write-off on 25 March
    // gives 15, while the same day or an earlier one gives 0. Segment P of the 240 layout counts
    // the distance in both directions.
    const int diasBaixa = t.DataBaixa.isValid() && t.Vencimento().isValid() && t.DataBaixa > t.Vencimento()
        ? int(t.Vencimento().daysTo(t.DataBaixa))
        : 0;
    // Its own values in the order they are checked, so that the first fault found is the one told.
    CnabValues v{
        {QStringLiteral("Agencia"), agencia5()},
        {QStringLiteral("Conta"), contaEDigito()},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("NossoNumero"), exato(t.NossoNumero, 9, "Nosso número")},
        {QStringLiteral("DataMora"), t.DataMoraJuros.isValid() ? ddmmaa(t.DataMoraJuros) : QString()},
        {QStringLiteral("Instrucao3"), exato(QString::number(instrucao3), 2, "Instrução 3")},
        {QStringLiteral("Carteira"), t.Carteira.isEmpty() ? QString() : exato(t.Carteira, 1, "Carteira")},
        {QStringLiteral("Ocorrencia"), codigo},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Especie"), especie400(t.EspecieDoc)},
        {QStringLiteral("Instrucao1"), exato(t.Instrucao1.trimmed(), 2, "Instrução 1")},
        {QStringLiteral("Instrucao2"), instrucao3 > 0 ? QStringLiteral("10") : exato(t.Instrucao2.trimmed(), 2, "Instrução 2")},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("AbatimentoOuMulta"), abatimentoOuMulta},
        {QStringLiteral("CEP"), t.Sacado.CEP},
        {QStringLiteral("DiasBaixa"), QString::number(diasBaixa)},
        {QStringLiteral("TipoDesconto"), tipoDesconto(t.TipoDesconto)},
    };
    // Called after the values above, so their checks run first, and before the append, so remessa
    // still ends with the previous record at this point.
    v.insert(safra::valoresDetalhe400(cedente(), t, m_numeroRemessa, remessa));
    // Upper case like the header and the trailer: the bank reads the records in capitals.
    remessa << maiusculasAscii(registro.write(v));
    // Counted only once the record is in the list, so a title that throws while being written
    // leaves the trailer's count and sum untouched.
    ++m_quantidade400;
    m_total400 = m_total400 + t.ValorDocumento();
}

// Writes the count and sum gathered since the header, so it has to follow the last detail of the
// same file.
void TZUDaBancoSafra::GerarRegistroTrailler400(QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("trailer 400 Safra"), safra::kTrailer400, 400);
    safra::trailer400(registro, m_quantidade400, m_total400, m_numeroRemessa, remessa);
}

// Takes the beneficiary from the first detail, then reads the details with the shared Bradesco
// reader, which is set up through detalhe with Safra's columns, its order of steps and its
// treatment of refusal reasons.
void TZUDaBancoSafra::LerRetorno400(const QStringList& retorno)
{
    TZUDaBoleto& b = boleto();
    // The agency and account stand in the first detail.
    const safra::Abertura400 abertura{Numero, "%1não é um arquivo de retorno do %2", true, "Código da Empresa do arquivo inválido"};
    safra::abrirRetorno400(*this, b, retorno, abertura, [&](const QString&, const QString& primeiro) {
        layoutbradesco::CedenteLido lido;
        // Any type other than 1, unreadable text included, is taken as a company.
        lido.tipo = platform::longOrZero(primeiro.mid(1, 2)) == 1 ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
        lido.cnpjcpf = primeiro.mid(3, 14);
        lido.documentoRecusadoFica = true;
        // Offsets for mid count from 0, so 17 is column 18, where the sent detail also has its
        // agency. The agency's digit is the last of these five columns, and the account's digit
        // stands right after the TamanhoConta columns of the account.
        lido.agencia = primeiro.mid(17, 5).trimmed();
        lido.agenciaDigito = primeiro.mid(21, 1).trimmed();
        lido.conta = primeiro.mid(22, TamanhoConta).trimmed();
        lido.contaDigito = primeiro.mid(22 + TamanhoConta, 1);
        return lido;
    });

    // Here the starts count from 1, unlike the offsets above, and match NossoNumero and Carteira
    // in kDetalhe.
    layoutbradesco::Detalhe400 detalhe{.inicioNossoNumero = 63, .tamanhoNossoNumero = 9, .inicioCarteira = 108, .tamanhoCarteira = 1};
    detalhe.passos = kPassosRetorno;
    detalhe.inicioEspecie = 174;
    // Only a refused entry carries a reason, kept even when it is 000.
    detalhe.motivos = [&](const QString& linha, int numeroLinha, int ocorrencia, TZUDaTitulo& t) {
        if (ocorrencia != 3)
            return;
        const CnabValues v = layoutbradesco::camposDe(linha, {{"Motivo", 105, 3}});
        // An unreadable reason becomes 0 for the description, and the reader is given ErrosRetorno
        // for reporting it. The list of codes gets the raw three characters instead, and both
        // lists grow together, so a code and its description share an index.
        const int motivo = int(LeitorCamposCnab(v, numeroLinha, b.ErrosRetorno).inteiro("Motivo").value_or(0));
        t.MotivoRejeicaoComando << linha.mid(104, 3);
        t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia::toRetornoRegistroRecusado, motivo);
    };
    layoutbradesco::lerDetalhes400(*this, b, retorno, detalhe);
}

} // namespace kiv::finance::boleto
