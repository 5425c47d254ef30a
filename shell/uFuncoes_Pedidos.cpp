#include "shell/uFuncoes_Pedidos.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "shell/Logs.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"

#include <QList>
#include <cxxabi.h>
#include <typeinfo>

namespace kiv::shell {

using platform::Decimal;
using platform::db::Query;

namespace {

// The first row's column as text/decimal, or empty/zero when there is no row or no column.
QString text(const Query& q, const char* column)
{
    const auto* f = q.isEmpty() ? nullptr : q.findField(QString::fromLatin1(column));
    return f && !f->isNull() ? f->asString().trimmed() : QString();
}

Decimal number(const Query& q, const char* column)
{
    const auto* f = q.isEmpty() ? nullptr : q.findField(QString::fromLatin1(column));
    return f && !f->isNull() ? f->asDecimal() : Decimal();
}

void reopen(Query& q, const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> params)
{
    q.close();
    q.setSql(sql);
    for (const auto& [name, value] : params)
        q.setParam(QString::fromLatin1(name), value);
    q.open();
}

// Amounts in the log as the program shows numbers: "150,5".
QString numberText(const Decimal& d)
{
    return d.normalized().toString(QLatin1Char(','));
}

QString exceptionClassName(const std::exception& e)
{
    int status = 0;
    const char* mangled = typeid(e).name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    std::free(demangled);
    const auto pos = name.lastIndexOf(QStringLiteral("::"));
    return pos >= 0 ? name.mid(pos + 2) : name;
}

} // namespace

ValoresIpiSt calcula_ipi_st(Tdmgeral& dm, const QString& uf_destino, int id_produto, int codigo_marca,
                            const ClienteIpiSt& cliente, const Decimal& base)
{
    auto& c = dm.UniConnection1;
    Query produto(c);
    reopen(produto,
           QStringLiteral("select * from produtos as p\nleft join estoque as e on e.codigo=p.id_produto and "
                          "e.codigo_marca=:codigo_marca\nwhere p.id_produto= :id_produto"),
           {{"codigo_marca", codigo_marca}, {"id_produto", id_produto}});
    Query empresa(c);
    reopen(empresa, QStringLiteral("select * from empresa"), {});

    DadosIpiSt d;
    d.uf_destino = uf_destino;
    d.uf_empresa = text(empresa, "uf");
    d.destaca_ipi_nota = text(empresa, "destaca_ipi_nota");
    d.tributa_ipi = text(produto, "tributa_ipi");
    d.seletor_cliente_habilitado = cliente.seletor_habilitado;
    d.subs_tributario = cliente.subs_tributario;
    d.mva = cliente.mva;

    Query q(c);
    const QString ncm = text(produto, "ncm");
    reopen(q, QStringLiteral("select * from classificacao_fiscal where classificacao= :ncm"), {{"ncm", ncm}});
    d.saida_aliq_ipi = number(q, "saida_aliq_ipi");
    const QVariant codigoNcm = q.isEmpty() ? QVariant() : q.fieldValue(QStringLiteral("codigo"));

    reopen(q, QStringLiteral("select * from icmexterno where ufdestino= :destino and uforigem= :origem"),
           {{"destino", uf_destino}, {"origem", d.uf_empresa}});
    d.SUBSTTRIBUTARIO = text(q, "substtributario");
    d.ALIQUOTA_INTERNA = number(q, "aliquota_interna");

    reopen(q,
           QStringLiteral("select * from icmexterno_origem where origem= :origem and ufdestino= :destino and "
                          "uforigem= :uf_empresa"),
           {{"origem", text(produto, "origem")}, {"destino", uf_destino}, {"uf_empresa", d.uf_empresa}});
    d.aliquota = number(q, "aliquota");

    const auto cst = codigoSituacaoSt(uf_destino, d.uf_empresa, cliente.subs_tributario,
                                        text(produto, "tabela_sit_tributaria"));
    if (cst) {
        reopen(q, QStringLiteral("select * from codsituacaotrib where codigo= :codigo"), {{"codigo", *cst}});
        d.st = text(q, "st");
    }

    if (codigoNcm.isValid()) {
        reopen(q,
               QStringLiteral("select * from classificacao_fiscal_uf where classificacao_fiscal= :codigo and uf= :uf"),
               {{"codigo", codigoNcm}, {"uf", uf_destino}});
        d.saida_original = number(q, "saida_original");
        d.saida_4 = number(q, "saida_4");
        d.saida_7 = number(q, "saida_7");
        d.saida_12 = number(q, "saida_12");
    }
    return calcula_ipi_st(d, base);
}

bool recupera_pedido(Tdmgeral& dm, TDMSeparado& separado, int num_pedido, const QString& usuario,
                     const std::function<void(const QString&)>& mostrar_mensagem,
                     const std::function<void(platform::db::Connection&)>& junto)
{
    auto& c = dm.UniConnection1;
    const QString motivo = QStringLiteral("RECUPERAÇÃO DE PEDIDO");
    QList<LogRecord> logs;
    try {
        platform::db::Transaction tx(c);

        Query receber(c, QStringLiteral("select * from contas_receber where num_pedido= :num"));
        receber.setParam(QStringLiteral("num"), num_pedido);
        receber.open();
        for (receber.first(); !receber.eof(); receber.next()) {
            logs << LogRecord {QStringLiteral("CONTAS A RECEBER"),
                               QStringLiteral("EXCLUSÃO DA PARCELA ") + receber.fieldByName(QStringLiteral("titulo")).asString()
                                   + QStringLiteral(" DO PEDIDO ") + QString::number(num_pedido)
                                   + QStringLiteral(" NO VALOR DE R$ ")
                                   + numberText(receber.fieldByName(QStringLiteral("valor")).asDecimal()),
                               motivo, QString()};
        }
        c.execSql(QStringLiteral("delete from contas_receber where num_pedido= :num"), {{QStringLiteral("num"), num_pedido}});

        Query mov(c, QStringLiteral(
                         "select m.num_documento, m.id_produto, m.codigo_marca, p.descricao, p.codigo_produto, ma.marca,"
                         " m.qtde, m.preco_liquido\n"
                         "from estoque_movimentacao as m\n"
                         "left join estoque as e on e.codigo=m.id_produto and e.codigo_marca=m.codigo_marca\n"
                         "left join marca as ma on ma.codigo=m.codigo_marca\n"
                         "left join produtos as p on p.id_produto=m.id_produto\n"
                         "where m.num_documento= :num and m.tipo_dcto= :tipo"));
        mov.setParam(QStringLiteral("num"), QString::number(num_pedido));
        mov.setParam(QStringLiteral("tipo"), QStringLiteral("PE"));
        mov.open();
        for (mov.first(); !mov.eof(); mov.next()) {
            const Decimal qtde = mov.fieldByName(QStringLiteral("qtde")).asDecimal();
            c.execSql(QStringLiteral("update estoque set estoque = coalesce(estoque, 0) + :qtde,"
                                     " estoque_oferta = case when estoque_oferta > 0 then estoque_oferta + :qtde"
                                     " else estoque_oferta end\n"
                                     "where codigo= :produto and codigo_marca= :marca"),
                      {{QStringLiteral("qtde"), QVariant::fromValue(qtde)},
                       {QStringLiteral("produto"), mov.fieldValue(QStringLiteral("id_produto"))},
                       {QStringLiteral("marca"), mov.fieldValue(QStringLiteral("codigo_marca"))}});
            logs << LogRecord {QStringLiteral("MOVIMENTO ESTOQUE"),
                               QStringLiteral("EXCLUSÃO DO MOVIMENTO DO PEDIDO ")
                                   + mov.fieldByName(QStringLiteral("num_documento")).asString().trimmed()
                                   + QStringLiteral(" DO PRODUTO ") + mov.fieldByName(QStringLiteral("descricao")).asString().trimmed()
                                   + QStringLiteral(" DA MARCA ") + mov.fieldByName(QStringLiteral("marca")).asString().trimmed()
                                   + QStringLiteral(" Qtde. ") + numberText(qtde) + QStringLiteral(" valor ")
                                   + numberText(mov.fieldByName(QStringLiteral("preco_liquido")).asDecimal()),
                               motivo, QString()};
        }
        c.execSql(QStringLiteral("delete from estoque_movimentacao where num_documento= :num and tipo_dcto= :tipo"),
                  {{QStringLiteral("num"), QString::number(num_pedido)}, {QStringLiteral("tipo"), QStringLiteral("PE")}});
        c.execSql(QStringLiteral("update pedidos set situacao= :situacao where num_pedido= :num"),
                  {{QStringLiteral("situacao"), QStringLiteral("RECUPERADO")}, {QStringLiteral("num"), num_pedido}});
        if (junto)
            junto(c);
        tx.commit();
    } catch (const std::exception& e) {
        const auto* db = dynamic_cast<const platform::db::DbError*>(&e);
        mostrar_mensagem(exceptionClassName(e) + QStringLiteral(" error raised, with message : ")
                         + (db ? db->message() : QString::fromUtf8(e.what())));
        return false;
    }
    // Logged only once the changes stand, so the audit never tells of undone work.
    for (const LogRecord& log : logs)
        gravaLog(separado, usuario, log);
    return true;
}

} // namespace kiv::shell
