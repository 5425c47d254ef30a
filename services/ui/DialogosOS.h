// The service-order screen's dialogs as the screen calls them: each opens its window for the order of a
// SessaoOS (or an order number) and reports the outcome; the rights and checks of the screen's button
// come first.
#pragma once

#include "services/os/ImportaPedidoOS.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace kiv::services::os {
class SessaoOS;
}
namespace kiv::platform::report {
class Report;
}

namespace kiv::services::ui {

// What the dialogs need of the program beside the register context.
struct ContextoOS {
    explicit ContextoOS(shell::ui::CadastroContext c) : cadastro(std::move(c)) {}
    shell::ui::CadastroContext cadastro;
    // The user's right, or a supervisor's release on the spot (program, column, reason).
    std::function<bool(const QString& programa, const QString& coluna, const QString& motivo)> liberacao;
    // The program folder: the print templates and conf.ini (the photo folder).
    QString pastaPrograma;
    // The main window's logo, printed on the order and the checklists.
    std::function<QImage()> logo;
    // The workstation's clock; empty: the current time.
    std::function<QDateTime()> agora;
    // The shared open-file dialog for a photograph: the chosen file, "" when cancelled; empty: the system's.
    std::function<QString()> escolheImagem;
    // The order of the sales-attendance screen when it is open and showing (the import proposes it).
    std::function<std::optional<int>()> pedidoEmAtendimento;
    // Shows a prepared report; empty: the preview window.
    std::function<void(platform::report::Report&)> mostraRelatorio;
};

// The logged user's right on a program code and column (the context's, else the rights rows read at login).
[[nodiscard]] bool direitoOS(const ContextoOS& c, const QString& programa, const QString& coluna);

// The logo the prints carry: the context's, else the company's as the main window shows it.
[[nodiscard]] QImage logoEmpresa(const ContextoOS& c);

// "Pesquisar" (TfrmOS_Pesquisa): the chosen order's number on "Selecionar".
[[nodiscard]] std::optional<int> pesquisaOS(const ContextoOS& c);
// TfrmConsulta_Os, the 50 latest orders: the current row's number, whichever button closed it.
[[nodiscard]] std::optional<int> consultaOS(const ContextoOS& c);

// "Impressão" (TfrmReimprime_OS), browse state only.
void reimprimeOS(const ContextoOS& c, const os::SessaoOS& sessao);

// "Fecha OS": the right "O0100" `acesso` and the configured service product, then the closing window
// (TfrmOS_Fechamento) over the order shown, without blocking the screen. `fechada` runs once a closing
// stood (the screen reloads the order); false when the button's checks refused.
bool fechaOS(const ContextoOS& c, os::SessaoOS& sessao, std::function<void()> fechada);

// "Imp Pedido" (TfrmImporta_Pedido): the import the screen applies ("NOVA OS": a new order with this
// header and parts; "ATUALIZAR OS": the order shown, already linked to it in the database, reloaded and
// put into modification); nothing when cancelled or refused.
[[nodiscard]] std::optional<os::ImportacaoPedido> importaPedido(const ContextoOS& c, const os::SessaoOS& sessao);

// The work events of service line `indice` (TfrmManutencao_evento), edited in the session; true when
// the line has a current event afterwards (its status may then only be "APROVADO").
bool manutencaoEventos(const ContextoOS& c, os::SessaoOS& sessao, int indice);

// "Check Serv." and "Check Entr.": the checklist forms of the order shown, in the preview.
void imprimeChecklistServico(const ContextoOS& c, const os::SessaoOS& sessao);
void imprimeChecklistEntrada(const ContextoOS& c, const os::SessaoOS& sessao);
// "Estoque": the purchase analysis of the order shown.
void analiseCompras(const ContextoOS& c, const os::SessaoOS& sessao);

// The "Imagens" tab: the photographs of the order (file names inside the photo folder), adding one
// from a file and deleting the current one; both refused outside modification or insertion.
struct FotoOS {
    int idOsImagem = 0;
    QString imagem;
};
[[nodiscard]] QList<FotoOS> fotosOS(const ContextoOS& c, int idOs);
// The full path of a photograph (the photo folder is a prefix of the name).
[[nodiscard]] QString caminhoFoto(const ContextoOS& c, const QString& imagem);
// Asks for the file; the stored photo's name, or nothing.
std::optional<QString> adicionaFoto(const ContextoOS& c, const os::SessaoOS& sessao);
bool excluiFoto(const ContextoOS& c, const os::SessaoOS& sessao, int idOsImagem);

} // namespace kiv::services::ui
