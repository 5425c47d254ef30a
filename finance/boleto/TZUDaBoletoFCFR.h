#pragma once

// The boleto printer over the report layer: fills the datasets "Banco", "Cedente" and "Titulo",
// lays the template out and previews, prints or exports it as the base's settings say.

#include "EZUDaBoleto.h"
#include "TZUDaBoletoFCClass.h"

#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"

#include <functional>
#include <memory>

namespace kiv::finance::boleto {

class EZUDaBoletoFCFR : public EZUDaBoleto {
public:
    using EZUDaBoleto::EZUDaBoleto;
};

class TZUDaBoletoFCFR : public TZUDaBoletoFCClass {
public:
    TZUDaBoletoFCFR();
    ~TZUDaBoletoFCFR() override;

    // A ".fr3" file (absolute, or under PastaModelos), or the template text itself.
    QString FastReportFile;
    QString PastaModelos;
    // Empty: the default printer.
    QString Impressora;
    // Unattended: no dialog, no preview, the template loaded once.
    bool ModoThread = false;
    bool IncorporarBackgroundPdf = false;
    // Fonts embedded, so the PDF keeps its text: the digitable line can be copied into a banking app.
    bool IncorporarFontesPdf = true;

    // The windows are the program's: the preview of a prepared report, and printing it.
    std::function<void(platform::report::Report&, const QString& titulo)> Previsualizar;
    std::function<void(platform::report::Report&, const QString& impressora, int copias, bool dialogo)> ImprimirRelatorio;

    void Imprimir() override;
    // Always a PDF into the device.
    void Imprimir(QIODevice* AStream) override;
    // The report prepared as Imprimir would print it, without output.
    platform::report::Report& PreparedReport();
    // True when the template came from a file, false when from text.
    bool CarregaFastReportFile();

    [[nodiscard]] const platform::report::MemoryDataSource& DadosBanco() const { return m_banco; }
    [[nodiscard]] const platform::report::MemoryDataSource& DadosCedente() const { return m_cedente; }
    [[nodiscard]] const platform::report::MemoryDataSource& DadosTitulo() const { return m_titulo; }

private:
    void preparar();
    void preencherDados();
    void exportarPdf(QIODevice* destino);

    std::unique_ptr<platform::report::Report> m_report;
    bool m_doArquivo = false;
    platform::report::MemoryDataSource m_banco;
    platform::report::MemoryDataSource m_cedente;
    platform::report::MemoryDataSource m_titulo;
};

} // namespace kiv::finance::boleto
