// Sisprime: the CNAB 400 header, detail with its message record and reason texts; the reader
// and the rest are its sister layout Uniprime's, with the agreement as the company code.

#include "TZUDaBancoSisprime.h"

#include "CabecalhoRemessaMX.h"
#include "TipoDocumentoCnab_p.h"
#include "LayoutBradesco.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using O = TZUDaTipoOcorrencia;

// Writes the 400-position remittance records of bank 084 and settles what differs from the
// Uniprime class it derives from. The header goes into the list first; each title then adds a
// detail record and, if it has message lines, a message record right after it. Records are
// numbered from the size of that list, so the calls must follow the order of the file. Two
// compile-time tables give start, width, fill and value name of every field, and CnabRecord
// matches the values to them by name.
constexpr std::array kDetalhe{
    CnabField{1, 1, F::NumericConst, "1"},
    CnabField{2, 19, F::AlphaConst, ""},
    CnabField{21, 1, F::NumericConst, "0"},
    CnabField{22, 3, F::Numeric, "Carteira"},
    CnabField{25, 5, F::Numeric, "Agencia"},
    CnabField{30, 7, F::Numeric, "Conta"},
    CnabField{37, 1, F::Alpha, "ContaDigito"},
    CnabField{38, 25, F::Alpha, "SeuNumero"},
    CnabField{63, 3, F::NumericConst, "084"},
    CnabField{66, 1, F::Numeric, "IndicadorMulta"},
    CnabField{67, 4, F::Numeric, "Multa"},
    CnabField{71, 11, F::Numeric, "NossoNumero"},
    CnabField{82, 1, F::Alpha, "Digito"},
    CnabField{83, 10, F::AlphaConst, ""},
    CnabField{93, 1, F::Numeric, "CarteiraEnvio"},
    CnabField{94, 15, F::AlphaConst, ""},
    CnabField{109, 2, F::Numeric, "Ocorrencia"},
    CnabField{111, 10, F::Alpha, "NumeroDocumento"},
    CnabField{121, 6, F::Numeric, "Vencimento"},
    CnabField{127, 13, F::Numeric, "Valor"},
    CnabField{140, 8, F::AlphaConst, ""},
    CnabField{148, 2, F::Alpha, "Especie"},
    CnabField{150, 1, F::AlphaConst, "N"},
    CnabField{151, 6, F::Numeric, "DataDocumento"},
    CnabField{157, 4, F::Numeric, "Instrucoes"},
    CnabField{161, 13, F::Numeric, "Mora"},
    CnabField{174, 6, F::Numeric, "DataDesconto"},
    CnabField{180, 13, F::Numeric, "Desconto"},
    CnabField{193, 13, F::AlphaConst, ""},
    CnabField{206, 13, F::Numeric, "Abatimento"},
    CnabField{219, 2, F::Numeric, "TipoSacado"},
    CnabField{221, 14, F::ZeroText, "CNPJCPF"},
    CnabField{235, 40, F::Alpha, "NomeSacado"},
    CnabField{275, 40, F::Alpha, "Endereco"},
    CnabField{315, 12, F::AlphaConst, ""},
    CnabField{327, 8, F::Alpha, "CEP"},
    CnabField{335, 20, F::Alpha, "Bairro"},
    CnabField{355, 38, F::Alpha, "Cidade"},
    CnabField{393, 2, F::Alpha, "UF"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
// Stops the build when the table no longer passes as a 400-position layout. Start plus width must
// give the next start, as in 38 + 25 = 63, so widening one field means moving those after it.
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

constexpr std::array kMensagem{
    CnabField{1, 1, F::NumericConst, "2"},
    CnabField{2, 80, F::Alpha, "Mensagem1"},
    CnabField{82, 80, F::Alpha, "Mensagem2"},
    CnabField{162, 80, F::Alpha, "Mensagem3"},
    CnabField{242, 80, F::Alpha, "Mensagem4"},
    CnabField{322, 73, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
// The four lines of 80 end at 321, the blanks fill 322 to 394, and the number takes 395 to 400.
static_assert(checkCnabLayout(kMensagem, 400).check == CnabLayoutCheck::Ok);

QString especie(const QString& e)
{
    static constexpr EspecieCodigo kEspecies[] = {
        {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"REC", "05"}, {"LC", "10"}, {"ND", "11"}, {"DS", "12"}, {"Outros", "99"}};
    return codigoDaEspecie(kEspecies, e);
}

// Monday to Friday after the due date, up to the protest date itself.
int diasUteisAte(const QDate& vencimento, const QDate& protesto)
{
    // Without this test an invalid due date would never leave the loop: adding days to an invalid
    // QDate gives another invalid one, which compares as earlier than any valid date.
    if (!vencimento.isValid() || !protesto.isValid())
        return 0;
    int n = 0;
    // Only the weekday decides, so a holiday on a Tuesday still counts. From a Friday due date to
    // the next Friday, Saturday and Sunday are passed over and the result is 5. A protest date on
    // or before the due date gives 0.
    for (QDate d = vencimento.addDays(1); d <= protesto; d = d.addDays(1))
        if (d.dayOfWeek() <= 5)
            ++n;
    return n;
}

// Counts calendar days, leaving out the first date: the 10th to the 20th gives 10. The result is
// negative when the second date is earlier, which the range test in InstrucaoEDias then refuses.
int diasCorridos(const QDate& de, const QDate& ate) { return de.isValid() && ate.isValid() ? int(de.daysTo(ate)) : 0; }

} // namespace

// The Uniprime constructor runs first, so these assignments replace what it set. The number also
// stands as the text 084 in kDetalhe and in the header; changing Numero does not change those.
TZUDaBancoSisprime::TZUDaBancoSisprime(TZUDaBanco* banco)
    : TZUDaBancoUniprime(banco)
{
    Digito = 1;
    Nome = QStringLiteral("SISPRIME");
    Numero = 84;
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
}

QString TZUDaBancoSisprime::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    // The common table, and one reason more for a confirmed entry.
    static constexpr int kConfirmado[] = {27};
    static constexpr layoutbradesco::GrupoMotivos kAMais[] = {{O::toRetornoRegistroConfirmado, kConfirmado, {}}};
    // Both conditions are needed: reason 27 of any other occurrence, and any other reason of a
    // confirmed entry, belong to the common table.
    if (tipo == O::toRetornoRegistroConfirmado && codMotivo == 27)
        return layoutbradesco::motivo(kAMais, tipo, codMotivo);
    return layoutbradesco::motivoDaTabelaComum(tipo, codMotivo);
}

// Must run before the first title, since its line is what makes the first detail number 2. The
// date comes from the clock of the boleto object.
void TZUDaBancoSisprime::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    const TZUDaBoleto& b = boleto();
    remessa << layoutbradesco::cabecalhoMX({b.Cedente().CodigoCedente, b.Cedente().Nome, QStringLiteral("084"), Nome,
                                            b.Relogio().date(), numeroRemessa});
}

QString TZUDaBancoSisprime::InstrucaoEDias(const TZUDaTitulo& t) const
{
    int codigo = int(platform::longOrZero(t.Instrucao1));
    // With no usable code in Instrucao1, the code is derived from the title. Protest wins over
    // negativação when both have days: 2 for working days, 1 for calendar days, then 7, and 3 when
    // neither is asked for.
    if (codigo == 0) {
        if (t.DiasDeProtesto() > 0)
            codigo = t.TipoDiasProtesto() == TZUDaTipoDiasIntrucao::diUteis ? 2 : 1;
        else
            codigo = t.DiasDeNegativacao() > 0 ? 7 : 3;
    }
    // Stays 0 for codes 3 and 99 and for those the switch does not know.
    int dias = 0;
    switch (codigo) {
    // The days sent are counted from the dates, not taken from DiasDeProtesto, even when that
    // value chose the code.
    case 1: dias = diasCorridos(t.Vencimento(), t.DataProtesto()); break;
    case 2: dias = diasUteisAte(t.Vencimento(), t.DataProtesto()); break;
    case 7: dias = diasCorridos(t.Vencimento(), t.DataNegativacao()); break;
    case 3:
    case 99: break;
    // An unlisted code, such as 5, is replaced by 0 with 0 days and raises no error.
    default: codigo = 0; break;
    }
    // Both limits are allowed: 5 and 55 pass, 4 and 56 throw. A missing date counts as 0 days, so
    // code 1 without a protest date also ends here.
    if ((codigo == 1 || codigo == 2 || codigo == 7) && (dias < 5 || dias > 55))
        throw EZUDaBoleto(QStringLiteral("O número de dias a protestar / negativar deve ser mínimo 05 a máximo 55 dias"));
    return exato(QString::number(codigo), 2, "Instrução") + exato(QString::number(dias), 2, "Dias de protesto");
}

QString TZUDaBancoSisprime::MontarRegistroMensagem(const TZUDaTitulo& t, int sequencial) const
{
    static const CnabRecord registro(QStringLiteral("mensagem 400 Sisprime"), kMensagem, 400);
    // The empty result tells the caller to add no record, and so no sequence number is used up.
    if (t.Mensagem.isEmpty())
        return {};
    // A line the record has no room for would be lost without a word.
    if (t.Mensagem.size() > 4)
        throw EZUDaBoleto(QStringLiteral("Mensagem com %1 linhas: o registro leva no máximo 4").arg(t.Mensagem.size()));
    CnabValues v{{QStringLiteral("Sequencial"), QString::number(sequencial)}};
    // The list counts from 0 and the field names from 1, so the first line goes to Mensagem1.
    for (int i = 0; i < t.Mensagem.size(); ++i)
        v.insert(QStringLiteral("Mensagem%1").arg(i + 1), t.Mensagem.at(i));
    return maiusculasAscii(registro.write(v));
}

void TZUDaBancoSisprime::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord detalhe(QStringLiteral("detalhe 400 Sisprime"), kDetalhe, 400);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    QString nossoNumero = exato(digitosDe(t.NossoNumero), 11, "Nosso número");
    QString digito = QStringLiteral("0");
    // The digit stays "0" with the zero number only when the bank issues the boleto and no number
    // was given. In the other cases the title's number is sent, with a calculated digit unless the
    // number is empty.
    if (c.ResponEmissao != TZUDaResponEmissao::tbBancoEmite || platform::longOrZero(nossoNumero) != 0) {
        nossoNumero = t.NossoNumero;
        if (!t.NossoNumero.isEmpty())
            digito = CalcularDigitoVerificador(t);
    }
    // The field has one position, so a digit such as "10" is refused before anything is added to
    // the list.
    if (c.ContaDigito.size() > 1)
        throw EZUDaBoleto(QStringLiteral("Dígito da conta \"%1\" não cabe em 1 posição").arg(c.ContaDigito));
    // A discount date before 1 January 2000 is treated as no date: 31 December 1999 is dropped,
    // the next day is kept.
    const QDate dataDesconto = t.DataDesconto.isValid() && t.DataDesconto >= QDate(2000, 1, 1) ? t.DataDesconto : QDate();
    const QString tipoSacado =
        s.Pessoa == TZUDaPessoa::pFisica ? QStringLiteral("01") : s.Pessoa == TZUDaPessoa::pJuridica ? QStringLiteral("02") : QStringLiteral("99");
    // Taken before anything is appended. With only the header in the list it is 1, so the detail
    // becomes 2 and its message 3; the next title starts at 4, or at 3 if there was no message.
    const int antes = int(remessa.size());
    const QString linha = maiusculasAscii(detalhe.write({
        {QStringLiteral("Carteira"), platform::wholeNumberText(t.Carteira)},
        {QStringLiteral("Agencia"), platform::wholeNumberText(digitosDe(c.Agencia()))},
        {QStringLiteral("Conta"), platform::wholeNumberText(digitosDe(c.Conta()))},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("IndicadorMulta"), t.PercentualMulta > 0 ? QStringLiteral("2") : QStringLiteral("0")},
        {QStringLiteral("Multa"), escalado(t.PercentualMulta)},
        {QStringLiteral("NossoNumero"), nossoNumero},
        {QStringLiteral("Digito"), digito},
        {QStringLiteral("CarteiraEnvio"), t.CarteiraEnvio == TZUDaCarteiraEnvio::tceCedente ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("Ocorrencia"), CodigoRemessa(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), especie(t.EspecieDoc)},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Instrucoes"), InstrucaoEDias(t)},
        {QStringLiteral("Mora"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), ddmmaa(dataDesconto)},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), tipoSacado},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("NomeSacado"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento},
        {QStringLiteral("CEP"), s.CEP},
        {QStringLiteral("Bairro"), s.Bairro},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("Sequencial"), QString::number(antes + 1)},
    }));
    // Built before the detail is appended, because too many message lines throw. The list then
    // stays as it was, without a detail whose message is lacking.
    const QString mensagem = MontarRegistroMensagem(t, antes + 2);
    remessa << linha;
    if (!mensagem.isEmpty())
        remessa << mensagem;
}

QString TZUDaBancoSisprime::CodigoEmpresaEsperado() const
{
    return esquerda(cedente().Convenio, 20);
}

void TZUDaBancoSisprime::LerRetorno240(const QStringList& retorno)
{
    // The qualified name calls the base version directly, passing over any override in the
    // Uniprime class and avoiding a virtual call back into this method.
    TZUDaBancoClass::LerRetorno240(retorno);
}

} // namespace kiv::finance::boleto
