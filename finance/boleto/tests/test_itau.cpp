/*
 * Checks the bank layout in TZUDaBancoItau by building titles for one fixed beneficiary and
 * comparing check digits, code tables, bar codes and file records with literal values. The Itau
 * fixture fills the beneficiary, adds titles to the component's list, and turns that list into a
 * remittance as raw bytes or as lines. The return test goes the other way: it composes 400-column
 * lines, feeds them through a buffer and inspects the titles that the reader creates. Titles must
 * be added and adjusted before a remittance is generated, because the records are derived from the
 * list as it stands then. Column positions are counted from 1, as in bank layouts.
 */
#include "ComponenteTeste.h"
#include "TituloTeste.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/banks/TZUDaBancoItau.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

// The values set here reappear as literals in the expected records, so changing one of them means
// changing those records too. Each test makes its own fixture, which keeps titles from leaking
// from one test into another.
struct Itau : Componente {
    explicit Itau(TZUDaLayoutRemessa layout = TZUDaLayoutRemessa::c400) : Componente(TZUDaTipoCobranca::cobItau, layout)
    {
        TZUDaCedente& c = b.Cedente();
        c.Nome = QStringLiteral("Loja Exemplo");
        // Agency and account are text, so leading zeros survive: 0057 is written as 0057 in the
        // 400 layout and widened to 00057 in the 240 one. The account digit is held apart from the
        // account.
        c.setAgencia(QStringLiteral("0057"));
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
        // The punctuation is dropped in the files, where this becomes 11222333000181.
        c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    }
    // Appends a title and returns a reference into the list, so each call makes the next
    // remittance longer. CarteiraDireta400 still uses its first reference after adding a second
    // title, so growing the list must not invalidate earlier references.
    TZUDaTitulo& titulo(const char* carteira = "109", const char* nossoNumero = "12345678")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.Carteira = QString::fromLatin1(carteira);
        t.NossoNumero = QString::fromLatin1(nossoNumero);
        tituloComum(t, 150, "123.456.789-09", QStringLiteral("Sao Paulo"), QStringLiteral("SP"), QStringLiteral("01010-000"));
        t.Sacado.Pessoa = TZUDaPessoa::pFisica;
        // Clearing comes after tituloComum, so nothing that call may have stored here survives.
        // With the field empty, the tests expect NF1 as the document text; CarteiraDireta400 sets
        // a value of its own instead.
        t.SeuNumero.clear();
        return t;
    }
    // The base class must be named in this and the next two methods: a method declared here hides
    // the base one of the same name, so an unqualified call with arguments would not compile.
    QByteArray remessa() { return Componente::remessa(3, QStringLiteral("itau.rem")); }
    QStringList linhas() { return Componente::linhas(3, QStringLiteral("itau.rem")); }
    TZUDaBancoItau& layout() { return Componente::layout<TZUDaBancoItau>(); }
};

} // namespace

