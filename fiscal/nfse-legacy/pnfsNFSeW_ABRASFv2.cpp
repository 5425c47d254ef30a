/*
 * Turns one RPS record into the ABRASF version 2 XML text, where the data sits inside a
 * declaration of service and nearly every element bends to some provider or town. GerarXml
 * prepares the generator, settles the namespace, lets GerarId store the Id in the record and then
 * has GerarInfDeclaracaoPrestacaoServico call the group writers in document order. The opening
 * tags read that stored Id, so GerarId must come before them. Provider lists decide presence,
 * order, size and whether a field is required; several conditions recur in more than one method
 * and have to be changed together. Problems travel as alerts in Gerador and decide the result.
 */
#include "fiscal/nfse-legacy/pnfsNFSeW_ABRASFv2.h"

#include <QTimeZone>
#include <QVariant>

namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;
using P = TnfseProvedor;
using pnfsNFSeW::Digitos;
using pnfsNFSeW::ValorAtributo;

using pnfsNFSeW::moeda;
// Gives wCampo a date and time independent of the workstation's zone; the field type passed beside
// it decides whether the time is written.
QVariant data(TDataHora d) { return pnfsNFSeW::DataHoraDe(d); }

// The ABRASF version 2 schema namespace, declared as default by the three providers that want it.
const QString kDeclaracaoAbrasf = QStringLiteral(" xmlns=\"http://www.abrasf.org.br/nfse.xsd\"");

// A competence typed with its time, or as a plain date (then at midnight), in fixed forms only.
QDateTime competenciaComHora(const QString& texto)
{
    // Blanks around the typed text would make the exact formats below fail.
    const QString t = texto.trimmed();
    // Each format has to match the whole text, so a plain date passes through this loop unread and
    // is left to the date forms below.
    for (const char* formato : {"yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss", "dd/MM/yyyy HH:mm:ss"}) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(formato));
        // The parsed value carries the workstation's zone. It is rebuilt from the same date and
        // clock reading in UTC: "10:30" stays "10:30" instead of being converted.
        if (d.isValid())
            return QDateTime(d.date(), d.time(), QTimeZone::utc());
    }
    const QDate d = pnfsNFSeW::Competencia(t);
    // A text in none of the forms gives an invalid value, which the caller must test;
    // GerarCompetencia turns it into an alert.
    return d.isValid() ? QDateTime(d, QTime(0, 0), QTimeZone::utc()) : QDateTime();
}

} // namespace

// Compares the town where the service is rendered, not the issuer's town, and compares it as text:
// a code typed with punctuation matches no town branch.
bool TNFSeW_ABRASFv2::MunicipioServico(const char* codigo) const
{
    return NFSe->Servico.CodigoMunicipio == QLatin1String(codigo);
}

// Answers an attribute with its leading blank, ready to be appended to a tag name. With
// Identificador "Id" and the value "12A" the result is a blank followed by Id="12A". An empty
// value still gives an attribute, with nothing between the quotes; only an empty name drops it.
QString TNFSeW_ABRASFv2::ComId(const QString& valor) const
{
    // A nameless attribute would not be XML: without a name the group goes bare.
    if (Identificador.isEmpty())
        return {};
    return QStringLiteral(" %1=\"%2\"").arg(Identificador, ValorAtributo(valor));
}

// Works on a copy, so the record keeps its semicolons. With "|" in QuebradeLinha "a;b" becomes
// "a|b"; with the default, a semicolon, the text stays the same.
QString TNFSeW_ABRASFv2::Discriminacao(const QString& texto) const
{
    QString d = texto;
    d.replace(QLatin1Char(';'), QuebradeLinha);
    return d;
}

// Overwrites InfID.ID in the record on every call. The caller's DefTipos is left alone, while
// Atributo is worked out again for each document.
bool TNFSeW_ABRASFv2::GerarXml()
{
    Iniciar();
    TNFSe& n = *NFSe;

    // The schema part of the namespace, worked out for this document only.
    QString defTipos = DefTipos;
    // For these providers the schema part of the namespace comes from ServicoEnviar in place of
    // DefTipos.
    if (eh({P::proDigifred, P::proSaatri, P::proGoiania, P::proISSDigital, P::pro4R, P::proGovDigital, P::proFiorilli,
            P::proCoplan, P::proProdata, P::proVirtual, P::proPVH, P::proLink3, P::proVitoria, P::ProTecnos,
            P::proSisPMJP, P::proSystemPro, P::proNEAInformatica, P::proNotaInteligente, P::proABase, P::proSH3,
            P::proSIAPNet, P::proAdm}))
        defTipos = ServicoEnviar;
    MontarAtributo(defTipos);
    // Must follow MontarAtributo, since both write Atributo: here the Id takes the place of the
    // namespace declaration on the root. proISSDigital still gets a namespace, on the declaration
    // tag. The attribute name is fixed as "Id", whatever Identificador holds, and a record without
    // a batch number keeps the namespace on the root.
    if (eh({P::proISSDigital, P::proNotaInteligente}) && !n.NumeroLote.isEmpty())
        Atributo = QStringLiteral(" Id=\"%1\"").arg(ValorAtributo(n.IdentificacaoRps.Numero));

    Gerador.Prefixo.clear();
    // These five take the root without attributes, so whatever Atributo holds does not reach their
    // document. proTiplanv2 declares its namespace one level down, on the declaration.
    const bool raizNua = eh({P::proNotaInteligente, P::proPronimv2, P::proTiplanv2, P::proElotech, P::proiiBrasilv2});
    Gerador.wGrupo(raizNua ? QStringLiteral("Rps") : QStringLiteral("Rps") + Atributo);
    GerarId();
    // Whole amounts without decimals, for this document only (every document starts from the caller's options).
    if (Provedor == P::proPronimv2)
        Gerador.Opcoes.SuprimirDecimais = true;

    // The prefix covers the declaration and what is inside it; the root is opened before and
    // closed after with none, so its two tags match.
    Gerador.Prefixo = Prefixo4;
    GerarInfDeclaracaoPrestacaoServico();
    Gerador.Prefixo.clear();
    Gerador.wGrupo(QStringLiteral("/Rps"));
    return Concluir();
}

// Composes the identifier each provider expects and stores it in the record, where
// AberturaDeclaracao and AberturaRps pick it up. The examples below take number "12" and series
// "A".
void TNFSeW_ABRASFv2::GerarId()
{
    TNFSe& n = *NFSe;
    const TIdentificacaoRps& r = n.IdentificacaoRps;
    const QString numero = Digitos(r.Numero);
    QString& id = n.InfID.ID;
    if (eh({P::proDigifred, P::proISSe, P::proFiorilli, P::proPVH, P::proMitra, P::proSisPMJP, P::proNEAInformatica})) {
        // Gives "rps12A".
        id = QStringLiteral("rps") + numero + r.Serie;
    } else if (Provedor == P::proISSDigital) {
        // Four runs of digits joined without separator or padding: with registration "123", batch
        // "7" and number "45" the issuer's CNPJ is followed by 123745.
        id = Digitos(n.Prestador.Cnpj) + Digitos(n.Prestador.InscricaoMunicipal) + Digitos(n.NumeroLote) + numero;
    } else if (Provedor == P::ProTecnos) {
        bool ok = false;
        // Reads the number as typed rather than its digits, so "12" is padded to 0000000000000012,
        // while a text that is no integer, such as "12-3", counts as 1. After the leading "1" and
        // a 14-digit CNPJ the sixteen places give 31 characters.
        const qlonglong valor = r.Numero.trimmed().toLongLong(&ok);
        id = QStringLiteral("1") + Digitos(n.Prestador.Cnpj) +
             QString::number(ok ? valor : 1).rightJustified(16, QLatin1Char('0'));
    } else if (Provedor == P::proSaatri) {
        // The type closes the Id here, so documents with equal number and series but different
        // types stay apart.
        id = QStringLiteral("RPS") + numero + r.Serie + pnfsConversao::TipoRPSToStr(r.Tipo);
    } else if (eh({P::proGovDigital, P::proABase, P::proSiam})) {
        // The capital letter is deliberate to the layout: "Rps12" here, "rps12" in the next
        // branch, "RPS" in the one above. XML compares these as different texts.
        id = QStringLiteral("Rps") + numero;
    } else if (eh({P::proBethav2, P::proSIAPNet, P::proMegaSoft})) {
        id = QStringLiteral("rps") + numero;
    } else if (Provedor == P::proNotaInteligente) {
        id = numero;
    } else if (eh({P::proVirtual, P::proPronimv2, P::proSigep})) {
        // No Id for these three. proVirtual still shows the attribute, empty, on both opening
        // tags, while proPronimv2 and proSigep show none on either.
        id.clear();
    } else {
        // The common form, "12A", also taken by a provider that no branch names.
        id = numero + r.Serie;
    }
}

