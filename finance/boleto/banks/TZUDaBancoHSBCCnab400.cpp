// HSBC CNAB 400: header and detail of the remittance (laid out for the registered
// wallet), the remittance codes and the return reader of both wallets.

#include "TZUDaBancoHSBC.h"

#include "TipoDocumentoCnab_p.h"

#include "LayoutBradesco.h"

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
using ocorrencias::CodigoTipo;
using platform::Decimal;

// Read in both directions: by kind when a detail is written, by code in
// CodOcorrenciaToTipoRemessa. Code 1 is not listed because it is what the detail writes for a kind
// with no row here.
constexpr CodigoTipo kRemessa[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {8, O::toRemessaAlterarNumeroControle}, {9, O::toRemessaProtestar},
    {18, O::toRemessaCancelarInstrucaoProtestoBaixa}, {19, O::toRemessaCancelarInstrucaoProtesto},
    {31, O::toRemessaOutrasOcorrencias},
};

// Each field gives its first column counted from 1, its width, its fill, and then either a
// constant or the name of a value passed to write. A name may stand twice: Agencia fills columns
// 28 and 34. With agency 0123, account 45678 and digit 90, columns 28 to 44 hold 0123, 55, 0123
// and 4567890.
constexpr std::array kHeader{
    CnabField{1, 11, F::AlphaConst, "01REMESSA01"}, CnabField{12, 15, F::AlphaConst, "COBRANCA"},
    CnabField{27, 1, F::NumericConst, "0"}, CnabField{28, 4, F::Numeric, "Agencia"},
    CnabField{32, 2, F::NumericConst, "55"}, CnabField{34, 4, F::Numeric, "Agencia"},
    CnabField{38, 7, F::Numeric, "Conta"}, CnabField{45, 2, F::AlphaConst, ""},
    CnabField{47, 30, F::Alpha, "Nome"}, CnabField{77, 3, F::NumericConst, "399"},
    CnabField{80, 15, F::AlphaConst, "HSBC"}, CnabField{95, 6, F::Numeric, "Data"},
    CnabField{101, 5, F::NumericConst, "01600"}, CnabField{106, 3, F::AlphaConst, "BPI"},
    CnabField{109, 2, F::AlphaConst, ""}, CnabField{111, 7, F::AlphaConst, "LANCV08"},
    CnabField{118, 277, F::AlphaConst, ""}, CnabField{395, 6, F::NumericConst, "000001"},
};
// The layout is checked while compiling, so a wrong start or width stops the build instead of
// shifting the columns of a file sent to the bank.
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// One discount date and amount fill three pairs of fields, at columns 74, 91 and 174; the amount
// has 11 places in the first two and 13 in the third. Column 206 is Alpha although it mostly
// carries digits, because abatimentoOuMulta may return text with blanks in it. CNPJCPF and
// CNPJCPFSacado are ZeroText, not Numeric, and receive letters as well as digits.
constexpr std::array kDetalhe{
    CnabField{1, 3, F::NumericConst, "102"}, CnabField{4, 14, F::ZeroText, "CNPJCPF"},
    CnabField{18, 1, F::NumericConst, "0"}, CnabField{19, 4, F::Numeric, "Agencia"},
    CnabField{23, 2, F::NumericConst, "55"}, CnabField{25, 4, F::Numeric, "Agencia"},
    CnabField{29, 7, F::Numeric, "Conta"}, CnabField{36, 2, F::AlphaConst, ""},
    CnabField{38, 25, F::Alpha, "SeuNumero"}, CnabField{63, 11, F::Numeric, "NossoNumero"},
    CnabField{74, 6, F::Numeric, "DataDesconto"}, CnabField{80, 11, F::Numeric, "Desconto"},
    CnabField{91, 6, F::Numeric, "DataDesconto"}, CnabField{97, 11, F::Numeric, "Desconto"},
    CnabField{108, 1, F::NumericConst, "1"}, CnabField{109, 2, F::Numeric, "Ocorrencia"},
    CnabField{111, 10, F::Alpha, "NumeroDocumento"}, CnabField{121, 6, F::Numeric, "Vencimento"},
    CnabField{127, 13, F::Numeric, "Valor"}, CnabField{140, 3, F::NumericConst, "399"},
    CnabField{143, 5, F::NumericConst, "00000"}, CnabField{148, 2, F::Alpha, "Especie"},
    CnabField{150, 1, F::AlphaConst, "N"}, CnabField{151, 6, F::Numeric, "DataDocumento"},
    CnabField{157, 2, F::Numeric, "Instrucao1"}, CnabField{159, 2, F::Numeric, "Instrucao2"},
    CnabField{161, 13, F::Numeric, "Mora"}, CnabField{174, 6, F::Numeric, "DataDesconto"},
    CnabField{180, 13, F::Numeric, "Desconto"}, CnabField{193, 13, F::Numeric, "IOF"},
    CnabField{206, 13, F::Alpha, "AbatimentoMulta"}, CnabField{219, 2, F::Numeric, "TipoSacado"},
    CnabField{221, 14, F::ZeroText, "CNPJCPFSacado"}, CnabField{235, 40, F::Alpha, "NomeSacado"},
    CnabField{275, 38, F::Alpha, "Endereco"}, CnabField{313, 2, F::AlphaConst, ""},
    CnabField{315, 12, F::Alpha, "Bairro"}, CnabField{327, 5, F::Numeric, "CEP"},
    CnabField{332, 3, F::Numeric, "SufixoCEP"}, CnabField{335, 15, F::Alpha, "Cidade"},
    CnabField{350, 2, F::Alpha, "UF"}, CnabField{352, 39, F::Alpha, "Avalista"},
    CnabField{391, 1, F::Alpha, "Emissao"}, CnabField{392, 2, F::Alpha, "DiasProtesto"},
    CnabField{394, 1, F::NumericConst, "9"}, CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

QString especie(const QString& especieDoc)
{
    static constexpr cnab::EspecieCodigo kEspecies[] = {{"DP", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"},
                                                        {"DS", "10"}, {"SD", "08"}, {"CE", "09"}, {"PD", "98"}};
    // Any other is the bank's own code as given; a third character would be cut into another.
    return cnab::codigoDaEspecie(kEspecies, especieDoc);
}

// A count of days or an amount in n digits; a negative or longer one is refused.
QString dias(qlonglong v, int n, const char* campo)
{
    // The sign is tested first because exato looks at the width alone: "-5" would fit two places
    // and reach the file as a count of days. It happens when the protest or the fine is dated
    // before the due date.
    if (v < 0)
        throw EZUDaBoleto(QStringLiteral("%1 \"%2\" não pode ser negativo").arg(QString::fromUtf8(campo)).arg(v));
    return exato(QString::number(v), n, campo);
}

// Positions 206-218: the rebate of an instruction about it, or the fine the first
// instruction asks for.
QString abatimentoOuMulta(const TZUDaTitulo& t, const QString& ocorrencia)
{
    // Each form returned below is 13 characters wide, the width of the field, and the order of the
    // tests decides which one is written: the rebate goes before the fine, and zeros are left for
    // the rest.
    const Decimal p = t.PercentualMulta;
    const QString instrucao = t.Instrucao1.trimmed();
    const QDate venc = t.Vencimento();
    // Both helpers are lambdas so that they run only for the instructions that use them. A fine
    // date before the due date, or a fine too long for its places, thus stops a title only when
    // that value is to be written.
    const auto diasMora = [&] { return dias(venc.daysTo(t.DataMoraJuros), 3, "Dias até a multa"); };
    const auto valorMulta = [&] {
        // The fine in money, from the percentage of the title's value: 2% of 1500.00 is 30.00,
        // written as 0000003000.
        return exato(centavos(p * t.ValorDocumento() / Decimal(100)), 10, "Valor da multa");
    };
    // The instruction arrives with two digits, so the comparison is with "04" and not "4". A
    // rebate of 50.00 is written as 0000000005000, and a fine on the same title is then left out
    // of the record.
    if ((ocorrencia == QLatin1String("04") || ocorrencia == QLatin1String("05")) && t.ValorAbatimento > Decimal(0))
        return exato(centavos(t.ValorAbatimento), 13, "Valor do abatimento");
    if (p > 0) {
        // Date (6), percentage (4) and three blanks.
        if (instrucao == QLatin1String("15") || instrucao == QLatin1String("16"))
            return ddmmaa(t.DataMoraJuros) + exato(escalado(p), 4, "Percentual de multa") + QStringLiteral("   ");
        // Amount (10) and days after the due date (3): a fine of 30.00 from the fifth day on is
        // 0000003000005.
        if (instrucao == QLatin1String("22"))
            return valorMulta() + diasMora();
        if (instrucao == QLatin1String("24"))
            return valorMulta() + QStringLiteral("000");
        // Six blanks in the place of the date, then percentage (4) and days (3).
        if (instrucao == QLatin1String("73") || instrucao == QLatin1String("74"))
            return QStringLiteral("      ") + exato(escalado(p), 4, "Percentual de multa") + diasMora();
    }
    // Also reached by a title that has a fine but whose first instruction is none of those above;
    // its fine does not go into the record.
    return QString(13, QLatin1Char('0'));
}

// An unset date and one before 2000 both give zeros. The year is written with two digits, so an
// earlier century could not be told from this one.
QString dataDesconto(const QDate& d) { return d.isValid() && d >= QDate(2000, 1, 1) ? ddmmaa(d) : QStringLiteral("000000"); }

} // namespace

TZUDaTipoOcorrencia TZUDaBancoHSBC::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return ocorrencias::tipoRemessa(kRemessa, codOcorrencia);
}

