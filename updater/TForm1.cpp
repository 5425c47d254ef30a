/*
 * Runs the update when the window first appears and turns its outcome into the dialog's result.
 * showEvent queues atualiza, which repeats executa while a file is in use and the user agrees,
 * then closes through done. executa blocks this thread, so painting and timer ticks wait for
 * processEvents or an open message box.
 */
#include "updater/TForm1.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace kiv::updater {

TForm1::TForm1(QString pastaPrograma, QWidget* parent) : QDialog(parent), atualizador(std::move(pastaPrograma))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Atualização"));
    // CustomizeWindowHint drops the default title bar buttons, leaving only the title.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setStyleSheet(QStringLiteral("QDialog { background: #e0e0e0; }"));
    auto* texto = new QLabel(QStringLiteral("Aguarde, atualizando"), this);
    prb1 = new QProgressBar(this);
    prb1->setObjectName(QStringLiteral("prb1"));
    prb1->setRange(0, 10);
    prb1->setTextVisible(false);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(texto);
    lay->addWidget(prb1);
    tmr1 = new QTimer(this);
    tmr1->setInterval(1000);
    connect(tmr1, &QTimer::timeout, this, &TForm1::tmr1Timer);
    avisa = [this](const QString& m) { QMessageBox::information(this, windowTitle(), m); };
    perguntaDeNovo = [this](const QString& m) {
        return QMessageBox::question(this, windowTitle(), m + QStringLiteral("\n\nTentar de novo?")) == QMessageBox::Yes;
    };
}

void TForm1::tmr1Timer()
{
    prb1->setValue(m_contador);
    // Runs 1 to 10 and back to 1, a sign of life rather than a measure of progress.
    m_contador = m_contador >= 10 ? 1 : m_contador + 1;
}

void TForm1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_contador = 1;
    tmr1->start();
    if (!m_feito) {
        m_feito = true;
        // Queued, so that showing finishes before the blocking work starts.
        QTimer::singleShot(0, this, &TForm1::atualiza);
    }
}

void TForm1::atualiza()
{
    for (;;) {
        QCoreApplication::processEvents();
        ultimo = atualizador.executa();
        if (ultimo.estado == ResultadoAtualizacao::Estado::Atualizado)
            break;
        if (ultimo.podeTentarDeNovo() && perguntaDeNovo(ultimo.mensagem))
            continue;
        avisa(ultimo.mensagem);
        break;
    }
    QCoreApplication::processEvents();
    // done is called directly because reject is overridden to do nothing.
    done(ultimo.estado == ResultadoAtualizacao::Estado::Atualizado ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace kiv::updater
