/*
 * Supplies the customer register with its data: the satellite tables of one customer, the lookup
 * lists, and a few single reads about the company and the customer. The constructor ties the
 * queries to the data module's connection without opening them; abreDoCliente and abreListas later
 * replace their statements and open them. Many of the lists belong to the data module itself, so a
 * reload here changes what its other users see. The remaining methods run their own selects and
 * leave these queries alone.
 */
#include "registers/clientes/DadosClientes.h"

#include "shell/Tdmgeral.h"

#include <stdexcept>

namespace kiv::registers::clientes {

using platform::db::Field;
using platform::db::FieldType;
using platform::db::Query;

// The date handler set at the end keeps a reference to dm, so dm must outlive this object. The
// contacts query is the data module's own and is not in the table below.
DadosClientes::DadosClientes(shell::Tdmgeral& dm) : m_dm(dm), m_contatos(dm.qryClientes_Contatos)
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
        {&qryClientes_Condicao, "qryClientes_Condicao", ""},
        {&qryClientes_TeleMarketing, "qryClientes_TeleMarketing", "select * from clientes_telemarketing where 1=0"},
        {&qryClientes_Credito, "qryClientes_Credito", "select * from clientes_credito where 1=0"},
        {&qryClientes_Cobranca, "qryClientes_Cobranca", "select * from clientes_cobranca"},
        {&qryClientes_Anexo, "qryClientes_Anexo", "select * from clientes_anexo"},
        {&qryTrib_Nfse, "qryTrib_Nfse", ""},
    };
    // The two queries with empty text have nothing to open yet: the conditions get their statement
    // from abreDoCliente, the NFS-e taxes from abreListas.
    for (const auto& c : conjuntos) {
        c.q->setConnection(dm.UniConnection1);
        c.q->setName(QString::fromLatin1(c.nome));
        c.q->setSql(QString::fromLatin1(c.sql));
    }
    qryClientes_Condicao.setReadOnly(true);
    qryTrib_Nfse.setReadOnly(true);
    // The purchase date is typed as the contacts' dates are, with the same message.
    qryClientes_Credito_Compra.addField(QStringLiteral("DATA"), FieldType::DateTime).onSetText
        = [&dm](Field& f, const QString& t) { dm.qryClientes_Contatosdata_nascimentoSetText(f, t); };
}

// Finds the statement by the address of q, not by its name, so only the very objects in the table
// are accepted. A new satellite needs an entry here as well as its set-up in the constructor.
void DadosClientes::abreDoCliente(Query& q, const QVariant& id)
{
    // The left join keeps a condition whose condicaopag row is missing, with a null descricao.
    const struct {
        const Query* q;
        const char* sql;
    } satelites[] = {
        {&qryClientes_Condicao, "select cc.*, cp.descricao from clientes_condicao cc left join condicaopag cp on "
                                "cp.codigo = cc.id_condicao where cc.id_cliente = :id order by cc.id_cliente_condicao"},
        {&qryClientes_TeleMarketing, "select * from clientes_telemarketing where id_cliente = :id order by data desc"},
        {&m_contatos, "select * from clientes_contatos where id_cliente = :id"},
        {&qryClientes_Credito, "select * from clientes_credito where id_cliente = :id"},
        {&qryClientes_Valor_Credito, "select * from clientes_valor_credito where id_cliente = :id"},
        {&qryClientes_entrega, "select * from clientes_entrega where id_cliente = :id order by id_cliente_entrega"},
        {&qryClientes_Cobranca, "select * from clientes_cobranca where id_cliente = :id"},
        {&qryClientes_Autorizados,
         "select * from clientes_autorizados where id_cliente = :id order by id_cliente_autorizado"},
        {&qryClientes_Credito_Compra,
         "select * from clientes_credito_compra where id_cliente = :id order by id_cliente_credito_compra"},
        {&qryClientes_Anexo, "select * from clientes_anexo where id_cliente = :id order by id_cliente_anexo"},
    };
    for (const auto& s : satelites) {
        if (s.q != &q)
            continue;
        q.close();
        q.setSql(QString::fromLatin1(s.sql));
        // A null id is sent as -1, so the query still opens, and stays empty as long as no
        // customer has that id.
        q.setParam(QStringLiteral("id"), id.isNull() ? QVariant(-1) : id);
        q.open();
        return;
    }
    // Reached for a query outside the table, such as qryStatus_Cliente; it is a programming error,
    // not a matter of data.
    throw std::logic_error("not a customer satellite: " + q.name().toStdString());
}

namespace {

// Closing first makes a repeated call read the table afresh. The query keeps the new statement
// afterwards, whatever it had before.
void lista(Query& q, const char* sql)
{
    q.close();
    q.setSql(QString::fromLatin1(sql));
    q.open();
}

} // namespace

