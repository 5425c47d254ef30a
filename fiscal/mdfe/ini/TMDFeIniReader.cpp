/*
 * Fills an MDF-e record from INI text. LerIni parses the text and hands it to one Leitura, which
 * walks the record in a fixed order: identification, loading towns, route, issuer, the group of
 * the chosen modal, documents by unloading town, then insurance, totals and remarks. The order
 * matters, as the modal picks the group to read and the issuer's state is the default for cUF.
 * Repeated groups are numbered sections counted from 1, and a loop ends at the first number whose
 * gate key is not there, so a gap in the numbering hides what follows. Items are added to the
 * lists the record already holds.
 */
#include "fiscal/mdfe/ini/TMDFeIniReader.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeTexto.h"
#include "fiscal/mdfe/ini/TMDFeIniWriter.h"
#include "fiscal/base/IniCampos.h"
#include "platform/ini/IniString.h"

#include <functional>

namespace kiv::fiscal::mdfe {

namespace {

using ini::IniEntrada;

// Passed as the default of a gate key, so getting it back means the key is absent and the list is
// over. A key whose value is literally FIM ends the list as well. Loops that compare with FIM
// alone still add an item when the gate value is empty; those that also test isEmpty stop there.
const QString kFim = QStringLiteral("FIM");

// One reading of one INI text. It keeps references to the record and to the reader, so both must
// outlive it.
class Leitura {
public:
    Leitura(const platform::IniFile& ini, TMDFe& m, const TMDFeIniReader& r) : in(ini), m(m), r(r) {}

    void ler()
    {
        // The default comes from the reader's VersaoDF, turned into text so that it takes the same
        // conversion as a value from the file.
        m.infMDFe.versao = decimal(L("infMDFe"), "versao", VersaoMDFeToStr(r.VersaoDF)).toDouble();
        // This must come first: the switch below depends on the modal it reads.
        ide();
        for (int k = 1; k <= 999; ++k) {
            const QString sec = SecaoIniMDFe("CARR", {{k, 3}});
            const QString x = s(sec, "xMunCarrega", kFim);
            // An empty town name ends the list too, so no nameless town is added.
            if (x == kFim || x.isEmpty())
                break;
            TinfMunCarregaCollectionItem& item = m.Ide.infMunCarrega.New();
            item.xMunCarrega = x;
            item.cMunCarrega = n(sec, "cMunCarrega");
        }
        for (int k = 1; k <= 999; ++k) {
            const QString uf = s(SecaoIniMDFe("PERC", {{k, 3}}), "UFPer", kFim);
            if (uf == kFim || uf.isEmpty())
                break;
            m.Ide.infPercurso.New().UFPer = uf;
        }
        emit();
        // Its default needs the issuer's state, read just before.
        m.Ide.cUF = n(L("ide"), "cUF", SiglaUFToCodigo(m.emit.enderEmit.UF));
        // Sections of the other modals are ignored even when the file has them.
        switch (m.Ide.modal) {
        case TModalMDFe::moRodoviario: rodo(); break;
        case TModalMDFe::moAereo: aereo(); break;
        case TModalMDFe::moAquaviario: aquav(); break;
        case TModalMDFe::moFerroviario: ferrov(); break;
        }
        documentos();
        fechamento();
    }

private:
    static QString L(const char* t) { return QString::fromLatin1(t); }
    // Every text value goes through here; padrao is what a missing key gives.
    QString s(const QString& sec, const char* chave, const QString& padrao = {}) const
    {
        return in.texto(sec, {L(chave)}, padrao);
    }
    // The default is used twice: as text for a missing key, and as the fallback handed to
    // inteiroDeIni.
    int n(const QString& sec, const char* chave, int padrao = 0) const
    {
        return ini::inteiroDeIni(s(sec, chave, QString::number(padrao)), padrao);
    }
    Decimal decimal(const QString& sec, const char* chave, const QString& padrao = {}) const
    {
        return ini::decimalDeIni(s(sec, chave, padrao));
    }
    // Read dates are naive clock times, as the XML reader gives them.
    QDateTime data(const QString& sec, const char* chave) const
    {
        // A value that yields no valid date becomes a null QDateTime and raises nothing here. A
        // valid one is rebuilt from its date and time alone.
        const QDateTime d = ini::dataHoraDeIni(s(sec, chave, QStringLiteral("0")));
        return d.isValid() ? DataHora(d.date(), d.time()) : QDateTime();
    }
    // The template takes any of the StrTo... and CodigoTo... converters, which share this
    // signature. The ok flag is not looked at, so for a code outside the list the field gets
    // whatever the converter returns.
    template <typename E>
    E codigo(const QString& sec, const char* chave, const QString& padrao, E (*conversor)(bool&, const QString&)) const
    {
        bool ok = false;
        return conversor(ok, s(sec, chave, padrao));
    }
    bool existe(const QString& sec) const { return in.existe(sec); }

