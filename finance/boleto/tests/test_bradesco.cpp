/*
 * Checks the Bradesco boleto layout against hand-worked values: check digit, barcode, fine and
 * interest sums, occurrence and reason tables, and the remittance and return files. A fixture sets
 * up a beneficiary and adds ready-filled titles to its boleto's list; a test alters them, then
 * calls the layout directly or writes a remittance and compares it by column. The titles pile up
 * in the order they are added, which decides the record numbers. Return tests run the other way,
 * from hand-built lines to the titles left in the list. Columns given to campo and registro count
 * from 1, those given to QString::replace from 0.
 */
#include "ComponenteTeste.h"
#include "TituloTeste.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/banks/TZUDaBancoBradesco.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

// The agency has four digits and the account its full seven, so the expected columns can be joined
// from these same strings. The layout is fixed on construction; a test that compares 240 with 400
// builds one fixture for each.
struct Bradesco : Componente {
    explicit Bradesco(TZUDaLayoutRemessa layout = TZUDaLayoutRemessa::c400) : Componente(TZUDaTipoCobranca::cobBradesco, layout)
    {
        TZUDaCedente& c = b.Cedente();
        cedentePadrao(c, QStringLiteral("1234"), QStringLiteral("0012345"), QStringLiteral("4567890"));
        c.AgenciaDigito = QStringLiteral("5");
        c.ContaDigito = QStringLiteral("6");
    }
    // Adds a title to the boleto's list and returns a reference into it. Tests keep such a
    // reference while adding more titles, so the list must not move the earlier ones as it grows.
    // The CPF and the CEP carry their punctuation on purpose: the column checks show where it is
    // stripped.
    TZUDaTitulo& titulo(const char* nossoNumero = "00000000002")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.Carteira = QStringLiteral("09");
        t.NossoNumero = QString::fromLatin1(nossoNumero);
        t.NumeroDocumento = QStringLiteral("NF1");
        t.DataDocumento = QDate(2025, 3, 1);
        t.setVencimento(QDate(2025, 3, 10));
        t.setValorDocumento(Decimal(150));
        t.Sacado.Pessoa = TZUDaPessoa::pFisica;
        t.Sacado.NomeSacado = QStringLiteral("José da Silva");
        t.Sacado.CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado.Logradouro = QStringLiteral("Rua A");
        t.Sacado.Numero = QStringLiteral("10");
        t.Sacado.Bairro = QStringLiteral("Centro");
        t.Sacado.Cidade = QStringLiteral("Osasco");
        t.Sacado.UF = QStringLiteral("SP");
        t.Sacado.CEP = QStringLiteral("06010-000");
        return t;
    }
    // The remittance number is fixed at 7, so two calls on the same titles can be compared byte
    // for byte.
    QByteArray remessa() { return Componente::remessa(7, QStringLiteral("bradesco.rem")); }
    QStringList linhas() { return Componente::linhas(7, QStringLiteral("bradesco.rem")); }
    TZUDaBancoBradesco& layout() { return Componente::layout<TZUDaBancoBradesco>(); }
};

} // namespace

