/*
 * Reads, checks and opens cash registers kept in the table `caixa`. A register's header and its
 * entries share that table: a header has `hora_abertura` set, while an entry leaves it null and is
 * tied to the header by `data` and `num_caixa`. Opening runs the register-data checks first, then
 * locks, looks again for an open register, takes a number and writes everything in one
 * transaction. Dates and times come from the database, so workstations with different clocks agree
 * on the day.
 */
#include "sales/caixa/RegistroCaixa.h"

#include "platform/db/Transaction.h"
#include "sales/caixa/BancoCaixa.h"

namespace kiv::sales::caixa {

using namespace detalhe;

Caixa caixaDe(const Linha& l)
{
    Caixa c;
    c.idCaixa = rowInt(l, QStringLiteral("id_caixa"));
    c.idUsuario = rowInt(l, QStringLiteral("id_usuario"));
    c.data = data(l.value(QStringLiteral("data")));
    c.numCaixa = rowInt(l, QStringLiteral("num_caixa"));
    c.horaAbertura = hora(l.value(QStringLiteral("hora_abertura")));
    c.horaFechamento = hora(l.value(QStringLiteral("hora_fechamento")));
    return c;
}

// The day is not part of the condition, so a register left open yesterday is still found. The
// status bar relies on this to report it, and abreCaixa to refuse a second opening.
std::optional<Caixa> caixaAberto(Connection& conn, int idUsuario)
{
    const auto l = linhas(conn,
                          QStringLiteral("select * from caixa where id_usuario = :id"
                                         " and hora_abertura is not null and hora_fechamento is null"
                                         " order by id_caixa limit 1"),
                          {{QStringLiteral("id"), idUsuario}});
    if (l.isEmpty())
        return std::nullopt;
    return caixaDe(l.first());
}

// An entry's id gives nothing, because the test on `hora_abertura` lets only headers through.
std::optional<Caixa> caixaPorId(Connection& conn, int idCaixa)
{
    const auto l = linhas(conn, QStringLiteral("select * from caixa where id_caixa = :id and hora_abertura is not null"),
                          {{QStringLiteral("id"), idCaixa}});
    if (l.isEmpty())
        return std::nullopt;
    return caixaDe(l.first());
}

// With no open register only `estado` is filled. One open from an earlier day sets `aberto` and
// `usuario` but leaves `numero` empty; only today's register gets all four fields.
StatusCaixa verificaCaixaAberto(Connection& conn, int idUsuario, const QString& nomeUsuario)
{
    StatusCaixa s;
    const auto c = caixaAberto(conn, idUsuario);
    if (!c) {
        s.estado = QStringLiteral("Caixa fechado");
        return s;
    }
    s.aberto = true;
    s.usuario = nomeUsuario;
    // The server's date is the right one to compare with, since abreCaixa stores `data` from the
    // same current_date.
    const QDate hoje = conn.selectValue(QStringLiteral("select current_date")).toDate();
    const QString dia = c->data.toString(QStringLiteral("dd/MM/yyyy"));
    if (c->data != hoje) {
        s.estado = QStringLiteral("Caixa não foi fechado em: ") + dia;
        return s;
    }
    s.estado = QStringLiteral("Caixa aberto em: ") + dia + QLatin1Char(' ') + c->horaAbertura.toString(QStringLiteral("HH:mm:ss"));
    s.numero = QStringLiteral("Num caixa: ") + QString::number(c->numCaixa);
    return s;
}

int proximoNumCaixa(Connection& conn, const QDate& dia)
{
    // The day counter the telephone-sales opening uses too, seeded from the day's highest number
    // and raised under its row lock, so every opening of the day gets its own number.
    executa(conn,
            QStringLiteral("insert into contador_diario (nome, data, ultimo) values ('CAIXA', :dia,"
                           " coalesce((select max(num_caixa) from caixa where data = :dia), 0)) on conflict (nome, data) do nothing"),
            {{QStringLiteral("dia"), dia}});
    // If the day's highest number is 4, the insert seeds 4 and this returns 5; the next opening
    // finds the row, inserts nothing and gets 6. A rollback undoes the increment too, so a failed
    // opening does not use up a number.
    return conn
        .selectValue(QStringLiteral("update contador_diario set ultimo = ultimo + 1 where nome = 'CAIXA' and data = :dia returning ultimo"),
                     {{QStringLiteral("dia"), dia}})
        .toInt();
}

// An empty result converts to 0, which confereCadastrosAbertura reads as "no cash modality".
// Ordering by description and then code keeps the choice the same from call to call.
int modalidadeDinheiro(Connection& conn)
{
    return conn
        .selectValue(QStringLiteral("select codigo from modalidadepag where ativo = 'SIM'"
                                    " and upper(descricao) like 'DINHEIRO%' order by descricao, codigo limit 1"))
        .toInt();
}

PreferenciasCaixa preferenciasCaixa(Connection& conn)
{
    const auto emp = conn.exec(QStringLiteral("select coalesce(altera_modalidade_caixa, ''), coalesce(vende_sem_nota, '') from empresa limit 1"),
                               {}, platform::db::Repeat::IfSafe);
    PreferenciasCaixa p;
    // Only the exact text NAO, after trimming, switches a setting off. A null, an empty text or a
    // company table without rows leaves it on.
    p.alteraModalidade = !(emp.rows() && emp.text(0, 0).trimmed() == QLatin1String("NAO"));
    p.vendeSemNota = !(emp.rows() && emp.text(0, 1).trimmed() == QLatin1String("NAO"));
    return p;
}

bool temModalidadeTef(Connection& conn)
{
    // A null or blank `tef` counts the same as NAO; a null result means that no active modality
    // matched.
    return !conn.selectValue(QStringLiteral("select 1 from modalidadepag where ativo = 'SIM'"
                                            " and coalesce(trim(tef), '') not in ('', 'NAO') limit 1"))
                .isNull();
}

QString avisoNotasComErro(Connection& conn)
{
    const int erros = conn.selectValue(QStringLiteral("select count(*) from nf_saida_envios where status = 'ERRO'")).toInt();
    // Three failed transmissions still give an empty text; the fourth brings the warning.
    return erros > 3 ? QStringLiteral("Existem %1 notas com erro, corrija os erros antes de continuar").arg(erros) : QString();
}

// The first failing check decides the text. The cash modality is required because abreCaixa books
// the opening change under it.
QString confereCadastrosAbertura(Connection& conn)
{
    const auto semCliente = conn.selectValue(
        QStringLiteral("select count(*) from cartao_credito cc"
                       " where not exists (select 1 from clientes c where c.id_cliente = cc.id_cliente)"));
    if (semCliente.toInt() > 0)
        return QStringLiteral("Cartão de crédito sem cliente vinculado, ajuste isso antes de abrir o caixa");
    if (modalidadeDinheiro(conn) == 0)
        return QStringLiteral("Modalidade dinheiro não localizada, ajuste isso antes de abrir o caixa");
    return {};
}

// The row lock lasts only as long as the caller's transaction, so the write that depends on the
// answer must happen in that same transaction. Pass a header's id, as the query does not test
// `hora_abertura`. A row that does not exist counts as not open.
bool travaCaixaAberto(Connection& conn, int idCaixa)
{
    const auto l = linhas(conn, QStringLiteral("select hora_fechamento from caixa where id_caixa = :id for update"),
                          {{QStringLiteral("id"), idCaixa}});
    return !l.isEmpty() && l.first().value(QStringLiteral("hora_fechamento")).isEmpty();
}

ResultadoAbertura abreCaixa(Connection& conn, int idUsuario, const Decimal& troco)
{
    ResultadoAbertura r;
    r.erro = confereCadastrosAbertura(conn);
    if (!r.erro.isEmpty())
        return r;
    try {
        platform::db::Transaction t(conn);
        // The operator's rows are locked first, so two openings by one operator cannot both pass.
        (void)conn.exec(QStringLiteral("select pg_advisory_xact_lock(hashtext('caixa.usuario'), :id)"),
                        {{QStringLiteral("id"), idUsuario}}, platform::db::Repeat::Never);
        // This check must come after the advisory lock: a second opening by the same operator
        // waits there until the first transaction ends, and then sees the register it committed.
        if (caixaAberto(conn, idUsuario)) {
            r.erro = QStringLiteral("O caixa já está aberto");
            return r;
        }
        // The same `dia` goes to the day counter, the header and the change entry, so they cannot
        // end up under different days. The cast drops the time zone and the 0 drops the fractions
        // of a second.
        const auto agora = linhas(conn, QStringLiteral("select current_date as data, current_time(0)::time as hora")).first();
        const QDate dia = data(agora.value(QStringLiteral("data")));
        const int num = proximoNumCaixa(conn, dia);
        const int idCaixa = conn
                                .selectValue(QStringLiteral("insert into caixa (id_usuario, tipo_registro, data, hora_abertura,"
                                                            " num_caixa, obs) values (:u, 'ABERTURA', :d, :h, :n,"
                                                            " 'Abertura de Caixa') returning id_caixa"),
                                             {{QStringLiteral("u"), idUsuario},
                                              {QStringLiteral("d"), dia},
                                              {QStringLiteral("h"), agora.value(QStringLiteral("hora"))},
                                              {QStringLiteral("n"), num}})
                                .toInt();
        // With no change only the header is written. The change entry is also of type ABERTURA but
        // has no `hora_abertura`, and that is how queries tell it from the header.
        if (troco > Decimal()) {
            const int dinheiro = modalidadeDinheiro(conn);
            const int idTroco =
                conn.selectValue(QStringLiteral("insert into caixa (id_usuario, tipo_registro, operacao, data, total,"
                                                " total_recebido, num_caixa, obs) values (:u, 'ABERTURA', '+', :d, :t, :t,"
                                                " :n, 'Troco inicial') returning id_caixa"),
                                 {{QStringLiteral("u"), idUsuario},
                                  {QStringLiteral("d"), dia},
                                  {QStringLiteral("t"), QVariant::fromValue(troco)},
                                  {QStringLiteral("n"), num}})
                    .toInt();
            // The payment row hangs on the change entry's id, not on the header's, so the reports
            // that join payments to entries count the change as cash.
            executa(conn,
                    QStringLiteral("insert into caixa_modalidades (id_caixa, valor, id_modalidade_pagamento) values (:c, :v, :m)"),
                    {{QStringLiteral("c"), idTroco}, {QStringLiteral("v"), QVariant::fromValue(troco)}, {QStringLiteral("m"), dinheiro}});
        }
        t.commit();
        // The result is filled only after the commit, so a refused or failed opening returns
        // `caixa` with its default values beside the error text.
        r.caixa.idCaixa = idCaixa;
        r.caixa.idUsuario = idUsuario;
        r.caixa.data = dia;
        r.caixa.numCaixa = num;
        r.caixa.horaAbertura = hora(agora.value(QStringLiteral("hora")));
    } catch (const std::exception& e) {
        r.erro = mensagemDe(e);
    }
    return r;
}

} // namespace kiv::sales::caixa
