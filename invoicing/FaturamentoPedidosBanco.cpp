/*
 * Joins the sales counter's calls to the invoice builder and the document loader, asking the
 * Ambiente callbacks for settings afresh at each call. geraNfSaidaPedido makes the invoice record,
 * and carregaNfeNfSaida turns a record's id into the document held here and its complete flag.
 */
#include "invoicing/FaturamentoPedidosBanco.h"

#include "invoicing/CarregaNfe.h"
#include "invoicing/GeraNfSaida.h"
#include "fiscal/nfe/webservices/TNotasFiscais.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"

namespace kiv::invoicing {

FaturamentoPedidosBanco::FaturamentoPedidosBanco(platform::db::Connection& conn, Ambiente ambiente, AvisosFaturamento& avisos)
    : m_conn(conn), m_ambiente(std::move(ambiente)), m_avisos(avisos)
{
}

int FaturamentoPedidosBanco::geraNfSaidaPedido(const QStringList& pedidos, const QString& tipo, const QString& tipoFaturamento,
                                               const QString& documento)
{
    PedidoFaturamento p;
    p.pedidos = pedidos;
    p.tipo = tipo;
    p.tipoFaturamento = tipoFaturamento;
    p.documento = documento;
    // A callback that is not set has a default; user 0 is stored by the builder as null.
    p.idUsuario = m_ambiente.idUsuario ? m_ambiente.idUsuario() : 0;
    p.hoje = m_ambiente.hoje ? m_ambiente.hoje() : QDate::currentDate();
    const EntradasTela telas = m_ambiente.telas ? m_ambiente.telas() : EntradasTela {};
    const ConfiguracaoFaturamento cfg = m_ambiente.configuracao ? m_ambiente.configuracao() : ConfiguracaoFaturamento {};
    return gera_nf_saida_pedido(m_conn, p, cfg, telas, m_avisos);
}

int FaturamentoPedidosBanco::carregaNfeNfSaida(int idNfSaida)
{
    // Both are reset before loading, so a load that fails or throws leaves an empty document and a
    // false flag instead of the previous invoice's.
    m_completo = false;
    m_documento = fiscal::nfe::TNFe {};
    const ConfiguracaoFaturamento cfg = m_ambiente.configuracao ? m_ambiente.configuracao() : ConfiguracaoFaturamento {};
    CargaNfe r;
    if (m_ambiente.componente) {
        r = carregaNfeNoComponente(m_conn, idNfSaida, cfg, *m_ambiente.componente, m_avisos);
        if (r.carregada)
            m_documento = m_ambiente.componente->NotasFiscais().Items(0).NFe;
    } else {
        fiscal::nfe::TNFe doc;
        r = carrega_nfe_nf_saida(m_conn, idNfSaida, cfg, doc, m_avisos);
        if (r.carregada)
            m_documento = doc;
    }
    m_completo = r.carregada;
    return r.carregada ? r.nNF : 0;
}

} // namespace kiv::invoicing
