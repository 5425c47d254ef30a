// Inter CNAB 400: header, detail, the e-mail and guarantor record, trailer and the reader.

#include "TZUDaBancoInter.h"

#include "TipoDocumentoCnab_p.h"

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

// The sequence number is the constant 000001, so the header must be the first line of the list.
// Starts are 1-based and the fields follow each other without gaps up to position 400.
constexpr std::array kHeader{
    CnabField{1, 11, F::AlphaConst, "01REMESSA01"},
    CnabField{12, 15, F::AlphaConst, "COBRANCA"},
    CnabField{27, 20, F::AlphaConst, ""},
    CnabField{47, 30, F::Alpha, "Nome"},
    CnabField{77, 3, F::NumericConst, "077"},
    CnabField{80, 15, F::AlphaConst, "INTER"},
    CnabField{95, 6, F::Numeric, "Data"},
    CnabField{101, 10, F::AlphaConst, ""},
    CnabField{111, 7, F::Numeric, "NumeroRemessa"},
    CnabField{118, 277, F::AlphaConst, ""},
    CnabField{395, 6, F::NumericConst, "000001"},
};
// The check runs at compile time, here and after each table below, so a layout it does not accept
// stops the build.
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// The quoted names are the keys GerarRegistroTransacao400 writes. Fine, interest and discount each
// have a code field that says how to read the amounts beside it, so code and amounts must be
// filled together.
constexpr std::array kDetalhe{
    CnabField{1, 1, F::NumericConst, "1"},
    CnabField{2, 19, F::AlphaConst, ""},
    CnabField{21, 3, F::ZeroText, "Carteira"},
    CnabField{24, 4, F::NumericConst, "0001"},
    CnabField{28, 10, F::ZeroText, "Conta"},
    CnabField{38, 25, F::Alpha, "SeuNumero"},
    CnabField{63, 3, F::AlphaConst, ""},
    CnabField{66, 1, F::Numeric, "CodigoMulta"},
    CnabField{67, 13, F::Numeric, "ValorMulta"},
    CnabField{80, 4, F::Numeric, "PercentualMulta"},
    CnabField{84, 6, F::Numeric, "DataMulta"},
    CnabField{90, 11, F::Numeric, "NossoNumero"},
    CnabField{101, 8, F::AlphaConst, ""},
    CnabField{109, 2, F::NumericConst, "01"},
    CnabField{111, 10, F::Alpha, "NumeroDocumento"},
    CnabField{121, 6, F::Numeric, "Vencimento"},
    CnabField{127, 13, F::Numeric, "Valor"},
    CnabField{140, 2, F::Numeric, "DiasLimite"},
    CnabField{142, 6, F::AlphaConst, ""},
    CnabField{148, 2, F::BlankPadded, "Especie"},
    CnabField{150, 1, F::AlphaConst, "N"},
    CnabField{151, 9, F::AlphaConst, ""},
    CnabField{160, 1, F::Numeric, "CodigoJuros"},
    CnabField{161, 13, F::Numeric, "ValorJuros"},
    CnabField{174, 4, F::Numeric, "TaxaJuros"},
    CnabField{178, 6, F::Numeric, "DataJuros"},
    CnabField{184, 1, F::Numeric, "CodigoDesconto"},
    CnabField{185, 13, F::Numeric, "Desconto"},
    CnabField{198, 4, F::NumericConst, "0000"},
    CnabField{202, 6, F::Numeric, "DataDesconto"},
    CnabField{208, 13, F::Numeric, "Abatimento"},
    CnabField{221, 2, F::Numeric, "TipoSacado"},
    CnabField{223, 14, F::ZeroText, "CNPJCPF"},
    CnabField{237, 40, F::Alpha, "Nome"},
    CnabField{277, 40, F::Alpha, "Endereco"},
    CnabField{317, 8, F::Numeric, "CEP"},
    CnabField{325, 70, F::Alpha, "Mensagem"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

// One record for two purposes: the payer's e-mail and the guarantor. Either may be there without
// the other, and the guarantor's fields are given values only when he has a document number.
constexpr std::array kTipo3{
    CnabField{1, 1, F::NumericConst, "3"},
    CnabField{2, 50, F::Alpha, "Email"},
    CnabField{52, 10, F::AlphaConst, ""},
    CnabField{62, 2, F::Alpha, "TipoAvalista"},
    CnabField{64, 14, F::Alpha, "CNPJCPFAvalista"},
    CnabField{78, 60, F::BlankPadded, "NomeAvalista"},
    CnabField{138, 60, F::Alpha, "Endereco"},
    CnabField{198, 45, F::Alpha, "Bairro"},
    CnabField{243, 8, F::Alpha, "CEP"},
    CnabField{251, 30, F::Alpha, "Cidade"},
    CnabField{281, 2, F::Alpha, "UF"},
    CnabField{283, 112, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kTipo3, 400).check == CnabLayoutCheck::Ok);

constexpr std::array kTrailer{
    CnabField{1, 1, F::NumericConst, "9"},
    CnabField{2, 6, F::Numeric, "Quantidade"},
    CnabField{8, 387, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kTrailer, 400).check == CnabLayoutCheck::Ok);

// Names only the columns read through LeitorCamposCnab; "_" marks stretches not read by name.
// LerRetorno400 takes several columns out of those stretches with mid, which counts from 0, so
// position 90 here is index 89 there.
constexpr std::array kDetalheRetorno{
    CnabField{1, 89, F::Alpha, "_"},
    CnabField{90, 2, F::Alpha, "Ocorrencia"},
    CnabField{92, 6, F::Alpha, "DataOcorrencia"},
    CnabField{98, 21, F::Alpha, "_"},
    CnabField{119, 6, F::Alpha, "Vencimento"},
    CnabField{125, 13, F::Alpha, "ValorDocumento"},
    CnabField{138, 22, F::Alpha, "_"},
    CnabField{160, 13, F::Alpha, "ValorRecebido"},
    CnabField{173, 6, F::Alpha, "DataCredito"},
    CnabField{179, 222, F::Alpha, "_"},
};
static_assert(checkCnabLayout(kDetalheRetorno, 400).check == CnabLayoutCheck::Ok);

// The barcode and number code of this class has its own copy of this test; both must name the same
// wallet, or the file and the printed title would differ in number width.
bool carteira112(const QString& carteira) { return carteira == QLatin1String("112"); }

// Accents removed and anything outside printable ASCII blanked, runs of blanks made one.
QString semAcentos(const QString& texto, bool juntarBrancos = false)
{
    QString r = fiscal::RemoverAcentos(texto);
    // Each bad UTF-16 unit becomes one blank, so this step keeps the length and the positions of
    // the other characters.
    for (QChar& c : r)
        if (c.unicode() < 32 || c.unicode() > 126)
            c = QLatin1Char(' ');
    // simplified also takes the blanks off both ends, which closes the gaps left by empty address
    // parts.
    return juntarBrancos ? r.simplified() : r;
}

QString codigoDesconto(TZUDaTipoDesconto tipo)
{
    using D = TZUDaTipoDesconto;
    // The code tells fixed amounts (1 to 3) from percentages (4 to 6), and within each the date,
    // calendar-day and working-day forms. Anything else, no discount included, gives "0".
    switch (tipo) {
    case D::tdValorFixoAteDataInformada: return QStringLiteral("1");
    case D::tdValorAntecipacaoDiaCorrido: return QStringLiteral("2");
    case D::tdValorAntecipacaoDiaUtil: return QStringLiteral("3");
    case D::tdPercentualAteDataInformada: return QStringLiteral("4");
    case D::tdPercentualSobreValorNominalDiaCorrido: return QStringLiteral("5");
    case D::tdPercentualSobreValorNominalDiaUtil: return QStringLiteral("6");
    default: return QStringLiteral("0");
    }
}

QString tipoSacado(TZUDaPessoa p)
{
    // Three outcomes: a person type that is neither pFisica nor pJuridica goes as "99".
    return p == TZUDaPessoa::pFisica ? QStringLiteral("01") : p == TZUDaPessoa::pJuridica ? QStringLiteral("02") : QStringLiteral("99");
}

} // namespace

void TZUDaBancoInter::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("header 400 Inter"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    // Kept so that NumeroRemessa() can report it afterwards; each new header replaces it.
    m_numeroRemessa = numeroRemessa;
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("Nome"), b.Cedente().Nome},
        {QStringLiteral("Data"), ddmmaa(b.Relogio().date())},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
    }));
}

