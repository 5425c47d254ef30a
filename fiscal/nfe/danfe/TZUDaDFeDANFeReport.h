// The base of every DANFE and DANFCe printer: its link to the NF-e component, the print operations a
// printer implements and the texts and values every printer shares.
#pragma once

#include "fiscal/base/TZUDaDFeReport.h"
#include "fiscal/nfe/danfe/NFeImpressoraDANFe.h"
#include "fiscal/nfe/document/TNFe.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"

#include <QSet>
#include <QString>

namespace kiv::fiscal::nfe {

enum class TpcnTributos : std::uint8_t { trbNenhum, trbNormal, trbSeparadamente };
enum class TinfAdcProd : std::uint8_t { infNenhum, infDescricao, infSeparadamente };
enum class TValorLiquido : std::uint8_t { TVLFrete, TVLDesconto, TVLOutros, TVLSeguros };
using TValorLiquidoFlag = QSet<TValorLiquido>;

class TZUDaDFeDANFeReport : public TZUDaDFeReport, public NFeImpressoraDANFe {
public:
    TZUDaDFeDANFeReport() = default;
    ~TZUDaDFeDANFeReport() override;

    [[nodiscard]] TZUDaNFe* ZUDaNFe() const override { return FZUDaNFe; }
    // Also makes this printer the component's DANFE, and takes it from the component linked before.
    void SetZUDaNFe(TZUDaNFe* Value) override;

    bool ImprimeTotalLiquido = false;
    QString Protocolo;
    bool Cancelada = false;
    bool ImprimeCodigoEan = false;
    bool ImprimeInfContr = true;
    bool ExibeICMSDesoneradoComoDesconto = false;
    Decimal vTribFed, vTribEst, vTribMun;
    QString FonteTributos, ChaveTributos;
    TpcnTributos ImprimeTributos = TpcnTributos::trbNormal;
    bool QuebraLinhaEmDetalhamentos = true;
    bool ExibeTotalTributosItem = false;
    TinfAdcProd ExibeInforAdicProduto = TinfAdcProd::infDescricao;
    bool ImprimeNomeFantasia = false;
    [[nodiscard]] TZUDaTipoImpressao TipoDANFE() const override { return FTipoDANFE; }
    virtual void SetTipoDANFE(TZUDaTipoImpressao value);
    bool ImprimeXPedNItemPed = false;

    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TZUDaDFeDANFeReport"); }

    // Print operations: the base knows none of them but the cancelled print.
    void ImprimirDANFE(const TNFe* ANFe = nullptr) override;
    void ImprimirDANFECancelado(const TNFe* ANFe = nullptr) override;
    void ImprimirDANFEResumido(const TNFe* ANFe = nullptr) override;
    void ImprimirDANFEPDF(const TNFe* ANFe = nullptr) override;
    void ImprimirDANFEPDF(QIODevice& AStream, const TNFe* ANFe = nullptr) override;
    void ImprimirDANFEResumidoPDF(const TNFe* ANFe = nullptr) override;
    void ImprimirDANFEResumidoPDF(QIODevice& AStream, const TNFe* ANFe = nullptr) override;
    void ImprimirEVENTO(const TNFe* ANFe = nullptr) override;
    void ImprimirEVENTOPDF(const TNFe* ANFe = nullptr) override;
    void ImprimirEVENTOPDF(QIODevice& AStream, const TNFe* ANFe = nullptr) override;
    void ImprimirINUTILIZACAO(const TNFe* ANFe = nullptr) override;
    void ImprimirINUTILIZACAOPDF(const TNFe* ANFe = nullptr) override;
    void ImprimirINUTILIZACAOPDF(QIODevice& AStream, const TNFe* ANFe = nullptr) override;
    virtual void ImprimirCupomVerde(const QString& QRCode, const QString& MsgRodape, const TNFe* ANFe = nullptr);
    void SelecionarDocumento(int posicao) override { FIndexImpressaoIndividual = posicao; }
    [[nodiscard]] QString ArquivoPDFGerado() const override { return ArquivoPDF(); }

    // Texts.
    [[nodiscard]] QString CaractereQuebraDeLinha() const;
    [[nodiscard]] virtual QString SeparadorDetalhamentos() const;
    [[nodiscard]] virtual QString ManterCodigo(const QString& scEAN, const QString& scProd) const;
    [[nodiscard]] virtual QString ManterNomeImpresso(const QString& sXNome, const QString& sXFant) const;
    [[nodiscard]] virtual QString ManterUnidades(const QString& sUCom, const QString& sUTrib) const;
    [[nodiscard]] virtual QString ManterQuantidades(const Decimal& dQCom, const Decimal& dQTrib);
    [[nodiscard]] virtual QString ManterValoresUnitarios(const Decimal& dVCom, const Decimal& dVTrib);
    [[nodiscard]] virtual QString ManterInfAdFisco(const TNFe& ANFe) const;
    [[nodiscard]] virtual QString TrataDocumento(const QString& sCNPJCPF) const;
    [[nodiscard]] virtual QString ManterinfAdProd(const TNFe& aNFE, int inItem) const;
    [[nodiscard]] virtual QString ManterXPedNItemPed(const TNFe& aNFE, int inItem) const;
    [[nodiscard]] virtual QString ManterInfCompl(const TNFe& ANFe) const;
    [[nodiscard]] virtual QString ManterInfContr(const TNFe& ANFe) const;
    [[nodiscard]] virtual QString ManterObsFisco(const TNFe& ANFe) const;
    [[nodiscard]] virtual QString ManterProcreferenciado(const TNFe& ANFe) const;
    [[nodiscard]] virtual QString ManterVprod(const Decimal& dVProd, const Decimal& dvDesc) const;
    [[nodiscard]] virtual QString ManterCst(TpcnCRT dCRT, TCSOSNIcms dCSOSN, TCSTIcms dCST) const;
    [[nodiscard]] virtual QString ManterdvTotTrib(const Decimal& dvTotTrib) const;
    [[nodiscard]] QString ManterXProd(const TNFe& aNFE, int inItem) const;

    // Values (an item outside the list gives 0).
    [[nodiscard]] Decimal CalcularValorLiquidoItem(const TNFe& ANFE, int ANItem, const TValorLiquidoFlag& ATipoCalculo) const;
    [[nodiscard]] Decimal CalcularValorLiquidoItem(const TNFe& ANFE, int ANItem) const;
    [[nodiscard]] Decimal CalcularValorDescontoItem(const TNFe& ANFE, int ANItem) const;
    [[nodiscard]] Decimal CalcularValorDescontoTotal(const TNFe& ANFE) const;

    // The PDF folder of the document being exported, with the sub-folders the component's file settings ask for.
    QString AjustarPathPDF(const QString& path) override;
    // The document the next PDF is for; set by the engine while it exports, so the folder follows it.
    const TNFe* DocumentoPDF = nullptr;

    static QString money(const Decimal& x);

protected:
    [[noreturn]] void ErroNaoImplementado(const QString& operacao) const;

private:
    TZUDaNFe* FZUDaNFe = nullptr;
    TZUDaTipoImpressao FTipoDANFE = TZUDaTipoImpressao::tiRetrato;
};

} // namespace kiv::fiscal::nfe
