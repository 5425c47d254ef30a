/*
 * Keeps the list of notes, turns each note's record into text and back, and saves, prints or mails
 * it. The XML loaders all end in LoadFromString, which adds a note and calls LerXML; there the
 * provider fills the record and tells which of the note's texts to replace. In the other direction
 * GerarXML writes the record into XmlRps, and the saving methods call it only while XmlRps is
 * empty, so a record changed afterwards needs GerarXML again before it is saved. The notes and the
 * list hold a reference to one component, which must outlive them and supplies the provider, the
 * printer and the mail.
 */
#include "fiscal/nfse/TNotasFiscais.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/nfse/EZUDaNFSeException.h"
#include "fiscal/nfse/NFSeImpressoraDANFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "platform/text/Numbers.h"
#include "platform/xml/XmlDocument.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

namespace kiv::fiscal::nfse {

namespace {

// Raises instead of handing out a null provider, so the note methods can use the result unchecked.
IZUDaNFSeXProvider& provedorDe(TZUDaNFSeX& c)
{
    if (!c.Provider())
        throw EZUDaNFSeException(MsgNenhumProvedor());
    return *c.Provider();
}

NFSeImpressoraDANFSe& impressoraDe(TZUDaNFSeX& c)
{
    if (!c.DANFSE())
        throw EZUDaNFSeException(QStringLiteral("Componente DANFSE não associado."));
    return *c.DANFSE();
}

// A byte-order mark, as decoded text has it or as it looks read as 8-bit text.
QString semBOM(const QString& s)
{
    if (s.startsWith(QChar(0xFEFF)))
        return s.mid(1);
    // The UTF-8 mark is the bytes EF BB BF; read as 8-bit text they are three characters, hence
    // the cut of three.
    if (s.startsWith(QStringLiteral("\u00EF\u00BB\u00BF")))
        return s.mid(3);
    return s;
}

QString lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.exists())
        throw EZUDaNFSeException(QStringLiteral("Arquivo: %1 não encontrado.").arg(caminho));
    // A file that exists but cannot be opened raises the same message as a missing one.
    if (!f.open(QIODevice::ReadOnly))
        throw EZUDaNFSeException(QStringLiteral("Arquivo: %1 não encontrado.").arg(caminho));
    return DecodificarXml(LerBytesXml(f));
}

// Looks at the first 50 characters only, and "utf-8" must come after "encoding". The usual
// declaration is 38 characters long, with "encoding" at index 20 and "utf-8" at 30, so it fits.
bool declaraUtf8NoInicio(const QString& s)
{
    const QString inicio = s.left(50).toLower();
    const qsizetype enc = inicio.indexOf(QLatin1String("encoding"));
    return enc >= 0 && inicio.indexOf(QLatin1String("utf-8"), enc) >= 0;
}

// Fills with zeros on the left, or keeps the leftmost characters of a longer text: at width 5,
// "12" gives "00012" and "1234567" gives "12345".
QString preenchido(const QString& s, int largura)
{
    return s.size() >= largura ? s.left(largura) : QString(largura - s.size(), QLatin1Char('0')) + s;
}

// The fixed widths keep the parts from running into each other: series "1" with number "23" ends
// in "00001" and "000000000000023", which series "12" with number "3" cannot produce.
QString chaveCnpjSerieRps(const QString& cnpj, const QString& serie, const QString& numero)
{
    return preenchido(cnpj, 14) + preenchido(serie, 5) + preenchido(numero, 15);
}

} // namespace

// ---- TNotaFiscal ---------------------------------------------------------------------------------

TNotaFiscal::TNotaFiscal(TZUDaNFSeX& AOwner) : FZUDaNFSe(AOwner) {}

QString TNotaFiscal::XmlNfse() const
{
    // An empty text stays empty instead of becoming a bare declaration, so callers can still test
    // for it.
    if (FXmlNfse.isEmpty() || declaraUtf8NoInicio(FXmlNfse))
        return FXmlNfse;
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + FXmlNfse;
}

