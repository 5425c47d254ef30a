/*
 * Calculates, checks, orders and stores purchase orders and quotations, and splits a quotation
 * into one order per supplier. A save goes from the totals through the checks and the line order
 * to a transaction that writes the header and then the lines; afterwards the header is read back
 * so that the caller holds the stored state. The `versao` column ties reading to saving: an update
 * must find the version that was read and raises it by one. A new order takes its number before it
 * is stored, so it ends either in `grava` or in `cancelaNova`. Deleting an order just marks it,
 * while a quotation can be removed with its lines.
 */
#include "purchasing/pedidos/OrdensCompra.h"

#include "platform/db/Transaction.h"
#include "purchasing/pedidos/Sql_p.h"
#include "shell/Gravacao.h"
#include "shell/Valores.h"

#include <QSet>
#include <algorithm>
#include <climits>

namespace kiv::purchasing::pedidos {

using namespace detalhe;

// Kept to the four places the order's columns store, so what is shown is what is written.
Decimal totalLinha(const Decimal& preco, const Decimal& quantidade, const Decimal& desconto)
{
    // The discount is a percentage and rounding comes once, at the end. Price 10.50, quantity 3
    // and discount 10 give 31.50 - 3.15 = 28.35.
    const Decimal bruto = preco * quantidade;
    return (bruto - bruto * desconto / 100).round(4);
}

// Takes each line's `total` as it stands, so `totalLinha` must have run after the last change to a
// line. The line discounts are the difference between gross and total, which keeps gross less
// discounts equal to the sum of the line totals. The order's own discount is taken on the gross,
// not on what the line discounts leave. Lines of 100 (total 90) and 50 (total 50), with 5 % and
// freight 20, give 150 - 10 - 7.50 + 20 = 152.50.
void calculaTotal(Ordem& o, const QList<LinhaOrdem>& linhas)
{
    Decimal bruto;
    Decimal descontos;
    for (const LinhaOrdem& l : linhas) {
        bruto += (l.preco * l.quantidade).round(4);
        descontos += (l.preco * l.quantidade).round(4) - l.total;
    }
    o.total_bruto = bruto;
    o.desconto_produtos = descontos;
    o.total_liquido = (bruto - descontos - bruto * o.desconto / 100 + o.frete).round(4);
}

// Stops at the first value refused, header before lines and lines in their given order, so the
// user gets one message at a time. Run `calculaTotal` first if the totals may be out of date; this
// function changes nothing.
std::optional<QString> confereValores(const Ordem& o, const QList<LinhaOrdem>& linhas)
{
    using shell::TipoValor;
    if (auto m = shell::checaValor(TipoValor::DescontoPercentual, QStringLiteral("Desconto"), o.desconto))
        return m;
    if (auto m = shell::checaValor(TipoValor::Valor, QStringLiteral("Frete"), o.frete))
        return m;
    for (const LinhaOrdem& l : linhas) {
        // Names the product in each line's message by its code, or by its key when the line has no
        // code, as `linhas` leaves it for a product without a stock row.
        const QString de = QStringLiteral(" do produto ") + (l.codigo_produto.isEmpty() ? QString::number(l.id_produto)
                                                                                         : l.codigo_produto);
        if (auto m = shell::checaValor(TipoValor::Quantidade, QStringLiteral("Qtd") + de, l.quantidade))
            return m;
        // The suggestion is optional and is checked only when there is one. It is rounded to four
        // places for the check alone; the line keeps its own value.
        if (l.quantidade_sugerida)
            if (auto m = shell::checaValor(TipoValor::QuantidadeContada, QStringLiteral("Sugerida") + de,
                                           l.quantidade_sugerida->round(4)))
                return m;
        if (auto m = shell::checaValor(TipoValor::PrecoUnitario, QStringLiteral("Preço") + de, l.preco))
            return m;
        if (auto m = shell::checaValor(TipoValor::DescontoPercentual, QStringLiteral("Desconto") + de, l.desconto))
            return m;
        if (auto m = shell::checaValor(TipoValor::QuantidadeContada, QStringLiteral("Qtd Recebida") + de,
                                       l.quantidade_recebida))
            return m;
        // The line total states its own precision, with the four places to which `totalLinha`
        // rounds.
        if (auto m = shell::checaValor(TipoValor::Valor, QStringLiteral("Total") + de, l.total, std::nullopt,
                                       shell::Precisao{11, 4}))
            return m;
    }
    return std::nullopt;
}

// Sorts the lines by the company's setting, ignoring its case and outer spaces, and numbers them
// from 1. Stable sorting leaves lines with equal keys in the order they had. Text is compared
// character by character, so the code "10" comes before "9". An unknown setting returns the
// message before anything is moved or numbered.
std::optional<QString> ordenaLinhas(QList<LinhaOrdem>& linhas, const QString& ordemPreferencial)
{
    const QString o = ordemPreferencial.trimmed().toUpper();
    if (o == u"COD INTERNO")
        std::stable_sort(linhas.begin(), linhas.end(),
                         [](const LinhaOrdem& a, const LinhaOrdem& b) { return a.codigo_produto < b.codigo_produto; });
    else if (o == u"DESCRICAO")
        std::stable_sort(linhas.begin(), linhas.end(),
                         [](const LinhaOrdem& a, const LinhaOrdem& b) { return a.descricao < b.descricao; });
    else if (o == u"MARCA")
        std::stable_sort(linhas.begin(), linhas.end(), [](const LinhaOrdem& a, const LinhaOrdem& b) { return a.marca < b.marca; });
    else if (o == u"INCLUSAO" || o.isEmpty())
        // stored lines by their key (the order they were first written), new ones after, as added
        std::stable_sort(linhas.begin(), linhas.end(), [](const LinhaOrdem& a, const LinhaOrdem& b) {
            // A line without a key counts as the largest int and so goes last. Keys 12, 0, 7, 0
            // become 7, 12 and then the two new lines in the order they were added.
            return (a.idItem > 0 ? a.idItem : INT_MAX) < (b.idItem > 0 ? b.idItem : INT_MAX);
        });
    else
        return QStringLiteral("Ordem preferencial de impressão desconhecida: \"%1\". Use INCLUSAO, DESCRICAO, COD INTERNO "
                              "ou MARCA na configuração da empresa.")
            .arg(ordemPreferencial);
    // The numbers are given afresh each time, so removed lines leave no gaps; `linhas` later reads
    // the lines back by them.
    for (int i = 0; i < linhas.size(); ++i)
        linhas[i].sequencia = i + 1;
    return std::nullopt;
}

namespace {

// Turns a stored row into an order that `grava` will update instead of insert, because `nova` is
// false. `versao` is carried along for the comparison made there. Empty date columns become
// invalid dates.
Ordem deLinha(const Linha& l)
{
    Ordem o;
    o.nova = false;
    o.id = rowInt(l, "id_ordem_compra");
    o.versao = rowInt(l, "versao");
    o.tipo = texto(l, "tipo");
    o.data = QDate::fromString(texto(l, "data"), Qt::ISODate);
    o.previsao = QDate::fromString(texto(l, "previsao"), Qt::ISODate);
    o.id_fornecedor = rowInt(l, "id_fornecedor");
    o.comprador = texto(l, "comprador");
    o.condicao = texto(l, "condicao");
    o.codigo_cond_pag_fornec = rowInt(l, "codigo_cond_pag_fornec");
    o.id_transportadora = rowInt(l, "id_transportadora");
    o.id_empresa_endereco = rowInt(l, "id_empresa_endereco");
    o.desconto = rowDecimal(l, "desconto");
    o.frete = rowDecimal(l, "frete");
    o.total_bruto = rowDecimal(l, "total_bruto");
    o.desconto_produtos = rowDecimal(l, "desconto_produtos");
    o.total_liquido = rowDecimal(l, "total_liquido");
    o.obs = texto(l, "obs");
    o.situacao = texto(l, "situacao");
    o.menagem = texto(l, "menagem");
    // A time column may carry fractions of a second, which the format would reject.
    // "14:05:09.123456" is cut to "14:05:09".
    o.hora = QTime::fromString(texto(l, "hora").left(8), QStringLiteral("HH:mm:ss"));
    o.data_recebimento = QDate::fromString(texto(l, "data_recebimento"), Qt::ISODate);
    o.num_dcto = texto(l, "num_dcto");
    return o;
}

// One set of parameters serves both the insert and the update, so a new column needs its entry
// here and in both statements. The insert has no use for `:versao`, as it writes 1 itself. Buyer
// and message are stored in capitals, whatever was typed. The receipt date and document number are
// read by `deLinha` but are not written here, so a save leaves them alone.
platform::db::Params parametrosOrdem(const Ordem& o)
{
    return parametros({{"id", o.id},
                       {"tipo", o.tipo},
                       {"data", o.data},
                       {"previsao", o.previsao},
                       {"id_fornecedor", keyOrNull(o.id_fornecedor)},
                       {"comprador", o.comprador.toUpper()},
                       {"condicao", o.condicao},
                       {"cond", keyOrNull(o.codigo_cond_pag_fornec)},
                       {"transp", keyOrNull(o.id_transportadora)},
                       {"ender", keyOrNull(o.id_empresa_endereco)},
                       {"desconto", QVariant::fromValue(o.desconto)},
                       {"frete", QVariant::fromValue(o.frete)},
                       {"total_bruto", QVariant::fromValue(o.total_bruto)},
                       {"desconto_produtos", QVariant::fromValue(o.desconto_produtos)},
                       {"total_liquido", QVariant::fromValue(o.total_liquido)},
                       {"obs", o.obs},
                       {"situacao", o.situacao},
                       {"menagem", o.menagem.toUpper()},
                       {"versao", o.versao}});
}

// The assignments of the update, without `versao`, which `gravaLinhas` adds next to the condition
// that compares it. The time comes from the database clock and is renewed at each save.
const QString kColunasOrdem = QStringLiteral(
    "tipo= :tipo, data= :data, previsao= :previsao, id_fornecedor= :id_fornecedor, comprador= :comprador,"
    " condicao= :condicao, codigo_cond_pag_fornec= :cond, id_transportadora= :transp, id_empresa_endereco= :ender,"
    " desconto= :desconto, frete= :frete, total_bruto= :total_bruto, desconto_produtos= :desconto_produtos,"
    " total_liquido= :total_liquido, obs= :obs, situacao= :situacao, menagem= :menagem, hora= localtime(0)");

// Expects `o.id` to hold the number drawn by `novaOrdem`. The version starts at 1, and
// `cancelaNova` sets the same value in memory.
void insereOrdem(platform::db::Connection& c, const Ordem& o)
{
    c.execSql(QStringLiteral("insert into ordem_compra (id_ordem_compra, tipo, data, previsao, id_fornecedor, comprador, condicao,"
                             " codigo_cond_pag_fornec, id_transportadora, id_empresa_endereco, desconto, frete, total_bruto,"
                             " desconto_produtos, total_liquido, obs, situacao, menagem, hora, versao) values (:id, :tipo,"
                             " :data, :previsao, :id_fornecedor, :comprador, :condicao, :cond, :transp, :ender, :desconto,"
                             " :frete, :total_bruto, :desconto_produtos, :total_liquido, :obs, :situacao, :menagem,"
                             " localtime(0), 1)"),
              parametrosOrdem(o));
}

} // namespace

// Nothing is stored yet, but the number is used up: a sequence does not take a value back, even on
// rollback. Two workstations therefore cannot get the same number. The date is the database
// server's, not the workstation's, and the forecast is ten days later.
Ordem RepositorioOrdens::novaOrdem()
{
    Ordem o;
    const Linha l = detalhe::linhas(m_c, QStringLiteral("select nextval('ordem_compra_id_ordem_compra_seq') as id,"
                                               " current_date as hoje"))
                        .first();
    o.id = rowInt(l, "id");
    o.data = QDate::fromString(texto(l, "hoje"), Qt::ISODate);
    o.previsao = o.data.addDays(10);
    return o;
}

std::optional<Ordem> RepositorioOrdens::carrega(int id)
{
    const QList<Linha> l = detalhe::linhas(m_c, QStringLiteral("select * from ordem_compra where id_ordem_compra= :id"), parametros({{"id", id}}));
    if (l.isEmpty())
        return std::nullopt;
    return deLinha(l.first());
}

// Reads the lines in their printed order, with the key settling equal sequence numbers. The left
// joins keep a line even when its product, brand or stock row is gone.
QList<LinhaOrdem> RepositorioOrdens::linhas(int id)
{
    QList<LinhaOrdem> r;
    // The namespace is written out because this method's own name hides the free function `linhas`
    // inside the class.
    for (const Linha& l : detalhe::linhas(
             m_c,
             QStringLiteral("select i.*, p.codigo_produto, p.descricao, m.marca as nome_marca, e.estoque as est,"
                            " e.est_minimo as minimo, (e.codigo is not null) as tem_estoque"
                            " from itens_ordem_compra i left join produtos p on p.id_produto = i.id_produto"
                            " left join marca m on m.codigo = i.codigo_marca"
                            " left join estoque e on e.codigo = i.id_produto and e.codigo_marca = i.codigo_marca"
                            " where i.id_ordem_compra= :id order by i.sequencia, i.id_itens_ordem_compra"),
             parametros({{"id", id}}))) {
        LinhaOrdem x;
        x.idItem = rowInt(l, "id_itens_ordem_compra");
        x.sequencia = rowInt(l, "sequencia");
        x.id_produto = rowInt(l, "id_produto");
        x.codigo_marca = rowInt(l, "codigo_marca");
        // Code, description and brand are filled in only when a stock row exists for this product
        // and brand together; "t" is how PostgreSQL writes true. Without that row the line keeps
        // its keys and values but shows no names and no stock status.
        if (texto(l, "tem_estoque") == u"t") {
            x.codigo_produto = texto(l, "codigo_produto").trimmed();
            x.descricao = texto(l, "descricao").trimmed();
            x.marca = texto(l, "nome_marca").trimmed();
            const Decimal est = rowDecimal(l, "est");
            // Zero or negative stock is tested first, so it gives "Z" even if it is also below the
            // minimum. With a minimum of 5, a stock of 0 gives "Z", 5 gives "M" and 6 sets no
            // status.
            if (est <= Decimal())
                x.status_estoque = QStringLiteral("Z");
            else if (rowDecimal(l, "minimo") >= est)
                x.status_estoque = QStringLiteral("M");
        }
        // A null column leaves the suggestion absent, which is not the same as a suggestion of
        // zero; `gravaLinhas` writes the absence back as null.
        if (!texto(l, "quantidade_sugerida").isNull())
            x.quantidade_sugerida = rowDecimal(l, "quantidade_sugerida");
        x.quantidade = rowDecimal(l, "quantidade");
        x.quantidade_recebida = rowDecimal(l, "quantidade_recebida");
        x.preco = rowDecimal(l, "preco");
        x.desconto = rowDecimal(l, "desconto");
        x.total = rowDecimal(l, "total");
        r << x;
    }
    return r;
}

// Newest number first. The `coalesce` is needed because comparing a null status with 'EXCLUIDA'
// gives null, and the order would drop out of the list.
QList<int> RepositorioOrdens::numeros(bool mostrarExcluidos)
{
    QList<int> r;
    for (const Linha& l : detalhe::linhas(m_c, mostrarExcluidos
                                                   ? QStringLiteral("select id_ordem_compra from ordem_compra order by 1 desc")
                                                   : QStringLiteral("select id_ordem_compra from ordem_compra where"
                                                                    " coalesce(situacao, '') <> 'EXCLUIDA' order by 1 desc")))
        r << rowInt(l, "id_ordem_compra");
    return r;
}

// A null setting reads as INCLUSAO. A blank one passes through and is handled by `grava`, and
// `ordenaLinhas` treats it as INCLUSAO too.
QString RepositorioOrdens::ordemPreferencial()
{
    return valor(m_c, QStringLiteral("select coalesce(ordem_preferencial_impressao, 'INCLUSAO') from empresa order by 1 limit 1"));
}

// Refusals found before the transaction come back in `mensagem` with nothing written, and the
// caller's lines stay as they were. The totals in `o` are already recalculated by then. After
// success both arguments hold what was stored, including the keys of new lines, so the same
// objects can be saved again.
ResultadoGravacao RepositorioOrdens::grava(Ordem& o, QList<LinhaOrdem>& ls)
{
    ResultadoGravacao r;
    // Must come before the checks and the minimum purchase test, which read the totals.
    calculaTotal(o, ls);
    if (o.id_fornecedor <= 0) {
        r.mensagem = QStringLiteral("Campo Fornecedor é obrigatório");
        return r;
    }
    if (o.comprador.trimmed().isEmpty()) {
        r.mensagem = QStringLiteral("Campo Comprador é obrigatório");
        return r;
    }
    if (ls.isEmpty()) {
        r.mensagem = QStringLiteral("Pelo menos um produto é obrigatório");
        return r;
    }
    if (const auto erro = confereValores(o, ls)) {
        r.mensagem = *erro;
        return r;
    }
    QString preferencial = ordemPreferencial();
    if (preferencial.isEmpty())
        preferencial = QStringLiteral("INCLUSAO");
    // Sorting and new keys go into a copy, so a refused save does not reorder or renumber the
    // caller's lines.
    QList<LinhaOrdem> ordenadas = ls;
    if (const auto erro = ordenaLinhas(ordenadas, preferencial)) {
        r.mensagem = *erro;
        return r;
    }
    // A supplier's minimum only sets a warning and the save goes on: with a minimum of 500.00, an
    // order of 480.00 is stored and `aviso` is filled. No minimum on record means no test. The
    // column arrives as text with a decimal point, hence the explicit separator.
    const QString minima = valor(m_c, QStringLiteral("select compra_minima from fornecedores where codigo= :f"),
                                 parametros({{"f", o.id_fornecedor}}));
    if (!minima.isEmpty() && o.total_liquido < Decimal::parse(minima, QLatin1Char('.')))
        r.aviso = QStringLiteral("Este fornecedor exige uma compra mínima de R$ ")
                  + Decimal::parse(minima, QLatin1Char('.')).format(u"#,##0.00");

    // `gravaLinhas` writes the keys of inserted rows into the lines. If the transaction is rolled
    // back and run again, those keys belong to rows that no longer exist, and the lines would be
    // updated, matching nothing, instead of inserted. This copy still has them without keys.
    const QList<LinhaOrdem> lidas = ordenadas;
    try {
        shell::gravaEmTransacao(m_c, [&] {
            ordenadas = lidas;   // a second run starts from the lines as they came
            gravaLinhas(o, ordenadas);
        });
    } catch (const shell::GravacaoRecusada& e) {
        // `recarregar` tells the caller that its copy of the order is out of date and has to be
        // read again. Exceptions of other types are not caught here and reach the caller.
        r.mensagem = e.mensagem();
        r.recarregar = true;
        return r;
    }
    // Handed over only after the transaction has succeeded, so the caller never holds keys from a
    // run that was undone.
    ls = ordenadas;
    // Brings back the raised version, the capitals, the time and `nova` as false. Without it the
    // next save would compare the old version and be refused, or insert a new order a second time.
    const auto lida = carrega(o.id);
    if (lida)
        o = *lida;
    r.gravado = true;
    return r;
}

// Must run inside a transaction, because the header, the deletions and the lines belong together.
// The header goes first: it claims the version before a line is touched, and a new order's row has
// to be there for its lines.
void RepositorioOrdens::gravaLinhas(const Ordem& o, QList<LinhaOrdem>& ordenadas)
{
    if (o.nova) {
        insereOrdem(m_c, o);
    } else {
        // the version read guards against a second workstation's save of the same order
        const qint64 n = m_c.execSql(QStringLiteral("update ordem_compra set ") + kColunasOrdem
                                         + QStringLiteral(", versao= versao + 1 where id_ordem_compra= :id and versao= :versao"),
                                     parametrosOrdem(o));
        // No row matches when the order is gone or its version has moved on. If two workstations
        // read version 4, the first save makes it 5 and the second finds nothing with 4. The
        // exception leaves before any line is changed.
        if (n != 1)
            throw shell::RegistroAlterado();
    }
    QList<int> mantidas;
    for (const LinhaOrdem& l : ordenadas)
        if (l.idItem > 0)
            mantidas << l.idItem;
    QStringList chaves;
    for (int id : mantidas)
        chaves << QString::number(id);
    // Removes the stored lines that the caller no longer has: with 7, 8 and 9 stored and 7 and 9
    // kept, 8 goes. If no line has a key the condition is left out, since an empty "not in ()" is
    // not valid SQL, and all the old lines are deleted. This comes before the inserts, which would
    // otherwise be deleted as unknown keys. The keys are ints, so joining them into the statement
    // brings in no foreign text.
    m_c.execSql(QStringLiteral("delete from itens_ordem_compra where id_ordem_compra= :id")
                    + (chaves.isEmpty() ? QString() : QStringLiteral(" and id_itens_ordem_compra not in (%1)").arg(chaves.join(u','))),
                parametros({{"id", o.id}}));
    for (LinhaOrdem& l : ordenadas) {
        const QVariant sugerida = l.quantidade_sugerida ? QVariant::fromValue(*l.quantidade_sugerida) : QVariant();
        const platform::db::Params p = parametros({{"ordem", o.id},
                                                   {"item", l.idItem},
                                                   {"seq", l.sequencia},
                                                   {"prod", l.id_produto},
                                                   {"marca", l.codigo_marca},
                                                   {"sug", sugerida},
                                                   {"qtd", QVariant::fromValue(l.quantidade)},
                                                   {"rec", QVariant::fromValue(l.quantidade_recebida)},
                                                   {"preco", QVariant::fromValue(l.preco)},
                                                   {"desc", QVariant::fromValue(l.desconto)},
                                                   {"total", QVariant::fromValue(l.total)}});
        // A positive key means the line is already stored. The update also asks for the order's
        // number, so a key belonging to another order changes nothing. A new line gets its key
        // from "returning", and the next save then updates it.
        if (l.idItem > 0)
            m_c.execSql(QStringLiteral("update itens_ordem_compra set sequencia= :seq, id_produto= :prod, codigo_marca= :marca,"
                                       " quantidade_sugerida= :sug, quantidade= :qtd, quantidade_recebida= :rec, preco= :preco,"
                                       " desconto= :desc, total= :total where id_itens_ordem_compra= :item"
                                       " and id_ordem_compra= :ordem"),
                        p);
        else
            l.idItem = valor(m_c,
                             QStringLiteral("insert into itens_ordem_compra (id_ordem_compra, sequencia, id_produto, codigo_marca,"
                                            " quantidade_sugerida, quantidade, quantidade_recebida, preco, desconto, total) values"
                                            " (:ordem, :seq, :prod, :marca, :sug, :qtd, :rec, :preco, :desc, :total)"
                                            " returning id_itens_ordem_compra"),
                             p)
                           .toInt();
    }
}

// Stores an abandoned new order as excluded, so that its number, already drawn from the sequence,
// is accounted for. It skips the checks of `grava` and writes no lines. The order must still be
// new, as this is an insert.
void RepositorioOrdens::cancelaNova(Ordem& o)
{
    o.situacao = QString::fromUtf16(kExcluida);
    o.menagem = QStringLiteral("OC CANCELADA PELO USUÁRIO");
    insereOrdem(m_c, o);
    // Set after the insert, so an order whose insert threw still counts as new.
    o.nova = false;
    o.versao = 1;
}

// The row and its lines stay, and `numeros` hides the order unless excluded ones are asked for.
// Raising the version makes a save from a window that read the order earlier fail instead of
// bringing it back. No version is compared here, so the exclusion applies whatever was saved
// meanwhile.
void RepositorioOrdens::exclui(int id)
{
    m_c.execSql(QStringLiteral("update ordem_compra set situacao= 'EXCLUIDA', versao= versao + 1 where id_ordem_compra= :id"),
                parametros({{"id", id}}));
}

QList<int> RepositorioOrdens::fornecedoresCotacao(int id)
{
    QList<int> r;
    for (const Linha& l : detalhe::linhas(m_c, QStringLiteral("select id_fornecedor from ordem_compra_fornecedor where id_ordem_compra= :id"),
                                          parametros({{"id", id}})))
        r << rowInt(l, "id_fornecedor");
    return r;
}

// Adds to the suppliers already recorded and removes none. There is a single commit after the
// loop, so a failure midway does not reach it and leaves no partial list. An empty list writes
// nothing.
void RepositorioOrdens::registraFornecedores(int idCotacao, const QList<int>& fornecedores)
{
    platform::db::Transaction t(m_c);
    for (int f : fornecedores)
        m_c.execSql(QStringLiteral("insert into ordem_compra_fornecedor (id_ordem_compra, id_fornecedor) values (:o, :f)"),
                    parametros({{"o", idCotacao}, {"f", f}}));
    t.commit();
}

// Prepares the lines for choosing a supplier for each. The supplier starts at 0, which `desmembra`
// refuses, so each line needs a choice. Description and brand are cut to 40 and 20 characters; the
// split itself works with the keys.
QList<LinhaDesmembramento> linhasDesmembramento(platform::db::Connection& c, int idCotacao)
{
    QList<LinhaDesmembramento> r;
    for (const Linha& l : linhas(c,
                                 QStringLiteral("select i.id_produto, i.codigo_marca, p.descricao, m.marca, i.quantidade, i.preco"
                                                " from itens_ordem_compra i left join produtos p on p.id_produto = i.id_produto"
                                                " left join marca m on m.codigo = i.codigo_marca where i.id_ordem_compra= :id"
                                                " order by i.sequencia, i.id_itens_ordem_compra"),
                                 parametros({{"id", idCotacao}})))
        r << LinhaDesmembramento{rowInt(l, "id_produto"), rowInt(l, "codigo_marca"), texto(l, "descricao").trimmed().left(40),
                                 texto(l, "marca").trimmed().left(20), rowDecimal(l, "quantidade"), rowDecimal(l, "preco"), 0};
    return r;
}

// Makes one order per supplier from the quotation's lines and returns the new numbers, by
// ascending supplier key. All of it is one transaction. The quotation itself stays;
// `excluiCotacao` removes it separately. An empty list gives no orders and no message.
ResultadoDesmembramento desmembra(platform::db::Connection& c, int idCotacao, const QList<LinhaDesmembramento>& ls)
{
    ResultadoDesmembramento r;
    // Checked for the whole list before the transaction starts, so one line without a supplier
    // stops the split with nothing written.
    for (const LinhaDesmembramento& l : ls)
        if (l.id_fornecedor <= 0) {
            r.mensagem = QStringLiteral("Campo fornecedor obrigátório");
            return r;
        }
    QList<LinhaDesmembramento> ordenadas = ls;
    // Brings each supplier's lines together, which the loop needs to open just one order for each.
    // Suppliers 8, 3, 8 become 3, 8, 8 and give two orders; unsorted they would give three. Being
    // stable, it keeps the quotation's order within a supplier.
    std::stable_sort(ordenadas.begin(), ordenadas.end(),
                     [](const LinhaDesmembramento& a, const LinhaDesmembramento& b) { return a.id_fornecedor < b.id_fornecedor; });
    platform::db::Transaction t(c);
    // No line has supplier 0 after the check above, so the first line always opens an order.
    int fornecedor = 0;
    int ordem = 0;
    for (const LinhaDesmembramento& l : ordenadas) {
        if (l.id_fornecedor != fornecedor) {
            fornecedor = l.id_fornecedor;
            // Copies terms, buyer, message, address and carrier from the quotation in the insert
            // itself. The totals start at zero and are worked out by `calculaTotal` when the order
            // is saved through `grava`.
            ordem = valor(c,
                          QStringLiteral("insert into ordem_compra (data, previsao, tipo, situacao, id_fornecedor, condicao, comprador,"
                                         " menagem, id_empresa_endereco, id_transportadora, total_bruto, desconto, desconto_produtos,"
                                         " frete, total_liquido, hora, versao) select current_date, current_date, 'ORDEM COMPRA',"
                                         " 'NAO ATUALIZADA', :f, condicao, comprador, menagem, id_empresa_endereco,"
                                         " id_transportadora, 0, 0, 0, 0, 0, localtime(0), 1 from ordem_compra"
                                         " where id_ordem_compra= :cot returning id_ordem_compra"),
                          parametros({{"f", fornecedor}, {"cot", idCotacao}}))
                        .toInt();
            // The insert selects from the quotation, so a missing quotation inserts no row and
            // returns no number, which reads as 0. This shows at the first supplier, before a line
            // is written.
            if (ordem <= 0) {
                t.rollback();
                r.mensagem = QStringLiteral("Cotação não encontrada");
                return r;
            }
            r.ordens << ordem;
        }
        // Each line gets sequence 0, so `linhas` falls back to the item key and shows them as
        // inserted, until a save numbers them. No discount is taken over, so the total is plain
        // quantity times price.
        c.execSql(QStringLiteral("insert into itens_ordem_compra (id_ordem_compra, id_produto, codigo_marca, quantidade, preco,"
                                 " sequencia, total) values (:o, :p, :m, :q, :preco, 0, :total)"),
                  parametros({{"o", ordem},
                              {"p", l.id_produto},
                              {"m", l.codigo_marca},
                              {"q", QVariant::fromValue(l.qtde)},
                              {"preco", QVariant::fromValue(l.preco)},
                              {"total", QVariant::fromValue((l.qtde * l.preco).round(4))}}));
    }
    t.commit();
    return r;
}

// Removes the rows for good, unlike `exclui`, which marks them. The lines go first, so that none
// is left pointing at a missing order, and one transaction covers both steps.
void excluiCotacao(platform::db::Connection& c, int idCotacao)
{
    platform::db::Transaction t(c);
    c.execSql(QStringLiteral("delete from itens_ordem_compra where id_ordem_compra= :id"), parametros({{"id", idCotacao}}));
    c.execSql(QStringLiteral("delete from ordem_compra where id_ordem_compra= :id"), parametros({{"id", idCotacao}}));
    t.commit();
}

} // namespace kiv::purchasing::pedidos
