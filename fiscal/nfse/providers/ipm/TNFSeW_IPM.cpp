/*
 * Builds the XML of a service note (NFS-e) in the IPM layout from the data held in FNFSe. GerarXml
 * is the entry: it loads the configuration, creates the nfse root and hangs on it the groups that
 * the other Gerar methods return, in the order of the calls. Those methods share FNFSe and the
 * occurrence settings, so the configuration has to run first. A group that does not apply comes
 * back as an empty node, and a list of more than ten entries raises an alert without stopping.
 * TNFSeW_IPM101 differs here in its configuration alone.
 */
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/ipm/TNFSeIPM.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::Digitos;

namespace {

// The layout's city code of an IBGE code; a code that is not a number counts as 0.
QString cidade(const QString& ibge) { return CodIBGEToCodCidade(ibge.trimmed().toInt()); }

// Versions 1.00 and 1.01 mark a test note in the file itself; in another version, or outside the
// test environment, GerarXml writes the ordinary identifier and no nfse_teste.
bool homologacaoAntiga(const TNFSeWClass& w)
{
    return (w.VersaoNFSe == TVersaoNFSe::ve100 || w.VersaoNFSe == TVersaoNFSe::ve101)
           && w.Ambiente == TZUDaTipoAmbiente::taHomologacao;
}

} // namespace

namespace ipm {

// Reaches the document only through its two callbacks: grupo creates an element and campo writes a
// leaf with a maximum size. The calls run in the order the elements take in the output, so moving
// a line moves its tag.
XmlNode GrupoIBSCBSNota(const TIBSCBSNfse& g, const std::function<XmlNode(const char*)>& grupo,
                        const std::function<void(XmlNode&, const char*, int, const Decimal&)>& campo)
{
    // The child joins its parent before it has content; the node returned stands for that same
    // element, so leaves written to it later end up inside the tree.
    const auto filho = [&](XmlNode& pai, const char* nome) {
        XmlNode n = grupo(nome);
        pai.appendChild(n);
        return n;
    };
    XmlNode r = grupo("IBSCBS");
    campo(r, "pRedutor", 2, g.pRedutor);
    XmlNode v = filho(r, "valores");
    campo(v, "vBC", 15, g.valores.vBC);
    XmlNode uf = filho(v, "uf");
    campo(uf, "pIBSUF", 2, g.valores.uf.pIBSUF);
    campo(uf, "pRedAliqUF", 3, g.valores.uf.pRedAliqUF);
    campo(uf, "pAliqEfetUF", 2, g.valores.uf.pAliqEfetUF);
    XmlNode mun = filho(v, "mun");
    campo(mun, "pIBSMun", 2, g.valores.mun.pIBSMun);
    campo(mun, "pRedAliqMun", 3, g.valores.mun.pRedAliqMun);
    campo(mun, "pAliqEfetMun", 2, g.valores.mun.pAliqEfetMun);
    XmlNode fed = filho(v, "fed");
    campo(fed, "pCBS", 2, g.valores.fed.pCBS);
    campo(fed, "pRedAliqCBS", 3, g.valores.fed.pRedAliqCBS);
    campo(fed, "pAliqEfetCBS", 2, g.valores.fed.pAliqEfetCBS);
    const TtotCIBS& t = g.totCIBS;
    XmlNode tot = filho(r, "totCIBS");
    campo(tot, "vTotNF", 15, t.vTotNF);
    XmlNode ibs = filho(tot, "gIBS");
    campo(ibs, "vIBSTot", 15, t.gIBS.vIBSTot);
    XmlNode cp = filho(ibs, "gIBSCredPres");
    campo(cp, "pCredPresIBS", 2, t.gIBS.gIBSCredPres.pCredPresIBS);
    campo(cp, "vCredPresIBS", 15, t.gIBS.gIBSCredPres.vCredPresIBS);
    XmlNode uft = filho(ibs, "gIBSUFTot");
    campo(uft, "vDifUF", 15, t.gIBS.gIBSUFTot.vDifUF);
    campo(uft, "vIBSUF", 15, t.gIBS.gIBSUFTot.vIBSUF);
    XmlNode munt = filho(ibs, "gIBSMunTot");
    campo(munt, "vDifMun", 15, t.gIBS.gIBSMunTot.vDifMun);
    campo(munt, "vIBSMun", 15, t.gIBS.gIBSMunTot.vIBSMun);
    XmlNode cbs = filho(tot, "gCBS");
    XmlNode cpc = filho(cbs, "gCBSCredPres");
    campo(cpc, "pCredPresCBS", 2, t.gCBS.gCBSCredPres.pCredPresCBS);
    campo(cpc, "vCredPresCBS", 15, t.gCBS.gCBSCredPres.vCredPresCBS);
    campo(cbs, "vDifCBS", 15, t.gCBS.vDifCBS);
    campo(cbs, "vCBS", 15, t.gCBS.vCBS);
    return r;
}

} // namespace ipm

