/*
 * Builds sample MDF-e records for four transport modals, flattens a record into text lines and
 * runs external tools over generated XML. Each Preencher function calls base first for the header
 * and issuer, then sets its own modal, documents and totals; lists grow through New, so it expects
 * a freshly constructed record. Campos walks a finished record in a fixed order and returns one
 * path=value line per field, which lets two records be compared line by line. ErrosXmllint and
 * ErrosXmlsec are independent of the records: they write the given XML to a temporary file, start
 * the tool on it and turn its exit code into an empty string or its output.
 */
#include "MDFeFixtures.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/tests/TransporteTestPki.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace kiv::fiscal::mdfe::testing {

namespace {

// Amounts are given as text so that a value such as 1234.5678 reaches Decimal without passing
// through a double and picking up binary rounding.
Decimal D(const char* s) { return Decimal::parse(QString::fromLatin1(s)); }
// The time parts default to zero, so quando(2026, 4, 15) is midnight of that day; the due dates
// and the flight date use this form.
QDateTime quando(int a, int m, int d, int h = 0, int mi = 0, int s = 0) { return DataHora(QDate(a, m, d), QTime(h, mi, s)); }
QString L(const char* s) { return QString::fromUtf8(s); }

// Sets what the four samples share and leaves tpEmit, modal, documents and totals to the caller.
// It has to run before the caller's own assignments, because it overwrites scalar fields such as
// UFFim. It also appends a loading municipality, so a second call on the same record would leave
// two.
void base(TMDFe& m)
{
    m.infMDFe.versao = 3.00;
    TIde& i = m.Ide;
    // The state code has to agree with the rest of the record: 43 is also the start of the
    // municipality code 4314902 used for loading and for the issuer, and UFIni and the issuer's UF
    // are both RS.
    i.cUF = 43;
    i.tpAmb = TZUDaTipoAmbiente::taHomologacao;
    i.modelo = L("58");
    i.serie = 1;
    i.nMDF = 15;
    // A constant, like the number, series and issue date around it, so that each run starts from
    // an identical record. The key itself, infMDFe.Id, is not set here.
    i.cMDF = 48213907;
    i.dhEmi = quando(2026, 3, 15, 10, 20, 30);
    i.tpEmis = TZUDaTipoEmissao::teNormal;
    i.procEmi = TZUDaProcessoEmissao::peAplicativoContribuinte;
    i.verProc = L("1.0");
    i.UFIni = L("RS");
    i.UFFim = L("SP");
    TinfMunCarregaCollectionItem& c = i.infMunCarrega.New();
    c.cMunCarrega = 4314902;
    c.xMunCarrega = L("Porto Alegre");
    Temit& e = m.emit;
    e.CNPJCPF = L("11222333000181");
    e.IE = L("0960123456");
    e.xNome = L("EMPRESA TESTE LTDA");
    e.xFant = L("EMPRESA TESTE");
    e.enderEmit.xLgr = L("RUA DOS ANDRADAS");
    e.enderEmit.nro = L("100");
    e.enderEmit.xBairro = L("CENTRO HISTORICO");
    e.enderEmit.cMun = 4314902;
    e.enderEmit.xMun = L("Porto Alegre");
    e.enderEmit.CEP = 90020000;
    e.enderEmit.UF = L("RS");
}

// Appends a road tractor unit identified by its plate and returns a reference to the stored entry,
// so a caller can go on adding seals, cargo units or an apportioned quantity. Callers that need
// just the plate ignore the result.
TinfUnidTranspCollectionItem& unidadeTracao(TinfUnidTranspCTeCollection& lista, const char* placa)
{
    TinfUnidTranspCollectionItem& u = lista.New();
    u.tpUnidTransp = TUnidTransp::utRodoTracao;
    u.idUnidTransp = L(placa);
    return u;
}

} // namespace

// Road manifest of an issuer carrying its own cargo: three NF-e spread over two unloading
// municipalities, and one tractor with no trailer, owner or ANTT data. Those untouched groups keep
// their defaults, which makes this the small road sample next to PreencherRodoviarioCompleto.
void PreencherRodoviarioTela(TMDFe& m)
{
    base(m);
    m.Ide.tpEmit = TTpEmitenteMDFe::teTranspCargaPropria;
    m.Ide.modal = TModalMDFe::moRodoviario;
    // The states crossed are listed in travel order, without the first and last: with UFIni RS and
    // UFFim SP from base, the route reads RS, SC, PR, SP.
    m.Ide.infPercurso.New().UFPer = L("SC");
    m.Ide.infPercurso.New().UFPer = L("PR");
    TveicTracao& v = m.rodo.veicTracao;
    v.cInt = L("001");
    v.placa = L("ABC1D23");
    v.RENAVAM = L("12345678901");
    v.tara = 8000;
    v.capKG = 20000;
    v.capM3 = 60;
    v.tpRod = TTipoRodado::trTruck;
    v.tpCar = TTipoCarroceria::tcFechada;
    v.UF = L("RS");
    TcondutorCollectionItem& c = v.condutor.New();
    c.xNome = L("JOAO DA SILVA");
    c.CPF = L("52998224725");
    // The reference is used up before New is called again on the same list for Campinas. Keeping
    // to that order avoids depending on whether New leaves earlier references valid.
    TinfMunDescargaCollectionItem& sp = m.infDoc.infMunDescarga.New();
    sp.cMunDescarga = 3550308;
    sp.xMunDescarga = L("Sao Paulo");
    for (const char* k : {kChaveNFe1, kChaveNFe2}) {
        TinfNFeCollectionItem& n = sp.infNFe.New();
        n.chNFe = L(k);
        // The unit carries the same plate as veicTracao.placa above; a change to one has to be
        // made in the other for the record to stay coherent.
        unidadeTracao(n.infUnidTransp, "ABC1D23");
    }
    TinfMunDescargaCollectionItem& campinas = m.infDoc.infMunDescarga.New();
    campinas.cMunDescarga = 3509502;
    campinas.xMunDescarga = L("Campinas");
    TinfNFeCollectionItem& n = campinas.infNFe.New();
    n.chNFe = L(kChaveNFe3);
    unidadeTracao(n.infUnidTransp, "ABC1D23");
    // Totals are typed in, not counted: two NF-e under Sao Paulo plus one under Campinas give 3.
    // Adding or removing a document above means changing this number too.
    m.tot.qNFe = 3;
    m.tot.vCarga = D("15000.50");
    m.tot.cUnid = TUnidMed::uKG;
    // Four decimal places are in use here, so a reader or writer that kept fewer would show up as
    // a changed quantity.
    m.tot.qCarga = D("1234.5678");
}

