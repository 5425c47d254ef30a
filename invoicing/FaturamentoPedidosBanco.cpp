#include "invoicing/FaturamentoPedidosBanco.h"

#include "invoicing/CarregaNfe.h"
#include "invoicing/GeraNfSaida.h"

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
    p.idUsuario = m_ambiente.idUsuario ? m_ambiente.idUsuario() : 0;
    p.hoje = m_ambiente.hoje ? m_ambiente.hoje() : QDate::currentDate();
    const EntradasTela telas = m_ambiente.telas ? m_ambiente.telas() : EntradasTela {};
    const ConfiguracaoFaturamento cfg = m_ambiente.configuracao ? m_ambiente.configuracao() : ConfiguracaoFaturamento {};
    return gera_nf_saida_pedido(m_conn, p, cfg, telas, m_avisos);
}

int FaturamentoPedidosBanco::carregaNfeNfSaida(int idNfSaida)
{
    m_completo = false;
    const ConfiguracaoFaturamento cfg = m_ambiente.configuracao ? m_ambiente.configuracao() : ConfiguracaoFaturamento {};
    fiscal::nfe::TNFe doc;
    const CargaNfe r = carrega_nfe_nf_saida(m_conn, idNfSaida, cfg, doc, m_avisos);
    m_documento = r.carregada ? doc : fiscal::nfe::TNFe {};
    m_completo = r.carregada;
    return r.carregada ? r.nNF : 0;
}

} // namespace kiv::invoicing