// The remittance number is ignored, as the header has no field for it. The record is static and is
// built from the layout once, on the first call.
void TZUDaBancoHSBC::GerarRegistroHeader400(int, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("header 400 HSBC"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    // The date comes from the boleto's own clock, not straight from the system's. Capitals are
    // made on the finished line, so they cover the constants and the values alike.
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("Conta"), digitosDe(c.Conta()) + c.ContaDigito},
        {QStringLiteral("Nome"), c.Nome},
        {QStringLiteral("Data"), ddmmaa(b.Relogio().date())},
    }));
}

// Adds one 400-column detail for the title. The values are prepared first because the instruction
// code also decides what abatimentoOuMulta puts in columns 206 to 218.
void TZUDaBancoHSBC::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("detalhe 400 HSBC"), kDetalhe, 400);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    // No row for the kind gives a null pointer, and the next line then writes 01.
    const CodigoTipo* e = ocorrencias::porTipo(kRemessa, t.OcorrenciaOriginal.Tipo);
    const QString ocorrencia = esquerda(QString::number(e ? e->codigo : 1), 2);
    // The registered number has its 11 digits; an unregistered one goes without its check
    // code and its leading zeros, and is refused when still longer.
    const QString nossoNumero = ProdutoDaCarteira(t.Carteira) == Produto::Registrada
        ? digitosDe(MontarCampoNossoNumero(t))
        : platform::wholeNumberText(digitosDe(t.NossoNumero));
    // 99 stays for a payer who is neither a natural nor a legal person.
    QString tipoSacado = QStringLiteral("99");
    if (s.Pessoa == TZUDaPessoa::pFisica)
        tipoSacado = QStringLiteral("01");
    else if (s.Pessoa == TZUDaPessoa::pJuridica)
        tipoSacado = QStringLiteral("02");
    const QString cep = digitosDe(s.CEP);
    const QDate venc = t.Vencimento();
    // The sequence is the count of lines already in the list plus one: with only the header there,
    // which carries 000001 itself, the first detail gets 2. The details must therefore be added in
    // file order, after the header. The protest field is blank without a protest date; due on the
    // 10th and protested on the 20th of the same month, it holds 10.
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("Conta"), digitosDe(c.Conta()) + c.ContaDigito},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("NossoNumero"), nossoNumero},
        {QStringLiteral("DataDesconto"), dataDesconto(t.DataDesconto)},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("Ocorrencia"), ocorrencia},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(venc)},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), especie(t.EspecieDoc)},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Instrucao1"), t.Instrucao1.trimmed()},
        {QStringLiteral("Instrucao2"), t.Instrucao2.trimmed()},
        {QStringLiteral("Mora"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("AbatimentoMulta"), abatimentoOuMulta(t, ocorrencia)},
        {QStringLiteral("TipoSacado"), tipoSacado},
        {QStringLiteral("CNPJCPFSacado"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("NomeSacado"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + s.Numero + s.Complemento},
        {QStringLiteral("Bairro"), s.Bairro},
        // Digits only: a CEP written with its hyphen has the same eight.
        {QStringLiteral("CEP"), cep.left(5)},
        {QStringLiteral("SufixoCEP"), cep.mid(5)},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("Avalista"), s.Avalista()},
        {QStringLiteral("Emissao"), c.ResponEmissao == TZUDaResponEmissao::tbCliEmite ? QString() : QStringLiteral("S")},
        // Two places: more days than 99 are refused, never written as their first two digits.
        {QStringLiteral("DiasProtesto"), t.DataProtesto().isValid() ? dias(venc.daysTo(t.DataProtesto()), 2, "Dias de protesto") : QString()},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    }));
}

