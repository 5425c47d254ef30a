/*
 * Checks the Sisprime layout: check digit, barcode, 400-column remittance and return, and the
 * texts for reasons. The Sisprime fixture prepares a component and beneficiary, and titulo() adds
 * titles that differ in bank number. Remittance tests generate the file and compare its lines with
 * records composed by position, while return tests feed composed lines to ler() and read the
 * component's list. Refusals are compared through the text that mensagemDe() gives back, which is
 * empty unless the call throws.
 */
#include "ComponenteTeste.h"
#include "TituloTeste.h"

#include "finance/boleto/banks/TZUDaBancoSisprime.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;

namespace {

using O = TZUDaTipoOcorrencia;

// Agency 101-1, account 54321-7 and beneficiary code 4567 come back in the expected lines filled
// with zeros: 00101, 0054321 and 20 digits ending in 4567.
struct Sisprime : Componente {
    explicit Sisprime(TZUDaTipoCobranca tipo = TZUDaTipoCobranca::cobBancoSisprime) : Componente(tipo)
    {
        TZUDaCedente& c = b.Cedente();
        cedentePadrao(c, QStringLiteral("101"), QStringLiteral("54321"), QStringLiteral("4567"));
        c.AgenciaDigito = QStringLiteral("1");
        c.ContaDigito = QStringLiteral("7");
        // Kept different from the beneficiary code, because the two files use different ones: the
        // remittance header carries 4567 and the return header must carry 777. With equal values a
        // mix-up would go unseen.
        c.Convenio = QStringLiteral("777");
    }
    TZUDaTitulo& titulo(const char* nossoNumero = "1")
    {
        // The short values are widened by the title: wallet 9 and number 1 are expected as 09 and
        // 00000000001.
        TZUDaTitulo& t = tituloPadrao(b.CriarTituloNaLista(), QStringLiteral("9"), QString::fromLatin1(nossoNumero), 150);
        return t;
    }
    TZUDaBancoSisprime& l() { return layout<TZUDaBancoSisprime>(); }
};

} // namespace

// Both collection types are run through the same expectations, since they share bank number 84,
// the barcode and even the payment place text.
TEST(Sisprime, DigitoCodigoDeBarrasECamposNosDoisTipos)
{
    for (const TZUDaTipoCobranca tipo : {TZUDaTipoCobranca::cobBancoSisprime, TZUDaTipoCobranca::cobUniprimeNortePR}) {
        // Modulo 11 with weights 2 to 7 from the right over 09 and the 11-digit number. The
        // wallet's 9 adds 63, so number 1 gives 65, remainder 10 and digit 1. Number 2 gives 67,
        // remainder 1, which would need a 10 and becomes P. Number 7 gives 77, remainder 0 and
        // digit 0; number 8 gives 79, remainder 2 and digit 9.
        const std::pair<const char*, const char*> casos[] = {{"1", "1"}, {"2", "P"}, {"7", "0"}, {"8", "9"}};
        for (const auto& [nossoNumero, digito] : casos) {
            Sisprime r(tipo);
            TZUDaTitulo& t = r.titulo(nossoNumero);
            EXPECT_EQ(r.l().CalcularDigitoVerificador(t), QLatin1String(digito)) << nossoNumero;
            EXPECT_EQ(digitoP(QStringLiteral("09") + t.NossoNumero), QLatin1String(digito)) << "the rule agrees";
            EXPECT_EQ(r.l().MontarCampoNossoNumero(t), QStringLiteral("09/") + t.NossoNumero + QLatin1Char('-') + QLatin1String(digito));
        }
        Sisprime r(tipo);
        TZUDaTitulo& t = r.titulo();
        EXPECT_EQ(r.l().Numero, 84);
        const QString barras = r.l().MontarCodigoBarras(t);
        // The 25 free positions are agency 0101, wallet 09, the number in 11, the account in 7
        // without its digit, and a closing 0.
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("084"), t.Vencimento(), QStringLiteral("15000"),
                                         QStringLiteral("0101" "09" "00000000001" "0054321" "0")));
        conferir(barras, r.l().MontarLinhaDigitavel(barras, t));
        EXPECT_EQ(r.l().MontarCampoCodigoCedente(t), QStringLiteral("0101-1/0054321-7"));
        EXPECT_EQ(r.l().LocalPagamento(), QStringLiteral("Pagar preferencialmente nas agencias do SISPRIME"));
    }
}

