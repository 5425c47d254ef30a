/*
 * Lays out a form of five read-only boxes, a refund-mode list, a reason box and a button. The
 * widgets are public and start empty, and nothing here reads or stores data, so the values must
 * come from the code that creates the window.
 */
#include "purchasing/devolucao/ui/TfrmConfirma_Devolucao.h"

#include <QFormLayout>

namespace kiv::purchasing::devolucao::ui {

TfrmConfirma_Devolucao::TfrmConfirma_Devolucao(QWidget* parent) : BaseWindow(parent)
{
    setObjectName(QStringLiteral("frmConfirma_Devolucao"));
    setWindowTitle(QString::fromUtf8("Confirma Devolução"));
    auto* f = new QFormLayout(this);
    // Adds the row as well as the box, so the order of the calls below is the order on screen. The
    // returned pointer must be stored in its member, which has no initial value of its own.
    const auto campo = [this, f](const QString& rotulo, const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(true);
        f->addRow(rotulo, e);
        return e;
    };
    edtSequencia = campo(QString::fromUtf8("Sequência"), "edtSequencia");
    edtData = campo(QStringLiteral("Data"), "edtData");
    edtModalidade = campo(QStringLiteral("Modalidade"), "edtModalidade");
    edtTotalItens = campo(QStringLiteral("Total de Itens"), "edtTotalItens");
    edtValorTotal = campo(QStringLiteral("Valor Total"), "edtValorTotal");
    cbbModalidadeReembolso = new QComboBox(this);
    cbbModalidadeReembolso->setObjectName(QStringLiteral("cbbModalidadeReembolso"));
    f->addRow(QStringLiteral("Modalidade de Reembolso"), cbbModalidadeReembolso);
    mmoMotivo = new QPlainTextEdit(this);
    mmoMotivo->setObjectName(QStringLiteral("mmoMotivo"));
    f->addRow(QString::fromUtf8(" Motivo da devolução ou Garantia"), mmoMotivo);
    btnGravar = new QPushButton(QStringLiteral("Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    f->addRow(btnGravar);
    // The button is kept as the screen has it, with no effect of its own.
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
}

} // namespace kiv::purchasing::devolucao::ui
