// What a user types as a number and the bounds of each kind of value, as tables.
#include "shell/Valores.h"

#include <gtest/gtest.h>

using namespace kiv::shell;
using kiv::platform::Decimal;

namespace {

// The expected values are parsed with a point as the decimal mark, apart from the format leNumero
// reads, so "1234.56" in a table is the number that a user types as "1.234,56".
Decimal d(const char* t) { return Decimal::parse(QString::fromLatin1(t), QLatin1Char('.')); }

// Each row sends a text and a sign flag through leNumero. An accepted row compares the number
// read, and a refused one looks for a fragment of the reason.
TEST(LeNumero, TheShopsFormat)
{
    // valor picks the branch: with a number the reading must succeed, with nullptr it must fail. A
    // refused row needs its motivo, because a null one becomes an empty string, which is contained
    // in whatever reason comes back.
    struct Caso {
        const char* texto;
        // Whether a leading minus may be read. The text "-5" gives -5 with true and is refused as
        // "negativo" with false.
        bool sinal;
        const char* valor;    // nullptr: refused
        const char* motivo;   // part of the reason when refused
    } casos[] = {
        {"1.234,56", false, "1234.56", nullptr},
        {"  12,5 ", false, "12.5", nullptr},
        {"1.234.567", false, "1234567", nullptr},
        {"1.234", false, "1234", nullptr},          // groups of three: thousands
        {"10.50", false, "10.50", nullptr},         // the invoice grid's "10.50": ten and a half, not 1.050,00
        {"1.5", false, "1.5", nullptr},
        {"0.500", false, "0.5", nullptr},           // a leading zero never groups thousands
        {",75", false, "0.75", nullptr},
        {"12,", false, "12", nullptr},
        {"-5", true, "-5", nullptr},
        {"- 1.234,5", true, "-1234.5", nullptr},
        {"-5", false, nullptr, "negativo"},         // dropped silently before; now told
        {"+5", false, nullptr, "sinal"},
        {"1e3", false, nullptr, "não é um número"},  // read as 1000,00 before
        {"1E3", true, nullptr, "não é um número"},
        {"abc", false, nullptr, "não é um número"},
        {"R$ 10,00", false, nullptr, "não é um número"},
        {"1,2,3", false, nullptr, "não é um número"},
        {"12.34,5", false, nullptr, "não é um número"},  // a broken thousands group before the comma
        {"1.2.3", false, nullptr, "não é um número"},
        {"10.", false, nullptr, "não é um número"},
        {"", false, nullptr, "Informe"},
        {"-", true, nullptr, "não é um número"},
        {"99999999999999999999999999999", false, nullptr, "28 dígitos"},
    };
    for (const Caso& c : casos) {
        // The typed text is added to a failure's output, as the loop alone would not tell which
        // row broke.
        SCOPED_TRACE(c.texto);
        const LeituraNumero l = leNumero(QString::fromUtf8(c.texto), c.sinal);
        if (c.valor) {
            // ASSERT ends the test here, before the next line would dereference a value that is
            // not there. The rows after it do not run then.
            ASSERT_TRUE(l.ok()) << l.motivo.toStdString();
            EXPECT_EQ(*l.valor, d(c.valor));
        } else {
            EXPECT_FALSE(l.ok());
            // Only a fragment has to match, so the rest of the sentence can be reworded without
            // touching the table.
            EXPECT_TRUE(l.motivo.contains(QString::fromUtf8(c.motivo))) << l.motivo.toStdString();
        }
    }
}

TEST(ChecaValor, EachKindItsBounds)
{
    // nome identifies the row in a failure, since the same value recurs under several kinds: "0"
    // is refused as Quantidade and holds as QuantidadeContada.
    struct Caso {
        const char* nome;
        TipoValor tipo;
        const char* valor;
        // Set only for the kinds measured against another amount, DescontoValor and Vale. The
        // limit itself is still allowed: 65 against 65 holds, 1000 against 65 does not.
        std::optional<Decimal> limite;
        const char* mensagem;   // nullptr: holds
    } casos[] = {
        {"quantity", TipoValor::Quantidade, "3", {}, nullptr},
        {"negative quantity at the PDV", TipoValor::Quantidade, "-3", {}, "O campo X não pode ser negativo."},
        {"zero quantity", TipoValor::Quantidade, "0", {}, "O campo X precisa ser maior que zero."},
        {"quantity with five places", TipoValor::Quantidade, "1.00005", {}, "O campo X aceita no máximo 4 casas decimais."},
        {"quantity beyond its column", TipoValor::Quantidade, "123456789012", {},
         "O campo X aceita no máximo 11 dígitos antes da vírgula."},
        {"a return's negative quantity", TipoValor::QuantidadeDevolucao, "-2", {}, nullptr},
        {"a return of nothing", TipoValor::QuantidadeDevolucao, "0", {}, "O campo X não pode ser zero."},
        {"a count of zero", TipoValor::QuantidadeContada, "0", {}, nullptr},
        {"a counted -50", TipoValor::QuantidadeContada, "-50", {}, "O campo X não pode ser negativo."},
        {"free item", TipoValor::PrecoUnitario, "0", {}, nullptr},
        {"negative price", TipoValor::PrecoUnitario, "-0.01", {}, "O campo X não pode ser negativo."},
        {"title of zero", TipoValor::ValorTitulo, "0", {}, "O campo X precisa ser maior que zero."},
        {"amount with three places", TipoValor::Valor, "10.555", {}, "O campo X aceita no máximo 2 casas decimais."},
        {"amount of thirteen digits", TipoValor::Valor, "9999999999999.99", {}, nullptr},
        {"amount of fourteen digits", TipoValor::Valor, "99999999999999", {},
         "O campo X aceita no máximo 13 dígitos antes da vírgula."},
        {"discount of 100 %", TipoValor::DescontoPercentual, "100", {}, nullptr},
        {"discount over 100 %", TipoValor::DescontoPercentual, "100.01", {}, "O campo X não pode passar de 100%."},
        {"negative discount: a surcharge", TipoValor::DescontoPercentual, "-5", {}, "O campo X não pode ser negativo."},
        {"discount of 1000 on a sale of 65,00", TipoValor::DescontoValor, "1000", d("65"),
         "O campo X não pode passar de 65,00."},
        {"discount of the whole sale", TipoValor::DescontoValor, "65", d("65"), nullptr},
        {"a 5,00 voucher paying a 65,00 line", TipoValor::Vale, "65", d("5"),
         "O campo X não pode passar do valor do vale (5,00)."},
        {"a voucher paying its value", TipoValor::Vale, "5.00", d("5"), nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The result is the message to show, and no value means that the amount holds. The field
        // name X is expected back inside the message.
        const auto m = checaValor(c.tipo, QStringLiteral("X"), d(c.valor), c.limite);
        if (c.mensagem)
            EXPECT_EQ(m.value_or(QStringLiteral("<aceito>")), QString::fromUtf8(c.mensagem));
        else
            EXPECT_FALSE(m.has_value()) << m->toStdString();
    }
    // A column's own precision replaces the kind's.
    EXPECT_FALSE(checaValor(TipoValor::Valor, QStringLiteral("X"), d("1.123456"), std::nullopt, Precisao{9, 6}));
    // Precisao{9, 6} allows nine digits before the comma and six places. The ten digits here are
    // refused although Valor alone takes thirteen, and 1.123456 above holds although Valor alone
    // takes two places.
    EXPECT_EQ(checaValor(TipoValor::Valor, QStringLiteral("X"), d("1234567890"), std::nullopt, Precisao{9, 6}),
              QStringLiteral("O campo X aceita no máximo 9 dígitos antes da vírgula."));
}

// leValor joins the two steps tested above: "1e3" fails at the reading, "0" at the bounds, and
// both come back as one sentence that names the field.
TEST(LeValor, ReadAndCheckedNamingTheField)
{
    // A row fills either valor or mensagem, and valor decides which one is checked.
    struct Caso {
        const char* texto;
        TipoValor tipo;
        const char* valor;
        const char* mensagem;
    } casos[] = {
        {"2,5", TipoValor::Quantidade, "2.5", nullptr},
        {"-3", TipoValor::Quantidade, nullptr, "O campo Quantidade não pode ser negativo."},
        {"0", TipoValor::Quantidade, nullptr, "O campo Quantidade precisa ser maior que zero."},
        {"1e3", TipoValor::Quantidade, nullptr,
         "O campo Quantidade: \"1e3\" não é um número: use algarismos, a vírgula para os decimais e o ponto para os milhares."},
        {"", TipoValor::Quantidade, nullptr, "O campo Quantidade é obrigatório."},
        {"-2", TipoValor::QuantidadeDevolucao, "-2", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // No sign flag is passed, so the kind alone settles the minus: "-3" is refused for
        // Quantidade and "-2" is read for QuantidadeDevolucao.
        const ValorLido v = leValor(c.tipo, QStringLiteral("Quantidade"), QString::fromUtf8(c.texto));
        if (c.valor) {
            ASSERT_TRUE(v.ok()) << v.mensagem.toStdString();
            EXPECT_EQ(*v.valor, d(c.valor));
        } else {
            EXPECT_FALSE(v.ok());
            // The whole sentence is compared, unlike the fragments of LeNumero, so a change of
            // wording has to be made here too.
            EXPECT_EQ(v.mensagem, QString::fromUtf8(c.mensagem));
        }
    }
}

} // namespace
