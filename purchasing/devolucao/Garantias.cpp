/*
 * Keeps warranty and supplier-return orders in garantias and itens_garantia: reads them into
 * structs, checks them, saves or excludes them, and prints or e-mails them. An order starts in
 * novaGarantia or listaGarantias, its items come from itensGarantia or from confereItem followed
 * by itemDe, and confereGarantia is the in-memory check meant to pass before gravaGarantia writes.
 * The structs carry the state that links these calls: gravada and gravado choose insert or update,
 * versao detects a change made elsewhere, and sequenciaLida finds an item's stored row. Refusals
 * and errors come back as a Recusa or a text, empty meaning success. The query functions at the
 * end of the data part return plain text rows for lists and write nothing.
 */
#include "purchasing/devolucao/Garantias.h"

#include "invoicing/Linhas.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/report/ReportExport.h"
#include "platform/report/TemplateLocator.h"
#include "shell/Gravacao.h"
#include "shell/Valores.h"

#include <QDir>
#include <QImage>
#include <tuple>

namespace kiv::purchasing::devolucao {

using invoicing::Linha;
using invoicing::linhas;
using invoicing::primeira;
using invoicing::talvez;
using platform::db::Params;

namespace {

// Decodes the literal as UTF-8, which the accented texts need: "EXCLUÍDA" is compared with the
// stored status, so a wrong decoding would break the status checks as well as the messages.
QString S(const char* t) { return QString::fromUtf8(t); }

// Accepts ASCII 0 to 9 and nothing else, so digits of other scripts fail. An empty text gives
// true, therefore the caller has to test the length too, as confereGarantia does with 44.
bool soDigitos(const QString& t)
{
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Builds an order from a row of garantias. The query must also select shell::versaoRegistro(),
// since versao is taken from that column and gravaGarantia and excluiGarantia compare it later. A
// date that is not ISO text becomes an invalid QDate, which confereGarantia treats as not filled
// in.
Garantia daLinha(const Linha& l)
{
    Garantia g;
    g.idGarantia = l.inteiro(QStringLiteral("id_garantia"));
    g.data = QDate::fromString(l.txt(QStringLiteral("data")), Qt::ISODate);
    g.hora = QTime::fromString(l.txt(QStringLiteral("hora")), Qt::ISODate);
    g.idFornecedor = l.inteiro(QStringLiteral("id_fornecedor"));
    g.idTransportadora = l.inteiro(QStringLiteral("id_transportadora"));
    g.comprador = l.txt(QStringLiteral("comprador"));
    g.tipo = l.txt(QStringLiteral("tipo"));
    g.situacao = l.txt(QStringLiteral("situacao"));
    g.frete = l.txt(QStringLiteral("frete"));
    g.obs = l.bruto(QStringLiteral("obs"));
    g.previsaoRecebimento = QDate::fromString(l.txt(QStringLiteral("previsao_recebimento")), Qt::ISODate);
    g.dataRecebimento = QDate::fromString(l.txt(QStringLiteral("data_recebimento")), Qt::ISODate);
    g.total = l.dec(QStringLiteral("total"));
    // The row came from the table, so the next gravaGarantia updates it under its lock instead of
    // inserting it.
    g.gravada = true;
    g.versao = l.txt(shell::kColunaVersao);
    return g;
}

// Runs a query and keeps just the columns named in `colunas`, as text. The queries can therefore
// select i.* without passing on everything, but each must name or alias its columns to match the
// list.
QList<Registro> registros(Connection& conn, const QString& sql, const Params& p, const QStringList& colunas)
{
    QList<Registro> r;
    for (const Linha& l : linhas(conn, sql, p)) {
        Registro x;
        for (const auto& c : colunas)
            x.insert(c, l.txt(c));
        r.append(x);
    }
    return r;
}

// Shared by consultaOrdensCompra and consultaOG, so purchase orders and warranty orders give rows
// of the same shape. A name changed here must be changed as an alias in both queries.
const QStringList kColunasOrdem {QStringLiteral("id"), QStringLiteral("data"), QStringLiteral("previsao"),
                                 QStringLiteral("data_recebimento"), QStringLiteral("comprador"), QStringLiteral("situacao"),
                                 QStringLiteral("frete"), QStringLiteral("fornecedor"), QStringLiteral("transportadora")};
// The item counterpart, shared by itensOrdemCompra and itensOG; the received quantity has a
// different column name in each table and is aliased to "recebida".
const QStringList kColunasItem {QStringLiteral("sequencia"), QStringLiteral("codigo_produto"), QStringLiteral("descricao"),
                                QStringLiteral("marca"), QStringLiteral("quantidade"), QStringLiteral("recebida"),
                                QStringLiteral("preco"), QStringLiteral("cfop")};

} // namespace

// gravaGarantia stores the freight as text, not as a position in this list, so rewording an entry
// would leave it different from orders already saved with the old text.
QStringList fretes()
{
    return {S("FRETE POR CONTA DO REMETENTE"), S("FRETE POR CONTA DO DESTINATÁRIO"), S("FRETE POR CONTA DOS TERCEIROS"),
            S("TRANSPORTE PRÓPRIO P/CONTA DO REMETENTE"), S("TRANSPORTE PRÓPRIO P/CONTA DO DESTINATÁRIO"),
            S("SEM OCORRÊNCIA DE TRANSPORTE")};
}

// Takes the number from the database sequence right away, before any row exists, so that items can
// be checked against it. An order abandoned before its save leaves a gap, because nextval is not
// given back. Date and time come from the server, so the workstation's clock plays no part.
Garantia novaGarantia(Connection& conn)
{
    Garantia g;
    const Linha l = primeira(conn, QStringLiteral("select nextval('public.garantias_id_garantia_seq'::regclass) as id,"
                                                  " current_date as d, localtime(0) as h"));
    g.idGarantia = l.inteiro(QStringLiteral("id"));
    g.situacao = QStringLiteral("GERADA");
    g.tipo = QStringLiteral("GARANTIA");
    // The forecast starts equal to the order's date; confereGarantia accepts this, as it refuses
    // only an earlier forecast.
    g.data = g.previsaoRecebimento = QDate::fromString(l.txt(QStringLiteral("d")), Qt::ISODate);
    g.hora = QTime::fromString(l.txt(QStringLiteral("h")), Qt::ISODate);
    return g;
}

// Reads the whole table and splits it by status here: `excluidas` true gives the excluded orders
// alone, false gives all the others.
QList<Garantia> listaGarantias(Connection& conn, bool excluidas)
{
    QList<Garantia> r;
    for (const Linha& l : linhas(conn, QStringLiteral("select *, ") + shell::versaoRegistro() + QStringLiteral(" from garantias order by id_garantia")))
        if ((l.txt(QStringLiteral("situacao")) == S("EXCLUÍDA")) == excluidas)
            r.append(daLinha(l));
    return r;
}

// The left joins keep an item whose product or brand row is gone, so it still shows and can be
// removed. The item id settles the order between items with an equal sequence.
QList<ItemGarantia> itensGarantia(Connection& conn, int idGarantia)
{
    QList<ItemGarantia> r;
    for (const Linha& l : linhas(conn,
                                 QStringLiteral("select i.*, p.ncm, p.codigo_produto, p.descricao, m.marca as nome_marca"
                                                " from itens_garantia as i left join produtos as p on p.id_produto = i.id_produto"
                                                " left join marca as m on m.codigo = i.codigo_marca"
                                                " where id_garantia= :id_garantia order by i.sequencia, i.id_itens_garantia"),
                                 {{QStringLiteral("id_garantia"), idGarantia}})) {
        ItemGarantia i;
        // Two copies of the sequence: gravaGarantia renumbers `sequencia`, while `sequenciaLida`
        // keeps the stored number that its update and delete need to find the row.
        i.sequencia = i.sequenciaLida = l.inteiro(QStringLiteral("sequencia"));
        i.idProduto = l.inteiro(QStringLiteral("id_produto"));
        i.codigoMarca = l.inteiro(QStringLiteral("codigo_marca"));
        i.codigoProduto = l.txt(QStringLiteral("codigo_produto"));
        // These cuts affect just the copy in memory: the save writes product and brand by their
        // codes and leaves out description, brand name and ncm.
        i.descricao = l.txt(QStringLiteral("descricao")).left(40);
        i.marca = l.txt(QStringLiteral("nome_marca")).left(40);
        i.ncm = l.txt(QStringLiteral("ncm")).left(11);
        i.quantidade = l.dec(QStringLiteral("quantidade"));
        i.qtdeRecebida = l.dec(QStringLiteral("qtde_recebida"));
        i.preco = l.dec(QStringLiteral("preco"));
        i.perc = l.dec(QStringLiteral("perc"));
        i.chave = l.txt(QStringLiteral("chave"));
        i.motivo = l.txt(QStringLiteral("motivo"));
        i.numNfe = l.txt(QStringLiteral("num_nfe"));
        i.gravado = true;
        r.append(i);
    }
    return r;
}

// The column num_pedido_devolucao of nf_saida holds the warranty order's id here. The left join
// also finds an invoice without a row in nf_saida_envios, whose number and status are then null.
NfeGarantia nfeGarantia(Connection& conn, int idGarantia)
{
    const Linha l = primeira(conn,
                             QStringLiteral("select e.nnf,e.status from nf_saida as n"
                                            " left join nf_saida_envios as e on n.id_nf_saida=e.id_nf_saida"
                                            " where n.num_pedido_devolucao= :num"),
                             {{QStringLiteral("num"), idGarantia}});
    return {l.txt(QStringLiteral("nnf")), l.txt(QStringLiteral("status"))};
}

Decimal qtdTotal(const QList<ItemGarantia>& itens)
{
    Decimal t;
    for (const auto& i : itens)
        t += i.quantidade;
    return t;
}

// Sums quantity times price without rounding each line; the return percentage has no part in it.
// Two units at 10.50 and one at 3.00 give 24.00. gravaGarantia stores this sum as the order's
// total.
Decimal valorTotal(const QList<ItemGarantia>& itens)
{
    Decimal t;
    for (const auto& i : itens)
        t += i.quantidade * i.preco;
    return t;
}

// Checks the order as it stands in memory and stops at the first failure, so the user gets one
// message at a time. An empty Recusa means it passed. Nothing is read from the database: the
// stored status and the version are checked by gravaGarantia, under the lock.
Recusa confereGarantia(const Garantia& g, const QList<ItemGarantia>& itens)
{
    const auto alerta = [](const char* m) { return Recusa {QStringLiteral("Alerta"), S(m)}; };
    if (g.comprador.trimmed().isEmpty())
        return alerta("O campo responsável é obrigatório");
    if (g.idFornecedor <= 0)
        return alerta("O campo fornecedor é obrigatório");
    if (g.tipo.isEmpty())
        return alerta("O campo tipo é obrigatório");
    if (g.frete.isEmpty())
        return alerta("O campo frete é obrigatório");
    // Must come before the return checks, which call itens.first() and need at least one item.
    if (itens.isEmpty())
        return alerta("Adicione pelo menos um item a garantia");
    // The same day passes and only an earlier forecast is refused: date 10 with forecast 10 is
    // accepted, with forecast 9 it is not. When either date is invalid the comparison is skipped.
    if (g.previsaoRecebimento.isValid() && g.data.isValid() && g.previsaoRecebimento < g.data)
        return alerta("Previsão de recebimento precisa ser maior que a data");
    const bool devolucao = g.tipo == u"DEVOLUCAO";
    if (devolucao) {
        const QString& k = itens.first().chave;
        // The length test is needed beside soDigitos, which accepts an empty text. The message
        // ends with the current length, so a key of 43 digits shows 43.
        if (!(soDigitos(k) && k.size() == 44))
            return {S("Atenção"),
                    S("A chave é composta por 44 digitos. Não aceitando letras.  Nº de caracteres atual:") + QString::number(k.size()),
                    true};
    }
    // The two types exclude each other: a return needs a percentage and a key on every item, any
    // other type may have neither. Changing the type of an order that already has items therefore
    // fails here until their percentage and key are filled in or cleared.
    for (const auto& i : itens) {
        if (devolucao && (i.perc.isZero() || i.chave.isEmpty()))
            return {S("Atenção"), S("Devolução precisa ter percentual de devolução e a chave da NFe")};
        if (!devolucao && (i.perc > Decimal(0) || !i.chave.isEmpty()))
            return {S("Atenção"), S("Garantia não pode ter percentual de devolução e a chave da NFe")};
    }
    return {};
}

// The bounds of an item as the save stores it.
QString confereValoresItem(const ItemGarantia& i)
{
    using shell::TipoValor;
    // Pairs each value with the kind that sets its bounds and the label used in the message. The
    // pointers refer to the item passed in, so the table must not outlive the call.
    const std::tuple<TipoValor, const char*, const Decimal*> campos[] = {
        {TipoValor::Quantidade, "Quantidade", &i.quantidade},
        {TipoValor::QuantidadeContada, "Qtde Recebida", &i.qtdeRecebida},
        {TipoValor::PrecoUnitario, "Preço", &i.preco},
        {TipoValor::DescontoPercentual, "Perc.Dev%", &i.perc}};
    // The first value out of bounds ends the check. The item's description goes in front of the
    // message, when there is one, so the user can tell which line of the order to correct.
    for (const auto& [tipo, campo, valor] : campos)
        if (const auto m = shell::checaValor(tipo, S(campo), *valor))
            return i.descricao.isEmpty() ? *m : i.descricao + S(": ") + *m;
    return {};
}

// Saves the order and its items in one transaction and returns an empty text, or the error text
// when something was refused or failed. `removidos` holds items taken out of the list; those not
// in it and not in `itens` stay in the table. On success the flags, sequences and version in `g`
// and `itens` are brought up to date, so the same structs can be saved again.
QString gravaGarantia(Connection& conn, Garantia& g, QList<ItemGarantia>& itens, const QList<ItemGarantia>& removidos)
{
    // The bounds need no database, so they are checked for all items before the transaction opens
    // and before anything in `g` or `itens` changes.
    for (const auto& i : itens)
        if (const QString m = confereValoresItem(i); !m.isEmpty())
            return m;
    try {
        // Inside this block a refusal leaves by exception: the writes after it do not run, and the
        // catch below turns it into the returned text.
        shell::gravaEmTransacao(conn, [&] {
        if (g.gravada) {
            // Decided from the order read under its lock, never from the window's copy.
            const auto linha = shell::travaDocumento(conn, QStringLiteral("garantias"), QStringLiteral("id_garantia"), g.idGarantia);
            // The same status rules as bloqueioModificacao, repeated because another workstation
            // may have excluded or sent the order while it was open in this one.
            const QString situacao = linha.value(QStringLiteral("situacao")).trimmed();
            if (situacao == S("EXCLUÍDA"))
                throw shell::GravacaoRecusada(S("Garantias excluídas não podem ser editadas"));
            if (situacao == u"ENVIADA")
                throw shell::GravacaoRecusada(S("Garantia atualizada não pode ser alterada, para isso é necessário recuperá-la."));
            // Comes after the status tests so that an order excluded or sent elsewhere is refused
            // with that specific reason, not with the general one of a changed record.
            shell::confereVersao(linha, g.versao);
        }
        // Numbers the items 1, 2, 3 in list order, closing gaps. If items 1, 2 and 3 were read and
        // 2 was removed, the old third gets sequencia 2 and keeps sequenciaLida 3.
        int seq = 0;
        for (auto& i : itens)
            i.sequencia = ++seq;
        // Worked out again from the items, so the stored total agrees with the lines written below
        // whatever g.total held before.
        g.total = valorTotal(itens);
        // One parameter set serves both the update and the insert, so a new column has to be added
        // in three places. data_recebimento is in neither statement: saving leaves the stored
        // receipt date as it is.
        Params h {{QStringLiteral("id"), g.idGarantia},
                  {QStringLiteral("d"), g.data},
                  {QStringLiteral("h"), g.hora},
                  {QStringLiteral("f"), g.idFornecedor},
                  {QStringLiteral("tr"), g.idTransportadora > 0 ? QVariant(g.idTransportadora) : QVariant()},
                  {QStringLiteral("c"), g.comprador.toUpper().left(40)},
                  {QStringLiteral("t"), g.tipo},
                  {QStringLiteral("s"), g.situacao},
                  {QStringLiteral("p"), g.previsaoRecebimento},
                  {QStringLiteral("fr"), g.frete},
                  {QStringLiteral("v"), QVariant::fromValue(g.total)},
                  {QStringLiteral("o"), g.obs}};
        if (g.gravada)
            conn.execSql(QStringLiteral("update garantias set data = :d, hora = :h, id_fornecedor = :f, id_transportadora = :tr,"
                                        " comprador = :c, tipo = :t, situacao = :s, previsao_recebimento = :p, frete = :fr,"
                                        " total = :v, obs = :o where id_garantia = :id"),
                         h);
        else
            conn.execSql(QStringLiteral("insert into garantias (id_garantia, data, hora, id_fornecedor, id_transportadora,"
                                        " comprador, tipo, situacao, previsao_recebimento, frete, total, obs)"
                                        " values (:id, :d, :h, :f, :tr, :c, :t, :s, :p, :fr, :v, :o)"),
                         h);
        // Identifies the stored row by order, sequence as read, product and brand. The new
        // sequence would not do, as the row still has the old number until its update. The insert
        // takes its order, product and brand from here too.
        const auto chaveAntiga = [&g](const ItemGarantia& i) {
            return Params {{QStringLiteral("g"), g.idGarantia},
                           {QStringLiteral("os"), i.sequenciaLida},
                           {QStringLiteral("op"), i.idProduto},
                           {QStringLiteral("om"), i.codigoMarca}};
        };
        // Deletes run before the renumbering updates. With the same product and brand stored at
        // sequences 1 and 2 and the first removed, the second becomes 1; a delete after that would
        // match both rows and lose the kept one.
        for (const auto& i : removidos)
            if (i.gravado)
                conn.execSql(QStringLiteral("delete from itens_garantia where id_garantia = :g and sequencia = :os"
                                            " and id_produto = :op and codigo_marca = :om"),
                             chaveAntiga(i));
        for (auto& i : itens) {
            Params p = chaveAntiga(i);
            p.add(QStringLiteral("sq")).setAsInteger(i.sequencia);
            p.add(QStringLiteral("q")).setAsDecimal(i.quantidade);
            p.add(QStringLiteral("qr")).setAsDecimal(i.qtdeRecebida);
            p.add(QStringLiteral("pr")).setAsDecimal(i.preco);
            p.add(QStringLiteral("pc")).setAsDecimal(i.perc);
            p.add(QStringLiteral("ch")).setAsString(i.chave);
            p.add(QStringLiteral("mo")).setAsString(i.motivo.left(60));
            p.add(QStringLiteral("nn")).setAsString(i.numNfe.left(9));
            if (i.gravado)
                conn.execSql(QStringLiteral("update itens_garantia set sequencia = :sq, quantidade = :q, qtde_recebida = :qr,"
                                            " preco = :pr, perc = :pc, chave = :ch, motivo = :mo, num_nfe = :nn"
                                            " where id_garantia = :g and sequencia = :os and id_produto = :op"
                                            " and codigo_marca = :om"),
                             p);
            else
                conn.execSql(QStringLiteral("insert into itens_garantia (id_garantia, sequencia, id_produto, codigo_marca,"
                                            " quantidade, qtde_recebida, preco, perc, chave, motivo, num_nfe)"
                                            " values (:g, :sq, :op, :om, :q, :qr, :pr, :pc, :ch, :mo, :nn)"),
                             p);
        }
        });
    } catch (const std::exception& e) {
        // The renumbering was done in memory and is not undone with the transaction. Putting the
        // read numbers back keeps the list in step with the table, and a new attempt starts from
        // the same state.
        for (auto& i : itens)
            i.sequencia = i.sequenciaLida;
        return shell::mensagemErro(e);
    }
    // Set after the transaction has succeeded: set earlier, a failed insert would make the next
    // attempt an update of a row that does not exist.
    g.gravada = true;
    // The save itself changed the row's version, so it is read again. With the old one kept, a
    // second save from the same window would be refused as a change made elsewhere.
    g.versao = primeira(conn, QStringLiteral("select ") + shell::versaoRegistro() + QStringLiteral(" from garantias where id_garantia = :id"),
                        {{QStringLiteral("id"), g.idGarantia}})
                   .txt(shell::kColunaVersao);
    // The rows now have the new numbers, so these become the read ones; otherwise the next update
    // or delete would look for a sequence no longer stored.
    for (auto& i : itens) {
        i.gravado = true;
        i.sequenciaLida = i.sequencia;
    }
    return {};
}

// Tells whether editing may start. The status is taken from `g` as last read, which suits an early
// answer to the user; gravaGarantia decides again from the locked row. The invoice, in contrast,
// is looked up in the database at each call.
Recusa bloqueioModificacao(Connection& conn, const Garantia& g)
{
    if (g.situacao == S("EXCLUÍDA"))
        return {QStringLiteral("Alerta"), S("Garantias excluídas não podem ser editadas")};
    if (g.situacao == u"ENVIADA")
        return {QStringLiteral("Alerta"), S("Garantia atualizada não pode ser alterada, para isso é necessário recuperá-la.")};
    // A cancelled invoice blocks the change just as an authorised one does. An invoice with no
    // send, or with sends in other statuses, does not.
    if (talvez(conn,
               QStringLiteral("select 1 as x from nf_saida as n join nf_saida_envios as e on e.id_nf_saida= n.id_nf_saida"
                              " where n.num_pedido_devolucao = :num_pedido and (e.status=:status1 or e.status= :status2)"),
               {{QStringLiteral("num_pedido"), g.idGarantia},
                {QStringLiteral("status1"), QStringLiteral("AUTORIZADA")},
                {QStringLiteral("status2"), QStringLiteral("CANCELADA")}}))
        return {QStringLiteral("Alerta"), S("Garantia faturada não pode ser alterada.")};
    return {};
}

// Looks at nothing but g.situacao, which lets excluiGarantia apply it again to the status read
// under the lock.
Recusa bloqueioExclusao(const Garantia& g)
{
    if (g.situacao == S("EXCLUÍDA"))
        return {QStringLiteral("Alerta"), S("Garantia já está excluída.")};
    if (g.situacao == u"ENVIADA")
        return {QStringLiteral("Alerta"), S("Garantia atualizada não pode ser excluída.")};
    return {};
}

// Excluding is a change of status: the order and its items stay in the tables, and listaGarantias
// still returns it when asked for the excluded ones.
QString excluiGarantia(Connection& conn, Garantia& g)
{
    try {
        shell::gravaEmTransacao(conn, [&] {
            const auto linha = shell::travaDocumento(conn, QStringLiteral("garantias"), QStringLiteral("id_garantia"), g.idGarantia);
            // The rules run on a copy that has the locked row's status, so `g` keeps its own
            // values if the exclusion is refused.
            Garantia lida = g;
            lida.situacao = linha.value(QStringLiteral("situacao")).trimmed();
            if (const Recusa r = bloqueioExclusao(lida); !r.vazia())
                throw shell::GravacaoRecusada(r.mensagem);
            shell::confereVersao(linha, g.versao);
            conn.execSql(QStringLiteral("update garantias set situacao = :s where id_garantia = :id"),
                         {{QStringLiteral("s"), S("EXCLUÍDA")}, {QStringLiteral("id"), g.idGarantia}});
        });
    } catch (const std::exception& e) {
        return shell::mensagemErro(e);
    }
    // Changed in memory once the transaction has gone through, so a failure leaves the window
    // showing the former status.
    g.situacao = S("EXCLUÍDA");
    return {};
}

// Checks what was typed for a new item and returns the first refusal, or an empty text. Numbers
// are still text here; itemDe converts them afterwards and expects this check to have passed.
QString confereItem(Connection& conn, int idGarantia, bool devolucao, const NovoItem& n, const QList<ItemGarantia>& itens)
{
    if (n.idProduto <= 0)
        return S("Escolha um produto para adicionar");
    // Searches the stored items, while the loop at the end searches the list in memory; both are
    // needed, as an item just added is not in the table yet. An item taken out of the list counts
    // as present until the order is saved, because its row is deleted only then.
    if (talvez(conn,
               QStringLiteral("select * from itens_garantia where id_garantia= :id_garantia and id_produto= :id_produto and"
                              " codigo_marca= :codigo_marca"),
               {{QStringLiteral("id_garantia"), idGarantia},
                {QStringLiteral("id_produto"), n.idProduto},
                {QStringLiteral("codigo_marca"), n.codigoMarca}}))
        return S("Este produto já consta nessa garantia");
    if (n.qtde.trimmed().isEmpty() || n.preco.trimmed().isEmpty())
        return S("Preencha todos os campos");
    const auto qtde = shell::leNumero(n.qtde, true);
    if (!qtde.ok())
        return S("O campo Quantidade: ") + qtde.motivo;
    // Tested apart from the bounds so that zero and negative quantities get a message of their
    // own.
    if (!(*qtde.valor > Decimal(0)))
        return S("A quantidade precisa ser maior que zero");
    if (const auto m = shell::checaValor(shell::TipoValor::Quantidade, S("Quantidade"), *qtde.valor))
        return *m;
    const auto preco = shell::leValor(shell::TipoValor::PrecoUnitario, S("Preço"), n.preco);
    if (!preco.ok())
        return preco.mensagem;
    if (!(*preco.valor > Decimal(0)))
        return S("Preço precisa ser maior que 0");
    if (n.codigo.isEmpty() || n.produto.isEmpty() || n.marca.isEmpty())
        return S("Escolha um produto");
    // For a return the key just has to be present at this point; the 44-digit rule is applied by
    // confereGarantia.
    if (devolucao && n.chave.isEmpty())
        return S("Para geração de nota de devolução será necessário a chave da nota original.");
    if (devolucao && n.motivo.trimmed().isEmpty())
        return S("Para geração de nota de devolução será necessário o motivo.");
    if (devolucao) {
        // An empty percentage is read as 0 and goes through the same bounds as a typed one. A
        // return item left at zero is refused later, by confereGarantia.
        const auto perc = shell::leNumero(n.perc.isEmpty() ? QStringLiteral("0") : n.perc, true);
        if (!perc.ok() || shell::checaValor(shell::TipoValor::DescontoPercentual, S("Perc.Dev%"), *perc.valor))
            return S("Para devolução é necessário um percentual de devolução válido");
    }
    for (const auto& i : itens)
        if (i.idProduto == n.idProduto && i.codigoMarca == n.codigoMarca)
            return S("Produto ja se encontra na lista, altere sua quantidade");
    return {};
}

// Turns the checked input into an item for the list. A number that can't be read becomes 0, which
// is why confereItem has to run first. Nothing marks the item as stored, and its sequence is given
// by gravaGarantia. The ncm stays unset until itensGarantia reads it from the product.
ItemGarantia itemDe(const NovoItem& n, bool devolucao)
{
    ItemGarantia i;
    i.idProduto = n.idProduto;
    i.codigoMarca = n.codigoMarca;
    i.codigoProduto = n.codigo;
    i.descricao = n.produto;
    i.marca = n.marca;
    i.quantidade = shell::leNumero(n.qtde).valor.value_or(Decimal(0));
    i.preco = shell::leNumero(n.preco).valor.value_or(Decimal(0));
    // Percentage, key and reason are copied for a return only. Copied to a warranty item, a
    // percentage or key left in the input would make confereGarantia refuse the whole order.
    if (devolucao) {
        i.perc = shell::leNumero(n.perc).valor.value_or(Decimal(0));
        i.chave = n.chave;
        i.motivo = n.motivo;
    }
    return i;
}

// The stock table's `codigo` is matched with the product id, not with the product code shown to
// the user.
Decimal custoProduto(Connection& conn, int idProduto)
{
    return primeira(conn, QStringLiteral("select * from estoque where codigo= :id_produto "), {{QStringLiteral("id_produto"), idProduto}})
        .dec(QStringLiteral("preco_custo"));
}

// Lists purchase orders still "NAO ATUALIZADA", newest first. The null alias fills
// data_recebimento, so the rows fit kColunasOrdem like those of consultaOG.
QList<Registro> consultaOrdensCompra(Connection& conn)
{
    return registros(conn,
                     QStringLiteral("select o.id_ordem_compra as id, o.data, o.previsao, null as data_recebimento, o.comprador,"
                                    " o.situacao, o.frete, f.razao_social as fornecedor, t.razao_social as transportadora"
                                    " from ordem_compra o left join fornecedores f on f.codigo = o.id_fornecedor"
                                    " left join transportadoras t on t.codigo = o.id_transportadora"
                                    " where tipo= :tipo and situacao= :situacao order by o.data desc"),
                     {{QStringLiteral("tipo"), QStringLiteral("ORDEM COMPRA")}, {QStringLiteral("situacao"), QStringLiteral("NAO ATUALIZADA")}},
                     kColunasOrdem);
}

// Renames quantidade_recebida to "recebida" and supplies a null cfop, to give the columns that
// kColunasItem expects.
QList<Registro> itensOrdemCompra(Connection& conn, int idOrdemCompra)
{
    return registros(conn,
                     QStringLiteral("select i.*, i.quantidade_recebida as recebida, null as cfop, p.codigo_produto, p.descricao,"
                                    " m.marca from itens_ordem_compra i left join produtos p on p.id_produto = i.id_produto"
                                    " left join marca m on m.codigo = i.codigo_marca where i.id_ordem_compra = :id order by i.sequencia"),
                     {{QStringLiteral("id"), idOrdemCompra}}, kColunasItem);
}

// The same row shape as consultaOrdensCompra but without a status filter, so excluded orders are
// listed too.
QList<Registro> consultaOG(Connection& conn)
{
    return registros(conn,
                     QStringLiteral("select g.id_garantia as id, g.data, g.previsao_recebimento as previsao, g.data_recebimento,"
                                    " g.comprador, g.situacao, g.frete, f.razao_social as fornecedor, t.razao_social as transportadora"
                                    " from garantias g left join fornecedores f on f.codigo = g.id_fornecedor"
                                    " left join transportadoras t on t.codigo = g.id_transportadora order by g.data desc"),
                     {}, kColunasOrdem);
}

QList<Registro> itensOG(Connection& conn, int idGarantia)
{
    return registros(conn,
                     QStringLiteral("select i.*, i.qtde_recebida as recebida, p.codigo_produto, p.descricao, m.marca"
                                    " from itens_garantia i left join produtos p on p.id_produto = i.id_produto"
                                    " left join marca m on m.codigo = i.codigo_marca where i.id_garantia = :id order by i.sequencia"),
                     {{QStringLiteral("id"), idGarantia}}, kColunasItem);
}

// Searches by order number, supplier or product, where `id` is the value sought, or lists the
// latest orders, where it is ignored. The left joins give one row per matching invoice and send,
// so an order with two entry invoices appears twice.
QList<Registro> consultaGarantias(Connection& conn, BuscaGarantia busca, int id)
{
    static const QString base = QStringLiteral(
        "select g.frete, g.previsao_recebimento, nf.numero_nf, g.id_fornecedor,"
        " g.id_garantia, g.tipo, g.data, f.razao_social as fornecedor,nfse.nnf"
        " from garantias as g"
        " left join fornecedores as f on g.id_fornecedor=f.codigo"
        " left join nf_entrada as nf on nf.id_garantia = g.id_garantia"
        " left join nf_saida as nfs on nfs.num_pedido_devolucao= g.id_garantia"
        " left join nf_saida_envios as nfse on nfs.id_nf_saida = nfse.id_nf_saida ");
    const QStringList colunas {QStringLiteral("id_garantia"), QStringLiteral("tipo"), QStringLiteral("data"),
                               QStringLiteral("fornecedor"), QStringLiteral("frete"), QStringLiteral("previsao_recebimento"),
                               QStringLiteral("numero_nf")};
    const Params p {{QStringLiteral("id"), id}};
    switch (busca) {
    case BuscaGarantia::Numero:
        return registros(conn, base + QStringLiteral("WHERE g.id_garantia = :id"), p, colunas);
    case BuscaGarantia::Fornecedor:
        // The bare id_garantia in the order clause means the selected column, so it is not
        // ambiguous although nf_entrada has one as well; in the where clause the g. prefix is
        // required.
        return registros(conn, base + QStringLiteral("WHERE g.id_fornecedor= :id and g.id_fornecedor = f.codigo order by id_garantia desc"),
                         p, colunas);
    // These are inner joins, unlike those of the base query: an order appears only when it has
    // both a known supplier and an entry invoice.
    case BuscaGarantia::Produto:
        return registros(conn,
                         QStringLiteral("select g.frete, g.id_fornecedor, g.previsao_recebimento, nf.numero_nf, g.id_garantia, g.tipo,"
                                        " g.data, f.razao_social as fornecedor"
                                        " from itens_garantia as i, garantias as g, fornecedores as f , nf_entrada as nf"
                                        " where i.id_garantia=g.id_garantia and g.id_fornecedor = f.codigo and i.id_produto= :id"
                                        " and nf.id_garantia = g.id_garantia order by g.id_garantia desc"),
                         p, colunas);
    case BuscaGarantia::Ultimos:
        break;
    }
    // The limit counts joined rows, so fewer than 50 distinct orders come back when some have
    // several invoices.
    return registros(conn, base + QStringLiteral("order by id_garantia desc limit 50"), {}, colunas);
}

// `tipo` serves only to word the message; the decision rests on the order's status.
QString bloqueioImpressao(const Garantia& g, const QString& tipo)
{
    if (g.situacao == S("EXCLUÍDA"))
        return S("Relatório de ") + tipo + S(" excluída não pode ser gerado");
    return {};
}

// Fills the report template with the order, the company, the supplier and the items, and leaves
// prepare() to the caller. The result holds both the report and its data source: the report keeps
// a plain pointer to the source, so the two must live together.
FichaGarantia montaFichaGarantia(Connection& conn, const QString& pastaPrograma, const Garantia& g,
                                 const QList<ItemGarantia>& itens, const QString& tipo, const QImage& logo)
{
    const platform::report::TemplateLocator locator(pastaPrograma);
    FichaGarantia f {std::make_unique<platform::report::MemoryDataSource>(
                         QStringList {QStringLiteral("codigo"), QStringLiteral("descricao"), QStringLiteral("marca"),
                                      QStringLiteral("preco"), QStringLiteral("nnf"), QStringLiteral("obs"),
                                      QStringLiteral("quantidade"), QStringLiteral("sequencia"), QStringLiteral("ncm"),
                                      QStringLiteral("transportadora")}),
                     platform::report::Report::fromFile(locator.chooseByName(QStringLiteral("estoque"), QStringLiteral("garantia")))};
    // Values go by position and must follow the column list above. Columns without a value here,
    // such as nnf and obs, still need a placeholder, or the later ones would shift.
    for (const auto& i : itens)
        f.produtos->addRow({i.codigoProduto, i.descricao.left(40), i.marca, QVariant::fromValue(i.preco), QString(), QString(),
                            QVariant::fromValue(i.quantidade), QVariant(), i.ncm, QString()});
    auto& r = f.report;
    // The name must be the one used in the template's expressions, such as [frxDBProdutos.preco].
    r.setDataSource(QStringLiteral("frxDBProdutos"), f.produtos.get());
    // Skips an object the template doesn't have, so a template adapted by the user may leave
    // fields out without stopping the print.
    const auto texto = [&r](const char* objeto, const QString& valor) {
        if (r.hasObject(QString::fromLatin1(objeto)))
            r.setText(QString::fromLatin1(objeto), valor);
    };
    // Trims each part and joins them with one space. Empty parts still count: "Rua A", "10" and an
    // empty complement give "Rua A 10" with a space at the end.
    const auto junta = [](const QStringList& partes) {
        QStringList p;
        for (const auto& x : partes)
            p.append(x.trimmed());
        return p.join(QLatin1Char(' '));
    };
    const Linha e = primeira(conn, QStringLiteral("select * from empresa limit 1"));
    texto("memo6", e.txt(QStringLiteral("razaosocial")));
    texto("memo12", junta({e.txt(QStringLiteral("cnpj")), e.txt(QStringLiteral("inscest"))}));
    texto("memo2", junta({e.txt(QStringLiteral("endereco")), e.txt(QStringLiteral("numero")), e.txt(QStringLiteral("complemento"))}));
    texto("memo3", junta({e.txt(QStringLiteral("bairro")), e.txt(QStringLiteral("cidade"))}));
    texto("memo19", junta({e.txt(QStringLiteral("uf")), e.txt(QStringLiteral("cep")), e.txt(QStringLiteral("telefone1"))}));
    texto("memo45", e.txt(QStringLiteral("email")));
    texto("memo21", g.data.toString(QStringLiteral("dd/MM/yyyy")));
    texto("memo25", g.previsaoRecebimento.toString(QStringLiteral("dd/MM/yyyy")));
    const Linha fo = primeira(conn, QStringLiteral("select * from fornecedores where codigo = :c"), {{QStringLiteral("c"), g.idFornecedor}});
    texto("memo27", fo.txt(QStringLiteral("razao_social")));
    texto("memo30", junta({fo.txt(QStringLiteral("endereco")), fo.txt(QStringLiteral("numero")), fo.txt(QStringLiteral("complemento"))}));
    texto("memo32", fo.txt(QStringLiteral("cidade")) + QStringLiteral("/ ") + fo.txt(QStringLiteral("uf")));
    texto("memo48", fo.txt(QStringLiteral("telefone1")) + QLatin1Char(' ') + fo.txt(QStringLiteral("email")));
    texto("memo1", QStringLiteral("TRANSP.: ")
                       + primeira(conn, QStringLiteral("select razao_social from transportadoras where codigo = :c"),
                                  {{QStringLiteral("c"), g.idTransportadora}})
                             .txt(QStringLiteral("razao_social")));
    const Linha en = primeira(conn, QStringLiteral("select * from empresa_endereco order by id_empresa_endereco limit 1"));
    texto("memo34", junta({en.txt(QStringLiteral("endereco")), en.txt(QStringLiteral("numero")), en.txt(QStringLiteral("complemento"))}));
    texto("memo35", en.txt(QStringLiteral("cidade")) + QStringLiteral("/ ") + en.txt(QStringLiteral("uf")));
    texto("memo36", en.txt(QStringLiteral("telefone1")));
    texto("memo49", en.txt(QStringLiteral("email")));
    texto("memo47", g.obs);
    // The heading follows the `tipo` argument, not g.tipo; anything other than "GARANTIA" gets the
    // return heading.
    texto("memo5", tipo == u"GARANTIA" ? S("ORDEM DE GARANTIA DE PEÇAS Nº") : S("ORDEM DE DEVOLUÇÃO DE PEÇAS Nº"));
    texto("memo40", QString::number(g.idGarantia));
    // The price columns follow the company's entry-value mask; another mask keeps the design's.
    const QString mascara = e.txt(QStringLiteral("mascara_valor_entrada"));
    static const QStringList mascaras {QStringLiteral("###,##0.000"), QStringLiteral("###,##0.00"), QStringLiteral("###,##0.0"),
                                       QStringLiteral("###,##0")};
    // The mask becomes part of a report expression, hence the fixed list. With "###,##0.00" the
    // price cell is set to [frxDBProdutos.preco|###,##0.00], and the line total gets the same
    // format.
    if (mascaras.contains(mascara)) {
        texto("memo28", QStringLiteral("[frxDBProdutos.preco|") + mascara + QStringLiteral("]"));
        texto("memo29", QStringLiteral("[frxDBProdutos.quantidade * frxDBProdutos.preco|") + mascara + QStringLiteral("]"));
    }
    // Without a logo given, the company record's one (the bytes as the server writes them in hex).
    QImage imagem = logo;
    // PostgreSQL writes bytea in hex with a leading \x; mid(2) drops these two characters before
    // decoding. Bytes that are no readable image give a null QImage, and the template's own
    // picture stays.
    if (imagem.isNull() && e.txt(QStringLiteral("logo")).startsWith(QStringLiteral("\\x")))
        imagem = QImage::fromData(QByteArray::fromHex(e.txt(QStringLiteral("logo")).mid(2).toLatin1()));
    if (!imagem.isNull() && r.hasObject(QStringLiteral("picture1")))
        r.setPicture(QStringLiteral("picture1"), imagem);
    return f;
}

// Exports the order to PDF and hands it to `envia` for each contact marked to receive it. The
// first exception ends the loop and returns its text; contacts served before it have already been
// sent theirs. With no contact marked, no file is written and the result is empty.
QString enviaGarantia(Connection& conn, const QString& pastaPrograma, const QString& pasta, const Garantia& g,
                      const QList<ItemGarantia>& itens, const QString& tipo, const QList<Contato>& contatos,
                      const EnviaEmail& envia)
{
    try {
        // One path for all contacts, named after the type, so each export replaces the previous
        // file. `envia` has to be done with the file, or have its own copy, before it returns.
        const QString arquivo = QDir(pasta).filePath(tipo + QStringLiteral(".pdf"));
        for (const auto& c : contatos) {
            if (!c.envia)
                continue;
            // The empty logo makes montaFichaGarantia use the one in the company record.
            auto ficha = montaFichaGarantia(conn, pastaPrograma, g, itens, tipo, {});
            ficha.report.prepare();
            platform::report::exportPdf(ficha.report, arquivo);
            // Without a callback the PDF is still written to the folder, just not sent.
            if (envia)
                envia(c.email, tipo, tipo + QStringLiteral(" em anexo"), {arquivo});
        }
    } catch (const std::exception& e) {
        return S("Erro ao enviar") + tipo + QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace kiv::purchasing::devolucao