TEST(Bradesco, DigitoCodigoDeBarrasELinha)
{
    // The digit over wallet and number, weights 2 to 7: the sums 67, 77 and 65.
    struct Caso { const char* nn; const char* digito; };
    // The remainders by 11 pick out the three cases of the rule. 67 leaves 1, where 11 - 1 = 10
    // has no single digit and P stands in; 77 leaves 0 and gives 0; 65 leaves 10 and gives 11 - 10
    // = 1.
    for (const Caso c : {Caso{"00000000002", "P"}, Caso{"00000000007", "0"}, Caso{"00000000001", "1"}}) {
        Bradesco r;
        TZUDaTitulo& t = r.titulo(c.nn);
        EXPECT_EQ(r.layout().CalcularDigitoVerificador(t), QString::fromLatin1(c.digito)) << c.nn;
        EXPECT_EQ(r.layout().MontarCampoNossoNumero(t), QStringLiteral("09/%1-%2").arg(c.nn, c.digito));
        // Agency, wallet, nosso número, account and "0".
        const QString livre = QStringLiteral("1234") + QStringLiteral("09") + QString::fromLatin1(c.nn) + QStringLiteral("0012345") + QStringLiteral("0");
        const QString barras = r.layout().MontarCodigoBarras(t);
        // The free field must come to 25 digits: 4 + 2 + 11 + 7 + 1. The amount is passed in
        // cents, 150.00 as 15000.
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("237"), t.Vencimento(), QStringLiteral("15000"), livre));
        // Index 5 skips the bank (3), the currency (1) and the barcode's check digit (1). The new
        // cycle has 1000 on 22/02/2025, and 10/03/2025 is 16 days later.
        EXPECT_EQ(barras.mid(5, 4), QStringLiteral("1016")) << "factor of 10/03/2025 in the new cycle";
        conferir(barras, r.layout().MontarLinhaDigitavel(barras, t));
    }

    // The bank numbers the title: eleven zeros and digit 0 in the remittance.
    Bradesco banco;
    // This has to be set before the digit is asked for: with the bank issuing, the digit is 0 and
    // not the modulo 11 result.
    banco.b.Cedente().ResponEmissao = TZUDaResponEmissao::tbBancoEmite;
    for (const char* nn : {"", "00000000000"}) {
        TZUDaTitulo& t = banco.titulo(nn);
        const auto nd = banco.layout().DefineNossoNumeroEDigito(t);
        EXPECT_EQ(nd.nossoNumero, zeros(11));
        EXPECT_EQ(nd.digito, QStringLiteral("0"));
    }
}

