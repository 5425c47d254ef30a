/*
 * Turns one RPS record into the ABRASF version 1 XML text, bending element names, order and
 * required fields by provider. GerarXml is the driver: it prepares the generator, settles the
 * namespace and the Id, opens the root and calls the private group writers in the order their
 * elements must appear. The group writers share the record behind NFSe, the Provedor setting and
 * the text growing in Gerador; they answer nothing, so a problem in one of them surfaces as an
 * alert in the final result. They rely on GerarXml having called Iniciar and opened the InfRps
 * group first.
 */
#include "fiscal/nfse-legacy/pnfsNFSeW_ABRASFv1.h"

#include <QVariant>

namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;
using P = TnfseProvedor;
using pnfsNFSeW::Digitos;

using pnfsNFSeW::moeda;

using pnfsNFSeW::ValorAtributo;

} // namespace

// Changes the record as well as reading it: InfID.ID is overwritten on every call, so an Id the
// caller put there does not survive. NFSe must point to the record before the call.
bool TNFSeW_ABRASFv1::GerarXml()
{
    Iniciar();
    TNFSe& n = *NFSe;

    // The schema part of the namespace, worked out for this document only.
    QString defTipos = DefTipos;
    // For these providers the schema part is the name held in ServicoEnviar. The choice goes into
    // a local copy, so DefTipos is still the caller's for the next document.
    if (eh({P::proProdemge, P::proBHISS, P::proNatal, P::proPronim, P::proNFSeBrasil, P::proTinus}))
        defTipos = ServicoEnviar;
    // proWebISS is not in the list above, so its part goes empty whatever DefTipos holds.
    if (Provedor == P::proWebISS)
        defTipos.clear();
    // Has to come before the root is opened: it fills Atributo, which the root tag appends.
    MontarAtributo(defTipos);

    // The root goes out without a prefix; Prefixo4 comes into force from InfRps on.
    Gerador.Prefixo.clear();
    // Two providers take a bare root, so the namespace declaration just worked out does not appear
    // in their document.
    Gerador.wGrupo(eh({P::proBetha, P::proNFSeBrasil}) ? QStringLiteral("Rps") : QStringLiteral("Rps") + Atributo);

    const QString numero = Digitos(n.IdentificacaoRps.Numero);
    // With number "123" and series "A1" the Id is "rps123" for the three named providers and
    // "123A1" for the others. The file name is taken from the digits of this Id, here "123.xml" or
    // "1231.xml", so ObterNomeArquivo matches the document only after this line has run.
    n.InfID.ID = eh({P::proRecife, P::proSalvador, P::proSmarAPDv1}) ? QStringLiteral("rps") + numero
                                                                      : numero + n.IdentificacaoRps.Serie;

    Gerador.Prefixo = Prefixo4;
    // Without an attribute name the group goes bare, as a nameless attribute would break the XML.
    // proNFSeBrasil identifies the group by the number as typed, so its attribute can differ from
    // InfID.ID. Both values are handed to a single arg call, which fills the two places in one
    // pass: a "%1" inside the value is left alone.
    if (Identificador.isEmpty())
        Gerador.wGrupo(QStringLiteral("InfRps"));
    else
        Gerador.wGrupo(QStringLiteral("InfRps %1=\"%2\"")
                           .arg(Identificador, ValorAtributo(Provedor == P::proNFSeBrasil ? n.IdentificacaoRps.Numero
                                                                                     : n.InfID.ID)));
    GerarIdentificacaoRPS();
    Gerador.wCampo(T::tcDatHor, "#4", "DataEmissao", 19, 19, 1, pnfsNFSeW::DataHoraDe(n.DataEmissao),
                   "Data de emissão");
    Gerador.wCampo(T::tcStr, "#5", "NaturezaOperacao", 1, 1, 1, pnfsConversao::NaturezaOperacaoToStr(n.NaturezaOperacao),
                   "Indicador de Natureza de Operação");
    // proPublica and proDBSeller get no special regime even when the record states one.
    if (n.RegimeEspecialTributacao != TnfseRegimeEspecialTributacao::retNenhum &&
        !eh({P::proPublica, P::proDBSeller}))
        Gerador.wCampo(T::tcStr, "#6", "RegimeEspecialTributacao", 1, 1, 0,
                       pnfsConversao::RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao),
                       "Regime Especial de Tributação do ISSQN");
    // proNFSeBrasil goes straight from the operation's nature to the status, without the two
    // indicators.
    if (Provedor != P::proNFSeBrasil) {
        Gerador.wCampo(T::tcStr, "#7", "OptanteSimplesNacional", 1, 1, 1,
                       pnfsConversao::SimNaoToStr(n.OptanteSimplesNacional), "Indicador do Optante pelo Simples Nacional");
        Gerador.wCampo(T::tcStr, "#8", "IncentivadorCultural", 1, 1, 1,
                       pnfsConversao::SimNaoToStr(n.IncentivadorCultural), "Indicador de Incentivador Cultural");
    }
    Gerador.wCampo(T::tcStr, "#9", "Status", 1, 1, 1, pnfsConversao::StatusRPSToStr(n.Status), "Indicador de Status");
    // proPublica also receives this text, but later and under another tag, inside the Servico
    // group.
    if (eh({P::proBetha, P::proSimplISS, P::proFISSLex}))
        Gerador.wCampo(T::tcStr, "#11", "OutrasInformacoes", 1, 255, 0, n.OutrasInformacoes, "Outras Informações");
    GerarRpsSubstituido();
    GerarServicoValores();
    GerarPrestador();
    GerarTomador();
    GerarIntermediarioServico();
    GerarConstrucaoCivil();
    // Other providers get no payment group, even when the record holds instalments.
    if (eh({P::proBetha, P::proPublica}))
        GerarCondicaoPagamento();
    // InfRps is closed while its prefix is still in force and Rps after the prefix is cleared, so
    // each closing tag matches its opening one.
    Gerador.wGrupo(QStringLiteral("/InfRps"));
    Gerador.Prefixo.clear();
    Gerador.wGrupo(QStringLiteral("/Rps"));
    return Concluir();
}

