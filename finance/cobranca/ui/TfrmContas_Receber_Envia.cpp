/*
 * Lists the titles attached to the window and e-mails the boletos of those left marked. FormShow
 * fills three things in step, m_titulos, m_envia and the grid rows, and one index addresses all of
 * them. The space bar flips the mark of the current row through alternaLinha, and btnEnviarClick
 * passes each title marked "SIM" to the finance module.
 */
#include "finance/cobranca/ui/TfrmContas_Receber_Envia.h"

#include "finance/cobranca/SqlCobranca_p.h"
#include "finance/cobranca/ui/ComumCobranca_p.h"
#include "finance/cobranca/ui/JanelaLista_p.h"
#include "finance/receber/TDMFinanceiro.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::finance::cobranca::ui {

using platform::Decimal;
using platform::ui::ModalResult;
using namespace ui;

TfrmContas_Receber_Envia::TfrmContas_Receber_Envia(ServicosCobranca servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmContas_Receber_Envia"));
    setWindowTitle(QStringLiteral("Enviar boletos"));
    // Lets onKeyDown get the space bar ahead of the focused control; otherwise a focused button
    // would take it as a press.
    setKeyPreview(true);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Use a tecla de espaço para marcar ou desmarcar um título"), this));
    grdEnvia = novaGrade(this, "grdEnvia", {QStringLiteral("Envia"), QStringLiteral("Título"), QStringLiteral("Vencimento"),
                                            QStringLiteral("Valor")});
    v->addWidget(grdEnvia, 1);
    auto* h = new QHBoxLayout;
    btnEnviar = new QPushButton(QStringLiteral("Enviar"), this);
    btnEnviar->setObjectName(QStringLiteral("btnEnviar"));
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    h->addStretch();
    h->addWidget(btnEnviar);
    h->addWidget(btnCancelar);
    v->addLayout(h);
    connect(btnEnviar, &QPushButton::clicked, this, [this] { btnEnviarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { setModalResult(ModalResult::Cancel); });
    setCancelButton(btnCancelar);
    resize(560, 400);
}

void TfrmContas_Receber_Envia::FormShow()
{
    m_titulos = titulosDe(*this);
    m_envia.clear();
    grdEnvia->setRowCount(static_cast<int>(m_titulos.size()));
    for (int i = 0; i < m_titulos.size(); ++i) {
        // A title that isn't found still gets its row, with blank text and a value of zero,
        // because skipping it would shift the rows against m_titulos.
        const auto t = detalhe::linha(*m_s.conexao,
                                      QStringLiteral("select titulo, data_vencimento, valor from contas_receber"
                                                     " where id_contas_receber= :id"),
                                      detalhe::parametros({{"id", m_titulos[i]}}))
                           .value_or(detalhe::Linha());
        m_envia << QStringLiteral("SIM");
        celula(grdEnvia, i, 0, m_envia[i]);
        celula(grdEnvia, i, 1, t.value(QStringLiteral("titulo")));
        celula(grdEnvia, i, 2, dataTexto(QDate::fromString(t.value(QStringLiteral("data_vencimento")), Qt::ISODate)));
        celula(grdEnvia, i, 3, Decimal::tryParse(t.value(QStringLiteral("valor"))).value_or(Decimal()).format(u"###0.00"),
               Qt::AlignRight);
    }
    // Gives the space bar a current row to work on from the start.
    if (!m_titulos.isEmpty())
        grdEnvia->selectRow(0);
}

// Claims the space bar wherever the focus is and leaves other keys to their usual handling.
bool TfrmContas_Receber_Envia::onKeyDown(QKeyEvent& event)
{
    if (event.key() != Qt::Key_Space)
        return false;
    alternaLinha();
    return true;
}

void TfrmContas_Receber_Envia::alternaLinha()
{
    const int i = grdEnvia->currentRow();
    // There is no current row when the list is empty.
    if (i < 0 || i >= m_envia.size())
        return;
    // The mark is spelled with the tilde here and in the comparison; the two must match or a row
    // could not be marked again.
    m_envia[i] = m_envia[i] == QStringLiteral("NÃO") ? QStringLiteral("SIM") : QStringLiteral("NÃO");
    grdEnvia->item(i, 0)->setText(m_envia[i]);
}

// Sends in list order, one call per marked title. It sets no modal result, so the window stays
// open with its marks.
void TfrmContas_Receber_Envia::btnEnviarClick()
{
    auto& fin = m_s.financeiro();
    for (int i = 0; i < m_titulos.size(); ++i)
        if (m_envia[i] == QLatin1String("SIM"))
            fin.envia_boleto_email(m_titulos[i]);
}

} // namespace kiv::finance::cobranca::ui
