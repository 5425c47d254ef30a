// The outgoing-invoice row of a return to a supplier (the goods go back under a warranty record).
#pragma once

#include <QDate>
#include <QString>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::invoicing {

struct NotaDevolucaoFornecedor {
    int idGarantia = 0;
    int idUsuario = 0;
    QDate emissao;
    QString finalidade;   // finnfe
    QString natop;
    int idModalidade = 0;
    int idCondicao = 0;
    QString infCpl;
};

// The return's invoice made, or its last one made again, with one line per item of the warranty record in
// its order; in the caller's transaction. Its id.
[[nodiscard]] int gravaNotaDevolucaoFornecedor(platform::db::Connection& conn, const NotaDevolucaoFornecedor& n);

} // namespace kiv::invoicing
