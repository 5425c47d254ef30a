/*
 * Checks the TZUDaBancoBrasil layout for agreements of four to eight digits, and the Pense Bank
 * variant against it: how billing types select a layout, how the bank number is sized, completed
 * and printed, which barcode follows, and how return codes and reasons become types and texts. The
 * BB fixture selects the billing type, fills the cedente and gives typed access to the layout.
 * Most titles stand alone outside the component's list and are handed to the layout methods, which
 * take the agreement and account data from the cedente.
 */
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBancoBrasil.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;

namespace {

// Returns the message of an EZUDaBoleto raised by f, or a null string when f finishes normally, so
// a missing error shows up as a text mismatch. Exceptions of other types pass through and fail the
// test.
QString mensagemDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaBoleto& e) {
        return e.message();
    }
    return {};
}

struct BB {
    TZUDaBoleto b;
    explicit BB(const char* convenio, TZUDaTipoCobranca tipo = TZUDaTipoCobranca::cobBancoDoBrasil)
    {
        // The billing type is chosen first because it decides which layout object stands behind
        // Banco().
        b.Banco().setTipoCobranca(tipo);
        b.Cedente().Convenio = QString::fromLatin1(convenio);
        b.Cedente().setAgencia(QStringLiteral("456"));
        b.Cedente().AgenciaDigito = QStringLiteral("7");
        b.Cedente().setConta(QStringLiteral("98765"));
        b.Cedente().ContaDigito = QStringLiteral("X");
    }
    // Casting to a reference throws std::bad_cast if the billing type chose an unrelated class.
    // The Pense Bank test goes through here too, so its layout has to derive from
    // TZUDaBancoBrasil.
    TZUDaBancoBrasil& layout() { return dynamic_cast<TZUDaBancoBrasil&>(b.Banco().BancoClass()); }
    static TZUDaTitulo& titulo(TZUDaTitulo& t, const char* carteira, const char* nossoNumero)
    {
        t.Carteira = QString::fromLatin1(carteira);
        // Written straight to the field, so neither the padding nor the checks of setNossoNumero
        // run and the layout sees the number exactly as the table gives it.
        t.NossoNumero = QString::fromLatin1(nossoNumero);
        t.setVencimento(QDate(2025, 3, 10));
        t.setValorDocumento(kiv::platform::Decimal(100));
        return t;
    }
};

} // namespace

TEST(BancoBrasil, SelecionadoPelosTresTipos)
{
    for (auto tipo : {TZUDaTipoCobranca::cobBancoDoBrasil, TZUDaTipoCobranca::cobBancoDoBrasilAPI,
                      TZUDaTipoCobranca::cobBancoDoBrasilWS}) {
        TZUDaBoleto b;
        b.Banco().setTipoCobranca(tipo);
        EXPECT_NE(dynamic_cast<TZUDaBancoBrasil*>(&b.Banco().BancoClass()), nullptr);
        EXPECT_EQ(b.Banco().Numero(), 1);
        EXPECT_EQ(b.Banco().Digito(), 9);
        EXPECT_EQ(b.Banco().Nome(), QStringLiteral("Banco do Brasil"));
        EXPECT_EQ(b.Banco().TamanhoConta(), 12);
        EXPECT_EQ(b.Banco().TamanhoCarteira(), 2);
        EXPECT_EQ(b.Banco().CodigosMoraAceitos(), QStringLiteral("123"));
    }
    // A value written into a layout lives with that layout; the payment place follows the bank
    // until the user writes one.
    TZUDaBoleto b;
    int avisos = 0;
    b.OnQuandoAlterarBanco = [&avisos](TZUDaBanco&) { ++avisos; };
    EXPECT_EQ(b.Banco().LocalPagamento(), QStringLiteral("Pagar preferencialmente nas agencias do Não definido"));
    // Written while no bank is selected. The change of type then brings in a new layout with its
    // own value, which is why 0 is expected afterwards and not 84.
    b.Banco().setLayoutVersaoArquivo(84);
    b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobBancoDoBrasil);
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(b.Banco().LayoutVersaoArquivo(), 0);
    EXPECT_EQ(b.Banco().LocalPagamento(), QStringLiteral("Pagar preferencialmente nas agencias do Banco do Brasil"));
    b.Banco().setLocalPagamento(QStringLiteral("Em qualquer banco"));
    b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobNenhum);
    EXPECT_EQ(b.Banco().LocalPagamento(), QStringLiteral("Em qualquer banco"));
}

