/*
 * Common behaviour of the providers that follow the ABRASF layout: it turns the component's notes
 * into checked, signed requests and reads the replies back into notes and summaries. On the way
 * out, RpsDasNotas has RpsDoLote write, check, identify and sign each RPS, ParametrosLote gathers
 * the pieces, and MensagemEmissao wraps them with the prefixes and declarations worked out by
 * Emoldurar. On the way back, CarregarListaNfse goes through the returned notes, and CarregarNfse
 * matches one to a loaded note and adds a summary to the Response. The methods share the
 * configuration, the component's notes and the Response, where messages pile up, so callers look
 * at Response.Erros before sending. Services the layout lacks end in Recusar, which throws.
 */
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"

#include <QRegularExpression>

#include <functional>
#include <iterator>
#include <vector>

namespace kiv::fiscal::nfse {

using namespace abrasf;

namespace {

// The simple types of the ABRASF schemas, by element: what a value must look like, and what to say.
struct RegraRps {
    // Compared with the element's local name, case included, so a namespace prefix in the RPS
    // makes no difference.
    const char* nome;
    // Written without anchors: expressaoDaRegra adds them when it compiles the expression.
    const char* padrao;
    // Completes the sentence "O campo ... deve ...", so it starts with an infinitive and has no
    // final full stop.
    const char* deveSer;
};

// Takes one to 13 digits and, optionally, a point with one or two decimals: "1500" and "1500.00"
// pass, while "1500.005", "1500,00" and "-1.00" are refused.
constexpr const char* kValor = "[0-9]{1,13}(\\.[0-9]{1,2})?";
constexpr const char* kDeveValor = "ser um valor não negativo, com até duas casas decimais";

// A rule's position here is also its index in expressaoDaRegra, which compiles them in this same
// order. Texts that may hold line breaks use [\s\S], since a dot does not match a line feed.
// RazaoSocial has no row because its limit comes as a parameter of the check.
const RegraRps kRegrasRps[] = {
    {"ValorServicos", kValor, kDeveValor},         {"ValorDeducoes", kValor, kDeveValor},
    {"ValorPis", kValor, kDeveValor},              {"ValorCofins", kValor, kDeveValor},
    {"ValorInss", kValor, kDeveValor},             {"ValorIr", kValor, kDeveValor},
    {"ValorCsll", kValor, kDeveValor},             {"ValorCpp", kValor, kDeveValor},
    {"OutrasRetencoes", kValor, kDeveValor},       {"ValTotTributos", kValor, kDeveValor},
    {"ValorIss", kValor, kDeveValor},              {"ValorIssRetido", kValor, kDeveValor},
    {"BaseCalculo", kValor, kDeveValor},           {"ValorLiquidoNfse", kValor, kDeveValor},
    {"DescontoIncondicionado", kValor, kDeveValor}, {"DescontoCondicionado", kValor, kDeveValor},
    {"Aliquota", "[0-9]{1,4}(\\.[0-9]{1,4})?", "ser uma alíquota não negativa, com até quatro casas decimais"},
    {"Discriminacao", "[\\s\\S]{1,2000}", "ter no máximo 2000 caracteres"},
    {"Cpf", "[0-9]{11}", "ter 11 dígitos"},
    {"Cnpj", "[0-9]{14}", "ter 14 dígitos"},
    {"NomeFantasia", ".{1,60}", "ter no máximo 60 caracteres"},
    {"Email", ".{1,80}", "ter no máximo 80 caracteres"},
    {"Cep", "[0-9]{8}", "ter 8 dígitos"},
    {"Uf", "[A-Z]{2}", "ser a sigla de uma UF"},
    {"CodigoMunicipio", "[0-9]{7}", "ter os 7 dígitos do código IBGE"},
    {"InscricaoMunicipal", ".{1,15}", "ter no máximo 15 caracteres"},
    {"OutrasInformacoes", "[\\s\\S]{1,255}", "ter no máximo 255 caracteres"},
};

// Not a row of the table: it replaces the Cnpj row's expression when criticarRps is called with
// cnpjComCpf.
constexpr const char* kCnpjOuCpf = "[0-9]{11}|[0-9]{14}";

// Builds the path shown in the messages by climbing from the element to the RPS group that holds
// it, that group left out: a bad ValorIss comes out as "Servico/Valores/ValorIss", which tells it
// from an element of the same name elsewhere.
QString caminhoRps(const XmlNode& no)
{
    QStringList partes;
    // The climb ends at the nearest of the three groups, or past the root when none of them is
    // above. Names are prepended because the walk goes from the leaf upwards.
    for (XmlNode n = no; n && n.localName() != u"InfDeclaracaoPrestacaoServico" && n.localName() != u"InfRps"
                         && n.localName() != u"Rps";
         n = n.parent())
        partes.prepend(n.localName());
    return partes.join(QLatin1Char('/'));
}

// The rules' expressions, compiled once (every RPS of a batch goes through them): the i-th rule's, and past
// the last, the CNPJ's of a town that takes a CPF there too.
const QRegularExpression& expressaoDaRegra(size_t i)
{
    // A local static is initialised on the first call and only once, even with several threads
    // calling.
    static const std::vector<QRegularExpression> todas = [] {
        const auto compilar = [](const char* p) {
            // The group makes the anchors hold for both sides of an alternation. Without it,
            // "^[0-9]{11}|[0-9]{14}$" would accept 11 digits followed by anything else.
            QRegularExpression re(QStringLiteral("^(?:%1)$").arg(QString::fromUtf8(p)));
            re.optimize();
            return re;
        };
        std::vector<QRegularExpression> v;
        for (const RegraRps& r : kRegrasRps)
            v.push_back(compilar(r.padrao));
        // Has to be added after the loop: criticarRps asks for it at index std::size(kRegrasRps),
        // the first one past the table's rows.
        v.push_back(compilar(kCnpjOuCpf));
        return v;
    }();
    // The index is not checked, so it must not go beyond std::size(kRegrasRps).
    return todas[i];
}

// Goes down the tree and checks the elements without children, adding one message for each rule
// broken instead of stopping at the first. The caller therefore gets the problems of the whole RPS
// at once, in document order.
void criticarRps(const XmlNode& no, int tamanhoRazao, const QStringList& vaziosAceitos, bool cnpjComCpf, QStringList& erros)
{
    // A signature's contents belong to the XML signature standard and not to the layout's fields,
    // so the whole branch is skipped.
    if (no.localName() == u"Signature")
        return;
    const QList<XmlNode> filhos = no.childElements();
    if (!filhos.isEmpty()) {
        for (const XmlNode& f : filhos)
            criticarRps(f, tamanhoRazao, vaziosAceitos, cnpjComCpf, erros);
        return;
    }
    // Kept untrimmed for the rules below: " 12345678" fails as a Cep because of the space, while a
    // value made of spaces alone is treated as empty.
    const QString valor = no.text();
    const QString nome = no.localName();
    const auto caminho = [&no] { return caminhoRps(no); };
    // An empty element the layout writes is refused where the schema's type wants a value (the rules
    // below); a municipal layout's own elements are its writer's business.
    if (valor.trimmed().isEmpty()) {
        // Holds local names that the provider may send empty; for them the rules are not looked
        // at.
        if (vaziosAceitos.contains(nome))
            return;
        // An empty element gets a message only if the table has a rule for its name, so an empty
        // RazaoSocial or a town's own element passes here.
        for (const RegraRps& r : kRegrasRps)
            if (nome == QLatin1String(r.nome))
                erros << QStringLiteral("O campo %1 não foi informado.").arg(caminho());
        return;
    }
    // Compared here rather than by an expression because the limit is a parameter, given by
    // TamanhoRazaoSocial() when the check comes from RpsDoLote.
    if (nome == u"RazaoSocial" && valor.size() > tamanhoRazao) {
        erros << QStringLiteral("O campo %1 deve ter no máximo %2 caracteres.").arg(caminho()).arg(tamanhoRazao);
        return;
    }
    for (size_t i = 0; i < std::size(kRegrasRps); ++i) {
        // A copy, because the Cnpj case below swaps its expression and message without touching
        // the shared table.
        RegraRps r = kRegrasRps[i];
        if (nome != QLatin1String(r.nome))
            continue;
        size_t regra = i;
        // The message and the expression's index must change together: r supplies only the words,
        // while regra picks the expression that is really matched.
        if (cnpjComCpf && nome == u"Cnpj") {
            r = {r.nome, kCnpjOuCpf, "ter 11 ou 14 dígitos"};
            regra = std::size(kRegrasRps);
        }
        if (!expressaoDaRegra(regra).match(valor).hasMatch()) {
            // Long values are cut to 37 characters plus "...", 40 in all, so that a 2000-character
            // Discriminacao does not flood the message.
            const QString mostrado = valor.size() > 40 ? valor.left(37) + QStringLiteral("...") : valor;
            erros << QStringLiteral("O campo %1 (\"%2\") deve %3.").arg(caminho(), mostrado, QString::fromUtf8(r.deveSer));
        }
    }
}

} // namespace

// Checks an RPS given as text. Text that cannot be parsed returns the parser's message alone and
// leaves `lido` as it was; otherwise `lido`, when given, receives the tree even if rules were
// broken.
QStringList CriticarRpsABRASF(const QString& xmlRps, int tamanhoRazaoSocial, const QStringList& vaziosAceitos,
                              bool cnpjComCpf, XmlDocument* lido)
{
    QStringList erros;
    XmlDocument doc;
    try {
        doc = XmlDocument::parse(xmlRps);
    } catch (const platform::xml::XmlError& e) {
        erros << e.message();
        return erros;
    }
    // Must come before the move below, which hands the tree over and leaves `doc` without it.
    criticarRps(doc.root(), tamanhoRazaoSocial, vaziosAceitos, cnpjComCpf, erros);
    if (lido)
        *lido = std::move(doc);
    return erros;
}

namespace {

// Whether a reader would find in `texto`, written from a tree, that tree's elements and texts: not where the
// text holds a character XML refuses (a control character) or a carriage return a reader makes a line feed of
// (the writer writes one as a reference, which reads back as it was, but not inside CDATA).
bool lidoComoEscrito(const XmlDocument& escrito, QStringView texto)
{
    // Without a tree from the writer there is nothing to check directly, so the caller falls back
    // to parsing the text.
    if (escrito.root().isNull())
        return false;
    // Any character below 0x20 other than tab and line feed gives false, and that includes the
    // carriage return. The cost of a needless false is just a second parse, while a wrong true
    // would check a tree that differs from the text.
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == 0xFFFE || u == 0xFFFF || (u < 0x20 && u != u'\t' && u != u'\n'))
            return false;
    }
    return true;
}

} // namespace

