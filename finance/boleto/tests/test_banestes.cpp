/*
 * Checks the Banestes layout of the boleto component from end to end: check digits, ASBACE key,
 * barcode, occurrence codes, remittance and return files in 240 and 400 columns, and the key in
 * the printed data. Each test builds a small component with a fixed beneficiary, adds titles, and
 * compares whole records or cut-out fields with literals. Return tests go the other way: they
 * build the lines by hand, read them, and inspect the titles that come out. Positions in record
 * literals count from 1, while QString offsets count from 0, so the edits that spoil a line use
 * the position minus one.
 */
#include "ComponenteTeste.h"
#include "TituloTeste.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/TZUDaBoletoFCFR.h"
#include "finance/boleto/banks/ChaveAsbace.h"
#include "finance/boleto/banks/TZUDaBancoBanestes.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

using O = TZUDaTipoOcorrencia;

// Adds the Banestes beneficiary and a standard title to the shared Componente. The expected
// records repeat these values literally (agency 123, account 12345, digit 9, the CNPJ), so
// changing one here breaks the literals of several tests.
struct Banestes : Componente {
    explicit Banestes(TZUDaLayoutRemessa layout = TZUDaLayoutRemessa::c240) : Componente(TZUDaTipoCobranca::cobBanestes, layout)
    {
        TZUDaCedente& c = b.Cedente();
        c.Nome = QStringLiteral("Loja Exemplo");
        c.setAgencia(QStringLiteral("123"));
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("9");
        c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    }
    // The title is created inside the component's list and returned by reference, so whatever a
    // test sets on it afterwards reaches the generated file. The number is given short: "1" is
    // compared later as 00000001.
    TZUDaTitulo& titulo(const char* nossoNumero = "1")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("11"));
        t.setNossoNumero(QString::fromLatin1(nossoNumero));
        tituloComum(t, 150, "987.654.321-00", QStringLiteral("VITORIA"), QStringLiteral("ES"), QStringLiteral("29010-000"));
        // These assignments come after tituloComum so that they have the last word over what the
        // shared helper filled in.
        t.Sacado.Pessoa = TZUDaPessoa::pFisica;
        t.Sacado.Logradouro = QStringLiteral("RUA A");
        t.Sacado.Bairro = QStringLiteral("CENTRO");
        // Left empty so that the expected records carry no own number for the title.
        t.SeuNumero.clear();
        return t;
    }
    // The 7 is the file number, which the 240 header test expects as 000007. The call must be
    // qualified because this method hides the base one of the same name.
    QByteArray remessa() { return Componente::remessa(7, QStringLiteral("banestes.rem")); }
    QStringList linhas() { return Componente::linhas(7, QStringLiteral("banestes.rem")); }
    TZUDaBancoBanestes& layout() { return Componente::layout<TZUDaBancoBanestes>(); }
};

} // namespace

