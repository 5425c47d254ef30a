/*
 * Exercises the Banese rules: the ASBACE key inside the barcode, the code tables, the remittance
 * files of 400 and 240 columns and the reading of return files. The fixture adds a Banese payee
 * and a title factory to the common test component. Remittance tests fill titles, build the file
 * and compare whole records or single fields at column positions counted from 1. Return tests
 * build the records themselves, have them read and inspect the titles that result. Several tests
 * also build a file twice or read a faulty one, to show that titles and counters keep their state.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/banks/TZUDaBancoBanese.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

using O = TZUDaTipoOcorrencia;

// The layout is chosen at construction and can be changed later through b.LayoutRemessa, as the
// code table test does.
struct Banese : Componente {
    explicit Banese(TZUDaLayoutRemessa layout = TZUDaLayoutRemessa::c400)
        : Componente(TZUDaTipoCobranca::cobBanese, layout)
    {
        TZUDaCedente& c = b.Cedente();
        cedentePadrao(c, QStringLiteral("21"), QStringLiteral("908070"), QStringLiteral("908070"));
        // Set after cedentePadrao so that this digit holds whatever that call fills in. It ends up
        // in the key, in the printed payee code and in the file headers.
        c.ContaDigito = QStringLiteral("5");
    }
    // Each call adds another title to the component's list and returns a reference to it. Tests
    // keep earlier references while adding titles, so the list must not move its elements.
    TZUDaTitulo& titulo(const char* nossoNumero = "45678902")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("1"));
        t.setNossoNumero(QString::fromLatin1(nossoNumero));
        tituloDeTeste(t, "Aracaju", "SE", "49000-000");
        return t;
    }
    TZUDaBancoBanese& banese() { return layout<TZUDaBancoBanese>(); }
};

// Fills with blanks on the left; text longer than n is left whole. fromLatin1 suits plain ASCII
// only, since an accented UTF-8 letter would become two characters.
QString direita(const char* texto, int n) { return QString::fromLatin1(texto).rightJustified(n, QLatin1Char(' ')); }

} // namespace

TEST(Banese, DigitoChaveECodigoDeBarras)
{
    struct Caso {
        const char* nossoNumero;
        const char* digito;
        const char* chave;
    };
    // 045678902: base 02145678902, sum 248, digit 5; 045678916: the key's remainder 1 moves D1 from 2 to 3.
    const Caso casos[] = {{"45678902", "5", "2100908070545678902504727"}, {"45678916", "5", "2100908070545678916504738"}};
    for (const Caso& c : casos) {
        // A new component for each number, because building a barcode leaves the key behind in the
        // bank object.
        Banese r;
        TZUDaTitulo& t = r.titulo(c.nossoNumero);
        EXPECT_EQ(r.banese().CalcularDigitoVerificador(t), QString::fromLatin1(c.digito));
        EXPECT_EQ(r.banese().MontarCampoNossoNumero(t), QString::fromLatin1(c.nossoNumero) + QString::fromLatin1(c.digito));
        EXPECT_EQ(r.banese().CalcularCampoASBACE(t), QString::fromLatin1(c.chave));
        // CalcularCampoASBACE returns the key without storing it. The six blanks are the
        // separators between the seven groups of an empty key.
        EXPECT_EQ(r.banese().ASBACE(), QStringLiteral("      ")) << "no barcode built yet";
        const QString barras = r.banese().MontarCodigoBarras(t);
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("047"), t.Vencimento(), QStringLiteral("15000"), QString::fromLatin1(c.chave)));
        conferir(barras, r.banese().MontarLinhaDigitavel(barras, t));
    }
    Banese r;
    TZUDaTitulo& t = r.titulo();
    (void)r.banese().MontarCodigoBarras(t);
    // The stored key is shown in groups of four, so its 25 digits leave a single one at the end.
    EXPECT_EQ(r.banese().ASBACE(), QStringLiteral("2100 9080 7054 5678 9025 0472 7"));
    r.banese().setASBACE(QStringLiteral("ABC"));
    EXPECT_EQ(r.banese().ASBACE(), QStringLiteral("ABC      "));
    EXPECT_EQ(r.banese().MontarCampoCodigoCedente(t), QStringLiteral("21/009080705"));

    // A ninth significant digit is carried by neither the digit nor the files: refused.
    TZUDaTitulo& nove = r.titulo("145678902");
    EXPECT_TRUE(mensagemDe([&] { (void)r.banese().MontarCampoNossoNumero(nove); }).contains(QStringLiteral("mais de 8 dígitos")));
    // A letter in the account digit is no key.
    r.b.Cedente().ContaDigito = QStringLiteral("X");
    // The key takes digits only, so the X stops the barcode with a message instead of entering the
    // check digit sums.
    EXPECT_TRUE(mensagemDe([&] { (void)r.banese().MontarCodigoBarras(t); }).startsWith(QStringLiteral("Chave ASBACE inválida")));
}

TEST(Banese, CodigosEMotivos)
{
    Banese r;
    TZUDaBancoBanese& l = r.banese();
    struct Caso {
        int codigo;
        O c400, c240;
    };
    // Codes 29 and 35 have a meaning in c240 only and fall to toRetornoOutrasOcorrencias in c400.
    // An unlisted code such as 10 does so in both.
    const Caso casos[] = {
        {6, O::toRetornoLiquidado, O::toRetornoLiquidado},
        {29, O::toRetornoOutrasOcorrencias, O::toRetornoOcorrenciasDoSacado},
        {35, O::toRetornoOutrasOcorrencias, O::toRetornoDesagendamentoDebitoAutomatico},
        {99, O::toRetornoRemessaRejeitada, O::toRetornoRemessaRejeitada},
        {10, O::toRetornoOutrasOcorrencias, O::toRetornoOutrasOcorrencias},
    };
    for (const Caso& c : casos) {
        r.b.LayoutRemessa = TZUDaLayoutRemessa::c400;
        EXPECT_EQ(l.CodOcorrenciaToTipo(c.codigo), c.c400) << c.codigo;
        r.b.LayoutRemessa = TZUDaLayoutRemessa::c240;
        EXPECT_EQ(l.CodOcorrenciaToTipo(c.codigo), c.c240) << c.codigo;
    }
    // This still runs under c240, the layout set by the last pass of the loop. The same type under
    // c400, below, has no code and falls back to 02.
    EXPECT_EQ(l.TipoOcorrenciaToCod(O::toRetornoAcertoDadosRateioCredito), QStringLiteral("33"));
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoTituloEmSer), QStringLiteral("11-Título em Carteira(Em Ser)"));
    r.b.LayoutRemessa = TZUDaLayoutRemessa::c400;
    EXPECT_EQ(l.TipoOcorrenciaToCod(O::toRetornoAcertoDadosRateioCredito), QStringLiteral("02"));
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoOutrasOcorrencias), QStringLiteral("02-Entrada Confirmada"));

    struct Motivo {
        O tipo;
        int codigo;
        const char* texto;
    };
    // These cases run under c400. Codes outside a known list give the number filled to two digits
    // with a general text, as 3 gives 03, but toRetornoInstrucaoRejeitada gives an empty text.
    const Motivo motivos[] = {
        {O::toRetornoBaixado, 10, "COMANDADA CLIENTE ARQUIVO"},
        {O::toRetornoBaixado, 3, "03 - Outros Motivos"},
        {O::toRetornoRegistroRecusado, 8, "NOSSO NUMERO INVALIDO"},
        {O::toRetornoEntradaRejeitadaCarne, 19, "TITULOS A CARGO DE BANCOS CORRESPODENTES COM VENCIMENTO INFERIOR A XX DIAS"},
        {O::toRetornoRegistroRecusado, 63, "ENTRADA TITULO JA CADASTRADO"},
        {O::toRetornoRegistroRecusado, 68, "DEBITO AUTOMATICO AGENDADO"},
        {O::toRetornoRegistroRecusado, 69, "69 - Outros Motivos"},
        {O::toRetornoLiquidado, 4, "COMPENSAÇÃO ELETRONICA"},
        {O::toRetornoLiquidado, 9, "09 - Outros Motivos"},
        {O::toRetornoTarifaOcorrencias, 20, "TARIFA EMISSÃO BOLETO EMITIDO PELO BANCO"},
        {O::toRetornoTarifaOcorrencias, 44, "44 - Outros Motivos"},
        {O::toRetornoInstrucaoRejeitada, 8, ""},
    };
    for (const Motivo& m : motivos)
        EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.texto)) << m.codigo;
    EXPECT_EQ(TZUDaBancoBanese::CodigoLiquidacao_Descricao(6), QStringLiteral("Internet Banking"));
    // An unknown settlement code gives an empty text. QString compares null and empty as equal, so
    // either would pass.
    EXPECT_EQ(TZUDaBancoBanese::CodigoLiquidacao_Descricao(1), QString());
}

TEST(Banese, Remessa400)
{
    Banese r;
    TZUDaTitulo& um = r.titulo();
    // The protest date lies 15 days after the due date. In the record this shows as P615 at column
    // 157, in place of the instruction 01 set on the next line.
    um.setDataProtesto(QDate(2025, 3, 25));
    um.Instrucao1 = QStringLiteral("01");
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    um.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.5");
    um.Mensagem = QStringList{QStringLiteral("Pague em dia")};
    TZUDaTitulo& dois = r.titulo("45678916");
    dois.Instrucao1 = QStringLiteral("3");
    dois.OcorrenciaOriginal.Tipo = O::toRemessaBaixar;
    dois.DataDesconto = QDate(1999, 12, 31);
    dois.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("11.444.777/0001-61");
    dois.Sacado.SacadoAvalista.Pessoa = TZUDaPessoa::pJuridica;
    dois.Mensagem = QStringList{QStringLiteral("Primeira"), QStringLiteral("Segunda")};

    // Kept so that a later build can be compared byte for byte. Building must leave no trace in
    // the titles or in the record numbering.
    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    // Header, two titles and trailer: the second message line of dois adds no record.
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, "00000908070"}, {47, "LOJA EXEMPLO"}, {77, "047BANESE"},
                                   {95, "010325"}, {395, "000001"}}));
    // Amounts go out in cents without a separator: 150.00 as 15000, interest of 0.50 as 50 and a
    // fine of 2% as 200. Column 73 holds 1 when there is a fine, and 0 for dois.
    EXPECT_EQ(l[1], registro(400, {{1, "102" "11222333000181" "00000908070"}, {38, "S-1"}, {63, "4567890250" "1" + num(200, 9)},
                                   {89, "0000" "0" + zeros(14) + "1" "01" "NF1"},
                                   {121, "100325" "000" + num(15000, 10) + "047" "00501" "01" "N" "010325" "P615" "0" + num(50, 12)
                                             + "000000" + zeros(39) + "01" "00098765432100" "JOSE DA SILVA"},
                                   {275, "RUA A10"}, {315, "CENTRO"}, {327, "49000000" "ARACAJU"}, {350, "SE" "PAGUE EM DIA"},
                                   {392, "000" "000002"}}));
    EXPECT_EQ(campo(l[2], 63, 11), QStringLiteral("4567891650" "0"));
    EXPECT_EQ(campo(l[2], 93, 15), QStringLiteral("2" "11444777000161"));
    EXPECT_EQ(campo(l[2], 109, 2), QStringLiteral("02")) << "the movement code of the instruction";
    // Instruction 3 is filled to 03, and the discount date from 1999 goes out as six zeros.
    EXPECT_EQ(campo(l[2], 157, 5) + campo(l[2], 174, 6), QStringLiteral("0300" "9" "000000"));
    // Only the first message line is carried, in capitals.
    EXPECT_EQ(campo(l[2], 352, 40).trimmed(), QStringLiteral("PRIMEIRA"));
    EXPECT_EQ(l[3], registro(400, {{1, "9"}, {395, "000004"}}));
    EXPECT_EQ(r.remessa(), primeira);
    // The 03 in the file is made while writing; the title keeps its own 3.
    EXPECT_EQ(dois.Instrucao1, QStringLiteral("3"));

    Banese banco;
    // When the bank reissues, columns 143 to 149 read 00000 and 21 where the first file has 00501
    // and 01.
    banco.b.Cedente().ResponEmissao = TZUDaResponEmissao::tbBancoReemite;
    banco.titulo();
    EXPECT_EQ(campo(banco.linhas()[1], 143, 7), QStringLiteral("00000" "21"));

    // Values that do not fit are refused with the title and the field, never cut.
    struct Ruim {
        void (*preparar)(TZUDaTitulo&);
        const char* campo;
    };
    // Each value is one character too long for its field: protest after 113 days where two digits
    // fit, wallet 11 in a single column, and a three-digit instruction in two.
    const Ruim ruins[] = {
        {[](TZUDaTitulo& t) { t.setDataProtesto(QDate(2025, 7, 1)); }, "Dias de protesto"},
        {[](TZUDaTitulo& t) { t.setCarteira(QStringLiteral("11")); }, "Carteira"},
        {[](TZUDaTitulo& t) { t.Instrucao2 = QStringLiteral("123"); }, "Instrução 2"},
    };
    for (const Ruim& x : ruins) {
        // A fresh component, since a bad title left in the list would stop the next case's file
        // too.
        Banese b;
        x.preparar(b.titulo());
        const QString m = mensagemDe([&] { b.remessa(); });
        EXPECT_TRUE(m.startsWith(QStringLiteral("Título 1")) && m.contains(QString::fromUtf8(x.campo))) << m.toStdString();
    }
}

TEST(Banese, Remessa240)
{
    Banese r(TZUDaLayoutRemessa::c240);
    TZUDaTitulo& um = r.titulo();
    um.setDataProtesto(QDate(2025, 3, 25));
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    um.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.5");
    TZUDaTitulo& dois = r.titulo("45678916");
    // With its own number empty, dois is identified by NumeroDocumento: NF2 appears at column 218
    // of its P segment.
    dois.SeuNumero.clear();
    dois.NumeroDocumento = QStringLiteral("NF2");
    dois.OcorrenciaOriginal.Tipo = O::toRemessaBaixar;
    dois.Sacado.Pessoa = TZUDaPessoa::pJuridica;
    dois.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista");
    dois.Sacado.SacadoAvalista.Pessoa = TZUDaPessoa::pJuridica;
    dois.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("11.444.777/0001-61");
    dois.ValorDesconto = Decimal(5);
    dois.DataDesconto = QDate(2025, 3, 5);
    dois.setValorDocumento(Decimal::parse(u"20.5"));
    TZUDaTitulo& tres = r.titulo("3");
    tres.CodigoMora = QStringLiteral("2");
    tres.DataBaixa = QDate(2025, 4, 9);
    tres.PercentualMulta = kiv::platform::Decimal::parse(u"10");
    tres.MultaValorFixo = true;
    tres.DataMulta = QDate(2025, 3, 15);

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    // File header, batch header, three segments for each of three titles, batch trailer and file
    // trailer: 2 + 9 + 2 = 13.
    ASSERT_EQ(l.size(), 13);
    // The numbering runs on through the batch from 1 to 9 and does not restart for each title.
    // Segments P, Q and R follow one another within a title.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(campo(l[2 + i], 1, 14), QStringLiteral("04700013") + num(i + 1, 5) + QLatin1Char("PQR"[i % 3]))
            << "each segment its own number";
    // Texts are set to the right and keep their case here, unlike the capitals of the 400-column
    // file.
    EXPECT_EQ(l[0], registro(240, {{1, "04700000"}, {18, "2" "11222333000181" + zeros(20) + "00021" "0" "000000908070" "5"},
                                   {73, "Loja Exemplo"}, {103, "BANESE"}, {143, "1" "01032025" "093015" "000007" "101" "00000"},
                                   {192, direita("REMESSA-PRODUCAO", 20)}}));
    EXPECT_EQ(l[1], registro(240, {{1, "04700011R01  060 2" "011222333000181" + zeros(20) + "00021" "0" "000000908070" "5"},
                                   {74, direita("Loja Exemplo", 30)}, {184, "00000007" "01032025" "00000000"}}));
    // At column 221, 1 and 15 are protest after 15 days, followed by 2 and 060 for the write-off.
    // The titles without protest have 3 and 00 at the same place.
    EXPECT_EQ(l[2], registro(240, {{1, "0470001300001P 01" "00021" "0" "000000908070" "5"}, {38, num(456789025, 20) + "11122" "NF1"},
                                   {78, "10032025" + num(15000, 15) + "00000" " " "02" "N" "01032025" "1" "00000000" + num(50, 15)
                                            + "0" + zeros(8) + zeros(45) + zeros(22) + "S-1" "1" "15" "2" "060" "09" + zeros(10) + "1"}}));
    EXPECT_EQ(l[3], registro(240, {{1, "0470001300002Q 01" "1" "000098765432100"}, {34, direita("Jose da Silva", 40)},
                                   {74, direita("Rua A 10 ", 40)}, {114, direita("Centro", 15)}, {129, "49000000"},
                                   {137, direita("Aracaju", 15) + "SE" "0" + zeros(15)}, {210, zeros(23)}}));
    // No DataMulta was given, so the fine of 2% starts on the day after the due date. Kind 2 marks
    // a percentage.
    EXPECT_EQ(l[4], registro(240, {{1, "0470001300003R 01" + zeros(48) + "2" "11032025" + num(200, 15)}, {200, zeros(29)}, {231, "0"}}));
    EXPECT_EQ(campo(l[5], 16, 2) + campo(l[6], 16, 2) + campo(l[7], 16, 2), QStringLiteral("020202"));
    EXPECT_EQ(campo(l[5], 118, 48), QStringLiteral("3") + zeros(8) + zeros(15) + "1" "05032025" + num(500, 15));
    EXPECT_EQ(campo(l[5], 196, 32), zeros(22) + "NF2" "3" "00" "1" "060");
    EXPECT_EQ(campo(l[6], 18, 1) + campo(l[6], 154, 16), QStringLiteral("2" "2" "011444777000161"));
    // CodigoMora 2 is taken as it stands. DataBaixa lies 30 days after the due date, which gives
    // write-off code 1 with 030.
    EXPECT_EQ(campo(l[8], 118, 1) + campo(l[8], 221, 7), QStringLiteral("2" "3001030"));
    // A fixed fine of 10.00 is kind 1 with 1000 cents, and the given DataMulta is used.
    EXPECT_EQ(campo(l[10], 66, 24), QStringLiteral("1" "15032025") + num(1000, 15));
    // The 11 records are the nine segments plus the batch's own header and trailer. The three
    // amounts add up to 32050 cents.
    EXPECT_EQ(l[11], registro(240, {{1, "04700015"}, {18, "000011" "000003" + num(15000 + 2050 + 15000, 17) + zeros(69)}}));
    // One batch and 13 records, the file header and this trailer included.
    EXPECT_EQ(l[12], registro(240, {{1, "04799999"}, {18, "000001" "000013" "000000"}}));
    EXPECT_EQ(r.remessa(), primeira) << "a second file numbers and sums from the start";
    // NumeroDocumento stood in for the empty own number in the file only; nothing is written back
    // to the title.
    EXPECT_TRUE(dois.SeuNumero.isEmpty());

    r.b.Homologacao = true;
    EXPECT_EQ(campo(r.linhas()[0], 192, 20), direita("REMESSA-TESTE", 20));

    Banese dias(TZUDaLayoutRemessa::c240);
    // A protest term of 120 days cannot fit the two-digit field, so the file is refused with the
    // title's position.
    dias.titulo().setDiasDeProtesto(120);
    EXPECT_TRUE(mensagemDe([&] { dias.remessa(); }).startsWith(QStringLiteral("Título 1")));
}

TEST(Banese, Retorno400)
{
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000908070"}, {47, txt("LOJA EXEMPLO", 30)},
                                          {77, "047BANESE"}, {95, "050325"}});
    // Builds one detail record. The parts that vary are the occurrence, the reasons as up to four
    // pairs of digits at column 378, and the amount in cents.
    const auto detalhe = [](const char* ocorrencia, const char* motivos, const QString& valor) {
        return registro(400, {{1, "102" "11222333000181"}, {38, txt("S-1", 25)}, {63, "45678902"}, {83, "03"},
                              {108, "1" + QString::fromLatin1(ocorrencia) + "050325" "NF1"}, {147, "100325"}, {156, valor},
                              {174, "01" + num(180, 13)}, {215, num(10, 13) + num(20, 13) + num(30, 13) + num(14820, 13) + num(40, 13)},
                              {378, motivos}});
    };
    const QStringList linhas{header, detalhe("06", "  0801  ", num(15000, 10)), detalhe("03", "1963", num(5000, 10)),
                             registro(400, {{1, "9"}})};
    Banese r;
    r.ler(linhas);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    // The eight digits of the file are filled to the nine of the component's number.
    EXPECT_EQ(t.NossoNumero, QStringLiteral("045678902"));
    EXPECT_EQ(t.Carteira, QStringLiteral("01"));
    EXPECT_EQ(t.CodigoLiquidacao, QStringLiteral("03"));
    EXPECT_EQ(t.EspecieDoc, QStringLiteral("DM"));
    EXPECT_EQ(t.ValorDocumento(), Decimal(150));
    EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"148.2"));
    EXPECT_EQ(t.ValorMoraJuros, kiv::platform::Decimal::parse(u"0.4"));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 5));
    // Blank pairs are kept as 00 so that the list has four entries, but they get no description.
    // The two lists therefore differ in length and cannot be matched by index.
    EXPECT_EQ(t.MotivoRejeicaoComando, (QStringList{QStringLiteral("00"), QStringLiteral("08"), QStringLiteral("01"), QStringLiteral("00")}));
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, (QStringList{QStringLiteral("EM CARTÓRIO"), QStringLiteral("POR SALDO")}));
    const TZUDaTitulo& recusado = r.b.ListadeBoletos().Objects(1);
    // value(1) returns an empty string when the entry is absent, so a short list fails the
    // comparison without an out-of-range access.
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando.value(1), QStringLiteral("ENTRADA TITULO JA CADASTRADO"));
    EXPECT_EQ(r.b.Cedente().Nome, QStringLiteral("Loja Exemplo")) << "read only with LeCedenteRetorno";

    QStringList ruim = linhas;
    // The letter in the reason makes the third record unreadable. The message counts records from
    // 1, while the list index is 2.
    ruim[2] = detalhe("06", "0A", num(5000, 10));
    const QString m = mensagemDe([&] { r.ler(ruim); });
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 3"))) << m.toStdString();
    EXPECT_EQ(r.b.ListadeBoletos().Objects(0).ValorDocumento(), Decimal(150)) << "nothing of a faulty file is taken";

    QStringList outro = linhas;
    // replace counts from 0, so index 3 is column 4, where the payee's CNPJ begins in a detail
    // record.
    outro[1].replace(3, 14, QStringLiteral("11444777000161"));
    EXPECT_EQ(mensagemDe([&] { r.ler(outro); }), QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    QStringList outraConta = linhas;
    // Index 26 is column 27 of the header; the account differs from the payee's in its last digit.
    outraConta[0].replace(26, 11, QStringLiteral("00000908071"));
    EXPECT_EQ(mensagemDe([&] { r.ler(outraConta); }), QStringLiteral("Agencia\\Conta do arquivo inválido"));
    // With this switch on, the foreign CNPJ is no longer an error but replaces the payee's data.
    // It comes last because later reads would be checked against the changed payee.
    r.b.LeCedenteRetorno = true;
    r.ler(outro);
    // Only the digits are compared, so a stored value with punctuation passes as well.
    EXPECT_EQ(QString(r.b.Cedente().CNPJCPF()).remove(QRegularExpression(QStringLiteral("[^0-9]"))), QStringLiteral("11444777000161"));
    EXPECT_EQ(r.b.Cedente().Nome, QStringLiteral("LOJA EXEMPLO"));
}

TEST(Banese, Retorno240)
{
    const QString header = registro(240, {{1, "04700000"}, {53, "00021"}, {59, "90807" "0"}, {73, txt("LOJA EXEMPLO", 30)},
                                          {143, "2"}, {158, "000012"}});
    // The batch header carries the payee's CNPJ and two dates, which become DataArquivo and
    // DataCreditoLanc. The file header above sets no date.
    const QString lote = registro(240, {{1, "04700011T01  060 2" "011222333000181"}, {192, "05032025" "06032025"}});
    // Builds a T segment, the record that opens a title. The U and W records after it add amounts,
    // dates and further reasons to that title.
    const auto segT = [](int n, const char* ocorrencia, const QString& valor, const char* seuNumero, const char* motivo) {
        return registro(240, {{1, "04700013" + num(n, 5) + "T " + ocorrencia}, {40, "01" + txt("45678902", 15)}, {59, txt("NF1", 11)},
                              {74, "10032025" + valor + "001" "12345"}, {106, txt(seuNumero, 25)}, {149, txt("JOSE", 40)},
                              {199, num(180, 15) + motivo}});
    };
    const QString u = registro(240, {{1, "0470001300002U 06"}, {18, num(100, 15) + zeros(45)}, {78, num(15000, 15) + num(14820, 15)},
                                     {108, zeros(30)}, {138, "05032025" "06032025"}});
    const QString w = registro(240, {{1, "0470001300004W 03"}, {29, "08"}});
    // A U segment ahead of the first T has no title to complete. It must be skipped without
    // reading its amounts, as the letters in a numeric column would otherwise stop the file.
    const QString uAntes = registro(240, {{1, "0470001300000U 06"}, {18, "lixo"}});
    const QStringList linhas{header, lote, uAntes, segT(1, "06", num(15000, 15), "0000", "0401"), u,
                             segT(3, "26", num(5000, 15), "S-2", "07"), w, registro(240, {{1, "04700015"}}),
                             registro(240, {{1, "04799999"}})};
    Banese r(TZUDaLayoutRemessa::c240);
    r.ler(linhas);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    EXPECT_EQ(r.b.DataCreditoLanc, QDate(2025, 3, 6));
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    // Two T segments make two titles; the stray U adds none.
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(t.NossoNumero, QStringLiteral("045678902"));
    // The own number 0000 counts as blank, and NumeroDocumento takes the bank's number too
    // although the record carries NF1.
    EXPECT_EQ(t.SeuNumero, t.NossoNumero) << "a blank own number is the bank's number";
    EXPECT_EQ(t.NumeroDocumento, t.NossoNumero);
    // For a payment the reason field 0401 is split: 04 is the settlement code and 01 the form of
    // payment, shown as cash.
    EXPECT_EQ(t.CodigoLiquidacao, QStringLiteral("04"));
    EXPECT_EQ(t.CodigoLiquidacaoDescricao, QStringLiteral("Compensação Eletrônica"));
    EXPECT_EQ(t.Liquidacao.FormaPagto, QStringLiteral("Dinheiro"));
    EXPECT_EQ(t.Liquidacao.Banco, 1);
    EXPECT_EQ(t.ValorPago, Decimal(150));
    EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"148.2"));
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 5));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 6));
    const TZUDaTitulo& rejeitado = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(rejeitado.OcorrenciaOriginal.Tipo, O::toRetornoInstrucaoRejeitada);
    // The T segment supplies 07, kept as 7, and the W segment adds 08. The first has an empty
    // description, which still holds its place, so here both lists match by index.
    EXPECT_EQ(rejeitado.MotivoRejeicaoComando, (QStringList{QStringLiteral("7"), QStringLiteral("08")}));
    EXPECT_EQ(rejeitado.DescricaoMotivoRejeicaoComando, (QStringList{QString(), QStringLiteral("NOSSO NUMERO INVALIDO")}));

    QStringList ruim = linhas;
    // The amount ends in the letter O, not a zero.
    ruim[5] = segT(3, "26", QStringLiteral("00000000000500O"), "S-2", "07");
    const QString m = mensagemDe([&] { r.ler(ruim); });
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 6"))) << m.toStdString();
    // The titles of the previous good read are still there, with the second one's 50.00 intact.
    EXPECT_EQ(r.b.ListadeBoletos().Count(), 2);
    EXPECT_EQ(r.b.ListadeBoletos().Objects(1).ValorDocumento(), Decimal(50));

    // A number padded with zeros to the field is the same number; a tenth digit is refused.
    QStringList zeros15 = linhas;
    zeros15[3].replace(41, 15, QStringLiteral("000000045678902"));
    r.ler(zeros15);
    EXPECT_EQ(r.b.ListadeBoletos().Objects(0).NossoNumero, QStringLiteral("045678902"));
    // Without its leading zeros this is 1045678902, ten digits against a limit of nine.
    zeros15[3].replace(41, 15, QStringLiteral("000001045678902"));
    EXPECT_EQ(mensagemDe([&] { r.ler(zeros15); }), QStringLiteral("Tamanho Máximo do Nosso Número é: 9"));

    QStringList outro = linhas;
    // Index 18 is column 19 of the batch header. In this layout the payee's CNPJ is checked there,
    // and the message quotes the number found.
    outro[1].replace(18, 15, QStringLiteral("011444777000161"));
    EXPECT_TRUE(mensagemDe([&] { r.ler(outro); }).startsWith(QStringLiteral("CNPJ\\CPF: 11444777000161 do arquivo")));
}
