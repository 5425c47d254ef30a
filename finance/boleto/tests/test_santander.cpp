/*
 * Pins down the layout of bank 033: check digit, barcode, code tables, and files of 240 and 400
 * columns in both directions. The fixture fills in one beneficiary, and titulo() appends a title
 * to the same component, so the order of its calls is the order of the titles in the file.
 * Remittance tests alter some titles, build the file and compare it by column; return tests write
 * the records by hand and read them into the title list. Columns in the expected records count
 * from 1, while the QString indexes used to damage a record count from 0.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/banks/TZUDaBancoSantander.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using kiv::payments::pix::TZUDaPIXTipoChave;
using namespace febraban;

namespace {

// The digit by the rule: modulo 11 with weights 2 to 9, 0 for the remainders 0 and 1.
QString digitoSantander(const QString& numero)
{
    // The weights run from the right and start again at 2 after 9. For 500000004567: 7x2 + 6x3 +
    // 5x4 + 4x5 + 5x5 = 97, remainder 9, digit 2. Remainders 0 and 1 would give 11 and 10, which
    // do not fit one digit, hence the 0.
    const int r = resto11(numero, 9);
    return QString::number(r <= 1 ? 0 : 11 - r);
}

// Shared data of the tests below. The values differ in length and digits so that a field written
// in the wrong column shows up; changing one means changing the expected records that spell it
// out.
struct Santander : Componente {
    // The layout is chosen here and kept for the life of the object, so tests that compare 240
    // with 400 build two components.
    explicit Santander(TZUDaLayoutRemessa layout = TZUDaLayoutRemessa::c400) : Componente(TZUDaTipoCobranca::cobSantander, layout)
    {
        TZUDaCedente& c = b.Cedente();
        c.Nome = QStringLiteral("LOJA EXEMPLO");
        c.setAgencia(QStringLiteral("3456"));
        c.AgenciaDigito = QStringLiteral("7");
        c.setConta(QStringLiteral("12345678"));
        c.ContaDigito = QStringLiteral("9");
        c.CodigoCedente = QStringLiteral("1234567");
        // Fifteen digits, the exact width of the 240 header's field at column 33. The 400 records
        // give it twenty columns, so there it is filled up with five zeros.
        c.CodigoTransmissao = QStringLiteral("123456789012345");
        // Ends the barcode as 0101, and is cleared in the first test to see the zeros that replace
        // it.
        c.Modalidade = QStringLiteral("101");
        // Given with punctuation on purpose: the records expect the bare digits 11222333000181.
        // The payer's CPF and CEP below are punctuated for the same reason.
        c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    }
    // Appends a title on each call and returns it by reference, so changes made by the test reach
    // the title that the file is built from. The default number has the check digit 3.
    TZUDaTitulo& titulo(const char* nossoNumero = "000000001234")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.Carteira = QStringLiteral("101");
        t.NossoNumero = QString::fromLatin1(nossoNumero);
        t.NumeroDocumento = QStringLiteral("NF1");
        t.DataDocumento = QDate(2025, 3, 1);
        t.setVencimento(QDate(2025, 3, 10));
        // Amounts go into the files without a decimal separator, in cents: 150 becomes 15000,
        // padded with zeros to the field's width.
        t.setValorDocumento(Decimal(150));
        t.Sacado.Pessoa = TZUDaPessoa::pFisica;
        t.Sacado.NomeSacado = QStringLiteral("JOSE DA SILVA");
        t.Sacado.CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado.Logradouro = QStringLiteral("RUA A");
        t.Sacado.Numero = QStringLiteral("10");
        t.Sacado.Bairro = QStringLiteral("CENTRO");
        t.Sacado.Cidade = QStringLiteral("SAO PAULO");
        t.Sacado.UF = QStringLiteral("SP");
        t.Sacado.CEP = QStringLiteral("01010-200");
        return t;
    }
    // The 7 is the file number, seen as 000007 at column 158 of the 240 header. The base name must
    // be qualified, because this function hides the base's version that takes arguments; the same
    // holds for linhas() and layout().
    QByteArray remessa() { return Componente::remessa(7, QStringLiteral("santander.rem")); }
    QStringList linhas() { return Componente::linhas(7, QStringLiteral("santander.rem")); }
    TZUDaBancoSantander& layout() { return Componente::layout<TZUDaBancoSantander>(); }
};

} // namespace

// Checks the digit against both a literal and the rule written out above, so that a mistake shared
// by the code and the helper would still be caught.
TEST(Santander, DigitoCodigoDeBarrasECampos)
{
    // The whole nosso número counts in both layouts, so the barcode never depends on the
    // remittance layout: 500000004567 has the digit 2 (sum 97) under 400 too.
    struct Caso { const char* nn; const char* digito; };
    // The sums are 30, 21, 11 and 97, with remainders 8, 10, 0 and 9. The third case covers the
    // digit forced to 0. In the last one, the leading 5 matters: with the final eight digits alone
    // the sum would be 72 and the digit 5.
    const Caso casos[] = {{"000000001234", "3"}, {"000000000019", "1"}, {"000000000014", "0"}, {"500000004567", "2"}};
    for (const Caso& c : casos) {
        for (auto layout : {TZUDaLayoutRemessa::c240, TZUDaLayoutRemessa::c400}) {
            Santander r(layout);
            TZUDaTitulo& t = r.titulo(c.nn);
            EXPECT_EQ(r.layout().CalcularDigitoVerificador(t), QString::fromLatin1(c.digito)) << c.nn;
            EXPECT_EQ(digitoSantander(QString::fromLatin1(c.nn)), QString::fromLatin1(c.digito)) << "the rule itself";
            EXPECT_EQ(r.layout().MontarCampoNossoNumero(t), QStringLiteral("%1 %2").arg(c.nn, c.digito));
            // The bank's free field, 25 positions: a fixed 9, beneficiary code (7), number (12),
            // digit (1), then 0 and the modality (3).
            const QString livre = QStringLiteral("9") + QStringLiteral("1234567") + c.nn + c.digito + QStringLiteral("0101");
            const QString barras = r.layout().MontarCodigoBarras(t);
            EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("033"), t.Vencimento(), QStringLiteral("15000"), livre));
            conferir(barras, r.layout().MontarLinhaDigitavel(barras, t));
        }
    }
    // With web service version V1 the number is shown and coded without its check digit.
    Santander v1;
    v1.b.Configuracoes().WebService.VersaoDF = QStringLiteral("V1");
    v1.b.Cedente().Modalidade.clear();
    TZUDaTitulo& t = v1.titulo();
    EXPECT_EQ(v1.layout().MontarCampoNossoNumero(t), QStringLiteral("000000001234"));
    const QString barras = v1.layout().MontarCodigoBarras(t);
    // Index 27 is past the 19 common positions (bank, currency, digit, due factor, amount), the 9
    // and the seven-digit code. The 13 places hold the 12-digit number with a zero in front, where
    // otherwise the digit would follow it.
    EXPECT_EQ(barras.mid(27, 13), QStringLiteral("0000000001234"));
    EXPECT_EQ(barras.right(3), QStringLiteral("000")) << "no modality";
    EXPECT_EQ(v1.layout().MontarCampoCodigoCedente(t), QStringLiteral("3456-7/1234567"));
}

// Covers the translation tables, which depend on the layout: the same species, occurrence or
// reason can have another code or text in 240 than in 400.
TEST(Santander, CodigosEInstrucoes)
{
    const auto c240 = TZUDaLayoutRemessa::c240, c400 = TZUDaLayoutRemessa::c400;
    struct Especie { TZUDaLayoutRemessa layout; const char* especie; const char* codigo; };
    // A known abbreviation is translated (BCC gives 31 in 240 and 19 in 400), spaces around it are
    // dropped, and a code already given as a number passes through. In 240 CH falls to 97, while
    // in 400 the unknown XY is kept as it is.
    for (const Especie e : {Especie{c240, "BCC", "31"}, Especie{c240, "97", "97"}, Especie{c240, " DM ", "02"}, Especie{c240, "CH", "97"},
                            Especie{c400, "DM", "01"}, Especie{c400, "BCC", "19"}, Especie{c400, "XY", "XY"}, Especie{c240, "12 ", "12"},
                            Especie{c400, "XY ", "XY"}}) {
        Santander r(e.layout);
        TZUDaTitulo& t = r.titulo();
        t.EspecieDoc = QString::fromLatin1(e.especie);
        EXPECT_EQ(r.layout().DefineEspecieDoc(t), QString::fromLatin1(e.codigo)) << e.especie;
    }
    // Code 31 typed directly is refused in 240, although the abbreviation BCC leads to that same
    // code.
    Santander e31(c240);
    e31.titulo().EspecieDoc = QStringLiteral("31");
    // The call is made for its exception, whose text mensagemDe hands back; the cast to void
    // states that the result is dropped.
    EXPECT_EQ(mensagemDe([&] { (void)e31.layout().DefineEspecieDoc(e31.b.ListadeBoletos().Objects(0)); }),
              QStringLiteral("Espécie de documento informada incorretamente!"));
    // Static and so the same for both layouts. A code with no entry, such as 04, gives an empty
    // text instead of an error.
    EXPECT_EQ(TZUDaBancoSantander::CodEspecieDocToTipo(QStringLiteral("07")), QStringLiteral("LS"));
    EXPECT_TRUE(TZUDaBancoSantander::CodEspecieDocToTipo(QStringLiteral("04")).isEmpty());

    // 240: protest code, days, write-off code; the title keeps its instructions.
    Santander p(c240);
    TZUDaTitulo& t = p.titulo();
    t.setTipoDiasProtesto(TZUDaTipoDiasIntrucao::diUteis);
    t.setDiasDeProtesto(5);
    // Reads as 2, 05, 2: working days, five of them, and the write-off code used when the title
    // gives none.
    EXPECT_EQ(p.layout().DefineInstrucaoProtestoBaixa(t), QStringLiteral("2052"));
    EXPECT_TRUE(t.Instrucao1.isEmpty());
    t.setDiasDeProtesto(0);
    // With zero days the protest code also becomes 0, so no protest is asked for; the write-off
    // code stays.
    EXPECT_EQ(p.layout().DefineInstrucaoProtestoBaixa(t), QStringLiteral("0002"));
    // The second instruction is where the write-off code is taken from in this layout, and 5 is
    // not accepted there.
    t.Instrucao2 = QStringLiteral("5");
    EXPECT_EQ(mensagemDe([&] { (void)p.layout().DefineInstrucaoProtestoBaixa(t); }),
              QStringLiteral("Código de Baixa/Devolução informado incorretamente!"));

    // 400: the protest days, and "06" in the first free instruction.
    Santander q(c400);
    TZUDaTitulo& u = q.titulo();
    // titulo() sets a due date in 2025, so it is moved here to let the protest date fall after it.
    // From Friday 1 March to Wednesday 6 March there are five calendar days, which is what the 05
    // below counts, not the three working days.
    u.setVencimento(QDate(2024, 3, 1));
    u.setDataProtesto(QDate(2024, 3, 6));
    u.Instrucao1 = QStringLiteral("02");
    // The first instruction is taken by the user's 02, so the 06 goes to the second.
    const auto i = q.layout().DefineInstrucoes400(u);
    EXPECT_EQ(i.dias, QStringLiteral("05"));
    EXPECT_EQ(i.instrucao1, QStringLiteral("02"));
    EXPECT_EQ(i.instrucao2, QStringLiteral("06"));
    // The result comes back apart from the title. If 06 were stored in it, the next file built
    // would take it for an instruction given by the user.
    EXPECT_EQ(u.Instrucao2, QString());

    using O = TZUDaTipoOcorrencia;
    Santander a(c240), b(c400);
    // The explicit return type keeps the lambda returning a reference to the title in the list;
    // without it the title would be copied.
    EXPECT_EQ(a.layout().DefineCaracTitulo([&]() -> TZUDaTitulo& { auto& x = a.titulo(); x.CaracTitulo = TZUDaCaracTitulo::tcVendor; return x; }()),
              QStringLiteral("1"));
    EXPECT_EQ(a.layout().DefineCaracTitulo([&]() -> TZUDaTitulo& { auto& x = a.titulo(); x.CaracTitulo = TZUDaCaracTitulo::tcDireta; return x; }()),
              QStringLiteral("5"));
    // One occurrence type, two codes: a discount goes out as 10 in 240 and as 01 in 400. The lines
    // below show the same for returned codes, and code 26 shows the reverse, one code with two
    // meanings.
    EXPECT_EQ(a.layout().TipoOcorrenciaToCodRemessa(O::toRemessaConcederDesconto), QStringLiteral("10"));
    EXPECT_EQ(b.layout().TipoOcorrenciaToCodRemessa(O::toRemessaConcederDesconto), QStringLiteral("01"));
    EXPECT_EQ(a.layout().TipoOcorrenciaToCod(O::toRetornoRetiradoDeCartorio), QStringLiteral("24"));
    EXPECT_EQ(b.layout().TipoOcorrenciaToCod(O::toRetornoRetiradoDeCartorio), QStringLiteral("22"));
    EXPECT_EQ(a.layout().CodOcorrenciaToTipo(26), O::toRetornoInstrucaoRejeitada);
    EXPECT_EQ(b.layout().CodOcorrenciaToTipo(26), O::toRetornoRecebimentoInstrucaoSustarProtesto);
    EXPECT_EQ(b.layout().CodOcorrenciaToTipo(62), O::toRetornoConfirmacaoAlteracaoValorMinimoOuPercentual);
    // Descriptions begin with the code of the component's own layout, so they must be looked up
    // with the layout of the file being read.
    EXPECT_EQ(b.layout().TipoOcorrenciaToDescricao(O::toRetornoCustasCartorio), QStringLiteral("24-Custas de Cartório"));
    EXPECT_EQ(a.layout().TipoOcorrenciaToDescricao(O::toRetornoVencimentoAlterado), QStringLiteral("14-Prorrogação de Vencimento"));
    // The DDA answers are described in both layouts; a 240 return's 35 is the same answer as 51.
    for (Santander* x : {&a, &b}) {
        EXPECT_EQ(x->layout().TipoOcorrenciaToDescricao(O::toRetornoTituloDDAReconhecidoPagador), QStringLiteral("51-Título DDA Reconhecido Pelo Sacado"));
        EXPECT_EQ(x->layout().TipoOcorrenciaToDescricao(O::toRetornoTituloDDARecusadoCIP), QStringLiteral("53-Título DDA Recusado Pela CIP"));
        EXPECT_EQ(x->layout().CodOcorrenciaToTipo(52), O::toRetornoTituloDDANaoReconhecidoPagador);
    }
    EXPECT_EQ(a.layout().CodOcorrenciaToTipo(35), O::toRetornoTituloDDAReconhecidoPagador);
    struct Motivo { TZUDaLayoutRemessa layout; O tipo; int cod; const char* texto; };
    // A reason with no text of its own becomes "Outros Motivos" after its number, written with two
    // digits in 240 and three in 400: 7 gives 07, 23 gives 023. Texts must match exactly, down to
    // the trailing space in reason 29. The occurrence type selects the table, so a number means
    // nothing without it.
    const Motivo motivos[] = {
        {c240, O::toRetornoInstrucaoRejeitada, 7, "07 - Outros Motivos"},
        {c240, O::toRetornoRegistroRecusado, 8, "Nosso numero invalido"},
        {c240, O::toRetornoRegistroRecusado, 29, "Valor do desconto maior ou igual ao valor do titulo "},
        {c240, O::toRetornoLiquidado, 3, "03-No próprio banco"},
        {c400, O::toRetornoInstrucaoRejeitada, 23, "023 - Outros Motivos"},
        {c400, O::toRetornoLiquidado, 1, "001-NOSSO NUMERO NAO NUMERICO"},
        {c400, O::toRetornoRegistroRecusado, 261, "261-VL.OUTROS INV.P.COD.MORA = 1(D3P)"},
    };
    for (const Motivo& m : motivos) {
        Santander r(m.layout);
        EXPECT_EQ(r.layout().CodMotivoRejeicaoToDescricao(m.tipo, m.cod), QString::fromUtf8(m.texto)) << m.cod;
    }
}

// Four titles that differ in what they need: a plain one, one with a fine and messages, a
// write-off, and one with a species that has no due date.
TEST(Santander, Remessa240)
{
    Santander r(TZUDaLayoutRemessa::c240);
    r.titulo();
    TZUDaTitulo& dois = r.titulo("000000000019");
    // Written with two decimals and no separator, so 2.5 percent becomes 250.
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"2.5");
    dois.DataMulta = QDate(2025, 3, 11);
    // Four messages are split over two segments: the first two go to R, the others to S.
    dois.Mensagem = QStringList{QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("tres"), QStringLiteral("quatro")};
    TZUDaTitulo& tres = r.titulo("000000000014");
    tres.OcorrenciaOriginal.Tipo = TZUDaTipoOcorrencia::toRemessaBaixar;
    TZUDaTitulo& quatro = r.titulo("000000000022");
    quatro.EspecieDoc = QStringLiteral("BCC");

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    // Headers; P Q S; P Q R S; P; P Q S; trailers. Every title numbered by its own segments.
    ASSERT_EQ(l.size(), 15);
    for (const QString& x : l)
        EXPECT_EQ(x.size(), 240);
    // By title: PQS, PQRS, P, PQS. R appears for the second title, which has the fine, and S is
    // written even when there are no messages.
    const char* segmentos = "PQSPQRSPPQS";
    // The two header records come first, so detail i is at index 2 + i. The five digits before the
    // letter count segments through the whole lot and do not start again at a new title.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(campo(l[2 + i], 1, 14), QStringLiteral("03300013") + num(i + 1, 5) + QLatin1Char(segmentos[i])) << i;
    // Comparing the whole record also fixes the columns not listed here. Column 17 holds the
    // document type 2 with the CNPJ in fifteen places, and from 158 come the file number 000007
    // and the layout version 040.
    EXPECT_EQ(l[0], registro(240, {{1, "03300000"}, {17, "2011222333000181123456789012345"}, {73, txt("LOJA EXEMPLO", 30)},
                                   {103, txt("BANCO SANTANDER", 30)}, {143, "101032025"}, {158, "000007040"}}));
    EXPECT_EQ(l[1], registro(240, {{1, "03300011R01  030"}, {18, "2011222333000181"}, {54, "123456789012345"},
                                   {74, txt("LOJA EXEMPLO", 30)}, {184, "0000000701032025"}}));
    const QString& p = l[2];
    // After the movement code 01 come the agency with its digit and the account twice. The account
    // 12345678 is padded to nine places and followed by its digit 9. The number closes with its
    // check digit, 13 places in all.
    EXPECT_EQ(campo(p, 16, 42), QStringLiteral("01") + QStringLiteral("34567") + QStringLiteral("0123456789") + QStringLiteral("0123456789")
                                    + QStringLiteral("  ") + QStringLiteral("0000000012343"));
    EXPECT_EQ(campo(p, 63, 38), txt("NF1", 15) + QStringLiteral("10032025") + num(15000, 15));
    // Species 02, not accepted, and the issue date, then interest code 3 with zero date and
    // amount, since the title has no interest.
    EXPECT_EQ(campo(p, 101, 41), QStringLiteral("00000 02N01032025") + QStringLiteral("3") + zeros(8) + zeros(15));
    // Starts with the same four characters that DefineInstrucaoProtestoBaixa gives for a title
    // without protest days.
    EXPECT_EQ(campo(p, 221, 20), QStringLiteral("0002") + QStringLiteral("0") + QStringLiteral("00") + QStringLiteral("00") + brancos(11));
    const QString& q = l[3];
    EXPECT_EQ(campo(q, 18, 56), QStringLiteral("1") + num(12345678909LL, 15) + txt("JOSE DA SILVA", 40));
    EXPECT_EQ(campo(q, 129, 8), QStringLiteral("01010200"));
    EXPECT_EQ(l[4], registro(240, {{1, "0330001300003S 012"}}));
    // The second title starts at index 5, so its R is at index 7 and its S at index 8.
    const QString& rr = l[7];
    EXPECT_EQ(campo(rr, 66, 24), QStringLiteral("2") + QStringLiteral("11032025") + num(250, 15));
    EXPECT_EQ(campo(rr, 100, 80), txt("um", 40) + txt("dois", 40));
    EXPECT_EQ(campo(l[8], 19, 200), txt("tres", 40) + txt("quatro", 40) + brancos(120));
    EXPECT_EQ(campo(l[9], 16, 2), QStringLiteral("02")) << "a write-off is its segment P alone";
    EXPECT_EQ(campo(l[10], 78, 8), zeros(8)) << "species 31 has no due date";
    EXPECT_EQ(campo(l[10], 107, 2), QStringLiteral("31"));

    // The lot counts its own header and trailer: 11 segments and 2 make 13. The file trailer below
    // adds the two file records for 15.
    EXPECT_EQ(l[13], registro(240, {{1, "03300015"}, {18, num(13, 6)}}));
    EXPECT_EQ(l[14], registro(240, {{1, "03399999"}, {18, "000001"}, {24, num(15, 6)}}));
    // Building twice must give the same bytes, so the build may not leave codes or messages
    // changed in the titles.
    EXPECT_EQ(r.remessa(), primeira);

    // A PIX key adds segment Y, with the key's type.
    Santander x(TZUDaLayoutRemessa::c240);
    x.b.Cedente().PIX.TipoChavePIX = TZUDaPIXTipoChave::tchCPF;
    x.b.Cedente().PIX.Chave = QStringLiteral("12345678909");
    // The new segment goes between Q and S and takes number 3, which moves S to number 4. In it,
    // the key type 1 (CPF) stands right before the key. The emv text set on the title is not part
    // of the record.
    TZUDaTitulo& tx = x.titulo();
    tx.QrCode.emv = QStringLiteral("000201");
    tx.QrCode.txId = QStringLiteral("Tx9");
    const QStringList lx = x.linhas();
    ASSERT_EQ(lx.size(), 8);
    EXPECT_EQ(lx[4], registro(240, {{1, "0330001300003Y 0103"}, {81, "112345678909"}, {159, "Tx9"}}));
    EXPECT_EQ(campo(lx[5], 9, 6), QStringLiteral("00004S"));
}

// In this layout a title takes several records: the detail, one for PIX when the beneficiary has a
// key, and one or two for messages.
TEST(Santander, Remessa400)
{
    Santander r;
    r.b.Cedente().PIX.TipoChavePIX = TZUDaPIXTipoChave::tchEmail;
    r.b.Cedente().PIX.Chave = QStringLiteral("Loja@Exemplo.com");
    r.titulo().setValorDocumento(Decimal(100));
    TZUDaTitulo& dois = r.titulo("000000000019");
    dois.setValorDocumento(Decimal::parse(u"50.25"));
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    // The empty second and third messages keep their places, so the fourth opens a second message
    // record. Accents are dropped and letters raised: ATENCAO.
    dois.Mensagem = QStringList{QStringLiteral("Atenção"), QString(), QString(), QStringLiteral("quarta")};
    dois.Carteira = QStringLiteral("005");

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    // Header; detail, PIX, messages; detail, PIX, messages 1-3 and 4-6; trailer.
    ASSERT_EQ(l.size(), 9);
    // Record types in order: header 0; 1, 8, 2 for the first title; 1, 8, 2, 2 for the second;
    // trailer 9. A title without messages still gets one record of type 2.
    const char* tipos = "018218229";
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << "line " << i + 1;
        EXPECT_EQ(l[i].left(1), QString(QLatin1Char(tipos[i]))) << "line " << i + 1;
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6));
    }
    // The file number does not appear in this header: columns 392 to 394 stay at 000, followed by
    // the line number. The transmission code has its five zeros in front, while in the detail they
    // come after it.
    EXPECT_EQ(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, "00000123456789012345"}, {47, txt("LOJA EXEMPLO", 30)},
                                   {77, "033SANTANDER"}, {95, "010325"}, {101, zeros(16)}, {392, "000000001"}}));
    // The number has seven digits and its check digit here, 0001234 and 3. Column 108 holds the
    // wallet code 5 and then the occurrence 01. Street and house number share one field.
    EXPECT_EQ(l[1], registro(400, {{1, "102"}, {4, "11222333000181"}, {18, "12345678901234500000"}, {63, "00012343"},
                                   {71, "000000"}, {78, "0000000"}, {83, zeros(15)}, {102, "000000"}, {108, "501"},
                                   {111, txt("NF1", 10)}, {121, "100325"}, {127, num(10000, 13)}, {140, "03334567"},
                                   {148, "01N010325"}, {157, "0000"}, {161, zeros(13)}, {174, "000000"}, {180, zeros(39)},
                                   {219, "01"}, {221, "00012345678909"}, {235, txt("JOSE DA SILVA", 40)},
                                   {275, txt("RUA A 10", 40)}, {315, txt("CENTRO", 12)}, {327, "01010200"},
                                   {335, txt("SAO PAULO", 15)}, {350, "SP"}, {383, "I89"}, {392, "00"}, {395, "000002"}}));
    // Key type 4 is the e-mail. The case matters because the other texts of the file are put in
    // capitals.
    EXPECT_EQ(l[2], registro(400, {{1, "803002"}, {7, num(10000, 13)}, {20, "00000"}, {25, num(10000, 13)}, {38, "00000"},
                                   {43, "4Loja@Exemplo.com"}, {395, "000003"}})) << "a PIX key keeps its case";
    EXPECT_EQ(l[3], registro(400, {{1, "2"}, {18, "00000123456789012345"}, {48, "01"}, {100, "02"}, {152, "02"}, {383, "I89"},
                                   {395, "000004"}}));
    // Wallet 005 issued by the beneficiary: code 5 with the agency; a 2 percent fine.
    EXPECT_EQ(campo(l[4], 78, 5), QStringLiteral("40200"));
    EXPECT_EQ(campo(l[4], 108, 1), QStringLiteral("5"));
    EXPECT_EQ(campo(l[6], 50, 50), txt("ATENCAO", 50));
    EXPECT_EQ(campo(l[7], 50, 50), txt("QUARTA", 50));
    // The trailer gives the number of records, itself included, and the sum of the titles: 100.00
    // + 50.25 = 150.25.
    EXPECT_EQ(l[8].left(20), QStringLiteral("9") + num(9, 6) + num(15025, 13));
    EXPECT_EQ(campo(l[8], 21, 374), zeros(374));
    EXPECT_EQ(r.remessa(), primeira);

    Santander banco;
    // The same wallet 005, now issued by the bank, gives code 1, and the agency at column 143 is
    // zeros instead of 34567.
    banco.b.Cedente().ResponEmissao = TZUDaResponEmissao::tbBancoEmite;
    banco.titulo().Carteira = QStringLiteral("005");
    const QStringList lb = banco.linhas();
    EXPECT_EQ(campo(lb[1], 108, 1), QStringLiteral("1"));
    EXPECT_EQ(campo(lb[1], 143, 5), QStringLiteral("00000"));

    // Eight digits do not fit the seven of the record: refused, never cut.
    Santander longo;
    longo.titulo("000012345678");
    // The message counts titles from 1, which tells the user which one to correct.
    EXPECT_TRUE(mensagemDe([&] { longo.remessa(); }).startsWith(QStringLiteral("Título 1")));
}

// The first title is spread over segments T, U and Y, which must follow one another because U and
// Y add to the title opened by the last T. The second has a T alone.
TEST(Santander, Retorno240)
{
    const QString header = registro(240, {{1, "03300000"}, {17, "2"}, {19, "11222333000181"}, {33, "34567012345678"}, {47, "9"},
                                          {53, "123456789"}, {73, txt("LOJA EXEMPLO", 30)}, {143, "205032025"}, {158, "000012"}});
    const QString lote = registro(240, {{1, "03300011T01  030"}});
    // Occurrence 06, the number with its digit from column 41, wallet 5 at 54, a fee of 2.50 at
    // 194 and reason 03 at 209.
    const QString t1 = registro(240, {{1, "0330001300001T 06"}, {41, "0000000012343"}, {54, "5"}, {55, txt("NF1", 15)},
                                      {70, "10032025"}, {78, num(15000, 15)}, {101, txt("S-1", 25)}, {128, "1"},
                                      {133, "12345678909"}, {144, txt("JOSE DA SILVA", 40)}, {194, num(250, 15)}, {209, "03"}});
    const QString u1 = registro(240, {{1, "0330001300002U 06"}, {18, zeros(60)}, {78, num(15000, 15)}, {93, num(14750, 15)},
                                      {108, zeros(30)}, {138, "0503202506032025"}});
    const QString y1 = registro(240, {{1, "0330001300003Y 0603"}, {82, "pix.exemplo.com/v2/abc"}, {159, "TX1"}});
    // Reasons are packed in pairs of digits: 0809 is read as 08 and 09.
    const QString t2 = registro(240, {{1, "0330001300004T 03"}, {41, "0000000000191"}, {54, "5"}, {70, "10032025"},
                                      {78, num(5025, 15)}, {209, "0809"}});
    const QStringList linhas{header, lote, t1, u1, y1, t2, registro(240, {{1, "03300015"}}), registro(240, {{1, "03399999"}})};

    Santander r(TZUDaLayoutRemessa::c240);
    r.b.Cedente().Nome = QStringLiteral("Nosso Nome");
    r.ler(linhas);
    // The header names LOJA EXEMPLO, but a beneficiary already set up is not overwritten by the
    // file.
    EXPECT_EQ(r.b.Cedente().Nome, QStringLiteral("Nosso Nome"));
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    // The check digit is cut off by default, so the number matches the one the title was sent
    // with. The component read further down keeps it and gets 13 digits, without changing the
    // bank's own size of 12.
    EXPECT_EQ(pago.NossoNumero, QStringLiteral("000000001234"));
    EXPECT_EQ(pago.Carteira, QStringLiteral("005"));
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, TZUDaTipoOcorrencia::toRetornoLiquidado);
    EXPECT_EQ(pago.MotivoRejeicaoComando, QStringList{QStringLiteral("03")});
    EXPECT_EQ(pago.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("03-No próprio banco")});
    EXPECT_EQ(pago.ValorDespesaCobranca, Decimal::parse(u"2.5"));
    EXPECT_EQ(pago.ValorRecebido, Decimal::parse(u"147.5"));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 6));
    EXPECT_EQ(pago.Sacado.CNPJCPF, QStringLiteral("12345678909"));
    EXPECT_EQ(pago.QrCode.txId, QStringLiteral("TX1"));
    const TZUDaTitulo& recusado = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(recusado.OcorrenciaOriginal.Tipo, TZUDaTipoOcorrencia::toRetornoRegistroRecusado);
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("Nosso numero invalido"), QStringLiteral("Nosso numero duplicado")}));

    Santander completo(TZUDaLayoutRemessa::c240);
    completo.b.LerNossoNumeroCompleto = true;
    completo.ler(linhas);
    EXPECT_EQ(completo.b.ListadeBoletos().Objects(0).NossoNumero, QStringLiteral("0000000012343"));
    EXPECT_EQ(completo.b.Banco().TamanhoMaximoNossoNum(), 12);

    QStringList ruim = linhas;
    // Index 92 is column 93, the amount received in segment U. That record is the fourth of the
    // file, hence "Linha 4".
    ruim[3].replace(92, 15, QStringLiteral("0000000000147X0"));
    Santander x(TZUDaLayoutRemessa::c240);
    x.titulo();
    const QString m = mensagemDe([&] { x.ler(ruim); });
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 4"))) << m.toStdString();
    // The title present before the failed read is still there alone: a bad file neither clears the
    // list nor adds part of its titles.
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 1);

    Santander outro(TZUDaLayoutRemessa::c240);
    outro.b.NomeArqRetorno = QStringLiteral("r.ret");
    QStringList itau = linhas;
    // Another bank's code in the first three columns must stop the read before any title is
    // created.
    itau[0].replace(0, 3, QStringLiteral("341"));
    EXPECT_EQ(mensagemDe([&] { outro.layout().LerRetorno240(itau); }),
              QStringLiteral("r.ret não é um arquivo de retorno do banco\r\nBANCO SANTANDER"));
    EXPECT_EQ(outro.b.ListadeBoletos().Count(), 0);
}

// Here a title is one detail record, with an optional record of type 2 for its PIX data right
// after it.
TEST(Santander, Retorno400)
{
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {47, txt("LOJA EXEMPLO", 30)}, {77, "033SANTANDER"},
                                          {95, "050325"}, {109, "123456789"}, {392, "012"}, {395, "000001"}});
    // Column 108 holds the wallet 5 and the occurrence 06. Species 01 at 174 is turned back into
    // DM, the reverse of the remittance.
    const QString d1 = registro(400, {{1, "102"}, {4, "11222333000181"}, {18, "345601234567"}, {38, txt("S-1", 25)},
                                      {63, "00012343"}, {108, "506"}, {111, "050325"}, {117, txt("NF1", 10)},
                                      {147, "100325"}, {153, num(15000, 13)}, {174, "01"}, {202, num(100, 13)},
                                      {254, num(15100, 13)}, {267, num(50, 13)}, {294, "N"}, {296, "060325"},
                                      {302, txt("JOSE DA SILVA", 36)}, {384, "89"}, {395, "000002"}});
    const QString pix = registro(400, {{1, "2"}, {3, "pix.exemplo.com/v2/abc"}, {80, "TX1"}});
    // From column 137 there are three places of three digits for reasons. The middle one is blank
    // and is skipped, leaving 001 and 022.
    const QString d2 = registro(400, {{1, "102"}, {4, "11222333000181"}, {18, "345601234567"}, {63, "00000191"}, {108, "503"},
                                      {135, "01001   022"}, {147, "100325"}, {153, num(5025, 13)}, {384, "89"}});
    const QStringList linhas{header, d1, pix, d2, registro(400, {{1, "9"}})};

    Santander r;
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    EXPECT_EQ(r.b.DataCreditoLanc, QDate(2025, 3, 5));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(pago.NossoNumero, QStringLiteral("000000001234"));
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, TZUDaTipoOcorrencia::toRetornoLiquidado);
    EXPECT_EQ(pago.ValorRecebido, Decimal(151));
    // Adds two fields of the record: 1.00 at column 202 and 0.50 at column 267.
    EXPECT_EQ(pago.ValorMoraJuros, kiv::platform::Decimal::parse(u"1.5"));
    EXPECT_EQ(pago.EspecieDoc, QStringLiteral("DM"));
    EXPECT_EQ(pago.Aceite, TZUDaAceiteTitulo::atNao);
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 6));
    EXPECT_EQ(pago.QrCode.url, QStringLiteral("pix.exemplo.com/v2/abc"));
    const TZUDaTitulo& recusado = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(recusado.MotivoRejeicaoComando, (QStringList{QStringLiteral("001"), QStringLiteral("022")}));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("001-NOSSO NUMERO NAO NUMERICO"), QStringLiteral("022-CODIGO OCORRENCIA INVALIDO")}));

    Santander completo;
    completo.b.LerNossoNumeroCompleto = true;
    completo.ler(linhas);
    // The record brings eight digits, number and check digit, which are padded to twelve; the 240
    // file gives thirteen.
    EXPECT_EQ(completo.b.ListadeBoletos().Objects(0).NossoNumero, QStringLiteral("000000012343"));

    // The layout reads a header of bank 353 as its own.
    QStringList h353 = linhas;
    h353[0].replace(76, 3, QStringLiteral("353"));
    Santander s353;
    s353.layout().LerRetorno400(h353);
    EXPECT_EQ(s353.b.ListadeBoletos().Count(), 2);

    QStringList ruim = linhas;
    ruim[1].replace(152, 13, QStringLiteral("000000001500A"));
    Santander x;
    const QString m = mensagemDe([&] { x.ler(ruim); });
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 2"))) << m.toStdString();
    // The second detail was valid, yet it is not kept either: the file is taken whole or not at
    // all.
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 0);
}
