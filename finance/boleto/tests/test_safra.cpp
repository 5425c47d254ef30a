/*
 * Checks the Safra bank layout in both its 400-column and 240-column forms, from check digits and
 * code tables up to whole files. A fixture fills in one assignor and adds titles to the list held
 * by its component b. The tests then write a remittance from that list and compare it by column,
 * or read a return file and inspect the titles it leaves there. Expected records give columns
 * starting at 1, while the replace calls that damage a return line count from 0. Titles must be
 * complete before the file is generated, and damaged returns must also leave the existing list as
 * it was.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/banks/TZUDaBancoSafra.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

// The short assignor values make padding visible: agency 1234 becomes 01234, and account 98765
// with digit 4 becomes 000987654. The layout defaults to 400 columns, so the 240-column tests must
// ask for c240 explicitly.
struct Safra : Componente {
    explicit Safra(TZUDaLayoutRemessa layout = TZUDaLayoutRemessa::c400) : Componente(TZUDaTipoCobranca::cobBancoSafra, layout)
    {
        TZUDaCedente& c = b.Cedente();
        cedentePadrao(c, QStringLiteral("1234"), QStringLiteral("98765"), QStringLiteral("123456"));
        c.AgenciaDigito = QStringLiteral("5");
        c.ContaDigito = QStringLiteral("4");
    }
    // The returned reference points at the title inside the component's list, so what a test sets
    // afterwards reaches the file. Tests keep using the first reference after adding more titles,
    // which requires the list to leave earlier titles in place as it grows. No interest, fine,
    // discount or protest is set here, so those columns show their empty form unless a test fills
    // them.
    TZUDaTitulo& titulo(const char* nossoNumero = "1", Decimal valor = Decimal(150))
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("1"));
        t.setNossoNumero(QString::fromLatin1(nossoNumero));
        t.SeuNumero = QStringLiteral("S-1");
        t.NumeroDocumento = QStringLiteral("NF1");
        t.EspecieDoc = QStringLiteral("DM");
        t.DataDocumento = QDate(2025, 3, 1);
        t.setVencimento(QDate(2025, 3, 10));
        t.setValorDocumento(valor);
        t.Sacado.Pessoa = TZUDaPessoa::pFisica;
        t.Sacado.NomeSacado = QStringLiteral("Jose da Silva");
        t.Sacado.CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado.Logradouro = QStringLiteral("Rua A");
        t.Sacado.Numero = QStringLiteral("10");
        t.Sacado.Complemento = QStringLiteral("ap 2");
        t.Sacado.Bairro = QStringLiteral("Centro");
        t.Sacado.Cidade = QStringLiteral("Osasco");
        t.Sacado.UF = QStringLiteral("SP");
        t.Sacado.CEP = QStringLiteral("06010-000");
        return t;
    }
    TZUDaBancoSafra& l() { return layout<TZUDaBancoSafra>(); }
};

} // namespace

TEST(Safra, DigitoCodigoDeBarrasECampos)
{
    // Remainders 0 and 1 of the weighted sum give 1 and 0; others 11 minus the remainder.
    const std::pair<const char*, const char*> casos[] = {{"14", "1"}, {"6", "0"}, {"1", "9"}};
    // Weights run 2, 3 and so on from the right. For 14 the sum is 4*2 + 1*3 = 11, remainder 0;
    // for 6 it is 12, remainder 1; for 1 it is 2, giving 11 - 2 = 9. Leading zeros from padding
    // add nothing to the sum.
    for (const auto& [nossoNumero, digito] : casos) {
        Safra r;
        TZUDaTitulo& t = r.titulo(nossoNumero);
        EXPECT_EQ(r.l().CalcularDigitoVerificador(t), QLatin1String(digito)) << nossoNumero;
        // Recomputes the digit from the number as the title stores it, so the layout, the literal
        // table and the written rule must all agree.
        const int resto = resto11(t.NossoNumero);
        EXPECT_EQ(QString::number(resto == 0 ? 1 : resto == 1 ? 0 : 11 - resto), QLatin1String(digito)) << "the rule agrees";
    }
    Safra r;
    TZUDaTitulo& t = r.titulo();
    EXPECT_EQ(r.l().MontarCampoNossoNumero(t), QStringLiteral("000000001"));
    // The account and its digit are joined and then padded to nine places, with no separator
    // between them.
    EXPECT_EQ(r.l().MontarCampoCodigoCedente(t), QStringLiteral("01234 / 000987654"));
    // The bank's own part must fill exactly 25 digits: the 7, agency (5), account (8), account
    // digit (1), title number (9) and the closing 2. Changing one width shifts the fields after
    // it.
    QString barras = r.l().MontarCodigoBarras(t);
    EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("422"), t.Vencimento(), QStringLiteral("15000"),
                                     QStringLiteral("7") + QStringLiteral("01234") + QStringLiteral("00098765") + QStringLiteral("4")
                                         + QStringLiteral("000000001") + QStringLiteral("2")));
    conferir(barras, r.l().MontarLinhaDigitavel(barras, t));
    r.b.Cedente().ContaDigito.clear();
    barras = r.l().MontarCodigoBarras(t);
    // Nineteen digits come before the bank's part, then the 7, five of agency and eight of
    // account, so index 33 is the account digit. Without the zero the code would be one digit
    // short and the fields behind it would move.
    EXPECT_EQ(barras.mid(33, 1), QStringLiteral("0")) << "an empty account digit is a zero";
    conferir(barras, r.l().MontarLinhaDigitavel(barras, t));
}

TEST(Safra, CodigosEMotivos)
{
    using O = TZUDaTipoOcorrencia;
    Safra r;
    auto& l = r.l();
    EXPECT_EQ(l.CodOcorrenciaToTipo(77), O::toRetornoRecebimentoInstrucaoAlterarJuros);
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoRecebimentoInstrucaoAlterarJuros), QStringLiteral("77-ALT. INSTR. COBR. - JUROS"));
    // Codes without an entry of their own fall into one shared type. The description is looked up
    // by type, so the original number is lost and the text is the one for code 02.
    for (int codigo : {1, 8, 22, 99})
        EXPECT_EQ(l.CodOcorrenciaToTipo(codigo), O::toRetornoOutrasOcorrencias) << codigo;
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoOutrasOcorrencias), QStringLiteral("02-ENTRADA CONFIRMADA"));
    EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(16), O::toRemessaCobrarJurosMora);
    // The same instruction has a different code in each layout, so the two lookups can't share one
    // result.
    EXPECT_EQ(l.CodigoRemessa400(O::toRemessaNaoProtestar), QStringLiteral("10"));
    EXPECT_EQ(l.CodigoRemessa240(O::toRemessaNaoProtestar), QStringLiteral("98"));
    const std::pair<int, const char*> motivos[] = {
        {29, "029 - NOSSO NÚMERO COM DÍGITO DE CONTROLE ERRADO"}, {1, "001-MOEDA INVÁLIDA"}, {100, "100 - Outros Motivos"}};
    // The texts use two separators, "029 - " and "001-", and both are pinned exactly as they are.
    // Code 100 shows the fallback, which still carries the number it was asked for.
    for (const auto& [codigo, texto] : motivos)
        EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(O::toRetornoRegistroRecusado, codigo), QString::fromUtf8(texto)) << codigo;
    EXPECT_TRUE(l.CodMotivoRejeicaoToDescricao(O::toRetornoRegistroRecusado, 5).startsWith(QStringLiteral("005-")));
    EXPECT_TRUE(l.CodMotivoRejeicaoToDescricao(O::toRetornoRegistroRecusado, 50).startsWith(QStringLiteral("050 - ")));
    // Motive 29 has a text for a refusal but yields an empty string for a settlement, so the
    // occurrence type decides before the code does.
    EXPECT_TRUE(l.CodMotivoRejeicaoToDescricao(O::toRetornoLiquidado, 29).isEmpty());
}

TEST(Safra, Remessa400)
{
    // Three titles cover different branches: a registration with a fine, a write-off with a
    // rebate, and a registration with a write-off period and a percentage discount.
    Safra r;
    TZUDaTitulo& um = r.titulo("1", Decimal(100));
    um.Instrucao3 = QStringLiteral("5");
    um.Instrucao2 = QStringLiteral("16");
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2.5");
    um.DataMulta = QDate(2025, 3, 11);
    TZUDaTitulo& dois = r.titulo("2", Decimal::parse(u"50.50"));
    dois.OcorrenciaOriginal.Tipo = TZUDaTipoOcorrencia::toRemessaBaixar;
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"2.5");
    dois.Instrucao2 = QStringLiteral("16");
    dois.ValorAbatimento = Decimal(3);
    dois.DataBaixa = QDate(2025, 3, 10);
    dois.DataMoraJuros = QDate(2025, 3, 11);
    TZUDaTitulo& tres = r.titulo("3", Decimal::parse(u"0.25"));
    tres.DataBaixa = QDate(2025, 4, 9);
    tres.TipoDesconto = TZUDaTipoDesconto::tdPercentualSobreValorNominalDiaCorrido;
    tres.EspecieDoc = QStringLiteral("X");

    const QByteArray primeira = r.remessa(12);
    const QStringList l = r.linhas(12);
    // A header, one record per title and a trailer make five lines.
    ASSERT_EQ(l.size(), 5);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << "line " << i + 1;
        // The last six columns hold a running number that starts at 1 on the header and includes
        // the trailer.
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6));
    }
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, "01234" "000987654"}, {47, txt("LOJA EXEMPLO", 30)},
                                    {77, "422BANCO SAFRA"}, {95, "010325"}, {392, "012000001"}}));
    // Instrucao3 lands in columns 106-107 as 05, followed by the portfolio 1 and occurrence 01.
    // The value 100 is written in cents as 10000. From column 206 come the fine date and 0250,
    // which is 2.5 percent with two implied decimals. The title's Instrucao2 is 16, yet columns
    // 159-160 carry 10. The record's text is in upper case.
    mesmaLinha(l[1], registro(400, {{1, "10211222333000181" "01234" "000987654"}, {38, txt("S-1", 25)}, {63, "000000001"},
                                    {102, "000"}, {106, "051" "01" + txt("NF1", 10) + "100325" + num(10000, 13) + "42200000" + "01N010325" + "00" "10"},
                                    {161, zeros(13) + "000000" + zeros(26) + "110325" "0250" "000"},
                                    {219, "01" "00012345678909"}, {235, txt("JOSE DA SILVA", 40) + txt("RUA A 10", 40) + txt("CENTRO", 10)},
                                    {327, "06010-00" + txt("OSASCO", 15) + "SP"}, {382, "000"}, {388, "0422012000002"}}));
    EXPECT_EQ(campo(l[2], 86, 6), QStringLiteral("110325"));
    EXPECT_EQ(campo(l[2], 109, 2), QStringLiteral("02"));
    // Columns 206-218 have two uses. This title has a fine percentage as well, but being a
    // write-off it gets its rebate of 3.00 there, as 300.
    EXPECT_EQ(campo(l[2], 206, 13), num(300, 13)) << "no fine outside a registration: the rebate";
    EXPECT_EQ(campo(l[2], 382, 3), QStringLiteral("000")) << "write-off on the due date";
    EXPECT_EQ(campo(l[3], 148, 2), QStringLiteral(" X"));
    // April 9 is 30 days after the due date of March 10, hence 030. The 5 in column 388 comes from
    // the percentage discount type, where the first title has 0.
    EXPECT_EQ(campo(l[3], 382, 7), QStringLiteral("030   5"));
    // The trailer counts 3 titles and adds 10000 + 5050 + 25 = 15075 cents, so the write-off is
    // part of the sum.
    mesmaLinha(l[4], registro(400, {{1, "9"}, {369, "00000003" + num(15075, 15) + "012000005"}}));
    // Count and sum must be reset for each run; if they were kept, the second trailer would show 6
    // titles and 30150.
    EXPECT_EQ(r.remessa(12), primeira) << "a second file starts its count and sum again";
    EXPECT_EQ(um.Instrucao2, QStringLiteral("16")) << "the title is not changed";

    Safra especie;
    // The species field is two columns wide. A single X is padded on the left, but three letters
    // are refused rather than cut, with the title and field named.
    especie.titulo().EspecieDoc = QStringLiteral("DMI");
    const QString m = mensagemDe([&] { especie.remessa(); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("Título 1")) && m.contains(QStringLiteral("Espécie"))) << m.toStdString();
}

TEST(Safra, Remessa240)
{
    // The first title has protest data and a message, the second is a write-off, and the third has
    // interest and a fine but no protest, so each takes a different path through the segments.
    Safra r(TZUDaLayoutRemessa::c240);
    r.b.Cedente().TipoCarteira = TZUDaTipoCarteira::tctRegistrada;
    TZUDaTitulo& um = r.titulo("1", Decimal(100));
    um.setDataProtesto(QDate(2025, 3, 15));
    um.setDiasDeProtesto(5);
    um.setTipoDiasProtesto(TZUDaTipoDiasIntrucao::diUteis);
    um.Instrucao1 = QStringLiteral("7");
    um.CodigoMora = QStringLiteral("1");
    um.Mensagem = QStringList{QStringLiteral("Linha um")};
    TZUDaTitulo& dois = r.titulo("2", Decimal::parse(u"50.50"));
    dois.OcorrenciaOriginal.Tipo = TZUDaTipoOcorrencia::toRemessaBaixar;
    TZUDaTitulo& tres = r.titulo("3", Decimal(25));
    tres.EspecieDoc = QStringLiteral("12");
    tres.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.1");
    tres.DataMoraJuros = QDate(2025, 3, 11);
    tres.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    tres.DataMulta = QDate(2025, 3, 11);

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    // Two headers, seven segments and two trailers make eleven lines. The write-off contributes a
    // P segment alone, because Q and R accompany the registrations.
    ASSERT_EQ(l.size(), 11) << "P Q R, P, P Q R between the headers and trailers";
    for (const QString& x : l)
        EXPECT_EQ(x.size(), 240);
    const char* segmentos = "PQRPPQR";
    // Segment numbers run on through the batch from 1 to 7 and do not restart with each title.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(campo(l[2 + i], 1, 14), QStringLiteral("42200013") + num(i + 1, 5) + QLatin1Char(segmentos[i]));
    // Calling remessa without a number gives file number 7, seen here as 000007.
    mesmaLinha(l[0], registro(240, {{1, "42200000"}, {18, "211222333000181"}, {53, "01234 000000098765" "4"}, {73, txt("LOJA EXEMPLO", 30)},
                                    {103, "BANCO SAFRA S/A"}, {143, "1" "01032025" "093015" "000007" "087" "01600"}}));
    mesmaLinha(l[1], registro(240, {{1, "42200011R01  045 2011222333000181"}, {54, "01234 000000098765" "4"}, {74, txt("LOJA EXEMPLO", 30)},
                                    {184, "00000007" "01032025" "00000000"}}));
    // DM is species 02 in this layout, against 01 in the 400-column one. CodigoMora is 1, but with
    // no interest amount column 118 falls back to 3 and the date and value stay zero. In 205 from
    // column 221, the 2 stands for working days and 05 is the number of days to protest.
    mesmaLinha(l[2], registro(240, {{1, "4220001300001P 01" "01234" "5" "000000098765" "4"}, {38, txt("000000001", 20) + "1" "1" "1" "1" "2"},
                                    {63, txt("NF1", 15) + "10032025" + num(10000, 15) + "01234"}, {107, "02N01032025" "3" + zeros(8) + zeros(15)},
                                    {142, "0" + zeros(8) + zeros(45)}, {196, txt("S-1", 25) + "205" " " "000" "09" + zeros(10)}}));
    EXPECT_EQ(um.Instrucao1, QStringLiteral("7")) << "the title keeps its instruction";
    // Here the payer's text keeps its mixed case and the address includes the complement, neither
    // of which happens in the 400-column record. The postal code is split into 06010 and 000.
    mesmaLinha(l[3], registro(240, {{1, "4220001300002Q 01" "1" "000012345678909"}, {34, txt("Jose da Silva", 40) + txt("Rua A 10 ap 2", 40)},
                                    {114, txt("Centro", 15) + "06010" "000" + txt("Osasco", 15) + "SP" "0" + zeros(15)},
                                    {210, "422" + txt("000000001", 20)}}));
    EXPECT_EQ(campo(l[4], 66, 24), QStringLiteral("0") + zeros(8) + zeros(15));
    EXPECT_EQ(campo(l[4], 100, 80), txt("Linha um", 40) + brancos(40)) << "the 240 segments go as built";
    EXPECT_EQ(campo(l[5], 16, 2), QStringLiteral("02"));
    // A species that is already a number passes through unchanged.
    EXPECT_EQ(campo(l[6], 107, 2), QStringLiteral("12"));
    // Code 1 marks a daily interest amount: 0.10 is written as 10 cents after its start date.
    EXPECT_EQ(campo(l[6], 118, 24), QStringLiteral("1") + QStringLiteral("11032025") + num(10, 15));
    EXPECT_EQ(campo(l[6], 221, 3), QStringLiteral("300")) << "no protest date: code 3";
    // Code 2 marks a percentage fine, with 2 percent written as 200. The first title, having no
    // fine, shows code 0 and zeros instead.
    EXPECT_EQ(campo(l[8], 66, 24), QStringLiteral("2") + QStringLiteral("11032025") + num(200, 15));
    EXPECT_EQ(campo(l[8], 100, 80), brancos(80));
    // The batch count covers its header, seven segments and its trailer, so 9. The sum is 100 +
    // 50.50 + 25 = 175.50, write-off included.
    mesmaLinha(l[9], registro(240, {{1, "42200015"}, {18, "000009" "000003" + num(17550, 17) + "000000" + zeros(17) + "000000" + zeros(17) + "000000" + zeros(17)}}));
    // The file trailer counts one batch and all 11 lines, its own among them.
    mesmaLinha(l[10], registro(240, {{1, "42299999"}, {18, "000001" "000011" "000000"}}));
    EXPECT_EQ(r.remessa(), primeira) << "a second run gives the same file";

    Safra v60(TZUDaLayoutRemessa::c240);
    // The batch version set on the bank class replaces the default 045 in the batch header.
    v60.b.Banco().BancoClass().LayoutVersaoLote = 60;
    v60.b.Cedente().ResponEmissao = TZUDaResponEmissao::tbBancoEmite;
    v60.b.Cedente().IdentDistribuicao = TZUDaIdentDistribuicao::tbBancoDistribui;
    v60.titulo();
    const QStringList l60 = v60.linhas();
    EXPECT_EQ(campo(l60[1], 14, 3), QStringLiteral("060"));
    // With the bank both issuing and distributing, these columns read 11, against 12 in the first
    // file.
    EXPECT_EQ(campo(l60[2], 61, 2), QStringLiteral("11"));

    Safra especie(TZUDaLayoutRemessa::c240);
    especie.titulo().EspecieDoc = QStringLiteral("XX");
    EXPECT_TRUE(mensagemDe([&] { especie.remessa(); }).contains(QStringLiteral("Espécie de documento informada incorretamente!")));
}

TEST(Safra, Retorno400)
{
    using O = TZUDaTipoOcorrencia;
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000123456"}, {47, txt("LOJA EXEMPLO", 30)},
                                          {77, "422BANCO SAFRA"}, {95, "050325"}, {392, "034000001"}});
    // From column 105 the record packs motive 000, portfolio 1, occurrence 06 and the date 050325.
    // The amount received is the 150.00 face value less the 1.80 fee, 148.20.
    const QString pago = registro(400, {{1, "10211222333000181" "01234" "000987654"}, {38, txt("S-1", 25)}, {63, "000000001"},
                                        {105, "000106050325"}, {117, txt("NF1", 10)}, {147, "100325" + num(15000, 13)}, {174, "01"},
                                        {176, num(180, 13)}, {254, num(14820, 13)}, {296, "060325"}});
    const QString recusado = registro(400, {{1, "1"}, {63, "000000002"}, {105, "029103"}, {147, "000000"}, {296, "000000"}});
    // The type 4 record stands between the two titles to show that it is skipped without adding a
    // title or ending the reading.
    const QStringList linhas{header, pago, registro(400, {{1, "4"}}), recusado, registro(400, {{1, "9"}})};

    Safra r;
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 34);
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.NossoNumero, QStringLiteral("000000001"));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_TRUE(t.MotivoRejeicaoComando.isEmpty()) << "no motive outside a refusal";
    EXPECT_EQ(t.EspecieDoc, QStringLiteral("01"));
    EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"148.2"));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 6));
    const TZUDaTitulo& recusa = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(recusa.MotivoRejeicaoComando, QStringList{QStringLiteral("029")});
    EXPECT_EQ(recusa.DescricaoMotivoRejeicaoComando.value(0), QStringLiteral("029 - NOSSO NÚMERO COM DÍGITO DE CONTROLE ERRADO"));
    // A credit date of six zeros means no date and must not turn into a real one.
    EXPECT_FALSE(recusa.DataCredito.isValid());

    struct Falha { const char* o_que; std::function<void(QStringList&, TZUDaCedente&)> muda; const char* mensagem; };
    const Falha falhas[] = {
        {"another company", [](QStringList&, TZUDaCedente& c) { c.CodigoCedente = QStringLiteral("9"); }, "Código da Empresa do arquivo inválido"},
        {"another account", [](QStringList&, TZUDaCedente& c) { c.setConta(QStringLiteral("12345")); }, "não correspondem aos dados do Cedente"},
        {"an unreadable amount", [](QStringList& ls, TZUDaCedente&) { ls[1].replace(152, 13, QStringLiteral("00000000150.0")); }, "Linha 2"},
        {"a blank occurrence", [](QStringList& ls, TZUDaCedente&) { ls[3].replace(108, 2, QStringLiteral("  ")); }, "Linha 4"},
    };
    for (const Falha& f : falhas) {
        Safra x;
        // A title placed in the list beforehand shows whether a failed reading clears or extends
        // it; the count must still be 1.
        x.titulo();
        QStringList ls = linhas;
        f.muda(ls, x.b.Cedente());
        const QString m = mensagemDe([&] { x.ler(ls); });
        EXPECT_TRUE(m.contains(QString::fromUtf8(f.mensagem))) << f.o_que << ": " << m.toStdString();
        EXPECT_EQ(x.b.ListadeBoletos().Count(), 1) << f.o_que;
    }
}

TEST(Safra, Retorno240)
{
    using O = TZUDaTipoOcorrencia;
    const QString header = registro(240, {{1, "42200000"}, {18, "211222333000181"}, {33, "000001234"}, {53, "01234" "5" "000000098765" "4"},
                                          {73, txt("LOJA EXEMPLO", 30)}, {143, "205032025093015000012"}});
    // A U segment completes the title opened by the T before it. This one comes first, so there is
    // no title to complete and none may be created.
    const QString u0 = registro(240, {{1, "4220001300001U 06"}, {78, num(1, 15)}});
    const QString t1 = registro(240, {{1, "4220001300002T 06"}, {38, "000000001"}, {58, "1NF1"}, {74, "10032025" + num(15000, 15)},
                                      {106, txt("S-1", 25)}, {199, num(180, 15)}});
    const QString u1 = registro(240, {{1, "4220001300003U 06"}, {18, zeros(60)}, {78, num(15000, 15) + num(14820, 15)}, {138, "0503202506032025"}});
    // Motives are packed two digits each, so 0829 followed by blanks gives 08 and 29 and no empty
    // entries. The eight zeros stand for a missing due date.
    const QString t2 = registro(240, {{1, "4220001300004T 03"}, {38, "000000002"}, {58, "1"}, {74, "00000000"}, {214, "0829  "}});
    const QStringList linhas{header, registro(240, {{1, "42200011"}}), u0, t1, u1, t2, registro(240, {{1, "42200015"}}), registro(240, {{1, "42299999"}})};

    Safra r(TZUDaLayoutRemessa::c240);
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2) << "a U before any T changes nothing";
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(pago.NossoNumero, QStringLiteral("000000001"));
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(pago.ValorPago, Decimal(150));
    EXPECT_EQ(pago.ValorRecebido, Decimal::parse(u"148.2"));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 6));
    const TZUDaTitulo& recusado = r.b.ListadeBoletos().Objects(1);
    EXPECT_FALSE(recusado.Vencimento().isValid());
    EXPECT_EQ(recusado.MotivoRejeicaoComando, (QStringList{QStringLiteral("08"), QStringLiteral("29")}));
    // The code is stored with two digits, but its description uses the three-digit form shared
    // with the 400-column layout.
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando.value(1), QStringLiteral("029 - NOSSO NÚMERO COM DÍGITO DE CONTROLE ERRADO"));

    Safra cedente(TZUDaLayoutRemessa::c240);
    cedente.b.LeCedenteRetorno = true;
    cedente.ler(linhas);
    // The agreement number is taken from the header at column 33, where it is padded to nine
    // places, and its leading zeros are dropped.
    EXPECT_EQ(cedente.b.Cedente().Convenio, QStringLiteral("1234"));

    Safra cnpj(TZUDaLayoutRemessa::c240);
    cnpj.b.Cedente().setCNPJCPF(QStringLiteral("11.444.777/0001-61"));
    EXPECT_TRUE(mensagemDe([&] { cnpj.ler(linhas); }).contains(QStringLiteral("não corresponde aos dados do Cedente")));

    QStringList ruim = linhas;
    // Index 92 is column 93, the amount received. The last character is the letter O, so the whole
    // value is unreadable and the message must name the fifth line, the U segment.
    ruim[4].replace(92, 15, QStringLiteral("00000000001482O"));
    Safra x(TZUDaLayoutRemessa::c240);
    x.titulo();
    EXPECT_TRUE(mensagemDe([&] { x.ler(ruim); }).contains(QStringLiteral("Linha 5")));
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 1);
}