// The key is a 23-digit base plus two check digits. The first is modulo 10 over the base, the
// second modulo 11 over the base and the first digit. When the second remainder is 1 there is no
// single digit for it, so the first digit goes up by one, 9 wrapping to 0, and the second is
// calculated again.
TEST(ChaveAsbace, Digitos)
{
    struct Caso {
        const char* base;
        const char* chave;
    };
    // First case: the products, with their digits added, sum 24, so D1 is 10 - 4 = 6. Over the 24
    // digits, weights 2 to 7 sum 118, remainder 8, so D2 is 11 - 8 = 3. In the third case D1 9
    // gives 166, remainder 1; with D1 0 the sum is 148, remainder 5, and D2 is 6.
    const Caso casos[] = {
        {"00000001000000123454021", "0000000100000012345402163"}, // S1 24, R2 8
        {"00000002000000123454021", "0000000200000012345402168"}, // R2 1 once: D1 5 becomes 6
        {"00000008000000123454021", "0000000800000012345402106"}, // D1 9 with R2 1 becomes 0
        {"00000123000000123452021", "0000012300000012345202118"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(asbace::chave(QString::fromLatin1(c.base)), QString::fromLatin1(c.chave)) << c.base;
    // Groups of four split the 25 digits into seven parts joined by six blanks. A short key keeps
    // all six separators, which is why "ABC" comes back with six trailing blanks.
    EXPECT_EQ(asbace::agrupada(QStringLiteral("0000000100000012345402163")), QStringLiteral("0000 0001 0000 0012 3454 0216 3"));
    EXPECT_EQ(asbace::agrupada(QStringLiteral("ABC")), QStringLiteral("ABC      "));
    // In turn: a letter, 22 digits, 24 digits, and a blank in a text of the right length. Length
    // and content are both checked before a digit is calculated.
    for (const char* ruim : {"0000000A000000123454021", "0000000100000012345402", "000000010000001234540210", "0000000100000012345 021"})
        EXPECT_TRUE(mensagemDe([&] { (void)asbace::chave(QString::fromLatin1(ruim)); }).startsWith(QStringLiteral("Chave ASBACE inválida")))
            << ruim;
}

// The two digits of the bank's number are chained: the second is calculated over the number with
// the first appended. The barcode then carries the ASBACE key of the same title, so both
// calculations are checked on one fixture.
TEST(Banestes, DigitosCodigoDeBarrasECampos)
{
    struct Caso {
        const char* nossoNumero;
        const char* digitos;
    };
    // Weights 2 to 9 from the right, again from 2: 00000001 sums 2 and 21; 123456789 for the second
    // digit of 12345678 sums 202 (its ninth digit weighs 2), 900000015 sums 31.
    const Caso casos[] = {{"1", "91"}, {"12345678", "97"}, {"123", "60"}, {"90000001", "52"}};
    // For "1" the first sum is 2, so the digit is 11 - 2 = 9; the second sum is 21, remainder 10,
    // so the digit is 1. For 123 the sums are 16 and 34: remainder 5 gives 6, and remainder 1
    // gives 0.
    for (const Caso& c : casos) {
        Banestes r;
        TZUDaTitulo& t = r.titulo(c.nossoNumero);
        EXPECT_EQ(r.layout().CalcularDigitoVerificador(t), QString::fromLatin1(c.digitos));
        EXPECT_EQ(r.layout().MontarCampoNossoNumero(t), t.NossoNumero + QLatin1Char('-') + QString::fromLatin1(c.digitos));
    }

    Banestes r;
    TZUDaTitulo& t = r.titulo();
    const QString barras = r.layout().MontarCodigoBarras(t);
    // The amount 150.00 goes in as cents, 15000. The last argument is the first key of the ASBACE
    // test, so a wrong base and a wrong check digit both show up here.
    EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("021"), t.Vencimento(), QStringLiteral("15000"),
                                     QStringLiteral("0000000100000012345402163")));
    conferir(barras, r.layout().MontarLinhaDigitavel(barras, t));
    // Read after MontarCodigoBarras on purpose: the layout keeps the key of the barcode it built,
    // and returns it grouped for display.
    EXPECT_EQ(r.layout().ASBACE(), QStringLiteral("0000 0001 0000 0012 3454 0216 3"));
    r.layout().setASBACE(QStringLiteral("ABC"));
    EXPECT_EQ(r.layout().ASBACE(), QStringLiteral("ABC      "));
    // The account is padded to 11 digits, as in the key, and its check digit is left out.
    EXPECT_EQ(r.layout().MontarCampoCodigoCedente(t), QStringLiteral("123/00000012345"));

    // Offset 19 follows the 8 digits of the number and the 11 of the account. This title puts a 4
    // there by default; a filled Modalidade replaces it.
    r.b.Cedente().Modalidade = QStringLiteral("2");
    EXPECT_EQ(r.layout().CalcularCampoASBACE(t).mid(19, 1), QStringLiteral("2"));

    // A letter in the key or the number is that title's error, never a digit of its code.
    Banestes letra;
    TZUDaTitulo& tl = letra.titulo();
    // Assigned to the field directly, not through setNossoNumero, so the letter reaches the key
    // calculation unchanged.
    tl.NossoNumero = QStringLiteral("0000000A");
    EXPECT_TRUE(mensagemDe([&] { (void)letra.layout().MontarCodigoBarras(tl); }).startsWith(QStringLiteral("Chave ASBACE inválida")));
    // The same bad number, met while writing a file, must name the title by its place in the list
    // and quote the value, so that the user can find it among many.
    const QString m = mensagemDe([&] { letra.remessa(); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("Título 1")) && m.contains(QStringLiteral("0000000A"))) << m.toStdString();
}

