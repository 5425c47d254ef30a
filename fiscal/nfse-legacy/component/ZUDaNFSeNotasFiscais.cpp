/*
 * Keeps the list of notes of a batch and takes them through loading, XML generation, signing,
 * saving, printing and mailing. Loading decodes the bytes, cuts the document into pieces and has
 * TNFSeR fill a note from each piece. On the way out TNFSeW writes XMLOriginal from the note's
 * data, and signing turns that into XMLAssinado. Signing a note regenerates its XML first, so
 * values must be complete in the data before that point. Settings, the certificate, the printing
 * component and the mail component are reached through the shared FComponente.
 */
#include "fiscal/nfse-legacy/component/ZUDaNFSeNotasFiscais.h"

#include "fiscal/nfse-legacy/component/ZUDaNFSe.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSeDANFSeClass.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSeMarcacao.h"
#include "fiscal/nfse-legacy/pnfsNFSeW.h"
#include "fiscal/nfse-legacy/readers/pnfsNFSeR.h"
#include "platform/ini/LocalTextFile.h"
#include "platform/xml/XmlDocument.h"
#include "platform/text/Digits.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <functional>

namespace kiv::fiscal::nfselegado {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// The order decides: LoadFromString stops at the first name that finds something, so a wrapper
// such as CompNfse is tried before the Nfse inside it. Names are compared with case, which is why
// some appear in two spellings.
const char* const kFinsNFSe[] = {"CompNfse", "ComplNfse", "NFS-e", "Nfse", "nfse", "Nota", "NFe",
                                 "tbnfd", "nfs", "nfeRpsNotaFiscal", "notasFiscais", "notaFiscal", "NOTA"};

// The outermost elements of that local name, in document order.
void externos(const XmlNode& n, const QString& nome, QList<XmlNode>& achados)
{
    // A match is not searched further, so an element of the same name nested inside it does not
    // count as a second note.
    if (n.localName() == nome) {
        achados.append(n);
        return;
    }
    for (const XmlNode& f : n.childElements())
        externos(f, nome, achados);
}

// The documents that elements hold as text (an answer kept as it came), parsed as documents of their own.
void internos(const XmlNode& n, std::vector<std::shared_ptr<XmlDocument>>& docs)
{
    // Only an element without child elements can be holding a document as text. Documents found
    // this way are not themselves searched for more.
    const QList<XmlNode> filhos = n.childElements();
    if (filhos.isEmpty()) {
        const QString t = n.text().trimmed();
        if (t.startsWith(QLatin1Char('<'))) {
            // Text that begins with "<" but does not parse is taken as ordinary text and skipped
            // without an error.
            try {
                docs.push_back(std::make_shared<XmlDocument>(XmlDocument::parse(t)));
            } catch (const platform::xml::XmlError&) {
            }
        }
        return;
    }
    for (const XmlNode& f : filhos)
        internos(f, docs);
}

// The text of a file or stream: UTF-8, or Windows-1252 when the bytes are not UTF-8 (whatever the
// station's code page).
QString TextoDosBytes(const QByteArray& bytes)
{
    // UTF-8 goes first because its rules reject most Windows-1252 text: an "ã" stored as the
    // single byte E3 before a plain letter is an error in UTF-8. The reverse order would accept
    // UTF-8 bytes and garble them.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8.decode(bytes);
    if (!utf8.hasError())
        return texto;
    QStringDecoder cp1252("Windows-1252");
    // Whether Windows-1252 is available depends on how Qt was built. Latin-1 is the fallback and
    // differs from it only for bytes 80 to 9F.
    return cp1252.isValid() ? QString(cp1252.decode(bytes)) : QString::fromLatin1(bytes);
}

// The cancellation a town writes right after an NFS-e, outside its element, for the layouts that do so.
XmlNode CancelamentoSeguinte(const XmlNode& nota)
{
    // Looks at the one element right after the note under the same parent. A null node means that
    // the note is last, has no parent or is followed by something else.
    const XmlNode pai = nota.parent();
    if (pai.isNull())
        return {};
    const QList<XmlNode> irmaos = pai.childElements();
    const qsizetype i = irmaos.indexOf(nota);
    if (i < 0 || i + 1 >= irmaos.size())
        return {};
    const XmlNode seguinte = irmaos.at(i + 1);
    return seguinte.localName() == QLatin1String("NfseCancelamento") || seguinte.localName() == QLatin1String("CancelamentoNfse")
               ? seguinte
               : XmlNode();
}

} // namespace

