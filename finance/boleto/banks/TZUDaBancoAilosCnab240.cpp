// Ailos CNAB 240: file and lot headers, segments P and Q with R for a fine and S for a message,
// trailers counted from the file, and the return reader (segments T and U).

#include "TZUDaBancoAilos.h"

#include "TipoDocumentoCnab_p.h"

#include "LayoutBradesco.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/Remessa240_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "fiscal/base/DFeTexto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using platform::Decimal;

// Each row gives the start position counted from 1, the width, the fill and a text. For the
// constant fills that text is the content itself; for the others it is the key under which
// GerarRegistroHeader240 supplies the value, so renaming a key means changing both places. Rows
// must follow on from each other: 9 places from 9 end at 17, and the next row starts at 18.
constexpr std::array kHeaderArquivo{
    CnabField{1, 8, F::NumericConst, "08500000"},
    CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"},
    CnabField{19, 14, F::ZeroText, "CNPJCPF"},
    CnabField{33, 20, F::Alpha, "Convenio"},
    CnabField{53, 5, F::Numeric, "Agencia"},
    CnabField{58, 1, F::Alpha, "AgenciaDigito"},
    CnabField{59, 12, F::Numeric, "Conta"},
    CnabField{71, 1, F::Alpha, "ContaDigito"},
    CnabField{72, 1, F::Alpha, "DigitoAgenciaConta"},
    CnabField{73, 30, F::Alpha, "Nome"},
    CnabField{103, 30, F::AlphaConst, "AILOS"},
    CnabField{133, 10, F::AlphaConst, ""},
    CnabField{143, 1, F::NumericConst, "1"},
    CnabField{144, 8, F::Numeric, "Data"},
    CnabField{152, 6, F::Numeric, "Hora"},
    CnabField{158, 6, F::Numeric, "NumeroRemessa"},
    CnabField{164, 3, F::Numeric, "Versao"},
    CnabField{167, 5, F::NumericConst, "00000"},
    CnabField{172, 69, F::AlphaConst, ""},
};
// Checked while compiling, so a row widened without moving the ones after it stops the build
// instead of shifting the columns of the file.
static_assert(checkCnabLayout(kHeaderArquivo, 240).check == CnabLayoutCheck::Ok);

