// The column layouts of the main program's grids (table `telas`) as the company settings edit them: the
// grids and the query each is filled by, whose fields are the columns offered, and the layout changes,
// each stored at once.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <span>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::conf_tool {

struct FonteTela {
    QStringView tabela;   // the grid's name in `telas`
    const char* sql;      // the query the main program fills it with; "where 1=0" yields no rows
};

[[nodiscard]] std::span<const FonteTela> fontesTelas();
[[nodiscard]] const FonteTela* fonteTela(QStringView tabela);

struct LinhaTela {
    int id = 0;
    QString campo;
    QString campo_exibicao;
    int posicao = 0;
    int largura = 0;
    QString mascara;
    QString ok;
};

// The field names of the grid's query, in order (the query runs; the database's error if it refuses it).
[[nodiscard]] QStringList camposFonte(platform::db::Connection& conn, QStringView tabela);
// The grid's layout rows by position.
[[nodiscard]] QList<LinhaTela> linhasTela(platform::db::Connection& conn, QStringView tabela);

// A row per field, titled by its name, shown, numbered after the rows already there.
void adicionaCampos(platform::db::Connection& conn, QStringView tabela, const QStringList& campos);
void removeLinha(platform::db::Connection& conn, int id);
void removeTodas(platform::db::Connection& conn, QStringView tabela);
// The row and the one before (after) it trade places by one position each.
void sobe(platform::db::Connection& conn, QStringView tabela, int id);
void desce(platform::db::Connection& conn, QStringView tabela, int id);
void gravaLinha(platform::db::Connection& conn, int id, const QString& exibicao, const QString& mascara, int largura);
// The grid's rows deleted, then its default layout ("CLIENTES" has one; the others none).
void layoutPadrao(platform::db::Connection& conn, QStringView tabela);

} // namespace kiv::conf_tool
