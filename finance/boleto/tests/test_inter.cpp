// Inter and the banks that share its tables: BS2 and Vortx.

#include "ComponenteTeste.h"
#include "TituloTeste.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/banks/TZUDaBancoBS2.h"
#include "finance/boleto/banks/TZUDaBancoInter.h"
#include "finance/boleto/banks/TZUDaBancoVortx.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;
using O = TZUDaTipoOcorrencia;

namespace {

// Common ground for the three banks: a component with a fixed clock, a known beneficiary and
// titles with known contents. Layout is the concrete bank class, so tests can call its members
// without a cast. linhas, ler and layout hide the Componente versions and call them by qualified
// name.
template <typename Layout>
struct Banco : Componente {
    explicit Banco(TZUDaTipoCobranca tipo) : Componente(tipo)
    {
        // Holds the day at 7 May 2025. Headers and file names carry this date (070525 or
        // 07052025), so the expected texts would fail on any other day without it.
        b.Relogio = [] { return QDateTime(QDate(2025, 5, 7), QTime(9, 30)); };
        TZUDaCedente& c = b.Cedente();
        cedentePadrao(c, QStringLiteral("0001"), QStringLiteral("98765"), QStringLiteral("1234567"));
        // Agency digit 9 and account digit 4 are distinct from their neighbours, so a swapped or
        // missing digit shows. Account 98765 with its digit appears below as 987654.
        c.AgenciaDigito = QStringLiteral("9");
        c.ContaDigito = QStringLiteral("4");
    }
    // Adds a title to the component and fills it. The returned reference points into the
    // component's list, so changes made through it reach the generated file. Note that the bank
    // number comes before the wallet here, while tituloDeEmpresa takes them the other way round.
    TZUDaTitulo& titulo(const char* nossoNumero, const char* carteira)
    {
        TZUDaTitulo& t = tituloDeEmpresa(b.CriarTituloNaLista(), QString::fromLatin1(carteira), QString::fromLatin1(nossoNumero));
        t.NumeroDocumento = QStringLiteral("123");
        t.CodigoMoraJuros = TZUDaCodigoJuros::cjValorDia;
        // The accents and the double space in the street are there on purpose. The name has to
        // come out as FERRO SAO JOAO, and the street shows which layouts collapse blanks: Inter
        // writes RUA A, while BS2 and Vortx keep both spaces.
        t.Sacado.NomeSacado = QStringLiteral("Ferro São João");
        t.Sacado.Logradouro = QStringLiteral("Rua  A");
        return t;
    }
    // Generates the remittance and checks what holds for these 400-column files whatever their
    // contents: the width of each line and the running number in columns 395 to 400, starting at
    // 1. Tests that call it needn't repeat those checks. The default number 15 is the one that
    // shows up as 0000015 in the Inter header.
    QStringList linhas(int numero = 15)
    {
        const QStringList ls = Componente::linhas(numero, QStringLiteral("x.rem"));
        for (int i = 0; i < ls.size(); ++i) {
            EXPECT_EQ(ls[i].size(), 400) << "line " << i + 1;
            EXPECT_EQ(campo(ls[i], 395, 6), num(i + 1, 6)) << "line " << i + 1;
        }
        return ls;
    }
    void ler(const QStringList& ls)
    {
        // The file name is set by hand because the lines come from memory.
        b.NomeArqRetorno = QStringLiteral("ret.txt");
        Componente::ler(ls);
    }
    Layout& layout() { return Componente::layout<Layout>(); }
};

struct Inter : Banco<TZUDaBancoInter> {
    Inter() : Banco(TZUDaTipoCobranca::cobBancoInter) {}
};
struct BS2 : Banco<TZUDaBancoBS2> {
    BS2() : Banco(TZUDaTipoCobranca::cobBS2) {}
};
struct Vortx : Banco<TZUDaBancoVortx> {
    // Replaces the agency 0001 from the shared constructor, so the Vortx texts can tell 0012 from
    // the 0034 that a return file carries.
    Vortx() : Banco(TZUDaTipoCobranca::cobBancoVortx) { b.Cedente().setAgencia(QStringLiteral("0012")); }
};

// The digit and remainder of the two modulo-11 rules, computed from the weights.
int restoPesos9a2(const QString& d)
{
    // Goes from the last digit to the first with weights 9 down to 2. For 00000054321 the sum is
    // 1x9 + 2x8 + 3x7 + 4x6 + 5x5 = 95, and 95 modulo 11 is 7.
    int soma = 0;
    int peso = 9;
    for (qsizetype i = d.size() - 1; i >= 0; --i) {
        soma += (d.at(i).unicode() - '0') * peso;
        // After weight 2 the cycle starts again at 9, which matters from the ninth digit on.
        peso = peso == 2 ? 9 : peso - 1;
    }
    return soma % 11;
}

} // namespace

TEST(Inter, DigitoCamposECodigoDeBarras)
{
    Inter r;
    TZUDaTitulo& t = r.titulo("54321", "109");
    // The digit covers agency, wallet and the ten-digit number joined together: 0001, 109 and
    // 0000054321. Doubling every other digit from the right and adding the digits of each product
    // gives 27, and 3 more reach the next ten.
    EXPECT_EQ(modulo10(QStringLiteral("00011090000054321")), 3);
    EXPECT_EQ(r.layout().CalcularDigitoVerificador(t), QStringLiteral("3"));
    EXPECT_EQ(r.layout().MontarCampoNossoNumero(t), QStringLiteral("00019/109/0000054321-3"));
    EXPECT_EQ(r.layout().MontarCampoCodigoCedente(t), QStringLiteral("00019/000098765"));
    QString barras = r.layout().MontarCodigoBarras(t);
    // The free field has to fill 25 places: agency and wallet take 7, the beneficiary code 7, the
    // title number 10 and its digit 1.
    EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("077"), t.Vencimento(), QStringLiteral("15025"),
                                     QStringLiteral("0001109") + QStringLiteral("1234567") + QStringLiteral("0000054321") + QStringLiteral("3")));
    conferir(barras, r.layout().MontarLinhaDigitavel(barras, t));

    // Wallet 112: eleven digits and no digit of its own; the size asked leaves the layout's.
    TZUDaTitulo& doze = r.titulo("12345678901", "112");
    barras = r.layout().MontarCodigoBarras(doze);
    // Skips the 19 places before the free field. Eleven digits take the room of ten plus a check
    // digit, so the field is still 25 long.
    EXPECT_EQ(barras.mid(19), QStringLiteral("0001112") + QStringLiteral("1234567") + QStringLiteral("12345678901"));
    conferir(barras, r.layout().MontarLinhaDigitavel(barras, doze));
    // The part after the hyphen is simply the eleventh digit of the number, not a computed one.
    EXPECT_EQ(r.layout().MontarCampoNossoNumero(doze), QStringLiteral("00019/112/1234567890-1"));
    EXPECT_EQ(r.layout().CalcularTamMaximoNossoNumero(QStringLiteral("109"), {}, {}), 10);
    EXPECT_EQ(r.layout().CalcularTamMaximoNossoNumero(QStringLiteral("112"), {}, {}), 11);
    EXPECT_EQ(r.layout().TamanhoMaximoNossoNum, 11);

    // A zero, an empty text and letters all count as no number at all and raise the same message.
    for (const char* sem : {"0", "", "ABC"}) {
        TZUDaTitulo& x = r.titulo(sem, "109");
        EXPECT_EQ(mensagemDe([&] { (void)r.layout().MontarCodigoBarras(x); }), QStringLiteral("Banco INTER Nosso Número não Informado")) << sem;
    }
    // Eleven digits are fine in wallet 112 but one too many for 109, so the number is refused
    // instead of being cut.
    TZUDaTitulo& longo = r.titulo("12345678901", "109");
    EXPECT_TRUE(mensagemDe([&] { (void)r.layout().MontarCodigoBarras(longo); }).startsWith(QStringLiteral("Nosso número")));
    EXPECT_EQ(r.layout().LocalPagamento(), QStringLiteral("Pagavel em qualquer banco até o vencimento."));
}

