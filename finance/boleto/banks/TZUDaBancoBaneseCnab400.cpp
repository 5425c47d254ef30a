// Banese CNAB 400: header, detail and the return reader; the trailer is the generic one.

#include "TZUDaBancoBanese.h"

#include "TipoDocumentoCnab_p.h"
#include "TZUDaBancoBanestes_p.h"
#include "ValoresRetorno400_p.h"

#include "finance/boleto/CamposCnab_p.h"
#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;

// Each field holds its start column, its width, the way it is filled and a text. For Alpha and
// Numeric fields that text is the name under which GerarRegistroHeader400 hands over the value;
// for the Const kinds it is the literal that goes into the file, and an empty one just reserves
// its columns, as 38 to 46. Every start is the previous start plus the previous width: 47 + 30 =
// 77.
constexpr std::array kHeader{
    CnabField{1, 26, F::AlphaConst, "01REMESSA01COBRANCA"},
    CnabField{27, 11, F::Numeric, "Conta"},
    CnabField{38, 9, F::AlphaConst, ""},
    CnabField{47, 30, F::Alpha, "Nome"},
    CnabField{77, 18, F::AlphaConst, "047BANESE"},
    CnabField{95, 6, F::Numeric, "Data"},
    CnabField{101, 294, F::AlphaConst, ""},
    CnabField{395, 6, F::NumericConst, "000001"},
};
// Checked while compiling, so an edited start or width that no longer fits a 400 column record
// stops the build before a misaligned file can be written.
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// The order of the blocks matters, as each goes on where the one before it ended. The opening
// block shared with Banestes has to fill columns 1 to 139, and the discounts block 174 to 234,
// because Juros ends at 162 + 12 - 1 = 173 and NomeSacado starts at 235. Names that
// GerarRegistroTransacao400 supplies but that are not listed here, such as Carteira and Valor,
// belong to those shared blocks.
constexpr auto kDetalhe = juntarCampos(
    banestes::kInicioDetalhe400,
    std::array{
        CnabField{140, 3, F::NumericConst, "047"},
        CnabField{143, 5, F::Numeric, "Emissao"},
        CnabField{148, 2, F::Numeric, "TipoEmissao"},
        CnabField{150, 1, F::Alpha, "Aceite"},
        CnabField{151, 6, F::Numeric, "DataDocumento"},
        CnabField{157, 4, F::ZeroText, "Instrucoes"},
        CnabField{161, 1, F::Numeric, "CodigoJuros"},
        CnabField{162, 12, F::Numeric, "Juros"},
    },
    banestes::kDescontosDetalhe400,
    std::array{
        CnabField{235, 40, F::Alpha, "NomeSacado"},
        CnabField{275, 40, F::Alpha, "Endereco"},
        CnabField{315, 12, F::Alpha, "Bairro"},
        CnabField{327, 8, F::Numeric, "CEP"},
        CnabField{335, 15, F::Alpha, "Cidade"},
        CnabField{350, 2, F::Alpha, "UF"},
        CnabField{352, 40, F::Alpha, "Mensagem"},
        CnabField{392, 3, F::NumericConst, "000"},
        CnabField{395, 6, F::Numeric, "Sequencial"},
    });
// Covers the two shared blocks as well: changing their width for Banestes alone breaks the build
// here.
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

