/*
 * Reads an ABRASF version 2 document into the shared FNFSe record. An RPS enters at LerXmlRps and
 * goes straight to the declaration; an NFS-e enters at LerInfNfse, which takes the municipality's
 * own figures first and then descends into the same declaration reader. Both levels write the same
 * fields, so the order of the calls decides which value stands: many later steps fill only what is
 * still empty, zero or stNenhum. ValoresDerivados works out the withheld ISS, the net and the
 * total once a service's amounts and its ISS flag are known. Cancellation is read from its own
 * group.
 */
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "platform/text/Numbers.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::Digitos;


// ---- the document ----


bool TNFSeR_ABRASFv2::LerXmlRps(const XmlNode& raiz)
{
    // So that a value not given can be told from every real code.
    FNFSe.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNenhum;
    // The root is passed as it is: the reader looks for InfDeclaracaoPrestacaoServico among its
    // children and otherwise takes the node itself as the declaration.
    LerInfDeclaracaoPrestacaoServico(raiz);
    return true;
}

// ---- value readers ----

QDateTime TNFSeR_ABRASFv2::LerDataEmissaoRps(const XmlNode& no) { return DataDe(no, "DataEmissao", T::tcDatHor); }
// The country code of the service and that of the taker have separate virtual readers, so that a
// municipal layout can change one without the other. LerItemListaServicos reads its CodigoPais
// directly and does not pass through here.
int TNFSeR_ABRASFv2::LerCodigoPaisServico(const XmlNode& no) { return Int(no, "CodigoPais"); }
int TNFSeR_ABRASFv2::LerCodigoPaisTomador(const XmlNode& no) { return Int(no, "CodigoPais"); }

// ---- the NFS-e ----

void TNFSeR_ABRASFv2::LerInfNfse(const XmlNode& no)
{
    // The steps go from the note's own fields to the declaration inside it. LerValoresNfse has to
    // come before LerServico and the declaration: run later, it would put the net amount over the
    // real gross value and undo the split of the withheld ISS.
    const XmlNode inf = Filho(no, "InfNfse");
    if (!inf)
        return;
    bool ok = false;
    const QString ident = FpAOwner.ConfigGeral().Identificador;
    // The attribute that holds the ID is named in the provider's configuration. With no name
    // configured the ID stays empty, and ChaveAcesso further down has nothing to fall back on.
    FNFSe.infNFSe.ID = ident.isEmpty() ? QString() : inf.attribute(ident).value_or(QString()).trimmed();
    FNFSe.Numero = Texto(inf, "Numero");
    FNFSe.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    FNFSe.DataEmissao = LerDataEmissao(inf);
    FNFSe.NfseSubstituida = Texto(inf, "NfseSubstituida");
    FNFSe.OutrasInformacoes = ComQuebras(Texto(inf, "OutrasInformacoes"));
    FNFSe.InformacoesComplementares = ComQuebras(Texto(inf, "InformacoesComplementares"));
    FNFSe.Link = Texto(inf, "UrlNfse");
    FNFSe.Competencia = LerCompetencia(inf);
    // Converted only when the element exists, because stNenhum tells LerValores, and after it
    // LerServico, to look for the flag in their own groups. The first level that gives it wins:
    // InfNfse, then Valores, then Servico. An item of ListaServicos sets the flag regardless.
    const XmlNode iss = Filho(inf, "IssRetido");
    FNFSe.Servico.Valores.IssRetido = iss ? FpAOwner.StrToSituacaoTributaria(ok, Texto(inf, "IssRetido"))
                                          : TnfseSituacaoTributaria::stNenhum;
    if (FNFSe.Link.isEmpty())
        FNFSe.Link = Texto(inf, "LinkNota");
    FNFSe.Link = SemAmp(FNFSe.Link);
    LerValoresNfse(inf);
    FNFSe.DescricaoCodigoTributacaoMunicipio = Texto(inf, "DescricaoCodigoTributacaoMunicípio");
    FNFSe.ValorCredito = Dec(inf, "ValorCredito");
    LerIdentificacaoRps(inf);
    LerServico(inf);
    LerTomador(inf);
    LerPrestadorServico(inf);
    LerEnderecoPrestador(inf, "EnderecoPrestadorServico");
    LerOrgaoGerador(inf);
    LerDeclaracaoPrestacaoServico(inf);
    FNFSe.ChaveAcesso = Texto(inf, "ChaveAcesso");
    if (FNFSe.ChaveAcesso.isEmpty())
        FNFSe.ChaveAcesso = FNFSe.infNFSe.ID;
    // Last resort, after LerIdentificacaoRps on this node and the RPS inside the declaration have
    // both had their chance to give the number.
    if (FNFSe.IdentificacaoRps.Numero.isEmpty())
        FNFSe.IdentificacaoRps.Numero = Texto(inf, "NumeroRps");
}

