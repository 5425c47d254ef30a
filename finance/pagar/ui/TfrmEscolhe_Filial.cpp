/*
 * Lets the user pick a branch and leaves the choice as the current row of the shared qryFiliais
 * dataset, from which filialAtual reads it. FormShow opens that dataset if needed and copies it
 * into the combo; OK moves the dataset to the chosen row, while any other way out closes it. The
 * modal result must therefore be set before close(), because onClose decides by it.
 */
#include "finance/pagar/ui/TfrmEscolhe_Filial.h"

#include "finance/pagar/ui/UiPagar.h"
#include "platform/db/Query.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::finance::pagar::ui {

using namespace platform::ui;

namespace {
// Connects a click with the window as context object, so the connection ends with the window, and
// runs the handler through guarded.
void liga(QPushButton* b, QWidget* janela, std::function<void()> f)
{
    QObject::connect(b, &QPushButton::clicked, janela, [janela, f = std::move(f)] { guarded(janela, f); });
}
} // namespace

TfrmEscolhe_Filial::TfrmEscolhe_Filial(shell::Tdmgeral& dm, QWidget* parent) : BaseWindow(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmEscolhe_Filial"));
    setWindowTitle(QStringLiteral("Escolhe Filial"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Filial"), this));
    dblkcbbFilial = comboConsulta(this, "dblkcbbFilial");
    l->addWidget(dblkcbbFilial);
    auto* b = new QHBoxLayout;
    btnOK = botao(this, "btnOK", QStringLiteral("OK"));
    btnCancela = botao(this, "btnCancela", QStringLiteral("Cancela"));
    b->addStretch(1);
    b->addWidget(btnOK);
    b->addWidget(btnCancela);
    l->addLayout(b);
    setDefaultButton(btnOK);
    setCancelButton(btnCancela);
    liga(btnOK, this, [this] { btnOKClick(); });
    liga(btnCancela, this, [this] { btnCancelaClick(); });
}

void TfrmEscolhe_Filial::FormShow()
{
    auto& q = m_dm.qryFiliais;
    if (!q.isActive()) {
        q.setSql(QStringLiteral("select * from filiais"));
        q.open();
    }
    // Read before the loop, which walks the shared dataset to its end and so loses the current
    // row. The locate afterwards puts it back.
    const int atual = filialAtual(m_dm);
    dblkcbbFilial->clear();
    for (q.first(); !q.eof(); q.next())
        dblkcbbFilial->addItem(q.fieldByName(QStringLiteral("filial")).asString().trimmed(),
                               QString::number(q.fieldByName(QStringLiteral("id_filial")).asInteger()));
    (void)q.locate(QStringLiteral("id_filial"), atual);
    escolhe(dblkcbbFilial, QString::number(atual));
    dblkcbbFilial->setFocus();
}

void TfrmEscolhe_Filial::btnOKClick()
{
    // chave gives -1 when nothing is selected; the dataset then stays on its present row.
    const int id = chave(dblkcbbFilial);
    if (id > 0)
        (void)m_dm.qryFiliais.locate(QStringLiteral("id_filial"), id);
    // Without Ok set before close(), onClose would take this for a cancel and close the branch
    // list.
    setModalResult(platform::ui::ModalResult::Ok);
    close();
}

void TfrmEscolhe_Filial::onClose(platform::ui::CloseAction& action)
{
    (void)action;
    // The close box is a cancel, as Esc is: no branch chosen.
    if (modalResult() != platform::ui::ModalResult::Ok)
        m_dm.qryFiliais.close();
}

void TfrmEscolhe_Filial::btnCancelaClick()
{
    // Callers read a closed branch list as no branch chosen.
    m_dm.qryFiliais.close();
    setModalResult(platform::ui::ModalResult::Cancel);
    close();
}

} // namespace kiv::finance::pagar::ui
