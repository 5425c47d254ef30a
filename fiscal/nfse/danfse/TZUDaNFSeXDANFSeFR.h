// The DANFSe through the report layer: ten tables filled from a note, the template loaded, and the pages
// previewed, printed or written as PDF (one file per note, named by its identifier and "-nfse.pdf").
#pragma once

#include "fiscal/base/EZUDaException.h"
#include "fiscal/base/TabelaDANFSe.h"
#include "fiscal/nfse/danfse/TZUDaNFSeXDANFSeClass.h"
#include "platform/report/ReportBook.h"

#include <functional>
#include <map>
#include <memory>

namespace kiv::fiscal::nfse {

class EZUDaNFSeXDANFSeFR : public EZUDaException {
public:
    using EZUDaException::EZUDaException;
};

using TabelaDANFSe = fiscal::TabelaDANFSe;

using SaidaDANFSe = fiscal::SaidaDANFSe;

class TZUDaNFSeXDANFSeFR : public TZUDaNFSeXDANFSeClass {
public:
    TZUDaNFSeXDANFSeFR();
    ~TZUDaNFSeXDANFSeFR() override;

    // A file name ending in ".fr3" (any case), or the template's own text.
    QString FastFile;
    int EspessuraBorda = 1;
    bool FastEmbutido = false;
    // Fonts embedded, so the PDF keeps its text: the values can be read and copied from it.
    bool IncorporarFontesPdf = true;
    bool IncorporarBackgroundPdf = false;
    SaidaDANFSe Saida;

    void ImprimirDANFSe(const TNFSe* NFSe = nullptr) override;
    void ImprimirDANFSePDF(const TNFSe* NFSe = nullptr) override;
    void ImprimirDANFSePDF(QIODevice& AStream, const TNFSe* NFSe = nullptr) override;
    // The pages of every note of the linked component; none without a template or pages.
    platform::report::ReportDocument* PreparedReport();

    [[nodiscard]] const TabelaDANFSe& Tabela(const QString& nome) const;
    // Fills the ten tables from one note (the tests read them).
    void CarregarDados(const TNFSe& NFSe);

private:
    // The template afresh, the notes' pages prepared; false when there are none. `indice` 0: every
    // note of the list, n > 0: the n-th only.
    bool PrepararRelatorio(const TNFSe* NFSe, int indice);
    platform::report::Report NovoRelatorio();
    void PrepararUm(const TNFSe& nota);
    TabelaDANFSe& T(const QString& nome);

    TabelasDANFSe FTabelas;
    platform::report::ReportBook FLivro;
    std::vector<std::unique_ptr<TabelasDANFSe::Copia>> FCopias;
    QString FTemplate;
};

} // namespace kiv::fiscal::nfse
