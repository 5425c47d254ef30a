/*
 * Writes one service declaration (RPS) as Agili XML, in the 1.00 or the 2.00 layout, with v100()
 * deciding nearly every difference between them. GerarXml drives the document: it prepares the
 * generator, stores the identifier and the issuer's town, then calls the group writers in layout
 * order. Those writers share the note behind NFSe, the output in Gerador and the town in
 * m_municipio, so they depend on that preparation. The town renames or drops some elements for
 * certain municipalities. Four of the free functions turn enum values into the negative codes of
 * 1.00, where 2.00 takes the shared pnfsConversao conversions.
 */
#include "fiscal/nfse-legacy/pnfsNFSeW_Agili.h"

#include <QVariant>

namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;
using pnfsNFSeW::Digitos;

using pnfsNFSeW::moeda;

} // namespace

namespace pnfsNFSeW_Agili {

// Gives the 1.00 code of the RPS type. A type outside the three cases gives an empty string, which
// GerarRps still hands to a field it declares with one required occurrence.
QString TipoRPSToStr(TnfseTipoRPS v)
{
    switch (v) {
    case TnfseTipoRPS::trRPS: return QStringLiteral("-2");
    case TnfseTipoRPS::trNFConjugada: return QStringLiteral("-4");
    case TnfseTipoRPS::trCupom: return QStringLiteral("-5");
    default: return {};
    }
}

// Anything but snSim counts as no. Both layouts use this one for OptanteSimplesNacional.
QString SimNaoToStr(TnfseSimNao v) { return v == TnfseSimNao::snSim ? QStringLiteral("1") : QStringLiteral("0"); }

// Maps just the regimes that have a 1.00 code. The empty result for the others is a signal to
// GerarXml, which then leaves the whole group out.
QString RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v)
{
    using R = TnfseRegimeEspecialTributacao;
    switch (v) {
    case R::retEstimativa: return QStringLiteral("-2");
    case R::retCooperativa: return QStringLiteral("-4");
    case R::retMicroempresarioIndividual: return QStringLiteral("-5");
    case R::retMicroempresarioEmpresaPP: return QStringLiteral("-6");
    default: return {};
    }
}

// Derives the code from the position of the enumerator instead of a table: position 0 gives "-1"
// and position 3 gives "-4". Reordering TnfseExigibilidadeISS or inserting a value in its middle
// would silently change the codes sent.
QString ExigibilidadeISSToStr(TnfseExigibilidadeISS v)
{
    return QStringLiteral("-%1").arg(static_cast<int>(v) + 1);
}

// The switch has no default; the final return covers a value outside the three enumerators and
// yields an empty code.
QString ResponsavelRetencaoToStr(TnfseResponsavelRetencao v)
{
    switch (v) {
    case TnfseResponsavelRetencao::ptTomador: return QStringLiteral("-1");
    case TnfseResponsavelRetencao::rtIntermediario: return QStringLiteral("-2");
    case TnfseResponsavelRetencao::rtPrestador: return QStringLiteral("-3");
    }
    return {};
}

// Builds the dotted item from whatever digits the code holds, so "14.01" and "1401" end up the
// same.
QString CodigoItem(const QString& codLCServ)
{
    // The trip through a number drops leading zeros: "0702" becomes "702". Text without digits
    // converts to 0 and therefore gives "0", not an empty string.
    QString codigo = QString::number(Digitos(codLCServ).toLongLong());
    // The dot goes before the last two digits, so "702" becomes "7.02". One or two digits have no
    // part to split off and stay as they are.
    if (codigo.size() > 2)
        codigo.insert(codigo.size() - 2, QLatin1Char('.'));
    return codigo;
}

} // namespace pnfsNFSeW_Agili

