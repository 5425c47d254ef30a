/*
 * Drives Banco do Brasil's 240-column layout through TZUDaBoleto in both directions and compares
 * the result column by column. For remittances, a fixture fills in one assignor and a fixed clock,
 * the test adds titles, and the generated stream comes back as lines: file header, batch header,
 * the segments title by title, batch trailer, file trailer. For returns, lines are built by hand,
 * read through the same object, and the title it then lists is checked. Lines are picked by index,
 * so an extra segment in one title shifts the ones after it.
 */
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBancoBrasil.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;

namespace {

// Columns count from 1 while mid counts from 0, so campo(h, 19, 14) takes indexes 18 to 31. A
// range past the end gives a shorter string, which fails the comparison.
QString campo(const QString& l, int pos, int largura) { return l.mid(pos - 1, largura); }

// Returns the message of an EZUDaBoleto thrown by f, or an empty string when f completes. Other
// exception types pass through and fail the running test.
QString mensagemDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaBoleto& e) {
        return e.message();
    }
    return {};
}

struct Remessa240 {
    TZUDaBoleto b;
    Remessa240()
    {
        b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobBancoDoBrasil);
        b.LayoutRemessa = TZUDaLayoutRemessa::c240;
        // A fixed clock makes the date and time in the headers predictable: 10032025 and 093015.
        b.Relogio = [] { return QDateTime(QDate(2025, 3, 10), QTime(9, 30, 15)); };
        TZUDaCedente& c = b.Cedente();
        c.Nome = QStringLiteral("Oficina São João");
        c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
        c.Convenio = QStringLiteral("7654321");
        c.setAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("98765"));
        c.ContaDigito = QStringLiteral("0");
        c.Modalidade = QStringLiteral("19");
    }
    TZUDaTitulo& titulo(const char* nn, TZUDaCarteiraEnvio envio = TZUDaCarteiraEnvio::tceCedente)
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.Carteira = QStringLiteral("17");
        t.NossoNumero = QString::fromLatin1(nn);
        t.NumeroDocumento = QStringLiteral("NF123");
        t.SeuNumero = QStringLiteral("PED-9");
        t.DataDocumento = QDate(2025, 3, 1);
        t.setVencimento(QDate(2025, 3, 10));
        t.setValorDocumento(Decimal::parse(u"1234.56"));
        t.CarteiraEnvio = envio;
        t.Sacado.Pessoa = TZUDaPessoa::pFisica;
        t.Sacado.CNPJCPF = QStringLiteral("111.444.777-35");
        t.Sacado.NomeSacado = QStringLiteral("Maria");
        t.Sacado.Email = QStringLiteral("maria@example.com");
        t.Sacado.CEP = QStringLiteral("90000-000");
        return t;
    }
    // Generates file number 5 in memory and splits it into records. The checks are EXPECT because
    // gtest's ASSERT macros return without a value and do not compile in a function that returns
    // one.
    QStringList linhas()
    {
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        b.NomeArqRemessa = QStringLiteral("bb.rem");
        b.GerarRemessaStream(5, buf);
        // Latin-1 maps one byte to one character, so an accented name keeps its columns and size()
        // equals the bytes in the file.
        const QString texto = QString::fromLatin1(buf.data());
        EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\n")));
        QStringList ls = texto.split(QStringLiteral("\r\n"));
        ls.removeLast();
        for (const QString& l : ls)
            EXPECT_EQ(l.size(), 240) << l.left(20).toStdString();
        return ls;
    }
};

} // namespace

