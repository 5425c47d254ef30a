#include "registers/clientes/DadosClientes.h"

#include "shell/Tdmgeral.h"

namespace kiv::registers::clientes {

using platform::db::Field;
using platform::db::FieldType;
using platform::db::Query;

DadosClientes::DadosClientes(shell::Tdmgeral& dm)
{
    // "where 1=0": no rows until the register gives the customer's statement.
    const struct {
        Query* q;
        const char* nome;
        const char* sql;
    } conjuntos[] = {
        {&qryStatus_Cliente, "qryStatus_Cliente", "select * from statuscliente"},
        {&qryClientes_Valor_Credito, "qryClientes_Valor_Credito", "select * from clientes_valor_credito where 1=0"},
        {&qryClientes_entrega, "qryClientes_entrega", "select * from clientes_entrega"},
        {&qryClientes_Autorizados, "qryClientes_Autorizados", "select * from clientes_autorizados where 1=0"},
        {&qryClientes_Credito_Compra, "qryClientes_Credito_Compra", "select * from clientes_credito_compra where 1=0"},
    };
    for (const auto& c : conjuntos) {
        c.q->setConnection(dm.UniConnection1);
        c.q->setName(QString::fromLatin1(c.nome));
        c.q->setSql(QString::fromLatin1(c.sql));
    }
    // The purchase date is typed as the contacts' dates are, with the same message.
    qryClientes_Credito_Compra.addField(QStringLiteral("DATA"), FieldType::DateTime).onSetText
        = [&dm](Field& f, const QString& t) { dm.qryClientes_Contatosdata_nascimentoSetText(f, t); };
}

DadosClientes& DadosClientes::de(shell::Tdmgeral& dm) { return dm.dadosArea<DadosClientes>(); }

} // namespace kiv::registers::clientes
