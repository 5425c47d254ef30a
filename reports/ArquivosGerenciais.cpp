/*
 * Winds the stock balance back to the start date and then replays it forwards. registroK reads the
 * active stock rows with the net effect of what moved since the start, derives the opening
 * balance, and walks the period's movements once to write the balance after each. gravaRegistroK
 * calls it and puts the bytes on disk. Both queries must keep the same movement filter and the
 * same sort order, or the balances and the pairing drift apart.
 */
#include "reports/ArquivosGerenciais.h"

#include "platform/db/Connection.h"
#include "platform/decimal/Decimal.h"
#include "platform/ini/LocalTextFile.h"
#include "platform/report/ReportError.h"

#include <QSaveFile>

namespace kiv::reports {

using platform::Decimal;

namespace {

// Sales ("PE") and invoices that carry a tax situation.
const QString kContados = QStringLiteral("(m.tipo_dcto = 'PE' or (m.tipo_dcto = 'NF' and m.codigo_situacao_trib is not null))");

Decimal decimal(const platform::db::PgResult& r, int linha, int coluna)
{
    return r.isNull(linha, coluna) ? Decimal() : Decimal::parse(r.text(linha, coluna));
}

} // namespace

QByteArray registroK(platform::db::Connection& conn, const QDate& inicio, const QDate& fim)
{
    if (!inicio.isValid() || !fim.isValid())
        throw platform::report::ReportError(QStringLiteral("Data Inválida"));
    QString texto = QStringLiteral("01|") + fim.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\r\n");
    // The inner sum has no end date: today's quantity also contains what moved after the period,
    // and that must be undone too. Customer quantities are added back, the others taken off.
    const auto linhas = conn.exec(QStringLiteral("select p.id_produto, p.codigo_produto, e.codigo_marca, e.estoque,"
                                                 " (select coalesce(sum(case when m.codigo_cliente > 0 then m.qtde else -m.qtde end), 0)"
                                                 "  from estoque_movimentacao as m where m.id_produto = p.id_produto"
                                                 "  and m.codigo_marca = e.codigo_marca and m.data >= :inicio and %1) as desde"
                                                 " from produtos as p"
                                                 " join estoque as e on e.codigo = p.id_produto and e.ativo = 'SIM'"
                                                 " order by p.id_produto, e.codigo_marca")
                                      .arg(kContados),
                                  {{QStringLiteral("inicio"), inicio}}, platform::db::Repeat::IfSafe);
    const auto movimentos = conn.exec(QStringLiteral("select m.id_produto, m.codigo_marca, m.codigo_cliente, m.codigo_fornecedor, m.qtde"
                                                     " from estoque_movimentacao as m"
                                                     " where m.data >= :inicio and m.data <= :fim and %1"
                                                     " order by m.id_produto, m.codigo_marca, m.data, m.id_estoque_movimentacao")
                                          .arg(kContados),
                                      {{QStringLiteral("inicio"), inicio}, {QStringLiteral("fim"), fim}}, platform::db::Repeat::IfSafe);
    // Both lists come in the same order, so one pass pairs each stock row with its movements.
    int mv = 0;
    auto chave = [](const platform::db::PgResult& r, int i) { return std::pair(r.text(i, 0).toLongLong(), r.text(i, 1).toLongLong()); };
    for (int i = 0; i < linhas.rows(); ++i) {
        const auto k = std::pair(linhas.text(i, 0).toLongLong(), linhas.text(i, 2).toLongLong());
        // With 10 in stock now, and 4 gone to a customer and then 6 come from a supplier since the
        // start, the opening balance is 10 + 4 - 6 = 8; the replay gives 4, then 10.
        Decimal saldo = decimal(linhas, i, 3) + decimal(linhas, i, 4);
        // Passes over movements whose product and brand have no active stock row; without this the
        // pass would stick at the first of them and pair nothing more.
        while (mv < movimentos.rows() && chave(movimentos, mv) < k)
            ++mv;
        for (; mv < movimentos.rows() && chave(movimentos, mv) == k; ++mv) {
            const Decimal qtde = decimal(movimentos, mv, 4);
            const bool cliente = !movimentos.isNull(mv, 2);
            // The balance changes before the line is built, so each line shows the stock after its
            // movement. A stock row without movements writes no line.
            saldo = cliente ? saldo - qtde : saldo + qtde;
            const int coluna = cliente ? 2 : 3;
            const QString parte = movimentos.isNull(mv, coluna) ? QString() : QString::number(movimentos.text(mv, coluna).toLongLong());
            texto += QStringList {QStringLiteral("02"), linhas.text(i, 1), QStringLiteral("0"), cliente ? QStringLiteral("C") : QStringLiteral("F"),
                                  parte, qtde.normalized().toString(QLatin1Char(',')), saldo.format(u"#0.00"), QStringLiteral("234")}
                         .join(QLatin1Char('|'))
                     + QStringLiteral("\r\n");
        }
    }
    return platform::encodeLocalText(texto, platform::TextEncoding::Windows1252);
}

void gravaRegistroK(platform::db::Connection& conn, const QDate& inicio, const QDate& fim, const QString& arquivo)
{
    if (arquivo.trimmed().isEmpty())
        throw platform::report::ReportError(QStringLiteral("Informe o nome do arquivo em \"Local\"."));
    // The bytes are complete before the file is opened, so a failed query leaves the disk
    // untouched.
    const QByteArray dados = registroK(conn, inicio, fim);
    QSaveFile f(arquivo);
    // QSaveFile writes to a temporary file and replaces the target only in commit; after an
    // earlier failure its destructor discards the temporary one. A short write counts as a
    // failure.
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size() || !f.commit())
        throw platform::report::ReportError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo, f.errorString()));
}

} // namespace kiv::reports
