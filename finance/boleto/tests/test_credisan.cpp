/*
 * Checks the Credisan bank class from barcode to return file. Each test builds a component with a
 * fixed assignor, adds titles and compares what comes out with records laid out by column. Writing
 * covers the CNAB 400 records, the titles that must be refused and the file name; reading covers
 * header data, the choice of records, occurrence codes and damaged input. The check digit is
 * computed a second time by a local helper, so the rule is tested apart from the bank class.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/banks/TZUDaBancoCredisan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;
using O = TZUDaTipoOcorrencia;

namespace {

// Component with the assignor that the expected records repeat: agency 101 appears as 0101 and
// account 54321 as 00054321 in the 400 records. Changing a value here means changing those
// literals too.
struct Credisan : Componente {
    Credisan() : Componente(TZUDaTipoCobranca::cobBancoCredisan)
    {
        TZUDaCedente& c = b.Cedente();
        c.Nome = QStringLiteral("Loja Exemplo");
        c.setAgencia(QStringLiteral("101"));
        c.AgenciaDigito = QStringLiteral("1");
        c.setConta(QStringLiteral("54321"));
        c.ContaDigito = QStringLiteral("7");
        c.Convenio = QStringLiteral("998877");
        c.Modalidade = QStringLiteral("02");
        c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    }
    TZUDaTitulo& titulo(const char* nossoNumero = "1234")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("1"));
        t.setNossoNumero(QString::fromLatin1(nossoNumero));
        tituloComum(t, 100, "123.456.789-09", QStringLiteral("Chapeco"), QStringLiteral("SC"), QStringLiteral("89800-000"));
        t.CodigoMulta = TZUDaCodigoMulta::cmPercentual;
        // The trailing blank is deliberate: the remessa must join the address as "Rua A, 10, Sala
        // 2", with no blank before the comma.
        t.Sacado.Logradouro = QStringLiteral("Rua A ");
        t.Sacado.Complemento = QStringLiteral("Sala 2");
        return t;
    }
    TZUDaBancoClass& l() { return b.Banco().BancoClass(); }
};

// Weights 9 down to 2 from the right; the remainder is the digit, 10 is "X".
QString digitoCredisan(const QString& nossoNumero)
{
    int soma = 0;
    int peso = 9;
    for (qsizetype i = nossoNumero.size() - 1; i >= 0; --i) {
        soma += (nossoNumero.at(i).unicode() - '0') * peso;
        // After weight 2 the cycle starts again, so the ninth digit from the right would weigh 9
        // like the first.
        peso = peso == 2 ? 9 : peso - 1;
    }
    const int r = soma % 11;
    return r == 10 ? QStringLiteral("X") : QString::number(r);
}

} // namespace

TEST(Credisan, DigitoCodigoDeBarrasECampos)
{
    // The single digits reach the edges of the rule: 6*9 = 54 leaves 10, written X; 14 gives 4*9 +
    // 1*8 = 44 and leaves 0; 5*9 = 45 leaves 1. The entry with nullptr takes its expected digit
    // from the helper.
    const std::pair<const char*, const char*> casos[] = {{"6", "X"}, {"14", "0"}, {"5", "1"}, {"1", "9"}, {"1234", nullptr}};
    for (const auto& [nossoNumero, digito] : casos) {
        Credisan r;
        TZUDaTitulo& t = r.titulo(nossoNumero);
        const QString esperado = digito ? QString::fromLatin1(digito) : digitoCredisan(t.NossoNumero);
        EXPECT_EQ(r.l().CalcularDigitoVerificador(t), esperado) << nossoNumero;
        EXPECT_EQ(digitoCredisan(t.NossoNumero), esperado) << "the rule agrees";
        EXPECT_EQ(r.l().MontarCampoNossoNumero(t), QStringLiteral("01 / ") + t.NossoNumero + QLatin1Char('-') + esperado);
        const QString barras = r.l().MontarCodigoBarras(t);
        // The free field is 1, the agency in four digits, the modality in two, the account in
        // seven, a 0, the nosso número padded to seven and 001: 1 + 4 + 2 + 7 + 1 + 7 + 3 = 25.
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("089"), t.Vencimento(), QStringLiteral("10000"),
                                         QStringLiteral("1" "0101" "02" "0054321" "0") + t.NossoNumero + QStringLiteral("001")));
        conferir(barras, r.l().MontarLinhaDigitavel(barras, t));
    }
    Credisan r;
    TZUDaTitulo& t = r.titulo();
    EXPECT_EQ(r.l().MontarCampoCarteira(t), QStringLiteral("01"));
    EXPECT_EQ(r.l().MontarCampoCodigoCedente(t), QStringLiteral("0101-1/54321-7"));
    EXPECT_EQ(r.l().LocalPagamento(), QStringLiteral("Pagar preferencialmente nas agencias do CREDISANCED"));
    // The modality has two places in the free field, so three digits must raise; cutting or
    // shifting them would move the digits that follow.
    r.b.Cedente().Modalidade = QStringLiteral("123");
    EXPECT_TRUE(mensagemDe([&] { (void)r.l().MontarCodigoBarras(t); }).contains(QStringLiteral("Modalidade")));
}

TEST(Credisan, Remessa400)
{
    Credisan r;
    TZUDaTitulo& um = r.titulo("6");
    um.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaMensal;
    // Rates travel with four decimals in six columns: 1.5 becomes 015000 and the 2 percent fine
    // becomes 020000.
    um.ValorMoraJuros = kiv::platform::Decimal::parse(u"1.5");
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    um.setDiasDeProtesto(5);
    // A message and a guarantor compete for the 40 columns from 352. This title has both and the
    // message is the one written; the second title has no message, so its guarantor appears there.
    um.Mensagem = QStringList{QStringLiteral("mensagem um")};
    um.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("123.456.789-09");
    um.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista");
    TZUDaTitulo& dois = r.titulo("14");
    // With the leading blank the species goes out as 00, where the first title has 01.
    dois.EspecieDoc = QStringLiteral(" DM");
    dois.Aceite = TZUDaAceiteTitulo::atSim;
    dois.OcorrenciaOriginal.Tipo = O::toRemessaBaixaporPagtoDiretoCedente;
    dois.setDiasDeProtesto(5);
    // Protest and negativation days share columns 392 and 393. With 5 and 12 both set, the record
    // carries 12.
    dois.setDiasDeNegativacao(12);
    dois.ValorDesconto = Decimal(3);
    dois.DataDesconto = QDate(2025, 3, 5);
    dois.Sacado.Pessoa = TZUDaPessoa::pJuridica;
    dois.Sacado.SacadoAvalista.Pessoa = TZUDaPessoa::pJuridica;
    dois.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("33.444.555/0001-66");
    // The name is cut to 21 characters to leave room for the CNPJ. Name, blank, "CNPJ" and the
    // formatted number make 21 + 1 + 4 + 18 = 44 characters, so the last four of the number are
    // lost at column 391.
    dois.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista Grande Empresa Ltda");

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 4);
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA01COBRANÇA"}, {27, "0101" "1" "00054321" "7" "998877" + txt("CREDISANCED", 30)},
                                    {77, "089" + txt("CREDISANCED", 15) + "010325" "0000007"}, {395, "000001"}}));
    const QString cedente = "102" "11222333000181" "0101" "1" "00054321" "7" "998877" + txt("S-1", 25);
    const QString pagador = txt("Jose da Silva", 40) + txt("Rua A, 10, Sala 2", 37) + txt("Centro", 15) + "89800000"
        + txt("Chapeco", 15) + "SC";
    // The value of 100 is written in cents, 10000 over 13 columns. With no discount, its date and
    // amount are zeros and not blanks.
    mesmaLinha(l[1], registro(400, {{1, cedente + "00000000006" "X" "0100"}, {82, "A" "109" + zeros(16)},
                                    {107, "01" "01" + txt("NF1", 10) + "100325" + num(10000, 13) + "089" "0101" "0" "01" "N" "010325" "0000"},
                                    {161, "015000" "020000"}, {174, "000000" + zeros(39) + "01" "00012345678909" + pagador},
                                    {352, txt("mensagem um", 40) + "05"}, {395, "000002"}}),
               2);
    mesmaLinha(l[2], registro(400, {{1, cedente + "00000000014" "0" "0100"}, {82, "A" "109" + zeros(16)},
                                    {107, "01" "34" + txt("NF1", 10) + "100325" + num(10000, 13) + "089" "0101" "0" "00" "A" "010325" "0000"},
                                    {161, "000000" "000000"}, {174, "050325" + num(300, 13) + zeros(26) + "02" "00012345678909" + pagador},
                                    {352, QStringLiteral("Avalista Grande Empre CNPJ33.444.555/0001-66").left(40) + "12"}, {395, "000003"}}),
               3);
    mesmaLinha(l[3], registro(400, {{1, "9"}, {395, "000004"}}), 4);
    EXPECT_EQ(r.remessa(), primeira) << "a second run gives the same file";

    Credisan banco;
    // When the bank issues the boleto it also assigns the number: the eleven number columns go as
    // zeros, the digit column stays blank and the code at column 83 changes from 109 to 112.
    banco.b.Cedente().ResponEmissao = TZUDaResponEmissao::tbBancoEmite;
    banco.titulo();
    const QStringList lb = banco.linhas();
    EXPECT_EQ(campo(lb[1], 63, 12), zeros(11) + QStringLiteral(" "));
    EXPECT_EQ(campo(lb[1], 83, 3), QStringLiteral("112"));
}

TEST(Credisan, RemessaRecusada)
{
    // Each case spoils one thing in a title that is otherwise accepted, so the message can only
    // come from that change. The lambdas capture nothing, which lets them convert to plain
    // function pointers.
    const struct {
        void (*preparar)(TZUDaTitulo&);
        const char* mensagem;
    } casos[] = {
        {[](TZUDaTitulo& t) { t.CodigoMoraJuros = TZUDaCodigoJuros::cjValorDia; }, "Permitido somente Taxa Juros Mensal"},
        {[](TZUDaTitulo& t) { t.CodigoMulta = TZUDaCodigoMulta::cmValorFixo; }, "Permitido somente Taxa (Percentual) Multa Mensal"},
        {[](TZUDaTitulo& t) { t.MultaValorFixo = true; }, "Permitido somente Taxa Multa Mensal"},
        {[](TZUDaTitulo& t) { t.Mensagem = QStringList{QStringLiteral("um"), QStringLiteral("dois")}; }, "Mensagem com 2 linhas"},
        {[](TZUDaTitulo& t) { t.setDiasDeProtesto(120); }, "Dias"},
        {[](TZUDaTitulo& t) { t.ValorMoraJuros = kiv::platform::Decimal::parse(u"120"); }, "Juros"},
    };
    for (const auto& c : casos) {
        Credisan r;
        c.preparar(r.titulo());
        const QString m = mensagemDe([&] { (void)r.remessa(); });
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.mensagem))) << m.toStdString();
    }
    Credisan r;
    // The 240 layout is refused for writing and for reading with the same text, and the read is
    // refused even when it gets no lines.
    r.b.LayoutRemessa = TZUDaLayoutRemessa::c240;
    r.titulo();
    EXPECT_EQ(mensagemDe([&] { (void)r.remessa(); }), QStringLiteral("Não permitido para o layout deste banco."));
    EXPECT_EQ(mensagemDe([&] { r.l().LerRetorno240({}); }), QStringLiteral("Não permitido para o layout deste banco."));
}

TEST(Credisan, NomeDaRemessa)
{
    QTemporaryDir dir;
    Credisan r;
    r.b.DirArqRemessa = dir.path();
    // The name is the account in nine digits, its check digit 7, and the file date as day, month
    // and year.
    const QString primeiro = dir.filePath(QStringLiteral("000054321701032025.REM"));
    EXPECT_EQ(r.l().CalcularNomeArquivoRemessa(), primeiro);
    QFile f(primeiro);
    // The name search looks at the disk, so an empty file is enough to make the first name taken.
    // The next candidate adds a two-digit sequence, 01.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(r.l().CalcularNomeArquivoRemessa(), dir.filePath(QStringLiteral("00005432170103202501.REM"))) << "the day's second file";
    // 100 no longer fits two digits, so the function reports the end with an empty name and does
    // not widen it.
    EXPECT_TRUE(r.l().NomeArquivoRemessaDaSequencia(100).isEmpty()) << "the sequence ends";
}

TEST(Credisan, Retorno400)
{
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, "0101" "1" "00054321" "7" "998877" + txt("LOJA EXEMPLO", 30)},
                                          {77, "089"}, {95, "100325" "0000042"}});
    // Amounts are in cents: 250 at column 182 is a charge of 2.50 and 10250 at column 254 is
    // 102.50 received. Columns 109 and 110 hold the occurrence, here 06.
    const QString pago = registro(400, {{1, "1"}, {38, txt("S-1", 25) + "00000000006" "X"}, {107, "0106120325" + txt("NF1", 10)},
                                        {147, "100325" + num(10000, 13)}, {176, "130325" + num(250, 7)}, {254, num(10250, 13) + num(50, 13)}});
    const QString recusado = registro(400, {{1, "7"}, {63, "00000000014"}, {81, "A1"}, {107, "0103"}});
    const QString cartorio = registro(400, {{1, "1"}, {63, "00000000005"}, {107, "0115"}});
    // Carries a valid occurrence 06 in the right columns, so it would show up as a fourth title if
    // the record type in column 1 were not checked.
    const QString ignorada = registro(400, {{1, "5"}, {109, "06"}});
    const QStringList linhas{header, pago, recusado, cartorio, ignorada, registro(400, {{1, "9"}})};

    Credisan r;
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 42);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 10));
    // The title read below keeps all eleven columns of the number, yet the bank's limit must be
    // seven after the read.
    EXPECT_EQ(r.l().TamanhoMaximoNossoNum, 7);
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 3) << "lines 1 and 7 are titles";
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(t.CodigoLiquidacao, QStringLiteral("06"));
    EXPECT_EQ(t.CodigoLiquidacaoDescricao, QStringLiteral("06-Liquidação Normal"));
    EXPECT_EQ(t.NossoNumero, QStringLiteral("00000000006"));
    EXPECT_EQ(t.Carteira, QStringLiteral("1"));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 13));
    EXPECT_EQ(t.ValorDespesaCobranca, Decimal::parse(u"2.5"));
    EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"102.5"));
    const TZUDaTitulo& recusa = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(recusa.OcorrenciaOriginal.Tipo, O::toRetornoComandoRecusado);
    EXPECT_EQ(recusa.MotivoRejeicaoComando, QStringList{QStringLiteral("A1")});
    const TZUDaTitulo& c = r.b.ListadeBoletos().Objects(2);
    // Occurrence 15 has no type in this bank's table. The title is still kept with its raw code,
    // and only the type and description stay without a meaning.
    EXPECT_EQ(c.OcorrenciaOriginal.Tipo, O::toTipoOcorrenciaNenhum);
    EXPECT_EQ(c.CodigoLiquidacao, QStringLiteral("15"));
    EXPECT_TRUE(c.CodigoLiquidacaoDescricao.isEmpty());

    Credisan completo;
    completo.b.LerNossoNumeroCompleto = true;
    completo.ler(linhas);
    EXPECT_EQ(completo.b.ListadeBoletos().Objects(0).NossoNumero, QStringLiteral("0000000000"));

    QStringList ruim = linhas;
    // Index 152 is column 153, the start of the 13-column title value. The X makes the amount
    // unreadable, and the error must count lines from one, so element 1 is "Linha 2".
    ruim[1].replace(152, 13, QStringLiteral("00000000100X0"));
    Credisan x;
    // A title is added before the read so that the count of 1 shows both things: the old title is
    // kept and no part of the damaged file is added.
    x.titulo();
    const QString m = mensagemDe([&] { x.ler(ruim); });
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 2"))) << m.toStdString();
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 1) << "nothing is handed over";
    Credisan outraConta;
    // The header carries account 00054321, so a component set to another account must refuse the
    // file.
    outraConta.b.Cedente().setConta(QStringLiteral("999"));
    EXPECT_FALSE(mensagemDe([&] { outraConta.ler(linhas); }).isEmpty());
}

TEST(Credisan, Codigos)
{
    const struct {
        int codigo;
        O tipo;
        const char* texto;
    } casos[] = {
        {2, O::toRetornoRegistroConfirmado, "02-Confirmação de Entrada de Título"},
        {26, O::toRetornoInstrucaoRejeitada, "26-Instrução Rejeitada"},
        {98, O::toRetornoDebitoCustasAntecipadas, "98-Débito de Custas Antecipadas"},
        {15, O::toTipoOcorrenciaNenhum, ""},
    };
    Credisan r;
    for (const auto& c : casos) {
        EXPECT_EQ(r.l().CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
        // The description is looked up by type and not by the number, so this also shows that the
        // type leads back to the same code. Type Nenhum gives an empty text.
        EXPECT_EQ(r.l().TipoOcorrenciaToDescricao(c.tipo), QString::fromUtf8(c.texto)) << c.codigo;
    }
    EXPECT_EQ(r.l().TipoOcorrenciaToCod(O::toRetornoLiquidado), QStringLiteral("06"));
    EXPECT_EQ(r.l().CodOcorrenciaToTipoRemessa(34), O::toRemessaBaixaporPagtoDiretoCedente);
    // An unknown code falls back differently by direction: a remessa code becomes a registration,
    // while a return code becomes toTipoOcorrenciaNenhum.
    EXPECT_EQ(r.l().CodOcorrenciaToTipoRemessa(99), O::toRemessaRegistrar);
}
