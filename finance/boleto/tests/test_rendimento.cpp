/*
 * Checks the Rendimento layout: check digit and barcode, the outgoing 400-column file, its
 * refusals, the return file and the code tables. The fixture sets up an assignor and adds titles
 * to the component's list; the tests generate or read a file from there and compare it with lines
 * assembled by column. Reading works in the other direction and fills the list, once the company
 * code in the header has matched the assignor's.
 */
#include "ComponenteTeste.h"
#include "TituloTeste.h"

#include "finance/boleto/banks/TZUDaBancoRendimento.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

using O = TZUDaTipoOcorrencia;

// Agency, account and company code are given shorter than their fields, so the tests also cover
// zero filling: 101 becomes 0101, 54321 becomes 0054321 and 4567 takes 14 digits.
struct Rendimento : Componente {
    Rendimento() : Componente(TZUDaTipoCobranca::cobBancoRendimento)
    {
        TZUDaCedente& c = b.Cedente();
        cedentePadrao(c, QStringLiteral("101"), QStringLiteral("54321"), QStringLiteral("4567"));
        c.AgenciaDigito = QStringLiteral("1");
        c.ContaDigito = QStringLiteral("7");
    }
    // The title goes straight into the component's list and so into the next file. Its number is
    // filled to eleven digits, and the value 100 is written as 10000 cents.
    TZUDaTitulo& titulo(const char* nossoNumero = "1")
    {
        TZUDaTitulo& t = tituloPadrao(b.CriarTituloNaLista(), QStringLiteral("9"), QString::fromLatin1(nossoNumero), 100);
        return t;
    }
    TZUDaBancoRendimento& l() { return layout<TZUDaBancoRendimento>(); }
};

} // namespace

TEST(Rendimento, DigitoECodigoDeBarrasComoSisprime)
{
    // The three numbers cover the special results of modulo 11 with weights 2 to 7. Wallet 09 adds
    // 9 x 7 = 63, and the last digit counts double: 67 leaves 1 and gives P, 77 leaves 0 and gives
    // 0, 79 leaves 2 and gives 11 - 2 = 9.
    const std::pair<const char*, const char*> casos[] = {{"2", "P"}, {"7", "0"}, {"8", "9"}};
    for (const auto& [nossoNumero, digito] : casos) {
        Rendimento r;
        TZUDaTitulo& t = r.titulo(nossoNumero);
        EXPECT_EQ(r.l().CalcularDigitoVerificador(t), QLatin1String(digito)) << nossoNumero;
        EXPECT_EQ(digitoP(QStringLiteral("09") + t.NossoNumero), QLatin1String(digito));
        const QString barras = r.l().MontarCodigoBarras(t);
        // Agency 4, wallet 2, number 11, account 7 and a closing zero make the 25 free digits;
        // neither the check digit nor the agency and account digits are among them.
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("633"), t.Vencimento(), QStringLiteral("10000"),
                                         QStringLiteral("0101" "09") + t.NossoNumero + QStringLiteral("0054321" "0")));
        conferir(barras, r.l().MontarLinhaDigitavel(barras, t));
    }
}

