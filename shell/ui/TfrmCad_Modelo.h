// The base of the register windows: "Ficha" and "Grade" pages, eleven buttons, the browse /
// insert / edit cycle with the user's rights, required editors, questions, deletion log and search.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "platform/ui/DataSource.h"
#include "shell/ui/TemPermissao.h"

#include <QDialog>
#include <QString>
#include <QUrl>
#include <functional>

class QGroupBox;
class QLabel;
class QToolButton;
class QTabWidget;
class QWidget;

namespace kiv::platform::ui {
class DbGrid;
class DialogService;
class Edit;
}

namespace kiv::shell {
class TDMExtra;
class TDMSeparado;
class Tdmgeral;
}

namespace kiv::shell::ui {

// What every register window is given by its opener.
struct CadastroContext {
    platform::ui::DialogService& dialogs;
    Tdmgeral& dmgeral;          // qryPermissao, qryLogin
    TDMSeparado& separado;      // qryLogs on the second connection
    TDMExtra& extra;            // qryProgramas, the program list
    // Empty: read from dmgeral.qryPermissao.
    TemPermissao tem_permissao;
    // Opens a help address in the system's browser; empty: the desktop's "open".
    std::function<void(const QUrl& endereco, QWidget* parent)> abreEndereco;
    // The kept instance of another window by class name ("TfrmCad_Vendedores"), created on first
    // use; nullptr when that window is not in this version (the caller then says so).
    std::function<QDialog*(const QString& classe)> janela;
    // Opens the central database when it is not open (shell::abreCentral over the data modules'
    // second connection): "" when open or tried, otherwise the message to show; throws when it
    // cannot be reached. Empty: this installation has none.
    std::function<QString()> conectaCentral = {};
};

class TfrmCad_Modelo : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmCad_Modelo(CadastroContext context, QWidget* parent = nullptr);
    ~TfrmCad_Modelo() override;

    // Shared by every register window for the whole run and never reset here: a window that sets
    // none of its own works with what the last register window set (detail windows rely on it).
    static inline QString codigo_acesso;
    static inline QString filtro_pesquisa;
    static inline QString endereco_ajuda;

    // A search expression for `coluna`: the text wrapped in '%' as one quoted literal, embedded
    // quotes doubled, so that no typed text can change the expression.
    [[nodiscard]] static QString filtroLike(const QString& coluna, const QString& texto);

    // Handlers; a descendant replaces them and calls the base one where the base work is wanted.
    virtual void FormShow();
    virtual void FormClose(platform::ui::CloseAction& action);
    virtual bool FormKeyDown(QKeyEvent& event);
    virtual bool FormKeyPress(QKeyEvent& event);
    virtual void testa();
    virtual void habilita_navegacao(bool valor);
    virtual void habilita(bool valor);
    virtual void pgcOpcoesChange();
    virtual void btnNovoClick();
    virtual void btnModificarClick();
    virtual void btnSalvarClick();
    virtual void btnCancelaClick();
    virtual void btnExcluirClick();
    virtual void btnPrimeiroClick();
    virtual void btnAnteriorClick();
    virtual void btnProximoClick();
    virtual void btnUltimoClick();
    virtual void speedbutton1Click();
    virtual void btnSairClick();
    virtual void DBGrd1DblClick();
    virtual bool DBGrd1KeyDown(QKeyEvent& event);
    virtual void dbgrdDBGrd1TitleClick(int column);
    virtual void edtPesquisaChange();

    // The table dataset bound to dsTabela (null before a descendant binds it).
    [[nodiscard]] platform::db::Dataset* tabela() const { return dsTabela->dataset(); }

    // Controls (the descendants place their editors on tsDetalhe and define the grid's columns).
    QWidget* pnl1 = nullptr;
    QToolButton* btnNovo = nullptr;
    QToolButton* btnModificar = nullptr;
    QToolButton* btnExcluir = nullptr;
    QToolButton* btnSalvar = nullptr;
    QToolButton* btnCancela = nullptr;
    QToolButton* btnPrimeiro = nullptr;
    QToolButton* btnAnterior = nullptr;
    QToolButton* btnProximo = nullptr;
    QToolButton* btnUltimo = nullptr;
    QToolButton* speedbutton1 = nullptr;
    QToolButton* btnSair = nullptr;
    QTabWidget* pgcOpcoes = nullptr;
    QWidget* tsDetalhe = nullptr;
    QWidget* tsGeral = nullptr;
    QGroupBox* grpPesquisa = nullptr;
    QLabel* lblPesquisa = nullptr;
    platform::ui::Edit* edtPesquisa = nullptr;
    platform::ui::DbGrid* dbgrdDBGrd1 = nullptr;
    platform::ui::DataSource* dsTabela = nullptr;

protected:
    void onShow() override { FormShow(); }
    void onClose(platform::ui::CloseAction& action) override { FormClose(action); }
    bool onKeyDown(QKeyEvent& event) override { return FormKeyDown(event); }
    bool onKeyPress(QKeyEvent& event) override { return FormKeyPress(event); }

    [[nodiscard]] platform::ui::DialogService& dialogs() const { return m_context.dialogs; }
    [[nodiscard]] const CadastroContext& context() const { return m_context; }
    // The right of the current program code ("inclui", "altera", "exclui", "ACESSO").
    [[nodiscard]] bool direito(const QString& coluna) const;
    // The showing's access check: the code set and the user's ACESSO right; a refusal says so and
    // closes the window. A descendant calls it once its code is set and before it opens any data,
    // returning when false; FormShow does not check twice in the same showing.
    [[nodiscard]] bool acessoLiberado();
    // Sets the navigation buttons from the dataset's begin and end flags.
    void ajustaNavegacao();
    // Drops the record being inserted or changed without asking, as when the work to begin it
    // failed half-way: nothing half-filled is left for "Gravar".
    void abandonaEdicao();
    // The first required editor (tag 1) that is empty, in the window's creation order, with the
    // name the message gives it; null when all are filled.
    [[nodiscard]] QWidget* campoObrigatorioVazio(QString& nome) const;
    // "Gravar" of a new record, after its question: false when it was refused (shown, the edit kept).
    // Posts the dataset; a register whose area writes its new records through a routine replaces it.
    virtual bool insereNovo(platform::db::Dataset& ds);
    // "Excluir" of the current record, after its question: false when the record was changed or deleted at
    // another workstation since it was read (nothing deleted, the message shown, the records read again).
    bool excluiRegistro(platform::db::Dataset& ds);

private:
    bool m_acessoConferido = false;  // within the FormShow being run
    bool m_acessoLiberado = false;
    bool m_recarregaAoCancelar = false;   // the last "Gravar" met a record changed elsewhere
    void buildUi();
    [[nodiscard]] QString nomeUsuario() const;
    [[nodiscard]] QString descricaoPrograma(const QString& codigo) const;

    CadastroContext m_context;
};

} // namespace kiv::shell::ui
