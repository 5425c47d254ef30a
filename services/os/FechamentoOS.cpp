/*
 * Loads the closing screen of a service order and carries out the closing. fechaOS reads and
 * refuses first, puts its questions to the user through the callbacks in ServicosFechamento, and
 * starts writing only when all are answered, so no lock is held while someone thinks. The row
 * version links the steps: carregaFechamento reads it, and fechaOS compares it at the start and
 * again under the lock. The sale is made by the sales area within the same transaction as the
 * order's update; the audit row follows on another connection.
 */
#include "services/os/FechamentoOS.h"

#include "platform/db/Connection.h"
#include "platform/db/RowValues.h"
#include "sales/PedidosOficina.h"
#include "shell/Gravacao.h"
#include "shell/Valores.h"

#include <QTime>

namespace kiv::services::os {

using platform::db::Connection;
using platform::db::Params;
using platform::db::TextRow;
using platform::db::textRows;
using platform::db::decimalOfText;
using platform::db::intOfText;
using platform::db::rowDecimal;
using platform::db::rowInt;
using platform::db::rowText;

namespace {

const QString kErro = QStringLiteral("Erro");
const QString kAlerta = QStringLiteral("Alerta");
const QString kLimite = QStringLiteral("Valor do pedido ultrapassou limite de crédito");
const QString kVencidos = QStringLiteral("Cliente com títulos vencidos, venda não permitida");
// Written to the order's id_os_status on closing.
constexpr int kStatusEntregue = 25;

// Names go in without the colon that marks them in the statement.
Params parametros(const QList<std::pair<QString, QVariant>>& lista)
{
    Params p;
    for (const auto& [nome, valor] : lista)
        p.add(nome).setValue(valor);
    return p;
}

// No match gives an empty row, so callers that need the record must test isEmpty.
TextRow primeira(Connection& c, const QString& sql, const QList<std::pair<QString, QVariant>>& p = {})
{
    const auto l = textRows(c, sql, parametros(p));
    return l.isEmpty() ? TextRow() : l.first();
}

// Keeps the date part of a timestamp: "2024-03-05 14:20:00" gives 5 March 2024. Text that is no
// date gives an invalid QDate, which callers test where it matters.
QDate dataBanco(const QString& texto) { return QDate::fromString(texto.left(10), Qt::ISODate); }

// Open titles that count against the limit, less the customer's unused credits.
Decimal emAberto(Connection& c, int idCliente)
{
    // A title counts while it is unpaid, not EXCLUIDO and of a type whose soma_credito is SIM.
    const Decimal t = decimalOfText(c.selectValue(QStringLiteral("select sum(valor) as total from contas_receber AS cr, tipostitulo as t"
                                                       " where id_cliente= :id_cliente and data_pagamento is null"
                                                       " and cr.codigo_tipo_titulo=t.codigo and t.soma_credito='SIM'"
                                                       " and cr.status<>'EXCLUIDO'"),
                                        parametros({{QStringLiteral("id_cliente"), idCliente}}))
                              .toString());
    const Decimal credito = decimalOfText(c.selectValue(QStringLiteral("select sum(valor) as total from clientes_credito_compra AS c"
                                                             " where id_cliente= :id_cliente and data_utilizacao is null"),
                                              parametros({{QStringLiteral("id_cliente"), idCliente}}))
                                    .toString());
    // May be negative: titles of 300 and credits of 500 give -200, which leaves the customer 200
    // above the limit.
    return t - credito;
}

ResultadoFechamento recusa(const QString& titulo, const QString& texto)
{
    ResultadoFechamento r;
    r.desfecho = ResultadoFechamento::Desfecho::Recusada;
    r.mensagem = Mensagem {titulo, texto};
    return r;
}

// A refusal found under the lock: nothing written, the transaction rolled back.
class Recusa : public std::exception {
public:
    explicit Recusa(Mensagem m) : mensagem(std::move(m)) {}
    const char* what() const noexcept override { return "recusa"; }
    // Title and text for the user; fechaOS turns them into the result when it catches the
    // exception.
    Mensagem mensagem;
};

} // namespace

// Eleven characters are cut as a CPF, "12345678901" giving "123.456.789-01". Other non-empty text
// is cut at the CNPJ's places, "12345678901234" giving "12.345.678/9012-34".
QString formataCpfCnpj(const QString& documento)
{
    const QString d = documento.trimmed();
    if (d.size() == 11)
        return d.mid(0, 3) + QLatin1Char('.') + d.mid(3, 3) + QLatin1Char('.') + d.mid(6, 3) + QLatin1Char('-') + d.mid(9, 2);
    if (d.isEmpty())
        return d;
    return d.mid(0, 2) + QLatin1Char('.') + d.mid(2, 3) + QLatin1Char('.') + d.mid(5, 3) + QLatin1Char('/') + d.mid(8, 4)
        + QLatin1Char('-') + d.mid(12, 2);
}

// Gives nothing when the order does not exist. It only reads, without a lock, so the values may be
// out of date by the time the user confirms.
std::optional<TelaFechamento> carregaFechamento(Connection& conn, int idOs)
{
    const auto os = primeira(conn, QStringLiteral("select o.*, ") + shell::versaoRegistro(QStringLiteral("o"))
                                       + QStringLiteral(" from os o where o.id_os = :id"),
                             {{QStringLiteral("id"), idOs}});
    if (os.isEmpty())
        return std::nullopt;
    TelaFechamento t;
    t.idOs = idOs;
    // fechaOS compares this same column with the version in its request to notice a change made
    // meanwhile.
    t.versao = os.value(shell::kColunaVersao);
    t.idCliente = rowInt(os, "id_cliente");
    t.liquido = rowDecimal(os, "liquido");
    t.liquidoGeral = rowDecimal(os, "liquido_geral");
    t.dataOs = dataBanco(rowText(os, "data_os"));
    t.previsaoEntrega = dataBanco(rowText(os, "previsao_entrega"));
    t.idCondicao = rowInt(os, "id_condicao_pagto");
    t.idModalidade = rowInt(os, "id_modalidadepag");
    t.situacao = rowText(os, "situacao");
    const auto cli = primeira(conn, QStringLiteral("select nome, cpf, cgc from clientes where id_cliente= :id_cliente"),
                              {{QStringLiteral("id_cliente"), t.idCliente}});
    t.cliente = rowText(cli, "nome");
    // The CPF wins when both documents are filled in.
    t.documento = formataCpfCnpj(!rowText(cli, "cpf").isEmpty() ? rowText(cli, "cpf") : rowText(cli, "cgc"));
    // The parts value as the order screen shows it: the parts order's total, without the services
    // of a closed order.
    const int pecas = rowInt(os, "num_pedido_pecas");
    const auto ped = primeira(conn, QStringLiteral("select total_liquido from pedidos where num_pedido=:pedido"),
                              {{QStringLiteral("pedido"), pecas}});
    if (pecas <= 0 || ped.isEmpty()) {
        t.pecas = QStringLiteral("0,00");
    } else {
        // Closing adds the services to the parts order as an item. A closed order with a total of
        // 500 and services of 200 therefore shows "300,00".
        Decimal v = rowDecimal(ped, "total_liquido");
        if (t.situacao == QLatin1String("FECHADA"))
            v -= t.liquido;
        t.pecas = v.toFixed(2, QLatin1Char(','));
    }
    // The customer's other open orders; this one is left out.
    for (const auto& l : textRows(conn, QStringLiteral("select id_os, data_os from os where id_cliente=:cliente and situacao=:sit"
                                                       " and id_os<>:os order by id_os"),
                                  parametros({{QStringLiteral("cliente"), t.idCliente},
                                              {QStringLiteral("sit"), QStringLiteral("ABERTA")},
                                              {QStringLiteral("os"), idOs}})))
        t.abertasDoCliente.append({rowInt(l, "id_os"), dataBanco(rowText(l, "data_os"))});
    return t;
}

QList<Opcao> condicoesAtivas(Connection& conn)
{
    QList<Opcao> r;
    for (const auto& l : textRows(conn, QStringLiteral("select codigo, descricao from condicaopag where ativo= :ativo order by descricao"),
                                  parametros({{QStringLiteral("ativo"), QStringLiteral("SIM")}})))
        r.append({rowInt(l, "codigo"), rowText(l, "descricao")});
    return r;
}

QList<Opcao> modalidadesAtivas(Connection& conn)
{
    QList<Opcao> r;
    for (const auto& l : textRows(conn, QStringLiteral("select codigo, descricao from modalidadepag where ativo=:ativo order by descricao"),
                                  parametros({{QStringLiteral("ativo"), QStringLiteral("SIM")}})))
        r.append({rowInt(l, "codigo"), rowText(l, "descricao")});
    return r;
}

// The closing bills the services as one item of this product, so it must be both configured and
// present in produtos. Gives the message for whichever is lacking.
std::optional<Mensagem> confereProdutoServico(Connection& conn)
{
    const int produto = intOfText(conn.selectValue(QStringLiteral("select id_produto_os from empresa limit 1")).toString());
    if (produto == 0)
        return Mensagem {kErro, QStringLiteral("É necessário definir o produto \"SERVIÇO\" no configurador do sistema (\"Parâmetros\" > \"Gerais\", \"Parâmetros\" > \"OS\" > \"Produto default\")")};
    if (textRows(conn, QStringLiteral("select id_produto from produtos where id_produto= :id_produto"),
                 parametros({{QStringLiteral("id_produto"), produto}}))
            .isEmpty())
        return Mensagem {kErro, QStringLiteral("O produto \"SERVIÇO\" no configurador não existe no cadastro de produto")};
    return std::nullopt;
}

// The sales area owns the split, so both areas divide a total alike.
QList<Decimal> valoresParcelas(const Decimal& total, int parcelas)
{
    return sales::oficina::valoresParcelas(total, parcelas);
}

// The order of the checks is part of the behaviour, since the first refusal ends the closing. Up
// to the transaction nothing is written, so each early return leaves the order as it was. The
// result says whether it was closed, refused, given up or must be reloaded.
ResultadoFechamento fechaOS(Connection& conn, Connection& logs, const PedidoFechamento& pedido, const ServicosFechamento& s)
{
    const QDateTime agora = s.agora ? s.agora() : QDateTime::currentDateTime();
    const auto os = primeira(conn, QStringLiteral("select o.*, ") + shell::versaoRegistro(QStringLiteral("o"))
                                       + QStringLiteral(" from os o where o.id_os = :id"),
                             {{QStringLiteral("id"), pedido.idOs}});
    // A vanished order and a changed one are treated alike: the screen has to reload. An empty
    // version in the request skips the comparison, here only for the version and not for
    // existence.
    if (os.isEmpty() || (!pedido.versao.isEmpty() && os.value(shell::kColunaVersao) != pedido.versao)) {
        ResultadoFechamento r;
        r.desfecho = ResultadoFechamento::Desfecho::Recarregar;
        r.mensagem = Mensagem {kAlerta, shell::kRegistroAlterado};
        return r;
    }

    if (rowText(os, "situacao") == QLatin1String("FECHADA"))
        return recusa(kErro, QStringLiteral("Essa OS já está fechada"));

    // 1. The closing date, against the workstation's clock.
    const QDate data = QDate::fromString(pedido.dataFechamento.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // Impossible dates such as "31/02/2024" fail here as well as other formats.
    if (!data.isValid())
        return recusa(kErro, QStringLiteral("'%1' não é uma data válida").arg(pedido.dataFechamento.trimmed()));
    // Midnight is the earliest moment of the day, so today's date passes at any hour.
    const QDateTime meiaNoite(data, QTime(0, 0));
    if (meiaNoite > agora)
        return recusa(kErro, QStringLiteral("Data de fechamento superior a data atual"));
    const QDate dataOs = dataBanco(rowText(os, "data_os"));
    if (dataOs.isValid() && dataOs > data)
        return recusa(kErro, QStringLiteral("Data de fechamento anterior a data de abertura"));
    // Measured in hours back from now: at 15:00 on the 10th the limit is 15:00 on the 5th.
    // Midnight of the 5th lies before it, so the 6th is the earliest date accepted.
    if (meiaNoite < agora.addSecs(-120 * 3600))
        return recusa(kErro, QStringLiteral("Data de fechamento não pode ser mais de 5 dias atras"));

    // 2. The condition against the modality.
    const auto cond = primeira(conn, QStringLiteral("select * from condicaopag where codigo = :c"),
                               {{QStringLiteral("c"), pedido.idCondicao}});
    const auto modal = primeira(conn, QStringLiteral("select * from modalidadepag where codigo = :c"),
                                {{QStringLiteral("c"), pedido.idModalidade}});
    const Decimal parcelasReal = rowDecimal(cond, "parcelas");
    const int parcelas = parcelasReal.truncToInt64();
    const QString titulos = rowText(modal, "titulos");
    // Three instalments with a modality whose titulos is NAO are refused here, and none with SIM
    // just below. Any other value of titulos passes both tests.
    if (parcelas > 0 && titulos == QLatin1String("NAO"))
        return recusa(kAlerta, QStringLiteral("Essa OS exige uma modalidade a prazo"));
    if (parcelas < 1 && titulos == QLatin1String("SIM"))
        return recusa(kAlerta, QStringLiteral("Essa OS exige uma modalidade que tenha um número de parcelas maior que 1"));

    // The amounts the order carries into the sale: an order whose stored values are out of bounds
    // is not turned into titles and stock.
    const Decimal liquido = rowDecimal(os, "liquido");
    const Decimal liquidoGeral = rowDecimal(os, "liquido_geral");
    for (const auto& [nome, valor] : {std::pair {QStringLiteral("Total Serviços"), liquido},
                                      std::pair {QStringLiteral("Total OS"), liquidoGeral}})
        if (const auto m = shell::checaValor(shell::TipoValor::Valor, nome, valor))
            return recusa(kErro, *m);
    // The services become one item's price.
    if (const auto m = shell::checaValor(shell::TipoValor::PrecoUnitario, QStringLiteral("Total Serviços"), liquido, std::nullopt,
                                         shell::precisaoColuna(conn, QStringLiteral("itens_pedido"), QStringLiteral("preco"))))
        return recusa(kErro, *m);

    // The parts order the cash desk has received is not billed again by the closing.
    if (sales::oficina::passouPeloCaixa(conn, rowInt(os, "num_pedido_pecas")))
        return recusa(kErro, QStringLiteral("Pedido vinculado a OS já passou pelo caixa, não pode ser alterado"));

    // 3. The question.
    if (!s.confirma || !s.confirma(kAlerta, QStringLiteral("Deseja realmente fechar essa OS?"))) {
        ResultadoFechamento r;
        r.desfecho = ResultadoFechamento::Desfecho::Desistiu;
        return r;
    }

    const int idCliente = rowInt(os, "id_cliente");
    const auto empresa = primeira(conn, QStringLiteral("select * from empresa limit 1"));
    const QString barraLimite = rowText(empresa, "limite_barra_venda");
    const QString barraTitulo = rowText(empresa, "titulo_barra_venda");
    const QString cobranca = rowText(cond, "cobranca");
    // A missing callback counts as a refusal, so nothing is released by default.
    const auto libera = [&s](const QString& motivo) {
        return s.liberacao && s.liberacao(QStringLiteral("B0100"), QStringLiteral("master"), motivo);
    };
    // The credit checks and due dates use the database's day, while the closing date was held
    // against the workstation's clock.
    const QDate hoje = conn.selectValue(QStringLiteral("select current_date")).toDate();

    // 4. The customer's credit, for a sale on instalments.
    if (parcelasReal > Decimal()) {
        const auto credito = primeira(conn, QStringLiteral("select * from clientes_valor_credito where id_cliente= :id_cliente"),
                                      {{QStringLiteral("id_cliente"), idCliente}});
        const Decimal limite = rowDecimal(credito, "limite");
        // An exposure equal to the limit passes. Above it, limite_barra_venda decides: "SIM"
        // refuses, "COM SENHA" asks for a release, and other values let the sale through. With a
        // limit of 1000, 1000.00 passes and 1000.01 does not.
        const auto excedeLimite = [&](const Decimal& exposicao) -> std::optional<ResultadoFechamento> {
            if (exposicao <= limite)
                return std::nullopt;
            if (barraLimite == QLatin1String("COM SENHA")) {
                if (!libera(QStringLiteral("Valor do pedido ultrapassou limite de crédito, venda não permitida")))
                    return recusa(kErro, kLimite);
            } else if (barraLimite == QLatin1String("SIM")) {
                return recusa(kErro, kLimite);
            }
            return std::nullopt;
        };
        // Adds this sale to what is already open: the parts order's total plus the services. A
        // condition whose cobranca is NAO skips the limit.
        if (cobranca != QLatin1String("NAO")) {
            const auto ped = primeira(conn, QStringLiteral("select total_liquido from pedidos where num_pedido=:pedido"),
                                      {{QStringLiteral("pedido"), rowInt(os, "num_pedido_pecas")}});
            if (auto r = excedeLimite(emAberto(conn, idCliente) + rowDecimal(ped, "total_liquido") + liquido))
                return *r;
        }
        // The customer's days and the company's tolerance move the cut-off back: 5 and 3 on the
        // 20th give the 12th, so only titles due by the 11th are looked at. The location's own
        // `dias` must have run out too: due on the 11th with 10 days, a title counts from the
        // 21st.
        const int dias = rowInt(credito, "num_max_dias") + rowInt(empresa, "dias_tolerancia_liquidacao_titulo");
        const QDate corte = hoje.addDays(-dias);
        if (barraTitulo == QLatin1String("SIM") || barraTitulo == QLatin1String("COM SENHA")) {
            const bool vencido = !textRows(conn,
                                           QStringLiteral("SELECT 1 FROM contas_receber cr"
                                                          " INNER JOIN localizatitulo l ON cr.localizacao = l.codigo"
                                                          " WHERE cr.id_cliente = :id_cliente AND cr.data_pagamento IS NULL"
                                                          " AND cr.data_vencimento < :data AND cr.status <> :status"
                                                          " AND (cr.data_vencimento + dias) <= :pega_data"),
                                           parametros({{QStringLiteral("id_cliente"), idCliente},
                                                       {QStringLiteral("data"), corte.toString(Qt::ISODate)},
                                                       {QStringLiteral("status"), QStringLiteral("EXCLUIDO")},
                                                       {QStringLiteral("pega_data"), hoje.toString(Qt::ISODate)}}))
                                       .isEmpty();
            if (vencido) {
                // Here the user is told first and then asked for the release; "SIM" refuses
                // outright.
                if (barraTitulo == QLatin1String("COM SENHA")) {
                    if (s.alerta)
                        s.alerta(kErro, QStringLiteral("Cliente com títulos vencidos"));
                    if (!libera(kVencidos))
                        return recusa(kErro, kVencidos);
                } else {
                    return recusa(kErro, kVencidos);
                }
            }
        }
        // A sale on instalments needs both settings in the customer's credit record, even when the
        // limit itself is respected.
        if (rowInt(credito, "localizacao") == 0 || rowInt(credito, "id_operacao_cobranca") == 0)
            return recusa(kErro, QStringLiteral("Cliente sem limite de credito"));
        // Measures the limit once more, this time with the order's own grand total instead of the
        // parts order's.
        if ((barraLimite == QLatin1String("SIM") || barraLimite == QLatin1String("COM SENHA")) && cobranca != QLatin1String("NAO"))
            if (auto r = excedeLimite(emAberto(conn, idCliente) + liquidoGeral))
                return *r;
        // Applies the same overdue rule, but whatever titulo_barra_venda holds. Only NAO lets an
        // overdue customer pass unasked; a value other than NAO or COM SENHA is refused.
        bool vencido = false;
        for (const auto& l : textRows(conn, QStringLiteral("select cr.data_vencimento, l.dias from contas_receber as cr, localizatitulo as l"
                                                           " where cr.localizacao=l.codigo and id_cliente= :id_cliente"
                                                           " and data_pagamento is null and data_vencimento< :data and status<> :status"),
                                      parametros({{QStringLiteral("id_cliente"), idCliente},
                                                  {QStringLiteral("data"), corte.toString(Qt::ISODate)},
                                                  {QStringLiteral("status"), QStringLiteral("EXCLUIDO")}})))
            if (hoje >= dataBanco(rowText(l, "data_vencimento")).addDays(rowInt(l, "dias")))
                vencido = true;
        if (vencido) {
            if (barraTitulo == QLatin1String("COM SENHA")) {
                if (s.alerta)
                    s.alerta(kErro, kVencidos);
                // This refusal carries no message, since the alert has already been shown;
                // focoCondicao is set instead.
                if (!libera(QString())) {
                    ResultadoFechamento r;
                    r.desfecho = ResultadoFechamento::Desfecho::Recusada;
                    r.focoCondicao = true;
                    return r;
                }
            } else if (barraTitulo != QLatin1String("NAO")) {
                return recusa(kErro, kVencidos);
            }
        }
    }

    // Every question is answered: the writes, in one transaction over the locked order row.
    const int produtoServico = rowInt(empresa, "id_produto_os");
    const int tipoTitulo = rowInt(empresa, "tipo_titulo_default");
    const QTime horaLocal = agora.time();
    ResultadoFechamento r;
    try {
        // The callbacks are all behind this point. An exception leaving the lambda undoes the sale
        // and the order's update together.
        shell::gravaEmTransacao(conn, [&] {
            // The version is checked again because the row may have changed while the questions
            // were open.
            const auto linha = shell::travaDocumento(conn, QStringLiteral("os"), QStringLiteral("id_os"), pedido.idOs,
                                                     pedido.versao);
            // With an empty version this test is what stops a second closing. It throws because a
            // plain return would end the lambda as if the work were done.
            if (rowText(linha, "situacao") == QLatin1String("FECHADA"))
                throw Recusa({kErro, QStringLiteral("Essa OS já está fechada")});

            // 7–12. The parts order becomes the sale, by the sales area: made when there is none, its stock
            // posted once, the services as one item, its titles; refused once the cash desk took it.
            sales::oficina::FechamentoPedidoOficina f;
            // From here on the values come from the locked row, not from the `os` read before the
            // questions.
            f.numPedidoPecas = rowInt(linha, "num_pedido_pecas");
            f.numPedidoConsumo = rowInt(linha, "num_pedido_consumo");
            f.partes = {idCliente, rowInt(linha, "id_vendedor"), rowInt(linha, "id_condicao_pagto"),
                        rowInt(linha, "id_modalidadepag")};
            f.idOs = pedido.idOs;
            f.data = data;
            f.hora = horaLocal;
            f.idUsuario = s.idUsuario;
            f.produtoServico = produtoServico;
            f.servicos = rowDecimal(linha, "liquido");
            // The condition and modality chosen for the closing; `partes` above carries those
            // stored in the order.
            f.idCondicao = pedido.idCondicao;
            f.idModalidade = pedido.idModalidade;
            // Only SIM and BOLETO produce titles: three instalments under another cobranca become
            // 0.
            f.parcelas = (cobranca == QLatin1String("SIM") || cobranca == QLatin1String("BOLETO")) ? parcelas : 0;
            // Counted from the database's day, not from the closing date typed: on the 10th with
            // 15 days, the first title falls due on the 25th.
            f.primeiroVencimento = hoje.addDays(rowInt(cond, "diasprimparc"));
            f.diasDemaisParcelas = rowInt(cond, "diasdemaisparc");
            f.tipoTitulo = tipoTitulo;
            // Has to run before the update below, which stores the number it returns; the parts
            // order may have just been created.
            const int numPecas = sales::oficina::fechaPedidoOficina(conn, f);

            // 5. The order itself: closed on the date typed, with the condition and modality chosen.
            conn.execSql(QStringLiteral("update os set situacao = 'FECHADA', data_fechamento = :d, id_os_status = :st,"
                                        " id_condicao_pagto = :c, id_modalidadepag = :m, num_pedido_pecas = :p where id_os = :id"),
                         parametros({{QStringLiteral("d"), data}, {QStringLiteral("st"), kStatusEntregue},
                                     {QStringLiteral("c"), pedido.idCondicao}, {QStringLiteral("m"), pedido.idModalidade},
                                     {QStringLiteral("p"), numPecas}, {QStringLiteral("id"), pedido.idOs}}));
            r.numPedidoPecas = numPecas;
        });
    } catch (const shell::RegistroAlterado&) {
        // A fresh result, so nothing set inside the lambda goes out with it.
        ResultadoFechamento a;
        a.desfecho = ResultadoFechamento::Desfecho::Recarregar;
        a.mensagem = Mensagem {kAlerta, shell::kRegistroAlterado};
        return a;
    } catch (const Recusa& e) {
        // This handler must stay ahead of the one for std::exception, its base class, or the user
        // would lose the title and text chosen for the refusal.
        return recusa(e.mensagem.titulo, e.mensagem.texto);
    } catch (const std::exception& e) {
        return recusa(kErro, shell::mensagemErro(e));
    }
    // Set only after the transaction has ended without an exception.
    r.desfecho = ResultadoFechamento::Desfecho::Fechada;

    // 6. The audit row, once the closing stands.
    logs.execSql(QStringLiteral("insert into logs (data, hora, usuario, tipo, tabela, descricao, motivo)"
                                " values (current_date, localtime, :u, 'ALERTA', 'OS', :d, 'FECHAMENTO DE OS')"),
                 parametros({{QStringLiteral("u"), s.usuario}, {QStringLiteral("d"), QStringLiteral("OS %1 FECHADA").arg(pedido.idOs)}}));
    return r;
}

} // namespace kiv::services::os