TEST(Itau, DigitoCodigoDeBarrasECampos)
{
    // Worked with weights 2 and 1 from the right, adding the digits of each product:
    // 00571234510912345678 sums to 80, giving 0, while 12612345678 sums to 45, giving 5. Using the
    // wrong form for a wallet would therefore show up.
    struct Caso { const char* carteira; const char* digito; };
    // 109 counts agency and account (00571234510912345678); 126 only wallet and number.
    for (const Caso c : {Caso{"109", "0"}, Caso{"126", "5"}}) {
        Itau r;
        TZUDaTitulo& t = r.titulo(c.carteira);
        EXPECT_EQ(r.layout().CalcularDigitoVerificador(t), QString::fromLatin1(c.digito)) << c.carteira;
        EXPECT_EQ(r.layout().MontarCampoNossoNumero(t), QStringLiteral("%1/12345678-%2").arg(c.carteira, c.digito));
        // The 25 free digits are wallet (3), number (8), check digit (1), agency (4), account (5),
        // account digit (1) and three zeros. The account digit appears here although it takes no
        // part in the check digit.
        const QString livre = QString::fromLatin1(c.carteira) + QStringLiteral("12345678") + c.digito + QStringLiteral("0057123456000");
        const QString barras = r.layout().MontarCodigoBarras(t);
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("341"), t.Vencimento(), QStringLiteral("15000"), livre));
        conferir(barras, r.layout().MontarLinhaDigitavel(barras, t));
    }
    // The digit over the long form, by the rule itself: a sum that is a multiple of 10 gives 0.
    Itau r;
    // Agency, account and wallet contribute 42 to the sum. Number 00000001 adds 2, making 44, so
    // its digit is 6; 00000019 adds 9 and 1, making 52, so its digit is 8.
    for (const char* nn : {"00000001", "00000002", "00000019", "87654321"}) {
        TZUDaTitulo& t = r.titulo("109", nn);
        EXPECT_EQ(r.layout().CalcularDigitoVerificador(t),
                  QString::number(modulo10(QStringLiteral("005712345109") + QString::fromLatin1(nn))))
            << nn;
    }
    EXPECT_EQ(r.layout().MontarCampoCodigoCedente(r.titulo()), QStringLiteral("0057/12345-6"));
    // The code is trimmed and matched without regard to case. An unknown code yields an empty
    // text, not an error.
    EXPECT_EQ(TZUDaBancoItau::CodigoLiquidacao_Descricao(QStringLiteral(" bl ")), QStringLiteral("ITAÚ BANKLINE"));
    EXPECT_EQ(TZUDaBancoItau::CodigoLiquidacao_Descricao(QStringLiteral("B4")), QStringLiteral("OUTROS BANCOS – RECEBIMENTO EM CASA LOTÉRICA"));
    EXPECT_TRUE(TZUDaBancoItau::CodigoLiquidacao_Descricao(QStringLiteral("ZZ")).isEmpty());
}