// Even dates and amounts are declared Alpha, so the record only cuts out text; LerRetorno400
// chooses the conversion for each field through data, valor, codigo or texto. The name "_" is
// given to columns that are not looked up, which is why it may repeat, while the other names have
// to stay unique.
constexpr std::array kDetalheRetorno{
    CnabField{1, 1, F::Alpha, "_"},
    CnabField{2, 2, F::Alpha, "TipoInscricao"},
    CnabField{4, 34, F::Alpha, "_"},
    CnabField{38, 25, F::Alpha, "SeuNumero"},
    CnabField{63, 8, F::Alpha, "NossoNumero"},
    CnabField{71, 12, F::Alpha, "_"},
    CnabField{83, 2, F::Alpha, "CodigoLiquidacao"},
    CnabField{85, 23, F::Alpha, "_"},
    CnabField{108, 1, F::Alpha, "Carteira"},
    CnabField{109, 2, F::Alpha, "Ocorrencia"},
    CnabField{111, 6, F::Alpha, "DataOcorrencia"},
    CnabField{117, 10, F::Alpha, "NumeroDocumento"},
    CnabField{127, 20, F::Alpha, "_"},
    CnabField{147, 6, F::Alpha, "Vencimento"},
    CnabField{153, 3, F::Alpha, "_"},
    CnabField{156, 10, F::Alpha, "ValorDocumento"},
    CnabField{166, 8, F::Alpha, "_"},
    CnabField{174, 2, F::Alpha, "Especie"},
    CnabField{176, 13, F::Alpha, "ValorDespesaCobranca"},
    CnabField{189, 26, F::Alpha, "_"},
    CnabField{215, 13, F::Alpha, "ValorIOF"},
    CnabField{228, 13, F::Alpha, "ValorAbatimento"},
    CnabField{241, 13, F::Alpha, "ValorDesconto"},
    CnabField{254, 13, F::Alpha, "ValorRecebido"},
    CnabField{267, 13, F::Alpha, "ValorMoraJuros"},
    CnabField{280, 13, F::Alpha, "ValorOutrosCreditos"},
    CnabField{293, 85, F::Alpha, "_"},
    CnabField{378, 8, F::Alpha, "Motivos"},
    CnabField{386, 15, F::Alpha, "_"},
};
static_assert(checkCnabLayout(kDetalheRetorno, 400).check == CnabLayoutCheck::Ok);

// The first eleven characters of the account, digits only.
QString contaDoArquivo(const TZUDaCedente& c) { return digitosDe(c.Conta().trimmed().left(11)); }

QString tipoAvalista(const TZUDaSacadoAvalista& g)
{
    // Tested before the person type, so a title without a guarantor yields 0 whatever Pessoa
    // holds.
    if (g.CNPJCPF.isEmpty())
        return QStringLiteral("0");
    return g.Pessoa == TZUDaPessoa::pFisica ? QStringLiteral("1") : g.Pessoa == TZUDaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("9");
}

} // namespace

// Must run on an empty list: the layout fixes this record's sequence at 000001, and the details
// number themselves from the size of the list.
void TZUDaBancoBanese::GerarRegistroHeader400(int, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("header 400 Banese"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    // The date comes from the clock of the boleto component, not straight from the system, so a
    // replaced clock also governs the file date.
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("Conta"), contaDoArquivo(b.Cedente())},
        {QStringLiteral("Nome"), b.Cedente().Nome},
        {QStringLiteral("Data"), ddmmaa(b.Relogio().date())},
    }));
}

// Appends one detail line per title. The keys have to match the field names in kDetalhe, and the
// constant fields of the layout take no value here.
void TZUDaBancoBanese::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("detalhe 400 Banese"), kDetalhe, 400);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const QDate venc = t.Vencimento();
    const QString instrucoes = banestes::instrucoes400(t);
    // Decides two fields that have to agree: Emissao 00501 goes with TipoEmissao 01 when the
    // client issues the slip, and 0 goes with 21 otherwise.
    const bool clienteEmite = banestes::clienteEmite(c);
    // The interest code is inverted from what one might expect: 0 announces that an amount
    // follows, 9 that there is none.
    const bool juros = t.ValorMoraJuros > 0;
    // The sequence number is worked out before the line is appended. With only the header in the
    // list the size is 1, so the first title gets 2 and the next one 3. A discount date that is
    // invalid or earlier than 1 January 2000 goes out as 0 and is not formatted.
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("TipoInscricao"), c.TipoInscricao == TZUDaPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02")},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("Conta"), contaDoArquivo(c)},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("NossoNumero"), MontarCampoNossoNumero(t) + QLatin1Char('0')},
        {QStringLiteral("CodigoMulta"), t.PercentualMulta > 0 ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("Multa"), escalado(t.PercentualMulta)},
        {QStringLiteral("TipoAvalista"), tipoAvalista(s.SacadoAvalista)},
        {QStringLiteral("CNPJCPFAvalista"), letrasEDigitos(s.SacadoAvalista.CNPJCPF)},
        // One digit: a wallet of two is refused rather than cut to its first.
        {QStringLiteral("Carteira"), platform::wholeNumberText(t.Carteira)},
        {QStringLiteral("Ocorrencia"), codigoMovimento(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(venc)},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Emissao"), clienteEmite ? QStringLiteral("00501") : QStringLiteral("0")},
        {QStringLiteral("TipoEmissao"), clienteEmite ? QStringLiteral("01") : QStringLiteral("21")},
        {QStringLiteral("Aceite"), DefineAceite(t)},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Instrucoes"), instrucoes},
        {QStringLiteral("CodigoJuros"), juros ? QStringLiteral("0") : QStringLiteral("9")},
        {QStringLiteral("Juros"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), t.DataDesconto.isValid() && t.DataDesconto >= QDate(2000, 1, 1) ? ddmmaa(t.DataDesconto) : QStringLiteral("0")},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), DefineTipoSacado(t)},
        {QStringLiteral("CNPJCPFSacado"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("NomeSacado"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + s.Numero},
        {QStringLiteral("Bairro"), s.Bairro},
        // Digits only: with its hyphen a postal code would lose its last digit.
        {QStringLiteral("CEP"), digitosDe(s.CEP)},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("Mensagem"), t.Mensagem.value(0)},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    }));
}

