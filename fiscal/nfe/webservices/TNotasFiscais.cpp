#include "fiscal/nfe/webservices/TNotasFiscais.h"

#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/nfe/document/TNFeXmlWriter.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"
#include "platform/xml/XmlDocument.h"

#include <QDir>
#include <QFileInfo>

namespace kiv::fiscal::nfe {

namespace {

QString comDeclaracaoUtf8(const QString& texto)
{
    if (DeclaraUtf8(texto))
        return texto;
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + SemDeclaracaoXml(texto);
}

// The NFe element of a text (an nfeProc wrapper is dropped); empty when there is none.
QString elementoNFe(const QString& xml)
{
    const qsizetype a = xml.indexOf(QLatin1String("<NFe"));
    const qsizetype b = a >= 0 ? xml.indexOf(QLatin1String("</NFe>"), a) : -1;
    if (b < 0)
        return {};
    QString nfe = xml.mid(a, b + 6 - a);
    if (!nfe.left(nfe.indexOf(QLatin1Char('>'))).contains(QLatin1String("xmlns")))
        nfe.insert(4, QStringLiteral(" xmlns=\"") + QString::fromLatin1(kNamespaceNFe) + QLatin1Char('"'));
    return nfe;
}

} // namespace

void NotaFiscal::setXMLOriginal(const QString& Value)
{
    m_xmlOriginal = comDeclaracaoUtf8(Value);
    if (XmlEstaAssinado(m_xmlOriginal))
        m_xmlAssinado = m_xmlOriginal;
    else
        m_xmlAssinado.clear();
}

const QString& NotaFiscal::XMLAssinado()
{
    if (m_xmlAssinado.isEmpty())
        Assinar();
    return m_xmlAssinado;
}

QString NotaFiscal::NumID() const { return RemoverPrefixoChaveAcesso(NFe.infNFe.ID); }

bool NotaFiscal::Confirmada() const { return TZUDaNFe::CstatConfirmada(NFe.procNFe.cStat); }
bool NotaFiscal::Processada() const { return TZUDaNFe::CstatProcessado(NFe.procNFe.cStat); }
bool NotaFiscal::Cancelada() const { return TZUDaNFe::CstatCancelada(NFe.procNFe.cStat); }

QString NotaFiscal::GerarXML()
{
    TConfiguracoesNFe& c = m_owner.Configuracoes();
    const QString idAntes = NFe.infNFe.ID;
    TNFeXmlWriter w(NFe);
    TNFeXmlWriterOptions& o = w.Opcoes();
    o.FormatoAlerta = c.Geral().FormatoAlerta();
    o.RetirarAcentos = c.Geral().RetirarAcentos;
    o.RetirarEspacos = c.Geral().RetirarEspacos;
    o.IdentarXML = c.Geral().IdentarXML;
    o.NormatizarMunicipios = c.Arquivos().NormatizarMunicipios;
    o.PathArquivoMunicipios = c.Arquivos().PathArquivoMunicipios;
    o.CamposFatObrigatorios = c.Geral().CamposFatObrigatorios;
    o.ForcarGerarTagRejeicao938 = c.Geral().ForcarGerarTagRejeicao938;
    o.ForcarGerarTagRejeicao906 = c.Geral().ForcarGerarTagRejeicao906;
    o.QuebraLinha = c.WebServices().QuebradeLinha;
    w.TimeZoneConf.Assign(c.WebServices().TimeZoneConf);
    w.IdCSRT = c.RespTec().IdCSRT;
    w.CSRT = c.RespTec().CSRT;
    w.GerarXml();
    setXMLOriginal(QString::fromUtf8(w.Xml()));
    if (!NomeArq.isEmpty() && idAntes != NFe.infNFe.ID)
        NomeArq = CalcularNomeArquivoCompleto({}, QFileInfo(NomeArq).path());
    Alertas = w.ListaDeAlertas().join(QStringLiteral("\r\n"));
    return m_xmlOriginal;
}

void NotaFiscal::Assinar()
{
    TDFeSSL& ssl = m_owner.SSL();
    // The certificate must belong to the issuer whatever signs the text, a before-signing handler included.
    ssl.CarregarCertificadoSeNecessario();
    ssl.ValidarCNPJCertificado(NFe.Emit.CNPJCPF);

    const auto assinarTexto = [&] {
        const QString assinado = ssl.Assinar(comDeclaracaoUtf8(m_xmlOriginal), QStringLiteral("NFe"),
                                             QStringLiteral("infNFe"));
        m_xmlAssinado = comDeclaracaoUtf8(assinado);
        m_xmlOriginal = m_xmlAssinado;
    };
    GerarXML();
    assinarTexto();

    const platform::xml::XmlDocument doc = platform::xml::XmlDocument::parse(m_xmlAssinado);
    const auto sig = doc.root().childByLocalName(QStringLiteral("Signature"));
    const auto signedInfo = sig.childByLocalName(QStringLiteral("SignedInfo"));
    const auto ref = signedInfo.childByLocalName(QStringLiteral("Reference"));
    NFe.signature.URI = ref.attribute(QStringLiteral("URI")).value_or(QString());
    NFe.signature.DigestValue = ref.childByLocalName(QStringLiteral("DigestValue")).text().trimmed();
    NFe.signature.SignatureValue = sig.childByLocalName(QStringLiteral("SignatureValue")).text().trimmed();
    NFe.signature.X509Certificate = sig.childByLocalName(QStringLiteral("KeyInfo"))
                                        .childByLocalName(QStringLiteral("X509Data"))
                                        .childByLocalName(QStringLiteral("X509Certificate"))
                                        .text()
                                        .trimmed();

    if (NFe.Ide.modelo == 65 || (NFe.Ide.modelo == 55 && NFe.Ide.tpImp == TZUDaTipoImpressao::tiSimplificadoTipo2)) {
        NFe.infNFeSupl.qrCode = m_owner.GetURLQRCode(NFe);
        if (NFe.infNFe.Versao >= 4)
            NFe.infNFeSupl.urlChave = m_owner.GetURLConsultaNFCe(NFe.Ide.cUF, NFe.Ide.tpAmb, NFe.infNFe.Versao);
        // The writer rewrites the same infNFe and the signature from the record, so the signature holds.
        GerarXML();
    }

    TArquivosConfNFe& a = m_owner.Configuracoes().Arquivos();
    if (a.Salvar && !a.SalvarApenasNFeProcessadas)
        m_owner.Gravar(NomeArq.isEmpty() ? CalcularNomeArquivoCompleto() : NomeArq, m_xmlAssinado);
}

void NotaFiscal::Validar()
{
    const QString xml = m_xmlAssinado.isEmpty() ? m_xmlOriginal : m_xmlAssinado;
    bool ok = false;
    const TpcnVersaoDF versao = DblToVersaoDF(ok, NFe.infNFe.Versao);
    const TpcnModeloDF modelo = NFe.Ide.modelo == 65 ? TpcnModeloDF::moNFCe : TpcnModeloDF::moNFe;
    const TLayOut layout = TZUDaNFe::EhAutorizacao(versao, modelo, NFe.Ide.cUF) ? TLayOut::LayNfeAutorizacao
                                                                                : TLayOut::LayNfeRecepcao;
    const QString nfe = elementoNFe(xml);
    QString detalhe;
    bool valido = false;
    if (nfe.isEmpty())
        detalhe = QStringLiteral("NFe não encontrada no XML");
    else
        valido = m_owner.SSL().Validar(nfe, m_owner.GerarNomeArqSchema(layout, NFe.infNFe.Versao), detalhe);
    if (valido)
        return;
    ErroValidacao = QStringLiteral("Falha na validação dos dados da nota: ") + QString::number(NFe.Ide.nNF)
                    + QStringLiteral("\r\n") + Alertas;
    ErroValidacaoCompleto = ErroValidacao + QStringLiteral("\r\n") + detalhe;
    throw EZUDaNFeException(m_owner.Configuracoes().Geral().ExibirErroSchema ? ErroValidacaoCompleto
                                                                            : ErroValidacao);
}

QString NotaFiscal::CalcularNomeArquivoCompleto(QString NomeArquivo, QString PathArquivo)
{
    if (NomeArquivo.isEmpty()) {
        const QString id = NumID();
        if (id.isEmpty())
            throw EZUDaNFeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
        // A key that names a file is held to the key alphabet.
        if (!ChaveSeguraParaArquivo(id))
            throw EZUDaNFeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
        NomeArquivo = id + QStringLiteral("-nfe.xml");
    }
    const QFileInfo info(NomeArquivo);
    if (NomeArquivo.contains(QLatin1Char('/')))
        return NomeArquivo;
    if (PathArquivo.trimmed().isEmpty()) {
        TArquivosConfNFe& a = m_owner.Configuracoes().Arquivos();
        const QDate data = a.EmissaoPathNFe ? NFe.Ide.dEmi.date() : QDate::currentDate();
        PathArquivo = a.GetPathNFe(data, NFe.Emit.CNPJCPF, NFe.Emit.IE, NFe.Ide.modelo);
    }
    PathArquivo = PathArquivo.trimmed();
    if (!PathArquivo.endsWith(QLatin1Char('/')))
        PathArquivo += QLatin1Char('/');
    return PathArquivo + NomeArquivo;
}

bool NotaFiscal::GravarXML(const QString& NomeArquivo, const QString& PathArquivo)
{
    if (m_xmlOriginal.isEmpty())
        GerarXML();
    NomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    return m_owner.Gravar(NomeArq, m_xmlOriginal);
}

NotaFiscal& TNotasFiscais::Add()
{
    m_itens.push_back(std::make_unique<NotaFiscal>(m_owner));
    return *m_itens.back();
}

void TNotasFiscais::Assinar()
{
    for (auto& n : m_itens)
        n->Assinar();
}

void TNotasFiscais::Validar()
{
    for (auto& n : m_itens)
        n->Validar();
}

} // namespace kiv::fiscal::nfe