    void ide()
    {
        TIde& i = m.Ide;
        const QString sec = L("ide");
        i.tpEmit = codigo(sec, "tpEmit", L("1"), StrToTpEmitente);
        i.modelo = s(sec, "mod", L("58"));
        i.serie = n(sec, "serie", 1);
        i.nMDF = n(sec, "nMDF");
        // A missing code stays 0, which makes TMDFeXmlWriter draw a random one when the manifest
        // is written.
        i.cMDF = n(sec, "cMDF");
        i.modal = codigo(sec, "modal", L("1"), StrToModal);
        i.dhEmi = data(sec, "dhEmi");
        // The default is the emission type set on the reader, not a fixed code as for the fields
        // around it.
        i.tpEmis = codigo(sec, "tpEmis", QString::number(r.tpEmis), CodigoToTipoEmissao);
        i.procEmi = codigo(sec, "procEmi", L("0"), CodigoToProcessoEmissao);
        i.verProc = s(sec, "verProc", L("ZUDaMDFe"));
        i.UFIni = s(sec, "UFIni");
        i.UFFim = s(sec, "UFFim");
        i.dhIniViagem = data(sec, "dhIniViagem");
        i.tpTransp = codigo(sec, "tpTransp", L("1"), StrToTransportador);
        i.indCanalVerde = codigo(sec, "indCanalVerde", L("0"), CodigoToIndicador);
        i.indCarregaPosterior = codigo(sec, "indCarregaPosterior", L("0"), CodigoToIndicador);
    }

    void emit()
    {
        const QString sec = L("emit");
        Temit& e = m.emit;
        // The presence of the key decides, not its content: an empty CNPJCPF is taken as it is and
        // CNPJ is not consulted.
        e.CNPJCPF = in.tem(sec, L("CNPJCPF")) ? s(sec, "CNPJCPF") : s(sec, "CNPJ");
        e.IE = s(sec, "IE");
        e.xNome = s(sec, "xNome");
        e.xFant = s(sec, "xFant");
        TenderEmit& a = e.enderEmit;
        a.xLgr = s(sec, "xLgr");
        a.nro = s(sec, "nro");
        a.xCpl = s(sec, "xCpl");
        a.xBairro = s(sec, "xBairro");
        a.cMun = n(sec, "cMun");
        a.xMun = s(sec, "xMun");
        a.CEP = n(sec, "CEP");
        a.UF = s(sec, "UF");
        a.fone = s(sec, "fone");
        a.email = s(sec, "email");
    }

    // The gate of a party: its CNPJ or CPF, or its foreign id when that key is absent.
    QString portaoParte(const QString& sec) const
    {
        // FIM comes back only when the key consulted is absent. A CNPJCPF that is present but
        // empty still opens the item and keeps idEstrangeiro from being looked at.
        return in.tem(sec, L("CNPJCPF")) ? s(sec, "CNPJCPF", kFim) : s(sec, "idEstrangeiro", kFim);
    }

    // Owner of a vehicle, read from the vehicle's own section. Without a CNPJCPF the whole group
    // is left untouched. The caller chooses the default for IE: "ISENTO" for the tractor, empty
    // for a trailer.
    void prop(const QString& sec, Tprop& p, const QString& padraoIE)
    {
        p.CNPJCPF = s(sec, "CNPJCPF");
        if (p.CNPJCPF.isEmpty())
            return;
        p.RNTRC = s(sec, "RNTRC");
        p.xNome = s(sec, "xNome");
        p.IE = s(sec, "IE", padraoIE);
        // The key is UFProp because UF in the same section is the state of the vehicle.
        p.UF = s(sec, "UFProp");
        p.tpProp = codigo(sec, "tpProp", L("0"), CodigoToTpProp);
    }

