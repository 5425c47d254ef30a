/*
 * Keeps manifests as pairs of a data record and its XML text, and takes them from loading or
 * generation through signing, checking, saving, printing and mailing. Loading fills the record
 * from the text, while generation rewrites the text from the record. Text assignments go through
 * one setter that also decides whether a signed text exists, and asking for the signed text when
 * there is none triggers signing. The list appends what it loads and applies the single-manifest
 * operations item by item. Settings, the signing layer, the print component and file writing are
 * reached through the owner.
 */
#include "fiscal/mdfe/webservices/TManifestos.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/mdfe/document/TMDFeXmlReader.h"
#include "fiscal/mdfe/document/TMDFeXmlWriter.h"
#include "fiscal/mdfe/ini/TMDFeIniReader.h"
#include "fiscal/mdfe/ini/TMDFeIniWriter.h"
#include "fiscal/mdfe/regras/TMDFeValidarRegras.h"
#include "fiscal/mdfe/webservices/TZUDaMDFe.h"
#include "platform/xml/XmlDocument.h"

#include <QBuffer>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QRegularExpression>

namespace kiv::fiscal::mdfe {

namespace {

QString declaracaoUtf8() { return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"); }

// A text that already declares UTF-8 is kept untouched; otherwise its declaration is dropped and
// the UTF-8 one put in front, so the declaration agrees with the bytes GravarStream writes.
QString comDeclaracaoUtf8(const QString& texto)
{
    if (DeclaraUtf8(texto))
        return texto;
    return declaracaoUtf8() + SemDeclaracaoXml(texto);
}

// Keys that name files: 44 characters of the key alphabet; anything else from a document never becomes a path.
bool chaveSegura(const QString& chave)
{
    static const QRegularExpression re(QStringLiteral("^[0-9A-Z]{44}$"));
    return re.match(chave).hasMatch();
}

// The element of a text that starts with "<" + tag and ends with its end tag, trimmed inside.
QString entreTags(const QString& xml, const QString& tag)
{
    const QString abre = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString fecha = QStringLiteral("</") + tag + QLatin1Char('>');
    // For "<rodo> x </rodo>" the start is 0 and the end tag is at 9, so mid(6, 3) gives " x ",
    // trimmed to "x". A missing start or end tag gives an empty string. The start tag is matched
    // without attributes.
    const qsizetype a = xml.indexOf(abre);
    const qsizetype b = a < 0 ? -1 : xml.indexOf(fecha, a);
    return b < 0 ? QString() : xml.mid(a + abre.size(), b - a - abre.size()).trimmed();
}

// Null for a schema outside these four, in which case Validar builds no modal text and passes an
// empty one on.
const char* elementoModal(TSchemaMDFe s)
{
    switch (s) {
    case TSchemaMDFe::schmdfeModalRodoviario: return "rodo";
    case TSchemaMDFe::schmdfeModalAereo: return "aereo";
    case TSchemaMDFe::schmdfeModalAquaviario: return "aquav";
    case TSchemaMDFe::schmdfeModalFerroviario: return "ferrov";
    default: return nullptr;
    }
}

} // namespace

// ---- one manifest

TManifesto::TManifesto(TZUDaMDFe& owner) : m_owner(owner)
{
    // The record starts with the version, environment and emission type configured at this moment;
    // LerXML and LerArqIni later fill the same record.
    TConfiguracoesMDFe& c = owner.Configuracoes();
    MDFe.Ide.verProc = QStringLiteral("ZUDaMDFe");
    MDFe.Ide.modelo = QStringLiteral("58");
    MDFe.infMDFe.versao = VersaoMDFeToDbl(c.Geral().VersaoDF);
    MDFe.Ide.tpAmb = c.WebServices().Ambiente;
    MDFe.Ide.tpEmis = c.Geral().FormaEmissao;
}

// Keeps both texts in step: a text containing "<signature" in any letter case becomes the signed
// text too, and any other clears it. Clearing matters because XMLAssinado would otherwise hand out
// a signature made for older content.
void TManifesto::setXMLOriginal(const QString& Value)
{
    m_xmlOriginal = comDeclaracaoUtf8(Value);
    if (m_xmlOriginal.contains(QLatin1String("<signature"), Qt::CaseInsensitive))
        m_xmlAssinado = m_xmlOriginal;
    else
        m_xmlAssinado.clear();
}

// Signs on first use, so a plain read can load the certificate, rewrite the text and save a file.
// Later calls return the stored text until an unsigned one replaces it.
const QString& TManifesto::XMLAssinado()
{
    if (m_xmlAssinado.isEmpty())
        Assinar();
    return m_xmlAssinado;
}

QString TManifesto::NumID() const { return RemoverPrefixoChaveAcesso(MDFe.infMDFe.Id).trimmed(); }

bool TManifesto::Confirmado() const { return TZUDaMDFe::cStatConfirmado(cStat()); }
bool TManifesto::Processado() const { return TZUDaMDFe::cStatProcessado(cStat()); }
bool TManifesto::Cancelado() const { return TZUDaMDFe::cStatCancelado(cStat()); }

// Rebuilds the text from the record and replaces whatever was held, so text not represented in the
// record is lost. The signed text survives only if the writer puts a signature into the new text.
QString TManifesto::GerarXML()
{
    TConfiguracoesMDFe& c = m_owner.Configuracoes();
    // Taken before writing, because the Id may differ afterwards and the comparison below needs
    // the old one.
    const QString idAntes = MDFe.infMDFe.Id;
    TMDFeXmlWriter w(MDFe);
    AplicarConfiguracaoEscritor(w, c);
    w.GerarXml();
    setXMLOriginal(QString::fromUtf8(w.Xml()));
    // A file name already assigned follows a changed key: the name is made again from the new Id,
    // but the folder stays the same.
    if (!NomeArq.isEmpty() && idAntes != MDFe.infMDFe.Id)
        NomeArq = CalcularNomeArquivoCompleto({}, QFileInfo(NomeArq).path());
    Alertas = w.ListaDeAlertas().join(QStringLiteral("\r\n"));
    return m_xmlOriginal;
}

// Generates and signs the text, copies the signature back into the record, adds the QR code and
// generates again. The copy must come before the second generation, which writes from the record
// alone and would otherwise produce an unsigned text.
void TManifesto::Assinar()
{
    TDFeSSL& ssl = m_owner.SSL();
    // The certificate must belong to the issuer whatever signs the text, a before-signing handler included.
    ssl.CarregarCertificadoSeNecessario();
    ssl.ValidarCNPJCertificado(MDFe.emit.CNPJCPF);

    GerarXML();
    const QString assinado = ssl.Assinar(m_xmlOriginal, QStringLiteral("MDFe"), QStringLiteral("infMDFe"));
    setXMLOriginal(assinado);

    // Elements are looked up by local name, so a namespace prefix makes no difference here. A
    // missing URI attribute leaves an empty string in the record.
    const platform::xml::XmlDocument doc = platform::xml::XmlDocument::parse(m_xmlAssinado);
    const auto sig = doc.root().childByLocalName(QStringLiteral("Signature"));
    const auto ref = sig.childByLocalName(QStringLiteral("SignedInfo")).childByLocalName(QStringLiteral("Reference"));
    MDFe.signature.URI = ref.attribute(QStringLiteral("URI")).value_or(QString());
    MDFe.signature.DigestValue = ref.childByLocalName(QStringLiteral("DigestValue")).text().trimmed();
    MDFe.signature.SignatureValue = sig.childByLocalName(QStringLiteral("SignatureValue")).text().trimmed();
    MDFe.signature.X509Certificate = sig.childByLocalName(QStringLiteral("KeyInfo"))
                                         .childByLocalName(QStringLiteral("X509Data"))
                                         .childByLocalName(QStringLiteral("X509Certificate"))
                                         .text()
                                         .trimmed();

    MDFe.infMDFeSupl.qrCodMDFe = m_owner.GetURLQRCode(MDFe);
    // The writer rewrites the same infMDFe and the signature from the record, so the signature holds; the QR code
    // lies outside what is signed.
    GerarXML();

    // With SalvarApenasMDFeProcessados set, nothing is written at this stage. A name computed here
    // is used for this save only and is not stored in NomeArq.
    TArquivosConfMDFe& a = m_owner.Configuracoes().Arquivos();
    if (a.Salvar && !a.SalvarApenasMDFeProcessados)
        m_owner.Gravar(NomeArq.isEmpty() ? CalcularNomeArquivoCompleto() : NomeArq, m_xmlAssinado);
}

// Checks the modal part against its own schema first, then the whole manifest, and throws at the
// first failure. It takes the signed text if there is one but never signs by itself.
void TManifesto::Validar()
{
    const QString xml = m_xmlAssinado.isEmpty() ? m_xmlOriginal : m_xmlAssinado;
    const QString ns = QString::fromLatin1(kNamespaceMDFe);
    TDFeSSL& ssl = m_owner.SSL();
    const bool completo = m_owner.Configuracoes().Geral().ExibirErroSchema;
    // Both messages are stored whichever one is thrown; ExibirErroSchema only chooses whether the
    // exception carries the schema detail.
    const auto falhar = [&](const QString& inicio, const QString& detalhe) {
        ErroValidacao = inicio + QString::number(MDFe.Ide.nMDF) + QStringLiteral("\r\n") + Alertas;
        ErroValidacaoCompleto = ErroValidacao + QStringLiteral("\r\n") + detalhe;
        throw EZUDaMDFeException(completo ? ErroValidacaoCompleto : ErroValidacao);
    };

    const TSchemaMDFe modal = TZUDaMDFe::IdentificaSchemaModal(xml);
    QString textoModal;
    // The modal element is lifted out into a document of its own, with the namespace written on it
    // since it no longer inherits one from its parents: "<rodo>x</rodo>" becomes a declaration
    // followed by a rodo element with xmlns around x.
    if (const char* tag = elementoModal(modal))
        textoModal = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>") + QLatin1Char('<')
                     + QString::fromLatin1(tag) + QStringLiteral(" xmlns=\"") + ns + QStringLiteral("\">")
                     + entreTags(xml, QString::fromLatin1(tag)) + QStringLiteral("</") + QString::fromLatin1(tag)
                     + QLatin1Char('>');
    const QString documento = ExtrairGrupoComNamespace(xml, QStringLiteral("MDFe"), ns);

    QString detalhe;
    const QString arquivoModal = m_owner.GerarNomeArqSchemaModal(xml, MDFe.infMDFe.versao);
    if (!ssl.Validar(textoModal, arquivoModal, detalhe))
        falhar(QStringLiteral("Falha na validação do Modal do Manifesto: "), detalhe);
    if (documento.isEmpty())
        falhar(QStringLiteral("Falha na validação dos dados do Manifesto: "), QStringLiteral("MDFe não encontrada no XML"));
    const QString arquivo = m_owner.GerarNomeArqSchema(TLayOutMDFe::LayMDFeRecepcao, MDFe.infMDFe.versao);
    // Emptied so that the second check does not report detail left by the modal check.
    detalhe.clear();
    if (!ssl.Validar(documento, arquivo, detalhe))
        falhar(QStringLiteral("Falha na validação dos dados do Manifesto: "), detalhe);
}

// Asks for the signed text, so an unsigned manifest is signed before it is verified. Failure is
// reported by the return value and ErroValidacao, which is not touched on success.
bool TManifesto::VerificarAssinatura()
{
    const QString xml = XMLAssinado();
    const QString documento = ExtrairGrupoComNamespace(xml, QStringLiteral("MDFe"), QString::fromLatin1(kNamespaceMDFe));
    QString msg;
    bool ok = false;
    if (documento.isEmpty())
        msg = QStringLiteral("MDFe não encontrada no XML");
    else
        ok = m_owner.SSL().VerificarAssinatura(documento, msg, QStringLiteral("infMDFe"));
    if (!ok)
        ErroValidacao = QStringLiteral("Falha na validação da assinatura do Manifesto: ") + QString::number(MDFe.Ide.nMDF)
                        + QStringLiteral("\r\n") + msg;
    return ok;
}

// Checks the record, not the XML text, against the current settings and the present time in the
// configured time zone. The error text is stored on success as well, replacing that of an earlier
// run.
bool TManifesto::ValidarRegrasdeNegocios()
{
    TConfiguracoesMDFe& c = m_owner.Configuracoes();
    TMDFeValidarRegras regras(MDFe);
    regras.VersaoDF = c.Geral().VersaoDF;
    regras.Ambiente = c.WebServices().Ambiente;
    regras.tpEmis = c.Geral().FormaEmissaoCodigo();
    regras.CodigoUF = c.WebServices().UFCodigo();
    regras.UF = c.WebServices().UF();
    const bool ok = regras.Validar(DataHoraNoFusoConfigurado(m_owner));
    ErroRegrasdeNegocios = regras.Erros;
    return ok;
}

// Takes the XML content itself, not a path. The received text is kept as the original instead of
// being regenerated, so a signature in it stays byte for byte what was signed.
bool TManifesto::LerXML(const QString& AXML)
{
    setXMLOriginal(AXML);
    TMDFeXmlReader leitor(&MDFe);
    leitor.Arquivo = AXML;
    leitor.LerXml();
    return true;
}

bool TManifesto::LerArqIni(const QString& AIniString)
{
    TConfiguracoesMDFe& c = m_owner.Configuracoes();
    TMDFeIniReader leitor(MDFe);
    leitor.VersaoDF = c.Geral().VersaoDF;
    leitor.Ambiente = int(c.WebServices().Ambiente);
    leitor.tpEmis = c.Geral().FormaEmissaoCodigo();
    leitor.LerIni(AIniString);
    GerarXML();
    return true;
}

QString TManifesto::GerarMDFeIni() const { return TMDFeIniWriter(MDFe).GravarIni(); }

// Builds the path in steps: an empty name is made from the key, a name containing a slash or
// backslash is returned as it is and the folder ignored, and an empty folder comes from the
// settings. For example, "a.xml" with "/tmp" gives "/tmp/a.xml".
QString TManifesto::CalcularNomeArquivoCompleto(QString NomeArquivo, QString PathArquivo)
{
    if (NomeArquivo.isEmpty()) {
        const QString id = NumID();
        if (id.isEmpty() || !chaveSegura(id))
            throw EZUDaMDFeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
        NomeArquivo = id + QStringLiteral("-mdfe.xml");
    }
    if (NomeArquivo.contains(QLatin1Char('/')) || NomeArquivo.contains(QLatin1Char('\\')))
        return NomeArquivo;
    if (PathArquivo.trimmed().isEmpty()) {
        TArquivosConfMDFe& a = m_owner.Configuracoes().Arquivos();
        // The configured folder is chosen by the emission date or by today's date, depending on
        // EmissaoPathMDFe.
        const QDateTime data = a.EmissaoPathMDFe ? MDFe.Ide.dhEmi : QDateTime::currentDateTime();
        PathArquivo = a.GetPathMDFe(data, MDFe.emit.CNPJCPF, MDFe.emit.IE);
    }
    PathArquivo = PathArquivo.trimmed();
    if (!PathArquivo.endsWith(QLatin1Char('/')) && !PathArquivo.endsWith(QLatin1Char('\\')))
        PathArquivo += QLatin1Char('/');
    return PathArquivo + NomeArquivo;
}

bool TManifesto::GravarXML(const QString& NomeArquivo, const QString& PathArquivo)
{
    if (m_xmlOriginal.isEmpty())
        GerarXML();
    // Remembered so that a later Assinar saves to the same file and GerarXML can rename it if the
    // key changes.
    NomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    return m_owner.Gravar(NomeArq, m_xmlOriginal, {}, true);
}

bool TManifesto::GravarStream(QIODevice& AStream)
{
    if (m_xmlOriginal.isEmpty())
        GerarXML();
    EsvaziarDispositivo(AStream);
    // The text declares UTF-8, so its bytes are UTF-8.
    AStream.write(m_xmlOriginal.toUtf8());
    return true;
}

void TManifesto::Imprimir()
{
    if (!m_owner.DAMDFE())
        throw EZUDaMDFeException(QStringLiteral("Componente DAMDFE não associado."));
    m_owner.DAMDFE()->ImprimirDAMDFe(&MDFe);
}

void TManifesto::ImprimirPDF()
{
    if (!m_owner.DAMDFE())
        throw EZUDaMDFeException(QStringLiteral("Componente DAMDFE não associado."));
    m_owner.DAMDFE()->ImprimirDAMDFePDF(&MDFe);
}

bool TManifesto::ImprimirPDF(QIODevice& AStream)
{
    if (!m_owner.DAMDFE())
        throw EZUDaMDFeException(QStringLiteral("Componente DAMDFE não associado."));
    // The component check comes first, so a missing one leaves the caller's stream with its
    // contents.
    EsvaziarDispositivo(AStream);
    m_owner.DAMDFE()->ImprimirDAMDFePDF(AStream, &MDFe);
    return true;
}

void TManifesto::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                             bool EnviaPDF, const QStringList* sCC, const QStringList* Anexos,
                             const QStringList* sReplyTo, bool ManterPDFSalvo, const QStringList* sBCC)
{
    if (!m_owner.MAIL)
        throw EZUDaMDFeException(QStringLiteral("Componente ZUDaMail não associado"));
    // A copy, so adding the PDF does not alter the caller's list.
    QStringList anexos = Anexos ? *Anexos : QStringList();
    QBuffer xml;
    xml.open(QIODevice::ReadWrite);
    GravarStream(xml);
    // Writing left the position at the end; without going back, a reader would find no bytes.
    xml.seek(0);
    QString pdf;
    // Without a print component the mail goes out with no PDF and no error.
    if (EnviaPDF && m_owner.DAMDFE()) {
        m_owner.DAMDFE()->ImprimirDAMDFePDF(&MDFe);
        pdf = m_owner.DAMDFE()->PastaPDF() + NumID() + QStringLiteral("-mdfe.pdf");
        anexos << pdf;
    }
    // The destructor removes the PDF on leaving the method, also when sending throws, unless the
    // caller asked to keep it.
    struct Limpar {
        QString arquivo;
        bool manter;
        ~Limpar()
        {
            if (!manter && !arquivo.isEmpty())
                QFile::remove(arquivo);
        }
    } limpar{pdf, ManterPDFSalvo};
    m_owner.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml, NumID() + QStringLiteral("-mdfe.xml"),
                        sReplyTo, sBCC);
}

