// ABC Brasil CNAB 240: file and lot headers, segments P, Q, R, S and Y-52, the trailers with
// the counts by collection kind, and the return reader over the common segments T and U.

#include "TZUDaBancoABCBrasil.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/Remessa240_p.h"
#include "finance/boleto/RetornoCnab240_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "fiscal/base/DFeTexto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using O = TZUDaTipoOcorrencia;

// Each field has its first position counted from 1, its length, its filling and either a constant
// or the key of a value. LerRetorno240 takes the same columns with mid, which counts from 0:
// Convenio at 33 here is mid(32, 20) there.
constexpr std::array kHeaderArquivo{
    CnabField{1, 8, F::NumericConst, "24600000"}, CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"}, CnabField{19, 14, F::ZeroText, "CNPJCPF"},
    CnabField{33, 20, F::Alpha, "Convenio"}, CnabField{53, 20, F::Alpha, "Convenio"},
    CnabField{73, 30, F::Alpha, "Nome"}, CnabField{103, 30, F::AlphaConst, "BANCO ABC BRASIL"},
    CnabField{133, 10, F::AlphaConst, ""}, CnabField{143, 1, F::NumericConst, "1"},
    CnabField{144, 8, F::Numeric, "Data"}, CnabField{152, 6, F::Numeric, "Hora"},
    CnabField{158, 6, F::Numeric, "NumeroRemessa"}, CnabField{164, 8, F::NumericConst, "04000000"},
    CnabField{172, 69, F::AlphaConst, ""},
};
// Checked while compiling: a field moved or resized so that the layout no longer passes for 240
// positions stops the build instead of shifting columns in a file. The same holds for the checks
// under the other layouts.
static_assert(checkCnabLayout(kHeaderArquivo, 240).check == CnabLayoutCheck::Ok);

