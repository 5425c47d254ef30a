// RLZ's own layout: the "nota" document, its writer and reader, the two calls and their replies.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/rlz/TZUDaNFSeProviderRLZ.h"
#include "fiscal/base/XmlTexto.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using O = OperacaoWS;
using E = soap::Elemento;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using rps::Digitos;
using rps::qv;

namespace {

// Each call holds the message escaped in "params"; the answer is the document under "return".
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::GerarNFSe, "gravaNotaXML", "gravaNotaXML", {"return"}},
    {O::ConsultarNFSe, "listarNotasXML", "listarNotasXML", {"return"}},
};

FormaChamada forma()
{
    FormaChamada f;
    f.prefixo = QStringLiteral("urn");
    f.uri = QStringLiteral("urn:server.issqn");
    f.acao = f.uri + QLatin1Char('#');
    f.tagCabecalho.clear();
    f.tagDados = QStringLiteral("params");
    f.documentoInterno.clear(); // the cleaning opens the escaped document
    return f;
}

class TZUDaNFSeXWebserviceRLZ : public TZUDaNFSeXWebserviceAbrasf2Limpo<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceRLZ(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2Limpo("RLZ", forma(), kOperacoes, o, m, url, metodo)
    {
    }
};

constexpr int kMaximoServicos = 10;

class TNFSeW_RLZ : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    bool GerarXml() override
    {
        Configuracao();
        ListaDeAlertas().clear();
        FDocument = std::make_unique<XmlDocument>();
        XmlNode raiz = CreateElement(QStringLiteral("nota"));
        FDocument->setRoot(raiz);
        const TNFSe& n = FNFSe;
        const TValores& v = n.Servico.Valores;
        const TIdentificacao& p = n.Prestador.IdentificacaoPrestador;
        Campo(raiz, T::tcStr, QStringLiteral("cpfcnpj"), 11, 14, 1, Digitos(p.CpfCnpj));
        Campo(raiz, T::tcStr, QStringLiteral("inscricao"), 1, 20, 1, Digitos(p.InscricaoMunicipal));
        Campo(raiz, T::tcStr, QStringLiteral("chave"), 1, 50, 1, ChaveAcesso);
        Campo(raiz, T::tcStr, QStringLiteral("cep"), 1, 10, 1, n.Prestador.Endereco.CEP);
        Campo(raiz, T::tcDat, QStringLiteral("data"), 1, 10, 1, qv(n.DataEmissao));
        Campo(raiz, T::tcStr, QStringLiteral("modelo"), 1, 10, 1, QStringLiteral("Eletronica"));
        Campo(raiz, T::tcStr, QStringLiteral("serie"), 1, 5, 1, n.IdentificacaoRps.Serie);
        Campo(raiz, T::tcDat, QStringLiteral("vencimento"), 1, 10, 1, qv(n.Vencimento));
        Campo(raiz, T::tcDe2, QStringLiteral("pis"), 1, 15, 1, qv(v.ValorPis));
        Campo(raiz, T::tcDe2, QStringLiteral("csll"), 1, 15, 1, qv(v.ValorCsll));
        Campo(raiz, T::tcDe2, QStringLiteral("cofins"), 1, 15, 1, qv(v.ValorCofins));
        Campo(raiz, T::tcDe2, QStringLiteral("irff"), 1, 15, 1, qv(v.ValorIr));
        Campo(raiz, T::tcStr, QStringLiteral("situacao"), 1, 10, 1, QStringLiteral("Emitida"));
        Campo(raiz, T::tcStr, QStringLiteral("optante"), 1, 3, 1,
              n.OptanteSimplesNacional == TnfseSimNao::snNao ? QStringLiteral("Nao") : QStringLiteral("Sim"));
        Campo(raiz, T::tcDe4, QStringLiteral("aliquota"), 1, 6, 0, qv(v.Aliquota));
        Campo(raiz, T::tcStr, QStringLiteral("texto"), 1, 3200, 0, n.OutrasInformacoes);

        XmlNode servicos = Grupo(QStringLiteral("servicos"));
        for (int i = 0; i < n.Servico.ItemServico.Count(); ++i) {
            const TItemServicoCollectionItem& s = n.Servico.ItemServico[i];
            XmlNode servico = Grupo(QStringLiteral("servico"));
            Campo(servico, T::tcDe2, QStringLiteral("quantidade"), 1, 18, 1, qv(s.Quantidade));
            Campo(servico, T::tcStr, QStringLiteral("atividade"), 1, 320, 1, s.Descricao);
            Campo(servico, T::tcDe2, QStringLiteral("valor"), 1, 18, 1, qv(s.ValorUnitario));
            Campo(servico, T::tcDe2, QStringLiteral("deducao"), 1, 18, 1, qv(s.DescontoIncondicionado));
            Campo(servico, T::tcStr, QStringLiteral("codigoservico"), 1, 5, 1, s.ItemListaServico);
            Campo(servico, T::tcDe2, QStringLiteral("aliquota"), 1, 6, 0, qv(s.Aliquota));
            Campo(servico, T::tcDe2, QStringLiteral("inss"), 1, 18, 0, qv(s.ValorINSS));
            Campo(servico, T::tcDe2, QStringLiteral("total"), 1, 18, 0, qv(s.ValorTotal));
            servicos.appendChild(servico);
        }
        if (n.Servico.ItemServico.Count() > kMaximoServicos)
            AdicionarAlerta(QStringLiteral("#1"), QStringLiteral("servico"),
                            QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo %1").arg(kMaximoServicos),
                            {});
        raiz.appendChild(servicos);
        raiz.appendChild(GerarTomador());
        return true;
    }