// ---- the list

TManifesto& TManifestos::Add()
{
    // Items are held by pointer, so the returned reference stays valid when the vector grows.
    m_itens.push_back(std::make_unique<TManifesto>(m_owner));
    return *m_itens.back();
}

TManifesto& TManifestos::Insert(int Index)
{
    // Out-of-range positions are clamped: in a list of 4, index -3 inserts at the front and 10
    // appends.
    const std::size_t i = std::min(std::size_t(std::max(Index, 0)), m_itens.size());
    auto it = m_itens.insert(m_itens.begin() + std::ptrdiff_t(i), std::make_unique<TManifesto>(m_owner));
    return **it;
}

void TManifestos::SetItem(int Index, const TManifesto& Value)
{
    TManifesto& destino = Items(Index);
    destino.MDFe = Value.MDFe;
    // Copies just the shared base fields. The text goes through the setter afterwards so that the
    // signed text is worked out again, and the target keeps its own owner.
    static_cast<TCamposDocumento&>(destino) = Value;
    destino.setXMLOriginal(Value.XMLOriginal());
}

void TManifestos::GerarMDFe()
{
    for (auto& m : m_itens)
        m->GerarXML();
}

void TManifestos::Assinar()
{
    for (auto& m : m_itens)
        m->Assinar();
}