// Checks the writer's own tree when the text surely reads the same, and otherwise parses the text.
// `lido` is filled only in the second case; RpsDoLote relies on this, taking a null root to mean
// that the writer's tree was used.
QStringList CriticarRpsABRASF(const XmlDocument& escrito, const QString& xmlRps, int tamanhoRazaoSocial,
                              const QStringList& vaziosAceitos, bool cnpjComCpf, XmlDocument* lido)
{
    if (!lidoComoEscrito(escrito, xmlRps))
        return CriticarRpsABRASF(xmlRps, tamanhoRazaoSocial, vaziosAceitos, cnpjComCpf, lido);
    QStringList erros;
    criticarRps(escrito.root(), tamanhoRazaoSocial, vaziosAceitos, cnpjComCpf, erros);
    return erros;
}

// The base class runs first so that the values set here replace its own.
void TZUDaNFSeProviderABRASF::Configuracao()
{
    TZUDaNFSeXProvider::Configuracao();
    FpFormatoDataRecebimento = FpFormatoDataEmissao = FpFormatoDataHora = TZUDaTipoCampo::tcDatHor;
    FConfigGeral.Layout = TLayout::loABRASF;
    // The layout's table of messages: E10 "RPS já informado" (the same number, series and type already there).
    static constexpr std::string_view kRpsJaInformado[] = {"E10"};
    // The array has static storage, so it is still there after this method returns if the field
    // refers to it.
    FCodigos.RpsJaInformado = kRpsJaInformado;
}