    void rodo()
    {
        // Inside this method r is the road group and hides the member r, the reader.
        Trodo& r = m.rodo;
        r.codAgPorto = s(L("Rodo"), "codAgPorto");
        TinfANTT& a = r.infANTT;
        a.RNTRC = s(L("infANTT"), "RNTRC");
        for (int k = 1; k <= 999; ++k) {
            const QString sec = SecaoIniMDFe("infCIOT", {{k, 3}});
            const QString doc = s(sec, "CNPJCPF", kFim);
            if (doc == kFim)
                break;
            TinfCIOTCollectionItem& item = a.infCIOT.New();
            item.CNPJCPF = doc;
            item.CIOT = s(sec, "CIOT");
        }
        a.valePed.categCombVeic = codigo(L("valePed"), "categCombVeic", {}, StrToCategCombVeic);
        for (int k = 1; k <= 999; ++k) {
            QString sec = SecaoIniMDFe("disp", {{k, 3}});
            // Each number looks for its disp section first and falls back to valePed with the same
            // number, so a file may use either name.
            if (!existe(sec))
                sec = SecaoIniMDFe("valePed", {{k, 3}});
            const QString forn = s(sec, "CNPJForn", kFim);
            if (forn == kFim)
                break;
            TdispCollectionItem& item = a.valePed.disp.New();
            item.CNPJForn = forn;
            item.CNPJPg = s(sec, "CNPJPg");
            item.nCompra = s(sec, "nCompra");
            item.vValePed = decimal(sec, "vValePed");
            item.tpValePed = codigo(sec, "tpValePed", {}, StrToTpValePed);
        }
        for (int k = 1; k <= 999; ++k) {
            const QString sec = SecaoIniMDFe("infContratante", {{k, 3}});
            if (portaoParte(sec) == kFim)
                break;
            // Unlike a payment, a contractor keeps both the CNPJCPF and the foreign id when both
            // are given.
            TinfContratanteCollectionItem& item = a.infContratante.New();
            item.CNPJCPF = s(sec, "CNPJCPF");
            item.idEstrangeiro = s(sec, "idEstrangeiro");
            item.xNome = s(sec, "xNome");
            item.infContrato.NroContrato = s(sec, "NroContrato");
            item.infContrato.vContratoGlobal = decimal(sec, "vContratoGlobal");
        }
        if (existe(SecaoIniMDFe("infPag", {{1, 3}})))
            for (int k = 1; k <= 999; ++k) {
                const QString sec = SecaoIniMDFe("infPag", {{k, 3}});
                if (portaoParte(sec) == kFim)
                    break;
                // The number goes along because the sections below a payment carry it in their
                // names.
                pagamento(k, sec, a.infPag.New());
            }
        TveicTracao& v = r.veicTracao;
        const QString sv = L("veicTracao");
        const QString placa = s(sv, "placa");
        // The plate is the gate of the tractor: without it no tractor field is read. The drivers
        // below are read all the same, although they are stored in the tractor's group.
        if (!placa.isEmpty()) {
            v.cInt = s(sv, "cInt");
            v.placa = placa;
            v.RENAVAM = s(sv, "RENAVAM");
            v.tara = n(sv, "tara");
            v.capKG = n(sv, "capKG");
            v.capM3 = n(sv, "capM3");
            v.tpRod = codigo(sv, "tpRod", L("01"), CodigoToTipoRodado);
            v.tpCar = codigo(sv, "tpCar", L("00"), CodigoToTipoCarroceria);
            v.UF = s(sv, "UF");
            prop(sv, v.prop, L("ISENTO"));
        }
        for (int k = 1; k <= 999; ++k) {
            const QString sec = SecaoIniMDFe("moto", {{k, 3}});
            const QString nome = s(sec, "xNome", kFim);
            if (nome == kFim)
                break;
            TcondutorCollectionItem& c = v.condutor.New();
            c.xNome = nome;
            c.CPF = s(sec, "CPF");
        }
        // Trailer sections are numbered with two digits, hence the limit of 99 where the other
        // lists of this method go to 999.
        for (int k = 1; k <= 99; ++k) {
            const QString sec = SecaoIniMDFe("reboque", {{k, 2}});
            const QString pl = s(sec, "placa", kFim);
            if (pl == kFim)
                break;
            TveicReboqueCollectionItem& b = r.veicReboque.New();
            b.placa = pl;
            b.cInt = s(sec, "cInt");
            b.RENAVAM = s(sec, "RENAVAM");
            b.tara = n(sec, "tara");
            b.capKG = n(sec, "capKG");
            b.capM3 = n(sec, "capM3");
            b.tpCar = codigo(sec, "tpCar", L("00"), CodigoToTipoCarroceria);
            b.UF = s(sec, "UF");
            prop(sec, b.prop, {});
        }
        for (int k = 1; k <= 999; ++k) {
            const QString l = s(SecaoIniMDFe("lacRodo", {{k, 3}}), "nLacre", kFim);
            if (l == kFim)
                break;
            r.lacRodo.New().nLacre = l;
        }
    }

