/*
 * Sets up, fills and reads the input fields that several windows use: masked dates, digit boxes
 * and the supplier look-up, with a modal picker for dates and one for suppliers. Dates live in the
 * field as dd/MM/yyyy text, written by poeData and read back by dataDoCampo. Supplier entries
 * carry codigo as an int, so carregaFornecedores must have filled the box before escolheFornecedor
 * can select in it.
 */
#include "purchasing/custos/ui/CamposCustos.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "registers/consultas/ui/EscolhasCadastros.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kiv::purchasing::custos::ui {

QLineEdit* campoData(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    return e;
}

// A blank or half-filled field, or a day such as 31/02/2026, gives an invalid QDate, which the
// caller has to test for.
QDate dataDoCampo(const QLineEdit* e) { return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy")); }

void poeData(QLineEdit* e, const QDate& d) { e->setText(d.toString(QStringLiteral("dd/MM/yyyy"))); }

void soNumeros(QLineEdit* e, bool virgula, int tamanho)
{
    // A tamanho of 5 gives the pattern [0-9]{0,5}; 0 gives [0-9]* and no length limit. With
    // virgula the dot is accepted too.
    const QString quantos = tamanho > 0 ? QStringLiteral("{0,%1}").arg(tamanho) : QStringLiteral("*");
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(virgula ? QStringLiteral("[0-9,.]") + quantos : QStringLiteral("[0-9]") + quantos), e));
    if (tamanho > 0)
        e->setMaxLength(tamanho);
}

void carregaFornecedores(const ServicosCustos& s, QComboBox* c, const char* coluna)
{
    // The choice is remembered by codigo because clear() drops it. A supplier no longer in the
    // table gives -1 from findData, hence no selection. coluna becomes part of the SQL text, so
    // pass a column name fixed in code.
    const QVariant atual = c->currentData();
    c->clear();
    const QString col = QString::fromLatin1(coluna);
    const auto r = s.conn->exec(QStringLiteral("select codigo, ") + col + QStringLiteral(" from fornecedores order by ") + col,
                                {}, platform::db::Repeat::IfSafe);
    for (int i = 0; i < r.rows(); ++i)
        c->addItem(r.text(i, 1).trimmed(), r.text(i, 0).toInt());
    c->setCurrentIndex(atual.isValid() ? c->findData(atual) : -1);
}

void escolheFornecedor(const ServicosCustos& s, QComboBox* c)
{
    QDialog* w = s.janela ? s.janela(QStringLiteral("TfrmConsulta_fornecedor")) : nullptr;
    // Asked before opening to rule out a missing or unsuitable window, then again after exec for
    // the row chosen.
    if (!registers::consultas::ui::fornecedorAtual(w))
        return;
    w->exec();
    if (const auto codigo = registers::consultas::ui::fornecedorAtual(w); codigo && !codigo->isNull())
        c->setCurrentIndex(c->findData(codigo->toInt()));
}

void escolheData(const ServicosCustos& s, QLineEdit* e)
{
    (void)s;
    QDialog d(e->window());
    d.setWindowTitle(QStringLiteral("Calendário"));
    auto* l = new QVBoxLayout(&d);
    auto* cal = new QCalendarWidget(&d);
    const QDate atual = dataDoCampo(e);
    cal->setSelectedDate(atual.isValid() ? atual : QDate::currentDate());
    l->addWidget(cal);
    auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    l->addWidget(b);
    QObject::connect(b, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(b, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    QObject::connect(cal, &QCalendarWidget::activated, &d, &QDialog::accept);
    if (d.exec() == QDialog::Accepted)
        poeData(e, cal->selectedDate());
}

} // namespace kiv::purchasing::custos::ui
