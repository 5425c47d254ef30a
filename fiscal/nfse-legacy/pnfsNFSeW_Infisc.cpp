/*
 * Builds the XML of one NFS-e invoice in either of two layouts, 1.00 and 1.1, from the invoice
 * object the class holds. GerarXml works out the version once and hands it as a flag to the
 * sections that differ; the flag selects tag names, fields and the rules for leaving things out.
 * The sections append straight to the shared Gerador, so the order of the calls is the order of
 * the XML. Writing the items also fills two running ISS sums that the totals read afterwards, so
 * items must come before totals.
 */
#include "fiscal/nfse-legacy/pnfsNFSeW_Infisc.h"

#include "platform/text/Numbers.h"

#include <QVariant>

namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;
using pnfsNFSeW::Digitos;

constexpr int kSemLimite = 1000000; // a field of any size
constexpr int kTamanhoInfAdic = 250;

QVariant data(TDataHora d) { return pnfsNFSeW::DataHoraDe(d); }

// The municipality's "Name/UF" from the table; `semUf` keeps the name before the "/" (empty without one).
QString cidade(const QString& codigo, bool semUf)
{
    // The table gives name and state together, so "Porto Alegre/RS" becomes "Porto Alegre" when
    // `semUf` is set. The callers choose the form because version 1.00 keeps the state in the
    // customer's city while other fields want the bare name.
    const QString nome = pnfsConversao::CodIBGEToCidade(platform::intOrZero(codigo));
    if (!semUf)
        return nome;
    const qsizetype barra = nome.indexOf(QLatin1Char('/'));
    return barra < 0 ? QString() : nome.left(barra);
}

// Strictly greater than zero: a zero or negative amount counts as absent, and the blocks guarded
// by this test are then left out whole.
bool positivo(const Moeda& m) { return m > Moeda(); }

} // namespace

// The tag doubles as the field's description. Mind the argument order: a lone fourth argument is
// the occurrence, not the minimum, so `Texto(tag, 60, v, 0)` makes the element optional, while
// `Texto(tag, 60, v, 1, 0)` keeps the element and lets it be empty.
void TNFSeW_Infisc::Texto(const char* tag, int max, const QString& valor, int ocorrencia, int min)
{
    Gerador.wCampo(T::tcStr, "", tag, min, max, ocorrencia, valor, QLatin1String(tag));
}

// Used for rates and quantities as well as for money, so these too go out with two decimals.
// Occurrence 0 drops a zero amount; occurrence 1 writes it as zero.
void TNFSeW_Infisc::Valor(const char* tag, const Moeda& valor, int ocorrencia)
{
    Gerador.wCampo(T::tcDe2, "", tag, 1, 15, ocorrencia, QVariant::fromValue(valor), QLatin1String(tag));
}

bool TNFSeW_Infisc::GerarXml()
{
    Iniciar();
    TNFSe& n = *NFSe;
    // The invoice number serves as the document's id here, unlike the layouts that build the id
    // from the RPS number and series. It is set on the invoice itself, which is why `n` is not
    // const.
    n.InfID.ID = n.Numero;
    // Any version other than 1.00 is written as 1.1, so a new version value would silently take
    // the 1.1 branch everywhere until it is given its own.
    const bool v11 = VersaoNFSe != TVersaoNFSe::ve100;

    Gerador.Prefixo = Prefixo4;
    Gerador.wGrupo(QStringLiteral("NFS-e"));
    // The version attribute travels inside the opening group's text; the closing call further down
    // carries the bare element name.
    Gerador.wGrupo(v11 ? QStringLiteral("infNFSe versao=\"1.1\"") : QStringLiteral("infNFSe versao=\"1.00\""));
    GerarIdentificacao(v11);
    GerarPrestador(v11);
    GerarTomador(v11);
    // Uses the same conversion that fills empreitadaGlobal in the identification, so the
    // building-site block and that field cannot disagree about what "1" means.
    if (pnfsConversao::EmpreitadaGlobalToStr(n.EmpreitadaGlobal) == QLatin1String("1"))
        GerarObra();
    // The carrier's document alone decides whether the block is written; a carrier with a name but
    // no CPF or CNPJ is left out.
    if (!n.Transportadora.xCpfCnpjTrans.isEmpty())
        GerarTransportadora();
    // Must run before GerarTotais, which prints the ISS sums gathered here; swapped, the totals
    // would show the sums left from before.
    GerarItens(v11);
    if (v11)
        GerarDespesas();
    GerarTotais(v11);
    GerarParcelas(v11);
    GerarInformacoes(v11);
    Gerador.wGrupo(QStringLiteral("/infNFSe"));
    Gerador.wGrupo(QStringLiteral("/NFS-e"));
    return Concluir();
}

