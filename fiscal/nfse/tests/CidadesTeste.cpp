/*
 * Sets up a component against the local server, builds the notes and replies of the tests, and
 * checks what was sent and saved. A test calls escolher first, adds notes with novaNota or
 * novaNotaNacional, makes its calls, and then uses the conferir methods, which read the requests
 * recorded by the server or the files under pasta. The nodes given by arquivoEnviado, raizDo and
 * rps come from the one tree kept in documento, which the next of these calls replaces.
 */
#include "fiscal/nfse/tests/CidadesTeste.h"

#include "fiscal/base/tests/TransporteTestPki.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "platform/xml/XmlDocument.h"


#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace kiv::fiscal::nfse::teste {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

QStringList codigos(const TNFSeWebserviceResponse& r)
{
    QStringList l;
    for (const TNFSeEventoCollectionItem& i : r.Erros)
        l << i.Codigo;
    return l;
}

TInfEvento eventoDeCancelamento()
{
    TInfEvento ev;
    ev.pedRegEvento.tpAmb = 2;
    ev.pedRegEvento.verAplic = QStringLiteral("Kiv-1.0");
    ev.pedRegEvento.dhEvento = QDateTime(QDate(2025, 3, 6), QTime(9, 0));
    ev.pedRegEvento.tpEvento = TtpEvento::teCancelamento;
    ev.pedRegEvento.cMotivo = 1;
    // Holds characters reserved in XML, so a copy written without escaping no longer parses or
    // loses text.
    ev.pedRegEvento.xMotivo = QStringLiteral("Erro <grave> & na emissão");
    return ev;
}

// Meant to be streamed into a failed check: it gives an empty text when there are no errors, so
// Erros[0] is not touched on an empty list.
std::string primeiroErro(const TNFSeWebserviceResponse& r)
{
    return r.Erros.Count() == 0 ? std::string() : QString(r.Erros[0].Codigo + QStringLiteral(" ") + r.Erros[0].Descricao).toStdString();
}

// The operation may carry attributes after a space, and the end tag takes just the name before it.
// The child is written whole in both of its tags, so it must be a bare name. An empty child puts
// the content directly under the operation.
QString sob(const QString& operacao, const QString& filho, const QString& interno, bool escapado)
{
    return QStringLiteral("<%1>").arg(operacao)
           + (filho.isEmpty() ? (escapado ? interno.toHtmlEscaped() : interno)
                              : QStringLiteral("<%1>%2</%1>").arg(filho, escapado ? interno.toHtmlEscaped() : interno))
           + QStringLiteral("</%1>").arg(operacao.section(QLatin1Char(' '), 0, 0));
}

QString compNfse(const QString& numero, const QString& rps)
{
    // The number fills both the Id and Numero, so 301 gives N301 and 301. The accented letter is a
    // numeric reference, which an XML parser resolves without a DTD.
    return QStringLiteral("<CompNfse><Nfse><InfNfse Id=\"N%1\"><Numero>%1</Numero><CodigoVerificacao>XYZ-9</CodigoVerificacao>"
                          "<DataEmissao>2025-03-05T10:01:00</DataEmissao><IdentificacaoRps><Numero>%2</Numero>"
                          "<Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><Servico><Valores><ValorServicos>100.00"
                          "</ValorServicos><IssRetido>2</IssRetido></Valores><ItemListaServico>01.01</ItemListaServico>"
                          "<Discriminacao>Conserto &amp; revis&#227;o</Discriminacao><CodigoMunicipio>3106200</CodigoMunicipio>"
                          "</Servico><PrestadorServico><IdentificacaoPrestador><Cnpj>11222333000181</Cnpj>"
                          "</IdentificacaoPrestador><RazaoSocial>Oficina</RazaoSocial></PrestadorServico></InfNfse>"
                          "</Nfse></CompNfse>")
        .arg(numero, rps);
}

