/*
 * Builds the requests of the Conam service and reads its replies: sending a batch of RPS, asking
 * for its status, fetching its notes, getting a note's print link and cancelling a note. Each
 * operation has a Preparar method, which checks the input and leaves either errors or the message
 * in the Response, and a Tratar method, which reads the reply into that same Response. Between the
 * two, the web service class wraps the message in the operation's element and takes the envelope
 * off the reply. The protocol that sending leaves in the Response is what the status and batch
 * queries ask with.
 */
#include "fiscal/nfse/providers/conam/TZUDaNFSeProviderConam.h"

#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProprioComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/conam/TNFSeConam.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

using abrasf::erro;
using abrasf::filho;
using abrasf::texto;
using E = soap::Elemento;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

using S = TSituacaoLoteRps;
// Configuracao installs this one table for writing, reading and describing the status, so a
// changed line affects all three. A reply with "3" is read as sLoteProcessadoErro and described as
// "Lote Processado com Erro".
constexpr detail::Linha<S> kSituacoes[] = {
    {S::sLoteNaoProcessado, "1", "Aguardando Processamento"},
    {S::sLoteEmProcessamento, "2", "Em Processamento"},
    {S::sLoteProcessadoErro, "3", "Lote Processado com Erro"},
    {S::sLoteProcessadoAviso, "4", "Lote Processado com Aviso"},
    {S::sLoteProcessadoSucesso, "5", "Lote Processado com Sucesso"},
};

// An invalid date becomes an empty string; 5 March 2024 becomes "05/03/2024".
QString dataBr(const QDateTime& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
// Uses the comma of the batch layout. The cancellation needs a point and calls TNFSeW_Conam::Valor
// itself.
QString valor(const Decimal& d) { return TNFSeW_Conam::Valor(d); }

// WSSenha fills "CodigoContribuinte", so for this provider the password setting has to hold the
// contributor code. Only the print link request asks for the version inside the login; the batch
// carries it among its own fields.
E login(const TEmitenteConfNFSe& e, bool comVersao = false)
{
    QList<E> f{Campo("CodigoUsuario", e.WSUser), Campo("CodigoContribuinte", e.WSSenha)};
    if (comVersao)
        f << Campo("Versao", QStringLiteral("4.00"));
    return E::Grupo(QStringLiteral("Login"), f);
}

// The tax regime of the batch, which the layout takes once for all its registers.
QList<E> blocoTributacao(const TNFSe& n)
{
    const Decimal zero;
    // Simples Nacional is decided first, so such a note goes as type 4 whatever its ISS
    // exigibility. The values sent here are the ones mesmaTributacao compares; a field added to
    // this list must be compared there too, or the first note's value would silently stand for the
    // whole batch.
    if (n.OptanteSimplesNacional == TnfseSimNao::snSim)
        return {Campo("TipoTrib", QStringLiteral("4")), Campo("DtAdeSN", dataBr(n.DataOptanteSimplesNacional)),
                Campo("AlqIssSN_IP", valor(n.Servico.Valores.Aliquota)),
                Campo("RegApTribSN", RegimeApuracaoSNToStr(n.RegimeApuracaoSN)),
                Campo("TribTpSusp", tpSuspToStr(n.Servico.Valores.tribMun.tpSusp)),
                Campo("TribProcSusp", n.Servico.Valores.tribMun.nProcesso)};
    switch (n.Servico.ExigibilidadeISS) {
    case TnfseExigibilidadeISS::exiExigivel: return {Campo("TipoTrib", QStringLiteral("1"))};
    // Three different reasons for not charging the tax share one layout code.
    case TnfseExigibilidadeISS::exiNaoIncidencia:
    case TnfseExigibilidadeISS::exiIsencao:
    case TnfseExigibilidadeISS::exiImunidade: return {Campo("TipoTrib", QStringLiteral("2"))};
    case TnfseExigibilidadeISS::exiSuspensaDecisaoJudicial:
    case TnfseExigibilidadeISS::exiSuspensaProcessoAdministrativo: return {Campo("TipoTrib", QStringLiteral("3"))};
    case TnfseExigibilidadeISS::exiExportacao: return {Campo("TipoTrib", QStringLiteral("5"))};
    // With fixed ISS the block is empty: no "TipoTrib" is sent, and "Versao" follows "DTFin"
    // directly in the batch header.
    case TnfseExigibilidadeISS::exiISSFixo: return {};
    }
    return {};
}

// Whether two notes share what the batch header takes from the first.
bool mesmaTributacao(const TNFSe& a, const TNFSe& b)
{
    if (a.OptanteSimplesNacional != b.OptanteSimplesNacional)
        return false;
    // Both notes have the same option by now, so testing one is enough. Exigibility is not
    // compared here because blocoTributacao does not use it for Simples Nacional.
    if (a.OptanteSimplesNacional == TnfseSimNao::snSim)
        return a.DataOptanteSimplesNacional == b.DataOptanteSimplesNacional && a.RegimeApuracaoSN == b.RegimeApuracaoSN
               && a.Servico.Valores.tribMun.tpSusp == b.Servico.Valores.tribMun.tpSusp
               && a.Servico.Valores.tribMun.nProcesso == b.Servico.Valores.tribMun.nProcesso
               && a.Servico.Valores.Aliquota == b.Servico.Valores.Aliquota;
    // Compares the exigibility itself, not the code it leads to: an exempt and an immune note
    // count as different although each would send "2".
    return a.Servico.ExigibilidadeISS == b.Servico.ExigibilidadeISS;
}

} // namespace