// The same occurrence can have a different code in each remittance layout, so two components are
// compared: granting a discount is 07 in 240 columns and 12 in 400.
TEST(Banestes, CodigosEMotivos)
{
    Banestes c240;
    Banestes c400(TZUDaLayoutRemessa::c400);
    EXPECT_EQ(c240.layout().TipoOcorrenciaToCodRemessa(O::toRemessaConcederDesconto), QStringLiteral("07"));
    EXPECT_EQ(c400.layout().TipoOcorrenciaToCodRemessa(O::toRemessaConcederDesconto), QStringLiteral("12"));
    EXPECT_EQ(c400.layout().TipoOcorrenciaToCodRemessa(O::toRemessaAlterarOutrosDados), QStringLiteral("01"));
    EXPECT_EQ(c240.layout().TipoOcorrenciaToCodRemessa(O::toRemessaRegistrar), QStringLiteral("01"));
    TZUDaBancoBanestes& l = c240.layout();
    EXPECT_EQ(l.CodOcorrenciaToTipo(98), O::toRetornoProtestado);
    // A code with no entry of its own falls back to the general occurrence instead of failing, so
    // an unexpected code does not stop a return file.
    EXPECT_EQ(l.CodOcorrenciaToTipo(77), O::toRetornoOutrasOcorrencias);
    EXPECT_EQ(l.TipoOcorrenciaToCod(O::toRetornoRemessaRejeitada), QStringLiteral("99"));
    EXPECT_EQ(l.TipoOcorrenciaToCod(O::toRetornoChequeDevolvido), QStringLiteral("02"));
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoLiquidado), QStringLiteral("06-Liquidação"));
    struct Motivo {
        O tipo;
        int cod;
        const char* texto;
    };
    // The text depends on the occurrence as well as on the code. An unlisted code gives "87 -
    // Outros Motivos" for a refused registration, but an empty text for other occurrences such as
    // toRetornoOutrasOcorrencias, where only listed codes like 99 have a text.
    const Motivo motivos[] = {
        {O::toRetornoRegistroRecusado, 87, "87 - Outros Motivos"},
        {O::toRetornoRegistroRecusado, 86, "SEU NÚMERO INVÁLIDO"},
        {O::toRetornoInstrucaoRejeitada, 8, "NOSSO NUMERO INVALIDO"},
        {O::toRetornoOutrasOcorrencias, 20, ""},
        {O::toRetornoOutrasOcorrencias, 99, "OUTROS MOTIVOS"},
        {O::toRetornoLiquidado, 15, "TITULO EXCLUIDO"},
        {O::toRetornoTarifaOcorrencias, 21, "21 - Outros Motivos"},
        {O::toRetornoEncaminhadoACartorio, 1, ""},
    };
    // The table has accented text, so it is read as UTF-8; Latin-1 would turn each accented letter
    // into two characters.
    for (const Motivo& m : motivos)
        EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, m.cod), QString::fromUtf8(m.texto)) << m.cod;
}

