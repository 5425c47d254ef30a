#include "fiscal/mdfe/ini/TMDFeIniWriter.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/mdfe/EZUDaMDFeException.h"
#include "fiscal/base/IniCampos.h"

namespace kiv::fiscal::mdfe {

using ini::IniSaida;

QString SecaoIniMDFe(const char* prefixo, std::initializer_list<std::pair<int, int>> numeros)
{
    QString s = QString::fromLatin1(prefixo);
    for (const auto& [n, largura] : numeros)
        s += QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0'));
    return s;
}

QString NumeroDocumentoIniMDFe(int n)
{
    return QStringLiteral("%1").arg(n, n >= 1000 ? 5 : 3, 10, QLatin1Char('0'));
}

namespace {

class Escrita {
public:
    explicit Escrita(const TMDFe& m) : m(m) {}

    QString texto()
    {
        frame();
        emit();
        switch (m.Ide.modal) {
        case TModalMDFe::moRodoviario: rodo(); break;
        case TModalMDFe::moAereo: aereo(); break;
        case TModalMDFe::moAquaviario: aquav(); break;
        case TModalMDFe::moFerroviario: ferrov(); break;
        }
        documentos();
        fechamento();
        return ini.texto();
    }

private:
    void s(const QString& sec, const char* chave, const QString& v) { ini.gravar(sec, QString::fromLatin1(chave), v); }
    void n(const QString& sec, const char* chave, int v) { s(sec, chave, QString::number(v)); }
    void d(const QString& sec, const char* chave, const Decimal& v) { s(sec, chave, ini::decimalIni(v)); }
    void dt(const QString& sec, const char* chave, const QDateTime& v) { s(sec, chave, ini::dataIni(v)); }
    static QString L(const char* t) { return QString::fromLatin1(t); }

    void frame()
    {
        s(L("infMDFe"), "ID", m.infMDFe.Id);
        s(L("infMDFe"), "versao", ini::realIni(m.infMDFe.versao));
        const TIde& i = m.Ide;
        const QString ide = L("ide");
        n(ide, "cUF", i.cUF);
        s(ide, "tpEmit", TpEmitenteToStr(i.tpEmit));
        s(ide, "mod", i.modelo);
        n(ide, "serie", i.serie);
        n(ide, "nMDF", i.nMDF);
        n(ide, "cMDF", i.cMDF);
        s(ide, "modal", ModalToStr(i.modal));
        dt(ide, "dhEmi", i.dhEmi);
        s(ide, "tpEmis", TipoEmissaoToCodigo(i.tpEmis));
        s(ide, "procEmi", ProcessoEmissaoToCodigo(i.procEmi));
        s(ide, "verProc", i.verProc);
        s(ide, "UFIni", i.UFIni);
        s(ide, "UFFim", i.UFFim);
        dt(ide, "dhIniViagem", i.dhIniViagem);
        s(ide, "tpTransp", TransportadorToStr(i.tpTransp));
        s(ide, "indCanalVerde", IndicadorToCodigo(i.indCanalVerde));
        s(ide, "indCarregaPosterior", IndicadorToCodigo(i.indCarregaPosterior));
        for (int k = 0; k < i.infMunCarrega.Count(); ++k) {
            const QString sec = SecaoIniMDFe("CARR", {{k + 1, 3}});
            n(sec, "cMunCarrega", i.infMunCarrega[k].cMunCarrega);
            s(sec, "xMunCarrega", i.infMunCarrega[k].xMunCarrega);
        }
        for (int k = 0; k < i.infPercurso.Count(); ++k)
            s(SecaoIniMDFe("PERC", {{k + 1, 3}}), "UFPer", i.infPercurso[k].UFPer);
    }