// Each operation passes Chamar its name and the element expected in the reply. The first argument
// of these methods is not used, as the messages carry no separate header.
class TZUDaNFSeXWebserviceConam : public TZUDaNFSeXWebserviceSoap11 {
public:
    using TZUDaNFSeXWebserviceSoap11::TZUDaNFSeXWebserviceSoap11;

    QString Recepcionar(const QString&, const QString& AMSG) override
    {
        return Chamar("PROCESSARPS", AMSG, {QStringLiteral("Sdt_processarpsout")});
    }
    QString ConsultarSituacao(const QString&, const QString& AMSG) override
    {
        return Chamar("CONSULTAPROTOCOLO", AMSG, {QStringLiteral("Sdt_consultaprotocoloout")});
    }
    QString ConsultarLote(const QString&, const QString& AMSG) override
    {
        return Chamar("CONSULTANOTASPROTOCOLO", AMSG, {QStringLiteral("Sdt_consultanotasprotocoloout")});
    }
    QString ConsultarLinkNFSe(const QString&, const QString& AMSG) override
    {
        // The one operation whose message travels as text inside "Xml_entrada"; the others place
        // theirs as elements in the body.
        return Chamar("IMPRESSAOLINKNFSE", AMSG, {QStringLiteral("Xml_saida"), QStringLiteral("SDT_IMPRESSAO_OUT")}, true);
    }
    QString Cancelar(const QString&, const QString& AMSG) override
    {
        return Chamar("CANCELANOTAELETRONICA", AMSG, {QStringLiteral("Sdt_retornocancelanfe")});
    }

protected:
    // The body's content; the documents that come escaped (the link's in "Xml_saida", the batch's notes in
    // "XML_Notas") parsed as their own.
    QString TratarXmlRetornado(const QString& aXML) override
    {
        // A server's page instead of the service's reply is a failure, whatever it holds.
        if (soap::EhPaginaHtml(aXML.trimmed())) {
            // The page's title is often the only hint of what went wrong, so it is added to the
            // message when there is one. The test comes before the envelope is removed because a
            // page has none.
            const QString titulo = soap::TextoHtml(aXML, QStringLiteral("title"));
            throw ZADOdUVuDuriduvor(QStringLiteral("O WebService respondeu com uma página HTML") + (titulo.isEmpty() ? QString() : QStringLiteral(": ") + titulo));
        }
        return soap::AbrirDocumentoInterno(RetirarEnvelope(aXML), {QStringLiteral("Xml_saida"), QStringLiteral("XML_Notas")});
    }

private:
    // Builds both names from the operation: "PROCESSARPS" gives the body element
    // "nfe:ws_nfe.PROCESSARPS" and the action "NFeaction/AWS_NFE.PROCESSARPS". The two prefixes
    // differ in case and must stay so.
    QString Chamar(const char* operacao, const QString& AMSG, const QStringList& resposta, bool escapada = false)
    {
        // Kept as it was before the operation's element is put around it.
        FPMsgOrig = AMSG;
        const QString op = QString::fromLatin1(operacao);
        // As text the message is escaped and reaches the service as one string value; as markup
        // its elements become children of the operation's element.
        const QString corpo = escapada
                                  ? soap::Montar(E::Grupo(QStringLiteral("nfe:ws_nfe.") + op,
                                                          {E::Com(QStringLiteral("Xml_entrada"), AMSG, soap::Forma::Texto)}))
                                  : soap::Montar(E::Grupo(QStringLiteral("nfe:ws_nfe.") + op, {E::Com({}, AMSG, soap::Forma::Marcacao)}));
        // The body uses the "nfe" prefix without declaring it, so the declaration has to be handed
        // over here.
        return Executar(QStringLiteral("NFeaction/AWS_NFE.") + op, corpo, resposta,
                        {DeclaracaoNamespace(QStringLiteral("nfe"), QStringLiteral("NFe"))});
    }
};

