/*
 * Writes an RPS as the XML tree the EL service takes, and reads RPS and NFS-e documents back into
 * the note. The writer sets its format switches, then builds the groups one by one and appends
 * them to the root in layout order. The reader chooses by the root's name between LerXmlNfse and
 * LerXmlRps, and both end in LerComum for the parts the two kinds share. Its group readers accept
 * a missing node and leave their part of the note unchanged, so a lookup's result can be passed to
 * them untested. All steps work on the shared FNFSe.
 */
#include "fiscal/nfse/providers/el/TNFSeEL.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::Digitos;
using rps::qv;

namespace {

// Fifteen characters at most, the last ones kept.
QString ultimos15(const QString& s) { return s.right(15); }
// Tells the two documents apart by length: more than 11 digits, as in a 14-digit CNPJ, gives "2",
// and 11 or fewer give "1". The argument must hold digits alone, as punctuation would count
// towards the length.
QString indicacao(const QString& digitos) { return digitos.size() > 11 ? QStringLiteral("2") : QStringLiteral("1"); }

} // namespace

void TNFSeW_EL::Configuracao()
{
    TNFSeWClass::Configuracao();
    // The switches set from these parameters are used by GerarServicos, so this method has to run
    // before the services are written.
    const TZUDaNFSeXConfigParams& p = FpAOwner.ConfigGeral().Params;
    FormatoItemListaServico = p.TemParametro(QStringLiteral("NaoFormatarItemServico"))
                                  ? TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda
                                  : TFormatoItemListaServico::filsNaoSeAplica;
    // On unless the parameter is present. The flag is handed to NormatizarAliquota with each
    // item's rate.
    DivAliq100 = !p.TemParametro(QStringLiteral("NaoDividir100"));
}