void TNFSeW_Infisc::GerarIdentificacao(bool v11)
{
    const TNFSe& n = *NFSe;
    const QDateTime emissao = pnfsNFSeW::DataHoraDe(n.DataEmissao);
    Gerador.wGrupo(QStringLiteral("Id"));
    // Nine characters from index 30, that is positions 31 to 39 of the access key, which is
    // written whole in refNF below. A key of 30 characters or fewer gives an empty code here.
    Texto("cNFS-e", 9, n.ChaveNFSe.mid(30, 9));
    if (!v11)
        Texto("natOp", 50, pnfsConversao::NaturezaOperacaoToStr(n.NaturezaOperacao));
    Texto("mod", 2, n.ModeloNFSe);
    Texto("serie", 3, n.SeriePrestacao);
    Texto("nNFS-e", 9, n.Numero);
    Texto("dEmi", 10, emissao.toString(QStringLiteral("yyyy-MM-dd")));
    Texto("hEmi", 10, emissao.toString(QStringLiteral("HH:mm")));
    Texto("tpNF", 1, QStringLiteral("1"));
    if (!v11)
        Texto("cMunFG", 7, n.Servico.CodigoMunicipio);
    Texto("refNF", 39, n.ChaveNFSe);
    Texto("tpEmis", 1, pnfsConversao::TipoEmissaoToStr(n.TipoEmissao));
    if (!v11) {
        Texto("anulada", 1, QStringLiteral("N"));
    } else {
        Texto("cancelada", 1, pnfsConversao::SimNaoToLetraSN(n.Cancelada));
        Texto("canhoto", 1, pnfsConversao::CanhotoToStr(n.Canhoto));
        // In version 1.1 a provider whose address has this municipality code gets none of the
        // three fields that follow; other providers get them all.
        if (n.PrestadorServico.Endereco.CodigoMunicipio != QLatin1String("4308607")) {
            Texto("ambienteEmi", 1, pnfsConversao::SimNaoToStr(n.Producao));
            Texto("formaEmi", 1, QStringLiteral("2"));
            Texto("empreitadaGlobal", 1, pnfsConversao::EmpreitadaGlobalToStr(n.EmpreitadaGlobal));
        }
    }
    Gerador.wGrupo(QStringLiteral("/Id"));
}

