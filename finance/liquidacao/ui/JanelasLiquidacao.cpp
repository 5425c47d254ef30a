/*
 * Registers the settlement windows under their class names and assembles the bundle of services
 * they run on. Registration only stores factories: a window, and the services handed to its
 * constructor, come into being when its factory is called. The longer registration overload ties
 * the shorter one to the program's registry and to servicosDoPrograma, which fills the bundle from
 * the data module, the dialogs and the caller's callbacks. The bundle points at those objects
 * without owning them, so they must outlive the windows and callbacks made here. The voucher print
 * takes the same kind of service provider and asks it again at every print.
 */
#include "finance/liquidacao/ui/JanelasLiquidacao.h"

#include "finance/liquidacao/ValesFinanceiro.h"
#include "finance/liquidacao/ui/TfrmCaixa_Vale.h"
#include "finance/liquidacao/ui/TfrmContas_Receber_Imprimir.h"
#include "finance/liquidacao/ui/TfrmContas_Receber_Liquidacao.h"
#include "finance/liquidacao/ui/TfrmRel_Vales.h"
#include "platform/ui/TypedWindow.h"
#include "shell/ui/TfrmCad_Auxiliar.h"
#include "platform/report/ui/ReportPreview.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/MenuJanelas.h"

#include <QDateTime>