TEST(Inter, TabelasDeOcorrenciasEMotivos)
{
    Inter r;
    BS2 bs2;
    Vortx vortx;
    // The checks below rely on this order: 0 is Inter, 1 is BS2, 2 is Vortx. The pointers belong
    // to the three local components, which have to outlive the loops.
    TZUDaBancoClass* const layouts[] = {&r.layout(), &bs2.layout(), &vortx.layout()};
    struct Descricao {
        O tipo;
        const char* inter; // Inter and Vortx
        const char* bs2;
    };
    // An empty text and "Ocorrência desconhecida" are different answers, and callers can tell them
    // apart. BS2 departs from the other two on toRetornoBaixaSimples, which it leaves empty.
    const Descricao descricoes[] = {
        {O::toRetornoLiquidado, "06-Liquidação Normal", "06-Liquidação Normal"},
        {O::toRetornoLiquidadoParcialmente, "07-Baixa Simples", "07-Baixa Simples"},
        {O::toRetornoBaixaSimples, "07-Baixa Simples", ""},
        {O::toRetornoTarifaInstrucao, "", ""},
        // A kind the bank does not list is not described as a confirmed entry.
        {O::toTipoOcorrenciaNenhum, "Ocorrência desconhecida", "Ocorrência desconhecida"},
        {O::toRetornoBaixaManualConfirmada, "Ocorrência desconhecida", "Ocorrência desconhecida"},
    };
    for (const Descricao& d : descricoes) {
        EXPECT_EQ(layouts[0]->TipoOcorrenciaToDescricao(d.tipo), QString::fromUtf8(d.inter));
        EXPECT_EQ(layouts[2]->TipoOcorrenciaToDescricao(d.tipo), QString::fromUtf8(d.inter));
        EXPECT_EQ(layouts[1]->TipoOcorrenciaToDescricao(d.tipo), QString::fromUtf8(d.bs2));
    }
    struct Codigo {
        O tipo;
        const char* inter;
        const char* bs2;
    };
    // These are the codes for writing a kind out. They don't mirror the reading table below: in
    // BS2 toRetornoBaixaSimples gives 09, but reading 9 gives toRetornoBaixaManualConfirmada.
    for (const Codigo& c : {Codigo{O::toRetornoBaixaSimples, "07", "09"}, Codigo{O::toRetornoChequeDevolvido, "69", "69"},
                            Codigo{O::toRetornoTarifaMensalExclusaoNegativacaoExpressaPorLiquidacao, "93", "93"},
                            Codigo{O::toRetornoBaixaAutomatica, "02", "02"}}) {
        EXPECT_EQ(layouts[0]->TipoOcorrenciaToCod(c.tipo), QString::fromLatin1(c.inter));
        EXPECT_EQ(layouts[1]->TipoOcorrenciaToCod(c.tipo), QString::fromLatin1(c.bs2));
    }
    struct Retorno {
        int codigo;
        O inter;
        O bs2;
    };
    // Codes 7 and 9 swap roles between the banks: Inter and Vortx know 7 and not 9, BS2 knows 9
    // and not 7. A code missing from the table gives toTipoOcorrenciaNenhum instead of raising.
    for (const Retorno& c : {Retorno{7, O::toRetornoBaixaSimples, O::toTipoOcorrenciaNenhum},
                             Retorno{9, O::toTipoOcorrenciaNenhum, O::toRetornoBaixaManualConfirmada},
                             Retorno{10, O::toTipoOcorrenciaNenhum, O::toRetornoBaixaAutomatica},
                             Retorno{99, O::toTipoOcorrenciaNenhum, O::toRetornoInstrucaoRejeitada},
                             Retorno{3, O::toRetornoRegistroRecusado, O::toRetornoRegistroRecusado}}) {
        EXPECT_EQ(layouts[0]->CodOcorrenciaToTipo(c.codigo), c.inter) << c.codigo;
        EXPECT_EQ(layouts[2]->CodOcorrenciaToTipo(c.codigo), c.inter) << c.codigo;
        EXPECT_EQ(layouts[1]->CodOcorrenciaToTipo(c.codigo), c.bs2) << c.codigo;
    }
    for (TZUDaBancoClass* l : layouts) {
        EXPECT_EQ(l->CodOcorrenciaToTipoRemessa(47), O::toRemessaCedenteSolicitaDispensaJuros);
        // On the remittance side an unknown code falls back to plain registration, even a negative
        // one.
        EXPECT_EQ(l->CodOcorrenciaToTipoRemessa(-3), O::toRemessaRegistrar);
    }
    // The text depends on the pair of kind and code. A null vortx means that Vortx uses the same
    // wording as the other two.
    struct Motivo {
        O tipo;
        int codigo;
        const char* inter;
        const char* vortx;
    };
    // Code 1 means one thing under a confirmed registration and another under a rejected
    // instruction, so the kind can't be left out of the lookup. Codes with no text become "NN -
    // Outros Motivos", and a four-digit one shows its first two digits: 1834 gives 18. The two
    // wordings for code 42 differ just in the dash.
    const Motivo motivos[] = {
        {O::toRetornoRegistroConfirmado, 1, "CEP SEM ATENDIMENTO DE PROTESTO NO MOMENTO", nullptr},
        {O::toRetornoRegistroConfirmado, 2, "02 - Outros Motivos", nullptr},
        {O::toRetornoLiquidado, 5, "05 - Outros Motivos", nullptr},
        {O::toRetornoAlegacaoDoSacado, 1339, "NÃO RECEBEU A MERCADORIA", nullptr},
        {O::toRetornoAlegacaoDoSacado, 1834, "18 - Outros Motivos", nullptr},
        {O::toRetornoEntradaRejeitadaCarne, 3, "AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO", nullptr},
        {O::toRetornoAlteracaoDadosRejeitados, 11, "CEP INVÁLIDO", nullptr},
        {O::toRetornoChequeDevolvido, 44, "CHEQUE PRESCRITO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO", nullptr},
        {O::toRetornoCobrancaContratual, 16, "ABATIMENTO/ALTERAÇÃO DO VALOR DO TÍTULO OU SOLICITAÇÃO DE BAIXA BLOQUEADOS", nullptr},
        {O::toRetornoCobrancaContratual, 42, "CONFIRMA RECEBIMENTO DE INSTRUÇÃO – PENDENTE DE ANÁLISE",
         "CONFIRMA RECEBIMENTO DE INSTRUÇÃO - PENDENTE DE ANÁLISE"},
        {O::toRetornoInstrucaoCancelada, 2261, "DISPENSAR JUROS/COMISSÃO DE PERMANÊNCIA", nullptr},
        {O::toRetornoInstrucaoRejeitada, 1, "INSTRUÇÃO/OCORRÊNCIA NÃO EXISTENTE", nullptr},
        {O::toRetornoInstrucaoRejeitada, 3, "03 - Outros Motivos", nullptr},
    };
    for (const Motivo& m : motivos) {
        EXPECT_EQ(layouts[0]->CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.inter)) << m.codigo;
        EXPECT_EQ(layouts[1]->CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.inter)) << m.codigo;
        EXPECT_EQ(layouts[2]->CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.vortx ? m.vortx : m.inter)) << m.codigo;
    }
}