// Three titles make seven lines: header, detail and message of the first, detail of the second,
// detail and message of the third, trailer. A title without messages adds no record 2, so the
// indexes below depend on which titles have them.
TEST(Sisprime, Remessa400)
{
    Sisprime r;
    TZUDaTitulo& um = r.titulo();
    um.PercentualMulta = kiv::platform::Decimal::parse(u"2.5");
    // Ten days after the due date of 10/03, written as instruction 01 with 10 days.
    um.setDataProtesto(QDate(2025, 3, 20));
    um.Mensagem = QStringList{QStringLiteral("um"), QStringLiteral("dois")};
    TZUDaTitulo& dois = r.titulo("2");
    dois.Instrucao1 = QStringLiteral("3");
    // Puts 1 at position 93, where the first title has 2.
    dois.CarteiraEnvio = TZUDaCarteiraEnvio::tceBanco;
    dois.OcorrenciaOriginal.Tipo = O::toRemessaAlterarValorTitulo;
    TZUDaTitulo& tres = r.titulo("3");
    tres.Instrucao1 = QStringLiteral("5");
    tres.Mensagem = QStringList{QStringLiteral("so uma")};

    const QByteArray primeira = r.remessa();
    const QStringList l = r.linhas();
    ASSERT_EQ(l.size(), 7);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << "line " << i + 1;
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6));
    }
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {27, num(4567, 20) + txt("LOJA EXEMPLO", 30)}, {77, "084SISPRIME"},
                                    {95, "010325"}, {109, "MX0000007"}, {395, "000001"}}));
    // The 2.5 percent fine is the 2 at 66 followed by 0250, two decimals in four digits. The 01
    // and 10 at 157 are the protest, and the zeros after them are the interest and discount that
    // this title lacks.
    mesmaLinha(l[1], registro(400, {{1, "1"}, {21, "0009" "00101" "0054321" "7"}, {38, txt("S-1", 25) + "084" "2" "0250" "00000000001" "1"},
                                    {93, "2"}, {109, "01" + txt("NF1", 10) + "100325" + num(15000, 13)},
                                    {148, "01N010325" "0110" + zeros(13) + "000000" + zeros(13)}, {206, zeros(13) + "01" "00012345678909"},
                                    {235, txt("JOSE DA SILVA", 40) + txt("RUA A 10", 40)}, {327, "19800000" + txt("CENTRO", 20) + txt("ASSIS", 38) + "SP"},
                                    {395, "000002"}}));
    mesmaLinha(l[2], registro(400, {{1, "2" + txt("UM", 80) + txt("DOIS", 80)}, {395, "000003"}}));
    EXPECT_EQ(campo(l[3], 93, 1), QStringLiteral("1"));
    EXPECT_EQ(campo(l[3], 109, 2), QStringLiteral("20"));
    EXPECT_EQ(campo(l[3], 157, 4), QStringLiteral("0300"));
    EXPECT_EQ(campo(l[4], 157, 4), QStringLiteral("0000")) << "a code the bank lacks goes as 00";
    mesmaLinha(l[5], registro(400, {{1, "2" + txt("SO UMA", 80)}, {395, "000006"}}));
    mesmaLinha(l[6], registro(400, {{1, "9"}, {395, "000007"}}));
    EXPECT_EQ(r.remessa(), primeira) << "a second run gives the same file";

    // A bank-numbered title goes as zeros with digit 0.
    Sisprime banco;
    banco.b.Cedente().ResponEmissao = TZUDaResponEmissao::tbBancoEmite;
    banco.titulo("0");
    EXPECT_EQ(campo(banco.linhas()[1], 71, 12), zeros(12));
}