// Works in two passes over the same lines: first the assignor is matched and read, then each
// detail record fills one title.
void TZUDaBancoBanese::LerRetorno400(const QStringList& retorno)
{
    static const CnabRecord detalhe(QStringLiteral("detalhe de retorno 400 Banese"), kDetalheRetorno, 400);
    TZUDaBoleto& b = boleto();
    // Compared as numbers: the file pads the account to eleven, ours is held to nine.
    banestes::lerCedenteRetorno400(b, retorno, Numero, Nome, [](const QString& conta, const TZUDaCedente& c) {
        // The text must be non-empty and purely digits before the numbers are compared, since text
        // that cannot be read would count as 0. "00123456789" thus matches an account kept as
        // "12345678-9".
        return !conta.isEmpty() && digitosDe(conta) == conta && platform::longOrZero(conta) == platform::longOrZero(digitosDe(c.Conta()));
    });

    // Runs for each detail record with a reader placed on it and the title to fill; conversion
    // problems are gathered by the reader.
    cnab400::lerDetalhes(b, retorno, detalhe, [this, &b](const LeitorCamposCnab& l, TZUDaTitulo& t) {
        t.SeuNumero = l.texto("SeuNumero");
        t.setNossoNumero(l.texto("NossoNumero"));
        t.CodigoLiquidacao = l.texto("CodigoLiquidacao");
        t.setCarteira(l.texto("Carteira"));
        // Has to be set before the reasons are read further down, because their descriptions
        // depend on the occurrence type.
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(l.codigo("Ocorrencia"));
        const QDate ocorrencia = l.data("DataOcorrencia");
        t.DataOcorrencia = ocorrencia;
        // The credit and write-off dates are taken from the occurrence date. When that one cannot
        // be read, both keep the value they had.
        if (ocorrencia.isValid()) {
            t.DataCredito = ocorrencia;
            t.DataBaixa = ocorrencia;
        }
        t.NumeroDocumento = l.texto("NumeroDocumento");
        t.setVencimento(l.data("Vencimento"));
        t.setValorDocumento(l.valor("ValorDocumento"));
        t.EspecieDoc = especieLidaBanestes(l.texto("Especie"));
        cnab400::lerValoresDetalhe(l, t);
        // Padding back to eight characters ensures that each of the four cuts below yields two
        // characters, even if the field was read without its trailing blanks.
        const QString motivos = l.texto("Motivos").leftJustified(8);
        for (int k = 0; k < 4; ++k) {
            QString motivo = motivos.mid(2 * k, 2);
            // A blank pair counts as "no reason". The text "0312" becomes 03, 12, 00, 00.
            if (motivo == QLatin1String("  "))
                motivo = QStringLiteral("00");
            // All four codes are stored, but only those other than 00 get a description, so the
            // two lists cannot be paired by index: 03, 00, 12, 00 gives four codes and two
            // descriptions.
            t.MotivoRejeicaoComando << motivo;
            if (motivo == QLatin1String("00"))
                continue;
            // Wraps the pair in a record of one field so that it passes through the same number
            // conversion, line reference and error list as the other fields.
            const CnabValues m{{QStringLiteral("Motivo"), motivo}};
            const LeitorCamposCnab lm(m, l.linha(), b.ErrosRetorno);
            // A reason that does not convert to a number is looked up as code 0, so the
            // description list still receives an entry for it.
            t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, int(lm.inteiro("Motivo").value_or(0)));
        }
    });
}

} // namespace kiv::finance::boleto
