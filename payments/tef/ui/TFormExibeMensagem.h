// A TEF message for the operator, closing by itself after a given time unless touched.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

namespace kiv::payments::tef::ui {

class TFormExibeMensagem : public QDialog {
    Q_OBJECT
public:
    explicit TFormExibeMensagem(QWidget* parent = nullptr);

    [[nodiscard]] QString Mensagem() const;
    void setMensagem(const QString& m);
    // Milliseconds; 0 or less waits for OK.
    int TempoEspera = 0;

    QLabel* lMensagem;
    QPushButton* btOk;
    QTimer tEspera;

    // One tick of the countdown at `agora`.
    void tEsperaTimer(const QDateTime& agora = QDateTime::currentDateTime());
    // The operator touched the window: the countdown stops and the window waits for OK.
    void pararEspera();
    [[nodiscard]] const QDateTime& FinalEspera() const { return fFinalEspera; }

protected:
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QDateTime fFinalEspera;
    int m_alturaBase = 163;
};

} // namespace kiv::payments::tef::ui
