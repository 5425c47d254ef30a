/*
 * Shows and edits the remarks of a single title. FormShow loads the text from contas_receber, and
 * btnSalvarClick writes it back through gravaObservacaoTitulo and closes the window. Both ask
 * tituloDe for the id attached to the window, so it must be set before showing and stay unchanged
 * until the save.
 */
#include "finance/cobranca/ui/TfrmContas_Receber_OBS.h"

#include "finance/cobranca/SqlCobranca_p.h"
#include "finance/cobranca/ui/JanelaLista_p.h"
#include "finance/receber/TitulosReceber.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::finance::cobranca::ui {

using platform::ui::ModalResult;
using namespace ui;

TfrmContas_Receber_OBS::TfrmContas_Receber_OBS(ServicosCobranca servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmContas_Receber_OBS"));
    setWindowTitle(QStringLiteral("Contas Receber OBS"));
    auto* v = new QVBoxLayout(this);
    memObs = new QPlainTextEdit(this);
    memObs->setObjectName(QStringLiteral("memObs"));
    v->addWidget(memObs, 1);
    auto* h = new QHBoxLayout;
    btnSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    h->addStretch();
    h->addWidget(btnSalvar);
    h->addWidget(btnCancelar);
    v->addLayout(h);
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { setModalResult(ModalResult::Cancel); });
    setCancelButton(btnCancelar);
    resize(480, 260);
}

// Reloads from the database on each show, replacing any text left in the editor from before. A
// title that isn't found gives an empty editor.
void TfrmContas_Receber_OBS::FormShow()
{
    const auto t = detalhe::linha(*m_s.conexao, QStringLiteral("select obs from contas_receber where id_contas_receber= :id"),
                                  detalhe::parametros({{"id", tituloDe(*this)}}));
    memObs->setPlainText(t ? t->value(QStringLiteral("obs")) : QString());
}

// Writes the whole text, even if it is blank or unchanged, so clearing the editor clears the
// remarks.
void TfrmContas_Receber_OBS::btnSalvarClick()
{
    receber::gravaObservacaoTitulo(*m_s.conexao, tituloDe(*this), memObs->toPlainText());
    setModalResult(ModalResult::Ok);
}

} // namespace kiv::finance::cobranca::ui