// Road manifest that fills many of the optional groups at once: ANTT data with toll, contract and
// payment, vehicle owner, trailer, seals, a CT-e with nested units and dangerous goods, insurance,
// predominant product and technical contact. Its amounts and counts are tied to each other, so
// edit them together.
void PreencherRodoviarioCompleto(TMDFe& m)
{
    base(m);
    m.Ide.tpEmit = TTpEmitenteMDFe::teTransportadora;
    m.Ide.tpTransp = TTransportadorMDFe::ttETC;
    m.Ide.modal = TModalMDFe::moRodoviario;
    // Later than the 10:20:30 issue time from base, so the two date-times cannot be swapped
    // without the difference being visible.
    m.Ide.dhIniViagem = quando(2026, 3, 15, 14, 0, 0);
    m.Ide.indCanalVerde = TIndicador::tiSim;
    Trodo& r = m.rodo;
    TinfANTT& a = r.infANTT;
    a.RNTRC = L("12345678");
    TinfCIOTCollectionItem& ciot = a.infCIOT.New();
    ciot.CIOT = L("123456789012");
    ciot.CNPJCPF = L("11222333000181");
    TdispCollectionItem& d = a.valePed.disp.New();
    d.CNPJForn = L("11222333000181");
    // Eleven digits here against fourteen in CNPJForn, so a single toll entry holds both lengths
    // of taxpayer number.
    d.CNPJPg = L("52998224725");
    d.nCompra = L("998877");
    d.vValePed = D("45.90");
    d.tpValePed = TtpValePed::tvpTAG;
    a.valePed.categCombVeic = TcategCombVeic::tcVeicCom3Eixos;
    TinfContratanteCollectionItem& ct = a.infContratante.New();
    ct.xNome = L("CONTRATANTE SA");
    ct.CNPJCPF = L("11222333000181");
    ct.infContrato.NroContrato = L("C-2026-01");
    ct.infContrato.vContratoGlobal = D("50000.00");
    TinfPagCollectionItem& p = a.infPag.New();
    p.xNome = L("CONTRATANTE SA");
    p.CNPJCPF = L("11222333000181");
    TCompCollectionItem& comp = p.Comp.New();
    comp.tpComp = TComp::tcFrete;
    comp.vComp = D("3000.00");
    // The second component has a description while the freight one above leaves xComp empty, so
    // the list covers an entry with the text and one without it.
    TCompCollectionItem& outros = p.Comp.New();
    outros.tpComp = TComp::tcOutros;
    outros.vComp = D("150.00");
    outros.xComp = L("CARGA E DESCARGA");
    // Sum of the two components: 3000.00 + 150.00 = 3150.00. Nothing here computes it, so it must
    // follow any change to them.
    p.vContrato = D("3150.00");
    p.indPag = TIndPag::ipPrazo;
    p.vAdiant = D("500.00");
    // The instalments cover the contract less the advance: 3150.00 - 500.00 = 2650.00, split into
    // two of 1325.00. They fall due one month apart and are numbered from 1.
    TInfPrazoCollectionItem& z1 = p.infPrazo.New();
    z1.nParcela = 1;
    z1.dVenc = quando(2026, 4, 15);
    z1.vParcela = D("1325.00");
    TInfPrazoCollectionItem& z2 = p.infPrazo.New();
    z2.nParcela = 2;
    z2.dVenc = quando(2026, 5, 15);
    z2.vParcela = D("1325.00");
    p.tpAntecip = TtpAntecip::taPermiteAntecipar;
    // Of the four bank fields that Campos lists, PIX is the one filled; codBanco, codAgencia and
    // CNPJIPEF stay at their defaults.
    p.infBanc.PIX = L("financeiro@empresa.com.br");
    TveicTracao& v = r.veicTracao;
    v.cInt = L("002");
    v.placa = L("XYZ9K87");
    v.tara = 9000;
    v.capKG = 25000;
    v.tpRod = TTipoRodado::trCavaloMecanico;
    v.tpCar = TTipoCarroceria::tcAberta;
    v.UF = L("RS");
    v.prop.CNPJCPF = L("52998224725");
    v.prop.RNTRC = L("87654321");
    v.prop.xNome = L("PROPRIETARIO DO VEICULO");
    // A word instead of digits, so the state registration has to be carried as text all the way
    // through.
    v.prop.IE = L("ISENTO");
    v.prop.UF = L("RS");
    v.prop.tpProp = TtpProp::tpTACIndependente;
    TcondutorCollectionItem& c = v.condutor.New();
    c.xNome = L("MARIA SOUZA");
    c.CPF = L("52998224725");
    // The trailer is registered in another state than the tractor, SC against RS, so a mix-up of
    // the two vehicles is visible. Its owner, RENAVAM and capM3 stay unset.
    TveicReboqueCollectionItem& reb = r.veicReboque.New();
    reb.placa = L("REB1A23");
    reb.tara = 4000;
    reb.capKG = 30000;
    reb.tpCar = TTipoCarroceria::tcGraneleira;
    reb.UF = L("SC");
    r.codAgPorto = L("AG123");
    r.lacRodo.New().nLacre = L("L-0001");
    TinfMunDescargaCollectionItem& sp = m.infDoc.infMunDescarga.New();
    sp.cMunDescarga = 3550308;
    sp.xMunDescarga = L("Sao Paulo");
    TinfCTeCollectionItem& cte = sp.infCTe.New();
    cte.chCTe = L(kChaveCTe);
    cte.indReentrega = L("1");
    // Keeps the returned reference because this unit gets children: a seal of its own, then a
    // pallet with another seal.
    TinfUnidTranspCollectionItem& u = unidadeTracao(cte.infUnidTransp, "XYZ9K87");
    u.lacUnidTransp.New().nLacre = L("LT-1");
    TinfUnidCargaCollectionItem& carga = u.infUnidCarga.New();
    carga.tpUnidCarga = TUnidCarga::ucPallet;
    carga.idUnidCarga = L("PAL01");
    carga.lacUnidCarga.New().nLacre = L("LC-1");
    // The pallet and the unit around it have different apportioned quantities, 1.50 and 2.25, so a
    // value attached to the wrong level can be told apart.
    carga.qtdRat = D("1.50");
    u.qtdRat = D("2.25");
    TPeriCollectionItem& peri = cte.peri.New();
    peri.nONU = L("1203");
    peri.xNomeAE = L("GASOLINA");
    peri.xClaRisco = L("3");
    peri.grEmb = L("II");
    peri.qTotProd = L("200 L");
    peri.qVolTipo = L("10 tambores");
    // The insurance entry has two endorsement numbers, which exercises a list nested inside
    // another list and the order of its items.
    TSegCollectionItem& s = m.seg.New();
    s.respSeg = TRspSegMDFe::rsTomadorServico;
    s.CNPJCPF = L("11222333000181");
    s.xSeg = L("SEGURADORA TESTE");
    s.CNPJ = L("11222333000181");
    s.nApol = L("AP-123");
    s.aver.New().nAver = L("AV-1");
    s.aver.New().nAver = L("AV-2");
    m.prodPred.tpCarga = TCarga::tcCargaGeral;
    m.prodPred.xProd = L("PECAS AUTOMOTIVAS");
    m.prodPred.NCM = L("87089990");
    // The two places are described in different ways: loading by postal code, unloading by
    // coordinates. The fields not used by each one stay at their defaults.
    m.prodPred.infLocalCarrega.CEP = 90020000;
    // Southern and western coordinates are negative, and their six decimals are exactly what
    // Listagem prints for a Decimal, so no digit is lost in the listing.
    m.prodPred.infLocalDescarrega.latitude = D("-23.550520");
    m.prodPred.infLocalDescarrega.longitude = D("-46.633308");
    m.tot.qCTe = 1;
    m.tot.vCarga = D("8200.00");
    m.tot.cUnid = TUnidMed::uKG;
    m.tot.qCarga = D("980.0000");
    m.lacres.New().nLacre = L("LACRE-77");
    m.autXML.New().CNPJCPF = L("52998224725");
    m.infAdic.infCpl = L("ENTREGA EM HORARIO COMERCIAL");
    m.infAdic.infAdFisco = L("INFORMACAO AO FISCO");
    m.infRespTec.CNPJ = L("11222333000181");
    m.infRespTec.xContato = L("SUPORTE TECNICO");
    m.infRespTec.email = L("suporte@empresa.com.br");
    m.infRespTec.fone = L("5133334444");
}

