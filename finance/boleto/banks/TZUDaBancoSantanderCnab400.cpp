// Santander CNAB 400: header, detail, PIX record, message records, trailer with the file's
// total, and the return reader.

#include "TZUDaBancoSantander.h"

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
using platform::Decimal;
using payments::pix::TZUDaPIXTipoChave;

// Starts are 1-based, and each entry ends in either a literal or the name of a value that
// GerarRegistroHeader400 supplies. The record number is the literal 000001, so this record fits
// only as the first line of a remittance; the detail, PIX, message and trailer records derive
// theirs from the lines already in the list.
constexpr std::array kHeader{
    CnabField{1, 11, F::AlphaConst, "01REMESSA01"},
    CnabField{12, 15, F::AlphaConst, "COBRANCA"},
    CnabField{27, 20, F::ZeroText, "CodigoTransmissao"},
    CnabField{47, 30, F::Alpha, "Nome"},
    CnabField{77, 3, F::NumericConst, "033"},
    CnabField{80, 15, F::AlphaConst, "SANTANDER"},
    CnabField{95, 6, F::Numeric, "Data"},
    CnabField{101, 16, F::NumericConst, "0000000000000000"},
    CnabField{117, 275, F::AlphaConst, ""},
    CnabField{392, 3, F::NumericConst, "000"},
    CnabField{395, 6, F::NumericConst, "000001"},
};
// The build stops unless the layout check reports Ok. The fields follow one another without a gap:
// 1 + 11 gives the next start, 12, and the last field, 395 + 6, ends at position 400. Widening one
// field therefore means narrowing or moving others.
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// GerarRegistroTransacao400 fills this table by name, but GerarRegistroTrailler400 reads Valor
// back by fixed offset, 13 characters from position 127. If that field moves or changes width, the
// trailer's reading has to change with it.
constexpr std::array kDetalhe{
    CnabField{1, 1, F::NumericConst, "1"},
    CnabField{2, 2, F::Numeric, "TipoInscricao"},
    CnabField{4, 14, F::ZeroText, "CNPJCPF"},
    CnabField{18, 20, F::Alpha, "CodigoTransmissao"},
    CnabField{38, 25, F::Alpha, "SeuNumero"},
    CnabField{63, 7, F::Numeric, "NossoNumero"},
    CnabField{70, 1, F::Numeric, "Digito"},
    CnabField{71, 6, F::Numeric, "DataAbatimento"},
    CnabField{77, 1, F::AlphaConst, ""},
    CnabField{78, 1, F::Numeric, "CodigoMulta"},
    CnabField{79, 4, F::Numeric, "Multa"},
    CnabField{83, 15, F::NumericConst, "000000000000000"},
    CnabField{98, 4, F::AlphaConst, ""},
    CnabField{102, 6, F::Numeric, "DataMulta"},
    CnabField{108, 1, F::Numeric, "CodigoCarteira"},
    CnabField{109, 2, F::Numeric, "Movimento"},
    CnabField{111, 10, F::Alpha, "NumeroDocumento"},
    CnabField{121, 6, F::Numeric, "Vencimento"},
    CnabField{127, 13, F::Numeric, "Valor"},
    CnabField{140, 3, F::NumericConst, "033"},
    CnabField{143, 5, F::Numeric, "AgenciaCobradora"},
    CnabField{148, 2, F::BlankPadded, "Especie"},
    CnabField{150, 1, F::AlphaConst, "N"},
    CnabField{151, 6, F::Numeric, "DataDocumento"},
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
    CnabField{315, 12, F::Alpha, "Bairro"},
    CnabField{327, 8, F::Alpha, "CEP"},
    CnabField{335, 15, F::Alpha, "Cidade"},
    CnabField{350, 2, F::Alpha, "UF"},
    CnabField{352, 31, F::AlphaConst, ""},
    CnabField{383, 1, F::AlphaConst, "I"},
    CnabField{384, 1, F::Alpha, "UltimoDaConta"},
    CnabField{385, 1, F::Alpha, "ContaDigito"},
    CnabField{386, 6, F::AlphaConst, ""},
    CnabField{392, 2, F::Numeric, "DiasProtesto"},
    CnabField{394, 1, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

// An optional record of type 8, written directly after its title's detail when the beneficiary has
// a PIX key type.
constexpr std::array kPix{
    CnabField{1, 1, F::NumericConst, "8"},
    CnabField{2, 2, F::Numeric, "TipoPagamento"},
    CnabField{4, 2, F::Numeric, "Parcelas"},
    CnabField{6, 1, F::NumericConst, "2"},
    CnabField{7, 13, F::Numeric, "Maximo"},
    CnabField{20, 5, F::NumericConst, "00000"},
    CnabField{25, 13, F::Numeric, "Minimo"},
    CnabField{38, 5, F::NumericConst, "00000"},
    CnabField{43, 1, F::Numeric, "TipoChave"},
    CnabField{44, 77, F::Alpha, "Chave"},
    CnabField{121, 35, F::Alpha, "TxId"},
    CnabField{156, 239, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kPix, 400).check == CnabLayoutCheck::Ok);

// One record holds three message lines, so a title's six lines need at most two of them.
// UltimoDaConta and ContaDigito are ZeroText here but Alpha in kDetalhe, so the same empty value
// is subject to a different fill rule in each record.
constexpr std::array kMensagens{
    CnabField{1, 1, F::NumericConst, "2"},
    CnabField{2, 16, F::AlphaConst, ""},
    CnabField{18, 20, F::ZeroText, "CodigoTransmissao"},
    CnabField{38, 10, F::AlphaConst, ""},
    CnabField{48, 2, F::NumericConst, "01"},
    CnabField{50, 50, F::Alpha, "Mensagem1"},
    CnabField{100, 2, F::NumericConst, "02"},
    CnabField{102, 50, F::Alpha, "Mensagem2"},
    CnabField{152, 2, F::NumericConst, "02"},
    CnabField{154, 50, F::Alpha, "Mensagem3"},
    CnabField{204, 179, F::AlphaConst, ""},
    CnabField{383, 1, F::AlphaConst, "I"},
    CnabField{384, 1, F::ZeroText, "UltimoDaConta"},
    CnabField{385, 1, F::ZeroText, "ContaDigito"},
    CnabField{386, 9, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kMensagens, 400).check == CnabLayoutCheck::Ok);

// Registros and Sequencial both receive the number of the trailer's own line, so the count
// includes the header and the trailer.
constexpr std::array kTrailer{
    CnabField{1, 1, F::NumericConst, "9"},
    CnabField{2, 6, F::Numeric, "Registros"},
    CnabField{8, 13, F::Numeric, "Total"},
    CnabField{21, 374, F::NumericConst,
              "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
              "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
              "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
              "00000000000000000000000000000000000000000000000000000000000000000000000000"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kTrailer, 400).check == CnabLayoutCheck::Ok);

// Entries named "_" are spans that LerRetorno400 does not use; they are present so that the table
// covers all 400 positions. Some named fields, such as SeuNumero and NomeSacado, are also cut
// straight from the line by offset, so a change of position here must be repeated there.
constexpr std::array kDetalheRetorno{
    CnabField{1, 1, F::Alpha, "Tipo"},
    CnabField{2, 2, F::Alpha, "TipoInscricao"},
    CnabField{4, 14, F::Alpha, "_"},
    CnabField{18, 20, F::Alpha, "_"},
    CnabField{38, 25, F::Alpha, "SeuNumero"},
    CnabField{63, 45, F::Alpha, "_"},
    CnabField{108, 1, F::Alpha, "Carteira"},
    CnabField{109, 2, F::Alpha, "Ocorrencia"},
    CnabField{111, 6, F::Alpha, "DataOcorrencia"},
    CnabField{117, 10, F::Alpha, "NumeroDocumento"},
    CnabField{127, 8, F::Alpha, "_"},
    CnabField{135, 2, F::Alpha, "ComErro"},
    CnabField{137, 9, F::Alpha, "Erros"},
    CnabField{146, 1, F::Alpha, "_"},
    CnabField{147, 6, F::Alpha, "Vencimento"},
    CnabField{153, 13, F::Alpha, "ValorDocumento"},
    CnabField{166, 8, F::Alpha, "_"},
    CnabField{174, 2, F::Alpha, "Especie"},
    CnabField{176, 13, F::Alpha, "ValorDespesaCobranca"},
    CnabField{189, 13, F::Alpha, "ValorOutrasDespesas"},
    CnabField{202, 13, F::Alpha, "JurosAtraso"},
    CnabField{215, 13, F::Alpha, "ValorIOF"},
    CnabField{228, 13, F::Alpha, "ValorAbatimento"},
    CnabField{241, 13, F::Alpha, "ValorDesconto"},
    CnabField{254, 13, F::Alpha, "ValorRecebido"},
    CnabField{267, 13, F::Alpha, "ValorMoraJuros"},
    CnabField{280, 13, F::Alpha, "ValorOutrosCreditos"},
    CnabField{293, 1, F::Alpha, "_"},
    CnabField{294, 1, F::Alpha, "Aceite"},
    CnabField{295, 1, F::Alpha, "_"},
    CnabField{296, 6, F::Alpha, "DataCredito"},
    CnabField{302, 36, F::Alpha, "NomeSacado"},
    CnabField{338, 63, F::Alpha, "_"},
};
static_assert(checkCnabLayout(kDetalheRetorno, 400).check == CnabLayoutCheck::Ok);

// Guards optional dates, because a two-digit year cannot tell one century from another. An unset
// date or 30/12/1999 becomes 000000, while 05/03/2024 goes through ddmmaa.
QString dataDesde2000(const QDate& d) { return d.isValid() && d >= QDate(2000, 1, 1) ? ddmmaa(d) : QStringLiteral("000000"); }

// Maps the key type to the one-digit code of the PIX record. The caller skips that record for
// tchNenhuma, so the 0 of the default branch stands for a key type that has no case here.
QString tipoChave(TZUDaPIXTipoChave t)
{
    switch (t) {
    case TZUDaPIXTipoChave::tchEmail: return QStringLiteral("4");
    case TZUDaPIXTipoChave::tchCPF: return QStringLiteral("1");
    case TZUDaPIXTipoChave::tchCNPJ: return QStringLiteral("2");
    case TZUDaPIXTipoChave::tchCelular: return QStringLiteral("3");
    case TZUDaPIXTipoChave::tchAleatoria: return QStringLiteral("5");
    default: return QStringLiteral("0");
    }
}

} // namespace

// Must run before the title records, on an empty list: its own number is fixed at 000001 and the
// following records number themselves from the size of the list. The date comes from the boleto's
// own clock rather than straight from the system.
void TZUDaBancoSantander::GerarRegistroHeader400(int, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("header 400 Santander"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    vTotalTitulos = Decimal(0);
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("CodigoTransmissao"), b.Cedente().CodigoTransmissao},
        {QStringLiteral("Nome"), b.Cedente().Nome},
        {QStringLiteral("Data"), ddmmaa(b.Relogio().date())},
    }));
}

