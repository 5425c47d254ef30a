/*
 * Builds Cresol's barcode free field and its CNAB 240 remittance, and leaves the reading of
 * returns to the generic reader. The header method returns the file header and the lot header as
 * one text, and each title then yields segments P and Q, with R added only for a further discount
 * or a fine. Constant tables fix where each value goes, and the methods supply the values by field
 * name. The constructor sets the bank number, sizes and layout versions used along the way.
 * Segments draw their numbers from one running counter of the lot, so titles have to be generated
 * in the order in which they are written.
 */
#include "TZUDaBancoCresol.h"

#include "TipoDocumentoCnab_p.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/Remessa240_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBanco.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "fiscal/base/TZUDaValidador.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using O = TZUDaTipoOcorrencia;
using platform::Decimal;

// The document takes 14 positions here and 15 in the lot header, so from Convenio to Nome each
// field starts one position earlier than its namesake there. The remittance number has 6 positions
// against 8 in the lot. The bank number 133 is written into the constants of these tables as well
// as set in the constructor, so both have to agree.
constexpr std::array kHeaderArquivo{
    CnabField{1, 8, F::NumericConst, "13300000"}, CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"}, CnabField{19, 14, F::ZeroText, "CNPJCPF"},
    CnabField{33, 20, F::ZeroText, "Convenio"}, CnabField{53, 5, F::Numeric, "Agencia"},
    CnabField{58, 1, F::ZeroText, "AgenciaDigito"}, CnabField{59, 12, F::ZeroText, "Conta"},
    CnabField{71, 1, F::ZeroText, "ContaDigito"}, CnabField{72, 1, F::BlankPadded, "DigitoAgenciaConta"},
    CnabField{73, 30, F::Alpha, "Nome"}, CnabField{103, 30, F::AlphaConst, "CRESOL CONFEDERAÇÃO"},
    CnabField{133, 10, F::AlphaConst, ""}, CnabField{143, 1, F::NumericConst, "1"},
    CnabField{144, 8, F::Numeric, "Data"}, CnabField{152, 6, F::Numeric, "Hora"},
    CnabField{158, 6, F::Numeric, "NumeroRemessa"}, CnabField{164, 3, F::Numeric, "Versao"},
    CnabField{167, 5, F::ZeroText, "Densidade"}, CnabField{172, 20, F::AlphaConst, ""},
    CnabField{192, 20, F::AlphaConst, "REMESSA-PRODUCAO"}, CnabField{212, 29, F::AlphaConst, ""},
};
// Checked while compiling: a table that does not check out for 240 positions stops the build.
static_assert(checkCnabLayout(kHeaderArquivo, 240).check == CnabLayoutCheck::Ok);

// The two blanks at the end of the first constant belong to it: "13300011R01" has 11 characters
// and the field 13. The agency is a zero-filled text field here and a numeric one in the file
// header, which is why the two get their values differently.
constexpr std::array kHeaderLote{
    CnabField{1, 13, F::AlphaConst, "13300011R01  "}, CnabField{14, 3, F::Numeric, "Versao"},
    CnabField{17, 1, F::AlphaConst, ""}, CnabField{18, 1, F::Numeric, "TipoInscricao"},
    CnabField{19, 15, F::ZeroText, "CNPJCPF"}, CnabField{34, 20, F::ZeroText, "Convenio"},
    CnabField{54, 5, F::ZeroText, "Agencia"}, CnabField{59, 1, F::ZeroText, "AgenciaDigito"},
    CnabField{60, 12, F::ZeroText, "Conta"}, CnabField{72, 1, F::ZeroText, "ContaDigito"},
    CnabField{73, 1, F::BlankPadded, "DigitoAgenciaConta"}, CnabField{74, 30, F::Alpha, "Nome"},
    CnabField{104, 80, F::AlphaConst, ""}, CnabField{184, 8, F::Numeric, "NumeroRemessa"},
    CnabField{192, 8, F::Numeric, "Data"}, CnabField{200, 8, F::NumericConst, "00000000"},
    CnabField{208, 33, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kHeaderLote, 240).check == CnabLayoutCheck::Ok);

