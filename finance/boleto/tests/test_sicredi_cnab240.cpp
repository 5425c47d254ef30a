/*
 * Exercises the Sicredi 240-column layout: complete remittance files with and without Pix, the
 * segments of one title, and return parsing. The fixture fills a cedente and fixes the clock, so
 * dates and times in the output are predictable. Whole files go through linhas(), while segment
 * tests call the layout directly on one title and skip headers and trailers. Return tests hand
 * lists of lines to the layout and then read the titles, dates and errors left in the component.
 */
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBancoSicredi.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;

namespace {

// Columns count from 1 as in the bank's layout, while mid() counts from 0. A line that is too
// short gives a shorter or empty text, so the comparison fails without reading out of range.
QString campo(const QString& linha, int pos, int tam) { return linha.mid(pos - 1, tam); }

struct Remessa240 {
    TZUDaBoleto b;
    Remessa240()
    {
        b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobSicred);
        b.LayoutRemessa = TZUDaLayoutRemessa::c240;
        b.Relogio = [] { return QDateTime(QDate(2025, 3, 1), QTime(9, 30, 15)); };
        b.Cedente().Nome = QStringLiteral("Loja Exemplo");
        b.Cedente().setAgencia(QStringLiteral("0100"));
        // Not printed beside the branch in the segments, where column 23 stays blank, but it takes
        // part in the check digit of the title number.
        b.Cedente().AgenciaDigito = QStringLiteral("45");
        b.Cedente().setConta(QStringLiteral("12345"));
        b.Cedente().ContaDigito = QStringLiteral("6");
        b.Cedente().CodigoCedente = QStringLiteral("54321");
        b.Cedente().setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    }
    TZUDaTitulo& titulo()
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        // The year 24 in the generated title number comes from this date; the clock and the due
        // date are both in 2025. Changing the year here changes the number and its check digit.
        t.DataDocumento = QDate(2024, 5, 2);
        t.NossoNumero = QStringLiteral("00001");
        t.NumeroDocumento = QStringLiteral("NF123");
        t.setVencimento(QDate(2025, 3, 10));
        t.setValorDocumento(Decimal(150));
        t.Sacado.Pessoa = TZUDaPessoa::pFisica;
        t.Sacado.NomeSacado = QStringLiteral("José");
        t.Sacado.CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado.Logradouro = QStringLiteral("Rua A");
        t.Sacado.Numero = QStringLiteral("10");
        t.Sacado.CEP = QStringLiteral("90010-000");
        t.Sacado.UF = QStringLiteral("RS");
        return t;
    }
    // Generates the file in memory and returns its lines. Latin-1 maps one byte to one character,
    // so the size check measures bytes. The file must end with CRLF, which leaves an empty last
    // piece that is checked and then removed.
    QStringList linhas()
    {
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        b.NomeArqRemessa = QStringLiteral("sicredi.rem");
        // The 7 is the file number expected in the file header and the batch header.
        b.GerarRemessaStream(7, buf);
        QStringList ls = QString::fromLatin1(buf.data()).split(QStringLiteral("\r\n"));
        EXPECT_TRUE(ls.last().isEmpty());
        ls.removeLast();
        for (const QString& l : ls)
            EXPECT_EQ(l.size(), 240) << l.left(20).toStdString();
        return ls;
    }
    // The cast to a reference throws std::bad_cast if the collection type chosen in the
    // constructor did not create a Sicredi layout.
    TZUDaBancoSicredi& layout() { return dynamic_cast<TZUDaBancoSicredi&>(b.Banco().BancoClass()); }
};

} // namespace

