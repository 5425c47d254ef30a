// The customer's purchase credit on a real PostgreSQL: given, spent and taken back to the cent, by row.
#include "platform/db/Connection.h"
#include "registers/clientes/CreditoCompra.h"
#include "shell/testing/ConexaoTeste.h"

#include <gtest/gtest.h>

using namespace kiv::registers::clientes;
using kiv::platform::Decimal;

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to live in QString's own
// namespace. That is the global one unless Qt was built with a namespace, and these macros cover
// both.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Amounts are written as text with a decimal point, so 9.996 reaches the code exactly and not as a
// nearby double.
Decimal d(const char* s) { return Decimal::parse(QString::fromLatin1(s)); }

class CreditoCompraTest : public kiv::shell::testing::ConexaoTeste {
public:
    void SetUp() override
    {
        criaBanco(QStringLiteral("credito_compra"));
        // Customer 5 is the one under test; customer 6 is there to show that rows of others are
        // left alone.
        sql("insert into clientes (id_cliente, nome, ativo) values (5, 'MARIA', 'SIM'), (6, 'JOSE', 'SIM')");
    }
    // The customer's open rows as "valor:descricao", in order; spent ones as "usado:descricao".
    QString linhas(int cliente)
    {
        // The coalesce is needed because joining text with a null gives null, and string_agg skips
        // nulls: a row without a description would vanish from the result. Ordering by key keeps
        // the text comparable.
        return v(QStringLiteral("select string_agg(case when data_utilizacao is null then valor::text else 'usado' end"
                                " || ':' || coalesce(descricao, ''), ' | ' order by id_cliente_credito_compra)"
                                " from clientes_credito_compra where id_cliente = %1")
                     .arg(cliente));
    }
};

TEST_F(CreditoCompraTest, GastaAoCentavoMarcandoAsLinhasLidas)
{
    // Amounts are settled at the cent: 9.996 and 10.004 both use up a credit of 10.00, but 10.01
    // is refused. Spending 30.5 from 20 and 50 marks both rows as used and writes 70 - 30.5 =
    // 39.50 as a new row, so the second row is not reduced in place.
    struct Caso {
        const char* nome;
        const char* valores;   // the customer's open rows
        const char* gasto;
        bool cobre;
        const char* depois;
    } casos[] = {
        {"a fraction of a cent left over is no remainder row", "10", "9.996", true, "usado:A - uso"},
        {"a fraction of a cent over is covered", "10", "10.004", true, "usado:A - uso"},
        {"a cent over is refused, nothing written", "10", "10.01", false, "10.00:A"},
        {"every row spent, the remainder a row of its own", "20, 50", "30.5", true,
         "usado:A - uso | usado:A - uso | 39.50:sobra"},
        {"no credit", "", "0.01", false, ""},
    };
    for (const auto& c : casos) {
        // Clears both customers, so no row from the previous case adds to the credit available;
        // customer 6's row is written again below.
        sql("delete from clientes_credito_compra");
        // Skipping empty parts turns "" into no rows at all. Otherwise the no-credit case would
        // insert an empty value, which is not valid SQL.
        const QStringList valores = QString::fromLatin1(c.valores).split(QStringLiteral(", "), Qt::SkipEmptyParts);
        for (const QString& valor : valores)
            sql(QStringLiteral("insert into clientes_credito_compra (id_cliente, data, valor, descricao) values (5, current_date, %1, 'A')")
                    .arg(valor));
        sql("insert into clientes_credito_compra (id_cliente, data, valor, descricao) values (6, current_date, 7, 'OUTRO')");
        // The first text is appended to the description of a spent row, and the second becomes the
        // description of the remainder row.
        EXPECT_EQ(gasta(*conn, 5, d(c.gasto), {QStringLiteral(" - uso"), QStringLiteral("sobra"), {}}), c.cobre) << c.nome;
        EXPECT_EQ(linhas(5), QString::fromLatin1(c.depois)) << c.nome;
        EXPECT_EQ(linhas(6), QStringLiteral("7.00:OUTRO")) << c.nome << ": another customer's credit is untouched";
    }
}

TEST_F(CreditoCompraTest, CreditaEEstorna)
{
    // Half a cent rounds up: 33.335 is stored and returned as 33.34.
    const Credito a = credita(*conn, 5, d("33.335"), QStringLiteral("CRÉDITO GERADO NO CAIXA"));
    EXPECT_EQ(a.valor, d("33.34"));
    EXPECT_EQ(v(QStringLiteral("select data = current_date from clientes_credito_compra where id_cliente_credito_compra = %1").arg(a.id)),
              QStringLiteral("true"));
    // A surplus goes into the first open row, which takes the new date and text.
    const Credito b = credita(*conn, 5, d("1.5"), QStringLiteral("SALDO"), QDate(2026, 3, 4), Lancamento::SomaNaPrimeira);
    // The same key shows that the existing row was raised to 33.34 + 1.50 = 34.84 and no second
    // one was written.
    EXPECT_EQ(b.id, a.id);
    EXPECT_EQ(b.valor, d("34.84"));
    EXPECT_EQ(creditoDisponivel(*conn, 5), d("34.84"));
    EXPECT_EQ(credita(*conn, 6, d("2"), QStringLiteral("SALDO"), {}, Lancamento::SomaNaPrimeira).valor, d("2.00"))
        << "with no open row the surplus is a row of its own";

    // Without the summing mode the credit gets its own row even though one is open, so this row
    // can be marked as spent while the first can still be taken back.
    const Credito c = credita(*conn, 5, d("10"), QStringLiteral("DEVOLUCAO"));
    sql(QStringLiteral("update clientes_credito_compra set data_utilizacao = current_date where id_cliente_credito_compra = %1").arg(c.id));
    EXPECT_FALSE(estorna(*conn, c.id)) << "a spent credit stays";
    EXPECT_TRUE(estorna(*conn, a.id));
    EXPECT_TRUE(estorna(*conn, a.id)) << "a row already gone counts as taken back";
    EXPECT_EQ(linhas(5), QStringLiteral("usado:DEVOLUCAO"));
}

} // namespace
