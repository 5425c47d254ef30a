// Banco do Brasil CNAB 240: file and batch headers, segments P, Q, R and S, trailers, return reader.

#include "CnabRecord.h"
#include "TextoCnab_p.h"
#include "banks/TipoDocumentoCnab_p.h"
#include "EZUDaBoleto.h"
#include "LeitorCamposCnab_p.h"
#include "Remessa240_p.h"
#include "RetornoCnab240_p.h"
#include "TZUDaBanco.h"
#include "TZUDaBancoBrasil.h"
#include "TZUDaBoleto.h"
#include "fiscal/base/DFeTexto.h"

#include <array>
#include <cmath>

namespace kiv::finance::boleto {

namespace {

using finance::boleto::cnab::centavos;
using finance::boleto::cnab::digitosDe;
using finance::boleto::cnab::esquerda;
using finance::boleto::cnab::letrasEDigitos;

using F = CnabFill;

// Each entry holds the first column counted from 1, the width, the fill, and a value key or a
// constant. A field must start where the one before it ends: 1 + 3 = 4 for the second. Changing a
// width therefore moves what follows, and LerRetorno240 reads the same places by offsets counted
// from 0, one less than the columns here.
constexpr std::array kHeaderArquivo{
    CnabField{1, 3, F::Numeric, "Banco"}, CnabField{4, 5, F::NumericConst, "00000"}, CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"}, CnabField{19, 14, F::ZeroText, "CNPJCPF"},
    CnabField{33, 9, F::ZeroText, "Convenio"}, CnabField{42, 4, F::NumericConst, "0014"},
    CnabField{46, 2, F::Alpha, "Carteira"}, CnabField{48, 3, F::ZeroText, "Modalidade"}, CnabField{51, 2, F::AlphaConst, ""},
    CnabField{53, 5, F::Numeric, "Agencia"}, CnabField{58, 1, F::Alpha, "AgenciaDigito"},
    CnabField{59, 12, F::Numeric, "Conta"}, CnabField{71, 1, F::Alpha, "ContaDigito"}, CnabField{72, 1, F::AlphaConst, ""},
    CnabField{73, 30, F::Alpha, "Nome"}, CnabField{103, 30, F::Alpha, "NomeBanco"}, CnabField{133, 10, F::AlphaConst, ""},
    CnabField{143, 1, F::NumericConst, "1"}, CnabField{144, 8, F::Numeric, "Data"}, CnabField{152, 6, F::Numeric, "Hora"},
    CnabField{158, 6, F::Numeric, "NumeroRemessa"}, CnabField{164, 3, F::Numeric, "VersaoArquivo"},
    CnabField{167, 5, F::NumericConst, "00000"}, CnabField{172, 20, F::AlphaConst, ""},
    CnabField{192, 20, F::NumericConst, "00000000000000000000"}, CnabField{212, 11, F::AlphaConst, ""},
    CnabField{223, 6, F::Alpha, "Reservado"}, CnabField{229, 12, F::AlphaConst, ""},
};
// Checked while compiling, so a table that does not fit 240 columns stops the build instead of
// shifting the fields of a written line.
static_assert(checkCnabLayout(kHeaderArquivo, 240).check == CnabLayoutCheck::Ok);

// Close to the file header but not aligned with it. The document takes 15 columns here against 14
// there, so the agreement, wallet, agency and account stand one column further right. The
// remittance number has 8 columns here and 6 there.
constexpr std::array kHeaderLote{
    CnabField{1, 3, F::Numeric, "Banco"}, CnabField{4, 5, F::NumericConst, "00011"}, CnabField{9, 1, F::AlphaConst, "R"},
    CnabField{10, 2, F::NumericConst, "01"}, CnabField{12, 2, F::AlphaConst, ""}, CnabField{14, 3, F::Numeric, "VersaoLote"},
    CnabField{17, 1, F::AlphaConst, ""}, CnabField{18, 1, F::Numeric, "TipoInscricao"},
    CnabField{19, 15, F::ZeroText, "CNPJCPF"}, CnabField{34, 9, F::ZeroText, "Convenio"},
    CnabField{43, 4, F::NumericConst, "0014"}, CnabField{47, 2, F::Alpha, "Carteira"},
    CnabField{49, 3, F::ZeroText, "Modalidade"}, CnabField{52, 2, F::Alpha, "Teste"}, CnabField{54, 5, F::Numeric, "Agencia"},
    CnabField{59, 1, F::Alpha, "AgenciaDigito"}, CnabField{60, 12, F::Numeric, "Conta"},
    CnabField{72, 1, F::Alpha, "ContaDigito"}, CnabField{73, 1, F::AlphaConst, ""}, CnabField{74, 30, F::Alpha, "Nome"},
    CnabField{104, 80, F::AlphaConst, ""}, CnabField{184, 8, F::Numeric, "NumeroRemessa"},
    CnabField{192, 8, F::Numeric, "Data"}, CnabField{200, 8, F::NumericConst, "00000000"}, CnabField{208, 33, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kHeaderLote, 240).check == CnabLayoutCheck::Ok);

// The first 17 columns that segments P, Q, R and S share, which is why their own fields begin at
// 18. The letter falls in column 14, the place where the return reader looks for the segment.
#define KIV_BB240_INICIO(letra)                                                                    \
    CnabField{1, 3, F::Numeric, "Banco"}, CnabField{4, 5, F::NumericConst, "00013"},              \
        CnabField{9, 5, F::Numeric, "Sequencial"}, CnabField{14, 1, F::AlphaConst, letra},        \
        CnabField{15, 1, F::AlphaConst, ""}, CnabField{16, 2, F::Numeric, "Movimento"}

// NossoNumero takes the composed number and its check digit together in 20 columns. DiasBaixa is
// alphabetic although it carries days, because it has to hold three blanks when the movement is
// not a registration.
constexpr std::array kSegmentoP{
    KIV_BB240_INICIO("P"),
    CnabField{18, 5, F::ZeroText, "Agencia"}, CnabField{23, 1, F::Alpha, "AgenciaDigito"},
    CnabField{24, 12, F::ZeroText, "Conta"}, CnabField{36, 1, F::Alpha, "ContaDigito"}, CnabField{37, 1, F::AlphaConst, ""},
    CnabField{38, 20, F::Alpha, "NossoNumero"}, CnabField{58, 1, F::Numeric, "CodigoCarteira"},
    CnabField{59, 1, F::NumericConst, "1"}, CnabField{60, 1, F::Numeric, "TipoDocumento"},
    CnabField{61, 2, F::Numeric, "Emissao"}, CnabField{63, 15, F::Alpha, "NumeroDocumento"},
    CnabField{78, 8, F::Numeric, "Vencimento"}, CnabField{86, 15, F::Numeric, "Valor"},
    CnabField{101, 6, F::AlphaConst, "00000"}, CnabField{107, 2, F::Alpha, "Especie"}, CnabField{109, 1, F::Alpha, "Aceite"},
    CnabField{110, 8, F::Numeric, "DataDocumento"}, CnabField{118, 1, F::Alpha, "CodigoMora"},
    CnabField{119, 8, F::Numeric, "DataMora"}, CnabField{127, 15, F::Numeric, "ValorMora"},
    CnabField{142, 1, F::Numeric, "CodigoDesconto"}, CnabField{143, 8, F::Numeric, "DataDesconto"},
    CnabField{151, 15, F::Numeric, "Desconto"}, CnabField{166, 15, F::Numeric, "IOF"},
    CnabField{181, 15, F::Numeric, "Abatimento"}, CnabField{196, 25, F::Alpha, "SeuNumero"},
    CnabField{221, 1, F::Numeric, "CodigoProtesto"}, CnabField{222, 2, F::Numeric, "DiasProtesto"},
    CnabField{224, 1, F::NumericConst, "0"}, CnabField{225, 3, F::Alpha, "DiasBaixa"},
    CnabField{228, 12, F::NumericConst, "090000000000"}, CnabField{240, 1, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoP, 240).check == CnabLayoutCheck::Ok);

constexpr std::array kSegmentoQ{
    KIV_BB240_INICIO("Q"),
    CnabField{18, 1, F::Numeric, "TipoSacado"}, CnabField{19, 15, F::ZeroText, "CNPJCPFSacado"},
    CnabField{34, 40, F::Alpha, "NomeSacado"}, CnabField{74, 40, F::Alpha, "Endereco"},
    CnabField{114, 15, F::Alpha, "Bairro"}, CnabField{129, 8, F::ZeroText, "CEP"}, CnabField{137, 15, F::Alpha, "Cidade"},
    CnabField{152, 2, F::Alpha, "UF"}, CnabField{154, 1, F::Numeric, "TipoAvalista"},
    CnabField{155, 15, F::ZeroText, "CNPJCPFAvalista"}, CnabField{170, 40, F::Alpha, "NomeAvalista"},
    CnabField{210, 3, F::NumericConst, "000"}, CnabField{213, 28, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoQ, 240).check == CnabLayoutCheck::Ok);

// CodigoDesconto is named twice, so the one value given for it fills both column 18 and column 42,
// the codes of the second and third discounts.
constexpr std::array kSegmentoR{
    KIV_BB240_INICIO("R"),
    CnabField{18, 1, F::Numeric, "CodigoDesconto"}, CnabField{19, 8, F::Numeric, "DataDesconto2"},
    CnabField{27, 15, F::Numeric, "Desconto2"}, CnabField{42, 1, F::Numeric, "CodigoDesconto"},
    CnabField{43, 8, F::Numeric, "DataDesconto3"}, CnabField{51, 15, F::Numeric, "Desconto3"},
    CnabField{66, 1, F::Numeric, "CodigoMulta"}, CnabField{67, 8, F::Numeric, "DataMulta"},
    CnabField{75, 15, F::Numeric, "Multa"}, CnabField{90, 10, F::AlphaConst, ""}, CnabField{100, 40, F::Alpha, "Mensagem"},
    CnabField{140, 60, F::AlphaConst, ""}, CnabField{200, 32, F::NumericConst, "00000000000000000000000000000000"},
    CnabField{232, 9, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoR, 240).check == CnabLayoutCheck::Ok);

// Written just for titles sent by e-mail; the other titles end at segment R.
constexpr std::array kSegmentoS{
    KIV_BB240_INICIO("S"),
    CnabField{18, 3, F::NumericConst, "800"}, CnabField{21, 140, F::Alpha, "Email"},
    CnabField{161, 2, F::NumericConst, "00"}, CnabField{163, 78, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoS, 240).check == CnabLayoutCheck::Ok);
#undef KIV_BB240_INICIO

constexpr std::array kTrailerLote{
    CnabField{1, 3, F::Numeric, "Banco"}, CnabField{4, 5, F::NumericConst, "00015"}, CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 6, F::Numeric, "Registros"},
    CnabField{24, 6, F::Numeric, "Titulos"},
    CnabField{30, 17, F::Numeric, "Total"},
    CnabField{47, 69, F::NumericConst, "000000000000000000000000000000000000000000000000000000000000000000000"},
    CnabField{116, 125, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kTrailerLote, 240).check == CnabLayoutCheck::Ok);

// The batch count is a constant 1 because GerarRegistroHeader240 opens a single batch together
// with the file.
constexpr std::array kTrailerArquivo{
    CnabField{1, 3, F::Numeric, "Banco"}, CnabField{4, 5, F::NumericConst, "99999"}, CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 6, F::NumericConst, "000001"}, CnabField{24, 6, F::Numeric, "Registros"},
    CnabField{30, 211, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kTrailerArquivo, 240).check == CnabLayoutCheck::Ok);