// NossoNumero has 12 positions, room for the 11 of the number plus its check digit without the
// hyphen. The first discount is sent here; the second and third go in segment R.
constexpr std::array kSegmentoP{
    CnabField{1, 8, F::NumericConst, "13300013"}, CnabField{9, 5, F::Numeric, "Registro"},
    CnabField{14, 1, F::AlphaConst, "P"}, CnabField{15, 1, F::AlphaConst, ""}, CnabField{16, 2, F::Numeric, "Movimento"},
    CnabField{18, 5, F::Numeric, "Agencia"}, CnabField{23, 1, F::NumericConst, "0"}, CnabField{24, 12, F::Numeric, "Conta"},
    CnabField{36, 1, F::ZeroText, "ContaDigito"}, CnabField{37, 1, F::AlphaConst, ""},
    CnabField{38, 8, F::NumericConst, "00000000"}, CnabField{46, 12, F::ZeroText, "NossoNumero"},
    CnabField{58, 1, F::Alpha, "Carteira"}, CnabField{59, 2, F::NumericConst, "00"},
    CnabField{61, 1, F::Numeric, "Emissao"}, CnabField{62, 1, F::Numeric, "Distribuicao"},
    CnabField{63, 15, F::Alpha, "NumeroDocumento"}, CnabField{78, 8, F::Numeric, "Vencimento"},
    CnabField{86, 15, F::Numeric, "Valor"}, CnabField{101, 5, F::NumericConst, "00000"}, CnabField{106, 1, F::AlphaConst, ""},
    CnabField{107, 2, F::Alpha, "Especie"}, CnabField{109, 1, F::Alpha, "Aceite"},
    CnabField{110, 8, F::Numeric, "DataDocumento"}, CnabField{118, 1, F::ZeroText, "CodigoJuros"},
    CnabField{119, 8, F::Numeric, "DataJuros"}, CnabField{127, 15, F::Numeric, "Juros"},
    CnabField{142, 1, F::Numeric, "TipoDesconto"}, CnabField{143, 8, F::Numeric, "DataDesconto"},
    CnabField{151, 15, F::Numeric, "Desconto"}, CnabField{166, 15, F::Numeric, "IOF"},
    CnabField{181, 15, F::Numeric, "Abatimento"}, CnabField{196, 25, F::Alpha, "SeuNumero"},
    CnabField{221, 1, F::Numeric, "CodigoProtesto"}, CnabField{222, 2, F::Numeric, "DiasProtesto"},
    CnabField{224, 1, F::NumericConst, "0"}, CnabField{225, 3, F::AlphaConst, ""},
    CnabField{228, 13, F::NumericConst, "0900000000000"},
};
static_assert(checkCnabLayout(kSegmentoP, 240).check == CnabLayoutCheck::Ok);

// Made of three pieces: this bank's prefix, up to position 17, the payer fields shared with other
// banks, which have to carry on from 18, and a shared tail for a title without guarantor. No
// guarantor value is passed when the segment is written.
constexpr auto kSegmentoQ = cnab::juntarCampos(
    std::array{
        CnabField{1, 8, F::NumericConst, "13300013"},
        CnabField{9, 5, F::Numeric, "Registro"},
        CnabField{14, 1, F::AlphaConst, "Q"},
        CnabField{15, 1, F::AlphaConst, ""},
        CnabField{16, 2, F::Numeric, "Movimento"},
    },
    cnab240::sacadoSegmentoQ(),
    cnab240::kSemAvalistaSegmentoQ);
static_assert(checkCnabLayout(kSegmentoQ, 240).check == CnabLayoutCheck::Ok);

