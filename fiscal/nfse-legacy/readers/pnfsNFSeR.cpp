/*
 * Reads one XML document into m_nfse, first deciding from its element names whether it is an RPS
 * or an NFS-e. LerXml then calls LerRps or LerNFSe, which settle the provider, derive version and
 * layout from it, and pass control to the reader of that layout. LerNFSe also reads a shared
 * header before the layout reader and the cancellation and substitution after it, so these last
 * can override what the layout set. All steps share Leitor and its current group, which is why the
 * code goes back to the whole document between searches. Failures end as false with a reason in
 * m_erro.
 */
#include "fiscal/nfse-legacy/readers/pnfsNFSeR.h"

#include "fiscal/nfse-legacy/pnfsCidades.h"
#include "fiscal/nfse-legacy/pnfsNFSeW.h"
#include "fiscal/nfse-legacy/pnfsRespostas.h"
#include "platform/text/Digits.h"
#include "platform/text/Numbers.h"

#include <QLocale>

#include <functional>

namespace kiv::fiscal::nfselegado {

using platform::xml::XmlNode;

namespace {

// The local names that make a document an NFS-e or an RPS: a name that begins so, or one that is so.
const char* const kNFSeInicio[] = {"Nfse", "nfse", "CompNfse", "NFe", "nfs", "nfdok", "notaFiscal"};
// These count only as the whole name, with case: "Nota" marks an NFS-e, "NotaX" does not.
const char* const kNFSeExato[] = {"Notas", "Nota", "NFS-e", "ConsultaNFSe", "Reg20Item", "notasFiscais",
                                  "nfeRpsNotaFiscal", "infNFSe", "nota", "nota_recebida", "autenticidade"};
// Found anywhere in the name, so text before or after them does not matter.
const char* const kNFSeContem[] = {"NumNot", "NotaFiscalRelatorioDTO"};
const char* const kRpsInicio[] = {"Rps", "rps", "RPS", "nfd"};

bool marca(const QString& nome, const char* const* inicio, size_t ni, const char* const* exato, size_t ne,
           const char* const* contem, size_t nc)
{
    for (size_t i = 0; i < ni; ++i)
        if (nome.startsWith(QLatin1String(inicio[i])))
            return true;
    for (size_t i = 0; i < ne; ++i)
        if (nome == QLatin1String(exato[i]))
            return true;
    for (size_t i = 0; i < nc; ++i)
        if (nome.contains(QLatin1String(contem[i])))
            return true;
    return false;
}

bool ehNFSe(const QString& nome)
{
    return marca(nome, kNFSeInicio, std::size(kNFSeInicio), kNFSeExato, std::size(kNFSeExato), kNFSeContem,
                 std::size(kNFSeContem));
}

bool ehRps(const QString& nome)
{
    // Only the prefixes apply to an RPS; the null lists go with a count of zero, so marca never
    // reads them.
    return marca(nome, kRpsInicio, std::size(kRpsInicio), nullptr, 0, nullptr, 0);
}

// 0: neither, 1: RPS, 2: NFS-e. The root decides; a root that is neither, the first element that is one
// (an NFS-e anywhere in the document before an RPS).
int tipoDoDocumento(const XmlNode& raiz)
{
    if (raiz.isNull())
        return 0;
    // The NFS-e test goes first because the prefixes overlap: "nfdok" also begins with the RPS
    // prefix "nfd" and would otherwise be taken for an RPS. The walk below keeps the same order.
    if (ehNFSe(raiz.localName()))
        return 2;
    if (ehRps(raiz.localName()))
        return 1;
    bool rps = false;
    // Depth-first walk that stops at the first NFS-e. An RPS only raises the flag and the walk
    // goes on, even inside that RPS, since an NFS-e may still come later. It is a std::function so
    // that it can call itself.
    std::function<bool(const XmlNode&)> visita = [&](const XmlNode& n) {
        for (const XmlNode& f : n.childElements()) {
            if (ehNFSe(f.localName()))
                return true;
            if (ehRps(f.localName()))
                rps = true;
            if (visita(f))
                return true;
        }
        return false;
    };
    if (visita(raiz))
        return 2;
    return rps ? 1 : 0;
}

// Some element of the document (the root included) named `nome`, or with `inicio`, whose name begins so.
bool temElemento(const XmlNode& no, const QString& nome, bool inicio = false)
{
    if (no.isNull())
        return false;
    const QString local = no.localName();
    if (inicio ? local.startsWith(nome) : local == nome)
        return true;
    for (const XmlNode& f : no.childElements())
        if (temElemento(f, nome, inicio))
            return true;
    return false;
}

} // namespace

QString pnfsNFSeWDataHora(TDataHora d)
{
    return pnfsNFSeW::DataHoraDe(d).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString pnfsNFSeWData(TDataHora d) { return pnfsNFSeW::DataHoraDe(d).toString(QStringLiteral("dd/MM/yyyy")); }

bool TNFSeR::eh(std::initializer_list<TnfseProvedor> ps) const
{
    for (TnfseProvedor p : ps)
        if (p == Provedor)
            return true;
    return false;
}

// The callers take proNenhum as "no municipality found" and go on to the next clue.
TnfseProvedor TNFSeR::CodCidadeToProvedor(const QString& codigo) const
{
    return pnfsCidades::CodCidadeToProvedor(PathIniCidades, codigo);
}

bool TNFSeR::LerXml()
{
    // A reason left by an earlier call would otherwise survive a good reading, and would also
    // block the generic message below, which is set only when m_erro is empty.
    m_erro.clear();
    if (!Leitor.Valido()) {
        m_erro = Leitor.Erro().isEmpty() ? QStringLiteral("Documento vazio.")
                                         : QStringLiteral("Documento inválido: ") + Leitor.Erro();
        return false;
    }
    try {
        // The type is judged from the root, so the whole document has to be the current group
        // first.
        Leitor.GrupoTodo();
        const int tipo = tipoDoDocumento(Leitor.Grupo());
        if (tipo == 1 || tipo == 2) {
            const bool lido = tipo == 2 ? LerNFSe() : LerRps();
            // A layout reader that finds none of its groups says so.
            if (!lido && m_erro.isEmpty())
                m_erro = QStringLiteral("O documento não tem os grupos do leiaute do provedor: ") +
                         pnfsConversao::ProvedorToStr(Provedor);
            return lido;
        }
        m_erro = QStringLiteral("O documento não é um RPS nem uma NFS-e.");
        return false;
    } catch (const ELeituraNFSe& e) {
        // A value that cannot be converted leaves the layout readers by exception. What was
        // already stored in m_nfse stays there, so after a false result the note may be partly
        // filled.
        m_erro = e.mensagem();
    } catch (const EParametroNFSe& e) {
        m_erro = e.mensagem();
    } catch (const std::exception& e) {
        m_erro = QString::fromUtf8(e.what());
    }
    return false;
}

bool TNFSeR::LerRps()
{
    Leitor.GrupoTodo();
    // A provider set beforehand is kept and no clue is looked at. Otherwise the clues are tried in
    // order, each one only while the provider is still unknown; the short-circuit also keeps a
    // settled search from moving the current group again.
    if (Provedor == TnfseProvedor::proNenhum) {
        if (Leitor.rExtrai(1, QStringLiteral("OrgaoGerador")))
            Provedor = CodCidadeToProvedor(Leitor.rStr(QStringLiteral("CodigoMunicipio")));
        if (Provedor == TnfseProvedor::proNenhum && Leitor.rExtrai(1, QStringLiteral("Servico")))
            Provedor = CodCidadeToProvedor(Leitor.rStr(QStringLiteral("CodigoMunicipio")));
        if (Provedor == TnfseProvedor::proNenhum && Leitor.rExtrai(1, QStringLiteral("PrestadorServico"))) {
            // The code may be written with separators, so only its digits count; when none are
            // left, the text of Cidade is looked up instead.
            QString c = platform::digitsOf(Leitor.rStr(QStringLiteral("CodigoMunicipio")));
            if (c.isEmpty())
                c = Leitor.rStr(QStringLiteral("Cidade"));
            Provedor = CodCidadeToProvedor(c);
        }
        // A TOM code that is empty or not a number finds no municipality: "-1" names no section.
        if (Provedor == TnfseProvedor::proNenhum && Leitor.rExtrai(1, QStringLiteral("Cabecalho")))
            Provedor = CodCidadeToProvedor(pnfsConversao::CodTOMToCodIBGE(Leitor.rStr(QStringLiteral("CodCidade"))));
        // The configured provider is the last resort, used only when the document itself names no
        // known municipality.
        if (Provedor == TnfseProvedor::proNenhum)
            Provedor = ProvedorConf;
    }
    // Version and layout depend on the provider, so they are set only once it is settled, and they
    // replace earlier values.
    VersaoNFSe = pnfsConversao::ProvedorToVersaoNFSe(Provedor);
    LayoutXML = pnfsConversao::ProvedorToLayoutXML(Provedor);
    // The layout reader starts from whichever group the search above left current. Infisc, CONAM,
    // IPM, Giap and SigIss have a reader for NFS-e but none here, so an RPS of theirs ends in the
    // message below.
    switch (LayoutXML) {
    case TLayOutXML::loABRASFv1: return LerRps_ABRASFv1();
    case TLayOutXML::loABRASFv2: return LerRps_ABRASFv2();
    case TLayOutXML::loEL: return LerRps_EL();
    case TLayOutXML::loEquiplano: return LerRps_Equiplano();
    case TLayOutXML::loISSDSF: return LerRps_ISSDSF();
    case TLayOutXML::loGoverna: return LerRps_Governa();
    case TLayOutXML::loSP: return LerRps_SP();
    case TLayOutXML::loAgili: return LerRps_Agili();
    case TLayOutXML::loSMARAPD: return LerRps_SMARAPD();
    case TLayOutXML::loAssessorPublico: return LerRps_AssessorPublico();
    case TLayOutXML::loSiat: return LerRps_Siat();
    default: break;
    }
    m_erro = QStringLiteral("Não há leitor de RPS para o provedor: ") + pnfsConversao::ProvedorToStr(Provedor);
    return false;
}

bool TNFSeR::LerNFSe()
{
    TLeitorXml& l = Leitor;
    if (Provedor == TnfseProvedor::proNenhum) {
        if (l.rExtrai(1, QStringLiteral("OrgaoGerador")))
            Provedor = CodCidadeToProvedor(l.rStr(QStringLiteral("CodigoMunicipio")));
        if (Provedor == TnfseProvedor::proNenhum && l.rExtrai(1, QStringLiteral("PrestadorServico"))) {
            QString c = platform::digitsOf(l.rStr(QStringLiteral("CodigoMunicipio")));
            if (c.isEmpty())
                c = l.rStr(QStringLiteral("Cidade"));
            Provedor = CodCidadeToProvedor(c);
        }
        // IPM's note holds both its number and its series; any other "nfs..." element is Equiplano's.
        l.GrupoTodo();
        // With the whole document current again, raiz is its root and both name searches cover
        // every element.
        const XmlNode raiz = l.Grupo();
        if (Provedor == TnfseProvedor::proNenhum && temElemento(raiz, QStringLiteral("numero_nfse"))
            && temElemento(raiz, QStringLiteral("serie_nfse")))
            Provedor = TnfseProvedor::proIPM;
        // The prefix is matched with case: "nfs" and "nfse" count, "Nfse" and "InfNfse" do not. It
        // has to follow the IPM test, because an IPM note with an element called "nfse" would
        // match here as well.
        if (Provedor == TnfseProvedor::proNenhum && temElemento(raiz, QStringLiteral("nfs"), true))
            Provedor = TnfseProvedor::proEquiplano;
        if (Provedor == TnfseProvedor::proNenhum && l.rExtrai(1, QStringLiteral("Servico")))
            Provedor = CodCidadeToProvedor(l.rStr(QStringLiteral("CodigoMunicipio")));
        if (Provedor == TnfseProvedor::proNenhum && l.rExtrai(1, QStringLiteral("emit")))
            Provedor = CodCidadeToProvedor(l.rStr(QStringLiteral("cMun")));
        if (Provedor == TnfseProvedor::proNenhum)
            Provedor = ProvedorConf;
    }
    VersaoNFSe = pnfsConversao::ProvedorToVersaoNFSe(Provedor);
    LayoutXML = pnfsConversao::ProvedorToLayoutXML(Provedor);

    // Stays 0 when neither InfNfse nor Nfse exists; the shared header is then skipped and its
    // fields are left to the layout reader.
    FNivel = 0;
    if (l.rExtrai(1, QStringLiteral("InfNfse"))) {
        FNivel = 1;
        l.rExtrai(2, QStringLiteral("InfNfse")); // levels 1 and 2 both hold it
    } else if (l.rExtrai(1, QStringLiteral("Nfse"))) {
        FNivel = 1;
    }
    TNFSe& n = m_nfse;
    if (FNivel == 1) {
        n.InfID.ID = l.rAtributo(QStringLiteral("Id"));
        // XML attribute names are case-sensitive, so both spellings are tried.
        if (n.InfID.ID.isEmpty())
            n.InfID.ID = l.rAtributo(QStringLiteral("id"));
        bool ok = false;
        if (eh({TnfseProvedor::proPublica}))
            n.Link = l.rStr(QStringLiteral("LinkVisualizacaoNfse"));
        if (eh({TnfseProvedor::ProTecnos, TnfseProvedor::proSigCorp}))
            n.Link = l.rStr(QStringLiteral("LinkNota"));
        if (eh({TnfseProvedor::proSigep}))
            n.Link = l.rStr(QStringLiteral("UrlNfse"));
        n.Numero = l.rStr(QStringLiteral("Numero"));
        n.SeriePrestacao = l.rStr(QStringLiteral("Serie"));
        n.CodigoVerificacao = l.rStr(QStringLiteral("CodigoVerificacao"));
        if (eh({TnfseProvedor::proVersaTecnologia}))
            n.dhRecebimento = l.rDatHor(QStringLiteral("DataEmissao"));
        // The raw text is read once and the provider picks the parser: date only, a fixed
        // day-first format, a variable form, or the reader's usual date and time. The branches
        // with a fixed format test for empty text themselves and store 0, meaning no date.
        const QString emissao = l.rStr(QStringLiteral("DataEmissao"));
        const QString tag = QStringLiteral("DataEmissao");
        if (eh({TnfseProvedor::proFreire, TnfseProvedor::proSpeedGov, TnfseProvedor::proVitoria,
                TnfseProvedor::proDBSeller, TnfseProvedor::proFriburgo, TnfseProvedor::proTcheInfov2,
                TnfseProvedor::proElotech}))
            n.DataEmissao = TLeitorXml::DataDe(emissao, tag);
        else if (eh({TnfseProvedor::proNFSeBrasil, TnfseProvedor::proSilTecnologia}))
            n.DataEmissao = emissao.isEmpty() ? 0 : TLeitorXml::DataHoraComFormato(emissao, QStringLiteral("dd/MM/yyyy HH:mm:ss"), tag);
        else if (eh({TnfseProvedor::proELv2, TnfseProvedor::proSigCorp}))
            LerDataVariavel(emissao, tag, n.DataEmissao);
        else if (eh({TnfseProvedor::proAdm})) {
            // Rebuilds the text as day first: "yyyy-MM-dd - HH:mm:ss" loses the dash between date
            // and time, then characters 8-9, 5-6 and 0-3 become day, month and year, and
            // everything from position 10 on, the space included, follows as the time. Text under
            // ten characters goes to the parser as it came.
            QString t = emissao;
            t.replace(QStringLiteral(" - "), QStringLiteral(" "));
            if (t.size() >= 10)
                t = t.mid(8, 2) + QLatin1Char('/') + t.mid(5, 2) + QLatin1Char('/') + t.left(4) + t.mid(10);
            n.DataEmissao = t.isEmpty() ? 0 : TLeitorXml::DataHoraComFormato(t, QStringLiteral("dd/MM/yyyy HH:mm:ss"), tag);
        } else
            n.DataEmissao = TLeitorXml::DataHoraDe(emissao, tag);
        const QString rps = l.rStr(QStringLiteral("DataEmissaoRps"));
        // An all-zero date means none was given; like an empty one, it leaves DataEmissaoRps
        // untouched instead of failing in the parser.
        if (rps != QLatin1String("0000-00-00") && !rps.isEmpty()) {
            if (eh({TnfseProvedor::proNFSeBrasil}))
                n.DataEmissaoRps = TLeitorXml::DataVctoDe(rps, QStringLiteral("DataEmissaoRps"));
            else if (eh({TnfseProvedor::proSigCorp}))
                n.DataEmissaoRps = TLeitorXml::DataHoraComFormato(rps.left(10), QStringLiteral("dd/MM/yyyy"), QStringLiteral("DataEmissaoRps"));
            else
                n.DataEmissaoRps = TLeitorXml::DataDe(rps, QStringLiteral("DataEmissaoRps"));
        }
        n.NaturezaOperacao = pnfsConversao::StrToNaturezaOperacao(ok, l.rStr(QStringLiteral("NaturezaOperacao")));
        n.RegimeEspecialTributacao =
            pnfsConversao::StrToRegimeEspecialTributacao(ok, l.rStr(QStringLiteral("RegimeEspecialTributacao")));
        lerOptanteSimples(n, l.rStr(QStringLiteral("OptanteSimplesNacional")));
        const QString competencia = l.rStr(QStringLiteral("Competencia"));
        // Fixed forms, whatever the workstation writes dates as.
        if (eh({TnfseProvedor::ProTecnos}))
            n.Competencia = competencia.isEmpty() ? QString()
                                                  : pnfsNFSeWDataHora(TLeitorXml::DataHoraDe(competencia, QStringLiteral("Competencia")));
        else if (eh({TnfseProvedor::proSimplISSv2}))
            n.Competencia = competencia.isEmpty() ? QString()
                                                  : pnfsNFSeWData(TLeitorXml::DataDe(competencia, QStringLiteral("Competencia")));
        else
            n.Competencia = competencia;
        n.OutrasInformacoes = l.rStr(QStringLiteral("OutrasInformacoes"));
        n.ValorCredito = l.rDec(QStringLiteral("ValorCredito"));
        n.InformacoesComplementares = l.rStr(QStringLiteral("InformacoesComplementares"));
        n.IncentivadorCultural = pnfsConversao::StrToSimNao(
            ok, l.rStr(eh({TnfseProvedor::proVitoria}) ? QStringLiteral("IncentivoFiscal") : QStringLiteral("IncentivadorCultural")));
        // For ISSNet the field is emptied and neither tag is read; for the others NfseSubstituta
        // serves only when NfseSubstituida is empty.
        if (eh({TnfseProvedor::proISSNet})) {
            n.NfseSubstituida.clear();
        } else {
            n.NfseSubstituida = l.rStr(QStringLiteral("NfseSubstituida"));
            if (n.NfseSubstituida.isEmpty())
                n.NfseSubstituida = l.rStr(QStringLiteral("NfseSubstituta"));
        }
    }
    // Set before the layout reader runs, so that a status or cancellation it finds is not
    // overwritten by these defaults.
    n.Cancelada = TnfseSimNao::snNao;
    n.Status = TnfseStatusRPS::srNormal;
    n.Producao = Producao;
    // Governa's layout reader starts from this group when the answer has it; a missing group is no
    // error at this point.
    if (eh({TnfseProvedor::proGoverna}))
        l.rExtrai(1, QStringLiteral("RetornoConsultaRPS"));

    bool resultado = false;
    // AssessorPublico has a reader for RPS only, so its notes reach the default branch.
    switch (LayoutXML) {
    case TLayOutXML::loABRASFv1: resultado = LerNFSe_ABRASFv1(); break;
    case TLayOutXML::loABRASFv2: resultado = LerNFSe_ABRASFv2(); break;
    case TLayOutXML::loEL: resultado = LerNFSe_EL(); break;
    case TLayOutXML::loEquiplano: resultado = LerNFSe_Equiplano(); break;
    case TLayOutXML::loInfisc: resultado = LerNFSe_Infisc(); break;
    case TLayOutXML::loISSDSF: resultado = LerNFSe_ISSDSF(); break;
    case TLayOutXML::loGoverna: resultado = LerNFSe_Governa(); break;
    case TLayOutXML::loSP: resultado = LerNFSe_SP(); break;
    case TLayOutXML::loCONAM: resultado = LerNFSe_CONAM(); break;
    case TLayOutXML::loAgili: resultado = LerNFSe_Agili(); break;
    case TLayOutXML::loSMARAPD: resultado = LerNFSe_SMARAPD(); break;
    case TLayOutXML::loIPM: resultado = LerNFSe_IPM(); break;
    case TLayOutXML::loGiap: resultado = LerNFSe_Giap(); break;
    case TLayOutXML::loSigIss: resultado = LerNFSe_SigIss(); break;
    case TLayOutXML::loSiat: resultado = LerNFSe_Siat(); break;
    default:
        // With m_erro filled here, LerXml keeps this reason instead of its message about missing
        // groups. The steps after the switch still run, but the result stays false.
        m_erro = QStringLiteral("Não há leitor de NFS-e para o provedor: ") + pnfsConversao::ProvedorToStr(Provedor);
        break;
    }

    // The layout reader may have left any group current, and the status and cancellation are
    // looked for in the whole document.
    l.GrupoTodo();
    bool ok = false;
    if (eh({TnfseProvedor::proABase})) {
        // For ABase the document's own Status replaces what the layout reader stored, and
        // Cancelada is made to agree with it.
        n.Status = pnfsConversao::StrToStatusRPS(ok, l.rStr(QStringLiteral("Status")));
        n.Cancelada = n.Status == TnfseStatusRPS::srCancelado ? TnfseSimNao::snSim : TnfseSimNao::snNao;
    }
    if (l.rExtrai(1, QStringLiteral("NfseCancelamento")) || l.rExtrai(1, QStringLiteral("CancelamentoNfse"))) {
        n.NfseCancelamento.DataHora = l.rDatHor(QStringLiteral("DataHora"));
        // A zero means DataHora held no date, so the other tag is tried; SigCorp writes that one
        // day first and needs its own format.
        if (n.NfseCancelamento.DataHora == 0) {
            const QString t = l.rStr(QStringLiteral("DataHoraCancelamento"));
            n.NfseCancelamento.DataHora =
                eh({TnfseProvedor::proSigCorp}) && !t.isEmpty()
                    ? TLeitorXml::DataHoraComFormato(t, QStringLiteral("dd/MM/yyyy HH:mm:ss"), QStringLiteral("DataHoraCancelamento"))
                    : TLeitorXml::DataHoraDe(t, QStringLiteral("DataHoraCancelamento"));
        }
        n.NfseCancelamento.Pedido.CodigoCancelamento = l.rStr(QStringLiteral("CodigoCancelamento"));
        // For most providers the presence of the group is enough to cancel the note. Betha and
        // ISSIntel also need a cancellation date, so a group of theirs without one leaves
        // Cancelada and Status as they were.
        if (!eh({TnfseProvedor::proBetha, TnfseProvedor::proISSIntel}) || n.NfseCancelamento.DataHora != 0) {
            n.Cancelada = TnfseSimNao::snSim;
            n.Status = TnfseStatusRPS::srCancelado;
        }
    }
    // Needed because a cancellation found above has become the current group, while the
    // substitution is searched from the document's top.
    l.GrupoTodo();
    if (l.rExtrai(1, QStringLiteral("NfseSubstituicao")))
        n.NfseSubstituidora = l.rStr(QStringLiteral("NfseSubstituidora"));
    return resultado;
}

void TNFSeR::LerItemListaServico()
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    // Reads from the group the layout reader has made current. CodigoServico is used only when the
    // first tag has no digits, but MegaSoft's own tag replaces both, even when it is empty.
    QString item = platform::digitsOf(l.rStr(QStringLiteral("ItemListaServico")));
    if (item.isEmpty())
        item = platform::digitsOf(l.rStr(QStringLiteral("CodigoServico")));
    if (eh({TnfseProvedor::proMegaSoft}))
        item = platform::digitsOf(l.rStr(QStringLiteral("CodigoTributacaoMunicipio")));
    qlonglong v = platform::longOrZero(item);
    // A value under 100 is an item without its subitem and gets subitem 01: "7" becomes 701 and
    // "14" becomes 1401, while "1.05" is already 105 and stays. Empty text counts as 0 and ends as
    // 0001.
    if (v < 100)
        v = v * 100 + 1;
    const QString t = QStringLiteral("%1").arg(v, 4, 10, QLatin1Char('0'));
    // For 701, t is "0701" and the providers get four forms: "701" for Abaco, "0701" for RJ and
    // SisPMJP, "7.01" for BHISS and Tecnos, "07.01" for the rest. The dotted forms use only the
    // first four digits.
    if (eh({TnfseProvedor::proAbaco}))
        n.Servico.ItemListaServico = QString::number(v);
    else if (eh({TnfseProvedor::proRJ, TnfseProvedor::proSisPMJP}))
        n.Servico.ItemListaServico = t;
    else if (eh({TnfseProvedor::proBHISS, TnfseProvedor::ProTecnos}))
        n.Servico.ItemListaServico = QString::number(t.left(2).toInt()) + QLatin1Char('.') + t.mid(2, 2);
    else
        n.Servico.ItemListaServico = t.left(2) + QLatin1Char('.') + t.mid(2, 2);
    // The description is looked up by the digits of the form just written, so "07.01" asks for
    // 0701 and "7.01" for 701. TabServicosExt chooses between the external table and the built-in
    // one.
    const QString codigo = platform::digitsOf(n.Servico.ItemListaServico);
    n.Servico.xItemListaServico = TabServicosExt ? pnfsConversao::ItemListaServicoToDescricaoArquivo(codigo)
                                                 : pnfsConversao::ItemListaServicoToDescricao(codigo);
}

QString TNFSeR::Endereco(const QString& tag) const { return Leitor.rEndereco(tag); }

QString TNFSeR::CodigoMunicipioA2(const QString& codigo)
{
    // Seven characters or more count as a complete code. A shorter one keeps its first two and has
    // the rest padded to five digits: "3512" becomes "35" + "00012". A rest that is empty or not a
    // number gives 00000.
    if (codigo.size() >= 7)
        return codigo;
    return codigo.left(2) + QStringLiteral("%1").arg(platform::intOrZero(codigo.mid(2, 5)), 5, 10, QLatin1Char('0'));
}

QString TNFSeR::NomeMunicipioA3(const QString& codigo)
{
    // Text that is not a number is looked up as code 0.
    return pnfsConversao::CodIBGEToCidade(platform::intOrZero(codigo));
}

} // namespace kiv::fiscal::nfselegado