TEST(Bradesco, JurosMultaECodigos)
{
    Bradesco r;
    TZUDaTitulo& t = r.titulo();
    // A monthly rate becomes an amount per day: 3 percent of 300 is 9, and 9 over 30 days is 0.3.
    t.setValorDocumento(Decimal(300));
    t.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaMensal;
    t.ValorMoraJuros = kiv::platform::Decimal::parse(u"3");
    EXPECT_EQ(r.layout().CalcularValorMoraDia(t), Decimal::parse(u"0.3"));
    // Under this code the value is handed back as it stands, 2.5, without going through the
    // monthly formula.
    t.CodigoMoraJuros = TZUDaCodigoJuros::cjIsento;
    t.ValorMoraJuros = kiv::platform::Decimal::parse(u"2.5");
    EXPECT_EQ(r.layout().CalcularValorMoraDia(t), Decimal::parse(u"2.5"));
    // A fixed fine is turned into a percentage of the document amount: 10 on 200 is 5.
    t.MultaValorFixo = true;
    t.PercentualMulta = kiv::platform::Decimal::parse(u"10");
    t.setValorDocumento(Decimal(200));
    EXPECT_EQ(r.layout().CalcularPercentualMulta(t), Decimal(5));
    // A zero amount would make that division impossible, so the expected percentage is 0.
    t.setValorDocumento(Decimal(0));
    EXPECT_EQ(r.layout().CalcularPercentualMulta(t), Decimal(0));

    using O = TZUDaTipoOcorrencia;
    // A null cod skips the return-code checks and a null remessa the remittance one, so a row
    // states just the columns that apply to it.
    struct Caso { TZUDaLayoutRemessa layout; O tipo; const char* cod; const char* remessa; };
    const auto c240 = TZUDaLayoutRemessa::c240, c400 = TZUDaLayoutRemessa::c400;
    // The same occurrence can have a different code in each layout, such as 26 in 240 and 32 in
    // 400 for a refused command. A change to the table of one layout must therefore leave the
    // other alone.
    const Caso casos[] = {
        {c240, O::toRetornoComandoRecusado, "26", nullptr},
        {c400, O::toRetornoComandoRecusado, "32", nullptr},
        {c240, O::toRetornoRecebimentoInstrucaoSustarProtesto, "46", nullptr},
        {c400, O::toRetornoRecebimentoInstrucaoSustarProtesto, "20", nullptr},
        {c240, O::toRemessaTransferenciaCarteira, "48", "01"},
        {c400, O::toRemessaTransferenciaCarteira, nullptr, "23"},
        {c400, O::toRetornoLiquidado, "06", nullptr},
        {c240, O::toRemessaCancelarInstrucaoProtestoBaixa, nullptr, "10"},
        {c400, O::toRemessaCancelarInstrucaoProtestoBaixa, nullptr, "18"},
        {c400, O::toRemessaConcederDesconto, nullptr, "01"},
    };
    for (const Caso& c : casos) {
        Bradesco x(c.layout);
        // Checked both ways: the type gives the code as text and the code as a number gives the
        // type again, so a code shared by two types would show up here. toInt drops the leading
        // zero, "06" being 6.
        if (c.cod) {
            EXPECT_EQ(x.layout().TipoOcorrenciaToCod(c.tipo), QString::fromLatin1(c.cod));
            EXPECT_EQ(x.layout().CodOcorrenciaToTipo(QString::fromLatin1(c.cod).toInt()), c.tipo);
        }
        if (c.remessa)
            EXPECT_EQ(x.layout().TipoOcorrenciaToCodRemessa(c.tipo), QString::fromLatin1(c.remessa));
    }
    // Several codes may read as one type. 66 is a settlement like 06, though a settlement is
    // written back as 06; 99 has no type of its own and falls to the general one.
    EXPECT_EQ(r.layout().CodOcorrenciaToTipo(66), O::toRetornoLiquidado);
    EXPECT_EQ(r.layout().CodOcorrenciaToTipo(99), O::toRetornoOutrasOcorrencias);
    for (auto l : {c240, c400}) {
        Bradesco x(l);
        EXPECT_EQ(x.layout().TipoOcorrenciaToDescricao(O::toRetornoLiquidado), QStringLiteral("06-Liquidação Normal"));
    }
    // The reason is passed as text because some codes have letters, such as P3. A code missing
    // from the table of its occurrence, ZZ or 99 here, yields the code followed by "Outros
    // Motivos". Separators differ from text to text and are compared exactly.
    struct Motivo { O tipo; const char* cod; const char* texto; };
    const Motivo motivos[] = {
        {O::toRetornoComandoRecusado, "ZZ", "ZZ - Outros Motivos"},
        {O::toRetornoBaixadoViaArquivo, "10", "10=Baixa comandada pelo cliente"},
        {O::toRetornoBaixaRejeitada, "77", "70-Transferencia para desconto nao permitido para a carteira"},
        {O::toRetornoRegistroConfirmado, "P3", "P3-Chave Pix Inválida"},
        {O::toRetornoVencimentoAlterado, "P8", "P8-Alteração não Permitida - QR CODE Pago ou Cancelado"},
        {O::toRetornoRegistroRecusado, "08", "Nosso numero invalido"},
        {O::toRetornoOcorrenciasDoSacado, "116", "116-Pagador aceita/reconhece o faturamento"},
        {O::toRetornoLiquidado, "99", "99 - Outros Motivos"},
    };
    for (const Motivo& m : motivos)
        EXPECT_EQ(r.layout().CodMotivoRejeicaoToDescricao(m.tipo, QString::fromLatin1(m.cod)), QString::fromUtf8(m.texto)) << m.cod;
}

