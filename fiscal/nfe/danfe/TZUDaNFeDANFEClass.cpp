#include "fiscal/nfe/danfe/TZUDaNFeDANFEClass.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/ZUDaFormatacao.h"
#include "fiscal/nfe/NFeDescricoes.h"

namespace kiv::fiscal::nfe {

namespace {

const QString kCRLF = QStringLiteral("\r\n");

QString mask(int d) { return QStringLiteral(",0.") + QString(d, u'0'); }
QString fmt(const Decimal& x, int d) { return TZUDaDFeReport::FormatarComMascara(x, mask(d)); }
QString data(const QDateTime& dt) { return dt.toString(QStringLiteral("dd/MM/yyyy")); }
QString dataHora(const QDateTime& dt) { return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }
bool vazia(const QDateTime& dt) { return !dt.isValid(); }

} // namespace

void TZUDaNFeDANFEClass::setTributosPercentual(TpcnPercentualTributos value)
{
    FTributosPercentual = value;
    if (value != TpcnPercentualTributos::ptPersonalizado)
        FTributosPercentualPersonalizado = 0;
}

void TZUDaNFeDANFEClass::setTributosPercentualPersonalizado(double value)
{
    FTributosPercentualPersonalizado = FTributosPercentual == TpcnPercentualTributos::ptPersonalizado ? value : 0;
}

QString TZUDaNFeDANFEClass::ManterinfAdProd(const TNFe& aNFE, int inItem) const
{
    QString r = TZUDaDFeDANFeReport::ManterinfAdProd(aNFE, inItem) + ManterValAprox(aNFE, inItem);
    if (ImprimeDetalhamentoEspecifico)
        r += ManterVeiculos(aNFE, inItem) + ManterMedicamentos(aNFE, inItem) + ManterRastro(aNFE, inItem)
             + ManterArma(aNFE, inItem) + ManterCombustivel(aNFE, inItem);
    return r;
}

QString TZUDaNFeDANFEClass::ManterValAprox(const TNFe& aNFE, int inItem) const
{
    if (inItem < 0 || inItem >= aNFE.Det.size())
        return {};
    const auto& det = aNFE.Det.at(inItem);
    const Decimal v = det.Imposto.vTotTrib;
    if (!ExibeTotalTributosItem || v.isZero())
        return {};
    QString r = SeparadorDetalhamentos() + QStringLiteral("Val Aprox Tributos: ") + money(v);
    const auto& p = det.Prod;
    const Decimal base = FTributosPercentual == TpcnPercentualTributos::ptValorNF
                             ? p.vProd + p.vFrete + p.vOutro + p.vSeg + det.Imposto.IPI.vIPI + det.Imposto.ICMS.vICMSST
                             : p.vProd;
    if (!base.isZero())
        r += QStringLiteral(" (") + money(Decimal::divide(v * Decimal(100), base, 10)) + QStringLiteral("%)");
    return r;
}

QString TZUDaNFeDANFEClass::ManterVeiculos(const TNFe& aNFE, int inItem) const
{
    if (inItem < 0 || inItem >= aNFE.Det.size())
        return {};
    const auto& v = aNFE.Det.at(inItem).Prod.veicProd;
    if (v.chassi.isEmpty())
        return {};
    const QString S = SeparadorDetalhamentos();
    using D = TDetVeiculo;
    const std::pair<D, QString> linhas[] = {
        {D::dv_tpOp, QStringLiteral("TIPO DA OPERAÇÃO: ") + VeiculoTipoOperacaoToDescricao(v.tpOP)},
        {D::dv_chassi, QStringLiteral("CHASSI: ") + v.chassi},
        {D::dv_cCor, QStringLiteral("CÓDIGO DA COR: ") + v.cCor},
        {D::dv_xCor, QStringLiteral("NOME DA COR: ") + v.xCor},
        {D::dv_pot, QStringLiteral("POTÊNCIA DO MOTOR: ") + v.pot},
        {D::dv_cilin, QStringLiteral("CILINDRADAS: ") + v.Cilin},
        {D::dv_pesoL, QStringLiteral("PESO LÍQUIDO: ") + v.pesoL},
        {D::dv_pesoB, QStringLiteral("PESO BRUTO: ") + v.pesoB},
        {D::dv_nSerie, QStringLiteral("NÚMERO DE SÉRIE: ") + v.nSerie},
        {D::dv_tpComb, QStringLiteral("COMBUSTÍVEL: ") + VeiculoCombustivelToDescricao(v.tpComb)},
        {D::dv_nMotor, QStringLiteral("NÚMERO DO MOTOR: ") + v.nMotor},
        {D::dv_CMT, QStringLiteral("CAP. MÁX. TRAÇÃO: ") + v.CMT},
        {D::dv_dist, QStringLiteral("DISTÂNCIA ENTRE EIXOS: ") + v.dist},
        {D::dv_anoMod, QStringLiteral("ANO DO MODELO: ") + QString::number(v.anoMod)},
        {D::dv_anoFab, QStringLiteral("ANO DE FABRICAÇÃO: ") + QString::number(v.anoFab)},
        {D::dv_tpPint, QStringLiteral("TIPO DE PINTURA: ") + v.tpPint},
        {D::dv_tpVeic, QStringLiteral("TIPO DE VEÍCULO: ") + VeiculoTipoToDescricao(v.tpVeic)},
        {D::dv_espVeic, QStringLiteral("ESPÉCIE DO VEÍCULO: ") + VeiculoEspecieToDescricao(v.espVeic)},
        {D::dv_VIN, QStringLiteral("VIN (CHASSI): ") + VeiculoVINToDescricao(v.VIN)},
        {D::dv_condVeic, QStringLiteral("CONDIÇÃO DO VEÍCULO: ") + VeiculoCondicaoToDescricao(v.condVeic)},
        {D::dv_cMod, QStringLiteral("CÓDIGO MARCA MODELO: ") + v.cMod},
        {D::dv_cCorDENATRAN, QStringLiteral("CÓDIGO COR DENATRAN: ") + VeiculoCorDENATRANToDescricao(v.cCorDENATRAN)},
        {D::dv_lota, QStringLiteral("CAPACIDADE MÁXIMA DE LOTAÇÃO: ") + QString::number(v.lota)},
        {D::dv_tpRest, QStringLiteral("RESTRIÇÃO: ") + VeiculoRestricaoToDescricao(v.tpRest)},
    };
    QString r = S;
    for (const auto& [membro, linha] : linhas)
        if (DetVeiculos.contains(membro))
            r += linha + S;
    return r;
}

QString TZUDaNFeDANFEClass::ManterMedicamentos(const TNFe& aNFE, int inItem) const
{
    if (inItem < 0 || inItem >= aNFE.Det.size())
        return {};
    const auto& meds = aNFE.Det.at(inItem).Prod.med;
    if (meds.isEmpty())
        return {};
    const QString S = SeparadorDetalhamentos();
    QString r = S;
    for (const auto& m : meds) {
        if (aNFE.infNFe.Versao >= 4.0 - 1e-9) {
            r += QStringLiteral("Registro ANVISA ") + m.cProdANVISA + S;
        } else {
            if (DetMedicamentos.contains(TDetMedicamento::dm_nLote) && !m.nLote.isEmpty())
                r += QStringLiteral("LOTE: ") + m.nLote + S;
            if (DetMedicamentos.contains(TDetMedicamento::dm_qLote) && !m.qLote.isZero())
                r += QStringLiteral("QTD: ") + fmt(m.qLote, 3) + S;
            if (DetMedicamentos.contains(TDetMedicamento::dm_dFab) && !vazia(m.dFab))
                r += QStringLiteral("FAB: ") + data(m.dFab) + S;
            if (DetMedicamentos.contains(TDetMedicamento::dm_dVal) && !vazia(m.dVal))
                r += QStringLiteral("VAL: ") + data(m.dVal) + S;
        }
        if (DetMedicamentos.contains(TDetMedicamento::dm_vPMC) && m.vPMC > Decimal())
            r += QStringLiteral("PMC: R$") + money(m.vPMC) + S;
    }
    return r;
}

QString TZUDaNFeDANFEClass::ManterArma(const TNFe& aNFE, int inItem) const
{
    if (inItem < 0 || inItem >= aNFE.Det.size())
        return {};
    const auto& armas = aNFE.Det.at(inItem).Prod.arma;
    if (armas.isEmpty())
        return {};
    const QString S = SeparadorDetalhamentos();
    QString r = S;
    for (const auto& a : armas) {
        if (DetArmamentos.contains(TDetArmamento::da_tpArma))
            r += QStringLiteral("TIPO DE ARMA: ") + ArmaTipoToDescricao(a.tpArma) + S;
        if (DetArmamentos.contains(TDetArmamento::da_nSerie))
            r += QStringLiteral("No. SÉRIE ARMA: ") + a.nSerie + S;
        if (DetArmamentos.contains(TDetArmamento::da_nCano))
            r += QStringLiteral("No. SÉRIE CANO: ") + a.nCano + S;
        if (DetArmamentos.contains(TDetArmamento::da_descr))
            r += QStringLiteral("DESCRIÇÃO ARMA: ") + a.descr + S;
    }
    return r;
}

QString TZUDaNFeDANFEClass::ManterCombustivel(const TNFe& aNFE, int inItem) const
{
    if (inItem < 0 || inItem >= aNFE.Det.size())
        return {};
    const auto& c = aNFE.Det.at(inItem).Prod.comb;
    if (c.cProdANP <= 0)
        return {};
    const QString S = SeparadorDetalhamentos();
    using D = TDetCombustivel;
    QString r = S;
    if (DetCombustiveis.contains(D::dc_cProdANP))
        r += QStringLiteral("CÓD. PRODUTO ANP: ") + QString::number(c.cProdANP) + S;
    if (DetCombustiveis.contains(D::dc_CODIF) && !c.CODIF.isEmpty())
        r += QStringLiteral("AUTORIZAÇÃO/CODIF: ") + c.CODIF + S;
    if (DetCombustiveis.contains(D::dc_qTemp) && c.qTemp > Decimal())
        r += QStringLiteral("QTD. FATURADA TEMP. AMBIENTE: ") + fmt(c.qTemp, 4) + S;
    if (DetCombustiveis.contains(D::dc_UFCons))
        r += QStringLiteral("UF DE CONSUMO: ") + c.UFcons + S;
    if (c.CIDE.qBCProd > Decimal()) {
        if (DetCombustiveis.contains(D::dc_qBCProd))
            r += QStringLiteral("BASE DE CÁLCULO CIDE: ") + fmt(c.CIDE.qBCProd, 4) + S;
        if (DetCombustiveis.contains(D::dc_vAliqProd))
            r += QStringLiteral("ALÍQUOTA CIDE: ") + fmt(c.CIDE.vAliqProd, 4) + S;
        if (DetCombustiveis.contains(D::dc_vCIDE))
            r += QStringLiteral("VALOR CIDE: ") + money(c.CIDE.vCIDE) + S;
    }
    const auto& e = c.encerrante;
    if (e.nBico > 0) {
        r += QStringLiteral("ENCERRANTE") + S + QStringLiteral("BICO: ") + QString::number(e.nBico) + S;
        if (e.nBomba > 0)
            r += QStringLiteral("BOMBA: ") + QString::number(e.nBomba) + S;
        r += QStringLiteral("TANQUE: ") + QString::number(e.nTanque) + S;
        r += QStringLiteral("NO INÍCIO: ") + fmt(e.vEncIni, 3) + S;
        r += QStringLiteral("NO FINAL: ") + fmt(e.vEncFin, 3) + S;
    }
    return r;
}

QString TZUDaNFeDANFEClass::ManterRastro(const TNFe& aNFE, int inItem) const
{
    if (inItem < 0 || inItem >= aNFE.Det.size())
        return {};
    const auto& rastros = aNFE.Det.at(inItem).Prod.rastro;
    if (DetRastros.isEmpty() || rastros.isEmpty())
        return {};
    const QString S = SeparadorDetalhamentos();
    using D = TDetRastro;
    QString r = S;
    for (const auto& x : rastros) {
        if (DetRastros.contains(D::dr_nLote) && !x.nLote.isEmpty())
            r += QStringLiteral("LOTE: ") + x.nLote + S;
        if (DetRastros.contains(D::dr_qLote) && !x.qLote.isZero())
            r += QStringLiteral("QTD: ") + fmt(x.qLote, 3) + S;
        if (DetRastros.contains(D::dr_dFab) && !vazia(x.dFab))
            r += QStringLiteral("FAB: ") + data(x.dFab) + S;
        if (DetRastros.contains(D::dr_dVal) && !vazia(x.dVal))
            r += QStringLiteral("VAL: ") + data(x.dVal) + S;
        if (DetRastros.contains(D::dr_cAgreg) && !x.cAgreg.isEmpty())
            r += QStringLiteral("C.AGREGAÇÃO: ") + x.cAgreg + S;
    }
    return r;
}

Decimal TZUDaNFeDANFEClass::ManterVDesc(const Decimal& dvDesc, const Decimal& dVUnCom, const Decimal& dQCom) const
{
    if (!ImprimeDescPorPercentual)
        return dvDesc;
    if (dvDesc > Decimal() && dVUnCom > Decimal() && dQCom > Decimal())
        return Decimal::divide(dvDesc * Decimal(100), dVUnCom * dQCom, 10);
    return {};
}

Decimal TZUDaNFeDANFEClass::ManterVTribPerc(const Decimal& dVTotTrib, const Decimal& dVProd, const Decimal& dVNF) const
{
    switch (FTributosPercentual) {
    case TpcnPercentualTributos::ptValorProdutos:
        return dVProd > Decimal() ? Decimal::divide(dVTotTrib * Decimal(100), dVProd, 10) : Decimal();
    case TpcnPercentualTributos::ptValorNF:
        return dVNF > Decimal() ? Decimal::divide(dVTotTrib * Decimal(100), dVNF, 10) : Decimal();
    case TpcnPercentualTributos::ptPersonalizado: return Decimal::fromDouble(FTributosPercentualPersonalizado);
    }
    return {};
}

bool TZUDaNFeDANFEClass::ManterColunaDesconto(const Decimal& Value) const
{
    switch (ImprimeDescAcrescItem) {
    case TpcnImprimeDescAcrescItem::idaiSempre: return true;
    case TpcnImprimeDescAcrescItem::idaiNunca: return false;
    case TpcnImprimeDescAcrescItem::idaiComValor: return Value > Decimal();
    }
    return false;
}

namespace {

QString rotuloDocReferenciado(const QString& chave)
{
    const int modelo = chave.mid(20, 2).toInt();
    if (modelo == 59)
        return QStringLiteral("CFe-SAT Ref.:");
    if (modelo == 65)
        return QStringLiteral("NFCe Ref.:");
    return QStringLiteral("NFe Ref.:");
}

void acrescentaDocReferenciado(QString& texto, bool condicao, const QString& rotulo, const QString& valor)
{
    if (!condicao)
        return;
    if (texto.isEmpty())
        texto += rotulo;
    else if (texto.contains(rotulo))
        texto += QStringLiteral(", ");
    else
        texto += QStringLiteral(", ") + rotulo;
    texto += u'(' + valor + u')';
}

} // namespace

QString TZUDaNFeDANFEClass::ManterDocreferenciados(const TNFe& aNFE) const
{
    if (!ExibeDadosDocReferenciados || aNFE.Ide.NFref.isEmpty())
        return {};
    QString r;
    for (const auto& ref : aNFE.Ide.NFref) {
        acrescentaDocReferenciado(r, !ref.refNFe.isEmpty(), rotuloDocReferenciado(ref.refNFe),
                                  FormatarChaveAcesso(ref.refNFe));
        acrescentaDocReferenciado(r, !ref.refCTe.isEmpty(), QStringLiteral("CTe Ref.:"), FormatarChaveAcesso(ref.refCTe));
        acrescentaDocReferenciado(r, ref.RefECF.modelo != TpcnECFModRef::ECFModRefVazio, QStringLiteral("ECF Ref.:"),
                                  QStringLiteral("modelo: ") + ECFModRefToStr(ref.RefECF.modelo) + QStringLiteral(" ECF: ")
                                      + ref.RefECF.nECF + QStringLiteral(" COO: ") + ref.RefECF.nCOO);
        acrescentaDocReferenciado(r, !ref.RefNF.CNPJ.isEmpty(), QStringLiteral("NF Ref.:"),
                                  QStringLiteral("série: ") + QString::number(ref.RefNF.serie) + QStringLiteral(" número: ")
                                      + QString::number(ref.RefNF.nNF) + QStringLiteral(" emit: ")
                                      + FormatarCNPJouCPF(ref.RefNF.CNPJ) + QStringLiteral(" modelo: ")
                                      + QString::number(ref.RefNF.modelo));
        acrescentaDocReferenciado(r, ref.RefNFP.nNF > 0, QStringLiteral("NFP Ref.:"),
                                  QStringLiteral("série: ") + QString::number(ref.RefNFP.serie)
                                      + QStringLiteral(" número: ") + QString::number(ref.RefNFP.nNF)
                                      + QStringLiteral(" modelo: ") + ref.RefNFP.modelo + QStringLiteral(" emit: ")
                                      + FormatarCNPJouCPF(ref.RefNFP.CNPJCPF) + QStringLiteral(" IE: ") + ref.RefNFP.IE
                                      + QStringLiteral(" UF: ") + CodigoUFToSigla(ref.RefNFP.cUF));
    }
    if (!r.isEmpty())
        r += SeparadorDetalhamentos();
    return r;
}

QString TZUDaNFeDANFEClass::ManterContingencia(const TNFe& aNFE) const
{
    const QString M = CaractereQuebraDeLinha();
    switch (aNFE.Ide.tpEmis) {
    case TZUDaTipoEmissao::teNormal: return {};
    case TZUDaTipoEmissao::teDPEC:
        return QStringLiteral("DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO BRASIL")
               + M + QStringLiteral("DATA/HORA INÍCIO: ")
               + (vazia(aNFE.Ide.dhCont) ? QStringLiteral(" ") : dataHora(aNFE.Ide.dhCont)) + M
               + QStringLiteral("MOTIVO CONTINGÊNCIA: ") + (aNFE.Ide.xJust.isEmpty() ? QStringLiteral(" ") : aNFE.Ide.xJust)
               + M;
    default: return QStringLiteral("DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS") + M;
    }
}

QString TZUDaNFeDANFEClass::ManterProtocolo(const TNFe& aNFE) const
{
    const auto t = aNFE.Ide.tpEmis;
    if ((t == TZUDaTipoEmissao::teContingencia || t == TZUDaTipoEmissao::teFSDA) && aNFE.procNFe.cStat == 100)
        return QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO: ") + aNFE.procNFe.nProt + u' '
               + dataHora(aNFE.procNFe.dhRecbto) + CaractereQuebraDeLinha();
    return {};
}

QString TZUDaNFeDANFEClass::ManterSuframa(const TNFe& aNFE) const
{
    if (!aNFE.Dest.ISUF.isEmpty() && ExibeDadosInscricaoSuframa)
        return QStringLiteral("INSCRIÇÃO SUFRAMA: ") + aNFE.Dest.ISUF + CaractereQuebraDeLinha();
    return {};
}

QString TZUDaNFeDANFEClass::ManterPagamentos(const TNFe& aNFE) const
{
    if (ExibeCampoDePagamento != TpcnInformacoesDePagamento::eipAdicionais || aNFE.pag.isEmpty())
        return {};
    const QString abre = QStringLiteral("Pagamento(s): (");
    QString r;
    for (const auto& p : aNFE.pag) {
        const QString entrada = FormaPagamentoToDescricao(p.tPag, p.xPag) + QStringLiteral(" R$") + money(p.vPag);
        if (r.isEmpty())
            r = abre + entrada;
        else if (r.contains(abre))
            r += QStringLiteral(", ") + entrada;
        else
            r += QStringLiteral(", ") + abre + entrada;
    }
    if (!r.isEmpty())
        r += u')' + SeparadorDetalhamentos();
    return r;
}

QString TZUDaNFeDANFEClass::ManterInformacoesDadosAdicionais(const TNFe& aNFE) const
{
    QString r = ManterProtocolo(aNFE) + ManterSuframa(aNFE) + ManterPagamentos(aNFE) + ManterDocreferenciados(aNFE)
                + ManterInfAdFisco(aNFE) + ManterObsFisco(aNFE) + ManterProcreferenciado(aNFE) + ManterInfContr(aNFE)
                + ManterInfCompl(aNFE) + ManterContingencia(aNFE);
    r.replace(CaractereQuebraDeLinha(), kCRLF);
    return r;
}

void TZUDaNFeDANFCEClass::setImprimeEmUmaLinha(bool value)
{
    FImprimeEmUmaLinha = value;
    if (value)
        FImprimeEmDuasLinhas = false;
}

void TZUDaNFeDANFCEClass::setImprimeEmDuasLinhas(bool value)
{
    FImprimeEmDuasLinhas = value;
    if (value)
        FImprimeEmUmaLinha = false;
}

QString TZUDaNFeDANFCEClass::ManterDescricaoPagamentos(const TpagCollectionItem& aPagto) const
{
    const QString forma = FormaPagamentoToDescricao(aPagto.tPag, aPagto.xPag);
    const QString bandeira =
        aPagto.tBand != TpcnBandeiraCartao::bcNaoInformado ? BandeiraCartaoToDescricao(aPagto.tBand) : QString();
    const QString autorizacao = aPagto.cAut.isEmpty() ? QString() : QStringLiteral("- Aut: ") + aPagto.cAut;
    QString r;
    if (DescricaoPagamentos.contains(TDescricaoPagamento::icaTipo))
        r += forma + u' ';
    if (DescricaoPagamentos.contains(TDescricaoPagamento::icaBandeira))
        r += bandeira + u' ';
    if (DescricaoPagamentos.contains(TDescricaoPagamento::icaAutorizacao))
        r += autorizacao;
    return r;
}

} // namespace kiv::fiscal::nfe
