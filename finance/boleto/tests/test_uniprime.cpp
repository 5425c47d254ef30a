/*
 * Checks one bank's boleto rules from the outside: the fields and barcode built for a title, the
 * translation of occurrence and reason codes, and the columns of remittance and return files. The
 * fixture sets up a component for a chosen layout with a filled beneficiary; tests then add titles
 * to its list and write a file, or feed it hand-built lines and inspect the list afterwards.
 * Expected records are assembled from pieces placed at 1-based columns. The component keeps its
 * list and beneficiary between calls, so cases that need a fresh state build another fixture.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/banks/TZUDaBancoUniprime.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

struct Uniprime : Componente {
    explicit Uniprime(TZUDaLayoutRemessa layout = TZUDaLayoutRemessa::c400) : Componente(TZUDaTipoCobranca::cobUniprime, layout)
    {
        TZUDaCedente& c = b.Cedente();
        // These values are shorter than the fields they land in, so the expectations also cover
        // zero padding: agency 101 becomes 0101 in the barcode but 00101 in the remittance, and
        // account 54321 becomes 0054321 in both.
        cedentePadrao(c, QStringLiteral("101"), QStringLiteral("54321"), QStringLiteral("4567"));
        c.AgenciaDigito = QStringLiteral("1");
        c.ContaDigito = QStringLiteral("7");
    }
    // Appends a title to the component's list and returns a reference to that entry, so later
    // changes through it reach the file. Titles are written in the order of these calls.
    TZUDaTitulo& titulo(const char* nossoNumero = "1")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("9"));
        t.setNossoNumero(QString::fromLatin1(nossoNumero));
        // The amount 150 shows up as 15000 in the barcode and the files, because values are
        // carried in cents. The CPF loses its punctuation and is padded to fourteen digits,
        // 00012345678909.
        tituloComum(t, 150, "123.456.789-09", QStringLiteral("Assis"), QStringLiteral("SP"), QStringLiteral("19800000"));
        t.EspecieDoc = QStringLiteral("DM");
        return t;
    }
    TZUDaBancoUniprime& l() { return layout<TZUDaBancoUniprime>(); }
};

} // namespace

TEST(Uniprime, DigitoCodigoDeBarrasECampos)
{
    // The four numbers cover the distinct outcomes of a modulus 11 digit with weights 2 to 7 from
    // the right. Wallet 09 adds 9 x 7 = 63: number 2 gives 67, remainder 1, written as P; number 7
    // gives 77, remainder 0, written as 0; numbers 1 and 8 leave 10 and 2, so 11 minus the
    // remainder gives 1 and 9.
    const std::pair<const char*, const char*> casos[] = {{"1", "1"}, {"2", "P"}, {"7", "0"}, {"8", "9"}};
    for (const auto& [nossoNumero, digito] : casos) {
        Uniprime r;
        TZUDaTitulo& t = r.titulo(nossoNumero);
        EXPECT_EQ(r.l().CalcularDigitoVerificador(t), QLatin1String(digito)) << nossoNumero;
        // This holds when NossoNumero already has its eleven digits, since leading zeros shift the
        // weight that falls on the wallet's 9.
        EXPECT_EQ(digitoP(QStringLiteral("09") + t.NossoNumero), QLatin1String(digito)) << "the rule agrees";
        EXPECT_EQ(r.l().MontarCampoNossoNumero(t), QStringLiteral("09/") + t.NossoNumero + QLatin1Char('-') + QLatin1String(digito));
    }
    Uniprime r;
    TZUDaTitulo& t = r.titulo();
    const QString barras = r.l().MontarCodigoBarras(t);
    // The bank's part of the barcode has 25 digits: agency 4, wallet 2, number 11, account 7 and a
    // closing zero. The check digits of agency and account are left out here, but appear in the
    // beneficiary field below.
    EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("099"), t.Vencimento(), QStringLiteral("15000"),
                                     QStringLiteral("0101") + QStringLiteral("09") + QStringLiteral("00000000001") + QStringLiteral("0054321")
                                         + QStringLiteral("0")));
    conferir(barras, r.l().MontarLinhaDigitavel(barras, t));
    EXPECT_EQ(r.l().MontarCampoCodigoCedente(t), QStringLiteral("0101-1/0054321-7"));
}

TEST(Uniprime, CodigosPorLayoutEMotivos)
{
    using O = TZUDaTipoOcorrencia;
    // The same numeric code means different things in the two layouts, so both are built side by
    // side. Code 15 is a payment at a registry office in the 400 layout and a write-off in the 240
    // one.
    Uniprime c400;
    EXPECT_EQ(c400.l().CodOcorrenciaToTipo(15), O::toRetornoLiquidadoEmCartorio);
    EXPECT_EQ(c400.l().CodOcorrenciaToTipo(10), O::toRetornoBaixadoInstAgencia);
    EXPECT_EQ(c400.l().TipoOcorrenciaToCod(O::toRetornoRecebimentoInstrucaoSustarProtesto), QStringLiteral("20"));
    Uniprime c240(TZUDaLayoutRemessa::c240);
    EXPECT_EQ(c240.l().CodOcorrenciaToTipo(15), O::toRetornoBaixadoFrancoPagamento);
    EXPECT_EQ(c240.l().CodOcorrenciaToTipo(10), O::toRetornoOutrasOcorrencias);
    EXPECT_EQ(c240.l().TipoOcorrenciaToCod(O::toRetornoRecebimentoInstrucaoSustarProtesto), QStringLiteral("46"));
    EXPECT_EQ(c240.l().TipoOcorrenciaToDescricao(O::toRetornoRecebimentoInstrucaoSustarProtesto),
              QStringLiteral("46-Instrução para Cancelar Protesto Confirmada"));
    EXPECT_EQ(c240.l().TipoOcorrenciaToDescricao(O::toRetornoLiquidado), QStringLiteral("06-Liquidação Normal"));
    // The remittance lookups are not inverses of each other. Code 20 reads as a plain registration
    // although changing the title value is sent as 20, and 68 reads as a credit split adjustment
    // that is sent as 01.
    EXPECT_EQ(c400.l().CodOcorrenciaToTipoRemessa(20), O::toRemessaRegistrar);
    EXPECT_EQ(c400.l().CodigoRemessa(O::toRemessaAlterarValorTitulo), QStringLiteral("20"));
    EXPECT_EQ(c400.l().CodOcorrenciaToTipoRemessa(68), O::toRemessaAcertarRateioCredito);
    EXPECT_EQ(c400.l().CodigoRemessa(O::toRemessaAcertarRateioCredito), QStringLiteral("01"));
    struct Motivo { O tipo; int codigo; const char* texto; };
    // A reason is looked up by occurrence type and number together. Known reasons join number and
    // text with a bare hyphen; the fallback for an unlisted one, such as 7 here, puts spaces
    // around it.
    const Motivo motivos[] = {
        {O::toRetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Uniprime"},
        {O::toRetornoDebitoTarifas, 13, "13-Tarifa titulo pago no Uniprime"},
        {O::toRetornoComandoRecusado, 28, "28-Código de desconto inválido"},
        {O::toRetornoBaixaRejeitada, 42, "42-Codigo para baixa/devolucao invalido"},
        {O::toRetornoLiquidado, 0, "00-Titulo pago com dinheiro"},
        {O::toRetornoBaixadoInstAgencia, 20, "20-Titulo baixado e transferido para desconto"},
        {O::toRetornoTituloEmSer, 7, "07 - Outros Motivos"},
    };
    for (const Motivo& m : motivos)
        EXPECT_EQ(c400.l().CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.texto)) << m.codigo;
}

TEST(Uniprime, Remessa400)
{
    Uniprime r;
    TZUDaTitulo& um = r.titulo();
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2.5");
    // The first message goes into the detail record and the remaining two into a record of type 2
    // that follows it. The second title has a single message and so gets no such record.
    um.Mensagem = QStringList{QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("tres")};
    TZUDaTitulo& dois = r.titulo("2");
    // The title is due on 10 March 2025, so this date lies ten days later and the instruction
    // field becomes 0610: code 06, then the days.
    dois.setDataProtesto(QDate(2025, 3, 20));
    dois.CarteiraEnvio = TZUDaCarteiraEnvio::tceBanco;
    dois.Mensagem = QStringList{QStringLiteral("so uma")};
    TZUDaTitulo& tres = r.titulo("0");
    tres.OcorrenciaOriginal.Tipo = TZUDaTipoOcorrencia::toRemessaOutrasOcorrencias;
    r.b.Cedente().ResponEmissao = TZUDaResponEmissao::tbBancoEmite;

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    // Six lines are the header, the first title with its message record, two more details and the
    // trailer. The assertion stops the test here on a mismatch, since the indexes below rely on
    // it.
    ASSERT_EQ(l.size(), 6);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << "line " << i + 1;
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6));
    }
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, num(4567, 20) + txt("LOJA EXEMPLO", 30)}, {77, "099UNIPRIME"},
                                    {95, "010325"}, {109, "MX0000007"}, {395, "000001"}}));
    // The fine of 2.5 percent is written as flag 2 and 0250, with two implied decimals. The number
    // and its check digit follow directly, ending at column 82.
    mesmaLinha(l[1], registro(400, {{21, "0009" "00101" "0054321" "7"}, {1, "1"}, {38, txt("S-1", 25) + "000" "2" "0250" "00000000001" "1"},
                                    {83, zeros(10) + "2"}, {106, "2"}, {109, "01" + txt("NF1", 10) + "100325" + num(15000, 13) + zeros(8) + "01N010325" "0000"},
                                    {161, zeros(13) + "000000" + zeros(39) + "01" "00012345678909"},
                                    {235, txt("JOSE DA SILVA", 40) + txt("RUA A 10 CENTRO ASSIS SP", 40)}, {327, "19800000" + txt("UM", 60)},
                                    {395, "000002"}}));
    mesmaLinha(l[2], registro(400, {{1, "2" + txt("DOIS", 80) + txt("TRES", 80)}, {367, "009" "00101" "0054321" "7" "00000000001" "1"}, {395, "000003"}}));
    EXPECT_EQ(campo(l[3], 93, 1), QStringLiteral("1"));
    EXPECT_EQ(campo(l[3], 157, 4), QStringLiteral("0610"));
    EXPECT_EQ(campo(l[4], 71, 12), zeros(11) + QStringLiteral("0")) << "a number the bank gives";
    EXPECT_EQ(campo(l[4], 157, 4), QStringLiteral("9999"));
    mesmaLinha(l[5], registro(400, {{1, "9"}, {395, "000006"}}));
    // Writing must leave the titles and the beneficiary unchanged in whatever affects the output,
    // or this comparison fails.
    EXPECT_EQ(r.remessa(), primeira) << "a second run gives the same file";
}

TEST(Uniprime, Retorno400)
{
    using O = TZUDaTipoOcorrencia;
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, num(4567, 20) + txt("LOJA EXEMPLO", 30)}, {77, "099"},
                                          {95, "050325"}, {109, "00012"}, {380, "060325"}});
    const QString pago = registro(400, {{1, "102"}, {4, "11222333000181"}, {22, "009"}, {26, "0101" "0054321" "7"}, {38, txt("S-1", 25)},
                                        {71, "00000000001"}, {109, "06050325"}, {147, "100325" + num(15000, 13)}, {254, num(14820, 13)},
                                        {296, "060325"}, {319, "00"}});
    // The answer to a protest instruction is a letter in column 295, not a numeric reason at 319
    // as in the other details.
    const QString protesto = registro(400, {{1, "1"}, {22, "009"}, {71, "00000000002"}, {109, "19"}, {295, "A"}});
    const QString recusado = registro(400, {{1, "1"}, {22, "009"}, {71, "00000000003"}, {109, "03"}, {319, "00"}});
    const QString branco = registro(400, {{1, "1"}, {22, "009"}, {71, "00000000004"}, {109, "03"}});
    const QStringList linhas{header, pago, protesto, recusado, branco, registro(400, {{1, "9"}})};

    Uniprime r;
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    // This date comes from column 380 of the header; the day the title itself was credited is at
    // 296 of the detail.
    EXPECT_EQ(r.b.DataCreditoLanc, QDate(2025, 3, 6));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 4);
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.Carteira, QStringLiteral("09"));
    EXPECT_EQ(t.NossoNumero, QStringLiteral("00000000001"));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("00-Titulo pago com dinheiro")});
    EXPECT_EQ(r.b.ListadeBoletos().Objects(1).DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("A - Aceito")});
    EXPECT_EQ(r.b.ListadeBoletos().Objects(2).DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("Sem Motivo")});
    EXPECT_EQ(r.b.ListadeBoletos().Objects(3).MotivoRejeicaoComando, QStringList{QStringLiteral("00")}) << "a blank reason reads as 00";

    Uniprime codigo;
    // The header carries beneficiary code 4567, so a component set up with 9 must refuse the file.
    codigo.b.Cedente().CodigoCedente = QStringLiteral("9");
    EXPECT_TRUE(mensagemDe([&] { codigo.ler(linhas); }).contains(QStringLiteral("Código da Empresa do arquivo inválido")));
    QStringList ruim = linhas;
    ruim[3].replace(320, 2, QStringLiteral("X1"));
    Uniprime x;
    x.titulo();
    EXPECT_TRUE(mensagemDe([&] { x.ler(ruim); }).contains(QStringLiteral("Linha 4")));
    // The title added beforehand is still the sole entry: details that were readable before the
    // broken line must not stay in the list.
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 1);
}

TEST(Uniprime, Retorno240)
{
    using O = TZUDaTipoOcorrencia;
    const QString header = registro(240, {{1, "09900000"}, {18, "211222333000181"}, {33, txt("CONV123", 20)}, {73, txt("LOJA EXEMPLO", 30)},
                                          {143, "205032025093015000012"}});
    // Reasons are read in pairs of characters from column 214. The blank pair between 01 and 02 is
    // skipped, which leaves two reasons.
    const QString t1 = registro(240, {{1, "0990001300001T 15"}, {38, "00000000001"}, {58, "9NF1"}, {74, "10032025" + num(15000, 15)},
                                      {106, txt("S-1", 25)}, {214, "01  02"}});
    const QString u1 = registro(240, {{1, "0990001300002U 15"}, {78, num(14820, 15)}, {138, "0503202506032025"}});
    const QStringList linhas{header, registro(240, {{1, "09900011"}}), t1, u1, registro(240, {{1, "09900015"}}), registro(240, {{1, "09999999"}})};
    Uniprime r(TZUDaLayoutRemessa::c240);
    r.ler(linhas);
    // The T and U records describe one title together: T brings the number, due date and reasons,
    // U the amount received and the credit date.
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 1);
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoBaixadoFrancoPagamento);
    EXPECT_EQ(t.NossoNumero, QStringLiteral("00000000001"));
    EXPECT_EQ(t.MotivoRejeicaoComando, (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
    EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"148.2"));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 6));
    EXPECT_EQ(r.b.Banco().TamanhoMaximoNossoNum(), 11) << "reading leaves the size as it was";

    Uniprime cnpj(TZUDaLayoutRemessa::c240);
    cnpj.b.Cedente().setCNPJCPF(QStringLiteral("11.444.777/0001-61"));
    EXPECT_EQ(mensagemDe([&] { cnpj.ler(linhas); }), QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    Uniprime cedente(TZUDaLayoutRemessa::c240);
    // With this flag the reader takes the beneficiary's data from the file header, here the
    // agreement code at column 33.
    cedente.b.LeCedenteRetorno = true;
    cedente.ler(linhas);
    EXPECT_EQ(cedente.b.Cedente().Convenio, QStringLiteral("CONV123"));
}