// Shares its keys with kHeaderArquivo so that one set of values fills both. The document has 15
// positions here instead of 14, which is why the fields after it start one position later.
constexpr std::array kHeaderLote{
    CnabField{1, 8, F::NumericConst, "24600011"}, CnabField{9, 1, F::AlphaConst, "R"},
    CnabField{10, 2, F::NumericConst, "01"}, CnabField{12, 2, F::AlphaConst, ""},
    CnabField{14, 3, F::NumericConst, "030"}, CnabField{17, 1, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"}, CnabField{19, 15, F::ZeroText, "CNPJCPF"},
    CnabField{34, 20, F::Alpha, "Convenio"}, CnabField{54, 20, F::Alpha, "Convenio"},
    CnabField{74, 30, F::Alpha, "Nome"}, CnabField{104, 80, F::AlphaConst, ""},
    CnabField{184, 8, F::Numeric, "NumeroRemessa"}, CnabField{192, 8, F::Numeric, "Data"},
    CnabField{200, 8, F::NumericConst, "00000000"}, CnabField{208, 33, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kHeaderLote, 240).check == CnabLayoutCheck::Ok);

// Carac at 58 is read back by GerarRegistroTrailler240 to sort titles by kind; if it moves, the
// index there has to move with it.
constexpr std::array kSegmentoP{
    CnabField{1, 8, F::NumericConst, "24600013"}, CnabField{9, 5, F::Numeric, "Registro"},
    CnabField{14, 1, F::AlphaConst, "P"}, CnabField{15, 1, F::AlphaConst, ""}, CnabField{16, 2, F::Numeric, "Movimento"},
    CnabField{18, 20, F::Alpha, "Convenio"}, CnabField{38, 6, F::NumericConst, "500000"},
    CnabField{44, 3, F::Numeric, "Modalidade"}, CnabField{47, 10, F::Numeric, "NossoNumero"},
    CnabField{57, 1, F::Numeric, "Digito"}, CnabField{58, 1, F::Numeric, "Carac"},
    // Registered, book-entry, issued by the beneficiary: the bank's only form, whatever the
    // beneficiary's own settings say.
    CnabField{59, 3, F::NumericConst, "122"}, CnabField{62, 1, F::Numeric, "Distribuicao"},
    CnabField{63, 15, F::Alpha, "SeuNumero"}, CnabField{78, 8, F::Numeric, "Vencimento"},
    CnabField{86, 15, F::Numeric, "Valor"}, CnabField{101, 8, F::NumericConst, "00000002"},
    CnabField{109, 1, F::Alpha, "Aceite"}, CnabField{110, 8, F::Numeric, "DataDocumento"},
    CnabField{118, 1, F::Numeric, "CodigoJuros"}, CnabField{119, 8, F::Numeric, "DataJuros"},
    CnabField{127, 15, F::Numeric, "Juros"}, CnabField{142, 1, F::Numeric, "CodigoDesconto"},
    CnabField{143, 8, F::Numeric, "DataDesconto"}, CnabField{151, 15, F::Numeric, "Desconto"},
    CnabField{166, 15, F::Numeric, "IOF"}, CnabField{181, 15, F::Numeric, "Abatimento"},
    CnabField{196, 25, F::Alpha, "Identificacao"}, CnabField{221, 1, F::Numeric, "CodigoProtesto"},
    CnabField{222, 2, F::Numeric, "DiasProtesto"}, CnabField{224, 1, F::Numeric, "CodigoBaixa"},
    CnabField{225, 3, F::Numeric, "DiasBaixa"}, CnabField{228, 12, F::NumericConst, "090000000000"},
    CnabField{240, 1, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoP, 240).check == CnabLayoutCheck::Ok);

// TipoSacado and TipoAvalista are Alpha so that the blank pessoa() gives for an unlisted kind can
// be written. The CEP is split in two fields, 5 digits and then 3.
constexpr std::array kSegmentoQ{
    CnabField{1, 8, F::NumericConst, "24600013"}, CnabField{9, 5, F::Numeric, "Registro"},
    CnabField{14, 1, F::AlphaConst, "Q"}, CnabField{15, 1, F::AlphaConst, ""}, CnabField{16, 2, F::Numeric, "Movimento"},
    CnabField{18, 1, F::Alpha, "TipoSacado"}, CnabField{19, 15, F::ZeroText, "CNPJCPF"},
    CnabField{34, 40, F::Alpha, "Nome"}, CnabField{74, 40, F::Alpha, "Endereco"}, CnabField{114, 15, F::Alpha, "Bairro"},
    CnabField{129, 5, F::Numeric, "CEP"}, CnabField{134, 3, F::Numeric, "SufixoCEP"},
    CnabField{137, 15, F::Alpha, "Cidade"}, CnabField{152, 2, F::Alpha, "UF"},
    CnabField{154, 1, F::Alpha, "TipoAvalista"}, CnabField{155, 15, F::ZeroText, "CNPJCPFAvalista"},
    CnabField{170, 40, F::Alpha, "NomeAvalista"}, CnabField{210, 3, F::NumericConst, "000"},
    CnabField{213, 28, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoQ, 240).check == CnabLayoutCheck::Ok);

constexpr std::array kSegmentoR{
    CnabField{1, 8, F::NumericConst, "24600013"}, CnabField{9, 5, F::Numeric, "Registro"},
    CnabField{14, 1, F::AlphaConst, "R"}, CnabField{15, 1, F::AlphaConst, ""}, CnabField{16, 2, F::Numeric, "Movimento"},
    CnabField{18, 48, F::NumericConst, "000000000000000000000000000000000000000000000000"},
    CnabField{66, 1, F::Numeric, "CodigoMulta"}, CnabField{67, 8, F::Numeric, "DataMulta"},
    CnabField{75, 15, F::Numeric, "Multa"}, CnabField{90, 151, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoR, 240).check == CnabLayoutCheck::Ok);

// Has room for two messages of 70 characters each.
constexpr std::array kSegmentoS{
    CnabField{1, 8, F::NumericConst, "24600013"}, CnabField{9, 5, F::Numeric, "Registro"},
    CnabField{14, 1, F::AlphaConst, "S"}, CnabField{15, 1, F::AlphaConst, ""}, CnabField{16, 2, F::Numeric, "Movimento"},
    CnabField{18, 3, F::NumericConst, "101"}, CnabField{21, 70, F::Alpha, "Mensagem1"},
    CnabField{91, 70, F::Alpha, "Mensagem2"}, CnabField{161, 2, F::NumericConst, "01"},
    CnabField{163, 78, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoS, 240).check == CnabLayoutCheck::Ok);

// Holds two notes side by side. The keys end in 1 and 2 because GerarRegistroTransacao240 builds
// them from the loop's index, so a renamed field would no longer find its value.
constexpr std::array kSegmentoY52{
    CnabField{1, 8, F::NumericConst, "24600013"}, CnabField{9, 5, F::Numeric, "Registro"},
    CnabField{14, 1, F::AlphaConst, "Y"}, CnabField{15, 1, F::AlphaConst, ""}, CnabField{16, 2, F::Numeric, "Movimento"},
    CnabField{18, 2, F::NumericConst, "52"},
    CnabField{20, 15, F::Alpha, "Numero1"}, CnabField{35, 15, F::Numeric, "Valor1"},
    CnabField{50, 8, F::Numeric, "Emissao1"}, CnabField{58, 44, F::Alpha, "Chave1"},
    CnabField{102, 15, F::Alpha, "Numero2"}, CnabField{117, 15, F::Numeric, "Valor2"},
    CnabField{132, 8, F::Numeric, "Emissao2"}, CnabField{140, 44, F::Alpha, "Chave2"},
    CnabField{184, 57, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoY52, 240).check == CnabLayoutCheck::Ok);

// Four pairs of a 6-digit count and a 17-digit total, one for each kind that caracteristica()
// accepts. A fifth kind would need columns here as well as a code there.
constexpr std::array kTrailerLote{
    CnabField{1, 8, F::NumericConst, "24600015"}, CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 6, F::Numeric, "Registros"},
    CnabField{24, 6, F::Numeric, "QtdSimples"}, CnabField{30, 17, F::Numeric, "TotalSimples"},
    CnabField{47, 6, F::Numeric, "QtdVinculada"}, CnabField{53, 17, F::Numeric, "TotalVinculada"},
    CnabField{70, 6, F::Numeric, "QtdCaucionada"}, CnabField{76, 17, F::Numeric, "TotalCaucionada"},
    CnabField{93, 6, F::Numeric, "QtdDescontada"}, CnabField{99, 17, F::Numeric, "TotalDescontada"},
    CnabField{116, 125, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kTrailerLote, 240).check == CnabLayoutCheck::Ok);