TEST(BancoBrasil, TamanhoDoNossoNumero)
{
    struct Caso { const char* convenio; const char* carteira; const char* nn; int tamanho; };
    // With agreements of six or seven digits the wallet and the length already typed matter too.
    // For 7654321, wallet 17 gives 10 places to a ten-digit number and 17 to an eleven-digit one,
    // while wallet 16 stays at 10 for eleven digits.
    const Caso casos[] = {
        {"654321", "18", "12345678901234567", 17}, {"654321", "18", "1234567890", 5},
        {"654321", "16", "12345678901", 17}, {"654321", "11", "123", 11},
        {"7654321", "17", "1234567890", 10}, {"7654321", "17", "12345678901", 17},
        {"7654321", "16", "12345678901", 10}, {"1234", "17", "1", 7}, {"12345", "17", "1", 5},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.convenio) + "/" + c.carteira + "/" + c.nn);
        BB bb(c.convenio);
        // The agreement argument is left empty, so the size has to come from the one stored in the
        // cedente.
        EXPECT_EQ(bb.layout().CalcularTamMaximoNossoNumero(QString::fromLatin1(c.carteira), QString::fromLatin1(c.nn), {}),
                  c.tamanho);
    }
    // An agreement of 8 digits would give a 31-digit barcode: it is refused when the number is set.
    BB longo("12345678");
    // This title comes from the component's list because setNossoNumero needs the bank and cedente
    // behind it. The error is raised before the assignment, so the number stays empty.
    TZUDaTitulo& t = longo.b.CriarTituloNaLista();
    t.Carteira = QStringLiteral("17");
    EXPECT_EQ(mensagemDe([&] { t.setNossoNumero(QStringLiteral("1")); }),
              QStringLiteral("O convênio \"12345678\" do Banco do Brasil tem 8 dígitos; o banco usa convênios de 4 a 7 dígitos."));
    EXPECT_TRUE(t.NossoNumero.isEmpty());
    BB semConvenio("");
    EXPECT_EQ(mensagemDe([&] { (void)semConvenio.layout().CalcularTamMaximoNossoNumero(QStringLiteral("17"), {}, {}); }),
              QStringLiteral("Banco do Brasil requer que o Convênio do Cedente seja informado."));
    BB semCarteira("1234");
    EXPECT_EQ(mensagemDe([&] { (void)semCarteira.layout().CalcularTamMaximoNossoNumero({}, {}, {}); }),
              QStringLiteral("Banco do Brasil requer que a carteira seja informada antes do Nosso Número."));
}