// Answers the declaration's tag name with its attributes. The name in front must stay the same in
// every branch, because the closing tag is written elsewhere as fixed text. The first matching
// list wins, and the result depends on GerarId having run.
QString TNFSeW_ABRASFv2::AberturaDeclaracao() const
{
    const QString& id = NFSe->InfID.ID;
    QString tag = QStringLiteral("InfDeclaracaoPrestacaoServico");
    if (eh({P::proWebISSv2, P::proDigifred, P::proISSe, P::proGovDigital, P::proFiorilli, P::proCoplan, P::proPVH,
            P::proVitoria, P::proMitra, P::proSisPMJP, P::proSystemPro, P::proEReceita, P::proNEAInformatica,
            P::proNotaInteligente, P::proABase, P::proBethav2, P::proActconv204, P::proSIAPNet, P::proBelford,
            P::proISSJoinville, P::proDesenvolve, P::proMegaSoft, P::proModernizacaoPublica, P::proSiapSistemas,
            P::proAbacov2}))
        return tag + ComId(id);
    // These two name the declaration after the issuer's CNPJ; the identifier made by GerarId goes
    // on their Rps tag instead.
    if (eh({P::proSaatri, P::proSiam}))
        return tag + ComId(QStringLiteral("Declaracao_") + Digitos(NFSe->Prestador.Cnpj));
    // Besides the Id, the default namespace is declared here.
    if (eh({P::proISSDigital, P::ProTecnos}))
        return tag + ComId(id) + kDeclaracaoAbrasf;
    if (Provedor == P::proVirtual)
        return tag + ComId(QString());
    // The declaration gets "declaracao_12A" and the Rps inside it "rps12A": the prefixes keep the
    // two identifiers of one document from being equal.
    if (eh({P::proSmarAPDABRASF, P::proSmarAPDv23}))
        return tag + ComId(QStringLiteral("declaracao_") + id);
    if (Provedor == P::proTiplanv2)
        return tag + kDeclaracaoAbrasf + ComId(id);
    // Same idea with a shorter prefix: "dec12A" on the declaration and "rps12A" on the Rps.
    if (eh({P::proDeISS, P::proRLZ, P::proSigCorp, P::proSimplISSv2}))
        return tag + ComId(QStringLiteral("dec") + id);
    // For this town the declaration keeps the digits alone, "12" from "12A"; the Rps tag still
    // carries "rps12A".
    if (Provedor == P::proiiBrasilv2)
        return tag + ComId(MunicipioServico("3550704") ? Digitos(id) : id);
    // Friburgo identifies the declaration by the RPS's number as written; here, so that its signature covers it.
    if (Provedor == P::proFriburgo)
        return tag + QStringLiteral(" Id=\"") + ValorAtributo(Digitos(NFSe->IdentificacaoRps.Numero)) + QLatin1Char('"');
    // A bare declaration. For a provider such as proGoiania the identifier then appears on the Rps
    // tag.
    return tag;
}

// Companion of AberturaDeclaracao for the Rps group inside the declaration; between them they
// decide which of the two tags carries the Id.
QString TNFSeW_ABRASFv2::AberturaRps() const
{
    const QString rps = QStringLiteral("Rps");
    // These get no Id on the inner tag. For proCenti and proElotech the declaration has none
    // either, although GerarId composes one.
    if (eh({P::proDigifred, P::proISSe, P::proGovDigital, P::proFiorilli, P::proCoplan, P::proPVH, P::proVitoria,
            P::proMitra, P::ProTecnos, P::proSisPMJP, P::proSystemPro, P::proEReceita, P::proNEAInformatica,
            P::proNotaInteligente, P::proPronimv2, P::proABase, P::proBethav2, P::proSigep, P::proSIAPNet,
            P::proTiplanv2, P::proDesenvolve, P::proCenti, P::proElotech, P::proMegaSoft, P::proSiapSistemas,
            P::proAbacov2}))
        return rps;
    if (eh({P::proSaatri, P::proSiam}))
        return rps + ComId(NFSe->InfID.ID);
    // Batch and number run together, "7" and "45" giving "745", which is shorter than the Id on
    // this provider's declaration.
    if (Provedor == P::proISSDigital)
        return rps + ComId(Digitos(NFSe->NumeroLote) + Digitos(NFSe->IdentificacaoRps.Numero));
    if (Provedor == P::proVirtual)
        return rps + ComId(QString());
    // Providers whose Id already begins with "rps" have returned above, so the prefix is not
    // doubled here.
    return rps + ComId(QStringLiteral("rps") + NFSe->InfID.ID);
}

