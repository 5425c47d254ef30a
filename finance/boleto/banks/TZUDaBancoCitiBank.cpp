/*
 * Builds the Citibank side of a boleto: the check digit, the bar code free field and the CNAB 240
 * remittance; the 400-column header is refused with an exception. Constant layouts checked at
 * compile time say where each value goes, and the methods fill a table of named values that
 * CnabRecord turns into lines. One call gives the file and batch headers together, and then one
 * call per title gives its P and Q segments. Those segments draw their record numbers from a
 * shared batch counter, so titles must be generated in file order.
 */
#include "TZUDaBancoCitiBank.h"

#include "TipoDocumentoCnab_p.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/Remessa240_p.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using O = TZUDaTipoOcorrencia;

// Movement codes for the Movimento field. GerarRegistroTransacao240 sends 1 for a type that has no
// row here.
constexpr ocorrencias::CodigoTipo kMovimentos[] = {
    {2, O::toRemessaBaixar},           {4, O::toRemessaConcederAbatimento}, {7, O::toRemessaConcederDesconto},
    {6, O::toRemessaAlterarVencimento}, {9, O::toRemessaProtestar},         {11, O::toRemessaSustarProtesto},
};

// Shares its keys with kHeaderLote, so one set of values can feed both. The columns differ,
// though: CNPJCPF takes 14 here and 15 in the batch header, which puts CodigoCedente at 33 here
// and at 34 there.
constexpr std::array kHeaderArquivo{
    CnabField{1, 8, F::NumericConst, "74500000"},
    CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"},
    CnabField{19, 14, F::ZeroText, "CNPJCPF"},
    CnabField{33, 20, F::Alpha, "CodigoCedente"},
    CnabField{53, 5, F::NumericConst, "00000"},
    CnabField{58, 1, F::AlphaConst, ""},
    CnabField{59, 12, F::Numeric, "Conta"},
    CnabField{71, 2, F::AlphaConst, ""},
    CnabField{73, 30, F::Alpha, "Nome"},
    CnabField{103, 30, F::AlphaConst, "CITIBANK"},
    CnabField{133, 10, F::AlphaConst, ""},
    CnabField{143, 1, F::NumericConst, "1"},
    CnabField{144, 8, F::Numeric, "Data"},
    CnabField{152, 6, F::Numeric, "Hora"},
    CnabField{158, 6, F::Numeric, "NumeroRemessa"},
    CnabField{164, 8, F::NumericConst, "04001600"},
    CnabField{172, 69, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kHeaderArquivo, 240).check == CnabLayoutCheck::Ok);

