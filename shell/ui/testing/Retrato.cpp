#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <cstdio>

namespace kiv::shell::ui::testing {

namespace {

constexpr int kMargem = 24;

struct Camadas {
    int quantas;
    int alfa;
    qreal raio;
};

// An empty backdrop with room for `area` and its margins.
QImage fundo(const QSize& area)
{
    QImage out(area.width() + 2 * kMargem, area.height() + 2 * kMargem, QImage::Format_ARGB32_Premultiplied);
    out.fill(QColor(0xE9, 0xEC, 0xEF));
    return out;
}

// Translucent rounded rectangles around the area, dropped a little: a soft shadow.
void sombreia(QPainter& p, const QSize& area, const Camadas& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, c.alfa));
    for (int i = c.quantas; i > 0; --i)
        p.drawRoundedRect(QRectF(kMargem - i, kMargem - i + 3, area.width() + 2 * i, area.height() + 2 * i), c.raio,
                          c.raio);
}

void emoldura(QPainter& p, const QSize& area)
{
    p.setPen(QColor(0xB8, 0xC0, 0xCA));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(kMargem - 0.5, kMargem - 0.5, area.width(), area.height()));
}

} // namespace

void usaOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

QDir pastaDestino(int argc, char** argv)
{
    return QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
}

QImage comBarraDeTitulo(QWidget& janela, Sombra sombra)
{
    janela.grab();   // lays everything out before the real grab
    const QPixmap body = janela.grab();
    const int bar = 30;
    const QSize area(body.width(), body.height() + bar);
    QImage out = fundo(area);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    if (sombra == Sombra::Com)
        sombreia(p, area, {8, 5, 8});
    const QRect title(kMargem, kMargem, body.width(), bar);
    p.fillRect(title, QColor(0xFF, 0xFF, 0xFF));
    p.setPen(QColor(0x1f, 0x29, 0x33));
    QFont f = janela.font();
    f.setPixelSize(13);
    p.setFont(f);
    p.drawText(title.adjusted(12, 0, -40, 0), Qt::AlignVCenter | Qt::AlignLeft, janela.windowTitle());
    p.setPen(QPen(QColor(0x52, 0x60, 0x6d), 1.4));
    const QPoint c(title.right() - 18, title.center().y());
    p.drawLine(c + QPoint(-5, -5), c + QPoint(5, 5));
    p.drawLine(c + QPoint(5, -5), c + QPoint(-5, 5));
    p.drawPixmap(kMargem, kMargem + bar, body);
    emoldura(p, area);
    return out;
}

void gravaComBarra(QWidget& janela, const QString& caminho, const char* nome, Sombra sombra)
{
    if (!comBarraDeTitulo(janela, sombra).save(caminho))
        qFatal("cannot write %s", nome);
}

QImage noFundo(const QPixmap& janela, bool moldura)
{
    QImage out = fundo(janela.size());
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    if (moldura)
        sombreia(p, janela.size(), {6, 6, 6});
    p.drawPixmap(kMargem, kMargem, janela);
    if (moldura)
        emoldura(p, janela.size());
    return out;
}

void salvaJanela(QWidget& janela, const QString& arquivo)
{
    janela.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    if (!janela.grab().save(arquivo))
        std::fprintf(stderr, "could not write %s\n", qPrintable(arquivo));
}

} // namespace kiv::shell::ui::testing
