/*
 * Collects the key, reason and purpose for the return invoice of one saved return, prepares that
 * invoice and passes it on for transmission. prepara must run before the window is shown, because
 * FormShow reads the return and lines it stores. The key is checked when its field loses focus and
 * again on the button, which then gathers everything into one request. The window ends with Ok
 * only if both preparation and transmission succeed; otherwise it stays open with what was typed.
 */
#include "purchasing/devolucao/ui/TfrmDevolucao_Mercadoria_Nfe.h"

#include "invoicing/Linhas.h"
#include "platform/ui/DialogService.h"

#include <QDateTime>
#include <QEvent>
#include <QFormLayout>
#include <QRegularExpressionValidator>

namespace kiv::purchasing::devolucao::ui {

TfrmDevolucao_Mercadoria_Nfe::TfrmDevolucao_Mercadoria_Nfe(ServicosDevolucao servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmDevolucao_Mercadoria_Nfe"));
    setWindowTitle(QStringLiteral("Devolucao Mercadoria"));
    auto* f = new QFormLayout(this);
    edtChave = new QLineEdit(this);
    edtChave->setObjectName(QStringLiteral("edtChave"));
    edtChave->setMaxLength(44);
    // The pattern also accepts an empty or partial key while typing, so length is left to
    // chaveValida. A validator filters what the user enters, not what setText puts in.
    edtChave->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this));
    // Without this filter the window would not see the field lose focus, and edtChaveExit would
    // not run.
    edtChave->installEventFilter(this);
    mmoMotivo = new QPlainTextEdit(this);
    mmoMotivo->setObjectName(QStringLiteral("mmoMotivo"));
    cbbFinalidade = new QComboBox(this);
    cbbFinalidade->setObjectName(QStringLiteral("cbbFinalidade"));
    cbbFinalidade->addItems({QStringLiteral("DEVOLUCAO"), QStringLiteral("GARANTIA")});
    edtIdNfSaida = new QLineEdit(this);
    edtIdNfSaida->setObjectName(QStringLiteral("edtIdNfSaida"));
    edtIdNfSaida->setVisible(false);
    btnGerarNfe = new QPushButton(QStringLiteral("Gerar NFe"), this);
    btnGerarNfe->setObjectName(QStringLiteral("btnGerarNfe"));
    f->addRow(QStringLiteral("Chave"), edtChave);
    f->addRow(QString::fromUtf8("Motivo da devolução"), mmoMotivo);
    f->addRow(QStringLiteral("Finalidade"), cbbFinalidade);
    f->addRow(btnGerarNfe);
    connect(btnGerarNfe, &QPushButton::clicked, this, [this] { btnGerarNfeClick(); });
}

// Copies the return and its lines, so later changes in the caller's lists don't reach the invoice.
void TfrmDevolucao_Mercadoria_Nfe::prepara(const Devolucao& dev, const QList<LinhaDevolucao>& linhas, const NfeVenda& venda)
{
    m_dev = dev;
    m_linhas = linhas;
    // The hidden field carries the sale's invoice id as text. An id of 57 becomes "57" and is read
    // back as 57; zero or less becomes empty text, which toInt later reads as 0.
    edtIdNfSaida->setText(venda.idNfSaida > 0 ? QString::number(venda.idNfSaida) : QString());
    edtChave->setText(venda.chave);
    edtChave->setReadOnly(!venda.chave.isEmpty());
    mmoMotivo->clear();
}

// Sets the starting purpose and reason text, replacing whatever the reason field held.
void TfrmDevolucao_Mercadoria_Nfe::FormShow()
{
    cbbFinalidade->setCurrentText(QStringLiteral("DEVOLUCAO"));
    // Only the last line's reason is looked up: with lines of reasons 3 and then 5, the query gets
    // 5. With no lines the text is empty, which leaves the purpose open to choice.
    const QString motivo = m_linhas.isEmpty()
                               ? QString()
                               : invoicing::primeira(*m_s.conn, QStringLiteral("select descricao from motivodevolucao where codigo = :c"),
                                                     {{QStringLiteral("c"), m_linhas.last().motivo}})
                                     .txt(QStringLiteral("descricao"));
    // A reason of DEVOLUCAO fixes the purpose at the value set above and sends the focus to the
    // text; any other reason lets the user pick GARANTIA.
    cbbFinalidade->setEnabled(motivo != u"DEVOLUCAO");
    (motivo != u"DEVOLUCAO" ? static_cast<QWidget*>(cbbFinalidade) : mmoMotivo)->setFocus();
    mmoMotivo->setPlainText(QStringLiteral("Num do pedido Original: ") + QString::number(m_dev.numPedido));
}

bool TfrmDevolucao_Mercadoria_Nfe::eventFilter(QObject* watched, QEvent* event)
{
    // A locked key came from the sale and isn't questioned here. The visibility test avoids an
    // alert when focus is lost because the window is being hidden.
    if (watched == edtChave && event->type() == QEvent::FocusOut && !edtChave->isReadOnly() && isVisible())
        edtChaveExit();
    return BaseWindow::eventFilter(watched, event);
}

void TfrmDevolucao_Mercadoria_Nfe::edtChaveExit()
{
    // Left empty, Tab goes on: "Gerar NFe" asks for the key.
    if (edtChave->text().trimmed().isEmpty())
        return;
    if (!chaveValida(edtChave->text())) {
        m_s.dialogs->alert(QString::fromUtf8("Atenção"), QString::fromUtf8("A chave é composta por 44 digitos numéricos."));
        edtChave->setFocus();
    }
}

void TfrmDevolucao_Mercadoria_Nfe::btnGerarNfeClick()
{
    // Checked again because edtChaveExit lets an empty key pass and a locked key is never checked
    // on leaving.
    if (!chaveValida(edtChave->text())) {
        m_s.dialogs->alert(QString::fromUtf8("Atenção"), QString::fromUtf8("A chave é composta por 44 digitos numéricos."));
        edtChave->setFocus();
        return;
    }
    PedidoNfeDevolucao p;
    p.dev = m_dev;
    p.linhas = m_linhas;
    p.idNfSaidaVenda = edtIdNfSaida->text().toInt();
    p.chave = edtChave->text();
    p.motivo = mmoMotivo->toPlainText();
    p.finalidade = cbbFinalidade->currentText();
    // A missing user callback gives 0 here and an empty name below, rather than calling an empty
    // function, which would throw.
    p.idUsuario = m_s.idUsuario ? m_s.idUsuario() : 0;
    p.nomeUsuario = m_s.nomeUsuario ? m_s.nomeUsuario() : QString();
    p.agora = QDateTime::currentDateTime();
    PreparoNfe r;
    try {
        r = preparaNfeDevolucao(*m_s.conn, p);
    } catch (const std::exception& e) {
        // An exception becomes an error text, so a refusal and a failure both take the same exit
        // below.
        r.erro = QString::fromUtf8(e.what());
    }
    if (!r.erro.isEmpty()) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), r.erro);
        return;
    }
    // Stays open when the invoice's check fails, so the user may try again or close.
    if (m_s.transmiteNfe && m_s.transmiteNfe(r.idGarantia, r.idNfSaida, {p.chave}, this))
        setModalResult(platform::ui::ModalResult::Ok);
}

} // namespace kiv::purchasing::devolucao::ui
