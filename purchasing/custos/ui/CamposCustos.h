// Small pieces the windows of this share have in common.
#pragma once

#include "purchasing/custos/ui/ServicosCustos.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QString>

namespace kiv::purchasing::custos::ui {

// A date edit with the mask "!99/99/9999" (or "!99/99/0000"): empty as "  /  /    ".
[[nodiscard]] QLineEdit* campoData(QWidget* pai, const char* nome);
[[nodiscard]] QDate dataDoCampo(const QLineEdit* e);
void poeData(QLineEdit* e, const QDate& d);
// A box that takes only digits (and, with `virgula`, the comma), at most `tamanho` characters.
void soNumeros(QLineEdit* e, bool virgula, int tamanho = 0);
// The suppliers' look-up by the named column, keyed by `codigo`.
void carregaFornecedores(const ServicosCustos& s, QComboBox* c, const char* coluna);
// The supplier search window; its `codigo` becomes the look-up's choice.
void escolheFornecedor(const ServicosCustos& s, QComboBox* c);
// The calendar dialog's date into the field (nothing when cancelled).
void escolheData(const ServicosCustos& s, QLineEdit* e);

} // namespace kiv::purchasing::custos::ui