    void emit()
    {
        const QString sec = L("emit");
        const Temit& e = m.emit;
        s(sec, "CNPJ", e.CNPJCPF);
        s(sec, "IE", e.IE);
        s(sec, "xNome", e.xNome);
        s(sec, "xFant", e.xFant);
        const TenderEmit& a = e.enderEmit;
        s(sec, "xLgr", a.xLgr);
        s(sec, "nro", a.nro);
        s(sec, "xCpl", a.xCpl);
        s(sec, "xBairro", a.xBairro);
        n(sec, "cMun", a.cMun);
        s(sec, "xMun", a.xMun);
        n(sec, "CEP", a.CEP);
        s(sec, "UF", a.UF);
        s(sec, "fone", a.fone);
        s(sec, "email", a.email);
    }

    void prop(const QString& sec, const Tprop& p)
    {
        s(sec, "CNPJCPF", p.CNPJCPF);
        s(sec, "RNTRC", p.RNTRC);
        s(sec, "xNome", p.xNome);
        s(sec, "IE", p.IE);
        s(sec, "UFProp", p.UF);
        s(sec, "tpProp", TpPropToCodigo(p.tpProp));
    }

    void rodo()
    {
        const Trodo& r = m.rodo;
        s(L("Rodo"), "codAgPorto", r.codAgPorto);
        const TinfANTT& a = r.infANTT;
        s(L("infANTT"), "RNTRC", a.RNTRC);
        for (int k = 0; k < a.infCIOT.Count(); ++k) {
            const QString sec = SecaoIniMDFe("infCIOT", {{k + 1, 3}});
            s(sec, "CIOT", a.infCIOT[k].CIOT);
            s(sec, "CNPJCPF", a.infCIOT[k].CNPJCPF);
        }
        s(L("valePed"), "categCombVeic", CategCombVeicToStr(a.valePed.categCombVeic));
        for (int k = 0; k < a.valePed.disp.Count(); ++k) {
            const QString sec = SecaoIniMDFe("disp", {{k + 1, 3}});
            const TdispCollectionItem& v = a.valePed.disp[k];
            s(sec, "CNPJForn", v.CNPJForn);
            s(sec, "CNPJPg", v.CNPJPg);
            s(sec, "nCompra", v.nCompra);
            d(sec, "vValePed", v.vValePed);
            s(sec, "tpValePed", TpValePedToStr(v.tpValePed));
        }
        for (int k = 0; k < a.infContratante.Count(); ++k) {
            const QString sec = SecaoIniMDFe("infContratante", {{k + 1, 3}});
            const TinfContratanteCollectionItem& c = a.infContratante[k];
            s(sec, "CNPJCPF", c.CNPJCPF);
            s(sec, "idEstrangeiro", c.idEstrangeiro);
            s(sec, "xNome", c.xNome);
            if (!c.infContrato.NroContrato.isEmpty() && !c.infContrato.vContratoGlobal.isZero()) {
                s(sec, "NroContrato", c.infContrato.NroContrato);
                d(sec, "vContratoGlobal", c.infContrato.vContratoGlobal);
            }
        }
        for (int k = 0; k < a.infPag.Count(); ++k)
            pagamento(k + 1, a.infPag[k]);
        const TveicTracao& v = r.veicTracao;
        if (!v.placa.isEmpty()) {
            const QString sec = L("veicTracao");
            s(sec, "cInt", v.cInt);
            s(sec, "placa", v.placa);
            s(sec, "RENAVAM", v.RENAVAM);
            n(sec, "tara", v.tara);
            n(sec, "capKG", v.capKG);
            n(sec, "capM3", v.capM3);
            s(sec, "tpRod", TipoRodadoToCodigo(v.tpRod));
            s(sec, "tpCar", TipoCarroceriaToCodigo(v.tpCar));
            s(sec, "UF", v.UF);
            prop(sec, v.prop);
            for (int k = 0; k < v.condutor.Count(); ++k) {
                const QString mo = SecaoIniMDFe("moto", {{k + 1, 3}});
                s(mo, "CPF", v.condutor[k].CPF);
                s(mo, "xNome", v.condutor[k].xNome);
            }
        }
        for (int k = 0; k < r.veicReboque.Count(); ++k) {
            const QString sec = SecaoIniMDFe("reboque", {{k + 1, 2}});
            const TveicReboqueCollectionItem& b = r.veicReboque[k];
            s(sec, "cInt", b.cInt);
            s(sec, "placa", b.placa);
            s(sec, "RENAVAM", b.RENAVAM);
            n(sec, "tara", b.tara);
            n(sec, "capKG", b.capKG);
            n(sec, "capM3", b.capM3);
            s(sec, "tpCar", TipoCarroceriaToCodigo(b.tpCar));
            s(sec, "UF", b.UF);
            prop(sec, b.prop);
        }
        for (int k = 0; k < r.lacRodo.Count(); ++k)
            s(SecaoIniMDFe("lacRodo", {{k + 1, 3}}), "nLacre", r.lacRodo[k].nLacre);
    }

