/*
 * Checks the TZUDaBancoAmazonia layout from both ends: number sizes, digits, barcodes and file
 * names, then the occurrence tables, the 240-column file it writes and the 240 and 400-column
 * files it reads. The fixture fills in a cedente, adds titles to the component's list and hands
 * out the typed layout. Expected records are spelled out by column, counted from 1, so a shift of
 * one place fails the comparison. The agreement and the wallet decide the size of the bank number,
 * so both must be in place before the number is set.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/banks/TZUDaBancoAmazonia.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

using O = TZUDaTipoOcorrencia;

// These cedente values come back in the expected records: agency 123 with digit 4 and account
// 12345 with digit 6 appear in the 240-column headers as "00123", "4", "000000012345", "6".
// Changing one here means changing the literals in the tests below. The constructor takes the two
// settings that move or resize fields, the layout and the agreement.
struct Amazonia : Componente {
    explicit Amazonia(TZUDaLayoutRemessa layout = TZUDaLayoutRemessa::c240, const char* convenio = "1234") : Componente(TZUDaTipoCobranca::cobBancoDaAmazonia, layout)
    {
        TZUDaCedente& c = b.Cedente();
        c.Nome = QStringLiteral("Loja Amazônia");
        c.setAgencia(QStringLiteral("123"));
        c.AgenciaDigito = QStringLiteral("4");
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
        c.Convenio = QString::fromLatin1(convenio);
        c.CodigoCedente = QStringLiteral("98765");
        c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    }
    // Adds a title to the list held by b and returns a reference into it. Remessa240 still reads
    // its first title after adding two more, so the reference has to stay valid while the list
    // grows.
    TZUDaTitulo& titulo(const char* carteira = "002", const char* nossoNumero = "5")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        // The wallet goes first because setNossoNumero pads to the size for that wallet:
        // "987654321" becomes twenty digits under 001, while "5" becomes sixteen under 002.
        t.Carteira = QString::fromLatin1(carteira);
        t.setNossoNumero(QString::fromLatin1(nossoNumero));
        t.NumeroDocumento = QStringLiteral("NF1");
        t.DataDocumento = QDate(2025, 3, 1);
        t.setVencimento(QDate(2025, 3, 10));
        t.setValorDocumento(Decimal(150));
        t.Sacado.Pessoa = TZUDaPessoa::pFisica;
        t.Sacado.NomeSacado = QStringLiteral("João");
        t.Sacado.CNPJCPF = QStringLiteral("987.654.321-00");
        t.Sacado.Logradouro = QStringLiteral("RUA A");
        t.Sacado.Numero = QStringLiteral("10");
        t.Sacado.Bairro = QStringLiteral("CENTRO");
        t.Sacado.Cidade = QStringLiteral("BELÉM");
        t.Sacado.UF = QStringLiteral("PA");
        t.Sacado.CEP = QStringLiteral("66010-000");
        return t;
    }
    // File number 7 is what the file header carries as "000007" and the lot header as "00000007".
    QByteArray remessa() { return Componente::remessa(7, QStringLiteral("amazonia.rem")); }
    QStringList linhas() { return Componente::linhas(7, QStringLiteral("amazonia.rem")); }
    TZUDaBancoAmazonia& layout() { return Componente::layout<TZUDaBancoAmazonia>(); }
};

} // namespace

TEST(Amazonia, TamanhoDigitoECampos)
{
    struct Tamanho {
        const char* carteira;
        const char* convenio;
        int tamanho;
    };
    // Wallet 001 takes twenty places whatever the agreement. Wallet 002 takes sixteen, but ten
    // once the agreement has five digits.
    const Tamanho tamanhos[] = {{"001", "1234", 20}, {"002", "1234", 16}, {"002", "12345", 10}, {"002", " 12 ", 16}, {"001", "12", 20}};
    for (const Tamanho& x : tamanhos) {
        Amazonia r;
        EXPECT_EQ(r.layout().CalcularTamMaximoNossoNumero(QString::fromLatin1(x.carteira), {}, QString::fromLatin1(x.convenio)), x.tamanho)
            << x.carteira << x.convenio;
    }
    // The agreement is needed to size the number, so building a title without one raises the error
    // instead of padding to a guessed length.
    Amazonia sem;
    sem.b.Cedente().Convenio.clear();
    EXPECT_EQ(mensagemDe([&] { sem.titulo(); }), QStringLiteral("Banco da Amazonia requer que o número do convênio seja informado."));

    struct Digito {
        const char* carteira;
        const char* nossoNumero;
        const char* digito;
    };
    // 1234567890 weighs 243: remainder 1 is "X"; the first eleven of 9876543210987654 weigh 348.
    const Digito digitos[] = {{"001", "1234567890", "X"}, {"002", "9876543210987654", "4"}, {"002", "1", "0"}};
    // Weights 7, 8, 9, then 2 to 9 and round again, taken from the left, give both sums:
    // 7+16+27+8+15+24+35+48+63+0 = 243. The digit is 11 minus the remainder of the division by 11:
    // 348 leaves 7, hence 4, and 243 leaves 1, hence 10, written as "X".
    for (const Digito& d : digitos) {
        Amazonia r;
        TZUDaTitulo& t = r.titulo(d.carteira);
        // Assigned to the field directly, not through setNossoNumero, so the layout receives the
        // number without padding.
        t.NossoNumero = QString::fromLatin1(d.nossoNumero);
        EXPECT_EQ(r.layout().CalcularDigitoVerificador(t), QString::fromLatin1(d.digito)) << d.nossoNumero;
    }

    Amazonia r;
    TZUDaTitulo& t = r.titulo();
    // Sixteen places, a point and the digit. The digit is 0 because the eleven leading places that
    // are weighed are all zeros here.
    EXPECT_EQ(r.layout().MontarCampoNossoNumero(t), QStringLiteral("0000000000000005.0"));
    EXPECT_EQ(r.layout().MontarCampoCodigoCedente(t), QStringLiteral("123-4 / 12345-6"));
    // The free field must fill 25 places: agency 3, its digit 1, agreement 4, number 16 and a
    // closing "8". The value 150 enters as 15000, in hundredths.
    const QString barras = r.layout().MontarCodigoBarras(t);
    EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("003"), t.Vencimento(), QStringLiteral("15000"),
                                     QStringLiteral("123") + QStringLiteral("4") + QStringLiteral("1234") + QStringLiteral("0000000000000005") + QStringLiteral("8")));
    conferir(barras, r.layout().MontarLinhaDigitavel(barras, t));

    TZUDaTitulo& um = r.titulo("001", "987654321");
    EXPECT_EQ(um.NossoNumero, QStringLiteral("00000000000987654321"));
    EXPECT_EQ(r.layout().MontarCampoNossoNumero(um), um.NossoNumero) << "wallet 001 prints no digit";
    // Wallet 001 builds another free field, again of 25 places: "1234", the last seven digits of
    // the number, the due date as ddmmyy and eight zeros.
    const QString barras1 = r.layout().MontarCodigoBarras(um);
    EXPECT_EQ(barras1, codigoDeBarras(QStringLiteral("003"), um.Vencimento(), QStringLiteral("15000"),
                                      QStringLiteral("1234") + QStringLiteral("7654321") + QStringLiteral("100325") + zeros(8)));
    conferir(barras1, r.layout().MontarLinhaDigitavel(barras1, um));

    // With five digits the number shrinks to ten places and prints without a digit. The title
    // itself is accepted; the refusal comes only when the barcode is built.
    Amazonia cinco(TZUDaLayoutRemessa::c240, "12345");
    TZUDaTitulo& t5 = cinco.titulo();
    EXPECT_EQ(cinco.layout().MontarCampoNossoNumero(t5), QStringLiteral("0000000005"));
    EXPECT_TRUE(mensagemDe([&] { (void)cinco.layout().MontarCodigoBarras(t5); }).startsWith(QStringLiteral("Convênio")))
        << "a five-digit agreement does not fit the four places of the free field";

    // The day's names are bounded and follow the bank's pattern.
    EXPECT_EQ(r.layout().NomeArquivoRemessaDaSequencia(0), QStringLiteral("/VAN_AMZ20250301") + QStringLiteral("0000098765") + QStringLiteral("_CNAB240REM.001"));
    EXPECT_TRUE(r.layout().NomeArquivoRemessaDaSequencia(1).endsWith(QStringLiteral(".002")));
    // The sequence counts from 0 and the extension from 1, so 0 gives ".001". Sequence 999 would
    // need a fourth digit, and the answer is an empty name, which callers have to test for.
    EXPECT_TRUE(r.layout().NomeArquivoRemessaDaSequencia(999).isEmpty());
}

TEST(Amazonia, Ocorrencias)
{
    // Both layouts stay side by side because the same code can mean different things: 24 is a
    // suspended protest in 400 columns and a withdrawal from the notary's office in 240.
    Amazonia c240;
    Amazonia c400(TZUDaLayoutRemessa::c400);
    EXPECT_EQ(c400.layout().TipoOcorrenciaToCod(O::toRetornoLiquidadoPorConta), QStringLiteral("07"));
    EXPECT_EQ(c400.layout().TipoOcorrenciaToCod(O::toRetornoLiquidadoSaldoRestante), QStringLiteral("08"));
    EXPECT_EQ(c400.layout().CodOcorrenciaToTipo(97), O::toRetornoDespesasSustacaoProtesto);
    EXPECT_EQ(c400.layout().CodOcorrenciaToTipo(24), O::toRetornoProtestoSustado);
    EXPECT_EQ(c240.layout().CodOcorrenciaToTipo(24), O::toRetornoRetiradoDeCartorio);
    // A code without a type of its own falls back to toRetornoOutrasOcorrencias and raises
    // nothing.
    EXPECT_EQ(c240.layout().CodOcorrenciaToTipo(77), O::toRetornoOutrasOcorrencias);
    EXPECT_EQ(c240.layout().TipoOcorrenciaToCod(O::toRetornoChequeDevolvido), QStringLiteral("44"));
    EXPECT_EQ(c240.layout().TipoOcorrenciaToCod(O::toRetornoDescontoConcedido), QStringLiteral("02"));
    EXPECT_EQ(c240.layout().TipoOcorrenciaToDescricao(O::toRetornoLiquidado), QStringLiteral("06 – Liquidação"));
    EXPECT_EQ(c400.layout().TipoOcorrenciaToDescricao(O::toRetornoLiquidado), QStringLiteral("06-Liquidação Normal"));
    struct Motivo {
        Amazonia* r;
        O tipo;
        int cod;
        const char* texto;
    };
    // A reason number has meaning only together with its occurrence, and sometimes with the
    // layout. Reason 1 is an invalid identification on a refused command, a statement tariff on a
    // tariff debit and a normal settlement on a paid title. Pairs without a text yield an empty
    // string.
    const Motivo motivos[] = {
        {&c400, O::toRetornoBaixado, 15, "15-Protestado"},
        {&c240, O::toRetornoBaixado, 15, "15-Título Excluído"},
        {&c240, O::toRetornoBaixaSolicitada, 0, "00-Solicitada pelo cliente"},
        {&c240, O::toRetornoDebitoEmConta, 90, "90-Baixa automática"},
        {&c240, O::toRetornoComandoRecusado, 1, "01-Identificação inválida"},
        {&c240, O::toRetornoComandoRecusado, 63, "63-DV do nosso número inválido"},
        {&c240, O::toRetornoComandoRecusado, 67, "66-Título/carne rejeitado"},
        {&c240, O::toRetornoComandoRecusado, 99, "99-Outros motivos"},
        {&c240, O::toRetornoComandoRecusado, 78, ""},
        {&c240, O::toRetornoDebitoTarifas, 1, "01-Tarifa de Extrato de Posição"},
        {&c240, O::toRetornoLiquidado, 1, "01-Liquidação normal"},
        {&c240, O::toRetornoLiquidadoSemRegistro, 5, "05-Liquidação de título sem registro (carteira 7 tipo 4)"},
        {&c240, O::toRetornoRegistroConfirmado, 0, "00-Por meio magnético"},
        {&c240, O::toRetornoTipoCobrancaAlterado, 52, "52-Reembolso de título vendor ou descontado"},
        {&c240, O::toRetornoLiquidado, 0, ""},
        {&c240, O::toRetornoChequeDevolvido, 1, ""},
    };
    // The texts carry accents, so they are decoded as UTF-8; the Latin-1 conversion used for the
    // plain digits elsewhere would garble them.
    for (const Motivo& m : motivos)
        EXPECT_EQ(m.r->layout().CodMotivoRejeicaoToDescricao(m.tipo, m.cod), QString::fromUtf8(m.texto)) << m.cod;
    // This text has a long dash after the number where most of the table has a hyphen, and the
    // comparison tells them apart.
    EXPECT_TRUE(c240.layout().CodMotivoRejeicaoToDescricao(O::toRetornoComandoRecusado, 73).startsWith(QStringLiteral("73–")));
}

TEST(Amazonia, Remessa240)
{
    Amazonia r;
    TZUDaTitulo& um = r.titulo();
    // Ten days after the due date of 10 March, which the P segment reports as "10" in columns 222
    // and 223.
    um.setDataProtesto(QDate(2025, 3, 20));
    um.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.5");
    um.DataMoraJuros = QDate(2025, 3, 11);
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    TZUDaTitulo& dois = r.titulo("002", "6");
    dois.EspecieDoc = QStringLiteral("dm");
    // Only three days after the due date: the days become "03" and the protest code in column 221
    // changes from 1 to 2.
    dois.setDataProtesto(QDate(2025, 3, 13));
    dois.Sacado.Pessoa = TZUDaPessoa::pJuridica;
    TZUDaTitulo& tres = r.titulo("011", "0");
    tres.DataBaixa = QDate(2025, 3, 15);
    tres.OcorrenciaOriginal.Tipo = O::toRemessaDispensarJuros;
    // This belongs to the cedente, not to a title, so it is in force for all three titles when the
    // file is written below.
    r.b.Cedente().ResponEmissao = TZUDaResponEmissao::tbBancoEmite;

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    // Three titles with segments P, Q and R make nine details; the file and lot headers and their
    // two trailers bring the total to 13.
    ASSERT_EQ(l.size(), 13);
    for (const QString& x : l)
        EXPECT_EQ(x.size(), 240);
    // Details are numbered through the lot without restarting at each title, so the second title's
    // P segment is number 4.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(campo(l[2 + i], 1, 14), QStringLiteral("00300013") + num(i + 1, 5) + QLatin1Char("PQR"[i % 3]));
    // From column 143: "1", the date 01032025, the time 093015 and file number 000007. The test
    // depends on the component's clock standing at that moment. Accents are dropped from names,
    // but upper and lower case are kept.
    EXPECT_EQ(l[0], registro(240, {{1, "00300000"}, {18, "211222333000181" "1234"}, {53, "00123" "4" + num(12345, 12) + "6"},
                                   {73, "Loja Amazonia"}, {103, "BANCO DA AMAZONIA"}, {143, "101032025093015000007090" "00000"},
                                   {192, "REMESSA-PRODUCAO"}}));
    // The same CNPJ fills fifteen places in the lot header, with a leading zero, against fourteen
    // in the file header.
    EXPECT_EQ(l[1], registro(240, {{1, "00300011R01  047 2011222333000181" "1234"}, {54, "00123" "4" + num(12345, 12) + "6"},
                                   {74, "Loja Amazonia"}, {184, "00000007" "01032025" "00000000"}}));
    const QString d1 = r.layout().CalcularDigitoVerificador(um);
    // The number is cut down to six digits plus its digit at column 38, although the title holds
    // sixteen. Species "DM" becomes code "02", and the interest of 0.5 is written as 50 in
    // hundredths.
    EXPECT_EQ(l[2], registro(240, {{1, "0030001300001P 0100123" "4" + num(12345, 12) + "6"}, {38, "00000" "5" + d1},
                                   {58, "2" "1" "1" "11" "NF1"}, {78, "10032025" + num(15000, 15) + "001234" "02N01032025" "1" "11032025" + num(50, 15)
                                                                   + "0" + zeros(8 + 15 + 15 + 15)},
                                   {221, "1102000" "090000000000"}}));
    EXPECT_EQ(um.EspecieDoc, QStringLiteral("DM")) << "the title keeps its species";
    // Text in this segment is pushed to the right of its field: "Joao" ends a field of forty after
    // 36 blanks, and "CENTRO" ends one of fifteen after nine.
    EXPECT_EQ(l[3], registro(240, {{1, "0030001300002Q 011000098765432100"}, {34, QString(36, QLatin1Char(' ')) + "Joao"},
                                   {74, txt("", 31) + "RUA A 10 "}, {114, QString(9, QLatin1Char(' ')) + "CENTRO"}, {129, "66010000"},
                                   {137, QString(10, QLatin1Char(' ')) + "BELEMPA" + zeros(16)}, {210, "000"}}));
    // The penalty is a percentage but uses the same two implied decimals, so 2 is written as 200.
    EXPECT_EQ(l[4], registro(240, {{1, "0030001300003R 01" + zeros(48) + "2" "11032025" + num(200, 15)}, {200, zeros(32)}}));
    EXPECT_EQ(campo(l[5], 107, 2), QStringLiteral("dm")) << "the species is compared exactly";
    EXPECT_EQ(campo(l[5], 221, 7), QStringLiteral("2032000"));
    EXPECT_EQ(campo(l[6], 18, 1), QStringLiteral("2"));
    EXPECT_EQ(campo(l[7], 4, 1), QStringLiteral("0"));
    EXPECT_EQ(campo(l[8], 16, 2), QStringLiteral("31"));
    EXPECT_EQ(campo(l[8], 38, 20), txt("000000 ", 20)) << "the bank numbers it";
    // The last three digits are the days from the due date to DataBaixa, 10 to 15 March. Without a
    // protest date the days before them are "00".
    EXPECT_EQ(campo(l[8], 221, 7), QStringLiteral("3003005"));
    // The lot trailer counts the nine details plus the lot's own header and trailer, 11. The file
    // trailer that follows counts one lot and all 13 records.
    EXPECT_EQ(l[11], registro(240, {{1, "00300015"}, {18, num(11, 6) + zeros(92)}}));
    EXPECT_EQ(l[12], registro(240, {{1, "00399999"}, {18, "000001" + num(13, 6)}}));
    // Writing again must give the same bytes, so the first run may not leave numbers, counters or
    // converted fields behind in the component.
    EXPECT_EQ(r.remessa(), primeira);

    Amazonia longo;
    longo.titulo("002", "12345678");
    EXPECT_TRUE(mensagemDe([&] { longo.remessa(); }).startsWith(QStringLiteral("Título 1"))) << "nine characters do not fit seven";

    // The 400-column layout is refused for writing, while Retorno400 shows that it can be read.
    Amazonia c400(TZUDaLayoutRemessa::c400);
    c400.titulo();
    EXPECT_EQ(mensagemDe([&] { c400.remessa(); }), QStringLiteral("CNAB 400 não implementado."));
}

TEST(Amazonia, Retorno240)
{
    const QString header = registro(240, {{1, "00300000"}, {18, "211222333000181" + num(1234, 20)}, {53, "00123" "4" + num(12345, 12) + "6"},
                                          {73, txt("LOJA AMAZONIA", 30)}, {143, "205032025093015000012090"}});
    const QString lote = registro(240, {{1, "00300011T01  047 2011222333000181"}});
    // Segment T carries the identity of the title, its face value, the tariff and the reason
    // codes; segment U below carries the amount paid and the dates. The reader joins the pair into
    // one title.
    const QString t1 = registro(240, {{1, "0030001300001T 06"}, {38, txt("000000050", 20) + "2NF1"}, {74, "10032025"},
                                      {82, num(15000, 15)}, {106, txt("S-1", 25)}, {199, num(180, 15) + "00  "}});
    const QString u1 = registro(240, {{1, "0030001300002U 06"}, {18, zeros(60)}, {78, num(14820, 15)}, {93, zeros(45)},
                                      {138, "0503202506032025"}});
    const QStringList linhas{header, lote, t1, u1, registro(240, {{1, "00300015"}}), registro(240, {{1, "00399999"}})};

    Amazonia r;
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 1);
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(t.NossoNumero, QStringLiteral("000000050"));
    EXPECT_EQ(t.Carteira, QStringLiteral("2"));
    EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"148.2"));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 6));
    EXPECT_EQ(t.MotivoRejeicaoComando, QStringList{QStringLiteral("00")});
    // The reason and description lists run in parallel. Reason 00 has no text for a settlement,
    // yet an empty entry is kept so that the indexes still match.
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QStringList{QString()});
    EXPECT_EQ(r.layout().TamanhoMaximoNossoNum, 16) << "reading leaves the size alone";
    EXPECT_EQ(r.b.Cedente().Convenio, QStringLiteral("1234"));

    // Six-character agreements carry the number from position 44.
    Amazonia seis(TZUDaLayoutRemessa::c240, "123456");
    QStringList l6 = linhas;
    // Index 37 is column 38. Six blanks and twenty characters of number replace 26 places, so the
    // number starts at column 44 and also covers the place where the wallet stood.
    l6[2].replace(37, 26, QStringLiteral("      ") + txt("77", 20));
    seis.ler(l6);
    EXPECT_EQ(seis.b.ListadeBoletos().Objects(0).NossoNumero, QStringLiteral("77"));

    QStringList outro = linhas;
    outro[0].replace(18, 14, QStringLiteral("11444777000161"));
    Amazonia x;
    // The title is there to show that a file from another CNPJ is refused before the existing list
    // is touched.
    x.titulo();
    EXPECT_EQ(mensagemDe([&] { x.ler(outro); }), QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 1);

    QStringList ruim = linhas;
    // The last character is the letter O, not a zero. The amount sits in the fourth record, after
    // a T segment that is valid, and still no title remains in the list: a file is taken whole or
    // not at all.
    ruim[3].replace(77, 15, QStringLiteral("00000000001482O"));
    Amazonia q;
    const QString m = mensagemDe([&] { q.ler(ruim); });
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 4"))) << m.toStdString();
    EXPECT_EQ(q.b.ListadeBoletos().Count(), 0);
}

TEST(Amazonia, Retorno400)
{
    struct Caso {
        const char* convenio;
        const char* liquidacao;
        int titulos;
    };
    // Six and seven-digit agreements use different columns in this layout, and the settlement code
    // is kept as "6" for the first and "06" for the second.
    const Caso casos[] = {{"123456", "6", 1}, {"1234567", "06", 2}};
    for (const Caso& c : casos) {
        const bool sete = QByteArray(c.convenio).size() == 7;
        const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, "0123" "4" " 0012345" "6"}, {47, txt("LOJA", 30)},
                                              {77, "003"}, {95, "0503250000012"}});
        // With seven digits the number is ten places long from column 71, otherwise eleven from
        // column 63, and the reasons move from column 81 to 87. The dates and amounts from column
        // 107 on do not move.
        const QString d1 = registro(400, {{1, "1"}, {sete ? 39 : 38, "S-1"}, {sete ? 71 : 63, sete ? "0000000005" : "00000000050"},
                                          {sete ? 87 : 81, "00"}, {107, "0206050325NF1"}, {147, "100325" + num(15000, 13)},
                                          {176, "060325" + num(180, 7)}, {254, num(14820, 13)}});
        const QString d2 = registro(400, {{1, "7"}, {107, "0202050325"}, {147, "100325" + num(50, 13)}});
        Amazonia r(TZUDaLayoutRemessa::c400, c.convenio);
        r.ler({header, d1, d2, registro(400, {{1, "9"}})});
        EXPECT_EQ(r.b.NumeroArquivo, 12);
        ASSERT_EQ(r.b.ListadeBoletos().Count(), c.titulos) << "a line of 7 is a detail only for agreements of seven";
        const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
        EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
        EXPECT_EQ(t.CodigoLiquidacao, QString::fromLatin1(c.liquidacao));
        EXPECT_EQ(t.CodigoLiquidacaoDescricao, QStringLiteral("06-Liquidação Normal"));
        EXPECT_EQ(t.SeuNumero.trimmed(), QStringLiteral("S-1"));
        EXPECT_EQ(t.NossoNumero, sete ? QStringLiteral("0000000005") : QStringLiteral("00000000050"));
        EXPECT_EQ(t.MotivoRejeicaoComando, QStringList{QStringLiteral("00")});
        EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"148.2"));
        EXPECT_EQ(t.ValorDespesaCobranca, Decimal::parse(u"1.8"));
        EXPECT_EQ(t.DataCredito, QDate(2025, 3, 6));
        EXPECT_EQ(r.layout().TamanhoMaximoNossoNum, 16);

        QStringList ruim{header, d1, d2, registro(400, {{1, "9"}})};
        // Index 152 is column 153, the value right after the six digits of the due date. The
        // amounts have implied decimals, so a written comma makes the line invalid, and the titles
        // of the other lines are dropped with it.
        ruim[1].replace(152, 13, QStringLiteral("0000000150,00"));
        Amazonia q(TZUDaLayoutRemessa::c400, c.convenio);
        const QString m = mensagemDe([&] { q.ler(ruim); });
        EXPECT_TRUE(m.contains(QStringLiteral("Linha 2"))) << m.toStdString();
        EXPECT_EQ(q.b.ListadeBoletos().Count(), 0);
    }
}
