/*
 * Checks the layout for titles issued by Sicoob under Bradesco's number, from the nosso número to
 * the remittance and return files. The two banks mix: the barcode carries 237, while the file
 * headers carry 756. The nosso número is built from a prefix, the agreement and the title's own
 * six digits, and the digit, barcode and detail record all rest on it. Remittance tests compare
 * whole lines or columns, and check that what does not fit is refused. Return tests feed one
 * shared set of lines to several fixtures, changing the settings or a few columns at a time.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/banks/TZUDaBancoBradescoSicoob.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

// The agreement is two characters, one short of its place in the nosso número, so the zero in
// front is tested as well.
struct SicoobBradesco : Componente {
    SicoobBradesco() : Componente(TZUDaTipoCobranca::cobBradescoSICOOB)
    {
        TZUDaCedente& c = b.Cedente();
        cedentePadrao(c, QStringLiteral("1234"), QStringLiteral("12345"), QStringLiteral("4567"));
        c.AgenciaDigito = QStringLiteral("5");
        c.ContaDigito = QStringLiteral("6");
        c.Convenio = QStringLiteral("45");
    }
    // The document is dated in 2024 and falls due in 2025, which keeps the two years apart in the
    // nosso número and the file.
    TZUDaTitulo& titulo(const char* nossoNumero = "77")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("9"));
        t.setNossoNumero(QString::fromLatin1(nossoNumero));
        t.SeuNumero = QStringLiteral("S-1");
        t.NumeroDocumento = QStringLiteral("NF1");
        t.EspecieDoc = QStringLiteral("DM");
        t.Instrucao1 = QStringLiteral("1");
        t.DataDocumento = QDate(2024, 12, 20);
        t.setVencimento(QDate(2025, 3, 10));
        t.setValorDocumento(Decimal(150));
        t.Sacado.NomeSacado = QStringLiteral("José da Silva");
        t.Sacado.CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado.Logradouro = QStringLiteral("Rua A");
        t.Sacado.Numero = QStringLiteral("10");
        t.Sacado.Bairro = QStringLiteral("Centro");
        t.Sacado.Cidade = QStringLiteral("Osasco");
        t.Sacado.UF = QStringLiteral("SP");
        t.Sacado.CEP = QStringLiteral("06010000");
        return t;
    }
    TZUDaBancoBradescoSICOOB& l() { return layout<TZUDaBancoBradescoSICOOB>(); }
};

} // namespace

TEST(SicoobBradesco, NossoNumeroDigitoECodigoDeBarras)
{
    struct Caso {
        const char* nossoNumero;
        const char* digito;
        QDate vencimento;
        const char* fator;
    };
    // The three numbers cover the branches of the digit. With wallet 9 in front, weights 2 to 7
    // from the right give 152, 155 and 154; by 11 these leave 9, 1 and 0, hence 2, P and 0. The
    // due dates start on the day the factor is 1000 again.
    const Caso casos[] = {
        {"77", "2", QDate(2025, 2, 22), "1000"},
        {"87", "P", QDate(2025, 2, 23), "1001"},
        {"78", "0", QDate(2025, 3, 10), "1016"},
    };
    for (const Caso& c : casos) {
        SicoobBradesco r;
        TZUDaTitulo& t = r.titulo(c.nossoNumero);
        t.setVencimento(c.vencimento);
        // 24 agrees with the year of DataDocumento, 045 is the agreement filled to three, and the
        // number is filled to six: 77 becomes 24045000077, eleven digits.
        const QString semDigito = QStringLiteral("24045") + QString::fromLatin1(c.nossoNumero).rightJustified(6, QLatin1Char('0'));
        EXPECT_EQ(r.l().NossoNumeroSemDigito(t), semDigito);
        EXPECT_EQ(r.l().CalcularDigitoVerificador(t), QString::fromLatin1(c.digito)) << c.nossoNumero;
        // The digit is worked out a second time by a separate helper. The wallet goes in as a
        // single 9; a zero in front would add nothing to the sum.
        EXPECT_EQ(digitoP(QLatin1Char('9') + semDigito), QString::fromLatin1(c.digito)) << "the rule agrees";
        EXPECT_EQ(r.l().MontarCampoNossoNumero(t), semDigito + QLatin1String(c.digito));
        const QString barras = r.l().MontarCodigoBarras(t);
        // The free field is again 25 digits, 4 + 2 + 11 + 7 + 1, with the wallet now at two.
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("237"), c.vencimento, QStringLiteral("15000"),
                                         QStringLiteral("1234") + QStringLiteral("09") + semDigito + QStringLiteral("0012345") + QStringLiteral("0")));
        EXPECT_EQ(barras.mid(5, 4), QLatin1String(c.fator));
        conferir(barras, r.l().MontarLinhaDigitavel(barras, t));
    }
    SicoobBradesco r;
    EXPECT_EQ(r.l().MontarCampoCodigoCedente(r.titulo()), QStringLiteral("1234-5/0012345-6"));

    // An agreement of four characters would lose one: refused, not cut.
    SicoobBradesco longo;
    longo.b.Cedente().Convenio = QStringLiteral("1234");
    EXPECT_TRUE(mensagemDe([&] { (void)longo.l().CalcularDigitoVerificador(longo.titulo()); }).contains(QStringLiteral("Convênio")));
}

TEST(SicoobBradesco, CodigosEMotivos)
{
    using O = TZUDaTipoOcorrencia;
    SicoobBradesco r;
    auto& l = r.l();
    struct Ocorrencia { int codigo; O tipo; const char* volta; const char* texto; };
    // The way back need not return the code that was read: 99 is taken as a refusal and written as
    // 03, while 5 has no type of its own and comes back as 02.
    const Ocorrencia ocorrencias[] = {
        {2, O::toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
        {99, O::toRetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
        {6, O::toRetornoLiquidado, "06", "06-Liquidação normal"},
        {35, O::toRetornoDesagendamentoDebitoAutomatico, "35", "35-Desagendamento do débito automático"},
        {5, O::toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"},
    };
    for (const Ocorrencia& o : ocorrencias) {
        EXPECT_EQ(l.CodOcorrenciaToTipo(o.codigo), o.tipo) << o.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToCod(o.tipo), QLatin1String(o.volta));
        EXPECT_EQ(l.TipoOcorrenciaToDescricao(o.tipo), QString::fromUtf8(o.texto));
    }
    EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(31), O::toRemessaOutrasOcorrencias);
    // A remittance code without a type of its own is read as a plain registration.
    EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(7), O::toRemessaRegistrar);
    struct Motivo { O tipo; int codigo; const char* texto; };
    // Reasons are numbers in this layout's call, so 7 has to be written as 07 in the general text.
    // The same 7 has a proper text under a refusal and none under a settlement: the occurrence
    // picks the table.
    const Motivo motivos[] = {
        {O::toRetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
        {O::toRetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
        {O::toRetornoRegistroRecusado, 7, "Agencia\\Conta\\Digito invalido"},
        {O::toRetornoRegistroConfirmado, 0, "00-Ocorrencia aceita"},
        {O::toRetornoLiquidado, 7, "07 - Outros Motivos"},
        {O::toRetornoDebitoTarifas, 5, "05 - Outros Motivos"},
    };
    for (const Motivo& m : motivos)
        EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.texto)) << m.codigo;
    // A listed reason without a text of this table still has its own.
    EXPECT_TRUE(l.CodMotivoRejeicaoToDescricao(O::toRetornoComandoRecusado, 8).startsWith(QStringLiteral("08")));
    EXPECT_FALSE(l.CodMotivoRejeicaoToDescricao(O::toRetornoComandoRecusado, 8).endsWith(QStringLiteral("Outros Motivos")));
}

TEST(SicoobBradesco, Remessa400)
{
    SicoobBradesco r;
    r.titulo();
    TZUDaTitulo& dois = r.titulo("78");
    // The three titles differ in what is missing. This one has no SeuNumero and the third no
    // document number, so each number has to stand in for the other.
    dois.SeuNumero.clear();
    dois.setDataProtesto(QDate(2025, 3, 15));
    dois.DataDesconto = QDate(1999, 12, 31);
    dois.ValorDesconto = Decimal(5);
    dois.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.5");
    dois.setValorDocumento(Decimal::parse(u"50.50"));
    dois.Mensagem = QStringList{QStringLiteral("primeira"), QStringLiteral("segunda"), QStringLiteral("terceira")};
    TZUDaTitulo& tres = r.titulo("87");
    tres.NumeroDocumento.clear();
    tres.OcorrenciaOriginal.Tipo = TZUDaTipoOcorrencia::toRemessaOutrasOcorrencias;
    tres.EspecieDoc = QStringLiteral("XY");
    tres.Mensagem = QStringList{QStringLiteral("so uma")};
    tres.Sacado.SacadoAvalista.Pessoa = TZUDaPessoa::pJuridica;
    tres.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("11.444.777/0001-61");
    tres.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista SA");

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    // Header, first detail, second detail with its message record, third detail and trailer. The
    // third title's guarantor and single message fit in its detail and add no line.
    ASSERT_EQ(l.size(), 6);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << "line " << i + 1;
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6));
    }
    // The account takes 13 digits and the beneficiary code 7, which fills columns 27 to 46. The 7
    // in SX0000007 is the remittance number.
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, "0000000012345"}, {40, "0004567"}, {47, txt("LOJA EXEMPLO", 30)},
                                   {77, "756BANCOOB"}, {95, "010325"}, {109, "SX0000007"}, {395, "000001"}}));
    const QString endereco = txt("RUA A 10 CENTRO OSASCO SP", 40);
    // The whole line is compared, so a stray character in a column that should be blank fails too.
    // DM becomes 01 in column 148, and Instrucao1 "1" becomes 01 with 00 after it for the second
    // instruction.
    mesmaLinha(l[1], registro(400, {{1, "1" + zeros(19) + "0000012345" + "0004567"}, {38, txt("S-1", 25)}, {63, zeros(8)},
                                   {71, "24045000077" "2" + zeros(10) + "2N"}, {109, "01"}, {111, txt("NF1", 10)},
                                   {121, "100325" + num(15000, 13) + zeros(8) + "01N201224" + "0100"}, {161, zeros(13) + "000000" + zeros(39)},
                                   {219, "01" "00012345678909"}, {235, txt("JOSé DA SILVA", 40)}, {275, endereco}, {327, "06010000"},
                                   {336, zeros(14) + "01"}, {395, "000002"}}));
    EXPECT_EQ(campo(l[2], 38, 25), txt("NF1", 25)) << "no SeuNumero: the document number";
    // 06 is the protest instruction and 05 the days from 10/03 to 15/03; they take the place of
    // the instructions set on the title.
    EXPECT_EQ(campo(l[2], 157, 4), QStringLiteral("0605")) << "protest 5 days after the due date";
    // 50 is the daily interest of 0.50 in cents. The discount of 5.00 is still written, though its
    // date is zeros.
    EXPECT_EQ(campo(l[2], 161, 32), num(50, 13) + QStringLiteral("000000") + num(500, 13)) << "a discount date before 2000 is none";
    EXPECT_EQ(campo(l[2], 315, 12), txt("PRIMEIRA", 12));
    // The first message already stands in the detail, so this record starts from the second.
    mesmaLinha(l[3], registro(400, {{1, "2" + txt("SEGUNDA", 80) + txt("TERCEIRA", 80)}, {367, "009" + zeros(25)}, {395, "000004"}}));
    EXPECT_EQ(campo(l[4], 109, 12), QStringLiteral("31") + txt("S-1", 10)) << "no document number: SeuNumero";
    // DM was turned into a number, but a kind with no number of its own passes through when it
    // fits the two columns.
    EXPECT_EQ(campo(l[4], 148, 2), QStringLiteral("XY"));
    EXPECT_EQ(campo(l[4], 157, 4), QStringLiteral("9999"));
    // 02 marks a company, and the CNPJ loses its punctuation. A title without a guarantor has 14
    // zeros and 01 here.
    EXPECT_EQ(campo(l[4], 336, 59), QStringLiteral("11444777000161") + QStringLiteral("02") + txt("AVALISTA SA", 43));
    mesmaLinha(l[5], registro(400, {{1, "9"}, {395, "000006"}}));
    EXPECT_EQ(r.remessa(), primeira) << "a second run gives the same file";
    EXPECT_EQ(dois.Mensagem.value(0), QStringLiteral("primeira")) << "the title is not changed";

    // What does not fit is refused, naming the title and the field.
    struct Recusa { const char* campo; std::function<void(TZUDaTitulo&, TZUDaCedente&)> muda; };
    const Recusa recusas[] = {
        {"Dias de protesto", [](TZUDaTitulo& t, TZUDaCedente&) { t.setDataProtesto(t.Vencimento().addDays(120)); }},
        {"Espécie", [](TZUDaTitulo& t, TZUDaCedente&) { t.EspecieDoc = QStringLiteral("DMI"); }},
        {"Convênio", [](TZUDaTitulo&, TZUDaCedente& c) { c.Convenio = QStringLiteral("1234"); }},
        {"Instrução 1", [](TZUDaTitulo& t, TZUDaCedente&) { t.Instrucao1 = QStringLiteral("123"); }},
    };
    // A new fixture for each refusal, so one bad value cannot hide behind another. The change is
    // made after the title is filled and before writing.
    for (const Recusa& x : recusas) {
        SicoobBradesco s;
        x.muda(s.titulo(), s.b.Cedente());
        const QString m = mensagemDe([&] { s.remessa(); });
        EXPECT_TRUE(m.startsWith(QStringLiteral("Título 1")) && m.contains(QString::fromUtf8(x.campo))) << m.toStdString();
    }
}

namespace {

// Sample return used by the cases below: a header, five details and a trailer. The order counts,
// since the tests pick titles by index and expect faults by line number.
QStringList retornoSicoobBradesco()
{
    // Agency, digit, account and digit fill 101 to 113. The columns read as the file number fall
    // inside them: 2345 ends the account and 6 is its digit, giving 23456.
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {47, txt("LOJA EXEMPLO", 30)}, {77, "756"},
                                          {95, "050325"}, {101, "1234" "5" "0012345" "6"}, {395, "000001"}});
    // Column 108 holds wallet 9, then occurrence 06 and its date. The amounts agree with each
    // other: 150.00 less a charge of 1.80 is the 148.20 received.
    const QString pago = registro(400, {{1, "102"}, {4, "11222333000181"}, {38, txt("S-1", 25)}, {76, "000077"}, {108, "906050325"},
                                        {117, txt("NF1", 10)}, {147, "100325"}, {153, num(15000, 13)}, {176, num(180, 13)},
                                        {254, num(14820, 13)}, {267, num(35, 13)}, {296, "060325"}, {319, "00"}});
    // The protest occurrence takes its reason from column 295 and not from 319. The due date of
    // zeros must come out as an invalid date.
    const QString protesto = registro(400, {{1, "102"}, {76, "000078"}, {108, "919"}, {147, "000000"}, {295, "A"}});
    // The next three tell apart the forms of the reason field: zeros throughout, blank, and two
    // reasons followed by zeros.
    const QString recusado = registro(400, {{1, "102"}, {76, "000087"}, {108, "903"}, {319, "0000000000"}});
    const QString branco = registro(400, {{1, "102"}, {76, "000088"}, {108, "902"}});
    const QString motivos = registro(400, {{1, "102"}, {76, "000089"}, {108, "903"}, {319, "0207000000"}});
    return {header, pago, protesto, recusado, branco, motivos, registro(400, {{1, "9"}})};
}

} // namespace

TEST(SicoobBradesco, Retorno400)
{
    using O = TZUDaTipoOcorrencia;
    const QStringList linhas = retornoSicoobBradesco();
    SicoobBradesco r;
    // A name unlike the one in the file, or the check below could not tell whether it was
    // overwritten.
    r.b.Cedente().Nome = QStringLiteral("Outro Nome");
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 23456) << "positions 109-113, over the account";
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    EXPECT_EQ(r.b.Cedente().Nome, QStringLiteral("Outro Nome")) << "the beneficiary is read only when asked for";
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 5);
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    // The file brings just the title's own six digits here, without the prefix and the agreement,
    // and the list keeps them that way.
    EXPECT_EQ(pago.NossoNumero, QStringLiteral("000077"));
    EXPECT_EQ(pago.Carteira, QStringLiteral("09"));
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 3, 5));
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(pago.ValorDocumento(), Decimal(150));
    EXPECT_EQ(pago.ValorRecebido, Decimal::parse(u"148.2"));
    EXPECT_EQ(pago.ValorDespesaCobranca, Decimal::parse(u"1.8"));
    EXPECT_EQ(pago.ValorMoraJuros, kiv::platform::Decimal::parse(u"0.35"));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 6));
    EXPECT_EQ(pago.MotivoRejeicaoComando, QStringList{QStringLiteral("00")});
    const TZUDaTitulo& protesto = r.b.ListadeBoletos().Objects(1);
    EXPECT_FALSE(protesto.Vencimento().isValid());
    EXPECT_EQ(protesto.MotivoRejeicaoComando, QStringList{QStringLiteral("A")});
    EXPECT_EQ(protesto.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("A - Aceito")});
    const TZUDaTitulo& recusado = r.b.ListadeBoletos().Objects(2);
    // Zeros throughout under a refusal mean that no reason was given, unlike the blank field of
    // the next title.
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("Sem Motivo")});
    const TZUDaTitulo& branco = r.b.ListadeBoletos().Objects(3);
    EXPECT_EQ(branco.MotivoRejeicaoComando, QStringList{QStringLiteral("00")}) << "a blank reason reads as 00";
    EXPECT_EQ(branco.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("00-Ocorrencia aceita")});
    const TZUDaTitulo& motivos = r.b.ListadeBoletos().Objects(4);
    // "0207000000" gives two reasons; the 00 pairs after them are filling and must not become
    // reasons.
    EXPECT_EQ(motivos.MotivoRejeicaoComando, (QStringList{QStringLiteral("02"), QStringLiteral("07")}));
    EXPECT_EQ(motivos.DescricaoMotivoRejeicaoComando.value(0), QStringLiteral("02-Codigo do registro detalhe invalido"));

    SicoobBradesco cedente;
    // With this setting the name in the header, column 47, replaces the one already held.
    cedente.b.LeCedenteRetorno = true;
    cedente.ler(linhas);
    EXPECT_EQ(cedente.b.Cedente().Nome, QStringLiteral("LOJA EXEMPLO"));
    EXPECT_EQ(cedente.b.Cedente().TipoInscricao, TZUDaPessoa::pJuridica);

    SicoobBradesco outroBanco;
    QStringList b237 = linhas;
    // Index 76 is column 77. The boletos carry 237, but the return must carry 756, so Bradesco's
    // own number is refused.
    b237[0].replace(76, 3, QStringLiteral("237"));
    EXPECT_TRUE(mensagemDe([&] { outroBanco.ler(b237); }).contains(QStringLiteral("não é um arquivo de retorno do Bradesco")));

    SicoobBradesco conta;
    // Just the account differs from the header's 0012345, which is enough to refuse the file.
    conta.b.Cedente().setConta(QStringLiteral("99999"));
    EXPECT_TRUE(mensagemDe([&] { conta.ler(linhas); }).contains(QStringLiteral("não correspondem aos dados do Cedente")));

    // An unreadable amount and a reason of letters are their lines' faults; nothing is read.
    QStringList ruim = linhas;
    // The amount has a letter O among its digits. Two faults on separate lines show that reading
    // goes on after the first and reports them together.
    ruim[1].replace(152, 13, QStringLiteral("00000000150O0"));
    ruim[3].replace(318, 2, QStringLiteral("AB"));
    SicoobBradesco x;
    x.titulo();
    const QString m = mensagemDe([&] { x.ler(ruim); });
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 2")) && m.contains(QStringLiteral("Linha 4"))) << m.toStdString();
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 1) << "the titles before the reading stay";
}