// Air manifest with a single CT-e that is delivered in part. Unloading at Guarulhos fits the final
// state SP that base already set, so UFFim is left alone.
void PreencherAereo(TMDFe& m)
{
    base(m);
    m.Ide.tpEmit = TTpEmitenteMDFe::teTransportadora;
    m.Ide.modal = TModalMDFe::moAereo;
    Taereo& a = m.aereo;
    a.nac = L("PR");
    a.matr = L("GOLAB");
    a.nVoo = L("G31234");
    a.cAerEmb = L("SBPA");
    a.cAerDes = L("SBGR");
    a.dVoo = quando(2026, 3, 16);
    TinfMunDescargaCollectionItem& sp = m.infDoc.infMunDescarga.New();
    sp.cMunDescarga = 3518800;
    sp.xMunDescarga = L("Guarulhos");
    TinfCTeCollectionItem& cte = sp.infCTe.New();
    cte.chCTe = L(kChaveCTe);
    // Partial delivery of 4 out of 10; the two quantities differ so that total and part cannot be
    // exchanged unnoticed.
    cte.infEntregaParcial.qtdTotal = D("10.0000");
    cte.infEntregaParcial.qtdParcial = D("4.0000");
    cte.indPrestacaoParcial = TIndicadorEx::tieSim;
    // Names the NF-e covered by the partial service flagged just above; it belongs to the CT-e and
    // is therefore not counted in the totals, where qNFe stays unset.
    cte.infNFePrestParcial.New().chNFe = L(kChaveNFe1);
    m.tot.qCTe = 1;
    m.tot.vCarga = D("990.10");
    m.tot.cUnid = TUnidMed::uKG;
    m.tot.qCarga = D("85.5000");
}

// Water manifest with terminals, a combined barge and empty units, and with two kinds of document:
// a CT-e unloaded at Manaus and another manifest unloaded at Itacoatiara.
void PreencherAquaviario(TMDFe& m)
{
    base(m);
    m.Ide.tpEmit = TTpEmitenteMDFe::teTransportadora;
    m.Ide.modal = TModalMDFe::moAquaviario;
    // Replaces the SP that base wrote, since both unloading ports are in AM. Moving this line
    // above the base call would lose it.
    m.Ide.UFFim = L("AM");
    Taquav& a = m.aquav;
    a.irin = L("PP1234");
    a.tpEmb = L("01");
    a.cEmbar = L("EMB01");
    a.xEmbar = L("NAVIO TESTE");
    a.nViagem = L("202603");
    a.cPrtEmb = L("BRRIG");
    a.cPrtDest = L("BRMAO");
    a.prtTrans = L("SALVADOR");
    a.tpNav = TTipoNavegacao::tnCabotagem;
    TinfTermCarregCollectionItem& t = a.infTermCarreg.New();
    t.cTermCarreg = L("T001");
    t.xTermCarreg = L("TERMINAL RIO GRANDE");
    TinfTermDescarregCollectionItem& td = a.infTermDescarreg.New();
    td.cTermDescarreg = L("T900");
    td.xTermDescarreg = L("TERMINAL MANAUS");
    TinfEmbCombCollectionItem& e = a.infEmbComb.New();
    e.cEmbComb = L("BALSA1");
    e.xBalsa = L("BALSA CINZA");
    // Empty cargo and transport units hang directly from the water modal, apart from the units
    // nested under each document.
    TinfUnidCargaVaziaCollectionItem& ucv = a.infUnidCargaVazia.New();
    ucv.idUnidCargaVazia = L("CONTVAZIO1");
    ucv.tpUnidCargaVazia = TUnidCarga::ucContainer;
    TinfUnidTranspVaziaCollectionItem& utv = a.infUnidTranspVazia.New();
    utv.idUnidTranspVazia = L("CARRETA01");
    utv.tpUnidTranspVazia = TUnidTransp::utRodoReboque;
    a.MMSI = L("710000001");
    TinfMunDescargaCollectionItem& mao = m.infDoc.infMunDescarga.New();
    mao.cMunDescarga = 1302603;
    mao.xMunDescarga = L("Manaus");
    TinfCTeCollectionItem& cte = mao.infCTe.New();
    cte.chCTe = L(kChaveCTe);
    // The carrier's own manifest unloads at another port (the INI form names a municipality's sub-sections by
    // document number alone, whatever the kind).
    TinfMunDescargaCollectionItem& itacoatiara = m.infDoc.infMunDescarga.New();
    itacoatiara.cMunDescarga = 1301902;
    itacoatiara.xMunDescarga = L("Itacoatiara");
    TinfMDFeTranspCollectionItem& tr = itacoatiara.infMDFeTransp.New();
    tr.chMDFe = L(kChaveMDFeTransp);
    // Created with New instead of unidadeTracao, because that helper fixes the type to a road
    // tractor and this unit is a ship.
    TinfUnidTranspCollectionItem& u = tr.infUnidTransp.New();
    u.tpUnidTransp = TUnidTransp::utNavio;
    u.idUnidTransp = L("NAVIO01");
    m.tot.qCTe = 1;
    // The transported manifest has its own counter; together with qCTe above, each of the two
    // documents is counted once, under its own kind.
    m.tot.qMDFe = 1;
    m.tot.vCarga = D("120000.00");
    m.tot.cUnid = TUnidMed::uTON;
    m.tot.qCarga = D("300.0000");
}

