// Original CNAB 400: header, detail with its message record and the reader; the trailer is the
// base one. Industrial do Brasil writes and reads through the same records.

#include "TZUDaBancoOriginal.h"

#include "TipoDocumentoCnab_p.h"
#include "Registros400_p.h"
#include "ValoresRetorno400_p.h"

#include "finance/boleto/CamposCnab_p.h"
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

// Each entry gives first column, width, fill and either a constant or the name under which the
// value is supplied. A renamed field must be renamed in GerarRegistroHeader400 too. The sequence
// is the constant 000001, so the header has to be the first record in the list.
constexpr std::array kHeader{
    CnabField{1, 11, F::AlphaConst, "01REMESSA01"},
    CnabField{12, 15, F::AlphaConst, "COBRANCA"},
    CnabField{27, 20, F::Alpha, "CodigoEmpresa"},
    CnabField{47, 30, F::Alpha, "Nome"},
    CnabField{77, 3, F::Numeric, "NumeroBanco"},
    CnabField{80, 15, F::Alpha, "NomeBanco"},
    CnabField{95, 6, F::Numeric, "Data"},
    CnabField{101, 294, F::AlphaConst, ""},
    CnabField{395, 6, F::NumericConst, "000001"},
};
// Checked while compiling, so a changed column or width that no longer passes for 400 columns
// stops the build.
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// The names are the keys valoresDetalhe fills; Sequencial is added by GerarRegistroTransacao400,
// since it depends on the records already in the list.
constexpr std::array kDetalhe{
    CnabField{1, 1, F::NumericConst, "1"},
    CnabField{2, 2, F::Numeric, "TipoInscricao"},
    CnabField{4, 14, F::ZeroText, "Inscricao"},
    CnabField{18, 20, F::Alpha, "CodigoEmpresa"},
    CnabField{38, 25, F::Alpha, "SeuNumero"},
    CnabField{63, 10, F::Numeric, "NossoNumero"},
    CnabField{73, 1, F::Numeric, "Digito"},
    CnabField{74, 16, F::AlphaConst, ""},
    CnabField{90, 1, F::Numeric, "CodigoMulta"},
    CnabField{91, 13, F::Numeric, "Multa"},
    CnabField{104, 2, F::Numeric, "IndicadorMulta"},
    CnabField{106, 2, F::AlphaConst, ""},
    CnabField{108, 1, F::Alpha, "Carteira"},
    CnabField{109, 2, F::Numeric, "Ocorrencia"},
    CnabField{111, 10, F::Alpha, "Numero"},
    CnabField{121, 6, F::Numeric, "Vencimento"},
    CnabField{127, 13, F::Numeric, "Valor"},
    CnabField{140, 3, F::Numeric, "NumeroBanco"},
    CnabField{143, 5, F::NumericConst, "00000"},
    CnabField{148, 2, F::Alpha, "Especie"},
    CnabField{150, 1, F::Alpha, "Aceite"},
    CnabField{151, 6, F::Numeric, "DataDocumento"},
    CnabField{157, 2, F::Numeric, "Protesto"},
    CnabField{159, 2, F::NumericConst, "00"},
    CnabField{161, 13, F::Numeric, "Mora"},
    CnabField{174, 6, F::Numeric, "DataDesconto"},
    CnabField{180, 13, F::Numeric, "Desconto"},
    CnabField{193, 13, F::Numeric, "IOF"},
    CnabField{206, 13, F::Numeric, "Abatimento"},
    CnabField{219, 2, F::Numeric, "TipoSacado"},
    CnabField{221, 14, F::ZeroText, "CNPJCPFSacado"},
    CnabField{235, 30, F::Alpha, "NomeSacado"},
    CnabField{265, 10, F::AlphaConst, ""},
    CnabField{275, 40, F::Alpha, "Endereco"},
    CnabField{315, 12, F::Alpha, "Bairro"},
    CnabField{327, 8, F::Numeric, "CEP"},
    CnabField{335, 15, F::Alpha, "Cidade"},
    CnabField{350, 2, F::Alpha, "UF"},
    CnabField{352, 30, F::BlankPadded, "Avalista"},
    CnabField{382, 10, F::AlphaConst, ""},
    CnabField{392, 2, F::Numeric, "DiasProtesto"},
    CnabField{394, 1, F::NumericConst, "0"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

// The shared value columns fill the gap between the two local parts, 109 to 279. Columns named "_"
// are not read through the layout; the title's own numbers, the wallet and the reason codes are
// cut from the line directly in LerRetorno400.
constexpr auto kDetalheRetorno = cnab::juntarCampos(
    std::array{
        CnabField{1, 62, F::Alpha, "_"},
        CnabField{63, 10, F::Alpha, "NossoNumero"},
        CnabField{73, 35, F::Alpha, "_"},
        CnabField{108, 1, F::Alpha, "Caracteristica"},
    },
    cnab400::kValoresRetorno,
    std::array{
        CnabField{280, 106, F::Alpha, "_"},
        CnabField{386, 6, F::Alpha, "DataCredito"},
        CnabField{392, 9, F::Alpha, "_"},
    });
static_assert(checkCnabLayout(kDetalheRetorno, 400).check == CnabLayoutCheck::Ok);

// DM gives 01 and DS gives 12; a kind outside the table is sent as 99.
QString especie(const QString& e)
{
    static constexpr EspecieCodigo kEspecies[] = {{"DM", "01"}, {"NP", "02"}, {"CH", "03"}, {"LC", "04"}, {"RC", "05"}, {"AP", "08"}, {"DS", "12"}};
    return codigoDaEspecie(kEspecies, e, Sigla::Aparada, {.codigo = "99"});
}

QString semAcentos(const QString& t) { return fiscal::RemoverAcentos(t); }

} // namespace

// Days set on the title win over the dates. Without them, a due date of 10 May and a protest date
// of 15 May give 5. If either date is invalid the result is 0, and a protest date before the due
// date gives a negative count, which valoresDetalhe treats as no protest.
int TZUDaBancoOriginal::diasDeProtesto(const TZUDaTitulo& t)
{
    if (t.DiasDeProtesto() != 0 || !t.DataProtesto().isValid() || !t.Vencimento().isValid())
        return t.DiasDeProtesto();
    return int(t.Vencimento().daysTo(t.DataProtesto()));
}

// Used by both the header and the detail, so an override changes the code in the two records
// together.
QString TZUDaBancoOriginal::codigoEmpresaRemessa() const { return MontarCodigoEmpresa(); }

QString TZUDaBancoOriginal::nomeBancoRemessa() const { return QStringLiteral("BANCO ORIGINAL"); }

// The remittance number is ignored, as this layout has no column for it. The date comes from the
// component's clock, not straight from the system.
void TZUDaBancoOriginal::GerarRegistroHeader400(int, QStringList& remessa)
{
    // Built on each call because its name includes Nome, which differs for the other bank that
    // writes through this method.
    const CnabRecord registro(QStringLiteral("header 400 ") + Nome, kHeader, 400);
    const TZUDaBoleto& b = boleto();
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("CodigoEmpresa"), codigoEmpresaRemessa()},
        {QStringLiteral("Nome"), b.Cedente().Nome},
        {QStringLiteral("NumeroBanco"), QString::number(Numero)},
        {QStringLiteral("NomeBanco"), nomeBancoRemessa()},
        {QStringLiteral("Data"), ddmmaa(b.Relogio().date())},
    }));
}