// Fills FNFSe from one note's document under the current settings. The texts and the error are
// stored whether or not the read succeeds, so the caller can still ask Erro() about a failed note.
bool NotaFiscal::LerXML(const QString& xml)
{
    TConfiguracoesNFSe& c = FComponente.Configuracoes();
    TNFSeR r(FNFSe);
    r.Leitor.setArquivo(xml);
    r.Provedor = c.Geral().Provedor();
    r.ProvedorConf = c.Geral().Provedor();
    r.PathIniCidades = c.Geral().PathIniCidades;
    r.TabServicosExt = c.Arquivos().TabServicosExt;
    r.VersaoXML = c.Geral().ConfigXML.VersaoXML;
    r.Producao = c.WebServices().Ambiente == TZUDaTipoAmbiente::taProducao ? TnfseSimNao::snSim : TnfseSimNao::snNao;
    const bool ok = r.LerXml();
    FErro = r.Erro();
    // Taken after the read, from the reader and not from the settings; Imprimir and ImprimirPDF
    // hand this value to the printing component.
    FProvedorLido = r.Provedor;
    XMLOriginal = xml;
    XMLAssinado = xml.contains(QLatin1String("<signature"), Qt::CaseInsensitive) ? xml : QString();
    return ok;
}

void NotaFiscal::Imprimir()
{
    TZUDaNFSeDANFSeClass* d = FComponente.DANFSE();
    if (!d)
        throw EZUDaNFSeException(QStringLiteral("Componente DANFSE não associado."));
    d->Provedor = FProvedorLido;
    d->ImprimirDANFSe(&FNFSe);
}

void NotaFiscal::ImprimirPDF()
{
    TZUDaNFSeDANFSeClass* d = FComponente.DANFSE();
    if (!d)
        throw EZUDaNFSeException(QStringLiteral("Componente DANFSE não associado."));
    d->Provedor = FProvedorLido;
    d->ImprimirDANFSePDF(&FNFSe);
}

// Builds XMLOriginal from the note's data, replacing what was there, and returns it. The layout is
// chosen before NFSeWClass() is asked for the writer that receives the settings.
QString NotaFiscal::GerarXML()
{
    TConfiguracoesNFSe& c = FComponente.Configuracoes();
    TGeralConfNFSe& g = c.Geral();
    TNFSeW w(FNFSe);
    w.SetLayOutXML(pnfsConversao::ProvedorToLayoutXML(g.Provedor()));
    TNFSeWClass& e = w.NFSeWClass();
    const bool hom = c.WebServices().Ambiente == TZUDaTipoAmbiente::taHomologacao;
    e.Provedor = g.Provedor();
    e.Prefixo3 = g.ConfigGeral.Prefixo3;
    e.Prefixo4 = g.ConfigGeral.Prefixo4;
    e.Identificador = g.ConfigGeral.Identificador;
    e.QuebradeLinha = g.ConfigGeral.QuebradeLinha;
    // The replacement is made on a copy, so the placeholder stays in the settings for the next
    // note.
    e.URL = QString(g.ConfigXML.NameSpace).replace(QStringLiteral("%NomeURL_HP%"), hom ? g.xNomeURL_H() : g.xNomeURL_P());
    if (g.Provedor() == TnfseProvedor::proActconv202)
        e.URL.replace(QStringLiteral("%Ambiente%"), hom ? QStringLiteral("homologacao") : QStringLiteral("nfseserv"));
    bool ok = false;
    e.VersaoNFSe = pnfsConversao::StrToVersaoNFSe(ok, g.ConfigXML.VersaoXML);
    e.DefTipos = g.ConfigSchemas.DefTipos;
    e.ServicoEnviar = g.ConfigSchemas.ServicoEnviar;
    e.VersaoDados = g.ConfigXML.VersaoDados;
    e.Ambiente = c.WebServices().Ambiente;
    e.OpcoesGerador.FormatoAlerta = g.FormatoAlerta();
    e.OpcoesGerador.RetirarAcentos = g.RetirarAcentos;
    e.OpcoesGerador.RetirarEspacos = g.RetirarEspacos;
    e.OpcoesGerador.IdentarXML = g.IdentarXML;
    w.GerarXml();
    XMLOriginal = e.Gerador.ArquivoFormatoXML;
    // A signature made earlier belongs to the previous text, so the signed copy is dropped with
    // it.
    XMLAssinado.clear();
    // Stays empty when the writer has no alerts, which is the condition Assinar tests before going
    // on.
    FAlertas = e.Gerador.ListaDeAlertas.join(QStringLiteral("\r\n"));
    return XMLOriginal;
}

