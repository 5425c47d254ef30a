// The batch-situation, NFS-e address and batch query data.
#include "fiscal/nfse-legacy/pnfsNFSeG.h"

#include "fiscal/nfse-legacy/pnfsNFSeW.h"

#include <QVariant>

namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;
using P = TnfseProvedor;

constexpr int kSemLimite = 1000000; // a field of any size

// The providers that answer neither the batch-situation nor the address query.
const std::initializer_list<P> kSemSituacao = {
    P::proNenhum,   P::profintelISS, P::proSaatri,  P::proGoiania, P::proISSDigital, P::proISSe,     P::pro4R,
    P::proGovDigital, P::proFiorilli, P::proCoplan, P::proProdata, P::proAgili,      P::proVirtual,  P::proPVH,
    P::proFreire,   P::proVitoria,   P::ProTecnos,  P::proSisPMJP, P::proSystemPro,  P::proABRASFv1, P::proABRASFv2,
    P::proSiam,     P::proFriburgo};

// Both places marked %1 take the name and %2 takes the escaped value, so "LOTE" with "5&6" gives
// <LOTE>5&amp;6</LOTE>. Both arguments go in one call, so a "%1" inside the value is not replaced
// in turn. The name is not escaped and must be a valid tag name.
QString elemento(const char* nome, const QString& valor)
{
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(nome), valor.toHtmlEscaped());
}

} // namespace

// Returns the credentials as text by borrowing the shared buffer: the body is set aside,
// Credenciais writes into an empty buffer, and the body is put back. Just the text is restored;
// Prefixo stays at Prefixo4, so a caller that goes on writing must set it again.
QString TNFSeG::TextoCredenciais()
{
    const QString corpo = Gerador.ArquivoFormatoXML;
    Gerador.ArquivoFormatoXML.clear();
    Credenciais();
    const QString texto = Gerador.ArquivoFormatoXML;
    Gerador.ArquivoFormatoXML = corpo;
    return texto;
}

// Appends to whatever the buffer already holds, so the place of the call decides where the
// credentials stand. Prefixo is left at Prefixo4, and the standard layouts set Prefixo3 right
// after calling it.
void TNFSeG::Credenciais()
{
    Gerador.Prefixo = Prefixo4;
    Gerador.wGrupo(QStringLiteral("credenciais"));
    // Sized for the values the service issues (the layout's 1-5 and 1-1 fit no real password or key).
    Gerador.wCampo(T::tcStr, "#01", "usuario", 1, 15, 1, UserWeb);
    Gerador.wCampo(T::tcStr, "#02", "senha", 1, kSemLimite, 1, SenhaWeb);
    Gerador.wCampo(T::tcStr, "#03", "chavePrivada", 1, kSemLimite, 1, ChaveAcessoPrefeitura);
    Gerador.wGrupo(QStringLiteral("/credenciais"));
}

// Writes the provider group shared by the default situation query and the address query. The flag
// changes one thing, which providers may leave out an empty municipal registration. Prefixo is
// Prefixo3 on return.
void TNFSeG::GerarPrestador(bool consultaUrl)
{
    Gerador.Prefixo = Prefixo3;
    Gerador.wGrupo(QStringLiteral("Prestador") + FaNameSpace);
    Gerador.Prefixo = Prefixo4;
    Gera_CpfCnpj(CNPJ(), VersaoNFSe != TVersaoNFSe::ve100 || eh({P::proISSNet, P::proActcon}));
    // With an empty IM, proBetha omits the field in both queries, while proBethav2 omits it in the
    // address query and still writes it in the situation query. An IM that is not empty is written
    // in each case.
    const bool semInscricao = IM.isEmpty() && (Provedor == P::proBetha || (consultaUrl && Provedor == P::proBethav2));
    if (!semInscricao)
        Gerador.wCampo(T::tcStr, "#3", "InscricaoMunicipal", 1, 15, 1, IM);
    Gerador.Prefixo = Prefixo3;
    Gerador.wGrupo(QStringLiteral("/Prestador"));
}