// Sets a provider's namespace and layout version. The header is generated last, so that
// GerarCabecalho finds the namespace and both version fields already in place.
void TZUDaNFSeProviderABRASF::DefinirVersao(const char* nameSpace, const QString& versao)
{
    SetXmlNameSpace(QString::fromLatin1(nameSpace));
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = versao;
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

// Works out, for one service, the declarations of its outer element and the prefixes of its tags:
// Prefixo for the message's own elements, Prefixo2 for those of the RPS namespace. With prefixes
// "a" and "b" and two different namespaces, NameSpace holds both declarations, Prefixo is "a:" and
// Prefixo2 is "b:". A prefix is stored with its colon, or empty, so the builders can simply put it
// before a name.
TZUDaNFSeProviderABRASF::Moldura TZUDaNFSeProviderABRASF::Emoldurar(const TDocElement& D,
                                                                    const TDocElement& comparar) const
{
    Moldura r;
    const QString& prefixo = FConfigMsgDados.Prefixo;
    const QString& prefixoTS = FConfigMsgDados.PrefixoTS;
    // A service without a namespace gets no declaration, and its Prefixo stays empty even if one
    // is configured, since the prefix would be undeclared.
    if (!D.xmlns.isEmpty()) {
        r.NameSpace = declaracao(prefixo, D.xmlns);
        if (!prefixo.isEmpty())
            r.Prefixo = prefixo + QLatin1Char(':');
    }
    const QString& nsRps = FConfigMsgDados.XmlRps.xmlns;
    if (nsRps.isEmpty())
        return r;
    // The second declaration needs a namespace other than the compared one and at least one
    // prefix. With both prefixes empty, the two would be default declarations on the same element,
    // a repeated attribute that XML does not allow.
    if (nsRps != comparar.xmlns && (!prefixo.isEmpty() || !prefixoTS.isEmpty())) {
        r.NameSpace += declaracao(prefixoTS, nsRps);
        if (!prefixoTS.isEmpty())
            r.Prefixo2 = prefixoTS + QLatin1Char(':');
    } else if (!prefixoTS.isEmpty()) {
        // With the same namespace nothing more is declared, but the configured prefix is still
        // used in the inner tags.
        r.Prefixo2 = prefixoTS + QLatin1Char(':');
    }
    return r;
}

// Clears the whole structure before filling the four framing fields; Id, version, RPS list and the
// rest are left for the caller to set afterwards.
TNFSeParamsResponse TZUDaNFSeProviderABRASF::Parametros(const Moldura& m, const QString& tagEnvio)
{
    TNFSeParamsResponse p;
    p.Clear();
    p.TagEnvio = tagEnvio;
    p.Prefixo = m.Prefixo;
    p.Prefixo2 = m.Prefixo2;
    p.NameSpace = m.NameSpace;
    return p;
}

// Puts the pieces together as they come: NameSpace must bring its own leading space, and `corpo`
// must already be well-formed XML with its values escaped.
QString TZUDaNFSeProviderABRASF::Envelope(const TNFSeParamsResponse& Params, const QString& tag, const QString& corpo)
{
    const QString& p = Params.Prefixo;
    return QLatin1Char('<') + p + tag + Params.NameSpace + QLatin1Char('>') + corpo + QStringLiteral("</") + p + tag
           + QLatin1Char('>');
}

QString TZUDaNFSeProviderABRASF::AtributoId() const
{
    return FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : QStringLiteral("ID");
}

// The result says whether the Response has no errors at all, not just none from this count: an
// error recorded earlier also makes it false.
bool TZUDaNFSeProviderABRASF::ChecarQuantidade(TNFSeWebserviceResponse& Response, int maximo)
{
    const int n = Componente().NotasFiscais().Count();
    if (n < 1)
        erro(Response, "X002", QStringLiteral("Nenhum RPS adicionado ao componente."));
    if (n > maximo)
        erro(Response, "X003", QStringLiteral("Conjunto de RPS transmitidos (máximo de %1 RPS) excedido. Quantidade atual: %2")
                                   .arg(maximo)
                                   .arg(n));
    return Response.Erros.Count() == 0;
}

// Collects the missing batch number and both limits before answering. With no RPS and a MinRps of
// 2, the Response gets X002 and X005 together.
bool TZUDaNFSeProviderABRASF::ChecarLote(TNFSeEmiteResponse& Response, bool minimo)
{
    const int n = Componente().NotasFiscais().Count();
    if (Response.NumeroLote.isEmpty())
        erro(Response, "X111", QStringLiteral("Número do Lote não informado."));
    // Its result can be ignored because the last line counts the errors it adds. MaxRps and MinRps
    // have to be set in the Response before this call.
    ChecarQuantidade(Response, Response.MaxRps);
    if (minimo && n < Response.MinRps)
        erro(Response, "X005", QStringLiteral("Conjunto de RPS transmitidos (mínimo de %1 RPS). Quantidade atual: %2")
                                   .arg(Response.MinRps)
                                   .arg(n));
    return Response.Erros.Count() == 0;
}

// The RPS text with its signed element carrying an Id (given one, named `identificador` or "Id", when it has
// none); `inf` and `idAttr` come back naming it.
QString ComIdDoRps(const QString& xml, const QString& doc, const TNFSe& n, const QString& identificador, QString& inf,
                   QString& idAttr, XmlDocument* lido, bool doTexto)
{
    // The RPS goes inside its batch or request: its signature names the signed element by its Id, never the
    // whole RPS document, which there is the message around it. An element without an Id is given one.
    XmlDocument d;
    // There are three cases. A tree read from this very text (doTexto) is taken over and may be
    // changed; the writer's tree (escrito) is only looked into; with no tree the text is parsed
    // here.
    const bool escrito = lido && !lido->root().isNull() && !doTexto;
    if (lido && !lido->root().isNull() && doTexto) {
        d = std::move(*lido);
    } else if (!escrito) {
        try {
            d = XmlDocument::parse(xml);
        } catch (const std::exception&) {
            // Text that cannot be parsed goes back unchanged, with `inf` and `idAttr` as they
            // came.
            return xml;
        }
    }
    const XmlDocument& arvore = escrito ? *lido : d;
    // Drops a prefix: "ns:InfRps" gives "InfRps". Without a colon indexOf returns -1, so the cut
    // starts at 0 and the name stays whole.
    const auto local = [](const QString& nome) { return nome.mid(nome.indexOf(QLatin1Char(':')) + 1); };
    // Depth first, in document order, so the first element of that name wins. It is a
    // std::function because the lambda has to call itself.
    std::function<XmlNode(const XmlNode&, const QString&)> achar = [&](const XmlNode& e, const QString& nome) -> XmlNode {
        if (e.localName() == nome)
            return e;
        for (const XmlNode& f : e.childElements())
            if (const XmlNode a = achar(f, nome))
                return a;
        return {};
    };
    XmlNode alvo;
    // Without a name for the signed element, the first child of the document element is taken, or
    // that element itself when it has no children.
    if (!inf.isEmpty()) {
        alvo = achar(arvore.root(), local(inf));
    } else if (const XmlNode raiz = achar(arvore.root(), local(doc))) {
        const QList<XmlNode> filhos = raiz.childElements();
        alvo = filhos.isEmpty() ? raiz : filhos.first();
    }
    if (!alvo)
        return xml;
    // The name asked for is tried first, then the usual spellings. An empty attribute counts as
    // missing, and idAttr comes back with the spelling found, which the signature must use.
    for (const QString& a : {idAttr, QStringLiteral("Id"), QStringLiteral("id"), QStringLiteral("ID")})
        if (!alvo.attribute(a).value_or(QString()).isEmpty()) {
            idAttr = a;
            return xml;
        }
    // The writer's tree is not the one to change, so the call is repeated without it. The text is
    // then parsed, and the Id goes into that new tree; `inf` and `idAttr` are still as received at
    // this point.
    if (escrito)
        return ComIdDoRps(xml, doc, n, identificador, inf, idAttr);
    idAttr = identificador.isEmpty() ? QStringLiteral("Id") : identificador;
    // A note without an ID of its own gets one from its RPS number: number 123 gives "Rps_123".
    // The letters in front matter, since an XML ID may not start with a digit.
    alvo.setAttribute(idAttr, n.InfID.ID.isEmpty() ? QStringLiteral("Rps_") + soDigitos(n.IdentificacaoRps.Numero) : n.InfID.ID);
    if (inf.isEmpty())
        inf = alvo.localName();
    QString r = QString::fromUtf8(d.toXml());
    // An existing declaration is removed before the UTF-8 one goes in, because a document may have
    // only one, at its very start.
    if (!DeclaraUtf8(r.left(50)))
        r = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + SemDeclaracaoXml(r);
    return r;
}

// Takes one note from its data to the XML that goes into the batch. A note that breaks the
// schema's rules adds X800 messages to the Response and returns an empty string, without being
// signed or saved here.
QString TZUDaNFSeProviderABRASF::RpsDoLote(TNFSeWebserviceResponse& Response, TNotaFiscal& nota, const QString& prefixo2,
                                           bool assinar, const QString& doc, const QString& inf)
{
    // the writer's tree serves the check and the Id while the text reads as it (no second reading)
    XmlDocument escrito;
    nota.GerarXML(&escrito);
    // What the layout's schema refuses stops here, before the signature, naming the field.
    XmlDocument lido;
    const QStringList criticas =
        CriticarRpsABRASF(escrito, nota.XmlRps, TamanhoRazaoSocial(), VaziosAceitos(), CnpjComCpf(), &lido);
    // The RPS number goes into the message because a batch gathers the problems of many notes in
    // the same list.
    for (const QString& c : criticas)
        erro(Response, "X800", QStringLiteral("RPS %1: %2").arg(nota.NFSe().IdentificacaoRps.Numero, c));
    if (!criticas.isEmpty())
        return {};
    QString xml = nota.XmlRps;
    if (!DeclaraUtf8(xml.left(50)))
        xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + SemDeclaracaoXml(xml);
    // Both changes have to come before the signature: altering the signed element afterwards would
    // make its digest no longer match.
    xml = RpsAntesDeAssinar(semQuebras(xml));
    if (assinar) {
        QString idAttr = AtributoIdRps();
        QString alvo = inf;
        // the tree of the check serves while nothing but the declaration changed the text since
        const bool mesmoTexto = SemDeclaracaoXmlVista(xml) == SemDeclaracaoXmlVista(nota.XmlRps);
        // `lido` has a root only when the check had to parse the text, so this tells which of the
        // two trees may be handed over.
        const bool doTexto = !lido.root().isNull();
        // If RpsAntesDeAssinar or the removal of breaks altered the text, the trees no longer
        // describe it and null is passed, which makes ComIdDoRps parse the new text.
        xml = ComIdDoRps(xml, doc, nota.NFSe(), FConfigGeral.Identificador, alvo, idAttr,
                         mesmoTexto ? (doTexto ? &lido : &escrito) : nullptr, doTexto);
        // Read after ComIdDoRps, which may have just created the Id and changed idAttr to the
        // spelling found.
        const QString idValor = GetIdSignatureValue(xml, doc, idAttr);
        xml = Componente().SSL().Assinar(xml, prefixo2 + doc, alvo, {}, {}, {}, idAttr, idValor);
    }
    // The note keeps and saves the full text with its declaration. The returned copy goes without
    // it, since an XML declaration is not allowed in the middle of the batch, and AjustarTagRps
    // touches only that copy.
    nota.XmlRps = xml;
    SalvarXmlRps(nota);
    return AjustarTagRps(SemDeclaracaoXml(xml));
}

QString TZUDaNFSeProviderABRASF::RpsDoLote(TNFSeWebserviceResponse& Response, TNotaFiscal& nota, const QString& prefixo2,
                                           bool assinar)
{
    return RpsDoLote(Response, nota, prefixo2, assinar, FConfigMsgDados.XmlRps.DocElemento,
                     FConfigMsgDados.XmlRps.InfElemento);
}

// Goes on after a refused RPS, so that one call reports the problems of the whole batch. A refused
// one contributes an empty string to the list, which is why the result is not to be sent while
// Response.Erros has entries.
QString TZUDaNFSeProviderABRASF::RpsDasNotas(TNFSeWebserviceResponse& Response, const QString& prefixo2, bool assinar)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    // joined once at its size: grown RPS by RPS, the list was copied again at each doubling
    QStringList lista;
    lista.reserve(notas.Count());
    for (int i = 0; i < notas.Count(); ++i)
        lista << RpsDoLote(Response, notas.Items(i), prefixo2, assinar);
    return lista.join(QString());
}