void TZUDaNFSeProviderConam::Configuracao()
{
    // The base settings come first, as everything below overrides them; called later, they could
    // undo these choices.
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.Identificador.clear();
    // Once C++ has read the escapes, the value is two backslash characters.
    g.QuebradeLinha = QStringLiteral("\\\\");
    g.UseCertificateHTTP = false;
    g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    g.ConsultaNFSe = false;
    g.Autenticacao.RequerCertificado = false;
    g.Autenticacao.RequerLogin = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    // The layout has no query by RPS: a lost reply is settled by the user, not by a query.
    s.EnviarLoteAssincrono = s.ConsultarSituacao = s.ConsultarLote = s.ConsultarLinkNfse = s.CancelarNfse = true;
    s.ConsultarRps = false;
    SetXmlNameSpace({});
    FConfigSchemas.Validar = false;
    FCodigos.SituacaoLoteRps.escrita = FCodigos.SituacaoLoteRps.leitura = FCodigos.SituacaoLoteRps.descricoes = kSituacoes;
    FCodigos.SituacaoLoteRps.descricaoOutros = {};
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderConam::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_Conam>(ANFSe, *this);
}
std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderConam::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_Conam>(ANFSe, *this);
}
std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderConam::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceConam>(*this, AMetodo);
}

// Reports only the first gap and returns true when both values are there. A value made of spaces
// alone counts as missing. The callers stop on false without adding an error, since this method
// has already recorded one.
bool TZUDaNFSeProviderConam::LoginInformado(TNFSeWebserviceResponse& Response)
{
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    if (e.WSUser.trimmed().isEmpty())
        erro(Response, "X119", QStringLiteral("Emitente.WSUser não informado."));
    else if (e.WSSenha.trimmed().isEmpty())
        erro(Response, "X120", QStringLiteral("Emitente.WSSenha não informada."));
    else
        return true;
    return false;
}