    void pagamento(int np, const TinfPagCollectionItem& p)
    {
        const QString sec = SecaoIniMDFe("infPag", {{np, 3}});
        s(sec, "xNome", p.xNome);
        s(sec, "idEstrangeiro", p.idEstrangeiro);
        s(sec, "CNPJCPF", p.CNPJCPF);
        d(sec, "vContrato", p.vContrato);
        s(sec, "indAltoDesemp", IndAltoDesempToStr(p.indAltoDesemp));
        s(sec, "indPag", IndPagMDFeToStr(p.indPag));
        d(sec, "vAdiant", p.vAdiant);
        s(sec, "indAntecipaAdiant", IndicadorToCodigo(p.indAntecipaAdiant));
        s(sec, "tpAntecip", TpAntecipToStr(p.tpAntecip));
        for (int k = 0; k < p.Comp.Count(); ++k) {
            const QString c = SecaoIniMDFe("Comp", {{np, 3}, {k + 1, 3}});
            s(c, "tpComp", TpCompToStr(p.Comp[k].tpComp));
            d(c, "vComp", p.Comp[k].vComp);
            s(c, "xComp", p.Comp[k].xComp);
        }
        if (p.indPag == TIndPag::ipPrazo)
            for (int k = 0; k < p.infPrazo.Count(); ++k) {
                const QString c = SecaoIniMDFe("infPrazo", {{np, 3}, {k + 1, 3}});
                n(c, "nParcela", p.infPrazo[k].nParcela);
                dt(c, "dVenc", p.infPrazo[k].dVenc);
                d(c, "vParcela", p.infPrazo[k].vParcela);
            }
        const QString b = SecaoIniMDFe("infBanc", {{np, 3}});
        s(b, "PIX", p.infBanc.PIX);
        s(b, "CNPJIPEF", p.infBanc.CNPJIPEF);
        s(b, "codBanco", p.infBanc.codBanco);
        s(b, "codAgencia", p.infBanc.codAgencia);
    }

    void aereo()
    {
        const QString sec = L("aereo");
        const Taereo& a = m.aereo;
        s(sec, "nac", a.nac);
        s(sec, "matr", a.matr);
        s(sec, "nVoo", a.nVoo);
        s(sec, "cAerEmb", a.cAerEmb);
        s(sec, "cAerDes", a.cAerDes);
        dt(sec, "dVoo", a.dVoo);
    }