// Draws on two records: CNPJ and registrations come from `n.Prestador`, while name, address and
// contact come from `n.PrestadorServico`. Both must be filled before the call. The layouts also
// place the telephone differently: inside the address in 1.00, after it in 1.1.
void TNFSeW_Infisc::GerarPrestador(bool v11)
{
    const TNFSe& n = *NFSe;
    const TDadosPrestador& p = n.PrestadorServico;
    const TEndereco& e = p.Endereco;
    Gerador.wGrupo(v11 ? QStringLiteral("prest") : QStringLiteral("emit"));
    Texto("CNPJ", 14, Digitos(n.Prestador.Cnpj));
    Texto("xNome", 100, p.RazaoSocial);
    // A firm without a trade name, a complement or a telephone still issues a valid invoice.
    Texto("xFant", 60, p.NomeFantasia, 1, 0);
    Texto("IM", 15, n.Prestador.InscricaoMunicipal);
    if (v11)
        Texto("xEmail", 50, p.Contato.Email, 1, 0);
    Gerador.wGrupo(QStringLiteral("end"));
    Texto("xLgr", 100, e.Endereco);
    Texto("nro", 15, e.Numero);
    if (!v11)
        Texto("xCpl", 100, e.Complemento, 1, 0);
    Texto("xBairro", 100, e.Bairro);
    Texto("cMun", 7, e.CodigoMunicipio);
    Texto("xMun", 60, cidade(e.CodigoMunicipio, true));
    Texto("UF", 2, e.UF);
    Texto("CEP", 8, e.CEP);
    Gerador.wCampo(T::tcInt, "", "cPais", 1, 100, 1, e.CodigoPais, QStringLiteral("cPais"));
    Texto("xPais", 100, e.xPais);
    if (!v11)
        Texto("fone", 100, p.Contato.Telefone, 1, 0);
    Gerador.wGrupo(QStringLiteral("/end"));
    if (v11) {
        Texto("fone", 100, p.Contato.Telefone, 1, 0);
        Texto("IE", 15, n.Prestador.InscricaoEstadual, 1, 0);
    }
    // Regime "1" is the fallback for every case not named below, the Simples Nacional included.
    // Only the micro or small company regime gives "2", and actual or presumed profit gives "3".
    QString regime = QStringLiteral("1");
    if (n.RegimeEspecialTributacao == TnfseRegimeEspecialTributacao::retMicroempresarioEmpresaPP)
        regime = QStringLiteral("2");
    else if (n.RegimeEspecialTributacao == TnfseRegimeEspecialTributacao::retLucroReal ||
             n.RegimeEspecialTributacao == TnfseRegimeEspecialTributacao::retLucroPresumido)
        regime = QStringLiteral("3");
    Texto("regimeTrib", 1, regime);
    Gerador.wGrupo(v11 ? QStringLiteral("/prest") : QStringLiteral("/emit"));
}

void TNFSeW_Infisc::GerarTomador(bool v11)
{
    const TNFSe& n = *NFSe;
    const TDadosTomador& t = n.Tomador;
    const TEndereco& e = t.Endereco;
    Gerador.wGrupo(QStringLiteral("TomS"));
    // Told apart by its digits, so a CPF typed with its dots is no CNPJ.
    const QString documento = Digitos(t.IdentificacaoTomador.CpfCnpj);
    // Only a document of exactly 11 digits is a CPF. Any other length, an empty one included, goes
    // to the CNPJ element, where the minimum and maximum lengths apply.
    if (documento.size() == 11)
        Texto("CPF", 11, documento);
    else
        Texto("CNPJ", 14, documento);
    Texto("xNome", 100, t.RazaoSocial);
    Gerador.wGrupo(QStringLiteral("ender"));
    Texto("xLgr", 100, e.Endereco);
    Texto("nro", 15, e.Numero);
    Texto("xCpl", 100, e.Complemento, 1, 0);
    Texto("xBairro", 100, e.Bairro);
    Texto("cMun", 7, e.CodigoMunicipio);
    // Version 1.00 receives the city as "Name/UF", version 1.1 the name alone, although both also
    // write the UF element.
    Texto("xMun", 60, cidade(e.CodigoMunicipio, v11));
    Texto("UF", 2, e.UF);
    Texto("CEP", 8, e.CEP);
    if (v11) {
        Gerador.wCampo(T::tcInt, "", "cPais", 1, 100, 1, e.CodigoPais, QStringLiteral("cPais"));
        Texto("xPais", 100, e.xPais);
    } else {
        // Version 1.00 writes Brazil as a constant and does not look at the address's country;
        // only 1.1 takes the country from the customer.
        Texto("cPais", 4, QStringLiteral("1058"));
        Texto("xPais", 100, QStringLiteral("Brasil"));
        Texto("fone", 100, t.Contato.Telefone, 1, 0);
    }
    Gerador.wGrupo(QStringLiteral("/ender"));
    // Most customers have no e-mail given, no municipal or state registration.
    if (v11) {
        // The e-mail and telephone use occurrence 0 in this layout, so an empty one leaves no
        // element, whereas an empty registration is still written as an empty element.
        Texto("xEmail", 100, t.Contato.Email, 0);
        Texto("IE", 15, t.IdentificacaoTomador.InscricaoEstadual, 1, 0);
        Texto("IM", 15, t.IdentificacaoTomador.InscricaoMunicipal, 1, 0);
        Texto("fone", 100, t.Contato.Telefone, 0);
    } else {
        Texto("xEmail", 100, t.Contato.Email, 1, 0);
        Texto("IM", 15, t.IdentificacaoTomador.InscricaoMunicipal, 1, 0);
        const int incidencia = n.Servico.MunicipioIncidencia;
        // With no municipality of incidence the element is left out. One code has its text fixed
        // here, in a "Name-UF" form with a hyphen; the others use the table's form with a slash.
        if (incidencia != 0)
            Texto("Praca", 60,
                  incidencia == 4303905 ? QStringLiteral("Campo Bom-RS") : pnfsConversao::CodIBGEToCidade(incidencia));
    }
    Gerador.wGrupo(QStringLiteral("/TomS"));
}