// The test looks at the group declared for the note (FNFSe.IBSCBS), while the figures come from
// FNFSe.infNFSe.IBSCBS. Without both a CST and a cClassTrib the method returns an empty node, and
// GerarNF hands that to Anexar like its other groups.
XmlNode TNFSeW_IPM::GerarIBSCBSNota()
{
    const TgIBSCBS& g = FNFSe.IBSCBS.valores.trib.gIBSCBS;
    if (g.CST == TCSTIBSCBS::cstNenhum || g.cClassTrib.isEmpty())
        return {};
    return ipm::GrupoIBSCBSNota(
        FNFSe.infNFSe.IBSCBS, [this](const char* nome) { return Grupo(QString::fromLatin1(nome)); },
        [this](XmlNode& pai, const char* nome, int max, const Decimal& v) {
            Campo(pai, T::tcDe2, QString::fromLatin1(nome), 1, max, 1, rps::qv(v));
        });
}

// The base configuration runs first, because the assignments below replace what it set. GerarXml
// calls this on each run, so a value set in these members from outside does not survive to the
// next document.
void TNFSeW_IPM::Configuracao()
{
    TNFSeWClass::Configuracao();
    FpGerarID = false;
    FpNrOcorrTagsTomador = 1;
    // GerarItens passes this as the occurrence setting of codigo_atividade; TNFSeW_IPM101 may
    // replace it with 1.
    FpNrOcorrCodigoAtividade = -1;
    NrOcorrindDest = -1;
    GerarDest = false;
    GerargReeRepRes = false;
}

void TNFSeW_IPM101::Configuracao()
{
    TNFSeW_IPM::Configuracao();
    // GerarXml reads this flag to decide whether the root carries an id attribute. The base call
    // has just set it to false, so the order of the two steps matters.
    FpGerarID = true;
    FpNrOcorrTagsTomador = 1;
    // Only a GerarTag parameter that has the value codigo_atividade asks for the tag; otherwise
    // the -1 from the base call stays.
    if (FpAOwner.ConfigGeral().Params.ParamTemValor(QStringLiteral("GerarTag"), QStringLiteral("codigo_atividade")))
        FpNrOcorrCodigoAtividade = 1;
}

// Warns but does not cut: the callers invoke it after their loop, when the entries are already in
// the tree. Ten entries pass in silence, eleven give one alert under the tag's name.
void TNFSeW_IPM::LimiteLista(int quantos, const QString& tag)
{
    if (quantos > 10)
        AdicionarAlerta(QStringLiteral("#"), tag, QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 10"),
                        {});
}

