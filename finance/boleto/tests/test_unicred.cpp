#include "ComponenteTeste.h"

#include "finance/boleto/banks/TZUDaBancoUnicredES.h"
#include "finance/boleto/banks/TZUDaBancoUnicredRS.h"
#include "finance/boleto/banks/TZUDaBancoUnicredSC.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;
using O = TZUDaTipoOcorrencia;

namespace {

// One Unicred bank with a beneficiary and titles alike for the three layouts.
struct Unicred : Componente {
    explicit Unicred(TZUDaTipoCobranca tipo = TZUDaTipoCobranca::cobUnicredRS, TZUDaLayoutRemessa layout = TZUDaLayoutRemessa::c400)
        : Componente(tipo, layout)
    {
        TZUDaCedente& c = b.Cedente();
        cedentePadrao(c, QStringLiteral("1234"), QStringLiteral("98765"), QStringLiteral("4821"));
        c.AgenciaDigito = QStringLiteral("5");
        c.ContaDigito = QStringLiteral("4");
    }
    TZUDaTitulo& titulo(const char* nossoNumero = "52", const char* carteira = "9")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.setCarteira(QString::fromLatin1(carteira));
        t.setNossoNumero(QString::fromLatin1(nossoNumero));
        tituloComum(t, 150, "123.456.789-09", QStringLiteral("Osasco"), QStringLiteral("SP"), QStringLiteral("06010-000"));
        return t;
    }
    TZUDaBancoUnicredRS& l() { return layout<TZUDaBancoUnicredRS>(); }
    TZUDaBancoUnicredES& es() { return layout<TZUDaBancoUnicredES>(); }
};

// The Unicred digit by the rule: weights 2 to 7 from the right, remainder 0 or 1 gives 0.
QString digito(const QString& documento, int pesoMaximo = 7)
{
    const int r = resto11(documento, pesoMaximo);
    return QString::number(r <= 1 ? 0 : 11 - r);
}

const QString kSacado400 = txt("JOSE DA SILVA", 40) + txt("RUA A 10", 40);

QString header240(const char* banco, const char* cnpj = "11222333000181")
{
    return registro(240, {{1, QString::fromLatin1(banco) + "00000"}, {18, "2" + QString::fromLatin1(cnpj).rightJustified(14, QLatin1Char('0'))},
                          {53, "012345" "00000000004821"}, {73, txt("LOJA EXEMPLO", 30)}, {143, "201032025"}, {158, "000012"}});
}

} // namespace

TEST(UnicredRS, DigitoCodigoDeBarrasECampos)
{
    struct Caso { const char* carteira; const char* nossoNumero; const char* digito; };
    // Wallets 9, 09 and 009 are one wallet; 15 leaves remainder 1.
    const Caso casos[] = {{"9", "52", "4"}, {"09", "52", "4"}, {"009", "52", "4"}, {"9", "15", "0"}, {"21", "777", nullptr}};
    for (const Caso& c : casos) {
        Unicred u;
        TZUDaTitulo& t = u.titulo(c.nossoNumero, c.carteira);
        const QString d = u.l().CalcularDigitoVerificador(t);
        const QString carteira = t.Carteira.right(2);
        EXPECT_EQ(d, digito(carteira + t.NossoNumero)) << c.carteira << "/" << c.nossoNumero;
        if (c.digito) {
            EXPECT_EQ(d, QLatin1String(c.digito)) << c.carteira << "/" << c.nossoNumero;
        }
        EXPECT_EQ(u.l().MontarCampoNossoNumero(t), carteira + "/" + t.NossoNumero + "-" + d);
    }
    Unicred u;
    TZUDaTitulo& t = u.titulo();
    EXPECT_EQ(u.l().MontarCampoNossoNumero(t), QStringLiteral("09/0000000052-4"));
    EXPECT_EQ(u.l().MontarCampoCodigoCedente(t), QStringLiteral("1234-5/0098765-4"));
    const QString barras = u.l().MontarCodigoBarras(t);
    EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("091"), t.Vencimento(), QStringLiteral("15000"),
                                     QStringLiteral("1234") + QStringLiteral("0000987654") + QStringLiteral("0000000052") + "4"));
    conferir(barras, u.l().MontarLinhaDigitavel(barras, t));
}

