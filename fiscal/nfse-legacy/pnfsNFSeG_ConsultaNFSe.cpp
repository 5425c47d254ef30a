// The NFS-e query data: by RPS, and by number, range, period, customer or intermediary.
#include "fiscal/nfse-legacy/pnfsNFSeG.h"

#include "fiscal/nfse-legacy/pnfsNFSeW.h"

#include <QVariant>

namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;
using P = TnfseProvedor;

// Gives the lower-case words that XML Schema accepts for a boolean, so Transacao goes out as
// "true" or "false" and not as 1 or 0.
QString booleano(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
// Wraps the converted date in a QVariant, the form the tcDat fields are given. A date that is not
// set is not filtered out here, so a caller that must leave such a field out has to test the date
// first, as ConsultaNFSePadrao does.
QVariant data(TDataHora d) { return pnfsNFSeW::DataHoraDe(d); }

} // namespace

// Appends the RPS identification and then the provider identification to the body that
// Gera_DadosMsgConsNFSeRPS has just emptied. In version ve100 two more fields enclose them:
// UnidadeGestora comes first and Versao last.
void TNFSeG::ConsultaRpsAgili()
{
    const bool v100 = VersaoNFSe == TVersaoNFSe::ve100;
    if (v100)
        Gerador.wCampo(T::tcStr, "#1", "UnidadeGestora", 14, 14, 1, CNPJPrefeitura());
    // Prefixo is state that stays on Gerador until it is assigned again. It goes to Prefixo4 for
    // the inner fields and back to Prefixo3 before the closing group, so that both tags of a group
    // are written under the same prefix.
    Gerador.Prefixo = Prefixo3;
    // FaNameSpace is joined straight onto the group name, so when it is not empty it must bring
    // its own leading space. The closing group repeats the name alone, because an end tag takes no
    // attributes.
    Gerador.wGrupo(QStringLiteral("IdentificacaoRps") + FaNameSpace);
    Gerador.Prefixo = Prefixo4;
    Gerador.wCampo(T::tcStr, "#1", "Numero", 1, 15, 1, NumeroRps);
    Gerador.wCampo(T::tcStr, "#2", "Serie", 1, 5, 1, SerieRps);
    bool ok = false;
    const TnfseTipoRPS tipo = pnfsConversao::StrToTipoRPS(ok, TipoRps);
    // Indexed by the integer value of the enum: 0 gives "-2", 1 gives "-4", 2 gives "-5" and 3
    // gives empty text. The order here must follow the declaration of TnfseTipoRPS, and a member
    // added or moved there needs the same change in this table.
    const char* codigos[] = {"-2", "-4", "-5", ""};
    // The codes are negative numbers, two characters long.
    Gerador.wCampo(T::tcStr, "#3", "Tipo", 1, 2, 1, QLatin1String(codigos[static_cast<int>(tipo)]));
    Gerador.Prefixo = Prefixo3;
    Gerador.wGrupo(QStringLiteral("/IdentificacaoRps"));
    Gerador.wGrupo(QStringLiteral("IdentificacaoPrestador"));
    // Written before the switch to Prefixo4, so the key carries the prefix of its group, while the
    // CPF/CNPJ and the municipal registration after it carry the inner one.
    Gerador.wCampo(T::tcStr, "", "ChaveDigital", 1, 32, 1, ChaveAcessoPrefeitura);
    Gerador.Prefixo = Prefixo4;
    Gera_CpfCnpj(CNPJ(), true);
    Gerador.wCampo(T::tcStr, "#4", "InscricaoMunicipal", 1, 15, 1, IM);
    Gerador.Prefixo = Prefixo3;
    Gerador.wGrupo(QStringLiteral("/IdentificacaoPrestador"));
    if (v100)
        Gerador.wCampo(T::tcStr, "#5", "Versao", 4, 4, 1, QStringLiteral("1.00"));
}