// An exception from one manifest ends the loop, so those after it stay unchecked;
// VerificarAssinatura below instead collects the errors of the whole list.
void TManifestos::Validar()
{
    for (auto& m : m_itens)
        m->Validar();
}

bool TManifestos::VerificarAssinatura(QString& Erros)
{
    Erros.clear();
    if (m_itens.empty()) {
        Erros = QStringLiteral("Nenhum MDFe carregado");
        return false;
    }
    bool ok = true;
    for (auto& m : m_itens)
        if (!m->VerificarAssinatura()) {
            ok = false;
            Erros += m->ErroValidacao + QStringLiteral("\r\n");
        }
    return ok;
}

bool TManifestos::ValidarRegrasdeNegocios(QString& Erros)
{
    Erros.clear();
    // An empty list passes here, unlike in VerificarAssinatura.
    bool ok = true;
    for (auto& m : m_itens)
        if (!m->ValidarRegrasdeNegocios()) {
            ok = false;
            Erros += m->ErroRegrasdeNegocios + QStringLiteral("\r\n");
        }
    return ok;
}

void TManifestos::Imprimir()
{
    if (!m_owner.DAMDFE())
        throw EZUDaMDFeException(QStringLiteral("Componente DAMDFE não associado."));
    m_owner.DAMDFE()->ImprimirDAMDFe(nullptr);
}

