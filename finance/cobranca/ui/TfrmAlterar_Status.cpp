/*
 * Sets one chosen boleto status on the titles that the opening screen left in the dialog's
 * properties. Confirming reads that list, asks first when it holds more than one title, and passes
 * the chosen text to alteraStatusBoletos along with a log callback. Warnings and boleto errors are
 * shown here, and either way the dialog then closes with Ok.
 */
#include "finance/cobranca/ui/TfrmAlterar_Status.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/cobranca/BoletosTitulo.h"
#include "finance/cobranca/ui/JanelaLista_p.h"
#include "platform/ui/DialogService.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace kiv::finance::cobranca::ui {

using platform::ui::DialogButton;
using platform::ui::MessageIcon;
using platform::ui::ModalResult;
using namespace ui;

TfrmAlterar_Status::TfrmAlterar_Status(ServicosCobranca servicos, QWidget* parent) : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmAlterar_Status"));
    setWindowTitle(QStringLiteral("Alterar Status"));
    auto* f = new QFormLayout(this);
    cmbStatus = new QComboBox(this);
    cmbStatus->setObjectName(QStringLiteral("cmbStatus"));
    // The item text itself is handed to alteraStatusBoletos as the new status, so rewording an
    // entry changes what is passed and not just what is seen.
    cmbStatus->addItems({QStringLiteral("VAZIO"), QStringLiteral("GERADO"), QStringLiteral("REMESSA"), QStringLiteral("ACEITO"),
                         QStringLiteral("REJEITADO")});
    btnConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    auto* h = new QHBoxLayout;
    h->addWidget(btnConfirmar);
    h->addWidget(btnCancelar);
    f->addRow(QStringLiteral("Status"), cmbStatus);
    f->addRow(h);
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { setModalResult(ModalResult::Cancel); });
    setDefaultButton(btnConfirmar);
    setCancelButton(btnCancelar);
}

// Each showing starts again at VAZIO, so a choice made for an earlier list is not carried over.
void TfrmAlterar_Status::FormShow() { cmbStatus->setCurrentText(QStringLiteral("VAZIO")); }

void TfrmAlterar_Status::btnConfirmarClick()
{
    const QList<int> titulos = titulosDe(*this);
    // A single title is changed without a question; with two or more, any answer but Yes leaves
    // the dialog open and nothing changed.
    if (titulos.size() > 1
        && m_s.dialogs->ask(QStringLiteral("Alerta"), QStringLiteral("Sera alterado o status de todos os titulos na tela deseja continuar ?"),
                            MessageIcon::Question, DialogButton::Yes | DialogButton::No)
               != DialogButton::Yes)
        return;
    try {
        // Both the log function and the finance module are optional: without the first nothing is
        // logged, without the second a null pointer is passed.
        const QStringList avisos = alteraStatusBoletos(*m_s.conexao, titulos, cmbStatus->currentText(),
                            [this](const QString& tabela, const QString& descricao, const QString& motivo) {
                                if (m_s.registraLog)
                                    m_s.registraLog({tabela, descricao, motivo, QStringLiteral("ALERTA")});
                            },
                            m_s.financeiro ? &m_s.financeiro() : nullptr);
        if (!avisos.isEmpty())
            m_s.dialogs->alert(QStringLiteral("Alerta"), avisos.join(QLatin1Char('\n')));
    } catch (const boleto::EZUDaBoleto& e) {
        // The titles before it keep their new status; the list shows them.
        m_s.dialogs->alert(QStringLiteral("Alerta"), e.message());
    }
    // Ok is returned after a caught boleto error too, because the opening screen reloads its list
    // only on Ok.
    setModalResult(ModalResult::Ok);
}

} // namespace kiv::finance::cobranca::ui
