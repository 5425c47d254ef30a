/*
 * Runs the MDF-e operations over one manifest list, one event request and one web-service set, all
 * owned by the component and reused from call to call. Sending signs and validates the list before
 * anything is transmitted. An event takes what it lacks from a loaded manifest, and a cancellation
 * without a protocol asks the authority for it. Cancelling walks the list and sends one event per
 * manifest through that same path. The schema and address look-ups start from the configuration,
 * and the printer link is kept in step on both sides.
 */
#include "fiscal/mdfe/webservices/TZUDaMDFe.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/mdfe/webservices/TManifestos.h"
#include "fiscal/mdfe/webservices/TMDFeWebServices.h"
#include "platform/text/Numbers.h"

#include <QBuffer>
#include <QFile>
#include <QFileDevice>
#include <mutex>
#include <utility>

namespace kiv::fiscal::mdfe {

// The base receives a factory, so its configuration object really is a TConfiguracoesMDFe. The
// static_cast in Configuracoes() depends on that.
TZUDaMDFe::TZUDaMDFe() : TZUDaDFe([](TZUDaDFe* o) { return std::make_unique<TConfiguracoesMDFe>(o); })
{
    // The readers of replies convert event codes by family; the first component registers the MDF-e one.
    static std::once_flag registro;
    // Components built at the same time on several threads wait here until the registration is
    // done, so none goes on with a half-filled table.
    std::call_once(registro, [] { RegistrarConversoesMDFe(); });
    // Inside a constructor the virtual call resolves to this class's version, so an override in a
    // derived class would not be used here.
    SSL().NameSpaceURI = GetNameSpaceURI();
    // Members are destroyed in reverse order of declaration: the web services go first, then the
    // event request, then the manifest list.
    m_manifestos = std::make_unique<TManifestos>(*this);
    m_webServices = std::make_unique<TWebServices>(*this);
}

TZUDaMDFe::~TZUDaMDFe()
{
    // The pointer is emptied before the printer is told, so a printer that calls back with
    // SetDAMDFE(nullptr) finds nothing left to do. A printer already linked to another component
    // keeps that link.
    MDFeImpressoraDAMDFe* antiga = std::exchange(m_damdfe, nullptr);
    if (antiga && antiga->ZUDaMDFe() == this)
        antiga->SetZUDaMDFe(nullptr);
}

void TZUDaMDFe::SetDAMDFE(MDFeImpressoraDAMDFe* Value)
{
    if (Value == m_damdfe)
        return;
    // The new pointer is stored before either printer is called. If SetZUDaMDFe calls back into
    // SetDAMDFE with the same value, the equality test above ends the recursion.
    MDFeImpressoraDAMDFe* antiga = std::exchange(m_damdfe, Value);
    if (antiga && antiga->ZUDaMDFe() == this)
        antiga->SetZUDaMDFe(nullptr);
    if (Value && Value->ZUDaMDFe() != this)
        Value->SetZUDaMDFe(this);
}

// Event printing goes through here, so a missing printer becomes a clear exception instead of a
// null access. Enviar tests m_damdfe itself, because there a missing printer just means no
// printing.
MDFeImpressoraDAMDFe& TZUDaMDFe::impressora()
{
    if (!m_damdfe)
        throw EZUDaMDFeException(QStringLiteral("Componente DAMDFE não associado."));
    return *m_damdfe;
}

void TZUDaMDFe::SetStatus(TStatusZUDaMDFe stNewStatus)
{
    if (stNewStatus == m_status)
        return;
    // Stored before the callback, so a handler that reads Status() sees the new value.
    m_status = stNewStatus;
    if (OnStatusChange)
        OnStatusChange();
}

// Confirmed codes are a subset of the processed ones: 100 and 150 satisfy both tests, while 110,
// 301 and 302 are processed without being confirmed. The cancelled codes belong to neither set.
bool TZUDaMDFe::cStatConfirmado(int v) { return v == 100 || v == 150; }
bool TZUDaMDFe::cStatProcessado(int v) { return v == 100 || v == 110 || v == 150 || v == 301 || v == 302; }
bool TZUDaMDFe::cStatCancelado(int v) { return v == 101 || v == 151 || v == 155; }

// ---- schemas

QString TZUDaMDFe::NomeSchemaDoServico(const QString& NomeServico)
{
    // The name is converted to a layout and the layout to a schema. An unknown service gives an
    // empty name, which GerarNomeArqSchema turns into an empty path without looking for a file.
    bool ok = false;
    const TLayOutMDFe l = ServicoToLayOutMDFe(ok, NomeServico);
    return ok ? NomeArquivoSchemaMDFe(LayOutMDFeToSchema(l)) : QString();
}

TSchemaMDFe TZUDaMDFe::IdentificaSchema(const QString& AXML)
{
    // The manifest tag is tested first, so a text holding both a manifest and an event counts as a
    // manifest. A text with neither also falls back to the manifest schema.
    if (AXML.contains(QLatin1String("<infMDFe")))
        return TSchemaMDFe::schMDFe;
    if (!AXML.contains(QLatin1String("<infEvento")))
        return TSchemaMDFe::schMDFe;
    const qsizetype a = AXML.indexOf(QLatin1String("<tpEvento>"));
    const qsizetype b = AXML.indexOf(QLatin1String("</tpEvento>"));
    // The opening tag is 10 characters long. In "<tpEvento>110111</tpEvento>" a is 0 and b is 16,
    // so mid(10, 6) gives "110111". A missing or misplaced tag gives an empty code.
    const QString codigo = a >= 0 && b > a ? AXML.mid(a + 10, b - a - 10).trimmed() : QString();
    bool ok = false;
    // Each event type has its own detail schema; a type with none has no schema to check against.
    return SchemaEventoMDFe(StrToTpEventoMDFe(ok, codigo));
}

TSchemaMDFe TZUDaMDFe::IdentificaSchemaModal(const QString& AXML)
{
    // Just the slice from the opening infModal tag to its closing tag is searched, so a modal tag
    // elsewhere in the document does not count. An absent or unclosed group leaves an empty slice
    // and ends in schErro.
    const qsizetype a = AXML.indexOf(QLatin1String("<infModal"));
    const qsizetype b = a < 0 ? -1 : AXML.indexOf(QLatin1String("</infModal>"), a);
    const QString modal = b < 0 ? QString() : AXML.mid(a, b - a).trimmed();
    if (modal.contains(QLatin1String("<rodo>")))
        return TSchemaMDFe::schmdfeModalRodoviario;
    if (modal.contains(QLatin1String("<aereo>")))
        return TSchemaMDFe::schmdfeModalAereo;
    if (modal.contains(QLatin1String("<aquav>")))
        return TSchemaMDFe::schmdfeModalAquaviario;
    if (modal.contains(QLatin1String("<ferrov>")))
        return TSchemaMDFe::schmdfeModalFerroviario;
    return TSchemaMDFe::schErro;
}

TSchemaMDFe TZUDaMDFe::IdentificaSchemaEvento(const QString&) { return TSchemaMDFe::schErro; }

QString TZUDaMDFe::GerarNomeArqSchema(TLayOutMDFe ALayOut, double VersaoServico)
{
    const QString nome = NomeSchemaDoServico(LayOutMDFeToServico(ALayOut));
    if (nome.isEmpty())
        return {};
    double v = VersaoServico;
    return ObterArquivoSchema(nome, v);
}

// Builds folder, name, "_v", version and ".xsd" without checking that the file exists. A version
// of 0 means no version is known and gives an empty path.
QString TZUDaMDFe::arquivoSchema(const QString& nome, double versao)
{
    if (versao == 0)
        return {};
    QString pasta = Configuracoes().Arquivos().PathSchemas();
    if (!pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
        pasta += QLatin1Char('/');
    return pasta + nome + QStringLiteral("_v") + FormatarVersao(versao) + QStringLiteral(".xsd");
}

QString TZUDaMDFe::GerarNomeArqSchemaModal(const QString& AXML, double VersaoServico)
{
    return arquivoSchema(NomeArquivoSchemaMDFe(IdentificaSchemaModal(AXML)), VersaoServico);
}

QString TZUDaMDFe::GerarNomeArqSchemaEvento(TSchemaMDFe ASchemaEventoMDFe, double VersaoServico)
{
    return arquivoSchema(NomeArquivoSchemaMDFe(ASchemaEventoMDFe), VersaoServico);
}

// ---- services table

void TZUDaMDFe::LerServicoDeParams(TLayOutMDFe LayOutServico, double& Versao, QString& URL)
{
    TConfiguracoesMDFe& c = Configuracoes();
    // Versao goes into the base look-up already holding the configured layout version, and URL
    // goes in empty, so no address from an earlier call can survive.
    Versao = VersaoMDFeToDbl(c.Geral().VersaoDF);
    URL.clear();
    TZUDaDFe::LerServicoDeParams(GetNomeModeloDFe(), c.WebServices().UF(), c.WebServices().Ambiente,
                                 LayOutMDFeToServico(LayOutServico), Versao, URL);
}

QString TZUDaMDFe::LerVersaoDeParams(TLayOutMDFe LayOutServico)
{
    double versao = 0;
    QString url;
    LerServicoDeParams(LayOutServico, versao, url);
    return FormatarVersao(versao);
}

// The address from the table is completed with the key and the environment, as in
// "?chMDFe=<key>&tpAmb=1" for production; any other environment is written as 2.
QString TZUDaMDFe::GetURLQRCode(const TMDFe& FMDFe)
{
    QString url = LerURLDeParams(GetNomeModeloDFe(), CodigoUFToSigla(FMDFe.Ide.cUF), FMDFe.Ide.tpAmb,
                                 QStringLiteral("URL-QRCode"), 0);
    if (!url.contains(QLatin1Char('?')))
        url += QLatin1Char('?');
    const QString chave = RemoverPrefixoChaveAcesso(FMDFe.infMDFe.Id);
    url += QStringLiteral("chMDFe=") + chave + QStringLiteral("&tpAmb=")
           + (FMDFe.Ide.tpAmb == TZUDaTipoAmbiente::taProducao ? QStringLiteral("1") : QStringLiteral("2"));
    // Only contingency emission adds a sign value, a Base64 SHA-1 result over the key digits. The
    // certificate is loaded first because of this step, so other emission forms build the address
    // without it.
    if (FMDFe.Ide.tpEmis == TZUDaTipoEmissao::teContingencia) {
        SSL().CarregarCertificadoSeNecessario();
        url += QStringLiteral("&sign=")
               + QString::fromLatin1(SSL().CalcHash(chave.toLatin1(), TSSLDgst::dgstSHA1, TSSLHashOutput::outBase64, true));
    }
    return url;
}

QString TZUDaMDFe::GetURLConsulta(int CUF, TZUDaTipoAmbiente TipoAmbiente, double)
{
    return LerURLDeParams(GetNomeModeloDFe(), CodigoUFToSigla(CUF), TipoAmbiente, QStringLiteral("URL-ConsultaMDFe"), 0);
}

// ---- operations

bool TZUDaMDFe::Enviar(std::int64_t ALote, bool Imprimir, bool ASincrono)
{
    return Enviar(QString::number(ALote), Imprimir, ASincrono);
}

bool TZUDaMDFe::Enviar(const QString& ALote, bool Imprimir, bool ASincrono)
{
    // Results of the previous send are dropped before the checks, so a refused call does not leave
    // an old answer looking like its own.
    WebServices().Enviar.Clear();
    WebServices().Retorno.Clear();
    const int n = Manifestos().Count();
    if (n <= 0) {
        GerarException(QStringLiteral("ERRO: Nenhum MDF-e adicionado ao Lote"));
        return false;
    }
    // Together with the test above, this lets exactly one manifest through, although the steps
    // below are written for a list.
    if (n > 1) {
        GerarException(QStringLiteral("ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. Quantidade atual: ")
                       + QString::number(n));
        return false;
    }
    // A document that cannot be signed or fails its schemas stops here, before anything is sent.
    Manifestos().Assinar();
    Manifestos().Validar();
    const bool r = WebServices().Envia(ALote, ASincrono);
    // Printing follows each manifest's own Confirmado(), not r, and does not change the result. An
    // exception raised while printing reaches the caller after the document has already been sent.
    if (Imprimir && m_damdfe)
        for (int i = 0; i < Manifestos().Count(); ++i)
            if (Manifestos().Items(i).Confirmado())
                Manifestos().Items(i).Imprimir();
    return r;
}

// Sends the single event after filling its gaps. Values the caller gave are kept, except the
// environment, which is overwritten from the configuration.
bool TZUDaMDFe::EnviarEvento(std::int64_t idLote)
{
    TInfEventoCollection& eventos = EventoMDFe().Evento;
    if (eventos.isEmpty()) {
        GerarException(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
        return false;
    }
    if (eventos.size() > 1) {
        GerarException(QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 1) excedido. Quantidade atual: ")
                       + QString::number(eventos.size()));
        return false;
    }
    WebServices().EnvEvento.idLote = idLote;
    TInfEvento& e = eventos.first().InfEvento;
    // Zero means the caller set no sequence number, so the event counts as the first of its kind.
    if (e.nSeqEvento == 0)
        e.nSeqEvento = 1;
    e.tpAmb = Configuracoes().WebServices().Ambiente;
    if (Manifestos().Count() > 0) {
        const QString chave = RemoverPrefixoChaveAcesso(e.chMDFe);
        // An event without a key belongs to the first manifest. With a key, idx becomes -1 and the
        // loop looks for the matching entry.
        int idx = 0;
        if (!chave.isEmpty()) {
            idx = -1;
            for (int i = 0; i < Manifestos().Count() && idx < 0; ++i)
                if (Manifestos().Items(i).NumID() == chave)
                    idx = i;
            // A key that matches no loaded manifest is refused, since the blanks would otherwise
            // be filled from another document. With an empty list this check is skipped and the
            // event must bring its own data.
            if (idx < 0) {
                GerarException(QStringLiteral("Não existe MDFe com a chave [") + chave + QStringLiteral("] carregado"));
                return false;
            }
        }
        TManifesto& m = Manifestos().Items(idx);
        if (e.CNPJCPF.trimmed().isEmpty())
            e.CNPJCPF = m.MDFe.emit.CNPJCPF;
        if (e.chMDFe.trimmed().isEmpty())
            e.chMDFe = m.NumID();
        if (e.tpEvento == TZUDaTipoEvento::teCancelamento && e.detEvento.nProt.trimmed().isEmpty())
            e.detEvento.nProt = m.MDFe.procMDFe.nProt;
    }
    // Reached with the protocol still blank when no manifest is loaded or the loaded one has none.
    // The consultation uses the event's key, so it must come after the step that fills chMDFe.
    if (e.tpEvento == TZUDaTipoEvento::teCancelamento && e.detEvento.nProt.trimmed().isEmpty()) {
        TMDFeConsulta& c = WebServices().Consulta;
        c.setMDFeChave(e.chMDFe);
        if (!c.Executar()) {
            GerarException(c.Msg());
            return false;
        }
        e.detEvento.nProt = c.Protocolo;
    }
    TMDFeEnvEvento& env = WebServices().EnvEvento;
    if (!env.Executar()) {
        GerarException(env.Msg());
        return false;
    }
    return true;
}

// Each manifest is consulted and then cancelled with an event of its own. An exception ends the
// loop, and cancellations accepted in earlier rounds stay in force.
bool TZUDaMDFe::Cancelamento(const QString& AJustificativa, std::int64_t ALote)
{
    if (Manifestos().Count() == 0) {
        GerarException(QStringLiteral("ERRO: Nenhum MDF-e Informado!"));
        return false;
    }
    for (int i = 0; i < Manifestos().Count(); ++i) {
        TManifesto& m = Manifestos().Items(i);
        TMDFeConsulta& c = WebServices().Consulta;
        c.setMDFeChave(m.NumID());
        if (!c.Executar())
            throw EZUDaMDFeException(c.Msg());
        // EnviarEvento refuses more than one event, so the previous round's event must go before
        // the new one is added.
        EventoMDFe().Evento.Clear();
        TInfEvento& e = EventoMDFe().New().InfEvento;
        e.CNPJCPF = m.MDFe.emit.CNPJCPF;
        // The issuing body is taken from the first two digits of the key: a key starting with 35
        // gives 35.
        e.setcOrgao(platform::intOrZero(c.MDFeChave().left(2)));
        e.dhEvento = DataHoraNoFusoConfigurado(*this);
        e.tpEvento = TZUDaTipoEvento::teCancelamento;
        e.chMDFe = c.MDFeChave();
        // The protocol comes from the consultation just made, not from the loaded record, so
        // EnviarEvento has no need to consult again when it is filled.
        e.detEvento.nProt = c.Protocolo;
        e.detEvento.xJust = AJustificativa;
        try {
            EnviarEvento(ALote);
        } catch (const EZUDaException& erro) {
            // The authority's reason when it answered; otherwise the failure keeps its own cause (a schema,
            // signing or transport error has no reason text).
            const QString motivo = WebServices().EnvEvento.xMotivo;
            if (motivo.isEmpty())
                throw;
            throw EZUDaMDFeException(motivo);
        }
    }
    return true;
}

bool TZUDaMDFe::Consultar(const QString& AChave, bool AExtrairEventos)
{
    if (Manifestos().Count() == 0 && AChave.isEmpty()) {
        GerarException(QStringLiteral("ERRO: Nenhum MDF-e ou Chave Informada!"));
        return false;
    }
    TMDFeConsulta& c = WebServices().Consulta;
    if (!AChave.isEmpty()) {
        // A given key replaces the loaded list, so manifests the caller still needs must be saved
        // before this call.
        Manifestos().Clear();
        c.setMDFeChave(AChave);
        c.ExtrairEventos = AExtrairEventos;
        c.Executar();
        return true;
    }
    // One Consulta object serves every entry in turn, with the key and the event option set again
    // before each run.
    for (int i = 0; i < Manifestos().Count(); ++i) {
        c.setMDFeChave(Manifestos().Items(i).NumID());
        c.ExtrairEventos = AExtrairEventos;
        c.Executar();
    }
    return true;
}

bool TZUDaMDFe::ConsultarMDFeNaoEnc(const QString& ACNPJCPF) { return WebServices().ConsultaMDFeNaoEnc(ACNPJCPF); }

bool TZUDaMDFe::DistribuicaoDFePorUltNSU(const QString& ACNPJCPF, const QString& AultNSU)
{
    TDistribuicaoDFe& d = WebServices().DistribuicaoDFe;
    d.CNPJCPF = ACNPJCPF;
    d.ultNSU = AultNSU;
    // The request object outlives the call, so the other two search keys are emptied; a leftover
    // NSU from an earlier query would otherwise go along with ultNSU.
    d.NSU.clear();
    d.chMDFe.clear();
    const bool ok = d.Executar();
    if (!ok)
        GerarException(d.Msg());
    return ok;
}

bool TZUDaMDFe::DistribuicaoDFePorNSU(const QString& ACNPJCPF, const QString& ANSU)
{
    TDistribuicaoDFe& d = WebServices().DistribuicaoDFe;
    d.CNPJCPF = ACNPJCPF;
    d.NSU = ANSU;
    // Same rule as in the query by last NSU: just one of the three search keys may stay filled.
    d.ultNSU.clear();
    d.chMDFe.clear();
    const bool ok = d.Executar();
    if (!ok)
        GerarException(d.Msg());
    return ok;
}

bool TZUDaMDFe::DistribuicaoDFePorChaveMDFe(const QString&, const QString&, QString* Motivo)
{
    const QString texto = QStringLiteral("Aguardando a SEFAZ implementar esse recurso já existente para a NF-e.");
    bool tratado = false;
    FazerLog(texto, tratado);
    if (Motivo)
        *Motivo = texto;
    return false;
}

void TZUDaMDFe::ImprimirEvento() { impressora().ImprimirEVENTO(nullptr); }
void TZUDaMDFe::ImprimirEventoPDF() { impressora().ImprimirEVENTOPDF(nullptr); }

void TZUDaMDFe::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                            const QStringList* sCC, const QStringList* Anexos, QIODevice* StreamMDFe,
                            const QString& NomeArq, const QStringList* sReplyTo, const QStringList* sBCC)
{
    SetStatus(TStatusZUDaMDFe::stMDFeEmail);
    // The destructor puts the status back to idle on every way out, including an exception from
    // the base. It sets idle, not the status that held before the call.
    struct Ocioso {
        TZUDaMDFe* c;
        ~Ocioso() { c->SetStatus(TStatusZUDaMDFe::stMDFeIdle); }
    } ocioso{this};
    TZUDaDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamMDFe, NomeArq, sReplyTo, sBCC);
}

