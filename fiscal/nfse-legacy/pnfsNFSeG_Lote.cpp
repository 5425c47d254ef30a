// The send-batch request data of every provider.
#include "fiscal/nfse-legacy/pnfsNFSeG.h"

#include "fiscal/nfse-legacy/pnfsNFSeW.h"

#include <QDateTime>
#include <QVariant>

namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;
using P = TnfseProvedor;

constexpr int kSemLimite = 1000000; // a field of any size

QString booleano(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
using pnfsNFSeW::moeda;
// Date fields of type tcDat take the value as a date, so their formatting is left to the
// generator.
QVariant data(TDataHora d) { return pnfsNFSeW::DataHoraDe(d); }
// For layouts that want the date as plain text: day 45292 gives "01/01/2024".
QString dia(TDataHora d) { return pnfsNFSeW::DataHoraDe(d).toString(QStringLiteral("dd/MM/yyyy")); }

// "<nome>valor</nome>" with the value escaped for text.
QString elemento(const char* nome, const QString& valor)
{
    // Both arguments go into one arg call, so a "%1" inside the value is not taken for a
    // placeholder and replaced by the name.
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(nome), valor.toHtmlEscaped());
}

} // namespace

// Picks the layout by provider, from the special groups to the general case. LoteProprio both
// tests and writes: it returns true once it has written a layout, and only its false leads to
// LotePadrao. A provider tested earlier never reaches the later branches, so the order matters
// when one is moved.
QString TNFSeG::Gera_DadosMsgEnviarLote()
{
    PreparaAtributos();
    Gerador.ArquivoFormatoXML.clear();
    if (eh({P::proAgili, P::proAgiliv2}))
        LoteAgili();
    else if (Provedor == P::proEL)
        LoteEL();
    else if (Provedor == P::proNFSeBrasil)
        LoteNFSeBrasil();
    else if (eh({P::proISSJoinville, P::proAbacov2}))
        LotePrestador(false);
    else if (eh({P::proSmarAPDABRASF, P::proActconv204, P::proELv2, P::proGiss, P::proTcheInfov2}))
        LotePrestador(true);
    else if (!LoteProprio())
        LotePadrao();
    // The list is empty here, where the generate and session requests pass kSemGeracao.
    return Concluir({});
}

// Appends straight to the text, because Notas is ready XML that must not be treated as a field
// value. The prefix comes from the argument, not from Gerador.Prefixo, and must include its own
// colon; an empty one gives a plain ListaRps element.
void TNFSeG::ListaRps(const QString& prefixo)
{
    Gerador.ArquivoFormatoXML +=
        QStringLiteral("<") + prefixo + QStringLiteral("ListaRps>") + Notas + QStringLiteral("</") + prefixo +
        QStringLiteral("ListaRps>");
}

