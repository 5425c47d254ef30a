#include "fiscal/nfse/tests/ProvedorTeste.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/nfse/EZUDaNFSeException.h"
#include "platform/ini/IniFile.h"
#include "platform/xml/XmlDocument.h"

#include <QDirIterator>
#include <QFile>

namespace kiv::fiscal::nfse::teste {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

XmlNode filho(XmlDocument& d, XmlNode pai, const char* nome, const QString& texto)
{
    XmlNode n = d.createElement(QString::fromLatin1(nome));
    n.setText(texto);
    pai.appendChild(n);
    return n;
}

QString textoDe(const XmlNode& pai, const char* nome)
{
    const XmlNode n = pai.childByLocalName(QString::fromLatin1(nome));
    return n ? n.text() : QString();
}

class EscritorTeste : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    bool GerarXml() override
    {
        FDocument = std::make_unique<XmlDocument>();
        XmlDocument& d = *FDocument;
        XmlNode rps = d.createElement(QStringLiteral("Rps"), QString::fromLatin1(kNamespace));
        d.setRoot(rps);
        XmlNode inf = d.createElement(QStringLiteral("InfRps"));
        inf.setAttribute(QStringLiteral("Id"), QStringLiteral("R") + FNFSe.IdentificacaoRps.Numero);
        rps.appendChild(inf);
        filho(d, inf, "Numero", FNFSe.IdentificacaoRps.Numero);
        filho(d, inf, "Serie", FNFSe.IdentificacaoRps.Serie);
        filho(d, inf, "Prestador", FNFSe.Prestador.IdentificacaoPrestador.CpfCnpj);
        // The layout's document carries the issuer's password, as some municipalities ask.
        filho(d, inf, "Senha", Senha);
        return true;
    }
    QString GerarIni() override { return QStringLiteral("[IdentificacaoRps]\nNumero=") + FNFSe.IdentificacaoRps.Numero; }
};

class LeitorTeste : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

    bool LerXml() override
    {
        if (Arquivo.trimmed().isEmpty())
            throw EZUDaException(QStringLiteral("Arquivo xml não carregado."));
        ParsearArquivo();
        XmlNode raiz = FDocument->root();
        if (raiz.localName() == u"Rps") {
            tpXML = TtpXML::txmlRPS;
            const XmlNode inf = raiz.childByLocalName(QStringLiteral("InfRps"));
            FNFSe.IdentificacaoRps.Numero = textoDe(inf, "Numero");
            FNFSe.IdentificacaoRps.Serie = textoDe(inf, "Serie");
            FNFSe.Prestador.IdentificacaoPrestador.CpfCnpj = textoDe(inf, "Prestador");
            return true;
        }
        if (raiz.localName() == u"CompNfse")
            raiz = raiz.childByLocalName(QStringLiteral("Nfse"));
        if (!raiz || raiz.localName() != u"Nfse")
            return false;
        tpXML = TtpXML::txmlNFSe;
        FNFSe.Numero = textoDe(raiz, "Numero");
        FNFSe.CodigoVerificacao = textoDe(raiz, "CodigoVerificacao");
        FNFSe.IdentificacaoRps.Numero = textoDe(raiz, "NumeroRps");
        FNFSe.Tomador.RazaoSocial = textoDe(raiz, "Tomador");
        return true;
    }
    bool LerIni() override
    {
        const platform::IniFile ini = platform::IniFile::fromText(Arquivo);
        FNFSe.IdentificacaoRps.Numero = ini.readString(u"IdentificacaoRps", u"Numero");
        return true;
    }
};

// A request of the test layout: the message as it is, inside an element named by the operation.
QString mensagem(const char* raiz, const QList<std::pair<const char*, QString>>& campos)
{
    XmlDocument d;
    XmlNode r = d.createElement(QString::fromLatin1(raiz), QString::fromLatin1(kNamespace));
    d.setRoot(r);
    for (const auto& [nome, valor] : campos)
        filho(d, r, nome, valor);
    return QString::fromUtf8(d.toXml());
}

