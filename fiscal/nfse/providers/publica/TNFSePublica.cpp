/*
 * Turns the note held in FNFSe into XML groups and fills FNFSe again from XML or INI. GerarServico
 * and GerarValores let the ABRASF version 1 writer build the node first and then append children
 * to it, so the order of the calls is the order in the document. Several other builders start a
 * group from nothing and return an empty node when the note lacks the data that calls for it. The
 * reader works the same way round: the inherited reading runs first, then the instalments are
 * added to the same note.
 */
#include "fiscal/nfse/providers/publica/TNFSePublica.h"

#include "fiscal/nfse/NFSeIniValores.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TabelaRps.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using W = TNFSeW_Publica;
using rps::Digitos;

namespace {

// "3" for a foreign recipient (NIF), else by the length of its document: none "0", a CPF "1", a CNPJ "2".
QString tipoDestinatario(const TDadosdaPessoa& d)
{
    // The NIF is tested first, so a recipient with both a NIF and a document still gets "3".
    if (!d.NIF.isEmpty())
        return QStringLiteral("3");
    // Letters and digits alone are counted, so punctuation does not change the type:
    // "123.456.789-09" counts 11 and gives "1", while "12.345.678/0001-95" counts 14 and gives
    // "2". A document of nothing but signs counts 0 and gives "0".
    int n = 0;
    for (const QChar c : d.CNPJCPF.trimmed())
        if (c.isLetterOrNumber())
            ++n;
    return n == 0 ? QStringLiteral("0") : n <= 11 ? QStringLiteral("1") : QStringLiteral("2");
}

// For these two codes GerarPisCofins writes both rates even when they are zero, and never stops
// after the CST.
bool pisCofinsObrigatorio(TCST c) { return c == TCST::cst04 || c == TCST::cst06; }

} // namespace

void TNFSeW_Publica::Configuracao()
{
    // The inherited configuration runs first so that the assignments below have the last word.
    TNFSeW_ABRASFv1::Configuracao();
    // On unless the provider's parameters hold "NaoDividir100", so a town can switch it off
    // without a code change.
    DivAliq100 = !TemParametro(FpAOwner, "NaoDividir100");
    NrOcorrCodigoCnae = NrOcorrCodTribMun = NrOcorrRegimeEspecialTributacao = -1;
    NrOcorrInformacoesComplemetares = 0;
}

XmlNode TNFSeW_Publica::GerarEndereco(const QString& cep, const TendExt& ext, const QString& xLgr, const QString& nro,
                                      const QString& xBairro, const QString& xCpl, const QString& uf, const QString& municipio,
                                      int codigoMunicipio)
{
    // A postal code, national or foreign, is what makes an address here. With neither, the whole
    // group is left out even if street and town are filled, and the caller passes the empty node
    // on to Anexar.
    if (cep.isEmpty() && ext.cEndPost.isEmpty())
        return {};
    XmlNode r = CreateElement(QStringLiteral("Endereco"));
    Campo(r, T::tcStr, QStringLiteral("Cep"), 8, 8, 0, cep);
    Campo(r, T::tcStr, QStringLiteral("Logradouro"), 1, 255, 0, xLgr);
    Campo(r, T::tcStr, QStringLiteral("Numero"), 1, 60, 0, nro);
    Campo(r, T::tcStr, QStringLiteral("Bairro"), 1, 60, 0, xBairro);
    Campo(r, T::tcStr, QStringLiteral("Complemento"), 1, 156, 0, xCpl);
    Campo(r, T::tcInt, QStringLiteral("CodigoPais"), 4, 4, 0, ext.cPais);
    Campo(r, T::tcStr, QStringLiteral("Uf"), 2, 2, 0, uf);
    Campo(r, T::tcStr, QStringLiteral("DescricaoMunicipio"), 1, 100, 0, municipio);
    Campo(r, T::tcInt, QStringLiteral("CodigoMunicipio"), 7, 7, 0, codigoMunicipio);
    return r;
}

