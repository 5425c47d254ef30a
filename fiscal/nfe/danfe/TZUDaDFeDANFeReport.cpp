#include "fiscal/nfe/danfe/TZUDaDFeDANFeReport.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/ZUDaFormatacao.h"
#include "fiscal/nfe/NFeDescricoes.h"
#include "fiscal/nfe/webservices/TNotasFiscais.h"

#include <utility>

namespace kiv::fiscal::nfe {

namespace {
const QString kCRLF = QStringLiteral("\r\n");
}

TZUDaDFeDANFeReport::~TZUDaDFeDANFeReport()
{
    // A printer that goes away leaves no dangling DANFE behind in its component.
    TZUDaNFe* antigo = std::exchange(FZUDaNFe, nullptr);
    if (antigo && antigo->DANFE() == this)
        antigo->SetDANFE(nullptr);
}

void TZUDaDFeDANFeReport::SetZUDaNFe(TZUDaNFe* Value)
{
    if (Value == FZUDaNFe)
        return;
    TZUDaNFe* antigo = std::exchange(FZUDaNFe, Value);
    // Only when the old component still prints through this printer: another printer it has is left alone.
    if (antigo && antigo->DANFE() == this)
        antigo->SetDANFE(nullptr);
    if (Value && Value->DANFE() != this)
        Value->SetDANFE(this);
}

void TZUDaDFeDANFeReport::SetTipoDANFE(TZUDaTipoImpressao value)
{
    if (value != FTipoDANFE)
        FTipoDANFE = value;
}

QString TZUDaDFeDANFeReport::money(const Decimal& x)
{
    return FormatarComMascara(x, QStringLiteral(",0.00"));
}

void TZUDaDFeDANFeReport::ErroNaoImplementado(const QString& operacao) const
{
    throw EZUDaNFeException(operacao + QStringLiteral(" não implementado em: ") + ClassName());
}

void TZUDaDFeDANFeReport::ImprimirDANFE(const TNFe*) { ErroNaoImplementado(QStringLiteral("ImprimirDANFE")); }

void TZUDaDFeDANFeReport::ImprimirDANFECancelado(const TNFe* ANFe)
{
    Cancelada = true;
    struct Volta {
        bool& c;
        ~Volta() { c = false; }
    } volta{Cancelada};
    ImprimirDANFE(ANFe);
}

void TZUDaDFeDANFeReport::ImprimirDANFEResumido(const TNFe*)
{
    ErroNaoImplementado(QStringLiteral("ImprimirDANFEResumido"));
}
void TZUDaDFeDANFeReport::ImprimirDANFEPDF(const TNFe*) { ErroNaoImplementado(QStringLiteral("ImprimirDANFEPDF")); }
void TZUDaDFeDANFeReport::ImprimirDANFEPDF(QIODevice&, const TNFe*)
{
    ErroNaoImplementado(QStringLiteral("ImprimirDANFEPDF"));
}
void TZUDaDFeDANFeReport::ImprimirDANFEResumidoPDF(const TNFe*)
{
    ErroNaoImplementado(QStringLiteral("ImprimirDANFEResumidoPDF"));
}
void TZUDaDFeDANFeReport::ImprimirDANFEResumidoPDF(QIODevice&, const TNFe*)
{
    ErroNaoImplementado(QStringLiteral("ImprimirDANFEResumidoPDF"));
}
void TZUDaDFeDANFeReport::ImprimirEVENTO(const TNFe*) { ErroNaoImplementado(QStringLiteral("ImprimirEVENTO")); }
void TZUDaDFeDANFeReport::ImprimirEVENTOPDF(const TNFe*) { ErroNaoImplementado(QStringLiteral("ImprimirEVENTOPDF")); }
void TZUDaDFeDANFeReport::ImprimirEVENTOPDF(QIODevice&, const TNFe*)
{
    ErroNaoImplementado(QStringLiteral("ImprimirEVENTOPDF"));
}
void TZUDaDFeDANFeReport::ImprimirINUTILIZACAO(const TNFe*)
{
    ErroNaoImplementado(QStringLiteral("ImprimirINUTILIZACAO"));
}
void TZUDaDFeDANFeReport::ImprimirINUTILIZACAOPDF(const TNFe*)
{
    ErroNaoImplementado(QStringLiteral("ImprimirINUTILIZACAOPDF"));
}
void TZUDaDFeDANFeReport::ImprimirINUTILIZACAOPDF(QIODevice&, const TNFe*)
{
    ErroNaoImplementado(QStringLiteral("ImprimirINUTILIZACAOPDF"));
}
void TZUDaDFeDANFeReport::ImprimirCupomVerde(const QString&, const QString&, const TNFe*)
{
    ErroNaoImplementado(QStringLiteral("ImprimirCupomVerde"));
}

QString TZUDaDFeDANFeReport::CaractereQuebraDeLinha() const
{
    if (FZUDaNFe)
        return FZUDaNFe->Configuracoes().WebServices().QuebradeLinha;
    return QStringLiteral("|");
}

QString TZUDaDFeDANFeReport::SeparadorDetalhamentos() const
{
    return QuebraLinhaEmDetalhamentos ? kCRLF : QStringLiteral(" - ");
}

QString TZUDaDFeDANFeReport::ManterCodigo(const QString& scEAN, const QString& scProd) const
{
    const QString ean = scEAN.trimmed();
    if (ImprimeCodigoEan && !ean.isEmpty() && ean != QLatin1String("SEM GTIN"))
        return ean;
    return scProd.trimmed();
}

QString TZUDaDFeDANFeReport::ManterNomeImpresso(const QString& sXNome, const QString& sXFant) const
{
    return ImprimeNomeFantasia && !sXFant.isEmpty() ? sXFant : sXNome;
}

QString TZUDaDFeDANFeReport::ManterUnidades(const QString& sUCom, const QString& sUTrib) const
{
    QString r = sUCom.trimmed();
    if (!sUTrib.trimmed().isEmpty())
        r += kCRLF + sUTrib.trimmed();
    return r;
}

QString TZUDaDFeDANFeReport::ManterQuantidades(const Decimal& dQCom, const Decimal& dQTrib)
{
    QString r = FormatarQuantidade(dQCom, true);
    if (dQTrib > Decimal())
        r += kCRLF + FormatarQuantidade(dQTrib, true);
    return r;
}

QString TZUDaDFeDANFeReport::ManterValoresUnitarios(const Decimal& dVCom, const Decimal& dVTrib)
{
    QString r = FormatarValorUnitario(dVCom);
    if (dVTrib > Decimal())
        r += kCRLF + FormatarValorUnitario(dVTrib);
    return r;
}

QString TZUDaDFeDANFeReport::TrataDocumento(const QString& sCNPJCPF) const
{
    if (sCNPJCPF.isEmpty())
        return {};
    return (sCNPJCPF.size() == 14 ? QStringLiteral(" CNPJ: ") : QStringLiteral(" CPF: ")) + FormatarCNPJouCPF(sCNPJCPF);
}

QString TZUDaDFeDANFeReport::ManterInfAdFisco(const TNFe& ANFe) const
{
    QString r = ANFe.InfAdic.infAdFisco;
    if (r.endsWith(kCRLF))
        r.chop(2);
    const auto& i = ANFe.InfAdic;
    const QString m = CaractereQuebraDeLinha();
    if (!r.isEmpty() && (!i.infCpl.isEmpty() || !i.obsFisco.isEmpty() || !i.procRef.isEmpty() || !i.obsCont.isEmpty())
        && !r.endsWith(m))
        r += m;
    return r;
}

QString TZUDaDFeDANFeReport::ManterinfAdProd(const TNFe& aNFE, int inItem) const
{
    if (ExibeInforAdicProduto != TinfAdcProd::infDescricao || inItem < 0 || inItem >= aNFE.Det.size())
        return {};
    QString r = aNFE.Det.at(inItem).infAdProd.trimmed();
    r.replace(CaractereQuebraDeLinha(), SeparadorDetalhamentos(), Qt::CaseInsensitive);
    if (!r.isEmpty())
        r = SeparadorDetalhamentos() + r;
    return r;
}

QString TZUDaDFeDANFeReport::ManterXPedNItemPed(const TNFe& aNFE, int inItem) const
{
    if (!ImprimeXPedNItemPed || inItem < 0 || inItem >= aNFE.Det.size())
        return {};
    const auto& p = aNFE.Det.at(inItem).Prod;
    if (p.xPed.isEmpty() && p.nItemPed.isEmpty())
        return {};
    QString r = QStringLiteral(";N.Pedido = ") + p.xPed + QStringLiteral("  ") + QStringLiteral("N.Item = ") + p.nItemPed;
    r.replace(u';', SeparadorDetalhamentos());
    return r;
}

QString TZUDaDFeDANFeReport::ManterXProd(const TNFe& aNFE, int inItem) const
{
    if (inItem < 0 || inItem >= aNFE.Det.size())
        return {};
    return aNFE.Det.at(inItem).Prod.xProd + ManterinfAdProd(aNFE, inItem) + ManterXPedNItemPed(aNFE, inItem);
}

QString TZUDaDFeDANFeReport::ManterInfCompl(const TNFe& ANFe) const { return ANFe.InfAdic.infCpl; }

QString TZUDaDFeDANFeReport::ManterInfContr(const TNFe& ANFe) const
{
    if (!ImprimeInfContr || ANFe.InfAdic.obsCont.isEmpty())
        return {};
    QStringList partes;
    for (const auto& o : ANFe.InfAdic.obsCont)
        partes << o.xCampo + QStringLiteral(": ") + o.xTexto;
    const QString m = CaractereQuebraDeLinha();
    return partes.join(m) + m + u' ';
}

QString TZUDaDFeDANFeReport::ManterObsFisco(const TNFe& ANFe) const
{
    if (ANFe.InfAdic.obsFisco.isEmpty())
        return {};
    QStringList partes;
    for (const auto& o : ANFe.InfAdic.obsFisco)
        partes << o.xCampo + QStringLiteral(": ") + o.xTexto;
    const QString m = CaractereQuebraDeLinha();
    return partes.join(m) + m + u' ';
}

QString TZUDaDFeDANFeReport::ManterProcreferenciado(const TNFe& ANFe) const
{
    if (ANFe.InfAdic.procRef.isEmpty())
        return {};
    QStringList partes;
    for (const auto& p : ANFe.InfAdic.procRef)
        partes << QStringLiteral("PROCESSO OU ATO CONCESSÓRIO Nº: ") + p.nProc + QStringLiteral(" - ORIGEM: ")
                      + IndicadorProcessoToDescricao(p.indProc);
    const QString m = CaractereQuebraDeLinha();
    return partes.join(m) + m + u' ';
}

QString TZUDaDFeDANFeReport::ManterVprod(const Decimal& dVProd, const Decimal& dvDesc) const
{
    return ImprimeTotalLiquido ? money(dVProd - dvDesc) : money(dVProd);
}

QString TZUDaDFeDANFeReport::ManterCst(TpcnCRT dCRT, TCSOSNIcms dCSOSN, TCSTIcms dCST) const
{
    if (dCRT == TpcnCRT::crtSimplesExcessoReceita || dCRT == TpcnCRT::crtRegimeNormal || dCST == TCSTIcms::cst02
        || dCST == TCSTIcms::cst15 || dCST == TCSTIcms::cst53 || dCST == TCSTIcms::cst61)
        return CSTIcmsToCodigo(dCST);
    return CSOSNIcmsToCodigo(dCSOSN);
}

QString TZUDaDFeDANFeReport::ManterdvTotTrib(const Decimal& dvTotTrib) const
{
    return money(ExibeTotalTributosItem ? dvTotTrib : Decimal());
}

Decimal TZUDaDFeDANFeReport::CalcularValorLiquidoItem(const TNFe& ANFE, int ANItem,
                                                      const TValorLiquidoFlag& ATipoCalculo) const
{
    if (ANItem < 0 || ANItem >= ANFE.Det.size())
        return {};
    const auto& det = ANFE.Det.at(ANItem);
    const auto& p = det.Prod;
    Decimal frete, desconto, outros;
    if (ATipoCalculo.contains(TValorLiquido::TVLFrete) || ATipoCalculo.contains(TValorLiquido::TVLSeguros))
        frete = p.vFrete + p.vSeg;
    if (ATipoCalculo.contains(TValorLiquido::TVLDesconto)) {
        desconto = p.vDesc;
        if (ExibeICMSDesoneradoComoDesconto)
            desconto += det.Imposto.ICMS.vICMSDeson;
    }
    if (ATipoCalculo.contains(TValorLiquido::TVLOutros))
        outros = p.vOutro;
    return p.vProd - desconto + outros + frete;
}

Decimal TZUDaDFeDANFeReport::CalcularValorLiquidoItem(const TNFe& ANFE, int ANItem) const
{
    return CalcularValorLiquidoItem(ANFE, ANItem,
                                    {TValorLiquido::TVLFrete, TValorLiquido::TVLDesconto, TValorLiquido::TVLOutros,
                                     TValorLiquido::TVLSeguros});
}

Decimal TZUDaDFeDANFeReport::CalcularValorDescontoItem(const TNFe& ANFE, int ANItem) const
{
    if (ANItem < 0 || ANItem >= ANFE.Det.size())
        return {};
    const auto& det = ANFE.Det.at(ANItem);
    Decimal r = det.Prod.vDesc;
    if (ExibeICMSDesoneradoComoDesconto)
        r += det.Imposto.ICMS.vICMSDeson;
    return r;
}

Decimal TZUDaDFeDANFeReport::CalcularValorDescontoTotal(const TNFe& ANFE) const
{
    Decimal r = ANFE.Total.ICMSTot.vDesc;
    if (ExibeICMSDesoneradoComoDesconto)
        r += ANFE.Total.ICMSTot.vICMSDeson;
    return r;
}

// The document is the one being exported (given by the engine), never one picked through the print index,
// so asking for the folder changes no selection.
QString TZUDaDFeDANFeReport::AjustarPathPDF(const QString& path)
{
    if (!FZUDaNFe || FZUDaNFe->NotasFiscais().Count() == 0)
        return path;
    const TNFe* doc = DocumentoPDF;
    if (!doc) {
        const int i = FIndexImpressaoIndividual > 0 ? FIndexImpressaoIndividual - 1 : 0;
        if (i >= FZUDaNFe->NotasFiscais().Count())
            return path;
        doc = &FZUDaNFe->NotasFiscais().Items(i).NFe;
    }
    auto& arquivos = FZUDaNFe->Configuracoes().Arquivos();
    const QDate data = arquivos.EmissaoPathNFe ? doc->Ide.dEmi.date() : QDate::currentDate();
    QString modelo;
    if (doc->Ide.modelo == 55)
        modelo = QStringLiteral("NFe");
    else if (doc->Ide.modelo == 65)
        modelo = QStringLiteral("NFCe");
    else if (doc->Ide.modelo == 0)
        modelo = FZUDaNFe->GetNomeModeloDFe();
    const QString literal = arquivos.AdicionarLiteral ? modelo : QString();
    return arquivos.GetPath(path, literal, doc->Emit.CNPJCPF, doc->Emit.IE, data, modelo);
}

} // namespace kiv::fiscal::nfe