void TNotaFiscal::setXmlNfse(const QString& AValue)
{
    // Reading comes first because LerXML may put the provider's treated text into FXmlNfse; the
    // assignment after it makes the caller's text the one that stays. If the reader raises, that
    // assignment is not reached.
    LerXML(AValue);
    FXmlNfse = AValue;
}

QString TNotaFiscal::GerarXML(platform::xml::XmlDocument* arvore)
{
    // The writer fills local strings, so when it raises, XmlRps and FAlertas keep their earlier
    // contents.
    QString xml, alertas;
    provedorDe(FZUDaNFSe).GerarXml(FNFSe, xml, alertas, arvore);
    XmlRps = xml;
    FAlertas = alertas;
    return xml;
}

bool TNotaFiscal::LerXML(const QString& AXML)
{
    // The start value decides where the text goes if the reader sets no kind: into XmlRps. Just
    // the text of the kind found is replaced; the other two stay as they were.
    TtpXML tipo = TtpXML::txmlRPS;
    QString tratado;
    const bool ok = provedorDe(FZUDaNFSe).LerXML(AXML, FNFSe, tipo, tratado);
    switch (tipo) {
    case TtpXML::txmlNFSe: FXmlNfse = tratado; break;
    case TtpXML::txmlEspelho: XmlEspelho = tratado; break;
    case TtpXML::txmlRPS: XmlRps = tratado; break;
    }
    return ok;
}

bool TNotaFiscal::LerArqIni(const QString& AIniString) { return provedorDe(FZUDaNFSe).LerIni(AIniString, FNFSe); }

QString TNotaFiscal::GerarNFSeIni() { return provedorDe(FZUDaNFSe).GerarIni(FNFSe); }

