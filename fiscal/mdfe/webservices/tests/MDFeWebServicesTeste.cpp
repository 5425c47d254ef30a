/*
 * Sets up a component that talks to a simulated authority and writes to test folders, and offers
 * steps that load, authorise and close a manifest. Replies are queued on the simulator before the
 * component sends.
 */
#include "MDFeWebServicesTeste.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/EZUDaException.h"

namespace kiv::fiscal::mdfe::testing {

// Returns the message of an EZUDaException, or "<nada>" when nothing was thrown. Other exception
// types pass through to the test.
QString Falha(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaException& e) {
        return e.message();
    }
    return QStringLiteral("<nada>");
}

// A file that cannot be opened gives the same empty text as an empty file.
QString LerTexto(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void ComponenteMDFeTeste::SetUp()
{
    sefaz.configurar(mdfe);
    TConfiguracoesMDFe& c = mdfe.Configuracoes();
    c.WebServices().setUF(QStringLiteral("RS"));
    c.WebServices().Ambiente = TZUDaTipoAmbiente::taHomologacao;
    c.WebServices().TimeZoneConf.setModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
    c.Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("logs")));
    c.Arquivos().PathMDFe = pasta.filePath(QStringLiteral("mdfe"));
    c.Arquivos().PathEvento = pasta.filePath(QStringLiteral("eventos"));
    c.Arquivos().setPathSchemas(PastaEsquemasMDFe());
    c.Arquivos().Salvar = true;
    c.Geral().Salvar = false;
    mdfe.OnGerarLog = [this](const QString& linha, bool&) { log << linha; };
}

TManifesto& ComponenteMDFeTeste::Carregar(void (*preencher)(TMDFe&))
{
    TManifesto& m = mdfe.Manifestos().Add();
    preencher(m.MDFe);
    // Set after the filler runs, so the test environment wins over whatever the filler chose.
    m.MDFe.Ide.tpAmb = TZUDaTipoAmbiente::taHomologacao;
    return m;
}

QString ComponenteMDFeTeste::Autorizar()
{
    Carregar();
    sefaz.responder(QStringLiteral("MDFeRecepcaoSinc"), FakeSefazMDFe::autorizar());
    mdfe.Enviar(1);
    return mdfe.Manifestos().Items(0).NumID();
}

void ComponenteMDFeTeste::EventoEncerramento(const QString& chave, const QString& nProt)
{
    // EnviarEvento accepts one event at most, so an earlier one is removed first.
    mdfe.EventoMDFe().Evento.Clear();
    TInfEvento& e = mdfe.EventoMDFe().New().InfEvento;
    e.chMDFe = chave;
    e.CNPJCPF = QStringLiteral("11222333000181");
    e.tpEvento = TZUDaTipoEvento::teEncerramento;
    e.nSeqEvento = 1;
    e.dhEvento = DataHora(QDate(2026, 3, 16), QTime(8, 59, 0));
    // EnviarEvento fills a blank protocol only for cancellations, so a closing event must bring
    // its own.
    e.detEvento.nProt = nProt;
    e.detEvento.dtEnc = DataHora(QDate(2026, 3, 16));
    e.detEvento.cMun = 3550308;
    e.detEvento.cUF = 35;
}

} // namespace kiv::fiscal::mdfe::testing