// The situation and batch queries differ here just in the root element, which the caller names.
// The opening group adds the namespace to that name and the closing one uses the name alone, so
// raiz must be a bare tag name.
void TNFSeG::ConsultaProtocoloConam(const char* raiz)
{
    // Each value escaped in its own element (the layout wrote them raw inside group texts).
    Gerador.Prefixo.clear();
    Gerador.wGrupo(QLatin1String(raiz) + QStringLiteral(" xmlns=\"NFe\""));
    // A minimum size of 0 lets an empty value fit this field and the two login fields.
    Gerador.wCampo(T::tcStr, "", "Protocolo", 0, kSemLimite, 1, Protocolo);
    Gerador.wGrupo(QStringLiteral("Login"));
    Gerador.wCampo(T::tcStr, "", "CodigoUsuario", 0, kSemLimite, 1, UserWeb);
    // This element takes SenhaWeb, so for this provider that member must hold the contributor
    // code.
    Gerador.wCampo(T::tcStr, "", "CodigoContribuinte", 0, kSemLimite, 1, SenhaWeb);
    Gerador.wGrupo(QStringLiteral("/Login"));
    Gerador.wGrupo(QLatin1Char('/') + QLatin1String(raiz));
}

// Opens, fills and closes the header, which is the whole body of these queries. The situation
// query asks for the provider's registration and the batch query leaves it out.
void TNFSeG::ConsultaCabecalhoSP(bool comInscricao)
{
    AbrirCabecalhoSP();
    Gerador.wCampo(T::tcStr, "#3", "NumeroLote", 1, 14, 1, NumeroLote);
    if (comInscricao)
        Gerador.wCampo(T::tcStr, "#4", "InscricaoPrestador", 1, 15, 1, IM);
    Gerador.wGrupo(QStringLiteral("/Cabecalho"));
}

void TNFSeG::ConsultaAssessorPublico()
{
    // The inner document is built first and then handed to wCampo as the value of Webxml, so it
    // travels as the text of that field. An IM of 12 and batch 7 give an IDENTIFICACAO holding
    // INSCRICAO 12 and LOTE 7. The situation and batch queries both send this same request.
    const QString interno = QStringLiteral("<NFSE><IDENTIFICACAO>") + elemento("INSCRICAO", IM) +
                            elemento("LOTE", NumeroLote) + QStringLiteral("</IDENTIFICACAO></NFSE>");
    Gerador.wGrupo(QStringLiteral("Nfse.Execute xmlns=\"nfse\""));
    // Sized 1-1 by the layout, which no real value fits: written whole.
    Gerador.wCampo(T::tcStr, "", "Operacao", 1, kSemLimite, 1, QStringLiteral("3"));
    Gerador.wCampo(T::tcStr, "", "Usuario", 1, kSemLimite, 1, UserWeb);
    Gerador.wCampo(T::tcStr, "", "Senha", 1, kSemLimite, 1, SenhaWeb);
    Gerador.wCampo(T::tcStr, "", "Webxml", 1, kSemLimite, 1, interno);
    Gerador.wGrupo(QStringLiteral("/Nfse.Execute"));
}

void TNFSeG::ConsultaLoteEquiplano()
{
    PrestadorEquiplano();
    Gerador.wCampo(T::tcStr, "#1", "nrLoteRps", 1, 14, 1, NumeroLote);
}