TEST(Itau, EspeciesProtestoECodigos)
{
    const auto c240 = TZUDaLayoutRemessa::c240, c400 = TZUDaLayoutRemessa::c400;
    struct Especie { TZUDaLayoutRemessa layout; const char* especie; const char* codigo; };
    // The same species can have a code in one layout and fall back to 99 in the other: CT is 06
    // only in the 400 rows, CTR only in the 240 row. Outer blanks are ignored. Lower-case dm is
    // recognised in 240 but not in 400, so merging the two lookups would break a row.
    for (const Especie e : {Especie{c240, "dm", "01"}, Especie{c400, "dm", "99"}, Especie{c400, "CT", "06"}, Especie{c240, "CT", "99"},
                            Especie{c240, "CTR", "06"}, Especie{c400, "CTR", "99"}, Especie{c400, "PS", "17"}, Especie{c240, "BDP", "18"},
                            Especie{c240, " np ", "02"}, Especie{c400, "CT ", "06"}}) {
        Itau r(e.layout);
        TZUDaTitulo& t = r.titulo();
        t.EspecieDoc = QString::fromLatin1(e.especie);
        EXPECT_EQ(r.layout().DefineEspecieDoc(t), QString::fromLatin1(e.codigo)) << e.especie;
    }
    // The reverse lookup is no mirror image: code 0 gives the text 99, while code 99 gives DV.
    EXPECT_EQ(TZUDaBancoItau::CodEspecieDocToEspecie(0), QStringLiteral("99"));
    EXPECT_EQ(TZUDaBancoItau::CodEspecieDocToEspecie(99), QStringLiteral("DV"));
    EXPECT_EQ(TZUDaBancoItau::CodEspecieDocToEspecie(17), QStringLiteral("PS"));

    struct Protesto { int dias; TZUDaTipoDiasIntrucao tipo; const char* instrucao1; const char* codigo; const char* efetiva; };
    // Calendar days give 81 and working days 82. An empty, 0 or 00 first instruction counts as
    // unset, so the protest code takes effect; 05 is a real instruction and wins.
    // DefineInstrucaoProtestoBaixa still reports 81 in that row, since it looks at the protest and
    // not at Instrucao1. With zero days both results are empty.
    const Protesto protestos[] = {
        {5, TZUDaTipoDiasIntrucao::diCorridos, "", "81", "81"},
        {5, TZUDaTipoDiasIntrucao::diUteis, "0", "82", "82"},
        {5, TZUDaTipoDiasIntrucao::diCorridos, "00", "81", "81"},
        {5, TZUDaTipoDiasIntrucao::diCorridos, "05", "81", "05"},
        {0, TZUDaTipoDiasIntrucao::diCorridos, "", "", ""},
    };
    for (const Protesto& p : protestos) {
        Itau r;
        TZUDaTitulo& t = r.titulo();
        t.setTipoDiasProtesto(p.tipo);
        t.setDiasDeProtesto(p.dias);
        t.Instrucao1 = QString::fromLatin1(p.instrucao1);
        EXPECT_EQ(r.layout().DefineInstrucaoProtestoBaixa(t), QString::fromLatin1(p.codigo)) << p.instrucao1;
        EXPECT_EQ(r.layout().InstrucaoEfetiva(t), QString::fromLatin1(p.efetiva)) << p.instrucao1;
        EXPECT_EQ(t.Instrucao1, QString::fromLatin1(p.instrucao1)) << "the title is not changed";
    }
    // A protest on the due date itself is no protest.
    Itau mesmo;
    TZUDaTitulo& t = mesmo.titulo();
    t.setDataProtesto(t.Vencimento());
    EXPECT_TRUE(mesmo.layout().DefineInstrucaoProtestoBaixa(t).isEmpty());

    using O = TZUDaTipoOcorrencia;
    // Occurrence codes depend on the layout, so one component of each kind is needed to see the
    // same number mean two things.
    Itau r4(c400), r2(c240);
    EXPECT_EQ(r4.layout().CodOcorrenciaToTipo(74), O::toRetornoConfRecPedidoNegativacao);
    EXPECT_EQ(r2.layout().CodOcorrenciaToTipo(74), O::toRetornoInstrucaoNegativacaoExpressaRejeitada);
    // Converting back need not return the code that was read: in the 400 layout 74 maps to this
    // type, but the type maps to 02.
    EXPECT_EQ(r4.layout().TipoOcorrenciaToCod(O::toRetornoConfRecPedidoNegativacao), QStringLiteral("02"));
    EXPECT_EQ(r2.layout().CodOcorrenciaToTipo(94), O::toRetornoConfirmaRecebimentoInstrucaoNaoNegativar);
    // A code that only the other layout knows becomes the general type instead of failing.
    EXPECT_EQ(r4.layout().CodOcorrenciaToTipo(94), O::toRetornoOutrasOcorrencias);
    EXPECT_EQ(r4.layout().TipoOcorrenciaToDescricao(O::toRetornoLiquidadoParcialmente), QStringLiteral("07-Liquidação Parcial – Cobrança Inteligente"));
    EXPECT_EQ(r2.layout().TipoOcorrenciaToDescricao(O::toRetornoConfirmaRecebimentoInstrucaoNaoNegativar),
              QStringLiteral("94-Confirma Recebimento de Instrução de não Negativar"));
    EXPECT_EQ(r4.layout().TipoOcorrenciaToDescricao(O::toRetornoRegistroRecusado), QStringLiteral("03-Entrada Rejeitada"));
    // The same protest request is 01 in one layout and 09 in the other, so an outgoing code cannot
    // be chosen without knowing the layout.
    EXPECT_EQ(r2.layout().TipoOcorrenciaToCodRemessa(O::toRemessaProtestar), QStringLiteral("01"));
    EXPECT_EQ(r4.layout().TipoOcorrenciaToCodRemessa(O::toRemessaProtestar), QStringLiteral("09"));
    EXPECT_EQ(r4.layout().TipoOcorrenciaToCodRemessa(O::toRemessaHibrido), QStringLiteral("71"));
    EXPECT_EQ(r4.layout().CodOcorrenciaToTipoRemessa(37), O::toRemessaAlterarVencimentoSustarProtesto);

    struct Motivo { O tipo; int cod; const char* texto; };
    // The meaning of a reason depends on the occurrence type: 5 has a text for a rejected
    // write-off but none for a settled title. Unknown reasons show two digits, padded if short and
    // taken from the front if long: 5 gives 05 and 1999 gives 19. The row with 9999 alone could
    // not tell the front pair from the last.
    const Motivo motivos[] = {
        {O::toRetornoRegistroRecusado, 3, "AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"},
        {O::toRetornoInstrucaoRejeitada, 1, "INSTRUÇÃO/OCORRÊNCIA NÃO EXISTENTE"},
        {O::toRetornoBaixaRejeitada, 5, "SOLICITAÇÃO DE BAIXA PARA TÍTULO JÁ BAIXADO OU LIQUIDADO"},
        {O::toRetornoInstrucaoCancelada, 1156, "NÃO PROTESTAR"},
        {O::toRetornoAlegacaoDoSacado, 1339, "NÃO RECEBEU A MERCADORIA"},
        {O::toRetornoAlegacaoDoSacado, 9999, "99 - Outros Motivos"},
        {O::toRetornoAlegacaoDoSacado, 1999, "19 - Outros Motivos"},
        {O::toRetornoLiquidado, 5, "05 - Outros Motivos"},
    };
    // These texts hold accented letters, so they are decoded as UTF-8; fromLatin1, used for the
    // plain codes elsewhere, would turn each accented letter into two characters.
    for (const Motivo& m : motivos)
        EXPECT_EQ(r4.layout().CodMotivoRejeicaoToDescricao(m.tipo, m.cod), QString::fromUtf8(m.texto)) << m.cod;
}

