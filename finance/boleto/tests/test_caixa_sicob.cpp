/*
 * Exercises the SICOB layout of Caixa, bank 104: the own number and its digit, the barcode,
 * occurrence and reason codes, shipments and returns, in both the 240 and the 400 column forms.
 * The Sicob fixture holds a component with one beneficiary and hands out titles. Tests either ask
 * the layout directly, write a shipment and compare its records by column, or build return lines
 * by hand and read them back into titles. Expected digits are worked out by resto and digito11
 * rather than by asking the layout. Columns count from 1 and amounts in the records are in cents.
 */
#include "ComponenteTeste.h"
#include "TituloTeste.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/banks/TZUDaBancoCaixaSicob.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

using O = TZUDaTipoOcorrencia;

// Weights 9 down to 2 from the right; the remainder is the digit, 10 giving 0.
QString resto(const QString& digitos)
{
    // "0000004567" sums 7*9 + 6*8 + 5*7 + 4*6 = 170, remainder 5, so its digit is 5. In ten places
    // the weights start again: the ninth digit from the right takes 9 and the tenth 8. So
    // "9000004567" adds 72 and reaches 242, remainder 0, and "8200004567" reaches 252, remainder
    // 10, the case turned into 0.
    int soma = 0;
    int peso = 9;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += (digitos.at(i).unicode() - '0') * peso;
        peso = peso == 2 ? 9 : peso - 1;
    }
    const int r = soma % 11;
    return QString::number(r == 10 ? 0 : r);
}

// Weights 2 to 9 from the right: 11 minus the remainder, 0 for remainders 0 and 1.
QString digito11(const QString& s)
{
    // "00054321" sums 2 + 6 + 12 + 20 + 30 = 70, remainder 4, so the digit is 7. Remainders 0 and
    // 1 would give 11 and 10, two characters where a digit has one place, hence the 0.
    const int r = resto11(s);
    return QString::number(r < 2 ? 0 : 11 - r);
}

// A component set to this layout, whose beneficiary has agency 4321, account 54321 and code
// 87000054321. Tests reach it through b and adjust the beneficiary before they ask for a title,
// because the agreement takes part in the length limit of the own number.
struct Sicob : Componente {
    explicit Sicob(TZUDaLayoutRemessa layout = TZUDaLayoutRemessa::c240) : Componente(TZUDaTipoCobranca::cobCaixaSicob, layout)
    {
        TZUDaCedente& c = b.Cedente();
        cedentePadrao(c, QStringLiteral("4321"), QStringLiteral("54321"), QStringLiteral("87000054321"));
        c.ContaDigito = QStringLiteral("5");
    }
    // The wallet goes in before the own number, since the length allowed depends on it: 10 digits
    // for CS, up to 15 for SR under a long agreement. The due date of 10 March 2025 and the amount
    // of 150.00 are the base of the dates, day counts and cents expected in the records below.
    TZUDaTitulo& titulo(const char* carteira = "CS", const char* nossoNumero = "4567")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.Carteira = QString::fromLatin1(carteira);
        t.setNossoNumero(QString::fromLatin1(nossoNumero));
        t.NumeroDocumento = QStringLiteral("NF1");
        t.DataDocumento = QDate(2025, 3, 1);
        t.setVencimento(QDate(2025, 3, 10));
        t.setValorDocumento(Decimal(150));
        t.Sacado.Pessoa = TZUDaPessoa::pFisica;
        t.Sacado.NomeSacado = QStringLiteral("JOSE DA SILVA");
        t.Sacado.CNPJCPF = QStringLiteral("987.654.321-00");
        t.Sacado.Logradouro = QStringLiteral("RUA A");
        t.Sacado.Numero = QStringLiteral("10");
        t.Sacado.Bairro = QStringLiteral("CENTRO");
        t.Sacado.Cidade = QStringLiteral("CURITIBA");
        t.Sacado.UF = QStringLiteral("PR");
        t.Sacado.CEP = QStringLiteral("80010-200");
        return t;
    }
    // Both write file number 7, which shows as 000007 at column 158 of the 240 header and as 00007
    // at column 390 of the 400 header.
    QByteArray remessa() { return Componente::remessa(7, QStringLiteral("sicob.rem")); }
    QStringList linhas() { return Componente::linhas(7, QStringLiteral("sicob.rem")); }
    TZUDaCaixaEconomicaSICOB& layout() { return Componente::layout<TZUDaCaixaEconomicaSICOB>(); }
};

} // namespace