TEST(Bradesco, Remessa400)
{
    // Three titles take three different paths: a plain one, one with messages and a fixed fine,
    // and one with a guarantor and an NF-e. Their order fixes the line indexes used below.
    Bradesco r;
    r.titulo();
    TZUDaTitulo& dois = r.titulo("00000000007");
    // Three messages, because the first goes into the detail and the other two into a record of
    // their own.
    dois.Mensagem = QStringList{QStringLiteral("primeira"), QStringLiteral("Não receber após o vencimento"), QStringLiteral("juros de mora")};
    dois.MultaValorFixo = true;
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"10");
    dois.setValorDocumento(Decimal(200));
    TZUDaTitulo& tres = r.titulo("00000000001");
    tres.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista Um");
    tres.Sacado.SacadoAvalista.Logradouro = QStringLiteral("Rua B");
    tres.Sacado.SacadoAvalista.Numero = QStringLiteral("5");
    tres.Sacado.SacadoAvalista.Bairro = QStringLiteral("Vila");
    // A short CEP on purpose, to show on which side it is filled.
    tres.Sacado.SacadoAvalista.CEP = QStringLiteral("06010-1");
    tres.Sacado.SacadoAvalista.Cidade = QStringLiteral("Osasco");
    tres.Sacado.SacadoAvalista.UF = QStringLiteral("SP");
    tres.CriarNFeNaLista().ChaveNFe = QString(44, QLatin1Char('3'));

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    // Header, three details, the message of the second, the guarantor of the third, trailer.
    ASSERT_EQ(l.size(), 7);
    for (int i = 0; i < l.size(); ++i) {
        // The NF-e key must not push a detail past 400 columns, or the reader would lose the
        // sequence in the last six.
        EXPECT_EQ(l[i].size(), 400) << "line " << i + 1 << ", the one with an NF-e too";
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6));
        // Lower case without accents must be gone from the whole line. The pattern lets an
        // accented letter through, which the payer's name below still has.
        EXPECT_FALSE(l[i].contains(QRegularExpression(QStringLiteral("[a-z]")))) << "line " << i + 1;
    }
    const QString& d = l[1];
    // After the record type come 20 zeros, then 0, wallet 09, agency 01234 and account 0012345 run
    // together, and the account digit in column 37.
    EXPECT_EQ(campo(d, 1, 37), QStringLiteral("1") + zeros(20) + QStringLiteral("009012340012345") + QStringLiteral("6"));
    // Column 66 is the fine flag and 67 to 70 its rate, both zero for a title without a fine. The
    // nosso número and its digit P fill 71 to 82.
    EXPECT_EQ(campo(d, 63, 30), QStringLiteral("000") + QStringLiteral("0") + QStringLiteral("0000") + QStringLiteral("00000000002P") + zeros(10));
    EXPECT_EQ(campo(d, 106, 5), QStringLiteral("2  01"));
    // The document number is padded to 10, the due date is ddmmyy and the amount has 13 digits in
    // cents, followed by eight zeros.
    EXPECT_EQ(campo(d, 111, 37), QStringLiteral("NF1       1003250000000015000") + zeros(8));
    EXPECT_EQ(campo(d, 148, 9), QStringLiteral("01N010325"));
    // 01 marks a natural person. The CPF loses its punctuation and is filled with zeros on the
    // left to 14 digits.
    EXPECT_EQ(campo(d, 219, 16), QStringLiteral("01") + QStringLiteral("00012345678909"));
    EXPECT_EQ(campo(d, 235, 40), txt("JOSé DA SILVA", 40)) << "only a to z are raised";
    EXPECT_EQ(campo(d, 275, 40), txt("RUA A 10  CENTRO", 40));
    EXPECT_EQ(campo(d, 327, 8), QStringLiteral("06010000"));

    // A fixed fine of 10.00 on 200.00 is 5 percent.
    EXPECT_EQ(campo(l[2], 66, 5), QStringLiteral("20500"));
    EXPECT_EQ(campo(l[2], 335, 60), txt("PRIMEIRA", 60)) << "no guarantor document: the first message line";
    // The message record follows its own detail, ahead of the third title. Unlike the payer's
    // name, the messages lose their accents.
    const QString& m = l[3];
    EXPECT_EQ(m.left(1), QStringLiteral("2"));
    EXPECT_EQ(campo(m, 2, 80), txt("NAO RECEBER APOS O VENCIMENTO", 80));
    EXPECT_EQ(campo(m, 82, 80), txt("JUROS DE MORA", 80));
    // Columns 162 to 321 are room for two more messages of 80, left blank because the title has
    // three in all.
    EXPECT_EQ(campo(m, 162, 160), QString(160, QLatin1Char(' ')));
    EXPECT_EQ(campo(m, 322, 38), zeros(38));
    // The record repeats wallet, agency, account and nosso número with its digit, which ties it to
    // the title. These 28 columns end at 394, right before the sequence.
    EXPECT_EQ(campo(m, 367, 28), QStringLiteral("009012340012345") + QStringLiteral("6") + QStringLiteral("000000000070"));
    EXPECT_EQ(dois.Mensagem.at(1), QStringLiteral("Não receber após o vencimento")) << "the title is not changed";

    EXPECT_EQ(campo(l[4], 71, 12), QStringLiteral("000000000011"));
    const QString& a = l[5];
    // The CEP 06010-1 loses its hyphen and is filled with zeros on the right, giving 06010100. The
    // address parts are joined in one field of 45.
    EXPECT_EQ(campo(a, 1, 76), QStringLiteral("7") + txt("RUA B 5 VILA", 45) + QStringLiteral("06010100") + txt("OSASCO", 20) + QStringLiteral("SP"));
    EXPECT_EQ(campo(a, 367, 28), QStringLiteral("009012340012345") + QStringLiteral("6") + QStringLiteral("000000000011"));

    // Writing must leave no trace in the titles or the boleto, since a file may be generated
    // again.
    EXPECT_EQ(r.remessa(), primeira) << "a second remittance of the same titles is the same file";
}

