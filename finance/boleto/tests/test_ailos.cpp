/*
 * Checks the Ailos slip code against literal expectations: bank number, check digit and barcode,
 * the code tables, and the remittance and return files in the 400 and 240 column layouts. Each
 * test starts from an Ailos fixture with a fixed beneficiary, adds titles through titulo where it
 * needs them, and compares generated lines or parsed titles field by field. Expected records are
 * built from pairs of column and text, with columns counted from 1. A test that needs another
 * beneficiary changes it before calling titulo, because building a title already depends on the
 * account.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/banks/TZUDaBancoAilos.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

// The values set here come back as literals in the expected records: agency and account as 0101 5
// 00002345 6 in the 400 layout, and account plus digit as 00023456 at the head of the bank number.
// Changing one of them also shifts the check digits expected in the first test.
struct Ailos : Componente {
    explicit Ailos(TZUDaLayoutRemessa layout = TZUDaLayoutRemessa::c400) : Componente(TZUDaTipoCobranca::cobBancoAilos, layout)
    {
        TZUDaCedente& c = b.Cedente();
        cedentePadrao(c, QStringLiteral("101"), QStringLiteral("2345"), QStringLiteral("000321"));
        c.AgenciaDigito = QStringLiteral("5");
        c.ContaDigito = QStringLiteral("6");
        c.Convenio = QStringLiteral("10203");
        c.Modalidade = QStringLiteral("1");
    }
    // The reference points at the title held by the component, so a test can go on changing it
    // until the file is generated. The street keeps its outer blanks because the remittance test
    // expects them trimmed, as RUA A, 10.
    TZUDaTitulo& titulo(const char* nossoNumero = "77")
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("1"));
        t.setNossoNumero(QString::fromLatin1(nossoNumero));
        tituloComum(t, 150, "123.456.789-09", QStringLiteral("Blumenau"), QStringLiteral("SC"), QStringLiteral("89010-000"));
        t.EspecieDoc = QStringLiteral("DM");
        t.Sacado.Logradouro = QStringLiteral(" Rua A ");
        return t;
    }
    TZUDaBancoAilos& l() { return layout<TZUDaBancoAilos>(); }
};

// Weights 9 down to 2 from the right; the remainder is the digit, 10 gives 1.
QString digitoAilos(const QString& numero)
{
    int soma = 0;
    int peso = 9;
    // For 00023456000000077 the two sevens give 7*9 + 7*8 = 119 and the account part gives 6*8 +
    // 5*7 + 4*6 + 3*5 + 2*4 = 130; 249 mod 11 is 7. The weight must advance over zeros too, since
    // the account digits get theirs from their position. The input has to be digits only.
    for (qsizetype i = numero.size() - 1; i >= 0; --i) {
        soma += (numero.at(i).unicode() - '0') * peso;
        peso = peso == 2 ? 9 : peso - 1;
    }
    return QString::number(soma % 11 == 10 ? 1 : soma % 11);
}

} // namespace

TEST(Ailos, NossoNumeroDigitoECodigoDeBarras)
{
    // 77 takes the ordinary path, where the remainder is the digit. 84 sums to 100 + 130 = 230,
    // whose remainder 10 has no single digit and becomes 1.
    const std::pair<const char*, const char*> casos[] = {{"77", "7"}, {"84", "1"}};
    for (const auto& [nossoNumero, digito] : casos) {
        Ailos r;
        TZUDaTitulo& t = r.titulo(nossoNumero);
        // Account and digit padded to eight, then the title's number padded to nine, 17 digits in
        // all. The check digit covers the whole string, so it depends on the account as well as on
        // the title.
        const QString dezessete = QStringLiteral("00023456") + QString::fromLatin1(nossoNumero).rightJustified(9, QLatin1Char('0'));
        EXPECT_EQ(r.l().FormatarNossoNumero(t), dezessete);
        EXPECT_EQ(r.l().MontarCampoNossoNumero(t), dezessete);
        EXPECT_EQ(r.l().CalcularDigitoVerificador(t), QLatin1String(digito)) << nossoNumero;
        EXPECT_EQ(digitoAilos(dezessete), QLatin1String(digito)) << "the rule agrees";
    }
    Ailos r;
    TZUDaTitulo& t = r.titulo();
    const QString barras = r.l().MontarCodigoBarras(t);
    // The free part is 6 digits of agreement, 8 of account with digit, 9 of title number and 2 of
    // wallet, which makes the 25 positions a Brazilian slip barcode leaves to the bank. The amount
    // 150.00 goes in as 15000 cents.
    EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("085"), t.Vencimento(), QStringLiteral("15000"),
                                     QStringLiteral("010203") + QStringLiteral("00023456") + QStringLiteral("000000077") + QStringLiteral("01")));
    conferir(barras, r.l().MontarLinhaDigitavel(barras, t));
    EXPECT_EQ(r.l().MontarCampoCodigoCedente(t), QStringLiteral("0101-5/2345-6"));
    EXPECT_EQ(r.l().LocalPagamento(), QStringLiteral("Pagar preferencialmente nas cooperativas do Sistema Ailos."));

    // Ten significant digits would lose one in the nine of the number: refused, not cut.
    Ailos longo;
    TZUDaTitulo& dez = longo.titulo("9876543210");
    EXPECT_TRUE(mensagemDe([&] { (void)longo.l().FormatarNossoNumero(dez); }).contains(QStringLiteral("Nosso número")));
    // The message is raised while titulo fills in the title, before any formatting call, so the
    // account is cleared between the constructor and titulo.
    Ailos semConta;
    semConta.b.Cedente().setConta(QString());
    EXPECT_EQ(mensagemDe([&] { semConta.titulo(); }), QStringLiteral("Banco Cecred requer que a Conta seja informada."));
}

TEST(Ailos, CodigosEMotivos)
{
    using O = TZUDaTipoOcorrencia;
    Ailos r;
    auto& l = r.l();
    // Code 3 has this meaning in the 400 layout, which the fixture selects by default. The 240
    // test expects an empty description for the same type.
    EXPECT_EQ(l.CodOcorrenciaToTipo(3), O::toRetornoComandoRecusado);
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoComandoRecusado), QStringLiteral("03-Comando recusado (Motivo indicado na posição 087/088)"));
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoDebitoTarifas), QString::fromUtf8("28\u2013Débito de tarifas/custas"));
    EXPECT_TRUE(l.TipoOcorrenciaToCod(O::toRetornoOutrasOcorrencias).isEmpty());
    EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(10), O::toRemessaCancelarInstrucaoProtestoBaixa);
    EXPECT_EQ(l.CodigoRemessa(O::toRemessaCancelarInstrucaoProtesto), QStringLiteral("10"));
    EXPECT_EQ(l.CodigoRemessa(O::toRemessaCancelarDesconto), QStringLiteral("32"));
    struct Motivo { O tipo; int codigo; const char* texto; };
    // The fallback text depends on the occurrence type. For toRetornoBaixado, 90 is listed and 91
    // gets that type's own unmapped wording, while toRetornoTituloEmSer gives an empty string.
    const Motivo motivos[] = {
        {O::toRetornoBaixado, 90, "90-Baixa automática"},
        {O::toRetornoBaixado, 91, "Baixado, Motivo não mapeado"},
        {O::toRetornoComandoRecusado, 84, "84-Título não localizado na existencia"},
        {O::toRetornoLiquidadoEmCartorio, 9, "09-Liquidação em cartório"},
        {O::toRetornoRegistroConfirmado, 1, "Confirmado, retorno não mapeado"},
        {O::toRetornoTituloEmSer, 1, ""},
    };
    for (const Motivo& m : motivos)
        EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.texto)) << m.codigo;
    EXPECT_EQ(l.DefineCodigoProtestoNegativacao(r.titulo()), QStringLiteral("3"));
}

TEST(Ailos, Remessa400)
{
    Ailos r;
    TZUDaTitulo& um = r.titulo();
    // Five days after the due date of 10 March. The record carries the difference, 05 at column
    // 392, and not the date itself.
    um.setDataProtesto(QDate(2025, 3, 15));
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    um.DataMoraJuros = QDate(2025, 3, 10);
    um.Mensagem = QStringList{QStringLiteral("Nao receber apos 30 dias")};
    // The second title differs in wallet, species, occurrence and postal code, and has a fine
    // without a mora date, so one file shows both forms of these fields.
    TZUDaTitulo& dois = r.titulo("78");
    dois.OcorrenciaOriginal.Tipo = TZUDaTipoOcorrencia::toRemessaBaixar;
    dois.EspecieDoc = QStringLiteral("XX");
    dois.PercentualMulta = kiv::platform::Decimal::parse(u"1");
    dois.setCarteira(QStringLiteral("17"));
    dois.Sacado.CEP = QStringLiteral("8800");
    r.b.Cedente().CaracTitulo = TZUDaCaracTitulo::tcDescontada;

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    // Header, two details each followed by its fine record, and trailer make six. ASSERT leaves
    // the test on a mismatch, which protects the fixed indexes used below.
    ASSERT_EQ(l.size(), 6) << "a fine record after each detail with a fine";
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << "line " << i + 1;
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6));
    }
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, "0101" "5" "00002345" "6" "000000"}, {47, txt("LOJA EXEMPLO", 30)},
                                    {77, "085AILOS"}, {95, "010325" "0000007"}, {130, "0010203"}, {395, "000001"}}));
    // Amounts are cents without a separator, so 150.00 is 15000. Species DM is 01 at column 148
    // here, whereas the 240 layout writes 02 for it.
    mesmaLinha(l[1], registro(400, {{1, "70211222333000181" "0101" "5" "00002345" "6" "0010203"}, {39, txt("S-1", 25) + "00023456000000077" "0000"},
                                    {92, "001" "0000000"}, {107, "0101" + txt("NF1", 10) + "100325" + num(15000, 13) + "0850000"},
                                    {148, "01N010325" "06" "00" + zeros(13) + "000000" + zeros(39) + "01" "00012345678909"},
                                    {235, txt("JOSE DA SILVA", 37)}, {275, txt("RUA A, 10", 40) + txt("CENTRO", 12) + "89010000" + txt("BLUMENAU", 15) + "SC"},
                                    {352, txt("NAO RECEBER APOS 30 DIAS", 40) + "05"}, {395, "000002"}}));
    // The 2 per cent fine is written with two decimals, as 200, after the mora date of 10 March.
    mesmaLinha(l[2], registro(400, {{1, "5992" "100325" "000000000200"}, {395, "000003"}}));
    EXPECT_EQ(campo(l[3], 102, 9), QStringLiteral("04DSC" "17" "02")) << "wallet 17 with its kind; a write-off";
    EXPECT_EQ(campo(l[3], 148, 2), QStringLiteral("00")) << "a species the bank does not list";
    EXPECT_EQ(campo(l[3], 157, 2), QStringLiteral("44"));
    EXPECT_EQ(campo(l[3], 327, 8), QStringLiteral("    8800"));
    EXPECT_EQ(campo(l[3], 392, 2), brancos(2));
    EXPECT_EQ(campo(l[4], 1, 10), QStringLiteral("5992000000")) << "no mora date: zeros, not 1899";
    mesmaLinha(l[5], registro(400, {{1, "9"}, {395, "000006"}}));
    // Running twice on the same component shows that no counter survives a run; otherwise the
    // sequence at column 395 would go on from 7.
    EXPECT_EQ(r.remessa(), primeira) << "a second run gives the same file";

    Ailos protesto;
    // From 10 March to 8 July is 21 + 30 + 31 + 30 + 8 = 120 days, three digits for a two column
    // field. The file must be refused with the title named, not written with a shortened number.
    protesto.titulo().setDataProtesto(QDate(2025, 7, 8));
    const QString m = mensagemDe([&] { protesto.remessa(); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("Título 1")) && m.contains(QStringLiteral("Dias de protesto"))) << m.toStdString();
}

TEST(Ailos, Retorno400)
{
    using O = TZUDaTipoOcorrencia;
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, "0101" "5" "00002345" "6" "000321"}, {47, txt("LOJA EXEMPLO", 30)},
                                          {77, "085AILOS"}, {95, "050325" "0000012"}});
    // 14820 at column 306 becomes 148.2 and 180 at column 182 becomes 1.8. Columns 87 and 88 stay
    // blank, which must read as reason 00 and not as an error.
    const QString pago = registro(400, {{1, "7"}, {39, txt("S-1", 25) + "00023456000000077"}, {107, "0106050325"}, {117, txt("NF1", 10)},
                                        {147, "100325" + num(15000, 13)}, {176, "060325" + num(180, 7)}, {306, num(14820, 13)}});
    const QString recusado = registro(400, {{1, "7"}, {64, "00023456000000078"}, {87, "80"}, {107, "0103"}});
    // This closing line has the same type 7 as the details. Expecting two titles therefore shows
    // that it is dropped by its position and not by its type.
    const QString ultimo = registro(400, {{1, "7"}, {64, "00023456000000079"}, {109, "02"}});
    const QStringList linhas{header, pago, recusado, ultimo};

    Ailos r;
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12) << "the file's number, not the beneficiary code";
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2) << "the last line is never a title";
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.NossoNumero, QStringLiteral("00023456000000077"));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(t.CodigoLiquidacao, QStringLiteral("06"));
    EXPECT_EQ(t.CodigoLiquidacaoDescricao, QStringLiteral("06-Liquidação Normal"));
    EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"148.2"));
    EXPECT_EQ(t.ValorDespesaCobranca, Decimal::parse(u"1.8"));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 6));
    EXPECT_EQ(t.MotivoRejeicaoComando, QStringList{QStringLiteral("00")}) << "a blank reason reads as 00";
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("Liquidado, retorno não mapeado")});
    const TZUDaTitulo& recusa = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(recusa.OcorrenciaOriginal.Tipo, O::toRetornoComandoRecusado);
    EXPECT_EQ(recusa.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("80-Nosso número inválido")});
    // The number read back includes the account, 8 + 9 digits, so the limit has to stand at 17 for
    // it to fit whole.
    EXPECT_EQ(r.b.Banco().TamanhoMaximoNossoNum(), 17);

    Ailos outra;
    // The file belongs to account 2345, so a beneficiary with account 9999 must be turned away.
    outra.b.Cedente().setConta(QStringLiteral("9999"));
    EXPECT_TRUE(mensagemDe([&] { outra.ler(linhas); }).contains(QStringLiteral("não correspondem aos dados do Cedente")));
    QStringList ruim = linhas;
    ruim[2].replace(86, 2, QStringLiteral("8O"));
    Ailos x;
    x.titulo();
    EXPECT_TRUE(mensagemDe([&] { x.ler(ruim); }).contains(QStringLiteral("Linha 3")));
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 1);
}

TEST(Ailos, Remessa240)
{
    Ailos r(TZUDaLayoutRemessa::c240);
    TZUDaTitulo& um = r.titulo();
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    um.DataMoraJuros = QDate(2025, 3, 11);
    um.ValorMoraJuros = kiv::platform::Decimal::parse(u"1.5");
    um.CodigoMoraJuros = TZUDaCodigoJuros::cjValorDia;
    // The protest choice and its five days appear together as 1 and 05 at columns 221 to 223 of
    // segment P.
    um.CodigoNegativacao = TZUDaCodigoNegativacao::cnProtestarCorrido;
    um.setDataProtesto(QDate(2025, 3, 15));
    um.setDiasDeProtesto(5);
    TZUDaTitulo& dois = r.titulo("78");
    dois.EspecieDoc = QStringLiteral("NP");
    // Interest without a mora date: the code changes to 3 and the date to zeros, but the 1.50 is
    // still written as 150.
    dois.ValorMoraJuros = kiv::platform::Decimal::parse(u"1.5");
    dois.Mensagem = QStringList{QStringLiteral("  primeira "), QStringLiteral(" segunda  ")};

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 10);
    for (const QString& x : l)
        EXPECT_EQ(x.size(), 240);
    // Both titles give P and Q; the first adds R for its fine and the second S for its message.
    // The record number runs from 1 to 6 across the titles and does not restart.
    const char* segmentos = "PQRPQS";
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(campo(l[2 + i], 1, 14), QStringLiteral("08500013") + num(i + 1, 5) + QLatin1Char(segmentos[i]));
    mesmaLinha(l[0], registro(240, {{1, "08500000"}, {18, "211222333000181" + txt("10203", 20) + "00101" "5" "000000002345" "6" " "},
                                    {73, txt("LOJA EXEMPLO", 30) + txt("AILOS", 30)}, {143, "1" "01032025" "093015" "000007" "087" "00000"}}));
    mesmaLinha(l[2], registro(240, {{1, "0850001300001P 01" "00101" "5" "000000002345" "6"}, {38, txt("00023456000000077", 20) + "1" "11" "22"},
                                    {63, txt("NF1", 15) + "10032025" + num(15000, 15) + "00000"}, {107, "02" "N" "01032025" "1" "11032025" + num(150, 15)},
                                    {142, "0" "00000000" + zeros(45)}, {196, txt("S-1", 25) + "1" "05" "2"}, {228, "09" + zeros(10)}}));
    mesmaLinha(l[4], registro(240, {{1, "0850001300003R 01" + zeros(48) + "2" "11032025" + num(200, 15)}, {200, zeros(16)}, {217, zeros(12)}, {231, "0"}}));
    EXPECT_EQ(campo(l[5], 107, 2), QStringLiteral("04"));
    EXPECT_EQ(campo(l[5], 118, 24), QStringLiteral("3") + zeros(8) + num(150, 15)) << "no mora date: code 3";
    // Message lines are trimmed and joined by one blank, and keep their lower case, while the 400
    // layout puts the message in capitals.
    EXPECT_EQ(campo(l[7], 18, 201), QStringLiteral("3") + txt("primeira segunda", 200));
    // The batch counts 8 records: its header, six segments and this trailer. 30000 is two titles
    // of 150.00. The file trailer then counts 10, adding the file header and itself.
    mesmaLinha(l[8], registro(240, {{1, "08500015"}, {18, "000008" "000002" + num(30000, 17) + zeros(69)}}));
    mesmaLinha(l[9], registro(240, {{1, "08599999"}, {18, "000001" "000010" "000000"}}));
    EXPECT_EQ(r.remessa(), primeira) << "a second file sums from zero again";
}

TEST(Ailos, Retorno240)
{
    using O = TZUDaTipoOcorrencia;
    const QString header = registro(240, {{1, "08500000"}, {18, "211222333000181"}, {73, txt("LOJA EXEMPLO", 30)}, {143, "205032025093015000012"}});
    // This U comes before any T, so there is no title for it to complete. The reader has to pass
    // over it without failing or adding a title.
    const QString u0 = registro(240, {{1, "0850001300001U 06"}, {78, num(1, 15)}});
    const QString t1 = registro(240, {{1, "0850001300002T 76"}, {38, txt("00023456000000077", 20) + "1NF1"}, {74, "10032025" + num(15000, 15)},
                                      {214, "03"}});
    // Two dates follow each other at columns 138 and 146; the credit date is the second, 6 March.
    const QString y1 = registro(240, {{1, "0850001300003Y 76"}, {78, num(14820, 15)}, {138, "0503202506032025"}});
    // Reasons are read as pairs of characters from column 214, here 08 and XA. A pair that is not
    // a number is kept as it stands and described by the fallback text of its occurrence.
    const QString t2 = registro(240, {{1, "0850001300004T 03"}, {38, txt("00023456000000078", 20)}, {214, "08XA"}});
    const QStringList linhas{header, registro(240, {{1, "08500011"}}), u0, t1, y1, t2, registro(240, {{1, "08500015"}}), registro(240, {{1, "08599999"}})};

    Ailos r(TZUDaLayoutRemessa::c240);
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 2);
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado) << "76 reads as 06";
    EXPECT_EQ(r.l().TipoOcorrenciaToCod(pago.OcorrenciaOriginal.Tipo), QStringLiteral("06"));
    EXPECT_EQ(pago.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("03-Liquidação no Guichê de Caixa em Dinheiro")});
    EXPECT_EQ(pago.ValorRecebido, Decimal::parse(u"148.2")) << "any segment after a T completes it";
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 6));
    const TZUDaTitulo& recusado = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(recusado.MotivoRejeicaoComando, (QStringList{QStringLiteral("08"), QStringLiteral("XA")}));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("08-Nosso Número Inválido"), QStringLiteral("Ocorrencia(02,03,26)- retorno não mapeado")}));
    EXPECT_EQ(r.b.Banco().TamanhoMaximoNossoNum(), 17);
    EXPECT_EQ(r.l().TipoOcorrenciaToDescricao(O::toRetornoComandoRecusado), QString()) << "no such code in 240";
    EXPECT_EQ(r.l().CodMotivoRejeicaoToDescricao(O::toRetornoDebitoTarifas, 21), QStringLiteral("Tarifas, retorno não mapeado"));

    Ailos cnpj(TZUDaLayoutRemessa::c240);
    // The tax number in the file header, 11222333000181, has to match the beneficiary, so a
    // different one stops the read.
    cnpj.b.Cedente().setCNPJCPF(QStringLiteral("11.444.777/0001-61"));
    EXPECT_TRUE(mensagemDe([&] { cnpj.ler(linhas); }).contains(QStringLiteral("não corresponde aos dados do Cedente")));
}
