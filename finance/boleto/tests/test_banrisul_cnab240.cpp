/*
 * Checks the Banrisul 240-column remittance and return. The remittance tests either write a
 * complete file to a buffer and cut fields from its lines, or ask the layout for the records of
 * one title and look at those alone. The return test feeds hand-made lines straight to the layout
 * and inspects the titles, then spoils one thing at a time to see which message comes out. Many
 * cases run under both the old layout and version 103, which differ in padding, blanks and codes.
 */
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBanrisul.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;

namespace {

// Positions count from 1, as in the bank's record tables; mid() counts from 0.
QString campo(const QString& linha, int pos, int tam) { return linha.mid(pos - 1, tam); }

// Returns the message of the component's own exception, or an empty text when nothing was thrown.
// Exceptions of other types are not caught and fail the test.
template <typename F>
QString mensagemDe(F&& f)
{
    try {
        f();
    } catch (const EZUDaBoleto& e) {
        return e.message();
    }
    return {};
}

// A beneficiary ready for 240-column files; the flag switches to layout version 103.
struct Banrisul240 {
    TZUDaBoleto b;
    explicit Banrisul240(bool novo = false)
    {
        b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobBanrisul);
        b.LayoutRemessa = TZUDaLayoutRemessa::c240;
        if (novo)
            b.Banco().setLayoutVersaoArquivo(103);
        // A fixed clock makes the date and time in the header predictable: they appear as 01032025
        // 090005.
        b.Relogio = [] { return QDateTime(QDate(2025, 3, 1), QTime(9, 0, 5)); };
        b.Cedente().Nome = QStringLiteral("Loja");
        b.Cedente().setAgencia(QStringLiteral("0100"));
        b.Cedente().setConta(QStringLiteral("12345"));
        b.Cedente().ContaDigito = QStringLiteral("6");
        b.Cedente().CodigoCedente = QStringLiteral("876543210");
        b.Cedente().setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    }
    TZUDaBanrisul& layout() { return dynamic_cast<TZUDaBanrisul&>(b.Banco().BancoClass()); }
    // The title goes into the component's list, so linhas() writes it; single-title tests pass the
    // returned reference to the layout instead.
    TZUDaTitulo& titulo(const Decimal& valor = Decimal(100))
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.NossoNumero = QStringLiteral("00000001");
        t.NumeroDocumento = QStringLiteral("NF9");
        t.setVencimento(QDate(2025, 3, 10));
        t.setValorDocumento(valor);
        t.Sacado.Pessoa = TZUDaPessoa::pFisica;
        t.Sacado.CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado.CEP = QStringLiteral("91010-000");
        return t;
    }
    QStringList linhas()
    {
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        b.NomeArqRemessa = QStringLiteral("banrisul.rem");
        b.GerarRemessaStream(3, buf);
        QStringList ls = QString::fromLatin1(buf.data()).split(QStringLiteral("\r\n"));
        // Every record ends with CR LF, so the split leaves an empty piece after the last one.
        // Without this line the record counts below would be one too high.
        ls.removeLast();
        for (const QString& l : ls)
            EXPECT_EQ(l.size(), 240) << l.left(20).toStdString();
        return ls;
    }
};

} // namespace