// Writes the declaration from its opening tag to its closing one. The calls follow the order of
// the elements in the layout, which is why indicators of the same meaning are written at different
// points for different providers.
void TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico()
{
    const TNFSe& n = *NFSe;
    const bool tecnos = Provedor == P::ProTecnos;
    // proTecnos has one more group around the declaration; it is closed last, after the
    // declaration itself.
    if (tecnos)
        Gerador.wGrupo(QStringLiteral("tcDeclaracaoPrestacaoServico"));
    Gerador.wGrupo(AberturaDeclaracao());
    // proSiapSistemas receives the identifier twice: as an attribute of the opening tag and as
    // this element, limited to 15 characters.
    if (Provedor == P::proSiapSistemas)
        Gerador.wCampo(T::tcStr, "#1", "Id", 1, 15, 1, n.InfID.ID, "Identificador");

    // A record with no RPS type leaves out the whole inner group: number, issue date, status and
    // the replaced RPS.
    if (n.IdentificacaoRps.Tipo != TnfseTipoRPS::trNone) {
        Gerador.wGrupo(AberturaRps());
        GerarIdentificacaoRps();
        // The branches are tried in order. The long list wants a date alone, ten characters; a
        // provider in no branch, such as proDigifred, gets date and time, nineteen. proActconv202
        // changes with the town of the service: with the time for 3101508, without it elsewhere,
        // and optional in both cases.
        if (eh({P::proWebISSv2, P::proSaatri, P::proISSDigital, P::proISSe, P::proGovDigital, P::proFiorilli,
                P::proCoplan, P::proProdata, P::proVirtual, P::proPVH, P::proVitoria, P::proMitra, P::proSisPMJP,
                P::proSystemPro, P::proEReceita, P::proNEAInformatica, P::proNotaInteligente, P::proPronimv2,
                P::proABase, P::proVersaTecnologia, P::proSiam, P::proBethav2, P::proActconv2, P::proFriburgo,
                P::proSmarAPDABRASF, P::proActconv201, P::proActconv204, P::proSH3, P::proSIAPNet, P::proBelford,
                P::proISSJoinville, P::proAsten, P::proELv2, P::proTiplanv2, P::proGiss, P::proDeISS,
                P::proTcheInfov2, P::proDataSmart, P::proDesenvolve, P::proRLZ, P::proSigCorp, P::proElotech,
                P::proiiBrasilv2, P::proSimplISSv2, P::proModernizacaoPublica, P::proFuturize, P::proAEG,
                P::proSiapSistemas, P::proAdm, P::proSmarAPDv23, P::proAbacov2}))
            Gerador.wCampo(T::tcDat, "#4", "DataEmissao", 10, 10, 1, data(n.DataEmissao), "Data de Emissão");
        else if (Provedor == P::proActconv202 && MunicipioServico("3101508"))
            Gerador.wCampo(T::tcDatHor, "#4", "DataEmissao", 19, 19, 0, data(n.DataEmissao), "Data de Emissão");
        // A date alone is ten characters: sized so, or every such document would fail on it.
        else if ((Provedor == P::proActconv202) || (Provedor == P::profintelISS && MunicipioServico("3136702")))
            Gerador.wCampo(T::tcDat, "#4", "DataEmissao", 10, 10, 0, data(n.DataEmissao), "Data de Emissão");
        else
            Gerador.wCampo(T::tcDatHor, "#4", "DataEmissao", 19, 19, Provedor == P::profintelISS ? 0 : 1,
                           data(n.DataEmissao), "Data de Emissão");
        // proSigep takes a fixed code whatever the record's status is, and proMegaSoft has no
        // status element.
        if (Provedor == P::proSigep)
            Gerador.wCampo(T::tcStr, "#5", "Status", 1, 2, 1, QStringLiteral("CO"), "Status");
        else if (Provedor != P::proMegaSoft)
            Gerador.wCampo(T::tcStr, "#5", "Status", 1, 1, 1, pnfsConversao::StatusRPSToStr(n.Status), "Status");
        GerarRpsSubstituido();
        Gerador.wGrupo(QStringLiteral("/Rps"));
    }

    // proFintelISS has two layouts. Outside town 3136702 the services come first as a list, the
    // competence follows them and the totals go out near the end of the declaration; inside it the
    // common order below applies. The same test guards the totals further down and the customer's
    // group name in GerarTomador, so the three must change together.
    if (Provedor == P::profintelISS && !MunicipioServico("3136702")) {
        GerarListaServicos();
        // On this path a typed competence is written as it stands, between 10 and 19 characters,
        // without being read as a date; when there is none, the issue date with its time stands
        // in.
        if (!n.Competencia.isEmpty())
            Gerador.wCampo(T::tcStr, "#4", "Competencia", 10, 19, 1, n.Competencia, "Competência");
        else
            Gerador.wCampo(T::tcDatHor, "#4", "Competencia", 19, 19, 1, data(n.DataEmissao), "Competência");
    } else {
        GerarCompetencia();
        // proSystemPro writes one Servico group per item where the others write a single one.
        if (Provedor == P::proSystemPro)
            GerarListaServicos();
        else
            GerarServico();
    }
    GerarPrestador();
    GerarTomador();
    GerarIntermediario();
    GerarConstrucaoCivil();

    // proAdm wants the operation's nature before the special regime; proTecnos gets the same
    // element after it, in its own block.
    if (Provedor == P::proAdm)
        Gerador.wCampo(T::tcStr, "#6", "NaturezaOperacao", 1, 1, 1, pnfsConversao::NaturezaOperacaoToStr(n.NaturezaOperacao),
                       "Natureza da Operação");
    // The regime is left out when there is none and for these four providers. proiiBrasilv2 can
    // still get the element further down, with a fixed value.
    if (n.RegimeEspecialTributacao != TnfseRegimeEspecialTributacao::retNenhum &&
        !eh({P::proSigep, P::proiiBrasilv2, P::proMegaSoft, P::proSiapSistemas}))
        Gerador.wCampo(T::tcStr, "#6", "RegimeEspecialTributacao", 1, 1, 0,
                       pnfsConversao::RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao),
                       "Regime Especial de Tributação do ISSQN");
    // proTecnos states its indicators here, ahead of the tax burden figures, and is therefore
    // excluded from the common indicators below, which would write them twice.
    if (tecnos) {
        Gerador.wCampo(T::tcStr, "#6", "NaturezaOperacao", 1, 1, 1,
                       pnfsConversao::NaturezaOperacaoToStr(n.NaturezaOperacao), "Natureza da Operação");
        Gerador.wCampo(T::tcStr, "#7", "OptanteSimplesNacional", 1, 1, 1,
                       pnfsConversao::SimNaoToStr(n.OptanteSimplesNacional), "Optante pelo Simples Nacional");
        Gerador.wCampo(T::tcStr, "#8", "IncentivoFiscal", 1, 1, 1, pnfsConversao::SimNaoToStr(n.IncentivadorCultural),
                       "Incentivo Fiscal");
        // The order of this table is the order of the elements.
        const std::pair<const char*, double> cargas[] = {
            {"PercentualCargaTributaria", n.PercentualCargaTributaria},
            {"ValorCargaTributaria", n.ValorCargaTributaria},
            {"PercentualCargaTributariaMunicipal", n.PercentualCargaTributariaMunicipal},
            {"ValorCargaTributariaMunicipal", n.ValorCargaTributariaMunicipal},
            {"PercentualCargaTributariaEstadual", n.PercentualCargaTributariaEstadual},
            {"ValorCargaTributariaEstadual", n.ValorCargaTributariaEstadual}};
        // The size follows from the tag: a name starting with "Percentual" is limited to 5
        // characters, the amounts to 15. A new row with a percentage has to keep that beginning to
        // be sized rightly. The six are required.
        for (const auto& [tag, valor] : cargas)
            Gerador.wCampo(T::tcDe2, "#9", tag, 1, QLatin1String(tag).startsWith(QLatin1String("Percentual")) ? 5 : 15,
                           1, valor, "Carga Tributária");
    }
    // For this town both values are fixed and the record is not consulted. The provider is in the
    // exclusion list of the regime above, so the element is not repeated.
    if (Provedor == P::proiiBrasilv2 && MunicipioServico("3550704")) {
        Gerador.wCampo(T::tcStr, "#6", "RegimeEspecialTributacao", 1, 1, 0, QStringLiteral("1"),
                       "Regime Especial de Tributação do ISSQN");
        Gerador.wCampo(T::tcStr, "#7", "OptanteSimplesNacional", 1, 1, 1, QStringLiteral("1"),
                       "Optante pelo Simples Nacional");
    }
    // proAdm codes yes and no its own way: snSim goes out as "0" and anything else as "1". The
    // shared conversion is not used for that reason.
    if (Provedor == P::proAdm) {
        const auto zeroSeSim = [](TnfseSimNao v) {
            return v == TnfseSimNao::snSim ? QStringLiteral("0") : QStringLiteral("1");
        };
        Gerador.wCampo(T::tcStr, "#7", "OptanteSimplesNacional", 1, 1, 1, zeroSeSim(n.OptanteSimplesNacional),
                       "Optante pelo Simples Nacional");
        Gerador.wCampo(T::tcStr, "#8", "IncentivadorCultural", 1, 1, 1, zeroSeSim(n.IncentivadorCultural),
                       "Incentivador Cultural");
    }
    // Providers that skip the common pair of indicators. proTecnos and proAdm have written theirs
    // above, and proiiBrasilv2 has done so for one town; proGoiania, proSigep and proMegaSoft have
    // none.
    const bool semIndicadores =
        eh({P::proGoiania, P::ProTecnos, P::proSigep, P::proiiBrasilv2, P::proMegaSoft, P::proAdm});
    // proElotech skips this indicator alone and still writes the next one.
    if (!semIndicadores && Provedor != P::proElotech)
        Gerador.wCampo(T::tcStr, "#7", "OptanteSimplesNacional", 1, 1, 1,
                       pnfsConversao::SimNaoToStr(n.OptanteSimplesNacional), "Optante pelo Simples Nacional");
    // The tag speaks of a fiscal incentive, but the value is the record's IncentivadorCultural.
    if (!semIndicadores)
        Gerador.wCampo(T::tcStr, "#8", "IncentivoFiscal", 1, 1, 1, pnfsConversao::SimNaoToStr(n.IncentivadorCultural),
                       "Incentivo Fiscal");
    if (tecnos)
        Gerador.wCampo(T::tcStr, "#9", "OutrasInformacoes", 0, 255, 0, n.OutrasInformacoes, "Outras Informações");
    if (eh({P::proSmarAPDABRASF, P::proActconv204, P::proISSJoinville, P::proELv2, P::proSmarAPDv23}))
        Gerador.wCampo(T::tcStr, "#9", "InformacoesComplementares", 0, 2000, 0, n.InformacoesComplementares,
                       "Informações Complementares");
    // Closes the list layout of proFintelISS with the totals, under the same test that chose the
    // list.
    if (Provedor == P::profintelISS && !MunicipioServico("3136702"))
        GerarValoresServico();
    if (Provedor == P::proISSDigital)
        Gerador.wCampo(T::tcStr, "#10", "Producao", 1, 1, 1, pnfsConversao::SimNaoToStr(n.Producao), "Produção");
    // Apart from the issuer's state and town, these elements are constants and do not depend on
    // the record.
    if (tecnos) {
        Gerador.wCampo(T::tcStr, "#11", "TipoNota", 1, 1, 1, QStringLiteral("1"), "Tipo da Nota");
        Gerador.wCampo(T::tcStr, "#12", "SiglaUF", 2, 2, 0, n.PrestadorServico.Endereco.UF, "Sigla da UF");
        Gerador.wCampo(T::tcStr, "#13", "IdCidade", 7, 7, 1, n.PrestadorServico.Endereco.CodigoMunicipio, "Cidade");
        for (const char* tag : {"EspecieDocumento", "SerieTalonario", "FormaPagamento", "NumeroParcelas"})
            Gerador.wCampo(T::tcStr, "#14", tag, 1, 1, 1, QStringLiteral("0"));
    }
    // Hotel rooms, for this one provider and only when the record has some, so an empty Quartos
    // group is not written. The fields of a room are required, and the check-in is written as a
    // date without its time.
    if (Provedor == P::proiiBrasilv2 && n.Quartos.Count() > 0) {
        Gerador.wGrupo(QStringLiteral("Quartos"));
        for (int i = 0; i < n.Quartos.Count(); ++i) {
            const TQuartoCollectionItem& q = n.Quartos.Items(i);
            Gerador.wGrupo(QStringLiteral("Quarto"));
            Gerador.wCampo(T::tcInt, "#15", "CodigoInternoQuarto", 1, 9, 1, q.CodigoInternoQuarto, "Código do quarto");
            Gerador.wCampo(T::tcInt, "#16", "QtdHospedes", 1, 9, 1, q.QtdHospedes, "Hóspedes");
            Gerador.wCampo(T::tcDat, "#17", "CheckIn", 10, 10, 1, data(q.CheckIn), "Entrada");
            Gerador.wCampo(T::tcInt, "#18", "QtdDiaria", 1, 9, 1, q.QtdDiarias, "Diárias");
            Gerador.wCampo(T::tcDe2, "#19", "ValorDiaria", 1, 15, 1, moeda(q.ValorDiaria), "Valor da diária");
            Gerador.wGrupo(QStringLiteral("/Quarto"));
        }
        Gerador.wGrupo(QStringLiteral("/Quartos"));
    }
    // Closed without the attributes of the opening tag, the inner group before the outer one of
    // proTecnos.
    Gerador.wGrupo(QStringLiteral("/InfDeclaracaoPrestacaoServico"));
    if (tecnos)
        Gerador.wGrupo(QStringLiteral("/tcDeclaracaoPrestacaoServico"));
}

