/*
 * Carries the order counter's calls over to RoteiroNfe: building the invoice, loading it, sending
 * it and listing its open titles. A new RoteiroNfe is made for each step, so what passes from one
 * step to the next is the invoice id, the document and the completeness flag held here.
 * carregaNfeNfSaida sets all three, and must therefore come before transmiteNfe and
 * titulosAbertos.
 */
#include "invoicing/telas/FaturamentoBalcao.h"

#include "fiscal/nfe/webservices/TNotasFiscais.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"
#include "invoicing/CarregaNfe.h"
#include "invoicing/GeraNfSaida.h"
#include "invoicing/NotaDoPedido.h"
#include "invoicing/transmissao/RegistroEnvios.h"

namespace kiv::invoicing::telas {

FaturamentoBalcao::FaturamentoBalcao(platform::db::Connection& conn, Ambiente ambiente, AvisosFaturamento& avisos)
    : m_conn(conn), m_ambiente(std::move(ambiente)), m_avisos(avisos)
{
}

// Configuration, user and date are asked for at each call, so a change between two steps is seen.
// Empty callbacks fall back to a default configuration, user 0 and this machine's date.
RoteiroNfe FaturamentoBalcao::roteiro() const
{
    RoteiroNfe::Ambiente a;
    a.configuracao = m_ambiente.configuracao ? m_ambiente.configuracao() : ConfiguracaoFaturamento {};
    a.idUsuario = m_ambiente.idUsuario ? m_ambiente.idUsuario() : 0;
    a.hoje = m_ambiente.hoje ? m_ambiente.hoje() : QDate::currentDate();
    a.transmissao = m_ambiente.transmissao;
    return RoteiroNfe(m_conn, m_avisos, std::move(a));
}

int FaturamentoBalcao::geraNfSaidaPedido(const QStringList& pedidos, const QString& tipo, const QString& tipoFaturamento,
                                         const QString& documento)
{
    RoteiroNfe estrada = roteiro();
    PedidoFaturamento p;
    p.pedidos = pedidos;
    p.tipo = tipo;
    p.tipoFaturamento = tipoFaturamento;
    p.documento = documento;
    p.idUsuario = m_ambiente.idUsuario ? m_ambiente.idUsuario() : 0;
    p.hoje = m_ambiente.hoje ? m_ambiente.hoje() : QDate::currentDate();
    return estrada.geraDosPedidos(p, m_ambiente.telas ? m_ambiente.telas() : EntradasTela {});
}

int FaturamentoBalcao::carregaNfeNfSaida(int idNfSaida)
{
    // The state is reset before anything can fail; otherwise a failed load would leave the
    // previous document marked complete and ready to send.
    m_idNfSaida = idNfSaida;
    m_completo = false;
    m_documento = fiscal::nfe::TNFe {};
    RoteiroNfe estrada = roteiro();
    if (!m_ambiente.componente)
        return 0;
    const CargaNfe r = estrada.carrega(idNfSaida, *m_ambiente.componente);
    // The document is copied out, so documento() still holds it when the component later loads
    // another.
    if (r.carregada)
        m_documento = m_ambiente.componente->NotasFiscais().Items(0).NFe;
    m_completo = r.carregada;
    return r.carregada ? r.nNF : 0;
}

void FaturamentoBalcao::gravaNota(platform::db::Connection& conn, sales::NotaSaidaPedido& nota)
{
    gravaNotaDoPedido(conn, nota);
}

void FaturamentoBalcao::registraEnvio(int idNfSaida, int nnf)
{
    // A document that was not loaded has no number to be sent with.
    if (nnf > 0)
        transmissao::RegistroEnvios(m_conn).insereNumeroSeNovo(idNfSaida, nnf);
}

void FaturamentoBalcao::transmiteNfe()
{
    // Without a complete load this does nothing, and the caller gets no message from here.
    if (m_idNfSaida > 0 && m_completo)
        roteiro().transmite({m_idNfSaida, 0, 0});
}

QList<int> FaturamentoBalcao::titulosAbertos()
{
    return roteiro().titulosAbertos(m_idNfSaida);
}

// An empty result means the invoice may go. When liberaRemocao is set its answer decides alone,
// and a refusal without text gets the general message, since an empty one would explain nothing.
std::optional<QString> FaturamentoBalcao::recusaApagarTentativa(int idNfSaida)
{
    const int usuario = m_ambiente.idUsuario ? m_ambiente.idUsuario() : 0;
    if (m_ambiente.liberaRemocao) {
        const transmissao::LiberacaoRemocao r = m_ambiente.liberaRemocao(idNfSaida, usuario);
        if (r.livre)
            return std::nullopt;
        return r.mensagem.isEmpty() ? QStringLiteral("Essa nota não pode ser deletada") : r.mensagem;
    }
    // Nobody to ask: only an invoice that never went out may go.
    if (transmissao::RegistroEnvios(m_conn).documento(idNfSaida).estado != transmissao::EstadoDocumento::SemEnvio)
        return QStringLiteral("Essa nota não pode ser deletada");
    return std::nullopt;
}

} // namespace kiv::invoicing::telas
