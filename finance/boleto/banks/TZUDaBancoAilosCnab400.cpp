// Ailos CNAB 400: header, detail of type 7 with its fine record of type 5, and the return reader.
// The trailer is the generic one.

#include "TZUDaBancoAilos.h"

#include "TipoDocumentoCnab_p.h"

#include "LayoutBradesco.h"
#include "LayoutConvenio400_p.h"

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

// Fills 400-character records by field name: the constexpr layouts fix where each field sits, and
// the writers hand over a map whose keys must match the names used there. A field is given as
// one-based start column, width, fill and either a name or a constant. The shared layoutconvenio
// helpers supply the remaining columns, so some keys passed below, such as Agencia, appear in no
// array here. Records are numbered from the length of the outgoing list, so the header has to go
// in first and each entry has to be exactly one record. Reading goes the other way, through small
// extractors handed to the shared reader.
constexpr auto kHeader = layoutconvenio::header400(
    std::array{
        CnabField{41, 6, F::NumericConst, "000000"},
        CnabField{47, 30, F::Alpha, "Nome"},
        CnabField{77, 18, F::AlphaConst, "085AILOS"},
    },
    CnabField{130, 7, F::Numeric, "Convenio"});
// Stops the build, not the run, when an edited column or width no longer passes the layout check
// at 400 characters.
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// These columns run without a gap from 102 to 218: each start is the previous start plus its
// width, as in 127 + 13 = 140. Widening one field means moving every later one.
constexpr auto kDetalhe = layoutconvenio::detalhe400("7", layoutconvenio::meio7(F::Numeric, "Variacao"),
                                                    std::array{
                                                        CnabField{102, 5, F::Alpha, "TipoCarteira"},
                                                        CnabField{107, 2, F::Numeric, "Carteira"},
                                                        CnabField{109, 2, F::Numeric, "Ocorrencia"},
                                                        CnabField{111, 10, F::Alpha, "NumeroDocumento"},
                                                        CnabField{121, 6, F::Numeric, "Vencimento"},
                                                        CnabField{127, 13, F::Numeric, "Valor"},
                                                        CnabField{140, 7, F::NumericConst, "0850000"},
                                                        CnabField{147, 1, F::AlphaConst, ""},
                                                        CnabField{148, 2, F::Numeric, "Especie"},
                                                        CnabField{150, 1, F::Alpha, "Aceite"},
                                                        CnabField{151, 6, F::Numeric, "DataDocumento"},
                                                        CnabField{157, 2, F::Numeric, "Instrucao"},
                                                        CnabField{159, 2, F::NumericConst, "00"},
                                                        CnabField{161, 13, F::Numeric, "Mora"},
                                                        CnabField{174, 6, F::NumericConst, "000000"},
                                                        CnabField{180, 13, F::Numeric, "Desconto"},
                                                        CnabField{193, 13, F::NumericConst, "0000000000000"},
                                                        CnabField{206, 13, F::Numeric, "Abatimento"},
                                                    });
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

// The first constant covers columns 1 to 4, so its leading 5 is the record type. DataMora is the
// name under which the writer must pass the date.
constexpr auto kMulta = layoutconvenio::multa400(std::array{CnabField{1, 4, F::NumericConst, "5992"}}, "DataMora");
static_assert(checkCnabLayout(kMulta, 400).check == CnabLayoutCheck::Ok);

// Gives the two-digit code for the Especie field, which is Numeric in this layout, so the letters
// of the title's kind can't be sent as they are.
QString especie(const QString& e)
{
    // These codes are this bank's own: RC is 05 here, while another bank's table may number it
    // differently. A kind outside the table takes 00.
    static constexpr cnab::EspecieCodigo kEspecies[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"LC", "08"}, {"DS", "12"}, {"ND", "13"}};
    return cnab::codigoDaEspecie(kEspecies, e, cnab::Sigla::Aparada, {.codigo = "00"});
}

} // namespace

// Appends one header to the list. Agency, account and agreement are first stripped to their
// digits, so punctuation typed by the user does not reach the Numeric fields.
void TZUDaBancoAilos::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("header 400 Ailos"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    remessa << layoutbradesco::cabecalho400(registro, b, numeroRemessa,
                                            {
                                                {QStringLiteral("Agencia"), platform::wholeNumberText(digitosDe(c.Agencia()))},
                                                {QStringLiteral("AgenciaDigito"), c.AgenciaDigito},
                                                {QStringLiteral("Conta"), platform::wholeNumberText(digitosDe(c.Conta()))},
                                                {QStringLiteral("ContaDigito"), c.ContaDigito},
                                                {QStringLiteral("Convenio"), platform::wholeNumberText(digitosDe(c.Convenio))},
                                            });
}

