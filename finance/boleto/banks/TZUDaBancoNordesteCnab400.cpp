// Banco do Nordeste CNAB 400: header, detail and the return reader. The trailer is the generic one.

#include "TZUDaBancoNordeste.h"

#include "TipoDocumentoCnab_p.h"

#include "LayoutBradesco.h"
#include "ValoresRetorno400_p.h"

#include "finance/boleto/CamposCnab_p.h"
#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using platform::Decimal;

// Writes the header and detail lines of Banco do Nordeste's CNAB 400 file and reads its return.
// The two writers append to the same list, and the header must come first, since its number is
// fixed at 000001 and a detail's number is the size of the list plus one. The reader takes file
// data and cedente from the first line, the cedente's document from the second, and then fills one
// title per detail line. Values that don't convert are reported through the boleto's ErrosRetorno
// list.
constexpr std::array kHeader{
    CnabField{1, 11, F::AlphaConst, "01REMESSA01"},
    CnabField{12, 15, F::AlphaConst, "COBRANCA"},
    CnabField{27, 4, F::Numeric, "Agencia"},
    CnabField{31, 2, F::NumericConst, "00"},
    CnabField{33, 7, F::Numeric, "Conta"},
    CnabField{40, 1, F::Alpha, "ContaDigito"},
    CnabField{41, 6, F::AlphaConst, ""},
    CnabField{47, 30, F::Alpha, "Nome"},
    CnabField{77, 3, F::NumericConst, "004"},
    CnabField{80, 15, F::AlphaConst, "B. DO NORDESTE"},
    CnabField{95, 6, F::Numeric, "Data"},
    CnabField{101, 294, F::AlphaConst, ""},
    CnabField{395, 6, F::NumericConst, "000001"},
};
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// The first piece ends at column 160 and the last starts at 315, so the shared payer piece has to
// cover 161 to 314. Names that GerarRegistroTransacao400 fills but that are absent here, such as
// Mora, IOF and NomeSacado, belong to that piece.
constexpr auto kDetalhe = cnab::juntarCampos(
    std::array{
        CnabField{1, 1, F::NumericConst, "1"},
        CnabField{2, 16, F::AlphaConst, ""},
        CnabField{18, 4, F::Numeric, "Agencia"},
        CnabField{22, 2, F::NumericConst, "00"},
        CnabField{24, 7, F::Numeric, "Conta"},
        CnabField{31, 1, F::Alpha, "ContaDigito"},
        CnabField{32, 2, F::Numeric, "Multa"},
        CnabField{34, 4, F::AlphaConst, ""},
        CnabField{38, 25, F::Alpha, "SeuNumero"},
        CnabField{63, 7, F::Numeric, "NossoNumero"},
        CnabField{70, 1, F::Numeric, "Digito"},
        CnabField{71, 16, F::NumericConst, "0000000000000000"},
        CnabField{87, 13, F::Numeric, "Desconto"},
        CnabField{100, 8, F::AlphaConst, ""},
        CnabField{108, 1, F::Alpha, "Caracteristica"},
        CnabField{109, 2, F::Numeric, "Ocorrencia"},
        CnabField{111, 10, F::Alpha, "NumeroDocumento"},
        CnabField{121, 6, F::Numeric, "Vencimento"},
        CnabField{127, 13, F::Numeric, "Valor"},
        CnabField{140, 7, F::NumericConst, "0000000"},
        CnabField{147, 1, F::AlphaConst, ""},
        CnabField{148, 2, F::Alpha, "Especie"},
        CnabField{150, 1, F::Alpha, "Aceite"},
        CnabField{151, 6, F::Numeric, "DataDocumento"},
        CnabField{157, 4, F::Numeric, "Instrucoes"},
    },
    layoutbradesco::kSacado400,
    std::array{
        CnabField{315, 12, F::Alpha, "Complemento"},
        CnabField{327, 8, F::Alpha, "CEP"},
        CnabField{335, 15, F::Alpha, "Cidade"},
        CnabField{350, 2, F::Alpha, "UF"},
        CnabField{352, 40, F::Alpha, "Mensagem"},
        CnabField{392, 2, F::Numeric, "DiasProtesto"},
        CnabField{394, 1, F::NumericConst, "0"},
        CnabField{395, 6, F::Numeric, "Sequencial"},
    });
