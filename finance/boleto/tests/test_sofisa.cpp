/*
 * Checks three related layouts, Sofisa and its Santander and Itau variants, against lines composed
 * by position. One fixture serves them all: the collection type given to it selects the layout,
 * and titulo() adds a title whose wallet and number each test chooses. Remittances are generated
 * twice to show that writing leaves the titles as they were, and returns are fed through ler(),
 * which checks the header's bank before the titles matter. The variants share header and trailer
 * but differ in check digit, wallet codes, bank numbers and reason texts, so an expectation of one
 * must not be copied to another.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/TZUDaBanco.h"
#include "finance/boleto/banks/TZUDaBancoSofisa.h"
#include "finance/boleto/banks/TZUDaBancoSofisaItau.h"
#include "finance/boleto/banks/TZUDaBancoSofisaSantander.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;
using O = TZUDaTipoOcorrencia;

namespace {

// Operacao and Modalidade look alike but end in different barcodes: 1234 is part of the free field
// under cobBancoSofisa, and 101 closes it under cobBancoSofisaSantander. CodigoTransmissao fills
// 27-46 of the header and 18-37 of the details.
struct Sofisa : Componente {
    explicit Sofisa(TZUDaTipoCobranca tipo = TZUDaTipoCobranca::cobBancoSofisa) : Componente(tipo)
    {
        TZUDaCedente& c = b.Cedente();
        cedentePadrao(c, QStringLiteral("4501"), QStringLiteral("12345"), QStringLiteral("1234567"));
        c.AgenciaDigito = QStringLiteral("0");
        c.ContaDigito = QStringLiteral("6");
        c.CodigoTransmissao = QStringLiteral("TRANS123");
        c.Operacao = QStringLiteral("1234");
        c.Modalidade = QStringLiteral("101");
    }
    TZUDaTitulo& titulo(const char* carteira = "121", const char* nossoNumero = "98765")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        // The setters widen the values to the selected layout, so wallet 1 becomes 001 here.
        // Assigning the member directly skips that, which a test below uses to get a wallet of the
        // wrong length.
        t.setCarteira(QString::fromLatin1(carteira));
        t.setNossoNumero(QString::fromLatin1(nossoNumero));
        t.SeuNumero = QStringLiteral("S-1");
        t.NumeroDocumento = QStringLiteral("NF1");
        t.DataDocumento = QDate(2025, 3, 1);
        t.setVencimento(QDate(2025, 3, 10));
        t.setValorDocumento(Decimal(100));
        t.Sacado.Pessoa = TZUDaPessoa::pJuridica;
        t.Sacado.NomeSacado = QStringLiteral("Ferro sa");
        t.Sacado.CNPJCPF = QStringLiteral("22.333.444/0001-55");
        t.Sacado.Logradouro = QStringLiteral("Rua A");
        t.Sacado.Numero = QStringLiteral("10");
        t.Sacado.Bairro = QStringLiteral("Centro");
        t.Sacado.Cidade = QStringLiteral("Canoas");
        t.Sacado.UF = QStringLiteral("RS");
        t.Sacado.CEP = QStringLiteral("92000-120");
        return t;
    }
    // Returns the base class, because the layout behind it changes with the collection type.
    TZUDaBancoClass& l() { return b.Banco().BancoClass(); }
};

// The bank number is the one thing that varies, as the variants accept different ones. The file
// number 00042 and the date 100325 are in the header for whichever layout reads them.
QString header(const char* banco)
{
    return registro(400, {{1, "02RETORNO01COBRANCA"}, {27, "4501"}, {33, "12345"}, {38, "6"}, {47, txt("LOJA EXEMPLO", 30)},
                          {77, banco}, {95, "100325"}, {109, "00042"}, {395, "000001"}});
}

// n is the trailer's own line number, so it has to equal the number of lines in the file, itself
// included.
QString trailer(int n) { return registro(400, {{1, "9"}, {395, num(n, 6)}}); }

} // namespace

TEST(Sofisa, DigitoCodigoDeBarrasECampos)
{
    // Agency, wallet and number, weights 2 and 1 from the right; a letter adds nothing but
    // takes its weight.
    const struct {
        const char* agencia;
        const char* carteira;
        const char* nossoNumero;
        // The digits that the rule should see, spelled out so that modulo10 can confirm the
        // layout's result. For the first case the products, with their digits added up, sum 49,
        // and 1 completes 50. With 98766 the sum is 51 and the digit 9.
        const char* regra;
        const char* digito;
    } casos[] = {
        {"4501", "121", "98765", "45011210000098765", "1"},
        {"4501", "121", "98766", "45011210000098766", "9"},
        {"4501", "121", "98764", "45011210000098764", "4"},
        {"4501", "1", "98765", "45011210000098765", "1"},
        {"45A1", "121", "98765", "45011210000098765", "1"},
        {"4B01", "121", "98765", "40011210000098765", "6"},
    };
    // Wallet 1 counts as 121, hence the same digit in the fourth case. A in place of the 0 of 4501
    // changes nothing, while B in place of the 5 takes 5 off the sum: 44, so the digit is 6.
    for (const auto& c : casos) {
        Sofisa r;
        r.b.Cedente().setAgencia(QString::fromLatin1(c.agencia));
        TZUDaTitulo& t = r.titulo(c.carteira, c.nossoNumero);
        EXPECT_EQ(r.l().CalcularDigitoVerificador(t), QLatin1String(c.digito)) << c.agencia << " " << c.nossoNumero;
        EXPECT_EQ(QString::number(modulo10(QString::fromLatin1(c.regra))), QLatin1String(c.digito)) << "the rule agrees";
    }

    Sofisa r;
    TZUDaTitulo& t = r.titulo("1");
    const QString barras = r.l().MontarCodigoBarras(t);
    // The free field is agency, wallet 121 although the title has 1, Operacao filled to 7 digits,
    // the number in 10 and its digit: 25 positions in total.
    EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("637"), t.Vencimento(), QStringLiteral("10000"),
                                     QStringLiteral("4501" "121" "0001234" "0000098765" "1")));
    conferir(barras, r.l().MontarLinhaDigitavel(barras, t));
    EXPECT_EQ(r.l().MontarCampoNossoNumero(t), QStringLiteral("45010/121/0000098765-1"));
    EXPECT_EQ(t.Carteira, QStringLiteral("001")) << "printing leaves the title's wallet";
    EXPECT_EQ(r.l().MontarCampoCodigoCedente(t), QStringLiteral("45010/1234567"));
    EXPECT_EQ(r.l().LocalPagamento(), QStringLiteral("Pagar preferencialmente nas agencias do Banco Sofisa"));
    // Assigned directly, so it stays two characters long. The free field would be one short, and
    // the barcode is refused with a message about the wallet.
    t.Carteira = QStringLiteral("12");
    EXPECT_TRUE(mensagemDe([&] { (void)r.l().MontarCodigoBarras(t); }).contains(QStringLiteral("Carteira")));
}

// The first title uses percentage fine, interest, discount, protest and messages; the second a
// fixed fine, a guarantor, another occurrence and an NF-e. That gives five lines, as only the
// first has a message record.
TEST(Sofisa, Remessa400)
{
    Sofisa r;
    TZUDaTitulo& um = r.titulo();
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2.5");
    // One day after the due date, which becomes the 01 that follows the fine at 104-105. A title
    // with no fine date gets 00 there.
    um.DataMulta = QDate(2025, 3, 11);
    // Five days after the due date. This layout puts them at 392-393 and leaves the instructions
    // at 157-160 as 0000.
    um.setDataProtesto(QDate(2025, 3, 15));
    um.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.5");
    um.DataDesconto = QDate(2025, 3, 5);
    um.ValorDesconto = Decimal(1);
    um.Mensagem = QStringList{QStringLiteral("primeira"), QStringLiteral("segunda")};
    TZUDaTitulo& dois = r.titulo("1");
    // Changes the scale of the same 2.5: as a percentage it is written with four decimals, 25000,
    // and as a fixed value in cents, 250. The 2 at position 90 is the same in both.
    dois.MultaValorFixo = true;
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"2.5");
    // A species of one letter is set to the right in its two columns, so 148-149 read blank and X.
    dois.EspecieDoc = QStringLiteral("X");
    dois.OcorrenciaOriginal.Tipo = O::toRemessaNaoProtestar;
    // The guarantor's name goes to 352-381; without one, as in the first title, the beneficiary's
    // name stands there.
    dois.Sacado.setAvalista(QStringLiteral("Avalista"));
    const QString chave(44, QLatin1Char('4'));
    dois.CriarNFeNaLista().ChaveNFe = chave;

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 5);
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, txt("TRANS123", 20) + txt("LOJA EXEMPLO", 30)},
                                    {77, "637BANCO SOFISA SA"}, {95, "010325"}, {395, "000001"}}));
    // From 111 to 147 both details agree: document number, due date, amount in cents, and 637
    // followed by zeros.
    const QString comum = txt("NF1", 10) + "100325" + num(10000, 13) + "63700000";
    const QString sacado = "02" "22333444000155" + txt("FERRO SA", 40) + txt("RUA A 10", 40) + txt("CENTRO", 12) + "92000120"
        + txt("CANOAS", 15) + "RS";
    mesmaLinha(l[1], registro(400, {{1, "102" "11222333000181" + txt("TRANS123", 20) + txt("S-1", 25) + "0000098765" "1"},
                                    {90, "2" + num(25000, 13) + "01"}, {108, "6" "01" + comum + "01N010325" "0000" + num(50, 13)},
                                    {174, "050325" + num(100, 13) + zeros(26)}, {219, sacado}, {352, txt("LOJA EXEMPLO", 30)},
                                    {392, "050000002"}}),
               2);
    // Message lines are 69 columns wide here and follow the 20 that opens the record.
    mesmaLinha(l[2], registro(400, {{1, "20" + txt("PRIMEIRA", 69) + txt("SEGUNDA", 69)}, {395, "000003"}}), 3);
    EXPECT_EQ(l[3].size(), 444) << "the NF-e key follows the 400 positions";
    mesmaLinha(l[3], registro(400, {{1, "102" "11222333000181" + txt("TRANS123", 20) + txt("S-1", 25) + "0000098765" "1"},
                                    {90, "2" + num(250, 13) + "00"}, {108, "6" "10" + comum + " XN010325" "0000" + zeros(13)},
                                    {174, "000000" + zeros(39)}, {219, sacado}, {352, txt("AVALISTA", 30)}, {392, "000000004"}})
                   + chave,
               4);
    mesmaLinha(l[4], trailer(5), 5);
    EXPECT_EQ(dois.Carteira, QStringLiteral("001")) << "wallet 1 is written as 121 and stays 1";
    EXPECT_EQ(r.remessa(), primeira) << "a second run gives the same file";
}

// Values that do not fit their columns must stop the remittance instead of being cut, and the
// message has to tell which title is at fault.
TEST(Sofisa, RemessaRecusada)
{
    const struct {
        const char* caso;
        // A plain function pointer is enough because the lambdas below capture nothing, and such
        // lambdas convert to one.
        void (*preparar)(TZUDaTitulo&);
        const char* mensagem;
    } casos[] = {
        {"six message lines", [](TZUDaTitulo& t) { t.Mensagem = QStringList(6, QStringLiteral("x")); }, "Mensagem com 6 linhas"},
        {"120 protest days", [](TZUDaTitulo& t) { t.setDataProtesto(t.Vencimento().addDays(120)); }, "DiasProtesto"},
        {"a short NF-e key", [](TZUDaTitulo& t) { t.CriarNFeNaLista().ChaveNFe = QStringLiteral("123"); }, "Chave da NF-e"},
        {"a three-letter species", [](TZUDaTitulo& t) { t.EspecieDoc = QStringLiteral("DMI"); }, "Espécie"},
    };
    for (const auto& c : casos) {
        Sofisa r;
        c.preparar(r.titulo());
        const QString m = mensagemDe([&] { (void)r.remessa(); });
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.mensagem))) << c.caso << ": " << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("S-1")) || m.contains(QStringLiteral("NF1"))) << c.caso << " names the title";
    }
    for (const TZUDaTipoCobranca tipo :
         {TZUDaTipoCobranca::cobBancoSofisa, TZUDaTipoCobranca::cobBancoSofisaSantander, TZUDaTipoCobranca::cobBancoSofisaItau}) {
        Sofisa r(tipo);
        r.b.LayoutRemessa = TZUDaLayoutRemessa::c240;
        // Wallet 109 is the one that the Itau variant accepts, so the refusal can come from the
        // 240-column layout alone and not from the wallet.
        r.titulo("109");
        EXPECT_EQ(mensagemDe([&] { (void)r.remessa(); }), QStringLiteral("Não permitido para o layout deste banco."));
    }
}

// Four details cover a settlement, a rejected entry, a rejected instruction and a second
// settlement code. The return is then read again with other options and with faults put into
// single columns.
TEST(Sofisa, Retorno400)
{
    // 378-385 hold four reason codes of two characters and 386-391 the credit date. The amount
    // paid, 102.50, is at 254 and the interest, 0.50, right after it at 267.
    const QString liquidado = registro(400, {{1, "102" "11222333000181"}, {38, txt("S-1", 25) + "0000098765" "1"}, {95, "0000000000123"},
                                             {108, "606120325" + txt("NF1", 10)}, {147, "100325" + num(10000, 13)}, {169, "4501" "0" "01" + num(250, 13)},
                                             {254, num(10250, 13) + num(50, 13)}, {378, "00000000130325"}, {395, "000002"}});
    // The reasons are 03, blank, 54 and 00. The blank is passed over without ending the list,
    // which the 00 then does.
    const QString recusado = registro(400, {{1, "102"}, {63, "0000000002"}, {108, "103"}, {378, "03  5400"}, {395, "000003"}});
    // JT has a text, ZZ gets the fallback, and AA comes after 00, so it is not read: two
    // descriptions from four slots.
    const QString instrucao = registro(400, {{1, "102"}, {63, "0000000003"}, {108, "116"}, {378, "JTZZ00AA"}, {395, "000004"}});
    const QString pago = registro(400, {{1, "102"}, {63, "0000000004"}, {108, "110"}, {378, "AA"}, {395, "000005"}});
    const QStringList linhas{header("637"), liquidado, recusado, instrucao, pago, trailer(6)};

    Sofisa r;
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 42);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 10));
    // Both dates come from column 95 of the header. The title's own credit date, 13/03, is read
    // from its detail.
    EXPECT_EQ(r.b.DataCreditoLanc, QDate(2025, 3, 10));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 4);
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(t.NossoNumero, QStringLiteral("0000098765"));
    EXPECT_EQ(t.NossoNumeroCorrespondente, QStringLiteral("0000000000123"));
    EXPECT_EQ(t.SeuNumero, QStringLiteral("S-1"));
    // The single digit at 108 is widened to the three characters of a wallet.
    EXPECT_EQ(t.Carteira, QStringLiteral("006"));
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 12));
    EXPECT_EQ(t.ValorDocumento(), Decimal(100));
    EXPECT_EQ(t.ValorDespesaCobranca, Decimal::parse(u"2.5"));
    EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"102.5"));
    EXPECT_EQ(t.ValorMoraJuros, kiv::platform::Decimal::parse(u"0.5"));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 13));
    EXPECT_EQ(t.EspecieDoc, QStringLiteral("DM"));
    EXPECT_TRUE(t.MotivoRejeicaoComando.isEmpty()) << "00 ends the reasons";
    const TZUDaTitulo& recusa = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(recusa.OcorrenciaOriginal.Tipo, O::toRetornoRemessaRejeitada);
    EXPECT_EQ(recusa.MotivoRejeicaoComando, (QStringList{QStringLiteral("03"), QStringLiteral("54")})) << "a blank reason is skipped";
    EXPECT_EQ(recusa.DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("03 CEP inválido - Não temos cobrador - Cobrador não Localizado"),
                           QStringLiteral("54 Banco informado não é nosso correspondente 140-142")}));
    EXPECT_EQ(r.b.ListadeBoletos().Objects(2).DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("JT Título possui Agenda de Protesto/Devolução"), QStringLiteral("Código de motivo não reconhecido!")}));
    EXPECT_EQ(r.b.ListadeBoletos().Objects(3).DescricaoMotivoRejeicaoComando, QStringList{QString()})
        << "a settlement's reason has no text";
    EXPECT_EQ(r.b.Cedente().Nome, QStringLiteral("Loja Exemplo")) << "the beneficiary changes only when asked";

    Sofisa completo;
    // Takes the check digit along: 63-73 are read whole as 00000987651 instead of the ten digits
    // 0000098765.
    completo.b.LerNossoNumeroCompleto = true;
    completo.ler(linhas);
    EXPECT_EQ(completo.b.ListadeBoletos().Objects(0).NossoNumero, QStringLiteral("00000987651"));
    EXPECT_EQ(completo.l().TamanhoMaximoNossoNum, 10) << "the width stays";

    // A company at 2-3 reads its CNPJ from 4-17, 00 a person's CPF from 7-17.
    Sofisa pessoa;
    pessoa.b.LeCedenteRetorno = true;
    QStringList cpf = linhas;
    // Index 1 is column 2, so this sets type 00 and the CPF with three zeros before it. Reading
    // from column 7 skips those zeros and leaves the 11 digits.
    cpf[1].replace(1, 16, QStringLiteral("0000012345678909"));
    pessoa.ler(cpf);
    EXPECT_EQ(pessoa.b.Cedente().TipoInscricao, TZUDaPessoa::pFisica);
    EXPECT_EQ(pessoa.b.Cedente().CNPJCPF(), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(pessoa.b.Cedente().Nome, QStringLiteral("LOJA EXEMPLO"));
    EXPECT_EQ(pessoa.b.Cedente().AgenciaDigito, QStringLiteral("0"));

    QStringList ruim = linhas;
    // Index 152 is column 153, the title's amount. A letter there refuses the whole return,
    // although the detail before it is sound.
    ruim[2].replace(152, 13, QStringLiteral("00000000100X0"));
    Sofisa x;
    x.titulo();
    const QString m = mensagemDe([&] { x.ler(ruim); });
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 3"))) << m.toStdString();
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 1) << "nothing is handed over";
    Sofisa outro;
    // The fault is the header's bank: this layout takes 637 and refuses 341 even with a good
    // detail after it.
    EXPECT_TRUE(mensagemDe([&] { outro.ler({header("341"), liquidado, trailer(3)}); }).contains(QStringLiteral("banco diferente")));
}

// Follows a return code to its type, and the type back to a code and a text. The trip is not
// reversible for each code, as several share a type.
TEST(Sofisa, CodigosEMotivos)
{
    const struct {
        int codigo;
        O tipo;
        // The code that the type gives back, which may differ from the one read: 1 returns as 02,
        // 10 as 06 and 40 as 28. An empty string means that the type has no code.
        const char* codigoDeVolta;
        const char* texto;
    } casos[] = {
        {1, O::toRetornoEntradaConfirmadaNaCip, "02", "Entrada Confirmada"},
        {3, O::toRetornoRemessaRejeitada, "03", "Entrada Rejeitada"},
        {10, O::toRetornoLiquidado, "06", "Liquidação Normal"},
        {22, O::toRetornoAlteracaoSeuNumero, "22", "Seu número alterado"},
        {40, O::toRetornoDebitoTarifas, "28", "Débito de Tarifas/Custas - Correspondentes"},
        {43, O::toRetornoBaixaPorProtesto, "43", "Baixado por ter sido protestado"},
        {77, O::toRetornoOutrasOcorrencias, "", "Código de tipo de ocorrência identerminado!"},
        {0, O::toTipoOcorrenciaNenhum, "", "Código de tipo de ocorrência identerminado!"},
    };
    Sofisa r;
    for (const auto& c : casos) {
        EXPECT_EQ(r.l().CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(r.l().TipoOcorrenciaToCod(c.tipo), QLatin1String(c.codigoDeVolta)) << c.codigo;
        EXPECT_EQ(r.l().TipoOcorrenciaToDescricao(c.tipo), QString::fromUtf8(c.texto)) << c.codigo;
    }
    EXPECT_EQ(r.l().CodOcorrenciaToTipoRemessa(98), O::toRemessaNaoProtestar);
    EXPECT_EQ(r.l().CodOcorrenciaToTipoRemessa(10), O::toRemessaRegistrar);
    EXPECT_EQ(r.l().CodMotivoRejeicaoToDescricao(O::toRetornoBaixaRejeitada, QStringLiteral("08")),
              QStringLiteral("08 Solicitação de baixa para título em float"));
    // From here on the component is set to 240 columns, for which this layout has no tables. The
    // calls throw instead of answering from the 400-column ones.
    r.b.LayoutRemessa = TZUDaLayoutRemessa::c240;
    EXPECT_EQ(mensagemDe([&] { (void)r.l().CodOcorrenciaToTipo(2); }), QStringLiteral("Código de ocorrência não implementado para c240!"));
    EXPECT_EQ(mensagemDe([&] { (void)r.l().TipoOcorrenciaToDescricao(O::toRetornoLiquidado); }), QStringLiteral("c240 não implementado!"));
    EXPECT_EQ(mensagemDe([&] { r.l().LerRetorno240({}); }),
              QStringLiteral("Leitura de retorno padrão CNAB 240 não implementada para Banco Sofisa SA!"));
}

// The bank number has 12 digits here, and its digit comes from modulo 11 instead of the modulo 10
// used by cobBancoSofisa.
TEST(SofisaSantander, DigitoCodigoDeBarrasECampos)
{
    for (const char* nossoNumero : {"98765", "1", "7", "123456789012"}) {
        Sofisa r(TZUDaTipoCobranca::cobBancoSofisaSantander);
        TZUDaTitulo& t = r.titulo("102", nossoNumero);
        const int resto = resto11(t.NossoNumero);
        // Remainders 0 and 1 both give 0, since 11 less either of them would need two digits. A
        // remainder of 7 gives 4.
        const QString digito = QString::number(resto <= 1 ? 0 : 11 - resto);
        EXPECT_EQ(r.l().CalcularDigitoVerificador(t), digito) << nossoNumero;
        const QString barras = r.l().MontarCodigoBarras(t);
        // The barcode starts with 033 although the files name 637. Its free field is a 9, the
        // beneficiary code, the number in 12, its digit, a 0 and Modalidade: 25 positions.
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("033"), t.Vencimento(), QStringLiteral("10000"),
                                         QStringLiteral("9" "1234567") + t.NossoNumero + digito + QStringLiteral("0" "101")));
        conferir(barras, r.l().MontarLinhaDigitavel(barras, t));
        EXPECT_EQ(r.l().MontarCampoNossoNumero(t), t.NossoNumero + QLatin1Char(' ') + digito);
    }
    Sofisa r(TZUDaTipoCobranca::cobBancoSofisaSantander);
    TZUDaTitulo& t = r.titulo();
    EXPECT_EQ(r.l().MontarCampoCodigoCedente(t), QStringLiteral("4501-0/1234567"));
    // Without the agency's digit the agency is left out altogether, not printed without its digit.
    r.b.Cedente().AgenciaDigito.clear();
    EXPECT_EQ(r.l().MontarCampoCodigoCedente(t), QStringLiteral("1234567"));
}

// First the wallet table alone, then a whole file with a protest, a discount date that counts as
// none and an instruction already taken.
TEST(SofisaSantander, Remessa400)
{
    // The wallet decides its code and whether the agency goes to 143-147.
    const struct {
        const char* carteira;
        const char* codigo;
        const char* agencia;
    } carteiras[] = {{"102", "5", "45010"}, {"101", "4", "00000"}, {"201", "6", "00000"}, {"4", "4", "00000"}, {"3", "3", "00000"}};
    for (const auto& c : carteiras) {
        Sofisa r(TZUDaTipoCobranca::cobBancoSofisaSantander);
        r.titulo(c.carteira);
        const QStringList l = r.linhas();
        EXPECT_EQ(campo(l[1], 108, 1), QLatin1String(c.codigo)) << c.carteira;
        EXPECT_EQ(campo(l[1], 140, 8), QStringLiteral("033") + QLatin1String(c.agencia)) << c.carteira;
    }

    Sofisa r(TZUDaTipoCobranca::cobBancoSofisaSantander);
    TZUDaTitulo& t = r.titulo("102");
    // The document number keeps letters and digits only, so it is written as NF12.
    t.NumeroDocumento = QStringLiteral("NF-1/2");
    t.setDataProtesto(QDate(2025, 3, 20));
    // Treated as no date: the discount's date and amount go out as zeros.
    t.DataDesconto = QDate(1999, 12, 31);
    t.Sacado.Numero = QStringLiteral("10 ");
    TZUDaTitulo& outro = r.titulo("102");
    // Takes the first instruction, so the protest's 06 has to go second and the field reads 0206.
    // In the title before, with no instruction set, it reads 0600.
    outro.Instrucao1 = QStringLiteral("02");
    outro.setDataProtesto(QDate(2025, 3, 20));
    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 4);
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, txt("TRANS123", 20) + txt("LOJA EXEMPLO", 30)},
                                    {77, "637BANCO SOFISA SA"}, {95, "010325"}, {395, "000001"}}));
    const QString digito = r.l().CalcularDigitoVerificador(t);
    // Eleven zeros fill 63-73, and the number with its digit follows at 74-86. The protest's ten
    // days are at 392-393, apart from the 06 that asks for it.
    mesmaLinha(l[1], registro(400, {{1, "102" "11222333000181" + txt("TRANS123", 20) + txt("S-1", 25) + zeros(11) + "000000098765" + digito},
                                    {90, "0" + zeros(13) + "00"}, {108, "5" "01" + txt("NF12", 10) + "100325" + num(10000, 13) + "033" "45010"},
                                    {148, "01N010325" "0600" + zeros(13) + "000000" + zeros(39)},
                                    {219, "02" "22333444000155" + txt("FERRO SA", 40) + txt("RUA A 10 ", 40) + txt("CENTRO", 12) + "92000120"
                                              + txt("CANOAS", 15) + "RS" + txt("LOJA EXEMPLO", 30)},
                                    {392, "100000002"}}),
               2);
    EXPECT_EQ(campo(l[2], 157, 4), QStringLiteral("0206")) << "the protest goes to the second instruction";
    EXPECT_TRUE(t.Instrucao1.isEmpty()) << "the writer leaves the title";
    mesmaLinha(l[3], trailer(4), 4);
    EXPECT_EQ(r.remessa(), primeira);

    Sofisa dois(TZUDaTipoCobranca::cobBancoSofisaSantander);
    dois.titulo("12");
    EXPECT_TRUE(mensagemDe([&] { (void)dois.remessa(); }).contains(QStringLiteral("Código da carteira")))
        << "a two-digit wallet code would lengthen the record";
}

// Runs the same return under both bank numbers, because this variant reads files of 033 as well as
// of 637.
TEST(SofisaSantander, Retorno400)
{
    // Type 01 at 2-3 marks a person here, where cobBancoSofisa reads 00 as one. The blank before
    // S-1 checks that the field is kept untrimmed.
    const QString detalhe = registro(400, {{1, "101" "00012345678909"}, {38, txt(" S-1", 25) + "00000098765" + "0"}, {95, "0000000000123"},
                                           {108, "501120325"}, {147, "100325" + num(10000, 13)}, {169, "4501" "0"}, {395, "000002"}});
    const QString recusado = registro(400, {{1, "101"}, {63, "00000000002"}, {108, "503"}, {378, "03ZZ00"}, {395, "000003"}});
    const QString instrucao = registro(400, {{1, "101"}, {63, "00000000003"}, {108, "516"}, {378, "37"}, {395, "000004"}});
    for (const char* banco : {"033", "637"}) {
        Sofisa r(TZUDaTipoCobranca::cobBancoSofisaSantander);
        r.b.LeCedenteRetorno = true;
        r.ler({header(banco), detalhe, recusado, instrucao, trailer(5)});
        EXPECT_EQ(r.b.NumeroArquivo, 0) << "not read here";
        EXPECT_EQ(r.b.Cedente().TipoInscricao, TZUDaPessoa::pFisica);
        ASSERT_EQ(r.b.ListadeBoletos().Count(), 3) << banco;
        const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
        EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoOutrasOcorrencias) << "01 is not in this table";
        EXPECT_EQ(r.l().TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo), QStringLiteral("Código de tipo de ocorrência identerminado!"));
        EXPECT_EQ(t.SeuNumero, txt(" S-1", 25)) << "as read";
        EXPECT_EQ(t.NossoNumero, QStringLiteral("000000098765")) << "63-73, 11 characters";
        // The field at 95 holds 13 characters, 0000000000123, and the first 12 are taken, so the
        // last digit drops off.
        EXPECT_EQ(t.NossoNumeroCorrespondente, QStringLiteral("000000000012"));
        // Wallets are four characters wide in this variant, against three in cobBancoSofisa.
        EXPECT_EQ(t.Carteira, QStringLiteral("0005"));
        EXPECT_EQ(r.b.ListadeBoletos().Objects(1).DescricaoMotivoRejeicaoComando,
                  (QStringList{QStringLiteral("03 CEP inválido – Não temos cobrador – Cobrador não Localizado"),
                               QStringLiteral("?? Código de motivo não reconhecido!")}));
        EXPECT_EQ(r.b.ListadeBoletos().Objects(2).DescricaoMotivoRejeicaoComando,
                  QStringList{QStringLiteral("37 Título Descontado – Instrução não permitida para a carteira")});
    }
    Sofisa r(TZUDaTipoCobranca::cobBancoSofisaSantander);
    EXPECT_EQ(r.l().TipoOcorrenciaToDescricao(O::toRetornoRemessaRejeitada), QStringLiteral("Entrada Rejeitada - ver motivo"));
    EXPECT_EQ(r.l().TipoOcorrenciaToDescricao(O::toRetornoDebitoTarifas), QStringLiteral("Débito de Tarifas/Custas – Correspondentes"));
    // Code 0 falls into the general type here; cobBancoSofisa gives toTipoOcorrenciaNenhum for it.
    EXPECT_EQ(r.l().CodOcorrenciaToTipo(0), O::toRetornoOutrasOcorrencias);
    r.b.LayoutRemessa = TZUDaLayoutRemessa::c240;
    EXPECT_EQ(mensagemDe([&] { r.l().LerRetorno240({}); }),
              QStringLiteral("Leitura de retorno padrão CNAB 240 não implementada para Sofisa AutBank!"));
    EXPECT_EQ(mensagemDe([&] { (void)r.l().CodMotivoRejeicaoToDescricao(O::toRetornoInstrucaoRejeitada, QStringLiteral("37")); }),
              QStringLiteral("cnab 240 não implementado!"));
}

// Wallet 109 goes out as code 4 with 341 at 139-141, while the header still names 637. Another
// wallet is refused before anything is written.
TEST(SofisaItau, Remessa400)
{
    Sofisa r(TZUDaTipoCobranca::cobBancoSofisaItau);
    TZUDaTitulo& um = r.titulo("109", "12345678");
    um.setDataProtesto(QDate(2025, 3, 15));
    um.Instrucao1 = QStringLiteral("02");
    // This document goes out as 14 zeros at 221-234, with the type at 219 still 02.
    um.Sacado.CNPJCPF = QStringLiteral("22.333.444/0001-00");
    // Fits the 40 columns of the payer's name but not the 30 at 352. With no guarantor this
    // variant puts the payer's name there, cut to FERRO E ACO DO SUL COMERCIO LI, and not the
    // beneficiary's.
    um.Sacado.NomeSacado = QStringLiteral("Ferro e Aco do Sul Comercio Limitada SA");
    TZUDaTitulo& dois = r.titulo("109", "1");
    const QString chave(44, QLatin1Char('7'));
    dois.CriarNFeNaLista().ChaveNFe = chave;
    dois.Mensagem = QStringList{QStringLiteral("msg")};

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 5);
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, txt("TRANS123", 20) + txt("LOJA EXEMPLO", 30)},
                                    {77, "637BANCO SOFISA SA"}, {95, "010325"}, {395, "000001"}}));
    // A detail is 444 long even without an NF-e: zeros take the place of the key. In
    // cobBancoSofisa such a line stays at 400.
    EXPECT_EQ(l[1].size(), 444);
    mesmaLinha(l[1], registro(400, {{1, "102" "11222333000181" + txt("TRANS123", 20) + txt("S-1", 25) + zeros(11) + "0000012345678"},
                                    {90, "0" + zeros(13) + "00"}, {108, "4" "01" + txt("NF1", 10) + "100325" + num(10000, 13) + "341" "00000"},
                                    {148, "01N010325" "0206" + zeros(13) + "000000" + zeros(39)},
                                    {219, "02" + zeros(14) + txt("FERRO E ACO DO SUL COMERCIO LIMITADA SA", 40) + txt("RUA A 10", 40)
                                              + txt("CENTRO", 12) + "92000120" + txt("CANOAS", 15) + "RS" + txt("FERRO E ACO DO SUL COMERCIO LI", 30)},
                                    {392, "050000002"}})
                   + zeros(44),
               2);
    // Column 400 is the last digit of the sequence, 000003, and the 44 digits of the key begin
    // right after it.
    EXPECT_EQ(campo(l[2], 400, 45), QStringLiteral("3") + chave) << "with an NF-e its key";
    mesmaLinha(l[3], registro(400, {{1, "20" + txt("MSG", 69)}, {395, "000004"}}), 4);
    mesmaLinha(l[4], trailer(5), 5);
    EXPECT_EQ(um.Instrucao1, QStringLiteral("02")) << "the writer leaves the title";
    EXPECT_EQ(r.remessa(), primeira);

    Sofisa outra(TZUDaTipoCobranca::cobBancoSofisaItau);
    outra.titulo("110");
    EXPECT_TRUE(mensagemDe([&] { (void)outra.remessa(); })
                    .contains(QStringLiteral("Carteira não permitida, aceita por enquanto apenas carteira 109(Código 4).")));
    QStringList linhas;
    // Calls the layout directly with a list of its own, which shows that the wallet is checked
    // before a line is added to the list.
    EXPECT_FALSE(mensagemDe([&] { outra.l().GerarRegistroTransacao400(outra.b.ListadeBoletos().Objects(0), linhas); }).isEmpty());
    EXPECT_TRUE(linhas.isEmpty()) << "no line for a refused title";
}

// The wallet is read from 83-85 and the eight-digit number from 86-93. Occurrence 96 has a type of
// its own, while 07 falls into the general one, whose text is empty.
TEST(SofisaItau, Retorno400ECodigos)
{
    const QString detalhe = registro(400, {{1, "102" "11222333000181" + txt("TRANS123", 20) + txt("S-1", 25)}, {83, "109" "12345678"},
                                           {109, "96120325" + txt("NF1", 10)}, {147, "100325" + num(10000, 13)}, {395, "000002"}});
    const QString alterado = registro(400, {{1, "102"}, {83, "109" "00000002"}, {109, "07"}, {395, "000003"}});
    Sofisa r(TZUDaTipoCobranca::cobBancoSofisaItau);
    r.ler({header("637"), detalhe, alterado, trailer(4)});
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoDebitoMensalTarifasOutrasInstrucoes);
    EXPECT_EQ(r.l().TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo), QStringLiteral("96-Tarifa Sobre Instruções – Mês anterior"));
    EXPECT_EQ(t.NossoNumero, QStringLiteral("12345678"));
    EXPECT_EQ(r.b.ListadeBoletos().Objects(1).OcorrenciaOriginal.Tipo, O::toRetornoOutrasOcorrencias);
    EXPECT_EQ(r.l().TipoOcorrenciaToDescricao(O::toRetornoOutrasOcorrencias), QString());
    EXPECT_EQ(r.l().TipoOcorrenciaToDescricao(O::toRetornoDadosAlterados), QStringLiteral("05-Campo Livre Alterado"));
    EXPECT_EQ(r.l().Numero, 341) << "the layout's number stays";

    Sofisa itau(TZUDaTipoCobranca::cobBancoSofisaItau);
    // The bank number of the layout is not what the file must carry: returns name 637, and 341,
    // which starts this variant's barcodes, is refused.
    EXPECT_TRUE(mensagemDe([&] { itau.ler({header("341"), detalhe, trailer(3)}); })
                    .contains(QStringLiteral("não é um arquivo de retorno do BANCO SOFISA SA")));
    TZUDaTitulo& novo = itau.titulo("109", "12345678");
    const QString barras = itau.l().MontarCodigoBarras(novo);
    EXPECT_TRUE(barras.startsWith(QStringLiteral("341"))) << barras.toStdString();
    conferir(barras, itau.l().MontarLinhaDigitavel(barras, novo));
    EXPECT_EQ(itau.l().LocalPagamento(), QStringLiteral("Pagar preferencialmente nas agencias do BANCO SOFISA SA"));
}

// The name finds its type whatever the case of its letters, as the one in capitals shows. The
// names are read as UTF-8 because of the accent in Itaú.
TEST(Sofisa, Selecionaveis)
{
    const std::pair<const char*, TZUDaTipoCobranca> casos[] = {
        {"Sofisa", TZUDaTipoCobranca::cobBancoSofisa},
        {"Sofisa Itaú", TZUDaTipoCobranca::cobBancoSofisaItau},
        {"SOFISA SANTANDER", TZUDaTipoCobranca::cobBancoSofisaSantander},
        {"Credisan", TZUDaTipoCobranca::cobBancoCredisan},
    };
    for (const auto& [nome, tipo] : casos)
        EXPECT_EQ(TipoCobrancaDoNome(QString::fromUtf8(nome)), tipo) << nome;
}