// The expected digit, printed field and barcode of a row are all derived from its comPrefixo, so a
// wrong prefix shows up in each of them and not in the first check alone.
TEST(CaixaSicob, NossoNumeroCodigoDeBarrasECampos)
{
    struct Caso {
        const char* carteira;
        const char* convenio;
        TZUDaTipoCarteira tipo;
        const char* nossoNumero;
        const char* comPrefixo;
        int codigo;
    };
    // SR takes the prefix 82, CS a 0, DE and CR a 9. The lower-case "sr" is not taken for SR: it
    // gets the 9 and code 11. Of the 15 digits under agreement 870123, the registered row keeps
    // the last eight behind 82 and the electronic row the last thirteen, so 123456789012345
    // becomes 823456789012345.
    const Caso casos[] = {
        {"DE", "", TZUDaTipoCarteira::tctSimples, "4567", "9000004567", 41},
        {"SR", "123", TZUDaTipoCarteira::tctSimples, "4567", "8200004567", 14},
        {"CS", "", TZUDaTipoCarteira::tctSimples, "4567", "0000004567", 11},
        {"CR", "", TZUDaTipoCarteira::tctSimples, "4567", "9000004567", 12},
        {"sr", "", TZUDaTipoCarteira::tctSimples, "4567", "9000004567", 11},
        {"SR", "870123", TZUDaTipoCarteira::tctRegistrada, "123456789012345", "8212345", 14},
        {"SR", "870123", TZUDaTipoCarteira::tctEletronica, "123456789012345", "823456789012345", 14},
    };
    for (const Caso& c : casos) {
        Sicob r;
        // Agreement and wallet type are in place before the title is filled, because the length of
        // the own number is checked during the filling.
        r.b.Cedente().Convenio = QString::fromLatin1(c.convenio);
        r.b.Cedente().TipoCarteira = c.tipo;
        TZUDaTitulo& t = r.titulo(c.carteira, c.nossoNumero);
        QString prefixo = QString::fromLatin1(c.comPrefixo);
        // The row's text is swapped here for the full value: 82 and the last eight digits of
        // 123456789012345, ten places in all. Its weighted sum is 240, remainder 9, so the digit
        // is 9.
        if (prefixo == QLatin1String("8212345"))
            prefixo = QStringLiteral("82") + QStringLiteral("89012345");
        EXPECT_EQ(r.layout().NossoNumeroSICOB(t), prefixo) << c.carteira << c.nossoNumero;
        EXPECT_EQ(r.layout().CalcularDigitoVerificador(t), resto(prefixo));
        EXPECT_EQ(r.layout().MontarCampoNossoNumero(t), prefixo + QLatin1Char('-') + resto(prefixo));
        EXPECT_EQ(TZUDaCaixaEconomicaSICOB::CodigoCarteiraSICOB(t.Carteira), c.codigo);
        // The free field has 25 places either way. A ten-digit number is followed by the agency
        // (4) and the whole code (11). A fifteen-digit one comes last, after 54321, the agency and
        // 87, and gives up its leading 8 to fit: 5 + 4 + 2 + 14.
        const QString livre = prefixo.size() == 10 ? QString(prefixo + QStringLiteral("4321") + QStringLiteral("87000054321"))
                                                   : QStringLiteral("54321") + QStringLiteral("4321") + QStringLiteral("87") + prefixo.right(14);
        const QString barras = r.layout().MontarCodigoBarras(t);
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("104"), t.Vencimento(), QStringLiteral("15000"), livre)) << c.carteira;
        conferir(barras, r.layout().MontarLinhaDigitavel(barras, t));
    }
    // The size follows the agreement and the wallet only; asking changes nothing.
    Sicob r;
    r.b.Cedente().Convenio = QStringLiteral("870999");
    EXPECT_EQ(r.layout().CalcularTamMaximoNossoNumero(QStringLiteral("SR"), {}, QStringLiteral("870999")), 15);
    EXPECT_EQ(r.layout().CalcularTamMaximoNossoNumero(QStringLiteral("CS"), {}, QStringLiteral("870999")), 10);
    EXPECT_EQ(r.layout().TamanhoMaximoNossoNum, 0);
    // Eleven digits are one too many for CS, although the same agreement would allow 15 under SR.
    // The error comes while the title is being filled, and its message names the limit.
    EXPECT_TRUE(mensagemDe([&] { r.titulo("CS", "12345678901"); }).contains(QStringLiteral("10")));

    // "4321.870.00054321-5": the digit of 432187000054321 (sum 193, remainder 6).
    TZUDaTitulo& t = r.titulo();
    EXPECT_EQ(r.layout().MontarCampoCodigoCedente(t), QStringLiteral("4321.870.00054321-5"));
    // Only the last eight digits of the code count here: sum 70, remainder 4, digit 7. The printed
    // field above takes agency and full code together and so ends in 5.
    EXPECT_EQ(r.layout().CalcularDVCedente(t, false), digito11(QStringLiteral("00054321")));
    // The flag chooses the width of the account, 8 places for true and 12 for false. The extra
    // zeros push the agency onto other weights and change the digit: the sum is 110, remainder 0,
    // digit 0 for 8 places, and 150, remainder 7, digit 4 for 12.
    EXPECT_EQ(r.layout().CalcularDVAgenciaConta(true), digito11(QStringLiteral("04321") + QStringLiteral("00054321")));
    EXPECT_EQ(r.layout().CalcularDVAgenciaConta(false), digito11(QStringLiteral("04321") + QStringLiteral("000000054321")));
    r.b.Cedente().CodigoCedente = QStringLiteral("870X0054321");
    EXPECT_FALSE(mensagemDe([&] { (void)r.layout().MontarCampoCodigoCedente(t); }).isEmpty()) << "a letter is no digit";
}

