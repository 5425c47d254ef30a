#include "fiscal/nfse/providers/infisc/TNFSeInfisc.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::Digitos;
using rps::qv;

namespace {

constexpr int kMaxLista = 999;

QString regime(TnfseRegimeEspecialTributacao r)
{
    using R = TnfseRegimeEspecialTributacao;
    switch (r) {
    case R::retNenhum:
    case R::retLucroReal:
    case R::retLucroPresumido: return QStringLiteral("3");
    case R::retMicroempresarioEmpresaPP: return QStringLiteral("2");
    default: return QStringLiteral("1");
    }
}

// `s` trimmed, zero-filled on the left to `n`, cut to its first `n` characters.
QString zeros(const QString& s, int n) { return s.trimmed().rightJustified(n, QLatin1Char('0'), true); }

} // namespace

void TNFSeW_Infisc::Configuracao()
{
    TNFSeWClass::Configuracao();
    FPVersao = TVersaoNFSe::ve100;
}

void TNFSeW_Infisc101::Configuracao()
{
    TNFSeW_Infisc::Configuracao();
    FPVersao = TVersaoNFSe::ve101;
}

bool TNFSeW_Infisc::GerarXml()
{
    Configuracao();
    ListaDeAlertas().clear();
    FDocument = std::make_unique<XmlDocument>();
    XmlNode raiz = CreateElement(QStringLiteral("NFS-e"));
    FDocument->setRoot(raiz);
    FNFSe.InfID.ID = FNFSe.Numero;
    raiz.appendChild(GerarInfNFSe());
    return true;
}

XmlNode TNFSeW_Infisc::GerarInfNFSe()
{
    const TNFSe& n = FNFSe;
    XmlNode r = Grupo(QStringLiteral("infNFSe"));
    r.setAttribute(QStringLiteral("versao"), FpAOwner.ConfigWebServices().VersaoDados);
    r.appendChild(GerarIdentificacao());
    r.appendChild(GerarPrestador());
    r.appendChild(GerarTomador());
    if (!n.ConstrucaoCivil.Endereco.Endereco.isEmpty())
        r.appendChild(GerarDadosObra());
    if (!n.Transportadora.xCpfCnpjTrans.isEmpty())
        r.appendChild(GerarTransportadora());
    for (XmlNode& d : GerarListaDetalhes())
        r.appendChild(d);
    if (v101() && n.Despesa.Count() > 0)
        r.appendChild(GerarDespesas());
    r.appendChild(GerarTotal());
    if (n.CondicaoPagamento.Parcelas.Count() > 0)
        r.appendChild(v101() ? GerarFaturas() : GerarCobranca());
    if (!v101()) {
        if (!n.OutrasInformacoes.trimmed().isEmpty())
            r.appendChild(GerarObservacoes());
        return r;
    }
    Campo(r, T::tcStr, QStringLiteral("infAdicLT"), 1, 100, 1, QString::number(n.Servico.MunicipioIncidencia));
    for (qsizetype i = 0; i < n.OutrasInformacoes.size(); i += 250)
        Campo(r, T::tcStr, QStringLiteral("infAdic"), 1, 100, 1, n.OutrasInformacoes.mid(i, 250));
    Campo(r, T::tcStr, QStringLiteral("infAdicAT"), 1, 1, 1,
          n.infAdicAT == TnfseSimNao::snSim ? QStringLiteral("1") : QStringLiteral("0"));
    return r;
}

XmlNode TNFSeW_Infisc::GerarIdentificacao()
{
    TNFSe& n = FNFSe;
    int uf = SiglaUFToCodigo(n.Prestador.Endereco.UF);
    if (uf == 0)
        uf = -1;
    n.refNF = QString::number(uf) + zeros(Digitos(n.Prestador.IdentificacaoPrestador.CpfCnpj), 14) + n.ModeloNFSe
              + zeros(n.SeriePrestacao.toUpper(), 3) + zeros(n.Numero, 9) + zeros(QString::number(n.cNFSe), 9);
    XmlNode r = Grupo(QStringLiteral("Id"));
    Campo(r, T::tcInt, QStringLiteral("cNFS-e"), 1, 9, 1, qv(n.cNFSe));
    if (!v101())
        Campo(r, T::tcStr, QStringLiteral("natOp"), 1, 50, 1, NaturezaOperacaoToStr(n.NaturezaOperacao));
    Campo(r, T::tcStr, QStringLiteral("mod"), 1, 2, 1, n.ModeloNFSe);
    Campo(r, T::tcStr, QStringLiteral("serie"), 1, 2, 1, n.SeriePrestacao);
    Campo(r, T::tcStr, QStringLiteral("nNFS-e"), 1, 9, 1, n.Numero);
    Campo(r, T::tcStr, QStringLiteral("dEmi"), 1, 10, 1, n.DataEmissao.isValid() ? n.DataEmissao.toString(QStringLiteral("yyyy-MM-dd")) : QString());
    Campo(r, T::tcStr, QStringLiteral("hEmi"), 1, 10, 1, n.DataEmissao.isValid() ? n.DataEmissao.toString(QStringLiteral("HH:mm")) : QString());
    Campo(r, T::tcStr, QStringLiteral("tpNF"), 1, 1, 1, QStringLiteral("1"));
    if (!v101())
        Campo(r, T::tcStr, QStringLiteral("cMunFG"), 1, 7, 1, n.Servico.CodigoMunicipio);
    Campo(r, T::tcStr, QStringLiteral("refNF"), 1, 39, 1, n.refNF);
    Campo(r, T::tcStr, QStringLiteral("tpImp"), 1, 1, 1, QStringLiteral("1"));
    Campo(r, T::tcStr, QStringLiteral("tpEmis"), 1, 1, 1, TipoEmissaoToStr(n.TipoEmissao));
    if (!v101()) {
        Campo(r, T::tcStr, QStringLiteral("anulada"), 1, 1, 1, QStringLiteral("N"));
        return r;
    }
    Campo(r, T::tcStr, QStringLiteral("cancelada"), 1, 1, 1, n.StatusRps == TStatusRPS::srCancelado ? QStringLiteral("S") : QStringLiteral("N"));
    Campo(r, T::tcStr, QStringLiteral("canhoto"), 1, 1, 1, CanhotoToStr(n.Canhoto));
    Campo(r, T::tcStr, QStringLiteral("ambienteEmi"), 1, 1, 1, n.Producao == TnfseSimNao::snSim ? QStringLiteral("1") : QStringLiteral("2"));
    Campo(r, T::tcStr, QStringLiteral("formaEmi"), 1, 1, 1, QStringLiteral("2"));
    Campo(r, T::tcStr, QStringLiteral("empreitadaGlobal"), 1, 1, 1, EmpreitadaGlobalToStr(n.EmpreitadaGlobal));
    Campo(r, T::tcInt, QStringLiteral("codRPS"), 0, 1, 0, qv(n.id_sis_legado));
    Campo(r, T::tcStr, QStringLiteral("rps"), 0, 1, 0, n.IdentificacaoRps.Numero);
    Campo(r, T::tcStr, QStringLiteral("serierps"), 0, 1, 0, n.IdentificacaoRps.Serie);
    // A note without its paper RPS date has none: no date is made up for it.
    if (n.DataEmissaoRps.isValid())
        Campo(r, T::tcStr, QStringLiteral("dataEmissaoRpsPapel"), 0, 1, 0, n.DataEmissaoRps.toString(QStringLiteral("yyyy-MM-dd")));
    Campo(r, T::tcStr, QStringLiteral("enviarEmail"), 0, 1, 0, QStringLiteral("N"));
    Campo(r, T::tcStr, QStringLiteral("cLocPrestacao"), 1, 15, 1, n.Prestador.Endereco.CodigoMunicipio);
    Campo(r, T::tcInt, QStringLiteral("cPaisPrestacao"), 1, 4, 1, qv(n.Prestador.Endereco.CodigoPais));
    return r;
}

