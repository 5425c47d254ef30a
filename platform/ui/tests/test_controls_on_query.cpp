// Data-aware controls over queries of a real server, where a char(n) column's text comes padded with blanks.
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/testing/PgTestServer.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace kiv::platform::ui;
using kiv::platform::db::Connection;
using kiv::platform::db::Query;

namespace {

std::unique_ptr<Connection> conecta()
{
    auto& server = kiv::testing::PgTestServer::instance();
    static const QString banco = server.createDatabase(QStringLiteral("controles"));
    auto c = std::make_unique<Connection>();
    c->setServer(server.host());
    c->setPort(server.port());
    c->setUsername(server.user());
    c->setDatabase(banco);
    c->connect();
    return c;
}

// The grid, an editor, a combo box and a look-up show a fixed-width text as typed (padded, empty, all
// blanks, null), the look-up's keys are the codes as typed, and a choice is stored and read back as one.
TEST(FixedWidthColumns, EveryControlShowsTheTextAsTyped)
{
    auto conn = conecta();
    conn->execSql(QStringLiteral(
        "drop table if exists produtos, csts; "
        "create table csts (codigo char(4) primary key, descricao char(20)); "
        "insert into csts values ('00', 'CST 00'), ('102', 'CST 102'), ('500', 'CST 500'); "
        "create table produtos (id int primary key, nome char(10), cst char(4), st char(7)); "
        "insert into produtos values (1, 'HONDA', '102', 'NAO'), (2, '', '00', 'SIMPLES'), (3, '   ', null, null),"
        " (4, null, null, null)"));
    struct Caso {
        const char* nome;
        const char* cst;
        const char* st;
    };
    const Caso casos[] = {
        {"HONDA", "CST 102", "NAO"},
        {"", "CST 00", "SIMPLES"},
        {"", "", ""},
        {"", "", ""},
    };

    Query csts(*conn, QStringLiteral("select * from csts order by codigo"));
    csts.open();
    Query produtos(*conn, QStringLiteral("select * from produtos order by id"));
    produtos.open();
    DataSource dsCsts;
    dsCsts.setDataset(&csts);
    DataSource dsProdutos;
    dsProdutos.setDataset(&produtos);

    DbGrid grade;
    grade.setDataSource(&dsProdutos);
    grade.setColumns({{QStringLiteral("nome"), {}, 100, true}});
    DbEdit nome;
    nome.setDataSource(&dsProdutos);
    nome.setDataField(QStringLiteral("nome"));
    DbLookupComboBox cst;
    cst.setListSource(&dsCsts);
    cst.setKeyField(QStringLiteral("codigo"));
    cst.setListField(QStringLiteral("descricao"));
    cst.setDataSource(&dsProdutos);
    cst.setDataField(QStringLiteral("cst"));
    DbComboBox st;
    st.addItems({QStringLiteral("SIMPLES"), QStringLiteral("NORMAL"), QStringLiteral("NAO")});
    st.setDataSource(&dsProdutos);
    st.setDataField(QStringLiteral("st"));

    ASSERT_EQ(grade.model()->rowCount(), 4);
    ASSERT_EQ(cst.count(), 3);
    EXPECT_EQ(cst.itemText(1), QStringLiteral("CST 102"));
    for (int i = 0; i < cst.count(); ++i)
        EXPECT_EQ(cst.itemData(i).toString(), QStringList({"00", "102", "500"}).at(i));
    produtos.first();
    for (int row = 0; row < 4; ++row, produtos.next()) {
        const Caso& c = casos[row];
        SCOPED_TRACE(row + 1);
        for (int r = 0; r < 4; ++r) {   // every row of the grid, the current one read through its field
            EXPECT_EQ(grade.model()->index(r, 0).data(Qt::DisplayRole).toString(), QString::fromLatin1(casos[r].nome));
            EXPECT_EQ(grade.model()->index(r, 0).data(Qt::EditRole).toString(), QString::fromLatin1(casos[r].nome));
        }
        EXPECT_EQ(nome.text(), QString::fromLatin1(c.nome));
        EXPECT_EQ(cst.currentText(), QString::fromLatin1(c.cst));
        EXPECT_EQ(st.currentText(), QString::fromLatin1(c.st));
    }

    // Picked on the row without one, the code is stored (padded by the column) and read back as picked.
    produtos.last();
    QTest::keyClick(&cst, Qt::Key_Down);
    EXPECT_EQ(produtos.fieldByName(QStringLiteral("cst")).asString(), QStringLiteral("00"));
    produtos.post();
    EXPECT_EQ(conn->selectValue(QStringLiteral("select cst from produtos where id = 4")).toString(), QStringLiteral("00  "));
    EXPECT_EQ(produtos.fieldByName(QStringLiteral("cst")).asString(), QStringLiteral("00"));
    EXPECT_EQ(cst.currentText(), QStringLiteral("CST 00"));
}

} // namespace