// Number, series and type for most providers. proSigep has no series and a fixed type, and
// proMegaSoft is left with the number alone.
void TNFSeW_ABRASFv2::GerarIdentificacaoRps()
{
    const TIdentificacaoRps& r = NFSe->IdentificacaoRps;
    const bool semSerie = eh({P::proSigep, P::proMegaSoft});
    Gerador.wGrupo(QStringLiteral("IdentificacaoRps"));
    Gerador.wCampo(T::tcStr, "#1", "Numero", 1, 15, 1, Digitos(r.Numero), "Numero do RPS");
    if (!semSerie)
        Gerador.wCampo(T::tcStr, "#2", "Serie", 1, 5, 1, r.Serie, "Serie do RPS");
    if (Provedor == P::proSigep)
        Gerador.wCampo(T::tcStr, "#3", "Tipo", 1, 2, 1, QStringLiteral("R1"), "Tipo do RPS");
    else if (!semSerie)
        Gerador.wCampo(T::tcStr, "#3", "Tipo", 1, 1, 1, pnfsConversao::TipoRPSToStr(r.Tipo), "Tipo do RPS");
    Gerador.wGrupo(QStringLiteral("/IdentificacaoRps"));
}

// Writes the month of reference from the text typed in the record or, when that is empty, from the
// issue date. Providers differ in whether the text is read as a date or passed on as typed, in the
// length it must have and in whether the element is required.
void TNFSeW_ABRASFv2::GerarCompetencia()
{
    const TNFSe& n = *NFSe;
    const QString& texto = n.Competencia;
    const bool informada = !texto.isEmpty();
    const char* tag = "Competencia";
    const QString descricao = QStringLiteral("Competência");
    // The typed competence read as a date in fixed forms; one it cannot read fails the document, named.
    const auto comoData = [&](T tipo, int tamanho, int ocorrencia) {
        // A date alone is read through the fixed date forms and set at midnight; a date with time
        // goes through competenciaComHora, which also accepts a plain date. Both are built in UTC,
        // so no zone can shift the day.
        const QDateTime d = tipo == T::tcDat ? QDateTime(pnfsNFSeW::Competencia(texto), QTime(0, 0), QTimeZone::utc())
                                             : competenciaComHora(texto);
        if (d.isValid()) {
            Gerador.wCampo(tipo, "#4", tag, tamanho, tamanho, ocorrencia, d, descricao);
            return;
        }
        // The alert is what makes the document fail. The text is then still written, with a
        // minimum length of 0, so the kept document shows the content that was refused.
        Gerador.wAlerta("#4", QLatin1String(tag), descricao, QStringLiteral("Conteúdo inválido [%1]").arg(texto));
        Gerador.wCampo(T::tcStr, "#4", tag, 0, tamanho, ocorrencia, texto, descricao);
    };
    // Fallback when nothing was typed: the issue date, in the form the branch asks for.
    const auto doDia = [&](T tipo, int tamanho, int ocorrencia) {
        Gerador.wCampo(tipo, "#4", tag, tamanho, tamanho, ocorrencia, data(n.DataEmissao), descricao);
    };

    // These three have no such element.
    if (eh({P::proGoiania, P::proSigep, P::proMegaSoft}))
        return;
    if (eh({P::proISSDigital, P::proVirtual, P::proPVH, P::proMitra, P::proSisPMJP, P::proSystemPro, P::proEReceita,
            P::proNEAInformatica})) {
        // The typed text goes out as it stands and must have ten characters, so it has to be in
        // the town's own form already: "MM/yyyy", with seven, does not fit.
        informada ? Gerador.wCampo(T::tcStr, "#4", tag, 10, 10, 1, texto, descricao) : doDia(T::tcDat, 10, 1);
    } else if (eh({P::proWebISSv2, P::proGovDigital, P::proNotaInteligente, P::proPronimv2, P::proABase,
                   P::proVersaTecnologia, P::proBethav2, P::proFriburgo, P::proSmarAPDABRASF, P::proActconv202,
                   P::proActconv204, P::proSH3, P::proSIAPNet, P::proBelford, P::proISSJoinville, P::proAsten,
                   P::proELv2, P::proTiplanv2, P::proGiss, P::proDeISS, P::proTcheInfov2, P::proDataSmart,
                   P::proDesenvolve, P::proRLZ, P::proSigCorp, P::proElotech, P::proiiBrasilv2, P::proSimplISSv2,
                   P::proModernizacaoPublica, P::proFuturize, P::proSiapSistemas, P::proAdm, P::proSmarAPDv23,
                   P::proAbacov2})) {
        // Here the text is read first, so one typed as "dd/MM/yyyy" is accepted and handed to the
        // generator as a date, which writes it in its own form.
        informada ? comoData(T::tcDat, 10, 1) : doDia(T::tcDat, 10, 1);
    } else if (eh({P::proDigifred, P::ProTecnos, P::proCenti})) {
        // Date and time, optional. A plain date typed here goes out at midnight.
        informada ? comoData(T::tcDatHor, 19, 0) : doDia(T::tcDatHor, 19, 0);
    } else if (eh({P::pro4R, P::proActconv2, P::proSafeWeb})) {
        // A typed text must already have its nineteen characters and is required; the issue date
        // that replaces it is optional.
        informada ? Gerador.wCampo(T::tcStr, "#4", tag, 19, 19, 1, texto, descricao) : doDia(T::tcDatHor, 19, 0);
    } else if (Provedor == P::profintelISS) {
        // A date alone is ten characters long.
        informada ? comoData(T::tcDat, 10, 0) : doDia(T::tcDat, 10, 0);
    } else {
        // Providers in no list, such as proSaatri. The two cases have different lengths: nineteen
        // characters as typed, or the ten of the issue date.
        informada ? Gerador.wCampo(T::tcStr, "#4", tag, 19, 19, 1, texto, descricao) : doDia(T::tcDat, 10, 1);
    }
}

