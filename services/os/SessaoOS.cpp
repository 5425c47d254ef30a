/*
 * Keeps one service order as a screen edits it: the order's fields, its labour lines with their
 * events, and the lines of two linked sales orders, one for parts and one for consumables. abre or
 * novo fills that shared state, the edit methods change it in memory, and atualizaTotal derives
 * the money fields from the lines. grava then checks the order, asks for confirmation and writes
 * it in one transaction, undoing and posting again what the linked sales orders did. exclui and
 * recupera lock the stored row the same way before touching it.
 */
#include "services/os/SessaoOS.h"

#include "platform/db/Connection.h"
#include "platform/db/RowValues.h"
#include "registers/produtos/MovimentoEstoque.h"
#include "sales/PedidosOficina.h"
#include "shell/Gravacao.h"
#include "shell/Logs.h"
#include "shell/Valores.h"

#include <QDateTime>
#include <QHash>

namespace kiv::services::os {

namespace oficina = sales::oficina;
using platform::db::Params;
using platform::db::TextRow;
using platform::db::decimalOfText;
using platform::db::rowDecimal;
using platform::db::rowInt;
using platform::db::keyOrNull;

namespace {

// Shared by defineDesconto and confereGravacao, so the field and the save refuse with the same
// words.
const QString kDescontoMaximo = QStringLiteral("Desconto não pode ser maior do que 99,9999%");

// Compared with and written to os.situacao as text, so a change of spelling here would stop
// matching the stored rows.
const QString kAberta = QStringLiteral("ABERTA");
const QString kFechada = QStringLiteral("FECHADA");
// Matched against os_status.descricao, not against an id: grava posts stock when the chosen status
// carries exactly this description, without the cedilla.
const QString kEmServico = QStringLiteral("EM SERVICO");
// Given by modifica, by excluiProduto and by the check that precedes a save.
const QString kCaixaAlterar = QStringLiteral("Pedido vinculado a OS já passou pelo caixa, não pode ser alterado");

// An invalid QDate becomes a null QVariant, so an empty date field is stored as null.
QVariant data(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// The optional third argument names the screen field the refusal belongs to; left out, the refusal
// points at no field.
Recusa erro(const QString& mensagem, const QString& campo = {})
{
    return Recusa {QStringLiteral("Erro"), mensagem, campo};
}

Recusa alerta(const QString& mensagem, const QString& campo = {})
{
    return Recusa {QStringLiteral("Alerta"), mensagem, campo};
}

// Carries no title and no field, unlike erro and alerta; used where a linked sales order has
// already passed the till.
Recusa caixa(const QString& mensagem)
{
    return Recusa {QString(), mensagem, QString()};
}

Recusa negado()
{
    return Recusa {QString(), kAcessoNegado, QString()};
}

// A refusal without any text. It differs from returning {}: the Resultado still tests true, so the
// caller sees that the action did not happen, but there is nothing to show, as when the user
// answers no.
Recusa naoRespondido()
{
    return Recusa {};
}

// The company settings this session needs; the defaults hold when the empresa table has no row.
// Zero in the three numbers means that nothing is configured.
struct Empresa {
    int idProdutoOs = 0;
    int modalidade = 0;
    int condicao = 0;
    bool permiteMesmoProduto = true;
};

// Reads a single row. "order by 1" sorts by the first selected column, id_produto_os, which makes
// the choice repeatable if there is more than one company row.
Empresa leEmpresa(Connection& c)
{
    Empresa e;
    const auto r = platform::db::textRows(
        c, QStringLiteral("select id_produto_os, modalidade_pagamento_default, condicao_pagamento_default,"
                          " permite_mesmo_produto from empresa order by 1 limit 1"));
    if (r.isEmpty())
        return e;
    e.idProdutoOs = rowInt(r.first(), QStringLiteral("id_produto_os"));
    e.modalidade = rowInt(r.first(), QStringLiteral("modalidade_pagamento_default"));
    e.condicao = rowInt(r.first(), QStringLiteral("condicao_pagamento_default"));
    // The exact text NAO, after trimming, is what forbids repeating a product. A blank, null or
    // different value leaves it permitted, in line with the default of the struct.
    e.permiteMesmoProduto = r.first().value(QStringLiteral("permite_mesmo_produto")).trimmed() != QLatin1String("NAO");
    return e;
}

// Fills in the texts a sales order item does not carry. The brand is joined by the line's own
// codigo_marca and not through the product, and the left join lets a line with an unknown brand
// still get its code and description.
void completaProduto(Connection& c, LinhaProduto& l)
{
    const auto r = platform::db::textRows(
        c,
        QStringLiteral("select p.codigo_produto, p.descricao, m.marca from produtos p"
                       " left join marca m on m.codigo = :marca where p.id_produto = :produto"),
        {{QStringLiteral("marca"), l.codigo_marca}, {QStringLiteral("produto"), l.id_produto}});
    // When the product is not found the line keeps the texts it had; adicionaProduto counts on
    // this to fall back on the code chosen by the user.
    if (r.isEmpty())
        return;
    l.codigo_produto = r.first().value(QStringLiteral("codigo_produto")).trimmed();
    l.produto = r.first().value(QStringLiteral("descricao")).trimmed();
    l.marca = r.first().value(QStringLiteral("marca")).trimmed();
}

// Turns the items of a sales order into grid lines, in the order itensPedidoOficina gives them,
// with one further query per item for its texts. semProduto is handed on unchanged: the company's
// id_produto_os for the parts order, 0 for the consumables order.
QList<LinhaProduto> linhasDoPedido(Connection& c, int numPedido, int semProduto)
{
    QList<LinhaProduto> linhas;
    for (const auto& i : oficina::itensPedidoOficina(c, numPedido, semProduto)) {
        LinhaProduto l;
        l.item_pedido = i.item_pedido;
        l.id_produto = i.id_produto;
        l.codigo_marca = i.codigo_marca;
        l.quantidade = i.quantidade;
        l.preco_original = i.preco_original;
        l.desconto = i.desconto;
        l.preco = i.preco;
        l.total = i.total;
        l.quantidade_devolvida = i.quantidade_devolvida;
        completaProduto(c, l);
        linhas << l;
    }
    return linhas;
}

// The given number replaces the line's own item_pedido, which is how a save closes the gaps left
// by deleted lines. The values are passed by position, so their order has to follow the
// declaration of ItemOficina.
oficina::ItemOficina item(const LinhaProduto& l, int numero)
{
    return {numero, l.id_produto, l.codigo_marca, l.quantidade, l.preco_original, l.desconto, l.preco, l.total,
            l.quantidade_devolvida};
}

// Customer, seller, payment condition and payment method, by position. The linked sales order
// takes these from the service order, so both stay in agreement after a save.
oficina::PartesPedido partes(const RegistroOs& o)
{
    return {o.id_cliente, o.id_vendedor, o.id_condicao_pagto, o.id_modalidadepag};
}

// Texts the grids keep in upper case, cut to their columns.
QString texto(const QString& t, int largura)
{
    return t.toUpper().left(largura);
}

// An empty text passes. alteraServico relies on that to accept a blank box, while
// defineKilometragem deals with the empty case before calling.
bool soAlgarismos(const QString& t)
{
    for (const QChar ch : t)
        if (!ch.isDigit())
            return false;
    return true;
}

} // namespace

// The callbacks in servicos may be unset. Without hoje and agora the database clock is used;
// without the permission, release and confirmation ones the answer counts as no.
SessaoOS::SessaoOS(Connection& conn, shell::TDMSeparado& separado, UsuarioOs usuario, ServicosOs servicos)
    : m_conn(conn), m_separado(separado), m_usuario(std::move(usuario)), m_servicosPrograma(std::move(servicos))
{
}

SessaoOS::~SessaoOS() = default;

// The fallback is the database's date and not the workstation's, so stations with different clocks
// still work with the same day.
QDate SessaoOS::hoje() const
{
    if (m_servicosPrograma.hoje)
        return m_servicosPrograma.hoje();
    return m_conn.selectValue(QStringLiteral("select current_date")).toDate();
}

// Current date and time to the second, built from hoje and a separate time source. The 96 hour and
// 30 day limits below are measured back from it.
QDateTime SessaoOS::agoraCompleto() const
{
    const QTime hora = m_servicosPrograma.agora ? m_servicosPrograma.agora()
                                                : m_conn.selectValue(QStringLiteral("select localtime(0)")).toTime();
    return QDateTime(hoje(), hora);
}

// A missing permission callback denies, so a session built without one can browse orders but novo
// and modifica refuse.
bool SessaoOS::direito(const QString& coluna) const
{
    return m_servicosPrograma.temPermissao
           && m_servicosPrograma.temPermissao(QString::fromLatin1(kProgramaOs), coluna);
}

// Asks for a one-off release of a right the user lacks, showing motivo as the reason. As in
// direito, no callback means no release.
bool SessaoOS::libera(const QString& coluna, const QString& motivo) const
{
    return m_servicosPrograma.liberacao && m_servicosPrograma.liberacao(QString::fromLatin1(kProgramaOs), coluna, motivo);
}

// Yes or no question under the title Alerta. With no confirma callback the answer is no, so
// nothing that needs consent goes ahead by itself.
bool SessaoOS::pergunta(const QString& texto) const
{
    return m_servicosPrograma.confirma && m_servicosPrograma.confirma(QStringLiteral("Alerta"), texto);
}

// Highest number first; primeiro and ultimo depend on this order when they take the last and the
// first entry.
QList<int> SessaoOS::lista() const
{
    QList<int> ids;
    for (const auto& r : platform::db::textRows(m_conn, QStringLiteral("select id_os from os order by id_os desc")))
        ids << rowInt(r, QStringLiteral("id_os"));
    return ids;
}

// Loads an order and puts the session in Consulta, dropping any unsaved edits. The query runs
// before anything is cleared, so if it throws the previous order is still in place. If the id does
// not exist the session ends up blank and the result is false.
bool SessaoOS::abre(int idOs)
{
    const auto r = platform::db::textRows(
        m_conn,
        QStringLiteral("select o.*, v.placa, c.nome as nome_cliente, s.descricao as descricao_status, %1"
                       " from os as o left join veiculos as v on v.id_veiculo = o.id_veiculo"
                       " left join clientes as c on c.id_cliente = o.id_cliente"
                       " left join os_status as s on s.id_os_status = o.id_os_status where o.id_os = :id")
            .arg(shell::versaoRegistro(QStringLiteral("o"))),
        {{QStringLiteral("id"), idOs}});
    // All state of the previous order is cleared before the empty check, including the pending
    // change of vehicle owner. Otherwise a failed open would leave old lines under a blank header.
    m_estado = Estado::Consulta;
    m_veiculoNovoDono = 0;
    m_servicos.clear();
    m_eventos.clear();
    m_pecas.clear();
    m_consumo.clear();
    m_os = RegistroOs {};
    m_versao.clear();
    if (r.isEmpty())
        return false;
    const TextRow& l = r.first();
    RegistroOs o;
    o.id_os = rowInt(l, QStringLiteral("id_os"));
    o.id_cliente = rowInt(l, QStringLiteral("id_cliente"));
    o.id_veiculo = rowInt(l, QStringLiteral("id_veiculo"));
    o.ocorrencia = l.value(QStringLiteral("ocorrencia"));
    o.laudo_tecnico = l.value(QStringLiteral("laudo_tecnico"));
    o.observacao = l.value(QStringLiteral("observacao"));
    o.data_os = QDate::fromString(l.value(QStringLiteral("data_os")), Qt::ISODate);
    o.previsao_entrega = QDate::fromString(l.value(QStringLiteral("previsao_entrega")), Qt::ISODate);
    o.data_fechamento = QDate::fromString(l.value(QStringLiteral("data_fechamento")), Qt::ISODate);
    o.id_seguradora = rowInt(l, QStringLiteral("id_seguradora"));
    o.numero_controle = l.value(QStringLiteral("numero_controle")).trimmed();
    o.id_mens_garantia = rowInt(l, QStringLiteral("id_mens_garantia"));
    o.id_vendedor = rowInt(l, QStringLiteral("id_vendedor"));
    o.id_condicao_pagto = rowInt(l, QStringLiteral("id_condicao_pagto"));
    o.id_modalidadepag = rowInt(l, QStringLiteral("id_modalidadepag"));
    o.id_os_status = rowInt(l, QStringLiteral("id_os_status"));
    o.situacao = l.value(QStringLiteral("situacao")).trimmed();
    o.kilometragem = rowInt(l, QStringLiteral("kilometragem"));
    o.bruto = rowDecimal(l, QStringLiteral("bruto"));
    o.desconto = rowDecimal(l, QStringLiteral("desconto"));
    o.liquido = rowDecimal(l, QStringLiteral("liquido"));
    o.total_pecas = rowDecimal(l, QStringLiteral("total_pecas"));
    o.desconto_produto = rowDecimal(l, QStringLiteral("desconto_produto"));
    o.liquido_geral = rowDecimal(l, QStringLiteral("liquido_geral"));
    o.num_pedido_pecas = rowInt(l, QStringLiteral("num_pedido_pecas"));
    o.num_pedido_consumo = rowInt(l, QStringLiteral("num_pedido_consumo"));
    o.placa = l.value(QStringLiteral("placa")).trimmed();
    o.cliente = l.value(QStringLiteral("nome_cliente")).trimmed();
    o.status = l.value(QStringLiteral("descricao_status")).trimmed();
    m_os = o;
    // The row version seen at this read. grava, exclui, alternaStatus and recupera compare it with
    // the locked row, which is how a change made elsewhere in the meantime is noticed.
    m_versao = l.value(shell::kColunaVersao);
    // Must follow the assignment of m_os: carregaLinhas takes the order id and both sales order
    // numbers from it.
    carregaLinhas();
    return true;
}

// Reloads labour lines, events and both product grids for the order in m_os. Labour lines come by
// item_os, with the key breaking ties, so the grid order is stable between reads.
void SessaoOS::carregaLinhas()
{
    m_servicos.clear();
    m_eventos.clear();
    for (const auto& l : platform::db::textRows(
             m_conn, QStringLiteral("select * from os_servicos where id_os = :id order by item_os, id_os_servico"),
             {{QStringLiteral("id"), m_os.id_os}})) {
        LinhaServico s;
        s.id_os_servico = rowInt(l, QStringLiteral("id_os_servico"));
        s.item_os = rowInt(l, QStringLiteral("item_os"));
        s.id_servico = rowInt(l, QStringLiteral("id_servico"));
        s.descricao = l.value(QStringLiteral("descricao"));
        s.lado = l.value(QStringLiteral("lado"));
        s.quantidade = rowInt(l, QStringLiteral("quantidade"));
        s.preco = rowDecimal(l, QStringLiteral("preco"));
        s.box = l.value(QStringLiteral("box")).trimmed();
        s.id_tecnico = rowInt(l, QStringLiteral("id_tecnico"));
        s.status = l.value(QStringLiteral("status")).trimmed();
        m_servicos << s;
    }
    // Events come in the order they were stored. eventoAtual treats the last one in the list as
    // current, so this "order by" decides which event a line shows.
    for (const auto& l : platform::db::textRows(
             m_conn,
             QStringLiteral("select e.id_os_servico, s.item_os, e.evento, e.data, e.horas from os_eventos e"
                            " join os_servicos s on s.id_os_servico = e.id_os_servico"
                            " where s.id_os = :id order by e.id_os_evento"),
             {{QStringLiteral("id"), m_os.id_os}})) {
        EventoOs e;
        e.id_os_servico = rowInt(l, QStringLiteral("id_os_servico"));
        // The item number is taken from the line (s.item_os), not from the copy kept in
        // os_eventos, so event and line agree in memory even if the stored copy differs.
        e.item_os = rowInt(l, QStringLiteral("item_os"));
        e.evento = l.value(QStringLiteral("evento")).trimmed();
        e.data = QDate::fromString(l.value(QStringLiteral("data")), Qt::ISODate);
        e.horas = QTime::fromString(l.value(QStringLiteral("horas")), Qt::ISODate);
        m_eventos << e;
    }
    const Empresa empresa = leEmpresa(m_conn);
    // The company's id_produto_os goes with the parts order and 0 with the consumables order;
    // recupera uses the same pair when it reads the items again.
    m_pecas = linhasDoPedido(m_conn, m_os.num_pedido_pecas, empresa.idProdutoOs);
    m_consumo = linhasDoPedido(m_conn, m_os.num_pedido_consumo, 0);
}

// Does nothing without an open order. Passing m_os.id_os is fine although abre clears m_os,
// because abre takes the number by value.
bool SessaoOS::recarrega()
{
    return m_os.id_os > 0 && abre(m_os.id_os);
}

// The lowest number in the table, which is the last entry of lista.
bool SessaoOS::primeiro()
{
    const auto ids = lista();
    return !ids.isEmpty() && abre(ids.last());
}

// The highest number in the table. Also the place cancela and exclui go to when there is no better
// order to show.
bool SessaoOS::ultimo()
{
    const auto ids = lista();
    return !ids.isEmpty() && abre(ids.first());
}

// Steps to the next lower existing number, so gaps are skipped: with orders 5 and 9 stored, going
// back from 9 opens 5. max gives null when there is none, and the session then stays as it was.
bool SessaoOS::anterior()
{
    const QVariant id = m_conn.selectValue(QStringLiteral("select max(id_os) from os where id_os < :id"),
                                           {{QStringLiteral("id"), m_os.id_os}});
    return !id.isNull() && abre(id.toInt());
}

// Mirror of anterior, towards higher numbers. With no order open the number is 0, so this finds
// the lowest order.
bool SessaoOS::proximo()
{
    const QVariant id = m_conn.selectValue(QStringLiteral("select min(id_os) from os where id_os > :id"),
                                           {{QStringLiteral("id"), m_os.id_os}});
    return !id.isNull() && abre(id.toInt());
}

// Starts an order in memory; no row exists in os until grava inserts it. A cancelled order leaves
// a gap in the numbering, since a value drawn from a sequence is not given back.
Resultado SessaoOS::novo()
{
    if (!direito(QStringLiteral("inclui")))
        return negado();
    const Empresa empresa = leEmpresa(m_conn);
    RegistroOs o;
    // The number is drawn at once, so what the dialogs link to the new order already carries it.
    o.id_os = m_conn.selectValue(QStringLiteral("select nextval('os_id_os_seq')")).toInt();
    o.data_os = hoje();
    o.previsao_entrega = o.data_os;
    o.id_os_status = kStatusNovo;
    o.situacao = kAberta;
    // The company's defaults are taken over when configured. If not, the field stays at 0 and
    // confereGravacao will demand a choice.
    if (empresa.modalidade > 0)
        o.id_modalidadepag = empresa.modalidade;
    if (empresa.condicao > 0)
        o.id_condicao_pagto = empresa.condicao;
    o.status = m_conn
                   .selectValue(QStringLiteral("select descricao from os_status where id_os_status = :id"),
                                {{QStringLiteral("id"), kStatusNovo}})
                   .toString()
                   .trimmed();
    m_os = o;
    // A new order has no stored version to compare; grava skips the version check for it and
    // inserts the row instead.
    m_versao.clear();
    m_servicos.clear();
    m_eventos.clear();
    m_pecas.clear();
    m_consumo.clear();
    m_veiculoNovoDono = 0;
    m_dataOsEditavel = true;
    m_estado = Estado::Novo;
    return {};
}

// Refuses when either linked sales order has passed the till; the caller supplies the wording for
// its own action. It asks the database each time, since a payment can be taken while the order is
// open on screen.
Resultado SessaoOS::confereCaixa(const QString& mensagem) const
{
    if (oficina::passouPeloCaixa(m_conn, m_os.num_pedido_pecas)
        || oficina::passouPeloCaixa(m_conn, m_os.num_pedido_consumo))
        return caixa(mensagem);
    return {};
}

// Opens the order for editing. It is read again first, so that editing starts from the stored
// state and from its current version, and the checks below judge that fresh copy.
Resultado SessaoOS::modifica()
{
    if (!direito(QStringLiteral("altera")))
        return negado();
    if (!temOrdem() || !recarrega())
        return alerta(QStringLiteral("Número não encontrado"));
    if (!podeModificar())
        return alerta(QStringLiteral("OS fechada não pode ser alterada"));
    // Each linked order that has passed the till asks for its own MASTER release, so an order with
    // both may ask twice. On a refusal the state is still Consulta, set by the reload above.
    for (int pedido : {m_os.num_pedido_pecas, m_os.num_pedido_consumo})
        if (oficina::passouPeloCaixa(m_conn, pedido) && !libera(QStringLiteral("MASTER"), QString()))
            return caixa(kCaixaAlterar);
    // The order's date may be changed while midnight of that date lies within the last 96 hours.
    // At 15:00 on 10 March the limit is 15:00 on 6 March: an order dated 7 March can be changed,
    // one dated 6 March cannot. A missing date can be filled in whatever the age.
    m_dataOsEditavel = !m_os.data_os.isValid()
                       || QDateTime(m_os.data_os, QTime(0, 0)) >= agoraCompleto().addSecs(-96 * 3600);
    m_estado = Estado::Modificando;
    return {};
}

// Drops the edits. A changed order is read again from the database; a new one has no row to go
// back to, so the latest order is shown instead.
void SessaoOS::cancela()
{
    // Taken before the state is reset, because the state is what tells a stored order from a new
    // one.
    const int id = m_estado == Estado::Modificando ? m_os.id_os : 0;
    m_estado = Estado::Consulta;
    if (id > 0 && abre(id))
        return;
    // Reached with an empty table, among other cases: ultimo then returns without calling abre, so
    // the leftover data of the abandoned order has to be cleared by hand.
    if (!ultimo()) {
        m_os = RegistroOs {};
        m_servicos.clear();
        m_eventos.clear();
        m_pecas.clear();
        m_consumo.clear();
    }
}

// Sets the customer before checking, so the new choice stays in the session even when a refusal is
// returned. A negative id is treated as none.
Resultado SessaoOS::defineCliente(int idCliente)
{
    m_os.id_cliente = idCliente > 0 ? idCliente : 0;
    m_os.cliente = m_conn
                       .selectValue(QStringLiteral("select nome from clientes where id_cliente = :id"),
                                    {{QStringLiteral("id"), m_os.id_cliente}})
                       .toString()
                       .trimmed();
    // The control number must be unique per customer, so changing the customer can make a number
    // already typed collide with another order.
    if (auto r = confereNumeroControle())
        return r;
    if (m_os.id_cliente == 0)
        return erro(QStringLiteral("O campo cliente não pode ser vazio"), QStringLiteral("cliente"));
    return {};
}

// Looks for another order of the same customer with the same control number; the same number under
// a different customer is allowed. A blank number is not checked, and the order itself is left out
// so that saving it again does not collide with its own row.
Resultado SessaoOS::confereNumeroControle() const
{
    const QString numero = m_os.numero_controle.trimmed();
    if (numero.isEmpty())
        return {};
    const QVariant outra = m_conn.selectValue(
        QStringLiteral("select id_os from os where id_cliente = :cliente and numero_controle = :numero"
                       " and id_os <> :id order by id_os limit 1"),
        {{QStringLiteral("cliente"), m_os.id_cliente},
         {QStringLiteral("numero"), numero},
         {QStringLiteral("id"), m_os.id_os}});
    if (outra.isNull())
        return {};
    return erro(QStringLiteral("Esse nº de Controle/Sinistro já está cadastrado na OS de nº ") + outra.toString(),
                QStringLiteral("numero_controle"));
}

// Tries to put a vehicle on the order. Notices are appended to avisos, which may be null, and do
// not stop the choice; a refusal does. The caller may receive both: a notice already appended
// stays there if a later step refuses.
Resultado SessaoOS::defineVeiculo(int idVeiculo, QList<Aviso>* avisos)
{
    if (idVeiculo <= 0) {
        m_os.id_veiculo = 0;
        m_os.placa.clear();
        return erro(QStringLiteral("O campo placa não pode ser vazio"), QStringLiteral("placa"));
    }
    // 720 hours are the 30 days of the notice: at 10:00 on 31 March, closings after 10:00 on 1
    // March count as recent.
    const QDateTime limite = agoraCompleto().addSecs(-720 * 3600);
    const bool recente = !m_conn
                              .selectValue(QStringLiteral("select 1 from os where id_veiculo = :veiculo"
                                                          " and situacao = :situacao and id_os <> :id"
                                                          " and data_fechamento > :limite limit 1"),
                                           {{QStringLiteral("veiculo"), idVeiculo},
                                            {QStringLiteral("situacao"), kFechada},
                                            {QStringLiteral("id"), m_os.id_os},
                                            {QStringLiteral("limite"), limite}})
                              .isNull();
    if (recente && avisos)
        *avisos << Aviso {QStringLiteral("Alerta"), QStringLiteral("Existe uma OS fechada a menos de 30 dias com essa placa")};
    // Another open order for the same vehicle does not forbid this one, but it needs authority: a
    // user with MASTER gets a notice, anyone else needs a release.
    const bool outraAberta = !m_conn
                                  .selectValue(QStringLiteral("select 1 from os where id_veiculo = :veiculo"
                                                              " and situacao = :situacao and id_os <> :id limit 1"),
                                               {{QStringLiteral("veiculo"), idVeiculo},
                                                {QStringLiteral("situacao"), kAberta},
                                                {QStringLiteral("id"), m_os.id_os}})
                                  .isNull();
    if (outraAberta) {
        const QString titulo = QStringLiteral("Manutenção de OS");
        if (direito(QStringLiteral("MASTER"))) {
            if (avisos)
                *avisos << Aviso {titulo, QStringLiteral("Já existe OS aberta para esta placa, verifique")};
        } else {
            const QString texto =
                QStringLiteral("Já existe OS aberta para esta placa. Exige permição de master para continuar");
            // Without the release the plate is not taken: the order keeps the vehicle it had.
            if (!libera(QStringLiteral("master"), texto))
                return Recusa {titulo, texto, QStringLiteral("placa")};
        }
    }
    m_os.id_veiculo = idVeiculo;
    // A change of owner asked for with trocaProprietario holds for one vehicle. Choosing a
    // different one cancels it; choosing the same one again keeps it.
    if (m_veiculoNovoDono != idVeiculo)
        m_veiculoNovoDono = 0;
    m_os.placa = m_conn
                     .selectValue(QStringLiteral("select placa from veiculos where id_veiculo = :id"),
                                  {{QStringLiteral("id"), idVeiculo}})
                     .toString()
                     .trimmed();
    return {};
}

// Just remembers the request. The owner is changed in veiculos by grava, inside its transaction,
// and if the order still has this vehicle; cancelling the edit leaves the register untouched.
void SessaoOS::trocaProprietario(int idVeiculo)
{
    m_veiculoNovoDono = idVeiculo;
}

// Model, maker, colour and year, in these fixed positions. Without a vehicle the list still has
// four empty entries, so a caller can index it without checking its size.
QStringList SessaoOS::dadosVeiculo() const
{
    const auto r = platform::db::textRows(
        m_conn, QStringLiteral("select modelo, fabricante, cor, ano from veiculos where id_veiculo = :id"),
        {{QStringLiteral("id"), m_os.id_veiculo}});
    if (r.isEmpty())
        return {QString(), QString(), QString(), QString()};
    return {r.first().value(QStringLiteral("modelo")).trimmed(), r.first().value(QStringLiteral("fabricante")).trimmed(),
            r.first().value(QStringLiteral("cor")).trimmed(), r.first().value(QStringLiteral("ano")).trimmed()};
}

// Takes the discount percentage on labour and refreshes the net values. A blank field means no
// discount. On a refusal the order keeps the discount it had.
Resultado SessaoOS::defineDesconto(const QString& textoDigitado)
{
    Decimal valor;
    if (!textoDigitado.trimmed().isEmpty()) {
        const auto lido = shell::leValor(shell::TipoValor::DescontoPercentual, QStringLiteral("% Desconto"), textoDigitado);
        if (!lido.ok())
            return erro(lido.mensagem, QStringLiteral("desconto"));
        valor = *lido.valor;
        // The same limit as "Gravar": a discount the save refuses is not taken on leaving the field.
        if (valor > Decimal::parse(u"99.9999"))
            return erro(kDescontoMaximo, QStringLiteral("desconto"));
    }
    m_os.desconto = valor;
    // The discount amount is rounded to cents before it is subtracted, as in atualizaTotal and
    // grava, so the three agree. With labour of 333.33 and 10%, 33.333 becomes 33.33 and the net
    // is 300.00. Labour comes from m_os.bruto as last totalled, not from the lines.
    m_os.liquido = m_os.bruto - (m_os.desconto * m_os.bruto / Decimal(100)).round(2);
    m_os.liquido_geral = m_os.liquido + valorPecas();
    return {};
}

Resultado SessaoOS::defineKilometragem(const QString& textoDigitado)
{
    const QString t = textoDigitado.trimmed();
    if (t.isEmpty()) {
        m_os.kilometragem = 0;
        return {};
    }
    // Nine digits at most, because the value is kept in an int, which ends at 2,147,483,647.
    if (!soAlgarismos(t) || t.size() > 9)
        return erro(QStringLiteral("O campo Quilometragem aceita apenas algarismos, até 9."), QStringLiteral("kilometragem"));
    m_os.kilometragem = t.toInt();
    return {};
}

// Today is accepted, a later day is not. A missing date passes here and is refused by
// confereGravacao.
Resultado SessaoOS::confereDataOs() const
{
    if (m_os.data_os.isValid() && m_os.data_os > hoje())
        return erro(QStringLiteral("Campo Data OS não pode ser maior do que a data atual"), QStringLiteral("data_os"));
    return {};
}

// Delivery on the day of the order is allowed. If either date is missing there is nothing to
// compare, and confereGravacao reports the missing one.
Resultado SessaoOS::conferePrevisao() const
{
    if (m_os.data_os.isValid() && m_os.previsao_entrega.isValid() && m_os.previsao_entrega < m_os.data_os)
        return erro(QStringLiteral("Prev. de Entrega não pode ser menor que Data OS"),
                    QStringLiteral("previsao_entrega"));
    return {};
}

Resultado SessaoOS::confereVendedor() const
{
    if (m_os.id_vendedor <= 0)
        return erro(QStringLiteral("Campo Consultor é obrigatório"), QStringLiteral("vendedor"));
    return {};
}

// Which statuses the screen offers depends on the stage: five starting ones for a new order, the
// two delivery ones once it is closed, and everything active except those two otherwise. The rows
// are matched by description, so renaming one in os_status changes what is offered.
QList<std::pair<int, QString>> SessaoOS::statusOferecidos() const
{
    QString sql;
    if (m_estado == Estado::Novo)
        sql = QStringLiteral("select id_os_status, descricao from os_status where ativo = 'SIM' and descricao in"
                             " ('ORCAMENTO', 'EM SERVICO', 'AG APROVACAO', 'GARANTIA', 'BOX') order by ordem");
    else if (m_os.situacao == kFechada)
        sql = QStringLiteral("select id_os_status, descricao from os_status where ativo = 'SIM' and descricao in"
                             " ('ENTREGUE', 'AG RETIRADA') order by ordem");
    else
        sql = QStringLiteral("select id_os_status, descricao from os_status where ativo = 'SIM' and descricao not in"
                             " ('ENTREGUE', 'AG RETIRADA') order by ordem");
    QList<std::pair<int, QString>> lista;
    for (const auto& r : platform::db::textRows(m_conn, sql))
        lista.append({rowInt(r, QStringLiteral("id_os_status")), r.value(QStringLiteral("descricao")).trimmed()});
    return lista;
}

// The active statuses without regard to the stage of the order, unlike statusOferecidos.
QList<std::pair<int, QString>> SessaoOS::statusAtivos() const
{
    QList<std::pair<int, QString>> lista;
    for (const auto& r : platform::db::textRows(
             m_conn, QStringLiteral("select id_os_status, descricao from os_status where ativo = 'SIM' order by ordem")))
        lista.append({rowInt(r, QStringLiteral("id_os_status")), r.value(QStringLiteral("descricao")).trimmed()});
    return lista;
}

// Switches a closed order between delivered and awaiting pickup without opening it for editing.
// Any status other than delivered becomes delivered. Outside those conditions it returns without
// doing anything and without a refusal.
Resultado SessaoOS::alternaStatus()
{
    if (!temOrdem() || editando() || !podeRecuperar())
        return {};
    const bool entregue = m_os.id_os_status == kStatusEntregue;
    if (!pergunta(entregue ? QStringLiteral("Deseja alterar o status dessa OS para Aguardando retirada?")
                           : QStringLiteral("Deseja alterar o status dessa OS para Entregue?")))
        return naoRespondido();
    const int novo = entregue ? kStatusAgRetirada : kStatusEntregue;
    try {
        // The row is locked first and then compared with the version on screen. In the reverse
        // order another station could change it between the check and the update.
        shell::gravaEmTransacao(m_conn, [&] {
            const auto r = shell::travaDocumento(m_conn, QStringLiteral("os"), QStringLiteral("id_os"), m_os.id_os);
            shell::confereVersao(r, m_versao);
            m_conn.execSql(QStringLiteral("update os set id_os_status = :status where id_os = :id"),
                           {{QStringLiteral("status"), novo}, {QStringLiteral("id"), m_os.id_os}});
        });
    } catch (const shell::RegistroAlterado& e) {
        // Shows what the other station stored, so the user decides again from the current data.
        // The reload also brings the new version, without which a second attempt would fail the
        // same way.
        recarrega();
        return alerta(e.mensagem());
    } catch (const std::exception& e) {
        return erro(shell::mensagemErro(e));
    }
    recarrega();
    return {};
}

// ---- service lines

Resultado SessaoOS::adicionaServico(int idServico)
{
    if (!editando())
        return {};
    const auto r = platform::db::textRows(
        m_conn, QStringLiteral("select codigo, descricao, preco from servicos where codigo = :codigo"),
        {{QStringLiteral("codigo"), idServico}});
    // An unknown code is refused before anything is added to the list.
    if (r.isEmpty())
        return erro(QStringLiteral("Nenhum serviço foi selecionado"), QStringLiteral("servicos"));
    // A price stored before the register refused negative values is not carried into the order.
    const Decimal preco = rowDecimal(r.first(), QStringLiteral("preco"));
    if (const auto m = shell::checaValor(shell::TipoValor::PrecoUnitario, QStringLiteral("Preço do serviço"), preco))
        return erro(*m, QStringLiteral("servicos"));
    LinhaServico s;
    // Numbers run from 1 without gaps, because excluiServico closes them, so size plus one is
    // free. Until the save gives the line a key, this number is what ties events to it.
    s.item_os = int(m_servicos.size()) + 1;
    s.id_servico = idServico;
    s.descricao = r.first().value(QStringLiteral("descricao")).trimmed().left(50);
    s.preco = preco;
    // A new line starts approved with quantity 1; the approval makes it count in atualizaTotal and
    // leaves it editable.
    s.quantidade = 1;
    s.status = QStringLiteral("APROVADO");
    m_servicos << s;
    return {};
}

// Takes description, side, box and technician from the given line. Quantity, price and status are
// left out on purpose of scope: each has a method of its own with its own checks.
Resultado SessaoOS::alteraServico(int indice, const LinhaServico& linha)
{
    if (!editando() || indice < 0 || indice >= m_servicos.size())
        return {};
    LinhaServico& s = m_servicos[indice];
    if (!s.aprovado())
        return {};   // a rejected line keeps its values
    const QString box = linha.box.trimmed();
    // Checked before any field is assigned, so a refused box leaves the whole line as it was. A
    // blank box is allowed.
    if (!soAlgarismos(box))
        return erro(QStringLiteral("O campo Box aceita apenas algarismos."), QStringLiteral("servicos"));
    // Upper case and cut to 50 characters, the same width grava uses when writing the row.
    s.descricao = texto(linha.descricao, 50);
    s.lado = texto(linha.lado, 4);
    s.box = box.left(2);
    s.id_tecnico = linha.id_tecnico > 0 ? linha.id_tecnico : 0;
    return {};
}

// Changes the line but not the order's totals; atualizaTotal has to run afterwards for them to
// follow. Lines that are rejected or out of range are left alone without a refusal.
Resultado SessaoOS::alteraQuantidadeServico(int indice, const QString& textoDigitado)
{
    if (!editando() || indice < 0 || indice >= m_servicos.size() || !m_servicos[indice].aprovado())
        return {};
    const auto lido = shell::leNumero(textoDigitado, true);
    if (!lido.ok())
        return erro(QStringLiteral("O campo Qtd: ") + lido.motivo, QStringLiteral("servicos"));
    // Zero or less is refused and also resets the line to 1, so the line changes although a
    // refusal comes back and the screen has to redraw it.
    if (lido.valor->sign() <= 0) {
        m_servicos[indice].quantidade = 1;
        return erro(QStringLiteral("A quantidade tem que ser maior do que 0"), QStringLiteral("servicos"));
    }
    // The limit is checked before the value is narrowed to int below, since a larger number would
    // not fit.
    if (auto m = shell::checaValor(shell::TipoValor::Quantidade, QStringLiteral("Qtd"), *lido.valor, std::nullopt,
                                   shell::Precisao {9, 0}))
        return erro(*m, QStringLiteral("servicos"));
    m_servicos[indice].quantidade = int(lido.valor->toInt64());
    return {};
}

Resultado SessaoOS::alteraPrecoServico(int indice, const QString& textoDigitado)
{
    if (!editando() || indice < 0 || indice >= m_servicos.size() || !m_servicos[indice].aprovado())
        return {};
    const auto lido = shell::leNumero(textoDigitado, true);
    if (!lido.ok())
        return erro(QStringLiteral("O campo Pr Unitário: ") + lido.motivo, QStringLiteral("servicos"));
    // As with the quantity, a refused negative price still changes the line: it goes to zero and
    // the message is returned.
    if (lido.valor->isNegative()) {
        m_servicos[indice].preco = Decimal();
        return erro(QStringLiteral("O preço tem que ser maior do que 0"), QStringLiteral("servicos"));
    }
    if (auto m = shell::checaValor(shell::TipoValor::Valor, QStringLiteral("Pr Unitário"), *lido.valor))
        return erro(*m, QStringLiteral("servicos"));
    m_servicos[indice].preco = *lido.valor;
    return {};
}

// Once a line has an event it can no longer be rejected. The test is on the text of the latest
// event, so an event with an empty text does not count.
QStringList SessaoOS::statusPossiveis(int indice) const
{
    if (!eventoAtual(indice).isEmpty())
        return {QStringLiteral("APROVADO")};
    return {QStringLiteral("APROVADO"), QStringLiteral("REJEITADO")};
}

Resultado SessaoOS::alteraStatusServico(int indice, const QString& status)
{
    if (!editando() || indice < 0 || indice >= m_servicos.size())
        return {};
    // Checked here as well as offered to the screen, so a line with events cannot be rejected by a
    // list filled before the event was added.
    if (!statusPossiveis(indice).contains(status))
        return {};
    m_servicos[indice].status = status;
    return {};
}

// Removes a labour line from the session, together with its events, and renumbers what follows.
// The stored rows go when grava finds their keys missing from the list.
Resultado SessaoOS::excluiServico(int indice)
{
    if (!direito(QStringLiteral("altera")))
        return negado();
    if (auto r = confereCaixa(QStringLiteral("Pedido vinculado a OS já passou pelo caixa, os itens não poderão ser excluídos")))
        return r;
    if (m_servicos.isEmpty())
        return {};
    if (!pergunta(QStringLiteral("Deseja realmente excluir este item?")))
        return naoRespondido();
    if (!editando() || indice < 0 || indice >= m_servicos.size())
        return erro(QStringLiteral("Nenhum serviço foi selecionado"), QStringLiteral("servicos"));
    // takeAt hands over the line before it disappears from the list; its key and number are needed
    // below to find its events.
    const LinhaServico apagada = m_servicos.takeAt(indice);
    for (LinhaServico& s : m_servicos)
        if (s.item_os > apagada.item_os)
            --s.item_os;
    QList<EventoOs> restantes;
    for (EventoOs e : std::as_const(m_eventos)) {
        // The same test as the method daLinha, written out because the line is no longer in
        // m_servicos. Stored lines match by key, new ones by item number among the events without
        // a key.
        const bool daLinha = apagada.id_os_servico > 0 ? e.id_os_servico == apagada.id_os_servico
                                                       : e.id_os_servico == 0 && e.item_os == apagada.item_os;
        if (daLinha)
            continue;
        if (e.item_os > apagada.item_os)
            --e.item_os;   // every event follows its renumbered line
        restantes << e;
    }
    m_eventos = restantes;
    return {};
}

// Events need an approved line and an order beyond the new and awaiting approval stages.
// adicionaEvento does not check this itself; the caller has to ask here first.
bool SessaoOS::eventosPermitidos(int indice) const
{
    return indice >= 0 && indice < m_servicos.size() && m_servicos[indice].aprovado()
           && m_os.id_os_status != kStatusNovo && m_os.id_os_status != kStatusAgAprovacao;
}

// Tells whether an event belongs to a line. A stored line is matched by its key; a line not yet
// saved has key 0, so its events are found by item number, and requiring key 0 on the event keeps
// stored lines' events out. The index must already be within range.
bool SessaoOS::daLinha(const EventoOs& e, int indice) const
{
    const LinhaServico& s = m_servicos[indice];
    return s.id_os_servico > 0 ? e.id_os_servico == s.id_os_servico : e.id_os_servico == 0 && e.item_os == s.item_os;
}

// The events of one line in the order they were entered; an index out of range gives an empty
// list.
QList<EventoOs> SessaoOS::eventos(int indice) const
{
    QList<EventoOs> lista;
    if (indice < 0 || indice >= m_servicos.size())
        return lista;
    for (const EventoOs& e : m_eventos)
        if (daLinha(e, indice))
            lista << e;
    return lista;
}

// The latest event, cut to 10 characters for display although up to 20 are kept. Empty when the
// line has none, which statusPossiveis uses as its test.
QString SessaoOS::eventoAtual(int indice) const
{
    const auto lista = eventos(indice);
    return lista.isEmpty() ? QString() : lista.last().evento.left(10);
}

// Appends at the end, which makes the new event the current one. It copies both the key and the
// item number of the line: for a line not yet stored the key is 0 and grava finds the real one
// through the number.
void SessaoOS::adicionaEvento(int indice, const QString& evento, const QDate& dia, const QTime& horas)
{
    if (indice < 0 || indice >= m_servicos.size())
        return;
    const LinhaServico& s = m_servicos[indice];
    m_eventos << EventoOs {s.id_os_servico, s.item_os, evento.toUpper().left(20), dia, horas};
}

// Translates a position within one line's events into an index of m_eventos, where the events of
// all lines are mixed, or -1 if there is none.
int SessaoOS::posicaoEvento(int indice, int posicao) const
{
    if (indice < 0 || indice >= m_servicos.size())
        return -1;
    int n = 0;
    for (int i = 0; i < m_eventos.size(); ++i)
        if (daLinha(m_eventos[i], indice) && n++ == posicao)
            return i;
    return -1;
}

// Replaces text, date and time but keeps the event's key, item number and place in the list, so it
// stays with its line and does not become the current event by being edited.
void SessaoOS::alteraEvento(int indice, int posicao, const EventoOs& evento)
{
    const int i = posicaoEvento(indice, posicao);
    if (i < 0)
        return;
    m_eventos[i].evento = evento.evento.toUpper().left(20);
    m_eventos[i].data = evento.data;
    m_eventos[i].horas = evento.horas;
}

void SessaoOS::excluiEvento(int indice, int posicao)
{
    const int i = posicaoEvento(indice, posicao);
    if (i >= 0)
        m_eventos.removeAt(i);
}

// ---- parts and consumables

const QList<LinhaProduto>& SessaoOS::linhas(Grade grade) const
{
    return grade == Grade::Pecas ? m_pecas : m_consumo;
}

// Picks the grid to change. It returns a reference, so edits made through it go straight into the
// session's list.
QList<LinhaProduto>& SessaoOS::linhasEditaveis(Grade grade)
{
    return grade == Grade::Pecas ? m_pecas : m_consumo;
}

// Adds one unit of a product to a grid. Parts use the price of the choice and refuse zero;
// consumables take the retail price from the stock table, where zero is accepted.
Resultado SessaoOS::adicionaProduto(Grade grade, const ProdutoEscolhido& p)
{
    if (!editando())
        return {};
    const Empresa empresa = leEmpresa(m_conn);
    Decimal preco = p.preco_varejo;
    if (grade == Grade::Pecas) {
        if (preco.isZero())
            return erro(QStringLiteral("Produto com valor 0 não pode ser selecionado"), QStringLiteral("pecas"));
    } else {
        preco = precoVarejo(p.id_produto, p.codigo_marca);
    }
    if (preco.isNegative())
        return erro(QStringLiteral("Produto com valor 0 não pode ser selecionado"), QStringLiteral("pecas"));
    // When the company forbids repetition, a product counts as the same if both product and brand
    // agree. A part is looked for in both grids, a consumable among the parts.
    if (!empresa.permiteMesmoProduto) {
        const auto tem = [&](const QList<LinhaProduto>& ls) {
            for (const LinhaProduto& l : ls)
                if (l.id_produto == p.id_produto && l.codigo_marca == p.codigo_marca)
                    return true;
            return false;
        };
        if (tem(m_pecas))
            return alerta(QStringLiteral("Item já está nas peças"), grade == Grade::Pecas ? QStringLiteral("pecas")
                                                                                           : QStringLiteral("consumo"));
        if (grade == Grade::Pecas && tem(m_consumo))
            return alerta(QStringLiteral("Item já está nos materiais"), QStringLiteral("pecas"));
    }
    auto& ls = linhasEditaveis(grade);
    LinhaProduto l;
    l.item_pedido = int(ls.size()) + 1;
    l.id_produto = p.id_produto;
    l.codigo_marca = p.codigo_marca;
    l.quantidade = Decimal(1);
    l.preco_original = preco;
    l.preco = preco;
    // Quantity is 1 here, so the total is the unit price in cents; the unit price itself is not
    // rounded.
    l.total = preco.round(2);
    // Runs a query for code, description and brand. If the product has no code in the register,
    // the one that came with the choice is used instead.
    completaProduto(m_conn, l);
    if (l.codigo_produto.isEmpty())
        l.codigo_produto = p.codigo_produto;
    ls << l;
    return {};
}

namespace {

// Unit price after the percentage discount, left unrounded so that a total is rounded once, after
// the multiplication: 9.99 less 5% gives 9.4905.
Decimal precoComDesconto(const LinhaProduto& l)
{
    return l.preco_original - l.preco_original * l.desconto / Decimal(100);
}

} // namespace

// Reads the quantity and recomputes the line's total; a text that cannot be read leaves the line
// unchanged. The order's totals wait for atualizaTotal.
Resultado SessaoOS::alteraQuantidade(Grade grade, int indice, const QString& textoDigitado)
{
    auto& ls = linhasEditaveis(grade);
    if (!editando() || indice < 0 || indice >= ls.size())
        return {};
    const auto lido = shell::leValor(shell::TipoValor::Quantidade, QStringLiteral("Quantidade"), textoDigitado);
    if (!lido.ok())
        return erro(lido.mensagem, grade == Grade::Pecas ? QStringLiteral("pecas") : QStringLiteral("consumo"));
    LinhaProduto& l = ls[indice];
    l.quantidade = *lido.valor;
    // Parts multiply the unit price as shown, consumables the list price less discount without
    // rounding. For 100 units at 9.99 less 5%, that is 9.49 x 100 = 949.00 against 9.4905 x 100 =
    // 949.05.
    l.total = (grade == Grade::Pecas ? l.preco * l.quantidade : precoComDesconto(l) * l.quantidade).round(2);
    return {};
}

Resultado SessaoOS::alteraDescontoItem(Grade grade, int indice, const QString& textoDigitado)
{
    auto& ls = linhasEditaveis(grade);
    if (!editando() || indice < 0 || indice >= ls.size())
        return {};
    // Clearing the field means no discount, so the blank becomes 0 before it is read.
    const QString t = textoDigitado.trimmed().isEmpty() ? QStringLiteral("0") : textoDigitado;
    const auto lido = shell::leValor(shell::TipoValor::DescontoPercentual, QStringLiteral("Desc(%)"), t);
    if (!lido.ok())
        return erro(lido.mensagem, grade == Grade::Pecas ? QStringLiteral("pecas") : QStringLiteral("consumo"));
    LinhaProduto& l = ls[indice];
    l.desconto = *lido.valor;
    // The unit price is rounded for display and storage, while the total below comes from the
    // unrounded price, so total and price times quantity may differ by cents.
    l.preco = precoComDesconto(l).round(2);
    l.total = (precoComDesconto(l) * l.quantidade).round(2);
    return {};
}

// Sets the unit price by hand and works the discount back from it, the opposite direction of
// alteraDescontoItem.
Resultado SessaoOS::alteraPrecoItem(Grade grade, int indice, const QString& textoDigitado)
{
    auto& ls = linhasEditaveis(grade);
    if (!editando() || indice < 0 || indice >= ls.size())
        return {};
    const auto lido = shell::leValor(shell::TipoValor::PrecoUnitario, QStringLiteral("Preco Unitário"), textoDigitado);
    if (!lido.ok())
        return erro(lido.mensagem, grade == Grade::Pecas ? QStringLiteral("pecas") : QStringLiteral("consumo"));
    LinhaProduto& l = ls[indice];
    const Decimal p = *lido.valor;
    l.preco = p;
    // A price of zero clears total and discount directly, so it is not read back as a 100%
    // discount.
    if (p.isZero()) {
        l.total = Decimal();
        l.desconto = Decimal();
        return {};
    }
    l.total = (p * l.quantidade).round(2);
    // Value at list price, also the divisor below, which is why its sign is tested. With a list
    // price of 80, a new price of 60 and 2 units, base is 160 and the discount is 100 - 120 / 160
    // x 100 = 25%. A price at or above the list price gives a discount of 0.
    const Decimal base = l.preco_original * l.quantidade;
    // A price below the list price is read back as the discount it gives.
    if (p < l.preco_original && base.sign() > 0)
        l.desconto = (Decimal(100) - p * l.quantidade / base * Decimal(100)).round(4);
    else
        l.desconto = Decimal();
    return {};
}

Resultado SessaoOS::excluiProduto(Grade grade, int indice)
{
    // The till is asked before the user is, so nobody confirms a deletion that would be refused
    // anyway.
    if (auto r = confereCaixa(kCaixaAlterar))
        return r;
    auto& ls = linhasEditaveis(grade);
    if (!editando() || indice < 0 || indice >= ls.size())
        return {};
    if (!pergunta(QStringLiteral("Deseja realmente excluir este item?")))
        return naoRespondido();
    // The remaining lines keep their item_pedido; the numbers are given again from 1 when
    // gravaPedido writes them.
    ls.removeAt(indice);
    return {};
}

// Cuts the link to a sales order in the session and empties the grid that showed its lines.
// Nothing is written at this point; cancela brings the link back by reading the order again.
Resultado SessaoOS::desvincula(Grade grade)
{
    if (!editando())
        return {};
    if (!pergunta(QStringLiteral("Deseja realmente desvincular o pedido?")))
        return naoRespondido();
    if (grade == Grade::Pecas)
        m_os.num_pedido_pecas = 0;
    else
        m_os.num_pedido_consumo = 0;
    linhasEditaveis(grade).clear();
    return {};
}

// Points a grid at an existing sales order and replaces the grid's lines with that order's items,
// so lines typed before are lost. Zero or a negative number is stored as no link, without the
// existence check.
Resultado SessaoOS::vinculaPedido(Grade grade, int numPedido)
{
    if (!editando())
        return {};
    if (numPedido > 0 && !oficina::pedidoExiste(m_conn, numPedido))
        return erro(QStringLiteral("Número não encontrado"), grade == Grade::Pecas ? QStringLiteral("pecas")
                                                                                   : QStringLiteral("consumo"));
    (grade == Grade::Pecas ? m_os.num_pedido_pecas : m_os.num_pedido_consumo) = numPedido > 0 ? numPedido : 0;
    linhasEditaveis(grade) =
        linhasDoPedido(m_conn, numPedido, grade == Grade::Pecas ? leEmpresa(m_conn).idProdutoOs : 0);
    return {};
}

// Price of one product and brand pair in the stock table. adicionaProduto asks for it for
// consumables, whose price does not come from the choice.
Decimal SessaoOS::precoVarejo(int idProduto, int codigoMarca) const
{
    return decimalOfText(m_conn
                   .selectValue(QStringLiteral("select preco_varejo from estoque where codigo = :cod and codigo_marca = :marca"),
                                {{QStringLiteral("cod"), idProduto}, {QStringLiteral("marca"), codigoMarca}})
                   .toString());
}

// ---- totals

void SessaoOS::atualizaTotal()
{
    // Derives the order's money fields from the lines. The order's discount applies to labour
    // alone; parts carry their discount in each line. Approved labour of 2 x 100.00 with 10% off
    // gives a gross of 200.00 and a net of 180.00, and parts of 95.00 bring the general net to
    // 275.00.
    Decimal pecas;
    Decimal descontoPecas;
    for (const LinhaProduto& l : std::as_const(m_pecas)) {
        pecas += l.total;
        // Discount in money from list price, percentage and quantity, for information: the line
        // totals already have it taken off, so it is not subtracted again. It is rounded once,
        // after the sum.
        descontoPecas += l.desconto * l.preco_original * l.quantidade / Decimal(100);
    }
    Decimal servicos;
    for (const LinhaServico& s : std::as_const(m_servicos))
        if (s.aprovado())
            servicos += s.preco * Decimal(s.quantidade);
    m_os.bruto = servicos;
    m_os.desconto_produto = descontoPecas.round(2);
    m_os.total_pecas = pecas;
    m_os.liquido = m_os.bruto - (m_os.desconto * m_os.bruto / Decimal(100)).round(2);
    m_os.liquido_geral = m_os.liquido + pecas;
}

// Value of the parts for the general net. While editing it is the sum of the grid, since the sales
// order in the database still has the old lines; otherwise it is read from that sales order.
Decimal SessaoOS::valorPecas() const
{
    if (editando()) {
        Decimal p;
        for (const LinhaProduto& l : m_pecas)
            p += l.total;
        return p;
    }
    if (m_os.num_pedido_pecas <= 0)
        return Decimal();
    const QVariant total = m_conn.selectValue(QStringLiteral("select total_liquido from pedidos where num_pedido = :p"),
                                              {{QStringLiteral("p"), m_os.num_pedido_pecas}});
    if (total.isNull())
        return Decimal();
    const Decimal t = decimalOfText(total.toString());
    // For a closed order the net labour is taken off the sales order's total: with 500.00 on the
    // sales order and 180.00 of labour the parts are 320.00.
    return m_os.situacao == kFechada ? t - m_os.liquido : t;
}

// Number of the latest authorised product invoice of the parts order, newest submission first.
// Empty without a parts order or without an authorised submission.
QString SessaoOS::numeroNfe() const
{
    if (m_os.num_pedido_pecas <= 0)
        return {};
    return m_conn
        .selectValue(QStringLiteral("select e.nnf from nf_saida as n"
                                    " left join nf_saida_envios as e on n.id_nf_saida = e.id_nf_saida"
                                    " where n.num_pedido = :num and e.status = :status"
                                    " order by e.id_nf_saida_envio desc limit 1"),
                     {{QStringLiteral("num"), m_os.num_pedido_pecas}, {QStringLiteral("status"), QStringLiteral("AUTORIZADA")}})
        .toString();
}

// The service invoice is found by the service order itself, so it needs no parts order.
QString SessaoOS::numeroNfse() const
{
    if (m_os.id_os <= 0)
        return {};
    return m_conn
        .selectValue(QStringLiteral("select numero from nf_servico where id_os = :id and status = :status"
                                    " order by id_nf_servico desc limit 1"),
                     {{QStringLiteral("id"), m_os.id_os}, {QStringLiteral("status"), QStringLiteral("AUTORIZADA")}})
        .toString()
        .trimmed();
}

// With an order loaded this is the exact opposite of podeRecuperar; without one both are false.
bool SessaoOS::podeModificar() const
{
    return temOrdem() && m_os.situacao != kFechada && m_os.situacao != QLatin1String("ENTREGUE");
}

bool SessaoOS::podeRecuperar() const
{
    return temOrdem() && (m_os.situacao == kFechada || m_os.situacao == QLatin1String("ENTREGUE"));
}

// ---- save

Resultado SessaoOS::confereGravacao() const
{
    const auto obrigatorio = [](bool vazio, const char* mensagem, const char* campo) -> Resultado {
        if (vazio)
            return erro(QString::fromUtf8(mensagem), QString::fromLatin1(campo));
        return {};
    };
    // The list is built whole and then searched for the first refusal, so the messages follow the
    // order written here. Required keys count as missing at 0, the session's mark for none.
    for (const Resultado& r : {obrigatorio(m_os.id_cliente <= 0, "Campo Cliente é obrigatório", "cliente"),
                               obrigatorio(m_os.id_veiculo <= 0, "Campo Placa é obrigatório", "placa"),
                               obrigatorio(!m_os.data_os.isValid(), "Campo Data OS é obrigatório", "data_os"),
                               obrigatorio(!m_os.previsao_entrega.isValid(), "Campo Prev. de Entrega é obrigatório",
                                           "previsao_entrega"),
                               obrigatorio(m_os.id_vendedor <= 0, "Campo Consultor é obrigatório", "vendedor"),
                               obrigatorio(m_os.id_condicao_pagto <= 0, "Campo Condição de Pagamento é obrigatório",
                                           "condicao"),
                               obrigatorio(m_os.id_modalidadepag <= 0, "Campo Modalidade de Pagamento é obrigatório",
                                           "modalidade")})
        if (r)
            return r;
    // Both dates are known to be valid by now, since the required fields were checked above.
    if (m_os.data_os > m_os.previsao_entrega)
        return erro(QStringLiteral("Prev. de Entrega não pode ser menor que Data OS"),
                    QStringLiteral("previsao_entrega"));
    if (m_os.desconto > Decimal::parse(u"99.9999"))
        return erro(kDescontoMaximo, QStringLiteral("desconto"));
    if (auto m = shell::checaValor(shell::TipoValor::DescontoPercentual, QStringLiteral("% Desconto"), m_os.desconto))
        return erro(*m, QStringLiteral("desconto"));
    // Condition and method of payment have to fit. A condition with 3 instalments is refused with
    // a method whose titulos is NAO, and one with 0 instalments with a method whose titulos is
    // SIM. Any other text in titulos passes.
    const QVariant parcelas = m_conn.selectValue(QStringLiteral("select parcelas from condicaopag where codigo = :c"),
                                                 {{QStringLiteral("c"), m_os.id_condicao_pagto}});
    const QString titulos = m_conn
                                .selectValue(QStringLiteral("select titulos from modalidadepag where codigo = :c"),
                                             {{QStringLiteral("c"), m_os.id_modalidadepag}})
                                .toString()
                                .trimmed();
    const Decimal nParcelas = decimalOfText(parcelas.toString());
    if (nParcelas.sign() > 0 && titulos == QLatin1String("NAO"))
        return alerta(QStringLiteral("Essa OS exige uma modalidade a prazo"), QStringLiteral("modalidade"));
    if (nParcelas < Decimal(1) && titulos == QLatin1String("SIM"))
        return alerta(QStringLiteral("Essa OS exige uma modalidade que tenha um número de parcelas maior que 1"),
                      QStringLiteral("modalidade"));
    // Asked again at the save because a payment may have been taken since modifica opened the
    // order.
    if (auto r = confereCaixa(kCaixaAlterar))
        return r;
    if (auto r = confereNumeroControle())
        return r;
    return {};
}

// Saves the session. Checks and confirmation come first, outside the transaction, so no row stays
// locked while the user reads a question. Inside, the order of steps matters: undo the old
// postings, write lines and events, rewrite the sales orders, post stock, and update the order's
// row last, when all numbers and totals are known.
Resultado SessaoOS::grava()
{
    if (!editando())
        return {};
    if (auto r = confereGravacao())
        return r;
    // The totals are refreshed before the question and the copy below, so values not yet
    // recomputed after an edit are not stored.
    atualizaTotal();
    // A confirmation meant for saving is preferred when the program supplies one; otherwise the
    // general question is used. With neither, nothing is saved.
    const auto& confirma = m_servicosPrograma.confirmaGravacao ? m_servicosPrograma.confirmaGravacao : m_servicosPrograma.confirma;
    if (!confirma || !confirma(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente salvar?")))
        return naoRespondido();

    const bool nova = m_estado == Estado::Novo;
    // The description is looked up because being in service is decided by the text of the status
    // and not by its number.
    const QString statusDescricao = m_conn
                                        .selectValue(QStringLiteral("select descricao from os_status where id_os_status = :id"),
                                                     {{QStringLiteral("id"), m_os.id_os_status}})
                                        .toString()
                                        .trimmed();
    const bool emServico = statusDescricao == kEmServico;
    const int produtoOs = leEmpresa(m_conn).idProdutoOs;

    // Everything is written from copies, so a failed (or repeated) transaction leaves the session as it was.
    RegistroOs gravado;
    try {
        // The lambda returns the copy it wrote, handing over the id for the reload after the
        // transaction has finished.
        gravado = shell::gravaEmTransacao(m_conn, [&] {
            RegistroOs o = m_os;
            if (nova) {
                // A bare row first, because the labour lines written below carry its id_os; the
                // long update at the end fills in the rest for new and existing orders alike.
                m_conn.execSql(QStringLiteral("insert into os (id_os, situacao) values (:id, :situacao)"),
                               {{QStringLiteral("id"), o.id_os}, {QStringLiteral("situacao"), kAberta}});
            } else {
                // The lock comes before the version check and before any write, so a second
                // station saving the same order waits here and then finds the version changed.
                const auto linha = shell::travaDocumento(m_conn, QStringLiteral("os"), QStringLiteral("id_os"), o.id_os);
                shell::confereVersao(linha, m_versao);
                // What this order posted before is undone; the steps below post it again.
                for (int pedido : {o.num_pedido_pecas, o.num_pedido_consumo})
                    if (oficina::pedidoExiste(m_conn, pedido))
                        oficina::desfazPedidoOficina(m_conn, pedido);
            }

            // Labour lines: those removed go with their events; the others are written in their order.
            QHash<int, int> chaveDoItem;   // item_os -> id_os_servico
            // Keys of stored lines still on the order. A stored line whose key is not in this list
            // was deleted on screen.
            QList<int> mantidas;
            for (const LinhaServico& s : std::as_const(m_servicos))
                if (s.id_os_servico > 0)
                    mantidas << s.id_os_servico;
            const auto idsGuardados = platform::db::textRows(
                m_conn, QStringLiteral("select id_os_servico from os_servicos where id_os = :id"),
                {{QStringLiteral("id"), o.id_os}});
            for (const auto& g : idsGuardados) {
                const int id = rowInt(g, QStringLiteral("id_os_servico"));
                // Events of all stored lines are deleted, also those of lines that stay, because
                // the whole list is written again below. They go before their line, since they
                // refer to it by key.
                m_conn.execSql(QStringLiteral("delete from os_eventos where id_os_servico = :id"), {{QStringLiteral("id"), id}});
                if (!mantidas.contains(id))
                    m_conn.execSql(QStringLiteral("delete from os_servicos where id_os_servico = :id"),
                                   {{QStringLiteral("id"), id}});
            }
            for (const LinhaServico& s : std::as_const(m_servicos)) {
                Params p {{QStringLiteral("os"), o.id_os},
                          {QStringLiteral("item"), s.item_os},
                          {QStringLiteral("servico"), keyOrNull(s.id_servico)},
                          {QStringLiteral("descricao"), s.descricao.left(50)},
                          {QStringLiteral("lado"), s.lado.left(4)},
                          {QStringLiteral("qtde"), s.quantidade},
                          {QStringLiteral("preco"), s.preco.toString()},
                          {QStringLiteral("box"), s.box.left(2)},
                          {QStringLiteral("tecnico"), keyOrNull(s.id_tecnico)},
                          {QStringLiteral("status"), s.status}};
                int id = s.id_os_servico;
                // A stored line is updated in place and keeps its key; a new one is inserted and
                // "returning" gives the key just assigned, which its events need.
                if (id > 0) {
                    p.add(QStringLiteral("id")).setValue(id);
                    m_conn.execSql(QStringLiteral("update os_servicos set id_os = :os, item_os = :item,"
                                                  " id_servico = :servico, descricao = :descricao, lado = :lado,"
                                                  " quantidade = :qtde, preco = :preco, box = :box,"
                                                  " id_tecnico = :tecnico, status = :status where id_os_servico = :id"),
                                   p);
                } else {
                    id = m_conn
                             .selectValue(QStringLiteral("insert into os_servicos (id_os, item_os, id_servico, descricao,"
                                                         " lado, quantidade, preco, box, id_tecnico, status) values (:os,"
                                                         " :item, :servico, :descricao, :lado, :qtde, :preco, :box,"
                                                         " :tecnico, :status) returning id_os_servico"),
                                          p)
                             .toInt();
                }
                // Depends on item numbers being unique within the order. If two lines had the same
                // number, the later key would replace the earlier one.
                chaveDoItem.insert(s.item_os, id);
            }
            // Events of lines stored only now get their line's key, so they stay with it.
            for (const EventoOs& e : std::as_const(m_eventos)) {
                // An event on a new third line has key 0 and item 3: if the insert gave that line
                // key 941, the event is stored under 941. Without a match the lookup yields 0 and
                // the event is skipped.
                const int id = e.id_os_servico > 0 ? e.id_os_servico : chaveDoItem.value(e.item_os);
                if (id <= 0)
                    continue;
                // For a stored line the number is taken from the line itself, so events follow a
                // line whose number changed. Events of new lines already carry the right one.
                int item = e.item_os;
                for (const LinhaServico& s : std::as_const(m_servicos))
                    if (s.id_os_servico > 0 && s.id_os_servico == id)
                        item = s.item_os;
                m_conn.execSql(QStringLiteral("insert into os_eventos (id_os_servico, item_os, evento, data, horas)"
                                              " values (:id, :item, :evento, :data, :horas)"),
                               {{QStringLiteral("id"), id},
                                {QStringLiteral("item"), item},
                                {QStringLiteral("evento"), e.evento},
                                {QStringLiteral("data"), data(e.data)},
                                {QStringLiteral("horas"), e.horas.isValid() ? QVariant(e.horas) : QVariant()}});
            }

            // The linked sales orders: made for the first product of their kind, rewritten, or retired
            // when left without lines.
            const auto gravaPedido = [&](int& numPedido, const QList<LinhaProduto>& ls, bool pecas) -> Decimal {
                // numPedido refers to the field in the copy o, so a number created here reaches
                // the final update of os, while m_os keeps the old value if the transaction fails.
                if (numPedido <= 0 && !ls.isEmpty())
                    numPedido = oficina::criaPedidoOficina(m_conn, partes(o), m_usuario.idusuario);
                if (numPedido <= 0 || !oficina::pedidoExiste(m_conn, numPedido))
                    return Decimal();
                if (ls.isEmpty()) {
                    // A sales order left without lines is retired and its number set to 0, so the
                    // service order's link is stored as empty instead of pointing at a retired
                    // order.
                    oficina::retiraPedidoOficina(m_conn, numPedido, QStringLiteral("EXCLUSAO/ALTERACAO DE OS"));
                    numPedido = 0;
                    return Decimal();
                }
                oficina::RegravacaoOficina r;
                r.partes = partes(o);
                r.situacao = emServico ? QStringLiteral("ATENDIDO") : QStringLiteral("NAO ATENDIDO");
                Decimal total;
                Decimal desconto;
                int n = 0;
                for (const LinhaProduto& l : ls) {
                    // Numbers the items from 1 in grid order, whatever item_pedido they had.
                    r.itens << item(l, ++n);
                    total += l.total;
                    // The discount is summed for parts only; for consumables it stays 0, so their
                    // gross equals their net. Two parts listed at 100.00 and sold at 90.00 total
                    // 180.00: the discount is 20.00 and the gross is rebuilt as 180.00 + 20.00 =
                    // 200.00.
                    if (pecas)
                        desconto += (l.preco_original - l.preco) * l.quantidade;
                }
                desconto = desconto.round(2);
                r.desconto_produtos = desconto;
                r.total_bruto = total + desconto;
                r.total_liquido = total;
                oficina::regravaPedidoOficina(m_conn, numPedido, r);
                Q_UNUSED(produtoOs);
                return total;
            };
            // Parts before consumables; the parts total is kept because it enters the order's net
            // below. The consumables total is not used: they do not add to what the order charges.
            const Decimal totalPecas = gravaPedido(o.num_pedido_pecas, m_pecas, true);
            gravaPedido(o.num_pedido_consumo, m_consumo, false);

            // The vehicle goes to the order's customer if trocaProprietario asked for it and the
            // vehicle is still the same. Being in this transaction, it is undone along with the
            // rest if the save fails.
            if (m_veiculoNovoDono > 0 && m_veiculoNovoDono == o.id_veiculo)
                m_conn.execSql(QStringLiteral("update veiculos set id_cliente = :cliente where id_veiculo = :id"),
                               {{QStringLiteral("cliente"), o.id_cliente}, {QStringLiteral("id"), o.id_veiculo}});

            // Worked out again from the copy, with the parts total that was actually written to
            // the sales order, so order and sales order agree.
            o.liquido = o.bruto - (o.bruto * o.desconto / Decimal(100)).round(2);
            o.liquido_geral = o.liquido + totalPecas;
            o.total_pecas = totalPecas;

            // In service the parts are sold and every part and consumable leaves stock once.
            if (emServico) {
                if (o.num_pedido_pecas > 0)
                    oficina::atendePedidoOficina(m_conn, o.num_pedido_pecas);
                // Both orders' lines in one posting, so the rows are taken in the one order.
                QList<registers::produtos::MovimentoEstoque> saidas;
                // Collects the stock movements of one sales order. It runs after gravaPedido
                // because the number may have been created there, and an order without a number
                // adds nothing.
                const auto posta = [&](int numPedido, const QList<LinhaProduto>& ls) {
                    if (numPedido <= 0)
                        return;
                    for (const LinhaProduto& l : ls) {
                        registers::produtos::MovimentoEstoque m;
                        m.idProduto = l.id_produto;
                        m.codigoMarca = l.codigo_marca;
                        m.codigoMovimento = QStringLiteral("5102");
                        m.codigoCliente = o.id_cliente;
                        m.preco = l.preco;
                        m.tipoDcto = QStringLiteral("PE");
                        m.numDocumento = QString::number(numPedido);
                        m.qtde = l.quantidade;
                        m.idUsuario = m_usuario.idusuario;
                        saidas << m;
                    }
                };
                posta(o.num_pedido_pecas, m_pecas);
                posta(o.num_pedido_consumo, m_consumo);
                (void)registers::produtos::movimenta_estoque(m_conn, saidas);
            }

            // In the session 0 stands for no link, so the keys go through keyOrNull instead of
            // being stored as 0. Decimals are passed as text, which keeps their exact digits.
            m_conn.execSql(
                QStringLiteral("update os set id_cliente = :cliente, id_veiculo = :veiculo, ocorrencia = :ocorrencia,"
                               " laudo_tecnico = :laudo, observacao = :observacao, data_os = :data_os,"
                               " previsao_entrega = :previsao, id_seguradora = :seguradora,"
                               " numero_controle = :controle, id_mens_garantia = :garantia, id_vendedor = :vendedor,"
                               " id_condicao_pagto = :condicao, id_modalidadepag = :modalidade,"
                               " id_os_status = :status, situacao = :situacao, kilometragem = :km, bruto = :bruto,"
                               " desconto = :desconto, liquido = :liquido, total_pecas = :pecas,"
                               " desconto_produto = :desconto_produto, liquido_geral = :geral,"
                               " num_pedido_pecas = :pedido_pecas, num_pedido_consumo = :pedido_consumo"
                               " where id_os = :id"),
                {{QStringLiteral("cliente"), keyOrNull(o.id_cliente)},
                 {QStringLiteral("veiculo"), keyOrNull(o.id_veiculo)},
                 {QStringLiteral("ocorrencia"), o.ocorrencia},
                 {QStringLiteral("laudo"), o.laudo_tecnico},
                 {QStringLiteral("observacao"), o.observacao},
                 {QStringLiteral("data_os"), data(o.data_os)},
                 {QStringLiteral("previsao"), data(o.previsao_entrega)},
                 {QStringLiteral("seguradora"), keyOrNull(o.id_seguradora)},
                 {QStringLiteral("controle"), o.numero_controle.trimmed().toUpper().left(20)},
                 {QStringLiteral("garantia"), keyOrNull(o.id_mens_garantia)},
                 {QStringLiteral("vendedor"), keyOrNull(o.id_vendedor)},
                 {QStringLiteral("condicao"), keyOrNull(o.id_condicao_pagto)},
                 {QStringLiteral("modalidade"), keyOrNull(o.id_modalidadepag)},
                 {QStringLiteral("status"), keyOrNull(o.id_os_status)},
                 {QStringLiteral("situacao"), o.situacao.isEmpty() ? kAberta : o.situacao},
                 {QStringLiteral("km"), o.kilometragem},
                 {QStringLiteral("bruto"), o.bruto.toString()},
                 {QStringLiteral("desconto"), o.desconto.toString()},
                 {QStringLiteral("liquido"), o.liquido.toString()},
                 {QStringLiteral("pecas"), o.total_pecas.toString()},
                 {QStringLiteral("desconto_produto"), o.desconto_produto.toString()},
                 {QStringLiteral("geral"), o.liquido_geral.toString()},
                 {QStringLiteral("pedido_pecas"), keyOrNull(o.num_pedido_pecas)},
                 {QStringLiteral("pedido_consumo"), keyOrNull(o.num_pedido_consumo)},
                 {QStringLiteral("id"), o.id_os}});
            return o;
        });
    } catch (const shell::RegistroAlterado& e) {
        // Another workstation changed or closed the order meanwhile: its stored state is shown again.
        abre(m_os.id_os);
        // The edits made on this station are gone at this point, replaced by what the other one
        // stored; the message tells the user why.
        return alerta(e.mensagem());
    } catch (const std::exception& e) {
        // The session stays in edit mode with all that was typed, so the user can correct and save
        // again. A new order can reuse its number, since the failed insert was rolled back.
        return erro(shell::mensagemErro(e));
    }
    // Reads the order back: the session returns to Consulta and gets the new version and the keys
    // of lines stored for the first time. A later edit without them would insert those lines
    // again.
    abre(gravado.id_os);
    return {};
}

// ---- delete and recover

Resultado SessaoOS::exclui()
{
    if (!direito(QStringLiteral("exclui")))
        return negado();
    if (!temOrdem() || editando())
        return {};
    if (auto r = confereCaixa(QStringLiteral("Pedido vinculado a OS já passou pelo caixa, não pode ser excluído")))
        return r;
    if (!pergunta(QStringLiteral("Deseja realmente excluir?")))
        return naoRespondido();
    const int id = m_os.id_os;
    QList<shell::LogRecord> logs;
    try {
        shell::gravaEmTransacao(m_conn, [&] {
            // The body may run more than once if the transaction is repeated; starting from an
            // empty list keeps the log entries from doubling.
            logs.clear();
            const auto linha = shell::travaDocumento(m_conn, QStringLiteral("os"), QStringLiteral("id_os"), id);
            shell::confereVersao(linha, m_versao);
            // The numbers come from the locked row and not from the session, so they are the links
            // as stored at this moment.
            for (int pedido : {rowInt(linha, QStringLiteral("num_pedido_pecas")),
                               rowInt(linha, QStringLiteral("num_pedido_consumo"))}) {
                if (!oficina::pedidoExiste(m_conn, pedido))
                    continue;
                // What the sales order posted is undone while the order is still there; it is
                // deleted in the next step.
                oficina::desfazPedidoOficina(m_conn, pedido);
                oficina::excluiPedidoOficina(m_conn, pedido, QStringLiteral(" MOTIVO EXCLUSÃO: EXCLUSÃO DA OS"));
                logs << shell::LogRecord {QStringLiteral("TELA DE OS"),
                                          QStringLiteral("PEDIDO ") + QString::number(pedido) + QStringLiteral(" FOI EXCLUIDO "),
                                          QString(), QStringLiteral("ALERTA")};
            }
            // Dependent rows go first: the events are found through os_servicos, so they could no
            // longer be located once the lines were gone.
            m_conn.execSql(QStringLiteral("delete from os_eventos where id_os_servico in"
                                          " (select id_os_servico from os_servicos where id_os = :id)"),
                           {{QStringLiteral("id"), id}});
            m_conn.execSql(QStringLiteral("delete from os_servicos where id_os = :id"), {{QStringLiteral("id"), id}});
            m_conn.execSql(QStringLiteral("delete from os_imagens where id_os = :id"), {{QStringLiteral("id"), id}});
            m_conn.execSql(QStringLiteral("delete from os where id_os = :id"), {{QStringLiteral("id"), id}});
            logs << shell::LogRecord {QStringLiteral("TELA DE OS"),
                                      QStringLiteral("OS ") + QString::number(id) + QStringLiteral(" FOI EXCLUIDA "),
                                      QString(), QStringLiteral("ALERTA")};
        });
    } catch (const shell::RegistroAlterado& e) {
        recarrega();
        return alerta(e.mensagem());
    } catch (const std::exception& e) {
        return erro(shell::mensagemErro(e));
    }
    // Logged once the deletion stands.
    for (const auto& l : std::as_const(logs))
        shell::gravaLog(m_separado, m_usuario.nome, l);
    // m_os still holds the deleted number, which lets anterior find the nearest lower order. If
    // there is none the latest is shown, and with an empty table the session is cleared.
    if (!anterior() && !ultimo()) {
        m_os = RegistroOs {};
        m_servicos.clear();
        m_eventos.clear();
        m_pecas.clear();
        m_consumo.clear();
    }
    return {};
}

// Reopens a closed or delivered order. It needs MASTER or a release, passes several checks on
// documents already issued, and then undoes the postings and sets the order back to open in one
// transaction.
Resultado SessaoOS::recupera()
{
    if (!direito(QStringLiteral("MASTER")) && !libera(QStringLiteral("master"), QString()))
        return negado();
    if (!temOrdem() || editando() || !podeRecuperar())
        return {};
    const int pecas = m_os.num_pedido_pecas;
    // Blocks when any receivable of the parts order has a payment slip whose mark is not BAIXADO.
    // Without a parts order there is nothing to look for.
    if (pecas > 0
        && !m_conn
                .selectValue(QStringLiteral("select 1 from contas_receber as cr where cr.num_pedido = :num_pedido and"
                                            " cr.boleto is not null and cr.boleto <> 'BAIXADO' limit 1"),
                             {{QStringLiteral("num_pedido"), pecas}})
                .isNull())
        return alerta(QStringLiteral("Pedido que gerou boleto não pode ser recuperado."));
    if (oficina::passouPeloCaixa(m_conn, pecas))
        return caixa(QStringLiteral("Pedido vinculado a OS já passou pelo caixa, não pode ser recuperado"));
    // Status of the latest submission that was authorised or cancelled; others are ignored. If an
    // invoice was authorised and then cancelled, the cancellation is found first and the order may
    // be reopened without a further release.
    const QString nfe = pecas > 0 ? m_conn
                                        .selectValue(QStringLiteral("select ne.status from nf_saida as n"
                                                                    " left join nf_saida_envios as ne on ne.id_nf_saida = n.id_nf_saida"
                                                                    " where n.num_pedido = :pedido and (ne.status = 'AUTORIZADA'"
                                                                    " or ne.status = 'CANCELADA')"
                                                                    " order by ne.id_nf_saida_envio desc limit 1"),
                                                     {{QStringLiteral("pedido"), pecas}})
                                        .toString()
                                        .trimmed()
                                  : QString();
    // An authorised invoice does not forbid reopening, but the user is warned and a release is
    // asked for this reason, in addition to the one that may have been given at the start.
    if (nfe == QLatin1String("AUTORIZADA")) {
        const QString texto = QStringLiteral("ATENÇÃO: OS gerou nota de produto");
        if (m_servicosPrograma.alerta)
            m_servicosPrograma.alerta(QStringLiteral("Alerta"), texto);
        if (!libera(QStringLiteral("master"), texto))
            return naoRespondido();
    }
    const QString nfse = m_conn
                             .selectValue(QStringLiteral("select status from nf_servico where id_os = :id_os and"
                                                         " (status = 'AUTORIZADA' or status = 'CANCELADA')"
                                                         " order by id_nf_servico limit 1"),
                                          {{QStringLiteral("id_os"), m_os.id_os}})
                             .toString()
                             .trimmed();
    if (nfse == QLatin1String("AUTORIZADA")) {
        const QString texto = QStringLiteral("ATENÇÃO: OS gerou nota de serviço");
        if (m_servicosPrograma.alerta)
            m_servicosPrograma.alerta(QStringLiteral("Alerta"), texto);
        if (!libera(QStringLiteral("master"), texto))
            return naoRespondido();
    }
    if (!pergunta(QStringLiteral("Deseja realmente abrir essa OS?")))
        return naoRespondido();
    // The same vehicle may by now have another open order. It is put as a question here and not as
    // a refusal, since reopening would leave two open orders for one plate.
    const bool outraAberta = !m_conn
                                  .selectValue(QStringLiteral("select 1 from os where id_veiculo = :v and situacao = :s"
                                                              " and id_os <> :id limit 1"),
                                               {{QStringLiteral("v"), m_os.id_veiculo},
                                                {QStringLiteral("s"), kAberta},
                                                {QStringLiteral("id"), m_os.id_os}})
                                  .isNull();
    if (outraAberta && !pergunta(QStringLiteral("Já existe OS aberta para esta placa, deseja realmente recuperar?")))
        return naoRespondido();

    const int id = m_os.id_os;
    const int produtoOs = leEmpresa(m_conn).idProdutoOs;
    try {
        shell::gravaEmTransacao(m_conn, [&] {
            const auto linha = shell::travaDocumento(m_conn, QStringLiteral("os"), QStringLiteral("id_os"), id);
            shell::confereVersao(linha, m_versao);
            // Taken from the locked row and held in local variables, which reabre may set to 0;
            // the update below then stores the link as empty.
            int numPecas = rowInt(linha, QStringLiteral("num_pedido_pecas"));
            int numConsumo = rowInt(linha, QStringLiteral("num_pedido_consumo"));
            // Exactly what this order's sales orders posted is undone: their titles and their movements.
            const auto reabre = [&](int& numPedido, int semProduto) {
                // A link to a sales order that no longer exists is dropped, so the reopened order
                // does not keep a dead number.
                if (!oficina::pedidoExiste(m_conn, numPedido)) {
                    numPedido = 0;
                    return;
                }
                // Undone first, and the items are read afterwards, so the rewrite below works with
                // the sales order as the undoing left it.
                oficina::desfazPedidoOficina(m_conn, numPedido);
                const auto itens = oficina::itensPedidoOficina(m_conn, numPedido, semProduto);
                // If no items remain once semProduto has been applied, there is nothing to reopen
                // and the sales order is retired.
                if (itens.isEmpty()) {
                    oficina::retiraPedidoOficina(m_conn, numPedido, QStringLiteral("EXCLUSAO/ALTERACAO DE OS"));
                    numPedido = 0;
                    return;
                }
                oficina::RegravacaoOficina r;
                // Customer, seller, condition and method come from the locked row, so the sales
                // order is rewritten with the stored parties. The values are given in the same
                // order as in partes.
                r.partes = {rowInt(linha, QStringLiteral("id_cliente")),
                            rowInt(linha, QStringLiteral("id_vendedor")),
                            rowInt(linha, QStringLiteral("id_condicao_pagto")),
                            rowInt(linha, QStringLiteral("id_modalidadepag"))};
                r.situacao = QStringLiteral("RECUPERADO");
                Decimal total;
                Decimal desconto;
                int n = 0;
                // Each item is copied, not referenced, because its number is changed: the items
                // are numbered again from 1 in case some were left out above.
                for (auto i : itens) {
                    i.item_pedido = ++n;
                    total += i.total;
                    r.itens << i;
                }
                r.total_bruto = total;
                r.total_liquido = total;
                r.desconto_produtos = desconto;
                oficina::regravaPedidoOficina(m_conn, numPedido, r);
            };
            reabre(numPecas, produtoOs);
            reabre(numConsumo, 0);
            // Situation and status change together: the situation makes podeModificar true again,
            // and the status shows that the order was reopened.
            m_conn.execSql(QStringLiteral("update os set situacao = :situacao, id_os_status = :status,"
                                          " num_pedido_pecas = :pecas, num_pedido_consumo = :consumo where id_os = :id"),
                           {{QStringLiteral("situacao"), kAberta},
                            {QStringLiteral("status"), kStatusReaberta},
                            {QStringLiteral("pecas"), keyOrNull(numPecas)},
                            {QStringLiteral("consumo"), keyOrNull(numConsumo)},
                            {QStringLiteral("id"), id}});
        });
    } catch (const shell::RegistroAlterado& e) {
        recarrega();
        return alerta(e.mensagem());
    } catch (const std::exception& e) {
        return erro(shell::mensagemErro(e));
    }
    // Written after the transaction has succeeded, so a failed attempt leaves no entry saying the
    // order was recovered.
    shell::gravaLog(m_separado, m_usuario.nome,
                    shell::LogRecord {QStringLiteral("OS"), QStringLiteral("OS ") + QString::number(id) + QStringLiteral(" RECUPERADA"),
                                      QStringLiteral("RECUPERAÇÃO DE OS"), QStringLiteral("ALERTA")});
    // The order is read again with its new situation, version and links, ready for modifica.
    abre(id);
    return {};
}

} // namespace kiv::services::os