// Returns true at its end whatever alerts were raised, so a caller learns of problems from
// ListaDeAlertas and not from the result.
bool TNFSeW_IPM::GerarXml()
{
    // Has to come before the root is built: FpGerarID and the occurrence settings used below are
    // set in it.
    Configuracao();
    ListaDeAlertas().clear();
    // Set before the first value is written, so that amounts come out with a decimal comma.
    Opcoes().DecimalChar = QLatin1Char(',');
    const TConfigGeral& g = FpAOwner.ConfigGeral();
    FpNaoGerarGrupoRps = g.Params.TemParametro(QStringLiteral("NaoGerarGrupoRps"));

    FDocument = std::make_unique<XmlDocument>();
    FNFSe.InfID.ID = FNFSe.IdentificacaoRps.Numero;
    XmlNode raiz = CreateElement(QStringLiteral("nfse"));
    if (FpGerarID)
        raiz.setAttribute(g.Identificador.isEmpty() ? QStringLiteral("Id") : g.Identificador, FNFSe.InfID.ID);
    FDocument->setRoot(raiz);
    // Has to precede GerarItens, which falls back on Servico.Discriminacao for items without a
    // description.
    if (FormatoDiscriminacao != TFormatoDiscriminacao::fdNenhum)
        GerarDiscriminacao();

    // Number 15 and series 1 give 15.1, hence nfse_15.1, or nfseh_15.1 for a test note in version
    // 1.00 or 1.01.
    const QString ident = FNFSe.IdentificacaoRps.Numero + QLatin1Char('.') + FNFSe.IdentificacaoRps.Serie;
    if (homologacaoAntiga(*this)) {
        if (!FpNaoGerarGrupoRps)
            Campo(raiz, T::tcStr, QStringLiteral("identificador"), 1, 80, 0, QString(QStringLiteral("nfseh_") + ident));
        Campo(raiz, T::tcStr, QStringLiteral("nfse_teste"), 1, 1, 1, QStringLiteral("1"));
    } else if (!FpNaoGerarGrupoRps) {
        Campo(raiz, T::tcStr, QStringLiteral("identificador"), 1, 80, 0, QString(QStringLiteral("nfse_") + ident));
    }
    Anexar(raiz, GerarRps());
    Anexar(raiz, GerarNF());
    Anexar(raiz, GerarPrestador());
    Anexar(raiz, GerarTomador());
    Anexar(raiz, GerarItens());
    const TIBSCBSDPS& i = FNFSe.IBSCBS;
    // One sign is enough for the IBSCBS group: a recipient name, a property's cCIB, its CEP, its
    // cEndPost, or a CST. With none of them the group is left out.
    if (!i.dest.xNome.isEmpty() || !i.imovel.cCIB.isEmpty() || !i.imovel.ender.CEP.isEmpty()
        || !i.imovel.ender.endExt.cEndPost.isEmpty() || i.valores.trib.gIBSCBS.CST != TCSTIBSCBS::cstNenhum)
        Anexar(raiz, GerarIBSCBSDPS(i));
    Anexar(raiz, GerarGenericos());
    // Payment terms go out for a normal note in version 1.01; a cancelled note or another version
    // has no forma_pagamento.
    if (FNFSe.SituacaoNfse == TStatusNFSe::snNormal && VersaoNFSe == TVersaoNFSe::ve101)
        Anexar(raiz, GerarFormaPagamento());
    return true;
}

// The group exists only for a number above zero: an empty number, 0 or a text such as A12 gives an
// empty node. The conversion serves just this test; the tag receives the original text, so 0012 is
// handed over with its zeros.
XmlNode TNFSeW_IPM::GerarRps()
{
    bool ok = false;
    const qlonglong numero = FNFSe.IdentificacaoRps.Numero.trimmed().toLongLong(&ok);
    if (!ok || numero <= 0 || FpNaoGerarGrupoRps)
        return {};
    XmlNode r = Grupo(QStringLiteral("rps"));
    Campo(r, T::tcStr, QStringLiteral("nro_recibo_provisorio"), 1, 12, 1, FNFSe.IdentificacaoRps.Numero,
          QStringLiteral("Numero do RPS"));
    Campo(r, T::tcStr, QStringLiteral("serie_recibo_provisorio"), 1, 2, 1, FNFSe.IdentificacaoRps.Serie,
          QStringLiteral("Serie do RPS"));
    Campo(r, T::tcDatVcto, QStringLiteral("data_emissao_recibo_provisorio"), 1, 10, 1, FNFSe.DataEmissaoRps,
          QStringLiteral("Data de emissão"));
    Campo(r, T::tcStr, QStringLiteral("hora_emissao_recibo_provisorio"), 1, 8, 1,
          FNFSe.DataEmissaoRps.time().toString(QStringLiteral("hh:mm:ss")), QStringLiteral("Hora de emissão"));
    return r;
}