// Writes the Servico group for providers with a single service: amounts, rate, discounts,
// withholding, codes and place. The local functions exist because the same element changes place
// or becomes required from one provider to another.
void TNFSeW_ABRASFv2::GerarServico()
{
    const TDadosServico& s = NFSe->Servico;
    const TValores& v = s.Valores;
    const bool tecnos = Provedor == P::ProTecnos;
    // Writes one amount, using its tag as the description as well. The amounts share the code #13,
    // so the tag is what tells them apart.
    const auto valor = [&](const char* tag, const Moeda& m, int ocorrencia) {
        Gerador.wCampo(T::tcDe2, "#13", tag, 1, 15, ocorrencia, moeda(m), QLatin1String(tag));
    };
    // Points into the record rather than copying the amounts; the order is that of the elements,
    // and both branches below go through it.
    const std::pair<const char*, const Moeda*> retencoes[] = {
        {"ValorPis", &v.ValorPis}, {"ValorCofins", &v.ValorCofins}, {"ValorInss", &v.ValorInss},
        {"ValorIr", &v.ValorIr},   {"ValorCsll", &v.ValorCsll}};

    Gerador.wGrupo(QStringLiteral("Servico"));
    if (tecnos)
        Gerador.wGrupo(QStringLiteral("tcDadosServico"));
    Gerador.wGrupo(QStringLiteral("Valores"));
    // Two required elements filled with a default amount, since the record is not consulted for
    // them.
    if (tecnos) {
        valor("BaseCalculoCRS", Moeda(), 1);
        valor("IrrfIndenizacao", Moeda(), 1);
    }
    valor("ValorServicos", v.ValorServicos, 1);
    // For these providers the deductions, the five taxes and the other withholdings are required.
    // proTecnos alone gets ValorIss at this point; where others of this group have it, it waits
    // until after the blocks below.
    if (tecnos || eh({P::proCoplan, P::proVirtual, P::proPronimv2, P::proABase, P::proVersaTecnologia, P::proDeISS,
                      P::proSigCorp, P::proAdm})) {
        valor("ValorDeducoes", v.ValorDeducoes, 1);
        for (const auto& [tag, m] : retencoes)
            valor(tag, *m, 1);
        valor("OutrasRetencoes", v.OutrasRetencoes, 1);
        if (tecnos)
            valor("ValorIss", v.ValorIss, 1);
    } else {
        const bool simpl = Provedor == P::proSimplISSv2;
        valor("ValorDeducoes", v.ValorDeducoes, simpl ? 1 : 0);
        // Here the five taxes become required for the listed providers and stay optional for the
        // rest. The other withholdings are held back for proSimplISSv2, which has them below, and
        // are not written for proMegaSoft.
        const int ocorrencia = eh({P::proISSe, P::proProdata, P::proVitoria, P::proNEAInformatica, P::proSimplISSv2,
                                   P::proMegaSoft}) ? 1 : 0;
        for (const auto& [tag, m] : retencoes)
            valor(tag, *m, ocorrencia);
        if (!eh({P::proSimplISSv2, P::proMegaSoft}))
            valor("OutrasRetencoes", v.OutrasRetencoes, 0);
        // Providers excluded here either have no ValorIss or, like proSimplISSv2, get it further
        // down.
        if (!eh({P::proGoiania, P::proProdata, P::proSigep, P::proCenti, P::proiiBrasilv2, P::proSimplISSv2,
                 P::proMegaSoft}))
            valor("ValorIss", v.ValorIss,
                  eh({P::proSaatri, P::proISSDigital, P::proISSe, P::pro4R, P::proFiorilli, P::proLink3,
                      P::proNEAInformatica, P::proSH3}) ? 1 : 0);
    }
    // From here to the rate the order matters: other withholdings, total of taxes, then ISS. The
    // total stands between the other two, which is why ValorIss was not written earlier for
    // proSimplISSv2 and proDeISS.
    if (Provedor == P::proSimplISSv2)
        valor("OutrasRetencoes", v.OutrasRetencoes, 1);
    if (eh({P::proSimplISSv2, P::proDeISS}))
        valor("ValTotTributos", v.ValorTotalTributos, 1);
    if (eh({P::proVirtual, P::proPronimv2, P::proABase, P::proVersaTecnologia, P::proSimplISSv2, P::proAdm}))
        valor("ValorIss", v.ValorIss, 1);
    // Optional for these two. The lists that write ValorIss do not overlap, so no provider gets it
    // twice.
    if (eh({P::proCoplan, P::proDeISS}))
        valor("ValorIss", v.ValorIss, 0);

    // The rate: its decimals and whether it is required, by provider.
    const bool simples = NFSe->OptanteSimplesNacional == TnfseSimNao::snSim;
    // Unlike version 1 the rate is written as stated for every provider, without a division by
    // 100. What varies is the decimals and whether it is required; four decimals and optional hold
    // for a provider no branch names, such as proFiorilli.
    T tipoAliquota = T::tcDe4;
    int ocorrenciaAliquota = 0;
    if (eh({P::proDigifred, P::proCoplan, P::proVitoria, P::ProTecnos, P::proSisPMJP, P::proNEAInformatica,
            P::proNotaInteligente, P::proFriburgo, P::proSmarAPDABRASF, P::proISSJoinville, P::proELv2, P::proGiss,
            P::proDeISS, P::proTcheInfov2, P::proCenti, P::proRLZ, P::proSigCorp, P::proiiBrasilv2, P::proSiapSistemas,
            P::proSmarAPDv23, P::proAbacov2})) {
        tipoAliquota = T::tcDe2;
    } else if (eh({P::proProdata, P::proEReceita, P::proABase, P::proSafeWeb, P::proDesenvolve, P::proSimplISSv2})) {
        tipoAliquota = T::tcDe2;
        ocorrenciaAliquota = 1;
    } else if (eh({P::proSaatri, P::proISSDigital, P::proISSe, P::pro4R, P::proVirtual, P::proLink3,
                   P::proVersaTecnologia, P::proSH3, P::proAdm})) {
        ocorrenciaAliquota = 1;
    } else if (Provedor == P::proGoiania) {
        // Required unless the issuer is under Simples Nacional; four decimals are kept.
        ocorrenciaAliquota = simples ? 0 : 1;
    } else if (Provedor == P::proModernizacaoPublica) {
        tipoAliquota = T::tcDe2;
        ocorrenciaAliquota = simples ? 0 : 1;
    } else if (Provedor == P::proPronimv2) {
        // The opposite of proGoiania: required of those under Simples Nacional.
        ocorrenciaAliquota = simples ? 1 : 0;
    }
    Gerador.wCampo(tipoAliquota, "#25", "Aliquota", 1, 5, ocorrenciaAliquota, v.Aliquota, "Alíquota");

    const auto incondicionado = [&](int o) { valor("DescontoIncondicionado", v.DescontoIncondicionado, o); };
    const auto condicionado = [&](int o) { valor("DescontoCondicionado", v.DescontoCondicionado, o); };
    // The branches settle three things: which of the two discounts appear, whether they are
    // required, and their order. proCenti, proProdata and proMegaSoft have the unconditional one
    // alone.
    if (eh({P::proSaatri, P::proGoiania, P::proISSDigital, P::proISSe, P::pro4R, P::proFiorilli, P::proPVH,
            P::proLink3, P::proVitoria, P::proNEAInformatica, P::proNotaInteligente, P::proSH3, P::proSIAPNet})) {
        incondicionado(0);
        condicionado(0);
    } else if (Provedor == P::proCenti) {
        incondicionado(0);
    } else if (eh({P::proCoplan, P::proVirtual, P::ProTecnos, P::proPronimv2, P::proABase, P::proVersaTecnologia,
                   P::proDeISS, P::proSigCorp, P::proSimplISSv2, P::proAdm})) {
        incondicionado(1);
        condicionado(1);
    } else if (eh({P::proProdata, P::proMegaSoft})) {
        incondicionado(1);
    } else {
        // Here the conditional discount goes first, the reverse of the branches above.
        condicionado(0);
        incondicionado(0);
    }
    Gerador.wGrupo(QStringLiteral("/Valores"));

    // Converted with the current provider, so the code can vary with it, unlike in the service
    // list, which passes proNenhum.
    if (!eh({P::proGoiania, P::proSigep}))
        Gerador.wCampo(T::tcStr, "#20", "IssRetido", 1, 1, 1, pnfsConversao::SituacaoTributariaToStr(v.IssRetido, Provedor),
                       "Indicador de ISS Retido");
    // Written when the tax is withheld, except for four providers, and regardless of withholding
    // for the five in the last list. With stNormal proVirtual still gets it, while proElotech gets
    // it in no case.
    if ((v.IssRetido != TnfseSituacaoTributaria::stNormal &&
         !eh({P::proGoiania, P::proSigep, P::proElotech, P::proMegaSoft})) ||
        eh({P::proProdata, P::proVirtual, P::ProTecnos, P::proVersaTecnologia, P::proAdm}))
        Gerador.wCampo(T::tcStr, "#21", "ResponsavelRetencao", 1, 1, 1,
                       pnfsConversao::ResponsavelRetencaoToStr(s.ResponsavelRetencao), "Responsável pela Retenção");

    // Shared because the description moves: before the town for most, ahead of the municipal code
    // for proElotech, and after both for proMegaSoft.
    const auto discriminacao = [&] {
        Gerador.wCampo(T::tcStr, "#32", "Discriminacao", 1, 2000, 1, Discriminacao(s.Discriminacao),
                       "Discriminação do Serviço");
    };
    const auto codigoMunicipalComoEsta = [&] {
        Gerador.wCampo(T::tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0, s.CodigoTributacaoMunicipio,
                       "Código de Tributação do Município");
    };
    // proElotech gets the service item and the CNAE inside its item list instead, written at the
    // end of the group.
    if (!eh({P::proGoiania, P::proElotech, P::proMegaSoft})) {
        // With "01.05" in the record, proVirtual, proSisPMJP and proBethav2 get "0105", and
        // proVitoria and proISSJoinville get "1.05"; the rest receive it as typed. An item such as
        // "14.01" has no leading zero, so those last two leave it alone.
        QString item = s.ItemListaServico;
        int ocorrencia = 0;
        if (Provedor == P::proNotaInteligente)
            ocorrencia = 1;
        else if (eh({P::proVirtual, P::proSisPMJP, P::proBethav2}))
            item = Digitos(item);
        else if (eh({P::proVitoria, P::proISSJoinville}) && item.startsWith(QLatin1Char('0')))
            item = item.mid(1, 4);
        Gerador.wCampo(T::tcStr, "#29", "ItemListaServico", 1, 5, ocorrencia, item, "Item da Lista de Serviços");
        Gerador.wCampo(T::tcStr, "#30", "CodigoCnae", 1, 7,
                       eh({P::proVersaTecnologia, P::proDesenvolve, P::proAdm}) ? 1 : 0, Digitos(s.CodigoCnae),
                       "Código CNAE");
    }
    if (!eh({P::proElotech, P::proMegaSoft})) {
        // These two take the municipal code as typed; the others take its digits, and for four of
        // them it is required.
        if (eh({P::proSIAPNet, P::proSimplISSv2}))
            codigoMunicipalComoEsta();
        else
            Gerador.wCampo(T::tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20,
                           eh({P::proGoiania, P::proVirtual, P::proVersaTecnologia, P::proAdm}) ? 1 : 0,
                           Digitos(s.CodigoTributacaoMunicipio), "Código de Tributação do Município");
        discriminacao();
    }
    // Same two elements in the opposite order, the description first.
    if (Provedor == P::proElotech) {
        discriminacao();
        codigoMunicipalComoEsta();
    }
    Gerador.wCampo(T::tcStr, "#33", "CodigoMunicipio", 1, 7, 1, Digitos(s.CodigoMunicipio), "Código do Município");
    // proMegaSoft was skipped above because it wants both elements after the town.
    if (Provedor == P::proMegaSoft) {
        codigoMunicipalComoEsta();
        discriminacao();
    }
    // proAbacov2 states the country just for exported services; four providers do not state it at
    // all.
    const bool exportacao = s.ExigibilidadeISS == TnfseExigibilidadeISS::exiExportacao;
    if (!eh({P::proDigifred, P::proSigep, P::proMegaSoft, P::proSiapSistemas}) &&
        (Provedor != P::proAbacov2 || exportacao))
        Gerador.wCampo(T::tcInt, "#34", "CodigoPais", 4, 4,
                       eh({P::proVirtual, P::proVersaTecnologia, P::proSimplISSv2, P::proAdm}) ? 1 : 0, s.CodigoPais,
                       "Código do País");
    const bool semExigibilidade = eh({P::proGoiania, P::proMegaSoft, P::proSigep, P::proiiBrasilv2});
    // proSigep wants two characters, so a zero is put in front: "1" becomes "01". It is also in
    // the list above, which keeps the common element from following.
    if (Provedor == P::proSigep)
        Gerador.wCampo(T::tcStr, "#35", "ExigibilidadeISS", 1, 2, 1,
                       QString(QStringLiteral("0") + pnfsConversao::ExigibilidadeISSToStr(s.ExigibilidadeISS)),
                       "Exigibilidade do ISS");
    // The town of incidence goes with this element: the four providers excluded from one do not
    // get the other.
    if (!semExigibilidade) {
        Gerador.wCampo(T::tcStr, "#35", "ExigibilidadeISS", 1, 1, 1, pnfsConversao::ExigibilidadeISSToStr(s.ExigibilidadeISS),
                       "Exigibilidade do ISS");
        Gerador.wCampo(T::tcInt, "#36", "MunicipioIncidencia", 7, 7, eh({P::proProdata, P::proVirtual}) ? 1 : 0,
                       s.MunicipioIncidencia, "Município de Incidência");
    }
    // Required of this town but empty for most services: written empty rather than failing every document.
    Gerador.wCampo(T::tcStr, "#37", "NumeroProcesso", tecnos ? 0 : 1, 30, tecnos ? 1 : 0, s.NumeroProcesso,
                   "Número do Processo");
    if (tecnos)
        Gerador.wGrupo(QStringLiteral("/tcDadosServico"));
    // The item list belongs inside Servico, after every other element, so it has to be written
    // before the group closes.
    if (Provedor == P::proElotech)
        GerarListaItensServico();
    Gerador.wGrupo(QStringLiteral("/Servico"));
}