// Works from the bare digits, so a CNAE that already carries punctuation is laid out again rather
// than masked twice.
QString TNFSeW_Agili::FormatarCnae(const QString& cnae) const
{
    const QString d = Digitos(cnae);
    // The cuts below assume exactly seven digits; a shorter or longer code would be split in the
    // wrong places.
    if (d.size() != 7)
        return d;
    // For 6201501 the 1.00 mask gives "62.0.1-5.01" and the other gives "6201-501". The first is
    // eleven characters long, a length that GerarListaServico relies on for its field limit.
    return v100() ? QStringLiteral("%1.%2.%3-%4.%5").arg(d.left(2), d.mid(2, 1), d.mid(3, 1), d.mid(4, 1), d.mid(5, 2))
                  : QStringLiteral("%1-%2").arg(d.left(4), d.mid(4, 3));
}

// Takes the town from the address in PrestadorServico, not from Prestador, which supplies the CNPJ
// and the municipal registration.
int TNFSeW_Agili::MunicipioPrestador()
{
    const QString& texto = NFSe->PrestadorServico.Endereco.CodigoMunicipio;
    bool ok = false;
    // Surrounding blanks are tolerated, but an empty text fails the conversion just as letters do,
    // and so raises the alert.
    const int codigo = texto.trimmed().toInt(&ok);
    // Read strictly: a code that is no number fails the document, named, instead of choosing a variant.
    if (!ok)
        Gerador.wAlerta(QStringLiteral("#43"), QStringLiteral("CodigoMunicipio"), QStringLiteral("Código do Município"),
                        QStringLiteral("Conteúdo inválido [%1]").arg(texto));
    // 0 matches none of the towns tested later, so the rest of the document is still written with
    // the default element names.
    return ok ? codigo : 0;
}

// Wraps the number in its CpfCnpj group for issuer, customer and intermediary alike. The id is the
// caller's field number, and the inherited CampoCpfCnpj writes the element inside.
void TNFSeW_Agili::GerarCpfCnpj(const char* id, const QString& documento)
{
    Gerador.wGrupo(QStringLiteral("CpfCnpj"));
    CampoCpfCnpj(QLatin1String(id), documento);
    Gerador.wGrupo(QStringLiteral("/CpfCnpj"));
}

