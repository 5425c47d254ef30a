/*
 * Fills the note FNFSe from an Agili XML or from an INI file. LerXml picks the kind from the root
 * element; a returned note passes through LerXmlNfse for its own header and then, like an RPS,
 * through LerDeclaracao for the shared body. LerDeclaracao reads the items before the service
 * codes, because LerListaServico leaves those codes in FpCodCNAE and FpCodLCServ. Totais derives
 * sums from values already stored, so it runs after them on both the XML and the INI path.
 */
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/agili/TNFSeAgili.h"
#include "platform/ini/IniFile.h"

namespace kiv::fiscal::nfse {

using rps::Digitos;

// An absent, blank or unreadable number gives zero, not an error. The text uses a point for
// decimals and the result is rounded: "2.0156" with three places gives 2.016.
Decimal TNFSeR_Agili::Dec(const XmlNode& pai, const char* nome, int casas)
{
    const QString t = Texto(pai, nome).trimmed();
    return t.isEmpty() ? Decimal() : Decimal::tryParse(t, QLatin1Char('.')).value_or(Decimal()).round(casas);
}

bool TNFSeR_Agili::LerXml()
{
    const XmlNode raiz = CarregarRaiz();
    // The kind by the root's name: an RPS that names the note it replaces is still an RPS.
    tpXML = raiz.localName() == u"Nfse" ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
    FNFSe.tpXML = tpXML;
    if (tpXML == TtpXML::txmlNFSe) {
        LerXmlNfse(raiz);
    } else {
        // The declaration may be wrapped or stand directly under the root, so the second name is
        // tried when the first is missing. With neither, LerDeclaracao gets a null node and
        // returns, and the read still ends in true.
        const XmlNode d = Filho(raiz, "DeclaracaoPrestacaoServico");
        LerDeclaracao(d ? d : Filho(raiz, "InfDeclaracaoPrestacaoServico"));
    }
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    FDocument.reset();
    return true;
}

void TNFSeR_Agili::LerXmlNfse(const XmlNode& no)
{
    // LerDeclaracao copies these two fields into the service even if no item sets them, so a note
    // without items must not inherit the codes of an earlier read.
    FpCodCNAE.clear();
    FpCodLCServ.clear();
    FNFSe.Numero = Texto(no, "Numero");
    FNFSe.CodigoVerificacao = Texto(no, "CodigoAutenticidade");
    FNFSe.DataEmissao = Data(no, "DataEmissao");
    const XmlNode s = Filho(no, "SituacaoNfse");
    const QString situacao = Texto(s, "Codigo");
    // Codes other than "-8" and "-2" leave the status as it was. The reason for cancelling is read
    // for "-2" alone.
    if (situacao == u"-8")
        FNFSe.SituacaoNfse = TStatusNFSe::snNormal;
    else if (situacao == u"-2") {
        FNFSe.SituacaoNfse = TStatusNFSe::snCancelado;
        FNFSe.MotivoCancelamento = Texto(s, "MotivoCancelamento");
    }
    const XmlNode m = Filho(Filho(no, "IdentificacaoOrgaoGerador"), "Municipio");
    FNFSe.OrgaoGerador.CodigoMunicipio = Texto(m, "CodigoMunicipioIBGE");
    FNFSe.OrgaoGerador.Uf = Texto(m, "Uf");
    const XmlNode p = Filho(no, "DadosPrestador");
    if (p) {
        FNFSe.Prestador.RazaoSocial = Texto(p, "RazaoSocial");
        FNFSe.Prestador.NomeFantasia = Texto(p, "NomeFantasia");
        LerEndereco(Filho(p, "Endereco"), FNFSe.Prestador.Endereco);
        // LerEndereco takes just the country's code, so its name is read separately for the
        // issuer.
        FNFSe.Prestador.Endereco.xPais = Texto(Filho(Filho(p, "Endereco"), "Pais"), "Descricao");
        FNFSe.Prestador.Contato.Telefone = Texto(Filho(p, "Contato"), "Telefone");
        FNFSe.Prestador.Contato.Email = Texto(Filho(p, "Contato"), "Email");
    }
    LerDeclaracao(Filho(no, "DeclaracaoPrestacaoServico"));
    LerCampoLink();
}

// Fills an address for the issuer or the customer. A missing element returns at once and leaves
// the target as it was.
void TNFSeR_Agili::LerEndereco(const XmlNode& no, TEndereco& e)
{
    if (!no)
        return;
    e.TipoLogradouro = Texto(no, "TipoLogradouro");
    e.Endereco = Texto(no, "Logradouro");
    e.Numero = Texto(no, "Numero");
    e.Complemento = Texto(no, "Complemento");
    e.Bairro = Texto(no, "Bairro");
    const XmlNode m = Filho(no, "Municipio");
    QString codigo = Texto(m, "CodigoMunicipioIBGE");
    // A short municipality code keeps its first two digits, and the rest is filled with zeros to
    // five: "52123" splits into "52" and "123" and becomes "5200123". An empty code stays empty.
    if (!codigo.isEmpty() && codigo.size() < 7)
        codigo = codigo.left(2) + QString::number(codigo.mid(2, 5).toInt()).rightJustified(5, QLatin1Char('0'));
    e.CodigoMunicipio = codigo;
    e.UF = Texto(m, "Uf");
    QString uf, nome;
    // The city's name comes from this lookup by code, not from the XML. The state in the document
    // wins, and the one looked up fills in when it is empty.
    ObterCidadeUF(codigo.toInt(), uf, nome);
    e.xMunicipio = nome;
    if (e.UF.isEmpty())
        e.UF = uf;
    e.CodigoPais = Int(Filho(no, "Pais"), "CodigoPaisBacen");
    e.CEP = Texto(no, "Cep");
}

// Reads the body shared by the RPS and the returned note. The order matters in two places: the
// items come before the service codes, and the values and the ISS situation before Totais.
void TNFSeR_Agili::LerDeclaracao(const XmlNode& no)
{
    if (!no)
        return;
    const IZUDaNFSeXProvider& prov = FpAOwner;
    bool ok = false;
    const XmlNode ip = Filho(no, "IdentificacaoPrestador");
    const XmlNode cp = Filho(ip, "CpfCnpj");
    // The issuer's CNPJ is preferred and the CPF is the fallback; the customer below is read the
    // other way round.
    FNFSe.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(cp, "Cnpj").isEmpty() ? Texto(cp, "Cpf") : Texto(cp, "Cnpj");
    FNFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(ip, "InscricaoMunicipal");

    const XmlNode rps = Filho(no, "Rps");
    FNFSe.DataEmissaoRps = ObterConteudo(Filho(rps, "DataEmissao"), TZUDaTipoCampo::tcDat).toDateTime();
    const XmlNode id = Filho(rps, "IdentificacaoRps");
    FNFSe.IdentificacaoRps.Numero = Texto(id, "Numero");
    FNFSe.IdentificacaoRps.Serie = Texto(id, "Serie");
    FNFSe.IdentificacaoRps.Tipo = prov.StrToTipoRPS(ok, Texto(id, "Tipo"));
    // Built the same way as in the writer's GerarXml: number "12-3" with series "A" gives "123A".
    FNFSe.InfID.ID = Digitos(FNFSe.IdentificacaoRps.Numero) + FNFSe.IdentificacaoRps.Serie;

    const XmlNode t = Filho(no, "DadosTomador");
    FNFSe.Tomador.RazaoSocial = Texto(t, "RazaoSocial");
    FNFSe.Tomador.IdentificacaoTomador.InscricaoEstadual = Texto(t, "InscricaoEstadual");
    const XmlNode it = Filho(t, "IdentificacaoTomador");
    FNFSe.Tomador.IdentificacaoTomador.InscricaoMunicipal = Texto(it, "InscricaoMunicipal");
    const XmlNode ct = Filho(it, "CpfCnpj");
    FNFSe.Tomador.IdentificacaoTomador.CpfCnpj = Texto(ct, "Cpf").isEmpty() ? Texto(ct, "Cnpj") : Texto(ct, "Cpf");
    LerEndereco(Filho(t, "Endereco"), FNFSe.Tomador.Endereco);
    FNFSe.Tomador.Contato.Telefone = Texto(Filho(t, "Contato"), "Telefone");
    FNFSe.Tomador.Contato.Email = Texto(Filho(t, "Contato"), "Email");

    // Without this group the field keeps its value instead of being converted from an empty code.
    // The same holds for the two guarded groups further down.
    if (const XmlNode g = Filho(no, "RegimeEspecialTributacao"))
        FNFSe.RegimeEspecialTributacao = prov.StrToRegimeEspecialTributacao(ok, Texto(g, "Codigo"));
    FNFSe.OptanteSimplesNacional = prov.StrToSimNao(ok, Texto(no, "OptanteSimplesNacional"));
    FNFSe.NfseSubstituida = Texto(no, "NfseSubstituida");
    FNFSe.OptanteMEISimei = prov.StrToSimNao(ok, Texto(no, "OptanteMEISimei"));
    TDadosServico& s = FNFSe.Servico;
    if (const XmlNode g = Filho(no, "ResponsavelISSQN"))
        s.ResponsavelRetencao = prov.StrToResponsavelRetencao(ok, Texto(g, "Codigo"));
    if (const XmlNode g = Filho(no, "ExigibilidadeISSQN"))
        s.ExigibilidadeISS = prov.StrToExigibilidadeISS(ok, Texto(g, "Codigo"));
    LerListaServico(Filho(no, "ListaServico"));
    // The activity may come under one of three tags, as the writer chooses its tag by
    // configuration. The first one with text wins, in this order.
    s.CodigoTributacaoMunicipio = Texto(no, "CodigoAtividadeEconomica");
    if (s.CodigoTributacaoMunicipio.isEmpty())
        s.CodigoTributacaoMunicipio = Texto(no, "CodigoCnaeAtividadeEconomica");
    if (s.CodigoTributacaoMunicipio.isEmpty())
        s.CodigoTributacaoMunicipio = Texto(no, "ItemLei116AtividadeEconomica");
    // These hold the codes of the last item read, since LerListaServico overwrites them on each
    // pass; the description below is then looked up from the normalised code.
    s.CodigoCnae = FpCodCNAE;
    s.ItemListaServico = FpCodLCServ;
    s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
    s.NumeroProcesso = Texto(no, "BeneficioProcesso");

    TValores& v = s.Valores;
    v.ValorServicos = Dec(no, "ValorServicos");
    v.DescontoIncondicionado = Dec(no, "ValorDescontos");
    v.ValorPis = Dec(no, "ValorPis");
    v.ValorCofins = Dec(no, "ValorCofins");
    v.ValorInss = Dec(no, "ValorInss");
    v.ValorIr = Dec(no, "ValorIrrf");
    v.ValorCsll = Dec(no, "ValorCsll");
    v.valorOutrasRetencoes = Dec(no, "ValorOutrasRetencoes");
    v.BaseCalculo = Dec(no, "ValorBaseCalculoISSQN");
    // The rate keeps three decimals, while the amounts around it are rounded to two.
    v.Aliquota = Dec(no, "AliquotaISSQN", 3);
    v.ValorIss = Dec(no, "ValorISSQNCalculado");
    // Whatever does not convert to "yes" counts as not withheld, and Totais then sets the withheld
    // ISS to zero.
    if (prov.StrToSimNao(ok, Texto(no, "ISSQNRetido")) == TnfseSimNao::snSim)
        v.IssRetido = TnfseSituacaoTributaria::stRetencao;
    else
        v.IssRetido = TnfseSituacaoTributaria::stNormal;
    v.ValorLiquidoNfse = Dec(no, "ValorLiquido");
    Totais();
    FNFSe.OutrasInformacoes = Texto(no, "Observacao");
    // The guard matters because QString::replace with an empty search text would put the line
    // break around every character.
    if (!FpQuebradeLinha.isEmpty())
        FNFSe.OutrasInformacoes.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    // When the group is present it sets the service's municipality, country and place of incidence
    // together, so the three stay in step.
    if (const XmlNode m = Filho(no, "MunicipioIncidencia")) {
        s.CodigoMunicipio = Texto(m, "CodigoMunicipioIBGE");
        s.CodigoPais = 1058;
        s.MunicipioIncidencia = s.CodigoMunicipio.toInt();
    }
}

// Federal retentions are summed but not taken off the note's total, which is services less both
// discounts: 1000 with 10 conditional and 50 unconditional gives 940. An ISS situation other than
// withheld or normal leaves ValorIssRetido as it was.
void TNFSeR_Agili::Totais()
{
    TValores& v = FNFSe.Servico.Valores;
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    if (v.IssRetido == TnfseSituacaoTributaria::stRetencao)
        v.ValorIssRetido = v.ValorIss;
    else if (v.IssRetido == TnfseSituacaoTributaria::stNormal)
        v.ValorIssRetido = Decimal();
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

bool TNFSeR_Agili::LerIni()
{
    const platform::IniFile ini = CarregarIni();
    FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
    const bool nota = ini.readString(u"IdentificacaoNFSe", u"TipoXML") == u"NFSE";
    // The core's sections hold every key of the layout's.
    LerIniRps(ini);
    // Set after the core's read so that the kind given by TipoXML is the one that stands.
    FNFSe.tpXML = nota ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
    if (nota) {
        FNFSe.MotivoCancelamento = ini.readString(u"IdentificacaoNFSe", u"MotivoCancelamento", FNFSe.MotivoCancelamento);
        LerIniDadosPrestador(ini);
        // The sums must follow LerIniRps, which supplies the values; they replace totals already
        // held in the note.
        Totais();
    }
    TItemServicoCollection& itens = FNFSe.Servico.ItemServico;
    for (int i = 0; i < itens.Count(); ++i) {
        // Sections count from 001 while items count from 0, so the first item looks for
        // "DadosProssionalParceiro001". A missing section skips that item and the loop goes on, so
        // gaps in the numbering are allowed.
        const QString sec = QStringLiteral("DadosProssionalParceiro%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        if (!ini.sectionExists(sec))
            continue;
        TDadosProfissionalParceiro& pp = itens[i].DadosProfissionalParceiro;
        pp.IdentificacaoParceiro.CpfCnpj = ini.readString(sec, u"CpfCnpj");
        pp.IdentificacaoParceiro.InscricaoMunicipal = ini.readString(sec, u"InscricaoMunicipal");
        pp.RazaoSocial = ini.readString(sec, u"RazaoSocial");
        pp.PercentualProfissionalParceiro =
            Decimal::tryParse(ini.readString(sec, u"PercentualProfissionalParceiro").trimmed(), QLatin1Char('.')).value_or(Decimal());
    }
    return true;
}

void TNFSeR_Agili::LerListaServico(const XmlNode& no)
{
    if (!no)
        return;
    // Items are appended to the list, which is not emptied here.
    for (const XmlNode& d : no.childElements(QStringLiteral("DadosServico"))) {
        TItemServicoCollectionItem& i = FNFSe.Servico.ItemServico.New();
        i.Descricao = Texto(d, "Discriminacao");
        if (!FpQuebradeLinha.isEmpty())
            i.Descricao.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
        FpCodCNAE = Texto(d, "CodigoCnae");
        FpCodLCServ = Texto(d, "ItemLei116");
        if (!FpCodLCServ.isEmpty()) {
            // Brings the service code to the form "99.99". "7.02" gives 702, padded to "0702" and
            // written "07.02". A number up to 99 is taken as a group without a subitem and gets
            // 01: "7" becomes 701 and then "07.01".
            const qlonglong n = Digitos(FpCodLCServ).toLongLong();
            const QString t = QString::number(n > 99 ? n : n * 100 + 1).rightJustified(4, QLatin1Char('0'));
            FpCodLCServ = t.left(2) + QLatin1Char('.') + t.mid(2, 2);
        }
        i.Quantidade = Dec(d, "Quantidade", 6);
        i.ValorUnitario = Dec(d, "ValorServico");
        // Quantity times unit price, before the discount: 2.5 at 40.00 gives 100.
        i.ValorTotal = i.ValorUnitario * i.Quantidade;
        i.DescontoIncondicionado = Dec(d, "ValorDesconto");
        if (const XmlNode pp = Filho(d, "DadosProfissionalParceiro")) {
            const XmlNode id = Filho(pp, "IdentificacaoProfissionalParceiro");
            // The partner's document is looked for in three places: a Cnpj directly under the
            // identification, then the Cpf and last the Cnpj inside CpfCnpj.
            QString doc = Texto(id, "Cnpj");
            if (doc.isEmpty())
                doc = Texto(Filho(id, "CpfCnpj"), "Cpf");
            if (doc.isEmpty())
                doc = Texto(Filho(id, "CpfCnpj"), "Cnpj");
            // More than 11 characters cannot be a CPF, so the text is treated as a CNPJ and filled
            // with zeros on the left to 14; one of 13 characters gains a single zero.
            if (doc.size() > 11)
                doc = doc.trimmed().rightJustified(14, QLatin1Char('0'));
            i.DadosProfissionalParceiro.IdentificacaoParceiro.CpfCnpj = doc;
            i.DadosProfissionalParceiro.IdentificacaoParceiro.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
            i.DadosProfissionalParceiro.RazaoSocial = Texto(pp, "RazaoSocial");
            i.DadosProfissionalParceiro.PercentualProfissionalParceiro = Dec(pp, "PercentualProfissionalParceiro");
        }
    }
}

} // namespace kiv::fiscal::nfse