TEST(Inter, Remessa400)
{
    Inter r;
    TZUDaTitulo& um = r.titulo("54321", "109");
    // Thirty days after the due date of 10 June. The detail line carries the distance in days, 30,
    // and not the date.
    um.DataLimitePagto = QDate(2025, 7, 10);
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    um.DataMulta = QDate(2025, 6, 11);
    um.ValorMoraJuros = kiv::platform::Decimal::parse(u"1.5");
    um.DataMoraJuros = QDate(2025, 6, 11);
    um.Sacado.Email = QStringLiteral("maria@exemplo.com");
    um.Mensagem = QStringList{QStringLiteral("Primeira linha"), QStringLiteral("segunda")};
    TZUDaTitulo& dois = r.titulo("12345678901", "112");
    // Forty-five days after the due date, a distance that the file writes as 00.
    dois.DataLimitePagto = QDate(2025, 7, 25);
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"15.5");
    // The flag changes how the same 15.5 is written: as an amount, 1550 in the 13-digit field,
    // with the four-digit rate left at zero. The first title does the reverse, with zeros in the
    // amount and 0200 in the rate.
    dois.MultaValorFixo = true;
    dois.ValorMoraJuros = kiv::platform::Decimal::parse(u"2");
    dois.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaMensal;
    dois.ValorDesconto = Decimal(3);
    dois.DataDesconto = QDate(2025, 6, 1);
    dois.TipoDesconto = TZUDaTipoDesconto::tdPercentualSobreValorNominalDiaUtil;
    dois.Sacado.Pessoa = TZUDaPessoa::pFisica;
    dois.Sacado.CNPJCPF = QStringLiteral("123.456.789-09");
    // This title has a guarantor but no e-mail, and the first has an e-mail but no guarantor.
    // Either one is enough for an extra type 3 record after the title.
    TZUDaSacadoAvalista& a = dois.Sacado.SacadoAvalista;
    a.CNPJCPF = QStringLiteral("11.444.777/0001-61");
    a.Pessoa = TZUDaPessoa::pJuridica;
    a.NomeAvalista = QStringLiteral("Avalista Ltda");
    a.Logradouro = QStringLiteral("Av  B");
    a.Numero = QStringLiteral("5");
    a.Bairro = QStringLiteral("Sul");
    a.CEP = QStringLiteral("90000-000");
    a.Cidade = QStringLiteral("Porto");
    a.UF = QStringLiteral("RS");
    TZUDaTitulo& tres = r.titulo("54322", "109");
    tres.DataLimitePagto = QDate(2025, 6, 9);

    const QStringList l = r.linhas();
    // Header, two titles with an extra record each, a third title without one, and the trailer.
    ASSERT_EQ(l.size(), 7);
    EXPECT_EQ(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {47, txt("LOJA EXEMPLO", 30) + "077INTER"}, {95, "070525"},
                                   {111, "0000015"}, {395, "000001"}}));
    EXPECT_EQ(r.layout().NumeroRemessa(), 15);
    // Amounts are in cents and padded with zeros, so 150.25 is 15025 and the daily interest of 1.5
    // is 150. Bank number and check digit stand together at column 90. The two message lines are
    // joined with a space, and the address runs from street to state with single blanks.
    EXPECT_EQ(l[1], registro(400, {{1, "1"}, {21, "1090001" + num(987654, 10) + txt("S-1", 25)}, {66, "2" + zeros(13) + "0200110625"},
                                   {90, "00000543213"}, {109, "01" + txt("123", 10) + "100625" + num(15025, 13) + "30"},
                                   {148, "01N"}, {160, "1" + num(150, 13) + "0000" + "110625"}, {184, "0" + zeros(13) + "0000000000"},
                                   {208, zeros(13) + "02" + "22333444000155"}, {237, txt("FERRO SAO JOAO", 40)},
                                   {277, txt("RUA A 10 CENTRO CANOAS RS", 40)}, {317, "92000120"},
                                   {325, txt("PRIMEIRA LINHA SEGUNDA", 70)}, {395, "000002"}}))
        << l[1].toStdString();
    EXPECT_EQ(l[2], registro(400, {{1, "3" + txt("MARIA@EXEMPLO.COM", 50)}, {395, "000003"}}));
    // Wallet 112: the number the bank gives, zeros until then; the title keeps its own.
    EXPECT_EQ(campo(l[3], 66, 35), QStringLiteral("1") + num(1550, 13) + QStringLiteral("0000") + QStringLiteral("000000") + zeros(11));
    EXPECT_EQ(dois.NossoNumero, QStringLiteral("12345678901"));
    EXPECT_EQ(campo(l[3], 140, 2), QStringLiteral("00")) << "45 days";
    // A monthly rate is type 2: the amount field stays at zero and the rate 2 is written as 0200.
    // The first title, with a daily value, is type 1 and fills the amount instead.
    EXPECT_EQ(campo(l[3], 160, 18), QStringLiteral("2") + zeros(13) + QStringLiteral("0200"));
    EXPECT_EQ(campo(l[3], 184, 24), QStringLiteral("6") + num(300, 13) + QStringLiteral("0000") + QStringLiteral("010625"));
    // A natural person is 01, and the eleven digits of the CPF are padded to the fourteen of a
    // CNPJ.
    EXPECT_EQ(campo(l[3], 221, 16), QStringLiteral("01") + QStringLiteral("00012345678909"));
    EXPECT_EQ(l[4], registro(400, {{1, "3"}, {62, "0211444777000161" + QString(47, QLatin1Char(' ')) + "AVALISTA LTDA"},
                                   {138, txt("AV B 5", 60) + txt("SUL", 45) + "90000000" + txt("PORTO", 30) + "RS"}, {395, "000005"}}));
    EXPECT_EQ(campo(l[5], 140, 2), QStringLiteral("00")) << "a limit before the due date";
    // The trailer counts records, not titles: seven lines less header and trailer give 5, although
    // there are three titles.
    EXPECT_EQ(l[6], registro(400, {{1, "9000005"}, {395, "000007"}}));

    // Two titles, one with its own e-mail record.
    Inter dois2;
    dois2.titulo("54321", "109").Sacado.Email = QStringLiteral("a@b.c");
    dois2.titulo("54322", "109");
    const QStringList d = dois2.linhas();
    ASSERT_EQ(d.size(), 5);
    EXPECT_EQ(campo(d[4], 1, 7), QStringLiteral("9000003"));
    // Generating must leave nothing behind in the component or its titles, or a second run would
    // come out with other numbers.
    EXPECT_EQ(dois2.linhas(), d) << "a second run is the same file";

    // One name per remittance number, whatever name the component held.
    QTemporaryDir dir;
    Inter n;
    n.b.DirArqRemessa = dir.path();
    n.b.NomeArqRemessa = QStringLiteral("outro.rem");
    n.titulo("54321", "109");
    // The name is built from the remittance number, and the preset "outro.rem" is ignored.
    EXPECT_EQ(n.b.GerarRemessa(15), QDir(dir.path()).filePath(QStringLiteral("CI400_001_0000015.rem")));
    // With the same number the name is the same, and the file from the call above is still in the
    // directory, so the component raises.
    EXPECT_EQ(mensagemDe([&] { n.b.GerarRemessa(15); }),
              QStringLiteral("Todos os nomes de arquivo de remessa do dia já existem em %1").arg(dir.path()))
        << "a file already sent is not written over";

    Inter c240;
    // This layout is written in 400 columns, so asking for 240 raises.
    c240.b.LayoutRemessa = TZUDaLayoutRemessa::c240;
    c240.titulo("54321", "109");
    EXPECT_TRUE(mensagemDe([&] { c240.linhas(); }).contains(QStringLiteral("Não permitido para o layout deste banco.")));
}