// One occurrence can have a different code in each layout, so every lookup goes to a component set
// to the layout in question: toRetornoBaixado is 09 in the 240 form and 02 in the 400 form. An
// unknown code gives toTipoOcorrenciaNenhum, and an occurrence without a code gives an empty text.
TEST(CaixaSicob, CodigosEMotivos)
{
    Sicob c240;
    Sicob c400(TZUDaLayoutRemessa::c400);
    EXPECT_EQ(c240.layout().CodOcorrenciaToTipo(36), O::toRetornoConfirmacaoEmailSMS);
    EXPECT_EQ(c400.layout().CodOcorrenciaToTipo(24), O::toRetornoBaixadoFrancoPagamento);
    EXPECT_EQ(c240.layout().CodOcorrenciaToTipo(1), O::toTipoOcorrenciaNenhum);
    EXPECT_EQ(c240.layout().TipoOcorrenciaToCod(O::toRetornoBaixado), QStringLiteral("09"));
    EXPECT_EQ(c400.layout().TipoOcorrenciaToCod(O::toRetornoBaixado), QStringLiteral("02"));
    EXPECT_EQ(c400.layout().TipoOcorrenciaToDescricao(O::toRetornoBaixado), QStringLiteral("02-Baixa Confirmada"));
    EXPECT_EQ(c240.layout().TipoOcorrenciaToDescricao(O::toRetornoEstornoProtesto), QStringLiteral("43-Estorno de Protesto/Sustação"));
    EXPECT_TRUE(c240.layout().TipoOcorrenciaToCod(O::toRetornoTituloEmSer).isEmpty());
    EXPECT_EQ(c240.layout().CodOcorrenciaToTipoRemessa(32), O::toRemessaCancelarDesconto);
    EXPECT_EQ(c240.layout().CodOcorrenciaToTipoRemessa(3), O::toRemessaRegistrar);
    struct Motivo {
        O tipo;
        int cod;
        const char* texto;
    };
    // A reason number has a meaning only together with its occurrence, so the rows pair the two. A
    // number that is not listed gives an empty text, not the bare number, as 17 and 12 show.
    const Motivo motivos[] = {
        {O::toRetornoRegistroRecusado, 1, "01-Código do banco inválido"},
        {O::toRetornoRegistroRecusado, 77, "77-Código da remessa inválido"},
        {O::toRetornoRegistroRecusado, 81, "81-Literal ‘REMESSA-TESTE’ válida somente para fase de testes."},
        {O::toRetornoRegistroRecusado, 17, ""},
        {O::toRetornoLiquidadoAposBaixaOuNaoRegistro, 6, "06-Outros Canais."},
        {O::toRetornoDebitoTarifas, 11, "11-Custas de Edital"},
        {O::toRetornoDebitoTarifas, 12, ""},
    };
    for (const Motivo& m : motivos)
        EXPECT_EQ(c240.layout().CodMotivoRejeicaoToDescricao(m.tipo, m.cod), QString::fromUtf8(m.texto)) << m.cod;
    // This description holds a line break, so whoever prints it on one line has to deal with the
    // CR LF inside.
    EXPECT_TRUE(c400.layout().CodMotivoRejeicaoToDescricao(O::toRetornoRegistroRecusado, 60).contains(QStringLiteral("\r\n“Cedente")));
}