// The layout for the providers without a case of their own in Gera_DadosMsgConsNFSeRPS: the RPS
// identification, then the provider. Each exception is tested at the place where its field
// belongs, so moving a test also moves the element in the XML.
void TNFSeG::ConsultaRpsPadrao()
{
    // The credentials go ahead of the RPS identification. Credenciais leaves Prefixo at Prefixo4,
    // which is why Prefixo3 is assigned after this call and not before it.
    if (Provedor == P::proSigep)
        Credenciais();
    Gerador.Prefixo = Prefixo3;
    Gerador.wGrupo(QStringLiteral("IdentificacaoRps") + FaNameSpace);
    Gerador.Prefixo = Prefixo4;
    Gerador.wCampo(T::tcStr, "#1", "Numero", 1, 15, 1, NumeroRps);
    // For proMegaSoft the number alone identifies the RPS. The others also send the series and
    // TipoRps as it stands, one character long, without the translation to negative codes made in
    // ConsultaRpsAgili.
    if (Provedor != P::proMegaSoft) {
        Gerador.wCampo(T::tcStr, "#2", "Serie", 1, 5, 1, SerieRps);
        Gerador.wCampo(T::tcStr, "#3", "Tipo", 1, 1, 1, TipoRps);
    }
    Gerador.Prefixo = Prefixo3;
    Gerador.wGrupo(QStringLiteral("/IdentificacaoRps"));
    Gerador.wGrupo(QStringLiteral("Prestador") + FaNameSpace);
    Gerador.Prefixo = Prefixo4;
    // The flag is true for versions other than ve100, and in ve100 just for the three providers
    // listed. The list belongs to this query: ConsultaNFSePadrao has a similar one without pro4R,
    // so the two cannot be merged without changing what pro4R sends.
    Gera_CpfCnpj(CNPJ(), VersaoNFSe != TVersaoNFSe::ve100 || eh({P::proISSNet, P::pro4R, P::proActcon}));
    if (Provedor == P::ProTecnos)
        Gerador.wCampo(T::tcStr, "#3", "RazaoSocial", 1, 115, 1, RazaoSocial);
    // The field is skipped when both conditions hold. An empty IM with proBethav2 writes nothing,
    // an IM of "123" with proBetha is written, and an empty IM with another provider still goes to
    // wCampo as a required field.
    if (!(IM.isEmpty() && eh({P::proBetha, P::proBethav2})))
        Gerador.wCampo(T::tcStr, "#4", "InscricaoMunicipal", 1, 15, 1, IM);
    if (Provedor == P::proAsten)
        Gerador.wCampo(T::tcStr, "#4", "Token", 1, 30, 1, ChaveAcessoPrefeitura);
    // These credentials belong inside Prestador, so they must be written before the group is
    // closed; the same holds for the Token above and for what Gera_KeyAuthRequestId adds below.
    if (Provedor == P::proISSDigital) {
        Gerador.wCampo(T::tcStr, "#5", "Senha", 6, 10, 1, SenhaWeb);
        Gerador.wCampo(T::tcStr, "#6", "FraseSecreta", 6, 20, 1, FraseSecreta);
    }
    if (Provedor == P::proAdm)
        Gera_KeyAuthRequestId();
    Gerador.Prefixo = Prefixo3;
    Gerador.wGrupo(QStringLiteral("/Prestador"));
}