// The registration number takes 15 places here against 14 in the file header, so agreement,
// branch, account and name each start one position later. Rows cannot be copied between the two
// headers unchanged.
constexpr std::array kHeaderLote{
    CnabField{1, 8, F::NumericConst, "08500011"},
    CnabField{9, 1, F::AlphaConst, "R"},
    CnabField{10, 2, F::NumericConst, "01"},
    CnabField{12, 2, F::AlphaConst, ""},
    CnabField{14, 3, F::Numeric, "Versao"},
    CnabField{17, 1, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"},
    CnabField{19, 15, F::ZeroText, "CNPJCPF"},
    CnabField{34, 20, F::Alpha, "Convenio"},
    CnabField{54, 5, F::Numeric, "Agencia"},
    CnabField{59, 1, F::Alpha, "AgenciaDigito"},
    CnabField{60, 12, F::Numeric, "Conta"},
    CnabField{72, 1, F::Alpha, "ContaDigito"},
    CnabField{73, 1, F::Alpha, "DigitoAgenciaConta"},
    CnabField{74, 30, F::Alpha, "Nome"},
    CnabField{104, 80, F::AlphaConst, ""},
    CnabField{184, 8, F::Numeric, "NumeroRemessa"},
    CnabField{192, 8, F::Numeric, "Data"},
    CnabField{200, 8, F::NumericConst, "00000000"},
    CnabField{208, 33, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kHeaderLote, 240).check == CnabLayoutCheck::Ok);

// The leading constant is bank 085, lot 0001 and record type 3, shared by segments P, Q, R and S;
// the sequence and the letter tell them apart. The constant "08500013" fixes the lot number, so
// the file carries a single lot.
constexpr std::array kSegmentoP{
    CnabField{1, 8, F::NumericConst, "08500013"},
    CnabField{9, 5, F::Numeric, "Sequencia"},
    CnabField{14, 2, F::AlphaConst, "P"},
    CnabField{16, 2, F::Numeric, "Movimento"},
    CnabField{18, 5, F::Numeric, "Agencia"},
    CnabField{23, 1, F::Alpha, "AgenciaDigito"},
    CnabField{24, 12, F::Numeric, "Conta"},
    CnabField{36, 1, F::Alpha, "ContaDigito"},
    CnabField{37, 1, F::AlphaConst, ""},
    CnabField{38, 20, F::Alpha, "NossoNumero"},
    CnabField{58, 1, F::Numeric, "Cobranca"},
    CnabField{59, 2, F::NumericConst, "11"},
    CnabField{61, 2, F::Numeric, "Emissao"},
    CnabField{63, 15, F::Alpha, "NumeroDocumento"},
    CnabField{78, 8, F::Numeric, "Vencimento"},
    CnabField{86, 15, F::Numeric, "Valor"},
    CnabField{101, 5, F::NumericConst, "00000"},
    CnabField{106, 1, F::AlphaConst, ""},
    CnabField{107, 2, F::Numeric, "Especie"},
    CnabField{109, 1, F::Alpha, "Aceite"},
    CnabField{110, 8, F::Numeric, "DataDocumento"},
    CnabField{118, 1, F::Numeric, "CodigoMora"},
    CnabField{119, 8, F::Numeric, "DataMora"},
    CnabField{127, 15, F::Numeric, "Mora"},
    CnabField{142, 1, F::Numeric, "CodigoDesconto"},
    CnabField{143, 8, F::Numeric, "DataDesconto"},
    CnabField{151, 15, F::Numeric, "Desconto"},
    CnabField{166, 15, F::Numeric, "IOF"},
    CnabField{181, 15, F::Numeric, "Abatimento"},
    CnabField{196, 25, F::Alpha, "SeuNumero"},
    CnabField{221, 1, F::Numeric, "CodigoProtesto"},
    CnabField{222, 2, F::Numeric, "DiasProtesto"},
    CnabField{224, 1, F::NumericConst, "2"},
    CnabField{225, 3, F::AlphaConst, ""},
    CnabField{228, 12, F::NumericConst, "090000000000"},
    CnabField{240, 1, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoP, 240).check == CnabLayoutCheck::Ok);

// Assembled from three parts at compile time: this bank's first 17 positions, the payer's fields
// and the fields for a title without guarantor. The check below covers the joined result, so a
// change to a shared part that breaks the width is caught here too.
constexpr auto kSegmentoQ = cnab::juntarCampos(
    std::array{
        CnabField{1, 8, F::NumericConst, "08500013"},
        CnabField{9, 5, F::Numeric, "Sequencia"},
        CnabField{14, 2, F::AlphaConst, "Q"},
        CnabField{16, 2, F::Numeric, "Movimento"},
    },
    cnab240::sacadoSegmentoQ(),
    cnab240::kSemAvalistaSegmentoQ);
static_assert(checkCnabLayout(kSegmentoQ, 240).check == CnabLayoutCheck::Ok);

// Carries only the fine; the blocks around it are constant zeros or blanks. Each zero text is as
// long as its row is wide, so both must be changed together.
constexpr std::array kSegmentoR{
    CnabField{1, 8, F::NumericConst, "08500013"},
    CnabField{9, 5, F::Numeric, "Sequencia"},
    CnabField{14, 2, F::AlphaConst, "R"},
    CnabField{16, 2, F::Numeric, "Movimento"},
    CnabField{18, 48, F::NumericConst, "000000000000000000000000000000000000000000000000"},
    CnabField{66, 1, F::Numeric, "CodigoMulta"},
    CnabField{67, 8, F::Numeric, "DataMulta"},
    CnabField{75, 15, F::Numeric, "Multa"},
    CnabField{90, 110, F::AlphaConst, ""},
    CnabField{200, 16, F::NumericConst, "0000000000000000"},
    CnabField{216, 1, F::AlphaConst, ""},
    CnabField{217, 12, F::NumericConst, "000000000000"},
    CnabField{229, 2, F::AlphaConst, ""},
    CnabField{231, 1, F::NumericConst, "0"},
    CnabField{232, 9, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoR, 240).check == CnabLayoutCheck::Ok);

// The message has a single field of 200 places, positions 19 to 218, which receives all the
// title's message lines joined into one.
constexpr std::array kSegmentoS{
    CnabField{1, 8, F::NumericConst, "08500013"},
    CnabField{9, 5, F::Numeric, "Sequencia"},
    CnabField{14, 2, F::AlphaConst, "S"},
    CnabField{16, 2, F::Numeric, "Movimento"},
    CnabField{18, 1, F::NumericConst, "3"},
    CnabField{19, 200, F::Alpha, "Mensagem"},
    CnabField{219, 22, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoS, 240).check == CnabLayoutCheck::Ok);

// Record type 5 of the same lot 0001. The total has 17 places, two more than a single title's
// value in segment P, leaving room for the sum.
constexpr std::array kTrailerLote{
    CnabField{1, 8, F::NumericConst, "08500015"},
    CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 6, F::Numeric, "Registros"},
    CnabField{24, 6, F::Numeric, "Titulos"},
    CnabField{30, 17, F::Numeric, "Total"},
    CnabField{47, 69, F::NumericConst, "000000000000000000000000000000000000000000000000000000000000000000000"},
    CnabField{116, 125, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kTrailerLote, 240).check == CnabLayoutCheck::Ok);