TEST(UnicredRS, TabelasDeOcorrenciasEMotivos)
{
    Unicred u;
    auto& l = u.l();
    EXPECT_EQ(l.CodOcorrenciaToTipo(32), O::toRetornoInstrucaoRejeitada);
    EXPECT_EQ(l.TipoOcorrenciaToCod(O::toRetornoRecebimentoInstrucaoAlterarDados), QStringLiteral("33"));
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoAcertoControleParticipante),
              QStringLiteral("21-Confirma Recebimento de Instrução de Não Protestar"));
    // A code the bank does not list is unknown, not a confirmed entry, and never raises.
    EXPECT_EQ(l.CodOcorrenciaToTipo(99), O::toRetornoOutrasOcorrencias);
    EXPECT_EQ(l.TipoOcorrenciaToCod(O::toRetornoOutrasOcorrencias), QStringLiteral("02"));
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoOutrasOcorrencias), QStringLiteral("Ocorrência desconhecida"));

    struct Remessa { O tipo; const char* c240; const char* c400; };
    const Remessa remessas[] = {
        {O::toRemessaRegistrar, "01", "01"}, {O::toRemessaCancelarInstrucaoProtestoBaixa, "25", "18"},
        {O::toRemessaAlterarControleParticipante, "22", "01"}, {O::toRemessaAlterarNumeroControle, "01", "08"},
        {O::toRemessaExcluirNegativacaoManterEmCarteira, "01", "47"}, {O::toRemessaTransferenciaCarteira, "01", "01"},
    };
    for (const Remessa& r : remessas) {
        u.b.LayoutRemessa = TZUDaLayoutRemessa::c240;
        EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(r.tipo), QLatin1String(r.c240));
        u.b.LayoutRemessa = TZUDaLayoutRemessa::c400;
        EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(r.tipo), QLatin1String(r.c400));
    }
    EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(7), O::toRemessaAlterarControleParticipante);
    EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(45), O::toRemessaRegistrar);

    struct Motivo { TZUDaLayoutRemessa layout; O tipo; int codigo; const char* texto; };
    const auto c240 = TZUDaLayoutRemessa::c240;
    const auto c400 = TZUDaLayoutRemessa::c400;
    const Motivo motivos[] = {
        {c240, O::toRetornoRegistroRecusado, 1, "01 - Código do Banco Inválido"},
        {c240, O::toRetornoRegistroRecusado, 15, "15-Data de Vencimento inferior a 5 dias uteis para remessa gráfica"},
        {c240, O::toRetornoRegistroRecusado, 27, "27–Valor de juros inválido"},
        {c240, O::toRetornoRegistroRecusado, 86, "86-Seu Número Inválido"},
        {c240, O::toRetornoRegistroRecusado, 2, "02 - Outros Motivos"},
        {c240, O::toRetornoRegistroConfirmado, 0, "00-Ocorrencia aceita"},
        {c240, O::toRetornoLiquidado, 0, ""},
        {c400, O::toRetornoBaixaRejeitada, 7, "07-Agencia\\Conta\\Digito invalidos"},
        {c400, O::toRetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
        {c400, O::toRetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
        {c400, O::toRetornoLiquidado, 5, "05 - Outros Motivos"},
        {c400, O::toRetornoLiquidado, 42, "42-Rateio nao efetuado"},
        {c400, O::toRetornoRegistroRecusado, 99, "99 - Outros Motivos"},
    };
    for (const Motivo& m : motivos) {
        u.b.LayoutRemessa = m.layout;
        EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.texto)) << m.codigo;
    }
    // Every listed reason of the 400 tables has a text of its own.
    for (const O tipo : {O::toRetornoAlteracaoOutrosDadosRejeitada, O::toRetornoInstrucaoRejeitada, O::toRetornoRegistroRecusado})
        for (const int codigo : {4, 5, 8, 16, 18, 24, 38})
            EXPECT_FALSE(l.CodMotivoRejeicaoToDescricao(tipo, codigo).contains(QStringLiteral("Outros"))) << codigo;
}

TEST(UnicredRS, Remessa400)
{
    Unicred u;
    u.titulo();
    TZUDaTitulo& dois = u.titulo("15");
    dois.Mensagem = QStringList{QStringLiteral("linha 1"), QStringLiteral("Não receber após o vencimento")};
    dois.DataDesconto = QDate(2025, 3, 5);
    dois.ValorDesconto = Decimal(5);
    const QByteArray primeira = u.remessa();
    const QStringList l = u.linhas();
    ASSERT_EQ(l.size(), 5) << "header, two details, a message record and the trailer";
    for (int i = 0; i < l.size(); ++i)
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6)) << "line " << i + 1;
    EXPECT_EQ(campo(l[0], 1, 26), QStringLiteral("01REMESSA01COBRANCA       "));
    EXPECT_EQ(campo(l[0], 27, 20), QStringLiteral("00000000000000004821"));
    EXPECT_EQ(campo(l[0], 77, 18), QStringLiteral("091") + txt("UNICRED", 15));
    EXPECT_EQ(campo(l[0], 108, 10), QStringLiteral("1130000007"));
    const QString conta = QStringLiteral("01234") + "5" + "000000098765" + "4" + "0" + "009" + "01234" + "0098765" + "4";
    mesmaLinha(l[1], registro(400, {{1, "1" + conta}, {38, txt("S-1", 25)}, {63, "09100" + num(524, 15) + zeros(10) + "0"},
                                    {106, "0"}, {109, "01" + txt("NF1", 10) + "100325" + num(15000, 13) + zeros(11) + "010325" + "0000"},
                                    {161, zeros(13) + "000000" + zeros(13) + "0000000052" + "4" + "00" + zeros(13)},
                                    {219, "01" "00012345678909" + kSacado400 + txt("CENTRO", 12) + "06010000" + txt("OSASCO", 20) + "SP"},
                                    {395, "000002"}}),
               2);
    EXPECT_EQ(campo(l[2], 68, 15), num(150, 15)) << "nosso número 15 and its digit 0";
    EXPECT_EQ(campo(l[2], 174, 19), QStringLiteral("050325") + num(500, 13));
    EXPECT_EQ(campo(l[3], 1, 1), QStringLiteral("2"));
    EXPECT_EQ(campo(l[3], 2, 29), txt("NAO RECEBER APOS O VENCIMENTO", 29));
    mesmaLinha(l[4], registro(400, {{1, "9"}, {395, "000005"}}), 5);
    EXPECT_EQ(u.remessa(), primeira) << "a second run gives the same file";

    // The bank issues the number: zeros and digit 0 in both places.
    Unicred banco;
    banco.titulo();
    banco.b.Cedente().ResponEmissao = TZUDaResponEmissao::tbBancoEmite;
    const QStringList lb = banco.linhas();
    EXPECT_EQ(campo(lb[1], 68, 15), zeros(15));
    EXPECT_EQ(campo(lb[1], 193, 11), zeros(11));

    Unicred protesto;
    protesto.titulo().setDataProtesto(QDate(2025, 7, 8));
    const QString m = mensagemDe([&] { protesto.remessa(); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("Título 1")) && m.contains(QStringLiteral("Instrucoes"))) << m.toStdString();
}