// The order of the calls is the order of the elements in the XML, so moving one changes the
// layout. Iniciar has to come first, and the identifier and town must be stored before the group
// writers read them.
bool TNFSeW_Agili::GerarXml()
{
    Iniciar();
    TNFSe& n = *NFSe;
    const bool v1 = v100();
    // Prepares Atributo, which the outer Rps tag appends just below; called later, the tag would
    // go out without this document's attributes.
    MontarAtributo(ServicoEnviar);
    Gerador.Prefixo = Prefixo4;
    Gerador.wGrupo(QStringLiteral("Rps") + Atributo);
    // Stored in the note itself, where GerarRps picks it up for the attribute of the inner Rps.
    // Number "12" with series "A" gives "12A".
    n.InfID.ID = Digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
    // Read once per document and kept in the member, because both the activity element here and
    // the item list depend on it. Calling it again would repeat the alert for a bad code.
    m_municipio = MunicipioPrestador();

    Gerador.wGrupo(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    // 1.00 puts the issuer before the RPS identification, with the replaced note between them;
    // 2.00 starts with the RPS and has no NfseSubstituida here.
    if (v1) {
        GerarIdentificacaoPrestador();
        const QString substituida = Digitos(n.NfseSubstituida);
        if (!substituida.isEmpty())
            Gerador.wCampo(T::tcStr, "", "NfseSubstituida", 1, 15, 1, substituida);
        GerarRps();
    } else {
        GerarRps();
        GerarIdentificacaoPrestador();
    }
    GerarTomador();
    GerarIntermediario();
    // The work's code alone decides the group: an Art without a CodigoObra is not written.
    if (!n.ConstrucaoCivil.CodigoObra.isEmpty()) {
        Gerador.wGrupo(QStringLiteral("ConstrucaoCivil"));
        Gerador.wCampo(T::tcStr, "#51", "CodigoObra", 1, 15, 1, n.ConstrucaoCivil.CodigoObra);
        Gerador.wCampo(T::tcStr, "#52", "Art", 1, 15, 1, n.ConstrucaoCivil.Art);
        Gerador.wGrupo(QStringLiteral("/ConstrucaoCivil"));
    }
    // 1.00 wraps its coded values in a group with a Codigo child, where 2.00 writes a plain
    // element. The group is opened whatever the code holds, so a caller that wants no empty group
    // must test the code first, as the regime does.
    const auto grupoCodigo = [&](const char* grupo, const QString& codigo, int ocorrencia, const char* id = "") {
        Gerador.wGrupo(QLatin1String(grupo));
        // The 1.00 codes are negative numbers, two characters long.
        Gerador.wCampo(T::tcStr, id, "Codigo", 1, 2, ocorrencia, codigo);
        Gerador.wGrupo(QLatin1Char('/') + QLatin1String(grupo));
    };
    if (v1) {
        const QString regime = pnfsNFSeW_Agili::RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao);
        if (!regime.isEmpty())
            grupoCodigo("RegimeEspecialTributacao", regime, 1);
    } else {
        Gerador.wCampo(T::tcStr, "#6", "RegimeEspecialTributacao", 1, 1, 1,
                       pnfsConversao::RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao));
    }
    Gerador.wCampo(T::tcStr, "#7", "OptanteSimplesNacional", 1, 1, 1,
                   pnfsNFSeW_Agili::SimNaoToStr(n.OptanteSimplesNacional));
    if (v1)
        Gerador.wCampo(T::tcStr, "", "OptanteMEISimei", 1, 1, 1, pnfsNFSeW_Agili::SimNaoToStr(n.OptanteMEISimei));
    const TDadosServico& s = n.Servico;
    // Just the element name depends on the version; the value is "1" for stRetencao and "0" for
    // any other state.
    Gerador.wCampo(T::tcStr, "", v1 ? "ISSQNRetido" : "IssRetido", 1, 1, 1,
                   s.Valores.IssRetido == TnfseSituacaoTributaria::stRetencao ? QStringLiteral("1") : QStringLiteral("0"));
    // 1.00 writes the group whether or not tax is withheld, with the code passed as optional. 2.00
    // writes its element just when the ISS state is something other than stNormal.
    if (v1)
        grupoCodigo("ResponsavelISSQN", pnfsNFSeW_Agili::ResponsavelRetencaoToStr(s.ResponsavelRetencao), 0);
    else if (s.Valores.IssRetido != TnfseSituacaoTributaria::stNormal)
        Gerador.wCampo(T::tcStr, "", "ResponsavelRetencao", 1, 1, 0,
                       pnfsConversao::ResponsavelRetencaoToStr(s.ResponsavelRetencao));

    // Some towns expect the same activity value under another element name. The choice holds for
    // both versions and does not alter the value.
    const char* atividade = "CodigoAtividadeEconomica";
    if (m_municipio == 1505031 || m_municipio == 5104526)
        atividade = "CodigoCnaeAtividadeEconomica";
    else if (m_municipio == 5105150 || m_municipio == 5107305)
        atividade = "ItemLei116AtividadeEconomica";
    // The town's own taxation code wins when it is filled; otherwise the CNAE stands in for it,
    // masked under 1.00 and as stored under 2.00.
    Gerador.wCampo(T::tcStr, "", atividade, 1, 140, 1,
                   !s.CodigoTributacaoMunicipio.isEmpty() ? s.CodigoTributacaoMunicipio
                   : v1                                   ? FormatarCnae(s.CodigoCnae)
                                                          : s.CodigoCnae);
    // Tests for 2.00 itself, not for "not 1.00" as the other branches do, so a further version
    // would not get this element by default. Under 1.00 the CNAE goes into each item instead.
    if (VersaoNFSe == TVersaoNFSe::ve200 && m_municipio != 5105150)
        Gerador.wCampo(T::tcStr, "#30", "CodigoCnae", 1, 15, 0, Digitos(s.CodigoCnae));
    if (v1)
        grupoCodigo("ExigibilidadeISSQN", pnfsNFSeW_Agili::ExigibilidadeISSToStr(s.ExigibilidadeISS), 1);
    else
        Gerador.wCampo(T::tcStr, "", "ExigibilidadeIss", 1, 1, 1, pnfsConversao::ExigibilidadeISSToStr(s.ExigibilidadeISS));
    Gerador.wCampo(T::tcStr, "", "BeneficioProcesso", 1, 30, 0, s.NumeroProcesso);
    // 1.00 nests the code in a group of the same name that 2.00 uses for the plain element.
    if (v1) {
        Gerador.wGrupo(QStringLiteral("MunicipioIncidencia"));
        Gerador.wCampo(T::tcInt, "#36", "CodigoMunicipioIBGE", 7, 7, 1, s.MunicipioIncidencia);
        Gerador.wGrupo(QStringLiteral("/MunicipioIncidencia"));
    } else {
        Gerador.wCampo(T::tcStr, "", "MunicipioIncidencia", 7, 7, 0, QString::number(s.MunicipioIncidencia));
    }
    GerarValores();
    GerarListaServico();
    // Closes the declaration in 1.00 alone, so it must stay after the service list.
    if (v1)
        Gerador.wCampo(T::tcStr, "", "Versao", 4, 4, 1, QStringLiteral("1.00"));
    Gerador.wGrupo(QStringLiteral("/InfDeclaracaoPrestacaoServico"));
    Gerador.wGrupo(QStringLiteral("/Rps"));
    return Concluir();
}