TEST(SicrediCnab240, ArquivoSemEComPix)
{
    Remessa240 r;
    r.titulo();
    r.titulo();
    const QStringList l = r.linhas();
    // Two headers, P, Q and R for both titles, and two trailers: 2 + 6 + 2 = 10.
    ASSERT_EQ(l.size(), 10);
    EXPECT_EQ(campo(l[0], 1, 8), QStringLiteral("74800000"));
    EXPECT_EQ(campo(l[0], 18, 15), QStringLiteral("211222333000181"));
    // Branch 0100 padded to five digits, a blank, then account 12345 padded to twelve digits with
    // its digit 6 attached.
    EXPECT_EQ(campo(l[0], 53, 20), QStringLiteral("00100 0000000123456 "));
    EXPECT_EQ(campo(l[0], 73, 30).trimmed(), QStringLiteral("LOJA EXEMPLO"));
    // After the leading 1 come the clock's date and time, 01032025 and 093015, then file number
    // 000007.
    EXPECT_EQ(campo(l[0], 143, 29), QStringLiteral("10103202509301500000708101600"));
    EXPECT_EQ(campo(l[1], 1, 17), QStringLiteral("74800011R01  040 "));
    EXPECT_EQ(campo(l[1], 184, 24), QStringLiteral("000000070103202500000000"));
    const char* segmentos = "PQRPQR";
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(campo(l[2 + i], 9, 6), QString::number(i + 1).rightJustified(5, QLatin1Char('0')) + QLatin1Char(segmentos[i]));
    }
    // The batch count includes its own header and trailer: 6 segments + 2 = 8. The file trailer
    // below counts one batch and all 10 lines.
    EXPECT_EQ(campo(l[8], 18, 6), QStringLiteral("000008"));
    // Two titles of 150.00: counted and summed, not zeros.
    EXPECT_EQ(campo(l[8], 24, 23), QStringLiteral("00000200000000000030000"));
    EXPECT_EQ(campo(l[9], 18, 12), QStringLiteral("000001000010"));

    Remessa240 p;
    // With a Pix key on the cedente and a transaction id on the title, a Y segment follows R, so
    // one title takes four segments and the file eight lines.
    p.b.Cedente().PIX.Chave = QStringLiteral("loja@exemplo.com");
    p.titulo().QrCode.txId = QStringLiteral("tx1");
    const QStringList lp = p.linhas();
    ASSERT_EQ(lp.size(), 8);
    EXPECT_EQ(campo(lp[5], 9, 6), QStringLiteral("00004Y"));
    EXPECT_EQ(campo(lp[5], 16, 4), QStringLiteral("0104"));
    EXPECT_EQ(campo(lp[5], 82, 77).trimmed(), QStringLiteral("loja@exemplo.com")) << "the key keeps its case";
    EXPECT_EQ(campo(lp[5], 159, 35).trimmed(), QStringLiteral("tx1"));
    EXPECT_EQ(campo(lp[6], 18, 6), QStringLiteral("000006"));
    EXPECT_EQ(campo(lp[7], 24, 6), QStringLiteral("000008"));
}