// A cancelled note differs from a normal one by numero and situacao C at the head; the values
// after them are written in both cases.
XmlNode TNFSeW_IPM::GerarNF()
{
    const TValores& v = FNFSe.Servico.Valores;
    XmlNode r = Grupo(QStringLiteral("nf"));
    if (FNFSe.SituacaoNfse == TStatusNFSe::snCancelado) {
        Campo(r, T::tcStr, QStringLiteral("numero"), 0, 9, 1, FNFSe.Numero);
        Campo(r, T::tcStr, QStringLiteral("situacao"), 1, 1, 1, QStringLiteral("C"));
    }
    Campo(r, T::tcDatVcto, QStringLiteral("data_fato_gerador"), 1, 10, 0, FNFSe.Competencia, QStringLiteral("Data de emissão"));
    Campo(r, T::tcDe2, QStringLiteral("valor_total"), 1, 15, 1, rps::qv(v.ValorServicos), QStringLiteral("Valor do Serviço"));
    Campo(r, T::tcDe2, QStringLiteral("valor_desconto"), 1, 15, 0, rps::qv(v.DescontoIncondicionado),
          QStringLiteral("Valor do desconto"));
    Campo(r, T::tcDe2, QStringLiteral("valor_ir"), 1, 15, 1, rps::qv(v.ValorIr));
    Campo(r, T::tcDe2, QStringLiteral("valor_inss"), 1, 15, 0, rps::qv(v.ValorInss));
    Campo(r, T::tcDe2, QStringLiteral("valor_contribuicao_social"), 1, 15, 0, rps::qv(v.ValorCsll));
    Campo(r, T::tcDe2, QStringLiteral("valor_rps"), 1, 15, 0, rps::qv(v.OutrasRetencoes));
    // The pis_cofins detail is for contributions that are not withheld; valor_pis and valor_cofins
    // below are written either way.
    if (v.RetidoPis == TnfseSimNao::snNao)
        Anexar(r, GerarPisCofins());
    Campo(r, T::tcDe2, QStringLiteral("valor_pis"), 1, 15, 0, rps::qv(v.ValorPis), QStringLiteral("Valor do PIS"));
    Campo(r, T::tcDe2, QStringLiteral("valor_cofins"), 1, 15, 0, rps::qv(v.ValorCofins), QStringLiteral("Valor do COFINS"));
    Campo(r, T::tcStr, QStringLiteral("observacao"), 1, 1000, 0, FNFSe.OutrasInformacoes, QStringLiteral("Outras Informações"));
    Anexar(r, GerarIBSCBSNota());
    return r;
}

XmlNode TNFSeW_IPM::GerarPisCofins()
{
    const TValores& v = FNFSe.Servico.Valores;
    XmlNode r = Grupo(QStringLiteral("pis_cofins"));
    const QString cst = NFSeCSTPisToStr(v.CSTPis);
    // An empty CST counts as 1. Others lose their leading zeros in the conversion: 01 goes out as
    // 1 and 07 as 7.
    Campo(r, T::tcInt, QStringLiteral("cst"), 1, 2, 1, cst.isEmpty() ? 1 : cst.toInt());
    Campo(r, T::tcStr, QStringLiteral("tipo_retencao"), 1, 1, 1, tpRetPisCofinsToStr(v.tribFed.tpRetPisCofins));
    Campo(r, T::tcDe2, QStringLiteral("base_calculo"), 1, 15, 0, rps::qv(v.BaseCalculo));
    Campo(r, T::tcDe2, QStringLiteral("aliquota_pis"), 1, 15, 0, rps::qv(v.AliquotaPis));
    Campo(r, T::tcDe2, QStringLiteral("aliquota_cofins"), 1, 15, 0, rps::qv(v.AliquotaCofins));
    return r;
}

