// Routines the party windows share: questions, modal showing of other windows, editors and the
// postal-code fill.
#pragma once

#include "registers/partes/PartesRegras.h"
#include "shell/Estados.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>

#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"

#include <QAbstractButton>

class QComboBox;
class QDialog;
class QGridLayout;
class QKeyEvent;
class QPushButton;
class QWidget;

namespace kiv::platform::db {
class Connection;
class Dataset;
class Query;
}

namespace kiv::platform::ui {
class BaseWindow;
class DataSource;
class DbComboBox;
class DbEdit;
class DbLookupComboBox;
class DialogService;
}

namespace kiv::registers::partes::ui {

// "Confirmação" with Yes and No, No as default; true for Yes.
// `grava`: a save, which Enter confirms; anything else answers "Não" to Enter.
[[nodiscard]] bool confirma(platform::ui::DialogService& dialogs, const QString& pergunta, bool grava = false);
// The message when a window of another area is not in this version.
[[nodiscard]] QString telaIndisponivel();

// A key press that a digits-only editor refuses: a character other than a digit or one of
// `outros`, or a Ctrl combination (a paste would bring letters in), save Ctrl+C when `copia`.
// Backspace and keys that type nothing pass.
[[nodiscard]] bool teclaRecusada(const QKeyEvent& e, const QString& outros, bool copia);

// Shows a window modally (tests put their own in its place).
using MostraModal = std::function<void(QDialog& janela)>;
void mostraModalPadrao(QDialog& janela);

// Writes what the window's editors hold and have not written yet into their fields.
void gravaEditores(platform::ui::BaseWindow& janela);

using shell::ufs;

// Editors of a record page: an editor bound to a field, named for the window's handlers.
[[nodiscard]] platform::ui::DbEdit* editor(QWidget* parent, platform::ui::DataSource* source, const char* nome,
                                           const char* campo,
                                           platform::ui::CharCase caixa = platform::ui::CharCase::Upper);
[[nodiscard]] platform::ui::DbComboBox* lista(QWidget* parent, platform::ui::DataSource* source, const char* nome,
                                              const char* campo, const QStringList& itens);
// A drop-down of `lista` keyed by `chave` showing `mostra`; bound to `campo` of `source` when given.
[[nodiscard]] platform::ui::DbLookupComboBox* lookupLista(QWidget* parent, const char* nome,
                                                         platform::ui::DataSource* lista, const char* chave,
                                                         const char* mostra,
                                                         platform::ui::DataSource* source = nullptr,
                                                         const char* campo = nullptr);
// One editor of a party record, as a row: its name, field, maximum length (0: the field's own), letter case
// and whether it is required (tag 1).
struct CampoParte {
    const char* nome;
    const char* campo;
    int tamanho = 0;
    platform::ui::CharCase caixa = platform::ui::CharCase::Upper;
    bool obrigatorio = false;
};
// The editors of `campos`, made in their order (the order of the focus chain).
[[nodiscard]] QList<platform::ui::DbEdit*> editores(QWidget* parent, platform::ui::DataSource* source,
                                                    std::initializer_list<CampoParte> campos);

// The address block of a party record: postal code, street, number, complement, district, city and state, with
// the names each window gives them. The postal code's look-up button is the window's own: `botaoCep` makes it
// right after the code's editor, where it stands in the focus chain.
struct NomesEndereco {
    const char* cep;
    const char* endereco;
    const char* numero;
    const char* complemento;
    const char* bairro;
    const char* cidade;
    const char* uf;
    int tamanhoCep = 0;        // 0: the field's own
    bool obrigatorio = false;  // every part but the complement required (tag 1)
};
struct BlocoEndereco {
    platform::ui::DbEdit* cep = nullptr;
    QPushButton* botaoCep = nullptr;
    platform::ui::DbEdit* endereco = nullptr;
    platform::ui::DbEdit* numero = nullptr;
    platform::ui::DbEdit* complemento = nullptr;
    platform::ui::DbEdit* bairro = nullptr;
    platform::ui::DbEdit* cidade = nullptr;
    platform::ui::DbComboBox* uf = nullptr;
};
[[nodiscard]] BlocoEndereco blocoEndereco(QWidget* parent, platform::ui::DataSource* source, const NomesEndereco& nomes,
                                          const std::function<QPushButton*()>& botaoCep);

// The small "..." button beside a field.
[[nodiscard]] QPushButton* botaoReticencias(QWidget* parent, const char* nome, const QString& dica);
// The field and its button on one line (both move into the line's widget).
[[nodiscard]] QWidget* comBotao(QWidget* parent, QWidget* campo, QPushButton* botao);
// Puts a caption over the control in the grid, at (linha, coluna) of the form's own rows.
void poe(QGridLayout* grade, int linha, int coluna, const QString& rotulo, QWidget* controle, int colunas = 1);

// A click of the button runs the window's handler; what it throws goes to the error handler.
template <class Janela>
void liga(QAbstractButton* botao, Janela* janela, void (Janela::*handler)())
{
    QObject::connect(botao, &QAbstractButton::clicked, janela,
                     [janela, handler] { platform::ui::guarded(janela, [&] { (janela->*handler)(); }); });
}

// The street, district, city and state of the postal code `cep` (digits) into `destino`; false
// when the table of postal codes does not have it.
bool enderecoDoCep(platform::db::Connection& conn, const QString& cep, platform::db::Dataset& destino);
// The postal code, street, district and city the look-up window left current in `qryCep` into
// `destino`; false when it left none.
bool enderecoConsultado(const platform::db::Query& qryCep, platform::db::Dataset& destino);

} // namespace kiv::registers::partes::ui
