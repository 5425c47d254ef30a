/*
 * Turns a title into what bank 389 needs: the full number with its check digit, the barcode, the
 * printed fields and the lines of a CNAB 400 remittance. The text from MontarNossoNumeroCompleto
 * is the common base: the barcode, the printed number and the detail record take it whole or cut
 * it by position, so its width matters to them. Remittance lines are appended to the caller's
 * list, header first, because a detail takes its sequence number from the list's length.
 * Occurrence codes go through two separate tables, one for returns and one for remittances.
 */
#include "TZUDaBancoMercantil.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBanco.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using F = CnabFill;
using O = TZUDaTipoOcorrencia;
using platform::Decimal;

// One row serves three lookups: code to type, type to code, and code to text. The text is UTF-8
// and has to be read with fromUtf8, or its accents break.
struct Retorno {
    int codigo;
    TZUDaTipoOcorrencia tipo;
    const char* texto;
};
// No code and no type occurs twice here, so a search from either side has one answer. Keep it so
// when adding rows: a repeated type would give back the code of its first row only.
constexpr Retorno kRetorno[] = {
    {2, O::toRetornoRegistroConfirmado, "Entrada confirmada"},
    {3, O::toRetornoRegistroRecusado, "Entrada rejeitada"},
    {4, O::toRetornoBaixaTransferenciaParaDesconto, "Transferência de contrato"},
    {6, O::toRetornoLiquidado, "Liquidado"},
    {9, O::toRetornoBaixaAutomatica, "Baixa Automática"},
    {10, O::toRetornoBaixadoViaArquivo, "Baixa pedido do cedente"},
    {12, O::toRetornoAbatimentoConcedido, "Abatimento/Desconto concedido"},
    {13, O::toRetornoAbatimentoCancelado, "Abatimento/Desconto cancelado"},
    {14, O::toRetornoVencimentoAlterado, "Alteração de vencimento"},
    {15, O::toRetornoLiquidadoEmCartorio, "Liquidado em cartório"},
    {16, O::toRetornoChequePendenteCompensacao, "Liquidado com cheque a compensar"},
    {19, O::toRetornoProtestado, "Alteração de instrução protesto"},
    {22, O::toRetornoAlteracaoSeuNumero, "Alteração de seu número"},
    {23, O::toRetornoDebitoEmConta, "Liquidado por débito em conta"},
    {24, O::toRetornoLiquidadoPorConta, "Liquidado pelo Banco Correspondente"},
    {31, O::toRetornoBaixadoFrancoPagamento, "Baixa franco de pagamento"},
    {55, O::toRetornoAlteracaoInstrucao, "Instrução codificada"},
    {56, O::toRetornoSustacaoSolicitada, "Sustar protesto e manter em carteira"},
    {65, O::toRetornoSegundaViaInstrumentoProtesto, "Emissão de Segunda via de aviso"},
    {83, O::toRetornoTarifaInstrucao, "Cobrança automática de tarifas"},
    {85, O::toRetornoBaixaPorProtesto, "Baixa de título protestado"},
};
// Kept apart from kRetorno because the same number means different things in each direction: 6 is
// a due date change here but a settlement in a return, and 9 is a protest order here but an
// automatic write-off there. The opposite way, type to code, is written out in comando, so a
// change here does not reach it.
constexpr CodigoTipo kRemessa[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaAlterarUsoEmpresa}, {9, O::toRemessaProtestar},
    {10, O::toRemessaNaoProtestar}, {18, O::toRemessaCancelarInstrucaoProtestoBaixa},
    {19, O::toRemessaCancelarInstrucaoProtesto}, {31, O::toRemessaOutrasOcorrencias},
    {34, O::toRemessaBaixaporPagtoDiretoCedente}, {90, O::toRemessaOutrasAlteracoes},
};

