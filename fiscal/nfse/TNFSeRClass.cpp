/*
 * Fills a TNFSe record from the nodes of an NFS-e or DPS XML document, and gives the layout
 * readers derived from this class the helpers they share. A layout can call CarregarRaiz to load
 * the service table and parse Arquivo, then hand nodes down the tree of group readers, where an
 * absent group leaves its part of the record as it was. ParamsTab is shared state: normalising
 * item codes and rebuilding items from the service description both look codes up in it, so it has
 * to be filled before them. The provider's general configuration is written here as well as read,
 * because flags for the printed form are set while reading.
 */
#include "fiscal/nfse/TNFSeRClass.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/EZUDaException.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/ListaServicos.h"
#include "fiscal/nfse/NFSeIniValores.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/JsonLayout.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "platform/ini/IniString.h"
#include "platform/text/Digits.h"
#include "platform/text/Numbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;

namespace {

// The first block from the first "[" or "{" to its matching partner; the whole text otherwise.
QString primeiroBloco(const QString& texto)
{
    if (texto.isEmpty())
        return {};
    qsizetype inicio = -1;
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (texto[i] == u'[' || texto[i] == u'{') {
            inicio = i;
            break;
        }
    if (inicio < 0)
        return texto;
    const QChar abre = texto[inicio];
    const QChar fecha = abre == u'[' ? QLatin1Char(']') : QLatin1Char('}');
    // Counts just the kind of bracket that opened the block. In "Obs [a[b]c] fim" the level runs
    // 1, 2, 1, 0 and "[a[b]c]" is returned. Brackets inside quoted text count too, and a block
    // whose partner is missing falls through to the return of the whole text.
    int nivel = 0;
    for (qsizetype i = inicio; i < texto.size(); ++i) {
        if (texto[i] == abre)
            ++nivel;
        else if (texto[i] == fecha && --nivel == 0)
            return texto.mid(inicio, i - inicio + 1);
    }
    return texto;
}

} // namespace

TNFSeRClass::TNFSeRClass(TNFSe& ANFSe, IZUDaNFSeXProvider& AProvider) : FNFSe(ANFSe), FpAOwner(AProvider)
{
    // The call is qualified because an override in a derived class cannot run while this
    // constructor does. A layout that overrides Configuracao has to apply its own settings from
    // its own constructor or later.
    TNFSeRClass::Configuracao();
}

bool TNFSeRClass::LerXml()
{
    // The base has no XML layout of its own, so a derived reader has to override this; reaching it
    // raises an exception instead of returning false.
    throw ZADOdUVuDuriduvor(QStringLiteral("TNFSeRClass.LerXml, não implementado"));
}

void TNFSeRClass::Configuracao()
{
    // Taken by reference, so the flag set below changes the provider's own configuration and
    // outlives this reader.
    TConfigGeral& g = FpAOwner.ConfigGeral();
    FpQuebradeLinha = g.QuebradeLinha;
    // The printing reads it: the reader decides whether the place of service is shown.
    g.ImprimirLocalPrestServ = !g.Params.TemParametro(QStringLiteral("NaoImprimirLocalPrestServ"));
}

XmlNode TNFSeRClass::Filho(const XmlNode& pai, const char* nome)
{
    // A null parent gives a null node instead of a lookup, so calls can be chained through missing
    // groups and the value helpers below need no test of their own.
    return pai ? pai.childByLocalName(QByteArrayView(nome)) : XmlNode();
}

QString TNFSeRClass::Texto(const XmlNode& pai, const char* nome)
{
    return ObterConteudo(Filho(pai, nome), T::tcStr).toString();
}

Decimal TNFSeRClass::Dec(const XmlNode& pai, const char* nome)
{
    return ObterConteudo(Filho(pai, nome), T::tcDe2).value<Decimal>();
}

// Goes through the digits of the text, so separators vanish and so does a sign: "12-3" gives 123.
// Text without digits gives 0, which a caller cannot tell from a written zero.
int TNFSeRClass::Int(const XmlNode& pai, const char* nome) { return platform::intOrZero(platform::digitsOf(Texto(pai, nome))); }

QDateTime TNFSeRClass::Data(const XmlNode& pai, const char* nome)
{
    return ObterConteudo(Filho(pai, nome), T::tcDatHor).toDateTime();
}

