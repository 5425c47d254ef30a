// Daycoval CNAB 400: header, detail with its message and NF-e records, and the reader; the trailer
// is the generic one.

#include "TZUDaBancoDaycoval.h"

#include "TipoDocumentoCnab_p.h"

#include "Registros400_p.h"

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
using O = TZUDaTipoOcorrencia;

// Builds and reads 400-column collection files, with fixed-position tables describing the records.
// On the way out, one title becomes a detail line, then an optional message line, then any NF-e
// lines, all appended to the same remessa list. The list is also the counter: a record written
// here takes the current size plus one as its sequence number, so lines must be appended in file
// order. On the way back, LerRetorno400 checks the bank and company in line one, then turns detail
// lines into titles, collecting field errors in ErrosRetorno instead of stopping at the first bad
// field.
constexpr auto kHeader = cnab400::cabecalhoCobranca("707", "BANCO DAYCOVAL");
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// An entry gives the first column (counted from 1), the width, the fill and then either a value
// name or, for the Const fills, the literal itself. The names are the keys
// GerarRegistroTransacao400 supplies, so renaming one here means renaming it there too.
constexpr std::array kDetalhe{
    CnabField{1, 1, F::NumericConst, "1"},
    CnabField{2, 2, F::Numeric, "TipoInscricao"},
    CnabField{4, 14, F::ZeroText, "CNPJCPF"},
    CnabField{18, 20, F::Alpha, "CodigoCedente"},
    CnabField{38, 25, F::Alpha, "SeuNumero"},
    CnabField{63, 8, F::Numeric, "NossoNumero"},
    CnabField{71, 13, F::Alpha, "NossoNumeroVersao4"},
    CnabField{84, 24, F::AlphaConst, ""},
    CnabField{108, 1, F::Numeric, "Versao"},
    CnabField{109, 2, F::Numeric, "Ocorrencia"},
    CnabField{111, 10, F::Alpha, "NumeroDocumento"},
    CnabField{121, 6, F::Numeric, "Vencimento"},
    CnabField{127, 13, F::Numeric, "Valor"},
    CnabField{140, 3, F::NumericConst, "707"},
    CnabField{143, 5, F::NumericConst, "00000"},
    CnabField{148, 2, F::Alpha, "Especie"},
    CnabField{150, 1, F::AlphaConst, "N"},
    CnabField{151, 6, F::Numeric, "DataDocumento"},
    CnabField{157, 17, F::NumericConst, "00000000000000000"},
    CnabField{174, 6, F::Numeric, "DataDesconto"},
    CnabField{180, 13, F::Numeric, "Desconto"},
    CnabField{193, 26, F::NumericConst, "00000000000000000000000000"},
    CnabField{219, 2, F::Numeric, "TipoSacado"},
    CnabField{221, 14, F::ZeroText, "CNPJCPFSacado"},
    CnabField{235, 30, F::Alpha, "NomeSacado"},
    CnabField{265, 10, F::AlphaConst, ""},
    CnabField{275, 40, F::Alpha, "Endereco"},
    CnabField{315, 12, F::Alpha, "Bairro"},
    CnabField{327, 8, F::Alpha, "CEP"},
    CnabField{335, 15, F::Alpha, "Cidade"},
    CnabField{350, 2, F::Alpha, "UF"},
    CnabField{352, 30, F::Alpha, "Avalista"},
    CnabField{382, 10, F::AlphaConst, ""},
    CnabField{392, 3, F::NumericConst, "000"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
// Breaks the build when the table does not pass the 400-column check. Fields follow on from each
// other: Valor starts at 127 and takes 13 columns, so the next one starts at 140. Changing a width
// means moving all the starts after it.
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

// The record opens with the two characters "20", while a detail opens with a lone "1". Four lines
// of 69 columns fill 3 to 278.
constexpr std::array kMensagem{
    CnabField{1, 2, F::NumericConst, "20"},
    CnabField{3, 69, F::Alpha, "Linha1"},
    CnabField{72, 69, F::Alpha, "Linha2"},
    CnabField{141, 69, F::Alpha, "Linha3"},
    CnabField{210, 69, F::Alpha, "Linha4"},
    CnabField{279, 116, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kMensagem, 400).check == CnabLayoutCheck::Ok);


// Entries named "_" cover columns that are not read by name. Some of those are still used:
// LerRetorno400 cuts the title number, wallet and others straight from the line with mid(), which
// counts from 0, so column 109 here is mid(108, ...) there.
constexpr std::array kDetalheRetorno{
    CnabField{1, 108, F::Alpha, "_"},
    CnabField{109, 2, F::Alpha, "Ocorrencia"},
    CnabField{111, 6, F::Alpha, "DataOcorrencia"},
    CnabField{117, 30, F::Alpha, "_"},
    CnabField{147, 6, F::Alpha, "Vencimento"},
    CnabField{153, 13, F::Alpha, "ValorDocumento"},
    CnabField{166, 3, F::Alpha, "BancoLiquidacao"},
    CnabField{169, 7, F::Alpha, "_"},
    CnabField{176, 13, F::Alpha, "ValorDespesaCobranca"},
    CnabField{189, 26, F::Alpha, "_"},
    CnabField{215, 13, F::Alpha, "ValorIOF"},
    CnabField{228, 13, F::Alpha, "ValorAbatimento"},
    CnabField{241, 13, F::Alpha, "ValorDesconto"},
    CnabField{254, 13, F::Alpha, "ValorRecebido"},
    CnabField{267, 13, F::Alpha, "ValorMoraJuros"},
    CnabField{280, 121, F::Alpha, "_"},
};
static_assert(checkCnabLayout(kDetalheRetorno, 400).check == CnabLayoutCheck::Ok);

// Kinds without a case of their own, toRemessaRegistrar among them, go out as "01". A new
// instruction therefore needs its own case here, or it is sent under that code.
QString ocorrencia400(TZUDaTipoOcorrencia tipo)
{
    switch (tipo) {
    case O::toRemessaBaixar: return QStringLiteral("02");
    case O::toRemessaConcederAbatimento: return QStringLiteral("04");
    case O::toRemessaCancelarAbatimento: return QStringLiteral("05");
    case O::toRemessaAlterarVencimento: return QStringLiteral("06");
    case O::toRemessaAlterarUsoEmpresa: return QStringLiteral("07");
    case O::toRemessaAlterarSeuNumero: return QStringLiteral("08");
    case O::toRemessaProtestar: return QStringLiteral("09");
    case O::toRemessaNaoProtestar: return QStringLiteral("10");
    case O::toRemessaDispensarJuros: return QStringLiteral("11");
    case O::toRemessaSustarProtesto: return QStringLiteral("18");
    default: return QStringLiteral("01");
    }
}

// Turns the title's document kind into the two-character code that fits the detail's Especie
// field, such as "DM" into "01" or "DS" into "12".
QString especie400(const QString& especie)
{
    static constexpr cnab::EspecieCodigo kEspecies[] = {{"DM", "01"}, {"RC", "05"}, {"DS", "12"}, {"OU", "99"}};
    return cnab::codigoDaEspecie(kEspecies, especie, cnab::Sigla::QualquerCaixa, {.recusaLonga = false});
}

// Anything that is neither pFisica nor pJuridica is sent as "03", so the field is filled even when
// the payer's kind is some other value.
QString tipoSacado(TZUDaPessoa p)
{
    return p == TZUDaPessoa::pFisica ? QStringLiteral("01") : p == TZUDaPessoa::pJuridica ? QStringLiteral("02") : QStringLiteral("03");
}

} // namespace

// The record number argument is ignored.
void TZUDaBancoDaycoval::GerarRegistroHeader400(int, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("header 400 Daycoval"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    remessa << cnab400::escreverCabecalhoCobranca(registro, b, c.CodigoCedente);
}

// Appends the detail first and then the records that depend on it. The document number falls back
// to SeuNumero when it is empty. All text passes through maiusculasAscii after the record is laid
// out.
void TZUDaBancoDaycoval::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    // Built on the first call and reused for later titles, since the layout is a compile-time
    // constant.
    static const CnabRecord registro(QStringLiteral("detalhe 400 Daycoval"), kDetalhe, 400);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    // Ten digits are asked for and the first two dropped, because the field is eight wide:
    // "0012345678" is sent as "12345678".
    const QString oito = exato(digitosDe(t.NossoNumero), 10, "Nosso número").mid(2, 8);
    // Versions 3 and 4 are kept and any other value is sent as 6. Version 4 also fills the
    // 13-column field with five zeros and the eight digits, as in "0000012345678"; for the others
    // that field gets an empty value.
    const int versao = LayoutVersaoLote == 3 || LayoutVersaoLote == 4 ? LayoutVersaoLote : 6;
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("TipoInscricao"), DefineTipoInscricao()},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("CodigoCedente"), c.CodigoCedente},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("NossoNumero"), oito},
        {QStringLiteral("NossoNumeroVersao4"), versao == 4 ? QStringLiteral("00000") + oito : QString()},
        {QStringLiteral("Versao"), QString::number(versao)},
        {QStringLiteral("Ocorrencia"), ocorrencia400(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento.isEmpty() ? t.SeuNumero : t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), especie400(t.EspecieDoc)},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("DataDesconto"), ddmmaa(t.DataDesconto)},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("TipoSacado"), tipoSacado(s.Pessoa)},
        {QStringLiteral("CNPJCPFSacado"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("NomeSacado"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento},
        {QStringLiteral("Bairro"), s.Bairro},
        // Eight digits on the right: a CEP typed with its hyphen keeps every digit.
        {QStringLiteral("CEP"), exatoADireita(digitosDe(s.CEP), 8, "CEP")},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("Avalista"), s.SacadoAvalista.NomeAvalista},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    }));
    // The detail is already in the list, so its size has grown by one and this record gets the
    // following number. With only the header present before, the detail is 2 and the message is 3.
    const QString mensagem = MontaInstrucoesCNAB400(t, int(remessa.size()) + 1);
    if (!mensagem.isEmpty())
        remessa << maiusculasAscii(mensagem);
    // Runs after the message has been appended, so the invoice records follow it in the file.
    if (t.ListaDadosNFe.Count() > 0)
        GerarRegistrosNFe(t, remessa);
}

