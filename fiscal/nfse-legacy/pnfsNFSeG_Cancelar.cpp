// The cancellation request data of every provider.
#include "fiscal/nfse-legacy/pnfsNFSeG.h"

#include "fiscal/nfse-legacy/pnfsNFSeW.h"

#include <QDate>
#include <QRegularExpression>
#include <QVariant>

namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;
using P = TnfseProvedor;

constexpr int kSemLimite = 1000000; // a field of any size
const QString kNamespaceAbrasf = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");

// Words in lower case and not 1 and 0; their 4 or 5 characters are the size range given for
// Homologacao below.
QString booleano(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

// "<p:nome>valor</p:nome>" with the value escaped for text.
QString elemento(const QString& prefixo, const char* nome, const QString& valor)
{
    // The apostrophe too, as the text writer does: a credential has one escaped form, the one saved copies mask.
    return QStringLiteral("<%1%2>%3</%1%2>").arg(prefixo, QLatin1String(nome),
                                                 valor.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;")));
}

// An amount in its shortest decimal form with a point: 12.5, 100.
QString valorCurto(const Moeda& m)
{
    // Four decimals, the rest rounded half up: 12.34565 becomes 12.3457. The fixed form has a
    // point, and the loop below relies on it to stop.
    QString t = m.toFixed(4, QLatin1Char('.'), platform::RoundingMode::HalfUp);
    // Ends at the point at the latest: 100.0000 shrinks to 100 with a bare point, which the next
    // test removes, so the zeros of the whole part stay. Zero ends as 0.
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t;
}

} // namespace

// Works on one buffer in three steps: a body chosen by provider, the outer elements from
// EnvolverCancelamento, and a search that tells whether the reason got in. Three families are
// picked by name; CancelarProprio then tries the rest, and its false sends the provider to
// CancelarPadrao. A provider without a case of its own thus falls into the ABRASF form.
QString TNFSeG::Gera_DadosMsgCancelarNFSe()
{
    // Must come first: the version and identifier texts used by the bodies and by the wrapper are
    // made here from the inputs of this call.
    PreparaAtributos();
    // The body writers append and the wrapper encloses whatever the buffer holds, so text left by
    // an earlier operation would end up inside this request.
    Gerador.ArquivoFormatoXML.clear();
    if (eh({P::proAgili, P::proAgiliv2}))
        CancelarAgili();
    else if (Provedor == P::proIssCuritiba)
        CancelarCuritiba();
    else if (Provedor == P::proAdm)
        CancelarAdm();
    else if (!CancelarProprio())
        CancelarPadrao();
    // Has to follow the body, since it puts its opening and closing texts around what is in the
    // buffer at this point.
    EnvolverCancelamento();
    // The fields the layouts give the reason, as written above.
    static const QRegularExpression motivo(
        QStringLiteral("<([A-Za-z0-9_]+:)?(MotivoCancelamentoNfse|MotivoCancelamento|DescricaoCancelamento|JustificativaCancelamento"
                       "|dsMotivoCancelamento|motivocancelamento|observacao|obs)>[^<]"));
    // Needs a reason that is not blank and, in the finished text, one of the listed elements with
    // at least one character of content: an empty element does not count as written.
    MotivoEscrito = !MotivoCanc.trimmed().isEmpty() && Gerador.ArquivoFormatoXML.contains(motivo);
    // For these three the text is built all the same, but the caller gets an empty one, the sign
    // that no cancellation is offered.
    return Concluir({P::proABRASFv1, P::proABRASFv2, P::proSiam});
}

// Writes the inside of the request without Pedido and InfPedidoCancelamento, which
// EnvolverCancelamento puts around it. Providers differ here by added, missing or resized fields,
// while the order of the fields stays the same.
void TNFSeG::CancelarPadrao()
{
    Gerador.Prefixo = Prefixo4;
    Gerador.wGrupo(QStringLiteral("IdentificacaoNfse"));
    if (Provedor == P::proCenti)
        Gerador.wCampo(T::tcStr, "#4", "Id", 1, 36, 1, IdCanc);
    Gerador.wCampo(T::tcStr, "#3", "Numero", 1, 15, 1, NumeroNFSe);
    // Version 1.00 takes the bare Cnpj and any other version the CpfCnpj group; pro4R and
    // proActcon get the group in 1.00 too. An 11-digit number can therefore go out as Cpf in the
    // grouped form alone.
    Gera_CpfCnpj(CNPJ(), VersaoNFSe != TVersaoNFSe::ve100 || eh({P::pro4R, P::proActcon}));
    // The two Betha providers get no element at all when there is no registration; for the others
    // the field is handed to the writer even when empty.
    if (!(eh({P::proBetha, P::proBethav2}) && IM.isEmpty()))
        Gerador.wCampo(T::tcStr, "#2", "InscricaoMunicipal", 1, 15, 1, IM);
    const bool sigep = Provedor == P::proSigep;
    // Sigep gets the verification code and no town code, proCenti gets both, and the remaining
    // providers get the town code alone.
    if (!sigep)
        Gerador.wCampo(T::tcInt, "#2", "CodigoMunicipio", 1, 7, 1, CodMunicipio);
    if (sigep || Provedor == P::proCenti)
        Gerador.wCampo(T::tcStr, "#2", "CodigoVerificacao", 1, 9, 1, CodVerificacaoRPS);
    Gerador.wGrupo(QStringLiteral("/IdentificacaoNfse"));
    // Sized for exactly two characters with Sigep and one with the others, so CodigoCanc has to
    // come in the provider's own form.
    Gerador.wCampo(T::tcStr, "#1", "CodigoCancelamento", sigep ? 2 : 1, sigep ? 2 : 1, 1, CodigoCanc);
    // The element for the reason has a different name from provider to provider, and those not
    // listed have no field for it. A new name must also go into the search in
    // Gera_DadosMsgCancelarNFSe, or MotivoEscrito stays false although the reason was sent.
    if (Provedor == P::proISSNet)
        Gerador.wCampo(T::tcStr, "#1", "MotivoCancelamentoNfse", 1, 255, 0, MotivoCanc);
    else if (eh({P::proPublica, P::ProTecnos, P::proFriburgo, P::proModernizacaoPublica}))
        Gerador.wCampo(T::tcStr, "#1", "MotivoCancelamento", 1, 255, 1, MotivoCanc);
    else if (sigep)
        Gerador.wCampo(T::tcStr, "#1", "DescricaoCancelamento", 15, 200, 0, MotivoCanc);
}

// The version and not the provider decides between two forms: at ve100 both proAgili and
// proAgiliv2 write the key, the reason and Versao, and at other versions neither does.
void TNFSeG::CancelarAgili()
{
    const bool v100 = VersaoNFSe == TVersaoNFSe::ve100;
    Gerador.Prefixo = Prefixo4;
    Gerador.wGrupo(QStringLiteral("IdentificacaoNfse"));
    Gerador.wCampo(T::tcStr, "#3", "Numero", 1, 15, 1, NumeroNFSe);
    if (v100) {
        Gerador.wGrupo(QStringLiteral("IdentificacaoPrestador"));
        Gerador.wCampo(T::tcStr, "", "ChaveDigital", 1, 32, 1, ChaveAcessoPrefeitura);
    }
    Gera_CpfCnpj(CNPJ(), true);
    Gerador.wCampo(T::tcStr, "#2", "InscricaoMunicipal", 1, 15, 1, IM);
    // Tests the same flag as the opening of the group above; if the two conditions drifted apart,
    // the tags would no longer balance.
    if (v100)
        Gerador.wGrupo(QStringLiteral("/IdentificacaoPrestador"));
    Gerador.wGrupo(QStringLiteral("/IdentificacaoNfse"));
    Gerador.wCampo(T::tcStr, "#1", "CodigoCancelamento", 1, 1, 1, CodigoCanc);
    if (v100) {
        Gerador.wCampo(T::tcStr, "#1", "JustificativaCancelamento", 1, 255, 1, MotivoCanc);
        Gerador.wCampo(T::tcStr, "", "Versao", 4, 4, 1, QStringLiteral("1.00"));
    }
}

// Writes InfPedidoCancelamento itself, so the wrapper adds Pedido alone. The layout carries
// neither a code nor a reason, which leaves MotivoEscrito false even when MotivoCanc is given.
void TNFSeG::CancelarCuritiba()
{
    Gerador.Prefixo.clear();
    Gerador.wGrupo(QStringLiteral("InfPedidoCancelamento"));
    Gerador.wGrupo(QStringLiteral("IdentificacaoNfse"));
    Gerador.wCampo(T::tcStr, "#1", "Cnpj", 14, 14, 1, CNPJ());
    Gerador.wCampo(T::tcStr, "#2", "InscricaoMunicipal", 1, 15, 1, IM);
    Gerador.wCampo(T::tcStr, "#3", "Numero", 1, 15, 1, NumeroNFSe);
    Gerador.wGrupo(QStringLiteral("/IdentificacaoNfse"));
    Gerador.wGrupo(QStringLiteral("/InfPedidoCancelamento"));
}

void TNFSeG::CancelarAdm()
{
    // No prefix, in line with the wrapper, which writes Pedido and InfPedidoCancelamento without
    // one for this provider.
    Gerador.Prefixo.clear();
    Gerador.wGrupo(QStringLiteral("IdentificacaoNfse"));
    Gerador.wCampo(T::tcStr, "#3", "Numero", 1, 15, 1, NumeroNFSe);
    Gera_CpfCnpj(CNPJ(), true);
    Gerador.wCampo(T::tcStr, "#2", "InscricaoMunicipal", 1, 15, 1, IM);
    Gera_KeyAuthRequestId();
    Gerador.wGrupo(QStringLiteral("/IdentificacaoNfse"));
}

// True means that the body is complete and CancelarPadrao must not run. A provider added here also
// needs an entry in the early return of EnvolverCancelamento if its body goes out unwrapped;
// proNFSeBrasil is the one case here that takes the default wrapper.
bool TNFSeG::CancelarProprio()
{
    switch (Provedor) {
    case P::proGINFES:
        // The group has no prefix and its fields have Prefixo4, so the prefix is switched between
        // the tags and emptied again before the closing one, which has to match the opening.
        Gerador.Prefixo.clear();
        Gerador.wGrupo(QStringLiteral("Prestador"));
        Gerador.Prefixo = Prefixo4;
        Gerador.wCampo(T::tcStr, "#1", "Cnpj", 14, 14, 1, CNPJ());
        Gerador.wCampo(T::tcStr, "#2", "InscricaoMunicipal", 1, 15, 1, IM);
        Gerador.Prefixo.clear();
        Gerador.wGrupo(QStringLiteral("/Prestador"));
        Gerador.wCampo(T::tcStr, "#3", "NumeroNfse", 1, 15, 1, NumeroNFSe);
        return true;
    case P::proIssDSF:
    case P::proCTA:
    case P::proSiat:
        CancelarDSF();
        return true;
    case P::proEquiplano:
        // Leaves the prefix empty, and the two fields that follow rely on that.
        PrestadorEquiplano();
        Gerador.wCampo(T::tcStr, "#1", "nrNfse", 1, 15, 1, NumeroNFSe);
        Gerador.wCampo(T::tcStr, "#1", "dsMotivoCancelamento", 1, 255, 1, MotivoCanc);
        return true;
    case P::proEL:
        Gerador.Prefixo.clear();
        Gerador.wCampo(T::tcStr, "#1", "identificacaoPrestador", 11, 14, 1, CNPJ());
        Gerador.wCampo(T::tcStr, "#2", "numeroNfse", 1, 15, 1, NumeroNFSe);
        return true;
    case P::proEgoverneISS:
        // A literal prefix for this service; the configured Prefixo3 and Prefixo4 play no part in
        // the body.
        Gerador.Prefixo = QStringLiteral("rgm:");
        Gerador.wCampo(T::tcStr, "#1", "ChaveAutenticacao", 1, 36, 1, ChaveAcessoPrefeitura);
        Gerador.wCampo(T::tcStr, "#1", "Homologacao", 4, 5, 1, booleano(Transacao));
        Gerador.wCampo(T::tcStr, "#1", "NumeroNota", 1, 15, 1, NumeroNFSe);
        return true;
    case P::proInfisc:
    case P::proInfiscv11:
        Gerador.Prefixo.clear();
        Gerador.wCampo(T::tcStr, "#1", "CNPJ", 14, 14, 1, CNPJ());
        // Added without escaping, so the caller has to supply finished XML here and not plain
        // text.
        Gerador.ArquivoFormatoXML += Notas;
        return true;
    case P::proNFSeBrasil:
        // The bare RPS number is the body; the default request tags go around it.
        Gerador.ArquivoFormatoXML = NumeroRps.toHtmlEscaped();
        return true;
    case P::proCONAM:
        CancelarConam();
        return true;
    case P::proGoverna:
        // The content of the cancellation comes from Notas; this body reads neither NumeroNFSe nor
        // MotivoCanc.
        LoteGoverna(QStringLiteral("LoteCancelamento"));
        return true;
    case P::proSP:
    case P::proNotaBlu:
        CancelarSP();
        return true;
    case P::proSMARAPD:
        // Each value escaped in its own element (the layout wrote them raw inside group texts).
        Gerador.wGrupo(QStringLiteral("nfd"));
        Gerador.wCampo(T::tcStr, "", "inscricaomunicipalemissor", 0, kSemLimite, 1, IM);
        Gerador.wCampo(T::tcStr, "", "numeronf", 0, kSemLimite, 1, NumeroNFSe);
        Gerador.wCampo(T::tcStr, "", "motivocancelamento", 0, kSemLimite, 1, MotivoCanc);
        // The day of the call by the workstation's clock, in a fixed form such as 05/03/2024.
        Gerador.wCampo(T::tcStr, "", "datacancelamento", 0, kSemLimite, 1,
                       QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        Gerador.wGrupo(QStringLiteral("/nfd"));
        return true;
    case P::proIPM:
        Gerador.wGrupo(QStringLiteral("solicitacao_cancelamento"));
        Gerador.wGrupo(QStringLiteral("prestador"));
        Gerador.wCampo(T::tcStr, "#1", "cpfcnpj", 1, 15, 1, CNPJ());
        // CodMunicipio holds the IBGE code, while this field takes the TOM code, hence the
        // conversion.
        Gerador.wCampo(T::tcStr, "#2", "cidade", 1, 4, 1, pnfsConversao::CodIBGEToCodTOM(CodMunicipio));
        Gerador.wGrupo(QStringLiteral("/prestador"));
        Gerador.wGrupo(QStringLiteral("documentos"));
        Gerador.wGrupo(QStringLiteral("nfse"));
        Gerador.wCampo(T::tcStr, "#1", "numero", 1, 15, 1, NumeroNFSe);
        Gerador.wCampo(T::tcStr, "#2", "serie", 1, 1, 1, SerieNFSe);
        // The reason is a text: sized for one.
        Gerador.wCampo(T::tcStr, "#3", "observacao", 1, kSemLimite, 1, MotivoCanc);
        Gerador.wGrupo(QStringLiteral("/nfse"));
        Gerador.wGrupo(QStringLiteral("/documentos"));
        Gerador.wGrupo(QStringLiteral("/solicitacao_cancelamento"));
        return true;
    case P::proGiap:
        Gerador.wGrupo(QStringLiteral("cancelaNota"));
        Gerador.wCampo(T::tcStr, "", "numeroNota", 0, kSemLimite, 1, NumeroNFSe);
        Gerador.wCampo(T::tcStr, "", "codigoMotivo", 0, kSemLimite, 1, CodigoCanc);
        Gerador.wGrupo(QStringLiteral("/cancelaNota"));
        return true;
    case P::proAssessorPublico:
        CancelarAssessorPublico();
        return true;
    case P::proSigIss:
        // Replaces the buffer instead of adding to it: the caller's text is the whole body.
        Gerador.ArquivoFormatoXML = Notas;
        return true;
    case P::proWebFisco:
        CancelarWebFisco();
        return true;
    case P::proGeisWeb:
        Gerador.wCampo(T::tcStr, "#1", "CnpjCpf", 1, 15, 1, CNPJ());
        Gerador.wGrupo(QStringLiteral("Cancela"));
        Gerador.wCampo(T::tcStr, "#1", "CnpjCpfPrestador", 1, 15, 1, CNPJ());
        Gerador.wCampo(T::tcStr, "#1", "NumeroNfse", 1, 15, 1, NumeroNFSe);
        Gerador.wGrupo(QStringLiteral("/Cancela"));
        return true;
    // An unset provider lands here as well and gets the standard body, which Concluir then drops
    // by returning an empty text for proNenhum.
    default:
        return false;
    }
}

// Completes the header that AbrirCabecalhoDSF leaves open, so transacao and Versao must be written
// before Cabecalho is closed.
void TNFSeG::CancelarDSF()
{
    AbrirCabecalhoDSF();
    Gerador.wCampo(T::tcStr, "#1", "transacao", 1, 5, 1, booleano(Transacao));
    Gerador.wCampo(T::tcStr, "#1", "Versao", 1, 5, 1, VersaoXML);
    Gerador.wGrupo(QStringLiteral("/Cabecalho"));
    // Joined by hand so that Notas stays unescaped. With Identificador set to Id and batch 42, the
    // tag carries Id="lote42" for proIssDSF and proSiat but Id="42" for proCTA, as
    // PreparaAtributos chose.
    Gerador.ArquivoFormatoXML += QStringLiteral("<Lote") + FaIdentificador + QLatin1Char('>') + Notas + QStringLiteral("</Lote>");
}

void TNFSeG::CancelarConam()
{
    Gerador.Prefixo.clear();
    // Stays set in the shared generator after this operation. ValorNota does not depend on it,
    // since valorCurto hands over a finished text.
    Gerador.Opcoes.DecimalChar = QLatin1Char('.');
    Gerador.wGrupo(QStringLiteral("Sdt_cancelanfe xmlns=\"NFe\""));
    Gerador.wGrupo(QStringLiteral("Login"));
    Gerador.wCampo(T::tcStr, "#1", "CodigoUsuario", 1, 36, 1, UserWeb);
    // The login has two fields and none named for a password: UserWeb fills the first and SenhaWeb
    // this one.
    Gerador.wCampo(T::tcStr, "#2", "CodigoContribuinte", 1, 36, 1, SenhaWeb);
    Gerador.wGrupo(QStringLiteral("/Login"));
    Gerador.wGrupo(QStringLiteral("Nota"));
    Gerador.wCampo(T::tcStr, "#1", "SerieNota", 1, 36, 1, SerieNFSe);
    Gerador.wCampo(T::tcStr, "#2", "NumeroNota", 1, 36, 1, NumeroNFSe);
    Gerador.wCampo(T::tcStr, "#3", "SerieRPS", 1, 36, 1, SerieRps);
    Gerador.wCampo(T::tcStr, "#4", "NumeroRps", 1, 36, 1, NumeroRps);
    // The shortest decimal form with a point, whatever the workstation's settings.
    Gerador.wCampo(T::tcStr, "#4", "ValorNota", 1, 36, 1, valorCurto(ValorNota));
    Gerador.wCampo(T::tcStr, "#4", "MotivoCancelamento", 1, 36, 1, MotivoCanc);
    Gerador.wCampo(T::tcStr, "#4", "PodeCancelarGuia", 1, 1, 1, QStringLiteral("S"));
    Gerador.wGrupo(QStringLiteral("/Nota"));
    Gerador.wGrupo(QStringLiteral("/Sdt_cancelanfe"));
}

// transacao belongs to the header that AbrirCabecalhoSP left open, so it is written before
// Cabecalho closes. Like the header, Detalhe carries an empty xmlns, which keeps it out of the
// default namespace of an element around it.
void TNFSeG::CancelarSP()
{
    AbrirCabecalhoSP();
    Gerador.wCampo(T::tcStr, "#3", "transacao", 1, 5, 0, booleano(Transacao));
    Gerador.wGrupo(QStringLiteral("/Cabecalho"));
    Gerador.wGrupo(QStringLiteral("Detalhe xmlns=\"\""));
    Gerador.wGrupo(QStringLiteral("ChaveNFe"));
    Gerador.wCampo(T::tcStr, "", "InscricaoPrestador", 1, 11, 1, IM);
    Gerador.wCampo(T::tcStr, "", "NumeroNFe", 1, 12, 1, NumeroNFSe);
    Gerador.wGrupo(QStringLiteral("/ChaveNFe"));
    // Taken as the caller prepared it. Nothing here computes it or compares it with the
    // registration and number written above, so the three have to come from the same data.
    Gerador.wCampo(T::tcStr, "", "AssinaturaCancelamento", 1, 2000, 1, AssinaturaCan);
    Gerador.wGrupo(QStringLiteral("/Detalhe"));
}

// The service takes a whole document as the text of one field, Webxml. Reading that field removes
// one layer of escaping and leaves the inner document with its own; with a single layer, an
// ampersand in IM would make the inner document unreadable.
void TNFSeG::CancelarAssessorPublico()
{
    // The inner document built by the writer's escaping, then escaped once more as the field's text.
    const QString interno = QStringLiteral("<NFSE><IDENTIFICACAO>") + elemento(QString(), "INSCRICAO", IM) +
                            elemento(QString(), "LOTE", NumeroLote) + elemento(QString(), "SEQUENCIA", NumeroNFSe) +
                            QStringLiteral("</IDENTIFICACAO></NFSE>");
    Gerador.wGrupo(QStringLiteral("Nfse.Execute xmlns=\"nfse\""));
    // Sized 1-1 by the layout, which no real value fits: written whole.
    Gerador.wCampo(T::tcStr, "", "Operacao", 1, kSemLimite, 1, QStringLiteral("2"));
    Gerador.wCampo(T::tcStr, "", "Usuario", 1, kSemLimite, 1, UserWeb);
    Gerador.wCampo(T::tcStr, "", "Senha", 1, kSemLimite, 1, SenhaWeb);
    Gerador.wCampo(T::tcStr, "", "Webxml", 1, kSemLimite, 1, interno);
    Gerador.wGrupo(QStringLiteral("/Nfse.Execute"));
}

void TNFSeG::CancelarWebFisco()
{
    const QString tipo = QStringLiteral("xsi:type=\"xsd:string\"");
    // Writes the six fields of login and note and tests the password; the reason follows them as
    // the last field.
    CamposWebFisco();
    Gerador.wCampo(T::tcStr, "", "obs", 1, 100, 1, MotivoCanc, QString(), true, tipo);
}

void TNFSeG::ConfereSenhaNumerica()
{
    bool numerica = false;
    // Only the success of the conversion counts, the number is dropped. 001234 passes, while 12a4
    // and an empty text fail. The alert does not stop the operation: CamposWebFisco goes on to
    // write its fields.
    SenhaWeb.trimmed().toLongLong(&numerica);
    // A password that is no whole number would go as 0 and be refused by the town: refused here, named.
    if (!numerica)
        Gerador.wAlerta(QString(), QStringLiteral("pass"), QStringLiteral("Senha"),
                        QStringLiteral("Conteúdo inválido: a senha deste provedor é numérica"));
}

// Puts the outer elements around the finished body. Each branch sets an opening and a closing text
// that must mirror each other in names and prefixes, because they are joined as plain text and
// nothing checks the balance.
void TNFSeG::EnvolverCancelamento()
{
    // The namespace text is attribute text from the configuration; a blank keeps it apart from the name.
    const QString ns = NameSpaceDad.isEmpty() || NameSpaceDad.startsWith(QLatin1Char(' ')) ? NameSpaceDad
                                                                                          : QStringLiteral(" ") + NameSpaceDad;
    const QString pedido = QStringLiteral("<") + Prefixo3 + QStringLiteral("Pedido>");
    // No blank is needed before the identifier: FaIdentificadorCanc starts with its own, and is
    // empty when Identificador is.
    const QString infPedido = QStringLiteral("<") + Prefixo4 + QStringLiteral("InfPedidoCancelamento") +
                              FaIdentificadorCanc + QLatin1Char('>');
    const QString fechoPadrao = QStringLiteral("</") + Prefixo4 + QStringLiteral("InfPedidoCancelamento></") + Prefixo3 +
                                QStringLiteral("Pedido>");
    QString abre;
    QString fecha;
    // These four get the configured namespace on Pedido itself; the closing text is the common
    // one, since a closing tag repeats no attributes.
    if (eh({P::proWebISSv2, P::proRecife, P::proSimplISS, P::proRJ})) {
        abre = QStringLiteral("<") + Prefixo3 + QStringLiteral("Pedido") + ns + QLatin1Char('>') + infPedido;
        fecha = fechoPadrao;
    } else if (eh({P::proFiorilli, P::ProTecnos, P::proDeISS})) {
        // The namespace is fixed here and NameSpaceDad is not used. As a default namespace on
        // InfPedidoCancelamento it also covers the unprefixed elements inside, but not Pedido
        // around it.
        abre = pedido + QStringLiteral("<") + Prefixo4 + QStringLiteral("InfPedidoCancelamento ") + FaIdentificadorCanc +
               QStringLiteral(" xmlns=\"") + kNamespaceAbrasf + QStringLiteral("\">");
        fecha = fechoPadrao;
    } else if (Provedor == P::proSpeedGov) {
        // Pedido has no prefix in this layout, so the common closing text, which uses Prefixo3,
        // would not match when that prefix is set.
        abre = QStringLiteral("<Pedido>") + infPedido;
        fecha = QStringLiteral("</") + Prefixo4 + QStringLiteral("InfPedidoCancelamento></Pedido>");
    } else if (Provedor == P::proSigep) {
        // The credentials by the text writer, as in Sigep's other requests: each value escaped whole.
        const QString corpo = Gerador.ArquivoFormatoXML;
        // Credenciais writes into the buffer that holds the body, so the body is set aside and the
        // buffer emptied first. Without this the body would come out twice, once ahead of Pedido.
        Gerador.ArquivoFormatoXML.clear();
        Credenciais();
        abre = Gerador.ArquivoFormatoXML + pedido + infPedido;
        // Puts the body back for the join at the end.
        Gerador.ArquivoFormatoXML = corpo;
        fecha = fechoPadrao;
    } else if (Provedor == P::proElotech) {
        // The requester block stands before Pedido and does not enclose it, so it is closed within
        // the opening text and the common closing text still fits. The values pass through
        // elemento, because joined text gets no escaping from the writer.
        abre = QStringLiteral("<") + Prefixo4 + QStringLiteral("IdentificacaoRequerente><") + Prefixo4 +
               QStringLiteral("CpfCnpj>") + elemento(Prefixo4, "Cnpj", CNPJ()) + QStringLiteral("</") + Prefixo4 +
               QStringLiteral("CpfCnpj>") + elemento(Prefixo4, "InscricaoMunicipal", IM) +
               elemento(Prefixo4, "Senha", SenhaWeb) + elemento(Prefixo4, "Homologa", booleano(Transacao)) +
               QStringLiteral("</") + Prefixo4 + QStringLiteral("IdentificacaoRequerente>") + pedido + infPedido;
        fecha = fechoPadrao;
    } else if (eh({P::proAgili, P::proAgiliv2})) {
        // One element takes the place of both Pedido and InfPedidoCancelamento, and the
        // cancellation identifier is not written.
        abre = QStringLiteral("<") + Prefixo3 + QStringLiteral("PedidoCancelamento>");
        fecha = QStringLiteral("</") + Prefixo3 + QStringLiteral("PedidoCancelamento>");
    } else if (Provedor == P::proIssCuritiba) {
        // Pedido alone: the body from CancelarCuritiba already holds InfPedidoCancelamento, which
        // would otherwise be nested in itself.
        abre = pedido;
        fecha = QStringLiteral("</") + Prefixo3 + QStringLiteral("Pedido>");
    } else if (Provedor == P::proAdm) {
        abre = QStringLiteral("<Pedido><InfPedidoCancelamento") + FaIdentificadorCanc + QLatin1Char('>');
        fecha = QStringLiteral("</InfPedidoCancelamento></Pedido>");
    } else if (eh({P::proGINFES, P::proIssDSF, P::proEquiplano, P::proEL, P::proEgoverneISS, P::proInfisc,
                   P::proInfiscv11, P::proCONAM, P::proGoverna, P::proSP, P::proNotaBlu, P::proCTA, P::proSMARAPD,
                   P::proIPM, P::proGiap, P::proAssessorPublico, P::proSigIss, P::proWebFisco, P::proSiat,
                   P::proGeisWeb})) {
        // These bodies go out as they are. The list has to keep step with CancelarProprio: a
        // complete body whose provider is missing here would get the ABRASF elements around it.
        return;
    } else {
        // The standard form for every provider not named above, including proNFSeBrasil, whose
        // body is the bare RPS number.
        abre = pedido + infPedido;
        fecha = fechoPadrao;
    }
    Gerador.ArquivoFormatoXML = abre + Gerador.ArquivoFormatoXML + fecha;
}

} // namespace kiv::fiscal::nfselegado