// Each title exercises a different set of optional records: the first has none of its own, the
// second has a fine and an e-mail, and the third has a guarantor.
TEST(Itau, Remessa400)
{
    Itau r;
    r.titulo();
    TZUDaTitulo& dois = r.titulo("109", "00000002");
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    dois.DataMulta = QDate(2025, 3, 11);
    dois.Sacado.Email = QStringLiteral("jose@exemplo.com");
    dois.Mensagem = QStringList{QStringLiteral("  Nao receber "), QStringLiteral("apos o vencimento para pagamento em atraso")};
    dois.Instrucao2 = QStringLiteral("94");
    TZUDaTitulo& tres = r.titulo("109", "00000003");
    tres.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("987.654.321-00");
    tres.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista");
    // The key belongs to the beneficiary, so one assignment gives all three titles a type 3
    // record, even though they were created earlier.
    r.b.Cedente().PIX.Chave = QStringLiteral("loja@exemplo.com");

    // Kept from the first generation so that the last check can show that generating again gives
    // the same bytes, with no counters or title fields carried over.
    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    // Header; title 1: 1 and 3; title 2: 1, 2, 3 and 5; title 3: 1, 3 and 5; trailer.
    ASSERT_EQ(l.size(), 11);
    const char* tipos = "0131235135";
    // The loop leaves out the trailer, which is compared whole below. The sequence number runs
    // through optional records as well, so a missing or extra record shifts all those after it.
    for (int i = 0; i < l.size() - 1; ++i) {
        EXPECT_EQ(l[i].size(), 400) << "line " << i + 1;
        EXPECT_EQ(l[i].left(1), QString(QLatin1Char(tipos[i]))) << "line " << i + 1;
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6));
    }
    EXPECT_EQ(l[10], registro(400, {{1, "9"}, {395, "000011"}}));
    EXPECT_EQ(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, "0057"}, {31, "00"}, {33, "12345"}, {38, "6"},
                                   {47, txt("LOJA EXEMPLO", 30)}, {77, "341BANCO ITAU SA  010325"}, {395, "000001"}}));
    // The whole record is compared, so columns not listed must be blank. The amount is in cents
    // (150.00 is 0000000015000) and the payer's CPF is widened to 14 digits. Text is upper-cased,
    // and absent numeric fields hold zeros, not blanks.
    EXPECT_EQ(l[1], registro(400, {{1, "102"}, {4, "11222333000181"}, {18, "0057"}, {22, "00"}, {24, "12345"}, {29, "6"},
                                   {34, "0000"}, {63, "12345678"}, {71, zeros(13)}, {84, "109"}, {108, "I01"},
                                   {111, txt("NF1", 10)}, {121, "100325"}, {127, num(15000, 13)}, {140, "34100000"},
                                   {148, "01N010325"}, {157, "0000"}, {161, zeros(13)}, {174, "000000"}, {180, zeros(39)},
                                   {219, "01"}, {221, "00012345678909"}, {235, txt("JOSE DA SILVA", 30)},
                                   {275, txt("RUA A 10 ", 40)}, {315, txt("CENTRO", 12)}, {327, "01010000"},
                                   {335, txt("SAO PAULO", 15)}, {350, "SP"}, {352, brancos(34) + QStringLiteral("000000")},
                                   {392, "00"}, {395, "000002"}}));
    EXPECT_EQ(l[2], registro(400, {{1, "3"}, {2, "loja@exemplo.com"}, {395, "000003"}})) << "a PIX key keeps its case";
    // Instruction 94: the joined messages, 30 of them, then blanks.
    EXPECT_EQ(campo(l[3], 352, 40), txt("NAO RECEBER APOS O VENCIMENTO ", 40));
    // The fine is written as a percentage with two decimals, so 2 becomes 200. It is not the
    // amount of money, which would be 3.00 on a title of 150.00.
    EXPECT_EQ(l[4], registro(400, {{1, "22"}, {3, "11032025"}, {11, num(200, 13)}, {395, "000005"}}));
    // Unlike the PIX key, the e-mail is upper-cased. Without a guarantor the document after 01 is
    // all zeros.
    EXPECT_EQ(l[6], registro(400, {{1, "5"}, {2, "JOSE@EXEMPLO.COM"}, {122, "01"}, {124, zeros(14)}, {190, zeros(8)}, {395, "000007"}}));
    // A guarantor's CPF: its type and document in the detail.
    EXPECT_EQ(campo(l[7], 2, 16), QStringLiteral("03") + QStringLiteral("00098765432100"));
    EXPECT_EQ(campo(l[9], 122, 16), QStringLiteral("01") + QStringLiteral("00098765432100"));

    EXPECT_EQ(r.remessa(), primeira);
}

