/*
 * Checks a second bank through the same kind of fixture: number digits and barcode, code tables in
 * both directions, and the 400-column remittance and return. Much of it concerns refusal: a value
 * too long for its column, or a malformed line, has to raise an error that names the field or line
 * instead of being cut or skipped. Tables of cases drive most tests, with a new component built
 * per case where a failed call could leave state behind. One builder supplies the return file for
 * the good and the broken readings, and the 240 layout is expected to refuse both writing and
 * reading.
 */
#include "ComponenteTeste.h"

#include "finance/boleto/banks/TZUDaBancoVotorantim.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using namespace febraban;
using O = TZUDaTipoOcorrencia;

namespace {

struct Votorantim : Componente {
    explicit Votorantim(TZUDaLayoutRemessa layout = TZUDaLayoutRemessa::c400) : Componente(TZUDaTipoCobranca::cobBancoVotorantim, layout)
    {
        TZUDaCedente& c = b.Cedente();
        cedentePadrao(c, QStringLiteral("1234"), QStringLiteral("123456"), QStringLiteral("98765"));
        c.AgenciaDigito = QStringLiteral("0");
        c.ContaDigito = QStringLiteral("7");
        c.Convenio = QStringLiteral("1234567");
        // The reader puts this name at the start of its message when a file belongs to another
        // bank, so it must be set for that check.
        b.NomeArqRetorno = QStringLiteral("ret.txt");
    }
    // Appends a company title to the component's list and returns the entry itself. The default
    // number gives 4 x 2 + 1 x 3 = 11, remainder 0, which is the special case where the digit is
    // 1.
    TZUDaTitulo& titulo(const char* nossoNumero = "0000000014")
    {
        TZUDaTitulo& t = tituloDeEmpresa(b.CriarTituloNaLista(), QStringLiteral("110"), QString::fromLatin1(nossoNumero));
        t.Sacado.NomeSacado = QStringLiteral("Ferro sá");
        // The outer spaces show that the street is trimmed before the house number is joined: the
        // record is expected to hold "Rua A 10".
        t.Sacado.Logradouro = QStringLiteral(" Rua A ");
        return t;
    }
    TZUDaBancoVotorantim& l() { return layout<TZUDaBancoVotorantim>(); }
};

} // namespace

