/*
 * Checks the bank 104 boleto layout against expected values written out by hand: check digits,
 * barcode and typed line, the code tables, and the 240- and 400-column files in both directions.
 * Each test builds its own fixture with a ready beneficiary, adds titles and changes only the
 * fields its case is about. It then writes a remittance and compares whole records or single
 * fields, or feeds return lines in and inspects the titles read. Record positions are counted from
 * 1, as in bank layouts, while indexes into line lists and strings start at 0. No fixture is
 * shared between tests, so they can run in any order.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/banks/TZUDaBancoCaixa.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

using O = TZUDaTipoOcorrencia;

// Weights 9 down to 2 from the right; the remainder itself is the digit, 10 giving 0.
QString resto(const QString& digitos)
{
    // An independent calculation, so the digits are not checked against the code under test. For
    // "14000000000000987" the right end gives 7*9 + 8*8 + 9*7 = 190, the zeros add nothing, the 4
    // meets weight 2 and the leading 1 meets weight 9: 190 + 8 + 9 = 207.
    int soma = 0;
    int peso = 9;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += (digitos.at(i).unicode() - '0') * peso;
        // After 2 the weights wrap back to 9, so a 17-digit number goes through the eight weights
        // twice and its first digit gets 9 again.
        peso = peso == 2 ? 9 : peso - 1;
    }
    // 207 % 11 is 9, which is used as it stands and not subtracted from 11. A remainder of 10
    // would take two characters and shift what follows, hence the 0.
    const int r = soma % 11;
    return QString::number(r == 10 ? 0 : r);
}

// Fixture for one component set to this bank and one file layout. The constructor fills the
// beneficiary that the literals below depend on: agency 1234, code 654321 and a CNPJ typed with
// punctuation, which the records are expected to hold as bare digits. Changing a value here means
// changing those literals too.
struct Caixa : Componente {
    explicit Caixa(TZUDaLayoutRemessa layout = TZUDaLayoutRemessa::c240) : Componente(TZUDaTipoCobranca::cobCaixaEconomica, layout)
    {
        TZUDaCedente& c = b.Cedente();
        c.Nome = QStringLiteral("LOJA EXEMPLO");
        c.setAgencia(QStringLiteral("1234"));
        // The account 5678-9 appears in none of the full records expected below; they identify the
        // beneficiary by agency and code.
        c.setConta(QStringLiteral("5678"));
        c.ContaDigito = QStringLiteral("9");
        c.CodigoCedente = QStringLiteral("654321");
        c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    }
    // Adds a complete title to the component's list and returns a reference into that list, so a
    // test can alter it in place before writing the file. The defaults are the baseline of the
    // expected records: 150.00, issued on 1 March 2025 and due on 10 March 2025. They include no
    // interest, fine, discount, protest or message.
    TZUDaTitulo& titulo(const char* nossoNumero = "987")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.Carteira = QStringLiteral("RG");
        t.CarteiraEnvio = TZUDaCarteiraEnvio::tceCedente;
        t.NossoNumero = QString::fromLatin1(nossoNumero);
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
    // These three hide base members of the same name, so the calls must be qualified with
    // Componente::. File number 7 is fixed here and shows up in the expected headers.
    QByteArray remessa() { return Componente::remessa(7, QStringLiteral("caixa.rem")); }
    QStringList linhas() { return Componente::linhas(7, QStringLiteral("caixa.rem")); }
    TZUDaCaixaEconomica& layout() { return Componente::layout<TZUDaCaixaEconomica>(); }
};

} // namespace

// Covers the path from wallet and sender to the printed number, the free field and the barcode,
// then the inputs that must be refused.
TEST(Caixa, ModalidadeDigitosECampoLivre)
{
    struct Caso {
        const char* carteira;
        TZUDaCarteiraEnvio envio;
        const char* comModalidade;
    };
    // The first modality digit follows the wallet (RG 1, SR 2) and the second tells who sends the
    // boleto (beneficiary 4, bank 1). Sending by e-mail through the bank counts as sent by the
    // bank, so it also gives 1.
    const Caso casos[] = {
        {"RG", TZUDaCarteiraEnvio::tceCedente, "14000000000000987"},
        {"RG", TZUDaCarteiraEnvio::tceBancoEmail, "11000000000000987"},
        {"SR", TZUDaCarteiraEnvio::tceCedente, "24000000000000987"},
        {"SR", TZUDaCarteiraEnvio::tceBanco, "21000000000000987"},
    };
    for (const Caso& c : casos) {
        Caixa r;
        TZUDaTitulo& t = r.titulo();
        t.Carteira = QString::fromLatin1(c.carteira);
        t.CarteiraEnvio = c.envio;
        const QString nn = QString::fromLatin1(c.comModalidade);
        EXPECT_EQ(r.layout().NossoNumeroComModalidade(t), nn);
        EXPECT_EQ(r.layout().CalcularDigitoVerificador(t), resto(nn)) << c.comModalidade;
    }

    // The worked example: digit 9 (sum 207), beneficiary digit 9 (sum 119), free-field digit 1 (sum 375).
    Caixa r;
    TZUDaTitulo& t = r.titulo();
    EXPECT_EQ(r.layout().CalcularDigitoVerificador(t), QStringLiteral("9"));
    EXPECT_EQ(r.layout().CalcularDVCedente(t), QStringLiteral("9"));
    EXPECT_EQ(r.layout().MontarCampoNossoNumero(t), QStringLiteral("14000000000000987-9"));
    EXPECT_EQ(r.layout().MontarCampoCodigoCedente(t), QStringLiteral("1234/654321-9"));
    const QString barras = r.layout().MontarCodigoBarras(t);
    // The 25-digit free field reads 654321, its digit 9, then 000, 1, 000, 4, 000000987 and the
    // final digit 1. The 15-digit number is cut into 3, 3 and 9 digits, with the two modality
    // digits 1 and 4 set between the pieces.
    EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("104"), t.Vencimento(), QStringLiteral("15000"),
                                     QStringLiteral("6543219000100040000009871")));
    conferir(barras, r.layout().MontarLinhaDigitavel(barras, t));
    // The due-date factor sits after the bank (3 digits), the currency (1) and the general check
    // digit (1), so it begins at index 5.
    EXPECT_EQ(barras.mid(5, 4), fator(QDate(2025, 3, 10)));

    // Seven-digit codes go into the free field as they are, without a digit.
    Caixa sete;
    // File version 107 and batch version 67 select the seven-digit form. The same code 654321 is
    // then padded to 0654321 and takes the place that code and digit shared, so the free field
    // keeps its 25 digits.
    sete.b.Banco().BancoClass().LayoutVersaoArquivo = 107;
    sete.b.Banco().BancoClass().LayoutVersaoLote = 67;
    TZUDaTitulo& t7 = sete.titulo();
    const QString livre = QStringLiteral("0654321") + QStringLiteral("000100040000009") + QStringLiteral("87");
    const QString barras7 = sete.layout().MontarCodigoBarras(t7);
    EXPECT_EQ(barras7, codigoDeBarras(QStringLiteral("104"), t7.Vencimento(), QStringLiteral("15000"), livre + resto(livre)));
    conferir(barras7, sete.layout().MontarLinhaDigitavel(barras7, t7));

    // Wallets are exact; a code or number that does not fit is refused, never cut.
    const QString erroCarteira = QStringLiteral("Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\"");
    // Lower case is refused as well as an unknown or empty wallet, both when building the barcode
    // and when formatting the number.
    for (const char* carteira : {"CS", "rg", ""}) {
        Caixa x;
        TZUDaTitulo& tx = x.titulo();
        tx.Carteira = QString::fromLatin1(carteira);
        EXPECT_EQ(mensagemDe([&] { (void)x.layout().MontarCodigoBarras(tx); }), erroCarteira) << carteira;
        EXPECT_EQ(mensagemDe([&] { (void)x.layout().MontarCampoNossoNumero(tx); }), erroCarteira) << carteira;
    }
    // Seven digits are too many under the default versions, where the code has six places.
    Caixa longo;
    longo.b.Cedente().CodigoCedente = QStringLiteral("1234567");
    EXPECT_TRUE(mensagemDe([&] { (void)longo.layout().MontarCodigoBarras(longo.titulo()); }).contains(QStringLiteral("Código do beneficiário")));
    // Sixteen digits, one more than the number's 15 places.
    Caixa numero;
    EXPECT_TRUE(mensagemDe([&] { (void)numero.layout().MontarCodigoBarras(numero.titulo("1234567890123456")); })
                    .contains(QStringLiteral("Nosso número")));
    EXPECT_EQ(TZUDaCaixaEconomica::CarteiraDaModalidade(14), QStringLiteral("RG"));
    EXPECT_EQ(TZUDaCaixaEconomica::CarteiraDaModalidade(21), QStringLiteral("SR"));
    EXPECT_EQ(mensagemDe([] { (void)TZUDaCaixaEconomica::CarteiraDaModalidade(31); }),
              QStringLiteral("Código de Modalidade Inválido para Carteira \"RG\" ou \"SR\""));
}

// Compares the 240 and 400 tables side by side, because the same occurrence or reason can have
// another code, or another meaning, in each layout.
TEST(Caixa, CodigosEMotivos)
{
    Caixa c240;
    Caixa c400(TZUDaLayoutRemessa::c400);
    TZUDaCaixaEconomica& a = c240.layout();
    TZUDaCaixaEconomica& b = c400.layout();
    EXPECT_EQ(a.TipoOcorrenciaToCod(O::toRetornoLiquidado), QStringLiteral("06"));
    EXPECT_EQ(b.TipoOcorrenciaToCod(O::toRetornoLiquidado), QStringLiteral("21"));
    EXPECT_EQ(a.TipoOcorrenciaToDescricao(O::toRetornoLiquidado), QStringLiteral("06-Liquidação"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(O::toRetornoLiquidado), QStringLiteral("21-Liquidação"));
    // An occurrence that the layout has no code for gives an empty string, not an error.
    EXPECT_TRUE(a.TipoOcorrenciaToCod(O::toRetornoLiquidadoAposBaixaOuNaoRegistro).isEmpty());
    EXPECT_TRUE(b.TipoOcorrenciaToCod(O::toRetornoTituloDDARecusadoCIP).isEmpty());
    EXPECT_EQ(a.CodOcorrenciaToTipo(17), O::toRetornoLiquidadoAposBaixaOuNaoRegistro);
    // 99 means a refused registration in the 400 layout only; the 240 table does not know it and
    // answers with the "none" type.
    EXPECT_EQ(b.CodOcorrenciaToTipo(99), O::toRetornoRegistroRecusado);
    EXPECT_EQ(a.CodOcorrenciaToTipo(99), O::toTipoOcorrenciaNenhum);
    // Remittance codes do not map one to one. Two types write 31, and reading 31 back gives only
    // the name and address change. Code 48 reads as the minimum-value change, yet that type writes
    // 01, the same code as a plain registration.
    EXPECT_EQ(a.TipoOcorrenciaToCodRemessa(O::toRemessaAlterarPrazoDevolucao), QStringLiteral("31"));
    EXPECT_EQ(a.TipoOcorrenciaToCodRemessa(O::toRemessaAlterarNomeEnderecoSacado), QStringLiteral("31"));
    EXPECT_EQ(a.TipoOcorrenciaToCodRemessa(O::toRemessaAlterarValorMinimo), QStringLiteral("01"));
    EXPECT_EQ(a.TipoOcorrenciaToCodRemessa(O::toRemessaRegistrar), QStringLiteral("01"));
    EXPECT_EQ(a.CodOcorrenciaToTipoRemessa(31), O::toRemessaAlterarNomeEnderecoSacado);
    EXPECT_EQ(a.CodOcorrenciaToTipoRemessa(48), O::toRemessaAlterarValorMinimo);
    EXPECT_EQ(TZUDaCaixaEconomica::CodigoLiquidacao_Descricao(3), QStringLiteral("Agências CAIXA"));
    EXPECT_TRUE(TZUDaCaixaEconomica::CodigoLiquidacao_Descricao(15).isEmpty());

    // One lookup: the layout to ask, the occurrence, the reason number and the expected text. The
    // pointer does not own the layout, which belongs to the two fixtures above.
    struct Motivo {
        TZUDaCaixaEconomica* l;
        O tipo;
        int cod;
        const char* texto;
    };
    // The text depends on layout, occurrence and number together. Some occurrences answer an
    // unlisted number with the number and "Outros Motivos", with spaces around the hyphen, while
    // others return an empty text. Reason 25 in the 400 layout comes without its number in front,
    // so callers cannot count on a prefix.
    const Motivo motivos[] = {
        {&a, O::toRetornoLiquidado, 5, "05-Compensação Convencional"},
        {&b, O::toRetornoLiquidado, 5, "05 - Outros Motivos"},
        {&a, O::toRetornoRegistroRecusado, 80, "80-Versão do Lay out do arquivo inválido"},
        {&b, O::toRetornoRegistroRecusado, 80, ""},
        {&b, O::toRetornoRegistroRecusado, 25, "Dígito do Nosso Número não confere"},
        {&a, O::toRetornoDebitoTarifas, 15, "15-Banco de Sacados"},
        {&a, O::toRetornoDebitoTarifas, 22, "22 - Outros Motivos"},
        {&b, O::toRetornoTarifaDeManutencaoDeTitulosVencidos, 13, ""},
        {&a, O::toRetornoEncaminhadoACartorio, 1, ""},
    };
    for (const Motivo& m : motivos)
        EXPECT_EQ(m.l->CodMotivoRejeicaoToDescricao(m.tipo, m.cod), QString::fromUtf8(m.texto)) << m.cod;
    // Reason 60 is a text of three lines, so it must hold exactly two line breaks.
    EXPECT_EQ(a.CodMotivoRejeicaoToDescricao(O::toRetornoRegistroRecusado, 60).count(QStringLiteral("\r\n")), 2);
    EXPECT_EQ(a.GetLocalPagamento(), QStringLiteral("Preferencialmente nas Casas Lotéricas até o valor limite"));
}

// Writes three titles in one file: a plain one, one with nearly all the extras, and one with only
// a write-off date and its own reference. Full records pin down the plain case, and the others are
// checked only in the fields where they differ.
TEST(Caixa, Remessa240)
{
    Caixa r;
    r.titulo();
    // This reference is read again at the end, after a third title has been added, so the list
    // must not move its titles when it grows.
    TZUDaTitulo& dois = r.titulo("988");
    dois.setValorDocumento(Decimal::parse(u"0.50"));
    dois.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.33");
    dois.DataMoraJuros = QDate(2025, 3, 11);
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    dois.setDiasDeProtesto(5);
    dois.Mensagem = QStringList{QStringLiteral("pague em dia")};
    dois.Sacado.Pessoa = TZUDaPessoa::pJuridica;
    dois.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("AVALISTA SA");
    dois.Sacado.SacadoAvalista.Pessoa = TZUDaPessoa::pJuridica;
    dois.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("11.444.777/0001-61");
    TZUDaTitulo& tres = r.titulo("989");
    tres.setValorDocumento(Decimal(100));
    tres.DataBaixa = QDate(2025, 4, 9);
    tres.SeuNumero = QStringLiteral("S-3");

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    // File header, batch header, ten segment lines, batch trailer and file trailer make 14.
    ASSERT_EQ(l.size(), 14);
    for (const QString& x : l)
        EXPECT_EQ(x.size(), 240);
    // P, Q and R for each title, plus an S for the second, the one that carries a message. The
    // five-digit sequence at position 9 runs on through the batch and does not restart with a
    // title.
    const char* segmentos = "PQRPQRSPQR";
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(campo(l[2 + i], 1, 14), QStringLiteral("10400013") + num(i + 1, 5) + QLatin1Char(segmentos[i]));
    // The header carries a literal date and time, 1 March 2025 at 09:30:15, so the fixture has to
    // supply that moment and not the system clock. File number 7 and layout version 050 follow it.
    EXPECT_EQ(l[0], registro(240, {{1, "10400000"}, {18, "211222333000181"}, {33, zeros(20)}, {53, "0123406543210"},
                                   {66, zeros(7)}, {73, "LOJA EXEMPLO"}, {103, "CAIXA ECONOMICA FEDERAL"},
                                   {143, "101032025093015000007050" + zeros(5)}, {192, "REMESSA-PRODUCAO"}}));
    EXPECT_EQ(l[1], registro(240, {{1, "10400011R0100030 2011222333000181" "6543210" + zeros(13) + "012340654321" + zeros(8)},
                                   {74, "LOJA EXEMPLO"}, {184, "00000007" "01032025" + zeros(8)}}));
    // At 221 the plain title has protest code 3 with 00 days, then write-off code 1 with 000 days.
    // The titles below change these same seven positions.
    EXPECT_EQ(l[2], registro(240, {{1, "1040001300001P 010123406543210" + zeros(10) + "14" + num(987, 15) + "11220"},
                                   {63, "NF1"}, {78, "10032025" + num(15000, 15) + zeros(6) + "02N010320253" + zeros(8 + 15)
                                                     + "0" + zeros(8 + 15 + 15 + 15)},
                                   {196, "NF1"}, {221, "3001000" "09" + zeros(10)}}));
    EXPECT_EQ(l[3], registro(240, {{1, "1040001300002Q 011000098765432100JOSE DA SILVA"}, {74, "RUA A 10"},
                                   {114, "CENTRO"}, {129, "80010200CURITIBA"}, {152, "PR0" + zeros(15)}}));
    EXPECT_EQ(l[4], registro(240, {{1, "1040001300003R 01" + zeros(48) + "0" + zeros(23)}}));
    // The second title: interest, fine without a date, protest after five days, a guarantor and one message.
    EXPECT_EQ(campo(l[5], 118, 24), QStringLiteral("1") + QStringLiteral("11032025") + num(33, 15));
    // Five days of protest turn the code into 1 with 05 days, and the write-off code into 2.
    EXPECT_EQ(campo(l[5], 221, 7), QStringLiteral("1052000"));
    EXPECT_EQ(campo(l[6], 18, 1), QStringLiteral("2"));
    EXPECT_EQ(campo(l[6], 154, 56), QStringLiteral("2011444777000161") + txt("AVALISTA SA", 40));
    // The fine is written as a percentage with two decimals, so 2% becomes 200. The 400 layout
    // below writes an amount of money instead.
    EXPECT_EQ(campo(l[7], 66, 24), QStringLiteral("2") + QStringLiteral("11032025") + num(200, 15));
    EXPECT_EQ(campo(l[7], 100, 80), txt("pague em dia", 80));
    // The single message already went into segment R, so the S line stays blank after its type at
    // position 18.
    EXPECT_EQ(l[8], registro(240, {{1, "1040001300007S 013"}}));
    // The write-off date of 9 April is 30 days after the due date of 10 March, hence 030 at the
    // end.
    EXPECT_EQ(campo(l[9], 196, 32), txt("S-3", 25) + QStringLiteral("3001030"));
    // Twelve records are the ten segments plus the batch header and trailer. The three titles add
    // up to 150.00 + 0.50 + 100.00 = 250.50, written in cents as 25050.
    EXPECT_EQ(l[12], registro(240, {{1, "10400015"}, {18, num(12, 6) + num(3, 6) + num(25050, 17) + zeros(46)}}));
    EXPECT_EQ(l[13], registro(240, {{1, "10499999"}, {18, "000001" + num(14, 6)}}));
    // Writing again from the same component must give identical bytes, and the messages must still
    // be in the title: generating a file may neither keep counters nor use up its input.
    EXPECT_EQ(r.remessa(), primeira) << "counters start again with each file";
    EXPECT_EQ(dois.Mensagem, QStringList{QStringLiteral("pague em dia")});

    // Seven-digit codes, the test literal and the reserved positions of other versions.
    Caixa sete;
    sete.b.Homologacao = true;
    sete.b.Banco().BancoClass().LayoutVersaoArquivo = 107;
    sete.b.Banco().BancoClass().LayoutVersaoLote = 67;
    sete.b.Cedente().CodigoCedente = QStringLiteral("7654321");
    sete.titulo();
    const QStringList s = sete.linhas();
    EXPECT_EQ(campo(s[0], 59, 7), QStringLiteral("7654321"));
    EXPECT_EQ(campo(s[0], 164, 3), QStringLiteral("107"));
    EXPECT_EQ(campo(s[0], 192, 20), txt("REMESSA-TESTE", 20));
    EXPECT_EQ(campo(s[1], 34, 7) + campo(s[1], 60, 6), QStringLiteral("7654321000000"));
    EXPECT_EQ(campo(s[2], 24, 7), QStringLiteral("7654321"));
    // With the default versions these three positions of segment Q are blank; with 107 and 67 they
    // hold zeros.
    EXPECT_EQ(campo(s[3], 210, 3), QStringLiteral("000"));

    // What does not fit is refused with the title and the field.
    struct Recusa {
        const char* nome;
        std::function<void(Caixa&, TZUDaTitulo&)> muda;
        const char* campo;
        const char* inicio;
    };
    // Protest has two digits and write-off three, so 120 and 1000 days are the overflow cases. A
    // cut value would send the bank a wrong but valid-looking term, so the whole file is refused
    // with a message that names the field.
    const Recusa recusas[] = {
        {"120 protest days", [](Caixa&, TZUDaTitulo& t) { t.setDiasDeProtesto(120); }, "DiasProtesto", "Título 1"},
        {"write-off after 1000 days", [](Caixa&, TZUDaTitulo& t) { t.DataBaixa = t.Vencimento().addDays(1000); }, "DiasBaixa", "Título 1"},
        {"eight-digit code", [](Caixa& c, TZUDaTitulo&) { c.b.Cedente().CodigoCedente = QStringLiteral("12345678"); },
         "Código do beneficiário \"12345678\" não cabe em 6 posições", ""},
        {"wallet", [](Caixa&, TZUDaTitulo& t) { t.Carteira = QStringLiteral("CS"); }, "Carteira Inválida.", "Título 1"},
    };
    for (const Recusa& x : recusas) {
        Caixa c;
        x.muda(c, c.titulo());
        const QString m = mensagemDe([&] { c.remessa(); });
        EXPECT_TRUE(m.startsWith(QString::fromUtf8(x.inicio)) && m.contains(QString::fromUtf8(x.campo))) << x.nome << ": " << m.toStdString();
    }
}

// The same kind of titles in 400 columns, where a title takes one record plus a second one for its
// messages.
TEST(Caixa, Remessa400)
{
    Caixa r(TZUDaLayoutRemessa::c400);
    r.b.Cedente().Nome = QStringLiteral("Padaria Pão Doce");
    TZUDaTitulo& um = r.titulo();
    um.Mensagem = QStringList{QStringLiteral("linha um"), QStringLiteral("linha dois")};
    // The title asks for instruction 05, but the record is expected to carry 02 at position 157,
    // or 01 for the title with a protest date. The instruction is worked out for the record, and
    // the title must keep its own value.
    um.Instrucao1 = QStringLiteral("05");
    TZUDaTitulo& dois = r.titulo("988");
    dois.CarteiraEnvio = TZUDaCarteiraEnvio::tceBanco;
    dois.ValorDesconto = Decimal(5);
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    dois.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.05");
    dois.DataMoraJuros = QDate(2025, 3, 11);
    dois.setDataProtesto(QDate(2025, 3, 20));

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    // Header, detail and message records of the first title, detail of the second, trailer.
    // Without messages the second title gets no message record.
    ASSERT_EQ(l.size(), 5);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << "line " << i + 1;
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6));
    }
    // Capitals are applied to plain letters only: "Pão" becomes "PãO", with the accented letter
    // left as it was.
    EXPECT_EQ(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, "1234654321"}, {47, QStringLiteral("PADARIA PãO DOCE")},
                                   {77, "104C ECON FEDERAL"}, {95, "010325"}, {390, "00007000001"}}));
    // The street is joined to its number with a comma here, "RUA A, 10", while the 240 file writes
    // "RUA A 10".
    EXPECT_EQ(l[1], registro(400, {{1, "10211222333000181" "1234654321" "2000"}, {57, "14" + num(987, 15)},
                                   {77, "5000000" "0"}, {107, "0101NF1"}, {121, "100325" + num(15000, 13) + "10400000" "01N010325"
                                                                               + "0200" + zeros(13) + "000000" + zeros(39)},
                                   {219, "0100098765432100JOSE DA SILVA"}, {275, "RUA A, 10"}, {315, "CENTRO"},
                                   {327, "80010200CURITIBA"}, {350, "PR000000" + zeros(10)}, {390, "00991000002"}}));
    EXPECT_EQ(um.Instrucao1, QStringLiteral("05")) << "the title is not changed";
    EXPECT_EQ(l[2], registro(400, {{1, "20211222333000181" "1234654321"}, {57, "14" + num(987, 15)}, {107, "0101"},
                                   {140, "104LINHA UM"}, {183, "LINHA DOIS"}, {395, "000003"}}));
    // Messages take 40 positions each from 143, so the four places after the second one must stay
    // blank.
    EXPECT_EQ(campo(l[2], 223, 160), brancos(160));
    // Registered and distributed by the bank: the bank numbers it.
    EXPECT_EQ(campo(l[3], 57, 17), QStringLiteral("11") + zeros(15));
    EXPECT_EQ(campo(l[3], 77, 8), QStringLiteral("1110325") + QStringLiteral("1"));
    // A protest date changes the instruction from 02 to 01. The days at 392 are counted from the
    // due date: 20 March minus 10 March gives 10.
    EXPECT_EQ(campo(l[3], 157, 4), QStringLiteral("0100"));
    EXPECT_EQ(campo(l[3], 161, 32), num(5, 13) + QStringLiteral("777777") + num(500, 13));
    // The 2% fine becomes money, 2% of 150.00 = 3.00, written as 300 in ten digits and dated 11
    // March.
    EXPECT_EQ(campo(l[3], 352, 16), QStringLiteral("110325") + QStringLiteral("0000000300"));
    EXPECT_EQ(campo(l[3], 392, 2), QStringLiteral("10"));
    EXPECT_EQ(l[4], registro(400, {{1, "9"}, {395, "000005"}}));
    EXPECT_EQ(r.remessa(), primeira);

    Caixa sete(TZUDaLayoutRemessa::c400);
    sete.b.Banco().BancoClass().LayoutVersaoArquivo = 107;
    sete.b.Banco().BancoClass().LayoutVersaoLote = 67;
    sete.b.Cedente().CodigoCedente = QStringLiteral("7654321");
    sete.titulo();
    const QStringList s = sete.linhas();
    EXPECT_EQ(campo(s[0], 31, 7) + campo(s[0], 101, 3), QStringLiteral("7654321007"));
    // A seven-digit code leaves no room for the agency, so the ten positions that held 1234654321
    // hold the code alone, padded with zeros.
    EXPECT_EQ(campo(s[1], 18, 10), QStringLiteral("0007654321"));

    Caixa dias(TZUDaLayoutRemessa::c400);
    // Protest days have two positions in this layout as well.
    dias.titulo().setDiasDeProtesto(120);
    EXPECT_TRUE(mensagemDe([&] { dias.remessa(); }).contains(QStringLiteral("Dias"))) << "120 days are not written as 12";
}

// Reads a small return file with one paid and one refused title, then the checks on its owner,
// then damaged copies of the same lines.
TEST(Caixa, Retorno240)
{
    const QString header = registro(240, {{1, "10400000"}, {18, "211222333000181"}, {53, "01234065432" "1"},
                                          {73, txt("LOJA EXEMPLO", 30)}, {143, "205032025093015000012050"}});
    const QString lote = registro(240, {{1, "10400011T01  030 2011222333000181"}, {192, "0503202506032025"}});
    // A U segment completes the title opened by the T before it. This one has none, and its 999.99
    // must not end up in a title or stop the reading.
    const QString uAntes = registro(240, {{1, "1040001300001U 06"}, {78, num(99999, 15)}});
    const QString t1 = registro(240, {{1, "1040001300002T 06"}, {40, "14" + num(987, 15)}, {59, "NF1"}, {74, "10032025"},
                                      {82, num(15000, 15) + "237" "12345"}, {106, txt("S-1", 25)}, {133, "1"},
                                      {134, "000098765432100"}, {149, txt("JOSE DA SILVA", 40)}, {199, num(180, 15) + "0301"}});
    // The paid amount of 150.00 is at 78 and the credited amount of 148.20 at 93, which is the
    // 150.00 less the 1.80 fee in the T line.
    const QString u1 = registro(240, {{1, "1040001300003U 06"}, {18, zeros(60)}, {78, num(15000, 15)}, {93, num(14820, 15)},
                                      {108, zeros(30)}, {138, "0503202506032025"}});
    // The receiving bank is 000 here, to exercise the fallback checked further down.
    const QString t2 = registro(240, {{1, "1040001300004T 02"}, {40, "21" + num(988, 15)}, {74, "10032025"},
                                      {82, num(50, 15) + "000"}, {214, "08"}});
    const QString w2 = registro(240, {{1, "1040001300005W 03"}, {29, "09"}});
    const QStringList linhas{header, lote, uAntes, t1, u1, t2, w2, registro(240, {{1, "10400015"}}),
                             registro(240, {{1, "10499999"}})};

    Caixa r;
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    EXPECT_EQ(r.b.DataCreditoLanc, QDate(2025, 3, 6));
    EXPECT_EQ(r.b.Cedente().CodigoCedente, QStringLiteral("654321"));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2) << "the U line before any T is skipped";
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(pago.Carteira, QStringLiteral("RG"));
    EXPECT_EQ(pago.NossoNumero, num(987, 15));
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(pago.SeuNumero, QStringLiteral("S-1"));
    EXPECT_EQ(pago.CodigoLiquidacao, QStringLiteral("03"));
    EXPECT_EQ(pago.CodigoLiquidacaoDescricao, QStringLiteral("Agências CAIXA"));
    EXPECT_EQ(pago.Liquidacao.FormaPagto, QStringLiteral("Dinheiro"));
    EXPECT_EQ(pago.Liquidacao.Banco, 237);
    EXPECT_EQ(pago.Liquidacao.Agencia, QStringLiteral("12345"));
    EXPECT_EQ(pago.Sacado.Pessoa, TZUDaPessoa::pFisica);
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(pago.ValorDocumento(), Decimal(150));
    // The received value is the credited amount, not the 150.00 that the payer handed over.
    EXPECT_EQ(pago.ValorRecebido, Decimal::parse(u"148.2"));
    EXPECT_EQ(pago.ValorDespesaCobranca, Decimal::parse(u"1.8"));
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 3, 5));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 6));
    const TZUDaTitulo& recusado = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(recusado.Carteira, QStringLiteral("SR"));
    // A zero bank code in the line is replaced by the bank's own number, 104.
    EXPECT_EQ(recusado.Liquidacao.Banco, 104);
    // Reasons are collected in file order from the T line and then from the W line. The T reason
    // 08 is kept as "8" and the W reason 09 keeps its zero, though both descriptions show two
    // digits.
    EXPECT_EQ(recusado.MotivoRejeicaoComando, (QStringList{QStringLiteral("8"), QStringLiteral("09")}));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("08-Nosso Número Inválido"), QStringLiteral("09-Nosso Número Duplicado")}));

    // Another beneficiary's file is refused; with LeCedenteRetorno it becomes ours.
    Caixa outro;
    outro.b.Cedente().CodigoCedente = QStringLiteral("111111");
    EXPECT_TRUE(mensagemDe([&] { outro.ler(linhas); }).contains(QStringLiteral("não correspondem")));
    Caixa le;
    // With this flag the code and agency digit are taken from the file header instead of being
    // compared with it.
    le.b.LeCedenteRetorno = true;
    le.b.Cedente().CodigoCedente = QStringLiteral("111111");
    le.ler(linhas);
    EXPECT_EQ(le.b.Cedente().CodigoCedente, QStringLiteral("654321"));
    EXPECT_EQ(le.b.Cedente().AgenciaDigito, QStringLiteral("0"));

    // Broken lines are named by number and nothing is read.
    struct Quebra {
        const char* nome;
        int linha;
        int pos;
        const char* texto;
    };
    // The first amount ends in the letter O instead of a zero. In the last case 3202 replaces the
    // day and month, making 32 February.
    const Quebra quebras[] = {
        {"unreadable amount", 3, 82, "00000000001500O"},
        {"blank occurrence", 3, 16, "  "},
        {"modality of no wallet", 3, 40, "31"},
        {"reason that is no number", 6, 29, "X9"},
        {"unreadable date", 4, 138, "3202"},
    };
    for (const Quebra& q : quebras) {
        QStringList ruim = linhas;
        // Overwrites exactly as many characters as the new text has, so the record keeps its 240
        // columns and only the content is wrong.
        ruim[q.linha].replace(q.pos - 1, int(qstrlen(q.texto)), QString::fromLatin1(q.texto));
        Caixa x;
        // A title that was there before the failed read must be the only one left, even when the
        // bad line comes after a title that was already complete. Reading is all or nothing.
        x.titulo();
        const QString m = mensagemDe([&] { x.ler(ruim); });
        // Messages count lines from 1, the table from 0.
        EXPECT_TRUE(m.contains(QStringLiteral("Linha %1").arg(q.linha + 1))) << q.nome << ": " << m.toStdString();
        EXPECT_EQ(x.b.ListadeBoletos().Count(), 1) << q.nome;
        EXPECT_EQ(x.b.ListadeBoletos().Objects(0).NossoNumero, QStringLiteral("987")) << q.nome;
    }
}

// The 400-column counterpart, where one record holds a whole title, so occurrence, amounts and
// dates all come from the same line.
TEST(Caixa, Retorno400)
{
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234654321"}, {47, txt("LOJA EXEMPLO", 30)},
                                          {77, "104C ECON FEDERAL"}, {95, "050325"}, {390, "00012000001"}});
    const QString d1 = registro(400, {{1, "10211222333000181"}, {32, txt("S-1", 25) + "14" + num(987, 15)},
                                      {109, "21050325NF1"}, {147, "100325" + num(15000, 13)}, {176, num(180, 13)},
                                      {254, num(14820, 13)}, {294, "060325"}, {395, "000002"}});
    const QString msg = registro(400, {{1, "2"}, {395, "000003"}});
    // Record type 7 is read as a title just like type 1, while type 2 is skipped. Its reason 25
    // stands at position 80.
    const QString d2 = registro(400, {{1, "7"}, {57, "24" + num(988, 15)}, {80, "25"}, {109, "99"}, {147, "100325"},
                                      {153, num(50, 13)}, {395, "000004"}});
    const QStringList linhas{header, d1, msg, d2, registro(400, {{1, "9"}, {395, "000005"}})};

    Caixa r(TZUDaLayoutRemessa::c400);
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2) << "the message record is no title";
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(pago.Carteira, QStringLiteral("RG"));
    EXPECT_EQ(pago.NossoNumero, num(987, 15));
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 3, 5));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 6));
    EXPECT_EQ(pago.ValorRecebido, Decimal::parse(u"148.2"));
    EXPECT_EQ(pago.ValorDespesaCobranca, Decimal::parse(u"1.8"));
    const TZUDaTitulo& recusado = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(recusado.OcorrenciaOriginal.Tipo, O::toRetornoRegistroRecusado);
    EXPECT_EQ(recusado.Carteira, QStringLiteral("SR"));
    EXPECT_EQ(recusado.MotivoRejeicaoComando, QStringList{QStringLiteral("25")});
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("Dígito do Nosso Número não confere")});
    // After reading, the maximum length must be the 15 digits left once the two modality digits
    // are split off.
    EXPECT_EQ(r.b.Banco().BancoClass().TamanhoMaximoNossoNum, 15);

    // Each lambda runs at once and returns its own damaged copy, leaving the good lines untouched.
    // The offsets start at 0, so 152, 108 and 56 are record positions 153, 109 and 57: amount,
    // occurrence and modality.
    const QStringList quebras[] = {
        [&] { QStringList x = linhas; x[3].replace(152, 13, QStringLiteral("0000000050,25")); return x; }(),
        [&] { QStringList x = linhas; x[1].replace(108, 2, QStringLiteral("  ")); return x; }(),
        [&] { QStringList x = linhas; x[3].replace(56, 2, QStringLiteral("31")); return x; }(),
    };
    // Line numbers as the message gives them, in step with the array above; a new case needs an
    // entry in both and a higher loop limit.
    const int linhaRuim[] = {4, 2, 4};
    for (int i = 0; i < 3; ++i) {
        Caixa x(TZUDaLayoutRemessa::c400);
        const QString m = mensagemDe([&] { x.ler(quebras[i]); });
        EXPECT_TRUE(m.contains(QStringLiteral("Linha %1").arg(linhaRuim[i]))) << m.toStdString();
        // In two of the cases a good title comes before the bad line, and it must not be kept
        // either.
        EXPECT_EQ(x.b.ListadeBoletos().Count(), 0);
    }
}