// Comes with its leading space, ready to follow a tag name: attribute "versao" and version "2.04"
// give ` versao="2.04"`. It is empty when no attribute name is configured.
QString TZUDaNFSeProviderABRASF::AtributoVersao() const
{
    if (FConfigWebServices.AtribVerLote.isEmpty())
        return {};
    return QLatin1Char(' ') + FConfigWebServices.AtribVerLote + QStringLiteral("=\"") + esc(FConfigWebServices.VersaoDados)
           + QLatin1Char('"');
}

// Adds to the framing what the batch element needs. NameSpace2 repeats the declarations on LoteRps
// only for providers with GerarNSLoteRps set; for the others it stays empty.
TNFSeParamsResponse TZUDaNFSeProviderABRASF::ParametrosLote(const TNFSeEmiteResponse& Response, const TDocElement& D,
                                                            const Moldura& m, const QString& lista)
{
    TNFSeParamsResponse params = Parametros(m, D.DocElemento);
    params.NameSpace2 = FConfigMsgDados.GerarNSLoteRps ? m.NameSpace : QString();
    params.Versao = AtributoVersao();
    params.IdAttr = GerarIdLote(Response.NumeroLote);
    params.Xml = semQuebras(lista);
    return params;
}

// Expects `prestador` and Params.Xml as finished XML, and IdAttr, Versao and NameSpace2 with their
// own leading spaces. QuantidadeRps counts the component's notes rather than the RPS in the list,
// so the two agree only if the list was made from all of them, as RpsDasNotas does.
QString TZUDaNFSeProviderABRASF::EnvelopeDoLote(const TNFSeEmiteResponse& Response, const TNFSeParamsResponse& Params,
                                                const QString& prestador) const
{
    // one expression: the RPS list, nearly all of the message, is copied once
    const QString& p = Params.Prefixo;
    const QString& p2 = Params.Prefixo2;
    const QString& tag = Params.TagEnvio;
    return QLatin1Char('<') + p + tag + Params.NameSpace + QLatin1Char('>') + QLatin1Char('<') + p
           + QStringLiteral("LoteRps") + Params.NameSpace2 + Params.IdAttr + Params.Versao + QLatin1Char('>')
           + el(p2 + QStringLiteral("NumeroLote"), esc(Response.NumeroLote)) + prestador
           + el(p2 + QStringLiteral("QuantidadeRps"), QString::number(Componente().NotasFiscais().Count()))
           + QLatin1Char('<') + p2 + QStringLiteral("ListaRps>") + Params.Xml + QStringLiteral("</") + p2
           + QStringLiteral("ListaRps></") + p + QStringLiteral("LoteRps></") + p + tag + QLatin1Char('>');
}