// Returns an empty string when the title has no message, which tells the caller to add no record.
// The caller passes the sequence number because this const method does not see the list.
QString TZUDaBancoDaycoval::MontaInstrucoesCNAB400(const TZUDaTitulo& t, int nRegistro) const
{
    static const CnabRecord registro(QStringLiteral("mensagem 400 Daycoval"), kMensagem, 400);
    if (t.Mensagem.isEmpty())
        return {};
    // Qt's value() gives an empty string for an index past the end, so a title with a single
    // message line still fills all four fields without a range check.
    return registro.write({
        {QStringLiteral("Linha1"), t.Mensagem.value(0)},
        {QStringLiteral("Linha2"), t.Mensagem.value(1)},
        {QStringLiteral("Linha3"), t.Mensagem.value(2)},
        {QStringLiteral("Linha4"), t.Mensagem.value(3)},
        {QStringLiteral("Sequencial"), QString::number(nRegistro)},
    });
}

// Passes digitosDe as the function applied to the invoice key, so separators typed in a key do not
// reach the file. Fibra trims its keys instead.
void TZUDaBancoDaycoval::GerarRegistrosNFe(const TZUDaTitulo& t, QStringList& remessa) const
{
    static const CnabRecord registro(QStringLiteral("NF-e 400 Daycoval"), cnab400::kNFe, 400);
    cnab400::gravarNFes(registro, t.ListaDadosNFe, digitosDe, remessa);
}