constexpr auto kTrailerArquivo = cnab240::trailerArquivo("24699999");
static_assert(checkCnabLayout(kTrailerArquivo, 240).check == CnabLayoutCheck::Ok);

// One code serves all the segments of a title. A kind without a case goes out as 01, so a new
// remittance instruction needs its own case to be sent as itself.
QString movimento(TZUDaTipoOcorrencia tipo)
{
    switch (tipo) {
    case O::toRemessaBaixar: return QStringLiteral("02");
    case O::toRemessaConcederAbatimento: return QStringLiteral("04");
    case O::toRemessaCancelarAbatimento: return QStringLiteral("05");
    case O::toRemessaConcederDesconto: return QStringLiteral("07");
    case O::toRemessaCancelarDesconto: return QStringLiteral("08");
    case O::toRemessaAlterarVencimento: return QStringLiteral("06");
    case O::toRemessaProtestar: return QStringLiteral("09");
    case O::toRemessaSustarProtestoBaixarTitulo: return QStringLiteral("10");
    case O::toRemessaSustarProtestoManterCarteira: return QStringLiteral("11");
    case O::toRemessaRecusaAlegacaoSacado: return QStringLiteral("30");
    default: return QStringLiteral("01");
    }
}

// The collection kind at P 058; the bank has no code for the other characteristics.
QString caracteristica(TZUDaCaracTitulo c)
{
    // The trailer counts by these same four codes; one added or changed here has to follow in
    // GerarRegistroTrailler240, or its titles would be left out of the totals.
    switch (c) {
    case TZUDaCaracTitulo::tcSimples: return QStringLiteral("1");
    case TZUDaCaracTitulo::tcVinculada: return QStringLiteral("5");
    case TZUDaCaracTitulo::tcCaucionada: return QStringLiteral("3");
    case TZUDaCaracTitulo::tcDescontada: return QStringLiteral("4");
    default: break;
    }
    // Raised rather than replaced by a default, since a title with another code would match none
    // of the trailer's four counts.
    throw EZUDaBoleto(QStringLiteral("Característica do título não aceita pelo banco: use simples, vinculada, caucionada ou descontada"));
}