// Each row gives the first column (counted from 1), the width, the fill and a text. For the Const
// fills that text is the content itself; for the others it is the name under which
// GerarRegistroHeader400 passes the value.
constexpr std::array kHeader{
    CnabField{1, 11, F::AlphaConst, "01REMESSA01"},
    CnabField{12, 15, F::AlphaConst, "COBRANCA"},
    CnabField{27, 4, F::Alpha, "Agencia"},
    CnabField{31, 15, F::ZeroText, "CNPJCPF"},
    CnabField{46, 1, F::AlphaConst, ""},
    CnabField{47, 30, F::Alpha, "Nome"},
    CnabField{77, 3, F::NumericConst, "389"},
    CnabField{80, 15, F::AlphaConst, "BANCO MERCANTIL"},
    CnabField{95, 6, F::Numeric, "Data"},
    CnabField{101, 281, F::AlphaConst, ""},
    CnabField{382, 8, F::AlphaConst, "01600"},
    CnabField{390, 5, F::Numeric, "NumeroRemessa"},
    CnabField{395, 6, F::NumericConst, "000001"},
};
// Stops the build when a changed row no longer passes the check for 400 columns. The rows join up:
// the last starts at 395 and is 6 wide, so it ends at 395 + 6 - 1 = 400.
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// The face value appears twice, 10 wide at column 98 and 13 wide at column 127, so both need
// filling. NossoNumero is 15 wide, the exact length MontarNossoNumeroCompleto builds from parts of
// normal size.
constexpr std::array kDetalhe{
    CnabField{1, 1, F::NumericConst, "1"},
    CnabField{2, 3, F::Numeric, "CodigoMulta"},
    CnabField{5, 13, F::Numeric, "Multa"},
    CnabField{18, 6, F::Numeric, "DataMulta"},
    CnabField{24, 5, F::AlphaConst, ""},
    CnabField{29, 9, F::ZeroText, "CodigoCedente"},
    CnabField{38, 25, F::ZeroText, "SeuNumero"},
    CnabField{63, 15, F::ZeroText, "NossoNumero"},
    CnabField{78, 5, F::AlphaConst, ""},
    CnabField{83, 15, F::ZeroText, "CNPJCPF"},
    CnabField{98, 10, F::Numeric, "Valor10"},
    CnabField{108, 1, F::NumericConst, "1"},
    CnabField{109, 2, F::Numeric, "Ocorrencia"},
    CnabField{111, 10, F::Alpha, "NumeroDocumento"},
    CnabField{121, 6, F::Numeric, "Vencimento"},
    CnabField{127, 13, F::Numeric, "Valor"},
    CnabField{140, 3, F::NumericConst, "389"},
    CnabField{143, 5, F::NumericConst, "00000"},
    CnabField{148, 2, F::NumericConst, "01"},
    CnabField{150, 1, F::Alpha, "Aceite"},
    CnabField{151, 6, F::Numeric, "DataDocumento"},
    CnabField{157, 2, F::ZeroText, "Instrucao1"},
    CnabField{159, 2, F::ZeroText, "Instrucao2"},
    CnabField{161, 13, F::Numeric, "Mora"},
    CnabField{174, 6, F::Numeric, "DataDesconto"},
    CnabField{180, 13, F::Numeric, "Desconto"},
    CnabField{193, 26, F::NumericConst, "00000000000000000000000000"},
    CnabField{219, 2, F::Numeric, "TipoSacado"},
    CnabField{221, 14, F::ZeroText, "CNPJCPFSacado"},
    CnabField{235, 40, F::Alpha, "Nome"},
    CnabField{275, 40, F::Alpha, "Endereco"},
    CnabField{315, 12, F::Alpha, "Bairro"},
    CnabField{327, 8, F::Numeric, "CEP"},
    CnabField{335, 15, F::Alpha, "Cidade"},
    CnabField{350, 2, F::Alpha, "UF"},
    CnabField{352, 30, F::Alpha, "Avalista"},
    CnabField{382, 12, F::AlphaConst, ""},
    CnabField{394, 1, F::NumericConst, "1"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);


// Gives the two digits for columns 109 and 110. A type without a case of its own goes out as 01,
// so a new command needs a case here as well as a row in kRemessa.
QString comando(TZUDaTipoOcorrencia tipo)
{
    switch (tipo) {
    case O::toRemessaBaixar: return QStringLiteral("02");
    case O::toRemessaConcederAbatimento: return QStringLiteral("04");
    case O::toRemessaCancelarAbatimento: return QStringLiteral("05");
    case O::toRemessaAlterarVencimento: return QStringLiteral("06");
    case O::toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case O::toRemessaProtestar: return QStringLiteral("09");
    case O::toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("18");
    case O::toRemessaCancelarInstrucaoProtesto: return QStringLiteral("19");
    case O::toRemessaOutrasOcorrencias: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

} // namespace

TZUDaBancoMercantil::TZUDaBancoMercantil(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 1;
    Nome = QStringLiteral("Banco Mercantil");
    // The number is also written out in kHeader, kDetalhe and the barcode prefix, which do not
    // read this field.
    Numero = 389;
    // These widths fit the full number: agency 4, modality 2, wallet 2, number 6 and digit 1 make
    // 15.
    TamanhoMaximoNossoNum = 6;
    TamanhoCarteira = 2;
}

QString TZUDaBancoMercantil::Modalidade() const
{
    // Trimmed: a stored blank would make the number 16 characters and the barcode 45.
    const QString m = cedente().Modalidade.trimmed();
    // Any length other than two falls back to "22", not just an empty value: "6" and "123" both
    // give "22".
    return m.size() == 2 ? m : QStringLiteral("22");
}

QString TZUDaBancoMercantil::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    // Modulo is shared working state, so it is reset before each use. The multiplier has to be set
    // after the reset and before Calcular, and DigitoFinal is read last.
    Modulo.CalculoPadrao();
    Modulo.MultiplicadorAtual = 2;
    // leftJustified puts the zeros after the text, so "123" becomes "123000".
    // MontarNossoNumeroCompleto pads the number the same way; change both together, or the digit
    // will belong to another number.
    Modulo.Documento = cedente().Agencia() + Modalidade() + titulo.Carteira + titulo.NossoNumero.leftJustified(6, QLatin1Char('0'));
    Modulo.Calcular();
    return QString::number(Modulo.DigitoFinal());
}

QString TZUDaBancoMercantil::MontarNossoNumeroCompleto(const TZUDaTitulo& titulo) const
{
    // With agency "0123", no modality, wallet "06" and number "123456" this gives "01232206123456"
    // plus the digit, 15 characters. leftJustified fills short parts but does not cut long ones,
    // so a longer part shifts everything after it.
    return cedente().Agencia().leftJustified(4, QLatin1Char('0')) + Modalidade() + titulo.Carteira
        + titulo.NossoNumero.leftJustified(6, QLatin1Char('0')) + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoMercantil::MontarCodigoBarras(const TZUDaTitulo& titulo) const
{
    // The first 18 digits: bank 389, currency 9, the due date factor (4) and the value (10).
    const QString a = QStringLiteral("3899") + CalcularFatorVencimento(titulo.Vencimento())
        + valorCodigoBarras(titulo);
    // The free field of 25: full number 15, beneficiary code 9, and a last character that is 0
    // when the title has a discount and 2 when it has none.
    const QString b = MontarNossoNumeroCompleto(titulo) + cedente().CodigoCedente.leftJustified(9, QLatin1Char('0'))
        + (titulo.ValorDesconto > Decimal(0) ? QLatin1Char('0') : QLatin1Char('2'));
    const QString ab = a + b;
    // The check digit is computed over the 43 digits without it, then inserted as the fifth,
    // making 18 + 25 + 1 = 44.
    return conferirCodigoBarras(ab.left(4) + CalcularDigitoCodigoBarras(ab) + ab.mid(4));
}

QString TZUDaBancoMercantil::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    // Skips the four agency characters and keeps modality 2, wallet 2, number 6 and digit 1, so
    // "01232206123456" plus its digit prints as "2206123456" plus that digit.
    return MontarNossoNumeroCompleto(titulo).mid(4, 11);
}

QString TZUDaBancoMercantil::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    return c.Agencia() + QLatin1Char('-') + c.AgenciaDigito + QLatin1Char('/') + c.CodigoCedente;
}

