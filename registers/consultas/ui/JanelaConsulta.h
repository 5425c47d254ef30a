// What the look-up windows share: the search box with its optional field list over a grid, the
// bottom bar, the right check on showing and the opening of a register at a record.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "platform/ui/DataSource.h"
#include "shell/ui/Telas.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QStringList>
#include <functional>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QKeyEvent;
class QPushButton;
class QVBoxLayout;

namespace kiv::platform::ui {
class DbGrid;
class Edit;
}

namespace kiv::registers::consultas::ui {

inline constexpr const char* kAcessoNegado = "Acesso negado para seu usuário!";
inline constexpr const char* kJanelaIndisponivel = "Esta tela não está disponível nesta versão do sistema.";

// Return or the keypad's Enter.
[[nodiscard]] bool ehEnter(const QKeyEvent& event);

class JanelaConsulta : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    JanelaConsulta(shell::ui::CadastroContext context, const QString& objeto, const QString& titulo,
                   QWidget* parent = nullptr);

    // Null in the windows without them.
    QGroupBox* grpPesquisa = nullptr;
    QComboBox* cbbCampo = nullptr;
    platform::ui::Edit* edtPesquisa = nullptr;
    platform::ui::DbGrid* dbgrd1 = nullptr;
    platform::ui::DataSource* dsConsulta = nullptr;

protected:
    // The search box (upper case) with the field list when `campos` is not empty.
    void criaPesquisa(const QStringList& campos, const QString& rotulo = QStringLiteral("Argumento para pesquisa"));
    void criaGrade(platform::db::Dataset* dataset);
    // A button of the bottom bar, in the order asked for.
    QPushButton* botao(const char* nome, const QString& texto, bool principal = false);
    void fimBarra();

    // Handlers run from Qt with their errors reported, not thrown through the event loop.
    void aoClicar(QPushButton* botao, std::function<void()> acao);
    void aoMudarPesquisa(std::function<void()> acao);
    // Enter in the search box moves to the grid.
    void enterNaPesquisaVaiAGrade();
    // Enter in the grid runs `acao`.
    void aoEnterNaGrade(std::function<void()> acao);
    // Esc closes with Cancel; false for any other key.
    bool cancelaComEsc(const QKeyEvent& event);

    // The local search on the column chosen in `cbbCampo`, once the dataset is open.
    void filtraPeloCampo(platform::db::Dataset& dataset);

    // The configured columns of `tabela` applied to the grid's dataset up to the first row naming
    // a column the dataset does not have, which then raises an error (the later rows stay unapplied).
    void aplicaTelasAteErro(const QString& tabela, const shell::ui::TelaPassos& passos);

    // False after the refusal message, with the window closing once shown.
    bool confereAcesso(const QString& codigo);
    // Puts the key into `codigo_localizar` and shows the window of that class modally; false
    // (after saying so) when this version has no such window.
    bool abreCadastro(const QString& classe, const QString& chave);
    // The same at the key (first column) of the current row of `consulta`; no key when it is
    // closed or empty.
    bool abreCadastroDaLinha(const QString& classe, const platform::db::Dataset& consulta);
    // After a register closed: moves `consulta` to the record the register stands on, matched by `campo`.
    static void localizaCadastrado(platform::db::Dataset& consulta, const platform::db::Dataset& cadastro,
                                   const QString& campo);
    // Opened by a caller that passed a key (`codigo_localizar`): moves `consulta` to that record by
    // `campo` and clears the key; true when it moved.
    static bool localizaPedido(platform::db::Dataset& consulta, const QString& campo);

    [[nodiscard]] const shell::ui::CadastroContext& context() const { return m_context; }
    [[nodiscard]] platform::ui::DialogService& dialogs() const { return m_context.dialogs; }

    QVBoxLayout* m_layout = nullptr;
    QHBoxLayout* m_barra = nullptr;

private:
    shell::ui::CadastroContext m_context;
};

} // namespace kiv::registers::consultas::ui

namespace kiv::registers::consultas::ui {

// The municipality look-up of this version (by class name), for busca_codigo_ibge; empty when there
// is none, so that a name not found gives the empty code.
[[nodiscard]] std::function<bool(int id_uf_ibge, const QString& municipio)>
consultaMunicipio(const shell::ui::CadastroContext& context);

} // namespace kiv::registers::consultas::ui
