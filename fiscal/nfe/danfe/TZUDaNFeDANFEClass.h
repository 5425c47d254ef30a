// The page DANFE's settings and texts (item details, additional information), and the DANFCe's receipt
// settings and payment description.
#pragma once

#include "fiscal/nfe/danfe/TZUDaDFeDANFeReport.h"

namespace kiv::fiscal::nfe {

// A field is chosen by being present in a TDetVeiculos set; the default set below holds seven of
// these 24 values.
enum class TDetVeiculo : std::uint8_t {
    dv_tpOp, dv_chassi, dv_cCor, dv_xCor, dv_pot, dv_cilin, dv_pesoL, dv_pesoB, dv_nSerie, dv_tpComb, dv_nMotor,
    dv_CMT, dv_dist, dv_anoMod, dv_anoFab, dv_tpPint, dv_tpVeic, dv_espVeic, dv_VIN, dv_condVeic, dv_cMod,
    dv_cCorDENATRAN, dv_lota, dv_tpRest
};
enum class TDetMedicamento : std::uint8_t { dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC };
enum class TDetArmamento : std::uint8_t { da_tpArma, da_nSerie, da_nCano, da_descr };
enum class TDetCombustivel : std::uint8_t {
    dc_cProdANP, dc_CODIF, dc_qTemp, dc_UFCons, dc_CIDE, dc_qBCProd, dc_vAliqProd, dc_vCIDE
};
enum class TDetRastro : std::uint8_t { dr_nLote, dr_qLote, dr_dFab, dr_dVal, dr_cAgreg };
enum class TDescricaoPagamento : std::uint8_t { icaTipo, icaBandeira, icaAutorizacao };

using TDetVeiculos = QSet<TDetVeiculo>;
using TDetMedicamentos = QSet<TDetMedicamento>;
using TDetArmamentos = QSet<TDetArmamento>;
using TDetCombustiveis = QSet<TDetCombustivel>;
using TDetRastros = QSet<TDetRastro>;
using TDescricaoPagamentos = QSet<TDescricaoPagamento>;

// The engine recognises the page DANFE by a dynamic_cast of its owner to this class and reads
// these public fields while it loads its tables, so a change takes effect at the next load, not on
// a document already prepared.
class TZUDaNFeDANFEClass : public TZUDaDFeDANFeReport {
public:
    TZUDaNFeDANFEClass() = default;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TZUDaNFeDANFEClass"); }

    bool ImprimeDescPorPercentual = false;
    // Picks the unit, quantity and unit price columns of a product row: commercial, taxable, or
    // both joined. In the joined mode an item whose two units are equal gets the commercial ones
    // alone.
    TImprimirUnidQtdeValor ImprimeValor = TImprimirUnidQtdeValor::iuComercial;
    bool ImprimeDetalhamentoEspecifico = true;
    // Reaches the template as the enumerator's number, as do PosCanhoto and PosCanhotoLayout, so
    // reordering those enums changes what a template receives.
    TpcnImprimeDescAcrescItem ImprimeDescAcrescItem = TpcnImprimeDescAcrescItem::idaiSempre;
    TPosRecibo PosCanhoto = TPosRecibo::prCabecalho;
    TPosReciboLayout PosCanhotoLayout = TPosReciboLayout::prlPadrao;
    bool ExibeResumoCanhoto = true;
    // Empty means that the stub summary is built from the issue date, the recipient's name and the
    // note's total. Either text is set just when ExibeResumoCanhoto is true and the note has an
    // id.
    QString TextoResumoCanhoto;
    // False leaves the Fatura table without a row.
    bool ExibeCampoFatura = true;
    bool ExibeDadosISSQN = false;  // only stored
    bool ExibeDadosDocReferenciados = true;
    bool ExibeDadosInscricaoSuframa = true;
    TDetVeiculos DetVeiculos = {TDetVeiculo::dv_chassi, TDetVeiculo::dv_xCor,   TDetVeiculo::dv_nSerie,
                                TDetVeiculo::dv_tpComb, TDetVeiculo::dv_nMotor, TDetVeiculo::dv_anoMod,
                                TDetVeiculo::dv_anoFab};
    TDetMedicamentos DetMedicamentos = {TDetMedicamento::dm_nLote, TDetMedicamento::dm_qLote, TDetMedicamento::dm_dFab,
                                        TDetMedicamento::dm_dVal, TDetMedicamento::dm_vPMC};
    TDetArmamentos DetArmamentos = {TDetArmamento::da_tpArma, TDetArmamento::da_nSerie, TDetArmamento::da_nCano,
                                    TDetArmamento::da_descr};
    TDetCombustiveis DetCombustiveis = {TDetCombustivel::dc_cProdANP, TDetCombustivel::dc_CODIF,
                                        TDetCombustivel::dc_qTemp,    TDetCombustivel::dc_UFCons,
                                        TDetCombustivel::dc_CIDE,     TDetCombustivel::dc_qBCProd,
                                        TDetCombustivel::dc_vAliqProd, TDetCombustivel::dc_vCIDE};
    TDetRastros DetRastros = {TDetRastro::dr_nLote, TDetRastro::dr_qLote, TDetRastro::dr_dFab, TDetRastro::dr_dVal,
                              TDetRastro::dr_cAgreg};
    [[nodiscard]] TpcnPercentualTributos TributosPercentual() const { return FTributosPercentual; }
    void setTributosPercentual(TpcnPercentualTributos value);
    [[nodiscard]] double TributosPercentualPersonalizado() const { return FTributosPercentualPersonalizado; }
    void setTributosPercentualPersonalizado(double value);
    bool ExpandirDadosAdicionaisAuto = false;
    // With a TZUDaNFeDANFEFR owner the payment table is filled for eipQuadro and stays empty for
    // the other values, this default included.
    TpcnInformacoesDePagamento ExibeCampoDePagamento = TpcnInformacoesDePagamento::eipNunca;
    bool Etiqueta = false;  // only stored
    // False prints the plain digits of the note's number instead of the formatted text.
    bool FormatarNumeroDocumento = true;
    bool ExibeCampoDuplicata = true;
    bool LogoemCima = false;  // only stored