// Writes one Servico group per item, for the two providers that state services as a list.
// proFintelISS has them inside ListaServicos; proSystemPro has them directly in the declaration.
// With no items the first gets an empty ListaServicos and the second no service at all.
void TNFSeW_ABRASFv2::GerarListaServicos()
{
    const TDadosServico& s = NFSe->Servico;
    const bool systemPro = Provedor == P::proSystemPro;
    if (!systemPro)
        Gerador.wGrupo(QStringLiteral("ListaServicos"));
    for (int i = 0; i < s.ItemServico.Count(); ++i) {
        const TItemServicoCollectionItem& it = s.ItemServico.Items(i);
        const auto valor = [&](const char* tag, const Moeda& m, int ocorrencia) {
            Gerador.wCampo(T::tcDe2, "#13", tag, 1, 15, ocorrencia, moeda(m), QLatin1String(tag));
        };
        Gerador.wGrupo(QStringLiteral("Servico"));
        Gerador.wGrupo(QStringLiteral("Valores"));
        // Amounts, rate and description come from the item. The withholding, codes, town, country
        // and process number further down come from the service record, so the items of one
        // document share them.
        valor("ValorServicos", it.ValorServicos, 1);
        valor("ValorDeducoes", it.ValorDeducoes, 1);
        valor("ValorIss", it.ValorIss, 1);
        // What differs for proSystemPro is split in two blocks because its extra elements stand on
        // both sides of the rate and the base.
        if (systemPro) {
            valor("ValorTTS", it.ValorTaxaTurismo, 0);
            valor("QuantDiarias", it.QuantidadeDiaria, 0);
        }
        Gerador.wCampo(T::tcDe2, "#25", "Aliquota", 1, 5, 1, it.Aliquota, "Alíquota");
        valor("BaseCalculo", it.BaseCalculo, 1);
        if (systemPro) {
            valor("DescontoIncondicionado", it.DescontoIncondicionado, 0);
            valor("DescontoCondicionado", it.DescontoCondicionado, 0);
            valor("ValorPis", it.ValorPis, 1);
            valor("ValorCofins", it.ValorCofins, 1);
            valor("ValorInss", it.ValorInss, 1);
            valor("ValorIr", it.ValorIr, 1);
            valor("ValorCsll", it.ValorCsll, 1);
        }
        Gerador.wGrupo(QStringLiteral("/Valores"));
        // The withholding is that of the whole service and is converted without regard to the
        // provider.
        Gerador.wCampo(T::tcStr, "#20", "IssRetido", 1, 1, 1,
                       pnfsConversao::SituacaoTributariaToStr(s.Valores.IssRetido, P::proNenhum), "Indicador de ISS Retido");
        Gerador.wCampo(T::tcStr, "#29", "ItemListaServico", 1, 5, 1, s.ItemListaServico, "Item da Lista de Serviços");
        Gerador.wCampo(T::tcStr, "#30", "CodigoCnae", 1, 7, 0, Digitos(s.CodigoCnae), "Código CNAE");
        Gerador.wCampo(T::tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0, Digitos(s.CodigoTributacaoMunicipio),
                       "Código de Tributação do Município");
        Gerador.wCampo(T::tcStr, "#32", "Discriminacao", 1, 2000, 1, Discriminacao(it.Discriminacao),
                       "Discriminação do Serviço");
        Gerador.wCampo(T::tcStr, "#33", "CodigoMunicipio", 1, 7, 1, Digitos(s.CodigoMunicipio), "Código do Município");
        Gerador.wCampo(T::tcInt, "#34", "CodigoPais", 4, 4, 0, s.CodigoPais, "Código do País");
        Gerador.wCampo(T::tcStr, "#35", "ExigibilidadeISS", 1, 1, 1, pnfsConversao::ExigibilidadeISSToStr(s.ExigibilidadeISS),
                       "Exigibilidade do ISS");
        Gerador.wCampo(T::tcInt, "#36", "MunicipioIncidencia", 7, 7, 0, s.MunicipioIncidencia, "Município de Incidência");
        Gerador.wCampo(T::tcStr, "#37", "NumeroProcesso", 1, 30, 0, s.NumeroProcesso, "Número do Processo");
        // proSystemPro names who withholds, and only when there is withholding; it is the last
        // element of the item.
        if (systemPro && s.Valores.IssRetido != TnfseSituacaoTributaria::stNormal)
            Gerador.wCampo(T::tcStr, "#21", "ResponsavelRetencao", 1, 1, 1,
                           pnfsConversao::ResponsavelRetencaoToStr(s.ResponsavelRetencao), "Responsável pela Retenção");
        Gerador.wGrupo(QStringLiteral("/Servico"));
    }
    if (!systemPro)
        Gerador.wGrupo(QStringLiteral("/ListaServicos"));
}