// The layout for every provider that no other method claims. The variations are small and sit
// inline, so a change to a common line reaches all of these providers.
void TNFSeG::LotePadrao()
{
    // Sigep and Elotech identify the sender before the batch, in elements that stand beside
    // LoteRps and not inside it.
    if (Provedor == P::proSigep) {
        Credenciais();
    } else if (Provedor == P::proElotech) {
        Gerador.Prefixo = Prefixo4;
        Gerador.wGrupo(QStringLiteral("IdentificacaoRequerente"));
        Gera_CpfCnpj(CNPJ(), true);
        Gerador.wCampo(T::tcStr, "#01", "InscricaoMunicipal", 1, 15, 1, IM);
        Gerador.wCampo(T::tcStr, "#02", "Senha", 1, kSemLimite, 1, SenhaWeb);
        // "true" and "false": sized for the words the flag is written as.
        Gerador.wCampo(T::tcStr, "#03", "Homologa", 4, 5, 5, booleano(Transacao));
        Gerador.wGrupo(QStringLiteral("/IdentificacaoRequerente"));
    }
    Gerador.Prefixo = Prefixo3;
    // Coplan and SIAPNet get the version before the identifier and no namespace attribute; the
    // rest get identifier, version and namespace.
    Gerador.wGrupo(QStringLiteral("LoteRps") + (eh({P::proCoplan, P::proSIAPNet}) ? QString(FaVersao + FaIdentificador)
                                                                                   : QString(FaIdentificador + FaVersao + FaNameSpace)));
    Gerador.Prefixo = Prefixo4;
    Gerador.wCampo(T::tcStr, "#1", "NumeroLote", 1, 15, 1, NumeroLote);
    // The second argument is false only at version 1.00, and even there proISSNet gets true. The
    // third is true for proSiapSistemas alone.
    Gera_CpfCnpj(CNPJ(), VersaoNFSe != TVersaoNFSe::ve100 || Provedor == P::proISSNet, Provedor == P::proSiapSistemas);
    // Betha leaves the element out when there is no registration. For the other providers an empty
    // IM still goes to wCampo.
    if (!(Provedor == P::proBetha && IM.isEmpty()))
        Gerador.wCampo(T::tcStr, "#3", "InscricaoMunicipal", 1, 15, 1, IM);
    // Adm puts its key fields before the count and Resposta after it, all ahead of the list of
    // notes.
    if (Provedor == P::proAdm) {
        Gera_KeyAuthRequestId();
        Gerador.wCampo(T::tcInt, "#7", "QuantidadeRps", 1, 2, 1, QtdeNotas);
        Gerador.wCampo(T::tcInt, "#5", "Resposta", 1, 1, 1, Resposta);
    } else {
        Gerador.wCampo(T::tcInt, "#4", "QuantidadeRps", 1, 2, 1, QtdeNotas);
    }
    ListaRps(Prefixo4);
    Gerador.Prefixo = Prefixo3;
    Gerador.wGrupo(QStringLiteral("/LoteRps"));
}

// Differs from LotePadrao in wrapping the company's document and registration in a Prestador
// group. The flag changes two things: the attributes of LoteRps and how InscricaoMunicipal is
// passed.
void TNFSeG::LotePrestador(bool segundaVariante)
{
    Gerador.Prefixo = Prefixo3;
    // The first variant writes version before identifier and leaves the namespace out; the second
    // writes all three, identifier first.
    Gerador.wGrupo(QStringLiteral("LoteRps") +
                   (segundaVariante ? QString(FaIdentificador + FaVersao + FaNameSpace) : QString(FaVersao + FaIdentificador)));
    Gerador.Prefixo = Prefixo4;
    Gerador.wCampo(T::tcStr, "#1", "NumeroLote", 1, 15, 1, NumeroLote);
    Gerador.wGrupo(QStringLiteral("Prestador"));
    Gera_CpfCnpj(CNPJ(), true);
    // Only the occurrence argument differs between the variants, 1 for the second and 0 for the
    // first.
    Gerador.wCampo(T::tcStr, "#3", "InscricaoMunicipal", 1, 15, segundaVariante ? 1 : 0, IM);
    Gerador.wGrupo(QStringLiteral("/Prestador"));
    Gerador.wCampo(T::tcInt, "#4", "QuantidadeRps", 1, 2, 1, QtdeNotas);
    ListaRps(Prefixo4);
    Gerador.Prefixo = Prefixo3;
    Gerador.wGrupo(QStringLiteral("/LoteRps"));
}

// Serves both Agili providers; the version, not the provider, decides the shape. Version 1.00 adds
// the managing unit before the batch, a provider group with the digital key inside it, and a
// version field after it. In other versions the document and registration are direct children of
// LoteRps.
void TNFSeG::LoteAgili()
{
    const bool v100 = VersaoNFSe == TVersaoNFSe::ve100;
    if (v100)
        Gerador.wCampo(T::tcStr, "#1", "UnidadeGestora", 14, 14, 1, CNPJPrefeitura());
    Gerador.Prefixo = Prefixo3;
    Gerador.wGrupo(QStringLiteral("LoteRps"));
    Gerador.Prefixo = Prefixo4;
    Gerador.wCampo(T::tcStr, "#1", "NumeroLote", 1, 15, 1, NumeroLote);
    if (v100) {
        Gerador.wGrupo(QStringLiteral("IdentificacaoPrestador"));
        Gerador.wCampo(T::tcStr, "", "ChaveDigital", 1, 32, 1, ChaveAcessoPrefeitura);
    }
    Gera_CpfCnpj(CNPJ(), true);
    Gerador.wCampo(T::tcStr, "#3", "InscricaoMunicipal", 1, 15, 1, IM);
    // Must follow the same condition as the opening of the group above, or the tags would be
    // unbalanced.
    if (v100)
        Gerador.wGrupo(QStringLiteral("/IdentificacaoPrestador"));
    Gerador.wCampo(T::tcInt, "#4", "QuantidadeRps", 1, 2, 1, QtdeNotas);
    ListaRps(Prefixo4);
    Gerador.Prefixo = Prefixo3;
    Gerador.wGrupo(QStringLiteral("/LoteRps"));
    // Written after LoteRps is closed, so it is a sibling of the batch; the literal has exactly
    // the four characters the field allows.
    if (v100)
        Gerador.wCampo(T::tcStr, "#5", "Versao", 4, 4, 1, QStringLiteral("1.00"));
}