// Each title has messages and therefore takes two records, which with header and trailer makes
// six. Unlike Pine's layout, no message line goes into the detail.
TEST(Rendimento, Remessa400)
{
    Rendimento r;
    TZUDaTitulo& um = r.titulo();
    um.MultaValorFixo = true;
    um.PercentualMulta = kiv::platform::Decimal::parse(u"5");
    // Ten days after the due date of 10 March, expected as 10 in columns 392 and 393.
    um.setDataProtesto(QDate(2025, 3, 20));
    um.Mensagem = QStringList{QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("tres")};
    TZUDaTitulo& dois = r.titulo("2");
    dois.setDataProtesto(dois.Vencimento());
    dois.EspecieDoc = QStringLiteral("OU");
    dois.Mensagem = QStringList{QStringLiteral("so uma")};

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 6);
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 400);
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, num(4567, 14)}, {47, txt("LOJA EXEMPLO", 30) + "633RENDIMENTO"},
                                    {95, "010325"}, {395, "000001"}}));
    // The number is not sent: columns 63 to 73 are zeros although the title has number 1. The fine
    // of 5 is written with four implied decimals, as 50000.
    mesmaLinha(l[1], registro(400, {{1, "102" "11222333000181" + num(4567, 14)}, {63, zeros(11)}, {90, "2" + num(50000, 13) + "01"},
                                    {108, "101" + txt("NF1", 9) + " 100325" + num(10000, 13) + "63300000" "01N010325" "0000" + zeros(13) + "000000"},
                                    {180, zeros(39) + "01" "00012345678909" + txt("JOSE DA SILVA", 40) + txt("RUA A 10", 40)},
                                    {315, txt("CENTRO", 12) + "19800000" + txt("ASSIS", 15) + "SP"}, {392, "10" "0000002"}}));
    mesmaLinha(l[2], registro(400, {{1, "20" + txt("UM", 80) + txt("DOIS", 80) + txt("TRES", 80)}, {395, "000003"}}));
    // Species OU is sent as 99, where the first title has 01.
    EXPECT_EQ(campo(l[3], 148, 2), QStringLiteral("99"));
    EXPECT_EQ(campo(l[3], 392, 9), QStringLiteral("00" "0000004")) << "a protest on the due date has no days";
    mesmaLinha(l[4], registro(400, {{1, "20" + txt("SO UMA", 80)}, {395, "000005"}}));
    mesmaLinha(l[5], registro(400, {{1, "9"}, {395, "000006"}}));
    EXPECT_EQ(r.remessa(), primeira) << "a second run gives the same file";
}

// A title that cannot be written must raise an error naming the problem and the document, not
// produce a damaged record.
TEST(Rendimento, RemessaRecusada)
{
    struct Caso {
        const char* o_que;
        void (*preparar)(TZUDaTitulo&);
        const char* mensagem;
    };
    // Message lines take 80 columns after a two-character prefix, so five would need 402 of the
    // 400. The protest term has two digits, too few for 120.
    const Caso casos[] = {
        {"a characteristic without code", [](TZUDaTitulo& t) { t.CaracTitulo = TZUDaCaracTitulo::tcCaucionada; }, "Característica do título"},
        {"five message lines", [](TZUDaTitulo& t) { t.Mensagem = QStringList(5, QStringLiteral("x")); }, "Mensagem com 5 linhas"},
        {"120 protest days", [](TZUDaTitulo& t) { t.setDataProtesto(t.Vencimento().addDays(120)); }, "Dias de protesto \"120\""},
    };
    for (const Caso& c : casos) {
        Rendimento r;
        c.preparar(r.titulo());
        const QString erro = mensagemDe([&] { (void)r.remessa(); });
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.mensagem)) && erro.contains(QStringLiteral("NF1"))) << c.o_que << ": " << erro.toStdString();
    }
}

