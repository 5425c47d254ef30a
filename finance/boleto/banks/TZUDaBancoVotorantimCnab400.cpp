// Votorantim CNAB 400: header, detail and the reader (the trailer is the base one); CNAB 240 is refused.

#include "TZUDaBancoVotorantim.h"

#include "TipoDocumentoCnab_p.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using O = TZUDaTipoOcorrencia;

// Each entry gives a one-based start column, a width, a fill and then either the constant text or
// the name that GerarRegistroHeader400 supplies. Starts and widths must chain: the 11 columns from
// 1 lead to 12, and the 15 from 12 lead to 27.
constexpr std::array kHeader{
    CnabField{1, 11, F::AlphaConst, "01REMESSA01"},
    CnabField{12, 15, F::AlphaConst, "COBRANCA"},
    CnabField{27, 20, F::AlphaConst, ""},
    CnabField{47, 30, F::Alpha, "Nome"},
    CnabField{77, 3, F::NumericConst, "655"},
    CnabField{80, 20, F::AlphaConst, "BANCO VOTORANTIM S/A"},
    CnabField{100, 6, F::Numeric, "Data"},
    CnabField{106, 284, F::AlphaConst, ""},
    CnabField{390, 2, F::AlphaConst, "CL"},
    CnabField{392, 3, F::Numeric, "NumeroRemessa"},
    CnabField{395, 6, F::NumericConst, "000001"},
};
// Compilation stops if the layout check for 400 columns fails, so widening one field means moving
// the starts after it.
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// "Vencimento" stands at columns 88 and 369, and the single value supplied under that name serves
// both. The document number goes out twice as well, under two names: 25 columns at 38 and 10
// columns at 78.
constexpr std::array kDetalhe{
    CnabField{1, 1, F::NumericConst, "1"},
    CnabField{2, 2, F::Numeric, "TipoInscricao"},
    CnabField{4, 14, F::ZeroText, "CNPJCPF"},
    CnabField{18, 2, F::NumericConst, "00"},
    CnabField{20, 10, F::Numeric, "Convenio"},
    CnabField{30, 8, F::AlphaConst, ""},
    CnabField{38, 25, F::BlankPadded, "NumeroDocumento"},
    CnabField{63, 10, F::Numeric, "NossoNumero"},
    CnabField{73, 3, F::ZeroText, "Carteira"},
    CnabField{76, 2, F::Numeric, "Ocorrencia"},
    CnabField{78, 10, F::ZeroText, "Documento"},
    CnabField{88, 6, F::Numeric, "Vencimento"},
    CnabField{94, 13, F::Numeric, "Valor"},
    CnabField{107, 3, F::NumericConst, "655"},
    CnabField{110, 5, F::Numeric, "Agencia"},
    CnabField{115, 2, F::Numeric, "Especie"},
    CnabField{117, 1, F::Alpha, "Aceite"},
    CnabField{118, 6, F::Numeric, "DataDocumento"},
    CnabField{124, 2, F::ZeroText, "Instrucao1"},
    CnabField{126, 2, F::ZeroText, "Instrucao2"},
    CnabField{128, 10, F::AlphaConst, ""},
    CnabField{138, 13, F::Numeric, "Mora"},
    CnabField{151, 6, F::Numeric, "DataDesconto"},
    CnabField{157, 13, F::Numeric, "Desconto"},
    CnabField{170, 13, F::Numeric, "IOF"},
    CnabField{183, 13, F::Numeric, "Abatimento"},
    CnabField{196, 2, F::Numeric, "TipoSacado"},
    CnabField{198, 14, F::ZeroText, "CNPJCPFSacado"},
    CnabField{212, 40, F::Alpha, "NomeSacado"},
    CnabField{252, 37, F::Alpha, "Endereco"},
    CnabField{289, 3, F::AlphaConst, ""},
    CnabField{292, 12, F::Alpha, "Bairro"},
    CnabField{304, 8, F::Numeric, "CEP"},
    CnabField{312, 15, F::Alpha, "Cidade"},
    CnabField{327, 2, F::Alpha, "UF"},
    CnabField{329, 40, F::Alpha, "Avalista"},
    CnabField{369, 6, F::Numeric, "Vencimento"},
    CnabField{375, 2, F::Numeric, "DiasProtesto"},
    CnabField{377, 1, F::NumericConst, "0"},
    CnabField{378, 17, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

// The "_" entries cover columns that are not read by name, so that the layout still accounts for
// all 400. LerRetorno400 cuts some of them straight from the line, such as the species at 174
// inside the gap that starts at 166.
constexpr std::array kDetalheRetorno{
    CnabField{1, 62, F::Alpha, "_"},
    CnabField{63, 10, F::Alpha, "NossoNumero"},
    CnabField{73, 28, F::Alpha, "_"},
    CnabField{101, 2, F::Alpha, "Ocorrencia"},
    CnabField{103, 8, F::Alpha, "_"},
    CnabField{111, 6, F::Alpha, "DataOcorrencia"},
    CnabField{117, 30, F::Alpha, "_"},
    CnabField{147, 6, F::Alpha, "Vencimento"},
    CnabField{153, 13, F::Alpha, "ValorDocumento"},
    CnabField{166, 10, F::Alpha, "_"},
    CnabField{176, 13, F::Alpha, "ValorDespesaCobranca"},
    CnabField{189, 13, F::Alpha, "ValorOutrasDespesas"},
    CnabField{202, 13, F::Alpha, "_"},
    CnabField{215, 13, F::Alpha, "ValorIOF"},
    CnabField{228, 13, F::Alpha, "ValorAbatimento"},
    CnabField{241, 13, F::Alpha, "ValorDesconto"},
    CnabField{254, 13, F::Alpha, "ValorPago"},
    CnabField{267, 13, F::Alpha, "ValorMoraJuros"},
    CnabField{280, 13, F::Alpha, "ValorOutrosCreditos"},
    CnabField{293, 3, F::Alpha, "_"},
    CnabField{296, 6, F::Alpha, "DataCredito"},
    CnabField{302, 99, F::Alpha, "_"},
};
static_assert(checkCnabLayout(kDetalheRetorno, 400).check == CnabLayoutCheck::Ok);

// Only DS and CC have their own codes; everything else, an empty species included, becomes "01".
// DM therefore needs no entry. The match ignores surrounding blanks but not case, and the fallback
// code means a long species is never refused here.
QString especie(const QString& e)
{
    static constexpr cnab::EspecieCodigo kEspecies[] = {{"DS", "08"}, {"CC", "31"}};
    return cnab::codigoDaEspecie(kEspecies, e, cnab::Sigla::Aparada, {.codigo = "01"});
}

// Used for the payer, where a person who is neither pFisica nor pJuridica gets "03". The
// beneficiary's own type is chosen between two codes in GerarRegistroTransacao400.
QString tipoPessoa(TZUDaPessoa p)
{
    return p == TZUDaPessoa::pFisica ? QStringLiteral("01") : p == TZUDaPessoa::pJuridica ? QStringLiteral("02") : QStringLiteral("03");
}

// [[noreturn]] lets the overrides that return a QString consist of this call alone, with no return
// statement.
[[noreturn]] void sem240() { throw EZUDaBoleto(QStringLiteral("CNAB 240 não implementado.")); }

} // namespace

void TZUDaBancoVotorantim::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    // The record is built on the first call and reused by later ones.
    static const CnabRecord registro(QStringLiteral("header 400 Votorantim"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    // The capitals are applied to the finished 400 columns, so they cover the supplied name as
    // well as the constants.
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("Nome"), b.Cedente().Nome},
        {QStringLiteral("Data"), ddmmaa(b.Relogio().date())},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
    }));
}