QString pessoa(TZUDaPessoa p)
{
    switch (p) {
    case TZUDaPessoa::pFisica: return QStringLiteral("1");
    case TZUDaPessoa::pJuridica: return QStringLiteral("2");
    case TZUDaPessoa::pOutras: return QStringLiteral("9");
    // A blank, not a zero, stands for a kind of person outside the three cases.
    default: return QStringLiteral(" ");
    }
}

QString nomeCedente(const TZUDaCedente& c) { return fiscal::RemoverAcentos(c.Nome).toUpper(); }

} // namespace

// Runs for the header and again inside the trailer, so whoever fills the counts must do it after
// this call.
void TZUDaBancoABCBrasil::IniciarRemessa()
{
    TZUDaBancoClass::IniciarRemessa();
    QtdCobrancaSimples = QtdCobrancaVinculada = QtdCobrancaCaucionada = QtdCobrancaDescontada = 0;
    TotalCobrancaSimples = TotalCobrancaVinculada = TotalCobrancaCaucionada = TotalCobrancaDescontada = platform::Decimal(0);
}

// Returns two lines in one text, the file header and the lot header, parted by CRLF and with no
// break at the end.
QString TZUDaBancoABCBrasil::GerarRegistroHeader240(int numeroRemessa)
{
    // The records are built once, on the first call, and shared by later calls; they hold the
    // layout alone and nothing of a given file.
    static const CnabRecord arquivo(QStringLiteral("header de arquivo 240 ABC Brasil"), kHeaderArquivo, 240);
    static const CnabRecord lote(QStringLiteral("header de lote 240 ABC Brasil"), kHeaderLote, 240);
    // Done before anything is written, so the counts and totals of an earlier file do not reach
    // this one.
    IniciarRemessa();
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    // The clock is read once, so the date is the same in both headers and agrees with the time
    // even when the file is written around midnight.
    const QDateTime agora = b.Relogio();
    // One set of values for both records. Some keys are used by one of them only: Hora, for
    // instance, has no field in the lot header.
    const CnabValues v{
        {QStringLiteral("TipoInscricao"), c.TipoInscricao == TZUDaPessoa::pFisica ? QStringLiteral("1") : QStringLiteral("2")},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("Convenio"), c.Convenio},
        {QStringLiteral("Nome"), nomeCedente(c)},
        {QStringLiteral("Data"), ddmmaaaa(agora.date())},
        {QStringLiteral("Hora"), agora.time().toString(QStringLiteral("hhmmss"))},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
    };
    return arquivo.write(v) + QStringLiteral("\r\n") + lote.write(v);
}