// Rail manifest with two wagons and one CT-e whose transport unit refers to the first wagon.
void PreencherFerroviario(TMDFe& m)
{
    base(m);
    m.Ide.tpEmit = TTpEmitenteMDFe::teTransportadora;
    m.Ide.modal = TModalMDFe::moFerroviario;
    Tferrov& f = m.ferrov;
    f.xPref = L("TREM000001");
    f.dhTrem = quando(2026, 3, 15, 22, 45, 0);
    f.xOri = L("POA");
    f.xDest = L("SPO");
    // Must equal the number of passes of the loop below, which appends the wagons.
    f.qVag = 2;
    for (int i = 1; i <= 2; ++i) {
        TvagCollectionItem& v = f.vag.New();
        v.pesoBC = D("30.000");
        v.pesoR = D("29.500");
        v.tpVag = L("GDT");
        v.serie = L("ABC");
        // Gives wagons 1001 and 1002, with sequences 1 and 2. The weights are the same for both,
        // so the number and sequence are what tell them apart.
        v.nVag = 1000 + i;
        v.nSeq = i;
        v.TU = D("60.000");
    }
    TinfMunDescargaCollectionItem& sp = m.infDoc.infMunDescarga.New();
    sp.cMunDescarga = 3550308;
    sp.xMunDescarga = L("Sao Paulo");
    TinfCTeCollectionItem& cte = sp.infCTe.New();
    cte.chCTe = L(kChaveCTe);
    TinfUnidTranspCollectionItem& u = cte.infUnidTransp.New();
    u.tpUnidTransp = TUnidTransp::utVagao;
    // Contains the number of the first wagon, 1000 + 1 = 1001; changing the numbering in the loop
    // would break that link.
    u.idUnidTransp = L("VAG1001");
    m.tot.qCTe = 1;
    m.tot.vCarga = D("64000.00");
    m.tot.cUnid = TUnidMed::uTON;
    // Total of the two wagons' pesoR: 2 x 29.500 = 59.0000, in the tonnes chosen by cUnid.
    m.tot.qCarga = D("59.0000");
}