    // Reads one payment into the item already added to the list. np is its number, and the
    // sections of its components, instalments and bank data are found by it.
    void pagamento(int np, const QString& sec, TinfPagCollectionItem& p)
    {
        p.xNome = s(sec, "xNome");
        p.idEstrangeiro = s(sec, "idEstrangeiro");
        // The foreign id excludes the CNPJCPF: with both in the file, only the foreign id is kept.
        if (p.idEstrangeiro.isEmpty())
            p.CNPJCPF = s(sec, "CNPJCPF");
        p.vContrato = decimal(sec, "vContrato");
        p.indAltoDesemp = codigo(sec, "indAltoDesemp", {}, StrToIndAltoDesemp);
        p.indPag = codigo(sec, "indPag", L("0"), StrToIndPagMDFe);
        p.vAdiant = decimal(sec, "vAdiant");
        p.indAntecipaAdiant = codigo(sec, "indAntecipaAdiant", L("0"), CodigoToIndicador);
        p.tpAntecip = codigo(sec, "tpAntecip", {}, StrToTpAntecip);
        for (int k = 1; k <= 999; ++k) {
            const QString c = SecaoIniMDFe("Comp", {{np, 3}, {k, 3}});
            const QString v = s(c, "vComp", kFim);
            if (v == kFim)
                break;
            TCompCollectionItem& comp = p.Comp.New();
            comp.tpComp = codigo(c, "tpComp", L("01"), StrToTpComp);
            // The gate text itself is converted, so the key is not read a second time.
            comp.vComp = ini::decimalDeIni(v);
            comp.xComp = s(c, "xComp");
        }
        // Instalments count only for payment in instalments; otherwise their sections are ignored.
        // This is why indPag must be read before this point.
        if (p.indPag == TIndPag::ipPrazo)
            for (int k = 1; k <= 999; ++k) {
                const QString c = SecaoIniMDFe("infPrazo", {{np, 3}, {k, 3}});
                const QString v = s(c, "vParcela", kFim);
                if (v == kFim)
                    break;
                TInfPrazoCollectionItem& prazo = p.infPrazo.New();
                prazo.nParcela = n(c, "nParcela", 1);
                prazo.dVenc = data(c, "dVenc");
                prazo.vParcela = ini::decimalDeIni(v);
            }
        const QString b = SecaoIniMDFe("infBanc", {{np, 3}});
        if (existe(b)) {
            p.infBanc.PIX = s(b, "PIX");
            // One way of payment is kept, in this order: PIX, then CNPJIPEF, then bank and branch.
            // With PIX and codBanco both in the file, codBanco stays unread.
            if (p.infBanc.PIX.isEmpty())
                p.infBanc.CNPJIPEF = s(b, "CNPJIPEF");
            if (p.infBanc.PIX.isEmpty() && p.infBanc.CNPJIPEF.isEmpty()) {
                p.infBanc.codBanco = s(b, "codBanco");
                p.infBanc.codAgencia = s(b, "codAgencia");
            }
        }
    }

