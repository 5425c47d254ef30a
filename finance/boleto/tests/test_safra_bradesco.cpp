/*
 * Checks the layout that combines Safra files with Bradesco numbering: the records name bank 422,
 * while the bar code and the collecting-bank columns carry 237. The fixture supplies an assignor
 * and titles through the component b; the tests compute fields from them, write 400-column
 * remittances, or read return files back into the same list. Fields are compared at columns
 * counted from 1, while edits to return lines use indexes from 0. A title has to be finished
 * before the remittance is written, because the record is built from its current state. Refusals
 * are checked by the message they raise.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/banks/TZUDaBancoSafraBradesco.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

// The company code has 12 digits here and is padded to 14 in the records, so both forms appear in
// the expectations.
struct SafraBradesco : Componente {
    SafraBradesco() : Componente(TZUDaTipoCobranca::cobSafraBradesco)
    {
        TZUDaCedente& c = b.Cedente();
        cedentePadrao(c, QStringLiteral("42"), QStringLiteral("98765"), QStringLiteral("420009876506"));
        c.AgenciaDigito = QStringLiteral("1");
        c.ContaDigito = QStringLiteral("6");
    }
    // The document date is in 2024 and the due date in 2025 on purpose: the title number uses the
    // document's year, and a mix-up of the two dates would show. The species is in lower case to
    // prove that it is matched regardless of case.
    TZUDaTitulo& titulo(const char* nossoNumero = "1", Decimal valor = Decimal(150))
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("9"));
        t.setNossoNumero(QString::fromLatin1(nossoNumero));
        t.SeuNumero = QStringLiteral("S-1");
        t.NumeroDocumento = QStringLiteral("NF1");
        t.EspecieDoc = QStringLiteral("dm");
        t.DataDocumento = QDate(2024, 12, 20);
        t.setVencimento(QDate(2025, 3, 10));
        t.setValorDocumento(valor);
        t.Sacado.NomeSacado = QStringLiteral("Jose da Silva");
        t.Sacado.CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado.Logradouro = QStringLiteral("Rua A");
        t.Sacado.Numero = QStringLiteral("10");
        t.Sacado.Bairro = QStringLiteral("Centro");
        t.Sacado.Cidade = QStringLiteral("Osasco");
        t.Sacado.UF = QStringLiteral("SP");
        t.Sacado.CEP = QStringLiteral("06010-000");
        return t;
    }
    TZUDaBancoSafraBradesco& l() { return layout<TZUDaBancoSafraBradesco>(); }
};

} // namespace

TEST(SafraBradesco, DigitoCodigoDeBarrasECampos)
{
    struct Caso { const char* carteira; int ano; const char* nossoNumero; const char* digito; };
    const Caso casos[] = {{"09", 2024, "1", "2"}, {"09", 2024, "987654321", "5"}, {"02", 2025, "25", "P"}};
    // The digit covers portfolio, two-digit year and title number, with weights 2 to 7 repeating
    // from the right. For 09, 24 and 000000001 the sum is 2 + 20 + 12 + 63 = 97, remainder 9, so
    // 11 - 9 = 2. For 02, 25 and 000000025 the sum is 67, remainder 1, which no single digit can
    // express, so it becomes P.
    for (const Caso& c : casos) {
        SafraBradesco r;
        TZUDaTitulo& t = r.titulo(c.nossoNumero);
        t.setCarteira(QString::fromLatin1(c.carteira));
        // The year is part of the number being checked, so changing the document date alone can
        // change the digit.
        t.DataDocumento = QDate(c.ano, 6, 1);
        const QString documento = QLatin1String(c.carteira) + QString::number(c.ano % 100) + t.NossoNumero;
        EXPECT_EQ(r.l().CalcularDigitoVerificador(t), QLatin1String(c.digito)) << documento.toStdString();
        EXPECT_EQ(digitoP(documento), QLatin1String(c.digito)) << "the rule agrees";
    }
    SafraBradesco r;
    TZUDaTitulo& t = r.titulo();
    EXPECT_EQ(r.l().MontarCampoNossoNumero(t), QStringLiteral("09/24 000000001-2"));
    EXPECT_EQ(r.l().MontarCampoCodigoCedente(t), QStringLiteral("0042-1/0098765-6"));
    const QString barras = r.l().MontarCodigoBarras(t);
    // The literal pins the result without relying on the helper used below. It reads 237, currency
    // 9, check digit 4, due date factor 1016, value 0000015000, then the bank's 25 digits. The
    // factor restarted at 1000 on 22 February 2025, and March 10 is 16 days later.
    EXPECT_EQ(barras, QStringLiteral("23794101600000150000042092400000000100987650"));
    // The bank's part is agency (4), portfolio (2), year (2), title number (9), account without
    // its digit (7) and a closing zero, 25 in all.
    EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("237"), t.Vencimento(), QStringLiteral("15000"),
                                     QStringLiteral("0042") + QStringLiteral("09") + QStringLiteral("24") + QStringLiteral("000000001")
                                         + QStringLiteral("0098765") + QStringLiteral("0")));
    conferir(barras, r.l().MontarLinhaDigitavel(barras, t));
}

TEST(SafraBradesco, CodigosEMotivos)
{
    using O = TZUDaTipoOcorrencia;
    SafraBradesco r;
    auto& l = r.l();
    EXPECT_EQ(l.CodOcorrenciaToTipo(5), O::toRetornoOutrasOcorrencias);
    // An unlisted code such as 5 is folded into a shared type whose text is the one for code 02,
    // so the description no longer shows the number received.
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoOutrasOcorrencias), QStringLiteral("02-Entrada Confirmada"));
    EXPECT_EQ(l.CodOcorrenciaToTipo(43), O::toRetornoDespesasProtesto);
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoDespesasProtesto), QStringLiteral("43-Despesa de Cartorio"));
    EXPECT_EQ(l.TipoOcorrenciaToCod(O::toRetornoLiquidadoParcialmente), QStringLiteral("07"));
    EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(11), O::toRemessaDispensarJuros);
    // The two directions are not inverses: 31 is read as a registration, but it is written for a
    // change of value, while a registration is written as 01. One mapping can't be derived from
    // the other.
    EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(31), O::toRemessaRegistrar);
    EXPECT_EQ(l.CodigoRemessa(O::toRemessaAlterarValorTitulo), QStringLiteral("31"));
    EXPECT_EQ(l.CodigoRemessa(O::toRemessaRegistrar), QStringLiteral("01"));
    const std::pair<int, const char*> motivos[] = {
        {115, "115-Especie Doc Invalido Para Modal/Ramo de Atividade (Reservador Cto)"},
        {29, "029-Nosso Numero Com Digito de Controle Errado"},
        {116, "116 - Outros Motivos"},
        {100, "100 - Outros Motivos"},
    };
    // Code 116 lies just past the listed 115 and code 100 falls in a gap below it; both take the
    // fallback text, which has spaces around the dash.
    for (const auto& [codigo, texto] : motivos)
        EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(O::toRetornoRegistroRecusado, codigo), QString::fromUtf8(texto)) << codigo;
    // Unlike the plain Safra layout, a motive is described here for a settlement too, not just for
    // a refusal.
    EXPECT_TRUE(l.CodMotivoRejeicaoToDescricao(O::toRetornoLiquidado, 30).startsWith(QStringLiteral("030-")));
}

TEST(SafraBradesco, Remessa400)
{
    // The first title asks for protest through instruction 10 with a date. The second has the same
    // date but another instruction, which separates the two conditions.
    SafraBradesco r;
    TZUDaTitulo& um = r.titulo("1", Decimal(100));
    um.Instrucao2 = QStringLiteral("10");
    um.setDataProtesto(QDate(2025, 3, 20));
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    TZUDaTitulo& dois = r.titulo("2", Decimal::parse(u"50.50"));
    dois.setDataProtesto(QDate(2025, 3, 20));
    dois.Instrucao2 = QStringLiteral("06");
    dois.EspecieDoc = QStringLiteral("X");
    dois.Aceite = TZUDaAceiteTitulo::atSim;
    dois.CaracTitulo = TZUDaCaracTitulo::tcVinculada;
    dois.OcorrenciaOriginal.Tipo = TZUDaTipoOcorrencia::toRemessaCobrarJurosMora;
    dois.DataMulta = QDate(2025, 3, 11);
    dois.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.25");

    const QByteArray primeira = r.remessa(12);
    const QStringList l = r.linhas(12);
    ASSERT_EQ(l.size(), 4);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << "line " << i + 1;
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6));
        if (i > 0)
            EXPECT_EQ(campo(l[i], 392, 3), QStringLiteral("012")) << "the remittance number on every record";
    }
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, "00420009876506"}, {47, txt("LOJA EXEMPLO", 30)},
                                    {77, "422BANCO SAFRA"}, {95, "010325"}, {392, "012000001"}}));
    // March 20 is 10 days after the due date, so columns 106-107 hold 10. Columns 111-120 take
    // SeuNumero, not the document number. The fine date stays zero although the rate is filled in
    // as 0200, since neither depends on the other. The postal code is reduced to its eight digits.
    mesmaLinha(l[1], registro(400, {{1, "10211222333000181" "00420009876506"}, {63, "000000001"}, {102, "000"}, {106, "10" "1" "01"},
                                    {111, txt("S-1", 10)}, {121, "100325" + num(10000, 13) + "237" + "00421" + "01" + "N" + "201224" + "00" + "10"},
                                    {161, zeros(13) + "000000" + zeros(13) + zeros(13) + "000000" + "0200" + "000"},
                                    {219, "01" "00012345678909"}, {235, txt("JOSE DA SILVA", 40)}, {275, txt("RUA A 10", 40)},
                                    {315, txt("CENTRO", 10)}, {327, "06010000" + txt("OSASCO", 15) + "SP"}, {389, "422012000002"}}));
    // The five columns are protest days 00, characteristic 2 for a linked title, and occurrence 16
    // for charging interest.
    EXPECT_EQ(campo(l[2], 106, 5), QStringLiteral("00216")) << "protest days only with instruction 10";
    EXPECT_EQ(campo(l[2], 148, 3), QStringLiteral(" XA"));
    EXPECT_EQ(campo(l[2], 161, 13), num(25, 13));
    // The reverse of the first title: a fine date without a rate is still written, followed by
    // 0000.
    EXPECT_EQ(campo(l[2], 206, 10), QStringLiteral("1103250000"));
    mesmaLinha(l[3], registro(400, {{1, "9"}, {369, "00000002" "000000000015050" "012" "000004"}}));
    EXPECT_EQ(r.remessa(12), primeira) << "a second file starts its count and sum from zero";

    // What does not fit is refused, naming the title and the field.
    struct Recusa { const char* campo; std::function<void(TZUDaTitulo&)> muda; };
    // Each change is made to an otherwise valid title, so the refusal can come from that field
    // alone. The protest case needs instruction 10, without which the days are not written; 120
    // days do not fit in two columns.
    const Recusa recusas[] = {
        {"Espécie", [](TZUDaTitulo& t) { t.EspecieDoc = QStringLiteral("DMI"); }},
        {"Dias de protesto", [](TZUDaTitulo& t) { t.Instrucao2 = QStringLiteral("10"); t.setDataProtesto(t.Vencimento().addDays(120)); }},
        {"Característica", [](TZUDaTitulo& t) { t.CaracTitulo = TZUDaCaracTitulo::tcDescontada; }},
        {"Instrução 1", [](TZUDaTitulo& t) { t.Instrucao1 = QStringLiteral("123"); }},
    };
    for (const Recusa& x : recusas) {
        SafraBradesco s;
        x.muda(s.titulo());
        const QString m = mensagemDe([&] { s.remessa(); });
        EXPECT_TRUE(m.startsWith(QStringLiteral("Título 1")) && m.contains(QString::fromUtf8(x.campo))) << m.toStdString();
    }
    SafraBradesco mil;
    mil.titulo();
    // 999 is the largest number the three columns can hold, so 1000 is refused instead of being
    // cut.
    EXPECT_TRUE(mensagemDe([&] { mil.remessa(1000); }).contains(QStringLiteral("NumeroRemessa"))) << "the number has three digits";
}

TEST(SafraBradesco, Retorno400)
{
    using O = TZUDaTipoOcorrencia;
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, "00420009876506"}, {47, txt("LOJA EXEMPLO", 30)},
                                          {77, "422BANCO SAFRA"}, {95, "050325"}, {392, "034000001"}});
    // Columns 105-116 hold motive 000, portfolio 9, occurrence 06 and the date. The fee of 1.80
    // and the 148.20 received add up to the 150.00 of the title.
    const QString pago = registro(400, {{1, "10211222333000181"}, {38, txt("S-1", 25)}, {63, "000000001"}, {105, "000906050325"},
                                        {117, txt("NF1", 10)}, {147, "100325" + num(15000, 13)}, {176, num(180, 13)},
                                        {254, num(14820, 13)}, {296, "060325"}});
    const QString recusado = registro(400, {{1, "1"}, {63, "000000002"}, {105, "115103"}, {147, "000000"}});
    // Both the motive and the occurrence are unlisted, so this record must still produce a title,
    // using the two fallbacks.
    const QString outro = registro(400, {{1, "1"}, {63, "000000003"}, {105, "116905"}});
    const QStringList linhas{header, pago, registro(400, {{1, "4"}}), recusado, outro, registro(400, {{1, "9"}})};

    SafraBradesco r;
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 34);
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 3, 5));
    // Three titles come from six lines: the header, the type 4 record and the trailer add none.
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 3);
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.NossoNumero, QStringLiteral("000000001"));
    // The single portfolio digit in the record is stored with two places, the width the check
    // digit and the bar code need.
    EXPECT_EQ(t.Carteira, QStringLiteral("09"));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_TRUE(t.MotivoRejeicaoComando.isEmpty()) << "motive 000 adds nothing";
    EXPECT_EQ(t.ValorDocumento(), Decimal(150));
    EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"148.2"));
    EXPECT_EQ(t.ValorDespesaCobranca, Decimal::parse(u"1.8"));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 6));
    const TZUDaTitulo& recusa = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(recusa.OcorrenciaOriginal.Tipo, O::toRetornoRegistroRecusado);
    // Six zeros in the due date column give an invalid date, not a default one.
    EXPECT_FALSE(recusa.Vencimento().isValid());
    EXPECT_EQ(recusa.MotivoRejeicaoComando, QStringList{QStringLiteral("115")});
    EXPECT_EQ(recusa.DescricaoMotivoRejeicaoComando.value(0), QStringLiteral("115-Especie Doc Invalido Para Modal/Ramo de Atividade (Reservador Cto)"));
    const TZUDaTitulo& outra = r.b.ListadeBoletos().Objects(2);
    EXPECT_EQ(outra.OcorrenciaOriginal.Tipo, O::toRetornoOutrasOcorrencias);
    EXPECT_EQ(outra.DescricaoMotivoRejeicaoComando.value(0), QStringLiteral("116 - Outros Motivos"));

    struct Falha { const char* o_que; std::function<void(QStringList&, TZUDaCedente&)> muda; const char* mensagem; };
    // The header must name 422 even though the bar code uses 237, so a 237 there is refused. The
    // amount with a comma and the motive 1A5 show that digits are required, and both errors name
    // the line counted from 1.
    const Falha falhas[] = {
        {"another bank", [](QStringList& ls, TZUDaCedente&) { ls[0].replace(76, 3, QStringLiteral("237")); }, "não é um arquivo de retorno do Banco Safra"},
        {"another company", [](QStringList&, TZUDaCedente& c) { c.CodigoCedente = QStringLiteral("420009876507"); }, "Código da Empresa do arquivo inválido."},
        {"another account", [](QStringList&, TZUDaCedente& c) { c.setConta(QStringLiteral("12345")); }, "não correspondem aos dados do Cedente"},
        {"an unreadable amount", [](QStringList& ls, TZUDaCedente&) { ls[1].replace(152, 13, QStringLiteral("00000000150,0")); }, "Linha 2"},
        {"a motive of letters", [](QStringList& ls, TZUDaCedente&) { ls[3].replace(104, 3, QStringLiteral("1A5")); }, "Linha 4"},
    };
    for (const Falha& f : falhas) {
        SafraBradesco x;
        // Gives the list something to lose: were it cleared before the file is fully checked, the
        // count would drop to 0.
        x.titulo();
        QStringList ls = linhas;
        f.muda(ls, x.b.Cedente());
        const QString m = mensagemDe([&] { x.ler(ls); });
        EXPECT_TRUE(m.contains(QString::fromUtf8(f.mensagem))) << f.o_que << ": " << m.toStdString();
        EXPECT_EQ(x.b.ListadeBoletos().Count(), 1) << f.o_que << ": nothing read, the list kept";
    }

    SafraBradesco cedente;
    cedente.b.LeCedenteRetorno = true;
    // Emptied first, so the value found afterwards can have come from the file alone.
    cedente.b.Cedente().CodigoCedente.clear();
    cedente.ler(linhas);
    // The code is kept as all 14 header columns, leading zeros included, not in the 12-digit form
    // the fixture uses.
    EXPECT_EQ(cedente.b.Cedente().CodigoCedente, QStringLiteral("00420009876506"));
    EXPECT_EQ(cedente.b.Cedente().Nome, QStringLiteral("LOJA EXEMPLO"));
}