private:
    void CampoTomador(XmlNode& pai, const char* tag, int min, int max, int ocorrencia, const QString& valor)
    {
        Anexar(pai, AddNode(T::tcStr, QStringLiteral("#2"), QString::fromLatin1(tag), qint16(min), qint16(max),
                            qint16(ocorrencia), valor, {}));
    }
    XmlNode GerarTomador()
    {
        const TDadosTomador& t = FNFSe.Tomador;
        const TEndereco& e = t.Endereco;
        XmlNode r = Grupo(QStringLiteral("tomador"));
        CampoTomador(r, "endereco", 1, 40, 1, e.Endereco);
        CampoTomador(r, "numero", 1, 10, 0, e.Numero);
        CampoTomador(r, "complemento", 1, 20, 0, e.Complemento);
        CampoTomador(r, "bairro", 1, 40, 1, e.Bairro);
        CampoTomador(r, "cep", 1, 10, 1, e.CEP);
        CampoTomador(r, "cidade", 1, 50, 1, e.xMunicipio);
        CampoTomador(r, "uf", 1, 2, 1, e.UF);
        CampoTomador(r, "nome", 1, 80, 1, t.RazaoSocial);
        CampoTomador(r, "nomefantasia", 1, 40, 0, t.NomeFantasia);
        CampoTomador(r, "inscricao", 1, 20, 0, t.IdentificacaoTomador.InscricaoMunicipal);
        CampoTomador(r, "cpfcnpj", 11, 14, 1, Digitos(t.IdentificacaoTomador.CpfCnpj));
        CampoTomador(r, "rgie", 1, 20, 0, Digitos(t.IdentificacaoTomador.InscricaoEstadual));
        CampoTomador(r, "email", 1, 40, 0, t.Contato.Email);
        CampoTomador(r, "ddd", 1, 2, 0, t.Contato.DDD);
        CampoTomador(r, "fone", 1, 8, 0, Digitos(t.Contato.Telefone));
        return r;
    }
};

