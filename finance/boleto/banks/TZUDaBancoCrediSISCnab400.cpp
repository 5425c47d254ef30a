// CrediSIS CNAB 400: header, detail ("1" or "7") with its fine record, and the two readers. The
// trailer is the generic one.

#include "TZUDaBancoCrediSIS.h"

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

// Each entry gives a start position counted from 1, a width, a fill, and either a constant or the
// key its value is looked up by. The starts have to follow on: 41 plus 6 is 47, 47 plus 30 is 77.
// The agreement has two slots, 41-46 for the short form and 130-136 for the long one, and the
// header writer puts the real number in just one of them.
constexpr auto kHeader = layoutconvenio::header400(
    std::array{
        CnabField{41, 6, F::Numeric, "ConvenioCurto"},
        CnabField{47, 30, F::Alpha, "Nome"},
        CnabField{77, 3, F::NumericConst, "097"},
        CnabField{80, 15, F::AlphaConst, "097CENTRALCRED"},
    },
    CnabField{130, 7, F::Alpha, "ConvenioLongo"});
// Evaluated while compiling, so a layout that checkCnabLayout does not accept stops the build
// instead of reaching a remittance.
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// 102-218 of both details: the title.
constexpr std::array kTitulo{
    CnabField{102, 5, F::Alpha, "TipoCobranca"},
    CnabField{107, 2, F::Numeric, "Carteira"},
    CnabField{109, 2, F::Numeric, "Movimento"},
    CnabField{111, 10, F::Alpha, "NumeroDocumento"},
    CnabField{121, 6, F::Numeric, "Vencimento"},
    CnabField{127, 13, F::Numeric, "Valor"},
    CnabField{140, 7, F::NumericConst, "0010000"},
    CnabField{147, 1, F::AlphaConst, ""},
    CnabField{148, 2, F::ZeroText, "Especie"},
    CnabField{150, 1, F::Alpha, "Aceite"},
    CnabField{151, 6, F::Numeric, "DataDocumento"},
    CnabField{157, 4, F::Numeric, "Instrucoes"},
    CnabField{161, 13, F::Numeric, "Mora"},
    CnabField{174, 6, F::Numeric, "DataDesconto"},
    CnabField{180, 13, F::Numeric, "Desconto"},
    CnabField{193, 13, F::Numeric, "IOF"},
    CnabField{206, 13, F::Numeric, "Abatimento"},
};

// The first 31 positions and 102-400 are the same in both details; 32-101 differ.
constexpr auto kDetalhe7 = layoutconvenio::detalhe400("7", layoutconvenio::meio7(F::BlankPadded, "Modalidade"), kTitulo);
static_assert(checkCnabLayout(kDetalhe7, 400).check == CnabLayoutCheck::Ok);

// The middle block has to cover 32-101 exactly, because kTitulo takes over at 102. The widths 6,
// 25, 11, 1, 4, 7, 3 and 13 add up to 70, and the last field, 89 plus 13, ends right at that
// border. Widening one field means shifting every start after it.
constexpr auto kDetalhe1 = layoutconvenio::detalhe400("1",
                                                     std::array{
                                                         CnabField{32, 6, F::BlankPadded, "Convenio"},
                                                         CnabField{38, 25, F::Alpha, "SeuNumero"},
                                                         CnabField{63, 11, F::BlankPadded, "NossoNumero"},
                                                         CnabField{74, 1, F::Alpha, "Digito"},
                                                         CnabField{75, 4, F::NumericConst, "0000"},
                                                         CnabField{79, 7, F::AlphaConst, ""},
                                                         CnabField{86, 3, F::Numeric, "Modalidade"},
                                                         CnabField{89, 13, F::NumericConst, "0000000000000"},
                                                     },
                                                     kTitulo);
static_assert(checkCnabLayout(kDetalhe1, 400).check == CnabLayoutCheck::Ok);

// Only the opening constant and the code are laid out here. "Data" is the key under which multa400
// expects the date, so it must match the key used when the record is written, as "Multa" and
// "Sequencial" must.
constexpr auto kMulta = layoutconvenio::multa400(
    std::array{
        CnabField{1, 3, F::NumericConst, "599"},
        CnabField{4, 1, F::Numeric, "Codigo"},
    },
    "Data");
static_assert(checkCnabLayout(kMulta, 400).check == CnabLayoutCheck::Ok);

// Turns the title's document kind into the two-digit code for positions 148-149, for example "DMI"
// into "03". A new kind needs a row in this table; what comes back for a kind without one is
// decided by codigoDaEspecie.
QString especie(const QString& e)
{
    static constexpr cnab::EspecieCodigo kEspecies[] = {{"DMI", "03"}, {"DSI", "05"}, {"NP", "12"}, {"RC", "17"}, {"ME", "21"}, {"NF", "23"}};
    return cnab::codigoDaEspecie(kEspecies, e, cnab::Sigla::Aparada, {.recusaLonga = false});
}

} // namespace