TEST(BanrisulCnab240, ArquivoESequencias)
{
    Banrisul240 r;
    // Only the first title has a fine, so only it gets an R segment: P, Q, R and then P, Q.
    r.titulo().PercentualMulta = kiv::platform::Decimal::parse(u"2.5");
    r.titulo(Decimal::parse(u"50.25"));
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 9);
    const char* esperado[] = {"00001P", "00002Q", "00003R", "00004P", "00005Q"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(campo(l[2 + i], 9, 6), QString::fromLatin1(esperado[i]));
    EXPECT_EQ(campo(l[7], 1, 8), QStringLiteral("04100015"));
    // Seven records in the batch (header, five segments, trailer), two titles, and 100.00 + 50.25
    // = 150.25 written as cents in 17 digits.
    EXPECT_EQ(campo(l[7], 18, 29), QStringLiteral("00000700000200000000000015025"));
    // One batch and nine records, which counts the two file records as well.
    EXPECT_EQ(campo(l[8], 18, 12), QStringLiteral("000001000009"));
    EXPECT_EQ(r.layout().QtdSegmentoR, 0) << "the trailer clears the counts";

    // Old layout headers.
    EXPECT_EQ(campo(l[0], 144, 14), QStringLiteral("01032025090005"));
    EXPECT_EQ(campo(l[1], 12, 2), QStringLiteral("00"));
    // The old layout aligns the name to the right; version 103, further down, aligns it to the
    // left.
    EXPECT_EQ(campo(l[1], 74, 30), QStringLiteral("Loja").rightJustified(30, QLatin1Char(' ')));
    EXPECT_EQ(campo(l[1], 200, 8), QStringLiteral("00000000"));
    EXPECT_EQ(campo(l[4], 66, 24), QStringLiteral("200000000000000000000250")) << "2.5 % without a fixed value";

    Banrisul240 novo(true);
    // The PIX key adds a Y segment after P and Q, which makes seven records in the file and five
    // in the batch.
    novo.b.Cedente().PIX.Chave = QStringLiteral("loja@exemplo.com");
    novo.titulo();
    const QStringList n = novo.linhas();
    ASSERT_EQ(n.size(), 7);
    EXPECT_EQ(campo(n[1], 12, 2), QStringLiteral("  "));
    EXPECT_EQ(campo(n[1], 74, 30).trimmed(), QStringLiteral("Loja"));
    EXPECT_EQ(campo(n[1], 74, 4), QStringLiteral("Loja"));
    EXPECT_EQ(campo(n[1], 200, 8), QStringLiteral("        "));
    EXPECT_EQ(campo(n[2], 62, 1), QStringLiteral("P")) << "a PIX key distributes by PIX";
    EXPECT_EQ(campo(n[2], 230, 11), QStringLiteral("00008050761"));
    EXPECT_EQ(campo(n[4], 9, 6), QStringLiteral("00003Y"));
    EXPECT_EQ(campo(n[4], 18, 2), QStringLiteral("04"));
    EXPECT_EQ(campo(n[5], 18, 6), QStringLiteral("000005"));
}