// Asks for the state of a batch. Most branches identify it by Protocolo, but proEquiplano, proSP,
// proNotaBlu and proAssessorPublico use NumeroLote, so the member the caller must fill depends on
// the provider.
QString TNFSeG::Gera_DadosMsgConsSitLote()
{
    PreparaAtributos();
    Gerador.ArquivoFormatoXML.clear();
    switch (Provedor) {
    case P::proIssDSF:
    case P::proSiat:
        break;
    case P::proEquiplano:
        ConsultaLoteEquiplano();
        break;
    case P::proPublica:
        Gerador.Prefixo = Prefixo3;
        // Without an attribute name the group goes bare: a nameless attribute would not be XML.
        Gerador.wGrupo(Identificador.isEmpty()
                           ? QStringLiteral("Prestador")
                           : QStringLiteral("Prestador %1=\"%2\"").arg(Identificador, pnfsNFSeW::ValorAtributo(
                                                                                         QStringLiteral("Ass_") + CNPJ() + IM)));
        Gerador.Prefixo = Prefixo4;
        // No provider list is needed in this flag, since the branch serves proPublica alone: the
        // version decides. The attribute above joins "Ass_", the CNPJ and IM without separators,
        // so 111 and 45 would give "Ass_11145".
        Gera_CpfCnpj(CNPJ(), VersaoNFSe != TVersaoNFSe::ve100);
        Gerador.wCampo(T::tcStr, "#3", "InscricaoMunicipal", 1, 15, 1, IM);
        Gerador.Prefixo = Prefixo3;
        Gerador.wGrupo(QStringLiteral("/Prestador"));
        Gerador.wCampo(T::tcStr, "#4", "Protocolo", 1, 50, 1, Protocolo, QString(), true, FaNameSpace);
        break;
    case P::proEL:
        Gerador.Prefixo.clear();
        Gerador.wCampo(T::tcStr, "#1", "identificacaoPrestador", 11, 14, 1, CNPJ());
        Gerador.wCampo(T::tcStr, "#2", "numeroProtocolo", 1, 50, 1, Protocolo);
        break;
    case P::proInfisc:
    case P::proInfiscv11:
        Gerador.Prefixo.clear();
        Gerador.wCampo(T::tcStr, "#1", "CNPJ", 14, 14, 1, CNPJ());
        Gerador.wCampo(T::tcStr, "#1", "cLote", 1, 15, 1, Protocolo);
        break;
    case P::proNFSeBrasil:
        // The body is the bare protocol with no element around it. It is assigned without passing
        // through wCampo, so it has to be escaped here.
        Gerador.ArquivoFormatoXML = Protocolo.toHtmlEscaped();
        break;
    case P::proCONAM:
        ConsultaProtocoloConam("Sdt_consultaprotocoloin");
        break;
    case P::proSP:
    case P::proNotaBlu:
        ConsultaCabecalhoSP(true);
        break;
    case P::proAssessorPublico:
        ConsultaAssessorPublico();
        break;
    default:
        GerarPrestador(false);
        Gerador.Prefixo = Prefixo3;
        Gerador.wCampo(T::tcStr, "#4", "Protocolo", 1, 50, 1, Protocolo, QString(), true, FaNameSpace);
        break;
    }
    return Concluir(kSemSituacao);
}

// There is no switch in this query: the providers share one layout, and their differences lie in
// GerarPrestador and in the list given to Concluir.
QString TNFSeG::Gera_DadosMsgConsURLNFSe()
{
    PreparaAtributos();
    Gerador.ArquivoFormatoXML.clear();
    GerarPrestador(true);
    Gerador.Prefixo = Prefixo3;
    Gerador.wCampo(T::tcStr, "#4", "Numero", 1, 15, 1, NumeroNFSe);
    Gerador.wCampo(T::tcStr, "#5", "CodigoTributacaoMunicipio", 1, 20, 0, CodigoTribMun);
    return Concluir(kSemSituacao);
}

// Writes its own Prestador group and does not call GerarPrestador, because some providers need
// more fields before the group closes: the company name ahead of the registration, and the
// password, phrase or request keys after it. The protocol comes last, outside the group.
void TNFSeG::ConsultaLotePadrao()
{
    if (Provedor == P::proSigep)
        Credenciais();
    Gerador.Prefixo = Prefixo3;
    Gerador.wGrupo(QStringLiteral("Prestador") + FaNameSpace);
    Gerador.Prefixo = Prefixo4;
    Gera_CpfCnpj(CNPJ(), VersaoNFSe != TVersaoNFSe::ve100 || eh({P::proISSNet, P::proActcon}));
    if (Provedor == P::ProTecnos)
        Gerador.wCampo(T::tcStr, "#3", "RazaoSocial", 1, 115, 1, RazaoSocial);
    // Here proBetha alone may omit an empty registration; proBethav2 still writes the field.
    if (!(IM.isEmpty() && Provedor == P::proBetha))
        Gerador.wCampo(T::tcStr, "#4", "InscricaoMunicipal", 1, 15, 1, IM);
    if (Provedor == P::proISSDigital) {
        Gerador.wCampo(T::tcStr, "#5", "Senha", 6, 10, 1, SenhaWeb);
        Gerador.wCampo(T::tcStr, "#6", "FraseSecreta", 6, 20, 1, FraseSecreta);
    }
    if (Provedor == P::proAdm)
        Gera_KeyAuthRequestId();
    Gerador.Prefixo = Prefixo3;
    Gerador.wGrupo(QStringLiteral("/Prestador"));
    Gerador.wCampo(T::tcStr, "#4", "Protocolo", 1, 50, 1, Protocolo, QString(), true, FaNameSpace);
}

