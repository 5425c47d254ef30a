// The Infisc layout, versions 1.0 and 1.1 (no RPS of its own: the note is sent as it is issued).
#include "fiscal/nfse-legacy/readers/pnfsNFSeR.h"
#include "fiscal/nfse-legacy/readers/pnfsNFSeR_Proprios_p.h"
#include "platform/text/Numbers.h"

namespace kiv::fiscal::nfselegado {

using namespace proprios;

namespace {

bool temMarca(TLeitorXml& l)
{
    // Either mark is enough. The search can leave the reader inside the group it found, so the
    // whole document is selected again before the answer is returned.
    const bool sim = l.rExtrai(1, QStringLiteral("NFS-e")) || l.rExtrai(1, QStringLiteral("infNFSe"));
    l.GrupoTodo();
    return sim;
}

// "YYYY-MM-DD" and "hh:mm", both required once the identification is there.
TDataHora emissao(const QString& d, const QString& h)
{
    // The parts are taken by position: year from 0, month from 5, day from 8. The separators
    // between them are skipped without being checked.
    const int a = inteiroEstrito(d.mid(0, 4), QStringLiteral("dEmi"));
    const int m = inteiroEstrito(d.mid(5, 2), QStringLiteral("dEmi"));
    const int di = inteiroEstrito(d.mid(8, 2), QStringLiteral("dEmi"));
    // Hours start at 0 and minutes at 3, and what follows is ignored, so "14:30:59" is read as
    // 14:30.
    const int hh = inteiroEstrito(h.mid(0, 2), QStringLiteral("hEmi"));
    const int mm = inteiroEstrito(h.mid(3, 2), QStringLiteral("hEmi"));
    const QDate data(a, m, di);
    const QTime hora(hh, mm);
    // Numbers can be well formed and still make no moment, such as month 13 or hour 24. This
    // throws instead of returning 0, which ends the reading with the fields filled so far left in
    // the note.
    if (!data.isValid() || !hora.isValid())
        throw ELeituraNFSe(QStringLiteral("Tag <dEmi> com conteúdo inválido. %1 %2").arg(d, h));
    return diaDe(data, hora);
}

// "S" in either case cancels the note; other text, an empty one too, leaves it normal.
TnfseStatusRPS anulada(const QString& s)
{
    return s.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0 ? TnfseStatusRPS::srCancelado
                                                                    : TnfseStatusRPS::srNormal;
}

// The CNPJ has priority and the CPF is read only when it is empty. With neither present the result
// is empty.
QString cnpjCpf(const TLeitorXml& l)
{
    const QString cnpj = l.rStr(QStringLiteral("CNPJ"));
    return cnpj.isEmpty() ? l.rStr(QStringLiteral("CPF")) : cnpj;
}

// Fills an address from the group the caller has just selected. A null contact skips phone and
// e-mail, which version 1.1 reads from the parent group instead, and the country is read only when
// asked for, as that version does.
void endereco(const TLeitorXml& l, TEndereco& e, TContato* c, bool pais)
{
    e.Endereco = l.rStr(QStringLiteral("xLgr"));
    e.Numero = l.rStr(QStringLiteral("nro"));
    e.Complemento = l.rStr(QStringLiteral("xCpl"));
    e.Bairro = l.rStr(QStringLiteral("xBairro"));
    e.CodigoMunicipio = l.rStr(QStringLiteral("cMun"));
    // The city's name is looked up from its IBGE code, not read from the document; a code that is
    // not a number is looked up as 0.
    e.xMunicipio = pnfsConversao::CodIBGEToCidade(platform::intOrZero(e.CodigoMunicipio));
    e.UF = l.rStr(QStringLiteral("UF"));
    e.CEP = l.rStr(QStringLiteral("CEP"));
    if (c) {
        c->Telefone = l.rStr(QStringLiteral("fone"));
        c->Email = l.rStr(QStringLiteral("xEmail"));
    }
    if (pais) {
        e.CodigoPais = l.rInt(QStringLiteral("cPais"));
        e.xPais = l.rStr(QStringLiteral("xPais"));
    }
}

} // namespace

bool TNFSeR::LerNFSe_Infisc()
{
    Leitor.GrupoTodo();
    if (!temMarca(Leitor))
        return false;
    // The version set on the reader decides, not the document: ve110 takes the 1.1 path and every
    // other value the 1.0 path.
    return VersaoNFSe == TVersaoNFSe::ve110 ? LerNFSe_Infiscv11() : LerNFSe_Infiscv10();
}

// Reads a version 1.0 note into m_nfse. The main groups are independent level 1 searches, and a
// missing one leaves its fields alone. The customer must still come before the totals, which use
// the customer's municipality when ISS is withheld.
bool TNFSeR::LerNFSe_Infiscv10()
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    const auto D = [&](const char* t) { return l.rDec(QString::fromLatin1(t)); };
    bool ok = false;
    VersaoXML = QStringLiteral("1");

