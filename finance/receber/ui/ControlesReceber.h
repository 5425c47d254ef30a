// Controls the receivables windows share: look-up lists over the shared queries, masked date fields,
// amount fields and the state list.
#pragma once

#include "finance/receber/TitulosManuais.h"

#include <QComboBox>
#include <QFormLayout>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace kiv::platform::db {
class Dataset;
}
namespace kiv::platform::ui {
class DialogService;
}

namespace kiv::finance::receber::ui {

inline constexpr const char* kMascaraData = "99/99/9999;_";
inline constexpr const char* kVazioData = "  /  /    ";

// A look-up list; Delete empties it (no key), and Backspace too when `comBackspace`.
[[nodiscard]] QComboBox* novoLookup(QWidget* pai, const QString& nome, bool comBackspace = false);
// The rows of `d` (key column, shown column) as the list's items; the chosen key is kept when present.
void preencheLookup(QComboBox* c, platform::db::Dataset& d, const QString& chave, const QString& texto);
// The chosen key, -1 when none.
[[nodiscard]] int codigoDe(const QComboBox* c);
void selecionaCodigo(QComboBox* c, int codigo);

[[nodiscard]] QLineEdit* novaData(QWidget* pai, const QString& nome);
// The date typed (day/month/year); null when empty or not a date.
[[nodiscard]] QDate dataDe(const QLineEdit* e);
[[nodiscard]] bool dataVazia(const QLineEdit* e);
// Shows the date and keeps it as the field's value.
void poeData(QLineEdit* e, const QDate& d);
// The title date check, on leaving the field: the mask's blanks keep the value, a text that is no
// date is refused naming the field and puts the kept value back. False when the text was refused.
bool confereDataDigitada(QLineEdit* e, platform::ui::DialogService& dialogs);
void ligaDataDigitada(QLineEdit* e, platform::ui::DialogService& dialogs);

// An amount field: only digits, the comma and Backspace reach it (`comPonto`: also ".").
[[nodiscard]] QLineEdit* novoValor(QWidget* pai, const QString& nome, bool comPonto = false);

// The cheque fields of the new-title, cheque and edit windows.
struct CamposCheque {
    QLineEdit* edtBanco = nullptr;
    QLineEdit* edtAgencia = nullptr;
    QLineEdit* edtCpfCnpj = nullptr;
    QLineEdit* edtEmitente = nullptr;
    QLineEdit* edtEndereco = nullptr;
    QLineEdit* edtNumero = nullptr;
    QLineEdit* edtComplemento = nullptr;
    QLineEdit* edtCidade = nullptr;
    QComboBox* cbbUf = nullptr;
    QLineEdit* edtCep = nullptr;
    QLineEdit* edtFone = nullptr;
    // Built into `form` with the captions of the screens.
    void cria(QWidget* pai, QFormLayout* form);
    [[nodiscard]] DadosCheque le() const;
    void poe(const DadosCheque& c);
    void limpa();
};

// The document with its dots, slash and hyphen (11 digits a CPF, else a CNPJ); digits only back.
[[nodiscard]] QString documentoFormatado(const QString& digitos);
[[nodiscard]] QString soDigitos(const QString& texto);
// Runs `f` when the control loses the focus (with the reason), or gets it.
void aoSair(QWidget* w, std::function<void(Qt::FocusReason)> f);
void aoEntrar(QWidget* w, std::function<void()> f);

// Upper-case typing for the fields the screens keep in capitals.
void emMaiusculas(QLineEdit* e);

// "Alerta" with OK and Cancel: true for OK.
// `grava`: a save, which Enter confirms; anything else asks for a click.
[[nodiscard]] bool confirma(platform::ui::DialogService& dialogs, const QString& texto, bool grava = false);

// A "..." button named `nome` that runs `f` when clicked.
[[nodiscard]] QToolButton* botaoReticencias(QWidget* pai, const char* nome, std::function<void()> f);
// `campo` with `botao` at its right, as one form row's field.
[[nodiscard]] QWidget* comBotao(QWidget* pai, QWidget* campo, QToolButton* botao);
// A date row of `form`: the masked field `nome`, checked as typed, and its "..." button `botao`,
// which puts the calendar's date (`selecionaData`, read on each click) in the field.
[[nodiscard]] QLineEdit* linhaData(QWidget* pai, QFormLayout* form, const std::function<QDate()>& selecionaData,
                                   platform::ui::DialogService& dialogs, const char* nome, const char* botao,
                                   const char* rotulo, QToolButton*& b);
// A push button named `nome` that Enter does not press.
[[nodiscard]] QPushButton* novoBotao(QWidget* pai, const char* nome, const QString& texto);
// The bottom row of `v`: the buttons at the right, in this order.
void linhaBotoes(QVBoxLayout* v, std::initializer_list<QPushButton*> botoes);

} // namespace kiv::finance::receber::ui