XmlNode TNFSeW_Infisc::GerarPrestador()
{
    const TDadosPrestador& p = FNFSe.Prestador;
    XmlNode r = Grupo(v101() ? QStringLiteral("prest") : QStringLiteral("emit"));
    Campo(r, T::tcStr, QStringLiteral("CNPJ"), 1, 14, 1, p.IdentificacaoPrestador.CpfCnpj);
    Campo(r, T::tcStr, QStringLiteral("xNome"), 1, 100, 1, p.RazaoSocial);
    Campo(r, T::tcStr, QStringLiteral("xFant"), 1, 60, 0, p.NomeFantasia);
    Campo(r, T::tcStr, QStringLiteral("IM"), 1, 15, 1, p.IdentificacaoPrestador.InscricaoMunicipal);
    if (v101()) {
        Campo(r, T::tcStr, QStringLiteral("xEmail"), 1, 50, 0, p.Contato.Email);
        Campo(r, T::tcStr, QStringLiteral("xSite"), 1, 50, 0, p.Contato.xSite);
    }
    r.appendChild(GerarEnderecoPrestador());
    Campo(r, T::tcStr, QStringLiteral("fone"), 1, 100, 1, p.Contato.Telefone);
    Campo(r, T::tcStr, QStringLiteral("IE"), 1, 15, 0, p.IdentificacaoPrestador.InscricaoEstadual);
    Campo(r, T::tcStr, QStringLiteral("regimeTrib"), 1, 1, 1, regime(FNFSe.RegimeEspecialTributacao));
    return r;
}

XmlNode TNFSeW_Infisc::GerarEnderecoPrestador()
{
    const TEndereco& e = FNFSe.Prestador.Endereco;
    XmlNode r = Grupo(QStringLiteral("end"));
    Campo(r, T::tcStr, QStringLiteral("xLgr"), 1, 100, 1, e.Endereco);
    Campo(r, T::tcStr, QStringLiteral("nro"), 1, 15, 1, e.Numero);
    Campo(r, T::tcStr, QStringLiteral("xCpl"), 1, 100, 0, e.Complemento);
    Campo(r, T::tcStr, QStringLiteral("xBairro"), 1, 100, 1, e.Bairro);
    Campo(r, T::tcStr, QStringLiteral("cMun"), 1, 7, 1, e.CodigoMunicipio);
    Campo(r, T::tcStr, QStringLiteral("xMun"), 1, 60, 1, e.xMunicipio);
    Campo(r, T::tcStr, QStringLiteral("UF"), 1, 2, 1, e.UF);
    Campo(r, T::tcStr, QStringLiteral("CEP"), 1, 8, 1, e.CEP);
    Campo(r, T::tcInt, QStringLiteral("cPais"), 1, 10, 1, qv(e.CodigoPais));
    Campo(r, T::tcStr, QStringLiteral("xPais"), 1, 100, 1, e.xPais);
    return r;
}

XmlNode TNFSeW_Infisc::GerarTomador()
{
    const TNFSe& n = FNFSe;
    const TDadosTomador& t = n.Tomador;
    XmlNode r = Grupo(QStringLiteral("TomS"));
    const QString doc = t.IdentificacaoTomador.CpfCnpj;
    if (doc.size() == 11)
        Campo(r, T::tcStr, QStringLiteral("CPF"), 1, 11, 1, doc);
    else
        Campo(r, T::tcStr, QStringLiteral("CNPJ"), 1, 14, 1, doc);
    Campo(r, T::tcStr, QStringLiteral("xNome"), 1, 100, 0, t.RazaoSocial);
    if (!t.Endereco.Endereco.isEmpty())
        r.appendChild(GerarEnderecoTomador());
    Campo(r, T::tcStr, QStringLiteral("xEmail"), 1, 100, 0, t.Contato.Email);
    Campo(r, T::tcStr, QStringLiteral("IE"), 1, 15, 0, t.IdentificacaoTomador.InscricaoEstadual);
    Campo(r, T::tcStr, QStringLiteral("IM"), 1, 15, 0, t.IdentificacaoTomador.InscricaoMunicipal);
    Campo(r, T::tcStr, QStringLiteral("fone"), 1, 100, 0, t.Contato.Telefone);
    if (!v101() && n.Servico.MunicipioIncidencia != 0) {
        QString uf, nome;
        ObterCidadeUF(n.Servico.MunicipioIncidencia, uf, nome);
        Campo(r, T::tcStr, QStringLiteral("Praca"), 1, 60, 1, QString(nome + QLatin1Char('-') + uf));
    }
    return r;
}

