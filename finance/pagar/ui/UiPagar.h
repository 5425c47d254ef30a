// Small pieces the payables windows share: look-up combos over a statement, buttons, dates,
// the confirmation question, the logged user and the rights of the payables program.
#pragma once

#include "finance/pagar/ContasPagar.h"
#include "platform/db/SqlParams.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QString>
#include <functional>

class QComboBox;
class QDateEdit;
class QDialog;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace kiv::finance::pagar::ui {

inline const QString kProgramaPagar = QStringLiteral("F0200");
inline const QString kAcessoNegado = QStringLiteral("Acesso negado para seu usuário!");

QComboBox* comboConsulta(QWidget* pai, const char* nome);
// The statement's first column is the key, the second is shown; the chosen key is kept when still there.
void recarrega(QComboBox* combo, kiv::platform::db::Connection& conn, const QString& sql,
               const kiv::platform::db::Params& params = {});
// The key of the choice; -1 when none (Delete clears a look-up to none).
[[nodiscard]] int chave(const QComboBox* combo);
[[nodiscard]] QString chaveTexto(const QComboBox* combo);
void escolhe(QComboBox* combo, const QVariant& chave);
QPushButton* botao(QWidget* pai, const char* nome, const QString& texto);
QLineEdit* edit(QWidget* pai, const char* nome);
QDateEdit* dataEdit(QWidget* pai, const char* nome);
QTableWidget* grade(QWidget* pai, const char* nome, const QStringList& titulos);
void celula(QTableWidget* g, int linha, int coluna, const QString& texto, bool direita = false);
[[nodiscard]] QString dataTexto(const QDate& d);

// "Alerta", OK/Cancel: true for OK.
// `grava`: a save, which Enter confirms; anything else asks for a click.
[[nodiscard]] bool confirma(kiv::platform::ui::DialogService& dialogs, const QString& texto, bool grava = false);
[[nodiscard]] QString usuario(kiv::shell::Tdmgeral& dm);
[[nodiscard]] bool temDireito(kiv::shell::ui::CadastroContext& ctx, const QString& coluna);
[[nodiscard]] kiv::finance::pagar::Autor autor(kiv::shell::ui::CadastroContext& ctx);
// The current branch: the current row of the shared branch query; 0 when none is chosen.
[[nodiscard]] int filialAtual(kiv::shell::Tdmgeral& dm);
[[nodiscard]] QString nomeFilialAtual(kiv::shell::Tdmgeral& dm);
// A company setting of `empresa`; "" when none.
[[nodiscard]] QString empresa(kiv::platform::db::Connection& conn, const QString& coluna);

class TfrmContas_Pagar;
// Opens the register `classe` (or the supplier search) modally and returns the code its list stands
// on afterwards; invalid when the window is not in this version (which it then says).
[[nodiscard]] QVariant escolheEm(TfrmContas_Pagar& tela, const QString& classe);

// How a window shows another modally: the dialog's exec unless tests hand their own.
using MostraModal = std::function<void(QDialog&)>;
void mostra(const MostraModal& m, QDialog& janela);

} // namespace kiv::finance::pagar::ui
