// Vortx CNAB 400: header, the checked detail and the reader; the trailer is the generic one.

#include "TZUDaBancoVortx.h"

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

// Only the four keyed rows take values; the rest is constant. The bank number at column 77 sits
// where the return reader looks for it, at offset 76.
constexpr std::array kHeader{
    CnabField{1, 11, F::AlphaConst, "01REMESSA01"},
    CnabField{12, 15, F::AlphaConst, "COBRANCA"},
    CnabField{27, 20, F::ZeroText, "CodigoTransmissao"},
    CnabField{47, 30, F::Alpha, "Nome"},
    CnabField{77, 3, F::NumericConst, "310"},
    CnabField{80, 15, F::AlphaConst, "Vortx"},
    CnabField{95, 6, F::Numeric, "Data"},
    CnabField{101, 10, F::AlphaConst, ""},
    CnabField{111, 7, F::Numeric, "NumeroRemessa"},
    CnabField{118, 277, F::AlphaConst, ""},
    CnabField{395, 6, F::NumericConst, "000001"},
};
// Checked at build time, so a row whose width is changed has to be balanced by its neighbours
// before the program compiles.
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// The keys here are the ones listed in GerarRegistroTransacao400, and Nome means the payer, not
// the beneficiary as in the header. Amounts have 13 columns and dates six. No column tells what
// kind of interest is sent, which is why the writer accepts a single kind.
constexpr std::array kDetalhe{
    CnabField{1, 3, F::NumericConst, "100"},
    CnabField{4, 14, F::ZeroText, "CNPJCPF"},
    CnabField{18, 7, F::ZeroText, "Carteira"},
    CnabField{25, 5, F::Numeric, "Agencia"},
    CnabField{30, 1, F::ZeroText, "AgenciaDigito"},
    CnabField{31, 7, F::Numeric, "Conta"},
    CnabField{38, 25, F::Alpha, "SeuNumero"},
    CnabField{63, 3, F::NumericConst, "310"},
    CnabField{66, 1, F::Numeric, "CodigoMulta"},
    CnabField{67, 4, F::Numeric, "Multa"},
    CnabField{71, 11, F::Numeric, "NossoNumero"},
    CnabField{82, 1, F::Numeric, "Digito"},
    CnabField{83, 10, F::AlphaConst, ""},
    CnabField{93, 1, F::Numeric, "Emissao"},
    CnabField{94, 15, F::AlphaConst, ""},
    CnabField{109, 2, F::NumericConst, "01"},
    CnabField{111, 10, F::ZeroText, "NumeroDocumento"},
    CnabField{121, 6, F::Numeric, "Vencimento"},
    CnabField{127, 13, F::Numeric, "Valor"},
    CnabField{140, 8, F::NumericConst, "00000000"},
    CnabField{148, 2, F::BlankPadded, "Especie"},
    CnabField{150, 1, F::AlphaConst, "A"},
    CnabField{151, 6, F::Numeric, "DataEmissao"},
    CnabField{157, 2, F::ZeroText, "Instrucao1"},
    CnabField{159, 2, F::ZeroText, "Instrucao2"},
    CnabField{161, 13, F::Numeric, "Juros"},
    CnabField{174, 6, F::Numeric, "DataDesconto"},
    CnabField{180, 13, F::Numeric, "Desconto"},
    CnabField{193, 13, F::Numeric, "IOF"},
    CnabField{206, 13, F::Numeric, "Abatimento"},
    CnabField{219, 2, F::Numeric, "TipoSacado"},
    CnabField{221, 14, F::ZeroText, "CNPJCPFSacado"},
    CnabField{235, 40, F::Alpha, "Nome"},
    CnabField{275, 40, F::Alpha, "Endereco"},
    CnabField{315, 12, F::Alpha, "Mensagem"},
    CnabField{327, 8, F::Numeric, "CEP"},
    CnabField{335, 60, F::Alpha, "CidadeUF"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);


// The rows named "_" are fillers that let the layout cover all 400 columns; their values are not
// used. The named rows are the ones read through LeitorCamposCnab, while other fields are cut
// straight from the line. Columns here count from one and mid counts from zero, so Ocorrencia at
// 109 is the same place as mid(108, 2).
constexpr std::array kDetalheRetorno{
    CnabField{1, 108, F::Alpha, "_"},
    CnabField{109, 2, F::Alpha, "Ocorrencia"},
    CnabField{111, 6, F::Alpha, "DataOcorrencia"},
    CnabField{117, 30, F::Alpha, "_"},
    CnabField{147, 6, F::Alpha, "Vencimento"},
    CnabField{153, 13, F::Alpha, "ValorDocumento"},
    CnabField{166, 75, F::Alpha, "_"},
    CnabField{241, 13, F::Alpha, "ValorDesconto"},
    CnabField{254, 13, F::Alpha, "ValorRecebido"},
    CnabField{267, 13, F::Alpha, "ValorMoraJuros"},
    CnabField{280, 16, F::Alpha, "_"},
    CnabField{296, 6, F::Alpha, "DataCredito"},
    CnabField{302, 99, F::Alpha, "_"},
};
static_assert(checkCnabLayout(kDetalheRetorno, 400).check == CnabLayoutCheck::Ok);

// Replaces what is left outside printable ASCII by a blank instead of removing it, so the text
// keeps its length at that step. A tab or line break inside a name would otherwise break the
// fixed-width line.
QString semAcentos(const QString& texto)
{
    QString r = fiscal::RemoverAcentos(texto);
    for (QChar& c : r)
        if (c.unicode() < 32 || c.unicode() > 126)
            c = QLatin1Char(' ');
    return r;
}

// Lets a value stored with extra zeros fit a narrow field: "000012345" becomes "12345", which the
// seven account columns can hold. A lone "0" stays, and an empty text stays empty. Unlike the
// strict conversion used for the digits, this one does not refuse letters.
QString semZeros(const QString& v)
{
    QString s = v.trimmed();
    while (s.size() > 1 && s.startsWith(QLatin1Char('0')))
        s.remove(0, 1);
    return s;
}

} // namespace