// Tests the three pieces together, so a change to the shared piece that doesn't suit this record
// stops the build.
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

QString especie(const QString& e)
{
    // A document kind the bank should accept needs its row here; how a kind outside the table is
    // treated is left to codigoDaEspecie.
    static constexpr cnab::EspecieCodigo kEspecies[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"}};
    return cnab::codigoDaEspecie(kEspecies, e);
}

QString caracteristica(const TZUDaCedente& c)
{
    const bool banco = c.ResponEmissao == TZUDaResponEmissao::tbBancoEmite;
    switch (c.CaracTitulo) {
    case TZUDaCaracTitulo::tcSimples: return banco ? QStringLiteral("1") : QStringLiteral("4");
    case TZUDaCaracTitulo::tcVinculada: return banco ? QStringLiteral("2") : QStringLiteral("5");
    default: return QStringLiteral("I");
    }
}

} // namespace

// Has to run before any detail is added. Nome and Data of kHeader are not in the list below, so
// they depend on cabecalho400 and must keep their names.
void TZUDaBancoNordeste::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("header 400 Nordeste"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    // The bank's header has no place for the file's number.
    remessa << layoutbradesco::cabecalho400(registro, b, numeroRemessa,
                                            {
                                                {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
                                                {QStringLiteral("Conta"), digitosDe(c.Conta())},
                                                {QStringLiteral("ContaDigito"), c.ContaDigito.isEmpty() ? QStringLiteral("0") : c.ContaDigito.left(1)},
                                            });
}

// The line is complete before it is appended, so a title refused by the digit calculation leaves
// the list and its numbering untouched.
void TZUDaBancoNordeste::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("detalhe 400 Nordeste"), kDetalhe, 400);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    Decimal multa = t.PercentualMulta;
    // The record has room for a percentage, so a fixed amount is turned into one: 12.50 on a title
    // of 500.00 is 12.50 / 500 * 100 = 2.5. A title without a positive value gets 0, which avoids
    // dividing by zero.
    if (t.MultaValorFixo)
        multa = t.ValorDocumento() > Decimal(0) ? multa / t.ValorDocumento() * Decimal(100) : Decimal(0);
    // Instructions made of spaces count as empty. With both empty the four columns are zeros; 01
    // and 02 together give 0102.
    const QString instrucoes = t.Instrucao1.trimmed().isEmpty() && t.Instrucao2.trimmed().isEmpty()
        ? QStringLiteral("0000")
        : exato(t.Instrucao1.trimmed(), 2, "Instrução 1") + exato(t.Instrucao2.trimmed(), 2, "Instrução 2");
    // A date before 1 January 2000 is treated like an unset one and replaced by a null date.
    const QDate dataDesconto = t.DataDesconto.isValid() && t.DataDesconto >= QDate(2000, 1, 1) ? t.DataDesconto : QDate();
    // Anyone who is neither a natural nor a legal person is sent as 99.
    const QString tipoSacado =
        s.Pessoa == TZUDaPessoa::pFisica ? QStringLiteral("01") : s.Pessoa == TZUDaPessoa::pJuridica ? QStringLiteral("02") : QStringLiteral("99");
    // The fine is cut to whole percent, not rounded, so 2.5 goes out as 2, and it has two columns.
    // DiasProtesto is 99 when the title has no positive number of protest days, so 99 there does
    // not stand for a real count. The title's digit is computed again here from NossoNumero and
    // not taken from the caller.
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("Agencia"), platform::wholeNumberText(digitosDe(c.Agencia()))},
        {QStringLiteral("Conta"), platform::wholeNumberText(digitosDe(c.Conta()))},
        {QStringLiteral("ContaDigito"), c.ContaDigito.isEmpty() ? QStringLiteral("0") : c.ContaDigito.left(1)},
        {QStringLiteral("Multa"), exato(multa.round(0, platform::RoundingMode::Truncate).toString(), 2, "Percentual de multa")},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("NossoNumero"), t.NossoNumero},
        {QStringLiteral("Digito"), CalcularDigitoVerificador(t)},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("Caracteristica"), caracteristica(c)},
        {QStringLiteral("Ocorrencia"), CodigoRemessa(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), especie(t.EspecieDoc)},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("S") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Instrucoes"), instrucoes},
        {QStringLiteral("Mora"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), ddmmaa(dataDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), tipoSacado},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("NomeSacado"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero},
        {QStringLiteral("Complemento"), s.Complemento},
        {QStringLiteral("CEP"), s.CEP},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("Mensagem"), t.Mensagem.value(0)},
        {QStringLiteral("DiasProtesto"),
         t.DiasDeProtesto() > 0 ? exato(QString::number(t.DiasDeProtesto()), 2, "Dias de protesto") : QStringLiteral("99")},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    }));
}