TEST(Inter, Retorno400)
{
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {47, txt("LOJA DO ARQUIVO", 30)}, {77, "077INTER"},
                                          {95, "080525"}, {395, "000001"}});
    // Column 71 holds ten digits of the bank number plus its check digit, here 3. Column 87 packs
    // wallet 109, occurrence 06 and the occurrence date.
    const QString d1 = registro(400, {{1, "1"}, {24, "0002000123456"}, {38, txt("S-1", 25)}, {71, "00000543213"},
                                      {87, "10906080525"}, {98, txt("123", 10)}, {119, "100625" + num(15025, 13)},
                                      {160, num(14845, 13) + "090525"}, {182, txt("FERRO SA", 40)}, {227, "22333444000155"}});
    // Wallet 112 with a refusal, a due date of zeros and the reason spelled out in text at column
    // 241.
    const QString d2 = registro(400, {{1, "1"}, {71, "12345678901"}, {87, "11203080525"}, {119, "000000" + num(5000, 13)},
                                      {241, txt("CEP INVALIDO", 140)}});
    // Occurrence 31 isn't in the table, so this title shows how an unknown code is kept.
    const QString d3 = registro(400, {{1, "1"}, {71, "0000054322"}, {87, "10931080525"}, {125, num(100, 13)}});
    const QStringList linhas{header, d1, d2, d3, registro(400, {{1, "9"}})};

    Inter r;
    r.ler(linhas);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 5, 8));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 3);
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    // Eleven characters are in the file, and for wallet 109 the last one is the check digit, which
    // is dropped.
    EXPECT_EQ(pago.NossoNumero, QStringLiteral("0000054321"));
    EXPECT_EQ(pago.Carteira, QStringLiteral("109"));
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    // The raw code is kept when the table has no kind for it, as with 31 in the third title. Here
    // the kind is known and the field stays empty.
    EXPECT_TRUE(pago.OcorrenciaOriginal.CodigoLido.isEmpty());
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 5, 8));
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 6, 10));
    EXPECT_EQ(pago.ValorDocumento(), Decimal::parse(u"150.25"));
    EXPECT_EQ(pago.ValorRecebido, Decimal::parse(u"148.45"));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 5, 9));
    EXPECT_EQ(pago.Sacado.CNPJCPF, QStringLiteral("22333444000155"));
    EXPECT_EQ(pago.EspecieDoc, QStringLiteral("DM"));
    const TZUDaTitulo& recusado = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(recusado.NossoNumero, QStringLiteral("12345678901")) << "wallet 112 reads eleven digits";
    // The reason keeps its full 140 columns, trailing blanks included. The list of codes stays
    // empty because this file brings words and no codes.
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando, QStringList{txt("CEP INVALIDO", 140)});
    EXPECT_TRUE(recusado.MotivoRejeicaoComando.isEmpty());
    // Six zeros are read as no date, not as an error.
    EXPECT_FALSE(recusado.Vencimento().isValid());
    const TZUDaTitulo& outro = r.b.ListadeBoletos().Objects(2);
    EXPECT_EQ(outro.OcorrenciaOriginal.Tipo, O::toTipoOcorrenciaNenhum);
    EXPECT_EQ(outro.OcorrenciaOriginal.CodigoLido, QStringLiteral("31"));
    // The file names another shop, and the component keeps its own unless LeCedenteRetorno is set.
    EXPECT_EQ(r.b.Cedente().Nome, QStringLiteral("Loja Exemplo"));

    // A complete reading takes eleven characters of every wallet, without refusing them.
    Inter completo;
    completo.b.LerNossoNumeroCompleto = true;
    completo.ler(linhas);
    EXPECT_EQ(completo.b.ListadeBoletos().Objects(0).NossoNumero, QStringLiteral("00000543213"));

    Inter cedente;
    cedente.b.LeCedenteRetorno = true;
    cedente.ler(linhas);
    EXPECT_EQ(cedente.b.Cedente().Agencia(), QStringLiteral("0002"));
    EXPECT_EQ(cedente.b.Cedente().Nome, QStringLiteral("LOJA DO ARQUIVO"));

    QStringList banco = linhas;
    // replace counts from 0, so index 76 is column 77, where the bank number starts. Turning 077
    // into 078 makes it another bank's file.
    banco[0].replace(76, 3, QStringLiteral("078"));
    Inter x;
    x.b.NomeArqRetorno = QStringLiteral("ret.txt");
    EXPECT_EQ(mensagemDe([&] { x.layout().LerRetorno400(banco); }), QStringLiteral("ret.txtnão é um arquivo de retorno do INTER"));

    // A fault to plant in a good file. linha and pos both count from 0, one less than the line
    // numbers in the messages and the columns in registro.
    struct Quebra {
        int linha;
        int pos;
        const char* texto;
    };
    // In order: a blank occurrence code, a comma inside an amount, a day 32 and a letter in the
    // bank number. They sit in different lines to show that the message names the line at fault.
    for (const Quebra& q : {Quebra{1, 89, "  "}, Quebra{2, 124, "00000000050,0"}, Quebra{3, 91, "320525"}, Quebra{1, 70, "0000A543213"}}) {
        QStringList ruim = linhas;
        ruim[q.linha].replace(q.pos, int(qstrlen(q.texto)), QString::fromLatin1(q.texto));
        Inter e;
        e.titulo("54321", "109");
        const QString m = mensagemDe([&] { e.ler(ruim); });
        EXPECT_TRUE(m.contains(QStringLiteral("Linha %1").arg(q.linha + 1))) << m.toStdString();
        EXPECT_EQ(e.b.ListadeBoletos().Count(), 1);
    }
}