bool TNFSeW_EL::GerarXml()
{
    // Run at the start of each call, so the formats follow the parameters as they are now.
    Configuracao();
    ListaDeAlertas().clear();
    // Each call starts a new document, so nothing written by an earlier call remains in the tree.
    FDocument = std::make_unique<XmlDocument>();
    XmlNode raiz = CreateElement(QStringLiteral("Rps"));
    FDocument->setRoot(raiz);
    TNFSe& n = FNFSe;
    // Fifteen zeros go in front and the last 15 characters are kept, which pads and cuts in one
    // step: number 123 with series A gives "00000000000123A". The id is also stored in the note,
    // not just written.
    n.InfID.ID = ultimos15(QString(15, QLatin1Char('0')) + Digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie);
    Campo(raiz, T::tcStr, QStringLiteral("Id"), 1, 15, 1, n.InfID.ID);
    // "1" when the service is rendered in a town other than the provider's, "2" when both codes
    // are equal. The codes are compared as text, so both need the same form.
    Campo(raiz, T::tcStr, QStringLiteral("LocalPrestacao"), 1, 1, 1,
          QString(n.Prestador.Endereco.CodigoMunicipio != n.Servico.CodigoMunicipio ? QStringLiteral("1") : QStringLiteral("2")));
    Campo(raiz, T::tcStr, QStringLiteral("IssRetido"), 1, 1, 1, FpAOwner.SituacaoTributariaToStr(n.Servico.Valores.IssRetido));
    Campo(raiz, T::tcDatHor, QStringLiteral("DataEmissao"), 19, 19, 1, n.DataEmissao, QStringLiteral("Data e Hora de Emissão"));

    // A group is filled first and then appended to the root; the order of the appendChild calls is
    // the order of the groups in the document.
    XmlNode id = Grupo(QStringLiteral("IdentificacaoRps"));
    Campo(id, T::tcStr, QStringLiteral("Numero"), 1, 15, 1, Digitos(n.IdentificacaoRps.Numero), QStringLiteral("Numero do RPS"));
    Campo(id, T::tcStr, QStringLiteral("Serie"), 1, 5, 1, n.IdentificacaoRps.Serie, QStringLiteral("Serie do RPS"));
    Campo(id, T::tcStr, QStringLiteral("Tipo"), 1, 1, 1, FpAOwner.TipoRPSToStr(n.IdentificacaoRps.Tipo), QStringLiteral("Tipo do RPS"));
    raiz.appendChild(id);

    XmlNode p = Grupo(QStringLiteral("DadosPrestador"));
    Anexar(p, GerarIdentificacao("IdentificacaoPrestador", n.Prestador.IdentificacaoPrestador));
    Campo(p, T::tcStr, QStringLiteral("RazaoSocial"), 1, 115, 0, n.Prestador.RazaoSocial);
    Campo(p, T::tcStr, QStringLiteral("NomeFantasia"), 1, 115, 0, n.Prestador.NomeFantasia);
    Campo(p, T::tcStr, QStringLiteral("IncentivadorCultural"), 1, 1, 1, FpAOwner.SimNaoToStr(n.IncentivadorCultural));
    Campo(p, T::tcStr, QStringLiteral("OptanteSimplesNacional"), 1, 1, 1, FpAOwner.SimNaoToStr(n.OptanteSimplesNacional));
    Campo(p, T::tcStr, QStringLiteral("NaturezaOperacao"), 1, 1, 1, NaturezaOperacaoToStr(n.NaturezaOperacao));
    // A regime without a code converts to empty text, and "0" is written in its place so that the
    // element still has a value.
    const QString regime = FpAOwner.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao);
    Campo(p, T::tcInt, QStringLiteral("RegimeEspecialTributacao"), 1, 1, 1, regime.isEmpty() ? QStringLiteral("0") : regime);
    Anexar(p, GerarEndereco(n.Prestador.Endereco));
    Anexar(p, GerarContato(n.Prestador.Contato));
    raiz.appendChild(p);

    XmlNode t = Grupo(QStringLiteral("DadosTomador"));
    Anexar(t, GerarIdentificacao("IdentificacaoTomador", n.Tomador.IdentificacaoTomador));
    Campo(t, T::tcStr, QStringLiteral("RazaoSocial"), 1, 115, 0, n.Tomador.RazaoSocial);
    Campo(t, T::tcStr, QStringLiteral("NomeFantasia"), 1, 115, 0, n.Tomador.NomeFantasia);
    Anexar(t, GerarEndereco(n.Tomador.Endereco));
    Anexar(t, GerarContato(n.Tomador.Contato));
    raiz.appendChild(t);

    // The intermediary is optional: its group is written if either the name or the document is
    // filled, and left out when both are empty.
    const TDadosIntermediario& in = n.Intermediario;
    if (!in.RazaoSocial.isEmpty() || !in.Identificacao.CpfCnpj.isEmpty()) {
        XmlNode i = Grupo(QStringLiteral("IntermediarioServico"));
        const QString d = Digitos(in.Identificacao.CpfCnpj);
        Campo(i, T::tcStr, QStringLiteral("RazaoSocial"), 1, 115, 0, in.RazaoSocial);
        Campo(i, T::tcStr, QStringLiteral("CpfCnpj"), 14, 14, 1, d);
        Campo(i, T::tcStr, QStringLiteral("IndicacaoCpfCnpj"), 1, 1, 1, indicacao(d));
        Campo(i, T::tcStr, QStringLiteral("InscricaoMunicipal"), 1, 15, 0, in.Identificacao.InscricaoMunicipal);
        raiz.appendChild(i);
    }
    // Services and values come after the parties and before the replaced RPS; both groups are
    // appended even if the note has no items.
    raiz.appendChild(GerarServicos());
    raiz.appendChild(GerarValores());
    // The number decides whether an RPS is being replaced; a series alone does not produce the
    // group.
    if (!n.RpsSubstituido.Numero.isEmpty()) {
        XmlNode s = Grupo(QStringLiteral("RpsSubstituido"));
        const QString sid = QString(Digitos(n.RpsSubstituido.Numero) + n.RpsSubstituido.Serie).trimmed();
        // Refers to the earlier RPS by an id of the same width as the one at the top: number 45
        // with series A gives twelve zeros and "45A".
        Campo(s, T::tcStr, QStringLiteral("Id"), 1, 15, 1, sid.size() > 15 ? sid.left(15) : sid.rightJustified(15, QLatin1Char('0')));
        raiz.appendChild(s);
    }
    Campo(raiz, T::tcStr, QStringLiteral("Observacao"), 1, 255, 0, n.OutrasInformacoes);
    Campo(raiz, T::tcStr, QStringLiteral("Status"), 1, 1, 1, FpAOwner.StatusRPSToStr(n.StatusRps));
    // Reduced to digits before it is written, as the layout allows exactly seven characters here.
    Campo(raiz, T::tcStr, QStringLiteral("CodigoMunicipioPrestacao"), 7, 7, 0, Digitos(n.Servico.CodigoMunicipio));
    // The result is true on each path. Too many services, for example, raise an alert in the list
    // cleared above and do not stop the writing, so a caller has to look at the alerts.
    return true;
}

