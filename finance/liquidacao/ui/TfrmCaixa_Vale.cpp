/*
 * Asks for a voucher's number and security code and closes as accepted only when confereResgate
 * finds no error. The caller sets the amount with defineValor, runs the dialog and then reads `ok`
 * and `vale`. Each showing clears the earlier answer, so the same window can be used for one
 * payment after another.
 */
#include "finance/liquidacao/ui/TfrmCaixa_Vale.h"

#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QVBoxLayout>

namespace kiv::finance::liquidacao::ui {

namespace {
const QString kAlerta = QStringLiteral("Alerta");
}

TfrmCaixa_Vale::TfrmCaixa_Vale(ServicosLiquidacao servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmCaixa_Vale"));
    setWindowTitle(QStringLiteral("Vale"));
    setEnterAsTab(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edtValor = new QLineEdit(this);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    edtValor->setReadOnly(true);
    edtNumVale = new QLineEdit(this);
    edtNumVale->setObjectName(QStringLiteral("edtNumVale"));
    // The upper bound of nine digits stays inside the range of int. An empty field can still reach
    // btnGravarClick, which passes the text on for checking.
    edtNumVale->setValidator(new QIntValidator(0, 999999999, edtNumVale));
    edtCodigo = new QLineEdit(this);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtCodigo->setMaxLength(10);
    form->addRow(QStringLiteral("Valor: R$"), edtValor);
    form->addRow(QStringLiteral("Num Vale"), edtNumVale);
    form->addRow(QStringLiteral("Código Segurança"), edtCodigo);
    layout->addLayout(form);
    auto* botoes = new QHBoxLayout;
    btnGravar = new QPushButton(QStringLiteral("Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addStretch();
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
    setCancelButton(btnCancelar);
    // The check uses the connection and may throw, so the click runs under guarded; cancelling
    // only asks and closes.
    connect(btnGravar, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btnGravarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmCaixa_Vale::btnCancelarClick);
}

void TfrmCaixa_Vale::defineValor(const Decimal& valor) { edtValor->setText(valor.format(u"###0.00")); }

// Without this reset a cancelled showing would still carry the voucher accepted before it.
// edtValor is left alone because the caller fills it before exec.
void TfrmCaixa_Vale::onShow()
{
    ok = false;
    vale = ValeResgate();
    edtNumVale->clear();
    edtCodigo->clear();
    edtNumVale->setFocus();
}

void TfrmCaixa_Vale::btnGravarClick()
{
    const auto r = confereResgate(*m_s.conn, edtNumVale->text(), edtCodigo->text());
    if (!r.erro.isEmpty()) {
        m_s.dialogs->alert(kAlerta, r.erro);
        // With both fields filled the number is the one to correct, so it gets the focus; when
        // either is blank the focus is not moved.
        if (!edtNumVale->text().trimmed().isEmpty() && !edtCodigo->text().trimmed().isEmpty())
            edtNumVale->setFocus();
        return;
    }
    // Both results are stored before accept, since the caller reads them once exec returns; on an
    // error neither is touched and the dialog stays open.
    vale = r.vale;
    ok = true;
    accept();
}

void TfrmCaixa_Vale::btnCancelarClick()
{
    // Only an Ok answer closes the dialog, and `ok` is then still false from onShow.
    if (m_s.dialogs->ask(kAlerta, QStringLiteral("Deseja cancelar?"), platform::ui::MessageIcon::Question,
                         platform::ui::DialogButton::Ok | platform::ui::DialogButton::Cancel)
        == platform::ui::DialogButton::Ok)
        reject();
}

} // namespace kiv::finance::liquidacao::ui
