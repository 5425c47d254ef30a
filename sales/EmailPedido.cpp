/*
 * Turns an order into a PDF and hands it, with the recipient's address, to a sending function
 * supplied by the caller. The address is settled first, and the file is written only when there is
 * someone to send it to.
 */
#include "sales/EmailPedido.h"

#include "platform/db/Connection.h"
#include "platform/report/ReportExport.h"
#include "sales/ImpressaoPedido.h"

#include <QDir>

namespace kiv::sales {

using platform::db::Params;
using platform::db::Repeat;

QString enderecoEmailPedido(platform::db::Connection& conn, int idCliente, const std::optional<QString>& contato)
{
    // A chosen contact with a blank address returns empty and does not fall back to the customer's
    // own.
    if (contato)
        return contato->trimmed().toLower();
    Params p;
    p.add(QStringLiteral("c")).setValue(idCliente);
    const auto r = conn.exec(QStringLiteral("select email from clientes where id_cliente = :c"), p, Repeat::IfSafe);
    return r.rows() > 0 && !r.isNull(0, 0) ? r.text(0, 0).trimmed() : QString();
}

QString exportaPedidoPdf(platform::db::Connection& conn, int numPedido, const QString& pastaBase, const QString& pasta)
{
    const ImpressaoPedido dados(conn, numPedido);
    auto report = dados.monta(pastaBase);
    report.prepare();
    // The name depends only on the order number, so exporting the same order again to the same
    // folder targets the same file.
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("Pedido_%1.pdf").arg(numPedido));
    platform::report::PdfOptions opcoes;
    opcoes.title = QStringLiteral("Pedido %1").arg(numPedido);
    platform::report::exportPdf(report, arquivo, opcoes);
    return arquivo;
}

bool enviaPedidoPorEmail(platform::db::Connection& conn, int numPedido, int idCliente,
                         const std::optional<QString>& contato, const QString& pastaBase, const QString& pasta,
                         const EnviaEmail& envia)
{
    const QString para = enderecoEmailPedido(conn, idCliente, contato);
    if (para.isEmpty() || !envia)
        return false;
    // The PDF is exported while the arguments are evaluated, so if that throws, envia is not
    // called.
    envia(para, QStringLiteral("Orçamento"), QStringLiteral("Orçamento em anexo"),
          {exportaPedidoPdf(conn, numPedido, pastaBase, pasta)});
    // Means envia returned without throwing; it reports no result of its own.
    return true;
}

} // namespace kiv::sales
