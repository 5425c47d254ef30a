// The runner of the shop's Python scripts: pick a script, fill its parameter page, run it, read its output.
#pragma once

#include "platform/db/Query.h"

#include "platform/ui/BaseWindow.h"
#include "reports/personalizados/ExecutorPython.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <functional>
#include <memory>

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;

namespace kiv::reports::personalizados::ui {

// Where the scripts' login connects, with its password; throws DbError when it is not prepared or was changed.
using ConexaoDosScripts = std::function<ConexaoScript()>;
// The administrator's release the runner asks for each time it opens; false: it closes.
using LiberacaoScripts = std::function<bool()>;

class Tfrmpython : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    Tfrmpython(shell::ui::CadastroContext context, ConexaoDosScripts conexao, std::shared_ptr<ExecutorPython> executor,
               LiberacaoScripts liberacao = {}, QWidget* parent = nullptr);

    void FormShow();
    void btnAvancarClick();
    void btnExecutarClick();
    void btnScriptsClick();
    // "Parar": stops the run under way.
    void btnPararClick();
    // Builds the parameter inputs from `AJsonStr`; false (with a message) when the layout is refused.
    bool GerarInterfaceParametros(const QString& AJsonStr);
    // The inputs' values by their "nome_campo".
    [[nodiscard]] QHash<QString, QString> valoresParametros() const;

    QPushButton* btnScripts = nullptr;
    QTabWidget* pgcPython = nullptr;
    QListWidget* lstScripts = nullptr;
    QPushButton* btnAvancar = nullptr;
    QScrollArea* scrlParametros = nullptr;
    QWidget* pnlParametros = nullptr;
    QPushButton* btnExecutar = nullptr;
    QPlainTextEdit* mmoSaida = nullptr;
    QPushButton* btnParar = nullptr;

protected:
    void onShow() override { FormShow(); }
    // A run still going when the window closes is stopped.
    void onClose(platform::ui::CloseAction& action) override;

private:
    [[nodiscard]] QString colunaAtual(const char* coluna) const;
    shell::ui::CadastroContext m_context;
    platform::db::Query qryPython;
    ConexaoDosScripts m_conexao;
    std::shared_ptr<ExecutorPython> m_executor;
    LiberacaoScripts m_liberacao;
    void emExecucao(bool sim);
    void terminou(const ExecutorPython::Resultado& r);
};

} // namespace kiv::reports::personalizados::ui