    void aereo()
    {
        const QString sec = L("aereo");
        Taereo& a = m.aereo;
        a.nac = s(sec, "nac");
        // nac is the gate of the air group: when it is empty, the rest is not read.
        if (a.nac.isEmpty())
            return;
        a.matr = s(sec, "matr");
        a.nVoo = s(sec, "nVoo");
        a.cAerEmb = s(sec, "cAerEmb");
        a.cAerDes = s(sec, "cAerDes");
        a.dVoo = data(sec, "dVoo");
    }

    // Shared loop for simple numbered lists. Item has to be named by the caller, as it cannot be
    // deduced from a lambda; Lista is deduced. The gate text is handed to preencher along with the
    // section name, so the lambda need not read it again.
    template <typename Item, typename Lista>
    void lista(const char* prefixo, int largura, const char* portao, Lista& destino,
               const std::function<void(const QString&, const QString&, Item&)>& preencher)
    {
        // The limit is the highest number that fits the width: 9 for one digit, as with
        // infTermCarreg, 99 for two, as with infEmbComb, and 999 for three.
        const int limite = largura == 1 ? 9 : largura == 2 ? 99 : 999;
        for (int k = 1; k <= limite; ++k) {
            const QString sec = SecaoIniMDFe(prefixo, {{k, largura}});
            const QString v = s(sec, portao, kFim);
            if (v == kFim)
                break;
            preencher(sec, v, destino.New());
        }
    }

    void aquav()
    {
        const QString sec = L("aquav");
        Taquav& a = m.aquav;
        a.CNPJAgeNav = s(sec, "CNPJAgeNav");
        a.irin = s(sec, "irin");
        // Either of the two values opens the water group; only when both are empty is the rest
        // left unread.
        if (a.CNPJAgeNav.isEmpty() && a.irin.isEmpty())
            return;
        a.tpEmb = s(sec, "tpEmb");
        a.cEmbar = s(sec, "cEmbar");
        a.xEmbar = s(sec, "xEmbar");
        // The INI key is nViag, as in the XML, while the field is nViagem.
        a.nViagem = s(sec, "nViag");
        a.cPrtEmb = s(sec, "cPrtEmb");
        a.cPrtDest = s(sec, "cPrtDest");
        a.prtTrans = s(sec, "prtTrans");
        a.tpNav = codigo(sec, "tpNav", L("0"), CodigoToTipoNavegacao);
        a.MMSI = s(sec, "MMSI");
        lista<TinfTermCarregCollectionItem>("infTermCarreg", 1, "cTermCarreg", a.infTermCarreg,
                                            [this](const QString& sc, const QString& v, auto& i) {
                                                i.cTermCarreg = v;
                                                i.xTermCarreg = s(sc, "xTermCarreg");
                                            });
        lista<TinfTermDescarregCollectionItem>("infTermDescarreg", 1, "cTermDescarreg", a.infTermDescarreg,
                                               [this](const QString& sc, const QString& v, auto& i) {
                                                   i.cTermDescarreg = v;
                                                   i.xTermDescarreg = s(sc, "xTermDescarreg");
                                               });
        lista<TinfEmbCombCollectionItem>("infEmbComb", 2, "cEmbComb", a.infEmbComb,
                                         [this](const QString& sc, const QString& v, auto& i) {
                                             i.cEmbComb = v;
                                             i.xBalsa = s(sc, "xBalsa");
                                         });
        lista<TinfUnidCargaVaziaCollectionItem>(
            "infUnidCargaVazia", 3, "idUnidCargaVazia", a.infUnidCargaVazia,
            [this](const QString& sc, const QString& v, auto& i) {
                i.idUnidCargaVazia = v;
                i.tpUnidCargaVazia = codigo(sc, "tpUnidCargaVazia", L("1"), CodigoToUnidCarga);
            });
        lista<TinfUnidTranspVaziaCollectionItem>(
            "infUnidTranspVazia", 3, "idUnidTranspVazia", a.infUnidTranspVazia,
            [this](const QString& sc, const QString& v, auto& i) {
                i.idUnidTranspVazia = v;
                i.tpUnidTranspVazia = codigo(sc, "tpUnidTranspVazia", L("1"), CodigoToUnidTransp);
            });
    }