namespace {

// Collects the path=value lines in call order. The overloads of add give each kind of value one
// fixed spelling, so equal values from two records produce equal text.
class Listagem {
public:
    QStringList linhas;
    void add(const QString& caminho, const QString& valor) { linhas << caminho + QLatin1Char('=') + valor; }
    void add(const QString& caminho, int valor) { add(caminho, QString::number(valor)); }
    // Two decimals give the layout version a stable form, 3.00, whatever way the double was
    // produced.
    void add(const QString& caminho, double valor) { add(caminho, QString::number(valor, 'f', 2)); }
    // A fixed six places hides differences of scale: 45.90 and 45.9 both become 45.900000. A
    // difference beyond the sixth place does not show.
    void add(const QString& caminho, const Decimal& valor) { add(caminho, valor.toFixed(6)); }
    // The clock time as written: the offset is the writer's setting, read back with the value.
    void add(const QString& caminho, const QDateTime& valor)
    {
        // An unset date gets a visible mark instead of an empty value. The format stops at
        // seconds, so milliseconds do not take part in a comparison.
        add(caminho, valor.isValid() ? valor.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QStringLiteral("-"));
    }
    // Enumerations are listed by the integer value of the enumerator, so inserting one in the
    // middle of an enum changes the text. The constraint keeps this template away from other
    // types, for which it could otherwise be a better match than the plain overloads.
    template <typename E>
        requires std::is_enum_v<E>
    void add(const QString& caminho, E valor)
    {
        add(caminho, int(valor));
    }
};

// Appends a zero-based index to a path segment: ".infCTe" with 0 becomes ".infCTe[0]". Callers
// join the result to the parent path, which is why most prefixes begin with a dot.
QString n(const char* prefixo, int i) { return QString::fromLatin1(prefixo) + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'); }

// Shared by CT-e, NF-e and transported manifests; p is the path of the owning document, so the
// same unit yields different lines under different owners. An empty collection adds no lines, and
// a lost unit shows as missing lines.
void unidades(Listagem& l, const QString& p, const TinfUnidTranspCTeCollection& us)
{
    for (int i = 0; i < us.Count(); ++i) {
        const QString q = p + n(".infUnidTransp", i);
        const TinfUnidTranspCollectionItem& u = us[i];
        l.add(q + ".tpUnidTransp", u.tpUnidTransp);
        l.add(q + ".idUnidTransp", u.idUnidTransp);
        // A seal has one value, so it is listed straight under its index without a field name, as
        // in lacUnidTransp[0]=LT-1.
        for (int k = 0; k < u.lacUnidTransp.Count(); ++k)
            l.add(q + n(".lacUnidTransp", k), u.lacUnidTransp[k].nLacre);
        for (int k = 0; k < u.infUnidCarga.Count(); ++k) {
            const QString c = q + n(".infUnidCarga", k);
            const TinfUnidCargaCollectionItem& ca = u.infUnidCarga[k];
            l.add(c + ".tpUnidCarga", ca.tpUnidCarga);
            l.add(c + ".idUnidCarga", ca.idUnidCarga);
            for (int j = 0; j < ca.lacUnidCarga.Count(); ++j)
                l.add(c + n(".lacUnidCarga", j), ca.lacUnidCarga[j].nLacre);
            l.add(c + ".qtdRat", ca.qtdRat);
        }
        // Comes after the cargo units, each of which has already printed a qtdRat under its longer
        // path; the path is what separates the two.
        l.add(q + ".qtdRat", u.qtdRat);
    }
}

// Lists dangerous goods under the path of the owning document, which may be a CT-e, an NF-e or a
// transported manifest.
void peri(Listagem& l, const QString& p, const TPeriCTeCollection& ps)
{
    for (int i = 0; i < ps.Count(); ++i) {
        const QString q = p + n(".peri", i);
        l.add(q + ".nONU", ps[i].nONU);
        l.add(q + ".xNomeAE", ps[i].xNomeAE);
        l.add(q + ".xClaRisco", ps[i].xClaRisco);
        l.add(q + ".grEmb", ps[i].grEmb);
        l.add(q + ".qTotProd", ps[i].qTotProd);
        l.add(q + ".qVolTipo", ps[i].qVolTipo);
    }
}

// Used for the owner of the tractor and of each trailer. The six lines appear even when no owner
// was given, so an owner that turns up unexpectedly changes values, not the number of lines.
void prop(Listagem& l, const QString& p, const Tprop& o)
{
    l.add(p + ".CNPJCPF", o.CNPJCPF);
    l.add(p + ".RNTRC", o.RNTRC);
    l.add(p + ".xNome", o.xNome);
    l.add(p + ".IE", o.IE);
    l.add(p + ".UF", o.UF);
    l.add(p + ".tpProp", o.tpProp);
}

} // namespace

// Scalars are listed even at their default, while lists give lines per item, so both a changed
// value and a lost or extra item alter the result. Line order is part of the result: keep it
// fixed. A record field with no line here can differ without the list showing it, so a new field
// needs its own add.
QStringList Campos(const TMDFe& m)
{
    Listagem l;
    // The key and, further down, cDV are listed as they stand in the record. A record that has
    // just been filled has not received its key yet, so its lines differ from those of the same
    // record after GerarXml.
    l.add(QStringLiteral("infMDFe.Id"), m.infMDFe.Id);
    l.add(QStringLiteral("infMDFe.versao"), m.infMDFe.versao);
    const TIde& i = m.Ide;
    l.add(QStringLiteral("ide.cUF"), i.cUF);
    l.add(QStringLiteral("ide.tpAmb"), i.tpAmb);
    l.add(QStringLiteral("ide.tpEmit"), i.tpEmit);
    l.add(QStringLiteral("ide.tpTransp"), i.tpTransp);
    l.add(QStringLiteral("ide.mod"), i.modelo);
    l.add(QStringLiteral("ide.serie"), i.serie);
    l.add(QStringLiteral("ide.nMDF"), i.nMDF);
    l.add(QStringLiteral("ide.cMDF"), i.cMDF);
    l.add(QStringLiteral("ide.cDV"), i.cDV);
    l.add(QStringLiteral("ide.modal"), i.modal);
    l.add(QStringLiteral("ide.dhEmi"), i.dhEmi);
    l.add(QStringLiteral("ide.tpEmis"), i.tpEmis);
    l.add(QStringLiteral("ide.procEmi"), i.procEmi);
    l.add(QStringLiteral("ide.verProc"), i.verProc);
    l.add(QStringLiteral("ide.UFIni"), i.UFIni);
    l.add(QStringLiteral("ide.UFFim"), i.UFFim);
    for (int k = 0; k < i.infMunCarrega.Count(); ++k) {
        l.add(n("ide.infMunCarrega", k) + ".cMunCarrega", i.infMunCarrega[k].cMunCarrega);
        l.add(n("ide.infMunCarrega", k) + ".xMunCarrega", i.infMunCarrega[k].xMunCarrega);
    }
    for (int k = 0; k < i.infPercurso.Count(); ++k)
        l.add(n("ide.infPercurso", k), i.infPercurso[k].UFPer);
    l.add(QStringLiteral("ide.dhIniViagem"), i.dhIniViagem);
    l.add(QStringLiteral("ide.indCanalVerde"), i.indCanalVerde);
    l.add(QStringLiteral("ide.indCarregaPosterior"), i.indCarregaPosterior);
    const Temit& e = m.emit;
    l.add(QStringLiteral("emit.CNPJCPF"), e.CNPJCPF);
    l.add(QStringLiteral("emit.IE"), e.IE);
    l.add(QStringLiteral("emit.xNome"), e.xNome);
    l.add(QStringLiteral("emit.xFant"), e.xFant);
    const TenderEmit& d = e.enderEmit;
    // The first element spells out std::pair and so fixes the element type; the remaining braces
    // are converted to it. That type holds a string, which is why the numeric cMun and CEP follow
    // in separate calls.
    for (const auto& [c, v] : {std::pair{"xLgr", d.xLgr}, {"nro", d.nro}, {"xCpl", d.xCpl}, {"xBairro", d.xBairro},
                              {"xMun", d.xMun}, {"UF", d.UF}, {"fone", d.fone}, {"email", d.email}})
        l.add(QStringLiteral("emit.enderEmit.") + QString::fromLatin1(c), v);
    l.add(QStringLiteral("emit.enderEmit.cMun"), d.cMun);
    l.add(QStringLiteral("emit.enderEmit.CEP"), d.CEP);

    const Trodo& r = m.rodo;
    l.add(QStringLiteral("rodo.RNTRC"), r.RNTRC);
    l.add(QStringLiteral("rodo.CIOT"), r.CIOT);
    const TinfANTT& a = r.infANTT;
    l.add(QStringLiteral("rodo.infANTT.RNTRC"), a.RNTRC);
    for (int k = 0; k < a.infCIOT.Count(); ++k) {
        l.add(n("rodo.infANTT.infCIOT", k) + ".CIOT", a.infCIOT[k].CIOT);
        l.add(n("rodo.infANTT.infCIOT", k) + ".CNPJCPF", a.infCIOT[k].CNPJCPF);
    }
    // The record has a toll group under infANTT and another directly under rodo. One lambda lists
    // both with the same field names, so their lines differ by the prefix alone.
    const auto vale = [&](const QString& p, const TvalePed& v) {
        l.add(p + ".categCombVeic", v.categCombVeic);
        for (int k = 0; k < v.disp.Count(); ++k) {
            const QString q = p + n(".disp", k);
            l.add(q + ".CNPJForn", v.disp[k].CNPJForn);
            l.add(q + ".CNPJPg", v.disp[k].CNPJPg);
            l.add(q + ".nCompra", v.disp[k].nCompra);
            l.add(q + ".vValePed", v.disp[k].vValePed);
            l.add(q + ".tpValePed", v.disp[k].tpValePed);
        }
    };
    // The samples fill this group and leave the one directly under rodo empty; listing both
    // reveals toll data that ends up in the wrong one.
    vale(QStringLiteral("rodo.infANTT.valePed"), a.valePed);
    vale(QStringLiteral("rodo.valePed"), r.valePed);
    for (int k = 0; k < a.infContratante.Count(); ++k) {
        const QString q = n("rodo.infANTT.infContratante", k);
        const TinfContratanteCollectionItem& c = a.infContratante[k];
        l.add(q + ".xNome", c.xNome);
        l.add(q + ".CNPJCPF", c.CNPJCPF);
        l.add(q + ".idEstrangeiro", c.idEstrangeiro);
        l.add(q + ".NroContrato", c.infContrato.NroContrato);
        l.add(q + ".vContratoGlobal", c.infContrato.vContratoGlobal);
    }
    for (int k = 0; k < a.infPag.Count(); ++k) {
        const QString q = n("rodo.infANTT.infPag", k);
        const TinfPagCollectionItem& p = a.infPag[k];
        l.add(q + ".xNome", p.xNome);
        l.add(q + ".CNPJCPF", p.CNPJCPF);
        l.add(q + ".idEstrangeiro", p.idEstrangeiro);
        // Uses j because k already indexes the payment; the path carries both, as in
        // infPag[0].Comp[1].vComp.
        for (int j = 0; j < p.Comp.Count(); ++j) {
            l.add(q + n(".Comp", j) + ".tpComp", p.Comp[j].tpComp);
            l.add(q + n(".Comp", j) + ".vComp", p.Comp[j].vComp);
            l.add(q + n(".Comp", j) + ".xComp", p.Comp[j].xComp);
        }
        l.add(q + ".vContrato", p.vContrato);
        l.add(q + ".indAltoDesemp", p.indAltoDesemp);
        l.add(q + ".indPag", p.indPag);
        l.add(q + ".vAdiant", p.vAdiant);
        l.add(q + ".indAntecipaAdiant", p.indAntecipaAdiant);
        for (int j = 0; j < p.infPrazo.Count(); ++j) {
            l.add(q + n(".infPrazo", j) + ".nParcela", p.infPrazo[j].nParcela);
            l.add(q + n(".infPrazo", j) + ".dVenc", p.infPrazo[j].dVenc);
            l.add(q + n(".infPrazo", j) + ".vParcela", p.infPrazo[j].vParcela);
        }
        l.add(q + ".tpAntecip", p.tpAntecip);
        l.add(q + ".infBanc.codBanco", p.infBanc.codBanco);
        l.add(q + ".infBanc.codAgencia", p.infBanc.codAgencia);
        l.add(q + ".infBanc.CNPJIPEF", p.infBanc.CNPJIPEF);
        l.add(q + ".infBanc.PIX", p.infBanc.PIX);
    }
    const TveicTracao& v = r.veicTracao;
    for (const auto& [c, t] : {std::pair{"cInt", v.cInt}, {"placa", v.placa}, {"RENAVAM", v.RENAVAM}, {"UF", v.UF}})
        l.add(QStringLiteral("rodo.veicTracao.") + QString::fromLatin1(c), t);
    l.add(QStringLiteral("rodo.veicTracao.tara"), v.tara);
    l.add(QStringLiteral("rodo.veicTracao.capKG"), v.capKG);
    l.add(QStringLiteral("rodo.veicTracao.capM3"), v.capM3);
    l.add(QStringLiteral("rodo.veicTracao.tpRod"), v.tpRod);
    l.add(QStringLiteral("rodo.veicTracao.tpCar"), v.tpCar);
    // The owner goes through the common helper, with a prefix that tells the tractor's owner from
    // that of a trailer.
    prop(l, QStringLiteral("rodo.veicTracao.prop"), v.prop);
    for (int k = 0; k < v.condutor.Count(); ++k) {
        l.add(n("rodo.veicTracao.condutor", k) + ".xNome", v.condutor[k].xNome);
        l.add(n("rodo.veicTracao.condutor", k) + ".CPF", v.condutor[k].CPF);
    }
    for (int k = 0; k < r.veicReboque.Count(); ++k) {
        const QString q = n("rodo.veicReboque", k);
        const TveicReboqueCollectionItem& b = r.veicReboque[k];
        for (const auto& [c, t] : {std::pair{"cInt", b.cInt}, {"placa", b.placa}, {"RENAVAM", b.RENAVAM}, {"UF", b.UF}})
            l.add(q + QLatin1Char('.') + QString::fromLatin1(c), t);
        l.add(q + ".tara", b.tara);
        l.add(q + ".capKG", b.capKG);
        l.add(q + ".capM3", b.capM3);
        l.add(q + ".tpCar", b.tpCar);
        prop(l, q + ".prop", b.prop);
    }
    l.add(QStringLiteral("rodo.codAgPorto"), r.codAgPorto);
    for (int k = 0; k < r.lacRodo.Count(); ++k)
        l.add(n("rodo.lacRodo", k), r.lacRodo[k].nLacre);

    const Taereo& ar = m.aereo;
    for (const auto& [c, t] : {std::pair{"nac", ar.nac}, {"matr", ar.matr}, {"nVoo", ar.nVoo}, {"cAerEmb", ar.cAerEmb},
                              {"cAerDes", ar.cAerDes}})
        l.add(QStringLiteral("aereo.") + QString::fromLatin1(c), t);
    l.add(QStringLiteral("aereo.dVoo"), ar.dVoo);

    const Taquav& aq = m.aquav;
    for (const auto& [c, t] : {std::pair{"CNPJAgeNav", aq.CNPJAgeNav}, {"irin", aq.irin}, {"tpEmb", aq.tpEmb},
                              {"cEmbar", aq.cEmbar}, {"xEmbar", aq.xEmbar}, {"nViagem", aq.nViagem},
                              {"cPrtEmb", aq.cPrtEmb}, {"cPrtDest", aq.cPrtDest}, {"prtTrans", aq.prtTrans},
                              {"MMSI", aq.MMSI}})
        l.add(QStringLiteral("aquav.") + QString::fromLatin1(c), t);
    l.add(QStringLiteral("aquav.tpNav"), aq.tpNav);
    // Code and name are joined with a slash into one line, for example
    // aquav.infTermCarreg[0]=T001/TERMINAL RIO GRANDE. The descending terminals and the barges
    // below follow the same form.
    for (int k = 0; k < aq.infTermCarreg.Count(); ++k)
        l.add(n("aquav.infTermCarreg", k), aq.infTermCarreg[k].cTermCarreg + '/' + aq.infTermCarreg[k].xTermCarreg);
    for (int k = 0; k < aq.infTermDescarreg.Count(); ++k)
        l.add(n("aquav.infTermDescarreg", k),
              aq.infTermDescarreg[k].cTermDescarreg + '/' + aq.infTermDescarreg[k].xTermDescarreg);
    for (int k = 0; k < aq.infEmbComb.Count(); ++k)
        l.add(n("aquav.infEmbComb", k), aq.infEmbComb[k].cEmbComb + '/' + aq.infEmbComb[k].xBalsa);
    // The type is joined to the identifier as text, so the enumerator is cast to int by hand here
    // instead of going through the enum overload of add.
    for (int k = 0; k < aq.infUnidCargaVazia.Count(); ++k)
        l.add(n("aquav.infUnidCargaVazia", k), aq.infUnidCargaVazia[k].idUnidCargaVazia + '/'
                                                   + QString::number(int(aq.infUnidCargaVazia[k].tpUnidCargaVazia)));
    for (int k = 0; k < aq.infUnidTranspVazia.Count(); ++k)
        l.add(n("aquav.infUnidTranspVazia", k), aq.infUnidTranspVazia[k].idUnidTranspVazia + '/'
                                                    + QString::number(int(aq.infUnidTranspVazia[k].tpUnidTranspVazia)));

    const Tferrov& f = m.ferrov;
    l.add(QStringLiteral("ferrov.xPref"), f.xPref);
    l.add(QStringLiteral("ferrov.dhTrem"), f.dhTrem);
    l.add(QStringLiteral("ferrov.xOri"), f.xOri);
    l.add(QStringLiteral("ferrov.xDest"), f.xDest);
    l.add(QStringLiteral("ferrov.qVag"), f.qVag);
    for (int k = 0; k < f.vag.Count(); ++k) {
        const QString q = n("ferrov.vag", k);
        l.add(q + ".pesoBC", f.vag[k].pesoBC);
        l.add(q + ".pesoR", f.vag[k].pesoR);
        l.add(q + ".tpVag", f.vag[k].tpVag);
        l.add(q + ".serie", f.vag[k].serie);
        l.add(q + ".nVag", f.vag[k].nVag);
        l.add(q + ".nSeq", f.vag[k].nSeq);
        l.add(q + ".TU", f.vag[k].TU);
    }

    // Documents are listed inside their municipality, so one that moves to another municipality
    // changes path even if its content is the same.
    for (int k = 0; k < m.infDoc.infMunDescarga.Count(); ++k) {
        const QString q = n("infDoc.infMunDescarga", k);
        const TinfMunDescargaCollectionItem& mun = m.infDoc.infMunDescarga[k];
        l.add(q + ".cMunDescarga", mun.cMunDescarga);
        l.add(q + ".xMunDescarga", mun.xMunDescarga);
        for (int j = 0; j < mun.infCTe.Count(); ++j) {
            const QString c = q + n(".infCTe", j);
            const TinfCTeCollectionItem& cte = mun.infCTe[j];
            l.add(c + ".chCTe", cte.chCTe);
            l.add(c + ".SegCodBarra", cte.SegCodBarra);
            l.add(c + ".indReentrega", cte.indReentrega);
            // Passes the CT-e path down, giving lines such as
            // infDoc.infMunDescarga[0].infCTe[0].infUnidTransp[0].idUnidTransp.
            unidades(l, c, cte.infUnidTransp);
            peri(l, c, cte.peri);
            l.add(c + ".infEntregaParcial.qtdTotal", cte.infEntregaParcial.qtdTotal);
            l.add(c + ".infEntregaParcial.qtdParcial", cte.infEntregaParcial.qtdParcial);
            l.add(c + ".indPrestacaoParcial", cte.indPrestacaoParcial);
            for (int x = 0; x < cte.infNFePrestParcial.Count(); ++x)
                l.add(c + n(".infNFePrestParcial", x), cte.infNFePrestParcial[x].chNFe);
        }
        for (int j = 0; j < mun.infNFe.Count(); ++j) {
            const QString c = q + n(".infNFe", j);
            l.add(c + ".chNFe", mun.infNFe[j].chNFe);
            l.add(c + ".SegCodBarra", mun.infNFe[j].SegCodBarra);
            l.add(c + ".indReentrega", mun.infNFe[j].indReentrega);
            unidades(l, c, mun.infNFe[j].infUnidTransp);
            peri(l, c, mun.infNFe[j].peri);
        }
        for (int j = 0; j < mun.infMDFeTransp.Count(); ++j) {
            const QString c = q + n(".infMDFeTransp", j);
            l.add(c + ".chMDFe", mun.infMDFeTransp[j].chMDFe);
            l.add(c + ".indReentrega", mun.infMDFeTransp[j].indReentrega);
            unidades(l, c, mun.infMDFeTransp[j].infUnidTransp);
            peri(l, c, mun.infMDFeTransp[j].peri);
        }
        // For these two kinds of document just the number of entries is listed, not their content.
        // None of the samples creates any, so a count other than zero points to entries added on
        // the way.
        l.add(q + ".infCT.count", mun.infCT.Count());
        l.add(q + ".infNF.count", mun.infNF.Count());
    }
    for (int k = 0; k < m.seg.Count(); ++k) {
        const QString q = n("seg", k);
        const TSegCollectionItem& s = m.seg[k];
        l.add(q + ".respSeg", s.respSeg);
        l.add(q + ".CNPJCPF", s.CNPJCPF);
        l.add(q + ".xSeg", s.xSeg);
        l.add(q + ".CNPJ", s.CNPJ);
        l.add(q + ".nApol", s.nApol);
        for (int j = 0; j < s.aver.Count(); ++j)
            l.add(q + n(".aver", j), s.aver[j].nAver);
    }
    const TprodPred& p = m.prodPred;
    l.add(QStringLiteral("prodPred.tpCarga"), p.tpCarga);
    l.add(QStringLiteral("prodPred.xProd"), p.xProd);
    l.add(QStringLiteral("prodPred.cEAN"), p.cEAN);
    l.add(QStringLiteral("prodPred.NCM"), p.NCM);
    // Holds pointers to the two places, so they are not copied into the list; they refer into the
    // record m, which outlives the loop.
    for (const auto& [nome, loc] : {std::pair{"infLocalCarrega", &p.infLocalCarrega},
                                    std::pair{"infLocalDescarrega", &p.infLocalDescarrega}}) {
        const QString q = QStringLiteral("prodPred.") + QString::fromLatin1(nome);
        l.add(q + ".CEP", loc->CEP);
        l.add(q + ".latitude", loc->latitude);
        l.add(q + ".longitude", loc->longitude);
    }
    const Ttot& t = m.tot;
    l.add(QStringLiteral("tot.qCTe"), t.qCTe);
    l.add(QStringLiteral("tot.qCT"), t.qCT);
    l.add(QStringLiteral("tot.qNFe"), t.qNFe);
    l.add(QStringLiteral("tot.qNF"), t.qNF);
    l.add(QStringLiteral("tot.qMDFe"), t.qMDFe);
    l.add(QStringLiteral("tot.vCarga"), t.vCarga);
    l.add(QStringLiteral("tot.cUnid"), t.cUnid);
    l.add(QStringLiteral("tot.qCarga"), t.qCarga);
    for (int k = 0; k < m.lacres.Count(); ++k)
        l.add(n("lacres", k), m.lacres[k].nLacre);
    for (int k = 0; k < m.autXML.Count(); ++k)
        l.add(n("autXML", k), m.autXML[k].CNPJCPF);
    l.add(QStringLiteral("infAdic.infAdFisco"), m.infAdic.infAdFisco);
    l.add(QStringLiteral("infAdic.infCpl"), m.infAdic.infCpl);
    l.add(QStringLiteral("infRespTec.CNPJ"), m.infRespTec.CNPJ);
    l.add(QStringLiteral("infRespTec.xContato"), m.infRespTec.xContato);
    l.add(QStringLiteral("infRespTec.email"), m.infRespTec.email);
    l.add(QStringLiteral("infRespTec.fone"), m.infRespTec.fone);
    l.add(QStringLiteral("infMDFeSupl.qrCodMDFe"), m.infMDFeSupl.qrCodMDFe);
    return l.linhas;
}

// Ends with a slash because the caller appends the schema file name directly. The root comes from
// KIV_SOURCE_DIR; when that is unset the path begins at /resources, and schemas are looked for
// there.
QString PastaEsquemasMDFe()
{
    return qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/schemas/mdfe/PL_MDFe_300a/");
}

// Checks the document against a schema file of the MDF-e folder. Exit code 0 gives an empty
// string; a failed check gives xmllint's messages, and trouble with the file or the process gives
// a short text of its own.
QString ErrosXmllint(const QString& xml, const QString& esquema)
{
    // Declared before the process, so it is destroyed after it: the child is gone by the time the
    // folder and the document are removed.
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("doc.xml"));
    QFile f(arq);
    if (!f.open(QIODevice::WriteOnly))
        return QStringLiteral("sem arquivo temporário");
    // Written as UTF-8, which is what an XML parser assumes when the document has no declaration.
    f.write(xml.toUtf8());
    // Closing flushes the buffer; without it xmllint could start on an empty or cut-off file.
    f.close();
    QProcess p;
    // Must precede start. xmllint reports errors on the error channel, and merging lets the single
    // readAll below pick them up.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Arguments go as a list with no shell, so spaces in the paths need no quoting. --nonet stops
    // xmllint from fetching over the network, and --noout keeps the document itself out of the
    // captured text.
    p.start(QStringLiteral("xmllint"),
            {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
             PastaEsquemasMDFe() + esquema, arq});
    // Waits up to 60 seconds. The call also returns false when the program could not be started,
    // so a machine without xmllint gets this same message.
    if (!p.waitForFinished(60000))
        return QStringLiteral("xmllint não terminou");
    const QString saida = QString::fromLocal8Bit(p.readAll());
    // The exit code decides, not the text, because xmllint also prints a line when the document
    // validates. The exit status is checked as well, since the code has no meaning after a crash.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString() : saida;
}

// Verifies the signature in the document with xmlsec1, with the same result convention as
// ErrosXmllint. elemento is the name of the signed element, the one that carries the Id attribute.
QString ErrosXmlsec(const QString& xml, const QString& elemento)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("assinado.xml"));
    QFile f(arq);
    if (!f.open(QIODevice::WriteOnly))
        return QStringLiteral("sem arquivo temporário");
    f.write(xml.toUtf8());
    f.close();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // No DTD is loaded, so xmlsec1 has to be told that Id on this element is an identifier;
    // otherwise the signature's reference by fragment would find no target. The certificate must
    // chain to the CA of the test PKI passed as trusted.
    p.start(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--id-attr:Id"), elemento,
                                        QStringLiteral("--trusted-pem"), fiscal::testing::pki().caFile, arq});
    // As with xmllint, both a run beyond 60 seconds and a program that cannot be started end here.
    if (!p.waitForFinished(60000))
        return QStringLiteral("xmlsec1 não terminou");
    const QString saida = QString::fromLocal8Bit(p.readAll());
    // xmlsec1 prints a status text on success too, so the output is returned just when the run
    // fails.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString() : saida;
}

} // namespace kiv::fiscal::mdfe::testing