// Both header checks throw before the title list is cleared, so a file from another bank or
// company leaves the titles already loaded in place. After that, bad fields are reported by line
// and reading goes on.
void TZUDaBancoDaycoval::LerRetorno400(const QStringList& retorno)
{
    static const CnabRecord detalhe(QStringLiteral("detalhe de retorno 400 Daycoval"), kDetalheRetorno, 400);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    // The empty test must come first, because at(0) needs at least one line. The bank number is in
    // columns 77 to 79 of the header.
    if (retorno.isEmpty() || platform::longOrZero(retorno.at(0).mid(76, 3)) != Numero)
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    const QString& h = retorno.at(0);
    const QString codigoEmpresa = h.mid(26, 20).trimmed();
    // The header is cut by hand instead of through a CnabRecord; the reader is given 1 as the line
    // number, so its errors point at the header.
    const CnabValues cabecalho{{QStringLiteral("Data"), h.mid(94, 6)}, {QStringLiteral("Numero"), h.mid(108, 5)}};
    const LeitorCamposCnab lh(cabecalho, 1, b.ErrosRetorno);
    b.DataArquivo = lh.data("Data");
    b.NumeroArquivo = int(lh.inteiro("Numero").value_or(0));
    // With LeCedenteRetorno off, the company code in the file has to match the configured one.
    // Both sides are trimmed and limited to 20 characters, the width of the field.
    if (!b.LeCedenteRetorno && esquerda(codigoEmpresa, 20) != esquerda(c.CodigoCedente.trimmed(), 20))
        throw EZUDaBoleto(QStringLiteral("Código da Empresa do arquivo inválido."));
    // The registration type and number come from the first line after the header, so a file
    // holding only a header changes nothing in the cedente.
    if (b.LeCedenteRetorno && retorno.size() > 1) {
        const QString& primeira = retorno.at(1);
        const bool fisica = platform::longOrZero(primeira.mid(1, 2)) == 1;
        c.TipoInscricao = fisica ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
        // The number field is 14 wide from index 3. A CPF has 11 digits at its right end, so
        // reading starts at index 6 and skips three columns; a CNPJ takes the whole field.
        c.setCNPJCPF(fisica ? primeira.mid(6, 11).trimmed() : primeira.mid(3, 14).trimmed());
        c.CodigoCedente = codigoEmpresa;
        c.Nome = h.mid(46, 30).trimmed();
    }
    b.ListadeBoletos().Clear();
    // Starts after the header and stops before the last line, which is taken as the trailer. A
    // file of two lines therefore yields no titles.
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        if (!linha.startsWith(QLatin1Char('1')))
            continue;
        const CnabRecord::Read r = detalhe.read(linha);
        b.ErrosRetorno << r.errors;
        // The index counts from 0 and error messages count lines from 1, hence i + 1. The reader
        // shares ErrosRetorno with the layout errors added just above.
        const LeitorCamposCnab l(r.values, i + 1, b.ErrosRetorno);
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.SeuNumero = linha.mid(37, 25);
        t.NumeroDocumento = linha.mid(116, TamanhoNumeroDocumento);
        const int codigo = l.codigo("Ocorrencia");
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigo);
        // The code as read is kept for kinds that map to the catch-all, since the kind alone would
        // no longer tell which code the bank sent.
        if (t.OcorrenciaOriginal.Tipo == O::toRetornoOutrasOcorrencias)
            t.OcorrenciaOriginal.CodigoLido = linha.mid(108, 2);
        t.DataOcorrencia = l.data("DataOcorrencia");
        // A day of "00" stands for no due date. The title's due date is then left alone and the
        // blank date is not handed to the parser.
        if (linha.mid(146, 2) != QLatin1String("00"))
            t.setVencimento(l.data("Vencimento"));
        t.setValorDocumento(l.valor("ValorDocumento"));
        t.ValorIOF = l.valor("ValorIOF");
        t.ValorAbatimento = l.valor("ValorAbatimento");
        t.ValorDesconto = l.valor("ValorDesconto");
        t.ValorMoraJuros = l.valor("ValorMoraJuros");
        t.ValorRecebido = l.valor("ValorRecebido");
        const QString nosso = DefineNossoNumeroRetorno(linha).trimmed();
        // A number with other characters is reported but still stored, so the title is not dropped
        // from the list.
        if (digitosDe(nosso) != nosso)
            b.ErrosRetorno << QStringLiteral("Linha %1: nosso número não numérico: \"%2\"").arg(i + 1).arg(nosso);
        // The width is 11 only when the full number is wanted and the file version is 6. Shorter
        // numbers gain zeros on the left, "123" becoming "00000000123"; longer ones are not cut,
        // as rightJustified does not truncate by default.
        const int largura = b.LerNossoNumeroCompleto && LayoutVersaoArquivo == 6 ? 11 : TamanhoMaximoNossoNum;
        t.NossoNumero = nosso.rightJustified(largura, QLatin1Char('0'));
        t.Carteira = linha.mid(82, 3);
        t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
        t.NossoNumeroCorrespondente = linha.mid(94, 13);
        // The size is tested because at() must not be called past the end of a short line. A
        // missing or unlisted character leaves CaracTitulo as it was.
        switch (linha.size() > 107 ? linha.at(107).unicode() : u' ') {
        case u'1': t.CaracTitulo = TZUDaCaracTitulo::tcSimples; break;
        case u'2': t.CaracTitulo = TZUDaCaracTitulo::tcVinculada; break;
        case u'3': t.CaracTitulo = TZUDaCaracTitulo::tcCaucionada; break;
        case u'4': t.CaracTitulo = TZUDaCaracTitulo::tcDescontada; break;
        case u'5': t.CaracTitulo = TZUDaCaracTitulo::tcDiretaEspecial; break;
        default: break;
        }
        const auto banco = l.inteiro("BancoLiquidacao");
        // -1 marks a paying bank that could not be read, which keeps it apart from a real 0.
        t.Liquidacao.Banco = banco ? int(*banco) : -1;
        t.Liquidacao.Agencia = linha.mid(168, 4);
        t.Liquidacao.Origem.clear();
        t.Liquidacao.FormaPagto.clear();
        // Called last, when the title already has its occurrence kind and amounts.
        DefineRejeicaoComplementoRetorno(linha, t);
    }
}

} // namespace kiv::finance::boleto