XmlNode TNFSeRClass::CarregarRaiz()
{
    // Taken again here because the provider's configuration may have changed since the constructor
    // copied the marker.
    FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
    if (Arquivo.isEmpty())
        throw EZUDaException(QStringLiteral("Arquivo xml não carregado."));
    // True keeps a table that is already parsed, so reading several documents with one reader does
    // not build it again. It comes before the parsing so that service codes can be looked up as
    // soon as the caller walks the nodes.
    CarregarIniParamsTab(true);
    ParsearArquivo();
    const XmlNode raiz = FDocument->root();
    if (!raiz)
        throw EZUDaException(QStringLiteral("Arquivo xml vazio."));
    return raiz;
}

bool TNFSeRClass::VerificarSeNFSe(const QString& Xml)
{
    // Prefixes go first and case is levelled, so "</ns2:InfNfse>" is found as "/infnfse>". The
    // closing tag is searched because it carries no attributes, whereas an opening tag may have an
    // Id before its ">".
    const QString t = RemoverPrefixosNamespacePadrao(Xml).toLower();
    return t.contains(QLatin1String("/infnfse>")) || t.contains(QLatin1String("/identificacaonfse>"));
}

QString TNFSeRClass::NormatizarXml(const QString& Xml)
{
    // The entities a municipality writes become characters, so an NFS-e carried escaped inside a text
    // element parses as markup; "&" is then escaped again.
    static const std::pair<const char*, const char16_t*> kEntidades[] = {
        {"&amp;", u"&"},    {"&lt;", u"<"},     {"&gt;", u">"},     {"&quot;", u"\""},  {"&#39;", u"'"},
        {"&apos;", u"'"},   {"&#45;", u"-"},    {"&aacute;", u"á"}, {"&Aacute;", u"Á"}, {"&agrave;", u"à"},
        {"&Agrave;", u"À"}, {"&acirc;", u"â"},  {"&Acirc;", u"Â"},  {"&atilde;", u"ã"}, {"&Atilde;", u"Ã"},
        {"&eacute;", u"é"}, {"&Eacute;", u"É"}, {"&ecirc;", u"ê"},  {"&Ecirc;", u"Ê"},  {"&iacute;", u"í"},
        {"&Iacute;", u"Í"}, {"&oacute;", u"ó"}, {"&Oacute;", u"Ó"}, {"&ocirc;", u"ô"},  {"&Ocirc;", u"Ô"},
        {"&otilde;", u"õ"}, {"&Otilde;", u"Õ"}, {"&uacute;", u"ú"}, {"&Uacute;", u"Ú"}, {"&uuml;", u"ü"},
        {"&Uuml;", u"Ü"},   {"&ccedil;", u"ç"}, {"&Ccedil;", u"Ç"}};
    // A document that is well-formed as it stands keeps its escapes: decoding them would turn a text
    // such as "&lt;rede&gt;" into markup and break the document.
    try {
        (void)platform::xml::XmlDocument::parse(Xml);
        return Xml;
    } catch (const platform::xml::XmlError&) {
    }
    // Reached when the text did not parse as it came. The work is done on a copy, and the result
    // is not parsed again here, so it may still be malformed.
    QString s = Xml;
    // The order of the table matters: "&amp;" is first, so a doubly escaped "&amp;lt;" becomes
    // "&lt;" and then "<" in the same pass. With "&amp;" further down, the inner entity would stay
    // undecoded.
    for (const auto& [entidade, caractere] : kEntidades)
        s.replace(QLatin1String(entidade), QString::fromUtf16(caractere));
    // Runs after the loop, when an ampersand still in the text stands for itself: "A &amp; B"
    // became "A & B" and now returns to "A &amp; B". Doing it earlier would escape the entities
    // before they could be decoded.
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    return s;
}

// ---- service-list codes, rates, municipalities ----

void TNFSeRClass::CarregarIniParamsTab(bool UsarCarregado)
{
    // False forces a new parse, for a caller that has replaced ParamsTab since the last one.
    if (UsarCarregado && FIniParamsTabCarregado)
        return;
    // A table already put in ParamsTab wins over the configured one. Changing IniTabServicos later
    // therefore has no effect here until ParamsTab is emptied and the call is made with false.
    if (ParamsTab.isEmpty())
        ParamsTab = TextoTabServicos(FpAOwner.ConfigGeral().IniTabServicos.trimmed());
    FIniParamsTab = platform::IniFile::fromText(ParamsTab.join(QLatin1Char('\n')));
    FIniParamsTabCarregado = true;
}