    void ferrov()
    {
        const QString sec = L("ferrov");
        Tferrov& f = m.ferrov;
        f.xPref = s(sec, "xPref");
        // The train's prefix is the gate: without it neither the train nor its wagons are read.
        if (f.xPref.isEmpty())
            return;
        f.dhTrem = data(sec, "dhTrem");
        f.xOri = s(sec, "xOri");
        f.xDest = s(sec, "xDest");
        f.qVag = n(sec, "qVag");
        // A wagon is recognised by its serie, so a wagon section needs that key even when the
        // number and the weights are given.
        lista<TvagCollectionItem>("vag", 3, "serie", f.vag, [this](const QString& sc, const QString& v, auto& i) {
            i.serie = v;
            i.nVag = n(sc, "nVag");
            i.nSeq = n(sc, "nSeq");
            i.TU = decimal(sc, "TU");
            i.pesoBC = decimal(sc, "pesoBC");
            i.pesoR = decimal(sc, "pesoR");
            i.tpVag = s(sc, "tpVag");
        });
    }

    // Dangerous goods of one document, used by all three document loops. The section name carries
    // the numbers of town, document and entry, but not the kind of document.
    void peri(int nm, int nd, TPeriCTeCollection& lista)
    {
        for (int k = 1; k <= 999; ++k) {
            const QString sec = SecaoIniMDFe("peri", {{nm, 3}, {nd, 3}, {k, 3}});
            const QString onu = s(sec, "nONU", kFim);
            if (onu == kFim)
                break;
            TPeriCollectionItem& p = lista.New();
            p.nONU = onu;
            p.xNomeAE = s(sec, "xNomeAE");
            p.xClaRisco = s(sec, "xClaRisco");
            p.grEmb = s(sec, "grEmb");
            p.qTotProd = s(sec, "qTotProd");
            p.qVolTipo = s(sec, "qVolTipo");
        }
    }

    // Seals of a transport or cargo unit. The name is put together by hand because the numbers in
    // front of the seal's vary in count: three for a transport unit, four for a cargo unit.
    void lacres(TlacresCollection& destino, const char* prefixo, std::initializer_list<std::pair<int, int>> numeros)
    {
        for (int k = 1; k <= 999; ++k) {
            QList<std::pair<int, int>> todos(numeros.begin(), numeros.end());
            QString sec = SecaoIniMDFe(prefixo, {});
            for (const auto& [n, l] : todos)
                sec += QStringLiteral("%1").arg(n, l, 10, QLatin1Char('0'));
            sec += QStringLiteral("%1").arg(k, 3, 10, QLatin1Char('0'));
            const QString l = s(sec, "nLacre", kFim);
            if (l == kFim)
                break;
            destino.New().nLacre = l;
        }
    }

    // Transport units of one document, each with its seals and its cargo units, which have seals
    // of their own. Each level passes its number down, so cargo unit 4 of unit 3 is looked up
    // under town, document, 3 and 4.
    void unidades(int nm, int nd, TinfUnidTranspCTeCollection& lista)
    {
        for (int u = 1; u <= 999; ++u) {
            const QString sec = SecaoIniMDFe("infUnidTransp", {{nm, 3}, {nd, 3}, {u, 3}});
            const QString id = s(sec, "idUnidTransp", kFim);
            if (id == kFim)
                break;
            TinfUnidTranspCollectionItem& un = lista.New();
            un.idUnidTransp = id;
            un.qtdRat = decimal(sec, "qtdRat");
            un.tpUnidTransp = codigo(sec, "tpUnidTransp", L("1"), CodigoToUnidTransp);
            lacres(un.lacUnidTransp, "lacUnidTransp", {{nm, 3}, {nd, 3}, {u, 3}});
            for (int c = 1; c <= 999; ++c) {
                const QString sc = SecaoIniMDFe("infUnidCarga", {{nm, 3}, {nd, 3}, {u, 3}, {c, 3}});
                const QString idc = s(sc, "idUnidCarga", kFim);
                if (idc == kFim)
                    break;
                TinfUnidCargaCollectionItem& ca = un.infUnidCarga.New();
                ca.idUnidCarga = idc;
                ca.qtdRat = decimal(sc, "qtdRat");
                ca.tpUnidCarga = codigo(sc, "tpUnidCarga", L("1"), CodigoToUnidCarga);
                lacres(ca.lacUnidCarga, "lacUnidCarga", {{nm, 3}, {nd, 3}, {u, 3}, {c, 3}});
            }
        }
    }

