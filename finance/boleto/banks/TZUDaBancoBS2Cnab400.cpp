// BS2 CNAB 400: header, detail, the wallet-41 record and the reader; the trailer is the generic one.

#include "TZUDaBancoBS2.h"

#include "TZUDaBancoInterTabelas_p.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "fiscal/base/DFeTexto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using O = TZUDaTipoOcorrencia;

// An entry holds the start column counted from 1, the width, the fill rule, and either a fixed
// text or the name under which the writer passes a value. The bank code at columns 77 to 79 and
// the date at 95 to 102 are also where LerRetorno400 looks in a return header, with offsets 76 and
// 94 counted from 0.
constexpr std::array kHeader{
    CnabField{1, 11, F::AlphaConst, "01REMESSA01"},
    CnabField{12, 15, F::AlphaConst, "COBRANCA"},
    CnabField{27, 14, F::Alpha, "CNPJCPF"},
    CnabField{41, 6, F::AlphaConst, ""},
    CnabField{47, 30, F::Alpha, "Nome"},
    CnabField{77, 3, F::NumericConst, "218"},
    CnabField{80, 15, F::AlphaConst, "BS2"},
    CnabField{95, 8, F::Numeric, "Data"},
    CnabField{103, 17, F::NumericConst, "00000000000000000"},
    CnabField{120, 3, F::ZeroText, "Densidade"},
    CnabField{123, 164, F::AlphaConst, ""},
    CnabField{287, 3, F::Numeric, "Versao"},
    CnabField{290, 100, F::AlphaConst, ""},
    CnabField{390, 5, F::Numeric, "NumeroRemessa"},
    CnabField{395, 6, F::NumericConst, "000001"},
};
// The check runs at compile time, so a layout that does not fit 400 columns stops the build
// instead of reaching a file.
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// The names must match those used in GerarRegistroTransacao400. What Campo195 and Campo206 carry
// depends on LayoutVersaoArquivo, within the same widths of 11 and 13.
constexpr std::array kDetalhe{
    CnabField{1, 11, F::NumericConst, "10000000000"},
    CnabField{12, 5, F::AlphaConst, ""},
    CnabField{17, 1, F::Alpha, "TipoAvalista"},
    CnabField{18, 14, F::ZeroText, "CNPJCPFAvalista"},
    CnabField{32, 3, F::AlphaConst, ""},
    CnabField{35, 25, F::Alpha, "SeuNumero"},
    CnabField{60, 11, F::Numeric, "NossoNumero"},
    CnabField{71, 10, F::Numeric, "CodigoCedente"},
    CnabField{81, 10, F::AlphaConst, ""},
    CnabField{91, 1, F::Numeric, "CodigoMulta"},
    CnabField{92, 12, F::Numeric, "ValorMulta"},
    CnabField{104, 4, F::Numeric, "PercentualMulta"},
    CnabField{108, 2, F::ZeroText, "Carteira"},
    CnabField{110, 2, F::Numeric, "Ocorrencia"},
    CnabField{112, 10, F::Alpha, "NumeroDocumento"},
    CnabField{122, 8, F::Numeric, "Vencimento"},
    CnabField{130, 13, F::Numeric, "Valor"},
    CnabField{143, 5, F::AlphaConst, ""},
    CnabField{148, 1, F::Alpha, "Emissor"},
    CnabField{149, 1, F::Numeric, "Especie"},
    CnabField{150, 1, F::Alpha, "Aceite"},
    CnabField{151, 8, F::Numeric, "DataDocumento"},
    CnabField{159, 2, F::AlphaConst, ""},
    CnabField{161, 1, F::NumericConst, "0"},
    CnabField{162, 12, F::Numeric, "Juros"},
    CnabField{174, 8, F::Numeric, "DataDesconto"},
    CnabField{182, 13, F::Numeric, "Desconto"},
    CnabField{195, 11, F::Alpha, "Campo195"},
    CnabField{206, 13, F::Numeric, "Campo206"},
    CnabField{219, 2, F::Numeric, "TipoSacado"},
    CnabField{221, 14, F::ZeroText, "CNPJCPF"},
    CnabField{235, 40, F::Alpha, "Nome"},
    CnabField{275, 40, F::Alpha, "Logradouro"},
    CnabField{315, 12, F::Alpha, "Bairro"},
    CnabField{327, 8, F::Alpha, "CEP"},
    CnabField{335, 15, F::Alpha, "Cidade"},
    CnabField{350, 2, F::Alpha, "UF"},
    CnabField{352, 40, F::Alpha, "Nome2"},
    CnabField{392, 3, F::NumericConst, "000"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

constexpr std::array kTipo2{
    CnabField{1, 1, F::NumericConst, "2"},
    CnabField{2, 120, F::Alpha, "Email"},
    CnabField{122, 229, F::AlphaConst, ""},
    CnabField{351, 44, F::Numeric, "ChaveNFe"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kTipo2, 400).check == CnabLayoutCheck::Ok);


// Fields named _ fill the gaps so that the layout covers all 400 columns. The reader takes some
// values straight from inside them, such as the nosso número at columns 60 to 70 and the wallet at
// 108 and 109. Everything is plain text at this stage; LeitorCamposCnab converts dates and amounts
// later.
constexpr std::array kDetalheRetorno{
    CnabField{1, 80, F::Alpha, "_"},
    CnabField{81, 8, F::Alpha, "DataCredito"},
    CnabField{89, 21, F::Alpha, "_"},
    CnabField{110, 2, F::Alpha, "Ocorrencia"},
    CnabField{112, 8, F::Alpha, "DataOcorrencia"},
    CnabField{120, 26, F::Alpha, "_"},
    CnabField{146, 8, F::Alpha, "Vencimento"},
    CnabField{154, 13, F::Alpha, "ValorDocumento"},
    CnabField{167, 86, F::Alpha, "_"},
    CnabField{253, 13, F::Alpha, "ValorRecebido"},
    CnabField{266, 135, F::Alpha, "_"},
};
static_assert(checkCnabLayout(kDetalheRetorno, 400).check == CnabLayoutCheck::Ok);

// Accents go first, so that an accented letter can survive as its plain letter. What is still
// outside printable ASCII, such as a tab or a long dash, is then replaced one for one by a space,
// which keeps the words apart and the length unchanged.
QString semAcentos(const QString& texto)
{
    QString r = fiscal::RemoverAcentos(texto);
    for (QChar& c : r)
        if (c.unicode() < 32 || c.unicode() > 126)
            c = QLatin1Char(' ');
    return r;
}

} // namespace

void TZUDaBancoBS2::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("header 400 BS2"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    // The header's own line number is the constant 000001 and the details count from the list's
    // size, so the list should be empty at this point.
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("Nome"), c.Nome},
        {QStringLiteral("Data"), ddmmaaaa(b.Relogio().date())},
        {QStringLiteral("Densidade"), DensidadeGravacao.trimmed()},
        {QStringLiteral("Versao"), QString::number(LayoutVersaoArquivo)},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
    }));
}

