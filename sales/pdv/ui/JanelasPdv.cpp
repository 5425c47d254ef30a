#include "sales/pdv/ui/JanelasPdv.h"

#include "app/JanelasPrograma.h"
#include "finance/liquidacao/ui/TfrmCaixa_Vale.h"
#include "invoicing/transmissao/ui/TDMFaturamento.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/DialogService.h"
#include "registers/consultas/ui/TfrmCad_Rapido_Clientes.h"
#include "registers/consultas/ui/TfrmConsulta_Clientes.h"
#include "sales/caixa/PagamentoTef.h"
#include "sales/caixa/ui/TfrmCaixa_Cartoes.h"
#include "sales/pdv/PagamentoTefPdv.h"
#include "sales/pdv/ui/TfrmPDV.h"
#include "shell/ConfiguraComponentes.h"
#include "shell/ui/TfrmLoading.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QUrl>

namespace kiv::sales::pdv::ui {

namespace {

const QString kIndisponivel = QStringLiteral("Esta tela não está disponível nesta versão do sistema.");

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

std::shared_ptr<GanchosTefPdv> registraJanelasPdv(shell::ui::MenuJanelas& janelas, const programa::ContextoJanelas& c,
                                                  std::function<caixa::ServicosCaixa()> caixa,
                                                  std::function<invoicing::transmissao::ui::TDMFaturamento&()> faturamento)
{
    auto tef = std::make_shared<GanchosTefPdv>();
    janelas.registra(QStringLiteral("TfrmPDV"), [&janelas, &c, caixa, faturamento, tef]() -> std::unique_ptr<QDialog> {
        ServicosJanelasPdv s;
        s.caixa = caixa();
        auto& dialogs = c.dialogs;
        using platform::ui::DialogButton;
        s.simNao = [&dialogs](const QString& pergunta) {
            return dialogs.ask(QStringLiteral("Alerta"), pergunta, platform::ui::MessageIcon::Warning,
                               DialogButton::Yes | DialogButton::No)
                == DialogButton::Yes;
        };
        s.simNaoInformacao = [&dialogs](const QString& pergunta) {
            return dialogs.ask(QStringLiteral("Alerta"), pergunta, platform::ui::MessageIcon::Information,
                               DialogButton::Yes | DialogButton::No, DialogButton::No)
                == DialogButton::Yes;
        };
        s.texto = [&dialogs](const QString& titulo, const QString& rotulo, const QString& padrao) -> std::optional<QString> {
            QString valor = padrao;
            if (!dialogs.inputQuery(titulo, rotulo, valor))
                return std::nullopt;
            return valor;
        };
        s.consultaCliente = [&janelas](QWidget*) -> std::optional<int> {
            auto* w = dynamic_cast<registers::consultas::ui::TfrmConsulta_Clientes*>(janelas.instancia(QStringLiteral("TfrmConsulta_Clientes")));
            if (!w || w->showModal() != platform::ui::ModalResult::Ok)
                return std::nullopt;
            const auto& q = w->qryConsulta_Clientes;
            const platform::db::Field* id = q.isActive() && !q.isEmpty() ? q.findField(QStringLiteral("id_cliente")) : nullptr;
            if (!id || id->isNull())
                return std::nullopt;
            return id->asInteger();
        };
        s.cadastroRapidoCliente = [&janelas](const QString& documento, QWidget*) -> std::optional<int> {
            auto* w = dynamic_cast<registers::consultas::ui::TfrmCad_Rapido_Clientes*>(
                janelas.instancia(QStringLiteral("TfrmCad_Rapido_Clientes")));
            if (!w)
                return std::nullopt;
            w->informaDocumento(documento);
            w->showModal();
            const QVariant id = w->idClienteNovo();
            if (id.isNull())
                return std::nullopt;
            return id.toInt();
        };
        s.resgataVale = [&janelas](const platform::Decimal& valor, QWidget*) -> std::optional<std::pair<int, QString>> {
            auto* w = dynamic_cast<finance::liquidacao::ui::TfrmCaixa_Vale*>(janelas.instancia(QStringLiteral("TfrmCaixa_Vale")));
            if (!w)
                return std::nullopt;
            w->ok = false;
            w->defineValor(valor);
            w->exec();
            if (!w->ok)
                return std::nullopt;
            return std::pair {w->vale.numVale, w->vale.codigoSeguranca};
        };
        s.abreNfce = [&janelas, &dialogs](QWidget*) {
            if (!janelas.registrada(QStringLiteral("TfrmNfce"))) {
                dialogs.showMessage(kIndisponivel);
                return;
            }
            if (auto* w = janelas.instancia(QStringLiteral("TfrmNfce")))
                w->exec();
        };
        s.ajuda = [&c](const QString& pagina) {
            const QUrl url(c.enderecos.siteAjuda + pagina);
            // Only a web address: the setting must not open a local program.
            if (!c.enderecos.siteAjuda.isEmpty() && url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http")
                && c.abreEndereco)
                c.abreEndereco(url);
            else
                c.dialogs.showMessage(kIndisponivel);
        };
        // The program's scale; without the program's components a reading says it is not available.
        s.lePeso = [&c](int tempo) -> double {
            if (!c.componentes)
                throw std::runtime_error(kIndisponivel.toStdString());
            return shell::pesoDaBalanca(*c.componentes, tempo).toDouble();
        };
        s.logo = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* principal = qobject_cast<QMainWindow*>(w))
                    for (auto* l : principal->findChildren<QLabel*>(QStringLiteral("img1")))
                        if (!l->pixmap().isNull())
                            return l->pixmap();
            return QPixmap();
        };
        s.imprimeComprovanteVenda = [faturamento](int numPedido, const platform::Decimal& taxa) {
            faturamento().imprime_comprovante_venda(numPedido, taxa, true);
        };
        s.imprimeNotaPromissoria = [faturamento](int numPedido) { faturamento().imprime_nota_promissoria(numPedido); };
        s.carregando = [&c](bool ocupado) {
            shell::ui::TfrmLoading* l = c.loading ? c.loading() : nullptr;
            if (!l)
                return;
            if (ocupado)
                l->begin();
            else
                l->end();
        };
        s.nota = std::make_shared<NotaPdvDoCaixa>(s.caixa.nfce);
        // The TEF at the point of sale over the program's TEF component, unless the program set
        // hooks of its own.
        ligaTefDoCaixa(*tef, s.caixa);
        s.tef = tef;
        return std::make_unique<TfrmPDV>(std::move(s));
    });
    return tef;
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