void TManifestos::ImprimirPDF()
{
    if (!m_owner.DAMDFE())
        throw EZUDaMDFeException(QStringLiteral("Componente DAMDFE não associado."));
    m_owner.DAMDFE()->ImprimirDAMDFePDF(nullptr);
}

void TManifestos::ImprimirPDF(QIODevice& AStream)
{
    if (!m_owner.DAMDFE())
        throw EZUDaMDFeException(QStringLiteral("Componente DAMDFE não associado."));
    EsvaziarDispositivo(AStream);
    m_owner.DAMDFE()->ImprimirDAMDFePDF(AStream, nullptr);
}

// Cuts a text holding one or more manifests into documents and appends each to the list, without
// clearing it first. With AGerarMDFe the received text is then replaced by one written from the
// record.
bool TManifestos::LoadFromString(const QString& AXMLString, bool AGerarMDFe)
{
    QString resto = AXMLString;
    if (resto.startsWith(QChar(0xFEFF)))
        resto.remove(0, 1);
    resto = SemDeclaracaoXml(resto.trimmed());
    while (resto.contains(QLatin1String("</MDFe>"))) {
        qsizetype fim = -1;
        // Wrapper ends are tried before the bare one so that a protocol following the manifest
        // stays with it: in "<mdfeProc><MDFe></MDFe><protMDFe/></mdfeProc>" the cut falls after
        // the last tag. The loop condition guarantees that "</MDFe>" matches at least, so fim is
        // never -1 below.
        for (const char* fecha : {"</mdfeProc>", "</MDFeProc>", "</procMDFe>", "</MDFe>"}) {
            const qsizetype p = resto.indexOf(QLatin1String(fecha));
            if (p >= 0) {
                fim = p + qsizetype(qstrlen(fecha));
                break;
            }
        }
        TManifesto& m = Add();
        m.LerXML(resto.left(fim));
        if (AGerarMDFe)
            m.GerarXML();
        resto = resto.mid(fim).trimmed();
    }
    // Tells whether the list holds anything, items from before this call included.
    return !m_itens.empty();
}

