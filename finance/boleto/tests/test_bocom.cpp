/*
 * Checks the Bocom BBM layout, which prints and sends slips under Bradesco's number 237 but
 * expects its own 107 in the return header. The fixture adds titles to a component set up for the
 * 400 layout unless told otherwise, and the tests compare slip, remittance, return and code tables
 * with expected fields. A title takes one to three lines in the remittance, depending on its
 * messages, second discount and guarantor. Writing and reading in the 240 layout must both be
 * refused.
 */
#include "ComponenteTeste.h"
#include "TituloTeste.h"

#include "finance/boleto/banks/TZUDaBancoBocomBBM.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

using O = TZUDaTipoOcorrencia;

// The layout is fixed at construction; only the test for the refused 240 format passes another
// one.
struct Bocom : Componente {
    explicit Bocom(TZUDaLayoutRemessa layout = TZUDaLayoutRemessa::c400) : Componente(TZUDaTipoCobranca::cobBancoBocomBBM, layout)
    {
        TZUDaCedente& c = b.Cedente();
        cedentePadrao(c, QStringLiteral("1234"), QStringLiteral("12345"), QStringLiteral("4567890"));
        c.AgenciaDigito = QStringLiteral("5");
        c.ContaDigito = QStringLiteral("6");
    }
    TZUDaTitulo& titulo(const char* nossoNumero = "2")
    {
        TZUDaTitulo& t = tituloPadrao(b.CriarTituloNaLista(), QStringLiteral("9"), QString::fromLatin1(nossoNumero), 200);
        return t;
    }
    TZUDaBancoBocomBBM& l() { return layout<TZUDaBancoBocomBBM>(); }
};

} // namespace

TEST(Bocom, IdentidadeEBoletoDoBradesco)
{
    Bocom r;
    TZUDaTitulo& t = r.titulo();
    EXPECT_EQ(r.l().Numero, 237);
    EXPECT_EQ(r.l().NumeroCorrespondente, 107u);
    EXPECT_EQ(r.l().OrientacoesBanco,
              QStringList{QStringLiteral("Crédito cedido ao BANCO BOCOM BBM S/A. Pagamento somente por este boleto.")});
    // The digit runs over 09 and the eleven-digit number: 2 × 2 + 9 × 7 = 67, remainder 1 modulo
    // 11, which is written as P.
    EXPECT_EQ(r.l().MontarCampoNossoNumero(t), QStringLiteral("09/00000000002-P"));
    const QString barras = r.l().MontarCodigoBarras(t);
    // The free field is agency 1234, wallet 09, the number in eleven digits, account 0012345 and a
    // closing 0, 25 digits in all.
    EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("237"), t.Vencimento(), QStringLiteral("20000"),
                                     QStringLiteral("1234" "09" "00000000002" "0012345" "0")));
    conferir(barras, r.l().MontarLinhaDigitavel(barras, t));
}