// Writes the same number and series that InfID.ID was built from: the number reduced to its
// digits, at most 15, and the series as typed, at most 5 characters.
void TNFSeW_ABRASFv1::GerarIdentificacaoRPS()
{
    const TIdentificacaoRps& r = NFSe->IdentificacaoRps;
    Gerador.wGrupo(QStringLiteral("IdentificacaoRps"));
    Gerador.wCampo(T::tcStr, "#1", "Numero", 1, 15, 1, Digitos(r.Numero), "Numero do RPS");
    Gerador.wCampo(T::tcStr, "#2", "Serie", 1, 5, 1, r.Serie, "Serie do RPS");
    Gerador.wCampo(T::tcStr, "#3", "Tipo", 1, 1, 1, pnfsConversao::TipoRPSToStr(r.Tipo), "Tipo do RPS");
    Gerador.wGrupo(QStringLiteral("/IdentificacaoRps"));
}

// Writes the Valores group. The element order is fixed by the order of the calls; what varies by
// provider is whether an amount is required, where the withheld ISS stands and how the rate is
// expressed.
void TNFSeW_ABRASFv1::GerarValoresServico()
{
    const TValores& v = NFSe->Servico.Valores;
    // Occurrence of the deductions, the five withheld taxes and the ISS: 1 makes them required for
    // these providers, 0 leaves them optional.
    const int s = eh({P::proISSNet, P::proGINFES, P::proRecife, P::proThema, P::proPronim, P::proNFSeBrasil,
                      P::proDSFSJC}) ? 1 : 0;
    // These three want ValorIssRetido after the net value; the others have it right after
    // ValorIss. The two places exclude each other, so it is written at most once, and
    // proNFSeBrasil gets it in neither.
    const bool retidoDepois = eh({P::proBetha, P::proGovBR, P::proPronim});
    Gerador.wGrupo(QStringLiteral("Valores"));
    Gerador.wCampo(T::tcDe2, "#13", "ValorServicos", 1, 15, 1, moeda(v.ValorServicos), "Valor do Serviço");
    Gerador.wCampo(T::tcDe2, "#14", "ValorDeducoes", 1, 15, s, moeda(v.ValorDeducoes), "Valor das deduções para ISSQN");
    if (Provedor == P::proRecife)
        Gerador.wCampo(T::tcDe2, "#14", "ValorTotalRecebido", 1, 15, 1, moeda(v.ValorTotalRecebido), "Valor Total Recebido");
    Gerador.wCampo(T::tcDe2, "#15", "ValorPis", 1, 15, s, moeda(v.ValorPis), "Valor do PIS");
    Gerador.wCampo(T::tcDe2, "#16", "ValorCofins", 1, 15, s, moeda(v.ValorCofins), "Valor do COFINS");
    Gerador.wCampo(T::tcDe2, "#17", "ValorInss", 1, 15, s, moeda(v.ValorInss), "Valor do INSS");
    Gerador.wCampo(T::tcDe2, "#18", "ValorIr", 1, 15, s, moeda(v.ValorIr), "Valor do IR");
    Gerador.wCampo(T::tcDe2, "#19", "ValorCsll", 1, 15, s, moeda(v.ValorCsll), "Valor do CSLL");
    // Converted with proNenhum instead of the current provider, so the code written here does not
    // vary by provider.
    Gerador.wCampo(T::tcStr, "#20", "IssRetido", 1, 1, 1, pnfsConversao::SituacaoTributariaToStr(v.IssRetido, P::proNenhum),
                   "Indicador de ISS Retido");
    Gerador.wCampo(T::tcDe2, "#21", "ValorIss", 1, 15, s, moeda(v.ValorIss), "Valor do Imposto sobre Serviço");
    if (!retidoDepois && Provedor != P::proNFSeBrasil)
        Gerador.wCampo(T::tcDe2, "#22", "ValorIssRetido", 1, 15, 0, moeda(v.ValorIssRetido), "Valor Retenção ISS");
    // Does not follow s: proISSNet, for one, must state the taxes above but may leave this one
    // out.
    Gerador.wCampo(T::tcDe2, "#23", "OutrasRetencoes", 1, 15, eh({P::proPronim, P::proNFSeBrasil}) ? 1 : 0,
                   moeda(v.OutrasRetencoes), "Valor de Outras Retenções");
    if (Provedor != P::proNFSeBrasil)
        Gerador.wCampo(T::tcDe2, "#24", "BaseCalculo", 1, 15, eh({P::proNatal, P::proPronim}) ? 1 : 0,
                       moeda(v.BaseCalculo), "Valor da Base de Cálculo do ISSQN");

    // The rate: as stated or as a fraction, required or not, by provider.
    const bool simples = NFSe->OptanteSimplesNacional == TnfseSimNao::snSim;
    // Starting point for providers no branch names, such as proBetha: the rate as stated, four
    // decimals, optional. A branch changes just what differs from this.
    T tipo = T::tcDe4;
    double aliquota = v.Aliquota;
    int ocorrencia = 0;
    if (eh({P::proISSNet, P::proWebISS, P::proGovBR, P::proPronim, P::proMetropolisWeb, P::proDSFSJC})) {
        ocorrencia = 1;
    } else if (Provedor == P::proGINFES) {
        // A fraction instead of a percentage: 5 becomes 0.05. It is required of those under
        // Simples Nacional and optional for the rest.
        aliquota /= 100;
        ocorrencia = simples ? 1 : 0;
    } else if (eh({P::proAbaco, P::proRJ, P::proPublica, P::proBHISS})) {
        // Divided by 100 but still optional. Four decimals keep a rate that has two of its own:
        // 2.79 becomes 0.0279.
        aliquota /= 100;
    } else if (Provedor == P::proRecife) {
        // The reverse of proGINFES: required unless the issuer is under Simples Nacional, and
        // written as stated.
        ocorrencia = simples ? 0 : 1;
    } else if (Provedor == P::proThema) {
        aliquota /= 100;
        ocorrencia = 1;
    } else if (Provedor == P::proNFSeBrasil) {
        // The rate stays a percentage here, so two decimals are enough for it.
        tipo = T::tcDe2;
        ocorrencia = 1;
    }
    Gerador.wCampo(tipo, "#25", "Aliquota", 1, 5, ocorrencia, aliquota, "Alíquota");
    if (Provedor != P::proNFSeBrasil)
        Gerador.wCampo(T::tcDe2, "#26", "ValorLiquidoNfse", 1, 15, 0, moeda(v.ValorLiquidoNfse), "Valor Liquido da NFS-e");
    if (retidoDepois)
        Gerador.wCampo(T::tcDe2, "#22", "ValorIssRetido", 1, 15, 0, moeda(v.ValorIssRetido), "Valor Retenção ISS");
    const int desconto = Provedor == P::proNFSeBrasil ? 1 : 0;
    Gerador.wCampo(T::tcDe2, "#27", "DescontoIncondicionado", 1, 15, desconto, moeda(v.DescontoIncondicionado),
                   "Valor Desconto Incondicionado");
    Gerador.wCampo(T::tcDe2, "#28", "DescontoCondicionado", 1, 15, desconto, moeda(v.DescontoCondicionado),
                   "Valor Desconto Condicionado");
    Gerador.wGrupo(QStringLiteral("/Valores"));
}

