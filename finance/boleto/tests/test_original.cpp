/*
 * Checks barcodes, code tables and 400-column files for two banks that share one layout, Original
 * (212) and Industrial do Brasil (604), and pins down where the second departs from the first. The
 * fixture takes the bank as a parameter and fills one beneficiary; tests add titles, adjust them
 * through references, then write a file or read return lines. Both return tests start from the
 * same four lines, with the bank number and beneficiary code changed where Industrial needs it.
 * Expected values depend on the fixture's data, so the two must change together.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/banks/TZUDaBancoIndustrialBrasil.h"
#include "finance/boleto/banks/TZUDaBancoOriginal.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;
using O = TZUDaTipoOcorrencia;

namespace {

// One fixture for both banks: Industrial do Brasil follows the Original layout.
struct Banco : Componente {
    // The account 1234567 and the operation 7654321 differ on purpose of the checks: the barcode
    // and the company code must show the operation, and a mix-up of the two would be seen. The
    // return file name is set because the refusal of another bank's file begins with it.
    explicit Banco(TZUDaTipoCobranca tipo = TZUDaTipoCobranca::cobBancoOriginal) : Componente(tipo)
    {
        TZUDaCedente& c = b.Cedente();
        cedentePadrao(c, QStringLiteral("0001"), QStringLiteral("1234567"), QStringLiteral("ABC123"));
        c.AgenciaDigito = QStringLiteral("9");
        c.ContaDigito = QStringLiteral("8");
        c.Operacao = QStringLiteral("7654321");
        b.NomeArqRetorno = QStringLiteral("ret.txt");
    }
    // The accent and the lower case in the payer's name test the conversion done when writing: the
    // file is expected to hold FERRO SA. The payer is a company, so a test that needs a person
    // changes Pessoa and CNPJCPF itself.
    TZUDaTitulo& titulo(const char* nossoNumero = "0000054321", const char* carteira = "110")
    {
        TZUDaTitulo& t = tituloDeEmpresa(b.CriarTituloNaLista(), QString::fromLatin1(carteira), QString::fromLatin1(nossoNumero));
        t.Sacado.NomeSacado = QStringLiteral("Ferro sá");
        t.Sacado.Complemento = QStringLiteral("Sala 2");
        return t;
    }
    // This also serves a fixture made for Industrial do Brasil, whose layout is used through the
    // Original type wherever the two behave alike or the shared reader is called directly.
    TZUDaBancoOriginal& l() { return layout<TZUDaBancoOriginal>(); }
};

// The digit by the rule: agency, wallet and the ten digits of the number, modulo 10.
QString digito(const char* carteira, const char* nossoNumero)
{
    // For wallet 110 and number 0000054321 the weights 2 and 1 alternate from the right, and the
    // digits of each product are added: 2+2+6+4+1 from the number, 1+2 from the wallet and 1 from
    // the agency make 19. The distance to the next ten is 1, the digit.
    return QString::number(modulo10(QStringLiteral("0001") + QLatin1String(carteira) + QLatin1String(nossoNumero)));
}

// After the leading 090 come the fixture's agency, agency digit and operation. These 15 characters
// go left-aligned into a field of 20, both in the header and in the details.
const QString kCodigoEmpresa = QStringLiteral("090") + QStringLiteral("0001") + QStringLiteral("9") + QStringLiteral("7654321");

} // namespace

TEST(Original, DigitoCodigoDeBarrasECampos)
{
    struct Caso {
        const char* carteira;
        const char* nossoNumero;
        const char* digito;
    };
    // The worked example gives 1; the others are judged by the rule alone.
    const Caso casos[] = {{"110", "0000054321", "1"}, {"121", "0000000007", nullptr}, {"110", "9999999999", nullptr}};
    for (const Caso& c : casos) {
        Banco r;
        TZUDaTitulo& t = r.titulo(c.nossoNumero, c.carteira);
        const QString d = digito(c.carteira, c.nossoNumero);
        // A null digit means there is no fixed figure to compare with; the row is then checked
        // against the modulo 10 rule alone.
        if (c.digito)
            EXPECT_EQ(d, QLatin1String(c.digito));
        EXPECT_EQ(r.l().CalcularDigitoVerificador(t), d) << c.nossoNumero;
        EXPECT_EQ(r.l().MontarCampoNossoNumero(t),
                  QStringLiteral("00019/") + QLatin1String(c.carteira) + QLatin1Char('/') + QLatin1String(c.nossoNumero) + QLatin1Char('-') + d);
        const QString barras = r.l().MontarCodigoBarras(t);
        // The value is in cents, 15025 for R$ 150.25. The free field is agency 4, wallet 3,
        // operation 7, number 10 and digit 1, which makes the 25 digits the barcode leaves for the
        // bank.
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("212"), t.Vencimento(), QStringLiteral("15025"),
                                         QStringLiteral("0001") + QLatin1String(c.carteira) + QStringLiteral("7654321")
                                             + QLatin1String(c.nossoNumero) + d));
        conferir(barras, r.l().MontarLinhaDigitavel(barras, t));
    }
    Banco r;
    TZUDaTitulo& t = r.titulo();
    EXPECT_EQ(r.l().MontarCampoCodigoCedente(t), QStringLiteral("00019/ABC123"));
    EXPECT_EQ(r.l().LocalPagamento(), QStringLiteral("Pagavel em qualquer banco até o vencimento."));
    EXPECT_EQ(r.l().MontarCodigoEmpresa(), kCodigoEmpresa);

    // A short operation is zero-filled; a zero, empty or unreadable number, and a field too
    // long or not numeric, are refused: the barcode would not be 44 digits, or pay another title.
    Banco curto;
    curto.b.Cedente().Operacao = QStringLiteral("4321");
    TZUDaTitulo& tc = curto.titulo();
    // Nineteen digits of bank, currency, check digit, due factor and value come first, so index 19
    // opens the free field: 0001, 110 and 0004321, the operation filled to seven.
    EXPECT_EQ(curto.l().MontarCodigoBarras(tc).mid(19, 14), QStringLiteral("00011100004321"));
    struct Ruim {
        const char* operacao;
        const char* carteira;
        const char* nosso;
        const char* mensagem;
    };
    // Each row spoils one field, and the start of the message shows which check stopped it. A
    // number of zeros, an empty one and 12A share one message, while eleven digits are reported as
    // a number that does not fit.
    const Ruim ruins[] = {{"7654321", "110", "0000000000", "Banco ORIGINAL:: Nosso Número não Informado"},
                          {"7654321", "110", "", "Banco ORIGINAL:: Nosso Número não Informado"},
                          {"7654321", "110", "12A", "Banco ORIGINAL:: Nosso Número não Informado"},
                          {"17654321", "110", "54321", "Operação"},
                          {"76543A1", "110", "54321", "Operação"},
                          {"7654321", "1100", "54321", "Carteira"},
                          {"7654321", "110", "12345678901", "Nosso número"}};
    for (const Ruim& x : ruins) {
        Banco d;
        d.b.Cedente().Operacao = QString::fromLatin1(x.operacao);
        // The bad values are set outside mensagemDe, so the setters must accept them and the
        // refusal has to come from MontarCodigoBarras.
        TZUDaTitulo& tx = d.titulo(x.nosso, x.carteira);
        const QString m = mensagemDe([&] { (void)d.l().MontarCodigoBarras(tx); });
        EXPECT_TRUE(m.startsWith(QString::fromUtf8(x.mensagem))) << m.toStdString();
    }
}

TEST(Original, OcorrenciasEMotivos)
{
    // Both banks answer from the same tables.
    for (const TZUDaTipoCobranca tipo : {TZUDaTipoCobranca::cobBancoOriginal, TZUDaTipoCobranca::cobBancoIndustrialBrasil}) {
        Banco r(tipo);
        TZUDaBancoOriginal& l = r.l();
        struct Codigo {
            int codigo;
            O tipo;
            const char* texto;
        };
        // The text is looked up by type and not by code, so it can name another code: 20 leads to
        // a type whose text starts with 19, and 97 to one text for 96, 97 and 98. Codes 31 and 0
        // have no type and get the general text. Some texts hold a long dash instead of a hyphen,
        // and the comparison is exact.
        const Codigo codigos[] = {
            {1, O::toRetornoEntradaConfirmadaNaCip, "01-Confirma Entrada Título na CIP"},
            {2, O::toRetornoRegistroConfirmado, "02–Entrada Confirmada"},
            {6, O::toRetornoLiquidado, "06-Liquidação Normal"},
            {20, O::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "19-Confirma Recebimento de Ordem de Protesto"},
            {97, O::toRetornoDebitoMensalTarifasOutrasInstrucoes, "96, 97 e 98-Tarifas - Mês Anterior"},
            {99, O::toRetornoDebitoMensalTarifasSustacaoProtestos, "99-Tarifa Sobre Instruções de Protesto/Sustação – Mês Anterior"},
            {31, O::toTipoOcorrenciaNenhum, "Outras ocorrências"},
            {0, O::toTipoOcorrenciaNenhum, "Outras ocorrências"},
        };
        for (const Codigo& c : codigos) {
            EXPECT_EQ(l.CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
            EXPECT_EQ(l.TipoOcorrenciaToDescricao(c.tipo), QString::fromUtf8(c.texto)) << c.codigo;
        }
        EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoBaixaSimples), QStringLiteral("Outras ocorrências"));
        struct Motivo {
            O tipo;
            const char* codigo;
            const char* texto;
        };
        // The reason tables belong to the occurrence type: AA has a text for a refused instruction
        // but not for a refused write-off. One digit is filled to two, so 5 reads as 05; two
        // blanks stay as they are in front of the general text. A paid title has no table and
        // gives an empty text.
        const Motivo motivos[] = {
            {O::toRetornoRegistroRecusado, "05", "05 - Data de Vencimento inválida ou fora do prazo mínimo"},
            {O::toRetornoRegistroRecusado, "5", "05 - Data de Vencimento inválida ou fora do prazo mínimo"},
            {O::toRetornoRegistroRecusado, "23", "23 - Outros motivos"},
            {O::toRetornoRegistroRecusado, "JI", "JI - Espécie de Documento incompatível para produto de Cartão de Crédito"},
            {O::toRetornoRegistroRecusado, "  ", "   - Outros motivos"},
            {O::toRetornoInstrucaoRejeitada, "AA", "AA - Serviço de cobrança inválido"},
            {O::toRetornoInstrucaoRejeitada, "03", "03 - Outros motivos"},
            {O::toRetornoBaixaRejeitada, "8", "08 - Solicitação de baixa para título em float"},
            {O::toRetornoBaixaRejeitada, "AA", "AA - Outros motivos"},
            {O::toRetornoLiquidado, "05", ""},
        };
        for (const Motivo& m : motivos)
            EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, QString::fromLatin1(m.codigo)), QString::fromUtf8(m.texto)) << m.codigo;
    }
}

TEST(Original, Remessa400)
{
    Banco r;
    // The three references are kept while further titles are added and are read again after the
    // file is written, so the list must not move its titles as it grows.
    TZUDaTitulo& um = r.titulo();
    um.OcorrenciaOriginal.Tipo = O::toRemessaBaixar; // every title goes as an entry
    TZUDaTitulo& dois = r.titulo("0000054322", "121");
    dois.Informativo = QStringList{QStringLiteral("Não receber"), QStringLiteral("após 30 dias")};
    dois.MultaValorFixo = true;
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    // The protest date is turned into days after the due date: 10 June to 15 June gives 5.
    dois.setDataProtesto(QDate(2025, 6, 15));
    dois.EspecieDoc = QStringLiteral("DS");
    dois.Aceite = TZUDaAceiteTitulo::atSim;
    dois.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.15");
    dois.DataDesconto = QDate(2025, 6, 1);
    dois.ValorDesconto = Decimal::parse(u"5.5");
    dois.ValorAbatimento = Decimal::parse(u"1.25");
    TZUDaTitulo& tres = r.titulo("0000054323");
    tres.EspecieDoc = QStringLiteral("XY");
    tres.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    tres.Sacado.Pessoa = TZUDaPessoa::pFisica;
    tres.Sacado.CNPJCPF = QStringLiteral("123.456.789-09");

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 6);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << "line " << i + 1;
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6)) << "line " << i + 1;
    }
    // The company code fills columns 27 to 46 and the name starts at 47, so the code must be
    // padded to its 20 columns or the name would shift.
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, txt(kCodigoEmpresa.toLatin1(), 20) + txt("LOJA EXEMPLO", 30)},
                                    {77, "212BANCO ORIGINAL"}, {95, "010325"}, {395, "000001"}}));
    // Without a fine, columns 90 to 105 are 0, thirteen zeros and 00. The title's own number S-1
    // stands both at 38 and at 111, and the occurrence at 109 is 01 although this title asks for a
    // write-off.
    mesmaLinha(l[1], registro(400, {{1, "10211222333000181"}, {18, txt(kCodigoEmpresa.toLatin1(), 20) + txt("S-1", 25)},
                                    {63, "0000054321" + digito("110", "0000054321")}, {90, "0" + zeros(13) + "00"},
                                    {108, "D01"}, {111, txt("S-1", 10)}, {121, "100625"}, {127, num(15025, 13)},
                                    {140, "21200000"}, {148, "01N020525"}, {157, "1000"}, {161, zeros(13) + "000000" + zeros(39)},
                                    {219, "0222333444000155"}, {235, txt("FERRO SA", 30)}, {275, txt("RUA A 10 SALA 2", 40)},
                                    {315, txt("CENTRO", 12)}, {327, "92000120"}, {335, txt("CANOAS", 15)}, {350, "RS"},
                                    {392, "000"}, {395, "000002"}}),
               2);
    // A fixed fine of R$ 2.00 goes as 200 cents, whatever the title's value.
    EXPECT_EQ(campo(l[2], 90, 16), QStringLiteral("1") + num(200, 13) + QStringLiteral("01"));
    EXPECT_EQ(campo(l[2], 148, 13), QStringLiteral("12A020525") + QStringLiteral("0000"));
    // These 58 columns hold interest 0.15 as 15, the discount date, discount 5.50 as 550, thirteen
    // zeros for the tax and the rebate 1.25 as 125.
    EXPECT_EQ(campo(l[2], 161, 58), num(15, 13) + QStringLiteral("010625") + num(550, 13) + zeros(13) + num(125, 13));
    EXPECT_EQ(campo(l[2], 392, 3), QStringLiteral("050")) << "five days from due date to protest";
    // Each information line has a field of 69 columns behind the record mark, and the record takes
    // its own place in the running number, 000004.
    mesmaLinha(l[3], registro(400, {{1, "20" + txt("NAO RECEBER", 69) + txt("APOS 30 DIAS", 69)}, {395, "000004"}}), 4);
    // The fine of 2 percent is written as 200, with two decimals, just like the fixed R$ 2.00 of
    // the second title. The first digit, 2 or 1, is what tells them apart.
    EXPECT_EQ(campo(l[4], 90, 16), QStringLiteral("2") + num(200, 13) + QStringLiteral("01"));
    // A kind of document the Original does not know, here XY, is written as 99 and not refused.
    EXPECT_EQ(campo(l[4], 148, 2), QStringLiteral("99"));
    // For a person the type is 01, and the eleven digits of the CPF are filled with zeros to the
    // fourteen of the field.
    EXPECT_EQ(campo(l[4], 219, 16), QStringLiteral("01") + QStringLiteral("00012345678909"));
    mesmaLinha(l[5], registro(400, {{1, "9"}, {395, "000006"}}), 6);
    EXPECT_EQ(um.OcorrenciaOriginal.Tipo, O::toRemessaBaixar);
    EXPECT_EQ(dois.Informativo.size(), 2) << "the title is not changed";
    mesmoArquivo(r.remessa(), primeira);

    // Beyond the record, the file is refused naming the title and what does not fit.
    struct Recusa {
        // The adjustment works on the title in the list, just before the file is written. The
        // blank after the 1 in the expected start keeps title 10 or 11 from passing as title 1.
        std::function<void(TZUDaTitulo&)> ajuste;
        const char* trecho;
    };
    const Recusa recusas[] = {
        {[](TZUDaTitulo& t) { t.Informativo = QStringList(7, QStringLiteral("linha")); }, "Informativo tem 7 linhas"},
        {[](TZUDaTitulo& t) { t.setDiasDeProtesto(120); }, "DiasProtesto"},
        {[](TZUDaTitulo& t) { t.Sacado.CEP = QStringLiteral("920001200"); }, "CEP"},
    };
    for (const Recusa& x : recusas) {
        Banco c;
        x.ajuste(c.titulo());
        const QString m = mensagemDe([&] { c.remessa(); });
        EXPECT_TRUE(m.startsWith(QStringLiteral("Título 1 ")) && m.contains(QString::fromUtf8(x.trecho))) << m.toStdString();
    }
}

namespace {

// This registration is not the fixture's, so a test can tell whether the beneficiary was taken
// from the file. Both banks still read the file with it, unlike a bank that compares
// registrations.
const QString kCnpjArquivo = QStringLiteral("11444777000161");

QStringList retornoOriginal(const char* banco = "212")
{
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {47, txt("LOJA DO ARQUIVO", 30)}, {77, banco},
                                          {95, "080525"}, {395, "000001"}});
    // The amounts are in cents and differ from one another, so a value read from the wrong columns
    // shows. From 215 on come tax, rebate, discount, amount received and interest, thirteen
    // columns each.
    const QString d1 = registro(400, {{1, "102" + kCnpjArquivo}, {26, "000000001234" + txt("DOC-1", 25)},
                                      {63, "0000054321"}, {83, "110"}, {108, "106080525" + txt("S-1", 30)},
                                      {147, "100625"}, {153, num(15025, 13)}, {174, "01" + num(180, 13)},
                                      {215, num(50, 13) + num(100, 13) + num(200, 13) + num(14845, 13) + num(30, 13)},
                                      {386, "120525"}, {395, "000002"}});
    // A due date of zeros must give no date, and kind 99 the general name. In the reasons from
    // column 378 the pair 00 counts as none, while a pair of blanks is kept as a reason.
    const QString d2 = registro(400, {{1, "102"}, {63, "0000054322"}, {108, "203"}, {147, "000000"},
                                      {153, num(5000, 13)}, {174, "99"}, {378, "00AB  "}, {395, "000003"}});
    return {header, d1, d2, registro(400, {{1, "9"}, {395, "000004"}})};
}

} // namespace

TEST(Original, Retorno400)
{
    Banco r;
    r.ler(retornoOriginal());
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 5, 8));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(pago.NossoNumero, QStringLiteral("0000054321"));
    // Text fields keep their trailing blanks after reading, hence the padded expectation. The
    // number at 117 becomes SeuNumero and the one at 38 NumeroDocumento.
    EXPECT_EQ(pago.SeuNumero, txt("S-1", 25)) << "the Original keeps its own number at 117";
    EXPECT_EQ(pago.NumeroDocumento, txt("DOC-1", 10));
    EXPECT_EQ(pago.Carteira, QStringLiteral("110"));
    EXPECT_EQ(pago.CaracTitulo, TZUDaCaracTitulo::tcSimples);
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 5, 8));
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 6, 10));
    EXPECT_EQ(pago.EspecieDoc, QStringLiteral("DM"));
    EXPECT_EQ(pago.ValorDocumento(), Decimal::parse(u"150.25"));
    EXPECT_EQ(pago.ValorDespesaCobranca, Decimal::parse(u"1.8"));
    EXPECT_EQ(pago.ValorIOF, Decimal(0)) << "the Original does not read the IOF";
    EXPECT_EQ(pago.ValorAbatimento, Decimal(1));
    EXPECT_EQ(pago.ValorDesconto, Decimal(2));
    EXPECT_EQ(pago.ValorRecebido, Decimal::parse(u"148.45"));
    EXPECT_EQ(pago.ValorMoraJuros, kiv::platform::Decimal::parse(u"0.3"));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 5, 12));
    EXPECT_TRUE(pago.MotivoRejeicaoComando.isEmpty());
    const TZUDaTitulo& recusado = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(recusado.OcorrenciaOriginal.Tipo, O::toRetornoRegistroRecusado);
    EXPECT_EQ(recusado.CaracTitulo, TZUDaCaracTitulo::tcVinculada);
    EXPECT_FALSE(recusado.Vencimento().isValid());
    EXPECT_EQ(recusado.EspecieDoc, QStringLiteral("Outros"));
    EXPECT_EQ(recusado.MotivoRejeicaoComando, (QStringList{QStringLiteral("AB"), QStringLiteral("  ")}));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("AB - Serviço de cobrança não contratado"), QStringLiteral("   - Outros motivos")}));
    // The file's beneficiary is taken only when asked for.
    EXPECT_EQ(r.b.Cedente().Nome, QStringLiteral("Loja Exemplo"));
    EXPECT_EQ(r.b.Cedente().Operacao, QStringLiteral("7654321"));

    Banco cedente;
    // With this flag the reading replaces the beneficiary: name from the header, registration and
    // operation from a detail. The operation keeps the twelve characters of columns 26 to 37,
    // zeros included.
    cedente.b.LeCedenteRetorno = true;
    cedente.ler(retornoOriginal());
    EXPECT_EQ(cedente.b.Cedente().Nome, QStringLiteral("LOJA DO ARQUIVO"));
    EXPECT_EQ(cedente.b.Cedente().Operacao, QStringLiteral("000000001234"));
    EXPECT_EQ(cedente.b.Cedente().TipoInscricao, TZUDaPessoa::pJuridica);
    EXPECT_EQ(cedente.b.Cedente().CNPJCPF(), QStringLiteral("11.444.777/0001-61"));

    Banco outro;
    EXPECT_EQ(mensagemDe([&] { outro.l().LerRetorno400(retornoOriginal("604")); }),
              QStringLiteral("ret.txtnão é um arquivo de retorno do ORIGINAL"));
}

TEST(Original, RetornoComLinhaQuebrada)
{
    // A broken line is named by its number, and none of the file is taken.
    const Quebra quebras[] = {{1, 153, "0000000150,25"}, {1, 109, "  "}, {2, 108, "X"}, {1, 111, "310225"},
                              {2, 63, "00000A4322"}, {1, 0, nullptr}};
    for (const Quebra& q : quebras) {
        for (const TZUDaTipoCobranca tipo : {TZUDaTipoCobranca::cobBancoOriginal, TZUDaTipoCobranca::cobBancoIndustrialBrasil}) {
            QStringList linhas = retornoOriginal(tipo == TZUDaTipoCobranca::cobBancoOriginal ? "212" : "604");
            // Industrial compares the beneficiary code in columns 18 to 37. It must match here, so
            // that the broken field and not the beneficiary check stops the reading.
            if (tipo == TZUDaTipoCobranca::cobBancoIndustrialBrasil)
                linhas[1].replace(17, 20, txt("ABC123", 20));
            Banco x(tipo);
            // A title with a number that no line of the file carries is already in the list, so
            // what was there before can be told from what was read.
            x.titulo("0000011111");
            conferirNadaLido(x, linhas, q);
        }
    }
}

TEST(IndustrialBrasil, CarteiraCampoLivreECodigoDeBarras)
{
    struct Caso {
        const char* carteira;
        const char* doCodigo;  // the wallet of the free field
        const char* registro;  // the detail's wallet code
        bool impressa;         // the printed nosso número accepts it
    };
    // Wallets D and 4 enter the free field as 110 and 6 as 121; the others enter unchanged. The
    // detail has one column for the wallet and goes the other way, 110 to 4 and 121 to 6, with 0
    // for D and 009. Printing accepts just 110 and 121.
    const Caso casos[] = {{"D", "110", "0", false}, {"4", "110", "4", false}, {"6", "121", "6", false},
                          {"110", "110", "4", true}, {"121", "121", "6", true}, {"009", "009", "0", false}};
    for (const Caso& c : casos) {
        Banco r(TZUDaTipoCobranca::cobBancoIndustrialBrasil);
        TZUDaTitulo& t = r.titulo("0000054321", c.carteira);
        auto& l = r.layout<TZUDaBancoIndustrialBrasil>();
        EXPECT_EQ(l.DefineCarteiraCodigoBarras(t), QLatin1String(c.doCodigo));
        // The digit is taken over the stored wallet, not the free field's.
        const QString d = QString::number(modulo10(QStringLiteral("0001") + QLatin1String(c.carteira) + QStringLiteral("0000054321")));
        EXPECT_EQ(l.CalcularDigitoVerificador(t), d) << c.carteira;
        // Wallet 4 shows the effect: its free field says 110, but the digit is taken over 0001, 4
        // and 0000054321. The sum is 15+8+1 = 24 and the digit 6, where a stored 110 would give 1.
        const QString livre = QStringLiteral("0001") + QLatin1String(c.doCodigo) + QStringLiteral("7654321") + QStringLiteral("0000054321") + d;
        EXPECT_EQ(l.DefineCampoLivreCodigoBarras(t), livre);
        const QString barras = l.MontarCodigoBarras(t);
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("604"), t.Vencimento(), QStringLiteral("15025"), livre));
        conferir(barras, l.MontarLinhaDigitavel(barras, t));
        // The comparison stands inside the call: a refused wallet raises its message before
        // anything is compared, and an accepted one runs the comparison and leaves the message
        // empty.
        const QString impressa = mensagemDe([&] { EXPECT_EQ(l.MontarCampoNossoNumero(t), QStringLiteral("00019/") + QLatin1String(c.carteira) + QStringLiteral("/0000054321-") + d); });
        EXPECT_EQ(impressa, c.impressa ? QString() : QStringLiteral("Carteira Inválida.\r\nUtilize \"121\" ou \"110\"")) << c.carteira;
        // A wallet refused for printing must still be written to the file, so this line runs for
        // the refused rows too.
        EXPECT_EQ(campo(r.linhas()[1], 108, 1), QLatin1String(c.registro)) << c.carteira;
    }
}

TEST(IndustrialBrasil, Remessa400)
{
    Banco r(TZUDaTipoCobranca::cobBancoIndustrialBrasil);
    // This title has a guarantor, which adds a record of type 5 after its detail. With the two
    // NF-e records of the second title, three titles become eight lines.
    TZUDaTitulo& um = r.titulo("0000054321", "121");
    um.OcorrenciaOriginal.Tipo = O::toRemessaAlterarValorTitulo;
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    um.ValorIOF = Decimal::parse(u"0.38");
    um.EspecieDoc = QStringLiteral("CHQ");
    TZUDaSacadoAvalista& a = um.Sacado.SacadoAvalista;
    a.Pessoa = TZUDaPessoa::pJuridica;
    a.CNPJCPF = QStringLiteral("11.444.777/0001-61");
    a.NomeAvalista = QStringLiteral("Avalista Ltda");
    a.Logradouro = QStringLiteral("Av. São João");
    a.Numero = QStringLiteral("5");
    a.Bairro = QStringLiteral("Sé");
    a.CEP = QStringLiteral("01035-000");
    a.Cidade = QStringLiteral("São Paulo");
    a.UF = QStringLiteral("SP");
    TZUDaTitulo& dois = r.titulo("0000054322", "110");
    dois.EspecieDoc = QStringLiteral("CH");
    dois.OcorrenciaOriginal.Tipo = O::toRemessaBaixar;
    // Number, value, day and key all depend on i, so a note in the wrong place or order cannot
    // match. Four notes are one more than a record holds.
    for (int i = 1; i <= 4; ++i) {
        TZUDaDadosNFe& nf = dois.CriarNFeNaLista();
        nf.NumNFe = QString::number(100 + i);
        nf.ValorNFe = Decimal(10 * i);
        nf.EmissaoNFe = QDate(2025, 5, i);
        nf.ChaveNFe = QString(44, QLatin1Char('0' + i));
    }
    TZUDaTitulo& tres = r.titulo("0000054323", "110");
    tres.OcorrenciaOriginal.Tipo = O::toRemessaCancelarInstrucaoProtesto;

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 8);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << "line " << i + 1;
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6)) << "line " << i + 1;
    }
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, txt("ABC123", 20) + txt("LOJA EXEMPLO", 30)},
                                    {77, "604BCO INDUSTRIAL"}, {95, "010325"}, {395, "000001"}}));
    const QString d1 = digito("121", "0000054321");
    // With a guarantor, columns 2 to 17 carry 04 and the guarantor's registration instead of 02
    // and the beneficiary's. The fine of 2 percent has four decimals here, 20000, against 200 for
    // the Original, and column 111 holds the document number NF1 and not S-1. The guarantor's name
    // is aligned to the right of its 30 columns.
    mesmaLinha(l[1], registro(400, {{1, "10411444777000161"}, {18, txt("ABC123", 20) + txt("S-1", 25)},
                                    {63, "0000054321" + d1}, {90, "2" + num(20000, 13) + "01"}, {108, "647"},
                                    {111, txt("NF1", 10)}, {121, "100625"}, {127, num(15025, 13)}, {140, "60400000"},
                                    {148, "03N020525"}, {157, "1000"}, {161, zeros(13) + "000000" + zeros(13) + num(38, 13) + zeros(13)},
                                    {219, "0222333444000155"}, {235, txt("FERRO SA", 30)}, {275, txt("RUA A 10 SALA 2", 40)},
                                    {315, txt("CENTRO", 12)}, {327, "92000120"}, {335, txt("CANOAS", 15)}, {350, "RS"},
                                    {352, QStringLiteral("AVALISTA LTDA").rightJustified(30)}, {392, "000"}, {395, "000002"}}),
               2);
    mesmaLinha(l[2], registro(400, {{1, "5"}, {122, "0411444777000161"}, {138, txt("AV. SAO JOAO 5", 40)}, {178, txt("SE", 12)},
                                    {190, "01035000"}, {198, txt("SAO PAULO", 15)}, {213, "SP"}, {395, "000003"}}),
               3);
    // No guarantor: the beneficiary's registration, no final-beneficiary record; four NF-e take
    // two records of three places.
    EXPECT_EQ(campo(l[3], 1, 17), QStringLiteral("10211222333000181"));
    // Here the requested occurrence does count: wallet 110 gives 4 and the write-off gives 02,
    // where the Original would send an entry.
    EXPECT_EQ(campo(l[3], 108, 3), QStringLiteral("402"));
    // CH is written as it stands, whereas CHQ on the first title becomes 03; an unknown kind such
    // as XYZ is refused further down.
    EXPECT_EQ(campo(l[3], 148, 2), QStringLiteral("CH"));
    // One place is 80 columns: number 15, value in cents 13, date 8 and key 44. Three places and
    // the record mark fill columns 1 to 241.
    const auto nfe = [](int i) -> QString {
        return QString::number(100 + i).leftJustified(15) + num(1000 * i, 13) + QDate(2025, 5, i).toString(QStringLiteral("ddMMyyyy"))
            + QString(44, QLatin1Char('0' + i));
    };
    // An unused place keeps its 80 columns, with a blank number and zeros for value, date and key
    // (13+8+44 = 65).
    const QString vazia = QString(15, QLatin1Char(' ')) + zeros(65);
    mesmaLinha(l[4], registro(400, {{1, "4" + nfe(1) + nfe(2) + nfe(3)}, {395, "000005"}}), 5);
    mesmaLinha(l[5], registro(400, {{1, "4" + nfe(4) + vazia + vazia}, {395, "000006"}}), 6);
    EXPECT_EQ(campo(l[6], 109, 2), QStringLiteral("01")) << "a kind the bank does not list goes as an entry";
    mesmaLinha(l[7], registro(400, {{1, "9"}, {395, "000008"}}), 8);
    mesmoArquivo(r.remessa(), primeira);

    struct Recusa {
        std::function<void(TZUDaTitulo&)> ajuste;
        const char* trecho;
    };
    // The key and the number are each one character longer than their fields of 44 and 15.
    const Recusa recusas[] = {
        {[](TZUDaTitulo& t) { t.EspecieDoc = QStringLiteral("XYZ"); }, "Espécie"},
        {[](TZUDaTitulo& t) { t.CriarNFeNaLista().ChaveNFe = QString(45, QLatin1Char('1')); }, "Chave da NF-e"},
        {[](TZUDaTitulo& t) { t.CriarNFeNaLista().NumNFe = QString(16, QLatin1Char('1')); }, "Número da NF-e"},
        // no message record in this bank's file: refused, never dropped
        {[](TZUDaTitulo& t) { t.Informativo = QStringList{QStringLiteral("nao vai em registro")}; }, "Informativo não cabe"},
    };
    for (const Recusa& x : recusas) {
        Banco c(TZUDaTipoCobranca::cobBancoIndustrialBrasil);
        x.ajuste(c.titulo());
        const QString m = mensagemDe([&] { c.remessa(); });
        EXPECT_TRUE(m.startsWith(QStringLiteral("Título 1 ")) && m.contains(QString::fromUtf8(x.trecho))) << m.toStdString();
    }
}

TEST(IndustrialBrasil, Retorno400)
{
    QStringList linhas = retornoOriginal("604");
    // Index 17 is column 18. The blank before the code in the file and the one after it in the
    // component must not matter, as the codes are compared without outer blanks.
    linhas[1].replace(17, 20, txt(" ABC123", 20));
    linhas[2].replace(17, 20, txt("ABC123", 20));
    Banco r(TZUDaTipoCobranca::cobBancoIndustrialBrasil);
    r.b.Cedente().CodigoCedente = QStringLiteral("ABC123 ");
    r.ler(linhas);
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    // The two numbers are exchanged against the Original: SeuNumero comes from 38 and
    // NumeroDocumento from 117, with the same lines read.
    EXPECT_EQ(pago.SeuNumero, txt("DOC-1", 25)) << "Industrial reads its own number at 38";
    EXPECT_EQ(pago.NumeroDocumento, txt("S-1", 10));
    EXPECT_EQ(pago.ValorIOF, Decimal::parse(u"0.5"));
    EXPECT_EQ(pago.ValorRecebido, Decimal::parse(u"148.45"));
    EXPECT_EQ(r.b.ListadeBoletos().Objects(1).EspecieDoc, QStringLiteral("OUT"));
    EXPECT_EQ(r.b.Cedente().Nome, QStringLiteral("Loja Exemplo"));

    Banco outro(TZUDaTipoCobranca::cobBancoIndustrialBrasil);
    outro.b.Cedente().CodigoCedente = QStringLiteral("XYZ");
    // The message quotes the file's field with all 20 characters, blanks included, and not the
    // trimmed form used to compare.
    EXPECT_EQ(mensagemDe([&] { outro.ler(linhas); }),
              QStringLiteral("O Código de cedente do arquivo ") + txt(" ABC123", 20) + QStringLiteral(" não é o mesmo do componente XYZ."));

    Banco cedente(TZUDaTipoCobranca::cobBancoIndustrialBrasil);
    cedente.b.LeCedenteRetorno = true;
    cedente.b.Cedente().CodigoCedente = QStringLiteral("XYZ");
    // The differing code XYZ does not stop the reading here, because the flag asks for the file's
    // beneficiary. The code is stored without its blanks.
    cedente.ler(linhas);
    EXPECT_EQ(cedente.b.Cedente().CodigoCedente, QStringLiteral("ABC123"));
    EXPECT_EQ(cedente.b.Cedente().Nome, QStringLiteral("LOJA DO ARQUIVO"));

    Banco banco(TZUDaTipoCobranca::cobBancoIndustrialBrasil);
    // The lines carry bank 212, and the shared reader must name the bank of the component, not the
    // one the file came from.
    EXPECT_EQ(mensagemDe([&] { banco.l().LerRetorno400(retornoOriginal()); }),
              QStringLiteral("ret.txtnão é um arquivo de retorno do BCO INDUSTRIAL"));
}