// Builds the body in Gerador.ArquivoFormatoXML through one branch per family of providers, then
// returns what Concluir makes of it. A provider without a case gets the standard layout, so a new
// provider needs a branch here if its format differs.
QString TNFSeG::Gera_DadosMsgConsNFSeRPS()
{
    PreparaAtributos();
    // Gerador is shared by the query methods, so the text of an earlier call would otherwise stand
    // in front of this one. Clearing after PreparaAtributos makes the body start empty.
    Gerador.ArquivoFormatoXML.clear();
    switch (Provedor) {
    case P::proIssDSF:
    case P::proCTA:
    case P::proSiat:
        // Leaves the Cabecalho group open: the fields that follow land inside it, and this branch
        // has to close it.
        AbrirCabecalhoDSF();
        Gerador.wCampo(T::tcStr, "#1", "transacao", 1, 14, 1, booleano(Transacao));
        Gerador.wCampo(T::tcStr, "#1", "Versao", 1, 5, 1, VersaoXML);
        Gerador.wGrupo(QStringLiteral("/Cabecalho"));
        // Notas is already XML, so it is joined to the body directly and not passed as a field
        // value. FaIdentificador follows the tag name without a separator and must start with a
        // space when it is not empty.
        Gerador.ArquivoFormatoXML += QStringLiteral("<Lote") + FaIdentificador + QLatin1Char('>') + Notas + QStringLiteral("</Lote>");
        break;
    case P::proEquiplano:
        Gerador.Prefixo.clear();
        Gerador.wGrupo(QStringLiteral("rps"));
        Gerador.wCampo(T::tcStr, "#1", "nrRps", 1, 15, 1, NumeroRps);
        Gerador.wCampo(T::tcStr, "#1", "nrEmissorRps", 1, 1, 1, QStringLiteral("1"));
        Gerador.wGrupo(QStringLiteral("/rps"));
        PrestadorEquiplano();
        break;
    case P::proAgili:
    case P::proAgiliv2:
        ConsultaRpsAgili();
        break;
    case P::proEL:
        Gerador.Prefixo.clear();
        Gerador.wCampo(T::tcStr, "#1", "identificacaoPrestador", 11, 14, 1, CNPJ());
        Gerador.wCampo(T::tcStr, "#2", "identificacaoRps", 1, 15, 1, NumeroRps);
        break;
    // Nothing is written for these providers and Concluir receives an empty body. Without the
    // explicit cases they would fall to the default and get the standard layout.
    case P::proInfisc:
    case P::proInfiscv11:
    case P::proNFSeBrasil:
        break;
    case P::proGoverna:
        // The prefixes are used the other way round from the standard layout: the groups take
        // Prefixo4 and the fields Prefixo3. Each group is therefore opened and closed after a
        // return to Prefixo4.
        Gerador.Prefixo = Prefixo4;
        Gerador.wGrupo(QStringLiteral("ConsultaRps"));
        Gerador.Prefixo = Prefixo3;
        Gerador.wCampo(T::tcStr, "", "CodCadBic", 1, 10, 1, IM);
        // Size and value change together: municipality 3104007 sends "4" with a maximum of one
        // character, and the others send "1" with a maximum of ten.
        Gerador.wCampo(T::tcStr, "", "VrsArq", 1, CodMunicipio == 3104007 ? 1 : 10, 1,
                       CodMunicipio == 3104007 ? QStringLiteral("4") : QStringLiteral("1"));
        Gerador.wCampo(T::tcStr, "", "ChvAcs", 1, 30, 1, ChaveAcessoPrefeitura);
        Gerador.Prefixo = Prefixo4;
        Gerador.wGrupo(QStringLiteral("InfConsultaRPS"));
        Gerador.Prefixo = Prefixo3;
        Gerador.wCampo(T::tcStr, "", "NumRPS", 1, 10, 1, NumeroRps);
        Gerador.wCampo(T::tcStr, "", "CodVer", 1, 10, 1, CodVerificacaoRPS);
        Gerador.Prefixo = Prefixo4;
        Gerador.wGrupo(QStringLiteral("/InfConsultaRPS"));
        Gerador.wGrupo(QStringLiteral("/ConsultaRps"));
        break;
    case P::proSP:
    case P::proNotaBlu:
        AbrirCabecalhoSP();
        Gerador.wGrupo(QStringLiteral("/Cabecalho"));
        // The empty xmlns takes Detalhe and its children out of the default namespace declared
        // further out, if there is one. The closing group below names Detalhe without the
        // attribute.
        Gerador.wGrupo(QStringLiteral("Detalhe xmlns=\"\""));
        Gerador.wGrupo(QStringLiteral("ChaveRPS"));
        Gerador.wCampo(T::tcStr, "", "InscricaoPrestador", 1, 11, 1, IM);
        Gerador.wCampo(T::tcStr, "", "SerieRPS", 1, 2, 1, SerieRps);
        Gerador.wCampo(T::tcStr, "", "NumeroRPS", 1, 12, 1, NumeroRps);
        Gerador.wGrupo(QStringLiteral("/ChaveRPS"));
        Gerador.wGrupo(QStringLiteral("/Detalhe"));
        break;
    case P::proIPM:
        Gerador.wGrupo(QStringLiteral("consulta_rps"));
        Gerador.wCampo(T::tcStr, "", "cidade", 1, 4, 1, QString::number(CodMunicipioTOM));
        Gerador.wCampo(T::tcStr, "", "serie_rps", 1, 2, 1, SerieRps);
        Gerador.wCampo(T::tcStr, "", "numero_rps", 1, 9, 1, NumeroRps);
        Gerador.wGrupo(QStringLiteral("/consulta_rps"));
        break;
    case P::proGiap:
        Gerador.wGrupo(QStringLiteral("consulta"));
        Gerador.wCampo(T::tcStr, "", "inscricaoMunicipal", 1, 11, 1, IM);
        Gerador.wCampo(T::tcStr, "", "codigoVerificacao", 1, 2, 1, CodVerificacaoRPS);
        Gerador.wGrupo(QStringLiteral("/consulta"));
        break;
    case P::proSigIss:
        // Assigns and does not append: the whole body is Notas exactly as the caller supplied it,
        // with no group around it and no escaping.
        Gerador.ArquivoFormatoXML = Notas;
        break;
    default:
        ConsultaRpsPadrao();
        break;
    }
    return Concluir({P::proABRASFv1, P::proABRASFv2, P::proSiam});
}