// Writes the Servico group: the amounts first, then the codes, the description and the town, and
// for proSimplISS the list of items.
void TNFSeW_ABRASFv1::GerarServicoValores()
{
    const TDadosServico& s = NFSe->Servico;
    Gerador.wGrupo(QStringLiteral("Servico"));
    GerarValoresServico();
    // These providers take the service item without its point: "14.01" goes out as "1401".
    if (eh({P::proISSNet, P::proWebISS, P::proAbaco, P::proBetha, P::proRecife, P::proIssCuritiba})) {
        Gerador.wCampo(T::tcStr, "#29", "ItemListaServico", 1, 5, 1, Digitos(s.ItemListaServico),
                       "Lista Prestação de Serviços");
    } else if (Provedor == P::proSimplISS) {
        // Drops a single leading zero and keeps the point: "01.05" becomes "1.05", while "14.01"
        // stays as it is.
        const QString item = s.ItemListaServico.startsWith(QLatin1Char('0')) ? s.ItemListaServico.mid(1)
                                                                               : s.ItemListaServico;
        Gerador.wCampo(T::tcStr, "#29", "ItemListaServico", 1, 5, 1, item);
    } else if (Provedor != P::proNFSeBrasil) {
        Gerador.wCampo(T::tcStr, "#29", "ItemListaServico", 1, 5, 1, s.ItemListaServico, "Lista Prestação de Serviços");
    }
    const char* cnae = "Classificação Nacional de Atividades Econômicas";
    // The CNAE stands before the municipal code and is optional. For proNFSeBrasil it comes after
    // that code and is required, hence the second call below; proPublica has neither element.
    if (Provedor != P::proPublica && Provedor != P::proNFSeBrasil)
        Gerador.wCampo(T::tcStr, "#30", "CodigoCnae", 1, 7, 0, Digitos(s.CodigoCnae), cnae);
    if (Provedor != P::proPublica)
        Gerador.wCampo(T::tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0, s.CodigoTributacaoMunicipio,
                       "Codigo de tributação pelo ISSQN do municipio");
    if (Provedor == P::proNFSeBrasil)
        Gerador.wCampo(T::tcStr, "#30", "CodigoCnae", 1, 7, 1, Digitos(s.CodigoCnae), cnae);

    QString discriminacao = s.Discriminacao;
    // The test looks at the issuer's own address, not at Provedor or at the town of the service,
    // and compares the code as text.
    if (NFSe->PrestadorServico.Endereco.CodigoMunicipio == QLatin1String("3304557")) {
        // This town takes its line-break text as written: the text is escaped here and the break put in
        // after, so the description can never open an element of its own.
        QStringList partes = discriminacao.split(QLatin1Char(';'));
        // The order matters. Escaping first would make the split cut at the semicolon that ends an
        // entity, and escaping after the join would escape the break itself. With "|" as the
        // break, "A & B;C" becomes "A &amp; B|C".
        for (QString& parte : partes)
            parte = parte.toHtmlEscaped();
        discriminacao = partes.join(QuebradeLinha);
        // The text arrives already escaped, which the last argument tells the generator; escaping
        // it again would show the entities as text.
        Gerador.wCampo(T::tcStr, "#32", "Discriminacao", 1, 2000, 1, discriminacao, "Discriminação do Serviço", false);
    } else {
        // With the default QuebradeLinha, itself a semicolon, this changes nothing. Escaping is
        // left to the generator on this path.
        discriminacao.replace(QLatin1Char(';'), QuebradeLinha);
        Gerador.wCampo(T::tcStr, "#32", "Discriminacao", 1, 2000, 1, discriminacao, "Discriminação do Serviço");
    }
    if (Provedor == P::proPublica)
        Gerador.wCampo(T::tcStr, "", "InformacoesComplementares", 1, 255, 0, NFSe->OutrasInformacoes);
    Gerador.wCampo(T::tcStr, "#33", Provedor == P::proISSNet ? "MunicipioPrestacaoServico" : "CodigoMunicipio", 1, 7,
                   1, Digitos(s.CodigoMunicipio), "Código do Município");
    // Items are written for proSimplISS alone, one ItensServico group after another with no group
    // around them.
    if (Provedor == P::proSimplISS) {
        for (int i = 0; i < s.ItemServico.Count(); ++i) {
            const auto& item = s.ItemServico.Items(i);
            Gerador.wGrupo(QStringLiteral("ItensServico"));
            Gerador.wCampo(T::tcStr, "#33a", "Descricao", 1, 100, 1, item.Descricao, "Descrição do serviço");
            Gerador.wCampo(T::tcDe2, "#33b", "Quantidade", 1, 15, 1, moeda(item.Quantidade), "Quantidade");
            Gerador.wCampo(T::tcDe4, "#33c", "ValorUnitario", 1, 15, 1, moeda(item.ValorUnitario), "Valor Unitário");
            Gerador.wGrupo(QStringLiteral("/ItensServico"));
        }
        // Checked after the loop, so an eleventh item is still in the text; a single alert then
        // makes the result false.
        if (s.ItemServico.Count() > 10)
            Gerador.wAlerta("#33a", "ItensServico", "Quantidade de Itens na lista",
                            "Número de ocorrências maior que o máximo permitido - Máximo 10");
    }
    Gerador.wGrupo(QStringLiteral("/Servico"));
}