// Appends two to four lines for one title, in this order: the detail, a PIX record if the
// beneficiary has a key type, one message record, and a second one if lines four to six hold text.
// Numbering depends on the list having one entry per record, with the header already in it.
void TZUDaBancoSantander::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord detalhe(QStringLiteral("detalhe 400 Santander"), kDetalhe, 400);
    static const CnabRecord pix(QStringLiteral("PIX 400 Santander"), kPix, 400);
    static const CnabRecord mensagens(QStringLiteral("mensagens 400 Santander"), kMensagens, 400);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    // Evaluated while a record is being built, before that record is appended, hence the + 1. With
    // just the header in the list the size is 1 and the detail gets number 2. The list is captured
    // by reference, so each later call sees the lines added since.
    const auto sequencial = [&remessa] { return QString::number(remessa.size() + 1); };
    // The record has seven places for the number: a longer one would send another title.
    QString significativo = t.NossoNumero;
    // Drops the zeros that pad the stored number but keeps the last character: "000001234567"
    // becomes "1234567", and "0000" becomes "0".
    while (significativo.size() > 1 && significativo.startsWith(QLatin1Char('0')))
        significativo.remove(0, 1);
    // Runs on the stripped number, so padding alone cannot cause the error. "00012345678" still
    // has eight digits and is refused, and the message shows the number as it was stored.
    if (significativo.size() > 7)
        throw EZUDaBoleto(QStringLiteral("Nosso número %1 tem mais de 7 dígitos e não cabe no CNAB 400 do Santander").arg(t.NossoNumero));
    const Instrucoes400 instrucoes = DefineInstrucoes400(t);
    const QString carteira = DefineCodigoCarteira(t);
    // This text form is used twice: as the field's value and in the comparison with "5" that
    // decides whether the collecting branch is sent or left at zero.
    const QString codigoCarteira = platform::wholeNumberText(carteira);
    // The last character of the account goes into position 384 of the detail and message records,
    // next to the account digit in 385. An empty account gives an empty value, which is left to
    // the fill rule of the field.
    const QString ultimo = c.Conta().isEmpty() ? QString() : c.Conta().right(1);

    // The amounts passed through centavos are sent without a decimal separator, so 150.75 travels
    // as 15075 in a 13-place field. The fine code is 4 when the percentage is above zero and 0
    // otherwise. The abatement and discount dates go through dataDesde2000, while the due,
    // document and fine dates go directly through ddmmaa.
    remessa << maiusculasAscii(detalhe.write({
        {QStringLiteral("TipoInscricao"), c.TipoInscricao == TZUDaPessoa::pJuridica ? QStringLiteral("02") : QStringLiteral("01")},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("CodigoTransmissao"), exatoADireita(c.CodigoTransmissao.trimmed(), 20, "Código de transmissão")},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("NossoNumero"), significativo},
        {QStringLiteral("Digito"), CalcularDigitoVerificador(t)},
        {QStringLiteral("DataAbatimento"), dataDesde2000(t.DataAbatimento)},
        {QStringLiteral("CodigoMulta"), t.PercentualMulta > 0 ? QStringLiteral("4") : QStringLiteral("0")},
        {QStringLiteral("Multa"), escalado(t.PercentualMulta)},
        {QStringLiteral("DataMulta"), ddmmaa(t.DataMulta)},
        {QStringLiteral("CodigoCarteira"), codigoCarteira},
        {QStringLiteral("Movimento"), TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("AgenciaCobradora"),
         codigoCarteira == QLatin1String("5") ? exato(digitosDe(c.Agencia()) + c.AgenciaDigito, 5, "Agência e dígito")
                                              : QStringLiteral("0")},
        {QStringLiteral("Especie"), DefineEspecieDoc(t)},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Instrucao1"), instrucoes.instrucao1.trimmed()},
        {QStringLiteral("Instrucao2"), instrucoes.instrucao2.trimmed()},
        {QStringLiteral("Juros"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), dataDesde2000(t.DataDesconto)},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), DefineTipoSacado(t)},
        {QStringLiteral("CNPJCPFSacado"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("Nome"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero},
        {QStringLiteral("Bairro"), s.Bairro},
        {QStringLiteral("CEP"), digitosDe(s.CEP)},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("UltimoDaConta"), ultimo},
        {QStringLiteral("ContaDigito"), c.ContaDigito.left(1)},
        {QStringLiteral("DiasProtesto"), instrucoes.dias},
        {QStringLiteral("Sequencial"), sequencial()},
    }));

    // The beneficiary's key decides whether the record exists, and the title's payment type
    // decides its code: 1 for any value, 2 for a range and 3 for no divergent value. Another
    // payment type raises an error, because there is no code to send for it.
    if (c.PIX.TipoChavePIX != TZUDaPIXTipoChave::tchNenhuma) {
        QString tipoPagamento;
        switch (t.TipoPagamento) {
        case TTipo_Pagamento::tpAceita_Qualquer_Valor: tipoPagamento = QStringLiteral("1"); break;
        case TTipo_Pagamento::tpAceita_Valores_entre_Minimo_Maximo: tipoPagamento = QStringLiteral("2"); break;
        case TTipo_Pagamento::tpNao_Aceita_Valor_Divergente: tipoPagamento = QStringLiteral("3"); break;
        default:
            throw EZUDaBoleto(QStringLiteral("O Santander não tem código de pagamento para \"somente o valor mínimo\" no registro PIX"));
        }
        // Unlike the detail and the messages, this line does not go through maiusculasAscii.
        // Upper-casing would change the letters of a random key or of a txId, where case matters.
        remessa << pix.write({
            {QStringLiteral("TipoPagamento"), tipoPagamento},
            {QStringLiteral("Parcelas"), QString::number(t.QtdeParcelas)},
            {QStringLiteral("Maximo"), centavos(t.ValorDocumento())},
            {QStringLiteral("Minimo"), centavos(t.ValorDocumento())},
            {QStringLiteral("TipoChave"), tipoChave(c.PIX.TipoChavePIX)},
            {QStringLiteral("Chave"), c.PIX.Chave},
            {QStringLiteral("TxId"), t.QrCodeEfetivo().txId},
            {QStringLiteral("Sequencial"), sequencial()},
        });
    }

    // Builds exactly six entries whatever the title holds, since value(i) gives an empty string
    // past the end of the list. That is what keeps the at() calls in registroMensagens within
    // range for starts 0 and 3.
    QStringList linhas;
    for (int i = 0; i < 6; ++i)
        linhas << fiscal::RemoverAcentos(t.Mensagem.value(i));
    const auto registroMensagens = [&](int primeira) {
        remessa << maiusculasAscii(mensagens.write({
            {QStringLiteral("CodigoTransmissao"), c.CodigoTransmissao},
            {QStringLiteral("Mensagem1"), linhas.at(primeira)},
            {QStringLiteral("Mensagem2"), linhas.at(primeira + 1)},
            {QStringLiteral("Mensagem3"), linhas.at(primeira + 2)},
            {QStringLiteral("UltimoDaConta"), ultimo},
            {QStringLiteral("ContaDigito"), c.ContaDigito.left(1)},
            {QStringLiteral("Sequencial"), sequencial()},
        }));
    };
    // The first message record is written even when its three lines are blank, so a title has at
    // least two lines in the file. The second depends on lines four to six: with four messages it
    // is written, and its last two fields are blank.
    registroMensagens(0);
    if (!linhas.at(3).trimmed().isEmpty() || !linhas.at(4).trimmed().isEmpty() || !linhas.at(5).trimmed().isEmpty())
        registroMensagens(3);
}

