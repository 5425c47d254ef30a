/*
 * Fills the record FNFSe from ISSDSF XML, either an RPS or a returned "Nota". LerXml chooses the
 * reader by the root's name; both readers copy header, provider, taker and tax elements, then call
 * LerDeducoes and LerItens, which rebuild the two lists and their totals. The NFS-e reader derives
 * ISS, net amount and tax base from those totals, so that work has to stay after the two calls.
 * Many of its assignments are conditional, so a "Nota" lacking an element leaves what FNFSe
 * already held.
 */
#include "fiscal/base/RegrasLayoutsNFSe.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/issdsf/TNFSeISSDSF.h"
#include "platform/text/Digits.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;

QString TNFSeR_ISSDSF::ComQuebras(const QString& texto) const
{
    // An empty search text would make QString::replace insert CR LF around every character, so
    // without a marker the text goes back as it came.
    if (FpQuebradeLinha.isEmpty())
        return texto;
    // The copy is needed because replace works in place and the parameter is const. With the
    // marker "<br >", "a<br >b" becomes a, CR LF, b.
    return QString(texto).replace(FpQuebradeLinha, QStringLiteral("\r\n"));
}

void TNFSeR_ISSDSF::LerTelefone(const XmlNode& no, const char* ddd, const char* numero, QString& telefone)
{
    // Area code and number are joined with no separator: "11" and "33334444" give "1133334444".
    // The writer splits them again by counting digits, so a separator would serve no purpose here.
    telefone = Texto(no, ddd) + Texto(no, numero);
}

// The kind by the root's name: "RPS" is the RPS, any other (a "Nota" record) the NFS-e.
bool TNFSeR_ISSDSF::LerXml()
{
    const XmlNode raiz = CarregarRaiz();
    tpXML = raiz.hasLocalName("RPS") ? TtpXML::txmlRPS : TtpXML::txmlNFSe;
    FNFSe.tpXML = tpXML;
    const bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
    // Runs after either reader, since both have to have filled the service data first.
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    // The document is dropped last, when nothing reads its nodes any more; the result lives on in
    // FNFSe.
    FDocument.reset();
    return ok;
}

namespace {

QString codigoIbge(const QString& cidade) { return CodCidadeToCodIBGE(cidade); }

// "A" not withheld, "R" withheld; a code the record does not give leaves the retention unknown.
TnfseSituacaoTributaria Retencao(const QString& codigo)
{
    // The comparison is case-sensitive: both readers upper-case "TipoRecolhimento" before calling,
    // and a lower-case "r" passed directly would come out as unknown.
    if (codigo == u"A")
        return TnfseSituacaoTributaria::stNormal;
    if (codigo == u"R")
        return TnfseSituacaoTributaria::stRetencao;
    return TnfseSituacaoTributaria::stNenhum;
}

} // namespace