TEST(SicrediCnab240, SegmentosDeUmTitulo)
{
    Remessa240 r;
    TZUDaTitulo& t = r.titulo();
    t.EspecieDoc = QStringLiteral("NPR");
    t.ValorDesconto2 = Decimal(0);
    t.DataDesconto2 = QDate(2025, 3, 5);
    // Called outside a file, numbering starts at 00001. The text has no CRLF at its end, so the
    // split gives exactly three segments.
    const QStringList l = r.layout().GerarRegistroTransacao240(t).split(QStringLiteral("\r\n"));
    ASSERT_EQ(l.size(), 3);
    const QString& p = l[0];
    EXPECT_EQ(campo(p, 1, 17), QStringLiteral("7480001300001P 01"));
    EXPECT_EQ(campo(p, 18, 19), QStringLiteral("00100 0000000123456"));
    // Year 24, 2, sequence 00001, check digit 3, then zeros up to 20 columns. The digit agrees
    // with modulo 11 over branch 0100, 45, cedente 54321 and 24200001: the sum is 206, remainder
    // 8, and 11 - 8 = 3.
    EXPECT_EQ(campo(p, 38, 20), QStringLiteral("24200001300000000000"));
    EXPECT_EQ(campo(p, 61, 2), QStringLiteral("22"));
    EXPECT_EQ(campo(p, 78, 23), QStringLiteral("10032025000000000015000"));
    EXPECT_EQ(campo(p, 107, 2), QStringLiteral("13"));
    EXPECT_EQ(campo(p, 221, 3), QStringLiteral("300"));
    EXPECT_EQ(campo(p, 224, 16), QStringLiteral("1000090000000000"));
    const QString& q = l[1];
    // Person type 1 followed by the CPF without punctuation, padded to 15 digits.
    EXPECT_EQ(campo(q, 18, 16), QStringLiteral("1000012345678909"));
    EXPECT_EQ(campo(q, 34, 40).trimmed(), QStringLiteral("JOSE"));
    EXPECT_EQ(campo(q, 74, 40).trimmed(), QStringLiteral("RUA A, 10"));
    EXPECT_EQ(campo(q, 129, 8), QStringLiteral("90010000"));
    EXPECT_EQ(campo(q, 152, 3), QStringLiteral("RS1"));
    const QString& rr = l[2];
    EXPECT_EQ(campo(rr, 19, 8), QStringLiteral("00000000")) << "no second discount, no date";
    EXPECT_EQ(campo(rr, 66, 24), QStringLiteral("2") + QString(23, QLatin1Char('0'))) << "no fine: code 2 and zeros";

    // A discount value under "no discount" goes as a value up to its date, never as code 0.
    struct Desconto { TZUDaTipoDesconto tipo; int valor; const char* codigo; };
    const Desconto descontos[] = {
        {TZUDaTipoDesconto::tdNaoConcederDesconto, 0, "0"},
        {TZUDaTipoDesconto::tdNaoConcederDesconto, 5, "1"},
        {TZUDaTipoDesconto::tdPercentualAteDataInformada, 5, "2"},
    };
    for (const auto& d : descontos) {
        Remessa240 x;
        TZUDaTitulo& u = x.titulo();
        u.TipoDesconto = d.tipo;
        u.ValorDesconto = Decimal(d.valor);
        u.DataDesconto = QDate(2025, 3, 5);
        u.TipoDesconto2 = d.tipo;
        u.ValorDesconto2 = Decimal(d.valor);
        const QStringList seg = x.layout().GerarRegistroTransacao240(u).split(QStringLiteral("\r\n"));
        // P carries the first discount and R the second; both must follow the same coding rule, so
        // each case sets the two alike.
        EXPECT_EQ(campo(seg[0], 142, 1), QString::fromLatin1(d.codigo)) << d.valor;
        EXPECT_EQ(campo(seg[2], 18, 1), QString::fromLatin1(d.codigo)) << d.valor;
    }

    struct Caso { int protesto; int negativacao; TZUDaTipoOcorrencia tipo; const char* esperado; };
    using O = TZUDaTipoOcorrencia;
    // The first digit is the action and the other two its days: protest after 1 day gives 101,
    // negativation after 5 gives 805, and excluding it gives 905. Negativation after 2 days falls
    // back to 300, the same as having neither date.
    const Caso casos[] = {
        {1, 0, O::toRemessaRegistrar, "101"},
        {0, 5, O::toRemessaRegistrar, "805"},
        {0, 2, O::toRemessaRegistrar, "300"},
        {0, 5, O::toRemessaExcluirNegativacaoSerasa, "905"},
    };
    for (const auto& c : casos) {
        Remessa240 x;
        TZUDaTitulo& u = x.titulo();
        // Zero stands for no date at all, not for the due date itself, so the setter is skipped.
        if (c.protesto)
            u.setDataProtesto(u.Vencimento().addDays(c.protesto));
        if (c.negativacao)
            u.setDataNegativacao(u.Vencimento().addDays(c.negativacao));
        u.OcorrenciaOriginal.Tipo = c.tipo;
        // No split is needed: P is the first segment, so column 221 of the whole text is column
        // 221 of P.
        EXPECT_EQ(campo(x.layout().GerarRegistroTransacao240(u), 221, 3), QString::fromLatin1(c.esperado))
            << c.protesto << "/" << c.negativacao;
    }
}