// The item list of proElotech, called by GerarServico while the Servico group is open. It repeats
// neither the description nor the town, which that method has already written once.
void TNFSeW_ABRASFv2::GerarListaItensServico()
{
    const TDadosServico& s = NFSe->Servico;
    Gerador.wGrupo(QStringLiteral("ListaItensServico"));
    for (int i = 0; i < s.ItemServico.Count(); ++i) {
        const TItemServicoCollectionItem& it = s.ItemServico.Items(i);
        Gerador.wGrupo(QStringLiteral("ItemServico"));
        // Six characters here, one more than the same element is allowed outside this list.
        Gerador.wCampo(T::tcStr, "#38", "ItemListaServico", 1, 6, 1, it.ItemListaServico, "Item da Lista de Serviços");
        // Taken from the service, so it is the same for each item, and written as typed instead of
        // digits alone.
        Gerador.wCampo(T::tcStr, "#39", "CodigoCnae", 1, 7, 0, s.CodigoCnae, "Código CNAE");
        Gerador.wCampo(T::tcStr, "#40", "Descricao", 1, 20, 0, it.Descricao, "Descrição");
        Gerador.wCampo(T::tcStr, "#41", "Tributavel", 1, 1, 0, pnfsConversao::SimNaoToStr(it.Tributavel), "Tributável");
        Gerador.wCampo(T::tcDe2, "#42", "Quantidade", 0, 17, 0, moeda(it.Quantidade), "Quantidade");
        Gerador.wCampo(T::tcDe2, "#43", "ValorUnitario", 0, 17, 0, moeda(it.ValorUnitario), "Valor Unitário");
        // The discount is the item's conditional one and the net value its ValorTotal. Both are
        // required, but with a minimum length of 0.
        Gerador.wCampo(T::tcDe2, "#44", "ValorDesconto", 0, 17, 1, moeda(it.DescontoCondicionado), "Valor do Desconto");
        Gerador.wCampo(T::tcDe2, "#45", "ValorLiquido", 0, 17, 1, moeda(it.ValorTotal), "Valor Líquido");
        Gerador.wGrupo(QStringLiteral("/ItemServico"));
    }
    Gerador.wGrupo(QStringLiteral("/ListaItensServico"));
}

// Totals of the document for the list layout of proFintelISS, whose items carry their own amounts.
// They are taken from the service record and not added up from the items, so the record must hold
// the sums already.
void TNFSeW_ABRASFv2::GerarValoresServico()
{
    const TValores& v = NFSe->Servico.Valores;
    // The table fixes the order of the elements: the taxes, the net value and, last, the value of
    // the services. The eight are required.
    const std::pair<const char*, const Moeda*> valores[] = {
        {"ValorPis", &v.ValorPis},         {"ValorCofins", &v.ValorCofins},           {"ValorInss", &v.ValorInss},
        {"ValorIr", &v.ValorIr},           {"ValorCsll", &v.ValorCsll},               {"ValorIss", &v.ValorIss},
        {"ValorLiquidoNfse", &v.ValorLiquidoNfse}, {"ValorServicos", &v.ValorServicos}};
    Gerador.wGrupo(QStringLiteral("ValoresServico"));
    for (const auto& [tag, m] : valores)
        Gerador.wCampo(T::tcDe2, "#46", tag, 1, 15, 1, moeda(*m), QLatin1String(tag));
    Gerador.wGrupo(QStringLiteral("/ValoresServico"));
}

// Writes the issuer. Its document and registration come from Prestador, while the name, asked for
// by proTecnos alone, comes from PrestadorServico.
void TNFSeW_ABRASFv2::GerarPrestador()
{
    const TNFSe& n = *NFSe;
    Gerador.wGrupo(QStringLiteral("Prestador"));
    Gerador.wGrupo(QStringLiteral("CpfCnpj"));
    // Goes through the shared CPF or CNPJ field, although the member is called Cnpj.
    CampoCpfCnpj("#47", n.Prestador.Cnpj);
    Gerador.wGrupo(QStringLiteral("/CpfCnpj"));
    if (Provedor == P::ProTecnos)
        Gerador.wCampo(T::tcStr, "#48", "RazaoSocial", 1, 115, 1, n.PrestadorServico.RazaoSocial, "Razão Social");
    Gerador.wCampo(T::tcStr, "#49", "InscricaoMunicipal", 1, 15, 0, n.Prestador.InscricaoMunicipal, "Inscrição Municipal");
    // Access data never enter a document: the element stays empty for the sending layer to fill at call time.
    const auto acesso = [&](const char* tag) { Gerador.wCampo(T::tcStr, "#50", tag, 0, 255, 1, QString()); };
    // The minimum length of 0 lets these required elements go out empty without an alert.
    if (Provedor == P::proAsten)
        acesso("Token");
    if (Provedor == P::proISSDigital) {
        acesso("Senha");
        acesso("FraseSecreta");
    }
    if (Provedor == P::proAdm) {
        acesso("Key");
        acesso("Auth");
        // Unlike the two elements before it, this one comes from the record and must be filled, or
        // the document fails.
        Gerador.wCampo(T::tcStr, "#51", "RequestId", 1, 255, 1, n.Prestador.RequestId, "Identificador da requisição");
    }
    Gerador.wGrupo(QStringLiteral("/Prestador"));
}

