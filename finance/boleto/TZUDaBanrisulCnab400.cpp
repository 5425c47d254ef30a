// Banrisul CNAB 400: header, one detail line per title, trailer with the remittance total, and
// the return reader.

#include "CnabRecord.h"
#include "TextoCnab_p.h"
#include "EZUDaBoleto.h"
#include "LeitorCamposCnab_p.h"
#include "TZUDaBanco.h"
#include "TZUDaBanrisul.h"
#include "TZUDaBoleto.h"

#include <array>
#include <cmath>

namespace kiv::finance::boleto {

namespace {

using F = CnabFill;
using namespace cnab;

// Each entry gives a one-based start column, a length, a fill mode and a last argument that is the
// literal text for the Const modes and otherwise the key under which the writer looks up the
// value. Entries must run on without gaps: 27 plus 13 gives 40, the next start, and 395 plus 6
// ends exactly at 400. The fixed "000001" means this record is valid only as the first line of the
// remittance.
constexpr std::array kHeader{
    CnabField{1, 9, F::AlphaConst, "01REMESSA"}, CnabField{10, 17, F::AlphaConst, ""},
    CnabField{27, 13, F::ZeroText, "Codigo"}, CnabField{40, 7, F::AlphaConst, ""},
    CnabField{47, 30, F::Alpha, "Nome"}, CnabField{77, 11, F::AlphaConst, "041BANRISUL"},
    CnabField{88, 7, F::AlphaConst, ""}, CnabField{95, 6, F::Numeric, "Data"},
    CnabField{101, 294, F::AlphaConst, ""}, CnabField{395, 6, F::NumericConst, "000001"},
};
// The layout is checked at compile time, so changing one length without moving the starts after it
// stops the build instead of shifting columns in a bank file.
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// The keys here must match those passed to the write call in GerarRegistroTransacao400. "Nome" is
// the payer in this record, while in the header it is the beneficiary. Amounts and optional dates
// use Alpha because their values may be empty, while Numeric fields are given a value in every
// case.
constexpr std::array kDetalhe{
    CnabField{1, 1, F::NumericConst, "1"}, CnabField{2, 16, F::AlphaConst, ""},
    CnabField{18, 13, F::ZeroText, "Codigo"}, CnabField{31, 7, F::AlphaConst, ""},
    CnabField{38, 25, F::Alpha, "SeuNumero"}, CnabField{63, 8, F::Alpha, "NossoNumero"},
    CnabField{71, 2, F::Alpha, "DigitosNossoNumero"}, CnabField{73, 32, F::Alpha, "Mensagem"},
    CnabField{105, 3, F::AlphaConst, ""}, CnabField{108, 1, F::Alpha, "Caracteristica"},
    CnabField{109, 2, F::Numeric, "Ocorrencia"}, CnabField{111, 10, F::Alpha, "NumeroDocumento"},
    CnabField{121, 6, F::Numeric, "Vencimento"}, CnabField{127, 13, F::Numeric, "Valor"},
    CnabField{140, 3, F::NumericConst, "041"}, CnabField{143, 5, F::AlphaConst, ""},
    CnabField{148, 2, F::Numeric, "Emissao"}, CnabField{150, 1, F::Alpha, "Aceite"},
    CnabField{151, 6, F::Numeric, "DataDocumento"}, CnabField{157, 2, F::BlankPadded, "Instrucao1"},
    CnabField{159, 2, F::BlankPadded, "Instrucao2"}, CnabField{161, 1, F::BlankPadded, "CodigoMora"},
    CnabField{162, 12, F::Alpha, "Juros"}, CnabField{174, 6, F::Alpha, "DataDesconto"},
    CnabField{180, 13, F::Alpha, "Desconto"}, CnabField{193, 13, F::Alpha, "IOF"},
    CnabField{206, 13, F::Alpha, "Abatimento"}, CnabField{219, 2, F::Numeric, "TipoSacado"},
    CnabField{221, 14, F::ZeroText, "CNPJCPF"}, CnabField{235, 35, F::Alpha, "Nome"},
    CnabField{270, 5, F::AlphaConst, ""}, CnabField{275, 40, F::Alpha, "Endereco"},
    CnabField{315, 7, F::AlphaConst, ""}, CnabField{322, 3, F::Alpha, "Multa"},
    CnabField{325, 2, F::Numeric, "DiasJuros"}, CnabField{327, 8, F::Alpha, "CEP"},
    CnabField{335, 15, F::Alpha, "Cidade"}, CnabField{350, 2, F::Alpha, "UF"},
    CnabField{352, 18, F::AlphaConst, ""}, CnabField{370, 2, F::Alpha, "DiasProtesto"},
    CnabField{372, 23, F::AlphaConst, ""}, CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

// "Total" has 13 digits in cents, which caps the sum of one remittance at 99,999,999,999.99.
constexpr std::array kTrailer{
    CnabField{1, 1, F::NumericConst, "9"}, CnabField{2, 26, F::AlphaConst, ""},
    CnabField{28, 13, F::Numeric, "Total"}, CnabField{41, 354, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kTrailer, 400).check == CnabLayoutCheck::Ok);

// Used for reading only. Spans named "_" are ones LerRetorno400 does not look at; they are listed
// so that the record still covers all 400 columns. "NossoNumero" is 10 wide here because it takes
// in both the 8-character number and the 2 check digits that the remittance writes as separate
// fields.
constexpr std::array kDetalheRetorno{
    CnabField{1, 37, F::Alpha, "_"}, CnabField{38, 25, F::Alpha, "SeuNumero"},
    CnabField{63, 10, F::Alpha, "NossoNumero"}, CnabField{73, 36, F::Alpha, "_"},
    CnabField{109, 2, F::Alpha, "Ocorrencia"}, CnabField{111, 6, F::Alpha, "DataOcorrencia"},
    CnabField{117, 10, F::Alpha, "NumeroDocumento"}, CnabField{127, 20, F::Alpha, "_"},
    CnabField{147, 6, F::Alpha, "Vencimento"}, CnabField{153, 13, F::Alpha, "ValorDocumento"},
    CnabField{166, 10, F::Alpha, "_"}, CnabField{176, 13, F::Alpha, "ValorDespesaCobranca"},
    CnabField{189, 13, F::Alpha, "ValorOutrasDespesas"}, CnabField{202, 26, F::Alpha, "_"},
    CnabField{228, 13, F::Alpha, "ValorAbatimento"}, CnabField{241, 13, F::Alpha, "ValorDesconto"},
    CnabField{254, 13, F::Alpha, "ValorRecebido"}, CnabField{267, 13, F::Alpha, "ValorMoraJuros"},
    CnabField{280, 13, F::Alpha, "ValorOutrosCreditos"}, CnabField{293, 3, F::Alpha, "_"},
    CnabField{296, 6, F::Alpha, "DataCredito"}, CnabField{302, 81, F::Alpha, "_"},
    CnabField{383, 10, F::Alpha, "Motivos"}, CnabField{393, 8, F::Alpha, "_"},
};
static_assert(checkCnabLayout(kDetalheRetorno, 400).check == CnabLayoutCheck::Ok);

// An amount above zero in cents, zero-padded; nothing at all otherwise.
QString seMaiorQueZero(const platform::Decimal& v, int largura)
{
    // Zero and negative amounts both give an empty string, so the field is left without a value
    // instead of carrying zeros.
    return v > platform::Decimal(0) ? exato(centavos(v), largura, "Valor") : QString();
}


// Strictly later: the same day gives false, and so does an invalid date on either side. Callers
// rely on this when they take daysTo afterwards, since the result is then at least 1.
bool depoisDe(const QDate& data, const QDate& vencimento)
{
    return data.isValid() && vencimento.isValid() && data > vencimento;
}

QString ocorrencia(TZUDaTipoOcorrencia tipo)
{
    using O = TZUDaTipoOcorrencia;
    // A type not listed here goes out as "01" without an error, so a newly supported command needs
    // its own case or it will be sent as that default.
    switch (tipo) {
    case O::toRemessaBaixar: return QStringLiteral("02");
    case O::toRemessaConcederAbatimento: return QStringLiteral("04");
    case O::toRemessaCancelarAbatimento: return QStringLiteral("05");
    case O::toRemessaAlterarVencimento: return QStringLiteral("06");
    case O::toRemessaProtestar: return QStringLiteral("09");
    case O::toRemessaSustarProtesto: return QStringLiteral("10");
    case O::toRemessaAlterarNumeroDiasProtesto: return QStringLiteral("16");
    default: return QStringLiteral("01");
    }
}

QString caracteristica(TZUDaCaracTitulo c)
{
    switch (c) {
    case TZUDaCaracTitulo::tcVinculada: return QStringLiteral("C");
    case TZUDaCaracTitulo::tcVendor: return QStringLiteral("F");
    default: return QStringLiteral("1");
    }
}

QString emissao(TZUDaResponEmissao r)
{
    // Only the two bank-issued cases have their own code; every other value falls to "08".
    switch (r) {
    case TZUDaResponEmissao::tbBancoEmite: return QStringLiteral("06");
    case TZUDaResponEmissao::tbBancoReemite: return QStringLiteral("04");
    default: return QStringLiteral("08");
    }
}

// Fills the 13-column "Codigo" field of both header and detail: agency "0123" with beneficiary
// digits "456789012" gives "0123456789012". The agency is cut to four characters but not filtered,
// whereas punctuation in the beneficiary code is dropped.
QString codigoBeneficiario(const TZUDaCedente& c) { return c.Agencia().trimmed().left(4) + digitosDe(c.CodigoCedente); }

} // namespace

// Must run before any detail line, because it resets the running total that the trailer later
// writes. The date comes from the boleto's own clock, not directly from the system.
void TZUDaBanrisul::GerarRegistroHeader400(int, QStringList& remessa)
{
    // Built once on the first call and then shared by all later calls, which is fine because it is
    // const and holds only the layout.
    static const CnabRecord registro(QStringLiteral("header 400 Banrisul"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    m_totalCnab400 = platform::Decimal(0);
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("Codigo"), codigoBeneficiario(b.Cedente())},
        {QStringLiteral("Nome"), b.Cedente().Nome},
        {QStringLiteral("Data"), b.Relogio().date().toString(QStringLiteral("ddMMyy"))},
    }));
}