CnabValues TZUDaBancoOriginal::valoresDetalhe(const TZUDaTitulo& t) const
{
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    // A fixed fine is an amount (as the boleto prints it), sent in cents; else a rate with two decimals.
    QString codigoMulta = QStringLiteral("0");
    QString multa = QStringLiteral("0");
    // 2.50 is sent as 250 in both branches, so the code alone tells them apart: 1 for an amount, 2
    // for a rate. With no fixed fine and a rate of zero, code and value both stay 0.
    if (t.MultaValorFixo) {
        codigoMulta = QStringLiteral("1");
        multa = escalado(t.PercentualMulta);
    } else if (t.PercentualMulta > 0) {
        codigoMulta = QStringLiteral("2");
        multa = escalado(t.PercentualMulta);
    }
    // Feeds two columns that must agree: 5 days give Protesto 00 and DiasProtesto 5, while 0 or -3
    // give 10 and 0.
    const int dias = diasDeProtesto(t);
    // The record's one-character Carteira column tells who issues the boleto, 1 for the bank and D
    // otherwise; it is not the title's wallet.
    const bool emissaoBanco = c.ResponEmissao == TZUDaResponEmissao::tbBancoEmite || c.ResponEmissao == TZUDaResponEmissao::tbBancoReemite;
    // SeuNumero fills two columns, one 25 wide and one 10 wide. Multa is read back as a number for
    // IndicadorMulta, so the indicator is 01 only when the value sent is above zero.
    return {
        {QStringLiteral("TipoInscricao"), c.TipoInscricao == TZUDaPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02")},
        {QStringLiteral("Inscricao"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("CodigoEmpresa"), codigoEmpresaRemessa()},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("NossoNumero"), nossoNumero10(t)},
        {QStringLiteral("Digito"), CalcularDigitoVerificador(t)},
        {QStringLiteral("CodigoMulta"), codigoMulta},
        {QStringLiteral("Multa"), multa},
        {QStringLiteral("IndicadorMulta"), platform::longOrZero(multa) > 0 ? QStringLiteral("01") : QStringLiteral("00")},
        {QStringLiteral("Carteira"), emissaoBanco ? QStringLiteral("1") : QStringLiteral("D")},
        {QStringLiteral("Ocorrencia"), QStringLiteral("01")},
        {QStringLiteral("Numero"), t.SeuNumero},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("NumeroBanco"), QString::number(Numero)},
        {QStringLiteral("Especie"), especie(t.EspecieDoc)},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Protesto"), dias > 0 ? QStringLiteral("00") : QStringLiteral("10")},
        {QStringLiteral("Mora"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), ddmmaa(t.DataDesconto)},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), QStringLiteral("0")},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), s.Pessoa == TZUDaPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02")},
        {QStringLiteral("CNPJCPFSacado"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("NomeSacado"), semAcentos(s.NomeSacado)},
        {QStringLiteral("Endereco"), semAcentos(s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento)},
        {QStringLiteral("Bairro"), semAcentos(s.Bairro)},
        {QStringLiteral("CEP"), digitosDe(s.CEP)},
        {QStringLiteral("Cidade"), semAcentos(s.Cidade)},
        {QStringLiteral("UF"), semAcentos(s.UF)},
        {QStringLiteral("DiasProtesto"), QString::number(std::max(dias, 0))},
    };
}