TEST(BancoBrasil, NossoNumeroDigitoECampos)
{
    struct Caso {
        const char* convenio; const char* carteira; const char* nn;
        const char* completo; const char* digito; const char* campo;
    };
    // For 1234 the completed number has eleven digits, weighed 9 down to 2 and round again from
    // the right; the remainder by 11 is the digit and 10 is written "X". The agreement contributes
    // 58, so 0000002 gives 76, remainder 10; 0000007 gives 121, remainder 0; 0000567 gives 204,
    // remainder 6. Numbers of 17 digits print without a digit.
    const Caso casos[] = {
        {"1234", "17", "0000002", "12340000002", "X", "12340000002-X"},
        {"1234", "17", "0000007", "12340000007", "0", "12340000007-0"},
        {"1234", "17", "0000567", "12340000567", "6", "12340000567-6"},
        {"654321", "18", "12345678901234567", "12345678901234567", nullptr, "12345678901234567"},
        {"7654321", "17", "0000000042", "76543210000000042", nullptr, "76543210000000042"},
        {"7654321", "17", "12345678901", "76543212345678901", nullptr, "76543212345678901"},
    };
    // For 7654321 the number is the agreement plus ten digits, so 12345678901 keeps only its last
    // ten. The free 17-digit number of 654321 is used as it stands, without the agreement in
    // front.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.convenio) + "/" + c.nn);
        BB bb(c.convenio);
        TZUDaTitulo t;
        BB::titulo(t, c.carteira, c.nn);
        EXPECT_EQ(bb.layout().MontarNossoNumeroCompleto(t), QString::fromLatin1(c.completo));
        if (c.digito) {
            EXPECT_EQ(bb.layout().CalcularDigitoVerificador(t), QString::fromLatin1(c.digito));
        }
        EXPECT_EQ(bb.layout().MontarCampoNossoNumero(t), QString::fromLatin1(c.campo));
    }
    BB bb("1234");
    TZUDaTitulo t;
    BB::titulo(t, "17", "1");
    // The agency is padded to four digits but the account is not.
    EXPECT_EQ(bb.layout().MontarCampoCodigoCedente(t), QStringLiteral("0456-7/98765-X"));
    EXPECT_EQ(bb.layout().MontarCampoCarteira(t), QStringLiteral("17"));
    bb.b.Cedente().Modalidade = QStringLiteral("019");
    EXPECT_EQ(bb.layout().MontarCampoCarteira(t), QStringLiteral("17/019"));
}

