// A municipal client described by its table of operations: per operation the element that carries the
// call, what its SOAPAction is made of and where the reply lies. The city's client gives the table and
// how a body and an action are built; an operation the table does not list keeps the transport's
// refusal ("Serviço ... não implementado para este provedor.").
#pragma once

#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebservice.h"

#include <array>
#include <span>
#include <utility>

namespace kiv::fiscal::nfse {

enum class OperacaoWS : std::uint8_t {
    Recepcionar,
    RecepcionarSincrono,
    GerarNFSe,
    TesteEnvio,
    ConsultarLote,
    ConsultarSituacao,
    ConsultarNFSePorRps,
    ConsultarNFSe,
    ConsultarNFSePorFaixa,
    ConsultarNFSeServicoPrestado,
    ConsultarNFSeServicoTomado,
    ConsultarLinkNFSe,
    Cancelar,
    SubstituirNFSe,
};

struct LinhaOperacaoWS {
    OperacaoWS operacao;
    const char* elemento;                     // the element of the call
    const char* acao;                         // what the city's SOAPAction takes
    std::array<const char*, 3> resposta = {}; // the reply's path, up to the first null
    soap::Forma forma = soap::Forma::Texto;   // how the message travels
    const char* parametro = "";               // the element holding the message, where the city has one
};

template <class Transporte>
class TZUDaNFSeXWebserviceTabela : public Transporte {
public:
    template <class... A>
    explicit TZUDaNFSeXWebserviceTabela(std::span<const LinhaOperacaoWS> tabela, A&&... a)
        : Transporte(std::forward<A>(a)...), FTabela(tabela)
    {
    }

#define KIV_NFSE_OPERACAO_TABELA(Nome)                                                                        \
    QString Nome(const QString& ACabecalho, const QString& AMSG) override                                    \
    {                                                                                                         \
        if (const LinhaOperacaoWS* l = Linha(OperacaoWS::Nome))                                               \
            return Chamar(*l, ACabecalho, AMSG);                                                              \
        return Transporte::Nome(ACabecalho, AMSG);                                                            \
    }
    KIV_NFSE_OPERACAO_TABELA(Recepcionar)
    KIV_NFSE_OPERACAO_TABELA(RecepcionarSincrono)
    KIV_NFSE_OPERACAO_TABELA(GerarNFSe)
    KIV_NFSE_OPERACAO_TABELA(TesteEnvio)
    KIV_NFSE_OPERACAO_TABELA(ConsultarLote)
    KIV_NFSE_OPERACAO_TABELA(ConsultarSituacao)
    KIV_NFSE_OPERACAO_TABELA(ConsultarNFSePorRps)
    KIV_NFSE_OPERACAO_TABELA(ConsultarNFSe)
    KIV_NFSE_OPERACAO_TABELA(ConsultarNFSePorFaixa)
    KIV_NFSE_OPERACAO_TABELA(ConsultarNFSeServicoPrestado)
    KIV_NFSE_OPERACAO_TABELA(ConsultarNFSeServicoTomado)
    KIV_NFSE_OPERACAO_TABELA(ConsultarLinkNFSe)
    KIV_NFSE_OPERACAO_TABELA(Cancelar)
    KIV_NFSE_OPERACAO_TABELA(SubstituirNFSe)
#undef KIV_NFSE_OPERACAO_TABELA

protected:
    // The elements whose text is the town's own document, sent escaped: it is read as markup.
    QStringList DocumentoInterno;

    // A page of a web server instead of the service's reply: by default a failure naming the page; a
    // city whose pages carry its message gives the message list to read instead.
    virtual QString PaginaHtml(const QString& pagina)
    {
        QString titulo = soap::TextoHtml(pagina, QStringLiteral("title"));
        if (titulo.isEmpty())
            titulo = soap::TextoHtml(pagina, QStringLiteral("h1"));
        throw ZADOdUVuDuriduvor(QStringLiteral("O WebService respondeu com uma página HTML")
                                + (titulo.isEmpty() ? QString() : QStringLiteral(": ") + titulo));
    }

    QString TratarXmlRetornado(const QString& aXML) override
    {
        if (soap::EhPaginaHtml(aXML))
            return PaginaHtml(aXML);
        const QString s = Transporte::TratarXmlRetornado(aXML);
        if (soap::EhPaginaHtml(s))
            return PaginaHtml(s);
        return DocumentoInterno.isEmpty() ? s : soap::AbrirDocumentoInterno(s, DocumentoInterno);
    }

    // The body of the call; the header ACabecalho goes where the city wants it, or nowhere.
    virtual QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) = 0;
    virtual QString Acao(const LinhaOperacaoWS& l) = 0;
    virtual QStringList Namespaces(const LinhaOperacaoWS&) { return {}; }
    // What goes in the SOAP Header (markup); nothing by default.
    virtual QString CabecalhoSoap(const QString&) { return {}; }
    // The message saved beside the request.
    virtual QString MensagemSalva(const LinhaOperacaoWS&, const QString& AMSG) { return AMSG; }

    [[nodiscard]] static QStringList Caminho(const LinhaOperacaoWS& l)
    {
        QStringList r;
        for (const char* p : l.resposta)
            if (p)
                r << QString::fromLatin1(p);
        return r;
    }

    // Where the reply lies: the table's path, unless the city says otherwise.
    virtual QStringList Resposta(const LinhaOperacaoWS& l) { return Caminho(l); }

    QString Chamar(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG)
    {
        this->FPMsgOrig = MensagemSalva(l, AMSG);
        return this->ExecutarServico(Acao(l), Corpo(l, ACabecalho, AMSG), Resposta(l), Namespaces(l), CabecalhoSoap(ACabecalho));
    }

private:
    [[nodiscard]] const LinhaOperacaoWS* Linha(OperacaoWS op) const
    {
        for (const LinhaOperacaoWS& l : FTabela)
            if (l.operacao == op)
                return &l;
        return nullptr;
    }

    std::span<const LinhaOperacaoWS> FTabela;
};

// `xmlns:p="uri"` (or `xmlns="uri"`), as the envelope takes its declarations.
[[nodiscard]] inline QString DeclaracaoNamespace(const QString& prefixo, const QString& uri)
{
    return (prefixo.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefixo) + QStringLiteral("=\"")
           + uri.toHtmlEscaped() + QLatin1Char('"');
}

// The usual body: the call's element holding the header and the message, each in its element
// ("nfseCabecMsg", "nfseDadosMsg" ...) in the same form.
[[nodiscard]] inline QString CorpoCabecalhoDados(const QString& elemento, const QString& tagCabecalho,
                                                 const QString& cabecalho, const QString& tagDados,
                                                 const QString& dados, soap::Forma forma,
                                                 QList<std::pair<QString, QString>> atributos = {})
{
    using E = soap::Elemento;
    return soap::Montar(E::Grupo(elemento, {E::Com(tagCabecalho, cabecalho, forma), E::Com(tagDados, dados, forma)},
                                 std::move(atributos)));
}

// The call's element holding the message alone, in `parametro` (or straight in it when empty).
[[nodiscard]] inline QString CorpoMensagem(const QString& elemento, const QString& parametro, const QString& dados,
                                           soap::Forma forma, QList<std::pair<QString, QString>> atributos = {})
{
    using E = soap::Elemento;
    if (parametro.isEmpty()) {
        E e = E::Com(elemento, dados, forma);
        e.atributos = std::move(atributos);
        return soap::Montar(e);
    }
    return soap::Montar(E::Grupo(elemento, {E::Com(parametro, dados, forma)}, std::move(atributos)));
}

} // namespace kiv::fiscal::nfse