class TNFSeR_RLZ : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

    bool LerXml() override
    {
        const XmlNode raiz = CarregarRaiz();
        const bool ok = LerXmlNfse(raiz);
        TratarDiscriminacao(FNFSe.Servico.Discriminacao);
        FDocument.reset();
        return ok;
    }

    bool LerXmlNfse(const XmlNode& ANode)
    {
        bool ok = false;
        FNFSe.Numero = Texto(ANode, "numero");
        FNFSe.DataEmissao = Data(ANode, "data");
        FNFSe.SeriePrestacao = Texto(ANode, "serie");
        // a flag missing or not one of the codes changes nothing: never taken for "Simples"
        if (const TnfseSimNao optante = FpAOwner.StrToSimNao(ok, Texto(ANode, "optantesimples")); ok)
            FNFSe.OptanteSimplesNacional = optante;
        FNFSe.CodigoVerificacao = Texto(ANode, "codigoverificacao");
        if (Texto(ANode, "situacao") == u"Emitida")
            FNFSe.SituacaoNfse = TStatusNFSe::snNormal;
        // the parsed text is the address itself
        FNFSe.Link = Texto(ANode, "url");
        // the note's items are the document's, not added to those the note had
        FNFSe.Servico.ItemServico.Clear();
        for (const XmlNode& s : Filho(ANode, "servicos").childElements(QStringLiteral("servico"))) {
            TItemServicoCollectionItem& i = FNFSe.Servico.ItemServico.New();
            i.Quantidade = Dec(s, "quantidade");
            i.Descricao = Texto(s, "atividade");
            if (!FpQuebradeLinha.isEmpty())
                i.Descricao.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
            i.ValorUnitario = Dec(s, "valor");
            i.DescontoIncondicionado = Dec(s, "deducao");
            i.ItemListaServico = Texto(s, "codigoservico");
            i.xItemListaServico = ObterDescricaoServico(i.ItemListaServico);
            i.Aliquota = Dec(s, "aliquota");
            i.ValorINSS = Dec(s, "inss");
            i.ValorTotal = Dec(s, "total");
        }
        if (const XmlNode p = Filho(ANode, "prestador"))
            LerParte(p, FNFSe.Prestador.Endereco, FNFSe.Prestador.RazaoSocial,
                     FNFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal,
                     FNFSe.Prestador.IdentificacaoPrestador.CpfCnpj);
        if (const XmlNode t = Filho(ANode, "tomador"))
            LerParte(t, FNFSe.Tomador.Endereco, FNFSe.Tomador.RazaoSocial,
                     FNFSe.Tomador.IdentificacaoTomador.InscricaoMunicipal, FNFSe.Tomador.IdentificacaoTomador.CpfCnpj);
        return true;
    }

private:
    void LerParte(const XmlNode& no, TEndereco& e, QString& nome, QString& inscricao, QString& cpfCnpj)
    {
        e.Endereco = Texto(no, "endereco");
        e.Numero = Texto(no, "numero");
        e.Complemento = Texto(no, "complemento");
        e.Bairro = Texto(no, "bairro");
        e.CEP = Texto(no, "cep");
        e.CodigoMunicipio = Texto(no, "cidade");
        e.UF = Texto(no, "uf");
        nome = Texto(no, "nome");
        inscricao = Texto(no, "inscricao");
        cpfCnpj = Texto(no, "cpfcnpj");
        QString uf;
        QString municipio;
        ObterCidadeUF(e.CodigoMunicipio.toInt(), uf, municipio);
        e.xMunicipio = municipio;
        if (e.UF.isEmpty())
            e.UF = uf;
    }
};

QString semQuebrasDeLinha(QString s)
{
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}

} // namespace

void TZUDaNFSeProviderRLZ::Configuracao()
{
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.Identificador.clear();
    g.QuebradeLinha = QStringLiteral("|");
    g.ModoEnvio = TmodoEnvio::meUnitario;
    g.DetalharServico = true;
    g.Autenticacao.RequerChaveAcesso = true;
    // One note at a time and the month's list; no query by RPS: a lost reply is left to the user.
    g.ServicosDisponibilizados.EnviarUnitario = true;
    g.ServicosDisponibilizados.ConsultarNfse = true;
    g.Particularidades.PermiteTagOutrasInformacoes = true;
    g.Particularidades.PermiteMaisDeUmServico = true;
    FConfigSchemas.Validar = false;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderRLZ::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_RLZ>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderRLZ::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_RLZ>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderRLZ::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceRLZ>(*this, AMetodo);
}

// The request is the "nota" document itself, unsigned.
void TZUDaNFSeProviderRLZ::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    const int quantas = notas.Count();
    if (quantas < 1)
        AdicionarErro(Response, "X002", QStringLiteral("Nenhum RPS adicionado ao componente."));
    else if (quantas > Response.MaxRps)
        AdicionarErro(Response, "X003",
                      QStringLiteral("Conjunto de RPS transmitidos (máximo de %1 RPS) excedido. Quantidade atual: %2")
                          .arg(Response.MaxRps)
                          .arg(quantas));
    if (Response.Erros.Count() > 0)
        return;
    QString envio;
    for (int i = 0; i < quantas; ++i) {
        TNotaFiscal& nota = notas.Items(i);
        nota.GerarXML();
        nota.XmlRps = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
                      + semQuebrasDeLinha(SemDeclaracaoXml(nota.XmlRps));
        SalvarXmlRps(nota);
        envio += SemDeclaracaoXml(nota.XmlRps);
    }
    Response.ArquivoEnvio = envio;
}

