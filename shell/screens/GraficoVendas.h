// Bar chart of the day's sales per seller, drawn with QPainter.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

namespace kiv::shell {

class GraficoVendas : public QWidget {
    Q_OBJECT
public:
    explicit GraficoVendas(QWidget* parent = nullptr);

    void setTitulo(const QString& titulo);
    // One bar per seller name with its sum, in the order given.
    void setBarras(const QList<QPair<QString, platform::Decimal>>& barras);
    [[nodiscard]] const QList<QPair<QString, platform::Decimal>>& barras() const { return m_barras; }

    [[nodiscard]] QSize sizeHint() const override { return {520, 300}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_titulo;
    QList<QPair<QString, platform::Decimal>> m_barras;
};

} // namespace kiv::shell