void TNFSeW_Infisc::GerarObra()
{
    const TDadosConstrucaoCivil& c = NFSe->ConstrucaoCivil;
    Gerador.wGrupo(QStringLiteral("dadosDaObra"));
    Texto("xLogObra", 100, c.LogradouroObra);
    Texto("xComplObra", 100, c.ComplementoObra, 1, 0);
    Texto("vNumeroObra", 6, c.NumeroObra);
    Texto("xBairroObra", 100, c.BairroObra);
    Texto("xCepObra", 8, c.CEPObra);
    Texto("cCidadeObra", 7, c.CodigoMunicipioObra);
    Texto("xCidadeObra", 60, cidade(c.CodigoMunicipioObra, true));
    Texto("xUfObra", 2, c.UFObra);
    Gerador.wCampo(T::tcInt, "", "cPaisObra", 1, 100, 1, c.CodigoPaisObra, QStringLiteral("cPaisObra"));
    Texto("xPaisObra", 100, c.xPaisObra);
    // The four registration numbers of the work are optional and disappear when empty, while an
    // empty address complement above stays as an empty element.
    Texto("numeroArt", 12, c.Art, 0);
    Texto("numeroCei", 12, c.nCei, 0);
    Texto("numeroProj", 15, c.nProj, 0);
    Texto("numeroMatri", 15, c.nMatri, 0);
    Gerador.wGrupo(QStringLiteral("/dadosDaObra"));
}

void TNFSeW_Infisc::GerarTransportadora()
{
    const TDadosTransportadora& t = NFSe->Transportadora;
    Gerador.wGrupo(QStringLiteral("transportadora"));
    Texto("xNomeTrans", 100, t.xNomeTrans);
    Texto("xCpfCnpjTrans", 14, t.xCpfCnpjTrans);
    Texto("xInscEstTrans", 15, t.xInscEstTrans);
    Texto("xPlacaTrans", 7, t.xPlacaTrans);
    Texto("xEndTrans", 100, t.xEndTrans);
    Gerador.wCampo(T::tcInt, "", "cMunTrans", 1, 7, 1, t.cMunTrans, QStringLiteral("cMunTrans"));
    Texto("xMunTrans", 60, t.xMunTrans);
    Texto("xUfTrans", 2, t.xUFTrans);
    Gerador.wCampo(T::tcInt, "", "cPaisTrans", 1, 4, 1, t.cPaisTrans, QStringLiteral("cPaisTrans"));
    Texto("xPaisTrans", 100, t.xPaisTrans);
    Gerador.wCampo(T::tcInt, "", "vTipoFreteTrans", 1, 1, 1, pnfsConversao::TipoFreteToStr(t.vTipoFreteTrans),
                   QStringLiteral("vTipoFreteTrans"));
    Gerador.wGrupo(QStringLiteral("/transportadora"));
}