// Outside a batch the RPS goes straight into the envelope. In a batch, the issuer's document and
// registration stand directly in LoteRps, or inside a Prestador element with the prefix
// `prestadorEm` when GerarPrestadorLoteRps is set.
QString TZUDaNFSeProviderABRASF::MensagemEmissao(const TNFSeEmiteResponse& Response, const TNFSeParamsResponse& Params,
                                                 bool lote, const QString& prestadorEm) const
{
    if (!lote)
        return Envelope(Params, Params.TagEnvio, Params.Xml);
    QString prestador = EmitenteComInscricao(Params.Prefixo2);
    if (FConfigMsgDados.GerarPrestadorLoteRps)
        prestador = el(prestadorEm + QStringLiteral("Prestador"), prestador);
    return EnvelopeDoLote(Response, Params, prestador);
}

QString TZUDaNFSeProviderABRASF::DocumentoEmitente(const QString& p2) const
{
    return el(p2 + QStringLiteral("CpfCnpj"), GetCpfCnpj(Componente().Configuracoes().Geral().Emitente.CNPJ, p2));
}

QString TZUDaNFSeProviderABRASF::EmitenteComInscricao(const QString& p2) const
{
    return DocumentoEmitente(p2) + GetInscMunic(Componente().Configuracoes().Geral().Emitente.InscMun, p2);
}

// Takes two prefixes because the wrapper belongs to the message and its contents to the RPS types.
QString TZUDaNFSeProviderABRASF::GrupoPrestador(const QString& p, const QString& p2) const
{
    return el(p + QStringLiteral("Prestador"), EmitenteComInscricao(p2));
}

