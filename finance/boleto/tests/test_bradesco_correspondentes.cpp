/*
 * Checks banks that issue their boletos through Bradesco's layout, by comparing them with Bradesco
 * itself or with hand-built lines. The fixture takes the bank as an argument and fills the same
 * beneficiary and title, so that a difference in the result comes from the bank's own layout. What
 * they share is the check digit and the free field of the barcode; what changes is the bank
 * number, the name, the place of payment, some records and some reason texts. The last test checks
 * that the banks can be picked by name and that the number listed for them is one they carry.
 */
#include "ComponenteTeste.h"
#include "TituloTeste.h"

#include "finance/boleto/TZUDaBanco.h"
#include "finance/boleto/banks/TZUDaBancoAthena.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

using O = TZUDaTipoOcorrencia;

// The account has five digits here and the title is created with wallet 9 and number 2, so the
// layout has to do the padding: 0012345, 09 and 00000000002.
struct NoBradesco : Componente {
    explicit NoBradesco(TZUDaTipoCobranca tipo) : Componente(tipo)
    {
        TZUDaCedente& c = b.Cedente();
        cedentePadrao(c, QStringLiteral("1234"), QStringLiteral("12345"), QStringLiteral("4567890"));
        c.AgenciaDigito = QStringLiteral("5");
        c.ContaDigito = QStringLiteral("6");
    }
    // Five messages and a guarantor are more than one detail holds. Under Bradesco they call for
    // two extra records, which makes a bank that writes none stand out.
    TZUDaTitulo& titulo()
    {
        TZUDaTitulo& t = tituloPadrao(b.CriarTituloNaLista(), QStringLiteral("9"), QStringLiteral("2"), 150);
        t.Mensagem = QStringList{QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("tres"), QStringLiteral("quatro"),
                                 QStringLiteral("cinco")};
        t.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Maria Avalista");
        t.Sacado.SacadoAvalista.CEP = QStringLiteral("19800000");
        return t;
    }
    // Goes through the base class, so the calls reach whichever layout the bank type selected.
    TZUDaBancoClass& l() { return b.Banco().BancoClass(); }
};

} // namespace

TEST(BradescoCorrespondentes, IdentidadeCodigoDeBarrasELocal)
{
    struct Caso {
        TZUDaTipoCobranca tipo;
        int numero;
        const char* nome;
        const char* local;
    };
    const Caso casos[] = {
        {TZUDaTipoCobranca::cobBancoAthenaBradesco, 237, "BRADESCO", "Pagar preferencialmente nas agencias do BRADESCO"},
        {TZUDaTipoCobranca::cobBancoQITechSCD, 329, "QI SCD", "Pagável preferencialmente na QI SCD"},
        {TZUDaTipoCobranca::cobBancoUY3, 457, "UY3", "Pagar preferencialmente nas agencias do UY3"},
    };
    for (const Caso& c : casos) {
        NoBradesco r(c.tipo);
        TZUDaTitulo& t = r.titulo();
        EXPECT_EQ(r.l().Numero, c.numero);
        EXPECT_EQ(r.l().Nome, QLatin1String(c.nome));
        EXPECT_EQ(r.l().LocalPagamento(), QString::fromUtf8(c.local));
        // Wallet 09 and number 2 give 2 x 2 + 9 x 7 = 67, which leaves 1 by 11, hence P. The
        // issuer's number has no part in it.
        EXPECT_EQ(r.l().CalcularDigitoVerificador(t), QStringLiteral("P")) << "Bradesco's digit";
        const QString barras = r.l().MontarCodigoBarras(t);
        // Only the bank number in front differs among these cases; agency, wallet, number, account
        // and the closing 0 are laid out as for Bradesco.
        EXPECT_EQ(barras, codigoDeBarras(num(c.numero, 3), t.Vencimento(), QStringLiteral("15000"),
                                         QStringLiteral("1234" "09" "00000000002" "0012345" "0")));
        conferir(barras, r.l().MontarLinhaDigitavel(barras, t));
    }
    NoBradesco uy3(TZUDaTipoCobranca::cobBancoUY3);
    uy3.titulo();
    EXPECT_EQ(campo(uy3.linhas()[0], 77, 18), QStringLiteral("457UY3            "));
    // The return carries 237 where UY3 writes its own 457, and it must be refused before any
    // detail is considered.
    const QStringList retorno{registro(400, {{1, "02RETORNO01COBRANCA"}, {77, "237"}}), registro(400, {{1, "9"}})};
    EXPECT_EQ(mensagemDe([&] { uy3.ler(retorno); }), QStringLiteral("Arquivo de retorno de banco diferente do Cedente"));
}