    if (l.rExtrai(1, QStringLiteral("Id"))) {
        n.CodigoVerificacao = S("cNFS-e");
        n.NaturezaOperacao = pnfsConversao::StrToNaturezaOperacao(ok, S("natOp"));
        n.SeriePrestacao = S("serie");
        n.Numero = S("nNFS-e");
        // The competence keeps the date as the document writes it, while the next line turns the
        // same element into a moment and throws when it cannot.
        n.Competencia = S("dEmi");
        n.DataEmissao = emissao(S("dEmi"), S("hEmi"));
        n.Servico.CodigoMunicipio = S("cMunFG");
        n.ChaveNFSe = S("refNF");
        n.Status = anulada(S("anulada"));
        n.InfID.ID = digitos(n.CodigoVerificacao);
        // The place where the service occurred is the first choice for the incidence; the totals
        // replace it when ISS is withheld.
        n.Servico.MunicipioIncidencia = platform::intOrZero(n.Servico.CodigoMunicipio);
    }
    if (l.rExtrai(1, QStringLiteral("emit"))) {
        n.Prestador.Cnpj = S("CNPJ");
        // The provider is kept in two places of the note, so each value is read once and copied to
        // keep them equal.
        n.PrestadorServico.IdentificacaoPrestador.Cnpj = n.Prestador.Cnpj;
        n.PrestadorServico.RazaoSocial = S("xNome");
        n.Prestador.InscricaoMunicipal = S("IM");
        n.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal = n.Prestador.InscricaoMunicipal;
        n.PrestadorServico.NomeFantasia = S("xFant");
        // The address comes last in this block because selecting "end" moves the reader away from
        // "emit", and the names above would then be sought in the wrong group.
        if (l.rExtrai(2, QStringLiteral("end")))
            endereco(l, n.PrestadorServico.Endereco, &n.PrestadorServico.Contato, false);
    }
    if (l.rExtrai(1, QStringLiteral("TomS"))) {
        n.Tomador.IdentificacaoTomador.CpfCnpj = cnpjCpf(l);
        n.Tomador.RazaoSocial = S("xNome");
        n.Tomador.IdentificacaoTomador.InscricaoMunicipal = S("IM");
        if (l.rExtrai(2, QStringLiteral("ender")))
            endereco(l, n.Tomador.Endereco, &n.Tomador.Contato, false);
    }
    for (int k = 1; l.rExtrai(1, QStringLiteral("det"), k); ++k) {
        // An item without "serv" adds nothing to the list, but the loop goes on to the next "det".
        if (!l.rExtrai(2, QStringLiteral("serv")))
            continue;
        TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
        i.Codigo = S("cServ");
        i.Descricao = S("xServ");
        // Code and description are joined for display, so "0107" and "Suporte" give "0107 -
        // Suporte". The separator stays even when one of them is empty.
        i.Discriminacao = i.Codigo + QStringLiteral(" - ") + i.Descricao;
        i.Quantidade = D("qTrib");
        i.ValorUnitario = D("vUnit");
        i.ValorServicos = D("vServ");
        i.DescontoIncondicionado = D("vDesc");
        i.BaseCalculo = D("vBCISS");
        i.Aliquota = l.rDbl(QStringLiteral("pISS"));
        i.ValorIss = D("vISS");
        // The tags for withheld taxes differ between the two versions, so this block cannot simply
        // be shared with the 1.1 reader.
        i.ValorIr = D("vRetIRF");
        i.ValorPis = D("vRetLei10833-PIS-PASEP");
        i.ValorCofins = D("vRetLei10833-COFINS");
        i.ValorCsll = D("vRetLei10833-CSLL");
        i.ValorInss = D("vRetINSS");
    }
    TValores& v = n.Servico.Valores;
    // The totals are taken as the document states them; they are neither summed from the items nor
    // compared with them.
    if (l.rExtrai(1, QStringLiteral("total"))) {
        v.ValorServicos = D("vServ");
        v.DescontoIncondicionado = D("vDesc");
        v.ValorLiquidoNfse = D("vtLiq");
        if (l.rExtrai(2, QStringLiteral("ISS"))) {
            v.BaseCalculo = D("vBCISS");
            v.ValorIss = D("vISS");
            v.ValorIssRetido = D("vSTISS");
            // A withheld amount above zero marks the note as withheld and moves the incidence to
            // the customer's municipality. That code was read from "TomS" above, so the order of
            // the two blocks matters.
            if (v.ValorIssRetido > Moeda()) {
                v.IssRetido = TnfseSituacaoTributaria::stRetencao;
                n.Servico.MunicipioIncidencia = platform::intOrZero(n.Tomador.Endereco.CodigoMunicipio);
            }
        }
    }
    if (l.rExtrai(1, QStringLiteral("Observacoes")))
        n.OutrasInformacoes = S("xInf");
    return true;
}

