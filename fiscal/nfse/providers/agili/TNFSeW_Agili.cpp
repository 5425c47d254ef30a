/*
 * Writes a note as the Agili "Rps" XML. GerarXml loads the configuration, creates the document and
 * root, and hangs the declaration under it; GerarInfDeclaracaoPrestacaoServico then calls the
 * group builders and writes the loose fields between them. Elements come out in the order they are
 * appended, so that sequence is the layout itself. The builders read the shared note FNFSe and
 * return a detached node, which the caller appends. Configuracao must run before the declaration
 * is built, because it chooses the activity tag and whether two item tags are written.
 */
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/agili/TNFSeAgili.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::Digitos;
using rps::qv;

namespace {

// The item code of the service list from CodServ: its number, "." before the last two digits.
QString itemLei116(const QString& codServ)
{
    // Going through a number drops leading zeros: "07.02" becomes 702 and then "7.02", while
    // "14.01" stays "14.01". One or two digits get no point, and an empty code gives "0".
    QString n = QString::number(Digitos(codServ).toLongLong());
    if (n.size() > 2)
        n.insert(n.size() - 2, QLatin1Char('.'));
    return n;
}

} // namespace

QString TNFSeW_Agili::FormatarCnae(const QString& cnae)
{
    // The length is tested on the digits, so punctuated input works too: "6201-5/01" and "6201501"
    // both give "62.0.1-5.01". When there are not seven digits the caller's text is returned,
    // punctuation included.
    const QString d = Digitos(cnae);
    if (d.size() != 7)
        return cnae;
    return d.mid(0, 2) + QLatin1Char('.') + d.mid(2, 1) + QLatin1Char('.') + d.mid(3, 1) + QLatin1Char('-') + d.mid(4, 1)
           + QLatin1Char('.') + d.mid(5, 2);
}

void TNFSeW_Agili::Configuracao()
{
    TNFSeWClass::Configuracao();
    const TZUDaNFSeXConfigParams& p = FpAOwner.ConfigGeral().Params;
    // Names the single activity tag written for layout 1.00. If the parameter is blank, the CNAE
    // tag is used.
    FpAtividadeEconomica = p.ValorParametro(QStringLiteral("NomeTagAtividadeEconomica")).trimmed();
    if (FpAtividadeEconomica.isEmpty())
        FpAtividadeEconomica = QStringLiteral("CodigoCnaeAtividadeEconomica");
    // An occurrence of -1 keeps the tag out of each item, and 1 asks for it. Both settings come
    // from the same "NaoGerarTag" parameter.
    FpNrOcorrCodigoCnae = p.ParamTemValor(QStringLiteral("NaoGerarTag"), QStringLiteral("CodigoCnae")) ? -1 : 1;
    FpNrOcorrItemLei116 = p.ParamTemValor(QStringLiteral("NaoGerarTag"), QStringLiteral("ItemLei116")) ? -1 : 1;
}

bool TNFSeW_Agili::GerarXml()
{
    // Read again on each call, so the tags follow the current configuration; the alerts are
    // cleared so that they concern this document alone.
    Configuracao();
    ListaDeAlertas().clear();
    FDocument = std::make_unique<XmlDocument>();
    // With a namespace configured the root is created in it with the default prefix; otherwise it
    // is a plain element.
    const QString ns = FpAOwner.ConfigMsgDados().XmlRps.xmlns;
    XmlNode raiz = ns.isEmpty() ? CreateElement(QStringLiteral("Rps"))
                                : FDocument->createElement(QStringLiteral("Rps"), ns, PrefixoPadrao());
    FDocument->setRoot(raiz);
    FNFSe.InfID.ID = Digitos(FNFSe.IdentificacaoRps.Numero) + FNFSe.IdentificacaoRps.Serie;
    raiz.appendChild(GerarInfDeclaracaoPrestacaoServico());
    return true;
}