    // Goes through the unloading towns and, inside each, through three separate lists: CT-e, NF-e
    // and MDF-e. Each list counts from 1 again, and an empty one does not stop the next.
    void documentos()
    {
        for (int i = 1; i <= 999; ++i) {
            const QString sec = SecaoIniMDFe("DESC", {{i, 3}});
            const QString nome = s(sec, "xMunDescarga", kFim);
            if (nome == kFim || nome.isEmpty())
                break;
            TinfMunDescargaCollectionItem& mun = m.infDoc.infMunDescarga.New();
            mun.xMunDescarga = nome;
            mun.cMunDescarga = n(sec, "cMunDescarga");
            // The town number alone, without a prefix. The document number is formatted apart
            // because it may run to 99999, beyond the three digits of the other levels.
            const QString pm = SecaoIniMDFe("", {{i, 3}});
            for (int k = 1; k <= 99999; ++k) {
                const QString sc = QStringLiteral("infCTe") + pm + NumeroDocumentoIniMDFe(k);
                const QString ch = s(sc, "chCTe", kFim);
                if (ch == kFim)
                    break;
                TinfCTeCollectionItem& c = mun.infCTe.New();
                c.chCTe = ch;
                c.SegCodBarra = s(sc, "SegCodBarra");
                c.indReentrega = s(sc, "indReentrega");
                c.indPrestacaoParcial = codigo(sc, "indPrestacaoParcial", {}, CodigoToIndicadorEx);
                // The town and document numbers lead to the sections below this document.
                peri(i, k, c.peri);
                for (int p = 1; p <= 999; ++p) {
                    const QString chNFe = s(SecaoIniMDFe("infNFePrestParcial", {{i, 3}, {k, 3}, {p, 3}}), "chNFe", kFim);
                    if (chNFe == kFim)
                        break;
                    c.infNFePrestParcial.New().chNFe = chNFe;
                }
                const QString se = SecaoIniMDFe("infEntregaParcial", {{i, 3}, {k, 3}});
                // This group has no gate key; the section being there is enough, and a missing
                // quantity takes the empty default.
                if (existe(se)) {
                    c.infEntregaParcial.qtdTotal = decimal(se, "qtdTotal");
                    c.infEntregaParcial.qtdParcial = decimal(se, "qtdParcial");
                }
                unidades(i, k, c.infUnidTransp);
            }
            for (int k = 1; k <= 99999; ++k) {
                const QString sc = QStringLiteral("infNFe") + pm + NumeroDocumentoIniMDFe(k);
                const QString ch = s(sc, "chNFe", kFim);
                if (ch == kFim)
                    break;
                TinfNFeCollectionItem& c = mun.infNFe.New();
                c.chNFe = ch;
                c.SegCodBarra = s(sc, "SegCodBarra");
                c.indReentrega = s(sc, "indReentrega");
                peri(i, k, c.peri);
                unidades(i, k, c.infUnidTransp);
            }
            for (int k = 1; k <= 99999; ++k) {
                const QString sc = QStringLiteral("infMDFeTransp") + pm + NumeroDocumentoIniMDFe(k);
                const QString ch = s(sc, "chMDFe", kFim);
                if (ch == kFim)
                    break;
                TinfMDFeTranspCollectionItem& c = mun.infMDFeTransp.New();
                c.chMDFe = ch;
                c.indReentrega = s(sc, "indReentrega");
                peri(i, k, c.peri);
                unidades(i, k, c.infUnidTransp);
            }
        }
    }