// The prefix reads as bank 085, lot 9999 and record type 9, the values CNAB 240 reserves for the
// file trailer.
constexpr auto kTrailerArquivo = cnab240::trailerArquivo("08599999");
static_assert(checkCnabLayout(kTrailerArquivo, 240).check == CnabLayoutCheck::Ok);

// Replaces only an empty text; a blank character is passed on as it is. It serves the branch and
// account digits, while the joint branch and account digit is sent as stored, even when empty.
QString ouZero(const QString& v) { return v.isEmpty() ? QStringLiteral("0") : v; }

} // namespace

QString TZUDaBancoAilos::GerarRegistroHeader240(int numeroRemessa)
{
    // The record descriptions are static, so they are built at the first call and reused by later
    // ones.
    static const CnabRecord arquivo(QStringLiteral("header de arquivo 240 Ailos"), kHeaderArquivo, 240);
    static const CnabRecord lote(QStringLiteral("header de lote 240 Ailos"), kHeaderLote, 240);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    // The clock is read once, so both headers carry the same date and the time belongs to it even
    // around midnight.
    const QDateTime agora = b.Relogio();
    // Values common to both headers. Name and version are left out because the two records need
    // different ones under the same keys.
    CnabValues v{
        {QStringLiteral("TipoInscricao"), c.TipoInscricao == TZUDaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("Convenio"), c.Convenio},
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("AgenciaDigito"), ouZero(c.AgenciaDigito)},
        {QStringLiteral("Conta"), digitosDe(c.Conta())},
        {QStringLiteral("ContaDigito"), ouZero(c.ContaDigito)},
        {QStringLiteral("DigitoAgenciaConta"), c.DigitoVerificadorAgenciaConta},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
        {QStringLiteral("Data"), ddmmaaaa(agora.date())},
    };
    // The copy is taken before name and version are added, so each header gets its own pair: va
    // goes to the file header and v to the lot header.
    CnabValues va = v;
    // The file header takes the name cut to 30 characters, without accents and in capitals; the
    // lot header below receives it as stored.
    va.insert(QStringLiteral("Nome"), fiscal::RemoverAcentos(c.Nome.left(30)).toUpper());
    va.insert(QStringLiteral("Hora"), agora.time().toString(QStringLiteral("HHmmss")));
    // Version 87 goes to the file header here and 45 to the lot header below, both from the
    // constructor's constants.
    va.insert(QStringLiteral("Versao"), QString::number(LayoutVersaoArquivo));
    v.insert(QStringLiteral("Nome"), c.Nome);
    v.insert(QStringLiteral("Versao"), QString::number(LayoutVersaoLote));
    // One string holds two records, the file header first, and has no line break at its end.
    return arquivo.write(va) + QStringLiteral("\r\n") + lote.write(v);
}