QString TNFSeRClass::ObterDescricaoServico(const QString& Codigo)
{
    // The table's sections are named by bare digits, so "01.07" and "0107" reach the same entry.
    const QString d = platform::digitsOf(Codigo);
    if (FpAOwner.ConfigGeral().TabServicosExt)
        return ObterDescricaoServicoExterna(d);
    // Parsed from ParamsTab at each lookup, so a table changed in between is seen at once. This
    // method does not fill ParamsTab: with an empty list there is no section to find and the
    // description comes back empty.
    FIniParamsTab = platform::IniFile::fromText(ParamsTab.join(QLatin1Char('\n')));
    return FIniParamsTab.readString(d, u"Descricao");
}

Decimal TNFSeRClass::NormatizarAliquota(const Decimal& Aliquota)
{
    // Takes a value under 1 for a fraction and turns it into a percentage: 0.05 becomes 5, while 5
    // stays 5. Exactly 1 counts as a percentage already, and zero stays zero.
    return Aliquota < Decimal(1) ? Aliquota * Decimal(100) : Aliquota;
}

QString TNFSeRClass::AjustarCodigoServico(const QString& Codigo)
{
    // Longer codes pass unchanged. Shorter ones keep their first two characters and have the rest
    // padded to five digits: "0107" splits into "01" and "07" and gives "0100007". A remainder
    // that is not a number counts as zero.
    if (Codigo.size() > 6)
        return Codigo;
    return Codigo.left(2) + QStringLiteral("%1").arg(platform::intOrZero(Codigo.mid(2, 5)), 5, 10, QLatin1Char('0'));
}

QString TNFSeRClass::NormatizarItemListaServico(const QString& Codigo)
{
    // Six characters or more are taken as already formatted, such as "01.07.01", and returned
    // untouched.
    if (Codigo.size() > 5)
        return Codigo;
    // One or two digits name a group without its item, so item 01 is added: "7" becomes 701 and
    // ends as "07.01". Empty text follows the same path, from 0 to 1, and gives "00.01".
    int v = platform::intOrZero(platform::digitsOf(Codigo));
    if (v < 100)
        v = v * 100 + 1;
    const QString quatro = QStringLiteral("%1").arg(v, 4, 10, QLatin1Char('0'));
    const QString seis = QStringLiteral("%1").arg(v, 6, 10, QLatin1Char('0')).left(6);
    const QString forma4 = quatro.left(2) + QLatin1Char('.') + quatro.mid(2, 2);
    const QString forma6 = seis.left(2) + QLatin1Char('.') + seis.mid(2, 2) + QLatin1Char('.') + seis.mid(4, 2);
    // The service table decides between the two forms: the six-digit one is used when the table
    // describes it. For "7" that means "00.07.01" is looked up first and "07.01" is the fallback,
    // so the result depends on ParamsTab being loaded.
    return ObterDescricaoServico(forma6).isEmpty() ? forma4 : forma6;
}

void TNFSeRClass::ObterCidadeUF(int CodigoIBGE, QString& UF, QString& Nome) const
{
    // Cleared before the test, so the caller gets empty values, not leftovers, when no
    // municipality table was handed over in IniParams.
    UF.clear();
    Nome.clear();
    if (!IniParams)
        return;
    // The municipality table has a section per IBGE code, named by the plain number without
    // padding.
    const QString secao = QString::number(CodigoIBGE);
    UF = IniParams->readString(secao, u"UF");
    Nome = IniParams->readString(secao, u"Nome");
}

// ---- the structured service description ----