// Stores the municipality's computed figures in ValoresNfse and copies base, rate, ISS and net
// amount into the service values, where LerValores later finds them non-zero and keeps them.
// Without the group nothing is set, and the declaration supplies the amounts.
void TNFSeR_ABRASFv2::LerValoresNfse(const XmlNode& no)
{
    const XmlNode g = Filho(no, "ValoresNfse");
    if (!g)
        return;
    TValoresNfse& vn = FNFSe.ValoresNfse;
    TValores& v = FNFSe.Servico.Valores;
    vn.BaseCalculo = Dec(g, "BaseCalculo");
    vn.Aliquota = NormatizarAliquota(Dec4(g, "Aliquota"));
    vn.ValorIss = Dec(g, "ValorIss");
    vn.ValorLiquidoNfse = Dec(g, "ValorLiquidoNfse");
    using E = ElementoDecimal<TValores>;
    static constexpr E retencoes[] = {
        {"AliquotaIr", &TValores::AliquotaIr, true}, {"AliquotaInss", &TValores::AliquotaInss, true},
        {"AliquotaPis", &TValores::AliquotaPis, true}, {"AliquotaCofins", &TValores::AliquotaCofins, true},
        {"AliquotaCsll", &TValores::AliquotaCsll, true}, {"AliquotaCpp", &TValores::AliquotaCpp, true},
        {"ValorIr", &TValores::ValorIr}, {"ValorInss", &TValores::ValorInss},
        {"ValorPis", &TValores::ValorPis}, {"ValorCofins", &TValores::ValorCofins},
        {"ValorCsll", &TValores::ValorCsll}, {"ValorCpp", &TValores::ValorCpp}};
    LerDecimais(g, v, retencoes);
    v.BaseCalculo = vn.BaseCalculo;
    v.Aliquota = vn.Aliquota;
    v.ValorIss = vn.ValorIss;
    v.ValorLiquidoNfse = vn.ValorLiquidoNfse;
    // Provisional gross value: the declaration's ValorServicos replaces it when given.
    v.ValorServicos = vn.ValorLiquidoNfse;
}

void TNFSeR_ABRASFv2::LerPrestadorServico(const XmlNode& no)
{
    if (const XmlNode g = FilhoOu(no, "PrestadorServico", "Prestador"))
        LerGrupoPrestador(g);
}

void TNFSeR_ABRASFv2::LerEnderecoPrestador(const XmlNode& no, const char* grupo)
{
    const XmlNode g = Filho(no, grupo);
    if (!g)
        return;
    LerEnderecoDe(g, FNFSe.Prestador.Endereco, "Logradouro", nullptr, nullptr);
    FNFSe.Prestador.Endereco.CodigoPais = Int(g, "CodigoPais");
}



// ---- cancellation and substitution ----

void TNFSeR_ABRASFv2::LerNfseCancelamento(const XmlNode& no)
{
    const XmlNode g = Filho(no, "NfseCancelamento");
    if (g)
        LerConfirmacao(g);
}

// A Confirmacao group alone does not mark the note as cancelled. That takes a valid cancellation
// time, or an RPS whose Status was already read as cancelled; otherwise this check leaves
// SituacaoNfse as it was.
void TNFSeR_ABRASFv2::LerConfirmacao(const XmlNode& no)
{
    const XmlNode g = Filho(no, "Confirmacao");
    if (!g)
        return;
    FNFSe.NfseCancelamento.ID = g.attribute(QStringLiteral("Id")).value_or(QString()).trimmed();
    LerPedido(g);
    LerInfConfirmacaoCancelamento(g);
    FNFSe.NfseCancelamento.DataHora = LerDataHoraCancelamento(g);
    if (FNFSe.NfseCancelamento.DataHora.isValid() || FNFSe.StatusRps == TStatusRPS::srCancelado)
        FNFSe.SituacaoNfse = TStatusNFSe::snCancelado;
}







// ---- the declaration ----

void TNFSeR_ABRASFv2::LerDeclaracaoPrestacaoServico(const XmlNode& no)
{
    const XmlNode g = FilhoOu(no, "DeclaracaoPrestacaoServico", "Rps");
    if (g)
        LerInfDeclaracaoPrestacaoServico(g);
}

