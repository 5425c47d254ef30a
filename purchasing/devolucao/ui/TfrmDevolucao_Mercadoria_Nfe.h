// "Devolucao Mercadoria": the NF-e of return of a saved return, made once per return and handed to
// invoicing; ends with OK only when the NF-e was authorised.
#pragma once

#include "purchasing/devolucao/NfeDevolucao.h"
#include "purchasing/devolucao/ui/ServicosDevolucao.h"
#include "platform/ui/BaseWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kiv::purchasing::devolucao::ui {

class TfrmDevolucao_Mercadoria_Nfe : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmDevolucao_Mercadoria_Nfe(ServicosDevolucao servicos, QWidget* parent = nullptr);
    // The return just saved, its lines and the sale's NF-e (key locked when it has one).
    void prepara(const Devolucao& dev, const QList<LinhaDevolucao>& linhas, const NfeVenda& venda);
    void FormShow();
    void btnGerarNfeClick();
    void edtChaveExit();

    QLineEdit* edtChave;
    QPlainTextEdit* mmoMotivo;
    QComboBox* cbbFinalidade;
    QLineEdit* edtIdNfSaida;   // hidden
    QPushButton* btnGerarNfe;

protected:
    void onShow() override { FormShow(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ServicosDevolucao m_s;
    Devolucao m_dev;
    QList<LinhaDevolucao> m_linhas;
};

} // namespace kiv::purchasing::devolucao::ui