void TNFSeW_Infisc::GerarItens(bool v11)
{
    const TNFSe& n = *NFSe;
    const TDadosServico& s = n.Servico;
    // The ISS situation belongs to the service as a whole, so it is read once and governs all the
    // items alike.
    const auto situacao = s.Valores.IssRetido;
    const bool normal = situacao == TnfseSituacaoTributaria::stNormal;
    const bool simplesRegime = n.RegimeEspecialTributacao == TnfseRegimeEspecialTributacao::retSimplesNacional;
    // Version 1.00 writes the item's ISS even at zero under the Simples; 1.1 the reverse.
    const int ocorrenciaIss = v11 ? (simplesRegime ? 0 : 1)
                                  : ((simplesRegime || n.OptanteSimplesNacional == TnfseSimNao::snSim) ? 1 : 0);
    // The sums are members and outlive the call, so they start from zero here; otherwise a second
    // generation by the same object would add to the first one's totals.
    FdTotBCISS = Moeda();
    FdTotISS = Moeda();
    for (int i = 0; i < s.ItemServico.Count(); ++i) {
        const TItemServicoCollectionItem& it = s.ItemServico.Items(i);
        Gerador.wGrupo(QStringLiteral("det"));
        Texto("nItem", 2, QString::number(i + 1));
        Gerador.wGrupo(QStringLiteral("serv"));
        Texto("cServ", 2, it.CodServ);
        if (v11) {
            Texto("cLCServ", 4, it.CodLCServ);
            Texto("xServ", 120, it.Descricao);
            Texto("localTributacao", kSemLimite, QString::number(s.MunicipioIncidencia));
            Texto("localVerifResServ", 4, QStringLiteral("1"));
            Texto("uTrib", 6, it.Unidade);
        } else {
            QString descricao = it.Descricao;
            // The service list code is appended to the text in this layout: "Consultoria" with
            // code "1.01" becomes "Consultoria (Class.: 1.01)". The limit of 120 applies to the
            // joined text, not to the description alone.
            if (!s.ItemListaServico.isEmpty())
                descricao += QStringLiteral(" (Class.: ") + s.ItemListaServico + QLatin1Char(')');
            Texto("xServ", 120, descricao);
            Texto("uTrib", 6, QStringLiteral("UN"));
        }
        Valor("qTrib", it.Quantidade, 1);
        // The unit price has three decimals in 1.00 and two in 1.1, so it cannot go through Valor,
        // which is fixed at two.
        Gerador.wCampo(v11 ? T::tcDe2 : T::tcDe3, "", "vUnit", 1, 15, 1, QVariant::fromValue(it.ValorUnitario),
                       QStringLiteral("vUnit"));
        Valor("vServ", it.ValorServicos, 0);
        Valor("vDesc", it.DescontoIncondicionado, 0);
        if (v11)
            Valor("vDed", it.vDed, 0);
        // Version 1.1 writes the ISS only in the normal situation and sums it only then.
        // GerarTotais follows the same condition before it prints the sums, so the two tests must
        // change together.
        const bool comIss = v11 ? normal : true;
        if (comIss) {
            Valor("vBCISS", it.BaseCalculo, ocorrenciaIss);
            Gerador.wCampo(T::tcDe2, "", "pISS", 1, 15, ocorrenciaIss, it.Aliquota, QStringLiteral("pISS"));
            Valor("vISS", it.ValorIss, ocorrenciaIss);
            // Two items with bases 100.00 and 50.00 and ISS 2.00 and 1.00 leave 150.00 and 3.00
            // for the totals. The sums are taken from the amounts themselves, not from the text
            // written.
            FdTotBCISS += it.BaseCalculo;
            FdTotISS += it.ValorIss;
        }
        GerarRetencoesDoItem(it, v11);
        Gerador.wGrupo(QStringLiteral("/serv"));
        // Version 1.1 decides by the situation, and writes base, rate and amount even when they
        // are zero; 1.00 decides by the amount and writes nothing but the amount.
        if (v11 && situacao == TnfseSituacaoTributaria::stRetencao) {
            Gerador.wGrupo(QStringLiteral("ISSST"));
            Valor("vBCST", it.ValorServicos, 1);
            Valor("pISSST", it.AlicotaISSST, 1);
            Valor("vISSST", it.ValorISSST, 1);
            Gerador.wGrupo(QStringLiteral("/ISSST"));
        } else if (!v11 && positivo(it.ValorISSST)) {
            Gerador.wGrupo(QStringLiteral("ISSST"));
            Valor("vISSST", it.ValorISSST, 0);
            Gerador.wGrupo(QStringLiteral("/ISSST"));
        }
        Gerador.wGrupo(QStringLiteral("/det"));
    }
}

