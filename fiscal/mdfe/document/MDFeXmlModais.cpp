// The modal group of the MDF-e XML: road (with its carrier, payment and vehicle data), air, water and rail.
#include "fiscal/mdfe/document/TMDFeXmlWriter.h"

#include "fiscal/base/CampoXml_p.h"
#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/ValidacoesFiscais.h"
#include "platform/text/Digits.h"

namespace kiv::fiscal::mdfe {

namespace {

// Applied to RNTRC and IE before they reach Campo, so the length limits are tested against the
// digits and not against the text as typed.
QString digitos(const QString& s) { return platform::digitsOf(s); }

} // namespace

// ---- road

XmlNode TMDFeXmlWriter::GerarRodo()
{
    // The layout version decides where the carrier data sits: inside infANTT for V300, directly
    // under rodo as RNTRC and CIOT otherwise. The remaining children keep one order: tractor,
    // trailers, toll vouchers for the older layout, port scheduling code, and seals for V300.
    const Trodo& r = FMDFe.rodo;
    XmlNode rodo = Grupo("rodo");
    if (V300()) {
        const TinfANTT& a = r.infANTT;
        // The group is opened only when there is something to put in it; an RNTRC alone is enough,
        // and so is a single payment.
        if (!a.RNTRC.isEmpty() || !a.infCIOT.isEmpty() || !a.infContratante.isEmpty() || !a.infPag.isEmpty()
            || !a.valePed.disp.isEmpty())
            Anexar(rodo, GerarInfANTT());
    } else {
        Anexar(rodo, Campo(T::tcStr, "#02", "RNTRC", 8, 8, 0, digitos(r.RNTRC),
                           "Registro Nacional de Transportadores Rodoviários de Carga"));
        Anexar(rodo, Campo(T::tcStr, "#03", "CIOT", 12, 12, 0, r.CIOT,
                           "Código Identificador da Operação de Transporte"));
    }
    Anexar(rodo, GerarVeicTracao());
    for (const TveicReboqueCollectionItem& reboque : r.veicReboque)
        Anexar(rodo, GerarVeicReboque(reboque));
    // The count is tested after all trailers are appended, so a fourth trailer is still in the XML
    // when the limit of 3 is checked.
    Ocorrencias(r.veicReboque.size(), 3, "#15", "veicReboque");
    const bool valePed = !r.valePed.disp.isEmpty() || !r.infANTT.valePed.disp.isEmpty()
                         || r.infANTT.valePed.categCombVeic != TcategCombVeic::tcNenhum;
    // In V300 the toll group is written by GerarInfANTT inside infANTT, so emitting it here as
    // well would duplicate it.
    if (!V300() && valePed)
        Anexar(rodo, GerarValePed());
    Anexar(rodo, Campo(T::tcStr, "#45", "codAgPorto", 1, 16, 0, r.codAgPorto, "Código de Agendamento no Porto"));
    if (V300()) {
        for (const TlacresCollectionItem& l : r.lacRodo) {
            XmlNode g = Grupo("lacRodo");
            Anexar(g, Campo(T::tcStr, "#58", "nLacre", 1, 20, 1, l.nLacre, "Número dos Lacres"));
            rodo.appendChild(g);
        }
        Ocorrencias(r.lacRodo.size(), 990, "#57", "lacRodo");
    }
    return rodo;
}

XmlNode TMDFeXmlWriter::GerarInfANTT()
{
    // Called by GerarRodo for V300 only. The RNTRC comes from infANTT, not from the older field in
    // rodo, so a value filled only in rodo.RNTRC doesn't reach this layout.
    const Trodo& r = FMDFe.rodo;
    const TinfANTT& a = r.infANTT;
    XmlNode antt = Grupo("infANTT");
    Anexar(antt, Campo(T::tcStr, "#02", "RNTRC", 8, 8, 0, digitos(a.RNTRC),
                       "Registro Nacional de Transportadores Rodoviários de Carga"));
    for (const TinfCIOTCollectionItem& c : a.infCIOT) {
        XmlNode g = Grupo("infCIOT");
        Anexar(g, Campo(T::tcStr, "#05", "CIOT", 12, 12, 0, c.CIOT, "Código Identificador da Operação de Transporte"));
        Anexar(g, CNPJCPF("#06", "#07", c.CNPJCPF));
        antt.appendChild(g);
    }
    Ocorrencias(a.infCIOT.size(), 990, "#04", "infCIOT");
    if (!r.valePed.disp.isEmpty() || !a.valePed.disp.isEmpty() || a.valePed.categCombVeic != TcategCombVeic::tcNenhum)
        Anexar(antt, GerarValePed());
    for (const TinfContratanteCollectionItem& c : a.infContratante)
        Anexar(antt, GerarInfContratante(c));
    Ocorrencias(a.infContratante.size(), 990, "#15", "infContratante");
    for (const TinfPagCollectionItem& p : a.infPag)
        Anexar(antt, GerarInfPag(p));
    Ocorrencias(a.infPag.size(), 990, "#15", "infPag");
    return antt;
}

XmlNode TMDFeXmlWriter::GerarValePed()
{
    XmlNode vale = Grupo("valePed");
    // The source follows the layout: V300 reads the vouchers stored in infANTT, the older one
    // those stored directly in rodo. The two lists are never merged.
    const TvalePed& v = V300() ? FMDFe.rodo.infANTT.valePed : FMDFe.rodo.valePed;
    for (const TdispCollectionItem& d : v.disp)
        Anexar(vale, GerarDisp(d));
    Ocorrencias(v.disp.size(), 990, "#24", "disp");
    // The vehicle combination category comes after the vouchers and has no counterpart in the
    // older layout.
    if (V300())
        Anexar(vale, Campo(T::tcStr, "#02", "categCombVeic", 1, 2, 0, CategCombVeicToStr(v.categCombVeic),
                           "Categoria de Combinação Veicular"));
    return vale;
}

XmlNode TMDFeXmlWriter::GerarDisp(const TdispCollectionItem& d)
{
    XmlNode disp = Grupo("disp");
    Anexar(disp, Campo(T::tcStr, "#25", "CNPJForn", 14, 14, 1, d.CNPJForn,
                       "CNPJ da empresa fornecedora do Vale-Pedágio"));
    // In V300 the length of the payer's number picks the tag: 14 characters go to CNPJPg, any
    // other length, empty included, goes to CPFPg with a size of 11. The value must therefore
    // arrive without punctuation, since a CNPJ with its mask has 18 characters and would take the
    // CPF branch. The older layout has only CNPJPg.
    if (!V300() || d.CNPJPg.size() == 14)
        Anexar(disp, Campo(T::tcStr, "#26", "CNPJPg", 14, 14, 0, d.CNPJPg,
                           "CNPJ do responsável pelo pagamento do Vale-Pedágio"));
    else
        Anexar(disp, Campo(T::tcStr, "#26", "CPFPg", 11, 11, 0, d.CNPJPg,
                           "CNPJ do responsável pelo pagamento do Vale-Pedágio"));
    Anexar(disp, Campo(T::tcStr, "#27", "nCompra", 1, 20, 0, d.nCompra, "Número do comprovante de compra"));
    if (V300()) {
        // Value and type of the voucher exist only in V300 and follow the purchase number.
        Anexar(disp, Campo(T::tcDe2, "#28", "vValePed", 1, 15, 1, QVariant::fromValue(d.vValePed), "Valor do Vale-Pedagio"));
        Anexar(disp, Campo(T::tcStr, "#27", "tpValePed", 1, 2, 0, TpValePedToStr(d.tpValePed), "Tipo de Vale Pedágio"));
    }
    return disp;
}

XmlNode TMDFeXmlWriter::GerarInfContratante(const TinfContratanteCollectionItem& c)
{
    XmlNode g = Grupo("infContratante");
    Anexar(g, Campo(T::tcStr, "#25", "xNome", 2, 60, 0, c.xNome, "Razão social ou Nome"));
    // The foreign identification wins when both are filled; the CNPJ or CPF is then not written.
    // With neither, the CNPJCPF branch runs.
    if (!c.idEstrangeiro.isEmpty())
        Anexar(g, Campo(T::tcStr, "#26", "idEstrangeiro", 2, 20, 0, c.idEstrangeiro, "Identificação do Estrangeiro"));
    else
        Anexar(g, CNPJCPF("#26", "#26a", c.CNPJCPF));
    // Number and overall value go together: a contract number with a value of zero leaves the
    // whole group out, and so does a value without a number.
    if (!c.infContrato.NroContrato.isEmpty() && !c.infContrato.vContratoGlobal.isZero()) {
        XmlNode contrato = Grupo("infContrato");
        Anexar(contrato, Campo(T::tcStr, "#23", "NroContrato", 1, 20, 1, c.infContrato.NroContrato,
                               "Numero do Contrato do Transportador"));
        Anexar(contrato, Campo(T::tcDe2, "#24", "vContratoGlobal", 1, 15, 1, QVariant::fromValue(c.infContrato.vContratoGlobal),
                               "Valor Global do Contrato"));
        g.appendChild(contrato);
    }
    return g;
}

XmlNode TMDFeXmlWriter::GerarInfPag(const TinfPagCollectionItem& p)
{
    // Builds one freight payment in this order: payer, components, contract value and flags,
    // instalments, anticipation type, bank data. The payer is identified by the same rule as in
    // GerarInfContratante.
    XmlNode g = Grupo("infPag");
    Anexar(g, Campo(T::tcStr, "#25", "xNome", 2, 60, 0, p.xNome, "Razão social ou Nome"));
    if (!p.idEstrangeiro.isEmpty())
        Anexar(g, Campo(T::tcStr, "#26", "idEstrangeiro", 2, 20, 0, p.idEstrangeiro, "Identificação do Estrangeiro"));
    else
        Anexar(g, CNPJCPF("#26", "#26a", p.CNPJCPF));
    for (const TCompCollectionItem& c : p.Comp) {
        XmlNode comp = Grupo("Comp");
        Anexar(comp, Campo(T::tcStr, "#25", "tpComp", 2, 2, 1, TpCompToStr(c.tpComp),
                           "Tipo de Componente de Pagamento do Frete"));
        Anexar(comp, Campo(T::tcDe2, "#25", "vComp", 1, 15, 1, QVariant::fromValue(c.vComp), "Valor do Componente de Pagamento do Frete"));
        Anexar(comp, Campo(T::tcStr, "#25", "xComp", 2, 60, 0, c.xComp,
                           "Descrição do Componente de Pagamento do Frete (Outros)"));
        g.appendChild(comp);
    }
    // The limit applies to the components of this payment alone, because the method runs once per
    // entry in infPag.
    Ocorrencias(p.Comp.size(), 990, "#15", "Comp");
    // Taken from the model as given. It is not compared with the sum of the vComp values above, so
    // keeping the two consistent is up to whoever fills the model.
    Anexar(g, Campo(T::tcDe2, "#25", "vContrato", 1, 15, 1, QVariant::fromValue(p.vContrato), "Valor do Contrato"));
    Anexar(g, Campo(T::tcStr, "#25", "indAltoDesemp", 1, 1, 0, IndAltoDesempToStr(p.indAltoDesemp)));
    Anexar(g, Campo(T::tcStr, "#25", "indPag", 1, 1, 1, IndPagMDFeToStr(p.indPag), "Indicador da forma de pagamento"));
    Anexar(g, Campo(T::tcDe2, "#25", "vAdiant", 1, 15, 0, QVariant::fromValue(p.vAdiant), "Valor do Adiantamento"));
    // Written only for tiSim and always as 1; for any other value the tag is absent rather than 0.
    if (p.indAntecipaAdiant == TIndicador::tiSim)
        Anexar(g, Campo(T::tcStr, "#25", "indAntecipaAdiant", 1, 1, 1, QStringLiteral("1")));
    // Instalments are read only for payment by term. For any other indPag a filled infPrazo list
    // is neither written nor counted.
    if (p.indPag == TIndPag::ipPrazo) {
        for (const TInfPrazoCollectionItem& prazo : p.infPrazo) {
            XmlNode parcela = Grupo("infPrazo");
            // The field has a fixed width of three, so the number is padded with zeros on the
            // left: 7 becomes "007" and 12 becomes "012". The width is a minimum, so 1000 stays
            // "1000" and exceeds the maximum length given to Campo.
            Anexar(parcela, Campo(T::tcStr, "#25", "nParcela", 3, 3, 1,
                                  QStringLiteral("%1").arg(prazo.nParcela, 3, 10, QLatin1Char('0')), "Numero da Parcela"));
            Anexar(parcela, Campo(T::tcDat, "#25", "dVenc", 10, 10, 1, prazo.dVenc, "Data de vencimento"));
            Anexar(parcela, Campo(T::tcDe2, "#25", "vParcela", 1, 15, 1, QVariant::fromValue(prazo.vParcela), "Valor da Parcela"));
            g.appendChild(parcela);
        }
        Ocorrencias(p.infPrazo.size(), 990, "#15", "infPrazo");
    }
    // Outside the instalment test, so it is passed on for payments at sight too, but it must stay
    // after the instalments.
    Anexar(g, Campo(T::tcStr, "#25", "tpAntecip", 1, 1, 0, TpAntecipToStr(p.tpAntecip),
                    "Tipo de Permissão de Antecipação das parcelas"));
    // Appended without a condition: every payment gets an infBanc group.
    g.appendChild(GerarInfBanc(p.infBanc));
    return g;
}

// Exactly one form of payment is written, by precedence: the PIX key, then the CNPJ of the payment
// institution, then bank and branch. With a PIX key and a bank both filled, the bank is dropped.
// With nothing filled the last branch runs, and its two fields reach Campo empty with occurrence
// 1.
XmlNode TMDFeXmlWriter::GerarInfBanc(const TinfBanc& b)
{
    XmlNode banc = Grupo("infBanc");
    if (!b.PIX.isEmpty()) {
        Anexar(banc, Campo(T::tcStr, "#", "PIX", 2, 60, 1, b.PIX, "Chave PIX"));
    } else if (!b.CNPJIPEF.isEmpty()) {
        Anexar(banc, Campo(T::tcStr, "#", "CNPJIPEF", 14, 14, 1, b.CNPJIPEF,
                           "CNPJ da Instituição de pagamento Eletrônico do Frete"));
    } else {
        Anexar(banc, Campo(T::tcStr, "#", "codBanco", 3, 5, 1, b.codBanco, "Código do Banco"));
        Anexar(banc, Campo(T::tcStr, "#", "codAgencia", 1, 10, 1, b.codAgencia, "Código da Agência"));
    }
    return banc;
}

// Shared by tractor and trailer, where the state is optional: an empty value raises no alert here.
// A filled value that fails the check is still appended, with an alert beside it.
void TMDFeXmlWriter::GerarUFVeiculo(XmlNode& veiculo, const QString& uf)
{
    Anexar(veiculo, Campo(T::tcStr, "#23", "UF", 2, 2, 0, uf, "Sigla da UF"));
    if (!uf.isEmpty() && !ValidarSiglaUF(uf))
        Alerta("#23", "UF", "Sigla da UF");
}

// Used for the owner of the tractor and of each trailer. Both callers open it only when the
// document number, RNTRC or name is filled, so an owner with just an IE or a UF is not written.
XmlNode TMDFeXmlWriter::GerarProp(const Tprop& p)
{
    XmlNode prop = Grupo("prop");
    Anexar(prop, CNPJCPF("#11", "#12", p.CNPJCPF));
    Anexar(prop, Campo(T::tcStr, "#13", "RNTRC", 8, 8, 1, digitos(p.RNTRC),
                       "Registro Nacional de Transportadores Rodoviários de Carga"));
    Anexar(prop, Campo(T::tcStr, "#14", "xNome", 2, 60, 1, p.xNome, "Razão social ou Nome"));
    // ISENTO is matched exactly, upper case included, and goes out as text because taking its
    // digits would lose it. Any other filled IE is reduced to digits, so "12.345-6" gives
    // "123456". An empty IE is passed with a minimum length of 0, unlike the 2 required of a real
    // number.
    if (p.IE == QLatin1String("ISENTO"))
        Anexar(prop, Campo(T::tcStr, "#15", "IE", 0, 14, 1, p.IE, "Inscrição Estadual"));
    else if (!p.IE.isEmpty())
        Anexar(prop, Campo(T::tcStr, "#15", "IE", 2, 14, 1, digitos(p.IE), "Inscrição Estadual"));
    else
        Anexar(prop, Campo(T::tcStr, "#15", "IE", 0, 14, 1, QString()));
    // Runs only when the option is on and an IE was given. It checks the text as typed, together
    // with the owner's state, not the digits written above.
    if (Opcoes().ValidarInscricoes && !p.IE.isEmpty() && !IEValida(p.IE, p.UF))
        Alerta("#15", "IE", "Inscrição Estadual");
    Anexar(prop, Campo(T::tcStr, "#16", "UF", 2, 2, 1, p.UF, "Sigla da UF"));
    // Unlike GerarUFVeiculo, this check has no exception for an empty value, because the owner's
    // state is passed as required.
    if (!ValidarSiglaUF(p.UF))
        Alerta("#16", "UF", "Sigla da UF");
    Anexar(prop, Campo(T::tcStr, "#17", "tpProp", 1, 1, 1, TpPropToCodigo(p.tpProp), "Tipo de Proprietário"));
    return prop;
}

XmlNode TMDFeXmlWriter::GerarVeicTracao()
{
    // The owner sits between the capacities and the drivers, and the state closes the group after
    // the wheel and body types.
    const TveicTracao& v = FMDFe.rodo.veicTracao;
    XmlNode g = Grupo("veicTracao");
    Anexar(g, Campo(T::tcStr, "#05", "cInt", 1, 10, 0, v.cInt, "Código interno do veículo"));
    Anexar(g, Campo(T::tcStr, "#06", "placa", 1, 7, 1, v.placa, "Placa do Veículo"));
    Anexar(g, Campo(T::tcStr, "#06a", "RENAVAM", 9, 11, 0, v.RENAVAM, "RENAVAM"));
    Anexar(g, Campo(T::tcInt, "#07", "tara", 1, 6, 1, v.tara, "Tara em KG"));
    // The capacity in kilograms is passed with occurrence 0 for the tractor but 1 for a trailer,
    // so the two methods can't simply share this line.
    Anexar(g, Campo(T::tcInt, "#08", "capKG", 1, 6, 0, v.capKG, "Capacidade em KG"));
    Anexar(g, Campo(T::tcInt, "#09", "capM3", 1, 6, 0, v.capM3, "Capacidade em m3"));
    if (!v.prop.CNPJCPF.isEmpty() || !v.prop.RNTRC.isEmpty() || !v.prop.xNome.isEmpty())
        Anexar(g, GerarProp(v.prop));
    for (const TcondutorCollectionItem& c : v.condutor) {
        XmlNode cond = Grupo("condutor");
        Anexar(cond, Campo(T::tcStr, "#19", "xNome", 2, 60, 1, c.xNome, "Razão social ou Nome"));
        Anexar(cond, Campo(T::tcStr, "#20", "CPF", 11, 11, 1, c.CPF, "CPF"));
        g.appendChild(cond);
    }
    // Drivers belong to the tractor only; up to 10 are accepted by this check, again after all
    // have been appended.
    Ocorrencias(v.condutor.size(), 10, "#18", "condutor");
    Anexar(g, Campo(T::tcStr, "#21", "tpRod", 2, 2, 1, TipoRodadoToCodigo(v.tpRod), "Tipo de Rodado"));
    Anexar(g, Campo(T::tcStr, "#22", "tpCar", 2, 2, 1, TipoCarroceriaToCodigo(v.tpCar), "Tipo de Carroceria"));
    GerarUFVeiculo(g, v.UF);
    return g;
}

// Follows the tractor's field order but has no drivers and no wheel type, so the body type comes
// right after the owner.
XmlNode TMDFeXmlWriter::GerarVeicReboque(const TveicReboqueCollectionItem& r)
{
    XmlNode g = Grupo("veicReboque");
    Anexar(g, Campo(T::tcStr, "#05", "cInt", 1, 10, 0, r.cInt, "Código interno do veículo"));
    Anexar(g, Campo(T::tcStr, "#06", "placa", 1, 7, 1, r.placa, "Placa do Veículo"));
    Anexar(g, Campo(T::tcStr, "#06a", "RENAVAM", 9, 11, 0, r.RENAVAM, "RENAVAM"));
    Anexar(g, Campo(T::tcInt, "#07", "tara", 1, 6, 1, r.tara, "Tara em KG"));
    Anexar(g, Campo(T::tcInt, "#08", "capKG", 1, 6, 1, r.capKG, "Capacidade em KG"));
    Anexar(g, Campo(T::tcInt, "#09", "capM3", 1, 6, 0, r.capM3, "Capacidade em m3"));
    if (!r.prop.CNPJCPF.isEmpty() || !r.prop.RNTRC.isEmpty() || !r.prop.xNome.isEmpty())
        Anexar(g, GerarProp(r.prop));
    Anexar(g, Campo(T::tcStr, "#22", "tpCar", 2, 2, 1, TipoCarroceriaToCodigo(r.tpCar), "Tipo de Carroceria"));
    GerarUFVeiculo(g, r.UF);
    return g;
}

// ---- air

XmlNode TMDFeXmlWriter::GerarAereo()
{
    // A flat group with no repeated children and no version test. The flight date is the only
    // field passed with occurrence 0.
    const Taereo& a = FMDFe.aereo;
    XmlNode g = Grupo("aereo");
    Anexar(g, Campo(T::tcStr, "#02", "nac", 1, 4, 1, a.nac, "Marca da Nacionalidade da Aeronave"));
    Anexar(g, Campo(T::tcStr, "#03", "matr", 1, 6, 1, a.matr, "Marca da Matricula da Aeronave"));
    Anexar(g, Campo(T::tcStr, "#04", "nVoo", 5, 9, 1, a.nVoo, "Número do Vôo"));
    Anexar(g, Campo(T::tcStr, "#05", "cAerEmb", 3, 4, 1, a.cAerEmb, "Aeródromo de Embarque"));
    Anexar(g, Campo(T::tcStr, "#06", "cAerDes", 3, 4, 1, a.cAerDes, "Aeródromo de Destino"));
    Anexar(g, Campo(T::tcDat, "#07", "dVoo", 10, 10, 0, a.dVoo, "Data do Vôo"));
    return g;
}

// ---- water

XmlNode TMDFeXmlWriter::GerarAquav()
{
    // Version tests are spread through the group because V300 both replaces a field and inserts
    // others between the common ones. Moving a block changes the order of the XML elements.
    const Taquav& a = FMDFe.aquav;
    XmlNode g = Grupo("aquav");
    // The first element depends on the layout: the shipping agency's CNPJ in the older one, the
    // ship's irin in V300. They are never written together.
    if (!V300())
        Anexar(g, Campo(T::tcStr, "#02", "CNPJAgeNav", 14, 14, 1, a.CNPJAgeNav, "CNPJ da Agência de Navegação"));
    else
        Anexar(g, Campo(T::tcStr, "#03", "irin", 1, 10, 1, a.irin, "Irin do navio sempre deverá ser informado"));
    Anexar(g, Campo(T::tcStr, "#04", "tpEmb", 2, 2, 1, a.tpEmb, "Tipo de Embarcação"));
    Anexar(g, Campo(T::tcStr, "#05", "cEmbar", 1, 10, 1, a.cEmbar, "Código da Embarcação"));
    Anexar(g, Campo(T::tcStr, "#06", "xEmbar", 1, 60, 1, a.xEmbar, "Nome da Embarcação"));
    // The tag is nViag while the model field is nViagem; the tag is what ends up in the XML, so
    // the two names must not be aligned by renaming it.
    Anexar(g, Campo(T::tcStr, "#07", "nViag", 1, 10, 1, a.nViagem, "Número da Viagem"));
    Anexar(g, Campo(T::tcStr, "#08", "cPrtEmb", 1, 5, 1, a.cPrtEmb, "Código do Porto de Embarque"));
    Anexar(g, Campo(T::tcStr, "#09", "cPrtDest", 1, 5, 1, a.cPrtDest, "Código do Porto de Destino"));
    // These two belong between the destination port and the loading terminals, and only in V300.
    if (V300()) {
        Anexar(g, Campo(T::tcStr, "#10", "prtTrans", 1, 60, 0, a.prtTrans, "Porto de Transbordo"));
        Anexar(g, Campo(T::tcStr, "#11", "tpNav", 1, 1, 0, TipoNavegacaoToCodigo(a.tpNav), "Tipo de Navegação"));
    }
    // Loading and unloading terminals are separate lists, each checked against its own limit of 5,
    // so five of each pass.
    for (const TinfTermCarregCollectionItem& t : a.infTermCarreg) {
        XmlNode n = Grupo("infTermCarreg");
        Anexar(n, Campo(T::tcStr, "#13", "cTermCarreg", 1, 8, 1, t.cTermCarreg, "Código do Terminal de Carregamento"));
        Anexar(n, Campo(T::tcStr, "#14", "xTermCarreg", 1, 60, 1, t.xTermCarreg, "Nome do Terminal de Carregamento"));
        g.appendChild(n);
    }
    Ocorrencias(a.infTermCarreg.size(), 5, "#12", "infTermCarreg");
    for (const TinfTermDescarregCollectionItem& t : a.infTermDescarreg) {
        XmlNode n = Grupo("infTermDescarreg");
        Anexar(n, Campo(T::tcStr, "#16", "cTermDescarreg", 1, 8, 1, t.cTermDescarreg,
                        "Código do Terminal de Descarregamento"));
        Anexar(n, Campo(T::tcStr, "#17", "xTermDescarreg", 1, 60, 1, t.xTermDescarreg,
                        "Nome do Terminal de Descarregamento"));
        g.appendChild(n);
    }
    Ocorrencias(a.infTermDescarreg.size(), 5, "#15", "infTermDescarreg");
    for (const TinfEmbCombCollectionItem& e : a.infEmbComb) {
        XmlNode n = Grupo("infEmbComb");
        Anexar(n, Campo(T::tcStr, "#18", "cEmbComb", 1, 10, 1, e.cEmbComb, "Código da Embarcação do comboio"));
        // In the older layout a convoy vessel carries only its code, and a filled xBalsa is
        // ignored.
        if (V300())
            Anexar(n, Campo(T::tcStr, "#19", "xBalsa", 1, 60, 1, e.xBalsa, "Identificador da Balsa"));
        g.appendChild(n);
    }
    Ocorrencias(a.infEmbComb.size(), 30, "#18", "infEmbComb");
    // For empty units the identification comes before the type, the reverse of the order used for
    // units under a document.
    for (const TinfUnidCargaVaziaCollectionItem& u : a.infUnidCargaVazia) {
        XmlNode n = Grupo("infUnidCargaVazia");
        Anexar(n, Campo(T::tcStr, "#21", "idUnidCargaVazia", 1, 20, 1, u.idUnidCargaVazia,
                        "Identificação da Unidade de Carga"));
        Anexar(n, Campo(T::tcStr, "#22", "tpUnidCargaVazia", 1, 1, 1, UnidCargaToCodigo(u.tpUnidCargaVazia),
                        "Tipo de Unidade de Carga"));
        g.appendChild(n);
    }
    Ocorrencias(a.infUnidCargaVazia.size(), 990, "#20", "infUnidCargaVazia");
    // Empty transport units exist only in V300; otherwise the list is skipped and its size isn't
    // checked.
    if (V300()) {
        for (const TinfUnidTranspVaziaCollectionItem& u : a.infUnidTranspVazia) {
            XmlNode n = Grupo("infUnidTranspVazia");
            Anexar(n, Campo(T::tcStr, "#24", "idUnidTranspVazia", 1, 20, 1, u.idUnidTranspVazia,
                            "Identificação da Unidade de Transporte"));
            Anexar(n, Campo(T::tcStr, "#25", "tpUnidTranspVazia", 1, 1, 1, UnidTranspToCodigo(u.tpUnidTranspVazia),
                            "Tipo de Unidade de Transporte"));
            g.appendChild(n);
        }
        Ocorrencias(a.infUnidTranspVazia.size(), 990, "#23", "infUnidTranspVazia");
    }
    // Written in both layouts and kept as the last element, after all the lists.
    Anexar(g, Campo(T::tcStr, "#11", "MMSI", 1, 9, 0, a.MMSI, "Maritime Mobile Service Identify"));
    return g;
}

// ---- rail

XmlNode TMDFeXmlWriter::GerarFerrov()
{
    // One trem header comes first, then a vag group per wagon in list order.
    const Tferrov& f = FMDFe.ferrov;
    XmlNode g = Grupo("ferrov");
    XmlNode trem = Grupo("trem");
    // The published layout takes a prefix of up to ten characters.
    Anexar(trem, Campo(T::tcStr, "#03", "xPref", 1, 10, 1, f.xPref, "Prefixo do Trem"));
    // V300 needs the time zone, so the value is formatted beforehand and passed as text: 19
    // characters of date and time plus 6 for an offset such as -03:00 make the 25 expected. The
    // older layout sends the date and time alone, hence 19.
    if (V300())
        Anexar(trem, Campo(T::tcStr, "#04", "dhTrem", 25, 25, 0, DataHoraComFuso(f.dhTrem),
                           "Data e Hora de liberação do Trem na origem"));
    else
        Anexar(trem, Campo(T::tcDatHor, "#04", "dhTrem", 19, 19, 0, f.dhTrem,
                           "Data e Hora de liberação do Trem na origem"));
    Anexar(trem, Campo(T::tcStr, "#05", "xOri", 1, 3, 1, f.xOri, "Origem do Trem"));
    Anexar(trem, Campo(T::tcStr, "#06", "xDest", 1, 3, 1, f.xDest, "Destino do Trem"));
    // The wagon count comes from its own field and is not derived from f.vag, so the model must
    // keep the two in step.
    Anexar(trem, Campo(T::tcInt, "#07", "qVag", 1, 3, 1, f.qVag, "Quantidade de vagões carregados"));
    g.appendChild(trem);
    for (const TvagCollectionItem& v : f.vag) {
        XmlNode vag = Grupo("vag");
        // The weights and wagon type start the group, ahead of the serial number, and are left out
        // for versions below 3.
        if (Versao() >= 3) {
            Anexar(vag, Campo(T::tcDe3, "#09", "pesoBC", 1, 7, 1, QVariant::fromValue(v.pesoBC), "****"));
            Anexar(vag, Campo(T::tcDe3, "#10", "pesoR", 1, 7, 1, QVariant::fromValue(v.pesoR), "****"));
            Anexar(vag, Campo(T::tcStr, "#11", "tpVag", 1, 3, 0, v.tpVag, "****"));
        }
        Anexar(vag, Campo(T::tcStr, "#12", "serie", 3, 3, 1, v.serie, "Número de série"));
        Anexar(vag, Campo(T::tcInt, "#13", "nVag", 1, 8, 1, v.nVag, "Número de Identificação do vagão"));
        Anexar(vag, Campo(T::tcInt, "#14", "nSeq", 1, 3, 0, v.nSeq, "Sequência do vagão na composição"));
        Anexar(vag, Campo(T::tcDe3, "#15", "TU", 1, 7, 1, QVariant::fromValue(v.TU), "Tonelada Útil"));
        g.appendChild(vag);
    }
    // Checked once for the whole train, after every wagon has been appended.
    Ocorrencias(f.vag.size(), 990, "#08", "vag");
    return g;
}

} // namespace kiv::fiscal::mdfe
