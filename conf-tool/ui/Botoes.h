// Small builders the tool's windows share.
#pragma once

#include "platform/ui/UnhandledError.h"

#include <QPushButton>
#include <QString>
#include <utility>

namespace kiv::conf_tool::ui {

// A push button with its name and caption; a click runs `acao`, errors going to the error handler.
template <class F>
QPushButton* botao(QWidget* pai, const QString& nome, const QString& legenda, F acao)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, pai, [pai, acao = std::move(acao)] {
        platform::ui::guarded(pai, [&] { acao(); });
    });
    return b;
}

} // namespace kiv::conf_tool::ui