TEST(UnicredRS, Remessa240)
{
    Unicred u(TZUDaTipoCobranca::cobUnicredRS, TZUDaLayoutRemessa::c240);
    u.titulo();
    TZUDaTitulo& dois = u.titulo("15");
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    dois.setValorDocumento(Decimal::parse(u"10.75"));
    dois.setDataProtesto(QDate(2025, 3, 15));
    dois.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaMensal;
    dois.ValorMoraJuros = kiv::platform::Decimal::parse(u"1.5");
    TZUDaTitulo& tres = u.titulo("16");
    tres.PercentualMulta = kiv::platform::Decimal::parse(u"1");
    tres.CodigoMulta = TZUDaCodigoMulta::cmPercentual;
    const QByteArray primeira = u.remessa();
    const QStringList l = u.linhas();
    ASSERT_EQ(l.size(), 12) << "headers, P Q, P Q R, P Q R and trailers";
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 240);
    EXPECT_EQ(campo(l[0], 59, 14), QStringLiteral("00000000004821"));
    EXPECT_EQ(campo(l[1], 60, 14), QStringLiteral("00000000004821"));
    EXPECT_EQ(campo(l[0], 164, 3), QStringLiteral("000"));
    EXPECT_EQ(campo(l[1], 14, 3), QStringLiteral("000"));
    mesmaLinha(l[2], registro(240, {{1, QStringLiteral("0910001300001P 01") + "01234" "5" "000000098765" "4" "0" "00000000524"}, {57, "09"},
                                    {63, txt("NF1", 15) + "10032025" + num(15000, 15)}, {107, "N N01032025" "5"},
                                    {127, zeros(15) + "0" "00000000" + zeros(15)}, {181, zeros(15) + txt("S-1", 25) + "300"},
                                    {228, "090000000000"}}),
               3);
    mesmaLinha(l[3], registro(240, {{1, "0910001300002Q 011000012345678909" + txt("Jose da Silva", 40) + txt("Rua A 10 ", 40) + txt("Centro", 15)
                                             + "06010000" + txt("Osasco", 15) + "SP" + "0" + zeros(15)}}),
               4);
    // Numbers count the segments written: the second title starts at 3.
    const char* esperados[] = {"00003P", "00004Q", "00005R", "00006P", "00007Q", "00008R"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(campo(l[4 + i], 9, 6), QLatin1String(esperados[i]));
    EXPECT_EQ(campo(l[4], 118, 24), QStringLiteral("2") + brancos(8) + num(150, 15)) << "monthly rate 1.5%";
    EXPECT_EQ(campo(l[4], 221, 3), QStringLiteral("105"));
    // Code 1: 2% of 10.75 is 0.215, to the even cent.
    EXPECT_EQ(campo(l[6], 66, 24), QStringLiteral("1") + brancos(8) + num(22, 15));
    EXPECT_EQ(campo(l[9], 66, 24), QStringLiteral("2") + brancos(8) + num(100, 15));
    EXPECT_EQ(campo(l[10], 18, 29), QStringLiteral("000010") + QStringLiteral("000003") + num(31075, 17));
    EXPECT_EQ(campo(l[11], 18, 12), QStringLiteral("000001000012"));
    EXPECT_EQ(u.remessa(), primeira) << "a second run gives the same file";

    Unicred longo(TZUDaTipoCobranca::cobUnicredRS, TZUDaLayoutRemessa::c240);
    longo.titulo().setDataProtesto(QDate(2025, 7, 8));
    const QString m = mensagemDe([&] { longo.remessa(); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("Título 1")) && m.contains(QStringLiteral("DiasProtesto"))) << m.toStdString();
}