QString TNotaFiscal::CalcularNomeArquivoCompleto(const QString& NomeArquivo, const QString& PathArquivo)
{
    QString nome = NomeArquivo;
    if (nome.isEmpty()) {
        const QString id = FZUDaNFSe.GetNumID(&FNFSe);
        // Without this check a note with no identifier would be saved under the bare name
        // "-rps.xml".
        if (id.isEmpty())
            throw EZUDaNFSeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
        nome = id + QStringLiteral("-rps.xml");
    }
    QString pasta = PathArquivo;
    if (pasta.isEmpty()) {
        TArquivosConfNFSe& arquivos = FZUDaNFSe.Configuracoes().Arquivos();
        // no date: the folder takes today's, read only where the folders are kept by date
        const QDate data = arquivos.EmissaoPathNFSe ? FNFSe.DataEmissaoRps.date() : QDate();
        const TIdentificacao& prestador = FNFSe.Prestador.IdentificacaoPrestador;
        pasta = arquivos.GetPathRPS(data, prestador.CpfCnpj, prestador.InscricaoEstadual);
    }
    // Either slash counts as an ending, so "/tmp/rps" and "/tmp/rps/" both give
    // "/tmp/rps/7-rps.xml" for the name "7-rps.xml".
    if (!pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
        pasta += QLatin1Char('/');
    return pasta + nome;
}

bool TNotaFiscal::GravarXML(const QString& NomeArquivo, const QString& PathArquivo, TtpXML aTipo)
{
    if (XmlRps.isEmpty())
        GerarXML();
    // A provider may write its RPS as plain text; both brackets must occur for the content to be
    // saved as XML.
    const bool ehXml = XmlRps.contains(QLatin1Char('<')) && XmlRps.contains(QLatin1Char('>'));
    // For an NFS-e, NomeArq holds the name alone and the folder travels separately; in the RPS
    // branch NomeArqRps holds the full path and no folder is passed.
    if (aTipo == TtpXML::txmlNFSe) {
        QString nome = NomeArquivo;
        // "42" becomes "42.xml", while a name with a suffix stays as given; "nota.1" counts as
        // having one.
        if (nome.isEmpty())
            nome = FZUDaNFSe.GetNumID(&FNFSe) + QStringLiteral("-nfse.xml");
        else if (QFileInfo(nome).suffix().isEmpty())
            nome += QStringLiteral(".xml");
        NomeArq = nome;
        return FZUDaNFSe.GravarDocumento(nome, FXmlNfse, PathArquivo, ehXml);
    }
    NomeArqRps = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    return FZUDaNFSe.GravarDocumento(NomeArqRps, XmlRps, {}, ehXml);
}

bool TNotaFiscal::GravarStream(QIODevice& AStream)
{
    if (XmlRps.isEmpty())
        GerarXML();
    if (FXmlNfse.isEmpty())
        FXmlNfse = XmlRps;
    // A stream may be a real QIODevice or an open buffer: start it empty either way.
    if (auto* buffer = qobject_cast<QBuffer*>(&AStream))
        buffer->buffer().clear();
    // Emptying the buffer's array does not move the device's position, so writing has to be sent
    // back to the start.
    AStream.seek(0);
    // UTF-8, as the text declares: no character is lost on the way.
    AStream.write(FXmlNfse.toUtf8());
    return true;
}

void TNotaFiscal::Imprimir()
{
    // The component's printer serves all its notes, so provider and environment are set again
    // before this note is printed. Environment code 1 means production; other codes do not.
    NFSeImpressoraDANFSe& danfse = impressoraDe(FZUDaNFSe);
    danfse.SetProvedor(FZUDaNFSe.Configuracoes().Geral().Provedor);
    danfse.SetProducao(FZUDaNFSe.Configuracoes().WebServices().AmbienteCodigo() == 1 ? TnfseSimNao::snSim
                                                                                      : TnfseSimNao::snNao);
    danfse.ImprimirDANFSe(&FNFSe);
}

void TNotaFiscal::ImprimirPDF()
{
    NFSeImpressoraDANFSe& danfse = impressoraDe(FZUDaNFSe);
    danfse.SetProvedor(FZUDaNFSe.Configuracoes().Geral().Provedor);
    danfse.SetProducao(FZUDaNFSe.Configuracoes().WebServices().AmbienteCodigo() == 1 ? TnfseSimNao::snSim
                                                                                      : TnfseSimNao::snNao);
    danfse.ImprimirDANFSePDF(&FNFSe);
}

void TNotaFiscal::ImprimirPDF(QIODevice& AStream)
{
    NFSeImpressoraDANFSe& danfse = impressoraDe(FZUDaNFSe);
    danfse.SetProvedor(FZUDaNFSe.Configuracoes().Geral().Provedor);
    if (auto* buffer = qobject_cast<QBuffer*>(&AStream))
        buffer->buffer().clear();
    AStream.seek(0);
    danfse.ImprimirDANFSePDF(AStream, &FNFSe);
}

void TNotaFiscal::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                              bool EnviaPDF, const QStringList* sCC, const QStringList* Anexos,
                              const QStringList* sReplyTo, bool ManterPDFSalvo, const QStringList* sBCC)
{
    if (!FZUDaNFSe.MAIL)
        throw EZUDaNFSeException(QStringLiteral("Componente ZUDaMail não associado"));
    // Works on a copy, so the PDF path added below does not end up in the caller's list.
    QStringList anexos = Anexos ? *Anexos : QStringList();
    QBuffer xml;
    xml.open(QIODevice::ReadWrite);
    QString pdf;
    // The path stays empty until printing has succeeded, so a failure before that deletes nothing.
    const auto apagarPdf = [&] {
        if (!ManterPDFSalvo && !pdf.isEmpty())
            QFile::remove(pdf);
    };
    try {
        // A note without NFS-e text takes its RPS text here, and that is what gets attached under
        // the "-nfse.xml" name.
        GravarStream(xml);
        // With no printer attached the mail goes out without a PDF, where the printing methods
        // would raise.
        if (EnviaPDF && FZUDaNFSe.DANFSE()) {
            FZUDaNFSe.DANFSE()->ImprimirDANFSePDF(&FNFSe);
            pdf = FZUDaNFSe.DANFSE()->ArquivoPDF();
            anexos.append(pdf);
        }
        FZUDaNFSe.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml,
                              FZUDaNFSe.GetNumID(&FNFSe) + QStringLiteral("-nfse.xml"), sReplyTo, sBCC);
    } catch (...) {
        // A temporary PDF is removed on failure too, and the caller still gets the original
        // exception.
        apagarPdf();
        throw;
    }
    apagarPdf();
}

