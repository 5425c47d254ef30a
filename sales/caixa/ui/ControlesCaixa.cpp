/*
 * Gives the windows uniformly configured widgets, fills code pickers from a query and reads typed
 * amounts. Each widget is created under the parent passed in, so Qt deletes it with that parent
 * and callers must not.
 */
#include "sales/caixa/ui/ControlesCaixa.h"

#include "platform/db/Connection.h"

#include <QHeaderView>

namespace kiv::sales::caixa::ui {

QPushButton* botao(const QString& texto, QWidget* pai, const std::function<void()>& acao)
{
    auto* b = new QPushButton(texto, pai);
    b->setAutoDefault(false);
    // With pai as context, the connection ends when pai is destroyed, so acao cannot run on a
    // window already gone.
    QObject::connect(b, &QPushButton::clicked, pai, acao);
    return b;
}

QTableWidget* grade(QWidget* pai, const QStringList& colunas)
{
    auto* g = new QTableWidget(0, static_cast<int>(colunas.size()), pai);
    g->setHorizontalHeaderLabels(colunas);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->hide();
    return g;
}

QLineEdit* campoTexto(QWidget* pai, bool leitura)
{
    auto* e = new QLineEdit(pai);
    e->setReadOnly(leitura);
    return e;
}

void carregaCodigos(QComboBox* combo, platform::db::Connection& conn, const QString& sql)
{
    combo->clear();
    const auto r = conn.exec(sql, {}, platform::db::Repeat::IfSafe);
    for (int i = 0; i < r.rows(); ++i)
        combo->addItem(r.text(i, 1).trimmed(), r.text(i, 0).trimmed());
    // Qt selects the first item added to an empty combo, so the choice is undone here.
    combo->setCurrentIndex(-1);
}

platform::Decimal valorDigitado(const QString& texto)
{
    QString t = texto.trimmed();
    // Dots go first: "1.234,56" is parsed as "1234,56", and "12.50" becomes 1250.
    t.remove(QLatin1Char('.'));
    const auto v = platform::Decimal::tryParse(t, QLatin1Char(','));
    return v ? *v : platform::Decimal();
}

} // namespace kiv::sales::caixa::ui