TEST(UnicredRS, Retornos)
{
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000000004821"}, {47, txt("LOJA EXEMPLO", 30)},
                                          {77, "091UNICRED"}, {95, "050325"}, {109, "00012"}, {395, "000001"}});
    const QString agencia = QStringLiteral("1234") + "0098765" + "4";
    const QString pago = registro(400, {{1, "102"}, {4, "11222333000181"}, {22, "009"}, {26, agencia}, {38, txt("S-1", 25)},
                                        {71, "0000000052"}, {109, "06050325"}, {117, txt("NF1", 10)}, {147, "100325"},
                                        {153, num(15000, 13)}, {254, num(14820, 13)}, {319, "15"}});
    const QString recusado = registro(400, {{1, "102"}, {22, "009"}, {26, agencia}, {71, "0000000053"}, {109, "03"}, {319, "0224"}});
    const QStringList linhas{header, pago, recusado, registro(400, {{1, "9"}})};
    Unicred u;
    u.ler(linhas);
    EXPECT_EQ(u.b.NumeroArquivo, 12);
    ASSERT_EQ(u.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& t = u.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.NossoNumero, QStringLiteral("0000000052"));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"148.2"));
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando.value(0), QStringLiteral("15-Titulo pago com cheque"));
    const TZUDaTitulo& r = u.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(r.OcorrenciaOriginal.Tipo, O::toRetornoRegistroRecusado);
    EXPECT_EQ(r.MotivoRejeicaoComando.mid(0, 2), (QStringList{QStringLiteral("02"), QStringLiteral("24")}));
    EXPECT_FALSE(r.DescricaoMotivoRejeicaoComando.value(1).contains(QStringLiteral("Outros")));

    // An amount that is no number names its line, and nothing is handed over.
    QStringList ruim = linhas;
    ruim[2].replace(152, 13, QStringLiteral("0000000001X00"));
    Unicred x;
    x.titulo();
    const QString m = mensagemDe([&] { x.ler(ruim); });
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 3"))) << m.toStdString();
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 1);

    // The account is read where the remittance writes it, before the title's number: another
    // account is refused, ours is taken when asked for.
    QStringList outraConta = linhas;
    outraConta[1].replace(29, 7, QStringLiteral("0098766"));
    Unicred y;
    EXPECT_TRUE(mensagemDe([&] { y.ler(outraConta); }).contains(QStringLiteral("Conta: 0098766"))) << "refused";
    Unicred z;
    z.b.LeCedenteRetorno = true;
    z.ler(outraConta);
    EXPECT_EQ(z.b.Cedente().Conta(), QStringLiteral("0098766"));
    EXPECT_EQ(z.b.Cedente().ContaDigito, QStringLiteral("4"));

    // CNAB 240: the beneficiary's code from the header when asked for.
    const QString t240 = registro(240, {{1, "09100013"}, {9, "00001T 06"}, {39, "009" "0000" "0000000052"}, {59, txt("NF1", 15)},
                                        {74, "10032025" + num(15000, 15)}, {106, txt("S-1", 25)}, {214, "0015"}});
    const QString u240 = registro(240, {{1, "09100013"}, {9, "00002U 06"}, {78, num(14820, 15)}, {138, "0503202506032025"}});
    Unicred c(TZUDaTipoCobranca::cobUnicredRS, TZUDaLayoutRemessa::c240);
    c.b.LeCedenteRetorno = true;
    c.b.Cedente().CodigoCedente = QStringLiteral("1");
    c.ler({header240("091"), t240, u240, registro(240, {{1, "09199999"}})});
    ASSERT_EQ(c.b.ListadeBoletos().Count(), 1);
    const TZUDaTitulo& t2 = c.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(c.b.Cedente().CodigoCedente, QStringLiteral("00000000004821"));
    EXPECT_EQ(t2.Carteira, QStringLiteral("009"));
    EXPECT_EQ(t2.NossoNumero, QStringLiteral("0000000052"));
    EXPECT_EQ(t2.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(t2.ValorRecebido, Decimal::parse(u"148.2"));
    EXPECT_EQ(t2.MotivoRejeicaoComando, QStringList{QStringLiteral("15")});
}