// Shared by the RPS and the NFS-e. ListaServicos and a direct Servico are both tried, and the
// reader whose group is missing does nothing, so one sequence covers either layout. When both
// exist LerServico comes last and its service fields stand.
void TNFSeR_ABRASFv2::LerInfDeclaracaoPrestacaoServico(const XmlNode& no)
{
    if (!no)
        return;
    const XmlNode inf = Filho(no, "InfDeclaracaoPrestacaoServico");
    const XmlNode d = inf ? inf : no;
    bool ok = false;
    LerRps(d);
    // A Competencia read from InfNfse stands; on an RPS it is still unset and comes from the
    // declaration.
    if (!FNFSe.Competencia.isValid())
        FNFSe.Competencia = LerCompetencia(d);
    LerListaServicos(d);
    LerServico(d);
    LerPrestador(d);
    LerTomador(d);
    // A municipality writes the zero date for "no date".
    const int ano = platform::intOrZero(Texto(d, "DataFatoGerador").left(4));
    // The first four characters are taken as the year: "0001-01-01" gives 1 and "2024-03-15" gives
    // 2024. Below 2000, which includes the 0 of a missing element, the record gets an invalid date
    // instead of a false one.
    FNFSe.DataFatoGerador = ano < 2000 ? QDateTime() : DataDe(d, "DataFatoGerador", T::tcDat);
    LerIntermediario(d);
    LerConstrucaoCivil(d);
    FNFSe.RegimeEspecialTributacao = FpAOwner.StrToRegimeEspecialTributacao(ok, Texto(d, "RegimeEspecialTributacao"));
    FNFSe.NaturezaOperacao = NaturezaDe(Texto(d, "NaturezaOperacao"));
    FNFSe.OptanteSimplesNacional = FpAOwner.StrToSimNao(ok, Texto(d, "OptanteSimplesNacional"));
    FNFSe.IncentivadorCultural = FpAOwner.StrToSimNao(ok, Texto(d, "IncentivoFiscal"));
    FNFSe.DataPagamento = DataDe(d, "DataPagamento", T::tcDat);
    // The escaped and the literal HTML break both become the FpQuebradeLinha mark first, so that
    // ComQuebras treats them like the mark itself. The lambda is called only for a text that
    // InfNfse left empty.
    auto informacao = [&](const char* nome) {
        QString s = Texto(d, nome);
        s.replace(QLatin1String("&lt;br&gt;"), FpQuebradeLinha);
        s.replace(QLatin1String("<br>"), FpQuebradeLinha);
        return ComQuebras(s);
    };
    if (FNFSe.InformacoesComplementares.isEmpty())
        FNFSe.InformacoesComplementares = informacao("InformacoesComplementares");
    if (FNFSe.OutrasInformacoes.isEmpty())
        FNFSe.OutrasInformacoes = informacao("OutrasInformacoes");
}

// Without an Rps child the identification, date and status are read from the given node itself. A
// cancelled status marks the note as cancelled here, with no need of a cancellation group.
void TNFSeR_ABRASFv2::LerRps(const XmlNode& no)
{
    const XmlNode r = Filho(no, "Rps");
    const XmlNode g = r ? r : no;
    bool ok = false;
    LerIdentificacaoRps(g);
    FNFSe.DataEmissaoRps = LerDataEmissaoRps(g);
    FNFSe.StatusRps = FpAOwner.StrToStatusRPS(ok, Texto(g, "Status"));
    if (FNFSe.StatusRps == TStatusRPS::srCancelado)
        FNFSe.SituacaoNfse = TStatusNFSe::snCancelado;
    LerRpsSubstituido(g);
}



// ---- the parties ----


void TNFSeR_ABRASFv2::LerIdentificacaoPrestador(const XmlNode& no)
{
    // The identification may sit in its own group or directly in the parent. A plain Cnpj is tried
    // first, then CpfCnpjDe. RazaoSocial is filled only while empty, so a name read earlier is not
    // replaced.
    const XmlNode i = Filho(no, "IdentificacaoPrestador");
    const XmlNode g = i ? i : no;
    TIdentificacao& id = FNFSe.Prestador.IdentificacaoPrestador;
    id.CpfCnpj = Texto(g, "Cnpj");
    if (id.CpfCnpj.isEmpty())
        id.CpfCnpj = CpfCnpjDe(g);
    id.InscricaoMunicipal = Texto(g, "InscricaoMunicipal");
    if (FNFSe.Prestador.RazaoSocial.isEmpty())
        FNFSe.Prestador.RazaoSocial = SemAmp(Texto(g, "RazaoSocial"));
}

