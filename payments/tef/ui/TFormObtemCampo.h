// The TEF field entry: one value asked of the operator, as text, number, money or with a mask.
#pragma once

#include "payments/tef/ui/PerguntasTEF.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kiv::platform::ui {
class DialogService;
}

namespace kiv::payments::tef::ui {

class TFormObtemCampo : public QDialog {
    Q_OBJECT
public:
    explicit TFormObtemCampo(platform::ui::DialogService& dialogs, QWidget* parent = nullptr);

    [[nodiscard]] QString Titulo() const;
    void setTitulo(const QString& t);
    // The answer in its stored form: money as 5678.90, a masked entry without the mask's literals.
    [[nodiscard]] QString Resposta() const;
    void setResposta(const QString& r);
    [[nodiscard]] const QString& Mascara() const { return m_mascara; }
    // Every "@" is kept as "*", a place for one typed character.
    void setMascara(const QString& m);
    [[nodiscard]] bool Ocultar() const;
    void setOcultar(bool o);
    int TamanhoMinimo = 0;
    int TamanhoMaximo = 0;
    TTipoCampo TipoCampo = TTipoCampo::tcoString;

    QLabel* lTitulo;
    QLineEdit* edtResposta;
    QPushButton* btOk;
    QPushButton* btCancel;
    QPushButton* btVoltar;

    void accept() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    [[nodiscard]] bool dinheiro() const;
    void reformatar();

    platform::ui::DialogService& m_dialogs;
    QString m_mascara;
    int m_alturaBase = 170;
};

} // namespace kiv::payments::tef::ui