void TNFSeRClass::TratarDiscriminacao(const QString& Discriminacao)
{
    TConfigGeral& g = FpAOwner.ConfigGeral();
    // Set on every call before any return, so the flag of a previous document does not carry over
    // to one with plain text.
    g.DetalharServico = false;
    QString bloco = primeiroBloco(Discriminacao);
    // The structured form needs both kinds of bracket. Free text with a stray "[" or "{" fails
    // here and adds no items.
    if (!(bloco.contains(u'[') && bloco.contains(u']') && bloco.contains(u'{') && bloco.contains(u'}')))
        return;
    g.DetalharServico = true;
    TDadosServico& s = FNFSe.Servico;
    // Remembers the items added by this call, so the completion at the end leaves alone those
    // already in the record. The pointers are kept across further New() calls, which requires the
    // collection to leave its items in place.
    QList<TItemServicoCollectionItem*> lidos;
    // A quote followed by a colon marks JSON; anything else is read as the bracketed key=value
    // form.
    if (bloco.contains(QLatin1String("\":"))) {
        // The block is wrapped as the value of "a", which makes the top level an object. Malformed
        // JSON gives a null document, whose "a" is an empty array, so the loop does not run.
        const QJsonDocument doc = QJsonDocument::fromJson((QStringLiteral("{\"a\": ") + bloco + QLatin1Char('}')).toUtf8());
        for (const QJsonValue& v : doc.object().value(QStringLiteral("a")).toArray()) {
            const QJsonObject o = v.toObject();
            TItemServicoCollectionItem& i = s.ItemServico.New();
            QString item = o.value(QStringLiteral("ItemServico")).toString();
            // An item without a code of its own takes the code of the whole service, so
            // ItemListaServico has to be read before this method is called.
            if (item.isEmpty())
                item = s.ItemListaServico;
            i.ItemListaServico = NormatizarItemListaServico(item);
            i.xItemListaServico = ObterDescricaoServico(i.ItemListaServico);
            i.Descricao = o.value(QStringLiteral("Descricao")).toString();
            i.Quantidade = json::decimalDe(o, "Quantidade", 4);
            i.ValorUnitario = json::decimalDe(o, "ValorUnitario", 4);
            i.ValorTotal = json::decimalDe(o, "ValorServico", 4);
            i.BaseCalculo = json::decimalDe(o, "ValorBaseCalculo", 4);
            i.Aliquota = json::decimalDe(o, "Aliquota", 4);
            i.ValorISS = json::decimalDe(o, "ValorISS", 4);
            lidos << &i;
        }
    } else {
        const QString duplo = QStringLiteral("{[[Descricao={[[Descricao=");
        if (bloco.contains(duplo))
            bloco.replace(duplo, QStringLiteral("{[[Descricao="));
        // Where another bracketed group follows directly, the cut keeps "]]}" and drops the rest,
        // so that group's keys are not taken for further items.
        const qsizetype corte = bloco.indexOf(QLatin1String("]]}]["));
        if (corte >= 0)
            bloco.truncate(corte + 3);
        qsizetype pos = 0;
        // Finds a key at or after pos and returns the text between its "=" and the next "]", then
        // leaves pos on that bracket. For "[Quantidade=2][Aliquota=5]" it returns "2" and the next
        // search starts at the first "]". Keys must therefore be asked for in the order the text
        // has them; one that is not found leaves pos alone.
        const auto campo = [&](const QString& nome) -> QString {
            const qsizetype p = bloco.indexOf(nome, pos);
            if (p < 0)
                return {};
            const qsizetype igual = bloco.indexOf(QLatin1Char('='), p + nome.size());
            if (igual < 0)
                return {};
            qsizetype fim = bloco.indexOf(QLatin1Char(']'), igual);
            if (fim < 0)
                fim = bloco.size();
            pos = fim;
            return bloco.mid(igual + 1, fim - igual - 1);
        };
        // The text writes decimals with a point, and the point is changed to a comma before the
        // tolerant reader sees it: "2.50" is passed on as "2,50".
        const auto numero = [&](const QString& nome) {
            QString t = campo(nome);
            t.replace(QLatin1Char('.'), QLatin1Char(','));
            return ini::DecimalTolerante(t);
        };
        for (;;) {
            // Descricao opens an item, and a missing or empty one ends the list. The loop cannot
            // run on forever, because each key found moves pos forward.
            const QString descricao = campo(QStringLiteral("Descricao"));
            if (descricao.isEmpty())
                break;
            QString item = campo(QStringLiteral("ItemServico"));
            if (item.isEmpty())
                item = s.ItemListaServico;
            TItemServicoCollectionItem& i = s.ItemServico.New();
            i.Descricao = descricao;
            i.ItemListaServico = NormatizarItemListaServico(item);
            i.xItemListaServico = ObterDescricaoServico(i.ItemListaServico);
            i.Quantidade = numero(QStringLiteral("Quantidade"));
            i.ValorUnitario = numero(QStringLiteral("ValorUnitario"));
            i.ValorTotal = numero(QStringLiteral("ValorServico"));
            (void)numero(QStringLiteral("ValorBaseCalculo"));
            i.Aliquota = numero(QStringLiteral("Aliquota"));
            i.ValorISS = numero(QStringLiteral("ValorISS"));
            lidos << &i;
        }
    }
    // Fills in the amounts the text left at zero, each from the one before, so the order is fixed.
    // With quantity 2, unit value 50 and rate 5, the total becomes 100, the base 100 and the ISS
    // 100 * 5 / 100 = 5. Amounts given in the text stay as they are.
    for (TItemServicoCollectionItem* i : std::as_const(lidos)) {
        if (i->ValorTotal.isZero())
            i->ValorTotal = i->ValorUnitario * i->Quantidade;
        if (i->BaseCalculo.isZero())
            i->BaseCalculo = i->ValorTotal;
        i->ValorBCINSS = i->BaseCalculo;
        if (i->ValorISS.isZero())
            i->ValorISS = i->BaseCalculo * i->Aliquota / Decimal(100);
    }
}