void TNFSeR_ABRASFv2::LerEnderecoTomador(const XmlNode& no)
{
    TEndereco& e = FNFSe.Tomador.Endereco;
    if (const XmlNode g = Filho(no, "Endereco")) {
        LerEnderecoDe(g, e, "Logradouro", nullptr, nullptr);
        e.CodigoPais = LerCodigoPaisTomador(g);
    }
    LerEnderecoExteriorTomador(no);
}

// Works on the same TEndereco as the domestic address and after it, so a full foreign address
// replaces the street text and the foreign country replaces the one read there. Without the full
// text the street stays.
void TNFSeR_ABRASFv2::LerEnderecoExteriorTomador(const XmlNode& no)
{
    TEndereco& e = FNFSe.Tomador.Endereco;
    if (const XmlNode g = Filho(no, "EnderecoExterior")) {
        const QString completo = Texto(g, "EnderecoCompletoExterior");
        if (!completo.isEmpty())
            e.Endereco = completo;
        e.CodigoPais = Int(g, "CodigoPais");
        // 1058 is Brazil, so that code leaves UF as it was read, and so does 0. Any other positive
        // code sets "EX".
        if (e.CodigoPais > 0 && e.CodigoPais != 1058)
            e.UF = QStringLiteral("EX");
    }
}


void TNFSeR_ABRASFv2::LerIntermediario(const XmlNode& no)
{
    const XmlNode g = Filho(no, "Intermediario");
    if (!g)
        return;
    LerIdentificacaoIntermediario(g);
    FNFSe.Intermediario.RazaoSocial = Texto(g, "RazaoSocial");
    FNFSe.Intermediario.CodigoMunicipio = Texto(g, "CodigoMunicipio");
}

void TNFSeR_ABRASFv2::LerIdentificacaoIntermediario(const XmlNode& no)
{
    const XmlNode g = Filho(no, "IdentificacaoIntermediario");
    if (!g)
        return;
    FNFSe.Intermediario.Identificacao.CpfCnpj = CpfCnpjDe(g);
    FNFSe.Intermediario.Identificacao.InscricaoMunicipal = Texto(g, "InscricaoMunicipal");
}


// ---- the service ----

void TNFSeR_ABRASFv2::ValoresDerivados(bool comTaxaTurismo)
{
    // Must not run twice on the same amounts: the withheld branch moves ValorIss to ValorIssRetido
    // and clears it, so a second run would move the zero. Services of 1000.00 with ISS of 50.00
    // withheld and PIS of 6.50 give ValorIssRetido 50.00, ValorIss 0, RetencoesFederais 6.50, a
    // net of 943.50 and a total of 1000.00.
    TValores& v = FNFSe.Servico.Valores;
    if (v.IssRetido == TnfseSituacaoTributaria::stRetencao) {
        v.ValorIssRetido = v.ValorIss;
        v.ValorIss = Decimal();
    } else {
        v.ValorIssRetido = Decimal();
    }
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll + v.ValorCpp;
    // With a computed net of 943.50, a document value of 0 or 1000.00 is replaced while 900.00 is
    // kept. Both discounts lower the net and the total; withheld taxes lower only the net.
    const Decimal liquido = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido
                            - v.DescontoIncondicionado - v.DescontoCondicionado;
    // A smaller net value given by the document stays.
    if (v.ValorLiquidoNfse.isZero() || v.ValorLiquidoNfse > liquido)
        v.ValorLiquidoNfse = liquido;
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    if (comTaxaTurismo)
        v.ValorTotalNotaFiscal += v.ValorTaxaTurismo;
}