void TNFSeW_ABRASFv1::GerarPrestador()
{
    const TIdentificacaoPrestador& p = NFSe->Prestador;
    Gerador.wGrupo(QStringLiteral("Prestador"));
    // These two wrap the document in a CpfCnpj group, whose field is chosen by CampoCpfCnpj. The
    // others take a bare Cnpj of exactly 14 digits, which an 11-digit CPF does not fit.
    if (eh({P::proISSNet, P::proActcon})) {
        Gerador.wGrupo(QStringLiteral("CpfCnpj"));
        CampoCpfCnpj("#34", p.Cnpj);
        Gerador.wGrupo(QStringLiteral("/CpfCnpj"));
    } else {
        Gerador.wCampo(T::tcStr, "#34", "Cnpj", 14, 14, 1, Digitos(p.Cnpj), "CNPJ(MF)");
    }
    Gerador.wCampo(T::tcStr, "#35", "InscricaoMunicipal", 1, 15, 0, p.InscricaoMunicipal, "Inscrição Municipal");
    Gerador.wGrupo(QStringLiteral("/Prestador"));
}

void TNFSeW_ABRASFv1::GerarTomador()
{
    const TDadosTomador& t = NFSe->Tomador;
    const TIdentificacaoTomador& id = t.IdentificacaoTomador;
    const TEndereco& e = t.Endereco;
    // Five fields decide whether there is a customer at all. When they are blank the required
    // element is written empty, and its minimum length of 0 keeps that from raising an alert.
    if (id.CpfCnpj.isEmpty() && t.RazaoSocial.isEmpty() && e.Endereco.isEmpty() && t.Contato.Telefone.isEmpty() &&
        t.Contato.Email.isEmpty()) {
        Gerador.wCampo(T::tcStr, "#", "Tomador", 0, 1, 1, QString());
        return;
    }
    Gerador.wGrupo(QStringLiteral("Tomador"));
    const bool sempre = eh({P::proISSNet, P::proSimplISS, P::proFISSLex, P::proPronim, P::proLexsom});
    // Five providers get the identification group in any case. For the others it needs a document
    // or registration and a customer in the country: with the state given as "EX" the CPF or CNPJ
    // is not written.
    if (sempre || (e.UF != QLatin1String("EX") &&
                   (!id.CpfCnpj.isEmpty() || !id.InscricaoMunicipal.isEmpty() || !id.InscricaoEstadual.isEmpty()))) {
        Gerador.wGrupo(QStringLiteral("IdentificacaoTomador"));
        if (!id.CpfCnpj.isEmpty()) {
            Gerador.wGrupo(QStringLiteral("CpfCnpj"));
            CampoCpfCnpj("#36", id.CpfCnpj);
            Gerador.wGrupo(QStringLiteral("/CpfCnpj"));
        }
        Gerador.wCampo(T::tcStr, "#37", "InscricaoMunicipal", 1, 15, 0, id.InscricaoMunicipal, "Inscrição Municipal");
        if (eh({P::proBetha, P::proSimplISS, P::proFISSLex}))
            Gerador.wCampo(T::tcStr, "#38", "InscricaoEstadual", 1, 20, 0, id.InscricaoEstadual, "Inscrição Estadual");
        Gerador.wGrupo(QStringLiteral("/IdentificacaoTomador"));
    }
    Gerador.wCampo(T::tcStr, "#38", "RazaoSocial", 1, 115, 0, t.RazaoSocial, "Razão Social ou Nome");
    // One filled field of these six opens the address group; a complement alone does not.
    if (!e.Endereco.isEmpty() || !e.Numero.isEmpty() || !e.Bairro.isEmpty() || !e.CodigoMunicipio.isEmpty() ||
        !e.UF.isEmpty() || !e.CEP.isEmpty()) {
        const bool issnet = Provedor == P::proISSNet;
        Gerador.wGrupo(QStringLiteral("Endereco"));
        Gerador.wCampo(T::tcStr, "#39", "Endereco", 1, 125, 0, e.Endereco, "Logradouro");
        Gerador.wCampo(T::tcStr, "#40", "Numero", 1, 10, 0, e.Numero, "Número");
        Gerador.wCampo(T::tcStr, "#41", "Complemento", 1, 60, Provedor == P::proNFSeBrasil ? 1 : 0, e.Complemento,
                       "Complemento (Endereço)");
        Gerador.wCampo(T::tcStr, "#42", "Bairro", 1, 60, 0, e.Bairro, "Bairro");
        Gerador.wCampo(T::tcStr, "#43", issnet ? "Cidade" : "CodigoMunicipio", 7, 7, 0, Digitos(e.CodigoMunicipio),
                       "Código do Município");
        Gerador.wCampo(T::tcStr, "#44", issnet ? "Estado" : "Uf", 2, 2, 0, e.UF, "Sigla da UF");
        Gerador.wCampo(T::tcStr, "#45", "Cep", 8, 8, 0, Digitos(e.CEP), "CEP");
        Gerador.wGrupo(QStringLiteral("/Endereco"));
    }
    // proNFSeBrasil wants both fields directly under the customer, e-mail first, and both are
    // required. The others get a Contato group, opened when at least one of the two is known so
    // that it is not left empty.
    if (Provedor == P::proNFSeBrasil) {
        Gerador.wCampo(T::tcStr, "#47", "Email", 1, 80, 1, t.Contato.Email, "Endereço de Email");
        Gerador.wCampo(T::tcStr, "#46", "Telefone", 1, 11, 1, Digitos(t.Contato.Telefone), "Telefone");
    } else if (!t.Contato.Telefone.isEmpty() || !t.Contato.Email.isEmpty()) {
        Gerador.wGrupo(QStringLiteral("Contato"));
        Gerador.wCampo(T::tcStr, "#46", "Telefone", 1, 11, 0, Digitos(t.Contato.Telefone), "Telefone");
        Gerador.wCampo(T::tcStr, "#47", "Email", 1, 80, 0, t.Contato.Email, "Endereço de Email");
        Gerador.wGrupo(QStringLiteral("/Contato"));
    }
    Gerador.wGrupo(QStringLiteral("/Tomador"));
}