// GerarXml calls this before or after GerarRps depending on the version; it keeps no state, so
// either order works.
void TNFSeW_Agili::GerarIdentificacaoPrestador()
{
    const TIdentificacaoPrestador& p = NFSe->Prestador;
    Gerador.wGrupo(QStringLiteral("IdentificacaoPrestador"));
    // The digital key is an access secret: its element stays empty for the sending layer to fill at call time.
    Gerador.wCampo(T::tcStr, "", "ChaveDigital", 0, 32, 1, QString());
    GerarCpfCnpj("#34", p.Cnpj);
    Gerador.wCampo(T::tcStr, "#35", "InscricaoMunicipal", 1, 15, 0, p.InscricaoMunicipal);
    Gerador.wGrupo(QStringLiteral("/IdentificacaoPrestador"));
}

// Writes an Rps element nested in the outer Rps that GerarXml opened. InfID.ID must already be
// set, since the attribute is built from it.
void TNFSeW_Agili::GerarRps()
{
    const TNFSe& n = *NFSe;
    const TIdentificacaoRps& r = n.IdentificacaoRps;
    // With an attribute name "Id" and the identifier "12A" the tag becomes Rps Id="rps12A".
    // Without an attribute name the tag stays bare. The closing tag is the same in both cases.
    Gerador.wGrupo(Identificador.isEmpty()
                       ? QStringLiteral("Rps")
                       : QStringLiteral("Rps %1=\"rps%2\"").arg(Identificador, pnfsNFSeW::ValorAtributo(n.InfID.ID)));
    Gerador.wGrupo(QStringLiteral("IdentificacaoRps"));
    Gerador.wCampo(T::tcStr, "#1", "Numero", 1, 15, 1, Digitos(r.Numero), "Numero do RPS");
    Gerador.wCampo(T::tcStr, "#2", "Serie", 1, 5, 1, r.Serie, "Serie do RPS");
    // The limit follows the code: "-2" takes two characters in 1.00, while 2.00 allows one.
    Gerador.wCampo(T::tcStr, "#3", "Tipo", 1, v100() ? 2 : 1, 1,
                   v100() ? pnfsNFSeW_Agili::TipoRPSToStr(r.Tipo) : pnfsConversao::TipoRPSToStr(r.Tipo), "Tipo do RPS");
    Gerador.wGrupo(QStringLiteral("/IdentificacaoRps"));
    Gerador.wCampo(T::tcDat, "#4", "DataEmissao", 10, 10, 1, pnfsNFSeW::DataHoraDe(n.DataEmissao), "Data de emissão");
    Gerador.wGrupo(QStringLiteral("/Rps"));
}