void erro(TNFSeWebserviceResponse& r, const QString& codigo, const QString& descricao)
{
    TNFSeEventoCollectionItem& i = r.Erros.New();
    i.Codigo = codigo;
    i.Descricao = descricao;
}

// The reply's messages into Erros; its root is the Retorno element.
XmlDocument lerRetorno(TNFSeWebserviceResponse& r)
{
    XmlDocument d = XmlDocument::parse(r.ArquivoRetorno);
    for (const XmlNode& m : d.root().childElements(QStringLiteral("Mensagem")))
        erro(r, textoDe(m, "Codigo"), textoDe(m, "Descricao"));
    return d;
}

} // namespace

QString ClienteTeste::chamar(const char* operacao, const QString& cabecalho, const QString& mensagem)
{
    FPMsgOrig = mensagem;
    const QString op = QString::fromLatin1(operacao);
    const QString corpo = QStringLiteral("<ws:") + op + QStringLiteral("Request><nfseCabecMsg>")
                          + ConverterXmlRetorno(cabecalho, false, false) + QStringLiteral("</nfseCabecMsg><nfseDadosMsg>")
                          + ConverterXmlRetorno(mensagem, false, false) + QStringLiteral("</nfseDadosMsg></ws:") + op
                          + QStringLiteral("Request>");
    return Executar(QStringLiteral("http://kiv.test/ws/") + op, corpo, {QStringLiteral("Retorno")},
                    {QStringLiteral("xmlns:ws=\"http://kiv.test/ws\"")});
}

void ProvedorTeste::Configuracao()
{
    TZUDaNFSeProviderProprio::Configuracao();
    TZUDaNFSeXServicosDispobilizados& s = FConfigGeral.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.EnviarUnitario = s.ConsultarSituacao = s.ConsultarLote = true;
    s.ConsultarNfse = s.CancelarNfse = s.SubstituirNfse = s.EnviarEvento = true;
    FConfigGeral.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    FConfigGeral.ConsultaSitLote = true;
    SetXmlNameSpace(QString::fromLatin1(kNamespace));
    FConfigSchemas.Validar = false;
}

std::unique_ptr<TNFSeWClass> ProvedorTeste::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<EscritorTeste>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> ProvedorTeste::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<LeitorTeste>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> ProvedorTeste::CriarClienteWebService(TMetodo AMetodo)
{
    return std::make_unique<ClienteTeste>(&Componente(), AMetodo, GetWebServiceURL(AMetodo), QStringLiteral("POST"));
}

void ProvedorTeste::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    passos << QStringLiteral("GerarMsgDadosEmitir");
    ultimosParams = Params;
    Response.ArquivoEnvio = QLatin1Char('<') + Params.Prefixo + Params.TagEnvio + Params.NameSpace
                            + QStringLiteral("><LoteRps") + Params.IdAttr + Params.Versao + QStringLiteral("><NumeroLote>")
                            + Response.NumeroLote.toHtmlEscaped() + QStringLiteral("</NumeroLote><ListaRps>") + Params.Xml
                            + QStringLiteral("</ListaRps></LoteRps></") + Params.Prefixo + Params.TagEnvio
                            + QLatin1Char('>');
}

void ProvedorTeste::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    passos << QStringLiteral("TratarRetornoEmitir");
    XmlDocument d = lerRetorno(Response);
    Response.Protocolo = textoDe(d.root(), "Protocolo");
    for (const XmlNode& comp : d.root().childElements(QStringLiteral("CompNfse"))) {
        const QString xml = QString::fromUtf8(XmlDocument::elementToXml(comp));
        const QString rps = textoDe(comp.childByLocalName(QStringLiteral("Nfse")), "NumeroRps");
        TNotaFiscal* nota = CarregarXmlNFSe(Componente().NotasFiscais().FindByRps(rps), xml);
        if (nota)
            SalvarXmlNfse(*nota);
    }
}