TEST(SicrediCnab240, Retorno)
{
    // Builds a blank 240-column line and overwrites it at the given columns. The replaced stretch
    // is as long as the value, so the length holds as long as a value ends by column 240.
    const auto linha = [](std::initializer_list<std::pair<int, const char*>> campos) {
        QString l(240, QLatin1Char(' '));
        for (const auto& [pos, valor] : campos) {
            const QString v = QString::fromUtf8(valor);
            l.replace(pos - 1, v.size(), v);
        }
        return l;
    };
    const QString h = linha({{1, "74800000"}, {18, "211222333000181"}, {33, "54321"}, {54, "0100"}, {58, "4"},
                             {59, "000000012345"}, {71, "6"}, {73, "LOJA EXEMPLO"}, {144, "05032025"}, {158, "000042"}});
    const QString lote = linha({{1, "74800011"}, {200, "06032025"}});
    // The number comes with its check digit, 242000013, and is stored without it as 24200001. The
    // blank pair between A1 and B2 in the reasons is skipped, not kept as an empty entry.
    const QString t1 = linha({{1, "7480001300001T"}, {16, "06"}, {38, "242000013"}, {58, "1"}, {59, "NF123"},
                              {74, "10032025"}, {82, "000000000015000"}, {106, "SEU1"}, {133, "1"},
                              {138, "12345678909"}, {149, "JOSE"}, {214, "A1  B2"}});
    // Column 146 is left blank here, so the credit date has to come from column 138. In the second
    // U both are filled and column 146 wins.
    const QString u1 = linha({{1, "7480001300002U"}, {93, "000000000014950"}, {138, "05032025"}});
    const QString y1 = linha({{1, "7480001300003Y"}, {82, "pix.exemplo/qr/1"}, {159, "TX1"}});
    const QString t2 = linha({{1, "7480001300004T"}, {16, "02"}, {82, "0000000000100X0"}});
    const QString u2 = linha({{1, "7480001300005U"}, {138, "07032025"}, {146, "08032025"}});
    const QStringList retorno{h, lote, t1, u1, y1, t2, u2, linha({{1, "74800015"}}), linha({{1, "74899999"}})};

    Remessa240 r;
    // The Pix payload built while reading has a place for the receiver's city, which the fixture
    // does not fill in.
    r.b.Cedente().Cidade = QStringLiteral("Porto Alegre");
    r.b.Cedente().CEP = QStringLiteral("90010000");
    r.layout().LerRetorno240(retorno);
    EXPECT_EQ(r.b.NumeroArquivo, 42);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    EXPECT_EQ(r.b.DataCreditoLanc, QDate(2025, 3, 6));
    // The stored number has 8 characters, yet the bank's maximum must still report 5 after the
    // read.
    EXPECT_EQ(r.b.Banco().TamanhoMaximoNossoNum(), 5);
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& a = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(a.Sacado.Pessoa, TZUDaPessoa::pFisica);
    EXPECT_EQ(a.Sacado.CNPJCPF, QStringLiteral("12345678909"));
    EXPECT_EQ(a.NossoNumero, QStringLiteral("24200001"));
    EXPECT_EQ(a.NumeroDocumento, QStringLiteral("NF123"));
    EXPECT_EQ(a.SeuNumero, QStringLiteral("SEU1"));
    EXPECT_EQ(a.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(a.ValorRecebido, Decimal::parse(u"149.5"));
    EXPECT_EQ(a.DataCredito, QDate(2025, 3, 5)) << "a blank credit date is the occurrence date";
    EXPECT_EQ(a.MotivoRejeicaoComando, (QStringList{QStringLiteral("A1"), QStringLiteral("B2")}));
    EXPECT_EQ(a.QrCode.url, QStringLiteral("pix.exemplo/qr/1"));
    EXPECT_EQ(a.QrCode.txId, QStringLiteral("TX1"));
    EXPECT_TRUE(a.QrCode.emv.startsWith(QStringLiteral("000201"))) << a.QrCode.emv.toStdString();
    EXPECT_TRUE(a.QrCode.emv.contains(QStringLiteral("pix.exemplo/qr/1")));
    EXPECT_FALSE(a.QrCode.emv.contains(QStringLiteral("TX1"))) << "the transaction id stays out of the payload";

    const TZUDaTitulo& b = r.b.ListadeBoletos().Objects(1);
    EXPECT_TRUE(b.QrCode.emv.isEmpty()) << "the line after next is a U, not a Y";
    EXPECT_EQ(b.DataCredito, QDate(2025, 3, 8));
    EXPECT_EQ(b.ValorDocumento(), Decimal(0));
    ASSERT_EQ(r.b.ErrosRetorno.size(), 1);
    EXPECT_TRUE(r.b.ErrosRetorno.first().startsWith(QStringLiteral("Linha 6:")));

    Remessa240 outra;
    // The file belongs to branch 0100, so it must be refused before any title is added to the
    // list.
    outra.b.Cedente().setAgencia(QStringLiteral("0200"));
    try {
        outra.layout().LerRetorno240(retorno);
        // FAIL() returns from the test when no exception was thrown, so the checks below it do not
        // run.
        FAIL();
    } catch (const EZUDaBoleto& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Agencia: 0100"))) << e.message().toStdString();
    }
    EXPECT_EQ(outra.b.ListadeBoletos().Count(), 0);
    QStringList errado = retorno;
    // This component still has the wrong branch, yet the expected message is about the bank: the
    // bank code in the first three columns is checked before the branch.
    errado[0].replace(0, 3, QStringLiteral("001"));
    outra.b.NomeArqRetorno = QStringLiteral("ret.txt");
    try {
        outra.layout().LerRetorno240(errado);
        FAIL();
    } catch (const EZUDaBoleto& e) {
        EXPECT_EQ(e.message(), QStringLiteral("\"ret.txt\" não é um arquivo de retorno do(a) SICREDI"));
    }
}