// Four titles with four segments each, P, Q, R and S, make 16 records; two headers and two
// trailers bring the file to 20. The titles differ in wallet, kind and amount so that each mapping
// and each total can be told apart.
TEST(Banestes, Remessa240)
{
    Banestes r;
    struct Titulo {
        const char* carteira;
        const char* especie;
        Decimal valor;
    };
    const Titulo titulos[] = {{"1", "DMI", Decimal(10)}, {"13", "XX", Decimal(20)}, {"3", "dm", Decimal(30)}, {"11", "DM", Decimal(40)}};
    for (const Titulo& x : titulos) {
        TZUDaTitulo& t = r.titulo();
        t.setCarteira(QString::fromLatin1(x.carteira));
        t.EspecieDoc = QString::fromLatin1(x.especie);
        t.setValorDocumento(x.valor);
    }
    // Only the first title gets protest days and messages, so its segments show the filled fields
    // and the other titles show the defaults.
    TZUDaTitulo& um = r.b.ListadeBoletos().Objects(0);
    um.CodigoNegativacao = TZUDaCodigoNegativacao::cnProtestarUteis;
    um.setDiasDeProtesto(5);
    um.Mensagem = QStringList{QStringLiteral("Linha um"), QStringLiteral("Linha dois")};
    // Ten days after the due date of 10/03/2025; the P segment of the second title must show them
    // as 010.
    r.b.ListadeBoletos().Objects(1).DataBaixa = QDate(2025, 3, 20);

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 20);
    for (const QString& x : l)
        EXPECT_EQ(x.size(), 240);
    // The sequence runs on through the whole batch, 1 to 16, and does not restart with each title.
    // The remainder of i by 4 picks the segment letter.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(campo(l[2 + i], 1, 14), QStringLiteral("02100013") + num(i + 1, 5) + QLatin1Char("PQRS"[i % 4]));
    EXPECT_EQ(l[0], registro(240, {{1, "02100000"}, {18, "211222333000181"}, {53, "00000"}, {59, num(12345, 12) + "00Loja Exemplo"},
                                   {103, "BANESTES"}, {143, "101032025093015000007040" "00000" "REMESSA"}}));
    EXPECT_EQ(l[1], registro(240, {{1, "02100011R01  040 2011222333000181"}, {54, "00000"}, {60, num(12345, 12) + "0"},
                                   {74, "Loja Exemplo"}, {184, "00000007" "01032025" "00000000"}}));
    const QString d = r.layout().CalcularDigitoVerificador(um);
    // At 221 the literal reads as protest code 2 with 05 days, then write-off code 2 with 000
    // days. The amount 10.00 is written as 1000 in 15 digits.
    EXPECT_EQ(l[2], registro(240, {{1, "0210001300001P 0100000"}, {24, num(12345, 12) + "0"}, {38, "00000001" + d},
                                   {58, "11 22NF1"}, {78, "10032025" + num(1000, 15) + "000000" "03N01032025" "   "},
                                   {119, "00000000" + zeros(15) + "0" "00000000" + zeros(45)}, {221, "2052000" "090000000000"}}));
    EXPECT_EQ(l[3], registro(240, {{1, "0210001300002Q 011000098765432100Jose da Silva"}, {74, "RUA A"}, {114, "CENTRO"},
                                   {129, "29010000VITORIA"}, {152, "ES0" + zeros(15)}, {210, "000"}, {219, "0000"}}));
    EXPECT_EQ(l[4], registro(240, {{1, "0210001300003R 010" + zeros(8 + 15 + 24) + "1" + zeros(8 + 15)},
                                   {100, "Linha um"}, {140, "Linha dois"}, {200, zeros(16)}, {217, zeros(15)}}))
        << "the fine code follows CodigoMulta";
    EXPECT_EQ(l[5], registro(240, {{1, "0210001300004S 013Linha um"}, {59, "Linha dois"}}));
    // Records 6, 10 and 14 are the P segments of titles two to four, four lines apart. Wallets 13,
    // 3 and 11 give the codes 3, 0 and 1.
    EXPECT_EQ(campo(l[6], 58, 1) + campo(l[10], 58, 1) + campo(l[14], 58, 1), QStringLiteral("301"));
    // The kind is matched with its case: "DM" gives 02, while "dm" falls to 99 just like the
    // unknown "XX".
    EXPECT_EQ(campo(l[6], 107, 2) + campo(l[10], 107, 2) + campo(l[14], 107, 2), QStringLiteral("999902"));
    EXPECT_EQ(campo(l[6], 221, 7), QStringLiteral("3001010"));
    // The 18 records are the batch header, the 16 segments and this trailer. Amounts are totalled
    // by wallet: 40.00 from wallet 11, 50.00 from 13 and 3 together (20 + 30), and 10.00 from
    // wallet 1.
    EXPECT_EQ(l[18], registro(240, {{1, "02100015"}, {18, num(18, 6) + num(1, 6) + num(4000, 17) + zeros(29) + num(2, 6)
                                                          + num(5000, 17) + "000" + num(1, 6) + num(1000, 17) + "000"}}));
    EXPECT_EQ(l[19], registro(240, {{1, "02199999"}, {18, "000001" + num(20, 6) + "000000"}})) << "the file trailer counts its records";
    // A second run must give the same bytes, so writing may leave neither counters nor changed
    // titles behind.
    EXPECT_EQ(r.remessa(), primeira);

    Banestes dias;
    // The protest field has two positions, so 120 days must stop the file with an error that names
    // the title.
    dias.titulo().setDiasDeProtesto(120);
    EXPECT_TRUE(mensagemDe([&] { dias.remessa(); }).startsWith(QStringLiteral("Título 1")));
}