void TZUDaBancoInter::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("detalhe 400 Inter"), kDetalhe, 400);
    static const CnabRecord tipo3(QStringLiteral("registro 3 Inter"), kTipo3, 400);
    static constexpr cnab::EspecieCodigo kEspecies[] = {{"DM", "01"}};
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const QString carteira = t.Carteira.trimmed();
    // The bank numbers wallet 112 itself: zeros, or the number it already gave, and no digit.
    // The title is not touched.
    QString nosso;
    // A number the bank has already returned is reduced to its digits and fitted to 11; with none,
    // eleven zeros go out.
    if (carteira112(carteira)) {
        const QString devolvido = t.RetornoWeb.DadosRet.TituloRet.NossoNumero;
        nosso = devolvido.isEmpty() ? QString(11, QLatin1Char('0')) : exato(digitosDe(devolvido), 11, "Nosso número");
    } else {
        // Ten digits from nossoNumero and the check digit make the 11 of the field.
        nosso = exato(nossoNumero(t) + CalcularDigitoVerificador(t), 11, "Nosso número");
    }
    const bool comJuros = t.ValorMoraJuros > 0;
    // No interest gives "0", an amount per day "1", and every other interest code counts as a
    // rate, "2". The code also picks the column below: the figure goes to ValorJuros or to
    // TaxaJuros, and the other gets zero.
    const QString codigoJuros = !comJuros ? QStringLiteral("0") : t.CodigoMoraJuros == TZUDaCodigoJuros::cjValorDia ? QStringLiteral("1") : QStringLiteral("2");
    const QString juros = comJuros ? escalado(t.ValorMoraJuros) : QStringLiteral("0");
    int diasLimite = 0;
    if (t.DataLimitePagto.isValid() && t.Vencimento().isValid() && t.DataLimitePagto >= t.Vencimento()) {
        const qint64 d = t.Vencimento().daysTo(t.DataLimitePagto);
        // Only limits of exactly 30 or 60 days after the due date are sent. Due on 1 March with a
        // limit of 31 March gives 30; a limit of 30 March is 29 days and goes as 0.
        diasLimite = d == 30 || d == 60 ? int(d) : 0;
    }
    // PercentualMulta holds the fine in both forms: MultaValorFixo says whether it is an amount or
    // a rate, and so which of the two columns takes it.
    const bool multa = t.PercentualMulta > 0;
    // Lines are joined by one blank and cut at 70, the width of the Mensagem field, so text beyond
    // that is dropped without an error.
    QString mensagem = t.Mensagem.join(QLatin1Char(' ')).left(70);
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("Carteira"), exato(carteira, 3, "Carteira")},
        {QStringLiteral("Conta"), c.Conta() + c.ContaDigito},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("CodigoMulta"), !multa ? QStringLiteral("0") : t.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2")},
        {QStringLiteral("ValorMulta"), multa && t.MultaValorFixo ? escalado(t.PercentualMulta) : QStringLiteral("0")},
        {QStringLiteral("PercentualMulta"), multa && !t.MultaValorFixo ? escalado(t.PercentualMulta) : QStringLiteral("0")},
        {QStringLiteral("DataMulta"), multa && t.DataMulta.isValid() ? ddmmaa(t.DataMulta) : QStringLiteral("0")},
        {QStringLiteral("NossoNumero"), nosso},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("DiasLimite"), QString::number(diasLimite)},
        {QStringLiteral("Especie"), cnab::codigoDaEspecie(kEspecies, t.EspecieDoc, cnab::Sigla::Aparada, {.recusaLonga = false})},
        {QStringLiteral("CodigoJuros"), codigoJuros},
        {QStringLiteral("ValorJuros"), codigoJuros == QLatin1String("1") ? juros : QStringLiteral("0")},
        {QStringLiteral("TaxaJuros"), codigoJuros == QLatin1String("2") ? juros : QStringLiteral("0")},
        {QStringLiteral("DataJuros"), comJuros ? DefineDataMoraJuros(t, QStringLiteral("ddMMyy")) : QStringLiteral("0")},
        {QStringLiteral("CodigoDesconto"), codigoDesconto(t.TipoDesconto)},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("DataDesconto"), t.ValorDesconto > platform::Decimal(0) ? ddmmaa(t.DataDesconto) : QStringLiteral("0")},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), tipoSacado(s.Pessoa)},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("Nome"), semAcentos(s.NomeSacado)},
        {QStringLiteral("Endereco"), semAcentos(QStringList{s.Logradouro, s.Numero, s.Complemento, s.Bairro, s.Cidade, s.UF}.join(QLatin1Char(' ')), true)},
        {QStringLiteral("CEP"), exato(digitosDe(s.CEP), 8, "CEP")},
        {QStringLiteral("Mensagem"), mensagem},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    }));
    const TZUDaSacadoAvalista& a = s.SacadoAvalista;
    // The second record is written only for an e-mail or a guarantor's document; a guarantor with
    // only a name does not cause one.
    if (s.Email.isEmpty() && a.CNPJCPF.isEmpty())
        return;
    // The detail is already in the list, so size() + 1 gives the next number: after a header and
    // one detail it is 3.
    CnabValues v{{QStringLiteral("Email"), s.Email}, {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)}};
    if (!a.CNPJCPF.isEmpty()) {
        v.insert(QStringLiteral("TipoAvalista"), a.Pessoa == TZUDaPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02"));
        // Letters are kept as well as digits, and the result is fitted to the 14 positions of the
        // field.
        v.insert(QStringLiteral("CNPJCPFAvalista"), exato(letrasEDigitos(a.CNPJCPF), 14, "CNPJ/CPF do avalista"));
        // Cut here to the 60 positions of the field, so a long name is shortened.
        v.insert(QStringLiteral("NomeAvalista"), semAcentos(a.NomeAvalista).left(60));
        v.insert(QStringLiteral("Endereco"), semAcentos(QStringList{a.Logradouro, a.Numero, a.Complemento}.join(QLatin1Char(' ')), true));
        v.insert(QStringLiteral("Bairro"), a.Bairro);
        v.insert(QStringLiteral("CEP"), exato(digitosDe(a.CEP), 8, "CEP do avalista"));
        v.insert(QStringLiteral("Cidade"), a.Cidade);
        v.insert(QStringLiteral("UF"), a.UF);
    }
    remessa << maiusculasAscii(tipo3.write(v));
}