// LerValores fills the amounts and may settle IssRetido, then the service's own IssRetido is
// tried, and only after that can ValoresDerivados decide whether the ISS was withheld. Without a
// Servico group nothing is derived here.
void TNFSeR_ABRASFv2::LerServico(const XmlNode& no)
{
    XmlNode g = Filho(no, "Servico");
    if (!g)
        return;
    if (const XmlNode dados = Filho(g, "tcDadosServico"))
        g = dados;
    TDadosServico& s = FNFSe.Servico;
    bool ok = false;
    LerValores(g);
    // When the item is missing, the digits of the municipal code stand in for it: "01.07-00"
    // becomes "010700".
    QString item = Texto(g, "ItemListaServico");
    if (item.isEmpty())
        item = Digitos(Texto(g, "CodigoTributacaoMunicipio"));
    const QString resp = Texto(g, "ResponsavelRetencao");
    s.ResponsavelRetencao = resp.isEmpty() ? TnfseResponsavelRetencao::rtNenhum
                                           : FpAOwner.StrToResponsavelRetencao(ok, resp);
    LerCodigosServico(g, item);
    s.CodigoServicoNacional = Texto(g, "CodigoServicoNacional");
    s.CodigoNBS = Texto(g, "CodigoNbs");
    QString uf, nome;
    if (!s.CodigoMunicipio.isEmpty()) {
        ObterCidadeUF(platform::intOrZero(s.CodigoMunicipio), uf, nome);
        s.MunicipioPrestacaoServico = nome + QLatin1Char('/') + uf;
    }
    s.CodigoPais = LerCodigoPaisServico(g);
    s.ExigibilidadeISS = FpAOwner.StrToExigibilidadeISS(ok, Texto(g, "ExigibilidadeISS"));
    s.IdentifNaoExigibilidade = Texto(g, "IdentifNaoExigibilidade");
    s.MunicipioIncidencia = Int(g, "MunicipioIncidencia");
    // Cleared first, so that a name left by an earlier Servico does not outlive a later one that
    // gives no municipality of incidence.
    s.xMunicipioIncidencia.clear();
    if (s.MunicipioIncidencia > 0) {
        ObterCidadeUF(s.MunicipioIncidencia, uf, nome);
        s.xMunicipioIncidencia = nome + QLatin1Char('/') + uf;
    }
    s.NumeroProcesso = Texto(g, "NumeroProcesso");
    if (s.Valores.IssRetido == TnfseSituacaoTributaria::stNenhum)
        s.Valores.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, Texto(g, "IssRetido"));
    ValoresDerivados(true);
    FNFSe.TipoRecolhimento = FpAOwner.SituacaoTributariaDescricao(s.Valores.IssRetido);
}

void TNFSeR_ABRASFv2::LerValores(const XmlNode& no)
{
    const XmlNode g = Filho(no, "Valores");
    if (!g)
        return;
    TValores& v = FNFSe.Servico.Valores;
    TValoresNfse& vn = FNFSe.ValoresNfse;
    bool ok = false;
    // Zero counts as not given: a ValorPis of 6.50 already taken from ValoresNfse stays, and only
    // a zero is replaced from this group. An explicit 0.00 therefore counts as missing too.
    auto seZero = [&](Decimal& alvo, const char* nome, bool quatro = false) {
        if (alvo.isZero())
            alvo = quatro ? Dec4(g, nome) : Dec(g, nome);
    };
    // Replaces the provisional gross amount. If ValorServicos is missing the net stands in, and
    // that is the net already in the record, since this group's own ValorLiquidoNfse is read
    // further down.
    v.ValorServicos = Dec(g, "ValorServicos");
    if (v.ValorServicos.isZero())
        v.ValorServicos = v.ValorLiquidoNfse;
    v.ValorDeducoes = Dec(g, "ValorDeducoes");
    seZero(v.AliquotaPis, "AliquotaPis", true);
    seZero(v.AliquotaCofins, "AliquotaCofins", true);
    seZero(v.AliquotaInss, "AliquotaInss", true);
    seZero(v.AliquotaIr, "AliquotaIr", true);
    seZero(v.AliquotaCsll, "AliquotaCsll", true);
    seZero(v.AliquotaCpp, "AliquotaCpp", true);
    v.RetidoPis = FpAOwner.StrToSimNao(ok, Texto(g, "RetidoPis"));
    v.RetidoCofins = FpAOwner.StrToSimNao(ok, Texto(g, "RetidoCofins"));
    v.RetidoInss = FpAOwner.StrToSimNao(ok, Texto(g, "RetidoInss"));
    v.RetidoIr = FpAOwner.StrToSimNao(ok, Texto(g, "RetidoIr"));
    v.RetidoCsll = FpAOwner.StrToSimNao(ok, Texto(g, "RetidoCsll"));
    v.RetidoCpp = FpAOwner.StrToSimNao(ok, Texto(g, "RetidoCpp"));
    seZero(v.ValorPis, "ValorPis");
    seZero(v.ValorCofins, "ValorCofins");
    seZero(v.ValorInss, "ValorInss");
    seZero(v.ValorIr, "ValorIr");
    seZero(v.ValorCsll, "ValorCsll");
    seZero(v.ValorCpp, "ValorCpp");
    seZero(v.ValorIss, "ValorIss");
    v.OutrasRetencoes = Dec(g, "OutrasRetencoes");
    v.ValorTotalTributos = Dec(g, "ValTotTributos");
    // Keeps the two value sets in step: where ValoresNfse has zero for the base, the ISS or the
    // net, the service's figure goes into it. This is how an RPS, read without LerValoresNfse,
    // gets these fields filled.
    if (vn.BaseCalculo.isZero()) {
        v.BaseCalculo = Dec(g, "BaseCalculo");
        vn.BaseCalculo = v.BaseCalculo;
    }
    if (vn.ValorIss.isZero())
        vn.ValorIss = v.ValorIss;
    seZero(v.Aliquota, "Aliquota", true);
    v.Aliquota = NormatizarAliquota(v.Aliquota);
    if (vn.ValorLiquidoNfse.isZero()) {
        v.ValorLiquidoNfse = Dec(g, "ValorLiquidoNfse");
        vn.ValorLiquidoNfse = v.ValorLiquidoNfse;
    }
    v.DescontoCondicionado = Dec(g, "DescontoCondicionado");
    v.DescontoIncondicionado = Dec(g, "DescontoIncondicionado");
    // Presence is tested first, so that a missing element leaves stNenhum for LerServico to
    // resolve.
    if (v.IssRetido == TnfseSituacaoTributaria::stNenhum && Filho(g, "IssRetido"))
        v.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, Texto(g, "IssRetido"));
    seZero(v.ValorTaxaTurismo, "ValorTTS");
}