void TNFSeRClass::LerCampoLink()
{
    // A link already in the record wins, whichever reader put it there.
    if (!FNFSe.Link.isEmpty())
        return;
    const QString& outras = FNFSe.OutrasInformacoes;
    qsizetype p = outras.indexOf(QLatin1String("http://"), 0, Qt::CaseInsensitive);
    if (p < 0)
        p = outras.indexOf(QLatin1String("https://"), 0, Qt::CaseInsensitive);
    if (p >= 0) {
        // The address ends at the next space, or at the end of the text when none follows.
        qsizetype fim = outras.indexOf(QLatin1Char(' '), p);
        if (fim < 0)
            fim = outras.size();
        FNFSe.Link = outras.mid(p, fim - p).trimmed();
        return;
    }
    // With no address in the notes, the record builds the link from the provider's two addresses,
    // the municipality and the environment, where 0 selects production and 1 anything else.
    TConfigGeral& g = FpAOwner.ConfigGeral();
    TLinkNFSeParam param;
    param.Ambiente = g.Ambiente == TZUDaTipoAmbiente::taProducao ? 0 : 1;
    param.ProLinkURL = FpAOwner.ConfigWebServices().Producao.LinkURL;
    param.HomLinkURL = FpAOwner.ConfigWebServices().Homologacao.LinkURL;
    param.xMunicipio = g.xMunicipio;
    FNFSe.Link = FNFSe.LinkNFSe(&param).trimmed();
}

// ---- IBS/CBS of the DPS ----

TindFinal TNFSeRClass::IndFinalDe(const QString& s) const { return StrToindFinal(s); }

void TNFSeRClass::LerIBSCBSDPS(const XmlNode& Node, TIBSCBSDPS& g)
{
    if (!Node)
        return;
    // finNFSe, like indDest below, is converted just when it has text, so a missing element keeps
    // the value the record already had. The other codes are converted even from an empty text.
    QString t = Texto(Node, "finNFSe");
    if (!t.isEmpty())
        g.finNFSe = StrTofinNFSe(t);
    g.indFinal = IndFinalDe(Texto(Node, "indFinal"));
    // Read as "no" when left out (its code table has no empty code), and left out again when written.
    g.indFinalAusente = !Filho(Node, "indFinal");
    g.cIndOp = Texto(Node, "cIndOp");
    g.tpOper = StrTotpOperGovNFSe(Texto(Node, "tpOper"));
    if (const XmlNode ref = Node.child(QStringLiteral("gRefNFSe")))
        for (const XmlNode& r : ref.childElements())
            if (r.localName() == u"refNFSe")
                LerRefNFSe(r);
    g.tpEnteGov = StrToTpEnteGov(Texto(Node, "tpEnteGov"));
    t = Texto(Node, "indDest");
    if (!t.isEmpty())
        g.indDest = StrToindDest(t);
    LerDestinatario(Filho(Node, "dest"), g.dest);
    LerImovel(Filho(Node, "imovel"), g.imovel);
    LerValoresIBSCBS(Filho(Node, "valores"), g.valores);
}

void TNFSeRClass::LerRefNFSe(const XmlNode& Node)
{
    // Adds straight to FNFSe.IBSCBS, as just the node is passed in; LerIBSCBSDPS calls it once per
    // refNFSe child.
    FNFSe.IBSCBS.gRefNFSe.New().refNFSe = ObterConteudo(Node, T::tcStr).toString();
}