// Reads an RPS by plain assignment: apart from the city codes, the taker's UF and the two lists, a
// field is overwritten without first testing whether its element has a value.
bool TNFSeR_ISSDSF::LerXmlRps(const XmlNode& no)
{
    TNFSe& n = FNFSe;
    n.Prestador.RazaoSocial = Texto(no, "RazaoSocialPrestador");
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(no, "InscricaoMunicipalPrestador");
    LerTelefone(no, "DDDPrestador", "TelefonePrestador", n.Prestador.Contato.Telefone);
    n.IdentificacaoRps.Serie = Texto(no, "SerieRPS");
    n.IdentificacaoRps.Numero = Texto(no, "NumeroRPS");
    n.DataEmissaoRps = Data(no, "DataEmissaoRPS");
    // Only the exact text "N" is normal; an absent situation reads as cancelled. The NFS-e reader
    // works the other way round, with "C" as the marked case and an absent element leaving the
    // status alone.
    n.StatusRps = Texto(no, "SituacaoRPS") == u"N" ? TStatusRPS::srNormal : TStatusRPS::srCancelado;
    n.RpsSubstituido.Serie = Texto(no, "SerieRPSSubstituido");
    n.RpsSubstituido.Numero = Texto(no, "NumeroRPSSubstituido");
    n.NfseSubstituida = Texto(no, "NumeroNFSeSubstituida");
    n.SeriePrestacao = Texto(no, "SeriePrestacao");

    TDadosTomador& t = n.Tomador;
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(no, "InscricaoMunicipalTomador");
    t.IdentificacaoTomador.CpfCnpj = Texto(no, "CPFCNPJTomador");
    t.IdentificacaoTomador.DocEstrangeiro = Texto(no, "DocTomadorEstrangeiro");
    t.RazaoSocial = Texto(no, "RazaoSocialTomador");
    t.Endereco.TipoLogradouro = Texto(no, "TipoLogradouroTomador");
    t.Endereco.Endereco = Texto(no, "LogradouroTomador");
    t.Endereco.Numero = Texto(no, "NumeroEnderecoTomador");
    t.Endereco.Complemento = Texto(no, "ComplementoEnderecoTomador");
    t.Endereco.TipoBairro = Texto(no, "TipoBairroTomador");
    t.Endereco.Bairro = Texto(no, "BairroTomador");
    t.Endereco.CEP = Texto(no, "CEPTomador");
    const QString cidade = Texto(no, "CidadeTomador");
    // The layout has its own city codes and the record keeps IBGE ones, hence the translation.
    // Without a city the code already in the record stays.
    if (!cidade.isEmpty())
        t.Endereco.CodigoMunicipio = codigoIbge(cidade);
    QString uf;
    // The state goes through a local variable so that a UF already in the record wins over the one
    // looked up. An empty city code turns into 0 in toInt.
    ObterCidadeUF(t.Endereco.CodigoMunicipio.toInt(), uf, t.Endereco.xMunicipio);
    if (t.Endereco.UF.isEmpty())
        t.Endereco.UF = uf;
    t.Contato.Email = Texto(no, "EmailTomador");
    LerTelefone(no, "DDDTomador", "TelefoneTomador", t.Contato.Telefone);

    TDadosServico& s = n.Servico;
    TValores& v = s.Valores;
    // Upper-cased before it is stored, because Retencao on the next line knows only "A" and "R".
    n.TipoRecolhimento = Texto(no, "TipoRecolhimento").toUpper();
    v.IssRetido = Retencao(n.TipoRecolhimento);
    n.ConstrucaoCivil.Endereco.CodigoMunicipio = Texto(no, "InscricaoMunicipalObra");
    s.CodigoCnae = Texto(no, "CodigoAtividade");
    const QString municipio = Texto(no, "MunicipioPrestacao");
    if (!municipio.isEmpty())
        s.CodigoMunicipio = codigoIbge(municipio);
    bool ok = false;
    s.Operacao = StrToOperacao(ok, Texto(no, "Operacao"));
    s.Tributacao = FpAOwner.StrToTributacao(ok, Texto(no, "Tributacao"));
    // This rate is read as tcDe4 here and as tcDe3 from a "Nota"; keep the difference when moving
    // code between the two readers.
    v.Aliquota = ObterConteudo(Filho(no, "AliquotaAtividade"), T::tcDe4).value<Decimal>();
    v.ValorPis = Dec(no, "ValorPIS");
    v.ValorCofins = Dec(no, "ValorCOFINS");
    v.ValorInss = Dec(no, "ValorINSS");
    v.ValorIr = Dec(no, "ValorIR");
    v.ValorCsll = Dec(no, "ValorCSLL");
    const auto dec4 = [&](const char* nome) { return ObterConteudo(Filho(no, nome), T::tcDe4).value<Decimal>(); };
    v.AliquotaPis = dec4("AliquotaPIS");
    v.AliquotaCofins = dec4("AliquotaCOFINS");
    v.AliquotaInss = dec4("AliquotaINSS");
    v.AliquotaIr = dec4("AliquotaIR");
    v.AliquotaCsll = dec4("AliquotaCSLL");
    n.OutrasInformacoes = ComQuebras(Texto(no, "DescricaoRPS"));
    n.MotivoCancelamento = Texto(no, "MotCancelamento");
    n.Intermediario.Identificacao.CpfCnpj = Texto(no, "CPFCNPJIntermediario");
    // For an RPS the totals left by these two calls are the end of it; net amount, base and
    // computed ISS are worked out only by the NFS-e reader.
    LerDeducoes(no);
    LerItens(no);
    return true;
}