// Works in three stages: check all notes, generate each register while adding up the totals, then
// join login, header, registers and trailer into one message. The trailer describes the registers,
// so a change in what a register holds may need a change in the sums here.
void TZUDaNFSeProviderConam::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    const int quantas = notas.Count();
    if (quantas < 1)
        erro(Response, "X002", QStringLiteral("Nenhum RPS adicionado ao componente."));
    else if (Response.MaxRps < quantas)
        erro(Response, "X003", QStringLiteral("Conjunto de RPS transmitidos (máximo de %1 RPS) excedido. Quantidade atual: %2")
                                   .arg(Response.MaxRps)
                                   .arg(quantas));
    // A retention the note does not state is not sent as withheld.
    for (int i = 0; i < quantas; ++i)
        if (notas.Items(i).NFSe().Servico.Valores.IssRetido == TnfseSituacaoTributaria::stNenhum)
            erro(Response, "X999", QStringLiteral("RPS %1 sem a situação de retenção do ISS: informe se o ISS é retido.")
                                       .arg(notas.Items(i).NFSe().IdentificacaoRps.Numero));
    // The batch header carries the tax regime of its first note for all of them.
    for (int i = 1; i < quantas; ++i)
        if (!mesmaTributacao(notas.Items(0).NFSe(), notas.Items(i).NFSe()))
            erro(Response, "X999",
                 QStringLiteral("RPS %1 difere do primeiro RPS do lote no regime de tributação (Simples Nacional ou"
                                " exigibilidade do ISS): envie-o em outro lote.")
                     .arg(notas.Items(i).NFSe().IdentificacaoRps.Numero));
    // The loops above go through all the notes before stopping, so one attempt shows every RPS to
    // correct, and nothing has been generated or saved yet. This return also covers the empty
    // list, for which Items(0) below would have no note.
    if (Response.Erros.Count() > 0)
        return;

    QList<E> registros;
    int qtdReg30 = 0, qtdReg40 = 0, qtdReg50 = 0;
    Decimal valorNFS, valorDed, valorISS, valorIssRet, valorTributos;
    QDateTime dtIni, dtFin;
    for (int i = 0; i < quantas; ++i) {
        TNotaFiscal& nota = notas.Items(i);
        // Has to run before the counters are read: generating the register is what leaves QtdReg40
        // and QtdReg50 in the note.
        nota.GerarXML();
        // Done before saving and before the text joins the batch, so that the saved RPS and the
        // one sent are the same.
        nota.XmlRps = AjustarQuebraDeLinha(nota.XmlRps, {});
        SalvarXmlRps(nota);
        const TNFSe& n = nota.NFSe();
        const TValores& v = n.Servico.Valores;
        // Reg30 is counted here from the rates, not taken from the note: a tax counts when its
        // rate is above zero. A note with PIS at 0.65 and COFINS at 3.00 and the other rates at
        // zero adds 2.
        for (const Decimal* a : {&v.AliquotaPis, &v.AliquotaCofins, &v.AliquotaCsll, &v.AliquotaInss, &v.AliquotaIr})
            if (*a > Decimal())
                ++qtdReg30;
        valorNFS += v.ValorServicos;
        valorDed += v.ValorDeducoes;
        valorISS += v.ValorIss;
        valorIssRet += v.ValorIssRetido;
        // Adds the five federal amounts whatever their rates; ISS is left out because it has
        // totals of its own.
        valorTributos += v.ValorIr + v.ValorCofins + v.ValorPis + v.ValorInss + v.ValorCsll;
        qtdReg40 += n.QtdReg40;
        qtdReg50 += n.QtdReg50;
        // The first note sets both ends, since the dates start out invalid and must not enter a
        // comparison. Notes of the 12th, 3rd and 20th give the 3rd as start and the 20th as end,
        // whatever their order in the list.
        if (i == 0 || n.DataEmissao < dtIni)
            dtIni = n.DataEmissao;
        if (i == 0 || n.DataEmissao > dtFin)
            dtFin = n.DataEmissao;
        registros << E::Com({}, nota.XmlRps, soap::Forma::Marcacao);
    }
    // The registers have been generated and passed to SalvarXmlRps by this point; a missing login
    // only keeps the batch message from being built.
    if (!LoginInformado(Response))
        return;

    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    // Year and month come from the earliest issue date: a batch running from 30 April to 2 May is
    // declared under month "04".
    QList<E> sdt{Campo("Ano", dtIni.toString(QStringLiteral("yyyy"))), Campo("Mes", dtIni.toString(QStringLiteral("MM"))),
                 Campo("CPFCNPJ", e.CNPJ), Campo("DTIni", dataBr(dtIni)), Campo("DTFin", dataBr(dtFin))};
    sdt << blocoTributacao(notas.Items(0).NFSe());
    // The registers go in as ready markup, followed by the trailer. Its amounts use the comma
    // form, so a total of 12.5 is written "12,50".
    sdt << Campo("Versao", QStringLiteral("4.00")) << E::Grupo(QStringLiteral("Reg20"), registros)
        << E::Grupo(QStringLiteral("Reg90"),
                    {Campo("QtdRegNormal", QString::number(quantas)), Campo("ValorNFS", valor(valorNFS)),
                     Campo("ValorISS", valor(valorISS)), Campo("ValorDed", valor(valorDed)),
                     Campo("ValorIssRetTom", valor(valorIssRet)), Campo("QtdReg30", QString::number(qtdReg30)),
                     Campo("ValorTributos", valor(valorTributos)), Campo("QtdReg40", QString::number(qtdReg40)),
                     Campo("QtdReg50", QString::number(qtdReg50))});
    Response.ArquivoEnvio = soap::Montar(E::Grupo(QStringLiteral("Sdt_processarpsin"), {login(e), E::Grupo(QStringLiteral("SDTRPS"), sdt)}));
}