// Version 0 gives 030 for the file, 020 for the batch and CSP000. Versions 84 and 87 are written
// as three digits, bring their own batch version and leave the CSP columns blank. The second half
// traces both headers with Homologacao on.
TEST(BancoBrasilCnab240, HeadersEVersoes)
{
    struct Caso { int versao; const char* arquivo; const char* reservado; const char* lote; };
    const Caso casos[] = {{0, "030", "CSP000", "020"}, {87, "087", "      ", "045"}, {84, "084", "      ", "043"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.versao);
        Remessa240 r;
        r.b.Banco().setLayoutVersaoArquivo(c.versao);
        r.titulo("0000000042");
        const QStringList ls = r.linhas();
        EXPECT_EQ(campo(ls[0], 164, 3), QString::fromLatin1(c.arquivo));
        EXPECT_EQ(campo(ls[0], 223, 6), QString::fromLatin1(c.reservado));
        EXPECT_EQ(campo(ls[1], 14, 3), QString::fromLatin1(c.lote));
    }
    Remessa240 r;
    r.b.Homologacao = true;
    r.titulo("0000000042");
    const QStringList ls = r.linhas();
    const QString& h = ls[0];
    EXPECT_EQ(campo(h, 1, 18), QStringLiteral("00100000         2"));
    EXPECT_EQ(campo(h, 19, 14), QStringLiteral("11222333000181"));
    // Agreement padded to nine (007654321), the digits 0014, wallet 17 and Modalidade 19 padded to
    // 019: 9 + 4 + 2 + 3 = 18 columns. The fixture sets the wallet on the title, not on the
    // assignor.
    EXPECT_EQ(campo(h, 33, 18), QStringLiteral("007654321001417019"));
    EXPECT_EQ(campo(h, 53, 20), QStringLiteral("0123450000000987650 "));
    EXPECT_EQ(campo(h, 73, 30).trimmed(), QStringLiteral("OFICINA SAO JOAO"));
    EXPECT_EQ(campo(h, 103, 30).trimmed(), QStringLiteral("BANCO DO BRASIL"));
    EXPECT_EQ(campo(h, 143, 21), QStringLiteral("110032025093015000005"));
    EXPECT_EQ(campo(h, 192, 20), QString(20, QLatin1Char('0')));
    const QString& l = ls[1];
    EXPECT_EQ(campo(l, 1, 11), QStringLiteral("00100011R01"));
    EXPECT_EQ(campo(l, 18, 16), QStringLiteral("2011222333000181"));
    EXPECT_EQ(campo(l, 34, 20), QStringLiteral("007654321001417019TS"));
    // The batch header keeps the name as entered, where the file header has it in capitals without
    // accents.
    EXPECT_EQ(campo(l, 74, 30).trimmed(), QStringLiteral("Oficina São João"));
    EXPECT_EQ(campo(l, 184, 24), QStringLiteral("000000051003202500000000"));
}

TEST(BancoBrasilCnab240, SegmentosNumeradosSemColisaoETrailersVerdadeiros)
{
    Remessa240 r;
    r.titulo("0000000042");
    r.titulo("0000000043", TZUDaCarteiraEnvio::tceBancoEmail);
    r.titulo("0000000044");
    // Set after the titles were added, it still reaches them, because the records are built when
    // linhas() runs.
    r.b.Cedente().ResponEmissao = TZUDaResponEmissao::tbBancoEmite;
    const QStringList ls = r.linhas();
    // ASSERT because the checks below index up to ls[13]; a shorter list must stop the test here.
    ASSERT_EQ(ls.size(), 2 + 3 + 4 + 3 + 2);
    const char* esperado[] = {"00001P", "00002Q", "00003R", "00004P", "00005Q", "00006R", "00007S",
                              "00008P", "00009Q", "00010R"};
    // Columns 9 to 13 number the segments across the batch, so the count runs on from one title to
    // the next; column 14 is the segment letter.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(campo(ls[2 + i], 9, 6), QString::fromLatin1(esperado[i])) << i;
    // With the bank issuing, column 61 is 1 and column 62 follows CarteiraEnvio: 1 for tceCedente,
    // 3 for tceBancoEmail. With the default issuer, SegmentoPQR finds 22 in the same place.
    EXPECT_EQ(campo(ls[2], 61, 2), QStringLiteral("11"));
    EXPECT_EQ(campo(ls[5], 61, 2), QStringLiteral("13"));
    EXPECT_EQ(campo(ls[8], 21, 140).trimmed(), QStringLiteral("maria@example.com"));
    EXPECT_EQ(campo(ls[8], 16, 5), QStringLiteral("01800"));
    // Batch: its header, ten segments and its trailer; file: that and the two file records.
    EXPECT_EQ(campo(ls[12], 1, 8), QStringLiteral("00100015"));
    EXPECT_EQ(campo(ls[12], 18, 6), QStringLiteral("000012"));
    // Three titles of 1234.56: the batch trailer counts and sums them.
    EXPECT_EQ(campo(ls[12], 24, 23), QStringLiteral("00000300000000000370368"));
    EXPECT_EQ(campo(ls[13], 1, 8), QStringLiteral("00199999"));
    EXPECT_EQ(campo(ls[13], 18, 12), QStringLiteral("000001000014"));
    auto& bb = dynamic_cast<TZUDaBancoBrasil&>(r.b.Banco().BancoClass());
    EXPECT_EQ(bb.QtMsg, 0);
    // A second file starts numbering again.
    const QStringList outra = r.linhas();
    EXPECT_EQ(campo(outra[2], 9, 6), QStringLiteral("00001P"));
}

