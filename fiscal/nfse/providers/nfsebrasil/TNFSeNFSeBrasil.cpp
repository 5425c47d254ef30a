/*
 * Writes the RPS as XML and reads an RPS or the returned NFS-e back into the same note record. The
 * writer works from tables whose rows give an element's name, limits and value, or a method that
 * builds a whole group; its configuration must run first, since rows point to the occurrence
 * fields it sets. The reader goes down from "CompNfse" through "Nfse" to "InfNfse" and hands each
 * group to its own method, where a missing group leaves its fields as they were. Two helpers take
 * up the differences between the two documents in how decimals and dates are written.
 */
#include "fiscal/nfse/providers/nfsebrasil/TNFSeNFSeBrasil.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using W = TNFSeW_NFSeBrasil;
using rps::Digitos;

// ---- the RPS ----

void TNFSeW_NFSeBrasil::Configuracao()
{
    // The base values are set first and then replaced where this layout differs, so this call has
    // to stay at the top.
    TNFSeW_ABRASFv1::Configuracao();
    FormatoAliq = T::tcDe2;
    NrOcorrInscEstTomador = 0;
    // The tables below reach these fields through member pointers such as &W::NrOcorrEmailTomador,
    // so a change here alters how a row is written without touching the table.
    NrOcorrComplTomador = NrOcorrFoneTomador = NrOcorrEmailTomador = 1;
    NrOcorrAliquota = NrOcorrValorDeducoes = NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr =
        NrOcorrValorCsll = NrOcorrValorIss = NrOcorrOutrasRet = NrOcorrDescIncond = NrOcorrDescCond = 1;
    NrOcorrBaseCalc = NrOcorrValLiq = NrOcorrOptanteSN = NrOcorrIncentCult = -1;
    NrOcorrValorISSRetido_1 = NrOcorrValorISSRetido_2 = -1;
}

bool TNFSeW_NFSeBrasil::GerarXml()
{
    // The layout's values are set before the parameters are loaded; in the other order they would
    // overwrite whatever that call changes in the same fields.
    Configuracao();
    CarregarIniParamsTab(true);
    // Alerts from an earlier generation are dropped, so the list speaks of this document alone.
    ListaDeAlertas().clear();
    // No namespace on "Rps", and the description goes as the record holds it.
    FDocument = std::make_unique<XmlDocument>();
    XmlNode raiz = CreateElement(QStringLiteral("Rps"));
    FDocument->setRoot(raiz);
    raiz.appendChild(GerarInfRps());
    return true;
}

void TNFSeW_NFSeBrasil::DefinirIDRps() { FNFSe.InfID.ID = FNFSe.IdentificacaoRps.Numero; }

XmlNode TNFSeW_NFSeBrasil::GerarServico()
{
    XmlNode r = CreateElement(QStringLiteral("Servico"));
    // The rows follow the element order of the document, so moving one moves its element.
    // "Observacoes" is filled from OutrasInformacoes, and the reader's LerServico puts it back
    // into that same field.
    static constexpr rps::Linha<W> tabela[] = {
        {.grupo = &W::GerarValores},
        {"ItemListaServico", T::tcStr, 1, 5, &W::NrOcorrItemListaServico, 0, "#29",
         "Código do Item da Lista Prestação de Serviços",
         KIV_VALOR(W::FormatarItemServico(n.Servico.ItemListaServico, w.FormatoItemListaServico))},
        {"CodigoTributacaoMunicipio", T::tcStr, 1, 20, nullptr, 0, "#31", "Codigo de tributação pelo ISSQN do municipio",
         KIV_VALOR(n.Servico.CodigoTributacaoMunicipio)},
        {"CodigoCnae", T::tcStr, 1, 7, nullptr, 1, "#30", "Classificação Nacional de Atividades Econômicas",
         KIV_VALOR(Digitos(n.Servico.CodigoCnae))},
        {"Discriminacao", T::tcStr, 1, 2000, nullptr, 1, "#32", "Discriminação do Serviço",
         KIV_VALOR(w.TextoMarcado(n.Servico.Discriminacao))},
        {"Observacoes", T::tcStr, 1, 2000, nullptr, 0, "#32", "Observações", KIV_VALOR(w.TextoMarcado(n.OutrasInformacoes))},
        {.grupo = &W::GerarCodigoMunicipioServico},
    };
    rps::Escrever<W>(*this, r, tabela);
    return r;
}