// Generates, signs and, if configured, saves one RPS. The steps depend on their order: certificate
// check, fresh XML, alerts, declaration, an Id on the element to be signed, signature, file.
void NotaFiscal::Assinar(bool assina)
{
    TConfiguracoesNFSe& c = FComponente.Configuracoes();
    TGeralConfNFSe& g = c.Geral();
    TDFeSSL& ssl = FComponente.SSL();
    // In production the certificate must be the issuer's, unless a handler of its own signs the text.
    const bool comCertificado = !ssl.NumeroSerie().isEmpty() || !ssl.DadosPFX().isEmpty() || !ssl.ArquivoPFX().isEmpty()
                                || !ssl.URLPFX().isEmpty();
    if (comCertificado && c.WebServices().Ambiente == TZUDaTipoAmbiente::taProducao && !ssl.AntesDeAssinar) {
        // The certificate has to be loaded before its CNPJ can be compared with the provider's.
        ssl.CarregarCertificadoSeNecessario();
        ssl.ValidarCNPJCertificado(FNFSe.Prestador.Cnpj);
    }
    GerarXML();
    // What the writer alerts of (a size, a value, a document) would go signed and be refused, or be taken
    // wrong: nothing is signed nor sent.
    if (!FAlertas.isEmpty())
        throw EZUDaNFSeException(QStringLiteral("RPS %1 não enviado, corrija:\r\n").arg(FNFSe.IdentificacaoRps.Numero) + FAlertas);
    // Done before signing, so the text that is signed already carries its final declaration.
    XMLOriginal = TNotasFiscais::FormaUTF8(XMLOriginal);
    bool ok = false;
    const TVersaoNFSe v = pnfsConversao::StrToVersaoNFSe(ok, g.ConfigXML.VersaoXML);
    const QString p4 = g.ConfigGeral.Prefixo4;
    // doc and inf are the element names handed to the signing call. By default inf takes Prefixo4:
    // with "ns4:" and version ve200 it becomes "ns4:InfDeclaracaoPrestacaoServico", and with
    // versions other than ve110 and ve200 "ns4:InfRps".
    QString doc = QStringLiteral("Rps");
    QString inf = p4 + (v == TVersaoNFSe::ve110 || v == TVersaoNFSe::ve200 ? QStringLiteral("InfDeclaracaoPrestacaoServico")
                                                                          : QStringLiteral("InfRps"));
    using P = TnfseProvedor;
    // Providers whose documents use other names. Most of these names replace the default without
    // Prefixo4; proEgoverneISS keeps it.
    switch (g.Provedor()) {
    case P::ProTecnos: doc = QStringLiteral("tcDeclaracaoPrestacaoServico"); break;
    case P::proSP:
    case P::proNotaBlu: doc = inf = QStringLiteral("RPS"); break;
    case P::proCTA: inf = QStringLiteral("RPS"); break;
    case P::proInfiscv11: doc = QStringLiteral("infNFSe"); break;
    case P::proSMARAPD: doc = QStringLiteral("tbnfd"), inf = QStringLiteral("nfd"); break;
    case P::proIPM: doc = inf = QStringLiteral("nfse"); break;
    case P::proGiap: doc = QStringLiteral("nfe"), inf = QStringLiteral("notaFiscal"); break;
    case P::pro4R: inf = QStringLiteral("Rps"); break;
    case P::proEgoverneISS: inf = p4 + QStringLiteral("NotaFiscal"); break;
    default: break;
    }
    QString referencia;
    const TLayOutXML layout = pnfsConversao::ProvedorToLayoutXML(g.Provedor());
    // ComIdentificador may rewrite XMLOriginal, so it has to run before the signing call below
    // reads it. For other layouts referencia stays empty and Assinatura picks the attribute from
    // the settings.
    if (assina && (layout == TLayOutXML::loABRASFv1 || layout == TLayOutXML::loABRASFv2))
        referencia = ComIdentificador(inf);
    // Without signing the plain text goes into XMLAssinado too, so the steps below work on one
    // field in both cases.
    XMLAssinado = assina ? FComponente.NotasFiscais().Assinatura(XMLOriginal, doc, inf, {}, {}, {}, referencia) : XMLOriginal;
    XMLAssinado = FComponente.NotasFiscais().AplicarTagTransform(XMLAssinado);
    if (c.Arquivos().Salvar && !c.Arquivos().SalvarApenasNFSeProcessadas) {
        // A name already set, by GravarXML or by loading an "-rps.xml" file, is used again, so the
        // signed text goes to that same file.
        if (NomeArqRps.isEmpty())
            NomeArqRps = NomeCompleto({}, {});
        FComponente.Gravar(NomeArqRps, XMLAssinado, {}, true);
    }
}

