// The DAMDFE printer over the report templates: the twenty datasets the manifest form reads, filled from the
// document record, the variables CANCELADO, ENCERRADO, PREVISAO and MUNDESCARGA, the QR code in "ImgQrCode", and
// the print and PDF outputs.
#pragma once

#include "fiscal/mdfe/MDFeImpressoraDAMDFe.h"
#include "fiscal/nfe/danfe/TZUDaNFeFRClass.h"

#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kiv::platform::report {
class ReportDocument;
class ReportBook;
}

namespace kiv::fiscal::mdfe {

class EZUDaMDFeDAMDFEFR : public std::runtime_error {
public:
    explicit EZUDaMDFeDAMDFEFR(const QString& m) : std::runtime_error(m.toStdString()), m_mensagem(m) {}
    [[nodiscard]] const QString& mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

using TabelaDAMDFe = nfe::TabelaDANFe;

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

    // The manifest form: a ".fr3" name under PastaModelos (or an absolute path).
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
    // Where a prepared form goes to be seen or printed (the program's preview or printer); none: nowhere.
    std::function<void(platform::report::ReportDocument& documento)> Saida;

    // The record's datasets, in the order the templates see them.
    void CarregaDados(const TMDFe& m);
    [[nodiscard]] const TabelaDAMDFe& Tabela(const QString& nome) const;
    [[nodiscard]] QList<const TabelaDAMDFe*> Tabelas() const;
    // Prepares the form for the record, or for every manifest of the linked component; null when none was prepared.
    platform::report::ReportDocument* PreparedReport(const TMDFe* AMDFe = nullptr);

private:
    TabelaDAMDFe& T(const QString& nome);
    void preparaUm(const TMDFe& m, bool limpar);

    TZUDaMDFe* m_componente = nullptr;
    std::vector<std::unique_ptr<TabelaDAMDFe>> m_tabelas;
    std::vector<std::unique_ptr<std::vector<TabelaDAMDFe>>> m_copias;
    std::unique_ptr<platform::report::ReportBook> m_livro;
    QString m_arquivoPDF;
};

} // namespace kiv::fiscal::mdfe
