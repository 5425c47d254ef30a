// The customer register's own datasets: the satellites and the status list that the register and its
// detail windows (delivery addresses, authorised buyers, purchase credit, credit limit, status) show
// together, and the statements that open them on one customer. One per shell data module: `de(dm)`.
#pragma once

#include "platform/db/Query.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace kiv::shell {
class Tdmgeral;
}

namespace kiv::registers::clientes {

class DadosClientes {
public:
    explicit DadosClientes(shell::Tdmgeral& dm);
    [[nodiscard]] static DadosClientes& de(shell::Tdmgeral& dm);

    platform::db::Query qryStatus_Cliente;
    platform::db::Query qryClientes_Valor_Credito;
    platform::db::Query qryClientes_entrega;
    platform::db::Query qryClientes_Autorizados;
    platform::db::Query qryClientes_Credito_Compra;
    // Only the register itself shows these.
    platform::db::Query qryClientes_Condicao;   // with the condition's description, read only
    platform::db::Query qryClientes_TeleMarketing;
    platform::db::Query qryClientes_Credito;
    platform::db::Query qryClientes_Cobranca;
    platform::db::Query qryClientes_Anexo;
    platform::db::Query qryTrib_Nfse;

    // The register's lists at show: these and the shell's lists it offers (sellers, segments, collection
    // operations, terms, title places, municipalities, NFS-e messages, representatives and carriers).
    void abreListas();
    // The representatives' and carriers' lists again (the active ones).
    void abreReferencias();

    // `q` (one of the satellites above, or the shell's customer contacts `contatos`) opened on the rows of
    // customer `id` in the register's order; a null id opens none.
    void abreDoCliente(platform::db::Query& q, const QVariant& id);

    // What the register reads of the company and of one customer.
    [[nodiscard]] QString caminhoAnexos();
    [[nodiscard]] QVariant ufDaEmpresa();
    [[nodiscard]] QVariant statusNormal();   // the code of the status "NORMAL"
    struct DatasCredito {
        std::optional<QDate> ultimaVenda;       // the newest answered sale
        std::optional<QDate> ultimoHistorico;   // the newest credit review
    };
    [[nodiscard]] DatasCredito datasCredito(const QVariant& idCliente);
    [[nodiscard]] bool contasEmAberto(const QVariant& idCliente);
    // The main address (endereco, numero, complemento, bairro, cep, cidade, uf, codigo_municipio_ibge); none when
    // the customer is not there.
    [[nodiscard]] std::optional<QVariantList> enderecoPrincipal(const QVariant& idCliente);

private:
    shell::Tdmgeral& m_dm;
    platform::db::Query& m_contatos;
};

} // namespace kiv::registers::clientes