// The version 2 layout: the RPS sits inside the declaration and IssRetido stands beside Valores,
// not in it. The amounts agree with each other: 5.00 percent of 100.00 is 5.00 of ISS, and the net
// value stays 100.00.
QString compNfse2(const QString& numero, const QString& rps)
{
    return QStringLiteral("<CompNfse><Nfse versao=\"2.02\"><InfNfse Id=\"N%1\"><Numero>%1</Numero><CodigoVerificacao>XYZ-9"
                          "</CodigoVerificacao><DataEmissao>2025-03-05T10:01:00</DataEmissao><ValoresNfse><BaseCalculo>"
                          "100.00</BaseCalculo><Aliquota>5.00</Aliquota><ValorIss>5.00</ValorIss><ValorLiquidoNfse>100.00"
                          "</ValorLiquidoNfse></ValoresNfse><DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico>"
                          "<Rps><IdentificacaoRps><Numero>%2</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>"
                          "<DataEmissao>2025-03-05</DataEmissao><Status>1</Status></Rps><Competencia>2025-03-05"
                          "</Competencia><Servico><Valores><ValorServicos>100.00</ValorServicos></Valores><IssRetido>2"
                          "</IssRetido><ItemListaServico>01.01</ItemListaServico><Discriminacao>Conserto &amp; revis&#227;o"
                          "</Discriminacao><CodigoMunicipio>3106200</CodigoMunicipio><ExigibilidadeISS>1</ExigibilidadeISS>"
                          "</Servico><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj></Prestador>"
                          "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>")
        .arg(numero, rps);
}

// Renames the document element of the reply to the result name, keeping its attributes, and puts
// it under the operation. The text must begin with that element, without a declaration, and the
// element's name must not occur again inside, because each end tag with that name is renamed.
QString comoResultado(const QString& operacao, const QString& resultado, const QString& interno)
{
    // The name ends at the first space, closing bracket or slash. For a root called Resp that is
    // position 5, so the name is the 4 characters from position 1.
    const qsizetype fimNome = interno.indexOf(QRegularExpression(QStringLiteral("[ >/]")));
    const QString nome = interno.mid(1, fimNome - 1);
    QString r = interno;
    r.replace(0, fimNome, QLatin1Char('<') + resultado);
    r.replace(QStringLiteral("</") + nome + QLatin1Char('>'), QStringLiteral("</") + resultado + QLatin1Char('>'));
    // Only a self-closed root can leave the text ending this way; it is opened into a start and an
    // end tag.
    if (r.endsWith(QLatin1String("/>")))
        r = r.left(r.size() - 2) + QStringLiteral("></") + resultado + QLatin1Char('>');
    return QStringLiteral("<%1>%2</%1>").arg(operacao, r);
}

// Follows a path of local names separated by slashes, whatever their namespaces. Once a step is
// missing the node stays null to the end, and the marker returned then tells an absent element
// from an empty one, whose text is empty.
QString textoEm(const XmlNode& n, const char* caminho)
{
    XmlNode e = n;
    for (const QString& parte : QString::fromLatin1(caminho).split(QLatin1Char('/')))
        e = e ? e.childByLocalName(parte) : XmlNode();
    return e ? e.text() : QStringLiteral("<ausente>");
}

QString textoNo(const XmlNode& n, const char* caminho)
{
    XmlNode e = n;
    for (const QString& parte : QString::fromLatin1(caminho).split(QLatin1Char('/')))
        e = e ? e.childByLocalName(parte) : XmlNode();
    return e ? e.text() : QStringLiteral("<ausente>");
}

XmlNode Bancada::arquivoEnviado(const QString& servico)
{
    const QList<testing::PedidoMunicipal> ps = servidor.pedidos(servico);
    // ASSERT cannot be used in a function that returns a value, so the failure is only recorded
    // and the next line has to guard the empty lists again.
    EXPECT_FALSE(ps.isEmpty() || ps.last().partes.isEmpty()) << servico.toStdString();
    documento = XmlDocument::parse(ps.isEmpty() || ps.last().partes.isEmpty() ? QByteArray() : ps.last().partes.last().conteudo);
    return documento.root();
}

// Direct children only, in document order, so one string comparison checks both presence and
// sequence.
QString filhos(const XmlNode& n)
{
    QStringList l;
    for (const XmlNode& f : n.childElements())
        l << f.localName();
    return l.join(QLatin1Char(','));
}