TEST(Votorantim, DigitoCodigoDeBarrasECampos)
{
    struct Caso {
        const char* nossoNumero;
        int resto;
        const char* digito;
    };
    // Remainder 0 gives 1, remainder 1 gives 0, any other 11 minus it.
    const Caso casos[] = {{"0000000014", 0, "1"}, {"0000000006", 1, "0"}, {"0000000001", 2, "9"}, {"0123456789", -1, nullptr}};
    // The last case has no fixed digit; its expectation is worked out from the remainder helper
    // instead. The first three also pin that helper to known remainders, so it is not trusted
    // blindly.
    for (const Caso& c : casos) {
        Votorantim r;
        TZUDaTitulo& t = r.titulo(c.nossoNumero);
        const QString numero = QLatin1String(c.nossoNumero);
        const int resto = resto11(numero);
        if (c.digito) {
            EXPECT_EQ(resto, c.resto);
            EXPECT_EQ(r.l().CalcularDigitoVerificador(t), QLatin1String(c.digito));
        } else {
            EXPECT_EQ(r.l().CalcularDigitoVerificador(t), QString::number(resto == 0 ? 1 : resto == 1 ? 0 : 11 - resto));
        }
        EXPECT_EQ(r.l().MontarCampoNossoNumero(t), numero.right(9));
        // The barcode carries the number's last nine digits behind a zero.
        const QString barras = r.l().MontarCodigoBarras(t);
        // The bank's 25 digits are the agreement padded to ten, the constant 500, a zero, nine
        // digits of the number and a closing 00. The number's check digit is not among them.
        EXPECT_EQ(barras, codigoDeBarras(QStringLiteral("655"), t.Vencimento(), QStringLiteral("15025"),
                                         QStringLiteral("0001234567") + QStringLiteral("500") + QLatin1Char('0') + numero.right(9)
                                             + QStringLiteral("00")));
        conferir(barras, r.l().MontarLinhaDigitavel(barras, t));
    }
    Votorantim r;
    TZUDaTitulo& t = r.titulo();
    // The agency is padded to five digits without its digit, while the account is joined with its
    // digit 7 before being padded to nine.
    EXPECT_EQ(r.l().MontarCampoCodigoCedente(t), QStringLiteral("01234 / 001234567"));
    EXPECT_EQ(r.l().LocalPagamento(), QStringLiteral("Pagar preferencialmente nas agencias do Banco Votorantim"));

    // A digit that the field would drop is refused: it would print or pay another number.
    struct Ruim {
        const char* nossoNumero;
        const char* convenio;
        const char* conta;
        std::function<QString(Votorantim&, TZUDaTitulo&)> chamada;
        const char* campo;
    };
    const auto barras = [](Votorantim& v, TZUDaTitulo& tx) { return v.l().MontarCodigoBarras(tx); };
    // Each row spoils one value and keeps the others valid. Cutting 1000000014 to nine digits
    // would give the same field as 0000000014. An agreement has ten places, so eleven digits fail,
    // as does the letter in 12A. A nine-digit account becomes ten digits once its check digit is
    // added.
    const Ruim ruins[] = {
        {"1000000014", "1234567", "123456", barras, "Nosso número"},
        {"1000000014", "1234567", "123456", [](Votorantim& v, TZUDaTitulo& tx) { return v.l().MontarCampoNossoNumero(tx); }, "Nosso número"},
        {"0000000014", "12345678901", "123456", barras, "Convênio"},
        {"0000000014", "12A", "123456", barras, "Convênio"},
        {"0000000014", "1234567", "123456789", [](Votorantim& v, TZUDaTitulo& tx) { return v.l().MontarCampoCodigoCedente(tx); }, "Conta"},
    };
    for (const Ruim& x : ruins) {
        Votorantim v;
        v.b.Cedente().Convenio = QString::fromLatin1(x.convenio);
        v.b.Cedente().setConta(QString::fromLatin1(x.conta));
        TZUDaTitulo& tx = v.titulo(x.nossoNumero);
        const QString m = mensagemDe([&] { (void)x.chamada(v, tx); });
        // The message must begin with the name of the offending field, which shows that the
        // intended check fired and not some other one.
        EXPECT_TRUE(m.startsWith(QString::fromUtf8(x.campo))) << m.toStdString();
    }
}

