/*
 * Checks the ABC Brasil bank in the 400 and 240 column layouts: the check digit and barcode, the
 * occurrence and reason tables, the remittance files it writes and the return files it reads. Each
 * test starts from the Abc fixture, adjusts the titles it adds and then writes or reads a whole
 * file through the inherited helpers. Expected records are built by registro from pairs of
 * position and text, counted from 1, and compared whole by mesmaLinha or field by field with
 * campo. Many expected strings repeat the fixture's values, so a change to the fixture has to be
 * followed through the tests below.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/banks/TZUDaBancoABCBrasil.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;
using O = TZUDaTipoOcorrencia;

namespace {

// The beneficiary's values differ from one another so that a record shows which one reached it:
// TX123 is expected in the 400 records, CONV77 in the 240 ones and 1234567 inside the barcode. The
// layout is fixed at construction, so a test of both layouts needs two fixtures.
struct Abc : Componente {
    explicit Abc(TZUDaLayoutRemessa layout = TZUDaLayoutRemessa::c400) : Componente(TZUDaTipoCobranca::cobBancoABCBrasil, layout)
    {
        TZUDaCedente& c = b.Cedente();
        c.Nome = QStringLiteral("Loja Exemplo São João");
        c.setAgencia(QStringLiteral("1"));
        c.AgenciaDigito = QStringLiteral("9");
        c.setConta(QStringLiteral("12345678"));
        c.ContaDigito = QStringLiteral("0");
        c.CodigoCedente = QStringLiteral("123456");
        c.CodigoTransmissao = QStringLiteral("TX123");
        c.Convenio = QStringLiteral("CONV77");
        c.Modalidade = QStringLiteral("121");
        c.Operacao = QStringLiteral("1234567");
        c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    }
    // Each call adds another title to the component's list and returns it for the test to adjust
    // before writing. The own number is given short and expected with ten digits, 4567 as
    // 0000004567. Remessa240 goes on using the first reference after adding a second title, so
    // adding must not invalidate it.
    TZUDaTitulo& titulo(const char* nossoNumero = "4567")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("110"));
        t.setNossoNumero(QString::fromLatin1(nossoNumero));
        t.SeuNumero = QStringLiteral("S-1");
        t.NumeroDocumento = QStringLiteral("NF1");
        t.DataDocumento = QDate(2025, 3, 1);
        t.setVencimento(QDate(2026, 3, 15));
        t.setValorDocumento(Decimal(150));
        t.Sacado.NomeSacado = QStringLiteral("José da Silva");
        t.Sacado.CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado.Logradouro = QStringLiteral("Rua Á");
        t.Sacado.Numero = QStringLiteral("10");
        t.Sacado.Complemento = QStringLiteral("ap 1");
        t.Sacado.Bairro = QStringLiteral("Centro");
        t.Sacado.Cidade = QStringLiteral("Osasco");
        t.Sacado.UF = QStringLiteral("SP");
        t.Sacado.CEP = QStringLiteral("06010-000");
        return t;
    }
    // Gives the bank under its own type, so the tests can reach its conversions and its totals
    // directly.
    TZUDaBancoABCBrasil& l() { return layout<TZUDaBancoABCBrasil>(); }
};

// Adds one invoice to the title. Only the number varies, so the tests can tell by it which slot of
// a record an invoice landed in.
TZUDaDadosNFe& nota(TZUDaTitulo& t, const char* numero)
{
    TZUDaDadosNFe& n = t.CriarNFeNaLista();
    n.NumNFe = QString::fromLatin1(numero);
    n.ValorNFe = Decimal(100);
    n.EmissaoNFe = QDate(2025, 2, 28);
    n.ChaveNFe = QStringLiteral("3525");
    return n;
}

} // namespace

// The loop compares the bank with the same sums done by the test's helpers; the literals after it
// pin the results, so that an error shared by both sides would still show.
TEST(AbcBrasil, DigitoCamposECodigoDeBarras)
{
    struct Caso { const char* nossoNumero; const char* carteira; };
    // The own numbers go from zero to ten nines, the widest that fits its field, and the wallets
    // include one with leading zeros.
    const Caso casos[] = {{"4567", "110"}, {"1", "121"}, {"9999999999", "004"}, {"0", "110"}};
    for (const Caso& c : casos) {
        Abc r;
        TZUDaTitulo& t = r.titulo(c.nossoNumero);
        t.setCarteira(QString::fromLatin1(c.carteira));
        const QString digito = r.l().CalcularDigitoVerificador(t);
        EXPECT_EQ(digito, QString::number(modulo10(QStringLiteral("0001") + t.Carteira + t.NossoNumero))) << c.nossoNumero;
        // The free field has 25 digits: agency 4, wallet 3, Operacao 7, own number 10 and check
        // digit 1.
        const QString livre = QStringLiteral("0001") + t.Carteira + QStringLiteral("1234567") + t.NossoNumero + digito;
        const QString barras = r.l().MontarCodigoBarras(t);
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("246"), t.Vencimento(), QStringLiteral("15000"), livre)) << c.nossoNumero;
        conferir(barras, r.l().MontarLinhaDigitavel(barras, t));
    }
    Abc r;
    TZUDaTitulo& t = r.titulo();
    // Over 0001, 110 and 0000004567, weights 2 and 1 from the right give 5+6+1+4 for the own
    // number and 1+2+1 for the rest. The sum is 20, so the digit is 0.
    EXPECT_EQ(r.l().CalcularDigitoVerificador(t), QStringLiteral("0"));
    // Agency 1 is filled to 0001 and followed by its digit 9, hence 00019 here and in the
    // beneficiary's field.
    EXPECT_EQ(r.l().MontarCampoNossoNumero(t), QStringLiteral("00019/110/0000004567-0"));
    EXPECT_EQ(r.l().MontarCampoCodigoCedente(t), QStringLiteral("00019/123456"));
    EXPECT_EQ(r.l().LocalPagamento(), QStringLiteral("Pagavel em toda rede bancaria"));
    // An eighth digit would make the free field 26 long, so the bank must refuse it and name the
    // field instead of cutting it.
    r.b.Cedente().Operacao = QStringLiteral("12345678");
    EXPECT_TRUE(mensagemDe([&] { (void)r.l().MontarCodigoBarras(t); }).contains(QStringLiteral("Operação")));
}

TEST(AbcBrasil, CodigosEMotivos)
{
    // One code may mean different things in the two layouts: 24 is a withdrawal from the notary in
    // 240 and notary costs in 400. Each row therefore holds a type and a text for both.
    struct Codigo { int codigo; O tipo240; O tipo400; const char* texto240; const char* texto400; };
    const Codigo codigos[] = {
        {6, O::toRetornoLiquidado, O::toRetornoLiquidado, "06-Liquidação", "06-Liquidação"},
        {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro, O::toRetornoLiquidadoEmCartorio,
         "17-Liquidação Após Baixa ou Liquidação Título Não Registrado", "17-Liquidação Após Baixa ou Liquidação Título Não Registrado"},
        {19, O::toRetornoRecebimentoInstrucaoProtestar, O::toRetornoRecebimentoInstrucaoProtestar,
         "19-Confirmação Recebimento Instrução de Protesto", "25-Protestado e Baixado (Baixa por Ter Sido Protestado)"},
        {22, O::toRetornoRetiradoDeCartorio, O::toRetornoRetiradoDeCartorio, "24-Retirada de Cartório e Manutenção em Carteira", ""},
        {24, O::toRetornoRetiradoDeCartorio, O::toRetornoCustasCartorio, "24-Retirada de Cartório e Manutenção em Carteira",
         "24-Retirada de Cartório e Manutenção em Carteira"},
        {37, O::toRetornoTituloDDARecusadoCIP, O::toRetornoOutrasOcorrencias, "53-Título DDA recusado pela CIP", ""},
        {51, O::toRetornoOutrasOcorrencias, O::toRetornoTituloDDAReconhecidoPagador, "", ""},
        {10, O::toRetornoBaixadoInstAgencia, O::toRetornoBaixadoInstAgencia, "", ""},
        {77, O::toRetornoOutrasOcorrencias, O::toRetornoOutrasOcorrencias, "", ""},
    };
    for (const TZUDaLayoutRemessa layout : {TZUDaLayoutRemessa::c240, TZUDaLayoutRemessa::c400}) {
        Abc r(layout);
        const bool c240 = layout == TZUDaLayoutRemessa::c240;
        for (const Codigo& c : codigos) {
            const O tipo = r.l().CodOcorrenciaToTipo(c.codigo);
            EXPECT_EQ(tipo, c240 ? c.tipo240 : c.tipo400) << c.codigo;
            // The text is looked up by type and not by the code read, so its number may differ
            // from that code: 22 in the 240 layout gives the text that begins with 24. A type
            // without a text gives an empty string.
            EXPECT_EQ(r.l().TipoOcorrenciaToDescricao(tipo), QString::fromUtf8(c240 ? c.texto240 : c.texto400)) << c.codigo;
        }
    }
    Abc r(TZUDaLayoutRemessa::c240);
    // 10, 15, 16 and 21 come in every file and have their codes back; a kind the bank has no
    // code for is refused by the code, never by the text or the reasons.
    for (const int codigo : {10, 15, 16, 21})
        EXPECT_EQ(r.l().TipoOcorrenciaToCod(r.l().CodOcorrenciaToTipo(codigo)), num(codigo, 2));
    EXPECT_EQ(mensagemDe([&] { (void)r.l().TipoOcorrenciaToCod(O::toRetornoOutrasOcorrencias); }),
              QStringLiteral("Tipo de Ocorrência de Retorno não suportada!"));
    // The reason's meaning depends on the occurrence: 01 is an invalid bank for a refused
    // registration but only "01 - Outros Motivos" for an open title. Occurrences with a table of
    // their own give an empty text for a code missing from it, as 77 and 14 show. The fixture in
    // use here is the 240 one.
    struct Motivo { O tipo; const char* codigo; const char* texto; };
    const Motivo motivos[] = {
        {O::toRetornoRegistroRecusado, "01", "BANCO INVÁLIDO"},
        {O::toRetornoRegistroRecusado, "09", "NOSSO NÚMERO DUPLICADO"},
        {O::toRetornoRegistroRecusado, "10", "CARTEIRA INVÁLIDA"},
        {O::toRetornoInstrucaoRejeitada, "AZ", "SEU NÚMERO DUPLICADO"},
        {O::toRetornoRegistroConfirmado, "41", "PEDIDO DE CANCEL/SUSTAÇÃO  P/ TÍTULO SEM INSTRUÇÃO"},
        {O::toRetornoAlteracaoDadosRejeitados, "77", ""},
        {O::toRetornoDebitoTarifas, "08", "Custas de Protesto"},
        {O::toRetornoDebitoTarifas, "14", ""},
        {O::toRetornoLiquidado, "03", "No Próprio Banco"},
        {O::toRetornoLiquidadoAposBaixaOuNaoRegistro, "15", "Título Excluído"},
        {O::toRetornoTituloEmSer, "01", "01 - Outros Motivos"},
        {O::toRetornoBaixadoInstAgencia, "02", "02 - Outros Motivos"},
        {O::toRetornoOutrasOcorrencias, "02", "02 - Outros Motivos"},
    };
    for (const Motivo& m : motivos)
        EXPECT_EQ(r.l().CodMotivoRejeicaoToDescricao(m.tipo, QString::fromLatin1(m.codigo)), QString::fromUtf8(m.texto)) << m.codigo;
}

// The first title carries a guarantor, messages and an invoice, so it needs every optional record;
// the second has none of them and takes a single line. With header and trailer that makes seven
// lines.
TEST(AbcBrasil, Remessa400)
{
    Abc r;
    TZUDaTitulo& um = r.titulo();
    um.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("11.444.777/0001-61");
    um.Sacado.SacadoAvalista.Pessoa = TZUDaPessoa::pJuridica;
    um.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista");
    um.Sacado.SacadoAvalista.Logradouro = QStringLiteral("Av B");
    um.Sacado.SacadoAvalista.Numero = QStringLiteral("5");
    um.Sacado.SacadoAvalista.CEP = QStringLiteral("01001000");
    um.Mensagem = {QStringLiteral("Não receber após"), QStringLiteral("o vencimento")};
    nota(um, "123");
    TZUDaTitulo& dois = r.titulo("8");
    dois.setDiasDeProtesto(10);
    dois.EspecieDoc = QStringLiteral("CHQ");
    dois.Aceite = TZUDaAceiteTitulo::atSim;

    // Kept for the comparison below, which would fail if writing changed the titles or left a
    // counter running.
    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 7);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << "line " << i + 1;
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6));
    }
    // Record types in order: detail 1, guarantor 5, messages 20 and invoices 4 for the first
    // title, then detail 1 of the second and trailer 9. The optional records must follow the
    // detail they belong to.
    EXPECT_EQ(QString(l[1].at(0)) + l[2].at(0) + l[3].left(2) + l[4].at(0) + l[5].at(0) + l[6].at(0), QStringLiteral("1520419"));
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, txt("TX123", 20)}, {47, "LOJA EXEMPLO SãO JOãO"},
                                    {77, "246ABC BRASIL"}, {95, "010325"}, {395, "000001"}}));
    // With a guarantor the record opens with 104 and the guarantor's CNPJ; the second title, which
    // has none, shows 02 and the beneficiary's. Wallet 110 becomes 4 at position 108, and 150.00
    // is written in cents as 0000000015000.
    mesmaLinha(l[1], registro(400, {{1, "104" "11444777000161" + txt("TX123", 20) + txt("S-1", 25) + "0000004567" "0"},
                                    {90, "0" + zeros(13) + "00"}, {108, "4" "01" + txt("NF1", 10) + "150326" + num(15000, 13) + "246" "00000"},
                                    {148, "01N010325" "10" "00" + zeros(13) + "000000" + zeros(39) + "01" "00012345678909"},
                                    {235, txt("JOSE DA SILVA", 40) + txt("RUA A 10 AP 1", 40) + txt("CENTRO", 12) + "06010000" + txt("OSASCO", 15) + "SP"},
                                    {352, QString(22, QLatin1Char(' ')) + "AVALISTA"}, {392, "000" "000002"}}));
    mesmaLinha(l[2], registro(400, {{1, "5"}, {122, "04" "11444777000161" + txt("AV B 5 ", 40) + brancos(12) + "01001000"}, {395, "000003"}}));
    mesmaLinha(l[3], registro(400, {{1, "20" + txt("NAO RECEBER APOS", 69) + txt("O VENCIMENTO", 69)}, {395, "000004"}}));
    // An invoice takes 80 positions: number 15, value 13, date 8 and key 44. The slots therefore
    // begin at 2, 82 and 162, and an unused one holds 15 blanks and 65 zeros.
    mesmaLinha(l[4], registro(400, {{1, "4" + txt("123", 15) + num(10000, 13) + "28022025" + num(3525, 44)},
                                    {82, brancos(15) + zeros(65) + brancos(15) + zeros(65)}, {395, "000005"}}));
    EXPECT_EQ(campo(l[5], 2, 16), QStringLiteral("02" "11222333000181")) << "no guarantor: the beneficiary";
    // CHQ is written as 03, and the A after it is the acceptance set on this title.
    EXPECT_EQ(campo(l[5], 148, 3), QStringLiteral("03A"));
    // The ten protest days go to 392, while the instruction at 157 stays 00.
    EXPECT_EQ(campo(l[5], 157, 2) + campo(l[5], 392, 2), QStringLiteral("00" "10"));
    mesmaLinha(l[6], registro(400, {{1, "9"}, {395, "000007"}}));
    EXPECT_EQ(r.remessa(), primeira) << "a second run gives the same file";

    // Each case adjusts a new title and looks at tam characters from pos in its detail record. A
    // null esperado marks the case that is checked in the message record instead.
    struct Caso {
        const char* oQue;
        std::function<void(TZUDaTitulo&)> ajuste;
        int pos, tam;
        const char* esperado;
    };
    // The fine's scale follows its kind: 2 as a fixed amount is code 1 with two decimals,
    // 0000000000200, and 2 as a rate is code 2 with four, 0000000020000.
    const Caso casos[] = {
        {"fixed fine in cents", [](TZUDaTitulo& t) { t.MultaValorFixo = true; t.PercentualMulta = kiv::platform::Decimal::parse(u"2"); }, 90, 16, "1" "0000000000200" "01"},
        {"fine rate", [](TZUDaTitulo& t) { t.PercentualMulta = kiv::platform::Decimal::parse(u"2"); }, 90, 16, "2" "0000000020000" "01"},
        {"wallet 4", [](TZUDaTitulo& t) { t.setCarteira(QStringLiteral("4")); }, 108, 1, "4"},
        {"wallet 121", [](TZUDaTitulo& t) { t.setCarteira(QStringLiteral("121")); }, 108, 1, "6"},
        {"wallet 7", [](TZUDaTitulo& t) { t.setCarteira(QStringLiteral("7")); }, 108, 1, "0"},
        {"protest date", [](TZUDaTitulo& t) { t.setDataProtesto(t.Vencimento().addDays(10)); }, 157, 2, "00"},
        {"protest date days", [](TZUDaTitulo& t) { t.setDataProtesto(t.Vencimento().addDays(10)); }, 392, 2, "10"},
        {"write-off", [](TZUDaTitulo& t) { t.OcorrenciaOriginal.Tipo = O::toRemessaBaixar; }, 109, 2, "02"},
        {"value change", [](TZUDaTitulo& t) { t.OcorrenciaOriginal.Tipo = O::toRemessaAlterarValorTitulo; }, 109, 2, "47"},
        {"species", [](TZUDaTitulo& t) { t.EspecieDoc = QStringLiteral("OUT"); }, 148, 2, "99"},
        {"informative over message", [](TZUDaTitulo& t) {
             t.Mensagem = {QStringLiteral("m")}; t.Informativo = {QStringLiteral("i1"), QString(), QString(), QString(), QStringLiteral("i5"), QStringLiteral("i6")};
         }, 1, 400, nullptr},
    };
    for (const Caso& c : casos) {
        Abc x;
        c.ajuste(x.titulo());
        const QStringList ls = x.linhas();
        if (c.esperado) {
            EXPECT_EQ(campo(ls[1], c.pos, c.tam), QLatin1String(c.esperado)) << c.oQue;
        } else {
            // Four lines are header, detail, one message record and trailer, so the informative
            // text replaces the message rather than adding a record. The record has five lines of
            // 69 from position 3, which puts the fifth at 279; the empty ones between keep their
            // places.
            ASSERT_EQ(ls.size(), 4) << c.oQue;
            EXPECT_EQ(campo(ls[2], 1, 73), QStringLiteral("20I1") + brancos(69)) << c.oQue;
            EXPECT_EQ(campo(ls[2], 279, 69), txt("I5", 69)) << "a sixth line is never written";
        }
    }

    // A record holds three invoices, so the fourth opens a second one and leaves its two other
    // slots empty.
    Abc quatro;
    TZUDaTitulo& t = quatro.titulo();
    for (const char* n : {"1", "2", "3", "4"})
        nota(t, n);
    const QStringList ls = quatro.linhas();
    ASSERT_EQ(ls.size(), 5);
    EXPECT_EQ(campo(ls[2], 82, 15), txt("2", 15));
    EXPECT_EQ(campo(ls[3], 1, 16), QStringLiteral("4") + txt("4", 15));
    EXPECT_EQ(campo(ls[3], 82, 160), brancos(15) + zeros(65) + brancos(15) + zeros(65));

    // DMI is not accepted by this layout. The error must open with the title it belongs to, so
    // that it can be found in a file of many.
    Abc especie;
    especie.titulo().EspecieDoc = QStringLiteral("DMI");
    const QString m = mensagemDe([&] { especie.remessa(); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("Título 1")) && m.contains(QStringLiteral("Espécie"))) << m.toStdString();
}

namespace {

// A return detail that agrees with the fixture: beneficiary code 123456, own number 4567 and
// wallet 110. The value is passed as text so that a test can put a letter in it. The 148.50 at 254
// is what the title must show as received.
QString detalhe400(const char* ocorrencia, const char* motivos, const char* valor = "0000000015000")
{
    return registro(400, {{1, "102" "11222333000181"}, {18, txt("123456", 20)}, {38, txt("S-1", 25)}, {63, "0000004567"},
                          {83, "110"}, {108, "2"}, {109, ocorrencia}, {111, "050325"}, {117, txt("NF1", 10)}, {147, "150326"},
                          {153, valor}, {174, "03"}, {176, num(150, 13)}, {254, num(14850, 13)}, {378, motivos}, {386, "060325"}});
}

} // namespace

// The three details give a payment without reasons, a refusal with reasons and a protest
// confirmation whose reason field must be ignored.
TEST(AbcBrasil, Retorno400)
{
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {47, txt("LOJA EXEMPLO", 30)}, {77, "246ABC BRASIL"}, {95, "050325"}});
    const QString trailer = registro(400, {{1, "9"}});
    const QStringList linhas{header, detalhe400("06", ""), detalhe400("03", "AB0016"), detalhe400("19", "AB"), trailer};
    Abc r;
    r.ler(linhas);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 3);
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(pago.NossoNumero, QStringLiteral("0000004567"));
    EXPECT_EQ(pago.Carteira, QStringLiteral("110"));
    // Species 03 comes back as CH, though the remittance test writes 03 from CHQ, and the 2 at
    // position 108 is read as the linked kind.
    EXPECT_EQ(pago.EspecieDoc, QStringLiteral("CH"));
    EXPECT_EQ(pago.CaracTitulo, TZUDaCaracTitulo::tcVinculada);
    EXPECT_EQ(pago.ValorRecebido, Decimal::parse(u"148.5"));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 6));
    EXPECT_TRUE(pago.MotivoRejeicaoComando.isEmpty());
    const TZUDaTitulo& recusado = r.b.ListadeBoletos().Objects(1);
    // Reasons are read two characters at a time: AB0016 splits into AB, 00 and 16, and 00 stands
    // for no reason and is dropped.
    EXPECT_EQ(recusado.MotivoRejeicaoComando, (QStringList{QStringLiteral("AB"), QStringLiteral("16")}));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando.value(1), QStringLiteral("DATA DE VENCIMENTO INVÁLIDA OU IGUAL A ATUAL"));
    const TZUDaTitulo& protesto = r.b.ListadeBoletos().Objects(2);
    EXPECT_EQ(protesto.OcorrenciaOriginal.Tipo, O::toRetornoRecebimentoInstrucaoProtestar);
    EXPECT_TRUE(protesto.MotivoRejeicaoComando.isEmpty());

    // A file of another beneficiary is refused. The message quotes the 20-character field as it
    // stands in the file, which explains the run of blanks after 123456.
    Abc outro;
    outro.b.Cedente().CodigoCedente = QStringLiteral("999");
    EXPECT_EQ(mensagemDe([&] { outro.ler(linhas); }),
              QStringLiteral("O Código de cedente do arquivo 123456               não é o mesmo do componente 999."));
    // The component already holds a title when the third line fails on its value. The error must
    // name that line, and the list must still hold just the one title, without the valid detail
    // read before the failure.
    Abc x;
    x.titulo();
    const QString m = mensagemDe([&] { x.ler({header, detalhe400("06", ""), detalhe400("06", "", "000000001X000"), trailer}); });
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 3"))) << m.toStdString();
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 1);
    EXPECT_EQ(x.b.ListadeBoletos().Objects(0).SeuNumero, QStringLiteral("S-1"));
}

// The first title has an invoice and so gets five segments, the second four. With two headers and
// two trailers the file has 13 lines.
TEST(AbcBrasil, Remessa240)
{
    Abc r(TZUDaLayoutRemessa::c240);
    TZUDaCedente& c = r.b.Cedente();
    c.TipoCarteira = TZUDaTipoCarteira::tctSimples;
    c.TipoDocumento = 1;
    c.ResponEmissao = TZUDaResponEmissao::tbBancoEmite;
    TZUDaTitulo& um = r.titulo();
    um.setDataProtesto(um.Vencimento().addDays(10));
    um.Mensagem = {QStringLiteral("Primeira linha")};
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    um.DataMulta = QDate(2026, 3, 16);
    um.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.5");
    // Without a person type the Q segment is expected with a blank at position 18, still followed
    // by the document number.
    um.Sacado.Pessoa = TZUDaPessoa::pNenhum;
    nota(um, "123");
    TZUDaTitulo& dois = r.titulo("8");
    dois.CaracTitulo = TZUDaCaracTitulo::tcVinculada;
    dois.setValorDocumento(Decimal(2500));
    // Without a protest date this code must not reach the file: 3 is expected at 221. The
    // write-off date 30 days after the due date gives 030 at 225.
    dois.Instrucao1 = QStringLiteral(" 5 ");
    dois.DataBaixa = dois.Vencimento().addDays(30);

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 2 + 5 + 4 + 2);
    QString segmentos;
    // The segment number runs on through the batch, 1 to 9, and does not restart at the second
    // title.
    for (int i = 2; i < 11; ++i) {
        EXPECT_EQ(campo(l[i], 9, 5), num(i - 1, 5)) << "segment " << i - 1;
        segmentos += campo(l[i], 14, 1);
    }
    EXPECT_EQ(segmentos, QStringLiteral("PQRSYPQRS"));
    mesmaLinha(l[0], registro(240, {{1, "24600000"}, {18, "2" "11222333000181" + txt("CONV77", 20) + txt("CONV77", 20)},
                                    {73, txt("LOJA EXEMPLO SAO JOAO", 30) + txt("BANCO ABC BRASIL", 30)},
                                    {143, "1" "01032025" "093015" "000007" "040" "00000"}}));
    mesmaLinha(l[1], registro(240, {{1, "24600011R01"}, {14, "030"}, {18, "2" "011222333000181" + txt("CONV77", 20) + txt("CONV77", 20)},
                                    {74, txt("LOJA EXEMPLO SAO JOAO", 30)}, {184, "00000007" "01032025" "00000000"}}));
    // The 121 at position 44 is the beneficiary's Modalidade, not the title's wallet 110. Interest
    // of 0.50 is written as 50, and at 196 the own number comes again with its digit. The protest
    // is code 1 with 10 days.
    mesmaLinha(l[2], registro(240, {{1, "2460001300001P 01" + txt("CONV77", 20) + "500000" "121" "0000004567" "0" "1" "122" "2"},
                                    {63, txt("S-1", 15) + "15032026" + num(15000, 15) + "00000" "0" "02" "N" "01032025"},
                                    {118, "1" "00000000" + num(50, 15) + "0" "00000000" + zeros(15) + zeros(15) + zeros(15)},
                                    {196, txt("00000045670", 25) + "1" "10" "2" "000" "09" + zeros(10)}}));
    mesmaLinha(l[3], registro(240, {{1, "2460001300002Q 01" " " "000012345678909" + txt("José da Silva", 40) + txt("Rua Á 10ap 1", 40)},
                                    {114, txt("Centro", 15) + "06010" "000" + txt("Osasco", 15) + "SP" "0" + zeros(15)}, {210, "000"}}));
    mesmaLinha(l[4], registro(240, {{1, "2460001300003R 01" + zeros(48) + "2" "16032026" + num(20000, 15)}}));
    mesmaLinha(l[5], registro(240, {{1, "2460001300004S 01" "101" + txt("Primeira linha", 70) + brancos(70) + "01"}}));
    // An invoice takes 82 positions here, since its value has 15 digits instead of 13. The first
    // begins at 20 and the next slot at 102, left as blanks and zeros.
    mesmaLinha(l[6], registro(240, {{1, "2460001300005Y 01" "52" + txt("123", 15) + num(10000, 15) + "28022025" + txt("3525", 44)},
                                    {102, brancos(15) + zeros(67)}}));
    EXPECT_EQ(campo(l[7], 58, 1), QStringLiteral("5"));
    EXPECT_EQ(campo(l[7], 221, 7), QStringLiteral("3" "00" "2" "030")) << "no protest date: 3, whatever the instruction held";
    // The count 11 is the nine segments plus the batch's own header and trailer. Totals are split
    // by kind: one title of 150.00 in the first pair and the linked one of 2500.00 in the second.
    mesmaLinha(l[11], registro(240, {{1, "24600015"}, {18, "000011" "000001" + num(15000, 17) + "000001" + num(250000, 17) + "000000" + zeros(17) + "000000" + zeros(17)}}));
    mesmaLinha(l[12], registro(240, {{1, "24699999"}, {18, "000001" "000013" "000000"}}));
    // The totals belong to a single run. If they were carried over, the run below would write 2
    // titles and 5000.00 in the trailer.
    EXPECT_EQ(r.l().QtdCobrancaVinculada, 1);
    EXPECT_EQ(r.l().TotalCobrancaVinculada, Decimal(2500));
    EXPECT_EQ(r.remessa(), primeira) << "a second run gives the same file";
    // Neither the beneficiary nor the titles are rewritten.
    EXPECT_EQ(c.TipoCarteira, TZUDaTipoCarteira::tctSimples);
    EXPECT_EQ(c.TipoDocumento, 1);
    EXPECT_EQ(c.ResponEmissao, TZUDaResponEmissao::tbBancoEmite);
    EXPECT_EQ(dois.Instrucao1, QStringLiteral(" 5 "));
    EXPECT_TRUE(um.Instrucao2.isEmpty());

    struct Recusa { const char* oQue; std::function<void(TZUDaTitulo&)> ajuste; const char* texto; };
    // Instruction 5 is refused only because a protest date comes with it; the second title above
    // holds the same code without a date and is written. A term of 120 days does not fit the two
    // digits of its field.
    const Recusa recusas[] = {
        {"protest code", [](TZUDaTitulo& t) { t.Instrucao1 = QStringLiteral("5"); t.setDataProtesto(t.Vencimento().addDays(10)); },
         "Código de protesto informado incorretamente!"},
        {"write-off code", [](TZUDaTitulo& t) { t.Instrucao2 = QStringLiteral("4"); }, "Código de Baixa/Devolução informado incorretamente!"},
        {"protest days", [](TZUDaTitulo& t) { t.setDataProtesto(t.Vencimento().addDays(120)); }, "DiasProtesto"},
        {"characteristic", [](TZUDaTitulo& t) { t.CaracTitulo = TZUDaCaracTitulo::tcDireta; }, "Característica"},
    };
    for (const Recusa& rc : recusas) {
        Abc x(TZUDaLayoutRemessa::c240);
        rc.ajuste(x.titulo());
        const QString m = mensagemDe([&] { x.remessa(); });
        EXPECT_TRUE(m.startsWith(QStringLiteral("Título 1")) && m.contains(QString::fromUtf8(rc.texto))) << rc.oQue << ": " << m.toStdString();
    }
}

namespace {

// The due date 31/12/2025 differs from the fixture's 15/03/2026, so the test can tell that it was
// read from the file. The value is text, for the same use as in detalhe400.
QString segmentoT(const char* ocorrencia, const char* motivos, const char* valor = "000000000015000")
{
    return registro(240, {{1, "2460001300001T "}, {16, ocorrencia}, {47, "0000004567"}, {58, "1" + txt("S-1", 15) + "31122025" + QString::fromLatin1(valor)},
                          {133, "1" "000012345678909" + txt("JOSE DA SILVA", 40)}, {199, num(150, 15)}, {214, motivos}});
}

// Carries no own number: it completes the title opened by the T segment just before it. The second
// date, 06/03/2025, is the one expected as the credit date.
QString segmentoU()
{
    return registro(240, {{1, "2460001300002U "}, {16, "06"}, {18, num(120, 15)}, {78, num(14850, 15)}, {138, "05032025" "06032025"}});
}

} // namespace

TEST(AbcBrasil, Retorno240)
{
    const QString header = registro(240, {{1, "24600000"}, {18, "2" "11222333000181" + txt("CONV77", 20)}, {73, txt("LOJA EXEMPLO", 30)},
                                          {143, "2" "05032025"}, {158, "000012"}});
    const QString trailer = registro(240, {{1, "24699999"}});
    // Four T segments and a single U must give four titles, so a T without its U still counts.
    const QStringList linhas{header, registro(240, {{1, "24600011R01"}}), segmentoT("06", ""), segmentoU(), segmentoT("03", "0900  1600"),
                             segmentoT("37", "A1B2C3D4"), segmentoT("10", "05"), trailer};
    Abc r(TZUDaLayoutRemessa::c240);
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 4);
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(pago.NossoNumero, QStringLiteral("0000004567"));
    // The single digit 1 at position 58 is expected as wallet 001.
    EXPECT_EQ(pago.Carteira, QStringLiteral("001"));
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 12, 31));
    EXPECT_EQ(pago.ValorDocumento(), Decimal(150));
    EXPECT_EQ(pago.ValorPago, Decimal::parse(u"148.5"));
    EXPECT_EQ(pago.ValorRecebido, Decimal::parse(u"148.5"));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 6));
    EXPECT_EQ(pago.Sacado.NomeSacado, QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(pago.Sacado.Pessoa, TZUDaPessoa::pFisica);
    const TZUDaTitulo& recusado = r.b.ListadeBoletos().Objects(1);
    // In pairs, 0900, two blanks and 1600 give 09, 00, blank, 16 and 00; zeros and blanks are
    // dropped, even in the middle.
    EXPECT_EQ(recusado.MotivoRejeicaoComando, (QStringList{QStringLiteral("09"), QStringLiteral("16")}));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("NOSSO NÚMERO DUPLICADO"), QStringLiteral("DATA DE VENCIMENTO INVÁLIDA OU IGUAL A ATUAL")}));
    const TZUDaTitulo& dda = r.b.ListadeBoletos().Objects(2);
    // For occurrence 37 the field is kept whole instead of being cut into pairs, and it serves as
    // its own description.
    EXPECT_EQ(dda.MotivoRejeicaoComando, QStringList{QStringLiteral("A1B2C3D4")});
    EXPECT_EQ(dda.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("A1B2C3D4")});
    const TZUDaTitulo& baixado = r.b.ListadeBoletos().Objects(3);
    EXPECT_EQ(baixado.OcorrenciaOriginal.Tipo, O::toRetornoBaixadoInstAgencia);
    EXPECT_EQ(baixado.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("05 - Outros Motivos")});

    // A beneficiary with a CPF finds it zero-filled in the file.
    QString cpf = header;
    // Index 17 is position 18 of the record. The type and the 14 digits replace exactly 15
    // characters, so the fields after them stay in place.
    cpf.replace(17, 15, QStringLiteral("1" "00012345678909"));
    Abc pessoa(TZUDaLayoutRemessa::c240);
    pessoa.b.Cedente().TipoInscricao = TZUDaPessoa::pFisica;
    pessoa.b.Cedente().setCNPJCPF(QStringLiteral("123.456.789-09"));
    pessoa.ler({cpf, segmentoT("06", ""), trailer});
    EXPECT_EQ(pessoa.b.ListadeBoletos().Count(), 1);

    // The file's document is compared with the beneficiary's, and a different one stops the
    // reading.
    Abc outro(TZUDaLayoutRemessa::c240);
    outro.b.Cedente().setCNPJCPF(QStringLiteral("11.444.777/0001-61"));
    EXPECT_EQ(mensagemDe([&] { outro.ler(linhas); }), QStringLiteral("CNPJ\\CPF do arquivo inválido"));

    Abc x(TZUDaLayoutRemessa::c240);
    x.titulo();
    QStringList ruim = linhas;
    // Index 4 is the fifth line, a T segment that comes after one title has been read in full.
    ruim[4] = segmentoT("03", "", "00000000001X000");
    const QString m = mensagemDe([&] { x.ler(ruim); });
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 5"))) << m.toStdString();
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 1);
    // The header holds LOJA EXEMPLO, so finding the fixture's name shows that a failed reading
    // leaves the beneficiary as it was too.
    EXPECT_EQ(x.b.Cedente().Nome, QStringLiteral("Loja Exemplo São João"));
}