constexpr std::array kHeaderLote{
    CnabField{1, 8, F::NumericConst, "74500011"},
    CnabField{9, 8, F::AlphaConst, "R01  030"},
    CnabField{17, 1, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"},
    CnabField{19, 15, F::ZeroText, "CNPJCPF"},
    CnabField{34, 20, F::Alpha, "CodigoCedente"},
    CnabField{54, 5, F::NumericConst, "00000"},
    CnabField{59, 1, F::AlphaConst, ""},
    CnabField{60, 12, F::Numeric, "Conta"},
    CnabField{72, 2, F::AlphaConst, ""},
    CnabField{74, 30, F::Alpha, "Nome"},
    CnabField{104, 80, F::AlphaConst, ""},
    CnabField{184, 8, F::NumericConst, "00000000"},
    CnabField{192, 8, F::Numeric, "Data"},
    CnabField{200, 8, F::NumericConst, "00000000"},
    CnabField{208, 33, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kHeaderLote, 240).check == CnabLayoutCheck::Ok);

// The first 17 columns, common to both segments. The letter has to be a string literal, since it
// becomes the constant in column 14. The list has no trailing comma, so the place of use supplies
// it, and the next field must start at 18.
#define KIV_CITIBANK240_INICIO(letra)                                                              \
    CnabField{1, 8, F::NumericConst, "74500013"}, CnabField{9, 5, F::Numeric, "Registro"},        \
        CnabField{14, 1, F::AlphaConst, letra}, CnabField{15, 1, F::AlphaConst, ""},              \
        CnabField{16, 2, F::Numeric, "Movimento"}

// NossoNumero is 12 wide to hold the 11 digits and the check digit. The key NumeroDocumento
// appears twice, at column 63 with 10 places and at 196 with 25, and both are filled from the same
// value.
constexpr std::array kSegmentoP{
    KIV_CITIBANK240_INICIO("P"),
    CnabField{18, 5, F::NumericConst, "00000"},
    CnabField{23, 1, F::AlphaConst, ""},
    CnabField{24, 12, F::Numeric, "Conta"},
    CnabField{36, 2, F::AlphaConst, ""},
    CnabField{38, 12, F::Alpha, "NossoNumero"},
    CnabField{50, 8, F::AlphaConst, ""},
    CnabField{58, 1, F::Alpha, "Modalidade"},
    CnabField{59, 1, F::NumericConst, "1"},
    CnabField{60, 1, F::AlphaConst, ""},
    CnabField{61, 1, F::Numeric, "Emissao"},
    CnabField{62, 1, F::Numeric, "Distribuicao"},
    CnabField{63, 10, F::Alpha, "NumeroDocumento"},
    CnabField{73, 5, F::AlphaConst, ""},
    CnabField{78, 8, F::Numeric, "Vencimento"},
    CnabField{86, 15, F::Numeric, "Valor"},
    CnabField{101, 5, F::NumericConst, "00000"},
    CnabField{106, 1, F::AlphaConst, ""},
    CnabField{107, 2, F::Alpha, "Especie"},
    CnabField{109, 1, F::Alpha, "Aceite"},
    CnabField{110, 8, F::Numeric, "DataDocumento"},
    CnabField{118, 9, F::NumericConst, "100000000"},
    CnabField{127, 15, F::Numeric, "Juros"},
    CnabField{142, 1, F::NumericConst, "1"},
    CnabField{143, 8, F::Numeric, "DataDesconto"},
    CnabField{151, 15, F::Numeric, "Desconto"},
    CnabField{166, 15, F::Numeric, "IOF"},
    CnabField{181, 15, F::Numeric, "Abatimento"},
    CnabField{196, 25, F::Alpha, "NumeroDocumento"},
    CnabField{221, 1, F::Numeric, "CodigoProtesto"},
    CnabField{222, 2, F::Numeric, "DiasProtesto"},
    CnabField{224, 1, F::Numeric, "CodigoBaixa"},
    CnabField{225, 3, F::AlphaConst, ""},
    CnabField{228, 12, F::NumericConst, "090000000000"},
    CnabField{240, 1, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoP, 240).check == CnabLayoutCheck::Ok);

// The payer and guarantor blocks come from shared code and must cover columns 18 to 209 between
// them, because the rows written here stop at 17 and resume at 210. The assertion below catches a
// change in those blocks that breaks the fit.
constexpr auto kSegmentoQ = cnab::juntarCampos(
    std::array{
        KIV_CITIBANK240_INICIO("Q"),
    },
    cnab240::sacadoSegmentoQ(),
    cnab240::avalistaSegmentoQ(),
    std::array{
        CnabField{210, 9, F::NumericConst, "000000000"},
        CnabField{219, 22, F::AlphaConst, ""},
    });
static_assert(checkCnabLayout(kSegmentoQ, 240).check == CnabLayoutCheck::Ok);
#undef KIV_CITIBANK240_INICIO

// Any value other than the two named kinds of person becomes 9.
QString tipoPessoa(TZUDaPessoa p)
{
    return p == TZUDaPessoa::pFisica ? QStringLiteral("1") : p == TZUDaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("9");
}

// The beneficiary code of the headers: cut, it would name another company.
QString codigoCedente(const TZUDaCedente& c)
{
    // The size is taken without trimming, so spaces count: 20 characters pass and 21 throw.
    if (c.CodigoCedente.size() > 20)
        throw EZUDaBoleto(QStringLiteral("Código do cedente \"%1\" não cabe em 20 posições").arg(c.CodigoCedente));
    return c.CodigoCedente;
}

} // namespace

// TamanhoMaximoNossoNum is the width behind the check digit, the bar code and segment P; changing
// it would upset the 12 columns of NossoNumero. Numero has to agree with the 745 that opens the
// constants of the layouts.
TZUDaBancoCitiBank::TZUDaBancoCitiBank(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 5;
    Nome = QStringLiteral("CITIBANK");
    Numero = 745;
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 5;
    TamanhoConta = 12;
    TamanhoCarteira = 3;
}