// The agency and account digits have one alphabetic column, which an empty value would leave
// blank; a zero goes there instead. A letter such as X passes unchanged.
QString primeiro(const QString& v) { return v.isEmpty() ? QStringLiteral("0") : v.left(1); }

// Eight zeros stand for no date, so an invalid date still fills its numeric columns.
QString ddmmyyyy(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000"); }

// A zero or negative amount is written as zero, so a negative discount cannot put a sign into a
// numeric field.
QString centavosSePositivo(const platform::Decimal& v)
{
    return v > platform::Decimal(0) ? centavos(v) : QStringLiteral("0");
}

// A version outside the list falls back to 30. The result also decides the batch version and the
// reserved field, so both have to use it and not the raw setting: 99 becomes 30 and leads to batch
// version 20.
int versaoArquivo(int v)
{
    switch (v) {
    case 30: case 40: case 80: case 82: case 83: case 84: case 87: return v;
    default: return 30;
    }
}

// Expects a value that has been through versaoArquivo; the default is then the batch version of
// 30. File version 84 gives 43.
int versaoLote(int arquivo)
{
    switch (arquivo) {
    case 40: return 30;
    case 80: return 40;
    case 82: return 41;
    case 83: return 42;
    case 84: return 43;
    case 87: return 45;
    default: return 20;
    }
}

// A type not listed goes out as 01, the registration of a title, so a new instruction needs its
// own case here or the title would be sent as a new one. Code 01 also decides in
// GerarRegistroTransacao240 whether days for write-off are filled in.
QString movimento240(TZUDaTipoOcorrencia tipo)
{
    using O = TZUDaTipoOcorrencia;
    switch (tipo) {
    case O::toRemessaBaixar: return QStringLiteral("02");
    case O::toRemessaConcederAbatimento: return QStringLiteral("04");
    case O::toRemessaCancelarAbatimento: return QStringLiteral("05");
    case O::toRemessaAlterarVencimento: return QStringLiteral("06");
    case O::toRemessaConcederDesconto: return QStringLiteral("07");
    case O::toRemessaCancelarDesconto: return QStringLiteral("08");
    case O::toRemessaProtestar: return QStringLiteral("09");
    case O::toRemessaCancelarInstrucaoProtesto: return QStringLiteral("10");
    case O::toRemessaAlterarNomeEnderecoSacado: return QStringLiteral("12");
    case O::toRemessaDispensarJuros: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

} // namespace

// Returns the file header and the batch header as one text joined by a line break, with none at
// the end. It has to run before the titles are written, since it restarts the segment numbering
// that they continue.
QString TZUDaBancoBrasil::GerarRegistroHeader240(int numeroRemessa)
{
    // Built on the first call and kept for the later ones, as the layout tables are constant.
    static const CnabRecord arquivo(QStringLiteral("header de arquivo 240 BB"), kHeaderArquivo, 240);
    static const CnabRecord lote(QStringLiteral("header de lote 240 BB"), kHeaderLote, 240);
    TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    // Tested first because the wallet of both headers is taken from the first title of the list.
    if (b.ListadeBoletos().Count() == 0)
        throw EZUDaBoleto(QStringLiteral("Lista de Boletos está vazia"));
    m_segmento240 = 0;
    const int versao = versaoArquivo(LayoutVersaoArquivo);
    // The clock is read once, so the date and the time written belong to the same instant.
    const QDateTime agora = b.Relogio();
    // Values that both headers take under the same keys. The layouts place them in different
    // columns, and each header adds its own values to a copy.
    const CnabValues comum{
        {QStringLiteral("Banco"), esquerda(QString::number(Numero), 3)},
        {QStringLiteral("TipoInscricao"), c.TipoInscricao == TZUDaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("Convenio"), c.Convenio},
        {QStringLiteral("Carteira"), b.ListadeBoletos().Objects(0).Carteira},
        {QStringLiteral("Modalidade"), c.Modalidade.trimmed()},
        {QStringLiteral("Agencia"), esquerda(digitosDe(c.Agencia()), 5)},
        {QStringLiteral("AgenciaDigito"), primeiro(c.AgenciaDigito)},
        {QStringLiteral("Conta"), esquerda(digitosDe(c.Conta()), 12)},
        {QStringLiteral("ContaDigito"), primeiro(c.ContaDigito)},
        {QStringLiteral("Data"), agora.date().toString(QStringLiteral("ddMMyyyy"))},
    };
    CnabValues h = comum;
    // Letters are kept along with the digits, which is why the column is filled as text with zeros
    // and not as a number.
    h.insert(QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF()));
    h.insert(QStringLiteral("Nome"), fiscal::RemoverAcentos(c.Nome).toUpper());
    h.insert(QStringLiteral("NomeBanco"), Nome.toUpper());
    h.insert(QStringLiteral("Hora"), agora.time().toString(QStringLiteral("HHmmss")));
    h.insert(QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa));
    h.insert(QStringLiteral("VersaoArquivo"), QString::number(versao));
    // Filled in for file version 30 alone; the other versions leave it blank. The test uses the
    // version after the fallback, so an unknown setting gets it too.
    h.insert(QStringLiteral("Reservado"), versao == 30 ? QStringLiteral("CSP000") : QString());
    CnabValues l = comum;
    l.insert(QStringLiteral("VersaoLote"), QString::number(versaoLote(versao)));
    l.insert(QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF()));
    // Marks the batch as a test when Homologacao is on and is blank otherwise. The file header has
    // no such field.
    l.insert(QStringLiteral("Teste"), b.Homologacao ? QStringLiteral("TS") : QString());
    l.insert(QStringLiteral("Nome"), c.Nome);
    l.insert(QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa));
    return arquivo.write(h) + QStringLiteral("\r\n") + lote.write(l);
}