bool TManifestos::LoadFromStream(QIODevice& AStream, bool AGerarMDFe)
{
    AStream.seek(0);
    return LoadFromString(DecodificarXml(LerBytesXml(AStream)), AGerarMDFe);
}

bool TManifestos::LoadFromFile(const QString& CaminhoArquivo, bool AGerarMDFe)
{
    QFile f(CaminhoArquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EZUDaException(QStringLiteral("Arquivo não encontrado ou sem permissão de leitura: ") + CaminhoArquivo);
    // Marks where the new items begin, so that manifests loaded earlier keep their own file names.
    const std::size_t antes = m_itens.size();
    const bool ok = LoadFromString(DecodificarXml(LerBytesXml(f)), AGerarMDFe);
    for (std::size_t i = antes; i < m_itens.size(); ++i)
        m_itens[i]->NomeArq = CaminhoArquivo;
    return ok;
}

bool TManifestos::LoadFromIni(const QString& AIniString)
{
    Add().LerArqIni(AIniString);
    return !m_itens.empty();
}

// Only the first manifest is written out.
QString TManifestos::GerarIni() const { return m_itens.empty() ? QString() : m_itens.front()->GerarMDFeIni(); }

bool TManifestos::GravarXML(const QString& PathNomeArquivo)
{
    const QFileInfo info(PathNomeArquivo);
    const QString nome = PathNomeArquivo.isEmpty() ? QString() : info.fileName();
    // QFileInfo gives "." as the path of a bare name, which would count as a chosen folder;
    // leaving it empty lets "a.xml" go to the configured one. With an empty argument each manifest
    // is named from its key.
    const QString pasta = PathNomeArquivo.contains(QLatin1Char('/')) ? info.path() : QString();
    bool ok = true;
    for (auto& m : m_itens) {
        // The first failed save ends the loop, and the remaining manifests are not written.
        if (!ok)
            break;
        ok = m->GravarXML(nome, pasta);
    }
    return ok;
}

} // namespace kiv::fiscal::mdfe