void TNFSeRClass::LerDestinatario(const XmlNode& Node, TDadosdaPessoa& d)
{
    if (!Node)
        return;
    // The converter demands this flag, but nothing reads it: an unknown code raises no error here.
    bool ok = false;
    d.CNPJCPF = ObterCNPJCPF(Node);
    d.NIF = Texto(Node, "NIF");
    d.cNaoNIF = StrToNaoNIF(ok, Texto(Node, "cNaoNIF"));
    d.xNome = Texto(Node, "xNome");
    LerEndereco(Filho(Node, "end"), d.ender);
    d.fone = Texto(Node, "fone");
    d.email = Texto(Node, "email");
}

void TNFSeRClass::LerEndereco(const XmlNode& Node, Tender& e)
{
    if (!Node)
        return;
    // The national and foreign parts are read independently, and the street fields below belong to
    // both. The foreign country arrives as an ISO code and is stored as the numeric country code.
    if (const XmlNode nac = Filho(Node, "endNac")) {
        e.endNac.cMun = Int(nac, "cMun");
        e.endNac.CEP = Texto(nac, "CEP");
    }
    if (const XmlNode ext = Filho(Node, "endExt")) {
        e.endExt.cPais = SiglaISOToCodPais(Texto(ext, "cPais"));
        e.endExt.cEndPost = Texto(ext, "cEndPost");
        e.endExt.xCidade = Texto(ext, "xCidade");
        e.endExt.xEstProvReg = Texto(ext, "xEstProvReg");
    }
    e.xLgr = Texto(Node, "xLgr");
    e.nro = Texto(Node, "nro");
    e.xCpl = Texto(Node, "xCpl");
    e.xBairro = Texto(Node, "xBairro");
}

void TNFSeRClass::LerImovel(const XmlNode& Node, TDadosimovel& i)
{
    if (!Node)
        return;
    i.inscImobFisc = Texto(Node, "inscImobFisc");
    i.cCIB = Texto(Node, "cCIB");
    LerEnderecoImovel(Filho(Node, "end"), i.ender);
}

void TNFSeRClass::LerEnderecoImovel(const XmlNode& Node, TenderImovel& e)
{
    if (!Node)
        return;
    // Unlike in LerEndereco, the CEP sits directly under the address, and neither a municipality
    // nor a foreign country is read.
    e.CEP = Texto(Node, "CEP");
    if (const XmlNode ext = Filho(Node, "endExt")) {
        e.endExt.cEndPost = Texto(ext, "cEndPost");
        e.endExt.xCidade = Texto(ext, "xCidade");
        e.endExt.xEstProvReg = Texto(ext, "xEstProvReg");
    }
    e.xLgr = Texto(Node, "xLgr");
    e.nro = Texto(Node, "nro");
    e.xCpl = Texto(Node, "xCpl");
    e.xBairro = Texto(Node, "xBairro");
}

void TNFSeRClass::LerValoresIBSCBS(const XmlNode& Node, Tvalorestrib& v)
{
    if (!Node)
        return;
    LerReeRepRes(Filho(Node, "gReeRepRes"), v.gReeRepRes);
    LerTrib(Filho(Node, "trib"), v.trib);
}

void TNFSeRClass::LerReeRepRes(const XmlNode& Node, TgReeRepRes& g)
{
    if (!Node)
        return;
    for (const XmlNode& d : Node.childElements()) {
        // Other children are skipped, so one item is added per "documentos" element, in document
        // order. Groups missing from it leave the matching part of the new item at its defaults.
        if (d.localName() != u"documentos")
            continue;
        TdocumentosCollectionItem& i = g.documentos.New();
        LerDFeNacional(Filho(d, "dFeNacional"), i.dFeNacional);
        LerDocFiscalOutro(Filho(d, "docFiscalOutro"), i.docFiscalOutro);
        LerDocOutro(Filho(d, "docOutro"), i.docOutro);
        LerFornecedor(Filho(d, "fornec"), i.fornec);
        i.dtEmiDoc = Data(d, "dtEmiDoc");
        i.dtCompDoc = Data(d, "dtCompDoc");
        const QString tp = Texto(d, "tpReeRepRes");
        // A missing type becomes trrr01 without going through the converter.
        i.tpReeRepRes = tp.isEmpty() ? TtpReeRepRes::trrr01 : StrTotpReeRepRes(tp);
        i.xTpReeRepRes = Texto(d, "xTpReeRepRes");
        i.vlrReeRepRes = Dec(d, "vlrReeRepRes");
    }
}

