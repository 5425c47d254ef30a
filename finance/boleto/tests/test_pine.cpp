/*
 * Checks the layouts behind Pine billing files, with Pine's own barcode and with Bradesco's: check
 * digits, barcode, outgoing and returned 400-column files, and the occurrence tables. A fixture
 * fills in the assignor, puts titles into the component's list and gives access to the layout. The
 * file tests change those titles, generate or read a file, and compare the result with literals
 * placed column by column. Columns count from 1 in campo and registro, but from 0 in
 * QString::replace. A return file must agree with the assignor's data, so the mismatch cases each
 * start from a fresh fixture.
 */
#include "ComponenteTeste.h"
#include "TituloTeste.h"

#include "finance/boleto/banks/TZUDaBancoPine.h"
#include "finance/boleto/banks/TZUDaBancoPineBradesco.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

using O = TZUDaTipoOcorrencia;

// The default type gives Pine's own layout, while cobBancoPineBradesco runs the same assignor
// through the correspondent. Agency, account, company code, both digits and Operacao have
// different values, so a field filled from the wrong member breaks an expected string.
struct Pine : Componente {
    explicit Pine(TZUDaTipoCobranca tipo = TZUDaTipoCobranca::cobBancoPine) : Componente(tipo)
    {
        TZUDaCedente& c = b.Cedente();
        cedentePadrao(c, QStringLiteral("1234"), QStringLiteral("123456"), QStringLiteral("ABC123"));
        c.AgenciaDigito = QStringLiteral("5");
        c.ContaDigito = QStringLiteral("7");
        // The barcode is expected to carry 1234567 from this value, without the leading 99.
        c.Operacao = QStringLiteral("991234567");
    }
    // Asks the component for its current type instead of keeping the constructor argument, so the
    // wallet picked in titulo follows the bank that is really set.
    bool bradesco() const { return b.Banco().TipoCobranca() == TZUDaTipoCobranca::cobBancoPineBradesco; }
    // The title is created inside the component's list, so it goes into the next generated file,
    // and changes made through the returned reference reach the output. The number may be passed
    // short: "123" is expected as 0000000123 for Pine and "2" as 00000000002 for Bradesco.
    TZUDaTitulo& titulo(const char* nossoNumero = "123")
    {
        // Wallet 9 belongs to the Bradesco variant, which prints and encodes it as 09; 112 fills
        // Pine's three wallet digits. The value 150 shows up in the barcode as 15000, in cents.
        TZUDaTitulo& t = tituloPadrao(b.CriarTituloNaLista(), bradesco() ? QStringLiteral("9") : QStringLiteral("112"), QString::fromLatin1(nossoNumero), 150);
        t.Sacado.CEP = QStringLiteral("19800-000");
        return t;
    }
    TZUDaBancoPine& l() { return layout<TZUDaBancoPine>(); }
};

// Builds one invoice slot of 80 characters: number 15, value in cents 13, issue date as ddMMyyyy 8
// and access key 44. Callers must pass a date and a key of exactly those lengths, since neither is
// padded here and a short one would shift the slots after it.
QString slotNFe(const char* numero, int centavos, const char* emissao, const QString& chave)
{
    return txt(numero, 15) + num(centavos, 13) + QString::fromLatin1(emissao) + chave;
}

} // namespace

