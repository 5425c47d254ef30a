/*
 * Checks this bank's digit, barcode, code tables, file naming and 400-column files in both
 * directions. The Daycoval fixture sets the beneficiary and a fixed clock, titulo adds titles, and
 * the tests reach the bank class through layout() or run the component through remessa, linhas and
 * ler. Two version fields on the bank class steer the formats: LayoutVersaoLote for the remessa
 * and LayoutVersaoArquivo for the retorno, so they are set before the run they affect. Failed
 * readings are expected to leave the title list as it was.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/banks/TZUDaBancoDaycoval.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

struct Daycoval : Componente {
    Daycoval() : Componente(TZUDaTipoCobranca::cobDaycoval)
    {
        // The date shows up in the header as 070525 and in the file name as 0705, so both could
        // not be expected literally with a running clock.
        b.Relogio = [] { return QDateTime(QDate(2025, 5, 7), QTime(9, 30)); };
        TZUDaCedente& c = b.Cedente();
        cedentePadrao(c, QStringLiteral("0001"), QStringLiteral("1234567"), QStringLiteral("ABC123"));
        c.AgenciaDigito = QStringLiteral("9");
        c.ContaDigito = QStringLiteral("8");
        // Seven digits, the full width of the operation in the barcode's free field.
        c.Operacao = QStringLiteral("7654321");
    }
    TZUDaTitulo& titulo(const char* nossoNumero = "0000054321", const char* carteira = "116")
    {
        TZUDaTitulo& t = tituloDeEmpresa(b.CriarTituloNaLista(), QString::fromLatin1(carteira), QString::fromLatin1(nossoNumero));
        t.Sacado.Complemento = QStringLiteral("Sala 2");
        return t;
    }
    // Fixes the remessa number at 3 for both helpers, so the bytes and the record list describe
    // the same file and repeated runs can be compared.
    QByteArray remessa() { return Componente::remessa(3); }
    QStringList linhas() { return Componente::linhas(3); }
    void ler(const QStringList& ls)
    {
        b.NomeArqRetorno = QStringLiteral("ret.txt");
        Componente::ler(ls);
    }
    TZUDaBancoDaycoval& layout() { return Componente::layout<TZUDaBancoDaycoval>(); }
};

} // namespace

TEST(Daycoval, DigitoCamposECodigoDeBarras)
{
    struct Caso {
        const char* carteira;
        const char* digerido; // what the digit is taken over
    };
    // The bank's own wallets leave the agency out; any other puts it first.
    const Caso casos[] = {{"116", "1160000054321"}, {"168", "1680000054321"}, {"121", "00011210000054321"}};
    for (const Caso& c : casos) {
        Daycoval r;
        TZUDaTitulo& t = r.titulo("0000054321", c.carteira);
        const QString digerido = QString::fromLatin1(c.digerido);
        EXPECT_EQ(r.layout().DefineDoctoCalculoDigito(t), digerido);
        // The digit is computed over the literal text of the table, so a wrong choice between
        // leaving the agency out and putting it first fails the test even if the class agrees with
        // itself.
        const QString d = QString::number(modulo10(digerido));
        EXPECT_EQ(r.layout().CalcularDigitoVerificador(t), d) << c.carteira;
        EXPECT_EQ(r.layout().MontarCampoNossoNumero(t), QString::fromLatin1(c.carteira) + QStringLiteral("/0000054321-") + d);
        const QString barras = r.layout().MontarCodigoBarras(t);
        // The free field is agency 4, wallet 3, operation 7, number 10 and digit 1, together 25.
        // The check digit is part of it here.
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("707"), t.Vencimento(), QStringLiteral("15025"),
                                         QStringLiteral("0001") + QString::fromLatin1(c.carteira) + QStringLiteral("7654321")
                                             + QStringLiteral("0000054321") + d));
        conferir(barras, r.layout().MontarLinhaDigitavel(barras, t));
    }
    Daycoval r;
    TZUDaTitulo& t = r.titulo();
    // The digit by hand: doubling alternate digits of 1160000054321 from the right and adding the
    // digits of the products gives 2 + 2 + 6 + 4 + 1 for 54321 and 3 + 1 + 2 for 116. The sum is
    // 21, and 9 more reach the next ten.
    EXPECT_EQ(r.layout().MontarCampoNossoNumero(t), QStringLiteral("116/0000054321-9"));
    EXPECT_EQ(r.layout().MontarCampoCodigoCedente(t), QStringLiteral("0001-9/1234567-8"));
    EXPECT_EQ(r.layout().LocalPagamento(), QStringLiteral("Pagavel em toda rede bancaria"));

    // Short agency, wallet and operation are zero-filled: the barcode keeps its 44 digits.
    Daycoval curto;
    curto.b.Cedente().Operacao = QStringLiteral("4321");
    TZUDaTitulo& tc = curto.titulo("54321");
    const QString barras = curto.layout().MontarCodigoBarras(tc);
    // The free field starts at index 19, after bank, currency, general digit, due factor and
    // amount. The slice holds 0001, 116 and 0004321, so a shorter operation does not shift the
    // digits that follow it.
    EXPECT_EQ(barras.mid(19, 14), QStringLiteral("00011160004321"));
    conferir(barras, curto.layout().MontarLinhaDigitavel(barras, tc));
    // A longer or non-numeric one is refused naming its field.
    struct Ruim {
        const char* operacao;
        const char* carteira;
        const char* nosso;
        const char* campo;
    };
    // Widths are operation 7, wallet 3 and number 10, so the first, second and fourth rows are one
    // digit too long, and the others hold a letter. Cutting or accepting them would yield a
    // barcode that points to another title or is not numeric.
    const Ruim ruins[] = {{"76543210", "116", "54321", "Operação"}, {"7654321", "1160", "54321", "Carteira"},
                          {"76543A1", "116", "54321", "Operação"}, {"7654321", "116", "12345678901", "Nosso número"},
                          {"7654321", "116", "5432X", "Nosso número"}};
    for (const Ruim& x : ruins) {
        Daycoval d;
        d.b.Cedente().Operacao = QString::fromLatin1(x.operacao);
        TZUDaTitulo& tx = d.titulo(x.nosso, x.carteira);
        // The title is created outside the lambda, so the refusal must come from building the
        // barcode and not from filling in the title.
        const QString m = mensagemDe([&] { (void)d.layout().MontarCodigoBarras(tx); });
        EXPECT_TRUE(m.startsWith(QString::fromUtf8(x.campo))) << m.toStdString();
    }
}

TEST(Daycoval, CodigosEMotivos)
{
    using O = TZUDaTipoOcorrencia;
    Daycoval r;
    TZUDaBancoDaycoval& l = r.layout();
    struct Codigo {
        int codigo;
        O tipo;
        // The code the type is written back as, which need not be the one it was read from.
        const char* cod;
        const char* texto;
    };
    // The way back is not an exact inverse: 22 is read as a changed own number and written as 05,
    // and 97 is read as a tariff debit and written as 28. The unlisted 31 falls to the general
    // type, which is written as 02 with a text that carries no number.
    const Codigo codigos[] = {
        {1, O::toRetornoEntradaConfirmadaNaCip, "01", "01 Entrada Confirmada na CIP"},
        {6, O::toRetornoLiquidado, "06", "06 Liquidação Normal"},
        {22, O::toRetornoAlteracaoSeuNumero, "05", "05 Campo Livre Alterado"},
        {97, O::toRetornoDebitoTarifas, "28", "28 Débito de tarifas/custas – Correspondentes"},
        {43, O::toRetornoProtestado, "43", "43 Baixado por ter sido protestado"},
        {31, O::toRetornoOutrasOcorrencias, "02", "Ocorrência desconhecida"},
    };
    for (const Codigo& c : codigos) {
        EXPECT_EQ(l.CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToCod(c.tipo), QString::fromLatin1(c.cod)) << c.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToDescricao(c.tipo), QString::fromUtf8(c.texto)) << c.codigo;
    }
    struct Remessa {
        int codigo;
        O tipo;
    };
    for (const Remessa& c : {Remessa{10, O::toRemessaCancelarInstrucaoProtesto}, Remessa{18, O::toRemessaCancelarInstrucaoProtestoBaixa},
                             Remessa{47, O::toRemessaCedenteSolicitaDispensaJuros}, Remessa{3, O::toRemessaRegistrar}})
        EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(c.codigo), c.tipo) << c.codigo;
    struct Motivo {
        O tipo;
        const char* cod;
        const char* texto;
    };
    // The same code is looked up within its occurrence type. An unknown code such as ZZ keeps
    // itself in front of a general text, while a paid title has no reasons and gives an empty text
    // even for 05.
    const Motivo motivos[] = {
        {O::toRetornoBaixaRejeitada, "08", "08-Solicitação de baixa para título em float"},
        {O::toRetornoInstrucaoRejeitada, "99", "99-Ocorrência desconhecida na remessa"},
        {O::toRetornoRegistroRecusado, "25", "25-CNPJ ou CPF do sacado inválido (aceito com restrições)"},
        {O::toRetornoRegistroRecusado, "EB", "EB-HSBC não aceita endereço de sacado com mais de 38 caracteres"},
        {O::toRetornoRegistroRecusado, "ZZ", "ZZ-Motivo desconhecido"},
        {O::toRetornoLiquidado, "05", ""},
    };
    for (const Motivo& m : motivos)
        EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, QString::fromLatin1(m.cod)), QString::fromUtf8(m.texto)) << m.cod;
}

TEST(Daycoval, Remessa400)
{
    struct Versao {
        int versao;
        const char* pos63;  // positions 63-83
        const char* pos108; // version code
    };
    // Version 3 writes the last eight digits of the number and leaves 13 blanks. Version 4 fills
    // all 21 columns with the eight digits, five zeros and the eight digits again, put together in
    // the loop, hence the null here. Version 0 is laid out like 3 but marked 6 in column 108.
    const Versao versoes[] = {{3, "00054321             ", "3"}, {4, nullptr, "4"}, {0, "00054321             ", "6"}};
    for (const Versao& v : versoes) {
        Daycoval r;
        // Must come before linhas, because the version is taken into account while the records are
        // written.
        r.b.Banco().BancoClass().LayoutVersaoLote = v.versao;
        r.titulo();
        const QStringList l = r.linhas();
        ASSERT_EQ(l.size(), 3);
        if (v.versao == 4)
            EXPECT_EQ(campo(l[1], 63, 21), QStringLiteral("00054321") + QStringLiteral("00000") + QStringLiteral("00054321"));
        else
            EXPECT_EQ(campo(l[1], 63, 21), QString::fromLatin1(v.pos63));
        EXPECT_EQ(campo(l[1], 108, 1), QString::fromLatin1(v.pos108));
    }

    Daycoval r;
    r.titulo();
    TZUDaTitulo& dois = r.titulo("0000054322", "121");
    dois.NumeroDocumento.clear();
    // Lower case is accepted here: ds is written as 12. The third title's XY has no code and goes
    // out as it stands.
    dois.EspecieDoc = QStringLiteral("ds");
    // Written as instruction 18 in columns 109 and 110, where a plain registration has 01.
    dois.OcorrenciaOriginal.Tipo = TZUDaTipoOcorrencia::toRemessaSustarProtesto;
    // Six messages against four places of 69 columns: the last two are left out of the record but
    // must stay in the title.
    dois.Mensagem = QStringList{QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("tres"), QStringLiteral("quatro"),
                                QStringLiteral("cinco"), QStringLiteral("seis")};
    dois.DataDesconto = QDate(2025, 6, 1);
    dois.ValorDesconto = Decimal::parse(u"5.5");
    dois.Sacado.Pessoa = TZUDaPessoa::pFisica;
    dois.Sacado.CNPJCPF = QStringLiteral("123.456.789-09");
    dois.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista");
    // Four invoices against three places per record, so the title needs two type 4 records and the
    // second is partly empty.
    for (int i = 1; i <= 4; ++i) {
        TZUDaDadosNFe& nf = dois.CriarNFeNaLista();
        nf.NumNFe = QString::number(100 + i);
        nf.ValorNFe = Decimal(10 * i);
        nf.EmissaoNFe = QDate(2025, 5, i);
        nf.ChaveNFe = QString(44, QLatin1Char('0' + i));
    }
    TZUDaTitulo& tres = r.titulo("0000054323");
    tres.EspecieDoc = QStringLiteral("XY");

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    // Header, first title, second title, its message record, its two invoice records, third title
    // and trailer. The extra records follow the title they belong to, which puts the third title
    // at index 6, and the sequence number in the last six columns runs through them all.
    ASSERT_EQ(l.size(), 8);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << "line " << i + 1;
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6)) << "line " << i + 1;
    }
    EXPECT_EQ(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, txt("ABC123", 20) + txt("LOJA EXEMPLO", 30)},
                                   {77, "707BANCO DAYCOVAL"}, {95, "070525"}, {395, "000001"}}));
    EXPECT_EQ(l[1], registro(400, {{1, "10211222333000181"}, {18, txt("ABC123", 20) + txt("S-1", 25)}, {63, "00054321"},
                                   {108, "601"}, {111, txt("NF1", 10)}, {121, "100625"}, {127, num(15025, 13)},
                                   {140, "70700000"}, {148, "01N020525"}, {157, zeros(17)}, {174, "000000" + zeros(13)},
                                   {193, zeros(26)}, {219, "02"}, {221, "22333444000155"}, {235, txt("FERRO SA", 30)},
                                   {275, txt("RUA A 10 SALA 2", 40)}, {315, txt("CENTRO", 12)}, {327, "92000120"},
                                   {335, txt("CANOAS", 15)}, {350, "RS"}, {392, "000"}, {395, "000002"}}));
    EXPECT_EQ(campo(l[2], 109, 2), QStringLiteral("18"));
    EXPECT_EQ(campo(l[2], 111, 10), txt("S-1", 10)) << "no document number: the title's own number";
    EXPECT_EQ(campo(l[2], 148, 2), QStringLiteral("12"));
    EXPECT_EQ(campo(l[2], 174, 19), QStringLiteral("010625") + num(550, 13));
    EXPECT_EQ(campo(l[2], 219, 16), QStringLiteral("01") + QStringLiteral("00012345678909"));
    EXPECT_EQ(campo(l[2], 352, 30), txt("AVALISTA", 30));
    // Four lines of six, upper case, in their own record.
    EXPECT_EQ(l[3], registro(400, {{1, "20" + txt("UM", 69) + txt("DOIS", 69) + txt("TRES", 69) + txt("QUATRO", 69)}, {395, "000004"}}));
    // One invoice takes 80 columns: number 15, amount 13, date 8 and key 44. The amount is in
    // cents, so the value 10 × i set above becomes 1000 × i.
    const auto nfe = [](int i) -> QString {
        return txt(QString::number(100 + i).toLatin1().constData(), 15) + num(1000 * i, 13)
            + QDate(2025, 5, i).toString(QStringLiteral("ddMMyyyy")) + QString(44, QLatin1Char('0' + i));
    };
    // An unused place keeps its 80 columns: 15 blanks for the number, then 13 + 8 + 44 = 65 zeros
    // for amount, date and key.
    const QString vazia = QString(15, QLatin1Char(' ')) + zeros(65);
    EXPECT_EQ(l[4], registro(400, {{1, "4" + nfe(1) + nfe(2) + nfe(3)}, {395, "000005"}}));
    EXPECT_EQ(l[5], registro(400, {{1, "4" + nfe(4) + vazia + vazia}, {395, "000006"}}));
    EXPECT_EQ(campo(l[6], 148, 2), QStringLiteral("XY"));
    EXPECT_EQ(l[7], registro(400, {{1, "9"}, {395, "000008"}}));
    EXPECT_EQ(dois.Mensagem.size(), 6) << "the title is not changed";
    mesmoArquivo(r.remessa(), primeira);
}

TEST(Daycoval, NomeDaRemessa)
{
    QTemporaryDir dir;
    Daycoval r;
    r.b.DirArqRemessa = dir.path();
    r.titulo();
    // The name is prefix, day and month, and a sequence number without leading zeros, such as
    // 2HQ07051.txt. The first arg call fills both text places at once, leaving %3 for the number.
    const auto caminho = [&](const char* prefixo, int n) {
        return QDir(dir.path()).filePath(QStringLiteral("%1%2%3.txt").arg(QLatin1String(prefixo), QStringLiteral("0705")).arg(n));
    };
    EXPECT_EQ(r.b.GerarRemessa(1), caminho("2HQ", 1));
    EXPECT_EQ(r.b.GerarRemessa(2), caminho("2HQ", 2));
    r.b.PrefixArqRemessa = QStringLiteral("XY");
    // The sequence number is not the remessa number passed in: this is call 3, yet a new prefix
    // starts again at 1, as no file of that name exists.
    EXPECT_EQ(r.b.GerarRemessa(3), caminho("XY", 1));
    // Takes up the remaining names for the day; number 1 is there from the call above. With 1 to
    // 99 in use, generation must refuse rather than overwrite a file.
    for (int n = 2; n <= 99; ++n) {
        QFile f(caminho("XY", n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(mensagemDe([&] { r.b.GerarRemessa(4); }),
              QStringLiteral("Todos os nomes de arquivo de remessa do dia já existem em %1").arg(dir.path()));
}

TEST(Daycoval, Retorno400)
{
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, txt("ABC123", 20) + txt("LOJA EXEMPLO", 30)},
                                          {77, "707BANCO DAYCOVAL"}, {95, "080525"}, {109, "00012"}, {395, "000001"}});
    // Columns of note: 108 the kind of title, 109 the occurrence, 111 its date, 166 the paying
    // bank and 169 its agency. Amounts have two implied decimals, so 180 in column 176 is read as
    // 1.80.
    const QString d1 = registro(400, {{1, "102"}, {4, "11222333000181"}, {38, txt("S-1", 25)}, {63, "00054321"},
                                      {83, "116"}, {86, "0000054321"}, {96, "000000000077"}, {108, "106080525"}, {117, txt("NF1", 10)},
                                      {147, "100625"}, {153, num(15025, 13)}, {166, "2370123"}, {176, num(180, 13)},
                                      {254, num(14845, 13)}, {267, num(30, 13)}, {395, "000002"}});
    // Six zeros as the due date mean no date, so Vencimento stays invalid. Of the reason pairs
    // from column 378, the two 00 and the blank one are skipped and AB remains.
    const QString d2 = registro(400, {{1, "102"}, {63, "00054322"}, {83, "121"}, {108, "203"}, {147, "000000"},
                                      {153, num(5000, 13)}, {378, "00  AB00"}, {395, "000003"}});
    // Occurrence 31 is not in the table, and the occurrence date is left blank, which the reading
    // accepts.
    const QString d3 = registro(400, {{1, "102"}, {63, "00054323"}, {108, "131"}, {153, num(100, 13)}, {395, "000004"}});
    const QStringList linhas{header, d1, d2, d3, registro(400, {{1, "9"}, {395, "000005"}})};

    Daycoval r;
    // Decides where the number is looked for, so it has to be set before ler.
    r.b.Banco().BancoClass().LayoutVersaoArquivo = 3;
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 5, 8));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 3);
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(pago.NossoNumero, QStringLiteral("0000054321"));
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, TZUDaTipoOcorrencia::toRetornoLiquidado);
    EXPECT_EQ(pago.CaracTitulo, TZUDaCaracTitulo::tcSimples);
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 5, 8));
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 6, 10));
    EXPECT_EQ(pago.ValorDocumento(), Decimal::parse(u"150.25"));
    EXPECT_EQ(pago.ValorRecebido, Decimal::parse(u"148.45"));
    EXPECT_EQ(pago.ValorDespesaCobranca, Decimal::parse(u"1.8"));
    EXPECT_EQ(pago.ValorMoraJuros, kiv::platform::Decimal::parse(u"0.3"));
    EXPECT_EQ(pago.Carteira, QStringLiteral("116"));
    EXPECT_EQ(pago.Liquidacao.Banco, 237);
    EXPECT_EQ(pago.Liquidacao.Agencia, QStringLiteral("0123"));
    EXPECT_EQ(pago.NumeroDocumento, txt("NF1", 10));
    // Thirteen columns starting at 95: the leading 1 is the last digit of the number in columns 86
    // to 95, followed by the twelve columns from 96 on.
    EXPECT_EQ(pago.NossoNumeroCorrespondente, QStringLiteral("1000000000077"));
    const TZUDaTitulo& recusado = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(recusado.CaracTitulo, TZUDaCaracTitulo::tcVinculada);
    EXPECT_EQ(recusado.OcorrenciaOriginal.Tipo, TZUDaTipoOcorrencia::toRetornoRegistroRecusado);
    EXPECT_FALSE(recusado.Vencimento().isValid());
    EXPECT_EQ(recusado.MotivoRejeicaoComando, QStringList{QStringLiteral("AB")});
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("AB-Motivo desconhecido")});
    // A code the bank does not list keeps what the file said, and is shown with it.
    const TZUDaTitulo& outro = r.b.ListadeBoletos().Objects(2);
    EXPECT_EQ(outro.OcorrenciaOriginal.Tipo, TZUDaTipoOcorrencia::toRetornoOutrasOcorrencias);
    EXPECT_EQ(outro.OcorrenciaOriginal.CodigoLido, QStringLiteral("31"));
    EXPECT_EQ(r.b.Cedente().CodigoCedente, QStringLiteral("ABC123")) << "the beneficiary is not changed";
    EXPECT_EQ(r.b.Cedente().Nome, QStringLiteral("Loja Exemplo"));

    // Where the number is, by version and by complete reading.
    struct Nosso {
        int versao;
        bool completo;
        const char* esperado;
    };
    // The same first title is read eight ways. With complete reading, version 4 takes columns 84
    // to 93, so 116 followed by 0000054321 gives 1600000543, and version 0 takes columns 1 to 10,
    // which hold the record type and the start of the company's document. Version 6 gives eleven
    // digits instead of ten.
    const Nosso nossos[] = {{3, false, "0000054321"}, {4, false, "0000054321"}, {6, false, "0000054321"},
                            {0, false, "0000000000"}, {3, true, "0000054321"}, {4, true, "1600000543"},
                            {6, true, "00000054321"}, {0, true, "1021122233"}};
    for (const Nosso& n : nossos) {
        Daycoval v;
        v.b.Banco().BancoClass().LayoutVersaoArquivo = n.versao;
        v.b.LerNossoNumeroCompleto = n.completo;
        v.ler(linhas);
        EXPECT_EQ(v.b.ListadeBoletos().Objects(0).NossoNumero, QString::fromLatin1(n.esperado)) << n.versao << n.completo;
        // Must be 10 after reading in all eight cases, the eleven-digit one included, or later
        // titles would be filled and checked to another width.
        EXPECT_EQ(v.b.Banco().BancoClass().TamanhoMaximoNossoNum, 10);
    }

    Daycoval cedente;
    // With this set, a differing company code is not an error: code and name are taken from the
    // file's header instead.
    cedente.b.LeCedenteRetorno = true;
    cedente.b.Cedente().CodigoCedente = QStringLiteral("OUTRO");
    cedente.ler(linhas);
    EXPECT_EQ(cedente.b.Cedente().CodigoCedente, QStringLiteral("ABC123"));
    EXPECT_EQ(cedente.b.Cedente().Nome, QStringLiteral("LOJA EXEMPLO"));
    EXPECT_EQ(cedente.b.Cedente().TipoInscricao, TZUDaPessoa::pJuridica);

    Daycoval outraEmpresa;
    // Without LeCedenteRetorno the code in the header must match the beneficiary's, so this file
    // is refused.
    outraEmpresa.b.Cedente().CodigoCedente = QStringLiteral("XYZ");
    EXPECT_EQ(mensagemDe([&] { outraEmpresa.ler(linhas); }), QStringLiteral("Código da Empresa do arquivo inválido."));

    QStringList banco = linhas;
    banco[0].replace(76, 3, QStringLiteral("708"));
    Daycoval outro708;
    // LerRetorno400 is called directly here, past the fixture's ler that would set the name, and
    // the message quotes it.
    outro708.b.NomeArqRetorno = QStringLiteral("ret.txt");
    EXPECT_EQ(mensagemDe([&] { outro708.layout().LerRetorno400(banco); }), QStringLiteral("ret.txt não é um arquivo de retorno do Banco Daycoval"));

    // A broken line, a blank occurrence and an unreadable amount: named by line, nothing read.
    struct Quebra {
        int linha;
        int pos;
        const char* texto;
    };
    // Each row damages one record, by zero-based line and index: the occurrence in columns 109 and
    // 110 blanked, a comma in the amount from column 153, a date with month 13 from column 111,
    // and last a record of the wrong width.
    const Quebra quebras[] = {{1, 108, "  "}, {2, 152, "0000000050,00"}, {3, 110, "311399"}, {1, 0, nullptr}};
    for (const Quebra& q : quebras) {
        QStringList ruim = linhas;
        if (q.texto)
            ruim[q.linha].replace(q.pos, int(qstrlen(q.texto)), QString::fromLatin1(q.texto));
        else
            ruim[q.linha] = ruim[q.linha].left(200) + QStringLiteral("X").repeated(250);
        Daycoval x;
        // One title is in the list beforehand. Breaks in the third and fourth lines come after
        // good title records, so the count of 1 also shows that titles read before the failure are
        // not kept.
        x.titulo();
        const QString m = mensagemDe([&] { x.ler(ruim); });
        EXPECT_TRUE(m.contains(QStringLiteral("Linha %1").arg(q.linha + 1))) << m.toStdString();
        EXPECT_EQ(x.b.ListadeBoletos().Count(), 1) << "the list is left as it was";
    }
}