// Two titles make ten records: file header, batch header, segments P, Q and R for each title,
// batch trailer and file trailer. Title one has interest only; title two has protest, fine and
// guarantor, so fields that are zero in the one are filled in the other.
TEST(CaixaSicob, Remessa240)
{
    Sicob r;
    TZUDaTitulo& um = r.titulo();
    um.ValorMoraJuros = kiv::platform::Decimal::parse(u"1.5");
    TZUDaTitulo& dois = r.titulo("DE", "4568");
    dois.setDataProtesto(QDate(2025, 3, 20));
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    dois.Sacado.Pessoa = TZUDaPessoa::pOutras;
    dois.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("AVALISTA SA");
    dois.Sacado.SacadoAvalista.Pessoa = TZUDaPessoa::pJuridica;

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 10);
    for (const QString& x : l)
        EXPECT_EQ(x.size(), 240);
    // The sequence runs on through the batch and does not start again with a title: 1 to 3 belong
    // to title one, 4 to 6 to title two.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(campo(l[2 + i], 1, 14), QStringLiteral("10400013") + num(i + 1, 5) + QLatin1Char("PQR"[i % 3]));
    const QString dvCodigo = QStringLiteral("5");
    // Comes to 7, while the fixture sets ContaDigito to 5. The file must carry the worked-out
    // digit, not the stored one.
    const QString dvConta = digito11(QStringLiteral("00054321"));
    const QString dvAgConta8 = digito11(QStringLiteral("0432100054321"));
    const QString dvAgConta12 = digito11(QStringLiteral("04321000000054321"));
    EXPECT_EQ(l[0], registro(240, {{1, "10400000"}, {18, "211222333000181" "4321" "87000054321" + dvCodigo},
                                   {53, "043210" + num(54321, 12) + dvConta + dvAgConta8 + "Loja Exemplo"},
                                   {103, "CAIXA ECONOMICA FEDERAL"}, {143, "101032025093015000007030" + zeros(5)},
                                   {192, "REMESSA-PRODUCAO"}}));
    EXPECT_EQ(l[1], registro(240, {{1, "10400011R0100020 2011222333000181" "4321" "87000054321" + dvCodigo},
                                   {54, "043210" + num(54321, 12) + dvConta + dvAgConta8 + "Loja Exemplo"},
                                   {184, "00000007" "01032025" + zeros(8)}}));
    const QString nn = QStringLiteral("0000004567") + resto(QStringLiteral("0000004567"));
    // Interest of 1.50 goes out as code 1, the day after the due date and 150 cents. With no
    // protest date, column 221 holds 3 and the day count 00.
    EXPECT_EQ(l[2], registro(240, {{1, "1040001300001P 01043210" + num(54321, 12) + dvConta + dvAgConta12}, {47, nn + "11222NF1"},
                                   {78, "10032025" + num(15000, 15) + zeros(6) + "02N01032025" "1" "11032025" + num(150, 15)
                                            + "0" + zeros(8 + 15 + 15 + 15)},
                                   {196, "NF1"}, {221, "3002000" "09"}}));
    EXPECT_EQ(l[3], registro(240, {{1, "1040001300002Q 011000098765432100JOSE DA SILVA"}, {74, "RUA A 10"}, {114, "CENTRO"},
                                   {129, "80010200CURITIBA"}, {152, "PR0" + zeros(15)}}));
    EXPECT_EQ(l[4], registro(240, {{1, "1040001300003R 01"}, {66, "0" + zeros(8) + zeros(15)}}));
    // Wallet DE puts a 9 in front: 9000004568 sums to 251, remainder 9, digit 9.
    EXPECT_EQ(campo(l[5], 47, 11), QStringLiteral("9000004568") + resto(QStringLiteral("9000004568")));
    // From the due date, 10 March, to the protest on 20 March: code 1 and 10 days.
    EXPECT_EQ(campo(l[5], 221, 3), QStringLiteral("110"));
    EXPECT_EQ(campo(l[6], 18, 1), QStringLiteral("9"));
    EXPECT_EQ(campo(l[6], 154, 1), QStringLiteral("2")) << "the guarantor's own type";
    // Here the fine stays a rate: 2 percent is written as 200, with two decimals, and starts on
    // the day after the due date.
    EXPECT_EQ(campo(l[7], 66, 24), QStringLiteral("2") + QStringLiteral("11032025") + num(200, 15));
    // The batch counts its own header and trailer but not those of the file: 10 - 2 = 8. The file
    // trailer below counts all ten.
    EXPECT_EQ(l[8], registro(240, {{1, "10400015"}, {18, num(8, 6) + zeros(23)}, {70, zeros(23)}}));
    EXPECT_EQ(l[9], registro(240, {{1, "10499999"}, {18, "000001" + num(10, 6)}}));
    // Writing twice must give the same bytes, so a run may leave behind no counter, total or
    // altered title.
    EXPECT_EQ(r.remessa(), primeira);

    // The 15-digit electronic number does not fit eleven places: refused, not cut.
    Sicob e;
    e.b.Cedente().Convenio = QStringLiteral("870123");
    e.b.Cedente().TipoCarteira = TZUDaTipoCarteira::tctEletronica;
    e.titulo("SR", "123456789012345");
    // The message opens with the title's place in the list, counted from 1, so that the user can
    // find it.
    EXPECT_TRUE(mensagemDe([&] { e.remessa(); }).startsWith(QStringLiteral("Título 1")));
}

