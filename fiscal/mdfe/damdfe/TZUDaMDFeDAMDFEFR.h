// The DAMDFE printer over the report templates: the twenty datasets the manifest form reads, filled from the
// document record, the variables CANCELADO, ENCERRADO, PREVISAO and MUNDESCARGA, the QR code in "ImgQrCode", and
// the print and PDF outputs.
#pragma once

#include "fiscal/mdfe/MDFeImpressoraDAMDFe.h"
#include "fiscal/base/TZUDaDFeReport.h"
#include "fiscal/base/TabelaDFe.h"

#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kiv::platform::report {
class ReportDocument;
class ReportBook;
class ReportTemplate;
}

namespace kiv::fiscal::mdfe {

class EZUDaMDFeDAMDFEFR : public std::runtime_error {
public:
    explicit EZUDaMDFeDAMDFEFR(const QString& m) : std::runtime_error(m.toStdString()), m_mensagem(m) {}
    [[nodiscard]] const QString& mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

using TabelaDAMDFe = TabelaDFe;

class TEventoMDFe;

class TZUDaMDFeDAMDFEFR : public MDFeImpressoraDAMDFe {
public:
    TZUDaMDFeDAMDFEFR();
    ~TZUDaMDFeDAMDFEFR() override;

    [[nodiscard]] TZUDaMDFe* ZUDaMDFe() const override { return m_componente; }
    void SetZUDaMDFe(TZUDaMDFe* Value) override;
    void ImprimirDAMDFe(const TMDFe* AMDFe = nullptr) override;
    void ImprimirDAMDFePDF(const TMDFe* AMDFe = nullptr) override;
    void ImprimirDAMDFePDF(QIODevice& AStream, const TMDFe* AMDFe = nullptr) override;
    void ImprimirEVENTO(const TMDFe* AMDFe = nullptr) override;
    void ImprimirEVENTOPDF(const TMDFe* AMDFe = nullptr) override;
    void ImprimirEVENTOPDF(QIODevice& AStream, const TMDFe* AMDFe = nullptr) override;
    [[nodiscard]] QString PastaPDF() const override;
    // The PDF folder split by the first manifest's data (the component's file settings), when
    // UsaSeparadorPathPDF asks for it; `APath` as it is without a component or a manifest.
    [[nodiscard]] QString GetSeparadorPathPDF(const QString& APath) const;
    [[nodiscard]] QString ArquivoPDF() const override { return m_arquivoPDF; }

    // The manifest and event forms: a ".fr3" name under PastaModelos (or an absolute path), or else the
    // template's text itself.
    QString FastFile;
    QString FastFileEvento;
    QString PastaModelos;
    QString PathPDF;
    bool UsaSeparadorPathPDF = false;
    QString NomeDocumento;
    QString Logo, Sistema, Usuario, Site;
    QString Protocolo;
    bool Cancelada = false;
    bool Encerrado = false;
    bool ExibirMunicipioDescarregamento = false;
    double MargemSuperior = 8.0, MargemInferior = 8.0, MargemEsquerda = 6.0, MargemDireita = 5.1;
    // Empty: the system's default printer.
    QString Impressora;
    int NumCopias = 1;
    bool MostraPreview = true;
    bool MostraSetup = false;
    // Where a prepared form goes to be seen or printed (the program's preview and printer).
    SaidaImpressao Saida;

    // The record's datasets, in the order the templates see them.
    void CarregaDados(const TMDFe& m);
    // Empties the nineteen datasets of the record (all but Eventos).
    void LimpaDados();
    // One row of Eventos per event of the list.
    void CarregaDadosEventos(const TEventoMDFe& eventos);
    [[nodiscard]] const TabelaDAMDFe& Tabela(const QString& nome) const;
    [[nodiscard]] QList<const TabelaDAMDFe*> Tabelas() const;
    // Prepares the form for the record, or for every manifest of the linked component; null when no template is
    // named or none was prepared.
    platform::report::ReportDocument* PreparedReport(const TMDFe* AMDFe = nullptr);
    // Prepares the event form for the linked component's events (with its first manifest's data when it holds one);
    // null when no event template is named.
    platform::report::ReportDocument* PreparedReportEvento();

private:
    TabelaDAMDFe& T(const QString& nome);
    [[nodiscard]] platform::report::ReportTemplate modelo(const QString& arquivo, const QString& qual) const;
    // The preparations the print operations use: a missing template raises.
    platform::report::ReportDocument* prepara(const TMDFe* AMDFe);
    platform::report::ReportDocument* preparaEvento();
    void preparaUm(const platform::report::ReportTemplate& modelo, const TMDFe& m, bool limpar);
    void mostra(platform::report::ReportDocument& d, bool evento = false);
    // The full name of a PDF in the PDF folder (created); the name must be a key's or an event id's digits.
    QString arquivoNaPasta(const QString& chave, const QString& sufixo);
    [[nodiscard]] bool cancelado(const TMDFe* m) const;

    TZUDaMDFe* m_componente = nullptr;
    bool m_homologacao = false;
    std::vector<std::unique_ptr<TabelaDAMDFe>> m_tabelas;
    std::vector<std::unique_ptr<std::vector<TabelaDAMDFe>>> m_copias;
    std::unique_ptr<platform::report::ReportBook> m_livro;
    QString m_arquivoPDF;
};

} // namespace kiv::fiscal::mdfe