TEST(Bocom, Remessa400)
{
    Bocom r;
    TZUDaTitulo& um = r.titulo();
    // Without an own number the document number NF1 takes its place in column 38. The second title
    // is the reverse case.
    um.SeuNumero.clear();
    um.MultaValorFixo = true;
    // As a fixed value this is 5.00, but the file holds a rate: 5.00 of 200.00 is 2.5 %, written
    // as 0250. The second title's 2 is already a rate and gives 0200.
    um.PercentualMulta = kiv::platform::Decimal::parse(u"5");
    um.Mensagem = QStringList{QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("três")};
    um.DataDesconto2 = QDate(2025, 3, 5);
    um.ValorDesconto2 = Decimal(3);
    TZUDaSacadoAvalista& a = um.Sacado.SacadoAvalista;
    a.NomeAvalista = QStringLiteral("Fundo Cessionario");
    a.CNPJCPF = QStringLiteral("11.444.777/0001-61");
    a.Logradouro = QStringLiteral("Rua B");
    a.Numero = QStringLiteral("2");
    a.Bairro = QStringLiteral("Vila");
    // Six digits only; the file fills them with zeros on the right to 19800100.
    a.CEP = QStringLiteral("19800-1");
    a.Cidade = QStringLiteral("Ourinhos");
    a.UF = QStringLiteral("SP");
    TZUDaTitulo& dois = r.titulo("3");
    dois.NumeroDocumento.clear();
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    dois.Mensagem = QStringList{QStringLiteral("so uma")};
    dois.ListaDadosNFe.Add().ChaveNFe = QStringLiteral("1").repeated(44);
    // A file date set on the component goes into the header as 280225.
    r.b.DataArquivo = QDate(2025, 2, 28);

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    // Header, three lines for the first title, one for the second and the trailer. A single
    // message does not call for a line of type 2, and without a guarantor there is no line of type
    // 7.
    ASSERT_EQ(l.size(), 6);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << "line " << i + 1 << " (an NF-e key has no room in the record)";
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6));
    }
    // The name in the header is the guarantor's, taken from the first title, and not the
    // beneficiary's.
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, num(4567890, 20) + txt("FUNDO CESSIONARIO", 30) + "237BRADESCO"},
                                    {95, "280225"}, {109, "MX0000007"}, {395, "000001"}}));
    EXPECT_EQ(campo(l[1], 1, 37), QStringLiteral("1") + zeros(20) + QStringLiteral("009" "01234" "0012345" "6"));
    EXPECT_EQ(campo(l[1], 38, 45), txt("NF1", 25) + QStringLiteral("237" "2" "0250" "00000000002" "P"));
    EXPECT_EQ(campo(l[1], 93, 18), QStringLiteral("2N") + brancos(14) + QStringLiteral("01"));
    EXPECT_EQ(campo(l[1], 335, 60), QStringLiteral("011444777000161") + brancos(2) + txt("FUNDO CESSIONARIO", 43));
    // Only the second and third messages are here, in upper case and without accents. The second
    // discount follows in column 322. Wallet, agency, account and number are repeated from column
    // 367, which ties the line to its title.
    mesmaLinha(l[2], registro(400, {{1, "2" + txt("DOIS", 80) + txt("TRES", 80)}, {322, "050325" + num(300, 13) + "000000" + zeros(13)},
                                    {367, "009" "01234" "0012345" "6" "00000000002" "P"}, {395, "000003"}}));
    mesmaLinha(l[3], registro(400, {{1, "7" + txt("RUA B 2 VILA", 45) + "19800100" + txt("OURINHOS", 20) + "SP"},
                                    {367, "009" "01234" "0012345" "6" "00000000002" "P"}, {395, "000004"}}));
    EXPECT_EQ(campo(l[4], 67, 4), QStringLiteral("0200"));
    EXPECT_EQ(campo(l[4], 111, 10), txt("S-1", 10)) << "no document number: the own number";
    mesmaLinha(l[5], registro(400, {{1, "9"}, {395, "000006"}}));
    EXPECT_EQ(r.remessa(), primeira) << "a second run gives the same file";

    Bocom seis;
    // Columns 2 to 321 of the type 2 line hold four messages of 80, and the first message is not
    // among them, so a sixth has no place and must be refused instead of dropped.
    seis.titulo().Mensagem = QStringList(6, QStringLiteral("x"));
    EXPECT_TRUE(mensagemDe([&] { (void)seis.remessa(); }).contains(QStringLiteral("Mensagem com 6 linhas")));
}

TEST(Bocom, Cnab240Recusado)
{
    Bocom r(TZUDaLayoutRemessa::c240);
    r.titulo();
    EXPECT_EQ(mensagemDe([&] { (void)r.remessa(); }), QStringLiteral("Não permitido para o layout deste banco."));
    const QStringList retorno{registro(240, {{1, "10700000"}, {143, "2"}}), registro(240, {{1, "10799999"}})};
    // Reading is refused with the same message as writing, before the existing title is touched.
    EXPECT_EQ(mensagemDe([&] { r.ler(retorno); }), QStringLiteral("Não permitido para o layout deste banco."));
    EXPECT_EQ(r.b.ListadeBoletos().Count(), 1) << "the titles stay";
}