TEST(UnicredES, DigitoCodigoDeBarrasETabelas)
{
    struct Caso { const char* nossoNumero; const char* digito; };
    for (const Caso& c : {Caso{"52", "3"}, Caso{"15", "9"}, Caso{"4711", nullptr}}) {
        Unicred u(TZUDaTipoCobranca::cobUnicredES);
        TZUDaTitulo& t = u.titulo(c.nossoNumero, "9");
        const QString d = u.l().CalcularDigitoVerificador(t);
        EXPECT_EQ(d, digito(t.NossoNumero, 9)) << c.nossoNumero;
        if (c.digito) {
            EXPECT_EQ(d, QLatin1String(c.digito));
        }
        EXPECT_EQ(u.l().MontarCampoNossoNumero(t), t.NossoNumero + "-" + d);
    }
    Unicred u(TZUDaTipoCobranca::cobUnicredES);
    u.b.Cedente().setConta(QStringLiteral("7123456789"));
    TZUDaTitulo& t = u.titulo();
    EXPECT_EQ(t.Carteira, QStringLiteral("09"));
    const QString barras = u.l().MontarCodigoBarras(t);
    // The account's first digit gives way to its check digit.
    EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("136"), t.Vencimento(), QStringLiteral("15000"),
                                     QStringLiteral("1234") + "1234567894" + "0000000052" + "3"));
    conferir(barras, u.l().MontarLinhaDigitavel(barras, t));

    auto& l = u.es();
    struct Complemento { const char* codigo; const char* texto; };
    const Complemento complementos[] = {
        {"00", "00 - Sem Complemento a informar"},
        {"15", "15 - Data de Vencimento inferior a 5 dias uteis para remessa gráfica"},
        {"37", "37 - Código para Protesto Inválido; (Protesto via SGR, não é CRA)"},
        {"101", "101 - Data da apresentação inferior à data de vencimento"},
        {"170", "170 - Dados do Cedente em branco ou inválido"},
        {"A5", "A5 - Título Liquidado"},
        {"C0", "C0 – Sistema Intermitente – Entre em contato com sua Cooperativa"},
        {"E23", "E23 – Quantidade de pagamentos parciais, deve ser 99"},
        {"E25", "E25 - Modelo de calculo invalido para titulo com pagamentos parciais"},
        {"2", ""}, {"0", ""}, {"171", ""}, {"ZZ", ""}, {"", ""},
    };
    for (const Complemento& c : complementos)
        EXPECT_EQ(l.CodComplementoMovimento(QLatin1String(c.codigo)), QString::fromUtf8(c.texto)) << c.codigo;
    EXPECT_EQ(l.CodigoLiquidacaoDescricao(333), QStringLiteral("333 Pix"));
    EXPECT_EQ(l.CodigoLiquidacaoDescricao(0), QStringLiteral("000 Sem informação relevante"));
    EXPECT_TRUE(l.CodigoLiquidacaoDescricao(999).isEmpty());
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(O::toRetornoLiquidado, 9), QStringLiteral("09 – Protestar"));
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(O::toRetornoLiquidado, 31),
              QStringLiteral("31 - Alteração de outros dados (Alteração de dados do pagador)"));
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(O::toRetornoLiquidado, 77), QStringLiteral("77 – Evento Não Mapeado"));
    EXPECT_EQ(l.CodOcorrenciaToTipo(7), O::toRetornoLiquidadoEmCartorioEmCondicionalComChequeDoDevedor);
    EXPECT_EQ(l.TipoOcorrenciaToCod(O::toRetornoTituloDescontavel), QStringLiteral("14"));
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoSustacaoSolicitada), QStringLiteral("12-Sustação Solicitada"));
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoBaixaRejeitada), QStringLiteral("Ocorrência desconhecida"));
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRemessaAlterarDadosPagador), QStringLiteral("23-Alteração de dados do pagador"));
    // Remittance kinds are told by the code of the layout in use.
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRemessaSustarProtestoBaixarTitulo), QStringLiteral("25-Sustar protesto e baixar título"));
    EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(O::toRemessaCancelarInstrucaoProtesto), QStringLiteral("01"));
    u.b.LayoutRemessa = TZUDaLayoutRemessa::c240;
    EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(O::toRemessaCancelarInstrucaoProtesto), QStringLiteral("11"));
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRemessaCancelarInstrucaoProtesto), QStringLiteral("11-Sustar protesto e manter em carteira"));
    EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(40), O::toRemessaAlterarStatusDesconto);
}

TEST(UnicredES, Remessa400)
{
    Unicred u(TZUDaTipoCobranca::cobUnicredES);
    TZUDaTitulo& um = u.titulo();
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2.5");
    um.MultaValorFixo = true;
    um.CodigoMulta = TZUDaCodigoMulta::cmPercentual;
    um.CodigoMoraJuros = TZUDaCodigoJuros::cjIsento;
    um.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.5");
    um.CaracTitulo = TZUDaCaracTitulo::tcCaucionada;
    TZUDaTitulo& dois = u.titulo("15");
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    dois.setValorDocumento(Decimal::parse(u"10.75"));
    dois.OcorrenciaOriginal.Tipo = O::toRemessaConcederAbatimento;
    dois.ValorAbatimento = Decimal(1);
    dois.setDataProtesto(QDate(2025, 3, 15));
    dois.CodigoNegativacao = TZUDaCodigoNegativacao::cnProtestarUteis;
    u.b.Banco().setLayoutVersaoLote(944);
    const QByteArray primeira = u.remessa();
    const QStringList l = u.linhas();
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(campo(l[0], 77, 18), QStringLiteral("136") + txt("UNICRED", 15));
    EXPECT_EQ(u.b.Banco().Nome(), QStringLiteral("UNICRED DO BRASIL")) << "the name is only written";
    const QString conta = QStringLiteral("01234") + "5" + "000000098765" + "4" + "0" + "009" + zeros(13);
    mesmaLinha(l[1], registro(400, {{1, "1" + conta}, {38, txt("S-1", 25)}, {63, "13600"}, {93, "01" + num(250, 10) + "5NS"},
                                    {109, "01" + txt("S-1", 10) + "100325" + num(15000, 13) + zeros(10) + "0" "010325" "0300"},
                                    {161, num(50, 13) + "000000" + zeros(13) + "00000000523" "00" + zeros(13)},
                                    {219, "01" "00012345678909" + kSacado400 + txt("CENTRO", 12) + "06010000" + txt("OSASCO", 20) + "SP"},
                                    {395, "000002"}}),
               2);
    EXPECT_EQ(um.CodigoMulta, TZUDaCodigoMulta::cmPercentual) << "the title keeps its fine code";
    // Code 1 without a fixed amount: 2% of 10.75 cut to the cent.
    EXPECT_EQ(campo(l[2], 94, 12), QStringLiteral("1") + num(21, 10) + "5");
    EXPECT_EQ(campo(l[2], 109, 2), QStringLiteral("04"));
    EXPECT_EQ(campo(l[2], 157, 4), QStringLiteral("0205"));
    EXPECT_EQ(campo(l[2], 206, 13), num(100, 13)) << "the rebate goes with code 04 only";
    EXPECT_EQ(u.remessa(), primeira);
}

