// The image viewer: the photos of one product, one at a time, with a navigator below.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"

#include <functional>

class QLabel;
class QToolButton;

namespace kiv::platform::db {
class Connection;
}

namespace kiv::registers::produtos::ui {

class TfrmCatalogo_Imagens : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    // `pastaFotos`: the photo folder of the local settings (a file name is put right behind it).
    TfrmCatalogo_Imagens(platform::db::Connection& conn, std::function<QString()> pastaFotos, QWidget* parent = nullptr);

    // Fills the photo rows of a product; false when it has none (the window is then not shown).
    [[nodiscard]] bool abre(int idProduto);

    void FormShow();
    void btnPrimeiroClick();
    void btnAnteriorClick();
    void btnProximoClick();
    void btnUltimoClick();
    // Shows the current row's photo. A file that is missing or is not a picture raises an error
    // for the program's error handler; the window stays open with an empty picture.
    void mostraImagem();

    platform::db::Query qryImagens;
    QLabel* imgFoto = nullptr;
    QToolButton* btnPrimeiro = nullptr;
    QToolButton* btnAnterior = nullptr;
    QToolButton* btnProximo = nullptr;
    QToolButton* btnUltimo = nullptr;

protected:
    void onShow() override { FormShow(); }
    bool onKeyPress(QKeyEvent& event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<QString()> m_pastaFotos;
    QImage m_imagem;
};

} // namespace kiv::registers::produtos::ui
