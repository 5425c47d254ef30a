// The programs window "Cadastro Programa": the catalogue of program codes the rights are given on.
#pragma once

#include "platform/ui/BaseWindow.h"

class QPushButton;
class QTabWidget;

namespace kiv::platform::ui {
class DataSource;
class DbEdit;
class DbGrid;
class Edit;
}

namespace kiv::conf_tool::ui {

struct ContextoConf;

class TfrmCad_programa : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmCad_programa(ContextoConf& contexto, QWidget* parent = nullptr);

    void FormShow();
    void habilita(bool editando);
    void btnNovoClick();
    void btnModificarClick();
    void btnGravarClick();
    void btnCancelarClick();
    void btnExcluirClick();
    void edtPesquisaChange();

    QTabWidget* pgc1 = nullptr;
    platform::ui::DbEdit* dbedtCODIGO = nullptr;
    platform::ui::DbEdit* dbedtDESCRICAO = nullptr;
    platform::ui::Edit* edtPesquisa = nullptr;
    platform::ui::DbGrid* dbgrd1 = nullptr;
    QPushButton* btnFechar = nullptr;
    QPushButton* btnNovo = nullptr;
    QPushButton* btnModificar = nullptr;
    QPushButton* btnExcluir = nullptr;
    QPushButton* btnGravar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnAnterior = nullptr;
    QPushButton* btnProximo = nullptr;
    QPushButton* btnUltimo = nullptr;
    QPushButton* btnPrimeiro = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    // A save is confirmed with Enter; anything else that drops or changes work asks for a click.
    [[nodiscard]] bool confirma(const QString& pergunta, bool grava = false);
    void recarrega();

    ContextoConf& m_ctx;
    platform::ui::DataSource* dtsProgramas = nullptr;
};

} // namespace kiv::conf_tool::ui