// The 400-column file has one record per title between a header and a trailer. Text is written in
// upper case here, while the 240 file keeps it as typed, and the person type is set to an
// individual to exercise the CPF form of the record.
TEST(Banestes, Remessa400)
{
    Banestes r(TZUDaLayoutRemessa::c400);
    r.b.Cedente().setConta(QStringLiteral("12345678"));
    r.b.Cedente().setCNPJCPF(QStringLiteral("123.456.789-09"));
    r.b.Cedente().TipoInscricao = TZUDaPessoa::pFisica;
    TZUDaTitulo& um = r.titulo();
    // Fifteen days after the due date, which the record shows as P615 in the two instruction
    // fields in place of the Instrucao1 set on the next line.
    um.setDataProtesto(QDate(2025, 3, 25));
    um.Instrucao1 = QStringLiteral("01");
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    um.Mensagem = QStringList{QStringLiteral("Pague em dia")};
    TZUDaTitulo& dois = r.titulo("2");
    dois.Instrucao1 = QStringLiteral("3");
    dois.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("11.444.777/0001-61");
    dois.Sacado.SacadoAvalista.Pessoa = TZUDaPessoa::pJuridica;

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 4);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400);
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6));
    }
    EXPECT_EQ(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, "00123456789"}, {47, "LOJA EXEMPLO"}, {77, "021BANESTES"},
                                   {95, "010325"}, {395, "000001"}}));
    const QString d = r.layout().CalcularDigitoVerificador(um);
    // The fine at 73 is code 1 followed by 000000200: 2 % with two decimals in nine digits. The
    // account at 27 and 18 of the literals is 12345678 with its digit 9 joined on, padded with
    // zeros.
    EXPECT_EQ(l[1], registro(400, {{1, "101" "00012345678909" "00123456789"}, {63, "00000001" + d + "1000000200"},
                                   {89, "0000" "0" + zeros(14) + "101NF1"}, {121, "100325" "000" + num(15000, 10) + "021" "00501" "01"
                                                                                   "N010325" "P615" "1" + zeros(12) + "000000" + zeros(39)},
                                   {219, "01" "00098765432100" "JOSE DA SILVA"}, {275, "RUA A10"}, {315, "CENTRO"},
                                   {327, "29010000VITORIA"}, {350, "ES" "PAGUE EM DIA"}, {392, "000000002"}}));
    // The protest instruction goes to the record only. If it were stored in the title, a second
    // file would start from changed data.
    EXPECT_EQ(um.Instrucao1, QStringLiteral("01"));
    EXPECT_EQ(campo(l[2], 73, 10), QStringLiteral("0") + zeros(9));
    // The guarantor's person type comes before the document: 2 for a company. The first title has
    // no guarantor and shows zeros in all 15 positions.
    EXPECT_EQ(campo(l[2], 93, 15), QStringLiteral("2") + QStringLiteral("11444777000161"));
    // A one-digit instruction is padded to 03, and the empty second one becomes 00.
    EXPECT_EQ(campo(l[2], 157, 4), QStringLiteral("0300"));
    EXPECT_EQ(l[3], registro(400, {{1, "9"}, {395, "000004"}}));
    EXPECT_EQ(r.remessa(), primeira);

    Banestes banco(TZUDaLayoutRemessa::c400);
    banco.b.Cedente().ResponEmissao = TZUDaResponEmissao::tbBancoEmite;
    banco.titulo();
    // When the bank issues the slip, the five positions before the kind are zeros and the kind is
    // 21; the first title above has 00501 and 01.
    EXPECT_EQ(campo(banco.linhas()[1], 143, 7), QStringLiteral("00000" "21"));

    Banestes longa(TZUDaLayoutRemessa::c400);
    longa.titulo().setDataProtesto(QDate(2025, 7, 1));
    EXPECT_TRUE(mensagemDe([&] { longa.remessa(); }).contains(QStringLiteral("Dias de protesto"))) << "113 days are not written as 11";
}

