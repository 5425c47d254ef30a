/*
 * Checks the boleto layouts of three banks against hand-built lines: bank number digits, bar
 * codes, remittance records, code tables and return files. Each test builds a fixture holding one
 * component, gives it a beneficiary and titles, then either calls the bank layout directly or runs
 * a whole remittance or return through the component. Expected lines are built by column from the
 * same few literals the fixtures store, so a change to a fixture value must be matched in the
 * expected records. Fixtures are created anew for nearly every case, because titles pile up in the
 * component's list and a return read replaces that list. Refusals are checked by message text and
 * by what is left in the list afterwards.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/banks/TZUDaBancoC6.h"
#include "finance/boleto/banks/TZUDaBancoFibra.h"
#include "finance/boleto/banks/TZUDaBancoPefisa.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;
using O = TZUDaTipoOcorrencia;

namespace {

// Values are stored with mixed case and a punctuated CNPJ on purpose: the expected records hold
// upper case and bare digits, so the writers have to do that conversion themselves. The expected
// lines repeat this data, for instance AV B 1 is Logradouro and NumeroRes joined by a blank.
void beneficiario(TZUDaCedente& c)
{
    c.Nome = QStringLiteral("Loja Exemplo");
    c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    c.Logradouro = QStringLiteral("Av B");
    c.NumeroRes = QStringLiteral("1");
    c.Cidade = QStringLiteral("Sao Paulo");
    c.UF = QStringLiteral("SP");
    c.CEP = QStringLiteral("01001-000");
}

void pagador(TZUDaTitulo& t)
{
    t.SeuNumero = QStringLiteral("S-1");
    t.NumeroDocumento = QStringLiteral("NF1");
    t.EspecieDoc = QStringLiteral("DM");
    t.DataDocumento = QDate(2025, 3, 1);
    t.setVencimento(QDate(2025, 3, 10));
    t.setValorDocumento(Decimal(150));
    t.Sacado.Pessoa = TZUDaPessoa::pFisica;
    t.Sacado.NomeSacado = QStringLiteral("Jose da Silva");
    t.Sacado.CNPJCPF = QStringLiteral("123.456.789-09");
    t.Sacado.Logradouro = QStringLiteral("Rua A");
    t.Sacado.Numero = QStringLiteral("10");
    t.Sacado.Bairro = QStringLiteral("Centro");
    t.Sacado.Cidade = QStringLiteral("Osasco");
    t.Sacado.UF = QStringLiteral("SP");
    t.Sacado.CEP = QStringLiteral("06010-000");
    t.Sacado.Email = QStringLiteral("jose@exemplo.com");
}

// Fixture for a ready beneficiary. The short values are there to show padding: agency 1 appears as
// 0001 and code 12345 as 000000012345, while account and digit together make the twelve characters
// 123456789012. The bank type is a parameter so that another bank's fixture can derive from this
// one.
struct C6 : Componente {
    explicit C6(TZUDaTipoCobranca tipo = TZUDaTipoCobranca::cobBancoC6) : Componente(tipo)
    {
        TZUDaCedente& c = b.Cedente();
        beneficiario(c);
        c.setAgencia(QStringLiteral("1"));
        c.setConta(QStringLiteral("12345678901"));
        c.ContaDigito = QStringLiteral("2");
        c.AgenciaDigito = QStringLiteral("0");
        c.CodigoCedente = QStringLiteral("12345");
    }
    // Adds a title to the component's own list and returns a reference to it, so changes made by
    // the caller reach the next remittance. Every call adds one more title, and therefore at least
    // one more detail line.
    TZUDaTitulo& titulo(const char* nossoNumero = "123", const char* carteira = "20")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.setCarteira(QString::fromLatin1(carteira));
        t.setNossoNumero(QString::fromLatin1(nossoNumero));
        pagador(t);
        return t;
    }
    // Gives tests the concrete bank class for calls on single methods, on the same component that
    // remessa() and ler() drive.
    TZUDaBancoC6& l() { return layout<TZUDaBancoC6>(); }
};

const QString kCnpj = QStringLiteral("11222333000181");
// The payer's eleven CPF digits are filled with three zeros on the left, since the document field
// is as wide as a fourteen digit CNPJ.
const QString kCpf = QStringLiteral("00012345678909");

// The 710 detail of the fixture's title, field by field from the bank's table.
QString detalheC6(const QString& digito, int sequencia, const QString& mensagem = QString())
{
    // Each pair is a one-based start column and the text placed there; columns not listed are
    // expected blank. Column 174 is such a gap, as the title has no discount date. Texts joined in
    // one pair run over neighbouring fields: 2001 at 107 is wallet 20 followed by occurrence 01.
    // Only the digit, the sequence number and the first thirty message characters differ between
    // titles.
    return registro(710, {
        {1, "102" + kCnpj + "123456789012"}, {38, txt("S-1", 25)}, {63, "0" "0000000123" + digito},
        {83, "336"}, {107, "2001" + txt("NF1", 10) + "100325" + num(15000, 13)}, {148, "01N010325" "0000" + zeros(13)},
        {180, zeros(13) + "000000"}, {206, zeros(13) + "01" + kCpf}, {235, txt("JOSE DA SILVA", 40) + txt("RUA A 10", 40)},
        {315, txt("CENTRO", 12) + "06010-00" + txt("OSASCO", 15) + "SP"}, {352, mensagem.leftJustified(30, QLatin1Char(' '))},
        {382, "000 00000000 " + num(sequencia, 6)},
        {401, "02" + kCnpj + txt("LOJA EXEMPLO", 40) + txt("AV B 1", 40) + txt("SAO PAULO", 15) + "SP" + "01001000"},
        {522, txt("JOSE@EXEMPLO.COM", 120)}, {680, "3"},
    });
}

} // namespace

TEST(C6, DigitoCampoLivreCodigoDeBarrasECampos)
{
    // Remainders 1, 0 and another: "P", "0" and 11 minus the remainder.
    struct Caso { const char* nossoNumero; const char* digito; };
    // The expected digits fit weights 2 to 7 repeating from the right over wallet and number. For
    // 20 and 0000000123 that gives 6 + 6 + 4 + 14 = 30, remainder 8, digit 3. For 13 the sum is
    // 23, remainder 1, which has no single digit and becomes P.
    const Caso casos[] = {{"13", "P"}, {"27", "P"}, {"4", "0"}, {"18", "0"}, {"123", "3"}, {"5", "9"}};
    for (const Caso& c : casos) {
        C6 r;
        TZUDaTitulo& t = r.titulo(c.nossoNumero);
        const QString digito = r.l().CalcularDigitoVerificador(t);
        // The digit is compared with the helper's calculation and with a literal, so a mistake
        // shared by the helper and the layout would still show up.
        EXPECT_EQ(digito, digitoP(QStringLiteral("20") + t.NossoNumero)) << c.nossoNumero;
        EXPECT_EQ(digito, QLatin1String(c.digito)) << c.nossoNumero;
    }

    // The issuer decides the last digit of the free field, 4 when the client issues and 3 when the
    // bank does. The field is twelve digits of beneficiary code, ten of bank number, two of wallet
    // and this one, 25 in all, which is what the bar code leaves to the bank.
    for (const auto emissao : {TZUDaResponEmissao::tbCliEmite, TZUDaResponEmissao::tbBancoEmite}) {
        C6 r;
        r.b.Cedente().ResponEmissao = emissao;
        TZUDaTitulo& t = r.titulo();
        const QString livre = QStringLiteral("000000012345") + QStringLiteral("0000000123") + QStringLiteral("20")
            + (emissao == TZUDaResponEmissao::tbCliEmite ? QStringLiteral("4") : QStringLiteral("3"));
        EXPECT_EQ(r.l().DefineCampoLivreCodigoBarras(t), livre);
        const QString barras = r.l().MontarCodigoBarras(t);
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("336"), t.Vencimento(), QStringLiteral("15000"), livre));
        // The index is zero-based: after bank, currency and check digit, characters 6 to 9 of the
        // bar code carry the due date factor.
        EXPECT_EQ(barras.mid(5, 4), fator(QDate(2025, 3, 10)));
        conferir(barras, r.l().MontarLinhaDigitavel(barras, t));
    }
    C6 r;
    TZUDaTitulo& t = r.titulo();
    EXPECT_EQ(r.l().MontarCampoNossoNumero(t), QStringLiteral("0000000123"));
    EXPECT_EQ(r.l().MontarCampoCodigoCedente(t), QStringLiteral("0001 / 12345"));
    // Thirteen digits do not fit the twelve the free field gives the beneficiary code, so building
    // the bar code has to fail and name that field rather than cut it.
    r.b.Cedente().CodigoCedente = QStringLiteral("1234567890123");
    EXPECT_TRUE(mensagemDe([&] { (void)r.l().MontarCodigoBarras(t); }).contains(QStringLiteral("Código do cedente")));
    // Written straight to the field, not through setCarteira, so the letter reaches the layout
    // unchanged. The beneficiary code is still too long at this point, yet the message must speak
    // of a value that is not numeric.
    t.Carteira = QStringLiteral("A");
    EXPECT_TRUE(mensagemDe([&] { (void)r.l().DefineCampoLivreCodigoBarras(t); }).contains(QStringLiteral("numérico")));
}

TEST(C6, RemessaDe710ComMensagem)
{
    C6 r;
    TZUDaTitulo& um = r.titulo();
    // Three titles are created while the first reference stays in use, so this test relies on the
    // list keeping a title in place when others are added.
    TZUDaTitulo& dois = r.titulo();
    // Thirty a's and seventy b's make the split visible: the detail should get only a's. The
    // message is entered as two lines, with leading blanks that must be dropped. Character 50 is
    // left out and the blank that joins the lines takes its place, so 50 + 1 + 49 is again 100
    // characters.
    const QString cem = QString(30, QLatin1Char('a')) + QString(70, QLatin1Char('b'));
    dois.Mensagem << QStringLiteral("  ") + cem.left(50) << cem.mid(51);
    const QStringList antes = dois.Mensagem;
    TZUDaTitulo& tres = r.titulo();
    tres.Mensagem << QStringLiteral("Curta");
    // One digit serves all three titles because they share wallet 20 and number 123.
    const QString digito = r.l().CalcularDigitoVerificador(um);

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    // Only the second title's message passes thirty characters, so only it gets an extra record.
    // The sequence numbers count that record too, which is why the third title's detail is number
    // 5 and the trailer number 6.
    ASSERT_EQ(l.size(), 6) << "header, three details, one message record, trailer";
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, "000000012345"}, {47, txt("LOJA EXEMPLO", 30) + "336"},
                                    {95, "010325"}, {109, "123456789012"}, {387, "00000007" "000001"}}));
    mesmaLinha(l[1], detalheC6(digito, 2));
    // The joined message: its first 30 characters in the detail, the other 70 in the record.
    const QString unida = cem.left(50) + QLatin1Char(' ') + cem.mid(51);
    mesmaLinha(l[2], detalheC6(digito, 3, unida.left(30).toUpper()));
    mesmaLinha(l[3], registro(400, {{1, "2" + unida.mid(30).toUpper()}, {366, txt("NF1", 10) + "100325" + num(15000, 13) + "000004"}}));
    mesmaLinha(l[4], detalheC6(digito, 5, QStringLiteral("CURTA")));
    mesmaLinha(l[5], registro(400, {{1, "9"}, {395, "000006"}}));
    EXPECT_EQ(dois.Mensagem, antes) << "the writer leaves the title as it was";
    EXPECT_EQ(r.remessa(), primeira) << "a second run gives the same file";
    EXPECT_EQ(primeira.count("\r\n"), 6);
    // Measures the second line in bytes, from just after the first line break to the next one.
    // With a header of 400 bytes the breaks stand at 400 and 1112, and 1112 - 400 - 2 is 710. The
    // file thus mixes lines of 400 and 710 characters.
    EXPECT_EQ(primeira.indexOf("\r\n", primeira.indexOf("\r\n") + 2) - primeira.indexOf("\r\n") - 2, 710);

    // A message past what the detail and the record hold is refused, naming the title.
    C6 longa;
    longa.titulo().Mensagem << QString(351, QLatin1Char('x'));
    const QString m = mensagemDe([&] { longa.remessa(); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("Título 1")) && m.contains(QStringLiteral("Mensagem"))) << m.toStdString();
    // The largest message that fits: 30 characters in the detail and 320 in the message record,
    // columns 2 to 321. It gives header, detail, message record and trailer. One character more is
    // the refused case above.
    C6 cabe;
    cabe.titulo().Mensagem << QString(350, QLatin1Char('x'));
    EXPECT_EQ(cabe.linhas().size(), 4);
}

TEST(C6, CamposDoDetalhe)
{
    // One small change to the standard title and the single field it should affect. pos is the
    // one-based column in the detail and tam the number of characters compared, so blanks count as
    // well.
    struct Caso {
        const char* nome;
        std::function<void(TZUDaTitulo&)> preparar;
        int pos, tam;
        const char* esperado;
    };
    // The two penalty cases pin rounding to a whole percent with halves going to the even number:
    // 2.5 becomes 02 and 3.5 becomes 04, each after the digit 2. Plain rounding up would pass the
    // second case and fail the first. A wallet other than 20, numeric or not, puts 000 where the
    // standard title has 336.
    const Caso casos[] = {
        {"carteira 09", [](TZUDaTitulo& t) { t.setCarteira(QStringLiteral("9")); }, 83, 3, "000"},
        {"carteira não numérica", [](TZUDaTitulo& t) { t.Carteira = QStringLiteral("AB"); }, 83, 3, "000"},
        {"multa 2,5 % ao par", [](TZUDaTitulo& t) { t.PercentualMulta = kiv::platform::Decimal::parse(u"2.5"); }, 382, 3, "202"},
        {"multa 3,5 % ao par", [](TZUDaTitulo& t) { t.PercentualMulta = kiv::platform::Decimal::parse(u"3.5"); }, 382, 3, "204"},
        {"sem juros", [](TZUDaTitulo& t) { t.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaMensal; }, 161, 13, "0000000000000"},
        {"1,5 % ao mês sobre 300", [](TZUDaTitulo& t) {
             // The field holds interest per day in cents. 1.5 % of 300.00 is 4.50 a month, a
             // thirtieth of that is 0.15, hence 15. With the usual 150.00 the result would be
             // 0.075, not a whole cent, and the case would depend on rounding.
             t.setValorDocumento(Decimal(300));
             t.ValorMoraJuros = kiv::platform::Decimal::parse(u"1.5");
             t.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaMensal;
         }, 161, 13, "0000000000015"},
        {"10,00 ao mês", [](TZUDaTitulo& t) {
             // A monthly amount is spread over thirty days: 10.00 / 30 is 0.333, written as 33
             // cents.
             t.ValorMoraJuros = kiv::platform::Decimal::parse(u"10");
             t.CodigoMoraJuros = TZUDaCodigoJuros::cjValorMensal;
         }, 161, 13, "0000000000033"},
        {"0,5 % ao dia", [](TZUDaTitulo& t) {
             // A daily rate needs no division by days: 0.5 % of 150.00 is 0.75, written as 75.
             t.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.5");
             t.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaDiaria;
         }, 161, 13, "0000000000075"},
        {"1,25 ao dia", [](TZUDaTitulo& t) { t.ValorMoraJuros = kiv::platform::Decimal::parse(u"1.25"); }, 161, 13, "0000000000125"},
        {"desconto antes de 2000", [](TZUDaTitulo& t) {
             // A date before 2000 counts as no date, so its six columns stay blank, but the 5.00
             // discount is still written as 500 cents. Together with the next two cases this shows
             // that the date is printed only when it is recent enough and a discount value is
             // present.
             t.DataDesconto = QDate(1999, 12, 31);
             t.ValorDesconto = Decimal(5);
         }, 174, 19, "      0000000000500"},
        {"data de desconto sem valor", [](TZUDaTitulo& t) { t.DataDesconto = QDate(2025, 3, 5); }, 174, 6, "      "},
        {"desconto", [](TZUDaTitulo& t) {
             t.DataDesconto = QDate(2025, 3, 5);
             t.ValorDesconto = Decimal(5);
         }, 174, 6, "050325"},
        {"multa antes de 2000", [](TZUDaTitulo& t) { t.DataMulta = QDate(1999, 1, 1); }, 193, 6, "000000"},
        {"segundo desconto", [](TZUDaTitulo& t) {
             // The second discount lies beyond column 400, with date and amount side by side:
             // 060325 and then 250 cents in thirteen digits.
             t.DataDesconto2 = QDate(2025, 3, 6);
             t.ValorDesconto2 = Decimal::parse(u"2.5");
         }, 642, 19, "0603250000000000250"},
        {"três parcelas, qualquer valor", [](TZUDaTitulo& t) {
             // The number of instalments is written only for a title that accepts partial amounts.
             // The next case keeps the default payment type with the same 3 and expects the two
             // last columns of the line to be blank.
             t.QtdePagamentoParcial = 3;
             t.TipoPagamento = TTipo_Pagamento::tpAceita_Qualquer_Valor;
         }, 709, 2, "03"},
        {"três parcelas, valor exato", [](TZUDaTitulo& t) { t.QtdePagamentoParcial = 3; }, 709, 2, "  "},
        {"limites em valor", [](TZUDaTitulo& t) {
             // The 28 columns are the payment type, a letter for the kind of limit, then minimum
             // and maximum in thirteen digits each. V marks limits in money, so 100.00 and 200.00
             // appear as 10000 and 20000.
             t.TipoPagamento = TTipo_Pagamento::tpAceita_Valores_entre_Minimo_Maximo;
             t.ValorMinPagamento = Decimal(100);
             t.ValorMaxPagamento = Decimal(200);
         }, 680, 28, "2V00000000100000000000020000"},
        {"limites em percentual", [](TZUDaTitulo& t) {
             // With a minimum amount of -1 and a percentage of 50, the letter becomes P and the
             // minimum is the percentage in hundredths, 5000. The maximum of 200.00 is still
             // written in cents beside it.
             t.TipoPagamento = TTipo_Pagamento::tpSomente_Valor_Minimo;
             t.ValorMinPagamento = Decimal(-1);
             t.PercentualMinPagamento = Decimal(50);
             t.ValorMaxPagamento = Decimal(200);
         }, 680, 28, "4P00000000050000000000020000"},
        {"um limite só", [](TZUDaTitulo& t) { t.ValorMinPagamento = Decimal(100); }, 681, 14, " 0000000010000"},
        {"dias de protesto", [](TZUDaTitulo& t) { t.setDiasDeProtesto(5); }, 392, 2, "05"},
    };
    for (const Caso& c : casos) {
        C6 r;
        c.preparar(r.titulo());
        const QStringList l = r.linhas();
        // Header, one detail and trailer. The check is an ASSERT because the next line reads the
        // detail at index 1.
        ASSERT_EQ(l.size(), 3) << c.nome;
        EXPECT_EQ(campo(l[1], c.pos, c.tam), QString::fromUtf8(c.esperado)) << c.nome;
    }
    C6 modalidade;
    modalidade.b.Cedente().Modalidade = QStringLiteral("2");
    modalidade.titulo();
    // With the modality at its default, the remittance test above expects the account 123456789012
    // in these same columns.
    EXPECT_EQ(campo(modalidade.linhas().value(0), 109, 12), zeros(12)) << "the header's account, modality 2";

    // A value the field cannot hold refuses the title instead of sending its first digits.
    const std::pair<const char*, std::function<void(TZUDaTitulo&)>> recusas[] = {
        {"Multa", [](TZUDaTitulo& t) { t.MultaValorFixo = true; t.PercentualMulta = kiv::platform::Decimal::parse(u"5"); }},
        {"não cabe", [](TZUDaTitulo& t) { t.setDiasDeProtesto(120); }},
        {"parciais", [](TZUDaTitulo& t) { t.QtdePagamentoParcial = 100; t.TipoPagamento = TTipo_Pagamento::tpAceita_Qualquer_Valor; }},
    };
    // The first member is a piece of the expected message, not a field name. 120 protest days and
    // 100 instalments each overflow a field of two digits. The penalty given as a fixed amount is
    // refused here, whereas the Pefisa layout turns one into a percentage.
    for (const auto& [campoRecusado, preparar] : recusas) {
        C6 r;
        preparar(r.titulo());
        const QString m = mensagemDe([&] { r.remessa(); });
        EXPECT_TRUE(m.startsWith(QStringLiteral("Título 1")) && m.contains(QString::fromUtf8(campoRecusado))) << m.toStdString();
    }
}

TEST(C6, CodigosEMotivos)
{
    C6 r;
    auto& l = r.l();
    EXPECT_EQ(l.CodOcorrenciaToTipo(6), O::toRetornoLiquidado);
    // 44 stands for a code the table does not know. It falls into the general type instead of
    // failing, and that type in turn has no description of its own.
    EXPECT_EQ(l.CodOcorrenciaToTipo(44), O::toRetornoOutrasOcorrencias);
    EXPECT_EQ(l.TipoOcorrenciaToCod(O::toRetornoCustasProtesto), QStringLiteral("99"));
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoLiquidado), QStringLiteral("06-Liquidação Normal"));
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoOutrasOcorrencias), QStringLiteral("Ocorrência desconhecida"));
    EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(34), O::toRemessaBaixaporPagtoDiretoCedente);
    // Code 3 is read as a registration, and the type for waiving interest is written as 01, the
    // same code that the detail of a new title carries. A round trip through both tables therefore
    // does not always return the starting value.
    EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(3), O::toRemessaRegistrar);
    EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(O::toRemessaOutrasAlteracoes), QStringLiteral("90"));
    EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(O::toRemessaDispensarJuros), QStringLiteral("01"));
    struct Motivo { O tipo; const char* codigo; const char* texto; };
    // The reason text depends on occurrence type and code together. 9052 speaks of discount 2
    // under a refusal but of the plain discount under a settlement, and 9021 is known only for the
    // refusal. Known codes are joined with a bare dash, unknown ones with blanks around it. A
    // short 0 is filled to 0000, and the text AB, not being a number, is treated as 0000.
    const Motivo motivos[] = {
        {O::toRetornoRegistroRecusado, "9021", "9021-Digito do nosso numero inválido"},
        {O::toRetornoRegistroRecusado, "9999", "9999-Cep do sacado inválido"},
        {O::toRetornoAlegacaoDoSacado, "9238", "9238-Pagador Rejeita Boleto"},
        {O::toRetornoBaixaSimples, "9202", "9202-Baixa decurso prazo - banco"},
        {O::toRetornoRegistroRecusado, "9052", "9052-Data de desconto 2 inválida"},
        {O::toRetornoLiquidado, "9052", "9052-Data de desconto inválida"},
        {O::toRetornoBaixadoViaArquivo, "0000", "0000-Baixa comandada cliente arquivo"},
        {O::toRetornoTituloSustadoJudicialmente, "0", "0000-Título sustado judicialmente"},
        {O::toRetornoRegistroRecusado, "5555", "5555 - Outros Motivos"},
        {O::toRetornoLiquidado, "9021", "9021 - Outros Motivos"},
        {O::toRetornoRegistroRecusado, "AB", "0000 - Outros Motivos"},
    };
    for (const Motivo& m : motivos) {
        EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, QString::fromLatin1(m.codigo)), QString::fromUtf8(m.texto)) << m.codigo;
        // The component's forwarding reaches the same table.
        EXPECT_EQ(r.b.Banco().BancoClass().CodMotivoRejeicaoToDescricao(m.tipo, QString::fromLatin1(m.codigo)), QString::fromUtf8(m.texto));
    }
    // Passes the code as an integer, so this goes through a different overload from the table
    // above.
    EXPECT_TRUE(l.CodMotivoRejeicaoToDescricao(O::toRetornoRegistroRecusado, 9035).startsWith(QStringLiteral("9035-")));
    C6 c240;
    c240.b.LayoutRemessa = TZUDaLayoutRemessa::c240;
    c240.titulo();
    EXPECT_EQ(mensagemDe([&] { c240.remessa(); }), QStringLiteral("Não permitido para o layout deste banco."));
}

namespace {

// A return file with three titles: one settled, one refused and one with an unknown occurrence.
// The refused line has four reason places of four characters from column 378, with zeros in the
// second and blanks in the last. The third line also carries a reason, 9021, so that ignoring it
// can be checked. In the first detail, 2006050325NF1 is wallet, occurrence, its date and the
// document number.
QStringList retornoC6()
{
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {22, "00012"}, {39, "000000012345"}, {51, txt("LOJA EXEMPLO", 26)},
                                          {77, "336"}, {125, "050325"}, {395, "000001"}});
    const QString pago = registro(400, {{1, "102" + kCnpj + "123456789012"}, {38, txt("S-1", 25)}, {63, "0000000123"},
                                        {107, "2006050325NF1"}, {147, "100325" + num(15000, 13)}, {174, "01" + num(250, 13)},
                                        {254, num(14820, 13) + num(75, 13)}, {296, "060325"}});
    const QString recusado = registro(400, {{1, "102"}, {63, "0000000124"}, {107, "2003050325"}, {153, num(100, 13)},
                                            {378, "9021" "0000" "9999" "    "}});
    const QString outro = registro(400, {{1, "102"}, {63, "0000000125"}, {107, "2144"}, {378, "9021"}});
    return {header, pago, recusado, outro, registro(400, {{1, "9"}, {395, "000005"}})};
}

} // namespace

TEST(C6, Retorno400)
{
    C6 r;
    r.ler(retornoC6());
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 3);
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.NossoNumero, QStringLiteral("0000000123"));
    EXPECT_EQ(t.Carteira, QStringLiteral("20"));
    EXPECT_EQ(t.SeuNumero.trimmed(), QStringLiteral("S-1"));
    EXPECT_EQ(t.NumeroDocumento.trimmed(), QStringLiteral("NF1"));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 5));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(t.ValorDocumento(), Decimal(150));
    // The return carries amounts in cents without a separator: 250 is read as 2.5, 14820 as 148.2
    // and 75 as 0.75.
    EXPECT_EQ(t.ValorDespesaCobranca, Decimal::parse(u"2.5"));
    EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"148.2"));
    EXPECT_EQ(t.ValorMoraJuros, kiv::platform::Decimal::parse(u"0.75"));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 6));
    // The file holds 01 at column 174; this layout turns the code back into its abbreviation.
    EXPECT_EQ(t.EspecieDoc, QStringLiteral("DM"));
    EXPECT_TRUE(t.MotivoRejeicaoComando.isEmpty());
    const TZUDaTitulo& recusado = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(recusado.OcorrenciaOriginal.Tipo, O::toRetornoRegistroRecusado);
    EXPECT_EQ(recusado.MotivoRejeicaoComando, (QStringList{QStringLiteral("9021"), QStringLiteral("9999")})) << "zeros and a blank motive are none";
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando.value(1), QStringLiteral("9999-Cep do sacado inválido"));
    const TZUDaTitulo& outro = r.b.ListadeBoletos().Objects(2);
    EXPECT_EQ(outro.OcorrenciaOriginal.Tipo, O::toRetornoOutrasOcorrencias);
    // Since unknown codes share one type, the two digits that were read are kept so that they are
    // not lost.
    EXPECT_EQ(outro.OcorrenciaOriginal.CodigoLido, QStringLiteral("44"));
    EXPECT_TRUE(outro.MotivoRejeicaoComando.isEmpty()) << "reasons only for refusals";
    EXPECT_EQ(outro.CaracTitulo, TZUDaCaracTitulo::tcSimples);
    EXPECT_EQ(r.b.Cedente().Nome, QStringLiteral("Loja Exemplo")) << "the beneficiary is read only when asked";

    C6 le;
    le.b.LeCedenteRetorno = true;
    // Emptied so that the code checked below can only have come from the file, where it has twelve
    // digits instead of the fixture's five. The name starts with 2345 because its field begins at
    // 47 while the code 000000012345 runs from 39 to 50, so both cover columns 47 to 50.
    le.b.Cedente().CodigoCedente.clear();
    le.ler(retornoC6());
    EXPECT_EQ(le.b.Cedente().Nome, QStringLiteral("2345LOJA EXEMPLO")) << "the name field is 47-76";
    EXPECT_EQ(le.b.Cedente().CodigoCedente, QStringLiteral("000000012345"));
    EXPECT_EQ(le.b.Cedente().ContaDigito, QStringLiteral("2"));
    EXPECT_EQ(le.b.Cedente().TipoInscricao, TZUDaPessoa::pJuridica);

    // Faults: each leaves the list as it was; a bad line is named.
    struct Falha { const char* nome; std::function<void(QStringList&)> estragar; const char* mensagem; };
    const Falha falhas[] = {
        {"outro banco", [](QStringList& ls) { ls[0].replace(76, 3, QStringLiteral("237")); }, "banco diferente do Cedente"},
        {"outro cedente", [](QStringList& ls) { ls[0].replace(38, 12, QStringLiteral("000000054321")); },
         "O Código de cedente do arquivo 000000054321 não é o mesmo do componente 12345."},
        {"valor ilegível", [](QStringList& ls) { ls[2].replace(152, 13, QStringLiteral("0000000001X00")); }, "Linha 3"},
        {"ocorrência ilegível", [](QStringList& ls) { ls[3].replace(108, 2, QStringLiteral("  ")); }, "Linha 4"},
        {"característica ilegível", [](QStringList& ls) { ls[2].replace(107, 1, QStringLiteral("X")); }, "Linha 3"},
        {"data ilegível", [](QStringList& ls) { ls[2].replace(295, 6, QStringLiteral("321325")); }, "Linha 3"},
    };
    for (const Falha& f : falhas) {
        QStringList ls = retornoC6();
        f.estragar(ls);
        C6 x;
        // One title is placed in the list beforehand. The count of 1 after the failure shows both
        // that it was not removed and that details read before the bad line were not added.
        x.titulo();
        const QString m = mensagemDe([&] { x.ler(ls); });
        EXPECT_TRUE(m.contains(QString::fromUtf8(f.mensagem))) << f.nome << ": " << m.toStdString();
        EXPECT_EQ(x.b.ListadeBoletos().Count(), 1) << f.nome;
    }
    // Calls the reader of the layout itself, past the component. The wrong bank number is then
    // caught by the layout's own header check, whose message differs from the one expected through
    // ler() above.
    C6 direto;
    QStringList deOutro = retornoC6();
    deOutro[0].replace(76, 3, QStringLiteral("237"));
    EXPECT_TRUE(mensagemDe([&] { direto.l().LerRetorno400(deOutro); }).endsWith(QStringLiteral("não é um arquivo de retorno do C6BANK")));
    C6 vazio;
    vazio.titulo();
    // A file with no details is valid, and reading it empties the list: the title added beforehand
    // is gone. This is the counterpart to the failed reads, which leave the list alone. The
    // trailer keeps its number 000005 although it is now the second line.
    vazio.ler({retornoC6().first(), retornoC6().last()});
    EXPECT_EQ(vazio.b.ListadeBoletos().Count(), 0);
}

namespace {

// Reuses the beneficiary and the title builder of the base fixture, then replaces the account,
// which is ten digits here. The transmission code equals that account followed by its digit, and
// the return test depends on this match. Use p() for this bank, as the inherited l() asks for the
// other layout type.
struct Pefisa : C6 {
    Pefisa() : C6(TZUDaTipoCobranca::cobBancoPefisa)
    {
        TZUDaCedente& c = b.Cedente();
        c.setConta(QStringLiteral("1234567890"));
        c.ContaDigito = QStringLiteral("1");
        c.CodigoTransmissao = QStringLiteral("12345678901");
    }
    TZUDaBancoPefisa& p() { return layout<TZUDaBancoPefisa>(); }
};

} // namespace

TEST(Pefisa, CamposERemessa)
{
    Pefisa r;
    TZUDaTitulo& t = r.titulo("123", "9");
    EXPECT_EQ(t.Carteira, QStringLiteral("09"));
    const QString digito = r.p().CalcularDigitoVerificador(t);
    EXPECT_EQ(digito, digitoP(QStringLiteral("09") + t.NossoNumero));
    EXPECT_EQ(r.p().MontarCampoNossoNumero(t), QStringLiteral("0090000000123 ") + digito);
    EXPECT_EQ(r.p().MontarCampoCodigoCedente(t), QStringLiteral("0001/12345"));
    EXPECT_EQ(r.p().GetLocalPagamento(), QStringLiteral("Pagavel em toda rede bancaria"));
    // The same 25 digit arrangement as in the C6 test, only with wallet 09. NossoNumero supplies
    // exactly ten digits because it is stored already padded.
    const QString livre = QStringLiteral("000000012345") + t.NossoNumero + QStringLiteral("09") + QStringLiteral("4");
    const QString barras = r.p().MontarCodigoBarras(t);
    EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("174"), t.Vencimento(), QStringLiteral("15000"), livre));
    conferir(barras, r.p().MontarLinhaDigitavel(barras, t));

    struct Especie { const char* sigla; const char* codigo; };
    // Abbreviations are found whatever their case, and one without a code is passed through as it
    // is.
    for (const Especie& e : {Especie{"dm", "01"}, Especie{"CPS", "17"}, Especie{"FT", "31"}, Especie{"XY", "XY"}}) {
        t.EspecieDoc = QString::fromLatin1(e.sigla);
        EXPECT_EQ(r.p().DefineEspecieDoc(t), QLatin1String(e.codigo)) << e.sigla;
    }
    // The loop above leaves XY in the title, so the kind has to be put back before the remittance.
    // The amount may change only from here on, because the bar code check above expects 150.00.
    t.EspecieDoc = QStringLiteral("DM");
    t.MultaValorFixo = true;
    t.PercentualMulta = kiv::platform::Decimal::parse(u"10");
    t.setValorDocumento(Decimal(200));
    // A fixed penalty is converted to a share of the title: 10.00 of 200.00 is 5 %. The remittance
    // then shows it as 205 at column 382.
    EXPECT_EQ(r.p().CalcularPercentualMulta(t), kiv::platform::Decimal(5));
    t.DataDesconto = QDate(1999, 5, 5);
    t.QtdePagamentoParcial = 3;
    t.Aceite = TZUDaAceiteTitulo::atSim;
    r.b.Cedente().Nome = QStringLiteral("Cafés São João");
    t.Mensagem << QStringLiteral("Linha um") << QStringLiteral("Linha dois") << QStringLiteral("Atenção");

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 4);
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, "000000012345"}, {47, txt("CAFES SAO JOAO", 30) + "174"},
                                    {95, "010325"}, {387, "00000007" "000001"}}));
    // Several rules differ from the C6 detail even for equal input. An old discount date gives
    // zeros, not blanks, at 174. The three instalments are written at 709 although the payment
    // type is still the default. Accents are removed along with the change to upper case, so the
    // name becomes CAFES SAO JOAO.
    mesmaLinha(l[1], registro(710, {
        {1, "102" + kCnpj + "12345678901 "}, {38, txt("S-1", 25)}, {63, "00000000123" + digito},
        {107, "0901" + txt("NF1", 10) + "100325" + num(20000, 13)}, {148, "01A010325" "0000" + zeros(13)},
        {174, "000000" + zeros(13) + "000000"}, {206, zeros(13) + "01" + kCpf}, {235, txt("JOSE DA SILVA", 40) + txt("RUA A 10", 40)},
        {315, txt("CENTRO", 12) + "06010000" + txt("OSASCO", 15) + "SP"}, {382, "205 00000000 000002"},
        {401, "02" + kCnpj + txt("CAFES SAO JOAO", 40) + txt("AV B 1", 40) + txt("SAO PAULO", 15) + "SP" + "01001000"},
        {522, txt("JOSE@EXEMPLO.COM", 120)}, {680, "3"}, {709, "03"},
    }));
    // Every message line is carried, the first too.
    mesmaLinha(l[2], registro(400, {{1, "2" + txt("LINHA UM", 80) + txt("LINHA DOIS", 80) + "ATENCAO"}, {366, txt("NF1", 10) + "100325" + num(20000, 13) + "000003"}}));
    EXPECT_EQ(r.remessa(), primeira);

    // The message record holds four lines of eighty characters, 320 columns after the record
    // digit. Lines are neither joined nor wrapped, so a fifth line is refused, and so is a line of
    // 81 characters.
    struct Recusa { const char* nome; std::function<void(TZUDaTitulo&)> preparar; };
    const Recusa recusas[] = {
        {"cinco linhas", [](TZUDaTitulo& x) { x.Mensagem = QStringList(5, QStringLiteral("a")); }},
        {"linha longa", [](TZUDaTitulo& x) { x.Mensagem = QStringList{QString(81, QLatin1Char('a'))}; }},
    };
    for (const Recusa& c : recusas) {
        Pefisa x;
        c.preparar(x.titulo());
        EXPECT_TRUE(mensagemDe([&] { x.remessa(); }).contains(QStringLiteral("Mensagem"))) << c.nome;
    }
    Pefisa c240;
    c240.b.LayoutRemessa = TZUDaLayoutRemessa::c240;
    c240.titulo();
    EXPECT_EQ(mensagemDe([&] { c240.remessa(); }), QStringLiteral("Não implementado CNAB240"));
}

TEST(Pefisa, CodigosERetorno)
{
    Pefisa r;
    auto& l = r.p();
    EXPECT_EQ(l.CodOcorrenciaToTipo(72), O::toRetornoBaixaAutomatica);
    EXPECT_EQ(l.TipoOcorrenciaToCod(O::toRetornoRegistroConfirmado), QStringLiteral("02"));
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoLiquidado), QStringLiteral("06-Liquidação Normal"));
    // The type was reached from code 72 just above, but this table has no text for it. Having a
    // code and having a description are separate matters here.
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoBaixaAutomatica), QStringLiteral("Ocorrência desconhecida"));
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoDebitoTarifas), QStringLiteral("Ocorrência desconhecida"));
    EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(O::toRemessaOutrasAlteracoes), QStringLiteral("31"));
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(O::toRetornoBaixadoViaArquivo, 0), QStringLiteral("0000-Baixa comandada cliente arquivo"));
    // A reason without an entry gives an empty text, unlike the C6 layout, which answers with
    // Outros Motivos.
    EXPECT_TRUE(l.CodMotivoRejeicaoToDescricao(O::toRetornoRegistroRecusado, 14).isEmpty());

    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, "01234567890" "1"}, {39, "000000012345"},
                                          {77, "174"}, {95, "050325"}, {109, "00033"}, {380, "070325"}});
    const QString aceito = registro(400, {{1, "102" + kCnpj}, {22, "009"}, {38, txt("S-1", 25)}, {71, "0000000123"},
                                          {109, "19050325"}, {153, num(15000, 13) + "341" "1234"}, {215, num(10, 13)},
                                          {254, num(14820, 13)}, {295, "A"}});
    // Reasons are pairs of two digits from column 319. The string splits into 00, 14, a blank
    // pair, 00 and 00, and only the first two are expected back: the first pair is kept even when
    // it is zero, later zero or blank pairs are dropped.
    const QString recusado = registro(400, {{1, "102"}, {71, "0000000124"}, {109, "03"}, {319, "0014  0000"}});
    // This line and the next carry the same N at column 295 and differ in the occurrence. The
    // letter is turned into a reason only with occurrence 19, where N reads as Desprezado. With 02
    // it is ignored and the blank reason columns yield a single 00.
    const QString confirmado = registro(400, {{1, "102"}, {71, "0000000125"}, {109, "02"}, {295, "N"}});
    const QString desprezado = registro(400, {{1, "102"}, {71, "0000000126"}, {109, "19"}, {295, "N"}});
    const QStringList linhas{header, aceito, recusado, confirmado, desprezado, registro(400, {{1, "9"}})};
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 33);
    EXPECT_EQ(r.b.DataCreditoLanc, QDate(2025, 3, 7));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 4);
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.NossoNumero, QStringLiteral("0000000123"));
    EXPECT_EQ(t.Carteira, QStringLiteral("09"));
    EXPECT_EQ(t.MotivoRejeicaoComando, QStringList{QStringLiteral("A")});
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("A - Aceito")});
    EXPECT_EQ(t.ValorPago, Decimal::parse(u"148.2"));
    EXPECT_EQ(t.ValorIOF, Decimal::parse(u"0.1"));
    EXPECT_EQ(t.Liquidacao.Banco, 341);
    EXPECT_EQ(t.Liquidacao.Agencia, QStringLiteral("1234"));
    const TZUDaTitulo& rec = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(rec.MotivoRejeicaoComando, (QStringList{QStringLiteral("00"), QStringLiteral("14")}));
    EXPECT_EQ(rec.DescricaoMotivoRejeicaoComando, (QStringList{QStringLiteral("Sem Motivo"), QString()}));
    EXPECT_EQ(r.b.ListadeBoletos().Objects(2).MotivoRejeicaoComando, QStringList{QStringLiteral("00")});
    EXPECT_EQ(r.b.ListadeBoletos().Objects(2).DescricaoMotivoRejeicaoComando, QStringList{QString()});
    EXPECT_EQ(r.b.ListadeBoletos().Objects(3).DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("D - Desprezado")});

    // A case may damage the file, change the beneficiary or both. Unused steps are nullptr and
    // must be tested before the call, since calling an empty std::function throws.
    struct Falha { const char* nome; std::function<void(QStringList&)> estragar; std::function<void(TZUDaCedente&)> cedente; const char* mensagem; };
    const Falha falhas[] = {
        {"outra conta", [](QStringList& ls) { ls[0].replace(26, 11, QStringLiteral("99999999999")); }, nullptr, "Código da Empresa do arquivo inválido"},
        {"transmissão diferente", nullptr, [](TZUDaCedente& c) { c.CodigoTransmissao = QStringLiteral("X"); }, "Código da Empresa do arquivo inválido"},
        {"motivo ilegível", [](QStringList& ls) { ls[2].replace(320, 2, QStringLiteral("1A")); }, nullptr, "Linha 3"},
        {"valor ilegível", [](QStringList& ls) { ls[1].replace(214, 13, QStringLiteral("00000000000-1")); }, nullptr, "Linha 2"},
    };
    for (const Falha& f : falhas) {
        QStringList ls = linhas;
        if (f.estragar)
            f.estragar(ls);
        Pefisa x;
        if (f.cedente)
            f.cedente(x.b.Cedente());
        x.titulo();
        const QString m = mensagemDe([&] { x.ler(ls); });
        EXPECT_TRUE(m.contains(QString::fromUtf8(f.mensagem))) << f.nome << ": " << m.toStdString();
        EXPECT_EQ(x.b.ListadeBoletos().Count(), 1) << f.nome;
    }
    Pefisa le;
    le.b.LeCedenteRetorno = true;
    // With the stored code empty, the header is the only source. Its twelve columns 012345678901
    // are kept whole as transmission code and also split: the last one is the account digit, and
    // the eleven before it are filled to twelve for the account.
    le.b.Cedente().CodigoTransmissao.clear();
    le.ler(linhas);
    EXPECT_EQ(le.b.Cedente().CodigoTransmissao, QStringLiteral("012345678901"));
    EXPECT_EQ(le.b.Cedente().Conta(), QStringLiteral("001234567890"));
    EXPECT_EQ(le.b.Cedente().ContaDigito, QStringLiteral("1"));
    EXPECT_EQ(le.b.Cedente().CodigoCedente, QStringLiteral("000000012345"));
}

namespace {

// Separate from the C6 fixture because this bank works with other beneficiary data: an operation
// number, a beneficiary code containing letters, and wallets that may be a letter.
struct Fibra : Componente {
    Fibra() : Componente(TZUDaTipoCobranca::cobBancoFibra)
    {
        TZUDaCedente& c = b.Cedente();
        beneficiario(c);
        c.setAgencia(QStringLiteral("12"));
        c.setConta(QStringLiteral("98765"));
        c.Operacao = QStringLiteral("4321");
        c.CodigoCedente = QStringLiteral("FIBRA01");
    }
    TZUDaTitulo& titulo(const char* carteira = "D", const char* nossoNumero = "123")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.setCarteira(QString::fromLatin1(carteira));
        t.setNossoNumero(QString::fromLatin1(nossoNumero));
        pagador(t);
        return t;
    }
    TZUDaBancoFibra& f() { return layout<TZUDaBancoFibra>(); }
};

} // namespace

TEST(Fibra, DigitoCarteirasECodigoDeBarras)
{
    // A wallet has up to four forms: what the caller sets, what the title keeps, the three digit
    // code used in digit and bar code, and what the remittance writes. For 6 they are 6, 006, 121
    // and 6. Wallet 112 has no one character form and stays as it is.
    struct Caso { const char* carteira; const char* guardada; const char* codigo; const char* remessa; };
    const Caso casos[] = {{"D", "D", "110", "D"}, {"110", "110", "110", "D"}, {"6", "006", "121", "6"}, {"121", "121", "121", "6"},
                          {"112", "112", "112", "112"}};
    for (const Caso& c : casos) {
        Fibra r;
        TZUDaTitulo& t = r.titulo(c.carteira);
        EXPECT_EQ(t.Carteira, QLatin1String(c.guardada)) << c.carteira;
        EXPECT_EQ(r.f().DefineCodigoCarteira(t), QLatin1String(c.codigo)) << c.carteira;
        EXPECT_EQ(r.f().DefineCarteiraRemessa(t), QLatin1String(c.remessa)) << c.carteira;
        // Modulo 10 runs over seventeen digits: agency 0012, the wallet code and the ten digit
        // number. The wallet code goes in, not the stored wallet, so D and 110 lead to the same
        // digit.
        const QString digito = QString::number(modulo10(QStringLiteral("0012") + QLatin1String(c.codigo) + t.NossoNumero));
        EXPECT_EQ(r.f().CalcularDigitoVerificador(t), digito) << c.carteira;
        // The slot the component calls gives the same digit.
        EXPECT_EQ(r.b.Banco().BancoClass().CalcularDigitoVerificador(t), digito);
        // Agency 4, wallet 3, operation filled to 7, number 10 and digit 1 make the 25 digits of
        // the free field. That leaves seven places for Operacao, which is why the eight digit
        // value at the end of this test is refused.
        const QString livre = QStringLiteral("0012") + QLatin1String(c.codigo) + QStringLiteral("0004321") + t.NossoNumero + digito;
        const QString barras = r.f().MontarCodigoBarras(t);
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("224"), t.Vencimento(), QStringLiteral("15000"), livre)) << c.carteira;
        conferir(barras, r.f().MontarLinhaDigitavel(barras, t));
        EXPECT_EQ(r.f().MontarCampoNossoNumero(t), QLatin1String(c.codigo) + QStringLiteral("/0000000123-") + digito);
    }
    Fibra r;
    TZUDaTitulo& t = r.titulo();
    EXPECT_EQ(r.f().MontarCampoCodigoCedente(t), QStringLiteral("0012/000098765"));
    EXPECT_EQ(r.b.Banco().BancoClass().OrientacoesBanco.value(0), QStringLiteral("TÍTULO CEDIDO AO BANCO FIBRA SA A SER PAGO APENAS POR ESTE BOLETO."));
    r.b.Cedente().Operacao = QStringLiteral("12345678");
    EXPECT_TRUE(mensagemDe([&] { (void)r.f().MontarCodigoBarras(t); }).contains(QStringLiteral("Operação")));
}

TEST(Fibra, RemessaComNFeEAvalista)
{
    Fibra r;
    // The penalty date is ten days after the due date. The detail carries the penalty as 1 for a
    // percentage, 200 for 2.00 and 10 for the days.
    TZUDaTitulo& um = r.titulo();
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    um.DataMulta = QDate(2025, 3, 20);
    // Four invoices are one more than a record holds, so a second record is needed. All values
    // derive from i so that a swapped slot is noticed: amount i times 10, day i of February, and a
    // key of 44 equal digits.
    for (int i = 1; i <= 4; ++i) {
        TZUDaDadosNFe& n = um.CriarNFeNaLista();
        n.NumNFe = QString::number(i);
        n.ValorNFe = Decimal(i * 10);
        n.EmissaoNFe = QDate(2025, 2, i);
        n.ChaveNFe = QString(44, QLatin1Char('0' + i));
    }
    um.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista Ltda");
    um.Sacado.SacadoAvalista.Pessoa = TZUDaPessoa::pJuridica;
    um.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("11.444.777/0001-61");
    um.Sacado.SacadoAvalista.Logradouro = QStringLiteral("Rua C");
    um.Sacado.SacadoAvalista.CEP = QStringLiteral("12345-678");
    TZUDaTitulo& dois = r.titulo("6");
    dois.MultaValorFixo = true;
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"15.5");
    dois.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.35");
    for (int i = 1; i <= 3; ++i)
        dois.CriarNFeNaLista().NumNFe = QStringLiteral("N%1").arg(i);
    // Only a name, with no document. The name still goes into the detail at column 352, but no
    // guarantor record follows, which keeps the file at eight lines.
    dois.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Sem documento");

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 8) << "header, detail, two NF-e records, guarantor, detail, one NF-e record, trailer";
    // Sequence numbers run through the whole file, across record types and titles, so each line
    // must carry its own position.
    for (int i = 0; i < l.size(); ++i)
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6)) << "line " << i + 1;
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, txt("FIBRA01", 20) + txt("LOJA EXEMPLO", 30) + "224" + txt("FIBRA", 15) + "010325"},
                                    {395, "000001"}}));
    const QString digito = r.f().CalcularDigitoVerificador(um);
    mesmaLinha(l[1], registro(400, {
        {1, "102" + kCnpj + txt("FIBRA01", 20) + txt("NF1", 25) + "0000000123" + digito + zeros(13)},
        {90, "1" + num(200, 13) + "10"}, {108, "D01" + txt("S-1", 10) + "100325" + num(15000, 13) + "22400000" "01N010325" "0000" + zeros(13)},
        {174, "000000" + zeros(39) + "01" + kCpf + txt("JOSE DA SILVA", 30)}, {275, txt("RUA A 10", 40) + txt("CENTRO", 12) + "06010-00"},
        {335, txt("OSASCO", 15) + "SP" + txt("AVALISTA LTDA", 30)}, {392, "000000002"},
    }));
    // One invoice slot is 80 characters: 15 for the number, 13 for the amount in cents, 8 for the
    // date and 44 for the key. Three slots after the record digit fill columns 2 to 241. The date
    // and the key character are put together for one digit values of i only.
    const auto slot = [](int i) -> QString {
        return txt(QString::number(i).toLatin1().constData(), 15) + num(i * 1000, 13) + QStringLiteral("0") + QString::number(i) + QStringLiteral("022025") + QString(44, QLatin1Char('0' + i));
    };
    // An unused slot is not blank throughout: the number is blanks, while amount, date and key are
    // zeros.
    const QString vazio = brancos(15) + zeros(65);
    mesmaLinha(l[2], registro(400, {{1, "4" + slot(1) + slot(2) + slot(3)}, {395, "000003"}}));
    mesmaLinha(l[3], registro(400, {{1, "4" + slot(4) + vazio + vazio}, {395, "000004"}}));
    mesmaLinha(l[4], registro(400, {{122, "02" "11444777000161" + txt("RUA C", 40) + brancos(12) + "12345678"}, {1, "5"}, {395, "000005"}}));
    // A fixed penalty is marked 2 and written in cents, 15.50 as 1550. Without a penalty date the
    // days are 00.
    EXPECT_EQ(campo(l[5], 90, 16), QStringLiteral("2") + num(1550, 13) + QStringLiteral("00"));
    EXPECT_EQ(campo(l[5], 108, 1), QStringLiteral("6"));
    EXPECT_EQ(campo(l[5], 161, 13), num(35, 13));
    EXPECT_EQ(campo(l[5], 352, 30), txt("SEM DOCUMENTO", 30));
    EXPECT_EQ(campo(l[6], 1, 1), QStringLiteral("4"));
    EXPECT_EQ(campo(l[6], 162, 80), txt("N3", 15) + zeros(13) + zeros(8) + zeros(44)) << "three items fill one record";
    EXPECT_EQ(r.remessa(), primeira);

    // What this layout cannot carry is refused before anything is cut. It takes no message, has
    // one column for the wallet, two digits for the days up to the penalty, so 100 is too many,
    // and 44 characters for an invoice key.
    struct Recusa { const char* nome; std::function<void(TZUDaTitulo&)> preparar; const char* campo; };
    const Recusa recusas[] = {
        {"mensagem", [](TZUDaTitulo& t) { t.Mensagem << QStringLiteral("Pagar até o vencimento"); }, "Mensagem"},
        {"carteira longa", [](TZUDaTitulo& t) { t.setCarteira(QStringLiteral("112")); }, "Carteira"},
        {"multa tardia", [](TZUDaTitulo& t) { t.PercentualMulta = kiv::platform::Decimal::parse(u"1"); t.DataMulta = t.Vencimento().addDays(100); }, "DiasMulta"},
        {"chave longa", [](TZUDaTitulo& t) { t.CriarNFeNaLista().ChaveNFe = QString(45, QLatin1Char('1')); }, "Chave1"},
    };
    for (const Recusa& c : recusas) {
        Fibra x;
        c.preparar(x.titulo());
        const QString m = mensagemDe([&] { x.remessa(); });
        EXPECT_TRUE(m.startsWith(QStringLiteral("Título 1")) && m.contains(QLatin1String(c.campo))) << c.nome << ": " << m.toStdString();
    }
}

TEST(Fibra, CodigosERetorno)
{
    Fibra r;
    auto& f = r.f();
    EXPECT_EQ(f.TipoOcorrenciaToDescricao(O::toRetornoLiquidado), QStringLiteral("06-Liquidação Normal"));
    EXPECT_EQ(f.TipoOcorrenciaToDescricao(O::toRetornoBaixaSimples), QStringLiteral("09-Baixa Automática"));
    EXPECT_EQ(f.TipoOcorrenciaToDescricao(O::toRetornoCustasEdital), QStringLiteral("Ocorrência desconhecida"));
    EXPECT_EQ(f.TipoOcorrenciaToDescricao(O::toRetornoOutrasOcorrencias), QStringLiteral("Ocorrência desconhecida"));
    EXPECT_EQ(f.TipoOcorrenciaToCodRemessa(O::toRemessaAlterarUsoEmpresa), QStringLiteral("01"));
    EXPECT_EQ(f.CodOcorrenciaToTipoRemessa(18), O::toRemessaCancelarInstrucaoProtestoBaixa);
    EXPECT_TRUE(f.CodMotivoRejeicaoToDescricao(O::toRetornoBaixadoViaArquivo, 0).isEmpty());
    // Agrees with the return line below, where the 25 characters from column 38 end at 62 and the
    // bank number starts at 63.
    EXPECT_EQ(f.DefinePosicaoNossoNumeroRetorno(), 63);
    EXPECT_EQ(f.DefineTipoMulta(r.titulo()), QStringLiteral("0"));

    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, txt("FIBRA01", 20) + txt("LOJA EXEMPLO", 30) + "224"}, {95, "050325"}});
    const QString pago = registro(400, {{1, "102"}, {18, "0012000000000098765"}, {38, txt("S-1", 25) + "0000000123"}, {83, "110"},
                                        {90, "06"}, {111, "050325NF1"}, {147, "100325" + num(15000, 13) + "2371234"},
                                        {174, "01"}, {254, num(14820, 13)}, {386, "060325"}});
    // This bank gives the reason for a refusal as free text from column 241, not as codes. The
    // reader therefore fills only the description, with its padding to 140 characters, and leaves
    // the list of reason codes empty.
    const QString recusado = registro(400, {{1, "102"}, {18, "0012000000000098765"}, {63, "0000000124"}, {90, "03"}, {147, "000000"},
                                            {241, "CEP INVALIDO"}});
    const QStringList linhas{header, pago, recusado, registro(400, {{1, "9"}})};
    // The call to titulo() a few lines above added a title, so the list is cleared to make the
    // count below depend on the file alone.
    r.b.ListadeBoletos().Clear();
    r.ler(linhas);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(t.NossoNumero, QStringLiteral("0000000123"));
    // The kind stays as the code from the file; the C6 reader turns the same 01 into DM.
    EXPECT_EQ(t.EspecieDoc, QStringLiteral("01"));
    EXPECT_EQ(t.ValorPago, Decimal::parse(u"148.2"));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 6));
    EXPECT_EQ(t.Liquidacao.Banco, 237);
    EXPECT_TRUE(t.Carteira.isEmpty()) << "the wallet is read only with the beneficiary";
    const TZUDaTitulo& rec = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(rec.OcorrenciaOriginal.Tipo, O::toRetornoRegistroRecusado);
    EXPECT_EQ(rec.DescricaoMotivoRejeicaoComando, QStringList{txt("CEP INVALIDO", 140)});
    EXPECT_TRUE(rec.MotivoRejeicaoComando.isEmpty());
    EXPECT_FALSE(rec.Vencimento().isValid()) << "zeros are no due date";

    Fibra le;
    le.b.LeCedenteRetorno = true;
    // The code is made to differ from the file's FIBRA01. With LeCedenteRetorno on, the file is
    // accepted and supplies the account and the wallet. Without it, such a difference is an error,
    // as the first case below shows.
    le.b.Cedente().CodigoCedente = QStringLiteral("OUTRO");
    le.ler(linhas);
    EXPECT_EQ(le.b.ListadeBoletos().Objects(0).Carteira, QStringLiteral("110"));
    EXPECT_EQ(le.b.Cedente().Conta(), QStringLiteral("000098765"));

    struct Falha { const char* nome; std::function<void(QStringList&)> estragar; const char* mensagem; };
    // Positions are zero-based again, so 253 is column 254 and ls[1] is the second line of the
    // file. In the first case the file names another beneficiary, and the message must quote the
    // code that was read, without its padding.
    const Falha falhas[] = {
        {"outro convênio", [](QStringList& ls) { ls[0].replace(26, 20, txt("OUTRO", 20)); }, "Convênio: OUTRO do arquivo não correspondem aos dados do Cedente!"},
        {"valor ilegível", [](QStringList& ls) { ls[1].replace(253, 13, QStringLiteral("000000001482X")); }, "Linha 2"},
        {"ocorrência ilegível", [](QStringList& ls) { ls[2].replace(89, 2, QStringLiteral("0X")); }, "Linha 3"},
    };
    for (const Falha& x : falhas) {
        QStringList ls = linhas;
        x.estragar(ls);
        Fibra y;
        // The title added first must be the only one left after the failed read, even when the bad
        // line follows a good one, as in the last case.
        y.titulo();
        const QString m = mensagemDe([&] { y.ler(ls); });
        EXPECT_TRUE(m.contains(QString::fromUtf8(x.mensagem))) << x.nome << ": " << m.toStdString();
        EXPECT_EQ(y.b.ListadeBoletos().Count(), 1) << x.nome;
    }
}
