/*
 * Checks the HSBC bank class in both directions: titles become printed fields, barcodes and a
 * 400-column remittance, and return lines of 400 or 240 columns become titles again. A small
 * fixture holds one component with a fixed beneficiary and adds titles to its list, so the order
 * of those calls is the order of the detail records. Expected records are built from pairs of
 * column and text, with columns counted from 1. A title must receive its wallet before its number,
 * because the wallet decides how long that number may be. Refusals are checked through the text of
 * the exception that the call raises.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/banks/TZUDaBancoHSBC.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;
using O = TZUDaTipoOcorrencia;

namespace {

// The beneficiary's values are repeated literally in the expected barcodes and records: agency
// 0123, account 45678 with the two-character digit 90, and code 7654021. Changing one here means
// changing those strings too.
struct Hsbc : Componente {
    explicit Hsbc(TZUDaLayoutRemessa layout = TZUDaLayoutRemessa::c400) : Componente(TZUDaTipoCobranca::cobHSBC, layout)
    {
        TZUDaCedente& c = b.Cedente();
        cedentePadrao(c, QStringLiteral("0123"), QStringLiteral("45678"), QStringLiteral("7654021"));
        c.AgenciaDigito = QStringLiteral("4");
        c.ContaDigito = QStringLiteral("90");
        // The agreement opens a registered number: 40711, then 00529, then check digit 5, gives
        // 40711005295.
        c.Convenio = QStringLiteral("40711");
    }
    // Adds a title to the component's own list and returns a reference to it, so a test can adjust
    // it before generating. The defaults are a 150.00 title in the registered wallet for a payer
    // who is a natural person.
    TZUDaTitulo& titulo(const char* carteira = "CSB", const char* nossoNumero = "529")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        // The wallet goes first; setting the number while the wallet is empty raises an error.
        t.setCarteira(QString::fromLatin1(carteira));
        t.setNossoNumero(QString::fromLatin1(nossoNumero));
        tituloComum(t, 150, "123.456.789-09", QStringLiteral("Osasco"), QStringLiteral("SP"), QStringLiteral("06010-000"));
        t.EspecieDoc = QStringLiteral("DP");
        // This date comes back as 150326 in the records and as 0746 in the unregistered barcode,
        // being day 74 of a year that ends in 6.
        t.setVencimento(QDate(2026, 3, 15));
        return t;
    }
    TZUDaBancoHSBC& l() { return layout<TZUDaBancoHSBC>(); }
};

// Modulo 11 check digit computed apart from the bank class. Remainders 0 and 1 would give 11 and
// 10, which are not single digits, so both become 0; remainder 6 gives 5.
QString digito11(const QString& documento, int pesoMaximo)
{
    const int r = resto11(documento, pesoMaximo);
    return QString::number(r <= 1 ? 0 : 11 - r);
}

} // namespace

// Covers the printed number, the printed beneficiary code, the barcode and the digitable line for
// both wallets, each given by name and by number. The two spellings of a wallet must produce
// identical results.
TEST(Hsbc, NossoNumeroCamposECodigoDeBarras)
{
    // The free field is 25 digits. Registered: number with digit (11), agency 0123, account
    // 4567890, then 001. Unregistered: beneficiary code 7654021, number in 13 digits, due date as
    // 0746, then 2.
    struct Caso {
        const char* carteira;
        const char* nossoNumero;
        const char* impresso;
        const char* cedente;
        const char* campoLivre;
    };
    // Wallet 1 is kept as "001" by the title and is still the registered wallet.
    const Caso casos[] = {
        {"CSB", "529", "40711005295", "0123-7654021", "4071100529501234567890001"},
        {"1", "529", "40711005295", "0123-7654021", "4071100529501234567890001"},
        {"CNR", "98765", "0000000098765-444", "7654021", "7654021000000009876507462"},
        {"2", "98765", "0000000098765-444", "7654021", "7654021000000009876507462"},
    };
    for (const Caso& c : casos) {
        Hsbc r;
        TZUDaTitulo& t = r.titulo(c.carteira, c.nossoNumero);
        EXPECT_EQ(r.l().MontarCampoNossoNumero(t), QLatin1String(c.impresso)) << c.carteira;
        EXPECT_EQ(r.l().MontarCampoCodigoCedente(t), QLatin1String(c.cedente)) << c.carteira;
        const QString barras = r.l().MontarCodigoBarras(t);
        // The amount is handed over in cents, so 150.00 is 15000.
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("399"), t.Vencimento(), QStringLiteral("15000"), QLatin1String(c.campoLivre)))
            << c.carteira;
        conferir(barras, r.l().MontarLinhaDigitavel(barras, t));
    }
    // The registered digit and the unregistered check code by the rule, not by the layout.
    Hsbc r;
    // With weights 2 to 7 from the right, the products of 4071100529 add up to 94; 94 mod 11 is 6,
    // and 11 - 6 is 5.
    EXPECT_EQ(digito11(QStringLiteral("4071100529"), 7), QStringLiteral("5"));
    TZUDaTitulo& cnr = r.titulo("CNR", "98765");
    // 98765 with weights 2 to 6 gives 150, remainder 7, so the first digit is 4. The leading zeros
    // add nothing to the sum.
    const QString d1 = digito11(QStringLiteral("0000000098765"), 9);
    // The second digit covers the number with 44 appended, the due date as ddMMyy and the
    // beneficiary code: 9876544 + 150326 + 7654021 = 17680891. Its weighted sum is 216, remainder
    // 7, so the digit is again 4 and the whole code reads 444.
    const QString soma = QString::number(98765LL * 100 + d1.toLongLong() * 10 + 4 + 150326 + 7654021);
    EXPECT_EQ(r.l().CalcularDigitoVerificador(cnr), d1 + QLatin1Char('4') + digito11(soma, 9));

    struct Juliana { QDate data; const char* texto; };
    // Three digits for the day of the year, then the last digit of the year: 31 December 2025 is
    // 365 and 5, 1 February 2026 is 032 and 6. A null date gives four zeros.
    const Juliana julianas[] = {{QDate(2025, 12, 31), "3655"}, {QDate(2026, 2, 1), "0326"}, {QDate(), "0000"}};
    for (const Juliana& j : julianas)
        EXPECT_EQ(TZUDaBancoHSBC::DataJuliana(j.data), QLatin1String(j.texto));

    TZUDaTitulo& outra = r.titulo("CSB");
    // Assigning the field directly skips the setter, which leaves the title with a wallet that is
    // neither of the two. The barcode refuses it, while the printed number still comes out.
    outra.Carteira = QStringLiteral("3");
    EXPECT_TRUE(mensagemDe([&] { (void)r.l().MontarCodigoBarras(outra); }).startsWith(QStringLiteral("Carteira Inválida.\r\nUtilize")));
    EXPECT_EQ(r.l().MontarCampoNossoNumero(outra), outra.NossoNumero + QLatin1Char('-') + r.l().CalcularDigitoVerificador(outra))
        << "the printed fields take the unregistered form";
    Hsbc longo;
    // Six digits instead of five would not fit the composed number, so the call is refused and the
    // message names the agreement.
    longo.b.Cedente().Convenio = QStringLiteral("407110");
    EXPECT_TRUE(mensagemDe([&] { (void)longo.l().MontarCampoNossoNumero(longo.titulo()); }).contains(QStringLiteral("Convênio")));
}

// The wallet sets the limit: five digits when registered, thirteen when not. Shorter registered
// numbers are padded with zeros on the left, longer ones are refused.
TEST(Hsbc, TamanhoDoNossoNumeroPorCarteira)
{
    Hsbc r;
    EXPECT_EQ(r.titulo("CSB", "529").NossoNumero, QStringLiteral("00529"));
    EXPECT_TRUE(mensagemDe([&] { r.titulo("1", "123456"); }).contains(QStringLiteral("5")));
    // A registered title before it leaves the unregistered size as it was.
    EXPECT_EQ(r.titulo("CNR", "1234567890123").NossoNumero, QStringLiteral("1234567890123"));
    EXPECT_EQ(r.l().TamanhoMaximoNossoNum, 13);
    EXPECT_EQ(mensagemDe([&] { r.titulo("", "1"); }), QStringLiteral("Banco HSBC requer que a carteira seja informada antes do Nosso Número."));
}

// Generates one file with three different titles and compares it column by column, then checks
// titles that must be refused. The first title is plain, the second carries instructions, a fine
// and a protest date, and the third is unregistered with a guarantor and a discount.
TEST(Hsbc, Remessa400)
{
    Hsbc r;
    TZUDaTitulo& um = r.titulo();
    TZUDaTitulo& dois = r.titulo();
    dois.Instrucao1 = QStringLiteral("22");
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    // Together with the date below this gives 2% of 150.00 = 3.00, charged from 5 days after the
    // due date.
    dois.DataMoraJuros = QDate(2026, 3, 20);
    // 14 April is 30 days after the due date, which is the 30 expected at column 392.
    dois.setDataProtesto(QDate(2026, 4, 14));
    dois.OcorrenciaOriginal.Tipo = O::toRemessaBaixar;
    dois.EspecieDoc = QStringLiteral("XY");
    TZUDaTitulo& tres = r.titulo("CNR", "98765");
    tres.Sacado.Pessoa = TZUDaPessoa::pJuridica;
    tres.Sacado.setAvalista(QStringLiteral("Avalista Ltda"));
    tres.DataDesconto = QDate(2026, 3, 5);
    tres.ValorDesconto = Decimal::parse(u"7.5");
    r.b.Cedente().ResponEmissao = TZUDaResponEmissao::tbBancoEmite;
    (void)um;

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    // Header, three details and trailer.
    ASSERT_EQ(l.size(), 5);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << "line " << i + 1;
        // The last six columns of each record carry its own sequence number, starting at 1 with
        // the header.
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6));
    }
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, "0012355" "0123" "4567890"}, {47, "LOJA EXEMPLO"},
                                    {77, "399HSBC"}, {95, "010325" "01600" "BPI"}, {111, "LANCV08"}, {395, "000001"}}));
    const QString cedente = QStringLiteral("102" "11222333000181" "0" "0123" "55" "0123" "4567890");
    // Full comparison of the plain title. Unused dates and amounts are zeros, not blanks, and the
    // payer's 11-digit document is padded to 14.
    mesmaLinha(l[1], registro(400, {{1, cedente}, {38, txt("S-1", 25) + "40711005295"},
                                    {74, "000000" + zeros(11) + "000000" + zeros(11) + "1" "01" + txt("NF1", 10) + "150326" + num(15000, 13)},
                                    {140, "399" "00000" "01" "N" "010325" "0000" + zeros(13) + "000000" + zeros(13) + zeros(13) + zeros(13)},
                                    {219, "01" "00012345678909" + txt("JOSE DA SILVA", 40) + txt("RUA A10", 38)},
                                    {315, txt("CENTRO", 12) + "06010" "000" + txt("OSASCO", 15) + "SP"}, {391, "S  9000002"}}));
    // A write-off request is sent as 02, where the plain title has 01 for registration.
    EXPECT_EQ(campo(l[2], 109, 2), QStringLiteral("02"));
    EXPECT_EQ(campo(l[2], 148, 2), QStringLiteral("XY")) << "a species outside the table is written as given";
    EXPECT_EQ(campo(l[2], 157, 2), QStringLiteral("22"));
    // The 13 columns split into ten for the amount in cents, 0000000300, and three for the days,
    // 005.
    EXPECT_EQ(campo(l[2], 206, 13), QStringLiteral("0000000300005")) << "2% of 150.00 and 5 days";
    EXPECT_EQ(campo(l[2], 392, 2), QStringLiteral("30"));
    // An unregistered number goes without its check code, in the positions it fits.
    EXPECT_EQ(campo(l[3], 63, 11), QStringLiteral("00000098765"));
    // The discount date and amount are written twice in these 34 columns, with 11-digit amounts;
    // the field at column 174 repeats them with 13 digits.
    EXPECT_EQ(campo(l[3], 74, 34), QStringLiteral("050326") + num(750, 11) + "050326" + num(750, 11));
    EXPECT_EQ(campo(l[3], 174, 19), QStringLiteral("050326") + num(750, 13));
    EXPECT_EQ(campo(l[3], 219, 2), QStringLiteral("02"));
    // The guarantor takes 39 columns here, and the S after it sits in column 391, as in the plain
    // title.
    EXPECT_EQ(campo(l[3], 352, 40), txt("AVALISTA LTDA", 39) + "S");
    mesmaLinha(l[4], registro(400, {{1, "9"}, {395, "000005"}}));
    // Generating must not change the titles, otherwise a repeated run would send different
    // instructions to the bank.
    EXPECT_EQ(r.remessa(), primeira) << "a second run gives the same file";
    EXPECT_EQ(dois.Instrucao1, QStringLiteral("22"));

    // Each adjustment leaves a title that its setters accept but the record cannot hold: protest
    // days have two columns, as does the species, and the unregistered number has 11 although the
    // title allows 13.
    struct Recusa { const char* oQue; std::function<void(TZUDaTitulo&)> ajuste; const char* campo; };
    const Recusa recusas[] = {
        {"120 protest days", [](TZUDaTitulo& t) { t.setDataProtesto(t.Vencimento().addDays(120)); }, "Dias de protesto"},
        {"three-letter species", [](TZUDaTitulo& t) { t.EspecieDoc = QStringLiteral("DMI"); }, "Espécie"},
        {"letter in an instruction", [](TZUDaTitulo& t) { t.Instrucao2 = QStringLiteral("A"); }, "Instrucao2"},
        {"CNR number beyond 11 digits", [](TZUDaTitulo& t) { t.setCarteira(QStringLiteral("CNR")); t.setNossoNumero(QStringLiteral("123456789012")); }, "NossoNumero"},
    };
    for (const Recusa& c : recusas) {
        Hsbc x;
        // A valid title comes first so that the message has to point at the second one.
        x.titulo();
        c.ajuste(x.titulo());
        const QString m = mensagemDe([&] { x.remessa(); });
        EXPECT_TRUE(m.startsWith(QStringLiteral("Título 2")) && m.contains(QString::fromUtf8(c.campo))) << c.oQue << ": " << m.toStdString();
    }
}

// Columns 206 to 218 are shared by the rebate and the fine, and the content depends on the
// occurrence, the rebate value and the first instruction.
TEST(Hsbc, AbatimentoOuMulta)
{
    // A rebate above zero wins: 5 becomes 500 cents and the fine is left out. Otherwise the
    // instruction picks the form: 22 writes amount and days, 15 writes date, percentage 0200 and
    // three blanks, 24 writes the amount and 000, 73 writes six blanks, the percentage 0250 and
    // the days. A zero fine leaves 22 with zeros throughout.
    struct Caso {
        O ocorrencia;
        const char* abatimento;
        const char* instrucao;
        double multa;
        const char* esperado;
    };
    const Caso casos[] = {
        {O::toRemessaConcederAbatimento, "5", "22", 2, "0000000000500"},
        {O::toRemessaConcederAbatimento, "0", "22", 2, "0000000300005"},
        {O::toRemessaRegistrar, "0", "15", 2, "200326" "0200" "   "},
        {O::toRemessaRegistrar, "0", "24", 2, "0000000300" "000"},
        {O::toRemessaRegistrar, "0", "73", 2.5, "      " "0250" "005"},
        {O::toRemessaRegistrar, "0", "22", 0, "0000000000000"},
    };
    for (const Caso& c : casos) {
        Hsbc r;
        TZUDaTitulo& t = r.titulo();
        t.OcorrenciaOriginal.Tipo = c.ocorrencia;
        t.ValorAbatimento = Decimal::parse(QString::fromLatin1(c.abatimento));
        t.Instrucao1 = QString::fromLatin1(c.instrucao);
        t.PercentualMulta = kiv::platform::Decimal::fromDouble(c.multa);
        t.DataMoraJuros = QDate(2026, 3, 20);
        EXPECT_EQ(campo(r.linhas().at(1), 206, 13), QLatin1String(c.esperado)) << c.instrucao << " " << c.abatimento;
    }
}

// Translates bank codes to occurrence types and back, and reasons to their descriptions.
TEST(Hsbc, CodigosEMotivos)
{
    Hsbc r;
    auto& l = r.l();
    // Going to a type and back does not preserve the code. Codes 6 and 16 both mean settled, which
    // is written as 06; 33 returns as 22, and 34 and 50 both return as 02. Callers that need the
    // bank's original code cannot recover it from the type.
    struct Codigo { int codigo; O tipo; const char* volta; const char* texto; };
    const Codigo codigos[] = {
        {6, O::toRetornoLiquidado, "06", "06-Liquidação normal"},
        {16, O::toRetornoLiquidado, "06", "06-Liquidação normal"},
        {33, O::toRetornoRecebimentoInstrucaoAlterarDados, "22", "22-Titulo com Pagamento Cancelado"},
        {34, O::toRetornoRetiradoDeCartorio, "02", "02-Entrada Confirmada"},
        {99, O::toRetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
        {31, O::toRetornoLiquidadoPorConta, "31", "31-Liquidação normal em Cheque/Compensação/Banco Correspondente"},
        {50, O::toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"},
    };
    for (const Codigo& c : codigos) {
        EXPECT_EQ(l.CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToCod(c.tipo), QLatin1String(c.volta)) << c.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToDescricao(c.tipo), QString::fromUtf8(c.texto)) << c.codigo;
    }
    // The cheque type has its own code 16, although reading 16 gives the settled type.
    EXPECT_EQ(l.TipoOcorrenciaToCod(O::toRetornoTituloPagoEmCheque), QStringLiteral("16"));
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoTituloPagoEmCheque), QStringLiteral("16-Titulo Pago em Cheque - Vinculado"));
    EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(18), O::toRemessaCancelarInstrucaoProtestoBaixa);
    EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(7), O::toRemessaRegistrar);
    // A reason only has meaning together with its occurrence: 0 is an accepted entry under one
    // type and a cash payment under another. Texts are compared exactly, including separators that
    // vary between 00-, 10= and 12 - and entries with no number in front.
    struct Motivo { O tipo; int codigo; const char* texto; };
    const Motivo motivos[] = {
        {O::toRetornoRegistroConfirmado, 0, "00-Ocorrencia aceita"},
        {O::toRetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
        {O::toRetornoLiquidado, 0, "00-Titulo pago com dinheiro"},
        {O::toRetornoLiquidado, 12, "12 - Outros Motivos"},
        {O::toRetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
        {O::toRetornoBaixaRejeitada, 7, "07-Agencia\\Conta\\Digito invalidos"},
        {O::toRetornoOcorrenciasDoSacado, 116, "116-Sacado aceita/reconhece o faturamento"},
        {O::toRetornoComandoRecusado, 94, "94-Título Penhorado – Instrução Não Liberada pela Agência"},
        {O::toRetornoRegistroRecusado, 2, "02-Codigo do registro detalhe invalido"},
        {O::toRetornoRegistroRecusado, 8, "Nosso numero invalido"},
        {O::toRetornoRegistroRecusado, 65, "Limite excedido"},
        {O::toRetornoDebitoTarifas, 104, "104-TR Crédito on-line"},
        {O::toRetornoEntradaRejeitaCEPIrregular, 48, "48-CEP invalido"},
        {O::toRetornoDesagendamentoDebitoAutomatico, 81, "81-Tentativas esgotadas, baixado"},
        {O::toRetornoTituloEmSer, 3, "03 - Outros Motivos"},
    };
    for (const Motivo& m : motivos)
        EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.texto)) << m.codigo;
}

namespace {

// Return header with the file date 5 March 2025 at column 95, credit date 6 March at column 120
// and file number 12 at column 389. The service name varies because the unregistered return is
// announced there.
QString header400(const char* servico = "COBRANCA")
{
    return registro(400, {{1, "02RETORNO01"}, {12, txt(servico, 15)}, {28, "0123"}, {38, "45678" "90"}, {47, txt("LOJA EXEMPLO", 30)},
                          {77, "399HSBC"}, {95, "050325"}, {109, "00007654021"}, {120, "060325"}, {389, "00012"}, {395, "000001"}});
}

// One return detail for a registered title, with amounts in cents: 1.50 of expenses at column 176
// and 148.50 received at column 254. Occurrence, reasons and face value are parameters so that a
// test can also pass unreadable text.
QString detalhe400(const char* ocorrencia, const char* motivos, const char* valor = "0000000015000")
{
    return registro(400, {{1, "114"}, {4, "11222333000181"}, {38, txt("S-1", 25)}, {108, "1"}, {109, ocorrencia},
                          {111, "050325"}, {117, txt("NF1", 10)}, {127, "40711005295"}, {147, "150326"}, {153, valor},
                          {176, num(150, 13)}, {254, num(14850, 13)}, {295, "A"}, {319, motivos}});
}

} // namespace

// Reads a whole file, then an empty one, an unregistered one, damaged ones, files of another
// beneficiary, and finally one that fills in the beneficiary.
TEST(Hsbc, Retorno400)
{
    const QString trailer = registro(400, {{1, "9"}});
    const QStringList linhas{header400(), detalhe400("06", "  "), detalhe400("03", "0800  16"), detalhe400("19", ""), trailer};
    Hsbc r;
    // The title added here must be gone after reading: three details give exactly three titles.
    r.titulo();
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    EXPECT_EQ(r.b.DataCreditoLanc, QDate(2025, 3, 6));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 3);
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(pago.Carteira, QStringLiteral("001"));
    EXPECT_EQ(pago.NossoNumero, QStringLiteral("40711005295")) << "the registered number as the bank gives it";
    EXPECT_EQ(pago.ValorDocumento(), Decimal(150));
    EXPECT_EQ(pago.ValorRecebido, Decimal::parse(u"148.5"));
    EXPECT_EQ(pago.ValorDespesaCobranca, Decimal::parse(u"1.5"));
    EXPECT_EQ(pago.Vencimento(), QDate(2026, 3, 15));
    // Blank reason columns on a settled title count as reason 00.
    EXPECT_EQ(pago.MotivoRejeicaoComando, QStringList{QStringLiteral("00")});
    EXPECT_EQ(pago.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("00-Titulo pago com dinheiro")});
    const TZUDaTitulo& recusado = r.b.ListadeBoletos().Objects(1);
    // Of the pairs 08, 00, blank and 16, only 08 and 16 are kept for a refused entry.
    EXPECT_EQ(recusado.MotivoRejeicaoComando, (QStringList{QStringLiteral("08"), QStringLiteral("16")}));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando.value(0), QStringLiteral("Nosso numero invalido"));
    const TZUDaTitulo& protesto = r.b.ListadeBoletos().Objects(2);
    // For occurrence 19 the reason is the letter at column 295, not the columns at 319.
    EXPECT_EQ(protesto.MotivoRejeicaoComando, QStringList{QStringLiteral("A")});
    EXPECT_EQ(protesto.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("A - Aceito")});
    EXPECT_EQ(r.b.Cedente().Nome, QStringLiteral("Loja Exemplo")) << "the beneficiary is only checked";

    Hsbc vazio;
    vazio.ler({header400(), trailer});
    EXPECT_EQ(vazio.b.ListadeBoletos().Count(), 0);

    Hsbc cnr;
    QString linhaCnr = detalhe400("06", "");
    // QString::replace counts from 0, so 62 is column 63. Each replacement is as long as the text
    // it removes; otherwise the later columns would shift.
    linhaCnr.replace(62, 13, QStringLiteral("0000000098765"));
    linhaCnr.replace(82, 6, QStringLiteral("070325"));
    linhaCnr.replace(107, 1, QStringLiteral("2"));
    cnr.ler({header400("COBRANCA CNR"), linhaCnr, trailer});
    const TZUDaTitulo& t = cnr.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.NossoNumero, QStringLiteral("0000000098765"));
    EXPECT_EQ(t.SeuNumero, QStringLiteral("NF1   "));
    // An unregistered return dates the credit on each title, and the component's own credit date
    // stays unset even though the header has one.
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 7));
    EXPECT_FALSE(cnr.b.DataCreditoLanc.isValid());

    // All or nothing: a line that cannot be read is reported and no title is handed over.
    struct Ruim { QString linha; const char* erro; };
    // A letter in the amount, in the reason and in the occurrence code, each on the third line
    // after a readable detail.
    const Ruim ruins[] = {
        {detalhe400("06", "", "00000001X5000"), "Linha 3"},
        {detalhe400("06", "0A"), "Linha 3"},
        {detalhe400("0X", ""), "Linha 3"},
    };
    for (const Ruim& c : ruins) {
        Hsbc x;
        x.titulo();
        const QString m = mensagemDe([&] { x.ler({header400(), detalhe400("06", ""), c.linha, trailer}); });
        EXPECT_TRUE(m.contains(QLatin1String(c.erro))) << m.toStdString();
        // The readable second line is not added either; the list still holds just the title from
        // before.
        EXPECT_EQ(x.b.ListadeBoletos().Count(), 1);
        EXPECT_EQ(x.b.ListadeBoletos().Objects(0).SeuNumero, QStringLiteral("S-1"));
    }

    // One beneficiary value differs from the file in each case. In the messages, Informado is the
    // component's value and Esperado the file's. Leading zeros do not count as a difference, since
    // 7654021 passes against 00007654021 in the first read.
    struct Outro { std::function<void(TZUDaCedente&)> ajuste; const char* inicio; };
    const Outro outros[] = {
        {[](TZUDaCedente& c) { c.setCNPJCPF(QStringLiteral("11.444.777/0001-61")); }, "CNPJ\\CPF do arquivo inválido"},
        {[](TZUDaCedente& c) { c.CodigoCedente = QStringLiteral("7654022"); }, "Cedente do arquivo inválido\r\rInformado = 7654022\rEsperado = 00007654021"},
        {[](TZUDaCedente& c) { c.setAgencia(QStringLiteral("0124")); }, "Agencia do arquivo inválido"},
        {[](TZUDaCedente& c) { c.setConta(QStringLiteral("45679")); }, "Conta do arquivo inválido\r\rInformado = 45679\rEsperado = 45678"},
    };
    for (const Outro& o : outros) {
        Hsbc x;
        o.ajuste(x.b.Cedente());
        const QString m = mensagemDe([&] { x.ler(linhas); });
        EXPECT_TRUE(m.startsWith(QString::fromUtf8(o.inicio))) << m.toStdString();
    }

    Hsbc le;
    // With this flag the file's beneficiary is taken over, where otherwise it is only compared.
    le.b.LeCedenteRetorno = true;
    le.b.Cedente().Nome.clear();
    le.ler(linhas);
    EXPECT_EQ(le.b.Cedente().Nome, QStringLiteral("LOJA EXEMPLO"));
    EXPECT_EQ(le.b.Cedente().ContaDigito, QStringLiteral("90"));
    EXPECT_EQ(le.b.Cedente().TipoInscricao, TZUDaPessoa::pJuridica);
}

namespace {

// Segment T carries the title itself: number, due date as ddMMyyyy, face value in cents, paying
// bank 001 with agency 12345, expenses and up to five two-digit reasons.
QString segmentoT(const char* ocorrencia, const char* motivos, const char* valor = "000000000015000")
{
    return registro(240, {{1, "39900013"}, {9, "00001T "}, {16, ocorrencia}, {38, "0000040711005"}, {58, "1"}, {59, txt("S-1", 15)},
                          {74, "31122025"}, {82, valor}, {97, "00112345"}, {199, num(150, 15)}, {214, motivos}});
}

QString segmentoU()
{
    return registro(240, {{1, "39900013"}, {9, "00002U "}, {16, "06"}, {18, num(120, 15)}, {78, num(14850, 15)}, {93, num(14700, 15)},
                          {138, "05032025" "06032025"}});
}

} // namespace

TEST(Hsbc, Retorno240)
{
    const QString header = registro(240, {{1, "39900000"}, {18, "2" "11222333000181"}, {53, "00123" "4"}, {59, "000000045678" "9"},
                                          {73, txt("LOJA EXEMPLO", 30)}, {143, "2" "05032025"}, {158, "000012"}});
    const QString lote = registro(240, {{1, "39900011R01"}, {18, "2" "011222333000181"}, {200, "06032025"}});
    const QString trailer = registro(240, {{1, "39999999"}});
    // The first U has no T before it and must not create a title; the last T has no U and must
    // still count. That leaves two titles.
    const QStringList linhas{header, lote, segmentoU(), segmentoT("06", "  "), segmentoU(), segmentoT("03", "0800  16"), trailer};
    Hsbc r(TZUDaLayoutRemessa::c240);
    // In this layout the code is compared with the header's account and digit, 45678 and 9, and
    // not with 7654021.
    r.b.Cedente().CodigoCedente = QStringLiteral("456789");
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    EXPECT_EQ(r.b.DataCreditoLanc, QDate(2025, 3, 6));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 12, 31));
    EXPECT_EQ(pago.NossoNumero, QStringLiteral("0000040711005"));
    EXPECT_EQ(pago.SeuNumero, QStringLiteral("S-1"));
    EXPECT_EQ(pago.ValorPago, Decimal::parse(u"148.5"));
    EXPECT_EQ(pago.ValorRecebido, Decimal(147));
    EXPECT_EQ(pago.ValorMoraJuros, kiv::platform::Decimal::parse(u"1.2"));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 6));
    EXPECT_EQ(pago.Liquidacao.Banco, 1);
    EXPECT_EQ(pago.Liquidacao.Agencia, QStringLiteral("12345"));
    // Unlike the 400-column return, blank reasons stay empty here instead of becoming 00.
    EXPECT_TRUE(pago.MotivoRejeicaoComando.isEmpty());
    const TZUDaTitulo& recusado = r.b.ListadeBoletos().Objects(1);
    // The pair 00 is kept in this layout, and only blank pairs are skipped.
    EXPECT_EQ(recusado.MotivoRejeicaoComando, (QStringList{QStringLiteral("08"), QStringLiteral("00"), QStringLiteral("16")}));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando.value(0), QStringLiteral("Nosso numero invalido"));
    // The ten reason columns are also kept as they came, blanks included.
    EXPECT_EQ(recusado.CodigoLiquidacao, QStringLiteral("0800  16  "));

    Hsbc x(TZUDaLayoutRemessa::c240);
    x.b.Cedente().CodigoCedente = QStringLiteral("456789");
    x.titulo();
    QStringList ruim = linhas;
    // Index 5 is the sixth line, the number expected in the message.
    ruim[5] = segmentoT("03", "", "00000000001X000");
    const QString m = mensagemDe([&] { x.ler(ruim); });
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 6"))) << m.toStdString();
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 1);

    Hsbc outra(TZUDaLayoutRemessa::c240);
    // The fixture's code 7654021 does not match the account, so this read fails; the same
    // component can then read the file once the flag is set.
    EXPECT_TRUE(mensagemDe([&] { outra.ler(linhas); }).startsWith(QStringLiteral("Agencia: 00123")));
    outra.b.LeCedenteRetorno = true;
    outra.ler(linhas);
    const TZUDaCedente& c = outra.b.Cedente();
    EXPECT_EQ(c.CodigoCedente, QStringLiteral("0000000456789"));
    EXPECT_EQ(c.AgenciaDigito, QStringLiteral("0"));
    EXPECT_EQ(c.Nome, QStringLiteral("LOJA EXEMPLO"));
    EXPECT_EQ(c.TipoInscricao, TZUDaPessoa::pJuridica);
}