// Carries what segment P has no place for: the second and third discounts, each with type, date
// and amount, and the fine.
constexpr std::array kSegmentoR{
    CnabField{1, 8, F::NumericConst, "13300013"}, CnabField{9, 5, F::Numeric, "Registro"},
    CnabField{14, 1, F::AlphaConst, "R"}, CnabField{15, 1, F::AlphaConst, ""}, CnabField{16, 2, F::Numeric, "Movimento"},
    CnabField{18, 1, F::Numeric, "TipoDesconto2"}, CnabField{19, 8, F::Numeric, "DataDesconto2"},
    CnabField{27, 15, F::Numeric, "Desconto2"}, CnabField{42, 1, F::Numeric, "TipoDesconto3"},
    CnabField{43, 8, F::Numeric, "DataDesconto3"}, CnabField{51, 15, F::Numeric, "Desconto3"},
    CnabField{66, 1, F::Numeric, "CodigoMulta"}, CnabField{67, 8, F::Numeric, "DataMulta"},
    CnabField{75, 15, F::Numeric, "Multa"}, CnabField{90, 110, F::AlphaConst, ""},
    CnabField{200, 16, F::NumericConst, "0000000000000000"}, CnabField{216, 1, F::AlphaConst, ""},
    CnabField{217, 12, F::NumericConst, "000000000000"}, CnabField{229, 2, F::AlphaConst, ""},
    CnabField{231, 1, F::NumericConst, "0"}, CnabField{232, 9, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoR, 240).check == CnabLayoutCheck::Ok);

// Gives the movement code repeated in each segment of a title. An occurrence without a case of its
// own goes out as "01", so a new kind of instruction needs its case here or it is sent under that
// code.
QString movimento(TZUDaTipoOcorrencia tipo)
{
    switch (tipo) {
    case O::toRemessaBaixar: return QStringLiteral("02");
    case O::toRemessaConcederAbatimento: return QStringLiteral("04");
    case O::toRemessaCancelarAbatimento: return QStringLiteral("05");
    case O::toRemessaAlterarVencimento: return QStringLiteral("06");
    case O::toRemessaProtestar: return QStringLiteral("09");
    case O::toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("10");
    case O::toRemessaCancelarInstrucaoProtesto: return QStringLiteral("11");
    default: return QStringLiteral("01");
    }
}

// The species is trimmed before the search, so " DM " finds "02", the code that "DMI" shares. One
// that is not in the table goes as "99".
QString especie(const QString& e)
{
    static constexpr cnab::EspecieCodigo kEspecies[] = {
        {"CH", "01"}, {"DM", "02"}, {"DMI", "02"}, {"DS", "04"}, {"DSI", "04"}, {"DR", "06"},
        {"LC", "07"}, {"NP", "12"}, {"RC", "17"}, {"ND", "19"}, {"BDP", "32"}};
    return cnab::codigoDaEspecie(kEspecies, e, cnab::Sigla::Aparada, {.codigo = "99"});
}

// Each choice in which the bank takes part has its own code; any other, the beneficiary printing
// included, is "2".
QString emissao(TZUDaResponEmissao r)
{
    switch (r) {
    case TZUDaResponEmissao::tbBancoEmite: return QStringLiteral("1");
    case TZUDaResponEmissao::tbBancoReemite: return QStringLiteral("3");
    case TZUDaResponEmissao::tbBancoNaoReemite: return QStringLiteral("4");
    default: return QStringLiteral("2");
    }
}

// The account digit's last character stands for the agency-and-account digit when that is
// blank; the beneficiary itself is not changed.
QString digitoAgenciaConta(const TZUDaCedente& c)
{
    // This applies only when the account digit holds two or more characters: "12" with a blank
    // agency-and-account digit gives "2". A single "1" is not reused, and the blank digit is
    // returned as it stands.
    if (c.ContaDigito.size() > 1 && c.DigitoVerificadorAgenciaConta.trimmed().isEmpty())
        return c.ContaDigito.right(1);
    return c.DigitoVerificadorAgenciaConta;
}

} // namespace

// These values describe the bank to the shared base and also feed the records here: the versions
// 84 and 42 go out zero-filled to three positions, as 084 and 042. The sizes for account, carteira
// and nosso-número agree with the widths that the barcode free field asks for.
TZUDaBancoCresol::TZUDaBancoCresol(TZUDaBanco* banco)
    : TZUDaBancoCresolBase(banco)
{
    Nome = QStringLiteral("Cresol");
    Numero = 133;
    Digito = 3;
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 5;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
    CodigosMoraAceitos = QStringLiteral("012");
    NumeroCorrespondente = 0;
    LayoutVersaoArquivo = 84;
    LayoutVersaoLote = 42;
    DensidadeGravacao.clear();
    CodParametroMovimento.clear();
}