void TNFSeW_Infisc::GerarRetencoesDoItem(const TItemServicoCollectionItem& it, bool v11)
{
    if (v11) {
        // The withheld amount is the key to each block below: without it, a base or a rate present
        // on the item is not written either.
        if (positivo(it.ValorInss)) {
            Valor("vBCINSS", it.vBCINSS, 1);
            Valor("pRetINSS", it.pRetINSS, 1);
            Valor("vRetINSS", it.ValorInss, 1);
        }
        Valor("vRed", it.vRed, 0);
        // The table's order is the order of the elements. Its entries are references into `it`, so
        // the table is only good while the item lives, which holds within this call.
        const struct {
            const char *base, *percentual, *valor;
            const Moeda &vBase, &vPercentual, &vValor;
        } retencoes[] = {
            {"vBCRetIR", "pRetIR", "vRetIR", it.vBCRetIR, it.pRetIR, it.ValorIr},
            {"vBCCOFINS", "pRetCOFINS", "vRetCOFINS", it.vBCCOFINS, it.pRetCOFINS, it.ValorCofins},
            {"vBCCSLL", "pRetCSLL", "vRetCSLL", it.vBCCSLL, it.pRetCSLL, it.ValorCsll},
            {"vBCPISPASEP", "pRetPISPASEP", "vRetPISPASEP", it.vBCPISPASEP, it.pRetPISPASEP, it.ValorPis}};
        for (const auto& r : retencoes) {
            if (!positivo(r.vValor))
                continue;
            Valor(r.base, r.vBase, 1);
            Valor(r.percentual, r.vPercentual, 1);
            Valor(r.valor, r.vValor, 1);
        }
        return;
    }
    if (positivo(it.ValorInss))
        Valor("vRetINSS", it.ValorInss, 1);
    const std::tuple<const char*, const char*, const char*, const Moeda&> retencoes[] = {
        {"xRetIRF", "vRetIRF", "Retenção IRRF", it.ValorIr},
        {"xRetLei10833-PIS-PASEP", "vRetLei10833-PIS-PASEP", "Retenção PIS", it.ValorPis},
        {"xRetLei10833-COFINS", "vRetLei10833-COFINS", "Retenção COFINS", it.ValorCofins},
        {"xRetLei10833-CSLL", "vRetLei10833-CSLL", "Retenção CSLL", it.ValorCsll}};
    for (const auto& [nome, tag, texto, valor] : retencoes) {
        if (!positivo(valor))
            continue;
        // The labels contain accented letters in UTF-8, hence the explicit decoding; read as
        // Latin-1, each accented letter would turn into two characters. The label goes out just
        // before its amount.
        Texto(nome, kSemLimite, QString::fromUtf8(texto));
        Valor(tag, valor, 1);
    }
}