void TNFSeR_ABRASFv2::LerListaServicos(const XmlNode& no)
{
    const XmlNode g = Filho(no, "ListaServicos");
    if (!g)
        return;
    LerItemListaServicos(g);
    // Once for the whole list, so that a withheld ISS is not moved twice.
    ValoresDerivados(false);
}

// Adds one collection item for each Servico child. Codes, places and IssRetido go to the shared
// TDadosServico and are overwritten on each pass, so after the loop they are those of the last
// item, including the flag that ValoresDerivados uses for the whole list.
void TNFSeR_ABRASFv2::LerItemListaServicos(const XmlNode& lista)
{
    TDadosServico& s = FNFSe.Servico;
    bool ok = false;
    for (const XmlNode& e : lista.childElements()) {
        if (!e.hasLocalName("Servico"))
            continue;
        TItemServicoCollectionItem& i = s.ItemServico.New();
        // No quantity is read for an item, so it counts as one and the total equals the unit
        // value: 1 x 250.00 = 250.00.
        i.Quantidade = Decimal(1);
        if (const XmlNode v = Filho(e, "Valores")) {
            using E = ElementoDecimal<TItemServicoCollectionItem>;
            static constexpr E valores[] = {{"ValorServicos", &TItemServicoCollectionItem::ValorUnitario},
                                            {"ValorDeducoes", &TItemServicoCollectionItem::ValorDeducoes},
                                            {"ValorIss", &TItemServicoCollectionItem::ValorISS},
                                            {"BaseCalculo", &TItemServicoCollectionItem::BaseCalculo}};
            LerDecimais(v, i, valores);
            i.Aliquota = NormatizarAliquota(Dec4(v, "Aliquota"));
        }
        i.ValorTotal = i.Quantidade * i.ValorUnitario;
        i.ItemListaServico = NormatizarItemListaServico(Texto(e, "ItemListaServico"));
        i.CodigoCnae = Texto(e, "CodigoCnae");
        i.Descricao = ComQuebras(Texto(e, "Discriminacao"));
        s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
        s.CodigoTributacaoMunicipio = Texto(e, "CodigoTributacaoMunicipio");
        s.CodigoServicoNacional = Texto(e, "CodigoServicoNacional");
        s.CodigoNBS = Texto(e, "CodigoNbs");
        s.CodigoMunicipio = Texto(e, "CodigoMunicipio");
        s.CodigoPais = Int(e, "CodigoPais");
        s.ExigibilidadeISS = FpAOwner.StrToExigibilidadeISS(ok, Texto(e, "ExigibilidadeISS"));
        s.MunicipioIncidencia = Int(e, "MunicipioIncidencia");
        s.NumeroProcesso = Texto(e, "NumeroProcesso");
        s.InfAdicional = Texto(e, "InfAdicional");
        s.Valores.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, Texto(e, "IssRetido"));
    }
}

} // namespace kiv::fiscal::nfse
