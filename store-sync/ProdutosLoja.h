// The products the store's own synchronisation program sends: the list with their store marks, the mark
// "not yet sent", and the log that program writes.
#pragma once

#include "platform/db/SqlParams.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::store_sync {

struct FiltroProdutosLoja {
    QString site = QStringLiteral("SIM");           // "SIM", "NAO", "TODOS"
    int grupo1 = 0;                                  // > 0: this group
    int grupo2 = 0;
    bool ofertas = false;
    QString localEstoque = QStringLiteral("TODOS");  // "TODOS", "LOJA", "DEPOSITO", "OUTROS"
    QString codigoProduto;                           // part of the code, typed characters taken literally
    int codigoMarca = -1;                            // >= 0: this brand
    bool ignorarAtualizadosHoje = false;
    bool somenteNaoAtualizados = true;
};

struct ConsultaLoja {
    QString sql;
    platform::db::Params params;
};

// The product list: one row per product and brand. A site or stock place outside its list throws
// std::invalid_argument.
[[nodiscard]] ConsultaLoja consultaProdutosLoja(const FiltroProdutosLoja& filtro, const QDate& hoje);

// A stock row of the list.
struct LinhaLoja {
    int idProduto = 0;
    int codigoMarca = 0;
};

// Marks the rows as not yet sent, all in one transaction (or savepoint): none are marked when one fails.
void marcaNaoEnviados(platform::db::Connection& conn, const QList<LinhaLoja>& linhas);

// The log: `tipo` "RESUMO" gives the summary per day, kind and status; any other kind the history of the
// record `id` of that kind, newest first.
[[nodiscard]] ConsultaLoja consultaLogSincronizacao(const QString& tipo, const QString& id);

} // namespace kiv::store_sync
