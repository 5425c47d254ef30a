/*
 * Writes batches of NF-e events as XML, reads events and the authority's replies back, and picks
 * the route and schema for an event type. Writing runs from GerarXml through GerarInfEvento to the
 * detail builders, with tpEvento choosing the fields and problems collected as alerts instead of
 * stopping the work. Reading runs through TRetEventoNFe::LerXml, whose record LerXMLFromString
 * copies into a new Evento entry. Both directions, the routing, the schemas and the file names
 * branch on the same TZUDaTipoEvento, so a new type has to be considered in several switches.
 */
#include "fiscal/nfe/webservices/TEventoNFe.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeRetornos.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/ValidacoesFiscais.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/nfe/document/TNFeXmlWriter.h"
#include "platform/text/Numbers.h"
#include "platform/xml/XmlDocument.h"
#include "platform/text/Digits.h"

#include <QFile>

namespace kiv::fiscal::nfe {

namespace {

using E = TZUDaTipoEvento;
using T = TZUDaTipoCampo;

// The legal wording of a correction letter. setxCondUso stores it when given an empty text, so a
// letter read without xCondUso ends up with it too.
const QString kCondUso = QStringLiteral(
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de 1970 e "
    "pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o erro nao "
    "esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de calculo, aliquota, "
    "diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de dados cadastrais que "
    "implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.");

// Sent when an interested-party event grants permission. gerarDetalhe takes it from here and not
// from the record's xCondUso.
const QString kCondUsoAtor = QStringLiteral(
    "O emitente ou destinatário da NF-e, declara que permite o transportador declarado no campo CNPJ/CPF deste "
    "evento a autorizar os transportadores subcontratados ou redespachados a terem acesso ao download da NF-e");

// Left open at the end because alertaOcorrencias appends the limit, as in "Máximo 20".
const QString kMsgOcorrencias = QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo ");

int ordem(E t) { return static_cast<int>(t); }

// Tests a range of enum positions with both ends included, so it depends on the declaration order
// of TZUDaTipoEvento: a type inserted between the two ends joins the group, and moving an end
// changes it. Membership decides the detail builder, the treatment of accents and the route.
// teCancGenerico shares the builder and the route, but callers test for it separately.
bool ehReforma(E t)
{
    return ordem(t) >= ordem(E::tePagIntegLibCredPresAdq) && ordem(t) <= ordem(E::teAtualizacaoDataPrevisaoEntrega);
}

// The four answers a recipient can give. Their author isn't the issuer of the document, so
// GerarInfEvento keeps the issuer's series rule away from them.
bool ehManifestacao(E t)
{
    return t == E::teManifDestConfirmacao || t == E::teManifDestCiencia || t == E::teManifDestDesconhecimento
           || t == E::teManifDestOperNaoRealizada;
}

// Keeps letters as well as digits, since a CNPJ may contain both, and drops punctuation, spaces
// and accented letters: "12.ab3/x" becomes "12AB3X". Callers then tell a CNPJ from a CPF by the
// length that is left, 14 or not.
QString letrasEDigitosMaiusculos(const QString& s)
{
    QString out;
    for (const QChar c : s)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            out += c.toUpper();
    return out;
}

// Finds the code by trying the numbers from 11 to 53 against CodigoUFToSigla, with the argument
// upper-cased first. An empty or unknown abbreviation gives 0, which dataHoraComFuso treats like
// code 53. The test for an empty argument keeps it from matching a number that has no
// abbreviation.
int codigoDaSigla(const QString& sigla)
{
    for (int c = 11; c <= 53; ++c)
        if (!sigla.isEmpty() && CodigoUFToSigla(c) == sigla.toUpper())
            return c;
    return 0;
}

// ---- reading

QString texto(const XmlNode& pai, const char* nome)
{
    // A null parent gives an empty string, so callers may pass an optional group without testing
    // it. Because of the trimming, an element with only blanks counts as empty too.
    return pai.isNull() ? QString() : pai.childByLocalName(QByteArrayView(nome)).text().trimmed();
}

// Only the digits count, so "-12" reads 12 (the published readers do the same).
std::int64_t inteiro64(const XmlNode& pai, const char* nome)
{
    // Eighteen digits fit in a signed 64-bit integer, whose largest value has nineteen. Longer
    // input is cut to its first 18 digits, where toLongLong would otherwise give 0 on overflow; no
    // digits at all also give 0.
    QString d = platform::digitsOf(texto(pai, nome));
    return d.left(18).toLongLong();
}

using leitura::inteiro;

// An absent parent or element gives an invalid QDateTime, which dataHoraComFuso turns into an
// empty text when the event is written.
QDateTime dataHora(const XmlNode& pai, const char* nome)
{
    if (pai.isNull())
        return {};
    const XmlNode n = pai.childByLocalName(QByteArrayView(nome));
    return n.isNull() ? QDateTime() : ObterConteudoNo(n, T::tcDatHor).toDateTime();
}

QDate data(const XmlNode& pai, const char* nome) { return dataHora(pai, nome).date(); }

// The separator is a point whatever the locale. An absent or unreadable number gives a default
// Decimal and no error, so the caller can't tell the two apart. Other values are rounded to casas
// places: 1.23456 with casas 4 becomes 1.2346.
Decimal decimal(const XmlNode& pai, const char* nome, int casas)
{
    const QString t = texto(pai, nome);
    const std::optional<Decimal> d = Decimal::tryParse(t, QLatin1Char('.'));
    return d ? d->round(casas) : Decimal();
}

double real(const XmlNode& pai, const char* nome, int casas) { return decimal(pai, nome, casas).toDouble(); }

// CNPJ wins when both elements are filled; CPF is read only if CNPJ is absent or blank. The result
// doesn't say which of the two it was, so the writer decides again by length.
QString cnpjCpf(const XmlNode& pai)
{
    if (pai.isNull())
        return {};
    const QString cnpj = pai.child(QStringLiteral("CNPJ")).text().trimmed();
    return cnpj.isEmpty() ? pai.child(QStringLiteral("CPF")).text().trimmed() : cnpj;
}

QList<XmlNode> filhos(const XmlNode& pai, const char* nome) { return pai.childElements(QString::fromLatin1(nome)); }

// The ok flag is dropped here, so an unknown code goes unreported and the value is whatever the
// conversion returns for it.
TZUDaTipoAmbiente ambiente(const QString& t)
{
    bool ok = false;
    return CodigoToTipoAmbiente(ok, t);
}

// As in ambiente, an unknown code isn't reported. The result matters more here, because lerDetalhe
// chooses the groups to read from it.
E tipoEvento(const QString& t)
{
    bool ok = false;
    return StrToTpEvento(ok, t);
}

// Reads the item groups that several event types share: the two values first, then the optional
// stock group through the lerEstoque callback, which knows the fields of that item type. nItem is
// counted from the position, starting at 1, and the attribute of that name isn't consulted. The
// list gets one entry per element in document order, and the teDestItemConsPessoal case depends on
// that.
template <typename Item, typename LerEstoque>
QList<Item> lerItens(const XmlNode& d, const char* nome, LerEstoque lerEstoque)
{
    QList<Item> r;
    int n = 0;
    for (const XmlNode& g : filhos(d, nome)) {
        Item it;
        it.nItem = ++n;
        it.vIBS = decimal(g, "vIBS", 2);
        it.vCBS = decimal(g, "vCBS", 2);
        const XmlNode est = g.childByLocalName(QByteArrayView("gControleEstoque"));
        // Without the group the item still joins the list, with a default gControleEstoque.
        if (!est.isNull())
            lerEstoque(est, it.gControleEstoque);
        r << it;
    }
    return r;
}

// The IBS and CBS credits have the same fields, so both are read here. An absent group leaves c as
// it was.
void lerCredito(const XmlNode& g, TgIBSgCBS& c)
{
    if (g.isNull())
        return;
    // Clamped before the cast so that the enum receives a number from 0 to 13; a code of 40 is
    // read as 13.
    c.cCredPres = static_cast<TcCredPres>(qBound(0, inteiro(g, "cCredPres"), 13));
    c.pCredPres = decimal(g, "pCredPres", 2);
    c.vCredPres = decimal(g, "vCredPres", 2);
}

// Fills detEvento in two passes: first the tags that are read alike for any type, then the groups
// that depend on the type. e.tpEvento must therefore be set before the call. The second pass can't
// be merged into the first, because a tag may repeat with other contents: gConsumo fills
// gConsumoZFM under teImporALCZFM and gConsumo under teDestItemConsPessoal.
void lerDetalhe(const XmlNode& d, TInfEvento& e)
{
    TDetEvento& det = e.detEvento;
    det.descEvento = texto(d, "descEvento");
    det.xCorrecao = texto(d, "xCorrecao");
    // Goes through the setter, so an event without xCondUso, whatever its type, holds the
    // correction-letter text afterwards.
    det.setxCondUso(texto(d, "xCondUso"));
    det.nProt = texto(d, "nProt");
    det.xJust = texto(d, "xJust");
    det.cOrgaoAutor = inteiro(d, "cOrgaoAutor");
    bool ok = false;
    // An empty code skips the conversion and leaves the field's default in place. tpNF,
    // tpAutorizacao, tPag and tBand are handled the same way; tpMotivo is converted even when
    // empty.
    if (const QString t = texto(d, "tpAutor"); !t.isEmpty())
        det.tpAutor = StrToTipoAutor(ok, t);
    det.verAplic = texto(d, "verAplic");
    det.dhEmi = dataHora(d, "dhEmi");
    if (const QString t = texto(d, "tpNF"); !t.isEmpty())
        det.tpNF = CodigoToTipoNFe(ok, t);
    det.IE = texto(d, "IE");
    det.dhEntrega = dataHora(d, "dhEntrega");
    det.nDoc = texto(d, "nDoc");
    det.xNome = texto(d, "xNome");
    det.latGPS = real(d, "latGPS", 6);
    det.longGPS = real(d, "longGPS", 6);
    det.hashComprovante = texto(d, "hashComprovante");
    det.dhHashComprovante = dataHora(d, "dhHashComprovante");
    det.nProtEvento = texto(d, "nProtEvento");
    det.idPedidoCancelado = texto(d, "idPedidoCancelado");
    if (const QString t = texto(d, "tpAutorizacao"); !t.isEmpty())
        det.tpAutorizacao = StrToAutorizacao(ok, t);
    det.dhTentativaEntrega = dataHora(d, "dhTentativaEntrega");
    det.nTentativa = inteiro(d, "nTentativa");
    det.tpMotivo = StrToTipoMotivo(ok, texto(d, "tpMotivo"));
    det.xJustMotivo = texto(d, "xJustMotivo");
    det.hashTentativaEntrega = texto(d, "hashTentativaEntrega");
    det.dhHashTentativaEntrega = dataHora(d, "dhHashTentativaEntrega");
    // The totals are looked for inside dest, where gerarEPEC puts them for a model 55 key,
    // although the record keeps them on detEvento itself.
    if (const XmlNode dest = d.childByLocalName(QByteArrayView("dest")); !dest.isNull()) {
        det.dest.UF = texto(dest, "UF");
        det.dest.CNPJCPF = cnpjCpf(dest);
        det.dest.idEstrangeiro = texto(dest, "idEstrangeiro");
        det.dest.IE = texto(dest, "IE");
        det.vNF = decimal(dest, "vNF", 2);
        det.vICMS = decimal(dest, "vICMS", 2);
        det.vST = decimal(dest, "vST", 2);
    }
    // A single autXML is read, which is also the most that gerarDetalhe writes without an alert.
    if (const XmlNode aut = d.childByLocalName(QByteArrayView("autXML")); !aut.isNull())
        det.autXML << TautXMLCollectionItem{cnpjCpf(aut)};
    for (const XmlNode& it : filhos(d, "itemPedido")) {
        TitemPedidoCollectionItem p;
        // toInt gives 0 for a number that can't be read, so such an item stays in the list as item
        // 0.
        p.numItem = ObterConteudoAtributo(it, QStringLiteral("numItem")).toInt();
        p.qtdeItem = decimal(it, "qtdeItem", 4);
        det.itemPedido << p;
    }
    for (const XmlNode& g : filhos(d, "detPag")) {
        TdetPagCollectionItem p;
        // The exception leaves det partly filled and travels up to TRetEventoNFe::LerXml, which
        // turns it into false. An absent indPag reaches the conversion as an empty text, unlike
        // the guarded codes below.
        p.indPag = StrToIndicadorPagamento(texto(g, "indPag"));  // an unknown code raises, as the Part asks
        if (const QString t = texto(g, "tPag"); !t.isEmpty())
            p.tPag = StrToFormaPagamento(ok, t);
        p.xPag = texto(g, "xPag");
        p.vPag = decimal(g, "vPag", 2);
        p.dPag = data(g, "dPag");
        p.CNPJPag = texto(g, "CNPJPag");
        p.UFPag = texto(g, "UFPag");
        p.CNPJIF = texto(g, "CNPJIF");
        if (const QString t = texto(g, "tBand"); !t.isEmpty())
            p.tBand = StrToBandeiraCartao(ok, t);
        p.cAut = texto(g, "cAut");
        p.CNPJReceb = texto(g, "CNPJReceb");
        p.UFReceb = texto(g, "UFReceb");
        det.detPag << p;
    }

    // From here on only the groups of the event's own type are read. A type without a case keeps
    // what the first pass found.
    switch (e.tpEvento) {
    case E::teCancSubst: det.chNFeRef = texto(d, "chNFeRef"); break;
    case E::teCancGenerico:
        det.tpEventoAut = texto(d, "tpEventoAut");
        det.nProtEvento = texto(d, "nProtEvento");
        break;
    case E::teImporALCZFM:
        det.gConsumoZFM = lerItens<TgConsumoZFMCollectionItem>(d, "gConsumo", [](const XmlNode& n, auto& c) {
            c.qtde = decimal(n, "qtde", 4);
            c.unidade = texto(n, "unidade");
        });
        break;
    case E::tePerecPerdaRouboFurtoTranspContratFornec:
        det.gPerecimentoForn =
            lerItens<TgPerecimentoFornCollectionItem>(d, "gPerecimento", [](const XmlNode& n, auto& c) {
                c.qPerecimento = decimal(n, "qPerecimento", 4);
                c.uPerecimento = texto(n, "uPerecimento");
                // This pair belongs to the stock group. The item has another vIBS and vCBS one
                // level up, which lerItens reads, and the two pairs must not be mixed.
                c.vIBS = decimal(n, "vIBS", 2);
                c.vCBS = decimal(n, "vCBS", 2);
            });
        break;
    case E::teFornecNaoRealizPagAntec:
        det.gItemNaoFornecido =
            lerItens<TgItemNaoFornecidoCollectionItem>(d, "gItemNaoFornecido", [](const XmlNode& n, auto& c) {
                c.qNaoFornecida = decimal(n, "qNaoFornecida", 4);
                c.uNaoFornecida = texto(n, "uNaoFornecida");
            });
        break;
    // gCredPres carries a base and two credit groups instead of vIBS, vCBS and stock, so lerItens
    // doesn't fit. nItem is again the position.
    case E::teSolicApropCredPres: {
        int n = 0;
        for (const XmlNode& g : filhos(d, "gCredPres")) {
            TgCredPresCollectionItem it;
            it.nItem = ++n;
            it.vBC = decimal(g, "vBC", 2);
            lerCredito(g.childByLocalName(QByteArrayView("gIBS")), it.gIBS);
            lerCredito(g.childByLocalName(QByteArrayView("gCBS")), it.gCBS);
            det.gCredPres << it;
        }
        break;
    }
    case E::teDestItemConsPessoal: {
        det.gConsumo = lerItens<TgConsumoCollectionItem>(d, "gConsumo", [](const XmlNode& n, auto& c) {
            c.qConsumo = decimal(n, "qConsumo", 4);
            c.uConsumo = texto(n, "uConsumo");
        });
        // DFeReferenciado sits beside the stock group, out of the callback's reach, so the same
        // elements are walked a second time. Index i matches because lerItens added exactly one
        // item for each element of this list.
        const QList<XmlNode> gs = filhos(d, "gConsumo");
        for (int i = 0; i < gs.size(); ++i)
            if (const XmlNode ref = gs[i].childByLocalName(QByteArrayView("DFeReferenciado")); !ref.isNull()) {
                det.gConsumo[i].DFeReferenciado.nItem = inteiro(ref, "nItem");
                det.gConsumo[i].DFeReferenciado.chaveAcesso = texto(ref, "chaveAcesso");
            }
        break;
    }
    case E::tePerecPerdaRouboFurtoTranspContratAqu:
        det.gPerecimento = lerItens<TgPerecimentoCollectionItem>(d, "gPerecimento", [](const XmlNode& n, auto& c) {
            c.qPerecimento = decimal(n, "qPerecimento", 4);
            c.uPerecimento = texto(n, "uPerecimento");
        });
        break;
    case E::teAceiteDebitoApuracaoNotaCredito:
    case E::teManifPedTransfCredIBSSucessao:
    case E::teManifPedTransfCredCBSSucessao:
        // Like indPag, a code that can't be converted raises, and LerXml then returns false.
        det.indAceitacao = StrToIndAceitacao(texto(d, "indAceitacao"));
        break;
    case E::teImobilizacaoItem:
        det.gImobilizacao = lerItens<TgImobilizacaoCollectionItem>(d, "gImobilizacao", [](const XmlNode& n, auto& c) {
            c.qImobilizado = decimal(n, "qImobilizado", 4);
            c.uImobilizado = texto(n, "uImobilizado");
        });
        break;
    case E::teSolicApropCredCombustivel:
        det.gConsumoComb = lerItens<TgConsumoCombCollectionItem>(d, "gConsumoComb", [](const XmlNode& n, auto& c) {
            c.qComb = decimal(n, "qComb", 4);
            c.uComb = texto(n, "uComb");
        });
        break;
    case E::teSolicApropCredBensServicos: {
        int n = 0;
        for (const XmlNode& g : filhos(d, "gCredito"))
            det.gCredito << TgCreditoCollectionItem{++n, decimal(g, "vCredIBS", 2), decimal(g, "vCredCBS", 2)};
        break;
    }
    case E::teAtualizacaoDataPrevisaoEntrega: det.dPrevEntrega = data(d, "dPrevEntrega"); break;
    default: break;
    }
}

// Reads the request side of an event. tpEvento has to be filled before lerDetalhe runs, since the
// detail is chosen by it. When detEvento is missing, e.detEvento keeps its defaults.
void lerEvento(const XmlNode& inf, TInfEvento& e)
{
    e.id = ObterConteudoAtributo(inf, QStringLiteral("Id"));
    // A stored 0 means that no organ was given; cOrgao() then falls back to the start of chNFe,
    // which is read a few lines later.
    e.setcOrgao(inteiro(inf, "cOrgao"));
    e.tpAmb = ambiente(texto(inf, "tpAmb"));
    e.CNPJ = cnpjCpf(inf);
    e.chNFe = texto(inf, "chNFe");
    e.dhEvento = dataHora(inf, "dhEvento");
    e.tpEvento = tipoEvento(texto(inf, "tpEvento"));
    e.nSeqEvento = inteiro(inf, "nSeqEvento");
    e.versaoEvento = texto(inf, "verEvento");
    if (const XmlNode d = inf.childByLocalName(QByteArrayView("detEvento")); !d.isNull())
        lerDetalhe(d, e);
}

// Builds one result of the authority: leitura::resultadoEvento fills the part shared with other
// readers, and the fields added below complete it. lerLote calls it once for each retEvento that
// has an infEvento.
TRetInfEvento lerResultado(const XmlNode& r)
{
    TRetInfEvento e;
    leitura::resultadoEvento(r, e);
    e.chNFe = texto(r, "chNFe");
    e.tpEvento = tipoEvento(texto(r, "tpEvento"));
    // CNPJDest holds either document: the CPF takes its place when the CNPJ is absent or blank.
    e.CNPJDest = texto(r, "CNPJDest");
    if (e.CNPJDest.isEmpty())
        e.CNPJDest = texto(r, "CPFDest");
    e.emailDest = texto(r, "emailDest");
    e.cOrgaoAutor = inteiro(r, "cOrgaoAutor");
    // The element can repeat, and each key is kept in document order. LerXMLFromString later drops
    // this list from its copy.
    for (const XmlNode& p : filhos(r, "chNFePend"))
        e.chNFePend << TRetchNFePendCollectionItem{p.text().trimmed()};
    return e;
}

} // namespace

// ---- the record

void TDetEvento::setxCondUso(const QString& value) { m_xCondUso = value.isEmpty() ? kCondUso : value; }

// An organ that was set wins, with 0 standing for unset. Otherwise the state code is cut from the
// front of the access key: a key that begins with 35 gives 35. The result also fixes the time zone
// of dhEvento, so a wrong organ changes the offset that is written.
int TInfEvento::cOrgao() const
{
    if (m_cOrgao != 0)
        return m_cOrgao;
    return platform::intOrZero(chNFe.left(2));
}

QString TInfEvento::TipoEvento() const { return TipoEventoToCodigo(tpEvento); }

QString TInfEvento::DescEvento() const { return DescEventoDFe(tpEvento); }

// The shared describer needs this document's own wording for a cancellation, so it is passed in.
QString TInfEvento::DescricaoTipoEvento(TZUDaTipoEvento tipo)
{
    return DescricaoTipoEventoDFe(tipo, QStringLiteral("CANCELAMENTO DE NF-e"));
}

// ---- the request

TInfEventoCollectionItem& TEventoNFe::New()
{
    // The reference points into Evento. A further New() may move the list's storage and leave it
    // dangling, so fill one item before adding the next.
    Evento.append(TInfEventoCollectionItem());
    return Evento.last();
}

std::unique_ptr<TZUDaXmlWriterOptions> TEventoNFe::CreateOptions() { return std::make_unique<TZUDaXmlWriterOptions>(); }

// Builds a field with AddCampo and appends it to pai, unless AddCampo returns a null node; the
// field is then missing from the XML. Tags come out in the order of the calls, so moving an
// adicionar line in a builder moves the element in the document. The casts to qint16 hold limits
// up to 32767, and the largest used here is 5000.
XmlNode TEventoNFe::adicionar(XmlNode& pai, Tipo tipo, const char* id, const char* tag, int min, int max, int ocorrencia,
                        const QVariant& valor, const char* descricaoCampo)
{
    XmlNode n = AddCampo(tipo, QUtf8StringView(id), QUtf8StringView(tag), qint16(min), qint16(max), qint16(ocorrencia),
                         valor, QUtf8StringView(descricaoCampo));
    if (!n.isNull())
        pai.appendChild(n);
    return n;
}

// Only records an alert. Callers write the complete list regardless, so whoever sends the XML has
// to look at the alerts.
void TEventoNFe::alertaOcorrencias(const char* tag, int maximo)
{
    AdicionarAlerta(QStringLiteral("#1"), QString::fromLatin1(tag), kMsgOcorrencias + QString::number(maximo), {});
}

// Appends the zone's offset to the clock reading as it stands; the time itself isn't converted. An
// invalid date gives an empty string. The date and time take 19 characters, which leaves six for
// an offset such as -03:00 in the fields whose length is fixed at 25.
QString TEventoNFe::dataHoraComFuso(const QDateTime& dt, int codigoUF) const
{
    if (!dt.isValid())
        return {};
    // The national bodies and an unknown UF take the federal capital's zone.
    const int uf = (codigoUF == 0 || codigoUF == 90 || codigoUF == 91) ? 53 : codigoUF;
    return dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + TimeZoneConf.TimeZoneParaUF(uf, dt);
}

// For records that hold the state as an abbreviation. An empty or unknown uf becomes 0 and so
// takes the zone of code 53.
QString TEventoNFe::dataHoraDaUF(const QDateTime& dt, const QString& uf) const
{
    return dataHoraComFuso(dt, codigoDaSigla(uf));
}

// Builds the whole batch anew and leaves the text in XmlEnvio. The result is true whenever no
// exception is thrown; problems with the contents are found in FListaDeAlertas, which is emptied
// at the start. The events themselves change as well: InfEvento.id is computed again for each one,
// so an id set by the caller is lost.
bool TEventoNFe::GerarXml()
{
    FListaDeAlertas.clear();
    Inicializar();
    *FDocument = XmlDocument();
    const QString ns = QString::fromLatin1(kNamespaceNFe);
    XmlNode raiz = CreateElement(QStringLiteral("envEvento"), ns);
    raiz.setAttribute(QStringLiteral("versao"), Versao);
    FDocument->setRoot(raiz);
    adicionar(raiz, T::tcInt64, "#1", "idLote", 1, 15, 1, QVariant::fromValue<qlonglong>(idLote), "Numero do Lote");
    for (TInfEventoCollectionItem& item : Evento) {
        TInfEvento& e = item.InfEvento;
        // Two characters of "ID", six of the event code, 44 of the key and two of the sequence
        // make 54; sequence 1 is padded to 01. A shorter result, for instance from an incomplete
        // key, brings the HP07 alert below, and the event is still written.
        e.id = QStringLiteral("ID") + e.TipoEvento() + RemoverPrefixoChaveAcesso(e.chNFe)
               + QStringLiteral("%1").arg(e.nSeqEvento, 2, 10, QLatin1Char('0'));
        if (e.id.size() < 54)
            AdicionarAlerta(QStringLiteral("HP07"), QStringLiteral("ID"), QStringLiteral("ID de Evento inválido"), {});
        XmlNode evento = CreateElement(QStringLiteral("evento"), ns);
        evento.setAttribute(QStringLiteral("versao"), Versao);
        // The element is attached while still empty and filled afterwards. That relies on XmlNode
        // being a handle to the tree and not a copy, as does the item lambda in
        // gerarDetalheReforma.
        raiz.appendChild(evento);
        evento.appendChild(GerarInfEvento(e));
        // An empty URI counts as no signature. A signature that is present goes after infEvento,
        // as its sibling.
        if (!item.signature.URI.isEmpty())
            evento.appendChild(GerarSignature(item.signature));
    }
    // Checked once the loop is over: with 21 events all of them are in the XML and one alert is
    // added.
    if (Evento.size() > 20)
        alertaOcorrencias("evento", 20);
    XmlEnvio = QString::fromUtf8(FDocument->toXml());
    // Takes raw line breaks out of the finished text, including those that stand inside field
    // values, so XmlEnvio is a single line.
    XmlEnvio.remove(QLatin1Char('\r'));
    XmlEnvio.remove(QLatin1Char('\n'));
    return true;
}

// Writes the part common to the event types, then passes detEvento to one of two builders:
// gerarDetalheReforma for teCancGenerico and the ehReforma range, gerarDetalhe for the types in
// temDetalhe. Another type gets an infEvento with no detEvento. e.id must already be computed, as
// GerarXml does just before the call.
XmlNode TEventoNFe::GerarInfEvento(TInfEvento& e)
{
    XmlNode inf = CreateElement(QStringLiteral("infEvento"));
    inf.setAttribute(QStringLiteral("Id"), e.id);
    const QString chave = RemoverPrefixoChaveAcesso(e.chNFe);
    adicionar(inf, T::tcInt, "HP08", "cOrgao", 1, 2, 1, e.cOrgao());
    adicionar(inf, T::tcStr, "HP09", "tpAmb", 1, 1, 1, TipoAmbienteToCodigo(e.tpAmb), "Identificação do Ambiente");

    // The author given in the event wins. With none, the document is taken from the access key,
    // which means the issuer.
    QString doc = letrasEDigitosMaiusculos(e.CNPJ);
    if (doc.isEmpty())
        doc = ExtrairCNPJCPFChaveAcesso(chave);
    // Series 910 to 969 belong to individuals: the key carries their CPF zero-padded to 14.
    const int serie = ExtrairSerieChaveAcesso(chave);
    // Cutting three characters turns 14 into 11, so that the test below chooses CPF: 000 followed
    // by eleven digits leaves just the eleven. A manifestation is exempt because its author is the
    // recipient, about whom the issuer's series says nothing.
    if (doc.size() == 14 && serie >= 910 && serie <= 969 && !ehManifestacao(e.tpEvento))
        doc = doc.mid(3);
    // The length alone decides. Anything but 14 characters, an empty document included, is written
    // as CPF, and CPFValido then settles whether an alert is added.
    if (doc.size() == 14) {
        adicionar(inf, T::tcStr, "HP10", "CNPJ", 14, 14, 1, doc, "CNPJ(MF)");
        if (!CNPJValido(doc))
            AdicionarAlerta(QStringLiteral("HP10"), QStringLiteral("CNPJ"), QStringLiteral("Conteúdo inválido"),
                            QStringLiteral("CNPJ(MF)"));
    } else {
        adicionar(inf, T::tcStr, "HP11", "CPF", 11, 11, 1, doc, "CPF");
        if (!CPFValido(doc))
            AdicionarAlerta(QStringLiteral("HP11"), QStringLiteral("CPF"), QStringLiteral("Conteúdo inválido"),
                            QStringLiteral("CPF"));
    }
    adicionar(inf, T::tcStr, "HP12", "chNFe", 44, 44, 1, e.chNFe, "Chave do DFe");
    if (!ValidarChaveAcesso(e.chNFe))
        AdicionarAlerta(QStringLiteral("HP12"), QStringLiteral("chNFe"), QStringLiteral("Chave de NF-e inválida"), {});
    // The organ decides the offset. When none was set it is the state of the key, and an event for
    // organ 91 carries the zone of code 53.
    adicionar(inf, T::tcStr, "HP13", "dhEvento", 1, 50, 1, dataHoraComFuso(e.dhEvento, e.cOrgao()));
    adicionar(inf, T::tcInt, "HP14", "tpEvento", 6, 6, 1, e.TipoEvento());
    adicionar(inf, T::tcInt, "HP15", "nSeqEvento", 1, 2, 1, e.nSeqEvento);
    adicionar(inf, T::tcStr, "HP16", "verEvento", 1, 4, 1, Versao);

    // These types carry accented texts; the switch stays for every later text of this writer.
    if (e.tpEvento == E::teAtorInteressadoNFe || e.tpEvento == E::teCancConcFinanceira || ehReforma(e.tpEvento))
        Opcoes().RetirarAcentos = false;

    // The detail starts only after the accent switch, because descEvento and the texts that follow
    // are the ones it has to affect.
    XmlNode det = CreateElement(QStringLiteral("detEvento"));
    det.setAttribute(QStringLiteral("versao"), Versao);
    // gerarDetalheReforma writes descEvento and the header itself, so these types must leave
    // before the common descEvento line or the tag would appear twice.
    if (e.tpEvento == E::teCancGenerico || ehReforma(e.tpEvento)) {
        gerarDetalheReforma(det, e);
        inf.appendChild(det);
        return inf;
    }
    const E tipo = e.tpEvento;
    // Has to agree with the switch in gerarDetalhe: a type added there but not here goes out
    // without any detEvento. The reverse is allowed, as teManifDestConfirmacao and
    // teManifDestCiencia have no case there and carry descEvento alone.
    const bool temDetalhe =
        tipo == E::teCCe || tipo == E::teCancelamento || tipo == E::teCancSubst || ehManifestacao(tipo)
        || tipo == E::teEPECNFe || tipo == E::tePedProrrog1 || tipo == E::tePedProrrog2 || tipo == E::teCanPedProrrog1
        || tipo == E::teCanPedProrrog2 || tipo == E::teComprEntregaNFe || tipo == E::teCancComprEntregaNFe
        || tipo == E::teAtorInteressadoNFe || tipo == E::teInsucessoEntregaNFe || tipo == E::teCancInsucessoEntregaNFe
        || tipo == E::teConcFinanceira || tipo == E::teCancConcFinanceira;
    if (!temDetalhe)
        return inf;
    const bool conciliacao = tipo == E::teConcFinanceira || tipo == E::teCancConcFinanceira;
    adicionar(det, T::tcStr, conciliacao ? "P19" : "HP19", "descEvento", 4, 60, 1, e.DescEvento());
    gerarDetalhe(det, e, chave);
    inf.appendChild(det);
    return inf;
}

// Adds the type's own fields after descEvento, which GerarInfEvento has already written. Fields
// that are filled in the record but foreign to the type are passed over without an alert. chave is
// the key without its prefix and serves gerarEPEC alone.
void TEventoNFe::gerarDetalhe(XmlNode& det, const TInfEvento& e, const QString& chave)
{
    const TDetEvento& d = e.detEvento;
    switch (e.tpEvento) {
    case E::teCCe:
        adicionar(det, T::tcStr, "HP20", "xCorrecao", 15, 1000, 1, d.xCorrecao);
        // An empty text given to setxCondUso has become the standard wording by now, so the caller
        // needn't supply it.
        adicionar(det, T::tcStr, "HP20a", "xCondUso", 1, 5000, 1, d.xCondUso());
        break;
    case E::teCancelamento:
        adicionar(det, T::tcStr, "HP20", "nProt", 15, 17, 1, d.nProt);
        adicionar(det, T::tcStr, "HP21", "xJust", 15, 255, 1, d.xJust);
        break;
    case E::teCancSubst:
        adicionar(det, T::tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
        // Fixed at 1 here, in the two delivery-proof events and in gerarEPEC, so d.tpAutor has no
        // effect on them. teAtorInteressadoNFe does write the record's value.
        adicionar(det, T::tcStr, "HP21", "tpAutor", 1, 1, 1, QStringLiteral("1"));
        adicionar(det, T::tcStr, "HP22", "verAplic", 1, 20, 1, d.verAplic);
        adicionar(det, T::tcStr, "HP23", "nProt", 15, 17, 1, d.nProt);
        adicionar(det, T::tcStr, "HP24", "xJust", 15, 255, 1, d.xJust);
        adicionar(det, T::tcStr, "HP25", "chNFeRef", 44, 44, 1, d.chNFeRef, "Chave do DFe");
        if (!ValidarChaveAcesso(d.chNFeRef))
            AdicionarAlerta(QStringLiteral("HP31"), QStringLiteral("chNFeRef"),
                            QStringLiteral("Chave de NF-e Refenciada inválida"), {});
        break;
    // This case and the next write the same field and differ only in the occurrence, 0 here and 1
    // there.
    case E::teManifDestDesconhecimento: adicionar(det, T::tcStr, "HP20", "xJust", 15, 255, 0, d.xJust); break;
    case E::teManifDestOperNaoRealizada: adicionar(det, T::tcStr, "HP20", "xJust", 15, 255, 1, d.xJust); break;
    case E::teEPECNFe: gerarEPEC(det, e, chave); break;
    case E::tePedProrrog1:
    case E::tePedProrrog2:
        adicionar(det, T::tcStr, "HP20", "nProt", 15, 17, 1, d.nProt);
        // numItem comes from the record and not from the position, so it must name the line of the
        // invoice that the request is about.
        for (const TitemPedidoCollectionItem& it : d.itemPedido) {
            XmlNode item = CreateElement(QStringLiteral("itemPedido"));
            item.setAttribute(QStringLiteral("numItem"), QString::number(it.numItem));
            adicionar(item, T::tcDe2, "HP22", "qtdeItem", 1, 15, 1, QVariant::fromValue(it.qtdeItem));
            det.appendChild(item);
        }
        if (d.itemPedido.size() > 990)
            alertaOcorrencias("itemPedido", 990);
        break;
    case E::teCanPedProrrog1:
    case E::teCanPedProrrog2:
        // 54 is the length of an event id as GerarXml builds it; the field names the request that
        // is being cancelled.
        adicionar(det, T::tcStr, "HP20", "idPedidoCancelado", 54, 54, 1, d.idPedidoCancelado);
        adicionar(det, T::tcStr, "HP21", "nProt", 15, 17, 1, d.nProt);
        break;
    case E::teComprEntregaNFe:
        adicionar(det, T::tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
        adicionar(det, T::tcStr, "HP21", "tpAutor", 1, 1, 1, QStringLiteral("1"));
        adicionar(det, T::tcStr, "HP22", "verAplic", 1, 20, 1, d.verAplic);
        // The offset follows cOrgaoAutor here and not the event's cOrgao(), so the two may differ
        // within one event. dhHashComprovante below uses the same organ.
        adicionar(det, T::tcStr, "HP23", "dhEntrega", 25, 25, 1, dataHoraComFuso(d.dhEntrega, d.cOrgaoAutor), "Data de emissão");
        adicionar(det, T::tcStr, "HP24", "nDoc", 2, 20, 1, d.nDoc);
        adicionar(det, T::tcStr, "HP25", "xNome", 2, 60, 1, d.xNome);
        adicionar(det, T::tcDe6, "HP26", "latGPS", 1, 10, 0, d.latGPS);
        adicionar(det, T::tcDe6, "HP27", "longGPS", 1, 11, 0, d.longGPS);
        adicionar(det, T::tcStr, "HP28", "hashComprovante", 28, 28, 1, d.hashComprovante);
        adicionar(det, T::tcStr, "HP29", "dhHashComprovante", 25, 25, 1, dataHoraComFuso(d.dhHashComprovante, d.cOrgaoAutor),
            "Data de emissão");
        break;
    case E::teCancComprEntregaNFe:
        adicionar(det, T::tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
        adicionar(det, T::tcStr, "HP21", "tpAutor", 1, 1, 1, QStringLiteral("1"));
        adicionar(det, T::tcStr, "HP22", "verAplic", 1, 20, 1, d.verAplic);
        adicionar(det, T::tcStr, "HP23", "nProtEvento", 15, 17, 1, d.nProtEvento);
        break;
    case E::teAtorInteressadoNFe:
        adicionar(det, T::tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
        adicionar(det, T::tcStr, "HP21", "tpAutor", 1, 1, 1, TipoAutorToStr(d.tpAutor));
        adicionar(det, T::tcStr, "HP22", "verAplic", 1, 20, 1, d.verAplic);
        for (const TautXMLCollectionItem& a : d.autXML) {
            XmlNode aut = CreateElement(QStringLiteral("autXML"));
            const XmlNode doc = AddNodeCNPJCPF(QStringLiteral("HP24"), QStringLiteral("HP25"), a.CNPJCPF, true, true);
            // AddNodeCNPJCPF can give a null node. The autXML element is attached in that case
            // too, without a document inside.
            if (!doc.isNull())
                aut.appendChild(doc);
            det.appendChild(aut);
        }
        if (d.autXML.size() > 1)
            alertaOcorrencias("autXML", 1);
        adicionar(det, T::tcStr, "HP27", "tpAutorizacao", 1, 1, 0, AutorizacaoToStr(d.tpAutorizacao));
        // The wording goes out only with a permission. d.xCondUso() wouldn't do here, since it may
        // hold the correction-letter text that setxCondUso puts in for an empty value.
        if (d.tpAutorizacao == TAutorizacao::taPermite)
            adicionar(det, T::tcStr, "HP28", "xCondUso", 1, 255, 1, kCondUsoAtor);
        break;
    case E::teInsucessoEntregaNFe:
        adicionar(det, T::tcInt, "P20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
        adicionar(det, T::tcStr, "P21", "verAplic", 1, 20, 1, d.verAplic);
        // This event takes its zone from the abbreviation in d.UF, which the caller has to fill.
        // If it is left empty, both times carry the zone of code 53.
        adicionar(det, T::tcStr, "P30", "dhTentativaEntrega", 1, 50, 1, dataHoraDaUF(d.dhTentativaEntrega, d.UF));
        adicionar(det, T::tcInt, "P31", "nTentativa", 3, 3, 0, d.nTentativa);
        adicionar(det, T::tcStr, "P32", "tpMotivo", 1, 1, 1, TipoMotivoToStr(d.tpMotivo));
        // The free text goes with the reason tmOutro; under another reason a filled xJustMotivo
        // isn't written.
        if (d.tpMotivo == TtpMotivo::tmOutro)
            adicionar(det, T::tcStr, "P33", "xJustMotivo", 25, 250, 0, d.xJustMotivo);
        adicionar(det, T::tcDe6, "P34", "latGPS", 1, 10, 0, d.latGPS);
        adicionar(det, T::tcDe6, "P35", "longGPS", 1, 11, 0, d.longGPS);
        adicionar(det, T::tcStr, "P36", "hashTentativaEntrega", 20, 20, 1, d.hashTentativaEntrega);
        adicionar(det, T::tcStr, "P37", "dhHashTentativaEntrega", 25, 25, 0, dataHoraDaUF(d.dhHashTentativaEntrega, d.UF));
        break;
    case E::teCancInsucessoEntregaNFe:
        adicionar(det, T::tcInt, "P20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
        adicionar(det, T::tcStr, "P21", "verAplic", 1, 20, 1, d.verAplic);
        adicionar(det, T::tcStr, "HP23", "nProtEvento", 15, 17, 1, d.nProtEvento);
        break;
    case E::teConcFinanceira:
        adicionar(det, T::tcStr, "P20", "verAplic", 1, 20, 1, d.verAplic);
        // Each payment becomes a detPag of its own. A 101st one brings an alert and is written all
        // the same.
        for (const TdetPagCollectionItem& p : d.detPag)
            gerarDetPag(det, p);
        if (d.detPag.size() > 100)
            alertaOcorrencias("detPag", 100);
        break;
    case E::teCancConcFinanceira:
        adicionar(det, T::tcStr, "P22", "verAplic", 1, 20, 1, d.verAplic);
        adicionar(det, T::tcStr, "P23", "nProtEvento", 15, 17, 1, d.nProtEvento);
        break;
    default: break;
    }
}

// The layout depends on the model in the access key. With model 55, dest is written in any case
// and holds the recipient's IE and the three totals. With another model, dest appears only if the
// recipient can be identified, while vNF and vICMS go straight under detEvento and there is no
// vST.
void TEventoNFe::gerarEPEC(XmlNode& det, const TInfEvento& e, const QString& chave)
{
    const TDetEvento& d = e.detEvento;
    adicionar(det, T::tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
    adicionar(det, T::tcStr, "HP21", "tpAutor", 1, 1, 1, QStringLiteral("1"));
    adicionar(det, T::tcStr, "HP22", "verAplic", 1, 20, 1, d.verAplic);
    adicionar(det, T::tcStr, "HP23", "dhEmi", 1, 50, 1, dataHoraComFuso(d.dhEmi, d.cOrgaoAutor));
    adicionar(det, T::tcStr, "HP24", "tpNF", 1, 1, 1, TipoNFeToCodigo(d.tpNF));
    adicionar(det, T::tcStr, "HP25", "IE", 2, 14, 1, d.IE);
    // Chooses one way to identify the recipient. The foreign id comes first and applies also when
    // the UF is EX, even if CNPJCPF is filled. Otherwise the cleaned document goes out as CNPJ
    // when it has 14 characters and as CPF at any other length.
    const auto documento = [&](XmlNode& dest) {
        if (!d.dest.idEstrangeiro.isEmpty() || d.dest.UF == QLatin1String("EX")) {
            adicionar(dest, T::tcStr, "HP30", "idEstrangeiro", 5, 20, 1, d.dest.idEstrangeiro);
            return;
        }
        const QString doc = letrasEDigitosMaiusculos(d.dest.CNPJCPF);
        if (doc.size() == 14) {
            adicionar(dest, T::tcStr, "HP28", "CNPJ", 14, 14, 1, doc, "CNPJ(MF)");
            if (!CNPJValido(doc))
                AdicionarAlerta(QStringLiteral("HP28"), QStringLiteral("CNPJ"), QStringLiteral("Conteúdo inválido"),
                                QStringLiteral("CNPJ(MF)"));
        } else {
            adicionar(dest, T::tcStr, "HP29", "CPF", 11, 11, 1, doc, "CPF");
            if (!CPFValido(doc))
                AdicionarAlerta(QStringLiteral("HP29"), QStringLiteral("CPF"), QStringLiteral("Conteúdo inválido"),
                                QStringLiteral("CPF"));
        }
    };
    // The key starts with two digits of state, four of year and month and fourteen of the issuer's
    // document, so the model is at positions 20 and 21 counted from 0. A prefix left in chave
    // would shift the cut onto other digits.
    if (chave.mid(20, 2) == QLatin1String("55")) {
        XmlNode dest = CreateElement(QStringLiteral("dest"));
        adicionar(dest, T::tcStr, "HP27", "UF", 2, 2, 1, d.dest.UF);
        documento(dest);
        adicionar(dest, T::tcStr, "HP31", "IE", 2, 14, 0, d.dest.IE);
        adicionar(dest, T::tcDe2, "HP32", "vNF", 1, 15, 1, QVariant::fromValue(d.vNF), "Valor Total do DF-e");
        adicionar(dest, T::tcDe2, "HP33", "vICMS", 1, 15, 1, QVariant::fromValue(d.vICMS), "Valor do ICMS");
        adicionar(dest, T::tcDe2, "HP34", "vST", 1, 15, 1, QVariant::fromValue(d.vST),
            "Valor TOTAL Icms substituição Tributária");
        det.appendChild(dest);
        return;
    }
    // The UF and at least one of the two documents are needed. With less, the whole dest is left
    // out and no alert is added here.
    if (!d.dest.UF.isEmpty() && (!d.dest.CNPJCPF.isEmpty() || !d.dest.idEstrangeiro.isEmpty())) {
        XmlNode dest = CreateElement(QStringLiteral("dest"));
        adicionar(dest, T::tcStr, "HP27", "UF", 2, 2, 1, d.dest.UF);
        documento(dest);
        det.appendChild(dest);
    }
    adicionar(det, T::tcDe2, "HP32", "vNF", 1, 15, 1, QVariant::fromValue(d.vNF), "Valor Total do DF-e");
    adicionar(det, T::tcDe2, "HP33", "vICMS", 1, 15, 1, QVariant::fromValue(d.vICMS), "Valor do ICMS");
}

// Writes one payment of a reconciliation event. The first five fields go to AddCampo for any
// payment; the payer's and the payee's groups depend on their own data.
void TEventoNFe::gerarDetPag(XmlNode& det, const TdetPagCollectionItem& p)
{
    XmlNode g = CreateElement(QStringLiteral("detPag"));
    adicionar(g, T::tcStr, "P22", "indPag", 1, 1, 0, IndPagToStr(p.indPag), "Indicador da forma de pagamento");
    adicionar(g, T::tcStr, "P23", "tPag", 2, 2, 1, FormaPagamentoToStr(p.tPag), "Forma de Pagamento");
    adicionar(g, T::tcStr, "P24", "xPag", 2, 60, 0, p.xPag, "Descrição da forma de Pagamento");
    adicionar(g, T::tcDe2, "P25", "vPag", 1, 15, 1, QVariant::fromValue(p.vPag), "Valor do Pagamento");
    adicionar(g, T::tcDat, "P26", "dPag", 10, 10, 1, p.dPag, "Data de pagamento do Documento de Arrecadação");
    // One filled field of the pair is enough, so a half-filled pair isn't dropped unnoticed but
    // goes to AddCampo with its gap. CNPJIF, tBand and cAut hang on the same test: without CNPJPag
    // or UFPag they aren't written.
    if (!p.CNPJPag.isEmpty() || !p.UFPag.isEmpty()) {
        adicionar(g, T::tcStr, "P28", "CNPJPag", 14, 14, 1, p.CNPJPag, "CNPJ Transacional do Pagamento");
        adicionar(g, T::tcStr, "P29", "UFPag", 2, 2, 1, p.UFPag,
            "UF do CNPJ do estabelecimento onde o pagamento foi processado/transacionado/recebido");
        adicionar(g, T::tcStr, "P30", "CNPJIF", 14, 14, 0, p.CNPJIF,
            "CNPJ da instituição financeira, de pagamento, adquirente ou subadquirente.");
        adicionar(g, T::tcStr, "P31", "tBand", 2, 2, 0, BandeiraCartaoToStr(p.tBand), "Bandeira da Operadora de Cartão");
        adicionar(g, T::tcStr, "P32", "cAut", 1, 128, 0, p.cAut, "Número da Autorização");
    }
    // The payee's pair follows the same rule, independently of the payer's: either group can
    // appear without the other.
    if (!p.CNPJReceb.isEmpty() || !p.UFReceb.isEmpty()) {
        adicionar(g, T::tcStr, "P28", "CNPJReceb", 14, 14, 1, p.CNPJReceb, "CNPJ do beneficiário do pagamento");
        adicionar(g, T::tcStr, "P29", "UFReceb", 2, 2, 1, p.UFReceb,
            "UF do CNPJ do estabelecimento beneficiário do pagamento.");
    }
    det.appendChild(g);
}

// The tags and limits are the same for the types that use this header; just the ids of the first
// two fields vary, and the caller passes them. tpAutor comes from the record, unlike the fixed 1
// of several details in gerarDetalhe.
void TEventoNFe::cabecalhoReforma(XmlNode& det, const TDetEvento& d, const char* idOrgao, const char* idAutor)
{
    adicionar(det, T::tcInt, idOrgao, "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
    adicionar(det, T::tcStr, idAutor, "tpAutor", 1, 1, 1, TipoAutorToStr(d.tpAutor));
    adicionar(det, T::tcStr, "P22", "verAplic", 1, 20, 1, d.verAplic);
}

// Works in three steps: descEvento, the header, then the type's own body in the switch.
// teCancGenerico has a shorter layout without tpAutor and returns early. A type inside the
// ehReforma range that has no case in the switch still gets the first two steps, so look here when
// the enum grows.
void TEventoNFe::gerarDetalheReforma(XmlNode& det, const TInfEvento& e)
{
    const TDetEvento& d = e.detEvento;
    const E tipo = e.tpEvento;
    adicionar(det, T::tcStr, tipo == E::teCancGenerico ? "HP19" : "P19", "descEvento", 4, 60, 1, e.DescEvento());
    if (tipo == E::teCancGenerico) {
        adicionar(det, T::tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
        adicionar(det, T::tcStr, "P21", "verAplic", 1, 20, 1, d.verAplic);
        adicionar(det, T::tcStr, "HP22", "tpEventoAut", 6, 6, 1, d.tpEventoAut);
        adicionar(det, T::tcStr, "HP23", "nProtEvento", 15, 17, 1, d.nProtEvento);
        return;
    }
    // The types whose cOrgaoAutor and tpAutor go under P ids; the remaining ones use HP ids. The
    // XML tags are the same either way.
    const bool cabecalhoP = tipo == E::teImporALCZFM || tipo == E::tePerecPerdaRouboFurtoTranspContratFornec
                            || tipo == E::teFornecNaoRealizPagAntec || tipo == E::teAtualizacaoDataPrevisaoEntrega
                            || tipo == E::teManifPedTransfCredIBSSucessao || tipo == E::teManifPedTransfCredCBSSucessao;
    cabecalhoReforma(det, d, cabecalhoP ? "P20" : "HP20", cabecalhoP ? "P21" : "HP21");

    // One item element: nItem attribute, the two values, the stock-control group.
    const auto item = [&](const char* tag, int nItem, const char* idIBS, const char* idCBS, const Decimal& vIBS,
                          const Decimal& vCBS) {
        XmlNode g = CreateElement(QString::fromLatin1(tag));
        g.setAttribute(QStringLiteral("nItem"), QString::number(nItem));
        adicionar(g, T::tcDe2, idIBS, "vIBS", 1, 15, 1, QVariant::fromValue(vIBS));
        adicionar(g, T::tcDe2, idCBS, "vCBS", 1, 15, 1, QVariant::fromValue(vCBS));
        // Attached at once and returned, so whatever the caller adds to g later comes after vIBS
        // and vCBS.
        det.appendChild(g);
        return g;
    };
    const auto estoque = [&](XmlNode& g, const char* idQ, const char* tagQ, int maxQ, const Decimal& q, const char* idU,
                             const char* tagU, const QString& u) {
        XmlNode est = CreateElement(QStringLiteral("gControleEstoque"));
        adicionar(est, T::tcDe4, idQ, tagQ, 1, maxQ, 1, QVariant::fromValue(q));
        adicionar(est, T::tcStr, idU, tagU, 1, 6, 1, u);
        g.appendChild(est);
        return est;
    };
    // Called after a list has been written in full: 990 items pass, 991 add one alert and stay in
    // the XML.
    const auto limite = [&](qsizetype n, const char* tag) {
        if (n > 990)
            alertaOcorrencias(tag, 990);
    };
    // An item list whose stock group holds only a quantity and its unit: the type's own ids and tags.
    struct TagsItens {
        // Filled by position, and nearly all the entries are plain strings, so two swapped ones
        // still compile and would put, say, the quantity under the unit's tag. Keep to the order
        // of these fields in each initialiser.
        const char* grupo;
        const char* idIBS;
        const char* idCBS;
        const char* idQ;
        const char* tagQ;
        int maxQ;
        const char* idU;
        const char* tagU;
    };
    // quantidade and unidade are pointers to members of the item's gControleEstoque, which lets
    // one loop serve item types whose fields have different names. Items are written in list order
    // with the nItem they carry; nothing renumbers them or checks for duplicates.
    const auto itensComEstoque = [&](const auto& lista, const TagsItens& t, auto quantidade, auto unidade) {
        for (const auto& it : lista) {
            XmlNode g = item(t.grupo, it.nItem, t.idIBS, t.idCBS, it.vIBS, it.vCBS);
            estoque(g, t.idQ, t.tagQ, t.maxQ, it.gControleEstoque.*quantidade, t.idU, t.tagU, it.gControleEstoque.*unidade);
        }
        limite(lista.size(), t.grupo);
    };

    switch (tipo) {
    // The record holds no data for this type beyond the header: the flag is the constant 1.
    case E::tePagIntegLibCredPresAdq: adicionar(det, T::tcStr, "P23", "indQuitacao", 1, 1, 1, QStringLiteral("1")); break;
    case E::teImporALCZFM:
        // An item with nItem 1 becomes a gConsumo with nItem="1" that holds vIBS, vCBS and then a
        // gControleEstoque with qtde and unidade. The other calls of itensComEstoque give the same
        // shape under their own tags.
        itensComEstoque(d.gConsumoZFM, {"gConsumo", "P25", "P26", "P28", "qtde", 15, "P29", "unidade"},
                        &TgControleEstoqueZFM::qtde, &TgControleEstoqueZFM::unidade);
        break;
    case E::tePerecPerdaRouboFurtoTranspContratFornec:
        // itensComEstoque doesn't fit, as the stock group takes two more values after the unit.
        // They are the stock's own vIBS and vCBS, apart from the item's pair that has the same
        // tags one level up.
        for (const auto& it : d.gPerecimentoForn) {
            XmlNode g = item("gPerecimento", it.nItem, "P25", "P26", it.vIBS, it.vCBS);
            XmlNode est = estoque(g, "P28", "qPerecimento", 15, it.gControleEstoque.qPerecimento, "P29",
                                  "uPerecimento", it.gControleEstoque.uPerecimento);
            adicionar(est, T::tcDe2, "P31", "vIBS", 1, 15, 1, QVariant::fromValue(it.gControleEstoque.vIBS));
            adicionar(est, T::tcDe2, "P32", "vCBS", 1, 15, 1, QVariant::fromValue(it.gControleEstoque.vCBS));
        }
        limite(d.gPerecimentoForn.size(), "gPerecimento");
        break;
    case E::teFornecNaoRealizPagAntec:
        // The quantity limit is 14 here, against 15 in the other lists with a stock group.
        itensComEstoque(d.gItemNaoFornecido,
                        {"gItemNaoFornecido", "P24", "P25", "P28", "qNaoFornecida", 14, "P29", "uNaoFornecida"},
                        &TgControleEstoqueItemNaoFornecido::qNaoFornecida, &TgControleEstoqueItemNaoFornecido::uNaoFornecida);
        break;
    case E::teAtualizacaoDataPrevisaoEntrega:
        adicionar(det, T::tcDat, "P23", "dPrevEntrega", 10, 10, 1, d.dPrevEntrega);
        break;
    case E::teSolicApropCredPres:
        for (const TgCredPresCollectionItem& it : d.gCredPres) {
            XmlNode g = CreateElement(QStringLiteral("gCredPres"));
            g.setAttribute(QStringLiteral("nItem"), QString::number(it.nItem));
            adicionar(g, T::tcDe2, "HP22", "vBC", 1, 15, 1, QVariant::fromValue(it.vBC));
            // cpNenhum stands for no credit of that tax, and the whole group is left out. A
            // percentage or amount set without a code is therefore not sent.
            const auto credito = [&](const char* tag, const TgIBSgCBS& c) {
                if (c.cCredPres == TcCredPres::cpNenhum)
                    return;
                XmlNode gc = CreateElement(QString::fromLatin1(tag));
                adicionar(gc, T::tcStr, "HP27", "cCredPres", 2, 2, 1, CCredPresToStr(c.cCredPres),
                    "Código de Classificação do Crédito Presumido");
                adicionar(gc, T::tcDe2, "HP28", "pCredPres", 1, 7, 1, QVariant::fromValue(c.pCredPres));
                adicionar(gc, T::tcDe2, "HP29", "vCredPres", 1, 15, 1, QVariant::fromValue(c.vCredPres));
                g.appendChild(gc);
            };
            credito("gIBS", it.gIBS);
            credito("gCBS", it.gCBS);
            det.appendChild(g);
        }
        limite(d.gCredPres.size(), "gCredPres");
        break;
    case E::teDestItemConsPessoal:
        for (const TgConsumoCollectionItem& it : d.gConsumo) {
            XmlNode g = item("gConsumo", it.nItem, "HP25", "HP26", it.vIBS, it.vCBS);
            estoque(g, "HP28", "qConsumo", 15, it.gControleEstoque.qConsumo, "HP29", "uConsumo",
                    it.gControleEstoque.uConsumo);
            // Written for each item whether or not a reference was filled in, and after the stock
            // group, which fixes its place among the children of g.
            XmlNode ref = CreateElement(QStringLiteral("DFeReferenciado"));
            adicionar(ref, T::tcStr, "HP31", "chaveAcesso", 1, 44, 1, it.DFeReferenciado.chaveAcesso);
            adicionar(ref, T::tcInt, "HP32", "nItem", 1, 3, 1, it.DFeReferenciado.nItem);
            g.appendChild(ref);
        }
        limite(d.gConsumo.size(), "gConsumo");
        break;
    case E::tePerecPerdaRouboFurtoTranspContratAqu:
        itensComEstoque(d.gPerecimento, {"gPerecimento", "HP25", "HP26", "HP28", "qPerecimento", 15, "HP29", "uPerecimento"},
                        &TgControleEstoquePerecimento::qPerecimento, &TgControleEstoquePerecimento::uPerecimento);
        break;
    case E::teAceiteDebitoApuracaoNotaCredito:
        adicionar(det, T::tcInt, "P23", "indAceitacao", 1, 2, 1, static_cast<int>(d.indAceitacao));
        break;
    case E::teImobilizacaoItem:
        itensComEstoque(d.gImobilizacao, {"gImobilizacao", "HP25", "HP26", "HP28", "qImobilizado", 15, "HP29", "uImobilizado"},
                        &TgControleEstoqueImobilizacao::qImobilizado, &TgControleEstoqueImobilizacao::uImobilizado);
        break;
    case E::teSolicApropCredCombustivel:
        itensComEstoque(d.gConsumoComb, {"gConsumoComb", "HP25", "HP26", "HP28", "qComb", 15, "HP29", "uComb"},
                        &TgControleEstoqueComb::qComb, &TgControleEstoqueComb::uComb);
        break;
    case E::teSolicApropCredBensServicos:
        // These items hold two credit values under tags of their own and no stock group, so
        // neither the item lambda nor itensComEstoque applies.
        for (const TgCreditoCollectionItem& it : d.gCredito) {
            XmlNode g = CreateElement(QStringLiteral("gCredito"));
            g.setAttribute(QStringLiteral("nItem"), QString::number(it.nItem));
            adicionar(g, T::tcDe2, "HP25", "vCredIBS", 1, 15, 1, QVariant::fromValue(it.vCredIBS));
            adicionar(g, T::tcDe2, "HP26", "vCredCBS", 1, 15, 1, QVariant::fromValue(it.vCredCBS));
            det.appendChild(g);
        }
        limite(d.gCredito.size(), "gCredito");
        break;
    case E::teManifPedTransfCredIBSSucessao:
    case E::teManifPedTransfCredCBSSucessao:
        adicionar(det, T::tcStr, "P23", "indAceitacao", 8, 8, 1, IndAceitacaoToStr(d.indAceitacao));
        break;
    default: break;
    }
}

// Names the file after the batch number or the access key, depending on the type: batch 7 with a
// correction letter gives 7-cce.xml. Names made from the key use the first event alone, so the
// others in the batch don't show, and an empty batch throws EventoException. A type without a case
// throws as well, among them the failed-delivery and reconciliation events.
QString TEventoNFe::ObterNomeArquivo(TZUDaTipoEvento tipo) const
{
    const auto daChave = [&](const char* fim) -> QString {
        if (Evento.isEmpty())
            throw EventoException(QStringLiteral("Nenhum Evento adicionado ao Lote"));
        return Evento.first().InfEvento.chNFe + QString::fromLatin1(fim);
    };
    switch (tipo) {
    case E::teCCe: return QString::number(idLote) + QStringLiteral("-cce.xml");
    case E::teCancelamento:
    case E::teCancSubst: return QString::number(idLote) + QStringLiteral("-can-eve.xml");
    case E::teManifDestConfirmacao:
    case E::teManifDestCiencia:
    case E::teManifDestDesconhecimento:
    case E::teManifDestOperNaoRealizada: return QString::number(idLote) + QStringLiteral("-man-des.xml");
    case E::teEPECNFe: return daChave("-ped-epec.xml");
    case E::tePedProrrog1:
    case E::tePedProrrog2: return daChave("-ped-prorr.xml");
    case E::teCanPedProrrog1:
    case E::teCanPedProrrog2: return daChave("-can-prorr.xml");
    case E::teComprEntregaNFe: return daChave("-comp-entr.xml");
    case E::teCancComprEntregaNFe: return daChave("-can-entr.xml");
    case E::teAtorInteressadoNFe: return daChave("-ator-inter.xml");
    default: throw EventoException(QStringLiteral("Obter nome do arquivo de Evento não Implementado!"));
    }
}

// Reads through a separate TRetEventoNFe and copies the outcome into a new item. The item is added
// even when the read fails, so after false Evento has one more entry, holding the XML and whatever
// was read before the failure.
bool TEventoNFe::LerXMLFromString(const QString& AXML)
{
    TRetEventoNFe leitor;
    leitor.XmlRetorno = AXML;
    const bool ok = leitor.LerXml();
    TInfEventoCollectionItem& item = New();
    item.XML = AXML;
    // The reader's record is the one read; only the body goes through the reading rule.
    item.InfEvento = leitor.InfEvento;
    // cOrgao() may return the state taken from the key. Storing that value makes it fixed, so a
    // later change of chNFe no longer moves the organ. The next line does the same for an empty
    // xCondUso, which becomes the standard wording.
    item.InfEvento.setcOrgao(leitor.InfEvento.cOrgao());
    item.InfEvento.detEvento.setxCondUso(leitor.InfEvento.detEvento.xCondUso());
    if (item.InfEvento.detEvento.autXML.size() > 1)
        item.InfEvento.detEvento.autXML = item.InfEvento.detEvento.autXML.mid(0, 1);
    item.signature = leitor.signature;
    // Just the first result is kept. It is copied before its file name and pending keys are
    // cleared, so the reader's own record isn't touched.
    if (!leitor.retEvento.isEmpty()) {
        TRetInfEvento r = leitor.retEvento.first();
        r.NomeArquivo.clear();
        r.chNFePend.clear();
        item.RetInfEvento = r;
    }
    return ok;
}

// Failure has two forms: a file that can't be opened throws EZUDaException, while one that opens
// but holds no readable XML gives false, after LerXMLFromString has added its item.
bool TEventoNFe::LerXML(const QString& CaminhoArquivo)
{
    QFile f(CaminhoArquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EZUDaException(QStringLiteral("Arquivo não encontrado ou sem permissão de leitura: ") + CaminhoArquivo);
    const QByteArray dados = f.readAll();
    QString texto;
    // A byte-order mark decides the decoding and is cut off with it, three bytes for UTF-8 and two
    // for UTF-16. Text without a mark is taken as UTF-8.
    if (dados.startsWith("\xEF\xBB\xBF"))
        texto = QString::fromUtf8(dados.mid(3));
    else if (dados.startsWith("\xFF\xFE") || dados.startsWith("\xFE\xFF"))
        texto = QString::fromUtf16(reinterpret_cast<const char16_t*>(dados.constData() + 2), (dados.size() - 2) / 2);
    else
        texto = QString::fromUtf8(dados);
    return LerXMLFromString(texto);
}

// ---- the reply reader

bool TRetEventoNFe::LerXml()
{
    // Start from a new object, as LerXMLFromString does: the fields aren't reset here, and results
    // are appended to retEvento, so a second call would add to those of the first.
    if (XmlRetorno.isEmpty())
        return false;
    XmlDocument doc;
    // Malformed XML becomes false at this point, so the parser's exceptions don't reach the
    // caller.
    try {
        doc = XmlDocument::parse(XmlRetorno);
    } catch (const std::exception&) {
        return false;
    }
    const XmlNode r = doc.root();
    // A document without a root counts as read: the answer is true and the fields keep their
    // values.
    if (r.isNull())
        return true;
    // Reads the batch fields and the results that are direct children of l. tpAmb is guarded, so a
    // root that lacks it keeps the earlier environment; the other fields are overwritten even when
    // their element is absent.
    const auto lerLote = [this](const XmlNode& l) {
        versao = ObterConteudoAtributo(l, QStringLiteral("versao"));
        idLote = inteiro64(l, "idLote");
        if (const QString t = texto(l, "tpAmb"); !t.isEmpty())
            tpAmb = ambiente(t);
        verAplic = texto(l, "verAplic");
        cOrgao = inteiro(l, "cOrgao");
        cStat = inteiro(l, "cStat");
        xMotivo = texto(l, "xMotivo");
        // A retEvento without infEvento is skipped, so the list can be shorter than the number of
        // elements.
        for (const XmlNode& ret : filhos(l, "retEvento"))
            if (const XmlNode inf = ret.childByLocalName(QByteArrayView("infEvento")); !inf.isNull())
                retEvento << lerResultado(inf);
    };
    try {
        // The root's name decides what is read. A name that matches no branch isn't an error: the
        // method goes on to the signature and returns true, so true alone doesn't prove that an
        // event was found.
        const QString nome = r.localName();
        if (nome == QLatin1String("procEventoNFe") || nome == QLatin1String("envEvento")) {
            versao = ObterConteudoAtributo(r, QStringLiteral("versao"));
            // One evento is read even if the batch holds more, as InfEvento has room for one. With
            // none the answer is false and the batch fields stay unread.
            const XmlNode ev = r.childByLocalName(QByteArrayView("evento"));
            if (ev.isNull())
                return false;
            lerEvento(ev.childByLocalName(QByteArrayView("infEvento")), InfEvento);
            lerLote(r);
        } else if (nome == QLatin1String("NFeDFe")) {
            // In this root the element sits inside another of the same name, so the step is taken
            // twice. With a single level p is null and the answer is false.
            const XmlNode p = r.childByLocalName(QByteArrayView("procEventoNFe"))
                                  .childByLocalName(QByteArrayView("procEventoNFe"));
            if (p.isNull())
                return false;
            versao = ObterConteudoAtributo(p, QStringLiteral("versao"));
            const XmlNode ev = p.childByLocalName(QByteArrayView("evento"));
            if (ev.isNull())
                return false;
            lerEvento(ev.childByLocalName(QByteArrayView("infEvento")), InfEvento);
            lerLote(r);
        } else if (nome == QLatin1String("retEnvEvento")) {
            lerLote(r);
        } else if (nome == QLatin1String("evento")) {
            lerEvento(r.childByLocalName(QByteArrayView("infEvento")), InfEvento);
        }
    } catch (const EZUDaException&) {
        // InfEvento keeps what was read before the exception. Exceptions of another type aren't
        // caught here and go on to the caller.
        return false;  // an invalid indPag or indAceitacao code
    }
    // Looked for directly under the root, which is where a bare evento carries its signature.
    if (const XmlNode sig = r.child(QStringLiteral("Signature")); !sig.isNull())
        LerAssinaturaNo(sig, signature);
    return true;
}

// ---- routing

RotaEvento RotearEvento(TZUDaTipoEvento tipo, TZUDaTipoEmissao formaEmissao, bool modeloNFCe, int ufConfigurada,
                        const QString& ufChave)
{
    // The route is settled by successive overrides and the later ones win: the key's state, a
    // contingency service, AN, and last SVRS. A cancellation with ufChave MG goes to MG, or to
    // SVC-AN under teSVCAN, while teManifDestCiencia goes to AN in both cases.
    RotaEvento r{TLayOut::LayNFeEvento, ufChave};
    if (formaEmissao == TZUDaTipoEmissao::teSVCAN)
        r.autorizador = QStringLiteral("SVC-AN");
    else if (formaEmissao == TZUDaTipoEmissao::teSVCRS)
        r.autorizador = QStringLiteral("SVC-RS");
    // 35 is the code of São Paulo, where an EPEC for an NFC-e has a layout of its own. The early
    // return matters, since the switch below would send the type to AN. The authoriser is still
    // the key's state or the contingency service chosen above.
    if (tipo == E::teEPECNFe && ufConfigurada == 35 && modeloNFCe)
        return {TLayOut::LayNFCeEPEC, r.autorizador};
    // The types listed keep the authoriser found so far. For any other the default replaces it,
    // contingency included.
    switch (tipo) {
    case E::teCCe:
    case E::teCancelamento:
    case E::tePedProrrog1:
    case E::tePedProrrog2:
    case E::teCanPedProrrog1:
    case E::teCanPedProrrog2:
    case E::teCancSubst:
        break;
    default:
        r = {TLayOut::LayNFeEventoAN, QStringLiteral("AN")};
        break;
    }
    // Has to come after the switch, whose default has just sent these types to AN. A
    // reconciliation event and its cancellation go to the key's state for an NFC-e and to SVRS
    // otherwise; contingency plays no part in either.
    if (tipo == E::teInsucessoEntregaNFe || tipo == E::teCancInsucessoEntregaNFe || tipo == E::teCancGenerico
        || ehReforma(tipo))
        r = {TLayOut::LayNFeEvento, QStringLiteral("SVRS")};
    else if (tipo == E::teConcFinanceira || tipo == E::teCancConcFinanceira)
        r = {TLayOut::LayNFeEvento, modeloNFCe ? ufChave : QStringLiteral("SVRS")};
    return r;
}

// Maps an event type to the schema that belongs to it. A type without an entry gives schErro and
// no exception, so the caller has to test for that value. The manifestations, extension requests
// and their cancellations each have a schema of their own, even where GerarInfEvento writes them
// alike.
TSchemaNFe schemaDoEvento(TZUDaTipoEvento tipo)
{
    using S = TSchemaNFe;
    switch (tipo) {
    case E::teCCe: return S::schEnvCCe;
    case E::teCancelamento: return S::schcancNFe;
    case E::teManifDestConfirmacao: return S::schManifDestConfirmacao;
    case E::teManifDestCiencia: return S::schManifDestCiencia;
    case E::teManifDestDesconhecimento: return S::schManifDestDesconhecimento;
    case E::teManifDestOperNaoRealizada: return S::schManifDestOperNaoRealizada;
    case E::teEPECNFe: return S::schEnvEPEC;
    case E::tePedProrrog1: return S::schPedProrrog1;
    case E::tePedProrrog2: return S::schPedProrrog2;
    case E::teCanPedProrrog1: return S::schCanPedProrrog1;
    case E::teCanPedProrrog2: return S::schCanPedProrrog2;
    case E::teCancSubst: return S::schCancSubst;
    case E::teComprEntregaNFe: return S::schCompEntrega;
    case E::teCancComprEntregaNFe: return S::schCancCompEntrega;
    case E::teAtorInteressadoNFe: return S::schAtorInteressadoNFe;
    case E::teInsucessoEntregaNFe: return S::schInsucessoEntregaNFe;
    case E::teCancInsucessoEntregaNFe: return S::schCancInsucessoEntregaNFe;
    case E::teConcFinanceira: return S::schConcFinanceira;
    case E::teCancConcFinanceira: return S::schCancConcFinanceira;
    case E::teCancGenerico: return S::schCancGenerico;
    case E::tePagIntegLibCredPresAdq: return S::schPagIntegLibCredPresAdq;
    case E::teImporALCZFM: return S::schImporALCZFM;
    case E::tePerecPerdaRouboFurtoTranspContratFornec: return S::schPerecPerdaRouboFurtoTranspContratFornec;
    case E::teFornecNaoRealizPagAntec: return S::schFornecNaoRealizPagAntec;
    case E::teSolicApropCredPres: return S::schSolicApropCredPres;
    case E::teDestItemConsPessoal: return S::schDestItemConsPessoal;
    case E::tePerecPerdaRouboFurtoTranspContratAqu: return S::schPerecPerdaRouboFurtoTranspContratAqu;
    case E::teAceiteDebitoApuracaoNotaCredito: return S::schAceiteDebitoApuracaoNotaCredito;
    case E::teImobilizacaoItem: return S::schImobilizacaoItem;
    case E::teSolicApropCredCombustivel: return S::schSolicApropCredCombustivel;
    case E::teSolicApropCredBensServicos: return S::schSolicApropCredBensServicos;
    case E::teManifPedTransfCredIBSSucessao: return S::schManifPedTransfCredIBSSucessao;
    case E::teManifPedTransfCredCBSSucessao: return S::schManifPedTransfCredCBSSucessao;
    case E::teAtualizacaoDataPrevisaoEntrega: return S::schAtualizacaoDataPrevisaoEntrega;
    default: return S::schErro;
    }
}

} // namespace kiv::fiscal::nfe