// The seven-digit agreement makes the details begin with 7; the six-digit one in the loop further
// down makes them begin with 1. Title one has neither discount nor protest date, title two has
// both a discount and a protest date.
TEST(CaixaSicob, Remessa400)
{
    Sicob r(TZUDaLayoutRemessa::c400);
    r.b.Cedente().Convenio = QStringLiteral("7654321");
    TZUDaTitulo& um = r.titulo();
    um.Instrucao1 = QStringLiteral("02");
    TZUDaTitulo& dois = r.titulo("DE", "4567");
    dois.setDataProtesto(QDate(2025, 3, 15));
    dois.Instrucao1 = QStringLiteral("01");
    dois.ValorDesconto = Decimal(5);
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    dois.Mensagem = QStringList{QStringLiteral("pague em dia")};

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 4);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400);
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6));
    }
    EXPECT_EQ(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, "4321870000543215"}, {47, "LOJA EXEMPLO"},
                                   {77, "104" + txt("C ECON FEDERAL", 15) + "010325"}, {390, "00007000001"}}));
    // The own number at column 63 is zeros, as wallet CS does not send it. Instruction 02 appears
    // as 07 at column 157; that change belongs to the record only, and the next check holds the
    // title to its 02.
    EXPECT_EQ(l[1], registro(400, {{1, "702" "11222333000181" "4321870000543215"}, {36, "00"}, {63, "0000000000"},
                                   {107, "1101NF1"}, {121, "100325" + num(15000, 13) + "10400000" "01N010325" "0700" + zeros(13)
                                                             + "000000" + zeros(39)},
                                   {219, "01" "00098765432100" "JOSE DA SILVA"}, {275, "RUA A, 10"}, {315, "CENTRO"},
                                   {327, "80010200CURITIBA"}, {350, "PR000000" + zeros(10)}, {390, "00001000002"}}));
    EXPECT_EQ(um.Instrucao1, QStringLiteral("02")) << "the title is not changed";
    // The sum for 9000004567 is 242, remainder 0, so the eleven columns read 90000045670.
    EXPECT_EQ(campo(l[2], 63, 11), QStringLiteral("9000004567") + resto(QStringLiteral("9000004567")));
    EXPECT_EQ(campo(l[2], 77, 32), txt("PAGUE EM DIA", 30) + QStringLiteral("41"));
    EXPECT_EQ(campo(l[2], 157, 4), QStringLiteral("0100"));
    // A discount of 5 without a date puts 777777 in the date columns, where title one, without a
    // discount, has zeros.
    EXPECT_EQ(campo(l[2], 174, 6), QStringLiteral("777777"));
    // Unlike the 240 form, this one carries the fine as money: 2 percent of 150.00 is 3.00,
    // written as 300.
    EXPECT_EQ(campo(l[2], 358, 10), num(300, 10));
    // Five days lie between the due date, 10 March, and the protest on 15 March.
    EXPECT_EQ(campo(l[2], 392, 2), QStringLiteral("05"));
    EXPECT_EQ(l[3], registro(400, {{1, "9"}, {395, "000004"}}));
    EXPECT_EQ(r.remessa(), primeira);

    struct Caso {
        const char* carteira;
        TZUDaResponEmissao emissao;
        bool numero;
    };
    // For CR the own number is sent under tbCliEmite and left as zeros under tbBancoEmite. SR
    // sends it even under tbBancoEmite, and CS leaves it out even under tbCliEmite.
    const Caso casos[] = {{"CR", TZUDaResponEmissao::tbCliEmite, true}, {"CR", TZUDaResponEmissao::tbBancoEmite, false},
                          {"SR", TZUDaResponEmissao::tbBancoEmite, true}, {"CS", TZUDaResponEmissao::tbCliEmite, false}};
    for (const Caso& c : casos) {
        Sicob x(TZUDaLayoutRemessa::c400);
        x.b.Cedente().ResponEmissao = c.emissao;
        x.b.Cedente().Convenio = QStringLiteral("765432");
        x.titulo(c.carteira);
        const QStringList lx = x.linhas();
        EXPECT_EQ(campo(lx[1], 1, 1), QStringLiteral("1"));
        EXPECT_EQ(campo(lx[1], 63, 10) == QString(10, QLatin1Char('0')), !c.numero) << c.carteira;
    }
}