XmlNode TNFSeW_Infisc::GerarEnderecoTomador()
{
    const TEndereco& e = FNFSe.Tomador.Endereco;
    XmlNode r = Grupo(QStringLiteral("ender"));
    Campo(r, T::tcStr, QStringLiteral("xLgr"), 1, 100, 0, e.Endereco);
    Campo(r, T::tcStr, QStringLiteral("nro"), 1, 15, 0, e.Numero);
    Campo(r, T::tcStr, QStringLiteral("xCpl"), 1, 100, 0, e.Complemento);
    Campo(r, T::tcStr, QStringLiteral("xBairro"), 1, 100, 0, e.Bairro);
    Campo(r, T::tcStr, QStringLiteral("cMun"), 1, 7, 0, e.CodigoMunicipio);
    Campo(r, T::tcStr, QStringLiteral("xMun"), 1, 60, 0, e.xMunicipio);
    Campo(r, T::tcStr, QStringLiteral("UF"), 1, 2, 0, e.UF);
    Campo(r, T::tcStr, QStringLiteral("CEP"), 1, 8, 0, e.CEP);
    Campo(r, T::tcInt, QStringLiteral("cPais"), 1, 10, 0, qv(e.CodigoPais == 0 ? 1058 : e.CodigoPais));
    Campo(r, T::tcStr, QStringLiteral("xPais"), 1, 100, 0, e.xPais.isEmpty() ? QStringLiteral("Brasil") : e.xPais);
    return r;
}

XmlNode TNFSeW_Infisc::GerarDadosObra()
{
    const TDadosConstrucaoCivil& c = FNFSe.ConstrucaoCivil;
    const TEndereco& e = c.Endereco;
    XmlNode r = Grupo(QStringLiteral("dadosDaObra"));
    Campo(r, T::tcStr, QStringLiteral("xLogObra"), 1, 100, 1, e.Endereco);
    Campo(r, T::tcStr, QStringLiteral("xComplObra"), 1, 100, 1, e.Complemento);
    Campo(r, T::tcStr, QStringLiteral("vNumeroObra"), 1, 6, 1, e.Numero);
    Campo(r, T::tcStr, QStringLiteral("xBairroObra"), 1, 100, 1, e.Bairro);
    Campo(r, T::tcStr, QStringLiteral("xCepObra"), 1, 8, 1, e.CEP);
    Campo(r, T::tcStr, QStringLiteral("cCidadeObra"), 1, 7, 1, e.CodigoMunicipio);
    Campo(r, T::tcStr, QStringLiteral("xCidadeObra"), 1, 60, 1, e.xMunicipio);
    Campo(r, T::tcStr, QStringLiteral("xUfObra"), 1, 2, 1, e.UF);
    Campo(r, T::tcInt, QStringLiteral("cPaisObra"), 1, 10, 1, qv(e.CodigoPais));
    Campo(r, T::tcStr, QStringLiteral("xPaisObra"), 1, 100, 1, e.xPais);
    Campo(r, T::tcStr, QStringLiteral("numeroArt"), 1, 12, 0, c.Art);
    Campo(r, T::tcStr, QStringLiteral("numeroCei"), 1, 12, 0, c.nCei);
    Campo(r, T::tcStr, QStringLiteral("numeroProj"), 1, 15, 0, c.nProj);
    Campo(r, T::tcStr, QStringLiteral("numeroMatri"), 1, 15, 0, c.nMatri);
    return r;
}

XmlNode TNFSeW_Infisc::GerarTransportadora()
{
    const TDadosTransportadora& t = FNFSe.Transportadora;
    XmlNode r = Grupo(QStringLiteral("transportadora"));
    Campo(r, T::tcStr, QStringLiteral("xNomeTrans"), 1, 100, 1, t.xNomeTrans);
    Campo(r, T::tcStr, QStringLiteral("xCpfCnpjTrans"), 1, 14, 1, t.xCpfCnpjTrans);
    Campo(r, T::tcStr, QStringLiteral("xInscEstTrans"), 1, 15, 1, t.xInscEstTrans);
    Campo(r, T::tcStr, QStringLiteral("xPlacaTrans"), 1, 7, 1, t.xPlacaTrans);
    Campo(r, T::tcStr, QStringLiteral("xEndTrans"), 1, 100, 1, t.xEndTrans);
    Campo(r, T::tcInt, QStringLiteral("cMunTrans"), 1, 7, 1, qv(t.cMunTrans));
    Campo(r, T::tcStr, QStringLiteral("xMunTrans"), 1, 60, 1, t.xMunTrans);
    Campo(r, T::tcStr, QStringLiteral("xUfTrans"), 1, 2, 1, t.xUFTrans);
    Campo(r, T::tcInt, QStringLiteral("cPaisTrans"), 1, 4, 1, qv(t.cPaisTrans));
    Campo(r, T::tcStr, QStringLiteral("xPaisTrans"), 1, 100, 1, t.xPaisTrans);
    Campo(r, T::tcInt, QStringLiteral("vTipoFreteTrans"), 1, 1, 1, qv(FreteToStr(t.vTipoFreteTrans).toInt()));
    return r;
}