// Wallet 102 is written with record 61 in place of record 1. A record 62 follows only for a title
// with messages, so the second title adds a single line.
TEST(Itau, CarteiraDireta400)
{
    Itau r;
    TZUDaTitulo& t = r.titulo("102");
    t.SeuNumero = QStringLiteral("SEU-NUMERO-LONGO");
    t.LocalPagamento = QStringLiteral("Pagável em qualquer banco");
    t.Mensagem = QStringList{QStringLiteral("linha um"), QStringLiteral("linha dois")};
    r.titulo("102", "00000002");
    const QStringList l = r.linhas();
    // No empty line before the message record: header, 61, 62, 61, trailer.
    ASSERT_EQ(l.size(), 5);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << "line " << i + 1;
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6));
    }
    const QString digito = r.layout().CalcularDigitoVerificador(t);
    // These parts fill exactly 70 columns, so a wrong width in one would displace the rest. The
    // 16-character own number is cut to its first ten. The digit comes from the layout itself,
    // which means that this line checks its place and not its value.
    EXPECT_EQ(campo(l[1], 1, 70), QStringLiteral("61") + QStringLiteral("0057") + QStringLiteral("00") + QStringLiteral("12345") + QStringLiteral("6")
                                      + QStringLiteral("102") + QStringLiteral("12345678") + digito + QStringLiteral("0") + QStringLiteral("R$  ")
                                      + num(15000, 13) + QStringLiteral("SEU-NUMERO") + QStringLiteral("100325") + QStringLiteral("01N010325")
                                      + QStringLiteral("0"));
    EXPECT_EQ(campo(l[1], 237, 55), txt("PAGAVEL EM QUALQUER BANCO", 55));
    // The two messages start at columns 3 and 72, giving the first one 69 columns.
    EXPECT_EQ(l[2], registro(400, {{1, "62"}, {3, "LINHA UM"}, {72, "LINHA DOIS"}, {395, "000003"}}));
    EXPECT_EQ(l[3].left(2), QStringLiteral("61"));
}