void TZUDaNFSeProviderConam::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                                    const QString& AListTag, const QString& AMessageTag)
{
    // When the list element is absent, the messages are looked for directly under the root, so
    // both shapes of reply are read.
    XmlNode lista = RootNode.childByLocalName(AListTag);
    if (!lista)
        lista = RootNode;
    for (const XmlNode& m : lista.childElements(AMessageTag)) {
        const QString id = texto(m, "Id");
        // These two ids report success and must not be recorded, because the callers take any
        // entry in Erros as a failure.
        if (id == u"OK" || id == u"EXITO")
            continue;
        // An accepted file is kept as an alert, which leaves the callers' tests on Erros
        // untouched. Every other id becomes an error, even an empty one.
        TNFSeEventoCollectionItem& item = id == u"Arquivo Aceito" ? Response.Alertas.New() : Response.Erros.New();
        item.Codigo = id;
        item.Descricao = texto(m, "Description");
    }
}

namespace {
const QString kMessages = QStringLiteral("Messages");
const QString kMessage = QStringLiteral("Message");
} // namespace

void TZUDaNFSeProviderConam::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    LerRespostaXml(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, kMessages, kMessage);
        // Read even when there are messages, so a batch accepted with an alert still gets its
        // protocol, without which it could not be queried later.
        Response.Protocolo = texto(raiz, "Protocolo");
        // A reply without messages and without a protocol has not taken the batch.
        if (Response.Erros.Count() == 0 && Response.Protocolo.isEmpty())
            erro(Response, "X212", QStringLiteral("Protocolo do lote não retornado."));
    });
}

void TZUDaNFSeProviderConam::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& Response)
{
    if (Response.Protocolo.isEmpty()) {
        erro(Response, "X101", QStringLiteral("Número do Protocolo não informado."));
        return;
    }
    if (!LoginInformado(Response))
        return;
    // The protocol comes before the login in both queries by protocol, whereas the other requests
    // start with the login.
    Response.ArquivoEnvio = soap::Montar(E::Grupo(QStringLiteral("Sdt_consultaprotocoloin"),
                                                  {Campo("Protocolo", Response.Protocolo),
                                                   login(Componente().Configuracoes().Geral().Emitente)}));
}

void TZUDaNFSeProviderConam::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response)
{
    LerRespostaXml(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, kMessages, kMessage);
        // Only a filled value replaces the protocol, so a reply without one keeps the number the
        // query was made with.
        if (const QString p = texto(raiz, "PrtCSerRps"); !p.isEmpty())
            Response.Protocolo = p;
        Response.Situacao = texto(raiz, "PrtXSts");
        // The conversion requires this flag, but its result is not consulted: the raw code stays
        // in Situacao, and only an empty one is reported as an error below.
        bool ok = false;
        Response.DescSituacao = SituacaoLoteRpsToDescr(StrToSituacaoLoteRps(ok, Response.Situacao));
        if (Response.Erros.Count() == 0 && Response.Situacao.isEmpty())
            erro(Response, "X213", QStringLiteral("Situação do lote não retornada."));
    });
}