void TNFSeW_Infisc::GerarDespesas()
{
    const TDespesaCollection& d = NFSe->Despesa;
    // Without expenses the whole group is left out, rather than written empty.
    if (d.Count() == 0)
        return;
    Gerador.wGrupo(QStringLiteral("despesas"));
    for (int i = 0; i < d.Count(); ++i) {
        const TDespesaCollectionItem& e = d.Items(i);
        Gerador.wGrupo(QStringLiteral("despesa"));
        Texto("nItemDesp", 100, e.nItemDesp);
        Texto("xDesp", 100, e.xDesp);
        Gerador.wCampo(T::tcDat, "", "dDesp", 1, 15, 1, data(e.dDesp), QStringLiteral("Data de emissão"));
        Valor("vDesp", e.vDesp, 1);
        Gerador.wGrupo(QStringLiteral("/despesa"));
    }
    Gerador.wGrupo(QStringLiteral("/despesas"));
}

void TNFSeW_Infisc::GerarTotais(bool v11)
{
    const TNFSe& n = *NFSe;
    const TValores& v = n.Servico.Valores;
    Gerador.wGrupo(QStringLiteral("total"));
    Valor("vServ", v.ValorServicos, 0);
    Valor("vDesc", v.DescontoIncondicionado, 0);
    // The invoice total is gross in 1.1 and net in 1.00. With services of 1000.00 and a net value
    // of 950.00, vtNF is 1000.00 in 1.1 and 950.00 in 1.00, while vtLiq is 950.00 in both.
    Valor("vtNF", v11 ? v.ValorServicos : v.ValorLiquidoNfse, 1);
    Valor("vtLiq", v.ValorLiquidoNfse, 1);
    // One withheld tax is enough to open the group. ISS is not part of this sum; it has its own
    // group further down.
    if (positivo(v.ValorIr + v.ValorPis + v.ValorCofins + v.ValorCsll + v.ValorInss)) {
        Gerador.wGrupo(QStringLiteral("Ret"));
        if (v11) {
            Valor("vRetIR", v.ValorIr, 0);
            Valor("vRetPISPASEP", v.ValorPis, 0);
            Valor("vRetCOFINS", v.ValorCofins, 0);
            Valor("vRetCSLL", v.ValorCsll, 0);
            // Written even at zero once the group is open: with only 6.50 of PIS withheld, the
            // group holds vRetPISPASEP at 6.50 and vRetINSS at 0.00.
            Valor("vRetINSS", v.ValorInss, 1);
        } else {
            // The same labels and tags as in the items, but here INSS has a label too, while an
            // item writes only its amount.
            const std::tuple<const char*, const char*, const char*, const Moeda&> retencoes[] = {
                {"xRetIRF", "vRetIRF", "Retenção IRRF", v.ValorIr},
                {"xRetLei10833-PIS-PASEP", "vRetLei10833-PIS-PASEP", "Retenção PIS", v.ValorPis},
                {"xRetLei10833-COFINS", "vRetLei10833-COFINS", "Retenção COFINS", v.ValorCofins},
                {"xRetLei10833-CSLL", "vRetLei10833-CSLL", "Retenção CSLL", v.ValorCsll},
                {"xRetINSS", "vRetINSS", "Retenção INSS", v.ValorInss}};
            for (const auto& [nome, tag, texto, valor] : retencoes) {
                if (!positivo(valor))
                    continue;
                Texto(nome, kSemLimite, QString::fromUtf8(texto));
                Valor(tag, valor, 1);
            }
        }
        Gerador.wGrupo(QStringLiteral("/Ret"));
    }
    // Prints the sums collected by GerarItens, not the ISS figures of the service record. Only the
    // withheld ISS, which 1.00 adds, comes from the record.
    const auto totaisIss = [&] {
        Gerador.wGrupo(QStringLiteral("ISS"));
        Valor("vBCISS", FdTotBCISS, 0);
        Valor("vISS", FdTotISS, 0);
        if (!v11)
            Valor("vSTISS", v.ValorIssRetido, 0);
        Gerador.wGrupo(QStringLiteral("/ISS"));
    };
    if (!v11) {
        totaisIss();
    } else {
        // This is the net value of the invoice again, not a sum of the instalments, and it appears
        // only when there are instalments.
        if (n.CondicaoPagamento.Parcelas.Count() > 0)
            Valor("vtLiqFaturas", v.ValorLiquidoNfse, 1);
        if (positivo(v.ValorDespesasNaoTributaveis))
            Valor("vtDespesas", v.ValorDespesasNaoTributaveis, 1);
        // With ISS withheld the base is the full service value, matching vBCST in the items. In a
        // situation that is neither withheld nor normal, version 1.1 writes no ISS group.
        if (v.IssRetido == TnfseSituacaoTributaria::stRetencao) {
            Gerador.wGrupo(QStringLiteral("ISS"));
            Valor("vBCSTISS", v.ValorServicos, 1);
            Valor("vSTISS", v.ValorIssRetido, 1);
            Gerador.wGrupo(QStringLiteral("/ISS"));
        } else if (v.IssRetido == TnfseSituacaoTributaria::stNormal) {
            totaisIss();
        }
    }
    Gerador.wGrupo(QStringLiteral("/total"));
}