// Appends the detail and, when the title has a fine, the record that belongs right after it. The
// wallet is checked before anything is appended, so a bad one leaves the list as it was.
void TZUDaBancoAilos::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    // Both records are built on the first call and reused for later titles. They hold only the
    // layout; the values of a title travel in the map given to write.
    static const CnabRecord detalhe(QStringLiteral("detalhe 400 Ailos"), kDetalhe, 400);
    static const CnabRecord multa(QStringLiteral("multa 400 Ailos"), kMulta, 400);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    bool ok = false;
    // Surrounding spaces are accepted, so " 1 " reads as 1, but an empty or lettered wallet fails
    // the conversion and throws. The number is needed further down to choose TipoCarteira.
    const int carteira = t.Carteira.trimmed().toInt(&ok);
    if (!ok)
        throw EZUDaBoleto(QStringLiteral("Carteira \"%1\" não é um número").arg(t.Carteira));
    const QString codigo = CodigoRemessa(t.OcorrenciaOriginal.Tipo);
    // 00 with an empty dias is the result whenever neither case below applies.
    QString instrucao = QStringLiteral("00");
    QString dias;
    // A protest instruction needs one of these two occurrence codes, both dates valid, and a
    // protest date strictly after the due date. Due on the 10th with protest on the 15th gives 06
    // and 5 days; protest on the due date itself stays at 00.
    if ((codigo == QLatin1String("01") || codigo == QLatin1String("09")) && t.DataProtesto().isValid() && t.Vencimento().isValid()
        && t.DataProtesto() > t.Vencimento()) {
        instrucao = QStringLiteral("06");
        // The strict date comparison above guarantees that the count is at least 1. It is held to
        // a width of two characters.
        dias = exato(QString::number(t.Vencimento().daysTo(t.DataProtesto())), 2, "Dias de protesto");
    } else if (codigo == QLatin1String("02")) {
        instrucao = QStringLiteral("44");
    }
    // Taken before either record is appended, because both sequence numbers derive from it. With
    // only the header in the list it is 1, so the detail is number 2 and the fine record number 3.
    const int antes = int(remessa.size());
    CnabValues v = layoutconvenio::valoresDetalhe400(c, t, dias, antes + 1);
    // Adds the bank's own values to those shared by the layouts of this family. The agreement goes
    // as its bare digits here, whereas the header also passes them through wholeNumberText.
    v.insert({
        {QStringLiteral("Agencia"), platform::wholeNumberText(digitosDe(c.Agencia()))},
        {QStringLiteral("AgenciaDigito"), c.AgenciaDigito},
        {QStringLiteral("Conta"), platform::wholeNumberText(digitosDe(c.Conta()))},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("Convenio"), digitosDe(c.Convenio)},
        {QStringLiteral("NossoNumero"), FormatarNossoNumero(t)},
        {QStringLiteral("Variacao"), platform::wholeNumberText(c.Modalidade)},
        {QStringLiteral("TipoCarteira"), layoutconvenio::tipoCobranca(carteira, c.CaracTitulo)},
        {QStringLiteral("Ocorrencia"), codigo},
        {QStringLiteral("Especie"), especie(t.EspecieDoc)},
        {QStringLiteral("Instrucao"), instrucao},
        {QStringLiteral("Endereco"), s.Logradouro.trimmed() + QStringLiteral(", ") + s.Numero.trimmed()},
    });
    remessa << maiusculasAscii(detalhe.write(v));
    // Without a positive percentage no fine record exists, and the next title's detail takes the
    // number it would have had.
    if (t.PercentualMulta <= 0)
        return;
    // No mora date is written as zeros, never as a date of 1899.
    remessa << multa.write({
        {QStringLiteral("DataMora"), ddmmaa(t.DataMoraJuros)},
        {QStringLiteral("Multa"), escalado(t.PercentualMulta)},
        {QStringLiteral("Sequencial"), QString::number(antes + 2)},
    });
}

// Only the points where this bank differs are set here; the walk over the lines is left to the
// shared reader.
void TZUDaBancoAilos::LerRetorno400(const QStringList& retorno)
{
    layoutconvenio::Retorno400 proprio;
    // QString::mid counts from zero, so 108 is column 109, the place where the detail layout holds
    // Ocorrencia. The second argument is not needed.
    proprio.codigoLiquidacao = [](const QString& linha, int) { return linha.mid(108, 2); };
    // The number is read from columns 64 to 80 and kept as digits only. The wallet comes from
    // columns 107 and 108, as in the detail layout. A line that is too short yields shorter or
    // empty text, since mid does not fail past the end.
    proprio.numeros = [](const QString& linha, TZUDaTitulo& t) {
        t.setNossoNumero(digitosDe(linha.mid(63, 17)));
        t.setCarteira(linha.mid(106, 2));
    };
    layoutconvenio::lerRetorno400(*this, boleto(), retorno, proprio);
}

} // namespace kiv::finance::boleto