TEST(BradescoCorrespondentes, AthenaCabecalhoEDetalheSemConta)
{
    NoBradesco athena(TZUDaTipoCobranca::cobBancoAthenaBradesco);
    athena.titulo();
    // A date unlike the remittance's: the header is still expected to show 010325, so this value
    // must not reach it.
    athena.b.DataArquivo = QDate(2024, 1, 2);
    NoBradesco bradesco(TZUDaTipoCobranca::cobBradesco);
    bradesco.titulo();
    bradesco.b.DataArquivo = QDate(2024, 1, 2);

    const QStringList l = athena.linhas();
    const QStringList doBradesco = bradesco.linhas();
    // Bradesco writes header, detail, message, guarantor and trailer for this same title; Athena
    // leaves out the third and fourth.
    ASSERT_EQ(l.size(), 3) << "no message or guarantor record, whatever the title holds";
    ASSERT_EQ(doBradesco.size(), 5);
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, num(4567890, 20) + txt("LOJA EXEMPLO", 30) + "000ATHENABANCO"},
                                    {95, "010325"}, {109, "MX0000007"}, {395, "000001"}}));
    QString esperado = doBradesco[1];
    // Index 20 is column 21, so this blanks columns 21 to 37 with zeros: wallet, agency, account
    // and its digit. The rest of the detail must equal Bradesco's, which is why the expected line
    // is taken from there and not typed out.
    esperado.replace(20, 17, zeros(17));
    mesmaLinha(l[1], esperado);
    // Guards the comparison above: had Bradesco written zeros there too, it would prove nothing.
    EXPECT_NE(campo(doBradesco[1], 22, 3), QStringLiteral("000")) << "Bradesco writes the wallet there";
    mesmaLinha(l[2], registro(400, {{1, "9"}, {395, "000003"}}));
}

TEST(BradescoCorrespondentes, MotivosDaQITech)
{
    NoBradesco qi(TZUDaTipoCobranca::cobBancoQITechSCD);
    NoBradesco bradesco(TZUDaTipoCobranca::cobBradesco);
    struct Caso { O tipo; const char* codigo; const char* texto; };
    const Caso casos[] = {
        {O::toRetornoComandoRecusado, "28", "28-Código de desconto via teleQI Tech inválido"},
        {O::toRetornoBaixaRejeitada, "42", "42-Código para baixa/devolução via teleQI Tech inválido"},
        {O::toRetornoDebitoTarifas, "13", "13-Tarifa título pago no QI Tech"},
        {O::toRetornoDebitoTarifas, "57", "57-Tarifa registro/pagamento QI Tech"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(qi.l().CodMotivoRejeicaoToDescricao(c.tipo, QLatin1String(c.codigo)), QString::fromUtf8(c.texto)) << c.codigo;
    // Compared with a live Bradesco layout and not with a literal, so the check follows that table
    // if its wording changes.
    EXPECT_EQ(qi.l().CodMotivoRejeicaoToDescricao(O::toRetornoTituloEmSer, QStringLiteral("07")),
              bradesco.l().CodMotivoRejeicaoToDescricao(O::toRetornoTituloEmSer, QStringLiteral("07")))
        << "a reason Bradesco does not list reads as Bradesco gives it";
}

TEST(BradescoCorrespondentes, BancosDesteGrupoSelecionaveis)
{
    // Each name picks its layout, and the number listed is the one its boletos carry or, for a bank issuing under
    // Bradesco's number, its own as the correspondent.
    const std::pair<const char*, TZUDaTipoCobranca> casos[] = {
        {"Athena", TZUDaTipoCobranca::cobBancoAthenaBradesco}, {"Bocom BBM", TZUDaTipoCobranca::cobBancoBocomBBM},
        {"Pine Bradesco", TZUDaTipoCobranca::cobBancoPineBradesco}, {"Pine", TZUDaTipoCobranca::cobBancoPine},
        {"QI SCD", TZUDaTipoCobranca::cobBancoQITechSCD}, {"Rendimento", TZUDaTipoCobranca::cobBancoRendimento},
        {"Sisprime", TZUDaTipoCobranca::cobBancoSisprime}, {"UY3", TZUDaTipoCobranca::cobBancoUY3},
    };
    for (const auto& [nome, tipo] : casos) {
        EXPECT_EQ(TipoCobrancaDoNome(QString::fromLatin1(nome)), tipo) << nome;
        for (const BancoSelecionavel& s : BancosSelecionaveis()) {
            // The list covers other banks as well; the entries of another type are passed over.
            if (s.tipo != tipo)
                continue;
            // A new boleto for each entry, so nothing set for the bank before can carry over into
            // the numbers.
            TZUDaBoleto b;
            b.Banco().setTipoCobranca(tipo);
            EXPECT_TRUE(int(b.Banco().Numero()) == s.numero || int(b.Banco().NumeroCorrespondente()) == s.numero) << nome;
        }
    }
}