void ProvedorTeste::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& Response)
{
    Response.ArquivoEnvio = mensagem("ConsultarSituacaoLoteRpsEnvio", {{"Protocolo", Response.Protocolo}});
}

void ProvedorTeste::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response)
{
    XmlDocument d = lerRetorno(Response);
    Response.Situacao = textoDe(d.root(), "Situacao");
}

void ProvedorTeste::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    Response.ArquivoEnvio = mensagem("ConsultarLoteRpsEnvio",
                                     {{"Protocolo", Response.Protocolo}, {"NumeroLote", Response.NumeroLote}});
}

void ProvedorTeste::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    Response.ArquivoEnvio = mensagem("ConsultarNfseEnvio", {{"Numero", Response.InfConsultaNFSe.NumeroIniNFSe}});
}

void ProvedorTeste::PrepararConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response)
{
    Response.ArquivoEnvio = mensagem("ConsultarNfseFaixaEnvio", {{"Inicial", Response.InfConsultaNFSe.NumeroIniNFSe},
                                                                  {"Final", Response.InfConsultaNFSe.NumeroFinNFSe}});
}

void ProvedorTeste::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    for (const auto& [codigo, descricao] : errosCancelamento)
        erro(Response, codigo, descricao);
    if (Response.Erros.Count() > 0)
        return;
    const TInfCancelamento& c = Response.InfCancelamento;
    XmlDocument d;
    XmlNode raiz = d.createElement(QStringLiteral("CancelarNfseEnvio"), QString::fromLatin1(kNamespace));
    d.setRoot(raiz);
    XmlNode pedido = d.createElement(QStringLiteral("Pedido"));
    raiz.appendChild(pedido);
    XmlNode inf = d.createElement(QStringLiteral("InfPedidoCancelamento"));
    pedido.appendChild(inf);
    filho(d, inf, "Numero", c.NumeroNFSe);
    filho(d, inf, "CodigoMunicipio", QString::number(c.CodMunicipio));
    filho(d, inf, "Motivo", c.MotCancelamento);
    Response.ArquivoEnvio = QString::fromUtf8(d.toXml());
}

void ProvedorTeste::GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response, TNFSeParamsResponse& Params)
{
    Response.ArquivoEnvio = QLatin1Char('<') + Params.TagEnvio + Params.NameSpace + QStringLiteral("><SubstituicaoNfse")
                            + Params.IdAttr + QLatin1Char('>') + Response.PedCanc + Params.Xml
                            + QStringLiteral("</SubstituicaoNfse></") + Params.TagEnvio + QLatin1Char('>');
}

void ProvedorTeste::PrepararEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    const TpedRegEvento& p = Response.InfEvento.pedRegEvento;
    Response.ArquivoEnvio = mensagem("pedRegEvento", {{"chNFSe", p.chNFSe}, {"xMotivo", p.xMotivo}});
}

// ---- the component, the printer and the fixture ----

std::shared_ptr<IZUDaNFSeXProvider> ComponenteTeste::CriarProvider()
{
    return TZUDaNFSeXProvider::Criar<ProvedorTeste>(this);
}

ImpressoraTeste::~ImpressoraTeste()
{
    if (m_componente)
        m_componente->DANFSeRemovida(this);
}

void ImpressoraTeste::SetZUDaNFSe(TZUDaNFSeX* Value)
{
    if (Value == m_componente)
        return;
    TZUDaNFSeX* antigo = std::exchange(m_componente, Value);
    if (antigo && antigo->DANFSE() == this)
        antigo->SetDANFSE(nullptr);
    if (Value && Value->DANFSE() != this)
        Value->SetDANFSE(this);
}

void ImpressoraTeste::ImprimirDANFSe(const TNFSe* NFSe)
{
    impressas << (NFSe ? NFSe->IdentificacaoRps.Numero : QStringLiteral("*"));
}

