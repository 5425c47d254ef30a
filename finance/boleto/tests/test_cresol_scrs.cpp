/*
 * Checks a bank class that works under bank number 237: its digit, barcode, code tables and
 * 400-column files in both directions. The Cresol fixture sets the beneficiary and titulo adds a
 * title; the tests then either ask the bank class through l() or run the component's remessa,
 * linhas and ler. The 240 layout is refused for a remessa but still matters to the code tables,
 * which answer according to the layout chosen in the constructor.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/banks/TZUDaBancoCresolSCRS.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

struct Cresol : Componente {
    explicit Cresol(TZUDaLayoutRemessa layout = TZUDaLayoutRemessa::c400) : Componente(TZUDaTipoCobranca::cobBancoCresolSCRS, layout)
    {
        TZUDaCedente& c = b.Cedente();
        c.Nome = QStringLiteral("Loja Exemplo");
        // Agency and account are given short; the expected outputs carry 0101 and 0054321, so
        // zero-filling is tested along the way.
        c.setAgencia(QStringLiteral("101"));
        c.AgenciaDigito = QStringLiteral("1");
        c.setConta(QStringLiteral("54321"));
        c.ContaDigito = QStringLiteral("7");
        c.Convenio = QStringLiteral("998877");
        c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    }
    TZUDaTitulo& titulo(const char* nossoNumero = "1")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("9"));
        t.setNossoNumero(QString::fromLatin1(nossoNumero));
        tituloComum(t, 100, "123.456.789-09", QStringLiteral("Chapeco"), QStringLiteral("SC"), QStringLiteral("89800000"));
        t.EspecieDoc = QStringLiteral("DM");
        return t;
    }
    TZUDaBancoCresolSCRS& l() { return layout<TZUDaBancoCresolSCRS>(); }
};

} // namespace

TEST(CresolSCRS, DigitoCodigoDeBarrasECampos)
{
    // Wallet 09: number 2 leaves remainder 1, 7 remainder 0.
    const std::pair<const char*, const char*> casos[] = {{"1", "1"}, {"2", "P"}, {"7", "0"}};
    for (const auto& [nossoNumero, digito] : casos) {
        Cresol r;
        TZUDaTitulo& t = r.titulo(nossoNumero);
        EXPECT_EQ(r.l().CalcularDigitoVerificador(t), QLatin1String(digito)) << nossoNumero;
        // Holds because NossoNumero is already filled to eleven digits here. For number 1 the sum
        // is 63 + 2 = 65, remainder 10, digit 1; an unfilled 091 would give 27 + 2 = 29, remainder
        // 7 and digit 4.
        EXPECT_EQ(digitoP(QStringLiteral("09") + t.NossoNumero), QLatin1String(digito)) << "the rule agrees";
    }
    Cresol r;
    TZUDaTitulo& t = r.titulo();
    const QString barras = r.l().MontarCodigoBarras(t);
    // Agency, wallet, number, account and a closing 0 make up the 25-digit free field; the
    // number's check digit stays out of it.
    EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("237"), t.Vencimento(), QStringLiteral("10000"),
                                     QStringLiteral("0101") + QStringLiteral("09") + QStringLiteral("00000000001") + QStringLiteral("0054321")
                                         + QStringLiteral("0")));
    conferir(barras, r.l().MontarLinhaDigitavel(barras, t));
    EXPECT_EQ(r.l().MontarCampoNossoNumero(t), QStringLiteral("09/00000000001-1"));
    EXPECT_EQ(r.l().MontarCampoCodigoCedente(t), QStringLiteral("0101-1/0054321-7"));

    Cresol c240(TZUDaLayoutRemessa::c240);
    c240.titulo();
    EXPECT_TRUE(mensagemDe([&] { c240.remessa(); }).contains(QStringLiteral("CNAB 240 não implementado para esse Banco!")));
}

TEST(CresolSCRS, CodigosEMotivos)
{
    using O = TZUDaTipoOcorrencia;
    // The same number means different things by layout: 15 is a payment at the notary's office in
    // 400 columns and a write-off in 240, so the layout must be set before the tables are asked.
    Cresol c400;
    EXPECT_EQ(c400.l().CodOcorrenciaToTipo(15), O::toRetornoLiquidadoEmCartorio);
    Cresol c240(TZUDaLayoutRemessa::c240);
    EXPECT_EQ(c240.l().CodOcorrenciaToTipo(15), O::toRetornoBaixadoFrancoPagamento);
    EXPECT_EQ(c240.l().CodOcorrenciaToTipo(48), O::toRemessaTransferenciaCarteira);
    EXPECT_EQ(c240.l().TipoOcorrenciaToCod(O::toRetornoRecebimentoInstrucaoSustarProtesto), QStringLiteral("46"));
    EXPECT_EQ(c400.l().CodigoRemessa(O::toRemessaCancelarInstrucaoProtesto), QStringLiteral("11"));
    EXPECT_EQ(c400.l().CodOcorrenciaToTipoRemessa(20), O::toRemessaRegistrar);
    struct Motivo { O tipo; const char* codigo; const char* texto; };
    // Covers how a code is brought to two characters before the lookup: 8 is filled to 08, 123 is
    // cut to 12, and a letter such as A stays as it is. A code without a text of its own gets the
    // general wording of its occurrence type, as S2 and 05 do.
    const Motivo motivos[] = {
        {O::toRetornoRegistroRecusado, "B1", "B1-Autoriza recebimento parcial"},
        {O::toRetornoComandoRecusado, "8", "08-Nosso Número Inválido"},
        {O::toRetornoLiquidadoAposBaixaOuNaoRegistro, "37", "37-Liquidado por meio de Central de Atendimento (Telefone)"},
        {O::toRetornoRecebimentoInstrucaoProtestar, "A", "A-Aceito"},
        {O::toRetornoEntradaNegativacaoRejeitada, "S1", "S1 – Rejeitado pela empresa de negativação parceira."},
        {O::toRetornoEntradaNegativacaoRejeitada, "S2", "S2 - Motivos não identificados"},
        {O::toRetornoTituloEmSer, "05", "05 - Motivos não identificados"},
        {O::toRetornoBaixaRejeitada, "123", "12 - Outros Motivos"},
    };
    for (const Motivo& m : motivos)
        EXPECT_EQ(c400.l().CodMotivoRejeicaoToDescricao(m.tipo, QString::fromLatin1(m.codigo)), QString::fromUtf8(m.texto)) << m.codigo;
}

TEST(CresolSCRS, Remessa400)
{
    Cresol r;
    TZUDaTitulo& um = r.titulo();
    um.MultaValorFixo = true;
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    // The first message stays out of the message record; the second one fills it, upper-cased, in
    // 80 columns.
    um.Mensagem = QStringList{QStringLiteral("nao vai"), QStringLiteral("segunda")};
    // With a zero number the digit is written as 0 and not calculated: wallet 09 alone would leave
    // 63 mod 11 = 8 and give 3.
    TZUDaTitulo& dois = r.titulo("0");
    // Expected as six zeros in columns 174 to 179, not as 311299.
    dois.DataDesconto = QDate(1999, 12, 31);
    dois.Mensagem = QStringList{QStringLiteral("uma so")};
    r.b.Cedente().ResponEmissao = TZUDaResponEmissao::tbBancoEmite;

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    // Header, first title, its message record, second title and trailer. The second title has a
    // single message and so gets no message record, which is why it sits at index 3.
    ASSERT_EQ(l.size(), 5);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << "line " << i + 1;
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6));
    }
    // The company name is pushed to the right of its 30 columns here, with the blanks in front,
    // while names in the title records are filled from the left.
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, num(998877, 20) + QStringLiteral("LOJA EXEMPLO").rightJustified(30, QLatin1Char(' '))},
                                    {77, "237BRADESCO"}, {95, "010325"}, {111, "0000007"}, {395, "000001"}}));
    mesmaLinha(l[1], registro(400, {{1, "1"}, {21, "0009" "00101" "0054321" "7"}, {38, txt("S-1", 25)}, {66, "2" "0200" "00000000001" "1"},
                                    {93, "2"}, {106, "2"}, {109, "01" + txt("NF1", 10) + "100325" + num(10000, 13)}, {148, "02"},
                                    {151, "010325"}, {161, zeros(13) + "000000" + zeros(39) + "01" "00012345678909"},
                                    {235, txt("JOSE DA SILVA", 40) + txt("RUA A 10 CENTRO CHAPECO SC", 40)}, {327, "89800000"}, {395, "000002"}}));
    mesmaLinha(l[2], registro(400, {{1, "2" + txt("SEGUNDA", 80)}, {322, zeros(38)}, {367, "009" "00101" "0054321" "7" "00000000001" "1"}, {395, "000003"}}));
    EXPECT_EQ(campo(l[3], 71, 12), zeros(11) + QStringLiteral("0")) << "a number the bank gives";
    EXPECT_EQ(campo(l[3], 174, 6), QStringLiteral("000000"));
    mesmaLinha(l[4], registro(400, {{1, "9"}, {395, "000005"}}));
    EXPECT_EQ(r.remessa(), primeira) << "a second run gives the same file";
}

TEST(CresolSCRS, Retorno400)
{
    using O = TZUDaTipoOcorrencia;
    // Columns 109 and 380 supply the file number and the credit date checked after reading.
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, num(998877, 20) + txt("LOJA EXEMPLO", 30)}, {77, "237"},
                                          {95, "050325"}, {109, "00012"}, {380, "060325"}});
    const QString pago = registro(400, {{1, "102"}, {4, "11222333000181"}, {22, "009" "00101" "0054321" "7"}, {38, txt("S-1", 25)},
                                        {71, "00000000001"}, {109, "06050325"}, {147, "100325" + num(10000, 13)}, {254, num(9820, 13)},
                                        {296, "060325"}, {319, "00"}});
    // For occurrence 19 the reason is a single letter in column 295; the pairs from column 319 on
    // are blank in this record.
    const QString protesto = registro(400, {{1, "1"}, {22, "009"}, {71, "00000000002"}, {109, "19"}, {295, "D"}});
    // Reasons are two-column pairs from column 319: A1, a blank pair, then 08.
    const QString recusado = registro(400, {{1, "1"}, {22, "009"}, {71, "00000000003"}, {109, "03"}, {319, "A1  08"}});
    const QStringList linhas{header, pago, protesto, recusado, registro(400, {{1, "9"}})};

    Cresol r;
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    EXPECT_EQ(r.b.DataCreditoLanc, QDate(2025, 3, 6));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 3);
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("00-Ocorrência aceita, liquidação normal")});
    EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"98.2"));
    EXPECT_EQ(r.b.ListadeBoletos().Objects(1).DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("D - Desprezado")});
    const TZUDaTitulo& recusa = r.b.ListadeBoletos().Objects(2);
    EXPECT_EQ(recusa.MotivoRejeicaoComando, (QStringList{QStringLiteral("A1"), QStringLiteral("08")})) << "letters are codes, blanks skipped";
    EXPECT_EQ(recusa.DescricaoMotivoRejeicaoComando.value(0), QStringLiteral("A1-Rejeição da alteração do número controle do participante"));

    Cresol convenio;
    // The header carries 998877, so a beneficiary registered under another code must not accept
    // the file.
    convenio.b.Cedente().Convenio = QStringLiteral("1");
    EXPECT_TRUE(mensagemDe([&] { convenio.ler(linhas); }).contains(QStringLiteral("Código da Empresa do arquivo inválido")));
    QStringList ruim = linhas;
    // Index 152 is column 153, the start of the thirteen-digit amount. The title added below was
    // in the list before reading, so a count of 1 shows that the failed file neither added to the
    // list nor cleared it.
    ruim[1].replace(152, 13, QStringLiteral("00000000100X0"));
    Cresol x;
    x.titulo();
    EXPECT_TRUE(mensagemDe([&] { x.ler(ruim); }).contains(QStringLiteral("Linha 2")));
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 1);
}