// Writes the provider and then the filters, each tested by itself. Number, period, customer and
// intermediary may therefore appear together, and with none of them set the query carries the
// provider and, for some providers, the page.
void TNFSeG::ConsultaNFSePadrao()
{
    if (Provedor == P::proSigep)
        Credenciais();
    // Kept in a variable because the provider and the intermediary must be written with the same
    // flag. The customer is written with true in each case.
    const bool grupoEmissor = VersaoNFSe != TVersaoNFSe::ve100 || eh({P::proISSNet, P::proActcon});
    Gerador.Prefixo = Prefixo3;
    Gerador.wGrupo(QStringLiteral("Prestador") + FaNameSpace);
    Gerador.Prefixo = Prefixo4;
    Gera_CpfCnpj(CNPJ(), grupoEmissor);
    if (!(IM.isEmpty() && Provedor == P::proBetha))
        Gerador.wCampo(T::tcStr, "#4", "InscricaoMunicipal", 1, 15, 1, IM);
    if (Provedor == P::proISSDigital) {
        Gerador.wCampo(T::tcStr, "#5", "Senha", 6, 10, 1, SenhaWeb);
        Gerador.wCampo(T::tcStr, "#6", "FraseSecreta", 6, 20, 1, FraseSecreta);
    }
    Gerador.Prefixo = Prefixo3;
    Gerador.wGrupo(QStringLiteral("/Prestador"));
    if (!NumeroNFSe.isEmpty()) {
        // These providers take a range and not a single number, so the same number is written at
        // both ends: "57" becomes a range from 57 to 57, which holds that one note.
        if (eh({P::proWebISSv2, P::proPublica, P::proPVH, P::ProTecnos, P::proSisPMJP, P::proSystemPro, P::proRLZ})) {
            Gerador.wGrupo(QStringLiteral("Faixa"));
            Gerador.wCampo(T::tcStr, "#5", "NumeroNfseInicial", 1, 15, 1, NumeroNFSe);
            Gerador.wCampo(T::tcStr, "#6", "NumeroNfseFinal", 1, 15, 1, NumeroNFSe);
            Gerador.wGrupo(QStringLiteral("/Faixa"));
        } else {
            Gerador.wCampo(T::tcStr, "#5", "NumeroNfse", 1, 15, 1, NumeroNFSe, QString(), true, FaNameSpace);
        }
    }
    // Both dates must be set, zero counting as not set. With just one of them the whole period is
    // left out, as it is for proWebISSv2 and proPVH even when both are given.
    if (DataInicial > 0 && DataFinal > 0 && !eh({P::proWebISSv2, P::proPVH})) {
        Gerador.wGrupo(QStringLiteral("PeriodoEmissao") + FaNameSpace);
        Gerador.wCampo(T::tcDat, "#5", "DataInicial", 10, 10, 1, data(DataInicial));
        Gerador.wCampo(T::tcDat, "#6", "DataFinal", 10, 10, 1, data(DataFinal));
        Gerador.wGrupo(QStringLiteral("/PeriodoEmissao"));
    }
    // Either value is enough to open the group, so one of the two may be written empty: with just
    // IMTomador set, Gera_CpfCnpj still runs on an empty text.
    if (!CNPJTomador().isEmpty() || !IMTomador.isEmpty()) {
        Gerador.wGrupo(QStringLiteral("Tomador") + FaNameSpace);
        Gerador.Prefixo = Prefixo4;
        Gera_CpfCnpj(CNPJTomador(), true);
        Gerador.wCampo(T::tcStr, "#4", "InscricaoMunicipal", 1, 15, 1, IMTomador);
        Gerador.Prefixo = Prefixo3;
        Gerador.wGrupo(QStringLiteral("/Tomador"));
    }
    // Name and CNPJ are both required here, unlike the customer above; a name alone writes no
    // group. IMInter takes no part in the test and is written whatever it holds.
    if (!NomeInter.isEmpty() && !CNPJInter().isEmpty()) {
        Gerador.wGrupo(QStringLiteral("IntermediarioServico") + FaNameSpace);
        Gerador.Prefixo = Prefixo4;
        Gerador.wCampo(T::tcStr, "#4", "RazaoSocial", 1, 115, 1, NomeInter);
        Gera_CpfCnpj(CNPJInter(), grupoEmissor);
        Gerador.wCampo(T::tcStr, "#4", "InscricaoMunicipal", 1, 15, 1, IMInter);
        // Back to the outer prefix, both for the closing tag and for Pagina, which follows outside
        // the group.
        Gerador.Prefixo = Prefixo3;
        Gerador.wGrupo(QStringLiteral("/IntermediarioServico"));
    }
    if (eh({P::proWebISSv2, P::profintelISS, P::proDigifred, P::proFiorilli, P::proPVH, P::ProTecnos, P::proSisPMJP,
            P::proSystemPro, P::proPronimv2, P::proRLZ}))
        Gerador.wCampo(T::tcInt, "#4", "Pagina", 1, 6, 1, Pagina);
}

