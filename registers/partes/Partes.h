// Routines the party registers share: document checks, questions, modal showing of other windows.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "platform/ui/Edit.h"

class QComboBox;
class QDialog;
class QGridLayout;
class QWidget;

namespace kiv::platform::ui {
class BaseWindow;
class DataSource;
class DbComboBox;
class DbEdit;
class DialogService;
}

namespace kiv::registers::partes {

// The kinds of document the registers check.
enum class Documento { CPF, CNPJ, IE, CEP };

// True when the variant holds nothing.
[[nodiscard]] bool valor_vazio(const QVariant& valor);
// The characters "0" to "9" of the text.
[[nodiscard]] QString apenas_digitos(const QString& texto);
// The verdict of the document validator; `complemento` is the state for a state registration.
// Eleven or fourteen zeros stand for a missing CPF or CNPJ and pass.
[[nodiscard]] bool valida_documento(const QString& texto, Documento tipo, const QString& complemento = {});
// "Confirmação" with Yes and No, No as default; true for Yes.
[[nodiscard]] bool confirma(platform::ui::DialogService& dialogs, const QString& pergunta);
// The message when a window of another area is not in this version.
[[nodiscard]] QString telaIndisponivel();

// Shows a window modally (tests put their own in its place).
using MostraModal = std::function<void(QDialog& janela)>;
void mostraModalPadrao(QDialog& janela);

// Writes what the window's editors hold and have not written yet into their fields.
void gravaEditores(platform::ui::BaseWindow& janela);

// The 27 state abbreviations.
[[nodiscard]] const QStringList& ufs();

// Editors of a record page: an editor bound to a field, named for the window's handlers.
[[nodiscard]] platform::ui::DbEdit* editor(QWidget* parent, platform::ui::DataSource* source, const char* nome,
                                           const char* campo,
                                           platform::ui::CharCase caixa = platform::ui::CharCase::Upper);
[[nodiscard]] platform::ui::DbComboBox* lista(QWidget* parent, platform::ui::DataSource* source, const char* nome,
                                              const char* campo, const QStringList& itens);
// Puts a caption over the control in the grid, at (linha, coluna) of the form's own rows.
void poe(QGridLayout* grade, int linha, int coluna, const QString& rotulo, QWidget* controle, int colunas = 1);

} // namespace kiv::registers::partes
