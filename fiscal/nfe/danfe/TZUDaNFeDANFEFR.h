// The two printers the program links to its NF-e component: the page DANFE and the DANFCe, both through templates.
#pragma once

#include "fiscal/nfe/danfe/TZUDaNFeDANFEClass.h"
#include "fiscal/nfe/danfe/TZUDaNFeFRClass.h"

#include <memory>

namespace kiv::fiscal::nfe {

// The engine's settings, reached through the printer under the same names.
#define KIV_DANFE_REPASSES                                                                                            \
    QString& FastFile() { return FEngine->FastFile; }                                                                 \
    QString& FastFileEvento() { return FEngine->FastFileEvento; }                                                     \
    QString& FastFileInutilizacao() { return FEngine->FastFileInutilizacao; }                                         \
    QString& PastaModelos() { return FEngine->PastaModelos; }                                                         \
    platform::report::PrintMode& PrintMode() { return FEngine->PrintMode; }                                           \
    int& PrintOnSheet() { return FEngine->PrintOnSheet; }                                                             \
    bool& ExibeCaptionButton() { return FEngine->ExibeCaptionButton; }                                                \
    TfrxZoomMode& ZoomModePadrao() { return FEngine->ZoomModePadrao; }                                                \
    bool& IncorporarBackgroundPdf() { return FEngine->IncorporarBackgroundPdf; }                                      \
    bool& IncorporarFontesPdf() { return FEngine->IncorporarFontesPdf; }                                              \
    bool& OtimizaImpressaoPdf() { return FEngine->OtimizaImpressaoPdf; }                                              \
    bool& ThreadSafe() { return FEngine->ThreadSafe; }                                                                \
    SaidaImpressao& Saida() { return FEngine->Saida; }                                                                \
    TZUDaNFeFRClass& Engine() { return *FEngine; }                                                                    \
    platform::report::ReportDocument* PreparedReport() { return FEngine->GetPreparedReport(); }                      \
    platform::report::ReportDocument* PreparedReportEvento() { return FEngine->GetPreparedReportEvento(); }          \
    platform::report::ReportDocument* PreparedReportInutilizacao() { return FEngine->GetPreparedReportInutilizacao(); }

class TZUDaNFeDANFEFR : public TZUDaNFeDANFEClass {
public:
    TZUDaNFeDANFEFR();
    ~TZUDaNFeDANFEFR() override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TZUDaNFeDANFEFR"); }

    int EspessuraBorda = 1;  // only stored
    QString MarcaDaguaMSG;
    KIV_DANFE_REPASSES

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

private:
    std::unique_ptr<TZUDaNFeFRClass> FEngine;
};

class TZUDaNFeDANFCEFR : public TZUDaNFeDANFCEClass {
public:
    TZUDaNFeDANFCEFR();
    ~TZUDaNFeDANFCEFR() override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TZUDaNFeDANFCEFR"); }

    KIV_DANFE_REPASSES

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

private:
    std::unique_ptr<TZUDaNFeFRClass> FEngine;
};

#undef KIV_DANFE_REPASSES

} // namespace kiv::fiscal::nfe