TZUDaTipoOcorrencia TZUDaBancoMercantil::CodOcorrenciaToTipo(int codOcorrencia) const
{
    for (const Retorno& r : kRetorno)
        if (r.codigo == codOcorrencia)
            return r.tipo;
    // A code without a row gives the "none" type instead of an error.
    return O::toTipoOcorrenciaNenhum;
}

QString TZUDaBancoMercantil::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    for (const Retorno& r : kRetorno)
        if (r.tipo == tipo)
            return esquerda(QString::number(r.codigo), 2);
    // A type without a row gives an empty string, so callers must not take the result for a number
    // unchecked.
    return {};
}

QString TZUDaBancoMercantil::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    // Goes through the code instead of searching by type, so the number shown and the text come
    // from the same row.
    const int codigo = int(platform::longOrZero(TipoOcorrenciaToCod(tipo)));
    QString texto;
    for (const Retorno& r : kRetorno)
        if (r.codigo == codigo)
            texto = QString::fromUtf8(r.texto);
    // When no row matched, texto is still empty and the result ends at the hyphen.
    return esquerda(QString::number(codigo), 2) + QLatin1Char('-') + texto;
}

TZUDaTipoOcorrencia TZUDaBancoMercantil::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessa, codOcorrencia);
}

void TZUDaBancoMercantil::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    // Built once, on the first call, and reused for later files.
    static const CnabRecord registro(QStringLiteral("header 400 Mercantil"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    // The date comes from the boleto's own clock, not directly from the system. The layout fixes
    // this line's sequence at 000001, so it must be the first in the list.
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("Nome"), c.Nome},
        {QStringLiteral("Data"), ddmmaa(b.Relogio().date())},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
    }));
}

