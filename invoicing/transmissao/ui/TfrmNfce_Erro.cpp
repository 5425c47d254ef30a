/*
 * Two modal dialogs that return the operator's choice as text. The error dialog writes the choice
 * into a hidden label before it closes, and escolha reads it from there once the modal loop has
 * ended; the label is emptied at each showing. The status dialog relies on the modal result
 * instead and returns the selected entry of its list only after OK.
 */
#include "invoicing/transmissao/ui/TfrmNfce_Erro.h"

#include "invoicing/transmissao/TransmissaoNFCe.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::invoicing::transmissao::ui {

using platform::ui::ModalResult;

// Builds the window in code; the widgets belong to it through their parent and need no deletion.
// The object names repeat the member names.
TfrmNfce_Erro::TfrmNfce_Erro(QWidget* parent) : BaseWindow(parent)
{
    setObjectName(QStringLiteral("frmNfce_Erro"));
    setWindowTitle(QStringLiteral("Erro"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* v = new QVBoxLayout(this);
    lblTitulo = new QLabel(QStringLiteral("Erro ao transmitir NFCe."), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = lblTitulo->font();
    // Six points above the window's own font, so the title grows with the font in use.
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    lblTitulo->setFont(f);
    v->addWidget(lblTitulo);
    mmo1 = new QPlainTextEdit(this);
    mmo1->setObjectName(QStringLiteral("mmo1"));
    mmo1->setReadOnly(true);
    mmo1->setFrameShape(QFrame::NoFrame);
    mmo1->setStyleSheet(QStringLiteral("background: palette(window);"));
    v->addWidget(mmo1);
    auto* h = new QHBoxLayout;
    btn1 = new QPushButton(QStringLiteral("Tentar novamente"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn2 = new QPushButton(QStringLiteral("Imprimir ticket"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    h->addWidget(btn1);
    h->addWidget(btn2);
    v->addLayout(h);
    lbl1 = new QLabel(this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    // Never shown: it only carries the choice from the button handlers to escolha.
    lbl1->hide();
    setDefaultButton(btn1);
    setCancelButton(btn2);
    connect(btn1, &QPushButton::clicked, this, [this] { btn1Click(); });
    connect(btn2, &QPushButton::clicked, this, [this] { btn2Click(); });
    resize(460, 220);
}

// Runs at each showing through onShow. Without it a dialog used twice and then closed by its close
// box would return the choice of the time before.
void TfrmNfce_Erro::FormShow() { lbl1->clear(); }

void TfrmNfce_Erro::btn1Click()
{
    // The text is set before the modal result ends the dialog. Both buttons close with Ok, so only
    // this label tells them apart.
    lbl1->setText(QString::fromLatin1(kTentarNovamente));
    setModalResult(ModalResult::Ok);
}

void TfrmNfce_Erro::btn2Click()
{
    lbl1->setText(QString::fromLatin1(kImprimirTicket));
    setModalResult(ModalResult::Ok);
}

QString TfrmNfce_Erro::escolha(const QString& mensagem)
{
    mmo1->setPlainText(mensagem);
    (void)showModal();
    // The modal result is ignored above because it cannot say which button was pressed; an empty
    // label means that neither was.
    return lbl1->text();
}

TfrmNf_Status::TfrmNf_Status(QWidget* parent) : BaseWindow(parent)
{
    setObjectName(QStringLiteral("frmNf_Status"));
    setWindowTitle(QStringLiteral("Status"));
    auto* v = new QVBoxLayout(this);
    auto* l = new QLabel(QStringLiteral("Defina o status"), this);
    l->setObjectName(QStringLiteral("lbl1"));
    v->addWidget(l);
    cbb1 = new QComboBox(this);
    cbb1->setObjectName(QStringLiteral("cbb1"));
    // escolha returns these texts themselves, not their index, so rewording an entry changes what
    // the caller receives. The first entry is preselected: OK without touching the list gives
    // "AUTORIZADA".
    cbb1->addItems({QStringLiteral("AUTORIZADA"), QStringLiteral("DENEGADA"), QStringLiteral("ERRO")});
    cbb1->setCurrentIndex(0);
    v->addWidget(cbb1);
    auto* h = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    h->addWidget(btnOK);
    h->addWidget(btnCancelar);
    v->addLayout(h);
    connect(btnOK, &QPushButton::clicked, this, [this] { setModalResult(ModalResult::Ok); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { setModalResult(ModalResult::Cancel); });
}

std::optional<QString> TfrmNf_Status::escolha()
{
    // Cancel and the close box both end here. The list is not reset between showings, so a reused
    // dialog opens on the entry selected last.
    if (showModal() != ModalResult::Ok)
        return std::nullopt;
    return cbb1->currentText();
}

} // namespace kiv::invoicing::transmissao::ui
