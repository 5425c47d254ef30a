// "Visualização de Relatorio": a report of plain text lines, printed, sent raw to a dot-matrix
// printer, saved as PDF or copied into a spreadsheet.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace kiv::sales::ui {

class TfrmVisualiza_Relatorio : public QDialog {
public:
    struct Servicos {
        // The save dialog: the name chosen, none when cancelled.
        std::function<std::optional<QString>(QWidget*)> salvaComo;
        // The raw printer's device (the first parallel port); empty: no raw print.
        std::function<QString()> portaMatricial;
        // Opens a written spreadsheet in the spreadsheet program.
        std::function<void(const QString& arquivo)> abrePlanilha;
    };

    explicit TfrmVisualiza_Relatorio(Servicos servicos = {}, QWidget* parent = nullptr);

    void limpa();
    void adiciona(const QString& linha);
    [[nodiscard]] QStringList linhas() const;

    void imprimeUsb();
    // The lines are written to the raw-print file, which is copied unchanged to the port.
    void imprimeMatricial();
    void pdf();
    void excel();

    [[nodiscard]] const QString& arquivoMatricial() const { return m_arquivoMatricial; }

    QPlainTextEdit* redt1;
    QPushButton* btnImprimirUsb;
    QPushButton* btnImprimirMatricial;
    QPushButton* btnPdf;
    QPushButton* btnExcel;
    QPushButton* btnFechar;

private:
    Servicos m_servicos;
    QString m_arquivoMatricial;
};

} // namespace kiv::sales::ui
