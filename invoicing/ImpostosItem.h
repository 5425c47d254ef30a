// The taxes of one invoice item and the invoice totals they add up to.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QList>
#include <QString>
#include <optional>

namespace kiv::invoicing {

using platform::Decimal;

// What the invoice and the company say for every item.
struct ContextoImpostos {
    bool nfce = false;
    bool cliente = true;
    QString ufEmpresa;
    QString ufDestino;
    QString consumidorFinal;        // "SIM" / "NAO"
    QString subsTributarioCliente;  // a supplier invoice is always under substitution
    QString mva;                    // of the customer or supplier
    QString finnfe;
    QString diferimento;
    QString cstDiferenciado;
    QString indfinal;               // "1" final consumer
    bool naoContribuinte = false;   // the destination is no ICMS contributor (indIEDest 9)
    QString regimeIcms;
    Decimal aliqIcmsSimples;
    bool freteCompoe = false;
    bool seguroCompoe = false;
    bool despesaCompoe = false;
    bool destacaIpi = false;
    Decimal aliquotaDiferimentoFixa;   // deferral invoices with CFOP 5202 or 5949

    [[nodiscard]] bool interestadual() const { return ufDestino.toUpper() != ufEmpresa.toUpper(); }
};

struct CompraAnterior {
    Decimal vbcst, picmsst, pst, vBCSTRet, vICMSSRet, qtrib;
};
struct MovimentoNF {
    Decimal substTributaria, qtde;
};

// The configuration rows of one item; a missing row reads as empty texts and zeros.
struct ConfiguracaoItem {
    QString descricao;
    QString tributaIcm, tributaIpi, tribPisCofins, tribIcmsSubsTrib;   // movimentoestoque of the CFOP
    QString csIcms, csSt;                                              // codsituacaotrib of the code
    QString situTribEspecial, tributaIpiEstoque;                       // estoque
    QString cest, cfDiferimento, saidaCstIpi, saidaCstPis, saidaCstCofins;
    Decimal saidaAliqIpi, saidaAliqPis, saidaAliqCofins;
    Decimal impEstadual, impMunicipal, impFederal, impImportado;
    Decimal saida12, saida7, saida4, saidaOriginal;                    // classificacao_fiscal_uf
    Decimal aliquotaInterna, pRedBase, pDiferido;                      // icminterno
    QString cstDiferido;
    QString substTributario;                                           // icmexterno
    Decimal aliquotaInternaDestino;
    Decimal aliquotaInterestadual;                                     // icmexterno_origem
    std::optional<CompraAnterior> ultimaCompra;
    std::optional<MovimentoNF> primeiroMovimentoNF;
    // The order item the invoice item came from, for the fixed-rate deferral.
    bool origemEncontrada = true;
    QString origemSituTribEspecial;
};

// The item columns the pass reads and writes (null columns read as zero).
struct ItemImposto {
    int id = 0;
    QString cst, cfop;
    Decimal vprod, vdesc, qtrib, predbc;
    QString cest;
    Decimal vfrete, vseg, voutro;
    QString modbc, modbcst;
    Decimal pcredsn, vcredicmss;
    Decimal vbc, picms, vicms, pdif, vicmsdif, vicmsop;
    Decimal predbcefet, vbcefet, picmsefet, vicmsefet;
    Decimal vbcstret, pst, vicmsstret;
    Decimal pmvast, vbcst, picmsst, vicmsst;
    QString i_cst;
    Decimal i_pipi, i_vbc, i_vipi, vipidevol;
    QString p_cst, c_cst;
    Decimal p_ppis, p_vbc, p_vpis, c_pcofins, c_vbc, c_vcofins;
    Decimal vbcufdest, pfcpufdest, vfcpufdest, picmsufdest, picmsinter, picmsinterpart, vicmsufdest, vicmsufremet;
    Decimal vtottrib;
};

struct Rateio {
    Decimal frete, seguro, outro;
};

struct TotaisNf {
    Decimal produtos, desconto, frete, seguro, outro;
    Decimal bc, icms, bcst, st, ipi, pis, cofins, difalDestino, difalOrigem, aproximado;
    Decimal refBase, refIbsUf, refIbsMun, refCbs;
};

// Freight, insurance and other charges shared over the items by their share of the products total, in
// cents; the cents the sharing leaves go to the last item. Done before the taxes, so that every item is
// taxed on what it carries.
void rateiaDespesas(const Rateio& rateio, const Decimal& produtos, QList<ItemImposto>& itens);

// One item's taxes, on the charges it already carries; adds to `t`. Messages that do not stop the pass
// are appended to `avisos`.
void calculaImpostosItem(const ContextoImpostos& c, const ConfiguracaoItem& cfg, ItemImposto& item, TotaisNf& t,
                         QStringList& avisos);

// The tax-reform columns of an item (while it is built).
struct ReformaItem {
    QString ref_cst, ref_cClassTrib;
    Decimal ref_vbc, ref_ibs_uf_predaliq, ref_pIBSUF, ref_ibs_uf_paliqefet, ref_vIBSUF;
    Decimal ref_ibs_mun_predaliq, ref_pIBSMun, ref_ibs_mun_paliqefet, ref_vIBSMun;
    Decimal ref_cbs_predaliq, ref_pCBS, ref_cbs_paliqefet, ref_vCBS;
};
[[nodiscard]] ReformaItem calculaReforma(const QString& cclasstrib, const Decimal& ibs, const Decimal& predibs,
                                         const Decimal& cbs, const Decimal& predcbs, const Decimal& vprod, TotaisNf& t);

// Header columns from the totals.
struct TotaisCabecalho {
    Decimal vfrete, vseg, voutro, vpis, vcofins, vbc, vicms, vst, vbcst, vfcpufdest, vicmsufdest, vicmsufremet, vprod,
        vnf, vtottrib;
    std::optional<Decimal> vipi, vipidevol, vdesc;
};
[[nodiscard]] TotaisCabecalho totaisCabecalho(const ContextoImpostos& c, const Rateio& rateio, const TotaisNf& t,
                                              const QString& destDescNfe);

// Prices of an order item: vuncom (= vuntrib), vdesc and vprod.
struct PrecoItem {
    Decimal vuncom, vdesc, vprod;
};
[[nodiscard]] PrecoItem precoItemCliente(const Decimal& preco, const Decimal& precoOriginal, const Decimal& percDesconto,
                                         const Decimal& quantidade, bool destacaDesconto);
[[nodiscard]] PrecoItem precoItemFornecedor(const Decimal& preco, const Decimal& quantidade);

} // namespace kiv::invoicing
