/*
 * Exercises the assembly of a bank slip's barcode: due-date factor, ten-digit value field, general
 * check digit and the typeable line. Tables of cases run through the shared TZUDaBancoClass code,
 * with two small subclasses standing in for a bank: one supplies a fixed free field, the other
 * opens up the value step. The typeable line is derived from the finished barcode, so
 * MontarCodigoBarras has to run before MontarLinhaDigitavel.
 */
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBancoClass.h"
#include "finance/boleto/TZUDaTitulo.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;

namespace {

// A layout whose free field is given by the test, as a bank would compute it.
class BancoDeTeste : public TZUDaBancoClass {
public:
    // Numero is inherited, so it is assigned in the body; an initializer list takes just the
    // class's own members and its bases.
    BancoDeTeste(int numero, QString campoLivre) : m_campoLivre(std::move(campoLivre)) { Numero = numero; }
    QString DefineCampoLivreCodigoBarras(const TZUDaTitulo&) const override { return m_campoLivre; }

private:
    QString m_campoLivre;
};

struct TZUDaBancoClassAcesso : TZUDaBancoClass {
    // Republishes the inherited static step as public, so the value field can be checked without
    // building a whole barcode.
    static QString valor(const TZUDaTitulo& t) { return valorCodigoBarras(t); }
};

} // namespace

TEST(FatorVencimento, DatasDaTabela)
{
    struct Caso { QDate data; const char* fator; };
    // The factor counts days from 1997-10-07, so 2000-07-03 is day 1000 and the day before it is
    // padded to 0999. Four digits run out at 9999 on 2025-02-21, and the next day restarts at
    // 1000, not 0000. 2025-03-10 is 16 days after the restart, hence 1016. A null date gives 0000.
    const Caso casos[] = {
        {QDate(2000, 7, 3), "1000"},
        {QDate(2000, 7, 2), "0999"},
        {QDate(2025, 2, 21), "9999"},
        {QDate(2025, 2, 22), "1000"},
        {QDate(2025, 2, 23), "1001"},
        {QDate(2025, 3, 10), "1016"},
        {QDate(1997, 10, 7), "0000"},
        {QDate(), "0000"},
    };
    const TZUDaBancoClass banco;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(banco.CalcularFatorVencimento(c.data), QString::fromLatin1(c.fator));
    }
}

TEST(FatorVencimento, ConversaoInversaPedeOCiclo)
{
    struct Caso { int fator; int ciclo; QDate data; };
    // A factor alone is ambiguous after the restart: 1000 is 2000-07-03 in cycle 0 and 2025-02-22
    // in cycle 1, so the caller must name the cycle. Zero, a five-digit factor and a negative
    // cycle give a null date.
    const Caso casos[] = {
        {1000, 0, QDate(2000, 7, 3)},
        {9999, 0, QDate(2025, 2, 21)},
        {1000, 1, QDate(2025, 2, 22)},
        {1016, 1, QDate(2025, 3, 10)},
        {0, 1, QDate()},      // "no due date"
        {10000, 0, QDate()},  // not a factor
        {1000, -1, QDate()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fator);
        EXPECT_EQ(DataDoFatorVencimento(c.fator, c.ciclo), c.data);
    }
}

TEST(CodigoBarras, CodigoELinhaDigitavel)
{
    struct Caso {
        int banco; QDate vencimento; const char* valor; const char* campoLivre;
        const char* codigo; const char* linha;
    };
    // The 44 digits are bank (3), currency 9, check digit, factor (4), cents (10) and free field
    // (25). In the second case 2, 3, 7 and 9 carry weights 4, 3, 2 and 9, which sum to 112; 112
    // mod 11 is 2, so the digit is 11 - 2 = 9.
    const Caso casos[] = {
        {1, QDate(2025, 2, 22), "987.65", "0000005678904000000004242",
         "00191100000000987650000005678904000000004242",
         "00190.00009 05678.904003 00000.042424 1 10000000098765"},
        {237, QDate(), "0", "0000000000000000000000000",
         "23799000000000000000000000000000000000000000",
         "23790.00009 00000.000000 00000.000000 9 00000000000000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        BancoDeTeste banco(c.banco, QString::fromLatin1(c.campoLivre));
        TZUDaTitulo titulo;
        titulo.setVencimento(c.vencimento);
        titulo.setValorDocumento(kiv::platform::Decimal::parse(QString::fromLatin1(c.valor)));
        const QString codigo = banco.MontarCodigoBarras(titulo);
        EXPECT_EQ(codigo, QString::fromLatin1(c.codigo));
        EXPECT_EQ(banco.MontarLinhaDigitavel(codigo, titulo), QString::fromLatin1(c.linha));
    }
}

// Remainders 0 and 1 have no digit of their own and give 1; others give 11 - r.
TEST(CodigoBarras, DigitoGeral)
{
    const TZUDaBancoClass banco;
    // Barcode of the BB figure without its digit: weighted sum leaves 0 or 1 -> "1".
    EXPECT_EQ(banco.CalcularDigitoCodigoBarras(
                  QStringLiteral("0019100000000987650000005678904000000004242")), QStringLiteral("1"));
    // All zeros but a final 1 (weight 2): 2 mod 11 = 2 -> 9.
    EXPECT_EQ(banco.CalcularDigitoCodigoBarras(QString(42, QLatin1Char('0')) + QLatin1Char('1')),
              QStringLiteral("9"));
    // Final 5 (weight 2): 10 mod 11 -> 1.
    EXPECT_EQ(banco.CalcularDigitoCodigoBarras(QString(42, QLatin1Char('0')) + QLatin1Char('5')),
              QStringLiteral("1"));
    // Final 6 (weight 2): 12 mod 11 = 1 -> 1.
    EXPECT_EQ(banco.CalcularDigitoCodigoBarras(QString(42, QLatin1Char('0')) + QLatin1Char('6')),
              QStringLiteral("1"));
}

// Every layout puts the value through the same field: ten digits of cents, never cut.
TEST(CodigoBarras, ValorQueNaoCabeNosDezDigitosERecusadoComOTitulo)
{
    struct Caso {
        const char* valor;
        const char* campo;  // empty: refused
    };
    // Rounding comes before the width check. 99999999.995 is a tie that goes to the even cent,
    // 100000000.00, which needs eleven digits, so it is refused while 99999999.994 still fits.
    const Caso casos[] = {
        {"0.01", "0000000001"},
        {"99999999.99", "9999999999"},
        {"99999999.994", "9999999999"},  // to the cent, ties to the even one
        {"99999999.995", ""},
        {"100000000.00", ""},
        {"123456789012.34", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        TZUDaTitulo t;
        t.NumeroDocumento = QStringLiteral("NF-77");
        t.NossoNumero = QStringLiteral("00000017");
        t.setValorDocumento(kiv::platform::Decimal::parse(QString::fromLatin1(c.valor)));
        t.setVencimento(QDate(2025, 3, 10));
        if (*c.campo) {
            EXPECT_EQ(TZUDaBancoClassAcesso::valor(t), QString::fromLatin1(c.campo));
            continue;
        }
        try {
            (void)TZUDaBancoClassAcesso::valor(t);
            // Reached when nothing was thrown; without it a value that was accepted would pass
            // unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const EZUDaBoleto& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("documento NF-77, nosso número 00000017"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("dez dígitos do código de barras"))) << e.message().toStdString();
        }
        // The whole barcode is refused with it.
        const BancoDeTeste banco(341, QString(25, QLatin1Char('1')));
        EXPECT_THROW((void)banco.MontarCodigoBarras(t), EZUDaBoleto);
    }
}