// One title is spread over a T record (identity, amount, fee, reasons) and a U record (amounts
// paid, dates). Both must end up in the same title, so the list has a single entry.
TEST(Banestes, Retorno240)
{
    const QString header = registro(240, {{1, "02100000"}, {18, "211222333000181"}, {59, num(12345, 12)},
                                          {73, txt("LOJA EXEMPLO", 30)}, {143, "205032025093015000012040"}});
    const QString lote = registro(240, {{1, "02100011T01  040 2011222333000181"}});
    const QString t1 = registro(240, {{1, "0210001300001T 06"}, {38, "0000000191"}, {58, "1NF1"}, {74, "10032025"},
                                      {82, num(15000, 15)}, {106, txt("S-1", 25)}, {133, "1"}, {138, "98765432100"},
                                      {149, txt("JOSE DA SILVA", 40)}, {199, num(180, 15) + "03    10" "02"}});
    const QString u1 = registro(240, {{1, "0210001300002U 06"}, {18, zeros(60)}, {78, num(15000, 15)}, {93, num(14820, 15)},
                                      {108, zeros(30)}, {138, "05032025"}});
    // The spoiled variants below are copies of this list, so each differs from a good file in one
    // field only.
    const QStringList linhas{header, lote, t1, u1, registro(240, {{1, "02100015"}}), registro(240, {{1, "02199999"}})};

    Banestes r;
    r.ler(linhas);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 1);
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(t.NossoNumero, QStringLiteral("00000001"));
    EXPECT_EQ(t.Carteira, QStringLiteral("1"));
    EXPECT_EQ(t.Sacado.CNPJCPF, QStringLiteral("98765432100"));
    EXPECT_EQ(t.EspecieDoc, QStringLiteral("DM"));
    // The reason field is "03    10": four slots of two characters with the middle two blank.
    // Blank slots are skipped here, unlike in the 400 layout.
    EXPECT_EQ(t.MotivoRejeicaoComando, (QStringList{QStringLiteral("03"), QStringLiteral("10")}));
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, (QStringList{QStringLiteral("NO PROPRIO BANCO"), QStringLiteral("COMANDADA CLIENTE ARQUIVO")}));
    // The net amount comes from the U record: 150.00 less the fee of 1.80 is 148.20.
    EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"148.2"));
    EXPECT_EQ(t.ValorDespesaCobranca, Decimal::parse(u"1.8"));
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 5));

    QStringList outro = linhas;
    // Offset 18 is position 19, just after the person type. By default a file of another
    // beneficiary is refused; with LeCedenteRetorno set, the same file is accepted and its CNPJ
    // replaces the configured one.
    outro[0].replace(18, 14, QStringLiteral("11444777000161"));
    Banestes x;
    EXPECT_EQ(mensagemDe([&] { x.ler(outro); }), QStringLiteral("CNPJ\\CPF do arquivo inválido."));
    Banestes le;
    le.b.LeCedenteRetorno = true;
    le.ler(outro);
    EXPECT_EQ(QString(le.b.Cedente().CNPJCPF()).remove(QRegularExpression(QStringLiteral("[^0-9]"))), QStringLiteral("11444777000161"));

    QStringList ruim = linhas;
    // The last character is the letter O, not a zero. The field must be refused with its line
    // number rather than read as another amount.
    ruim[2].replace(81, 15, QStringLiteral("00000000001500O"));
    Banestes q;
    q.titulo();
    const QString m = mensagemDe([&] { q.ler(ruim); });
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 3"))) << m.toStdString();
    // The list still has one title, as it did before the failed reading.
    EXPECT_EQ(q.b.ListadeBoletos().Count(), 1);
}

