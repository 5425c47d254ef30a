/*
 * Keeps one sales order in memory while it is edited, with its transaction open on m_edicao from
 * the first keystroke to the closing. `novo`, `modifica` and `copia` open the edit; the customer,
 * freight and item methods change m_cab and m_itens and pass through `calcula` for the totals; the
 * lines reach the database when `gravaPedido` runs, from `fecha` or `cancela`. The caller runs
 * `verificaGravacao` before `fecha`, which repeats the value checks but not the commercial ones.
 * Discount requests go through m_segunda, outside the edit transaction. A returned Recusa is a
 * refusal to show, and an empty Resultado means the step went through.
 */
#include "sales/SessaoPedido.h"

#include "shell/DireitosServidor.h"
#include "finance/receber/TitulosReceber.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/RowValues.h"
#include "registers/clientes/ClientesGravacao.h"
#include "registers/produtos/MovimentoEstoque.h"
#include "shell/Gravacao.h"
#include "shell/Valores.h"

#include <algorithm>

namespace kiv::sales {

using platform::db::ConnectionLostError;
using platform::db::DbError;
using platform::db::Params;
using platform::db::PgResult;
using platform::db::Repeat;
using platform::db::decimalOfText;
using platform::db::intOfText;
using platform::db::rowDecimal;
using platform::db::rowInt;

namespace {

using Linha = QHash<QString, QString>;

const QString kAlerta = QStringLiteral("Alerta");
const QString kErro = QStringLiteral("Erro");
const QString kPaginaPedido = QStringLiteral("Pedido");
const QString kPaginaEntrega = QStringLiteral("Endereço Entrega");

Params parametros(const QList<std::pair<QString, QVariant>>& lista)
{
    Params p;
    for (const auto& [nome, valor] : lista)
        p.add(nome).setValue(valor);
    return p;
}

QList<Linha> linhas(const PgResult& r)
{
    return platform::db::textRows(r);
}

// A code of 0 means "none" in memory and is stored as null, so an order without a representative
// gets null there and not a code 0.
QVariant iv(int v) { return v ? QVariant(v) : QVariant(); }
// Only a null QString becomes a database null; an empty but non-null text is stored as empty.
QVariant tv(const QString& s) { return s.isNull() ? QVariant() : QVariant(s); }

QString mensagemDe(const std::exception& e) { return shell::mensagemErro(e); }

// Wraps the shell's range check as a Resultado, so that callers can write `if (auto r = ...)
// return r;`. Empty means that the value fits its column; otherwise the message names `campo`.
Resultado foraDoLimite(shell::TipoValor tipo, const char* campo, const Decimal& valor)
{
    if (auto m = shell::checaValor(tipo, QString::fromUtf8(campo), valor))
        return Recusa {QStringLiteral("Alerta"), *m, {}};
    return std::nullopt;
}

// Decides in `fecha` whether the order becomes "ATENDIDO" and posts stock. It also guards the
// dereference of `codigoMovimento` made there.
bool tipoComEstoque(const QString& tipoVenda) { return codigoMovimento(tipoVenda).has_value(); }

} // namespace

int GeradorTitulosBanco::geraTituloReceber(Connection& conn, const TituloReceber& t)
{
    return finance::receber::insereTituloPedido(conn, {t.titulo, t.idCliente, t.numPedido, t.idOs, t.tipoTitulo,
                                                       t.operacaoCobranca, t.localizacao, t.valor, t.vencimento});
}

QList<int> GeradorTitulosBanco::geraTitulosReceber(Connection& conn, const QList<TituloReceber>& titulos)
{
    // The initialiser below is positional: its order has to follow the fields of finance's
    // TituloPedido, and `geraTituloReceber` lists the same values in the same order.
    QList<finance::receber::TituloPedido> l;
    for (const TituloReceber& t : titulos)
        l.append({t.titulo, t.idCliente, t.numPedido, t.idOs, t.tipoTitulo, t.operacaoCobranca, t.localizacao, t.valor,
                  t.vencimento});
    return finance::receber::insereTitulosPedido(conn, l);
}

QList<int> listaPedidos(Connection& conn, const FiltroPedidos& filtro, bool grade)
{
    // The grid looks back three months and the other use one month. The number placed in the text
    // is one of these two constants; the filter values are bound as parameters.
    Params p;
    QString sql = QStringLiteral("select num_pedido from pedidos where data_pedido >= (current_date - interval '%1 month')::date")
                      .arg(grade ? 3 : 1);
    if (filtro.situacao == QLatin1String("TODOS")) {
        sql += QStringLiteral(" and situacao in ('ATENDIDO', 'NAO ATENDIDO', 'RECUPERADO')");
    } else {
        sql += QStringLiteral(" and situacao = :situacao");
        p.add(QStringLiteral("situacao")).setValue(filtro.situacao);
    }
    if (filtro.tipo != QLatin1String("TODOS")) {
        sql += QStringLiteral(" and tipo_venda = :tipo");
        p.add(QStringLiteral("tipo")).setValue(filtro.tipo);
    }
    if (filtro.vendedor > 0) {
        sql += QStringLiteral(" and codigo_vendedor = :vendedor");
        p.add(QStringLiteral("vendedor")).setValue(filtro.vendedor);
    }
    if (filtro.origem != QLatin1String("TODOS")) {
        sql += QStringLiteral(" and origem = :origem");
        p.add(QStringLiteral("origem")).setValue(filtro.origem);
    }
    // Newest first, by order number and not by date.
    sql += QStringLiteral(" order by num_pedido desc");
    const auto r = conn.exec(sql, p, Repeat::IfSafe);
    QList<int> out;
    for (int i = 0; i < r.rows(); ++i)
        out << r.text(i, 0).toInt();
    return out;
}

std::unique_ptr<Connection> conexaoDeEdicao(const Connection& login)
{
    // Builds a second connection with the login's settings, so that an edit transaction can stay
    // open without holding up the login connection. The result is null when the login is not
    // connected or when connecting fails, so the caller has to test it.
    if (!login.isConnected())
        return nullptr;
    auto c = std::make_unique<Connection>();
    c->setServer(login.server());
    c->setPort(login.port());
    c->setUsername(login.username());
    c->setDatabase(login.database());
    c->setApplicationName(login.applicationName());
    c->setCharset(login.charset());
    c->setConnectTimeout(login.connectTimeout());
    c->setSslRootCert(login.sslRootCert());
    // The password is taken from the login's connection parameters, the one entry used from that
    // list.
    for (const auto& [chave, valor] : login.connectionParameters())
        if (chave == "password")
            c->setPassword(QString::fromUtf8(valor));
    // The same handler is told when this connection drops, as for the login's.
    c->onConnectionLost = login.onConnectionLost;
    try {
        c->connect();
    } catch (const platform::db::DbError&) {
        return nullptr;
    }
    return c;
}

SessaoPedido::SessaoPedido(Connection& edicao, Connection& segunda, UsuarioPedido usuario, ServicosPedido servicos)
    : m_edicao(edicao), m_segunda(segunda), m_usuario(std::move(usuario)), m_servicos(std::move(servicos))
{
    // Guarantees a title generator, so `fecha` can call it without a test. The tax and release
    // services may stay empty and are tested before their calls.
    if (!m_servicos.titulos)
        m_servicos.titulos = std::make_shared<GeradorTitulosBanco>();
    // The company settings are loaded at once, so `empresa` answers even before an order is
    // opened.
    leEmpresa();
}

SessaoPedido::~SessaoPedido()
{
    // Leaves no edit transaction, and so no row lock, behind a session that is dropped halfway.
    // Errors are swallowed because an exception leaving a destructor would end the program.
    if (m_editando && m_edicao.inTransaction()) {
        try {
            m_edicao.rollback();
        } catch (...) {
        }
    }
}

QVariant SessaoPedido::primeiro(const QString& sql, const QList<std::pair<QString, QVariant>>& params)
{
    // The first column of the first row, as text. No row and a null value both give an invalid
    // QVariant, which callers use in two ways: isValid() as an existence test, and toInt() for a
    // code that falls back to 0.
    const auto r = m_edicao.exec(sql, parametros(params), Repeat::IfSafe);
    return r.rows() > 0 && !r.isNull(0, 0) ? QVariant(r.text(0, 0)) : QVariant();
}

void SessaoPedido::leEmpresa()
{
    // Read again by `novo`, `avisosPadroes` and `verificaGravacao`, so a setting changed in the
    // configurator counts without reopening the session. An empty table leaves an empty row, and
    // `empresa` then gives empty texts.
    const auto l = linhas(m_edicao.exec(QStringLiteral("select * from empresa limit 1"), {}, Repeat::IfSafe));
    m_empresa = l.isEmpty() ? Linha() : l.first();
}

QString SessaoPedido::empresa(const char* coluna) const
{
    // Column names are looked up in lower case and values are trimmed before comparison. A setting
    // that is absent or blank is neither "SIM" nor "NAO", so the tests on it fall through to their
    // default side.
    return m_empresa.value(QString::fromLatin1(coluna).toLower()).trimmed();
}

QStringList SessaoPedido::avisosPadroes()
{
    leEmpresa();
    // A default counts as valid when its setting is a whole number and an active row has that
    // code. A blank setting fails the conversion, so the warning comes without a query. The table
    // name is placed in the text because a name cannot be bound; both names are constants below.
    const auto ativo = [this](const char* tabela, const char* coluna) {
        bool ok = false;
        const int codigo = empresa(coluna).toInt(&ok);
        return ok && primeiro(QStringLiteral("select 1 from %1 where ativo = 'SIM' and codigo = :c").arg(QLatin1String(tabela)),
                              {{QStringLiteral("c"), codigo}})
                         .isValid();
    };
    QStringList avisos;
    if (!ativo("condicaopag", "condicao_pagamento_default"))
        avisos << QStringLiteral("Atenção: condição de pagamento default inválida, ajuste no configurador (Kiv_Conf, menu "
                                 "Parâmetros > Gerais, página Vendas > Parâmetros do Pedido, campo Condição de pagamento Padrão.)");
    if (!ativo("modalidadepag", "modalidade_pagamento_default"))
        avisos << QStringLiteral("Atenção: modalidade de pagamento default inválida, ajuste no configurador (Kiv_Conf, menu "
                                 "Parâmetros > Gerais, página Vendas > Parâmetros do Pedido, campo Modalidade Padrão)");
    return avisos;
}

void SessaoPedido::leCliente(int idCliente)
{
    // Cleared before the query, so a customer that is not found leaves an empty record and not the
    // data of the previous one.
    m_cliente = {};
    const auto l = linhas(m_edicao.exec(QStringLiteral("select * from clientes where id_cliente = :id"),
                                        parametros({{QStringLiteral("id"), idCliente}}), Repeat::IfSafe));
    if (l.isEmpty())
        return;
    const Linha& c = l.first();
    m_cliente.id_cliente = idCliente;
    m_cliente.nome = c.value(QStringLiteral("nome")).trimmed();
    m_cliente.ativo = c.value(QStringLiteral("ativo")).trimmed();
    m_cliente.preco_padrao = c.value(QStringLiteral("preco_padrao")).trimmed();
    m_cliente.suframa = c.value(QStringLiteral("suframa")).trimmed();
    m_cliente.uf = c.value(QStringLiteral("uf")).trimmed();
    m_cliente.subs_tributario = c.value(QStringLiteral("subs_tributario")).trimmed();
    m_cliente.mva = c.value(QStringLiteral("mva")).trimmed();
    m_cliente.email = c.value(QStringLiteral("email")).trimmed();
    m_cliente.representante = rowInt(c, QStringLiteral("representante"));
    m_cliente.vendedor = rowInt(c, QStringLiteral("vendedor"));
    m_cliente.transportadora = rowInt(c, QStringLiteral("transportadora"));
}

void SessaoPedido::leCabecalho(int numPedido)
{
    const auto l = linhas(m_edicao.exec(QStringLiteral("select * from pedidos where num_pedido = :n"),
                                        parametros({{QStringLiteral("n"), numPedido}}), Repeat::IfSafe));
    // num_pedido stays 0 when the order does not exist, and `carrega` uses that as its test.
    m_cab = {};
    if (l.isEmpty())
        return;
    const Linha& p = l.first();
    // Reads a column by name and trims it. The two message columns below bypass it, so their
    // leading and trailing blanks and line breaks are kept.
    auto t = [&p](const char* c) { return p.value(QString::fromLatin1(c)).trimmed(); };
    m_cab.num_pedido = numPedido;
    m_cab.data_pedido = QDate::fromString(t("data_pedido"), Qt::ISODate);
    m_cab.hora_pedido = QTime::fromString(t("hora_pedido"), Qt::ISODate);
    m_cab.data_entrega = QDate::fromString(t("data_entrega"), Qt::ISODate);
    m_cab.codigo_vendedor = intOfText(t("codigo_vendedor"));
    m_cab.codigo_cliente = intOfText(t("codigo_cliente"));
    m_cab.codigo_representante = intOfText(t("codigo_representante"));
    m_cab.codigo_cond_pag = intOfText(t("codigo_cond_pag"));
    m_cab.codigo_transportadora = intOfText(t("codigo_transportadora"));
    m_cab.codigo_modalidade = intOfText(t("codigo_modalidade"));
    m_cab.codigo_entrega = intOfText(t("codigo_entrega"));
    m_cab.mensagem = p.value(QStringLiteral("mensagem"));
    m_cab.situacao = t("situacao");
    m_cab.valor_frete = decimalOfText(t("valor_frete"));
    // Separates "no freight chosen" from a chosen freight of zero, a difference that valor_frete
    // alone cannot show. `sqlCabecalho` writes null for the first and 0 for the second.
    m_cab.freteEscolhido = !t("valor_frete").isEmpty();
    m_cab.total_bruto = decimalOfText(t("total_bruto"));
    m_cab.desconto_produtos = decimalOfText(t("desconto_produtos"));
    m_cab.perc_desconto = decimalOfText(t("perc_desconto"));
    m_cab.desconto = decimalOfText(t("desconto"));
    m_cab.total_liquido = decimalOfText(t("total_liquido"));
    m_cab.obra_encerrada = t("obra_encerrada");
    m_cab.tipo_entrega = t("tipo_entrega");
    m_cab.id_usuario = intOfText(t("id_usuario"));
    m_cab.origem = t("origem");
    m_cab.ipi = decimalOfText(t("ipi"));
    m_cab.st = decimalOfText(t("st"));
    m_cab.mensagem_interna = p.value(QStringLiteral("mensagem_interna"));
    m_cab.tipo_venda = t("tipo_venda");
    // The type as stored, kept apart from the one being edited: `verificaGravacao` compares the
    // two to notice a quote that is becoming a sale.
    m_cab.tipo_venda_gravado = m_cab.tipo_venda;
}

namespace {

// An item from its row read by column name (the stock columns empty when the row has none).
ItemPedido itemDe(const Linha& r)
{
    // Serves two row shapes: the joined rows of `leItens` and the shorter rows returned by
    // `gravaPedido`. A column missing from the row is read as empty text, without an error. So a
    // field that the stock posting in `fecha` comes to need must also be added to the returning
    // list in `gravaPedido`.
    ItemPedido i;
    auto t = [&r](const char* c) { return r.value(QString::fromLatin1(c)).trimmed(); };
    i.item_pedido = intOfText(t("item_pedido"));
    i.id_produto = intOfText(t("id_produto"));
    i.codigo_marca = intOfText(t("codigo_marca"));
    i.codigo_produto = t("codigo_produto");
    i.descricao = t("descricao").left(40);
    i.marca = t("nome_marca");
    i.quantidade = decimalOfText(t("quantidade"));
    i.quantidade_devolvida = decimalOfText(t("quantidade_devolvida"));
    i.preco = decimalOfText(t("preco"));
    i.preco_original = decimalOfText(t("preco_original"));
    i.desconto = decimalOfText(t("desconto"));
    i.total = decimalOfText(t("total"));
    i.ipi = decimalOfText(t("ipi"));
    i.st = decimalOfText(t("st"));
    i.inf_adicionais = t("inf_adicionais");
    i.preco_custo = decimalOfText(t("preco_custo"));
    i.qtde_desconto = decimalOfText(t("qtde_desconto"));
    i.desconto_varejo = decimalOfText(t("desconto_varejo"));
    i.desconto_atacado = decimalOfText(t("desconto_atacado"));
    i.estoque_oferta = decimalOfText(t("estoque_oferta"));
    i.preco_varejo = decimalOfText(t("preco_varejo"));
    i.preco_atacado = decimalOfText(t("preco_atacado"));
    return i;
}

} // namespace

void SessaoPedido::leItens(int numPedido)
{
    // The left joins keep a line on the order even when its product, brand or stock row is gone.
    // The order by item number fixes the positions that the change methods receive as `indice`.
    m_itens.clear();
    const auto l = linhas(m_edicao.exec(
        QStringLiteral("select i.*, p.codigo_produto, p.descricao, m.marca as nome_marca, e.preco_custo,"
                       " e.qtde_desconto, e.desconto_varejo, e.desconto_atacado, e.estoque_oferta,"
                       " e.preco_varejo, e.preco_atacado"
                       " from itens_pedido i"
                       " left join produtos p on p.id_produto = i.id_produto"
                       " left join estoque e on e.codigo = i.id_produto and e.codigo_marca = i.codigo_marca"
                       " left join marca m on m.codigo = i.codigo_marca"
                       " where i.num_pedido = :n order by i.item_pedido"),
        parametros({{QStringLiteral("n"), numPedido}}), Repeat::IfSafe));
    for (const Linha& r : l)
        m_itens.append(itemDe(r));
}

bool SessaoPedido::carrega(int numPedido)
{
    // The header goes first because it tells whether the order exists and which customer to read.
    // An unknown number leaves an empty header, no items and a false result.
    leCabecalho(numPedido);
    if (m_cab.num_pedido == 0) {
        m_itens.clear();
        return false;
    }
    leItens(numPedido);
    leCliente(m_cab.codigo_cliente);
    return true;
}

Resultado SessaoPedido::novo()
{
    if (m_editando)
        return Recusa {kAlerta, QStringLiteral("Já existe um pedido em edição"), {}};
    // The transaction opens before the insert, so a new order that is abandoned without `cancela`
    // leaves no row. The mark is renewed with every edit opened here or in `modifica`, so that a
    // closing is matched with its own edit and not with an earlier one.
    m_edicao.startTransaction();
    m_marca.renew();
    try {
        leEmpresa();
        m_cab = {};
        m_itens.clear();
        m_precoPadraoPedido.clear();
        // The row is inserted right away because its number is needed during the editing. Date and
        // time come from the server and are read back, so memory holds what the row holds.
        const auto r = linhas(m_edicao.exec(
            QStringLiteral("insert into pedidos (situacao, data_pedido, hora_pedido, data_entrega, id_usuario)"
                           " values ('NAO ATENDIDO', current_date, localtime(0), current_date, :usuario)"
                           " returning num_pedido, data_pedido, hora_pedido"),
            parametros({{QStringLiteral("usuario"), iv(m_usuario.idusuario)}}), Repeat::Never));
        m_cab.num_pedido = rowInt(r.first(), QStringLiteral("num_pedido"));
        m_cab.data_pedido = QDate::fromString(r.first().value(QStringLiteral("data_pedido")), Qt::ISODate);
        m_cab.hora_pedido = QTime::fromString(r.first().value(QStringLiteral("hora_pedido")), Qt::ISODate);
        m_cab.data_entrega = m_cab.data_pedido;
        m_cab.id_usuario = m_usuario.idusuario;
        // With "USUARIO" the seller is the active one tied to the logged user, the lowest code if
        // there are several, or 0 if there is none. With another setting the choice is left to
        // `defineCliente`.
        if (empresa("vendedor_padrao") == QLatin1String("USUARIO"))
            m_cab.codigo_vendedor = primeiro(QStringLiteral("select codigo from vendedores where nome_de_usuario = :u"
                                                            " and ativo = 'SIM' order by codigo limit 1"),
                                             {{QStringLiteral("u"), m_usuario.idusuario}})
                                        .toInt();
        m_cab.situacao = QStringLiteral("NAO ATENDIDO");
        m_cab.obra_encerrada = QStringLiteral("NAO");
        m_cab.tipo_entrega = QStringLiteral("RETIRA");
        const auto msg = linhas(m_edicao.exec(
            QStringLiteral("select descricao1, descricao2, descricao3 from msgfechaorc order by codigo limit 1"), {},
            Repeat::IfSafe));
        // The three closing texts of the first row make one message, joined by line breaks and cut
        // to the size that `sqlCabecalho` also applies.
        if (!msg.isEmpty())
            m_cab.mensagem = QString(msg.first().value(QStringLiteral("descricao1")) + QStringLiteral("\r\n")
                                     + msg.first().value(QStringLiteral("descricao2")) + QStringLiteral("\r\n")
                                     + msg.first().value(QStringLiteral("descricao3")))
                                 .left(kTamanhoMensagem);
        if (empresa("indica_frete") == QLatin1String("NAO")) {
            m_cab.valor_frete = 0;
        }
        // The user's setting picks the type: "CAIXA" starts quotes; "BALCAO", "AUTOMATICO" or
        // blank start sales. Another value assigns no type, and `verificaGravacao` then refuses
        // the order until one is selected.
        const QString caixa = m_usuario.atudemcaixa.trimmed();
        if (caixa == QLatin1String("CAIXA"))
            m_cab.tipo_venda = QStringLiteral("ORÇAMENTO");
        else if (caixa == QLatin1String("BALCAO") || caixa == QLatin1String("AUTOMATICO") || caixa.isEmpty())
            // a user set to neither (the first user of a new database) sells at the counter
            m_cab.tipo_venda = QStringLiteral("VENDA");
        // Both flags have to be up before `defineCliente`: without m_editando the payment
        // condition would not be refreshed, and without m_novo the customer's seller and carrier
        // would not be suggested.
        m_editando = true;
        m_novo = true;
        if (const int cliente = intOfText(empresa("codigoclientedefault")); cliente > 0)
            defineCliente(cliente);
        // Cleared a second time because `defineCliente` has just fixed the price list to the
        // default customer's. The customer picked afterwards must be free to set it.
        m_precoPadraoPedido.clear();
        // A new order always starts with the company's defaults, whatever the customer's bands.
        m_cab.codigo_modalidade = std::max(0, intOfText(empresa("modalidade_pagamento_default")));
        // Replaces the condition that `defineCliente` may have picked just above, so this
        // assignment has to stay after it. A negative or blank setting becomes 0, no condition.
        m_cab.codigo_cond_pag = std::max(0, intOfText(empresa("condicao_pagamento_default")));
    } catch (...) {
        // Rolling back also takes away the row inserted above. The flags are lowered so that the
        // next `novo` is not refused, and the error goes on to the caller.
        m_edicao.rollback();
        m_editando = false;
        m_novo = false;
        throw;
    }
    return std::nullopt;
}

Resultado SessaoPedido::modifica(int numPedido)
{
    if (m_editando)
        return Recusa {kAlerta, QStringLiteral("Já existe um pedido em edição"), {}};
    // A first look without a lock answers the common refusal early. An order that does not exist
    // has an empty situation and is refused by the same test.
    carrega(numPedido);
    if (m_cab.situacao != QLatin1String("NAO ATENDIDO") && m_cab.situacao != QLatin1String("RECUPERADO"))
        return Recusa {kAlerta, QStringLiteral("Pedido Atendido ou Excluído não pode ser alterado."), {}};
    m_edicao.startTransaction();
    m_marca.renew();
    try {
        // NOWAIT: the second workstation is told at once instead of waiting on the first.
        const auto travado = linhas(m_edicao.exec(QStringLiteral("select xmin::text as versao from pedidos where num_pedido = :n"
                                                                 " for update nowait"),
                                                  parametros({{QStringLiteral("n"), numPedido}}), Repeat::Never));
        // xmin is PostgreSQL's identifier of the transaction that wrote this version of the row.
        // It is kept so that, after a lost connection, `retomaEdicao` can tell whether someone
        // else has changed the order.
        m_versao = travado.isEmpty() ? QString() : travado.first().value(QStringLiteral("versao"));
    } catch (const DbError& e) {
        m_edicao.rollback();
        // 55P03 is PostgreSQL's code for a lock that is not available: the order is open at
        // another workstation. Other database errors are passed on. In both cases the transaction
        // is closed first.
        if (e.sqlState() == QLatin1String("55P03"))
            return Recusa {kAlerta, QStringLiteral("Este pedido não pode ser editado pois está aberto por outro usuário"),
                           {}};
        throw;
    }
    try {
        // Read again under the lock: another workstation may have closed it meanwhile.
        carrega(numPedido);
        if (m_cab.situacao != QLatin1String("NAO ATENDIDO") && m_cab.situacao != QLatin1String("RECUPERADO")) {
            m_edicao.rollback();
            return Recusa {kAlerta, QStringLiteral("Pedido Atendido ou Excluído não pode ser alterado."), {}};
        }
    } catch (...) {
        m_edicao.rollback();
        throw;
    }
    m_editando = true;
    m_novo = false;
    // The order's items carry prices of this customer's list, so the list is fixed here, and
    // `verificaGravacao` refuses a later change to a customer of another one.
    m_precoPadraoPedido = m_cliente.preco_padrao;
    return std::nullopt;
}

Resultado SessaoPedido::copia(int numPedido)
{
    CabecalhoPedido antigo;
    QList<ItemPedido> itensAntigos;
    {
        // Header and items are copied out first, since `novo` empties m_cab and m_itens.
        carrega(numPedido);
        antigo = m_cab;
        itensAntigos = m_itens;
    }
    if (auto r = novo())
        return r;
    m_cab.codigo_vendedor = antigo.codigo_vendedor;
    // Called before the old values are put back, because it fills the representative, the delivery
    // address, the order discount and the condition from the customer's current register. What
    // follows overrides part of that; the order discount is not copied and stays as the register
    // has it.
    defineCliente(antigo.codigo_cliente);
    // A 0 on the old order keeps what the customer's register suggested. The carrier below follows
    // the same rule.
    if (antigo.codigo_representante)
        m_cab.codigo_representante = antigo.codigo_representante;
    m_cab.tipo_venda = antigo.tipo_venda;
    m_cab.codigo_cond_pag = antigo.codigo_cond_pag;
    m_cab.codigo_modalidade = antigo.codigo_modalidade;
    if (antigo.codigo_transportadora)
        m_cab.codigo_transportadora = antigo.codigo_transportadora;
    // The freight goes along with the delivery address: without an address on the old order,
    // neither is copied.
    if (antigo.codigo_entrega) {
        m_cab.codigo_entrega = antigo.codigo_entrega;
        m_cab.valor_frete = antigo.valor_frete;
        m_cab.freteEscolhido = antigo.freteEscolhido;
    }
    m_cab.data_pedido = QDate::currentDate();
    for (const ItemPedido& velho : itensAntigos) {
        ItemPedido i = velho;
        const auto l = linhas(m_edicao.exec(
            QStringLiteral("select e.preco_varejo, e.preco_atacado from estoque e where e.codigo = :p"
                           " order by e.codigo_marca limit 1"),
            parametros({{QStringLiteral("p"), velho.id_produto}}), Repeat::IfSafe));
        const Decimal lista = l.isEmpty() ? Decimal()
                                          : decimalOfText(l.first().value(m_cliente.preco_padrao == QLatin1String("ATACADO")
                                                                    ? QStringLiteral("preco_atacado")
                                                                    : QStringLiteral("preco_varejo")));
        // Counted from the items accepted so far: when the second of three is dropped, the third
        // old line becomes item 2.
        i.item_pedido = static_cast<int>(m_itens.size()) + 1;
        // Returns belong to the old order; the copy starts with none.
        i.quantidade_devolvida = 0;
        // The old net price is compared with today's list price and raised when it is lower. With
        // a net of 11 over an original of 13 and a list of 12, both prices become 12; with a list
        // of 10, both stay. `regraDesconto` then works the net price out again from the original
        // price and the discount.
        if (lista > velho.preco) {
            i.preco = lista;
            i.preco_original = lista;
        }
        i.desc_maior = false;
        // Appended first and removed on refusal, so `regraDesconto` works on the line in its place
        // in the list.
        m_itens.append(i);
        if (regraDesconto(m_itens.last()))
            m_itens.removeLast();   // a discount the seller may not give drops the item
    }
    calcula();
    return std::nullopt;
}

void SessaoPedido::encerraEdicao()
{
    // Lowers the flags and nothing else. The transaction has to be committed, rolled back or lost
    // before this is called, otherwise it would stay open without an edit to own it.
    m_editando = false;
    m_novo = false;
}

void SessaoPedido::concluiGravacao()
{
    const int num = m_cab.num_pedido;
    encerraEdicao();
    // Read back after the edit has ended, so the screen shows the stored order: its situation, its
    // numbering and the values as the columns keep them.
    carrega(num);
}

Resultado SessaoPedido::garanteEdicao()
{
    // A server that restarted while the order was typed took the edit transaction with it: asked here, so the press
    // after the restart saves.
    if (m_edicao.inTransaction()) {
        // A connection that dropped unnoticed shows up when it is used, so this harmless query
        // brings the loss to light. TransactionLostError is expected and swallowed, and the test
        // that follows then decides. Other errors go to the caller.
        try {
            (void)m_edicao.exec(QStringLiteral("select 1"), {}, Repeat::Never);
        } catch (const platform::db::TransactionLostError&) {
        }
    }
    if (m_edicao.inTransaction())
        return std::nullopt;
    return retomaEdicao();
}

Resultado SessaoPedido::retomaEdicao()
{
    // Rebuilds the edit after its transaction was lost. A new order gets its row back under the
    // same number; an existing one is locked again and accepted if nobody has touched it. An empty
    // result means that the transaction is open and the typed order is still valid. A Recusa means
    // that the edit has ended and the stored order has been loaded in its place.
    m_edicao.startTransaction();
    try {
        if (m_novo) {
            // The number was the sequence's: nobody else holds it, and the row went with the lost transaction.
            (void)m_edicao.exec(QStringLiteral("insert into pedidos (num_pedido, situacao, data_pedido, hora_pedido, data_entrega,"
                                               " id_usuario) values (:n, 'NAO ATENDIDO', :d, :h, :e, :u)"),
                                parametros({{QStringLiteral("n"), m_cab.num_pedido}, {QStringLiteral("d"), m_cab.data_pedido},
                                            {QStringLiteral("h"), m_cab.hora_pedido}, {QStringLiteral("e"), m_cab.data_entrega},
                                            {QStringLiteral("u"), iv(m_usuario.idusuario)}}),
                                Repeat::Never);
            return std::nullopt;
        }
        const auto l = linhas(m_edicao.exec(QStringLiteral("select xmin::text as versao from pedidos where num_pedido = :n"
                                                           " for update nowait"),
                                            parametros({{QStringLiteral("n"), m_cab.num_pedido}}), Repeat::Never));
        // The same version means that the row is as `modifica` locked it: 812 then and 812 now
        // resumes the edit, while 815 means that another transaction wrote it in between. A row
        // that has disappeared counts as changed.
        if (!l.isEmpty() && l.first().value(QStringLiteral("versao")) == m_versao)
            return std::nullopt;
        m_edicao.rollback();
    } catch (const DbError& e) {
        // The failure may have taken the transaction with it, so there may be nothing left to roll
        // back.
        if (m_edicao.inTransaction())
            m_edicao.rollback();
        // A lock held elsewhere is handled like a changed order, by the reload below. Other errors
        // are passed on.
        if (e.sqlState() != QLatin1String("55P03"))
            throw;
    }
    // Locked or changed at another workstation while this one was cut off: what it did stands.
    concluiGravacao();
    return Recusa {kAlerta,
                   QStringLiteral("A conexão com o servidor caiu durante a edição e, nesse meio tempo, o pedido foi alterado ou"
                                  " aberto em outra estação. O pedido foi recarregado; as alterações feitas aqui não foram gravadas."),
                   {}};
}

Resultado SessaoPedido::cancela()
{
    if (!m_editando)
        return std::nullopt;
    try {
        // A new order still has to be written as "CANCELADO", so its lost transaction is opened
        // again first. An existing order just needs to be read back.
        if (!m_edicao.inTransaction()) {
            // The server lost the edit transaction: a changed order has nothing left to undo.
            if (!m_novo) {
                concluiGravacao();
                return std::nullopt;
            }
            if (auto r = retomaEdicao())
                return r;
        }
        if (m_novo) {
            // A new order is not erased when it is given up: it is stored as "CANCELADO" with its
            // lines, and so its number remains accounted for. An existing order simply loses its
            // lock, since none of its changes had been written.
            m_cab.situacao = QStringLiteral("CANCELADO");
            // Cut to 120 characters, the same length as in `sqlCabecalho`.
            m_cab.mensagem_interna = QString(m_cab.mensagem_interna + QStringLiteral("INCLUSÃO CANCELADA PELO USUÁRIO")).left(120);
            (void)gravaPedido();
            m_edicao.commit();
        } else {
            m_edicao.rollback();
        }
    } catch (const std::exception& e) {
        if (m_edicao.inTransaction())
            m_edicao.rollback();
        // The editing ends even when the cancelling fails, so the user is not held in an order
        // that can no longer be given up.
        encerraEdicao();
        return Recusa {QString(), mensagemDe(e), {}};
    }
    const int num = m_cab.num_pedido;
    encerraEdicao();
    // Shows the order as stored: the cancelled row of a new order, or the unchanged one of an
    // existing order.
    carrega(num);
    return std::nullopt;
}

Resultado SessaoPedido::defineCliente(int idCliente)
{
    // Read first, since the representative, the seller, the carrier and the price list below come
    // from m_cliente.
    leCliente(idCliente);
    m_cab.codigo_cliente = idCliente;
    // The customer's first delivery address by code, or 0 when there is none. It replaces an
    // address chosen before, as the representative and the order discount below do with theirs.
    m_cab.codigo_entrega = primeiro(QStringLiteral("select id_cliente_entrega from clientes_entrega where id_cliente = :c"
                                                   " order by id_cliente_entrega limit 1"),
                                    {{QStringLiteral("c"), idCliente}})
                               .toInt();
    m_cab.codigo_representante = m_cliente.representante;
    m_cab.perc_desconto = decimalOfText(primeiro(QStringLiteral("select desconto_produto from clientes_valor_credito"
                                                      " where id_cliente = :c"),
                                       {{QStringLiteral("c"), idCliente}})
                                  .toString());
    // The seller is suggested for a new order that has none yet, so a seller already chosen stays
    // when the customer changes.
    if (m_novo && m_cab.codigo_vendedor == 0) {
        const QVariant doUsuario = primeiro(QStringLiteral("select codigo from vendedores where nome_de_usuario = :u"
                                                           " and ativo = 'SIM' order by codigo limit 1"),
                                            {{QStringLiteral("u"), m_usuario.idusuario}});
        if (empresa("vendedor_padrao") != QLatin1String("USUARIO")) {
            // The customer's own seller counts while active; otherwise the seller tied to the
            // logged user is taken, or 0 when there is none either.
            const QVariant ativo = primeiro(QStringLiteral("select codigo from vendedores where codigo = :v and ativo = 'SIM'"),
                                            {{QStringLiteral("v"), m_cliente.vendedor}});
            m_cab.codigo_vendedor = ativo.isValid() ? ativo.toInt() : doUsuario.toInt();
        } else {
            m_cab.codigo_vendedor = doUsuario.toInt();
        }
        if (m_cliente.transportadora > 0)
            m_cab.codigo_transportadora = m_cliente.transportadora;
    }
    // The first customer fixes the price list, and later ones do not move it. That is what lets
    // `verificaGravacao` notice a change between wholesale and retail.
    if (m_precoPadraoPedido.isEmpty())
        m_precoPadraoPedido = m_cliente.preco_padrao;
    // Payment conditions can be restricted by customer, so the current one may no longer be
    // allowed.
    atualizaCondicao();
    return std::nullopt;
}

void SessaoPedido::defineFrete(std::optional<Decimal> valor)
{
    // An empty value means that no freight has been chosen, while a typed 0 is a choice.
    // `verificaGravacao` asks for a choice when the company's indica_frete is "SIM", and 0
    // satisfies it.
    m_cab.freteEscolhido = valor.has_value();
    m_cab.valor_frete = valor.value_or(Decimal());
    calcula();
}

Decimal SessaoPedido::limiteDesconto()
{
    // A representative on the order takes the seller's place: the limit comes from the commission
    // table tied to whichever of the two applies. `permiteDescontoItens` uses the same precedence,
    // so both rules speak of the same person.
    const QString sql = m_cab.codigo_representante
        ? QStringLiteral("select c.desconto from representacoes r join comissao_prod c"
                         " on c.id_comissao_prod = r.tabela_comissao where r.codigo = :c")
        : QStringLiteral("select c.desconto from vendedores v join comissao_prod c"
                         " on c.id_comissao_prod = v.tabela_comissao where v.codigo = :c");
    const int codigo = m_cab.codigo_representante ? m_cab.codigo_representante : m_cab.codigo_vendedor;
    return decimalOfText(primeiro(sql, {{QStringLiteral("c"), codigo}}).toString());
}

bool SessaoPedido::permiteDescontoItens(QString* quem)
{
    if (m_cab.codigo_representante) {
        *quem = QStringLiteral("representante");
        // Only an explicit "NAO" forbids item discounts; a blank, a null or a missing row allows
        // them. `quem` is filled on both paths, for the caller's message, and must not be null.
        return primeiro(QStringLiteral("select perm_desc_itens from representacoes where codigo = :c"),
                        {{QStringLiteral("c"), m_cab.codigo_representante}})
                   .toString()
                   .trimmed()
            != QLatin1String("NAO");
    }
    *quem = QStringLiteral("vendedor");
    return primeiro(QStringLiteral("select perm_desc_itens from vendedores where codigo = :c"),
                    {{QStringLiteral("c"), m_cab.codigo_vendedor}})
               .toString()
               .trimmed()
        != QLatin1String("NAO");
}

shell::ValoresIpiSt SessaoPedido::impostos(const QString& uf, int idProduto, int codigoMarca, const Decimal& base) const
{
    // Customers under SUFRAMA get no IPI or ST, so the default values are returned, as they are
    // when no tax service was supplied.
    if (m_cliente.temSuframa() || !m_servicos.impostos)
        return {};
    return m_servicos.impostos(uf, idProduto, codigoMarca, base);
}

std::optional<SessaoPedido::UltimaVenda> SessaoPedido::ultimaVenda(int idProduto)
{
    // The latest served sale of the product that was not wholly returned: a line of 5 with 5
    // returned is skipped, and one of 5 with 2 returned counts. With a customer on the order the
    // search keeps to that customer; with code 0 it covers any of them.
    const auto l = linhas(m_edicao.exec(
        QStringLiteral("select i.quantidade, i.preco_original, i.desconto, i.preco, p.data_pedido"
                       " from itens_pedido i join pedidos p on p.num_pedido = i.num_pedido"
                       " where i.id_produto = :produto and p.situacao = 'ATENDIDO'"
                       " and coalesce(i.quantidade, 0) - coalesce(i.quantidade_devolvida, 0) > 0"
                       " and (:cliente <= 0 or p.codigo_cliente = :cliente)"
                       " order by p.data_pedido desc, p.hora_pedido desc limit 1"),
        parametros({{QStringLiteral("produto"), idProduto}, {QStringLiteral("cliente"), m_cab.codigo_cliente}}),
        Repeat::IfSafe));
    if (l.isEmpty())
        return std::nullopt;
    const Linha& r = l.first();
    return UltimaVenda {rowDecimal(r, QStringLiteral("quantidade")), rowDecimal(r, QStringLiteral("preco_original")),
                        rowDecimal(r, QStringLiteral("desconto")), rowDecimal(r, QStringLiteral("preco")),
                        QDate::fromString(r.value(QStringLiteral("data_pedido")), Qt::ISODate)};
}

void SessaoPedido::impostosETotal(ItemPedido& item)
{
    // The taxes and the total both rest on the quantity given by qtdLiquida, so the two agree on
    // the same base.
    const Decimal q = item.qtdLiquida();
    // Without a tax service the line keeps the ipi and st it already has, and they still enter the
    // total.
    if (!m_cliente.temSuframa() && m_servicos.impostos) {
        const auto v = m_servicos.impostos(m_cliente.uf, item.id_produto, item.codigo_marca, q * item.preco);
        item.ipi = v.ipi;
        item.st = v.icms_st;
    }
    // The goods value is rounded by itself and the taxes are added afterwards as they came, so
    // they take no part in that rounding.
    item.total = abnt2(q * item.preco) + item.ipi + item.st;
}

Resultado SessaoPedido::regraDesconto(ItemPedido& item)
{
    QString quem;
    // Permission is asked for only when there is a discount, so a seller without it can still add
    // lines at full price.
    if (item.desconto > 0 && !permiteDescontoItens(&quem))
        return Recusa {kErro, QStringLiteral("Este %1 não tem permissão de dar desconto nos itens do pedido").arg(quem),
                       kPaginaPedido};
    const auto b = descontoPermanente(item, item.quantidade, m_cliente.preco_padrao, empresa("tipo_desconto_produto"));
    // Raises a flag on the line and refuses nothing: going over the limit is settled in
    // `verificaGravacao`, where a release can be asked for.
    item.desc_maior = descontoMaior(b.c, item.desconto, m_cab.perc_desconto, limiteDesconto());
    // The net price always follows from the original price and the discount, so whoever changes
    // either of them calls this method. The item is modified even when the last check refuses it;
    // the callers therefore restore their earlier copy or drop the line.
    item.preco = precoComDesconto(item.preco_original, item.desconto);
    impostosETotal(item);
    // What the line comes to must fit its column, whichever of its values was typed.
    return item.total.isNegative() ? std::nullopt : foraDoLimite(shell::TipoValor::Valor, "Total", item.total);
}

void SessaoPedido::regraQuantidade(ItemPedido& item)
{
    // The product's standing discount can depend on the quantity, so a new quantity may rewrite
    // the line's discount and net price. When `escreve` is false, the discount that was typed
    // stays.
    const auto c = descontoPermanente(item, item.quantidade, m_cliente.preco_padrao, empresa("tipo_desconto_produto"));
    if (c.escreve) {
        item.desconto = c.c;
        item.preco = precoComDesconto(item.preco_original, item.desconto);
    }
    item.desc_maior = descontoMaior(c.c, item.desconto, m_cab.perc_desconto, limiteDesconto());
    // Needed even when the discount stays the same, since the taxes and the total depend on the
    // quantity.
    impostosETotal(item);
}

Resultado SessaoPedido::adicionaItem(int idProduto, int codigoMarca, const Decimal& quantidade,
                                     std::optional<Decimal> desconto)
{
    const auto l = linhas(m_edicao.exec(
        QStringLiteral("select p.codigo_produto, p.descricao, m.marca as nome_marca, e.*, g.venda_sem_estoque"
                       " from estoque e join produtos p on p.id_produto = e.codigo"
                       " left join marca m on m.codigo = e.codigo_marca"
                       " left join nivel_grupo1 g on g.codigo_grupo1 = p.codigo_grupo1"
                       " where e.codigo = :p and e.codigo_marca = :m"),
        parametros({{QStringLiteral("p"), idProduto}, {QStringLiteral("m"), codigoMarca}}), Repeat::IfSafe));
    // A product without a stock row for this brand has no price to sell at, so it gets the same
    // message as a price of zero.
    if (l.isEmpty())
        return Recusa {kAlerta, QStringLiteral("Produto sem preço"), {}};
    const Linha& r = l.first();
    auto t = [&r](const char* c) { return r.value(QString::fromLatin1(c)).trimmed(); };
    // "ATACADO" selects the wholesale price and any other value the retail one. The standing
    // discount further down follows the same choice.
    const bool atacado = m_cliente.preco_padrao == QLatin1String("ATACADO");
    const Decimal bruto = decimalOfText(t(atacado ? "preco_atacado" : "preco_varejo"));
    if (bruto <= 0)
        return Recusa {kAlerta, QStringLiteral("Produto sem preço"), {}};
    if (quantidade <= 0)
        return Recusa {QString(), QStringLiteral("Quantidade inválida"), {}};
    if (auto r = foraDoLimite(shell::TipoValor::Quantidade, "Qtd", quantidade))
        return r;
    if (desconto)
        if (auto r = foraDoLimite(shell::TipoValor::DescontoPercentual, "%Desc", *desconto))
            return r;
    const Decimal estoque = decimalOfText(t("estoque"));
    // The product group's own ban applies to any type of order and comes before the company's
    // rule. Selling exactly what is there is allowed: with 5 in stock, 5 passes and 5.5 does not.
    if (t("venda_sem_estoque") == QLatin1String("NAO") && quantidade > estoque)
        return Recusa {kAlerta, QStringLiteral("Este grupo não permite venda de produto sem estoque"), {}};
    const QString vende = empresa("vende_sem_estoque");
    // "SIM" lets a line go beyond the stock and "NAO" stops it on any type of order. Another value
    // stops it on a "VENDA" and leaves the remaining types free.
    if (vende != QLatin1String("SIM") && quantidade > estoque
        && (vende == QLatin1String("NAO") || m_cab.tipo_venda == QLatin1String("VENDA")))
        return Recusa {kAlerta, QStringLiteral("Produto sem estoque suficiente para essa venda"), {}};
    const Decimal oferta = decimalOfText(t("estoque_oferta"));
    // An offer quantity of 0 sets no limit.
    if (oferta > 0 && quantidade > oferta)
        return Recusa {kAlerta, QStringLiteral("Quantidade maior que o estoque de oferta"), {}};
    // The same product under another brand is a different line and passes. A setting other than
    // "NAO" allows repeated lines.
    if (empresa("permite_mesmo_produto") == QLatin1String("NAO")
        && std::any_of(m_itens.begin(), m_itens.end(), [&](const ItemPedido& i) {
               return i.id_produto == idProduto && i.codigo_marca == codigoMarca;
           }))
        return Recusa {kAlerta, QStringLiteral("Item já está no pedido"), {}};

    ItemPedido i;
    i.descricao = t("descricao").left(40);
    i.marca = t("nome_marca");
    i.item_pedido = static_cast<int>(m_itens.size()) + 1;
    i.codigo_produto = t("codigo_produto");
    i.id_produto = idProduto;
    i.codigo_marca = codigoMarca;
    i.preco_custo = decimalOfText(t("preco_custo"));
    i.qtde_desconto = decimalOfText(t("qtde_desconto"));
    i.desconto_varejo = decimalOfText(t("desconto_varejo"));
    i.desconto_atacado = decimalOfText(t("desconto_atacado"));
    i.estoque_oferta = oferta;
    i.preco_varejo = decimalOfText(t("preco_varejo"));
    i.preco_atacado = decimalOfText(t("preco_atacado"));
    i.quantidade = quantidade;
    i.preco_original = round2(bruto);
    // The dialog's discount D (typed, or the stock row's standing one) counts only when the
    // quantity qualifies, so that the net value differs from the gross.
    const Decimal padrao = atacado ? i.desconto_atacado : i.desconto_varejo;
    // The minimum quantity belongs to the standing discount. With no standing discount, a typed
    // one is tested against a minimum of 0.
    const Decimal qd = padrao > 0 ? i.qtde_desconto : Decimal();
    const Decimal d0 = desconto ? *desconto : (padrao > 0 ? padrao : Decimal());
    // Either the whole discount counts or none of it: when the quantity does not qualify, even a
    // typed discount becomes 0.
    const Decimal d = d0 > 0 && quantidadeQualifica(quantidade, qd, empresa("tipo_desconto_produto")) ? d0 : Decimal();
    i.desconto = d;
    // This step may replace the discount with the standing one. That is why `d` is put back on the
    // next line and `regraDesconto` then derives the net price from it.
    regraQuantidade(i);
    i.desconto = d;   // the dialog writes its discount after the quantity
    if (auto recusa = regraDesconto(i))
        return recusa;
    // The order total is worked out over m_itens, so the line has to be in the list before the
    // total can be tested. If the total does not fit, the line comes out and the totals are
    // calculated again.
    m_itens.append(i);
    calcula();
    if (auto r = foraDoLimite(shell::TipoValor::Valor, "Total Liquido", m_cab.total_liquido)) {
        m_itens.removeLast();
        calcula();
        return r;
    }
    return std::nullopt;
}

Resultado SessaoPedido::alteraQuantidade(int indice, const Decimal& quantidade)
{
    if (quantidade > 0)
        if (auto r = foraDoLimite(shell::TipoValor::Quantidade, "Qtd", quantidade))
            return r;
    // `indice` is a position in m_itens and is not checked here; the caller passes a valid one, as
    // for the other change methods and `removeItem`.
    ItemPedido& i = m_itens[indice];
    // Tested after rounding to four decimals: 0.00004 becomes 0.0000 and counts as zero, while
    // 0.00005 becomes 0.0001 and passes. On zero the line is set to 1 and recalculated before the
    // refusal is returned, so the caller has to show the line again even though it was refused.
    if (quantidade.round(4, platform::RoundingMode::HalfUp) <= 0) {
        i.quantidade = 1;
        regraQuantidade(i);
        calcula();
        return Recusa {kAlerta, QStringLiteral("Quantidade precisa ser maior que zero"), {}};
    }
    // The whole line is kept, since the rules below also rewrite its discount, net price, taxes,
    // total and flag. Restoring the quantity alone would leave those out of step.
    const ItemPedido antes = i;
    i.quantidade = quantidade;
    // Order matters: the new quantity may first bring the standing discount in, and
    // `regraDesconto` then checks whatever discount results.
    regraQuantidade(i);
    if (auto r = regraDesconto(i)) {
        i = antes;
        return r;
    }
    calcula();
    if (auto r = foraDoLimite(shell::TipoValor::Valor, "Total Liquido", m_cab.total_liquido)) {
        i = antes;
        calcula();
        return r;
    }
    return std::nullopt;
}

Resultado SessaoPedido::alteraDesconto(int indice, const Decimal& desconto)
{
    if (auto r = foraDoLimite(shell::TipoValor::DescontoPercentual, "%Desc", desconto))
        return r;
    ItemPedido& i = m_itens[indice];
    const ItemPedido antes = i;
    // Rounded to four decimals before the rules run, so the net price comes from the same
    // percentage that the line keeps.
    i.desconto = round4(desconto);
    if (auto r = regraDesconto(i)) {
        i = antes;
        return r;
    }
    calcula();
    return std::nullopt;
}

Resultado SessaoPedido::alteraPreco(int indice, const Decimal& preco)
{
    if (auto r = foraDoLimite(shell::TipoValor::PrecoUnitario, "Pr Liquido", preco))
        return r;
    ItemPedido& i = m_itens[indice];
    const ItemPedido antes = i;
    // A price at or above the original is taken as typed, with no discount: an original of 10 and
    // a typed 12 give a net price of 12 and a discount of 0. `regraDesconto` is not called here,
    // because it would bring the net price back to 10; hence the separate check of the total.
    if (preco >= i.preco_original) {
        i.preco = preco;
        i.desconto = 0;
        impostosETotal(i);
        if (auto r = foraDoLimite(shell::TipoValor::Valor, "Total", i.total)) {
            i = antes;
            return r;
        }
    } else {
        i.desc_maior = false;
        const Decimal h = descontoDoPrecoBruto(i.preco_original, preco);
        // Below the original, the typed price is turned into a percentage, and `regraDesconto`
        // computes the net price again from the rounded percentage. The stored price may therefore
        // differ slightly from the typed one.
        i.desconto = round4(h);
        if (auto r = regraDesconto(i)) {
            i = antes;
            return r;
        }
        const auto a = descontoPermanente(i, i.quantidade, m_cliente.preco_padrao, empresa("tipo_desconto_produto"));
        const Decimal lista = listaVarejo(m_cliente.preco_padrao) ? i.desconto_varejo : i.desconto_atacado;
        // Can raise the flag but does not lower what `regraDesconto` decided. The part beyond the
        // standing discount is compared with the limit: a discount of 12 over a standing 5 leaves
        // 7, so a limit of 6 raises it and a limit of 7 does not.
        if (lista <= h && i.desconto - a.c > limiteDesconto())
            i.desc_maior = true;
    }
    calcula();
    return std::nullopt;
}

Resultado SessaoPedido::alteraPrecoOriginal(int indice, const Decimal& precoOriginal)
{
    if (auto r = foraDoLimite(shell::TipoValor::PrecoUnitario, "Pr Unitário", precoOriginal))
        return r;
    ItemPedido& i = m_itens[indice];
    const ItemPedido antes = i;
    // The list price of the customer's kind is the floor for the original price, which can be
    // raised but not lowered below it: with a list of 50, 49.99 is refused and 50 passes.
    const Decimal piso = m_cliente.preco_padrao == QLatin1String("ATACADO") ? i.preco_atacado : i.preco_varejo;
    if (precoOriginal < piso)
        return Recusa {kAlerta, QStringLiteral("Valor não pode ser menor que o original"), {}};
    i.preco_original = precoOriginal;
    if (auto r = regraDesconto(i)) {
        i = antes;
        return r;
    }
    calcula();
    return std::nullopt;
}

void SessaoPedido::alteraInformacao(int indice, const QString& texto)
{
    // Kept to 70 characters here; `verificaGravacao` turns it into capitals before saving.
    m_itens[indice].inf_adicionais = texto.left(70);
}

void SessaoPedido::removeItem(int indice)
{
    // The remaining lines keep their numbers, so a gap may stay until `verificaGravacao` numbers
    // them again.
    m_itens.removeAt(indice);
    calcula();
}

QList<int> SessaoPedido::condicoesPermitidas()
{
    // A customer without rows in clientes_condicao may use any active condition. One with rows is
    // held to those whose band contains the net total, both ends included: with bands of 0 to 500
    // and 500 to 1000, a total of 500 allows both. The order by description matters, because
    // `atualizaCondicao` takes the first of the list.
    const auto r = m_edicao.exec(
        QStringLiteral("select c.codigo from condicaopag c where c.ativo = 'SIM'"
                       " and (not exists (select 1 from clientes_condicao b where b.id_cliente = :cliente)"
                       "  or c.codigo in (select b.id_condicao from clientes_condicao b where b.id_cliente = :cliente"
                       "   and b.valori <= :total and :total <= b.valorf))"
                       " order by c.descricao, c.codigo"),
        parametros({{QStringLiteral("cliente"), m_cab.codigo_cliente}, {QStringLiteral("total"), QVariant::fromValue(m_cab.total_liquido)}}),
        Repeat::IfSafe);
    QList<int> out;
    for (int i = 0; i < r.rows(); ++i)
        out << r.text(i, 0).toInt();
    return out;
}

void SessaoPedido::atualizaCondicao()
{
    // Outside an edit, the stored condition of a loaded order is left as it is.
    if (!m_editando)
        return;
    const QList<int> permitidas = condicoesPermitidas();
    // A condition that is still allowed is kept, so the user's choice survives a change of total
    // inside the same band. Otherwise the first allowed one replaces it, or 0 when there is none.
    if (!permitidas.contains(m_cab.codigo_cond_pag))
        m_cab.codigo_cond_pag = permitidas.isEmpty() ? 0 : permitidas.first();
}

void SessaoPedido::calcula()
{
    if (!m_editando || m_itens.isEmpty())
        return;
    const Decimal liquidoAntes = m_cab.total_liquido;
    // The header totals are derived from the lines, the order discount and the freight together,
    // so a method that changes one of these ends by calling `calcula`.
    const auto t = calculaTotais(m_itens, m_cab.perc_desconto, m_cab.valor_frete, m_cliente.temSuframa());
    m_cab.total_bruto = t.total_bruto;
    m_cab.desconto_produtos = t.desconto_produtos;
    m_cab.desconto = t.desconto;
    m_cab.ipi = t.ipi;
    m_cab.st = t.st;
    m_cab.total_liquido = t.total_liquido;
    // A new net total may leave or enter the customer's payment bands.
    if (m_cab.total_liquido != liquidoAntes)
        atualizaCondicao();
}

Markup SessaoPedido::markup() const
{
    // Uses the net total as `calcula` last left it, so it is meant to be called after the totals
    // are up to date.
    return calculaMarkup(m_itens, m_cab.perc_desconto, m_cab.valor_frete, m_cab.total_liquido);
}

QString SessaoPedido::sqlCabecalho(Params& p) const
{
    const CabecalhoPedido& c = m_cab;
    // Replaces whatever `p` held, so this runs before `gravaPedido` adds the line arrays. The name
    // `num` is shared with the removal and the insertion of the lines in the same statement.
    p = parametros({{QStringLiteral("data_pedido"), c.data_pedido}, {QStringLiteral("hora_pedido"), c.hora_pedido},
                    {QStringLiteral("data_entrega"), c.data_entrega}, {QStringLiteral("vendedor"), iv(c.codigo_vendedor)},
                    {QStringLiteral("cliente"), iv(c.codigo_cliente)},
                    {QStringLiteral("representante"), iv(c.codigo_representante)},
                    {QStringLiteral("cond"), c.codigo_cond_pag}, {QStringLiteral("transp"), c.codigo_transportadora},
                    {QStringLiteral("modalidade"), iv(c.codigo_modalidade)}, {QStringLiteral("entrega"), c.codigo_entrega},
                    {QStringLiteral("mensagem"), c.mensagem.left(kTamanhoMensagem)}, {QStringLiteral("situacao"), c.situacao},
                    {QStringLiteral("frete"), c.freteEscolhido ? QVariant::fromValue(c.valor_frete) : QVariant()},
                    {QStringLiteral("bruto"), QVariant::fromValue(c.total_bruto)}, {QStringLiteral("desc_prod"), QVariant::fromValue(c.desconto_produtos)},
                    {QStringLiteral("perc"), QVariant::fromValue(c.perc_desconto)}, {QStringLiteral("desconto"), QVariant::fromValue(c.desconto)},
                    {QStringLiteral("liquido"), QVariant::fromValue(c.total_liquido)}, {QStringLiteral("obra"), c.obra_encerrada},
                    {QStringLiteral("tipo_entrega"), c.tipo_entrega}, {QStringLiteral("usuario"), iv(c.id_usuario)},
                    {QStringLiteral("origem"), c.origem}, {QStringLiteral("ipi"), QVariant::fromValue(c.ipi)},
                    {QStringLiteral("st"), QVariant::fromValue(c.st)}, {QStringLiteral("interna"), c.mensagem_interna.left(120)},
                    {QStringLiteral("tipo_venda"), tv(c.tipo_venda)}, {QStringLiteral("num"), c.num_pedido}});
    // Writes the editable header as a whole, changed or not; it relies on the row lock of the edit
    // to avoid overwriting another station's work. The text has to stay a single update without a
    // semicolon, since `gravaPedido` places it inside a "with" clause.
    return QStringLiteral(
            "update pedidos set data_pedido = :data_pedido, hora_pedido = :hora_pedido, data_entrega = :data_entrega,"
            " codigo_vendedor = :vendedor, codigo_cliente = :cliente, codigo_representante = :representante,"
            " codigo_cond_pag = :cond, codigo_transportadora = :transp, codigo_modalidade = :modalidade,"
            " codigo_entrega = :entrega, mensagem = :mensagem, situacao = :situacao, valor_frete = :frete,"
            " total_bruto = :bruto, desconto_produtos = :desc_prod, perc_desconto = :perc, desconto = :desconto,"
            " total_liquido = :liquido, obra_encerrada = :obra, tipo_entrega = :tipo_entrega, id_usuario = :usuario,"
            " origem = :origem, ipi = :ipi, st = :st, mensagem_interna = :interna, tipo_venda = :tipo_venda"
            " where num_pedido = :num");
}

PgResult SessaoPedido::gravaPedido()
{
    Params p;
    const QString cabecalho = sqlCabecalho(p);
    // One list per column, with line k of the order at position k of each. They have to grow
    // together: unnest fills a shorter array with nulls, and the values after it would no longer
    // belong to the same line.
    QVariantList item, produto, marca, qtde, dev, preco, original, desconto, total, ipi, st, inf;
    for (const ItemPedido& i : std::as_const(m_itens)) {
        item << i.item_pedido;
        produto << i.id_produto;
        marca << i.codigo_marca;
        qtde << QVariant::fromValue(i.quantidade);
        dev << QVariant::fromValue(i.quantidade_devolvida);
        preco << QVariant::fromValue(i.preco);
        original << QVariant::fromValue(i.preco_original);
        desconto << QVariant::fromValue(i.desconto);
        total << QVariant::fromValue(i.total);
        ipi << QVariant::fromValue(i.ipi);
        st << QVariant::fromValue(i.st);
        inf << i.inf_adicionais;
    }
    using platform::db::arrayParam;
    // These names have to match the casts in the statement below, and a new line column needs an
    // entry in both places, besides its list above.
    for (const auto& [nome, valores] : {std::pair {"l_item", &item}, {"l_produto", &produto}, {"l_marca", &marca},
                                        {"l_qtde", &qtde}, {"l_dev", &dev}, {"l_preco", &preco}, {"l_original", &original},
                                        {"l_desconto", &desconto}, {"l_total", &total}, {"l_ipi", &ipi}, {"l_st", &st},
                                        {"l_inf", &inf}})
        p.add(QString::fromLatin1(nome)).setValue(arrayParam(*valores));
    // The header, the order's old item rows removed and the new ones written, in one statement (the rows have
    // no key, so the removal and the writing cannot meet); it hands back the rows as stored, with each one's cost.
    return m_edicao.exec(
        QStringLiteral("with cabecalho as (") + cabecalho
            + QStringLiteral("), apaga as (delete from itens_pedido where num_pedido = :num)"
                             " insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade,"
                             " quantidade_devolvida, preco, preco_original, desconto, total, ipi, st, inf_adicionais)"
                             " select :num, l.item, l.produto, l.marca, l.qtde, l.dev, l.preco, l.original, l.desconto, l.total,"
                             "  l.ipi, l.st, l.inf"
                             " from unnest(cast(:l_item as int[]), cast(:l_produto as int[]), cast(:l_marca as int[]),"
                             "  cast(:l_qtde as numeric[]), cast(:l_dev as numeric[]), cast(:l_preco as numeric[]),"
                             "  cast(:l_original as numeric[]), cast(:l_desconto as numeric[]), cast(:l_total as numeric[]),"
                             "  cast(:l_ipi as numeric[]), cast(:l_st as numeric[]), cast(:l_inf as text[]))"
                             "  with ordinality l(item, produto, marca, qtde, dev, preco, original, desconto, total, ipi, st, inf, n)"
                             " order by l.n"
                             " returning item_pedido, id_produto, codigo_marca, quantidade, quantidade_devolvida, preco, desconto,"
                             " (select e.preco_custo from estoque e where e.codigo = itens_pedido.id_produto"
                             "  and e.codigo_marca = itens_pedido.codigo_marca) as preco_custo"),
        p, Repeat::Never);
}

Resultado SessaoPedido::verificaLiberacaoDesconto()
{
    const QString chave = QString::number(m_cab.num_pedido);
    // Goes through the second connection, apart from the edit transaction: a request is visible to
    // the supervisor while the order is still open, and rolling the edit back does not take it
    // away. The oldest request for this order number is the one that counts.
    const auto pedido = m_segunda.exec(
        QStringLiteral("select id_liberacao_master, coalesce(trim(liberado), '') from liberacao_master"
                       " where tipo = 'PEDIDO' and chave = :chave order by id_liberacao_master limit 1"),
        parametros({{QStringLiteral("chave"), chave}}), Repeat::IfSafe);
    if (pedido.rows() > 0) {
        const QString liberado = pedido.text(0, 1);
        // A request nobody has answered yet stays: the supervisor may still answer it.
        if (liberado.isEmpty())
            return Recusa {QString(), QStringLiteral("Desconto não autorizado"), {}};
        // An answered request is removed whatever the answer. A "SIM" therefore serves one saving
        // attempt, and after another answer the next attempt can ask again.
        m_segunda.execSql(QStringLiteral("delete from liberacao_master where id_liberacao_master = :id"),
                          parametros({{QStringLiteral("id"), pedido.text(0, 0).toInt()}}));
        if (liberado != QLatin1String("SIM"))
            return Recusa {QString(), QStringLiteral("Desconto não autorizado"), {}};
        return std::nullopt;
    }
    const QString motivo = QStringLiteral("Desconto ultrapassa o limite do vendedor ou da modalidade");
    // With no request on file, the release is first asked for on the spot. If that service is
    // absent or the release is denied, a written request is left for the supervisor and the order
    // is refused for now; a later attempt finds the answer above.
    if (m_servicos.liberacao && m_servicos.liberacao(QStringLiteral("master"), motivo))
        return std::nullopt;
    const QString vendedor = primeiro(QStringLiteral("select nome from vendedores where codigo = :c"),
                                      {{QStringLiteral("c"), m_cab.codigo_vendedor}})
                                 .toString()
                                 .trimmed();
    const QString msg = QStringLiteral("Vendedor ") + vendedor + QStringLiteral(" solicitando desconto para o cliente ")
        + m_cliente.nome + QStringLiteral(", pedido de ") + m_cab.total_bruto.format(u"#,##0.00")
        + QStringLiteral(" por ") + m_cab.total_liquido.format(u"#,##0.00");
    (void)shell::pedeLiberacao(m_segunda, QStringLiteral("PEDIDO"), chave, msg.left(250));
    return Recusa {kErro, QStringLiteral("Desconto maior que o permitido"), {}};
}

Resultado SessaoPedido::confereValores() const
{
    using shell::TipoValor;
    // The lines are checked in full although the change methods already test what is typed,
    // because lines loaded from the database or copied have not passed through those tests. The
    // first value out of range ends the check. `verificaGravacao` and `fecha` both call this.
    for (const ItemPedido& i : m_itens) {
        if (auto r = foraDoLimite(TipoValor::Quantidade, "Qtd", i.quantidade))
            return r;
        if (auto r = foraDoLimite(TipoValor::PrecoUnitario, "Pr Unitário", i.preco_original))
            return r;
        if (auto r = foraDoLimite(TipoValor::DescontoPercentual, "%Desc", i.desconto))
            return r;
        if (auto r = foraDoLimite(TipoValor::PrecoUnitario, "Pr Liquido", i.preco))
            return r;
        // What the line and the order come to must fit their columns as well.
        if (!i.total.isNegative())
            if (auto r = foraDoLimite(TipoValor::Valor, "Total", i.total))
                return r;
    }
    if (auto r = foraDoLimite(TipoValor::DescontoPercentual, "Desc Pedido (%)", m_cab.perc_desconto))
        return r;
    if (!m_cab.total_liquido.isNegative())
        if (auto r = foraDoLimite(TipoValor::Valor, "Total Liquido", m_cab.total_liquido))
            return r;
    // A negative total would close with negative receivable titles.
    if (m_cab.total_liquido.isNegative())
        return Recusa {QStringLiteral("Alerta"), QStringLiteral("O total do pedido não pode ser negativo."), {}};
    return std::nullopt;
}

// Runs the checks in a fixed order and returns the first refusal, so the user meets one problem at
// a time. Its last part also prepares the order for `fecha`: lines sorted and numbered, sale date,
// origin. That part comes after the refusals, so a refused order keeps its lines as they were
// typed.
Resultado SessaoPedido::verificaGravacao()
{
    if (!m_editando)
        return Recusa {kAlerta, QStringLiteral("Nenhum pedido em edição"), {}};
    // A closing whose commit went unanswered is settled by the closing itself, before the order is written again.
    if (!m_marca.inDoubt())
        if (auto r = garanteEdicao())
            return r;
    // Settings and totals are refreshed before anything is judged by them. `calcula` may also move
    // the payment condition, so the condition is read after it.
    leEmpresa();
    calcula();
    if (auto r = confereValores())
        return r;
    const auto cond = linhas(m_edicao.exec(QStringLiteral("select * from condicaopag where codigo = :c"),
                                           parametros({{QStringLiteral("c"), m_cab.codigo_cond_pag}}), Repeat::IfSafe));
    // A missing condition counts as 0 instalments, which makes the order a cash sale for the
    // checks below.
    const int parcelas = cond.isEmpty() ? 0 : rowDecimal(cond.first(), QStringLiteral("parcelas")).truncToInt64();
    const QString cobranca = cond.isEmpty() ? QString() : cond.first().value(QStringLiteral("cobranca")).trimmed();
    const auto mod = linhas(m_edicao.exec(QStringLiteral("select * from modalidadepag where codigo = :c"),
                                          parametros({{QStringLiteral("c"), m_cab.codigo_modalidade}}), Repeat::IfSafe));
    const QString titulosModalidade = mod.isEmpty() ? QString() : mod.first().value(QStringLiteral("titulos")).trimmed();
    const QString permiteDesc = mod.isEmpty() ? QString() : mod.first().value(QStringLiteral("permite_desc")).trimmed();

    // 2. The price list fixed by the first customer (leaving the customer picker sets it).
    if (m_precoPadraoPedido.isEmpty())
        m_precoPadraoPedido = m_cliente.preco_padrao;
    // The lines were priced from the first customer's list, so a customer of the other list would
    // buy at the wrong prices.
    if (m_cliente.preco_padrao != m_precoPadraoPedido)
        return Recusa {kAlerta,
                       QStringLiteral("Não é possivel alterar cliente para tipos de preço padrão diferentes (atacado ou varejo)"),
                       {}};
    // 3. Carrier.
    if (empresa("exige_transportadora") == QLatin1String("SIM") && m_cab.codigo_transportadora == 0)
        return Recusa {QString(), QString(), kPaginaEntrega};
    // 4. Items, in order; the first failing one stops.
    bool precisaLiberacao = false;
    const Decimal limite = limiteDesconto();
    const QString vende = empresa("vende_sem_estoque");
    for (const ItemPedido& i : std::as_const(m_itens)) {
        // Stock is read again for each line, since it may have moved while the order was typed.
        // The rows are not locked here.
        const auto e = linhas(m_edicao.exec(
            QStringLiteral("select e.estoque, e.estoque_oferta, g.venda_sem_estoque from estoque e"
                           " join produtos p on p.id_produto = e.codigo"
                           " left join nivel_grupo1 g on g.codigo_grupo1 = p.codigo_grupo1"
                           " where e.codigo = :p and e.codigo_marca = :m"),
            parametros({{QStringLiteral("p"), i.id_produto}, {QStringLiteral("m"), i.codigo_marca}}), Repeat::IfSafe));
        // A product without a stock row counts as having none, so the rules below treat any
        // quantity as beyond the stock.
        const Decimal estoque = e.isEmpty() ? Decimal() : rowDecimal(e.first(), QStringLiteral("estoque"));
        const Decimal oferta = e.isEmpty() ? Decimal() : rowDecimal(e.first(), QStringLiteral("estoque_oferta"));
        const QString grupo = e.isEmpty() ? QString() : e.first().value(QStringLiteral("venda_sem_estoque")).trimmed();
        if (i.quantidade > estoque && grupo == QLatin1String("NAO"))
            return Recusa {kAlerta,
                           QStringLiteral("O Grupo do Produto ") + i.codigo_produto
                               + QStringLiteral(" não permite venda sem estoque"),
                           {}};
        if (vende != QLatin1String("SIM") && i.quantidade > estoque
            && (vende == QLatin1String("NAO") || m_cab.tipo_venda == QLatin1String("VENDA")))
            return Recusa {kAlerta,
                           QStringLiteral("Produto ") + i.codigo_produto
                               + QStringLiteral(" sem estoque suficiente para essa venda"),
                           {}};
        // Exceeding the offer stock matters here only for a line with a discount; at full price it
        // passes.
        if (oferta > 0 && i.quantidade > oferta && i.desconto > 0)
            return Recusa {kErro, QStringLiteral("Quantidade do produto com desconto ultrapassa a quantidade permitida!"), {}};
        const Decimal c = descontoPermanente(i, i.quantidade, m_cliente.preco_padrao, empresa("tipo_desconto_produto")).c;
        const Decimal d = m_cab.perc_desconto;
        // What the seller gives beyond the product's standing discount. The percentages are simply
        // added: 8 on the line plus 5 on the order minus a standing 3 gives 10, which needs a
        // release with a limit of 9 and none with a limit of 10. When the modality does not permit
        // discounts, any excess above 0 needs one. The flag is raised once for the whole order, so
        // there is a single release, asked for after the loop.
        const Decimal alem = i.desconto + d - c;
        if (alem > limite || (alem > 0 && permiteDesc == QLatin1String("NAO"))
            || (d > limite && permiteDesc == QLatin1String("NAO")))
            precisaLiberacao = true;
    }
    // 5. Release of the discount.
    if (precisaLiberacao)
        if (auto r = verificaLiberacaoDesconto())
            return r;
    // 6 to 12. Required fields.
    if (m_cab.codigo_vendedor == 0)
        return Recusa {kErro, QStringLiteral("Campo vendedor obrigatório"), kPaginaPedido};
    if (m_cab.codigo_cliente == 0)
        return Recusa {kErro, QStringLiteral("O campo cliente é obrigatório"), kPaginaPedido};
    if (m_itens.isEmpty())
        return Recusa {kErro, QStringLiteral("Você precisa adicionar pelo menos 1 item ao pedido"), kPaginaPedido};
    if (empresa("exige_condicao") == QLatin1String("SIM") && m_cab.codigo_cond_pag == 0)
        return Recusa {kErro, QStringLiteral("Você precisa selecionar a condição de pagamento"), kPaginaPedido};
    if (empresa("exige_modalidade_pgto") == QLatin1String("SIM") && m_cab.codigo_modalidade == 0)
        return Recusa {kErro, QStringLiteral("Campo modalidade de pagamento obrigatório"), kPaginaPedido};
    if (m_cab.tipo_venda.trimmed().isEmpty())
        return Recusa {kErro, QStringLiteral("Você precisa selecionar o \"Tipo de Pedido\""), kPaginaPedido};
    // The condition and the modality have to agree: instalments need a modality that takes titles,
    // and a modality marked "SIM" needs at least one instalment. A modality with neither mark fits
    // both.
    if (parcelas > 0 && titulosModalidade == QLatin1String("NAO"))
        return Recusa {kAlerta, QStringLiteral("Essa venda exige uma modalidade a prazo"), {}};
    if (parcelas < 1 && titulosModalidade == QLatin1String("SIM"))
        return Recusa {kAlerta, QStringLiteral("Essa venda exige uma modalidade que que tenha um numero de parcelas maior que 1"),
                       {}};
    // 13. A quote skips the credit checks; a cash sale the billing data and the titles.
    const bool orcamento = m_cab.tipo_venda == QStringLiteral("ORÇAMENTO");
    if (!orcamento) {
        const auto cred = linhas(m_edicao.exec(QStringLiteral("select * from clientes_valor_credito where id_cliente = :c"),
                                               parametros({{QStringLiteral("c"), m_cab.codigo_cliente}}), Repeat::IfSafe));
        // A customer without a credit row gives empty texts, so in a sale with instalments the
        // billing checks right below refuse it.
        auto credito = [&cred](const char* c) {
            return cred.isEmpty() ? QString() : cred.first().value(QString::fromLatin1(c)).trimmed();
        };
        if (parcelas != 0) {
            // 14. Billing data.
            if (intOfText(credito("localizacao")) == 0)
                return Recusa {kAlerta, QStringLiteral("Este cliente precisa ter uma localização de título"), {}};
            if (intOfText(credito("id_operacao_cobranca")) == 0)
                return Recusa {kAlerta, QStringLiteral("Este cliente precisa ter uma operação de cobrança padrão"), {}};
            // 15. Stale register.
            if (const int prazo = intOfText(credito("prazo_inatividade")); prazo != 0) {
                // Refuses when the last served sale with instalments and the last credit review
                // are both older than the period. With 90 days, a sale 120 days ago and a review
                // 30 days ago pass; without any review the 1899 date makes it stale. A customer
                // who has had no such sale gives no row and passes. A period of 0 turns the check
                // off.
                const QVariant defasado = primeiro(
                    QStringLiteral(
                        "select 1 from (select p.data_pedido from pedidos p join condicaopag c on c.codigo = p.codigo_cond_pag"
                        " where p.codigo_cliente = :c and p.tipo_venda = 'VENDA' and p.situacao = 'ATENDIDO'"
                        " and c.parcelas > 0 order by p.data_pedido desc limit 1) u"
                        " where current_date - u.data_pedido > :prazo"
                        " and current_date - coalesce((select max(h.data) from clientes_historico_credito h"
                        " where h.id_cliente = :c), date '1899-12-30') > :prazo"),
                    {{QStringLiteral("c"), m_cab.codigo_cliente}, {QStringLiteral("prazo"), prazo}});
                if (defasado.isValid())
                    return Recusa {kErro, QStringLiteral("Cliente com cadastro defasado"), kPaginaPedido};
            }
            // 16. Overdue titles.
            const QString barra = empresa("titulo_barra_venda");
            if (barra == QLatin1String("SIM") || barra == QLatin1String("COM SENHA")) {
                // The customer's own days and the company's tolerance add up: 5 and 3 give 8, so a
                // title due 8 days ago is still accepted and one due 9 days ago counts. The days
                // of the title's location must have run out too: with 15 there, the one due 9 days
                // ago does not count yet.
                const int dias = intOfText(credito("num_max_dias")) + intOfText(empresa("dias_tolerancia_liquidacao_titulo"));
                const QVariant vencido = primeiro(
                    QStringLiteral("select 1 from contas_receber r join localizatitulo l on l.codigo = r.localizacao"
                                   " where r.id_cliente = :c and r.data_pagamento is null"
                                   " and r.data_vencimento < current_date - :dias"
                                   " and coalesce(r.status, '') <> 'EXCLUIDO'"
                                   " and r.data_vencimento + coalesce(l.dias, 0) <= current_date limit 1"),
                    {{QStringLiteral("c"), m_cab.codigo_cliente}, {QStringLiteral("dias"), dias}});
                if (vencido.isValid()) {
                    const QString texto = QStringLiteral("Cliente com títulos vencidos, venda não permitida");
                    // "SIM" refuses outright, while "COM SENHA" lets a supervisor release the
                    // sale. Without a release service the second works like the first.
                    if (barra == QLatin1String("SIM") || !m_servicos.liberacao
                        || !m_servicos.liberacao(QStringLiteral("master"), texto))
                        return Recusa {kErro, texto, kPaginaPedido};
                }
            }
        }
        // 17. Credit limit.
        const QString limiteBarra = empresa("limite_barra_venda");
        // Outside the instalment test above, so it also covers cash sales; a condition whose
        // cobranca is "NAO" is exempt.
        if ((limiteBarra == QLatin1String("SIM") || limiteBarra == QLatin1String("COM SENHA"))
            && cobranca != QLatin1String("NAO")) {
            const Decimal aberto = decimalOfText(primeiro(QStringLiteral("select sum(r.valor) from contas_receber r"
                                                               " join tipostitulo t on t.codigo = r.codigo_tipo_titulo"
                                                               " where r.id_cliente = :c and r.data_pagamento is null"
                                                               " and coalesce(r.status, '') <> 'EXCLUIDO'"
                                                               " and t.soma_credito = 'SIM'"),
                                                {{QStringLiteral("c"), m_cab.codigo_cliente}})
                                           .toString());
            const Decimal creditos = decimalOfText(primeiro(QStringLiteral("select sum(valor) from clientes_credito_compra"
                                                                 " where id_cliente = :c and data_utilizacao is null"),
                                                  {{QStringLiteral("c"), m_cab.codigo_cliente}})
                                             .toString());
            // Open titles that count towards credit are added to this order, and unused purchase
            // credits are taken off. With a limit of 1000, an order of 600, 500 open and 100 in
            // credits come to exactly 1000 and pass; with 99 in credits the order is refused.
            if (decimalOfText(credito("limite")) < m_cab.total_liquido + aberto - creditos) {
                const QString motivo = QStringLiteral("Valor do pedido ultrapassou limite de crédito, venda não permitida");
                if (limiteBarra == QLatin1String("SIM") || !m_servicos.liberacao
                    || !m_servicos.liberacao(QStringLiteral("master"), motivo))
                    return Recusa {kErro, QStringLiteral("Valor do pedido ultrapassou limite de crédito"), {}};
            }
        }
    }
    // 18. Freight and delivery.
    if (empresa("indica_frete") == QLatin1String("SIM") && !m_cab.freteEscolhido)
        return Recusa {kErro, QStringLiteral("Você precisa selecionar o frete"), kPaginaPedido};
    // A freight above zero needs somewhere to deliver; a chosen freight of 0 does not.
    if (m_cab.codigo_entrega == 0 && m_cab.freteEscolhido && !m_cab.valor_frete.isZero())
        return Recusa {kErro, QStringLiteral("Você precisa escolher o endereço de entrega"), kPaginaEntrega};
    if (m_cab.data_entrega.isValid() && m_cab.data_pedido > m_cab.data_entrega)
        return Recusa {kErro, QStringLiteral("Data entrega menor que a data do pedido"), kPaginaEntrega};
    // 19. Preparation: items in the print order, numbered 1 to n.
    const QString ordem = empresa("ordem_preferencial_impressao");
    if (ordem == QLatin1String("COD INTERNO"))
        std::stable_sort(m_itens.begin(), m_itens.end(),
                         [](const ItemPedido& a, const ItemPedido& b) { return a.codigo_produto < b.codigo_produto; });
    else if (ordem == QLatin1String("DESCRICAO"))
        std::stable_sort(m_itens.begin(), m_itens.end(),
                         [](const ItemPedido& a, const ItemPedido& b) { return a.descricao < b.descricao; });
    else if (ordem == QLatin1String("MARCA"))
        std::stable_sort(m_itens.begin(), m_itens.end(),
                         [](const ItemPedido& a, const ItemPedido& b) { return a.marca < b.marca; });
    for (int n = 0; n < m_itens.size(); ++n) {
        m_itens[n].item_pedido = n + 1;
        m_itens[n].inf_adicionais = m_itens[n].inf_adicionais.toUpper();
    }
    // A quote that becomes a sale takes the server's current date and time, because the
    // instalments in `fecha` are counted from data_pedido. This comes after the delivery date
    // test, so the delivery date may now lie behind; `fecha` moves it forward.
    if (m_cab.tipo_venda_gravado == QStringLiteral("ORÇAMENTO") && m_cab.tipo_venda == QLatin1String("VENDA")) {
        m_cab.data_pedido = primeiro(QStringLiteral("select current_date"), {}).toDate();
        m_cab.hora_pedido = QTime::fromString(primeiro(QStringLiteral("select localtime(0)"), {}).toString(), Qt::ISODate);
    }
    // An origin already on the order stays. Otherwise it is the seller's, and "BALCÃO" when the
    // seller has none.
    if (m_cab.origem.trimmed().isEmpty()) {
        const QString doVendedor = primeiro(QStringLiteral("select origem from vendedores where codigo = :c"),
                                            {{QStringLiteral("c"), m_cab.codigo_vendedor}})
                                       .toString()
                                       .trimmed();
        m_cab.origem = doVendedor.isEmpty() ? QStringLiteral("BALCÃO") : doVendedor;
    }
    return std::nullopt;
}

// Saves and closes the order in one commit: header and lines, then the titles, the customer's last
// order, the mark and the stock. The commercial checks are not repeated here, so the caller runs
// `verificaGravacao` first. After success the edit is over and the stored order is loaded; after a
// failure the typed order is back in memory, and its edit goes on unless the transaction was lost.
Resultado SessaoPedido::fecha()
{
    if (!m_editando)
        return Recusa {kAlerta, QStringLiteral("Nenhum pedido em edição"), {}};
    calcula();
    if (auto r = confereValores())
        return r;
    // Taken after `calcula`, so the copies hold up-to-date totals. They are the starting point of
    // each attempt and what the error paths put back.
    const CabecalhoPedido antes = m_cab;
    const QList<ItemPedido> itensAntes = m_itens;
    // Carries a refusal out of the lambda, which has no return value of its own to give it.
    std::optional<Recusa> recusaRetomada;
    // The closing runs under a savepoint of the edit transaction: an error undoes all of it and
    // leaves the order in editing, still locked, so that it can be saved again. A deadlock with
    // another station runs it again from the order as it was typed.
    try {
        (void)platform::db::saveOnce(m_edicao, m_marca, [&] {
            // Checked on every attempt, since the loss of the connection may be what caused the
            // repetition. On a refusal the lambda ends without writing or committing.
            recusaRetomada = garanteEdicao();
            if (recusaRetomada)
                return;
            shell::gravaNaTransacaoAberta(m_edicao, [&] {
                // An earlier attempt may have changed the situation, the dates or the condition,
                // so each one starts from the order as typed.
                m_cab = antes;
                m_itens = itensAntes;
                const QString tipo = m_cab.tipo_venda;
                const bool movimenta = tipoComEstoque(tipo);
                if (movimenta) {
                    // A type without a stock movement is saved with the situation it had, so it
                    // can be opened for editing again.
                    m_cab.situacao = QStringLiteral("ATENDIDO");
                    // `verificaGravacao` may have moved the order date to today, past the delivery
                    // date typed. The delivery then becomes today as well.
                    if (m_cab.data_entrega.isValid() && m_cab.data_pedido > m_cab.data_entrega)
                        m_cab.data_entrega = primeiro(QStringLiteral("select current_date"), {}).toDate();
                }
                calcula();
                // The stock is posted from the rows as the database stored them, with their
                // quantities and prices as the columns hold them and the cost read in the same
                // statement.
                QList<ItemPedido> gravados;
                for (const Linha& r : linhas(gravaPedido()))
                    gravados << itemDe(r);
                // PostgreSQL does not promise an order for returned rows, so the lines are sorted
                // by number before they are posted.
                std::stable_sort(gravados.begin(), gravados.end(),
                                 [](const ItemPedido& a, const ItemPedido& b) { return a.item_pedido < b.item_pedido; });
                // The stock last: its rows stay locked only until the commit.
                const auto postaEstoque = [&] {
                    // Valid because this lambda is called only when `movimenta` is true, which
                    // means that the type has a movement code.
                    const QString codigo = *codigoMovimento(tipo);
                    // The freight value is the amount of the freight row the order points to.
                    const Decimal frete = m_cab.valor_frete;
                    // The movements are gathered first and handed over in one call, which keeps
                    // the time spent holding the stock rows short.
                    QList<registers::produtos::MovimentoEstoque> saidas;
                    for (const ItemPedido& i : std::as_const(gravados)) {
                        const Decimal p = valorMovimento(i, tipo, m_cab.perc_desconto);
                        registers::produtos::MovimentoEstoque m;
                        m.idProduto = i.id_produto;
                        m.codigoMarca = i.codigo_marca;
                        m.codigoMovimento = codigo;
                        m.codigoCliente = m_cab.codigo_cliente;
                        m.preco = p;
                        m.frete = freteItem(i.qtdLiquida(), p, m_cab.total_liquido, m_cab.valor_frete, frete);
                        m.desconto = i.desconto;
                        // "PE" with the order number identifies these movements. `recupera_pedido`
                        // searches by the same pair to log them and put the stock back, so a
                        // change here has to be made there too.
                        m.tipoDcto = QStringLiteral("PE");
                        m.numDocumento = QString::number(m_cab.num_pedido);
                        m.qtde = i.quantidade;
                        m.idUsuario = m_usuario.idusuario;
                        saidas << m;
                    }
                    (void)registers::produtos::movimenta_estoque(m_edicao, saidas);
                };
                // Receivable titles are created for a "VENDA" alone; the other types that move
                // stock leave none.
                if (tipo == QLatin1String("VENDA")) {
                    const auto cond = linhas(m_edicao.exec(QStringLiteral("select * from condicaopag where codigo = :c"),
                                                           parametros({{QStringLiteral("c"), m_cab.codigo_cond_pag}}),
                                                           Repeat::IfSafe));
                    if (!cond.isEmpty()) {
                        const Linha& c = cond.first();
                        const int parcelas = rowDecimal(c, QStringLiteral("parcelas")).truncToInt64();
                        const QString cobranca = c.value(QStringLiteral("cobranca")).trimmed();
                        // A condition creates titles when it has at least one instalment and its
                        // cobranca is one of these three. With other values the sale closes
                        // without titles.
                        if (parcelas >= 1
                            && (cobranca == QLatin1String("SIM") || cobranca == QLatin1String("BOLETO")
                                || cobranca == QLatin1String("BOLETO_TELA"))) {
                            const auto cred = linhas(
                                m_edicao.exec(QStringLiteral("select localizacao, id_operacao_cobranca from clientes_valor_credito"
                                                             " where id_cliente = :c"),
                                              parametros({{QStringLiteral("c"), m_cab.codigo_cliente}}), Repeat::IfSafe));
                            const int local = cred.isEmpty() ? 0 : rowInt(cred.first(), QStringLiteral("localizacao"));
                            const int operacao = cred.isEmpty() ? 0 : rowInt(cred.first(), QStringLiteral("id_operacao_cobranca"));
                            // The net total is split by the condition's first percentage and its
                            // day intervals, counted from the order date. The same rows give the
                            // number and due date of each title below.
                            const auto lista = parcelasPedido(
                                m_cab.num_pedido, m_cab.total_liquido, parcelas, rowDecimal(c, QStringLiteral("percprimparc")),
                                rowDecimal(c, QStringLiteral("diasprimparc")).truncToInt64(),
                                rowDecimal(c, QStringLiteral("diasdemaisparc")).truncToInt64(), m_cab.data_pedido);
                            // Collected and written in one call, in instalment order, on the edit
                            // connection, so they disappear with the closing if it fails.
                            QList<TituloReceber> titulos;
                            for (const Parcela& p : lista) {
                                TituloReceber t;
                                t.titulo = p.titulo;
                                t.idCliente = m_cab.codigo_cliente;
                                t.numPedido = m_cab.num_pedido;
                                t.tipoTitulo = intOfText(empresa("tipo_titulo_default"));
                                t.operacaoCobranca = operacao;
                                t.localizacao = local;
                                t.valor = p.valor;
                                t.vencimento = p.vencimento;
                                titulos << t;
                            }
                            (void)m_servicos.titulos->geraTitulosReceber(m_edicao, titulos);
                        }
                    }
                }
                if (tipo == QLatin1String("VENDA"))
                    registers::clientes::gravaUltimoPedido(m_edicao, m_cab.codigo_cliente, m_cab.data_pedido);
                // Written in the same transaction as the order, so it exists only if the commit
                // took effect. When the commit goes unanswered, `saveOnce` can look for it and
                // avoid saving the order twice.
                m_marca.write(m_edicao, QString::number(m_cab.num_pedido));
                // Posted after every other write of the closing, for the reason given at the
                // lambda.
                if (movimenta)
                    postaEstoque();
            });
            // Outside the savepoint but inside `saveOnce`, which has to see a commit that fails in
            // order to settle it.
            m_edicao.commit();
        });
    } catch (const ConnectionLostError& e) {
        // The server went away (a restart, the network): the order stays in editing as typed, and the next
        // "Gravar" opens its transaction again and saves it, or finds the save that went through.
        if (m_edicao.inTransaction())
            m_edicao.rollback();
        m_cab = antes;
        m_itens = itensAntes;
        const QString digitado = QStringLiteral("O pedido digitado continua na tela; pressione Gravar novamente quando a"
                                                " conexão voltar.");
        // Here nobody can tell yet whether the commit took effect, so this message does not claim
        // that the order was not saved, as the one below does.
        if (dynamic_cast<const platform::db::SaveUnsettledError*>(&e))
            return Recusa {kAlerta, mensagemDe(e) + QStringLiteral("\r") + digitado, {}};
        return Recusa {kAlerta, QStringLiteral("O pedido não foi gravado: ") + mensagemDe(e) + QStringLiteral("\r") + digitado, {}};
    } catch (const std::exception& e) {
        const QString texto = mensagemDe(e);
        // The savepoint is rolled back; an edit transaction lost with the connection ends the editing.
        if (!m_edicao.inTransaction() || m_edicao.transactionUndone()) {
            if (m_edicao.inTransaction())
                m_edicao.rollback();
            encerraEdicao();
        }
        // Puts back the typed order, since the attempt may have left "ATENDIDO" and new dates in
        // memory.
        m_cab = antes;
        m_itens = itensAntes;
        return Recusa {kAlerta, QStringLiteral("Erro ao gravar o pedido, execute esta operação novamente \r") + texto, {}};
    }
    // `garanteEdicao` has already ended the edit and reloaded the stored order, so there is
    // nothing more to conclude.
    if (recusaRetomada)
        return recusaRetomada;
    // Runs after the commit: ends the edit and reads the order back as stored, including the type
    // that the next edit will compare against.
    concluiGravacao();
    return std::nullopt;
}

} // namespace kiv::sales
