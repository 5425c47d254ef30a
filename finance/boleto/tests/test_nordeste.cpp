/*
 * Checks how the Banco do Nordeste layout computes its check digit and barcode, translates bank
 * codes, and writes and reads files of 400-column lines. The fixture fills one beneficiary and
 * adds titles to the component's list; a test then changes those titles in place, has the file
 * written or hands over return lines, and compares the result. Expected lines are built from pairs
 * of column and text, with columns counted from 1, and must agree with the fixture's data.
 * Refusals are recognised by their message, so its wording matters here.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/banks/TZUDaBancoNordeste.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

struct Nordeste : Componente {
    Nordeste() : Componente(TZUDaTipoCobranca::cobBancoDoNordeste)
    {
        // These values come back in the expected lines: agency 123 appears there filled to 0123,
        // beside account 7654321 and digit 5, and the registration returns without punctuation in
        // the paid detail. A change here has to be carried into those texts.
        TZUDaCedente& c = b.Cedente();
        c.Nome = QStringLiteral("Loja Exemplo");
        c.setAgencia(QStringLiteral("123"));
        c.setConta(QStringLiteral("7654321"));
        c.ContaDigito = QStringLiteral("5");
        c.AgenciaDigito = QStringLiteral("0");
        c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    }
    // The reference is to the title already in the list, so what a test sets on it later still
    // reaches the barcode and the file. The district is emptied, and columns 315 to 326 are then
    // expected to show the complement.
    TZUDaTitulo& titulo(const char* nossoNumero = "7654321")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("1"));
        t.setNossoNumero(QString::fromLatin1(nossoNumero));
        tituloComum(t, 100, "123.456.789-09", QStringLiteral("Fortaleza"), QStringLiteral("CE"), QStringLiteral("60000000"));
        t.EspecieDoc = QStringLiteral("DM");
        t.Sacado.Complemento = QStringLiteral("Sala 2");
        t.Sacado.Bairro.clear();
        return t;
    }
    TZUDaBancoNordeste& l() { return layout<TZUDaBancoNordeste>(); }
};

// Weights 2 to 8 from the right; 11 minus the remainder, 0 for remainders 0 and 1.
QString digitoNordeste(const QString& nossoNumero)
{
    // Zeros filling the number on the left add nothing to the weighted sum, so a short number and
    // its filled form give the same digit.
    const int r = resto11(nossoNumero, 8);
    return QString::number(r <= 1 ? 0 : 11 - r);
}

} // namespace

TEST(Nordeste, DigitoCodigoDeBarrasECampos)
{
    // The rows cover both branches. 7654321 sums to 2+6+12+20+30+42+56 = 168, remainder 3, digit
    // 8; 5 gives 10, digit 1; 31 gives 2+9 = 11, remainder 0, digit 0.
    const std::pair<const char*, const char*> digitos[] = {{"7654321", "8"}, {"5", "1"}, {"31", "0"}};
    for (const auto& [nossoNumero, digito] : digitos) {
        Nordeste r;
        TZUDaTitulo& t = r.titulo(nossoNumero);
        EXPECT_EQ(r.l().CalcularDigitoVerificador(t), QLatin1String(digito)) << nossoNumero;
        EXPECT_EQ(digitoNordeste(t.NossoNumero), QLatin1String(digito)) << "the rule agrees";
    }
    struct Carteira { const char* carteira; const char* operacao; };
    // The wallet reaches the barcode as a two-digit operation code. The free field is agency 4,
    // account 7, account digit 1, number 7, its digit 1, operation 2 and three zeros, 25 digits
    // together.
    for (const Carteira& c : {Carteira{"02", "41"}, Carteira{"21", "21"}, Carteira{"06", "31"}}) {
        Nordeste r;
        TZUDaTitulo& t = r.titulo();
        t.setCarteira(QLatin1String(c.carteira));
        EXPECT_EQ(r.l().MontarCampoCarteira(t), QLatin1String(c.operacao));
        const QString barras = r.l().MontarCodigoBarras(t);
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("004"), t.Vencimento(), QStringLiteral("10000"),
                                         QStringLiteral("0123") + QStringLiteral("7654321") + QStringLiteral("5") + QStringLiteral("7654321")
                                             + QStringLiteral("8") + QLatin1String(c.operacao) + QStringLiteral("000")));
        conferir(barras, r.l().MontarLinhaDigitavel(barras, t));
    }
    Nordeste r;
    TZUDaTitulo& t = r.titulo();
    EXPECT_EQ(r.l().MontarCampoNossoNumero(t), QStringLiteral("7654321-8"));
    EXPECT_EQ(r.l().MontarCampoCodigoCedente(t), QStringLiteral("0123 / 7654321-5"));
    r.b.Cedente().ContaDigito.clear();
    // The free field starts at index 19 of the barcode; after four agency and seven account
    // digits, the account digit is at index 30.
    EXPECT_EQ(r.l().MontarCodigoBarras(t).mid(30, 1), QStringLiteral("0")) << "no account digit: 0";
    t.Carteira = QStringLiteral("I");
    EXPECT_EQ(r.l().MontarCampoCarteira(t), QStringLiteral("51"));
    EXPECT_TRUE(mensagemDe([&] { (void)r.l().MontarCodigoBarras(t); }).contains(QStringLiteral("2 caracteres")))
        << "a wallet of one character is refused before the barcode";
}

TEST(Nordeste, CodigosEMotivos)
{
    using O = TZUDaTipoOcorrencia;
    Nordeste r;
    auto& l = r.l();
    EXPECT_EQ(l.CodOcorrenciaToTipo(51), O::toRetornoRegistroRecusado);
    EXPECT_EQ(l.CodOcorrenciaToTipo(99), O::toRetornoOutrasOcorrencias);
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoLiquidadoPorConta), QStringLiteral("07-Pagamento por Conta"));
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoComandoRecusado), QStringLiteral("02-Entrada Confirmada"));
    EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(19), O::toRemessaCancelarInstrucaoProtesto);
    // A reason is known by its column: the column minus 279 gives the number, so 280 is reason 01
    // and 356 is reason 77.
    EXPECT_EQ(TZUDaBancoNordeste::MotivoRejeicaoColuna(280), QStringLiteral("01-Falta valor do IOC."));
    EXPECT_EQ(TZUDaBancoNordeste::MotivoRejeicaoColuna(356), QStringLiteral("77-Dias vencidos superior ao prazo de devolução."));
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(O::toRetornoBaixadoViaArquivo, 10), QStringLiteral("10=Baixa comandada pelo cliente"));
    EXPECT_FALSE(l.CodMotivoRejeicaoToDescricao(O::toRetornoRegistroRecusado, 7).startsWith(QStringLiteral("07")))
        << "from 07 on the texts have no code";
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(O::toRetornoLiquidado, 7), QStringLiteral("07 - Outros Motivos"));
}

TEST(Nordeste, Remessa400)
{
    Nordeste r;
    TZUDaTitulo& um = r.titulo();
    um.Instrucao1 = QStringLiteral("5");
    // On a title of R$ 100.00 a fixed fine of R$ 2.00 equals 2 percent, and the detail expects 02
    // in columns 32 and 33.
    um.MultaValorFixo = true;
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    um.ValorDesconto = Decimal(4);
    TZUDaTitulo& dois = r.titulo("5");
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"2.5");
    dois.setDiasDeProtesto(5);
    dois.Aceite = TZUDaAceiteTitulo::atSim;
    dois.Mensagem = QStringList{QStringLiteral("Pagar na agencia")};

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 4);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << "line " << i + 1;
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6));
    }
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, "0123" "00" "7654321" "5"}, {47, txt("LOJA EXEMPLO", 30)},
                                    {77, "004B. DO NORDESTE"}, {95, "010325"}, {395, "000001"}}));
    mesmaLinha(l[1], registro(400, {{1, "1"}, {18, "0123" "00" "7654321" "5" "02"}, {38, txt("S-1", 25) + "7654321" "8" + zeros(16) + num(400, 13)},
                                    {108, "401" + txt("NF1", 10) + "100325" + num(10000, 13) + zeros(7)}, {148, "01N010325" "0500"},
                                    {161, zeros(13) + "000000" + num(400, 13) + zeros(26) + "01" "00012345678909"},
                                    {235, txt("JOSE DA SILVA", 40) + txt("RUA A 10", 40) + txt("SALA 2", 12) + "60000000" + txt("FORTALEZA", 15) + "CE"},
                                    {392, "990000002"}}));
    EXPECT_EQ(campo(l[2], 32, 2), QStringLiteral("02")) << "2.5 percent keeps its whole part";
    EXPECT_EQ(campo(l[2], 150, 1), QStringLiteral("S"));
    EXPECT_EQ(campo(l[2], 157, 4), QStringLiteral("0000"));
    EXPECT_EQ(campo(l[2], 352, 42), txt("PAGAR NA AGENCIA", 40) + QStringLiteral("05"));
    mesmaLinha(l[3], registro(400, {{1, "9"}, {395, "000004"}}));
    // Writing must leave the titles as they were, or a file sent again would differ from the
    // first.
    EXPECT_EQ(r.remessa(), primeira) << "a second run gives the same file";

    Nordeste caucionada;
    caucionada.b.Cedente().CaracTitulo = TZUDaCaracTitulo::tcCaucionada;
    caucionada.titulo();
    // No remessa() comes before this call, so linhas() has to work without one.
    EXPECT_EQ(campo(caucionada.linhas()[1], 108, 1), QStringLiteral("I"));
    Nordeste protesto;
    // The protest days have two columns, 392 and 393, so 120 cannot be written and the title is
    // refused by its position in the list.
    protesto.titulo().setDiasDeProtesto(120);
    const QString m = mensagemDe([&] { protesto.remessa(); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("Título 1")) && m.contains(QStringLiteral("Dias de protesto"))) << m.toStdString();
}

TEST(Nordeste, Retorno400)
{
    using O = TZUDaTipoOcorrencia;
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, "0123" "00" "7654321" "5"}, {47, txt("LOJA EXEMPLO", 30)},
                                          {77, "004"}, {95, "050325"}, {109, "00012"}, {120, "060325"}});
    // The credit date at 296 lies inside the reason columns 280 to 356. On a paid title its digits
    // must be read as a date and not as reason marks.
    QString pago = registro(400, {{1, "102"}, {4, "11222333000181"}, {38, txt("S-1", 25)}, {63, "7654321"}, {108, "106050325"},
                                  {117, txt("NF1", 10)}, {147, "100325" + num(10000, 13)}, {254, num(9820, 13)}, {296, "060325"}});
    // Marks at 280 and 298 stand for reasons 1 and 19, by the column minus 279. The second one
    // also falls in the credit date's columns, yet no date may come out of it.
    QString confirmado = registro(400, {{1, "1"}, {63, "0000005"}, {108, "102"}, {280, "1"}, {298, "1"}});
    const QStringList linhas{header, pago, confirmado, registro(400, {{1, "9"}})};

    Nordeste r;
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    EXPECT_EQ(r.b.DataCreditoLanc, QDate(2025, 3, 6));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(t.NossoNumero, QStringLiteral("7654321"));
    EXPECT_EQ(t.Carteira, QStringLiteral("01"));
    EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"98.2"));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 6));
    EXPECT_TRUE(t.DescricaoMotivoRejeicaoComando.isEmpty()) << "the credit date is no error";
    const TZUDaTitulo& c = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(c.DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("01-Falta valor do IOC."), QStringLiteral("19-Data Vencimento Anterior a Emissão.")}));
    EXPECT_TRUE(c.MotivoRejeicaoComando.isEmpty());
    EXPECT_FALSE(c.DataCredito.isValid());

    Nordeste outro;
    QStringList banco = linhas;
    // replace() counts from 0, so index 76 is column 77, where the header holds the bank number.
    banco[0].replace(76, 3, QStringLiteral("237"));
    EXPECT_TRUE(mensagemDe([&] { outro.ler(banco); }).contains(QStringLiteral("Arquivo de retorno de banco diferente")));

    Nordeste cnpj;
    cnpj.b.Cedente().setCNPJCPF(QStringLiteral("11.444.777/0001-61"));
    EXPECT_TRUE(mensagemDe([&] { cnpj.ler(linhas); }).contains(QStringLiteral("não corresponde aos dados do Cedente")));

    QStringList ruim = linhas;
    // Index 108 is column 109, the occurrence code of the third line. The sound detail before it
    // must not be kept either: the list still holds just the title added beforehand.
    ruim[2].replace(108, 2, QStringLiteral("0X"));
    Nordeste x;
    x.titulo();
    EXPECT_TRUE(mensagemDe([&] { x.ler(ruim); }).contains(QStringLiteral("Linha 3")));
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 1);
}