TEST(Itau, Remessa240)
{
    Itau r(TZUDaLayoutRemessa::c240);
    r.titulo();
    TZUDaTitulo& dois = r.titulo("109", "00000002");
    dois.EspecieDoc = QStringLiteral("dm");
    // Five days before the due date of 10 March. The P segment must show 000 days for this, since
    // the field cannot carry a negative count.
    dois.DataBaixa = QDate(2025, 3, 5);
    dois.setValorDocumento(Decimal::parse(u"0.99"));
    TZUDaTitulo& multa = r.titulo("109", "00000003");
    multa.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    multa.DataMulta = QDate(2025, 3, 11);
    // This title has a fine too, but it is a write-off request, so it must produce only P and Q.
    TZUDaTitulo& baixa = r.titulo("109", "00000004");
    baixa.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    baixa.OcorrenciaOriginal.Tipo = TZUDaTipoOcorrencia::toRemessaBaixar;

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    // Headers, PQ, PQ, PQR, PQ, trailers.
    ASSERT_EQ(l.size(), 13);
    for (const QString& x : l)
        EXPECT_EQ(x.size(), 240);
    // Agency and account are padded to 5 and 12 digits, with single blanks between the parts.
    EXPECT_EQ(campo(l[0], 33, 40), brancos(20) + QStringLiteral("00057 000000012345 6"));
    EXPECT_EQ(campo(l[0], 164, 77), QStringLiteral("04000000") + brancos(54) + QStringLiteral("000") + brancos(12));
    EXPECT_EQ(campo(l[1], 14, 3), QStringLiteral("030"));
    // The numbering runs across the whole batch and does not restart with each title, so the R of
    // the third title is segment 7.
    const char* segmentos = "PQPQPQRPQ";
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(campo(l[2 + i], 1, 14), QStringLiteral("34100013") + num(i + 1, 5) + QLatin1Char(segmentos[i]));
    const QString digito = r.layout().CalcularDigitoVerificador(r.b.ListadeBoletos().Objects(0));
    // Columns 16 and 17 hold the movement, 01 for an entry, and the wallet closes the first 40
    // columns. Dates have a four-digit year here, unlike the detail record of the 400 layout.
    EXPECT_EQ(l[2], registro(240, {{1, "3410001300001P 0100057 000000012345 6109"}, {41, "12345678" + digito},
                                   {58, "00000"}, {63, txt("NF1", 10)}, {78, "10032025"}, {86, num(15000, 15)},
                                   {101, "000000"}, {107, "01N01032025"}, {118, "0" + zeros(8) + zeros(15)},
                                   {142, "0" + zeros(8) + zeros(15) + zeros(15) + zeros(15)}, {221, "3000000"},
                                   {227, zeros(13)}}));
    // The payer's name keeps its mixed case in this layout, and the CPF is widened to 15 digits
    // instead of 14.
    EXPECT_EQ(campo(l[3], 14, 50), QStringLiteral("Q 011") + num(12345678909LL, 15) + txt("Jose da Silva", 30));
    EXPECT_EQ(campo(l[4], 107, 2), QStringLiteral("01")) << "lower-case species in 240";
    EXPECT_EQ(campo(l[4], 224, 3), QStringLiteral("000")) << "a write-off before the due date";
    EXPECT_EQ(campo(l[8], 1, 17), QStringLiteral("3410001300007R 01"));
    EXPECT_EQ(campo(l[8], 66, 24), QStringLiteral("2") + QStringLiteral("11032025") + num(200, 15));
    EXPECT_EQ(campo(l[9], 16, 2), QStringLiteral("02")) << "a write-off gets no segment R";

    // The batch: 2 headers-and-trailer lines and 9 segments; four titles of 450.99.
    EXPECT_EQ(campo(l[11], 1, 46), QStringLiteral("34100015") + brancos(9) + num(11, 6) + num(4, 6) + num(45099, 17));
    // The file trailer counts all 13 lines, adding its own two to the 11 of the batch.
    EXPECT_EQ(campo(l[12], 18, 12), QStringLiteral("000001") + num(13, 6));
    EXPECT_EQ(r.remessa(), primeira);
}

