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

// Where the scripts' read-only login connects, with its password; throws DbError when it is not prepared.
using ConexaoDosScripts = std::function<ConexaoScript()>;

class Tfrmpython : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    Tfrmpython(shell::ui::CadastroContext context, ConexaoDosScripts conexao, std::shared_ptr<ExecutorPython> executor,
               QWidget* parent = nullptr);

    void FormShow();
    void btnAvancarClick();
    void btnExecutarClick();
    void btnScriptsClick();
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

protected:
    void onShow() override { FormShow(); }

private:
    [[nodiscard]] QString colunaAtual(const char* coluna) const;
    shell::ui::CadastroContext m_context;
    platform::db::Query qryPython;
    ConexaoDosScripts m_conexao;
    std::shared_ptr<ExecutorPython> m_executor;
};

} // namespace kiv::reports::personalizados::ui