// A T segment opens a title and the U behind it adds amounts and dates to that title. t2 and t3
// have no U and still count, so eight lines give three titles.
TEST(CaixaSicob, Retorno240)
{
    const QString header = registro(240, {{1, "10400000"}, {18, "211222333000181"}, {53, "043210" + num(54321, 12) + "5"},
                                          {73, txt("LOJA EXEMPLO", 30)}, {143, "205032025093015000012030"}});
    const QString lote = registro(240, {{1, "10400011T0100020 2011222333000181"}, {200, "06032025"}});
    const QString t1 = registro(240, {{1, "1040001300001T 06"}, {47, "0000004567"}, {59, "NF1"}, {74, "10032025"},
                                      {82, num(15000, 15)}, {106, txt("S-1", 25)}, {199, num(180, 15) + "00"}});
    // Agrees with t1: 150.00 at column 78 less 148.20 at column 93 is the 1.80 that t1 carries at
    // column 199. Column 138 starts two dates, the occurrence and then the credit.
    const QString u1 = registro(240, {{1, "1040001300002U 06"}, {18, zeros(60)}, {78, num(15000, 15)}, {93, num(14820, 15)},
                                      {108, zeros(30)}, {138, "0503202506032025"}});
    const QString t2 = registro(240, {{1, "1040001300003T 03"}, {47, "0000004568"}, {74, "10032025"}, {82, num(50, 15)},
                                      {214, "08"}});
    const QString t3 = registro(240, {{1, "1040001300004T 03"}, {47, "0000004569"}, {74, "10032025"}, {82, num(50, 15)}});
    const QStringList linhas{header, lote, t1, u1, t2, t3, registro(240, {{1, "10400015"}}), registro(240, {{1, "10499999"}})};

    Sicob r;
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    EXPECT_EQ(r.b.DataCreditoLanc, QDate(2025, 3, 6));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 3);
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(pago.SeuNumero, QStringLiteral("S-1"));
    // The document number keeps its eleven columns with their trailing blanks, while the own
    // reference above loses the blanks of its 25.
    EXPECT_EQ(pago.NumeroDocumento, txt("NF1", 11));
    EXPECT_EQ(pago.NossoNumero, QStringLiteral("0000004567"));
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_TRUE(pago.MotivoRejeicaoComando.isEmpty()) << "\"00\" adds nothing";
    EXPECT_EQ(pago.ValorPago, Decimal(150));
    EXPECT_EQ(pago.ValorRecebido, Decimal::parse(u"148.2"));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 6));
    EXPECT_EQ(r.b.ListadeBoletos().Objects(1).MotivoRejeicaoComando, QStringList{QStringLiteral("08")});
    EXPECT_EQ(r.b.ListadeBoletos().Objects(1).DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("08-Nosso número inválido.")});
    EXPECT_TRUE(r.b.ListadeBoletos().Objects(2).MotivoRejeicaoComando.isEmpty()) << "a blank reason is none";

    // Another bank's file with the return mark is still not this bank's.
    QStringList outro = linhas;
    // Only the bank number changes. The layout is called directly, so the refusal is its own.
    outro[0].replace(0, 3, QStringLiteral("237"));
    Sicob x;
    EXPECT_EQ(mensagemDe([&] { x.layout().LerRetorno240(outro); }), QStringLiteral(" não é um arquivo de retorno do Caixa Economica Federal"));

    QStringList ruim = linhas;
    ruim[4].replace(213, 2, QStringLiteral("0X"));
    Sicob q;
    const QString m = mensagemDe([&] { q.ler(ruim); });
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 5"))) << m.toStdString();
    EXPECT_EQ(q.b.ListadeBoletos().Count(), 0);
}