// Each number gets a new fixture, so the list holds a single title per round. The numbers have
// from one to ten digits, which covers both zero filling and a full field.
TEST(Pine, DigitoModulo10CodigoDeBarrasECampos)
{
    for (const char* nn : {"1", "123", "7", "9876543210", "45"}) {
        Pine r;
        TZUDaTitulo& t = r.titulo(nn);
        // The digit covers agency, wallet and the number, in that order. It must use t.NossoNumero
        // rather than nn, because the title holds the number already filled to its full width.
        const QString dv = QString::number(modulo10(QStringLiteral("1234112") + t.NossoNumero));
        EXPECT_EQ(r.l().CalcularDigitoVerificador(t), dv) << nn;
        EXPECT_EQ(r.l().MontarCampoNossoNumero(t), t.NossoNumero + QLatin1Char('-') + dv);
        const QString barras = r.l().MontarCodigoBarras(t);
        // The bank's free part of the barcode has 25 digits: agency 4, wallet 3, Operacao 7,
        // number 10 and check digit 1.
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("643"), t.Vencimento(), QStringLiteral("15000"),
                                         QStringLiteral("1234" "112" "1234567") + t.NossoNumero + dv));
        conferir(barras, r.l().MontarLinhaDigitavel(barras, t));
    }
    Pine r;
    // Pine prints the agency with the company code and without digits; the Bradesco variant below
    // prints agency and account, both with theirs.
    EXPECT_EQ(r.l().MontarCampoCodigoCedente(r.titulo()), QStringLiteral("1234/ABC123"));
    EXPECT_EQ(r.l().LocalPagamento(), QStringLiteral("Canais eletrônicos, agências ou correspondentes bancários de todo o BRASIL"));
}