// The steps depend on each other: the header is opened first, the cedente is checked and then
// taken, and the details come last. Fields named for camposDe count columns from 1, while mid
// counts from 0, so the date at 95 is tested with mid(94, 2).
void TZUDaBancoNordeste::LerRetorno400(const QStringList& retorno)
{
    TZUDaBoleto& b = boleto();
    // The header is kept as a reference and not copied, so it must stay alive while the cedente
    // fields are cut from it.
    const QString& header = layoutbradesco::abrirRetorno400(b, retorno, Numero, Nome);
    const CnabValues vh = layoutbradesco::camposDe(header, {{"NumeroArquivo", 109, 5}, {"DataArquivo", 95, 6}, {"DataCredito", 120, 6}});
    const LeitorCamposCnab lh(vh, 1, b.ErrosRetorno);
    // Columns 27 to 30, and for the account 33 to 39: the same places where kHeader writes them.
    const QString agencia = header.mid(26, TamanhoAgencia).trimmed();
    const QString conta = header.mid(32, TamanhoConta).trimmed();
    b.NumeroArquivo = int(lh.inteiro("NumeroArquivo").value_or(0));
    // A day of 00 means that no date was given. The date is then not read, so no conversion error
    // is recorded and DataArquivo keeps its value; the credit date below follows the same rule.
    if (header.mid(94, 2) != QLatin1String("00"))
        b.DataArquivo = lh.data("DataArquivo");
    if (header.mid(119, 2) != QLatin1String("00"))
        b.DataCreditoLanc = lh.data("DataCredito");
    // The cedente's document is not in the header, so the second line is read for it, and retorno
    // must have at least two lines by now.
    const QString& primeiro = retorno.at(1);
    const qlonglong tipoInscricao = platform::longOrZero(primeiro.mid(1, 2));
    // Both cuts end at column 17. Type 11 takes the last 11 columns, dropping the three in front
    // that a shorter document leaves over; the other types take all 14 from column 4.
    const QString cnpjcpf = tipoInscricao == 11 ? primeiro.mid(6, 11) : primeiro.mid(3, 14);

    (void)ValidarDadosRetorno(agencia, conta, cnpjcpf, false);
    // The type may come as 1 or 11 for a person and 2 or 14 for a company. Any other value, also
    // an unreadable one that was read as 0, leaves the type at its default.
    layoutbradesco::CedenteLido lido;
    if (tipoInscricao == 1 || tipoInscricao == 11)
        lido.tipo = TZUDaPessoa::pFisica;
    else if (tipoInscricao == 2 || tipoInscricao == 14)
        lido.tipo = TZUDaPessoa::pJuridica;
    lido.cnpjcpf = cnpjcpf;
    lido.nomeAntes = true;
    lido.nome = header.mid(46, 30).trimmed();
    lido.agencia = agencia;
    lido.agenciaDigito = QStringLiteral("0");
    lido.conta = conta;
    lido.contaDigito = header.mid(39, 1);
    // Handed over after ValidarDadosRetorno, so that check still meets the cedente as it was
    // before this file's data is taken. Its result is not used, so reading goes on from here
    // unless it throws.
    layoutbradesco::tomarCedente(b, lido);

    layoutbradesco::paraCadaDetalhe400(b, retorno, "1", [&](const QString& linha, int numeroLinha, TZUDaTitulo& t) {
        // No other credits: 280-356 hold the error columns, so that amount reads as none.
        const CnabValues v = layoutbradesco::camposDe(
            linha, {{"NossoNumero", 63, 7}, {"Ocorrencia", 109, 2}, {"DataOcorrencia", 111, 6}, {"Vencimento", 147, 6},
                    {"ValorDocumento", 153, 13}, {"ValorDespesaCobranca", 176, 13}, {"ValorOutrasDespesas", 189, 13},
                    {"ValorIOF", 215, 13}, {"ValorAbatimento", 228, 13}, {"ValorDesconto", 241, 13}, {"ValorRecebido", 254, 13},
                    {"ValorMoraJuros", 267, 13}, {"DataCredito", 296, 6}});
        // Carries the number of the line, so an error recorded for a value can be traced to its
        // place in the file.
        const LeitorCamposCnab l(v, numeroLinha, b.ErrosRetorno);
        // Columns 38 to 62, where kDetalhe sent the same text; it is kept with its trailing
        // spaces.
        t.SeuNumero = linha.mid(37, 25);
        t.NumeroDocumento = linha.mid(116, 10);
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(l.codigo("Ocorrencia"));
        // Of the codes in kRetorno, 6 alone maps to this type. Codes 7 and 8 have types of their
        // own and take the path of the error columns.
        const bool liquidado = t.OcorrenciaOriginal.Tipo == TZUDaTipoOcorrencia::toRetornoLiquidado;
        // On a settlement, 296-301 hold the credit date, not errors.
        for (int coluna = 280; coluna <= 356; ++coluna) {
            // Without the skip, digits of the date would pass for errors: a credit date of 150124
            // has a 1 in columns 296 and 299 and would add texts 17 and 20.
            if (liquidado && coluna >= 296 && coluna <= 301)
                continue;
            // Each column is a flag of its own, so one line can add several reasons. A 1 in column
            // 283 adds the fourth text of the map, the one about a new due date; other characters
            // add nothing.
            if (linha.mid(coluna - 1, 1) == QLatin1String("1"))
                t.DescricaoMotivoRejeicaoComando << MotivoRejeicaoColuna(coluna);
        }
        // As in the header, a day of 00 stands for no date, and the title keeps the date it has;
        // the due date below is handled alike.
        if (linha.mid(110, 2) != QLatin1String("00"))
            t.DataOcorrencia = l.data("DataOcorrencia");
        if (linha.mid(146, 2) != QLatin1String("00"))
            t.setVencimento(l.data("Vencimento"));
        t.setValorDocumento(l.valor("ValorDocumento"));
        cnab400::lerValoresDetalhe(l, t, true);
        (void)l.inteiro("NossoNumero");
        // The number is read twice: the discarded conversion above checks it as a number, and this
        // line stores it as text, since as an integer 0001234 would lose the zeros that the seven
        // places need.
        t.setNossoNumero(digitosDe(linha.mid(62, 7)));
        // Column 108 is where kDetalhe writes the code from caracteristica, so the title receives
        // that one character here, not a two-digit wallet.
        t.setCarteira(linha.mid(107, 1));
        // For other occurrences these columns hold error flags, which must not be read as a date,
        // so DataCredito stays as it was.
        if (liquidado)
            t.DataCredito = l.data("DataCredito");
    });
}

} // namespace kiv::finance::boleto