// Has three outcomes: an empty placeholder, a customer with a domestic address, or a foreign one
// marked by the state "EX".
void TNFSeW_Agili::GerarTomador()
{
    const TDadosTomador& t = NFSe->Tomador;
    const TEndereco& e = t.Endereco;
    // All five fields must be empty for the customer to count as absent. A name or an e-mail alone
    // is enough to write the full group.
    if (t.IdentificacaoTomador.CpfCnpj.isEmpty() && t.RazaoSocial.isEmpty() && e.Endereco.isEmpty() &&
        t.Contato.Telefone.isEmpty() && t.Contato.Email.isEmpty()) {
        // The placeholder is named Tomador, unlike the DadosTomador group of a real customer; the
        // minimum length of 0 lets it be empty.
        Gerador.wCampo(T::tcStr, "#", "Tomador", 0, 1, 1, QString());
        return;
    }
    const bool v1 = v100();
    const bool estrangeiro = e.UF == QLatin1String("EX");
    Gerador.wGrupo(QStringLiteral("DadosTomador"));
    // A foreign customer gets no identification group, so a CpfCnpj or municipal registration held
    // in the note is not written for one.
    if (!estrangeiro) {
        Gerador.wGrupo(QStringLiteral("IdentificacaoTomador"));
        GerarCpfCnpj("#36", t.IdentificacaoTomador.CpfCnpj);
        Gerador.wCampo(T::tcStr, "#37", "InscricaoMunicipal", 1, 15, 0, t.IdentificacaoTomador.InscricaoMunicipal);
        Gerador.wGrupo(QStringLiteral("/IdentificacaoTomador"));
    }
    Gerador.wCampo(T::tcStr, "#38", "RazaoSocial", 1, 115, 0, t.RazaoSocial);
    // "2" announces the EnderecoExterior group and "1" the Endereco group, so this value and the
    // branch below must turn on the same flag.
    Gerador.wCampo(T::tcStr, "", "LocalEndereco", 1, 1, 1, estrangeiro ? QStringLiteral("2") : QStringLiteral("1"));
    if (estrangeiro) {
        Gerador.wGrupo(QStringLiteral("EnderecoExterior"));
        Gerador.wCampo(T::tcStr, "", "Descricao", 1, 125, 0, e.Endereco);
        Gerador.wGrupo(QStringLiteral("Pais"));
        Gerador.wCampo(T::tcStr, "", "CodigoPaisBacen", 4, 4, 1, QString::number(e.CodigoPais));
        Gerador.wCampo(T::tcStr, "", "Descricao", 0, 300, 0, e.xPais);
        Gerador.wGrupo(QStringLiteral("/Pais"));
        Gerador.wGrupo(QStringLiteral("/EnderecoExterior"));
    } else {
        GerarEnderecoTomador();
    }
    if (!t.Contato.Telefone.isEmpty() || !t.Contato.Email.isEmpty()) {
        Gerador.wGrupo(QStringLiteral("Contato"));
        Gerador.wCampo(T::tcStr, "#46", "Telefone", 1, v1 ? 14 : 11, 0, Digitos(t.Contato.Telefone));
        Gerador.wCampo(T::tcStr, "#47", "Email", 1, v1 ? 300 : 120, 0, t.Contato.Email);
        Gerador.wGrupo(QStringLiteral("/Contato"));
        Gerador.wCampo(T::tcStr, "", "InscricaoEstadual", 1, v1 ? 20 : 15, 0, t.IdentificacaoTomador.InscricaoEstadual);
    }
    Gerador.wGrupo(QStringLiteral("/DadosTomador"));
}