// Two titles make eight records: header, detail, message record, two invoice records, second
// detail, guarantor record and trailer. The extra records of a title follow its own detail, and
// the sequence number in columns 395 to 400 runs through them without a gap.
TEST(Pine, Remessa400ComMensagemNFeEAvalista)
{
    Pine r;
    // This reference is used again after the second title has been added, so adding to the list
    // must not move the titles already in it.
    TZUDaTitulo& um = r.titulo();
    // Instruction 94 is the flag that moves the first message line into the detail, at column 352.
    // L2 and L3 are then left for the message record.
    um.Instrucao1 = QStringLiteral("94");
    um.Mensagem = QStringList{QStringLiteral("l1"), QStringLiteral("l2"), QStringLiteral("l3")};
    // A percentage is written behind code 2 with four implied decimals, so 2 becomes 20000. The
    // fine date is one day after the due date of 10 March, hence the 01 that follows.
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    um.CodigoMulta = TZUDaCodigoMulta::cmPercentual;
    um.DataMulta = QDate(2025, 3, 11);
    // Five days after the due date, which the detail carries as 05 in columns 392 and 393.
    um.setDataProtesto(QDate(2025, 3, 15));
    // An invoice record has three slots, so the fourth note forces a second record whose last two
    // slots stay empty.
    const char* notas[][3] = {{"nf-a", "01022025", "1"}, {"nf-b", "02022025", "2"}, {"nf-c", "03022025", "3"}, {"nf-d", "04022025", "4"}};
    for (const auto& n : notas) {
        TZUDaDadosNFe& nf = um.ListaDadosNFe.Add();
        nf.NumNFe = QString::fromLatin1(n[0]);
        nf.EmissaoNFe = QDate::fromString(QString::fromLatin1(n[1]), QStringLiteral("ddMMyyyy"));
        nf.ChaveNFe = QString::fromLatin1(n[2]).repeated(44);
        nf.ValorNFe = Decimal(10);
    }
    TZUDaTitulo& dois = r.titulo("124");
    dois.SeuNumero.clear();
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    // A fixed amount is written behind code 1 in cents, so the same 2 becomes 200 here instead of
    // 20000. No fine date is set on this title, and the days are expected as 00.
    dois.CodigoMulta = TZUDaCodigoMulta::cmValorFixo;
    TZUDaSacadoAvalista& a = dois.Sacado.SacadoAvalista;
    a.NomeAvalista = QStringLiteral("Maria Avalista");
    a.Pessoa = TZUDaPessoa::pJuridica;
    a.CNPJCPF = QStringLiteral("11.444.777/0001-61");
    a.Logradouro = QStringLiteral("Rua B");
    a.Numero = QStringLiteral("2");
    a.Bairro = QStringLiteral("Vila");
    // An incomplete postcode is filled with zeros on the left: 1980 becomes 00001980 in the
    // guarantor record.
    a.CEP = QStringLiteral("1980");
    a.Cidade = QStringLiteral("Ourinhos");
    a.UF = QStringLiteral("SP");

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 8);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << "line " << i + 1;
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6));
    }
    const QString dv1 = r.l().CalcularDigitoVerificador(um);
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, txt("ABC123", 20) + txt("LOJA EXEMPLO", 30) + "643BANCO PINE"},
                                    {95, "010325"}, {395, "000001"}}));
    mesmaLinha(l[1], registro(400, {{1, "102" "11222333000181" + txt("ABC123", 20) + txt("NF1", 25) + "0000000123" + dv1},
                                    {90, "2" + num(20000, 13) + "01"}, {108, "D01" + txt("S-1", 10) + "100325" + num(15000, 13) + "643" "00000" "01N010325" "9400"},
                                    {161, zeros(13) + "000000" + zeros(39) + "01" "00012345678909" + txt("JOSE DA SILVA", 30)},
                                    {275, txt("RUA A 10", 40) + txt("CENTRO", 12) + "19800000" + txt("ASSIS", 15) + "SP" + txt("L1", 40) + "05" "0"},
                                    {395, "000002"}}));
    mesmaLinha(l[2], registro(400, {{1, "20" + txt("L2", 69) + txt("L3", 69)}, {395, "000003"}}));
    // An empty slot is not plain blanks: the 15 characters of the number are blank, but value,
    // date and key (13 + 8 + 44 = 65) are zeros.
    const QString vazio = brancos(15) + zeros(65);
    mesmaLinha(l[3], registro(400, {{1, "4" + slotNFe("nf-a", 1000, "01022025", QStringLiteral("1").repeated(44))
                                            + slotNFe("nf-b", 1000, "02022025", QStringLiteral("2").repeated(44))
                                            + slotNFe("nf-c", 1000, "03022025", QStringLiteral("3").repeated(44))},
                                    {395, "000004"}}));
    mesmaLinha(l[4], registro(400, {{1, "4" + slotNFe("nf-d", 1000, "04022025", QStringLiteral("4").repeated(44)) + vazio + vazio}, {395, "000005"}}));
    EXPECT_EQ(campo(l[5], 90, 16), QStringLiteral("1") + num(200, 13) + QStringLiteral("00"));
    EXPECT_EQ(campo(l[5], 111, 10), txt("NF1", 10)) << "no own number: the document's";
    // Without a message flag on this title, columns 352 to 391 hold the guarantor's name. The
    // guarantor record that follows carries the document and address but not the name.
    EXPECT_EQ(campo(l[5], 352, 40), txt("MARIA AVALISTA", 40));
    mesmaLinha(l[6], registro(400, {{1, "5"}, {122, "02" "11444777000161" + txt("RUA B 2", 40) + txt("VILA", 12) + "00001980" + txt("OURINHOS", 15) + "SP"},
                                    {395, "000007"}}));
    mesmaLinha(l[7], registro(400, {{1, "9"}, {395, "000008"}}));
    EXPECT_EQ(r.remessa(), primeira) << "a second run gives the same file";
}

