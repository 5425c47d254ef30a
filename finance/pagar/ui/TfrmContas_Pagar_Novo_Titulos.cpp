/*
 * Shows a series of instalments in an editable grid and hands the edited rows back. carrega fills
 * the grid, the caller shows the window modally and then calls parcelas, which reads the cells
 * again; the grid is the only copy of the data. The window itself writes nothing to the database.
 * m_cancelado carries the outcome: it makes parcelas return an empty list and lets the window
 * close without checking the cells.
 */
#include "finance/pagar/ui/TfrmContas_Pagar_Novo_Titulos.h"

#include "platform/text/TypedDate.h"

#include "finance/pagar/ui/TfrmContas_Pagar.h"
#include "finance/pagar/ui/UiPagar.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::finance::pagar::ui {

using namespace platform::ui;
using platform::db::Params;

TfrmContas_Pagar_Novo_Titulos::TfrmContas_Pagar_Novo_Titulos(TfrmContas_Pagar& tela, QWidget* parent)
    : BaseWindow(parent), m_tela(tela)
{
    setObjectName(QStringLiteral("frmContas_Pagar_Novo_Titulos"));
    setWindowTitle(QStringLiteral("Contas Pagar"));
    auto* raiz = new QVBoxLayout(this);
    dbgrd1 = grade(this, "dbgrd1", {QStringLiteral("Título"), QStringLiteral("Vencimento"), QStringLiteral("Valor")});
    raiz->addWidget(dbgrd1, 1);
    auto* b = new QHBoxLayout;
    btnGravar = botao(this, "btnGravar", QStringLiteral("&Gravar"));
    btnCancela = botao(this, "btnCancela", QStringLiteral("&Cancela"));
    b->addStretch(1);
    b->addWidget(btnGravar);
    b->addWidget(btnCancela);
    raiz->addLayout(b);
    connect(btnGravar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnGravarClick(); }); });
    connect(btnCancela, &QPushButton::clicked, this, [this] { btnCancelaClick(); });
    resize(480, 360);
}

// Has to be called before each showing, because the window is reused: it clears a previous cancel
// and replaces the old rows. Each of the three cells of each row gets an item, which parcelas and
// recusaCelula rely on when they dereference item() without a null test.
void TfrmContas_Pagar_Novo_Titulos::carrega(const QList<Parcela>& parcelas, int fornecedor, int tipo)
{
    m_fornecedor = fornecedor;
    m_tipo = tipo;
    m_cancelado = false;
    dbgrd1->setRowCount(static_cast<int>(parcelas.size()));
    for (int i = 0; i < parcelas.size(); ++i) {
        celula(dbgrd1, i, 0, parcelas[i].titulo);
        celula(dbgrd1, i, 1, dataTexto(parcelas[i].vencimento));
        celula(dbgrd1, i, 2, formataValor(parcelas[i].valor), true);
    }
}

void TfrmContas_Pagar_Novo_Titulos::btnCancelaClick()
{
    // Cancelling drops the series: nothing is saved.
    m_cancelado = true;
    close();
}

// Rebuilds the list from the cell texts, so it can be called while the window is open, as
// btnGravarClick does, and again after it has closed.
QList<Parcela> TfrmContas_Pagar_Novo_Titulos::parcelas() const
{
    QList<Parcela> r;
    if (m_cancelado)
        return r;
    for (int i = 0; i < dbgrd1->rowCount(); ++i)
        r << Parcela {dbgrd1->item(i, 0)->text().trimmed().left(17),
                      QDate::fromString(dbgrd1->item(i, 1)->text(), QStringLiteral("dd/MM/yyyy")),
                      leValor(dbgrd1->item(i, 2)->text()).value_or(Decimal())};
    return r;
}

// Returns true when a row does not read, after an alert and after moving the cursor to the bad
// cell. It stops at the first such row; if both its cells are bad, the date is reported before the
// value.
bool TfrmContas_Pagar_Novo_Titulos::recusaCelula()
{
    // A typed-over value or date that does not read would be saved as 0,00 or without a due date.
    for (int i = 0; i < dbgrd1->rowCount(); ++i) {
        const QString data = dbgrd1->item(i, 1)->text();
        const bool dataBoa = platform::typedDate(data).isValid();
        const bool valorBom = leValor(dbgrd1->item(i, 2)->text()).has_value();
        if (dataBoa && valorBom)
            continue;
        m_tela.contexto().dialogs.alert(QStringLiteral("Alerta"), dataBoa ? QStringLiteral("Valor inválido para esse campo")
                                                                          : platform::notADateText(QStringLiteral("Vencimento"), data));
        dbgrd1->setCurrentCell(i, dataBoa ? 2 : 1);
        return true;
    }
    return false;
}

// Covers the ways of closing that bypass btnGravarClick: unreadable cells keep the window open.
// After a cancel the check is skipped, so a half-typed cell cannot hold the user here.
void TfrmContas_Pagar_Novo_Titulos::onClose(CloseAction& action)
{
    if (!m_cancelado && recusaCelula())
        action = CloseAction::None;
}

// Unreadable cells are refused first, so the comparison below works on a list that could be read.
// The supplier and type kept by carrega complete the key for the database lookup.
void TfrmContas_Pagar_Novo_Titulos::btnGravarClick()
{
    if (recusaCelula())
        return;
    const auto lista = parcelas();
    const auto alerta = [this] { m_tela.contexto().dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Esse título já existe!")); };
    // numeroRepetido looks for a number used twice inside the series itself, which a lookup of
    // stored titles could not find.
    if (!numeroRepetido(lista).isEmpty()) {
        alerta();
        return;
    }
    if (!lista.isEmpty() && existeNormal(m_tela.contexto().dmgeral.UniConnection1, m_fornecedor, m_tipo, lista.last().titulo)) {
        alerta();
        return;
    }
    close();
}

} // namespace kiv::finance::pagar::ui