// Writes P, Q, R and S for every title, and a Y-52 when it has fiscal notes, so the text returned
// holds four or five lines. The title is not changed: defaults for the instructions go to local
// copies.
QString TZUDaBancoABCBrasil::GerarRegistroTransacao240(const TZUDaTitulo& t)
{
    static const CnabRecord p(QStringLiteral("segmento P ABC Brasil"), kSegmentoP, 240);
    static const CnabRecord q(QStringLiteral("segmento Q ABC Brasil"), kSegmentoQ, 240);
    static const CnabRecord r(QStringLiteral("segmento R ABC Brasil"), kSegmentoR, 240);
    static const CnabRecord s(QStringLiteral("segmento S ABC Brasil"), kSegmentoS, 240);
    static const CnabRecord y(QStringLiteral("segmento Y-52 ABC Brasil"), kSegmentoY52, 240);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& sac = t.Sacado;
    const QString mov = movimento(t.OcorrenciaOriginal.Tipo);
    // The digit and the kind can each raise an error. They are settled here, like the two
    // instruction codes below, before proximoRegistroLote() gives out the first number for this
    // title.
    const QString digito = CalcularDigitoVerificador(t);
    const QString carac = caracteristica(t.CaracTitulo);
    const bool comJuros = t.ValorMoraJuros > 0;
    // The discount needs both an amount and a valid date. Without either, its code and its date
    // are written as zero.
    const bool comDesconto = t.ValorDesconto > platform::Decimal(0) && t.DataDesconto.isValid();
    const QDate venc = t.Vencimento();
    // The instructions as the bank reads them; the title keeps its own.
    QString protesto = t.Instrucao1.trimmed();
    QString diasProtesto = QStringLiteral("0");
    // The protest code counts only when the protest date falls after the due date; otherwise what
    // Instrucao1 holds is not even checked.
    if (t.DataProtesto().isValid() && venc.isValid() && t.DataProtesto() > venc) {
        // An empty instruction becomes 1. The length is tested along with contains because
        // contains looks for a piece of text: "12" is found inside "01239" and would pass alone.
        if (protesto.isEmpty())
            protesto = QStringLiteral("1");
        else if (protesto.size() != 1 || !QStringLiteral("01239").contains(protesto))
            throw EZUDaBoleto(QStringLiteral("Código de protesto informado incorretamente!"));
        // Calendar days, always above zero in this branch: due on the 10th with protest on the
        // 15th gives 5. The field has two digits.
        diasProtesto = QString::number(venc.daysTo(t.DataProtesto()));
    } else {
        // Without a protest date after the due date, the code is 3 and the days stay 0, whatever
        // the title's instruction says.
        protesto = QStringLiteral("3");
    }
    QString baixa = t.Instrucao2.trimmed();
    // An empty instruction becomes 2. As with the protest code, the length test keeps out a piece
    // such as "23", which contains would find.
    if (baixa.isEmpty())
        baixa = QStringLiteral("2");
    else if (baixa.size() != 1 || !QStringLiteral("123").contains(baixa))
        throw EZUDaBoleto(QStringLiteral("Código de Baixa/Devolução informado incorretamente!"));
    // The distance between the two dates without its sign: 30 days before or after the due date
    // both give 30. It is 0 when either date is not valid.
    const QString diasBaixa = t.DataBaixa.isValid() && venc.isValid() ? QString::number(qAbs(venc.daysTo(t.DataBaixa))) : QStringLiteral("0");

    QStringList segmentos;
    // Each segment takes its number as it is written, one call to proximoRegistroLote() for each,
    // so the numbers follow the order of the lines. Another call, or segments written in another
    // order, would break the sequence.
    segmentos << p.write({
        {QStringLiteral("Registro"), QString::number(proximoRegistroLote())},
        {QStringLiteral("Movimento"), mov},
        {QStringLiteral("Convenio"), c.Convenio},
        {QStringLiteral("Modalidade"), c.Modalidade.trimmed()},
        {QStringLiteral("NossoNumero"), t.NossoNumero},
        {QStringLiteral("Digito"), digito},
        {QStringLiteral("Carac"), carac},
        {QStringLiteral("Distribuicao"), c.IdentDistribuicao == TZUDaIdentDistribuicao::tbBancoDistribui ? QStringLiteral("1") : QStringLiteral("2")},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("Vencimento"), ddmmaaaa(venc)},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("S") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), ddmmaaaa(t.DataDocumento)},
        {QStringLiteral("CodigoJuros"), comJuros ? QStringLiteral("1") : QStringLiteral("3")},
        {QStringLiteral("DataJuros"), comJuros ? ddmmaaaa(t.DataMoraJuros) : QStringLiteral("0")},
        {QStringLiteral("Juros"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("CodigoDesconto"), comDesconto ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("DataDesconto"), comDesconto ? ddmmaaaa(t.DataDesconto) : QStringLiteral("0")},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("Identificacao"), t.NossoNumero + digito},
        {QStringLiteral("CodigoProtesto"), protesto},
        {QStringLiteral("DiasProtesto"), diasProtesto},
        {QStringLiteral("CodigoBaixa"), baixa},
        {QStringLiteral("DiasBaixa"), diasBaixa},
    });
    const TZUDaSacadoAvalista& g = sac.SacadoAvalista;
    // Marks are dropped before the split: 01310-100 becomes 01310100, then 01310 and 100. With
    // five digits or fewer the suffix is empty.
    const QString cep = digitosDe(sac.CEP);
    // The outer trim removes the blank left in front when the street is empty.
    const QString enderecoSacado = QString(sac.Logradouro.trimmed() + QLatin1Char(' ') + sac.Numero.trimmed() + sac.Complemento.trimmed()).trimmed();
    // The guarantor's type depends on the document: without one it is written as 0 and Pessoa is
    // not looked at.
    segmentos << q.write({
        {QStringLiteral("Registro"), QString::number(proximoRegistroLote())},
        {QStringLiteral("Movimento"), mov},
        {QStringLiteral("TipoSacado"), pessoa(sac.Pessoa)},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(sac.CNPJCPF)},
        {QStringLiteral("Nome"), sac.NomeSacado.trimmed()},
        {QStringLiteral("Endereco"), enderecoSacado},
        {QStringLiteral("Bairro"), sac.Bairro.trimmed()},
        {QStringLiteral("CEP"), cep.left(5)},
        {QStringLiteral("SufixoCEP"), cep.mid(5, 3)},
        {QStringLiteral("Cidade"), sac.Cidade.trimmed()},
        {QStringLiteral("UF"), sac.UF},
        {QStringLiteral("TipoAvalista"), g.CNPJCPF.isEmpty() ? QStringLiteral("0") : pessoa(g.Pessoa)},
        {QStringLiteral("CNPJCPFAvalista"), letrasEDigitos(g.CNPJCPF)},
        {QStringLiteral("NomeAvalista"), g.NomeAvalista},
    });
    // Without a fine the segment is still written, with its code, date and amount at zero, so
    // every title has an R.
    const bool multa = t.PercentualMulta > 0;
    segmentos << r.write({
        {QStringLiteral("Registro"), QString::number(proximoRegistroLote())},
        {QStringLiteral("Movimento"), mov},
        {QStringLiteral("CodigoMulta"), multa ? QStringLiteral("2") : QStringLiteral("0")},
        {QStringLiteral("DataMulta"), multa ? ddmmaaaa(t.DataMulta) : QStringLiteral("0")},
        {QStringLiteral("Multa"), multa ? escalado(t.PercentualMulta, 4) : QStringLiteral("0")},
    });
    // value() gives an empty text for a message that is not there, where at() would need the list
    // to be long enough. Messages after the second are not sent.
    segmentos << s.write({
        {QStringLiteral("Registro"), QString::number(proximoRegistroLote())},
        {QStringLiteral("Movimento"), mov},
        {QStringLiteral("Mensagem1"), t.Mensagem.value(0)},
        {QStringLiteral("Mensagem2"), t.Mensagem.value(1)},
    });
    const TZUDaListadeNFes& notas = t.ListaDadosNFe;
    // Tested before the number is taken: a title without notes must not use up a number for a line
    // that is never written.
    if (notas.Count() > 0) {
        CnabValues v{
            {QStringLiteral("Registro"), QString::number(proximoRegistroLote())},
            {QStringLiteral("Movimento"), mov},
        };
        // Always two turns, since the segment has two slots. Notes after the second are not
        // written.
        for (int k = 0; k < 2; ++k) {
            const QString n = QString::number(k + 1);
            if (k < notas.Count()) {
                const TZUDaDadosNFe& nf = notas.Objects(k);
                v.insert(QStringLiteral("Numero") + n, nf.NumNFe);
                v.insert(QStringLiteral("Valor") + n, centavos(nf.ValorNFe));
                v.insert(QStringLiteral("Emissao") + n, ddmmaaaa(nf.EmissaoNFe));
                // A key is 44 digits: a longer one is someone else's, never cut into shape.
                if (nf.ChaveNFe.size() > 44)
                    throw EZUDaBoleto(QStringLiteral("Chave da NF-e \"%1\" não cabe em 44 posições").arg(nf.ChaveNFe));
                v.insert(QStringLiteral("Chave") + n, nf.ChaveNFe);
            } else {
                // Fills the second slot when there is one note. The key's field is Alpha, so its
                // zeros are given in full, all 44, while value and date are numeric fields and a
                // single zero is enough.
                v.insert(QStringLiteral("Valor") + n, QStringLiteral("0"));
                v.insert(QStringLiteral("Emissao") + n, QStringLiteral("0"));
                v.insert(QStringLiteral("Chave") + n, QString(44, QLatin1Char('0')));
            }
        }
        segmentos << y.write(v);
    }
    // There is no break after the last segment, as in the header.
    return segmentos.join(QStringLiteral("\r\n"));
}