// Turns one title into segments P, Q and R, plus S for e-mail delivery, joined by line breaks with
// none at the end. The codes are worked out first, then the values of each segment are gathered,
// and the numbering advances once the lines exist.
QString TZUDaBancoBrasil::GerarRegistroTransacao240(const TZUDaTitulo& t)
{
    static const CnabRecord segP(QStringLiteral("segmento P BB"), kSegmentoP, 240);
    static const CnabRecord segQ(QStringLiteral("segmento Q BB"), kSegmentoQ, 240);
    static const CnabRecord segR(QStringLiteral("segmento R BB"), kSegmentoR, 240);
    static const CnabRecord segS(QStringLiteral("segmento S BB"), kSegmentoS, 240);
    const TZUDaCedente& c = cedente();
    const bool email = t.CarteiraEnvio == TZUDaCarteiraEnvio::tceBancoEmail;
    // A wallet that is not a number becomes 0 and matches none of the wallets tested below, which
    // leaves portfolio code 7.
    const int carteira = platform::intOrZero(t.Carteira);

    QString n, d;
    if (remessaSemNumero(t)) {
        // Zeros fill the 20 columns when the bank is to give the number, and no check digit is
        // calculated for them.
        n = QString(20, QLatin1Char('0'));
        d = QStringLiteral(" ");
    } else {
        n = MontarNossoNumeroCompleto(t);
        const qsizetype lc = c.Convenio.size();
        // With a 7-digit agreement or the 17-digit free form, the number goes without a check
        // digit. Otherwise it follows directly, without the hyphen of the printed field: 123456
        // and 00042 take 11 columns and the digit the twelfth.
        const bool semDigito = lc == 7
            || (lc == 6 && CalcularTamMaximoNossoNumero(t.Carteira, t.NossoNumero, QString()) == 17);
        d = semDigito ? QString() : CalcularDigitoVerificador(t);
    }

    const QString mov = movimento240(t.OcorrenciaOriginal.Tipo);
    // The search is limited to the first 22 entries of the shared table. Entries added after them
    // do not reach this bank, and reordering the table changes what is found here.
    const QString especie = cnab::codigoDaEspecie(std::span(cnab::kEspecies240).first(22), t.EspecieDoc, cnab::Sigla::Aparada, {.recusaLonga = false});

    // E-mail delivery changes the second digit from 1 to 3 when the bank issues or reissues, so 11
    // becomes 13 and 41 becomes 43. The other two codes are the same with or without e-mail.
    QString emissao;
    switch (c.ResponEmissao) {
    case TZUDaResponEmissao::tbBancoEmite: emissao = email ? QStringLiteral("13") : QStringLiteral("11"); break;
    case TZUDaResponEmissao::tbBancoReemite: emissao = email ? QStringLiteral("43") : QStringLiteral("41"); break;
    case TZUDaResponEmissao::tbBancoNaoReemite: emissao = QStringLiteral("52"); break;
    default: emissao = QStringLiteral("22"); break;
    }

    // The kind of collection as a digit, 1 unless the title says otherwise. It is an input to the
    // choice below and not yet the value written.
    QString carac = QStringLiteral("1");
    switch (t.CaracTitulo) {
    case TZUDaCaracTitulo::tcVinculada: carac = QStringLiteral("2"); break;
    case TZUDaCaracTitulo::tcCaucionada: carac = QStringLiteral("3"); break;
    case TZUDaCaracTitulo::tcDescontada: carac = QStringLiteral("4"); break;
    case TZUDaCaracTitulo::tcVendor: carac = QStringLiteral("5"); break;
    case TZUDaCaracTitulo::tcDiretaEspecial: carac = QStringLiteral("7"); break;
    default: break;
    }
    // Wallet and kind decide together, and 7 remains when no pair matches. Wallet 11 with kind 1
    // gives 1, wallet 17 with kind 1 stays at 7, and wallet 17 with kind 4 gives 4. Wallets 31 and
    // 51 take the kind whatever it is.
    QString codigoCarteira = QStringLiteral("7");
    if ((carteira == 11 || carteira == 12) && carac == QLatin1String("1"))
        codigoCarteira = QStringLiteral("1");
    else if (((carteira == 11 || carteira == 17) && (carac == QLatin1String("2") || carac == QLatin1String("3"))) || carteira == 31)
        codigoCarteira = carac;
    else if (((carteira == 11 || carteira == 17) && carac == QLatin1String("4")) || carteira == 51)
        codigoCarteira = carac;

    // The title's explicit choice wins. Without one, the kind of days set for protest picks
    // between working days, 2, and calendar days, 1.
    QString codigoProtesto;
    switch (t.CodigoNegativacao) {
    case TZUDaCodigoNegativacao::cnProtestarCorrido: codigoProtesto = QStringLiteral("1"); break;
    case TZUDaCodigoNegativacao::cnProtestarUteis: codigoProtesto = QStringLiteral("2"); break;
    case TZUDaCodigoNegativacao::cnNaoProtestar: codigoProtesto = QStringLiteral("3"); break;
    case TZUDaCodigoNegativacao::cnNegativar: codigoProtesto = QStringLiteral("8"); break;
    default:
        codigoProtesto = t.TipoDiasProtesto() == TZUDaTipoDiasIntrucao::diUteis ? QStringLiteral("2") : QStringLiteral("1");
    }
    // The days come from the field that belongs to the code: those of negative listing for 8, none
    // for 3, those of protest for the rest.
    const int dias = codigoProtesto == QLatin1String("8") ? t.DiasDeNegativacao()
        : codigoProtesto == QLatin1String("3")            ? 0
                                                          : t.DiasDeProtesto();
    // Without days there is nothing to count, so the segment then carries code 3 and 00 whatever
    // code was chosen above. Code 2 with 5 days goes out as it is; code 2 with 0 days goes out as
    // 3.
    const bool protesta = dias > 0 && codigoProtesto != QLatin1String("3");

    // A code set on the title is used even when there is no interest amount. Otherwise the amount
    // decides, 1 when there is interest and 3 when there is none.
    const QString codigoMora = !t.CodigoMora.isEmpty() ? t.CodigoMora
        : t.ValorMoraJuros > 0                          ? QStringLiteral("1")
                                                        : QStringLiteral("3");
    const QString dataMora = (t.ValorMoraJuros > 0 && t.DataMoraJuros.isValid()) ? ddmmyyyy(t.DataMoraJuros)
                                                                                 : QStringLiteral("00000000");
    // Multiplied by 100 to fit a field without a decimal point, then rounded half to even: 0.345
    // becomes 34.5 and is written as 34, while 0.335 becomes 33.5 and is also written as 34.
    const QString valorMora = t.ValorMoraJuros > 0 ? (t.ValorMoraJuros * platform::Decimal(100)).round(0, platform::RoundingMode::HalfEven).toString()
                                                   : QStringLiteral("0");

    const platform::Decimal zero(0);
    QString codigoDesconto;
    QString dataDesconto = QStringLiteral("00000000");
    // The code tells how the discount is read: 1 is an amount until the date, 2 a percentage until
    // the date, 3 a discount without a date, and 0 none. The date is written together with codes 1
    // and 2.
    if (t.ValorDesconto > zero && t.DataDesconto.isValid()) {
        codigoDesconto = t.TipoDesconto == TZUDaTipoDesconto::tdPercentualAteDataInformada ? QStringLiteral("2") : QStringLiteral("1");
        dataDesconto = ddmmyyyy(t.DataDesconto);
    } else {
        codigoDesconto = t.ValorDesconto > zero ? QStringLiteral("3") : QStringLiteral("0");
    }
    // The second date goes out when there is a second discount and its date is later than the
    // first one, or the first has none. Two discounts both dated 10 May leave zeros here.
    const QString dataDesconto2 = (t.ValorDesconto2 > zero && t.DataDesconto2.isValid()
                                   && (!t.DataDesconto.isValid() || t.DataDesconto2 > t.DataDesconto))
        ? ddmmyyyy(t.DataDesconto2) : QStringLiteral("00000000");
    // The third date is compared with the second, not with the first, under the same rule.
    const QString dataDesconto3 = (t.ValorDesconto3 > zero && t.DataDesconto3.isValid()
                                   && (!t.DataDesconto2.isValid() || t.DataDesconto3 > t.DataDesconto2))
        ? ddmmyyyy(t.DataDesconto3) : QStringLiteral("00000000");

    // Three blanks for a movement that is not a registration, and zeros for a registration without
    // a later limit.
    QString diasBaixa = QStringLiteral("   ");
    if (mov == QLatin1String("01")) {
        diasBaixa = QStringLiteral("000");
        // The later of the payment limit and the write-off date counts. Due on 10 June with a
        // limit of 20 June and a write-off on 5 July, the title gets 25 days.
        QDate depois = t.DataLimitePagto;
        if (t.DataBaixa.isValid() && (!depois.isValid() || t.DataBaixa > depois))
            depois = t.DataBaixa;
        // A limit on or before the due date leaves the zeros, since the count runs from the due
        // date and must be positive. It also has to fit the three columns of the field.
        if (depois.isValid() && t.Vencimento().isValid() && depois > t.Vencimento())
            diasBaixa = cnab::exato(QString::number(t.Vencimento().daysTo(depois)), 3, "Dias para baixa");
    }

    const QString banco = esquerda(QString::number(Numero), 3);
    // Gives the values shared by the segments of this title. The number is the counter plus the
    // segment's place, and the counter stays still meanwhile: after an e-mail title that used 1 to
    // 4, the next P gets 5.
    auto inicio = [&](int deslocamento) {
        return CnabValues{{QStringLiteral("Banco"), banco},
                          {QStringLiteral("Sequencial"), QString::number(m_segmento240 + deslocamento)},
                          {QStringLiteral("Movimento"), mov}};
    };
    CnabValues p = inicio(1);
    p.insert({
        {QStringLiteral("Agencia"), c.Agencia()},
        {QStringLiteral("AgenciaDigito"), primeiro(c.AgenciaDigito)},
        {QStringLiteral("Conta"), c.Conta()},
        {QStringLiteral("ContaDigito"), primeiro(c.ContaDigito)},
        {QStringLiteral("NossoNumero"), n + d},
        {QStringLiteral("CodigoCarteira"), codigoCarteira},
        {QStringLiteral("TipoDocumento"), DefineTipoDocumento()},
        {QStringLiteral("Emissao"), emissao},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmyyyy(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), especie},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), ddmmyyyy(t.DataDocumento)},
        {QStringLiteral("CodigoMora"), codigoMora.trimmed().left(1)},
        {QStringLiteral("DataMora"), dataMora},
        {QStringLiteral("ValorMora"), valorMora},
        {QStringLiteral("CodigoDesconto"), codigoDesconto},
        {QStringLiteral("DataDesconto"), dataDesconto},
        {QStringLiteral("Desconto"), centavosSePositivo(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("CodigoProtesto"), protesta ? codigoProtesto : QStringLiteral("3")},
        {QStringLiteral("DiasProtesto"), protesta ? cnab::exato(QString::number(dias), 2, "Dias de protesto") : QStringLiteral("00")},
        {QStringLiteral("DiasBaixa"), diasBaixa},
    });
    const TZUDaSacado& s = t.Sacado;
    CnabValues q = inicio(2);
    // The guarantor's type is 2 for a legal person, 1 for a natural person with a document, and 0
    // when the document is empty. The empty document is how a title without a guarantor is told
    // apart, as the person type has a value either way.
    q.insert({
        {QStringLiteral("TipoSacado"), s.Pessoa == TZUDaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("CNPJCPFSacado"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("NomeSacado"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento},
        {QStringLiteral("Bairro"), s.Bairro},
        {QStringLiteral("CEP"), digitosDe(s.CEP)},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("TipoAvalista"), s.SacadoAvalista.Pessoa == TZUDaPessoa::pJuridica ? QStringLiteral("2")
                                         : !s.SacadoAvalista.CNPJCPF.isEmpty()            ? QStringLiteral("1")
                                                                                           : QStringLiteral("0")},
        {QStringLiteral("CNPJCPFAvalista"), letrasEDigitos(s.SacadoAvalista.CNPJCPF)},
        {QStringLiteral("NomeAvalista"), s.SacadoAvalista.NomeAvalista},
    });
    // One test governs the code, the date and the value of the fine, so the three are zero
    // together when there is no fine.
    const bool multa = t.PercentualMulta > 0;
    CnabValues r = inicio(3);
    // PercentualMulta holds a percentage or an amount, as MultaValorFixo says, and both are
    // written times 100: 2 per cent and an amount of 2.00 each give 200, told apart by codes 2 and
    // 1. Of the message, the first line is sent.
    r.insert({
        {QStringLiteral("CodigoDesconto"), codigoDesconto},
        {QStringLiteral("DataDesconto2"), dataDesconto2},
        {QStringLiteral("Desconto2"), centavosSePositivo(t.ValorDesconto2)},
        {QStringLiteral("DataDesconto3"), dataDesconto3},
        {QStringLiteral("Desconto3"), centavosSePositivo(t.ValorDesconto3)},
        {QStringLiteral("CodigoMulta"), !multa ? QStringLiteral("0") : t.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2")},
        {QStringLiteral("DataMulta"), multa ? ddmmyyyy(t.DataMulta) : QStringLiteral("00000000")},
        {QStringLiteral("Multa"), multa ? (t.PercentualMulta * platform::Decimal(100)).round(0, platform::RoundingMode::HalfEven).toString() : QStringLiteral("0")},
        {QStringLiteral("Mensagem"), t.Mensagem.join(QString()).isEmpty() ? QString() : t.Mensagem.value(0)},
    });
    // The order must follow the offsets 1, 2 and 3 given to inicio, or the numbers in the file
    // would not rise from line to line.
    QString texto = segP.write(p) + QStringLiteral("\r\n") + segQ.write(q) + QStringLiteral("\r\n") + segR.write(r);
    if (email) {
        CnabValues e = inicio(4);
        e.insert(QStringLiteral("Email"), s.Email);
        texto += QStringLiteral("\r\n") + segS.write(e);
        ++QtMsg;
    }
    // Advanced after the segments have been written, so a title whose writing throws does not use
    // up any numbers.
    m_segmento240 += email ? 4 : 3;
    return texto;
}

// Closes the batch and the file in one text of two lines. The counts come from the remittance
// passed in, so it has to hold the headers and titles written so far.
QString TZUDaBancoBrasil::GerarRegistroTrailler240(const QStringList& remessa)
{
    static const CnabRecord lote(QStringLiteral("trailer de lote 240 BB"), kTrailerLote, 240);
    static const CnabRecord arquivo(QStringLiteral("trailer de arquivo 240 BB"), kTrailerArquivo, 240);
    // Clears the counters when the function ends, also when a record cannot be written, so that
    // the next remittance does not start from this one's numbers. The returned text is finished
    // before the destructor runs.
    struct Zerar {
        TZUDaBancoBrasil& l;
        ~Zerar() { l.QtMsg = 0; l.m_segmento240 = 0; l.QtdRegsLote = 0; l.QtdRegsCobranca = 0; l.VlrRegsCobranca = 0; }
    } zerar{*this};
    // The counts and the total are those of the lines written.
    const cnab240::ResumoLote r = cnab240::resumirLote(remessa);
    const QString banco = esquerda(QString::number(Numero), 3);
    return lote.write({{QStringLiteral("Banco"), banco},
                       {QStringLiteral("Registros"), QString::number(r.registrosLote)},
                       {QStringLiteral("Titulos"), QString::number(r.titulos)},
                       {QStringLiteral("Total"), centavos(r.total)}})
        + QStringLiteral("\r\n")
        + arquivo.write({{QStringLiteral("Banco"), banco}, {QStringLiteral("Registros"), QString::number(r.registrosArquivo)}});
}

// Undoes MontarNossoNumeroCompleto by skipping the agreement at the start of the 20-character
// field, which begins at offset 37. With 7 digits that is 37 + 7 = 44 and 10 digits are taken;
// with 5 or 6 it is 43 and 5 digits; with up to 4 it is 41 and 7 digits. A longer agreement
// returns the whole field. The wallet is not used.
QString TZUDaBancoBrasil::LerNossoNumeroSegmentoT(const QString& convenio, const QString&, const QString& linha) const
{
    const qsizetype l = convenio.size();
    // A 6-digit agreement has two forms, told apart by length: the free number fills 17
    // characters, while agreement, number and check digit come to 12. It has to be tested before
    // the general rule for 6 digits.
    if (l == 6 && linha.mid(37, 20).trimmed().size() == 17)
        return linha.mid(37, 17);
    if (l <= 4)
        return linha.mid(41, 7);
    if (l == 5 || l == 6)
        return linha.mid(43, 5);
    if (l == 7)
        return linha.mid(44, 10);
    return linha.mid(37, 20);
}

// Checks the first line, takes the file data from it and then walks the detail lines, where a T
// segment creates a title and the U segment after it completes that title. An empty file or one of
// another bank throws before the list is cleared, so the titles already loaded remain. Fields that
// cannot be read are gathered in ErrosRetorno and the reading goes on.
void TZUDaBancoBrasil::LerRetorno240(const QStringList& retorno)
{
    static const CnabRecord segT(QStringLiteral("segmento T BB"), finance::boleto::cnab240::kSegmentoTRetorno, 240);
    static const CnabRecord segU(QStringLiteral("segmento U BB"), finance::boleto::cnab240::kSegmentoURetorno, 240);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    // Emptied first, so the errors found afterwards are those of this reading.
    b.ErrosRetorno.clear();
    if (retorno.isEmpty())
        throw EZUDaBoleto(QStringLiteral("%1 está vazio").arg(b.NomeArqRetorno));
    const QString& h = retorno.first();
    bool ok = false;
    // The flag separates text that is not a number from a real code; 001 converts to 1 and matches
    // Numero.
    const int banco = h.left(3).toInt(&ok);
    if (!ok || banco != Numero)
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    // Offsets count from 0, so 143 is column 144, where the header written by this bank has its
    // date.
    CnabValues cab{{QStringLiteral("Data"), h.mid(143, 8)}, {QStringLiteral("NumeroArquivo"), h.mid(157, 6)}};
    const LeitorCamposCnab lh(cab, 1, b.ErrosRetorno);
    b.DataArquivo = lh.data("Data");
    b.NumeroArquivo = int(lh.inteiro("NumeroArquivo").value_or(0));
    const QString nome = h.mid(72, 30).trimmed();
    // A natural person's document has 11 digits at the right of the 14 columns, so the reading
    // skips the 3 on the left: 18 + 3 = 21. Other person types take the 14.
    const QString cnpjcpf = letrasEDigitos(h.mid(17, 1) != QLatin1String("1") ? h.mid(18, 14) : h.mid(21, 11));
    QString convenio = h.mid(32, 9).trimmed();
    // The zeros that fill the 9 columns have to go, because the length of the agreement decides
    // how the title number is cut: 001234567 must count as 7 digits. One character is kept, so a
    // field of zeros becomes 0.
    while (convenio.size() > 1 && convenio.startsWith(QLatin1Char('0')))
        convenio.remove(0, 1);
    (void)ValidarDadosRetorno(QString(), QString(), cnpjcpf, false);
    // The holder is replaced by the file's data just when this is asked for. It has to happen
    // before the titles are read, since the agreement set here is the one used to cut their
    // numbers.
    if (b.LeCedenteRetorno) {
        c.TipoInscricao = platform::intOrZero(h.mid(17, 1)) == 1 ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
        c.Nome = nome;
        c.setCNPJCPF(cnpjcpf);
        c.Convenio = convenio;
        c.setAgencia(h.mid(52, 5).trimmed());
        c.AgenciaDigito = h.mid(57, 1);
        c.setConta(h.mid(58, 12).trimmed());
        c.ContaDigito = h.mid(70, 1);
    }
    // Cleared after the checks on the file, so that a rejected one does not cost the titles
    // already in the list.
    b.ListadeBoletos().Clear();

    // The title opened by the latest T segment. It is null until the first one, and a U segment
    // that comes before it is skipped.
    TZUDaTitulo* atual = nullptr;
    // Leaves out the first and last lines, the file header and trailer. The index counts from 0,
    // so i + 1 is the line number given with the errors.
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        // Column 8 holds the record type, and 3 marks a detail line; batch headers and trailers
        // are passed over here.
        if (linha.mid(7, 1) != QLatin1String("3"))
            continue;
        const QString segmento = linha.mid(13, 1);
        if (segmento == QLatin1String("T")) {
            const CnabRecord::Read r = segT.read(linha);
            b.ErrosRetorno << r.errors;
            const LeitorCamposCnab l(r.values, i + 1, b.ErrosRetorno);
            TZUDaTitulo& t = b.CriarTituloNaLista();
            atual = &t;
            t.SeuNumero = linha.mid(105, 25);
            t.NumeroDocumento = linha.mid(58, 15);
            t.Carteira = linha.mid(57, 1);
            // An unreadable date leaves the title's due date as it was created.
            if (const QDate v = l.data("Vencimento"); v.isValid())
                t.setVencimento(v);
            t.setValorDocumento(l.valor("ValorDocumento"));
            // The length of the holder's agreement selects the cut. Without LeCedenteRetorno it is
            // the registered agreement, not the one in the file, so the two must have the same
            // length.
            t.NossoNumero = LerNossoNumeroSegmentoT(c.Convenio, t.Carteira, linha);
            t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
            // Set before the reasons are read, because their descriptions depend on the occurrence
            // type.
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(int(l.inteiro("Ocorrencia").value_or(0)));
            // Up to five reasons of two characters each, at offsets 213, 215, 217, 219 and 221;
            // blank ones are skipped.
            for (int k = 0; k < 5; ++k) {
                const QString motivo = linha.mid(213 + 2 * k, 2);
                if (motivo.trimmed().isEmpty())
                    continue;
                int numero = 0;
                // Reasons A1 to A9 are not numbers and map to 101 to 109, clear of the two-digit
                // ones: A5 becomes 105. The list of reasons keeps the original text, and the
                // number serves to find the description.
                if (motivo.size() == 2 && motivo.at(0) == u'A' && motivo.at(1) >= u'1' && motivo.at(1) <= u'9')
                    numero = 100 + motivo.at(1).digitValue();
                else
                    numero = platform::intOrZero(motivo);
                t.MotivoRejeicaoComando << motivo;
                t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, numero);
            }
        } else if (segmento == QLatin1String("U") && atual) {
            const CnabRecord::Read r = segU.read(linha);
            b.ErrosRetorno << r.errors;
            const LeitorCamposCnab l(r.values, i + 1, b.ErrosRetorno);
            TZUDaTitulo& t = *atual;
            t.CodigoLiquidacao = l.texto("CodigoLiquidacao");
            finance::boleto::cnab240::lerValoresSegmentoU(l, t);
            // An invalid date does not overwrite what the title has; the same holds for the credit
            // date below.
            if (const QDate d = l.data("DataOcorrencia"); d.isValid())
                t.DataOcorrencia = d;
            if (const QDate d = l.data("DataCredito"); d.isValid())
                t.DataCredito = d;
        }
    }
}

} // namespace kiv::finance::boleto