TEST(BS2, DigitoCamposECodigoDeBarras)
{
    struct Caso {
        const char* nosso;
        int versao;
    };
    // Zero is tried under layout versions 1 and 6, because its remainder of 0 is where the version
    // changes the digit.
    const Caso casos[] = {{"00000000019", 1}, {"00000054321", 1}, {"00000000000", 1}, {"00000000000", 6}, {"00000000001", 1}, {"00000000001", 6}};
    for (const Caso& c : casos) {
        BS2 r;
        // The digit rule looks at the version, so it has to be set before the calls below.
        r.b.Banco().BancoClass().LayoutVersaoArquivo = c.versao;
        TZUDaTitulo& t = r.titulo(c.nosso, "01");
        const int resto = resto11(QString::fromLatin1(c.nosso));
        // A remainder of 0 or 1 has no usable difference from 11, so the digit is fixed: 1 below
        // version 6 and 0 from there on. Otherwise it is 11 less the remainder, so a remainder of
        // 4 gives 7 in either version.
        const QString d = resto <= 1 ? QString::number(c.versao < 6 ? 1 : 0) : QString::number(11 - resto);
        EXPECT_EQ(r.layout().CalcularDigitoVerificador(t), d) << c.nosso << " " << c.versao;
        // The number is held with eleven places but printed with ten: the first is dropped and the
        // check digit takes the end.
        EXPECT_EQ(r.layout().MontarCampoNossoNumero(t), QString::fromLatin1(c.nosso).mid(1) + d);
        const QString barras = r.layout().MontarCodigoBarras(t);
        // The free field again adds up to 25: three places, ten for the beneficiary code, ten for
        // the number, its digit and a closing 8.
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("218"), t.Vencimento(), QStringLiteral("15025"),
                                         QStringLiteral("001") + QStringLiteral("0001234567") + QString::fromLatin1(c.nosso).mid(1) + d
                                             + QStringLiteral("8")));
        conferir(barras, r.layout().MontarLinhaDigitavel(barras, t));
    }
    BS2 r;
    TZUDaTitulo& t = r.titulo("00000000019", "01");
    EXPECT_EQ(r.layout().MontarCampoNossoNumero(t), QStringLiteral("00000000191"));
    EXPECT_EQ(r.layout().MontarCampoCodigoCedente(t), QStringLiteral("0001/1234567"));
    // Lower case is accepted. The way back isn't the inverse: DS goes out as 6, while the return
    // test below reads code 1 as DS.
    EXPECT_EQ(TZUDaBancoBS2::EspecieDocToCodigo(QStringLiteral("ds")), QStringLiteral("6"));
    EXPECT_EQ(TZUDaBancoBS2::EspecieDocToCodigo(QStringLiteral("NP")), QStringLiteral("9"));
    EXPECT_EQ(TZUDaBancoBS2::CodigoToEspecieDoc(QStringLiteral("7")), QStringLiteral("OUT"));
}