// ---- TNotasFiscais -------------------------------------------------------------------------------

TNotasFiscais::TNotasFiscais(TZUDaNFSeX& AOwner) : FZUDaNFSe(AOwner) {}

TConfiguracoesNFSe& TNotasFiscais::Configuracoes() const { return FZUDaNFSe.Configuracoes(); }

// Each note has its own allocation, so the returned reference survives growth of the list; it ends
// when the note is replaced or the list is cleared.
TNotaFiscal& TNotasFiscais::New()
{
    m_notas.push_back(std::make_unique<TNotaFiscal>(FZUDaNFSe));
    return *m_notas.back();
}

// Takes ownership and returns the new note's index: 3 for a list that held three. The pointer must
// not be null, as the list's methods dereference their entries unchecked.
int TNotasFiscais::Add(std::unique_ptr<TNotaFiscal> ANota)
{
    m_notas.push_back(std::move(ANota));
    return Count() - 1;
}

void TNotasFiscais::Insert(int Index, std::unique_ptr<TNotaFiscal> ANota)
{
    // Index may equal Count, which appends: with two notes, 0 to 2 are accepted.
    if (Index < 0 || Index > Count())
        throw std::out_of_range("TNotasFiscais::Insert");
    m_notas.insert(m_notas.begin() + Index, std::move(ANota));
}

TNotaFiscal& TNotasFiscais::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("TNotasFiscais: índice fora da lista");
    return *m_notas[std::size_t(Index)];
}

void TNotasFiscais::SetItem(int Index, std::unique_ptr<TNotaFiscal> ANota)
{
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("TNotasFiscais: índice fora da lista");
    // Destroys the note that was there, so references to it end here.
    m_notas[std::size_t(Index)] = std::move(ANota);
}

void TNotasFiscais::GerarNFSe()
{
    // An exception stops the walk: earlier notes have their new text, later ones keep what they
    // had.
    for (const auto& n : m_notas)
        n->GerarXML();
}

// Writes the first note only; an empty list gives an empty text.
QString TNotasFiscais::GerarIni() { return m_notas.empty() ? QString() : m_notas.front()->GerarNFSeIni(); }

void TNotasFiscais::Imprimir() { impressoraDe(FZUDaNFSe).ImprimirDANFSe(nullptr); }
void TNotasFiscais::ImprimirPDF() { impressoraDe(FZUDaNFSe).ImprimirDANFSePDF(nullptr); }
void TNotasFiscais::ImprimirPDF(QIODevice& AStream) { impressoraDe(FZUDaNFSe).ImprimirDANFSePDF(AStream, nullptr); }

TNotaFiscal* TNotasFiscais::FindByRps(const QString& ANumRPS) const
{
    // Both sides are narrowed to 32 bits and must stay alike: 3000000000 becomes -1294967296 on
    // each, and still matches.
    const qint64 procurado = qint32(platform::longOrZero(ANumRPS));
    for (const auto& n : m_notas)
        if (qint32(platform::longOrZero(n->NFSe().IdentificacaoRps.Numero)) == procurado)
            return n.get();
    return nullptr;
}

TNotaFiscal* TNotasFiscais::FindByNFSe(const QString& ANumNFSe) const
{
    // A note without an NFS-e number counts as 0, so an empty argument finds the first such note.
    const qint64 procurado = platform::longOrZero(ANumNFSe);
    for (const auto& n : m_notas)
        if (platform::longOrZero(n->NFSe().Numero) == procurado)
            return n.get();
    return nullptr;
}