XmlNode Bancada::raizDo(const QString& servico, int i)
{
    const QList<testing::PedidoMunicipal> p = servidor.pedidos(servico);
    // A negative index means the last request: with three recorded, -1 reads index 2. The service
    // must have been called at least once, as at() needs a valid position.
    documento = XmlDocument::parse(p.at(i < 0 ? p.size() - 1 : i).mensagem);
    return documento.root();
}

XmlNode Bancada::rps(TNotaFiscal& n)
{
    documento = XmlDocument::parse(n.GerarXML());
    return documento.root().childByLocalName(QStringLiteral("InfRps"));
}

QString Bancada::semAssinatura(QString xml)
{
    // The lazy match ends at the nearest end tag, so with two signatures the content between them
    // survives. The space keeps SignatureValue from matching, and it also means the tag must carry
    // an attribute. A dot does not match a line break, so the signature has to be on one line.
    static const QRegularExpression re(QStringLiteral("<Signature .*?</Signature>"));
    return xml.remove(re);
}

// Prepares the component for one city and must run before any note or call. Its ASSERTs leave only
// this method, so a test that has to stop on a failed set-up must check for that itself.
void Bancada::escolher(const Cidade& c)
{
    ASSERT_TRUE(pasta.isValid());
    TConfiguracoesNFSe& conf = nfse.Configuracoes();
    conf.Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("salvar")));
    conf.Arquivos().PathGer = pasta.filePath(QStringLiteral("nfse"));
    conf.Arquivos().setIniServicos(pasta.filePath(QStringLiteral("nenhum.ini")));
    // These three switches produce the files that conferirRpsSalvo and conferirSemSegredos read;
    // both fail when they find none.
    conf.Arquivos().Salvar = true;
    conf.Geral().Salvar = true;
    conf.WebServices().Salvar = true;
    conf.WebServices().setUF(QStringLiteral("MG"));
    conf.WebServices().Ambiente = TZUDaTipoAmbiente::taHomologacao;
    TEmitenteConfNFSe& e = conf.Geral().Emitente;
    e.CNPJ = QStringLiteral("11.222.333/0001-81");
    e.InscMun = QStringLiteral("12.345-6");
    e.WSUser = QString::fromLatin1(kUsuarioTeste);
    // This password, the two keys and the phrase below are what conferirSemSegredos looks for in
    // the saved files; the user name above is not searched.
    e.WSSenha = QString::fromLatin1(kSenhaTeste);
    e.WSChaveAcesso = QString::fromLatin1(kChaveAcessoTeste);
    e.WSChaveAutoriz = QString::fromLatin1(kChaveAutorizTeste);
    e.WSFraseSecr = QString::fromLatin1(kFraseTeste);
    // Returns at once, so waits that go through this hook take no time in the tests.
    nfse.Aguardar = [](int) { return true; };
    // Every city is registered under the same code and name; only the provider and the extra
    // entries differ. The table has to be in place before SetCodigoMunicipio looks the code up.
    servidor.configurar(nfse, servidor.tabelaMunicipio(kMunicipio, QStringLiteral("Belo Horizonte"), QStringLiteral("MG"),
                                                        QString::fromLatin1(c.provedor), c.extra));
    conf.Geral().SetCodigoMunicipio(kMunicipio);
    ASSERT_NE(nfse.Provider(), nullptr) << c.nome;
    // The towns' own schemas are not part of the project: what a city validates is checked where one is.
    nfse.Provider()->ConfigSchemas().Validar = false;
}

