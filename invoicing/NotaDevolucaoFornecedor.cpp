/*
 * Writes the nf_saida header of a supplier return and its item lines from a warranty record. The
 * invoice already linked to the warranty is looked up first: when there is one, its header is
 * updated and its lines are deleted, else a new header is inserted, and both paths then copy the
 * warranty's items under the resulting id. No transaction is opened here, so the caller must hold
 * one, or a failure midway could leave a header without lines.
 */
#include "invoicing/NotaDevolucaoFornecedor.h"

#include "invoicing/Linhas.h"
#include "platform/db/Connection.h"

namespace kiv::invoicing {

using platform::db::Params;

int gravaNotaDevolucaoFornecedor(platform::db::Connection& conn, const NotaDevolucaoFornecedor& nota)
{
    // This set serves both the update and the insert, so its names must match the placeholders of
    // both texts; the id is added for the update alone.
    Params n {{QStringLiteral("g"), nota.idGarantia},
              {QStringLiteral("u"), nota.idUsuario},
              {QStringLiteral("d"), nota.emissao},
              {QStringLiteral("fi"), nota.finalidade},
              {QStringLiteral("na"), nota.natop},
              {QStringLiteral("mp"), nota.idModalidade},
              {QStringLiteral("cp"), nota.idCondicao},
              {QStringLiteral("ic"), nota.infCpl},
              {QStringLiteral("ip"), QStringLiteral("Operação presencial")},
              {QStringLiteral("mf"), QStringLiteral("Sem ocorrência de transporte")}};
    // The highest id wins when the warranty has several invoices; with none, the empty row reads
    // as 0, which leads to the insert.
    int idNf = primeira(conn, QStringLiteral("select id_nf_saida from nf_saida where num_pedido_devolucao = :g"
                                             " order by id_nf_saida desc limit 1"),
                        {{QStringLiteral("g"), nota.idGarantia}})
                   .inteiro(QStringLiteral("id_nf_saida"));
    // The volume's brand stays empty: no name of a brand is built into the invoice.
    static const QString campos = QStringLiteral(
        " id_usuario = :u, demi = :d, tpnf = 'ENTRADA', tipo_faturamento = 'FORNECEDOR', indpres = :ip, modfrete = :mf,"
        " pesob = 1, pesol = 1, qvol = 1, nvol = '001/001', esp = 'CAIXA', marca = null, modelo = '55', serie = '001',"
        " finnfe = :fi, natop = :na, id_modalidade_pagamento = :mp, id_condicao_pagamento = :cp, infcpl = :ic");
    if (idNf > 0) {
        n.add(QStringLiteral("id")).setAsInteger(idNf);
        conn.execSql(QStringLiteral("update nf_saida set num_pedido_devolucao = :g,") + campos
                         + QStringLiteral(" where id_nf_saida = :id"),
                     n);
        // The lines are made anew from the warranty record below, so keeping these would double
        // them; values stored on the old lines are lost.
        conn.execSql(QStringLiteral("delete from nf_saida_itens where id_nf_saida = :id"), {{QStringLiteral("id"), idNf}});
    } else {
        idNf = primeira(conn,
                        QStringLiteral("insert into nf_saida (num_pedido_devolucao, id_usuario, demi, tpnf, tipo_faturamento,"
                                       " indpres, modfrete, pesob, pesol, qvol, nvol, esp, modelo, serie, finnfe, natop,"
                                       " id_modalidade_pagamento, id_condicao_pagamento, infcpl) values (:g, :u, :d, 'ENTRADA',"
                                       " 'FORNECEDOR', :ip, :mf, 1, 1, 1, '001/001', 'CAIXA', '55', '001', :fi, :na, :mp, :cp, :ic)"
                                       " returning id_nf_saida"),
                        n)
                   .inteiro(QStringLiteral("id_nf_saida"));
    }
    conn.execSql(QStringLiteral("insert into nf_saida_itens (id_nf_saida, id_produto, id_marca)"
                                " select :n, id_produto, codigo_marca from itens_garantia where id_garantia = :g order by sequencia"),
                 {{QStringLiteral("n"), idNf}, {QStringLiteral("g"), nota.idGarantia}});
    return idNf;
}

} // namespace kiv::invoicing