// The number is brought to its fixed width before the calculation, and anything but digits throws.
// Modulo is kept outside this method, so the order matters: standard settings first, then the
// document, then Calcular, and DigitoFinal last.
QString TZUDaBancoCitiBank::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    const QString nn = exato(titulo.NossoNumero, TamanhoMaximoNossoNum, "Nosso número");
    if (digitosDe(nn) != nn)
        throw EZUDaBoleto(QStringLiteral("Nosso número \"%1\" deve ter só dígitos").arg(titulo.NossoNumero));
    Modulo.CalculoPadrao();
    Modulo.Documento = nn;
    Modulo.Calcular();
    return QString::number(Modulo.DigitoFinal());
}

QString TZUDaBancoCitiBank::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return exato(titulo.NossoNumero, TamanhoMaximoNossoNum, "Nosso número") + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

// The parts add up to the 25 positions of the free field: 1 for the 3, 3 for the wallet, 9 of the
// account, 11 of the number and 1 check digit. The account and its digit are joined before the
// first digit is dropped: 012345678 with digit 9 gives 123456789.
QString TZUDaBancoCitiBank::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    return QStringLiteral("3") + exato(digitosDe(titulo.Carteira.trimmed()), 3, "Carteira") + digitosDe(c.Conta() + c.ContaDigito).mid(1, 9)
        + exato(titulo.NossoNumero, TamanhoMaximoNossoNum, "Nosso número") + CalcularDigitoVerificador(titulo);
}

// Agency 00012 with digit 3 and account 123456 with digit 7 give 00012-3/123456-7. A blank digit
// loses its hyphen; a blank agency digit is still copied as it stands, while a blank account digit
// is left out.
QString TZUDaBancoCitiBank::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    const QString agenciaDigito = c.AgenciaDigito.trimmed().isEmpty() ? c.AgenciaDigito : QLatin1Char('-') + c.AgenciaDigito;
    const QString contaDigito = c.ContaDigito.trimmed().isEmpty() ? QString() : QLatin1Char('-') + c.ContaDigito;
    return ultimos(c.Agencia(), 5) + agenciaDigito + QLatin1Char('/') + c.Conta() + contaDigito;
}

void TZUDaBancoCitiBank::GerarRegistroHeader400(int, QStringList&)
{
    throw EZUDaBoleto(QStringLiteral("O %1 não tem remessa CNAB 400: use o layout CNAB 240").arg(Nome));
}

// Returns two lines in one string, the file header and then the batch header, parted by CRLF and
// with no line end after the second.
QString TZUDaBancoCitiBank::GerarRegistroHeader240(int numeroRemessa)
{
    static const CnabRecord arquivo(QStringLiteral("header de arquivo 240 Citibank"), kHeaderArquivo, 240);
    static const CnabRecord lote(QStringLiteral("header de lote 240 Citibank"), kHeaderLote, 240);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    // The clock is read once, so the date and the time belong to the same instant even around
    // midnight.
    const QDateTime agora = b.Relogio();
    CnabValues v{
        {QStringLiteral("TipoInscricao"), DefineTipoInscricao()},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("CodigoCedente"), codigoCedente(c)},
        {QStringLiteral("Conta"), digitosDe(c.Conta())},
        {QStringLiteral("Nome"), c.Nome},
        {QStringLiteral("Data"), ddmmaaaa(agora.date())},
    };
    // At this point v holds exactly the six keys of the batch header. Hora and NumeroRemessa exist
    // in the file header alone and are added afterwards, which is why the second line of the
    // result is written first.
    const QString loteTexto = lote.write(v);
    v.insert(QStringLiteral("Hora"), agora.time().toString(QStringLiteral("HHmmss")));
    v.insert(QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa));
    return arquivo.write(v) + QStringLiteral("\r\n") + loteTexto;
}