void TZUDaBancoVortx::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("header 400 Vortx"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    // Upper-casing runs over the finished line, so the layout's constants change too: "Vortx" goes
    // out as "VORTX".
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("CodigoTransmissao"), c.CodigoTransmissao.trimmed()},
        {QStringLiteral("Nome"), semAcentos(c.Nome)},
        {QStringLiteral("Data"), ddmmaa(b.Relogio().date())},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
    }));
}

void TZUDaBancoVortx::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("detalhe 400 Vortx"), kDetalhe, 400);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    const TZUDaSacado& s = t.Sacado;
    // Taken as a pair so that the number and its digit agree, including the case where the bank
    // issues and both are zeros.
    const NossoNumeroEDigito nn = DefineNossoNumeroEDigito(t);
    // This check and the ones below throw before anything is appended, so a refused title leaves
    // remessa, and the numbering that rests on its size, as they were.
    for (const QChar ch : t.NumeroDocumento)
        if ((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z'))
            throw EZUDaBoleto(QStringLiteral("Para o banco Vórtx o campo Número documento pode conter apenas números"));
    static constexpr cnab::EspecieCodigo kEspecies[] = {{"DM", "01"}, {"DS", "12"}};
    const QString especie = cnab::codigoDaEspecie(kEspecies, t.EspecieDoc, cnab::Sigla::Aparada, {.recusaLonga = false});
    // The Juros field is written from ValorMoraJuros as an amount, so a title whose interest is
    // expressed in another way cannot be sent.
    if (t.CodigoMoraJuros != TZUDaCodigoJuros::cjValorDia)
        throw EZUDaBoleto(QStringLiteral("Para o banco Vórtx os tipos aceitos para a propriedade \"CodigoMoraJuros\" são: [cjValorDia]."));
    // Zeros stand for no discount. The date is required, and sent, only with a discount above
    // zero; a date on a title without one is ignored.
    QString dataDesconto = QStringLiteral("000000");
    if (t.ValorDesconto > platform::Decimal(0)) {
        if (!t.DataDesconto.isValid())
            throw EZUDaBoleto(QStringLiteral("Para o banco Vórtx informe a propriedade \"DataDesconto\" quando o \"ValorDesconto\" for maior que zero."));
        dataDesconto = ddmmaa(t.DataDesconto);
    }
    // TipoSacado below writes "01" for a natural person and "02" for everything else, so a third
    // kind must be stopped here or it would go out as a company.
    if (s.Pessoa != TZUDaPessoa::pFisica && s.Pessoa != TZUDaPessoa::pJuridica)
        throw EZUDaBoleto(QStringLiteral("Para o banco Vórtx os tipos aceitos para a propriedade \"Sacado.Pessoa\" são: [pFisica, pJuridica]."));
    // The sequence number is the list size plus one, worked out before the line is appended: with
    // only the header in the list, the first detail is 2. The city is cut and padded to ten
    // characters so that the state starts at column 345 whatever the city's length. The message
    // lines are joined and cut to the 12 columns they have. Agency, account and number lose their
    // leading zeros here and are filled again by the record.
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("Carteira"), t.Carteira.trimmed()},
        {QStringLiteral("Agencia"), semZeros(c.Agencia())},
        {QStringLiteral("AgenciaDigito"), c.AgenciaDigito.left(1)},
        {QStringLiteral("Conta"), semZeros(c.Conta())},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("CodigoMulta"), t.PercentualMulta > 0 ? QStringLiteral("2") : QStringLiteral("0")},
        {QStringLiteral("Multa"), escalado(t.PercentualMulta)},
        {QStringLiteral("NossoNumero"), semZeros(nn.nossoNumero)},
        {QStringLiteral("Digito"), nn.digito},
        {QStringLiteral("Emissao"), c.ResponEmissao == TZUDaResponEmissao::tbCliEmite ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento.trimmed()},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), especie},
        {QStringLiteral("DataEmissao"), ddmmaa(b.Relogio().date())},
        {QStringLiteral("Instrucao1"), t.Instrucao1.trimmed()},
        {QStringLiteral("Instrucao2"), t.Instrucao2.trimmed()},
        {QStringLiteral("Juros"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), dataDesconto},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), s.Pessoa == TZUDaPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02")},
        {QStringLiteral("CNPJCPFSacado"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("Nome"), semAcentos(s.NomeSacado)},
        {QStringLiteral("Endereco"), semAcentos(QStringList{s.Logradouro.trimmed(), s.Numero.trimmed(), s.Complemento.trimmed()}.join(QLatin1Char(' ')))},
        {QStringLiteral("Mensagem"), semAcentos(t.Mensagem.join(QLatin1Char(' '))).left(12)},
        {QStringLiteral("CEP"), digitosDe(s.CEP)},
        {QStringLiteral("CidadeUF"), semAcentos(s.Cidade.left(10).trimmed()).leftJustified(10, QLatin1Char(' ')) + s.UF.trimmed()},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    }));
}