// Fetches the result of a batch, with the same sequence as the other queries: prepare, empty the
// buffer, fill it by provider, conclude.
QString TNFSeG::Gera_DadosMsgConsLote()
{
    PreparaAtributos();
    Gerador.ArquivoFormatoXML.clear();
    switch (Provedor) {
    case P::proIssDSF:
    case P::proCTA:
    case P::proSiat:
        AbrirCabecalhoDSF();
        Gerador.wCampo(T::tcStr, "#1", "Versao", 1, 5, 1, VersaoXML);
        // proCTA identifies the batch by its protocol, yet the value goes out under the same
        // NumeroLote tag.
        Gerador.wCampo(T::tcStr, "#1", "NumeroLote", 1, 14, 1, Provedor == P::proCTA ? Protocolo : NumeroLote);
        Gerador.wGrupo(QStringLiteral("/Cabecalho"));
        break;
    case P::proEquiplano:
        ConsultaLoteEquiplano();
        break;
    case P::proAgili:
    case P::proAgiliv2:
        Gerador.wGrupo(QStringLiteral("IdentificacaoPrestador"));
        Gerador.wCampo(T::tcStr, "", "ChaveDigital", 1, 32, 1, ChaveAcessoPrefeitura);
        Gera_CpfCnpj(CNPJ(), true);
        Gerador.wCampo(T::tcStr, "#4", "InscricaoMunicipal", 1, 15, 1, IM);
        Gerador.wGrupo(QStringLiteral("/IdentificacaoPrestador"));
        Gerador.wCampo(T::tcStr, "#4", "Protocolo", 1, 50, 1, Protocolo, QString(), true, FaNameSpace);
        if (VersaoNFSe == TVersaoNFSe::ve100)
            Gerador.wCampo(T::tcStr, "", "Versao", 4, 4, 1, QStringLiteral("1.00"));
        break;
    case P::proEL:
        Gerador.Prefixo.clear();
        Gerador.wCampo(T::tcStr, "#1", "identificacaoPrestador", 11, 14, 1, CNPJ());
        Gerador.wCampo(T::tcStr, "#2", "numeroProtocolo", 1, 50, 1, Protocolo);
        break;
    case P::proInfisc:
    // Left empty on purpose of the layout: these cases keep both providers away from the default
    // and hand Concluir an empty body.
    case P::proInfiscv11:
        break;
    case P::proNFSeBrasil:
        Gerador.ArquivoFormatoXML = Protocolo.toHtmlEscaped();
        break;
    case P::proCONAM:
        ConsultaProtocoloConam("Sdt_consultanotasprotocoloin");
        break;
    case P::proSP:
    case P::proNotaBlu:
        ConsultaCabecalhoSP(false);
        break;
    case P::proSMARAPD:
        // The protocol escaped as text (the layout wrote it raw).
        Gerador.ArquivoFormatoXML = QStringLiteral("<recibo>") + elemento("codrecibo", Protocolo) + QStringLiteral("</recibo>");
        break;
    case P::proIPM:
        Gerador.wGrupo(QStringLiteral("nfse"));
        Gerador.wGrupo(QStringLiteral("pesquisa"));
        Gerador.wCampo(T::tcStr, "", "codigo_autenticidade", 1, 16, 0, Protocolo);
        // The search goes by Protocolo alone. The other three criteria are passed empty, and their
        // minimum size of 0 makes an empty text fit.
        Gerador.wCampo(T::tcStr, "", "numero", 0, 9, 1, QString());
        Gerador.wCampo(T::tcStr, "", "serie", 0, 1, 1, QString());
        Gerador.wCampo(T::tcStr, "", "cadastro", 0, 9, 1, QString());
        Gerador.wGrupo(QStringLiteral("/pesquisa"));
        Gerador.wGrupo(QStringLiteral("/nfse"));
        break;
    case P::proAssessorPublico:
        ConsultaAssessorPublico();
        break;
    case P::proGeisWeb:
        Gerador.wCampo(T::tcStr, "#1", "CnpjCpf", 1, 15, 1, CNPJ());
        Gerador.wGrupo(QStringLiteral("Consulta"));
        Gerador.wCampo(T::tcStr, "#1", "CnpjCpfPrestador", 1, 15, 1, CNPJ());
        Gerador.wCampo(T::tcStr, "#1", "NumeroLote", 1, 15, 1, NumeroLote);
        Gerador.wGrupo(QStringLiteral("/Consulta"));
        break;
    default:
        ConsultaLotePadrao();
        break;
    }
    return Concluir({P::proABRASFv1, P::proABRASFv2});
}

} // namespace kiv::fiscal::nfselegado