XmlNode TNFSeW_Publica::GerarDestinatario()
{
    const TDadosdaPessoa& d = FNFSe.IBSCBS.dest;
    // The name decides whether there is a recipient at all; a document without a name writes
    // nothing.
    if (d.xNome.isEmpty())
        return {};
    XmlNode r = CreateElement(QStringLiteral("Destinatario"));
    Campo(r, T::tcStr, QStringLiteral("TipoDestinatario"), 1, 1, 0, tipoDestinatario(d));
    // At most one Identificacao is written: the CNPJ or CPF with up to 14 characters, or the NIF
    // with up to 20 when there is no such document.
    if (!d.CNPJCPF.isEmpty())
        Campo(r, T::tcStr, QStringLiteral("Identificacao"), 1, 14, 1, d.CNPJCPF);
    else if (!d.NIF.isEmpty())
        Campo(r, T::tcStr, QStringLiteral("Identificacao"), 1, 20, 1, d.NIF);
    Campo(r, T::tcStr, QStringLiteral("TipoServico"), 1, 1, 0, d.TipoServico);
    Campo(r, T::tcStr, QStringLiteral("Nome"), 1, 300, 1, d.xNome);
    Campo(r, T::tcStr, QStringLiteral("Fone"), 6, 20, 0, d.fone);
    Campo(r, T::tcStr, QStringLiteral("Email"), 1, 80, 0, d.email);
    const Tender& e = d.ender;
    // The national part supplies the postal code and the town code, the foreign part the country;
    // GerarEndereco decides whether the group exists.
    Anexar(r, GerarEndereco(e.endNac.CEP, e.endExt, e.xLgr, e.nro, e.xBairro, e.xCpl, e.UF, e.DescricaoMunicipio, e.endNac.cMun));
    return r;
}

XmlNode TNFSeW_Publica::GerarImovel()
{
    const TDadosimovel& i = FNFSe.IBSCBS.imovel;
    // Any one of the three is enough. With just the CIB filled the group holds the type "1", the
    // CIB and, if present, the municipal registration, but no address, because GerarEndereco finds
    // no postal code.
    if (i.cCIB.isEmpty() && i.ender.CEP.isEmpty() && i.ender.endExt.cEndPost.isEmpty())
        return {};
    XmlNode r = CreateElement(QStringLiteral("Imovel"));
    // A foreign postal code is what marks the property as "2"; without one it counts as "1", also
    // when no address is known.
    Campo(r, T::tcStr, QStringLiteral("TipoImovel"), 1, 1, 0,
          i.ender.endExt.cEndPost.isEmpty() ? QStringLiteral("1") : QStringLiteral("2"));
    Campo(r, T::tcStr, QStringLiteral("InscImob"), 1, 30, 0, i.inscImobFisc);
    Campo(r, T::tcStr, QStringLiteral("CIB"), 1, 8, 0, i.cCIB);
    const TenderImovel& e = i.ender;
    Anexar(r, GerarEndereco(e.CEP, e.endExt, e.xLgr, e.nro, e.xBairro, e.xCpl, e.UF, e.DescricaoMunicipio, e.CodigoMunicipio));
    return r;
}

XmlNode TNFSeW_Publica::GerarCondicaoPagamento()
{
    // Without instalments the condition group is not opened, so no empty CondicaoPagamento is
    // sent.
    if (FNFSe.CondicaoPagamento.Parcelas.Count() == 0)
        return {};
    XmlNode r = CreateElement(QStringLiteral("CondicaoPagamento"));
    for (XmlNode& p : GerarParcelas())
        r.appendChild(p);
    return r;
}