TEST(BanrisulCnab240, CamposDoTitulo)
{
    struct Caso { int protesto; bool naoProtestar; bool novo; const char* campo; };
    // The field is one digit for the code and two for the days: 105 is code 1 with 5 days. An
    // explicit order not to protest wins over the date, so the third case gives 300 although five
    // days are set.
    const Caso protestos[] = {{5, false, false, "105"}, {0, false, false, "000"}, {5, true, true, "300"}};
    for (const auto& c : protestos) {
        Banrisul240 r(c.novo);
        TZUDaTitulo& t = r.titulo();
        if (c.protesto)
            t.setDataProtesto(t.Vencimento().addDays(c.protesto));
        t.CodigoNegativacao = c.naoProtestar ? TZUDaCodigoNegativacao::cnNaoProtestar : TZUDaCodigoNegativacao::cnNenhum;
        // The call returns all segments of the title joined by CR LF. The P segment comes first,
        // so a position below 241 needs no split.
        EXPECT_EQ(campo(r.layout().GerarRegistroTransacao240(t), 221, 3), QString::fromLatin1(c.campo)) << c.protesto;
    }
    // Days that do not fit the field are refused, never cut to another count (120 as 12).
    {
        Banrisul240 r;
        TZUDaTitulo& t = r.titulo();
        t.setDataProtesto(t.Vencimento().addDays(120));
        EXPECT_EQ(mensagemDe([&] { (void)r.layout().GerarRegistroTransacao240(t); }),
                  QStringLiteral("Dias de protesto \"120\" não cabe em 2 posições"));
        // The protest date is cleared first so that the write-off days are the only value that
        // does not fit.
        t.setDataProtesto(QDate());
        t.DataBaixa = t.Vencimento().addDays(1000);
        EXPECT_EQ(mensagemDe([&] { (void)r.layout().GerarRegistroTransacao240(t); }),
                  QStringLiteral("Dias para baixa \"1000\" não cabe em 3 posições"));
    }

    Banrisul240 r;
    TZUDaTitulo& t = r.titulo();
    // Instrucao2 carries the write-off code here, and 3 is not accepted.
    t.Instrucao2 = QStringLiteral("3");
    EXPECT_EQ(mensagemDe([&] { (void)r.layout().GerarRegistroTransacao240(t); }),
              QStringLiteral("Código de Baixa/Devolução informado incorretamente!"));
    t.Instrucao2.clear();
    t.DataBaixa = t.Vencimento().addDays(10);
    const QString p = r.layout().GerarRegistroTransacao240(t);
    EXPECT_TRUE(t.Instrucao2.isEmpty()) << "the write-off code goes to the record only";
    // Code 1 followed by 010, the ten days between the due date and DataBaixa.
    EXPECT_EQ(campo(p, 224, 4), QStringLiteral("1010"));

    t.PercentualMulta = kiv::platform::Decimal::parse(u"45.67");
    t.MultaValorFixo = true;
    // Element 2 is the R segment, after P and Q. A fixed value of 45.67 and, below, a rate of 2.55
    // are both written with two decimals, as 4567 and 255.
    EXPECT_EQ(campo(r.layout().GerarRegistroTransacao240(t).split(QStringLiteral("\r\n")).at(2), 75, 15),
              QStringLiteral("000000000004567"));
    t.MultaValorFixo = false;
    t.PercentualMulta = kiv::platform::Decimal::parse(u"2.55");
    EXPECT_EQ(campo(r.layout().GerarRegistroTransacao240(t).split(QStringLiteral("\r\n")).at(2), 75, 15),
              QStringLiteral("000000000000255"))
        << "a rate keeps both decimals";

    Banrisul240 duas;
    TZUDaTitulo& d = duas.titulo();
    // The same title is generated twice. With no write-off date the code and days are blank, and
    // the second call must not take that blank for an invalid code.
    const QString primeira = duas.layout().GerarRegistroTransacao240(d);
    EXPECT_EQ(campo(primeira, 224, 4), QStringLiteral("    "));
    EXPECT_NO_THROW((void)duas.layout().GerarRegistroTransacao240(d)) << "the blank code it set is no bad code";

    Banrisul240 novo(true);
    TZUDaTitulo& j = novo.titulo();
    j.CodigoMora = QStringLiteral("2");
    // Just above the limit of 99.99 that applies when the code says the interest is a rate.
    j.ValorMoraJuros = kiv::platform::Decimal::parse(u"100");
    EXPECT_EQ(mensagemDe([&] { (void)novo.layout().GerarRegistroTransacao240(j); }),
              QStringLiteral("Percentual ValorMoraJuros não pode ser maior que 99,99% !"));
    j.CodigoMora = QStringLiteral("5");
    // Code 5 is written as 3, with zeros for date and value, even though ValorMoraJuros still
    // holds the 100 from the step before.
    EXPECT_EQ(campo(novo.layout().GerarRegistroTransacao240(j), 118, 24), QLatin1Char('3') + QString(23, QLatin1Char('0')));
    j.CodigoMora = QStringLiteral("1");
    j.ValorMoraJuros = kiv::platform::Decimal::parse(u"1.5");
    j.DataMoraJuros = QDate(2025, 3, 11);
    // Code 1, the date 11032025, then 1.50 as 150 in 15 digits: 1 + 8 + 15 = 24 positions.
    EXPECT_EQ(campo(novo.layout().GerarRegistroTransacao240(j), 118, 24), QStringLiteral("111032025000000000000150"));
}