// Appends one line for the title and adds its value to the running total. Defaults are worked out
// in local copies, so generating the same title twice starts from the same data.
void TZUDaBanrisul::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("detalhe 400 Banrisul"), kDetalhe, 400);
    const TZUDaCedente& c = cedente();

    // The codes the record takes; the title keeps its own.
    const QString codigoMora = t.CodigoMora.isEmpty() ? QStringLiteral("0") : t.CodigoMora;
    // When both dates are after the due date, protest wins. The same order is used below for the
    // day count, so the default instruction and the number of days come from the same date.
    const bool protesto = depoisDe(t.DataProtesto(), t.Vencimento());
    const bool baixa = depoisDe(t.DataBaixa, t.Vencimento());
    QString instrucao1 = t.Instrucao1;
    QString instrucao2 = t.Instrucao2;
    // With a protest or write-off date, "09" or "15" is only a default and an instruction set on
    // the title is kept. With neither, "23" replaces whatever the title carried.
    if (protesto) {
        if (instrucao1.trimmed().isEmpty())
            instrucao1 = QStringLiteral("09");
    } else if (baixa) {
        if (instrucao1.trimmed().isEmpty())
            instrucao1 = QStringLiteral("15");
    } else {
        instrucao1 = QStringLiteral("23");
    }
    // The second instruction is filled only when a fine applies and the slot is blank, so a value
    // set on the title is not overwritten.
    if (t.PercentualMulta > 0 && instrucao2.trimmed().isEmpty())
        instrucao2 = QStringLiteral("18");

    const TZUDaSacado& s = t.Sacado;
    // A payer who is neither an individual nor a company is sent as "99".
    const QString tipoSacado = s.Pessoa == TZUDaPessoa::pFisica ? QStringLiteral("01")
        : s.Pessoa == TZUDaPessoa::pJuridica                   ? QStringLiteral("02")
                                                                : QStringLiteral("99");
    // Days counted from the due date: due on the 10th with protest on the 15th gives 5. It stays
    // empty when neither date is after the due date.
    QString diasProtesto;
    if (protesto)
        diasProtesto = exato(QString::number(t.Vencimento().daysTo(t.DataProtesto())), 2, "Dias de protesto");
    else if (baixa)
        diasProtesto = exato(QString::number(t.Vencimento().daysTo(t.DataBaixa)), 2, "Dias para baixa");

    // Interest is scaled by 100 and rounded half up, so 1.235 becomes 124; the fine percentage is
    // scaled by 10, so 2.25 becomes 23 in a 3-digit field. A short CEP is completed on the right:
    // "90010" becomes "90010000". The sequence number is the list size before this line is
    // appended, plus one, so the first title after the header gets 2. That holds only if the list
    // was empty when the header was written.
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("Codigo"), codigoBeneficiario(c)},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("NossoNumero"), t.NossoNumero.leftJustified(8, QLatin1Char('0'), true)},
        {QStringLiteral("DigitosNossoNumero"), CalculaDigitosChaveASBACE(t.NossoNumero)},
        {QStringLiteral("Mensagem"), t.Mensagem.value(0)},
        {QStringLiteral("Caracteristica"), caracteristica(t.CaracTitulo)},
        {QStringLiteral("Ocorrencia"), ocorrencia(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Emissao"), emissao(c.ResponEmissao)},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Instrucao1"), instrucao1.trimmed()},
        {QStringLiteral("Instrucao2"), instrucao2.trimmed()},
        {QStringLiteral("CodigoMora"), codigoMora.trimmed()},
        {QStringLiteral("Juros"), t.ValorMoraJuros > 0 ? exato((t.ValorMoraJuros * platform::Decimal(100)).round(0, platform::RoundingMode::HalfUp).toString(), 12, "Juros")
                                                       : QString()},
        {QStringLiteral("DataDesconto"), t.DataDesconto.isValid() ? ddmmaa(t.DataDesconto) : QString()},
        {QStringLiteral("Desconto"), seMaiorQueZero(t.ValorDesconto, 13)},
        {QStringLiteral("IOF"), seMaiorQueZero(t.ValorIOF, 13)},
        {QStringLiteral("Abatimento"), seMaiorQueZero(t.ValorAbatimento, 13)},
        {QStringLiteral("TipoSacado"), tipoSacado},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("Nome"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento},
        {QStringLiteral("Multa"), t.PercentualMulta > 0 ? exato((t.PercentualMulta * platform::Decimal(10)).round(0, platform::RoundingMode::HalfUp).toString(), 3, "Multa")
                                                        : QString()},
        {QStringLiteral("DiasJuros"), depoisDe(t.DataMoraJuros, t.Vencimento())
                                          ? exato(QString::number(t.Vencimento().daysTo(t.DataMoraJuros)), 2, "Dias de juros")
                                          : QStringLiteral("00")},
        {QStringLiteral("CEP"), digitosDe(s.CEP).leftJustified(8, QLatin1Char('0'), true)},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("DiasProtesto"), diasProtesto},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    }));
    // Added only after the line has been built and appended, so a title whose line fails with an
    // exception is not counted in the trailer.
    m_totalCnab400 = m_totalCnab400 + t.ValorDocumento();
}