void TNFSeW_Infisc::GerarParcelas(bool v11)
{
    const TParcelasCollection& p = NFSe->CondicaoPagamento.Parcelas;
    if (p.Count() == 0)
        return;
    Gerador.wGrupo(v11 ? QStringLiteral("faturas") : QStringLiteral("cobr"));
    for (int i = 0; i < p.Count(); ++i) {
        const TParcelasCollectionItem& parcela = p.Items(i);
        Gerador.wGrupo(v11 ? QStringLiteral("fat") : QStringLiteral("dup"));
        if (v11) {
            // The position counts from 1 in list order, while nFat is the number stored with the
            // instalment, so the two may differ.
            Texto("nItem", 15, QString::number(i + 1));
            Texto("nFat", 15, QString::number(parcela.Parcela));
        } else {
            Texto("nDup", 9, QString::number(parcela.Parcela));
        }
        Gerador.wCampo(T::tcDat, "", "dVenc", 1, 15, 1, data(parcela.DataVencimento), QStringLiteral("Data de emissão"));
        Valor(v11 ? "vFat" : "vDup", parcela.Valor, 1);
        if (!v11)
            Texto("bBol", 1, QStringLiteral("2"));
        Gerador.wGrupo(v11 ? QStringLiteral("/fat") : QStringLiteral("/dup"));
    }
    Gerador.wGrupo(v11 ? QStringLiteral("/faturas") : QStringLiteral("/cobr"));
}

void TNFSeW_Infisc::GerarInformacoes(bool v11)
{
    const TNFSe& n = *NFSe;
    const QString& texto = n.OutrasInformacoes;
    if (!v11) {
        // A text of blanks alone writes no group. Otherwise this layout keeps the first 100
        // characters and drops the rest.
        if (texto.trimmed().isEmpty())
            return;
        Gerador.wGrupo(QStringLiteral("Observacoes"));
        Texto("xinf", 100, texto.left(100));
        Gerador.wGrupo(QStringLiteral("/Observacoes"));
        return;
    }
    Texto("infAdicLT", 100, QString::number(n.Servico.MunicipioIncidencia));
    // The text is cut into as many elements as it needs: 600 characters give pieces of 250, 250
    // and 100. An empty text gives none, and the last piece may be shorter because `mid` stops at
    // the end.
    for (qsizetype i = 0; i < texto.size(); i += kTamanhoInfAdic)
        Texto("infAdic", kTamanhoInfAdic, texto.mid(i, kTamanhoInfAdic));
}

} // namespace kiv::fiscal::nfselegado