TEST(BanrisulCnab240, Retorno)
{
    // Builds a blank 240-column record and writes each text over it at its position. The text
    // replaces as many characters as it has, so the length stays 240 as long as no field runs past
    // the end.
    const auto linha = [](std::initializer_list<std::pair<int, const char*>> campos) {
        QString l(240, QLatin1Char(' '));
        for (const auto& [pos, valor] : campos) {
            const QString v = QString::fromLatin1(valor);
            l.replace(pos - 1, v.size(), v);
        }
        return l;
    };
    const QString h = linha({{1, "04100000"}, {18, "2"}, {73, "LOJA"}, {144, "05032025"}, {158, "000031"}});
    const QString lote = linha({{1, "04100011"}, {19, "011222333000181"}, {54, "00100"}, {60, "000000012345"},
                                {72, "6"}, {200, "06032025"}});
    // The occurrence at 16 is "AB", which is not a number; the title must still be read and take
    // the toRetornoEmTransito fallback. The reasons "10  08" have a blank slot in the middle,
    // which is skipped.
    const QString t1 = linha({{1, "0410001300001T"}, {16, "AB"}, {38, "00000183"}, {58, "1"}, {59, "NF9"},
                              {74, "10032025"}, {82, "000000000010000"}, {133, "1"}, {138, "12345678909"},
                              {149, "CLIENTE"}, {214, "10  08"}});
    // Two dates one day apart, 07/03 for the occurrence and 08/03 for the credit, so that taking
    // the wrong one would be noticed.
    const QString u1 = linha({{1, "0410001300002U"}, {93, "000000000010000"}, {138, "07032025"}, {146, "08032025"}});
    const QString y1 = linha({{1, "0410001300003Y"}, {82, "pix.exemplo/1"}, {159, "TX9"}});
    // T, U and Y describe one title, so three records must give a single entry in the list.
    const QStringList retorno{h, lote, t1, u1, y1, linha({{1, "04100015"}}), linha({{1, "04199999"}})};

    Banrisul240 r;
    r.layout().LerRetorno240(retorno);
    EXPECT_EQ(r.b.NumeroArquivo, 31);
    // This date comes from the batch header, at 200; the title's own credit date comes from its U
    // record.
    EXPECT_EQ(r.b.DataCreditoLanc, QDate(2025, 3, 6));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 1);
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, TZUDaTipoOcorrencia::toRetornoEmTransito);
    EXPECT_EQ(t.NossoNumero, QStringLiteral("00000183"));
    EXPECT_EQ(t.SeuNumero, QStringLiteral("NF9")) << "a blank own number takes the document number";
    EXPECT_EQ(t.Sacado.CNPJCPF, QStringLiteral("12345678909"));
    EXPECT_EQ(t.MotivoRejeicaoComando, (QStringList{QStringLiteral("10"), QStringLiteral("08")}));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 8));
    EXPECT_EQ(t.ValorRecebido, Decimal(100));
    EXPECT_EQ(t.QrCode.txId, QStringLiteral("TX9"));
    EXPECT_FALSE(t.QrCode.emv.isEmpty());

    // A Y with a URL and no transaction id fails that title; the reading ends with the general message.
    QStringList semTx = retorno;
    semTx[4] = linha({{1, "0410001300003Y"}, {82, "pix.exemplo/1"}});
    Banrisul240 x;
    // The file name is used here for the message only, since the lines are passed in directly.
    x.b.NomeArqRetorno = QStringLiteral("r.ret");
    EXPECT_EQ(mensagemDe([&] { x.layout().LerRetorno240(semTx); }),
              QStringLiteral("Não foi possível realizar a leitura do arquivo de retorno \"r.ret\" do(a) BANRISUL"));
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 1) << "the title read so far stays";

    Banrisul240 outra;
    // The batch header says agency 0100, so a beneficiary of agency 0200 does not match and the
    // reading ends with the general message.
    outra.b.Cedente().setAgencia(QStringLiteral("0200"));
    outra.b.NomeArqRetorno = QStringLiteral("r.ret");
    EXPECT_EQ(mensagemDe([&] { outra.layout().LerRetorno240(retorno); }),
              QStringLiteral("Não foi possível realizar a leitura do arquivo de retorno \"r.ret\" do(a) BANRISUL"));
    QStringList errado = retorno;
    // The agency is still the wrong one here, yet the message is about the bank: the bank code in
    // the first line is checked first.
    errado[0].replace(0, 3, QStringLiteral("748"));
    EXPECT_EQ(mensagemDe([&] { outra.layout().LerRetorno240(errado); }),
              QStringLiteral("\"r.ret\" não é um arquivo de retorno do(a) BANRISUL"));
}