void TZUDaBancoVortx::LerRetorno400(const QStringList& retorno)
{
    static const CnabRecord detalhe(QStringLiteral("detalhe de retorno 400 Vortx"), kDetalheRetorno, 400);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    // The empty test comes first because at(0) needs a line. The bank number is in columns 77 to
    // 79, and a file of another bank is refused before any state of the component changes.
    if (retorno.isEmpty() || platform::longOrZero(retorno.at(0).mid(76, 3)) != Numero)
        throw EZUDaBoleto(QStringLiteral("%1não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    const QString& h = retorno.at(0);
    const CnabValues cabecalho{{QStringLiteral("Data"), h.mid(94, 6)}, {QStringLiteral("Numero"), h.mid(108, 5).trimmed()}};
    // The readers share ErrosRetorno and carry the line number, 1 for the header, so that a
    // problem can be tied to its line.
    const LeitorCamposCnab lh(cabecalho, 1, b.ErrosRetorno);
    b.DataArquivo = lh.data("Data");
    // A file number that gives no value becomes 0 and does not stop the reading.
    b.NumeroArquivo = int(lh.inteiro("Numero").value_or(0));
    // Cleared only after the file is accepted, so a refused one leaves the earlier titles in
    // place.
    b.ListadeBoletos().Clear();
    // Starts after the header and leaves out the last line, which is taken as the trailer. A file
    // with a header alone gives no titles.
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        if (!linha.startsWith(QLatin1Char('1')))
            continue;
        const CnabRecord::Read r = detalhe.read(linha);
        // Errors are collected and the line is still used, so a damaged detail gives a title with
        // what could be read.
        b.ErrosRetorno << r.errors;
        const LeitorCamposCnab l(r.values, i + 1, b.ErrosRetorno);
        TZUDaTitulo& t = b.CriarTituloNaLista();
        // A line that leaves them blank does not blank what an earlier one gave.
        if (b.LeCedenteRetorno && !linha.mid(21, 16).trimmed().isEmpty()) {
            // The test above covers offsets 21 to 36, which hold the wallet, agency and account
            // read here. The beneficiary code and the account both take the seven characters at
            // offset 30, while the name can only come from the header. As the beneficiary is
            // shared by all titles, the last line that fills these columns decides.
            c.CodigoCedente = linha.mid(30, 7);
            c.Nome = h.mid(46, 30).trimmed();
            t.Carteira = linha.mid(21, 3);
            c.setAgencia(linha.mid(25, 4));
            c.setConta(linha.mid(30, 7));
        }
        t.SeuNumero = linha.mid(37, 25);
        const QString nosso = linha.mid(70, 11).trimmed();
        if (digitosDe(nosso) != nosso)
            b.ErrosRetorno << QStringLiteral("Linha %1: nosso número não numérico: \"%2\"").arg(i + 1).arg(nosso);
        // A number with other characters is reported above but kept, so the title is not lost. A
        // blank one passes that test and becomes eleven zeros.
        t.NossoNumero = nosso.rightJustified(TamanhoMaximoNossoNum, QLatin1Char('0'));
        t.NumeroDocumento = linha.mid(116, 10);
        const int codigo = l.codigo("Ocorrencia");
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigo);
        // Needs the kind set just before, since it weighs the two characters read against the code
        // that kind maps back to.
        t.OcorrenciaOriginal.CodigoLido = inter::codigoLidoSeOutro(linha.mid(108, 2), TipoOcorrenciaToCod(t.OcorrenciaOriginal.Tipo));
        // Reasons are read for these four codes alone; for the others the columns are left unread.
        if (codigo == 3 || codigo == 24 || codigo == 27 || codigo == 32) {
            // Steps through five pairs, at offsets 318, 320, 322, 324 and 326.
            for (int p = 318; p < 328; p += 2) {
                const QString motivo = linha.mid(p, 2);
                // A blank pair is no reason; a pair of letters has no number in the table.
                if (motivo.trimmed().isEmpty() || motivo == QLatin1String("00"))
                    continue;
                // Each reason adds one entry here and one to the descriptions, so the same index
                // in both lists means the same reason.
                t.MotivoRejeicaoComando << motivo;
                bool ok = false;
                // " 5" is looked up as 5, while "A1" fails the conversion and is described as "A1
                // - Outros Motivos".
                const int n = motivo.trimmed().toInt(&ok);
                t.DescricaoMotivoRejeicaoComando << (ok ? CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, n)
                                                        : motivo + QStringLiteral(" - Outros Motivos"));
            }
        }
        t.DataOcorrencia = l.data("DataOcorrencia");
        const QString especie = linha.mid(173, 2);
        // A blank kind of document is taken as "DM", so the field is not left empty.
        t.EspecieDoc = especie.trimmed().isEmpty() ? QStringLiteral("DM") : especie;
        t.setVencimento(l.data("Vencimento"));
        t.setValorDocumento(l.valor("ValorDocumento"));
        t.ValorDesconto = l.valor("ValorDesconto");
        t.ValorRecebido = l.valor("ValorRecebido");
        t.ValorMoraJuros = l.valor("ValorMoraJuros");
        t.DataCredito = l.data("DataCredito");
    }
}

} // namespace kiv::finance::boleto
