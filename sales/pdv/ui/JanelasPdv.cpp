#include "sales/pdv/ui/JanelasPdv.h"

#include "sales/caixa/PagamentoTef.h"
#include "sales/caixa/ui/TfrmCaixa_Cartoes.h"
#include "sales/pdv/PagamentoTefPdv.h"
#include "sales/pdv/ui/TfrmPDV.h"

namespace kiv::sales::pdv::ui {

namespace {

// The NFC-e of a PDV sale through the cash desk's NFC-e road: the invoice built by the invoicing
// core and sent by the transmission windows, as for any sale at the register.
class NotaPdvDoCaixa final : public NotaPdv {
public:
    explicit NotaPdvDoCaixa(std::shared_ptr<caixa::EmissorNfce> emissor) : m_emissor(std::move(emissor)) {}
    int geraNfSaidaPedido(int numPedido, const QString& documento) override
    {
        m_numPedido = numPedido;
        // "Operação presencial": the entry the cash desk's list would show.
        return m_emissor ? m_emissor->geraNfSaidaPedido(numPedido, documento, 1) : 0;
    }
    void transmiteNfce(int idNfSaida) override
    {
        if (m_emissor)
            m_emissor->transmiteNfce(idNfSaida, m_numPedido);
    }

private:
    std::shared_ptr<caixa::EmissorNfce> m_emissor;
    int m_numPedido = 0;
};

} // namespace

std::shared_ptr<GanchosTefPdv> registraJanelasPdv(const RegistraJanela& registra, std::function<ServicosJanelasPdv()> servicos)
{
    auto tef = std::make_shared<GanchosTefPdv>();
    registra(QStringLiteral("TfrmPDV"), [servicos, tef]() -> std::unique_ptr<QDialog> {
        ServicosJanelasPdv s = servicos();
        s.nota = std::make_shared<NotaPdvDoCaixa>(s.caixa.nfce);
        // The TEF at the point of sale over the program's TEF component, unless the program set
        // hooks of its own.
        ligaTefDoCaixa(*tef, s.caixa);
        s.tef = tef;
        return std::make_unique<TfrmPDV>(std::move(s));
    });
    return tef;
}

void ofereceNfcePendentesPdv(const caixa::ServicosCaixa& caixa)
{
    if (!caixa.conn || !caixa.nfce)
        return;
    NotaPdvDoCaixa nota(caixa.nfce);
    const QString titulo = QStringLiteral("Alerta");
    ofereceNfcePendentes(
        *caixa.conn, nota, nomeEstacao(),
        [&](const QString& pergunta) { return caixa.confirma && caixa.confirma(titulo, pergunta); },
        [&](const QString& texto) {
            if (caixa.alerta)
                caixa.alerta(titulo, texto);
        });
}

void ligaTefDoCaixa(GanchosTefPdv& g, const caixa::ServicosCaixa& caixa)
{
    const std::shared_ptr<caixa::ServicosTef> servicos = caixa.tef;
    if (!servicos || !servicos->tef)
        return;
    auto pagamento = std::make_shared<PagamentoTefPdv>(servicos, caixa.usuario ? caixa.usuario().idusuario : 0);
    if (!g.cobra)
        g.cobra = [pagamento](const LinhaPdv& linha, QWidget*) { return pagamento->cobra(linha); };
    if (!g.desfaz)
        g.desfaz = [pagamento](const LinhaPdv& linha) { return pagamento->desfaz(linha); };
    if (!g.concluiVenda)
        g.concluiVenda = [pagamento] { pagamento->concluiVenda(); };
    if (!g.escolheCartao)
        g.escolheCartao = [caixa](const LinhaPdv& linha, QWidget* pai) {
            // The order does not exist yet: the card choice's cancellation names none.
            return caixa::ui::escolheCartao(caixa, linha.modalidade, linha.valor, 0, pai);
        };
    if (!g.inicia)
        g.inicia = [servicos] {
            if (!servicos->tef->Inicializado())
                caixa::inicializa_tef(*servicos);
        };
    if (!g.mensagemPinPad)
        g.mensagemPinPad = [servicos](const QString& m) {
            if (servicos->tef->Inicializado())
                servicos->tef->ExibirMensagemPinPad(m);
        };
    if (!g.imprimeComprovante)
        g.imprimeComprovante = [servicos](const QString& texto) { caixa::imprime_comprovante_tef(*servicos, texto); };
}

} // namespace kiv::sales::pdv::ui
