// What the service-order window's two source files share: small makers of its controls and the
// grid's cell editor.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QCalendarWidget>
#include <QEvent>
#include <QStringList>

namespace kiv::services::ui::detail {

using platform::Decimal;


inline const QString kDinheiro = QStringLiteral("###,##0.00");

inline QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

inline QLineEdit* caixa(QWidget* pai, const char* nome, bool somenteLeitura = false)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(somenteLeitura);
    return e;
}

inline QComboBox* lista(QWidget* pai, const char* nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    c->setMinimumWidth(120);
    return c;
}

// The lowest date stands for "no date" and shows blank, so no date is shown before an order is.
inline const QDate kSemData(1752, 9, 14);

// An empty date's calendar opens on today's month, not on the stand-in for "no date".
class CalendarioNoMesAtual : public QObject {
public:
    explicit CalendarioNoMesAtual(QDateEdit* d) : QObject(d), m_data(d) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && m_data->date() == kSemData) {
            const QDate hoje = QDate::currentDate();
            static_cast<QCalendarWidget*>(watched)->setCurrentPage(hoje.year(), hoje.month());
        }
        return false;
    }

private:
    QDateEdit* m_data;
};

inline QDateEdit* campoData(QWidget* pai, const char* nome)
{
    auto* d = new QDateEdit(pai);
    d->setObjectName(QString::fromLatin1(nome));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setMinimumDate(kSemData);
    d->setSpecialValueText(QStringLiteral(" "));
    d->setDate(kSemData);
    d->calendarWidget()->installEventFilter(new CalendarioNoMesAtual(d));
    return d;
}

inline void poeData(QDateEdit* d, const QDate& data)
{
    d->setDate(data.isValid() ? data : kSemData);
}

inline QDate dataDe(const QDateEdit* d)
{
    return d->date() == kSemData ? QDate() : d->date();
}

inline QTableWidget* grade(QWidget* pai, const char* nome, const QStringList& titulos)
{
    auto* g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->verticalHeader()->setVisible(false);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    return g;
}

inline void poeCelula(QTableWidget* g, int linha, int coluna, const QString& texto, bool editavel)
{
    auto* item = new QTableWidgetItem(texto);
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editavel)
        f |= Qt::ItemIsEditable;
    item->setFlags(f);
    g->setItem(linha, coluna, item);
}

inline QString dinheiro(const Decimal& d)
{
    return d.format(kDinheiro);
}

// A cell's pick list (the line's status, its technician), dropped down as soon as it opens. The choice's
// key goes into `papel`: the text itself for the status, the technician's code for the technician.
class ListaDaCelula : public QStyledItemDelegate {
public:
    using Itens = QList<std::pair<QString, QVariant>>;
    ListaDaCelula(const char* nome, int papel, std::function<Itens(int linha)> itens, QObject* pai)
        : QStyledItemDelegate(pai), m_nome(QString::fromLatin1(nome)), m_papel(papel), m_itens(std::move(itens))
    {
    }
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem&, const QModelIndex& indice) const override
    {
        auto* c = new QComboBox(pai);
        c->setObjectName(m_nome);
        for (const auto& [texto, chave] : m_itens(indice.row()))
            c->addItem(texto, chave);
        auto* self = const_cast<ListaDaCelula*>(this);
        connect(c, &QComboBox::activated, self, [self, c] {
            Q_EMIT self->commitData(c);
            Q_EMIT self->closeEditor(c);
        });
        QTimer::singleShot(0, c, [c] { c->showPopup(); });
        return c;
    }
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override
    {
        auto* c = static_cast<QComboBox*>(editor);
        // A key not in the list (a technician no longer active) selects nothing, so leaving changes nothing.
        c->setCurrentIndex(c->findData(indice.data(m_papel)));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override
    {
        auto* c = static_cast<QComboBox*>(editor);
        if (c->currentIndex() >= 0 && c->currentData() != indice.data(m_papel))
            modelo->setData(indice, c->currentData(), m_papel);
    }

private:
    QString m_nome;
    int m_papel;
    std::function<Itens(int)> m_itens;
};

// Column numbers of the grids.
enum ColunaServico { sIt, sCodigo, sDescricao, sLado, sQtd, sPreco, sBox, sTecnico, sEvento, sBotao, sStatus };
enum ColunaProduto { pIt, pCodigo, pDescricao, pMarca, pQuantidade, pOriginal, pDesconto, pPreco, pTotal };


} // namespace kiv::services::ui::detail