// This layout has no prefixes at all: the generator's prefix is cleared once, and ListaRps gets an
// empty one to match. No later step sets a prefix again.
void TNFSeG::LoteEL()
{
    Gerador.Prefixo.clear();
    Gerador.wGrupo(QStringLiteral("LoteRps") + FaNameSpace);
    // The batch carries an identifier from IdLote as an element of its own, besides the batch
    // number.
    Gerador.wCampo(T::tcStr, "#1", "Id", 13, 32, 1, IdLote());
    Gerador.wCampo(T::tcStr, "#1", "NumeroLote", 1, 14, 1, NumeroLote);
    Gerador.wCampo(T::tcInt, "#1", "QuantidadeRps", 1, 2, 1, QtdeNotas);
    Gerador.wGrupo(QStringLiteral("IdentificacaoPrestador"));
    Gerador.wCampo(T::tcStr, "#1", "CpfCnpj", 11, 14, 1, CNPJ());
    // Tells the kind of document by length alone: 14 characters give "2", and any other length,
    // such as an 11-digit CPF, gives "1".
    Gerador.wCampo(T::tcStr, "#1", "IndicacaoCpfCnpj", 1, 1, 1, CNPJ().size() != 14 ? QStringLiteral("1") : QStringLiteral("2"));
    Gerador.wCampo(T::tcStr, "#1", "InscricaoMunicipal", 1, 15, 1, IM);
    Gerador.wGrupo(QStringLiteral("/IdentificacaoPrestador"));
    ListaRps(QString());
    Gerador.wGrupo(QStringLiteral("/LoteRps"));
}

void TNFSeG::LoteNFSeBrasil()
{
    Gerador.Prefixo = Prefixo3;
    // The municipality code is filled into the literal before the attributes are joined on, so a
    // percent sign in those is never read as a placeholder. A code of 1234567 opens LoteRps with
    // codMunicipio="1234567".
    Gerador.wGrupo(QStringLiteral("LoteRps codMunicipio=\"%1\"").arg(CodMunicipio) + FaVersao + FaIdentificador);
    Gerador.Prefixo = Prefixo4;
    Gerador.wCampo(T::tcStr, "#1", "NumeroLote", 1, 15, 1, NumeroLote);
    Gerador.wCampo(T::tcStr, "#2", "Cnpj", 14, 14, 1, CNPJ());
    Gerador.wCampo(T::tcStr, "#3", "InscricaoMunicipal", 1, 15, 1, IM);
    Gerador.wCampo(T::tcInt, "#4", "QuantidadeRps", 1, 2, 1, QtdeNotas);
    ListaRps(Prefixo4);
    Gerador.Prefixo = Prefixo3;
    Gerador.wGrupo(QStringLiteral("/LoteRps"));
}