void TZUDaNFSeProviderABRASF::MensagensRetorno(const XmlNode& no, TNFSeWebserviceResponse& Response)
{
    ProcessarMensagemErros(no, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
}

// Finds the reply's main group under either of two names; a null `outro` means there is only one.
// Messages are read at the root first, so they reach the Response even if the group is missing,
// and then inside the group. A null node tells the caller to stop.
XmlNode TZUDaNFSeProviderABRASF::GrupoDaResposta(const XmlNode& raiz, TNFSeWebserviceResponse& Response,
                                                 const char* nome, const char* outro, const char* codigo,
                                                 const QString& descricao)
{
    MensagensRetorno(raiz, Response);
    const XmlNode g = outro ? filhoOu(raiz, nome, outro) : filho(raiz, nome);
    if (!presente(g, Response, codigo, descricao))
        return {};
    MensagensRetorno(g, Response);
    return g;
}

QDateTime TZUDaNFSeProviderABRASF::DataDaResposta(const XmlNode& pai, const char* nome, TZUDaTipoCampo tipo,
                                                  TNFSeWebserviceResponse& Response)
{
    const XmlNode n = filho(pai, nome);
    const QString t = n ? n.text().trimmed() : QString();
    // Recognises a date written year first, whatever format is configured. "2024-05-10T08:00:00"
    // qualifies: 2024 is above zero and a dash follows. "10/05/2024" does not, because "10/0" is
    // no number, nor does "20240510", whose fifth character is a digit; both are read with `tipo`.
    const bool anoPrimeiro = t.size() > 4 && t.left(4).toInt() > 0 && !t[4].isDigit();
    try {
        return ObterConteudoNo(n, anoPrimeiro ? TZUDaTipoCampo::tcDatHor : tipo).toDateTime();
    } catch (const std::exception&) {
        // An unreadable date becomes an alert and a null date, not an error, so the rest of the
        // reply is still read.
        mensagem(Response.Alertas, {}, QStringLiteral("Data em formato não reconhecido (%1): %2").arg(QLatin1String(nome), t), {});
        return {};
    }
}

void TZUDaNFSeProviderABRASF::LerRecepcao(const XmlNode& raiz, TNFSeWebserviceResponse& Response)
{
    MensagensRetorno(raiz, Response);
    Response.Data = DataDaResposta(raiz, "DataRecebimento", FpFormatoDataRecebimento, Response);
    Response.Protocolo = texto(raiz, "Protocolo");
}

// Tells a missing list (X202) from a list that is there but empty (semNfse), and is true only when
// there is something to go through.
bool TZUDaNFSeProviderABRASF::ChecarListaNfse(const XmlNode& lista, const QList<XmlNode>& comps,
                                              TNFSeWebserviceResponse& Response)
{
    if (!lista)
        erro(Response, "X202", QStringLiteral("Lista de NFSe não encontrada! (ListaNfse)"));
    else if (comps.isEmpty())
        semNfse(Response);
    return lista && !comps.isEmpty();
}

// Turns the node back into text because CarregarXmlNFSe takes text. Callers must go on with the
// returned pointer, which may be null; in that case nothing is saved.
TNotaFiscal* TZUDaNFSeProviderABRASF::CarregarNota(TNotaFiscal* nota, const XmlNode& comp)
{
    nota = CarregarXmlNFSe(nota, QString::fromUtf8(XmlDocument::elementToXml(comp)));
    if (nota)
        SalvarXmlNfse(*nota);
    return nota;
}

void TZUDaNFSeProviderABRASF::LerNumeroDaNota(const XmlNode& inf, TNFSeWebserviceResponse& Response,
                                              QString& codigoVerificacao) const
{
    Response.NumeroNota = texto(inf, "Numero");
    codigoVerificacao = texto(inf, "CodigoVerificacao");
    Response.Data = DataDaResposta(inf, "DataEmissao", FpFormatoDataEmissao, Response);
}

void TZUDaNFSeProviderABRASF::LerRetornoLote(TNFSeConsultaLoteRpsResponse& Response,
                                             const std::function<void(const XmlNode&)>& ler)
{
    if (Response.ArquivoRetorno.isEmpty()) {
        erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    // Set before the reply is read, so that `ler` can replace it with what the reply says.
    Response.Situacao = QStringLiteral("3");
    comResposta(Response, [&](const XmlNode& raiz) {
        MensagensRetorno(raiz, Response);
        ler(raiz);
    });
}

// Builds the optional filters of a query. The number is reduced to its digits and left out if none
// remain; the period needs both dates, and a single one is ignored. Times are dropped: 2024-05-10
// 08:30 goes as "2024-05-10".
QString TZUDaNFSeProviderABRASF::FiltroNumeroPeriodo(const TInfConsultaNFSe& q, const QString& p, const QString& periodo)
{
    QString r;
    const QString numero = soDigitos(q.NumeroIniNFSe);
    if (!numero.isEmpty())
        r += el(p + QStringLiteral("NumeroNfse"), numero);
    if (temData(q.DataInicial) && temData(q.DataFinal))
        r += el(p + periodo, el(p + QStringLiteral("DataInicial"), q.DataInicial.date().toString(QStringLiteral("yyyy-MM-dd")))
                                 + el(p + QStringLiteral("DataFinal"), q.DataFinal.date().toString(QStringLiteral("yyyy-MM-dd"))));
    return r;
}

// The document decides whether the group exists: without it the result is empty, even if `im` or
// `antes` has a value. `antes` is finished XML placed first inside the group.
QString TZUDaNFSeProviderABRASF::FiltroParte(const QString& p, const QString& p2, const QString& nome, const QString& cnpj,
                                             const QString& im, const QString& antes) const
{
    if (cnpj.isEmpty())
        return {};
    return el(p + nome, antes + el(p2 + QStringLiteral("CpfCnpj"), GetCpfCnpj(cnpj, p2)) + GetInscMunic(im, p2));
}

// ---- the batch query and the query by RPS ----

void TZUDaNFSeProviderABRASF::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    // The check of the protocol is an argument, so it has run, and recorded its message, before
    // PrepararCom starts. The generator goes along as a member pointer.
    PrepararCom(Response, comProtocolo(Response, Response.Protocolo), FConfigMsgDados.ConsultarLote,
                &TZUDaNFSeProviderABRASF::GerarMsgDadosConsultaLoteRps);
}

void TZUDaNFSeProviderABRASF::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    PrepararCom(Response, comRps(Response, Response.NumeroRps), FConfigMsgDados.ConsultarNFSeRps,
                &TZUDaNFSeProviderABRASF::GerarMsgDadosConsultaNFSeporRps);
}

// The three values are escaped here because Envelope inserts its body as it is.
void TZUDaNFSeProviderABRASF::GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response,
                                                              TNFSeParamsResponse& Params)
{
    const QString& p = Params.Prefixo;
    const QString& p2 = Params.Prefixo2;
    const QString id = el(p + QStringLiteral("IdentificacaoRps"),
                          el(p2 + QStringLiteral("Numero"), esc(Response.NumeroRps))
                              + el(p2 + QStringLiteral("Serie"), esc(Response.SerieRps))
                              + el(p2 + QStringLiteral("Tipo"), esc(Response.TipoRps)));
    Response.ArquivoEnvio = Envelope(Params, Params.TagEnvio, id + GrupoPrestador(p, p2));
}

// ---- the returned NFS-e ----

XmlNode TZUDaNFSeProviderABRASF::NfseDe(const XmlNode& comp) const { return filho(comp, "Nfse"); }

// Looks for the RPS identification directly in InfNfse, when the layout allows it there, and then
// in the declaration's Rps group. `achou` becomes false only if the declaration itself is missing;
// a declaration without the identification gives a null node with `achou` true, which is an NFS-e
// without an RPS number.
XmlNode TZUDaNFSeProviderABRASF::IdentificacaoRpsDe(const XmlNode& inf, bool idNaInfNfse, bool& achou) const
{
    achou = true;
    const XmlNode id = idNaInfNfse ? filho(inf, "IdentificacaoRps") : XmlNode();
    if (id)
        return id;
    const XmlNode infDecl = declaracaoDe(inf);
    achou = bool(infDecl);
    return filho(filho(infDecl, "Rps"), "IdentificacaoRps");
}