void TNFSeRClass::LerDFeNacional(const XmlNode& Node, TdFeNacional& d)
{
    if (!Node)
        return;
    d.tipoChaveDFe = StrTotipoChaveDFe(Texto(Node, "tipoChaveDFe"));
    d.xtipoChaveDFe = Texto(Node, "xTipoChaveDFe");
    d.ChaveDFe = Texto(Node, "chaveDFe");
}

void TNFSeRClass::LerDocFiscalOutro(const XmlNode& Node, TdocFiscalOutro& d)
{
    if (!Node)
        return;
    d.cMunDocFiscal = Int(Node, "cMunDocFiscal");
    d.nDocFiscal = Texto(Node, "nDocFiscal");
    d.xDocFiscal = Texto(Node, "xDocFiscal");
}

void TNFSeRClass::LerDocOutro(const XmlNode& Node, TdocOutro& d)
{
    if (!Node)
        return;
    d.nDoc = Texto(Node, "nDoc");
    d.xDoc = Texto(Node, "xDoc");
}

void TNFSeRClass::LerFornecedor(const XmlNode& Node, Tfornec& f)
{
    if (!Node)
        return;
    bool ok = false;
    f.CNPJCPF = ObterCNPJCPF(Node);
    f.NIF = Texto(Node, "NIF");
    f.cNaoNIF = StrToNaoNIF(ok, Texto(Node, "cNaoNIF"));
    f.xNome = Texto(Node, "xNome");
}

void TNFSeRClass::LerTrib(const XmlNode& Node, Ttrib& t)
{
    if (!Node)
        return;
    LergIBSCBS(Filho(Node, "gIBSCBS"), t.gIBSCBS);
}

void TNFSeRClass::LergIBSCBS(const XmlNode& Node, TgIBSCBS& g)
{
    if (!Node)
        return;
    // Both targets are filled from the one text: the converted code and, next to it, the Original
    // field. LerCCredPres below works in the same way.
    LerCSTIBSCBS(Texto(Node, "CST"), g.CST, g.CSTOriginal);
    g.cClassTrib = Texto(Node, "cClassTrib");
    LerCCredPres(Texto(Node, "cCredPres"), g.cCredPres, g.cCredPresOriginal);
    LergTribRegular(Filho(Node, "gTribRegular"), g.gTribRegular);
    LergDif(Filho(Node, "gDif"), g.gDif);
}

void TNFSeRClass::LergTribRegular(const XmlNode& Node, TgTribRegular& g)
{
    if (!Node)
        return;
    LerCSTIBSCBS(Texto(Node, "CSTReg"), g.CSTReg, g.CSTRegOriginal);
    g.cClassTribReg = Texto(Node, "cClassTribReg");
}

void TNFSeRClass::LergDif(const XmlNode& Node, TgDif& g)
{
    if (!Node)
        return;
    g.pDifUF = Dec(Node, "pDifUF");
    g.pDifMun = Dec(Node, "pDifMun");
    g.pDifCBS = Dec(Node, "pDifCBS");
}

// ---- IBS/CBS of the NFS-e ----