TEST(Sisprime, InstrucaoEDiasDeProtestoOuNegativacao)
{
    // A zero in protesto or negativacao means that the date is left unset.
    struct Caso {
        const char* instrucao;
        int protesto, negativacao;
        TZUDaTipoDiasIntrucao tipo;
        const char* esperado; // empty: refused
    };
    // Due on Monday 10/03/2025: 10 calendar days reach Thursday 20/03, which is the 8th weekday.
    const Caso casos[] = {
        {"", 10, 0, TZUDaTipoDiasIntrucao::diCorridos, "0110"},
        {"", 10, 0, TZUDaTipoDiasIntrucao::diUteis, "0208"},
        {"", 0, 7, TZUDaTipoDiasIntrucao::diCorridos, "0707"},
        {"", 0, 0, TZUDaTipoDiasIntrucao::diCorridos, "0300"},
        {"99", 10, 0, TZUDaTipoDiasIntrucao::diCorridos, "9900"},
        {"3", 10, 0, TZUDaTipoDiasIntrucao::diCorridos, "0300"},
        {"", 3, 0, TZUDaTipoDiasIntrucao::diCorridos, ""},
        {"", 56, 0, TZUDaTipoDiasIntrucao::diCorridos, ""},
    };
    // The days come from the dates, and the kind of day picks the code: 01 for calendar days, 02
    // for weekdays, 07 for negativacao, 03 for neither. An instruction set on the title wins over
    // the dates, so 99 and 3 go out with 00 days.
    for (const Caso& c : casos) {
        Sisprime r;
        TZUDaTitulo& t = r.titulo();
        t.Instrucao1 = QString::fromLatin1(c.instrucao);
        t.setTipoDiasProtesto(c.tipo);
        if (c.protesto)
            t.setDataProtesto(t.Vencimento().addDays(c.protesto));
        if (c.negativacao)
            t.setDataNegativacao(t.Vencimento().addDays(c.negativacao));
        if (*c.esperado) {
            EXPECT_EQ(r.l().InstrucaoEDias(t), QLatin1String(c.esperado)) << c.protesto << c.instrucao;
        } else {
            // Days outside 5 to 55 are tried with 3 and 56. These cases generate the whole file,
            // because the message must also name the title.
            const QString erro = mensagemDe([&] { (void)r.remessa(); });
            EXPECT_TRUE(erro.contains(QStringLiteral("mínimo 05 a máximo 55 dias"))) << erro.toStdString();
            EXPECT_TRUE(erro.contains(QStringLiteral("NF1"))) << "the title is named: " << erro.toStdString();
        }
    }
}

TEST(Sisprime, LinhasDeMensagemQueNaoCabemSaoRecusadas)
{
    Sisprime r;
    TZUDaTitulo& t = r.titulo();
    t.Mensagem = QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    // Four lines of 80 columns fit the record, starting at 2, 82, 162 and 242. After the refusal
    // the same title, one line shorter, is written normally.
    EXPECT_TRUE(mensagemDe([&] { (void)r.remessa(); }).contains(QStringLiteral("Mensagem com 5 linhas")));
    t.Mensagem.removeLast();
    EXPECT_EQ(campo(r.linhas()[2], 242, 80).trimmed(), QStringLiteral("4"));
}