// Must run last, since both the sum and the line count are taken from the list as it stands at
// this moment.
void TZUDaBancoSantander::GerarRegistroTrailler400(QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("trailer 400 Santander"), kTrailer, 400);
    // The total of the details the file holds, never of what a writer thought it wrote.
    vTotalTitulos = Decimal(0);
    // Header, PIX and message lines start with 0, 8 and 2, so the first character picks out the
    // details. The length test ensures that the 13 digits at positions 127 to 139 are there.
    // "0000000015075" reads as 15075 and adds 150.75.
    for (const QString& l : remessa)
        if (l.startsWith(QLatin1Char('1')) && l.size() >= 139)
            vTotalTitulos += Decimal(platform::longOrZero(l.mid(126, 13))) / Decimal(100);
    // The + 1 counts the trailer itself: a header and two titles of two lines each make five
    // lines, so the trailer is number 6 and reports 6 records.
    const QString numero = QString::number(remessa.size() + 1);
    remessa << registro.write({
        {QStringLiteral("Registros"), numero},
        {QStringLiteral("Total"), centavos(vTotalTitulos)},
        {QStringLiteral("Sequencial"), numero},
    });
}

// Works in stages: check the header, take the beneficiary's data from the first record after it,
// then turn the detail lines into titles. Unusable files raise an error before the title list is
// cleared, so the titles already loaded survive a file refused by these checks.
void TZUDaBancoSantander::LerRetorno400(const QStringList& retorno)
{
    static const CnabRecord detalhe(QStringLiteral("detalhe de retorno 400 Santander"), kDetalheRetorno, 400);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    if (retorno.isEmpty())
        throw EZUDaBoleto(QStringLiteral("%1 está vazio").arg(b.NomeArqRetorno));
    const QString& h = retorno.at(0);
    bool ok = false;
    // The bank code is at positions 77 to 79. Text that is not a number clears ok and is refused
    // just like the code of another bank; 353 is accepted beside the bank's own number.
    const int banco = h.mid(76, 3).toInt(&ok);
    if (!ok || (banco != Numero && banco != 353))
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    // The second line is read by index just below, so it has to exist. A file of exactly two lines
    // passes but yields no titles, because the loop leaves out the last line.
    if (retorno.size() < 2)
        throw EZUDaBoleto(QStringLiteral("%1 não tem registros de detalhe").arg(b.NomeArqRetorno));
    const QString& primeira = retorno.at(1);
    // "01" means a CPF; whatever else is there, including unreadable text, is treated as a CNPJ.
    const bool cpf = primeira.mid(1, 2).toInt() == 1;
    const QString agencia = primeira.mid(17, 4).trimmed();
    // The account is in two places: eight characters from position 22 and one more at position
    // 384. "01234567" and "8" join to "012345678", which is then padded with zeros on the left up
    // to TamanhoConta.
    const QString conta = digitosDe(primeira.mid(21, 8).trimmed() + primeira.mid(383, 1)).rightJustified(TamanhoConta, QLatin1Char('0'));
    // The field is 14 places wide. A CPF has 11 digits and sits at the right, so the first three
    // places are skipped; a CNPJ takes them all.
    const QString registro = cpf ? primeira.mid(6, 11) : primeira.mid(3, 14);
    // Two header fields are wrapped as named values so that the reader used for the details can
    // parse them too, sharing the same error list. The 1 is the header's line number, as i + 1 is
    // for a detail.
    const CnabValues cabecalho{{QStringLiteral("Data"), h.mid(94, 6)}, {QStringLiteral("Numero"), h.mid(391, 3)}};
    const LeitorCamposCnab lh(cabecalho, 1, b.ErrosRetorno);
    b.DataCreditoLanc = lh.data("Data");
    b.DataArquivo = b.DataCreditoLanc;
    b.NumeroArquivo = int(lh.inteiro("Numero").value_or(0));
    (void)ValidarDadosRetorno(agencia, conta, registro, false);
    // With this option the file overwrites the configured beneficiary. ValidarDadosRetorno is
    // called first, so it runs while the old data is still in place. The branch digit is set to
    // "0" rather than read from the file.
    if (b.LeCedenteRetorno) {
        c.Nome = h.mid(46, 30).trimmed();
        c.setCNPJCPF(registro);
        c.setAgencia(agencia);
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(conta);
        c.ContaDigito = primeira.mid(384, 1);
        c.CodigoCedente = h.mid(108, 9);
        c.TipoInscricao = cpf ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
    }
    b.ListadeBoletos().Clear();

    // Type 2 lines carry no title of their own and belong to the detail before them. The pointer
    // is null until the first detail, so an earlier type 2 line is ignored, and it is replaced as
    // soon as another title is created.
    TZUDaTitulo* ultimo = nullptr;
    // Leaves out the header and the last entry, which is taken to be the trailer. With five lines,
    // i runs from 1 to 3; a list that ended in a detail would lose that title.
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        if (linha.startsWith(QLatin1Char('2'))) {
            // The URL is at positions 3 to 79 and the txId at 80 to 114. The QR code is set only
            // when both are filled in.
            const QString url = linha.mid(2, 77).trimmed();
            const QString txId = linha.mid(79, 35).trimmed();
            if (ultimo && !url.isEmpty() && !txId.isEmpty())
                ultimo->QrCode.PIXQRCodeDinamico(url, txId, *ultimo);
            continue;
        }
        if (!linha.startsWith(QLatin1Char('1')))
            continue;
        const CnabRecord::Read r = detalhe.read(linha);
        b.ErrosRetorno << r.errors;
        const LeitorCamposCnab l(r.values, i + 1, b.ErrosRetorno);
        TZUDaTitulo& t = b.CriarTituloNaLista();
        ultimo = &t;
        // Cut straight from the line, so the padding blanks of the 25 places stay in the value.
        t.SeuNumero = linha.mid(37, 25);
        // Takes seven characters, or eight when the complete number is wanted, and pads with zeros
        // on the left to TamanhoMaximoNossoNum. GerarRegistroTransacao400 strips such padding
        // again before sending.
        t.NossoNumero = linha.mid(62, b.LerNossoNumeroCompleto ? 8 : 7).rightJustified(TamanhoMaximoNossoNum, QLatin1Char('0'));
        t.setCarteira(l.texto("Carteira"));
        // Has to be set before the rejection reasons are read, because their descriptions are
        // looked up by occurrence type as well as by code.
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(l.codigo("Ocorrencia"));
        t.DataOcorrencia = l.data("DataOcorrencia");
        t.NumeroDocumento = linha.mid(116, 10);
        // The nine characters at 137 to 145 are three codes of three places, and the offsets here
        // are zero-based. "005   012" gives the reasons "005" and "012". Blank places are skipped,
        // and code and description are added together, so both lists keep matching indexes.
        if (int(l.inteiro("ComErro").value_or(0)) > 0) {
            for (const int posicao : {136, 139, 142}) {
                const QString codigo = linha.mid(posicao, 3);
                if (codigo.trimmed().isEmpty())
                    continue;
                t.MotivoRejeicaoComando << codigo;
                t.DescricaoMotivoRejeicaoComando
                    << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, int(platform::longOrZero(codigo)));
            }
        }
        t.setVencimento(l.data("Vencimento"));
        t.setValorDocumento(l.valor("ValorDocumento"));
        t.EspecieDoc = CodEspecieDocToTipo(l.texto("Especie"));
        t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
        t.ValorOutrasDespesas = l.valor("ValorOutrasDespesas");
        // The file reports interest in two separate fields and the title has one, so they are
        // added: 1.50 and 2.00 give 3.50.
        t.ValorMoraJuros = l.valor("JurosAtraso") + l.valor("ValorMoraJuros");
        t.ValorIOF = l.valor("ValorIOF");
        t.ValorAbatimento = l.valor("ValorAbatimento");
        t.ValorDesconto = l.valor("ValorDesconto");
        t.ValorRecebido = l.valor("ValorRecebido");
        t.ValorOutrosCreditos = l.valor("ValorOutrosCreditos");
        // Just "N" means not accepted; a blank or another letter counts as accepted.
        t.Aceite = l.texto("Aceite") == QLatin1String("N") ? TZUDaAceiteTitulo::atNao : TZUDaAceiteTitulo::atSim;
        t.DataCredito = l.data("DataCredito");
        t.Sacado.NomeSacado = linha.mid(301, 36);
    }
}

} // namespace kiv::finance::boleto