void TZUDaBancoOriginal::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    const CnabRecord registro(QStringLiteral("detalhe 400 ") + Nome, kDetalhe, 400);
    CnabValues v = valoresDetalhe(t);
    // The sequence is the position in the list. After the header the first detail gets 2; if a
    // message record follows it as 3, the next title's detail gets 4.
    v.insert(QStringLiteral("Sequencial"), QString::number(remessa.size() + 1));
    remessa << maiusculasAscii(registro.write(v));
    // Has to come after the detail is appended, because the records added here number themselves
    // from the list's size.
    registrosDoTitulo(t, remessa);
}

// An override that does not call this one sends no message record.
void TZUDaBancoOriginal::registrosDoTitulo(const TZUDaTitulo& t, QStringList& remessa) const
{
    MontarRegistroMensagem400(t, remessa);
}

void TZUDaBancoOriginal::MontarRegistroMensagem400(const TZUDaTitulo& t, QStringList& remessa) const
{
    // Can be shared between calls, unlike the other records, because neither its name nor its
    // layout depends on the bank object.
    static const CnabRecord registro(QStringLiteral("mensagem 400 Original"), cnab400::kMensagem, 400);
    if (t.Informativo.isEmpty())
        return;
    // A line the record cannot hold would never reach the payer.
    if (t.Informativo.size() > cnab400::kLinhasMensagem)
        throw EZUDaBoleto(QStringLiteral("Informativo tem %1 linhas; o registro de mensagem comporta %2")
                              .arg(t.Informativo.size()).arg(cnab400::kLinhasMensagem));
    // The detail is already in the list, so a detail numbered 2 is followed by a message numbered
    // 3. A title without message lines returns earlier and leaves no gap in the numbering.
    CnabValues v{{QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)}};
    // The layout's names count from 1: the first text goes to Linha1.
    for (int i = 0; i < t.Informativo.size(); ++i)
        v.insert(QStringLiteral("Linha%1").arg(i + 1), semAcentos(t.Informativo.at(i)));
    remessa << maiusculasAscii(registro.write(v));
}

// Positions count from 1, as in the layouts: columns 117 to 141 and 38 to 47. IOF is not read, and
// kind 99 becomes "Outros".
TZUDaBancoOriginal::LeituraRetorno TZUDaBancoOriginal::leituraRetorno() const { return {117, 38, false, "Outros"}; }

// Overwrites the component's beneficiary, and only when LeCedenteRetorno asks for it. The size
// test also protects the access to the second line.
void TZUDaBancoOriginal::lerCedenteRetorno(const QStringList& retorno) const
{
    TZUDaBoleto& b = boleto();
    if (!b.LeCedenteRetorno || retorno.size() < 2)
        return;
    TZUDaCedente& c = b.Cedente();
    const QString& segunda = retorno.at(1);
    c.Nome = retorno.at(0).mid(46, 30).trimmed();
    c.setCNPJCPF(segunda.mid(3, 14).trimmed());
    // These are columns 26 to 37, the end of the company code that starts at 18. In the form
    // MontarCodigoEmpresa gives it, "090", agency and digit take 18 to 25, so what remains is the
    // 7-digit operation and blanks, which are trimmed.
    c.Operacao = segunda.mid(25, 12).trimmed();
    // Only 01 means a natural person; any other content, unreadable text included, is taken as a
    // company.
    c.TipoInscricao = platform::longOrZero(segunda.mid(1, 2)) == 1 ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
}