TEST(Itau, Retorno400)
{
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, "0057"}, {31, "00"}, {33, "123456"},
                                          {47, txt("LOJA EXEMPLO", 30)}, {77, "341BANCO ITAU SA"}, {95, "050325"},
                                          {109, "00012"}, {114, "060325"}, {395, "000001"}});
    // Builds a detail with common fields, then lays the extra ones over it. The amount goes into
    // both columns 153 and 254.
    auto detalhe = [](const char* nn, const char* ocorrencia, const char* valor, std::initializer_list<std::pair<int, QString>> mais) {
        QString l = registro(400, {{1, "102"}, {4, "11222333000181"}, {18, "0057"}, {22, "00"}, {24, "123456"},
                                   {38, txt("S-1", 25)}, {83, "109"}, {86, QString::fromLatin1(nn)},
                                   {109, QString::fromLatin1(ocorrencia)}, {111, "050325"}, {117, txt("NF1", 10)},
                                   {147, "100325"}, {153, QString::fromLatin1(valor)}, {166, "341"}, {169, "0057"},
                                   {174, "01"}, {254, QString::fromLatin1(valor)}, {296, "060325"},
                                   {325, txt("JOSÉ DA SILVA", 30)}});
        // Positions count from 1 but QString indexes from 0, hence the subtraction. Replacing as
        // many characters as are inserted keeps the record at 400 columns.
        for (const auto& [pos, texto] : mais)
            l.replace(pos - 1, texto.size(), texto);
        return l;
    };
    const QStringList linhas{header,
                             detalhe("123456780", "06", "0000000015000", {{393, "BL"}}),
                             registro(400, {{1, "3"}, {2, "00020101021226830014br.gov.bcb.pix"}}),
                             detalhe("000000021", "03", "0000000010000", {{378, "0005"}}),
                             detalhe("000000030", "25", "0000000010000", {{302, "1339"}}),
                             registro(400, {{1, "9"}, {395, "000006"}})};
    auto ler = [](Itau& r, const QStringList& ls) {
        // QBuffer works on this array through a pointer, so the array must outlive it. Declared
        // first, it is destroyed last.
        QByteArray dados = arquivo(ls);
        QBuffer buf(&dados);
        buf.open(QIODevice::ReadOnly);
        r.b.LerRetorno(&buf);
    };

    Itau r;
    r.b.Cedente().Nome = QStringLiteral("Outro Nome");
    ler(r, linhas);
    EXPECT_EQ(r.b.Cedente().Nome, QStringLiteral("Outro Nome")) << "the beneficiary is ours unless LeCedenteRetorno";
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    EXPECT_EQ(r.b.DataCreditoLanc, QDate(2025, 3, 6));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 3);
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    // The nine characters in the file are the number and its check digit. By default the digit is
    // cut off, so 123456780 becomes 12345678.
    EXPECT_EQ(pago.NossoNumero, QStringLiteral("12345678"));
    EXPECT_EQ(pago.Carteira, QStringLiteral("109"));
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, TZUDaTipoOcorrencia::toRetornoLiquidado);
    EXPECT_EQ(pago.ValorRecebido, Decimal(150));
    EXPECT_EQ(pago.EspecieDoc, QStringLiteral("DM"));
    EXPECT_EQ(pago.CodigoLiquidacaoDescricao, QStringLiteral("ITAÚ BANKLINE"));
    EXPECT_EQ(pago.QrCode.emv, QStringLiteral("00020101021226830014br.gov.bcb.pix"));
    EXPECT_TRUE(pago.MotivoRejeicaoComando.isEmpty());
    // The name keeps the blanks that pad it to 30 characters; the reader does not trim it.
    EXPECT_EQ(pago.Sacado.NomeSacado, txt("JOSÉ DA SILVA", 30)) << "one byte of the code page is one letter";
    const TZUDaTitulo& recusado = r.b.ListadeBoletos().Objects(1);
    // The field 0005 is read as the pairs 00 and 05.
    EXPECT_EQ(recusado.MotivoRejeicaoComando, QStringList{QStringLiteral("05")}) << "00 is no reason";
    ASSERT_EQ(recusado.DescricaoMotivoRejeicaoComando.size(), 1);
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando[0], r.layout().CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia::toRetornoRegistroRecusado, 5));
    // The comparison above would also hold if both sides used the fallback text, so this proves
    // that reason 5 was found in the table.
    EXPECT_FALSE(recusado.DescricaoMotivoRejeicaoComando[0].contains(QStringLiteral("Outros Motivos")));
    const TZUDaTitulo& alegacao = r.b.ListadeBoletos().Objects(2);
    // For this occurrence the reason is one four-digit code, 1339, and is not split into pairs.
    EXPECT_EQ(alegacao.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("NÃO RECEBEU A MERCADORIA")});

    Itau completo;
    // With this flag the check digit stays, giving nine characters, one more than the layout's own
    // limit of 8.
    completo.b.LerNossoNumeroCompleto = true;
    ler(completo, linhas);
    EXPECT_EQ(completo.b.ListadeBoletos().Objects(0).NossoNumero, QStringLiteral("123456780"));
    EXPECT_EQ(completo.b.Banco().TamanhoMaximoNossoNum(), 8) << "the layout's size is not changed by reading";

    // An unreadable amount and a bad date: both lines named, nothing read.
    QStringList ruim = linhas;
    ruim[3].replace(152, 13, QStringLiteral("0000000X10000"));
    ruim[4].replace(146, 6, QStringLiteral("321325"));
    Itau x;
    // A title already in the list shows that a failed read neither adds titles nor removes
    // existing ones: the count must stay at 1.
    x.titulo();
    const QString m = mensagemDe([&] { ler(x, ruim); });
    // Both lines must be named in one message, so reading has to collect errors instead of
    // stopping at the first.
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 4"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 5"))) << m.toStdString();
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 1);

    Itau outro;
    outro.b.NomeArqRetorno = QStringLiteral("x.ret");
    QStringList h = linhas;
    // Columns 77 to 79 of the header hold the bank code, and anything but 341 here must stop the
    // read. The lines go straight to the layout's own reader, and the message names the file from
    // NomeArqRetorno.
    h[0].replace(76, 3, QStringLiteral("237"));
    EXPECT_EQ(mensagemDe([&] { outro.layout().LerRetorno400(h); }), QStringLiteral("x.ret não é um arquivo de retorno do BANCO ITAU SA"));
}