void TZUDaNFSeProviderRLZ::LerMensagensXml(const XmlNode& no, TNFSeWebserviceResponse& Response, const char* nome)
{
    if (!no)
        return;
    QList<XmlNode> mensagens = no.childElements(QString::fromLatin1(nome));
    // a reply that is one "nota" carries its own code
    if (no.localName() == QLatin1String(nome))
        mensagens.prepend(no);
    for (const XmlNode& m : mensagens) {
        const QString codigo = TextoFilho(m, "codigo");
        if (codigo.isEmpty() || codigo == u"1")
            continue;
        abrasf::mensagem(Response.Erros, codigo, TextoFilho(m, "mensagem"), {});
    }
}

void TZUDaNFSeProviderRLZ::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return;
    LerMensagensXml(raiz, Response, "nota");
    Response.Sucesso = Response.Erros.Count() == 0;
    XmlNode no = raiz.childByLocalName(QStringLiteral("nota"));
    if (!no)
        no = raiz;
    Response.NumeroNota = TextoFilho(no, "numero");
    Response.Protocolo = TextoFilho(no, "guia");
    Response.CodigoVerificacao = TextoFilho(no, "codigoverificacao");
    Response.Link = TextoFilho(no, "url");
    Response.Situacao = TextoFilho(no, "situacao");
    if (Response.NumeroNota.isEmpty()) {
        AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        Response.Sucesso = false;
        return;
    }
    TNotasFiscais& notas = Componente().NotasFiscais();
    TNotaFiscal* nota = CarregarXmlNFSe(notas.Count() > 0 ? &notas.Items(0) : nullptr,
                                        QString::fromUtf8(XmlDocument::elementToXml(no)));
    if (nota)
        SalvarXmlNfse(*nota);
}

// The month of the first date: year and month as plain numbers, the issuer and its key.
void TZUDaNFSeProviderRLZ::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    const TInfConsultaNFSe& c = Response.InfConsultaNFSe;
    if (!abrasf::temData(c.DataInicial)) {
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
        return;
    }
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    const QDate d = c.DataInicial.date();
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        QStringLiteral("notas"),
        {E::Com(QStringLiteral("ano"), QString::number(d.year())), E::Com(QStringLiteral("mes"), QString::number(d.month())),
         E::Com(QStringLiteral("cpfcnpj"), Digitos(e.CNPJ)), E::Com(QStringLiteral("inscricao"), Digitos(e.InscMun)),
         E::Com(QStringLiteral("chave"), e.WSChaveAcesso)}));
}

void TZUDaNFSeProviderRLZ::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return;
    // the list is the root's "notas", or the root when the town answers with it
    XmlNode lista = raiz.childByLocalName(QStringLiteral("notas"));
    if (!lista && raiz.localName() == u"notas")
        lista = raiz;
    if (!lista) {
        AdicionarErro(Response, "X202", QStringLiteral("Lista de NFSe não encontrada! (notas)"));
        Response.Sucesso = false;
        return;
    }
    LerMensagensXml(lista, Response, "nota");
    Response.Sucesso = Response.Erros.Count() == 0;
    const QList<XmlNode> notas = lista.childElements(QStringLiteral("nota"));
    if (notas.isEmpty()) {
        if (Response.Sucesso)
            AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        Response.Sucesso = false;
        return;
    }
    TNotasFiscais& lidas = Componente().NotasFiscais();
    for (const XmlNode& n : notas) {
        const QString numero = TextoFilho(n, "numero");
        if (numero.isEmpty())
            continue;
        TNotaFiscal* nota = CarregarXmlNFSe(lidas.FindByRps(numero), QString::fromUtf8(XmlDocument::elementToXml(n)));
        if (nota)
            SalvarXmlNfse(*nota);
    }
}

} // namespace kiv::fiscal::nfse