// The agreement goes to one slot only. A long one is written at 130 with width 7 and the short
// slot gets "0"; a short one is written at 41 and the long slot stays empty. Agency and account
// are cut from the left, keeping their last 4 and 8 characters.
void TZUDaBancoCredisis::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("header 400 CrediSIS"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    const bool longo = convenioLongo();
    remessa << layoutbradesco::cabecalho400(registro, b, numeroRemessa,
                                            {
                                                {QStringLiteral("Agencia"), exato(ultimos(c.Agencia(), 4), 4, "Agência")},
                                                {QStringLiteral("AgenciaDigito"), c.AgenciaDigito.left(1)},
                                                {QStringLiteral("Conta"), ultimos(c.Conta(), 8)},
                                                {QStringLiteral("ContaDigito"), c.ContaDigito.left(1)},
                                                {QStringLiteral("ConvenioCurto"), longo ? QStringLiteral("0") : c.Convenio.trimmed()},
                                                {QStringLiteral("ConvenioLongo"), longo ? exato(c.Convenio.trimmed(), 7, "Convênio") : QString()},
                                            });
}

// Appends two records per title, the detail and then its fine. Their sequence numbers come from
// the size of the list, so remessa must hold exactly one entry per record already written. With
// only the header in it, the detail gets 2 and the fine 3.
void TZUDaBancoCredisis::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord detalhe7(QStringLiteral("detalhe 7 400 CrediSIS"), kDetalhe7, 400);
    static const CnabRecord detalhe1(QStringLiteral("detalhe 1 400 CrediSIS"), kDetalhe1, 400);
    static const CnabRecord multa(QStringLiteral("multa 400 CrediSIS"), kMulta, 400);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const bool longo = convenioLongo();
    bool ok = false;
    // Spaces around the wallet are tolerated, but empty or non-numeric text throws before anything
    // is appended. The number itself is needed for the comparisons below and for tipoCobranca.
    const int carteira = t.Carteira.trimmed().toInt(&ok);
    if (!ok)
        throw EZUDaBoleto(QStringLiteral("Carteira \"%1\" não é um número").arg(t.Carteira));
    // Wallets the bank numbers itself.
    const bool bancoNumera = carteira == 11 || carteira == 31 || carteira == 51
        || ((carteira == 12 || carteira == 15 || carteira == 17) && c.ResponEmissao != TZUDaResponEmissao::tbCliEmite);
    // When the bank assigns the number, neither the number nor its digit is calculated, and zeros
    // are sent further down. Wallet 17 falls here unless the issuer is tbCliEmite; wallet 11 does
    // so regardless of the issuer.
    const QString nossoNumero = bancoNumera ? QString() : MontarNossoNumeroComConvenio(t);
    const QString digito = bancoNumera ? QString() : CalcularDigitoVerificador(t);
    // The instruction is worked out here; the title keeps its own.
    const QString instrucao2 = exato(t.Instrucao2.trimmed(), 2, "Instrução 2");
    // The field is four positions wide and holds two instructions of two digits. "07" is the first
    // half unless a protest date later than the due date replaces it.
    QString instrucoes = QStringLiteral("07") + instrucao2;
    QString dias;
    if (t.DataProtesto().isValid() && t.Vencimento().isValid() && t.DataProtesto() > t.Vencimento()) {
        const qint64 d = t.Vencimento().daysTo(t.DataProtesto());
        // Three to five days have codes of their own: a protest 4 days after the due date gives
        // "04" and leaves dias empty. Any other distance gives "06" and needs the count sent
        // separately, so 10 days gives "06" with dias "10".
        const QString codigoDias = d >= 3 && d <= 5 ? QStringLiteral("0%1").arg(d) : QStringLiteral("06");
        instrucoes = codigoDias + instrucao2;
        if (codigoDias == QLatin1String("06"))
            dias = exato(QString::number(d), 2, "Dias de protesto");
    }
    // Three outcomes: zeros when there is no discount, the real date when there is one with a
    // usable date, and "777777" when there is a discount but its date is invalid or not after 1
    // January 2000.
    QString dataDesconto = QStringLiteral("000000");
    if (t.ValorDesconto > platform::Decimal(0))
        dataDesconto = t.DataDesconto.isValid() && t.DataDesconto > QDate(2000, 1, 1) ? ddmmaa(t.DataDesconto) : QStringLiteral("777777");
    // Taken before the detail is appended, since both sequence numbers are counted from it.
    const int antes = int(remessa.size());
    CnabValues v = layoutconvenio::valoresDetalhe400(c, t, dias, antes + 1);
    v.insert({
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("AgenciaDigito"), c.AgenciaDigito.left(1)},
        {QStringLiteral("Conta"), ultimos(c.Conta(), 8)},
        {QStringLiteral("ContaDigito"), c.ContaDigito.left(1)},
        {QStringLiteral("Convenio"), c.Convenio.trimmed()},
        {QStringLiteral("Modalidade"), c.Modalidade.trimmed()},
        {QStringLiteral("TipoCobranca"), layoutconvenio::tipoCobranca(carteira, c.CaracTitulo)},
        {QStringLiteral("Movimento"), CodigoRemessa(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("Especie"), especie(t.EspecieDoc)},
        {QStringLiteral("Instrucoes"), instrucoes},
        {QStringLiteral("DataDesconto"), dataDesconto},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Endereco"), s.Logradouro.trimmed() + QStringLiteral(", ") + s.Numero.trimmed() + QStringLiteral(", ") + s.Complemento.trimmed()},
    });
    // The agreement's length picks the record: detail "7" with a 17-digit number, or detail "1"
    // with 11 positions and a separate check digit.
    if (longo) {
        v.insert(QStringLiteral("NossoNumero"), bancoNumera ? QStringLiteral("0") : exato(nossoNumero, 17, "Nosso número"));
        remessa << maiusculasAscii(detalhe7.write(v));
    } else {
        // NossoNumero is blank-padded in this layout, so the zeros are spelled out to the full 11
        // positions; a lone "0" would not fill the field with zeros.
        v.insert(QStringLiteral("NossoNumero"), bancoNumera ? QString(11, QLatin1Char('0')) : nossoNumero);
        if (nossoNumero.size() > 11)
            throw EZUDaBoleto(QStringLiteral("Nosso número \"%1\" não cabe em 11 posições").arg(nossoNumero));
        v.insert(QStringLiteral("Digito"), digito);
        remessa << maiusculasAscii(detalhe1.write(v));
    }
    // The fine record is written even when there is no fine, with code "9" and a zero date, so
    // every title takes two sequence numbers.
    const bool comMulta = t.PercentualMulta > 0;
    remessa << multa.write({
        {QStringLiteral("Codigo"), comMulta ? QStringLiteral("2") : QStringLiteral("9")},
        {QStringLiteral("Data"), comMulta ? ddmmaa(t.DataMoraJuros) : QStringLiteral("000000")},
        {QStringLiteral("Multa"), escalado(t.PercentualMulta)},
        {QStringLiteral("Sequencial"), QString::number(antes + 2)},
    });
}

