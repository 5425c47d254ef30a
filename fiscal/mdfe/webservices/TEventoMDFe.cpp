/*
 * Writes manifest events as XML, reads them and their results back, and imports them from INI
 * text. One table ties each event type to its detail element, schema and file suffix, and both the
 * writer and the reader look there, so they agree on the element. GerarXml turns the first entry
 * of Evento into a document in XmlEnvio and collects alerts beside it. In the other direction
 * TRetEventoMDFe::LerXml parses the text, and LerXMLFromString copies what it found into a new
 * entry of Evento. LerFromIni fills the same entries from numbered sections.
 */
#include "fiscal/mdfe/webservices/TEventoMDFe.h"

#include "fiscal/mdfe/document/LeituraMDFe_p.h"
#include "fiscal/base/CampoXml_p.h"
#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeRetornos.h"
#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/TZUDaValidador.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/mdfe/EZUDaMDFeException.h"
#include "fiscal/base/IniCampos.h"
#include "platform/ini/IniString.h"

#include <QFile>

namespace kiv::fiscal::mdfe {

namespace {

using T = TZUDaTipoCampo;

// One row of the table below; both pointers refer to string literals, which live as long as the
// program.
struct TipoDetalhe {
    TZUDaTipoEvento tipo;
    const char* elemento;
    TSchemaMDFe schema;
    const char* sufixo;
};

// A new event type needs a row here and a case in GerarDetalhe: without the row its detail is
// neither written nor read, and without the case only descEvento would go out. The suffix does not
// identify the type, since the driver and document inclusions share "-inc-eve.xml".
constexpr TipoDetalhe kDetalhes[] = {
    {TZUDaTipoEvento::teCancelamento, "evCancMDFe", TSchemaMDFe::schevCancMDFe, "-can-eve.xml"},
    {TZUDaTipoEvento::teEncerramento, "evEncMDFe", TSchemaMDFe::schevEncMDFe, "-ped-eve.xml"},
    {TZUDaTipoEvento::teInclusaoCondutor, "evIncCondutorMDFe", TSchemaMDFe::schevIncCondutorMDFe, "-inc-eve.xml"},
    {TZUDaTipoEvento::teInclusaoDFe, "evIncDFeMDFe", TSchemaMDFe::schevInclusaoDFeMDFe, "-inc-eve.xml"},
    {TZUDaTipoEvento::tePagamentoOperacao, "evPagtoOperMDFe", TSchemaMDFe::schevPagtoOperMDFe, "-pag-eve.xml"},
    {TZUDaTipoEvento::teConfirmaServMDFe, "evConfirmaServMDFe", TSchemaMDFe::schevConfirmaServMDFe, "-ser-eve.xml"},
    {TZUDaTipoEvento::teAlteracaoPagtoServMDFe, "evAlteracaoPagtoServMDFe", TSchemaMDFe::schevAlteracaoPagtoServMDFe,
     "-alt-eve.xml"},
};

// Returns a pointer into the constant table, which the caller must not free, or null for a type
// that has no row. Every caller has to handle the null.
const TipoDetalhe* detalheDe(TZUDaTipoEvento tipo)
{
    for (const TipoDetalhe& d : kDetalhes)
        if (d.tipo == tipo)
            return &d;
    return nullptr;
}

// Strips the mask from a CNPJ or CPF but keeps letters, in upper case: "12.abc-3" becomes
// "12ABC3". The ranges are plain ASCII, so accented letters are dropped as well.
QString letrasEDigitos(const QString& s)
{
    QString r;
    for (const QChar c : s)
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            r += c.toUpper();
    return r;
}

using namespace lerxml;

TZUDaTipoEvento tipoEvento(const QString& codigo)
{
    bool ok = false;
    return StrToTpEventoMDFe(ok, codigo);
}

// Expects an entry just added by the caller: components and instalments are appended to it without
// clearing what it already holds.
void lerPagamento(const XmlNode& p, TinfPagCollectionItem& item)
{
    bool ok = false;
    item.xNome = texto(p, "xNome");
    item.idEstrangeiro = texto(p, "idEstrangeiro");
    item.CNPJCPF = leitura::cnpjCpf(p);
    item.vContrato = decimal(p, "vContrato");
    item.indPag = StrToIndPagMDFe(ok, texto(p, "indPag"));
    item.vAdiant = decimal(p, "vAdiant");
    // Converted only when the tag has content, so that an absent tag leaves the field at its
    // initial value. GerarInfPag omits the tag unless the answer is yes.
    if (const QString t = texto(p, "indAntecipaAdiant"); !t.isEmpty())
        item.indAntecipaAdiant = CodigoToIndicador(ok, t);
    item.tpAntecip = StrToTpAntecip(ok, texto(p, "tpAntecip"));
    for (const XmlNode& c : filhos(p, "Comp")) {
        TCompCollectionItem& comp = item.Comp.New();
        comp.tpComp = StrToTpComp(ok, texto(c, "tpComp"));
        comp.vComp = decimal(c, "vComp");
        comp.xComp = texto(c, "xComp");
    }
    // Depends on indPag having been read above. Instalments under any other form of payment are
    // ignored, which is the same condition GerarInfPag applies when writing.
    if (item.indPag == TIndPag::ipPrazo)
        for (const XmlNode& z : filhos(p, "infPrazo")) {
            TInfPrazoCollectionItem& prazo = item.infPrazo.New();
            prazo.nParcela = inteiro(z, "nParcela");
            prazo.dVenc = ObterConteudoNo(filho(z, "dVenc"), T::tcDat).toDateTime();
            prazo.vParcela = decimal(z, "vParcela");
        }
    if (const XmlNode b = filho(p, "infBanc"); !b.isNull()) {
        item.infBanc.PIX = texto(b, "PIX");
        item.infBanc.CNPJIPEF = texto(b, "CNPJIPEF");
        item.infBanc.codBanco = texto(b, "codBanco");
        item.infBanc.codAgencia = texto(b, "codAgencia");
    }
}

// Reads the request half of an event in two stages: first the header, then the detail, whose
// element name can be looked up only once tpEvento is known.
void lerPedido(const XmlNode& inf, TInfEvento& e)
{
    bool ok = false;
    e.Id = ObterConteudoAtributo(inf, QStringLiteral("Id"));
    e.setcOrgao(inteiro(inf, "cOrgao"));
    e.tpAmb = CodigoToTipoAmbiente(ok, texto(inf, "tpAmb"));
    e.CNPJCPF = ObterCNPJCPFNo(inf);
    e.chMDFe = texto(inf, "chMDFe");
    e.dhEvento = ObterConteudoNo(filho(inf, "dhEvento"), T::tcDatHor).toDateTime();
    e.tpEvento = tipoEvento(texto(inf, "tpEvento"));
    e.nSeqEvento = inteiro(inf, "nSeqEvento");
    e.versaoEvento = texto(inf, "verEvento");
    const XmlNode det = filho(inf, "detEvento");
    if (det.isNull())
        return;
    // The attribute on detEvento wins over the verEvento element read above. GerarXml writes the
    // event version only in this attribute.
    if (const std::optional<QString> v = det.attribute(QStringLiteral("versaoEvento")))
        e.versaoEvento = *v;
    const TipoDetalhe* tipo = detalheDe(e.tpEvento);
    // A type without a row, or a detEvento that lacks the element of its type, ends the reading
    // here. The header fields stay filled and detEvento keeps what it had.
    const XmlNode g = tipo ? filho(det, tipo->elemento) : XmlNode();
    if (g.isNull())
        return;
    // TDetEvento holds the fields of all event types side by side, so the tags are tried without a
    // switch on the type. Those that belong to another event are simply not found in g.
    TDetEvento& d = e.detEvento;
    d.descEvento = texto(g, "descEvento");
    d.nProt = texto(g, "nProt");
    d.dtEnc = ObterConteudoNo(filho(g, "dtEnc"), T::tcDat).toDateTime();
    d.cUF = inteiro(g, "cUF");
    d.cMun = inteiro(g, "cMun");
    d.xJust = texto(g, "xJust");
    // The driver's data sits one level deeper than the other fields, in the condutor group that
    // GerarDetalhe writes.
    if (const XmlNode c = filho(g, "condutor"); !c.isNull()) {
        d.xNome = texto(c, "xNome");
        d.CPF = texto(c, "CPF");
    }
    // Only "1" counts as yes. An absent tag reads as no, which fits the writer, since it leaves
    // the tag out in that case.
    d.indEncPorTerceiro = texto(g, "indEncPorTerceiro") == QLatin1String("1") ? TIndicador::tiSim : TIndicador::tiNao;
    d.cMunCarrega = inteiro(g, "cMunCarrega");
    d.xMunCarrega = texto(g, "xMunCarrega");
    if (const XmlNode v = filho(g, "infViagens"); !v.isNull()) {
        d.infViagens.qtdViagens = inteiro(v, "qtdViagens");
        d.infViagens.nroViagem = inteiro(v, "nroViagem");
    }
    // Both lists are emptied before filling, so that reading into a record already used does not
    // mix its documents or payments with the new ones.
    d.infDoc.Clear();
    for (const XmlNode& x : filhos(g, "infDoc")) {
        TInfDocCollectionItem& item = d.infDoc.New();
        item.cMunDescarga = inteiro(x, "cMunDescarga");
        item.xMunDescarga = texto(x, "xMunDescarga");
        item.chNFe = texto(x, "chNFe");
    }
    d.infPag.Clear();
    for (const XmlNode& p : filhos(g, "infPag"))
        lerPagamento(p, d.infPag.New());
}

void lerResultado(const XmlNode& inf, TRetInfEvento& r)
{
    leitura::resultadoEvento(inf, r);
    r.chMDFe = texto(inf, "chMDFe");
    r.tpEvento = tipoEvento(texto(inf, "tpEvento"));
}

} // namespace

// ---- the event record

int TInfEvento::cOrgao() const
{
    // A value set explicitly wins; zero means not set, and then the first two digits of the access
    // key serve. A key that begins with 35 gives 35, and an empty text gives 0, because toInt
    // yields 0 when it cannot convert.
    if (m_cOrgao != 0)
        return m_cOrgao;
    return RemoverPrefixoChaveAcesso(chMDFe).left(2).toInt();
}

QString TInfEvento::DescEvento() const { return DescEventoDFe(tpEvento); }

QString TInfEvento::TipoEvento() const
{
    // An unmapped type gives an empty text instead of a code. In GerarXml this makes the Id six
    // characters short, which raises the alert on its length.
    const QString c = TipoEventoToCodigo(tpEvento);
    return tpEvento == TZUDaTipoEvento::teNaoMapeado ? QString() : c;
}

QString TInfEvento::DescricaoTipoEvento(TZUDaTipoEvento tipo)
{
    return DescricaoTipoEventoDFe(tipo, QStringLiteral("CANCELAMENTO DO MDF-e"));
}

QString ElementoDetalheEventoMDFe(TZUDaTipoEvento tipo)
{
    const TipoDetalhe* d = detalheDe(tipo);
    return d ? QString::fromLatin1(d->elemento) : QString();
}

// Gives schErro for a type without a row, so the caller must test for it before using the schema.
TSchemaMDFe SchemaEventoMDFe(TZUDaTipoEvento tipo)
{
    const TipoDetalhe* d = detalheDe(tipo);
    return d ? d->schema : TSchemaMDFe::schErro;
}

// ---- the answers

bool TRetEventoMDFe::LerXml()
{
    // A blank text is turned away before the parser sees it, so this common case needs no
    // exception.
    if (XmlRetorno.trimmed().isEmpty())
        return false;
    try {
        const XmlDocument doc = XmlDocument::parse(XmlRetorno);
        const XmlNode raiz = doc.root();
        if (raiz.isNull())
            return false;
        // Each infEvento becomes an entry of retEvento, and its environment, status and reason are
        // copied up to the reply itself. With several results the last one read stays there.
        const auto resultados = [this](const XmlNode& ret) {
            for (const XmlNode& inf : filhos(ret, "infEvento")) {
                TRetInfEvento& r = retEvento.New();
                lerResultado(inf, r);
                tpAmb = r.tpAmb;
                cStat = r.cStat;
                xMotivo = r.xMotivo;
            }
        };
        // The root decides what is read: procEventoMDFe holds the request with its result,
        // retEventoMDFe only results, eventoMDFe or evento only a request. Any other root fills
        // nothing and still returns true, so true says that the XML was parsed, not that an event
        // was found.
        const QString nome = raiz.localName();
        if (nome == QLatin1String("procEventoMDFe")) {
            versao = ObterConteudoAtributo(raiz, QStringLiteral("versao"));
            XmlNode ev = filho(raiz, "eventoMDFe");
            // The request may also be named evento. Without either element the pair is refused,
            // while a missing retEventoMDFe is accepted and adds no result.
            if (ev.isNull())
                ev = filho(raiz, "evento");
            if (ev.isNull())
                return false;
            lerPedido(filho(ev, "infEvento"), InfEvento);
            LerAssinaturaNo(filho(ev, "Signature"), signature);
            if (const XmlNode ret = filho(raiz, "retEventoMDFe"); !ret.isNull())
                resultados(ret);
        } else if (nome == QLatin1String("retEventoMDFe")) {
            resultados(raiz);
        } else if (nome == QLatin1String("eventoMDFe") || nome == QLatin1String("evento")) {
            lerPedido(filho(raiz, "infEvento"), InfEvento);
        }
        return true;
    } catch (const std::exception&) {
        // Parsing errors become false here. Fields filled before the error keep their values, so
        // the caller should not use the record after false.
        return false;
    }
}

// ---- the request

TEventoMDFe::TEventoMDFe() { Inicializar(); }

std::unique_ptr<TZUDaXmlWriterOptions> TEventoMDFe::CreateOptions()
{
    return std::make_unique<TZUDaXmlWriterOptions>();
}

XmlNode TEventoMDFe::Grupo(const char* tag) { return CreateElement(QString::fromLatin1(tag)); }

// Lets the generators pass plain int limits and string literals; the narrowing to qint16 is done
// in this one place, so the limits must fit in 16 bits.
XmlNode TEventoMDFe::Campo(TZUDaTipoCampo tipo, const char* id, const char* tag, int min, int max, int ocorrencia,
                           const QVariant& valor, const char* descricao)
{
    return AddCampo(tipo, id, tag, qint16(min), qint16(max), qint16(ocorrencia), valor, QUtf8StringView(descricao));
}

namespace {

// Skips null nodes, so callers can pass the result of Campo directly, without testing whether it
// produced an element. Within this function filho is the parameter, not the reading function of
// the same name.
void anexar(XmlNode& pai, const XmlNode& filho)
{
    if (!filho.isNull())
        pai.appendChild(filho);
}

} // namespace

// Elements appear in the XML in the order of these appends, so moving a step changes the document
// that is checked against the schema.
XmlNode TEventoMDFe::GerarInfPag(const TinfPagCollectionItem& p)
{
    XmlNode g = Grupo("infPag");
    anexar(g, Campo(T::tcStr, "HP07", "xNome", 2, 60, 0, p.xNome, "Razão social ou Nome"));
    // A foreign identification takes the place of the CNPJ or CPF; the two are never written
    // together. LerFromIni gives it the same preference.
    if (!p.idEstrangeiro.isEmpty())
        anexar(g, Campo(T::tcStr, "HP07", "idEstrangeiro", 2, 20, 0, p.idEstrangeiro, "Identificação do Estrangeiro"));
    else
        anexar(g, AddNodeCNPJCPF(QStringLiteral("EP11"), QStringLiteral("EP12"), p.CNPJCPF, true, true));
    for (const TCompCollectionItem& c : p.Comp) {
        XmlNode comp = Grupo("Comp");
        anexar(comp, Campo(T::tcStr, "HP07", "tpComp", 2, 2, 1, TpCompToStr(c.tpComp),
                           "Tipo de Componente de Pagamento do Frete"));
        anexar(comp, Campo(T::tcDe2, "HP08", "vComp", 1, 15, 1, QVariant::fromValue(c.vComp),
                           "Valor do Componente de Pagamento do Frete"));
        anexar(comp, Campo(T::tcStr, "HP09", "xComp", 2, 60, 0, c.xComp,
                           "Descrição do Componente de Pagamento do Frete (Outros)"));
        g.appendChild(comp);
    }
    // Going over the limit only raises an alert: with 991 components all 991 have already been
    // written. The other checks against 990 work the same way.
    if (p.Comp.size() > 990)
        AdicionarAlerta(QStringLiteral("#1"), QStringLiteral("Comp"),
                        QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 990"), {});
    anexar(g, Campo(T::tcDe2, "HP08", "vContrato", 1, 15, 1, QVariant::fromValue(p.vContrato), "Valor do Contrato"));
    anexar(g, Campo(T::tcStr, "HP09", "indPag", 1, 1, 1, IndPagMDFeToStr(p.indPag), "Indicador da forma de pagamento"));
    anexar(g, Campo(T::tcDe2, "HP08", "vAdiant", 1, 15, 0, QVariant::fromValue(p.vAdiant), "Valor do Adiantamento"));
    // Written only for yes; the absence of the tag stands for no, and "0" is never sent.
    if (p.indAntecipaAdiant == TIndicador::tiSim)
        anexar(g, Campo(T::tcStr, "HP08", "indAntecipaAdiant", 1, 1, 1, QStringLiteral("1")));
    // Instalments held in the record are left out unless the payment is in instalments, and then
    // their number is not checked either.
    if (p.indPag == TIndPag::ipPrazo) {
        for (const TInfPrazoCollectionItem& z : p.infPrazo) {
            XmlNode prazo = Grupo("infPrazo");
            // The number is padded with zeros to the fixed length of three, so 7 becomes "007".
            anexar(prazo, Campo(T::tcStr, "HP07", "nParcela", 3, 3, 1,
                                QStringLiteral("%1").arg(z.nParcela, 3, 10, QLatin1Char('0')), "Numero da Parcela"));
            anexar(prazo, Campo(T::tcDat, "HP08", "dVenc", 10, 10, 1, z.dVenc, "Data de vencimento"));
            anexar(prazo, Campo(T::tcDe2, "HP09", "vParcela", 1, 15, 1, QVariant::fromValue(z.vParcela),
                                "Valor da Parcela"));
            g.appendChild(prazo);
        }
        if (p.infPrazo.size() > 990)
            AdicionarAlerta(QStringLiteral("#1"), QStringLiteral("infPrazo"),
                            QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 990"), {});
    }
    anexar(g, Campo(T::tcStr, "HP08", "tpAntecip", 1, 1, 0, TpAntecipToStr(p.tpAntecip),
                    "Tipo de Permissão de Antecipação das parcelas"));
    // The three ways of naming the account exclude each other, in the order PIX, CNPJIPEF, bank
    // and branch. Bank and branch are the fallback, so infBanc is added even when nothing was
    // filled in.
    XmlNode banc = Grupo("infBanc");
    if (!p.infBanc.PIX.isEmpty()) {
        anexar(banc, Campo(T::tcStr, "HP19", "PIX", 2, 60, 1, p.infBanc.PIX, "Chave PIX"));
    } else if (!p.infBanc.CNPJIPEF.isEmpty()) {
        anexar(banc, Campo(T::tcStr, "HP19", "CNPJIPEF", 14, 14, 1, p.infBanc.CNPJIPEF,
                           "CNPJ da Instituição de pagamento Eletrônico do Frete"));
    } else {
        anexar(banc, Campo(T::tcStr, "HP19", "codBanco", 3, 5, 1, p.infBanc.codBanco, "Código do Banco"));
        anexar(banc, Campo(T::tcStr, "HP19", "codAgencia", 1, 10, 1, p.infBanc.codAgencia, "Código da Agência"));
    }
    g.appendChild(banc);
    return g;
}

// A type without a row leaves det without children. The description comes from e.DescEvento(),
// which goes by the type, so a descEvento read earlier from a file is not written back.
void TEventoMDFe::GerarDetalhe(XmlNode& det, const TInfEvento& e)
{
    const TipoDetalhe* tipo = detalheDe(e.tpEvento);
    if (!tipo)
        return;
    const TDetEvento& d = e.detEvento;
    XmlNode g = Grupo(tipo->elemento);
    anexar(g, Campo(T::tcStr, "EP02", "descEvento", 4, 60, 1, e.DescEvento(), "Descrição do Evento"));
    // Shared by the events that refer to the manifest's authorisation protocol. It appends to g at
    // the moment of the call, so each case decides the position of nProt.
    const auto protocolo = [&] { anexar(g, Campo(T::tcStr, "EP03", "nProt", 15, 15, 1, d.nProt, "Protocolo")); };
    // Payment groups are appended straight to g, one infPag for each entry, and the count is
    // checked afterwards.
    const auto pagamentos = [&](const TinfPagCollection& lista) {
        for (const TinfPagCollectionItem& p : lista)
            anexar(g, GerarInfPag(p));
        if (lista.size() > 990)
            AdicionarAlerta(QStringLiteral("#1"), QStringLiteral("infPag"),
                            QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 990"), {});
    };
    switch (e.tpEvento) {
    case TZUDaTipoEvento::teCancelamento:
        protocolo();
        anexar(g, Campo(T::tcStr, "EP04", "xJust", 15, 255, 1, d.xJust, "Justificativa"));
        break;
    case TZUDaTipoEvento::teEncerramento:
        protocolo();
        anexar(g, Campo(T::tcDat, "EP04", "dtEnc", 10, 10, 1, d.dtEnc, "Data do Encerramento"));
        anexar(g, Campo(T::tcInt, "EP05", "cUF", 2, 2, 1, d.cUF, "Código da UF"));
        anexar(g, Campo(T::tcInt, "EP06", "cMun", 7, 7, 1, d.cMun, "Código do Município"));
        // As with the other yes or no flags, the tag is written only for yes.
        if (d.indEncPorTerceiro == TIndicador::tiSim)
            anexar(g, Campo(T::tcStr, "EP07", "indEncPorTerceiro", 1, 1, 1, QStringLiteral("1")));
        break;
    // The one case that writes no nProt; the event carries just the driver's name and CPF in their
    // own group.
    case TZUDaTipoEvento::teInclusaoCondutor: {
        XmlNode c = Grupo("condutor");
        anexar(c, Campo(T::tcStr, "EP04", "xNome", 1, 60, 1, d.xNome, "Nome do Condutor"));
        anexar(c, Campo(T::tcStr, "EP05", "CPF", 11, 11, 1, d.CPF, "CPF do Condutor"));
        g.appendChild(c);
        break;
    }
    case TZUDaTipoEvento::teInclusaoDFe:
        protocolo();
        anexar(g, Campo(T::tcInt, "HP04", "cMunCarrega", 7, 7, 1, d.cMunCarrega, "Código do Município de Carregamento"));
        anexar(g, Campo(T::tcStr, "HP05", "xMunCarrega", 2, 60, 1, d.xMunCarrega, "Nome do Município de Carregamento"));
        // Each document repeats its city of unloading, so documents for different cities can
        // travel in one event.
        for (const TInfDocCollectionItem& x : d.infDoc) {
            XmlNode doc = Grupo("infDoc");
            anexar(doc, Campo(T::tcInt, "HP07", "cMunDescarga", 7, 7, 1, x.cMunDescarga,
                              "Código do Município de Descarregamento"));
            anexar(doc, Campo(T::tcStr, "HP08", "xMunDescarga", 2, 60, 1, x.xMunDescarga,
                              "Nome do Município de Descarregamento"));
            anexar(doc, Campo(T::tcStr, "HP09", "chNFe", 44, 44, 1, x.chNFe, "Chave de Acesso da NF-e"));
            g.appendChild(doc);
        }
        if (d.infDoc.size() > 990)
            AdicionarAlerta(QStringLiteral("#1"), QStringLiteral("infDoc"),
                            QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 990"), {});
        break;
    // Order matters here: protocol, then trips, then payments. The change of payment further down
    // uses the same payment list but has no trips.
    case TZUDaTipoEvento::tePagamentoOperacao: {
        protocolo();
        XmlNode v = Grupo("infViagens");
        anexar(v, Campo(T::tcInt, "EP04", "qtdViagens", 5, 5, 1, d.infViagens.qtdViagens, "Quantidade de Viagens"));
        anexar(v, Campo(T::tcInt, "EP04", "nroViagem", 5, 5, 1, d.infViagens.nroViagem, "Número da Viagem"));
        g.appendChild(v);
        pagamentos(d.infPag);
        break;
    }
    case TZUDaTipoEvento::teConfirmaServMDFe: protocolo(); break;
    case TZUDaTipoEvento::teAlteracaoPagtoServMDFe: protocolo(); pagamentos(d.infPag); break;
    default: break;
    }
    det.appendChild(g);
}

bool TEventoMDFe::GerarXml()
{
    // Alerts of an earlier run are dropped, so that afterwards the list speaks only of this
    // document.
    ListaDeAlertas().clear();
    FDocument = std::make_unique<XmlDocument>();
    XmlNode raiz = CreateElement(QStringLiteral("eventoMDFe"), QString::fromLatin1(kNamespaceMDFe));
    raiz.setAttribute(QStringLiteral("versao"), Versao);
    FDocument->setRoot(raiz);
    // Only the first entry is written, one event to a document; further entries are ignored. With
    // an empty list the result is an eventoMDFe with nothing but its version.
    if (!Evento.isEmpty()) {
        TInfEventoCollectionItem& item = Evento.first();
        TInfEvento& e = item.InfEvento;
        const QString chave = RemoverPrefixoChaveAcesso(e.chMDFe);
        // The Id is always rebuilt, replacing whatever the record held: "ID", six digits of type,
        // 44 of key and two of sequence make 2 + 6 + 44 + 2 = 54. Sequence 1 ends it in "01". The
        // signature refers to this value, so the parts must not change after signing.
        e.Id = QStringLiteral("ID") + e.TipoEvento() + chave
               + QStringLiteral("%1").arg(e.nSeqEvento, 2, 10, QLatin1Char('0'));
        // A missing type or a short key shows up as an Id below 54 characters. It is reported as
        // an alert and the generation goes on.
        if (e.Id.size() < 54)
            AdicionarAlerta(QStringLiteral("HP07"), QStringLiteral("ID"), QStringLiteral("ID de Evento inválido"), {});
        XmlNode inf = Grupo("infEvento");
        inf.setAttribute(QStringLiteral("Id"), e.Id);
        anexar(inf, Campo(T::tcInt, "HP08", "cOrgao", 1, 2, 1, e.cOrgao(), "Código do órgão de recepção do Evento"));
        anexar(inf, Campo(T::tcStr, "HP09", "tpAmb", 1, 1, 1, TipoAmbienteToCodigo(e.tpAmb), "Ambiente de Destino"));
        // The author given in the record comes first, without its mask; only when it is empty is
        // it taken from the access key.
        QString autor = letrasEDigitos(e.CNPJCPF);
        if (autor.isEmpty())
            autor = ExtrairCNPJCPFChaveAcesso(chave);
        const int serie = ExtrairSerieChaveAcesso(chave);
        // For series 910 to 969 the 14 characters are cut to the last eleven, so that the author
        // goes out as a CPF: "00012345678901" becomes "12345678901". Series 909 and 970 keep all
        // 14. The cut must come before the choice of tag below, which goes by length.
        if (autor.size() == 14 && serie >= 910 && serie <= 969)
            autor = autor.mid(3, 11);
        if (autor.size() == 14) {
            anexar(inf, Campo(T::tcStr, "HP10", "CNPJ", 14, 14, 1, autor, "CNPJ do Autor"));
            // The validators return a message, and an empty one means valid. A wrong number is
            // still written and only adds an alert.
            if (!ValidarCNPJ(autor).isEmpty())
                AdicionarAlerta(QStringLiteral("HP10"), QStringLiteral("CNPJ"), QStringLiteral("Conteúdo inválido"),
                                QStringLiteral("CNPJ do Autor"));
        } else {
            anexar(inf, Campo(T::tcStr, "HP11", "CPF", 11, 11, 1, autor, "CPF do Autor"));
            if (!ValidarCPF(autor).isEmpty())
                AdicionarAlerta(QStringLiteral("HP11"), QStringLiteral("CPF"), QStringLiteral("Conteúdo inválido"),
                                QStringLiteral("CPF do Autor"));
        }
        anexar(inf, Campo(T::tcStr, "HP12", "chMDFe", 44, 44, 1, chave, "Chave de Acesso do MDF-e vinculado"));
        if (!ValidarChaveAcesso(chave))
            AdicionarAlerta(QStringLiteral("HP12"), QStringLiteral("chMDFe"), QStringLiteral("Chave de MDF-e inválida"),
                            QStringLiteral("Chave de Acesso do MDF-e vinculado"));
        QString dh;
        // An empty date stays an empty text. The time zone is added only for version 3.00 and
        // follows the organ returned by cOrgao(), which may itself come from the key; the longer
        // limit of 50 in the field below goes with it.
        if (!DataVazia(e.dhEvento)) {
            dh = e.dhEvento.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
            if (Versao == QLatin1String("3.00"))
                dh += TimeZoneConf.TimeZoneParaUF(e.cOrgao(), e.dhEvento);
        }
        anexar(inf, Campo(T::tcStr, "HP13", "dhEvento", 1, Versao == QLatin1String("3.00") ? 50 : 25, 1, dh,
                          "Data e Hora do Evento"));
        anexar(inf, Campo(T::tcInt, "HP14", "tpEvento", 6, 6, 1, e.TipoEvento(), "Tipo do Evento"));
        anexar(inf, Campo(T::tcInt, "HP15", "nSeqEvento", 1, 2, 1, e.nSeqEvento, "Seqüencial do evento"));
        XmlNode det = Grupo("detEvento");
        det.setAttribute(QStringLiteral("versaoEvento"), Versao);
        GerarDetalhe(det, e);
        inf.appendChild(det);
        raiz.appendChild(inf);
        // A signature is written only when the record already has one, as after reading a signed
        // file. It stands beside infEvento, under the root, not inside it.
        if (!item.signature.URI.isEmpty())
            raiz.appendChild(GerarSignature(item.signature));
    }
    // The text sent loses its line breaks after the whole tree is serialised. The return is true
    // even when alerts were raised, so the caller has to look at ListaDeAlertas.
    XmlEnvio = RemoverQuebrasLinhaXml(QString::fromUtf8(FDocument->toXml()));
    return true;
}

QString TEventoMDFe::ObterNomeArquivo(TZUDaTipoEvento tipo) const
{
    // The name is the key of the first event followed by the suffix of the type asked for, which
    // need not be that event's own type. A type without a row raises, and an empty list leaves the
    // suffix alone.
    const TipoDetalhe* d = detalheDe(tipo);
    if (!d)
        throw EZUDaMDFeException(QStringLiteral("Obter nome do arquivo de Evento não Implementado!"));
    return (Evento.isEmpty() ? QString() : Evento.first().InfEvento.chMDFe) + QString::fromLatin1(d->sufixo);
}

bool TEventoMDFe::LerXML(const QString& CaminhoArquivo)
{
    QFile f(CaminhoArquivo);
    // A file that cannot be opened raises an exception, while content that cannot be read as an
    // event comes back as false.
    if (!f.open(QIODevice::ReadOnly))
        throw EZUDaException(QStringLiteral("Arquivo não encontrado ou sem permissão de leitura: ") + CaminhoArquivo);
    return LerXMLFromString(DecodificarXml(LerBytesXml(f)));
}

bool TEventoMDFe::LerXMLFromString(const QString& AXML)
{
    // The reply reader does the parsing for requests too, and its parts are then copied over. The
    // entry is added even when reading fails, with the raw text in XML. Since it goes to the end
    // of Evento, GerarXml will use it only if the list was empty before.
    TRetEventoMDFe leitor;
    leitor.XmlRetorno = AXML;
    const bool ok = leitor.LerXml();
    TInfEventoCollectionItem& item = Evento.New();
    item.XML = AXML;
    item.InfEvento = leitor.InfEvento;
    item.signature = leitor.signature;
    // Only the first result is kept, as an entry has room for one.
    if (!leitor.retEvento.isEmpty())
        item.RetInfEvento = leitor.retEvento.first();
    return ok;
}

bool TEventoMDFe::LerFromIni(const QString& AIniString)
{
    // The list is emptied before the text is parsed, so an INI error, raised again as
    // EZUDaException, leaves no events behind.
    Evento.Clear();
    platform::IniFile ini;
    try {
        ini = platform::iniDe(AIniString);
    } catch (const platform::IniError& e) {
        throw EZUDaException(e.message());
    }
    const ini::IniEntrada in(ini);
    const auto s = [&](const QString& sec, const char* chave, const QString& padrao = {}) {
        return in.texto(sec, {QString::fromLatin1(chave)}, padrao);
    };
    // The default serves twice: for a key that is absent and for a value that is not a number.
    const auto n = [&](const QString& sec, const char* chave, int padrao = 0) {
        return ini::inteiroDeIni(s(sec, chave, QString::number(padrao)), padrao);
    };
    // A date that is absent or cannot be read ends as a null QDateTime, which later fields treat
    // as not given.
    const auto dh = [&](const QString& sec, const char* chave) {
        const QDateTime d = ini::dataHoraDeIni(s(sec, chave, QStringLiteral("0")));
        return d.isValid() ? DataHora(d.date(), d.time()) : QDateTime();
    };
    // Builds the numbered section names: "EVENTO" and 1 give "EVENTO001".
    const auto sec3 = [](const char* prefixo, int i) -> QString {
        return QString::fromLatin1(prefixo) + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
    };
    idLote = n(QStringLiteral("EVENTO"), "idLote");
    // Sections must be numbered without gaps: if EVENTO002 has no chMDFe, EVENTO003 is never
    // looked at. The batch number above comes from the section EVENTO without a number.
    for (int i = 1; i <= 999; ++i) {
        const QString sec = sec3("EVENTO", i);
        const QString chave = s(sec, "chMDFe");
        if (chave.isEmpty())
            break;
        // The references e and d point into the entry just added, and nothing else is added to
        // Evento while they are in use. The environment is not read from the INI, so tpAmb keeps
        // its initial value.
        TInfEvento& e = Evento.New().InfEvento;
        bool ok = false;
        e.chMDFe = chave;
        e.setcOrgao(n(sec, "cOrgao"));
        e.CNPJCPF = s(sec, "CNPJCPF");
        e.dhEvento = dh(sec, "dhEvento");
        e.tpEvento = StrToTpEventoMDFe(ok, s(sec, "tpEvento"));
        e.nSeqEvento = n(sec, "nSeqEvento", 1);
        TDetEvento& d = e.detEvento;
        d.xJust = s(sec, "xJust");
        d.nProt = s(sec, "nProt");
        d.dtEnc = dh(sec, "dtEnc");
        d.cUF = n(sec, "cUF");
        d.cMun = n(sec, "cMun");
        d.xNome = s(sec, "xNome");
        d.CPF = s(sec, "CPF");
        d.indEncPorTerceiro = s(sec, "indEncPorTerceiro", QStringLiteral("0")) == QLatin1String("1")
                                  ? TIndicador::tiSim
                                  : TIndicador::tiNao;
        d.cMunCarrega = n(sec, "cMunCarrega");
        d.xMunCarrega = s(sec, "xMunCarrega");
        // The document, trip and payment sections carry no event number: every event reads the same ones.
        for (int k = 1; k <= 9999; ++k) {
            // Documents use four digits, as in infDoc0001, unlike the three of the other sections,
            // and the first one without chNFe ends the list.
            const QString sd = QStringLiteral("infDoc") + QStringLiteral("%1").arg(k, 4, 10, QLatin1Char('0'));
            const QString ch = s(sd, "chNFe");
            if (ch.isEmpty())
                break;
            TInfDocCollectionItem& x = d.infDoc.New();
            x.chNFe = ch;
            x.cMunDescarga = n(sd, "cMunDescarga");
            x.xMunDescarga = s(sd, "xMunDescarga");
        }
        if (in.existe(QStringLiteral("infViagens"))) {
            d.infViagens.qtdViagens = n(QStringLiteral("infViagens"), "qtdViagens");
            d.infViagens.nroViagem = n(QStringLiteral("infViagens"), "nroViagem");
        }
        // Without infPag001 the pass for this event ends here. A field added to the import must be
        // read above this line, or events without payments would miss it.
        if (!in.existe(sec3("infPag", 1)))
            continue;
        for (int p = 1; p <= 999; ++p) {
            const QString sp = sec3("infPag", p);
            // A payment needs at least one of these two keys to be recognised; the first section
            // with neither ends the list.
            if (!in.tem(sp, QStringLiteral("idEstrangeiro")) && !in.tem(sp, QStringLiteral("CNPJCPF")))
                break;
            TinfPagCollectionItem& pag = d.infPag.New();
            pag.xNome = s(sp, "xNome");
            pag.idEstrangeiro = s(sp, "idEstrangeiro");
            // The CNPJ or CPF is read only when there is no foreign identification, the same
            // preference GerarInfPag has.
            if (pag.idEstrangeiro.isEmpty())
                pag.CNPJCPF = s(sp, "CNPJCPF");
            pag.vContrato = ini::decimalDeIni(s(sp, "vContrato"));
            pag.indPag = StrToIndPagMDFe(ok, s(sp, "indPag", QStringLiteral("0")));
            pag.vAdiant = ini::decimalDeIni(s(sp, "vAdiant"));
            pag.indAntecipaAdiant = CodigoToIndicador(ok, s(sp, "indAntecipaAdiant", QStringLiteral("0")));
            pag.tpAntecip = StrToTpAntecip(ok, s(sp, "tpAntecip"));
            const QString np = QStringLiteral("%1").arg(p, 3, 10, QLatin1Char('0'));
            for (int c = 1; c <= 999; ++c) {
                // The name joins the payment number and the component's own: Comp002003 is the
                // third component of the second payment. A section without vComp ends the list.
                const QString sc = QStringLiteral("Comp") + np + QStringLiteral("%1").arg(c, 3, 10, QLatin1Char('0'));
                if (!in.tem(sc, QStringLiteral("vComp")))
                    break;
                TCompCollectionItem& comp = pag.Comp.New();
                comp.tpComp = StrToTpComp(ok, s(sc, "tpComp", QStringLiteral("01")));
                comp.vComp = ini::decimalDeIni(s(sc, "vComp"));
                comp.xComp = s(sc, "xComp");
            }
            // Needs indPag, read above, where a missing key counts as "0". The names follow the
            // pattern of the components, so infPrazo001002 is the second instalment of the first
            // payment.
            if (pag.indPag == TIndPag::ipPrazo)
                for (int z = 1; z <= 999; ++z) {
                    const QString sz =
                        QStringLiteral("infPrazo") + np + QStringLiteral("%1").arg(z, 3, 10, QLatin1Char('0'));
                    if (!in.tem(sz, QStringLiteral("vParcela")))
                        break;
                    TInfPrazoCollectionItem& prazo = pag.infPrazo.New();
                    prazo.nParcela = n(sz, "nParcela", 1);
                    prazo.dVenc = dh(sz, "dVenc");
                    prazo.vParcela = ini::decimalDeIni(s(sz, "vParcela"));
                }
            const QString sb = QStringLiteral("infBanc") + np;
            if (in.existe(sb)) {
                pag.infBanc.PIX = s(sb, "PIX");
                // Each way of naming the account is read only when the ones before it are empty.
                // This keeps the order PIX, CNPJIPEF, bank and branch that GerarInfPag writes.
                if (pag.infBanc.PIX.isEmpty())
                    pag.infBanc.CNPJIPEF = s(sb, "CNPJIPEF");
                if (pag.infBanc.PIX.isEmpty() && pag.infBanc.CNPJIPEF.isEmpty()) {
                    pag.infBanc.codBanco = s(sb, "codBanco");
                    pag.infBanc.codAgencia = s(sb, "codAgencia");
                }
            }
        }
    }
    // A text without any event section also ends in true, so the caller should check whether
    // Evento is empty.
    return true;
}

} // namespace kiv::fiscal::mdfe