XmlNode TNFSeW_NFSeBrasil::GerarTomador()
{
    // Without a taker an empty node is returned, so no "Tomador" element is created.
    if (!TemTomador())
        return {};
    XmlNode r = CreateElement(QStringLiteral("Tomador"));
    static constexpr rps::Linha<W> tabela[] = {
        {.grupo = &W::GerarIdentificacaoTomador,
         .quando =
             [](W& w) {
                 // The identification is written for a taker whose state is not "EX" and who has a
                 // CPF/CNPJ or a municipal registration. A taker in "SP" with a CPF gets it; one
                 // in "EX" goes without it even when a number is filled in.
                 const TDadosTomador& t = w.NFSe().Tomador;
                 return t.Endereco.UF != u"EX"
                        && (!t.IdentificacaoTomador.CpfCnpj.isEmpty() || !t.IdentificacaoTomador.InscricaoMunicipal.isEmpty());
             }},
        {"RazaoSocial", T::tcStr, 1, 115, nullptr, 0, "#38", "Razão social ou Nome", KIV_VALOR(n.Tomador.RazaoSocial)},
        {.grupo = &W::GerarEnderecoTomador},
        {"Email", T::tcStr, 1, 80, &W::NrOcorrEmailTomador, 0, "#48", "E-mail", KIV_VALOR(n.Tomador.Contato.Email)},
        {"Telefone", T::tcStr, 1, 11, &W::NrOcorrFoneTomador, 0, "#47", "Telefone",
         KIV_VALOR(Digitos(n.Tomador.Contato.Telefone))},
    };
    rps::Escrever<W>(*this, r, tabela);
    return r;
}

XmlNode TNFSeW_NFSeBrasil::GerarEnderecoTomador()
{
    if (SemEnderecoTomador())
        return {};
    XmlNode r = CreateElement(QStringLiteral("Endereco"));
    // Digitos strips the masks, so a postcode held as "01310-100" becomes "01310100" and meets the
    // fixed length of 8 in its row.
    static constexpr rps::Linha<W> tabela[] = {
        {"Endereco", T::tcStr, 1, 125, nullptr, 0, "#39", "Logradouro", KIV_VALOR(n.Tomador.Endereco.Endereco)},
        {"Numero", T::tcStr, 1, 10, nullptr, 0, "#40", "Número do Logradouro", KIV_VALOR(n.Tomador.Endereco.Numero)},
        {"Complemento", T::tcStr, 1, 60, &W::NrOcorrComplTomador, 0, "#41", "Complemento",
         KIV_VALOR(n.Tomador.Endereco.Complemento)},
        {"Bairro", T::tcStr, 1, 60, nullptr, 0, "#42", "Bairro", KIV_VALOR(n.Tomador.Endereco.Bairro)},
        {"CodigoMunicipio", T::tcStr, 1, 7, nullptr, 0, "#43", "Código IBGE do município",
         KIV_VALOR(Digitos(n.Tomador.Endereco.CodigoMunicipio))},
        {"Uf", T::tcStr, 1, 2, nullptr, 0, "#44", "Sigla do Estado", KIV_VALOR(n.Tomador.Endereco.UF)},
        {"Cep", T::tcStr, 8, 8, nullptr, 0, "#45", "CEP", KIV_VALOR(Digitos(n.Tomador.Endereco.CEP))},
    };
    rps::Escrever<W>(*this, r, tabela);
    return r;
}

// ---- the NFS-e ----

Decimal TNFSeR_NFSeBrasil::Valor(const XmlNode& pai, const char* nome, const char* outro)
{
    // The second name is tried when the first element is absent, not when it is present but empty.
    // In a returned NFS-e, "R$ 1.234,56" loses the currency sign and the blanks, then the
    // thousands point, and its comma becomes a point: 1234.56.
    XmlNode n = Filho(pai, nome);
    if (!n && outro)
        n = Filho(pai, outro);
    QString t = n.text();
    t.remove(QStringLiteral("R$"));
    t = t.trimmed();
    // An RPS must skip this step: its "1234.56" already has a decimal point, and dropping it would
    // give 123456.
    if (tpXML == TtpXML::txmlNFSe) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    return Decimal::tryParse(t, QLatin1Char('.')).value_or(Decimal());
}

QDateTime TNFSeR_NFSeBrasil::DataDia(const XmlNode& pai, const char* nome)
{
    const QString t = Texto(pai, nome);
    // The fifth character decides the form: "2024-05-31" has a dash there and is read year first,
    // "31/05/2024" has a digit and is read day first. The size test keeps at(4) within a short or
    // empty text.
    const bool anoPrimeiro = t.size() >= 5 && t.at(4) == QLatin1Char('-');
    return ObterConteudo(Filho(pai, nome), anoPrimeiro ? T::tcDatHor : T::tcDatVcto).toDateTime();
}

bool TNFSeR_NFSeBrasil::LerXml()
{
    // This test has to come before the declaration is added, since an empty text would no longer
    // be empty afterwards and the base would receive a declaration with no document.
    if (Arquivo.isEmpty())
        throw EZUDaException(QStringLiteral("Arquivo xml não carregado."));
    // Blanks before an existing declaration are ignored in the test, so a second declaration is
    // not added.
    if (!Arquivo.trimmed().startsWith(QLatin1String("<?xml")))
        Arquivo = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + Arquivo;
    return TNFSeR_ABRASFv1::LerXml();
}