// The three details cover a payment without a reason, a refusal with a known reason, and a payment
// with a reason that has no text of its own.
TEST(Rendimento, Retorno400)
{
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, num(4567, 14)}, {47, txt("LOJA EXEMPLO", 30) + "633"},
                                          {95, "050325"}, {109, "00012"}});
    const QString pago = registro(400, {{1, "102" "11222333000181"}, {38, txt("S-1", 25) + "000000001"}, {108, "106050325"},
                                        {117, txt("NF1", 10) + "100325" + num(10000, 13)}, {254, num(9820, 13)}, {296, "060325"},
                                        {378, "00000000"}});
    // The reason is a single eight-digit number here, not a row of two-digit pairs as in Pine's
    // file.
    const QString recusado = registro(400, {{1, "1"}, {63, "000000002"}, {108, "103"}, {378, "00000003"}});
    const QString outro = registro(400, {{1, "1"}, {63, "000000003"}, {108, "106"}, {378, "00000005"}});
    const QStringList linhas{header, pago, recusado, outro, registro(400, {{1, "9"}})};

    Rendimento r;
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 3);
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    // The file carries nine digits, and the title is expected with the number filled to eleven.
    EXPECT_EQ(t.NossoNumero, QStringLiteral("00000000001"));
    EXPECT_EQ(t.Carteira, QStringLiteral("01"));
    EXPECT_EQ(t.NumeroDocumento, QStringLiteral("NF1"));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"98.2"));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 6));
    EXPECT_TRUE(t.MotivoRejeicaoComando.isEmpty()) << "a zero reason adds none";
    const TZUDaTitulo& recusa = r.b.ListadeBoletos().Objects(1);
    // The reason is stored as it stands in the file, with its eight digits, while the description
    // shortens it to 03. The fallback text in the third record uses three digits instead, 005.
    EXPECT_EQ(recusa.MotivoRejeicaoComando, QStringList{QStringLiteral("00000003")});
    EXPECT_EQ(recusa.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("03-CEP inválido")});
    EXPECT_EQ(r.b.ListadeBoletos().Objects(2).DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("005 - Outros Motivos")});

    Rendimento codigo;
    codigo.b.Cedente().CodigoCedente = QStringLiteral("9");
    EXPECT_EQ(mensagemDe([&] { codigo.ler(linhas); }), QStringLiteral("Código da Empresa do arquivo inválido."));

    QStringList ruim = linhas;
    // Index 377 is column 378, the reason field of the third line. The replacement is also eight
    // characters long, so the record keeps its 400 columns and fails on the X alone.
    ruim[2].replace(377, 8, QStringLiteral("0000000X"));
    Rendimento x;
    x.titulo();
    const QString erro = mensagemDe([&] { x.ler(ruim); });
    EXPECT_TRUE(erro.contains(QStringLiteral("Linha 3"))) << erro.toStdString();
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 1) << "nothing is handed over";
}

// The expected texts are compared exactly, including the trailing blank in the one starting with
// 40. Code 44 maps to toRetornoOutrasOcorrencias, and a type without a text gives an empty string
// instead of an error.
TEST(Rendimento, Tabelas)
{
    Rendimento r;
    EXPECT_EQ(r.l().CodOcorrenciaToTipo(7), O::toRetornoLiquidadoParcialmente);
    EXPECT_EQ(r.l().TipoOcorrenciaToDescricao(O::toRetornoLiquidadoParcialmente), QString()) << "a code without text";
    EXPECT_EQ(r.l().TipoOcorrenciaToDescricao(O::toRetornoBaixaPorProtesto), QStringLiteral("40-Tarifa de Entrada (debitada na Liquidação) "));
    EXPECT_EQ(r.l().TipoOcorrenciaToCod(O::toRetornoChequeDevolvido), QStringLiteral("02"));
    EXPECT_EQ(r.l().CodOcorrenciaToTipo(44), O::toRetornoOutrasOcorrencias);
    EXPECT_EQ(r.l().CodOcorrenciaToTipoRemessa(47), O::toRemessaAlterarValorTitulo);
    EXPECT_EQ(r.l().CodOcorrenciaToTipoRemessa(19), O::toRemessaRegistrar);
    // The text for reason 38 comes without its number in front, whereas the fallback for 99 and
    // the text for 05 include theirs.
    EXPECT_EQ(r.l().CodMotivoRejeicaoToDescricao(O::toRetornoBaixadoFrancoPagamento, 38),
              QStringLiteral("Valor do abatimento não numérico ou maior que a soma do valor do título + permanência + multa"));
    EXPECT_EQ(r.l().CodMotivoRejeicaoToDescricao(O::toRetornoBaixadoFrancoPagamento, 99), QStringLiteral("99-Ocorrência desconhecida na remessa"));
    EXPECT_EQ(r.l().CodMotivoRejeicaoToDescricao(O::toRetornoLiquidadoEmCartorio, 5),
              QStringLiteral("05-Solicitação de baixa para título já baixado ou liquidado"));
}