// Reads a version 1.1 note into m_nfse. Beyond the 1.0 groups it takes expenses, carrier,
// instalments and additional information, and the provider sits in "prest" instead of "emit". The
// incidence comes from the items, not from the identification or the customer.
bool TNFSeR::LerNFSe_Infiscv11()
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    const auto D = [&](const char* t) { return l.rDec(QString::fromLatin1(t)); };
    bool ok = false;
    VersaoXML = QStringLiteral("1.1");

    l.GrupoTodo();
    // Read while the whole document is the current group, before any rExtrai narrows the search.
    n.Servico.CodigoMunicipio = S("infAdicLT");
    if (l.rExtrai(1, QStringLiteral("Id"))) {
        n.Numero = S("nNFS-e");
        n.CodigoVerificacao = S("cNFS-e");
        n.SeriePrestacao = S("serie");
        n.Competencia = S("dEmi");
        n.ModeloNFSe = S("mod");
        n.DataEmissao = emissao(S("dEmi"), S("hEmi"));
        n.Status = anulada(S("anulada"));
        // Two separate elements are kept apart here: "anulada" decides Status and "cancelada"
        // decides Cancelada, so neither is derived from the other.
        n.Cancelada = pnfsConversao::LetraSNToSimNao(ok, S("cancelada"));
        n.MotivoCancelamento = S("motCanc");
        n.InfID.ID = digitos(n.CodigoVerificacao);
        n.ChaveNFSe = S("refNF");
        n.Producao = pnfsConversao::StrToSimNao(ok, S("ambienteEmi"));
    }
    if (l.rExtrai(1, QStringLiteral("prest"))) {
        n.Prestador.Cnpj = S("CNPJ");
        n.Prestador.InscricaoEstadual = S("IE");
        n.PrestadorServico.RazaoSocial = S("xNome");
        n.PrestadorServico.NomeFantasia = S("xFant");
        n.Prestador.InscricaoMunicipal = S("IM");
        TIdentificacaoPrestador& ip = n.PrestadorServico.IdentificacaoPrestador;
        ip.Cnpj = n.Prestador.Cnpj;
        ip.InscricaoMunicipal = n.Prestador.InscricaoMunicipal;
        ip.InscricaoEstadual = n.Prestador.InscricaoEstadual;
        // Phone and e-mail are read while "prest" is still selected, which is why endereco gets a
        // null contact below.
        n.PrestadorServico.Contato.Telefone = S("fone");
        n.PrestadorServico.Contato.Email = S("xEmail");
        const QString regime = S("regimeTrib");
        // Only the codes "1", "2" and "3" set the regime; any other text, or none, leaves it as it
        // was.
        if (regime == QLatin1String("1"))
            n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retSimplesNacional;
        else if (regime == QLatin1String("2"))
            n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retMicroempresarioEmpresaPP;
        else if (regime == QLatin1String("3"))
            n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retLucroReal;
        if (l.rExtrai(2, QStringLiteral("end")))
            endereco(l, n.PrestadorServico.Endereco, nullptr, true);
    }
    if (l.rExtrai(1, QStringLiteral("TomS"))) {
        TDadosTomador& t = n.Tomador;
        t.IdentificacaoTomador.CpfCnpj = cnpjCpf(l);
        t.RazaoSocial = S("xNome");
        t.Contato.Email = S("xEmail");
        t.IdentificacaoTomador.InscricaoEstadual = S("IE");
        t.IdentificacaoTomador.InscricaoMunicipal = S("IM");
        t.Contato.Telefone = S("fone");
        // Selected after the customer's own fields, since from here on the reader stands on the
        // address.
        if (l.rExtrai(2, QStringLiteral("ender")))
            endereco(l, t.Endereco, nullptr, true);
    }
    // Zero marks the incidence as not found yet. The first "serv" with a non-zero
    // "localTributacao" fixes it, and later items are no longer asked.
    n.Servico.MunicipioIncidencia = 0;
    for (int k = 1; l.rExtrai(1, QStringLiteral("det"), k); ++k) {
        if (l.rExtrai(2, QStringLiteral("serv"))) {
            if (n.Servico.MunicipioIncidencia == 0)
                n.Servico.MunicipioIncidencia = inteiroEstrito(S("localTributacao"), QStringLiteral("localTributacao"));
            TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
            i.CodServ = S("cServ");
            i.CodLCServ = S("cLCServ");
            i.Descricao = S("xServ");
            i.Discriminacao = i.CodServ + QStringLiteral(" - ") + i.Descricao;
            i.Quantidade = D("qTrib");
            i.ValorUnitario = D("vUnit");
            // The item's total and its service value both come from the same "vServ".
            i.ValorTotal = D("vServ");
            i.ValorServicos = D("vServ");
            i.DescontoIncondicionado = D("vDesc");
            i.BaseCalculo = D("vBCISS");
            i.Aliquota = l.rDbl(QStringLiteral("pISS"));
            i.ValorIss = D("vISS");
            i.ValorIr = D("vRetIR");
            i.ValorPis = D("vRetPISPASEP");
            i.ValorCofins = D("vRetCOFINS");
            i.ValorCsll = D("vRetCSLL");
            i.ValorInss = D("vRetINSS");
            // The reader is on "serv" at this point. Selecting the same "det" again brings it back
            // to the item, so that "ISSST" is sought beside "serv" and not within it. The index
            // must be the loop's own k, or the values would come from another item.
            l.rExtrai(1, QStringLiteral("det"), k);
            if (l.rExtrai(2, QStringLiteral("ISSST"))) {
                i.AlicotaISSST = D("pISSST");
                i.ValorISSST = D("vISSST");
            }
        }
    }
    // Each "despesas" group is one expense, counted from 1 until an index is not found.
    for (int k = 1; l.rExtrai(1, QStringLiteral("despesas"), k); ++k) {
        TDespesaCollectionItem& d = n.Despesa.New();
        d.nItemDesp = S("nItemDesp");
        d.xDesp = S("xDesp");
        d.dDesp = l.rDat(QStringLiteral("dDesp"));
        d.vDesp = D("vDesp");
    }
    TValores& v = n.Servico.Valores;
    if (l.rExtrai(1, QStringLiteral("total"))) {
        v.ValorServicos = D("vServ");
        v.DescontoIncondicionado = D("vDesc");
        v.ValorLiquidoNfse = D("vtLiq");
        v.ValorDespesasNaoTributaveis = D("vtDespesas");
        if (l.rExtrai(2, QStringLiteral("ISS"))) {
            v.BaseCalculo = D("vBCISS");
            v.ValorIss = D("vISS");
            v.ValorIssRetido = D("vSTISS");
            // Unlike in version 1.0, withheld ISS changes only IssRetido here; the incidence stays
            // as the items gave it.
            if (v.ValorIssRetido > Moeda())
                v.IssRetido = TnfseSituacaoTributaria::stRetencao;
        }
        // The search for "ISS" has moved the reader, so "total" is selected again before its other
        // subgroup, "Ret", is sought.
        l.rExtrai(1, QStringLiteral("total"));
        if (l.rExtrai(2, QStringLiteral("Ret"))) {
            v.ValorIr = D("vRetIR");
            v.ValorPis = D("vRetPISPASEP");
            v.ValorCofins = D("vRetCOFINS");
            v.ValorCsll = D("vRetCSLL");
            v.ValorInss = D("vRetINSS");
        }
    }
    if (l.rExtrai(1, QStringLiteral("transportadora"))) {
        TDadosTransportadora& t = n.Transportadora;
        t.xNomeTrans = S("xNomeTrans");
        t.xCpfCnpjTrans = S("xCpfCnpjTrans");
        t.xInscEstTrans = S("xInscEstTrans");
        t.xPlacaTrans = S("xPlacaTrans");
        t.xEndTrans = S("xEndTrans");
        t.xMunTrans = S("xMunTrans");
        t.xUFTrans = S("xUfTrans");
        // These codes go through the strict conversion with the tag's name, like the parts of the
        // date of issue, and not through intOrZero as the municipality codes do.
        t.cMunTrans = inteiroEstrito(S("cMunTrans"), QStringLiteral("cMunTrans"));
        t.cPaisTrans = inteiroEstrito(S("cPaisTrans"), QStringLiteral("cPaisTrans"));
        // Only 1 puts the freight on the customer; every other number puts it on the provider.
        t.vTipoFreteTrans = inteiroEstrito(S("vTipoFreteTrans"), QStringLiteral("vTipoFreteTrans")) == 1
                                ? TnfseFrete::tfTomador
                                : TnfseFrete::tfPrestador;
    }
    // The instalments are sought at level 2, inside "faturas", and the loop ends at the first
    // index without a "fat".
    if (l.rExtrai(1, QStringLiteral("faturas")))
        for (int k = 1; l.rExtrai(2, QStringLiteral("fat"), k); ++k) {
            TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
            p.Parcela = inteiroEstrito(S("nFat"), QStringLiteral("nFat"));
            p.DataVencimento = l.rDat(QStringLiteral("dVenc"));
            p.Valor = D("vFat");
        }
    for (int k = 1; l.rExtrai(1, QStringLiteral("infAdic"), k); ++k) {
        // The group holds an element of its own name: its text, not the group's; the inner one is no group.
        if (l.Grupo().parent().localName() == QLatin1String("infAdic"))
            continue;
        // Declared inside the loop so that a group without text adds nothing, instead of repeating
        // the text of the one before.
        QString texto;
        // Only direct children are looked at, and if several carry this name the last one gives
        // the text.
        for (const auto& filho : l.Grupo().childElements())
            if (filho.localName() == QLatin1String("infAdic"))
                texto = filho.text().trimmed();
        // The group's own text counts only when it has no child elements at all; otherwise the
        // text of unrelated children would be mixed in.
        if (texto.isEmpty() && l.Grupo().childElements().isEmpty())
            texto = l.Grupo().text().trimmed();
        // Texts are appended in document order without a separator, so "Pago" and "em dia" become
        // "Pagoem dia".
        n.OutrasInformacoes += texto;
    }
    return true;
}

} // namespace kiv::fiscal::nfselegado