void TZUDaBancoCredisis::LerRetorno400(const QStringList& retorno)
{
    lerRetorno400(retorno, convenioLongo());
}

// Describes where this bank's return differs and leaves the walk through the lines to the shared
// reader. Positions in proprio count from 1, as in the layouts above.
void TZUDaBancoCredisis::lerRetorno400(const QStringList& retorno, bool longo)
{
    layoutconvenio::Retorno400 proprio;
    proprio.inicioCodigo = longo ? 150 : 41;
    proprio.tamanhoCodigo = longo ? 7 : 6;
    proprio.codigoEConvenio = true;
    proprio.tipos = longo ? "17" : "1";
    proprio.inicioSeuNumero = longo ? 39 : 38;
    proprio.inicioNossoNumero = longo ? 71 : 63;
    proprio.tamanhoNossoNumero = longo ? 10 : 11;
    proprio.inicioMotivo = longo ? 87 : 81;
    proprio.inicioRecebido = 254;
    // QString::mid counts from 0, so index 108 is position 109. Only the long form reads the code
    // from the line; the short form reuses the occurrence number.
    proprio.codigoLiquidacao = [longo](const QString& linha, int ocorrencia) {
        return longo ? linha.mid(108, 2) : QString::number(ocorrencia);
    };
    // The lambda is stored in proprio and also captures it by reference, so it may only be called
    // while this function is running. The wallet comes from index 106, the same 107-108 that
    // kTitulo uses.
    proprio.numeros = [&proprio, longo](const QString& linha, TZUDaTitulo& t) {
        // The numbers read are kept at the reader's width; the bank's own size stays as it is.
        t.setCarteira(linha.mid(106, 2));
        // The start is lowered by one to suit mid: in the short form, position 63 becomes index 62
        // and 11 characters are read.
        t.NossoNumero = esquerda(digitosDe(linha.mid(proprio.inicioNossoNumero - 1, proprio.tamanhoNossoNumero)), longo ? 20 : 11);
    };
    layoutconvenio::lerRetorno400(*this, boleto(), retorno, proprio);
}

} // namespace kiv::finance::boleto