// Records one returned NFS-e. False means that InfNfse or the declaration was missing, and then no
// summary is added. The Response's own number, series and code are overwritten at each call, so
// after a list they describe the last note, while Resumos keeps them all.
bool TZUDaNFSeProviderABRASF::CarregarNfse(const XmlNode& ANode, const XmlNode& ACompNfse,
                                           TNFSeWebserviceResponse& Response, QString& codigoVerificacao,
                                           bool idNaInfNfse)
{
    const XmlNode inf = filho(ANode, "InfNfse");
    if (!inf)
        return false;
    bool achou = false;
    const XmlNode id = IdentificacaoRpsDe(inf, idNaInfNfse, achou);
    if (!achou)
        return false;
    const QString numero = texto(inf, "Numero");
    const QString codigo = texto(inf, "CodigoVerificacao");
    const QString rps = texto(id, "Numero");
    const QString serie = texto(id, "Serie");
    TNFSeResumoCollectionItem& r = Response.Resumos.New();
    r.NumeroNota = numero;
    r.Data = DataDaResposta(inf, "DataEmissao", FpFormatoDataEmissao, Response);
    r.CodigoVerificacao = codigo;
    r.NumeroRps = rps;
    r.SerieRps = serie;
    Response.NumeroNota = numero;
    codigoVerificacao = codigo;
    Response.NumeroRps = rps;
    Response.SerieRps = serie;
    TNotasFiscais& notas = Componente().NotasFiscais();
    // Matches by RPS number when it is a positive integer, and otherwise by NFS-e number: "15"
    // searches by RPS, while "", "0" or a number too large for an int make toInt give 0 and search
    // by NFS-e. The whole CompNfse is loaded, so what stands beside the Nfse element is kept too.
    // If no note results, the summary simply stays without file name and link.
    if (TNotaFiscal* nota = CarregarNota(rps.toInt() > 0 ? notas.FindByRps(rps) : notas.FindByNFSe(numero), ACompNfse)) {
        r.NomeArq = nota->NomeArq;
        r.Link = nota->NFSe().Link;
        Response.Link = nota->NFSe().Link;
    }
    return true;
}

// The description changes only when the substitute's number is really there; an empty substitution
// group leaves the situation as it was.
void TZUDaNFSeProviderABRASF::LerRetornoSubstituicao(const XmlNode& ANode, TNFSeWebserviceResponse& Response)
{
    const XmlNode s = filho(ANode, "NfseSubstituicao");
    if (!s)
        return;
    Response.NumNotaSubstituidora = texto(filho(s, "SubstituicaoNfse"), "NfseSubstituidora");
    if (!Response.NumNotaSubstituidora.isEmpty())
        Response.DescSituacao = QStringLiteral("Nota Substituida");
}

// Handles the entries in order and stops at the first that fails, with the earlier ones already
// loaded and in the summaries. `aCada`, when given, runs after each entry that `carregar`
// accepted.
bool TZUDaNFSeProviderABRASF::CarregarListaNfse(const XmlNode& lista, const QList<XmlNode>& comps,
                                                TNFSeWebserviceResponse& Response,
                                                const std::function<bool(const XmlNode&, const XmlNode&)>& carregar,
                                                bool semNfseParaEmSilencio, const std::function<void()>& aCada)
{
    if (!ChecarListaNfse(lista, comps, Response))
        return false;
    for (const XmlNode& c : comps) {
        // Cancellation and substitution are read before the note itself, so they count even for an
        // entry without one. Substitution comes second, so its description stands when both are
        // present.
        LerRetornoCancelamento(c, Response);
        LerRetornoSubstituicao(c, Response);
        const XmlNode n = NfseDe(c);
        // Ends the whole list as a success, not just this entry: the entries after it are not
        // read.
        if (!n && semNfseParaEmSilencio)
            return true;
        if (!n || !carregar(n, c)) {
            semNfse(Response);
            return false;
        }
        if (aCada)
            aCada();
    }
    return true;
}

// ---- cancellation ----

bool TZUDaNFSeProviderABRASF::ChecarCancelamento(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    // The second test runs only if the first passes, so one missing field is reported at a time.
    if (!informado(Response, c.NumeroNFSe, "X108", QStringLiteral("Número da NFSe não informado."))
        || !informado(Response, c.CodCancelamento, "X109", QStringLiteral("Código de Cancelamento não informado.")))
        return false;
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    // Document and registration are reduced to digits for the Id, while the note's number goes in
    // as given. IdAttr is set only when both required fields are there.
    Params.IdAttr = GerarIdCancelamento(soDigitos(e.CNPJ), soDigitos(e.InscMun), c.NumeroNFSe);
    return true;
}

// Providers that do not ask for a reason get true, with Params.Motivo untouched, so
// PedidoCancelamento adds nothing for it.
bool TZUDaNFSeProviderABRASF::MotivoCancelamento(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params,
                                                 const QString& prefixoMotivo)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    if (FConfigGeral.CancPreencherMotivo) {
        if (c.MotCancelamento.isEmpty()) {
            erro(Response, "X110", QStringLiteral("Motivo do Cancelamento não informado."));
            return false;
        }
        Params.Motivo = el(prefixoMotivo + QStringLiteral("MotivoCancelamento"), esc(c.MotCancelamento.trimmed()));
    }
    return true;
}

// InfPedidoCancelamento is written by hand because it carries the Id and namespace attributes.
// `identificacao` must be finished XML, and Pedido has its own prefix, since layouts differ on it.
QString TZUDaNFSeProviderABRASF::PedidoCancelamento(const TNFSeCancelaNFSeResponse& Response,
                                                    const TNFSeParamsResponse& Params, const QString& prefixoPedido,
                                                    const QString& identificacao) const
{
    const QString& p2 = Params.Prefixo2;
    const QString inf = QLatin1Char('<') + p2 + QStringLiteral("InfPedidoCancelamento") + Params.IdAttr + Params.NameSpace2
                        + QLatin1Char('>') + el(p2 + QStringLiteral("IdentificacaoNfse"), identificacao)
                        + el(p2 + QStringLiteral("CodigoCancelamento"), esc(Response.InfCancelamento.CodCancelamento))
                        + Params.Motivo + QStringLiteral("</") + p2 + QStringLiteral("InfPedidoCancelamento>");
    return Envelope(Params, QStringLiteral("CancelarNfseEnvio"), el(prefixoPedido + QStringLiteral("Pedido"), inf));
}

// Without a cancellation group the situation is left alone. With one, `ler` must fill DataCanc and
// SucessoCanc, which the test below reads: "Nota Cancelada" needs both a date and success, and
// otherwise the description ends up empty.
void TZUDaNFSeProviderABRASF::SituacaoCancelamento(const XmlNode& E, TNFSeWebserviceResponse& Response,
                                                   const std::function<void(const XmlNode&)>& ler)
{
    const XmlNode n = filho(E, "NfseCancelamento");
    if (!n)
        return;
    ler(filhoOu(n, "Confirmacao", "ConfirmacaoCancelamento"));
    Response.DescSituacao.clear();
    if (temData(Response.DataCanc) && Response.SucessoCanc)
        Response.DescSituacao = QStringLiteral("Nota Cancelada");
}

