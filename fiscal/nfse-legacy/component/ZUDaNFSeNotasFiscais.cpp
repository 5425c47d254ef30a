#include "fiscal/nfse-legacy/component/ZUDaNFSeNotasFiscais.h"

#include "fiscal/nfse-legacy/component/ZUDaNFSe.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSeDANFSeClass.h"
#include "fiscal/nfse-legacy/pnfsNFSeW.h"
#include "fiscal/nfse-legacy/readers/pnfsNFSeR.h"
#include "platform/xml/XmlDocument.h"

#include <QBuffer>
#include <QFile>
#include <QStringDecoder>

#include <functional>

namespace kiv::fiscal::nfselegado {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

const char* const kFinsNFSe[] = {"CompNfse", "ComplNfse", "NFS-e", "Nfse", "nfse", "Nota", "NFe",
                                 "tbnfd", "nfs", "nfeRpsNotaFiscal", "notasFiscais", "notaFiscal", "NOTA"};

// The outermost elements of that local name, in document order.
void externos(const XmlNode& n, const QString& nome, QList<XmlNode>& achados)
{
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
    const QList<XmlNode> filhos = n.childElements();
    if (filhos.isEmpty()) {
        const QString t = n.text().trimmed();
        if (t.startsWith(QLatin1Char('<'))) {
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

} // namespace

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
    XMLAssinado.clear();
    FAlertas = e.Gerador.ListaDeAlertas.join(QStringLiteral("\r\n"));
    return XMLOriginal;
}

void NotaFiscal::Assinar(bool assina)
{
    TConfiguracoesNFSe& c = FComponente.Configuracoes();
    TGeralConfNFSe& g = c.Geral();
    GerarXML();
    const QString declaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    if (!XMLOriginal.left(50).toLower().contains(QLatin1String("encoding")))
        XMLOriginal = declaracao + XMLOriginal;
    const QString referencia = g.ConfigAssinar.URI ? g.ConfigGeral.Identificador : QStringLiteral("ID");
    bool ok = false;
    const TVersaoNFSe v = pnfsConversao::StrToVersaoNFSe(ok, g.ConfigXML.VersaoXML);
    const QString p4 = g.ConfigGeral.Prefixo4;
    QString doc = QStringLiteral("Rps");
    QString inf = p4 + (v == TVersaoNFSe::ve110 || v == TVersaoNFSe::ve200 ? QStringLiteral("InfDeclaracaoPrestacaoServico")
                                                                          : QStringLiteral("InfRps"));
    using P = TnfseProvedor;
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
    XMLAssinado = assina ? FComponente.SSL().Assinar(XMLOriginal, doc, inf, {}, {}, {}, referencia, {}) : XMLOriginal;
    if (c.Arquivos().Salvar && !c.Arquivos().SalvarApenasNFSeProcessadas) {
        if (NomeArqRps.isEmpty())
            NomeArqRps = NomeCompleto({}, {});
        FComponente.Gravar(NomeArqRps, XMLAssinado, {}, true);
    }
}

QString NotaFiscal::NomeCompleto(const QString& nome, const QString& pasta)
{
    TConfiguracoesNFSe& c = FComponente.Configuracoes();
    QString arquivo = nome;
    if (arquivo.isEmpty()) {
        const QString id = FComponente.GetNumID(&FNFSe);
        if (id.isEmpty())
            throw EZUDaNFSeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
        // The identifier names a file in the folder, nothing else.
        if (id.contains(QLatin1Char('/')) || id.contains(QLatin1Char('\\')) || id.contains(QLatin1String("..")))
            throw EZUDaNFSeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
        arquivo = id + QStringLiteral("-rps.xml");
    }
    QString local = pasta;
    if (local.isEmpty()) {
        const QDate data = c.Arquivos().EmissaoPathNFSe ? pnfsNFSeW::DataHoraDe(FNFSe.DataEmissaoRps).date() : QDate::currentDate();
        local = c.Arquivos().GetPathRPS(data, FNFSe.Prestador.Cnpj, FNFSe.Prestador.InscricaoEstadual);
    }
    if (!local.endsWith(QLatin1Char('/')) && !local.endsWith(QLatin1Char('\\')))
        local += QLatin1Char('/');
    return local + arquivo;
}

bool NotaFiscal::GravarXML(const QString& nome, const QString& pasta)
{
    if (XMLOriginal.isEmpty())
        GerarXML();
    NomeArqRps = NomeCompleto(nome, pasta);
    return FComponente.Gravar(NomeArqRps, XMLOriginal, {}, true);
}

void NotaFiscal::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList& sMensagem, bool EnviaPDF,
                             const QStringList& sCC, const QStringList& Anexos, const QStringList& sReplyTo,
                             bool ManterPDFSalvo)
{
    if (!FComponente.MAIL)
        throw EZUDaNFSeException(QStringLiteral("Componente ZUDaMail não associado"));
    QStringList anexos = Anexos;
    if (XMLOriginal.isEmpty())
        GerarXML();
    QByteArray bytes = XMLOriginal.toUtf8();
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    QString pdf;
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
        pdf = FComponente.DANFSE()->ArquivoPDF();
        if (!pdf.isEmpty())
            anexos << pdf;
    }
    FComponente.EnviarEmail(sPara, sAssunto, &sMensagem, &sCC, &anexos, &stream,
                            FComponente.GetNumID(&FNFSe) + QStringLiteral("-nfse.xml"), &sReplyTo, nullptr);
}

NotaFiscal& TNotasFiscais::Add()
{
    FItens.push_back(std::make_unique<NotaFiscal>(FComponente));
    return *FItens.back();
}

bool TNotasFiscais::LoadFromFile(const QString& caminho)
{
    FErro.clear();
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        FErro = QStringLiteral("Arquivo não encontrado: ") + caminho;
        return false;
    }
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8.decode(bytes);
    if (utf8.hasError())
        texto = QString::fromLatin1(bytes);
    const int antes = Count();
    const bool ok = LoadFromString(texto);
    for (int i = antes; i < Count(); ++i) {
        if (caminho.contains(QLatin1String("-rps.xml")))
            Items(i).NomeArqRps = caminho;
        else
            Items(i).NomeArq = caminho;
    }
    return ok;
}

bool TNotasFiscais::LoadFromString(const QString& xml)
{
    FErro.clear();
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
        for (const auto& d : docs)
            externos(d->root(), QString::fromLatin1(fim), pecas);
        if (!pecas.isEmpty())
            break;
    }
    if (pecas.isEmpty()) {
        TConfiguracoesNFSe& c = FComponente.Configuracoes();
        const TnfseProvedor p = c.Geral().Provedor();
        QStringList nomes;
        if (p == TnfseProvedor::proGoverna)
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
        return Count() > 0;
    }
    bool ok = true;
    for (const XmlNode& peca : pecas) {
        NotaFiscal& n = Add();
        if (!n.LerXML(DocumentoDoElemento(peca))) {
            FErro = n.Erro();
            FItens.pop_back();
            ok = false;
        }
    }
    return ok && Count() > 0;
}

void TNotasFiscais::Assinar(bool assina)
{
    for (auto& n : FItens)
        n->Assinar(assina);
}

void TNotasFiscais::Imprimir()
{
    TZUDaNFSeDANFSeClass* d = FComponente.DANFSE();
    if (!d)
        throw EZUDaNFSeException(QStringLiteral("Componente DANFSE não associado."));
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
