#include "services/ui/FichaOficina.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace kiv::services::ui {

void poe(QGridLayout* g, int linha, int coluna, const QString& rotulo, QWidget* w, int colunas, QWidget* campo)
{
    auto* l = new QLabel(rotulo, w->parentWidget());
    l->setBuddy(campo ? campo : w);
    g->addWidget(l, linha * 2, coluna);
    g->addWidget(w, linha * 2 + 1, coluna, 1, colunas);
}

QWidget* comBotao(QWidget* pai, QWidget* w, QPushButton* botao)
{
    auto* box = new QWidget(pai);
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(w);
    l->addWidget(botao);
    l->addStretch(1);
    return box;
}

QPushButton* reticencias(QWidget* pai, const char* nome)
{
    auto* b = new QPushButton(QStringLiteral("..."), pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setFixedWidth(28);
    // As a speed button: a click does not take the focus, so the box beside it is not left (nor checked).
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace kiv::services::ui