    void aquav()
    {
        const QString sec = L("aquav");
        const Taquav& a = m.aquav;
        s(sec, "CNPJAgeNav", a.CNPJAgeNav);
        s(sec, "irin", a.irin);
        s(sec, "tpEmb", a.tpEmb);
        s(sec, "cEmbar", a.cEmbar);
        s(sec, "xEmbar", a.xEmbar);
        s(sec, "nViag", a.nViagem);
        s(sec, "cPrtEmb", a.cPrtEmb);
        s(sec, "cPrtDest", a.cPrtDest);
        s(sec, "prtTrans", a.prtTrans);
        s(sec, "tpNav", TipoNavegacaoToCodigo(a.tpNav));
        s(sec, "MMSI", a.MMSI);
        for (int k = 0; k < a.infTermCarreg.Count(); ++k) {
            const QString t = SecaoIniMDFe("infTermCarreg", {{k + 1, 1}});
            s(t, "cTermCarreg", a.infTermCarreg[k].cTermCarreg);
            s(t, "xTermCarreg", a.infTermCarreg[k].xTermCarreg);
        }
        for (int k = 0; k < a.infTermDescarreg.Count(); ++k) {
            const QString t = SecaoIniMDFe("infTermDescarreg", {{k + 1, 1}});
            s(t, "cTermDescarreg", a.infTermDescarreg[k].cTermDescarreg);
            s(t, "xTermDescarreg", a.infTermDescarreg[k].xTermDescarreg);
        }
        for (int k = 0; k < a.infEmbComb.Count(); ++k) {
            const QString t = SecaoIniMDFe("infEmbComb", {{k + 1, 2}});
            s(t, "cEmbComb", a.infEmbComb[k].cEmbComb);
            s(t, "xBalsa", a.infEmbComb[k].xBalsa);
        }
        for (int k = 0; k < a.infUnidCargaVazia.Count(); ++k) {
            const QString t = SecaoIniMDFe("infUnidCargaVazia", {{k + 1, 3}});
            s(t, "idUnidCargaVazia", a.infUnidCargaVazia[k].idUnidCargaVazia);
            s(t, "tpUnidCargaVazia", UnidCargaToCodigo(a.infUnidCargaVazia[k].tpUnidCargaVazia));
        }
        for (int k = 0; k < a.infUnidTranspVazia.Count(); ++k) {
            const QString t = SecaoIniMDFe("infUnidTranspVazia", {{k + 1, 3}});
            s(t, "idUnidTranspVazia", a.infUnidTranspVazia[k].idUnidTranspVazia);
            s(t, "tpUnidTranspVazia", UnidTranspToCodigo(a.infUnidTranspVazia[k].tpUnidTranspVazia));
        }
    }

    void ferrov()
    {
        const QString sec = L("ferrov");
        const Tferrov& f = m.ferrov;
        s(sec, "xPref", f.xPref);
        dt(sec, "dhTrem", f.dhTrem);
        s(sec, "xOri", f.xOri);
        s(sec, "xDest", f.xDest);
        n(sec, "qVag", f.qVag);
        for (int k = 0; k < f.vag.Count(); ++k) {
            const QString v = SecaoIniMDFe("vag", {{k + 1, 3}});
            const TvagCollectionItem& g = f.vag[k];
            s(v, "serie", g.serie);
            n(v, "nVag", g.nVag);
            n(v, "nSeq", g.nSeq);
            d(v, "TU", g.TU);
            d(v, "pesoBC", g.pesoBC);
            d(v, "pesoR", g.pesoR);
            s(v, "tpVag", g.tpVag);
        }
    }

    // The sections below a document carry its number in three digits, whatever its own width.
    void peri(int nm, int nd, const TPeriCTeCollection& lista)
    {
        for (int k = 0; k < lista.Count(); ++k) {
            const QString sec = SecaoIniMDFe("peri", {{nm, 3}, {nd, 3}, {k + 1, 3}});
            const TPeriCollectionItem& p = lista[k];
            s(sec, "nONU", p.nONU);
            s(sec, "xNomeAE", p.xNomeAE);
            s(sec, "xClaRisco", p.xClaRisco);
            s(sec, "grEmb", p.grEmb);
            s(sec, "qTotProd", p.qTotProd);
            s(sec, "qVolTipo", p.qVolTipo);
        }
    }

