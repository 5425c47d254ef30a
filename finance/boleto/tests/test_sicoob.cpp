/*
 * Pins down the layout of bank 756: check digit, barcode, code tables and the remittance and
 * return files of both sizes. The fixture holds a fixed beneficiary, and titulo() appends titles
 * whose order becomes that of the records. Unlike plain literals, many expected numbers are
 * completed with the digit the layout itself calculates, so the first test, which compares that
 * digit with an independent rule, supports the others. The file version is a setting of the bank
 * class that alters digit, number size and header, and reading a 240 return replaces it. Return
 * tests damage copies of good files to check what a failed read leaves behind.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/banks/TZUDaBancoSicoob.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

// The digit by the rule: agency (4), code (10) and seven digits weighted 3197...; 11 minus the
// remainder, 0 for 10 and 11.
QString digitoSicoob(const QString& agencia, const QString& codigo, const QString& sete)
{
    // Padding makes 4 + 10 + 7 = 21 characters, one for each weight. The last argument is not
    // padded here, so callers must pass exactly seven digits or the loop would run past the end.
    const QString t = agencia.rightJustified(4, QLatin1Char('0')) + codigo.rightJustified(10, QLatin1Char('0')) + sete;
    const QString pesos = QStringLiteral("319731973197319731973");
    int soma = 0;
    for (int i = 0; i < 21; ++i)
        soma += (t.at(i).unicode() - '0') * (pesos.at(i).unicode() - '0');
    // For agency 2001, code 56789 and number 7 the sum is 13 + 141 + 21 = 175, remainder 10, digit
    // 1. Remainders 0 and 1 give 11 and 10, which both become 0.
    const int d = 11 - soma % 11;
    return QString::number(d > 9 ? 0 : d);
}

// Shared data of the tests below. Agency, account and code are different runs of digits, so a swap
// between them is visible in the records.
struct Sicoob : Componente {
    explicit Sicoob(TZUDaLayoutRemessa layout = TZUDaLayoutRemessa::c400) : Componente(TZUDaTipoCobranca::cobBancoob, layout)
    {
        TZUDaCedente& c = b.Cedente();
        c.Nome = QStringLiteral("LOJA EXEMPLO");
        c.setAgencia(QStringLiteral("4321"));
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(QStringLiteral("54321"));
        c.ContaDigito = QStringLiteral("6");
        // The last digit is a check digit in its own right: it is shown apart as 765432-1, but the
        // files and the barcode carry all seven digits together.
        c.CodigoCedente = QStringLiteral("7654321");
        c.Modalidade = QStringLiteral("01");
        c.Convenio = QStringLiteral("123");
        c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    }
    // Returns a reference into the list. Remessa240 still uses its first title after appending the
    // second, so titles must stay where they are while the list grows.
    TZUDaTitulo& titulo(const char* nossoNumero = "0000007")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.Carteira = QStringLiteral("1");
        t.NossoNumero = QString::fromLatin1(nossoNumero);
        t.NumeroDocumento = QStringLiteral("NF1");
        t.DataDocumento = QDate(2025, 3, 1);
        t.setVencimento(QDate(2025, 3, 10));
        t.setValorDocumento(Decimal(150));
        // Set against the document on purpose: a company with an 11-digit CPF. The 400 file writes
        // the type given here, 02, while the 240 file goes by the length of the document and
        // writes 1.
        t.Sacado.Pessoa = TZUDaPessoa::pJuridica;
        t.Sacado.NomeSacado = QStringLiteral("JOSE DA SILVA");
        t.Sacado.CNPJCPF = QStringLiteral("987.654.321-00");
        t.Sacado.Logradouro = QStringLiteral("RUA A");
        t.Sacado.Numero = QStringLiteral("10");
        t.Sacado.Bairro = QStringLiteral("CENTRO");
        t.Sacado.Cidade = QStringLiteral("CURITIBA");
        t.Sacado.UF = QStringLiteral("PR");
        t.Sacado.CEP = QStringLiteral("80010200");
        return t;
    }
    // The 7 is the file number, which ends up in the headers. The base function has to be named in
    // full, since this one hides it.
    QByteArray remessa() { return Componente::remessa(7, QStringLiteral("sicoob.rem")); }
    QStringList linhas() { return Componente::linhas(7, QStringLiteral("sicoob.rem")); }
    TZUDaBancoSicoob& layout() { return Componente::layout<TZUDaBancoSicoob>(); }
};

} // namespace

// Checks the digit, the size of the number and the printed fields, including how the file version
// changes them.
TEST(Sicoob, DigitoTamanhoECampos)
{
    // A null digit means there is no literal for the case, and the expected value comes from
    // digitoSicoob.
    struct Caso { const char* agencia; const char* codigo; const char* nn; const char* digito; };
    // Sums 175, 11 and 12: remainders 10, 0 and 1.
    const Caso casos[] = {{"2001", "56789", "7", "1"}, {"0001", "1", "1", "0"}, {"0001", "2", "1", "0"}, {"4321", "7654321", "123", nullptr}};
    for (const Caso& c : casos) {
        Sicoob r;
        r.b.Cedente().setAgencia(QString::fromLatin1(c.agencia));
        r.b.Cedente().CodigoCedente = QString::fromLatin1(c.codigo);
        // The number may come in short, as "7": it is padded to seven digits both for the sum and
        // in the printed field.
        TZUDaTitulo& t = r.titulo(c.nn);
        const QString esperado = c.digito ? QString::fromLatin1(c.digito)
                                          : digitoSicoob(QString::fromLatin1(c.agencia), QString::fromLatin1(c.codigo),
                                                         QString::fromLatin1(c.nn).rightJustified(7, QLatin1Char('0')));
        EXPECT_EQ(r.layout().CalcularDigitoVerificador(t), esperado) << c.codigo;
        EXPECT_EQ(r.layout().MontarCampoNossoNumero(t), QString::fromLatin1(c.nn).rightJustified(7, QLatin1Char('0')) + QLatin1Char('-') + esperado);
    }

    Sicoob v810;
    // Version 810 has no separate check digit: the number has eight digits and is printed as it
    // came, with no dash.
    v810.b.Banco().BancoClass().LayoutVersaoArquivo = 810;
    TZUDaTitulo& t810 = v810.titulo("00000123");
    EXPECT_TRUE(v810.layout().CalcularDigitoVerificador(t810).isEmpty());
    EXPECT_EQ(v810.layout().MontarCampoNossoNumero(t810), QStringLiteral("00000123"));
    EXPECT_EQ(v810.layout().CalcularTamMaximoNossoNumero(QStringLiteral("1"), {}, {}), 8);

    Sicoob seis;
    // A negative version selects another way of reading the number. Its last digit is left out and
    // the rest padded again, so 7654321 enters the sum as 0765432.
    seis.b.Banco().BancoClass().LayoutVersaoArquivo = -81;
    EXPECT_EQ(seis.layout().CalcularDigitoVerificador(seis.titulo("7654321")), digitoSicoob(QStringLiteral("4321"), QStringLiteral("7654321"), QStringLiteral("0765432")));

    Sicoob r;
    // Wallet 9 has nine digits; the others tried, an unknown letter and an empty wallet among
    // them, fall back to seven.
    for (const auto& [carteira, tamanho] : {std::pair{"1", 7}, std::pair{"9", 9}, std::pair{"6", 7}, std::pair{"A", 7}, std::pair{"", 7}})
        EXPECT_EQ(r.layout().CalcularTamMaximoNossoNumero(QString::fromLatin1(carteira), {}, {}), tamanho) << carteira;
    EXPECT_EQ(r.layout().MontarCampoCodigoCedente(r.titulo()), QStringLiteral("4321/765432-1"));

    // A letter among the digit's inputs is that title's error, not a crash or a wrong digit.
    Sicoob letra;
    // A letter's character code minus that of 0 would still be a number, so without a check the
    // sum would go on and give a digit that looks valid. The remittance has to put the title's
    // position in front of the message.
    letra.b.Cedente().CodigoCedente = QStringLiteral("76543X1");
    EXPECT_FALSE(mensagemDe([&] { (void)letra.layout().CalcularDigitoVerificador(letra.titulo()); }).isEmpty());
    const QString m = mensagemDe([&] { letra.remessa(); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("Título 1"))) << m.toStdString();
}

// The free field has two shapes, chosen by the wallet, and both must fill 25 positions.
TEST(Sicoob, CodigoDeBarras)
{
    Sicoob r;
    TZUDaTitulo& t = r.titulo();
    // Instalment 0 is coded as 001, the same as a single payment.
    t.setParcela(0);
    const QString d = r.layout().CalcularDigitoVerificador(t);
    // Wallet, agency, then modality, code, the number with its digit and the instalment.
    QString barras = r.layout().MontarCodigoBarras(t);
    // The free field adds up as 1 + 4 + 2 + 7 + 8 + 3 = 25. The number takes eight places with its
    // digit, so 7 and its digit are led by six zeros.
    EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("756"), t.Vencimento(), QStringLiteral("15000"),
                                     QStringLiteral("1") + QStringLiteral("4321") + QStringLiteral("01") + QStringLiteral("7654321")
                                         + QString(QStringLiteral("7") + d).rightJustified(8, QLatin1Char('0')) + QStringLiteral("001")));
    conferir(barras, r.layout().MontarLinhaDigitavel(barras, t));

    // Wallet 9 without a transmission code takes the beneficiary code.
    t.Carteira = QStringLiteral("9");
    // The instalment is set to 3 to show that this shape has no place for it: the code ends in 01.
    t.setParcela(3);
    barras = r.layout().MontarCodigoBarras(t);
    // Index 19 is where the free field starts. Here it is 1 + 4 + 9 + 9 + 2 = 25: the modality has
    // left the middle, and code and number are padded to nine places.
    EXPECT_EQ(barras.mid(19), QStringLiteral("9") + QStringLiteral("4321") + QStringLiteral("007654321")
                                  + QString(QStringLiteral("7") + r.layout().CalcularDigitoVerificador(t)).rightJustified(9, QLatin1Char('0'))
                                  + QStringLiteral("01"));
    conferir(barras, r.layout().MontarLinhaDigitavel(barras, t));

    // A wallet with no barcode rule is an error and not a code built on a guess. The message has
    // two lines, parted by a carriage return and a line feed.
    t.Carteira = QStringLiteral("2");
    EXPECT_EQ(mensagemDe([&] { (void)r.layout().MontarCodigoBarras(t); }), QStringLiteral("Carteira Inválida.\r\nUtilize \"1\" ou \"3\" ou \"9\"."));
}

// Covers the tables for occurrences and reasons. Going from type to code and from code to text are
// separate lookups, and one can succeed where the other has nothing.
TEST(Sicoob, CodigosEMotivos)
{
    using O = TZUDaTipoOcorrencia;
    Sicoob r;
    TZUDaBancoSicoob& l = r.layout();
    EXPECT_EQ(l.CodOcorrenciaToTipo(99), O::toRetornoRegistroRecusado);
    EXPECT_EQ(l.CodOcorrenciaToTipo(16), O::toRetornoOutrasOcorrencias);
    EXPECT_EQ(l.CodOcorrenciaToTipo(43), O::toRetornoRecebimentoInstrucaoAlterarTipoCobranca);
    // This type has the code 07 but no text, so its description is empty instead of showing the
    // bare number.
    EXPECT_EQ(l.TipoOcorrenciaToCod(O::toRetornoBaixaTransferenciaParaDesconto), QStringLiteral("07"));
    EXPECT_TRUE(l.TipoOcorrenciaToDescricao(O::toRetornoBaixaTransferenciaParaDesconto).isEmpty());
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoChequeDevolvido), QStringLiteral("02-CONFIRMAÇÃO ENTRADA TÍTULO"));
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoLiquidado), QStringLiteral("06-LIQUIDAÇÃO NORMAL"));
    // Remittance codes have a table of their own, since the same number can mean something else in
    // a return.
    EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(34), O::toRemessaBaixaporPagtoDiretoCedente);
    struct Motivo { O tipo; int cod; const char* texto; };
    // The type picks the list of reasons: 3 under a payment is cash at the counter. A number
    // missing from the list is shown with "Outros Motivos", as with 90 and 16, but a type that has
    // no list, the last case, gives an empty text.
    const Motivo motivos[] = {
        {O::toRetornoRegistroRecusado, 90, "90 - Outros Motivos"},
        {O::toRetornoRegistroRecusado, 8, "Nosso Número Inválido"},
        {O::toRetornoRegistroConfirmado, 205, "Valor Mínimo/Percentual Inválido"},
        {O::toRetornoDebitoTarifas, 5, "Tarifa de Outras Instruções"},
        {O::toRetornoLiquidado, 3, "Liquidação no Guichê de Caixa em Dinheiro"},
        {O::toRetornoLiquidado, 16, "16 - Outros Motivos"},
        {O::toRetornoChequeDevolvido, 1, ""},
    };
    for (const Motivo& m : motivos)
        EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, m.cod), QString::fromUtf8(m.texto)) << m.cod;
}

// Three titles make three detail records: messages travel inside the detail, at column 352, and
// need no record of their own.
TEST(Sicoob, Remessa400)
{
    Sicoob r;
    r.titulo();
    TZUDaTitulo& dois = r.titulo("0000008");
    dois.EspecieDoc = QStringLiteral("DS");
    dois.Aceite = TZUDaAceiteTitulo::atSim;
    // The rates have six places with four decimals: 0.0333 becomes 000333 and 2 percent becomes
    // 020000, side by side from column 161.
    dois.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.0333");
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    // Both are trimmed and joined with nothing between them, giving ABCD. The spaces are there to
    // show that they are lost.
    dois.Mensagem = QStringList{QStringLiteral("AB "), QStringLiteral(" CD")};
    TZUDaTitulo& tres = r.titulo("0000009");
    // An unknown species is not refused but cut to the two columns of its field, XY.
    tres.EspecieDoc = QStringLiteral("XYZ");
    // Fifty letters for a field of forty: the text is cut, and put in capitals, without an error.
    tres.Mensagem = QStringList{QString(50, QLatin1Char('m'))};

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 5);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << "line " << i + 1;
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6));
    }
    // The beneficiary's name is aligned to the right here: 18 blanks and 12 letters fill the 30
    // columns. The file number takes seven places right after the date.
    EXPECT_EQ(l[0], registro(400, {{1, "01REMESSA01COBRANÇA"}, {27, "43210007654321"}, {47, QString(18, QLatin1Char(' ')) + "LOJA EXEMPLO"},
                                   {77, "756BANCOOBCED"}, {95, "0103250000007"}, {395, "000001"}}));
    // Taken from the layout and not written as a literal; its value is the business of the first
    // test.
    const QString digito = r.layout().CalcularDigitoVerificador(r.b.ListadeBoletos().Objects(0));
    // The number and its digit are padded to twelve places at column 63. The type 02 at column 219
    // comes from the title, although the document after it is a CPF.
    EXPECT_EQ(l[1], registro(400, {{1, "102"}, {4, "11222333000181"}, {18, "43210"}, {23, "000543216"}, {32, "000000"},
                                   {63, QString("0000007" + digito).rightJustified(12, QLatin1Char('0'))}, {75, "0100"},
                                   {86, zeros(16)}, {106, "20101"}, {111, txt("NF1", 10)}, {121, "100325"},
                                   {127, num(15000, 13)}, {140, "75643210010010325"}, {157, "0000"}, {161, zeros(12)},
                                   {173, "2000000"}, {180, zeros(13)}, {193, "9" + zeros(25)}, {219, "02"},
                                   {221, "00098765432100"}, {235, txt("JOSE DA SILVA", 40)}, {275, txt("RUA A 10", 37)},
                                   {312, txt("CENTRO", 15)}, {327, "80010200"}, {335, txt("CURITIBA", 15)}, {350, "PR"},
                                   {392, "00"}, {395, "000002"}}));
    // Species DS gives 12, and the 1 after it is the acceptance set on this title; the first title
    // has 010 in these columns.
    EXPECT_EQ(campo(l[2], 148, 3), QStringLiteral("121"));
    EXPECT_EQ(campo(l[2], 161, 12), QStringLiteral("000333020000"));
    EXPECT_EQ(campo(l[2], 352, 40), txt("ABCD", 40));
    EXPECT_EQ(campo(l[3], 148, 2), QStringLiteral("XY"));
    EXPECT_EQ(campo(l[3], 352, 40), QString(40, QLatin1Char('M')));
    EXPECT_EQ(l[4], registro(400, {{1, "9"}, {395, "000005"}}));
    // A second build must match the first byte for byte, so cut or joined texts may not be written
    // back to the titles.
    EXPECT_EQ(r.remessa(), primeira);

    Sicoob sem;
    // An empty wallet stops the file, with the same opening words as the barcode's error.
    sem.titulo().Carteira.clear();
    EXPECT_TRUE(mensagemDe([&] { sem.remessa(); }).contains(QStringLiteral("Carteira Inválida.")));
}

// Each title gets the four segments P, Q, R and S, even the first one, which has neither fine nor
// messages.
TEST(Sicoob, Remessa240)
{
    Sicoob r(TZUDaLayoutRemessa::c240);
    // The dash is dropped and the digits are padded to ten, seen as 0000000123 at the end of the
    // first P.
    r.b.Cedente().Operacao = QStringLiteral("12-3");
    TZUDaTitulo& um = r.titulo();
    um.setValorDocumento(Decimal(100));
    // An interest code without an interest amount. The file must say 0, since a code with nothing
    // to charge would contradict itself.
    um.CodigoMora = QStringLiteral("1");
    TZUDaTitulo& dois = r.titulo("0000008");
    dois.setValorDocumento(Decimal::parse(u"50.25"));
    dois.Carteira = QStringLiteral("9");
    // A 14-digit document, so that one file has both payer types: 2 here and 1 for the first
    // title.
    dois.Sacado.CNPJCPF = QStringLiteral("11.222.333/0001-81");
    dois.CodigoNegativacao = TZUDaCodigoNegativacao::cnNegativar;
    dois.setDiasDeNegativacao(30);
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    dois.DataMulta = QDate(2025, 3, 11);
    // 85 letters in two messages that do not fit the 40-column lines, to see how the text is
    // split.
    dois.Mensagem = QStringList{QString(45, QLatin1Char('a')), QString(40, QLatin1Char('b'))};

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 12);
    for (const QString& x : l)
        EXPECT_EQ(x.size(), 240);
    const char* segmentos = "PQRSPQRS";
    // Numbers run on through the lot, so the second title's P is number 5.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(campo(l[2 + i], 1, 14), QStringLiteral("75600013") + num(i + 1, 5) + QLatin1Char(segmentos[i]));
    // The account block at column 53 is the agency in five places, its digit 0, the account in
    // twelve and its digit 6. Date, time 09:30:15, file number and version 081 follow one another
    // from column 143, so the clock must be fixed for this to compare.
    EXPECT_EQ(l[0], registro(240, {{1, "75600000"}, {18, "211222333000181"}, {33, "123"}, {53, "0432100000000543216"},
                                   {72, "0LOJA EXEMPLO"}, {103, "SICOOB"}, {143, "101032025093015000007081"}, {167, "00000"}}));
    EXPECT_EQ(campo(l[1], 1, 17), QStringLiteral("75600011R01  040 "));
    EXPECT_EQ(campo(l[1], 54, 19), QStringLiteral("0432100000000543216"));
    const QString d1 = r.layout().CalcularDigitoVerificador(um);
    EXPECT_EQ(l[2], registro(240, {{1, "7560001300001P 0104321"}, {23, "00000000543216"}, {38, QString("0000007" + d1).rightJustified(10, QLatin1Char('0'))},
                                   {48, "01014"}, {58, "10"}, {61, "22"}, {63, txt("NF1", 15)}, {78, "10032025"},
                                   {86, num(10000, 15)}, {101, "00000"}, {107, "02N01032025"}, {118, "0" + zeros(8) + zeros(15)},
                                   {142, "0" + zeros(8) + zeros(15) + zeros(30)}, {221, "3000"}, {228, "090000000123"}}))
        << "no interest: the code the user gave is written as 0";
    EXPECT_EQ(um.CodigoMora, QStringLiteral("1")) << "the title is not changed";
    EXPECT_EQ(campo(l[3], 18, 16), QStringLiteral("1") + QStringLiteral("000098765432100")) << "an 11-digit document is a person";
    EXPECT_EQ(campo(l[3], 129, 8), QStringLiteral("80010200"));
    EXPECT_EQ(campo(l[6], 58, 1), QStringLiteral("1")) << "wallet 9 is written as 1";
    // Code 8 asks for the payer to be listed as a debtor, after 30 days. A title without that
    // request has 3 and zero days.
    EXPECT_EQ(campo(l[6], 221, 3), QStringLiteral("830"));
    EXPECT_EQ(campo(l[7], 18, 1), QStringLiteral("2"));
    EXPECT_EQ(dois.Sacado.Pessoa, TZUDaPessoa::pJuridica);
    // The fine has two decimals in this layout, so 2 percent is 200, while the 400 file writes
    // 020000 for the same value.
    EXPECT_EQ(campo(l[8], 66, 24), QStringLiteral("2") + QStringLiteral("11032025") + num(200, 15));
    // The messages are joined first and then split every 40 columns: 40 a, then 5 a with 35 b,
    // then the last 5 b. Case is kept, unlike in the 400 file.
    EXPECT_EQ(campo(l[9], 18, 201), QStringLiteral("3") + QString(40, QLatin1Char('a')) + QStringLiteral("aaaaa") + QString(35, QLatin1Char('b'))
                                        + txt("bbbbb", 40) + brancos(80));
    // Ten records in the lot (8 segments, header and trailer), two titles and their sum, 100.00 +
    // 50.25. The file trailer below counts one lot and twelve records.
    EXPECT_EQ(l[10], registro(240, {{1, "75600015"}, {18, "000010000002" + num(15025, 17) + "000000"}, {53, zeros(63)}}));
    EXPECT_EQ(l[11], registro(240, {{1, "75699999"}, {18, "000001000012000000"}}));
    EXPECT_EQ(r.remessa(), primeira);

    Sicoob v(TZUDaLayoutRemessa::c240);
    v.b.Banco().BancoClass().LayoutVersaoArquivo = -81;
    v.titulo();
    // The sign is a switch for the number's rule and never reaches the file: -81 is written as
    // 081.
    EXPECT_EQ(campo(v.linhas()[0], 164, 3), QStringLiteral("081"));
}

// The header has to agree with the beneficiary set up in the fixture, in CNPJ and in account,
// before the titles are accepted.
TEST(Sicoob, Retorno240)
{
    const QString header = registro(240, {{1, "75600000"}, {18, "211222333000181"}, {53, "0432100000000543216"},
                                          {73, txt("LOJA EXEMPLO", 30)}, {143, "205032025093015000012081"}});
    // The credit date at column 200 belongs to the lot as a whole; segment U has its own for the
    // title.
    const QString lote = registro(240, {{1, "75600011T01  040 2011222333000181"}, {200, "06032025"}});
    // The number and its digit are eight places at column 40. The 00 at column 214 is read by
    // occurrence: for a payment it tells how it was paid, not why it was refused.
    const QString t1 = registro(240, {{1, "7560001300001T 06"}, {40, "00000071"}, {58, "1NF1"}, {74, "10032025"},
                                      {82, num(15000, 15)}, {106, txt("S-1", 25)}, {133, "1"}, {138, "98765432100"},
                                      {149, txt("JOSE DA SILVA", 40)}, {199, num(180, 15)}, {214, "00"}});
    const QString u1 = registro(240, {{1, "7560001300002U 06"}, {18, zeros(60)}, {78, num(15000, 15)}, {93, num(14820, 15)},
                                      {108, zeros(30)}, {138, "0503202506032025"}});
    const QString t2 = registro(240, {{1, "7560001300003T 03"}, {40, "00000081"}, {58, "1"}, {74, "10032025"},
                                      {82, num(5025, 15)}, {133, "2"}, {135, "11222333000181"}, {214, "0809"}});
    // Segment W carries one more reason for the title of the T before it, so the refused title
    // ends with 08, 09 and 10.
    const QString w2 = registro(240, {{1, "7560001300004W 03"}, {29, "10"}});
    const QStringList linhas{header, lote, t1, u1, t2, w2, registro(240, {{1, "75600015"}}), registro(240, {{1, "75699999"}})};

    Sicoob r(TZUDaLayoutRemessa::c240);
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    EXPECT_EQ(r.b.DataCreditoLanc, QDate(2025, 3, 6));
    EXPECT_EQ(r.b.Cedente().Conta(), QStringLiteral("000000054321")) << "the account keeps its leading zeros";
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(pago.NossoNumero, QStringLiteral("0000007"));
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, TZUDaTipoOcorrencia::toRetornoLiquidado);
    EXPECT_EQ(pago.CodigoLiquidacao, QStringLiteral("00"));
    // Without this distinction a paid title would show a reason for refusal.
    EXPECT_TRUE(pago.MotivoRejeicaoComando.isEmpty());
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(pago.ValorRecebido, Decimal::parse(u"148.2"));
    EXPECT_EQ(pago.ValorDespesaCobranca, Decimal::parse(u"1.8"));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 6));
    EXPECT_EQ(pago.Sacado.CNPJCPF, QStringLiteral("98765432100"));
    const TZUDaTitulo& recusado = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(recusado.MotivoRejeicaoComando, (QStringList{QStringLiteral("08"), QStringLiteral("09"), QStringLiteral("10")}));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando.value(0), QStringLiteral("Nosso Número Inválido"));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando.value(2), QStringLiteral("Carteira Inválida"));

    // The same file read again still matches the beneficiary.
    r.ler(linhas);
    // The first read stored the account as 000000054321, so the comparison must ignore leading
    // zeros. Two titles and not four show that a read replaces the list.
    EXPECT_EQ(r.b.ListadeBoletos().Count(), 2);

    Sicoob completo(TZUDaLayoutRemessa::c240);
    completo.b.LerNossoNumeroCompleto = true;
    completo.ler(linhas);
    EXPECT_EQ(completo.b.ListadeBoletos().Objects(0).NossoNumero, QStringLiteral("00000071"));
    // The version comes from the last three digits of the header's block, 081, and stays set on
    // the bank after the read.
    EXPECT_EQ(completo.b.Banco().BancoClass().LayoutVersaoArquivo, 81);

    Sicoob conta(TZUDaLayoutRemessa::c240);
    conta.b.Cedente().setConta(QStringLiteral("99999"));
    // Both sides are shown at the same width, twelve places and the digit 6, so the difference
    // stands out: 54321 against 99999.
    EXPECT_EQ(mensagemDe([&] { conta.ler(linhas); }), QStringLiteral("Conta do arquivo 0000000543216 inválida, config 0000000999996"));
    Sicoob cnpj(TZUDaLayoutRemessa::c240);
    cnpj.b.Cedente().setCNPJCPF(QStringLiteral("11.444.777/0001-61"));
    EXPECT_EQ(mensagemDe([&] { cnpj.ler(linhas); }), QStringLiteral("CNPJ\\CPF do arquivo inválido"));

    QStringList ruim = linhas;
    // The last character is the letter O, not a zero. Index 81 is column 82, the amount of the T
    // segment, which is the third record.
    ruim[2].replace(81, 15, QStringLiteral("00000000001500O"));
    Sicoob x(TZUDaLayoutRemessa::c240);
    x.titulo();
    const QString m = mensagemDe([&] { x.ler(ruim); });
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 3"))) << m.toStdString();
    // The title added before the read is the one that remains; the failed file leaves the list as
    // it was.
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 1);
}

// One detail record holds the whole title here: dates, amounts, fee and occurrence.
TEST(Sicoob, Retorno400)
{
    const QString header = registro(400, {{1, "02RETORNO01COBRANÇA"}, {32, "07654321"}, {47, txt("LOJA EXEMPLO", 30)},
                                          {77, "756BANCOOBCED"}, {95, "0503250000012"}, {395, "000001"}});
    // Column 107 has two digits before the occurrence, so 0106 is occurrence 06. The fee at 182
    // has just seven places, where the amounts have thirteen.
    const QString d1 = registro(400, {{1, "102"}, {4, "11222333000181"}, {18, "43210000543216"}, {38, txt("S-1", 25)},
                                      {67, "00000071"}, {107, "0106"}, {111, "050325"}, {117, txt("NF1", 10)},
                                      {147, "100325"}, {153, num(15000, 13)}, {176, "060325"}, {182, num(180, 7)},
                                      {254, num(14820, 13)}, {395, "000002"}});
    // Agency, account and payment fields are blank, and the title is still read: a refused title
    // has nothing to say there.
    const QString d2 = registro(400, {{1, "102"}, {4, "11222333000181"}, {67, "00000081"}, {107, "0103"}, {147, "100325"},
                                      {153, num(5025, 13)}});
    const QStringList linhas{header, d1, d2, registro(400, {{1, "9"}})};

    Sicoob r;
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(pago.NossoNumero, QStringLiteral("0000007"));
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, TZUDaTipoOcorrencia::toRetornoLiquidado);
    EXPECT_EQ(pago.ValorRecebido, Decimal::parse(u"148.2"));
    EXPECT_EQ(pago.ValorDespesaCobranca, Decimal::parse(u"1.8"));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 6));
    EXPECT_EQ(r.b.ListadeBoletos().Objects(1).OcorrenciaOriginal.Tipo, TZUDaTipoOcorrencia::toRetornoRegistroRecusado);

    Sicoob completo;
    completo.b.LerNossoNumeroCompleto = true;
    completo.ler(linhas);
    EXPECT_EQ(completo.b.ListadeBoletos().Objects(0).NossoNumero, QStringLiteral("00000071"));

    // With this flag the beneficiary's data is taken from the file. The 01 put in columns 2 and 3
    // of the first detail turns the company into a person.
    Sicoob cedente;
    cedente.b.LeCedenteRetorno = true;
    QStringList pf = linhas;
    pf[1].replace(1, 2, QStringLiteral("01"));
    cedente.ler(pf);
    EXPECT_EQ(cedente.b.Cedente().TipoInscricao, TZUDaPessoa::pFisica);

    // An occurrence that is no number and an unreadable amount are errors of their lines.
    QStringList ruim = linhas;
    ruim[1].replace(108, 2, QStringLiteral("AB"));
    // Amounts in the file have no separator, so the comma makes this one unreadable instead of
    // being taken as 50.25.
    ruim[2].replace(152, 13, QStringLiteral("0000000050,25"));
    Sicoob x;
    const QString m = mensagemDe([&] { x.ler(ruim); });
    // Both lines are named in one message: reading goes on after the first error to collect the
    // others, and then the file is refused whole.
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 2")) && m.contains(QStringLiteral("Linha 3"))) << m.toStdString();
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 0);
}