QString TNFSeG::Gera_DadosMsgConsNFSe()
{
    PreparaAtributos();
    Gerador.ArquivoFormatoXML.clear();
    const QString tipo = QStringLiteral("xsi:type=\"xsd:string\"");
    switch (Provedor) {
    case P::proIssDSF:
    case P::proCTA:
    case P::proSiat:
        AbrirCabecalhoDSF();
        Gerador.wCampo(T::tcStr, "#1", "InscricaoMunicipalPrestador", 1, 15, 1, IM);
        Gerador.wCampo(T::tcDat, "#1", "dtInicio", 10, 10, 1, data(DataInicial));
        Gerador.wCampo(T::tcDat, "#1", "dtFim", 10, 10, 1, data(DataFinal));
        // proCTA sends no starting note. The other two pass it with an occurrence of 0, where the
        // fields around it have 1.
        if (Provedor != P::proCTA)
            Gerador.wCampo(T::tcStr, "#1", "NotaInicial", 1, 15, 0, NumeroNFSe);
        if (Provedor == P::proSiat)
            Gerador.wCampo(T::tcStr, "#1", "NumeroLote", 1, 12, 1, NumeroLote);
        Gerador.wCampo(T::tcStr, "#1", "Versao", 1, 5, 1, VersaoXML);
        Gerador.wGrupo(QStringLiteral("/Cabecalho"));
        break;
    case P::proEquiplano:
        PrestadorEquiplano();
        // Number and period are alternatives here: a number makes the dates go unused. Without a
        // number both dates are written with no test for zero, so the caller has to set them.
        if (!NumeroNFSe.isEmpty()) {
            Gerador.wCampo(T::tcStr, "#1", "nrNfse", 1, 14, 1, NumeroNFSe);
        } else {
            Gerador.wGrupo(QStringLiteral("periodoEmissao"));
            Gerador.wCampo(T::tcDat, "#3", "dtInicial", 10, 10, 1, data(DataInicial));
            Gerador.wCampo(T::tcDat, "#4", "dtFinal", 10, 10, 1, data(DataFinal));
            Gerador.wGrupo(QStringLiteral("/periodoEmissao"));
        }
        break;
    case P::proAgili:
    case P::proAgiliv2:
        Gerador.Prefixo.clear();
        if (VersaoNFSe == TVersaoNFSe::ve100)
            Gerador.wCampo(T::tcStr, "", "UnidadeGestora", 14, 14, 1, CNPJPrefeitura());
        Gerador.wGrupo(QStringLiteral("IdentificacaoPrestador"));
        Gerador.wCampo(T::tcStr, "", "ChaveDigital", 1, 32, 1, ChaveAcessoPrefeitura);
        Gera_CpfCnpj(CNPJ(), true);
        Gerador.wCampo(T::tcStr, "#1", "InscricaoMunicipal", 1, 15, 1, IM);
        Gerador.wGrupo(QStringLiteral("/IdentificacaoPrestador"));
        // This layout has just the range form, so a single note is asked for by repeating its
        // number at both ends. The period and the customer are not sent.
        Gerador.wCampo(T::tcStr, "#1", "NumeroNfseInicial", 1, 15, 1, NumeroNFSe);
        Gerador.wCampo(T::tcStr, "#1", "NumeroNfseFinal", 1, 15, 1, NumeroNFSe);
        if (VersaoNFSe == TVersaoNFSe::ve100)
            Gerador.wCampo(T::tcStr, "#1", "Versao", 4, 4, 1, QStringLiteral("1.00"));
        break;
    case P::proEL:
        Gerador.Prefixo.clear();
        Gerador.wCampo(T::tcStr, "#1", "identificacaoPrestador", 11, 14, 1, CNPJ());
        Gerador.wCampo(T::tcStr, "#2", "numeroNfse", 1, 15, 1, NumeroNFSe);
        Gerador.wCampo(T::tcDat, "#3", "dataInicial", 10, 10, 1, data(DataInicial));
        Gerador.wCampo(T::tcDat, "#4", "dataFinal", 10, 10, 1, data(DataFinal));
        Gerador.wCampo(T::tcStr, "#5", "identificacaoTomador", 11, 14, 1, CNPJTomador());
        Gerador.wCampo(T::tcStr, "#6", "identificacaoItermediarioServico", 11, 14, 1, CNPJInter());
        break;
    case P::proInfisc:
    case P::proInfiscv11:
        Gerador.Prefixo.clear();
        Gerador.wCampo(T::tcStr, "#1", "CNPJ", 14, 14, 1, CNPJ());
        Gerador.wCampo(T::tcStr, "#1", "notaInicial", 1, 15, 1, NumeroNFSe);
        Gerador.wCampo(T::tcStr, "#1", "notaFinal", 1, 15, 1, NumeroNFSe);
        Gerador.wCampo(T::tcDat, "#1", "emissaoInicial", 1, 15, 0, data(DataInicial));
        Gerador.wCampo(T::tcDat, "#1", "emissaoFinal", 1, 15, 0, data(DataFinal));
        Gerador.wCampo(T::tcStr, "#1", "serieNotaFiscal", 1, 15, 0, SerieNFSe);
        break;
    case P::proGoverna:
        Gerador.Prefixo = Prefixo3;
        // The values come from members with other names: CodCadBic from IMTomador, ChvAcs from
        // SerieNFSe and CodVer from NomeInter. The caller must fill those members for this
        // provider; the RPS query takes the same three tags from IM, ChaveAcessoPrefeitura and
        // CodVerificacaoRPS.
        Gerador.wCampo(T::tcStr, "#1", "CodCadBic", 1, 15, 1, IMTomador);
        Gerador.wCampo(T::tcStr, "#1", "ChvAcs", 1, 15, 1, SerieNFSe);
        Gerador.wCampo(T::tcStr, "#1", "NumNot", 1, 15, 1, NumeroNFSe);
        Gerador.wCampo(T::tcStr, "#1", "CodVer", 1, 15, 1, NomeInter);
        break;
    case P::proSP:
    case P::proNotaBlu:
        AbrirCabecalhoSP();
        Gerador.wGrupo(QStringLiteral("/Cabecalho"));
        Gerador.wGrupo(QStringLiteral("Detalhe xmlns=\"\""));
        Gerador.wGrupo(QStringLiteral("ChaveNFe"));
        Gerador.wCampo(T::tcStr, "", "InscricaoPrestador", 1, 11, 1, IM);
        Gerador.wCampo(T::tcStr, "", "Numero", 1, 12, 1, NumeroNFSe);
        Gerador.wGrupo(QStringLiteral("/ChaveNFe"));
        Gerador.wGrupo(QStringLiteral("/Detalhe"));
        break;
    case P::proSigIss:
        Gerador.ArquivoFormatoXML.clear();
        Gerador.Prefixo = Prefixo4;
        Gerador.wGrupo(QStringLiteral("ConsultarNotaPrestador"));
        Gerador.wGrupo(QStringLiteral("DadosPrestador"));
        Gerador.wCampo(T::tcStr, "#01", "ccm", 1, 15, 0, UserWeb);
        Gerador.wCampo(T::tcStr, "#02", "cnpj", 11, 14, 1, CNPJ());
        Gerador.wCampo(T::tcStr, "#03", "senha", 1, 10, 1, SenhaWeb);
        Gerador.wGrupo(QStringLiteral("/DadosPrestador"));
        // The number passes through Digitos here, while the neighbouring branches send NumeroNFSe
        // as it stands.
        Gerador.wCampo(T::tcStr, "", "nota", 1, 10, 1, pnfsNFSeW::Digitos(NumeroNFSe));
        Gerador.wGrupo(QStringLiteral("/ConsultarNotaPrestador"));
        break;
    case P::proWebFisco:
        CamposWebFisco();
        break;
    case P::proGeisWeb:
        // The provider's CNPJ appears twice, before Consulta and inside it. The note number
        // appears three times, as the single number and as both ends of the range.
        Gerador.wCampo(T::tcStr, "#1", "CnpjCpf", 1, 15, 1, CNPJ());
        Gerador.wGrupo(QStringLiteral("Consulta"));
        Gerador.wCampo(T::tcStr, "#1", "CnpjCpfPrestador", 1, 15, 1, CNPJ());
        Gerador.wCampo(T::tcStr, "#1", "NumeroNfse", 1, 15, 1, NumeroNFSe);
        Gerador.wCampo(T::tcDat, "#5", "DtInicial", 1, 10, 1, data(DataInicial));
        Gerador.wCampo(T::tcDat, "#6", "DtFinal", 1, 10, 1, data(DataFinal));
        Gerador.wCampo(T::tcStr, "#1", "NumeroInicial", 1, 15, 1, NumeroNFSe);
        Gerador.wCampo(T::tcStr, "#1", "NumeroFinal", 1, 15, 1, NumeroNFSe);
        Gerador.wCampo(T::tcInt, "#4", "Pagina", 1, 6, 1, Pagina);
        Gerador.wGrupo(QStringLiteral("/Consulta"));
        break;
    default:
        ConsultaNFSePadrao();
        break;
    }
    return Concluir({P::proABRASFv1, P::proABRASFv2, P::proSiam});
}

} // namespace kiv::fiscal::nfselegado