    void unidades(int nm, int nd, const TinfUnidTranspCTeCollection& lista)
    {
        for (int u = 0; u < lista.Count(); ++u) {
            const TinfUnidTranspCollectionItem& un = lista[u];
            const QString sec = SecaoIniMDFe("infUnidTransp", {{nm, 3}, {nd, 3}, {u + 1, 3}});
            s(sec, "idUnidTransp", un.idUnidTransp);
            d(sec, "qtdRat", un.qtdRat);
            s(sec, "tpUnidTransp", UnidTranspToCodigo(un.tpUnidTransp));
            for (int l = 0; l < un.lacUnidTransp.Count(); ++l)
                s(SecaoIniMDFe("lacUnidTransp", {{nm, 3}, {nd, 3}, {u + 1, 3}, {l + 1, 3}}), "nLacre",
                  un.lacUnidTransp[l].nLacre);
            for (int c = 0; c < un.infUnidCarga.Count(); ++c) {
                const TinfUnidCargaCollectionItem& ca = un.infUnidCarga[c];
                const QString sc = SecaoIniMDFe("infUnidCarga", {{nm, 3}, {nd, 3}, {u + 1, 3}, {c + 1, 3}});
                s(sc, "idUnidCarga", ca.idUnidCarga);
                d(sc, "qtdRat", ca.qtdRat);
                s(sc, "tpUnidCarga", UnidCargaToCodigo(ca.tpUnidCarga));
                for (int l = 0; l < ca.lacUnidCarga.Count(); ++l)
                    s(SecaoIniMDFe("lacUnidCarga", {{nm, 3}, {nd, 3}, {u + 1, 3}, {c + 1, 3}, {l + 1, 3}}), "nLacre",
                      ca.lacUnidCarga[l].nLacre);
            }
        }
    }

    void documentos()
    {
        const TinfMunDescargaCollection& municipios = m.infDoc.infMunDescarga;
        for (int i = 0; i < municipios.Count(); ++i) {
            const int nm = i + 1;
            const TinfMunDescargaCollectionItem& mun = municipios[i];
            const QString sec = SecaoIniMDFe("DESC", {{nm, 3}});
            n(sec, "cMunDescarga", mun.cMunDescarga);
            s(sec, "xMunDescarga", mun.xMunDescarga);
            const QString pm = SecaoIniMDFe("", {{nm, 3}});
            for (int k = 0; k < mun.infCTe.Count(); ++k) {
                const TinfCTeCollectionItem& c = mun.infCTe[k];
                const QString sc = QStringLiteral("infCTe") + pm + NumeroDocumentoIniMDFe(k + 1);
                s(sc, "chCTe", c.chCTe);
                s(sc, "SegCodBarra", c.SegCodBarra);
                s(sc, "indReentrega", c.indReentrega);
                s(sc, "indPrestacaoParcial", IndicadorExToCodigo(c.indPrestacaoParcial));
                peri(nm, k + 1, c.peri);
                for (int p = 0; p < c.infNFePrestParcial.Count(); ++p)
                    s(SecaoIniMDFe("infNFePrestParcial", {{nm, 3}, {k + 1, 3}, {p + 1, 3}}), "chNFe",
                      c.infNFePrestParcial[p].chNFe);
                const QString se = SecaoIniMDFe("infEntregaParcial", {{nm, 3}, {k + 1, 3}});
                d(se, "qtdTotal", c.infEntregaParcial.qtdTotal);
                d(se, "qtdParcial", c.infEntregaParcial.qtdParcial);
                unidades(nm, k + 1, c.infUnidTransp);
            }
            for (int k = 0; k < mun.infNFe.Count(); ++k) {
                const TinfNFeCollectionItem& c = mun.infNFe[k];
                const QString sc = QStringLiteral("infNFe") + pm + NumeroDocumentoIniMDFe(k + 1);
                s(sc, "chNFe", c.chNFe);
                s(sc, "SegCodBarra", c.SegCodBarra);
                s(sc, "indReentrega", c.indReentrega);
                peri(nm, k + 1, c.peri);
                unidades(nm, k + 1, c.infUnidTransp);
            }
            for (int k = 0; k < mun.infMDFeTransp.Count(); ++k) {
                const TinfMDFeTranspCollectionItem& c = mun.infMDFeTransp[k];
                const QString sc = QStringLiteral("infMDFeTransp") + pm + NumeroDocumentoIniMDFe(k + 1);
                s(sc, "chMDFe", c.chMDFe);
                s(sc, "indReentrega", c.indReentrega);
                peri(nm, k + 1, c.peri);
                unidades(nm, k + 1, c.infUnidTransp);
            }
        }
    }