TEST(Bradesco, Remessa240)
{
    Bradesco r(TZUDaLayoutRemessa::c240);
    r.titulo();
    TZUDaTitulo& dois = r.titulo("00000000007");
    // A fine with its own date is what calls for segment R, so the second title has three records
    // where the first has two.
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    dois.DataMulta = QDate(2025, 3, 11);
    dois.SeuNumero = QStringLiteral("S-77");
    dois.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("123.456.789-09");
    dois.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista");
    // Cents in the amount make the batch total sensitive to rounding.
    dois.setValorDocumento(Decimal::parse(u"10.01"));

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    // File and batch headers, P Q, P Q R, batch and file trailers.
    ASSERT_EQ(l.size(), 9);
    for (const QString& x : l)
        EXPECT_EQ(x.size(), 240);
    // Bank 237, batch 0001 and record type 3 open the line, then the sequence and the segment
    // letter. The sequence runs through the batch and does not start again with the second title.
    const char* segmentos = "PQPQR";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(campo(l[2 + i], 1, 17), QStringLiteral("23700013%1%2 01").arg(num(i + 1, 5)).arg(QLatin1Char(segmentos[i])));
    const QString& p = l[2];
    // The account is widened here from 7 digits to 12 and the wallet to three, and a blank
    // separates the account digit from the wallet. The nosso número takes columns 46 to 57.
    EXPECT_EQ(campo(p, 18, 45), QStringLiteral("01234") + QStringLiteral("5") + QStringLiteral("000000012345") + QStringLiteral("6 009")
                                    + zeros(5) + QStringLiteral("00000000002P") + QStringLiteral("11122"));
    // Dates have four-digit years and amounts 15 digits in this layout, against six and 13 columns
    // in the 400 one.
    EXPECT_EQ(campo(p, 63, 38), txt("NF1", 15) + QStringLiteral("10032025") + num(15000, 15));
    EXPECT_EQ(campo(p, 196, 25), txt("NF1", 25)) << "no SeuNumero: the document number";
    EXPECT_EQ(campo(p, 221, 20), QStringLiteral("3002000090000000000 "));
    const QString& q = l[3];
    // The name keeps its case and accents here, unlike in the 400 layout.
    EXPECT_EQ(campo(q, 18, 56), QStringLiteral("1") + num(12345678909LL, 15) + txt("José da Silva", 40));
    EXPECT_EQ(campo(q, 129, 25), QStringLiteral("06010000") + txt("Osasco", 15) + QStringLiteral("SP"));
    EXPECT_EQ(campo(l[4], 196, 25), txt("S-77", 25));
    EXPECT_EQ(campo(l[5], 155, 15), QStringLiteral("123.456.789-090")) << "the guarantor document as given";
    const QString& rr = l[6];
    // 2 marks a percentage; 2.00 is written as 200 with two decimals implied.
    EXPECT_EQ(campo(rr, 66, 24), QStringLiteral("2") + QStringLiteral("11032025") + num(200, 15));
    EXPECT_EQ(campo(rr, 231, 1), QStringLiteral("3"));

    // Trailers: the batch has 7 records and two titles of 160.01.
    EXPECT_EQ(campo(l[7], 1, 46), QStringLiteral("23700015") + QString(9, QLatin1Char(' ')) + num(7, 6) + num(2, 6) + num(16001, 17));
    // One batch and 9 lines, counting the file header and this trailer as well.
    EXPECT_EQ(campo(l[8], 1, 35), QStringLiteral("23799999") + QString(9, QLatin1Char(' ')) + QStringLiteral("000001") + num(9, 6) + zeros(6));
    EXPECT_EQ(r.remessa(), primeira);
}