void TNFSeW_ABRASFv1::GerarIntermediarioServico()
{
    const TIdentificacaoIntermediarioServico& i = NFSe->IntermediarioServico;
    // A name or a document is enough to write the group; with neither, nothing is written.
    if (i.RazaoSocial.isEmpty() && i.CpfCnpj.isEmpty())
        return;
    Gerador.wGrupo(QStringLiteral("IntermediarioServico"));
    Gerador.wCampo(T::tcStr, "#48", "RazaoSocial", 1, 115, 0, i.RazaoSocial, "Razão Social ou Nome");
    Gerador.wGrupo(QStringLiteral("CpfCnpj"));
    CampoCpfCnpj("#49", i.CpfCnpj);
    Gerador.wGrupo(QStringLiteral("/CpfCnpj"));
    Gerador.wCampo(T::tcStr, "#50", "InscricaoMunicipal", 1, 15, 0, i.InscricaoMunicipal, "Inscrição Municipal");
    Gerador.wGrupo(QStringLiteral("/IntermediarioServico"));
}

void TNFSeW_ABRASFv1::GerarConstrucaoCivil()
{
    const TDadosConstrucaoCivil& c = NFSe->ConstrucaoCivil;
    // The work code decides: an Art without it is not written, and once the code is there the Art
    // is required too.
    if (c.CodigoObra.isEmpty())
        return;
    Gerador.wGrupo(QStringLiteral("ConstrucaoCivil"));
    Gerador.wCampo(T::tcStr, "#51", "CodigoObra", 1, 15, 1, c.CodigoObra, "Código da Obra");
    Gerador.wCampo(T::tcStr, "#52", "Art", 1, 15, 1, c.Art, "Arte");
    Gerador.wGrupo(QStringLiteral("/ConstrucaoCivil"));
}