void TZUDaBancoOriginal::LerRetorno400(const QStringList& retorno)
{
    const CnabRecord detalhe(QStringLiteral("detalhe de retorno 400 ") + Nome, kDetalheRetorno, 400);
    TZUDaBoleto& b = boleto();
    // The empty test must come first, since at(0) needs a line. A file from another bank is
    // refused before the title list is cleared, so the titles already loaded stay.
    if (retorno.isEmpty() || platform::longOrZero(retorno.at(0).mid(76, 3)) != Numero)
        throw EZUDaBoleto(QStringLiteral("%1não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    // The header has no layout of its own for reading, so its date goes through a one-entry map
    // and uses the same conversion and error list as the details. The 1 is the line number.
    const CnabValues cabecalho{{QStringLiteral("Data"), retorno.at(0).mid(94, 6)}};
    b.DataArquivo = LeitorCamposCnab(cabecalho, 1, b.ErrosRetorno).data("Data");
    lerCedenteRetorno(retorno);

    const LeituraRetorno leitura = leituraRetorno();
    b.ListadeBoletos().Clear();
    // Leaves out the first line, the header, and the last, the trailer. With a header alone the
    // loop does not run.
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        if (!linha.startsWith(QLatin1Char('1')))
            continue;
        // A fault in a line is added to ErrosRetorno and reading goes on, so its title still
        // enters the list with what could be read.
        const CnabRecord::Read r = detalhe.read(linha);
        b.ErrosRetorno << r.errors;
        const LeitorCamposCnab l(r.values, i + 1, b.ErrosRetorno);
        TZUDaTitulo& t = b.CriarTituloNaLista();
        // An unreadable or unlisted value leaves the title's CaracTitulo as it was created.
        switch (l.inteiro("Caracteristica").value_or(0)) {
        case 1: t.CaracTitulo = TZUDaCaracTitulo::tcSimples; break;
        case 2: t.CaracTitulo = TZUDaCaracTitulo::tcVinculada; break;
        case 3: t.CaracTitulo = TZUDaCaracTitulo::tcCaucionada; break;
        case 4: t.CaracTitulo = TZUDaCaracTitulo::tcDescontada; break;
        default: break;
        }
        // mid counts from 0, hence the minus 1. These two come from the raw line because their
        // columns vary by bank.
        t.SeuNumero = linha.mid(leitura.posSeuNumero - 1, 25);
        t.NumeroDocumento = linha.mid(leitura.posNumeroDocumento - 1, 10);
        t.setCarteira(linha.mid(82, 3));
        // Must be set before the reasons: the type decides whether they are read and is passed
        // along to describe them.
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(l.codigo("Ocorrencia"));
        const O tipo = t.OcorrenciaOriginal.Tipo;
        if (tipo == O::toRetornoBaixaRejeitada || tipo == O::toRetornoInstrucaoRejeitada || tipo == O::toRetornoRegistroRecusado) {
            // Three codes of two characters, in columns 378 to 383.
            for (int p = 377; p < 383; p += 2) {
                // Padding keeps each code two characters long even where the line ends early. Only
                // "00" counts as no reason; code and description are added in pairs, so the two
                // lists keep matching indexes.
                const QString codigo = linha.mid(p, 2).leftJustified(2, QLatin1Char(' '));
                if (codigo == QLatin1String("00"))
                    continue;
                t.MotivoRejeicaoComando << codigo;
                t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(tipo, codigo);
            }
        }
        t.DataOcorrencia = l.data("DataOcorrencia");
        // An empty result leaves the title's own kind in place.
        if (const QString especie = especieDoRetorno(l.inteiro("Especie"), leitura.especie99); !especie.isEmpty())
            t.EspecieDoc = especie;
        // An absent or invalid due date does not reach setVencimento, so the title keeps the one
        // it was created with; the credit date below is handled alike.
        const QDate vencimento = l.data("Vencimento");
        if (vencimento.isValid())
            t.setVencimento(vencimento);
        t.setValorDocumento(l.valor("ValorDocumento"));
        t.ValorRecebido = l.valor("ValorRecebido");
        t.ValorAbatimento = l.valor("ValorAbatimento");
        t.ValorDesconto = l.valor("ValorDesconto");
        t.ValorMoraJuros = l.valor("ValorMoraJuros");
        t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
        if (leitura.leIOF)
            t.ValorIOF = l.valor("ValorIOF");
        (void)l.inteiro("NossoNumero"); // a letter is the line's fault, not a digit less
        // The text is stored rather than the integer read above, so leading zeros are not lost to
        // a numeric conversion.
        t.setNossoNumero(l.texto("NossoNumero"));
        const QDate credito = l.data("DataCredito");
        if (credito.isValid())
            t.DataCredito = credito;
    }
}

} // namespace kiv::finance::boleto