// Appends the title's detail and, for wallet 41, a second record. Line numbers come from the
// list's size before each append, so the header must already be there: the first title gets 2, its
// second record 3 and the next title 4.
void TZUDaBancoBS2::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("detalhe 400 BS2"), kDetalhe, 400);
    static const CnabRecord tipo2(QStringLiteral("registro 2 BS2"), kTipo2, 400);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const TZUDaSacadoAvalista& a = s.SacadoAvalista;
    const QString carteira = t.Carteira.trimmed();
    // False with the version 1 set by the constructor. Below version 2 the issuer is 0, columns
    // 195 to 205 carry the fine percentage and 206 to 218 the payment limit date plus five zeros,
    // 1503202500000 for 15 March 2025. From version 2 on, the same places carry N or M, blanks,
    // and the rebate.
    const bool versao2 = LayoutVersaoArquivo >= 2;
    // A guarantor of no known kind is written as a company: the record keeps its length.
    const QString tipoAvalista = a.CNPJCPF.isEmpty() ? QStringLiteral("0") : a.Pessoa == TZUDaPessoa::pFisica ? QStringLiteral("1") : QStringLiteral("2");
    const QString codigo = c.CodigoCedente.trimmed();
    // Tested before the detail is appended, so a bad code leaves the list as it was.
    if (digitosDe(codigo) != codigo)
        throw EZUDaBoleto(QStringLiteral("Código do beneficiário \"%1\" deve ser numérico").arg(codigo));
    // PercentualMulta holds the fine in both forms: a fixed one goes out as code 1 with a value
    // and a zero percentage, otherwise as code 2 with a percentage and a zero value. A discount
    // date is written only when the discount is above zero. The occurrence is 09 for
    // toRemessaBaixar and 01 for other types. The number sent is the printed one, ten digits and
    // the check digit, which fills its eleven columns.
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("TipoAvalista"), tipoAvalista},
        {QStringLiteral("CNPJCPFAvalista"), letrasEDigitos(a.CNPJCPF)},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("NossoNumero"), MontarCampoNossoNumero(t)},
        {QStringLiteral("CodigoCedente"), codigo},
        {QStringLiteral("CodigoMulta"), t.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2")},
        {QStringLiteral("ValorMulta"), t.MultaValorFixo ? escalado(t.PercentualMulta) : QStringLiteral("0")},
        {QStringLiteral("PercentualMulta"), t.MultaValorFixo ? QStringLiteral("0") : escalado(t.PercentualMulta)},
        {QStringLiteral("Carteira"), carteira},
        {QStringLiteral("Ocorrencia"), t.OcorrenciaOriginal.Tipo == O::toRemessaBaixar ? QStringLiteral("09") : QStringLiteral("01")},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaaaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Emissor"), !versao2 ? QStringLiteral("0") : c.ResponEmissao == TZUDaResponEmissao::tbCliEmite ? QStringLiteral("N") : QStringLiteral("M")},
        {QStringLiteral("Especie"), EspecieDocToCodigo(t.EspecieDoc)},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), ddmmaaaa(t.DataDocumento)},
        {QStringLiteral("Juros"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), t.ValorDesconto > platform::Decimal(0) ? ddmmaaaa(t.DataDesconto) : QStringLiteral("0")},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("Campo195"), versao2 ? QString() : exato(escalado(t.PercentualMulta), 11, "Percentual de multa")},
        {QStringLiteral("Campo206"), versao2 ? centavos(t.ValorAbatimento) : ddmmaaaa(t.DataLimitePagto) + QStringLiteral("00000")},
        {QStringLiteral("TipoSacado"), s.Pessoa == TZUDaPessoa::pFisica ? QStringLiteral("01") : s.Pessoa == TZUDaPessoa::pJuridica ? QStringLiteral("02") : QStringLiteral("99")},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("Nome"), semAcentos(s.NomeSacado)},
        {QStringLiteral("Logradouro"), semAcentos(s.Logradouro)},
        {QStringLiteral("Bairro"), semAcentos(s.Bairro)},
        {QStringLiteral("CEP"), exatoADireita(digitosDe(s.CEP), 8, "CEP").left(digitosDe(s.CEP).size())},
        {QStringLiteral("Cidade"), semAcentos(s.Cidade)},
        {QStringLiteral("UF"), semAcentos(s.UF)},
        {QStringLiteral("Nome2"), semAcentos(s.NomeSacado)},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    }));
    if (carteira != QLatin1String("41"))
        return;
    // The record has room for one 44-digit key, so only the title's first invoice is used. The
    // count is tested before Objects(0), and a title without invoices sends an empty key.
    const QString chave = t.ListaDadosNFe.Count() > 0 ? digitosDe(t.ListaDadosNFe.Objects(0).ChaveNFe) : QString();
    remessa << maiusculasAscii(tipo2.write({
        {QStringLiteral("Email"), s.Email},
        {QStringLiteral("ChaveNFe"), chave},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    }));
}

