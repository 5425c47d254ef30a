// How the workshop's register windows lay out their record page: a caption over each editor, an editor
// with its "..." button, and buttons whose clicks report their errors.
#pragma once

#include "platform/ui/UnhandledError.h"

#include <QPushButton>
#include <QString>

class QGridLayout;
class QWidget;

namespace kiv::services::ui {

// The caption at (linha, coluna) of the grid and the widget below it; the caption names `campo` when the
// widget is a box that holds the editor.
void poe(QGridLayout* g, int linha, int coluna, const QString& rotulo, QWidget* w, int colunas = 1,
         QWidget* campo = nullptr);

// A box with `w` and its button beside it.
[[nodiscard]] QWidget* comBotao(QWidget* pai, QWidget* w, QPushButton* botao);

// The small "..." button that opens a look-up or a register.
[[nodiscard]] QPushButton* reticencias(QWidget* pai, const char* nome);

// A click on `botao` runs the window's handler, its errors reported instead of thrown into the event loop.
template <class Janela>
void aoClicar(Janela* janela, QPushButton* botao, void (Janela::*acao)())
{
    QObject::connect(botao, &QPushButton::clicked, janela,
                     [janela, acao] { platform::ui::guarded(janela, [janela, acao] { (janela->*acao)(); }); });
}

} // namespace kiv::services::ui
