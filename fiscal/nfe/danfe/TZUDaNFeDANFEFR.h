// The two printers the program links to its NF-e component: the page DANFE and the DANFCe, both through templates.
#pragma once

#include "fiscal/nfe/danfe/TZUDaNFeDANFEClass.h"
#include "fiscal/nfe/danfe/TZUDaNFeFRClass.h"

#include <memory>

namespace kiv::fiscal::nfe {

// A printer over its own report engine; the engine's settings are reached through it under the same names.
template <typename Base>
class TZUDaNFeFRImpressora : public Base {
public:
    // The engine is handed this object while it is still being built. That works because its
    // constructor checks and stores the pointer and does not ask for the owner's final type, which
    // is complete after the derived constructors have run.
    TZUDaNFeFRImpressora() : FEngine(std::make_unique<TZUDaNFeFRClass>(this)) {}

    // These accessors return references into the engine, so assigning through them changes its
    // settings directly; they must not be kept beyond the printer's life.
    QString& FastFile() { return FEngine->FastFile; }
    QString& FastFileEvento() { return FEngine->FastFileEvento; }
    QString& FastFileInutilizacao() { return FEngine->FastFileInutilizacao; }
    QString& PastaModelos() { return FEngine->PastaModelos; }
    platform::report::PrintMode& PrintMode() { return FEngine->PrintMode; }
    int& PrintOnSheet() { return FEngine->PrintOnSheet; }
    bool& ExibeCaptionButton() { return FEngine->ExibeCaptionButton; }
    TfrxZoomMode& ZoomModePadrao() { return FEngine->ZoomModePadrao; }
    bool& IncorporarBackgroundPdf() { return FEngine->IncorporarBackgroundPdf; }
    bool& IncorporarFontesPdf() { return FEngine->IncorporarFontesPdf; }
    bool& OtimizaImpressaoPdf() { return FEngine->OtimizaImpressaoPdf; }
    bool& ThreadSafe() { return FEngine->ThreadSafe; }
    SaidaImpressao& Saida() { return FEngine->Saida; }
    TZUDaNFeFRClass& Engine() { return *FEngine; }
    // Loads the tables and prepares the pages anew at each call. The result is null without a
    // template name or with nothing to print; otherwise it belongs to the engine, and a later
    // preparation replaces its contents.
    platform::report::ReportDocument* PreparedReport() { return FEngine->GetPreparedReport(); }
    platform::report::ReportDocument* PreparedReportEvento() { return FEngine->GetPreparedReportEvento(); }
    platform::report::ReportDocument* PreparedReportInutilizacao() { return FEngine->GetPreparedReportInutilizacao(); }

protected:
    // Destroyed before the Base part, so the engine's pointer to its owner is valid for the
    // engine's whole life.
    std::unique_ptr<TZUDaNFeFRClass> FEngine;
};

class TZUDaNFeDANFEFR : public TZUDaNFeFRImpressora<TZUDaNFeDANFEClass> {
public:
    TZUDaNFeDANFEFR() = default;
    ~TZUDaNFeDANFEFR() override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TZUDaNFeDANFEFR"); }

    int EspessuraBorda = 1;  // only stored
    // Joined after the status messages in Mensagem0, which the loader does for this printer alone.
    QString MarcaDaguaMSG;

    void ImprimirDANFE(const TNFe* NFE = nullptr) override;
    void ImprimirDANFEResumido(const TNFe* NFE = nullptr) override;
    // A null note gives one file per listed document; the stream form writes one PDF for the
    // current selection.
    void ImprimirDANFEPDF(const TNFe* NFE = nullptr) override;
    void ImprimirDANFEPDF(QIODevice& AStream, const TNFe* ANFe = nullptr) override;
    void ImprimirEVENTO(const TNFe* NFE = nullptr) override;
    void ImprimirEVENTOPDF(const TNFe* NFE = nullptr) override;
    void ImprimirEVENTOPDF(QIODevice& AStream, const TNFe* ANFe = nullptr) override;
    void ImprimirINUTILIZACAO(const TNFe* NFE = nullptr) override;
    void ImprimirINUTILIZACAOPDF(const TNFe* NFE = nullptr) override;
    void ImprimirINUTILIZACAOPDF(QIODevice& AStream, const TNFe* ANFe = nullptr) override;
};

class TZUDaNFeDANFCEFR : public TZUDaNFeFRImpressora<TZUDaNFeDANFCEClass> {
public:
    TZUDaNFeDANFCEFR() = default;
    ~TZUDaNFeDANFCEFR() override;
    // The engine compares this exact text to add the pending-authorisation notice to an offline
    // note, so a derived class that returns another text loses the notice.
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TZUDaNFeDANFCEFR"); }


    void ImprimirDANFE(const TNFe* NFE = nullptr) override;
    void ImprimirDANFEResumido(const TNFe* NFE = nullptr) override;
    void ImprimirDANFEPDF(const TNFe* NFE = nullptr) override;
    void ImprimirDANFEPDF(QIODevice& AStream, const TNFe* ANFe = nullptr) override;
    void ImprimirEVENTO(const TNFe* NFE = nullptr) override;
    void ImprimirEVENTOPDF(const TNFe* NFE = nullptr) override;
    void ImprimirEVENTOPDF(QIODevice& AStream, const TNFe* ANFe = nullptr) override;
    void ImprimirINUTILIZACAO(const TNFe* NFE = nullptr) override;
    void ImprimirINUTILIZACAOPDF(const TNFe* NFE = nullptr) override;
    void ImprimirINUTILIZACAOPDF(QIODevice& AStream, const TNFe* ANFe = nullptr) override;
};

} // namespace kiv::fiscal::nfe