// Turns each detail line into a new title in the boleto's list. A problem found in a line is added
// to ErrosRetorno and reading goes on, so a caller must look at those errors as well as at the
// titles.
void TZUDaBancoBS2::LerRetorno400(const QStringList& retorno)
{
    static const CnabRecord detalhe(QStringLiteral("detalhe de retorno 400 BS2"), kDetalheRetorno, 400);
    TZUDaBoleto& b = boleto();
    // The empty test comes first because at(0) needs a line. Both tests run before anything is
    // changed, so another bank's file leaves the loaded titles in place.
    if (retorno.isEmpty() || platform::longOrZero(retorno.at(0).mid(76, 3)) != Numero)
        throw EZUDaBoleto(QStringLiteral("%1não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    const CnabValues cabecalho{{QStringLiteral("Data"), retorno.at(0).mid(94, 8)}};
    b.DataArquivo = LeitorCamposCnab(cabecalho, 1, b.ErrosRetorno).data("Data");
    b.ListadeBoletos().Clear();
    // The first and last lines are taken as header and trailer: of four lines, indexes 1 and 2 are
    // read. A file with only a header gives no titles.
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        if (!linha.startsWith(QLatin1Char('1')))
            continue;
        const CnabRecord::Read r = detalhe.read(linha);
        b.ErrosRetorno << r.errors;
        const LeitorCamposCnab l(r.values, i + 1, b.ErrosRetorno);
        TZUDaTitulo& t = b.CriarTituloNaLista();
        // The return's single reference, at columns 120 to 129, fills both SeuNumero and
        // NumeroDocumento.
        t.SeuNumero = linha.mid(119, 10).trimmed();
        t.NumeroDocumento = t.SeuNumero;
        const QString nosso = linha.mid(59, 11).trimmed();
        // A number with other characters is reported under its line, counted from 1, but the title
        // is kept with the text as read.
        if (digitosDe(nosso) != nosso)
            b.ErrosRetorno << QStringLiteral("Linha %1: nosso número não numérico: \"%2\"").arg(i + 1).arg(nosso);
        // Trimming may shorten the text, so it is padded back to 11 places: 1234 becomes
        // 00000001234.
        t.NossoNumero = nosso.rightJustified(TamanhoMaximoNossoNum, QLatin1Char('0'));
        t.Carteira = linha.mid(107, 2);
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(l.codigo("Ocorrencia"));
        // Tipo must be set first: the code it maps back to is compared with the two characters
        // actually read.
        t.OcorrenciaOriginal.CodigoLido = inter::codigoLidoSeOutro(linha.mid(109, 2), TipoOcorrenciaToCod(t.OcorrenciaOriginal.Tipo));
        t.EspecieDoc = CodigoToEspecieDoc(linha.mid(174, 1));
        t.setValorDocumento(l.valor("ValorDocumento"));
        t.ValorRecebido = l.valor("ValorRecebido");
        t.DataOcorrencia = l.data("DataOcorrencia");
        t.setVencimento(l.data("Vencimento"));
        t.DataCredito = l.data("DataCredito");
    }
}

} // namespace kiv::finance::boleto