// Shared by provider and customer, which differ in the group's name. The kind of document is
// derived from the number of digits, so it cannot contradict the document written beside it.
XmlNode TNFSeW_EL::GerarIdentificacao(const char* grupo, const TIdentificacao& id)
{
    XmlNode r = Grupo(QString::fromLatin1(grupo));
    const QString d = Digitos(id.CpfCnpj);
    Campo(r, T::tcStr, QStringLiteral("CpfCnpj"), 11, 14, 1, d);
    Campo(r, T::tcStr, QStringLiteral("IndicacaoCpfCnpj"), 1, 1, 1, indicacao(d));
    Campo(r, T::tcStr, QStringLiteral("InscricaoMunicipal"), 1, 15, 0, id.InscricaoMunicipal);
    return r;
}

// Shared by provider and customer. Town code and postal code are reduced to digits to fit their
// fixed lengths of 7 and 8: "01234-567" is written as "01234567".
XmlNode TNFSeW_EL::GerarEndereco(const TEndereco& e)
{
    XmlNode r = Grupo(QStringLiteral("Endereco"));
    Campo(r, T::tcStr, QStringLiteral("LogradouroTipo"), 1, 125, 0, e.TipoLogradouro);
    Campo(r, T::tcStr, QStringLiteral("Logradouro"), 1, 125, 0, e.Endereco);
    Campo(r, T::tcStr, QStringLiteral("LogradouroNumero"), 1, 10, 0, e.Numero);
    Campo(r, T::tcStr, QStringLiteral("LogradouroComplemento"), 1, 60, 0, e.Complemento);
    Campo(r, T::tcStr, QStringLiteral("Bairro"), 1, 60, 0, e.Bairro);
    Campo(r, T::tcStr, QStringLiteral("CodigoMunicipio"), 7, 7, 0, Digitos(e.CodigoMunicipio));
    Campo(r, T::tcStr, QStringLiteral("Municipio"), 1, 100, 0, e.xMunicipio);
    Campo(r, T::tcStr, QStringLiteral("Uf"), 2, 2, 1, e.UF);
    Campo(r, T::tcStr, QStringLiteral("Cep"), 8, 8, 0, Digitos(e.CEP));
    return r;
}

// Shared by both parties. The phone loses its punctuation, as at most 11 characters fit: "(11)
// 91234-5678" becomes "11912345678".
XmlNode TNFSeW_EL::GerarContato(const TContato& c)
{
    XmlNode r = Grupo(QStringLiteral("Contato"));
    Campo(r, T::tcStr, QStringLiteral("Telefone"), 1, 11, 0, Digitos(c.Telefone));
    Campo(r, T::tcStr, QStringLiteral("Email"), 1, 80, 1, c.Email);
    return r;
}