TEST(Votorantim, OcorrenciasEMotivos)
{
    Votorantim r;
    TZUDaBancoVotorantim& l = r.l();
    struct Codigo {
        int codigo;
        O tipo;
        const char* volta; // the code the kind goes back to
        const char* texto;
    };
    // Each row goes from code to type, then from that type back to a code and a text. Codes 18 and
    // 24 share a type, so reading 18 yields 24 on the way back, and the description says 24 too.
    const Codigo codigos[] = {
        {2, O::toRetornoRegistroConfirmado, "02", "02-ENTRADA CONFIRMADA"},
        {6, O::toRetornoLiquidado, "06", "06-LIQUIDAÇÃO NORMAL"},
        {18, O::toRetornoConfAlteracaoDiasBaixaAutomatica, "24", "24-CONFIRMAÇÃO DE ALTERAÇÃO DE DIAS PARA BAIXA AUTOMATICA"},
        {24, O::toRetornoConfAlteracaoDiasBaixaAutomatica, "24", "24-CONFIRMAÇÃO DE ALTERAÇÃO DE DIAS PARA BAIXA AUTOMATICA"},
        {51, O::toRetornoAlteracaoQuantidadeParcela, "51", "51-ALTERAÇÃO DA QUANTIDADE DE PARCELAS"},
        // Unknown codes are no confirmed entry, though their code falls back to 02.
        {99, O::toRetornoOutrasOcorrencias, "02", "Ocorrência desconhecida"},
        {-5, O::toRetornoOutrasOcorrencias, "02", "Ocorrência desconhecida"},
    };
    for (const Codigo& c : codigos) {
        EXPECT_EQ(l.CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToCod(c.tipo), QLatin1String(c.volta)) << c.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToDescricao(c.tipo), QString::fromUtf8(c.texto)) << c.codigo;
    }
    // This separate type does map to 18, but reading code 18 gives the other type, as the table
    // above shows.
    EXPECT_EQ(l.TipoOcorrenciaToCod(O::toRetornoConfInstrucaoAlteracaoDiasBaixaAutomatica), QStringLiteral("18"));
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoConfInstrucaoAlteracaoDiasBaixaAutomatica),
              QStringLiteral("18-CONFIRMAÇÃO DA INSTRUÇÃO DE ALTERAÇÃO DE DIAS PARA BAIXA AUTOMATICA"));

    // Codes 6 and 8 both read as a change of due date, and the unlisted 3 falls back to
    // registration.
    const std::pair<int, O> remessas[] = {{6, O::toRemessaAlterarVencimento}, {8, O::toRemessaAlterarVencimento},
                                          {18, O::toRemessaCancelarInstrucaoProtestoBaixa}, {48, O::toRemessaRegistrarDireta},
                                          {3, O::toRemessaRegistrar}};
    for (const auto& [codigo, tipo] : remessas)
        EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(codigo), tipo) << codigo;
    // In this direction 06 and 08 stay apart, since postponing and changing the due date are two
    // types. A plain protest request has no code of its own and is sent as 01.
    const std::pair<O, const char*> envios[] = {{O::toRemessaProrrogarVencimento, "06"}, {O::toRemessaAlterarVencimento, "08"},
                                                {O::toRemessaSustarProtesto, "18"}, {O::toRemessaProtestarUrgente, "36"},
                                                {O::toRemessaRegistrar, "01"}, {O::toRemessaProtestar, "01"}};
    for (const auto& [tipo, codigo] : envios)
        EXPECT_EQ(l.CodigoRemessa(tipo), QLatin1String(codigo)) << codigo;

    struct Motivo {
        O tipo;
        int codigo;
        const char* texto;
    };
    // The occurrence type selects the list of reasons, and numbers are printed with three digits.
    // For refused entries 54 is known while 55 gets the fallback text; a type without reasons,
    // such as a payment, gives an empty string.
    const Motivo motivos[] = {
        {O::toRetornoRegistroRecusado, 1, "001-VALOR DO ABATIMENTO INVÁLIDO"},
        {O::toRetornoRegistroRecusado, 23, "023-NOSSO NÚMERO JÁ REGISTRADO OU INVÁLIDO"},
        {O::toRetornoRegistroRecusado, 54, "054-CONVENIO NÃO PERMITE MENSAGEM PERSONALIZADA"},
        {O::toRetornoRegistroRecusado, 55, "055 - Outros Motivos"},
        {O::toRetornoInstrucaoRejeitada, 36, "036-ABATIMENTO: VALOR DE ABATIMENTO INVÁLIDO"},
        {O::toRetornoInstrucaoRejeitada, 50, "050 - Outros Motivos"},
        {O::toRetornoLiquidado, 1, ""},
    };
    for (const Motivo& m : motivos)
        EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.texto)) << m.codigo;
}

