#include "services/ui/TfrmConsulta_Os.h"

#include "services/ui/FichaOficina.h"
#include "shell/Tdmgeral.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>

namespace kiv::services::ui {

namespace {

QTableWidget* grade(QWidget* pai, const QStringList& titulos)
{
    auto* t = new QTableWidget(0, titulos.size(), pai);
    t->setObjectName(QStringLiteral("dbgrd1"));
    t->setHorizontalHeaderLabels(titulos);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    return t;
}

void poeLinha(QTableWidget* t, const QStringList& valores)
{
    const int r = t->rowCount();
    t->insertRow(r);
    for (int c = 0; c < valores.size(); ++c)
        t->setItem(r, c, new QTableWidgetItem(valores.at(c)));
}

QString dataTexto(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

} // namespace

TfrmConsulta_Os::TfrmConsulta_Os(ContextoOS contexto, QWidget* parent)
    : platform::ui::BaseWindow(parent), m_contexto(std::move(contexto))
{
    setObjectName(QStringLiteral("frmConsulta_Os"));
    setWindowTitle(QStringLiteral("Consulta da Os"));
    setKeyPreview(true);
    buildUi();
}

void TfrmConsulta_Os::buildUi()
{
    dbgrd1 = grade(this, {QStringLiteral("Os"), QStringLiteral("Data"), QStringLiteral("Cliente"), QStringLiteral("Total Liq."),
                          QStringLiteral("Situação"), QStringLiteral("Nº Nota")});
    dbgrd1->setColumnWidth(3, 300);
    dbgrd1->setColumnWidth(4, 100);
    btn2 = botao(this, "btn2", QStringLiteral("Selecionar"));
    btn4 = botao(this, "btn4", QStringLiteral("Cancelar"));
    auto* g = new QGridLayout(this);
    g->addWidget(dbgrd1, 0, 0, 1, 3);
    g->addWidget(btn2, 1, 1);
    g->addWidget(btn4, 1, 2);
    aoClicar(this, btn2, &TfrmConsulta_Os::btn2Click);
    aoClicar(this, btn4, &TfrmConsulta_Os::btn4Click);
}

void TfrmConsulta_Os::FormShow()
{
    m_linhas = os::consultaOS(m_contexto.cadastro.dmgeral.UniConnection1);
    dbgrd1->setRowCount(0);
    for (const auto& l : m_linhas)
        poeLinha(dbgrd1, {QString::number(l.idOs), dataTexto(l.dataOs), l.cliente, l.liquidoGeral.format(u"#,##0.00"), l.situacao,
                          l.numeroNota});
    if (!m_linhas.isEmpty())
        dbgrd1->selectRow(0);
}

std::optional<int> TfrmConsulta_Os::selecionada() const
{
    const int r = dbgrd1->currentRow();
    if (r < 0 || r >= m_linhas.size())
        return std::nullopt;
    return m_linhas.at(r).idOs;
}

void TfrmConsulta_Os::btn2Click() { setModalResult(platform::ui::ModalResult::Ok); }
void TfrmConsulta_Os::btn4Click() { setModalResult(platform::ui::ModalResult::Cancel); }

bool TfrmConsulta_Os::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        btn4Click();
        return true;
    }
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        btn2Click();
        return true;
    }
    return false;
}

} // namespace kiv::services::ui