TEST(UnicredES, Remessa240)
{
    Unicred u(TZUDaTipoCobranca::cobUnicredES, TZUDaLayoutRemessa::c240);
    u.b.Cedente().UF = QStringLiteral("SC");
    TZUDaTitulo& um = u.titulo();
    um.NumeroDocumento = QStringLiteral("ABCDEFGHIJKL");
    um.CodigoMoraJuros = TZUDaCodigoJuros::cjIsento;
    um.ValorMoraJuros = kiv::platform::Decimal::parse(u"2");
    TZUDaTitulo& dois = u.titulo("15");
    dois.CodigoNegativacao = TZUDaCodigoNegativacao::cnNegativar;
    dois.setDiasDeNegativacao(10);
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    dois.setValorDocumento(Decimal::parse(u"10.75"));
    const QStringList l = u.linhas();
    ASSERT_EQ(l.size(), 9);
    mesmaLinha(l[0], registro(240, {{1, "13600000"}, {18, "211222333000181"}, {53, "012345" "00000000004821"}, {73, txt("Loja Exemplo", 30)},
                                    {103, txt("UNICRED DO BRASIL", 30)}, {143, "101032025093015000007085" "00000" "000" "REMESSA-PRODUCAO"}}),
               1);
    mesmaLinha(l[1], registro(240, {{1, "13600011R01"}, {14, "044"}, {18, "2011222333000181"}, {54, "012345" "0000000098765" "4"},
                                    {74, txt("Loja Exemplo", 30)}, {184, "00000007" "01032025" + zeros(10)}}),
               2);
    EXPECT_EQ(campo(l[2], 57, 2), QStringLiteral("09"));
    EXPECT_EQ(campo(l[2], 63, 15), brancos(5) + QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(um.NumeroDocumento, QStringLiteral("ABCDEFGHIJKL")) << "the title keeps its document number";
    EXPECT_EQ(campo(l[2], 107, 3), QStringLiteral("NNN")) << "not pledged";
    EXPECT_EQ(campo(l[2], 118, 24), QStringLiteral("5") + brancos(8) + zeros(15));
    EXPECT_EQ(campo(l[2], 221, 3), QStringLiteral("300"));
    EXPECT_EQ(campo(l[4], 221, 3), QStringLiteral("410"));
    EXPECT_EQ(campo(l[6], 1, 14), QStringLiteral("1360001300005R"));
    EXPECT_EQ(campo(l[6], 66, 24), QStringLiteral("1") + brancos(8) + num(21, 15));

    Unicred versao(TZUDaTipoCobranca::cobUnicredES, TZUDaLayoutRemessa::c240);
    versao.titulo();
    versao.b.Banco().setLayoutVersaoLote(944);
    const QStringList v = versao.linhas();
    EXPECT_EQ(campo(v[0], 103, 30), txt("UNICRED", 30));
    EXPECT_EQ(campo(v[1], 14, 3), QStringLiteral("044"));

    struct Falta { TZUDaCodigoNegativacao codigo; const char* mensagem; };
    for (const Falta& f : {Falta{TZUDaCodigoNegativacao::cnNegativar, "Informar a propriedade DiasDeNegativacao !"},
                           Falta{TZUDaCodigoNegativacao::cnProtestarCorrido, "Informar a propriedade DiasDeProtesto !"}}) {
        Unicred sem(TZUDaTipoCobranca::cobUnicredES, TZUDaLayoutRemessa::c240);
        sem.titulo().CodigoNegativacao = f.codigo;
        EXPECT_TRUE(mensagemDe([&] { sem.remessa(); }).endsWith(QLatin1String(f.mensagem)));
    }
}

TEST(UnicredES, Retornos)
{
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {47, txt("LOJA EXEMPLO", 30)}, {77, "136"}, {95, "050325"},
                                          {101, "0000012"}, {108, "00000000004821"}, {395, "000001"}});
    const QString cedente = QStringLiteral("02") + "11222333000181" + "1234" + "5" + "00098765" + "4";
    const QString pago = registro(400, {{1, "1" + cedente}, {46, "0000000052300000"}, {109, "06050325"}, {117, txt("NF1", 10)},
                                        {147, "100325" + num(15000, 13) + "748" "0001"}, {176, "060325" "0000150"},
                                        {254, num(14850, 13)}, {280, txt("S-1", 26) + num(14850, 13)}, {327, "06"}});
    const QString baixa = registro(400, {{1, "1" + cedente}, {46, "0000000015900000"}, {109, "09"}, {319, "A5"}, {327, "02"}});
    const QStringList linhas{header, pago, baixa, registro(400, {{1, "9"}})};
    Unicred u(TZUDaTipoCobranca::cobUnicredES);
    u.b.Cedente().setConta(QStringLiteral("98765"));
    u.ler(linhas);
    EXPECT_EQ(u.b.NumeroArquivo, 12);
    EXPECT_EQ(u.b.DataArquivo, QDate(2025, 3, 5));
    ASSERT_EQ(u.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& t = u.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(t.NossoNumero, QStringLiteral("0000000052300000"));
    EXPECT_EQ(t.SeuNumero.trimmed(), QStringLiteral("S-1"));
    EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"148.5"));
    EXPECT_EQ(t.ValorDespesaCobranca, Decimal::parse(u"1.5"));
    EXPECT_EQ(t.Liquidacao.Banco, 748);
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 6));
    EXPECT_EQ(t.MotivoRejeicaoComando, QStringList(4, QStringLiteral("00")));
    const TZUDaTitulo& b = u.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(b.OcorrenciaOriginal.Tipo, O::toRemessaBaixar) << "the origin, not 109-110";
    EXPECT_EQ(b.MotivoRejeicaoComando, (QStringList{QStringLiteral("A5"), QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("00")}));
    EXPECT_EQ(b.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("A5 - Título Liquidado")});

    QStringList ruim = linhas;
    ruim[1].replace(153, 3, QStringLiteral("1X0"));
    Unicred x(TZUDaTipoCobranca::cobUnicredES);
    x.b.Cedente().setConta(QStringLiteral("98765"));
    const QString m = mensagemDe([&] { x.ler(ruim); });
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 2"))) << m.toStdString();
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 0);
    Unicred outro(TZUDaTipoCobranca::cobUnicredES);
    outro.b.Cedente().setConta(QStringLiteral("98765"));
    outro.b.Cedente().CodigoCedente = QStringLiteral("4822");
    EXPECT_EQ(mensagemDe([&] { outro.ler(linhas); }), QStringLiteral("Código da Empresa do arquivo inválido"));
    EXPECT_EQ(outro.b.Cedente().CodigoCedente, QStringLiteral("4822"));
    // Asked for, the file's beneficiary is taken whole.
    Unicred novo(TZUDaTipoCobranca::cobUnicredES);
    novo.b.LeCedenteRetorno = true;
    novo.b.Cedente().CodigoCedente = QStringLiteral("4822");
    novo.ler(linhas);
    const TZUDaCedente& c4 = novo.b.Cedente();
    EXPECT_EQ(c4.CodigoCedente, QStringLiteral("00000000004821"));
    EXPECT_EQ(c4.Nome, QStringLiteral("LOJA EXEMPLO"));
    EXPECT_EQ(c4.Conta().right(8), QStringLiteral("00098765"));
    EXPECT_EQ(c4.ContaDigito, QStringLiteral("4"));
    EXPECT_EQ(c4.TipoInscricao, TZUDaPessoa::pJuridica);

    // CNAB 240: numbers at 59-73, the 19-character nosso número, the motive and the channel.
    const QString t240 = registro(240, {{1, "13600013"}, {9, "00001T 02"}, {39, "0000000052300000000" "0" + txt("DOC-77", 15)},
                                        {74, "10032025" + num(15000, 15)}, {214, "A5"}});
    const QString u240 = registro(240, {{1, "13600013"}, {9, "00002U 06"}, {78, num(14820, 15)}, {108, "333" + zeros(12)}});
    const QString semCanal = registro(240, {{1, "13600013"}, {9, "00004U 06"}, {108, "999" + zeros(12)}});
    Unicred c(TZUDaTipoCobranca::cobUnicredES, TZUDaLayoutRemessa::c240);
    c.ler({header240("136"), t240, u240, registro(240, {{1, "13600013"}, {9, "00003T 02"}, {214, brancos(8)}}), semCanal,
           registro(240, {{1, "13699999"}})});
    ASSERT_EQ(c.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& t2 = c.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t2.NossoNumero, QStringLiteral("0000000052300000000"));
    EXPECT_EQ(t2.SeuNumero, txt("DOC-77", 15));
    EXPECT_EQ(t2.NumeroDocumento, txt("DOC-77", 15));
    EXPECT_EQ(t2.MotivoRejeicaoComando, QStringList{QStringLiteral("A5")});
    EXPECT_EQ(t2.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("A5 - Título Liquidado")});
    EXPECT_EQ(t2.CodigoLiquidacao, QStringLiteral("333"));
    EXPECT_EQ(t2.CodigoLiquidacaoDescricao, QStringLiteral("333 Pix"));
    EXPECT_EQ(t2.ValorOutrasDespesas, Decimal(0));
    const TZUDaTitulo& t3 = c.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(t3.MotivoRejeicaoComando, QStringList{QString()}) << "a blank motive is kept as blank";
    EXPECT_TRUE(t3.CodigoLiquidacaoDescricao.isEmpty());
}