// Content too large for its field must stop the file with an error instead of being cut. The
// message has to name both the offending value and the document number, so the user can find the
// title.
TEST(Pine, RegistrosQueNaoCabemSaoRecusados)
{
    struct Caso {
        const char* o_que;
        // A plain function pointer is enough because the lambdas in the table capture nothing; a
        // case that needs a capture would not compile here.
        void (*preparar)(TZUDaTitulo&);
        const char* mensagem;
    };
    // With the flag, seven lines leave six for the message record, as many as the second case has
    // without it. Six lines of 69 after the two-character prefix would need 416 columns. A term of
    // 120 days does not fit the two protest digits.
    const Caso casos[] = {
        {"six lines with the flag", [](TZUDaTitulo& t) { t.Instrucao1 = QStringLiteral("94"); t.Mensagem = QStringList(7, QStringLiteral("x")); }, "Mensagem com 7 linhas"},
        {"six lines", [](TZUDaTitulo& t) { t.Mensagem = QStringList(6, QStringLiteral("x")); }, "Mensagem com 6 linhas"},
        {"120 protest days", [](TZUDaTitulo& t) { t.setDataProtesto(t.Vencimento().addDays(120)); }, "Dias de protesto \"120\""},
        {"three-letter species", [](TZUDaTitulo& t) { t.EspecieDoc = QStringLiteral("DMI"); }, "Espécie \"DMI\""},
    };
    for (const Caso& c : casos) {
        Pine r;
        c.preparar(r.titulo());
        const QString erro = mensagemDe([&] { (void)r.remessa(); });
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.mensagem)) && erro.contains(QStringLiteral("NF1"))) << c.o_que << ": " << erro.toStdString();
    }
    // With the flag, one line goes in the detail and no message record follows.
    Pine um;
    TZUDaTitulo& t = um.titulo();
    // The flag works from Instrucao2 as well as from Instrucao1, which the tests above use.
    t.Instrucao2 = QStringLiteral("94");
    t.Mensagem = QStringList{QStringLiteral("so esta")};
    const QStringList l = um.linhas();
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(campo(l[1], 352, 40), txt("SO ESTA", 40));
}

// The return file has one detail for each outcome: paid, refused, written off, and an occurrence
// code the layout does not know.
TEST(Pine, Retorno400)
{
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, txt("ABC123", 20) + txt("LOJA EXEMPLO", 30)}, {77, "643"},
                                          {95, "050325"}, {109, "00012"}});
    const QString pago = registro(400, {{1, "102" "11222333000181"}, {38, txt("NF1", 25) + "0000000123"}, {83, "112"}, {108, "106050325S-1"},
                                        {147, "100325" + num(15000, 13)}, {174, "01"}, {254, num(14820, 13) + num(150, 13)}, {386, "060325"}});
    // The reasons are read in pairs from column 378: 05, AB, 00 and blanks, of which just 05 is
    // kept.
    const QString recusado = registro(400, {{1, "102"}, {63, "0000000124"}, {109, "03"}, {174, "99"}, {378, "05AB00  "}});
    const QString baixa = registro(400, {{1, "102"}, {63, "0000000125"}, {109, "15"}, {378, "05"}});
    const QString estranho = registro(400, {{1, "102"}, {63, "0000000126"}, {109, "98"}});
    const QStringList linhas{header, pago, recusado, baixa, estranho, registro(400, {{1, "9"}})};

    Pine r;
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    // The record with unknown code 98 still yields a title, with type toTipoOcorrenciaNenhum, so
    // no detail line is lost.
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 4);
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.NossoNumero, QStringLiteral("0000000123"));
    EXPECT_EQ(t.Carteira, QStringLiteral("112"));
    EXPECT_EQ(t.EspecieDoc, QStringLiteral("DM"));
    EXPECT_EQ(t.CaracTitulo, TZUDaCaracTitulo::tcSimples);
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 5));
    EXPECT_EQ(t.ValorPago, Decimal::parse(u"148.2"));
    // 14820 and 150 cents from columns 254 and 267 add up to 149.70, while ValorPago keeps the
    // 148.20 alone.
    EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"149.7")) << "paid plus interest";
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 6));
    const TZUDaTitulo& recusa = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(recusa.EspecieDoc, QStringLiteral("OU"));
    EXPECT_EQ(recusa.MotivoRejeicaoComando, QStringList{QStringLiteral("05")}) << "letters, zeros and blanks are no reason";
    EXPECT_EQ(recusa.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("05-Data de vencimento inválida ou fora do prazo mínimo")});
    // The same reason 05 has another text here, because the description depends on the occurrence:
    // 15 for this record, 03 for the refused one.
    EXPECT_EQ(r.b.ListadeBoletos().Objects(2).DescricaoMotivoRejeicaoComando,
              QStringList{QStringLiteral("05-Solicitação de baixa para título já baixado ou liquidado")});
    EXPECT_EQ(r.b.ListadeBoletos().Objects(3).OcorrenciaOriginal.Tipo, O::toTipoOcorrenciaNenhum);

    Pine codigo;
    codigo.b.Cedente().CodigoCedente = QStringLiteral("XYZ");
    EXPECT_EQ(mensagemDe([&] { codigo.ler(linhas); }), QStringLiteral("Código da Empresa do arquivo inválido ABC123 c:XYZ"));

    Pine outroCnpj;
    // The header built above has no CNPJ, so the mismatch is found in columns 4 to 17 of the paid
    // record.
    outroCnpj.b.Cedente().setCNPJCPF(QStringLiteral("11.444.777/0001-61"));
    EXPECT_TRUE(mensagemDe([&] { outroCnpj.ler(linhas); }).contains(QStringLiteral("não corresponde aos dados do Cedente")));

    QStringList ruim = linhas;
    // Index 152 is column 153, the start of the 13-digit value in the third line. The replacement
    // has the same length, so the columns after it stay in place and the letter X is the one thing
    // wrong.
    ruim[2].replace(152, 13, QStringLiteral("00000001X5000"));
    Pine x;
    x.titulo();
    const QString erro = mensagemDe([&] { x.ler(ruim); });
    EXPECT_TRUE(erro.contains(QStringLiteral("Linha 3"))) << erro.toStdString();
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 1) << "nothing is handed over";
}

