// Small pieces the stock windows share: look-up combos over a query, buttons, the confirmation
// question and the logged-in user.
#pragma once

#include "registers/estoque/EstoqueComum.h"
#include "registers/estoque/ManutencaoPrecos.h"
#include "registers/estoque/ZeraEstoque.h"
#include "platform/db/SqlParams.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QString>

class QComboBox;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace kiv::platform::db {
class Connection;
class Dataset;
}
namespace kiv::platform::ui {
class DialogService;
}
namespace kiv::shell {
class Tdmgeral;
}

namespace kiv::registers::estoque::ui {

// A combo whose items are the query's rows: the second column shown, the first as the key.
QComboBox* comboConsulta(QWidget* pai, const char* nome);
// Fills it again, keeping the chosen key when it is still there; no choice at first.
void recarrega(QComboBox* combo, kiv::platform::db::Connection& conn, const QString& sql,
               const kiv::platform::db::Params& params = {});
QPushButton* botao(QWidget* pai, const char* nome, const QString& texto);
// "Alerta", OK/Cancel: true for OK.
// `grava`: a save, which Enter confirms; anything else asks for a click.
[[nodiscard]] bool confirma(kiv::platform::ui::DialogService& dialogs, const QString& texto, bool grava = false);
[[nodiscard]] UsuarioLogado usuarioLogado(kiv::shell::Tdmgeral& dm);
[[nodiscard]] int chave(const QComboBox* combo);

// Opens the register `classe` modally; afterwards the combo takes the code `campo` of the current
// row of the register's shared list `lista` (the group or brand the user last stood on).
void escolheNoCadastro(kiv::shell::ui::CadastroContext& ctx, const QString& classe, QComboBox* combo,
                       kiv::platform::db::Dataset& lista, const QString& campo);
// The combo with a small picker button beside it, as one row widget.
QWidget* comBotao(QWidget* pai, QComboBox* combo, QPushButton* botao);

// The combo with its register button `nomeBotao` ("...") beside it, wired to escolheNoCadastro.
QWidget* comCadastro(kiv::shell::ui::CadastroContext& ctx, QWidget* pai, QComboBox* combo, const char* nomeBotao,
                     const QString& classe, kiv::platform::db::Dataset& lista, const QString& campo);

// The window's own check of the "acesso" right when it is shown: without it, the alert
// "Acesso negado para seu usuário!" and the window closes. True when refused.
bool acessoNegado(kiv::shell::ui::CadastroContext& ctx, kiv::platform::ui::BaseWindow& janela, const QString& codigo);

// The "Zerar" (btn3) and "Cancelar" (btn4) buttons of the stock zeroing windows, at the right.
void botoesZerar(QWidget* w, QVBoxLayout* layout, QPushButton*& zerar, QPushButton*& cancelar);
// Zeroes the stock of the rows `modo` picks, once the user confirms; by group, one group at least.
void zeraComConfirmacao(kiv::shell::ui::CadastroContext& ctx, ModoZeragem modo, const FiltroGrupos& g);

} // namespace kiv::registers::estoque::ui
