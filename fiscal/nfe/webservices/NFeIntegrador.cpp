// The NF-e services through the fiscal integrator of the states that run one: its method and parameters
// per service. An NF-e (model 55) never goes through it.
#include "fiscal/base/integrator/TZUDaIntegrador.h"
#include "fiscal/nfe/NFeLayouts.h"
#include "fiscal/nfe/webservices/TNFeWebServices.h"
#include "fiscal/nfe/webservices/TNotasFiscais.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"

#include <QRegularExpression>

namespace kiv::fiscal::nfe {

namespace {

QString ponto(double v) { return QString::number(v, 'f', 2); }

// A parameter set again replaces its earlier value: the frame has already put "versaoDados" there.
void define(QStringList& parametros, const QString& nome, const QString& valor)
{
    const QString chave = nome + QLatin1Char('=');
    for (QString& p : parametros)
        if (p.startsWith(chave)) {
            p = chave + valor;
            return;
        }
    parametros.append(chave + valor);
}

} // namespace

// The services of a row with a method send only the configured layout version.
void TNFeWebService::DefinirParametrosIntegrador()
{
    TDFeWebService::DefinirParametrosIntegrador();
    if (!UsaIntegrador())
        return;
    TZUDaIntegrador& integrador = *FPDFeOwner->Integrador;
    integrador.NomeComponente = ModeloDFToPrefixo(ConfNFe().Geral().ModeloDF()).toUpper();
    if (!FPServicoNFe.metodoIntegrador)
        return;
    define(integrador.Parametros, QStringLiteral("versaoDados"), VersaoDFToStr(ConfNFe().Geral().VersaoDF()));
    MetodoIntegrador(FPServicoNFe.metodoIntegrador);
}

void TNFeWebService::EnviarDados()
{
    if (!UsaIntegrador() || ConfNFe().Geral().ModeloDF() != TpcnModeloDF::moNFe) {
        TDFeWebService::EnviarDados();
        return;
    }
    // Unlinked for the transmission, linked again whatever it gives.
    QPointer<TZUDaIntegrador> integrador = FPDFeOwner->Integrador;
    FPDFeOwner->Integrador = nullptr;
    try {
        TDFeWebService::EnviarDados();
    } catch (...) {
        FPDFeOwner->Integrador = integrador;
        throw;
    }
    FPDFeOwner->Integrador = integrador;
}

void TNFeWebService::MetodoIntegrador(const char* metodo)
{
    FPDFeOwner->Integrador->SetNomeMetodo(QString::fromLatin1(metodo), FPConfiguracoes->WebServices().AmbienteCodigo() == 2);
}

void TNFeWebService::ParametrosDocumentoIntegrador(const NotaFiscal& nota)
{
    QStringList& p = FPDFeOwner->Integrador->Parametros;
    const TNFe& d = nota.NFe;
    define(p, QStringLiteral("versaoDados"), ponto(d.infNFe.Versao));
    define(p, QStringLiteral("NumeroNFCe"), QString(d.infNFe.ID).remove(QRegularExpression(QStringLiteral("^[A-Za-z]+"))));
    define(p, QStringLiteral("DataHoraNFCeGerado"), d.Ide.dEmi.toString(QStringLiteral("yyyyMMddHHmmss")));
    define(p, QStringLiteral("ValorNFCe"), ponto(d.Total.ICMSTot.vNF.toDouble()));
}

void TNFeRecepcao::DefinirParametrosIntegrador()
{
    TNFeWebService::DefinirParametrosIntegrador();
    if (!UsaIntegrador())
        return;
    if (FNotasFiscais.Count() > 0)
        ParametrosDocumentoIntegrador(FNotasFiscais.Items(0));
    MetodoIntegrador("NfeAutorizacaoLote12");
}

void TNFeEnvEvento::DefinirParametrosIntegrador()
{
    TNFeWebService::DefinirParametrosIntegrador();
    if (!UsaIntegrador())
        return;
    TNotasFiscais& notas = NFeOwner().NotasFiscais();
    if (!FEvento.Evento.isEmpty() && FEvento.Evento.first().InfEvento.tpEvento == TZUDaTipoEvento::teCancelamento &&
        notas.Count() > 0)
        ParametrosDocumentoIntegrador(notas.Items(0));
    MetodoIntegrador("RecepcaoEvento");
}

} // namespace kiv::fiscal::nfe