// Two layouts under one group name. proBetha gets the group even for a cash sale, with one
// condition for the whole; proPublica gets it only when there are instalments, with the condition
// repeated in each.
void TNFSeW_ABRASFv1::GerarCondicaoPagamento()
{
    const TCondicaoPagamento& c = NFSe->CondicaoPagamento;
    const bool parcelado = c.QtdParcela > 0;
    if (Provedor == P::proBetha) {
        Gerador.wGrupo(QStringLiteral("CondicaoPagamento"));
        // With no instalments the record's own condition is not consulted and "A_VISTA" is
        // written.
        Gerador.wCampo(T::tcStr, "#53", "Condicao", 1, 15, 1,
                       parcelado ? pnfsConversao::CondicaoPagamentoToStr(c.Condicao) : QStringLiteral("A_VISTA"),
                       "Forma de Pagamento");
        if (parcelado) {
            Gerador.wCampo(T::tcInt, "#54", "QtdParcela", 1, 3, 1, c.QtdParcela, "Quantidade de Parcelas");
            // QtdParcela gives the number written above, while the groups come from the list, so
            // the record has to keep the two in step.
            for (int i = 0; i < c.Parcelas.Count(); ++i) {
                const auto& p = c.Parcelas.Items(i);
                Gerador.wGrupo(QStringLiteral("Parcelas"));
                Gerador.wCampo(T::tcInt, "#55", "Parcela", 1, 3, 1, p.Parcela, "Numero da Parcela");
                Gerador.wCampo(T::tcDatVcto, "#55", "DataVencimento", 10, 10, 1, pnfsNFSeW::DataHoraDe(p.DataVencimento),
                               "Data de vencimento");
                Gerador.wCampo(T::tcDe2, "#55", "Valor", 1, 18, 1, moeda(p.Valor), "Valor da Parcela");
                Gerador.wGrupo(QStringLiteral("/Parcelas"));
            }
        }
        Gerador.wGrupo(QStringLiteral("/CondicaoPagamento"));
        return;
    }
    if (!parcelado)
        return;
    Gerador.wGrupo(QStringLiteral("CondicaoPagamento"));
    for (int i = 0; i < c.Parcelas.Count(); ++i) {
        const auto& p = c.Parcelas.Items(i);
        Gerador.wGrupo(QStringLiteral("Parcelas"));
        Gerador.wCampo(T::tcInt, "#53", "Condicao", 1, 15, 1, pnfsConversao::CondicaoPagamentoToCodigo(p.Condicao),
                       "Forma de Pagamento");
        Gerador.wCampo(T::tcInt, "#55", "Parcela", 1, 3, 1, p.Parcela, "Numero da Parcela");
        Gerador.wCampo(T::tcDe2, "#55", "Valor", 1, 18, 1, moeda(p.Valor), "Valor da Parcela");
        // The date is turned into text here and passed as a string. An invalid date yields an
        // empty text, which does not meet the ten characters required.
        Gerador.wCampo(T::tcStr, "#55", "DataVencimento", 10, 10, 1,
                       pnfsNFSeW::DataHoraDe(p.DataVencimento).toString(QStringLiteral("yyyy-MM-dd")),
                       "Data de vencimento");
        Gerador.wGrupo(QStringLiteral("/Parcelas"));
    }
    Gerador.wGrupo(QStringLiteral("/CondicaoPagamento"));
}

} // namespace kiv::fiscal::nfselegado
