/*
 * Ties the goods-return and warranty windows to the program's window registry by giving a factory
 * to each class name. The overload that takes the registry makes a closure that assembles a
 * ServicosDevolucao from the data modules, dialogs and rights, then passes it to the plain
 * overload, which does the registering. The closure runs again for each window that takes
 * services, so the windows share the connection but not the struct. The longest service,
 * transmiteNfe, drives the invoicing steps in order and reads the outcome from the database.
 */
#include "purchasing/devolucao/ui/JanelasDevolucao.h"

#include "finance/liquidacao/ui/JanelasLiquidacao.h"
#include "invoicing/GeraNfSaida.h"
#include "invoicing/telas/RoteiroNfe.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/TypedWindow.h"
#include "purchasing/devolucao/NfeDevolucao.h"
#include "purchasing/devolucao/ui/Consultas.h"
#include "purchasing/devolucao/ui/TfrmConfirma_Devolucao.h"
#include "purchasing/devolucao/ui/TfrmDevolucao_Garantia.h"
#include "purchasing/devolucao/ui/TfrmDevolucao_Garantia_Insere.h"
#include "purchasing/devolucao/ui/TfrmDevolucao_Itens.h"
#include "purchasing/devolucao/ui/TfrmDevolucao_Mercadoria.h"
#include "purchasing/devolucao/ui/TfrmDevolucao_Mercadoria_Nfe.h"
#include "purchasing/devolucao/ui/TfrmDevolucao_Mercadoria_Novo.h"
#include "sales/telefone/LinhasConsulta.h"
#include "sales/telefone/ui/EscolhaPedido.h"
#include "shell/DataModules.h"
#include "shell/Logs.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"
#include "shell/ui/MenuJanelas.h"
#include "shell/ui/TfrmLoading.h"
#include "platform/ui/AlertFunction.h"

#include <QDate>