XmlNode TNFSeW_EL::GerarServicos()
{
    XmlNode r = Grupo(QStringLiteral("Servicos"));
    // Shortens the item lines below: the minimum length is 1 for all of them, and the caller gives
    // type, name, maximum length and occurrence.
    const auto item = [this](XmlNode& pai, TZUDaTipoCampo tipo, const char* nome, int max, int ocorr, const QVariant& v) {
        Anexar(pai, AddNode(tipo, QStringLiteral("#"), QString::fromLatin1(nome), 1, qint16(max), qint16(ocorr), v));
    };
    // One Servico element per item of the note, in the note's order; without items the Servicos
    // group stays empty.
    for (const TItemServicoCollectionItem& i : FNFSe.Servico.ItemServico) {
        XmlNode s = Grupo(QStringLiteral("Servico"));
        item(s, T::tcStr, "CodigoCnae", 7, 0, i.CodigoCnae);
        // The list code is written in the format that Configuracao chose from the parameters.
        item(s, T::tcStr, "CodigoServico116", 5, 1, FormatarItemServico(i.CodLCServ, FormatoItemListaServico));
        item(s, T::tcStr, "CodigoServicoMunicipal", 20, 1, i.CodServ);
        item(s, T::tcDe2, "Quantidade", 5, 1, qv(i.Quantidade));
        item(s, T::tcStr, "Unidade", 20, 1, i.Unidade);
        item(s, T::tcStr, "Descricao", 255, 1, i.Descricao);
        item(s, FormatoAliq, "Aliquota", 5, 1, qv(NormatizarAliquota(i.Aliquota, DivAliq100)));
        // This element carries the price of one unit, not the item's total. LerServicos reads it
        // back the same way and multiplies it by the quantity.
        item(s, T::tcDe4, "ValorServico", 15, 1, qv(i.ValorUnitario));
        item(s, T::tcDe4, "ValorIssqn", 15, 1, qv(i.ValorISS));
        item(s, T::tcDe2, "ValorDesconto", 15, 0, qv(i.ValorDeducoes));
        r.appendChild(s);
    }
    // The limit is checked after the loop and cuts nothing: with 51 items, all 51 are written and
    // one alert is added.
    if (FNFSe.Servico.ItemServico.Count() > 50)
        AdicionarAlerta(QStringLiteral("#"), QStringLiteral("Servico"),
                        QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 50"), {});
    return r;
}

XmlNode TNFSeW_EL::GerarValores()
{
    const TValores& v = FNFSe.Servico.Valores;
    XmlNode r = Grupo(QStringLiteral("Valores"));
    Campo(r, T::tcDe4, QStringLiteral("ValorServicos"), 1, 15, 1, qv(v.ValorServicos));
    // These amounts have occurrence 0, where ValorServicos above has 1. The order of the pairs is
    // the order of the elements.
    const std::pair<const char*, const Decimal*> seHouver[] = {
        {"ValorDeducoes", &v.ValorDeducoes}, {"ValorPis", &v.ValorPis},   {"ValorCofins", &v.ValorCofins},
        {"ValorInss", &v.ValorInss},         {"ValorIr", &v.ValorIr},     {"ValorCsll", &v.ValorCsll},
        {"ValorIss", &v.ValorIss},           {"ValorOutrasRetencoes", &v.OutrasRetencoes},
        {"ValorLiquidoNfse", &v.ValorLiquidoNfse}, {"ValorIssRetido", &v.ValorIssRetido},
        {"OutrosDescontos", &v.OutrosDescontos}};
    for (const auto& [nome, valor] : seHouver)
        Campo(r, T::tcDe4, QString::fromLatin1(nome), 1, 15, 0, qv(*valor));
    return r;
}

// ---- the reader ----

Decimal TNFSeR_EL::DecEL(const XmlNode& pai, const char* nome)
{
    // Missing, blank or unreadable text gives zero and no error, so a zero in the note does not
    // prove that the element was there. The decimal mark is a dot.
    const QString t = Texto(pai, nome).trimmed();
    return t.isEmpty() ? Decimal() : Decimal::tryParse(t, QLatin1Char('.')).value_or(Decimal());
}

QString TNFSeR_EL::ComQuebras(QString s) const
{
    // An empty marker has to be skipped: Qt would find it at each position and put a line break
    // between all the characters.
    if (!FpQuebradeLinha.isEmpty())
        s.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    return s;
}

// The kind by the root's name: an NFS-e document is rooted in "notasFiscais" (or is an "Nfse").
bool TNFSeR_EL::LerXml()
{
    const XmlNode raiz = CarregarRaiz();
    const QString nome = raiz.localName();
    // Any root other than these three is read as an RPS, so an unknown document is not refused
    // here.
    tpXML = nome == u"notasFiscais" || nome == u"Nfse" || nome == u"nfeRpsNotaFiscal" ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
    FNFSe.tpXML = tpXML;
    // Both branches fill FNFSe, and the description handled in the next line belongs to it, so the
    // branch has to run first.
    const bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    // The parsed tree is released once the values are in the note; no node may be read after this
    // line.
    FDocument.reset();
    return ok;
}

namespace {

// "1" not withheld, "2" withheld; anything else unknown, never a retention.
TnfseSituacaoTributaria retencaoDe(const QString& s)
{
    return s == u"1" ? TnfseSituacaoTributaria::stNormal
           : s == u"2" ? TnfseSituacaoTributaria::stRetencao
                       : TnfseSituacaoTributaria::stNenhum;
}

} // namespace

// Reads the parts that NFS-e and RPS have in common. It runs last in both branches, and what it
// assigns takes the place of values set before it.
void TNFSeR_EL::LerComum(const XmlNode& no)
{
    bool ok = true;
    TNFSe& n = FNFSe;
    n.DataEmissao = Data(no, "DataEmissao");
    n.OutrasInformacoes = ComQuebras(Texto(no, "Observacao"));
    n.SituacaoNfse = StrToStatusNFSe(ok, Texto(no, "Status"));
    // Trimmed because retencaoDe compares the exact text; a code with a blank around it would
    // otherwise count as unknown.
    n.Servico.Valores.IssRetido = retencaoDe(Texto(no, "IssRetido").trimmed());
    // A missing group reaches the reader as an empty node, which returns at once and leaves that
    // part of the note as it was.
    LerDadosPrestador(Filho(no, "DadosPrestador"));
    LerDadosTomador(Filho(no, "DadosTomador"));
    // Takes the parent and not the Servicos group, because in one of the accepted forms the items
    // stand directly under the parent.
    LerServicos(no);
    LerValores(Filho(no, "Valores"));
}

bool TNFSeR_EL::LerXmlNfse(const XmlNode& raiz)
{
    TNFSe& n = FNFSe;
    n.SituacaoNfse = TStatusNFSe::snNormal;
    // The summary may come under either of two names; the second is tried when the first is not
    // found.
    XmlNode resumo = Filho(raiz, "notasFiscais");
    if (!resumo)
        resumo = Filho(raiz, "nfeRpsNotaFiscal");
    if (resumo) {
        n.Numero = Texto(resumo, "numero");
        n.CodigoVerificacao = Texto(resumo, "idRps");
        n.DataEmissao = Data(resumo, "dataProcessamento");
        n.IdentificacaoRps.Numero = Texto(resumo, "rpsNumero");
        n.SituacaoNfse = Texto(resumo, "situacao") == u"A" ? TStatusNFSe::snNormal : TStatusNFSe::snCancelado;
        if (Filho(resumo, "idNota"))
            n.CodigoVerificacao = Texto(resumo, "idNota");
    }
    // The body of the note is an Nfse child, or the root itself when there is no such child, as in
    // a document rooted in Nfse.
    const XmlNode nfse = Filho(raiz, "Nfse");
    const XmlNode no = nfse ? nfse : raiz;
    n.CodigoVerificacao = Texto(no, "Id");
    n.Link = n.CodigoVerificacao;
    // Number and RPS data are taken from this group if it is present; without it, those a summary
    // gave remain.
    if (const XmlNode id = Filho(no, "IdentificacaoNfse")) {
        bool ok = true;
        n.Numero = Texto(id, "Numero");
        // The note's number serves as its id as well, so both have to be set together.
        n.InfID.ID = n.Numero;
        n.IdentificacaoRps.Numero = Texto(id, "NumeroRps");
        n.IdentificacaoRps.Serie = Texto(id, "Serie");
        n.IdentificacaoRps.Tipo = FpAOwner.StrToTipoRPS(ok, Texto(id, "Tipo"));
    }
    LerComum(no);
    return true;
}

bool TNFSeR_EL::LerXmlRps(const XmlNode& raiz)
{
    bool ok = true;
    TNFSe& n = FNFSe;
    // An RPS has no note number yet, so n.Numero is not touched in this branch; the RPS number
    // goes to its own identification below.
    n.CodigoVerificacao = Texto(raiz, "Id");
    if (const XmlNode id = Filho(raiz, "IdentificacaoRps")) {
        n.IdentificacaoRps.Numero = Texto(id, "Numero");
        n.IdentificacaoRps.Serie = Texto(id, "Serie");
        n.IdentificacaoRps.Tipo = FpAOwner.StrToTipoRPS(ok, Texto(id, "Tipo"));
    }
    LerComum(raiz);
    return true;
}

void TNFSeR_EL::LerDadosPrestador(const XmlNode& no)
{
    // Without the group, the provider, the nature of the operation and the tax regime all keep
    // what the note held.
    if (!no)
        return;
    bool ok = true;
    TNFSe& n = FNFSe;
    n.NaturezaOperacao = StrToNaturezaOperacao(ok, Texto(no, "NaturezaOperacao"));
    n.RegimeEspecialTributacao = FpAOwner.StrToRegimeEspecialTributacao(ok, Texto(no, "RegimeEspecialTributacao"));
    // Only "1" says Simples (or a cultural incentive): a missing code is not taken for one.
    n.OptanteSimplesNacional = Texto(no, "OptanteSimplesNacional") == u"1" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
    n.IncentivadorCultural = Texto(no, "IncentivadorCultural") == u"1" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
    n.Prestador.RazaoSocial = Texto(no, "RazaoSocial");
    n.Prestador.NomeFantasia = Texto(no, "NomeFantasia");
    LerIdentificacao(Filho(no, "IdentificacaoPrestador"), n.Prestador.IdentificacaoPrestador);
    LerEndereco(Filho(no, "Endereco"), n.Prestador.Endereco);
    // Without a Contato group, phone and e-mail stay as they were. The group itself is tested, as
    // no separate reader covers it.
    if (const XmlNode c = Filho(no, "Contato")) {
        n.Prestador.Contato.Telefone = Texto(c, "Telefone");
        n.Prestador.Contato.Email = Texto(c, "Email");
    }
}

void TNFSeR_EL::LerDadosTomador(const XmlNode& no)
{
    // Without the group, the customer already in the note is left whole.
    if (!no)
        return;
    TDadosTomador& t = FNFSe.Tomador;
    t.RazaoSocial = Texto(no, "RazaoSocial");
    t.NomeFantasia = Texto(no, "NomeFantasia");
    LerIdentificacao(Filho(no, "IdentificacaoTomador"), t.IdentificacaoTomador);
    LerEndereco(Filho(no, "Endereco"), t.Endereco);
    if (const XmlNode c = Filho(no, "Contato")) {
        t.Contato.Telefone = Texto(c, "Telefone");
        t.Contato.Email = Texto(c, "Email");
    }
}

void TNFSeR_EL::LerIdentificacao(const XmlNode& no, TIdentificacao& id)
{
    if (!no)
        return;
    // The document is taken as the XML has it, punctuation included; the writer reduces it to
    // digits when it sends it.
    id.CpfCnpj = Texto(no, "CpfCnpj");
    id.InscricaoMunicipal = Texto(no, "InscricaoMunicipal");
    id.InscricaoEstadual = Texto(no, "InscricaoEstadual");
}

void TNFSeR_EL::LerEndereco(const XmlNode& no, TEndereco& e)
{
    if (!no)
        return;
    e.Endereco = Texto(no, "Logradouro");
    e.Numero = Texto(no, "LogradouroNumero");
    e.Complemento = Texto(no, "LogradouroComplemento");
    e.Bairro = Texto(no, "Bairro");
    e.CodigoMunicipio = Texto(no, "CodigoMunicipio");
    e.UF = Texto(no, "Uf");
    e.CEP = Texto(no, "Cep");
    // The town's name comes from the document itself and is not looked up by the code.
    e.xMunicipio = Texto(no, "Municipio");
}

void TNFSeR_EL::LerServicos(const XmlNode& pai)
{
    // A document without Servicos ends the step before the list is cleared, so the note's own
    // items survive.
    const XmlNode g = Filho(pai, "Servicos");
    if (!g)
        return;
    // Two forms are accepted: one Servicos group holding Servico elements, or Servicos itself
    // repeated under the parent, each being one item. The second is tried when the group has no
    // Servico child.
    QList<XmlNode> itens = g.childElements(QStringLiteral("Servico"));
    if (itens.isEmpty())
        itens = pai.childElements(QStringLiteral("Servicos"));
    TDadosServico& s = FNFSe.Servico;
    // The document's items take the place of those the note held.
    s.ItemServico.Clear();
    for (const XmlNode& e : itens) {
        // List item, description and CNAE are also set for the service as a whole. Each item
        // overwrites them, so with several items those of the last one remain.
        s.ItemListaServico = NormatizarItemListaServico(Digitos(Texto(e, "CodigoServico116")));
        s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
        s.CodigoCnae = Texto(e, "CodigoCnae");
        TItemServicoCollectionItem& i = s.ItemServico.New();
        // The item keeps the code as written, while the service above gets the form normalised
        // from its digits.
        i.CodLCServ = Texto(e, "CodigoServico116");
        i.CodServ = Texto(e, "CodigoServicoMunicipal");
        i.CodigoCnae = s.CodigoCnae;
        i.Quantidade = DecEL(e, "Quantidade");
        i.Unidade = Texto(e, "Unidade");
        i.ValorUnitario = DecEL(e, "ValorServico");
        i.Descricao = ComQuebras(Texto(e, "Descricao"));
        i.Aliquota = DecEL(e, "Aliquota");
        i.ValorISS = DecEL(e, "ValorIssqn");
        // The total is not read but computed from quantity and unit price, and rounded half up to
        // cents: 1.5 units at 10.33 make 15.495, stored as 15.50.
        i.ValorTotal = (i.Quantidade * i.ValorUnitario).round(2, platform::RoundingMode::HalfUp);
    }
}

void TNFSeR_EL::LerValores(const XmlNode& no)
{
    if (!no)
        return;
    TValores& v = FNFSe.Servico.Valores;
    // Name and target in pairs, filled by one loop through DecEL. An element that is missing sets
    // its amount to zero and does not keep the old value.
    const std::pair<const char*, Decimal*> campos[] = {
        {"ValorServicos", &v.ValorServicos}, {"ValorIss", &v.ValorIss},       {"ValorLiquidoNfse", &v.ValorLiquidoNfse},
        {"ValorDeducoes", &v.ValorDeducoes}, {"ValorPis", &v.ValorPis},       {"ValorCofins", &v.ValorCofins},
        {"ValorInss", &v.ValorInss},         {"ValorIr", &v.ValorIr},         {"ValorCsll", &v.ValorCsll},
        {"OutrasRetencoes", &v.OutrasRetencoes}, {"ValorIssRetido", &v.ValorIssRetido}, {"OutrosDescontos", &v.OutrosDescontos}};
    for (const auto& [nome, campo] : campos)
        *campo = DecEL(no, nome);
    // Derived after the loop, because it needs the amounts just read: services of 1000 with
    // deductions of 200 give a base of 800.
    v.BaseCalculo = v.ValorServicos - v.ValorDeducoes;
    // Sum of the five federal withholdings: 6.50 PIS, 30.00 COFINS and 10.00 CSLL, with INSS and
    // IR at zero, make 46.50. The withheld ISS is a municipal tax and is not included.
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

} // namespace kiv::fiscal::nfse
