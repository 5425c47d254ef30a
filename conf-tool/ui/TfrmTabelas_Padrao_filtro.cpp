/*
 * Builds a small fixed-width modal window, a combo box over three buttons, and turns the way it
 * was closed into a FiltroTelas. The buttons carry no data: each only sets its own modal result.
 * The caller goes through escolhe, which refills the combo, blocks in showModal and reads the
 * choice once the window has closed.
 */
#include "conf-tool/ui/TfrmTabelas_Padrao_filtro.h"

#include "conf-tool/ui/Botoes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kiv::conf_tool::ui {

using platform::ui::ModalResult;

TfrmTabelas_Padrao_filtro::TfrmTabelas_Padrao_filtro(QWidget* parent) : BaseWindow(parent)
{
    setObjectName(QStringLiteral("frmTabelas_Padrao_filtro"));
    setWindowTitle(QStringLiteral("Filtrar"));
    dblkcbb1 = new QComboBox(this);
    dblkcbb1->setObjectName(QStringLiteral("dblkcbb1"));
    btnFiltrar = botao(this, QStringLiteral("btnFiltrar"), QStringLiteral("Filtrar"), [this] { setModalResult(ModalResult::Ok); });
    // "All" closes with its own result
    btnTodos = botao(this, QStringLiteral("btnTodos"), QStringLiteral("Todos"), [this] { setModalResult(ModalResult::Yes); });
    btnCancelar = botao(this, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"),
                        [this] { setModalResult(ModalResult::Cancel); });
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnFiltrar);
    botoes->addWidget(btnTodos);
    botoes->addWidget(btnCancelar);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Filtro"), this));
    lay->addWidget(dblkcbb1);
    lay->addLayout(botoes);
    setFixedWidth(320);
}

FiltroTelas TfrmTabelas_Padrao_filtro::escolhe(const QStringList& filtros)
{
    dblkcbb1->clear();
    // With the blank entry first, the cleared combo starts on it, so "Filtrar" pressed without a
    // choice answers Filtrar with an empty text.
    dblkcbb1->addItem(QString());
    dblkcbb1->addItems(filtros);
    switch (showModal()) {
    case ModalResult::Ok: return {EscolhaTelas::Filtrar, dblkcbb1->currentText()};
    case ModalResult::Yes: return {EscolhaTelas::Todos, {}};
    // Any result other than Ok or Yes counts as a cancel, so a new button needs its own case here.
    default: return {EscolhaTelas::Cancelar, {}};
    }
}

} // namespace kiv::conf_tool::ui