// Details of type 1 and of type 7 both become titles; header and trailer do not.
TEST(CaixaSicob, Retorno400)
{
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, "43210000543215"}, {47, txt("LOJA EXEMPLO", 30)},
                                          {77, "104" + txt("C ECON FEDERAL", 15) + "0503250000012"}, {150, "1234567"}});
    const QString d1 = registro(400, {{1, "1"}, {39, txt("S-1", 25)}, {63, "00000045673"}, {87, "05"}, {107, "1102050325NF1"},
                                      {147, "100325" + num(15000, 13)}, {176, "000000" + num(180, 7)}, {254, num(14820, 13)},
                                      {294, "060325"}});
    // XX is no valid reason, yet this line passes because occurrence 01 does not read those
    // columns. The 0X put into d1 further down, under occurrence 02, stops the file.
    const QString d2 = registro(400, {{1, "7"}, {63, "00000045680"}, {87, "XX"}, {107, "1101"}, {147, "100325"}, {153, num(50, 13)}});
    const QStringList linhas{header, d1, d2, registro(400, {{1, "9"}})};

    Sicob r(TZUDaLayoutRemessa::c400);
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& baixado = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(baixado.OcorrenciaOriginal.Tipo, O::toRetornoBaixado);
    EXPECT_EQ(baixado.MotivoRejeicaoComando, QStringList{QStringLiteral("05")});
    EXPECT_EQ(baixado.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("05-Compensação Convencional.")});
    // Columns 63 to 72 hold the number and 73 its digit, which is dropped unless
    // LerNossoNumeroCompleto is set. The 3 seen then is the file's own character, not a computed
    // one: resto of these ten digits is 5.
    EXPECT_EQ(baixado.NossoNumero, QStringLiteral("0000004567"));
    EXPECT_EQ(baixado.Carteira, QStringLiteral("11"));
    EXPECT_EQ(baixado.ValorDespesaCobranca, Decimal::parse(u"1.8"));
    EXPECT_EQ(baixado.DataCredito, QDate(2025, 3, 6)) << "read where it is tested";
    EXPECT_TRUE(r.b.ListadeBoletos().Objects(1).MotivoRejeicaoComando.isEmpty()) << "occurrence 01 has no reason";
    EXPECT_EQ(r.b.Cedente().CodigoCedente, QStringLiteral("87000054321")) << "the beneficiary changes only when asked";
    EXPECT_EQ(r.b.Banco().BancoClass().TamanhoMaximoNossoNum, 0);

    Sicob completo(TZUDaLayoutRemessa::c400);
    completo.b.LerNossoNumeroCompleto = true;
    completo.ler(linhas);
    EXPECT_EQ(completo.b.ListadeBoletos().Objects(0).NossoNumero, QStringLiteral("00000045673"));

    Sicob le(TZUDaLayoutRemessa::c400);
    le.b.LeCedenteRetorno = true;
    le.ler(linhas);
    // The code comes from column 150 of the header, not from the agency and code block at column
    // 27.
    EXPECT_EQ(le.b.Cedente().CodigoCedente, QStringLiteral("1234567"));

    QStringList ruim = linhas;
    ruim[1].replace(86, 2, QStringLiteral("0X"));
    Sicob q(TZUDaLayoutRemessa::c400);
    const QString m = mensagemDe([&] { q.ler(ruim); });
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 2"))) << m.toStdString();
    EXPECT_EQ(q.b.ListadeBoletos().Count(), 0);
}