// Returns the name of the attribute the signature should refer to, and adds that attribute to
// XMLOriginal when needed. The name is compared without its prefix.
QString NotaFiscal::ComIdentificador(const QString& inf)
{
    // The RPS travels inside its batch or request: a signature over the whole RPS document would there name the
    // whole batch. The signed element is given an Id (the schema's attribute) when it has none, and the signature
    // names it.
    const QString local = inf.mid(inf.indexOf(QLatin1Char(':')) + 1);
    TMarcacaoXml m(XMLOriginal);
    const auto alvo = [&](const TMarcacaoXml::Elemento& e) { return e.localName() == local; };
    for (const TMarcacaoXml::Elemento& e : m.Elementos()) {
        if (!alvo(e))
            continue;
        // An attribute that is present but empty counts as missing. The spelling found is
        // returned, because the signature must name the attribute as the document writes it.
        for (const char* a : {"Id", "id", "ID"})
            if (e.valor(QString::fromLatin1(a)).value_or(QString()).size() > 0)
                return QString::fromLatin1(a);
        // Only the first element of that name is examined, the same one that receives the
        // attribute below.
        break;
    }
    const QString ident = FComponente.Configuracoes().Geral().ConfigGeral.Identificador;
    const QString atributo = ident.isEmpty() ? QStringLiteral("Id") : ident;
    QString valor = FNFSe.InfID.ID;
    // An XML ID may not begin with a digit, so the number needs letters in front of it.
    if (valor.isEmpty())
        valor = QStringLiteral("rps") + pnfsNFSeW::Digitos(FNFSe.IdentificacaoRps.Numero) + FNFSe.IdentificacaoRps.Serie;
    // Atribuir asks about the elements in document order; the flag drops after the first match, so
    // later ones of the same name stay without the attribute and the Id is not repeated.
    bool primeiro = true;
    if (m.Editar([&](TMarcacaoXml& r) {
            r.Atribuir(
                [&](const TMarcacaoXml::Elemento& e) {
                    if (!alvo(e) || !primeiro)
                        return false;
                    primeiro = false;
                    return true;
                },
                atributo, EscaparAtributo(valor));
        }))
        XMLOriginal = m.Texto();
    return atributo;
}

// Completes whatever the caller left empty. A given name skips the identifier and its checks; a
// given folder skips the configured path and the choice of date.
QString NotaFiscal::NomeCompleto(const QString& nome, const QString& pasta)
{
    TConfiguracoesNFSe& c = FComponente.Configuracoes();
    QString arquivo = nome;
    if (arquivo.isEmpty()) {
        const QString id = FComponente.GetNumID(&FNFSe);
        if (id.isEmpty())
            throw EZUDaNFSeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
        // The identifier names a file in the folder, nothing else.
        if (id != platform::safeFileName(id))
            throw EZUDaNFSeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
        arquivo = id + QStringLiteral("-rps.xml");
    }
    QString local = pasta;
    if (local.isEmpty()) {
        // The folder may depend on a date: the RPS's issue date when EmissaoPathNFSe is set,
        // otherwise the day of saving.
        const QDate data = c.Arquivos().EmissaoPathNFSe ? pnfsNFSeW::DataHoraDe(FNFSe.DataEmissaoRps).date() : QDate::currentDate();
        local = c.Arquivos().GetPathRPS(data, FNFSe.Prestador.Cnpj, FNFSe.Prestador.InscricaoEstadual);
    }
    // Either kind of slash is accepted as an ending, so a Windows path does not receive a second
    // separator.
    if (!local.endsWith(QLatin1Char('/')) && !local.endsWith(QLatin1Char('\\')))
        local += QLatin1Char('/');
    return local + arquivo;
}

// XML is generated only when there is none, so a loaded note is written as it was read. The full
// name is remembered in NomeArqRps, where Assinar finds it.
bool NotaFiscal::GravarXML(const QString& nome, const QString& pasta)
{
    if (XMLOriginal.isEmpty())
        GerarXML();
    NomeArqRps = NomeCompleto(nome, pasta);
    return FComponente.Gravar(NomeArqRps, XMLOriginal, {}, true);
}

bool NotaFiscal::GravarStream(QIODevice& stream)
{
    if (XMLOriginal.isEmpty())
        GerarXML();
    // Bytes in the encoding the declaration names, so the document read back is the one written.
    static const QRegularExpression declarada(QStringLiteral(R"(^\s*<\?xml[^>]*encoding\s*=\s*["']([^"']+)["'])"));
    const QRegularExpressionMatch m = declarada.match(XMLOriginal);
    // With ISO-8859-1 declared, "ã" is written as one byte; with no declaration or an unknown
    // encoding the bytes are UTF-8.
    QStringEncoder codificador(m.hasMatch() ? m.captured(1).toLatin1().constData() : "UTF-8");
    if (!codificador.isValid())
        codificador = QStringEncoder(QStringEncoder::Utf8);
    const QByteArray bytes = codificador.encode(XMLOriginal);
    // An open stream is closed and opened again with truncation, so its previous content is lost.
    // It is left open for writing, and the caller has to close it before reading.
    if (stream.isOpen())
        stream.close();
    if (!stream.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as a failure.
    return stream.write(bytes) == bytes.size();
}