// The mapping does not run both ways: codes 1 and 2 give the same type, which goes back as 02. An
// unknown code such as 5 gives toTipoOcorrenciaNenhum, whose code and text are empty.
TEST(Pine, TabelasDeOcorrencia)
{
    Pine r;
    struct Caso { int codigo; O tipo; const char* codigoDeVolta; const char* texto; };
    const Caso casos[] = {
        {1, O::toRetornoRegistroConfirmado, "02", "Entrada Confirmada"},
        {2, O::toRetornoRegistroConfirmado, "02", "Entrada Confirmada"},
        {16, O::toRetornoInstrucaoRejeitada, "16", "Instrução Rejeitada"},
        {97, O::toRetornoTarifaMensalBaixasCarteira, "97", "Tarifa Sobre Baixas – Mês Anterior"},
        {5, O::toTipoOcorrenciaNenhum, "", ""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(r.l().CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(r.l().TipoOcorrenciaToCod(c.tipo), QLatin1String(c.codigoDeVolta)) << c.codigo;
        EXPECT_EQ(r.l().TipoOcorrenciaToDescricao(c.tipo), QString::fromUtf8(c.texto)) << c.codigo;
    }
    // The fallback text for an unknown reason also depends on the occurrence, in wording and in
    // the spacing around the dash.
    EXPECT_EQ(r.l().CodMotivoRejeicaoToDescricao(O::toRetornoInstrucaoRejeitada, 99), QStringLiteral("99-Ocorrência desconhecida na remessa."));
    EXPECT_EQ(r.l().CodMotivoRejeicaoToDescricao(O::toRetornoLiquidado, 3), QStringLiteral("03 - Outros Motivos"));
    EXPECT_EQ(r.l().DefineCodigoOcorrenciaRemessa(O::toRemessaAlterarValorTitulo), QStringLiteral("47"));
    // Cancelling a protest instruction yields 01, the code the details above carry for a new
    // title.
    EXPECT_EQ(r.l().DefineCodigoOcorrenciaRemessa(O::toRemessaCancelarInstrucaoProtesto), QStringLiteral("01"));
}

// The slip follows Bradesco, with its check digit, bank code 237 and payment text, while the files
// keep Pine's 643 in the header.
TEST(PineBradesco, BoletoDoBradescoArquivosDoPine)
{
    Pine r(TZUDaTipoCobranca::cobBancoPineBradesco);
    TZUDaTitulo& t = r.titulo("2");
    // With weights 2 to 7 repeating from the right, 0900000000002 gives 2 x 2 + 9 x 7 = 67. The
    // remainder by 11 is 1, which would need the two-digit value 10, so the letter P stands in.
    EXPECT_EQ(r.l().CalcularDigitoVerificador(t), QStringLiteral("P"));
    EXPECT_EQ(digitoP(QStringLiteral("09") + t.NossoNumero), QStringLiteral("P"));
    EXPECT_EQ(r.l().MontarCampoNossoNumero(t), QStringLiteral("09/00000000002-P"));
    EXPECT_EQ(r.l().MontarCampoCodigoCedente(t), QStringLiteral("1234-5/123456-7"));
    EXPECT_EQ(r.l().LocalPagamento(), QStringLiteral("Pagável preferencialmente na Rede Bradesco ou Bradesco Expresso"));
    const QString barras = r.l().MontarCodigoBarras(t);
    // The 25 free digits are laid out differently here: agency 4, wallet 2, number 11, account 7
    // without its digit, and a closing zero.
    EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("237"), t.Vencimento(), QStringLiteral("15000"),
                                     QStringLiteral("1234" "09" "00000000002" "0123456" "0")));
    conferir(barras, r.l().MontarLinhaDigitavel(barras, t));

    t.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Maria Avalista");
    QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 3) << "no guarantor record through the correspondent";
    EXPECT_EQ(campo(l[0], 77, 18), QStringLiteral("643BANCO PINE     "));
    // Columns 63 to 73 are zeros and the number moves to column 74, as twelve digits plus the
    // check digit.
    EXPECT_EQ(campo(l[1], 63, 27), zeros(11) + QStringLiteral("000000000002P") + brancos(3));
    EXPECT_EQ(campo(l[1], 108, 1), QStringLiteral("4"));
    EXPECT_EQ(campo(l[1], 140, 3), QStringLiteral("237"));
    EXPECT_EQ(campo(l[1], 352, 40), txt("MARIA AVALISTA", 40));

    // When the bank issues the slip, number and check digit are sent as zeros (11 + 13 = 24) and
    // column 108 changes from 4 to 7.
    r.b.Cedente().ResponEmissao = TZUDaResponEmissao::tbBancoEmite;
    l = r.linhas();
    EXPECT_EQ(campo(l[1], 63, 27), zeros(24) + brancos(3));
    EXPECT_EQ(campo(l[1], 108, 1), QStringLiteral("7"));

    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, txt("ABC123", 20)}, {77, "643"}, {95, "050325"}});
    // Column 63 has the number in ten digits and column 95 in eleven; both title fields are
    // expected with eleven.
    const QString pago = registro(400, {{1, "102" "11222333000181"}, {63, "0000000123"}, {83, "009"}, {95, "00000000123"}, {109, "06"}});
    Pine ret(TZUDaTipoCobranca::cobBancoPineBradesco);
    ret.ler({header, pago, registro(400, {{1, "9"}})});
    ASSERT_EQ(ret.b.ListadeBoletos().Count(), 1);
    EXPECT_EQ(ret.b.ListadeBoletos().Objects(0).NossoNumero, QStringLiteral("00000000123"));
    EXPECT_EQ(ret.b.ListadeBoletos().Objects(0).NossoNumeroCorrespondente, QStringLiteral("00000000123"));
    QStringList outro{header, pago, registro(400, {{1, "9"}})};
    // Index 76 is column 77, the bank code. Even in this variant a return file marked 237 is
    // refused, since the files are exchanged with Pine.
    outro[0].replace(76, 3, QStringLiteral("237"));
    Pine b237(TZUDaTipoCobranca::cobBancoPineBradesco);
    EXPECT_TRUE(mensagemDe([&] { b237.ler(outro); }).endsWith(QStringLiteral("não é um arquivo de retorno do Banco Pine")));
}