TEST(BS2, Remessa400)
{
    // One title is written under two layout versions, and p148 and p195 are what columns 148 and
    // 195 should hold in each.
    struct Versao {
        int versao;
        const char* p148;
        QString p195;
    };
    // Both texts at column 195 are 24 long but carry different things. Version 1 has the fine of
    // 2.5 as 250 and the limit date; version 2 has eleven blanks and the rebate of 1.25 as 125.
    const Versao versoes[] = {{1, "0", num(250, 11) + "30062025" + "00000"}, {2, "M", brancos(11) + num(125, 13)}};
    for (const Versao& v : versoes) {
        BS2 r;
        r.b.Banco().BancoClass().LayoutVersaoArquivo = v.versao;
        r.b.Cedente().ResponEmissao = TZUDaResponEmissao::tbBancoEmite;
        TZUDaTitulo& t = r.titulo("00000000019", "01");
        t.PercentualMulta = kiv::platform::Decimal::parse(u"2.5");
        t.DataLimitePagto = QDate(2025, 6, 30);
        t.ValorAbatimento = Decimal::parse(u"1.25");
        const QStringList l = r.linhas();
        EXPECT_EQ(campo(l[1], 148, 1), QString::fromLatin1(v.p148));
        EXPECT_EQ(campo(l[1], 195, 24), v.p195);
        EXPECT_EQ(campo(l[0], 287, 3), num(v.versao, 3));
    }

    BS2 r;
    // Comes out in the header as 016, padded to three digits.
    r.b.Banco().BancoClass().DensidadeGravacao = QStringLiteral("16");
    TZUDaTitulo& um = r.titulo("00000000019", "01");
    um.OcorrenciaOriginal.Tipo = O::toRemessaBaixar;
    um.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.5");
    // The blanks around the wallet are deliberate: the file has to show 41, while the title keeps
    // its own text, as checked at the end of this part.
    TZUDaTitulo& dois = r.titulo("00000054321", " 41 ");
    dois.OcorrenciaOriginal.Tipo = O::toRemessaAlterarVencimento;
    dois.EspecieDoc = QStringLiteral("DS");
    dois.Aceite = TZUDaAceiteTitulo::atSim;
    dois.MultaValorFixo = true;
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"7.5");
    dois.ValorDesconto = Decimal(2);
    dois.DataDesconto = QDate(2025, 6, 1);
    dois.Sacado.Email = QStringLiteral("Maria@Exemplo.com");
    dois.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("123.456.789-09");
    TZUDaTitulo& tres = r.titulo("00000054322", "41");
    tres.EspecieDoc = QStringLiteral("NP");
    // An invoice key of 44 characters, enough by itself to give this title a type 2 record.
    tres.CriarNFeNaLista().ChaveNFe = QString(44, QLatin1Char('3'));
    const QStringList l = r.linhas(7);
    // Header, a title alone, two titles with one type 2 record each, and the trailer.
    ASSERT_EQ(l.size(), 7);
    EXPECT_EQ(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, "11222333000181"}, {47, txt("LOJA EXEMPLO", 30) + "218BS2"},
                                   {95, "07052025" + zeros(17) + "016"}, {287, "001"}, {390, "00007"}, {395, "000001"}}));
    EXPECT_EQ(l[1], registro(400, {{1, "1" + zeros(10)}, {17, "0" + zeros(14)}, {35, txt("S-1", 25) + "00000000191" + "0001234567"},
                                   {91, "2" + zeros(12) + "0000" + "01" + "09" + txt("123", 10) + "10062025" + num(15025, 13)},
                                   {148, "00N02052025"}, {161, "0" + num(50, 12) + zeros(8) + zeros(13) + zeros(11) + "00000000" + "00000"},
                                   {219, "02" + QString("22333444000155") + txt("FERRO SAO JOAO", 40)}, {275, txt("RUA  A", 40) + txt("CENTRO", 12)},
                                   {327, "92000120" + txt("CANOAS", 15) + "RS" + txt("FERRO SAO JOAO", 40) + "000"}, {395, "000002"}}));
    // The guarantor's CPF makes the type 1, and its eleven digits are padded to fourteen. The
    // first title has no guarantor and shows 0 and fourteen zeros here.
    EXPECT_EQ(campo(l[2], 17, 15), QStringLiteral("1") + QStringLiteral("00012345678909"));
    EXPECT_EQ(campo(l[2], 91, 21), QStringLiteral("1") + num(750, 12) + QStringLiteral("0000") + QStringLiteral("41") + QStringLiteral("01"));
    EXPECT_EQ(campo(l[2], 149, 2), QStringLiteral("6A"));
    EXPECT_EQ(campo(l[2], 174, 21), QStringLiteral("01062025") + num(200, 13));
    // With an e-mail but no invoice, the key columns are filled with zeros. In the opposite case,
    // the last title's record, the e-mail columns stay blank.
    EXPECT_EQ(l[3], registro(400, {{1, "2" + txt("MARIA@EXEMPLO.COM", 120)}, {351, zeros(44)}, {395, "000004"}}));
    EXPECT_EQ(campo(l[4], 149, 1), QStringLiteral("9"));
    EXPECT_EQ(l[5], registro(400, {{1, "2"}, {351, QString(44, QLatin1Char('3'))}, {395, "000006"}}));
    EXPECT_EQ(l[6], registro(400, {{1, "9"}, {395, "000007"}}));
    EXPECT_EQ(r.linhas(7), l);
    EXPECT_EQ(dois.Carteira, QStringLiteral(" 41 ")) << "the title is not changed";

    QTemporaryDir dir;
    BS2 n;
    n.b.DirArqRemessa = dir.path();
    n.titulo("00000000019", "01");
    EXPECT_EQ(n.b.GerarRemessa(1), QDir(dir.path()).filePath(QStringLiteral("BS2_REM_07052025_00.rem")));
    // The suffix counts the files of the day from 00 and isn't the remittance number: remittance 1
    // got 00, and 2 gets 01 because 00 is taken.
    EXPECT_EQ(n.b.GerarRemessa(2), QDir(dir.path()).filePath(QStringLiteral("BS2_REM_07052025_01.rem")));
}

TEST(BS2, Retorno400)
{
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {77, "218BS2"}, {95, "08052025"}, {395, "000001"}});
    // Column 108 packs wallet 01, occurrence 06, the date and the document number. Dates have
    // four-digit years here, so the columns differ from those of Inter.
    const QString d1 = registro(400, {{1, "1"}, {60, "00000000191"}, {81, "09052025"}, {108, "0106" + QString("08052025") + txt("NF-1", 10)},
                                      {146, "10062025" + num(15025, 13)}, {175, "1"}, {253, num(14845, 13)}});
    const QString d2 = registro(400, {{1, "1"}, {60, "00000543217"}, {108, "4109" + QString("08052025")}, {146, "00000000"}, {175, "7"}});
    const QStringList linhas{header, d1, d2, registro(400, {{1, "9"}})};
    BS2 r;
    r.ler(linhas);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 5, 8));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    // The check digit stays on the number, unlike in Inter, where it is dropped.
    EXPECT_EQ(pago.NossoNumero, QStringLiteral("00000000191"));
    // One field of the file fills both SeuNumero and NumeroDocumento, without its trailing blanks.
    EXPECT_EQ(pago.SeuNumero, QStringLiteral("NF-1"));
    EXPECT_EQ(pago.NumeroDocumento, QStringLiteral("NF-1"));
    EXPECT_EQ(pago.Carteira, QStringLiteral("01"));
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(pago.EspecieDoc, QStringLiteral("DS"));
    EXPECT_EQ(pago.ValorRecebido, Decimal::parse(u"148.45"));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 5, 9));
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 6, 10));
    const TZUDaTitulo& baixa = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(baixa.OcorrenciaOriginal.Tipo, O::toRetornoBaixaManualConfirmada);
    EXPECT_EQ(baixa.OcorrenciaOriginal.CodigoLido, QStringLiteral("09")) << "the text would name another code";
    EXPECT_EQ(baixa.EspecieDoc, QStringLiteral("OUT"));
    EXPECT_FALSE(baixa.Vencimento().isValid());

    // A blank occurrence code, a letter inside an amount and a day 32. Positions count from 0, so
    // 109 is column 110, right after the two digits of the wallet.
    for (const auto& [linha, pos, texto] : {std::tuple{1, 109, "  "}, std::tuple{2, 153, "000000000A000"}, std::tuple{1, 111, "32052025"}}) {
        QStringList ruim = linhas;
        ruim[linha].replace(pos, int(qstrlen(texto)), QString::fromLatin1(texto));
        BS2 e;
        const QString m = mensagemDe([&] { e.ler(ruim); });
        EXPECT_TRUE(m.contains(QStringLiteral("Linha %1").arg(linha + 1))) << m.toStdString();
        EXPECT_EQ(e.b.ListadeBoletos().Count(), 0);
    }
}