TEST(Banestes, Retorno400)
{
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000012345"}, {47, txt("LOJA EXEMPLO", 30)},
                                          {77, "021BANESTES"}, {95, "050325"}});
    // One record holds the whole title. The "106050325" at 108 is wallet 1, occurrence 06 and its
    // date, 05/03/25.
    const QString d1 = registro(400, {{1, "102" "11222333000181"}, {38, txt("S-1", 25) + "00000001"}, {83, "07"},
                                      {108, "106050325NF1"}, {147, "100325"}, {156, num(15000, 10)}, {174, "01" + num(180, 13)},
                                      {254, num(15000, 13)}, {319, "03  10"}});
    // Nearly everything is blank here, to show that missing dates and amounts do not stop the
    // reading; occurrence 03 marks a refused registration.
    const QString d2 = registro(400, {{1, "102"}, {63, "00000002"}, {108, "103"}, {147, "100325"}, {156, num(5025, 10)},
                                      {174, "39"}});
    const QStringList linhas{header, d1, d2, registro(400, {{1, "9"}})};

    Banestes r(TZUDaLayoutRemessa::c400);
    r.ler(linhas);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(t.NossoNumero, QStringLiteral("00000001"));
    EXPECT_EQ(t.EspecieDoc, QStringLiteral("DM"));
    EXPECT_EQ(t.ValorPago, Decimal(150));
    // No field of the record holds 148.20: it is worked out as the 150.00 paid less the fee of
    // 1.80.
    EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"148.2"));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 5));
    EXPECT_EQ(t.CodigoLiquidacao, QStringLiteral("07"));
    // This layout keeps all five reason slots and stores a blank one as 00, so a reason keeps its
    // place. Descriptions are added for the real codes only, hence two of them.
    EXPECT_EQ(t.MotivoRejeicaoComando, (QStringList{QStringLiteral("03"), QStringLiteral("00"), QStringLiteral("10"),
                                                    QStringLiteral("00"), QStringLiteral("00")}));
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando.size(), 2);
    const TZUDaTitulo& dois = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(dois.OcorrenciaOriginal.Tipo, O::toRetornoRegistroRecusado);
    EXPECT_EQ(dois.EspecieDoc, QStringLiteral("DV"));
    EXPECT_EQ(dois.MotivoRejeicaoComando, QStringList(5, QStringLiteral("00")));
    EXPECT_TRUE(dois.DescricaoMotivoRejeicaoComando.isEmpty());
    EXPECT_EQ(r.b.Cedente().Nome, QStringLiteral("Loja Exemplo")) << "the beneficiary changes only when asked";

    QStringList outro = linhas;
    // Offset 76 is position 77, the bank code in the header. A file of another bank is refused
    // before the list changes.
    outro[0].replace(76, 3, QStringLiteral("033"));
    Banestes x(TZUDaLayoutRemessa::c400);
    x.titulo();
    EXPECT_FALSE(mensagemDe([&] { x.ler(outro); }).isEmpty());
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 1);

    QStringList ruim = linhas;
    ruim[2].replace(155, 10, QStringLiteral("00000050,2"));
    Banestes q(TZUDaLayoutRemessa::c400);
    const QString m = mensagemDe([&] { q.ler(ruim); });
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 3"))) << m.toStdString();
    // The record before the bad one is well formed, yet its title is not kept either: a file is
    // taken as a whole or not at all.
    EXPECT_EQ(q.b.ListadeBoletos().Count(), 0);
}

// Follows the key as far as the data handed to the report. PreparedReport must run first, since it
// fills the title table that is read below.
TEST(Banestes, ImpressaoTrazAChave)
{
    QTemporaryDir dir;
    Banestes r;
    TZUDaBoletoFCFR fr;
    r.b.setZUDaBoletoFC(&fr);
    fr.PastaPrograma = dir.path();
    // The report model is looked up under the source tree, so KIV_SOURCE_DIR must be set in the
    // environment of the test run.
    fr.PastaModelos = QString::fromLocal8Bit(qgetenv("KIV_SOURCE_DIR")) + QStringLiteral("/resources");
    fr.FastReportFile = QStringLiteral("dfe\\boleto.fr3");
    r.titulo();
    (void)fr.PreparedReport();
    ASSERT_EQ(fr.DadosTitulo().rowCount(), 1);
    // The column is found by name, so its order in the table is free. The key is stored there
    // without the blanks that ASBACE() adds.
    const int asbace = int(fr.DadosTitulo().fieldNames().indexOf(QStringLiteral("Asbace")));
    EXPECT_EQ(fr.DadosTitulo().value(0, asbace).toString(), QStringLiteral("0000000100000012345402163"));
}