TEST(Bradesco, ValorQueNaoCabeERecusado)
{
    // 120 protest days do not fit the two positions: the title and the field are named.
    Bradesco r(TZUDaLayoutRemessa::c240);
    r.titulo();
    TZUDaTitulo& t = r.titulo("00000000007");
    // A document number unlike the first title's proves that the message names the right one.
    t.NumeroDocumento = QStringLiteral("NF2");
    t.setDiasDeProtesto(120);
    const QString m = mensagemDe([&] { r.remessa(); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("Título 2 (documento NF2"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("120"))) << m.toStdString();

    Bradesco v;
    // In cents this is 10000000000000, 14 digits for a field of 13. Cutting it would send a wrong
    // amount, so the remittance is refused.
    v.titulo().setValorDocumento(Decimal::parse(u"100000000000"));
    EXPECT_TRUE(mensagemDe([&] { v.remessa(); }).startsWith(QStringLiteral("Título 1")));
}

TEST(Bradesco, Retorno400)
{
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, num(4567890, 20)}, {47, txt("LOJA EXEMPLO", 30)},
                                          {77, "237BRADESCO"}, {95, "050325"}, {109, "00012"}, {380, "060325"}});
    // Builds a detail whose nn has 12 characters, the number followed by its digit. The one valor
    // goes into both the document amount (153) and the amount received (254), and motivos holds
    // two-character codes end to end.
    auto detalhe = [](const char* nn, const char* ocorrencia, const char* valor, const char* motivos) {
        return registro(400, {{1, "102"}, {4, "11222333000181"}, {22, "009"}, {25, "01234"}, {30, "0012345"}, {37, "6"},
                              {38, txt("S-1", 25)}, {71, QString::fromLatin1(nn)}, {109, QString::fromLatin1(ocorrencia)},
                              {111, "050325"}, {117, txt("NF1", 10)}, {147, "100325"}, {153, QString::fromLatin1(valor)},
                              {166, "237"}, {169, "1234"}, {254, QString::fromLatin1(valor)}, {296, "060325"},
                              {319, QString::fromLatin1(motivos)}});
    };
    // Record 4 has no nosso número here; it belongs to the detail just before it, so its place in
    // the list matters.
    const QString pix = registro(400, {{1, "4"}, {29, txt("pix.exemplo.com.br/qr/v2/abc", 77)}, {106, txt("TX123", 35)}});
    const QString trailer = registro(400, {{1, "9201237"}, {395, "000005"}});
    const QStringList linhas{header, detalhe("000000000022", "06", "0000000015000", "00"), pix,
                             detalhe("000000000070", "03", "0000000010000", "0821"), trailer};
    auto bytes = [](const QStringList& ls) { return arquivo(ls); };

    Bradesco r;
    QByteArray dados = bytes(linhas);
    // QBuffer reads from the array it is given and does not own it, so the bytes need a named
    // variable that outlives the reading.
    QBuffer buf(&dados);
    buf.open(QIODevice::ReadOnly);
    r.b.LerRetorno(&buf);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    // The last of the twelve characters is left out: 000000000022 reads as 00000000002.
    EXPECT_EQ(pago.NossoNumero, QStringLiteral("00000000002"));
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, TZUDaTipoOcorrencia::toRetornoLiquidado);
    EXPECT_EQ(pago.ValorRecebido, Decimal(150));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 6));
    EXPECT_EQ(pago.DescricaoMotivoRejeicaoComando.value(0), QStringLiteral("00-Titulo pago com dinheiro"));
    EXPECT_EQ(pago.QrCode.url, QStringLiteral("pix.exemplo.com.br/qr/v2/abc"));
    EXPECT_EQ(pago.QrCode.txId, QStringLiteral("TX123"));
    // The file brings just the address and the transaction id; the emv text has to be made from
    // them while reading.
    EXPECT_FALSE(pago.QrCode.emv.isEmpty());
    const TZUDaTitulo& recusado = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(recusado.OcorrenciaOriginal.Tipo, TZUDaTipoOcorrencia::toRetornoRegistroRecusado);
    // "0821" is split into 08 and 21. The rest of the field is blank, so just the first two
    // entries are compared.
    EXPECT_EQ(recusado.MotivoRejeicaoComando.mid(0, 2), (QStringList{QStringLiteral("08"), QStringLiteral("21")}));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando.value(0), QStringLiteral("Nosso numero invalido"));

    // With the whole nosso número asked for, its digit comes along; the size stays 11.
    Bradesco completo;
    completo.b.LerNossoNumeroCompleto = true;
    QByteArray d2 = bytes(linhas);
    QBuffer b2(&d2);
    b2.open(QIODevice::ReadOnly);
    completo.b.LerRetorno(&b2);
    EXPECT_EQ(completo.b.ListadeBoletos().Objects(0).NossoNumero, QStringLiteral("000000000022"));
    EXPECT_EQ(completo.b.Banco().TamanhoMaximoNossoNum(), 11);

    // An amount that is no number settles nothing: the line is named and no title is read.
    QStringList ruim = linhas;
    ruim[3].replace(152, 13, QStringLiteral("00000000A0000"));
    Bradesco x;
    x.titulo();
    QByteArray d3 = bytes(ruim);
    QBuffer b3(&d3);
    b3.open(QIODevice::ReadOnly);
    const QString m = mensagemDe([&] { x.b.LerRetorno(&b3); });
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 4"))) << m.toStdString();
    ASSERT_EQ(x.b.ListadeBoletos().Count(), 1) << "the titles held before are kept";
    EXPECT_EQ(x.b.ListadeBoletos().Objects(0).NumeroDocumento, QStringLiteral("NF1"));
}