void TZUDaNFSeProviderConam::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    if (Response.Protocolo.isEmpty()) {
        erro(Response, "X101", QStringLiteral("Número do Protocolo não informado."));
        return;
    }
    if (!LoginInformado(Response))
        return;
    Response.ArquivoEnvio = soap::Montar(E::Grupo(QStringLiteral("Sdt_consultanotasprotocoloin"),
                                                  {Campo("Protocolo", Response.Protocolo),
                                                   login(Componente().Configuracoes().Geral().Emitente)}));
}

void TZUDaNFSeProviderConam::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    LerRespostaXml(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, kMessages, kMessage);
        // The notes come as an escaped document, which TratarXmlRetornado has already opened, so
        // they can be walked as elements. Without this element the messages read above are the
        // whole answer.
        const XmlNode xmlNotas = filho(raiz, "XML_Notas");
        if (!xmlNotas)
            return;
        const XmlNode reg20 = filho(xmlNotas, "Reg20");
        if (!reg20) {
            erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        TNotasFiscais& notas = Componente().NotasFiscais();
        for (const XmlNode& item : reg20.childElements(QStringLiteral("Reg20Item"))) {
            const QString rps = texto(item, "NumRps");
            // Each item gets a "Reg20" of its own, because the reader takes a returned note in
            // that form; this also makes every note a complete document that can be saved
            // separately.
            const QString xml = soap::Montar(
                E::Grupo(QStringLiteral("Reg20"), {E::Com({}, QString::fromUtf8(XmlDocument::elementToXml(item)), soap::Forma::Marcacao)}));
            // The RPS number links the returned note to the one in the component. A reply without
            // the number is loaded with no note to match, so the pointer returned here is the one
            // to use from now on.
            TNotaFiscal* nota = CarregarXmlNFSe(rps.isEmpty() ? nullptr : notas.FindByRps(rps), xml);
            // One unreadable note is reported and skipped; the rest of the batch is still loaded,
            // summarised and saved.
            if (!nota) {
                erro(Response, "X999", QStringLiteral("Erro de Conexão: NFS-e do RPS %1 não pôde ser lida.").arg(rps));
                continue;
            }
            const TNFSe& n = nota->NFSe();
            TNFSeResumoCollectionItem& s = Response.Resumos.New();
            s.NumeroNota = n.Numero;
            s.SerieNota = n.SeriePrestacao;
            s.NumeroRps = n.IdentificacaoRps.Numero;
            s.SerieRps = n.IdentificacaoRps.Serie;
            s.Data = n.DataEmissao;
            s.Link = n.Link;
            s.CodigoVerificacao = n.CodigoVerificacao;
            s.Situacao = StatusNFSeToStr(n.SituacaoNfse);
            SalvarXmlNfse(*nota);
        }
    });
}

void TZUDaNFSeProviderConam::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response)
{
    const TInfConsultaLinkNFSe& i = Response.InfConsultaLinkNFSe;
    // 30/12/1899 is day zero of the OLE date count, the value of a date that was never filled in,
    // so it is refused like an invalid one. The chain reports only the first missing field.
    if (!i.Competencia.isValid() || i.Competencia.date() == QDate(1899, 12, 30))
        erro(Response, "X131", QStringLiteral("Data de Competencia não informada."));
    else if (i.NumeroNFSe.isEmpty())
        erro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
    else if (i.SerieNFSe.isEmpty())
        erro(Response, "X112", QStringLiteral("Série da NFSe não informada."));
    else if (i.NumeroRps == 0)
        erro(Response, "X102", QStringLiteral("Número do RPS/DPS não informado."));
    else if (i.SerieRps.isEmpty())
        erro(Response, "X103", QStringLiteral("Série do Rps não informada."));
    // The login is checked only when the fields are in order, so the user gets one error at a
    // time.
    if (Response.Erros.Count() > 0 || !LoginInformado(Response))
        return;
    // The month goes without a leading zero, March being "3", unlike the batch header, which sends
    // "03". This is also the request whose login carries the version.
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        QStringLiteral("SDT_IMPRESSAO_IN"),
        {login(Componente().Configuracoes().Geral().Emitente, true),
         E::Grupo(QStringLiteral("Nota"),
                  {Campo("Competencia_Mes", QString::number(i.Competencia.date().month())),
                   Campo("Competencia_Ano", QString::number(i.Competencia.date().year())), Campo("RPS_Serie", i.SerieRps),
                   Campo("RPS_Numero", QString::number(i.NumeroRps)), Campo("Nota_Serie", i.SerieNFSe),
                   Campo("Nota_Numero", i.NumeroNFSe)})}));
}