// Reached just for domestic customers. The versions differ in text limits, in whether Numero is
// required (2.00 requires it) and in how town and country are nested.
void TNFSeW_Agili::GerarEnderecoTomador()
{
    const TEndereco& e = NFSe->Tomador.Endereco;
    const bool v1 = v100();
    Gerador.wGrupo(QStringLiteral("Endereco"));
    Gerador.wCampo(T::tcStr, "", "TipoLogradouro", 1, v1 ? 120 : 30, 1, e.TipoLogradouro);
    Gerador.wCampo(T::tcStr, "#39", "Logradouro", 1, 120, 1, e.Endereco);
    Gerador.wCampo(T::tcStr, "#40", "Numero", 1, v1 ? 10 : 15, v1 ? 0 : 1, e.Numero);
    Gerador.wCampo(T::tcStr, "#41", "Complemento", 1, v1 ? 300 : 30, 0, e.Complemento);
    Gerador.wCampo(T::tcStr, "#42", "Bairro", 1, v1 ? 120 : 30, 0, e.Bairro);
    // 1.00 groups code, name and state under Municipio and the country under Pais; 2.00 writes
    // flat elements and leaves both names out.
    if (v1) {
        Gerador.wGrupo(QStringLiteral("Municipio"));
        Gerador.wCampo(T::tcStr, "#43", "CodigoMunicipioIBGE", 7, 7, 0, Digitos(e.CodigoMunicipio));
        Gerador.wCampo(T::tcStr, "", "Descricao", 1, 300, 0, e.xMunicipio);
        Gerador.wCampo(T::tcStr, "#44", "Uf", 2, 2, 0, e.UF);
        Gerador.wGrupo(QStringLiteral("/Municipio"));
        Gerador.wGrupo(QStringLiteral("Pais"));
        Gerador.wCampo(T::tcStr, "", "CodigoPaisBacen", 4, 4, 0, QString::number(e.CodigoPais));
        Gerador.wCampo(T::tcStr, "", "Descricao", 0, 300, 0, e.xPais);
        Gerador.wGrupo(QStringLiteral("/Pais"));
    } else {
        Gerador.wCampo(T::tcStr, "#43", "CodigoMunicipio", 7, 7, 0, Digitos(e.CodigoMunicipio));
        Gerador.wCampo(T::tcStr, "#44", "Uf", 2, 2, 0, e.UF);
        Gerador.wCampo(T::tcStr, "", "CodigoPais", 4, 4, 0, QString::number(e.CodigoPais));
    }
    Gerador.wCampo(T::tcStr, "#45", "Cep", 8, 8, 0, Digitos(e.CEP));
    Gerador.wGrupo(QStringLiteral("/Endereco"));
}

// Either a name or a document number brings the group in; a municipal registration alone does not.
void TNFSeW_Agili::GerarIntermediario()
{
    const TIdentificacaoIntermediarioServico& i = NFSe->IntermediarioServico;
    if (i.RazaoSocial.isEmpty() && i.CpfCnpj.isEmpty())
        return;
    Gerador.wGrupo(QStringLiteral("Intermediario"));
    Gerador.wGrupo(QStringLiteral("IdentificacaoIntermediario"));
    GerarCpfCnpj("#49", i.CpfCnpj);
    Gerador.wCampo(T::tcStr, "#50", "InscricaoMunicipal", 1, 15, 0, i.InscricaoMunicipal);
    Gerador.wGrupo(QStringLiteral("/IdentificacaoIntermediario"));
    Gerador.wCampo(T::tcStr, "#48", "RazaoSocial", 1, 115, 0, i.RazaoSocial);
    Gerador.wGrupo(QStringLiteral("/Intermediario"));
}

