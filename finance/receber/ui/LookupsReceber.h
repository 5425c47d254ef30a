// The look-ups the title windows share: the shared queries reopened with a window's statements, and
// the register buttons beside them.
#pragma once

#include "finance/receber/ui/ServicosReceber.h"

#include <QComboBox>
#include <QFormLayout>
#include <QToolButton>

namespace kiv::finance::receber::ui {

struct LookupsTitulo {
    QComboBox* cliente = nullptr;
    QComboBox* tipo = nullptr;
    QComboBox* localizacao = nullptr;
    QComboBox* operacao = nullptr;
};

// Active customers by name; types, locations and operations not marked "NAO" (`ordemDescricao`:
// sorted by description). The chosen keys are kept.
void reabreLookupsTitulo(const ServicosReceber& s, const LookupsTitulo& l, bool ordemDescricao);

// The register's button: opens `classe` and, when its list stands on a row afterwards, chooses that
// row's key in `lista` (the look-ups are read again, so a new row is there).
void botaoCadastro(const ServicosReceber& s, const LookupsTitulo& l, QComboBox* lista, const QString& classe);

// A look-up row of `form`: the list `nome` and its "..." button `botao`, which opens register `classe`
// over the window's look-ups as they stand at the click.
[[nodiscard]] QComboBox* linhaCadastro(const ServicosReceber& s, std::function<LookupsTitulo()> lookups, QWidget* pai,
                                       QFormLayout* form, const char* nome, const char* botao, const char* rotulo,
                                       const char* classe, QToolButton** b = nullptr);

// The company's value mask, "###,##0.00" when it has none.
[[nodiscard]] QString mascaraValor(const ServicosReceber& s);
// A company setting as text.
[[nodiscard]] QString empresa(const ServicosReceber& s, const char* coluna);

} // namespace kiv::finance::receber::ui