// Builds the text to be signed by joining fields of fixed width with no separators, so one value
// of the wrong length would shift those after it. A value that is too long raises an error and is
// not cut.
QString NotaFiscal::TextoAssinaturaRps() const
{
    // Each value fits its field or the signature would be made over another value than the one sent.
    const auto caber = [](const QString& v, int n, const char* campo) -> QString {
        if (v.size() > n)
            throw EZUDaNFSeException(QStringLiteral("Assinatura do RPS: %1 maior que %2 caracteres: %3")
                                         .arg(QString::fromUtf8(campo))
                                         .arg(n)
                                         .arg(v));
        return v;
    };
    const auto zeros = [&](const QString& v, int n, const char* campo) -> QString {
        const QString t = caber(v.trimmed(), n, campo);
        // Pads on the left: "123" in a field of 8 becomes "00000123". caber has already made sure
        // that the count of zeros is not negative.
        return QString(n - t.size(), QLatin1Char('0')) + t;
    };
    const auto retido = [](TnfseSituacaoTributaria s) -> QString {
        return s == TnfseSituacaoTributaria::stRetencao ? QStringLiteral("S")
               : s == TnfseSituacaoTributaria::stNormal ? QStringLiteral("N")
                                                        : QString();
    };
    const auto indicador = [](const QString& d) -> QString {
        // Judges by the number of digits alone: 11 for a CPF, 14 for a CNPJ, and "3" for another
        // length, including no document.
        return d.size() == 11 ? QStringLiteral("1") : d.size() == 14 ? QStringLiteral("2") : QStringLiteral("3");
    };
    const TNFSe& n = FNFSe;
    const QString serie = caber(n.IdentificacaoRps.Serie.trimmed(), 5, "Série");
    // The series is padded with spaces on the right, the numbers with zeros on the left. Amounts
    // lose their decimal separator: 1500.00 becomes "150000" and then "000000000150000". Item
    // "7.02" becomes "00702".
    QString texto = zeros(n.Prestador.InscricaoMunicipal, 8, "Inscrição Municipal")
                    + serie + QString(5 - serie.size(), QLatin1Char(' '))
                    + zeros(n.IdentificacaoRps.Numero, 12, "Número do RPS")
                    + pnfsNFSeW::DataHoraDe(n.DataEmissao).date().toString(QStringLiteral("yyyyMMdd"))
                    + pnfsConversao::TributacaoRPSToStr(n.TipoTributacaoRPS)
                    + (n.Status == TnfseStatusRPS::srCancelado ? QStringLiteral("C") : QStringLiteral("N"))
                    + retido(n.Servico.Valores.IssRetido)
                    + zeros(platform::digitsOf(n.Servico.Valores.ValorServicos.toFixed(2)), 15, "Valor dos Serviços")
                    + zeros(platform::digitsOf(n.Servico.Valores.ValorDeducoes.toFixed(2)), 15, "Valor das Deduções")
                    + zeros(platform::digitsOf(n.Servico.ItemListaServico), 5, "Item da Lista de Serviço");
    const QString tomador = platform::digitsOf(n.Tomador.IdentificacaoTomador.CpfCnpj);
    // The customer's part is present even without a document: an empty one gives "3" followed by
    // 14 zeros.
    texto += indicador(tomador) + zeros(tomador, 14, "CPF/CNPJ do Tomador");
    const QString intermediario = platform::digitsOf(n.IntermediarioServico.CpfCnpj);
    // The intermediary's part, unlike the customer's, is left out entirely when there is no
    // document of 11 or 14 digits.
    if (indicador(intermediario) != QLatin1String("3"))
        texto += indicador(intermediario) + zeros(intermediario, 14, "CPF/CNPJ do Intermediário")
                 + retido(n.IntermediarioServico.IssRetido);
    return texto;
}

// Stores the signature in the note's data, where GerarXML can pick it up. It therefore has to run
// before the note's Assinar, which regenerates the XML.
void NotaFiscal::GerarAssinaturaRps()
{
    // The town checks the signature over these bytes in Windows-1252, whatever the workstation's code page.
    QStringEncoder cp1252("Windows-1252");
    const QString texto = TextoAssinaturaRps();
    const QByteArray bytes = cp1252.isValid() ? QByteArray(cp1252.encode(texto)) : texto.toLatin1();
    // Base64 is plain ASCII, so the conversion from Latin-1 loses nothing.
    FNFSe.Assinatura = QString::fromLatin1(
        FComponente.SSL().CalcHash(bytes, TSSLDgst::dgstSHA1, TSSLHashOutput::outBase64, true));
}

