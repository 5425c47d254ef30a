/*
 * Runs the telephone-order counter of a shop: the cash register's day, the orders taken against
 * it, their finish with stock going out, and the callers. The functions are free and keep no state
 * between calls; what lasts is in the database, and the order being edited travels as a
 * PedidoTele. An open register comes first, then a new or loaded order is edited, totalled and
 * saved with its payment, and later finished with a deliverer. The functions named recusa...
 * return the text of a refusal, or nullopt when the step may go on.
 */
#include "sales/telefone/AtendimentoTele.h"

#include "finance/liquidacao/LancamentosCaixa.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "registers/clientes/ClientesGravacao.h"
#include "registers/produtos/MovimentoEstoque.h"
#include "sales/PedidoCalculo.h"
#include "shell/Gravacao.h"
#include "shell/Logs.h"
#include "shell/Tdmgeral.h"
#include "shell/Valores.h"
#include "sales/RecuperaPedido.h"

#include <stdexcept>

namespace kiv::sales::telefone {

using platform::db::Params;
using platform::db::Repeat;
using platform::db::keyOrNull;

namespace {

// Values of pedidos.situacao. The SQL below also spells several of them as literals, so a changed
// constant must be changed there too. An order is saved as NAO ATENDIDO, becomes ATENDIDO in
// finalizaVenda, and ends as EXCLUIDO or CANCELADO when deleted or abandoned.
const QString kNaoAtendido = QStringLiteral("NAO ATENDIDO");
const QString kRecuperado = QStringLiteral("RECUPERADO");
const QString kAtendido = QStringLiteral("ATENDIDO");
const QString kExcluido = QStringLiteral("EXCLUIDO");
const QString kCancelado = QStringLiteral("CANCELADO");

// The map's keys must equal the placeholder names in the SQL, without the colon. The same map may
// serve several statements, as relatorioFechamento does with its date and register number.
Params parametros(const QVariantMap& m)
{
    Params p;
    for (auto i = m.cbegin(); i != m.cend(); ++i)
        p.add(i.key()).setValue(i.value());
    return p;
}

// Turns an empty text into an invalid QVariant, so that the column receives no value instead of an
// empty string.
QVariant textoOuNulo(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// For statements that end in "returning" one number, inserts and updates alike. Repeat::Never
// matters because a second run would add another order or advance a counter twice. With no row
// returned the result is 0, which the callers' number fields treat as "no number".
int insereRetornando(Connection& c, const QString& sql, const QVariantMap& m)
{
    const auto r = c.exec(sql, parametros(m), Repeat::Never);
    return r.rows() > 0 ? r.text(0, 0).toInt() : 0;
}

void executa(Connection& c, const QString& sql, const QVariantMap& m)
{
    (void)c.execSql(sql, parametros(m));
}

// Reads the first column of the first row. No row, a NULL and a blank text all come back as an
// empty string, so callers cannot tell them apart; those that go on to toInt() then get 0.
QString valorTexto(Connection& c, const QString& sql, const QVariantMap& m = {})
{
    const auto r = c.exec(sql, parametros(m), Repeat::IfSafe);
    return r.rows() > 0 && !r.isNull(0, 0) ? r.text(0, 0).trimmed() : QString();
}

// The payment modality the change is given in: the first whose description begins with "dinheiro".
int modalidadeDinheiro(Connection& c)
{
    // The lowest code wins when several descriptions match. With no match the result is 0:
    // abreCaixa then records no initial change, and gravaPedido passes the 0 through keyOrNull.
    return valorTexto(c, QStringLiteral("select codigo from modalidadepag where upper(descricao) like 'DINHEIRO%' "
                                        "order by codigo limit 1"))
        .toInt();
}

// A negative or zero count gives an empty string, which lets the callers pass a plain width minus
// length without checking it first.
QString espacos(int n)
{
    return n > 0 ? QString(n, QLatin1Char(' ')) : QString();
}

// Pads on the right and never cuts: "12" at width 5 gets three spaces, while a text of seven
// letters stays whole and pushes the rest of its line to the right.
QString preenche(const QString& s, int largura)
{
    return s + espacos(largura - s.size());
}

} // namespace

// The date comes from the database and not from the workstation, so all workstations share one
// calendar. In PostgreSQL current_date is fixed at the start of the transaction, so calls inside
// one transaction agree even across midnight.
QDate dataServidor(Connection& conn)
{
    return QDate::fromString(valorTexto(conn, QStringLiteral("select current_date::text")), Qt::ISODate);
}

// to_char drops the fraction of a second, which the "hh:mm:ss" pattern would not accept. As with
// the date, inside a transaction this is the time the transaction began.
QTime horaServidor(Connection& conn)
{
    return QTime::fromString(valorTexto(conn, QStringLiteral("select to_char(localtime, 'HH24:MI:SS')")),
                             QStringLiteral("hh:mm:ss"));
}

// The company's setting that decides whose register counts as open: with AGRUPADO, caixaAberto is
// meant to be asked without the user filter, so one user's register serves the others. A missing
// company row gives false.
bool caixaAgrupado(Connection& conn)
{
    return valorTexto(conn, QStringLiteral("select tipo_fechamento from empresa limit 1")) == u"AGRUPADO";
}

// A register is open while its row has an opening time and no closing time. The result holds the
// oldest such row, so a register left open on an earlier day comes before today's; cabecalhoCaixa
// and recusaAbertura rely on this to report it.
std::optional<CaixaTele> caixaAberto(Connection& conn, int idUsuario, bool agrupado)
{
    QString sql = QStringLiteral("select id_caixa, data, num_caixa, hora_abertura from caixa "
                                 "where hora_abertura is not null and hora_fechamento is null");
    QVariantMap p;
    if (!agrupado) {
        sql += QStringLiteral(" and id_usuario = :usuario");
        p.insert(QStringLiteral("usuario"), idUsuario);
    }
    sql += QStringLiteral(" order by data, id_caixa limit 1");
    const auto l = consultaLinhas(conn, sql, p);
    if (l.isEmpty())
        return std::nullopt;
    return CaixaTele {inteiro(l[0], QStringLiteral("id_caixa")), data(l[0], QStringLiteral("data")),
                      inteiro(l[0], QStringLiteral("num_caixa")), hora(l[0], QStringLiteral("hora_abertura"))};
}

// Three cases: no register, a register of another date, and today's. Only the last fills the third
// field, the register number, so an unclosed register from another day shows its date and user but
// no number. The server's date must be passed, since the comparison is by exact day.
CabecalhoCaixa cabecalhoCaixa(const std::optional<CaixaTele>& caixa, const QDate& servidor, const QString& nomeUsuario)
{
    if (!caixa)
        return {QStringLiteral("Caixa fechado"), {}, {}};
    if (caixa->data != servidor)
        return {QStringLiteral("Caixa não foi fechado em: ") + caixa->data.toString(QStringLiteral("dd/MM/yyyy")),
                nomeUsuario, {}};
    return {QStringLiteral("Caixa aberto em: ") + caixa->data.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ')
                + caixa->horaAbertura.toString(QStringLiteral("hh:mm:ss")),
            nomeUsuario, QString::number(caixa->numCaixa)};
}

// Any open register blocks a new one; the date only chooses the message. It must be asked with the
// result of caixaAberto, because abreCaixa does not check this itself.
std::optional<QString> recusaAbertura(const std::optional<CaixaTele>& caixa, const QDate& servidor)
{
    if (!caixa)
        return std::nullopt;
    if (caixa->data != servidor)
        return QStringLiteral("O caixa não foi fechado no dia anterior");
    return QStringLiteral("O caixa já está aberto");
}

// Hands out consecutive numbers per name and day from contador_diario. "CAIXA" continues from the
// register numbers; any other name continues from pedidos.contagem. Example: with orders up to 7
// and no counter row yet, the insert stores 7 and the update returns 8; the next call returns 9.
int proximoNumeroDia(Connection& conn, const QString& nome, const QDate& dia)
{
    const QString inicio = nome == u"CAIXA"
        ? QStringLiteral("(select max(num_caixa) from caixa where data = :dia)")
        : QStringLiteral("(select max(contagem) from pedidos where data_pedido = :dia)");
    // Creates the day's row only if it is missing, starting from the highest number already in
    // use, or 0. With "do nothing", two workstations arriving together end up with one row, and an
    // existing counter is never set back.
    executa(conn,
            QStringLiteral("insert into contador_diario (nome, data, ultimo) values (:nome, :dia, coalesce(")
                + inicio + QStringLiteral(", 0)) on conflict (nome, data) do nothing"),
            {{QStringLiteral("nome"), nome}, {QStringLiteral("dia"), dia}});
    // The increment and the read are one statement, so two callers cannot receive the same number:
    // the row stays locked until the first caller's transaction ends. If that transaction rolls
    // back, the number is given out again.
    return insereRetornando(conn,
                            QStringLiteral("update contador_diario set ultimo = ultimo + 1 where nome = :nome and data = :dia "
                                           "returning ultimo"),
                            {{QStringLiteral("nome"), nome}, {QStringLiteral("dia"), dia}});
}

// Lists one entry per active stock row, so a product stocked in two brands appears twice. The last
// field, the quantity, stays empty for the user to type; abreCaixa and relatorioAbertura parse it
// later. Without a group the list covers all groups.
QList<ProdutoRetirado> produtosParaRetirada(Connection& conn, std::optional<int> grupo1)
{
    QString sql = QStringLiteral("select p.codigo_produto, p.descricao, p.id_produto, e.codigo_marca from produtos p "
                                 "join estoque e on e.codigo = p.id_produto where e.ativo = 'SIM'");
    QVariantMap m;
    if (grupo1) {
        sql += QStringLiteral(" and p.codigo_grupo1 = :grupo");
        m.insert(QStringLiteral("grupo"), *grupo1);
    }
    sql += QStringLiteral(" order by p.descricao, e.codigo_marca");
    QList<ProdutoRetirado> out;
    for (const Linha& l : consultaLinhas(conn, sql, m))
        out << ProdutoRetirado {inteiro(l, QStringLiteral("id_produto")), inteiro(l, QStringLiteral("codigo_marca")),
                                texto(l, QStringLiteral("codigo_produto")).left(30),
                                texto(l, QStringLiteral("descricao")).left(40), {}};
    return out;
}

// The register number, the opening entry, the initial change and the withdrawn products share one
// transaction and are committed together at the end. A failure halfway must not leave an open
// register without its products.
Abertura abreCaixa(Connection& conn, finance::liquidacao::LancamentosCaixa& lancamentos, int idUsuario, const Decimal& troco,
                    const QList<ProdutoRetirado>& produtos)
{
    platform::db::Transaction tx(conn);
    Abertura a;
    a.data = dataServidor(conn);
    a.numCaixa = proximoNumeroDia(conn, QStringLiteral("CAIXA"), a.data);
    const QTime agora = horaServidor(conn);
    finance::liquidacao::LancamentoCaixa abertura;
    abertura.idUsuario = idUsuario;
    abertura.tipoRegistro = QStringLiteral("ABERTURA");
    abertura.data = a.data;
    abertura.horaAbertura = agora;
    abertura.numCaixa = a.numCaixa;
    abertura.obs = QStringLiteral("Abertura de Caixa");
    a.idCaixa = lancamentos.lanca(conn, abertura);
    const int dinheiro = modalidadeDinheiro(conn);
    // With no change, or no cash modality to book it under, only the opening entry exists. This
    // second entry repeats the date and register number, which tie it to the same register, but
    // sets no horaAbertura: that field marks the entry caixaAberto looks for.
    if (troco > Decimal(0) && dinheiro > 0) {
        finance::liquidacao::LancamentoCaixa inicial;
        inicial.idUsuario = idUsuario;
        inicial.tipoRegistro = QStringLiteral("ABERTURA");
        inicial.data = a.data;
        inicial.numCaixa = a.numCaixa;
        inicial.obs = QStringLiteral("Troco inicial");
        inicial.operacao = QStringLiteral("+");
        inicial.total = QVariant::fromValue(troco);
        inicial.totalRecebido = QVariant::fromValue(troco);
        inicial.pagamentos.append({dinheiro, QVariant::fromValue(troco)});
        (void)lancamentos.lanca(conn, inicial);
    }
    for (const ProdutoRetirado& p : produtos) {
        // A quantity that is blank or not a number is stored as null and not as zero. The row is
        // still written, so the product appears in the closing report with an empty "Retirado"
        // column beside what was sold.
        const auto qtde = Decimal::tryParse(p.qtde.trimmed());
        executa(conn,
                QStringLiteral("insert into caixa_produtos (num_caixa, data, id_produto, id_marca, qtde) values "
                               "(:num, :data, :produto, :marca, :qtde)"),
                {{QStringLiteral("num"), a.numCaixa}, {QStringLiteral("data"), a.data},
                 {QStringLiteral("produto"), p.idProduto}, {QStringLiteral("marca"), p.idMarca},
                 {QStringLiteral("qtde"), qtde ? QVariant::fromValue(*qtde) : QVariant()}});
    }
    tx.commit();
    return a;
}

// Builds the slip from the values just used for the opening, without reading the database. The
// shop's name is centred on 32 columns: a name of 7 letters gets (32 − 7) / 2 = 12 spaces, and one
// longer than 32 starts at the left edge.
QStringList relatorioAbertura(const QString& fantasia, const QString& usuario, int numCaixa, const QDate& hoje,
                              const Decimal& troco, const QList<ProdutoRetirado>& produtos)
{
    QStringList l;
    l << QStringLiteral("   RELATÓRIO DE ABERTURA DE CAIXA");
    // The whole part of 16 − length ÷ 2: a half is dropped.
    l << espacos((32 - static_cast<int>(fantasia.size())) / 2) + fantasia;
    l << QStringLiteral("        Usuário: ") + usuario;
    l << QStringLiteral("          Caixa: ") + QString::number(numCaixa);
    l << QStringLiteral("           DATA: ") + hoje.toString(QStringLiteral("dd-MM-yyyy"));
    l << QStringLiteral("TROCO DE INICIO: ") + troco.format(u"#,##0.00");
    l << QString();
    l << QStringLiteral("Qtde Produto");
    l << QStringLiteral("---- -----------------------------");
    for (const ProdutoRetirado& p : produtos) {
        // The quantity fills 5 columns, matching the four dashes and the space of the heading. An
        // unreadable quantity prints as 5 spaces, so the description keeps its column.
        const auto q = Decimal::tryParse(p.qtde.trimmed());
        l << preenche(q ? textoNumero(*q) : QString(), 5) + p.descricao;
    }
    return l;
}

// The id only serves to find the date and register number. All figures are then gathered over the
// caixa rows that share this pair, because the opening and the sales are separate rows of the same
// register. An unknown id gives an empty list.
QStringList relatorioFechamento(Connection& conn, int idCaixa)
{
    const auto c = consultaLinhas(conn, QStringLiteral("select data, num_caixa from caixa where id_caixa = :id"),
                                  {{QStringLiteral("id"), idCaixa}});
    if (c.isEmpty())
        return {};
    const QVariantMap m {{QStringLiteral("data"), data(c[0], QStringLiteral("data"))},
                         {QStringLiteral("num"), inteiro(c[0], QStringLiteral("num_caixa"))}};
    // Text of a subquery that is pasted into the statements below. It uses :data and :num, so a
    // statement that includes it must be run with the map m.
    const QString pedidosDoCaixa = QStringLiteral("(select num_pedido from caixa where data = :data and num_caixa = :num "
                                                  "and num_pedido is not null)");
    QStringList l {QStringLiteral("   RELATÓRIO DE FECHAMENTO DE CAIXA"),
                   QStringLiteral("          Caixa: ") + QString::number(inteiro(c[0], QStringLiteral("num_caixa"))),
                   QStringLiteral("           DATA: ") + data(c[0], QStringLiteral("data")).toString(QStringLiteral("dd-MM-yyyy")),
                   QString(), QStringLiteral("Retirado Vendido Produto"), QStringLiteral("-------- -------- -----------------------")};
    // Starts from the products withdrawn at the opening, so a product sold but not withdrawn has
    // no line here. Sales are matched by product and brand, leaving out deleted and cancelled
    // orders. The left join keeps the line, without a description, when the product's record is
    // gone.
    for (const Linha& r : consultaLinhas(
             conn,
             QStringLiteral("select cp.id_produto, p.descricao, cp.qtde, coalesce((select sum(i.quantidade) from itens_pedido i "
                            "join pedidos pe on pe.num_pedido = i.num_pedido where i.id_produto = cp.id_produto and "
                            "i.codigo_marca = cp.id_marca and pe.situacao not in ('EXCLUIDO', 'CANCELADO') and pe.num_pedido in ")
                 + pedidosDoCaixa
                 + QStringLiteral("), 0) as vendido from caixa_produtos cp left join produtos p on p.id_produto = cp.id_produto "
                                  "where cp.data = :data and cp.num_caixa = :num order by p.descricao"),
             m))
        l << preenche(r.value(QStringLiteral("qtde")).isNull() ? QString() : textoNumero(decimal(r, QStringLiteral("qtde"))), 9)
                + preenche(textoNumero(decimal(r, QStringLiteral("vendido"))), 9) + texto(r, QStringLiteral("descricao"));
    // Adds one titled section to l: a key, the count of orders and the sum of their net totals.
    // The column and the condition are pasted into the SQL as they are, so they must be fixed text
    // from the code and never something typed by a user.
    const auto grupo = [&](const QString& titulo, const QString& coluna, const QString& condicao) {
        l << QString() << titulo;
        for (const Linha& r : consultaLinhas(conn,
                                             QStringLiteral("select coalesce(") + coluna
                                                 + QStringLiteral(", '') as chave, count(*) as n, coalesce(sum(total_liquido), 0) as t "
                                                                  "from pedidos where num_pedido in ")
                                                 + pedidosDoCaixa + condicao + QStringLiteral(" group by 1 order by 1"),
                                             m))
            l << preenche(texto(r, QStringLiteral("chave")), 14) + preenche(QString::number(inteiro(r, QStringLiteral("n"))), 5)
                    + decimal(r, QStringLiteral("t")).format(u"#,##0.00");
    };
    // The column must be text, because the helper replaces NULL by an empty string; hence the cast
    // of num_pedido in the third call. There each order forms its own group, and the numbers sort
    // as text, with 10 before 9.
    grupo(QStringLiteral("PEDIDOS POR TIPO DE ENTREGA"), QStringLiteral("tipo_entrega"), QString());
    grupo(QStringLiteral("PEDIDOS POR SITUAÇÃO"), QStringLiteral("situacao"), QString());
    grupo(QStringLiteral("PEDIDOS EXCLUÍDOS"), QStringLiteral("num_pedido::text"), QStringLiteral(" and situacao = 'EXCLUIDO'"));
    l << QString() << QStringLiteral("RECEBIMENTOS POR MODALIDADE");
    // Adds up the modality lines as they are printed. The amounts include what the customer handed
    // over beyond the price, so the change has to come off below.
    Decimal total(0);
    for (const Linha& r : consultaLinhas(
             conn,
             QStringLiteral("select coalesce(mp.descricao, '') as modalidade, sum(cm.valor) as v from caixa cx "
                            "join caixa_modalidades cm on cm.id_caixa = cx.id_caixa left join modalidadepag mp on "
                            "mp.codigo = cm.id_modalidade_pagamento where cx.data = :data and cx.num_caixa = :num "
                            "group by 1 order by 1"),
             m)) {
        l << preenche(texto(r, QStringLiteral("modalidade")), 20) + decimal(r, QStringLiteral("v")).format(u"#,##0.00");
        total += decimal(r, QStringLiteral("v"));
    }
    // An aggregate without "group by" gives exactly one row, and coalesce makes it 0 when nothing
    // matches, so trocos[0] needs no check for an empty result.
    const auto trocos = consultaLinhas(conn,
                                       QStringLiteral("select coalesce(sum(troco), 0) as t from caixa where data = :data and "
                                                      "num_caixa = :num"),
                                       m);
    const Decimal troco = decimal(trocos[0], QStringLiteral("t"));
    // Example: a sale of 37.50 paid with 50.00 counts 50.00 as received and 12.50 as change,
    // leaving 37.50 as the total.
    l << QString() << QStringLiteral("  RECEBIDO: R$ ") + total.format(u"#,##0.00")
      << QStringLiteral("     TROCO: R$ ") + troco.format(u"#,##0.00")
      << QStringLiteral("     TOTAL: R$ ") + (total - troco).format(u"#,##0.00");
    return l;
}

void fechaCaixa(Connection& conn, finance::liquidacao::LancamentosCaixa& lancamentos, int idCaixa)
{
    lancamentos.fecha(conn, idCaixa);
}

// Writes one receipt per active deliverer, one after another in a single list. The period selects
// orders by their order date, while hoje is only the date printed on the slip. Orders assigned to
// an inactive deliverer appear on no receipt.
QStringList relatorioEntregas(Connection& conn, const QDate& de, const QDate& ate, const QString& usuario,
                              const QDate& hoje)
{
    QStringList l;
    const auto entregadores = consultaLinhas(
        conn, QStringLiteral("select codigo, razao_social, taxa_minima from transportadoras where ativo = 'SIM' "
                             "order by codigo"));
    // Every order of the period with a deliverer, read once; grouped here by deliverer.
    const auto pedidos = consultaLinhas(
        conn,
        QStringLiteral("select num_pedido, codigo_transportadora, to_char(hora_pedido, 'HH24:MI:SS') as hora, "
                       "coalesce(valor_frete, 0) as valor_frete from pedidos where data_pedido between :de and :ate "
                       "and codigo_transportadora is not null order by num_pedido"),
        {{QStringLiteral("de"), de}, {QStringLiteral("ate"), ate}});
    for (const Linha& e : entregadores) {
        const int cod = inteiro(e, QStringLiteral("codigo"));
        QList<Linha> seus;
        Decimal soma(0);
        // The match is done in memory against the list read once, which spares a query per
        // deliverer. The orders keep their ascending number because the query sorted them.
        for (const Linha& p : pedidos)
            if (inteiro(p, QStringLiteral("codigo_transportadora")) == cod) {
                seus << p;
                soma += decimal(p, QStringLiteral("valor_frete"));
            }
        // No receipt is made when the freight adds up to zero, even if orders were carried and the
        // deliverer has a minimum fee.
        if (seus.isEmpty() || !(soma > Decimal(0)))
            continue;
        const QString nome = texto(e, QStringLiteral("razao_social"));
        const Decimal taxa = decimal(e, QStringLiteral("taxa_minima"));
        // The fee is added once per receipt and not per order: freights of 5.00 and 7.50 with a
        // fee of 10.00 give 22.50. The same text is used for the total and for the sentence of
        // receipt, so the two cannot differ.
        const QString total = (soma + taxa).format(u"#,##0.00");
        l << QStringLiteral("       RELATÓRIO DE ENTREGAS");
        l << QStringLiteral("   Usuário: ") + usuario;
        l << QStringLiteral("      DATA: ") + hoje.toString(QStringLiteral("dd-MM-yyyy"));
        l << QStringLiteral("Entregador: ") + nome;
        l << QString();
        l << QStringLiteral("Pedido   Hora      Valor");
        l << QStringLiteral("-------  --------  ---------");
        for (const Linha& p : seus)
            l << preenche(QString::number(inteiro(p, QStringLiteral("num_pedido"))), 9) + texto(p, QStringLiteral("hora"))
                    + QStringLiteral("  ") + textoNumero(decimal(p, QStringLiteral("valor_frete")));
        l << QString();
        l << QStringLiteral("           Taxa: R$ ") + taxa.format(u"#,##0.00");
        l << QStringLiteral("       Entregas: R$ ") + soma.format(u"#,##0.00");
        l << QStringLiteral("Total a receber: R$ ") + total;
        l << QString() << QString();
        l << QStringLiteral("Recebi a importancia de R$ ") + total;
        l << QStringLiteral("Referente as entregas descritas acima.");
        l << QString();
        l << QStringLiteral("        ------------------------       ");
        // Right-aligns the name to end at column 22, under the signature line. A name of 22
        // letters or more starts at the left edge.
        l << espacos(22 - static_cast<int>(nome.size())) + nome;
        l << QString() << QString() << QString();
    }
    return l;
}

// Writes a number with a decimal comma and no fixed count of decimals, unlike the format()
// patterns used for money in the reports.
QString textoNumero(const Decimal& v)
{
    return v.normalized().toString(QLatin1Char(','));
}

// Reads a number in Brazilian notation. Dots are taken as thousands separators and removed, and
// the comma is the decimal mark: "1.234,56" becomes 1234.56. An empty or unreadable text gives 0,
// so the caller cannot tell it from a typed zero.
Decimal leValor(const QString& texto)
{
    QString t = texto.trimmed();
    t.remove(QLatin1Char('.'));
    return Decimal::tryParse(t, QLatin1Char(',')).value_or(Decimal(0));
}

// ---- the order

QList<int> pedidosSeteDias(Connection& conn)
{
    // 168 hours are seven days, and the cast to a date widens the limit to the whole of that day:
    // at 15:00 on the 10th, orders dated the 3rd are included from midnight on. There is no upper
    // limit, so orders with a later date come too.
    QList<int> out;
    for (const Linha& l : consultaLinhas(conn, QStringLiteral("select num_pedido from pedidos where data_pedido >= "
                                                               "(localtimestamp - interval '168 hours')::date "
                                                               "order by data_pedido, hora_pedido, num_pedido")))
        out << inteiro(l, QStringLiteral("num_pedido"));
    return out;
}

// Counts calendar months and not days; PostgreSQL falls back to the month's last day where needed,
// so from 31 May the limit is the end of February. Unlike pedidosSeteDias, the result is sorted by
// number alone.
QList<int> pedidosTresMeses(Connection& conn)
{
    QList<int> out;
    for (const Linha& l : consultaLinhas(conn, QStringLiteral("select num_pedido from pedidos where data_pedido >= "
                                                               "(current_date - interval '3 months')::date "
                                                               "order by num_pedido")))
        out << inteiro(l, QStringLiteral("num_pedido"));
    return out;
}

// Reads the header with its record version and then the items; an unknown number gives nullopt.
// The result can be edited and handed to gravaPedido, which uses the number to update and the
// version to notice another workstation's change.
std::optional<PedidoTele> carregaPedido(Connection& conn, int numPedido)
{
    const auto h = consultaLinhas(conn,
                                  QStringLiteral("select *, ") + shell::versaoRegistro()
                                      + QStringLiteral(" from pedidos where num_pedido = :n"),
                                  {{QStringLiteral("n"), numPedido}});
    if (h.isEmpty())
        return std::nullopt;
    const Linha& r = h[0];
    PedidoTele p;
    p.numPedido = numPedido;
    // The version must come from the same row as the values shown to the user. Read later, it
    // could belong to a newer state, and the comparison in gravaPedido would let that state be
    // overwritten.
    p.versao = r.value(shell::kColunaVersao).toString();
    p.dataPedido = data(r, QStringLiteral("data_pedido"));
    p.horaPedido = hora(r, QStringLiteral("hora_pedido"));
    p.dataEntrega = data(r, QStringLiteral("data_entrega"));
    p.codigoCliente = inteiro(r, QStringLiteral("codigo_cliente"));
    p.codigoVendedor = inteiro(r, QStringLiteral("codigo_vendedor"));
    p.codigoModalidade = inteiro(r, QStringLiteral("codigo_modalidade"));
    p.codigoCondPag = inteiro(r, QStringLiteral("codigo_cond_pag"));
    p.codigoTransportadora = inteiro(r, QStringLiteral("codigo_transportadora"));
    p.tipoEntrega = texto(r, QStringLiteral("tipo_entrega"));
    p.tipoVenda = texto(r, QStringLiteral("tipo_venda"));
    p.situacao = texto(r, QStringLiteral("situacao"));
    p.origem = texto(r, QStringLiteral("origem"));
    p.mensagem = r.value(QStringLiteral("mensagem")).toString();
    p.obraEncerrada = texto(r, QStringLiteral("obra_encerrada"));
    p.valorFrete = decimal(r, QStringLiteral("valor_frete"));
    p.percDesconto = decimal(r, QStringLiteral("perc_desconto"));
    p.totalBruto = decimal(r, QStringLiteral("total_bruto"));
    p.totalLiquido = decimal(r, QStringLiteral("total_liquido"));
    p.desconto = decimal(r, QStringLiteral("desconto"));
    p.ipi = decimal(r, QStringLiteral("ipi"));
    p.st = decimal(r, QStringLiteral("st"));
    p.idUsuario = inteiro(r, QStringLiteral("id_usuario"));
    p.contagem = inteiro(r, QStringLiteral("contagem"));
    // The product is reached through the stock row, by product and brand together. The left joins
    // keep an item whose stock row no longer exists: its code, description and brand come back
    // empty, but its quantities and prices, and with them the order's total, remain.
    for (const Linha& i : consultaLinhas(
             conn,
             QStringLiteral("select i.*, p.codigo_produto, p.descricao, m.marca from itens_pedido i "
                            "left join estoque e on e.codigo = i.id_produto and e.codigo_marca = i.codigo_marca "
                            "left join produtos p on p.id_produto = e.codigo left join marca m on m.codigo = e.codigo_marca "
                            "where i.num_pedido = :n order by i.item_pedido"),
             {{QStringLiteral("n"), numPedido}})) {
        ItemTele it;
        it.idProduto = inteiro(i, QStringLiteral("id_produto"));
        it.codigoMarca = inteiro(i, QStringLiteral("codigo_marca"));
        it.itemPedido = inteiro(i, QStringLiteral("item_pedido"));
        it.quantidade = decimal(i, QStringLiteral("quantidade"));
        it.quantidadeDevolvida = decimal(i, QStringLiteral("quantidade_devolvida"));
        it.preco = decimal(i, QStringLiteral("preco"));
        it.precoOriginal = decimal(i, QStringLiteral("preco_original"));
        it.desconto = decimal(i, QStringLiteral("desconto"));
        it.total = decimal(i, QStringLiteral("total"));
        it.st = decimal(i, QStringLiteral("st"));
        it.ipi = decimal(i, QStringLiteral("ipi"));
        // Cut to the same lengths as in itemDoProduto, so a loaded item and a newly added one look
        // alike in the grid.
        it.codigoProduto = texto(i, QStringLiteral("codigo_produto")).left(15);
        it.descricao = texto(i, QStringLiteral("descricao")).left(40);
        it.marca = texto(i, QStringLiteral("marca")).left(15);
        p.itens << it;
    }
    return p;
}

// Prepares an order in memory only; it has no number until gravaPedido or cancelaNovo stores it.
// The delivery type and the customer are not filled in here, and recusaGravacao refuses the order
// until they are.
PedidoTele novoPedido(Connection& conn, const CaixaTele& caixa, int idUsuario)
{
    PedidoTele p;
    p.idUsuario = idUsuario;
    p.situacao = kNaoAtendido;
    p.origem = QStringLiteral("TELEENTREGA");
    // The order belongs to the register's day, while the delivery date below is the server's
    // today. The two differ when the open register dates from an earlier day.
    p.dataPedido = caixa.data;
    p.horaPedido = horaServidor(conn);
    p.dataEntrega = dataServidor(conn);
    p.obraEncerrada = QStringLiteral("NAO");
    p.tipoVenda = QStringLiteral("ORÇAMENTO");
    const auto e = consultaLinhas(conn, QStringLiteral("select modalidade_pagamento_default, condicao_pagamento_default, "
                                                       "indica_frete from empresa limit 1"));
    if (!e.isEmpty()) {
        p.codigoModalidade = inteiro(e[0], QStringLiteral("modalidade_pagamento_default"));
        p.codigoCondPag = inteiro(e[0], QStringLiteral("condicao_pagamento_default"));
    }
    const auto m = consultaLinhas(conn, QStringLiteral("select descricao1, descricao2, descricao3 from msgfechaorc "
                                                       "order by codigo limit 1"));
    // The three parts are joined with line breaks even when some are blank, so the message has
    // three lines whenever a row exists.
    if (!m.isEmpty())
        p.mensagem = texto(m[0], QStringLiteral("descricao1")) + QStringLiteral("\r\n") + texto(m[0], QStringLiteral("descricao2"))
            + QStringLiteral("\r\n") + texto(m[0], QStringLiteral("descricao3"));
    // The salesperson is found by the user's number, which nome_de_usuario holds as text. If no
    // active one matches, the code is 0 and the user must choose one before saving. With several
    // matches the first by name is taken.
    p.codigoVendedor = valorTexto(conn,
                                  QStringLiteral("select codigo from vendedores where ativo = 'SIM' and "
                                                 "trim(nome_de_usuario::text) = :u order by nome limit 1"),
                                  {{QStringLiteral("u"), QString::number(idUsuario)}})
                           .toInt();
    return p;
}

// Needs a stock row for the product in that brand, otherwise nullopt; a missing brand record only
// leaves the brand's name empty. The item is returned and not added to an order.
std::optional<ItemTele> itemDoProduto(Connection& conn, int idProduto, int codigoMarca)
{
    const auto l = consultaLinhas(conn,
                                  QStringLiteral("select p.codigo_produto, p.descricao, m.marca, e.preco_varejo from estoque e "
                                                 "join produtos p on p.id_produto = e.codigo left join marca m on m.codigo = "
                                                 "e.codigo_marca where e.codigo = :p and e.codigo_marca = :m"),
                                  {{QStringLiteral("p"), idProduto}, {QStringLiteral("m"), codigoMarca}});
    if (l.isEmpty())
        return std::nullopt;
    ItemTele it;
    it.idProduto = idProduto;
    it.codigoMarca = codigoMarca;
    it.codigoProduto = texto(l[0], QStringLiteral("codigo_produto")).left(15);
    it.descricao = texto(l[0], QStringLiteral("descricao")).left(40);
    it.marca = texto(l[0], QStringLiteral("marca")).left(15);
    // The total equals the price, as for a single unit; after a change of quantity or price
    // recalculaItem sets it anew. precoOriginal keeps the retail price while preco may be edited,
    // and calculaTotais compares the two.
    it.preco = it.precoOriginal = it.total = decimal(l[0], QStringLiteral("preco_varejo"));
    return it;
}

// Charges only what was not returned and rounds the product to cents: 5 units with 2 returned at
// 3.333 make 9.999, stored as 10.00.
void recalculaItem(ItemTele& item)
{
    item.total = round2((item.quantidade - item.quantidadeDevolvida) * item.preco);
}

// The titles must stay in the same order and number as the texts of textosItemTele, which fill the
// cells below them.
QStringList titulosItensTele()
{
    return {QStringLiteral("It"),   QStringLiteral("Codigo"),     QStringLiteral("Descricao"), QStringLiteral("Marca"),
            QStringLiteral("Qtde"), QStringLiteral("Pr Liquido"), QStringLiteral("Total")};
}

// An item not saved yet has no number, so its zero-based row plus 1 is shown instead: row 2 shows
// as 3. gravaPedido numbers the items by the same rule, so the display matches what will be
// stored.
QStringList textosItemTele(const ItemTele& item, int linha)
{
    return {QString::number(item.itemPedido > 0 ? item.itemPedido : linha + 1),
            item.codigoProduto,
            item.descricao,
            item.marca,
            item.quantidade.format(u"#,##0.###"),
            item.preco.format(u"0.00"),
            item.total.format(u"###,##0.00")};
}

// Applies an edit typed into the grid. Only the quantity and the net price can be changed; for
// another column the item stays as it is and the text returned is empty. The order's totals are
// not touched, so calculaTotais has to run afterwards.
QString alteraItemTele(ItemTele& item, int coluna, const QString& texto)
{
    using C = ColunaItemTele;
    if (coluna != C::Qtde && coluna != C::PrLiquido)
        return {};
    // This is the reader from shell, which knows the kind of value and supplies a message, not the
    // leValor above that turns bad input into 0.
    const auto v = coluna == C::Qtde ? shell::leValor(shell::TipoValor::Quantidade, QStringLiteral("Qtde"), texto)
                                     : shell::leValor(shell::TipoValor::PrecoUnitario, QStringLiteral("Pr. Liquido"), texto);
    // A refused text leaves the old quantity or price in place. The conditional yields a reference
    // to one of the two fields, so the assignment writes into the item itself.
    if (v.ok())
        (coluna == C::Qtde ? item.quantidade : item.preco) = *v.valor;
    recalculaItem(item);
    return v.mensagem;
}

// Sums the items and adds the freight. It must run after any change to items or freight and before
// recusaGravacao, which judges the total; gravaPedido calls it for that reason. The result
// replaces both totals held in the order.
void calculaTotais(PedidoTele& pedido)
{
    Decimal soma(0);
    for (const ItemTele& i : pedido.itens) {
        const Decimal q = i.quantidade - i.quantidadeDevolvida;
        // The higher of the two prices counts. With 2 units and an original price of 10.00, a
        // price of 12.00 gives 24.00 and a price of 8.00 gives 20.00. The first case is added
        // unrounded; camposCabecalho rounds the totals when they are stored.
        soma += i.preco > i.precoOriginal ? q * i.preco : round2(q * i.precoOriginal);
    }
    pedido.totalBruto = soma;
    pedido.totalLiquido = pedido.totalBruto + pedido.valorFrete;
}

// Returns the first problem found, so the order of the checks decides which message the user sees.
// It expects totals already set by calculaTotais.
std::optional<QString> recusaGravacao(const PedidoTele& p)
{
    if (p.tipoEntrega.isEmpty())
        return QStringLiteral("Tipo de entrega obrigatório");
    if (p.codigoVendedor <= 0)
        return QStringLiteral("Vendedor obrigatório");
    if (p.codigoCliente <= 0)
        return QStringLiteral("Cliente obrigatório");
    // Comes before the check for items: an order with neither items nor freight gets this message,
    // while one with freight but no items has a total and is stopped by the next check.
    if (p.totalLiquido.isZero())
        return QStringLiteral("O total precisa ser maior que zero");
    if (p.itens.isEmpty())
        return QStringLiteral("Insira ao menos 1 item ao pedido");
    using shell::TipoValor;
    for (const ItemTele& i : p.itens) {
        if (auto m = shell::checaValor(TipoValor::Quantidade, QStringLiteral("Qtde"), i.quantidade))
            return m;
        if (auto m = shell::checaValor(TipoValor::PrecoUnitario, QStringLiteral("Pr. Liquido"), i.preco))
            return m;
    }
    if (auto m = shell::checaValor(TipoValor::DescontoPercentual, QStringLiteral("% Desconto"), p.percDesconto))
        return m;
    if (auto m = shell::checaValor(TipoValor::Valor, QStringLiteral("Frete"), p.valorFrete))
        return m;
    // Left to the end so that a bad quantity, price, discount or freight is reported by its own
    // name first. A total can still be negative here when more was returned than ordered, since
    // the returned quantity is not checked above.
    if (p.totalLiquido.isNegative())
        return QStringLiteral("O total precisa ser maior que zero");
    return std::nullopt;
}

// An exact payment gives a change of 0, which is a valid result; only too little money gives
// nullopt. Callers must therefore test for a value and not for zero: 50.00 for 37.50 gives 12.50.
std::optional<Decimal> troco(const Decimal& total, const Decimal& recebido)
{
    const Decimal t = recebido - total;
    if (t.isNegative())
        return std::nullopt;
    return t;
}

namespace {

// The keys are at once the column names and the placeholder names, so a field added here enters
// both the insert and the update of gravaCabecalho. num_pedido is left out because the database
// assigns it. Missing keys are allowed for, since cancelaNovo stores orders that never passed
// recusaGravacao.
QVariantMap camposCabecalho(const PedidoTele& p)
{
    return {{QStringLiteral("data_pedido"), p.dataPedido},
            {QStringLiteral("hora_pedido"), p.horaPedido},
            {QStringLiteral("data_entrega"), p.dataEntrega},
            {QStringLiteral("codigo_cliente"), keyOrNull(p.codigoCliente)},
            {QStringLiteral("codigo_vendedor"), keyOrNull(p.codigoVendedor)},
            {QStringLiteral("codigo_modalidade"), keyOrNull(p.codigoModalidade)},
            {QStringLiteral("codigo_cond_pag"), keyOrNull(p.codigoCondPag)},
            {QStringLiteral("codigo_transportadora"), keyOrNull(p.codigoTransportadora)},
            {QStringLiteral("tipo_entrega"), textoOuNulo(p.tipoEntrega)},
            {QStringLiteral("tipo_venda"), p.tipoVenda},
            {QStringLiteral("situacao"), p.situacao},
            {QStringLiteral("origem"), p.origem},
            {QStringLiteral("mensagem"), p.mensagem},
            {QStringLiteral("obra_encerrada"), p.obraEncerrada},
            {QStringLiteral("valor_frete"), QVariant::fromValue(p.valorFrete)},
            {QStringLiteral("perc_desconto"), QVariant::fromValue(p.percDesconto)},
            {QStringLiteral("total_bruto"), QVariant::fromValue(round2(p.totalBruto))},
            {QStringLiteral("total_liquido"), QVariant::fromValue(round2(p.totalLiquido))},
            {QStringLiteral("desconto"), QVariant::fromValue(p.desconto)},
            {QStringLiteral("ipi"), QVariant::fromValue(p.ipi)},
            {QStringLiteral("st"), QVariant::fromValue(p.st)},
            {QStringLiteral("id_usuario"), keyOrNull(p.idUsuario)},
            {QStringLiteral("contagem"), keyOrNull(p.contagem)}};
}

// Stores the header: a new order takes its number from the sequence.
void gravaCabecalho(Connection& conn, PedidoTele& p)
{
    const QVariantMap campos = camposCabecalho(p);
    QStringList nomes = campos.keys();
    if (p.numPedido <= 0) {
        // The placeholders are made from the same list as the columns, which keeps the two in step
        // whatever the order of the keys.
        QStringList valores;
        for (const QString& n : nomes)
            valores << QLatin1Char(':') + n;
        // Writes the new number into the caller's order. The items and the register entry need it,
        // so this must run before them.
        p.numPedido = insereRetornando(conn,
                                       QStringLiteral("insert into pedidos (") + nomes.join(QStringLiteral(", "))
                                           + QStringLiteral(") values (") + valores.join(QStringLiteral(", "))
                                           + QStringLiteral(") returning num_pedido"),
                                       campos);
        return;
    }
    QStringList sets;
    for (const QString& n : nomes)
        sets << n + QStringLiteral(" = :") + n;
    QVariantMap m = campos;
    // The key is added under "num", a name no column in the map uses, so it cannot replace one of
    // the values being set.
    m.insert(QStringLiteral("num"), p.numPedido);
    executa(conn, QStringLiteral("update pedidos set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" where num_pedido = :num"),
            m);
}

} // namespace

// Saves a new or changed order together with its payment and returns its number. Totals, refusals
// and change are settled before the transaction begins. The header, the items and the register
// entry are then written as one unit, because an order without its payment would falsify the
// closing report.
int gravaPedido(Connection& conn, finance::liquidacao::LancamentosCaixa& lancamentos, PedidoTele& pedido, const CaixaTele& caixa,
                const Decimal& recebido, int idUsuario)
{
    calculaTotais(pedido);
    if (const auto r = recusaGravacao(pedido))
        throw shell::GravacaoRecusada(*r);
    // Too little money ends in a plain std::runtime_error, whereas the refusals around it are
    // thrown as shell::GravacaoRecusada.
    const auto t = troco(pedido.totalLiquido, recebido);
    if (!t)
        throw std::runtime_error("Valor menor que o total do pedido");
    // The work is done on a copy. If a step throws, the caller's order keeps its old number, state
    // and version and only its totals have been recalculated, so the user can correct it and save
    // again.
    PedidoTele gravado = shell::gravaEmTransacao(conn, [&] {
    PedidoTele p = pedido;
    if (p.numPedido > 0) {
        // Decided from the row under the lock: an order finished or deleted meanwhile at another
        // workstation is not re-opened (its stock went out already).
        const auto linha = shell::travaDocumento(conn, QStringLiteral("pedidos"), QStringLiteral("num_pedido"), p.numPedido);
        const QString situacao = linha.value(QStringLiteral("situacao")).trimmed();
        if (const auto r = recusaModificacao(situacao))
            throw shell::GravacaoRecusada(*r);
        // The state is checked first, so an order finished meanwhile is refused with the message
        // about its state. What is left for the version is an order still open to change but
        // altered since the window read it.
        shell::confereVersao(linha, p.versao);
        // The state in the database replaces the window's copy, which may be out of date. This is
        // what lets the test for RECUPERADO below see the real state.
        p.situacao = situacao;
        // A modified order's payment in this register day is recorded again below.
        lancamentos.apagaDoPedido(conn, p.numPedido, caixa.data, idUsuario);
    }
    // Numbers the items from 1 without gaps, whatever rows were removed or added in the window.
    for (int i = 0; i < p.itens.size(); ++i)
        p.itens[i].itemPedido = i + 1;
    // A changed order also takes a new count: one saved as 4 becomes 10 if the day's last count
    // was 9. The day is that of the register and not the server's date.
    p.contagem = proximoNumeroDia(conn, QStringLiteral("CONTAGEM"), caixa.data);
    if (p.situacao == kRecuperado)
        p.situacao = kNaoAtendido;
    // The header goes first, because for a new order it supplies the number the items refer to.
    gravaCabecalho(conn, p);
    // The items are replaced as a whole, which also removes those the user took out. For a new
    // order nothing is deleted.
    executa(conn, QStringLiteral("delete from itens_pedido where num_pedido = :n"), {{QStringLiteral("n"), p.numPedido}});
    for (const ItemTele& i : p.itens)
        executa(conn,
                QStringLiteral("insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, "
                               "quantidade_devolvida, preco, preco_original, desconto, total, st, ipi) values (:n, :item, "
                               ":produto, :marca, :qtd, :dev, :preco, :original, :desc, :total, :st, :ipi)"),
                {{QStringLiteral("n"), p.numPedido}, {QStringLiteral("item"), i.itemPedido},
                 {QStringLiteral("produto"), i.idProduto}, {QStringLiteral("marca"), i.codigoMarca},
                 {QStringLiteral("qtd"), QVariant::fromValue(i.quantidade)},
                 {QStringLiteral("dev"), QVariant::fromValue(i.quantidadeDevolvida)},
                 {QStringLiteral("preco"), QVariant::fromValue(i.preco)},
                 {QStringLiteral("original"), QVariant::fromValue(i.precoOriginal)},
                 {QStringLiteral("desc"), QVariant::fromValue(i.desconto)}, {QStringLiteral("total"), QVariant::fromValue(i.total)},
                 {QStringLiteral("st"), QVariant::fromValue(i.st)}, {QStringLiteral("ipi"), QVariant::fromValue(i.ipi)}});
    // Books the sale in the register. The received amount and the single payment line carry all
    // the money handed over, and the change stands apart: an order of 37.50 paid with 50.00 gives
    // total 37.50, received 50.00 and change 12.50. relatorioFechamento subtracts the change
    // again.
    finance::liquidacao::LancamentoCaixa venda;
    venda.tipoRegistro = QStringLiteral("VENDA");
    venda.operacao = QStringLiteral("+");
    venda.numCaixa = caixa.numCaixa;
    venda.numPedido = p.numPedido;
    venda.idCliente = keyOrNull(p.codigoCliente);
    venda.data = caixa.data;
    venda.horaDoServidor = true;
    venda.idUsuario = idUsuario;
    venda.total = QVariant::fromValue(round2(p.totalLiquido));
    venda.totalRecebido = QVariant::fromValue(recebido);
    venda.troco = QVariant::fromValue(*t);
    venda.idModalidadeTroco = keyOrNull(modalidadeDinheiro(conn));
    venda.pagamentos.append({keyOrNull(p.codigoModalidade), QVariant::fromValue(recebido), keyOrNull(p.codigoCondPag)});
    (void)lancamentos.lanca(conn, venda);
    // The version this save leaves, so the window may change the order again.
    const auto v = consultaLinhas(conn,
                                  QStringLiteral("select ") + shell::versaoRegistro()
                                      + QStringLiteral(" from pedidos where num_pedido = :n"),
                                  {{QStringLiteral("n"), p.numPedido}});
    p.versao = v.isEmpty() ? QString() : v[0].value(shell::kColunaVersao).toString();
    return p;
    });
    // Reached only when the transaction has succeeded; from here the window's order has the
    // number, the item numbers and the version of the stored one.
    pedido = gravado;
    return gravado.numPedido;
}

// Records an abandoned new order as a CANCELADO header without items and with zero totals; it
// takes a number like any other. An order that already has a number is left untouched. Since
// recusaGravacao is not asked, the customer, salesperson or delivery type may be missing.
void cancelaNovo(Connection& conn, PedidoTele& pedido)
{
    if (pedido.numPedido > 0)
        return;
    pedido.situacao = kCancelado;
    pedido.itens.clear();
    pedido.totalBruto = pedido.totalLiquido = Decimal(0);
    platform::db::Transaction tx(conn);
    gravaCabecalho(conn, pedido);
    tx.commit();
}

// Lists the states that allow a change, so a blank or unknown state is refused as well. The
// comparison is exact, which is why gravaPedido trims the stored text before asking.
std::optional<QString> recusaModificacao(const QString& situacao)
{
    if (situacao == kNaoAtendido || situacao == kRecuperado)
        return std::nullopt;
    return QStringLiteral("Pedido Atendido ou Excluído não pode ser alterado.");
}

// Accepts the same two states as recusaModificacao and differs only in its message. A finished
// order has to go through recuperaPedido before it can be deleted.
std::optional<QString> recusaExclusao(const QString& situacao)
{
    if (situacao == kNaoAtendido || situacao == kRecuperado)
        return std::nullopt;
    return QStringLiteral("Pedido Atendido não pode ser excluído.");
}

// Marks the order as EXCLUIDO and removes its register entries; the order's row and its items
// stay, which is what allows recuperaPedido to bring it back by changing the state alone.
void excluiPedido(Connection& conn, finance::liquidacao::LancamentosCaixa& lancamentos, shell::TDMSeparado& separado, int numPedido,
                  const QString& usuario)
{
    shell::gravaEmTransacao(conn, [&] {
        // Finished at another workstation since the window read it: its stock went out, it stays.
        const auto linha = shell::travaDocumento(conn, QStringLiteral("pedidos"), QStringLiteral("num_pedido"), numPedido);
        if (const auto r = recusaExclusao(linha.value(QStringLiteral("situacao")).trimmed()))
            throw shell::GravacaoRecusada(*r);
        // Passes no date, unlike gravaPedido, which names the register's day when it removes the
        // payment of a changed order.
        lancamentos.apagaDoPedido(conn, numPedido, std::nullopt, 0);
        executa(conn, QStringLiteral("update pedidos set situacao = 'EXCLUIDO' where num_pedido = :n"),
                {{QStringLiteral("n"), numPedido}});
    });
    // Written after the transaction, so a refused deletion, which leaves by exception, is not
    // logged as done.
    shell::gravaLog(separado, usuario,
                    {QStringLiteral("TELA ATENDIMENTO"), QStringLiteral("PEDIDO ") + QString::number(numPedido)
                                                             + QStringLiteral(" FOI EXCLUIDO "),
                     QString(), QStringLiteral("ALERTA")});
}

// Returns an order to an editable state. A Recusa carries the reason to show; nullopt means either
// that it worked or that the user answered no, so the caller must read the order again to know.
// The checks come before the questions, so nobody is asked about an order that cannot be
// recovered.
std::optional<Recusa> recuperaPedido(shell::Tdmgeral& dm, finance::liquidacao::LancamentosCaixa& lancamentos, shell::TDMSeparado& separado,
                                     bool caixaAberto, int numPedido, const QString& usuario, const PerguntasRecuperacao& perguntas)
{
    auto& conn = dm.UniConnection1;
    if (!caixaAberto)
        return Recusa {QStringLiteral("Alerta"), QStringLiteral("Caixa não está aberto")};
    const QString situacao = valorTexto(conn, QStringLiteral("select situacao from pedidos where num_pedido = :n"),
                                        {{QStringLiteral("n"), numPedido}});
    if (situacao == kNaoAtendido || situacao == kRecuperado || situacao == kCancelado)
        return Recusa {QString(), QStringLiteral("Somente pedidos atendidos podem ser recuperados")};
    // Only an authorised invoice blocks the recovery; one in another status does not. The query
    // returns "1" or nothing, so a text that is not empty means one was found.
    if (!valorTexto(conn,
                    QStringLiteral("select 1 from nf_saida_pedidos np join nf_saida_envios e on e.id_nf_saida = "
                                   "np.id_nf_saida where np.num_pedido = :n and e.status = 'AUTORIZADA' limit 1"),
                    {{QStringLiteral("n"), numPedido}})
             .isEmpty())
        return Recusa {QStringLiteral("Alerta"), QStringLiteral("Pedido que gerou NF-e não pode ser recuperado.")};
    // A boleto counts as long as its field is filled and does not say BAIXADO; a NULL or blank one
    // does not block.
    if (!valorTexto(conn,
                    QStringLiteral("select 1 from contas_receber where num_pedido = :n and coalesce(trim(boleto), '') <> '' "
                                   "and trim(boleto) <> 'BAIXADO' limit 1"),
                    {{QStringLiteral("n"), numPedido}})
             .isEmpty())
        return Recusa {QStringLiteral("Alerta"), QStringLiteral("Pedido que gerou boleto não pode ser recuperado.")};
    // excluiPedido accepts only orders that were not finished, so there is no stock to bring back
    // and the state alone changes. This path asks for a confirmation but not for the master
    // release.
    if (situacao == kExcluido) {
        // A question without a function behind it counts as answered with no, so nothing changes
        // if the caller supplies none.
        if (!perguntas.confirma || !perguntas.confirma(QStringLiteral("Deseja realmente recuperar pedido excluido?")))
            return std::nullopt;
        platform::db::Transaction tx(conn);
        executa(conn, QStringLiteral("update pedidos set situacao = 'NAO ATENDIDO' where num_pedido = :n"),
                {{QStringLiteral("n"), numPedido}});
        tx.commit();
        return std::nullopt;
    }
    // A finished order has had its stock taken out, so it needs both the confirmation and the
    // master release, asked in that order.
    if (!perguntas.confirma
        || !perguntas.confirma(QStringLiteral("Esta rotina cancela a atualização do pedido, permitindo altera- lo")))
        return std::nullopt;
    if (!perguntas.liberaMaster || !perguntas.liberaMaster())
        return std::nullopt;
    // Filled by the message callback during the call and shown if the recovery fails. The second
    // callback removes the order's register entries on the connection that recupera_pedido hands
    // to it.
    QString erro;
    const bool ok = sales::recupera_pedido(
        dm, separado, numPedido, usuario, [&erro](const QString& m) { erro = m; },
        [&lancamentos, numPedido](Connection& c) { lancamentos.apagaDoPedido(c, numPedido, std::nullopt, 0); });
    if (!ok)
        return Recusa {QStringLiteral("Alerta"), erro};
    shell::gravaLog(separado, usuario,
                    {QStringLiteral("PEDIDOS"), QStringLiteral("PEDIDO ") + QString::number(numPedido) + QStringLiteral(" RECUPERADO"),
                     QStringLiteral("RECUPERAÇÃO DE PEDIDO"), QStringLiteral("ALERTA")});
    return std::nullopt;
}

// ---- the finish

QList<Linha> pedidosParaFinalizar(Connection& conn, const QString& numeroDigitado)
{
    const QString base = QStringLiteral("select p.num_pedido, c.nome, p.situacao from pedidos p left join clientes c on "
                                        "c.id_cliente = p.codigo_cliente ");
    // An empty entry lists the orders still waiting. A typed number finds that order in any state,
    // so a finished one can be opened again to change its deliverer. Text that is not a whole
    // number gives an empty list.
    const QString t = numeroDigitado.trimmed();
    if (t.isEmpty())
        return consultaLinhas(conn, base + QStringLiteral("where p.situacao in ('NAO ATENDIDO', 'RECUPERADO') order by p.num_pedido"));
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        return {};
    return consultaLinhas(conn, base + QStringLiteral("where p.num_pedido = :n"), {{QStringLiteral("n"), n}});
}

// Finishes an order: sets its state and deliverer and takes the items out of stock in one
// transaction. Returns nullopt on success, otherwise the message to show; the early refusals leave
// without committing anything.
std::optional<QString> finalizaVenda(Connection& conn, int numPedido, int codigoTransportadora, int idUsuario)
{
    if (codigoTransportadora <= 0)
        return QStringLiteral("Escolha o entregador");
    platform::db::Transaction tx(conn);
    // The row is locked until the transaction ends. If two workstations finish the same order
    // together, the second waits, then reads ATENDIDO and takes the short path below, so the stock
    // goes out once.
    const auto h = consultaLinhas(conn,
                                  QStringLiteral("select situacao, codigo_cliente, coalesce(valor_frete, 0) as valor_frete, "
                                                 "coalesce(total_liquido, 0) as total_liquido from pedidos "
                                                 "where num_pedido = :n for update"),
                                  {{QStringLiteral("n"), numPedido}});
    if (h.isEmpty())
        return QStringLiteral("Pedido não encontrado");
    const QString situacao = texto(h[0], QStringLiteral("situacao"));
    if (situacao == kExcluido || situacao == kCancelado)
        return QStringLiteral("Pedido excluído ou cancelado não pode ser finalizado");
    const QVariantMap m {{QStringLiteral("n"), numPedido}, {QStringLiteral("t"), codigoTransportadora}};
    // For an order already finished only the deliverer is changed; going further would move its
    // stock a second time.
    if (situacao == kAtendido) {
        executa(conn, QStringLiteral("update pedidos set codigo_transportadora = :t where num_pedido = :n"), m);
        tx.commit();
        return std::nullopt;
    }
    // The delivery date is corrected only when it lies before the order's date: an order of the
    // 10th with delivery on the 9th gets the server's today, and other dates stay. The comparison
    // uses the values from before the update.
    executa(conn,
            QStringLiteral("update pedidos set situacao = 'ATENDIDO', mensagem = upper(mensagem), codigo_transportadora = :t, "
                           "data_entrega = case when data_pedido > data_entrega then current_date else data_entrega end "
                           "where num_pedido = :n"),
            m);
    const Decimal frete = decimal(h[0], QStringLiteral("valor_frete"));
    const Decimal totalLiquido = decimal(h[0], QStringLiteral("total_liquido"));
    // The movements are collected first and handed over in a single call on the same connection,
    // before the commit, so the new state and the stock change are stored together.
    QList<registers::produtos::MovimentoEstoque> saidas;
    for (const Linha& i : consultaLinhas(conn, QStringLiteral("select * from itens_pedido where num_pedido = :n order by item_pedido"),
                                         {{QStringLiteral("n"), numPedido}})) {
        registers::produtos::MovimentoEstoque mov;
        mov.idProduto = inteiro(i, QStringLiteral("id_produto"));
        mov.codigoMarca = inteiro(i, QStringLiteral("codigo_marca"));
        mov.codigoMovimento = QStringLiteral("5102");
        mov.codigoCliente = inteiro(h[0], QStringLiteral("codigo_cliente"));
        mov.preco = decimal(i, QStringLiteral("preco"));
        const Decimal qtd = decimal(i, QStringLiteral("quantidade"));
        // The item's share of the freight by its amount, in decimal.
        mov.frete = freteItem(qtd - decimal(i, QStringLiteral("quantidade_devolvida")), mov.preco, totalLiquido, frete, frete);
        mov.desconto = decimal(i, QStringLiteral("desconto"));
        mov.tipoDcto = QStringLiteral("PE");
        mov.numDocumento = QString::number(numPedido);
        mov.qtde = qtd;
        mov.idUsuario = idUsuario;
        saidas << mov;
    }
    (void)registers::produtos::movimenta_estoque(conn, saidas);
    tx.commit();
    return std::nullopt;
}

// ---- the caller

std::optional<ClienteTele> clientePorTelefone(Connection& conn, const QString& telefone)
{
    // Compares the trimmed text exactly and only with telefone1, so the number must be typed as it
    // was stored. Among customers sharing a number the lowest id wins, the same choice
    // gravaCliente makes. The left joins still find a customer who has no credit record; status
    // and colour are then empty.
    const auto l = consultaLinhas(
        conn,
        QStringLiteral("select c.*, s.descricao as status_descricao, s.cor as status_cor from clientes c "
                       "left join clientes_valor_credito v on v.id_cliente = c.id_cliente "
                       "left join statuscliente s on s.codigo = v.status where trim(c.telefone1) = :t "
                       "order by c.id_cliente limit 1"),
        {{QStringLiteral("t"), telefone.trimmed()}});
    if (l.isEmpty())
        return std::nullopt;
    const Linha& r = l[0];
    ClienteTele c;
    c.idCliente = inteiro(r, QStringLiteral("id_cliente"));
    c.telefone1 = texto(r, QStringLiteral("telefone1"));
    c.telefone2 = texto(r, QStringLiteral("telefone2"));
    c.nome = texto(r, QStringLiteral("nome"));
    c.endereco = texto(r, QStringLiteral("endereco"));
    c.numero = texto(r, QStringLiteral("numero"));
    c.complemento = texto(r, QStringLiteral("complemento"));
    c.referencia = texto(r, QStringLiteral("referencia"));
    c.cep = texto(r, QStringLiteral("cep"));
    c.bairro = texto(r, QStringLiteral("bairro"));
    c.cidade = texto(r, QStringLiteral("cidade"));
    c.uf = texto(r, QStringLiteral("uf"));
    c.observacao = r.value(QStringLiteral("observacao")).toString();
    c.status = texto(r, QStringLiteral("status_descricao"));
    c.cor = texto(r, QStringLiteral("status_cor"));
    return c;
}

// Used for a caller who is not registered: nothing is stored, and the company's own state,
// district and city serve as a first guess the user can overwrite.
ClienteTele clienteNovoDaEmpresa(Connection& conn, const QString& telefone)
{
    ClienteTele c;
    c.telefone1 = telefone;
    const auto e = consultaLinhas(conn, QStringLiteral("select uf, bairro, cidade from empresa limit 1"));
    if (!e.isEmpty()) {
        c.uf = texto(e[0], QStringLiteral("uf"));
        c.bairro = texto(e[0], QStringLiteral("bairro"));
        c.cidade = texto(e[0], QStringLiteral("cidade"));
    }
    return c;
}

// Checks name, street, number, district and city; spaces alone count as empty. Phone and postcode
// are not looked at. gravaCliente does not call this, so it has to be asked beforehand.
std::optional<QString> recusaCliente(const ClienteTele& c)
{
    for (const QString* s : {&c.nome, &c.endereco, &c.numero, &c.bairro, &c.cidade})
        if (s->trimmed().isEmpty())
            return QStringLiteral("Preencha todos os campos");
    return std::nullopt;
}

// Stores the caller under the phone number: an existing customer is updated, otherwise a new one
// is created, and the id is returned either way. Most texts are cut to a fixed length first.
// Status and colour are not written back, as they come from other tables.
int gravaCliente(Connection& conn, const ClienteTele& c)
{
    QVariantMap m {{QStringLiteral("telefone1"), c.telefone1.left(14)},
                   {QStringLiteral("telefone2"), c.telefone2.left(14)},
                   {QStringLiteral("nome"), c.nome.left(65)},
                   {QStringLiteral("endereco"), c.endereco.left(40)},
                   {QStringLiteral("numero"), c.numero.left(6)},
                   {QStringLiteral("complemento"), c.complemento.left(10)},
                   {QStringLiteral("referencia"), c.referencia.left(120)},
                   {QStringLiteral("cep"), c.cep.trimmed().isEmpty() ? QStringLiteral("00000000") : c.cep.left(9)},
                   {QStringLiteral("bairro"), c.bairro.left(30)},
                   {QStringLiteral("cidade"), c.cidade.left(30)},
                   {QStringLiteral("observacao"), c.observacao}};
    platform::db::Transaction tx(conn);
    // Finds the customer by the same rule as clientePorTelefone, so the one shown is the one
    // changed, and locks the row until the commit. No match gives 0, which leads to the insert.
    const int existente = valorTexto(conn,
                                     QStringLiteral("select id_cliente from clientes where trim(telefone1) = :t "
                                                    "order by id_cliente limit 1 for update"),
                                     {{QStringLiteral("t"), c.telefone1.trimmed()}})
                              .toInt();
    int id = existente;
    if (existente > 0) {
        registers::clientes::alteraCliente(conn, existente, m);
    } else {
        // These fields are set only for a new customer. For an existing one they stay out of the
        // map, so saving from this window does not replace a real document number, type or state
        // with the defaults.
        m.insert(QStringLiteral("uf"), c.uf.left(2));
        m.insert(QStringLiteral("tipo_cliente"), QStringLiteral("FISICA"));
        m.insert(QStringLiteral("cpf"), QStringLiteral("00000000000"));
        m.insert(QStringLiteral("ativo"), QStringLiteral("SIM"));
        id = registers::clientes::insereCliente(conn, m);
    }
    tx.commit();
    return id;
}

} // namespace kiv::sales::telefone
