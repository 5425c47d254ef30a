// The TEF menu: the operator picks one option; with shortcut keys a digit picks and confirms.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace kiv::payments::tef::ui {

// How an operator window closed besides OK and Cancel: "Voltar".
inline constexpr int kResultadoVoltar = 2;

class TfrmMenutef : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMenutef(QWidget* parent = nullptr);

    [[nodiscard]] QString Titulo() const;
    void setTitulo(const QString& t);
    [[nodiscard]] QStringList Opcoes() const;
    void setOpcoes(const QStringList& opcoes);
    [[nodiscard]] int ItemSelecionado() const;
    void setItemSelecionado(int i);
    bool UsaTeclasDeAtalho = false;

    QLabel* pnlTitulo;
    QListWidget* lstOpcoes;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnVoltar;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void selecaoMudou();
    bool FNumeroPressionado = false;
};

} // namespace kiv::payments::tef::ui