void NotaFiscal::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList& sMensagem, bool EnviaPDF,
                             const QStringList& sCC, const QStringList& Anexos, const QStringList& sReplyTo,
                             bool ManterPDFSalvo)
{
    // Checked first, so that a missing mail component stops the call before XML or PDF is
    // produced.
    if (!FComponente.MAIL)
        throw EZUDaNFSeException(QStringLiteral("Componente ZUDaMail não associado"));
    // The caller's list is const; the PDF is added to this copy.
    QStringList anexos = Anexos;
    if (XMLOriginal.isEmpty())
        GerarXML();
    // The attachment is built in memory. GravarStream leaves the buffer open for writing, so it is
    // closed and opened again to be read from the start.
    QByteArray bytes;
    QBuffer stream(&bytes);
    GravarStream(stream);
    stream.close();
    stream.open(QIODevice::ReadOnly);
    QString pdf;
    // Holds a reference to pdf, so it sees the name assigned further down although pdf is still
    // empty here. Its destructor runs on return and also when printing or sending throws, which
    // keeps a temporary PDF from staying on disk.
    struct Apagar {
        const QString& arquivo;
        bool manter;
        ~Apagar()
        {
            if (!manter && !arquivo.isEmpty())
                QFile::remove(arquivo);
        }
    } apagar{pdf, ManterPDFSalvo};
    if (EnviaPDF && FComponente.DANFSE()) {
        FComponente.DANFSE()->ImprimirDANFSePDF(&FNFSe);
        // The path is known only after printing. When it comes back empty nothing is attached and
        // nothing is deleted.
        pdf = FComponente.DANFSE()->ArquivoPDF();
        if (!pdf.isEmpty())
            anexos << pdf;
    }
    FComponente.EnviarEmail(sPara, sAssunto, &sMensagem, &sCC, &anexos, &stream,
                            FComponente.GetNumID(&FNFSe) + QStringLiteral("-nfse.xml"), &sReplyTo, nullptr);
}

NotaFiscal& TNotasFiscais::Add()
{
    // The list holds pointers, so the reference returned stays valid while later additions make
    // the vector grow. It ends when the note is removed.
    FItens.push_back(std::make_unique<NotaFiscal>(FComponente));
    return *FItens.back();
}

NotaFiscal& TNotasFiscais::Insert(int indice)
{
    // An index out of range is brought to the nearest end: with three notes, -1 inserts at the
    // front and 99 appends.
    const auto onde = FItens.begin() + std::clamp<qsizetype>(indice, 0, qsizetype(FItens.size()));
    return **FItens.insert(onde, std::make_unique<NotaFiscal>(FComponente));
}

void TNotasFiscais::GerarNFSe()
{
    for (auto& n : FItens)
        n->GerarXML();
}

bool TNotasFiscais::LoadFromStream(QIODevice& stream, bool AGerarNFSe)
{
    FErro.clear();
    if (!stream.isOpen() && !stream.open(QIODevice::ReadOnly)) {
        FErro = QStringLiteral("Não foi possível ler o documento.");
        return false;
    }
    // A stream that is already open is read from its beginning, wherever its position was.
    stream.seek(0);
    return LoadFromString(TextoDosBytes(stream.readAll()), AGerarNFSe);
}

bool TNotasFiscais::LoadFromFile(const QString& caminho, bool AGerarNFSe)
{
    FErro.clear();
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        FErro = QStringLiteral("Arquivo não encontrado: ") + caminho;
        return false;
    }
    const QString texto = TextoDosBytes(f.readAll());
    // Notes are appended to the list, so the count beforehand tells which ones came from this file
    // and receive its path.
    const int antes = Count();
    const bool ok = LoadFromString(texto, AGerarNFSe);
    // Runs even when loading reported a failure, since some notes of the file may have been read.
    for (int i = antes; i < Count(); ++i) {
        // This is the ending NomeCompleto gives to RPS files. It separates the RPS path, which
        // Assinar later writes to, from the path of a finished NFS-e.
        if (caminho.contains(QLatin1String("-rps.xml")))
            Items(i).NomeArqRps = caminho;
        else
            Items(i).NomeArq = caminho;
    }
    return ok;
}

// Splits the text into notes and appends those that can be read. NFS-e elements are looked for
// first, and RPS elements only if there are none. Notes already in the list stay.
bool TNotasFiscais::LoadFromString(const QString& xml, bool AGerarNFSe)
{
    FErro.clear();
    // Documents are held by shared pointer, so their address does not change when the vector grows
    // while internos is still walking the first one.
    std::vector<std::shared_ptr<XmlDocument>> docs;
    try {
        docs.push_back(std::make_shared<XmlDocument>(XmlDocument::parse(xml)));
    } catch (const platform::xml::XmlError& e) {
        FErro = QStringLiteral("Documento inválido: ") + e.message();
        return false;
    }
    internos(docs.front()->root(), docs);
    QList<XmlNode> pecas;
    for (const char* fim : kFinsNFSe) {
        // One name is tried in the outer document and in those held as text before the next name
        // gets its turn, so pieces of different names are not mixed.
        for (const auto& d : docs)
            externos(d->root(), QString::fromLatin1(fim), pecas);
        if (!pecas.isEmpty())
            break;
    }
    using P = TnfseProvedor;
    const P p = FComponente.Configuracoes().Geral().Provedor();
    const bool rps = pecas.isEmpty();
    if (rps) {
        QStringList nomes;
        // For this provider the whole LoteRps is tried as a single piece before the single RPS
        // elements.
        if (p == P::proGoverna)
            nomes << QStringLiteral("LoteRps");
        nomes << QStringLiteral("Rps") << QStringLiteral("RPS") << QStringLiteral("rps");
        for (const QString& nome : nomes) {
            for (const auto& d : docs)
                externos(d->root(), nome, pecas);
            if (!pecas.isEmpty())
                break;
        }
    }
    if (pecas.isEmpty()) {
        FErro = QStringLiteral("Nenhuma NFS-e ou RPS encontrado no documento.");
        // The result speaks of the list, so it is true when earlier loads left notes in it; FErro
        // tells that this document had none.
        return Count() > 0;
    }
    bool ok = true;
    for (const XmlNode& peca : pecas) {
        QString documento;
        // These towns write a note's cancellation after the note, outside it: the note takes it along.
        if (!rps && (p == P::proSimplISS || p == P::proFISSLex || p == P::ProTecnos))
            if (const XmlNode canc = CancelamentoSeguinte(peca); !canc.isNull())
                documento = DocumentoDosElementos(peca.parent(), {peca, canc});
        if (documento.isEmpty())
            documento = DocumentoDoElemento(peca);
        NotaFiscal& n = Add();
        if (!n.LerXML(documento)) {
            // The message is copied before pop_back destroys the note it comes from. The loop goes
            // on with the remaining pieces, so one bad note does not discard the others, and FErro
            // ends up with the last failure.
            FErro = n.Erro();
            FItens.pop_back();
            ok = false;
        } else if (rps && AGerarNFSe) {
            // Only an RPS is generated again, under the current settings. An NFS-e keeps the text
            // it came with.
            n.GerarXML();
        }
    }
    // False when at least one piece failed, even though the good ones are in the list.
    return ok && Count() > 0;
}