XmlNode TNFSeW_IPM::GerarPrestador()
{
    XmlNode r = Grupo(QStringLiteral("prestador"));
    Campo(r, T::tcStr, QStringLiteral("cpfcnpj"), 11, 14, 1, Digitos(FNFSe.Prestador.IdentificacaoPrestador.CpfCnpj),
          QStringLiteral("CNPJ(MF)"));
    Campo(r, T::tcStr, QStringLiteral("cidade"), 1, 9, 0, cidade(FNFSe.Prestador.Endereco.CodigoMunicipio));
    return r;
}

// DocEstrangeiro decides the shape. With one, the taker is type E, identified by that document and
// described by state, country and city name; without one, it is type F or J with cpfcnpj, ie and a
// city code.
XmlNode TNFSeW_IPM::GerarTomador()
{
    const TDadosTomador& t = FNFSe.Tomador;
    const int o = FpNrOcorrTagsTomador;
    const QString estrangeiro = t.IdentificacaoTomador.DocEstrangeiro.trimmed();
    XmlNode r = Grupo(QStringLiteral("tomador"));
    Campo(r, T::tcStr, QStringLiteral("endereco_informado"), 1, 1, 0, FpAOwner.SimNaoOpcToStr(t.Endereco.EnderecoInformado));
    if (!estrangeiro.isEmpty()) {
        Campo(r, T::tcStr, QStringLiteral("tipo"), 1, 1, 1, QStringLiteral("E"));
        Campo(r, T::tcStr, QStringLiteral("identificador"), 1, 20, 1, estrangeiro);
        Campo(r, T::tcStr, QStringLiteral("estado"), 1, 100, 1, t.Endereco.UF);
        Campo(r, T::tcStr, QStringLiteral("pais"), 1, 100, 1, t.Endereco.xPais);
    } else {
        const QString doc = Digitos(t.IdentificacaoTomador.CpfCnpj);
        // The registered type alone is not enough: a person with 14 digits has a CNPJ and goes out
        // as J. With an empty document the type decides, so tpPF still gives F.
        const bool pf = (t.IdentificacaoTomador.Tipo == TTipoPessoa::tpPFNaoIdentificada
                         || t.IdentificacaoTomador.Tipo == TTipoPessoa::tpPF)
                        && doc.size() < 14;
        Campo(r, T::tcStr, QStringLiteral("tipo"), 1, 1, 1, pf ? QStringLiteral("F") : QStringLiteral("J"));
        Campo(r, T::tcStr, QStringLiteral("cpfcnpj"), 1, 14, o, doc, QStringLiteral("CNPJ(MF)"));
        Campo(r, T::tcStr, QStringLiteral("ie"), 0, 16, o, Digitos(t.IdentificacaoTomador.InscricaoEstadual),
              QStringLiteral("Inscrição Estadual"));
    }
    Campo(r, T::tcStr, QStringLiteral("nome_razao_social"), 1, 100, o, t.RazaoSocial, QStringLiteral("Razão social ou Nome"));
    Campo(r, T::tcStr, QStringLiteral("sobrenome_nome_fantasia"), 1, 100, o, t.NomeFantasia);
    Campo(r, T::tcStr, QStringLiteral("logradouro"), 1, 70, o, t.Endereco.Endereco, QStringLiteral("Logradouro"));
    Campo(r, T::tcStr, QStringLiteral("email"), 1, 100, o, t.Contato.Email);
    Campo(r, T::tcStr, QStringLiteral("numero_residencia"), 1, 8, 0, t.Endereco.Numero, QStringLiteral("Número do Logradouro"));
    Campo(r, T::tcStr, QStringLiteral("complemento"), 1, 50, o, t.Endereco.Complemento, QStringLiteral("Complemento"));
    Campo(r, T::tcStr, QStringLiteral("ponto_referencia"), 1, 100, o, t.Endereco.PontoReferencia);
    Campo(r, T::tcStr, QStringLiteral("bairro"), 1, 30, o, t.Endereco.Bairro, QStringLiteral("Bairro"));
    if (!estrangeiro.isEmpty())
        Campo(r, T::tcStr, QStringLiteral("cidade"), 1, 100, o, t.Endereco.xMunicipio);
    else
        Campo(r, T::tcStr, QStringLiteral("cidade"), 1, 9, o, cidade(t.Endereco.CodigoMunicipio));
    Campo(r, T::tcStr, QStringLiteral("cep"), 1, 8, o, Digitos(t.Endereco.CEP));
    Campo(r, T::tcStr, QStringLiteral("ddd_fone_comercial"), 1, 3, o, t.Contato.DDD, QStringLiteral("DDD"));
    Campo(r, T::tcStr, QStringLiteral("fone_comercial"), 1, 9, o, t.Contato.Telefone);
    // These tags are offered with an empty value; the ddd prefix picks a size of 3, and the
    // numbers get 9.
    for (const char* tag : {"ddd_fone_residencial", "fone_residencial", "ddd_fax", "fone_fax"})
        Campo(r, T::tcStr, QString::fromLatin1(tag), 1, qstrncmp(tag, "ddd", 3) == 0 ? 3 : 9, o, QString());
    return r;
}