// Joins agency, carteira, nosso-número, account and a closing zero: 4 + 2 + 11 + 7 + 1 = 25, the
// length a boleto's free field must have. Each part is held to its own width, because one position
// more or less would shift all that follows it in the barcode.
QString TZUDaBancoCresol::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    QString agencia = digitosDe(c.Agencia());
    // The agency is registered with up to 5 positions but the barcode takes 4, so leading zeros
    // are dropped first: "01234" becomes "1234". The loop stops at one character, which leaves "0"
    // for an agency made only of zeros.
    while (agencia.size() > 1 && agencia.startsWith(QLatin1Char('0')))
        agencia.remove(0, 1);
    // Only the last 7 characters of the account are used, so leading zeros beyond that width do no
    // harm.
    return exato(agencia, 4, "Agência") + exato(titulo.Carteira, 2, "Carteira") + exato(titulo.NossoNumero, 11, "Nosso número")
        + exato(ultimos(c.Conta(), 7), 7, "Conta") + QLatin1Char('0');
}

// Looks at PercentualMulta alone. It is the same test that lets a fine bring about segment R by
// itself, so the code is "2" whenever the fine is the reason for that segment.
QString TZUDaBancoCresol::DefineCodigoMulta(const TZUDaTitulo& titulo) const
{
    return titulo.PercentualMulta > 0 ? QStringLiteral("2") : QStringLiteral("1");
}

// The generic return reader asks for this position. Any layout other than c240 gets 71.
int TZUDaBancoCresol::DefinePosicaoNossoNumeroRetorno() const { return layoutRemessa() == TZUDaLayoutRemessa::c240 ? 38 : 71; }

// The printed form, number, hyphen and digit. Segment P starts from this text and takes the hyphen
// out, so another separator here would end up in the remittance.
QString TZUDaBancoCresol::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return titulo.NossoNumero + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

// Returns two 240-position lines in one string, file header first and lot header second, with a
// line break between them and none at the end.
QString TZUDaBancoCresol::GerarRegistroHeader240(int numeroRemessa)
{
    static const CnabRecord arquivo(QStringLiteral("header de arquivo 240 Cresol"), kHeaderArquivo, 240);
    static const CnabRecord lote(QStringLiteral("header de lote 240 Cresol"), kHeaderLote, 240);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    // The clock is read once, so the date and the time belong to the same instant and both headers
    // carry the same day, even when the call runs across midnight.
    const QDateTime agora = b.Relogio();
    const QString tipo = c.TipoInscricao == TZUDaPessoa::pFisica ? QStringLiteral("1") : QStringLiteral("2");
    // Values that both headers take in the same form. Each header works on its own copy, so what
    // is added for one does not reach the other. The account digit is cut to its last character
    // because the field has one position.
    const CnabValues comuns{
        {QStringLiteral("TipoInscricao"), tipo},
        {QStringLiteral("Convenio"), c.Convenio.trimmed()},
        {QStringLiteral("AgenciaDigito"), c.AgenciaDigito},
        {QStringLiteral("Conta"), c.Conta()},
        {QStringLiteral("ContaDigito"), c.ContaDigito.right(1)},
        {QStringLiteral("DigitoAgenciaConta"), digitoAgenciaConta(c)},
        {QStringLiteral("Nome"), c.Nome},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
        {QStringLiteral("Data"), ddmmaaaa(agora.date())},
    };
    // The file header's agency field is numeric, so anything but digits is removed first.
    CnabValues a = comuns;
    a.insert(QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF()));
    a.insert(QStringLiteral("Agencia"), digitosDe(c.Agencia()));
    // Hours on the 24-hour clock without separators: 14:05:09 gives "140509", the 6 positions of
    // the field.
    a.insert(QStringLiteral("Hora"), agora.time().toString(QStringLiteral("hhmmss")));
    a.insert(QStringLiteral("Versao"), QString::number(LayoutVersaoArquivo));
    a.insert(QStringLiteral("Densidade"), DensidadeGravacao.trimmed());
    // The lot header has its own document text, agency and version, inserted under the same names
    // as in the file header because the names belong to each layout.
    CnabValues l = comuns;
    l.insert(QStringLiteral("CNPJCPF"), fiscal::NumeroCNPJouCPFValido(c.CNPJCPF()));
    l.insert(QStringLiteral("Agencia"), c.Agencia());
    l.insert(QStringLiteral("Versao"), QString::number(LayoutVersaoLote));
    return arquivo.write(a) + QStringLiteral("\r\n") + lote.write(l);
}