TEST(UnicredSC, CodigoDeBarrasEDigito)
{
    struct Caso { const char* carteira; const char* nossoNumero; };
    for (const Caso& c : {Caso{"9", "52"}, Caso{"109", "12345678901"}, Caso{"9", "15"}}) {
        Unicred u(TZUDaTipoCobranca::cobUnicredSC);
        TZUDaTitulo& t = u.titulo(c.nossoNumero, c.carteira);
        EXPECT_EQ(t.NossoNumero.size(), 11);
        const QString d = u.l().CalcularDigitoVerificador(t);
        EXPECT_EQ(d, digito(t.Carteira.right(2) + t.NossoNumero)) << c.nossoNumero;
        EXPECT_EQ(u.l().MontarCampoNossoNumero(t), t.Carteira.right(2) + "/" + t.NossoNumero + "-" + d);
        const QString barras = u.l().MontarCodigoBarras(t);
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("237"), t.Vencimento(), QStringLiteral("15000"),
                                         QStringLiteral("1234") + t.Carteira.right(2) + t.NossoNumero + "0098765" + "0"));
        conferir(barras, u.l().MontarLinhaDigitavel(barras, t));
    }
    Unicred u(TZUDaTipoCobranca::cobUnicredSC);
    EXPECT_EQ(u.l().LocalPagamento(), QStringLiteral("Pagar preferencialmente nas agencias do BRADESCO"));
    EXPECT_EQ(u.l().TipoOcorrenciaToDescricao(O::toRetornoTituloDescontado), QStringLiteral("Ocorrência desconhecida"));
}