void ImpressoraTeste::ImprimirDANFSePDF(const TNFSe* NFSe)
{
    arquivoPDF = pastaPDF + QStringLiteral("/danfse-") + (NFSe ? NFSe->IdentificacaoRps.Numero : QStringLiteral("todas"))
                 + QStringLiteral(".pdf");
    QFile f(arquivoPDF);
    if (f.open(QIODevice::WriteOnly))
        f.write("%PDF-1.4\n");
}

void ImpressoraTeste::ImprimirDANFSePDF(QIODevice& AStream, const TNFSe*) { AStream.write("%PDF-1.4\n"); }

void NFSeTeste::SetUp()
{
    ASSERT_TRUE(pasta.isValid());
    TConfiguracoesNFSe& c = nfse.Configuracoes();
    c.Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("salvar")));
    c.Arquivos().PathGer = pasta.filePath(QStringLiteral("nfse"));
    c.Arquivos().setPathSchemas(pasta.filePath(QStringLiteral("schemas")));
    c.Arquivos().setIniServicos(pasta.filePath(QStringLiteral("nenhum.ini")));
    c.Geral().Salvar = true;
    c.WebServices().Salvar = true;
    c.WebServices().AguardarConsultaRet = 2500;
    c.WebServices().setIntervaloTentativas(1500);
    c.WebServices().setTentativas(3);
    TEmitenteConfNFSe& e = c.Geral().Emitente;
    e.CNPJ = QStringLiteral("11222333000181");
    e.InscMun = QStringLiteral("123456");
    e.WSUser = QStringLiteral("usuario.teste");
    e.WSSenha = QString::fromLatin1(kSenha);
    e.WSChaveAcesso = QString::fromLatin1(kChaveAcesso);
    e.WSChaveAutoriz = QString::fromLatin1(kChaveAutoriz);
    e.WSFraseSecr = QString::fromLatin1(kFrase);
    nfse.Aguardar = [this](int ms) {
        esperas << ms;
        return true;
    };
    nfse.OnGerarLog = [this](const QString& linha, bool&) { log << linha; };
    escolherMunicipio();
}

void NFSeTeste::escolherMunicipio(const QString& extra)
{
    escolherTabela(servidor.tabelaMunicipio(kMunicipio, QStringLiteral("São Paulo"), QStringLiteral("SP"),
                                            QStringLiteral("Simple"), extra));
}

void NFSeTeste::escolherTabela(const QString& tabela)
{
    servidor.configurar(nfse, tabela);
    nfse.Configuracoes().Geral().SetCodigoMunicipio(kMunicipio);
}

TNotaFiscal& NFSeTeste::novaNota(const QString& numeroRps, const QString& serie)
{
    TNotaFiscal& n = nfse.NotasFiscais().New();
    n.NFSe().IdentificacaoRps.Numero = numeroRps;
    n.NFSe().IdentificacaoRps.Serie = serie;
    n.NFSe().Prestador.IdentificacaoPrestador.CpfCnpj = QStringLiteral("11222333000181");
    return n;
}

QList<std::pair<QString, QByteArray>> NFSeTeste::arquivosSalvos() const
{
    QList<std::pair<QString, QByteArray>> r;
    QDirIterator it(pasta.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        QFile f(caminho);
        if (f.open(QIODevice::ReadOnly))
            r.append({caminho, f.readAll()});
    }
    return r;
}

QString NFSeTeste::compNfse(const QString& numeroNFSe, const QString& numeroRps)
{
    return QStringLiteral("<CompNfse><Nfse><Numero>") + numeroNFSe + QStringLiteral("</Numero><CodigoVerificacao>AB12")
           + QStringLiteral("</CodigoVerificacao><NumeroRps>") + numeroRps
           + QStringLiteral("</NumeroRps><Tomador>Cliente</Tomador></Nfse></CompNfse>");
}

QString Falha(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaException& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("<nada>");
}

} // namespace kiv::fiscal::nfse::teste