// An exception from one note, for example over alerts, ends the loop: later notes stay unsigned
// and Concluir is not reached.
void TNotasFiscais::Assinar(bool assina)
{
    const TnfseProvedor p = FComponente.Configuracoes().Geral().Provedor();
    // the RPS files reach the disk together, one flush for the batch
    TZUDaDFe::GravacaoEmLote arquivos(FComponente);
    for (auto& n : FItens) {
        // These two providers need a signature inside the RPS data itself. It has to be in place
        // before n->Assinar writes and signs the XML around it.
        if (p == TnfseProvedor::proSP || p == TnfseProvedor::proNotaBlu)
            n->GerarAssinaturaRps();
        n->Assinar(assina);
    }
    arquivos.Concluir();
}

bool TNotasFiscais::GravarXML(const QString& PathNomeArquivo)
{
    FErro.clear();
    // Takes the last separator of either kind. "/tmp/rps/" gives 8, so the name is empty and the
    // folder is the whole path; without a separator the result is -1 and the whole text is the
    // name. Empty parts are completed for each note by NomeCompleto.
    const qsizetype barra = std::max(PathNomeArquivo.lastIndexOf(QLatin1Char('/')), PathNomeArquivo.lastIndexOf(QLatin1Char('\\')));
    const QString nome = PathNomeArquivo.mid(barra + 1);
    const QString pasta = barra >= 0 ? PathNomeArquivo.left(barra + 1) : QString();
    if (!nome.isEmpty() && Count() > 1) {
        // One name for several notes would leave only the last one on disk.
        FErro = QStringLiteral("Um só arquivo para %1 notas: informe apenas a pasta.").arg(Count());
        return false;
    }
    bool ok = true;
    // Stops at the first note that cannot be written; files written before it remain.
    for (auto& n : FItens) {
        ok = n->GravarXML(nome, pasta);
        if (!ok)
            break;
    }
    return ok;
}

// Returns quietly when the batch fits the schema and throws otherwise. Both messages are kept, so
// the schema's own error can be read from FErroValidacaoCompleto even when the exception carries
// the short one.
void TNotasFiscais::ValidarLote(const QString& XMLLote, const QString& NomeArqSchema)
{
    QString erro;
    if (FComponente.SSL().Validar(XMLLote, NomeArqSchema, erro))
        return;
    FErroValidacao = QStringLiteral("Falha na validação dos dados do lote: ") + NumeroLote + QStringLiteral("\r\n") + FAlertas;
    FErroValidacaoCompleto = FErroValidacao + QStringLiteral("\r\n") + erro;
    throw EZUDaNFSeException(FComponente.Configuracoes().Geral().ExibirErroSchema ? FErroValidacaoCompleto
                                                                                   : FErroValidacao);
}

