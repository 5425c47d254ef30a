// The users window "Cadastro de Usuários": the user's fields, his rights by program code and the list; a
// password is stored only as the main program keeps it (its salted hash), so the same user logs in to both.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace kiv::platform::ui {
class DataSource;
class DbComboBox;
class DbEdit;
class DbGrid;
class Edit;
}

namespace kiv::conf_tool::ui {

struct ContextoConf;

class TfrmCad_Usuarios : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmCad_Usuarios(ContextoConf& contexto, QWidget* parent = nullptr);

    void FormShow();
    void habilita(bool editando);
    void btnNovoClick();
    void btnModificarClick();
    void btnGravarClick();
    void btnCancelarClick();
    void btnExcluirClick();
    void btnPrimeiroClick();
    void btnAnteriorClick();
    void btnProximoClick();
    void btnUltimoClick();
    void btnDigitalClick();
    [[nodiscard]] QString RetornarDigital();
    void carrega_acessos();
    void edtFiltroChange();
    void edtPesquisaChange();
    void btnModificarAcessoClick();
    void btnHabilitarTodosClick();
    void btnDesabilitarTodosClick();
    void btnCopiarAcessosClick();

    QTabWidget* pgc1 = nullptr;
    platform::ui::DbEdit* dbedtIDUSUARIO = nullptr;
    platform::ui::DbEdit* dbedtNOME = nullptr;
    platform::ui::Edit* edtSenha = nullptr;
    platform::ui::Edit* edtRepita = nullptr;
    platform::ui::DbComboBox* dbcbbOPERADOR_CAIXA = nullptr;
    platform::ui::DbComboBox* dbcbbatudemcaixa = nullptr;
    platform::ui::DbComboBox* dbcbbATIVO = nullptr;
    platform::ui::DbEdit* dbedtdigital = nullptr;
    QPushButton* btnDigital = nullptr;
    QLabel* lblDigital = nullptr;
    QLabel* lblUsuarioAcessos = nullptr;
    platform::ui::Edit* edtFiltro = nullptr;
    platform::ui::DbGrid* dbgrdAcessos = nullptr;
    QPushButton* btnModificarAcesso = nullptr;
    QPushButton* btnHabilitarTodos = nullptr;
    QPushButton* btnDesabilitarTodos = nullptr;
    QPushButton* btnCopiarAcessos = nullptr;
    platform::ui::Edit* edtPesquisa = nullptr;
    platform::ui::DbGrid* dbgrdUsuarios = nullptr;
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

    // The rights rows of the current user, as the tab shows them.
    platform::db::Query qryAcessosUsuario;

protected:
    void onShow() override { FormShow(); }
    bool onKeyPress(QKeyEvent& event) override;

private:
    void buildUi();
    [[nodiscard]] int idAtual() const;
    // A save is confirmed with Enter; anything else that drops or changes work asks for a click.
    [[nodiscard]] bool confirma(const QString& pergunta, bool grava = false);
    void recarrega(const QVariant& nome);

    ContextoConf& m_ctx;
    platform::ui::DataSource* dtsUsuarios = nullptr;
    platform::ui::DataSource* dtsAcessos = nullptr;
    QList<QWidget*> m_editores;
    bool m_alteradoEmOutra = false;   // the last "Gravar" found the user changed elsewhere: "Cancelar" reads it again
};

} // namespace kiv::conf_tool::ui