TEST(Votorantim, Remessa400)
{
    Votorantim r;
    r.titulo();
    // The second title fills the optional fields that the first leaves at their defaults, so the
    // two detail lines show both forms of the same columns.
    TZUDaTitulo& dois = r.titulo("0000000006");
    dois.OcorrenciaOriginal.Tipo = O::toRemessaProrrogarVencimento;
    dois.EspecieDoc = QStringLiteral(" DS ");
    dois.Aceite = TZUDaAceiteTitulo::atSim;
    // The instruction is trimmed and zero-padded, so " 6" is written as 06. The document kind " DS
    // " is likewise trimmed before it is turned into code 08.
    dois.Instrucao1 = QStringLiteral(" 6");
    dois.setDiasDeProtesto(5);
    dois.Sacado.Pessoa = TZUDaPessoa::pOutras;
    dois.DataDesconto = QDate(2025, 6, 1);
    dois.ValorDesconto = Decimal::parse(u"5.5");
    dois.ValorIOF = Decimal::parse(u"0.38");
    dois.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.15");
    dois.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista");

    const QByteArray primeira = r.remessa(7);
    const QStringList l = r.linhas(7);
    // A header, two details and a trailer make four lines; this bank's titles bring no extra
    // message record here.
    ASSERT_EQ(l.size(), 4);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << "line " << i + 1;
        EXPECT_EQ(campo(l[i], 395, 6), num(i + 1, 6)) << "line " << i + 1;
    }
    // The remittance number sits in columns 392 to 394, after CL and right before the line
    // sequence, so three digits are all it can have.
    mesmaLinha(l[0], registro(400, {{1, "01REMESSA01COBRANCA"}, {47, txt("LOJA EXEMPLO", 30)}, {77, "655BANCO VOTORANTIM S/A"},
                                    {100, "010325"}, {390, "CL007"}, {395, "000001"}}));
    // The detail is written as typed: lower case and accents stay.
    mesmaLinha(l[1], registro(400, {{1, "10211222333000181"}, {18, "000001234567"}, {38, QStringLiteral("NF1").rightJustified(25)},
                                    {63, "0000000014110010000000NF1100625"}, {94, num(15025, 13) + "65501234"}, {115, "01N0205250000"},
                                    {138, zeros(13) + "000000" + zeros(39)}, {196, "0222333444000155"}, {212, txt("Ferro sá", 40)},
                                    {252, txt("Rua A 10", 37)}, {292, txt("Centro", 12)}, {304, "92000120"}, {312, txt("Canoas", 15)},
                                    {327, "RS"}, {369, "100625000"}, {395, "000002"}}),
               2);
    EXPECT_EQ(campo(l[2], 76, 2), QStringLiteral("06"));
    // Read from the left: kind 08, acceptance A, issue date 020525, first instruction 06 and an
    // empty second instruction 00.
    EXPECT_EQ(campo(l[2], 115, 13), QStringLiteral("08A0205250600"));
    // In order these are late interest 0.15, discount date, discount 5.50, IOF 0.38 and a zero
    // rebate. Each amount takes thirteen digits in cents, so 5.5 becomes 550.
    EXPECT_EQ(campo(l[2], 138, 58), num(15, 13) + QStringLiteral("010625") + num(550, 13) + num(38, 13) + zeros(13));
    EXPECT_EQ(campo(l[2], 196, 2), QStringLiteral("03"));
    EXPECT_EQ(campo(l[2], 329, 48), txt("Avalista", 40) + QStringLiteral("10062505"));
    mesmaLinha(l[3], registro(400, {{1, "9"}, {395, "000004"}}), 4);
    mesmoArquivo(r.remessa(7), primeira);

    struct Recusa {
        std::function<void(Votorantim&)> ajuste;
        int numeroRemessa;
        const char* trecho;
    };
    // Each row exceeds a fixed width: 4567 does not fit three digits, 120 protest days do not fit
    // two, a nine-digit CEP does not fit eight, and an eleven-character document number does not
    // fit ten.
    const Recusa recusas[] = {
        {[](Votorantim&) {}, 4567, "NumeroRemessa"},
        {[](Votorantim& v) { v.b.ListadeBoletos().Objects(0).setDiasDeProtesto(120); }, 7, "DiasProtesto"},
        {[](Votorantim& v) { v.b.ListadeBoletos().Objects(0).Sacado.CEP = QStringLiteral("920001200"); }, 7, "CEP"},
        {[](Votorantim& v) { v.b.ListadeBoletos().Objects(0).NumeroDocumento = QStringLiteral("12345678901"); }, 7, "Documento"},
    };
    for (const Recusa& x : recusas) {
        Votorantim v;
        v.titulo();
        // The adjustment runs after the title is created because most rows change entry 0 of the
        // list.
        x.ajuste(v);
        const QString m = mensagemDe([&] { v.remessa(x.numeroRemessa); });
        EXPECT_TRUE(m.contains(QString::fromUtf8(x.trecho))) << m.toStdString();
    }

    Votorantim c240(TZUDaLayoutRemessa::c240);
    c240.titulo();
    EXPECT_EQ(mensagemDe([&] { c240.remessa(); }), QStringLiteral("CNAB 240 não implementado."));
    // The refusal comes even with an empty list of lines, so it does not depend on the content of
    // the file.
    EXPECT_EQ(mensagemDe([&] { c240.l().LerRetorno240({}); }), QStringLiteral("CNAB 240 não implementado."));
}