    void fechamento()
    {
        for (int k = 1; k <= 999; ++k) {
            const QString sec = SecaoIniMDFe("seg", {{k, 3}});
            const QString xSeg = s(sec, "xSeg");
            const QString nApol = s(sec, "nApol");
            // The insurance list ends only when insurer and policy are both empty and there is no
            // first endorsement section either. So an entry 2 holding nothing but aver entries is
            // still added, with those two fields empty.
            if (xSeg.isEmpty() && nApol.isEmpty() && !existe(SecaoIniMDFe("aver", {{k, 3}, {1, 3}})))
                break;
            TSegCollectionItem& g = m.seg.New();
            g.respSeg = codigo(sec, "respSeg", L("1"), StrToRspSeg);
            g.CNPJCPF = s(sec, "CNPJCPF");
            g.xSeg = xSeg;
            g.CNPJ = s(sec, "CNPJ");
            g.nApol = nApol;
            for (int a = 1; a <= 999; ++a) {
                const QString v = s(SecaoIniMDFe("aver", {{k, 3}, {a, 3}}), "nAver", kFim);
                if (v == kFim)
                    break;
                g.aver.New().nAver = v;
            }
        }
        const QString sp = L("prodPred");
        // The loading and unloading places are read only inside this block, so without a prodPred
        // section their sections are ignored.
        if (existe(sp)) {
            TprodPred& p = m.prodPred;
            p.tpCarga = codigo(sp, "tpCarga", L("01"), StrToTpCarga);
            p.xProd = s(sp, "xProd");
            p.cEAN = s(sp, "cEAN");
            p.NCM = s(sp, "NCM");
            // The pointers lead into the record, so one loop body fills both places. Each place is
            // read only if its section exists.
            for (const auto& [nome, local] : {std::pair{"infLocalCarrega", &p.infLocalCarrega},
                                              std::pair{"infLocalDescarrega", &p.infLocalDescarrega}}) {
                if (!existe(L(nome)))
                    continue;
                local->CEP = n(L(nome), "CEP");
                local->latitude = decimal(L(nome), "latitude");
                local->longitude = decimal(L(nome), "longitude");
            }
        }
        const QString st = L("tot");
        Ttot& t = m.tot;
        // The totals are taken as the file gives them and are not counted from the documents read
        // above.
        t.qCTe = n(st, "qCTe");
        t.qCT = n(st, "qCT");
        t.qNFe = n(st, "qNFe");
        t.qNF = n(st, "qNF");
        t.qMDFe = n(st, "qMDFe");
        t.vCarga = decimal(st, "vCarga");
        t.qCarga = decimal(st, "qCarga");
        t.cUnid = codigo(st, "cUnid", L("01"), CodigoToUnidMed);
        for (int k = 1; k <= 999; ++k) {
            const QString l = s(SecaoIniMDFe("lacres", {{k, 3}}), "nLacre", kFim);
            if (l == kFim)
                break;
            m.lacres.New().nLacre = l;
        }
        for (int k = 1; k <= 99; ++k) {
            QString doc;
            // Only letters and digits are kept, in capitals, so 11.222.333/0001-81 becomes
            // 11222333000181. FIM passes through unchanged and still ends the list; a value of
            // punctuation alone ends it too.
            for (const QChar c : s(SecaoIniMDFe("autXML", {{k, 2}}), "CNPJCPF", kFim))
                if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
                    doc += c.toUpper();
            if (doc.isEmpty() || doc == kFim)
                break;
            m.autXML.New().CNPJCPF = doc;
        }
        m.infAdic.infAdFisco = s(L("infAdic"), "infAdFisco");
        m.infAdic.infCpl = s(L("infAdic"), "infCpl");
        const QString sr = L("infRespTec");
        if (existe(sr)) {
            m.infRespTec.CNPJ = s(sr, "CNPJ");
            m.infRespTec.xContato = s(sr, "xContato");
            m.infRespTec.email = s(sr, "email");
            m.infRespTec.fone = s(sr, "fone");
        }
    }

    IniEntrada in;
    TMDFe& m;
    // Only the defaults VersaoDF and tpEmis are taken from it.
    const TMDFeIniReader& r;
};

} // namespace

// Returns true whenever it returns; failures leave as exceptions. The record is filled in place,
// so an exception halfway leaves the groups read so far in it.
bool TMDFeIniReader::LerIni(const QString& AIniString)
{
    platform::IniFile ini;
    try {
        // The try block covers the parsing alone and turns its error into the EZUDaException used
        // elsewhere in the module, keeping the message.
        ini = platform::iniDe(AIniString);
    } catch (const platform::IniError& e) {
        throw EZUDaException(e.message());
    }
    Leitura(ini, FMDFe, *this).ler();
    return true;
}

} // namespace kiv::fiscal::mdfe