TEST(Vortx, DigitoCamposECodigoDeBarras)
{
    Vortx r;
    // Given with leading zeros, the account still fits its ten places in the barcode: 98765 and
    // digit 4 become 0000987654.
    r.b.Cedente().setConta(QStringLiteral("0098765"));
    TZUDaTitulo& t = r.titulo("00000054321", "101");
    EXPECT_EQ(restoPesos9a2(QStringLiteral("00000054321")), 7);
    EXPECT_EQ(r.layout().CalcularDigitoVerificador(t), QStringLiteral("7"));
    EXPECT_EQ(r.layout().MontarCampoNossoNumero(t), QStringLiteral("00000054321-7"));
    // The last character of the code goes after the hyphen, and it may be a letter.
    r.b.Cedente().CodigoCedente = QStringLiteral("5678X");
    EXPECT_EQ(r.layout().MontarCampoCodigoCedente(t), QStringLiteral("0012/5678-X"));
    const QString barras = r.layout().MontarCodigoBarras(t);
    EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("310"), t.Vencimento(), QStringLiteral("15025"),
                                     QStringLiteral("0012") + QStringLiteral("0000987654") + QStringLiteral("00000054321")));
    conferir(barras, r.layout().MontarLinhaDigitavel(barras, t));
    // The remainder is the digit; 10 reads as 0, and a barcode digit 0 becomes 1.
    for (const char* nosso : {"00000000013", "00000000021", "00000000005", "98765432109"}) {
        TZUDaTitulo& x = r.titulo(nosso, "101");
        // The expected digit is the remainder itself and not 11 less the remainder: 00000000013
        // gives 3x9 + 1x8 = 35, and so 2.
        const int resto = restoPesos9a2(QString::fromLatin1(nosso));
        EXPECT_EQ(r.layout().CalcularDigitoVerificador(x), QString::number(resto == 10 ? 0 : resto)) << nosso;
        const QString b = r.layout().MontarCodigoBarras(x);
        // The bank number starts at index 33, after the 19 leading places, four for the agency and
        // ten for the account. 98765432109 would overflow a 32-bit integer on the way.
        EXPECT_EQ(b.mid(33), QString::fromLatin1(nosso)) << "a number past 32 bits is itself";
        conferir(b, r.layout().MontarLinhaDigitavel(b, x));
    }
    TZUDaTitulo& letra = r.titulo("0000005432A", "101");
    EXPECT_TRUE(mensagemDe([&] { (void)r.layout().CalcularDigitoVerificador(letra); }).startsWith(QStringLiteral("Nosso número")));
    EXPECT_EQ(r.layout().LocalPagamento(), QStringLiteral("Pagar preferencialmente nas agencias do VORTX"));
}

TEST(Vortx, Remessa400)
{
    Vortx r;
    r.b.Cedente().CodigoTransmissao = QStringLiteral("4455");
    r.b.Cedente().ResponEmissao = TZUDaResponEmissao::tbBancoEmite;
    // A bank number of zeros together with tbBancoEmite leaves the numbering to the bank. The
    // second title brings its own number, so one file shows both.
    TZUDaTitulo& um = r.titulo("00000000000", "101");
    // Nine digits that are written as ten. Leading zeros are no trouble here, but a letter is, as
    // the refusals below show.
    um.NumeroDocumento = QStringLiteral("000000987");
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    um.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.33");
    um.Instrucao1 = QStringLiteral("6");
    um.Mensagem = QStringList{QStringLiteral("Não receber"), QStringLiteral("após")};
    TZUDaTitulo& dois = r.titulo("00000054321", "101");
    dois.EspecieDoc = QStringLiteral("DS");
    dois.ValorDesconto = Decimal(10);
    dois.DataDesconto = QDate(2025, 6, 1);
    dois.Sacado.Pessoa = TZUDaPessoa::pFisica;
    // Longer than its place: the city is cut to ten characters, SAO LEOPOL, and the state follows
    // at once.
    dois.Sacado.Cidade = QStringLiteral("São Leopoldo do Sul");
    const QStringList l = r.linhas(9);
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, num(4455, 20) + txt("LOJA EXEMPLO", 30) + "310VORTX"},
                                   {95, "070525"}, {111, "0000009"}, {395, "000001"}}));
    EXPECT_EQ(l[1], registro(400, {{1, "100" + QString("11222333000181") + "0000101" + "00012" + "9" + "0098765"}, {38, txt("S-1", 25) + "310"},
                                   {66, "20200" + zeros(11) + "0"}, {93, "1"}, {109, "01" + QString("0000000987") + "100625" + num(15025, 13)},
                                   {140, "00000000" + QString("01") + "A" + "070525" + "0600"}, {161, num(33, 13) + "000000" + zeros(13) + zeros(13) + zeros(13)},
                                   {219, "02" + QString("22333444000155") + txt("FERRO SAO JOAO", 40)},
                                   {275, txt("RUA  A 10", 40) + txt("NAO RECEBER ", 12) + "92000120" + txt("CANOAS    RS", 60)}, {395, "000002"}}))
        << "the bank numbers the title: zeros and digit 0";
    EXPECT_EQ(campo(l[2], 71, 12), QStringLiteral("00000054321") + QStringLiteral("7"));
    EXPECT_EQ(campo(l[2], 148, 2), QStringLiteral("12"));
    EXPECT_EQ(campo(l[2], 174, 19), QStringLiteral("010625") + num(1000, 13));
    EXPECT_EQ(campo(l[2], 219, 2), QStringLiteral("01"));
    EXPECT_EQ(campo(l[2], 335, 12), QStringLiteral("SAO LEOPOLRS"));
    EXPECT_EQ(l[3], registro(400, {{1, "9"}, {395, "000004"}}));
    EXPECT_EQ(r.linhas(9), l);

    // One refusal: the values that spoil an otherwise good title, and the end of the message they
    // should raise.
    struct Recusa {
        const char* documento;
        TZUDaCodigoJuros juros;
        bool descontoSemData;
        TZUDaPessoa pessoa;
        const char* mensagem;
    };
    const Recusa recusas[] = {
        {"12A45", TZUDaCodigoJuros::cjValorDia, false, TZUDaPessoa::pJuridica, "Para o banco Vórtx o campo Número documento pode conter apenas números"},
        {"1", TZUDaCodigoJuros::cjTaxaMensal, false, TZUDaPessoa::pJuridica,
         "Para o banco Vórtx os tipos aceitos para a propriedade \"CodigoMoraJuros\" são: [cjValorDia]."},
        {"1", TZUDaCodigoJuros::cjValorDia, true, TZUDaPessoa::pJuridica,
         "Para o banco Vórtx informe a propriedade \"DataDesconto\" quando o \"ValorDesconto\" for maior que zero."},
        {"1", TZUDaCodigoJuros::cjValorDia, false, TZUDaPessoa::pOutras,
         "Para o banco Vórtx os tipos aceitos para a propriedade \"Sacado.Pessoa\" são: [pFisica, pJuridica]."},
    };
    // Each row breaks a single rule and keeps the other fields acceptable, so the message can come
    // from no other check. The text must begin with the position of the title and end with the
    // reason; what lies between isn't compared.
    for (const Recusa& x : recusas) {
        Vortx v;
        TZUDaTitulo& t = v.titulo("00000054321", "101");
        t.NumeroDocumento = QString::fromLatin1(x.documento);
        t.CodigoMoraJuros = x.juros;
        if (x.descontoSemData)
            t.ValorDesconto = Decimal(10);
        t.Sacado.Pessoa = x.pessoa;
        const QString m = mensagemDe([&] { v.linhas(); });
        EXPECT_TRUE(m.startsWith(QStringLiteral("Título 1")) && m.endsWith(QString::fromUtf8(x.mensagem))) << m.toStdString();
    }

    QTemporaryDir dir;
    Vortx n;
    n.b.DirArqRemessa = dir.path();
    n.titulo("00000054321", "101");
    // Builds the expected path: prefix, the clock's date, the account in nine places, a two-digit
    // sequence and the extension.
    const auto nome = [&](const char* prefixo, int seq, const char* ext) {
        return QDir(dir.path()).filePath(QLatin1String(prefixo) + QStringLiteral("070525000098765") + num(seq, 2) + QLatin1String(ext));
    };
    EXPECT_EQ(n.b.GerarRemessa(1), nome("CVX", 1, ".REM"));
    EXPECT_EQ(n.b.GerarRemessa(2), nome("CVX", 2, ".REM"));
    n.b.Homologacao = true;
    n.b.PrefixArqRemessa = QStringLiteral("TT");
    // The third remittance gets sequence 01 again, because no file with this prefix and extension
    // exists yet. Homologacao changes the extension to .TST, and the prefix replaces CVX.
    EXPECT_EQ(n.b.GerarRemessa(3), nome("TT", 1, ".TST"));
}