void TZUDaNFSeProviderConam::TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response)
{
    LerRespostaXml(Response, [&](const XmlNode& raiz) {
        // Letter case is ignored, and a reply without this element counts as a failure. Messages
        // are read only in that case; on success they are not looked at.
        if (texto(raiz, "Sucesso").toLower() != u"true") {
            ProcessarMensagemErros(raiz, Response, kMessages, kMessage);
            // A failure that names no reason is still one.
            if (Response.Erros.Count() == 0)
                erro(Response, "X999", QStringLiteral("Erro de Conexão: link da NFSe não retornado."));
            return;
        }
        const QList<XmlNode> lista = filho(raiz, "Lista_Notas").childElements(QStringLiteral("Nota"));
        if (lista.isEmpty()) {
            erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        // The request names a single note, so the first entry is the one asked for.
        Response.Link = texto(lista.first(), "LinkImpressao");
    });
}

void TZUDaNFSeProviderConam::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    // The service identifies the note by its number and series together with those of its RPS, and
    // also takes its value, so all of them are required along with the reason. Only the first gap
    // is reported.
    if (c.NumeroNFSe.isEmpty())
        erro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
    else if (c.SerieNFSe.isEmpty())
        erro(Response, "X112", QStringLiteral("Série da NFSe não informada."));
    else if (c.NumeroRps == 0)
        erro(Response, "X102", QStringLiteral("Número do RPS/DPS não informado."));
    else if (c.SerieRps.isEmpty())
        erro(Response, "X103", QStringLiteral("Série do Rps não informada."));
    else if (c.ValorNFSe.isZero())
        erro(Response, "X113", QStringLiteral("Valor da NFSe não informado."));
    else if (c.MotCancelamento.isEmpty())
        erro(Response, "X110", QStringLiteral("Motivo do Cancelamento não informado."));
    if (Response.Erros.Count() > 0 || !LoginInformado(Response))
        return;
    // The value takes a point here, not the batch's comma: 150.5 goes as "150.50". The last two
    // fields are fixed for every cancellation and cannot be chosen by the caller.
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        QStringLiteral("Sdt_cancelanfe"),
        {login(Componente().Configuracoes().Geral().Emitente),
         E::Grupo(QStringLiteral("Nota"),
                  {Campo("SerieNota", c.SerieNFSe), Campo("NumeroNota", c.NumeroNFSe), Campo("SerieRPS", c.SerieRps),
                   Campo("NumeroRps", QString::number(c.NumeroRps)),
                   Campo("ValorNota", TNFSeW_Conam::Valor(c.ValorNFSe, QLatin1Char('.'))),
                   Campo("MotivoCancelamento", c.MotCancelamento), Campo("PodeCancelarGuia", QStringLiteral("S")),
                   Campo("ReaproveitaNumRPS", QStringLiteral("N"))})}));
}

void TZUDaNFSeProviderConam::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    LerRespostaXml(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, kMessages, kMessage);
        // The reply is not asked for a success flag: a cancellation counts as done when there are
        // no errors and this protocol is filled. It replaces whatever Protocolo held before, even
        // with an empty text.
        Response.Protocolo = texto(raiz, "PrtCSerRps");
        // Nothing says the note was cancelled.
        if (Response.Erros.Count() == 0 && Response.Protocolo.isEmpty())
            erro(Response, "X209", QStringLiteral("Retorno do Cancelamento não encontrado."));
    });
}

} // namespace kiv::fiscal::nfse