// Writes the totals in the fixed order of the layout; the versions share the amounts and differ in
// some element names. Amounts pass through moeda() for the generator, while the rate is handed
// over directly.
void TNFSeW_Agili::GerarValores()
{
    const TNFSe& n = *NFSe;
    const TValores& v = n.Servico.Valores;
    const bool v1 = v100();
    const auto valor = [&](const char* id, const char* tag, const Moeda& m, int ocorrencia, int max = 15) {
        Gerador.wCampo(T::tcDe2, id, tag, 1, max, ocorrencia, moeda(m));
    };
    valor("#13", "ValorServicos", v.ValorServicos, 1);
    // Carries the unconditional discount alone; no other discount of the note is added.
    valor("#14", "ValorDescontos", v.DescontoIncondicionado, 1);
    valor("#15", "ValorPis", v.ValorPis, 1);
    valor("#16", "ValorCofins", v.ValorCofins, 1);
    valor("#17", "ValorInss", v.ValorInss, 1);
    valor("#18", v1 ? "ValorIrrf" : "ValorIr", v.ValorIr, 1);
    valor("#19", "ValorCsll", v.ValorCsll, 1);
    valor("#23", "ValorOutrasRetencoes", v.OutrasRetencoes, 1);
    valor("#24", v1 ? "ValorBaseCalculoISSQN" : "ValorBaseCalculoIss", v.BaseCalculo, 0);
    Gerador.wCampo(T::tcDe2, "#25", v1 ? "AliquotaISSQN" : "Aliquota", 1, 5, 0, v.Aliquota);
    valor("#21", v1 ? "ValorISSQNCalculado" : "ValorIss", v.ValorIss, 0);
    // The tax to be paid repeats the calculated ISS, and is written just for issuers outside
    // Simples Nacional.
    if (v1 && n.OptanteSimplesNacional == TnfseSimNao::snNao)
        valor("#21", "ValorISSQNRecolher", v.ValorIss, 0);
    // A default Moeda is passed, so this required element does not depend on the note's
    // deductions.
    valor("", "ValorDeducaoConstCivil", Moeda(), 1);
    valor("", "ValorLiquido", v.ValorLiquidoNfse, 1);
    if (v1)
        Gerador.wCampo(T::tcStr, "", "Observacao", 1, 4000, 0, n.OutrasInformacoes);
}

// Writes one DadosServico per item. With no items the ListaServico group is still opened and
// closed, empty.
void TNFSeW_Agili::GerarListaServico()
{
    const TDadosServico& s = NFSe->Servico;
    const bool v1 = v100();
    Gerador.wGrupo(QStringLiteral("ListaServico"));
    for (int i = 0; i < s.ItemServico.Count(); ++i) {
        const TItemServicoCollectionItem& it = s.ItemServico.Items(i);
        // Works on a copy, so the note keeps its semicolons. Each one becomes the configured line
        // break: "a;b" turns into "a", the break and "b".
        QString discriminacao = it.Discriminacao;
        discriminacao.replace(QLatin1Char(';'), QuebradeLinha);
        Gerador.wGrupo(QStringLiteral("DadosServico"));
        Gerador.wCampo(T::tcStr, "#32", "Discriminacao", 1, 2000, 1, discriminacao);
        // The masked CNAE is eleven characters long: sized so, or every such document would fail on it.
        if (v1 && m_municipio != 1505031 && m_municipio != 5104526 && m_municipio != 5105150)
            Gerador.wCampo(T::tcStr, "#30", "CodigoCnae", 1, 11, 0, FormatarCnae(s.CodigoCnae));
        // The code comes from the item, whereas the CNAE above comes from the service and is
        // therefore the same in all items.
        const QString item = pnfsNFSeW_Agili::CodigoItem(it.CodLCServ);
        // The town lists differ on purpose of layout: under 1.00, 5104526 loses the CNAE but keeps
        // this element, while 1505031 and 5105150 lose both. Under 2.00 just 5105150 goes without
        // it.
        if (v1 && m_municipio != 1505031 && m_municipio != 5105150)
            Gerador.wCampo(T::tcStr, "#29", "ItemLei116", 1, 140, 1, item);
        else if (!v1 && m_municipio != 5105150)
            Gerador.wCampo(T::tcStr, "#29", "ItemLei116", 1, 15, 0, item);
        // Quantities keep four decimals in 1.00 and two in 2.00; prices have two in both.
        Gerador.wCampo(v1 ? T::tcDe4 : T::tcDe2, "#13", "Quantidade", 1, 17, 1, moeda(it.Quantidade));
        Gerador.wCampo(T::tcDe2, "#13", "ValorServico", 1, 15, 1, moeda(it.ValorUnitario));
        Gerador.wCampo(T::tcDe2, "#14", "ValorDesconto", 1, 15, 1, moeda(it.DescontoIncondicionado));
        Gerador.wGrupo(QStringLiteral("/DadosServico"));
    }
    Gerador.wGrupo(QStringLiteral("/ListaServico"));
}

} // namespace kiv::fiscal::nfselegado
