/*
 * Checks the Banrisul rules that need no file: the double check digit, the beneficiary field, the
 * barcode and the occurrence tables. A small fixture selects the bank, fills the beneficiary and
 * keeps one title outside the component's list, which the tests pass to the layout by hand.
 * Results that depend on the layout version, on who issues the slip or on the remittance layout
 * are checked under both settings.
 */
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBanrisul.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;

namespace {

struct Banrisul {
    TZUDaBoleto b;
    TZUDaTitulo t;
    Banrisul()
    {
        // The bank is selected first because layout() returns the object made for it.
        b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobBanrisul);
        b.Cedente().setAgencia(QStringLiteral("0100"));
        b.Cedente().CodigoCedente = QStringLiteral("876543210");
        t.NossoNumero = QStringLiteral("00000001");
        t.setVencimento(QDate(2025, 3, 10));
        t.setValorDocumento(Decimal(150));
    }
    // The cast to a reference throws if another bank is selected, so a wrong setup fails at once
    // instead of giving a null pointer.
    TZUDaBanrisul& layout() { return dynamic_cast<TZUDaBanrisul&>(b.Banco().BancoClass()); }
};

} // namespace

TEST(Banrisul, DigitoDuploDaChave)
{
    Banrisul r;
    struct Caso { const char* chave; const char* digitos; };
    // For 00000001 the modulo 10 digit is 8; 8 x 2 + 1 x 3 = 19 leaves 8, so the second digit is
    // 3. For 00000016 the first digit 6 leaves remainder 1, so it becomes 7; the new sum 36 leaves
    // 3, which gives 8. In the last case a 9 wraps to 0.
    const Caso casos[] = {{"00000001", "83"}, {"00000016", "78"}, {"00000265", "06"}};
    for (const auto& c : casos)
        EXPECT_EQ(r.layout().CalculaDigitosChaveASBACE(QString::fromLatin1(c.chave)), QString::fromLatin1(c.digitos)) << c.chave;
    EXPECT_THROW((void)r.layout().CalculaDigitosChaveASBACE(QStringLiteral("12A4")), EZUDaBoleto);
    EXPECT_EQ(r.layout().MontarCampoNossoNumero(r.t), QStringLiteral("00000001.83"));
    EXPECT_EQ(r.b.Banco().Numero(), 41);
    // Both lines are a single list entry joined by CR LF, not two entries.
    EXPECT_EQ(r.b.Banco().OrientacoesBanco(),
              QStringList{QStringLiteral("SAC       BANRISUL - 0800 646 1515\r\nOUVIDORIA BANRISUL - 0800 644 2200")});
    // The agency digit is not required.
    r.b.Cedente().Nome = QStringLiteral("Loja");
    r.b.Cedente().setConta(QStringLiteral("1"));
    r.b.Cedente().ContaDigito = QStringLiteral("1");
    EXPECT_NO_THROW(r.b.ChecarDadosObrigatorios());
}

TEST(Banrisul, CampoDoBeneficiarioECodigoDeBarras)
{
    Banrisul r;
    // The nine-digit code is shown as seven digits, a hyphen and the last two. The agency digit
    // appears only when it is filled in.
    EXPECT_EQ(r.layout().MontarCampoCodigoCedente(r.t), QStringLiteral("0100/8765432-10"));
    r.b.Cedente().AgenciaDigito = QStringLiteral("7");
    EXPECT_EQ(r.layout().MontarCampoCodigoCedente(r.t), QStringLiteral("0100-7/8765432-10"));
    Banrisul novo;
    // From layout version 103 the code already contains the agency, and it is shown as it stands.
    novo.b.Banco().setLayoutVersaoArquivo(103);
    novo.b.Cedente().CodigoCedente = QStringLiteral("0100876543210");
    EXPECT_EQ(novo.layout().MontarCampoCodigoCedente(novo.t), QStringLiteral("0100876543210"));

    for (auto respon : {TZUDaResponEmissao::tbCliEmite, TZUDaResponEmissao::tbBancoEmite}) {
        Banrisul b;
        b.b.Cedente().ResponEmissao = respon;
        const QString codigo = b.layout().MontarCodigoBarras(b.t);
        ASSERT_EQ(codigo.size(), 44);
        // Takes out the general check digit, the fifth character. The offsets below count in the
        // remaining 43 digits, so those after the fourth are one less than in the full barcode.
        const QString semDigito = codigo.left(4) + codigo.mid(5);
        EXPECT_EQ(semDigito.left(4), QStringLiteral("0419"));
        EXPECT_EQ(semDigito.mid(18, 2), respon == TZUDaResponEmissao::tbCliEmite ? QStringLiteral("21") : QStringLiteral("11"));
        EXPECT_EQ(semDigito.mid(20, 4), QStringLiteral("0100"));
        EXPECT_EQ(semDigito.mid(24, 7), QStringLiteral("8765432"));
        EXPECT_EQ(semDigito.mid(31, 8), QStringLiteral("00000001"));
        EXPECT_EQ(semDigito.mid(39, 2), QStringLiteral("40"));
        // The two closing digits cover the 23 digits before them, from offset 18 on, using the
        // same calculation as the first test.
        EXPECT_EQ(semDigito.mid(41, 2), b.layout().CalculaDigitosChaveASBACE(semDigito.mid(18, 23)));
    }
}

// The tables follow LayoutRemessa at the moment of the call, so one layout object answers
// differently after the assignment. Code 16 is a general occurrence in 240 columns but changed
// data in 400.
TEST(Banrisul, Ocorrencias)
{
    Banrisul r;
    const TZUDaBanrisul& l = r.layout();
    using O = TZUDaTipoOcorrencia;
    r.b.LayoutRemessa = TZUDaLayoutRemessa::c240;
    EXPECT_EQ(l.CodOcorrenciaToTipo(7), O::toRetornoLiquidadoParcialmente);
    EXPECT_EQ(l.CodOcorrenciaToTipo(16), O::toRetornoOutrasOcorrencias);
    EXPECT_EQ(l.CodOcorrenciaToTipo(999), O::toRetornoEmTransito);
    // The separator in this 240 text is a long dash, while the 400 text below has a plain hyphen;
    // the comparison is exact.
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoLiquidadoParcialmente), QStringLiteral("02–Entrada Confirmada"));
    r.b.LayoutRemessa = TZUDaLayoutRemessa::c400;
    EXPECT_EQ(l.CodOcorrenciaToTipo(7), O::toRetornoLiquidadoParcialmente);
    EXPECT_EQ(l.CodOcorrenciaToTipo(16), O::toRetornoDadosAlterados);
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(O::toRetornoLiquidadoParcialmente), QStringLiteral("07-Liquidação Parcial"));
    EXPECT_EQ(l.TipoOcorrenciaToCod(O::toRetornoBaixadoInstAgencia), QStringLiteral("10"));
    EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(16), O::toRemessaAlterarNumeroDiasProtesto);
}