namespace {

// Builds a complete return file of header, three details and trailer. It returns a new list on
// each call, so a test can damage its copy without affecting the next one.
QStringList retornoVotorantim()
{
    // In the header the last six columns hold the file number, 12, whereas in the other lines they
    // hold the line sequence.
    const QString header = registro(400, {{1, "02RETORNO01COBRANCA"}, {27, "0000098765"}, {77, "655"}, {100, "080525"},
                                          {395, "000012"}});
    // At column 99 come two digits of the wallet and two of the occurrence, so 1006 is wallet 10
    // with a payment. The six amounts from 215 on are IOF, rebate, discount, amount paid, late
    // interest and other credits, thirteen digits each.
    const QString d1 = registro(400, {{1, "10211222333000181"}, {38, txt("S-1", 25) + "0000000014"}, {99, "1006"},
                                      {111, "080525" + txt("NF1", 10)}, {147, "100625" + num(15025, 13)},
                                      {174, "01" + num(180, 13) + num(20, 13)},
                                      {215, num(50, 13) + num(100, 13) + num(200, 13) + num(14845, 13) + num(30, 13) + num(10, 13)},
                                      {296, "120525"}, {395, "000002"}});
    // The eight characters at 367 are four reason pairs, and 00 marks an unused one: 01002300
    // gives 01 and 23. A due date of zeros means no date, and the unknown kind XY is kept as it
    // stands.
    const QString d2 = registro(400, {{1, "102"}, {63, "0000000015"}, {99, "1003"}, {147, "000000"}, {174, "XY"},
                                      {367, "01002300"}, {395, "000003"}});
    // A reason pair need not be numeric: AB is kept as text and described by the fallback, without
    // the padding to three digits that 50 gets.
    const QString d3 = registro(400, {{1, "102"}, {63, "0000000016"}, {99, "1016"}, {296, "000000"}, {367, "5000AB00"},
                                      {395, "000004"}});
    return {header, d1, d2, d3, registro(400, {{1, "9"}, {395, "000005"}})};
}

} // namespace