// Sellers, representatives, carriers and payment conditions are limited to active ones, so a
// customer's inactive seller is not found in its list.
void DadosClientes::abreListas()
{
    lista(m_dm.qryVendedores, "select * from vendedores where ativo = 'SIM' order by nome");
    abreReferencias();
    lista(m_dm.qrySegmento_Mercado, "select * from segmercado order by descricao");
    lista(m_dm.qryOperacoes_Cob, "select * from operacaocobranca order by descricao");
    lista(qryStatus_Cliente, "select * from statuscliente");
    lista(m_dm.qryPrazo_Faturamento, "select * from condicaopag where ativo = 'SIM' order by descricao");
    lista(m_dm.qryLocalizacao_Titulos, "select * from localizatitulo");
    lista(m_dm.qryMunicipio_Ibge, "select * from municipio_ibge");
    lista(m_dm.qryMsg_Nfse, "select * from msg_nfse");
    lista(qryTrib_Nfse, "select * from trib_nfse order by nome");
    // These two are also customer satellites. Here they open with the rows of all customers,
    // replacing any statement abreDoCliente gave them, so abreDoCliente has to run after this for
    // one customer's rows.
    lista(qryClientes_TeleMarketing, "select * from clientes_telemarketing");
    lista(qryClientes_entrega, "select * from clientes_entrega");
}

// Apart from abreListas, so that these two can be reloaded without closing the other lists.
void DadosClientes::abreReferencias()
{
    lista(m_dm.qryRepresentacoes, "select * from representacoes where ativo = 'SIM' order by razao_social");
    lista(m_dm.qryTransportadoras, "select * from transportadoras where ativo = 'SIM' order by razao_social");
}

// A null path comes back as empty text. With no order in the select, this relies on empresa
// holding a single row.
QString DadosClientes::caminhoAnexos()
{
    return m_dm.UniConnection1.selectValue(QStringLiteral("select caminho_anexo from empresa limit 1")).toString().trimmed();
}

QVariant DadosClientes::ufDaEmpresa()
{
    return m_dm.UniConnection1.selectValue(QStringLiteral("select uf from empresa limit 1"));
}

// The description is compared without its padding but with its case. When several match, the
// lowest codigo wins; when none does, the result is null.
QVariant DadosClientes::statusNormal()
{
    return m_dm.UniConnection1.selectValue(
        QStringLiteral("select codigo from statuscliente where trim(descricao) = :d order by codigo limit 1"),
        {{QStringLiteral("d"), QStringLiteral("NORMAL")}});
}

// Takes the newest attended sale and the newest credit-history row, each by descending date. A
// date that is not found stays an empty optional instead of becoming an invalid QDate.
DadosClientes::DatasCredito DadosClientes::datasCredito(const QVariant& idCliente)
{
    DatasCredito d;
    const QVariant venda = m_dm.UniConnection1.selectValue(
        QStringLiteral("select data_pedido from pedidos where codigo_cliente = :id and tipo_venda = :tipo and "
                       "trim(situacao) = :situacao order by data_pedido desc limit 1"),
        {{QStringLiteral("id"), idCliente}, {QStringLiteral("tipo"), QStringLiteral("VENDA")},
         {QStringLiteral("situacao"), QStringLiteral("ATENDIDO")}});
    const QVariant historico = m_dm.UniConnection1.selectValue(
        QStringLiteral("select data from clientes_historico_credito where id_cliente = :id order by data desc limit 1"),
        {{QStringLiteral("id"), idCliente}});
    if (!venda.isNull())
        d.ultimaVenda = venda.toDate();
    if (!historico.isNull())
        d.ultimoHistorico = historico.toDate();
    return d;
}

// Only existence matters, hence "select 1" with limit 1. A null status is read as '' and so counts
// as open; compared directly with <>, it would give null and drop the row.
bool DadosClientes::contasEmAberto(const QVariant& idCliente)
{
    return !m_dm.UniConnection1
                .selectValue(QStringLiteral("select 1 from contas_receber where id_cliente = :id and data_pagamento is "
                                            "null and coalesce(trim(status), '') <> :status limit 1"),
                             {{QStringLiteral("id"), idCliente}, {QStringLiteral("status"), QStringLiteral("EXCLUIDO")}})
                .isNull();
}

// No such customer gives nullopt, while an empty column of an existing one stays in the list as
// its own entry.
std::optional<QVariantList> DadosClientes::enderecoPrincipal(const QVariant& idCliente)
{
    Query q(m_dm.UniConnection1,
            QStringLiteral("select endereco, numero, complemento, bairro, cep, cidade, uf, codigo_municipio_ibge "
                           "from clientes where id_cliente = :id"));
    q.setParam(QStringLiteral("id"), idCliente);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    QVariantList l;
    // Callers get the values by position, in the order of the select: 0 is endereco, 4 is cep, 7
    // is codigo_municipio_ibge. The 8 must follow any change to the column list.
    for (int i = 0; i < 8; ++i)
        l << q.field(i).value();
    return l;
}

DadosClientes& DadosClientes::de(shell::Tdmgeral& dm) { return dm.dadosArea<DadosClientes>(); }

} // namespace kiv::registers::clientes