// Merges a "Nota" into FNFSe. The provider, taker and activity blocks each hang on one element,
// and when that is empty the whole block is skipped and the earlier data, for instance from the
// RPS that was sent, survives.
bool TNFSeR_ISSDSF::LerXmlNfse(const XmlNode& no)
{
    TNFSe& n = FNFSe;
    n.Numero = Texto(no, "NumeroNota");
    // The number comes under either of two names; the second is looked at only when the first
    // gives nothing.
    if (n.Numero.isEmpty())
        n.Numero = Texto(no, "NumeroNFe");
    n.NumeroLote = Texto(no, "NumeroLote");
    n.CodigoVerificacao = Texto(no, "CodigoVerificacao");
    // The shorter spelling is an element name looked up in the XML, so correcting it would lose
    // the code in records that use it.
    if (n.CodigoVerificacao.isEmpty())
        n.CodigoVerificacao = Texto(no, "CodigoVerificao");
    n.DataEmissaoRps = ObterConteudo(Filho(no, "DataEmissaoRPS"), T::tcDat).toDateTime();
    n.DataEmissao = Data(no, "DataProcessamento");
    // Falls back on the RPS's date, which is why that one is read first.
    if (!n.DataEmissao.isValid())
        n.DataEmissao = n.DataEmissaoRps;
    // The competence follows the RPS's date, even when a processing date was found.
    n.Competencia = n.DataEmissaoRps;
    const QString situacao = Texto(no, "SituacaoRPS");
    // Either case of "C" cancels and any other text is normal; without the element the status is
    // not touched.
    if (!situacao.isEmpty())
        n.StatusRps = situacao.compare(u"C", Qt::CaseInsensitive) == 0 ? TStatusRPS::srCancelado : TStatusRPS::srNormal;
    // The provider's name decides for the whole block: without it, registration and telephone are
    // not overwritten either.
    if (!Texto(no, "RazaoSocialPrestador").isEmpty()) {
        n.Prestador.RazaoSocial = Texto(no, "RazaoSocialPrestador");
        n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(no, "InscricaoMunicipalPrestador");
        LerTelefone(no, "DDDPrestador", "TelefonePrestador", n.Prestador.Contato.Telefone);
    }
    n.IdentificacaoRps.Numero = Texto(no, "NumeroRPS");
    n.IdentificacaoRps.Serie = Texto(no, "SerieRPS");
    n.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
    // An ID already present is kept. Otherwise the digits of the RPS number serve, so "A-123"
    // gives "123".
    if (n.InfID.ID.isEmpty()) {
        QString d = platform::digitsOf(n.IdentificacaoRps.Numero);
        n.InfID.ID = d;
    }
    if (!Texto(no, "SeriePrestacao").isEmpty())
        n.SeriePrestacao = Texto(no, "SeriePrestacao");

    // As with the provider, a record without the taker's name leaves the whole taker as it was.
    if (!Texto(no, "RazaoSocialTomador").isEmpty()) {
        TDadosTomador& t = n.Tomador;
        t.RazaoSocial = Texto(no, "RazaoSocialTomador");
        t.IdentificacaoTomador.InscricaoMunicipal = Texto(no, "InscricaoMunicipalTomador");
        t.IdentificacaoTomador.CpfCnpj = Texto(no, "CPFCNPJTomador");
        t.Endereco.TipoLogradouro = Texto(no, "TipoLogradouroTomador");
        t.Endereco.Endereco = Texto(no, "LogradouroTomador");
        t.Endereco.Numero = Texto(no, "NumeroEnderecoTomador");
        t.Endereco.Complemento = Texto(no, "ComplementoEnderecoTomador");
        t.Endereco.TipoBairro = Texto(no, "TipoBairroTomador");
        if (!Texto(no, "BairroTomador").isEmpty())
            t.Endereco.Bairro = Texto(no, "BairroTomador");
        t.Endereco.CEP = Texto(no, "CEPTomador");
        const QString cidade = Texto(no, "CidadeTomador");
        if (!cidade.isEmpty()) {
            t.Endereco.CodigoMunicipio = codigoIbge(cidade);
            QString uf;
            ObterCidadeUF(t.Endereco.CodigoMunicipio.toInt(), uf, t.Endereco.xMunicipio);
            if (t.Endereco.UF.isEmpty())
                t.Endereco.UF = uf;
        }
        LerTelefone(no, "DDDTomador", "TelefoneTomador", t.Contato.Telefone);
        t.Contato.Email = Texto(no, "EmailTomador");
    }
    n.TipoRecolhimento = Texto(no, "TipoRecolhimento").toUpper();

    TDadosServico& s = n.Servico;
    TValores& v = s.Valores;
    const QString atividade = Texto(no, "CodigoAtividade");
    // Without an activity code none of the rates, withheld taxes, operation or taxation below are
    // read, and the calculations at the end use the values the record already had.
    if (!atividade.isEmpty()) {
        s.CodigoCnae = atividade;
        s.CodigoTributacaoMunicipio = atividade;
        const QString municipio = Texto(no, "MunicipioPrestacao");
        if (!municipio.isEmpty())
            s.CodigoMunicipio = codigoIbge(municipio);
        v.Aliquota = ObterConteudo(Filho(no, "AliquotaAtividade"), T::tcDe3).value<Decimal>();
        v.ValorPis = Dec(no, "ValorPIS");
        v.ValorCofins = Dec(no, "ValorCOFINS");
        v.ValorInss = Dec(no, "ValorINSS");
        v.ValorIr = Dec(no, "ValorIR");
        v.ValorCsll = Dec(no, "ValorCSLL");
        v.AliquotaPis = Dec(no, "AliquotaPIS");
        v.AliquotaCofins = Dec(no, "AliquotaCOFINS");
        v.AliquotaInss = Dec(no, "AliquotaINSS");
        v.AliquotaIr = Dec(no, "AliquotaIR");
        v.AliquotaCsll = Dec(no, "AliquotaCSLL");
        v.IssRetido = Retencao(n.TipoRecolhimento);
        // The sum covers the five federal taxes and leaves ISS out, since the net amount subtracts
        // withheld ISS separately. With 6.50 + 30.00 + 0 + 15.00 + 10.00 it is 61.50.
        v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
        bool ok = false;
        const QString operacao = Texto(no, "Operacao");
        s.Operacao = StrToOperacao(ok, operacao);
        n.DeducaoMateriais = operacao == u"B" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
        const QString tributacao = Texto(no, "Tributacao");
        s.Tributacao = FpAOwner.StrToTributacao(ok, tributacao);
        // This holds only if the switch on the operation, further down, does not assign the nature
        // again; for toSemDeducao and toComDeducaoMateriais it does.
        if (tributacao == u"K")
            n.NaturezaOperacao = TnfseNaturezaOperacao::no5;
        n.OptanteSimplesNacional = tributacao == u"H" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
        n.RegimeEspecialTributacao = tributacao == u"M" ? TnfseRegimeEspecialTributacao::retMicroempresarioIndividual
                                                         : TnfseRegimeEspecialTributacao::retNenhum;
    }
    if (!Texto(no, "DescricaoRPS").isEmpty())
        n.OutrasInformacoes = ComQuebras(Texto(no, "DescricaoRPS"));
    if (!Texto(no, "MotCancelamento").isEmpty())
        n.MotivoCancelamento = Texto(no, "MotCancelamento");
    if (!Texto(no, "CPFCNPJIntermediario").isEmpty())
        n.Intermediario.Identificacao.CpfCnpj = Texto(no, "CPFCNPJIntermediario");
    // The parser has already read "&amp;" as "&".
    n.Link = Texto(no, "URLNotaFiscal");
    // Has to come before the calculations below, which use the ValorDeducoes and ValorServicos
    // totals that these calls set.
    LerDeducoes(no);
    LerItens(no);

    // The nature depends on whether the service's municipality equals the provider's. This method
    // does not fill the provider's address, so that code must already be in FNFSe.
    switch (s.Operacao) {
    case TOperacao::toSemDeducao:
    case TOperacao::toComDeducaoMateriais:
        n.NaturezaOperacao = s.CodigoMunicipio == n.Prestador.Endereco.CodigoMunicipio ? TnfseNaturezaOperacao::no1
                                                                                        : TnfseNaturezaOperacao::no2;
        break;
    case TOperacao::toImuneIsenta:
        if (s.Tributacao == TTributacao::ttIsentaISS)
            n.NaturezaOperacao = TnfseNaturezaOperacao::no3;
        else if (s.Tributacao == TTributacao::ttImune)
            n.NaturezaOperacao = TnfseNaturezaOperacao::no4;
        break;
    default: break;
    }
    // ISS is worked out when either amount is still zero and there is a rate: 3.5 on services of
    // 1000.00 gives 35.00. The withheld amount follows only when the retention code was "R".
    if ((v.ValorIssRetido.isZero() || v.ValorIss.isZero()) && v.Aliquota > Decimal()) {
        v.ValorIss = (v.Aliquota * v.ValorServicos / Decimal(100)).round(2);
        if (v.IssRetido == TnfseSituacaoTributaria::stRetencao)
            v.ValorIssRetido = v.ValorIss;
    }
    // Services of 1000.00 with 61.50 federal taxes, 100.00 deductions, no discounts and 35.00
    // withheld ISS leave 803.50.
    v.ValorLiquidoNfse = v.ValorServicos - (v.RetencoesFederais + v.ValorDeducoes + v.DescontoCondicionado
                                            + v.DescontoIncondicionado + v.ValorIssRetido);
    // The conditional discount stays in the base: 1000.00 less 100.00 deductions and 20.00
    // unconditional discount is 880.00.
    v.BaseCalculo = v.ValorServicos - (v.ValorDeducoes + v.DescontoIncondicionado);
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    return true;
}