TEST(Votorantim, Retorno400)
{
    Votorantim r;
    r.ler(retornoVotorantim());
    EXPECT_EQ(r.b.DataArquivo, QDate(2025, 5, 8));
    EXPECT_EQ(r.b.NumeroArquivo, 12);
    ASSERT_EQ(r.b.ListadeBoletos().Count(), 3);
    const TZUDaTitulo& pago = r.b.ListadeBoletos().Objects(0);
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, O::toRetornoLiquidado);
    // Text fields keep their trailing spaces, so the expected value is the full 25 characters and
    // not just S-1.
    EXPECT_EQ(pago.SeuNumero, txt("S-1", 25));
    EXPECT_EQ(pago.NossoNumero, QStringLiteral("0000000014"));
    EXPECT_EQ(pago.Carteira, QStringLiteral("010"));
    EXPECT_EQ(pago.NumeroDocumento, txt("NF1", 10));
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 5, 8));
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 6, 10));
    EXPECT_EQ(pago.ValorDocumento(), Decimal::parse(u"150.25"));
    EXPECT_EQ(pago.EspecieDoc, QStringLiteral("DM"));
    EXPECT_EQ(pago.ValorDespesaCobranca, Decimal::parse(u"1.8"));
    EXPECT_EQ(pago.ValorOutrasDespesas, Decimal::parse(u"0.2"));
    EXPECT_EQ(pago.ValorIOF, Decimal::parse(u"0.5"));
    EXPECT_EQ(pago.ValorAbatimento, Decimal(1));
    EXPECT_EQ(pago.ValorDesconto, Decimal(2));
    EXPECT_EQ(pago.ValorPago, Decimal::parse(u"148.45"));
    EXPECT_EQ(pago.ValorMoraJuros, kiv::platform::Decimal::parse(u"0.3"));
    EXPECT_EQ(pago.ValorOutrosCreditos, Decimal::parse(u"0.1"));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 5, 12));
    const TZUDaTitulo& recusado = r.b.ListadeBoletos().Objects(1);
    EXPECT_EQ(recusado.OcorrenciaOriginal.Tipo, O::toRetornoRegistroRecusado);
    EXPECT_FALSE(recusado.Vencimento().isValid());
    EXPECT_EQ(recusado.EspecieDoc, QStringLiteral("XY"));
    EXPECT_EQ(recusado.MotivoRejeicaoComando, (QStringList{QStringLiteral("01"), QStringLiteral("23")}));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("001-VALOR DO ABATIMENTO INVÁLIDO"), QStringLiteral("023-NOSSO NÚMERO JÁ REGISTRADO OU INVÁLIDO")}));
    const TZUDaTitulo& instrucao = r.b.ListadeBoletos().Objects(2);
    EXPECT_EQ(instrucao.MotivoRejeicaoComando, (QStringList{QStringLiteral("50"), QStringLiteral("AB")}));
    EXPECT_EQ(instrucao.DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("050 - Outros Motivos"), QStringLiteral("AB - Outros Motivos")}));
    EXPECT_FALSE(instrucao.DataCredito.isValid());
    // The file has 0000098765 and the component 98765: leading zeros do not count in the
    // comparison, and without the flag used below the stored code stays as it was.
    EXPECT_EQ(r.b.Cedente().CodigoCedente, QStringLiteral("98765")) << "the beneficiary is not changed";

    Votorantim cedente;
    // With this flag a differing code is no error. The file's code replaces 111 with its zeros
    // intact, and agency and account end up empty instead of keeping values that belong to the
    // earlier beneficiary.
    cedente.b.LeCedenteRetorno = true;
    cedente.b.Cedente().CodigoCedente = QStringLiteral("111");
    cedente.ler(retornoVotorantim());
    EXPECT_EQ(cedente.b.Cedente().CodigoCedente, QStringLiteral("0000098765"));
    EXPECT_TRUE(cedente.b.Cedente().Agencia().isEmpty());
    EXPECT_TRUE(cedente.b.Cedente().Conta().isEmpty());
    EXPECT_EQ(cedente.b.Cedente().TipoInscricao, TZUDaPessoa::pJuridica);

    Votorantim outro;
    outro.b.Cedente().CodigoCedente = QStringLiteral("111");
    EXPECT_EQ(mensagemDe([&] { outro.ler(retornoVotorantim()); }), QStringLiteral("Código do Cedente do arquivo inválido 0000098765"));
    QStringList banco = retornoVotorantim();
    // Offset 76 is column 77, where the bank code starts. The component still has the mismatched
    // code 111, so getting the bank message shows that the bank is checked before the beneficiary.
    banco[0].replace(76, 3, QStringLiteral("65X"));
    EXPECT_EQ(mensagemDe([&] { outro.l().LerRetorno400(banco); }), QStringLiteral("ret.txtnão é um arquivo de retorno do Banco Votorantim"));

    // A broken line is named by its number, and none of the file is taken.
    const Quebra quebras[] = {{1, 153, "0000000150,25"}, {1, 101, "  "}, {2, 63, "00000A0015"}, {1, 111, "310225"}, {3, 0, nullptr}};
    // The line index is 0-based but the column is 1-based: 1 and 153 point at the amount of the
    // first detail. The rows cover a comma in an amount, a blank occurrence, a letter in the
    // number and 31 February.
    for (const Quebra& q : quebras) {
        Votorantim x;
        // The title added first has a number that does not occur in the file, so it can be told
        // apart from anything the failed reading might have left in the list.
        x.titulo("0000011111");
        conferirNadaLido(x, retornoVotorantim(), q);
    }
}
