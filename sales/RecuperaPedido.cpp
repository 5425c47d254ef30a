/*
 * Undoes a closed order inside one transaction on the main connection: its titles are deleted, its
 * stock goes back through the products area's routine and its row is marked. Titles and movements
 * are read into log records before they are removed, because nothing could describe them
 * afterwards. The caller can step in twice, with `verifica` ahead of the first read and with
 * `junto` just before the commit. The log records wait in memory and are written through
 * `separado` once the commit has gone through.
 */
#include "sales/RecuperaPedido.h"

#include "finance/receber/TitulosReceber.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "registers/produtos/MovimentoEstoque.h"
#include "shell/Logs.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"

#include <QList>
#include <cxxabi.h>
#include <typeinfo>

namespace kiv::sales {

using platform::Decimal;
using platform::db::Query;

namespace {

// Amounts in the log as the program shows numbers: "150,5".
QString numberText(const Decimal& d)
{
    return d.normalized().toString(QLatin1Char(','));
}

QString exceptionClassName(const std::exception& e)
{
    // __cxa_demangle allocates the text it returns, which is why it is freed below. If it fails,
    // the raw typeid name is used instead.
    int status = 0;
    const char* mangled = typeid(e).name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    std::free(demangled);
    // Keeps what follows the last "::", so kiv::platform::db::DbError is shown as DbError.
    const auto pos = name.lastIndexOf(QStringLiteral("::"));
    return pos >= 0 ? name.mid(pos + 2) : name;
}

} // namespace

bool recupera_pedido(shell::Tdmgeral& dm, shell::TDMSeparado& separado, int num_pedido, const QString& usuario,
                     const std::function<void(const QString&)>& mostrar_mensagem,
                     const std::function<void(platform::db::Connection&)>& junto,
                     const std::function<bool()>& verifica)
{
    auto& c = dm.UniConnection1;
    const QString motivo = QStringLiteral("RECUPERAÇÃO DE PEDIDO");
    QList<shell::LogRecord> logs;
    try {
        platform::db::Transaction tx(c);
        // Runs before anything is read or deleted, so a lock taken by the caller covers all the
        // work below. Leaving here drops `tx` without a commit.
        if (verifica && !verifica())
            return false;

        Query receber(c, QStringLiteral("select * from contas_receber where num_pedido= :num"));
        receber.setParam(QStringLiteral("num"), num_pedido);
        receber.open();
        for (receber.first(); !receber.eof(); receber.next()) {
            logs << shell::LogRecord {QStringLiteral("CONTAS A RECEBER"),
                               QStringLiteral("EXCLUSÃO DA PARCELA ") + receber.fieldByName(QStringLiteral("titulo")).asString()
                                   + QStringLiteral(" DO PEDIDO ") + QString::number(num_pedido)
                                   + QStringLiteral(" NO VALOR DE R$ ")
                                   + numberText(receber.fieldByName(QStringLiteral("valor")).asDecimal()),
                               motivo, QString()};
        }
        finance::receber::apagaTitulosPedido(c, num_pedido);

        // Left joins keep a movement in the log even when its product, brand or stock row no
        // longer exists.
        Query mov(c, QStringLiteral(
                         "select m.num_documento, m.id_produto, m.codigo_marca, p.descricao, p.codigo_produto, ma.marca,"
                         " m.qtde, m.preco_liquido\n"
                         "from estoque_movimentacao as m\n"
                         "left join estoque as e on e.codigo=m.id_produto and e.codigo_marca=m.codigo_marca\n"
                         "left join marca as ma on ma.codigo=m.codigo_marca\n"
                         "left join produtos as p on p.id_produto=m.id_produto\n"
                         "where m.num_documento= :num and m.tipo_dcto= :tipo"));
        // num_documento is compared as text, unlike num_pedido in the other statements, so the
        // number is bound as a string.
        mov.setParam(QStringLiteral("num"), QString::number(num_pedido));
        mov.setParam(QStringLiteral("tipo"), QStringLiteral("PE"));
        mov.open();
        for (mov.first(); !mov.eof(); mov.next()) {
            const Decimal qtde = mov.fieldByName(QStringLiteral("qtde")).asDecimal();
            logs << shell::LogRecord {QStringLiteral("MOVIMENTO ESTOQUE"),
                               QStringLiteral("EXCLUSÃO DO MOVIMENTO DO PEDIDO ")
                                   + mov.fieldByName(QStringLiteral("num_documento")).asString().trimmed()
                                   + QStringLiteral(" DO PRODUTO ") + mov.fieldByName(QStringLiteral("descricao")).asString().trimmed()
                                   + QStringLiteral(" DA MARCA ") + mov.fieldByName(QStringLiteral("marca")).asString().trimmed()
                                   + QStringLiteral(" Qtde. ") + numberText(qtde) + QStringLiteral(" valor ")
                                   + numberText(mov.fieldByName(QStringLiteral("preco_liquido")).asDecimal()),
                               motivo, QString()};
        }
        // The stock back and the order's ledger rows removed, by the one stock routine.
        (void)registers::produtos::recuperaMovimentos(c, QStringLiteral("PE"), QString::number(num_pedido));
        c.execSql(QStringLiteral("update pedidos set situacao= :situacao where num_pedido= :num"),
                  {{QStringLiteral("situacao"), QStringLiteral("RECUPERADO")}, {QStringLiteral("num"), num_pedido}});
        // Still inside the try: an exception from the caller's work undoes the titles, the stock
        // and the mark as well.
        if (junto)
            junto(c);
        tx.commit();
    } catch (const std::exception& e) {
        // `tx` belongs to the try block and is gone by now, so the rollback comes before the
        // message and no lock is held while the user reads it. A DbError gives its own text; other
        // exceptions give what() read as UTF-8.
        const auto* db = dynamic_cast<const platform::db::DbError*>(&e);
        mostrar_mensagem(exceptionClassName(e) + QStringLiteral(" error raised, with message : ")
                         + (db ? db->message() : QString::fromUtf8(e.what())));
        return false;
    }
    // Logged only once the changes stand, so the audit never tells of undone work.
    for (const shell::LogRecord& log : logs)
        shell::gravaLog(separado, usuario, log);
    return true;
}

} // namespace kiv::sales