namespace kiv::finance::liquidacao::ui {

namespace {

using shell::ui::CampoAuxiliar;
using shell::ui::ColunaAuxiliar;
using shell::ui::DescritorAuxiliar;
using shell::ui::Editor;

// Choices are separated by a bar, as in the print model list below; both words fill the width of 3
// given to the fields that use them.
constexpr const char* kSimNao = "SIM|NAO";

// The longest print model, AUTORIZACAO, has 11 letters and fits the width of 12; a longer choice
// needs a larger width here.
constexpr shell::ui::CampoAuxiliar kModalidadeReembolco[] = {
    {"codigo", "Código", shell::ui::Editor::Chave, 6},
    {"descricao", "Descrição", shell::ui::Editor::Texto, 40, true},
    {"lanca_credito", "Lança à\nCrédito", shell::ui::Editor::Escolha, 3, true, kSimNao},
    {"modelo_impressao", "Modelo de Impressão", shell::ui::Editor::Escolha, 12, true, "NENHUM|VALE|AUTORIZACAO"},
    {"libera_master", "Exige\nMaster", shell::ui::Editor::Escolha, 3, true, kSimNao},
};
// libera_master is edited in the form but has no grid column, so this list is one entry shorter
// than the fields.
constexpr shell::ui::ColunaAuxiliar kModalidadeReembolcoGrade[] = {{"codigo", "Código", 70},
                                                        {"descricao", "Descrição", 300},
                                                        {"lanca_credito", "Lança Crédito", 90},
                                                        {"modelo_impressao", "Modelo Impre.", 110}};

// Turns the generic auxiliary form into the refund modality window. The class name here is the
// same text the window is registered under below, and the spelling "reembolco" runs through class,
// table and query names, so only the title can be reworded freely.
const shell::ui::DescritorAuxiliar kDescritorModalidadeReembolco {
    .classe = "TfrmCad_Modalidade_Reembolco",
    .titulo = "Modalidades de Reembolso por Devolução",
    .codigo = "A2850",
    .tabela = "modalidade_reembolco",
    .query = nullptr,
    .condicao = "",
    .ordem = "",
    .ordenacao = "descricao",
    .pesquisa = shell::ui::Pesquisa::Like,
    .colunaPesquisa = "descricao",
    .escondeCodigo = false,
    .foco = "descricao",
    .padroes = "",
    .gravaAoSair = "libera_master",
    .gravaNoEnter = "",
    .ativoInativo = false,
    .escondeNovo = false,
    .soAltera = false,
    .chaves = "",
    .grupo = "",
    .rotuloColuna = false,
    .detalhe = false,
    .regra = shell::ui::Regra::Nenhuma,
    .campos = kModalidadeReembolco,
    .colunas = kModalidadeReembolcoGrade,
    .propria = "qryModalidade_reembolco",
};

} // namespace

// Takes the registering function instead of the registry itself, so these windows can be
// registered with anything that accepts a class name and a factory.
void registraJanelasLiquidacao(const RegistraJanela& registra, std::function<ServicosLiquidacao()> servicos,
                               std::function<shell::ui::CadastroContext()> cadastro)
{
    // The provider is copied into the factory and called inside it, so the services are gathered
    // when the window is built, not at registration.
    registra(QStringLiteral("TfrmContas_Receber_Liquidacao"),
             [servicos] { return platform::ui::makeWindow<TfrmContas_Receber_Liquidacao>(servicos()); });
    registra(QStringLiteral("TfrmContas_Receber_Imprimir"),
             [servicos] { return platform::ui::makeWindow<TfrmContas_Receber_Imprimir>(servicos()); });
    // The date dialog needs no services; the settlement window builds one of its own when the
    // registry yields none.
    registra(QStringLiteral("TfrmData_Vencimento"), [] { return platform::ui::makeWindow<TfrmData_Vencimento>(); });
    registra(QStringLiteral("TfrmCaixa_Vale"), [servicos] { return platform::ui::makeWindow<TfrmCaixa_Vale>(servicos()); });
    registra(QStringLiteral("TfrmRel_Vales"), [servicos] { return platform::ui::makeWindow<TfrmRel_Vales>(servicos()); });
    // The window's class is the generic TfrmCad_Auxiliar; the registered name and the descriptor
    // are what make it the refund modality form.
    registra(QStringLiteral("TfrmCad_Modalidade_Reembolco"), [cadastro] {
        return platform::ui::makeWindow<shell::ui::TfrmCad_Auxiliar>(kDescritorModalidadeReembolco, cadastro());
    });
}

ServicosLiquidacao servicosDoPrograma(shell::ui::MenuJanelas& janelas, shell::Tdmgeral& dm, platform::ui::DialogService& dialogs,
                                      std::function<bool(const QString&, const QString&)> temPermissao,
                                      const QString& pastaPrograma, LancamentosCaixa* caixa, RecebeCheque recebeCheque)
{
    ServicosLiquidacao s;
    // Only the address of the data module's connection is kept, so dm must outlive every copy of
    // the bundle.
    s.conn = &dm.UniConnection1;
    s.caixa = caixa;
    s.dialogs = &dialogs;
    s.temPermissao = std::move(temPermissao);
    // The login query is read at each call, so a later login is seen without rebuilding the
    // bundle. A closed or empty query, a missing or null field, or text that is no number all give
    // user 0; " 12 " gives 12.
    s.idUsuario = [&dm] {
        const auto& q = dm.qryLogin;
        const auto* f = q.isActive() && !q.isEmpty() ? q.findField(QStringLiteral("idusuario")) : nullptr;
        return f && !f->isNull() ? f->asString().trimmed().toInt() : 0;
    };
    s.pastaPrograma = pastaPrograma;
    // The preview can live on the stack because exec blocks until it is closed, which also keeps
    // the caller's report alive while it is shown.
    s.mostraRelatorio = [](platform::report::ReportDocument& relatorio, QWidget* pai) {
        platform::report::ReportPreview previa(relatorio, pai);
        previa.exec();
    };
    s.janela = [&janelas](const QString& classe) { return janelas.instancia(classe); };
    s.recebeCheque = std::move(recebeCheque);
    return s;
}

void registraJanelasLiquidacao(shell::ui::MenuJanelas& janelas, shell::Tdmgeral& dm, platform::ui::DialogService& dialogs,
                               std::function<bool(const QString&, const QString&)> temPermissao,
                               const QString& pastaPrograma, std::function<shell::ui::CadastroContext()> cadastro,
                               LancamentosCaixa* caixa, RecebeCheque recebeCheque)
{
    registraJanelasLiquidacao(
        [&janelas](const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica) {
            // The factory is moved on, since this adapter has no use for it after the registry
            // takes it.
            janelas.registra(classe, std::move(fabrica));
        },
        [&janelas, &dm, &dialogs, temPermissao, pastaPrograma, caixa, recebeCheque] {
            // Runs once for each window built, so the callbacks and the folder are copied into the
            // call and stay available for the next one. They are captured by value because the
            // factories run after this function has returned.
            return servicosDoPrograma(janelas, dm, dialogs, temPermissao, pastaPrograma, caixa, recebeCheque);
        },
        std::move(cadastro));
}

// The returned function keeps its own copy of the provider and can be called any number of times.
std::function<void(int, int)> imprimeVale(std::function<ServicosLiquidacao()> servicos)
{
    return [servicos](int numVale, int sequencia) {
        const ServicosLiquidacao s = servicos();
        // The print's date and time are taken at the moment of the call, together with fresh
        // services; conn must be set, as it is dereferenced here.
        auto m = montaVale(*s.conn, s.pastaPrograma, numVale, sequencia, QDateTime::currentDateTime());
        m.report.prepare();
        if (s.mostraRelatorio)
            s.mostraRelatorio(m.report, nullptr);
    };
}

} // namespace kiv::finance::liquidacao::ui
