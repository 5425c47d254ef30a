// "Manutencao de Eventos": the timed work events of one service line, edited in the order's session.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "services/os/EventosOS.h"
#include "services/ui/DialogosOS.h"

#include <optional>

class QComboBox;
class QDateEdit;
class QPushButton;
class QTableWidget;
class QTimeEdit;

namespace kiv::services::ui {

class TfrmManutencao_evento : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmManutencao_evento(ContextoOS contexto, QWidget* parent = nullptr);

    // The line `indice` of the session's order.
    void abre(os::SessaoOS& sessao, int indice);
    void FormShow();
    void btnNovoClick();
    void btnModificarClick();
    void btnExcluirClick();
    void btnSalvarClick();
    void btnCancelaClick();
    void btnFechaClick();
    void dbedtdataExit();
    void dbedthorasExit();
    void habilita_navegacao(bool valor);
    // Whether the line has a current event (its status may then only be "APROVADO").
    [[nodiscard]] bool temEvento() const;

    QTableWidget* dbgrd1 = nullptr;
    QComboBox* dbcbbEvento = nullptr;
    QDateEdit* dbedtdata = nullptr;
    QTimeEdit* dbedthoras = nullptr;
    QPushButton* btnNovo = nullptr;
    QPushButton* btnModificar = nullptr;
    QPushButton* btnExcluir = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnCancela = nullptr;
    QPushButton* btnFecha = nullptr;

protected:
    void onClose(platform::ui::CloseAction& action) override;
    bool onKeyDown(QKeyEvent& event) override;

private:
    void buildUi();
    void mostra();
    void editores(bool ligados);
    [[nodiscard]] bool pergunta(const QString& texto) const;
    [[nodiscard]] QDateTime agora() const;
    void gravaNaSessao(const QList<os::EventoOS>& antes);

    ContextoOS m_contexto;
    os::SessaoOS* m_sessao = nullptr;
    int m_indice = -1;
    std::optional<os::EdicaoEventos> m_edicao;
};

} // namespace kiv::services::ui
