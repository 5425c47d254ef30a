// Regrouping of open receivable titles of one customer into new instalments.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include <memory>

namespace kiv::platform::db {
class Connection;
}
namespace kiv::platform::report {
class MemoryDataSource;
class Report;
}

namespace kiv::finance::cobranca {

struct CondicaoParcelamento {
    int parcelas = 0;
    platform::Decimal percprimparc;
    int diasprimparc = 0;
    int diasdemaisparc = 0;
};

struct NovaParcela {
    QString titulo;
    QDate emissao, vencimento;
    platform::Decimal valor;
    QString tipo_titulo;
};

// The instalments of `total - desconto` by the condition: the first its percent, the rest equal, the
// rounding remainder on the second.
[[nodiscard]] QList<NovaParcela> calculaParcelas(const platform::Decimal& total, const platform::Decimal& desconto,
                                                const QDate& emissao, const CondicaoParcelamento& condicao,
                                                const QString& tipoTitulo);

struct Desmembramento {
    int id_cliente = 0;
    int codigo_tipo_titulo = 0;
    int localizacao = 0;
    int operacao_cobranca = 0;
    platform::Decimal desconto;
    QList<int> antigos;          // the ticked titles
    QStringList numerosAntigos;  // their numbers, for the remarks and logs
    QList<NovaParcela> novos;
};

struct ResultadoDesmembramento {
    bool salvo = false;
    QString mensagem;     // the refusal
    QList<int> novos;     // ids of the titles made
};

// Checks the numbers, then in one transaction refuses titles that were paid, are gone or whose boleto
// is live at the bank, inserts the new titles and deletes the old ones; logs each step through
// `registraLog` (table, description) once the transaction is committed. `liberaDesconto` asks the
// supervisor's release when there is a discount; false stops before anything is written.
[[nodiscard]] ResultadoDesmembramento salvaDesmembramento(
    platform::db::Connection& conexao, const Desmembramento& d, const std::function<bool()>& liberaDesconto,
    const std::function<void(const QString& tabela, const QString& descricao)>& registraLog);

// "RELAÇÃO DE TÍTULOS GERADOS": the new titles of a regrouping with their sum, the customer and the
// replaced numbers. The report reads `linhas`, which must outlive it.
[[nodiscard]] std::unique_ptr<platform::report::Report> relatorioDesmembramento(
    const QList<NovaParcela>& novos, const QString& cliente, const QStringList& antigos, const QString& fantasia,
    platform::report::MemoryDataSource& linhas);

} // namespace kiv::finance::cobranca