void TNFSeRClass::LerIBSCBSNFSe(const XmlNode& Node, TIBSCBSNfse& g)
{
    if (!Node)
        return;
    g.cLocalidadeIncid = Int(Node, "cLocalidadeIncid");
    g.xLocalidadeIncid = Texto(Node, "xLocalidadeIncid");
    QString nome;
    // Just the UF is wanted: the name found goes to a local and is dropped, because
    // xLocalidadeIncid comes from the document. Without IniParams the UF is left empty. The code
    // has to be read first, as it names the section.
    ObterCidadeUF(g.cLocalidadeIncid, g.UFLocalidadeIncid, nome);
    g.pRedutor = Dec(Node, "pRedutor");
    if (const XmlNode v = Filho(Node, "valores")) {
        g.valores.vBC = Dec(v, "vBC");
        g.valores.vCalcReeRepRes = Dec(v, "vCalcReeRepRes");
        if (const XmlNode uf = Filho(v, "uf")) {
            g.valores.uf.pIBSUF = Dec(uf, "pIBSUF");
            g.valores.uf.pRedAliqUF = Dec(uf, "pRedAliqUF");
            g.valores.uf.pAliqEfetUF = Dec(uf, "pAliqEfetUF");
        }
        if (const XmlNode m = Filho(v, "mun")) {
            g.valores.mun.pIBSMun = Dec(m, "pIBSMun");
            g.valores.mun.pRedAliqMun = Dec(m, "pRedAliqMun");
            g.valores.mun.pAliqEfetMun = Dec(m, "pAliqEfetMun");
        }
        if (const XmlNode f = Filho(v, "fed")) {
            g.valores.fed.pCBS = Dec(f, "pCBS");
            g.valores.fed.pRedAliqCBS = Dec(f, "pRedAliqCBS");
            g.valores.fed.pAliqEfetCBS = Dec(f, "pAliqEfetCBS");
        }
    }
    // The totals are independent of the "valores" group above, and each nested group is tested by
    // itself, so a partial document fills what it has and leaves the rest of the record alone.
    if (const XmlNode t = Filho(Node, "totCIBS")) {
        TtotCIBS& c = g.totCIBS;
        c.vTotNF = Dec(t, "vTotNF");
        if (const XmlNode r = Filho(t, "gTribRegular")) {
            c.gTribRegular.pAliqEfeRegIBSUF = Dec(r, "pAliqEfeRegIBSUF");
            c.gTribRegular.vTribRegIBSUF = Dec(r, "vTribRegIBSUF");
            c.gTribRegular.pAliqEfeRegIBSMun = Dec(r, "pAliqEfeRegIBSMun");
            c.gTribRegular.vTribRegIBSMun = Dec(r, "vTribRegIBSMun");
            c.gTribRegular.pAliqEfeRegCBS = Dec(r, "pAliqEfeRegCBS");
            c.gTribRegular.vTribRegCBS = Dec(r, "vTribRegCBS");
        }
        if (const XmlNode r = Filho(t, "gTribCompraGov")) {
            c.gTribCompraGov.pIBSUF = Dec(r, "pIBSUF");
            c.gTribCompraGov.vIBSUF = Dec(r, "vIBSUF");
            c.gTribCompraGov.pIBSMun = Dec(r, "pIBSMun");
            c.gTribCompraGov.vIBSMun = Dec(r, "vIBSMun");
            c.gTribCompraGov.pCBS = Dec(r, "pCBS");
            c.gTribCompraGov.vCBS = Dec(r, "vCBS");
        }
        if (const XmlNode r = Filho(t, "gIBS")) {
            c.gIBS.vIBSTot = Dec(r, "vIBSTot");
            if (const XmlNode p = Filho(r, "gIBSCredPres")) {
                c.gIBS.gIBSCredPres.pCredPresIBS = Dec(p, "pCredPresIBS");
                c.gIBS.gIBSCredPres.vCredPresIBS = Dec(p, "vCredPresIBS");
            }
            if (const XmlNode p = Filho(r, "gIBSUFTot")) {
                c.gIBS.gIBSUFTot.vDifUF = Dec(p, "vDifUF");
                c.gIBS.gIBSUFTot.vIBSUF = Dec(p, "vIBSUF");
            }
            if (const XmlNode p = Filho(r, "gIBSMunTot")) {
                c.gIBS.gIBSMunTot.vDifMun = Dec(p, "vDifMun");
                c.gIBS.gIBSMunTot.vIBSMun = Dec(p, "vIBSMun");
            }
        }
        if (const XmlNode r = Filho(t, "gCBS")) {
            if (const XmlNode p = Filho(r, "gCBSCredPres")) {
                c.gCBS.gCBSCredPres.pCredPresCBS = Dec(p, "pCredPresCBS");
                c.gCBS.gCBSCredPres.vCredPresCBS = Dec(p, "vCredPresCBS");
            }
            c.gCBS.vDifCBS = Dec(r, "vDifCBS");
            c.gCBS.vCBS = Dec(r, "vCBS");
        }
    }
}

// ---- the INI text ----

platform::IniFile TNFSeRClass::CarregarIni() const { return platform::iniDe(Arquivo); }

} // namespace kiv::fiscal::nfse