// Counts from the lines already written, not from the titles, so the totals describe what the file
// really holds. Two simple titles adding up to 150.00 and a linked one of 80.00 give 2 and 15000,
// 1 and 8000, and zeros for the other kinds.
QString TZUDaBancoABCBrasil::GerarRegistroTrailler240(const QStringList& remessa)
{
    static const CnabRecord lote(QStringLiteral("trailer de lote 240 ABC Brasil"), kTrailerLote, 240);
    static const CnabRecord arquivo(QStringLiteral("trailer de arquivo 240 ABC Brasil"), kTrailerArquivo, 240);
    const auto porTipo = [&remessa](QChar codigo) {
        // Index 57 is position 58, the Carac field of kSegmentoP. at() needs a line with at least
        // 58 characters.
        return cnab240::resumirLote(remessa, [codigo](const QString& l) { return l.at(57) == codigo; });
    };
    // With no filter, this summary gives the record counts for the lot and for the file; the four
    // filtered ones give titles and totals.
    const cnab240::ResumoLote todos = cnab240::resumirLote(remessa);
    // The codes are those that caracteristica() writes: 1 simple, 5 linked, 3 pledged and 4
    // discounted.
    const cnab240::ResumoLote simples = porTipo(u'1'), vinculada = porTipo(u'5'), caucionada = porTipo(u'3'), descontada = porTipo(u'4');
    // Has to come before the assignments below, because it sets these same members to zero.
    IniciarRemessa();
    QtdCobrancaSimples = simples.titulos;
    TotalCobrancaSimples = simples.total;
    QtdCobrancaVinculada = vinculada.titulos;
    TotalCobrancaVinculada = vinculada.total;
    QtdCobrancaCaucionada = caucionada.titulos;
    TotalCobrancaCaucionada = caucionada.total;
    QtdCobrancaDescontada = descontada.titulos;
    TotalCobrancaDescontada = descontada.total;
    // Two lines again, the lot's trailer and then the file's, each with its own record count.
    return lote.write({
               {QStringLiteral("Registros"), QString::number(todos.registrosLote)},
               {QStringLiteral("QtdSimples"), QString::number(simples.titulos)}, {QStringLiteral("TotalSimples"), centavos(simples.total)},
               {QStringLiteral("QtdVinculada"), QString::number(vinculada.titulos)}, {QStringLiteral("TotalVinculada"), centavos(vinculada.total)},
               {QStringLiteral("QtdCaucionada"), QString::number(caucionada.titulos)}, {QStringLiteral("TotalCaucionada"), centavos(caucionada.total)},
               {QStringLiteral("QtdDescontada"), QString::number(descontada.titulos)}, {QStringLiteral("TotalDescontada"), centavos(descontada.total)},
           })
        + QStringLiteral("\r\n") + arquivo.write({{QStringLiteral("Registros"), QString::number(todos.registrosArquivo)}});
}