namespace kiv::purchasing::devolucao::ui {

namespace {

// The invoicing core's notices through the program's dialogs.
class AvisosDialogo : public invoicing::AvisosFaturamento {
public:
    // Keeps just a reference, so the dialog service has to outlive this object.
    explicit AvisosDialogo(platform::ui::DialogService& d) : m_d(d) {}
    void alerta(const QString& titulo, const QString& mensagem) override { m_d.alert(titulo, mensagem); }
    void mensagem(const QString& texto) override { m_d.showMessage(texto); }

private:
    platform::ui::DialogService& m_d;
};

// Reads one column of the logged user's row as trimmed text. A closed or empty query, a missing
// column and a null give an empty string, so the callers that add toInt() get 0 as the user number
// in those cases.
QString campoLogin(shell::Tdmgeral& dm, const char* campo)
{
    const auto& q = dm.qryLogin;
    const auto* f = q.isActive() && !q.isEmpty() ? q.findField(QString::fromLatin1(campo)) : nullptr;
    return f && !f->isNull() ? f->asString().trimmed() : QString();
}

} // namespace

// The factories call servicos when a window is built, not during registration, so registering does
// not touch the data modules.
void registraJanelasDevolucao(const RegistraJanela& registra, std::function<ServicosDevolucao()> servicos, std::function<QDialog*()> tela)
{
    registra(QStringLiteral("TfrmDevolucao_Mercadoria"), [servicos] { return platform::ui::makeWindow<TfrmDevolucao_Mercadoria>(servicos()); });
    registra(QStringLiteral("TfrmDevolucao_Mercadoria_Novo"),
             [servicos] { return platform::ui::makeWindow<TfrmDevolucao_Mercadoria_Novo>(servicos()); });
    registra(QStringLiteral("TfrmDevolucao_Itens"), [servicos] { return platform::ui::makeWindow<TfrmDevolucao_Itens>(servicos()); });
    registra(QStringLiteral("TfrmDevolucao_Mercadoria_Nfe"),
             [servicos] { return platform::ui::makeWindow<TfrmDevolucao_Mercadoria_Nfe>(servicos()); });
    registra(QStringLiteral("TfrmConfirma_Devolucao"), [] { return platform::ui::makeWindow<TfrmConfirma_Devolucao>(); });
    registra(QStringLiteral("TfrmConsulta_Ordem_Compra"), [servicos] { return platform::ui::makeWindow<TfrmConsulta_Ordem_Compra>(servicos()); });
    registra(QStringLiteral("TfrmConsulta_OG"), [servicos] { return platform::ui::makeWindow<TfrmConsulta_OG>(servicos()); });
    registra(QStringLiteral("TfrmConsulta_Garantias"), [servicos] { return platform::ui::makeWindow<TfrmConsulta_Garantias>(servicos()); });
    registra(QStringLiteral("TfrmDevolucao_Garantia"), [servicos] { return platform::ui::makeWindow<TfrmDevolucao_Garantia>(servicos()); });
    // The return type is spelled out because the two returns differ: a null pointer and a
    // unique_ptr to the dialog class.
    registra(QStringLiteral("TfrmDevolucao_Garantia_Insere"), [servicos, tela]() -> std::unique_ptr<QDialog> {
        // The dialog is built on a reference to the warranty screen, so that screen must exist
        // first. When tela() yields nothing of that class, the factory returns null instead of a
        // dialog.
        auto* g = platform::ui::windowAs<TfrmDevolucao_Garantia>(tela());
        if (!g)
            return nullptr;
        return platform::ui::makeWindow<TfrmDevolucao_Garantia_Insere>(servicos(), *g);
    });
}

void registraJanelasDevolucao(shell::ui::MenuJanelas& janelas, shell::DataModules& modules, platform::ui::DialogService& dialogs,
                              std::function<bool(const QString&, const QString&)> temPermissao, shell::SolicitaLiberacao supervisor,
                              const QString& pastaPrograma, EnviaEmail enviaEmail,
                              std::function<shell::ui::TfrmLoading*()> loading)
{
    // The registry, modules and dialogs are captured by reference and must outlive the windows.
    // The rights, supervisor, mail and folder values are copied, because this function's
    // parameters are gone by the time a factory runs.
    const auto servicos = [&janelas, &modules, &dialogs, temPermissao, supervisor, pastaPrograma, enviaEmail, loading] {
        shell::Tdmgeral& dm = *modules.dmgeral;
        ServicosDevolucao s;
        s.conn = &dm.UniConnection1;
        s.dm = &dm;
        s.dialogs = &dialogs;
        s.temPermissao = temPermissao;
        s.libera = [&dm, &modules, &dialogs, supervisor](const QString& codigo, const QString& coluna, const QString& motivo) {
            return shell::verifica_permissao_liberacao(
                dm, *modules.DMExtra, supervisor, platform::ui::alertFunction(dialogs), codigo,
                coluna, motivo);
        };
        // The user is looked up at each call, so a window that stays alive follows whatever
        // qryLogin holds at that moment.
        s.idUsuario = [&dm] { return campoLogin(dm, "idusuario").toInt(); };
        s.nomeUsuario = [&dm] { return campoLogin(dm, "nome"); };
        s.log = [&dm, &modules](const shell::LogRecord& r) { shell::gravaLog(*modules.DMSeparado, campoLogin(dm, "nome"), r); };
        s.pastaPrograma = pastaPrograma;
        s.mostraRelatorio = [](platform::report::ReportDocument& relatorio, QWidget* pai) {
            platform::report::ReportPreview previa(relatorio, pai);
            previa.exec();
        };
        s.janela = [&janelas](const QString& classe) { return janelas.instancia(classe); };
        s.consultaPedido = [&janelas](QWidget*) -> std::optional<int> {
            return sales::telefone::ui::escolhePedido(janelas.instancia(QStringLiteral("TfrmConsulta_Pedidos")));
        };
        s.imprimeVale = finance::liquidacao::ui::imprimeVale([&janelas, &dm, &dialogs, temPermissao, pastaPrograma] {
            return finance::liquidacao::ui::servicosDoPrograma(janelas, dm, dialogs, temPermissao, pastaPrograma, nullptr);
        });
        s.enviaEmail = enviaEmail;
        s.ocupado = [loading](bool ligado) { shell::ui::ocupado(loading, ligado); };
        // The invoice's road completes and checks the invoice; the outgoing-invoice window, which holds the NF-e
        // component, loads and transmits it.
        s.transmiteNfe = [&dm, &dialogs, &janelas](int idGarantia, int idNfSaida, const QStringList& chaves, QWidget*) {
            // Declared before estrada because locals are destroyed in reverse order: the notices
            // are still there when the RoteiroNfe that receives them goes away.
            AvisosDialogo avisos(dialogs);
            invoicing::PedidoFaturamento p;
            p.pedidos = {QString::number(idGarantia)};
            p.tipo = QStringLiteral("NFE");
            p.tipoFaturamento = QStringLiteral("FORNECEDOR");
            p.idUsuario = campoLogin(dm, "idusuario").toInt();
            p.hoje = QDate::currentDate();
            invoicing::telas::RoteiroNfe::Ambiente a;
            a.idUsuario = p.idUsuario;
            a.hoje = p.hoje;
            // The Envio argument is not used: this step opens the outgoing-invoice window and
            // waits for it to close. If the registry gives no such window nothing is shown, and
            // the status query at the end still decides the result.
            a.transmissao = [&janelas](const invoicing::telas::RoteiroNfe::Envio&) {
                if (auto* w = janelas.instancia(QStringLiteral("TfrmNF_Saida")))
                    (void)shell::ui::mostraModal(*w);
            };
            invoicing::telas::RoteiroNfe estrada(dm.UniConnection1, avisos, std::move(a));
            // Both steps are gates: a result of zero or less here, or a refused check below,
            // returns false before transmite is reached.
            if (estrada.geraDosPedidos(p, {}) <= 0)
                return false;
            if (!estrada.confere(idGarantia, QStringLiteral("NFE"), QStringLiteral("FORNECEDOR"), chaves,
                                 platform::ui::alertFunction(dialogs)))
                return false;
            // No result of transmite is used here, so success is read back from the database for
            // idNfSaida. A user who closes the window without sending gets whatever that query
            // finds.
            estrada.transmite({idNfSaida, 0, 0});
            return nfeAutorizada(dm.UniConnection1, idNfSaida);
        };
        return s;
    };
    // The warranty screen is fetched from the same registry under its own class name, so the item
    // dialog works on the instance the registry holds.
    registraJanelasDevolucao(
        [&janelas](const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica) { janelas.registra(classe, std::move(fabrica)); },
        servicos, [&janelas] { return janelas.instancia(QStringLiteral("TfrmDevolucao_Garantia")); });
}

} // namespace kiv::purchasing::devolucao::ui