// Returns the P and Q segments of one title as two lines. Both carry the same movement but take a
// record number each, so a title uses up two numbers of the batch.
QString TZUDaBancoCitiBank::GerarRegistroTransacao240(const TZUDaTitulo& t)
{
    static const CnabRecord segP(QStringLiteral("segmento P 240 Citibank"), kSegmentoP, 240);
    static const CnabRecord segQ(QStringLiteral("segmento Q 240 Citibank"), kSegmentoQ, 240);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const TZUDaSacadoAvalista& g = s.SacadoAvalista;
    const QDate venc = t.Vencimento();
    const ocorrencias::CodigoTipo* m = ocorrencias::porTipo(kMovimentos, t.OcorrenciaOriginal.Tipo);
    const QString movimento = QString::number(m ? m->codigo : 1);
    // Protest and write-off count only when strictly after the due date. Due on the 10th with
    // protest on the 13th gives CodigoProtesto 1 and DiasProtesto 3; on the 10th itself it gives 3
    // and 0.
    const bool protesto = t.DataProtesto().isValid() && venc.isValid() && t.DataProtesto() > venc;
    const bool baixa = t.DataBaixa.isValid() && venc.isValid() && t.DataBaixa > venc;
    static constexpr cnab::EspecieCodigo kEspecies[] = {{"DM", "03"}, {"DMI", "03"}};
    const QString emissao = DefineResponEmissao();
    const QString cep = exato(digitosDe(s.CEP), 8, "CEP");
    const QString documentoAvalista = letrasEDigitos(g.CNPJCPF);
    // True when the document is empty, where 0 zeros equal a size of 0, and also when it consists
    // of zeros. TipoAvalista is then 0 whatever the kind of person recorded.
    const bool semAvalista = documentoAvalista.count(QLatin1Char('0')) == documentoAvalista.size();
    // The comma appears only with a number: "Rua A" and "10" give "Rua A, 10", and without a
    // number the street stands alone.
    const QString endereco = s.Numero.isEmpty() ? s.Logradouro : s.Logradouro + QStringLiteral(", ") + s.Numero;

    // proximoRegistroLote moves the counter on, so this table must be built before the one for Q:
    // if P gets 1, Q gets 2 and the next title starts at 3. DataDesconto repeats the due date when
    // there is a discount and is 0 otherwise.
    const CnabValues p{
        {QStringLiteral("Registro"), QString::number(proximoRegistroLote())},
        {QStringLiteral("Movimento"), movimento},
        {QStringLiteral("Conta"), digitosDe(c.Conta())},
        {QStringLiteral("NossoNumero"), exato(t.NossoNumero, TamanhoMaximoNossoNum, "Nosso número") + CalcularDigitoVerificador(t)},
        {QStringLiteral("Modalidade"), c.Modalidade.left(1)},
        {QStringLiteral("Emissao"), emissao},
        {QStringLiteral("Distribuicao"), emissao},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaaaa(venc)},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), cnab::codigoDaEspecie(kEspecies, t.EspecieDoc, cnab::Sigla::QualquerCaixa, {.codigo = "99"})},
        {QStringLiteral("Aceite"), DefineAceite(t)},
        {QStringLiteral("DataDocumento"), ddmmaaaa(t.DataDocumento)},
        {QStringLiteral("Juros"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), t.ValorDesconto != platform::Decimal(0) ? ddmmaaaa(venc) : QStringLiteral("0")},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("CodigoProtesto"), protesto ? QStringLiteral("1") : QStringLiteral("3")},
        {QStringLiteral("DiasProtesto"), protesto ? QString::number(venc.daysTo(t.DataProtesto())) : QStringLiteral("0")},
        {QStringLiteral("CodigoBaixa"), baixa ? QStringLiteral("1") : QStringLiteral("2")},
    };
    const QString linhaP = segP.write(p);
    const CnabValues q{
        {QStringLiteral("Registro"), QString::number(proximoRegistroLote())},
        {QStringLiteral("Movimento"), movimento},
        {QStringLiteral("TipoSacado"), tipoPessoa(s.Pessoa)},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("Nome"), s.NomeSacado},
        {QStringLiteral("Endereco"), endereco.trimmed()},
        {QStringLiteral("Bairro"), s.Bairro},
        {QStringLiteral("CEP"), cep},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("TipoAvalista"), semAvalista ? QStringLiteral("0") : tipoPessoa(g.Pessoa)},
        // Digits only: a document with its punctuation does not fit a number field.
        {QStringLiteral("CNPJCPFAvalista"), documentoAvalista},
        {QStringLiteral("NomeAvalista"), g.NomeAvalista},
    };
    return linhaP + QStringLiteral("\r\n") + segQ.write(q);
}

} // namespace kiv::finance::boleto