TNotaFiscal* TNotasFiscais::FindByCnpjCpfSerieRps(const QString& CnpjCpf, const QString& Serie,
                                                  const QString& ANumRPS) const
{
    // Built once, before the walk; the arguments are filled and cut exactly as each note's values
    // are.
    const QString procurada = chaveCnpjSerieRps(CnpjCpf, Serie, ANumRPS);
    for (const auto& n : m_notas) {
        const TNFSe& r = n->NFSe();
        if (chaveCnpjSerieRps(r.Prestador.IdentificacaoPrestador.CpfCnpj, r.IdentificacaoRps.Serie,
                              r.IdentificacaoRps.Numero)
            == procurada)
            return n.get();
    }
    return nullptr;
}

bool TNotasFiscais::LoadFromString(const QString& AXMLString, bool AGerarNFSe)
{
    TNotaFiscal& nota = New();
    // The note stays in the list when the reader raises, as it was added before the reading.
    nota.LerXML(semBOM(AXMLString));
    // Replaces XmlRps with newly written text, so the text of an RPS just read survives only when
    // AGerarNFSe is false.
    if (AGerarNFSe)
        nota.GerarXML();
    // A note was added above, so the result is true whenever this point is reached; trouble shows
    // as an exception.
    return Count() > 0;
}

bool TNotasFiscais::LoadFromStream(QIODevice& AStream, bool AGerarNFSe)
{
    // A stream that was just written stands at its end, so reading starts over from the beginning.
    AStream.seek(0);
    return LoadFromString(DecodificarXml(LerBytesXml(AStream)), AGerarNFSe);
}

bool TNotasFiscais::LoadFromFile(const QString& CaminhoArquivo, bool AGerarNFSe)
{
    // Read before a note is added, so a missing file leaves the list unchanged.
    const QString texto = lerArquivo(CaminhoArquivo);
    // Notes from this index on come from this file; those before it keep their file names.
    const int antes = Count();
    if (!LoadFromString(texto, AGerarNFSe))
        return false;
    // Matches, with case, the ending CalcularNomeArquivoCompleto gives: "7-rps.xml" goes to
    // NomeArqRps, "7-nfse.xml" to NomeArq.
    const bool rps = CaminhoArquivo.contains(QLatin1String("-rps.xml"));
    for (int i = antes; i < Count(); ++i) {
        if (rps)
            Items(i).NomeArqRps = CaminhoArquivo;
        else
            Items(i).NomeArq = CaminhoArquivo;
    }
    return true;
}

bool TNotasFiscais::LoadFromIni(const QString& AIniString)
{
    // The note joins the list before it is read, and remains there if the reader raises.
    New().LerArqIni(AIniString);
    return Count() > 0;
}

bool TNotasFiscais::LoadFromLoteNfse(const QString& CaminhoArquivo)
{
    const QString texto = semBOM(lerArquivo(CaminhoArquivo));
    const int antes = Count();
    // The whole file becomes one note, with its RPS text written anew; LoadFromLoteNfseString is
    // the one that splits a text into notes.
    if (!LoadFromString(texto, true))
        return false;
    const bool rps = CaminhoArquivo.contains(QLatin1String("-rps.xml"));
    for (int i = antes; i < Count(); ++i) {
        TNotaFiscal& n = Items(i);
        if (rps)
            n.NomeArqRps = CaminhoArquivo;
        else
            n.NomeArq = FZUDaNFSe.GetNumID(&n.NFSe()) + QStringLiteral("-nfse.xml");
    }
    return true;
}

bool TNotasFiscais::LoadFromLoteNfseStream(QIODevice& AStream)
{
    AStream.seek(0);
    return LoadFromLoteNfseString(DecodificarXml(LerBytesXml(AStream)));
}