namespace {

// In the calls below, informado is what the boleto's beneficiary has and esperado is what the file
// brings.
QString mensagemCedente(const char* o_que, const QString& informado, const QString& esperado)
{
    return QString::fromUtf8(o_que) + QStringLiteral("\r\rInformado = ") + informado + QStringLiteral("\rEsperado = ") + esperado;
}

} // namespace

// Reads the return of both wallets; the header tells which one, and that choice moves the title's
// number and the source of the credit date. The beneficiary is compared or taken over before the
// list is cleared, so a mismatch throws with the earlier titles still in place, though the file's
// number and date are already set.
void TZUDaBancoHSBC::LerRetorno400(const QStringList& retorno)
{
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    bool ok = false;
    // The empty list is tested first, since at(0) needs a line. The bank is read as a number from
    // columns 77 to 79, and text that isn't one is refused as well.
    if (retorno.isEmpty() || retorno.at(0).mid(76, 3).toInt(&ok) != Numero || !ok)
        throw EZUDaBoleto(QStringLiteral("%1não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    const QString& h = retorno.at(0);
    const QString segunda = retorno.value(1);
    // The whole trimmed text must match; any other header is read as the registered wallet's.
    const bool cnr = h.mid(11, 15).trimmed() == QLatin1String("COBRANCA CNR");
    const QString nome = h.mid(46, 30).trimmed();
    const QString codigo = h.mid(108, 11);
    const QString agencia = h.mid(27, 4).trimmed();
    const QString conta = h.mid(37, 5).trimmed();
    const QString contaDigito = h.mid(42, 2);
    const CnabValues cabecalho{{QStringLiteral("NumeroArquivo"), h.mid(388, 5)}, {QStringLiteral("DataArquivo"), h.mid(94, 6)},
                               {QStringLiteral("DataCredito"), h.mid(119, 6)}};
    const LeitorCamposCnab lh(cabecalho, 1, b.ErrosRetorno);
    b.NumeroArquivo = int(lh.inteiro("NumeroArquivo").value_or(0));
    b.DataArquivo = lh.data("DataArquivo");
    // The registered wallet has one credit date for the file, here in the header. The other one
    // gives a date in each detail, read at the end of the loop.
    if (!cnr)
        b.DataCreditoLanc = lh.data("DataCredito");
    // The type comes from the first line after the header: 11 for a CPF, 14 for a CNPJ. Both end
    // at the same column (6 + 11 and 3 + 14 are 17), so the CPF skips the three places before it.
    // Another type, or no second line, leaves the document empty, and it is then neither compared
    // nor stored.
    const int tipoInscricao = int(platform::longOrZero(segunda.mid(1, 2)));
    const QString documento = tipoInscricao == 11 ? segunda.mid(6, 11) : tipoInscricao == 14 ? segunda.mid(3, 14) : QString();

    if (!b.LeCedenteRetorno) {
        if (!documento.isEmpty() && documento != letrasEDigitos(c.CNPJCPF()))
            throw EZUDaBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
        bool numero = false;
        const qlonglong codigoArquivo = codigo.toLongLong(&numero);
        const QString nosso = digitosDe(c.CodigoCedente);
        // Compared as numbers, so zeros on the left don't matter. A code in the file that isn't a
        // number becomes -1, which no text made only of digits can equal, so it is refused.
        if ((numero ? codigoArquivo : -1) != platform::longOrZero(nosso))
            throw EZUDaBoleto(mensagemCedente("Cedente do arquivo inválido", nosso, codigo));
        // The agency is compared as text, unlike the account below: "0123" and "123" differ here,
        // while accounts 00123 and 123 are the same.
        if (agencia != digitosDe(c.Agencia()))
            throw EZUDaBoleto(mensagemCedente("Agencia do arquivo inválido", digitosDe(c.Agencia()), agencia));
        if (platform::longOrZero(conta) != platform::longOrZero(c.Conta()))
            throw EZUDaBoleto(mensagemCedente("Conta do arquivo inválido", platform::wholeNumberText(c.Conta()),
                                              platform::wholeNumberText(conta)));
    } else {
        c.Nome = nome;
        // Only the registered wallet's file replaces the document, and only when the type above
        // was a known one; otherwise the beneficiary keeps its own.
        if (!cnr && !documento.isEmpty())
            c.setCNPJCPF(documento);
        c.setAgencia(agencia);
        c.AgenciaDigito.clear();
        c.setConta(conta);
        c.ContaDigito = contaDigito;
        c.TipoInscricao = tipoInscricao == 11 ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
    }

    b.ListadeBoletos().Clear();
    // Starts after the header and stops before the last line, the trailer. A file with only those
    // two gives an empty list.
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        // Only lines that begin with 1 are titles; the rest are passed over without an error.
        if (!linha.startsWith(QLatin1Char('1')))
            continue;
        // Counted from 1, as the lines of a file are, for the errors kept in ErrosRetorno.
        const int numeroLinha = i + 1;
        // The columns here count from 1, while mid counts from 0: Ocorrencia at 109 lies right
        // after the wallet read below with mid(107, 1).
        const CnabValues v = layoutbradesco::camposDe(linha, {
            {"Ocorrencia", 109, 2}, {"DataOcorrencia", 111, 6}, {"Vencimento", 147, 6}, {"ValorDocumento", 153, 13},
            {"Abatimento", 228, 13}, {"Desconto", 241, 13}, {"Mora", 267, 13}, {"Recebido", 254, 13},
            {"Despesa", 176, 13}, {"DataCredito", 83, 6},
        });
        const LeitorCamposCnab l(v, numeroLinha, b.ErrosRetorno);
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.SeuNumero = cnr ? linha.mid(116, 6) : linha.mid(37, 25);
        t.NumeroDocumento = linha.mid(116, 10);
        // An unreadable occurrence counts as 0, a code the return table doesn't have, and the
        // title still goes into the list.
        const int ocorrencia = int(l.inteiro("Ocorrencia").value_or(0));
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
        const TZUDaTipoOcorrencia tipo = t.OcorrenciaOriginal.Tipo;
        // Comes after the kind is set because the lambda describes each reason by it. It holds its
        // own copy of the kind.
        layoutbradesco::lerMotivos400(linha, numeroLinha, b.ErrosRetorno, ocorrencia, t,
                                      [this, tipo](int motivo) { return CodMotivoRejeicaoToDescricao(tipo, motivo); });
        t.DataOcorrencia = l.data("DataOcorrencia");
        t.setVencimento(l.data("Vencimento"));
        t.setValorDocumento(l.valor("ValorDocumento"));
        t.ValorIOF = Decimal(0);
        t.ValorAbatimento = l.valor("Abatimento");
        t.ValorDesconto = l.valor("Desconto");
        t.ValorMoraJuros = l.valor("Mora");
        t.ValorOutrosCreditos = Decimal(0);
        t.ValorRecebido = l.valor("Recebido");
        t.setCarteira(linha.mid(107, 1));
        // The number as the bank gives it (the registered one with its agreement and digit):
        // the wallet's five places hold only the title's own part.
        t.NossoNumero = l.digitos(cnr ? linha.mid(62, 13) : linha.mid(126, 11), "NossoNumero");
        t.ValorDespesaCobranca = l.valor("Despesa");
        t.ValorOutrasDespesas = Decimal(0);
        // Read only for the unregistered wallet; for the other one the credit date stays on the
        // boleto, in DataCreditoLanc.
        if (cnr)
            t.DataCredito = l.data("DataCredito");
    }
}

} // namespace kiv::finance::boleto