// Builds one "Parcelas" node per instalment in collection order; they become siblings directly
// under CondicaoPagamento, which is where LerCondicaoPagamento looks for them.
QList<XmlNode> TNFSeW_Publica::GerarParcelas()
{
    const TParcelasCollection& l = FNFSe.CondicaoPagamento.Parcelas;
    QList<XmlNode> r;
    for (const TParcelasCollectionItem& p : l) {
        XmlNode g = CreateElement(QStringLiteral("Parcelas"));
        // The provider object translates the condition to its text. The reader goes back through
        // StrToCondicaoPag of the same object, so the two tables have to agree.
        Anexar(g, AddNode(T::tcStr, QStringLiteral("#53"), QStringLiteral("Condicao"), 1, 15, 1, FpAOwner.CondicaoPagToStr(p.Condicao), QString()));
        Anexar(g, AddNode(T::tcStr, QStringLiteral("#54"), QStringLiteral("Parcela"), 1, 3, 1, p.Parcela, QString()));
        Anexar(g, AddNode(T::tcDe2, QStringLiteral("#55"), QStringLiteral("Valor"), 1, 18, 1, QVariant::fromValue(p.Valor), QString()));
        Anexar(g, AddNode(T::tcDat, QStringLiteral("#56"), QStringLiteral("DataVencimento"), 10, 10, 1, p.DataVencimento, QString()));
        r << g;
    }
    // Going over the limit raises one alert and cuts nothing: 12 instalments give 12 nodes and a
    // single alert, while exactly 10 give none.
    if (l.Count() > 10)
        AdicionarAlerta(QStringLiteral("#54"), QStringLiteral("Parcelas"),
                        QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 10"), QStringLiteral("Parcelas"));
    return r;
}

XmlNode TNFSeW_Publica::GerarComExt()
{
    const TComExterior& c = FNFSe.Servico.comExt;
    // The currency is the mark of a foreign-trade service. At zero or below the group is omitted,
    // whatever the other fields hold.
    if (c.tpMoeda < 1)
        return {};
    XmlNode r = CreateElement(QStringLiteral("comExt"));
    Campo(r, T::tcStr, QStringLiteral("mdPrestacao"), 1, 1, 1, mdPrestacaoToStr(c.mdPrestacao));
    Campo(r, T::tcStr, QStringLiteral("vincPrest"), 1, 1, 1, vincPrestToStr(c.vincPrest));
    // The note keeps its own currency code; the element takes the three-digit ISO number it
    // converts to.
    Campo(r, T::tcInt, QStringLiteral("tpMoeda"), 3, 3, 1, CodMoedaToCodISONum(c.tpMoeda));
    Campo(r, T::tcDe2, QStringLiteral("vServMoeda"), 1, 15, 1, QVariant::fromValue(c.vServMoeda));
    Campo(r, T::tcStr, QStringLiteral("mecAFComexP"), 2, 2, 1, mecAFComexPToStr(c.mecAFComexP));
    Campo(r, T::tcStr, QStringLiteral("mecAFComexT"), 2, 2, 1, mecAFComexTToStr(c.mecAFComexT));
    Campo(r, T::tcStr, QStringLiteral("movTempBens"), 1, 1, 1, MovTempBensToStr(c.movTempBens));
    Campo(r, T::tcStr, QStringLiteral("nDI"), 1, 12, 0, c.nDI);
    Campo(r, T::tcStr, QStringLiteral("nRE"), 1, 12, 0, c.nRE);
    Campo(r, T::tcInt, QStringLiteral("mdic"), 1, 1, 1, c.mdic);
    return r;
}

// The base's service, then the place of provision, the country, the NBS code and the foreign trade.
XmlNode TNFSeW_Publica::GerarServico()
{
    XmlNode r = TNFSeW_ABRASFv1::GerarServico();
    // These children go behind those the inherited method has already put in the node. Zero means
    // that no place of provision was given.
    if (FNFSe.Servico.CodigoMunicipioLocalPrestacao > 0)
        Campo(r, T::tcInt, QStringLiteral("CodigoMunicipioLocalPrestacao"), 7, 7, 0, FNFSe.Servico.CodigoMunicipioLocalPrestacao);
    // The country is taken from the address of the issuer, not from the service data.
    if (FNFSe.Prestador.Endereco.CodigoPais > 0)
        Campo(r, T::tcInt, QStringLiteral("CodigoPais"), 4, 4, 0, FNFSe.Prestador.Endereco.CodigoPais);
    Campo(r, T::tcStr, QStringLiteral("cNBS"), 1, 10, 0, FNFSe.Servico.CodigoNBS);
    Anexar(r, GerarComExt());
    return r;
}

XmlNode TNFSeW_Publica::GerarValores()
{
    // The inherited values come first; each group below is appended after them, so moving a line
    // changes the order of the elements.
    XmlNode r = TNFSeW_ABRASFv1::GerarValores();
    const TValores& v = FNFSe.Servico.Valores;
    Campo(r, T::tcStr, QStringLiteral("UnidadeServico"), 1, 5, 0, v.UnidadeServico);
    const TtribFed& f = v.tribFed;
    // One retention above zero or a set CST opens the federal group; zero and negative retentions
    // do not.
    if (f.vRetCP > Decimal() || f.vRetIRRF > Decimal() || f.vRetCSLL > Decimal() || f.CST != TCST::cstVazio)
        Anexar(r, GerarTributosFederais());
    // Each call of GerarPisCofins builds a new node, so this one is separate from the one placed
    // inside TributosFederais.
    Anexar(r, GerarPisCofins());
    // The municipal group carries nothing but the kind of immunity, so it is written for that
    // ISSQN treatment alone.
    if (v.tribMun.tribISSQN == TtribISSQN::tiImunidade)
        Anexar(r, GerarTribMun());
    return r;
}

// Empty when only retentions are set: its one child is the PIS/COFINS group.
XmlNode TNFSeW_Publica::GerarTributosFederais()
{
    XmlNode r = CreateElement(QStringLiteral("TributosFederais"));
    if (FNFSe.Servico.Valores.tribFed.CST != TCST::cstVazio)
        Anexar(r, GerarPisCofins());
    return r;
}

XmlNode TNFSeW_Publica::GerarPisCofins()
{
    const TtribFed& f = FNFSe.Servico.Valores.tribFed;
    XmlNode r = CreateElement(QStringLiteral("PisCofins"));
    Campo(r, T::tcStr, QStringLiteral("CST"), 2, 2, 1, CSTToStr(f.CST));
    const bool obrigatorio = pisCofinsObrigatorio(f.CST);
    const Decimal zero;
    // Outside the two obligatory codes, a group whose five figures are all zero or less ends after
    // its CST. One figure above zero, say a PIS rate of 0.65, is enough to go on. The amounts vPis
    // and vCofins take part in this test but have no element of their own.
    if (!obrigatorio && f.vBCPisCofins <= zero && f.pAliqPis <= zero && f.pAliqCofins <= zero && f.vPis <= zero && f.vCofins <= zero)
        return r;
    Campo(r, T::tcDe2, QStringLiteral("ValorBaseCalculoPisCofins"), 1, 15, 0, QVariant::fromValue(f.vBCPisCofins));
    // The occurrence argument is 1 for an obligatory code, so that a rate of zero still appears;
    // for the other codes it is 0 and the rate is optional.
    Campo(r, T::tcDe2, QStringLiteral("PercentualAliquotaPis"), 1, 5, obrigatorio ? 1 : 0, QVariant::fromValue(f.pAliqPis));
    Campo(r, T::tcDe2, QStringLiteral("PercentualAliquotaCofins"), 1, 5, obrigatorio ? 1 : 0, QVariant::fromValue(f.pAliqCofins));
    Campo(r, T::tcStr, QStringLiteral("TipoRetencaoPisCofins"), 1, 1, 0, tpRetPisCofinsToStr(f.tpRetPisCofins));
    return r;
}

XmlNode TNFSeW_Publica::GerarTribMun()
{
    XmlNode r = CreateElement(QStringLiteral("tribMun"));
    Campo(r, T::tcStr, QStringLiteral("tpImunidade"), 1, 1, 0, tpImunidadeToStr(FNFSe.Servico.Valores.tribMun.tpImunidade));
    return r;
}

XmlNode TNFSeW_Publica::GerarEnderecoTomador()
{
    const TEndereco& e = FNFSe.Tomador.Endereco;
    // Six fields are tested. A complement or a town name by itself does not open the group, since
    // neither makes an address.
    if (e.Endereco.isEmpty() && e.Numero.isEmpty() && e.Bairro.isEmpty() && e.CodigoMunicipio.isEmpty() && e.UF.isEmpty()
        && e.CEP.isEmpty())
        return {};
    XmlNode r = CreateElement(QStringLiteral("Endereco"));
    Anexar(r, AddNode(T::tcStr, QStringLiteral("#39"), QStringLiteral("Endereco"), 1, 125, 0, e.Endereco, QString()));
    Anexar(r, AddNode(T::tcStr, QStringLiteral("#40"), QStringLiteral("Numero"), 1, 10, 0, e.Numero, QString()));
    Anexar(r, AddNode(T::tcStr, QStringLiteral("#41"), QStringLiteral("Complemento"), 1, 60, qint16(NrOcorrComplTomador), e.Complemento,
                      QString()));
    Anexar(r, AddNode(T::tcStr, QStringLiteral("#42"), QStringLiteral("Bairro"), 1, 60, 0, e.Bairro, QString()));
    Anexar(r, AddNode(T::tcStr, QStringLiteral("#43"), QStringLiteral("CodigoMunicipio"), 7, 7, 0, Digitos(e.CodigoMunicipio), QString()));
    Anexar(r, AddNode(T::tcStr, QStringLiteral("#44"), QStringLiteral("Uf"), 2, 2, 0, e.UF, QString()));
    Anexar(r, AddNode(T::tcStr, QStringLiteral("#45"), QStringLiteral("Cep"), 8, 8, 0, Digitos(e.CEP), QString()));
    // Inside this branch the occurrence is never below 1. Town code 9999999 with a setting of 0
    // gives max(0, 1) = 1, and an ordinary town with a setting of 1 gives max(1, 0) = 1. An
    // ordinary town with any other setting writes no country.
    if (Digitos(e.CodigoMunicipio) == QLatin1String("9999999") || NrOcorrCodigoPaisTomador == 1)
        Anexar(r, AddNode(T::tcInt, QStringLiteral("#45"), QStringLiteral("CodigoPais"), 4, 4,
                          qint16(std::max(NrOcorrCodigoPaisTomador, Digitos(e.CodigoMunicipio) == QLatin1String("9999999") ? 1 : 0)),
                          e.CodigoPais, QString()));
    Anexar(r, AddNode(T::tcStr, QStringLiteral("#46"), QStringLiteral("Municipio"), 1, 60, 0, e.xMunicipio, QString()));
    return r;
}

XmlNode TNFSeW_Publica::GerarConstrucaoCivil()
{
    const TDadosConstrucaoCivil& c = FNFSe.ConstrucaoCivil;
    // Types other than 1 and 2 mean that there is no building site, among them the 0 of an
    // unfilled note.
    if (c.Tipo != 1 && c.Tipo != 2)
        return {};
    XmlNode r = CreateElement(QStringLiteral("ConstrucaoCivil"));
    Anexar(r, AddNode(T::tcStr, QStringLiteral("#51"), QStringLiteral("TipoIdentificacaoObra"), 1, 1, 1, QString::number(c.Tipo), QString()));
    // The work's code belongs to type 2, and the full address further down to type 1.
    if (c.Tipo == 2 && !c.CodigoObra.trimmed().isEmpty())
        Anexar(r, AddNode(T::tcStr, QStringLiteral("#52"), QStringLiteral("CodigoObra"), 1, 15, 1, c.CodigoObra, QString()));
    if (!c.Art.trimmed().isEmpty())
        Anexar(r, AddNode(T::tcStr, QStringLiteral("#53"), QStringLiteral("Art"), 1, 15, 1, c.Art, QString()));
    const TEndereco& e = c.Endereco;
    // A postal code or a street opens the full address. Once open, its fields are required except
    // the complement and the country, so a site with just a postal code still writes the other
    // fields' elements or has them reported.
    if (c.Tipo == 1 && (!e.CEP.trimmed().isEmpty() || !e.Endereco.trimmed().isEmpty())) {
        XmlNode g = CreateElement(QStringLiteral("EnderecoCompleto"));
        Anexar(g, AddNode(T::tcStr, QStringLiteral("#60"), QStringLiteral("Cep"), 8, 8, 1, e.CEP, QString()));
        Anexar(g, AddNode(T::tcStr, QStringLiteral("#61"), QStringLiteral("Logradouro"), 1, 125, 1, e.Endereco, QString()));
        Anexar(g, AddNode(T::tcStr, QStringLiteral("#62"), QStringLiteral("Numero"), 1, 10, 1, e.Numero, QString()));
        Anexar(g, AddNode(T::tcStr, QStringLiteral("#63"), QStringLiteral("Bairro"), 1, 60, 1, e.Bairro, QString()));
        Anexar(g, AddNode(T::tcStr, QStringLiteral("#64"), QStringLiteral("CodigoMunicipio"), 1, 7, 1, e.CodigoMunicipio, QString()));
        Anexar(g, AddNode(T::tcStr, QStringLiteral("#65"), QStringLiteral("Complemento"), 0, 60, 0, e.Complemento, QString()));
        Anexar(g, AddNode(T::tcStr, QStringLiteral("#66"), QStringLiteral("Uf"), 2, 2, 1, e.UF, QString()));
        Anexar(g, AddNode(T::tcInt, QStringLiteral("#67"), QStringLiteral("CodigoPais"), 4, 4, 0, e.CodigoPais, QString()));
        r.appendChild(g);
    }
    // The street line does not depend on the type: type 1 has it beside the full address, type 2
    // has it alone. A type 1 site with a postal code but no street gets the full address without
    // this line.
    if (!e.Endereco.trimmed().isEmpty())
        Anexar(r, AddNode(T::tcStr, QStringLiteral("#53"), QStringLiteral("Endereco"), 1, 100, 1, e.Endereco, QString()));
    if (!c.inscImobFisc.trimmed().isEmpty())
        Anexar(r, AddNode(T::tcStr, QStringLiteral("#54"), QStringLiteral("Cib"), 1, 60, 1, c.inscImobFisc, QString()));
    return r;
}

// ---- the reader ----

void TNFSeR_Publica::LerCondicaoPagamento(const XmlNode& no)
{
    // A note without the group keeps its collection as it was.
    const XmlNode c = Filho(no, "CondicaoPagamento");
    if (!c)
        return;
    // Each node adds an item and nothing is cleared first, so reading twice into the same note
    // would add the instalments twice.
    for (const XmlNode& p : c.childElements(QStringLiteral("Parcelas"))) {
        bool ok = false;
        TParcelasCollectionItem& i = FNFSe.CondicaoPagamento.Parcelas.New();
        // The success flag is not consulted: the instalment is kept with whatever condition the
        // conversion returns.
        i.Condicao = FpAOwner.StrToCondicaoPag(ok, Texto(p, "Condicao"));
        i.Parcela = Texto(p, "Parcela");
        i.Valor = Dec(p, "Valor");
        i.DataVencimento = Data(p, "DataVencimento");
    }
}

// Up to the first section without its instalment (or with "FIM"); a due date left out stays unknown (never today's).
void TNFSeR_Publica::LerINIExtra15(const platform::IniFile& Ini)
{
    for (int i = 1;; ++i) {
        // The index is padded to two digits: 1 gives "Parcelas01" and 12 gives "Parcelas12".
        const QString s = QStringLiteral("Parcelas%1").arg(i, 2, 10, QLatin1Char('0'));
        const QString parcela = Ini.readString(s, u"Parcela", QStringLiteral("FIM"));
        // The numbering must have no gap. With sections 01 and 03 but no 02, reading stops at 02
        // and 03 is not seen.
        if (parcela == u"FIM")
            break;
        bool ok = false;
        TParcelasCollectionItem& p = FNFSe.CondicaoPagamento.Parcelas.New();
        p.Parcela = parcela;
        p.DataVencimento = ini::LerDataDireta(Ini, s, u"DataVencimento");
        p.Valor = ini::DecimalTolerante(Ini.readString(s, u"Valor"));
        p.Condicao = FpAOwner.StrToCondicaoPag(ok, Ini.readString(s, u"Condicao"));
    }
}

bool TNFSeR_Publica::LerXmlRps(const XmlNode& raiz)
{
    // The result is that of the inherited reading; the instalments, read afterwards from InfRps,
    // do not alter it.
    const bool r = TNFSeR_ABRASFv1::LerXmlRps(raiz);
    LerCondicaoPagamento(Filho(raiz, "InfRps"));
    return r;
}

void TNFSeR_Publica::LerInfNfse(const XmlNode& no)
{
    TNFSeR_ABRASFv1::LerInfNfse(no);
    // Same step as for the RPS, but an issued note keeps its instalments under InfNfse.
    LerCondicaoPagamento(Filho(no, "InfNfse"));
}

void TNFSeR_Publica::LerConstrucaoCivil(const XmlNode& no)
{
    const XmlNode g = Filho(no, "ConstrucaoCivil");
    if (!g)
        return;
    TDadosConstrucaoCivil& c = FNFSe.ConstrucaoCivil;
    // Fields missing from the group overwrite the note's with what the readers return for an
    // absent element, so this expects a fresh note.
    c.Tipo = Int(g, "TipoIdentificacaoObra");
    c.CodigoObra = Texto(g, "CodigoObra");
    c.Art = Texto(g, "Art");
    // The writer makes this group for type 1; when it is absent the note's site address is left
    // untouched.
    if (const XmlNode e = Filho(g, "EnderecoCompleto")) {
        c.Endereco.CEP = Texto(e, "Cep");
        c.Endereco.Endereco = Texto(e, "Logradouro");
        c.Endereco.Numero = Texto(e, "Numero");
        c.Endereco.Bairro = Texto(e, "Bairro");
        c.Endereco.CodigoMunicipio = Texto(e, "CodigoMunicipio");
        c.Endereco.Complemento = Texto(e, "Complemento");
        c.Endereco.UF = Texto(e, "Uf");
        c.Endereco.CodigoPais = Int(e, "CodigoPais");
    }
    // The counterpart of the writer, which puts inscImobFisc into the Cib element.
    c.inscImobFisc = Texto(g, "Cib");
}

} // namespace kiv::fiscal::nfse