TEST(Bradesco, NomeDaRemessaSorteado)
{
    // A drawn name is taken by creating its file: a name that exists is passed over and left as
    // it was, and once the day's names run out the remittance is refused.
    QTemporaryDir dir;
    Bradesco r;
    r.b.DirArqRemessa = dir.path();
    // One digit leaves the names 1 to 9 for a day, few enough to use up in the test.
    r.b.Banco().BancoClass().DigitosSequencialArquivoRemessa = 1;
    r.titulo();
    const auto caminho = [&](int n) { return QDir(dir.path()).filePath(QStringLiteral("cb0103%1.rem").arg(n)); };
    QFile existente(caminho(1));
    ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
    existente.write("outra estacao");
    existente.close();

    // The argument is the remittance number, not the digit in the name: number 1 gets name 2
    // because 1 is taken.
    EXPECT_EQ(r.b.GerarRemessa(1), caminho(2));
    EXPECT_EQ(r.b.GerarRemessa(2), caminho(3));
    QFile lido(caminho(2));
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    QBuffer esperado;
    esperado.open(QIODevice::WriteOnly);
    (void)r.b.GerarRemessaStream(1, esperado);
    EXPECT_EQ(lido.readAll(), esperado.data());
    QFile primeiro(caminho(1));
    ASSERT_TRUE(primeiro.open(QIODevice::ReadOnly));
    EXPECT_EQ(primeiro.readAll(), QByteArray("outra estacao"));

    // Opening for writing creates an empty file, and f closes at the end of the pass. With 1 to 3
    // already there, this leaves no free digit.
    for (int n = 4; n <= 9; ++n) {
        QFile f(caminho(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(mensagemDe([&] { r.b.GerarRemessa(3); }),
              QStringLiteral("Todos os nomes de arquivo de remessa do dia já existem em %1").arg(dir.path()));
}