QString TZUDaBancoAilos::GerarRegistroTransacao240(const TZUDaTitulo& t)
{
    static const CnabRecord segP(QStringLiteral("segmento P Ailos"), kSegmentoP, 240);
    static const CnabRecord segQ(QStringLiteral("segmento Q Ailos"), kSegmentoQ, 240);
    static const CnabRecord segR(QStringLiteral("segmento R Ailos"), kSegmentoR, 240);
    static const CnabRecord segS(QStringLiteral("segmento S Ailos"), kSegmentoS, 240);
    // Only DM is mapped here; the code 04 is handed to codigoDaEspecie separately where segment P
    // is written.
    static constexpr cnab::EspecieCodigo kEspecies[] = {{"DM", "02"}};
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    // Worked out once and repeated in each segment, so all records of the title state the same
    // movement.
    const QString mov = CodigoRemessa240(t.OcorrenciaOriginal.Tipo);
    const ProtestoNegativacao pn = DefinirDadosProtestoNegativacao(t);
    QString emissao;
    // The two digits fill positions 61 and 62 together. An emission kind without a case throws
    // here, before proximoRegistroLote has been called, so a refused title takes no sequence
    // number.
    switch (c.ResponEmissao) {
    case TZUDaResponEmissao::tbCliEmite: emissao = QStringLiteral("22"); break;
    case TZUDaResponEmissao::tbBancoEmite: emissao = QStringLiteral("11"); break;
    case TZUDaResponEmissao::tbBancoReemite: emissao = QStringLiteral("41"); break;
    case TZUDaResponEmissao::tbBancoNaoReemite: emissao = QStringLiteral("52"); break;
    default: throw EZUDaBoleto(QStringLiteral("Emissão pré-emitida pelo banco sem código na remessa Ailos"));
    }
    // Any characteristic other than the three tested below is sent as "1".
    QString cobranca = QStringLiteral("1");
    if (c.CaracTitulo == TZUDaCaracTitulo::tcVinculada)
        cobranca = QStringLiteral("2");
    else if (c.CaracTitulo == TZUDaCaracTitulo::tcCaucionada)
        cobranca = QStringLiteral("3");
    else if (c.CaracTitulo == TZUDaCaracTitulo::tcDescontada)
        cobranca = QStringLiteral("4");
    // Daily amount is 1 and monthly rate is 2; every other interest code becomes 3.
    QString codigoMora = t.CodigoMoraJuros == TZUDaCodigoJuros::cjValorDia ? QStringLiteral("1")
        : t.CodigoMoraJuros == TZUDaCodigoJuros::cjTaxaMensal              ? QStringLiteral("2")
                                                                            : QStringLiteral("3");
    // Interest counts only with both a positive value and a valid start date. If either is missing
    // the code falls back to 3 and the date is sent as zeros.
    const bool comMora = t.ValorMoraJuros > 0 && t.DataMoraJuros.isValid();
    if (!comMora)
        codigoMora = QStringLiteral("3");
    const bool desconto = t.ValorDesconto > Decimal(0);
    QString dias = QStringLiteral("00");
    // The days are sent only when the action falls after the due date. A title due on the 10th
    // with protest on the 15th and 5 days gives "05"; an action on the due date itself, or no
    // action and hence a null date, keeps "00".
    if (pn.data.isValid() && t.Vencimento().isValid() && pn.data > t.Vencimento())
        dias = exato(pn.dias, 2, "Dias de protesto");
    QStringList linhas;
    // Segment P must come first: proximoRegistroLote is called once per record, so the numbering
    // follows the order in which the records are written here. It is also the segment by which the
    // trailer counts titles.
    linhas << segP.write({
        {QStringLiteral("Sequencia"), QString::number(proximoRegistroLote())},
        {QStringLiteral("Movimento"), mov},
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("AgenciaDigito"), ouZero(c.AgenciaDigito)},
        {QStringLiteral("Conta"), digitosDe(c.Conta())},
        {QStringLiteral("ContaDigito"), ouZero(c.ContaDigito)},
        {QStringLiteral("NossoNumero"), FormatarNossoNumero(t)},
        {QStringLiteral("Cobranca"), cobranca},
        {QStringLiteral("Emissao"), emissao},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaaaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), cnab::codigoDaEspecie(kEspecies, t.EspecieDoc, cnab::Sigla::Aparada, {.codigo = "04"})},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), ddmmaaaa(t.DataDocumento)},
        {QStringLiteral("CodigoMora"), codigoMora},
        {QStringLiteral("DataMora"), comMora ? ddmmaaaa(t.DataMoraJuros) : QStringLiteral("00000000")},
        {QStringLiteral("Mora"), t.ValorMoraJuros > 0 ? escalado(t.ValorMoraJuros) : QStringLiteral("0")},
        {QStringLiteral("CodigoDesconto"), t.CodigoDesconto == TZUDaCodigoDesconto::cdSemDesconto ? QStringLiteral("0") : QStringLiteral("1")},
        {QStringLiteral("DataDesconto"), desconto && t.DataDesconto.isValid() ? ddmmaaaa(t.DataDesconto) : QStringLiteral("00000000")},
        {QStringLiteral("Desconto"), desconto ? centavos(t.ValorDesconto) : QStringLiteral("0")},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("CodigoProtesto"), DefineCodigoProtestoNegativacao(t)},
        {QStringLiteral("DiasProtesto"), dias},
    });
    // Written for each title, directly after P and with the next number. The payer's values are
    // merged with the sequence and movement given here.
    linhas << segQ.write(cnab240::valoresSacadoQ(s, {
        {QStringLiteral("Sequencia"), QString::number(proximoRegistroLote())},
        {QStringLiteral("Movimento"), mov},
    }));
    // The segment and its sequence number exist only when there is a fine, so the numbering has no
    // gap for titles without one. PercentualMulta holds the amount when MultaValorFixo is set,
    // despite its name.
    if (t.PercentualMulta > 0) {
        // A fixed fine is an amount (code 1); otherwise a percentage (code 2).
        linhas << segR.write({
            {QStringLiteral("Sequencia"), QString::number(proximoRegistroLote())},
            {QStringLiteral("Movimento"), mov},
            {QStringLiteral("CodigoMulta"), t.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2")},
            {QStringLiteral("DataMulta"), ddmmaaaa(t.DataMoraJuros)},
            {QStringLiteral("Multa"), escalado(t.PercentualMulta)},
        });
    }
    if (!t.Mensagem.isEmpty()) {
        // Lines are trimmed and joined by one space, so " Pagar " and "até o dia 10" become "Pagar
        // até o dia 10". The space after the last line is removed when the field is written.
        QString mensagem;
        for (const QString& l : t.Mensagem)
            mensagem += l.trimmed() + QLatin1Char(' ');
        // The test above looks at the number of lines, not their content, so a message of blank
        // lines still produces a segment S with an empty text.
        linhas << segS.write({
            {QStringLiteral("Sequencia"), QString::number(proximoRegistroLote())},
            {QStringLiteral("Movimento"), mov},
            {QStringLiteral("Mensagem"), mensagem.trimmed()},
        });
    }
    // A title yields two to four records in one string, without a break after the last; whoever
    // joins the titles supplies it.
    return linhas.join(QStringLiteral("\r\n"));
}