TEST(BancoBrasil, CodigoDeBarrasELinha)
{
    struct Caso { const char* convenio; const char* carteira; const char* nn; QDate venc; const char* valor; const char* codigo; };
    // Each code has 44 digits: bank 001, currency 9, general digit, four of due-date factor, ten
    // of value and 25 of free field. The factor restarted at 1000 on 22/02/2025, so 10/03/2025,
    // sixteen days later, is 1016.
    const Caso casos[] = {
        // The figure of the general digit: agreement of 7, due 22/02/2025, 987.65.
        {"5678904", "42", "0000000042", QDate(2025, 2, 22), "987.65", "00191100000000987650000005678904000000004242"},
        // Agreement of 4: agreement, sequence, agency, account, wallet.
        {"1234", "17", "0000567", QDate(2025, 3, 10), "100", "00192101600000100001234000056704560009876517"},
        // Agreement of 6, wallet 18, free 17-digit number, then "21".
        {"654321", "18", "12345678901234567", QDate(2025, 3, 10), "100", "00191101600000100006543211234567890123456721"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        BB bb(c.convenio);
        TZUDaTitulo t;
        BB::titulo(t, c.carteira, c.nn);
        t.setVencimento(c.venc);
        t.setValorDocumento(kiv::platform::Decimal::parse(QString::fromLatin1(c.valor)));
        EXPECT_EQ(bb.layout().MontarCodigoBarras(t), QString::fromLatin1(c.codigo));
    }
    BB bb("5678904");
    TZUDaTitulo t;
    BB::titulo(t, "42", "0000000042");
    t.setVencimento(QDate(2025, 2, 22));
    t.setValorDocumento(kiv::platform::Decimal::parse(u"987.65"));
    // The line rearranges the barcode: bank, currency and the first five free digits, then two
    // groups of ten free digits, each of the three closed by its own digit, then the general
    // digit, factor and value. In the first field 1×2 + 9×1 = 11, and 9 more reach 20, hence the
    // final 9.
    EXPECT_EQ(bb.layout().MontarLinhaDigitavel(bb.layout().MontarCodigoBarras(t), t),
              QStringLiteral("00190.00009 05678.904003 00000.042424 1 10000000098765"));

    // The API type: printed "000" + agreement + number, and the barcode without the "000".
    BB api("5678904", TZUDaTipoCobranca::cobBancoDoBrasilAPI);
    TZUDaTitulo ta;
    BB::titulo(ta, "42", "0000000042");
    ta.setVencimento(QDate(2025, 2, 22));
    ta.setValorDocumento(kiv::platform::Decimal::parse(u"987.65"));
    EXPECT_EQ(api.layout().MontarCampoNossoNumero(ta), QStringLiteral("00056789040000000042"));
    EXPECT_EQ(api.layout().MontarCodigoBarras(ta), QStringLiteral("00191100000000987650000005678904000000004242"));
}

TEST(BancoBrasil, Ocorrencias)
{
    BB bb("1234");
    // The reference is taken once and the component's layout is switched afterwards, so the
    // methods have to read LayoutRemessa at each call and not keep a copy.
    const TZUDaBancoBrasil& l = bb.layout();
    using O = TZUDaTipoOcorrencia;
    struct Caso { TZUDaLayoutRemessa layout; O tipo; const char* cod; const char* descricao; };
    const Caso casos[] = {
        {TZUDaLayoutRemessa::c240, O::toRetornoRegistroConfirmado, "02", "02 – Entrada confirmada"},
        {TZUDaLayoutRemessa::c400, O::toRetornoRegistroConfirmado, "02", "02-Confirmação de Entrada de Título"},
        {TZUDaLayoutRemessa::c240, O::toRetornoRegistroRecusado, "03", "03 – Entrada Rejeitada"},
        {TZUDaLayoutRemessa::c400, O::toRetornoComandoRecusado, "03", "03-Comando recusado"},
        {TZUDaLayoutRemessa::c400, O::toRetornoInclusaoNegativacao, "85", "85 – Inclusão de Negativação"},
        {TZUDaLayoutRemessa::c240, O::toRetornoBaixaAutomatica, "09", "09 – Baixa"},
        {TZUDaLayoutRemessa::c400, O::toRetornoLiquidado, "06", "06-Liquidação Normal"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cod);
        bb.b.LayoutRemessa = c.layout;
        EXPECT_EQ(l.TipoOcorrenciaToCod(c.tipo), QString::fromLatin1(c.cod));
        EXPECT_EQ(l.TipoOcorrenciaToDescricao(c.tipo), QString::fromUtf8(c.descricao));
    }
    bb.b.LayoutRemessa = TZUDaLayoutRemessa::c400;
    EXPECT_EQ(l.CodOcorrenciaToTipo(23), O::toRetornoEncaminhadoACartorio);
    EXPECT_EQ(l.CodOcorrenciaToTipo(46), O::toRetornoChequePendenteCompensacao);
    // Unknown return codes become toRetornoOutrasOcorrencias, while unknown remittance codes,
    // tested below, become toRemessaRegistrar.
    EXPECT_EQ(l.CodOcorrenciaToTipo(99), O::toRetornoOutrasOcorrencias);
    bb.b.LayoutRemessa = TZUDaLayoutRemessa::c240;
    // Code 23 was a title sent to the notary's office in 400 columns; here it is the entry at the
    // office.
    EXPECT_EQ(l.CodOcorrenciaToTipo(23), O::toRetornoEntradaEmCartorio);
    EXPECT_EQ(l.CodOcorrenciaToTipo(3), O::toRetornoRegistroRecusado);
    EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(9), O::toRemessaProtestar);
    EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(99), O::toRemessaRegistrar);
}

