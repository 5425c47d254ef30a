// The look-ups' local search over rows already loaded.
#include "platform/db/MemDataset.h"
#include "registers/consultas/PesquisaLocal.h"

#include <gtest/gtest.h>

using namespace kiv::registers::consultas;

namespace {

TEST(PesquisaLocal, MatchesLiterallyAndSkipsNulls)
{
    // Three rows with a value and one null; each value holds a different character that a pattern
    // or a quoted string would treat specially.
    kiv::platform::db::MemDataset ds;
    ds.addField(QStringLiteral("nome"), kiv::platform::db::FieldType::String, 20);
    ds.createDataset();
    for (const QVariant& v : {QVariant(QStringLiteral("O'BRIEN")), QVariant(QStringLiteral("50% OFF")), QVariant(),
                              QVariant(QStringLiteral("A_B"))}) {
        ds.append();
        ds.fieldByName(QStringLiteral("nome")).setValue(v);
        ds.post();
    }
    // The count after each call is that of the rows the filter leaves visible, so the same dataset
    // serves every search.
    const auto mostra = [&](const QString& texto) {
        filtraLocal(ds, {{{QStringLiteral("nome")}}}, texto);
        return ds.recordCount();
    };
    EXPECT_EQ(mostra(QStringLiteral("'")), 1);
    EXPECT_EQ(mostra(QStringLiteral("%")), 1);
    EXPECT_EQ(mostra(QStringLiteral("_")), 1);
    // Empty text still drops the null row: 3 of 4 remain.
    EXPECT_EQ(mostra(QString()), 3);
    EXPECT_THROW(filtraLocal(ds, {{{QStringLiteral("nao_existe")}}}, QStringLiteral("X")), std::exception);
    semFiltro(ds);
    // Removing the filter brings the null row back, which shows that filtering hid rows and
    // deleted none.
    EXPECT_EQ(ds.recordCount(), 4);
}

} // namespace