// Appends one detail line per title. The sequence number is the list's size plus one, so the
// header must already be in the list: with it alone there, the first title gets 2. The values are
// all built before the append, so an exception from one of them leaves the list as it was.
// Negative protest days are written as 0.
void TZUDaBancoVotorantim::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("detalhe 400 Votorantim"), kDetalhe, 400);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    // Names and addresses go as typed: only the header and the trailer are upper-cased.
    remessa << registro.write({
        {QStringLiteral("TipoInscricao"), c.TipoInscricao == TZUDaPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02")},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("Convenio"), digitosNoCampo(c.Convenio, 10, "Convênio")},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("NossoNumero"), digitosNoCampo(t.NossoNumero, TamanhoMaximoNossoNum, "Nosso número")},
        {QStringLiteral("Carteira"), t.Carteira.trimmed()},
        {QStringLiteral("Ocorrencia"), CodigoRemessa(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("Documento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Agencia"), digitosNoCampo(c.Agencia(), 5, "Agência")},
        {QStringLiteral("Especie"), especie(t.EspecieDoc)},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Instrucao1"), t.Instrucao1.trimmed()},
        {QStringLiteral("Instrucao2"), t.Instrucao2.trimmed()},
        {QStringLiteral("Mora"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), ddmmaa(t.DataDesconto)},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), tipoPessoa(s.Pessoa)},
        {QStringLiteral("CNPJCPFSacado"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("NomeSacado"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro.trimmed() + QLatin1Char(' ') + s.Numero.trimmed()},
        {QStringLiteral("Bairro"), s.Bairro},
        // The CEP's eight digits: a CEP typed with its hyphen would lose its last one.
        {QStringLiteral("CEP"), digitosDe(s.CEP)},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("Avalista"), s.SacadoAvalista.NomeAvalista},
        {QStringLiteral("DiasProtesto"), QString::number(std::max(t.DiasDeProtesto(), 0))},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    });
}