void TZUDaBancoInter::GerarRegistroTrailler400(QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("trailer 400 Inter"), kTrailer, 400);
    // Quantidade counts the lines between header and trailer, second records included. With a
    // header, two details and one second record the list has 4 lines, so Quantidade is 3 and
    // Sequencial 5.
    remessa << registro.write({{QStringLiteral("Quantidade"), QString::number(remessa.size() - 1)},
                               {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)}});
}

void TZUDaBancoInter::LerRetorno400(const QStringList& retorno)
{
    static const CnabRecord detalhe(QStringLiteral("detalhe de retorno 400 Inter"), kDetalheRetorno, 400);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    // Index 76 is position 77, where the header carries the bank number. The empty test must come
    // first, as at(0) needs a line; a header too short to hold the number is refused too.
    if (retorno.isEmpty() || platform::longOrZero(retorno.at(0).mid(76, 3)) != Numero)
        throw EZUDaBoleto(QStringLiteral("%1não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    const QString& h = retorno.at(0);
    const CnabValues cabecalho{{QStringLiteral("Data"), h.mid(94, 6)}};
    // The date goes through a one-entry map so that it is read by the same field reader as the
    // details, with 1 as its line number and ErrosRetorno as its error list.
    b.DataArquivo = LeitorCamposCnab(cabecalho, 1, b.ErrosRetorno).data("Data");
    // Titles already in the list are discarded, but only after the header has passed, so a file of
    // another bank leaves them in place.
    b.ListadeBoletos().Clear();
    // The first and last lines are left out as header and trailer, whatever they hold; in between,
    // only lines that start with "1" make titles.
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        if (!linha.startsWith(QLatin1Char('1')))
            continue;
        const CnabRecord::Read r = detalhe.read(linha);
        // Read errors are collected and the reading goes on, so a line with a bad field still
        // gives a title.
        b.ErrosRetorno << r.errors;
        const LeitorCamposCnab l(r.values, i + 1, b.ErrosRetorno);
        // A line that leaves them blank does not blank what an earlier one gave.
        if (b.LeCedenteRetorno && !linha.mid(23, 14).trimmed().isEmpty()) {
            // Agency and account stand where the remittance detail writes them, positions 24 to 27
            // and 28 to 37; the name comes from the header.
            c.setAgencia(linha.mid(23, 4));
            c.Nome = h.mid(46, 30).trimmed();
            c.setConta(linha.mid(27, 10));
        }
        // The title is in the list from this point, and the reference fills it in place.
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.SeuNumero = linha.mid(37, 25);
        t.NumeroDocumento = linha.mid(97, 10);
        // Must be read before the number below, whose width depends on this wallet.
        t.Carteira = linha.mid(86, 3);
        const int codigo = l.codigo("Ocorrencia");
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigo);
        // Passes the two characters as read together with the code that the mapped type turns back
        // into, so the two can be compared.
        t.OcorrenciaOriginal.CodigoLido = inter::codigoLidoSeOutro(linha.mid(89, 2), TipoOcorrenciaToCod(t.OcorrenciaOriginal.Tipo));
        if (t.OcorrenciaOriginal.Tipo == O::toRetornoRegistroRecusado)
            t.DescricaoMotivoRejeicaoComando << linha.mid(240, 140);
        t.DataOcorrencia = l.data("DataOcorrencia");
        // Set without reading the line; DM is also the only kind in the table the remittance uses.
        t.EspecieDoc = QStringLiteral("DM");
        t.setVencimento(l.data("Vencimento"));
        t.setValorDocumento(l.valor("ValorDocumento"));
        t.ValorRecebido = l.valor("ValorRecebido");
        // Eleven digits for wallet 112 or a complete reading: a width of this reading, the
        // layout's sizes stay as they are.
        const int largura = b.LerNossoNumeroCompleto || carteira112(t.Carteira) ? 11 : 10;
        const QString nosso = linha.mid(70, largura).trimmed();
        // A number with other characters is reported with its line, yet still stored below.
        if (digitosDe(nosso) != nosso)
            b.ErrosRetorno << QStringLiteral("Linha %1: nosso número não numérico: \"%2\"").arg(i + 1).arg(nosso);
        // Puts back the leading zeros: "123" becomes "0000000123" at width 10. A blank column
        // becomes all zeros and raises no error, as it holds no wrong character.
        t.NossoNumero = nosso.rightJustified(largura, QLatin1Char('0'));
        t.Sacado.NomeSacado = linha.mid(181, 40);
        t.Sacado.CNPJCPF = linha.mid(226, 14).trimmed();
        t.DataCredito = l.data("DataCredito");
    }
}

} // namespace kiv::finance::boleto