// Writes the layouts that share little with the standard one. A case that writes anything must
// return true; with false the caller would append the standard batch after it.
bool TNFSeG::LoteProprio()
{
    switch (Provedor) {
    case P::proIssDSF:
    case P::proCTA:
    case P::proSiat:
        LoteDSF();
        return true;
    case P::proSP:
    case P::proNotaBlu:
        LoteSP();
        return true;
    case P::proEquiplano:
        // Equiplano uses unprefixed names of its own, so the prefix is cleared before the first
        // group.
        Gerador.Prefixo.clear();
        Gerador.wGrupo(QStringLiteral("lote"));
        Gerador.wCampo(T::tcStr, "#1", "nrLote", 1, 15, 1, NumeroLote);
        Gerador.wCampo(T::tcInt, "#1", "qtRps", 1, 14, 1, QtdeNotas);
        Gerador.wCampo(T::tcStr, "#1", "nrVersaoXml", 1, 5, 1, VersaoXML);
        Gerador.wGrupo(QStringLiteral("prestador"));
        Gerador.wCampo(T::tcStr, "#1", "nrCnpj", 14, 14, 1, CNPJ());
        Gerador.wCampo(T::tcStr, "#1", "nrInscricaoMunicipal", 1, 15, 1, IM);
        Gerador.wCampo(T::tcStr, "#1", "isOptanteSimplesNacional", 1, 14, 1, pnfsConversao::SimNaoToStr(OptanteSimples));
        // The entity number is looked up from the municipality code and has to fit in three
        // characters.
        Gerador.wCampo(T::tcStr, "#1", "idEntidade", 1, 3, 1, CodMunicipioToIdEntidade(CodMunicipio));
        Gerador.wGrupo(QStringLiteral("/prestador"));
        // The element name starts with a small letter here, so ListaRps cannot be used for it.
        Gerador.ArquivoFormatoXML += QStringLiteral("<listaRps>") + Notas + QStringLiteral("</listaRps>");
        Gerador.wGrupo(QStringLiteral("/lote"));
        return true;
    case P::proCONAM:
        LoteConam();
        return true;
    case P::proInfisc:
    case P::proInfiscv11:
        Gerador.Prefixo = Prefixo3;
        Gerador.wGrupo(QStringLiteral("envioLote versao=\"1.0\""));
        // The fields keep the prefix of the group, unlike the layouts that switch to Prefixo4 for
        // the children.
        Gerador.wCampo(T::tcStr, "", "CNPJ", 1, 14, 1, CNPJ());
        // The local clock at the time of building, in a form such as "2024-01-31 08:05:09", which
        // fills the 19 characters exactly.
        Gerador.wCampo(T::tcStr, "", "dhTrans", 1, 19, 1,
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        Gerador.ArquivoFormatoXML += Notas;
        Gerador.wGrupo(QStringLiteral("/envioLote"));
        return true;
    case P::proGoverna:
        LoteGoverna(QStringLiteral("LoteRps"));
        return true;
    case P::proSMARAPD:
    case P::proIPM:
    case P::proGiap:
        // These providers get the notes with no envelope, so batch number and count do not appear
        // unless the notes hold them.
        Gerador.ArquivoFormatoXML += Notas;
        return true;
    case P::proAssessorPublico:
        LoteAssessorPublico();
        return true;
    case P::proGeisWeb:
        // The two fields and the notes follow each other without a group around them.
        Gerador.wCampo(T::tcStr, "#1", "CnpjCpf", 1, 15, 1, CNPJ());
        Gerador.wCampo(T::tcStr, "#1", "NumeroLote", 1, 15, 1, NumeroLote);
        Gerador.ArquivoFormatoXML += Notas;
        return true;
    // Tells the caller that nothing was written, so the standard layout can start on an empty
    // text.
    default:
        return false;
    }
}

// The header helper leaves Cabecalho open, and this method adds the batch totals and closes it.
// The notes then follow in a separate Lote element, outside the header.
void TNFSeG::LoteDSF()
{
    AbrirCabecalhoDSF();
    // A company name is longer than fourteen characters: sized for one.
    Gerador.wCampo(T::tcStr, "#1", "RazaoSocialRemetente", 1, 120, 1, RazaoSocial);
    Gerador.wCampo(T::tcStr, "#1", "transacao", 1, 14, 1, booleano(Transacao));
    Gerador.wCampo(T::tcDat, "#1", "dtInicio", 1, 10, 1, data(DataInicial));
    Gerador.wCampo(T::tcDat, "#1", "dtFim", 1, 10, 1, data(DataFinal));
    Gerador.wCampo(T::tcInt, "#1", "QtdRPS", 1, 14, 1, QtdeNotas);
    Gerador.wCampo(T::tcDe2, "#1", "ValorTotalServicos", 1, 14, 1, moeda(ValorTotalServicos));
    Gerador.wCampo(T::tcDe2, "#1", "ValorTotalDeducoes", 1, 14, 1, moeda(ValorTotalDeducoes));
    Gerador.wCampo(T::tcStr, "#1", "Versao", 1, 5, 1, VersaoXML);
    Gerador.wCampo(T::tcStr, "#1", "MetodoEnvio", 1, 2, 1, QStringLiteral("WS"));
    Gerador.wGrupo(QStringLiteral("/Cabecalho"));
    // Written by hand because the notes go in verbatim. No blank is added after the tag name, so
    // FaIdentificador must start with one.
    Gerador.ArquivoFormatoXML += QStringLiteral("<Lote") + FaIdentificador + QLatin1Char('>') + Notas + QStringLiteral("</Lote>");
}

void TNFSeG::LoteSP()
{
    // The option belongs to the shared generator, so it is on only while this header is written.
    // The notes are appended as text and are not affected by it; an early return added in between
    // would leave it on for later fields.
    Gerador.Opcoes.SuprimirDecimais = true;
    AbrirCabecalhoSP();
    Gerador.wCampo(T::tcStr, "#1", "transacao", 1, 5, 0, booleano(Transacao));
    Gerador.wCampo(T::tcDat, "#1", "dtInicio", 1, 10, 1, data(DataInicial));
    Gerador.wCampo(T::tcDat, "#1", "dtFim", 1, 10, 1, data(DataFinal));
    Gerador.wCampo(T::tcInt, "#1", "QtdRPS", 1, 14, 1, QtdeNotas);
    Gerador.wCampo(T::tcDe2, "#1", "ValorTotalServicos", 1, 15, 1, moeda(ValorTotalServicos));
    Gerador.wCampo(T::tcDe2, "#1", "ValorTotalDeducoes", 1, 15, 1, moeda(ValorTotalDeducoes));
    Gerador.wGrupo(QStringLiteral("/Cabecalho"));
    Gerador.ArquivoFormatoXML += Notas;
    Gerador.Opcoes.SuprimirDecimais = false;
}

void TNFSeG::LoteConam()
{
    // Has to be set before the first amount is written, since it decides the decimal sign of every
    // tcDe2 field below.
    Gerador.Opcoes.DecimalChar = QLatin1Char(',');
    Gerador.Prefixo.clear();
    Gerador.wGrupo(QStringLiteral("Sdt_processarpsin xmlns=\"NFe\""));
    Gerador.wGrupo(QStringLiteral("Login"));
    // The login values escaped as text (the layout put them in raw).
    Gerador.wCampo(T::tcStr, "", "CodigoUsuario", 0, kSemLimite, 1, UserWeb);
    Gerador.wCampo(T::tcStr, "", "CodigoContribuinte", 0, kSemLimite, 1, SenhaWeb);
    Gerador.wGrupo(QStringLiteral("/Login"));
    Gerador.wGrupo(QStringLiteral("SDTRPS"));
    // Year and month come from the start of the period, not from today: a start on 15 March 2024
    // gives "2024" and "03".
    const QDate inicio = pnfsNFSeW::DataHoraDe(DataInicial).date();
    Gerador.wCampo(T::tcStr, "", "Ano", 1, 4, 0, inicio.toString(QStringLiteral("yyyy")));
    Gerador.wCampo(T::tcStr, "", "Mes", 1, 2, 0, inicio.toString(QStringLiteral("MM")));
    Gerador.wCampo(T::tcStr, "", "CPFCNPJ", 1, 14, 0, CNPJ());
    Gerador.wCampo(T::tcStr, "", "DTIni", 1, 10, 0, dia(DataInicial));
    Gerador.wCampo(T::tcStr, "", "DTFin", 1, 10, 0, dia(DataFinal));
    const bool simples = OptanteSimples == TnfseSimNao::snSim;
    // Zero means that no case matched, and TipoTrib is then left out.
    int tipo = 0;
    using E = TnfseExigibilidadeISS;
    // Simples is tested first and wins over the ISS status: a company in that regime with
    // exiExportacao gets 4, not 5.
    if (simples)
        tipo = 4;
    else if (ExigibilidadeISS == E::exiExigivel)
        tipo = 1;
    else if (ExigibilidadeISS == E::exiNaoIncidencia || ExigibilidadeISS == E::exiIsencao ||
             ExigibilidadeISS == E::exiImunidade)
        tipo = 2;
    else if (ExigibilidadeISS == E::exiSuspensaDecisaoJudicial || ExigibilidadeISS == E::exiSuspensaProcessoAdministrativo)
        tipo = 3;
    else if (ExigibilidadeISS == E::exiExportacao)
        tipo = 5;
    if (tipo != 0)
        Gerador.wCampo(T::tcInt, "", "TipoTrib", 1, 1, 0, tipo);
    // Joining date and rate are written only for a company in the Simples regime.
    if (simples) {
        Gerador.wCampo(T::tcStr, "", "DtAdeSN", 1, 10, 0, dia(DataOptanteSimples));
        Gerador.wCampo(T::tcDe2, "", "AlqIssSN_IP", 1, 6, 0, moeda(AliquotaSN));
    }
    Gerador.wCampo(T::tcStr, "", "Versao", 1, 4, 0, QStringLiteral("2.00"));
    // Reg20 holds the notes and Reg90 the totals that close the batch.
    Gerador.wGrupo(QStringLiteral("Reg20"));
    Gerador.ArquivoFormatoXML += Notas;
    Gerador.wGrupo(QStringLiteral("/Reg20"));
    Gerador.wGrupo(QStringLiteral("Reg90"));
    Gerador.wCampo(T::tcStr, "", "QtdRegNormal", 1, 5, 1, QString::number(QtdeNotas));
    // Pointers to the members keep the amounts from being copied, and the order of the table is
    // the order of the elements.
    const std::pair<const char*, const Moeda*> totais[] = {
        {"ValorNFS", &ValorTotalServicos}, {"ValorISS", &ValorIss}, {"ValorDed", &ValorTotalDeducoes},
        {"ValorIssRetTom", &ValorIssRetido}, {"ValorTributos", &ValorTotalTributos}};
    for (const auto& [tag, valor] : totais)
        Gerador.wCampo(T::tcDe2, "", tag, 1, 16, 2, moeda(*valor));
    Gerador.wCampo(T::tcStr, "", "QtdReg30", 1, 5, 1, QString::number(QtdTributos));
    Gerador.wGrupo(QStringLiteral("/Reg90"));
    Gerador.wGrupo(QStringLiteral("/SDTRPS"));
    Gerador.wGrupo(QStringLiteral("/Sdt_processarpsin"));
}

void TNFSeG::LoteAssessorPublico()
{
    // Read once, so month and year agree even if midnight passes while the text is built. The
    // period is that of today, not of DataInicial.
    const QDate hoje = QDate::currentDate();
    // The inner document with its values escaped; the RPS texts are the caller's XML.
    const QString interno = QStringLiteral("<NFSE><IDENTIFICACAO>") + elemento("MESCOMP", hoje.toString(QStringLiteral("MM"))) +
                            elemento("ANOCOMP", hoje.toString(QStringLiteral("yyyy"))) + elemento("INSCRICAO", IM) +
                            elemento("VERSAO", VersaoXML) + QStringLiteral("</IDENTIFICACAO><NOTAS>") + Notas +
                            QStringLiteral("</NOTAS></NFSE>");
    Gerador.wGrupo(QStringLiteral("Nfse.Execute xmlns=\"nfse\""));
    // Sized 1-1 by the layout, which no real value fits: written whole.
    Gerador.wCampo(T::tcStr, "", "Operacao", 1, kSemLimite, 1, QStringLiteral("1"));
    Gerador.wCampo(T::tcStr, "", "Usuario", 1, kSemLimite, 1, UserWeb);
    Gerador.wCampo(T::tcStr, "", "Senha", 1, kSemLimite, 1, SenhaWeb);
    // The inner document goes through wCampo as one value, unlike the other layouts, where the
    // notes are appended straight to the request. Its own values were already escaped by elemento
    // as part of that inner text.
    Gerador.wCampo(T::tcStr, "", "Webxml", 1, kSemLimite, 1, interno);
    Gerador.wGrupo(QStringLiteral("/Nfse.Execute"));
}

} // namespace kiv::fiscal::nfselegado