XmlNode TNFSeW_IPM::GerarItens()
{
    const TDadosServico& s = FNFSe.Servico;
    XmlNode r = Grupo(QStringLiteral("itens"));
    const QString quebra = Opcoes().QuebraLinha;
    for (const TItemServicoCollectionItem& i : s.ItemServico) {
        XmlNode l = Grupo(QStringLiteral("lista"));
        Campo(l, T::tcStr, QStringLiteral("tributa_municipio_prestador"), 1, 1, 1, FpAOwner.SimNaoToStr(i.TribMunPrestador));
        Campo(l, T::tcStr, QStringLiteral("codigo_local_prestacao_servico"), 1, 9, 1, cidade(i.CodMunPrestacao));
        Campo(l, T::tcStr, QStringLiteral("unidade_codigo"), 1, 9, 0, UnidadeToStr(i.TipoUnidade));
        Campo(l, T::tcDe10, QStringLiteral("unidade_quantidade"), 1, 15, 0, rps::qv(i.Quantidade));
        Campo(l, T::tcDe10, QStringLiteral("unidade_valor_unitario"), 1, 15, 0, rps::qv(i.ValorUnitario));
        Campo(l, T::tcStr, QStringLiteral("codigo_item_lista_servico"), 1, 9, 1, Digitos(i.ItemListaServico));
        // An item without its own NBS code takes the one of the service; description and rate
        // below follow the same rule.
        Campo(l, T::tcStr, QStringLiteral("codigo_nbs"), 1, 9, 0,
              Digitos(i.CodigoNBS.trimmed().isEmpty() ? s.CodigoNBS : i.CodigoNBS));
        Campo(l, T::tcStr, QStringLiteral("codigo_atividade"), 1, 9, FpNrOcorrCodigoAtividade, Digitos(i.CodigoCnae));
        QString descricao = i.Descricao.isEmpty() ? s.Discriminacao : i.Descricao;
        // The guard matters: QString::replace with an empty search text would insert the
        // replacement around every character.
        if (!quebra.isEmpty())
            descricao.replace(quebra, FpAOwner.ConfigGeral().QuebradeLinha);
        Campo(l, T::tcStr, QStringLiteral("descritivo"), 1, 1000, 1, descricao);
        // A zero rate counts as not informed, so the service's rate is used: item 0 and service 3
        // give 3.
        Campo(l, T::tcDe4, QStringLiteral("aliquota_item_lista_servico"), 1, 15, 1,
              rps::qv(i.Aliquota.isZero() ? s.Valores.Aliquota : i.Aliquota));
        Campo(l, T::tcInt, QStringLiteral("situacao_tributaria"), 1, 4, 1, i.SituacaoTributaria);
        Campo(l, T::tcDe2, QStringLiteral("valor_tributavel"), 1, 15, 0, rps::qv(i.ValorTributavel));
        Campo(l, T::tcDe2, QStringLiteral("valor_deducao"), 1, 15, 0, rps::qv(i.ValorDeducoes));
        Campo(l, T::tcDe2, QStringLiteral("valor_desconto_incondicional"), 1, 15, 0, rps::qv(i.DescontoIncondicionado));
        // Situations 3 and 4 raise the occurrence setting of valor_issrf from 0 to 1, whatever the
        // withheld amount is.
        const bool retido = i.SituacaoTributaria == 3 || i.SituacaoTributaria == 4;
        Campo(l, T::tcDe2, QStringLiteral("valor_issrf"), 1, 15, retido ? 1 : 0, rps::qv(i.ValorISSRetido),
              QStringLiteral("Valor do Imposto sobre Serviço"));
        Campo(l, T::tcStr, QStringLiteral("cno"), 1, 15, 0, i.CodCNO);
        r.appendChild(l);
    }
    LimiteLista(s.ItemServico.Count(), QStringLiteral("lista"));
    return r;
}

