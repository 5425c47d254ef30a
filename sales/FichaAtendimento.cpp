/*
 * Supplies the order-entry window with lists, texts and rows ready to show, and passes typed item
 * values to the order session. Most functions are single reads that return plain texts or code and
 * name pairs, with nulls mostly turned into empty texts. The item grid rests on one column order
 * shared by ColunaItem, titulosItens and textosItem, which must change together. Typed values go
 * through alteraItem, which parses them and lets the session apply its rules. The orders page is
 * built from a layout stored in the database, so its columns are known only at run time.
 */
#include "sales/FichaAtendimento.h"

#include "platform/db/Connection.h"
#include "platform/db/ResultRows.h"
#include "shell/Valores.h"

#include <QDate>
#include <QDateTime>

namespace kiv::sales {

using platform::db::Repeat;

namespace {

QString dinheiro(const Decimal& d) { return d.format(u"###,##0.00"); }

// The statement must select the code first and the name second, as columns are read by position.
// The order of the list is that of the query.
QList<std::pair<int, QString>> codigosENomes(Connection& conn, const QString& sql, const platform::db::Params& p = {})
{
    QList<std::pair<int, QString>> lista;
    const auto r = conn.exec(sql, p, Repeat::IfSafe);
    for (int i = 0; i < r.rows(); ++i)
        lista.append({r.text(i, 0).toInt(), r.text(i, 1).trimmed()});
    return lista;
}

} // namespace

QStringList tiposVenda()
{
    return {QStringLiteral("ORÇAMENTO"), QStringLiteral("VENDA"),  QStringLiteral("INDUSTRIALIZACAO"),
            QStringLiteral("GARANTIA"),  QStringLiteral("BRINDE"), QStringLiteral("TRANSFERENCIA")};
}

QList<std::pair<int, QString>> opcoesFicha(Connection& conn, ListaFicha lista)
{
    switch (lista) {
    case ListaFicha::Clientes:
        return codigosENomes(conn, QStringLiteral("select id_cliente, nome from clientes where ativo = 'SIM' order by nome"));
    case ListaFicha::Vendedores:
        return codigosENomes(conn, QStringLiteral("select codigo, nome from vendedores where ativo = 'SIM' order by nome"));
    case ListaFicha::Representantes:
        return codigosENomes(
            conn, QStringLiteral("select codigo, razao_social from representacoes where ativo = 'SIM' order by razao_social"));
    case ListaFicha::Condicoes:
        return codigosENomes(
            conn, QStringLiteral("select codigo, descricao from condicaopag where ativo = 'SIM' order by descricao, codigo"));
    case ListaFicha::Transportadoras:
        return codigosENomes(
            conn, QStringLiteral("select codigo, razao_social from transportadoras where ativo = 'SIM' order by razao_social"));
    case ListaFicha::Modalidades:
        return codigosENomes(conn,
                             QStringLiteral("select codigo, descricao from modalidadepag where ativo = 'SIM' order by descricao"));
    }
    return {};
}

// The amount stays as the server's text, which linhaFrete later parses back into a number.
QList<std::pair<QString, QString>> fretesFicha(Connection& conn)
{
    QList<std::pair<QString, QString>> lista;
    const auto r = conn.exec(QStringLiteral("select descricao, valor from frete order by descricao"), {}, Repeat::IfSafe);
    for (int i = 0; i < r.rows(); ++i)
        lista.append({r.text(i, 0).trimmed(), r.isNull(i, 1) ? QStringLiteral("0") : r.text(i, 1)});
    return lista;
}

// Row 0 stands for no freight, so the index in valores is shifted by one: amounts "0", "15.00",
// "15.00" with a freight of 15 give row 2. An amount found in no entry also gives 0.
int linhaFrete(const QStringList& valores, const CabecalhoPedido& c)
{
    if (!c.freteEscolhido)
        return 0;
    for (int i = 0; i < valores.size(); ++i)
        if (Decimal::tryParse(valores[i]) == c.valor_frete)
            return i + 1;
    return 0;
}

QStringList titulosItens()
{
    return {QStringLiteral("It"),          QStringLiteral("Código"),  QStringLiteral("Descrição"),  QStringLiteral("Marca"),
            QStringLiteral("Qtd"),         QStringLiteral("Qtd Dev"), QStringLiteral("Pr Unitário"), QStringLiteral("%Desc"),
            QStringLiteral("Pr Líquido"), QStringLiteral("IPI"),     QStringLiteral("ST"),          QStringLiteral("Total"),
            QStringLiteral("Inf Adicionais")};
}

// These are the same five columns alteraItem accepts; one opened here but not handled there would
// silently drop what the user typed.
bool colunaItemEditavel(int coluna)
{
    using C = ColunaItem;
    return coluna == C::Qtd || coluna == C::PrUnitario || coluna == C::PercDesc || coluna == C::PrLiquido || coluna == C::InfAdicionais;
}

bool colunaItemTexto(int coluna)
{
    using C = ColunaItem;
    return coluna == C::Descricao || coluna == C::Marca || coluna == C::Codigo || coluna == C::InfAdicionais;
}

// One text per column in ColunaItem order. The unit price column shows preco_original and the net
// price column preco, matching the session calls alteraItem makes for them.
QStringList textosItem(const ItemPedido& i)
{
    return {QString::number(i.item_pedido),       i.codigo_produto,
            i.descricao,                          i.marca,
            i.quantidade.format(u"0.###"),        i.quantidade_devolvida.format(u"0.###"),
            i.preco_original.format(u"#,##0.00"), i.desconto.format(u"##0.0000"),
            i.preco.format(u"#,##0.00"),          dinheiro(i.ipi),
            dinheiro(i.st),                       dinheiro(i.total),
            i.inf_adicionais};
}

// Handles one typed cell in three steps: free text goes straight to the session, a numeric column
// is parsed by its kind, and the parsed value goes to that column's session method. An empty
// result means nothing was refused; a Recusa carries the message to show.
Resultado alteraItem(SessaoPedido& s, int linha, int coluna, const QString& texto)
{
    using C = ColunaItem;
    if (coluna == C::InfAdicionais) {
        s.alteraInformacao(linha, texto);
        return std::nullopt;
    }
    // Leaves before the caption lookup, which needs a valid index, and before the final return,
    // which treats whatever remains as the unit price.
    if (coluna != C::Qtd && coluna != C::PercDesc && coluna != C::PrLiquido && coluna != C::PrUnitario)
        return std::nullopt;
    using shell::TipoValor;
    const TipoValor tipo = coluna == C::Qtd ? TipoValor::Quantidade
        : coluna == C::PercDesc             ? TipoValor::DescontoPercentual
                                            : TipoValor::PrecoUnitario;
    // A zero quantity keeps the session's own rule (back to 1 with its message).
    const auto v = coluna == C::Qtd && shell::leNumero(texto).valor == Decimal(0)
        ? shell::ValorLido {Decimal(0), {}}
        : shell::leValor(tipo, titulosItens().at(coluna), texto);
    // Returns before any session method is called, so text that cannot be accepted leaves the item
    // as it was.
    if (!v.ok())
        return Recusa {QStringLiteral("Alerta"), v.mensagem, {}};
    if (coluna == C::Qtd)
        return s.alteraQuantidade(linha, *v.valor);
    if (coluna == C::PercDesc)
        return s.alteraDesconto(linha, *v.valor);
    if (coluna == C::PrLiquido)
        return s.alteraPreco(linha, *v.valor);
    return s.alteraPrecoOriginal(linha, *v.valor);
}

// Runs two independent lookups sharing the one parameter set, since both statements use :n.
NotaCaixaPedido notaCaixaPedido(Connection& conn, int numPedido)
{
    platform::db::Params pn;
    pn.add(QStringLiteral("n")).setValue(numPedido);
    // The status test sits in the join and not in the where clause, so an invoice with no
    // authorised transmission still yields its modelo. The newest invoice wins even then: if
    // invoice 10 is authorised and 12 is not, numNf is empty and modelo comes from 12.
    const auto nota = conn.exec(QStringLiteral("select e.nnf, n.modelo from nf_saida n"
                                               " left join nf_saida_envios e on e.id_nf_saida = n.id_nf_saida"
                                               " and e.status = 'AUTORIZADA'"
                                               " where n.num_pedido = :n order by n.id_nf_saida desc,"
                                               " e.id_nf_saida_envio desc limit 1"),
                                pn, Repeat::IfSafe);
    NotaCaixaPedido r;
    r.numNf = nota.rows() > 0 && !nota.isNull(0, 0) ? nota.text(0, 0).trimmed() : QString();
    r.modelo = nota.rows() > 0 && !nota.isNull(0, 1) ? nota.text(0, 1).trimmed() : QString();
    const auto caixa =
        conn.exec(QStringLiteral("select data from caixa where num_pedido = :n order by id_caixa limit 1"), pn, Repeat::IfSafe);
    // The first entry is the one with the lowest id_caixa; if it has no date, the text stays empty
    // and later entries are not tried.
    if (caixa.rows() > 0 && !caixa.isNull(0, 0))
        r.caixa = QDate::fromString(caixa.text(0, 0), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
    return r;
}

QList<std::pair<int, QString>> enderecosEntrega(Connection& conn, int idCliente)
{
    platform::db::Params p;
    p.add(QStringLiteral("c")).setValue(idCliente);
    return codigosENomes(conn,
                         QStringLiteral("select id_cliente_entrega, endereco from clientes_entrega"
                                        " where id_cliente = :c order by id_cliente_entrega"),
                         p);
}

// The result has nine texts in the order of the select list, whether or not the address exists, so
// a caller can index it without checking the size.
QStringList enderecoEntrega(Connection& conn, int idEntrega)
{
    platform::db::Params p;
    p.add(QStringLiteral("id")).setValue(idEntrega);
    const auto r = conn.exec(QStringLiteral("select endereco, numero, complemento, bairro, cidade, uf, cep, telefone1, telefone2"
                                            " from clientes_entrega where id_cliente_entrega = :id"),
                             p, Repeat::IfSafe);
    QStringList textos;
    for (int c = 0; c < 9; ++c)
        textos << (r.rows() > 0 && !r.isNull(0, c) ? r.text(0, c).trimmed() : QString());
    return textos;
}

// Counts characters as given, punctuation included, so the number should come as bare digits: ten
// take the shorter mask, eleven the longer.
QString mascaraTelefone(const QString& numero)
{
    return numero.size() > 10 ? QStringLiteral("(99)99999-9999;0;_") : QStringLiteral("(99)9999-9999;0;_");
}

bool temCompradoresAutorizados(Connection& conn, int idCliente)
{
    platform::db::Params p;
    p.add(QStringLiteral("c")).setValue(idCliente);
    return conn.exec(QStringLiteral("select 1 from clientes_autorizados where id_cliente = :c limit 1"), p, Repeat::IfSafe).rows()
        > 0;
}

// The column's type is tested before the mask, so a mask set on a date column has no effect. A
// date that cannot be parsed becomes an empty text, while a non-numeric text under a mask is
// returned unchanged.
QString textoCelulaGrade(const QString& texto, platform::db::FieldType tipo, const QString& mascara)
{
    if (texto.isEmpty())
        return texto;
    // Dates as the user reads them everywhere else, not the server's ISO text.
    if (tipo == platform::db::FieldType::Date)
        return QDate::fromString(texto, Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
    if (tipo == platform::db::FieldType::DateTime)
        return QDateTime::fromString(texto.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
            .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (!mascara.isEmpty())
        if (const auto d = Decimal::tryParse(texto))
            return d->format(mascara);
    return texto;
}

// Reads the layout first, then the orders, and matches the two by column name. In the result,
// titulos and larguras run parallel, as do numeros and linhas, and each row has one text per
// layout column.
GradePedidos gradePedidos(Connection& conn, const QList<int>& numeros)
{
    const auto layout = conn.exec(QStringLiteral("select campo, campo_exibicao, largura, mascara from telas"
                                                 " where tabela = 'ATENDIMENTO_GRADE' order by posicao"),
                                  {}, Repeat::IfSafe);
    GradePedidos g;
    QStringList campos;
    QStringList mascaras;
    for (int i = 0; i < layout.rows(); ++i) {
        // Lower case matches the names PostgreSQL gives to unquoted columns, since the comparison
        // below is exact.
        campos << layout.text(i, 0).trimmed().toLower();
        g.titulos << (layout.isNull(i, 1) ? layout.text(i, 0).trimmed() : layout.text(i, 1).trimmed());
        g.larguras << (layout.isNull(i, 2) ? -1 : layout.text(i, 2).toInt());
        mascaras << (layout.isNull(i, 3) ? QString() : layout.text(i, 3).trimmed());
    }
    // With a layout but no orders, the titles and widths are still returned, so an empty grid can
    // show its header.
    if (campos.isEmpty() || numeros.isEmpty())
        return g;
    QStringList lista;
    for (int n : numeros)
        lista << QString::number(n);
    platform::db::Params p;
    // Sends the numbers as one array literal, such as {12,15}, so the statement stays the same for
    // any count. Rows come back by order number descending, not in the order of the list; a
    // repeated number gives one row and an unknown one none.
    p.add(QStringLiteral("numeros")).setValue(QString(QStringLiteral("{") + lista.join(QLatin1Char(',')) + QStringLiteral("}")));
    const auto r = conn.exec(QStringLiteral("select p.*, v.nome as vendedor, c.nome as cliente from pedidos p"
                                            " left join vendedores v on v.codigo = p.codigo_vendedor"
                                            " left join clientes c on c.id_cliente = p.codigo_cliente"
                                            " where p.num_pedido = any(:numeros::int[]) order by p.num_pedido desc"),
                             p, Repeat::IfSafe);
    const QList<platform::db::ResultColumn> doResultado = platform::db::resultColumns(r);
    QList<int> colunas;
    for (const QString& campo : std::as_const(campos)) {
        int achada = -1;
        // The search runs on after a match, so the last column of a name wins: the joined vendedor
        // and cliente names, selected after p.*, take precedence over order columns called the
        // same.
        for (int c = 0; c < doResultado.size(); ++c)
            if (doResultado.at(c).name == campo)
                achada = c;
        // A layout field absent from the result keeps its place as -1 and shows empty cells;
        // dropping it would shift the later texts under the wrong titles.
        colunas << achada;
    }
    for (int i = 0; i < r.rows(); ++i) {
        QStringList linha;
        for (int k = 0; k < colunas.size(); ++k) {
            const int c = colunas[k];
            const QString texto = c < 0 || r.isNull(i, c) ? QString() : r.text(i, c).trimmed();
            linha << textoCelulaGrade(texto, c >= 0 ? doResultado.at(c).type : platform::db::FieldType::Unknown, mascaras[k]);
        }
        // Reads the first column of p.*, so this relies on num_pedido being the first column of
        // the pedidos table.
        g.numeros << r.text(i, 0).toInt();
        g.linhas << linha;
    }
    return g;
}

} // namespace kiv::sales