QString TZUDaBancoAilos::GerarRegistroTrailler240(const QStringList& remessa)
{
    static const CnabRecord lote(QStringLiteral("trailer de lote 240 Ailos"), kTrailerLote, 240);
    static const CnabRecord arquivo(QStringLiteral("trailer de arquivo 240 Ailos"), kTrailerArquivo, 240);
    // What the file holds: its records, its titles (segments P) and their face values.
    const cnab240::ResumoLote r = cnab240::resumirLote(remessa);
    // The lot trailer closes before the file trailer, and each states its own record count:
    // registrosLote for the lot, registrosArquivo for the whole file.
    return lote.write({{QStringLiteral("Registros"), QString::number(r.registrosLote)},
                       {QStringLiteral("Titulos"), QString::number(r.titulos)},
                       {QStringLiteral("Total"), centavos(r.total)}})
        + QStringLiteral("\r\n") + arquivo.write({{QStringLiteral("Registros"), QString::number(r.registrosArquivo)}});
}

void TZUDaBancoAilos::LerRetorno240(const QStringList& retorno)
{
    TZUDaBoleto& b = boleto();
    // The opening step returns the header line as a reference, from which the beneficiary's data
    // is cut below.
    const QString& header = layoutbradesco::abrirRetorno240(*this, b, retorno);
    // The mid offsets count from 0 and the layout from 1, so offset 72 is position 73, where
    // kHeaderArquivo puts the name.
    const QString nome = header.mid(72, 30).trimmed();
    const QString cnpjcpf = letrasEDigitos(header.mid(18, 14));
    (void)ValidarDadosRetorno(QString(), QString(), cnpjcpf, false);
    // The beneficiary is overwritten only when the caller asked for it; otherwise the stored data
    // stays untouched.
    if (b.LeCedenteRetorno) {
        TZUDaCedente& c = b.Cedente();
        c.Nome = nome;
        c.setCNPJCPF(cnpjcpf);
        // The account field has 12 places from position 59. Offset 59 is position 60, so the first
        // place is skipped and the last 11 are read.
        c.setConta(digitosDe(header.mid(59, 11)));
        c.setAgencia(digitosDe(header.mid(52, 5)));
        c.Convenio = digitosDe(header.mid(32, 20).trimmed());
        // Only 1 means a natural person. Anything else, including text that is not a number and so
        // reads as 0, makes the beneficiary a company.
        c.TipoInscricao = platform::longOrZero(header.mid(17, 1)) == 1 ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
    }

    // Goes through the detail lines and hands each to one of two callbacks together with the title
    // it belongs to: the first reads segment T, the second segment U.
    layoutbradesco::lerDetalhes240(
        b, retorno, false,
        [&](const QString& linha, int numeroLinha, TZUDaTitulo& t) {
            // These positions count from 1, unlike the mid offsets further down. The charge starts
            // at 199 with 15 places and ends at 213, and the reasons that follow at position 214
            // are read with offset 213.
            CnabValues v = layoutbradesco::camposDe(
                linha, {{"Ocorrencia", 16, 2}, {"Vencimento", 74, 8}, {"ValorDocumento", 82, 15}, {"ValorDespesaCobranca", 199, 15}});
            v.insert(QStringLiteral("NossoNumero"), linha.mid(37, 20).trimmed());
            // Created after the nosso número was added to v. It carries the line number and the
            // return's error list, so that a field it cannot read can be reported with its line.
            const LeitorCamposCnab l(v, numeroLinha, b.ErrosRetorno);
            t.SeuNumero = linha.mid(105, 25);
            t.NumeroDocumento = linha.mid(58, 15);
            t.setCarteira(linha.mid(57, 1));
            t.setVencimento(l.data("Vencimento"));
            t.setValorDocumento(l.valor("ValorDocumento"));
            (void)l.inteiro("NossoNumero");
            // Kept as text taken from the line, because the integer read just above would lose
            // leading zeros; that call's result is discarded.
            t.setNossoNumero(digitosDe(linha.mid(37, 20)));
            t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
            // The type has to be set before the reasons are read, since the same reason number has
            // a different text for each group of occurrences.
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(l.codigo("Ocorrencia"));
            // A reason of letters is kept as read and counts as reason 0.
            for (int k = 0; k < 5; ++k) {
                // Five reasons of two characters, at offsets 213, 215, 217, 219 and 221.
                const QString motivo = linha.mid(213 + k * 2, 2);
                // An empty slot is skipped and does not end the loop, so a reason after a gap is
                // still read.
                if (motivo.trimmed().isEmpty())
                    continue;
                // Reason and description are added in step, so equal indexes in the two lists
                // belong together. For a confirmed entry, "45" is stored with "45-Nome do Sacado
                // Não Informado", while "A1" is stored as it is with the general text for reason
                // 0.
                t.MotivoRejeicaoComando << motivo;
                t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, int(platform::longOrZero(motivo)));
            }
        },
        [&](const QString& linha, int numeroLinha, TZUDaTitulo& t) {
            // Segment U adds to the title passed in and reports into the same error list as
            // segment T.
            layoutbradesco::lerSegmentoU240(linha, numeroLinha, b.ErrosRetorno, t, false);
        });
}

} // namespace kiv::finance::boleto