TEST(Sisprime, Retorno400)
{
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, num(777, 20) + txt("LOJA DO ARQUIVO", 30)}, {77, "084"},
                                          {95, "050325"}, {109, "00012"}, {380, "060325"}});
    // Paid with 148.20 on a title of 150.00: the amount received is read from 254 and the credit
    // date from 296, apart from the face value at 153.
    const QString pago = registro(400, {{1, "102"}, {4, "11222333000181"}, {22, "009"}, {26, "0101" "0054321" "7"}, {38, txt("S-1", 25)},
                                        {71, "00000000001"}, {109, "06050325"}, {147, "100325" + num(15000, 13)}, {254, num(14820, 13)},
                                        {296, "060325"}, {319, "00"}});
    const QString protesto = registro(400, {{1, "1"}, {22, "009"}, {71, "00000000002"}, {109, "19"}, {295, "A"}});
    const QString recusado = registro(400, {{1, "1"}, {22, "009"}, {71, "00000000003"}, {109, "03"}, {319, "0000"}});
    const QStringList linhas{header, pago, protesto, recusado, registro(400, {{1, "9"}})};

    Sisprime r;
    r.ler(linhas);
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    EXPECT_EQ(r.b.DataCreditoLanc, QDate(2025, 3, 6));
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 3);
    const TZUDaTitulo& t = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.NossoNumero, QStringLiteral("00000000001"));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"148.2"));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 6));
    // The text depends on the occurrence as well as on the code: 00 on a settlement is a cash
    // payment, while 00 on the rejected entry below is Sem Motivo.
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("00-Titulo pago com dinheiro")});
    EXPECT_EQ(r.b.ListadeBoletos().Objects(1).DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("A - Aceito")});
    EXPECT_EQ(r.b.ListadeBoletos().Objects(2).DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("Sem Motivo")});
    EXPECT_EQ(r.b.Cedente().Nome, QStringLiteral("Loja Exemplo")) << "the beneficiary is not read unless asked";

    // The agreement, not the beneficiary code, is what the file must carry.
    Sisprime codigo;
    codigo.b.Cedente().Convenio = QStringLiteral("4567");
    EXPECT_EQ(mensagemDe([&] { codigo.ler(linhas); }), QStringLiteral("Código da Empresa do arquivo inválido"));

    Sisprime conta;
    // The header still matches here, so the refusal comes from the account in the detail record,
    // 0054321 against 999.
    conta.b.Cedente().setConta(QStringLiteral("999"));
    EXPECT_TRUE(mensagemDe([&] { conta.ler(linhas); }).contains(QStringLiteral("não correspondem aos dados do Cedente")));

    // The name read is the header's.
    Sisprime cedente;
    cedente.b.LeCedenteRetorno = true;
    cedente.ler(linhas);
    EXPECT_EQ(cedente.b.Cedente().Nome, QStringLiteral("LOJA DO ARQUIVO"));

    QStringList ruim = linhas;
    // Index 108 is column 109, the occurrence code. The two details before this line are sound and
    // still do not reach the list, which keeps just the title it had.
    ruim[3].replace(108, 2, QStringLiteral("0X"));
    Sisprime x;
    x.titulo();
    const QString erro = mensagemDe([&] { x.ler(ruim); });
    EXPECT_TRUE(erro.contains(QStringLiteral("Linha 4"))) << erro.toStdString();
    EXPECT_EQ(x.b.ListadeBoletos().Count(), 1) << "nothing is handed over";
    EXPECT_EQ(x.b.ListadeBoletos().Objects(0).NossoNumero, QStringLiteral("00000000001"));
}

TEST(Sisprime, Motivos)
{
    Sisprime r;
    EXPECT_FALSE(r.l().CodMotivoRejeicaoToDescricao(O::toRetornoRegistroConfirmado, 27).endsWith(QStringLiteral("Outros Motivos")));
    EXPECT_EQ(r.l().CodMotivoRejeicaoToDescricao(O::toRetornoRegistroConfirmado, 0), QStringLiteral("00-Ocorrencia aceita"));
    // A code with no text under its occurrence falls back to the two-digit code and Outros
    // Motivos; an unknown occurrence such as 99 becomes toRetornoOutrasOcorrencias.
    EXPECT_EQ(r.l().CodMotivoRejeicaoToDescricao(O::toRetornoTituloEmSer, 7), QStringLiteral("07 - Outros Motivos"));
    EXPECT_EQ(r.l().CodOcorrenciaToTipo(99), O::toRetornoOutrasOcorrencias);
}