void TZUDaMDFe::EnviarEmailEvento(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                                  const QStringList* sCC, const QStringList* Anexos, const QStringList* sReplyTo)
{
    // The base method receives three callbacks, which supply the XML, the PDF path and the
    // attachment name from this component's event request.
    EnviarEmailDeEvento(
        sPara, sAssunto, sMensagem, sCC, Anexos, sReplyTo, [this](QIODevice& xml) { GravarStream(xml); },
        [this]() -> QString {
            // The PDF has to be printed first, because the path is read from the printer
            // afterwards.
            ImprimirEventoPDF();
            return impressora().ArquivoPDF();
        },
        [this]() -> QString {
            // With no event in the request the attachment keeps the bare suffix as its name.
            QString nome = QStringLiteral("-procEventoMDFe.xml");
            if (!EventoMDFe().Evento.isEmpty())
                nome.prepend(RemoverPrefixoChaveAcesso(EventoMDFe().Evento.first().InfEvento.Id));
            return nome;
        });
}

bool TZUDaMDFe::GravarStream(QIODevice& AStream)
{
    // The XML is generated only while XmlEnvio is empty. An event changed after that is still
    // written with the earlier text until XmlEnvio is cleared.
    if (EventoMDFe().XmlEnvio.isEmpty())
        EventoMDFe().GerarXml();
    // Buffers and files are emptied first, so a shorter XML leaves no old bytes behind it. Other
    // kinds of device are written to as they stand.
    if (auto* buffer = qobject_cast<QBuffer*>(&AStream)) {
        buffer->buffer().clear();
        buffer->seek(0);
    } else if (auto* arquivo = qobject_cast<QFileDevice*>(&AStream)) {
        arquivo->resize(0);
    }
    // XML without a declaration is read as UTF-8, so its bytes are UTF-8.
    AStream.write(EventoMDFe().XmlEnvio.toUtf8());
    return true;
}

} // namespace kiv::fiscal::mdfe