// The four CNAB 240 overrides throw on any call, without looking at their arguments.
QString TZUDaBancoVotorantim::GerarRegistroHeader240(int) { sem240(); }
QString TZUDaBancoVotorantim::GerarRegistroTransacao240(const TZUDaTitulo&) { sem240(); }
QString TZUDaBancoVotorantim::GerarRegistroTrailler240(const QStringList&) { sem240(); }
void TZUDaBancoVotorantim::LerRetorno240(const QStringList&) { sem240(); }

// The first line identifies the bank and the beneficiary code, the second can supply the
// beneficiary's document, and the lines between the first and the last become titles. Wrong files
// throw, while problems in single fields are gathered in ErrosRetorno.
void TZUDaBancoVotorantim::LerRetorno400(const QStringList& retorno)
{
    static const CnabRecord detalhe(QStringLiteral("detalhe de retorno 400 Votorantim"), kDetalheRetorno, 400);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    bool ok = false;
    // mid counts from zero, so offset 76 is column 77, where the header carries the bank number.
    // An empty list or a line too short to reach it leaves ok false and ends in the same
    // exception.
    const int banco = retorno.isEmpty() ? -1 : retorno.at(0).mid(76, 3).toInt(&ok);
    if (!ok || banco != Numero)
        throw EZUDaBoleto(QStringLiteral("%1não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    const QString& h = retorno.at(0);
    const QString codigo = h.mid(26, 10).trimmed();
    // value(1) gives an empty string when there is no second line, where at(1) would be out of
    // range.
    const QString segunda = retorno.value(1);
    const CnabValues cabecalho{{QStringLiteral("Data"), h.mid(99, 6)}, {QStringLiteral("Numero"), h.mid(394, 6)}};
    const LeitorCamposCnab lh(cabecalho, 1, b.ErrosRetorno);
    b.DataArquivo = lh.data("Data");
    b.NumeroArquivo = int(lh.inteiro("Numero").value_or(0));
    // When the beneficiary is not to be taken from the file, the file's code must equal the first
    // ten characters of the registered one, ten being the width of the header field.
    if (!b.LeCedenteRetorno && codigo != esquerda(c.CodigoCedente, 10))
        throw EZUDaBoleto(QStringLiteral("Código do Cedente do arquivo inválido ") + codigo);
    if (b.LeCedenteRetorno) {
        // "01" in columns 2 and 3 gives pFisica; any other content, even a missing line, gives
        // pJuridica.
        c.TipoInscricao = platform::longOrZero(segunda.mid(1, 2)) == 1 ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
        try {
            c.setCNPJCPF(segunda.mid(3, 14));
        } catch (const std::exception&) {
            // A document the beneficiary refuses leaves its own; the titles are still read.
        }
        // Branch and account are emptied because nothing here reads them from the file; the
        // previous ones would otherwise stay beside the new beneficiary code.
        c.setAgencia(QString());
        c.setConta(QString());
        c.AgenciaDigito.clear();
        c.ContaDigito.clear();
        c.CodigoCedente = codigo;
    }

    // The old titles are dropped only after both header checks have passed, so a refused file
    // leaves the list intact.
    b.ListadeBoletos().Clear();
    // Index 0 is the header and the last line is the trailer, so a file of three lines has one
    // candidate, and one of two lines has none.
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        if (!linha.startsWith(QLatin1Char('1')))
            continue;
        const CnabRecord::Read r = detalhe.read(linha);
        b.ErrosRetorno << r.errors;
        const LeitorCamposCnab l(r.values, i + 1, b.ErrosRetorno);
        // The title joins the list before its fields are read, so a line with reported field
        // errors still has its title.
        TZUDaTitulo& t = b.CriarTituloNaLista();
        // Columns 38 to 62, the same 25 that the remittance fills with the document number; the
        // padding is kept.
        t.SeuNumero = linha.mid(37, 25);
        (void)l.inteiro("NossoNumero"); // a letter is the line's fault, not a digit less
        t.setNossoNumero(l.texto("NossoNumero"));
        // The number is kept beside the type because the test for rejection reasons below uses the
        // file's own code.
        const int ocorrencia = l.codigo("Ocorrencia");
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
        t.setCarteira(linha.mid(98, 2));
        t.DataOcorrencia = l.data("DataOcorrencia");
        if (ocorrencia == 3 || ocorrencia == 16) {
            // Four reasons of two characters sit at offsets 366, 368, 370 and 372. "00" marks an
            // empty slot and is skipped without ending the loop, so a reason after it is still
            // read.
            for (int p = 366; p < 374; p += 2) {
                const QString motivo = linha.mid(p, 2);
                if (motivo == QLatin1String("00"))
                    continue;
                t.MotivoRejeicaoComando << motivo;
                // The description depends on the occurrence type as well as the reason, so the
                // type must be set before this loop. Code and description are appended together to
                // keep both lists in step.
                t.DescricaoMotivoRejeicaoComando
                    << ocorrencias::motivoLido(motivo, [&](int n) { return CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, n); });
            }
        }
        t.NumeroDocumento = linha.mid(116, 10);
        // A day of "00" means the line carries no due date; the title's own is then left untouched
        // and no date is parsed.
        if (linha.mid(146, 2) != QLatin1String("00"))
            t.setVencimento(l.data("Vencimento"));
        t.setValorDocumento(l.valor("ValorDocumento"));
        const QString especieLida = linha.mid(173, 2);
        // The reverse of especie(): "01" gives DM, "08" DS and "31" CC. A code outside these is
        // stored as it was read, so "02" stays "02".
        switch (platform::longOrZero(especieLida)) {
        case 1: t.EspecieDoc = QStringLiteral("DM"); break;
        case 8: t.EspecieDoc = QStringLiteral("DS"); break;
        case 31: t.EspecieDoc = QStringLiteral("CC"); break;
        default: t.EspecieDoc = especieLida; break;
        }
        // The names are plain strings that must match kDetalheRetorno; the compiler does not
        // notice a rename made on one side only.
        t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
        t.ValorOutrasDespesas = l.valor("ValorOutrasDespesas");
        t.ValorIOF = l.valor("ValorIOF");
        t.ValorAbatimento = l.valor("ValorAbatimento");
        t.ValorDesconto = l.valor("ValorDesconto");
        t.ValorPago = l.valor("ValorPago");
        t.ValorMoraJuros = l.valor("ValorMoraJuros");
        t.ValorOutrosCreditos = l.valor("ValorOutrosCreditos");
        // As with the due date, a day of "00" leaves the credit date unset.
        if (linha.mid(295, 2) != QLatin1String("00"))
            t.DataCredito = l.data("DataCredito");
    }
}

} // namespace kiv::finance::boleto