TEST(BancoPenseBank, CamposECodigoDeBarras)
{
    // Two components with the same agreement and cedente, so differences in the results come from
    // the billing type alone. Pense Bank prints "000" in front, but its barcode has to be
    // identical.
    BB bb("4321");
    BB pense("4321", TZUDaTipoCobranca::cobPenseBankAPI);
    EXPECT_EQ(pense.b.Banco().Nome(), QStringLiteral("Pense Bank"));
    EXPECT_EQ(pense.b.Banco().Numero(), 1);
    EXPECT_EQ(pense.b.Banco().Digito(), 9);
    TZUDaTitulo a, p;
    BB::titulo(a, "17", "56");
    BB::titulo(p, "17", "56");
    const QString impresso = bb.layout().MontarCampoNossoNumero(a);
    EXPECT_EQ(impresso.size(), 13) << impresso.toStdString();  // 11 digits, "-", the digit
    EXPECT_EQ(pense.layout().MontarCampoNossoNumero(p), QStringLiteral("000") + impresso);
    EXPECT_EQ(pense.layout().MontarCodigoBarras(p), bb.layout().MontarCodigoBarras(a));
    EXPECT_EQ(pense.layout().MontarCampoCarteira(p), QStringLiteral("17"));

    // Changed only after the barcodes were compared: with a four-digit agreement the free field
    // contains agency and account, so doing it earlier would make them differ. The printed field
    // loses the blanks and leading zeros and leaves out both check digits.
    pense.b.Cedente().setAgencia(QStringLiteral(" 1234 "));
    pense.b.Cedente().setConta(QStringLiteral("00012345"));
    EXPECT_EQ(pense.layout().MontarCampoCodigoCedente(p), QStringLiteral("1234/12345"));
}

TEST(BancoBrasil, DescricaoDosMotivos)
{
    using O = TZUDaTipoOcorrencia;
    struct Caso { TZUDaLayoutRemessa layout; O tipo; int motivo; const char* texto; };
    const auto c240 = TZUDaLayoutRemessa::c240;
    const auto c400 = TZUDaLayoutRemessa::c400;
    // The same reason number is read through the occurrence: 15 under an automatic write-off is an
    // excluded title. Settlement reason 50 yields an empty text, whereas a changed due date with
    // reason 3 gets a general text built around its number. Dashes and spacing are compared
    // literally.
    const Caso casos[] = {
        {c240, O::toRetornoRegistroRecusado, 8, "08-Nosso numero invalido"},
        {c240, O::toRetornoRegistroRecusado, 104, "Pagador DDA"},
        {c240, O::toRetornoLiquidado, 1, "01-Por saldo"},
        {c240, O::toRetornoLiquidado, 99, "99-Liquidado por agendamento"},
        {c240, O::toRetornoLiquidado, 50, ""},
        {c240, O::toRetornoBaixaAutomatica, 15, "15-Título Excluído"},
        {c240, O::toRetornoRegistroConfirmado, 0, "00-Por meio magnético"},
        {c240, O::toRetornoExclusaoNegativacao, 15, "09-Exclusão negativação recusada - motivos diversos"},
        {c240, O::toRetornoExclusaoNegativacao, 9, ""},
        {c240, O::toRetornoInclusaoNegativacao, 1, "01-Negativação aceita no BB"},
        {c240, O::toRetornoDebitoTarifas, 20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
        {c240, O::toRetornoVencimentoAlterado, 3, "03 - Outros Motivos"},
        {c400, O::toRetornoComandoRecusado, 73, "73–Numero do controle do participante inválido"},
        {c400, O::toRetornoComandoRecusado, 99, "99-Outros motivos"},
        {c400, O::toRetornoTituloPagoEmCheque, 52, "52-Reembolso de título vendor ou descontado"},
        {c400, O::toRetornoDadosAlterados, 4, "04 - Outros Motivos"},
    };
    for (const auto& c : casos) {
        BB bb("1234567");
        bb.b.LayoutRemessa = c.layout;
        EXPECT_EQ(bb.layout().CodMotivoRejeicaoToDescricao(c.tipo, c.motivo), QString::fromUtf8(c.texto)) << c.motivo;
    }
}