// The note belongs to the component's list, and the reference lets a test change fields before
// sending. Dates and amounts are fixed so that messages can be compared: 5 percent of 100.00 is
// the 5.00 of ISS.
TNotaFiscal& Bancada::novaNota(const QString& numeroRps)
{
    TNotaFiscal& n = nfse.NotasFiscais().New();
    TNFSe& r = n.NFSe();
    r.IdentificacaoRps.Numero = numeroRps;
    r.IdentificacaoRps.Serie = QStringLiteral("A");
    r.DataEmissao = QDateTime(QDate(2025, 3, 5), QTime(10, 0));
    r.Competencia = r.DataEmissao;
    r.NaturezaOperacao = TnfseNaturezaOperacao::no1;
    r.OptanteSimplesNacional = TnfseSimNao::snNao;
    r.IncentivadorCultural = TnfseSimNao::snNao;
    r.Prestador.IdentificacaoPrestador.CpfCnpj = QStringLiteral("11222333000181");
    r.Prestador.IdentificacaoPrestador.InscricaoMunicipal = QStringLiteral("123456");
    r.Servico.Valores.ValorServicos = Decimal::parse(QStringLiteral("100.00"));
    r.Servico.Valores.Aliquota = Decimal::parse(QStringLiteral("5"));
    r.Servico.Valores.ValorIss = Decimal::parse(QStringLiteral("5.00"));
    r.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
    r.Servico.ItemListaServico = QStringLiteral("01.01");
    r.Servico.CodigoCnae = QStringLiteral("4520-0/01");
    // Covers both ways of embedding a message: the reserved characters need escaping as text, and
    // the ]]> would end a CDATA section early.
    r.Servico.Discriminacao = QStringLiteral("Conserto & revisão <motor> ]]> \"ok\"");
    r.Servico.CodigoMunicipio = QStringLiteral("3106200");
    r.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("12345678909");
    r.Tomador.RazaoSocial = QStringLiteral("Cliente D'Ávila & Filhos");
    r.Tomador.Endereco.Endereco = QStringLiteral("Rua A");
    r.Tomador.Endereco.Numero = QStringLiteral("10");
    r.Tomador.Endereco.Bairro = QStringLiteral("Centro");
    r.Tomador.Endereco.CodigoMunicipio = QStringLiteral("3106200");
    r.Tomador.Endereco.UF = QStringLiteral("MG");
    r.Tomador.Endereco.CEP = QStringLiteral("30110-000");
    r.Tomador.Contato.Email = QStringLiteral("cliente@exemplo.com.br");
    return n;
}

TNotaFiscal& Bancada::novaNotaNacional(const QString& numeroRps)
{
    TNotaFiscal& n = novaNota(numeroRps);
    TNFSe& r = n.NFSe();
    // Replaces what the national layout writes differently from novaNota: a numeric series, a CEP
    // without its hyphen and a list item of six digits. The rate of the municipal tax is 2 here,
    // while Valores.Aliquota keeps its 5.
    r.IdentificacaoRps.Serie = QStringLiteral("1");
    r.DataEmissaoRps = r.DataEmissao;
    r.Tomador.Endereco.CEP = QStringLiteral("30110000");
    r.verAplic = QStringLiteral("Kiv-1.0");
    r.tpEmit = TtpEmit::tePrestador;
    r.OptanteSN = TOptanteSN::osnNaoOptante;
    r.Prestador.Endereco.CodigoMunicipio = QStringLiteral("3106200");
    r.Prestador.Endereco.UF = QStringLiteral("MG");
    r.Servico.ItemListaServico = QStringLiteral("010701");
    r.Servico.Valores.tribMun.tribISSQN = TtribISSQN::tiOperacaoTributavel;
    r.Servico.Valores.tribMun.tpRetISSQN = TtpRetISSQN::trNaoRetido;
    r.Servico.Valores.tribMun.pAliq = Decimal::parse(u"2");
    return n;
}

QString Bancada::codificar(const QString& mensagem, soap::Forma forma)
{
    switch (forma) {
    case soap::Forma::Texto: {
        QString s = mensagem;
        // The ampersand goes first; done later, it would escape again the ones that the other two
        // replacements add.
        s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
        s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
        s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
        return s;
    }
    case soap::Forma::CData: {
        QString s = mensagem;
        // Splits each ]]> over two sections, the brackets ending one and the closing angle bracket
        // starting the next, so a reader gets the original text back.
        s.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
        return QStringLiteral("<![CDATA[") + s + QStringLiteral("]]>");
    }
    case soap::Forma::Marcacao: break;
    }
    // Markup goes straight into the body, where an XML declaration is not allowed because it may
    // stand only at the very start of a document.
    QString s = mensagem.trimmed();
    if (s.startsWith(QLatin1String("<?xml")))
        s = s.mid(s.indexOf(QLatin1String("?>")) + 2);
    return s;
}

