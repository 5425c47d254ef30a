/*
 * Draws a bar chart of named decimal values with a title, a four-step scale and a frame. The
 * setters only store their data and request a repaint. paintEvent then works out the whole picture
 * from that data and the current size, so resizing needs no extra code and no geometry is kept
 * between paints. It draws from back to front: frame, title, grid, then bars with their texts.
 */
#include "shell/screens/GraficoVendas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace kiv::shell {

namespace {
const QColor kCores[] = {QColor(0x2b, 0x6c, 0xb0), QColor(0xe0, 0x7b, 0x39), QColor(0x3a, 0x9d, 0x5d),
                         QColor(0xc0, 0x39, 0x2b), QColor(0x8e, 0x44, 0xad), QColor(0x16, 0xa0, 0x85),
                         QColor(0xd4, 0xac, 0x0d), QColor(0x7f, 0x8c, 0x8d)};
}

GraficoVendas::GraficoVendas(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(320, 200);
    setAutoFillBackground(false);
}

void GraficoVendas::setTitulo(const QString& titulo)
{
    m_titulo = titulo;
    update();
}

void GraficoVendas::setBarras(const QList<QPair<QString, platform::Decimal>>& barras)
{
    m_barras = barras;
    update();
}

void GraficoVendas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on pixel centres, which keeps it sharp and
    // inside the widget.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QColor(0xd0, 0xd5, 0xdd));
    p.setBrush(Qt::white);
    p.drawRoundedRect(area, 6, 6);

    QFont titulo = font();
    titulo.setBold(true);
    titulo.setPointSizeF(titulo.pointSizeF() * 1.15);
    p.setFont(titulo);
    p.setPen(QColor(0x33, 0x3d, 0x4a));
    const int alturaTitulo = QFontMetrics(titulo).height() + 12;
    p.drawText(QRectF(area.left(), area.top() + 6, area.width(), alturaTitulo), Qt::AlignHCenter | Qt::AlignTop,
               m_titulo);
    p.setFont(font());
    const QFontMetrics fm(font());

    // The left margin is measured from a sample number in the current font, so the scale labels
    // have room at larger font sizes too.
    const double esquerda = area.left() + 16 + fm.horizontalAdvance(QStringLiteral("00.000,00"));
    // Two text lines are reserved under the plot for the names, and the title's height is taken
    // off the top.
    const QRectF plot(esquerda, area.top() + alturaTitulo + 8, area.right() - esquerda - 16,
                      area.height() - alturaTitulo - 8 - fm.height() * 2 - 12);
    // On a very small widget only the frame and title are drawn; the sizes below would otherwise
    // become tiny or negative.
    if (plot.width() <= 10 || plot.height() <= 10)
        return;

    double maximo = 0;
    for (const auto& b : m_barras)
        maximo = std::max(maximo, b.second.toDouble());
    // grid lines on a round scale
    const int linhas = 4;
    // The step is a quarter of the largest value, rounded up to one leading digit. For 1234 it
    // starts at 308.5, `base` grows to 100 and the step becomes 400, so the scale ends at 1600.
    // Since `base` starts at 1, steps are whole numbers of at least 1; without positive values the
    // scale runs from 0 to 4.
    double passo = maximo > 0 ? maximo / linhas : 1.0;
    double base = 1;
    while (base * 10 <= passo)
        base *= 10;
    passo = std::ceil(passo / base) * base;
    const double topo = passo * linhas;
    p.setPen(QColor(0xe6, 0xe9, 0xee));
    for (int i = 0; i <= linhas; ++i) {
        const double y = plot.bottom() - plot.height() * i / linhas;
        p.setPen(i == 0 ? QColor(0x9a, 0xa4, 0xb1) : QColor(0xe6, 0xe9, 0xee));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(QColor(0x6b, 0x75, 0x82));
        const QString rotulo = platform::Decimal::fromDouble(passo * i).format(u"#,##0");
        p.drawText(QRectF(area.left() + 4, y - fm.height() / 2.0, esquerda - area.left() - 10, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, rotulo);
    }
    // Tested after the grid, so an empty day still shows the scale. Returning here also prevents
    // the division by zero bars below.
    if (m_barras.isEmpty()) {
        p.setPen(QColor(0x9a, 0xa4, 0xb1));
        p.drawText(plot, Qt::AlignCenter, QStringLiteral("Sem vendas no dia"));
        return;
    }
    // The width is shared equally and each bar takes 60% of its slot, up to 90 pixels, centred.
    // With 400 pixels and 4 bars, a slot is 100, the bar 60 and the space on each side 20.
    const double largura = plot.width() / m_barras.size();
    const double barra = std::min(largura * 0.6, 90.0);
    for (int i = 0; i < m_barras.size(); ++i) {
        const double valor = m_barras[i].second.toDouble();
        // Heights are proportional to the top of the scale, not to the largest value: 1234 on a
        // scale of 1600 in a plot 160 pixels high gives 123.4.
        const double h = topo > 0 ? plot.height() * valor / topo : 0;
        const double x = plot.left() + largura * i + (largura - barra) / 2;
        QRectF r(x, plot.bottom() - h, barra, h);
        // The colours repeat after the eighth bar, so the ninth takes the first colour again.
        const QColor cor = kCores[i % (sizeof(kCores) / sizeof(kCores[0]))];
        p.setPen(Qt::NoPen);
        p.setBrush(cor);
        QPainterPath caminho;
        caminho.addRoundedRect(r, 3, 3);
        p.drawPath(caminho);
        p.setPen(QColor(0x33, 0x3d, 0x4a));
        // The text box spans the whole slot, so an amount may be wider than its bar.
        p.drawText(QRectF(plot.left() + largura * i, r.top() - fm.height() - 2, largura, fm.height()),
                   Qt::AlignHCenter | Qt::AlignBottom, m_barras[i].second.format(u"#,##0.00"));
        // Long names are cut with an ellipsis to the slot width less 4 pixels, which keeps
        // neighbouring names apart.
        const QString nome = fm.elidedText(m_barras[i].first.isEmpty() ? QStringLiteral("(sem vendedor)")
                                                                         : m_barras[i].first,
                                           Qt::ElideRight, int(largura) - 4);
        p.drawText(QRectF(plot.left() + largura * i, plot.bottom() + 4, largura, fm.height() + 4),
                   Qt::AlignHCenter | Qt::AlignTop, nome);
    }
}

} // namespace kiv::shell
