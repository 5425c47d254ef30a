// One-line edit that filters the keys by its kind and, for numbers, reformats its text on leaving.
#pragma once

#include <QLineEdit>

namespace kiv::shell::ui {

enum class TpxTipo { Inteiro, Numero, Data, texto };

class TpxEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TpxEdit(QWidget* parent = nullptr);

    TpxTipo Tipo = TpxTipo::Inteiro;
    QString Tamanho;    // kept with the window; the edit does not use it
    QString Mascara;    // number format applied to a Numero on leaving ("0", "#,##0.00")

    // The key filter: `key` becomes the null character when the key is dropped.
    void KeyPress(QChar& key) const;
    // Leaving the edit: a Numero is read under the regional format and written with Mascara.
    // A text that is no number raises DecimalError (the dots already removed stay removed).
    void DoExit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace kiv::shell::ui