TEST(Bocom, RetornoComONumeroDoBanco)
{
    const QString detalhe = registro(400, {{1, "102" "11222333000181"}, {22, "009"}, {26, "1234"}, {71, "00000000002P"}, {109, "32050325"},
                                           {153, num(20000, 13)}, {319, "07"}});
    // Bank 107 has to be accepted here although the layout's own Numero is 237.
    QStringList linhas{registro(400, {{1, "02RETORNO01COBRANCA"}, {27, num(4567890, 20)}, {77, "107"}}), detalhe, registro(400, {{1, "9"}})};
    Bocom r;
    r.b.LeCedenteRetorno = true;
    r.ler(linhas);
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 1);
    EXPECT_EQ(r.b.ListadeBoletos().Objects(0).OcorrenciaOriginal.Tipo, O::toRetornoInstrucaoRejeitada);

    // Index 76 is column 77. The number that the remittance itself uses must be refused in a
    // return.
    linhas[0].replace(76, 3, QStringLiteral("237"));
    Bocom b237;
    b237.b.LeCedenteRetorno = true;
    EXPECT_TRUE(mensagemDe([&] { b237.ler(linhas); }).endsWith(QStringLiteral("não é um arquivo de retorno do BoComBBM")));
    // Writing after the failed read shows that nothing the reader set for its check stays in the
    // layout.
    b237.titulo();
    EXPECT_EQ(campo(b237.linhas()[0], 77, 11), QStringLiteral("237BRADESCO")) << "the layout is as it was";
}

TEST(Bocom, Tabelas)
{
    Bocom r;
    EXPECT_EQ(r.l().CodOcorrenciaToTipo(32), O::toRetornoInstrucaoRejeitada);
    // A code outside the table reads as another occurrence. In the other direction a type without
    // a code gives an empty string, both as code and as description.
    EXPECT_EQ(r.l().CodOcorrenciaToTipo(11), O::toRetornoOutrasOcorrencias);
    EXPECT_EQ(r.l().TipoOcorrenciaToCod(O::toRetornoTituloEmSer), QString());
    EXPECT_EQ(r.l().TipoOcorrenciaToDescricao(O::toRetornoTituloEmSer), QString());
    EXPECT_EQ(r.l().TipoOcorrenciaToDescricao(O::toRetornoInstrucaoRejeitada), QStringLiteral("32-Instrução Rejeitada"));
    EXPECT_EQ(r.l().TipoOcorrenciaToCodRemessa(O::toRemessaAlterarValorTitulo), QStringLiteral("20"));
    // A remittance type that is not in the table falls back to 01, unlike the return codes, which
    // come back empty.
    EXPECT_EQ(r.l().TipoOcorrenciaToCodRemessa(O::toRemessaNaoProtestar), QStringLiteral("01"));
    struct Caso { O tipo; const char* codigo; const char* texto; };
    // An unknown reason is printed as it came, so the letters AB stay AB. The texts for a refused
    // registration carry no number in front.
    const Caso casos[] = {
        {O::toRetornoBaixaRejeitada, "07", "07-Agencia/Conta/Digito invalidos"},
        {O::toRetornoComandoRecusado, "97", "97-Instrução não permitida título negativado"},
        {O::toRetornoRegistroConfirmado, "00", "00-Ocorrencia aceita"},
        {O::toRetornoRegistroRecusado, "09", "Nosso numero duplicado"},
        {O::toRetornoTituloEmSer, "AB", "AB - Outros Motivos"},
        {O::toRetornoLiquidado, "77", "77 - Outros Motivos"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(r.l().CodMotivoRejeicaoToDescricao(c.tipo, QLatin1String(c.codigo)), QString::fromUtf8(c.texto)) << c.codigo;
}