XmlNode TNFSeW_IPM::GerarGenericos()
{
    if (FNFSe.Genericos.Count() == 0)
        return {};
    XmlNode r = Grupo(QStringLiteral("genericos"));
    for (const TGenericosCollectionItem& g : FNFSe.Genericos) {
        XmlNode l = Grupo(QStringLiteral("linha"));
        Campo(l, T::tcStr, QStringLiteral("titulo"), 1, 50, 0, g.Titulo, QStringLiteral("Título do campo livre"));
        Campo(l, T::tcStr, QStringLiteral("descricao"), 1, 200, 0, g.Descricao, QStringLiteral("Conteúdo do campo livre."));
        r.appendChild(l);
    }
    LimiteLista(FNFSe.Genericos.Count(), QStringLiteral("linha"));
    return r;
}

XmlNode TNFSeW_IPM::GerarFormaPagamento()
{
    const TCondicaoPagamento& c = FNFSe.CondicaoPagamento;
    XmlNode r = Grupo(QStringLiteral("forma_pagamento"));
    Campo(r, T::tcStr, QStringLiteral("tipo_pagamento"), 1, 1, 1, FpAOwner.CondicaoPagToStr(c.Condicao));
    // QtdParcela only opens the group; the rows and the limit check use the Parcelas list itself.
    // With QtdParcela 0 its rows are not written even if the list is filled.
    if (c.QtdParcela > 0) {
        XmlNode ps = Grupo(QStringLiteral("parcelas"));
        for (const TParcelasCollectionItem& p : c.Parcelas) {
            XmlNode l = Grupo(QStringLiteral("parcela"));
            Campo(l, T::tcStr, QStringLiteral("numero"), 1, 2, 1, p.Parcela);
            Campo(l, T::tcDe2, QStringLiteral("valor"), 1, 15, 1, rps::qv(p.Valor));
            Campo(l, T::tcDatVcto, QStringLiteral("data_vencimento"), 10, 10, 1, p.DataVencimento);
            ps.appendChild(l);
        }
        LimiteLista(c.Parcelas.Count(), QStringLiteral("parcela"));
        r.appendChild(ps);
    }
    return r;
}

} // namespace kiv::fiscal::nfse
