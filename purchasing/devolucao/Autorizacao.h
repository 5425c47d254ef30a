// The refund authorisation of a goods return (imprime_autorizacao).
#pragma once

#include "platform/db/Query.h"
#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"

#include <QDateTime>
#include <memory>

namespace kiv::purchasing::devolucao {

struct Autorizacao {
    std::unique_ptr<platform::db::Query> cabecalho, itens;
    std::unique_ptr<platform::report::DatasetDataSource> fonteCabecalho, fonteItens;
    platform::report::Report report;
};

// Template "autorizacao.fr3" of "relatorios/personalizados", else of "relatorios/atendimento".
[[nodiscard]] Autorizacao montaAutorizacao(platform::db::Connection& conn, const QString& pastaPrograma, int numPedido,
                                           int sequencia, const QDateTime& agora);

} // namespace kiv::purchasing::devolucao