void TZUDaBanrisul::GerarRegistroTrailler400(QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("trailer 400 Banrisul"), kTrailer, 400);
    remessa << registro.write({
        {QStringLiteral("Total"), centavos(m_totalCnab400)},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    });
}

// Checks the header first, then rebuilds the title list from the detail lines. A file that is
// empty, from another bank or for another beneficiary throws before the list is cleared, so titles
// already loaded survive. The error list, however, is emptied at the very start.
void TZUDaBanrisul::LerRetorno400(const QStringList& retorno)
{
    static const CnabRecord detalhe(QStringLiteral("detalhe de retorno 400 Banrisul"), kDetalheRetorno, 400);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    b.ErrosRetorno.clear();
    if (retorno.isEmpty())
        throw EZUDaBoleto(QStringLiteral("%1 está vazio").arg(b.NomeArqRetorno));
    const QString& h = retorno.first();
    bool ok = false;
    // Offsets in mid are zero-based, so 76 is column 77, where the header carries "041"; it is
    // parsed as decimal 41. A header too short to reach that column yields an empty string, which
    // fails the conversion and is rejected too.
    const int banco = h.mid(76, 3).toInt(&ok);
    if (!ok || banco != Numero)
        throw EZUDaBoleto(QStringLiteral("\"%1\" não é um arquivo de retorno do(a) %2").arg(b.NomeArqRetorno, Nome.toUpper()));

    // Matches the 10 columns read as "NossoNumero" in the return detail: the 8-character number
    // plus its 2 check digits. The setting stays in place after the call.
    TamanhoMaximoNossoNum = 10;
    const QString nome = h.mid(46, 30).trimmed();
    QString agencia = h.mid(26, 4).trimmed();
    QString conta = h.mid(30, 9).trimmed();
    // Agency and account share columns 27 to 39. Twelve digits in total mean a three-digit agency,
    // so the split moves one column left: "123456789012" is first read as "1234" and "56789012",
    // then as "123" and "456789012".
    if (digitosDe(agencia).size() + digitosDe(conta).size() == 12) {
        agencia = esquerda(h.mid(26, 3).trimmed(), 4);
        conta = h.mid(29, 9).trimmed();
    }
    // The header has no return layout table, so its two fields are cut out by hand and wrapped in
    // the same reader the detail lines use. An unreadable file number becomes 0.
    CnabValues cab{{QStringLiteral("NumeroArquivo"), h.mid(385, 9)}, {QStringLiteral("DataArquivo"), h.mid(94, 6)}};
    const LeitorCamposCnab lh(cab, 1, b.ErrosRetorno);
    b.NumeroArquivo = int(lh.inteiro("NumeroArquivo").value_or(0));
    b.DataArquivo = lh.data("DataArquivo");

    // The account in the file is compared with the digits of CodigoCedente, not with the Conta
    // field, because the remittance also writes CodigoCedente after the agency.
    if (!b.LeCedenteRetorno && (agencia != digitosDe(c.Agencia()) || conta != digitosDe(c.CodigoCedente)))
        throw EZUDaBoleto(QStringLiteral("Agência\\Conta do arquivo inválido"));
    // The file's beneficiary replaces ours only when asked to.
    if (b.LeCedenteRetorno) {
        c.Nome = nome;
        // The agreement code and both check digits are cleared so that those of the previous
        // beneficiary do not remain beside the new agency and account.
        c.Convenio.clear();
        c.setAgencia(agencia);
        c.AgenciaDigito.clear();
        c.setConta(conta);
        c.ContaDigito.clear();
    }

    b.ListadeBoletos().Clear();
    // The first and last lines are skipped by position as header and trailer, so a file of one or
    // two lines gives an empty list. Between them, only lines starting with '1' create a title.
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        if (linha.isEmpty() || linha.at(0) != u'1')
            continue;
        const CnabRecord::Read r = detalhe.read(linha);
        // Layout errors are collected, not thrown: a title is still created from a faulty line,
        // and reading goes on. The reader gets i + 1, the one-based line number in the file.
        b.ErrosRetorno << r.errors;
        const LeitorCamposCnab l(r.values, i + 1, b.ErrosRetorno);
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.setNossoNumero(l.texto("NossoNumero"));
        t.SeuNumero = l.texto("SeuNumero");
        t.NumeroDocumento = l.texto("NumeroDocumento");
        t.setValorDocumento(l.valor("ValorDocumento"));
        t.ValorAbatimento = l.valor("ValorAbatimento");
        t.ValorDesconto = l.valor("ValorDesconto");
        t.ValorRecebido = l.valor("ValorRecebido");
        t.ValorMoraJuros = l.valor("ValorMoraJuros");
        t.ValorOutrosCreditos = l.valor("ValorOutrosCreditos");
        t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
        t.ValorOutrasDespesas = l.valor("ValorOutrasDespesas");
        // A blank or all-zero date reads as 0 here, and the title then keeps its initial due date.
        // The credit date below is guarded in the same way.
        if (l.inteiro("Vencimento").value_or(0) != 0)
            t.setVencimento(l.data("Vencimento"));
        if (l.inteiro("DataCredito").value_or(0) != 0)
            t.DataCredito = l.data("DataCredito");
        t.DataOcorrencia = l.data("DataOcorrencia");
        // An unreadable code becomes 0 and is still passed to the conversion, so the title always
        // gets a type from CodOcorrenciaToTipo.
        const int codigo = int(l.inteiro("Ocorrencia").value_or(0));
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigo);
        // Reasons are read for these three codes only; for any other, the "Motivos" columns are
        // ignored.
        if (codigo == 3 || codigo == 16 || codigo == 18) {
            const QString motivos = l.texto("Motivos");
            // The 10 columns hold up to five two-character codes: "0308" followed by blanks gives
            // "03" and "08". Blank pairs are skipped, as are positions past the end of a shorter
            // text, where mid returns an empty string.
            for (int k = 0; k < 5; ++k) {
                const QString m = motivos.mid(2 * k, 2);
                if (m == QLatin1String("  ") || m.isEmpty())
                    continue;
                // Code and description are appended together, so the same index in both lists
                // refers to the same reason. The code is stored as read and trimmed only for the
                // lookup, which also depends on the occurrence type set above.
                t.MotivoRejeicaoComando << m;
                t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, m.trimmed());
            }
        }
    }
}

} // namespace kiv::finance::boleto
