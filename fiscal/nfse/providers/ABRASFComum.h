// Small text and tree helpers of the ABRASF providers (both versions and the municipal layouts on them).
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "fiscal/base/EZUDaException.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/nfse/TNFSeWebserviceResponse.h"
#include "fiscal/nfse/TNotasFiscais.h"
#include "platform/xml/XmlDocument.h"
#include "platform/text/Digits.h"

#include <QDateTime>
#include <QString>

namespace kiv::fiscal::nfse::abrasf {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

inline void erro(TNFSeWebserviceResponse& r, const char* codigo, const QString& descricao)
{
    TNFSeEventoCollectionItem& i = r.Erros.New();
    i.Codigo = QString::fromLatin1(codigo);
    i.Descricao = descricao;
}

// X203: the reply holds no NFS-e (or one that does not load).
inline void semNfse(TNFSeWebserviceResponse& r) { erro(r, "X203", QStringLiteral("Não foi retornado nenhuma NFSe.")); }

// False, with the error, when a value the request needs is empty.
inline bool informado(TNFSeWebserviceResponse& r, const QString& valor, const char* codigo, const QString& descricao)
{
    if (!valor.isEmpty())
        return true;
    erro(r, codigo, descricao);
    return false;
}

// False, with the error, when an element the reply needs is missing.
inline bool presente(const XmlNode& n, TNFSeWebserviceResponse& r, const char* codigo, const QString& descricao)
{
    if (!n)
        erro(r, codigo, descricao);
    return bool(n);
}

// The errors of the usual missing values.
inline bool comProtocolo(TNFSeWebserviceResponse& r, const QString& protocolo)
{
    return informado(r, protocolo, "X101", QStringLiteral("Número do Protocolo não informado."));
}
inline bool comRps(TNFSeWebserviceResponse& r, const QString& numero)
{
    return informado(r, numero, "X102", QStringLiteral("Número do RPS/DPS não informado."));
}

inline QString textoDoErro(const std::exception& e)
{
    if (const auto* z = dynamic_cast<const EZUDaException*>(&e))
        return z->message();
    return QString::fromUtf8(e.what());
}

inline QString soDigitos(const QString& s) { return platform::digitsOf(s); }

// Values from records and settings are escaped where they land in markup, so a "<" or "&" in a
// registration or a reason cannot change the request's structure.
inline QString esc(const QString& s) { return s.toHtmlEscaped(); }

inline QString el(const QString& tag, const QString& conteudo)
{
    return QLatin1Char('<') + tag + QLatin1Char('>') + conteudo + QStringLiteral("</") + tag + QLatin1Char('>');
}

// Children by local name: replies carry whatever prefix the municipality chose.
inline XmlNode filho(const XmlNode& pai, const char* nome)
{
    return pai ? pai.childByLocalName(QByteArrayView(nome)) : XmlNode();
}

// The first of two alternative children.
inline XmlNode filhoOu(const XmlNode& pai, const char* nome, const char* outro)
{
    const XmlNode n = filho(pai, nome);
    return n ? n : filho(pai, outro);
}

// The InfDeclaracaoPrestacaoServico of a returned InfNfse (under DeclaracaoPrestacaoServico or Rps).
inline XmlNode declaracaoDe(const XmlNode& inf)
{
    return filho(filhoOu(inf, "DeclaracaoPrestacaoServico", "Rps"), "InfDeclaracaoPrestacaoServico");
}

inline QString texto(const XmlNode& pai, const char* nome) { return filho(pai, nome).text().trimmed(); }

// The note a returned version 1 InfNfse belongs to: the one of its RPS, else the one of its number; none when the
// list has neither (the caller then adds it as a new note, leaving the others as they are).
inline TNotaFiscal* notaDoRetorno(const TNotasFiscais& notas, const XmlNode& inf)
{
    const QString rps = texto(filho(inf, "IdentificacaoRps"), "Numero");
    TNotaFiscal* n = rps.isEmpty() ? nullptr : notas.FindByRps(rps);
    const QString numero = texto(inf, "Numero");
    return n || numero.isEmpty() ? n : notas.FindByNFSe(numero);
}

inline QDateTime data(const XmlNode& pai, const char* nome, TZUDaTipoCampo tipo)
{
    return ObterConteudoNo(filho(pai, nome), tipo).toDateTime();
}

// A returned message (code, text, correction) into `destino`.
inline void mensagem(TNFSeEventoCollection& destino, const QString& codigo, const QString& descricao,
                     const QString& correcao)
{
    TNFSeEventoCollectionItem& i = destino.New();
    i.Codigo = codigo;
    i.Descricao = descricao;
    i.Correcao = correcao;
}

// The messages of a town's reply in lists: each `item` of `lista` (the list itself when it holds none) by its
// "codigo", "mensagem" and "correcao", an alert when the code holds "L000" and none without code and text or without
// text and correction; then each of "ListaMensagemAlertaRetorno" with a text, an alert. True when the reply had
// that list of alerts.
inline bool ListasDeMensagens(const XmlNode& no, TNFSeWebserviceResponse& Response, const char* item, const char* lista)
{
    const auto cada = [&](const XmlNode& l, auto&& f) {
        QList<XmlNode> itens = l.childElements(QString::fromLatin1(item));
        if (itens.isEmpty())
            itens << l;
        for (const XmlNode& m : itens)
            f(texto(m, "codigo"), texto(m, "mensagem"), texto(m, "correcao"));
    };
    if (const XmlNode l = filho(no, lista))
        cada(l, [&](const QString& c, const QString& t, const QString& k) {
            if ((c.isEmpty() && t.isEmpty()) || (t.isEmpty() && k.isEmpty()))
                return;
            mensagem(c.contains(QLatin1String("L000")) ? Response.Alertas : Response.Erros, c, t, k);
        });
    const XmlNode alertas = filho(no, "ListaMensagemAlertaRetorno");
    if (alertas)
        cada(alertas, [&](const QString& c, const QString& t, const QString& k) {
            if (!t.isEmpty())
                mensagem(Response.Alertas, c, t, k);
        });
    return bool(alertas);
}

inline bool temData(const QDateTime& d) { return d.isValid() && !d.isNull(); }

// A date the layout writes day first ("DD/MM/YYYY", with or without the time); one written year first
// cannot be mistaken and is read as such.
inline QDateTime dataDiaPrimeiro(const XmlNode& pai, const char* nome)
{
    const QString t = texto(pai, nome);
    const bool anoPrimeiro = t.size() >= 5 && t.at(4) == QLatin1Char('-');
    return data(pai, nome, anoPrimeiro ? TZUDaTipoCampo::tcDatHor : TZUDaTipoCampo::tcDatVcto);
}

inline QString semQuebras(QString s)
{
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}

inline QString declaracao(const QString& prefixo, const QString& uri)
{
    return (prefixo.isEmpty() ? QStringLiteral(" xmlns") : QStringLiteral(" xmlns:") + prefixo) + QStringLiteral("=\"")
           + esc(uri) + QLatin1Char('"');
}

// Parses the reply and hands its root over; X201 for an empty reply, X999 for any failure.
template <typename F>
void comResposta(TNFSeWebserviceResponse& r, F&& ler)
{
    if (r.ArquivoRetorno.isEmpty()) {
        erro(r, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    try {
        const XmlDocument doc = XmlDocument::parse(r.ArquivoRetorno);
        ler(doc.root());
    } catch (const std::exception& e) {
        erro(r, "X999", QStringLiteral("Erro de Conexão: ") + textoDoErro(e));
    }
}

} // namespace kiv::fiscal::nfse::abrasf