// Writes the customer. Three things are settled before the first tag: whether there is a customer
// at all, what the group is called for this provider, and whether the foreign form applies.
void TNFSeW_ABRASFv2::GerarTomador()
{
    const TNFSe& n = *NFSe;
    const TDadosTomador& t = n.Tomador;
    const TIdentificacaoTomador& id = t.IdentificacaoTomador;
    const TEndereco& e = t.Endereco;
    // A customer with these five fields blank counts as absent, even if a registration is filled.
    // proGiss then gets nothing and the others a required but empty element. The names for that
    // empty element follow a list of their own, separate from the one for the filled group.
    if (id.CpfCnpj.isEmpty() && t.RazaoSocial.isEmpty() && e.Endereco.isEmpty() && t.Contato.Telefone.isEmpty() &&
        t.Contato.Email.isEmpty()) {
        if (Provedor == P::proGiss)
            return;
        Gerador.wCampo(T::tcStr, "#52",
                       eh({P::proVersaTecnologia, P::proSmarAPDABRASF, P::proAdm, P::proSmarAPDv23})
                           ? QStringLiteral("TomadorServico")
                           : QStringLiteral("Tomador"),
                       0, 1, 1, QString());
        return;
    }
    // The group name depends on the provider and for some also on the data version, compared as
    // the exact text "2.01", or on the town of the service.
    const bool tomadorServico =
        eh({P::proNotaInteligente, P::proSmarAPDABRASF, P::proActconv204, P::proISSJoinville, P::proELv2, P::proGiss,
            P::proTcheInfov2, P::proiiBrasilv2, P::proSiapSistemas, P::proAdm, P::proAbacov2}) ||
        (eh({P::proActconv2, P::proActconv201}) && VersaoDados == QLatin1String("2.01")) ||
        (Provedor == P::profintelISS && !MunicipioServico("3136702")) ||
        (Provedor == P::proVersaTecnologia && !MunicipioServico("3115300"));
    const QString grupo = tomadorServico ? QStringLiteral("TomadorServico") : QStringLiteral("Tomador");
    // "EX" in the state marks a customer abroad. Only two providers have the foreign form; for the
    // others such a customer keeps the common address group.
    const bool estrangeiro = e.UF == QLatin1String("EX");
    const bool exterior = estrangeiro && eh({P::proSmarAPDABRASF, P::proISSJoinville});
    const bool tecnos = Provedor == P::ProTecnos;

    Gerador.wGrupo(grupo);
    const bool identificado = !id.CpfCnpj.isEmpty() || !id.InscricaoMunicipal.isEmpty() || !id.InscricaoEstadual.isEmpty();
    // A document or registration is not enough: the state must be filled and not be "EX". A blank
    // state is accepted for proGoiania and proMegaSoft alone, so for proGiss a CPF with no state
    // is left out along with the group.
    if (identificado &&
        ((!estrangeiro && !e.UF.isEmpty()) || (eh({P::proGoiania, P::proMegaSoft}) && e.UF.isEmpty()))) {
        Gerador.wGrupo(QStringLiteral("IdentificacaoTomador"));
        if (!id.CpfCnpj.isEmpty()) {
            Gerador.wGrupo(QStringLiteral("CpfCnpj"));
            CampoCpfCnpj("#53", id.CpfCnpj);
            Gerador.wGrupo(QStringLiteral("/CpfCnpj"));
        }
        Gerador.wCampo(T::tcStr, "#54", "InscricaoMunicipal", 1, 15, 0, id.InscricaoMunicipal, "Inscrição Municipal");
        if (Provedor == P::proCoplan)
            Gerador.wCampo(T::tcStr, "#55", "InscricaoEstadual", 1, 30, 0, id.InscricaoEstadual, "Inscrição Estadual");
        Gerador.wGrupo(QStringLiteral("/IdentificacaoTomador"));
    }
    // The foreign tax number is written where the identification group, left out for "EX", would
    // have been.
    if (exterior)
        Gerador.wCampo(T::tcStr, "#56", "NifTomador", 1, 40, 0, t.NifTomador, "NIF do Tomador");
    Gerador.wCampo(T::tcStr, "#57", "RazaoSocial", 1, 115, 0, t.RazaoSocial, "Razão Social ou Nome");
    // The street decides whether there is an address. Without it neither form is written, even if
    // the town or the postal code is known; version 1 accepts any of six fields.
    if (!e.Endereco.isEmpty() && exterior) {
        GerarEnderecoExterior();
    } else if (!e.Endereco.isEmpty()) {
        const bool megaSoft = Provedor == P::proMegaSoft;
        Gerador.wGrupo(QStringLiteral("Endereco"));
        // proSigep has the kind of street as a separate element and another tag for the street
        // itself.
        if (Provedor == P::proSigep) {
            Gerador.wCampo(T::tcStr, "#58", "TipoLogradouro", 1, 50, 0, e.TipoLogradouro, "Tipo de Logradouro");
            Gerador.wCampo(T::tcStr, "#59", "Logradouro", 1, 125, 0, e.Endereco, "Logradouro");
        } else {
            Gerador.wCampo(T::tcStr, "#59", "Endereco", 1, 125, 0, e.Endereco, "Logradouro");
        }
        Gerador.wCampo(T::tcStr, "#60", "Numero", 1, 10, 0, e.Numero, "Número");
        // Required of this town even when the customer has none: written empty rather than failing.
        Gerador.wCampo(T::tcStr, "#61", "Complemento", tecnos ? 0 : 1, 60, tecnos ? 1 : 0, e.Complemento, "Complemento");
        Gerador.wCampo(T::tcStr, "#62", "Bairro", 1, 60, 0, e.Bairro, "Bairro");
        // The postal code has two places. proMegaSoft has it before the town and no state; the
        // others have it last, after the country.
        if (megaSoft)
            Gerador.wCampo(T::tcStr, "#63", "Cep", 8, 8, 0, Digitos(e.CEP), "CEP");
        Gerador.wCampo(T::tcStr, "#64", "CodigoMunicipio", 7, 7, 0, Digitos(e.CodigoMunicipio), "Código do Município");
        if (!megaSoft)
            Gerador.wCampo(T::tcStr, "#65", "Uf", 2, 2, 0, e.UF, "Sigla da UF");
        // The listed providers state the country whenever the record has it. The other three do so
        // when the town's digits are 9999999, and the remaining providers not at all.
        if (eh({P::proDigifred, P::proSmarAPDABRASF, P::proActconv204, P::proSigep, P::proISSJoinville, P::proELv2,
                P::proGiss, P::proTcheInfov2, P::proiiBrasilv2, P::proMegaSoft, P::proSiapSistemas, P::proSmarAPDv23,
                P::proAbacov2}) ||
            (eh({P::proPronimv2, P::proElotech, P::proModernizacaoPublica}) &&
             Digitos(e.CodigoMunicipio) == QLatin1String("9999999")))
            Gerador.wCampo(T::tcInt, "#66", "CodigoPais", 4, 4, 0, e.CodigoPais, "Código do País");
        if (!megaSoft)
            Gerador.wCampo(T::tcStr, "#63", "Cep", 8, 8, eh({P::proActconv204, P::proELv2}) ? 1 : 0, Digitos(e.CEP), "CEP");
        Gerador.wGrupo(QStringLiteral("/Endereco"));
    }
    const TContato& c = t.Contato;
    if (tecnos) {
        // Required of this town even when the customer has none: written empty rather than failing.
        Gerador.wGrupo(QStringLiteral("Contato"));
        Gerador.wCampo(T::tcStr, "#67", "Telefone", 0, 11, 1, Digitos(c.Telefone), "Telefone");
        Gerador.wCampo(T::tcStr, "#68", "Email", 0, 80, 1, c.Email, "E-mail");
        // proMegaSoft has no contact group, and for the others it is opened when a telephone or an
        // e-mail is known.
        Gerador.wGrupo(QStringLiteral("/Contato"));
    } else if (Provedor != P::proMegaSoft && (!c.Telefone.isEmpty() || !c.Email.isEmpty())) {
        Gerador.wGrupo(QStringLiteral("Contato"));
        Gerador.wCampo(T::tcStr, "#67", "Telefone", 1, 11, 0, Digitos(c.Telefone), "Telefone");
        if (Provedor == P::proSigep) {
            Gerador.wCampo(T::tcStr, "#69", "Ddd", 1, 3, 0, c.DDD, "DDD");
            Gerador.wCampo(T::tcStr, "#70", "TipoTelefone", 1, 2, 0, c.TipoTelefone, "Tipo de Telefone");
        }
        Gerador.wCampo(T::tcStr, "#68", "Email", 1, 80, 0, c.Email, "E-mail");
        Gerador.wGrupo(QStringLiteral("/Contato"));
    }
    if (Provedor == P::proiiBrasilv2) {
        Gerador.wCampo(T::tcStr, "#71", "AtualizaTomador", 1, 1, 1, pnfsConversao::SimNaoToStr(t.AtualizaTomador),
                       "Atualiza Tomador");
        Gerador.wCampo(T::tcStr, "#72", "TomadorExterior", 1, 1, 1, pnfsConversao::SimNaoToStr(t.TomadorExterior),
                       "Tomador Exterior");
    }
    // Built from the same variable as the opening tag, so the two match whichever name was chosen.
    Gerador.wGrupo(QLatin1Char('/') + grupo);
}

// The foreign address is a country and one line of text. That line is the street field alone, so
// the caller has to put the complete address there; number, district and town are not added to it.
void TNFSeW_ABRASFv2::GerarEnderecoExterior()
{
    const TEndereco& e = NFSe->Tomador.Endereco;
    Gerador.wGrupo(QStringLiteral("EnderecoExterior"));
    Gerador.wCampo(T::tcInt, "#73", "CodigoPais", 4, 4, 0, e.CodigoPais, "Código do País");
    Gerador.wCampo(T::tcStr, "#74", "EnderecoCompletoExterior", 1, 255, 0, e.Endereco, "Endereço Completo no Exterior");
    Gerador.wGrupo(QStringLiteral("/EnderecoExterior"));
}

// Writes the intermediary when a name or a document is known. The name comes after the
// identification group, not inside it.
void TNFSeW_ABRASFv2::GerarIntermediario()
{
    const TIdentificacaoIntermediarioServico& i = NFSe->IntermediarioServico;
    if (i.RazaoSocial.isEmpty() && i.CpfCnpj.isEmpty())
        return;
    const bool virtual_ = Provedor == P::proVirtual;
    // More than 11 digits means a CNPJ. The choice has to agree with the one CampoCpfCnpj makes,
    // since proVirtual needs the other element written empty: for a CNPJ the empty Cpf goes before
    // it, for a CPF the empty Cnpj goes after it, and so the order Cpf, Cnpj holds in both cases.
    const bool cnpj = Digitos(i.CpfCnpj).size() > 11;
    Gerador.wGrupo(QStringLiteral("Intermediario"));
    Gerador.wGrupo(QStringLiteral("IdentificacaoIntermediario"));
    Gerador.wGrupo(QStringLiteral("CpfCnpj"));
    // This town wants both elements; the one that does not apply goes empty without failing the document.
    if (virtual_ && cnpj)
        Gerador.wCampo(T::tcStr, "#75", "Cpf", 0, 11, 1, QString());
    CampoCpfCnpj("#75", i.CpfCnpj);
    if (virtual_ && !cnpj)
        Gerador.wCampo(T::tcStr, "#75", "Cnpj", 0, 14, 1, QString());
    Gerador.wGrupo(QStringLiteral("/CpfCnpj"));
    Gerador.wCampo(T::tcStr, "#76", "InscricaoMunicipal", 1, 15, virtual_ ? 1 : 0, i.InscricaoMunicipal,
                   "Inscrição Municipal");
    Gerador.wGrupo(QStringLiteral("/IdentificacaoIntermediario"));
    Gerador.wCampo(T::tcStr, "#77", "RazaoSocial", 1, 115, eh({P::proVirtual, P::proVersaTecnologia, P::proAdm}) ? 1 : 0,
                   i.RazaoSocial, "Razão Social ou Nome");
    Gerador.wGrupo(QStringLiteral("/Intermediario"));
}

// Writes the building work when there is a work code; proTecnos goes on without one.
void TNFSeW_ABRASFv2::GerarConstrucaoCivil()
{
    const TDadosConstrucaoCivil& c = NFSe->ConstrucaoCivil;
    const bool tecnos = Provedor == P::ProTecnos;
    if (c.CodigoObra.isEmpty() && !tecnos)
        return;
    // This town always writes the group; a service that is no building work leaves it empty without failing.
    const int minimo = c.CodigoObra.isEmpty() ? 0 : 1;
    Gerador.wGrupo(QStringLiteral("ConstrucaoCivil"));
    // Both fields take their minimum from the work code: without it they may be empty, and with it
    // the Art has to be filled as well.
    Gerador.wCampo(T::tcStr, "#78", "CodigoObra", minimo, 15, 1, c.CodigoObra, "Código da Obra");
    Gerador.wCampo(T::tcStr, "#79", "Art", minimo, 15, 1, c.Art, "Art");
    Gerador.wGrupo(QStringLiteral("/ConstrucaoCivil"));
}

} // namespace kiv::fiscal::nfselegado