// Checks the bank, compares or takes over the beneficiary, reads the file's date and number, and
// then lets lerSegmentosTU walk the lines and call back for each T and U.
void TZUDaBancoABCBrasil::LerRetorno240(const QStringList& retorno)
{
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    // The empty list is tested first, since at(0) needs a line to exist.
    if (retorno.isEmpty() || !retorno.at(0).startsWith(QLatin1String("246")))
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do banco\r\nBanco ABC Brasil").arg(b.NomeArqRetorno));
    const QString& h = retorno.at(0);
    const QString codigo = h.mid(32, 20);
    const QString nome = h.mid(72, 30);
    const QString documento = ultimos(letrasEDigitos(h.mid(18, 14)), 14);
    if (!b.LeCedenteRetorno) {
        // A CPF comes zero-filled to a CNPJ's width.
        const QString nosso = letrasEDigitos(c.CNPJCPF());
        // How much longer the file's document is than ours. An 11-character CPF in a 14-character
        // field leaves 3, and those 3 in front must all be zeros for the two to match.
        const qsizetype sobra = documento.size() - nosso.size();
        // The sign is tested first: when the file's document is the shorter one there is no match,
        // and mid and left never see a negative length.
        const bool igual = sobra >= 0 && documento.mid(sobra) == nosso && documento.left(sobra).count(QLatin1Char('0')) == sobra;
        if (!igual)
            throw EZUDaBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    } else {
        c.Nome = nome;
        c.CodigoCedente = codigo;
        c.setCNPJCPF(documento);
        // Anything but 1, a blank included, is taken as a company.
        c.TipoInscricao = platform::longOrZero(h.mid(17, 1)) == 1 ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
    }
    // Cleared only after the bank and the beneficiary were accepted, so a refused file leaves the
    // titles from before in place.
    b.ListadeBoletos().Clear();
    const CnabValues cabecalho{{QStringLiteral("Data"), h.mid(143, 8)}, {QStringLiteral("Numero"), h.mid(157, 6)}};
    const LeitorCamposCnab lh(cabecalho, 1, b.ErrosRetorno);
    b.DataArquivo = lh.data("Data");
    // A file number that cannot be read becomes 0 and does not stop the reading.
    b.NumeroArquivo = int(lh.inteiro("Numero").value_or(0));
    // The first function handles a segment T and identifies the title; the second handles a U and
    // adds what was paid.
    cnab240::lerSegmentosTU(
        retorno, b,
        [this](const QString& linha, const LeitorCamposCnab& l, TZUDaTitulo& t) {
            // Ten characters from position 47, the place the number has in segment P. The check
            // digit at 57 is left out, and the number is zero-filled back to its full width.
            t.NossoNumero = esquerda(l.digitos(linha.mid(46, TamanhoMaximoNossoNum), "NossoNumero"), TamanhoMaximoNossoNum);
            // The same 15 columns go to both fields, as they come, without trimming.
            t.SeuNumero = linha.mid(58, 15);
            t.NumeroDocumento = linha.mid(58, 15);
            t.setCarteira(linha.mid(57, 1));
            t.setValorDocumento(l.valor("ValorDocumento"));
            t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
            t.setVencimento(l.data("Vencimento"));
            t.Sacado.Pessoa = linha.mid(132, 1) == QLatin1String("1") ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
            t.Sacado.CNPJCPF = linha.mid(133, 15).trimmed();
            t.Sacado.NomeSacado = linha.mid(148, 40).trimmed();
            // Set before the reasons, because both the test for a DDA refusal and the text of each
            // reason depend on the kind.
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(l.codigo("Ocorrencia"));
            // The two lists start empty and grow together, so the text at an index describes the
            // reason at that same index.
            t.MotivoRejeicaoComando.clear();
            t.DescricaoMotivoRejeicaoComando.clear();
            // This refusal has a single reason of 8 characters. It is kept whole, as reason and as
            // description, and the return keeps it from being cut into pairs below.
            if (t.OcorrenciaOriginal.Tipo == O::toRetornoTituloDDARecusadoCIP) {
                t.MotivoRejeicaoComando << linha.mid(213, 8);
                t.DescricaoMotivoRejeicaoComando << linha.mid(213, 8);
                return;
            }
            // Five pairs, at 213, 215, 217, 219 and 221. For a rejected entry, 0308000000 gives
            // the reasons 03 and 08 with their texts, and the three pairs of zeros are passed
            // over.
            for (int p = 213; p < 223; p += 2) {
                const QString motivo = linha.mid(p, 2);
                // An empty pair is skipped rather than taken as the end, so a reason that comes
                // after a gap is still read.
                if (motivo.trimmed().isEmpty() || motivo == QLatin1String("00"))
                    continue;
                t.MotivoRejeicaoComando << motivo;
                t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo);
            }
        },
        [](const QString&, const LeitorCamposCnab& l, TZUDaTitulo& t) {
            // Read first, because the amount received is then copied from the amount paid.
            cnab240::lerValoresSegmentoU(l, t);
            t.ValorRecebido = t.ValorPago;
            t.DataOcorrencia = l.data("DataOcorrencia");
            t.DataCredito = l.data("DataCredito");
        });
}

} // namespace kiv::finance::boleto