    void fechamento()
    {
        for (int k = 0; k < m.seg.Count(); ++k) {
            const TSegCollectionItem& g = m.seg[k];
            const QString sec = SecaoIniMDFe("seg", {{k + 1, 3}});
            s(sec, "respSeg", RspSegToStr(g.respSeg));
            s(sec, "CNPJCPF", g.CNPJCPF);
            s(sec, "xSeg", g.xSeg);
            s(sec, "CNPJ", g.CNPJ);
            s(sec, "nApol", g.nApol);
            for (int a = 0; a < g.aver.Count(); ++a)
                s(SecaoIniMDFe("aver", {{k + 1, 3}, {a + 1, 3}}), "nAver", g.aver[a].nAver);
        }
        const TprodPred& p = m.prodPred;
        s(L("prodPred"), "tpCarga", TpCargaToStr(p.tpCarga));
        s(L("prodPred"), "xProd", p.xProd);
        s(L("prodPred"), "cEAN", p.cEAN);
        s(L("prodPred"), "NCM", p.NCM);
        for (const auto& [nome, local] :
             {std::pair{"infLocalCarrega", &p.infLocalCarrega}, std::pair{"infLocalDescarrega", &p.infLocalDescarrega}}) {
            n(L(nome), "CEP", local->CEP);
            d(L(nome), "latitude", local->latitude);
            d(L(nome), "longitude", local->longitude);
        }
        const Ttot& t = m.tot;
        n(L("tot"), "qCTe", t.qCTe);
        n(L("tot"), "qNFe", t.qNFe);
        n(L("tot"), "qMDFe", t.qMDFe);
        d(L("tot"), "vCarga", t.vCarga);
        d(L("tot"), "qCarga", t.qCarga);
        s(L("tot"), "cUnid", UnidMedToCodigo(t.cUnid));
        for (int k = 0; k < m.lacres.Count(); ++k)
            s(SecaoIniMDFe("lacres", {{k + 1, 3}}), "nLacre", m.lacres[k].nLacre);
        for (int k = 0; k < m.autXML.Count(); ++k)
            s(SecaoIniMDFe("autXML", {{k + 1, 2}}), "CNPJCPF", m.autXML[k].CNPJCPF);
        s(L("infAdic"), "infAdFisco", m.infAdic.infAdFisco);
        s(L("infAdic"), "infCpl", m.infAdic.infCpl);
        s(L("infRespTec"), "CNPJ", m.infRespTec.CNPJ);
        s(L("infRespTec"), "xContato", m.infRespTec.xContato);
        s(L("infRespTec"), "email", m.infRespTec.email);
        s(L("infRespTec"), "fone", m.infRespTec.fone);
        const TProcMDFe& pr = m.procMDFe;
        const QString sp = L("procMDFe");
        s(sp, "tpAmb", TipoAmbienteToCodigo(pr.tpAmb));
        s(sp, "verAplic", pr.verAplic);
        s(sp, "chMDFe", pr.chDFe);
        s(sp, "dhRecbto", ini::dataHoraFixaIni(pr.dhRecbto));
        s(sp, "nProt", pr.nProt);
        s(sp, "digVal", pr.digVal);
        n(sp, "cStat", pr.cStat);
        s(sp, "xMotivo", pr.xMotivo);
    }

    const TMDFe& m;
    IniSaida ini;
};

} // namespace

QString TMDFeIniWriter::GravarIni() const
{
    if (!ValidarChaveAcesso(FMDFe.infMDFe.Id))
        throw EZUDaMDFeException(QStringLiteral("MDFe Inconsistente para gerar INI. Chave Inválida."));
    return Escrita(FMDFe).texto();
}

} // namespace kiv::fiscal::mdfe