TEST(UnicredSC, Remessa400)
{
    Unicred u(TZUDaTipoCobranca::cobUnicredSC);
    TZUDaTitulo& um = u.titulo("52", "21");
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2.5");
    um.EspecieDoc = QStringLiteral("REC");
    um.Mensagem = QStringList{QStringLiteral("Pagar no prazo sem falta")};
    um.ValorIOF = Decimal(1);
    TZUDaTitulo& dois = u.titulo("15");
    dois.Mensagem = QStringList{QStringLiteral("um"), QStringLiteral("dois")};
    const QByteArray primeira = u.remessa();
    const QStringList l = u.linhas();
    ASSERT_EQ(l.size(), 5) << "header, two details, one message record, trailer";
    EXPECT_EQ(campo(l[0], 77, 18), QStringLiteral("237") + txt("BRADESCO", 15));
    EXPECT_EQ(campo(l[0], 108, 3), QStringLiteral(" MX"));
    const QString nn = QStringLiteral("00000000052") + digito(QStringLiteral("2100000000052"));
    mesmaLinha(l[1], registro(400, {{1, "1"}, {21, "0009" "0" "1234" "0098765" "4" + txt("S-1", 25) + "000" "2" "0250" + nn + zeros(10) + "2"},
                                    {106, "2"}, {109, "01" + txt("NF1", 10) + "100325" + num(15000, 13) + zeros(8) + "05N010325" "0000"},
                                    {161, zeros(13) + "000000" + zeros(13) + num(100, 13) + zeros(13)},
                                    {219, "01" "00012345678909" + kSacado400 + txt("PAGAR NO PRA", 12) + "06010000" + txt("CENTRO", 20)
                                              + txt("OSASCO", 38) + "SP000002"}}),
               2);
    EXPECT_EQ(campo(l[2], 22, 3), QStringLiteral("009")) << "the wallet of the file whatever the title's";
    EXPECT_EQ(campo(l[2], 66, 5), QStringLiteral("00000"));
    EXPECT_EQ(campo(l[2], 315, 12), txt("UM", 12));
    EXPECT_EQ(campo(l[3], 1, 5), QStringLiteral("2DOIS"));
    EXPECT_EQ(campo(l[3], 367, 3), QStringLiteral("009"));
    EXPECT_EQ(u.remessa(), primeira);

    // Eleven digits and the check digit do not fit the eleven places of the 240 segment P.
    Unicred c240(TZUDaTipoCobranca::cobUnicredSC, TZUDaLayoutRemessa::c240);
    c240.titulo();
    EXPECT_TRUE(mensagemDe([&] { c240.remessa(); }).contains(QStringLiteral("Nosso número")));

    struct Recusa { const char* especie; int linhas; const char* campo; };
    for (const Recusa& r : {Recusa{"DMI", 1, "Especie"}, Recusa{"DM", 6, "Mensagem"}}) {
        Unicred x(TZUDaTipoCobranca::cobUnicredSC);
        TZUDaTitulo& t = x.titulo();
        t.EspecieDoc = QLatin1String(r.especie);
        t.Mensagem = QStringList(r.linhas, QStringLiteral("texto"));
        const QString m = mensagemDe([&] { x.remessa(); });
        EXPECT_TRUE(m.startsWith(QStringLiteral("Título 1")) && m.contains(QLatin1String(r.campo))) << m.toStdString();
    }
}

TEST(UnicredSC, Retorno400)
{
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000000004821"}, {77, "237BRADESCO"}, {395, "000001"}});
    const QString detalhe = registro(400, {{1, "102"}, {22, "009"}, {26, "1234" "0098765" "4" + txt("S-1", 25)}, {71, "00000000052"},
                                           {109, "99"}, {153, num(15000, 13)}});
    Unicred u(TZUDaTipoCobranca::cobUnicredSC);
    u.ler({header, detalhe, registro(400, {{1, "9"}})});
    ASSERT_EQ(u.b.ListadeBoletos().Count(), 1);
    const TZUDaTitulo& t = u.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.NossoNumero, QStringLiteral("00000000052"));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoOutrasOcorrencias);
    EXPECT_EQ(u.b.Banco().TipoCobranca(), TZUDaTipoCobranca::cobUnicredSC);

    QStringList outroBanco{header, detalhe, registro(400, {{1, "9"}})};
    outroBanco[0].replace(76, 3, QStringLiteral("091"));
    Unicred x(TZUDaTipoCobranca::cobUnicredSC);
    EXPECT_FALSE(mensagemDe([&] { x.ler(outroBanco); }).isEmpty());
}