bool TNFSeR_NFSeBrasil::LerXmlNfse(const XmlNode& raiz)
{
    // The root may be an element around "CompNfse", such as the "xml" element the provider's
    // queries hand over, or the element that holds "Nfse" directly; both are accepted.
    const XmlNode c = Filho(raiz, "CompNfse");
    const XmlNode no = c ? c : raiz;
    if (const XmlNode nfse = Filho(no, "Nfse"))
        LerInfNfse(nfse);
    // Cancellation and substitution are looked up beside "Nfse", not inside it, hence the outer
    // node.
    LerNfseCancelamento(no);
    LerNfseSubstituicao(no);
    LerCampoLink();
    return true;
}

void TNFSeR_NFSeBrasil::LerInfNfse(const XmlNode& no)
{
    const XmlNode inf = Filho(no, "InfNfse");
    if (!inf)
        return;
    bool ok = false;
    FNFSe.Numero = Texto(inf, "Numero");
    FNFSe.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    FNFSe.DataEmissao = DataDia(inf, "DataEmissao");
    FNFSe.NfseSubstituida = Texto(inf, "NfseSubstituida");
    FNFSe.IdentificacaoRps.Numero = Texto(inf, "NumeroRps");
    // Of the RPS identification the number alone is read from the document; series and type get
    // fixed values.
    FNFSe.IdentificacaoRps.Serie = QStringLiteral("1");
    FNFSe.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
    FNFSe.DataEmissaoRps = DataDia(inf, "DataEmissaoRps");
    FNFSe.NaturezaOperacao = NaturezaDe(Texto(inf, "NaturezaOperacao"));
    FNFSe.RegimeEspecialTributacao = FpAOwner.StrToRegimeEspecialTributacao(ok, Texto(inf, "RegimeEspecialTributacao"));
    FNFSe.OptanteSimplesNacional = FpAOwner.StrToSimNao(ok, Texto(inf, "OptanteSimplesNacional"));
    FNFSe.IncentivadorCultural = FpAOwner.StrToSimNao(ok, Texto(inf, "IncentivadorCultural"));
    // "YYYYMM": the first day of that month.
    const QString competencia = Texto(inf, "Competencia");
    if (!competencia.isEmpty()) {
        // "202405" gives year 2024 and month 5, so 1 May 2024 at midnight. "2024" is too short and
        // "202413" has no such month, and both raise the error; an empty text leaves the field as
        // it was.
        const QDate d(competencia.left(4).toInt(), competencia.mid(4, 2).toInt(), 1);
        if (competencia.size() < 6 || !d.isValid())
            throw EConvertError(QStringLiteral("\"%1\" não é uma data válida").arg(competencia));
        FNFSe.Competencia = QDateTime(d, QTime(0, 0));
    }
    // This must come before LerServico, which replaces the text with "Observacoes" when the
    // service group has one. In the other order that text would be lost.
    FNFSe.OutrasInformacoes = ComQuebras(Texto(inf, "OutrasInformacoes"));
    LerServico(inf);
    FNFSe.ValorCredito = Valor(inf, "ValorCredito");
    LerPrestadorServico(inf);
    LerTomador(inf);
    LerIntermediarioServico(inf);
    LerOrgaoGerador(inf);
    LerConstrucaoCivil(inf);
}

void TNFSeR_NFSeBrasil::LerServico(const XmlNode& no)
{
    const XmlNode g = Filho(no, "Servico");
    if (!g)
        return;
    TDadosServico& s = FNFSe.Servico;
    LerValores(g);
    s.ItemListaServico = NormatizarItemListaServico(Texto(g, "ItemListaServico"));
    s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
    // The description found for the code takes precedence; the one in the document serves when the
    // lookup gives nothing.
    if (s.xItemListaServico.isEmpty())
        s.xItemListaServico = Texto(g, "DescricaoItemListaServico");
    s.CodigoCnae = Texto(g, "CodigoCnae");
    s.CodigoTributacaoMunicipio = Texto(g, "CodigoTributacaoMunicipio");
    s.Discriminacao = ComQuebras(Texto(g, "Discriminacao"));
    const QString observacoes = Texto(g, "Observacoes");
    if (!observacoes.isEmpty())
        FNFSe.OutrasInformacoes = ComQuebras(observacoes);
    s.CodigoMunicipio = Texto(g, "CodigoMunicipio");
    const int prestacao = Texto(g, "MunicipioPrestacaoServico").toInt();
    // A missing or non-numeric code converts to 0 and leaves the town's name untouched. The state
    // returned by the lookup is not used.
    if (prestacao > 0) {
        QString uf, nome;
        ObterCidadeUF(prestacao, uf, nome);
        s.MunicipioPrestacaoServico = nome;
    }
}