    // inItem is the zero-based position in the note's Det list, as the product loader passes it.
    [[nodiscard]] QString ManterinfAdProd(const TNFe& aNFE, int inItem) const override;
    [[nodiscard]] virtual QString ManterVeiculos(const TNFe& aNFE, int inItem) const;
    [[nodiscard]] virtual QString ManterMedicamentos(const TNFe& aNFE, int inItem) const;
    [[nodiscard]] virtual QString ManterArma(const TNFe& aNFE, int inItem) const;
    [[nodiscard]] virtual QString ManterCombustivel(const TNFe& aNFE, int inItem) const;
    [[nodiscard]] virtual QString ManterRastro(const TNFe& aNFE, int inItem) const;
    // Gives the figure for the vDesc column of a product row from the item's discount, unit price
    // and quantity; the receipt prints the item's discount as it stands.
    [[nodiscard]] virtual Decimal ManterVDesc(const Decimal& dvDesc, const Decimal& dVUnCom, const Decimal& dQCom) const;
    [[nodiscard]] virtual QString ManterDocreferenciados(const TNFe& aNFE) const;
    [[nodiscard]] virtual QString ManterContingencia(const TNFe& aNFE) const;
    // Called with the note's tax, product and grand totals; the result fills the VTribPerc column.
    [[nodiscard]] virtual Decimal ManterVTribPerc(const Decimal& dVTotTrib, const Decimal& dVProd, const Decimal& dVNF) const;
    [[nodiscard]] virtual QString ManterValAprox(const TNFe& aNFE, int inItem) const;
    [[nodiscard]] bool ManterColunaDesconto(const Decimal& Value) const;
    [[nodiscard]] QString ManterProtocolo(const TNFe& aNFE) const;
    [[nodiscard]] QString ManterSuframa(const TNFe& aNFE) const;
    [[nodiscard]] QString ManterPagamentos(const TNFe& aNFE) const;
    [[nodiscard]] QString ManterInformacoesDadosAdicionais(const TNFe& aNFE) const;

private:
    TpcnPercentualTributos FTributosPercentual = TpcnPercentualTributos::ptValorProdutos;
    double FTributosPercentualPersonalizado = 0;
};

// Shares the engine's loaders with the page DANFE, but as this is not a TZUDaNFeDANFEClass the
// Duplicatas and Fatura tables stay empty for it.
class TZUDaNFeDANFCEClass : public TZUDaDFeDANFeReport {
public:
    TZUDaNFeDANFCEClass() = default;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TZUDaNFeDANFCEClass"); }

    int EspacoFinal = 38;     // only stored
    int LarguraBobina = 302;  // only stored
    // Sent as 1 or 0 in the column where the page DANFE sends an enumerator's number, so a
    // template must know which of the two it serves.
    bool ImprimeDescAcrescItem = true;
    // False leaves the product table empty; QtdeItens still counts the note's items.
    bool ImprimeItens = true;
    bool ViaConsumidor = false;
    // Change to print when the note's own vTroco is zero; a non-zero amount in the note wins.
    Decimal vTroco;
    bool ImprimeQRCodeLateral = false;
    bool ImprimeLogoLateral = false;  // only stored
    TDescricaoPagamentos DescricaoPagamentos = {TDescricaoPagamento::icaTipo, TDescricaoPagamento::icaBandeira};
    [[nodiscard]] bool ImprimeEmUmaLinha() const { return FImprimeEmUmaLinha; }
    void setImprimeEmUmaLinha(bool value);
    [[nodiscard]] bool ImprimeEmDuasLinhas() const { return FImprimeEmDuasLinhas; }
    void setImprimeEmDuasLinhas(bool value);
    bool FormatarNumeroDocumento = true;  // only stored

    // Text of the tPag column for one payment; for another kind of owner the engine takes the
    // description of the payment form.
    [[nodiscard]] virtual QString ManterDescricaoPagamentos(const TpagCollectionItem& aPagto) const;

private:
    bool FImprimeEmUmaLinha = false;
    bool FImprimeEmDuasLinhas = false;
};

} // namespace kiv::fiscal::nfe
