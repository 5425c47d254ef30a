/*
 * Connects the card lines of a sale to the TEF component. ligaTefPdv fills the engine's hooks, and
 * its lambdas share ownership of one PagamentoTefPdv, so it lives as long as they do. cobra makes
 * a sale identifier on the first charge and reuses it for the later ones; concluiVenda must run
 * after the save, or the next sale would go on under the old identifier.
 */
#include "sales/pdv/PagamentoTefPdv.h"

namespace kiv::sales::pdv {

PagamentoTefPdv::PagamentoTefPdv(std::shared_ptr<caixa::ServicosTef> tef, int idUsuario)
    : m_tef(std::move(tef)), m_idUsuario(idUsuario)
{
}

Cobranca PagamentoTefPdv::cobra(const LinhaPdv& linha)
{
    Cobranca c;
    if (!m_tef)
        return c;
    // Kept after a refusal too, so a retry or a second card goes out under the same identifier.
    if (m_identificador.isEmpty())
        m_identificador = caixa::identificadorVendaTef(QStringLiteral("PDV"), m_idUsuario);
    if (!caixa::pagamento_tef(*m_tef, linha.idModalidade, linha.parcelas, linha.valor, m_identificador,
                              caixa::ContextoPix{QStringLiteral("PDV"), m_identificador, 0, 0, m_idUsuario}))
        return c;
    // The stored responses stay until the sale is saved (concluiVenda): after a stop the kept
    // sale or the saved one still holds the charge.
    const caixa::DadosTef d = caixa::dadosUltimaResposta(*m_tef->tef);
    c.aprovada = true;
    c.nsu = d.nsu;
    c.autorizacao = d.autorizacao;
    c.comprovante = d.comprovante;
    c.comprovante2 = d.comprovante2;
    c.cnpj = d.cnpj;
    c.bandeira = d.bandeira;
    return c;
}

bool PagamentoTefPdv::desfaz(const LinhaPdv& linha)
{
    // Without an NSU there is no charge to name in the cancellation; false tells the engine
    // nothing was undone.
    if (!m_tef || linha.nsu.isEmpty())
        return false;
    return caixa::desfazCobrancaTef(*m_tef, linha.nsu, linha.autorizacao, linha.valor, linha.bandeira);
}

void PagamentoTefPdv::concluiVenda()
{
    if (m_tef)
        caixa::concluiVendaTef(*m_tef);
    m_identificador.clear();
}

void ligaTefPdv(ServicosPdv& servicos, std::shared_ptr<PagamentoTefPdv> tef,
                std::function<Cobranca(const LinhaPdv& linha)> pix,
                std::function<std::optional<std::pair<int, int>>(const LinhaPdv& linha)> escolheCartao)
{
    servicos.cobra = [tef, pix = std::move(pix)](const LinhaPdv& linha, bool ehPix) {
        if (ehPix)
            return pix ? pix(linha) : Cobranca();
        return tef->cobra(linha);
    };
    servicos.desfazCobranca = [tef](const LinhaPdv& linha) { return tef->desfaz(linha); };
    servicos.escolheCartao = std::move(escolheCartao);
}

} // namespace kiv::sales::pdv