// Parsing and writing again removes differences of notation, so two messages compare by content.
// Text that does not parse comes back with the parser's reason, which makes a failed comparison
// show why instead of throwing.
QString Bancada::normalizado(const QString& xml)
{
    try {
        return QString::fromUtf8(XmlDocument::parse(xml).toXml());
    } catch (const std::exception& e) {
        return QStringLiteral("não é XML: ") + QString::fromUtf8(e.what()) + QStringLiteral("\n") + xml;
    }
}

QString Bancada::base() const
{
    const QString url = servidor.url(QStringLiteral("Recepcionar"));
    // Starts looking after the double slash of the scheme, so the cut falls before the path and
    // leaves scheme, host and port. The service name serves only to obtain an address.
    return url.left(url.indexOf(QLatin1Char('/'), url.indexOf(QLatin1String("//")) + 2));
}

// Rebuilds the expected body from the descriptions of the city and the call and compares it with
// the last request the service received. A call must therefore be checked before the same service
// is called again.
void Bancada::conferirPedido(const Cidade& c, const Chamada& chamada, const QString& mensagem)
{
    SCOPED_TRACE(chamada.servico);
    const QList<testing::PedidoMunicipal> pedidos = servidor.pedidos(QString::fromLatin1(chamada.servico));
    ASSERT_FALSE(pedidos.isEmpty());
    const testing::PedidoMunicipal& p = pedidos.last();
    // Compares the start only, so parameters such as a charset may follow.
    EXPECT_TRUE(QString::fromLatin1(p.contentType).startsWith(c.contentType)) << p.contentType.toStdString();
    EXPECT_EQ(QString::fromUtf8(p.soapAction), QString::fromLatin1(chamada.acao));
    // Without SOAP the message is the whole body, with no envelope or header to rebuild.
    if (c.transporte != testing::Transporte::Soap11 && c.transporte != testing::Transporte::Soap12) {
        EXPECT_EQ(normalizado(QString::fromUtf8(p.corpo)), normalizado(codificar(mensagem, soap::Forma::Marcacao)));
        return;
    }
    const soap::Forma forma = chamada.forma.value_or(c.forma);
    QString corpo = QString::fromLatin1(chamada.corpo);
    // The header goes in before the message, so a %2 that happens to occur inside the message is
    // left alone.
    corpo.replace(QLatin1String("%2"), codificar(c.cabecalho, forma));
    // A call's own conversion wins over the conteudo flag, and without either the message goes
    // whole.
    const QString levada = chamada.mensagem ? chamada.mensagem(mensagem)
                           : chamada.conteudo ? soap::ConteudoSemNamespace(mensagem)
                                              : mensagem;
    corpo.replace(QLatin1String("%1"), codificar(levada, forma));
    QString envelope = QStringLiteral("<soapenv:Envelope xmlns:soapenv=\"%1\"")
                           .arg(c.transporte == testing::Transporte::Soap12
                                    ? QStringLiteral("http://www.w3.org/2003/05/soap-envelope")
                                    : QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"));
    // Taken by copy because replace changes the string in place. Each entry becomes an attribute
    // of the envelope, with the server's root or this service's address filled in.
    for (QString d : chamada.envelope.value_or(c.envelope))
        envelope += QLatin1Char(' ')
                    + d.replace(QLatin1String("%BASE%"), base())
                          .replace(QLatin1String("%URL%"), servidor.url(QString::fromLatin1(chamada.servico)));
    // The SOAP header takes the city's header as plain markup, whatever form the body uses. An
    // empty Header element is expected otherwise.
    envelope += (c.cabecalhoSoap ? QStringLiteral("><soapenv:Header>") + c.cabecalho + QStringLiteral("</soapenv:Header>")
                                 : QStringLiteral("><soapenv:Header/>"))
                + QStringLiteral("<soapenv:Body>") + corpo + QStringLiteral("</soapenv:Body></soapenv:Envelope>");
    EXPECT_EQ(normalizado(QString::fromUtf8(p.corpo)).toStdString(), normalizado(envelope).toStdString());
}

namespace {

// Goes depth first and adds a match before descending into it, which gives document order; the
// numbering in conferirAssinaturas depends on that. The starting node itself is not tested.
void coletar(const XmlNode& n, const QString& nome, QList<XmlNode>& r)
{
    for (const XmlNode& f : n.childElements()) {
        if (f.localName() == nome)
            r << f;
        coletar(f, nome, r);
    }
}

bool porId(const XmlNode& n, const QString& valor, XmlNode& achado, QString& atributo)
{
    return testing::ElementoPorId(n, valor, achado, atributo);
}

} // namespace

QString errosAssinatura(const QString& xml, const QString& xpathAssinatura, const QStringList& idAttr)
{
    return testing::ErrosXmlsec(xml, xpathAssinatura, idAttr);
}

void Bancada::conferirAssinaturas(const Cidade& c, const QString& texto)
{
    // A message that is a run of elements is read as the content of one.
    QString mensagem = texto;
    try {
        (void)XmlDocument::parse(mensagem);
    } catch (const std::exception&) {
        // Several elements side by side have no single root and do not parse, so they get one.
        // Text that is broken in another way still throws at the parse below.
        mensagem = QStringLiteral("<conteudo>") + texto + QStringLiteral("</conteudo>");
    }
    const XmlDocument doc = XmlDocument::parse(mensagem);
    for (const QString& elemento : c.assinados) {
        QList<XmlNode> elementos;
        // The root comes first, ahead of its descendants, to keep document order. A listed element
        // that the message does not contain adds nothing to check and is no failure.
        if (doc.root().localName() == elemento)
            elementos << doc.root();
        coletar(doc.root(), elemento, elementos);
        for (const XmlNode& e : elementos) {
            const XmlNode assinatura = e.childByLocalName(QStringLiteral("Signature"));
            EXPECT_TRUE(bool(assinatura)) << elemento.toStdString() << " sem assinatura";
            if (!assinatura)
                continue;
            // A reference such as #N1 names the element whose identifier is N1. An empty one
            // covers the whole document and needs no identifier option.
            const QString uri = assinatura.childByLocalName(QStringLiteral("SignedInfo"))
                                    .childByLocalName(QStringLiteral("Reference"))
                                    .attribute(QStringLiteral("URI"))
                                    .value_or(QString());
            QStringList ids;
            XmlNode alvo;
            QString atributo;
            if (uri.startsWith(QLatin1Char('#')) && porId(doc.root(), uri.mid(1), alvo, atributo))
                ids << QStringLiteral("--id-attr:%1 %2%3").arg(atributo, alvo.namespaceUri().isEmpty() ? QString()
                                                                                                         : alvo.namespaceUri() + QLatin1Char(':'),
                                                               alvo.localName());
            // The signature of this element: the n-th of its name, as the document lists them.
            const int ordem = int(elementos.indexOf(e)) + 1;
            // The parentheses number the matches over the whole document; without them the
            // position would count within each parent. XPath counts from 1, so list index 0
            // becomes 1.
            const QString xpath = QStringLiteral("(//*[local-name()='%1'])[%2]/*[local-name()='Signature']").arg(elemento).arg(ordem);
            EXPECT_EQ(errosAssinatura(mensagem, xpath, ids).toStdString(), std::string()) << elemento.toStdString();
        }
    }
}

void Bancada::conferirRpsSalvo(const Cidade&)
{
    QDirIterator it(pasta.path(), QDir::Files, QDirIterator::Subdirectories);
    int rps = 0;
    while (it.hasNext()) {
        const QString arq = it.next();
        if (!arq.endsWith(QLatin1String("-rps.xml")))
            continue;
        ++rps;
        QFile f(arq);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_NO_THROW((void)XmlDocument::parse(f.readAll())) << arq.toStdString();
    }
    // Without this count the check would pass when no RPS file had been saved at all.
    EXPECT_GT(rps, 0);
}

// Moves the save folders and the current directory six levels down inside pasta. A path that
// climbs a few levels then still lands inside pasta, where conferirNadaFora can find it.
QString Bancada::aprofundarPastas()
{
    const QString raiz = pasta.filePath(QStringLiteral("a/b/c/d/e/f"));
    nfse.Configuracoes().Arquivos().setPathSalvar(raiz + QStringLiteral("/salvar"));
    nfse.Configuracoes().Arquivos().PathGer = raiz + QStringLiteral("/nfse");
    // setCurrent needs an existing directory, so the path is created first.
    QDir().mkpath(raiz + QStringLiteral("/trabalho"));
    // Remembers only the first directory; a second call would otherwise store the inner one and
    // the destructor would go back to the wrong place.
    if (m_pastaAtualAntes.isEmpty())
        m_pastaAtualAntes = QDir::currentPath();
    QDir::setCurrent(raiz + QStringLiteral("/trabalho"));
    return raiz;
}

// The current directory belongs to the whole process, so it is restored for the tests that follow.
// This body runs before the members are destroyed, so the process has left pasta by then.
Bancada::~Bancada()
{
    if (!m_pastaAtualAntes.isEmpty())
        QDir::setCurrent(m_pastaAtualAntes);
}

void Bancada::conferirNadaFora(const QString& raiz)
{
    QDirIterator it(pasta.path(), QDir::Files, QDirIterator::Subdirectories);
    int dentro = 0;
    while (it.hasNext()) {
        const QString arq = it.next();
        // Limited to the a folder because files saved before aprofundarPastas lie elsewhere in
        // pasta. A file at a/b/x.xml fails here, while one under salvar does not.
        if (arq.startsWith(pasta.filePath(QStringLiteral("a/")))) {
            EXPECT_TRUE(arq.startsWith(raiz + QLatin1Char('/'))) << arq.toStdString();
        }
        EXPECT_FALSE(arq.contains(QLatin1String("/esc/"))) << arq.toStdString();
        dentro += arq.startsWith(raiz + QLatin1Char('/')) ? 1 : 0;
    }
    EXPECT_GT(dentro, 0);
}

void Bancada::conferirSemSegredos()
{
    QStringList segredos;
    for (const char* s : {kSenhaTeste, kChaveAcessoTeste, kChaveAutorizTeste, kFraseTeste}) {
        const QString t = QString::fromLatin1(s);
        // The search is case-sensitive and literal, so each secret is also sought escaped and in
        // lower case: 12 strings for the four secrets.
        segredos << t << t.toHtmlEscaped() << t.toLower();
    }
    QDirIterator it(pasta.path(), QDir::Files, QDirIterator::Subdirectories);
    int arquivos = 0;
    while (it.hasNext()) {
        const QString arq = it.next();
        QFile f(arq);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString conteudo = QString::fromUtf8(f.readAll());
        ++arquivos;
        for (const QString& s : std::as_const(segredos))
            EXPECT_FALSE(conteudo.contains(s)) << arq.toStdString() << " guarda " << s.toStdString();
    }
    // Proves that files were really read, since an empty folder would hold no secret either.
    EXPECT_GT(arquivos, 0);
}

void Bancada::atrasar(const QString& servico)
{
    nfse.Configuracoes().WebServices().setTimeOut(300);
    // Requests to other services without a queued answer still get HTTP 500. The name is captured
    // by copy because the handler runs later, on the server's thread.
    servidor.atenderSemRoteiro([servico](const testing::PedidoMunicipal& p)
                                   -> std::optional<platform::net::testing::ScriptedReply> {
        if (p.servico != servico)
            return std::nullopt;
        platform::net::testing::ScriptedReply r;
        // Held for 3000 ms against the time-out of 300, so the client gives up long before the
        // answer leaves, yet the request is already recorded.
        r.delayMs = 3000;
        r.body = "<ok/>";
        return r;
    });
}

} // namespace kiv::fiscal::nfse::teste
