/*
 * Registers a customer from a short form, filling the remaining columns with fixed defaults. The
 * insert yields the new key, which the satellite rows need, and a single commit at the end covers
 * everything. An exception on the way skips that commit and reaches the caller.
 */
#include "registers/consultas/CadastroRapido.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "registers/clientes/ClientesGravacao.h"

namespace kiv::registers::consultas {

using platform::db::Query;

QVariant insereClienteRapido(platform::db::Connection& conn, const ClienteRapido& c)
{
    // The customer and its satellites belong together: all of them or none.
    platform::db::Transaction transacao(conn);
    // The "returning" clause makes this insert produce a result row, which is why it is run with
    // open() and then read like a select.
    Query cliente(conn,
                  QStringLiteral(
                      "insert into clientes (data_cadastro, ativo, preco_padrao, mva, tipo_cliente, dest_desc_nfe,"
                      " subs_tributario, consumidor_final, indicador_ie, inscricao, optante_simples, mala_direta,"
                      " nome, uf, telefone1, cep, endereco, numero, bairro, cidade, complemento, email, observacao,"
                      " codigo_municipio_ibge, cpf, cgc) values (:data_cadastro, 'SIM', 'VAREJO', 'NAO', 'FISICA',"
                      " 'NAO', 'NAO', 'SIM', 'NÃO CONTRIBUINTE', 'ISENTO', 'SIM', 'NAO', :nome, :uf, :telefone1, :cep,"
                      " :endereco, :numero, :bairro, :cidade, :complemento, :email, :observacao,"
                      " :codigo_municipio_ibge, :cpf, :cgc) returning id_cliente"));
    cliente.setParam(QStringLiteral("data_cadastro"), c.data);
    cliente.setParam(QStringLiteral("nome"), c.nome);
    cliente.setParam(QStringLiteral("uf"), c.uf);
    cliente.setParam(QStringLiteral("telefone1"), c.telefone);
    cliente.setParam(QStringLiteral("cep"), c.cep);
    cliente.setParam(QStringLiteral("endereco"), c.endereco);
    cliente.setParam(QStringLiteral("numero"), c.numero);
    cliente.setParam(QStringLiteral("bairro"), c.bairro);
    cliente.setParam(QStringLiteral("cidade"), c.cidade);
    cliente.setParam(QStringLiteral("complemento"), c.complemento);
    cliente.setParam(QStringLiteral("email"), c.email);
    cliente.setParam(QStringLiteral("observacao"), c.observacao);
    cliente.setParam(QStringLiteral("codigo_municipio_ibge"), c.codigoIbge);
    // The length alone decides, so the document must come as bare digits: 11 characters go to cpf,
    // while the same CPF with dots and dash has 14 and would go to cgc. The column not chosen is
    // set to null.
    const bool cpf = c.documento.length() == 11;
    cliente.setParam(QStringLiteral("cpf"), cpf ? QVariant(c.documento) : QVariant());
    cliente.setParam(QStringLiteral("cgc"), cpf ? QVariant() : QVariant(c.documento));
    cliente.open();
    const QVariant id = cliente.field(0).value();

    // Uses the same connection, so these rows fall under the transaction opened above; it must
    // stay ahead of the commit.
    registers::clientes::insereSatelitesCliente(conn, id);
    transacao.commit();
    return id;
}

} // namespace kiv::registers::consultas