TEST(BancoBrasilCnab240, SegmentoPQR)
{
    Remessa240 r;
    TZUDaTitulo& t = r.titulo("0000000042");
    t.EspecieDoc = QStringLiteral("DM");
    t.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.33");
    t.DataMoraJuros = QDate(2025, 3, 11);
    t.ValorDesconto = Decimal(10);
    t.DataDesconto = QDate(2025, 3, 5);
    t.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    t.DataMulta = QDate(2025, 3, 11);
    t.CodigoNegativacao = TZUDaCodigoNegativacao::cnNegativar;
    t.Mensagem << QStringLiteral("Obrigado");
    // t stays in use after this second title is added, so the list must keep its titles at stable
    // addresses.
    TZUDaTitulo& minusculo = r.titulo("0000000043");
    minusculo.EspecieDoc = QStringLiteral("dm");
    const QStringList ls = r.linhas();
    const QString& p = ls[2];
    EXPECT_EQ(campo(p, 16, 22), QStringLiteral("010123450000000987650 "));
    EXPECT_EQ(campo(p, 38, 20), QStringLiteral("76543210000000042   ")); // 7-character agreement: no digit
    EXPECT_EQ(campo(p, 58, 5), QStringLiteral("71122"));
    EXPECT_EQ(campo(p, 78, 23), QStringLiteral("10032025000000000123456"));
    EXPECT_EQ(campo(p, 101, 17), QStringLiteral("00000 02N01032025"));
    EXPECT_EQ(campo(p, 118, 24), QStringLiteral("111032025000000000000033"));
    EXPECT_EQ(campo(p, 142, 24), QStringLiteral("105032025000000000001000"));
    EXPECT_EQ(campo(p, 107, 2), QStringLiteral("02"));
    // t refers to the title in the list, so this fails if the code 02 is written back. A second
    // file would then start from an already converted kind.
    EXPECT_EQ(t.EspecieDoc, QStringLiteral("DM")) << "the title keeps its own species";
    EXPECT_TRUE(t.CodigoMora.isEmpty()) << "and its own interest code";
    EXPECT_EQ(campo(p, 221, 20), QStringLiteral("3000000090000000000 ")); // negativation without days: 3 and 00
    EXPECT_EQ(campo(ls[5], 107, 2), QStringLiteral("dm"));
    const QString& q = ls[3];
    EXPECT_EQ(campo(q, 18, 16), QStringLiteral("1000011144477735"));
    EXPECT_EQ(campo(q, 129, 8), QStringLiteral("90000000"));
    EXPECT_EQ(campo(q, 154, 16), QStringLiteral("0000000000000000"));
    const QString& rr = ls[4];
    EXPECT_EQ(campo(rr, 66, 24), QStringLiteral("211032025000000000000200"));
    EXPECT_EQ(campo(rr, 100, 40).trimmed(), QStringLiteral("Obrigado"));
}

// XY stays XY once trimmed, where the base class gives 99 for an unknown kind in this layout.
TEST(BancoBrasilCnab240, EspeciePreenchidaComoALimpa)
{
    // A kind read from a fixed-width column comes padded; one the table lacks goes as it is.
    const std::pair<const char*, const char*> casos[] = {{"NP  ", "12"}, {" DS", "04"}, {"XY ", "XY"}};
    for (const auto& [especie, codigo] : casos) {
        Remessa240 r;
        r.titulo("0000000042").EspecieDoc = QString::fromLatin1(especie);
        EXPECT_EQ(campo(r.linhas()[2], 107, 2), QLatin1String(codigo)) << especie;
    }
}

TEST(BancoBrasilCnab240, CarteiraDoBancoSemNossoNumero)
{
    Remessa240 r;
    r.b.Cedente().ResponEmissao = TZUDaResponEmissao::tbBancoEmite;
    r.titulo("");
    // Copied, since linhas() returns a temporary and a reference into it would dangle after this
    // statement.
    const QString p = r.linhas()[2];
    // An empty number with the bank issuing fills its 20 columns with zeros; the wallet code 7
    // still follows at column 58.
    EXPECT_EQ(campo(p, 38, 21), QString(20, QLatin1Char('0')) + QStringLiteral("7"));
}