TEST(Vortx, Retorno400)
{
    // The file number is padded with blanks instead of zeros and is still read as 12.
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {47, txt("LOJA DO ARQUIVO", 30)}, {77, "310VORTX"},
                                          {95, "080525"}, {109, "   12"}, {395, "000001"}});
    const QString d1 = registro(400, {{1, "1"}, {22, "101"}, {26, "0034"}, {31, "0054321"}, {38, txt("S-1", 25)}, {71, "00000054321"},
                                      {109, "06080525" + txt("987", 10)}, {147, "100625" + num(15025, 13)}, {174, "DS"},
                                      {241, num(100, 13) + num(14745, 13) + num(20, 13)}, {296, "090525"}});
    // The reasons are two-character codes in a row from column 319. Here they are 14, 00, 37 and
    // blanks, and the title should keep 14 and 37: the 00 pair is skipped as well.
    const QString d2 = registro(400, {{1, "1"}, {71, "98765432109"}, {109, "03080525"}, {319, "1400" + QString("37") + "    "}});
    // The pair AB shows that a reason needn't be a number.
    const QString d3 = registro(400, {{1, "1"}, {71, "00000000001"}, {109, "24080525"}, {319, "14AB"}});
    const QStringList linhas{header, d1, d2, d3, registro(400, {{1, "9"}})};
    Vortx r;
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 5, 8));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 3);
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(pago.NossoNumero, QStringLiteral("00000054321"));
    // The document number keeps its ten columns with the trailing blanks, whereas BS2 trims its
    // own.
    EXPECT_EQ(pago.NumeroDocumento, txt("987", 10));
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(pago.EspecieDoc, QStringLiteral("DS"));
    // Three amounts stand side by side from column 241: discount, amount received and interest, in
    // cents. So 100 is 1, 14745 is 147.45 and 20 is 0.20.
    EXPECT_EQ(pago.ValorDesconto, Decimal(1));
    EXPECT_EQ(pago.ValorRecebido, Decimal::parse(u"147.45"));
    EXPECT_EQ(pago.ValorMoraJuros, kiv::platform::Decimal::parse(u"0.2"));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 5, 9));
    EXPECT_TRUE(pago.Carteira.isEmpty()) << "the wallet is read only with the beneficiary";
    const TZUDaTitulo& recusado = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(recusado.NossoNumero, QStringLiteral("98765432109"));
    // The type columns of this line are blank, and the title shows DM.
    EXPECT_EQ(recusado.EspecieDoc, QStringLiteral("DM"));
    // Blank pairs are no reason.
    EXPECT_EQ(recusado.MotivoRejeicaoComando, (QStringList{QStringLiteral("14"), QStringLiteral("37")}));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando.value(0),
              QStringLiteral("NOSSO NÚMERO - NOSSO NÚMERO JÁ REGISTRADO NO CADASTRO DO BANCO OU FORA DA FAIXA"));
    const TZUDaTitulo& outro = r.b.ListadeBoletos().Objects(2);
    EXPECT_EQ(outro.OcorrenciaOriginal.CodigoLido, QStringLiteral("24"));
    // Reason 14 has a text under occurrence 03 but not under 24, so here it gets the general
    // wording.
    EXPECT_EQ(outro.DescricaoMotivoRejeicaoComando, (QStringList{QStringLiteral("14 - Outros Motivos"), QStringLiteral("AB - Outros Motivos")}));
    EXPECT_EQ(r.b.Cedente().Agencia(), QStringLiteral("0012"));

    Vortx cedente;
    cedente.b.LeCedenteRetorno = true;
    cedente.ler(linhas);
    // With LeCedenteRetorno set, the agency comes from the detail line, and the wallet is filled
    // from there too.
    EXPECT_EQ(cedente.b.Cedente().Agencia(), QStringLiteral("0034"));
    EXPECT_EQ(cedente.b.Cedente().Nome, QStringLiteral("LOJA DO ARQUIVO"));
    EXPECT_EQ(cedente.b.ListadeBoletos().Objects(0).Carteira, QStringLiteral("101"));

    // A blank occurrence code, a point inside an amount and 31 February, a date whose day and
    // month look right one by one.
    for (const auto& [linha, pos, texto] : {std::tuple{1, 108, "  "}, std::tuple{2, 152, "00000000050.0"}, std::tuple{3, 295, "310225"}}) {
        QStringList ruim = linhas;
        ruim[linha].replace(pos, int(qstrlen(texto)), QString::fromLatin1(texto));
        Vortx e;
        const QString m = mensagemDe([&] { e.ler(ruim); });
        EXPECT_TRUE(m.contains(QStringLiteral("Linha %1").arg(linha + 1))) << m.toStdString();
        EXPECT_EQ(e.b.ListadeBoletos().Count(), 0);
    }
}