void TNFSeR_NFSeBrasil::LerValores(const XmlNode& no)
{
    const XmlNode g = Filho(no, "Valores");
    if (!g)
        return;
    TValores& v = FNFSe.Servico.Valores;
    bool ok = false;
    // The returned NFS-e's names first, the RPS's (as its writer writes them) after.
    v.ValorServicos = Valor(g, "ValorServicos");
    v.ValorDeducoes = Valor(g, "ValorDeducoes");
    v.ValorPis = Valor(g, "ValorPIS", "ValorPis");
    v.ValorCofins = Valor(g, "ValorCOFINS", "ValorCofins");
    v.ValorInss = Valor(g, "ValorINSS", "ValorInss");
    v.ValorIr = Valor(g, "ValorIR", "ValorIr");
    v.ValorCsll = Valor(g, "ValorCSLL", "ValorCsll");
    // Unlike Valor, this falls back to the second name also when the first element is present but
    // empty.
    QString retido = Texto(g, "ISSRetido");
    if (retido.isEmpty())
        retido = Texto(g, "IssRetido");
    v.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, retido);
    v.ValorIss = Valor(g, "ValorISS", "ValorIss");
    v.OutrasRetencoes = Valor(g, "OutrasRetencoes");
    v.BaseCalculo = Valor(g, "BaseCalculo");
    v.Aliquota = Valor(g, "AliquotaServicos", "Aliquota");
    // A net value that is missing or zero leaves the one already in the note, while the other
    // amounts of this group are overwritten even with zero.
    const Decimal liquido = Valor(g, "ValorLiquidoNFSe").round(4);
    if (!liquido.isZero())
        v.ValorLiquidoNfse = liquido;
    v.ValorIssRetido = Valor(g, "ValorISSRetido");
    v.DescontoCondicionado = Valor(g, "ValorDescontoCondicionado", "DescontoCondicionado");
    v.DescontoIncondicionado = Valor(g, "ValorDescontoIncondicionado", "DescontoIncondicionado");
    // This total is computed, so the five values must have been read above. PIS 6.50, COFINS 30,
    // INSS 0, IR 15 and CSLL 10 give 61.50.
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    // Only the discounts are taken off, not deductions or withheld taxes: 1000 with discounts of
    // 50 and 20 gives 930.
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

void TNFSeR_NFSeBrasil::LerPrestadorServico(const XmlNode& no)
{
    const XmlNode g = Filho(no, "PrestadorServico");
    if (!g)
        return;
    LerIdentificacaoPrestador(g);
    FNFSe.Prestador.RazaoSocial = SemAmp(Texto(g, "RazaoSocial"));
    FNFSe.Prestador.NomeFantasia = SemAmp(Texto(g, "NomeFantasia"));
    LerEnderecoPrestador(g, "Endereco");
    LerContatoPrestador(g);
}

void TNFSeR_NFSeBrasil::LerIdentificacaoPrestador(const XmlNode& no)
{
    const XmlNode g = Filho(no, "IdentificacaoPrestador");
    if (!g)
        return;
    FNFSe.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(g, "CNPJ");
    FNFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(g, "InscricaoMunicipal");
}

void TNFSeR_NFSeBrasil::LerIdentificacaoTomador(const XmlNode& no)
{
    const XmlNode g = Filho(no, "IdentificacaoTomador");
    if (g) {
        TIdentificacao& id = FNFSe.Tomador.IdentificacaoTomador;
        id.CpfCnpj = Texto(g, "CpfCnpj");
        // The RPS, as the ABRASF writer writes it, nests the number by kind.
        if (id.CpfCnpj.isEmpty())
            id.CpfCnpj = DocumentoDe(g);
        id.InscricaoMunicipal = Texto(g, "InscricaoMunicipal");
        id.InscricaoEstadual = Texto(g, "InscricaoEstadual");
    }
    // This stands outside the test because the writer can leave the identification out, for a
    // taker abroad for instance, and still write e-mail and phone.
    LerContatoTomadorDireto(no);
}

void TNFSeR_NFSeBrasil::LerContatoTomadorDireto(const XmlNode& no)
{
    // The RPS carries e-mail and phone straight in "Tomador".
    TContato& c = FNFSe.Tomador.Contato;
    // Just an empty field is filled, so a contact already read from elsewhere is kept.
    if (c.Email.isEmpty())
        c.Email = Texto(no, "Email");
    if (c.Telefone.isEmpty())
        c.Telefone = Texto(no, "Telefone");
}

} // namespace kiv::fiscal::nfse
