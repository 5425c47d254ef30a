// The workshop's look-ups: vehicles with their owner, services with their group, technicians. Each is
// kept by the registry and shown modally; the routines at the end are how the other windows use them.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"
#include "services/ui/EscolhasOficina.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QStringList>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QKeyEvent;
class QPushButton;
class QVBoxLayout;

namespace kiv::platform::ui {
class DataSource;
class DbGrid;
class Edit;
}

namespace kiv::services::ui {

// What the three look-ups share: the search box with its column list over a grid and the bottom bar.
class JanelaConsultaOficina : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    JanelaConsultaOficina(shell::ui::CadastroContext context, const QString& objeto, const QString& titulo,
                          QWidget* parent = nullptr);

    QGroupBox* grpPesquisa = nullptr;
    QComboBox* cbbCampo = nullptr;   // null without a column list
    platform::ui::Edit* edtPesquisa = nullptr;
    platform::ui::DbGrid* dbgrd1 = nullptr;

protected:
    void criaPesquisa(const QStringList& campos, const QString& rotulo = QStringLiteral("Argumento para pesquisa"));
    void criaGrade(platform::db::Dataset* dataset);
    QPushButton* botao(const char* nome, const QString& texto);
    void fimBarra();
    void aoClicar(QPushButton* botao, std::function<void()> acao);
    void aoMudarPesquisa(std::function<void()> acao);
    void aoEnterNaGrade(std::function<void()> acao);
    bool cancelaComEsc(const QKeyEvent& event);
    [[nodiscard]] bool direito(const QString& programa, const QString& coluna) const;
    // The register of that class shown modally; false (after saying so) when this version has none.
    bool mostraCadastro(const QString& classe, bool modal = true);

    [[nodiscard]] const shell::ui::CadastroContext& context() const { return m_context; }

    QVBoxLayout* m_layout = nullptr;
    QHBoxLayout* m_barra = nullptr;
    platform::ui::DataSource* dsConsulta = nullptr;

private:
    shell::ui::CadastroContext m_context;
};

class TfrmConsulta_veiculos : public JanelaConsultaOficina {
    Q_OBJECT
public:
    explicit TfrmConsulta_veiculos(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void FormShow();
    void edtPesquisaChange();
    void cbb1Change();
    void btn1Click();   // "Acessar Cadastro"

    platform::db::Query qryConsulta_veiculos;
    QCheckBox* chkTodos = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* btnSelecionar = nullptr;
    QPushButton* btnCancelar = nullptr;
    // The service order's customer and vehicle while the order screen asks; none for the reports.
    std::optional<int> clienteDaOrdem;
    int veiculoDaOrdem = 0;

protected:
    void onShow() override { FormShow(); }
    bool onKeyPress(QKeyEvent& event) override { return cancelaComEsc(event); }
};

class TfrmConsulta_Servicos : public JanelaConsultaOficina {
    Q_OBJECT
public:
    explicit TfrmConsulta_Servicos(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void FormShow();
    void edtPesquisaChange();
    void btn1Click();   // "Acessar Cadastro"

    platform::db::Query qryConsulta_Servicos;
    QPushButton* btn1 = nullptr;
    QPushButton* btnSelecionar = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    void onShow() override { FormShow(); }
    bool onKeyPress(QKeyEvent& event) override { return cancelaComEsc(event); }

private:
    void reabreServicos(const QString& texto);
};

class TfrmConsulta_tecnicos : public JanelaConsultaOficina {
    Q_OBJECT
public:
    explicit TfrmConsulta_tecnicos(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void FormShow();
    void edtPesquisaChange();
    void btn1Click();   // "Acessar Cadastro"

    platform::db::Query qryConsulta_tecnicos;
    QPushButton* btn1 = nullptr;
    QPushButton* btnSelecionar = nullptr;

protected:
    void onShow() override { FormShow(); }
    bool onKeyPress(QKeyEvent& event) override { return cancelaComEsc(event); }
};

} // namespace kiv::services::ui
