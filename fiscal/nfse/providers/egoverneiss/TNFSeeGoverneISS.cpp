/*
 * Converts between the note object and the eGoverneISS RPS document, in both directions. Writing
 * builds the root, then its fields, then the customer group, with the element prefix held as
 * shared state of the writer: it is switched before each section and cleared at the end. Reading
 * tells an RPS from a returned note by the root's name; the RPS is read field by field, while for
 * the note only the link is taken. Flags travel as the words true and false, and some of them are
 * derived from other data, such as the country.
 */
#include "fiscal/nfse/providers/egoverneiss/TNFSeeGoverneISS.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::Digitos;
using rps::qv;

namespace {

// The service's booleans are these lowercase words, which is why the flag fields below allow 4 to
// 5 characters.
QString flag(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
// An empty country counts as domestic. The comparison is exact after trimming, so the name is
// expected in capitals: BRASIL with spaces around it gives false, PORTUGAL gives true.
bool estrangeiro(const QString& pais)
{
    const QString p = pais.trimmed();
    return !p.isEmpty() && p != u"BRASIL";
}

} // namespace

// Builds the whole RPS in FDocument. The numbers passed to Campo are minimum size, maximum size
// and minimum occurrence, so a last number of 0 marks an optional field.
bool TNFSeW_eGoverneISS::GerarXml()
{
    Configuracao();
    ListaDeAlertas().clear();
    FDocument = std::make_unique<XmlDocument>();
    TNFSe& n = FNFSe;
    // New elements take the current default prefix: the root is made under eis and its fields,
    // after the switch below, under eis1. Moving a Campo call across a switch changes its
    // namespace.
    setPrefixoPadrao(QStringLiteral("eis"));
    XmlNode raiz = CreateElement(QStringLiteral("NotaFiscal"));
    // The three prefixes are declared on the root because the provider later parses this text on
    // its own and looks them up there.
    raiz.setAttribute(QStringLiteral("xmlns:eis"), QString::fromLatin1(egoverneiss::kEis));
    raiz.setAttribute(QStringLiteral("xmlns:eis1"), QString::fromLatin1(egoverneiss::kEis1));
    raiz.setAttribute(QStringLiteral("xmlns:eis2"), QString::fromLatin1(egoverneiss::kEis2));
    FDocument->setRoot(raiz);
    // Number digits followed by the series: number 123 with series A gives 123A.
    n.InfID.ID = Digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
    setPrefixoPadrao(QStringLiteral("eis1"));
    const TValores& v = n.Servico.Valores;
    // The choice is for the address as a whole, decided by the street alone. With a blank street
    // in the service address, all the place-of-service fields come from the customer's address,
    // even if the service address had a city.
    const TEndereco& local = n.Servico.Endereco.Endereco.trimmed().isEmpty() ? n.Tomador.Endereco : n.Servico.Endereco;
    Campo(raiz, T::tcDe4, QStringLiteral("Aliquota"), 1, 15, 1, qv(v.Aliquota));
    Campo(raiz, T::tcStr, QStringLiteral("Atividade"), 1, 9, 1, n.Servico.ItemListaServico);
    Campo(raiz, T::tcStr, QStringLiteral("ChaveAutenticacao"), 1, 36, 1, ChaveAcesso);
    Campo(raiz, T::tcStr, QStringLiteral("CodObra"), 1, 15, 0, n.ConstrucaoCivil.CodigoObra);
    // The receipt date makes sense only together with a receipt number, so it goes out only when
    // there is one.
    if (!n.IdentificacaoRps.Numero.isEmpty())
        Campo(raiz, T::tcDat, QStringLiteral("DataRecibo"), 1, 10, 0, n.DataEmissaoRps);
    Campo(raiz, T::tcStr, QStringLiteral("EqptoRecibo"), 1, 5, 0, n.EqptoRecibo);
    // The flag is the inverse of Producao: a note not marked as production goes out as a test.
    // LerXmlRps turns it back the same way.
    Campo(raiz, T::tcStr, QStringLiteral("Homologacao"), 4, 5, 1, flag(n.Producao != TnfseSimNao::snSim));
    Campo(raiz, T::tcStr, QStringLiteral("InformacoesAdicionais"), 1, 2300, 0, n.OutrasInformacoes);
    Campo(raiz, T::tcStr, QStringLiteral("NotaSubstituida"), 1, 10, 0, n.NfseSubstituida);
    // The customer is notified whenever an e-mail address is present; there is no separate setting
    // for it.
    Campo(raiz, T::tcStr, QStringLiteral("NotificarTomadorPorEmail"), 4, 5, 1, flag(!n.Tomador.Contato.Email.isEmpty()));
    Campo(raiz, T::tcStr, QStringLiteral("NumeroCDC"), 1, 15, 0, n.ConstrucaoCivil.Art);
    Campo(raiz, T::tcStr, QStringLiteral("NumeroCei"), 1, 15, 0, n.ConstrucaoCivil.nCei);
    Campo(raiz, T::tcStr, QStringLiteral("NumeroRecibo"), 1, 15, 0, n.IdentificacaoRps.Numero);
    Campo(raiz, T::tcStr, QStringLiteral("SimplesNacional"), 4, 5, 1, flag(n.OptanteSimplesNacional == TnfseSimNao::snSim));
    Campo(raiz, T::tcStr, QStringLiteral("SubstituicaoTributaria"), 4, 5, 1,
          flag(v.IssRetido == TnfseSituacaoTributaria::stRetencao));
    Campo(raiz, T::tcStr, QStringLiteral("BairroPrestacaoServico"), 1, 36, 1, local.Bairro);
    Campo(raiz, T::tcStr, QStringLiteral("CEPPrestacaoServico"), 1, 36, 1, local.CEP);
    Campo(raiz, T::tcStr, QStringLiteral("CidadePrestacaoServico"), 1, 36, 1, local.xMunicipio);
    Campo(raiz, T::tcStr, QStringLiteral("CodigoCidadeIBGEPrestacaoServico"), 7, 7, 1, local.CodigoMunicipio);
    Campo(raiz, T::tcStr, QStringLiteral("EnderecoPrestacaoServico"), 1, 36, 1, local.Endereco);
    Campo(raiz, T::tcStr, QStringLiteral("EstadoPrestacaoServico"), 2, 2, 1, local.UF);
    Campo(raiz, T::tcStr, QStringLiteral("NumeroPrestacaoServico"), 1, 36, 1, local.Numero);
    Campo(raiz, T::tcStr, QStringLiteral("PaisPrestacaoServico"), 1, 36, 0, local.xPais);
    // Derived from the country of the address chosen above, so it follows the customer's country
    // when that address was the fallback.
    Campo(raiz, T::tcStr, QStringLiteral("SemIncidenciaISS"), 4, 5, 1, flag(estrangeiro(local.xPais)));
    if (!n.Tomador.IdentificacaoTomador.CpfCnpj.isEmpty())
        raiz.appendChild(GerarTomador());
    // GerarTomador leaves the prefix at eis2; without this reset the remaining fields would land
    // in the customer's namespace.
    setPrefixoPadrao(QStringLiteral("eis1"));
    Campo(raiz, T::tcStr, QStringLiteral("TomadorEstrangeiro"), 4, 5, 1, flag(estrangeiro(n.Tomador.Endereco.xPais)));
    Campo(raiz, T::tcDe2, QStringLiteral("Valor"), 1, 15, 1, qv(v.ValorServicos));
    Campo(raiz, T::tcDe2, QStringLiteral("ValorCSLL"), 1, 15, 0, qv(v.ValorCsll));
    Campo(raiz, T::tcDe2, QStringLiteral("ValorCOFINS"), 1, 15, 0, qv(v.ValorCofins));
    Campo(raiz, T::tcDe2, QStringLiteral("ValorDeducao"), 1, 15, 1, qv(v.ValorDeducoes));
    Campo(raiz, T::tcDe2, QStringLiteral("ValorINSS"), 1, 15, 0, qv(v.ValorInss));
    Campo(raiz, T::tcDe2, QStringLiteral("ValorIR"), 1, 15, 0, qv(v.ValorIr));
    Campo(raiz, T::tcDe2, QStringLiteral("ValorOutrosImpostos"), 1, 15, 0, qv(v.OutrasRetencoes));
    Campo(raiz, T::tcDe2, QStringLiteral("ValorPisPasep"), 1, 15, 0, qv(v.ValorPis));
    Campo(raiz, T::tcDe2, QStringLiteral("ValorRepasse"), 1, 15, 0, qv(v.ValorRepasse));
    Campo(raiz, T::tcStr, QStringLiteral("ClassTrib"), 1, 6, 0, n.IBSCBS.valores.trib.gIBSCBS.cClassTrib);
    Campo(raiz, T::tcStr, QStringLiteral("CodigoNBS"), 1, 6, 0, n.Servico.CodigoNBS);
    // A place-of-incidence code of 0 means none was given, and the tag is then left out.
    const QString local_ = IdLocalIncidenciaToStr(n.IBSCBS.IdLocalIncidencia);
    if (local_ != u"0")
        Campo(raiz, T::tcInt, QStringLiteral("IdLocalIncidencia"), 1, 1, 0, qv(local_.toInt()));
    Campo(raiz, T::tcStr, QStringLiteral("IndOperacao"), 6, 6, 1, n.IBSCBS.cIndOp);
    // Clears the prefix so that it does not carry over to elements created later by this writer.
    setPrefixoPadrao({});
    return true;
}

// Returns the customer group detached; the caller appends it and must set its own prefix again
// afterwards.
XmlNode TNFSeW_eGoverneISS::GerarTomador()
{
    const TDadosTomador& t = FNFSe.Tomador;
    // Created before the switch, so the group itself is still eis1 while its contents are eis2.
    XmlNode r = Grupo(QStringLiteral("Tomador"));
    setPrefixoPadrao(QStringLiteral("eis2"));
    const QString doc = t.IdentificacaoTomador.CpfCnpj;
    // Length decides the tag, which presumes a document held as bare digits: 11 of them give CPF,
    // 14 give CNPJ.
    Campo(r, T::tcStr, doc.size() <= 11 ? QStringLiteral("CPF") : QStringLiteral("CNPJ"), 1, 14, 1, doc);
    const QString fone = Digitos(t.Contato.Telefone);
    // The area code is whatever precedes the last eight digits: 1133334444 splits into 11 and
    // 33334444, and 01133334444 into 011 and 33334444. Any other length sends no area code, only
    // the last eight digits as the phone.
    const QString ddd = fone.size() == 11 ? fone.left(3) : fone.size() == 10 ? fone.left(2) : QString();
    Campo(r, T::tcStr, QStringLiteral("DDD"), 1, 3, 0, ddd);
    Campo(r, T::tcStr, QStringLiteral("Email"), 1, 120, 0, t.Contato.Email);
    // Filled first and appended between Email and InscricaoMunicipal. The members of this group
    // and of its parent run in alphabetical order, the default for .NET data contracts, so a new
    // field should be placed accordingly.
    XmlNode e = Grupo(QStringLiteral("Endereco"));
    const TEndereco& a = t.Endereco;
    Campo(e, T::tcStr, QStringLiteral("Bairro"), 1, 50, 1, a.Bairro);
    Campo(e, T::tcStr, QStringLiteral("CEP"), 1, 8, 1, Digitos(a.CEP));
    Campo(e, T::tcStr, QStringLiteral("Cidade"), 1, 50, 1, a.xMunicipio);
    Campo(e, T::tcStr, QStringLiteral("CodigoCidadeIBGE"), 7, 7, 1, a.CodigoMunicipio);
    Campo(e, T::tcStr, QStringLiteral("Complemento"), 1, 30, 0, a.Complemento);
    Campo(e, T::tcStr, QStringLiteral("Estado"), 2, 2, 1, a.UF);
    Campo(e, T::tcStr, QStringLiteral("Logradouro"), 1, 50, 1, a.Endereco);
    Campo(e, T::tcStr, QStringLiteral("Numero"), 1, 9, 1, a.Numero);
    Campo(e, T::tcStr, QStringLiteral("Pais"), 1, 8, 1, a.xPais);
    Campo(e, T::tcStr, QStringLiteral("TipoLogradouro"), 1, 10, 0, a.TipoLogradouro);
    r.appendChild(e);
    Campo(r, T::tcStr, QStringLiteral("InscricaoMunicipal"), 1, 11, 0, t.IdentificacaoTomador.InscricaoMunicipal);
    Campo(r, T::tcStr, QStringLiteral("Nome"), 1, 120, 0, t.RazaoSocial);
    Campo(r, T::tcStr, QStringLiteral("Telefone"), 1, 8, 0, fone.right(8));
    return r;
}

// The RPS by the root's name; any other document is a returned note, whose link is taken.
bool TNFSeR_eGoverneISS::LerXml()
{
    const XmlNode raiz = CarregarRaiz();
    // The comparison ignores the prefix but needs the exact local name, so a root renamed for
    // sending does not count as an RPS.
    tpXML = raiz.hasLocalName("NotaFiscal") ? TtpXML::txmlRPS : TtpXML::txmlNFSe;
    FNFSe.tpXML = tpXML;
    if (tpXML == TtpXML::txmlNFSe)
        LerCampoLink();
    else
        LerXmlRps(raiz);
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    // Releases the tree; the nodes read above must not be used past this point.
    FDocument.reset();
    return true;
}

// Fills the note from an RPS root, mirroring GerarXml for most fields.
void TNFSeR_eGoverneISS::LerXmlRps(const XmlNode& raiz)
{
    TNFSe& n = FNFSe;
    TValores& v = n.Servico.Valores;
    // Only the exact word true marks a test note; anything else reads as production.
    n.Producao = Texto(raiz, "Homologacao") == u"true" ? TnfseSimNao::snNao : TnfseSimNao::snSim;
    n.OutrasInformacoes = Texto(raiz, "InformacoesAdicionais");
    // The guard matters: replacing an empty string in a QString would insert a line break at every
    // position.
    if (!FpQuebradeLinha.isEmpty())
        n.OutrasInformacoes.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    n.Servico.CodigoTributacaoMunicipio = Texto(raiz, "Atividade");
    v.Aliquota = Dec(raiz, "Aliquota");
    // Pairs each tag with the field it fills, so another amount of this kind needs only one more
    // entry.
    const std::pair<const char*, Decimal*> valores[] = {
        {"Valor", &v.ValorServicos}, {"ValorCSLL", &v.ValorCsll}, {"ValorCOFINS", &v.ValorCofins},
        {"ValorDeducao", &v.ValorDeducoes}, {"ValorINSS", &v.ValorInss}, {"ValorIR", &v.ValorIr},
        {"ValorOutrosImpostos", &v.OutrasRetencoes}, {"ValorPisPasep", &v.ValorPis}};
    for (const auto& [nome, campo] : valores)
        *campo = Dec(raiz, nome);
    // The layout has no total for federal withholdings, so it is summed here, after the loop has
    // filled its parts: 6.50 + 30 + 0 + 15 + 10 gives 61.50. OutrasRetencoes stays out of it.
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    TEndereco& p = n.Prestador.Endereco;
    p.Endereco = Texto(raiz, "EnderecoPrestacaoServico");
    p.CEP = Texto(raiz, "CEPPrestacaoServico");
    p.xMunicipio = Texto(raiz, "CidadePrestacaoServico");
    p.UF = Texto(raiz, "EstadoPrestacaoServico");
    if (const XmlNode t = Filho(raiz, "Tomador")) {
        TDadosTomador& d = n.Tomador;
        d.RazaoSocial = Texto(t, "Nome");
        // CNPJ wins when its element is present; otherwise the CPF is read.
        d.IdentificacaoTomador.CpfCnpj = Filho(t, "CNPJ") ? Texto(t, "CNPJ") : Texto(t, "CPF");
        d.IdentificacaoTomador.InscricaoMunicipal = Texto(t, "InscricaoMunicipal");
        d.Contato.Email = Texto(t, "Email");
        // Joins again the two pieces the writer split, so 11 and 33334444 become 1133334444.
        d.Contato.Telefone = Texto(t, "DDD") + Texto(t, "Telefone");
        if (const XmlNode e = Filho(t, "Endereco")) {
            TEndereco& a = d.Endereco;
            a.Bairro = Texto(e, "Bairro");
            a.CEP = Texto(e, "CEP");
            a.xMunicipio = Texto(e, "Cidade");
            a.Complemento = Texto(e, "Complemento");
            a.UF = Texto(e, "Estado");
            a.Endereco = Texto(e, "Logradouro");
            a.Numero = Texto(e, "Numero");
            a.xPais = Texto(e, "Pais");
            a.TipoLogradouro = Texto(e, "TipoLogradouro");
        }
    }
    // Runs after the address has been read, so that BRASIL replaces the country found there. When
    // the flag is not false, the country read from the address stands.
    if (Texto(raiz, "TomadorEstrangeiro") == u"false")
        n.Tomador.Endereco.xPais = QStringLiteral("BRASIL");
}

} // namespace kiv::fiscal::nfse