void TNFSeR_ISSDSF::LerDeducoes(const XmlNode& no)
{
    const XmlNode g = Filho(no, "Deducoes");
    const QList<XmlNode> lista = g ? g.childElements(QStringLiteral("Deducao")) : QList<XmlNode>{};
    // Returning before Clear keeps the deductions and the total the record already had when the
    // XML brings none.
    if (lista.isEmpty())
        return;
    TDadosServico& s = FNFSe.Servico;
    // List and total restart together, so reading into a filled record does not count a deduction
    // twice.
    s.Deducao.Clear();
    s.Valores.ValorDeducoes = Decimal();
    for (const XmlNode& d : lista) {
        TDeducaoCollectionItem& i = s.Deducao.New();
        bool ok = false;
        i.DeducaoPor = FpAOwner.StrToDeducaoPor(ok, Texto(d, "DeducaoPor"));
        // The type's text is resolved by TipoDeducaoDSFDe and not by the provider's code table;
        // each of its results is mapped by hand.
        switch (TipoDeducaoDSFDe(Texto(d, "TipoDeducao"))) {
        case TipoDeducaoDSF::Materiais: i.TipoDeducao = TTipoDeducao::tdMateriais; break;
        case TipoDeducaoDSF::SubEmpreitada: i.TipoDeducao = TTipoDeducao::tdSubEmpreitada; break;
        case TipoDeducaoDSF::Valor: i.TipoDeducao = TTipoDeducao::tdValor; break;
        case TipoDeducaoDSF::Veiculacao: i.TipoDeducao = TTipoDeducao::tdVeiculacao; break;
        case TipoDeducaoDSF::Nenhum: i.TipoDeducao = TTipoDeducao::tdNenhum; break;
        }
        i.CpfCnpjReferencia = Texto(d, "CPFCNPJReferencia");
        i.NumeroNFReferencia = Texto(d, "NumeroNFReferencia");
        i.ValorTotalReferencia = Dec(d, "ValorTotalReferencia");
        i.PercentualDeduzir = Dec(d, "PercentualDeduzir");
        i.ValorDeduzir = Dec(d, "ValorDeduzir");
        // The total adds the amounts as given and does not apply PercentualDeduzir: 50.00 and
        // 25.50 make 75.50.
        s.Valores.ValorDeducoes = s.Valores.ValorDeducoes + i.ValorDeduzir;
    }
}

void TNFSeR_ISSDSF::LerItens(const XmlNode& no)
{
    const XmlNode g = Filho(no, "Itens");
    const QList<XmlNode> lista = g ? g.childElements(QStringLiteral("Item")) : QList<XmlNode>{};
    // As with the deductions, no items means the list and the services total stay as they were.
    if (lista.isEmpty())
        return;
    TDadosServico& s = FNFSe.Servico;
    s.ItemServico.Clear();
    s.Valores.ValorServicos = Decimal();
    for (const XmlNode& e : lista) {
        TItemServicoCollectionItem& i = s.ItemServico.New();
        i.Descricao = ComQuebras(Texto(e, "DiscriminacaoServico"));
        i.Quantidade = Dec(e, "Quantidade");
        i.ValorUnitario = Dec(e, "ValorUnitario");
        i.ValorTotal = Dec(e, "ValorTotal");
        // Only "S" is taxable; an absent or different text counts as no.
        i.Tributavel = Texto(e, "Tributavel") == u"S" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
        // The services total comes from each item's own ValorTotal, not from quantity times unit
        // price, so the town's rounding is kept.
        s.Valores.ValorServicos = s.Valores.ValorServicos + i.ValorTotal;
    }
}

} // namespace kiv::fiscal::nfse