// Rewrites empty signature elements from a start and end pair to the short form, so <Transform
// Algorithm="x"></Transform> becomes <Transform Algorithm="x" />. It can run after signing because
// canonical XML writes both forms alike. Only these exact texts match: one more attribute or a
// prefix leaves the element as it is.
QString TNotasFiscais::AplicarTagTransform(const QString& xml) const
{
    if (!FComponente.Configuracoes().Geral().ConfigRemover.TagTransform)
        return xml;
    static const char* const kFormas[][2] = {
        {"CanonicalizationMethod", "http://www.w3.org/TR/2001/REC-xml-c14n-20010315"},
        {"SignatureMethod", "http://www.w3.org/2000/09/xmldsig#rsa-sha1"},
        {"Transform", "http://www.w3.org/2000/09/xmldsig#enveloped-signature"},
        {"Transform", "http://www.w3.org/TR/2001/REC-xml-c14n-20010315"},
        {"DigestMethod", "http://www.w3.org/2000/09/xmldsig#sha1"},
    };
    QString r = xml;
    for (const auto& f : kFormas) {
        const QString abre = QStringLiteral("<%1 Algorithm=\"%2\"").arg(QLatin1String(f[0]), QLatin1String(f[1]));
        r.replace(abre + QStringLiteral("></") + QLatin1String(f[0]) + QLatin1Char('>'), abre + QStringLiteral(" />"));
    }
    return r;
}

QString TNotasFiscais::FormaUTF8(const QString& xml)
{
    // The usual declaration with version and encoding takes 38 characters, so the first 50 are
    // enough to find it. Lower case makes the test accept either spelling of the encoding name.
    const QString inicio = xml.left(50).toLower();
    const qsizetype encoding = inicio.indexOf(QLatin1String("encoding"));
    if (encoding >= 0 && inicio.indexOf(QLatin1String("utf-8"), encoding) > encoding)
        return xml;
    // One declaration only: a text that already had one (without encoding, or another encoding) would
    // otherwise carry two and be no XML at all.
    static const QRegularExpression declaracao(QStringLiteral(R"(^\x{FEFF}?\s*<\?xml\s[^?]*\?>\s*)"));
    // The pattern also takes a byte order mark before the old declaration and the blanks after it.
    // A text without a declaration just gets one in front.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + QString(xml).remove(declaracao);
}

QString TNotasFiscais::Assinatura(const QString& xml, const QString& docElemento, const QString& infElemento,
                                  const QString& SignatureNode, const QString& SelectionNamespaces,
                                  const QString& IdSignature, const QString& referencia) const
{
    const TGeralConfNFSe& g = FComponente.Configuracoes().Geral();
    // The caller's attribute wins. Without one, the configured Identificador is used if
    // ConfigAssinar.URI is on, and "ID" otherwise. AssinarLote and AssinarXML pass no attribute,
    // so they depend on the settings.
    const QString atributo = !referencia.isEmpty()    ? referencia
                             : g.ConfigAssinar.URI ? g.ConfigGeral.Identificador
                                                      : QStringLiteral("ID");
    return FComponente.SSL().Assinar(xml, docElemento, infElemento, SignatureNode, SelectionNamespaces, IdSignature,
                                     atributo, {});
}

QString TNotasFiscais::AssinarLote(const QString& XMLLote, const QString& docElemento, const QString& infElemento,
                                   bool Assina, const QString& SignatureNode, const QString& SelectionNamespaces,
                                   const QString& IdSignature)
{
    // The unsigned text is kept in both cases. Without Assina the function returns here and
    // XMLLoteAssinado keeps its previous value.
    XMLLoteOriginal = FormaUTF8(XMLLote);
    if (!Assina)
        return XMLLoteOriginal;
    XMLLoteAssinado = AplicarTagTransform(
        Assinatura(XMLLoteOriginal, docElemento, infElemento, SignatureNode, SelectionNamespaces, IdSignature));
    return XMLLoteAssinado;
}

// Works like AssinarLote but stores nothing in the list, so the caller has to keep the result. An
// empty text comes back empty and gets no declaration.
QString TNotasFiscais::AssinarXML(const QString& AXML, const QString& docElemento, const QString& infElemento,
                                  bool Assina, const QString& SignatureNode, const QString& SelectionNamespaces,
                                  const QString& IdSignature)
{
    if (AXML.isEmpty())
        return {};
    const QString xml = FormaUTF8(AXML);
    if (!Assina)
        return xml;
    const QString assinado = Assinatura(xml, docElemento, infElemento, SignatureNode, SelectionNamespaces, IdSignature);
    // The short form of the signature elements is applied only when the list holds notes.
    return Count() > 0 ? AplicarTagTransform(assinado) : assinado;
}

void TNotasFiscais::Imprimir()
{
    TZUDaNFSeDANFSeClass* d = FComponente.DANFSE();
    if (!d)
        throw EZUDaNFSeException(QStringLiteral("Componente DANFSE não associado."));
    // A null note leaves it to the DANFSe component to decide what to print; a single note is
    // printed through NotaFiscal::Imprimir.
    d->ImprimirDANFSe(nullptr);
}

void TNotasFiscais::ImprimirPDF()
{
    TZUDaNFSeDANFSeClass* d = FComponente.DANFSE();
    if (!d)
        throw EZUDaNFSeException(QStringLiteral("Componente DANFSE não associado."));
    d->ImprimirDANFSePDF(nullptr);
}

} // namespace kiv::fiscal::nfselegado