namespace {

// The local names that hold one NFS-e, tried in this order: the outer wrappers first.
constexpr const char* kElementosNFSe[] = {"CompNfse",   "ComplNfse",     "NFS-e",        "Nfse",       "nfse",
                                          "Nota",       "NFe",           "nfdok",        "nfs",        "nfeRpsNotaFiscal",
                                          "notasFiscais", "notaFiscal",  "NOTA",         "NOTA_FISCAL", "tcCompNfse",
                                          "notafiscal", "NFSE"};

// Walks depth first, so matches come in document order. Names are compared without their prefix.
void coletar(const platform::xml::XmlNode& no, const QByteArray& nome, QList<platform::xml::XmlNode>& achados)
{
    for (const platform::xml::XmlNode& f : no.childElements()) {
        if (f.hasLocalName(nome))
            achados.append(f); // one NFS-e: what is inside it is its own
        else
            coletar(f, nome, achados);
    }
}

// One element as a document of its own, its namespaces declared on it.
QString documentoDe(const platform::xml::XmlNode& no)
{
    xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    // The copy belongs to doc once it is set as root, so xmlFreeDoc releases both; the source tree
    // is not changed.
    xmlNodePtr copia = xmlDocCopyNode(no.raw(), doc, 1);
    xmlDocSetRootElement(doc, copia);
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL);
    xmlSaveTree(save, copia);
    // Closing flushes what was saved, so the buffer may be read only after this.
    xmlSaveClose(save);
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                                            xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    xmlFreeDoc(doc);
    return texto;
}

} // namespace

bool TNotasFiscais::LoadFromLoteNfseString(const QString& AXMLString)
{
    // The notes are found as elements: several documents one after the other read as one list, and
    // a start tag with attributes is found as well as a bare one.
    QString texto = semBOM(AXMLString);
    qsizetype i = 0;
    // An XML declaration is allowed only at the very start of a document, so each is cut out
    // before the text goes inside a wrapper element. The search index stays put because the
    // following text moves up to it. A declaration without "?>" ends the loop and is left to the
    // parser.
    while ((i = texto.indexOf(QLatin1String("<?xml"), i)) >= 0) {
        const qsizetype f = texto.indexOf(QLatin1String("?>"), i);
        if (f < 0)
            break;
        texto.remove(i, f + 2 - i);
    }
    platform::xml::XmlDocument doc;
    try {
        // The added root lets several documents in a row parse as one.
        doc = platform::xml::XmlDocument::parse(QStringLiteral("<kivLoteNFSe>") + texto
                                                + QStringLiteral("</kivLoteNFSe>"));
    } catch (const platform::xml::XmlError& e) {
        throw EZUDaNFSeException(e.message());
    }
    // Stays false, with the list unchanged, when none of the element names occurs.
    bool resultado = false;
    // The first name with a match decides and the rest are not tried: where each CompNfse holds an
    // Nfse, the notes are made from the CompNfse elements, not from what is inside them.
    for (const char* nome : kElementosNFSe) {
        QList<platform::xml::XmlNode> achados;
        coletar(doc.root(), QByteArray(nome), achados);
        if (achados.isEmpty())
            continue;
        for (const platform::xml::XmlNode& n : std::as_const(achados))
            resultado = LoadFromString(documentoDe(n), false);
        break;
    }
    return resultado;
}

bool TNotasFiscais::GravarXML(const QString& PathNomeArquivo)
{
    // An empty list counts as success.
    bool resultado = true;
    const QFileInfo info(PathNomeArquivo);
    const QString nome = PathNomeArquivo.isEmpty() ? QString() : info.fileName();
    // QFileInfo gives "." as the path of a bare name, so a folder is taken only when a slash was
    // written. "/tmp/nota.xml" gives folder "/tmp" and name "nota.xml"; "/tmp/" gives the folder
    // with an empty name, so each note is named by its own identifier.
    const QString pasta = PathNomeArquivo.isEmpty() || !PathNomeArquivo.contains(QLatin1Char('/')) ? QString()
                                                                                                   : info.path();
    for (const auto& n : m_notas) {
        resultado = n->GravarXML(nome, pasta, TtpXML::txmlNFSe);
        // Stops at the first failure; files already written stay.
        if (!resultado)
            break;
    }
    return resultado;
}

} // namespace kiv::fiscal::nfse