TEST(BancoBrasilCnab240, RetornoLidoCampoACampo)
{
    auto linha = [](std::initializer_list<std::pair<int, const char*>> campos) {
        QString l(240, QLatin1Char(' '));
        for (const auto& [pos, texto] : campos) {
            const QString t = QString::fromLatin1(texto);
            l.replace(pos - 1, t.size(), t);
        }
        return l;
    };
    // Column 143 packs 2, the date 15032025, the time 120000 and the number 000042, from which
    // DataArquivo and NumeroArquivo are checked below.
    const QString header = linha({{1, "00100000"}, {18, "211222333000181007654321"}, {53, "012345000000098765"},
                                  {73, "OFICINA SAO JOAO"}, {143, "215032025120000000042"}});
    // A U with no T before it has no title to complete; it must add neither a title nor an error.
    const QString uAntes = linha({{1, "0010001300001U"}, {78, "000000000000100"}});
    // Column 38 holds the agreement 7654321 and ten digits of number, and the title gets those
    // ten. Column 214 is read in pairs: A1, 02, 00.
    const QString t = linha({{1, "0010001300002T"}, {16, "06"}, {38, "76543210000000042"}, {58, "7NF123"},
                             {74, "10032025000000000123456"}, {106, "PED-9"}, {199, "000000000000250"}, {214, "A10200"}});
    // The T opens the title and this U completes it: 1.50 interest, 1236.06 paid (1234.56 + 1.50),
    // 1234.56 received, then the dates of occurrence and credit.
    const QString u = linha({{1, "0010001300003U"}, {16, "06"}, {18, "000000000000150"}, {78, "000000000123606"},
                             {93, "000000000123456"}, {138, "1403202517032025"}});
    // one line of 243: blanks past the record are padding
    const QString uAparado = u + QStringLiteral("   ");
    const QString tRuim = linha({{1, "0010001300004T"}, {16, "06"}, {74, "10032025"}, {82, "0000000000987X5"}});
    QByteArray bytes;
    for (const QString& l : {header, uAntes, t, uAparado, linha({{1, "00199999"}})})
        bytes += l.toLatin1() + "\r\n";
    Remessa240 r;
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    r.b.LerRetorno(&buf);
    EXPECT_EQ(r.b.LayoutRemessa, TZUDaLayoutRemessa::c240);
    EXPECT_EQ(r.b.NumeroArquivo, 42);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 15));
    EXPECT_EQ(r.b.Banco().TamanhoMaximoNossoNum(), 0) << "reading leaves the layout's sizes as they were";
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 1);
    const TZUDaTitulo& a = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(a.NossoNumero, QStringLiteral("0000000042"));
    EXPECT_EQ(a.Carteira, QStringLiteral("7"));
    EXPECT_EQ(a.NumeroDocumento.trimmed(), QStringLiteral("NF123"));
    EXPECT_EQ(a.SeuNumero.trimmed(), QStringLiteral("PED-9"));
    EXPECT_EQ(a.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(a.ValorDocumento(), Decimal::parse(u"1234.56"));
    EXPECT_EQ(a.ValorDespesaCobranca, Decimal::parse(u"2.50"));
    EXPECT_EQ(a.OcorrenciaOriginal.Tipo, TZUDaTipoOcorrencia::toRetornoLiquidado);
    // The pair 00 is kept here, while the base class drops it.
    EXPECT_EQ(a.MotivoRejeicaoComando, (QStringList{QStringLiteral("A1"), QStringLiteral("02"), QStringLiteral("00")}));
    EXPECT_EQ(a.CodigoLiquidacao, QStringLiteral("06"));
    EXPECT_EQ(a.ValorMoraJuros, kiv::platform::Decimal::parse(u"1.5"));
    EXPECT_EQ(a.ValorPago, Decimal::parse(u"1236.06"));
    EXPECT_EQ(a.ValorRecebido, Decimal::parse(u"1234.56"));
    EXPECT_EQ(a.DataOcorrencia, QDate(2025, 3, 14));
    EXPECT_EQ(a.DataCredito, QDate(2025, 3, 17));
    EXPECT_TRUE(r.b.ErrosRetorno.isEmpty());

    // A letter in the amount of line 3: the file is refused, no title settled as 0.
    QByteArray ruim;
    for (const QString& l : {header, tRuim, uAparado, linha({{1, "00199999"}})})
        ruim += l.toLatin1() + "\r\n";
    QBuffer bufRuim(&ruim);
    bufRuim.open(QIODevice::ReadOnly);
    EXPECT_FALSE(mensagemDe([&] { r.b.LerRetorno(&bufRuim); }).isEmpty());
    // The T with the X is the second line of this file, and the message counts lines from 1. The U
    // that follows adds no second error.
    ASSERT_EQ(r.b.ErrosRetorno.size(), 1);
    EXPECT_TRUE(r.b.ErrosRetorno.first().startsWith(QStringLiteral("Linha 2:")));
    EXPECT_EQ(r.b.ListadeBoletos().Count(), 1);
    // The refused file leaves the list as the first reading made it.
    EXPECT_EQ(r.b.ListadeBoletos().Objects(0).ValorDocumento(), Decimal::parse(u"1234.56"));

    QString h237 = header;
    h237.replace(0, 3, QStringLiteral("237"));
    r.b.NomeArqRetorno = QStringLiteral("ret.txt");
    EXPECT_EQ(mensagemDe([&] { r.b.Banco().BancoClass().LerRetorno240({h237, t, linha({})}); }),
              QStringLiteral("ret.txt não é um arquivo de retorno do Banco do Brasil"));
}