// Builds the whole body. Optional groups are tested here before their builder is called, so
// GerarIntermediario and GerarConstrucaoCivil do not check for missing data themselves.
XmlNode TNFSeW_Agili::GerarInfDeclaracaoPrestacaoServico()
{
    const TDadosServico& s = FNFSe.Servico;
    const TValores& v = s.Valores;
    const IZUDaNFSeXProvider& p = FpAOwner;
    XmlNode r = Grupo(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    r.appendChild(GerarIdentificacaoPrestador());
    Campo(r, T::tcStr, QStringLiteral("NfseSubstituida"), 1, 15, 0, Digitos(FNFSe.NfseSubstituida));
    r.appendChild(GerarRps());
    r.appendChild(GerarDadosTomador());
    // Either the name or the document is enough to write the intermediary, so one of the two may
    // be empty inside the group.
    if (!FNFSe.Intermediario.RazaoSocial.isEmpty() || !FNFSe.Intermediario.Identificacao.CpfCnpj.isEmpty())
        r.appendChild(GerarIntermediario());
    if (!FNFSe.ConstrucaoCivil.CodigoObra.isEmpty())
        r.appendChild(GerarConstrucaoCivil());
    // A regime that converts to no code drops the whole group, which avoids an empty "Codigo".
    const QString regime = p.RegimeEspecialTributacaoToStr(FNFSe.RegimeEspecialTributacao);
    if (!regime.isEmpty())
        r.appendChild(GerarCodigo(QStringLiteral("RegimeEspecialTributacao"), regime));
    Campo(r, T::tcStr, QStringLiteral("OptanteSimplesNacional"), 1, 1, 1, p.SimNaoToStr(FNFSe.OptanteSimplesNacional));
    Campo(r, T::tcStr, QStringLiteral("OptanteMEISimei"), 1, 1, 1, p.SimNaoToStr(FNFSe.OptanteMEISimei));
    Campo(r, T::tcStr, QStringLiteral("ISSQNRetido"), 1, 1, 1,
          p.SimNaoToStr(v.IssRetido == TnfseSituacaoTributaria::stRetencao ? TnfseSimNao::snSim : TnfseSimNao::snNao));
    // This test is wider than the one above: ISSQNRetido says yes for stRetencao alone, while the
    // responsible party is written for every situation except stNormal.
    if (v.IssRetido != TnfseSituacaoTributaria::stNormal)
        r.appendChild(GerarCodigo(QStringLiteral("ResponsavelISSQN"), p.ResponsavelRetencaoToStr(s.ResponsavelRetencao)));
    // Version 1.00 carries one activity tag, chosen by configuration, with
    // ItemLei116AtividadeEconomica for names other than the two tested. Version 1.01 has fixed
    // tags for the municipal code and the CNAE. Other versions get none of these.
    if (VersaoNFSe == TVersaoNFSe::ve100) {
        if (FpAtividadeEconomica == u"CodigoAtividadeEconomica")
            Campo(r, T::tcStr, FpAtividadeEconomica, 1, 140, 0, s.CodigoTributacaoMunicipio);
        else if (FpAtividadeEconomica == u"CodigoCnaeAtividadeEconomica")
            Campo(r, T::tcStr, FpAtividadeEconomica, 1, 140, 0, FormatarCnae(s.CodigoCnae));
        else
            Campo(r, T::tcStr, QStringLiteral("ItemLei116AtividadeEconomica"), 1, 140, 0,
                  FormatarItemServico(s.ItemListaServico, FormatoItemListaServico));
    } else if (VersaoNFSe == TVersaoNFSe::ve101) {
        Campo(r, T::tcStr, QStringLiteral("CodigoAtividadeEconomica"), 1, 140, 1, s.CodigoTributacaoMunicipio);
        Campo(r, T::tcStr, QStringLiteral("CodigoCnae"), 7, 15, 0, FormatarCnae(s.CodigoCnae));
    }
    Campo(r, T::tcStr, QStringLiteral("CodigoNBS"), 4, 12, 0, s.CodigoNBS);
    r.appendChild(GerarCodigo(QStringLiteral("ExigibilidadeISSQN"), p.ExigibilidadeISSToStr(s.ExigibilidadeISS)));
    Campo(r, T::tcStr, QStringLiteral("BeneficioProcesso"), 1, 30, 0, s.NumeroProcesso);
    // The place of incidence is written when the issuer is explicitly not MEI and the service is
    // not exempt.
    if (FNFSe.OptanteMEISimei == TnfseSimNao::snNao && s.ExigibilidadeISS != TnfseExigibilidadeISS::exiIsencao)
        r.appendChild(GerarMunicipioIncidencia());

    const bool regimeNormal =
        FNFSe.OptanteSimplesNacional == TnfseSimNao::snNao && FNFSe.OptanteMEISimei == TnfseSimNao::snNao;
    // The IBS/CBS base exists only when the issuer is in neither Simples nor MEI; otherwise it is
    // zero and both taxes come out as zero. Services of 1000 with ISS 50, PIS 6.50, COFINS 30 and
    // no discount give 913.50.
    const Decimal base = regimeNormal ? v.ValorServicos - v.ValorIss - v.DescontoIncondicionado - v.ValorPis - v.ValorCofins
                                      : Decimal();
    // GerarXml is reached only with an item (the provider refuses an RPS without one before writing).
    const TItemServicoCollectionItem primeiro = s.ItemServico.Count() > 0 ? s.ItemServico[0] : TItemServicoCollectionItem{};
    // The rates of the first item are applied to the base of the whole note: 913.50 at a CBS rate
    // of 0.9 gives 8.2215 before formatting. The rows are written in this order, so the table also
    // fixes the order of the tags.
    const std::pair<const char*, Decimal> valores[] = {
        {"ValorServicos", v.ValorServicos},   {"ValorDescontos", v.DescontoIncondicionado},
        {"ValorPis", v.ValorPis},             {"ValorCofins", v.ValorCofins},
        {"ValorInss", v.ValorInss},           {"ValorIrrf", v.ValorIr},
        {"ValorCsll", v.ValorCsll},           {"ValorOutrasRetencoes", v.OutrasRetencoes},
        {"ValorIBS", primeiro.AliqIBS * base / Decimal(100)}, {"AliquotaIBS", primeiro.AliqIBS},
        {"ValorCBS", base * primeiro.AliqCBS / Decimal(100)}, {"AliquotaCBS", primeiro.AliqCBS},
        {"ValorBaseIBSeCBS", base}};
    for (const auto& [tag, valor] : valores)
        Campo(r, T::tcDe2, QString::fromLatin1(tag), 1, 15, 1, qv(valor));
    Campo(r, T::tcDe2, QStringLiteral("ValorBaseCalculoISSQN"), 1, 15, 0, qv(v.BaseCalculo));
    Campo(r, T::tcDe2, QStringLiteral("AliquotaISSQN"), 1, 5, 0, qv(v.Aliquota));
    Campo(r, T::tcDe2, QStringLiteral("ValorISSQNCalculado"), 1, 15, 0, qv(v.ValorIss));
    // The ISS to be paid repeats the calculated ISS and is left out for an issuer in Simples or
    // MEI.
    if (regimeNormal)
        Campo(r, T::tcDe2, QStringLiteral("ValorISSQNRecolher"), 1, 15, 0, qv(v.ValorIss));
    Campo(r, T::tcDe2, QStringLiteral("ValorDeducaoConstCivil"), 1, 15, 1, qv(Decimal()));
    Campo(r, T::tcDe2, QStringLiteral("ValorLiquido"), 1, 15, 1, qv(v.ValorLiquidoNfse));
    Campo(r, T::tcStr, QStringLiteral("Observacao"), 1, 4000, 0, FNFSe.OutrasInformacoes);
    r.appendChild(GerarListaServico());
    Campo(r, T::tcStr, QStringLiteral("Versao"), 4, 4, 1, QStringLiteral("1.00"));
    return r;
}

// The digital key comes from ChaveAcesso, not from the note, and stands before the issuer's
// document.
XmlNode TNFSeW_Agili::GerarIdentificacaoPrestador()
{
    XmlNode r = Grupo(QStringLiteral("IdentificacaoPrestador"));
    Campo(r, T::tcStr, QStringLiteral("ChaveDigital"), 32, 32, 1, ChaveAcesso);
    r.appendChild(GerarCPFCNPJ(FNFSe.Prestador.IdentificacaoPrestador.CpfCnpj));
    Campo(r, T::tcStr, QStringLiteral("InscricaoMunicipal"), 1, 15, 0, FNFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
    return r;
}

XmlNode TNFSeW_Agili::GerarRps()
{
    XmlNode r = Grupo(QStringLiteral("Rps"));
    XmlNode i = Grupo(QStringLiteral("IdentificacaoRps"));
    Campo(i, T::tcStr, QStringLiteral("Numero"), 1, 15, 1, Digitos(FNFSe.IdentificacaoRps.Numero), QStringLiteral("Numero do RPS"));
    Campo(i, T::tcStr, QStringLiteral("Serie"), 1, 5, 1, FNFSe.IdentificacaoRps.Serie, QStringLiteral("Serie do RPS"));
    Campo(i, T::tcStr, QStringLiteral("Tipo"), 1, 1, 1, FpAOwner.TipoRPSToStr(FNFSe.IdentificacaoRps.Tipo), QStringLiteral("Tipo do RPS"));
    r.appendChild(i);
    // The date comes from the note's DataEmissao, whereas the reader stores this same tag in
    // DataEmissaoRps.
    Campo(r, T::tcDat, QStringLiteral("DataEmissao"), 10, 10, 1, FNFSe.DataEmissao, QStringLiteral("Data e Hora de Emissão"));
    return r;
}

XmlNode TNFSeW_Agili::GerarDadosTomador()
{
    const TDadosTomador& t = FNFSe.Tomador;
    XmlNode r = Grupo(QStringLiteral("DadosTomador"));
    // With no document, name, street, phone or email the group is returned empty, and the caller
    // still appends it, so DadosTomador is present in the XML even for an unidentified customer.
    if (t.IdentificacaoTomador.CpfCnpj.isEmpty() && t.RazaoSocial.isEmpty() && t.Endereco.Endereco.isEmpty()
        && t.Contato.Telefone.isEmpty() && t.Contato.Email.isEmpty())
        return r;
    // The state "EX" marks a customer abroad. Such a customer gets no identification group, so the
    // document and municipal registration are not written, and LocalEndereco is "2" instead of
    // "1".
    const bool exterior = t.Endereco.UF == u"EX";
    if (!exterior) {
        XmlNode i = Grupo(QStringLiteral("IdentificacaoTomador"));
        i.appendChild(GerarCPFCNPJ(t.IdentificacaoTomador.CpfCnpj));
        Campo(i, T::tcStr, QStringLiteral("InscricaoMunicipal"), 1, 15, 0, t.IdentificacaoTomador.InscricaoMunicipal);
        r.appendChild(i);
    }
    Campo(r, T::tcStr, QStringLiteral("RazaoSocial"), 1, 115, 0, t.RazaoSocial);
    Campo(r, T::tcStr, QStringLiteral("LocalEndereco"), 1, 1, 1, exterior ? QStringLiteral("2") : QStringLiteral("1"));
    if (exterior) {
        // The address abroad is reduced to the street text and the country; number, district and
        // postal code are not written.
        XmlNode e = Grupo(QStringLiteral("EnderecoExterior"));
        Campo(e, T::tcStr, QStringLiteral("Descricao"), 1, 125, 0, t.Endereco.Endereco);
        e.appendChild(GerarPais());
        r.appendChild(e);
    } else {
        r.appendChild(GerarEnderecoTomador());
    }
    // The contact group needs a phone or an email, so it does not appear empty.
    if (!t.Contato.Telefone.isEmpty() || !t.Contato.Email.isEmpty()) {
        XmlNode c = Grupo(QStringLiteral("Contato"));
        Campo(c, T::tcStr, QStringLiteral("Telefone"), 1, 14, 0, Digitos(t.Contato.Telefone));
        Campo(c, T::tcStr, QStringLiteral("Email"), 1, 300, 0, t.Contato.Email);
        r.appendChild(c);
    }
    Campo(r, T::tcStr, QStringLiteral("InscricaoEstadual"), 1, 20, 0, t.IdentificacaoTomador.InscricaoEstadual);
    return r;
}

// Used for a customer in Brazil only. The municipality and the country are nested groups, and the
// codes and the CEP are reduced to digits.
XmlNode TNFSeW_Agili::GerarEnderecoTomador()
{
    const TEndereco& e = FNFSe.Tomador.Endereco;
    XmlNode r = Grupo(QStringLiteral("Endereco"));
    Campo(r, T::tcStr, QStringLiteral("TipoLogradouro"), 1, 120, 1, e.TipoLogradouro);
    Campo(r, T::tcStr, QStringLiteral("Logradouro"), 1, 120, 1, e.Endereco);
    Campo(r, T::tcStr, QStringLiteral("Numero"), 1, 10, 1, e.Numero);
    Campo(r, T::tcStr, QStringLiteral("Complemento"), 1, 300, 0, e.Complemento);
    Campo(r, T::tcStr, QStringLiteral("Bairro"), 1, 120, 0, e.Bairro);
    XmlNode m = Grupo(QStringLiteral("Municipio"));
    Campo(m, T::tcStr, QStringLiteral("CodigoMunicipioIBGE"), 7, 7, 0, Digitos(e.CodigoMunicipio));
    Campo(m, T::tcStr, QStringLiteral("Descricao"), 1, 300, 0, e.xMunicipio);
    Campo(m, T::tcStr, QStringLiteral("Uf"), 2, 2, 0, e.UF);
    r.appendChild(m);
    r.appendChild(GerarPais());
    Campo(r, T::tcStr, QStringLiteral("Cep"), 8, 8, 0, Digitos(e.CEP));
    return r;
}

// Shared by the Brazilian and the foreign address; in both cases the country is that of the
// customer.
XmlNode TNFSeW_Agili::GerarPais()
{
    XmlNode r = Grupo(QStringLiteral("Pais"));
    Campo(r, T::tcInt, QStringLiteral("CodigoPaisBacen"), 4, 4, 1, FNFSe.Tomador.Endereco.CodigoPais);
    Campo(r, T::tcStr, QStringLiteral("Descricao"), 1, 300, 0, FNFSe.Tomador.Endereco.xPais);
    return r;
}

XmlNode TNFSeW_Agili::GerarIntermediario()
{
    const TDadosIntermediario& i = FNFSe.Intermediario;
    XmlNode r = Grupo(QStringLiteral("Intermediario"));
    XmlNode id = Grupo(QStringLiteral("IdentificacaoIntermediario"));
    id.appendChild(GerarCPFCNPJ(i.Identificacao.CpfCnpj));
    Campo(id, T::tcStr, QStringLiteral("InscricaoMunicipal"), 1, 15, 0, i.Identificacao.InscricaoMunicipal);
    r.appendChild(id);
    Campo(r, T::tcStr, QStringLiteral("RazaoSocial"), 1, 115, 0, i.RazaoSocial);
    return r;
}

// Called only with a CodigoObra filled in, while Art may still be empty at this point.
XmlNode TNFSeW_Agili::GerarConstrucaoCivil()
{
    XmlNode r = Grupo(QStringLiteral("ConstrucaoCivil"));
    Campo(r, T::tcStr, QStringLiteral("CodigoObra"), 1, 15, 1, FNFSe.ConstrucaoCivil.CodigoObra);
    Campo(r, T::tcStr, QStringLiteral("Art"), 1, 15, 1, FNFSe.ConstrucaoCivil.Art);
    return r;
}

// Wraps a code in a group of its own, the shape that the regime, the ISS responsible party and the
// ISS liability share. The caller has already converted the value to the provider's code.
XmlNode TNFSeW_Agili::GerarCodigo(const QString& grupo, const QString& codigo)
{
    XmlNode r = Grupo(grupo);
    Campo(r, T::tcStr, QStringLiteral("Codigo"), 1, 1, 1, codigo);
    return r;
}

XmlNode TNFSeW_Agili::GerarMunicipioIncidencia()
{
    XmlNode r = Grupo(QStringLiteral("MunicipioIncidencia"));
    Campo(r, T::tcStr, QStringLiteral("CodigoMunicipioIBGE"), 7, 7, 1, QString::number(FNFSe.Servico.MunicipioIncidencia));
    return r;
}

XmlNode TNFSeW_Agili::GerarListaServico()
{
    XmlNode r = Grupo(QStringLiteral("ListaServico"));
    const QString quebra = Opcoes().QuebraLinha;
    for (const TItemServicoCollectionItem& i : FNFSe.Servico.ItemServico) {
        XmlNode d = Grupo(QStringLiteral("DadosServico"));
        // A copy is changed, so the note keeps its own line breaks and can be written again.
        QString descricao = i.Descricao;
        // The break text from the options is swapped for the provider's marker, which the reader
        // turns back into a carriage return and line feed. An empty search text is skipped, since
        // replacing it would insert the marker around every character.
        if (!quebra.isEmpty())
            descricao.replace(quebra, FpAOwner.ConfigGeral().QuebradeLinha);
        Campo(d, T::tcStr, QStringLiteral("Discriminacao"), 1, 2000, 1, descricao);
        Campo(d, T::tcStr, QStringLiteral("CodigoCnae"), 1, 7, FpNrOcorrCodigoCnae, FormatarCnae(i.CodigoCnae));
        Campo(d, T::tcStr, QStringLiteral("ItemLei116"), 1, 140, FpNrOcorrItemLei116, itemLei116(i.CodServ));
        Campo(d, T::tcDe4, QStringLiteral("Quantidade"), 1, 17, 1, qv(i.Quantidade));
        // Despite its tag this is the unit price; the reader multiplies it by the quantity to get
        // the item's total.
        Campo(d, T::tcDe2, QStringLiteral("ValorServico"), 1, 15, 1, qv(i.ValorUnitario));
        Campo(d, T::tcDe2, QStringLiteral("ValorDesconto"), 1, 15, 1, qv(i.DescontoIncondicionado));
        const TDadosProfissionalParceiro& pp = i.DadosProfissionalParceiro;
        // The partner group depends on the document alone: with a blank one, the name and
        // percentage are not written even if they are filled in.
        if (!pp.IdentificacaoParceiro.CpfCnpj.trimmed().isEmpty()) {
            XmlNode g = Grupo(QStringLiteral("DadosProfissionalParceiro"));
            XmlNode id = Grupo(QStringLiteral("IdentificacaoProfissionalParceiro"));
            id.appendChild(GerarCPFCNPJ(pp.IdentificacaoParceiro.CpfCnpj));
            Campo(id, T::tcStr, QStringLiteral("InscricaoMunicipal"), 1, 100, 1, pp.IdentificacaoParceiro.InscricaoMunicipal);
            g.appendChild(id);
            Campo(g, T::tcStr, QStringLiteral("RazaoSocial"), 1, 120, 1, pp.RazaoSocial);
            Campo(g, T::tcDe2, QStringLiteral("PercentualProfissionalParceiro"), 1, 5, 1, qv(pp.PercentualProfissionalParceiro));
            d.appendChild(g);
        }
        r.appendChild(d);
    }
    // Too many items raise an alert but do not stop the writing: with 11 items the list still
    // holds 11, and the caller must look at the alerts.
    if (FNFSe.Servico.ItemServico.Count() > 10)
        AdicionarAlerta(QStringLiteral("#1"), QStringLiteral("DadosServico"),
                        QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 10"), {});
    return r;
}

} // namespace kiv::fiscal::nfse