void TZUDaBancoMercantil::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("detalhe 400 Mercantil"), kDetalhe, 400);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    // Chooses the fine code, 092 or 000. The fine's amount and date are written in both cases.
    const bool multa = t.PercentualMulta > 0;
    // 99 stays for a payer who is neither a person (01) nor a company (02).
    QString tipoSacado = QStringLiteral("99");
    if (s.Pessoa == TZUDaPessoa::pFisica)
        tipoSacado = QStringLiteral("01");
    else if (s.Pessoa == TZUDaPessoa::pJuridica)
        tipoSacado = QStringLiteral("02");
    // Sequencial is worked out before the new line is appended, so size() counts only the earlier
    // lines: with just the header present the first detail gets 1 + 1 = 2. The fine starts the day
    // after the due date, so one due on 31/12 is dated 01/01 of the next year. An invalid discount
    // date is sent as 0 in place of a formatted date.
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("CodigoMulta"), multa ? QStringLiteral("092") : QStringLiteral("000")},
        {QStringLiteral("Multa"), escalado(t.PercentualMulta)},
        {QStringLiteral("DataMulta"), ddmmaa(t.Vencimento().addDays(1))},
        {QStringLiteral("CodigoCedente"), c.CodigoCedente.trimmed()},
        {QStringLiteral("SeuNumero"), t.SeuNumero.trimmed()},
        {QStringLiteral("NossoNumero"), MontarNossoNumeroCompleto(t)},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("Valor10"), centavos(t.ValorDocumento())},
        {QStringLiteral("Ocorrencia"), comando(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("S") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        // Instruction codes are numbers: "6" is instruction 06, never 60.
        {QStringLiteral("Instrucao1"), t.Instrucao1.trimmed()},
        {QStringLiteral("Instrucao2"), t.Instrucao2.trimmed()},
        {QStringLiteral("Mora"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), t.DataDesconto.isValid() ? ddmmaa(t.DataDesconto) : QStringLiteral("0")},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("TipoSacado"), tipoSacado},
        {QStringLiteral("CNPJCPFSacado"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("Nome"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + s.Numero},
        {QStringLiteral("Bairro"), s.Bairro},
        // Digits only: the hyphen would push the last digit out of the field.
        {QStringLiteral("CEP"), digitosDe(s.CEP).leftJustified(8, QLatin1Char('0'))},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("Avalista"), s.Avalista()},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    }));
}

QString TZUDaBancoMercantil::GerarRegistroHeader240(int)
{
    // Throws whatever the argument, so no string is ever returned. Nome, set in the constructor,
    // fills the %1 in the message.
    throw EZUDaBoleto(QStringLiteral("O %1 não tem remessa CNAB 240: use o layout CNAB 400").arg(Nome));
}

} // namespace kiv::finance::boleto
