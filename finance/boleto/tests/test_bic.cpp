/*
 * Checks the BIC layout from the printed slip to the files: two different check digits, the
 * barcode, the code tables, the remittance and the return. The fixture prepares one beneficiary
 * and adds titles on request, and helpers build the expected fields independently of the layout.
 * Barcode and return header carry bank 237, while the remittance header carries 320BICBANCO.
 * Failing input is judged by the message of the exception and, for a return, by the titles left in
 * the list.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/banks/TZUDaBancoBic.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

// Modalidade has three characters here because the barcode test expects a two-character one to be
// refused. CodigoTransmissao comes back in the remittance filled with zeros to ten digits.
struct Bic : Componente {
    Bic() : Componente(TZUDaTipoCobranca::cobBicBanco)
    {
        TZUDaCedente& c = b.Cedente();
        cedentePadrao(c, QStringLiteral("4567"), QStringLiteral("98765"), QStringLiteral("345"));
        c.AgenciaDigito = QStringLiteral("1");
        c.ContaDigito = QStringLiteral("6");
        c.Modalidade = QStringLiteral("001");
        c.CodigoTransmissao = QStringLiteral("1234567");
    }
    // The number goes through the setter and is expected as six digits, so 678 appears as 000678.
    // NumeroDocumento is cleared after tituloComum, which leaves these titles without a document
    // number whatever the helper filled in.
    TZUDaTitulo& titulo(const char* nossoNumero = "678")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("9"));
        t.setNossoNumero(QString::fromLatin1(nossoNumero));
        tituloComum(t, 150, "123.456.789-09", QStringLiteral("Osasco"), QStringLiteral("SP"), QStringLiteral("06010000"));
        t.EspecieDoc = QStringLiteral("DM");
        t.NumeroDocumento.clear();
        return t;
    }
    TZUDaBancoBic& l() { return layout<TZUDaBancoBic>(); }
};

// The file digit by the rule: weights 2 to 9, remainder 0 and 10 give 1, remainder 1 gives 0.
QString digitoArquivo(const QString& documento)
{
    // For 001000678 the sum is 8 × 2 + 7 × 3 + 6 × 4 + 1 × 8 = 69, remainder 3, digit 8.
    // Remainders 0 and 1 need their own cases because 11 - r would be 11 and 10, too wide for one
    // column.
    const int r = resto11(documento);
    return QString::number(r == 0 || r == 10 ? 1 : r == 1 ? 0 : 11 - r);
}

} // namespace

TEST(Bic, DigitosCodigoDeBarrasECampos)
{
    // A null digit is still compared with the helper's result; it just has no fixed value beside
    // it.
    struct Caso { const char* nossoNumero; const char* impresso; const char* arquivo; };
    // The numbers are picked by remainder. For the file digit 606 sums to 44, remainder 0; 601 to
    // 34, remainder 1; 600 to 32, remainder 10. For the printed digit 609 hits the case that gives
    // the letter P.
    const Caso casos[] = {{"678", "2", "8"}, {"609", "P", nullptr}, {"606", nullptr, "1"}, {"601", nullptr, "0"}, {"600", nullptr, "1"}};
    for (const Caso& c : casos) {
        Bic r;
        TZUDaTitulo& t = r.titulo(c.nossoNumero);
        const QString impresso = r.l().CalcularDigitoVerificador(t);
        // The printed digit runs over wallet 09, 01345 and the number, the file digit only over
        // 001 and the number. One title therefore has two digits, 2 and 8 for 678, and they must
        // not be swapped.
        EXPECT_EQ(impresso, digitoP(QStringLiteral("0901345") + t.NossoNumero)) << c.nossoNumero;
        if (c.impresso)
            EXPECT_EQ(impresso, QLatin1String(c.impresso)) << c.nossoNumero;
        const QString arquivo = r.l().CalcularDigitoVerificadorArquivo(t);
        EXPECT_EQ(arquivo, digitoArquivo(QStringLiteral("001") + t.NossoNumero)) << c.nossoNumero;
        if (c.arquivo)
            EXPECT_EQ(arquivo, QLatin1String(c.arquivo)) << c.nossoNumero;
    }
    Bic r;
    TZUDaTitulo& t = r.titulo();
    EXPECT_EQ(r.l().MontarCampoNossoNumero(t), QStringLiteral("09/01345000678-2"));
    EXPECT_EQ(r.l().MontarCampoCodigoCedente(t), QStringLiteral("4567-1/0098765-6"));
    const QString barras = r.l().MontarCodigoBarras(t);
    // The 25 digits after the first 19: agency 4567, wallet 09, 01345, number 000678, account
    // 0098765 and a closing 0.
    EXPECT_EQ(barras.mid(19), QStringLiteral("4567090134500067800987650"));
    EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("237"), t.Vencimento(), QStringLiteral("15000"), QStringLiteral("4567090134500067800987650")));
    conferir(barras, r.l().MontarLinhaDigitavel(barras, t));

    // Other sizes would make a barcode of another length.
    Bic modalidade;
    modalidade.b.Cedente().Modalidade = QStringLiteral("01");
    EXPECT_TRUE(mensagemDe([&] { (void)modalidade.l().MontarCodigoBarras(modalidade.titulo()); }).contains(QStringLiteral("Modalidade")));
}

TEST(Bic, CodigosEMotivos)
{
    using O = TZUDaTipoOcorrencia;
    Bic r;
    auto& l = r.l();
    // Reading and writing codes are not inverse: 99 reads as a refused registration, which is
    // written as 03. Code 40 lands in the type for other occurrences, whose code is 01 and whose
    // description is empty.
    EXPECT_EQ(l.CodOcorrenciaToTipo(99), O::toRetornoRegistroRecusado);
    EXPECT_EQ(l.TipoOcorrenciaToCod(O::toRetornoRegistroRecusado), QStringLiteral("03"));
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoOcorrenciasDoSacado), QStringLiteral("29-Ocorrências do Sacado"));
    EXPECT_EQ(l.CodOcorrenciaToTipo(40), O::toRetornoOutrasOcorrencias);
    EXPECT_EQ(l.TipoOcorrenciaToCod(O::toRetornoOutrasOcorrencias), QStringLiteral("01"));
    EXPECT_TRUE(l.TipoOcorrenciaToDescricao(O::toRetornoOutrasOcorrencias).isEmpty());
    EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(18), O::toRemessaCancelarInstrucaoProtestoBaixa);
    struct Motivo { O tipo; int codigo; const char* texto; };
    // Texts depend on the occurrence as well as the number. A number without a text falls back to
    // at least two digits, so 1 gives 01 while 108 keeps its three.
    const Motivo motivos[] = {
        {O::toRetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Bradesco Expresso"},
        {O::toRetornoDebitoTarifas, 55, "55-BIFAX"},
        {O::toRetornoDebitoTarifas, 108, "108 - Outros Motivos"},
        {O::toRetornoComandoRecusado, 94, "94-Título Penhorado – Instrução Não Liberada pela Agência"},
        {O::toRetornoRegistroRecusado, 8, "Nosso numero invalido"},
        {O::toRetornoOcorrenciasDoSacado, 116, "116-Sacado aceita/reconhece o faturamento"},
        {O::toRetornoLiquidadoEmCartorio, 15, "15-Pago com cheque"},
        {O::toRetornoAlteracaoOutrosDadosRejeitada, 44, "44 - Outros Motivos"},
        {O::toRetornoTituloEmSer, 1, "01 - Outros Motivos"},
    };
    for (const Motivo& m : motivos)
        EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.texto)) << m.codigo;
    // Only requires that tariff 40 has a text of its own; the wording is left open.
    EXPECT_FALSE(l.CodMotivoRejeicaoToDescricao(O::toRetornoDebitoTarifas, 40).endsWith(QStringLiteral("Outros Motivos")));
}

TEST(Bic, Remessa400)
{
    Bic r;
    r.titulo();
    TZUDaTitulo& dois = r.titulo("609");
    // The titles fall due on 10 March, so this is five days, written as 05 in column 392.
    dois.setDataProtesto(QDate(2025, 3, 15));
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    // The guarantor's name field holds a CNPJ. The layout has to recognise it and write 02 and the
    // number in 15 digits on the title's second line.
    dois.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("11.444.777/0001-61");
    TZUDaTitulo& tres = r.titulo();
    tres.NossoNumero.clear();
    tres.OcorrenciaOriginal.Tipo = TZUDaTipoOcorrencia::toRemessaOutrasOcorrencias;
    // Set on the beneficiary, so it holds for all three titles. The first still carries its own
    // number; the third, whose number is empty, leaves it to the bank.
    r.b.Cedente().ResponEmissao = TZUDaResponEmissao::tbBancoEmite;

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 8) << "two lines per title, header and trailer";
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << "line " << i + 1;
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6));
    }
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA02COBRANCA"}, {27, "0001234567"}, {44, "001LOJA EXEMPLO"}, {77, "320BICBANCO"},
                                    {95, "010325" "01600" "BPI" "0000007"}, {395, "000001"}}));
    const QString cedente = QStringLiteral("02") + QStringLiteral("011222333000181") + QStringLiteral("0001234567");
    // Ends in the file digit 8, not in the printed digit 2.
    const QString nn = QStringLiteral("0") + QStringLiteral("0006788");
    mesmaLinha(l[1], registro(400, {{1, "1" + cedente}, {63, nn}, {108, "401" + txt("S-1", 10) + "100325" + num(15000, 13) + "32000900" + "01N010325"},
                                    {157, "0000" + zeros(13) + "000000" + zeros(39)}, {219, "01" "000012345678909"},
                                    {236, txt("JOSE DA SILVA", 40) + txt("RUA A10", 40) + txt("CENTRO", 12) + "06010000" + txt("OSASCO", 15) + "SP"},
                                    {353, "3110325" + zeros(13)}, {394, "9000002"}}));
    mesmaLinha(l[2], registro(400, {{1, "2" + cedente}, {63, nn}, {108, txt("JOSE DA SILVA", 40)}, {150, zeros(15)}, {395, "000003"}}));
    EXPECT_EQ(campo(l[3], 157, 4), QStringLiteral("0700"));
    // The fine starts on 11 March, the day after the due date. 200 is the rate of 2.00 % and not
    // an amount, since 2 % of 150.00 would be 300. The first title, without a fine, has a 3 in
    // front and zeros behind.
    EXPECT_EQ(campo(l[3], 353, 20), QStringLiteral("2110325") + num(200, 13));
    EXPECT_EQ(campo(l[3], 392, 2), QStringLiteral("05"));
    EXPECT_EQ(campo(l[4], 148, 17), QStringLiteral("02") + QStringLiteral("011444777000161"));
    EXPECT_EQ(campo(l[5], 63, 8), QStringLiteral("00") + brancos(6)) << "a number the bank gives: digit 0";
    EXPECT_EQ(campo(l[5], 157, 4), QStringLiteral("9999"));
    EXPECT_EQ(campo(l[5], 392, 2), brancos(2));
    mesmaLinha(l[7], registro(400, {{1, "9"}, {395, "000008"}}));
    // Writing must not change the titles or the numbering, or the second file would differ.
    EXPECT_EQ(r.remessa(), primeira) << "a second run gives the same file";

    Bic carteira;
    carteira.titulo().setCarteira(QStringLiteral("6"));
    EXPECT_TRUE(mensagemDe([&] { carteira.remessa(); }).contains(QStringLiteral("Carteira")));
    Bic protesto;
    // From 10 March to 10 July is 122 days, too wide for two columns. The message opens with the
    // title's position so that it can be found in a long list.
    protesto.titulo().setDataProtesto(QDate(2025, 7, 10));
    const QString m = mensagemDe([&] { protesto.remessa(); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("Título 1")) && m.contains(QStringLiteral("Dias de protesto"))) << m.toStdString();
}

TEST(Bic, Retorno400)
{
    using O = TZUDaTipoOcorrencia;
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000000000345"}, {47, txt("LOJA EXEMPLO", 30)},
                                          {77, "237BRADESCO"}, {95, "050325"}, {109, "00012"}, {395, "000001"}});
    // The amount paid, 148.20 in column 254, differs from the title's 150.00 in column 153, so
    // reading the wrong field would show.
    const QString pago = registro(400, {{1, "102"}, {4, "11222333000181"}, {22, "009"}, {26, "4567" "0098765" "6"}, {38, txt("S-1", 25)},
                                        {71, "000678"}, {109, "06050325"}, {117, txt("NF1", 10)}, {147, "100325"}, {153, num(15000, 13)},
                                        {254, num(14820, 13)}, {296, "060325"}, {319, "15"}});
    // Reasons stand in pairs of digits from column 319: 0255 is 02 and 55.
    const QString tarifa = registro(400, {{1, "102"}, {22, "009"}, {26, "4567" "0098765" "6"}, {71, "000679"}, {109, "28"}, {319, "0255"}});
    const QStringList linhas{header, pago, tarifa, registro(400, {{1, "9"}})};

    Bic r;
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.NossoNumero, QStringLiteral("000678"));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"148.2"));
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando.value(0), QStringLiteral("15-Titulo pago com cheque"));
    const TZUDaTitulo& tarifado = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(tarifado.OcorrenciaOriginal.Tipo, O::toRetornoDebitoTarifas);
    EXPECT_EQ(tarifado.DescricaoMotivoRejeicaoComando.value(0), QStringLiteral("02-Tarifa de permanência título cadastrado"));
    EXPECT_EQ(tarifado.DescricaoMotivoRejeicaoComando.value(1), QStringLiteral("55-BIFAX"));

    QStringList ruim = linhas;
    // Index 2 is the third line and 152 is column 153, the title's amount. The line before it is
    // valid, yet the count must stay at the one title added beforehand: a read that fails halfway
    // leaves nothing behind.
    ruim[2].replace(152, 13, QStringLiteral("0000000001X00"));
    Bic x;
    x.titulo();
    const QString m = mensagemDe([&] { x.ler(ruim); });
    EXPECT_TRUE(m.contains(QStringLiteral("Linha 3"))) << m.toStdString();
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 1);
}