// Returns the title's segments as one text. Each one takes a number from proximoRegistroLote,
// which moves the counter on, so there must be exactly one call per segment written and in the
// order P, Q, R. The interest check throws before the first number is drawn, so a title refused
// there leaves no gap.
QString TZUDaBancoCresol::GerarRegistroTransacao240(const TZUDaTitulo& t)
{
    static const CnabRecord p(QStringLiteral("segmento P Cresol"), kSegmentoP, 240);
    static const CnabRecord q(QStringLiteral("segmento Q Cresol"), kSegmentoQ, 240);
    static const CnabRecord r(QStringLiteral("segmento R Cresol"), kSegmentoR, 240);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    // The title is not changed: the payer's kind and the interest code are worked out here.
    QString codigoMora = t.CodigoMora;
    // An interest code given on the title is respected. It is worked out only when empty and there
    // is interest to charge: a daily amount gives "1", a monthly rate "2", and any other kind is
    // refused, since the value would go out with no unit. Without interest an empty code is no
    // error.
    if (codigoMora.isEmpty() && t.ValorMoraJuros > 0) {
        if (t.CodigoMoraJuros == TZUDaCodigoJuros::cjValorDia)
            codigoMora = QStringLiteral("1");
        else if (t.CodigoMoraJuros == TZUDaCodigoJuros::cjTaxaMensal)
            codigoMora = QStringLiteral("2");
        else
            throw EZUDaBoleto(QStringLiteral("Informar CodigoMoraJuros (cjValordia/cjTaxaMensal) !"));
    }
    const QString documento = letrasEDigitos(s.CNPJCPF);
    // The payer's kind comes from the length of the document and not from the Pessoa field: a
    // 14-character CNPJ is a company, an 11-digit CPF a person. An empty document also counts as a
    // person.
    const bool juridica = documento.size() > 11;
    // True when each character is a zero, and for an empty number as well, since 0 equals 0. Such
    // a number is sent without a check digit; any other gets its digit, so 11 characters become
    // the 12 of the field.
    const bool zerado = t.NossoNumero.count(QLatin1Char('0')) == t.NossoNumero.size();
    const QString nosso = zerado ? t.NossoNumero : QString(MontarCampoNossoNumero(t)).remove(QLatin1Char('-'));
    const QString mov = movimento(t.OcorrenciaOriginal.Tipo);
    // Decides two fields that have to agree: with protest days above zero, code "1" and the days;
    // otherwise code "3" and zero days.
    const bool protesto = t.DiasDeProtesto() > 0;
    QStringList segmentos;
    // Interest and discount dates are sent as zero when their amount is not above zero, so a date
    // left on the title does not go out without a value. The account digit and the carteira are
    // cut to one character to fit their single positions.
    segmentos << p.write({
        {QStringLiteral("Registro"), QString::number(proximoRegistroLote())},
        {QStringLiteral("Movimento"), mov},
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("Conta"), digitosDe(c.Conta())},
        {QStringLiteral("ContaDigito"), c.ContaDigito.right(1)},
        {QStringLiteral("NossoNumero"), nosso},
        {QStringLiteral("Carteira"), t.Carteira.left(1)},
        {QStringLiteral("Emissao"), emissao(c.ResponEmissao)},
        {QStringLiteral("Distribuicao"), t.CarteiraEnvio == TZUDaCarteiraEnvio::tceCedente ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaaaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), especie(t.EspecieDoc)},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), ddmmaaaa(t.DataDocumento)},
        {QStringLiteral("CodigoJuros"), codigoMora.left(1)},
        {QStringLiteral("DataJuros"), t.ValorMoraJuros > 0 ? ddmmaaaa(t.DataMoraJuros) : QStringLiteral("0")},
        {QStringLiteral("Juros"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("TipoDesconto"), TipoDescontoToString(t.TipoDesconto)},
        {QStringLiteral("DataDesconto"), t.ValorDesconto > Decimal(0) ? ddmmaaaa(t.DataDesconto) : QStringLiteral("0")},
        {QStringLiteral("Desconto"), t.ValorDesconto > Decimal(0) ? centavos(t.ValorDesconto) : QStringLiteral("0")},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("CodigoProtesto"), protesto ? QStringLiteral("1") : QStringLiteral("3")},
        {QStringLiteral("DiasProtesto"), protesto ? QString::number(t.DiasDeProtesto()) : QStringLiteral("0")},
    });
    // Draws the number right after segment P's and repeats its movement code, which keeps the two
    // together as one title. Street, number and complement are joined by single blanks and not
    // trimmed, so an empty part leaves its blank behind.
    segmentos << q.write({
        {QStringLiteral("Registro"), QString::number(proximoRegistroLote())},
        {QStringLiteral("Movimento"), mov},
        {QStringLiteral("TipoSacado"), juridica ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("CNPJCPF"), documento},
        {QStringLiteral("Nome"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento},
        {QStringLiteral("Bairro"), s.Bairro},
        // Digits only: a CEP typed with its hyphen would not fit its eight positions.
        {QStringLiteral("CEP"), digitosDe(s.CEP)},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
    });
    using D = TZUDaTipoDesconto;
    // The type decides whether a discount exists, not its amount. One with a type but no amount
    // still sends its date, with the amount as zero.
    const bool d2 = t.TipoDesconto2 != D::tdNaoConcederDesconto;
    const bool d3 = t.TipoDesconto3 != D::tdNaoConcederDesconto;
    // Without a further discount or a fine the segment is left out and no number is drawn. If P
    // takes 1 and Q takes 2, the next title's P takes 3; with R written it takes 4.
    if (d2 || d3 || t.PercentualMulta > 0) {
        segmentos << r.write({
            {QStringLiteral("Registro"), QString::number(proximoRegistroLote())},
            {QStringLiteral("Movimento"), mov},
            {QStringLiteral("TipoDesconto2"), TipoDescontoToString(t.TipoDesconto2)},
            {QStringLiteral("DataDesconto2"), d2 ? ddmmaaaa(t.DataDesconto2) : QStringLiteral("0")},
            {QStringLiteral("Desconto2"), d2 && t.ValorDesconto2 > Decimal(0) ? centavos(t.ValorDesconto2) : QStringLiteral("0")},
            {QStringLiteral("TipoDesconto3"), TipoDescontoToString(t.TipoDesconto3)},
            {QStringLiteral("DataDesconto3"), d3 ? ddmmaaaa(t.DataDesconto3) : QStringLiteral("0")},
            {QStringLiteral("Desconto3"), d3 && t.ValorDesconto3 > Decimal(0) ? centavos(t.ValorDesconto3) : QStringLiteral("0")},
            {QStringLiteral("CodigoMulta"), DefineCodigoMulta(t)},
            {QStringLiteral("DataMulta"), DefineDataMulta(t, QStringLiteral("ddmmyyyy"))},
            {QStringLiteral("Multa"), t.PercentualMulta > 0 ? escalado(t.PercentualMulta) : QStringLiteral("0")},
        });
    }
    // The break goes between segments only, so whoever adds this text to the file has to separate
    // it from the next title.
    return segmentos.join(QStringLiteral("\r\n"));
}

// The generic 240 reader, with this bank's nosso-número position; its reasons have no texts.
void TZUDaBancoCresol::LerRetorno240(const QStringList& retorno) { TZUDaBancoClass::LerRetorno240(retorno); }

} // namespace kiv::finance::boleto