void TZUDaNFSeProviderABRASF::LerPedidoCancelamento(const XmlNode& inf, TRetCancelamento& ret) const
{
    LerPedidoCancelamentoAbrasf(inf, AtributoId(), ret);
}

// Fills what it finds and returns early when a group is missing: without IdentificacaoNfse only
// the Id and the cancellation code are set.
void LerPedidoCancelamentoAbrasf(const XmlNode& inf, const QString& atributoId, TRetCancelamento& ret)
{
    if (!inf)
        return;
    ret.Pedido.InfID.ID = inf.attribute(atributoId).value_or(QString());
    ret.Pedido.CodigoCancelamento = texto(inf, "CodigoCancelamento");
    const XmlNode x = filho(inf, "IdentificacaoNfse");
    if (!x)
        return;
    TIdentificacaoNfse& id = ret.Pedido.IdentificacaoNfse;
    id.Numero = texto(x, "Numero");
    // The document may come inside CpfCnpj or as a bare Cnpj. In the first form a CPF is taken
    // when there is no CNPJ, so id.Cnpj may hold 11 digits.
    if (const XmlNode cc = filho(x, "CpfCnpj")) {
        id.Cnpj = texto(cc, "Cnpj");
        if (id.Cnpj.isEmpty())
            id.Cnpj = texto(cc, "Cpf");
    } else {
        id.Cnpj = texto(x, "Cnpj");
    }
    id.InscricaoMunicipal = texto(x, "InscricaoMunicipal");
    id.CodigoMunicipio = texto(x, "CodigoMunicipio");
}

QString TZUDaNFSeProviderABRASF::DocumentoCancelamento(const TNFSeCancelaNFSeResponse& Response,
                                                       const XmlNode& confirmacao) const
{
    return DocumentoCancelamentoAbrasf(Response.ArquivoEnvio, confirmacao, Emoldurar(FConfigMsgDados.CancelarNFSe).NameSpace);
}

// Rebuilds a Cancelamento document from the request that was sent and the confirmation received.
// `declaracoes` must start with a space, as Emoldurar's NameSpace is placed right after the tag
// name.
QString DocumentoCancelamentoAbrasf(const QString& arquivoEnvio, const XmlNode& confirmacao, const QString& declaracoes)
{
    // A service whose request is a bare number has its request quoted by the reply only.
    XmlDocument enviado;
    // Declared outside the block, like the document it comes from, so that the node is still
    // usable when the text is built below.
    XmlNode pedido;
    // Nothing here catches a parse error, so a request that starts with "<" but is not well formed
    // raises it to the caller.
    if (arquivoEnvio.trimmed().startsWith(QLatin1Char('<'))) {
        enviado = XmlDocument::parse(arquivoEnvio);
        pedido = filho(enviado.root(), "Pedido");
    }
    // Falls back to the Pedido beside the confirmation in the reply; if that is missing too, the
    // document holds the confirmation alone.
    if (!pedido)
        pedido = filho(confirmacao.parent(), "Pedido");
    return QStringLiteral("<Cancelamento") + declaracoes + QLatin1Char('>')
           + (pedido ? QString::fromUtf8(XmlDocument::elementToXml(pedido)) : QString())
           + QString::fromUtf8(XmlDocument::elementToXml(confirmacao)) + QStringLiteral("</Cancelamento>");
}

// ---- services the layout does not offer ----

void TZUDaNFSeProviderABRASF::Recusar(const char* servico, bool voltarAoOcioso)
{
    // The status has to be reset before the throw, as nothing after it runs and the component
    // would stay marked as busy.
    if (voltarAoOcioso)
        Componente().SetStatus(TStatusZUDaNFSe::stNFSeIdle);
    throw ZADOdUVuDuriduvor(QStringLiteral("Serviço %1 não implementado para este provedor.").arg(QString::fromUtf8(servico)));
}

void TZUDaNFSeProviderABRASF::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&)
{
    Recusar("Preparar Consulta Link NFSe");
}

// Each use defines both steps of a service, the preparation and the message, so that either one
// refuses with its own text if called directly. The macro is undefined after its last use, since
// its name is meant for this list alone.
#define KIV_NFSE_ABRASF_RECUSA(Servico, Resposta, Prep, Msg)                                                  \
    void TZUDaNFSeProviderABRASF::Preparar##Servico(Resposta&) { Recusar(Prep); }                            \
    void TZUDaNFSeProviderABRASF::GerarMsgDados##Servico(Resposta&, TNFSeParamsResponse&) { Recusar(Msg); }
KIV_NFSE_ABRASF_RECUSA(GerarToken, TNFSeGerarTokenResponse, "Preparar Gerar Token", "Gerar MSG Dados Token")
KIV_NFSE_ABRASF_RECUSA(EnviarEvento, TNFSeEnviarEventoResponse, "Preparar Enviar Evento", "Gerar MSG Dados Enviar Evento")
KIV_NFSE_ABRASF_RECUSA(ConsultarEvento, TNFSeConsultarEventoResponse, "Preparar Consultar Evento",
                       "Gerar MSG Dados Consultar Evento")
KIV_NFSE_ABRASF_RECUSA(ConsultarDFe, TNFSeConsultarDFeResponse, "Preparar Consultar DFe", "Gerar MSG Dados Consultar DFe")
KIV_NFSE_ABRASF_RECUSA(ConsultarParam, TNFSeConsultarParamResponse, "Preparar Consultar Param",
                       "Gerar MSG Dados Consultar Param")
KIV_NFSE_ABRASF_RECUSA(ConsultarSeqRps, TNFSeConsultarSeqRpsResponse, "Preparar Consultar Seq RPS",
                       "Gerar MSG Dados Consultar Seq RPS")
KIV_NFSE_ABRASF_RECUSA(ObterDANFSE, TNFSeObterDANFSEResponse, "Preparar Obter Danfse", "Gerar MSG Dados Obter Danfse")
#undef KIV_NFSE_ABRASF_RECUSA

} // namespace kiv::fiscal::nfse