QList<XmlNode> TNFSeW_Infisc::GerarListaDetalhes()
{
    FPdTotBCISS = FPdTotISS = Decimal();
    const TNFSe& n = FNFSe;
    const TIBSCBSDPS& ib = n.IBSCBS;
    const bool ibscbs = !ib.dest.xNome.isEmpty() || !ib.cIndOp.isEmpty() || !ib.imovel.cCIB.isEmpty()
                        || !ib.imovel.ender.CEP.isEmpty() || !ib.imovel.ender.endExt.cEndPost.isEmpty();
    QList<XmlNode> l;
    const TItemServicoCollection& itens = n.Servico.ItemServico;
    for (int i = 0; i < itens.Count(); ++i) {
        const TItemServicoCollectionItem& item = itens[i];
        XmlNode d = Grupo(QStringLiteral("det"));
        Campo(d, T::tcStr, QStringLiteral("nItem"), 1, 2, 1, QString::number(i + 1));
        d.appendChild(GerarServico(item));
        FPdTotBCISS += item.BaseCalculo;
        FPdTotISS += item.ValorISS;
        if (item.ValorISSST > Decimal())
            d.appendChild(GerarISSST(item));
        if (ibscbs)
            d.appendChild(GerarIBSCBSDPS(FNFSe.IBSCBS));
        l << d;
    }
    if (itens.Count() > kMaxLista)
        AdicionarAlerta(QStringLiteral("#54"), QStringLiteral("det"),
                        QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 999"), {});
    return l;
}

XmlNode TNFSeW_Infisc::GerarServico(const TItemServicoCollectionItem& i)
{
    const TNFSe& n = FNFSe;
    const int sn = n.RegimeEspecialTributacao == TnfseRegimeEspecialTributacao::retSimplesNacional
                           || n.OptanteSimplesNacional == TnfseSimNao::snSim
                       ? 1
                       : 0;
    XmlNode r = Grupo(QStringLiteral("serv"));
    Campo(r, T::tcStr, QStringLiteral("cServ"), 1, 2, 1, i.CodServ);
    if (v101())
        Campo(r, T::tcStr, QStringLiteral("cLCServ"), 1, 2, 1, i.CodLCServ);
    Campo(r, T::tcStr, QStringLiteral("xServ"), 1, 12, 1,
          i.ItemListaServico.isEmpty() ? i.Descricao : i.Descricao + QStringLiteral(" (Class.: ") + i.ItemListaServico + QLatin1Char(')'));
    if (v101()) {
        Campo(r, T::tcStr, QStringLiteral("localTributacao"), 1, 4, 1, QString::number(n.Servico.MunicipioIncidencia));
        Campo(r, T::tcStr, QStringLiteral("localVerifResServ"), 1, 4, 1, QStringLiteral("1"));
    }
    Campo(r, T::tcStr, QStringLiteral("uTrib"), 1, 6, 1, i.Unidade);
    Campo(r, T::tcDe2, QStringLiteral("qTrib"), 1, 15, 1, qv(i.Quantidade));
    Campo(r, v101() ? T::tcDe4 : T::tcDe3, QStringLiteral("vUnit"), 1, 15, 1, qv(i.ValorUnitario));
    Campo(r, T::tcDe2, QStringLiteral("vServ"), 1, 15, 0, qv(i.ValorTotal));
    Campo(r, T::tcDe2, QStringLiteral("vDesc"), 1, 15, 0, qv(i.DescontoIncondicionado));
    if (v101())
        Campo(r, T::tcDe2, QStringLiteral("vDed"), 1, 15, 0, qv(i.ValorDeducoes));
    if (i.ValorISSST.isZero())
        Campo(r, T::tcDe2, QStringLiteral("vBCISS"), 1, 15, sn, qv(i.BaseCalculo));
    Campo(r, T::tcDe2, QStringLiteral("pISS"), 1, 15, sn, qv(i.Aliquota));
    Campo(r, T::tcDe2, QStringLiteral("vISS"), 1, 15, sn, qv(i.ValorISS));
    Campo(r, T::tcDe2, QStringLiteral("pRed"), 1, 15, 0, qv(i.AliqReducao));
    Campo(r, T::tcDe2, QStringLiteral("vRed"), 1, 15, 0, qv(i.ValorReducao));
    const Decimal z;
    if (i.ValorINSS > z) {
        if (v101()) {
            Campo(r, T::tcDe2, QStringLiteral("vBCINSS"), 1, 15, 1, qv(i.ValorBCINSS));
            Campo(r, T::tcDe2, QStringLiteral("pRetINSS"), 1, 15, 1, qv(i.AliqRetINSS));
        }
        Campo(r, T::tcDe2, QStringLiteral("vRetINSS"), 1, 15, 1, qv(i.ValorINSS));
    }
    if (i.ValorIRRF > z) {
        if (v101()) {
            Campo(r, T::tcDe2, QStringLiteral("vBCRetIR"), 1, 15, 1, qv(i.ValorBCRetIRRF));
            Campo(r, T::tcDe2, QStringLiteral("pRetIR"), 1, 15, 1, qv(i.AliqRetIRRF));
            Campo(r, T::tcDe2, QStringLiteral("vRetIR"), 1, 15, 1, qv(i.ValorIRRF));
        } else {
            Campo(r, T::tcStr, QStringLiteral("xRetIRF"), 1, 100, 1, QStringLiteral("Retenção IRRF"));
            Campo(r, T::tcDe2, QStringLiteral("vRetIRF"), 1, 15, 1, qv(i.ValorIRRF));
        }
    }
    const auto triplo = [&](const char* bc, const char* p, const char* v, const Decimal& vbc, const Decimal& pa, const Decimal& va) {
        Campo(r, T::tcDe2, QString::fromLatin1(bc), 1, 15, 1, qv(vbc));
        Campo(r, T::tcDe2, QString::fromLatin1(p), 1, 15, 1, qv(pa));
        Campo(r, T::tcDe2, QString::fromLatin1(v), 1, 15, 1, qv(va));
    };
    const auto par = [&](const char* x, const char* texto, const char* v, const Decimal& va) {
        Campo(r, T::tcStr, QString::fromLatin1(x), 1, 100, 1, QString::fromUtf8(texto));
        Campo(r, T::tcDe2, QString::fromLatin1(v), 1, 15, 1, qv(va));
    };
    if (v101()) {
        if (i.ValorCOFINS > z)
            triplo("vBCCOFINS", "pRetCOFINS", "vRetCOFINS", i.ValorBCCOFINS, i.AliqRetCOFINS, i.ValorCOFINS);
        if (i.ValorCSLL > z)
            triplo("vBCCSLL", "pRetCSLL", "vRetCSLL", i.ValorBCCSLL, i.AliqRetCSLL, i.ValorCSLL);
        if (i.ValorPIS > z)
            triplo("vBCPISPASEP", "pRetPISPASEP", "vRetPISPASEP", i.ValorBCPIS, i.AliqRetPIS, i.ValorPIS);
    } else {
        if (i.ValorPIS > z)
            par("xRetLei10833-PIS-PASEP", "Retenção PIS", "vRetLei10833-PIS-PASEP", i.ValorPIS);
        if (i.ValorCOFINS > z)
            par("xRetLei10833-COFINS", "Retenção COFINS", "vRetLei10833-COFINS", i.ValorCOFINS);
        if (i.ValorCSLL > z)
            par("xRetLei10833-CSLL", "Retenção CSLL", "vRetLei10833-CSLL", i.ValorCSLL);
    }
    Campo(r, T::tcDe2, QStringLiteral("totalAproxTribServ"), 1, 15, 1, qv(i.totalAproxTribServ));
    if (v101() && (i.ValorPIS > z || i.ValorCOFINS > z))
        Campo(r, T::tcStr, QStringLiteral("tpRetPisCofins"), 1, 1, 1, tpRetPisCofinsToStr(n.Servico.Valores.tribFed.tpRetPisCofins));
    Campo(r, T::tcStr, QStringLiteral("cNBS"), 9, 9, 0, n.Servico.CodigoNBS);
    return r;
}

XmlNode TNFSeW_Infisc::GerarISSST(const TItemServicoCollectionItem& i)
{
    XmlNode r = Grupo(QStringLiteral("ISSST"));
    if (v101()) {
        Campo(r, T::tcDe2, QStringLiteral("vRedBCST"), 1, 15, 1, qv(Decimal()));
        Campo(r, T::tcDe2, QStringLiteral("vBCST"), 1, 15, 0, qv(i.BaseCalculo));
        Campo(r, T::tcDe2, QStringLiteral("pISSST"), 1, 5, 0, qv(i.AliqISSST));
    }
    Campo(r, T::tcDe2, QStringLiteral("vISSST"), 1, 15, 0, qv(i.ValorISSST));
    return r;
}

XmlNode TNFSeW_Infisc::GerarDespesas()
{
    XmlNode r = Grupo(QStringLiteral("despesas"));
    for (const TDespesaCollectionItem& d : FNFSe.Despesa) {
        XmlNode e = Grupo(QStringLiteral("despesa"));
        Campo(e, T::tcStr, QStringLiteral("nItemDesp"), 1, 100, 1, d.nItemDesp);
        Campo(e, T::tcStr, QStringLiteral("xDesp"), 1, 100, 1, d.xDesp);
        Campo(e, T::tcDat, QStringLiteral("dDesp"), 1, 15, 1, qv(d.dDesp));
        Campo(e, T::tcDe2, QStringLiteral("vDesp"), 1, 15, 1, qv(d.vDesp));
        r.appendChild(e);
    }
    if (FNFSe.Despesa.Count() > kMaxLista)
        AdicionarAlerta(QStringLiteral("#54"), QStringLiteral("despesa"),
                        QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 999"), {});
    return r;
}

XmlNode TNFSeW_Infisc::GerarTotal()
{
    const TValores& v = FNFSe.Servico.Valores;
    XmlNode r = Grupo(QStringLiteral("total"));
    if (!v101())
        Campo(r, T::tcDe2, QStringLiteral("vReemb"), 1, 15, 1, qv(Decimal()));
    Campo(r, T::tcDe2, QStringLiteral("vServ"), 1, 15, 0, qv(v.ValorServicos));
    Campo(r, T::tcDe2, QStringLiteral("vDesc"), 1, 15, 0, qv(v.DescontoIncondicionado));
    if (!v101())
        Campo(r, T::tcDe2, QStringLiteral("vOutro"), 1, 15, 0, qv(v.OutrosDescontos));
    Campo(r, T::tcDe2, QStringLiteral("vtNF"), 1, 15, 1, qv(v.ValorServicos));
    Campo(r, T::tcDe2, QStringLiteral("vtLiq"), 1, 15, 1, qv(v.ValorLiquidoNfse));
    Campo(r, T::tcDe2, QStringLiteral("totalAproxTrib"), 1, 15, 0, qv(v.totalAproxTrib));
    if (v.ValorIr + v.ValorPis + v.ValorCofins + v.ValorCsll + v.ValorInss > Decimal())
        r.appendChild(GerarRetencoes());
    if (v101())
        Campo(r, T::tcDe2, QStringLiteral("vtLiqFaturas"), 1, 15, 0, qv(v.ValorLiquidoNfse));
    r.appendChild(GerarISS());
    return r;
}

XmlNode TNFSeW_Infisc::GerarRetencoes()
{
    const TValores& v = FNFSe.Servico.Valores;
    XmlNode r = Grupo(QStringLiteral("Ret"));
    const std::tuple<const char*, const char*, const char*, const Decimal&> linhas[] = {
        {"xRetIRF", "Retenção IRRF", "vRetIR", v.ValorIr},
        {"xRetLei10833-PIS-PASEP", "Retenção PIS", "vRetPISPASEP", v.ValorPis},
        {"xRetLei10833-COFINS", "Retenção COFINS", "vRetCOFINS", v.ValorCofins},
        {"xRetLei10833-CSLL", "Retenção CSLL", "vRetCSLL", v.ValorCsll},
        {"xRetINSS", "Retenção INSS", "vRetINSS", v.ValorInss}};
    for (const auto& [x, texto, tag, valor] : linhas) {
        if (!(valor > Decimal()))
            continue;
        if (!v101())
            Campo(r, T::tcStr, QString::fromLatin1(x), 1, 100, 1, QString::fromUtf8(texto));
        Campo(r, T::tcDe2, QString::fromLatin1(tag), 1, 15, 1, qv(valor));
    }
    return r;
}

XmlNode TNFSeW_Infisc::GerarISS()
{
    const TValores& v = FNFSe.Servico.Valores;
    XmlNode r = Grupo(QStringLiteral("ISS"));
    if (v.IssRetido == TnfseSituacaoTributaria::stNormal) {
        Campo(r, T::tcDe2, QStringLiteral("vBCISS"), 1, 15, 0, qv(FPdTotBCISS));
        Campo(r, T::tcDe2, QStringLiteral("vISS"), 1, 15, 0, qv(FPdTotISS));
    } else if (v.IssRetido == TnfseSituacaoTributaria::stRetencao) {
        Campo(r, T::tcDe2, QStringLiteral("vBCSTISS"), 1, 15, 0, qv(v.ValorServicos));
        Campo(r, T::tcDe2, QStringLiteral("vSTISS"), 1, 15, 0, qv(v.ValorIssRetido));
    }
    return r;
}

XmlNode TNFSeW_Infisc::GerarCobranca()
{
    XmlNode r = Grupo(QStringLiteral("cobr"));
    for (const TParcelasCollectionItem& p : FNFSe.CondicaoPagamento.Parcelas) {
        XmlNode d = Grupo(QStringLiteral("dup"));
        Campo(d, T::tcStr, QStringLiteral("nDup"), 1, 9, 1, p.Parcela);
        Campo(d, T::tcDat, QStringLiteral("dVenc"), 1, 10, 1, qv(p.DataVencimento));
        Campo(d, T::tcDe2, QStringLiteral("vDup"), 1, 15, 1, qv(p.Valor));
        Campo(d, T::tcStr, QStringLiteral("bBol"), 1, 1, 1, QStringLiteral("2"));
        r.appendChild(d);
    }
    if (FNFSe.CondicaoPagamento.Parcelas.Count() > kMaxLista)
        AdicionarAlerta(QStringLiteral("#54"), QStringLiteral("fat"),
                        QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 999"), {});
    return r;
}

XmlNode TNFSeW_Infisc::GerarFaturas()
{
    XmlNode r = Grupo(QStringLiteral("faturas"));
    int n = 0;
    for (const TParcelasCollectionItem& p : FNFSe.CondicaoPagamento.Parcelas) {
        XmlNode f = Grupo(QStringLiteral("fat"));
        Campo(f, T::tcStr, QStringLiteral("nItem"), 1, 9, 1, QString::number(++n));
        Campo(f, T::tcStr, QStringLiteral("nFat"), 1, 9, 1, p.Parcela);
        Campo(f, T::tcDat, QStringLiteral("dVenc"), 1, 10, 1, qv(p.DataVencimento));
        Campo(f, T::tcDe2, QStringLiteral("vFat"), 1, 15, 1, qv(p.Valor));
        r.appendChild(f);
    }
    if (n > kMaxLista)
        AdicionarAlerta(QStringLiteral("#54"), QStringLiteral("fat"),
                        QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 999"), {});
    return r;
}

XmlNode TNFSeW_Infisc::GerarObservacoes()
{
    XmlNode r = Grupo(QStringLiteral("Observacoes"));
    Campo(r, T::tcStr, QStringLiteral("xinf"), 1, 100, 1, FNFSe.OutrasInformacoes.left(100));
    return r;
}

// ---- reader ---------------------------------------------------------------------------------------

// The kind by the root's name: the layout's own "NFS-e" (the RPS as written, or a note of the service); a
// document without it is a returned note all the same.
bool TNFSeR_Infisc::LerXml()
{
    const XmlNode raiz = CarregarRaiz();
    tpXML = TtpXML::txmlNFSe;
    FNFSe.tpXML = tpXML;
    LerXmlNfse(raiz);
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    FDocument.reset();
    return true;
}

void TNFSeR_Infisc::LerXmlNfse(const XmlNode& raiz)
{
    XmlNode g = raiz.hasLocalName("NFS-e") ? Filho(raiz, "infNFSe") : Filho(raiz, "NFS-e");
    if (g && g.hasLocalName("NFS-e"))
        g = Filho(g, "infNFSe");
    if (!g)
        g = Filho(raiz, "infNFSe");
    if (!g)
        return;
    LerIdentificacao(g);
    LerPrestador(g);
    LerTomador(g);
    LerDadosObra(g);
    LerDetalhes(g);
    LerTotal(g);
    LerDespesas(g);
    LerTransportadora(g);
    LerFaturas(g);
    LerInformacoesAdicionais(g);
    LerCampoLink();
}

void TNFSeR_Infisc::LerIdentificacao(const XmlNode& g)
{
    const XmlNode id = Filho(g, "Id");
    if (!id)
        return;
    TNFSe& n = FNFSe;
    n.cNFSe = Int(id, "cNFS-e");
    n.CodigoVerificacao = Texto(id, "cNFS-e");
    n.infNFSe.ID = Digitos(n.CodigoVerificacao);
    const QString nat = Texto(id, "natOp");
    if (!nat.isEmpty()) {
        bool ok = false;
        n.NaturezaOperacao = StrToNaturezaOperacao(ok, nat);
    }
    n.SeriePrestacao = Texto(id, "serie");
    n.Numero = Texto(id, "nNFS-e");
    const QDate d = QDate::fromString(Texto(id, "dEmi").left(10), Qt::ISODate);
    n.Competencia = d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    n.refNF = Texto(id, "refNF");
    const QString h = Texto(id, "hEmi");
    if (d.isValid())
        n.DataEmissao = QDateTime(d, QTime(h.left(2).toInt(), h.mid(3, 2).toInt()));
    n.Servico.CodigoMunicipio = Texto(id, "cMunFG");
    n.ModeloNFSe = Texto(id, "mod");
    n.SituacaoNfse = Texto(id, "cancelada") == u"S" ? TStatusNFSe::snCancelado : TStatusNFSe::snNormal;
    n.MotivoCancelamento = Texto(id, "motCanc");
    n.Producao = Texto(id, "ambienteEmi") == u"1" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
    n.EmpreitadaGlobal = Texto(id, "empreitadaGlobal") == u"1" ? TEmpreitadaGlobal::EgConstrucaoCivil : TEmpreitadaGlobal::EgOutros;
}

void TNFSeR_Infisc::LerEnderecoInfisc(const XmlNode& e, TEndereco& end)
{
    if (!e)
        return;
    end.Endereco = Texto(e, "xLgr");
    end.Numero = Texto(e, "nro");
    end.Complemento = Texto(e, "xCpl");
    end.Bairro = Texto(e, "xBairro");
    end.CodigoMunicipio = Texto(e, "cMun");
    end.xMunicipio = Texto(e, "xMun");
    end.UF = Texto(e, "UF");
    end.CEP = Texto(e, "CEP");
    end.CodigoPais = Int(e, "cPais");
    end.xPais = Texto(e, "xPais");
    if (end.xMunicipio.isEmpty()) {
        QString uf;
        ObterCidadeUF(end.CodigoMunicipio.toInt(), uf, end.xMunicipio);
        if (end.UF.isEmpty())
            end.UF = uf;
    }
}

void TNFSeR_Infisc::LerPrestador(const XmlNode& g)
{
    XmlNode p = Filho(g, "emit");
    if (!p)
        p = Filho(g, "prest");
    if (!p)
        return;
    TDadosPrestador& d = FNFSe.Prestador;
    d.RazaoSocial = Texto(p, "xNome");
    d.NomeFantasia = Texto(p, "xFant");
    d.IdentificacaoPrestador.CpfCnpj = Texto(p, "CNPJ");
    d.IdentificacaoPrestador.InscricaoMunicipal = Texto(p, "IM");
    d.IdentificacaoPrestador.InscricaoEstadual = Texto(p, "IE");
    LerEnderecoInfisc(Filho(p, "end"), d.Endereco);
    bool ok = false;
    int reg = Texto(p, "regimeTrib").toInt(&ok);
    if (!ok)
        reg = 1;
    FNFSe.RegimeEspecialTributacao = reg == 1   ? TnfseRegimeEspecialTributacao::retSimplesNacional
                                     : reg == 2 ? TnfseRegimeEspecialTributacao::retMicroempresarioEmpresaPP
                                                : TnfseRegimeEspecialTributacao::retLucroReal;
    d.Contato.Telefone = Texto(p, "fone");
    d.Contato.Email = Texto(p, "xEmail");
    d.Contato.xSite = Texto(p, "xSite");
}

void TNFSeR_Infisc::LerTomador(const XmlNode& g)
{
    const XmlNode t = Filho(g, "TomS");
    if (!t)
        return;
    TDadosTomador& d = FNFSe.Tomador;
    d.RazaoSocial = Texto(t, "xNome");
    d.IdentificacaoTomador.CpfCnpj = Filho(t, "CNPJ") ? Texto(t, "CNPJ") : Texto(t, "CPF");
    d.IdentificacaoTomador.InscricaoMunicipal = Texto(t, "IM");
    d.IdentificacaoTomador.InscricaoEstadual = Texto(t, "IE");
    LerEnderecoInfisc(Filho(t, "ender"), d.Endereco);
    d.Contato.Telefone = Texto(t, "fone");
    d.Contato.Email = Texto(t, "xEmail");
}

void TNFSeR_Infisc::LerDadosObra(const XmlNode& g)
{
    const XmlNode o = Filho(g, "dadosDaObra");
    if (!o)
        return;
    TDadosConstrucaoCivil& c = FNFSe.ConstrucaoCivil;
    c.Endereco.Endereco = Texto(o, "xLogObra");
    c.Endereco.Complemento = Texto(o, "xComplObra");
    c.Endereco.Numero = Texto(o, "vNumeroObra");
    c.Endereco.Bairro = Texto(o, "xBairroObra");
    c.Endereco.CEP = Texto(o, "xCepObra");
    c.Endereco.CodigoMunicipio = Texto(o, "cCidadeObra");
    c.Endereco.xMunicipio = Texto(o, "xCidadeObra");
    c.Endereco.UF = Texto(o, "xUfObra");
    c.Endereco.CodigoPais = Int(o, "cPaisObra");
    c.Endereco.xPais = Texto(o, "xPaisObra");
    c.Art = Texto(o, "numeroArt");
    c.nCei = Texto(o, "numeroCei");
    c.nProj = Texto(o, "numeroProj");
    c.nMatri = Texto(o, "numeroMatri");
}

void TNFSeR_Infisc::LerDetalhes(const XmlNode& g)
{
    TNFSe& n = FNFSe;
    n.Servico.MunicipioIncidencia = 0;
    for (const XmlNode& det : g.childElements(QStringLiteral("det"))) {
        if (const XmlNode ib = Filho(det, "IBSCBS"))
            LerIBSCBSDPS(ib, n.IBSCBS);
        const XmlNode s = Filho(det, "serv");
        if (!s)
            continue;
        TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
        i.CodServ = Texto(s, "cServ");
        i.Descricao = i.CodServ + QStringLiteral(" - ") + Texto(s, "xServ");
        i.Quantidade = ObterConteudo(Filho(s, "qTrib"), T::tcDe4).value<Decimal>();
        i.ValorUnitario = ObterConteudo(Filho(s, "vUnit"), T::tcDe4).value<Decimal>();
        i.ValorTotal = Dec(s, "vServ");
        i.DescontoIncondicionado = Dec(s, "vDesc");
        i.Aliquota = Dec(s, "pISS");
        i.ValorISS = Dec(s, "vISS");
        i.BaseCalculo = Dec(s, "vBCISS");
        i.ValorReducao = Dec(s, "vRed");
        i.ValorIRRF = Dec(s, "vRetIR");
        i.AliqRetIRRF = Dec(s, "pRetIR");
        i.ValorBCRetIRRF = Dec(s, "vBCRetIR");
        i.ValorPIS = Dec(s, "vRetLei10833-PIS-PASEP");
        if (i.ValorPIS.isZero())
            i.ValorPIS = Dec(s, "vRetPISPASEP");
        i.AliqRetPIS = Dec(s, "pRetPISPASEP");
        i.ValorBCPIS = Dec(s, "vBCPISPASEP");
        i.ValorCOFINS = Dec(s, "vRetLei10833-COFINS");
        if (i.ValorCOFINS.isZero())
            i.ValorCOFINS = Dec(s, "vRetCOFINS");
        i.AliqRetCOFINS = Dec(s, "pRetCOFINS");
        i.ValorBCCOFINS = Dec(s, "vBCCOFINS");
        i.ValorCSLL = Dec(s, "vRetLei10833-CSLL");
        if (i.ValorCSLL.isZero())
            i.ValorCSLL = Dec(s, "vRetCSLL");
        i.AliqRetCSLL = Dec(s, "pRetCSLL");
        i.ValorBCCSLL = Dec(s, "vBCCSLL");
        i.ValorINSS = Dec(s, "vRetINSS");
        i.AliqRetINSS = Dec(s, "pRetINSS");
        i.ValorBCINSS = Dec(s, "vBCINSS");
        i.CodLCServ = Texto(s, "cLCServ");
        i.totalAproxTribServ = Dec(s, "totalAproxTribServ");
        if (n.Servico.MunicipioIncidencia == 0)
            n.Servico.MunicipioIncidencia = Int(s, "localTributacao");
        if (n.Servico.CodigoNBS.isEmpty())
            n.Servico.CodigoNBS = Texto(s, "cNBS");
        if (const QString t = Texto(s, "tpRetPisCofins"); !t.isEmpty()) {
            bool ok = false;
            const TtpRetPisCofins v = StrTotpRetPisCofins(ok, t);
            if (ok)
                n.Servico.Valores.tribFed.tpRetPisCofins = v;
        }
        if (const XmlNode st = Filho(det, "ISSST")) {
            i.AliqISSST = Dec(st, "pISSST");
            i.ValorISSST = Dec(st, "vISSST");
            i.BaseCalculo = Dec(st, "vBCST");
        }
    }
}

void TNFSeR_Infisc::LerTotal(const XmlNode& g)
{
    const XmlNode t = Filho(g, "total");
    if (!t)
        return;
    TValores& v = FNFSe.Servico.Valores;
    v.ValorServicos = Dec(t, "vServ");
    v.DescontoIncondicionado = Dec(t, "vDesc");
    v.ValorLiquidoNfse = Dec(t, "vtLiq");
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    v.ValorDespesasNaoTributaveis = Dec(t, "vtDespesas");
    v.totalAproxTrib = Dec(t, "totalAproxTrib");
    if (const XmlNode iss = Filho(t, "ISS")) {
        v.BaseCalculo = Dec(iss, "vBCISS");
        v.ValorIss = Dec(iss, "vISS");
        v.ValorIssRetido = Dec(iss, "vSTISS");
        if (v.ValorIssRetido > Decimal())
            v.IssRetido = TnfseSituacaoTributaria::stRetencao;
    }
    if (const XmlNode ret = Filho(t, "Ret")) {
        v.ValorIr = Dec(ret, "vRetIR");
        v.ValorPis = Dec(ret, "vRetPISPASEP");
        v.ValorCofins = Dec(ret, "vRetCOFINS");
        v.ValorCsll = Dec(ret, "vRetCSLL");
        v.ValorInss = Dec(ret, "vRetINSS");
        v.RetencoesFederais = v.ValorIr + v.ValorPis + v.ValorCofins + v.ValorCsll + v.ValorInss;
    }
}

void TNFSeR_Infisc::LerDespesas(const XmlNode& g)
{
    for (const XmlNode& d : Filho(g, "despesas").childElements(QStringLiteral("despesa"))) {
        TDespesaCollectionItem& e = FNFSe.Despesa.New();
        e.nItemDesp = Texto(d, "nItemDesp");
        e.xDesp = Texto(d, "xDesp");
        e.dDesp = Data(d, "dDesp");
        e.vDesp = Dec(d, "vDesp");
    }
}

void TNFSeR_Infisc::LerTransportadora(const XmlNode& g)
{
    const XmlNode t = Filho(g, "transportadora");
    if (!t)
        return;
    TDadosTransportadora& d = FNFSe.Transportadora;
    d.xNomeTrans = Texto(t, "xNomeTrans");
    d.xCpfCnpjTrans = Texto(t, "xCpfCnpjTrans");
    d.xInscEstTrans = Texto(t, "xInscEstTrans");
    d.xPlacaTrans = Texto(t, "xPlacaTrans");
    d.xEndTrans = Texto(t, "xEndTrans");
    d.cMunTrans = Int(t, "cMunTrans");
    d.xMunTrans = Texto(t, "xMunTrans");
    d.xUFTrans = Texto(t, "xUfTrans");
    d.cPaisTrans = Int(t, "cPaisTrans");
    d.xPaisTrans = Texto(t, "xPaisTrans");
    bool ok = false;
    const TnfseFrete f = StrToFrete(ok, Texto(t, "vTipoFreteTrans"));
    if (ok)
        d.vTipoFreteTrans = f;
}

void TNFSeR_Infisc::LerFaturas(const XmlNode& g)
{
    for (const XmlNode& f : Filho(g, "faturas").childElements(QStringLiteral("fat"))) {
        TParcelasCollectionItem& p = FNFSe.CondicaoPagamento.Parcelas.New();
        p.Parcela = Texto(f, "nFat");
        p.DataVencimento = Data(f, "dVenc");
        p.Valor = Dec(f, "vFat");
    }
}

// The pieces of "infAdic" joined; a document of version 1.00, which has none, keeps its observation.
void TNFSeR_Infisc::LerInformacoesAdicionais(const XmlNode& g)
{
    TNFSe& n = FNFSe;
    QString t;
    const QList<XmlNode> pedacos = g.childElements(QStringLiteral("infAdic"));
    for (const XmlNode& p : pedacos)
        t += p.text();
    if (!FpQuebradeLinha.isEmpty())
        t.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    if (!pedacos.isEmpty() || !Filho(g, "Observacoes"))
        n.OutrasInformacoes = t;
    else
        n.OutrasInformacoes = Texto(Filho(g, "Observacoes"), "xinf").isEmpty() ? Texto(Filho(g, "Observacoes"), "xInf")
                                                                               : Texto(Filho(g, "Observacoes"), "xinf");
    n.infAdicAT = Texto(g, "infAdicAT") == u"1" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
}

} // namespace kiv::fiscal::nfse
